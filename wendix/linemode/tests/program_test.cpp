// The program itself in line mode on command files: its console output and its journal against
// golden files, the replay of a journal, and the exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "wendix/linemode/tests/data";

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The journal without the lines that name the build and the machine.
std::string stable_journal(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%% Program", 0) != 0 && line.rfind("%% Computer", 0) != 0) out += line + "\n";
    return out;
}
std::string commands_of(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

void expect_golden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lmdrv_program_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(kData / "program.cmd", dir_ / "program.cmd");
        fs::copy_file(kData / "error.cmd", dir_ / "error.cmd");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the folder with the arguments; the console (both streams) is kept.
    int run(const std::string& args) {
        std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                              QUILLANE_EXE + "' -L /MENUFILE='" + (kData / "session.men").string() +
                              "' " + args + " </dev/null >console.txt 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(Program, SessionFromACommandFile) {
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    expect_golden(read_file(dir_ / "console.txt"), "program.console");
    expect_golden(stable_journal(read_file(dir_ / "run1_demo.jnl")), "program.jnl");
}

TEST_F(Program, TheJournalReplaysTheSession) {
    ASSERT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    ASSERT_EQ(run("/PREFIX=run2_ /NAME=demo /STATUS=New /COMMAND-FILE=run1_demo.jnl"), 0);
    const std::string first = commands_of(read_file(dir_ / "run1_demo.jnl"));
    EXPECT_NE(first.find("RUN CALCULATE 5 'a b $x$ !echo no'\n"), std::string::npos) << first;
    EXPECT_EQ(commands_of(read_file(dir_ / "run2_demo.jnl")), first);
}

TEST_F(Program, AnErrorInACommandFileExitsNonZero) {
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=err /STATUS=New /COMMAND-FILE=error.cmd"), 1);
    expect_golden(read_file(dir_ / "console.txt"), "error.console");
}

TEST_F(Program, StartupValuesStayLiteral) {
    // Signs of the command language in the values neither run a command nor split the value.
    EXPECT_EQ(run("'/NAME=n !touch pwned $x' /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_TRUE(fs::exists(dir_ / "n !touch pwned $x.jnl"));
}

TEST_F(Program, ANewJournalKeepsTheOldOne) {
    std::ofstream(dir_ / "run1_demo.jnl") << "an earlier journal\n";
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=error.cmd"), 1);
    EXPECT_EQ(read_file(dir_ / "run1_demo.jnl.bak"), "an earlier journal\n");
}

}  // namespace
