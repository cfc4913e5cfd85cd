// The matrix-element graph on the real display manager: the element codes, one curve per element
// with its values, the zero- and infinite-frequency entries on each abscissa, the axis of a
// constant curve, and the selections and codes that are refused.
#include "presentation/graphs/tests/graph_fixture.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "shell/results/tests/matrix_fixture.h"

namespace quillane::graphtest {
namespace {

// Draws elements of stored matrices with DISMAT and checks the curves, the axes and the messages
// for whatever is refused. A test stores a matrix for BODY1, calls Draw with element codes and
// optional bodies, and reads the graph back before End(). How a code splits into row and column
// depends on the number of modes, a setting shared through RsImport() that outlasts a single test.
// The code rule is also tested by itself, without a graph.
class Matrix : public GraphKindTest {
protected:
    // The mode count is put back to 6 before the base class cleans up. If 12 were left behind, a
    // later test's code 11 would be read in hundreds and name no element.
    void TearDown() override {
        RsImport().modes = 6;
        GraphKindTest::TearDown();
    }
    // The default fill makes a value tell where it came from: 100 times the row plus the column,
    // plus 0.1 for each step in frequency. Element (2,6) at the third frequency is therefore
    // 206.2.
    static void Store(const char* kind, std::int32_t n, const std::vector<float>& w,
                      shelltest::MatrixValue fill = shelltest::RowColumnFrequency) {
        shelltest::StoreMatrix("BODY1", kind, n, w, fill);
    }
    std::int32_t Draw(const std::vector<std::int32_t>& codes, const Lines& bodies = {},
                      const char* kind = "ADDMASS") {
        std::vector<std::string> b;
        for (const auto& s : bodies) b.push_back(Pad(s, 17));
        Begin();
        Told();
        std::int32_t status = -9;
        DISMAT(static_cast<std::int32_t>(b.size()), b.data(), Pad(kind, 20),
               static_cast<std::int32_t>(codes.size()), codes.data(), status);
        return status;
    }
};

TEST(ElementCodes, OneRuleForEveryMatrixSize) {
    struct Case {
        std::int32_t modes, code, row, column;
        bool inside;
    };
    // Up to 6 modes a code is 10 times the row plus the column; the cases with 7 or more modes use
    // 100. So 101 is (10,1) and refused with 6 modes, but (1,1) with 7. Row and column are
    // returned for refused codes as well, because the messages print them; -11 splits into -1 and
    // -1.
    const Case cases[] = {
        {6, 11, 1, 1, true},     {6, 26, 2, 6, true},     {6, 66, 6, 6, true},
        {6, 70, 7, 0, false},    {6, 101, 10, 1, false},  {6, 67, 6, 7, false},
        {7, 101, 1, 1, true},    {7, 707, 7, 7, true},    {7, 77, 0, 77, false},
        {7, 700, 7, 0, false},   {10, 1010, 10, 10, true}, {10, 1001, 10, 1, true},
        {10, 1101, 11, 1, false}, {12, 509, 5, 9, true},   {12, 1212, 12, 12, true},
        {12, 1213, 12, 13, false}, {12, 1301, 13, 1, false}, {6, 0, 0, 0, false},
        {6, -11, -1, -1, false},
    };
    for (const Case& c : cases) {
        std::int32_t row = -9, column = -9;
        EXPECT_EQ(RsElementOf(c.modes, c.code, row, column), c.inside) << c.modes << " " << c.code;
        EXPECT_EQ(row, c.row) << c.modes << " " << c.code;
        EXPECT_EQ(column, c.column) << c.modes << " " << c.code;
        // The way back from row and column to code is checked only for elements inside the matrix.
        if (c.inside) {
            EXPECT_EQ(RsElementCode(c.modes, row, column), c.code);
        }
    }
}

TEST_F(Matrix, OneCurvePerElementAndCodesOutsideTheMatrixRefused) {
    Store("ADDMASS", 6, {0.5f, 1.0f, 2.0f});
    // Codes 70 and 101 split into (7,0) and (10,1), outside a 6 by 6 matrix. Each is reported and
    // skipped, the valid codes around them are still drawn in the order given, and the status
    // stays 0.
    EXPECT_EQ(Draw({11, 70, 26, 101}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].legend, "(1,1)");
    EXPECT_EQ(c[0].x, (std::vector<float>{0.5f, 1.0f, 2.0f}));
    EXPECT_EQ(c[0].y, (std::vector<float>{101.0f, 101.1f, 101.2f}));
    EXPECT_EQ(c[1].legend, "(2,6)");
    EXPECT_EQ(c[1].y, (std::vector<float>{206.0f, 206.1f, 206.2f}));
    EXPECT_EQ(Told(), (Lines{"* Element code 70 names no element of a matrix of 6 modes.",
                             "Cannot display Added Mass Matrix (7,0)",
                             "* Element code 101 names no element of a matrix of 6 modes.",
                             "Cannot display Added Mass Matrix (10,1)"}));
    EXPECT_EQ(AxisTitle("X"), "Angular Frequency (rad/s)");
    EXPECT_EQ(AxisTitle("Y"), "Added mass (kg)");
    EXPECT_EQ(Title(5), "Added Mass Matrix");
    std::string legend(60, ' ');
    DWOLTI("GET", legend);
    EXPECT_EQ(Trim(legend), "Matrix Element");
    End();
}

TEST_F(Matrix, TwelveModesTakeHundredsAndBodySelectionsLabelTheCurves) {
    Store("DAMPING", 12, {1.0f, 2.0f});
    MakeCurrent(1);
    // An unknown body is reported once and the call goes on with the next one. With 12 modes 509
    // is row 5, column 9, while 1213 asks for column 13 and is refused.
    EXPECT_EQ(Draw({509, 1212, 1213}, {"NOBODY", "BODY1"}, "DAMPING"), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].legend, "(5,9) BODY1");
    EXPECT_EQ(c[0].y, (std::vector<float>{509.0f, 509.1f}));
    EXPECT_EQ(c[1].legend, "(12,12) BODY1");
    EXPECT_EQ(Told(), (Lines{"* Cannot identify body selection: NOBODY",
                             "* Element code 1213 names no element of a matrix of 12 modes.",
                             "Cannot display Added Mass Matrix (12,13) for BODY1"}));
    EXPECT_EQ(Current(), 1) << "the directory current at the call";
    End();
}

// Zero frequency stored as 0 and infinite frequency as -1 at the end of the list.
TEST_F(Matrix, ZeroAndInfiniteFrequencyEntriesOnEachAbscissa) {
    Store("ADDMASS", 6, {0.5f, 1.0f, 2.0f, 0.0f, -1.0f}, [](std::int32_t, std::int32_t, std::size_t k) {
        return static_cast<float>(k + 1);   // 1, 2, 3 at the frequencies; 4 at zero, 5 at infinity
    });
    const float pi = 3.14159265f;
    struct Case {
        std::int32_t abscissa;
        std::vector<float> x, y;
        const char* title;
    };
    // The ordinate shows which entry landed where: 4 belongs to zero frequency and 5 to infinite.
    // On abscissa 1 infinity sits at -1 and zero at 0; on the others they change places, as a zero
    // frequency is an endless period. Periods are 2 pi over the frequency, so 0.5, 1 and 2 become
    // 4 pi, 2 pi and pi, and the points are turned round to keep x rising.
    const Case cases[] = {
        {1, {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}, {5, 4, 1, 2, 3}, "Angular Frequency (rad/s)"},
        {2, {-1.0f, 0.0f, pi, 2 * pi, 4 * pi}, {4, 5, 3, 2, 1}, "Wave period (seconds)"},
        {4, {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}, {4, 5, 1, 2, 3}, "Angular Frequency (rad/s)"},
        {5, {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}, {4, 5, 1, 2, 3}, "Angular Frequency (rad/s)"},
    };
    for (const Case& k : cases) {
        Set("ABSCISSA AXIS", k.abscissa);
        ASSERT_EQ(Draw({33}), 0) << k.abscissa;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0].x.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(c[0].x[i], k.x[i], 1e-4) << k.abscissa << " " << i;
        EXPECT_EQ(c[0].y, k.y) << k.abscissa;
        EXPECT_EQ(AxisTitle("X"), k.title);
        End();
    }
    // Frequencies stored in descending order: the special points go last, at 0 then -1.
    Store("DAMPING", 6, {2.0f, 1.0f, 0.5f, 0.0f, -1.0f}, [](std::int32_t, std::int32_t, std::size_t k) {
        return static_cast<float>(k + 1);
    });
    Set("ABSCISSA AXIS", 1);
    ASSERT_EQ(Draw({33}, {}, "DAMPING"), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].x, (std::vector<float>{2.0f, 1.0f, 0.5f, 0.0f, -1.0f}));
    EXPECT_EQ(c[0].y, (std::vector<float>{1, 2, 3, 4, 5}));
    End();
}

TEST_F(Matrix, ConstantCurvesGetAnAxisAroundTheirValueUnlessFixed) {
    struct Case {
        float value;
        bool user_fixed;
        float low, high, step;
    };
    // A constant curve gets limits from its value v: 0 to 2v for 5, 2v to 0 for -5, and -1 to 1
    // for 0, where doubling would leave no range. Limits already fixed by the user are kept.
    const Case cases[] = {
        {0.0f, false, -1.0f, 1.0f, 0.25f},
        {5.0f, false, 0.0f, 10.0f, 1.0f},
        {-5.0f, false, -10.0f, 0.0f, 1.0f},
        {5.0f, true, 3.0f, 7.0f, 2.0f},
    };
    // A lambda without captures can still read a static variable, so the fill function gets each
    // round's value through this one. It must be set before Store runs.
    static float value = 0.0f;
    for (const Case& k : cases) {
        MakeCurrent(2);
        value = k.value;
        Store("POTENTIA", 6, {0.5f, 1.0f}, [](std::int32_t, std::int32_t, std::size_t) { return value; });
        std::vector<std::int32_t> codes = {11, 22};
        // DISMAT is called directly because the user's limits have to be set after Begin() and
        // before the drawing, and Draw leaves no gap between the two.
        Begin();
        if (k.user_fixed) {
            bool fixed = true;
            float low = 3.0f, high = 7.0f, step = 2.0f;
            DWOALM("PUT", "Y", fixed, low, high, step);
        }
        std::int32_t status = -9;
        DISMAT(0, nullptr, Pad("POTENTIA", 20), 2, codes.data(), status);
        ASSERT_EQ(status, 0);
        const Limits l = AxisLimits("Y");
        EXPECT_TRUE(l.fixed) << k.value;
        EXPECT_FLOAT_EQ(l.low, k.low) << k.value;
        EXPECT_FLOAT_EQ(l.high, k.high) << k.value;
        EXPECT_FLOAT_EQ(l.step, k.step) << k.value;
        End();
    }
    // A curve that varies leaves the axis to the display manager.
    Store("POTENTIA", 6, {0.5f, 1.0f});
    ASSERT_EQ(Draw({11}, {}, "POTENTIA"), 0);
    EXPECT_FALSE(AxisLimits("Y").fixed);
    End();
}

TEST_F(Matrix, NothingStoredIsReportedAndNothingDrawn) {
    // No matrix is stored here to settle the mode count, so it is set by hand.
    RsImport().modes = 6;
    EXPECT_EQ(Draw({11}, {"BODY1"}), -1);
    EXPECT_EQ(Told(), (Lines{"** Added mass matrix does not exist", "* Cannot access matrix data for BODY1",
                             "** No matrix element is displayed"}));
    End();
    // A control record without frequencies: each element says so.
    Store("ADDMASS", 6, {});
    // Code 11 is valid for 6 modes, so it passes the code check and fails at the data instead. The
    // message therefore names the element, not the body as above.
    EXPECT_EQ(Draw({11}), -1);
    EXPECT_EQ(Told(), (Lines{"* Cannot find any matrix data.", "Cannot display Added Mass Matrix (1,1)",
                             "** No matrix element is displayed"}));
    End();
}

}  // namespace
}  // namespace quillane::graphtest
