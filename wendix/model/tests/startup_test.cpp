// Tests of the program entry and the framework's start-up: program name and identification
// from the registered version routine, the interface mode, the help file, the number formats
// and the hand-over to the line-mode driver.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/shell.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/model/registry.h"
#include "wendix/model/startup.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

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
    static int run(std::vector<const char*> argv, std::string& err) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        int code = -1;
        try {
            WdProgramMain(static_cast<int>(argv.size()), argv.data(), &PCREGI);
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

TEST_F(Startup, HelpFileFromTheArgument) {
    std::string err;
    run({"quillane", "/INTERFACE=LINE", "/HELPFILE=my.hlp"}, err);
    EXPECT_EQ(WdHelpFileName(), "my.hlp");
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
