// Tests of markers, the data routines that draw markers and lines through data points, and
// arrows.
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using MarkersTest = ChartTest;
using chart_detail::Chart;

constexpr float kUndefined = 1.0e30f;

// The strokes of a marker, each with its points, and whether its first part is filled: a filled
// part is hatched (horizontal two-point lines) before its outline.
struct Marker {
    std::vector<Polyline> strokes;
    bool filled;
};

// Splits what was drawn into the expected strokes and the hatch lines between them; returns a
// description of the first difference, or "".
std::string Compare(const std::vector<Polyline>& drawn, const Marker& expected) {
    std::size_t next = 0;
    int hatch_before = 0, hatch_after = 0;
    for (const Polyline& l : drawn) {
        if (next < expected.strokes.size() && l == expected.strokes[next]) {
            ++next;
            continue;
        }
        if (l.size() != 2 || l[0][1] != l[1][1]) return "an unexpected stroke";
        (next == 0 ? hatch_before : hatch_after) += 1;
    }
    if (next != expected.strokes.size()) return "stroke " + std::to_string(next) + " missing";
    if ((hatch_before > 0) != expected.filled) return expected.filled ? "not filled" : "filled";
    if (hatch_after > 0) return "a later part is filled";
    return "";
}

// Grid strokes of the shapes used below, on the 0..80 grid (a marker of size 80 at (40, 40)).
const Polyline kSmallSquare = {{20, 20}, {20, 60}, {60, 60}, {60, 20}, {20, 20}};
const Polyline kTriangle = {{6, 20}, {74, 20}, {40, 80}, {6, 20}};
const Polyline kTriangleDown = {{74, 60}, {6, 60}, {40, 0}, {74, 60}};
const std::vector<Polyline> kPlusAndCross = {
    {{40, 0}, {40, 80}}, {{0, 40}, {80, 40}}, {{0, 0}, {80, 80}}, {{0, 80}, {80, 0}}};

TEST_F(MarkersTest, MarkerTypesGiveShapesTurnsAndFills) {
    struct Case {
        std::int32_t type;
        Marker marker;
    };
    const Case cases[] = {
        {0, {{kSmallSquare}, false}},
        {2, {{kTriangleDown}, false}},                              // triangle 1 half a turn
        {8, {kPlusAndCross, false}},
        {12, {{{{74, 60}, {40, 40}, {6, 60}}, {{40, 40}, {40, 0}}, kTriangleDown}, false}},
        {24, {{{{15, 40}, {40, 0}, {65, 40}, {40, 80}, {15, 40}}}, false}},   // a quarter turn
        {41, {{kTriangle}, true}},
        {141, {{kTriangle}, true}},
        {101, {{kTriangle}, true}},
        {108, {kPlusAndCross, false}},
        {52, {{{{63, 40}, {74, 60}, {6, 60}, {17, 40}, {63, 40}}, kTriangleDown}, true}},
        {90, {{kSmallSquare}, false}},
        {195, {{kSmallSquare}, true}},
        {-5, {{kSmallSquare}, false}},                             // no user markers: type 0
    };
    OpenMillimetres(80);
    HACREP(3, 0.5f, 2, 0.5f);
    for (const Case& c : cases) {
        float size = 80.0f;
        MARDRW(c.type, 40.0f, 40.0f, size);
        EXPECT_EQ(Compare(Polylines(), c.marker), "") << "type " << c.type;
        EXPECT_EQ(size, 80.0f) << "type " << c.type;
    }
    const auto& h = Chart().hatching;   // the caller's repetitions are back
    EXPECT_EQ(h.nrep1, 3);
    EXPECT_EQ(h.nrep2, 2);
    EXPECT_EQ(h.frac1, 0.5f);
}

TEST_F(MarkersTest, FilledPartsAreHatchedAThirdOfAMillimetreApart) {
    OpenMillimetres(80);
    float size = 80.0f;
    MARDRW(40, 40.0f, 40.0f, size);   // a filled small square from 20 to 60
    const auto drawn = Polylines();
    ASSERT_GE(drawn.size(), 3u);
    for (std::size_t i = 0; i + 2 < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i + 1][0][1] - drawn[i][0][1], 0.3f, 1e-3f) << i;
    EXPECT_EQ(drawn.size(), 133u + 1u);   // 133 lines over the 40 mm (the first on its edge)
}

TEST_F(MarkersTest, MarkerSizes) {
    struct Case {
        const char* what;
        float core_size;   // MSIZE, NDC; -1 none
        float size;
        float size_after;
    };
    const Case cases[] = {
        {"SIZE 8 spans 8 page units", -1.0f, 8.0f, 8.0f},
        {"no core size: 3 mm", -1.0f, -1.0f, 3.0f},
        {"core size 0.1 NDC on a device of 80 mm an NDC unit", 0.1f, -1.0f, 8.0f},
    };
    for (const Case& c : cases) {
        VxResetForTests();
        capture::Reset();
        VxInstallDriver(kDriver, capture::CAPDRV);
        OpenMillimetres(80);
        if (c.core_size >= 0) MSIZE(c.core_size);
        Since();
        float size = c.size;
        MARDRW(5, 20.0f, 30.0f, size);   // the large square
        EXPECT_NEAR(size, c.size_after, 1e-4f) << c.what;
        const float h = c.size_after / 2.0f;
        const std::vector<Polyline> square = {{{20 - h, 30 - h}, {20 + h, 30 - h}, {20 + h, 30 + h},
                                               {20 - h, 30 + h}, {20 - h, 30 - h}}};
        const auto drawn = Polylines();
        ASSERT_EQ(drawn.size(), 1u) << c.what;
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(drawn[0][k][0], square[0][k][0], 1e-3f) << c.what << " point " << k;
            EXPECT_NEAR(drawn[0][k][1], square[0][k][1], 1e-3f) << c.what << " point " << k;
        }
    }
}

TEST_F(MarkersTest, MarkerSheet) {
    // Types 0..89 and 100..107 at the default size, 5 mm apart, ten to a row.
    OpenMillimetres(55);
    std::size_t start = mark_;
    std::int32_t types[98];
    for (int i = 0; i < 90; ++i) types[i] = i;
    for (int i = 0; i < 8; ++i) types[90 + i] = 100 + i;
    float size = -1.0f;
    for (int i = 0; i < 98; ++i)
        MARDRW(types[i], 5.0f + 5.0f * static_cast<float>(i % 10),
               50.0f - 5.0f * static_cast<float>(i / 10), size);
    ExpectGolden("marker_sheet.txt", coretest::Join(capture::Since(start)));
}

// ---------------------------------------------------------------- data points

TEST_F(MarkersTest, DataElementsFollowTheLayoutAndTheAxes) {
    OpenMillimetres(40);
    DEFPAG(10, 30, 2);   // y: data 0..40 onto page 10..30
    PAGTRN();
    const float data[5] = {1, 2, 3, kUndefined, 5};
    auto& axes = Chart().axes;
    struct Case {
        const char* what;
        std::int32_t coordinate, increment;
        float spacing;
        std::int32_t i;
        float value, kept;
    };
    const Case cases[] = {
        {"x element 3", 1, 1, 0, 3, 3, 3},
        {"y element 3 on the y axis", 2, 1, 0, 3, 11.5f, 3},
        {"every second element", 2, 2, 0, 3, 12.5f, 5},
        {"from the first by a spacing", 1, 0, 0.25f, 5, 2, 2},
        {"undefined: unconverted", 2, 1, 0, 4, kUndefined, kUndefined},
        {"coordinate 4: no axis", 4, 1, 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        const auto k = static_cast<std::size_t>(c.coordinate);
        axes.increment[k] = c.increment;
        axes.spacing[k] = c.spacing;
        EXPECT_FLOAT_EQ(DATELM(c.coordinate, data, c.i), c.value) << c.what;
        EXPECT_EQ(axes.last_value[k], c.kept) << c.what;
        axes.increment[k] = 1;
        axes.spacing[k] = 0;
    }
}

// The pen position (moves reach the device only with the next line drawn).
Point Pen() {
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    return {x, y};
}

TEST_F(MarkersTest, MarkersSkipUndefinedPointsAndLeaveThePenAtTheRightEdge) {
    OpenMillimetres(40);
    const float x[3] = {1, 2, 3}, y[3] = {1, kUndefined, 3};
    PLOMAR(x, y, 3, 5);   // large squares of 3 mm
    const auto drawn = Polylines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0][0], (Point{-0.5f, -0.5f}));
    EXPECT_EQ(drawn[1][0], (Point{1.5f, 1.5f}));
    EXPECT_EQ(Pen(), (Point{40, 3}));   // the right edge at the last marker's height
    EXPECT_EQ(Chart().pen.x, 40.0f);

    const float none[3] = {kUndefined, kUndefined, kUndefined};
    Chart().axes.increment[1] = 3;   // the data layout is reset at the end
    PLOMAR(x, none, 3, 5);
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(Pen(), (Point{40, 0.5f}));
    EXPECT_EQ(Chart().axes.increment[1], 1);
}

TEST_F(MarkersTest, LinesThroughDataPointsBreakAtUndefinedOnes) {
    OpenMillimetres(40);
    const float x[5] = {1, 2, 3, 4, 5}, y[5] = {1, 2, kUndefined, 4, 5};
    PLOTAB(x, y, 5, 1);
    const std::vector<Polyline> expected = {{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}};
    EXPECT_EQ(Polylines(), expected);
    EXPECT_EQ(Pen(), (Point{40, 5}));
    const float lone[3] = {kUndefined, 2, kUndefined};
    PLOTAB(x, lone, 3, 1);   // a defined point between undefined ones draws nothing
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(Pen(), (Point{40, 2}));
}

// ---------------------------------------------------------------- arrows

TEST_F(MarkersTest, Arrows) {
    struct Case {
        const char* what;
        float x2, headlen, headwid;
        bool filled;
        std::vector<Polyline> lines;
    };
    const Case cases[] = {
        {"head 2 long, 1 wide, then the shaft", 10, 2, 0.5f, false,
         {{{10, 0}, {8, -0.5f}, {8, 0.5f}, {10, 0}}, {{8, 0}, {0, 0}}}},
        {"a head longer than the arrow: no shaft", 10, 20, 0.5f, false,
         {{{10, 0}, {0, -2.5f}, {0, 2.5f}, {10, 0}}}},
        {"filled: lines along the arrow 0.3 mm apart, back and forth", 10, 2, 0.5f, true,
         {{{8, -0.2f}, {9.2f, -0.2f}},
          {{9.6f, 0.1f}, {8, 0.1f}},
          {{8, 0.4f}, {8.4f, 0.4f}},
          {{10, 0}, {8, -0.5f}, {8, 0.5f}, {10, 0}},
          {{8, 0}, {0, 0}}}},
        {"length 0: the head collapses onto the start", 0, 2, 0.5f, false,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    };
    OpenMillimetres(40);
    CSIZES(0.8f, 1.0f);
    for (const Case& c : cases) {
        PLARRW(0, 0, c.x2, 0, c.headlen, c.headwid, c.filled);
        const auto drawn = Polylines();
        ASSERT_EQ(drawn.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_EQ(drawn[i].size(), c.lines[i].size()) << c.what << " line " << i;
            for (std::size_t k = 0; k < drawn[i].size(); ++k) {
                EXPECT_NEAR(drawn[i][k][0], c.lines[i][k][0], 1e-3f) << c.what << " " << i << "/" << k;
                EXPECT_NEAR(drawn[i][k][1], c.lines[i][k][1], 1e-3f) << c.what << " " << i << "/" << k;
            }
        }
    }
}

}  // namespace
}  // namespace quillane::charttest
