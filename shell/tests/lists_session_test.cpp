// The named lists that commands offer (wave statistics, scatter diagrams, spectra, directions,
// SN curves ...) follow what the commands before them stored: a command file gives in one
// session what it gives when the same commands are split over sessions that reopen the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

class ListsSession : public CommandFileSession {
protected:
    ListsSession() : CommandFileSession("lists") {}
    void SetUp() override {
        CommandFileSession::SetUp();
        CopyCylinder();
    }
    std::string Console(const std::string& prefix) const { return ReadFile(dir_ / (prefix + "console.txt")); }
    // Runs a new-model session on the commands after the cylinder's import, ended by FILE EXIT.
    int AfterImport(const std::string& prefix, const std::string& commands) const {
        std::ofstream(dir_ / (prefix + "s.cmd")) << "FILE READ WAMIT-RESULTS cyl/ cylinder\n" << commands << "FILE EXIT\n";
        return Run(prefix, prefix + "s.cmd");
    }
};

// Each part uses what the parts before it created: a scatter diagram, a direction that a
// user-specified variable brought, spectra made from the new scatter diagram, a second import,
// and writes its own CSV file. A second scatter diagram's cells are typed in a later part than
// the first's.
const std::vector<std::string> kParts = {
    "FILE READ WAMIT-RESULTS cyl/ cylinder\n"
    "SELECT DATA-SET COMMON\n"
    "ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\n"
    "CREATE WAVE-STATISTICS S1 'first' SCATTER-DIAGRAM OCCURENCE ( 1 5 1 2 6 3 )\n"
    "ASSIGN WAVE-STATISTICS 0.0 S1\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n",

    "SELECT DATA-SET BODY1\n"
    "CREATE RESPONSE-VARIABLE UV 'x' USER-SPECIFIED ZERO-SPEED 100 ( 5 0.5 1 0 5 1.0 2 0 5 1.5 1 0 )\n"
    "SELECT DATA-SET COMMON\n"
    "ASSIGN WAVE-STATISTICS 5 S1\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 5 0.5\n"
    "CREATE WAVE-SPECTRUM Q 'x' PIERSON-MOSKOWITZ SCATTER-DIAGRAM S1\n"
    "CREATE WAVE-STATISTICS S2 'second' SCATTER-DIAGRAM OCCURENCE ( 3 7 5 )\n"
    "SET PRINT DESTINATION CSV-FILE\n"
    "SET PRINT FILE p2_ out\n"
    "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( Q1 Q2 )\n"
    "PRINT WAVE-STATISTICS ( S1 S2 )\n",

    // The second import. The statistics and probabilities are assigned again after it, so that
    // the comparison does not rest on what an import keeps of the user's assignments.
    "FILE READ WAMIT-RESULTS cyl/ cylinder\n"
    "SELECT DATA-SET COMMON\n"
    "ASSIGN WAVE-STATISTICS 0.0 S1\n"
    "ASSIGN WAVE-STATISTICS 5 S1\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 5 0.5\n"
    "SELECT DATA-SET BODY1\n"
    "CREATE RESPONSE-SPECTRUM ( ONLY UV ) ( ONLY 5 ) ( ONLY Q1 Q2 ) NONE\n"
    "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY UV ) ( ONLY 5 )\n"
    "CREATE LONG-TERM-FATIGUE ( ONLY UV ) ( ONLY 5 ) ZEVC-I\n"
    "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 ) ZEVC-I\n",

    "SELECT DATA-SET BODY1\n"
    "SET PRINT DESTINATION CSV-FILE\n"
    "SET PRINT FILE p4_ out\n"
    "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY UV HEAVE ) SUMMARY ( ONLY 3600 )\n"
    "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( Q1 Q2 )\n",
};

TEST_F(ListsSession, OneSessionGivesWhatSessionsSplitByReopensGive) {
    std::string whole;
    for (const std::string& part : kParts) whole += part;
    std::ofstream(dir_ / "whole.cmd") << whole << "FILE EXIT\n";
    ASSERT_EQ(Run("one_", "whole.cmd"), 0) << Console("one_");
    // The CSV files of the single session, moved aside before the split run writes its own.
    std::vector<std::string> single;
    for (const char* csv : {"p2_out.csv", "p4_out.csv"}) {
        single.push_back(ReadFile(dir_ / csv));
        fs::remove(dir_ / csv);
    }
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const std::string name = "part" + std::to_string(i) + ".cmd";
        std::ofstream(dir_ / name) << kParts[i] << "FILE EXIT\n";
        const int code = Run("two_", name, i == 0 ? "New" : "Old");
        ASSERT_EQ(code, 0) << name << "\n" << Console("two_");
    }
    const std::vector<std::string> split = {ReadFile(dir_ / "p2_out.csv"), ReadFile(dir_ / "p4_out.csv")};
    EXPECT_EQ(single, split);
    // The tables hold the rows asked for: the spectra made from the new scatter diagram and the
    // fatigue of the new direction.
    EXPECT_NE(split[0].find("Q2"), std::string::npos) << split[0];
    EXPECT_NE(split[1].find("S1"), std::string::npos) << split[1];
}

// What a command types in parentheses is all its list holds: the rows and names an earlier
// command typed (unseen in line mode) do not join them. Each case: two commands, the second's
// output and what must not be in it.
TEST_F(ListsSession, ATypedListHoldsOnlyWhatItsCommandGives) {
    const struct {
        const char* name;
        const char* commands;
        const char* print;      // the command whose output is read
        const char* shown;      // in that output
        const char* not_shown;  // from the first command
    } cases[] = {
        {"scatter diagram cells",
         "CREATE WAVE-STATISTICS S1 'a' SCATTER-DIAGRAM OCCURENCE ( 1 5 1 2 6 3 )\n"
         "CREATE WAVE-STATISTICS S2 'b' SCATTER-DIAGRAM OCCURENCE ( 3 7 5 )\n",
         "PRINT WAVE-STATISTICS ( S2 )", "Number of statistics points: 1", "6.000"},
        {"user-specified transfer function",
         "SELECT DATA-SET BODY1\n"
         "CREATE RESPONSE-VARIABLE U1 'a' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.5 1 0 0 1.0 1 0 )\n"
         "CREATE RESPONSE-VARIABLE U2 'b' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.7 2 0 0 1.2 2 0 )\n",
         "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY U2 ) ( ONLY 0 )", "1.200   2.000E+00", "0.500   1.000E+00"},
        {"changed transfer function",
         "SELECT DATA-SET BODY1\n"
         "CREATE RESPONSE-VARIABLE U1 'a' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.5 1 0 0 1.0 1 0 )\n"
         "CREATE RESPONSE-VARIABLE U2 'b' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.5 1 0 0 1.0 1 0 )\n"
         "CHANGE RESPONSE-VARIABLE DATA U1 'a' 0 ( 0.5 5 0 1.0 5 0 )\n"
         "CHANGE RESPONSE-VARIABLE DATA U2 'b' 0 ( 0.7 7 0 1.2 7 0 )\n",
         "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY U2 ) ( ONLY 0 )", "1.200   7.000E+00", "5.000E+00"},
        {"speed-reduction curve",
         "SELECT DATA-SET COMMON\nCREATE SPEED-REDUCTION-CURVE SR1 'a' ( 1 0.1 2 0.2 )\nCREATE SPEED-REDUCTION-CURVE SR2 'b' ( 3 0.3 )\n",
         "PRINT SPEED-REDUCTION SR2", "SR2         3.000  3.000E-01", "1.000E-01"},
        {"durations of a print",
         "SELECT DATA-SET COMMON\nASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\n"
         "SELECT DATA-SET BODY1\n"
         "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 ) ZEVC-I\n"
         "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( 3600 )\n",
         "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( 7200 )", "7.200E+03", "3.600E+03"},
        {"names of a multiple list", "PRINT WAVE-STATISTICS ( ZEV-NA )\n", "PRINT WAVE-STATISTICS ( ZEV-WW )",
         "Name:       ZEV-WW", "Name:       ZEV-NA"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = "t" + std::to_string(++n) + "_";
        ASSERT_EQ(AfterImport(prefix, c.commands + std::string(c.print) + "\n"), 0) << Console(prefix);
        const std::string console = Console(prefix);
        const std::size_t at = console.rfind(std::string("\n") + c.print + "\n");
        ASSERT_NE(at, std::string::npos) << console;
        const std::string out = console.substr(at);
        EXPECT_NE(out.find(c.shown), std::string::npos) << out;
        EXPECT_EQ(out.find(c.not_shown), std::string::npos) << out;
    }
}

// A change starts from the rows stored for the variable named, as the window shows them: a
// command that types none changes the description alone, INCLUDE adds to the stored rows.
TEST_F(ListsSession, AChangeOfATransferFunctionStartsFromItsStoredRows) {
    const std::string print = "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY U1 ) ( ONLY 0 )\n";
    ASSERT_EQ(AfterImport("k_",
                          "SELECT DATA-SET BODY1\n"
                          "CREATE RESPONSE-VARIABLE U1 'a' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.5 1 0 0 1.0 2 0 )\n"
                          "CHANGE RESPONSE-VARIABLE DATA U1 'b' 0 )\n" +
                              print + "CHANGE RESPONSE-VARIABLE DATA U1 'c' 0 ( INCLUDE 1.5 3 0 )\n" + print),
              0)
        << Console("k_");
    const std::string console = Console("k_");
    const std::size_t first = console.find(print), second = console.rfind(print);
    ASSERT_NE(first, second) << console;
    const std::string kept = console.substr(first, second - first), added = console.substr(second);
    for (const std::string& out : {kept, added}) {
        EXPECT_NE(out.find("0.500   1.000E+00"), std::string::npos) << out;
        EXPECT_NE(out.find("1.000   2.000E+00"), std::string::npos) << out;
    }
    EXPECT_EQ(kept.find("3.000E+00"), std::string::npos) << kept;
    EXPECT_NE(added.find("1.500   3.000E+00"), std::string::npos) << added;
}

// The Froude numbers a change offers are the current data set's, after a SELECT as after a
// reopen; a variable of two Froude numbers is changed at the one named and keeps the other.
TEST_F(ListsSession, TheFroudeNumbersOfTheDataSetSelected) {
    const std::string two = " USER-SPECIFIED SPEED-INCLUDED 100 ( %1 0 0.5 1 0 %1 0 1.0 1 0 %2 0 0.5 1 0 %2 0 1.0 1 0 )";
    const auto variable = [&](const char* name, const char* f1, const char* f2) {
        std::string s = std::string("CREATE RESPONSE-VARIABLE ") + name + " 'x'" + two;
        for (const auto& [key, value] : {std::pair{"%1", f1}, std::pair{"%2", f2}})
            for (std::size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, 2, value);
        return s + "\n";
    };
    const std::string commands = variable("A1", "0.1", "0.15") + "FILE READ WAMIT-RESULTS cyl/ cylinder\n" +
                                 variable("A2", "0.2", "0.3") +
                                 "SELECT DATA-SET BODY1\nCHANGE RESPONSE-VARIABLE DATA A1 'y' ?\n..\n"
                                 "SELECT DATA-SET BODY2\nCHANGE RESPONSE-VARIABLE DATA A2 'y' ?\n..\n"
                                 "CHANGE RESPONSE-VARIABLE DATA A2 'y' 0.3 0 ( 0.5 3 0 1.0 3 0 )\n"
                                 "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY A2 ) ( ONLY 0 )\n";
    ASSERT_EQ(AfterImport("f_", commands), 0) << Console("f_");
    const std::string console = Console("f_");
    const auto offered = [&](const std::string& name) {
        const std::string query = "CHANGE RESPONSE-VARIABLE DATA " + name + " 'y' ?\n";
        const std::size_t at = console.find(query);
        if (at == std::string::npos) return std::string();
        std::istringstream in(console.substr(at + query.size(), console.find("\n..", at) - at - query.size()));
        std::string words, w;
        while (in >> w) words += w + " ";
        return words;
    };
    EXPECT_EQ(offered("A1"), "0.1 0.15 ") << console;
    EXPECT_EQ(offered("A2"), "0.2 0.3 ") << console;
    const std::size_t print = console.find("PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY A2 )");
    ASSERT_NE(print, std::string::npos) << console;
    std::istringstream rows(console.substr(print));
    std::vector<std::string> values;   // Froude number (when the row names it) and real part
    for (std::string line; std::getline(rows, line) && line != "FILE EXIT";) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.size() == 8 && w[0] == "A2") values.push_back(w[2] + " " + w[4]);
        else if (w.size() == 5) values.push_back(w[1]);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"0.200 1.000E+00", "1.000E+00", "0.300 3.000E+00", "3.000E+00"}))
        << console;
}

TEST_F(ListsSession, AScatterDiagramMadeInTheSessionMakesSpectraAtOnce) {
    std::ofstream(dir_ / "s.cmd") << "FILE READ WAMIT-RESULTS cyl/ cylinder\n"
                                     "CREATE WAVE-SPECTRUM P 'x' PIERSON-MOSKOWITZ SCATTER-DIAGRAM ZEV-NA\n"
                                     "CREATE WAVE-STATISTICS S1 'first' SCATTER-DIAGRAM OCCURENCE ( 1 5 1 2 6 3 )\n"
                                     "CREATE WAVE-SPECTRUM Q 'x' PIERSON-MOSKOWITZ SCATTER-DIAGRAM S1\n"
                                     "DELETE WAVE-STATISTICS S1\n"
                                     "CREATE WAVE-SPECTRUM R 'x' PIERSON-MOSKOWITZ SCATTER-DIAGRAM ?\n"
                                     "..\n"
                                     "FILE EXIT\n";
    ASSERT_EQ(Run("a_", "s.cmd"), 0) << Console("a_");
    const std::string console = Console("a_");
    EXPECT_NE(console.find("The spectra are named from Q1 (Tz = 5.0) to Q2 (Tz = 6.0)"), std::string::npos)
        << console;
    // The list offered after the delete holds the built-in diagrams and not the deleted one.
    const std::size_t offered = console.find("SCATTER-DIAGRAM ?");
    ASSERT_NE(offered, std::string::npos);
    const std::string after = console.substr(offered, console.find("..", offered) - offered);
    EXPECT_NE(after.find("ZEV-NA"), std::string::npos) << after;
    EXPECT_EQ(after.find("S1"), std::string::npos) << after;
}

}  // namespace
