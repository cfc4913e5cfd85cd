// The PRINT callback over the table kinds: the menu buttons, the dialogs it prepares and the
// lists it fills, every accept code with what it prints and its status, the messages when nothing
// is selected, the print options, and the directory it leaves current.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

#include "presentation/tables/tables.h"
#include "presentation/tables/tests/table_fixture.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/matrix_fixture.h"
#include "shell/results/tests/model_fixture.h"
#include "shell/callbacks/tests/dialog_values.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::shelltest {
namespace {

using Lines = std::vector<std::string>;

class Print : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        PCSETI(14, st);
        ASSERT_EQ(st, 0);
        DADFIC("PRINT DESTIN", 1, "NORESET", st);
        DADFIC("PRINT ORIENT", 2, "NORESET", st);
        ASSERT_EQ(st, 0);
        PcOptionsStart();
        NewDataSetDirectory(2, true);
        NewDataSetDirectory(3, true);
        MakeCurrent(2);
        Messages().clear();
    }
    void TearDown() override {
        OrveltResetForTests();
        OrvaneResetForTests();
        recio::reset();
        ModelTest::TearDown();
    }
    static std::int32_t Call(std::string_view action) {
        std::int32_t status = -9;
        PCPRIF(action, status);
        return status;
    }
    static void Int(const char* key, std::int32_t value) {
        std::int32_t st = 0;
        XSPINT(key, value, st);
    }
    static void Names(const char* key, const Lines& names) {
        std::string area;
        for (std::string n : names) area += (n.resize(72, ' '), n);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, 72);
    }
    static void Reals(const char* key, const std::vector<float>& v) {
        std::int32_t out = 0, st = 0;
        XSPRVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    }
    static void Ints(const char* key, const std::vector<std::int32_t>& v) {
        std::int32_t out = 0, st = 0;
        XSPIVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    }
    // The messages since the last call, one entry a line, blank lines kept as "".
    static Lines Told() { return MessageLines(true); }
    // What the action printed into a print file of its own.
    static std::string Printed(std::string_view action, std::int32_t& status) {
        int ps = 0;
        std::int32_t pos = 0;
        PTODST("FILE", "", "table", ps);
        PTSDST("FILE", pos, ps);
        status = Call(action);
        PTCDST(1, 0, ps);
        return ReadAll("table.LIS");
    }
};

TEST_F(Print, ButtonsByTheirFirstSevenCharacters) {
    // The tables print at once: each shows by its title in the print file.
    const struct {
        const char* code;
        const char* title;
    } cases[] = {
        {"Pri+Dat+Acc", "Data sets"},
        {"Pri+Dat+Whatever", "Data sets"},
        {"Pri+Sup+Acc", "Super elements"},
        {"Pri+Lim+Acc", "Limitations in version:"},
        {"Pri+Ovv+WSt+Acc", "Overview of Wave Statistics Models"},
        {"Pri+Ovv+All+Acc", "Global overview"},
    };
    std::int32_t st = 0;
    DADFTC("VERSION ID", "7.3-03", "NORESET", st);
    StartPrintDestinations();
    for (const auto& c : cases) {
        std::int32_t status = -9;
        const std::string printed = Printed(c.code, status);
        EXPECT_EQ(status, 0) << c.code;
        EXPECT_NE(printed.find(c.title), std::string::npos) << c.code << "\n" << printed;
    }
    EXPECT_EQ(Call("Pri+Xyz+Acc"), 1);
    EXPECT_EQ(Told(), (Lines{"** Callback to S/R PCPRIF is illegal. Action code:", "Pri+Xyz+Acc"}));
    EXPECT_EQ(Call("Pri+RVa+Acc+X"), 1);   // accept codes are compared whole
    EXPECT_EQ(Current(), 2);
}

TEST_F(Print, PreparesDialogs) {
    for (const char* key : {"Name", "Nam2", "WavDir"}) PutText(key, "X");
    EXPECT_EQ(Call("Pri+RVa+Upd"), 0);
    for (const char* key : {"Name", "Nam2", "WavDir"}) EXPECT_TRUE(IsUndefined(key)) << key;
    EXPECT_EQ(Call("Pri+Opt+Upd"), 0);
    EXPECT_EQ((Lines{TrimmedText("FulMaxI"), TrimmedText("DesWavI"), TrimmedText("WaDiOvI"), TrimmedText("H100I")}),
              (Lines{"Full", "No", "No", "No"}));
    EXPECT_EQ(Call("Pri+STS+Upd"), 0);
    EXPECT_EQ(TrimmedText("Dist"), "Rayleigh");
    EXPECT_EQ(TrimmedText("Input"), "Sea State Duration");
    // Outside multi-body mode the body item is not valid and the dialog still opens.
    EXPECT_EQ(Call("Pri+Mat+AdM+Upd"), 0);
    EXPECT_EQ(WdAiValidation("Body"), 0);
    EXPECT_EQ(TrimmedText("PreMod"), "Full Matrix");
    EXPECT_EQ(Call("Pri+Mat+Pot+Bdy+Upd"), 0);
}

TEST_F(Print, FillsLists) {
    // Nothing stored: empty lists, status 0, no message.
    EXPECT_EQ(Call("Pri+RVa+Nam+Fil"), 0);
    EXPECT_TRUE(ListTexts("Name").empty());
    EXPECT_TRUE(Told().empty());
    MakeCurrent(1);
    for (const char* name : {"COS2", "COS4"}) {
        std::string t = "WAV-SPR-COS2", text[3] = {" ", " ", " "};
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float par[1] = {0};
        EFFUNC("PUT", name, t, text, scale, n, par, st);
        ASSERT_EQ(st, 0);
    }
    std::string text(72, ' '), stats(8, ' ');
    float p = 0.5f;
    std::int32_t st = 0;
    RSFWDG("PUT", 90.0f, text, p, stats, st);
    RSFWDG("PUT", 0.0f, text, p, stats, st);
    MakeCurrent(2);
    EXPECT_EQ(Call("Pri+2ST+Spr+Fil"), 0);
    EXPECT_EQ(ListTexts("WavSpr"), (Lines{"COS2", "COS4", "NONE"}));
    EXPECT_EQ(Call("Pri+RVa+Di2+Fil"), 0);
    std::vector<float> dirs;
    std::int32_t n = 0;
    WdAiGetRvc("WavDi2", dirs, n);
    EXPECT_EQ(dirs, (std::vector<float>{0.0f, 90.0f}));
    EXPECT_EQ(Call("Pri+MRP+Nam+Fil"), 0);
    EXPECT_EQ(ListTexts("Name"), Lines{"MRP"});
    RsImport().modes = 2;
    EXPECT_EQ(Call("Pri+Mat+Tot+Ele+Fil"), 0);
    std::vector<std::int32_t> elements;
    WdAiGetIvc("Elem", elements, n);
    EXPECT_EQ(elements, (std::vector<std::int32_t>{11, 12, 21, 22}));
    // A matrix that does not exist: its own message, status 1.
    EXPECT_EQ(Call("Pri+Mat+AdM+Fre+Fil"), 1);
    EXPECT_FALSE(Told().empty());
    EXPECT_EQ(Current(), 2);
}

// Every accept code with what it reads and the calls it makes, in order.
TEST_F(Print, AcceptCodes) {
    DACHTC("BODY NAME", "BODY1");
    const struct Case {
        const char* code;
        std::function<void()> dialog;
        std::int32_t status;
    } cases[] = {
        // The long-term fatigue and workability tables are real (their own tests follow the
        // names and durations through): unknown fatigue names are reported and fail the command.
        {"Pri+LTF+Acc", [] { PutText("LTFTyp", "Rayleigh"); Names("ResNam", {"F1", "F2"}); Reals("DuratR", {3, 5}); PutText("Format", "Full"); },
         1},
        {"Pri+LTF+Acc", [] { PutText("LTFTyp", "Weibull"); Names("LrsNam", {"L1"}); PutText("SncD", "ZEVC-I"); Reals("Durat", {1}); },
         1},
        // So is the long-term response table: unknown names are reported and fail the command.
        {"Pri+LTR+Acc", [] { PutText("LTRTyp", "Slamming"); PutText("PoiNam", "P7"); }, 1},
        {"Pri+LTR+Acc", [] { PutText("LTRTyp", "Response Variable"); Names("ResNam", {"A", "B"}); }, 1},
        // The matrix and response-spectrum tables are real (their own tests follow the
        // arguments through): a matrix not stored is reported and fails the command.
        {"Pri+Mat+Vis+Acc", [] {}, 1},
        {"Pri+Mat+Tot+Acc", [] { PutText("PreMod", "Single Element"); Int("Elem", 33); PutText("Body", "IGNORED"); },
         1},
        {"Pri+RSp+Acc", [] { PutText("Spec", "Spectrum Statistics"); Ints("RefNum", {4, 5, 6}); }, 1},
        {"Pri+RCS+Acc", [] { PutText("Spec", "Spectrum Statistics"); Ints("RefNum", {4, 5}); }, 1},
        // The short-term table kinds are real (no stand-in log): a missing record is reported by
        // the environment library and fails the command (the others still print).
        {"Pri+STR+Acc", [] { Ints("RefNum", {9}); }, 1},
        // The second-order tables are real: an unknown transfer function prints no block and
        // fails the command; statistics of an unknown one fail too.
        {"Pri+RVa+Acc", [] { PutText("Order", "Second"); Names("Nam2", {"Q"}); Reals("WavDi1", {0, 30, 60}); Reals("WavDi2", {5, 10}); },
         1},
        {"Pri+2ST+Acc",
         [] { PutText("Freq", "Sum"); PutText("Order", "Second Order Only"); PutText("ResNam", " "); PutText("QtfSO", "SURGE2");
              PutText("WavSpc", "JS1"); PutText("WavSpr", "NONE"); PutReal("Dir", 30.0f); Reals("Prob", {0.01f});
              Int("Durat", 10800); },
         1},
        {"Pri+STF+Acc", [] { Reals("Durat", {3600}); Ints("RefD", {1, 2}); PutText("SncD", "SN1"); }, 1},
        // Input kind 4: the durations in the work list, the probabilities as levels.
        {"Pri+STS+Acc",
         [] { PutText("Dist", "Rice"); PutText("Input", "Sea State Duration and Probability of Exceedance");
              Reals("Dur", {3600, 7200}); Ints("RefDP", {3}); Reals("Probab", {0.1f, 0.01f}); },
         1},
        {"Pri+STS+Acc", [] { PutText("Dist", "Rayleigh"); PutText("Input", "Response Level"); Reals("Level", {1}); Ints("RefR", {3}); },
         1},
        // The point and curve tables are real (PointPrints follows the names through): names
        // not stored print nothing and fail the command.
        {"Pri+SPC+Acc", [] { Names("Name", {"C1"}); }, 1},
        {"Pri+SPP+Acc", [] { Names("Name", {"P1LONGNAME", "P2"}); }, 1},
        {"Pri+RMP+Acc", [] { Names("Name", {"R1"}); }, 1},
        {"Pri+Wor+Acc", [] { Names("Name", {"W1", "W2"}); }, 1},
    };
    for (const Case& c : cases) {
        BfResetAll();
        c.dialog();
        EXPECT_EQ(Call(c.code), c.status) << c.code;
        EXPECT_EQ(Current(), 2) << c.code;
    }
}

// Durations not above 0 and probabilities outside 0..1 refuse the print, naming the value,
// before anything is printed.
TEST_F(Print, ImpossibleDurationsAndProbabilitiesAreRefused) {
    const struct Case {
        const char* code;
        std::function<void()> dialog;
        const char* told;
    } cases[] = {
        {"Pri+STF+Acc", [] { Reals("Durat", {3600, -3600}); Ints("RefD", {1}); PutText("SncD", "SN1"); },
         "The sea state duration -3600.0 is not above 0"},
        {"Pri+STF+Acc", [] { Reals("Durat", {0}); Ints("RefD", {1}); PutText("SncD", "SN1"); },
         "The sea state duration 0.0 is"},
        {"Pri+STS+Acc", [] { PutText("Dist", "Rayleigh"); PutText("Input", "Probability of Exceedance");
                             Reals("Prob", {0.1f, 1.5f}); Ints("RefP", {3}); },
         "The probability 1.5 lies outside 0 to 1"},
        {"Pri+STS+Acc", [] { PutText("Dist", "Rayleigh"); PutText("Input", "Sea State Duration");
                             Reals("Durat", {-1}); Ints("RefD", {3}); },
         "The sea state duration -1.0 is"},
        {"Pri+STS+Acc", [] { PutText("Dist", "Rice"); PutText("Input", "Sea State Duration and Probability of Exceedance");
                             Reals("Dur", {3600}); Ints("RefDP", {3}); Reals("Probab", {-0.01f}); },
         "The probability -1.0E-02 lies outside 0 to 1"},
        {"Pri+LTF+Acc", [] { PutText("LTFTyp", "Rayleigh"); Names("ResNam", {"F1"}); Reals("DuratR", {-5}); PutText("Format", "Full"); },
         "The sea state duration -5.0 is"},
        {"Pri+2ST+Acc",
         [] { PutText("Freq", "Sum"); PutText("Order", "Second Order Only"); PutText("QtfSO", "SURGE2");
              PutText("WavSpc", "JS1"); PutText("WavSpr", "NONE"); PutReal("Dir", 30.0f); Reals("Prob", {1.5f});
              Int("Durat", 10800); },
         "The probability 1.5 lies outside 0 to 1"},
        {"Pri+2ST+Acc",
         [] { PutText("Freq", "Sum"); PutText("Order", "Second Order Only"); PutText("QtfSO", "SURGE2");
              PutText("WavSpc", "JS1"); PutText("WavSpr", "NONE"); PutReal("Dir", 30.0f); Reals("Prob", {0.01f});
              Int("Durat", -10800); },
         "The sea state duration -10800.0 is"},
    };
    for (const Case& c : cases) {
        BfResetAll();
        Told();
        c.dialog();
        EXPECT_EQ(Call(c.code), 1) << c.code << " " << c.told;
        std::string told;
        for (const std::string& l : Told()) told += l + "\n";
        EXPECT_NE(told.find(c.told), std::string::npos) << c.code << "\n" << told;
        EXPECT_NE(told.find("Operation terminated"), std::string::npos) << told;
        EXPECT_EQ(told.find("Table"), std::string::npos) << told;
    }
}

// The second-order statistics get the dialog's selection; an extreme that cannot be computed,
// even at the last level, leaves the command's status 0; failed statistics make it 1.
std::vector<std::string> statistics_calls;
std::int32_t statistics_status = 0;
void GivenMoments(std::string_view mode, std::string_view spectrum, std::string_view spreading, float direction,
                  float froude, std::string_view first, std::string_view sum, std::string_view difference,
                  std::int32_t required, std::int32_t use_sum, std::int32_t use_difference, float* result,
                  std::int32_t& status) {
    statistics_calls.push_back(std::string(mode) + " " + std::string(spectrum) + " " + std::string(spreading) + " " +
                               std::to_string(direction) + " " + std::to_string(froude) + " [" + std::string(first) +
                               "] [" + std::string(sum) + "] [" + std::string(difference) + "] " +
                               std::to_string(required) + std::to_string(use_sum) + std::to_string(use_difference));
    const float r[7] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::copy_n(r, 7, result);
    status = statistics_status;
}
void FailedMaximum(float, float, float, float, float, float, float, float& minimum, float&, std::int32_t& status) {
    minimum = -1.0f;
    status = 1;
}

TEST_F(Print, SecondOrderStatisticsStatus) {
    static constexpr Pri2stStatistics kGiven{GivenMoments, FailedMaximum};
    Pri2stSetStatistics(&kGiven);
    for (const std::int32_t moments : {0, -1}) {
        statistics_calls.clear();
        statistics_status = moments;
        BfResetAll();
        PutText("Freq", "All");
        PutText("Order", "Second Order Only");   // no first-order variable: none is asked for
        PutText("QtfD", "MOTDIF3");
        PutText("QtfS", "MOTSUM3");
        PutText("WavSpc", "JON1");
        PutText("WavSpr", "NONE");
        PutReal("Dir", 30.0f);
        Reals("Prob", {0.5f, 0.01f});
        Int("Durat", 10800);
        EXPECT_EQ(Call("Pri+2ST+Acc"), moments == 0 ? 0 : 1);
        ASSERT_FALSE(statistics_calls.empty());
        EXPECT_EQ(statistics_calls[0], "X JON1     NONE     30.000000 0.000000 [] [MOTSUM3] [MOTDIF3] 011");
        EXPECT_EQ(statistics_calls.size(), moments == 0 ? 2u : 1u);
        EXPECT_EQ(Current(), 2);
    }
    // A required transfer function missing from the selection: status 1 before any statistics.
    statistics_calls.clear();
    BfResetAll();
    PutText("Freq", "All");
    PutText("Order", "Second Order Only");
    PutText("QtfD", "MOTDIF3");
    EXPECT_EQ(Call("Pri+2ST+Acc"), 1);
    EXPECT_TRUE(statistics_calls.empty());
    Pri2stSetStatistics(nullptr);
}

// The messages when nothing is selected: the line, an empty line, severity 2, a new try.
TEST_F(Print, NothingSelected) {
    const struct {
        const char* code;
        std::function<void()> dialog;
        const char* message;
        std::int32_t new_try;
    } cases[] = {
        {"Pri+RVa+Acc", [] { PutText("Order", "First Order"); }, "No response variables selected", 1},
        {"Pri+RVa+Acc", [] { PutText("Order", "First Order"); Call("Pri+RVa+Upd"); }, "No response variables selected", 1},
        {"Pri+RVa+Acc", [] { PutText("Order", "Second Order"); Names("Nam2", {"Q"}); }, "No wave directions selected", 2},
        {"Pri+LTF+Acc", [] { PutText("LTFTyp", "Rayleigh"); Names("ResNam", {"F"}); }, "No durations specified", 1},
        {"Pri+RSp+Acc", [] { PutText("Spec", "Spectrum Statistics"); }, "No response spectra selected", 1},
        {"Pri+RCS+Acc", [] { PutText("Spec", "Spectrum Statistics"); }, "No response cross spectra selected", 1},
        {"Pri+STF+Acc", [] { Reals("Durat", {1}); }, "No response spectra selected", 2},
        {"Pri+STR+Acc", [] {}, "No short term responses selected", 1},
        {"Pri+STS+Acc", [] { PutText("Dist", "Rice"); PutText("Input", "Response Level"); }, "No levels specified", 1},
        {"Pri+SPC+Acc", [] {}, "No speed-curves selected", 1},
        {"Pri+SPP+Acc", [] {}, "No specific point selected", 1},
        {"Pri+RMP+Acc", [] {}, "No relative motion point selected", 1},
        {"Pri+Wor+Acc", [] {}, "No workability analysis selected", 1},
    };
    for (const auto& c : cases) {
        BfResetAll();
        c.dialog();
        EXPECT_EQ(Call(c.code), 1) << c.code;
        EXPECT_EQ(Told(), (Lines{std::string("** ") + c.message, ""})) << c.code;
        EXPECT_EQ(NewTryValue(), c.new_try) << c.code;
    }
}

TEST_F(Print, FirstOrderDirectionsNotStored) {
    const float w[2] = {0.5f, 1.0f}, v[2] = {1.0f, 2.0f};
    std::string type = "BODY-MOTION", text[3] = {" ", " ", " "};
    std::int32_t complex = 1, st = 0, n = 2;
    float depth = 0.0f;
    RSTRCC("PUT", "HEAVE", type, text, complex, depth, st);
    RSTRDP("HEAVE", 0.0f, 0.0f, n, w, v, v, st);
    RSTRDP("HEAVE", 0.0f, 0.1f, n, w, v, v, st);
    ASSERT_EQ(st, 0);
    PutText("Order", "First Order");
    Names("Name", {"HEAVE"});
    Reals("WavDir", {45.0f, 0.0f});
    // PRIRVA is the real table: it prints to the screen destination, which this test has not
    // started; only the messages and the status matter here.
    EXPECT_EQ(Call("Pri+RVa+Acc"), 0);
    const Lines told = Told();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[0], "* Wave direction 45.0     is not available for response variable HEAVE");
}

// The element list offers only the matrix's elements; a code outside it that reaches the
// table anyway (an older journal, a programmed value) is refused by name at level 1.
// An element outside the matrix is refused: nothing printed, the command fails.
TEST_F(Print, MatrixElementOutsideTheMatrix) {
    DACHTC("BODY NAME", "BODY1");
    StoreMatrix("BODY1", "ADDMASS", 6, {0.5f, 1.0f});
    for (const std::int32_t element : {70, 33}) {
        AICLBF();
        PutText("PreMod", "Single Element");
        Int("Elem", element);
        EXPECT_EQ(Call("Pri+Mat+AdM+Acc"), element == 70 ? 1 : 0) << element;   // refused: not printed
        const Lines told = Told();
        const Lines refused = {"* Element code 70 names no element of a matrix of 6 modes:", "it is not printed"};
        EXPECT_EQ(told, element == 70 ? refused : Lines{}) << element;
    }
}

TEST_F(Print, OptionsAndMatrixBlock) {
    PutText("FulMaxI", "Maximum");
    PutText("DesWavI", "Yes");
    PutReal("Cutper", 4.0f);
    PutText("WaDiOvI", "No");
    PutText("H100I", "Yes");
    PutReal("H100R", 27.5f);
    EXPECT_EQ(Call("Pri+Opt+Acc"), 0);
    EXPECT_EQ(PcPrint().full_table, 0);
    EXPECT_EQ(PcPrint().design_wave, 1);
    EXPECT_EQ(PcPrint().cutoff_period, 4.0f);
    EXPECT_EQ(PcPrint().h100_flag, 1);
    EXPECT_EQ(PcPrint().h100_height, 27.5f);
    EXPECT_EQ(Call("Pri+Opt+Upd"), 0);
    EXPECT_EQ(TrimmedText("H100I"), "Yes");
    BfResetAll();
    PutText("FulMaxI", "Maximum");
    PutText("DesWavI", "No");
    EXPECT_EQ(Call("Pri+Opt+Acc"), 0);
    EXPECT_EQ(PcPrint().design_wave, 0);
    EXPECT_EQ(PcPrint().direction_override, 0);
    // The matrix block: any event of its dialog; unreadable starts become 1.
    PutText("UDij", "Yes");
    EXPECT_EQ(Call("Pri+Mat+Opt+Upd"), 0);
    EXPECT_EQ(PcPrint().matrix_block, 1);
    EXPECT_EQ(PcPrint().block_row, 1);
    EXPECT_EQ(PcPrint().block_column, 1);
}

// Points are read in "Common Data" whatever data set is current; a name not stored gets the
// access routine's message and the next one prints.
TEST_F(Print, PointPrints) {
    MakeCurrent(1);
    const float p[3] = {1.0f, 2.0f, 3.0f};
    std::int32_t st = 0;
    RSSPPC(1, "P2", "Second point", p, st);
    ASSERT_EQ(st, 0);
    MakeCurrent(2);
    StartPrintDestinations();
    Messages().clear();
    Names("Name", {"NONE", "P2"});
    std::int32_t status = -9;
    const std::string printed = Printed("Pri+SPP+Acc", status);
    EXPECT_EQ(status, 1);   // NONE does not exist: said, and the command fails after P2 is printed
    EXPECT_NE(printed.find("Specific Points"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" P2        1.000E+00  2.000E+00  3.000E+00 Second point"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("NONE"), std::string::npos) << printed;
    EXPECT_EQ(Told(), (Lines{"** Specific point: NONE     does not exist"}));
    EXPECT_EQ(Current(), 2);
}

// A name that does not exist fails the print, naming it; with no other name nothing is printed.
// A list with nothing to offer refuses the dialog, saying what does not exist.
TEST_F(Print, WhatDoesNotExistFailsThePrint) {
    const struct {
        const char* code;
        const char* list;
        const char* title;
    } names[] = {
        {"Pri+SPP+Acc", "Name", "Specific Points"},
        {"Pri+RMP+Acc", "Name", "Specific Points"},
        {"Pri+Wor+Acc", "Name", "Workability"},
        {"Pri+LTR+Acc", "ResNam", "Long term response"},
    };
    StartPrintDestinations();
    for (const auto& c : names) {
        SCOPED_TRACE(c.code);
        BfResetAll();
        PutText("LTRTyp", "Response Variable");
        Names(c.list, {"NOSUCH"});
        Messages().clear();
        std::int32_t status = -9;
        const std::string printed = Printed(c.code, status);
        EXPECT_EQ(status, 1);
        const Lines told = Told();
        EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                                [](const std::string& l) { return l.find("NOSUCH") != std::string::npos; }))
            << ::testing::PrintToString(told);
        EXPECT_EQ(printed.find(c.title), std::string::npos) << printed;
        EXPECT_EQ(Current(), 2);
    }
    const struct {
        const char* code;
        const char* said;
    } lists[] = {
        {"Pri+SPP+Nam+Fil", "** No specific points exist: there is nothing to print."},
        {"Pri+RMP+Nam+Fil", "** No relative motion points exist: there is nothing to print."},
        {"Pri+Wor+Nam+Fil", "** No workability analyses exist: there is nothing to print."},
        {"Pri+SPC+Nam+Fil", "** No speed-reduction curves exist: there is nothing to print."},
        {"Pri+RSp+MNm+Fil", "** No response spectra exist: there is nothing to print."},
        {"Pri+STS+RfD+Fil", "** No response spectra exist: there is nothing to print."},
        {"Pri+STR+Num+Fil", "** No short term responses exist: there is nothing to print."},
    };
    for (const auto& c : lists) {
        BfResetAll();
        Messages().clear();
        EXPECT_EQ(Call(c.code), 1) << c.code;
        EXPECT_EQ(Told(), Lines{c.said}) << c.code;
        EXPECT_EQ(Current(), 2);
    }
}

TEST_F(Print, MotionReferencePoint) {
    std::vector<float> mrp = {0, 0, 0, 1, 2, 3};
    std::int32_t st = 0;
    DAPURA("MRP", 6, mrp.data(), 1, st);
    // Directory 3 reads from index 4.
    MakeCurrent(3);
    StartPrintDestinations();
    std::int32_t status = -9;
    const std::string printed = Printed("Pri+MRP+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(printed.find(" MRP       1.000E+00  2.000E+00  3.000E+00 Motion Reference Point"), std::string::npos)
        << printed;
    EXPECT_EQ(Current(), 3);
    MakeCurrent(1);
    EXPECT_EQ(Call("Pri+MRP+Acc"), 1);
    EXPECT_EQ(Told(), (Lines{"** No motion reference point is", "assigned in the COMMON data", ""}));
}


// A table the writer refuses to start (here a column wider than a narrowed print file's line)
// fails the command with a message naming the column, and the print file gets nothing.
TEST_F(Print, RefusedStartFailsTheCommand) {
    std::int32_t st = 0;
    DADFTC("VERSION ID", "7.3-03", "NORESET", st);
    StartPrintDestinations();
    int ps = 0;
    std::int32_t pos = 0;
    PTSDST("FILE", pos, ps);
    PTDSIZ(pos, 0, 40, ps);
    const struct {
        const char* code;
        Lines told;
    } cases[] = {
        {"Pri+Lim+Acc",
         {"** Print table POINTS is not printed: column 1 (Text1) takes 50 characters,",
          "more than a line of the 40 characters of destination FILE."}},
        {"Pri+Ovv+RVa+Acc",
         {"** Print table NAMEOV is not printed: column 2 (Description) takes 50 characters,",
          "more than a line of the 40 characters of destination FILE."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::int32_t status = -9;
        const std::string printed = Printed(c.code, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(printed, "");
    }
    // The line wide enough again, the same command prints.
    PTDSIZ(pos, 0, 79, ps);
    std::int32_t status = -9;
    EXPECT_NE(Printed("Pri+Lim+Acc", status).find("Limitations in version:"), std::string::npos);
    EXPECT_EQ(status, 0);
}

// A print file that cannot take the print (the file-size limit stands in for a full disk) fails
// the command with a message, in a child process.
TEST_F(Print, PrintFileWriteFailureFailsTheCommand) {
    std::int32_t st = 0;
    DADFTC("VERSION ID", "7.3-03", "NORESET", st);
    StartPrintDestinations();
    auto run = [&] {
        const rlimit limit{1024, 1024};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::int32_t status = -9;
        Printed("Pri+Lim+Acc", status);
        const Lines told = Told();
        std::fprintf(stderr, "status %d\n", status);
        for (const std::string& line : told) std::fprintf(stderr, "%s\n", line.c_str());
        std::_Exit(status == 1 ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "^status 1\n\\*\\* Writing the print file failed \\(the disk may be full\\): the print is not "
                "complete.\nERROR DURING WRITE\nThe cut print file is removed:\ntable.LIS\n$");
}

}  // namespace
}  // namespace quillane::shelltest
