// Tests of surface and contour graphs: a 5 x 5 grid surface and a contour of 40 scattered points
// drawn whole on a captured hardcopy device, checked where the drawing lands on the page.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/tests/surface_fixture.h"
#include "graphics/core/voxa.h"
#include "kestra/tests/graph_fixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Kes;

using Point = std::array<float, 2>;
using Polyline = std::vector<Point>;

// The points of the capture log as polylines (page coordinates): a move starts one.
std::vector<Polyline> Polylines() {
    std::vector<Polyline> lines;
    for (const std::string& l : capture::Log()) {
        int sub = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(l.c_str(), "[%*d] execute 5/%d/0 : %f %f %f", &sub, &x, &y, &z) != 4) continue;
        if ((sub & 2) == 0 || lines.empty()) lines.emplace_back();
        lines.back().push_back({x, y});
    }
    return lines;
}

// A closed triangle: the chart package's stroked marker of type 1.
bool Triangle(const Polyline& l) { return l.size() == 4 && l.front() == l.back(); }

class SurfaceGraphTest : public GraphDrawTest {
protected:
    // A curve of X, Y and Z vectors of the given type in the selected graph.
    static std::int32_t Add3(const std::vector<float>& x, const std::vector<float>& y,
                             const std::vector<float>& z, std::string_view type) {
        const std::int32_t id = Add(x, y, "", type);
        std::int32_t vid = -1, status = 9, cur = id;
        DWNVEC(vid, static_cast<std::int32_t>(z.size()), z.data(), status);
        EXPECT_EQ(status, 0);
        DWWNCU(cur, status);
        EXPECT_EQ(status, 0);
        DWOARR("PUT", "Z", vid);
        return id;
    }
};

// ---------------------------------------------------------------- contour

// n points over 0.3 .. 3.7 on both axes (rows of an 8-wide lattice taken as scattered points),
// of height x.
struct Scattered {
    std::vector<float> x, y, z;
    explicit Scattered(int n = 40) {
        for (int k = 0; k < n; ++k) {
            const float u = 0.3f + 3.4f * static_cast<float>(k % 8) / 7.0f;
            const float v = 0.3f + 3.4f * static_cast<float>(k / 8) / 4.0f;
            x.push_back(u);
            y.push_back(v);
            z.push_back(u);
        }
    }
};

TEST_F(SurfaceGraphTest, AContourOfScatteredPointsFollowsItsLevelsBetweenTheAxes) {
    const Scattered s;
    Add3(s.x, s.y, s.z, "Contour");
    float lo = 1, hi = 3, step = 1;
    DWOCON("PUT", lo, hi, step);
    Plot().grid = 0;
    Said();
    std::array<float, 4> area{};
    Point plot0{}, plot1{};
    ASSERT_EQ(Draw([&] {
                  area = Kes().plot_area;
                  PAGPLO(area[0], area[2], plot0[0], plot0[1]);
                  PAGPLO(area[1], area[3], plot1[0], plot1[1]);
              }),
              0);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
    // The automatic axes run wider than the data.
    EXPECT_EQ(plot0, (Point{0, 0}));
    EXPECT_EQ(plot1, (Point{4, 4}));
    const auto to_plot = [&](const Point& p) {
        return Point{(p[0] - area[0]) / (area[1] - area[0]) * 4, (p[1] - area[2]) / (area[3] - area[2]) * 4};
    };
    const auto to_page = [&](float u, float v) {
        return Point{area[0] + u / 4 * (area[1] - area[0]), area[2] + v / 4 * (area[3] - area[2])};
    };

    // Markers: closed triangles, one around each data point.
    std::vector<Polyline> markers, lines;
    for (const Polyline& l : Polylines()) {
        if (l.size() < 2) continue;   // text
        const bool inside = std::any_of(l.begin(), l.end(), [&](const Point& p) {
            return p[0] > area[0] + 1e-4f && p[0] < area[1] - 1e-4f && p[1] > area[2] + 1e-4f && p[1] < area[3] - 1e-4f;
        });
        if (!inside) continue;        // axes and ticks
        (Triangle(l) ? markers : lines).push_back(l);
    }
    ASSERT_EQ(markers.size(), 40u);
    for (std::size_t k = 0; k < 40; ++k) {
        const Point p = to_page(s.x[k], s.y[k]);
        const bool marked = std::any_of(markers.begin(), markers.end(), [&](const Polyline& m) {
            float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
            for (const Point& q : m) {
                x0 = std::min(x0, q[0]);
                x1 = std::max(x1, q[0]);
                y0 = std::min(y0, q[1]);
                y1 = std::max(y1, q[1]);
            }
            return p[0] >= x0 && p[0] <= x1 && p[1] >= y0 && p[1] <= y1;
        });
        EXPECT_TRUE(marked) << "point " << k;
    }

    // Contour lines of height x: near-vertical lines at x = 1, 2, 3, each across the whole
    // height of the axes, nothing outside them.
    std::array<float, 3> low{4, 4, 4}, high{0, 0, 0};
    for (const Polyline& l : lines) {
        for (const Point& p : l) {
            const Point q = to_plot(p);
            const int level = static_cast<int>(std::lround(q[0]));
            ASSERT_TRUE(level >= 1 && level <= 3) << q[0];
            EXPECT_NEAR(q[0], static_cast<float>(level), 0.1f);
            EXPECT_TRUE(q[1] >= -1e-3f && q[1] <= 4.001f) << q[1];
            low[static_cast<std::size_t>(level - 1)] = std::min(low[static_cast<std::size_t>(level - 1)], q[1]);
            high[static_cast<std::size_t>(level - 1)] = std::max(high[static_cast<std::size_t>(level - 1)], q[1]);
        }
    }
    for (int level = 0; level < 3; ++level) {
        EXPECT_NEAR(low[static_cast<std::size_t>(level)], 0.0f, 1e-3f) << level + 1;
        EXPECT_NEAR(high[static_cast<std::size_t>(level)], 4.0f, 1e-3f) << level + 1;
    }
}

// ---------------------------------------------------------------- surface

// The points at which the device was asked to draw its marker of the given type.
std::vector<Point> Markers(int type) {
    std::vector<Point> at;
    Point last{};
    const std::string marker = "execute 8/0/" + std::to_string(type);
    for (const std::string& l : capture::Log()) {
        float x = 0, y = 0;
        if (std::sscanf(l.c_str(), "[%*d] execute 5/1/0 : %f %f", &x, &y) == 2) last = {x, y};
        if (l.size() >= marker.size() && l.compare(l.size() - marker.size(), marker.size(), marker) == 0) at.push_back(last);
    }
    return at;
}

bool Near(const Point& a, const Point& b) { return std::hypot(a[0] - b[0], a[1] - b[1]) < 1.5e-4f; }

TEST_F(SurfaceGraphTest, AGridSurfaceIsMeshedWithItsPointsMarked) {
    // A 5 x 5 grid of heights x y / 4 over 0 .. 4: bilinear, so the 10 x 10 mesh interpolated
    // from it lies on the same surface.
    const std::vector<float> xs{0, 1, 2, 3, 4};
    std::vector<float> z;
    for (float y : xs)
        for (float x : xs) z.push_back(x * y / 4);
    Add3(xs, xs, z, "Surface");
    Said();
    std::array<float, 4> area{};
    std::vector<Point> nodes, points;
    ASSERT_EQ(Draw([&] {
                  area = Kes().plot_area;
                  for (int j = 0; j < 10; ++j)
                      for (int i = 0; i < 10; ++i) {
                          const float x = 4.0f * static_cast<float>(i) / 9, y = 4.0f * static_cast<float>(j) / 9;
                          nodes.push_back(surfacetest::Page(x, y, x * y / 4));
                      }
                  for (float y : xs)
                      for (float x : xs) points.push_back(surfacetest::Page(x, y, x * y / 4));
              }),
              0);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
    // The view: y scaled to x's extent, z to half of it, seen in perspective from five times
    // the box's diagonal.
    const auto& view = chart_detail::Chart().surface;
    EXPECT_EQ(view.projection, 3);
    EXPECT_EQ(view.scale, (std::array<float, 3>{1.0f, 1.0f, 0.5f}));
    EXPECT_NEAR(std::hypot(view.eye[0], view.eye[1], view.eye[2]), 5 * std::sqrt(48.0f), 1e-3f);
    const std::vector<Polyline> drawn = Polylines();
    const std::size_t with_grid = drawn.size();

    // The view is fitted into the plot area.
    for (const Point& p : nodes) {
        EXPECT_TRUE(p[0] >= area[0] - 1e-4f && p[0] <= area[1] + 1e-4f) << p[0];
        EXPECT_TRUE(p[1] >= area[2] - 1e-4f && p[1] <= area[3] + 1e-4f) << p[1];
    }
    // Seen from above, the whole mesh shows: every node is a point of the drawing.
    std::size_t seen = 0;
    for (const Point& n : nodes)
        seen += std::any_of(drawn.begin(), drawn.end(), [&](const Polyline& l) {
            return std::any_of(l.begin(), l.end(), [&](const Point& p) { return Near(p, n); });
        });
    EXPECT_EQ(seen, nodes.size());
    // The device's marker 1 (the curve's first default) at each of the 25 data points, in order.
    const std::vector<Point> marked = Markers(1);
    ASSERT_EQ(marked.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_TRUE(Near(marked[k], points[k])) << "point " << k;

    // Without markers and grid the mesh is still drawn, with less around it.
    Plot().grid = 0;
    Plot().lines_with_markers = false;
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(Markers(1).empty());
    EXPECT_LT(Polylines().size() + 25, with_grid);
}

// ---------------------------------------------------------------- small and large

TEST_F(SurfaceGraphTest, OnlySmallCurvesMarkTheirPoints) {
    const struct {
        const char* type;
        int points;
        bool markers;
        std::size_t device_markers, stroked_markers;
    } cases[] = {
        {"Surface", 40, true, 40, 0}, {"Surface", 41, true, 0, 0}, {"Surface", 40, false, 0, 0},
        {"Contour", 40, true, 0, 40}, {"Contour", 41, true, 0, 0}, {"Contour", 40, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.points) + (c.markers ? " with" : " without") + " markers");
        TearDown();
        SetUp();
        const Scattered s(c.points);
        Add3(s.x, s.y, s.z, c.type);
        Plot().grid = 0;
        Plot().lines_with_markers = c.markers;
        Said();
        ASSERT_EQ(Draw(), 0);
        EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
        EXPECT_EQ(Markers(1).size(), c.device_markers);
        const std::vector<Polyline> drawn = Polylines();
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(drawn.begin(), drawn.end(), Triangle)), c.stroked_markers);
    }
}

TEST_F(SurfaceGraphTest, AGridOfMoreThanFiveHundredValuesASideIsDrawnOnACoarserMatrix) {
    // Twice 600 nodes would be more than the mesh and the contours take.
    std::vector<float> x(600), y{0, 1}, z;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i);
    for (float v : y)
        for (float u : x) z.push_back(u + v);
    for (const char* type : {"Surface", "Contour"}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        Add3(x, y, z, type);
        Said();
        EXPECT_EQ(Draw(), 0);
        EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
    }
    EXPECT_EQ(chart_detail::Chart().surface.nx, 1000);
}

TEST_F(SurfaceGraphTest, AContourWhoseLevelsNeedTooMuchRoomIsRefused) {
    const Scattered s;
    Add3(s.x, s.y, s.z, "Contour");
    float lo = 0, hi = 1.0e9f, step = 1.0e-3f;
    DWOCON("PUT", lo, hi, step);
    Add({0, 4}, {0, 4}, "GOOD");
    Said();
    EXPECT_EQ(Draw(), 0);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                          Msg(2, {"Not enough memory.", "Curve number 1 will not be drawn."}));
    EXPECT_FALSE(Plot().slots[0].drawable);
    EXPECT_TRUE(Plot().slots[1].drawable);
}

}  // namespace
}  // namespace quillane::ktest
