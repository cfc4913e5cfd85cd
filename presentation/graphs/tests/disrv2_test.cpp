// The graphs of second-order response variables: cuts through the frequency grid (grid
// detection, fixed kinds and abscissae, the table printed beside each curve), surfaces and
// contours, drawn on the real display manager and read back with its own readers.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "presentation/graphs/tests/graph_fixture.h"
#include "presentation/tables/tests/table_fixture.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "platform/recio/recio.h"

namespace quillane::graphtest {
namespace {

// The amplitude of the test functions: linear in both frequencies, so that a linear
// interpolation is exact.
float Linear(float w1, float w2) { return 10.0f * w1 + w2; }

// The two lists share their first three values, and the second goes on to 0.8. A full grid of both
// has 3 x 4 = 12 pairs, and a cut at a fixed sum or difference can leave it on the first
// frequency's side as well as the second's.
const std::vector<float> kFirst = {0.2f, 0.4f, 0.6f};
const std::vector<float> kSecond = {0.2f, 0.4f, 0.6f, 0.8f};

struct Pair {
    float w1, w2;
};
// Every pair of the lists, the first frequency varying fastest.
std::vector<Pair> FullGrid(const std::vector<float>& first, const std::vector<float>& second) {
    // The pair of the i-th first and j-th second frequency, counted from 0, lands at i + j *
    // first.size(). With kFirst and kSecond, index 1 is (0.4, 0.2) and index 3 is (0.2, 0.4),
    // which the surface test relies on.
    std::vector<Pair> p;
    for (float b : second)
        for (float a : first) p.push_back({a, b});
    return p;
}

// Besides the graph, each cut prints a table, so the fixture also looks after the print
// destinations and the two table printers. A test stores pairs with Store2, draws with Cut or
// Field, reads the graph back, calls End() and may then check the rows of cut.csv.
class Rv2 : public GraphKindTest {
protected:
    void SetUp() override {
        GraphKindTest::SetUp();
        shelltest::StartPrintDestinations();
        std::int32_t st = 0;
        DADFIC("PRINT ORIENT", 2, "NORESET", st);
        ASSERT_EQ(st, 0);
        Set("ABSCISSA AXIS", 1);
        // This grid tolerance decides whether a frequency just past the end of the grid still
        // counts as inside. The case fixed at 0.8005 in the test of points outside the grid
        // depends on it.
        DACHRC("TOLERANCE FR", 0.001f);
    }
    // The printers and the record files are reset before the base class tears down its part, the
    // reverse of the order in SetUp, so no table state is carried into the next test.
    void TearDown() override {
        OrveltResetForTests();
        OrvaneResetForTests();
        recio::reset();
        GraphKindTest::TearDown();
    }
    // The pairs at the directions with the amplitude f(w1, w2), split into real and imaginary
    // parts 3:4.
    static void Store2(const char* name, float d1, float d2, const std::vector<Pair>& pairs,
                       float (*f)(float, float) = Linear, std::int32_t complex_flag = 1) {
        std::vector<std::array<float, 4>> values;
        // The factors 0.6 and 0.8 have squares that add up to 1, so the amplitude is f itself: f =
        // 2.2 is stored as 1.32 and 1.76. Both parts are fixed multiples of f, so interpolating
        // the parts or the amplitude gives the same result.
        for (const Pair& p : pairs) values.push_back({p.w1, p.w2, 0.6f * f(p.w1, p.w2), 0.8f * f(p.w1, p.w2)});
        StoreSecondOrder(name, d1, d2, values, complex_flag);
    }
    // As the cases below show, fixing and abscissa share one numbering: 1 is the first frequency,
    // 2 the second, 3 the difference (first minus second) and 4 the sum. The default directions 0
    // and 90 match those most tests store at.
    std::int32_t Cut(const Lines& names, std::int32_t fixing, float fixed, std::int32_t abscissa,
                     const std::vector<float>& first = {0.0f}, const std::vector<float>& second = {90.0f},
                     const Lines& bodies = {}) {
        std::vector<std::string> n, b;
        for (const auto& s : names) n.push_back(Pad(s, 72));
        for (const auto& s : bodies) b.push_back(Pad(s, 17));
        // The table printed beside each curve goes to a CSV file of its own.
        int ps = 0;
        std::int32_t pos = 0;
        // The destination has to be set up before DISRV2 runs, since the table is printed during
        // that call. Each cut starts the file afresh: callers expect to find the rows of the
        // latest cut alone.
        PTODST("CSVFILE", "", "cut", ps);
        PTSDST("CSVFILE", pos, ps);
        PTDSIZ(pos, 60, 131, ps);
        EXPECT_EQ(ps, 0);
        Begin();
        Told();
        std::int32_t status = -9;
        DISRV2(static_cast<std::int32_t>(b.size()), b.data(), static_cast<std::int32_t>(n.size()), n.data(),
               static_cast<std::int32_t>(first.size()), first.data(), static_cast<std::int32_t>(second.size()),
               second.data(), fixing, fixed, abscissa, status);
        return status;
    }
    // The directions are fixed at 0 and 90, so the data must be stored at that pair. The three
    // levels matter for a contour; a surface is drawn with them left at 0.
    std::int32_t Field(const char* kind, const char* name, float low = 0, float high = 0, float step = 0,
                       const char* body = "") {
        Begin();
        Told();
        std::int32_t status = -9;
        DISCON(Pad(kind, 20), Pad(body, 17), Pad(name, 72), 0.0f, 90.0f, low, high, step, status);
        return status;
    }
    // The rows of the CSV table printed so far: its abscissa and amplitude columns.
    static std::vector<std::pair<float, float>> Printed() {
        int ps = 0;
        PTCDST(1, 0, ps);
        std::ifstream in("cut.csv");
        // If cut.csv does not exist, the stream fails at the first read and the result is empty.
        // The test of cuts outside the grid uses this to show that nothing was printed.
        std::vector<std::pair<float, float>> rows;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::stringstream s(line);
            for (std::string c; std::getline(s, c, ';');) cells.push_back(c);
            // Headings and rulings are passed over: a data row has at least seven cells separated
            // by semicolons and a digit in the sixth. The sixth cell is the abscissa and the
            // seventh the amplitude.
            if (cells.size() < 7 || cells[5].find_first_of("0123456789") == std::string::npos) continue;
            rows.emplace_back(std::stof(cells[5]), std::stof(cells[6]));
        }
        return rows;
    }
    // The table's rows: the cut's frequencies and amplitudes.
    static void ExpectPrinted(const std::vector<float>& x, const std::vector<float>& y, const std::string& what) {
        const auto rows = Printed();
        // A fatal check leaves just this helper, not the calling test. It has to come before the
        // loop, which would otherwise index past the end of the expected values.
        ASSERT_EQ(rows.size(), x.size()) << what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(rows[i].first, x[i], 1e-3) << what;
            EXPECT_NEAR(rows[i].second, y[i], 1e-3) << what;
        }
    }
    static void ExpectCurve(const Drawn& c, const std::vector<float>& x, const std::vector<float>& y,
                            const std::string& what) {
        // Both lengths are checked first because the loop indexes all four vectors with one
        // counter.
        ASSERT_EQ(c.x.size(), x.size()) << what;
        ASSERT_EQ(c.y.size(), y.size()) << what;
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(c.x[i], x[i], 1e-5) << what << " x " << i;
            EXPECT_NEAR(c.y[i], y[i], 1e-4) << what << " y " << i;
        }
    }
};

TEST_F(Rv2, GridsAreDetectedAndCheckedBeforeACutIsDrawn) {
    std::vector<Pair> missing = FullGrid(kFirst, kFirst);
    // Index 4 of the 3 x 3 grid is its centre (0.4, 0.4). Eight pairs remain, and all three values
    // of either frequency still occur, so the gap shows up only when the combinations themselves
    // are checked.
    missing.erase(missing.begin() + 4);
    // These are the nine pairs of the square grid with the loops exchanged, so the second entry is
    // (0.2, 0.4) instead of (0.4, 0.2). No pair is missing, yet the order alone makes the grid
    // refused, with the same message.
    std::vector<Pair> second_fastest;
    for (float a : kFirst)
        for (float b : kFirst) second_fastest.push_back({a, b});
    // With a single first frequency both orders give the same list, so this is accepted as a 1 x 4
    // grid. The cut needs interpolation in the second frequency alone: at 0.5 it yields one point,
    // 10 * 0.4 + 0.5 = 4.5.
    std::vector<Pair> one_first;
    for (float b : kSecond) one_first.push_back({0.4f, b});
    const struct Case {
        const char* name;
        const char* what;
        std::vector<Pair> pairs;
        std::vector<float> x;   // first frequencies: the second is fixed at 0.5
        bool drawn;
    } cases[] = {
        {"SQUARE", "square", FullGrid(kFirst, kFirst), kFirst, true},
        {"RECTANG", "rectangular", FullGrid(kFirst, kSecond), kFirst, true},
        {"MISSING", "one missing", missing, {}, false},
        {"SWAPPED", "second varying fastest", second_fastest, {}, false},
        {"ONEFIRST", "second fastest, one first frequency", one_first, {0.4f}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MakeCurrent(2);
        Store2(k.name, 0.0f, 90.0f, k.pairs);
        // The fixed value 0.5 lies between the stored 0.4 and 0.6, so every accepted case has to
        // interpolate rather than pick a stored row.
        const std::int32_t status = Cut({k.name}, 2, 0.5f, 1);
        const Lines told = Told();
        if (!k.drawn) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(told, (Lines{"* " + std::string(k.name) + " does not contain all frequency combinations  at "
                                   "Dir1 =0.0   and",
                                   "Dir2 =90.0. Graph display ignored.",
                                   "** No Second order response variable is displayed"}));
            EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
        } else {
            EXPECT_EQ(status, 0) << testing::PrintToString(told);
            const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
            ASSERT_EQ(c.size(), 1u);
            std::vector<float> y;
            for (float w : k.x) y.push_back(Linear(w, 0.5f));
            ExpectCurve(c[0], k.x, y, k.what);
            EXPECT_EQ(c[0].legend, std::string(k.name) + "  Dir1=0.0  Dir2=90.0");
        }
        End();
    }
}

// Every fixed kind and abscissa on the rectangular grid (first 0.2 .. 0.6, second 0.2 .. 0.8):
// the curve's abscissae and amplitudes, the table's rows (frequencies, unconverted) and the X
// axis title with its suffix.
TEST_F(Rv2, FixedKindsAndTheirAbscissae) {
    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kSecond));
    // Take sum 1.0 over the second frequency: 0.4, 0.6 and 0.8 pair with first frequencies 0.6,
    // 0.4 and 0.2, giving 6.4, 4.6 and 2.8. Second frequency 0.2 would need a first of 0.8, beyond
    // the grid, and is left out. With sum 1.0 over the difference, the first point is 0.2 - 0.8 =
    // -0.6.
    const struct Case {
        std::int32_t fixing, abscissa;
        float fixed;
        std::vector<float> x, y;
        const char* suffix;
        const char* line6;
    } cases[] = {
        {1, 2, 0.3f, kSecond, {3.2f, 3.4f, 3.6f, 3.8f}, " for second direction", "Fixed frequency: 0.3 (First direction)"},
        {2, 1, 0.5f, kFirst, {2.5f, 4.5f, 6.5f}, " for first direction", "Fixed frequency: 0.5 (Second direction)"},
        {3, 1, 0.0f, kFirst, {2.2f, 4.4f, 6.6f}, " for first direction", "Fixed frequency: 0.0 (Difference)"},
        // first frequencies 0.8 and 1.0 lie beyond the grid: those points are left out
        {3, 2, 0.2f, {0.2f, 0.4f}, {4.2f, 6.4f}, " for second direction", "Fixed frequency: 0.2 (Difference)"},
        {3, 4, 0.0f, {0.4f, 0.8f, 1.2f}, {2.2f, 4.4f, 6.6f}, " for sum", "Fixed frequency: 0.0 (Difference)"},
        {4, 1, 1.0f, kFirst, {2.8f, 4.6f, 6.4f}, " for first direction", "Fixed frequency: 1.0 (Sum)"},
        {4, 2, 1.0f, {0.4f, 0.6f, 0.8f}, {6.4f, 4.6f, 2.8f}, " for second direction", "Fixed frequency: 1.0 (Sum)"},
        {4, 3, 1.0f, {-0.6f, -0.2f, 0.2f}, {2.8f, 4.6f, 6.4f}, " for difference", "Fixed frequency: 1.0 (Sum)"},
    };
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.fixing) + "/" + std::to_string(k.abscissa);
        ASSERT_EQ(Cut({"QTF"}, k.fixing, k.fixed, k.abscissa), 0) << what << testing::PrintToString(Told());
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u) << what;
        ExpectCurve(c[0], k.x, k.y, what);
        EXPECT_EQ(AxisTitle("X"), "Angular Frequency (rad/s)" + std::string(k.suffix)) << what;
        EXPECT_EQ(AxisTitle("Y"), "Amplitude");
        EXPECT_EQ(Title(5), "Amplitude of Second order Response Variable");
        EXPECT_EQ(Title(6), k.line6) << what;
        End();
        // The table is compared with the same values as the curve. That works because the abscissa
        // is set to angular frequency here; with periods the two differ in order.
        ExpectPrinted(k.x, k.y, what);
    }
}

// Wave periods: the curve ascends in period, the table keeps the frequencies.
TEST_F(Rv2, PeriodsAscendOnTheGraphAndTheTableKeepsFrequencies) {
    Set("ABSCISSA AXIS", 2);
    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kSecond));
    ASSERT_EQ(Cut({"QTF"}, 2, 0.5f, 1), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    const float pi2 = 6.2831853f;
    // The periods are about 10.47, 15.71 and 31.42 seconds for 0.6, 0.4 and 0.2 rad/s. The
    // amplitudes must be turned round along with them, so 6.5 comes first.
    ExpectCurve(c[0], {pi2 / 0.6f, pi2 / 0.4f, pi2 / 0.2f}, {6.5f, 4.5f, 2.5f}, "periods");
    EXPECT_EQ(AxisTitle("X"), "Wave period (seconds) for first direction");
    End();
    // The table's abscissa column shows periods (its own setting) of the frequencies it got.
    const auto rows = Printed();
    ASSERT_EQ(rows.size(), 3u);
    // The first row belongs to the lowest frequency, 0.2, and so to the longest period, the
    // opposite end from the curve's first point.
    EXPECT_NEAR(rows[0].first, pi2 / 0.2f, 1e-2);
    EXPECT_NEAR(rows[0].second, 2.5f, 1e-3);
}

// Every point of a long cut is printed: 250 first frequencies.
TEST_F(Rv2, EveryPointOfALongCutIsPrinted) {
    std::vector<float> first;
    // Each frequency is computed from its index instead of by repeated addition, so rounding does
    // not build up over 250 steps and the last one is 2.5 to float precision.
    for (int i = 1; i <= 250; ++i) first.push_back(0.01f * static_cast<float>(i));
    Store2("LONG", 0.0f, 90.0f, FullGrid(first, {0.2f, 0.4f}));
    ASSERT_EQ(Cut({"LONG"}, 2, 0.3f, 1), 0);
    ASSERT_EQ(Curves("QUILLANE GRAPH")[0].x.size(), 250u);
    End();
    const auto rows = Printed();
    ASSERT_EQ(rows.size(), 250u);
    EXPECT_NEAR(rows.back().first, 2.5f, 1e-3);
    // The last point is 10 * 2.5 + 0.3 = 25.3, with 0.3 halfway between the two stored second
    // frequencies. Checking the end of the table as well as its length shows that the tail is not
    // cut off or repeated.
    EXPECT_NEAR(rows.back().second, Linear(2.5f, 0.3f), 1e-3);
}

// A cut reaching beyond the stored grid has no values there: those points are neither drawn nor
// printed (no end value stands in for them), the message counts them, and a cut with no point
// inside draws nothing. A frequency beyond an end by less than the grid tolerance is inside.
TEST_F(Rv2, PointsOutsideTheGridAreLeftOut) {
    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kSecond));
    // At difference 0.1 the first frequency 0.2 needs a second of 0.1, below the grid, while 0.4
    // and 0.6 pair with 0.3 and 0.5. At sum 1.1 it needs 0.9, above the grid. The fixed value
    // 0.8005 is past 0.8 by less than the tolerance 0.001, and the curve must show the value at
    // the end, 2.8; an extrapolated 2.8005 would miss the 1e-4 limit.
    const struct Case {
        std::int32_t fixing, abscissa;
        float fixed;
        std::vector<float> x, y;
        Lines told;
    } cases[] = {
        {3, 1, 0.1f, {0.4f, 0.6f}, {4.3f, 6.5f},
         {"* QTF cut outside the stored frequencies  at Dir1 =0.0   and Dir2 =90.0: 1",
          "of 3 points left out."}},
        {4, 1, 1.1f, {0.4f, 0.6f}, {4.7f, 6.5f},
         {"* QTF cut outside the stored frequencies  at Dir1 =0.0   and Dir2 =90.0: 1",
          "of 3 points left out."}},
        {2, 1, 0.8005f, kFirst, {2.8f, 4.8f, 6.8f}, {}},
        {2, 1, 5.0f, {}, {},
         {"* QTF cut outside the stored frequencies  at Dir1 =0.0   and Dir2 =90.0: 3",
          "of 3 points left out; nothing drawn.", "** No Second order response variable is displayed"}},
        {1, 2, 0.1f, {}, {},
         {"* QTF cut outside the stored frequencies  at Dir1 =0.0   and Dir2 =90.0: 4",
          "of 4 points left out; nothing drawn.", "** No Second order response variable is displayed"}},
    };
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.fixing) + "/" + std::to_string(k.fixed);
        std::remove("cut.csv");   // a cut that prints nothing leaves no table
        // Losing some points still counts as success with status 0. The status turns to -1 when no
        // point is left, and the closing warning then follows the count.
        EXPECT_EQ(Cut({"QTF"}, k.fixing, k.fixed, k.abscissa), k.x.empty() ? -1 : 0) << what;
        EXPECT_EQ(Told(), k.told) << what;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        if (k.x.empty()) {
            EXPECT_TRUE(c.empty()) << what;
        } else {
            ASSERT_EQ(c.size(), 1u) << what;
            ExpectCurve(c[0], k.x, k.y, what);
        }
        End();
        // For the cuts with nothing drawn both expected lists are empty, so this passes only if no
        // data row was printed.
        ExpectPrinted(k.x, k.y, what);
    }
}

// A single first frequency cannot be interpolated in: the points are left out with a note.
TEST_F(Rv2, PointsThatCannotBeInterpolatedAreLeftOut) {
    std::vector<Pair> one_first;
    for (float b : kSecond) one_first.push_back({0.4f, b});
    Store2("ONE", 0.0f, 90.0f, one_first);
    // The first frequency is fixed at exactly the one stored value, and the cut is refused all the
    // same, because interpolating across the first frequency needs two of them. All four second
    // frequencies are counted as lost.
    EXPECT_EQ(Cut({"ONE"}, 1, 0.4f, 2), -1);
    EXPECT_EQ(Told(), (Lines{"* ONE cannot be interpolated  at Dir1 =0.0   and Dir2 =90.0: 4 points left",
                             "out (frequencies not ascending, or only one).",
                             "** No Second order response variable is displayed"}));
    End();
}

TEST_F(Rv2, RefusalsAndLimits) {
    Store2("REAL", 0.0f, 90.0f, FullGrid(kFirst, kFirst), Linear, 0);
    // REAL is stored with the complex flag 0 and is refused with a message. NONE is not stored at
    // all and is skipped silently, so the closing warning comes directly after the message for
    // REAL.
    EXPECT_EQ(Cut({"REAL", "NONE"}, 1, 0.4f, 2), -1);
    EXPECT_EQ(Told(), (Lines{"* REAL does not contain complex data. Graph display ignored.",
                             "** No Second order response variable is displayed"}));
    End();

    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kFirst));
    // Fixing the difference and also plotting against it would put every point at one abscissa.
    // The combination is rejected before any data is looked up, with this one message and without
    // the usual closing warning.
    EXPECT_EQ(Cut({"QTF"}, 3, 0.4f, 3), -1);
    EXPECT_EQ(Told(), (Lines{"** DISRV2 called with illegal value of IFIX: 3 and/or IABSC: 3"}));
    EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
    End();

    // Eight direction pairs: seven curves, the eighth refused and counted.
    std::vector<float> second;
    for (int d = 0; d < 8; ++d) {
        second.push_back(10.0f * static_cast<float>(d));
        Store2("QTF", 0.0f, second.back(), FullGrid(kFirst, kFirst));
    }
    // One first direction with eight second directions makes eight curves. Directions 0 to 60 fill
    // the room for seven, 70 is refused, and the status 1 is the number refused.
    EXPECT_EQ(Cut({"QTF"}, 1, 0.4f, 2, {0.0f}, second, {"BODY1"}), 1);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 7u);
    EXPECT_EQ(Told(), (Lines{"* Too many curves. Display of QTF        0.0  70.0 in body BODY1 ignored"}));
    End();
}

TEST_F(Rv2, AllZeroCutGetsAUnitAxis) {
    // A lambda without captures converts to the plain function pointer that Store2 takes. Zero
    // everywhere leaves no range to scale the axis from, so the cut gets the fixed unit axis.
    Store2("ZERO", 0.0f, 90.0f, FullGrid(kFirst, kFirst), [](float, float) { return 0.0f; });
    ASSERT_EQ(Cut({"ZERO"}, 1, 0.4f, 2), 0);
    const Limits l = AxisLimits("Y");
    EXPECT_TRUE(l.fixed);
    EXPECT_EQ(l.high, 1.0f);
    EXPECT_EQ(l.step, 0.25f);
    End();
}

// ---------------------------------------------------------------- surfaces and contours

float Huge(float w1, float w2) { return 1.0e6f * (w1 + w2); }

TEST_F(Rv2, SurfaceOfLargeAmplitudesIsDrawnInThousandsAContourNever) {
    // The amplitudes run from 0.4e6 at (0.2, 0.2) to 1.4e6 at (0.6, 0.8), large enough for the
    // surface to be divided by 1000.
    Store2("BIG", 0.0f, 90.0f, FullGrid(kFirst, kSecond), Huge);
    ASSERT_EQ(Field("Surface", "BIG"), 0) << testing::PrintToString(Told());
    std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].x.size(), 12u);
    // The surface keeps the stored order with the first frequency varying fastest: point 1 has
    // moved on in X, and Y reaches its second value at point 3, after one full run of the three
    // first frequencies.
    EXPECT_EQ(c[0].x[1], 0.4f);
    EXPECT_EQ(c[0].y[3], 0.4f);
    EXPECT_EQ(AxisTitle("Z"), "Amplitude / 1000");
    EXPECT_EQ(AxisTitle("X"), "Angular Frequency (rad/s)");
    EXPECT_EQ(AxisTitle("Y"), "Angular Frequency (rad/s)");
    EXPECT_EQ(Title(5), "Amplitude of Second order Response Variable");
    EXPECT_EQ(Title(6), "BIG  Dir1=0.0  Dir2=90.0");
    End();

    // The caller gives the contour levels in the units of the amplitude itself. Dividing the data
    // by 1000 here would leave levels up to 1.0e6 far above every value, so the axis title must
    // carry no divisor.
    ASSERT_EQ(Field("Contour", "BIG", 0.0f, 1.0e6f, 2.0e5f), 0) << testing::PrintToString(Told());
    EXPECT_EQ(AxisTitle("Z"), "Amplitude");
    float low = 0, high = 0, step = 0;
    // The levels are read back into variables set to 0 beforehand, so the non-zero maximum and
    // step must have come from the display manager.
    DWOCON("GET", low, high, step);
    EXPECT_EQ(high, 1.0e6f);
    EXPECT_EQ(step, 2.0e5f);
    End();
}

TEST_F(Rv2, UnusableContourLevelsAreRefused) {
    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kSecond));
    // The first case has a step of 0, which would never get from the minimum to the maximum; the
    // second has its minimum above its maximum. Both are refused with the values repeated in the
    // message.
    const struct {
        float low, high, step;
        const char* values;
    } cases[] = {{0, 5, 0, "Min: 0.0  Max: 5.0  Step: 0.0"}, {5, 1, 1, "Min: 5.0  Max: 1.0  Step: 1.0"}};
    for (const auto& k : cases) {
        EXPECT_EQ(Field("Contour", "QTF", k.low, k.high, k.step), -1);
        EXPECT_EQ(Told(), (Lines{"** Contour levels are unusable:", k.values}));
        End();
    }
}

TEST_F(Rv2, SurfaceAxesInPeriodsAndBodies) {
    Set("ABSCISSA AXIS", 2);
    Store2("QTF", 0.0f, 90.0f, FullGrid(kFirst, kSecond));
    // As in the first-order test, drawing starts from another directory than the one used for
    // storing. The body must be found from there, and the directory must be 1 again after the
    // call.
    MakeCurrent(1);
    EXPECT_EQ(Field("Surface", "QTF", 0, 0, 0, "NOBODY"), -1);
    EXPECT_EQ(Told(), Lines{"* Cannot find a body named: NOBODY"});
    End();
    ASSERT_EQ(Field("Surface", "QTF", 0, 0, 0, "BODY1"), 0);
    EXPECT_EQ(Current(), 1) << "the directory current at the call";
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    // Unlike the curve of a cut, the surface is not turned round for periods: its first point
    // still belongs to frequency 0.2, at about 31.4 seconds.
    EXPECT_NEAR(c[0].x[0], 6.2831853f / 0.2f, 1e-3);
    EXPECT_EQ(AxisTitle("X"), "Wave period (seconds)");
    EXPECT_EQ(Title(6), "BODY1:  QTF  Dir1=0.0  Dir2=90.0");
    End();
}

// The largest grid a direction pair holds, 200 x 200, fills the display manager's vector store
// (three vectors of 40,000 values) exactly.
TEST_F(Rv2, LargestGridFillsTheVectorStoreExactly) {
    std::vector<float> w;
    for (int i = 1; i <= 200; ++i) w.push_back(0.01f * static_cast<float>(i));
    // The 200 x 200 pairs need 40,000 values each for X, Y and Z, 120,000 in all.
    Store2("FULL", 0.0f, 90.0f, FullGrid(w, w));
    ASSERT_EQ(Field("Surface", "FULL"), 0) << testing::PrintToString(Told());
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].x.size(), 40000u);
    std::int32_t id = -1, st = 0;
    const float one = 1.0f;
    // Asking for a vector of a single value is the finest probe there is: it must be refused with
    // status 1, which shows that the surface left no room at all.
    DWNVEC(id, 1, &one, st);
    EXPECT_EQ(st, 1) << "the store is full";
    End();
}

}  // namespace
}  // namespace quillane::graphtest
