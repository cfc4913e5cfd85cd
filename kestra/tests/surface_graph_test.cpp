// Tests of surface and contour graphs: a 5 x 5 grid surface and a contour of 40 scattered points
// drawn whole on a captured hardcopy device, checked where the drawing lands on the page.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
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

bool Closed(const Polyline& l) { return l.size() >= 4 && l.front() == l.back(); }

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

// 40 points over 0.3 .. 3.7 on both axes (an 8 by 5 lattice taken as scattered points), of
// height x.
struct Scattered {
    std::vector<float> x, y, z;
    Scattered() {
        for (int k = 0; k < 40; ++k) {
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
    const auto to_plot = [&](const Point& p) {
        return Point{plot0[0] + (p[0] - area[0]) / (area[1] - area[0]) * (plot1[0] - plot0[0]),
                     plot0[1] + (p[1] - area[2]) / (area[3] - area[2]) * (plot1[1] - plot0[1])};
    };
    std::printf("plot %g %g .. %g %g\n", plot0[0], plot0[1], plot1[0], plot1[1]);
    std::vector<Polyline> markers;
    int contours = 0;
    for (const Polyline& l : Polylines()) {
        if (l.size() < 2) continue;
        if (Closed(l) && l.size() <= 5) {
            markers.push_back(l);
            continue;
        }
        bool inside = false;
        for (const Point& p : l)
            inside = inside || (p[0] > area[0] + 1e-4f && p[0] < area[1] - 1e-4f && p[1] > area[2] + 1e-4f && p[1] < area[3] - 1e-4f);
        if (!inside) continue;
        ++contours;
        float sum = 0, lo_v = 1e9f, hi_v = -1e9f;
        for (const Point& p : l) {
            const Point q = to_plot(p);
            sum += q[0];
            lo_v = std::min(lo_v, q[0]);
            hi_v = std::max(hi_v, q[0]);
        }
        std::printf("line %zu points mean %g range %g %g\n", l.size(), sum / l.size(), lo_v, hi_v);
    }
    std::printf("markers %zu contours %d\n", markers.size(), contours);
    std::FILE* f = std::fopen("/tmp/contour68.log", "w"); std::fputs(capture::Text().c_str(), f); std::fclose(f);
}

}  // namespace
}  // namespace quillane::ktest
