// The second-order tables: the transfer functions over their frequency pairs ("RESVAR", golden
// files and the CSV file read back by Python's csv module) and the statistics of a sea state
// ("2OSTAT") on statistics the test gives, with the cells of extremes that cannot be computed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "presentation/tables/tests/table_fixture.h"
#include "statistics/secondorder/secondorder.h"
#include "shell/results/results.h"
#include "shell/results/tests/second_order.h"

namespace quillane::shelltest {
namespace {

// Keeps two transfer functions in the database for each test, with the same frequency pairs and
// the directions 0 and 90. A test selects the destination first and then calls Print, which runs a
// whole table and returns the text of the file it wrote.
class SecondOrderTables : public TableTest {
protected:
    // Both functions are stored with the type "MOTION-SUM", so the type does not tell a sum from a
    // difference; the name has to.
    static void Qtf(const char* name, const char* text, float d1, float d2,
                    const std::vector<std::array<float, 4>>& pairs, float depth = 0.0f) {
        StoreSecondOrder(name, "MOTION-SUM", text, d1, d2, pairs, 1, depth);
    }
    void SetUp() override {
        TableTest::SetUp();
        // The four combinations of 0.5 and 1.0. Their differences are 0, 0.5, -0.5 and 0, so
        // exactly one is negative, which the CSV test counts on.
        const std::vector<std::array<float, 4>> pairs = {
            {0.5f, 0.5f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 2.0f}, {0.5f, 1.0f, -1.5f, -1.5f}, {1.0f, 1.0f, 1.0e-8f, 0.0f}};
        Qtf("MOTSUM3", "2nd order motion at sum freq. in z-direc.", 0.0f, 90.0f, pairs);
        Qtf("MOTDIF3", "", 0.0f, 90.0f, pairs, 100.0f);
        // Drops whatever storing the functions reported, so that a test starts with no messages.
        Messages().clear();
    }
    // Operation 1 starts the table, 2 prints one function and 3 ends it; the file is read only
    // after that end. One status runs through the calls and is checked once, after the last. d2
    // must match the stored 90 degrees for a block to have rows.
    static std::string Print(const std::vector<const char*>& names, const char* file, float d2 = 90.0f) {
        std::int32_t status = 0;
        PRIRV2(1, " ", 0.0f, 0.0f, 0.0f, status);
        for (const char* name : names) PRIRV2(2, Pad(name, 8), 0.0f, d2, 0.0f, status);
        PRIRV2(3, " ", 0.0f, 0.0f, 0.0f, status);
        EXPECT_EQ(status, 0);
        return Written(file);
    }
};

// Sum and difference frequencies, a value too small for a phase, a name without description.
TEST_F(SecondOrderTables, TransferFunctionsPortrait) {
    Destination("FILE", 2);
    DACHIC("ABSCISSA AXIS", 1);
    ExpectGolden(Print({"MOTSUM3", "MOTDIF3"}, "table.LIS"), "qtf_portrait.LIS");
}

// Periods in columns 1 and 2, frequencies and wave lengths after the phase; with forward speed
// the Froude number is named.
TEST_F(SecondOrderTables, TransferFunctionsLandscapeWithForwardSpeed) {
    Destination("FILE", 1);
    DACHIC("ABSCISSA AXIS", 2);
    std::int32_t st = 0, one = 1;
    DAPUIA("FORWARD SPEED", 1, &one, 2, st);
    ASSERT_EQ(st, 0);
    ExpectGolden(Print({"MOTDIF3"}, "table.LIS"), "qtf_landscape.LIS");
}

// The CSV file read back: "Sum/Diff" is w1 + w2 for a name holding "SUM", else w1 - w2.
TEST_F(SecondOrderTables, SumAndDifferenceInTheCsvFile) {
    DACHIC("ABSCISSA AXIS", 1);
    Destination("CSVFILE", 2);
    Print({"MOTSUM3", "MOTDIF3"}, "table.csv");
    // Without python3 the test is skipped only here, after Print has already checked its status.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const fs::path script = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data/qtf_csv_check.py";
    // The script comes from the source tree, while table.csv and check.txt are in the working
    // directory. Error output goes to check.txt as well, so a failing script shows its reason in
    // the message below.
    const int code = std::system(("python3 '" + script.string() + "' table.csv >check.txt 2>&1").c_str());
    EXPECT_EQ(code, 0) << ReadAll("check.txt");
    // Two functions of four pairs give 8 rows; the negative one is 0.5 - 1.0 = -0.5 of MOTDIF3.
    EXPECT_EQ(ReadAll("check.txt"), "rows 8 sum 4 difference 4 negative 1\n");
}

// Tells three outcomes apart: an unknown name gives status 1 and no block, a known name at
// directions that are not stored gives status 0 and a heading without rows, and an unknown
// operation gives -1.
TEST_F(SecondOrderTables, MissingRecordsAndUnknownOperation) {
    Destination("CSVFILE", 2);
    std::int32_t status = 0;
    PRIRV2(1, " ", 0.0f, 0.0f, 0.0f, status);
    PRIRV2(2, Pad("NOSUCH", 8), 0.0f, 90.0f, 0.0f, status);   // no block, and a failure
    EXPECT_EQ(status, 1);
    // Clears the 1 of the unknown name, so that the next check sees the outcome of the second
    // block alone.
    status = 0;
    PRIRV2(2, Pad("MOTSUM3", 8), 0.0f, 45.0f, 0.0f, status);  // a block without rows
    EXPECT_EQ(status, 0);
    PRIRV2(3, " ", 0.0f, 0.0f, 0.0f, status);
    const std::string csv = Written("table.csv");
    EXPECT_EQ(csv.find("NOSUCH"), std::string::npos);
    EXPECT_NE(csv.find("Directions       :    0.0  45.0"), std::string::npos) << csv;
    // The exponent serves as the sign of a printed value, since the heading itself holds none.
    EXPECT_EQ(csv.find("E+00"), std::string::npos) << "no rows: " << csv;
    PRIRV2(7, " ", 0.0f, 0.0f, 0.0f, status);
    EXPECT_EQ(status, -1);
}

// ---------------------------------------------------------------- statistics

// The statistics the test gives: the records of the response and of its derivative, a status
// for each, and the extremes by probability.
struct Given {
    // Element 0 is the mean and 2 the variance. Element 4 over the deviation cubed is the
    // skewness, and 3 plus element 6 over the variance squared is the kurtosis: with variance 4,
    // 4/8 = 0.5 and 3 + 4/16 = 3.25.
    std::array<float, 7> x{}, dx{};
    std::int32_t x_status = 0, dx_status = 0;
    std::vector<std::string> calls;
};
// At namespace scope because Moments is a free function and receives nothing that leads to the
// fixture. SetUp renews it, so no records or calls pass from one test to the next.
Given given;

// Notes its arguments as one line of text, then returns the seven values and the status set for
// the mode: "X" takes those of the response, any other mode those of the derivative. The direction
// is cut to an integer, and the three flags end the line as digits, such as 011.
void Moments(std::string_view mode, std::string_view spectrum, std::string_view spreading, float main_direction,
             float, std::string_view first, std::string_view sum, std::string_view difference,
             std::int32_t required, std::int32_t use_sum, std::int32_t use_difference, float* result,
             std::int32_t& status) {
    given.calls.push_back(std::string(mode) + " " + std::string(spectrum) + " " + std::string(spreading) + " " +
                          std::to_string(static_cast<int>(main_direction)) + " [" + std::string(first) + "] [" +
                          std::string(sum) + "] [" + std::string(difference) + "] " + std::to_string(required) +
                          std::to_string(use_sum) + std::to_string(use_difference));
    const bool x = mode == "X";
    std::copy_n((x ? given.x : given.dx).begin(), 7, result);
    status = x ? given.x_status : given.dx_status;
}

// Probability 0.1: the minimum fails; 0.2: the maximum; otherwise the Hermite extremes.
void Extremes(float p, float mean, float deviation, float skewness, float kurtosis, float duration, float tz,
              float& minimum, float& maximum, std::int32_t& status) {
    // Runs first because it sets the status too; the lines below then replace that status for the
    // two chosen probabilities and leave the computed extremes as they are.
    XTRQNT(p, mean, deviation, skewness, kurtosis, duration, tz, minimum, maximum, status);
    if (std::fabs(p - 0.1f) < 1e-6f) status = 2;
    if (std::fabs(p - 0.2f) < 1e-6f) status = 1;
}

// Prints the statistics page with Moments and Extremes in place of the real calculation, so that a
// test decides the records and the failures by filling the shared record before it calls Run.
class Statistics : public TableTest {
protected:
    // The print is handed the address of this object, so it is static and outlives every test.
    static constexpr Pri2stStatistics kGiven{Moments, Extremes};
    void SetUp() override {
        TableTest::SetUp();
        given = Given{};
        // mean 5e-5 (printed as 0), variance 4, skewness 0.5, kurtosis 3.25
        given.x = {5.0e-5f, 9.0f, 4.0f, 0.0f, 4.0f, 0.0f, 4.0f};
        // A derivative variance other than 0 is needed for the mean period; FailedStatistics sets
        // it to 0 to make that step fail.
        given.dx = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        Pri2stSetStatistics(&kGiven);
    }
    void TearDown() override {
        // Takes the test's functions out again, so that later tests in the same process do not
        // compute with them.
        Pri2stSetStatistics(nullptr);
        TableTest::TearDown();
    }
    // Pads the texts to fixed widths and returns the status of the print. The difference function
    // goes in before the sum function, while Moments receives the sum first. An empty list of
    // levels is passed as a count of 0.
    static std::int32_t Run(const std::vector<float>& levels, const char* kind = "All",
                            const char* order = "Second Order Only") {
        std::int32_t status = 0;
        PRI2ST(Pad(kind, 20), Pad(order, 20), Pad("HEAVE", 20), Pad("MOTDIF3", 20), Pad("MOTSUM3", 20), Pad("JON1", 8),
               Pad("NONE", 8), 30.0f, static_cast<std::int32_t>(levels.size()), levels.data(), 0.0f, 10800, status);
        return status;
    }
};

TEST_F(Statistics, PageOfTheStatistics) {
    Destination("FILE", 2);
    ASSERT_EQ(Run({0.5f, 0.01f}), 0);
    ExpectGolden(Written("table.LIS"), "2ostat.LIS");
    // One call for the response, then one for its derivative. The response names arrive without
    // their padding, the spectrum and spreading names with it.
    EXPECT_EQ(given.calls, (std::vector<std::string>{"X JON1     NONE     30 [HEAVE] [MOTSUM3] [MOTDIF3] 011",
                                                     "dX JON1     NONE     30 [HEAVE] [MOTSUM3] [MOTDIF3] 011"}));
}

// An extreme that cannot be computed shows "Calc error" in its cell; the print is complete and
// its status 0 whichever level failed, the last one too.
TEST_F(Statistics, ExtremesThatCannotBeComputed) {
    const struct {
        float p;
        bool min_error, max_error;
    } cases[] = {{0.1f, true, false}, {0.2f, false, true}, {0.0f, true, true}, {1.0f, true, true}, {0.5f, false, false}};
    for (const auto& k : cases)
        for (bool last : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.p << (last ? " last" : " first"));
            Destination("CSVFILE", 2);
            // The failing level is tried in both places: as the last one, its status would be the
            // one left over when the print ends.
            const std::vector<float> levels = last ? std::vector<float>{0.5f, k.p} : std::vector<float>{k.p, 0.5f};
            EXPECT_EQ(Run(levels), 0);
            const std::string csv = Written("table.csv");
            char probability[32];
            // The row is found by its first cell as printed, 11 wide with 6 decimals: 0.1 gives "
            // 0.100000;". With 0.5 both rows have the same key and the first is taken.
            std::snprintf(probability, sizeof probability, "%11.6f;", static_cast<double>(k.p));
            const std::size_t row = csv.find(probability);
            ASSERT_NE(row, std::string::npos) << csv;
            const std::string line = csv.substr(row, csv.find('\n', row) - row);
            std::vector<std::string> cells;
            std::stringstream s(line);
            for (std::string c; std::getline(s, c, ';');) cells.push_back(c);
            ASSERT_EQ(cells.size(), 3u) << line;
            EXPECT_EQ(cells[1].find("Calc error") != std::string::npos, k.min_error) << line;
            EXPECT_EQ(cells[2].find("Calc error") != std::string::npos, k.max_error) << line;
            // A cell without the error text must hold a number, known by its capital E, a letter
            // "Calc error" does not contain.
            if (!k.min_error) {
                EXPECT_NE(cells[1].find('E'), std::string::npos) << line;
            }
            if (!k.max_error) {
                EXPECT_NE(cells[2].find('E'), std::string::npos) << line;
            }
        }
}

TEST_F(Statistics, UndefinedDeviationAndNoLevels) {
    // A variance of 0 leaves the deviation undefined, and with it the kurtosis and the extremes;
    // the mean is still given.
    given.x = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Destination("CSVFILE", 2);
    ASSERT_EQ(Run({0.5f}, "Sum"), 0);
    std::string csv = Written("table.csv");
    EXPECT_NE(csv.find("2nd Order Response variable: MOTSUM3\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Standard deviation: Undefined"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Kurtosis          : Undefined"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Standard deviation is undefined: Cannot calculate extreme values."), std::string::npos);
    EXPECT_EQ(csv.find("Mean Period"), std::string::npos);
    EXPECT_EQ(given.calls.size(), 1u) << "no derivative";

    // Also empties the list of calls, which would otherwise still hold the one from the first
    // print.
    given = Given{};
    // The deviation is 2, so the third moment of -7.2e-4 over 8 gives -9e-5, which must print as
    // 0.0 without a minus sign.
    given.x = {0.0f, 1.0f, 4.0f, 0.0f, -9.0e-5f * 8.0f, 0.0f, 0.0f};   // skewness -9e-5
    Destination("CSVFILE", 2);
    ASSERT_EQ(Run({}, "Difference", "First Order Included"), 0);
    csv = Written("table.csv");
    EXPECT_NE(csv.find("2nd Order Response variable: MOTDIF3\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("1st Order Response variable: HEAVE\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Skewness          : 0.0\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("Mean Period"), std::string::npos) << csv;
    // With no levels the derivative is not asked for. The flags 101 stand for first order
    // included, sum left out and difference used.
    EXPECT_EQ(given.calls, (std::vector<std::string>{"X JON1     NONE     30 [HEAVE] [MOTSUM3] [MOTDIF3] 101"}));
}

// Fails the response, then its derivative, then the mean period through a zero variance. Each ends
// with status -1 and the "not completed" message; the last adds a message of its own.
TEST_F(Statistics, FailedStatisticsEndThePrint) {
    const struct {
        std::int32_t x_status, dx_status;
        float dx_variance;
        const char* message;
    } cases[] = {
        {-1, 0, 1.0f, "Print of Second Order Statistics not completed"},
        {0, -1, 1.0f, "Print of Second Order Statistics not completed"},
        {0, 0, 0.0f, "Calculation of the average response period failed."},
    };
    for (const auto& k : cases) {
        given.x_status = k.x_status;
        given.dx_status = k.dx_status;
        given.dx[2] = k.dx_variance;
        Destination("CSVFILE", 2);
        EXPECT_EQ(Run({0.5f}), -1);
        const std::string told = Told();
        EXPECT_NE(told.find(k.message), std::string::npos) << told;
        EXPECT_NE(told.find("Print of Second Order Statistics not completed"), std::string::npos) << told;
        const std::string csv = Written("table.csv");
        EXPECT_EQ(csv.find("Mean Period"), std::string::npos) << csv;
        // Only a failure of the response itself is required to leave the page heading out; the
        // other two cases come later in the print and are not checked for it.
        if (k.x_status != 0) {
            EXPECT_EQ(csv.find("Second Order Statistics"), std::string::npos) << csv;
        }
    }
}

}  // namespace
}  // namespace quillane::shelltest
