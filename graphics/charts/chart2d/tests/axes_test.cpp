// Tests of the axis definitions and nice scales, the current axis, and axis lines with ticks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using chart_detail::Chart;

// Checks the path from data to a drawn axis: the routines that choose round limits and steps, the
// definitions that store them per direction in the shared Chart() state, and the selecting and
// drawing of axis lines with ticks. Scales are judged by their returned numbers, definitions by
// the stored state, and drawn axes by that state together with the polylines read back from the
// device log. Since() and Polylines() also consume the log, so a test calls one of them after its
// preparation and before the call it judges. Most tests run a table of cases; the last ones
// compare whole logs and error reports with golden files.
constexpr float kUndefined = 1.0e30f;
constexpr float kTick = 0.02f;   // half the character height the axis tests set

// Defines both directions even where a test draws a single axis, because AXIS ends the program
// while the y axis is undefined, as a case of the error test shows.
class AxesTest : public ChartTest {
protected:
    // The x axis 0..10 step 2 (6 ticks), the y axis 0..1 step 0.25 (5 ticks).
    static void DefineAxes() {
        DefineAxis(1, 0, 10, 2);
        DefineAxis(2, 0, 1, 0.25f);
    }
};

// ---------------------------------------------------------------- nice scales and data ranges

TEST_F(AxesTest, NiceLinearScales) {
    // a and b are the ends of the data and n is the number of intervals aimed at, which the result
    // need not match. The step is (b - a) / n brought to 1, 2 or 5 times a power of ten, and the
    // limits then move outward to multiples of it. For 0 to 7.3 with n = 5 the raw step is 1.46,
    // above the square root of 2, so the step is 2 and the upper limit 8, which makes 4 intervals.
    struct Case {
        float a, b;
        std::int32_t n;
        float low, high, step;
    };
    const Case cases[] = {
        {0, 1, 5, 0, 1, 0.2f},
        {-3, 17, 4, -5, 20, 5},
        {0, 7.3f, 5, 0, 8, 2},
        {-0.35f, 0.82f, 5, -0.4f, 1.0f, 0.2f},
        {-10, -0.5f, 5, -10, 2, 2},           // an upper value between -1 and 0 steps: 1 step above 0
        {-10, -3, 5, -10, -3, 1},             // below -1 step the upper value stays
        {1, 3, 4, 1, 3, 0.5f},                // exact multiples stay within the tolerance
        {1, 4, 5, 1, 4, 0.5f},
        {0.99999f, 5, 4, 0.99999f, 5, 1},     // 0.99999 counts as 1 step: a itself is lower
        {250, 1250, 10, 200, 1300, 100},
        {0, 1.4f, 1, 0, 2, 1},                // the thresholds: below the square root of 2 ...
        {0, 1.5f, 1, 0, 2, 2},
        {0, 3.1f, 1, 0, 4, 2},                // ... of 10 ...
        {0, 3.2f, 1, 0, 5, 5},
        {0, 7.0f, 1, 0, 10, 5},               // ... and of 50
        {0, 7.1f, 1, 0, 10, 10},
        {0.001f, 0.0042f, 1000, 0.001f, 0.0042f, 5.0e-6f},
        // Near the float limit a multiple of the step beyond the data is not representable:
        // the data's own end is the limit.
        {-3.3e38f, 1, 5, -3.3e38f, 1, 5.0e37f},
        {-3e38f, 3e38f, 5, -3e38f, 3e38f, 1.0e38f},
        {-3.4e38f, 3.4e38f, 1, -3.4e38f, 3.4e38f, 1.0e38f},
    };
    for (const Case& c : cases) {
        float low = 0, high = 0, step = 0;
        NICLAB(c.a, c.b, c.n, low, high, step);
        const std::string what = "NICLAB(" + std::to_string(c.a) + ", " + std::to_string(c.b) +
                                 ", " + std::to_string(c.n) + ")";
        // Compared within a few units in the last place, since steps such as 0.2 and their
        // multiples have no exact float value.
        EXPECT_FLOAT_EQ(step, c.step) << what;
        EXPECT_FLOAT_EQ(low, c.low) << what;
        EXPECT_FLOAT_EQ(high, c.high) << what;
    }
    EXPECT_EQ(Chart().frame.depth, 0);
}

TEST_F(AxesTest, WholeDecades) {
    // The upper limit forgives a small excess over a whole number: 2.000004 stays at 2 while
    // 2.00002 goes up to 3, so the tolerance lies between those two excesses.
    struct Case {
        float a, b, low, high;
    };
    const Case cases[] = {
        {0.5f, 0.9f, 0, 1},
        {-1.3f, 2.000004f, -2, 2},
        {1.999996f, 3.5f, 1, 4},   // only the integer part counts as near: 1.999996 is below 2
        {-3, -1, -3, -1},
        {-0.999996f, 0.2f, -1, 1},
        {2.0f, 2.00002f, 2, 3},
    };
    for (const Case& c : cases) {
        // No case expects 9, so an output that NIGLAB left unset would fail the comparison.
        float low = 9, high = 9;
        NIGLAB(c.a, c.b, low, high);
        EXPECT_EQ(low, c.low) << c.a << " " << c.b;
        EXPECT_EQ(high, c.high) << c.a << " " << c.b;
    }
}

TEST_F(AxesTest, DataRangesSkipUndefinedValues) {
    const float values[] = {3, kUndefined, -2, 7};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[] = {2 * kUndefined, nan, -4, 1};
    const float none[] = {kUndefined, 2 * kUndefined};
    // n counts the values examined, not the length of the array: n = 2 with increment 2 reads
    // elements 0 and 2, which are 3 and -2. When no value counts, the low result lies above the
    // high one, which a caller can test for.
    struct Case {
        const char* what;
        const float* values;
        std::int32_t n, increment;
        float low, high;
    };
    const Case cases[] = {
        {"every value", values, 4, 1, -2, 7},
        {"every second", values, 2, 2, -2, 3},
        {"one", values, 1, 1, 3, 3},
        {"increment 0: the first value again", values, 3, 0, 3, 3},
        {"a negative increment counts as 1", values, 4, -3, -2, 7},
        {"beyond the undefined value and NaN", odd, 4, 1, -4, 1},
        {"nothing counts", none, 2, 1, kUndefined, -kUndefined},
    };
    for (const Case& c : cases) {
        float low = 0, high = 0;
        MIMATB(c.values, c.n, c.increment, low, high);
        EXPECT_EQ(low, c.low) << c.what;
        EXPECT_EQ(high, c.high) << c.what;
    }
}

// ---------------------------------------------------------------- axis definitions

TEST_F(AxesTest, AxesFromData) {
    const float ramp[] = {1, 2, 3, 4};
    const float gaps[] = {3, kUndefined, -2, 7};
    const float exponents[] = {-1.3f, 0.2f, 2.000004f};
    // The size of n is the number of values and its sign the direction: a negative n swaps start
    // and end and negates the step. With increment 0 the data are implied by the first value and
    // the spacing, so 9 values from 1 at 0.5 apart end at 1 + 8 * 0.5 = 5. Decade axes have whole
    // exponents as limits and a step of one decade.
    struct Case {
        const char* what;
        bool decades;
        const float* values;
        std::int32_t n, d, increment;
        float spacing;
        float start, end, step;
    };
    const Case cases[] = {
        {"linear", false, ramp, 4, 1, 1, 0, 1, 4, 0.5f},
        {"linear reversed", false, ramp, -4, 2, 1, 0, 4, 1, -0.5f},
        {"every second value", false, gaps, 2, 3, 2, 0, -2, 3, 1},
        {"a negative increment counts as 1", false, gaps, 4, 1, -1, 0, -2, 8, 2},
        {"implied from the first value and the spacing", false, ramp, 9, 2, 0, 0.5f, 1, 5, 1},
        {"implied, reversed", false, ramp, -9, 1, 0, 0.5f, 5, 1, -1},
        {"decades", true, exponents, 3, 1, 1, 0, -2, 2, 1},
        {"decades reversed", true, exponents, -3, 2, 1, 0, 2, -2, -1},
    };
    for (const Case& c : cases) {
        ChrResetForTests();
        float undefined = 0;
        UNDEF(undefined);   // the first entry sets the data layout up
        auto& s = Chart();
        const auto k = static_cast<std::size_t>(c.d);
        // Written directly into the state, and only after the first entry has set it up, so that
        // the set-up cannot replace the case's values.
        s.axes.increment[k] = c.increment;
        s.axes.spacing[k] = c.spacing;
        (c.decades ? DEFAXX : DEFAXA)(c.values, c.n, c.d);
        EXPECT_FLOAT_EQ(s.axes.start[k], c.start) << c.what;
        EXPECT_FLOAT_EQ(s.axes.end[k], c.end) << c.what;
        EXPECT_FLOAT_EQ(s.axes.step[k], c.step) << c.what;
        EXPECT_TRUE(s.page.axis_defined[k] && s.page.axis_changed[k]) << c.what;
        EXPECT_EQ(s.frame.depth, 0) << c.what;
    }
}

TEST_F(AxesTest, GivenAxesKeepTheirValues) {
    // DEFAX does no rounding to nice values: even a step of 100 on a range of 25 is kept. What it
    // does demand is a step that is not 0 and has the sign of end minus start.
    const float cases[][3] = {{0, 1, 0.5f}, {1, 0, -0.5f}, {-5, 20, 100}, {3, -3, -0.001f}};
    for (const auto& c : cases) {
        DEFAX(c[0], c[1], c[2], 3);
        const auto& ax = Chart().axes;
        EXPECT_EQ(ax.start[3], c[0]);
        EXPECT_EQ(ax.end[3], c[1]);
        EXPECT_EQ(ax.step[3], c[2]);
    }
}

TEST_F(AxesTest, DefiningAnAxisEndsTheCurrentAxisAndTheOpenPolyline) {
    Open();
    DefineAxes();
    AXIS(1, -1);   // the x axis on side 2, its running offset moved by its ticks
    // A copy, not a reference, because DEFAX below ends the current axis and this value is then
    // looked for in last_offset. Until then the offset of the axis being worked on exists only as
    // the running one, hence the 0 expected in last_offset.
    const float offset = Chart().current.running_offset;
    ASSERT_NE(offset, 0.0f);
    EXPECT_EQ(Chart().current.last_offset[1][2], 0.0f);
    Since();
    LINE(0.2f, 0.2f, 0);
    LINE(0.3f, 0.3f, 1);
    DEFAX(0, 5, 1, 1);
    LINE(0.4f, 0.4f, 1);
    const auto& s = Chart();
    EXPECT_FALSE(s.page.valid);
    EXPECT_TRUE(s.page.axis_changed[1] && s.page.axis_defined[1]);
    // Only the redefined direction is marked as changed; the earlier definition of the y axis was
    // already taken up when the x axis was drawn.
    EXPECT_FALSE(s.page.axis_changed[2]);
    EXPECT_EQ(s.current.axis, 0);
    EXPECT_EQ(s.current.last_offset[1][2], offset);
    // The pen is put at (0.5, 1.0) by the definition, so the next LINE draws from there and not
    // from (0.3, 0.3), which gives the second polyline expected below.
    EXPECT_EQ(s.pen.x, 0.5f);
    EXPECT_EQ(s.pen.y, 1.0f);
    const std::vector<Polyline> expected = {{{0.2f, 0.2f}, {0.3f, 0.3f}},
                                            {{0.5f, 1.0f}, {0.4f, 0.4f}}};
    EXPECT_EQ(Polylines(), expected);
}

// ---------------------------------------------------------------- axes drawn

// A line's points, for messages.
std::string Text(const Polyline& l) {
    std::string t;
    for (const Point& p : l) t += "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
    return t;
}

// Fixes the character height, on which the tick length depends, so that offsets and tick ends can
// be given as multiples of kTick.
class AxisTest : public AxesTest {
protected:
    // Default page, characters 0.04 high, the axes of DefineAxes; the log starts after them.
    static void OpenAxes() {
        Open();
        CSIZES(0.03f, 2 * kTick);
        DefineAxes();
        Since();
    }
};

TEST_F(AxisTest, DefaultXAxisLineAndTicks) {
    OpenAxes();
    AXIS(1, 1);
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 7u);
    const Polyline axis = {{0.85f, 0.15f}, {0.15f, 0.15f}};   // drawn from the far end
    EXPECT_EQ(lines[0], axis);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The axis is 0.85 - 0.15 = 0.7 long and has 5 intervals, so ticks are 0.14 apart; the
        // last line, i = 6, stands at 0.15 + 5 * 0.14 = 0.85.
        const float x = 0.15f + 0.14f * static_cast<float>(i - 1);
        ASSERT_EQ(lines[i].size(), 2u);
        EXPECT_NEAR(lines[i][0][0], x, 1e-6f) << i;
        EXPECT_NEAR(lines[i][1][0], x, 1e-6f) << i;
        EXPECT_EQ(lines[i][0][1], 0.15f) << i;
        EXPECT_NEAR(lines[i][1][1], 0.15f - kTick, 1e-6f) << i;
    }
    const auto& cur = Chart().current;
    // The running offset is how far the ticks reach from the axis line, negative here because they
    // point down; a stacked axis starts from it.
    EXPECT_NEAR(cur.running_offset, -kTick, 1e-7f);
    EXPECT_EQ(cur.axis, 1);
    EXPECT_EQ(cur.side, 1);
    EXPECT_TRUE(cur.origin);
    EXPECT_TRUE(cur.drawn[1][1]);
    EXPECT_NEAR(Chart().numbers.text[1], 2 * kTick, 1e-7f);
}

TEST_F(AxisTest, ModesPlaceTheAxis) {
    using Call = std::pair<std::int32_t, std::int32_t>;   // mode, k
    // In a call, the size of k is the axis and its sign the side, positive for side 1. Mode 1
    // starts at the side, mode 2 continues from the offset reached there, and mode 0 goes through
    // the current position. A negative mode places the axis without drawing it. Offsets are
    // measured in the axis's own turned frame, so for a y axis positive means left on the page:
    // the third y axis stacked on side 2 is drawn at 0.85 + 2 * 0.02 = 0.89 and leaves an offset
    // of -0.06.
    struct Case {
        const char* what;
        std::vector<Call> earlier;
        bool move;   // the current position moved to page (0.3, 0.5) first
        Call call;
        std::int32_t axis, side;
        float position;   // page position of the axis start across the axis
        std::size_t lines;
        float line_at;    // page y (x axis) or x (y axis) of the axis line
        float offset;     // running offset after the call
        bool warned;      // error 064
    };
    const float t = kTick;
    const Case cases[] = {
        {"x side 1", {}, false, {1, 1}, 1, 1, 0.15f, 7, 0.15f, -t, false},
        {"x side 2", {}, false, {1, -1}, 1, 2, 0.85f, 7, 0.85f, t, false},
        {"y side 1", {}, false, {1, 2}, 2, 1, 0.15f, 6, 0.15f, t, false},
        {"y side 2", {}, false, {1, -2}, 2, 2, 0.85f, 6, 0.85f, -t, false},
        {"y selected, not drawn", {}, false, {-1, 2}, 2, 1, 0.15f, 0, 0, 0, false},
        {"x through the position", {}, true, {0, 1}, 1, 0, 0.5f, 7, 0.5f, -t, false},
        {"mode 3 as 0", {}, true, {3, -2}, 2, 0, 0.3f, 6, 0.3f, -t, false},
        {"mode -3 places without drawing", {}, true, {-3, 1}, 1, 0, 0.5f, 0, 0, 0, false},
        {"mode 2 as the first axis: as 1", {}, false, {2, 1}, 1, 1, 0.15f, 7, 0.15f, -t, true},
        {"mode 2 on the other side: as 1", {{1, 1}}, false, {2, -1}, 1, 2, 0.85f, 7, 0.85f, t, true},
        {"stacked on side 2", {{1, -1}}, false, {2, -1}, 1, 2, 0.85f, 7, 0.85f + t, 2 * t, false},
        {"stacked past a y axis drawn between", {{1, 1}, {1, 2}}, false, {2, 1}, 1, 1, 0.15f, 7,
         0.15f - t, -2 * t, false},
        {"three stacked y axes", {{1, -2}, {2, -2}}, false, {2, -2}, 2, 2, 0.85f, 6, 0.85f + 2 * t,
         -3 * t, false},
        {"mode 1 starts the side afresh", {{1, 1}, {2, 1}}, false, {1, 1}, 1, 1, 0.15f, 7, 0.15f,
         -t, false},
        {"stacked, not drawn", {{1, -1}}, false, {-2, -1}, 1, 2, 0.85f, 0, 0, t, false},
        {"an axis through the position keeps no offset", {{1, 1}, {2, 1}, {0, 1}}, false, {2, 1},
         1, 1, 0.15f, 7, 0.15f - 2 * t, -3 * t, false},
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        for (const Call& e : c.earlier) AXIS(e.first, e.second);
        if (c.move) LINE(0.3f, 0.5f, 0);
        Since();
        // The report is searched from this point only, so a warning raised by the preparing calls
        // cannot count for the call under test.
        const std::size_t before = Report().size();
        AXIS(c.call.first, c.call.second);
        const auto& cur = Chart().current;
        EXPECT_EQ(cur.axis, c.axis) << c.what;
        EXPECT_EQ(cur.side, c.side) << c.what;
        // Elements 12 and 13 of the matrix are its shifts in x and y. Stacking does not move them:
        // a stacked axis keeps the side's position, and its distance from the side is carried by
        // the running offset alone.
        EXPECT_NEAR(cur.matrix[c.axis == 1 ? 13 : 12], c.position, 1e-6f) << c.what;
        EXPECT_NEAR(cur.running_offset, c.offset, 1e-6f) << c.what;
        const auto lines = Polylines();
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        if (!lines.empty()) {
            const std::size_t across = c.axis == 1 ? 1 : 0;
            EXPECT_NEAR(lines[0][0][across], c.line_at, 1e-6f) << c.what << " " << Text(lines[0]);
            EXPECT_NEAR(lines[0][1][across], c.line_at, 1e-6f) << c.what << " " << Text(lines[0]);
            EXPECT_NEAR(lines[0][0][1 - across], 0.85f, 1e-6f) << c.what << ": from the far end";
        }
        const bool warned = Report().find("ERROR            64", before) != std::string::npos;
        EXPECT_EQ(warned, c.warned) << c.what;
        EXPECT_EQ(Chart().frame.depth, 0) << c.what;
    }
}

TEST_F(AxisTest, SelectionKeepsTheLastOffsetsOfEachSide) {
    OpenAxes();
    AXIS(1, 1);
    AXIS(1, -2);
    SELAX(-1);   // nothing drawn there yet
    // A reference to the live state, so the checks after each later SELAX see the newly selected
    // axis without fetching it again.
    const auto& cur = Chart().current;
    EXPECT_EQ(cur.running_offset, 0.0f);
    EXPECT_NEAR(cur.last_offset[1][1], -kTick, 1e-7f);
    EXPECT_NEAR(cur.last_offset[2][2], -kTick, 1e-7f);
    EXPECT_EQ(cur.outward, 1.0f);
    SELAX(1);
    EXPECT_NEAR(cur.running_offset, -kTick, 1e-7f);
    EXPECT_EQ(cur.outward, -1.0f);
    // The tick layout as the page transformation last computed it, the definition as it stands.
    DEFAX(0, 100, 10, 1);
    SELAX(1);
    // End and step come from the new definition, but the tick count and spacing are still those of
    // 0 to 10 step 2. The new scale would have 11 ticks 0.07 apart, and gets them only once the
    // page transformation is computed again, which the invalid page flag calls for.
    EXPECT_EQ(cur.end, 100.0f);
    EXPECT_EQ(cur.step, 10.0f);
    EXPECT_EQ(cur.tick_count, 6);
    EXPECT_NEAR(cur.tick_spacing, 0.14f, 1e-6f);
    EXPECT_FALSE(Chart().page.valid);
}

// The segments of polylines, each with its end points in order, sorted.
std::vector<std::array<float, 4>> Segments(const std::vector<Polyline>& lines) {
    std::vector<std::array<float, 4>> out;
    for (const Polyline& l : lines)
        for (std::size_t i = 1; i < l.size(); ++i) {
            Point a = l[i - 1], b = l[i];
            // One route draws the axis line from its far end and the other from its start, so the
            // ends are put in order before the two are compared.
            if (b < a) std::swap(a, b);
            // Rounded to the log's four decimals, so that both routes compare equal.
            auto r = [](float v) { return std::round(v * 1.0e4f) / 1.0e4f; };
            out.push_back({r(a[0]), r(a[1]), r(b[0]), r(b[1])});
        }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(AxisTest, TransformedTicksDrawTheSameAxis) {
    const struct {
        std::int32_t k;
        Point start, end;
    } cases[] = {
        {1, {0.15f, 0.15f}, {0.85f, 0.15f}},
        {-1, {0.15f, 0.85f}, {0.85f, 0.85f}},
        {2, {0.15f, 0.15f}, {0.15f, 0.85f}},
        {-2, {0.85f, 0.15f}, {0.85f, 0.85f}},
    };
    for (const auto& c : cases) {
        Restart();
        OpenAxes();
        // SELAX does not compute the page transformation itself, and AXLINE is called here without
        // AXIS, so this has to come first.
        PAGTRN();
        SELAX(c.k);
        auto& cur = Chart().current;
        AXLINE();
        const auto drawn = Polylines();
        const float offset = cur.running_offset;
        // AXLINE has already moved the offset past its ticks. Without this reset CURTIC would draw
        // its axis beyond the first one, and the segments would differ.
        cur.running_offset = 0.0f;
        float before[16], after[16];
        SAVTRN(before);
        CURTIC();
        SAVTRN(after);
        const auto transformed = Polylines();
        EXPECT_EQ(Segments(transformed), Segments(drawn)) << c.k;
        ASSERT_FALSE(transformed.empty());
        EXPECT_EQ(transformed[0], (Polyline{c.start, c.end})) << c.k << ": from the start";
        EXPECT_EQ(cur.running_offset, offset) << c.k;
        EXPECT_FALSE(cur.origin) << c.k;
        EXPECT_TRUE(std::equal(before, before + 16, after)) << c.k << ": the block is closed";
    }
}

// ---------------------------------------------------------------- golden logs

TEST_F(AxisTest, XAndYAxisPair) {
    OpenAxes();
    // Taken after OpenAxes, so the golden file holds the notes and the drawing of the axes but
    // none of the set-up.
    std::size_t start = capture::Log().size();
    capture::Note("x axis");
    AXIS(1, 1);
    capture::Note("y axis");
    AXIS(1, 2);
    ExpectGolden("axis_pair.txt", coretest::Join(capture::Since(start)));
}

TEST_F(AxisTest, TwoStackedAxesOnOneSide) {
    OpenAxes();
    std::size_t start = capture::Log().size();
    capture::Note("first y axis on side 2");
    AXIS(1, -2);
    // The redefinition also ends the current axis, which stores its offset for side 2; mode 2
    // below continues from that stored value.
    DEFAX(-50, 50, 25, 2);   // a second scale for the same direction
    capture::Note("second y axis beyond it");
    AXIS(2, -2);
    ExpectGolden("stacked_axes.txt", coretest::Join(capture::Since(start)));
}

// ---------------------------------------------------------------- errors

TEST_F(AxesTest, BadArgumentsEndTheProgramWithTheirReport) {
    // Static because the lambdas that use these arrays capture nothing. The first array has only
    // equal values once the undefined one is skipped, so it passes the checks of DEFAXA and fails
    // in the scale routine.
    static const float values[] = {2, 2, 2, kUndefined};
    static const float undefined[] = {kUndefined, kUndefined};
    float low = 0, high = 0, step = 0;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"DEFAX direction 0", [] { DEFAX(0, 1, 1, 0); }},
        {"DEFAX start equal to end", [] { DEFAX(2, 2, 1, 1); }},
        {"DEFAX step 0", [] { DEFAX(0, 1, 0, 1); }},
        {"DEFAX rising with a falling step", [] { DEFAX(0, 1, -1, 2); }},
        {"DEFAX falling with a rising step", [] { DEFAX(1, 0, 1, 3); }},
        {"DEFAXA no values", [] { DEFAXA(values, 0, 1); }},
        {"DEFAXA -10001 values", [] { DEFAXA(values, -10001, 1); }},
        {"DEFAXA direction 4", [] { DEFAXA(values, 3, 4); }},
        {"DEFAXA equal values: reported by NICLAB", [] { DEFAXA(values, 4, 1); }},
        {"DEFAXX undefined values: reported by NIGLAB", [] { DEFAXX(undefined, 2, 2); }},
        {"MIMATB 10001 values", [&] { MIMATB(values, 10001, 1, low, high); }},
        {"NICLAB a above b", [&] { NICLAB(2, 1, 5, low, high, step); }},
        {"NICLAB 1001 intervals", [&] { NICLAB(0, 1, 1001, low, high, step); }},
        {"NIGLAB a equal to b", [&] { NIGLAB(1, 1, low, high); }},
        {"SELAX 3", [] { SELAX(3); }},
        {"AXIS mode 4", [] { DefineAxes(); AXIS(4, 1); }},
        {"AXIS axis 0: reported by SELAX", [] { DefineAxes(); AXIS(1, 0); }},
        {"AXIS before the y axis", [] { DEFAX(0, 1, 1, 1); AXIS(1, 1); }},
    };
    std::string all;
    for (const auto& [what, call] : cases) {
        // The call before ended the program, so each case needs a fresh start, with the device
        // open again for the release check below.
        Restart();
        Open();
        all += FatalReport(what, call);
        EXPECT_EQ(VxSlotDriver(1), 0) << what << ": the device is released";
    }
    // A second axis on a side where none was drawn is a warning, and the axis is drawn.
    Restart();
    Open();
    DefineAxes();
    const std::size_t before = Report().size();
    // The call has to return instead of stopping the program, which is what -1 stands for here;
    // the 7 polylines below are the axis line and its 6 ticks.
    EXPECT_EQ(StopCode([] { AXIS(2, 1); }), -1);
    all += "== AXIS mode 2 as the first axis\n" + Report().substr(before);
    EXPECT_EQ(Polylines().size(), 7u);
    ExpectGolden("axis_errors.txt", all);
}

}  // namespace
}  // namespace quillane::charttest
