// eflib/tests/eflib_objects_session_test.cpp: the library's object dialogs in line-mode sessions of the
// program: SN curves, spreading functions and their deletion on the built-in menus, and the
// earthquake dialogs on a menu description of the user's own (MENUFILE); the consoles against
// golden files (clock and user fixed).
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

// The console from the first command on: the start banner names the build and the machine.
std::string FromCommands(const std::string& text) {
    const std::size_t at = text.find("Reading from file:");
    return at == std::string::npos ? text : text.substr(at);
}

void ExpectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadFile(golden)) << "golden file " << name;
}

class EnvironmentSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("eflib_session_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(const std::string& commands, const std::string& extra) const {
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=t_ /NAME=model /STATUS=New " + extra +
                                    " /COMMAND-FILE=" + commands + " </dev/null >console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Console() const { return FromCommands(ReadFile(dir_ / "console.txt")); }
    fs::path dir_;
};

TEST_F(EnvironmentSession, SnCurvesAndSpreadingFunctions) {
    std::ofstream(dir_ / "objects.cmd")
        << "CREATE SN-CURVE C1 USER 'My curve' 3 50 7 DEFAULT-TAIL\n"
           "CREATE SN-CURVE S1 STOCHASTIC 'Stochastic' 3 12 0.2 7 DEFAULT-TAIL\n"
           "CHANGE SN-CURVE C1 USER 'Changed' 3 80 7 DEFAULT-TAIL\n"
           "CREATE WAVE-SPREADING-FUNCTION SP1 'Cosine' COSINE-POWER 4\n"
           "CREATE WAVE-SPREADING-FUNCTION SP2 'Table' USER-DEFINED ( 30 0.5 -30 0.5 0 1 )\n"
           "DELETE WAVE-SPREADING-FUNCTION ( SP1 SP2 )\n"
           "DELETE SN-CURVE ( C1 S1 )\n"
           "FILE EXIT\n";
    ASSERT_EQ(Run("objects.cmd", ""), 0) << Console();
    ExpectGolden(Console(), "objects.console");
}

// The built-in description has no earthquake dialogs; the program defines no assignment table,
// so the assignment is refused, which ends the command file.
TEST_F(EnvironmentSession, EarthquakeDialogsFromAMenuFile) {
    std::ofstream(dir_ / "quake.cmd")
        << "CREATE EARTHQUAKE-DAMPING D1 'Soil' CONSTANT 0.05\n"
           "CREATE EARTHQUAKE-DAMPING D2 'Soil' FREQUENCY-DEPENDENT ( 2.0 0.1 0.5 0.3 1.0 0.2 )\n"
           "CREATE EARTHQUAKE-SPECTRUM E1 'Site' VELOCITY ( 2.0 20 0.5 5 1.0 10 )\n"
           "DELETE EARTHQUAKE-SPECTRUM E1 ..\n"
           "ASSIGN EARTHQUAKE-DAMPING NORTH D1\n"
           "FILE EXIT\n";
    EXPECT_EQ(Run("quake.cmd", "/MENUFILE=" + (kData / "quake.men").string()), 1) << Console();
    ExpectGolden(Console(), "quake.console");
}

}  // namespace
