// graphics/vecdrv/postscript/psdrv.h: the PostScript driver. It turns the graphics core's
// command stream into one Encapsulated PostScript document written to the descriptor given as
// option word 1 when the device opens; the caller opens and closes that file.
//
// The driver is reached only through the core's driver switch. VdInstallPostScript installs
// its entry under driver number 58; the program calls it once at start-up.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillane {

constexpr std::int32_t kPsDriverNumber = 58;

// The entry: 1 prepare and 3 release do nothing, 2 executes the command in the control
// buffer, 4 acts on the control code (control word mod 64): 0 open, 1 describe, 3 report and
// clear the pending status, 7 flush, 9 device escape (2335 line cap, 2336 line join and miter
// limit). Pending status 232: the output could not be written (a warning; the device stays
// open), or option word 1 was negative at the open (nothing is written then).
void PSDRV(std::int32_t& operation);

// Installs PSDRV as driver 58 of the graphics core.
void VdInstallPostScript();

// Number and literal writers, exposed for their tests. PSLIT: "^" ends the current output line
// unless it is empty. PSINT: sign, at most the six lowest digits, a blank. PSREAL: d = 1..3
// decimals, rounded half up, trailing zeros and a bare point dropped, then a blank.
void PSLIT(std::string_view text);
void PSINT(std::int32_t value);
void PSREAL(float value, std::int32_t decimals);
// The characters appended and not yet written out; clears them (for the writers' tests).
std::string_view PsPendingForTests();
void PsClearPendingForTests();

}  // namespace quillane
