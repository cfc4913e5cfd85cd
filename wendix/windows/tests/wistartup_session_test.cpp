// The start of a window session, end to end, each run in a child process: the framework started
// in the window front end (headless, under a window script that answers the start-up dialog) and
// in line mode with the same values; their journals, and the replay of the window session's
// journal in line mode, with the calls the application's callbacks saw.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/windows/tests/witest.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/registry.h"
#include "wendix/model/startup.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::read_file;
using witest::kData;

// The journal less its date stamps.
std::string without_stamps(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%% Opened", 0) != 0 && line.rfind("%% Closed", 0) != 0) out += line + "\n";
    return out;
}

// ---------------------------------------------------------------- the child's application

fs::path calls_file;   // where the child's callbacks write what they saw

void note(const std::string& line) {
    std::ofstream(calls_file, std::ios::app) << line << "\n";
}
std::string value(const char* key, int type = WD_FT_TEXT) {
    int st = 0;
    WdText v = WdAiGetValAsText(key, type, st);
    return v ? std::string(" ") + key + "=[" + *v + "]" : std::string();
}
void init_callback(std::string_view action, std::int32_t& status) {
    note(std::string(action) + value("Model") + value("Status"));
    status = 0;
}
void app_callback(std::string_view action, std::int32_t& status) {
    note(std::string(action) + value("Count", WD_FT_INTEGER) + value("Title"));
    status = 0;
}
void start_application(std::string_view, std::int32_t& status) {
    note("StartApplication");
    status = 0;
}

// Runs the framework in a child process in DIR with the arguments; SCRIPT (when not null) is
// the window script, which runs the window front end headless. Answers the exit code.
int run(const fs::path& dir, const std::vector<std::string>& args, const char* script) {
    fs::create_directories(dir);
    calls_file = dir / "calls.txt";
    if (script) std::ofstream(dir / "script.txt") << script;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(98);
        if (script) {
            ::setenv("QUILLANE_TEST_WINDOWS", "script.txt", 1);
        } else {
            ::unsetenv("QUILLANE_TEST_WINDOWS");
        }
        if (!std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr)) ::_exit(97);
        std::int32_t unit = 6, stars = 5, level = 2;
        MESSAG(unit, stars, level);
        SyFixedFacts facts;
        facts.now = 1700000000;
        facts.user = "tester";
        facts.computer = "testhost";
        SySetFixedFacts(&facts);
        SySetExitHandler([](std::int32_t code) {
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(code);
        });
        WdCbkRegistry(WdRoutine(&init_callback), "PCINIT", 1);
        WdCbkRegistry(WdRoutine(&app_callback), "TSTREC", 2);
        WdCbkRegistry(WdRoutine(&start_application), "StartApplication", 1);
        std::vector<const char*> argv{"quillane"};
        const std::string menu = "/MENUFILE=" + (kData / "startup_session.men").string();
        argv.push_back(menu.c_str());
        for (const std::string& a : args) argv.push_back(a.c_str());
        ParseCmdArgv(static_cast<int>(argv.size()), argv.data(), "quillane");
        std::vector<std::string> names{"quillane"};
        WdInit(1, names);
        WdStart(1, names);
        ::_exit(96);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wistartup_session_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(kData / "startup_session.cmd", dir_ / "session.cmd");
    }
    void TearDown() override {
        if (!std::getenv("KEEPDIR")) fs::remove_all(dir_);
    }
    fs::path dir_;
};

// The start-up dialog answered by the script: the prefix typed into the focused prefix field,
// "New" chosen, Return presses OK; then the main window is closed.
constexpr const char* kWindowScript =
    "key end\nkey back\ntype run1_\n"
    "click */\"New\"\n"
    "key return\n"
    "close *\n";

TEST_F(WindowSession, WindowAndLineModeLeaveTheSameJournalAndItsReplayTheSameCalls) {
    const std::string command_file = "/COMMAND-FILE=" + (dir_ / "session.cmd").string();
    ASSERT_EQ(run(dir_ / "window", {command_file}, kWindowScript), 0) << read_file(dir_ / "window/err.txt");
    ASSERT_EQ(run(dir_ / "line", {"-L", "/PREFIX=run1_", "/STATUS=New", command_file}, nullptr), 0)
        << read_file(dir_ / "line/out.txt");

    const std::string window_journal = read_file(dir_ / "window/run1_QUILLANE.jnl");
    ASSERT_FALSE(window_journal.empty());
    EXPECT_NE(window_journal.find("RUN CALCULATE 5 'a b $x$ !echo no'\n"), std::string::npos) << window_journal;
    EXPECT_NE(window_journal.find("%% Closed"), std::string::npos) << window_journal;
    EXPECT_EQ(without_stamps(window_journal), without_stamps(read_file(dir_ / "line/run1_QUILLANE.jnl")));

    // the start of the window session, in order
    const std::string window_calls = read_file(dir_ / "window/calls.txt");
    EXPECT_EQ(window_calls,
              "Initiate+Acc Model=[QUILLANE] Status=[New]\n"
              "StartApplication\n"
              "Run+Cal+Acc Count=[5] Title=[a b $x$ !echo no]\n"
              "Run+Pin+Acc\n");
    EXPECT_EQ(read_file(dir_ / "line/calls.txt"), window_calls);

    // the window session's journal replayed in line mode: the same calls with the same values
    ASSERT_EQ(run(dir_ / "replay",
                  {"-L", "/PREFIX=run2_", "/STATUS=New",
                   "/COMMAND-FILE=" + (dir_ / "window/run1_QUILLANE.jnl").string()},
                  nullptr),
              0);
    EXPECT_EQ(read_file(dir_ / "replay/calls.txt"), window_calls);
    EXPECT_EQ(read_file(dir_ / "window/err.txt"), "");
}

TEST_F(WindowSession, SignsOfTheCommandLanguageInThePrefixNameOnlyTheFile) {
    // typed into the dialog, "!" "$" blanks and quotes are the file's name, never a command
    const char* script =
        "key end\nkey back\ntype a b!touch hacked $x 'q'_\n"
        "key return\n"
        "close *\n";
    ASSERT_EQ(run(dir_ / "window", {}, script), 0) << read_file(dir_ / "window/err.txt");
    EXPECT_TRUE(fs::exists(dir_ / "window/a b!touch hacked $x 'q'_QUILLANE.jnl"));
    EXPECT_FALSE(fs::exists(dir_ / "window/hacked"));
}

TEST_F(WindowSession, JournalThatCannotBeOpenedEndsWithOne) {
    // the chooser answers a file in a folder that does not exist
    const std::string script = "answer-text " + (dir_ / "nowhere/run.jnl").string() +
                               "\nclick */\"...\"\nkey return\n";
    EXPECT_EQ(run(dir_ / "window", {}, script.c_str()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // OK was pressed on the chosen name, without the extension the journal is given (status
    // "New": the file cannot be read); the
    // application never started, and the run did not wait for more of the script
    const std::string calls = read_file(dir_ / "window/calls.txt");
    EXPECT_NE(calls.find("Initiate+Acc Model=[run] Status=[New]"), std::string::npos) << calls;
    EXPECT_EQ(read_file(dir_ / "window/err.txt"), "");
    EXPECT_EQ(calls.find("StartApplication"), std::string::npos) << calls;
}

}  // namespace
}  // namespace quillane
