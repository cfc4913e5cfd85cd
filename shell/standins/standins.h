// shell/standins/standins.h: STAND-INS for routines of libraries that have not landed yet,
// so that the shell can register and call them now. Each lives in its own file and goes when
// its owner lands: the SET dialogs of the settings store (DAREGS). The owner's header then replaces
// this one in the shell's includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- settings store

// Registers the SET-dialog callback "DACSET" (calling kind 1); until the SET dialogs land it
// refuses every action code with its illegal-code message.
void DAREGS();


}  // namespace quillane
