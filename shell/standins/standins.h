// shell/standins/standins.h: STAND-INS for routines of libraries that have not landed yet,
// so that the shell can register and call them now. Each lives in its own file and goes when
// its owner lands: the SET dialogs of the settings store (DAREGS), the display manager
// (VERSION_7). The owner's header then replaces
// this one in the shell's includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- settings store

// Registers the SET-dialog callback "DACSET" (calling kind 1); until the SET dialogs land it
// refuses every action code with its illegal-code message.
void DAREGS();

// ---------------------------------------------------------------- display manager

// Version record of the display manager: "KESTRA", blank, "2.3-10", blank, blank, build date.
void VERSION_7(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date);

}  // namespace quillane
