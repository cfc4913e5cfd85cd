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

}  // namespace
