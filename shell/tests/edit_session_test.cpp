// The ASSIGN, DEFINE, CHANGE, DELETE and SET menus in a line-mode session of the program: a
// command file whose console (from the first command on) and journal match golden files, and
// whose journal replays to the same commands.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

// The console from the command file's first line on.
std::string FromCommands(const std::string& console) {
    const std::size_t at = console.find("Reading from file:");
    return at == std::string::npos ? console : console.substr(at);
}

class EditSession : public shelltest::CommandFileSession {
protected:
    EditSession() : CommandFileSession("edit") {}
    void SetUp() override {
        CommandFileSession::SetUp();
        fs::copy_file(kData / "edit.cmd", dir_ / "edit.cmd");
    }
};

TEST_F(EditSession, ConsoleAndJournal) {
    ASSERT_EQ(Run("a_", "edit.cmd"), 0) << ReadFile(dir_ / "a_console.txt");
    ExpectGolden(FromCommands(ReadFile(dir_ / "a_console.txt")), "edit.console");
    const std::string journal = Commands(ReadFile(dir_ / "a_model.JNL"));
    ExpectGolden(journal, "edit.jnl");
    ASSERT_EQ(Run("b_", "a_model.JNL"), 0) << ReadFile(dir_ / "b_console.txt");
    EXPECT_EQ(Commands(ReadFile(dir_ / "b_model.JNL")), journal);
}

}  // namespace
