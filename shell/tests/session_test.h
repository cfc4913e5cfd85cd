// shell/tests/session_test.h: what the tests that run the program on the built-in menus share:
// the golden-file folder, reading a file whole, comparing with a golden file, the command lines of
// a journal, and a fixture that runs one new-model session on a command file in a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shelltest {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "shell/tests/data";

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares with the golden file (QUILLANE_UPDATE_GOLDEN set: writes it first).
inline void ExpectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadFile(golden)) << "golden file " << name;
}

// The command lines of a journal (its "%%" header and trailer left out).
inline std::string Commands(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

// A scratch folder per test ("shell_<stem>_<pid>_<test>") in which Run starts a new-model session
// of the program in line mode on a command file, at a fixed clock.
class CommandFileSession : public ::testing::Test {
protected:
    explicit CommandFileSession(std::string stem) : stem_(std::move(stem)) {}
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shell_" + stem_ + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The exit code; the console goes to "<prefix>console.txt". With state "Old" the session
    // opens the model file of an earlier Run of the prefix.
    int Run(const std::string& prefix, const std::string& commands, const std::string& state = "New") const {
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=" + prefix + " /NAME=model /STATUS=" + state +
                                    " /COMMAND-FILE=" + commands + " </dev/null >" + prefix +
                                    "console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;

private:
    std::string stem_;
};

// Runs the script with sh in a mount namespace of its own in which folder is a small tmpfs of
// the given size; false when no such namespace or mount can be made here (not root and no user
// namespaces, or no unshare). Its wait status in status.
inline bool RunOnSmallDisk(const fs::path& folder, int kilobytes, const std::string& script, int& status) {
    static const char* const kWays[] = {"unshare -rm", "unshare -m"};
    static int way = -1;
    const std::string mount = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs '" +
                              folder.string() + "'";
    if (way < 0) {
        for (int w = 0; w < 2 && way < 0; ++w) {
            const std::string probe = std::string(kWays[w]) + " sh -c \"" + mount + "\" >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) way = w;
        }
        if (way < 0) way = 2;
    }
    if (way > 1) return false;
    const fs::path file = folder.parent_path() / "disk.sh";
    std::ofstream(file) << "set -u\n" << mount << " || exit 125\ncd '" << folder.string() << "' || exit 125\n"
                        << script << "\n";
    status = std::system((std::string(kWays[way]) + " sh '" + file.string() + "'").c_str());
    return true;
}

}  // namespace shelltest
