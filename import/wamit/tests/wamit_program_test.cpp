// FILE READ of WAMIT output in the program, from a command file: a refused set fails the command
// (the command file stops, the run exits with code 1), and the model file holds afterwards, in a
// fresh session, the data sets it held before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "shell/tests/session_test.h"

namespace {

using shelltest::ReadFile;
namespace fs = std::filesystem;

const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data" / "wamit" / "cylinder";

class WamitProgram : public shelltest::CommandFileSession {
protected:
    WamitProgram() : CommandFileSession("wamit") {}
    // A session on the model file "t_model" (New or Old) running the commands.
    int Session(const std::string& status, const std::string& commands) const {
        std::ofstream(dir_ / "commands.cmd") << commands;
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=t_ /NAME=model /STATUS=" + status +
                                    " /COMMAND-FILE=commands.cmd </dev/null >console.txt 2>&1";
        const int code = std::system(command.c_str());
        return WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    }
};

TEST_F(WamitProgram, AFailedReadStopsTheCommandFileAndLeavesTheModelFileAsItWas) {
    // The cylinder with a number that is not finite in its motions, in a folder whose name fits
    // the prefix field.
    const fs::path bad = fs::temp_directory_path() / ("wbad" + std::to_string(::getpid()));
    fs::create_directories(bad);
    for (const char* ext : {".gdf", ".1", ".3", ".4", ".9"}) {
        const std::string name = std::string("cylinder") + ext;
        std::string text = ReadFile(kCylinder / name);
        if (std::string(ext) == ".4") text.replace(text.find("1.297140E-03"), 12, "         NaN");
        std::ofstream(bad / name) << text;
    }
    const std::string read_good = "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n";
    const std::string read_bad = "FILE READ WAMIT-RESULTS " + bad.string() + "/ cylinder\n";
    EXPECT_EQ(Session("New", read_good + read_bad + "SELECT DATA-SET BODY1\nFILE EXIT\n"), 1);
    fs::remove_all(bad);
    const std::string console = ReadFile(dir_ / "console.txt");
    EXPECT_NE(console.find("Line          1 holds a number that is not finite, in file:"), std::string::npos) << console;
    EXPECT_NE(console.find("The transfer of the WAMIT files is incomplete"), std::string::npos) << console;
    EXPECT_EQ(console.find("SELECT DATA-SET BODY1"), std::string::npos) << "the command file went on:\n" << console;
    // One "completed" line: the first read's.
    const std::size_t first = console.find("Transfer of body data completed");
    ASSERT_NE(first, std::string::npos) << console;
    EXPECT_EQ(console.find("Transfer of body data completed", first + 1), std::string::npos) << console;

    // A fresh session lists the data sets: COMMON and the body of the first read alone.
    ASSERT_EQ(Session("Old", "SELECT DATA-SET ?\n..\nFILE EXIT\n"), 0) << ReadFile(dir_ / "console.txt");
    const std::string listed = ReadFile(dir_ / "console.txt");
    EXPECT_NE(listed.find("COMMON"), std::string::npos) << listed;
    EXPECT_NE(listed.find("BODY1"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("BODY2"), std::string::npos) << listed;
}

// A derivative needs no specific point: on the imported cylinder (none defined) it is created
// and the command file goes on.
TEST_F(WamitProgram, ADerivativeOfTheImportedCylinderNeedsNoSpecificPoint) {
    const std::string read = "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n";
    EXPECT_EQ(Session("New", read + "CREATE RESPONSE-VARIABLE DHE 'd heave' FIRST-DERIVATED HEAVE\n"
                                    "CREATE RESPONSE-VARIABLE D2HE 'dd heave' SECOND-DERIVATED HEAVE\nFILE EXIT\n"),
              0)
        << ReadFile(dir_ / "console.txt");
    const std::string console = ReadFile(dir_ / "console.txt");
    EXPECT_EQ(console.find("No specific points exist"), std::string::npos) << console;
}

}  // namespace
