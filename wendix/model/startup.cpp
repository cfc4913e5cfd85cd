// wendix/model/startup.cpp: the program entry, the framework's start-up (WdInit), the main loop
// hand-over (WdStart), the program identification, the number formats and the program end.
//
// States: not initialised -> initialised (end of WdInit) -> running (inside WdStart's loop) ->
// ended (process exit in WdEndProgram, or exit code 1 when WdStart finds no loop to run or is
// called before WdInit).
#include "wendix/model/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/shell.h"
#include "support/messag/prgsta.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/ttyhelp.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/fwmenus.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/help.h"
#include "wendix/services/pageview.h"
#include "wendix/services/proclink.h"
#include "wendix/services/progmode.h"
#include "wendix/services/sysserv.h"
#include "wendix/windows/mainwin.h"

namespace quillane {
namespace {

struct StartupState {
    bool line_mode = false;          // false: the window front end
    bool process_link = false;
    std::string start_name;
    WdProgramIdent ident;
    WdItem* exit_item = nullptr;
    bool initialised = false;
    std::string help_file;
    std::string real_format = "%.6g";
    std::string double_format = "%.14g";
};
StartupState state;

// Steps of 0.1 for which 1 + s still differs from 1; with a round trip through the buffer
// Wendix when through_buffer is set.
template <typename T>
int precision_steps(bool through_buffer) {
    int steps = 0;
    T s = 1;
    // "Dummy" may hold a value of the other precision from an earlier experiment; a put of
    // another type would fail and the experiment never end.
    if (through_buffer) WdAiRemove("Dummy");
    for (int guard = 0; guard < 400; ++guard) {
        s = static_cast<T>(s * static_cast<T>(0.1));
        volatile T sum = static_cast<T>(static_cast<T>(1) + s);
        T back = sum;
        if (through_buffer) {
            if constexpr (sizeof(T) == sizeof(float)) {
                WdAiPutRea("Dummy", back);
                WdAiGetRea("Dummy", back);
            } else {
                WdAiPutDbl("Dummy", back);
                WdAiGetDbl("Dummy", back);
            }
        }
        if (back == static_cast<T>(1)) break;
        ++steps;
    }
    return steps;
}

// What the journal and the value types ask of the layers above them.
void journal_ident(WdJnlIdent& out) {
    WdSetProgramIdent(false);
    const WdProgramIdent& id = state.ident;
    out = WdJnlIdent{id.module, id.version, id.version_date, id.installation, id.computer,
                     id.oper_system, id.user_name};
}
WdText dbs_filename() { return WdJnlDbsFilename(); }
WdText dbs_status() { return WdJnlDbsStatus(); }

void value_journal(const WdText& text, WdMenuItem* item) {
    WdJnlValue(text.value_or(std::string()), item);
}

void connect_line_mode() {
    WdTtyInstall();
    WdValueLineHooks& v = WdGetValueLineHooks();
    v.jnl_add = &WdJnlAdd;
    v.jnl_value = &value_journal;
    v.jnl_quote = &WdJnlQuote;
    v.selection_help = &WdHelpLineSelect;
    v.startup_dialog = &WdTtyStartupDialog;
    WdJnlDbsAccess access;
    access.exists = &WdJnlDbsExists;
    access.filename = &dbs_filename;
    access.status = &dbs_status;
    access.upper_case = &WdJnlDbsUpperCase;
    access.run = &WdJnlDbsRun;
    WdJnlSetDbsAccess(access);
    WdJnlSetIdentSource(&journal_ident);
    WdTtySetFillLists(&WdFillFlagLists);
    WdTtySelectionHooks selection;
    selection.perform = &WdSelectionPerform;
    selection.complete = &WdSelectionComplete;
    WdTtySetSelectionHooks(selection);
}

// The link to a parent process: only when PARENT-NETADDR reads as a number and as a text and
// PARENT-NODE as a text.
void connect_parent() {
    PrTlkSet("Parent");
    if (!state.line_mode) return;
    int st_int = 0, st_text = 0, st_node = 0;
    std::int32_t address = GetArgInt("PARENT-NETADDR", st_int);
    WdText address_text = GetArgText("PARENT-NETADDR", st_text);
    WdText node = GetArgText("PARENT-NODE", st_node);
    if (st_int != 0 || st_text != 0 || st_node != 0 || !address_text || !node) return;
    PrTlkSetInt(std::string("net-address"), address);
    PrTlkSetText(std::string("parent-node"), node);
    if (IsArgGiven("NETDBG") == 1) PrTlkSetText(std::string("debug-file"), *address_text + ".dbg");
    state.process_link = true;
}

bool contains_exe_at(const std::string& name, std::size_t& at) {
    int p = WdTextFindNoCase(".exe", name);
    if (p < 0) return false;
    at = static_cast<std::size_t>(p);
    return true;
}

}  // namespace

WdText WdGetVersionField(std::string_view routine_name, char field_letter) {
    if (!WdCbkFind(routine_name)) return std::nullopt;
    std::string field(255, ' ');
    GETVRS(routine_name, std::string_view(&field_letter, 1), field);
    std::size_t end = field.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

int WdProgramMain(int argc, const char* const* argv, void (*register_application)()) {
    // Test runs fix the clock, the user and the computer so that their output is reproducible.
    if (const char* now = std::getenv("QUILLANE_TEST_NOW")) {
        static SyFixedFacts facts;
        facts.now = static_cast<std::time_t>(std::atoll(now));
        facts.user = "tester";
        facts.computer = "testhost";
        SySetFixedFacts(&facts);
    }
    if (register_application) register_application();
    WdText program = WdGetVersionField("Version_0", 'P');
    if (!program || program->empty()) {
        std::fputs("STARTUP ERROR: No program name: nothing is registered as VERSION_0.\n", stderr);
        return 1;
    }
    // Each argument as the shell passed it: joining them into one text would lose where one
    // ends and the next begins.
    std::vector<std::string> args{*program};
    int count = static_cast<int>(args.size());
    ParseCmdArgv(argc, argv, *program);
    WdInit(count, args);
    WdStart(count, args);
}

void WdInit(int argc, std::vector<std::string>& argv) {
    state.start_name = argc > 0 && !argv.empty() ? argv[0] : std::string();

    int status = 0;
    WdText interface = GetArgText("INTERFACE", status);
    bool wants_line = (status == 0 && interface && WdKeyMatch("LINE", *interface)) ||
                      IsArgGiven("PARENT-NETADDR") == 1;
    state.line_mode = wants_line;
    if (!state.line_mode && !WiOpenDisplay()) {
        // The window front end needs a display: without one, say so and run in line mode.
        std::fputs("No display can be opened: running in line mode.\n", stderr);
        state.line_mode = true;
    }
    WdCbkSetWindowsFrontEnd(!state.line_mode);
    // The start-up dialog's device part names the front end's display system.
    WdJnlDbsSetWindowed(!state.line_mode);
    connect_parent();

    WdCbkRegistry(WdRoutine(&CBKMsgErr), "CBKMsgErr", 2);
    WdCbkRegistry(WdRoutine(&CBKMsgOK), "CBKMsgOK", 2);
    WdCbkRegistry(WdRoutine(&CBKDumErr), "CBKDumErr", 2);
    WdCbkRegistry(WdRoutine(&CBKDumOK), "CBKDumOK", 2);
    WdRegisterDebugCallbacks();

    WdSetProgramIdent(true);
    ReadArgFile(state.ident.module ? *state.ident.module : state.start_name);

    WdMsgStart(state.start_name.c_str(), 1);
    WdMsgSetHook(&WdJnlMsgHook);
    WdInitNumberFormats();

    // The help file: HELPFILE when the help system accepts it, else the start name (less a
    // ".exe" in a name longer than seven characters) with ".hlp".
    WdText help = GetArgText("HELPFILE", status);
    if (status == 0 && help && !help->empty() && WdHelpSetFile(*help) == 1) {
        state.help_file = *help;
    } else {
        std::string base = state.start_name;
        std::size_t at = 0;
        if (base.size() > 7 && contains_exe_at(base, at)) base.resize(at);
        state.help_file = base + ".hlp";
        WdHelpSetFile(state.help_file);
    }
    WdHelpInstallProtocolHook();
    WdHelpSetFrontEndMode(state.line_mode ? 1 : 0);

    // The item tree: the protocol ends the program through this module; the conditions start
    // as "None" and "AlwaysActive"; the root item with the main item as its only child.
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    hooks.end_program = &WdEndProgram;
    hooks.quit_program = &WdQuitProgram;
    hooks.page_reset = &WdPageReset;
    WdCondInit();
    WdCreateRoot();
    // The menu description: its item types, then the whole description into the main item (a
    // load error, or a description without a menu bar, stops the program there).
    WdSetExitItemHook(&WdSetExitItem);
    WdValueTypesRegister();
    WdSelTypesRegister();
    connect_line_mode();
    WdLoadMenuDescription(WdMainItem());
    WdCollectCondNames(WdMainItem());

    // The framework's own menus, then the help file the description's program name offers (the
    // help system keeps the first one it accepted).
    WdHelpMenuAdd(WdMainItem());
    WdAddFileMenu();
    WdFindDebugMenu(WdMainItem());
    WdText declared = WdProgramName();
    if (declared && !declared->empty()) {
        WdHelpSetFile(*declared + ".hlp");
        if (!argv.empty()) argv[0] = *declared;
    }

    // Line-mode input: the programming-mode symbols, the main item as the base of the command
    // stack, and in line mode the printed-page viewer.
    WdTtySymInit();
    WdTtyResetStack(WdMainItem());
    if (state.line_mode) WdPageInit(state.ident.title, 0);
    // The window front end's main window, under the program name the description declares.
    if (!state.line_mode) WiStart(argv.empty() ? state.start_name : argv[0], state.ident.title);
    state.initialised = true;
}

void WdStart(int, std::vector<std::string>&) {
    if (!state.initialised) {
        std::fputs("PROGRAMMING ERROR: WdInit has not been called before", stdout);
        std::fputs(" WdStart.", stdout);
        std::fputs("\n", stdout);
        SYEXIT(1);
    }
    if (state.line_mode) {
        WdTtyStart();
    } else {
        WiMainLoop();
    }
    std::fflush(stdout);
    std::fputs("STARTUP ERROR: The event handler did not get control.\n", stderr);
    SYEXIT(1);
}

void WdSetProgramIdent(bool short_form) {
    WdRoutine version = WdCbkRoutine("VERSION_0");
    WdRoutine startup_info = WdCbkRoutine("STARTUPINFO");
    if (const auto* fn = std::get_if<WdVersionFn>(&version.fn)) {
        AICLBF();
        PRGSTA(*fn, short_form);
    } else if (const auto* info = std::get_if<WdStatusFn>(&startup_info.fn)) {
        AICLBF();
        std::int32_t status = 0;
        (*info)(status);
        if (status != 0) return;
    } else {
        state.ident.title = state.start_name;
        return;
    }
    struct Field {
        const char* key;
        WdText WdProgramIdent::*slot;
    };
    static const Field kFields[] = {
        {"Module", &WdProgramIdent::module},           {"Version ID", &WdProgramIdent::version},
        {"Version Date", &WdProgramIdent::version_date}, {"Subtitle", &WdProgramIdent::subtitle},
        {"Impl Update", &WdProgramIdent::impl_update}, {"Access Time", &WdProgramIdent::access_time},
        {"Computer", &WdProgramIdent::computer},       {"Oper System", &WdProgramIdent::oper_system},
        {"Installation", &WdProgramIdent::installation}, {"User Name", &WdProgramIdent::user_name},
    };
    for (const Field& f : kFields) {
        if (!WdAiPresent(f.key)) continue;
        int status = 0;
        state.ident.*f.slot = WdAiGetValAsText(f.key, WD_FT_TEXT, status);
    }
    if (WdAiPresent("CPU Id")) {
        std::int32_t id = 0;
        if (WdAiGetInt("CPU Id", id) == 0) state.ident.cpu_id = id;
    }
    if (state.ident.module) {
        std::string title = *state.ident.module;
        if (state.ident.version) title += "  " + *state.ident.version;
        state.ident.title = title;
    } else {
        state.ident.title = state.start_name;
    }
}

void WdInitNumberFormats() {
    int p1 = precision_steps<float>(false);
    int p2 = precision_steps<float>(true);
    int q1 = precision_steps<double>(false);
    int q2 = precision_steps<double>(true);
    int d = std::min(q1, q2) - 1;
    if (d <= 0) d = 1;
    int r = std::min(p1, p2);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%%.%dg", std::min(d, r) - 1);
    state.real_format = buffer;
    std::snprintf(buffer, sizeof buffer, "%%.%dg", d);
    state.double_format = buffer;
    WdSetRealFormat(state.real_format);
    WdSetDoubleFormat(state.double_format);
}

void WdSetExitItem(WdItem* item) { state.exit_item = item; }

void WdQuitProgram() {
    if (state.exit_item) WdItemActivate(1, state.exit_item);
    WdEndProgram();
}

void WdEndProgram() {
    if (!state.line_mode) WiEndHook();
    WdJnlClose();
    if (state.process_link) {
        PrTlkSet("Parent");
        PrTlkSendEvent(PR_EV_END, 0);
        PrTlkClose();
        PrTlkDelete("Parent");
    }
    SYEXIT(WdTtyExitCode());
}

const WdProgramIdent& WdGetProgramIdent() { return state.ident; }
bool WdIsLineMode() { return state.line_mode; }
bool WdIsInitialised() { return state.initialised; }
const std::string& WdStartName() { return state.start_name; }
const std::string& WdHelpFileName() { return state.help_file; }
std::string WdRealFormat() { return state.real_format; }
std::string WdDoubleFormat() { return state.double_format; }
bool WdProcessLinked() { return state.process_link; }
void WdStartupReset() {
    state = StartupState{};
    WdHelpResetForTests();
    PrTlkResetForTests();
}

}  // namespace quillane
