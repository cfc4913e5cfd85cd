// eflib/tests/eflib_session_test.cpp: wave statistics and their sea-state attributes through
// the built-in dialogs in a line-mode session of the program; the console from the command
// file on against a golden file (clock and user fixed).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "eflib/tests/data";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EflibSession, WaveStatisticsCreatedAndAssigned) {
    const fs::path dir = fs::temp_directory_path() / ("eflib_session_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kData / "wst.cmd", dir / "wst.cmd");
    const std::string command = "cd '" + dir.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                QUILLANE_EXE + "' -L /PREFIX=t_ /NAME=model /STATUS=New" +
                                " /COMMAND-FILE=wst.cmd </dev/null >console.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string console = ReadFile(dir / "console.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << console;
    const std::size_t from = console.find("Reading from file: wst.cmd");
    ASSERT_NE(from, std::string::npos) << console;
    const std::string actual = console.substr(from);
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(kData / "wst.console") << actual;
    EXPECT_EQ(actual, ReadFile(kData / "wst.console"));
    fs::remove_all(dir);
}

// Runs the program in line mode on DIR's model file with the command file TEXT; the console.
int RunLine(const fs::path& dir, const std::string& status, const std::string& text, std::string& console) {
    std::ofstream(dir / "run.cmd") << text;
    const std::string command = "cd '" + dir.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                QUILLANE_EXE + "' -L /PREFIX=t_ /NAME=model /STATUS=" + status +
                                " /COMMAND-FILE=run.cmd </dev/null >console.txt 2>&1";
    const int code = std::system(command.c_str());
    console = ReadFile(dir / "console.txt");
    return WIFEXITED(code) ? WEXITSTATUS(code) : -1;
}

// CHANGE WAVE-STATISTICS in a command file: the name loads the record, whose page (kind and input)
// then takes the values; the next line is the next command. A fresh process prints the change.
TEST(EflibSession, WaveStatisticsChangedInLineMode) {
    const struct {
        const char* create;
        const char* change;
        std::vector<const char*> rows;   // the printed rows of the changed statistics, in order
        const char* gone;                // a row of the first statistics, replaced by the change
    } cases[] = {
        {"SC1 'first' SCATTER-DIAGRAM PROBABILITY ( 1 5 0.5 1 7 0.5 )",
         "SC1 'changed' SCATTER-DIAGRAM PROBABILITY ( 1 5 0.25 1 7 0.75 )",
         {"1.000E+00   5.000 2.500E-01", "1.000E+00   7.000 7.500E-01"}, "5.000E-01"},
        {"SC1 'first' HS-TP-SCATTER OCCURENCE ( 1 5 1 2 6 1 )",
         "SC1 'changed' HS-TP-SCATTER OCCURENCE ( 1 5 1 3 8 3 )",
         {"1.000E+00   5.0000        1", "3.000E+00   8.0000        3"}, "2.000E+00   6.0000"},
    };
    const fs::path dir = fs::temp_directory_path() / ("eflib_change_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string console;
        ASSERT_EQ(RunLine(dir, "New",
                          std::string("CREATE WAVE-STATISTICS ") + c.create + "\nCHANGE WAVE-STATISTICS " +
                              c.change + "\nFILE EXIT\n",
                          console),
                  0)
            << console;
        EXPECT_EQ(console.find("Input file error"), std::string::npos) << console;
        ASSERT_EQ(RunLine(dir, "Old", "PRINT WAVE-STATISTICS ( SC1 )\nFILE EXIT\n", console), 0) << console;
        std::size_t at = console.find("Decription: changed");
        EXPECT_NE(at, std::string::npos) << console;
        for (const char* row : c.rows) {
            at = console.find(row, at == std::string::npos ? 0 : at);
            EXPECT_NE(at, std::string::npos) << row << "\n" << console;
        }
        EXPECT_EQ(console.find(c.gone), std::string::npos) << console;
    }
    fs::remove_all(dir);
}

}  // namespace
