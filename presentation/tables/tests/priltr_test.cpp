// The long-term response table on small results: the three tables of each Froude number (golden
// files of a two-parameter result with its entry of all directions and of a three-parameter
// slamming result under speed reduction, whose residual deviations include a perfect fit), the
// return-period columns against GETRSP and the stored levels of a tabulated result, unknown
// names, and a stop from the screen's page viewer in each of the three tables.
#include <cmath>
#include <cstdio>

#include "database/dalib/dalib.h"
#include "presentation/tables/tests/table_fixture.h"

namespace quillane::shelltest {
namespace {

const std::vector<float> kLevels = {2, 4, 6, 8, 10};

// The heading rows and the rows after each: the tables of a CSV print, in order.
struct CsvTable {
    std::vector<std::string> heading;
    std::vector<std::vector<std::string>> rows;
};
std::vector<CsvTable> Tables(const std::string& csv) {
    std::vector<CsvTable> tables;
    for (const auto& r : CsvRows(csv)) {
        if (r[0] == "HEADING") tables.push_back({r, {}});
        else if (!tables.empty() && r.size() == tables.back().heading.size() && r[0][0] != '-')
            tables.back().rows.push_back(r);
    }
    return tables;
}

class LongTermTable : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Two-parameter Weibull (kind 1) at 0 and 90 degrees and all directions together (its
        // record stores no kind); P1 scale factor, P2 probability, P3 iterations, P4 period,
        // P5 scale, P6 slope, P7 residual deviation.
        Result("LTTWO", "RESPONSE", "Heave of the barge");
        Store("LTTWO", 0.0f, 0.0f, {1.5f, 0.6f, 2, 8.0f, 0.9f, 1.1f, 0.0234f, 0, 1}, {1.0f, 1.6f, 2.1f, 2.5f, 2.9f});
        Store("LTTWO", 90.0f, 0.0f, {1.5f, 0.4f, 3, 9.5f, 1.2f, 0.95f, -0.06f, 0, 1}, {1.2f, 2.0f, 2.7f, 3.3f, 3.8f});
        Store("LTTWO", 361.0f, 0.0f, {1.5f, 0, 0, 8.6f, 1.05f, 1.0f, 0.004f, 0}, {1.1f, 1.8f, 2.4f, 2.9f, 3.4f});
        // Three-parameter Weibull (kind 2, P6 threshold, P7 slope, P8 residual deviation) of a
        // slamming result, no entry of all directions; 90 degrees is a perfect fit.
        Result("SLAM", "SLAMMING", "Slamming at the bow");
        Store("SLAM", 0.0f, 0.0f, {2.0f, 0.5f, 1, 7.0f, 0.8f, 0.3f, 1.3f, 512.0f, 2}, {0.5f, 0.9f, 1.2f, 1.5f, 1.7f});
        Store("SLAM", 90.0f, 0.0f, {2.0f, 0.5f, 4, 7.5f, 0.7f, 0.2f, 1.4f, 0.0f, 2}, {0.4f, 0.8f, 1.1f, 1.3f, 1.5f});
    }
    static void Result(const char* name, const char* type, const char* description) {
        std::string t = Pad(type, 16), text[3] = {Pad(description, 72), Pad("", 72), Pad("", 72)};
        std::int32_t st = 0;
        RSLTCC("PUT", name, t, text, st);
        ASSERT_EQ(st, 0);
    }
    static void Store(const char* name, float direction, float froude, std::vector<float> par,
                      std::vector<float> values, const std::vector<float>& levels = kLevels) {
        std::int32_t n = static_cast<std::int32_t>(values.size()), st = 0;
        RSLTDP(name, direction, froude, n, levels.data(), values.data(), static_cast<std::int32_t>(par.size()),
               par.data(), st);
        ASSERT_EQ(st, 0);
    }
    static void ReturnPeriods(const std::vector<float>& years) {
        std::int32_t st = 0;
        std::vector<float> all(5, 0.0f);
        std::copy(years.begin(), years.end(), all.begin());
        DAPURA("RETURN PERIOD", 5, all.data(), 1, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Print(const char* name, const char* destination) {
        Destination(destination, 2);
        std::int32_t status = -9;
        PRILTR(Pad(name, 72), status);
        return status;
    }
};

TEST_F(LongTermTable, TwoParameterResultWithAllDirections) {
    ASSERT_EQ(Print("LTTWO", "FILE"), 0);
    EXPECT_EQ(Told(), "");
    ExpectGolden(Written("table.LIS"), "ltr_two.LIS");
}

TEST_F(LongTermTable, ThreeParameterSlammingUnderSpeedReduction) {
    std::int32_t on = 1, st = 0;
    DAPUIA("SPEED_REDUCT", 1, &on, 1, st);
    DACHIC("MULTIPLE BODY", 1);
    DACHTC("BODY NAME", "BARGE");
    ASSERT_EQ(Print("SLAM", "FILE"), 0);
    EXPECT_EQ(Told(), "");
    ExpectGolden(Written("table.LIS"), "ltr_three.LIS");
}

// The return periods up to the first that is not positive head the columns of table 3; each
// value is GETRSP's at that period from the direction's parameters.
TEST_F(LongTermTable, ReturnPeriodColumnsAreGetrspsLevels) {
    const struct {
        std::vector<float> years;
        std::vector<std::string> headings;
    } cases[] = {
        {{1, 5, 0, 50}, {"HEADING", "Yrs=1", "Yrs=5"}},
        {{1, 10, 100}, {"HEADING", "Yrs=1", "Yrs=10", "Yrs=100"}},
        {{20, 50, 100, 500, 1000}, {"HEADING", "Yrs=20", "Yrs=50", "Yrs=100", "Yrs=500", "Yrs=1000"}},
    };
    const struct {
        const char* name;
        float direction;
        std::vector<float> par;
    } directions[] = {
        {"LTTWO", 0.0f, {1.5f, 0.6f, 2, 8.0f, 0.9f, 1.1f, 0.0234f, 0, 1}},
        {"LTTWO", 90.0f, {1.5f, 0.4f, 3, 9.5f, 1.2f, 0.95f, -0.06f, 0, 1}},
        {"LTTWO", 361.0f, {1.5f, 0, 0, 8.6f, 1.05f, 1.0f, 0.004f, 0, 1}},   // the kind of the direction before
        {"SLAM", 0.0f, {2.0f, 0.5f, 1, 7.0f, 0.8f, 0.3f, 1.3f, 512.0f, 2}},
        {"SLAM", 90.0f, {2.0f, 0.5f, 4, 7.5f, 0.7f, 0.2f, 1.4f, 0.0f, 2}},
    };
    for (const auto& c : cases) {
        ReturnPeriods(c.years);
        std::vector<CsvTable> tables;
        for (const char* name : {"LTTWO", "SLAM"}) {
            ASSERT_EQ(Print(name, "CSVFILE"), 0);
            for (CsvTable& t : Tables(Written("table.csv"))) tables.push_back(t);
        }
        ASSERT_EQ(tables.size(), 6u);
        EXPECT_EQ(tables[2].heading, c.headings);
        EXPECT_EQ(tables[5].heading, c.headings);
        std::vector<std::vector<std::string>> expected, got = tables[2].rows;
        got.insert(got.end(), tables[5].rows.begin(), tables[5].rows.end());
        const std::size_t n = c.headings.size() - 1;
        for (const auto& d : directions) {
            const float set[4] = {d.par[4] / d.par[0], d.par[5], d.par[6], d.par[7]};
            const std::int32_t kind = static_cast<std::int32_t>(d.par[8]);
            float levels[10] = {};
            GETRSP(set, &d.par[3], 1, c.years.data(), static_cast<std::int32_t>(n), 2, &kind, d.par[0], levels);
            std::vector<std::string> row = {d.direction == 361.0f ? "All inc." : d.direction == 0.0f ? "0.00" : "90.00"};
            for (std::size_t k = 0; k < n; ++k) row.push_back(E(levels[k]));
            expected.push_back(row);
        }
        EXPECT_EQ(got, expected);
    }
}

// A tabulated result (scale 0) stored the levels of the return periods after those of the
// probabilities: table 3 prints them as they are.
TEST_F(LongTermTable, TabulatedResultPrintsItsStoredReturnPeriodLevels) {
    Result("TAB", "RESPONSE", "Tabulated");
    const std::vector<float> levels = {2, 4, 6, 8, 10, 1, 5, 10, 50, 100};
    Store("TAB", 45.0f, 0.0f, {1, 1, 0, 8.0f, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f}, levels);
    ASSERT_EQ(Print("TAB", "CSVFILE"), 0);
    const std::vector<CsvTable> tables = Tables(Written("table.csv"));
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[1].heading, (std::vector<std::string>{"HEADING", "-LOG(Q)=2", "-LOG(Q)=4", "-LOG(Q)=6",
                                                           "-LOG(Q)=8", "-LOG(Q)=10"}));
    EXPECT_EQ(tables[1].rows, (std::vector<std::vector<std::string>>{
                                  {"45.00", "1.000E+00", "2.000E+00", "3.000E+00", "4.000E+00", "5.000E+00"}}));
    EXPECT_EQ(tables[2].rows, (std::vector<std::vector<std::string>>{
                                  {"45.00", "6.500E+00", "7.500E+00", "8.500E+00", "9.500E+00", "1.050E+01"}}));
}

// An unknown name prints nothing, is said by the access routine and fails the print.
TEST_F(LongTermTable, UnknownNamePrintsNothing) {
    EXPECT_EQ(Print("NONE", "FILE"), 1);
    EXPECT_NE(Told().find("Long term response named NONE"), std::string::npos);
    EXPECT_EQ(Written("table.LIS").find("Long term"), std::string::npos);
}

std::vector<std::string>& Screen() {
    static std::vector<std::string> lines;
    return lines;
}

// A stop at the first full screen page ends the print with status -1 in whichever table the
// page fills: nothing of the table after it is written (after table 3: the second Froude
// number's tables).
TEST_F(LongTermTable, StopFromThePageViewerInEachTable) {
    Result("TWOFN", "RESPONSE", "Two Froude numbers");
    for (const float froude : {0.0f, 0.2f})
        for (const float direction : {0.0f, 90.0f})
            Store("TWOFN", direction, froude, {1.5f, 0.5f, 2, 8.0f, 0.9f, 1.1f, 0.02f, 0, 1}, {1, 2, 3, 4, 5});
    const struct {
        std::int32_t page;
        const char* last;    // the last table begun
        const char* never;   // a line of the table after it
    } cases[] = {
        {12, "Parameters used in long term distribution:", "Response given probability of exceedance:"},
        {22, "Response given probability of exceedance:", "Response given return period in years:"},
        {31, "Response given return period in years:", "Froude number         : 0.200"},
    };
    for (const auto& c : cases) {
        StoppingScreen(c.page);
        Screen().clear();
        WdMsgSetPrintWindowHook([](const std::string& line) { Screen().push_back(line); });
        std::int32_t status = 0;
        PRILTR(Pad("TWOFN", 72), status);
        EXPECT_EQ(status, -1) << c.page;
        std::string all;
        for (const std::string& l : Screen()) all += l + "\n";
        EXPECT_NE(all.find(c.last), std::string::npos) << all;
        EXPECT_EQ(all.find(c.never), std::string::npos) << all;
    }
}

}  // namespace
}  // namespace quillane::shelltest
