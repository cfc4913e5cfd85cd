// shell/callbacks/change.h: what the CHANGE callback hands work to besides the wave-spectrum
// change routines (statistics/spectra): the response-variable back ends MIRRVA and CHARVV
// (statistics/derived).
#pragma once

#include "statistics/derived/derived.h"

namespace quillane {

// Forgets what the CHANGE callback remembers between calls (tests).
void PcChangeResetForTests();

}  // namespace quillane
