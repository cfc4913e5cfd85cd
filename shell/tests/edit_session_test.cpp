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

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "shell/tests/data";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The console from the command file's first line on.
std::string FromCommands(const std::string& console) {
    const std::size_t at = console.find("Reading from file:");
    return at == std::string::npos ? console : console.substr(at);
}

// The command lines of a journal (its "%%" header and trailer left out).
std::string Commands(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadFile(golden)) << "golden file " << name;
}

class EditSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("shell_edit_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(kData / "edit.cmd", dir_ / "edit.cmd");
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(const std::string& prefix, const std::string& commands) const {
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=" + prefix + " /NAME=model /STATUS=New" +
                                    " /COMMAND-FILE=" + commands + " </dev/null >" + prefix +
                                    "console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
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
