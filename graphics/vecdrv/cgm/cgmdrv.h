// graphics/vecdrv/cgm/cgmdrv.h: the CGM driver. It turns the graphics core's command stream
// into one Computer Graphics Metafile in the character, binary or clear-text encoding, written
// to the channel given as option word 1 at the open (a descriptor for the character and binary
// encodings, a record-file unit for the clear text); the caller opens and closes that file.
//
// The driver is reached only through the core's driver switch. VdInstallCgm installs its
// entry under driver number 56; the program calls it once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

constexpr std::int32_t kCgmDriverNumber = 56;

// The entry: 1 prepare and 3 release do nothing, 2 executes the command in the control
// buffer, 4 acts on the control code (control word mod 64): 0 open, 1 describe, 3 report and
// clear the pending status, 7 flush; other codes do nothing. Pending status 232: the output
// could not be written (a warning; the device stays open), or option word 1 was negative at
// the open (nothing is written then). After the end-of-metafile picture command (value 255)
// nothing more is written until the next open.
void CGMDRV(std::int32_t& operation);

// Installs CGMDRV as driver 56 of the graphics core.
void VdInstallCgm();

// Element writers in the encoding of the current open (exposed for their tests).
void CGMELM(std::int32_t cls, std::int32_t id);
void CGMEND();
void CGMINT(const std::int32_t* values, std::int32_t n);
void CGMPAR(float x);
void CGMRGB(std::int32_t red, std::int32_t green, std::int32_t blue);

// Test access to the encoding layer: selects an encoding (2 character, 3 binary, 4 clear
// text) and channel without opening a device and empties the buffer; the bytes (character,
// binary) or lines (clear text, each ended by '\n') produced since, not yet written out.
void CgmSelectForTests(std::int32_t encoding, std::int32_t channel);
std::string CgmPendingForTests();
// Whole-buffer write-out, as at the end of a picture start.
void CgmWriteOutForTests();

}  // namespace quillane
