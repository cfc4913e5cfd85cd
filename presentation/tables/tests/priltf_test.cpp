// The long-term fatigue tables on small results: the Weibull table (one per Froude number, a
// row per direction and duration, "All inc." for all directions, the damage of FATWEI times the
// duration), the Rayleigh summary and full tables (golden files), unknown names and SN curves,
// and a stop from the screen's page viewer.
#include <cmath>
#include <cstdio>
#include <functional>

#include "database/ds/ds.h"
#include "eflib/tests/sn_curve_record.h"
#include "presentation/tables/tests/table_fixture.h"

namespace quillane::shelltest {
namespace {

const float kDurations[3] = {3600.0f, 7200.0f, 10800.0f};
const std::vector<float> kSn = {3, 10, 0, 12, 5, 0, 0, 14, 0, 0};   // m1, S0, log10 a1, m2, log10 a2

class FatigueTables : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SnCurve("SN1", "Aligned with first", "Aligned with second");
        // Weibull: Froude 0 with two directions and all directions together; Froude 0.2 with a
        // scale of 0 at 0 degrees, parameters cut short at 90 and no entry of all directions.
        std::string type = Pad("RESPONSE", 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t st = 0;
        RSLTCC("PUT", "LTHEAVE", type, text, st);
        ASSERT_EQ(st, 0);
        Weibull(0.0f, 0.0f, {1, 0.6f, 1, 8, 1.5f, 1.2f, 0, 0, 1});
        Weibull(90.0f, 0.0f, {1, 0.4f, 1, 10, 2.0f, 0.9f, 0, 0, 1});
        Weibull(361.0f, 0.0f, {1, 0, 0, 9, 1.8f, 1.0f, 0, 0});
        Weibull(0.0f, 0.2f, {1, 0.6f, 1, 8, 0.0f, 1.2f, 0, 0, 1});
        Weibull(90.0f, 0.2f, {1, 0.4f, 1});
        // Rayleigh: two directions of two sea states each, Froude 0.
        std::string ftext = Pad("Fatigue of heave", 72), curve = Pad("SN1", 16);
        float totals[1] = {2.5e-9f};
        std::int32_t count = 1;
        RSFACC("ALL", "FATHEAVE", ftext, curve, count, totals, st);
        ASSERT_EQ(st, 0);
        const float hs[2] = {1.0f, 3.0f}, tz[2] = {5.0f, 7.0f}, occ[2] = {0.7f, 0.3f}, pdm[2] = {4e-10f, 6e-10f};
        RSFADP("FATHEAVE", 0.0f, 0.0f, Pad("SCAT1", 72), 0.6f, 1.0e-9f, 2, hs, tz, occ, pdm, st);
        const float hs2[2] = {2.0f, 4.0f}, tz2[2] = {6.0f, 8.0f}, occ2[2] = {0.6f, 0.4f}, pdm2[2] = {1e-9f, 2e-9f};
        RSFADP("FATHEAVE", 90.0f, 0.0f, Pad("SCAT2", 72), 0.4f, 4.75e-9f, 2, hs2, tz2, occ2, pdm2, st);
        ASSERT_EQ(st, 0);
    }
    static void Weibull(float direction, float froude, std::vector<float> par) {
        const float levels[1] = {2.0f}, values[1] = {1.0f};
        std::int32_t n = 1, st = 0;
        RSLTDP("LTHEAVE", direction, froude, n, levels, values, static_cast<std::int32_t>(par.size()), par.data(), st);
        ASSERT_EQ(st, 0);
    }
    // An SN curve of "Common Data" with the segment options and the parameters kSn.
    static void SnCurve(const char* name, const char* second, const char* third) {
        MakeCurrent(1);
        eftest::PutSnCurve(name, second, third, kSn);
        MakeCurrent(2);
    }
    // The Rayleigh summary of FATHEAVE over one hour into the print file: its text; what was
    // said on the screen into told.
    static std::string Summary(const char* step, std::string& told) {
        Messages().clear();
        Destination("FILE", 2);
        std::int32_t status = -9;
        PRILTY(Pad("Summary", 50), Pad("FATHEAVE", 72), 1, kDurations, status);
        EXPECT_EQ(status, 0) << step;
        told = Told();
        return Written("table.LIS");
    }
    static std::int32_t PrintWeibull(const char* name, const char* curve, const char* destination) {
        Destination(destination, 2);
        std::int32_t status = -9;
        PRILTW(Pad(name, 72), Pad(curve, 72), 3, kDurations, status);
        return status;
    }
};

TEST_F(FatigueTables, WeibullTablePerFroudeNumber) {
    Destination("FILE", 2);
    std::int32_t status = -9;
    PRILTW(Pad("LTHEAVE", 72), Pad("SN1", 72), 3, kDurations, status);
    EXPECT_EQ(status, 0);
    // The missing pair by the access routine, the short parameter list by the table.
    const std::string told = Told();
    EXPECT_NE(told.find("No long term response data returned"), std::string::npos) << told;
    EXPECT_NE(told.find("LTHEAVE holds no Weibull parameters"), std::string::npos) << told;
    ExpectGolden(Written("table.LIS"), "lotfat.LIS");
}

// Each row's damage is FATWEI's rate of its direction (scale 2 x P5, shape P6, rate 1 / P4)
// times the row's duration; a scale of 0 gives 0; all directions print "All inc." without a
// probability.
TEST_F(FatigueTables, WeibullDamagesAreTheDamageRateTimesTheDuration) {
    ASSERT_EQ(PrintWeibull("LTHEAVE", "SN1", "CSVFILE"), 0);
    const auto rows = CsvRows(Written("table.csv"));
    std::string options[2] = {Pad("Aligned with first", 20), Pad("Aligned with second", 20)};
    const struct {
        float a, b, period;
        const char* direction;
        const char* probability;
    } cases[] = {
        {3.0f, 1.2f, 8.0f, "0.000", "0.600"},
        {4.0f, 0.9f, 10.0f, "90.000", "0.400"},
        {3.6f, 1.0f, 9.0f, "All inc.", ""},
        {0.0f, 1.2f, 8.0f, "0.000", "0.600"},
    };
    std::vector<std::vector<std::string>> expected;
    for (const auto& c : cases) {
        float rate = -1.0f;
        std::int32_t st = -9;
        FATWEI(c.a, c.b, 1.0f / c.period, kSn.data(), options, rate, st);
        ASSERT_EQ(st, 0);
        for (const float t : kDurations)
            expected.push_back({c.direction, c.probability, E(1.0f / c.period), E(t), E(rate * t)});
    }
    std::vector<std::vector<std::string>> got;
    for (const auto& r : rows)
        if (r.size() == 5 && r[0] != "HEADING" && r[0][0] != '-') got.push_back(r);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(expected[9][4], "0.000E+00");
}

// Read back with Python's csv module: within each direction of each table the damage is
// proportional to the duration.
TEST_F(FatigueTables, WeibullCsvReadBack) {
    ASSERT_EQ(PrintWeibull("LTHEAVE", "SN1", "CSVFILE"), 0);
    Written("table.csv");
    std::string report;
    int exit_status = 0;
    if (!CsvCheck("table.csv", report, exit_status)) GTEST_SKIP() << "python3 not installed";
    EXPECT_EQ(exit_status, 0) << report;
    EXPECT_EQ(report, "workability rows 0\nfatigue rows 12\n");
}

TEST_F(FatigueTables, RayleighSummaryAndFull) {
    for (const char* format : {"Summary", "Full"}) {
        Destination("FILE", 2);
        std::int32_t status = -9;
        PRILTY(Pad(format, 50), Pad("FATHEAVE", 72), 2, kDurations, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Told(), "");
        ExpectGolden(Written("table.LIS"), std::string("ltfray_") + format + ".LIS");
    }
}

// An unknown result or SN curve prints nothing, with the access routine's message.
TEST_F(FatigueTables, UnknownNamesPrintNothing) {
    const struct {
        std::function<std::int32_t()> print;
        const char* message;
    } cases[] = {
        {[] { return PrintWeibull("NONE", "SN1", "FILE"); }, "Long term response named NONE"},
        {[] { return PrintWeibull("LTHEAVE", "NOCURVE", "FILE"); }, "SN-curve named NOCURVE does not exist"},
        {[] {
             Destination("FILE", 2);
             std::int32_t status = -9;
             PRILTY(Pad("Full", 50), Pad("NONE", 72), 3, kDurations, status);
             return status;
         },
         "Long term fatigue named NONE"},
    };
    for (const auto& c : cases) {
        Messages().clear();
        const std::int32_t status = c.print();
        EXPECT_EQ(status, -1) << c.message;
        EXPECT_NE(Told().find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(Written("table.LIS").find("Long term fatigue"), std::string::npos) << c.message;
    }
}

// A result keeps the stamp of the SN curve it was computed with: its print says when the curve
// has changed or gone since, and a result whose text is its own (an older file's) prints as before.
TEST_F(FatigueTables, ResultOfAChangedOrDeletedCurveSaysSo) {
    MakeCurrent(1);
    const std::string stamp = EfSnCurveStampOf("SN1");
    MakeCurrent(2);
    ASSERT_TRUE(EfIsSnCurveStamp(stamp)) << stamp;
    std::string text = Pad(stamp, 72), curve = Pad("SN1", 16);
    float totals[1] = {2.5e-9f};
    std::int32_t count = 1, st = 0;
    RSFACC("PUT", "FATHEAVE", text, curve, count, totals, st);
    ASSERT_EQ(st, 0);
    // The curve in its SNC record: a parameter changed in place, then the record gone.
    auto snc_record = [](std::int32_t& table, std::int32_t& par_field) {
        std::int32_t nam = 0, kind = 0, s = 0, ix = 0, rec = -1;
        DSFLID(Pad("SNC.NAM", 16), table, nam, kind, s);
        DSFLID(Pad("SNC.PAR", 16), table, par_field, kind, s);
        DSFNDC(table, nam, Pad("SN1", 16), ix, rec);
        return rec;
    };
    const struct {
        const char* step;
        const char* note;      // added to the SN-curve line
        const char* warning;   // said on the screen
    } cases[] = {
        {"as computed", "", ""},
        {"changed", " (changed since these damages were computed)", "SN-curve SN1 has changed since the long term"},
        {"deleted", " (deleted since these damages were computed)", "SN-curve SN1 no longer exists"},
    };
    for (const auto& c : cases) {
        MakeCurrent(1);
        std::int32_t table = 0, par_field = 0;
        const std::int32_t rec = snc_record(table, par_field);
        ASSERT_GE(rec, 0) << c.step;
        if (std::string_view(c.step) == "changed") {
            std::vector<float> par = kSn;
            par[2] = 11.5f;   // log10 a1
            std::int32_t n = static_cast<std::int32_t>(par.size()), got = n;
            DSXRA1(JPUT, table, rec, par_field, par.data(), n, got);
        } else if (std::string_view(c.step) == "deleted") {
            DSDELR(table, rec);
        }
        MakeCurrent(2);
        std::string told;
        const std::string written = Summary(c.step, told);
        EXPECT_NE(written.find(std::string("SN-curve             : SN1") + c.note + "\n"), std::string::npos)
            << c.step << "\n" << written;
        if (*c.warning) EXPECT_NE(told.find(c.warning), std::string::npos) << c.step << "\n" << told;
        else EXPECT_EQ(told, "") << c.step;
        // the damages printed stay those stored: the total of 2.5E-09 over one hour
        EXPECT_NE(written.find("9.000E-06"), std::string::npos) << c.step << "\n" << written;
    }
}

// A result keeps the stamp of the response variable it was computed from after the curve's:
// its print says when the variable has been changed, deleted or recreated since.
TEST_F(FatigueTables, ResultOfAChangedOrDeletedVariableSaysSo) {
    auto variable = [](float amplitude) {
        std::string type = Pad("MOTION", 16), texts[3] = {Pad("Heave", 72), Pad("", 72), Pad("", 72)};
        std::int32_t complex = 1, st = 0, n = 3;
        float depth = 0.0f;
        const float w[3] = {0.2f, 0.6f, 1.0f}, re[3] = {amplitude, amplitude, amplitude}, im[3] = {};
        RSTRCC("PUT", "FATHEAVE", type, texts, complex, depth, st);
        RSTRDP("FATHEAVE", 0.0f, 0.0f, n, w, re, im, st);
        ASSERT_EQ(st, 0);
    };
    variable(1.0f);
    MakeCurrent(1);
    const std::string curve_stamp = EfSnCurveStampOf("SN1");
    MakeCurrent(2);
    const std::string stamp = RsTransferStamp("FATHEAVE");
    ASSERT_EQ(stamp.size(), kTransferStampHead.size() + 16) << stamp;
    std::string text = Pad(curve_stamp + " " + stamp, 72), curve = Pad("SN1", 16);
    float totals[1] = {2.5e-9f};
    std::int32_t count = 1, st = 0;
    RSFACC("PUT", "FATHEAVE", text, curve, count, totals, st);
    ASSERT_EQ(st, 0);
    const struct {
        const char* step;
        std::function<void()> make;
        const char* note;      // added to the name line
        const char* warning;   // said on the screen
    } cases[] = {
        {"as computed", [] {}, "", ""},
        {"changed", [&] { variable(1.5f); }, " (variable changed since)", "Response variable FATHEAVE has changed since"},
        {"deleted", [] { std::int32_t s = 0; RSDELF("FATHEAVE", "RES-VAR", s); }, " (variable deleted since)",
         "Response variable FATHEAVE no longer exists"},
        {"recreated as it was", [&] { variable(1.0f); }, "", ""},
    };
    for (const auto& c : cases) {
        c.make();
        std::string told;
        const std::string written = Summary(c.step, told);
        EXPECT_NE(written.find(std::string("Long term fatigue for: FATHEAVE") + c.note + "\n"), std::string::npos)
            << c.step << "\n" << written;
        EXPECT_NE(written.find("SN-curve             : SN1\n"), std::string::npos) << c.step;
        if (*c.warning) EXPECT_NE(told.find(c.warning), std::string::npos) << c.step << "\n" << told;
        else EXPECT_EQ(told, "") << c.step;
        EXPECT_NE(written.find("9.000E-06"), std::string::npos) << c.step << "\n" << written;
    }
}

std::vector<std::string>& Screen() {
    static std::vector<std::string> lines;
    return lines;
}

// A stop at the first full screen page ends the print: the second Froude number's table of the
// Weibull print never starts.
TEST_F(FatigueTables, StopFromThePageViewer) {
    const struct {
        const char* name;
        std::function<void(std::int32_t&)> print;
    } cases[] = {
        {"LOTFAT", [](std::int32_t& s) { PRILTW(Pad("LTHEAVE", 72), Pad("SN1", 72), 3, kDurations, s); }},
        {"LTFRAY", [](std::int32_t& s) { PRILTY(Pad("Full", 50), Pad("FATHEAVE", 72), 3, kDurations, s); }},
    };
    for (const auto& c : cases) {
        StoppingScreen();
        Screen().clear();
        WdMsgSetPrintWindowHook([](const std::string& line) { Screen().push_back(line); });
        std::int32_t status = 0;
        c.print(status);
        EXPECT_EQ(status, -1) << c.name;
        std::size_t froude_lines = 0;
        for (const std::string& l : Screen()) froude_lines += l.find("Froude number") != std::string::npos;
        EXPECT_EQ(froude_lines, 1u) << c.name;
        EXPECT_LT(Screen().size(), 14u) << c.name;
    }
}

}  // namespace
}  // namespace quillane::shelltest
