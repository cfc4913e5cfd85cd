// The named lists that commands offer (wave statistics, scatter diagrams, spectra, directions,
// SN curves ...) follow what the commands before them stored: a command file gives in one
// session what it gives when the same commands are split over sessions that reopen the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        fs::create_directories(dir_ / "cyl");
        for (const auto& e : fs::directory_iterator(fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder"))
            fs::copy_file(e.path(), dir_ / "cyl" / e.path().filename());
    }
    std::string Console(const std::string& prefix) const { return ReadFile(dir_ / (prefix + "console.txt")); }
};

// Each part uses what the parts before it created: a scatter diagram, a direction that a
// user-specified variable brought, spectra made from the new scatter diagram, a second import,
// and writes its own CSV file.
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
    "SET PRINT DESTINATION CSV-FILE\n"
    "SET PRINT FILE p2_ out\n"
    "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( Q1 Q2 )\n"
    "PRINT WAVE-STATISTICS ( S1 )\n",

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
