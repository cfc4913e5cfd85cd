// The short-term tables on a small model: short-term responses in full and as maximum lists
// with the design wave (golden files, plain and CSV), the list merging and the steepness limit
// (tables of cases), short-term statistics by input kind and distribution, bad probabilities,
// short-term fatigue against the damage routine called directly, and a stop in each table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "database/dalib/dalib.h"
#include "eflib/builtin/builtin.h"
#include "eflib/eflib.h"
#include "platform/recio/recio.h"
#include "presentation/tables/maxima.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tests/table_fixture.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "statistics/longterm/longterm.h"
#include "wavespec/wavespecdb.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane::shelltest {
namespace {

const fs::path kGolden = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, ';');) out.push_back(f);
    return out;
}

// The page viewer continues for the first pages, then stops.
std::int32_t pages_to_continue = 0;
std::int32_t Viewer() { return pages_to_continue-- > 0 ? 1 : 2; }

std::string Padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

class ShortTerm : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        PCSETI(14, st);
        DADFIC("PRINT ORIENT", 2, "NORESET", st);
        DADFIC("PRINT DESTIN", 2, "NORESET", st);
        ASSERT_EQ(st, 0);
        EFSNLO(st);
        ASSERT_EQ(st, 0);
        PcOptionsStart();
        // HEAVE: |H| 0.5 at 2 s, 2.0 at 10 s, 1.0 at 20 s, stored at 0 and 90 degrees.
        const float w[3] = {6.2831855f / 2.0f, 6.2831855f / 10.0f, 6.2831855f / 20.0f};
        const float re[3] = {0.5f, 0.0f, 1.0f}, im[3] = {0.0f, 2.0f, 0.0f};
        for (float d : {0.0f, 90.0f}) Variable("HEAVE", w, re, im, d);
        // Short-term responses: HEAVE at 0 and 90 degrees over SEA1-SEA3, PITCH at 0 over
        // SEA1-SEA3, a record of 10 pairs.
        const float tz[3] = {6.0f, 8.0f, 10.0f};
        const float h0[3] = {1.0f, 3.0f, 2.0f}, h90[3] = {2.0f, 2.5f, 4.0f}, p0[3] = {0.1f, 0.2f, 0.3f};
        ShortTermRecord(1, "HEAVE  Dir=0.0  SEA1-SEA3", 3, tz, h0);
        ShortTermRecord(2, "HEAVE  Dir=90.0  SEA1-SEA3", 3, tz, h90);
        ShortTermRecord(3, "PITCH  Dir=0.0  SEA1-SEA3", 3, tz, p0);
        float tz10[10], r10[10];
        for (int i = 0; i < 10; ++i) tz10[i] = 4.0f + i, r10[i] = 0.25f * (i + 1);
        ShortTermRecord(4, "HEAVE  Dir=45.0  JS1-JS10  COS2", 10, tz10, r10);
        // Response spectra: m0, Tz, epsilon.
        Spectrum(1, "HEAVE  Dir=0.0  SEA2", 4.0f, 10.8f, 0.05f);
        Spectrum(2, "HEAVE  Dir=90.0  SEA3", 9.0f, 8.0f, 0.6f);
        Spectrum(3, "HEAVE  Dir=0.0  SEA1", 1.0f, 0.0f, 0.05f);
        Spectrum(4, "HEAVE  Dir=0.0  SEA4", 1.0f, 8.0f, 1.0f);

        StartPrintDestinations();
        Messages().clear();
    }
    void TearDown() override {
        PtSetPageViewer(nullptr);
        PcOptionsStart();
        OrveltResetForTests();
        OrvaneResetForTests();
        recio::reset();
        EfBuiltinResetForTests();
        ModelTest::TearDown();
    }
    static void Variable(const char* name, const float* w, const float* re, const float* im, float direction) {
        std::string t = Padded("BODY-MOTION", 16), texts[3] = {Padded("Heave", 72), Padded(" ", 72), Padded(" ", 72)};
        float depth = 0.0f;
        std::int32_t st = 0, c = 1, n = 3;
        RSTRCC("PUT", name, t, texts, c, depth, st);
        ASSERT_EQ(st, 0);
        RSTRDP(name, direction, 0.0f, n, w, re, im, st);
        ASSERT_EQ(st, 0);
    }
    static void Function(std::int32_t kind, std::int32_t number, const char* type, const char* text,
                         std::int32_t npar, const float* par, std::int32_t n, const float* x, const float* y) {
        std::string label(8, ' '), t = Padded(type, 16);
        std::string texts[3] = {Padded(text, 72), Padded(" ", 72), Padded(" ", 72)};
        std::int32_t st = 0, scale[2] = {1, 1};
        EFRCLB(kind, number, label, st);
        float p[10] = {};
        std::copy(par, par + npar, p);
        EFFUNC("PUT", label, t, texts, scale, npar, p, st);
        ASSERT_EQ(st, 0);
        EFPFXY(label, n, x, y, st);
        ASSERT_EQ(st, 0);
    }
    static void ShortTermRecord(std::int32_t number, const char* text, std::int32_t n, const float* tz, const float* r) {
        const float par = static_cast<float>(n);
        Function(6, number, "SHO-TRM-RESP", text, 1, &par, n, tz, r);
    }
    static void Spectrum(std::int32_t number, const char* text, float m0, float tz, float epsilon) {
        float par[10] = {};
        par[1] = m0, par[6] = tz, par[7] = epsilon;
        const float x[1] = {1.0f}, y[1] = {0.0f};
        Function(5, number, "RES-SPC-AUTO", text, 10, par, 1, x, y);
    }
    // Selects the destination (its file named afresh) and "PRINT DESTIN" (1 screen, 2 file,
    // 3 CSV file), which may differ to show the screen layout in a file.
    static void Destination(const char* name, std::int32_t destin, std::int32_t page = 60) {
        int ps = 0;
        std::int32_t pos = 0;
        PTODST(name, "", "table", ps);
        PTSDST(name, pos, ps);
        PTDSIZ(pos, page, 79, ps);
        ASSERT_EQ(ps, 0);
        DACHIC("PRINT DESTIN", destin);
        DACHIC("PRINT ORIENT", 2);
    }
    static std::string Close(const char* file) {
        int ps = 0;
        PTCDST(1, 0, ps);
        return ReadAll(file);
    }
    static void Maximum(bool design_wave) {
        PcPrintOptions& o = PcPrint();
        o.full_table = 0;
        o.design_wave = design_wave ? 1 : 0;
    }
    static std::int32_t Responses(const std::vector<std::int32_t>& numbers) {
        std::int32_t status = 0;
        PRISTR(1, 0, status);
        for (std::int32_t n : numbers) PRISTR(2, n, status);
        PRISTR(3, 0, status);
        return status;
    }
    static std::int32_t Statistics(std::int32_t distribution, std::int32_t kind, const std::vector<std::int32_t>& numbers,
                                   const std::vector<float>& values, const std::vector<float>& durations = {}) {
        std::int32_t status = 0;
        const std::int32_t n = static_cast<std::int32_t>(values.size());
        const float* d = durations.empty() ? nullptr : durations.data();
        PRISTS(1, distribution, kind, 0, n, values.data(), d, status);
        for (std::int32_t r : numbers) PRISTS(2, distribution, kind, r, n, values.data(), d, status);
        PRISTS(3, distribution, kind, 0, n, values.data(), d, status);
        return status;
    }
    // The CSV rows of the statistics whose first field is the number (the block's first row).
    static std::vector<std::string> Row(const std::string& csv, std::int32_t number) {
        for (const std::string& l : Lines(csv)) {
            const auto f = Fields(l);
            if (f.size() > 4 && f[0].find_first_not_of(' ') != std::string::npos &&
                std::atoi(f[0].c_str()) == number && f[1].find('E') != std::string::npos)
                return f;
        }
        return {};
    }
};

// ---------------------------------------------------------------- short-term responses

TEST_F(ShortTerm, FullOnTheScreenHasFourPairsARow) {
    Destination("FILE", 1);
    EXPECT_EQ(Responses({4}), 0);
    ExpectGolden(Close("table.LIS"), "str_full_screen.LIS");
}

TEST_F(ShortTerm, FullOnAFileHasOnePairARow) {
    Destination("FILE", 2);
    EXPECT_EQ(Responses({1, 4}), 0);
    ExpectGolden(Close("table.LIS"), "str_full_file.LIS");
}

TEST_F(ShortTerm, MaximumListsWithDesignWavePlain) {
    Destination("FILE", 2);
    Maximum(true);
    EXPECT_EQ(Responses({1, 2, 3}), 0);
    ExpectGolden(Close("table.LIS"), "str_maximum.LIS");
}

TEST_F(ShortTerm, MaximumListsWithDesignWaveCsv) {
    Destination("CSVFILE", 3);
    Maximum(true);
    PcPrint().h100_flag = 1;
    PcPrint().h100_height = 1.0f;   // a low sea: the steepness check fails
    EXPECT_EQ(Responses({1, 2, 3, 1}), 0);
    ExpectGolden(Close("table.csv"), "str_maximum.csv");
    // Read back by the csv module: one mark a list, on its largest level; the design waves
    // (PITCH has no transfer function) with the failed steepness check.
    const std::string cmd = "python3 '" + (kGolden.parent_path() / "maxima_csv_check.py").string() +
                            "' table.csv > lists.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(ReadAll("lists.txt"),
              "direction HEAVE 2 0.40000E+01\nspectrum HEAVE 3 0.40000E+01\n"
              "design period 10.000 amplitude 2.000 warning 1.166\n"
              "direction PITCH 1 0.30000E+00\nspectrum PITCH 3 0.30000E+00\n"
              "direction HEAVE 1 0.30000E+01\nspectrum HEAVE 3 0.30000E+01\n"
              "design period 10.000 amplitude 1.500 warning 1.166\n");
}

TEST_F(ShortTerm, DesignWaveCutOffAboveEveryPeriod) {
    Destination("FILE", 2);
    Maximum(true);
    PcPrint().cutoff_period = 30.0f;
    EXPECT_EQ(Responses({1}), 0);
    const std::string out = Close("table.LIS");
    EXPECT_NE(out.find("    with amplitude =    0.000         period =    0.000"), std::string::npos) << out;
    EXPECT_EQ(out.find("Steepness"), std::string::npos) << out;
}

TEST_F(ShortTerm, DesignWaveWithTheUserDirection) {
    Maximum(true);
    PcPrintOptions& o = PcPrint();
    o.direction_override = 1;
    o.user_direction = 80.0f;
    MaxListsStart(0);
    MAXRDW(1, "HEAVE  Dir=0.0  SEA1", 3.0f, 0, -1.0f);
    MAXRDW(2, "HEAVE  Dir=90.0  SEA1", 4.0f, 0, -1.0f);
    float amplitude = 0, period = 0, direction = 0, limit = 0;
    std::int32_t check = 0, st = 0;
    FINDDW(amplitude, period, direction, check, limit, st);
    ASSERT_EQ(st, 0);
    // Stored direction nearest 80 is 90; its list level 4.0 over the largest |H| 2.0 at 10 s.
    EXPECT_FLOAT_EQ(direction, 90.0f);
    EXPECT_FLOAT_EQ(amplitude, 2.0f);
    EXPECT_FLOAT_EQ(period, 10.0f);
    EXPECT_NEAR(limit, 8.7719f, 1e-4f);
    EXPECT_EQ(check, 0);
    // An unknown transfer function: status set, check -1.
    MAXINI("NOSUCH", 0.0f, "SEA1", 1.0f, 1);
    FINDDW(amplitude, period, direction, check, limit, st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(check, -1);
}

TEST_F(ShortTerm, SteepnessLimit) {
    struct Case { float period, h100, limit; };
    for (const Case& c : {Case{6.0f, 32.0f, 3.96f}, Case{3.0f, 32.0f, 0.99f}, Case{10.0f, 32.0f, 8.7719f},
                          Case{10.0f, 16.0f, 0.5f * 100.0f / (0.6f / 16.0f * 64.0f + 4.5f)},
                          Case{6.5f, 32.0f, 0.5f * 42.25f / (0.6f / 32.0f * 6.25f + 4.5f)}})
        EXPECT_NEAR(SteepnessLimit(c.period, c.h100), c.limit, 1e-4f) << c.period << " " << c.h100;
}

// The merging of offers: per spectrum by label, per direction within 0.001 degrees, ties
// keeping the earlier offer, range labels rebuilt by pair index.
TEST_F(ShortTerm, ListMerging) {
    struct Offer {
        const char* text;
        float level;
        std::int32_t pair, number, pairs = 0;   // pairs: the record's pair count
    };
    struct Case {
        std::vector<Offer> offers;
        std::vector<std::pair<std::string, float>> spectra;      // label, level
        std::vector<std::pair<float, std::string>> directions;   // direction, label
    };
    const Case cases[] = {
        {{{"A  Dir=45.0  S1", 1.0f, 0, 1}, {"A  Dir=45.0  S2", 2.0f, 0, 2}},
         {{"S1", 1.0f}, {"S2", 2.0f}}, {{45.0f, "S2"}}},
        {{{"A  Dir=45.0  S1", 1.0f, 0, 1}, {"A  Dir=45.0005  S2", 2.0f, 0, 2}},
         {{"S1", 1.0f}, {"S2", 2.0f}}, {{45.0f, "S2"}}},
        {{{"A  Dir=45.0  S1", 1.0f, 0, 1}, {"A  Dir=45.002  S1", 2.0f, 0, 2}},
         {{"S1", 2.0f}}, {{45.0f, "S1"}, {45.002f, "S1"}}},
        {{{"A  Dir=10.0  S1", 2.0f, 0, 1}, {"A  Dir=10.0  S2", 2.0f, 0, 2}},
         {{"S1", 2.0f}, {"S2", 2.0f}}, {{10.0f, "S1"}}},
        {{{"A  Dir=0.0  JS1-JS20  COS2", 1.0f, 5, 1, 20}, {"A  Dir=0.0  JS1-JS20  COS2", 2.0f, 12, 1, 20},
          {"A  Dir=0.0  JS1-JS200", 3.0f, 120, 1, 200}},
         {{"JS5  COS2", 1.0f}, {"JS12  COS2", 2.0f}, {"JS120", 3.0f}}, {{0.0f, "JS120"}}},
        // Ranges that do not start at 1, one spectrum, leading zeros, names without a count.
        // Ranges that do not start at 1, one spectrum, leading zeros; names without a count
        // and a record without one spectrum of its range keep the range and the position.
        {{{"A  Dir=0.0  JS10-JS14", 5.0f, 1, 1, 5}, {"A  Dir=0.0  JS10-JS14", 1.0f, 5, 1, 5}},
         {{"JS10", 5.0f}, {"JS14", 1.0f}}, {{0.0f, "JS10"}}},
        {{{"A  Dir=0.0  BG1", 2.0f, 1, 3, 1}, {"A  Dir=0.0  Fro=0.10  JS07-JS12  C2", 1.0f, 3, 4, 6}},
         {{"BG1", 2.0f}, {"Fro=0.10  JS09  C2", 1.0f}}, {{0.0f, "BG1"}}},
        {{{"A  Dir=0.0  PM1-BG3", 2.0f, 2, 3, 3}, {"A  Dir=0.0  PM8-PM12", 1.0f, 3, 4, 4}},
         {{"PM1-BG3 #2", 2.0f}, {"PM8-PM12 #3", 1.0f}}, {{0.0f, "PM1-BG3 #2"}}},
    };
    for (const Case& c : cases) {
        MaxListsStart(0);
        for (const Offer& o : c.offers) MAXRDW(o.number, o.text, o.level, o.pair, -1.0f, o.pairs);
        const auto& s = MaxPerSpectrum();
        ASSERT_EQ(s.size(), c.spectra.size()) << c.offers[0].text;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].label, Padded(c.spectra[i].first, 24));
            EXPECT_FLOAT_EQ(s[i].level, c.spectra[i].second);
        }
        const auto& d = MaxPerDirection();
        ASSERT_EQ(d.size(), c.directions.size()) << c.offers[1].text;
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_FLOAT_EQ(d[i].direction, c.directions[i].first);
            EXPECT_EQ(d[i].label, Padded(c.directions[i].second, 24));
        }
    }
    EXPECT_EQ(MaxResponseName(), "A       ");
    EXPECT_TRUE(Messages().empty());
}

// One text buffer rewritten between records, as a table reuses it: each record is read anew;
// and the labels the entries name stay intact while thousands more are kept.
TEST_F(ShortTerm, ListsFollowARewrittenTextAndKeepTheirLabels) {
    MaxListsStart(0);
    std::string text = "A  Dir=10.0  S1-S3";
    for (std::int32_t t = 1; t <= 3; ++t) MAXRDW(1, text, static_cast<float>(t), t, -1.0f, 3);
    text = "A  Dir=20.0  S1-S3";   // the same length, another direction
    MAXRDW(2, text, 9.0f, 2, -1.0f, 3);
    text = "A  Dir=20.0  T1-T3";
    MAXRDW(3, text, 0.5f, 1, -1.0f, 3);
    for (int k = 0; k < 3000; ++k) MAXRDW(4, "A  Dir=30.0  X" + std::to_string(k), 0.1f, 0, -1.0f);
    const auto& s = MaxPerSpectrum();
    ASSERT_EQ(s.size(), 3u + 1u + 3000u);
    EXPECT_EQ(s[0].label, Padded("S1", 24));
    EXPECT_EQ(s[1].label, Padded("S2", 24));
    EXPECT_FLOAT_EQ(s[1].level, 9.0f);
    EXPECT_FLOAT_EQ(s[1].direction, 20.0f);
    EXPECT_EQ(s[3].label, Padded("T1", 24));
    EXPECT_EQ(s[4].label, Padded("X0", 24));
    EXPECT_EQ(s.back().label, Padded("X2999", 24));
    const auto& d = MaxPerDirection();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].label, Padded("S3", 24));
    EXPECT_EQ(d[1].label, Padded("S2", 24));
    EXPECT_EQ(d[2].label, Padded("X0", 24));
}

TEST_F(ShortTerm, TextsTheListsCannotReadAreReported) {
    MaxListsStart(0);
    for (const char* text : {"HEAVE  SEA1", "HEAVE  Dir=north  SEA1", "HEAVE  Dir=45.0", "HEAVE  Dir=  SEA1"}) {
        Messages().clear();
        MAXRDW(7, text, 1.0f, 0, -1.0f);
        ASSERT_EQ(Messages().size(), 1u) << text;
        EXPECT_NE(Messages()[0].find("Record number     7"), std::string::npos) << Messages()[0];
    }
    EXPECT_TRUE(MaxPerSpectrum().empty());
    EXPECT_TRUE(MaxPerDirection().empty());
}

// ---------------------------------------------------------------- short-term statistics

TEST_F(ShortTerm, StatisticsByKindAndDistribution) {
    struct Case {
        std::int32_t distribution, kind, number;
        float value, duration;
        std::size_t level_field, q_field;
        float level, q, tolerance;
    };
    const float sigma = 2.0f;   // spectrum 1: m0 4, Tz 10.8, epsilon 0.05 (Rice falls back on Rayleigh)
    const Case cases[] = {
        {1, 1, 1, sigma, 0, 2, 3, sigma, std::exp(-0.5f), 1e-3f},
        {1, 2, 1, std::exp(-2.0f), 0, 3, 2, 2 * sigma, std::exp(-2.0f), 1e-3f},
        {2, 2, 1, std::exp(-2.0f), 0, 3, 2, 2 * sigma, std::exp(-2.0f), 0.05f},
        {1, 2, 1, 0.0f, 0, 3, 2, 1.0e30f, 0.0f, 1e27f},
        {1, 3, 1, 10800.0f, 0, 3, 4, 3.717f * sigma, 0.001f, 1e-2f},
        {1, 4, 1, 0.632121f, 10800.0f, 3, 4, 3.717f * sigma, 0.001f, 2e-2f},
        {2, 3, 1, 10800.0f, 0, 3, 4, 3.717f * sigma, 0.001f, 0.1f},
        // spectrum 2: Tz 8, epsilon 0.6, sigma 3: Q = Tz / D x 0.8
        {2, 3, 2, 8000.0f, 0, 3, 4, -1.0f, 0.0008f, 1e-3f},
    };
    for (const Case& c : cases) {
        Destination("CSVFILE", 3);
        EXPECT_EQ(Statistics(c.distribution, c.kind, {c.number}, {c.value},
                             c.kind == 4 ? std::vector<float>{c.duration} : std::vector<float>{}), 0);
        const std::string csv = Close("table.csv");
        const auto f = Row(csv, c.number);
        const std::string what = std::to_string(c.distribution) + "/" + std::to_string(c.kind);
        ASSERT_GT(f.size(), c.q_field) << what << csv;
        if (c.level >= 0) EXPECT_NEAR(std::stof(f[c.level_field]), c.level, c.tolerance * std::max(1.0f, c.level)) << what;
        else EXPECT_GT(std::stof(f[c.level_field]), 0.0f) << what;
        EXPECT_NEAR(std::stof(f[c.q_field]), c.q, std::max(c.tolerance * c.q, 1e-6f)) << what;
    }
}

TEST_F(ShortTerm, StatisticsGoldenWithDescriptionAndShortDuration) {
    Destination("FILE", 2);
    DACHIC("PRINT ORIENT", 1);
    EXPECT_EQ(Statistics(1, 3, {1, 2}, {5.0f, 21600.0f}), 0);
    ExpectGolden(Close("table.LIS"), "sts_durations.LIS");
    // Spectrum 1 (Tz 10.8) and 2 (Tz 8) both meet the 5 s duration.
    std::size_t warnings = 0;
    for (const std::string& m : Messages()) warnings += m.find("Sea state duration is less than Tz") != std::string::npos;
    EXPECT_EQ(warnings, 2u);
}

TEST_F(ShortTerm, BadProbabilitiesAreSkippedWithAMessage) {
    Destination("CSVFILE", 3);
    EXPECT_EQ(Statistics(1, 2, {1}, {0.0f, 1.5f, -0.1f, 0.5f}), 0);
    const std::string csv = Close("table.csv");
    EXPECT_EQ(csv.find("nan"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("inf"), std::string::npos) << csv;
    EXPECT_NE(csv.find(" 1.000E+30"), std::string::npos) << csv;   // Q = 0
    EXPECT_NE(csv.find(" 5.000E-01"), std::string::npos) << csv;
    std::size_t skipped = 0;
    for (const std::string& m : Messages()) skipped += m.find("Response spectrum     1: a row is left out") != std::string::npos;
    EXPECT_EQ(skipped, 2u);
    // Rice with epsilon 1 and a zero probability in kind 4: skipped too, nothing else printed.
    Messages().clear();
    Destination("CSVFILE", 3);
    EXPECT_EQ(Statistics(2, 3, {4}, {3600.0f}), 0);
    EXPECT_EQ(Statistics(1, 4, {1}, {0.0f}, {3600.0f}), 0);
    const std::string rice = Close("table.csv");
    EXPECT_EQ(rice.find("nan"), std::string::npos) << rice;
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ShortTerm, StatisticsMaximumFeedsTheLists) {
    Destination("FILE", 2);
    Maximum(true);
    EXPECT_EQ(Statistics(1, 3, {1, 2}, {10800.0f}), 0);
    const std::string out = Close("table.LIS");
    ExpectGolden(out, "sts_maximum.LIS");
    EXPECT_NE(out.find("prob. of exceedance =    0.632"), std::string::npos) << out;
    // Several values: one message, no lists.
    Messages().clear();
    Destination("FILE", 2);
    EXPECT_EQ(Statistics(1, 3, {1, 2}, {3600.0f, 10800.0f}), 0);
    const std::string none = Close("table.LIS");
    EXPECT_EQ(none.find("Maximum response level"), std::string::npos) << none;
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("one sea state duration per response spectrum"), std::string::npos);
}

// ---------------------------------------------------------------- short-term fatigue

TEST_F(ShortTerm, FatigueAgainstTheDamageRoutine) {
    Destination("FILE", 2);
    std::int32_t status = 0;
    const float durations[3] = {3600.0f, 7200.0f, 21600.0f};
    PRISTF(1, "ZEVC-I", 0, 3, durations, status);
    PRISTF(2, "ZEVC-I", 1, 3, durations, status);
    EXPECT_EQ(status, 0);
    PRISTF(3, "ZEVC-I", 0, 3, durations, status);
    const std::string out = Close("table.LIS");
    ExpectGolden(out, "stf_fatigue.LIS");

    std::string type(16, ' '), text(72, ' '), options[2] = {std::string(16, ' '), std::string(16, ' ')};
    float par[10] = {}, thickness[3] = {}, rate = 0.0f;
    std::int32_t npar = 10, st = 0;
    EFGSNC("ZEVC-I", type, text, options, par, npar, thickness, st);
    ASSERT_EQ(st, 0);
    FATWEI(std::sqrt(8.0f * 4.0f), 2.0f, 1.0f / 10.8f, par, options, rate, st);
    ASSERT_EQ(st, 0);
    ASSERT_GT(rate, 0.0f);
    for (float d : durations) {
        std::string damage;
        recio::encode("(1P,E10.3)", {rate * d}, damage);
        EXPECT_NE(out.find(damage), std::string::npos) << damage << out;
    }
    // An unknown SN curve or spectrum: status -1.
    PRISTF(2, "NOSUCH", 1, 3, durations, status);
    EXPECT_EQ(status, -1);
    PRISTF(2, "ZEVC-I", 99, 3, durations, status);
    EXPECT_EQ(status, -1);
    PRISTF(5, "ZEVC-I", 1, 3, durations, status);
    EXPECT_EQ(status, -1);
}

// ---------------------------------------------------------------- the user's stop

TEST_F(ShortTerm, StopInEachTable) {
    WdMsgSetPrintWindowHook([](const std::string&) {});
    PtSetPageViewer(Viewer);
    const float durations[3] = {3600.0f, 7200.0f, 21600.0f};
    // More probabilities than a page holds: the stop falls on a row, not on the block's skip.
    const std::vector<float> values(15, 0.5f);
    const std::vector<std::string> kinds = {"PRISTS", "PRISTR", "PRISTF"};
    for (const std::string& kind : kinds) {
        Destination("SCREEN", 1, 12);
        // The statistics skip to a new page before each block: the stop falls on a row of a
        // block longer than a page, after the page its skip began.
        pages_to_continue = kind == "PRISTS" ? 1 : 0;
        std::int32_t status = 0;
        if (kind == "PRISTR") {
            PRISTR(1, 0, status);
            for (int i = 0; i < 6 && status == 0; ++i) PRISTR(2, 4, status);
            EXPECT_EQ(status, -1) << kind;
            PRISTR(3, 0, status);
        } else if (kind == "PRISTS") {
            PRISTS(1, 1, 2, 0, 15, values.data(), nullptr, status);
            for (int i = 0; i < 12 && status == 0; ++i) PRISTS(2, 1, 2, 1, 15, values.data(), nullptr, status);
            EXPECT_EQ(status, -1) << kind;
            PRISTS(3, 1, 2, 0, 15, values.data(), nullptr, status);
        } else {
            PRISTF(1, "ZEVC-I", 0, 3, durations, status);
            for (int i = 0; i < 6 && status == 0; ++i) PRISTF(2, "ZEVC-I", 1, 3, durations, status);
            EXPECT_EQ(status, 1) << kind;
            PRISTF(3, "ZEVC-I", 0, 3, durations, status);
        }
        int ps = 0;
        PTCDST(1, 0, ps);
    }
    WdMsgSetPrintWindowHook(nullptr);
}

}  // namespace
}  // namespace quillane::shelltest
