// graphics/devices/hpgl/hpgl.h: the HP-GL/2 plot-file driver and the HP-GL pen-plotter driver.
//
// The HP-GL/2 plot-file driver turns the graphics core's
// command stream into an HP-GL/2 byte stream, plain or wrapped in PCL 5 job commands for a PCL
// printer, written to the descriptor given as option word 1 when the device opens; the caller
// opens and closes that file.
//
// The pen-plotter driver serves the device codes 4 (7475), 9 (7470), 18 (7580 and its larger
// kin), 80 (7550, "HPGL-7550") and 83 (7440): interactively, with the plotter on the descriptor
// (standard input and output when it is 1), or as a one-way stream into a file when option word
// 3 is not 0 (no waits, no replies).
//
// The drivers are reached only through the core's driver switch. HpInstallDrivers installs their
// entries under driver numbers 62 (device code 93, "HPGL-2") and 5, 10, 18, 44, 47 (the pen
// plotters); the program calls it once at start-up, from the shell's PCREGI.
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

// Installs the HP-GL drivers of this library in the graphics core (H2DRV as driver 62, HPDRV
// as drivers 5, 10, 18, 44 and 47).
void HpInstallDrivers();

// ---------------------------------------------------------------- pen plotters

constexpr std::int32_t kHpDriverNumbers[5] = {5, 10, 18, 44, 47};

// The one entry of the five pen-plotter devices: 2 executes the command in the control buffer;
// 4 acts on the control code: 0 open, 1 describe, 3 reports a pending failure (232 after a
// failed write or a wait given up; otherwise the status word is left alone), 6 digitize
// request, 7 flush, 8 read request, 9 escape requests; 3 writes the end sequence (the caller
// keeps and closes the descriptor); 1 and every other value do nothing.
void HPDRV(std::int32_t& operation);

// The waits between steps and status polls go through this hook (milliseconds). Default: SYSLEP;
// nullptr restores it; the previous hook is returned. Tests install one that does not sleep.
using HpSleepFn = void (*)(std::int32_t milliseconds);
HpSleepFn HpSetSleep(HpSleepFn hook);

// Encoders and replies, exposed for their tests. HPINT and HPREAL append the decimal forms of
// H2INT and H2REAL to the pen-plotter buffer; HPPAIR appends the pen's way to (x, y) ("PU"/"PD",
// then "PA x,y", "PR dx,dy" or ",dx,dy" by the coordinate mode).
void HPINT(std::int32_t value);
void HPREAL(float value);
void HPPAIR(std::int32_t x, std::int32_t y, std::int32_t pen_down);
// Switches the plotter on (1) or off (0) with ESC ".(" and ESC ".)" (none on the 7440; switching
// on waits 500 ms first unless the stream is one-way) and writes the buffer out; nothing when
// it is already so.
void HPONOF(std::int32_t wanted);
// Reads one reply line from the output descriptor and decodes up to four numbers (numbers
// after the fourth are dropped, a number stops growing at eight digits): one number without an
// ending character gives it as the status; three set the reported position and pen, four the
// plotting area; every other form gives status 0, or the first number when there are more than
// four ending characters. An empty reply, or one beginning with ACK, gives 0.
void HPREPL(std::int32_t& status);
// The codes appended and not yet written out, as text; puts the record back as at start.
std::string HpPendingForTests();
void HpResetForTests();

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
