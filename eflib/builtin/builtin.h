// eflib/builtin/builtin.h: what every new model file receives from the environment library:
// the four built-in SN-curve libraries and the two built-in scatter diagrams with their spectrum
// shape; and the transfer of the scatter diagrams of a results interface file into wave
// statistics.
#pragma once

#include <cstdint>

namespace quillane {

// SN-curve library installers, called once for a new model file with "Common Data" current, in
// this order: the older ZEV curves (6), the standards' curves (139), the classification-note
// curves (3), the recommended-practice curves (53). Each writes one SNC record a curve, in the
// library's order. status 0 when all are in; -1 when a curve of the same name exists already or
// the engine refuses a record (a warning names the curve): the curves before it stay, the rest
// are not installed.
void EFSNLO(std::int32_t& status);
void EFSNLS(std::int32_t& status);
void EFSNLC(std::int32_t& status);
void EFSNLR(std::int32_t& status);

// Installs the built-in scatter diagrams "ZEV-NA" and "ZEV-WW" in WST and the spectrum shape
// "PDPM1" in FUN (unless FUN has it). status 0; 1 when a diagram of the same name exists already
// or the engine refuses a record (warning with the diagram's name; nothing after it is written).
// A plain routine: it is not registered by name.
void WSSNEW(std::int32_t& status);

// Stores the WSCATTER scatter diagrams of the current interface file as wave statistics
// "SCAT1", "SCAT2", ... (or the names of their text records) and assigns each directional one to
// its wave direction in FWD. Works in the current directory ("Common Data"); reads the setting
// "STRUCT ORIENT". A diagram that cannot be stored is reported and skipped. status is always 0.
void EFRSCT(std::int32_t& status);

// Forgets the field handles the routines above keep for the run (tests open new model files).
void EfBuiltinResetForTests();

}  // namespace quillane
