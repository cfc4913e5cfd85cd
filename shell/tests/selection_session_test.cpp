// Selections and values in line-mode sessions of the program on the bundled cylinder: a name or
// value inside "( ... )" that matches nothing, a list where one value is taken and a text over its
// field's limit fail their command, which ends the command file with the input-file error, a
// message naming the cause and exit code 1 before anything is created, printed or drawn; the
// model file and the print file keep what the commands before it made. A frequency typed with
// more digits than its list shows takes the listed one.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";

class SelectionSession : public CommandFileSession {
protected:
    SelectionSession() : CommandFileSession("selection") {}

    // A session on the model file of the last Run (/STATUS=Old): its exit code.
    int Reopen(const std::string& commands) const {
        std::ofstream(dir_ / "old.cmd") << commands;
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=s_ /NAME=model /STATUS=Old" +
                                    " /COMMAND-FILE=old.cmd </dev/null >old_console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The number of response spectra the global overview of the model file counts.
    int ResponseSpectra() const {
        if (Reopen("SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE o_ overview\nPRINT OVERVIEW ALL-RESULTS\n"
                   "FILE EXIT\n") != 0)
            return -1;
        const std::string csv = ReadFile(dir_ / "o_overview.csv");
        std::smatch m;
        if (!std::regex_search(csv, m, std::regex(R"(Response Spectra Created[ =;]*(\d+))"))) return -2;
        return std::stoi(m[1]);
    }
    // The lines of the print file that head a block of ROLL.
    int RollBlocks() const {
        const std::string print = ReadFile(dir_ / "s_print.LIS");
        int n = 0;
        for (std::size_t at = print.find("\n ROLL "); at != std::string::npos; at = print.find("\n ROLL ", at + 1)) ++n;
        return n;
    }
};

// Before the command under test: the cylinder, three sea states, a response spectrum of ROLL
// and a print of its transfer function; after it, a command that would succeed.
std::string Commands(const std::string& command) {
    return "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
           "SELECT DATA-SET COMMON\n"
           "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
           "SELECT DATA-SET BODY1\n"
           "SET PRINT DESTINATION FILE\n"
           "SET PRINT FILE s_ print\n"
           "CREATE RESPONSE-SPECTRUM ( ONLY ROLL ) ( ONLY 0 ) ( ONLY SEA1 ) NONE\n"
           "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 0 )\n" +
           command + "\n"
           "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 90 ) ( ONLY SEA2 ) NONE\n"
           "FILE EXIT\n";
}

TEST_F(SelectionSession, WhatMatchesNothingFailsTheCommand) {
    // The reference: the same commands without a failing one.
    std::ofstream(dir_ / "s.cmd") << Commands("% nothing");
    ASSERT_EQ(Run("s_", "s.cmd"), 0) << ReadFile(dir_ / "s_console.txt");
    const int roll_blocks = RollBlocks();
    ASSERT_GT(roll_blocks, 0);
    ASSERT_EQ(ResponseSpectra(), 2) << ReadFile(dir_ / "old_console.txt");

    struct Case {
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"CREATE RESPONSE-SPECTRUM ( ONLY NOSUCH ) ( ONLY 0 ) ( ONLY SEA1 ) NONE",
         "Response Variable: Cannot match: NOSUCH"},
        {"CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 45 ) ( ONLY SEA1 ) NONE", "Wave Direction: Cannot match: 45"},
        {"CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 ) ( ONLY SEA1 NOSEA ) NONE",
         "Wave Spectrum: Cannot match: NOSEA"},
        {"CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 EXCLUDE 45 ) ( ONLY SEA1 ) NONE",
         "Wave Direction: Cannot match: 45"},
        {"PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY NOSUCH ) ( ONLY 0 )", "Cannot match: NOSUCH"},
        {"PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( GROUP 5 25 10 )", "Cannot match: GROUP 5.0 25.0 10.0"},
        {"DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 45 )", "Cannot match: 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::ofstream(dir_ / "s.cmd") << Commands(c.command);
        ASSERT_EQ(Run("s_", "s.cmd"), 1);
        const std::string console = ReadFile(dir_ / "s_console.txt");
        EXPECT_NE(console.find(c.said), std::string::npos) << console;
        EXPECT_NE(console.find(std::string("File s.cmd, line 9: ") + c.command), std::string::npos) << console;
        EXPECT_NE(console.find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos) << console;
        // Nothing more printed, nothing more created: the spectrum of ROLL only.
        EXPECT_EQ(RollBlocks(), roll_blocks);
        EXPECT_EQ(ResponseSpectra(), 1) << ReadFile(dir_ / "old_console.txt");
    }
}

}  // namespace

namespace {

// A frequency typed to a list of frequencies names the listed one within the list's rounding:
// 2 pi / 10.77 s is the cylinder's listed 0.583397 rad/s; 0.58, which only starts that text, names none
// and stops the command file.
TEST_F(SelectionSession, FrequencyTypedToItsListedRounding) {
    const std::string read = "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\nSELECT DATA-SET BODY1\n"
                             "SET PRINT DESTINATION FILE\nSET PRINT FILE s_ print\n";
    std::ofstream(dir_ / "s.cmd") << read << "PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.58339696\nFILE EXIT\n";
    ASSERT_EQ(Run("s_", "s.cmd"), 0) << ReadFile(dir_ / "s_console.txt");
    EXPECT_NE(ReadFile(dir_ / "s_print.LIS").find("Matrix given for frequency:   0.583"), std::string::npos);
    std::ofstream(dir_ / "s.cmd") << read << "PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.58\nFILE EXIT\n";
    ASSERT_EQ(Run("s_", "s.cmd"), 1);
    const std::string console = ReadFile(dir_ / "s_console.txt");
    EXPECT_NE(console.find("Input: 0.58 does not match alternative list"), std::string::npos) << console;
    EXPECT_NE(console.find("File s.cmd, line 5: PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.58"), std::string::npos)
        << console;
}

// A list given where one value is taken stops the command file naming the item.
TEST_F(SelectionSession, ListWhereOneValueIsTaken) {
    struct Case {
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"PRINT WAVE-SPECTRUM DUMP-SPECTRUM ( ONLY SEA1 SEA2 )", "Name takes one value: give it without ( )."},
        {"PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX ( 0.583397 )", "Frequency takes one value: give it without ( )."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::ofstream(dir_ / "s.cmd") << "FILE READ WAMIT-RESULTS " << kCylinder.string() << "/ cylinder\n"
                                      << "SELECT DATA-SET COMMON\n"
                                      << "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
                                      << "SELECT DATA-SET BODY1\n" << c.command << "\nFILE EXIT\n";
        ASSERT_EQ(Run("s_", "s.cmd"), 1);
        const std::string console = ReadFile(dir_ / "s_console.txt");
        EXPECT_NE(console.find(c.said), std::string::npos) << console;
        EXPECT_NE(console.find(std::string("File s.cmd, line 5: ") + c.command), std::string::npos) << console;
    }
}

// A description longer than its field takes stops the command file saying the limit; nothing of
// the command is stored.
TEST_F(SelectionSession, DescriptionOverItsLimit) {
    const std::string command = "CREATE WAVE-SPECTRUM SEA 'a description of the wave spectrum that runs on for more "
                                "than eighty characters in all.' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2";
    std::ofstream(dir_ / "s.cmd") << "CREATE WAVE-SPECTRUM PM 'short' PIERSON-MOSKOWITZ FULL-RANGE 6 8 2\n"
                                  << "% a comment\n" << command << "\nFILE EXIT\n";
    ASSERT_EQ(Run("s_", "s.cmd"), 1);
    const std::string console = ReadFile(dir_ / "s_console.txt");
    EXPECT_NE(console.find("Description: the text has 87 characters; at most 72 are taken."), std::string::npos)
        << console;
    EXPECT_NE(console.find("File s.cmd, line 3: " + command), std::string::npos) << console;
    // The overview of the wave spectra on the console lists those of the command before.
    ASSERT_EQ(Reopen("PRINT OVERVIEW WAVE-SPECTRA\nFILE EXIT\n"), 0);
    const std::string overview = ReadFile(dir_ / "old_console.txt");
    EXPECT_NE(overview.find("PM2      short: Tz = 8.0"), std::string::npos) << overview;
    EXPECT_EQ(overview.find("SEA1"), std::string::npos) << overview;
}

}  // namespace
