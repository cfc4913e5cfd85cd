// support/messag/prgsta.h: the program identification: publishes the program's version record
// (and in the full form the access time and system identification) in the data buffer Wendix.
// A library of its own (target prgsta) above the framework's bridge routines.
#pragma once

#include "support/messag/messag.h"

namespace quillane {

// Calls the version routine and puts "Module", "Subtitle", "Version ID", "Version Date" and
// "Impl Update" into the buffer Wendix; the full form (short_form false) adds "Access Time",
// "Computer", "Oper System", "Installation", "CPU Id" and "User Name".
void PRGSTA(VersionRoutine routine, bool short_form);

}  // namespace quillane
