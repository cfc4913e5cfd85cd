// Tests of what is added to a drawn surface: 3D lines hidden by it, wall grids and box axes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using chart_detail::Chart;

// A flat or sloping n x n matrix over 0..n-1 in x and y.
struct Plane {
    std::int32_t n;
    std::vector<float> z;
    std::vector<std::int32_t> work;
    Plane(std::int32_t n_, float height, float slope = 0.0f)
        : n(n_), z(static_cast<std::size_t>(n_ * n_)), work(static_cast<std::size_t>((n_ * n_ + 15) / 16), 0) {
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = 0; i < n; ++i) z[static_cast<std::size_t>(j * n + i)] = height + slope * static_cast<float>(i);
    }
    float Max() const { return static_cast<float>(n - 1); }
    void Draw() {
        PLOMA3(z.data(), n, n, 0, Max(), 0, Max(), work.data(), static_cast<std::int32_t>(work.size()));
    }
};

float Distance(const charttest::Point& a, const std::array<float, 2>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// The polylines of some length, a line that starts where the last one ended joined to it
// (the 3D pen moves to the point where visibility changes, also when nothing between is hidden).
std::vector<charttest::Polyline> Joined(const std::vector<charttest::Polyline>& lines) {
    std::vector<charttest::Polyline> joined;
    for (const auto& l : lines) {
        if (l.size() < 2 || Distance(l.front(), {l.back()[0], l.back()[1]}) < 1e-6f) continue;
        if (!joined.empty() && Distance(l.front(), joined.back().back()) < 1e-6f) {
            joined.back().insert(joined.back().end(), l.begin() + 1, l.end());
        } else {
            joined.push_back(l);
        }
    }
    return joined;
}

class WallsTest : public SurfaceTest {
protected:
    // Draws p on a newly opened device and starts the log afresh.
    void DrawSurface(Plane& p) {
        Open();
        p.Draw();
        ASSERT_TRUE(Chart().surface.present);
        Polylines();
        mark_ = capture::Log().size();
    }
};

// ---------------------------------------------------------------- M3LIN

TEST_F(WallsTest, ALineUnderTheSurfaceShowsAsTheVisibilityKindAllows) {
    // A plane at height 1 over 0..8, seen from straight above; the line at height 0.5 along y = 4
    // from x = -4 to 12 is seen from above outside the box and from below under the plane.
    struct Case {
        std::int32_t kind;
        std::vector<std::array<float, 2>> runs;   // x ranges drawn
    };
    const Case cases[] = {
        {0, {{-4, 12}}},
        {1, {{-4, 0}, {8, 12}}},
        {2, {{0, 8}}},
    };
    for (const Case& c : cases) {
        Restart();
        Plane p(9, 1.0f);
        DrawSurface(p);
        auto& f = Chart().surface;
        f.view_vector = {0, 0, 0, 1};
        f.visibility = c.kind;
        const float tolerance = 0.05f * Distance({Page(1, 4, 0.5f)[0], Page(1, 4, 0.5f)[1]}, Page(0, 4, 0.5f));
        BGNTRN();
        M3TRN();
        M3LIN(-4, 4, 0.5f, 0, p.z.data(), p.n, p.work.data());
        M3LIN(12, 4, 0.5f, 1, p.z.data(), p.n, p.work.data());
        ENDTRN();
        const auto drawn = Joined(Polylines());
        ASSERT_EQ(drawn.size(), c.runs.size()) << "kind " << c.kind;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_LT(Distance(drawn[k].front(), Page(c.runs[k][0], 4, 0.5f)), tolerance) << "kind " << c.kind;
            EXPECT_LT(Distance(drawn[k].back(), Page(c.runs[k][1], 4, 0.5f)), tolerance) << "kind " << c.kind;
        }
    }
}

TEST_F(WallsTest, ALineBehindARidgeIsCutWhereTheRidgeHidesIt) {
    // A ridge along y (z = 4 - |x - 4|), seen from +x horizontally: a line at x = 2 rising from
    // z = 0 to 6 along y is hidden up to the ridge top (4) and drawn above it.
    Plane p(9, 0.0f);
    for (std::int32_t j = 0; j < 9; ++j)
        for (std::int32_t i = 0; i < 9; ++i) p.z[static_cast<std::size_t>(j * 9 + i)] = 4.0f - std::fabs(static_cast<float>(i) - 4.0f);
    DrawSurface(p);
    Chart().surface.view_vector = {0, 1, 0, 0};
    BGNTRN();
    M3TRN();
    M3LIN(2, 1, 0, 0, p.z.data(), p.n, p.work.data());
    M3LIN(2, 7, 6, 1, p.z.data(), p.n, p.work.data());
    ENDTRN();
    const auto drawn = Joined(Polylines());
    ASSERT_EQ(drawn.size(), 1u);
    // z = 4 at y = 1 + 6 (4/6) = 5.
    const float tolerance = 0.05f * Distance({Page(2, 5, 4)[0], Page(2, 5, 4)[1]}, Page(2, 5, 5));
    EXPECT_LT(Distance(drawn[0].front(), Page(2, 5, 4)), tolerance);
    EXPECT_LT(Distance(drawn[0].back(), Page(2, 7, 6)), tolerance);
}

// ---------------------------------------------------------------- walls and levels

TEST_F(WallsTest, BackWallsFollowTheViewVector) {
    Plane p(5, 0.0f);
    DrawSurface(p);
    struct Case {
        std::array<float, 4> view;   // w, x, y, z
        std::array<bool, 4> back;
    };
    const Case cases[] = {
        {{0, 1, 1, 1}, {true, false, true, false}},
        {{0, -1, -1, 1}, {false, true, false, true}},
        {{0, 0, 0, 1}, {false, true, false, true}},     // 0 counts as not positive
        {{0, 1, -0.5f, -1}, {true, false, false, true}},
        // Perspective: the eye (x, y, z)/w against the box 0..4.
        {{0.5f, 1, 1, 5}, {true, true, true, true}},      // eye (2, 2) inside
        {{0.5f, 4, 1, 5}, {true, false, true, true}},     // eye (8, 2)
        {{1, -1, 4, 5}, {false, true, true, false}},      // eye (-1, 4): on ymax
    };
    for (const Case& c : cases) {
        Chart().surface.view_vector = c.view;
        std::array<bool, 4> marks{};
        M3WALS(true, marks);
        EXPECT_EQ(marks, c.back) << c.view[0] << " " << c.view[1] << " " << c.view[2] << " " << c.view[3];
        M3WALS(false, marks);
        EXPECT_EQ(marks, (std::array<bool, 4>{})) << "not computed";
    }
}

TEST_F(WallsTest, GridLevelsFromRangeStepAndCount) {
    Plane p(5, 0.0f);
    DrawSurface(p);
    struct Case {
        float lo, hi, step;
        std::int32_t count;
        std::vector<float> levels;
    };
    const float l2 = std::log10(2.0f), l3 = std::log10(3.0f), l5 = std::log10(5.0f);
    const Case cases[] = {
        {0, 4, 1, 1, {0, 1, 2, 3, 4}},                 // a start on a step multiple gets a line
        {0.5f, 4, 1, 1, {1, 2, 3, 4}},
        {0, 2, 1, 2, {0, 0.5f, 1, 1.5f, 2}},
        {-2, 1, 1, 1, {-2, -1, 0, 1}},
        {-1.5f, 0.6f, 1, 1, {-1, 0}},
        {0, 1, 1, -9, {0, l2, l3, std::log10(4.0f), l5, std::log10(6.0f), std::log10(7.0f), std::log10(8.0f),
                       std::log10(9.0f), 1}},
        {1, 3, 1, -3, {1, 1 + std::log10(4.0f), 1 + std::log10(7.0f), 2, 2 + std::log10(4.0f),
                       2 + std::log10(7.0f), 3}},
    };
    for (const Case& c : cases) {
        auto& ax = Chart().axes;
        ax.start[3] = c.lo;
        ax.end[3] = c.hi;
        ax.step[3] = c.step;
        const auto got = M3GridLevels(3, c.count);
        ASSERT_EQ(got.size(), c.levels.size()) << c.lo << ".." << c.hi << " count " << c.count;
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.levels[k], 1e-5f) << c.lo << ".." << c.hi << " count " << c.count << " #" << k;
    }
}

TEST_F(WallsTest, WallSelectionAndRestoredSettings) {
    // Hidden lines off: every selected wall gets its lines whole; z on 0..? with one line a step.
    struct Case {
        std::int32_t key;
        std::array<float, 4> view;
        std::size_t lines;   // z lines only: levels x walls
    };
    const Case cases[] = {
        {0, {0, 1, 1, 1}, 4},          // all four
        {15, {0, 1, 1, 1}, 4},
        {1 + 8, {0, 1, 1, 1}, 2},      // walls 1 and 4
        {32, {0, 1, 1, 1}, 2},         // back walls: 1 and 3
        {64, {0, 1, 1, 1}, 2},         // front walls: 2 and 4
        {32 + 2, {0, 1, 1, 1}, 0},     // wall 2 is a front wall
        {96, {0, 1, 1, 1}, 4},         // both bits: both kinds
    };
    for (const Case& c : cases) {
        Restart();
        Plane p(5, 0.0f, 1.0f);
        DrawSurface(p);
        auto& f = Chart().surface;
        f.hidden = false;
        f.view_vector = c.view;
        f.visibility = 2;
        const std::size_t levels = M3GridLevels(3, 1).size();
        ASSERT_GT(levels, 1u);
        M3GRID(c.key, 0, 0, 1, 1, 1, p.z.data(), p.n, p.work.data());
        EXPECT_EQ(Polylines().size(), c.lines * levels) << "key " << c.key;
        EXPECT_EQ(f.visibility, 2) << "key " << c.key;
        EXPECT_FALSE(f.hidden) << "key " << c.key;
        EXPECT_EQ(f.walls, (std::array<bool, 2>{false, false}));
        EXPECT_EQ(Chart().frame.depth, 0);
    }
}

TEST_F(WallsTest, VerticalLinesStandOnTheWallsAndAlternate) {
    Plane p(5, 0.0f, 1.0f);
    DrawSurface(p);
    Chart().surface.hidden = false;
    // x lines on wall 3 (y = 0) only.
    M3GRID(4, 1, 0, 0, 0, 0, p.z.data(), p.n, p.work.data());
    const auto lines = Polylines();
    const auto xs = M3GridLevels(1, 1);
    ASSERT_EQ(lines.size(), xs.size());
    const float zlo = Chart().axes.start[3], zhi = Chart().axes.end[3];
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool up = k % 2 == 0;
        EXPECT_LT(Distance(lines[k].front(), Page(xs[k], 0, up ? zlo : zhi)), 1e-4f) << k;
        EXPECT_LT(Distance(lines[k].back(), Page(xs[k], 0, up ? zhi : zlo)), 1e-4f) << k;
    }
}

TEST_F(WallsTest, OutOfRangeGridArgumentsEndTheProgram) {
    const std::string all = FatalReports({
        {"key 128", [] { M3GRID(128, 1, 1, 1, 0, 0, nullptr, 2, nullptr); }},
        {"nlz -101", [] { M3GRID(0, 1, 1, -101, 0, 0, nullptr, 2, nullptr); }},
        {"kind 3", [] { M3GRID(0, 1, 1, 1, 3, 0, nullptr, 2, nullptr); }},
        {"wmode -1", [] { M3GRID(0, 1, 1, 1, 0, -1, nullptr, 2, nullptr); }},
        {"axis 0", [] { AXIS3(0); }},
        {"axis 4", [] { AXIS3(4); }},
    });
    ExpectGolden("walls_errors.txt", all);
}

// ---------------------------------------------------------------- box axes

TEST_F(WallsTest, BoxAxesLieOnBoxEdges) {
    Plane p(5, 0.0f, 0.5f);
    const std::array<std::int32_t, 6> axes = {1, -1, 2, -2, 3, -3};
    std::array<std::array<float, 3>, 7> starts{};
    for (std::size_t n = 0; n < axes.size(); ++n) {
        const std::int32_t a = axes[n];
        Restart();
        DrawSurface(p);
        const auto& ax = Chart().axes;
        AXIS3(a);
        const auto& cur = Chart().current;
        const auto k = static_cast<std::size_t>(std::abs(a));
        EXPECT_EQ(cur.axis, std::abs(a));
        EXPECT_EQ(cur.first_tick, ax.start[k]);
        EXPECT_EQ(cur.tick_count, static_cast<std::int32_t>(std::lround((ax.end[k] - ax.start[k]) / ax.step[k])) + 1);
        EXPECT_NEAR(std::fabs(cur.length), (ax.end[k] - ax.start[k]) * Chart().surface.fit, 1e-4f) << a;
        EXPECT_NEAR(std::fabs(cur.tick_spacing), ax.step[k] * Chart().surface.fit, 1e-4f) << a;
        const auto lines = Polylines();
        ASSERT_FALSE(lines.empty()) << a;
        // The axis line runs from a box corner at the low end to the corner at the high end.
        const auto& line = lines.front();
        ASSERT_GE(line.size(), 2u) << a;
        bool found = false;
        for (int cx = 0; cx < 2; ++cx) {
            for (int cy = 0; cy < 2; ++cy) {
                std::array<float, 3> lo = {cx ? ax.end[1] : ax.start[1], cy ? ax.end[2] : ax.start[2], ax.start[3]};
                if (k != 3) lo[2] = cy ? ax.end[3] : ax.start[3];
                if (k == 1) lo = {ax.start[1], cx ? ax.end[2] : ax.start[2], lo[2]};
                if (k == 2) lo = {cx ? ax.end[1] : ax.start[1], ax.start[2], lo[2]};
                std::array<float, 3> hi = lo;
                hi[k - 1] = ax.end[k];
                if (Distance(line.front(), Page(lo[0], lo[1], lo[2])) < 1e-4f &&
                    Distance(line[1], Page(hi[0], hi[1], hi[2])) < 1e-4f) {
                    found = true;
                    starts[n] = lo;
                }
            }
        }
        EXPECT_TRUE(found) << "axis " << a;
    }
    // x and y: the bottom edge for the positive sign, the top one for the negative.
    const float zlo = Chart().axes.start[3], zhi = Chart().axes.end[3];
    EXPECT_EQ(starts[0][2], zlo);
    EXPECT_EQ(starts[1][2], zhi);
    EXPECT_EQ(starts[2][2], zlo);
    EXPECT_EQ(starts[3][2], zhi);
    // z: -3 on the vertical edge diagonally opposite the one of 3.
    EXPECT_NE(starts[4][0], starts[5][0]);
    EXPECT_NE(starts[4][1], starts[5][1]);
}

// A text the device received: where it starts (justification applied), its baseline (the run's
// whole width) and up vector, in page units.
struct SentText {
    std::array<float, 2> origin{}, baseline{}, up{};
    // The corners of the parallelogram the text covers.
    std::array<std::array<float, 2>, 4> Corners() const {
        return {{{origin[0], origin[1]},
                 {origin[0] + baseline[0], origin[1] + baseline[1]},
                 {origin[0] + baseline[0] + up[0], origin[1] + baseline[1] + up[1]},
                 {origin[0] + up[0], origin[1] + up[1]}}};
    }
};

// The device texts in the log lines: a move to the start, the up point, the baseline's end,
// then the codes.
std::vector<SentText> Texts(const std::vector<std::string>& log) {
    std::vector<SentText> texts;
    std::array<float, 2> origin{}, up{}, end{};
    for (const std::string& l : log) {
        int sub = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(l.c_str(), "execute 5/%d/0 : %f %f %f", &sub, &x, &y, &z) == 4) {
            if (sub == 1) origin = {x, y};
            if (sub == 9) up = {x, y};
            if (sub == 5) end = {x, y};
        } else if (l.rfind("execute 7/1/", 0) == 0) {
            texts.push_back({origin, {end[0] - origin[0], end[1] - origin[1]}, {up[0] - origin[0], up[1] - origin[1]}});
        }
    }
    return texts;
}

// Whether two texts' parallelograms overlap: no edge normal of either separates them.
bool Overlap(const SentText& a, const SentText& b) {
    const auto ca = a.Corners(), cb = b.Corners();
    for (const auto& d : {a.baseline, a.up, b.baseline, b.up}) {
        const float nx = -d[1], ny = d[0];
        float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
        for (const auto& p : ca) amin = std::min(amin, nx * p[0] + ny * p[1]), amax = std::max(amax, nx * p[0] + ny * p[1]);
        for (const auto& p : cb) bmin = std::min(bmin, nx * p[0] + ny * p[1]), bmax = std::max(bmax, nx * p[0] + ny * p[1]);
        if (amax <= bmin || bmax <= amin) return false;
    }
    return true;
}

// Whether point q lies inside the convex hull of points, by more than tolerance.
bool InsideHull(std::vector<std::array<float, 2>> points, const std::array<float, 2>& q, float tolerance) {
    std::sort(points.begin(), points.end());
    const auto cross = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<float, 2>> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const auto& p : points) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        if (cross(a, b, q) / std::hypot(b[0] - a[0], b[1] - a[1]) < tolerance) return false;
    }
    return true;
}

TEST_F(WallsTest, BoxAxisTextsReadLeftToRightAndTheCornerNumbersStayApart) {
    // Views all round and from below; a sloping 5 x 5 surface, its axes numbered and titled.
    struct View {
        float azimuth, elevation, rdist;
    };
    const View views[] = {{50, 40, 0},   {-50, 40, 0},  {130, 40, 0},  {-130, 40, 0}, {0, 30, 0},
                          {90, 30, 0},   {180, 30, 0},  {270, 20, 0},  {20, 70, 0},   {200, 10, 0},
                          {50, -30, 0},  {140, -40, 0}, {50, 40, 0.1f}, {-120, 25, 0.1f}, {300, 60, 0.05f}};
    // Numbers that fit between the ticks run along the edge; long ones are turned.
    struct Format {
        std::int32_t type, width, decimals;
    };
    std::vector<std::pair<Format, View>> cases;
    for (const Format& format : {Format{1, 2, 0}, Format{2, 9, 6}})
        for (const View& v : views) cases.emplace_back(format, v);
    for (const auto& [format, v] : cases) {
        SCOPED_TRACE("format width " + std::to_string(format.width));
        Restart();
        Plane p(5, 0.0f, 0.5f);
        Open();
        VUAND(v.azimuth, v.elevation, v.rdist);
        p.Draw();
        SOFCHA(0);
        CSIZES(0.02f, 0.02f);
        std::size_t mark = capture::Log().size();
        std::vector<std::vector<SentText>> numbers(4);
        for (std::int32_t a = 1; a <= 3; ++a) {
            AXIS3(a);
            AXLAB(format.type, format.width, format.decimals);
            numbers[static_cast<std::size_t>(a)] = Texts(capture::Since(mark));
            AXTIT(a == 1 ? "Wave frequency" : a == 2 ? "Heading" : "Response");
            const auto title = Texts(capture::Since(mark));
            ASSERT_EQ(title.size(), 1u);
            numbers[static_cast<std::size_t>(a)].push_back(title.front());
        }
        const auto& ax = Chart().axes;
        std::vector<std::array<float, 2>> box;
        for (const float x : {ax.start[1], ax.end[1]})
            for (const float y : {ax.start[2], ax.end[2]})
                for (const float z : {ax.start[3], ax.end[3]}) box.push_back(Page(x, y, z));
        for (std::int32_t a = 1; a <= 3; ++a) {
            // The vertical numbers, whose lowest stands at the corner where a floor axis's
            // numbers end, may be thinned: the lowest, a middle one and the highest stay.
            if (a < 3) ASSERT_EQ(numbers[static_cast<std::size_t>(a)].size(), 6u) << "axis " << a;
            else ASSERT_GE(numbers[static_cast<std::size_t>(a)].size(), 4u) << "axis " << a;
            // Outside the box, where the surface does not reach.
            for (const SentText& t : numbers[static_cast<std::size_t>(a)]) {
                for (const auto& c : t.Corners()) {
                    EXPECT_FALSE(InsideHull(box, c, 1e-3f))
                        << "view " << v.azimuth << "/" << v.elevation << " axis " << a << " text at " << c[0] << " " << c[1];
                }
            }
            for (const SentText& t : numbers[static_cast<std::size_t>(a)]) {
                const float bx = t.baseline[0], by = t.baseline[1];
                const float angle = std::atan2(by, bx) * 57.29578f;
                // Upright or turned less than a quarter turn, and not mirrored.
                EXPECT_TRUE(angle > -90.5f && angle < 90.5f)
                    << "view " << v.azimuth << "/" << v.elevation << " axis " << a << " angle " << angle;
                EXPECT_GT(bx * t.up[1] - by * t.up[0], 0.0f)
                    << "view " << v.azimuth << "/" << v.elevation << " axis " << a << " is mirrored";
            }
        }
        // Long numbers are turned off their edge, which the title follows.
        for (std::size_t a = 1; a <= 2; ++a) {
            const SentText& title = numbers[a].back();
            const SentText& first = numbers[a].front();
            const float turn = std::fabs(std::atan2(title.baseline[0] * first.baseline[1] - title.baseline[1] * first.baseline[0],
                                                    title.baseline[0] * first.baseline[0] + title.baseline[1] * first.baseline[1]));
            EXPECT_EQ(turn > 0.2f, format.width == 9) << "view " << v.azimuth << "/" << v.elevation << " axis " << a;
        }
        // No two numbers overlap: not the x and y numbers at the corner the two edges share,
        // nor (where the numbers run along their edges) the vertical axis's lowest number and a
        // floor axis's number at its foot; and two such numbers of one axis are at least half a
        // character apart.
        const bool along = format.width == 2;
        for (std::size_t a = 1; a <= (along ? 3 : 1); ++a) {
            for (std::size_t b = along ? a : 2; b <= (along ? 3 : 2); ++b) {
                for (std::size_t i = 0; i + 1 < numbers[a].size(); ++i) {
                    for (std::size_t j = a == b ? i + 1 : 0; j + 1 < numbers[b].size(); ++j) {
                        SentText s = numbers[a][i], t = numbers[b][j];
                        if (a == b) {
                            // Widened by a quarter character at each end.
                            for (SentText* u : {&s, &t}) {
                                const float c = 0.25f * 0.02f / std::hypot(u->baseline[0], u->baseline[1]);
                                u->origin = {u->origin[0] - c * u->baseline[0], u->origin[1] - c * u->baseline[1]};
                                u->baseline = {u->baseline[0] * (1 + 2 * c), u->baseline[1] * (1 + 2 * c)};
                            }
                        }
                        EXPECT_FALSE(Overlap(s, t))
                            << "view " << v.azimuth << "/" << v.elevation << " axis " << a << " number " << i + 1
                            << " at " << s.origin[0] << " " << s.origin[1] << ", axis " << b << " number " << j + 1
                            << " at " << t.origin[0] << " " << t.origin[1];
                    }
                }
            }
        }
    }
}

TEST_F(WallsTest, GoldenSurfaceWithWallGridsAndNumberedAxes) {
    Plane p(5, 0.0f, 0.5f);
    DrawSurface(p);
    std::size_t mark = capture::Log().size();
    M3GRID(32, 1, 1, 1, 1, 1, p.z.data(), p.n, p.work.data());
    M3GRID(64, 1, 1, 1, 2, 1, p.z.data(), p.n, p.work.data());
    for (std::int32_t a = 1; a <= 3; ++a) {
        AXIS3(a);
        AXLAB(1, 2, 0);
    }
    EXPECT_EQ(Chart().frame.depth, 0);
    ExpectGolden("walls_axes.txt", coretest::Join(capture::Since(mark)));
}

}  // namespace
}  // namespace quillane::surfacetest
