// shell/callbacks/create.h: what the CREATE callback hands work to besides the wave-spectrum
// back ends (statistics/spectra) and the response-spectrum and short-term back ends
// (statistics/response), the response-variable back end CRERVA (statistics/derived) and the
// long-term response back end CRELTR (statistics/longterm): the long-term fatigue, workability
// and speed-reduction back ends of the statistics subsystem. Until each
// lands, crestand.cpp stands in for it: the stand-in records its call ("NAME arg ...") and
// returns the status set for it (0 unless a test sets another).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/derived/derived.h"
#include "statistics/longterm/longterm.h"   // CRELTR

namespace quillane {

void CRELTF(std::string_view action, std::int32_t& status);   // long-term fatigue
void CREWOR(std::string_view action, std::int32_t& status);   // workability
void CRESPR(std::string_view name, std::string_view text, std::int32_t& status);   // speed reduction

// The stand-ins' record of calls, and the status a stand-in returns.
std::vector<std::string>& PcCreateStandInLog();
void PcCreateStandInStatus(std::string_view name, std::int32_t status);
void PcCreateStandInReset();

}  // namespace quillane

namespace quillane {

// Prepares the CREATE dialog of the object (characters 1 to 7 of the action code) when it is
// opened: clears, defaults and validity marks. entered: the directory current on entry to the
// callback. status 0, 1 when nothing exists to work on (reported) or an item operation failed.
void PcCreatePrepare(std::string_view object, std::int32_t entered, std::int32_t& status);

}  // namespace quillane
