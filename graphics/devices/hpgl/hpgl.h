// graphics/devices/hpgl/hpgl.h: the HP-GL/2 plot-file driver. It turns the graphics core's
// command stream into an HP-GL/2 byte stream, plain or wrapped in PCL 5 job commands for a PCL
// printer, written to the descriptor given as option word 1 when the device opens; the caller
// opens and closes that file.
//
// The driver is reached only through the core's driver switch. HpInstallDrivers installs its
// entry under driver number 62 (device code 93, "HPGL-2"); the program calls it once at
// start-up, from the shell's PCREGI.
#pragma once

#include <cstdint>
#include <string>

namespace quillane {

constexpr std::int32_t kH2DriverNumber = 62;
// The status a failed write leaves for the next control code 3: error 23, severity 2 (a
// warning; the device stays open, nothing more is written until the next open).
constexpr std::int32_t kH2WriteFailed = 232;

// The entry: 2 executes the command in the control buffer; 4 acts on the control code (control
// word mod 64): 0 open, 1 describe, 3 report and clear the pending status, 7 flush, 9 close
// (with driver status 2324 and a count n in control-area word 2, control-buffer words 1..n
// are appended as codes first); 1 prepare, 3 release and every other control code do nothing.
void H2DRV(std::int32_t& operation);

// Installs the HP-GL drivers of this library in the graphics core (H2DRV as driver 62).
void HpInstallDrivers();

// Encoders, exposed for their tests; each appends to the output buffer.
// H2INT: sign and at most the eight lowest decimal digits. H2REAL: single precision, three
// decimals rounded half up, trailing zeros of the decimals dropped, no leading zero (".2",
// "1.0", "-1.5"). H2PAIR: the pen's way to (x, y) in plotter units, as "PA x,y" when an
// absolute coordinate is due, else as a relative pair in the seven-bit "PE" encoding.
void H2INT(std::int32_t value);
void H2REAL(float value);
void H2PAIR(std::int32_t x, std::int32_t y, bool pen_down);
// The codes appended and not yet written out, as text; and emptying them (for the tests).
std::string H2PendingForTests();
void H2ClearPendingForTests();
// Makes (x, y) the last emitted position, with no absolute coordinate due and no "PE" open.
void H2StartPairsForTests(std::int32_t x, std::int32_t y);
// Puts the state record back as the program starts (every kept field zero).
void H2ResetForTests();

}  // namespace quillane
