// wendix/model/startup.h: the program entry and the framework's start-up and end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

struct WdMenuItem;   // a menu item (wendix/model/items.h)
using WdItem = WdMenuItem;

// The entry point: calls the application's registration routine, reads the program name from
// the version routine "Version_0", builds the argument vector (program name, and the joined
// command line when there is one), reads the command line, then WdInit and WdStart.
int WdProgramMain(int argc, const char* const* argv, void (*register_application)());

void WdInit(int argc, std::vector<std::string>& argv);
// Runs the main loop of the chosen front end; does not return (exit code 1 when the loop does).
[[noreturn]] void WdStart(int argc, std::vector<std::string>& argv);
void WdSetProgramIdent(bool short_form);
void WdInitNumberFormats();
void WdSetExitItem(WdItem* item);
[[noreturn]] void WdQuitProgram();
[[noreturn]] void WdEndProgram();

// A field of the version routine registered under the name, as GETVRS gives it in 255
// characters, without trailing blanks; none when nothing is registered under the name.
WdText WdGetVersionField(std::string_view routine_name, char field_letter);

// The program identification as read by WdSetProgramIdent.
struct WdProgramIdent {
    WdText module, version, version_date, subtitle, impl_update, access_time, computer,
        oper_system, installation, user_name;
    std::int32_t cpu_id = 0;
    WdText title;
};
const WdProgramIdent& WdGetProgramIdent();
bool WdIsLineMode();
bool WdIsInitialised();
// True when start-up configured the link to a parent process.
bool WdProcessLinked();
const std::string& WdStartName();
const std::string& WdHelpFileName();   // the help file chosen at start-up
std::string WdRealFormat();            // "%.6g" with IEEE arithmetic
std::string WdDoubleFormat();          // "%.14g"
// Restores the start state, the help system's and the process link's with it (tests).
void WdStartupReset();

}  // namespace quillane
