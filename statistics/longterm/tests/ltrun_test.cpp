// The environment of a long-term run and CREATE / CHANGE LONG TERM RESPONSE through the back
// end: pairs and their generated spectra, refusals, the stored LTC/LTD records with and
// without the Weibull fit, slamming, and the clean-up of the generated spectra.
#include <cmath>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/tests/lt_fixture.h"

namespace quillane::rsptest {
namespace {

struct LtdRecord {
    std::int32_t status = -9, count = 0, npar = 0;
    float qjf[10] = {}, xdm[10] = {}, par[10] = {};
};

class LtRun : public LongTermTest {
protected:
    static LtdRecord Record(const char* name, float dir, float froude) {
        LtdRecord s;
        s.count = 10;
        s.npar = 10;
        RSLTDG(name, dir, froude, s.count, s.qjf, s.xdm, s.npar, s.par, s.status);
        return s;
    }
    // Everything stored for the long-term response of the name, as text: type, texts, the lists
    // of directions and Froude numbers, and each record's levels and parameters.
    static std::string Snapshot(const char* name) {
        std::string type(16, ' '), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)}, out;
        std::int32_t st = -9;
        RSLTCC("GET", name, type, text, st);
        if (st != 0) return "none";
        out = type + "|" + text[0] + "|" + text[1] + "|" + text[2] + "\n";
        std::vector<float> dirs(400), froudes(100);
        std::int32_t nd = 0, nf = 0;
        RSLTCL(name, nd, dirs, nf, froudes, st);
        for (std::int32_t f = 0; f < nf; ++f)
            for (std::int32_t d = 0; d < nd; ++d) {
                const LtdRecord r =
                    Record(name, dirs[static_cast<std::size_t>(d)], froudes[static_cast<std::size_t>(f)]);
                out += ::testing::PrintToString(std::vector<float>{dirs[static_cast<std::size_t>(d)],
                                                                   froudes[static_cast<std::size_t>(f)]}) +
                    ::testing::PrintToString(std::vector<float>(r.qjf, r.qjf + r.count)) +
                    ::testing::PrintToString(std::vector<float>(r.xdm, r.xdm + r.count)) +
                    ::testing::PrintToString(std::vector<float>(r.par, r.par + r.npar)) + "\n";
            }
        return out;
    }
    static void Retype(const char* name, const char* type) {
        std::string t = Pad(type, 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 1, st = 0;
        float depth = 0.0f;
        RSTRCC("GET", name, t, text, cpx, depth, st);
        t = Pad(type, 16);
        RSTRCC("PUT", name, t, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Back(const char* action, const char* kind, const std::vector<float>& dirs,
                             const std::vector<std::string>& names) {
        Text("LTRTyp", kind);
        const bool nw = std::string_view(kind) == "No Weibull-fit";
        Reals(nw ? "WavDi1NW" : "WavDi1", dirs);
        Names(nw ? "ResNamNW" : "ResNam", names);
        std::int32_t st = -9;
        CRELTR(action, st);
        return st;
    }
};

TEST_F(LtRun, PairsSharePeriodsWithinTheToleranceAndTheShapeName) {
    Statistics("SC1", "SCATTER", {{1, 8.0f, 0.25f, "JS"}, {2, 8.25f, 0.25f, "JS"}, {3, 8.0f, 0.25f, "PMS"}, {1, 8.5f, 0.25f, "JS"}});
    Statistics("TP1", "HSTP-SCATTER", {{2, 10.0f, 0.5f, "PMS"}, {2, 10.0f, 0.5f, "JS"}});
    Direction(0, 0.5f, "SC1");
    Direction(90, 0.4995f, "TP1");
    EXPECT_EQ(Env({0, 90}), 0);
    const LtEnvironment& e = LTENV();
    EXPECT_EQ(e.alldir, 1);
    const LtDirection& d = e.dir[0];
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.pairs, 3);
    EXPECT_EQ(d.cell_pair, (std::vector<std::int32_t>{1, 1, 2, 3}));
    EXPECT_EQ(d.pair_cells[0], (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(d.hs_max, 3.0f);
    EXPECT_EQ(d.pair_name[2], "L_1_3   ");
    const Result js = Common("L_1_1"), pm = Common("L_1_2");
    EXPECT_EQ(js.type, "WAV-SPC-JONSWAP");
    ASSERT_EQ(js.par.size(), 9U);
    EXPECT_EQ(js.par[1], 1.0f);
    EXPECT_EQ(js.par[2], 8.0f);
    EXPECT_EQ(js.par[5], 3.3f);
    EXPECT_EQ(js.w.size(), 1001U);
    EXPECT_EQ(pm.type, "WAV-SPC-PM");
    EXPECT_EQ(pm.par[2], 8.0f);   // a plain scatter keeps its periods
    // Peak periods: PM divided by 1.4077158, JONSWAP from Hs and Tp (period returned as Tz).
    const Result pmp = Common("L_2_1"), jsp = Common("L_2_2");
    EXPECT_NEAR(pmp.par[2], 10.0f / 1.4077158f, 1e-5f);
    EXPECT_LT(jsp.par[2], 9.5f);
    // Unit Hs: 4 sqrt(m0) of the PM ordinates is near 1 over the grid.
    double m0 = 0;
    for (std::size_t i = 1; i < pmp.w.size(); ++i) m0 += 0.5 * (pmp.s[i] + pmp.s[i - 1]) * (pmp.w[i] - pmp.w[i - 1]);
    EXPECT_GT(4.0 * std::sqrt(m0), 0.8);
}

// Spectrum cells: each cell its own spectrum and Hs, counted by their probabilities (the record
// keeps no Hs or period). Statistics without cells, or whose cells name a spectrum or a spreading
// function that is gone, are refused naming the cell, the statistics and the direction, and the
// run stores nothing.
TEST_F(LtRun, SpectrumCellsAreSetUpOrRefusedWithTheirChain) {
    Flat("SP1", 0.3f, 1.5f, 50, 0.5f, "WAV-SPC-JONSWAP", 7.0f);
    Function("SP2", "WAV-SPC-PM", {1001, 3.0f, 9.0f});
    CosineSpreading("COS2", 2);
    Statistics("WC", "WAVSPEC-CELL", {{0, 0, 0.6f, "SP1", "COS2"}, {0, 0, 0.4f, "SP2"}});
    Direction(0, 1.0f, "WC");
    ASSERT_EQ(Env({0}), 0);
    const LtDirection& d = LTENV().dir[0];
    EXPECT_EQ(d.kind, 3);
    EXPECT_EQ(d.cells, 2);
    EXPECT_EQ(d.cell_hs, (std::vector<float>{2.0f, 3.0f}));
    EXPECT_EQ(d.cell_prb, (std::vector<float>{0.6f, 0.4f}));
    EXPECT_EQ(d.cell_spc, (std::vector<std::string>{"SP1     ", "SP2     "}));
    EXPECT_EQ(d.hs_max, 3.0f);
    Told();

    Statistics("EMPTY", "WAVSPEC-CELL", {});
    Statistics("NOSP", "WAVSPEC-CELL", {{0, 0, 0.5f, "SP1"}, {0, 0, 0.5f, "GONE"}});
    Statistics("NOSPR", "WAVSPEC-CELL", {{0, 0, 1.0f, "SP1", "COS9"}});
    Statistics("SCNOSPR", "SCATTER", {{1, 8, 1.0f, "JS", "COS9"}});
    Statistics("SCEMPTY", "SCATTER", {});
    const struct {
        const char* statistics;
        std::int32_t status;
        std::vector<const char*> lines;
    } cases[] = {
        {"EMPTY", -1, {"Wave statistics with name EMPTY    holds no cells", "but is referred from direction    4.500E+01"}},
        {"SCEMPTY", -1, {"Wave statistics with name SCEMPTY  holds no cells"}},
        {"NOSP", 1, {"Wave spectrum GONE     does not exist", "but is named by cell     2 of wave statistics NOSP",
                     "referred from direction    4.500E+01"}},
        {"NOSPR", 1, {"Wave spreading function COS9     does not exist", "but is named by wave statistics NOSPR",
                      "referred from direction    4.500E+01"}},
        {"SCNOSPR", -1, {"Wave spreading function COS9     does not exist", "but is named by wave statistics SCNOSPR"}},
    };
    for (const auto& c : cases) {
        Direction(45, 1.0f, c.statistics);
        for (std::int32_t mode : {1, 2, 3}) {
            EXPECT_EQ(Env({45}, 0.5f, mode), c.status) << c.statistics << " mode " << mode;
            const Lines told = Told();
            for (const char* line : c.lines) EXPECT_TRUE(ToldAny(told, line)) << c.statistics << ": " << line;
            EXPECT_TRUE(ToldAny(told, mode == 1 ? "Cannot calculate long term response"
                                      : mode == 2 ? "Cannot perform workability analysis"
                                                  : "Cannot calculate long term fatigue"))
                << c.statistics;
            EXPECT_FALSE(AnyGenerated()) << c.statistics;
        }
    }
}

// Directions sharing a scatter diagram generate equal spectra: each is stored whole under its
// own name, and the later ones are noted as twins of the first, which the run's statistics use.
TEST_F(LtRun, EqualGeneratedSpectraAreStoredEachAndNamedByTheFirst) {
    Statistics("SC1", "SCATTER", {{1, 8.0f, 0.5f, "JS"}, {2, 9.0f, 0.5f, "PMS"}});
    Statistics("SC2", "SCATTER", {{1, 9.0f, 0.5f, "PMS"}, {2, 8.5f, 0.5f, "JS"}});
    Direction(0, 0.4f, "SC1");
    Direction(90, 0.3f, "SC1");
    Direction(180, 0.3f, "SC2");
    ASSERT_EQ(Env({0, 90, 180}), 0);
    const LtEnvironment& e = LTENV();
    const struct {
        const char* name;
        const char* canonical;
    } cases[] = {{"L_1_1   ", "L_1_1   "}, {"L_1_2   ", "L_1_2   "}, {"L_2_1   ", "L_1_1   "},
                 {"L_2_2   ", "L_1_2   "}, {"L_3_1   ", "L_1_2   "}, {"L_3_2   ", "L_3_2   "}};
    for (const auto& c : cases) {
        EXPECT_EQ(e.Canonical(c.name), c.canonical) << c.name;
        const Result own = Common(c.name), first = Common(c.canonical);
        EXPECT_EQ(own.type, first.type) << c.name;
        EXPECT_EQ(own.par, first.par) << c.name;
        ASSERT_EQ(own.s.size(), 1001U) << c.name;
        EXPECT_EQ(own.s, first.s) << c.name;
    }
    EXPECT_NE(Common("L_3_2").par[2], Common("L_1_1").par[2]);
}

TEST_F(LtRun, GeneratedNames) {
    EXPECT_EQ(LtPairName(12, 345), "L_12_345");
    EXPECT_EQ(LtPairName(3, 1), "L_3_1   ");
    EXPECT_EQ(LtPairName(7, 1234), "L_7_1234");
    EXPECT_EQ(LtPairName(10, 1000), "");
}

TEST_F(LtRun, ProbabilitySumAndZeroProbabilityDirections) {
    Statistics("SC1", "SCATTER", {{1, 8.0f, 1.0f, "JS"}});
    Direction(0, 0.5f, "SC1");
    Direction(90, 0.498f, "SC1");
    EXPECT_EQ(Env({0, 90}), 0);
    EXPECT_EQ(LTENV().alldir, 0);
    EXPECT_TRUE(ToldAny(Told(), "Sum of wave direction probabilities is"));
    // A zero-probability direction stores zeros whatever its slot held before.
    Direction(180, 0.0f, "SC1");
    EXPECT_EQ(Env({0, 180}), 0);
    EXPECT_TRUE(ToldAny(Told(), "Direction probability is set to zero. Long term"));
    EXPECT_EQ(LTENV().dir[1].cells, 0);
    EXPECT_EQ(LTENV().dir[1].probability, 0.0f);
    EXPECT_EQ(LTENV().alldir, 0);
}

TEST_F(LtRun, RefusalsBeforeAnythingIsWritten) {
    Statistics("SC1", "SCATTER", {{1, 8.0f, 1.0f, "JS"}, {1, 9.0f, 1.0f, "JS"}});
    Direction(0, 1.0f, "SC1");
    // A user's spectrum of a generated name is neither replaced nor deleted.
    Function("L_1_2", "WAV-SPC-PM", {1001, 1, 9});
    EXPECT_EQ(Env({0}), -1);
    EXPECT_TRUE(ToldAny(Told(), "Wave spectrum L_1_2    exists and would be replaced"));
    EXPECT_EQ(Common("L_1_2").par.size(), 3U);
    EXPECT_TRUE(Common("L_1_1").type.empty());
    // More than 36 directions; a direction without its record; an Ochi-Hubble shape.
    EXPECT_EQ(Env(std::vector<float>(37, 0.0f)), -1);
    EXPECT_EQ(Env({45}), -1);
    EXPECT_TRUE(ToldAny(Told(), "No wave direction record for direction"));
    Function("OH1", "WAV-SHA-OCHIHUBB", {0.0f});
    Statistics("SC2", "SCATTER", {{1, 8.0f, 1.0f, "OH1"}});
    Direction(30, 1.0f, "SC2");
    EXPECT_EQ(Env({30}), -1);
    EXPECT_TRUE(Common("L_1_1").type.empty());
    // A Nordenstrom model too large for the cell table.
    std::vector<float> par(16 + 5, 1.0f);
    par[3] = 1;
    par[4] = 30;
    par[5] = 30;
    Statistics("NO1", "NORDENSTROM", {{1, 1, 1, "JS"}}, par);
    Direction(60, 1.0f, "NO1");
    EXPECT_EQ(Env({60}), -1);
    EXPECT_TRUE(ToldAny(Told(), "model: at most 625 cells"));
    // A missing shape: General Gamma with L 5 and N 4.
    Statistics("SC3", "SCATTER", {{1, 8.0f, 1.0f, "NOSHAPE"}});
    Direction(120, 1.0f, "SC3");
    EXPECT_EQ(Env({120}), 0);
    EXPECT_TRUE(ToldAny(Told(), "General Gamma shape assumed"));
    const Result g = Common("L_1_1");
    EXPECT_EQ(g.type, "WAV-SPC-GAMMA");
    EXPECT_EQ(g.par, (std::vector<float>{0, 1, 8, 0, 5, 4}));
}

TEST_F(LtRun, CreateWithTheWeibullFit) {
    TwoDirections();
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE"}), 0);
    for (float fr : {0.0f, 0.1f})
        for (float d : {0.0f, 90.0f}) {
            const LtdRecord s = Record("HEAVE", d, fr);
            ASSERT_EQ(s.status, 0) << d << " " << fr;
            EXPECT_EQ(s.count, 5);
            EXPECT_EQ(std::vector<float>(s.qjf, s.qjf + 5), (std::vector<float>{2, 4, 6, 8, 10}));
            EXPECT_EQ(s.npar, 9);
            EXPECT_EQ(s.par[0], 1.0f);   // S = L for a heave motion
            EXPECT_EQ(s.par[1], 0.5f);
            EXPECT_GE(s.par[2], 1.0f);
            EXPECT_GT(s.par[3], 0.0f);
            EXPECT_EQ(s.par[8], 1.0f);
            for (int k = 1; k < 5; ++k) EXPECT_GT(s.xdm[k], s.xdm[k - 1]);
            // The level at 10^-n from the stored parameters.
            EXPECT_NEAR(s.xdm[1], s.par[4] * std::pow(4.0f * 2.3025851f, 1.0f / s.par[5]), 1e-3f * s.xdm[1]);
        }
    const LtdRecord all = Record("HEAVE", 361.0f, 0.0f);
    ASSERT_EQ(all.status, 0);
    EXPECT_EQ(all.npar, 8);
    EXPECT_EQ(all.par[1], 0.0f);
    EXPECT_EQ(all.par[2], 0.0f);
    EXPECT_GT(all.xdm[4], 0.0f);
    EXPECT_FALSE(AnyGenerated());
    // CREATE again: refused, nothing else; CHANGE with one direction deletes the other.
    Told();
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "Long term response already exist for HEAVE"));
    Direction(0, 1.0f, "SC1");
    EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0}, {"HEAVE"}), 0);
    EXPECT_EQ(Record("HEAVE", 0, 0).status, 0);
    EXPECT_NE(Record("HEAVE", 90, 0).status, 0);
    EXPECT_EQ(Record("HEAVE", 361, 0).status, 0);
    EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0}, {"PITCH"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "Long term response does not exist for PITCH"));
    // A list with one name that cannot be changed changes none of them.
    EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE", "PITCH"}), 1);
    EXPECT_NE(Record("HEAVE", 90, 0).status, 0);
    // A name without a transfer function is refused before any response is computed.
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"GONE"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "Transfer function named GONE"));
    EXPECT_FALSE(EFEXIS("LTC.NAM", " ", "GONE"));
    EXPECT_FALSE(AnyGenerated());
}

// A CHANGE of several long-term responses that fails part-way (the variable failing first, in the
// middle, last, or alone) leaves every named response as it was: its texts, its lists and every
// record's numbers; it says why and fails. The same command that succeeds replaces them.
TEST_F(LtRun, AChangeThatFailsPartWayLeavesEveryNamedResponseAsItWas) {
    TwoDirections();
    std::vector<float> dirs;
    for (int d = 0; d <= 180; d += 30) dirs.push_back(static_cast<float>(d));
    Transfer("PITCH", dirs, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), Unit);
    Transfer("ROLL", dirs, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), [](float, float, float) {
        return std::pair<float, float>{0.5f, 0.25f};
    });
    const std::vector<std::string> all = {"HEAVE", "PITCH", "ROLL"};
    ASSERT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, all), 0);
    std::vector<std::string> before;
    for (const std::string& n : all) before.push_back(Snapshot(n.c_str()));
    const struct {
        std::vector<std::string> names;
        const char* failing;   // made a drift force for the command
    } cases[] = {
        {all, "HEAVE"},
        {all, "PITCH"},
        {all, "ROLL"},
        {{"PITCH"}, "PITCH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        Told();
        Retype(c.failing, "DRIFT-FORCE");
        EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0}, c.names), 1);
        Retype(c.failing, "BODY-MOTION");
        const Lines told = Told();
        EXPECT_TRUE(ToldAny(told, "Cannot create long term response for drift forces"))
            << ::testing::PrintToString(told);
        EXPECT_TRUE(ToldAny(told, "Nothing is changed.")) << ::testing::PrintToString(told);
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Snapshot(all[i].c_str()), before[i]) << all[i];
        EXPECT_FALSE(AnyGenerated());
    }
    // A setting the run cannot do without fails the first variable: the same.
    const std::int32_t none[10] = {}, levels[10] = {2, 4, 6, 8, 10};
    std::int32_t st = 0;
    DAPUIA("L_T_PROBABILITY", 10, none, 1, st);
    EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0}, all), 1);
    DAPUIA("L_T_PROBABILITY", 10, levels, 1, st);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Snapshot(all[i].c_str()), before[i]) << all[i];
    // The command that succeeds replaces every one: direction 90 is gone.
    EXPECT_EQ(Back("Cha+LTR+Acc", "Response Variable", {0}, all), 0);
    for (const std::string& n : all) {
        EXPECT_EQ(Record(n.c_str(), 0, 0).status, 0) << n;
        EXPECT_NE(Record(n.c_str(), 90, 0).status, 0) << n;
    }
    // Nothing set aside is left behind.
    std::int32_t count = 0;
    RSNAMN("LTC.NAM", " ", count);
    EXPECT_EQ(count, 3);
}

// A failure met in a direction's distribution (a short-term or long-term switch its routines do
// not know) fails the run with the routine's reason, the variable and the direction named.
TEST_F(LtRun, AFailureInTheDistributionFailsTheRun) {
    TwoDirections();
    const struct {
        std::int32_t LtDirection::*field;
        const char* told;
    } cases[] = {
        {&LtDirection::iswstd, "UNKNOWN SHORT TERM DISTRIBUTION AS"},
        {&LtDirection::iswltd, "ERROR IN INPUT TO S/R CHCKPR: ISWLTD ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        ASSERT_EQ(Env({0, 90}), 0);
        LTENV().dir[1].*c.field = 7;
        Told();
        const float dirs[2] = {0.0f, 90.0f};
        std::int32_t st = -9;
        LTRESP("HEAVE", 2, 0, 0, 1025.0f, 9.81f, 1.0f, 0.0f, dirs, 0.0f, 0.0f, st);
        EXPECT_EQ(st, -1);
        const Lines told = Told();
        EXPECT_TRUE(ToldAny(told, c.told)) << ::testing::PrintToString(told);
        EXPECT_TRUE(ToldAny(told, "Cannot calculate long term response for HEAVE    at wave direction   90.000"))
            << ::testing::PrintToString(told);
        RSDELF("HEAVE", "RESPONSE", st);
    }
}

// The sea states of one pair spectrum share their statistics only under the same spreading
// function: a pair whose cells alternate between long-crested and spread seas gets both.
TEST_F(LtRun, SeaStatesOfOnePairShareStatisticsByTheirSpreading) {
    Statistics("SC1", "SCATTER", {{1, 8, 0.25f, "JS"}, {2, 8, 0.25f, "JS", "COS2"}, {3, 8, 0.25f, "JS"},
                                  {4, 8, 0.25f, "JS", "COS2"}});
    CosineSpreading("COS2", 2);
    Direction(0, 1.0f, "SC1");
    std::vector<float> dirs;
    for (int d = 0; d <= 180; d += 30) dirs.push_back(static_cast<float>(d));
    Transfer("HEAVE", dirs, {0.0f}, Ramp(0.1f, 2.0f, 40), [](float d, float, float w) {
        return std::pair<float, float>{(1.0f + d / 90.0f) / (1.0f + w), 0.0f};
    });
    ASSERT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0}, {"HEAVE"}), 0);
    EXPECT_EQ(LTENV().dir[0].pairs, 1);
    const LtSeaTables& tab = SEATAB();
    EXPECT_GT(tab.r[0], 0.0f);
    EXPECT_EQ(tab.r[2], tab.r[0]);
    EXPECT_EQ(tab.t[2], tab.t[0]);
    EXPECT_EQ(tab.r[3], tab.r[1]);
    EXPECT_EQ(tab.t[3], tab.t[1]);
    // Spread over directions whose amplitudes grow away from 0 degrees: a larger response.
    EXPECT_GT(tab.r[1], tab.r[0] * 1.05f);
}

TEST_F(LtRun, CreateWithoutTheFit) {
    TwoDirections(0.5f, 0.4f);
    EXPECT_EQ(Back("Cre+LTR+Acc", "No Weibull-fit", {0, 90}, {"HEAVE"}), 0);
    const LtdRecord s = Record("HEAVE", 90, 0.1f);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.count, 10);
    EXPECT_EQ(std::vector<float>(s.qjf, s.qjf + 10), (std::vector<float>{2, 4, 6, 8, 10, 1, 5, 10, 50, 100}));
    EXPECT_EQ(s.npar, 9);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(s.par[i], 0.0f);
    for (int k = 1; k < 5; ++k) EXPECT_GT(s.xdm[k], s.xdm[k - 1]);
    for (int k = 6; k < 10; ++k) EXPECT_GT(s.xdm[k], s.xdm[k - 1]);
    EXPECT_NE(Record("HEAVE", 361, 0).status, 0);   // probabilities sum to 0.9
    EXPECT_FALSE(AnyGenerated());
}

TEST_F(LtRun, TorsethaugenCellsHaveTheirOwnSpectraAndLoseThemAfterTheRun) {
    TorsethaugenShape("TS");
    Statistics("ST", "SCATTER", {{2, 8, 0.5f, "TS"}, {4, 8, 0.5f, "TS"}});
    Direction(0, 1.0f, "ST");
    EXPECT_EQ(Env({0}), 0);
    const LtDirection& d = LTENV().dir[0];
    EXPECT_EQ(d.pair_name[0], "HSDP    ");
    EXPECT_EQ(d.cell_spc[1], "L_1_2   ");
    const Result own = Common("L_1_2");
    EXPECT_EQ(own.type, "WAV-SPC-TH");
    ASSERT_EQ(own.par.size(), 6U);
    EXPECT_EQ(own.par[1], 4.0f);
    EXPECT_EQ(own.par[5], 3.0f);
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f}, Ramp(0.1f, 2.0f, 40), Unit);
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0}, {"HEAVE"}), 0);
    EXPECT_EQ(Record("HEAVE", 0, 0).status, 0);
    EXPECT_FALSE(AnyGenerated());
}

TEST_F(LtRun, APairAndATorsethaugenSeaStateNeverShareAGeneratedName) {
    // Cell 2 is a Torsethaugen sea state (L_1_2) and the second pair is a JONSWAP one (L_1_2).
    TorsethaugenShape("TS");
    Statistics("ST", "SCATTER", {{2, 8, 0.5f, "TS"}, {4, 8, 0.25f, "TS"}, {2, 6, 0.25f, "JS"}});
    Direction(0, 1.0f, "ST");
    EXPECT_EQ(Env({0}), -1);
    EXPECT_TRUE(ToldAny(Told(), "spectrum L_1_2    generated for the run would serve a pair and a sea state"));
    EXPECT_TRUE(Common("L_1_1").type.empty());
    // Numbers that do not meet are fine: the pair takes number 1, the sea states 2 and 3.
    Statistics("SU", "SCATTER", {{2, 6, 0.25f, "JS"}, {2, 8, 0.5f, "TS"}, {4, 8, 0.25f, "TS"}});
    Direction(90, 1.0f, "SU");
    EXPECT_EQ(Env({90}), 0);
    EXPECT_EQ(Common("L_1_1").type, "WAV-SPC-JONSWAP");
    EXPECT_EQ(Common("L_1_3").type, "WAV-SPC-TH");
}

TEST_F(LtRun, SpeedReductionStoresFroudeZero) {
    TwoDirections();
    std::int32_t one = 1, on = 1, st = 0;
    DAPUIA("SPEED_REDUCT", one, &on, 1, st);   // the first element switches it on
    ASSERT_EQ(st, 0);
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE"}), 0);
    EXPECT_TRUE(ToldAny(Told(), "Speed Reduction is inferred. Wave direction:"));
    EXPECT_EQ(Record("HEAVE", 0, 0).status, 0);
    EXPECT_NE(Record("HEAVE", 0, 0.1f).status, 0);
}

TEST_F(LtRun, DriftForcesAndNoDirections) {
    TwoDirections();
    Transfer("DRIFT", {0.0f, 90.0f}, {0.0f}, Ramp(0.1f, 2.0f, 10), Unit, "DRIFT-FORCE");
    // refused, and the refusal fails the command
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"DRIFT"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "Cannot create long term response for drift forces"));
    EXPECT_FALSE(EFEXIS("LTC.NAM", " ", "DRIFT"));
    Told();
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {}, {"HEAVE"}), 1);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "No wave directions selected."));
    EXPECT_FALSE(ToldAny(told, "Establishing environmental data"));
}

// A run that fails leaves none of its generated spectra behind: one refused by a spreading
// function gone since it was assigned (named with its statistics and direction) stores none,
// one whose variable fails after the set-up deletes those it stored.
TEST_F(LtRun, AFailedRunLeavesNoGeneratedSpectra) {
    TwoDirections();
    Told();
    // no probability level to compute: the variable fails after the set-up stored its spectra
    const std::int32_t none[10] = {}, levels[10] = {2, 4, 6, 8, 10};
    std::int32_t st = 0;
    DAPUIA("L_T_PROBABILITY", 10, none, 1, st);
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "No probability level of at least 1"));
    EXPECT_FALSE(AnyGenerated());
    DAPUIA("L_T_PROBABILITY", 10, levels, 1, st);
    MakeCurrent(1);
    std::int32_t table = 0, field = 0, kind = 0, ix = 0, rec = -1;
    DSFLID(Pad("FUN.NAM", 16), table, field, kind, st);
    DSFNDC(table, field, Pad("COS2", 8), ix, rec);
    ASSERT_GT(rec, 0);
    DSDELR(table, rec);
    MakeCurrent(2);
    EXPECT_EQ(Back("Cre+LTR+Acc", "Response Variable", {0, 90}, {"HEAVE"}), 1);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Wave spreading function COS2     does not exist"));
    EXPECT_TRUE(ToldAny(told, "but is named by wave statistics SC1"));
    EXPECT_TRUE(ToldAny(told, "referred from direction    0.000E+00"));
    EXPECT_FALSE(AnyGenerated());
    EXPECT_FALSE(EFEXIS("LTC.NAM", " ", "HEAVE"));
}

TEST_F(LtRun, SlammingThroughTheBackEnd) {
    TwoDirections();
    std::vector<float> dirs;
    for (int d = 0; d <= 180; d += 30) dirs.push_back(static_cast<float>(d));
    for (const char* m : {"SURGE", "SWAY", "ROLL", "PITCH", "YAW"})
        Transfer(m, dirs, {0.0f}, Ramp(0.1f, 2.0f, 40), [](float, float, float) { return std::pair<float, float>{0.0f, 0.0f}; });
    Transfer("HEAVE", dirs, {0.0f}, Ramp(0.1f, 2.0f, 40), [](float, float, float) { return std::pair<float, float>{0.5f, 0.0f}; });
    const float at[3] = {0.0f, 0.0f, -0.05f};
    std::int32_t st = 0;
    MakeCurrent(1);
    RSSPPC(1, "P1", Pad("bow", 72), at, st);
    MakeCurrent(2);
    ASSERT_EQ(st, 0);
    Text("LTRTyp", "Slamming");
    Reals("WavDi2", {0, 90});
    Text("PoiNam", "P1");
    Reals("Slam", {});
    std::int32_t s2 = 0;
    XSPREA("Slam", 1.0f, s2);
    XSPREA("Thres", 0.05f, s2);
    // A run that fails after the point's relative motion and velocity were made leaves neither.
    const std::int32_t none[10] = {}, levels[10] = {2, 4, 6, 8, 10};
    DAPUIA("L_T_PROBABILITY", 10, none, 1, st);
    CRELTR("Cre+LTR+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_FALSE(EFEXIS("TRC.NAM", " ", "SLAM__RM"));
    EXPECT_FALSE(EFEXIS("TRC.NAM", " ", "SLAM__RV"));
    EXPECT_FALSE(EFEXIS("LTC.NAM", " ", "P1"));
    DAPUIA("L_T_PROBABILITY", 10, levels, 1, st);
    CRELTR("Cre+LTR+Acc", st);
    EXPECT_EQ(st, 0) << ::testing::PrintToString(Told());
    const LtdRecord s = Record("P1", 0, 0);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.npar, 9);
    EXPECT_NEAR(s.par[0], 10000.0f * 9.81f, 1.0f);
    EXPECT_EQ(s.par[8], 2.0f);
    EXPECT_GT(s.xdm[4], s.xdm[0]);
    EXPECT_GT(s.xdm[0], 0.0f);
    EXPECT_FALSE(EFEXIS("TRC.NAM", " ", "SLAM__RM"));
    EXPECT_FALSE(EFEXIS("TRC.NAM", " ", "SLAM__RV"));
    EXPECT_FALSE(AnyGenerated());
    CRELTR("Cre+LTR+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(ToldAny(Told(), "Long term slamming already exist in P1"));
    // A CHANGE that fails keeps the slamming as it was.
    const std::string before = Snapshot("P1");
    DAPUIA("L_T_PROBABILITY", 10, none, 1, st);
    CRELTR("Cha+LTR+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(ToldAny(Told(), "Nothing is changed."));
    EXPECT_EQ(Snapshot("P1"), before);
    DAPUIA("L_T_PROBABILITY", 10, levels, 1, st);
}

}  // namespace
}  // namespace quillane::rsptest
