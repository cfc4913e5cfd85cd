// The program's sessions end to end, in line mode on the built-in menus: a new model file and
// EXIT, the reopen, the reopen after a killed session, a second session on a model file that is
// open, and a failed start; console output and journals against golden files (clock, user and
// computer fixed), and the exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session_test.h"
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

// The journal without the lines that name the build and the machine.
std::string StableJournal(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%% Program", 0) != 0 && line.rfind("%% Computer", 0) != 0) out += line + "\n";
    return out;
}

// The console without the start banner's lines that name the build, the machine and the system.
std::string StableConsole(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string body = start == std::string::npos ? std::string() : line.substr(start);
        bool volatile_line = false;
        for (const char* head : {"Program id", "Release date", "Access time", "User id", "Installation"})
            if (body.rfind(head, 0) == 0) volatile_line = true;
        if (!volatile_line) out += line + "\n";
    }
    return out;
}

class Sessions : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shell_sessions_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "exit.cmd") << "% A session that ends with EXIT.\nFILE READ-OPTIONS NO 4\n"
                                            "SELECT DATA-SET ?\n..\nFILE EXIT\n";
    }
    void TearDown() override {
        if (held_ > 0) {
            ::kill(held_, SIGKILL);
            ::waitpid(held_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    std::string Command(const std::string& state, const std::string& name) const {
        return "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE +
               "' -L /PREFIX=t_ /NAME=" + name + " /STATUS=" + state;
    }
    // A session on a command file; its exit code. The console goes to the file.
    int Run(const std::string& state, const std::string& console, const std::string& name = "model") {
        const std::string command = Command(state, name) + " /COMMAND-FILE=exit.cmd </dev/null >" +
                                    console + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A session that reads its commands from a pipe nobody writes to: it holds the model file
    // open until it is killed. Returns once the session has started.
    void Hold(const std::string& state) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        held_ = ::fork();
        ASSERT_GE(held_, 0);
        if (held_ == 0) {
            ::dup2(fds[0], 0);
            ::close(fds[1]);
            if (::chdir(dir_.c_str()) != 0) ::_exit(127);
            const int out = ::open("held.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::setenv("TZ", "UTC", 1);
            ::setenv("QUILLANE_TEST_NOW", "1700000000", 1);
            const std::string status = "/STATUS=" + state;
            ::execl(QUILLANE_EXE, QUILLANE_EXE, "-L", "/PREFIX=t_", "/NAME=model", status.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        write_end_ = fds[1];
        for (int i = 0; i < 400; ++i) {
            if (ReadFile(dir_ / "held.txt").find("Current Graphics Device") != std::string::npos) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        FAIL() << "the held session did not start:\n" << ReadFile(dir_ / "held.txt");
    }
    void Kill() {
        ::kill(held_, SIGKILL);
        ::waitpid(held_, nullptr, 0);
        held_ = 0;
        ::close(write_end_);
    }
    std::string Console(const std::string& file) const { return StableConsole(ReadFile(dir_ / file)); }

    fs::path dir_;
    pid_t held_ = 0;
    int write_end_ = -1;
};

TEST_F(Sessions, ANewModelFileAndExit) {
    EXPECT_EQ(Run("New", "new.txt"), 0);
    EXPECT_TRUE(fs::exists(dir_ / "t_model.MOD"));
    EXPECT_TRUE(fs::exists(dir_ / "QUILLANE.MLG"));
    ExpectGolden(Console("new.txt"), "new.console");
    ExpectGolden(StableJournal(Console("t_model.JNL")), "new.jnl");
}

TEST_F(Sessions, TheModelFileReopens) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    EXPECT_EQ(Run("Old", "old.txt"), 0);
    ExpectGolden(Console("old.txt"), "reopen.console");
    // A new file over the old one keeps the old as ".bak".
    EXPECT_EQ(Run("New", "again.txt"), 0);
    EXPECT_TRUE(fs::exists(dir_ / "t_model.MOD.bak"));
}

TEST_F(Sessions, AKilledSessionIsReopenedWithTheEnginesNotice) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    Hold("Old");
    Kill();
    EXPECT_EQ(Run("Old", "after.txt"), 0);
    ExpectGolden(Console("after.txt"), "killed.console");
}

TEST_F(Sessions, ASecondSessionOnAnOpenModelFileFailsToStart) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    Hold("Old");
    EXPECT_EQ(Run("Old", "second.txt"), 1);
    Kill();
    ExpectGolden(Console("second.txt"), "second.console");
}

TEST_F(Sessions, AFailedStartEndsWithCodeOne) {
    EXPECT_EQ(Run("Old", "failed.txt", "missing"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "t_missing.MOD"));
    ExpectGolden(Console("failed.txt"), "failed.console");
}

}  // namespace
