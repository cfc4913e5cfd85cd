// Sea states and statistics in line-mode sessions of the program on the WAMIT cylinder: each
// session's model file is opened afterwards in this process and what the commands stored (or
// did not store) is read back through the result access routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/eflib.h"
#include "session_test.h"
#include "shell/results/results.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespecdb.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/bridge.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
void DsResetForTests();
}  // namespace quillane

namespace {

namespace fs = std::filesystem;
using namespace quillane;
using namespace shelltest;

constexpr std::int32_t kUnit = 9;

using quillane::testsupport::Stopped;

class StatisticsSession : public CommandFileSession {
protected:
    StatisticsSession() : CommandFileSession("statistics") {}
    void SetUp() override {
        CommandFileSession::SetUp();
        CopyCylinder();
        previous_ = SetStopHandler([](std::int32_t code) { throw Stopped{code}; });
    }
    void TearDown() override {
        if (open_) CloseModel();
        SetStopHandler(previous_);
        CommandFileSession::TearDown();
    }

    // Runs the commands (the cylinder read first) in a new-model session: exit code; the
    // console is kept in console_.
    int Session(const std::string& commands) {
        std::ofstream(dir_ / "s.cmd") << "FILE READ WAMIT-RESULTS cyl/ cylinder\n" << commands;
        const int code = Run("a_", "s.cmd");
        console_ = ReadFile(dir_ / "a_console.txt");
        return code;
    }

    // Opens the session's model file: "Common Data" current, the settings store installed, and
    // the data set of directory 2 opened as a reopen opens it.
    void OpenModel() {
        DsResetForTests();
        DaResetForTests();
        std::int32_t stars = 5, highest = 2;
        MESSAG(6, stars, highest);
        DSINIT(51, 4, 4, 8, 5, 6, 6, 2097152);
        std::int32_t nd = 50, status = -99;
        DSDBFO(kUnit, JOLD, (dir_ / "a_model.MOD").string(), nd, status);
        ASSERT_EQ(status, 0);
        open_ = true;
        Directory(1, status);
        ASSERT_EQ(status, 0);
        DADADM(status);
        DADCTB(status);
        RSDSUP(status);
        RSDRIF(status);
        RSTDEF(status);
        for (auto define : {&EFDFUN, &EFDFWD, &EFDSNC, &EFDWST, &EFDDWC, &EFDDWF}) define(status);
        ASSERT_EQ(status, 0);
        DSDIRU(kUnit, 1, 0, " ", status);
        DEDCID(status);
        ASSERT_EQ(status, 0);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
        Directory(2, status);
        ASSERT_EQ(status, 0);
        RSTDEF(status);
        DSDIRU(kUnit, 2, 0, " ", status);
        ASSERT_EQ(status, 0);
        Current(1);
    }
    void CloseModel() {
        std::int32_t status = 0;
        DSDBFS(0, 0, status);
        DsResetForTests();
        DaResetForTests();
        open_ = false;
    }
    static void Current(std::int32_t d) {
        std::int32_t status = -99;
        DSDIRC(kUnit, d, status);
        ASSERT_EQ(status, 0);
    }

    // The parameters of a function record of the current directory; empty when there is none.
    static std::vector<float> Parameters(const std::string& name) {
        if (!EFEXIS("FUN.NAM", " ", name)) return {};
        std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t scale[2] = {}, npar = 10, st = 0;
        std::array<float, 10> par{};
        EFFUNC("GET", name, type, text, scale, npar, par.data(), st);
        return std::vector<float>(par.begin(), par.begin() + std::max(npar, 0));
    }
    static std::vector<float> Frequencies(const std::string& name) {
        std::vector<float> w(1001), s(1001);
        std::int32_t n = 0, st = 0;
        EFGFXY(name, n, w.data(), s.data(), st);
        w.resize(static_cast<std::size_t>(std::max(n, 0)));
        return w;
    }
    // The real parts of HEAVE at 0 degrees in body 1, "Common Data" current again after.
    static std::vector<float> Heave() {
        std::vector<float> f(1001), re(1001), im(1001);
        std::int32_t count = 0, st = 0;
        Current(2);
        RSTRDG("HEAVE", 0.0f, 0.0f, count, f.data(), re.data(), im.data(), st);
        Current(1);
        re.resize(static_cast<std::size_t>(st == 0 ? std::max(count, 0) : 0));
        return re;
    }
    static float Setting(const char* key, std::int32_t element) {
        std::array<float, 50> v{};
        std::int32_t n = 0, st = 0;
        DAGERA(key, 50, 1, n, v.data(), st);
        return v[static_cast<std::size_t>(element - 1)];
    }

    bool Said(const std::string& text) const { return console_.find(text) != std::string::npos; }
    // The same with the console's line breaks and indents read as single blanks (a long message
    // is wrapped).
    bool SaidFlat(const std::string& text) const {
        std::istringstream in(console_);
        std::string word, flat;
        while (in >> word) flat += word + " ";
        return flat.find(text) != std::string::npos;
    }

    std::string console_;

private:
    static void Directory(std::int32_t d, std::int32_t& status) {
        std::string name(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
        DSDIRO(kUnit, d, JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        if (status != 0) return;
        DEDIDT(status);
        DEDYDF(status);
    }
    StopHandler previous_ = nullptr;
    bool open_ = false;
};

// A direction's probability assigned by command is stored, and the long-term computations that
// need it can run.
TEST_F(StatisticsSession, DirectionProbabilityIsAssigned) {
    ASSERT_EQ(Session("ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\nFILE EXIT\n"), 0) << console_;
    EXPECT_TRUE(Said("WAVE DIRECTION PROBABILITY OF       0.00 UPDATED")) << console_;
    OpenModel();
    // Read back by the assign handler's own update: the probability shown for direction 0.
    std::int32_t st = 0;
    XSPREA("WavDir", 0.0f, st);
    EFAWDP("Ass+WDP+Dir+Upd", st);
    ASSERT_EQ(st, 0);
    float p = -1.0f;
    XSGREA("Prob", p, st);
    EXPECT_EQ(p, 1.0f);
}

// A refused command ends the session with the input-file error naming the file, the line and
// the command; the commands after it are not run.
TEST_F(StatisticsSession, RefusedCommandsEndTheCommandFile) {
    struct Case {
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0 ) NOSUCH 1 3 NONE", "Cannot find wavespectrum"},
        // No specific point: a combined motion has none to select (the other kinds need none).
        {"CREATE RESPONSE-VARIABLE CM 'x' COMBINED-MOTION P1", "There is nothing to select"},
        {"DEFINE FREQUENCY-RANGE 1 1", "Lower frequency 1.0 is not below upper frequency 1.0"},
        {"DEFINE FREQUENCY-RANGE 2 1", "Lower frequency 2.0 is not below upper frequency 1.0"},
        {"CREATE WAVE-SPECTRUM UD 'x' USER-SPECIFIED ( 1.0 2.0 1.0 3.0 1.2 2.0 )",
         "Frequency 1.0 is given more than once"},
        {"CREATE WAVE-SPECTRUM U1 'x' USER-SPECIFIED ( 1.0 2.0 )",
         "A wave spectrum table needs at least two frequencies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(Session(std::string(c.command) +
                          "\nCREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\nFILE EXIT\n"),
                  1);
        EXPECT_TRUE(Said(c.said)) << console_;
        EXPECT_TRUE(Said(std::string("File s.cmd, line 2: ") + c.command)) << console_;
        EXPECT_TRUE(Said("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM")) << console_;
        EXPECT_FALSE(Said("END OF INPUT")) << console_;
        OpenModel();
        // Nothing of the refused command, nor of the next one, is stored.
        for (const char* name : {"UD", "U1", "SEA1"}) EXPECT_EQ(Parameters(name), std::vector<float>{}) << name;
        EXPECT_EQ(Setting("LOWER FREQ", 2) < Setting("UPPER FREQ", 2), true);
        CloseModel();
    }
}

// Every command its callback refuses ends the command file, whatever the command: CREATE, CHANGE,
// ASSIGN, DEFINE, DELETE, PRINT, DISPLAY, PLOT, RUN and FILE READ. The commands before it have
// run; the refused one names its line; the one after it does not run.
TEST_F(StatisticsSession, EveryRefusedCommandEndsTheCommandFile) {
    struct Case {
        const char* before;   // commands that run first (lines 2 on), each ending in a newline
        const char* command;  // the refused command
        const char* said;
        // The table's name field and the names the refused command must not have stored in the
        // body's data set (nor may it leave spectra generated for a long-term run in "Common Data").
        const char* field = nullptr;
        std::vector<const char*> unstored = {};
    };
    const char* const jonswap = " 'x' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09";
    const std::string dup = std::string("CREATE WAVE-SPECTRUM NORTHSEA1") + jonswap + "\n";
    const std::string taken = std::string("CREATE WAVE-SPECTRUM SEA2") + jonswap + "\n";
    const std::string second = std::string("CREATE WAVE-SPECTRUM NORTHSEA2") + jonswap;
    // UV has a transfer function at 0 degrees only; both directions have statistics.
    const std::string at_zero =
        "ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n"
        "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\nSELECT DATA-SET BODY1\n"
        "CREATE RESPONSE-VARIABLE UV 'x' USER-SPECIFIED ZERO-SPEED 0 ( 0 0.5 1 0 0 1.0 2 0 )\n";
    const Case cases[] = {
        {dup.c_str(), second.c_str(), "The name has already been used."},
        // A direction without the variable's transfer function: the variables before it are not
        // stored either.
        {at_zero.c_str(), "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE UV ) ( ONLY 0 90 ) ZEVC-I",
         "Cannot calculate long term fatigue", "FAC.NAM", {"HEAVE", "UV"}},
        {at_zero.c_str(), "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE UV ) ( ONLY 0 90 )",
         "Cannot calculate long term response", "LTC.NAM", {"HEAVE", "UV"}},
        {at_zero.c_str(), "CREATE WORKABILITY W1 'w' ( ONLY HEAVE 1.0 UV 1.0 ) ( ONLY 0 90 )",
         "Cannot perform workability analysis", "WAC.NAM", {"W1"}},
        {taken.c_str(), "CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2",
         "Cannot create wave spectrum SEA2"},
        {"CREATE SPECIFIC-POINT BOW 'a' 1 2 3\n", "CREATE SPECIFIC-POINT BOW 'b' 1 2 3", "Specific point BOW"},
        {"ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "SELECT DATA-SET BODY1\nCREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )\n",
         "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )",
         "Long term response already exist for HEAVE"},
        {"ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-DIRECTION-PROBABILITY 0 1\n"
         "SELECT DATA-SET BODY1\nCREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 ) ZEVC-I\n",
         "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 ) ZEVC-I", "Long term fatigue already exist for HEAVE"},
        {"", "CHANGE SPECIFIC-POINT NOSUCH 'x' 1 2 3", "The CHANGE command is terminated"},
        {"", "ASSIGN WAVE-DIRECTION-PROBABILITY 0 2.5", "Probability: 2.5 is too large"},
        {"", "DEFINE FREQUENCY-RANGE 2 1", "Lower frequency 2.0 is not below upper frequency 1.0"},
        {"", "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( NOSUCH )", "Cannot match: NOSUCH"},
        {"SELECT DATA-SET BODY1\n", "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( ONLY 3600 )",
         "Cannot match: HEAVE"},
        {"", "DISPLAY WAVE-STATISTICS ( ZEV-NA )", "display of wave statistics not programmed: nothing is drawn"},
        {"", "PLOT", "No display has been performed"},
        {"", "FILE READ WAMIT-RESULTS nowhere/ nothing", "Transfer of data requires that FORCES or MOTIONS exist"},
        {"", "DELETE SPECIFIC-POINT ( ONLY NOSUCH )", "No Specific Point exist, thus none can be deleted."},
        {"CREATE SPECIFIC-POINT BOW 'a' 1 2 3\n", "DELETE SPECIFIC-POINT ( NOSUCH )", "Cannot match: NOSUCH"},
        {"CREATE SPECIFIC-POINT BOW 'a' 1 2 3\n", "DELETE SPECIFIC-POINT ( EXCLUDE BOW )",
         "No Specific Point has been selected"},
        {"", "DELETE SPEED-REDUCTION-DATA", "The delete action: Del+SPD+Nam+Fil is not implemented."},
        {"CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\nSELECT DATA-SET BODY1\n"
         "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SEA1 ) NONE\n",
         "DELETE RESPONSE-SPECTRUM ( ONLY 1 )", "Cannot perform this delete operation."},
        // The WAMIT import brings no body mass or restoring matrix.
        {"SELECT DATA-SET BODY1\n", "RUN EQUATION-SOLVER ( ONLY 0 ) ORIGINAL-FREQUENCIES ( )",
         "RUN needs the body mass and the restoring matrix of every body."},
        {"SELECT DATA-SET BODY1\n", "RUN EQUATION-SOLVER ( EXCLUDE 0 ) ORIGINAL-FREQUENCIES ( )",
         "No wave direction is chosen: there is nothing to solve."},
        {"SELECT DATA-SET BODY1\n", "RUN EQUATION-SOLVER ( ONLY 0 ) SPECIFIED-FREQUENCY ( )",
         "No frequency is given: there is nothing to solve at specified frequencies."},
        // No direction of the model has a probability: the response would be zeros.
        {"SELECT DATA-SET BODY1\n", "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )",
         "No chosen wave direction has a probability above zero:"},
        // An amplitude single precision cannot hold.
        {"SELECT DATA-SET BODY1\n",
         "CREATE RESPONSE-VARIABLE BIG 'x' USER-SPECIFIED ZERO-SPEED 0 ( 0 0.5 1e25 0 0 1.0 2 0 )",
         "The value 1.000E+25 is too large for the store"},
        // Values that hold nothing, out of range or unprintable, refused where they are typed.
        {"", "CREATE WAVE-SPREADING-FUNCTION SP 'x' USER-DEFINED ( 30 -0.5 -30 -0.5 0 -1 )",
         "No weight is above zero (the largest is -0.5)."},
        {"", "CREATE WAVE-STATISTICS S0 'x' SCATTER-DIAGRAM OCCURENCE ( 1 5 0 2 6 0 )",
         "The total of the cells of S0 is 0.0: no sea state"},
        {"", "CREATE WAVE-STATISTICS S0 'x' SCATTER-DIAGRAM OCCURENCE ( )", "No cells in the diagram specified."},
        {"", "CREATE WAVE-SPECTRUM U1 'x' USER-SPECIFIED ( )", "No wave frequencies specified"},
        {"", "PRINT SHORT-TERM-OPTION MAXIMUM YES -1 NO 0 NO 32", "Cut-off Period: -1 is too small. It must be >= 0."},
        // A word that fits nothing in a dialog whose items are chosen by name.
        {"", "SET GRAPH XAXIS-ATTRIBUTES garbage", "Input: garbage does not match alternative list"},
        {"", "PRINT SHORT-TERM-OPTION MAXIMUM YES 0 NO 0 YES -32",
         "100-year Wave Height: -32 is too small. It must be > 0."},
        {"", "CREATE SPECIFIC-POINT BOW 'a\x1b[31m' 1 2 3",
         "Description: the text holds the control character 27 (decimal) at column 2;"},
        {"", "CREATE SPECIFIC-POINT BOW 'ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd' 1 2 3",
         "Description: the text has 73 characters; at most 72 are taken."},
        // The table would hold the directions from -90 up to where its room ends.
        {"CREATE WAVE-SPREADING-FUNCTION C2 'c' COSINE-POWER 2\n", "PRINT WAVE-SPREADING-FUNCTION C2 0.1",
         "Spacing too small. Max value is: 0.5027933"},
        {"ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n",
         "DELETE WAVE-STATISTICS ( ONLY ZEV-NA )", "Wave statistics ZEV-NA is used by wave directions 0.0 90.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string before = c.before;
        const int line = 2 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        ASSERT_EQ(Session(before + c.command + "\nCREATE WAVE-SPECTRUM AFTER" + jonswap + "\nFILE EXIT\n"), 1)
            << console_;
        EXPECT_TRUE(Said(c.said)) << console_;
        EXPECT_TRUE(Said("File s.cmd, line " + std::to_string(line) + ": " + c.command)) << console_;
        EXPECT_TRUE(Said("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM")) << console_;
        EXPECT_FALSE(Said("Created Jonswap spectrum AFTER")) << console_;
        EXPECT_FALSE(Said("Recursive command entrance")) << console_;
        if (c.field == nullptr) continue;
        EXPECT_TRUE(Said("Transfer function UV      , for wave direction 90.0")) << console_;
        OpenModel();
        EXPECT_FALSE(EFEXIS("FUN.NAM", " ", "L_1_1"));
        Current(2);
        for (const char* name : c.unstored) EXPECT_FALSE(EFEXIS(c.field, " ", name)) << name;
        CloseModel();
    }
    // The same fatigue over the direction UV has is stored, where the look-up above finds it.
    ASSERT_EQ(Session(at_zero + "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE UV ) ( ONLY 0 ) ZEVC-I\nFILE EXIT\n"), 0)
        << console_;
    OpenModel();
    Current(2);
    EXPECT_TRUE(EFEXIS("FAC.NAM", " ", "HEAVE"));
    EXPECT_TRUE(EFEXIS("FAC.NAM", " ", "UV"));
    CloseModel();
    // A family with one name taken stores none of its members.
    ASSERT_EQ(Session(taken + "CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\nFILE EXIT\n"), 1);
    OpenModel();
    EXPECT_EQ(Parameters("SEA1"), std::vector<float>{});
    EXPECT_EQ(Parameters("SEA3"), std::vector<float>{});
    EXPECT_NE(Parameters("SEA2"), std::vector<float>{});
    CloseModel();
}

// PRINT and DISPLAY of objects that do not exist fail at their own line, saying what does not
// exist (an empty list would otherwise take the next command's words as its selection), and
// write no file under the name asked for.
TEST_F(StatisticsSession, PrintAndDisplayOfWhatDoesNotExistFail) {
    struct Case {
        const char* before;
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"", "PRINT SPECIFIC-POINT", "No specific points exist: there is nothing to print."},
        {"CREATE SPECIFIC-POINT BOW 'a' 1 2 3\n", "PRINT SPECIFIC-POINT ( NOSUCH )", "Cannot match: NOSUCH"},
        {"", "PRINT RELATIVE-MOTION-POINT", "No relative motion points exist: there is nothing to print."},
        {"", "PRINT WORKABILITY-ANALYSIS", "No workability analyses exist: there is nothing to print."},
        {"", "PRINT SPEED-REDUCTION", "No speed-reduction curves exist: there is nothing to print."},
        {"", "PRINT SHORT-TERM-RESPONSE", "No short term responses exist: there is nothing to print."},
        {"", "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS", "No response spectra exist: there is nothing to print."},
        {"", "PRINT SHORT-TERM-FATIGUE ( INCLUDE 3600 )", "No response spectra exist: there is nothing to print."},
        {"", "DISPLAY SPECIFIC-POINT", "No Specific point exist"},
        {"", "DISPLAY RESPONSE-SPECTRUM", "No Response spectrum exist"},
    };
    const std::string files = "SELECT DATA-SET BODY1\nSET PRINT DESTINATION FILE\nSET PRINT FILE p_ asked\n"
                              "SET PLOT FORMAT SVG\nSET PLOT FILE p_ plot\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        for (const char* f : {"p_asked.LIS", "p_plot.svg"}) fs::remove(dir_ / f);
        const std::string before = files + c.before;
        const int line = 2 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        ASSERT_EQ(Session(before + c.command + "\nCREATE SPECIFIC-POINT AFTER 'x' 1 2 3\nFILE EXIT\n"), 1) << console_;
        EXPECT_TRUE(Said(c.said)) << console_;
        EXPECT_TRUE(Said("File s.cmd, line " + std::to_string(line) + ": " + c.command)) << console_;
        EXPECT_FALSE(Said("\nCREATE SPECIFIC-POINT AFTER")) << console_;   // the next line is not read
        for (const char* f : {"p_asked.LIS", "p_plot.svg"}) EXPECT_FALSE(fs::exists(dir_ / f)) << f;
    }
}

// A CHANGE of several long-term results that fails part-way (its variable made a drift force in
// the model file between the sessions: first, middle, last, or the only name) fails the command
// file naming the cause, and the model file, reopened by a fresh session, prints every named
// result byte for byte as before; the spectra the fatigue run left are as they were too.
TEST_F(StatisticsSession, AChangeOfLongTermResultsThatFailsChangesNone) {
    const std::string names = "( ONLY HEAVE PITCH SURGE )";
    const std::string prints = "SELECT DATA-SET BODY1\nSET PRINT DESTINATION FILE\nSET PRINT FILE p_ ";
    const std::string print = "\nPRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE " + names +
        "\nPRINT LONG-TERM-FATIGUE RAYLEIGH " + names + " SUMMARY ( ONLY 3600 )\nFILE EXIT\n";
    ASSERT_EQ(Session("ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n"
                      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                      "SELECT DATA-SET BODY1\nCREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE " +
                      names +
                      " ( ONLY 0 90 )\n"
                      "CREATE LONG-TERM-FATIGUE " +
                      names + " ( ONLY 0 90 ) ZEVC-I\nFILE EXIT\n"),
              0)
        << console_;
    std::ofstream(dir_ / "p.cmd") << prints << "before" << print;
    ASSERT_EQ(Run("a_", "p.cmd", "Old"), 0);
    const std::string before = ReadFile(dir_ / "p_before.LIS");
    ASSERT_NE(before.find("Long term response for: SURGE"), std::string::npos) << before;
    ASSERT_NE(before.find("Long term fatigue for: SURGE"), std::string::npos) << before;
    // The spectra generated for long-term runs, with their parameters.
    auto generated = [&] {
        OpenModel();
        std::vector<std::string> names(400, std::string(8, ' '));
        std::int32_t count = 0;
        EFFLNA("FUN.NAM", " ", 400, count, names.data(), 0);
        std::string out;
        for (std::int32_t i = 0; i < count; ++i)
            if (names[static_cast<std::size_t>(i)].rfind("L_", 0) == 0)
                out += names[static_cast<std::size_t>(i)] +
                    ::testing::PrintToString(Parameters(names[static_cast<std::size_t>(i)]));
        CloseModel();
        return out;
    };
    const std::string spectra = generated();
    ASSERT_NE(spectra, "");
    auto retype = [&](const char* name, const char* type) {
        OpenModel();
        Current(2);
        std::string t(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t cpx = 0, st = -9;
        float depth = 0.0f;
        RSTRCC("GET", name, t, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
        t = type;
        t.resize(16, ' ');
        RSTRCC("PUT", name, t, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
        CloseModel();
    };
    const struct {
        const char* command;
        const char* tail;
        const char* said;
    } kinds[] = {
        {"LONG-TERM-RESPONSE RESPONSE-VARIABLE", "", "Cannot create long term response for drift forces"},
        {"LONG-TERM-FATIGUE", " ZEVC-I", "Cannot include drift forces in a fatigue analysis"},
    };
    // The names chosen and the one that fails: first, in the middle, last, alone.
    const std::pair<const char*, const char*> failing[] = {{"HEAVE PITCH SURGE", "HEAVE"},
                                                           {"HEAVE PITCH SURGE", "PITCH"},
                                                           {"HEAVE PITCH SURGE", "SURGE"},
                                                           {"PITCH", "PITCH"}};
    for (const auto& k : kinds)
        for (const auto& [chosen, variable] : failing) {
            SCOPED_TRACE(std::string(k.command) + " failing at " + variable);
            retype(variable, "DRIFT-FORCE");
            const std::string change =
                std::string("CHANGE ") + k.command + " ( ONLY " + chosen + " ) ( ONLY 0 )" + k.tail;
            std::ofstream(dir_ / "c.cmd") << "SELECT DATA-SET BODY1\n" << change << "\nFILE EXIT\n";
            EXPECT_EQ(Run("a_", "c.cmd", "Old"), 1);
            console_ = ReadFile(dir_ / "a_console.txt");
            EXPECT_TRUE(Said(k.said)) << console_;
            EXPECT_TRUE(Said("Nothing is changed.")) << console_;
            EXPECT_TRUE(Said("File c.cmd, line 2: " + change)) << console_;
            retype(variable, "BODY-MOTION");
            fs::remove(dir_ / "p_after.LIS");
            std::ofstream(dir_ / "p.cmd") << prints << "after" << print;
            ASSERT_EQ(Run("a_", "p.cmd", "Old"), 0) << ReadFile(dir_ / "a_console.txt");
            EXPECT_EQ(ReadFile(dir_ / "p_after.LIS"), before);
            EXPECT_EQ(generated(), spectra);
        }
}

// The long-term response of a variable is deleted by its own command, apart from the response
// variables: afterwards the same response can be created again.
TEST_F(StatisticsSession, LongTermResponseIsDeletedInLineMode) {
    const std::string create = "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )\n";
    ASSERT_EQ(Session("ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\nASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n"
                      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                      "SELECT DATA-SET BODY1\n" +
                      create + "DELETE LONG-TERM-RESPONSE ( ONLY HEAVE )\n" + create + "FILE EXIT\n"),
              0)
        << console_;
    EXPECT_TRUE(Said("Deleted")) << console_;
    EXPECT_FALSE(Said("already exist")) << console_;
    EXPECT_FALSE(Said("Ambiguous")) << console_;
}

// A user-specified spectrum keeps its entered pairs, sorted, with Hs and Tz of the table.
TEST_F(StatisticsSession, UserSpectrumIsStoredSorted) {
    ASSERT_EQ(Session("CREATE WAVE-SPECTRUM UD 'x' USER-SPECIFIED ( 1.2 2.0 0.4 1.0 0.8 3.0 )\nFILE EXIT\n"), 0)
        << console_;
    OpenModel();
    EXPECT_EQ(Frequencies("UD"), (std::vector<float>{0.4f, 0.8f, 1.2f}));
    const std::vector<float> par = Parameters("UD");
    ASSERT_EQ(par.size(), 3U);
    EXPECT_EQ(par[0], 3.0f);
    EXPECT_GT(par[1], 0.0f);
    EXPECT_GT(par[2], 0.0f);
}

// A model file that holds output settings no graph can be drawn with (written before the Set
// dialogs checked them, or changed outside the program) opens with them reset to their
// defaults and a word about each, and the session draws and prints.
TEST_F(StatisticsSession, SettingsThatCannotBeDrawnAreResetWhenTheModelFileOpens) {
    ASSERT_EQ(Session("FILE EXIT\n"), 0) << console_;
    OpenModel();
    DACHIC("GRA X FIX/FR", 1);
    DACHIC("GRA X LOGLIN", 2);
    for (const auto& [key, value] : {std::pair{"GRA X MIN", 1.0}, std::pair{"GRA X MAX", 0.2}}) {
        DACHDC(key, value);
        DACHRC(key, static_cast<float>(value));
    }
    DACHIC("DISP WI LEFT", 100);
    DACHIC("DISP WI RIGH", 10);
    DACHIC("DRAW FONT SZ", 1);
    DACHRC("DRAW FONT MM", 1000.0f);
    DACHDC("GRA LIN M-SI", 1e6);
    DACHRC("GRA LIN M-SI", 1e6f);
    CloseModel();
    std::ofstream(dir_ / "old.cmd") << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                    << "SET PRINT DESTINATION FILE\n"
                                    << "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                    << "FILE EXIT\n";
    const std::string command = "cd '" + dir_.string() + "' && '" + QUILLANE_EXE +
                                "' -L /PREFIX=a_ /NAME=model /STATUS=Old /COMMAND-FILE=old.cmd </dev/null >old.txt 2>&1";
    const int status = std::system(command.c_str());
    console_ = ReadFile(dir_ / "old.txt");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << console_;
    for (const char* said : {"A logarithmic axis needs positive fixed limits, the lower below the upper:",
                             "the X axis has 1.0 and 0.2.",
                             "the axis limits are reset to their defaults.",
                             "The model file held a workstation window that cannot be drawn in:",
                             "The model file held a font width in mm outside 0.5 to 6:",
                             "The model file held a marker size not above 0 or above 10:"})
        EXPECT_TRUE(Said(said)) << said << "\n" << console_;
    EXPECT_FALSE(Said("ERROR")) << console_;
    OpenModel();
    std::int32_t fixed = -1, left = -1;
    float mm = -1;
    DAGEIC("GRA X FIX/FR", fixed);
    DAGEIC("DISP WI LEFT", left);
    DAGERC("DRAW FONT MM", mm);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(left, 60);
    EXPECT_EQ(mm, 2.0f);
    double marker = -1;
    DAGEDC("GRA LIN M-SI", marker);
    EXPECT_EQ(marker, 2.0);
}

// A list is stored whole up to the size of its store and refused one past it, naming the count
// and the limit, with nothing stored and the command file ended.
TEST_F(StatisticsSession, TypedListsAreStoredWholeUpToTheirLimit) {
    const auto list = [](int n, const std::function<std::string(int)>& entry) {
        std::string s = "( ";
        for (int k = 0; k < n; ++k) s += entry(k) + " ";
        return s + ")";
    };
    const auto frequency = [](int k) { return 0.1f + 0.002f * static_cast<float>(k); };
    const auto direction = [](int k) { return -90.0f + 0.5f * static_cast<float>(k); };
    struct Case {
        const char* name;
        int limit;
        std::function<std::string(int)> command;   // the command with a list of n entries
        const char* refusal;                       // before ": <n> values given, ..."
        std::function<void(int)> stored;           // what the model holds after n entries
    };
    const Case cases[] = {
        {"user spectrum", 1001,
         [&](int n) {
             return "CREATE WAVE-SPECTRUM U1 'x' USER-SPECIFIED " +
                    list(n, [&](int k) { return std::to_string(frequency(k)) + " 1.0"; });
         },
         "Wave spectrum table, frequencies",
         [&](int n) {
             const std::vector<float> w = Frequencies("U1");
             ASSERT_EQ(static_cast<int>(w.size()), n);
             EXPECT_NEAR(w.back(), frequency(n - 1), 1e-5f);
         }},
        {"spreading function", 360,
         [&](int n) {
             return "CREATE WAVE-SPREADING-FUNCTION SP 'x' USER-DEFINED " +
                    list(n, [&](int k) { return std::to_string(direction(k)) + " 1.0"; });
         },
         "Wave spreading function, directions",
         [&](int n) {
             const std::vector<float> d = Frequencies("SP");   // in radians
             ASSERT_EQ(static_cast<int>(d.size()), n);
             EXPECT_NEAR(d.back(), direction(n - 1) * 0.017453292f, 1e-5f);
         }},
        {"scatter diagram", 2500,
         [&](int n) {
             return "CREATE WAVE-STATISTICS S1 'x' SCATTER-DIAGRAM OCCURENCE " +
                    list(n, [](int k) { return std::to_string(1 + k % 50) + " " + std::to_string(3 + k / 50) + " 1"; }) +
                    "\nPRINT WAVE-STATISTICS ( S1 )";
         },
         "Wave statistics cells, column OccHs",
         [&](int n) {
             EXPECT_TRUE(EFEXIS("WST.NAM", " ", "S1"));
             EXPECT_TRUE(SaidFlat("Total number of occurences: " + std::to_string(n) + " ")) << console_;
         }},
        {"speed-reduction curve", 10,
         [&](int n) {
             return "CREATE SPEED-REDUCTION-CURVE SR 'x' " +
                    list(n, [](int k) { return std::to_string(k + 1) + " 0.1"; });
         },
         "Speed-reduction curve, wave heights",
         [](int n) {
             std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
             std::vector<float> heights(20), froudes(20);
             std::int32_t count = 0, st = -9;
             RSSPDG("GET", "SR", text, count, heights, froudes, st);
             ASSERT_EQ(st, 0);
             ASSERT_EQ(count, n);
             EXPECT_EQ(heights[static_cast<std::size_t>(n - 1)], static_cast<float>(n));
         }},
        // The values of one direction of a transfer function, replaced: read back in body 1.
        {"changed transfer function", 1001,
         [&](int n) {
             return "CHANGE RESPONSE-VARIABLE DATA HEAVE 'x' 0 " + list(n, [&](int k) {
                        return std::to_string(frequency(k)) + " " + std::to_string(1 + k) + " 0";
                    });
         },
         "Response variable table, column Freq",
         [&](int n) {
             const std::vector<float> re = Heave();
             ASSERT_EQ(static_cast<int>(re.size()), n);
             EXPECT_EQ(re.back(), static_cast<float>(n));
         }},
        {"return periods", 5,
         [&](int n) { return "DEFINE RETURN-PERIOD " + list(n, [](int k) { return std::to_string(10 * (k + 1)); }); },
         "Return periods",
         [&](int n) {
             for (int k = 1; k <= n; ++k) EXPECT_EQ(Setting("RETURN PERIOD", k), 10.0f * static_cast<float>(k));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n : {c.limit - 1, c.limit}) {
            ASSERT_EQ(Session(c.command(n) + "\nFILE EXIT\n"), 0) << console_;
            OpenModel();
            c.stored(n);
            CloseModel();
        }
        ASSERT_EQ(Session(c.command(c.limit + 1) + "\nFILE EXIT\n"), 1) << console_;
        EXPECT_TRUE(SaidFlat(std::string(c.refusal) + ": " + std::to_string(c.limit + 1) +
                             " values given, more than the limit of " + std::to_string(c.limit) +
                             ". Nothing is stored."))
            << console_;
        EXPECT_FALSE(Said("truncated")) << console_;
        OpenModel();
        for (const char* name : {"U1", "SP"}) EXPECT_EQ(Frequencies(name), std::vector<float>{}) << name;
        EXPECT_FALSE(EFEXIS("WST.NAM", " ", "S1"));
        EXPECT_LT(Heave().size(), 1000u);   // the cylinder's own
        std::vector<float> periods;
        for (int k = 1; k <= 5; ++k) periods.push_back(Setting("RETURN PERIOD", k));
        EXPECT_NE(periods, (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f, 50.0f}));
        CloseModel();
    }
}

// A family of spectra past the room the model has for them is refused before anything is
// stored; up to the limit every member is made, one more single spectrum is refused.
TEST_F(StatisticsSession, SpectraPastTheirLimitAreRefusedBeforeAnythingIsStored) {
    ASSERT_EQ(Session("CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ SINGLE 4 8\n"
                      "CREATE WAVE-SPECTRUM X 'x' PIERSON-MOSKOWITZ FULL-RANGE 1 1000 0.0001\nFILE EXIT\n"),
              1);
    EXPECT_TRUE(SaidFlat("Too many spectra: 9990001 asked for, more than the limit of 9999 wave spectra "
                         "(1 stored, room for 9998). Nothing is stored."))
        << console_;
    EXPECT_FALSE(Said("Creating full range")) << console_;
    EXPECT_LT(fs::file_size(dir_ / "a_model.MOD"), 20u << 20);
    OpenModel();
    EXPECT_NE(Parameters("SEA"), std::vector<float>{});
    EXPECT_EQ(Parameters("X1"), std::vector<float>{});
    CloseModel();

    ASSERT_EQ(Session("CREATE WAVE-SPECTRUM X 'x' PIERSON-MOSKOWITZ FULL-RANGE 1 9998 1\n"
                      "CREATE WAVE-SPECTRUM Y 'x' PIERSON-MOSKOWITZ SINGLE 4 8\n"
                      "CREATE WAVE-SPECTRUM Z 'x' PIERSON-MOSKOWITZ SINGLE 4 8\nFILE EXIT\n"),
              1);
    EXPECT_TRUE(SaidFlat("Too many spectra: 1 asked for, more than the limit of 9999 wave spectra "
                         "(9999 stored, room for 0). Nothing is stored."))
        << console_;
    OpenModel();
    EXPECT_EQ(Parameters("X9998").at(2), 9998.0f);   // its Tz
    EXPECT_EQ(Parameters("Y").at(2), 8.0f);
    EXPECT_EQ(Parameters("Z"), std::vector<float>{});
}

// A refused SET PRINT changes nothing: the print file set before stays, and a print to it works.
TEST_F(StatisticsSession, ARefusedPrintFileChangesNothing) {
    ASSERT_EQ(Session("SET PRINT FILE p_ good\nSET PRINT FILE results/ ''\nFILE EXIT\n"), 1);
    EXPECT_TRUE(Said("The print file has no name (its prefix is \"results/\"): a print file needs one.")) << console_;
    OpenModel();
    std::string prefix(256, ' '), name(256, ' ');
    DAGETC("FIL PRT PRFX", prefix);
    DAGETC("FIL PRT NAME", name);
    EXPECT_EQ(prefix.substr(0, prefix.find_last_not_of(' ') + 1), "p_");
    EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), "good");
}

// PLOT as the first command of a reopened session redraws the display the earlier session
// recorded; when that cannot be drawn (its variable deleted since) it says where it came from.
TEST_F(StatisticsSession, PlotOfAnEarlierSessionsDisplaySaysWhereItCameFrom) {
    ASSERT_EQ(Session("SELECT DATA-SET BODY1\n"
                      "CREATE RESPONSE-VARIABLE CM 'x' USER-SPECIFIED ZERO-SPEED 0 ( 0 0.5 1 0 0 1.0 2 0 )\n"
                      "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY CM ) ( ONLY 0 )\n"
                      "DELETE RESPONSE-VARIABLE FIRST-ORDER ( ONLY CM )\nFILE EXIT\n"),
              0)
        << console_;
    std::ofstream(dir_ / "p.cmd") << "PLOT\nFILE EXIT\n";
    const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                QUILLANE_EXE + "' -L /PREFIX=a_ /NAME=model /STATUS=Old /COMMAND-FILE=p.cmd" +
                                " </dev/null >p_console.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    console_ = ReadFile(dir_ / "p_console.txt");
    EXPECT_TRUE(SaidFlat("No display has been made in this session, and the last one recorded in the model file "
                         "(Dis+RVa+Acc, made in an earlier session) cannot be drawn again."))
        << console_;
    EXPECT_TRUE(Said("File p.cmd, line 1: PLOT")) << console_;
}

// The full short-term table reads no design-wave values: FULL is the whole command, and the
// next line is a command of its own; the maximum table still takes them all.
TEST_F(StatisticsSession, FullShortTermOptionAsksNoDesignWave) {
    ASSERT_EQ(Session("PRINT SHORT-TERM-OPTION FULL\nCREATE SPECIFIC-POINT AFTER 'x' 1 2 3\n"
                      "PRINT SHORT-TERM-OPTION MAXIMUM YES 0 NO 0 NO 32\nFILE EXIT\n"),
              0)
        << console_;
    EXPECT_TRUE(Said("\nCREATE SPECIFIC-POINT AFTER 'x' 1 2 3\n")) << console_;
    OpenModel();
    std::string text(72, ' ');
    float xyz[3] = {};
    std::int32_t st = -9;
    RSSPPG("AFTER", text, xyz, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(xyz[2], 3.0f);
}

}  // namespace

// A further import (and a response variable of the user's) keeps the statistics and
// probabilities assigned to the directions the model holds; the directions it adds start
// unassigned, and the console names them.
TEST_F(StatisticsSession, AnImportKeepsWhatWasAssignedToItsDirections) {
    WriteBodiesKif(dir_ / "two.KIF", 2, {0.0f, 10.0f, 45.0f});
    ASSERT_EQ(Session("ASSIGN WAVE-STATISTICS 0 ZEV-NA\nASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
                      "ASSIGN WAVE-STATISTICS 10 ZEV-WW\nASSIGN WAVE-DIRECTION-PROBABILITY 10 0.5\n"
                      "FILE READ KIF-FORMATTED ./ two\n"
                      "CREATE RESPONSE-VARIABLE U1 'x' USER-SPECIFIED ZERO-SPEED 0 "
                      "( 0 0.5 1 0 0 1.0 2 0 35 0.5 1 0 35 1.0 2 0 )\nFILE EXIT\n"),
              0)
        << console_;
    const std::string line = "New wave directions, with no wave statistics or probability assigned:\n      ";
    const std::size_t read = console_.find("FILE READ KIF-FORMATTED"), create = console_.find("CREATE RESPONSE");
    ASSERT_NE(create, std::string::npos) << console_;
    EXPECT_EQ(console_.find(line + "45\n", read), console_.find(line, read)) << console_;
    EXPECT_EQ(console_.find(line + "35\n", create), console_.find(line, create)) << console_;
    EXPECT_NE(console_.find(line + "35\n", create), std::string::npos) << console_;
    OpenModel();
    const struct {
        float direction, probability;
        const char* statistics;
    } cases[] = {{0, 0.25f, "ZEV-NA  "}, {10, 0.5f, "ZEV-WW  "}, {45, 0, "NONE    "}, {35, 0, "NONE    "}, {20, 0, "NONE    "}};
    for (const auto& c : cases) {
        std::string text(72, ' '), statistics(8, ' ');
        float probability = -1;
        std::int32_t st = -1;
        RSFWDG("GET", c.direction, text, probability, statistics, st);
        ASSERT_EQ(st, 0) << c.direction;
        EXPECT_EQ(probability, c.probability) << c.direction;
        EXPECT_EQ(statistics, c.statistics) << c.direction;
    }
}

// A further import keeps the presentation of bodies the user chose: a print of single-body
// mode still reads as it did.
TEST_F(StatisticsSession, AnImportKeepsTheUsersBodyPresentation) {
    WriteBodiesKif(dir_ / "two.KIF", 2, {0.0f, 90.0f});
    const std::string print = "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n";
    ASSERT_EQ(Session("FILE READ KIF-FORMATTED ./ two\n"
                      "DEFINE PRESENTATION-OPTION SINGLE PERIOD PHASE-AMPLITUDE DEGREES FIRST-DIRECTION\n" +
                      print + "FILE READ KIF-FORMATTED ./ two\n" + print + "FILE EXIT\n"),
              0)
        << console_;
    OpenModel();
    std::int32_t on_plot = 0;
    DAGEIC("BODY ON PLOT", on_plot);
    EXPECT_EQ(on_plot, 1);
}
