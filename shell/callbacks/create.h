// shell/callbacks/create.h: what the CREATE callback hands work to besides the wave-spectrum
// back ends (statistics/spectra): the response-spectrum, short-term and speed-reduction back
// ends (statistics/response), the response-variable back end CRERVA (statistics/derived) and
// the long-term response, fatigue and workability back ends CRELTR, CRELTF and CREWOR
// (statistics/longterm).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "statistics/derived/derived.h"
#include "statistics/longterm/longterm.h"
#include "statistics/response/response.h"

namespace quillane {

// Prepares the CREATE dialog of the object (characters 1 to 7 of the action code) when it is
// opened: clears, defaults and validity marks. entered: the directory current on entry to the
// callback. status 0, 1 when nothing exists to work on (reported) or an item operation failed.
void PcCreatePrepare(std::string_view object, std::int32_t entered, std::int32_t& status);

}  // namespace quillane
