// shell/callbacks/change.h: what the CHANGE callback hands work to besides the wave-spectrum
// change routines (statistics/spectra): the response-variable back ends of the statistics
// subsystem. Until each lands, chastand.cpp stands in for it: the stand-in records its call
// ("NAME arg ...") and returns the status set for it (0 unless a test sets another).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Mirrors the named response variables (count names of 72 characters, one area) onto the
// opposite wave directions.
void MIRRVA(std::int32_t count, std::string_view names, std::int32_t& status);
// Rewrites the named response variable from the dialog's description and data table.
void CHARVV(std::string_view name, std::string_view description, std::int32_t& status);

// The stand-ins' record of calls, and the status a stand-in returns.
std::vector<std::string>& PcChangeStandInLog();
void PcChangeStandInStatus(std::string_view name, std::int32_t status);
void PcChangeStandInReset();

// Forgets what the CHANGE callback remembers between calls (tests).
void PcChangeResetForTests();

}  // namespace quillane
