// Tests of the surface mesh: the point-state map, the hidden-line test, the 3D pen and PLOMA3.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using chart_detail::Chart;

constexpr float kU = 1.0e30f;   // the undefined value

// An nx x ny matrix over x, y from 0 in unit steps, node (i, j) from 1 given by height(x, y).
struct Matrix {
    std::int32_t nx, ny;
    std::vector<float> z;
    Matrix(std::int32_t nx_, std::int32_t ny_, const std::function<float(float, float)>& height)
        : nx(nx_), ny(ny_), z(static_cast<std::size_t>(nx_ * ny_)) {
        for (std::int32_t j = 1; j <= ny; ++j)
            for (std::int32_t i = 1; i <= nx; ++i) At(i, j) = height(static_cast<float>(i - 1), static_cast<float>(j - 1));
    }
    float& At(std::int32_t i, std::int32_t j) { return z[static_cast<std::size_t>((j - 1) * nx + (i - 1))]; }
    float xmax() const { return static_cast<float>(nx - 1); }
    float ymax() const { return static_cast<float>(ny - 1); }
    std::int32_t Words() const { return (nx * ny + 15) / 16; }
};

// A ridge along y at x = 4 of height 4 slope on 9 x 9 nodes: z = slope (4 - |x - 4|).
Matrix Ridge(float slope = 1.0f) {
    return Matrix(9, 9, [slope](float x, float) { return slope * (4.0f - std::fabs(x - 4.0f)); });
}

class MeshTest : public SurfaceTest {
protected:
    // Sets up the surface description of m as PLOMA3 does, without drawing; the package entry is
    // left at depth 0.
    void SetUpSurface(Matrix& m) {
        M3ENTR(kPLOMA3);
        map_.assign(static_cast<std::size_t>(m.Words()) + 1, 0);
        ASSERT_TRUE(M3MSET(m.z.data(), m.nx, m.ny, 0, m.xmax(), 0, m.ymax(), m.Words()));
        CHREXT();
    }
    // The parallel view towards direction d (surface axes).
    static void Towards(float dx, float dy, float dz) {
        Chart().surface.view_vector = {0.0f, dx, dy, dz};
    }
    static std::int32_t Vis(Matrix& m, float x, float y, float z) {
        std::int32_t state = -1;
        M3VIS(m.z.data(), m.nx, x, y, z, state);
        return state;
    }
    std::vector<std::int32_t> map_;
};

// ---------------------------------------------------------------- the map

TEST_F(MeshTest, ThePointStateMapPacksTwoBitsANode) {
    Matrix m(5, 4, [](float, float) { return 0.0f; });
    SetUpSurface(m);
    ASSERT_EQ(m.Words(), 2);
    struct Case {
        std::int32_t i, j;
        std::size_t word;   // from 0
        int bit;
    };
    const Case cases[] = {{1, 1, 0, 0}, {2, 1, 0, 2}, {5, 1, 0, 8}, {1, 2, 0, 10},
                          {3, 2, 0, 14}, {1, 4, 0, 30}, {4, 4, 1, 4}, {5, 4, 1, 6}};
    for (const Case& c : cases) {
        for (std::int32_t state = 0; state <= 3; ++state) {
            // Every other bit of the map set, then clear: neither may change.
            for (std::int32_t fill : {-1, 0}) {
                map_ = {fill, fill, fill};
                M3BITS(map_.data(), c.i, c.j, state);
                const auto mask = 3u << c.bit;
                for (std::size_t w = 0; w < 3; ++w) {
                    const auto expected = w == c.word ? (static_cast<std::uint32_t>(fill) & ~mask) |
                                                            (static_cast<std::uint32_t>(state) << c.bit)
                                                      : static_cast<std::uint32_t>(fill);
                    EXPECT_EQ(static_cast<std::uint32_t>(map_[w]), expected)
                        << "node " << c.i << ", " << c.j << " state " << state << " word " << w;
                }
                EXPECT_EQ(M3BITG(map_.data(), c.i, c.j), state) << "node " << c.i << ", " << c.j;
            }
        }
    }
}

// ---------------------------------------------------------------- the hidden-line test

TEST_F(MeshTest, TheHiddenLineTestAgainstARidge) {
    Matrix ridge = Ridge();
    Matrix pit = Ridge();
    pit.At(7, 5) = kU;   // x = 6, y = 4
    Matrix flat(9, 9, [](float, float) { return 1.0f; });
    flat.At(5, 5) = kU;
    flat.At(1, 1) = 0.0f;   // the floor at 0
    struct Case {
        const char* what;
        Matrix* m;
        std::array<float, 4> view;   // w, x, y, z
        float x, y, z;
        std::int32_t state;
    };
    const Case cases[] = {
        // From +x, horizontally: only column lines are crossed.
        {"in front of the ridge", &ridge, {0, 1, 0, 0}, 6, 4, 2.5f, 1},
        {"behind the ridge, below its top", &ridge, {0, 1, 0, 0}, 2, 4, 3, 0},
        {"behind the ridge, above its top", &ridge, {0, 1, 0, 0}, 2, 4, 4.5f, 1},
        {"on the front slope", &ridge, {0, 1, 0, 0}, 6, 4, 2, 1},
        {"on the back slope", &ridge, {0, 1, 0, 0}, 2, 4, 2, 0},
        {"on the top", &ridge, {0, 1, 0, 0}, 4, 4, 4, 1},
        {"under the ridge and below the surface", &ridge, {0, 1, 0, 0}, 4, 4, -1, 2},
        {"under the ridge, seen past its front edge", &ridge, {0, 1, 0, 0}, 4, 4, 1, 0},
        {"between nodes, on the front slope", &ridge, {0, 1, 0, 0}, 5.5f, 3.5f, 2.5f, 1},
        {"outside the window, behind the ridge", &ridge, {0, 1, 0, 0}, -2, 4, 1, 0},
        {"outside the window, in front", &ridge, {0, 1, 0, 0}, 10, 4, -3, 1},
        {"outside the window beside it", &ridge, {0, 1, 0, 0}, 2, 12, 1, 1},
        // Along +y the ridge does not hide; from above nothing but the point's own place counts.
        {"along the ridge from +y", &ridge, {0, 0, 1, 0}, 2, 4, 2.5f, 1},
        {"along the ridge from +y, below it", &ridge, {0, 0, 1, 0}, 2, 4, 1.5f, 2},
        {"from above, over the surface", &ridge, {0, 0, 0, 1}, 3.5f, 2.5f, 3.6f, 1},
        {"from above, on the surface", &ridge, {0, 0, 0, 1}, 3.5f, 2.5f, 3.5f, 1},
        {"from above, under the surface", &ridge, {0, 0, 0, 1}, 3.5f, 2.5f, 3.4f, 2},
        {"from above, under a node", &ridge, {0, 0, 0, 1}, 4, 4, 3, 2},
        {"sloping view behind the ridge", &ridge, {0, 1, 0.5f, 0.25f}, 1, 2, 2, 0},
        {"sloping view over the ridge", &ridge, {0, 1, 0.5f, 1}, 1, 2, 2, 1},
        // A perspective eye 10 units off along +x (w 0.1: eye = (x, y, z)/w).
        {"the eye above the top sees over it", &ridge, {0.1f, 1.4f, 0.4f, 0.7f}, 0, 4, 3.5f, 1},
        {"the eye at the top's height does not", &ridge, {0.1f, 1.4f, 0.4f, 0.4f}, 0, 4, 3.5f, 0},
        // Undefined heights: the floor (0) and walls down to it.
        {"on the floor of a pit, from above", &pit, {0, 0, 0, 1}, 6, 4, 0, 1},
        {"on the floor of a pit, sideways", &pit, {0, 1, 0, 0.5f}, 6, 4, 0, 0},
        {"over a pit at the front, past it", &pit, {0, 1, 0, 0}, 5.5f, 4, 1.8f, 1},
        {"behind a pit in a flat surface, low", &flat, {0, 1, 0, 0.05f}, 3, 4, 1, 1},
        {"in a pit of a flat surface", &flat, {0, 1, 0, 0.05f}, 4, 4, 0.5f, 0},
    };
    for (const Case& c : cases) {
        Restart();
        SetUpSurface(*c.m);
        Chart().surface.view_vector = c.view;
        EXPECT_EQ(Vis(*c.m, c.x, c.y, c.z), c.state) << c.what;
    }
}

TEST_F(MeshTest, APointOnTheSurfaceIsNotHiddenAtItsOwnPosition) {
    // Every node of a bumpy surface, seen from directions that cross no other part of it above
    // the point: never hidden, never seen from below.
    Matrix m(7, 6, [](float x, float y) { return 0.3f * std::sin(x) + 0.2f * std::cos(1.3f * y); });
    SetUpSurface(m);
    for (const std::array<float, 3>& d : {std::array<float, 3>{0, 0, 1}, {0.01f, 0.02f, 1}, {0, 1e-7f, 1}}) {
        Towards(d[0], d[1], d[2]);
        for (std::int32_t j = 1; j <= m.ny; ++j)
            for (std::int32_t i = 1; i <= m.nx; ++i)
                EXPECT_EQ(Vis(m, static_cast<float>(i - 1), static_cast<float>(j - 1), m.At(i, j)), 1)
                    << "node " << i << ", " << j << " towards " << d[0] << ", " << d[1];
    }
}

TEST_F(MeshTest, TheMeshGivesEveryNodeTheStateOfTheFullTest) {
    // The mesh passes over stretches of grid lines the sight line clears; each node's state must
    // be the one the test gives walking every crossing (outside the mesh, without that help).
    // Surfaces large enough for stretches of many lines, with hills in the way, undefined pits,
    // a spike and a plateau at the top of the box; views along both axes, diagonal, steep and
    // grazing, from either side.
    const std::function<float(float, float)> surfaces[] = {
        [](float x, float y) { return 8.0f * (std::sin(0.2f * x) + std::sin(0.26f * y) + 0.5f * std::sin(0.14f * (x + y))); },
        [](float x, float y) {
            if (std::hypot(x - 20.0f, y - 15.0f) < 6.0f || std::hypot(x - 50.0f, y - 35.0f) < 4.0f) return kU;
            return 6.0f * (std::sin(0.2f * x) + std::cos(0.3f * y));
        },
        [](float x, float y) { return x == 30.0f && y == 20.0f ? 8.0f : 0.05f * std::sin(x + y); },
        [](float x, float y) { return std::min(1.0f, 0.02f * (x + y) - 0.5f); },
    };
    const std::array<float, 3> views[] = {{1, 0.8f, 0.6f}, {-1, 0.3f, 0.2f}, {0.2f, -1, 0.9f}, {-0.7f, -0.7f, 0.1f},
                                          {1, 0, 0.05f}, {0, 1, 3}, {0.5f, 1, -0.4f}};
    for (std::size_t k = 0; k < std::size(surfaces); ++k) {
        Matrix m(64, 48, surfaces[k]);
        int hidden = 0;
        SetUpSurface(m);
        for (const std::array<float, 3>& v : views) {
            Towards(v[0], v[1], v[2]);
            M3MESH(m.z.data(), m.nx, map_.data(), false);
            for (std::int32_t j = 1; j <= m.ny; ++j)
                for (std::int32_t i = 1; i <= m.nx; ++i) {
                    const float h = m.At(i, j) >= kU ? Chart().surface.floor : m.At(i, j);
                    const std::int32_t state = Vis(m, static_cast<float>(i - 1), static_cast<float>(j - 1), h);
                    hidden += state == kHidden;
                    ASSERT_EQ(M3BITG(map_.data(), i, j), state)
                        << "surface " << k << " node " << i << ", " << j << " towards " << v[0] << ", " << v[1]
                        << ", " << v[2];
                }
        }
        if (k < 2) {
            EXPECT_GT(hidden, 100) << "the hills of surface " << k << " hide too little";
        }
    }
}

// ---------------------------------------------------------------- the 3D pen

TEST_F(MeshTest, ThePenFollowsTheTransitionTable) {
    // Two nodes of a flat surface seen from above, given stored states: the move to node (1, 1)
    // with state p, the draw to node (2, 1) with state s under kind k. The bisection points all
    // lie on the surface (state 1).
    struct Case {
        std::int32_t s, k, p;
        // The commands after the move (Q, when the start is seen): m move, d draw to a bisection
        // point, P draw to the end point.
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 0, ""}, {0, 0, 1, "d"}, {0, 0, 2, "d"},       // a 0, 1, 2
        {0, 1, 0, ""}, {0, 1, 1, "d"}, {0, 1, 2, ""},        // 0, 1, 0
        {0, 2, 0, ""}, {0, 2, 1, ""}, {0, 2, 2, "d"},        // 0, 0, 2
        {1, 0, 0, "mP"}, {1, 0, 1, "P"}, {1, 0, 2, "dmP"},   // 1, 3, -2
        {1, 1, 0, "mP"}, {1, 1, 1, "P"}, {1, 1, 2, "mP"},    // 1, 3, 1
        {1, 2, 0, ""}, {1, 2, 1, ""}, {1, 2, 2, "d"},        // 0, 0, 2
        {2, 0, 0, "mP"}, {2, 0, 1, "dmP"}, {2, 0, 2, "P"},   // 2, -1, 3
        {2, 1, 0, ""}, {2, 1, 1, "d"}, {2, 1, 2, ""},        // 0, 1, 0
        {2, 2, 0, "mP"}, {2, 2, 1, "mP"}, {2, 2, 2, "P"},    // 2, 2, 3
    };
    for (const Case& c : cases) {
        Restart();
        Open();
        Matrix m(2, 2, [](float, float) { return 0.0f; });
        SetUpSurface(m);
        Towards(0, 0, 1);
        auto& f = Chart().surface;
        f.visibility = c.k;
        M3BITS(map_.data(), 1, 1, c.p);
        M3BITS(map_.data(), 2, 1, c.s);
        // The move, seen when p is not 0 (the pen keeps p as its state), then the draw.
        std::size_t mark = capture::Log().size();
        M3PEN(m.z.data(), m.nx, map_.data(), 0, 0, 0, 1, 1, 0);
        EXPECT_EQ(f.pen_state, c.p);
        M3PEN(m.z.data(), m.nx, map_.data(), 1, 0, 0, 2, 1, 1);
        std::string got;
        for (const std::string& l : capture::Since(mark)) {
            int sub = 0;
            float x = 0, y = 0, z = 0;
            if (std::sscanf(l.c_str(), "execute 5/%d/0 : %f %f %f", &sub, &x, &y, &z) != 4) continue;
            const bool draw = (sub & 2) != 0;
            got += draw && x == 1.0f ? "P" : draw ? "d" : x == 0.0f ? "Q" : "m";
        }
        // The move to the start shows only when a draw from there follows.
        if (!got.empty() && got[0] == 'Q') got.erase(0, 1);
        EXPECT_EQ(got, c.expected) << "s " << c.s << " k " << c.k << " p " << c.p;
        EXPECT_EQ(f.pen_state, c.s) << "s " << c.s << " k " << c.k << " p " << c.p;
        EXPECT_EQ(f.pen, (std::array<float, 3>{1, 0, 0}));
    }
}

TEST_F(MeshTest, BisectionFindsTheSilhouetteOfTheRidge) {
    // From +x with a slope of 1/4: a vertical line 2 units behind the ridge's window, at y = 4,
    // is hidden from z = -2.5 (the sight line passes the front edge, x = 8, at height 0) up to
    // z = 2.5 (it passes the top, x = 4, at height 4): below, it is seen from below, above it,
    // from above. The segment from z -5 to 6 is drawn in two parts with a gap.
    Open();
    Matrix ridge = Ridge();
    VUANG(1.5707964f, std::atan(0.25f), 0);
    SetUpSurface(ridge);
    M3VSET();
    const auto& v = Chart().surface.view_vector;
    ASSERT_NEAR(v[3] / v[1], 0.25f, 1e-6f);
    struct Case {
        const char* what;
        float z0, z1;
        std::vector<std::pair<char, float>> expected;   // (m move / d draw, z of the point)
    };
    const Case cases[] = {
        {"coming into view above the top", 0, 6, {{'m', 2.5f}, {'d', 6}}},
        {"going behind the top", 6, 0, {{'m', 6}, {'d', 2.5f}}},
        {"seen from below, then hidden, then from above", -5, 6,
         {{'m', -5}, {'d', -2.5f}, {'m', 2.5f}, {'d', 6}}},
    };
    for (const Case& c : cases) {
        std::size_t mark = capture::Log().size();
        BGNTRN();
        MODTRN(0);
        COMP(Chart().surface.view.data());
        M3PEN(ridge.z.data(), ridge.nx, map_.data(), -2, 4, c.z0, 0, 0, 0);
        M3PEN(ridge.z.data(), ridge.nx, map_.data(), -2, 4, c.z1, 0, 0, 1);
        ENDTRN();
        const auto a = Page(-2, 4, c.z0), b = Page(-2, 4, c.z1);
        const float length = std::hypot(b[0] - a[0], b[1] - a[1]);
        std::vector<std::string> lines = capture::Since(mark);
        ASSERT_EQ(lines.size(), c.expected.size()) << c.what << "\n" << coretest::Join(lines);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            int sub = 0;
            float x = 0, y = 0, z = 0;
            ASSERT_EQ(std::sscanf(lines[k].c_str(), "execute 5/%d/0 : %f %f %f", &sub, &x, &y, &z), 4) << c.what;
            EXPECT_EQ((sub & 2) != 0, c.expected[k].first == 'd') << c.what << " command " << k;
            const auto p = Page(-2, 4, c.expected[k].second);
            EXPECT_LE(std::hypot(x - p[0], y - p[1]), length / 1024 + 2e-5f) << c.what << " command " << k;
        }
    }
}

// ---------------------------------------------------------------- set-up

TEST_F(MeshTest, TheSurfaceBoxComesFromTheHeightsOrTheDefinedAxes) {
    struct Case {
        const char* what;
        std::function<float(float, float)> height;
        std::function<void()> before;
        float lo, hi;   // what goes to the nice scale of the z range
        std::array<float, 4> xy;   // the surface box's x and y ranges
    };
    const Case cases[] = {
        {"heights from -1.3 to 2.7", [](float x, float y) { return x * 0.5f - y * 0.4f - 0.5f; }, [] {},
         -0.5f - 2.0f, 1.5f, {0, 4, 0, 5}},
        {"flat at 2000: 1.001 lo", [](float, float) { return 2000.0f; }, [] {}, 2000, 1.001f * 2000, {0, 4, 0, 5}},
        {"flat at 2: lo + 0.001 (xmax - xmin)", [](float, float) { return 2.0f; }, [] {}, 2, 2.004f, {0, 4, 0, 5}},
        {"flat at -3", [](float, float) { return -3.0f; }, [] {}, -3, -2.996f, {0, 4, 0, 5}},
        {"no defined height: at 0", [](float, float) { return kU; }, [] {}, 0, 0.004f, {0, 4, 0, 5}},
        {"one defined height", [](float x, float y) { return x == 1 && y == 2 ? 5.0f : 2.0e30f; }, [] {}, 5,
         5.005f, {0, 4, 0, 5}},
        {"x axis defined: its range stays", [](float x, float) { return x; }, [] { DEFAX(-1, 9, 2, 1); }, 0, 4,
         {-1, 9, 0, 5}},
        {"y axis defined", [](float x, float) { return x; }, [] { DEFAX(-1, 9, 2, 2); }, 0, 4, {0, 4, -1, 9}},
    };
    for (const Case& c : cases) {
        Restart();
        c.before();
        Matrix m(5, 6, c.height);
        SetUpSurface(m);
        const auto& ax = Chart().axes;
        const auto& f = Chart().surface;
        float lo = 0, hi = 0, step = 0;
        NICLAB(c.lo, c.hi, 5, lo, hi, step);
        EXPECT_FLOAT_EQ(ax.start[3], lo) << c.what;
        EXPECT_FLOAT_EQ(ax.end[3], hi) << c.what;
        EXPECT_FLOAT_EQ(ax.step[3], step) << c.what;
        EXPECT_EQ(f.zmin, lo) << c.what;
        EXPECT_EQ(f.floor, lo) << c.what;
        EXPECT_EQ(f.zmax, hi) << c.what;
        EXPECT_FLOAT_EQ(f.height_tolerance, (hi - lo) * 1.0e-4f) << c.what;
        EXPECT_EQ(ax.start[1], c.xy[0]) << c.what;
        EXPECT_EQ(ax.end[1], c.xy[1]) << c.what;
        EXPECT_EQ(ax.start[2], c.xy[2]) << c.what;
        EXPECT_EQ(ax.end[2], c.xy[3]) << c.what;
        EXPECT_EQ(f.dx, 1.0f) << c.what;
        EXPECT_EQ(f.dy, 1.0f) << c.what;
        EXPECT_EQ(ax.step[1], c.xy[0] == 0 ? 1.0f : 2.0f) << c.what;
        EXPECT_EQ(Chart().frame.depth, 0) << c.what;
    }
    // Axis 3 defined: its range and step are used, and they stay through a page transformation.
    Restart();
    DEFAX(-10, 10, 5, 3);
    DEFAX(0, 4, 1, 1);
    DEFAX(0, 5, 1, 2);
    PAGTRN();
    Matrix m(5, 6, [](float x, float) { return x; });
    SetUpSurface(m);
    EXPECT_EQ(Chart().surface.zmin, -10.0f);
    EXPECT_EQ(Chart().surface.zmax, 10.0f);
    EXPECT_EQ(Chart().axes.step[3], 5.0f);
    EXPECT_EQ(Chart().axes.step[1], 1.0f);
    EXPECT_FLOAT_EQ(Chart().surface.height_tolerance, 2.0e-3f);
}

// ---------------------------------------------------------------- the mesh

class PlotTest : public MeshTest {
protected:
    // Draws m with PLOMA3 (the hidden-line switch as given) and returns the polylines drawn.
    std::vector<charttest::Polyline> Plot(Matrix& m, bool hidden) {
        Open();
        if (!hidden) {
            VUSCA(1, 1);   // the first entry's defaults, then the switch off
            Chart().surface.hidden = false;
        }
        std::vector<std::int32_t> work(static_cast<std::size_t>(m.Words()), 0);
        PLOMA3(m.z.data(), m.nx, m.ny, 0, m.xmax(), 0, m.ymax(), work.data(), m.Words());
        EXPECT_TRUE(Chart().surface.present);
        EXPECT_EQ(Chart().frame.depth, 0);
        return Polylines();
    }
    static bool Near(const charttest::Point& a, const std::array<float, 2>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]) < 2e-4f;
    }
};

TEST_F(PlotTest, RowsAndColumnsAlternateTheirDirection) {
    Matrix m(4, 3, [](float x, float y) { return x * y * 0.1f; });
    const auto lines = Plot(m, false);
    ASSERT_EQ(lines.size(), 7u);   // 3 rows, 4 columns
    const auto at = [&](std::int32_t i, std::int32_t j) {
        return Page(static_cast<float>(i - 1), static_cast<float>(j - 1), m.At(i, j));
    };
    const std::array<std::array<std::int32_t, 4>, 7> ends = {{
        {1, 1, 4, 1}, {4, 2, 1, 2}, {1, 3, 4, 3},                  // rows
        {1, 1, 1, 3}, {2, 3, 2, 1}, {3, 1, 3, 3}, {4, 3, 4, 1},    // columns
    }};
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const auto& e = ends[k];
        EXPECT_EQ(lines[k].size(), k < 3 ? 4u : 3u) << "line " << k;
        EXPECT_TRUE(Near(lines[k].front(), at(e[0], e[1]))) << "line " << k;
        EXPECT_TRUE(Near(lines[k].back(), at(e[2], e[3]))) << "line " << k;
    }
}

TEST_F(PlotTest, UndefinedNodesArePitsDownToTheFloor) {
    // One undefined node in the middle of a 5 x 5 plane from height 2 (the floor 2): its row and
    // column each run down at the node before and up at the node after it.
    Matrix m(5, 5, [](float x, float y) { return 2.0f + 0.1f * x + 0.3f * y; });
    m.At(3, 3) = kU;
    const auto lines = Plot(m, false);
    const float floor = Chart().surface.floor;
    EXPECT_EQ(floor, 2.0f);
    const auto up = Page(0, 0, 1), base = Page(0, 0, 0);
    const std::array<float, 2> vertical = {up[0] - base[0], up[1] - base[1]};
    int verticals = 0, segments = 0;
    for (const auto& l : lines) {
        for (std::size_t k = 1; k < l.size(); ++k) {
            ++segments;
            const float dx = l[k][0] - l[k - 1][0], dy = l[k][1] - l[k - 1][1];
            if (std::fabs(dx * vertical[1] - dy * vertical[0]) < 1e-6f) ++verticals;
        }
    }
    EXPECT_EQ(verticals, 4);
    EXPECT_EQ(segments, 2 * 5 * 4 + 4);
    // The pit's bottom lines run at the floor under the node.
    const auto bottom = Page(2, 2, floor);
    int at_bottom = 0;
    for (const auto& l : lines)
        for (const auto& p : l) at_bottom += Near(p, bottom) ? 1 : 0;
    EXPECT_EQ(at_bottom, 2);

    // Without any defined height every point lies on the floor.
    Restart();
    Matrix none(3, 3, [](float, float) { return kU; });
    const auto flat = Plot(none, false);
    EXPECT_EQ(flat.size(), 6u);
    for (const auto& l : flat) {
        for (const auto& p : l) {
            bool on_node = false;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    on_node = on_node || Near(p, Page(static_cast<float>(i), static_cast<float>(j), 0));
            EXPECT_TRUE(on_node) << p[0] << ", " << p[1];
        }
    }
}

TEST_F(PlotTest, GoldenMeshesUnderTheDefaultView) {
    Matrix pit = Ridge(2);
    pit.At(6, 4) = kU;
    Matrix flat(9, 9, [](float, float) { return 3.0f; });
    struct Case {
        const char* name;
        Matrix* m;
    };
    Matrix ridge = Ridge(2);
    const Case cases[] = {{"mesh_ridge.txt", &ridge}, {"mesh_ridge_pit.txt", &pit}, {"mesh_flat.txt", &flat}};
    for (const Case& c : cases) {
        Restart();
        Open();
        std::size_t mark = capture::Log().size();
        std::vector<std::int32_t> work(static_cast<std::size_t>(c.m->Words()), 0);
        PLOMA3(c.m->z.data(), c.m->nx, c.m->ny, 0, c.m->xmax(), 0, c.m->ymax(), work.data(), c.m->Words());
        ExpectGolden(c.name, coretest::Join(capture::Since(mark)));
    }
}

// A mesh of many nodes with pits under the display manager's view of a surface: the segments
// drawn stay as they were (the digest).
TEST_F(PlotTest, GoldenLargeMeshWithPits) {
    Matrix m(90, 80, [](float x, float y) {
        x *= 0.11f;
        y *= 0.125f;
        for (const auto& c : {std::pair{2.5f, 2.5f}, std::pair{7.0f, 4.0f}, std::pair{4.0f, 7.5f}})
            if (std::hypot(x - c.first, y - c.second) < 0.8f) return kU;
        return std::sin(x) + std::sin(1.3f * y) + 0.5f * std::sin(0.7f * (x + y));
    });
    Open();
    VUSCA(m.xmax() / m.ymax(), 2);
    VUSCA(0.5f * m.xmax() / 4.0f, 3);
    VUAND(50, 40, 1.0f / (5.0f * std::hypot(m.xmax(), m.ymax())));
    std::size_t mark = capture::Log().size();
    std::vector<std::int32_t> work(static_cast<std::size_t>(m.Words()), 0);
    PLOMA3(m.z.data(), m.nx, m.ny, 0, m.xmax(), 0, m.ymax(), work.data(), m.Words());
    ExpectGolden("mesh_large_pits.txt", Digest(capture::Since(mark)));
}

TEST_F(PlotTest, TheHiddenMeshDrawsLessThanTheWholeMesh) {
    // Seen from the default side (+x, -y, +z), the back slope of a ridge steeper than the sight
    // lines is hidden: fewer segment ends than the whole mesh, but the front slope is all there.
    Matrix ridge = Ridge(2);
    const auto all = Plot(ridge, false);
    Restart();
    const auto seen = Plot(ridge, true);
    std::size_t n_all = 0, n_seen = 0;
    for (const auto& l : all) n_all += l.size();
    for (const auto& l : seen) n_seen += l.size();
    EXPECT_LT(n_seen, n_all);
    // The front edge row (y = 0 faces the viewer) is drawn whole: its nodes all appear.
    for (int i = 4; i < 9; ++i) {
        const auto p = Page(static_cast<float>(i), 0, ridge.At(i + 1, 1));
        bool found = false;
        for (const auto& l : seen)
            for (const auto& q : l) found = found || Near(q, p);
        EXPECT_TRUE(found) << "front node " << i;
    }
}

// ---------------------------------------------------------------- errors

TEST_F(PlotTest, ErrorsEndTheProgramUnderPLOMA3) {
    Matrix m(5, 4, [](float x, float) { return x; });
    std::vector<std::int32_t> work(3, 0);
    float* z = m.z.data();
    std::int32_t* w = work.data();
    const std::string all = FatalReports({
        {"NX 1", [&] { PLOMA3(z, 1, 4, 0, 1, 0, 1, w, 3); }},
        {"NX 1001", [&] { PLOMA3(z, 1001, 4, 0, 1, 0, 1, w, 3); }},
        {"NY 0", [&] { PLOMA3(z, 5, 0, 0, 1, 0, 1, w, 3); }},
        {"XMIN equal to XMAX", [&] { PLOMA3(z, 5, 4, 2, 2, 0, 1, w, 3); }},
        {"XMIN above XMAX", [&] { PLOMA3(z, 5, 4, 3, 2, 0, 1, w, 3); }},
        {"YMIN above YMAX", [&] { PLOMA3(z, 5, 4, 0, 1, 1, -1, w, 3); }},
        {"NWORK one word short", [&] { PLOMA3(z, 5, 4, 0, 1, 0, 1, w, 1); }},
    });
    ExpectGolden("mesh_errors.txt", all);
    // Exactly the words needed draw.
    Restart();
    Open();
    PLOMA3(z, 5, 4, 0, 4, 0, 3, w, 2);
    EXPECT_TRUE(Chart().surface.present);
    EXPECT_FALSE(Polylines().empty());
}

}  // namespace
}  // namespace quillane::surfacetest
