// Tests of the program entry and the framework's start-up: program name and identification
// from the registered version routine, the interface mode, the help file, the number formats
// and the hand-over to the line-mode driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "shell/shell.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/model/items.h"
#include "wendix/model/registry.h"
#include "wendix/model/startup.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/help.h"
#include "wendix/services/proclink.h"
#include "wendix/services/sysserv.h"
#include "platform/win/win.h"
#include "wendix/windows/mainwin.h"

namespace quillane {
namespace {

struct Exited : std::runtime_error {
    int code;
    explicit Exited(int c) : std::runtime_error("exit"), code(c) {}
};

class Startup : public testing::Test {
protected:
    void SetUp() override {
        WdCbkReset();
        CmdLineReset();
        WdStartupReset();
        SySetExitHandler([](std::int32_t code) { throw Exited(code); });
    }
    void TearDown() override { SySetExitHandler(nullptr); }
    // Runs the entry with the arguments; returns the exit code and what went to stderr.
    static int run(std::vector<const char*> argv, std::string& err, void (*registration)() = &PCREGI) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        int code = -1;
        try {
            WdProgramMain(static_cast<int>(argv.size()), argv.data(), registration);
        } catch (const Exited& e) {
            code = e.code;
        }
        testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return code;
    }
};

TEST_F(Startup, LineModeRunStartsRegistersAndEnds) {
    std::string err;
    // The console is at its end at once: the line-mode start-up dialog is abandoned, which ends
    // the run normally.
    WdTtyReader previous = WdTtySetReader([](const std::string&) { return WdText(std::string()); });
    EXPECT_EQ(run({"quillane", "-L", "/COMMAND-FILE=x.cmd"}, err), 0);
    WdTtySetReader(previous);
    EXPECT_NE(err.find("END OF INPUT  --  FORCED EXIT OF PROGRAM"), std::string::npos);
    EXPECT_TRUE(WdIsInitialised());
    EXPECT_TRUE(WdIsLineMode());
    EXPECT_EQ(WdStartName(), "QUILLANE");
    EXPECT_EQ(WdGetProgramIdent().module, WdText("QUILLANE"));
    EXPECT_EQ(WdGetProgramIdent().title, WdText("QUILLANE  7.3-03"));
    EXPECT_EQ(WdHelpFileName(), "QUILLANE.hlp");
    int status = 0;
    EXPECT_EQ(GetArgText("COMMAND-FILE", status), WdText("x.cmd"));
    EXPECT_EQ(WdRealFormat(), "%.6g");
    EXPECT_EQ(WdDoubleFormat(), "%.14g");
    // the framework's own callbacks are there, found by their exact names only
    EXPECT_NE(WdCbkFind("CBKDumOK"), nullptr);
    EXPECT_EQ(WdCbkFind("CBKDUMOK"), nullptr);
    EXPECT_NE(WdCbkFind("version_17"), nullptr);
}

TEST_F(Startup, HelpFileFromTheArgumentWhenItExists) {
    const std::string there =
        (std::filesystem::temp_directory_path() / ("startup_help_" + std::to_string(::getpid()) + ".hlp")).string();
    std::FILE* f = std::fopen(there.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case {
        std::string arg, chosen;
        WdText accepted;
    };
    const Case cases[] = {
        {there, there, there},
        {"/no/such/dir/my.hlp", "QUILLANE.hlp", std::nullopt},   // falls back to the start name
    };
    for (const Case& c : cases) {
        SetUp();
        std::string err;
        const std::string arg = "/HELPFILE=" + c.arg;
        run({"quillane", "/INTERFACE=LINE", arg.c_str()}, err);
        EXPECT_EQ(WdHelpFileName(), c.chosen) << c.arg;
        EXPECT_EQ(WdHelpFile(), c.accepted) << c.arg;
    }
    std::remove(there.c_str());
}

// The framework's menus are in the tree and its callbacks registered once the start-up is done.
TEST_F(Startup, FrameworkMenusAndCallbacks) {
    PCREGI();
    const char* argv[] = {"quillane", "-L"};
    std::vector<std::string> args{"QUILLANE", CmdLineJoin(2, argv)};
    int count = 2;
    ParseCmdLine(count, args, std::nullopt);
    WdInit(count, args);
    WdMenuItem* bar = nullptr;
    for (WdMenuItem* c = WdMainItem()->child; c; c = c->next)
        if (c->type == WD_IT_MENUBAR) bar = c;
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> menus;
    for (WdMenuItem* c = bar->child; c; c = c->next)
        if (!c->label.empty()) menus.push_back(c->label.front());
    ASSERT_FALSE(menus.empty());
    // The bar reads as the description orders it: the framework's Debug menu (hidden) first,
    // then File, which holds the framework's entries and the application's, once; Help last.
    ASSERT_GE(menus.size(), 3U);
    EXPECT_EQ(menus[0], "Debug");
    EXPECT_EQ(menus[1], "File");
    EXPECT_EQ(menus.back(), "Help");
    for (const std::string& m : menus) EXPECT_EQ(std::count(menus.begin(), menus.end(), m), 1) << m;
    for (const char* name : {"WdDebugVisCbk", "WdDebugCbkCbk", "HelpAboutCbk", "FileMenuCbk"})
        EXPECT_NE(WdCbkFind(name), nullptr) << name;
    EXPECT_FALSE(WdProcessLinked());
}

// The link to a parent is configured only from a numeric address and a node.
TEST_F(Startup, ParentLinkNeedsAddressAndNode) {
    struct Case {
        std::vector<const char*> args;
        bool linked;
    };
    const Case cases[] = {
        {{"q", "/PARENT-NETADDR=4711", "/PARENT-NODE=localhost"}, true},
        {{"q", "/PARENT-NETADDR=4711"}, false},
        {{"q", "/PARENT-NETADDR=abc", "/PARENT-NODE=localhost"}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        PCREGI();
        std::vector<std::string> args{"QUILLANE", CmdLineJoin(static_cast<int>(c.args.size()), c.args.data())};
        int count = 2;
        ParseCmdLine(count, args, std::nullopt);
        WdInit(count, args);
        EXPECT_TRUE(WdIsLineMode()) << c.args[1];
        EXPECT_EQ(WdProcessLinked(), c.linked) << c.args[1];
        ASSERT_NE(PrTlkSelected(), nullptr);
        EXPECT_EQ(PrTlkSelected()->net_address, c.linked ? 4711 : 0) << c.args[1];
    }
}

TEST_F(Startup, StartWithoutInitIsAProgrammingError) {
    std::vector<std::string> argv{"x"};
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        WdStart(1, argv);
    } catch (const Exited& e) {
        code = e.code;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PROGRAMMING ERROR: WdInit has not been called before WdStart.\n");
    EXPECT_EQ(code, 1);
}

TEST_F(Startup, WithoutVersionRoutineTheTitleIsTheStartName) {
    std::vector<std::string> argv{"a.exe"};
    WdInit(1, argv);
    EXPECT_EQ(WdGetProgramIdent().title, WdText("a.exe"));
    EXPECT_EQ(WdHelpFileName(), "a.exe.hlp");     // seven characters or fewer: not cut
    WdStartupReset();
    std::vector<std::string> longer{"Program.EXE"};
    WdInit(1, longer);
    EXPECT_EQ(WdHelpFileName(), "Program.hlp");
}

TEST_F(Startup, VersionFieldsByName) {
    PCREGI();
    EXPECT_EQ(WdGetVersionField("Version_0", 'V'), WdText("7.3-03"));
    EXPECT_EQ(WdGetVersionField("VERSION_99", 'P'), std::nullopt);
}

void failing_start(std::string_view, std::int32_t& status) { status = 1; }
void register_failing_start() {
    PCREGI();
    WdCbkRegistry(WdRoutine(&failing_start), "StartApplication", 1);
}

// The window front end, headless under an (empty) window script: a failing "StartApplication"
// ends the run with 1 after the journal was opened and closed again.
TEST_F(Startup, WindowFrontEndEndsWithOneWhenTheApplicationDoesNotStart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("startup_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "script.txt").string();
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::setenv("QUILLANE_TEST_WINDOWS", script.c_str(), 1);
    const std::string menu = std::string("/MENUFILE=") + QUILLANE_SOURCE_DIR + "/wendix/linemode/tests/data/session.men";
    const std::string prefix = "/PREFIX=" + dir.string() + "/";
    std::string err;
    int code = run({"quillane", menu.c_str(), prefix.c_str()}, err, &register_failing_start);
    ::unsetenv("QUILLANE_TEST_WINDOWS");
    EXPECT_EQ(code, 1) << err;
    EXPECT_FALSE(WdIsLineMode());
    EXPECT_NE(WiMainWindow(), 0u);
    std::FILE* jnl = std::fopen((dir / "QUILLANE.jnl").c_str(), "r");
    ASSERT_NE(jnl, nullptr);
    char buffer[4096] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, jnl);
    std::fclose(jnl);
    EXPECT_NE(std::string(buffer, n).find("%% Closed"), std::string::npos);
    WiMainResetForTests();
    win::ResetForTests();
    std::filesystem::remove_all(dir);
}

TEST_F(Startup, QuitEndsWithCodeZero) {
    int code = -1;
    try {
        WdQuitProgram();
    } catch (const Exited& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace quillane
