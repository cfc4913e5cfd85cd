// Tests of the hatch repetition settings and the two area routines: hatching drawn as lines,
// fill handed to the core.
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using AreasTest = ChartTest;
using chart_detail::Chart;

constexpr float kPi = 3.14159265f;

// A segment as text with its ends in page units rounded to hundredths, the lower end first, so
// that sets of lines compare whatever way they were drawn.
std::string Segment(const Polyline& l) {
    char a[40], b[40];
    std::snprintf(a, sizeof a, "(%.2f,%.2f)", l.front()[0] + 0.0f, l.front()[1] + 0.0f);
    std::snprintf(b, sizeof b, "(%.2f,%.2f)", l.back()[0] + 0.0f, l.back()[1] + 0.0f);
    const std::string s = a, t = b;
    return s < t ? s + "-" + t : t + "-" + s;
}

std::multiset<std::string> Segments(const std::vector<Polyline>& lines) {
    std::multiset<std::string> set;
    for (const Polyline& l : lines) set.insert(Segment(l));
    return set;
}

// Horizontal lines at the heights given from x0 to x1, and vertical ones at the x positions.
std::multiset<std::string> Across(float x0, float x1, std::initializer_list<float> heights) {
    std::multiset<std::string> set;
    for (float y : heights) set.insert(Segment({{x0, y}, {x1, y}}));
    return set;
}
std::multiset<std::string> Upright(float y0, float y1, std::initializer_list<float> xs) {
    std::multiset<std::string> set;
    for (float x : xs) set.insert(Segment({{x, y0}, {x, y1}}));
    return set;
}
std::multiset<std::string> Join(std::multiset<std::string> a, const std::multiset<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The square (0,0)-(10,10), a hole (3,3)-(7,7) as its second sub-polygon, and a comb of 20
// teeth whose lines above y = 5 cross its boundary 42 times.
struct Area {
    std::vector<float> x, y;
    std::vector<std::int32_t> ips;
};
const Area kSquare{{0, 10, 10, 0}, {0, 0, 10, 10}, {}};
const Area kHoled{{0, 10, 10, 0, 3, 7, 7, 3}, {0, 0, 10, 10, 3, 3, 7, 7}, {5}};
Area Comb() {
    Area comb{{0, 40}, {0, 0}, {}};
    for (int x = 40; x >= 0; --x) {
        comb.x.push_back(static_cast<float>(x));
        comb.y.push_back(x % 2 == 0 ? 10.0f : 5.0f);
    }
    return comb;
}

std::int32_t Hatch(const Area& a, float angle, float spacing = 2.0f) {
    return chart::HACPOL(a.x.data(), a.y.data(), static_cast<std::int32_t>(a.x.size()),
                         a.ips.data(), static_cast<std::int32_t>(a.ips.size()), 0.0f, 0.0f,
                         spacing, angle, 1);
}

// ---------------------------------------------------------------- repetition settings

TEST_F(AreasTest, RepetitionCountsAreStoredAndFractionsClamped) {
    struct Case {
        std::int32_t nrep1;
        float frac1;
        std::int32_t nrep2;
        float frac2;
        float stored1, stored2;
    };
    const Case cases[] = {
        {1, 0.7f, 0, 0.3f, 0.0f, 0.0f},   // one line a group, no crossing set: no widths
        {2, 1.5f, 2, -1.0f, 1.0f, 0.0f},
        {9, 0.4f, 1, 0.5f, 0.4f, 0.0f},   // a crossing group of one line has no width
        {3, -0.2f, 9, 0.25f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        HACREP(c.nrep1, c.frac1, c.nrep2, c.frac2);
        const auto& h = Chart().hatching;
        EXPECT_EQ(h.nrep1, c.nrep1) << c.nrep1 << " " << c.frac1;
        EXPECT_EQ(h.nrep2, c.nrep2) << c.nrep1 << " " << c.frac1;
        EXPECT_EQ(h.frac1, c.stored1) << c.nrep1 << " " << c.frac1;
        EXPECT_EQ(h.frac2, c.stored2) << c.nrep1 << " " << c.frac1;
    }
}

// ---------------------------------------------------------------- hatching

TEST_F(AreasTest, HatchedSquareSweepsBackAndForth) {
    OpenMillimetres(20);
    std::size_t start = mark_;
    capture::Note("angle 0: lines along x, the first drawn from right to left");
    EXPECT_EQ(Hatch(kSquare, 0.0f), 0);
    const std::vector<Polyline> along = Polylines();
    capture::Note("angle 90 degrees: lines along y");
    EXPECT_EQ(Hatch(kSquare, kPi / 2.0f), 0);
    ExpectGolden("hatched_square.txt", coretest::Join(capture::Since(start)));
    // y = 0 runs along the bottom edge: no crossing, not drawn, and still turns the sweep.
    const std::vector<Polyline> expected = {{{10, 2}, {0, 2}},  {{0, 4}, {10, 4}},
                                            {{10, 6}, {0, 6}},  {{0, 8}, {10, 8}},
                                            {{10, 10}, {0, 10}}};
    EXPECT_EQ(along, expected);
}

TEST_F(AreasTest, HatchCases) {
    struct Case {
        const char* what;
        Area area;
        float angle;
        std::function<void()> settings;
        std::multiset<std::string> lines;
        std::int32_t status;
    };
    const auto single = [] { HACREP(1, 0.0f, 0, 0.0f); };
    const Case cases[] = {
        {"angle 0", kSquare, 0.0f, single, Across(0, 10, {2, 4, 6, 8, 10}), 0},
        {"angle pi", kSquare, kPi, single, Across(0, 10, {2, 4, 6, 8, 10}), 0},
        // Upright lines, the same inside both ways; a line along the square's own left or right
        // edge falls either way with the rounding of the turned corners (at pi/2 the left one
        // shrinks to its corner point).
        {"angle pi/2", kSquare, kPi / 2.0f, single,
         Join(Upright(0, 10, {2, 4, 6, 8}), Upright(0, 0, {0})), 0},
        {"angle -pi/2", kSquare, -kPi / 2.0f, single, Upright(0, 10, {0, 2, 4, 6, 8, 10}), 0},
        {"three lines a group, half the spacing wide", kSquare, 0.0f,
         [] { HACREP(3, 0.5f, 0, 0.0f); },
         Across(0, 10, {0.5f, 1.5f, 2, 2.5f, 3.5f, 4, 4.5f, 5.5f, 6, 6.5f, 7.5f, 8, 8.5f, 9.5f, 10}),
         0},
        {"a crossing set", kSquare, 0.0f, [] { HACREP(1, 0.0f, 1, 0.0f); },
         Join(Across(0, 10, {2, 4, 6, 8, 10}), Upright(0, 10, {0, 2, 4, 6, 8})), 0},
        {"a hole stays free", kHoled, 0.0f, single,
         Join(Across(0, 10, {2, 8, 10}), Join(Across(0, 3, {4, 6}), Across(7, 10, {4, 6}))), 0},
        {"42 crossings end the pass; the lines below stay", Comb(), 0.0f, single,
         Across(0, 40, {2, 4}), -1},
        {"no points", Area{}, 0.0f, single, {}, 0},
    };
    OpenMillimetres(50);
    for (const Case& c : cases) {
        c.settings();
        Since();
        const Area before = c.area;
        EXPECT_EQ(Hatch(c.area, c.angle), c.status) << c.what;
        EXPECT_EQ(Segments(Polylines()), c.lines) << c.what;
        EXPECT_EQ(c.area.x, before.x) << c.what;
        EXPECT_EQ(c.area.y, before.y) << c.what;
    }
}

TEST_F(AreasTest, TheCallersPointsComeBackUnchanged) {
    OpenMillimetres(50);
    HACREP(2, 0.3f, 2, 0.3f);
    const Area tilted{{0.1f, 9.7f, 11.3f, 0.9f}, {0.3f, 1.1f, 10.9f, 9.9f}, {}};
    Area copy = tilted;
    EXPECT_EQ(chart::HACPOL(copy.x.data(), copy.y.data(), 4, nullptr, 0, 0.37f, -1.3f, 0.7f,
                            0.5f, 1),
              0);
    EXPECT_FALSE(Since().empty());
    EXPECT_EQ(copy.x, tilted.x);
    EXPECT_EQ(copy.y, tilted.y);
}

TEST_F(AreasTest, ASpacingThatIsNotAPositiveNumberDrawsNothing) {
    OpenMillimetres(50);
    for (float spacing : {0.0f, -2.0f, NAN, INFINITY}) {
        EXPECT_EQ(Hatch(kSquare, 0.3f, spacing), 0) << spacing;
        EXPECT_TRUE(Since().empty()) << spacing;
    }
}

TEST_F(AreasTest, OneLatticeAcrossNeighbouringAreas) {
    // Two squares side by side hatched at 30 degrees through one reference point: every line
    // of both lies on one lattice of lines 1.5 apart through that point.
    OpenMillimetres(50);
    const float lx[4] = {0, 10, 10, 0}, rx[4] = {10, 20, 20, 10}, y[4] = {0, 0, 10, 10};
    const float angle = kPi / 6.0f;
    chart::HACPOL(lx, y, 4, nullptr, 0, 5.0f, 5.0f, 1.5f, angle, 1);
    const auto left = Polylines();
    chart::HACPOL(rx, y, 4, nullptr, 0, 5.0f, 5.0f, 1.5f, angle, 1);
    const auto right = Polylines();
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    for (const auto* lines : {&left, &right})
        for (const Polyline& l : *lines) {
            const float c = -std::sin(angle) * l[0][0] + std::cos(angle) * l[0][1];
            const float d = -std::sin(angle) * l[1][0] + std::cos(angle) * l[1][1];
            EXPECT_NEAR(c, d, 0.01f);
            const float lattice = (c - (-std::sin(angle) * 5.0f + std::cos(angle) * 5.0f)) / 1.5f;
            EXPECT_NEAR(lattice, std::round(lattice), 0.01f);
        }
}

// ---------------------------------------------------------------- fill

TEST_F(AreasTest, FillHandsThePointsAndTheCodeToTheCore) {
    OpenMillimetres(50);
    const float x[3] = {1, 9, 5}, y[3] = {1, 1, 8};
    const std::int32_t ips[1] = {2};
    POLY(x, y, 3, 1);
    const auto direct = Since();
    EXPECT_EQ(chart::FILPOL(x, y, 3, ips, 1, 4.0f, 4.0f, 2.0f, 0.5f, 1), 0);
    EXPECT_EQ(Since(), direct);
    chart::AreaRoutine area = chart::FILPOL;   // the routine argument of bars and legends
    EXPECT_EQ(area(x, y, 3, nullptr, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(Since(), direct);
}

}  // namespace
}  // namespace quillane::charttest
