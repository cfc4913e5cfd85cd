// Tests of the chart pen, polyline and rectangle, arcs as polygons and the blanked-area store.
#include <cmath>
#include <functional>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using DrawingTest = ChartTest;
using chart_detail::Chart;

// Checks drawing primitives by the points they send to a capture driver, arc polygons by the
// arrays they fill, and the blanked-area store by its contents and return codes. Drawing tests
// open the device, make their calls and read the log; where it is needed both as golden text and
// as polylines, mark_ is wound back between the two readings. The arc and store tests look at
// results in memory, and most of them need no open device.
std::string Lines(const std::vector<std::string>& lines) { return coretest::Join(lines); }

// ---------------------------------------------------------------- pen, polyline, rectangle

TEST_F(DrawingTest, RectangleStartsAndEndsInTheMiddleOfItsFirstEdge) {
    Open();
    PLOREC(0, 2, 0, 1, 1);
    const auto log = Since();
    ExpectGolden("plorec.txt", Lines(log));
    mark_ -= log.size();
    // The start is the middle of the bottom edge, (0 + 2) / 2 = 1, and the path returns there, so
    // four corners take six points. Coordinates beyond the 0..1 window are expected in the log as
    // they were given.
    const std::vector<Polyline> expected = {{{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}, {1, 0}}};
    EXPECT_EQ(Polylines(), expected);
}

TEST_F(DrawingTest, RectangleWithPenZeroDrawsAndChecksNothing) {
    Open();
    // Puts the pen at a known place, so that the checks below can show PLOREC did not move it. The
    // empty log also requires that this pen-up move sends nothing by itself.
    CHPEN(0.3f, 0.4f, 0);
    PLOREC(0, 2, 0, 1, 0);
    EXPECT_TRUE(Since().empty());
    EXPECT_EQ(VxError()[kErrArgument], 0);
    EXPECT_EQ(Chart().pen.x, 0.3f);
    EXPECT_EQ(Chart().pen.y, 0.4f);
}

TEST_F(DrawingTest, PolylinesOpenAndClosed) {
    Open();
    const float x[3] = {0.1f, 0.5f, 0.9f}, y[3] = {0.2f, 0.6f, 0.2f};
    capture::Note("one point, closed");
    CHPOLY(x, y, 1, true, 1);
    capture::Note("two points, open");
    CHPOLY(x, y, 2, false, 1);
    capture::Note("three points, closed, pen 3");
    CHPOLY(x, y, 3, true, 3);
    capture::Note("no points");
    CHPOLY(x, y, 0, true, 1);
    const auto log = Since();
    ExpectGolden("chpoly.txt", Lines(log));
    mark_ -= log.size();
    // Four calls give three polylines: the call with no points adds none. Closing adds a draw back
    // to the first point, even when that is the only one.
    const std::vector<Polyline> expected = {
        {{0.1f, 0.2f}, {0.1f, 0.2f}},                 // a move and a zero-length draw
        {{0.1f, 0.2f}, {0.5f, 0.6f}},
        {{0.1f, 0.2f}, {0.5f, 0.6f}, {0.9f, 0.2f}, {0.1f, 0.2f}},
    };
    EXPECT_EQ(Polylines(), expected);
}

TEST_F(DrawingTest, PenCodeMinusOneKeepsTheLastPoint) {
    Open();
    CHPEN(0.2f, 0.3f, 0);
    CHPEN(0.6f, 0.3f, 1);
    // Code -1 neither draws nor moves: the position it is given is ignored and the pen stays at
    // (0.6, 0.3).
    CHPEN(0.9f, 0.9f, -1);
    const std::vector<Polyline> expected = {{{0.2f, 0.3f}, {0.6f, 0.3f}}};
    EXPECT_EQ(Polylines(), expected);
    EXPECT_EQ(Chart().pen.x, 0.6f);
    EXPECT_EQ(Chart().pen.y, 0.3f);
}

// ---------------------------------------------------------------- arcs

// Every arc point lies on the circle, the first at the start angle, the last at the end, and
// the centre follows them.
void ExpectArc(const float* xs, const float* ys, int count, float xc, float yc, float r,
               float start, float sweep, const char* what) {
    // Also keeps the index count - 2 below in range. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    ASSERT_GE(count, 2) << what;
    // Stops before the last slot, which holds the centre and not a point of the circle.
    for (int k = 0; k < count - 1; ++k)
        EXPECT_NEAR(std::hypot(xs[k] - xc, ys[k] - yc), r, 1e-5f) << what << " point " << k;
    EXPECT_NEAR(xs[0], xc + r * std::cos(start), 1e-5f) << what;
    EXPECT_NEAR(ys[0], yc + r * std::sin(start), 1e-5f) << what;
    // With a count of 2 the only arc point is the start point, so there is no end point to check.
    if (count > 2) {
        EXPECT_NEAR(xs[count - 2], xc + r * std::cos(start + sweep), 1e-5f) << what;
        EXPECT_NEAR(ys[count - 2], yc + r * std::sin(start + sweep), 1e-5f) << what;
    }
    // Compared exactly, unlike the arc points: the centre must come through unchanged.
    EXPECT_EQ(xs[count - 1], xc) << what;
    EXPECT_EQ(ys[count - 1], yc) << what;
}

TEST_F(DrawingTest, ArcThroughTheCoreTakesItsSegmentsFromTheWindow) {
    Open();   // the core answers no circle data: window 0..1 decides, 76 segments a circle
    float xs[100], ys[100];
    std::int32_t count = 0;
    const float quarter = 1.5707964f;
    ARCPTS(0.5f, 0.5f, 0.35f, 0.0f, quarter, 100, xs, ys, count);
    // A quarter of 76 segments is 19.
    EXPECT_EQ(count, 20);   // 19 arc points and the centre
    ExpectArc(xs, ys, count, 0.5f, 0.5f, 0.35f, 0.0f, quarter, "quarter");
    EXPECT_TRUE(Since().empty());   // nothing is drawn
}

TEST_F(DrawingTest, ArcPointsFromTheDeviceCircleData) {
    const float quarter = 1.5707964f;
    struct Case {
        const char* what;
        float start, sweep;
        std::int32_t max;
        std::int32_t count;
    };
    // The circle has 72 segments here, so a quarter gives 72 / 4 = 18 arc points and the centre,
    // 19 in all, and a full circle 72 + 1 = 73. At least 3 arc points are made however small the
    // sweep, but max, which counts the centre too, comes first: max 3 leaves room for 2.
    const Case cases[] = {
        {"quarter circle", 0.0f, quarter, 100, 19},
        {"quarter clockwise from 1 rad", 1.0f, -quarter, 100, 19},
        {"sweep 0.01: still 3 arc points", 0.3f, 0.01f, 100, 4},
        {"full circle", 0.0f, 6.2831853f, 100, 73},
        {"max 5: 4 arc points", 0.0f, quarter, 5, 5},
        {"max 3: 2 arc points", 0.0f, quarter, 3, 3},
        {"max 2: the start point and the centre", 0.7f, quarter, 2, 2},
        {"max 1: the centre alone", 0.7f, quarter, 1, 1},
        {"max 0: nothing", 0.0f, quarter, 0, 0},
        {"max -4: nothing", 0.0f, quarter, -4, 0},
    };
    for (const Case& c : cases) {
        float xs[101], ys[101];
        // A value no point of this circle can have, since x stays within 0.05..0.45 and y within
        // 0.3..0.7; a slot that still holds it was not written.
        std::fill(std::begin(xs), std::end(xs), -7.0f);
        std::fill(std::begin(ys), std::end(ys), -7.0f);
        // Starts at -1 so that the cases expecting 0 show that the count is really set.
        std::int32_t count = -1;
        chart_detail::ArcPointsWith(72, 0.0f, 0.25f, 0.5f, 0.2f, c.start, c.sweep, c.max, xs, ys,
                                    count);
        EXPECT_EQ(count, c.count) << c.what;
        if (c.count >= 2) {
            const float end = c.count == 2 ? 0.0f : c.sweep;
            ExpectArc(xs, ys, count, 0.25f, 0.5f, 0.2f, c.start, end, c.what);
        }
        if (c.count == 1) {
            EXPECT_EQ(xs[0], 0.25f) << c.what;
        }
        // Slots from max on must be untouched; the arrays have 101 so that one is left to check
        // when max is 100. A negative max counts as 0, which keeps the loop from starting below
        // the array.
        const int written = std::max(c.max, 0);
        for (int k = written; k < 101; ++k) {
            EXPECT_EQ(xs[k], -7.0f) << c.what << " wrote slot " << k;
            EXPECT_EQ(ys[k], -7.0f) << c.what << " wrote slot " << k;
        }
    }
}

// ---------------------------------------------------------------- blanked areas

TEST_F(DrawingTest, CheckingABoxAlwaysFindsItFreeAndStoringItStoresIt) {
    const float x[4] = {0.4f, 0.2f, 0.3f, 0.35f}, y[4] = {0.1f, 0.5f, -0.2f, 0.0f};
    // With a last argument of 0 the box is only checked: the answer is 1 and the store stays
    // empty. With 1 it is stored and the answer is 0.
    EXPECT_EQ(BLACHK(x, y, 4, 0), 1);
    EXPECT_EQ(Chart().blank.areas, 0);
    EXPECT_EQ(BLACHK(x, y, 4, 1), 0);
    const auto& b = Chart().blank;
    ASSERT_EQ(b.areas, 1);
    // Two slots for the corners of the bounding box and four for the points. The count below
    // leaves the corners out, and the store's indices start at 1.
    EXPECT_EQ(b.points, 6);
    EXPECT_EQ(b.first[1], 1);
    EXPECT_EQ(b.count[1], 4);
    EXPECT_EQ(b.kind[1], 1);
    EXPECT_EQ(b.flag[1], -1);
    EXPECT_EQ(b.x[1], 0.2f);   // bounding box: minimum, then maximum
    EXPECT_EQ(b.y[1], -0.2f);
    EXPECT_EQ(b.x[2], 0.4f);
    EXPECT_EQ(b.y[2], 0.5f);
    EXPECT_EQ(b.x[3], 0.4f);   // then the points
    EXPECT_EQ(b.y[6], 0.0f);
    EXPECT_EQ(BLACHK(x, y, 4, 0), 1);   // a stored area does not make a box busy
}

TEST_F(DrawingTest, BlankedAreaLimits) {
    // Large enough for the longest case, 999 points; the limits depend on the number of points,
    // not on their values.
    static float big_x[1000], big_y[1000];
    const float x[1] = {0.5f}, y[1] = {0.5f};
    struct Case {
        const char* what;
        std::function<void()> before;
        std::int32_t n;
        std::int32_t result;
        std::int32_t points_after;
        int reports_after;
        std::int32_t value;   // of the report
    };
    // An area of n points takes n + 2 slots, so 998 points just fill the 1000 and 999 would need
    // 1001. The other limit is 100 areas: with one point each they use 100 * 3 = 300 slots, so it
    // is reached long before the slots run out.
    const Case cases[] = {
        {"997 points in an empty store", [] {}, 997, 0, 999, 0, 0},
        {"998 points fill all 1000 slots", [] {}, 998, 0, 1000, 0, 0},
        {"999 points refused, reported", [] {}, 999, 1, 0, 1, -100},
        {"101st area refused, reported",
         [&] { for (int i = 0; i < 100; ++i) BLAADP(x, y, 1); }, 1, 1, 300, 1, 0},
        {"102nd area refused silently",
         [&] { for (int i = 0; i < 101; ++i) BLAADP(x, y, 1); }, 1, 1, 300, 1, 0},
        {"no points refused silently", [] {}, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Empties the store and lets the area limit be reported anew; without it the last two
        // full-store cases could not each see one report.
        ChrResetForTests();
        // Taken before c.before(), because in the 102nd-area case the one report comes from the
        // 101st call made there, and the call under test must add none.
        const std::string before_report = Report();
        c.before();
        EXPECT_EQ(BLAADP(big_x, big_y, c.n), c.result) << c.what;
        EXPECT_EQ(Chart().blank.points, c.points_after) << c.what;
        const std::string added = Report().substr(before_report.size());
        int reports = 0;
        for (std::size_t at = added.find("**VOXA ERROR"); at != std::string::npos;
             at = added.find("**VOXA ERROR", at + 1))
            ++reports;
        EXPECT_EQ(reports, c.reports_after) << c.what << "\n" << added;
        // The error block is examined only where a report was made, since it describes that
        // report.
        if (reports == 1) {
            const VxErrorBlock& b = VxError();
            EXPECT_EQ(b[kErrNumber], 67) << c.what;
            EXPECT_EQ(b[kErrSeverity], 2) << c.what;
            EXPECT_EQ(b[kErrValue], c.value) << c.what;
        }
    }
}

}  // namespace
}  // namespace quillane::charttest
