// Results over wave-spectrum cells and what depends on changed, deleted or recreated objects, in
// line-mode sessions of the program on the WAMIT cylinder: the long-term response, fatigue and
// workability over cell statistics against a computation of their own (Python) from the response
// spectra the session prints; the print of cell statistics; a change that keeps the cells'
// shapes; a failed long-term run that leaves nothing behind; a fatigue print that says when its
// variable changed or went.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

class DependantsSession : public CommandFileSession {
protected:
    DependantsSession() : CommandFileSession("dependants") {}
    void SetUp() override {
        CommandFileSession::SetUp();
        CopyCylinder();
    }
    // The commands after the cylinder's import and two JONSWAP spectra SP1 (Hs 4, Tz 8) and SP2
    // (Hs 2, Tz 6) of "Common Data", which is current: the exit code; the console in console_.
    int Session(const std::string& commands) {
        std::ofstream(dir_ / "s.cmd") << "FILE READ WAMIT-RESULTS cyl/ cylinder\n"
                                         "SELECT DATA-SET COMMON\n"
                                         "CREATE WAVE-SPECTRUM SP1 'a' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09\n"
                                         "CREATE WAVE-SPECTRUM SP2 'b' JONSWAP SINGLE HS-TZ 2 6 3.3 0.07 0.09\n"
                                      << commands << "FILE EXIT\n";
        const int code = Run("a_", "s.cmd");
        console_ = ReadFile(dir_ / "a_console.txt");
        // the console's line breaks and indents read as single blanks
        std::istringstream in(console_);
        flat_.clear();
        for (std::string word; in >> word;) flat_ += word + " ";
        return code;
    }
    bool Said(const std::string& text) const { return flat_.find(text) != std::string::npos; }
    std::string console_, flat_;
};

// Cells of two spectra (occurrences 3 and 2) at two equally likely directions: the long-term
// period, levels, fatigue damage and workability are those a computation of their own makes from
// the moments of the four response spectra the session prints (the heave in SP1 and SP2 at 0 and
// 90 degrees): the period 1 / sum p / Tz, the levels of the Rayleigh mixture (the Weibull fit
// within 4 %), the damage T sum p / Tz (2 sqrt(2 m0))^3 Gamma(2.5) / 10^2 of a one-slope curve,
// and the probability of the cells whose significant heave is within 0.05.
TEST_F(DependantsSession, CellStatisticsGiveTheValuesOfAComputationOfTheirOwn) {
    if (std::system("python3 -c 'import math' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    ASSERT_EQ(Session("CREATE SN-CURVE C1 LOGA 'one slope' 3 2 7 ALIGNED-WITH-FIRST\n"
                      "CREATE WAVE-STATISTICS WD 'cells' WAVE-SPECTRUM-CELLS OCCURENCE ( SP1 NONE 3 SP2 NONE 2 )\n"
                      "ASSIGN WAVE-STATISTICS 0.0 WD\nASSIGN WAVE-STATISTICS 90.0 WD\n"
                      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                      "SET PRINT DESTINATION FILE\nPRINT WAVE-STATISTICS ( WD )\n"
                      "SELECT DATA-SET BODY1\n"
                      "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SP1 SP2 ) NONE\n"
                      "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )\n"
                      "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 90 ) C1\n"
                      "CREATE WORKABILITY WH 'Heave' ( ONLY HEAVE 0.05 ) ( ONLY 0 90 )\n"
                      "SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE r_ out\n"
                      "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 3 4 )\n"
                      "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE )\n"
                      "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( ONLY 3600 )\n"
                      "PRINT WORKABILITY-ANALYSIS ( ONLY WH )\n"),
              0)
        << console_;
    // The cells as stored: two rows, their probabilities and occurrences.
    const std::string lis = ReadFile(dir_ / "a_model.LIS");
    EXPECT_TRUE(std::regex_search(lis, std::regex("\n +3 SP1 +NONE\n +2 SP2 +NONE\n"))) << lis;
    EXPECT_NE(lis.find("Total number of occurences: 5"), std::string::npos) << lis;
    EXPECT_NE(lis.find("Number of statistics points: 2"), std::string::npos) << lis;
    std::ofstream(dir_ / "check.py") << R"(import csv, math, sys
rows = [[c.strip() for c in r] for r in csv.reader(open(sys.argv[1], newline=''), delimiter=';')]
def after(head, count, nth=0):
    i = [k for k, r in enumerate(rows) if r and r[0] == head][nth]
    return rows[i + 2:i + 2 + count]
spectra = {int(r[0]): (float(r[2]), float(r[3])) for r in after('Number', 4)}   # Tz, m0
cells = {0.0: [(0.6, spectra[1]), (0.4, spectra[3])], 90.0: [(0.6, spectra[2]), (0.4, spectra[4])]}
def near(got, want, tol, what):
    assert abs(got - want) <= tol * abs(want), (what, got, want)
fit = after('HEADING', 3)
levels = after('HEADING', 3, 1)   # the table after the parameters' one
fatigue = [r for r in rows if len(r) == 5 and r[2] == 'WD']
work = [r for r in rows if r and r[0] == 'HEAVE']
assert len(fatigue) == 2 and len(work) == 1, (fatigue, work)
for k, d in enumerate((0.0, 90.0)):
    rate = sum(p / tz for p, (tz, m0) in cells[d])
    near(float(fit[k][2]), 1.0 / rate, 1.5e-3, 'period')
    for j, q in enumerate((2, 4, 6, 8, 10)):
        f = lambda x: sum(p / tz * math.exp(-x * x / (2 * m0)) for p, (tz, m0) in cells[d]) / rate - 10.0 ** -q
        lo, hi = 0.0, 10.0
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            lo, hi = (mid, hi) if f(mid) > 0 else (lo, mid)
        near(float(levels[k][1 + j]), lo, 0.04, 'level %d' % q)
    damage = 3600 * sum(p / tz * (2 * math.sqrt(2 * m0)) ** 3 * math.gamma(2.5) / 100 for p, (tz, m0) in cells[d])
    near(float(fatigue[k][4]), damage, 1.5e-3, 'damage')
    workable = sum(p for p, (tz, m0) in cells[d] if 4 * math.sqrt(m0) <= 0.05)
    near(float(work[0][2 + k]), workable, 1e-4, 'workability')
    assert workable == 0.4, workable
print('ok')
)";
    const std::string command = "cd '" + dir_.string() + "' && python3 check.py r_out.csv >check.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dir_ / "check.txt") << ReadFile(dir_ / "r_out.csv");
}

// Each command that depends on another object, run after that object changed or went: what the
// session says (flattened), and that it fails where the result would be wrong.
TEST_F(DependantsSession, DependantsOfChangedOrDeletedObjects) {
    const std::string cells = "CREATE WAVE-SPREADING-FUNCTION COS2 'c' COSINE-POWER 2\n"
                              "CREATE WAVE-STATISTICS WD 'cells' WAVE-SPECTRUM-CELLS PROBABILITY ( SP1 COS2 0.5 SP2 NONE 0.5 )\n"
                              "ASSIGN WAVE-STATISTICS 0.0 WD\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\n";
    const std::string scatter = "CREATE WAVE-SPREADING-FUNCTION COS2 'c' COSINE-POWER 2\n"
                                "CREATE WAVE-STATISTICS S1 'sc' SCATTER-DIAGRAM PROBABILITY ( 2 6 0.3 3 8 0.4 4 10 0.3 )\n"
                                "ASSIGN WAVE-SPECTRUM-SHAPE S1 JONSWAP 3.3 0.07 0.09 5 4 FULL ALL\n"
                                "ASSIGN WAVE-SPREADING-FUNCTION S1 COS2 ALL\n"
                                "ASSIGN WAVE-STATISTICS 0.0 S1\nASSIGN WAVE-STATISTICS 90.0 S1\n"
                                "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n";
    const struct {
        const char* what;
        std::string commands;
        int exit;
        std::vector<const char*> said;
        std::vector<const char*> printed = {};   // into the print file
    } cases[] = {
        {"a deleted cell spectrum", cells + "DELETE WAVE-SPECTRUM ( ONLY SP2 )\nSELECT DATA-SET BODY1\n"
                                            "CREATE WORKABILITY WH 'h' ( ONLY HEAVE 1.0 ) ( ONLY 0 )\n",
         1,
         {"Wave spectrum SP2 does not exist but is named by cell 2 of wave statistics WD referred from direction "
          "0.000E+00 Cannot perform workability analysis"}},
        {"a deleted spreading function of a cell", cells + "DELETE WAVE-SPREADING-FUNCTION COS2\nSELECT DATA-SET BODY1\n"
                                                           "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 ) ZEVC-I\n",
         1,
         {"Wave spreading function COS2 does not exist but is named by wave statistics WD referred from direction "
          "0.000E+00 Cannot calculate long term fatigue"}},
        {"a deleted spreading function of a scatter diagram",
         scatter + "DELETE WAVE-SPREADING-FUNCTION COS2\nSELECT DATA-SET BODY1\n"
                   "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )\n",
         1,
         {"Wave spreading function COS2 does not exist but is named by wave statistics S1 referred from direction "
          "0.000E+00 Cannot calculate long term response"}},
        {"a changed scatter diagram",
         scatter + "CHANGE WAVE-STATISTICS S1 'sc' SCATTER-DIAGRAM PROBABILITY ( 2 6 0.3 3 8 0.4 4 10.5 0.3 )\n"
                   "SET PRINT DESTINATION FILE\nPRINT WAVE-STATISTICS ( S1 )\n",
         0,
         {},
         // the JONSWAP shape the cells were given, not the kind's Pierson-Moskowitz
         {" 2.000E+00   6.000 3.000E-01 JON                   3.300  0.070  0.090 COS2\n",
          " 4.000E+00  10.500 3.000E-01\n"}},
        {"a deleted and a recreated variable",
         "SELECT DATA-SET BODY1\nCREATE RESPONSE-VARIABLE GC 'x' GENERAL-COMBINATION ( HEAVE 2 )\n"
         "SELECT DATA-SET COMMON\nASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\nSELECT DATA-SET BODY1\n"
         "CREATE LONG-TERM-FATIGUE ( ONLY GC ) ( ONLY 0 ) ZEVC-I\n"
         "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY GC ) ( ONLY 0 )\n"
         "SET PRINT DESTINATION FILE\nPRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY GC )\n"
         "DELETE RESPONSE-VARIABLE FIRST-ORDER ( ONLY GC )\n"
         "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY GC ) SUMMARY ( ONLY 3600 )\n"
         "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY GC )\n"
         "CREATE RESPONSE-VARIABLE GC 'x' GENERAL-COMBINATION ( HEAVE 3 )\n"
         "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY GC ) SUMMARY ( ONLY 3600 )\n"
         "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY GC )\n"
         "PRINT LONG-TERM-FATIGUE WEIBULL ( ONLY GC ) ZEVC-I ( ONLY 3600 )\n",
         0,
         {"Response variable GC no longer exists: its long term fatigue was computed from the deleted variable.",
          "Response variable GC has changed since its long term fatigue was computed.",
          "Response variable GC no longer exists: its long term response was computed from the deleted variable.",
          "Response variable GC has changed since its long term response was computed. Its levels are those of the "
          "variable as it was;"},
         {"Long term fatigue for: GC (variable deleted since)\n", "Long term fatigue for: GC (variable changed since)\n",
          "Long term response for: GC\n", "Long term response for: GC (variable deleted since)\n",
          "Long term response for: GC (variable changed since)\n",
          "Long term fatigue for: GC (variable changed since)\n SN-curve             : ZEVC-I\n Froude number        : "
          "0.000\n  \n  HEADING    Prob    Mean-rate"}},
        {"a moved and a deleted point",
         "SELECT DATA-SET BODY1\nCREATE SPECIFIC-POINT BOW 'bow' 9.5 0.4 0\n"
         "CREATE RESPONSE-VARIABLE PM 'at the bow' COMBINED-MOTION BOW 1ST-ORDER HEAVE DISPLACEMENT ABSOLUTE Z\n"
         "SET PRINT DESTINATION FILE\nPRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY PM ) ( ONLY 0 )\n"
         "CHANGE SPECIFIC-POINT BOW 'bow' 9.5 0.4 2\nPRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY PM ) ( ONLY 0 )\n"
         "DELETE SPECIFIC-POINT ( ONLY BOW )\nPRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY PM ) ( ONLY 0 )\n",
         0,
         {"Specific point BOW has been moved since the motion PM was computed at it.",
          "Specific point BOW no longer exists: the motion PM was computed at it as it was."},
         {"\n Specific point: BOW at (9.500, 0.400, 0.000)\n PM          0.00",
          "\n Specific point: BOW at (9.500, 0.400, 2.000) (moved since)\n PM          0.00",
          "\n Specific point: BOW (deleted since this motion was computed)\n PM          0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "a_model.MOD");
        fs::remove(dir_ / "a_model.LIS");
        EXPECT_EQ(Session(c.commands), c.exit) << console_;
        for (const char* said : c.said) EXPECT_TRUE(Said(said)) << said << "\n" << console_;
        const std::string lis = ReadFile(dir_ / "a_model.LIS");
        for (const char* printed : c.printed) EXPECT_NE(lis.find(printed), std::string::npos) << printed << "\n" << lis;
    }
}

// Response spectra, short-term responses and workability analyses keep the stamps of what they
// were made from: after a recreate, change or delete of each kind of object their prints name the
// objects that changed or went (and those only), in this session and in the next one, which
// reopens the model file; a result deleted and made again keeps the stamps of its new making.
TEST_F(DependantsSession, StoredResultsSayWhatTheyWereMadeFromChangedOrWent) {
    const std::string prints =
        "SET PRINT DESTINATION FILE\nSELECT DATA-SET BODY1\n"
        "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 )\n"
        "PRINT SHORT-TERM-RESPONSE ( ONLY 1 2 )\n"
        "PRINT WORKABILITY-ANALYSIS ( ONLY WH WK )\n";
    ASSERT_EQ(
        Session("CREATE WAVE-SPECTRUM SEA1 'c' JONSWAP SINGLE HS-TZ 3 7 3.3 0.07 0.09\n"
                "CREATE WAVE-SPECTRUM SEA2 'd' JONSWAP SINGLE HS-TZ 3 9 3.3 0.07 0.09\n"
                "CREATE WAVE-SPREADING-FUNCTION COS2 'c' COSINE-POWER 2\n"
                "CREATE WAVE-STATISTICS WD 'cells' WAVE-SPECTRUM-CELLS PROBABILITY ( SP1 NONE 0.5 SP2 NONE 0.5 )\n"
                "ASSIGN WAVE-STATISTICS 0.0 WD\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\n"
                "SELECT DATA-SET BODY1\nCREATE RESPONSE-VARIABLE GC 'x' GENERAL-COMBINATION ( HEAVE 2 )\n"
                "CREATE RESPONSE-SPECTRUM ( ONLY GC ) ( ONLY 0 ) ( ONLY SP1 ) COS2\n"
                "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 ) ( ONLY SP2 ) NONE\n"
                "CREATE SHORT-TERM-RESPONSE ( ONLY GC ) ( ONLY 0 ) SEA 1 2 COS2\n"
                "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0 ) SEA 1 1 NONE\n"
                "CREATE WORKABILITY WH 'h' ( ONLY GC 1.0 ) ( ONLY 0 )\n"
                "CREATE WORKABILITY WK 'k' ( ONLY HEAVE 1.0 ) ( ONLY 0 )\n" +
                prints),
        0)
        << console_;
    // Nothing has changed yet.
    std::string lis = ReadFile(dir_ / "a_model.LIS");
    EXPECT_EQ(lis.find(" since"), std::string::npos) << lis;
    EXPECT_FALSE(Said(" since")) << console_;

    // GC recreated with other values, COS2 and SEA2 deleted, SP1 recreated with another height,
    // WD changed; HEAVE, SP2 and SEA1 stay as they were.
    const std::string changes =
        "SELECT DATA-SET BODY1\nDELETE RESPONSE-VARIABLE FIRST-ORDER ( ONLY GC )\n"
        "CREATE RESPONSE-VARIABLE GC 'x' GENERAL-COMBINATION ( HEAVE 3 )\n"
        "SELECT DATA-SET COMMON\nDELETE WAVE-SPREADING-FUNCTION COS2\n"
        "DELETE WAVE-SPECTRUM ( ONLY SEA2 SP1 )\n"
        "CREATE WAVE-SPECTRUM SP1 'a' JONSWAP SINGLE HS-TZ 5 8 3.3 0.07 0.09\n"
        "CHANGE WAVE-STATISTICS WD 'cells' WAVE-SPECTRUM-CELLS PROBABILITY "
        "( SP1 NONE 0.4 SP2 NONE 0.6 )\n";
    std::ofstream(dir_ / "c.cmd") << changes << prints << "FILE EXIT\n";
    ASSERT_EQ(Run("a_", "c.cmd", "Old"), 0) << ReadFile(dir_ / "a_console.txt");
    // The next session draws them too: title line 6 names the curves made from what changed.
    std::ofstream(dir_ / "p.cmd") << prints
                                  << "SET PLOT FORMAT SVG\nSET PLOT FILE g_ rsp\n"
                                     "DISPLAY RESPONSE-SPECTRUM ( ONLY 1 2 )\nPLOT\nSET PLOT FILE g_ str\n"
                                     "DISPLAY SHORT-TERM-RESPONSE ( ONLY 1 2 )\nPLOT\nFILE EXIT\n";
    const char* stale[] = {
        " Response spectrum 1 (response variable GC changed since; wave spreading function COS2 deleted since; "
        "wave spectrum SP1 changed since)",
        " Short Term Response number 1: GC Dir=0.0 SEA1-SEA2 COS2 (response variable GC changed since; wave "
        "spectrum SEA2 deleted since; wave spreading function COS2 deleted since)",
        " Workability Analysis WH (response variable GC changed since; wave statistics WD changed since; wave "
        "spectrum SP1 changed since)",
        " Workability Analysis WK (wave statistics WD changed since; wave spectrum SP1 changed since)",
    };
    const char* said[] = {
        "Response variable GC has changed since its response spectrum 1 was computed. Its moments are those of the "
        "variable as it was; CREATE RESPONSE-SPECTRUM computes them from the variable as it is now.",
        "Wave spreading function COS2 no longer exists: its response spectrum 1 was computed from the deleted "
        "spreading function.",
        "Wave spectrum SEA2 no longer exists: its short term response 1 was computed from the deleted spectrum.",
        "Wave statistics WD has changed since its workability analysis WK was computed.",
    };
    // In the session that made the changes and in the next one: the model file keeps the stamps.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        if (session == 1) ASSERT_EQ(Run("a_", "p.cmd", "Old"), 0) << ReadFile(dir_ / "a_console.txt");
        console_ = ReadFile(dir_ / "a_console.txt");
        std::istringstream in(console_);
        flat_.clear();
        for (std::string word; in >> word;) flat_ += word + " ";
        lis.clear();
        std::istringstream lines(ReadFile(dir_ / "a_model.LIS"));
        for (std::string word; lines >> word;) lis += " " + word;
        for (const char* line : stale) EXPECT_NE(lis.find(line), std::string::npos) << line << "\n" << lis;
        for (const char* text : said) EXPECT_TRUE(Said(text)) << text << "\n" << console_;
        // What was made from unchanged objects only says nothing.
        EXPECT_EQ(lis.find("Response spectrum 2"), std::string::npos) << lis;
        EXPECT_EQ(lis.find("Short Term Response number 2: HEAVE Dir=0.0 SEA1 ("), std::string::npos) << lis;
        EXPECT_FALSE(Said("HEAVE has changed")) << console_;
    }
    for (const char* graph : {"rsp", "str"}) {
        std::string svg;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(std::string("g_") + graph, 0) == 0) svg += ReadFile(e.path());
        EXPECT_NE(svg.find("Curve 1: made from objects changed or deleted since"), std::string::npos) << graph << svg;
    }

    // Made again after a delete, a result keeps the stamps of its new making.
    std::ofstream(dir_ / "r.cmd") << "SELECT DATA-SET BODY1\nDELETE RESPONSE-SPECTRUM ( ONLY 2 )\n"
                                     "CREATE RESPONSE-SPECTRUM ( ONLY GC ) ( ONLY 0 ) ( ONLY SP1 ) NONE\n"
                                     "DELETE WORKABILITY-ANALYSIS ( ONLY WH )\n"
                                     "CREATE WORKABILITY WH 'h' ( ONLY GC 1.0 ) ( ONLY 0 )\n"
                                  << prints << "FILE EXIT\n";
    ASSERT_EQ(Run("a_", "r.cmd", "Old"), 0) << ReadFile(dir_ / "a_console.txt");
    lis.clear();
    std::istringstream lines(ReadFile(dir_ / "a_model.LIS"));
    for (std::string word; lines >> word;) lis += " " + word;
    EXPECT_EQ(lis.find("Response spectrum 2"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Workability Analysis WH ("), std::string::npos) << lis;
    EXPECT_NE(lis.find(stale[0]), std::string::npos) << lis;
    EXPECT_NE(lis.find(stale[3]), std::string::npos) << lis;
}

// A long-term response refused for a spreading function gone since it was assigned stores none of
// the spectra the run generates: the overview counts the model's own spectra only.
TEST_F(DependantsSession, AFailedLongTermResponseLeavesNoGeneratedSpectra) {
    ASSERT_EQ(Session("CREATE WAVE-SPREADING-FUNCTION COS2 'c' COSINE-POWER 2\n"
                      "CREATE WAVE-STATISTICS S1 'sc' SCATTER-DIAGRAM PROBABILITY ( 2 6 0.3 3 8 0.4 4 10 0.3 )\n"
                      "ASSIGN WAVE-SPECTRUM-SHAPE S1 JONSWAP 3.3 0.07 0.09 5 4 FULL ALL\n"
                      "ASSIGN WAVE-SPREADING-FUNCTION S1 COS2 ALL\n"
                      "ASSIGN WAVE-STATISTICS 0.0 S1\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\n"
                      "DELETE WAVE-SPREADING-FUNCTION COS2\nSELECT DATA-SET BODY1\n"
                      "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 )\n"),
              1)
        << console_;
    std::ofstream(dir_ / "o.cmd") << "SELECT DATA-SET COMMON\nPRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ?\n..\nFILE EXIT\n";
    ASSERT_EQ(Run("a_", "o.cmd", "Old"), 0);
    const std::string console = ReadFile(dir_ / "a_console.txt");
    const std::size_t at = console.find("Available values");
    ASSERT_NE(at, std::string::npos) << console;
    const std::string list = console.substr(at, console.find("..", at) - at);
    EXPECT_NE(list.find("SP1"), std::string::npos) << list;
    EXPECT_EQ(list.find("L_1_"), std::string::npos) << list;
}

}  // namespace
