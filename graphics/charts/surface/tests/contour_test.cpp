// Tests of contour plots: tracing by marching squares, the cases of the cell rules, the levels
// and the working array.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using chart_detail::Chart;

constexpr float kU = 1.0e30f;

// Heights of an nx x ny matrix, node (i, j) from 1.
struct Heights {
    std::int32_t nx, ny;
    std::vector<float> z;
    Heights(std::int32_t nx_, std::int32_t ny_, const std::function<float(std::int32_t, std::int32_t)>& h)
        : nx(nx_), ny(ny_), z(static_cast<std::size_t>(nx_ * ny_)) {
        for (std::int32_t j = 1; j <= ny; ++j)
            for (std::int32_t i = 1; i <= nx; ++i) z[static_cast<std::size_t>((j - 1) * nx + i - 1)] = h(i, j);
    }
    // The working array the display manager passes for count levels.
    std::int32_t Work(std::int32_t levels) const { return nx * ny + 300 * levels; }
};

class ContourTest : public SurfaceTest {
protected:
    // Draws the contours of h on a newly opened device; the lines in page coordinates.
    std::vector<charttest::Polyline> Contour(Heights& h, float zlow, float zhigh, float zstep,
                                             std::int32_t nwork = 0, bool labels = false) {
        Open();
        VUSCA(1, 1);   // the package's first-entry settings, then the labels as asked
        Chart().surface.labels = labels;
        if (nwork == 0) nwork = h.Work(5);
        work_.assign(static_cast<std::size_t>(std::max(nwork, 1)), 0);
        PLOCON(h.z.data(), h.nx, h.ny, zlow, zhigh, zstep, 1, work_.data(), nwork);
        EXPECT_EQ(Chart().frame.depth, 0);
        // The page rectangle's corners in logged coordinates map the points back to the page.
        const auto& p = Chart().page;
        x1_ = p.from[1];
        x2_ = p.to[1];
        y1_ = p.from[2];
        y2_ = p.to[2];
        float a = 0, b = 0, c = 0, d = 0, e = 0;
        USRWIN(x1_, y1_, 0, a, b, e);
        USRWIN(x2_, y2_, 0, c, d, e);
        std::vector<charttest::Polyline> lines;
        for (auto l : Polylines()) {
            if (l.size() < 2) continue;
            for (auto& q : l) q = {x1_ + (q[0] - a) / (c - a) * (x2_ - x1_), y1_ + (q[1] - b) / (d - b) * (y2_ - y1_)};
            lines.push_back(l);
        }
        return lines;
    }
    // The matrix coordinates (from 0) of a page point.
    std::array<float, 2> Grid(const charttest::Point& q, const Heights& h) const {
        return {(q[0] - x1_) / (x2_ - x1_) * static_cast<float>(h.nx - 1),
                (q[1] - y1_) / (y2_ - y1_) * static_cast<float>(h.ny - 1)};
    }
    std::vector<std::int32_t> work_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

TEST_F(ContourTest, CirclesOfAParaboloidAreTracedOnceAndClosed) {
    Heights h(41, 41, [](std::int32_t i, std::int32_t j) {
        const float x = -1.0f + 0.05f * static_cast<float>(i - 1), y = -1.0f + 0.05f * static_cast<float>(j - 1);
        return x * x + y * y;
    });
    const auto lines = Contour(h, 0.2f, 0.8f, 0.2f);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const float v = 0.2f * static_cast<float>(k + 1);
        EXPECT_EQ(lines[k].front(), lines[k].back()) << "closed, level " << v;
        EXPECT_GT(lines[k].size(), 20u);
        for (const auto& q : lines[k]) {
            const auto g = Grid(q, h);
            const float x = -1.0f + 0.05f * g[0], y = -1.0f + 0.05f * g[1];
            EXPECT_NEAR(x * x + y * y, v, 0.01f) << "level " << v;
        }
    }
}

// Which edges of the unit cell of a 2 x 2 matrix each line joins ("b", "r", "t", "l").
std::set<std::string> CellEdges(const std::vector<charttest::Polyline>& lines,
                                const std::function<std::array<float, 2>(const charttest::Point&)>& grid) {
    const auto edge = [&](const charttest::Point& q) {
        const auto g = grid(q);
        if (std::fabs(g[1]) < 1e-3f) return 'b';
        if (std::fabs(g[0] - 1) < 1e-3f) return 'r';
        if (std::fabs(g[1] - 1) < 1e-3f) return 't';
        return 'l';
    };
    std::set<std::string> out;
    for (const auto& l : lines) {
        std::string s = {edge(l.front()), edge(l.back())};
        std::sort(s.begin(), s.end());
        out.insert(s);
    }
    return out;
}

TEST_F(ContourTest, InASaddleTheMeanDecidesWhichCornersStayJoined) {
    struct Case {
        std::array<float, 4> corners;   // (1, 1), (2, 1), (2, 2), (1, 2)
        std::set<std::string> lines;
    };
    const Case cases[] = {
        // Mean 0.55 above 0.5: corners 1 and 3 (above) joined; the lines cut off 2 and 4.
        {{1, 0, 1, 0.2f}, {"br", "lt"}},
        // Mean 0.45 below: corners 2 and 4 (below) joined; the lines cut off 1 and 3.
        {{1, 0, 0.8f, 0}, {"bl", "rt"}},
        // Corners 2 and 4 above: the mean 0.45 joins 1 and 3 (below), cutting off 2 and 4.
        {{0, 1, 0, 0.8f}, {"br", "lt"}},
        // The mean 0.55 joins 2 and 4, cutting off 1 and 3.
        {{0, 1, 0.2f, 1}, {"bl", "rt"}},
    };
    for (const Case& c : cases) {
        Restart();
        Heights h(2, 2, [&](std::int32_t i, std::int32_t j) {
            return c.corners[static_cast<std::size_t>(j == 1 ? i - 1 : 4 - i)];
        });
        const auto lines = Contour(h, 0.5f, 0.5f, 1.0f);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(CellEdges(lines, [&](const charttest::Point& q) { return Grid(q, h); }), c.lines)
            << c.corners[0] << " " << c.corners[1] << " " << c.corners[2] << " " << c.corners[3];
    }
}

TEST_F(ContourTest, CellCasesOfUndefinedCornersAndLevelsOnNodes) {
    // An undefined corner in the second cell: the line from the first cell's top edge ends on
    // the edge it entered the second cell by (x = 1).
    Heights pit(3, 2, [](std::int32_t i, std::int32_t j) {
        if (i == 3 && j == 2) return kU;
        return (i == 2 && j == 2) ? 1.0f : 0.0f;
    });
    auto lines = Contour(pit, 0.5f, 0.5f, 1.0f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    std::array<float, 2> a = Grid(lines[0][0], pit), b = Grid(lines[0][1], pit);
    if (a[0] > b[0]) std::swap(a, b);
    EXPECT_NEAR(a[0], 0.5f, 1e-4f);
    EXPECT_NEAR(a[1], 1.0f, 1e-4f);
    EXPECT_NEAR(b[0], 1.0f, 1e-4f);
    EXPECT_NEAR(b[1], 0.5f, 1e-4f);
    // Heights above 0.9 times the undefined value count as undefined too.
    Restart();
    pit.z[5] = 0.95f * kU;
    EXPECT_EQ(Contour(pit, 0.5f, 0.5f, 1.0f).size(), 1u);

    // A level equal to node heights: the nodes count as above it, so the line passes beside
    // them, never through a node.
    Restart();
    Heights plane(3, 3, [](std::int32_t i, std::int32_t j) { return static_cast<float>(i + j - 2); });
    lines = Contour(plane, 2.0f, 2.0f, 1.0f);
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& q : lines[0]) {
        const auto g = Grid(q, plane);
        EXPECT_GT(std::hypot(g[0] - std::round(g[0]), g[1] - std::round(g[1])), 1e-5f);
        EXPECT_LT(g[0] + g[1], 2.0f);
        EXPECT_GT(g[0] + g[1], 1.99f);
    }
}

TEST_F(ContourTest, ALineLongerThanThePointArraysIsDrawnInSectionsWithOneWarning) {
    // Level 1.5 runs along x through all 60 columns; the point arrays hold 10 points.
    Heights h(60, 3, [](std::int32_t, std::int32_t j) { return static_cast<float>(j); });
    const std::int32_t used = (60 * 3 + 15) / 16 + 9 * 6 + 1;   // map, sign block, spare
    const std::size_t before = Report().size();
    const auto lines = Contour(h, 1.5f, 2.5f, 1.0f, used - 1 + 3 * 11);
    const std::string report = Report().substr(before);
    std::size_t warnings = 0;
    for (std::size_t at = report.find("ERROR"); at != std::string::npos; at = report.find("ERROR", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << report;
    EXPECT_NE(report.find("71"), std::string::npos) << report;
    EXPECT_EQ(Chart().frame.depth, 0);
    std::size_t points = 0;
    for (const auto& l : lines) {
        EXPECT_LE(l.size(), 10u);
        points += l.size();
    }
    // Both levels drawn, each in six sections of 10 crossings (every 11th edge is lost).
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_EQ(points, 2u * 55u);
}

TEST_F(ContourTest, AStepOfZeroEitherStopsOrRepeatsTheLevel) {
    Heights h(2, 2, [](std::int32_t i, std::int32_t) { return static_cast<float>(i); });
    std::size_t before = Report().size();
    EXPECT_TRUE(Contour(h, 1.2f, 1.8f, 0.0f).empty());
    const std::string stopped = ReportSince("zstep 0 over a range", before);
    // An empty range: the one level repeats up to the level limit.
    Restart();
    before = Report().size();
    EXPECT_EQ(Contour(h, 1.5f, 1.5f, 0.0f).size(), 1000u);
    EXPECT_EQ(Report().size(), before);
    // Other failures that draw nothing.
    Restart();
    before = Report().size();
    EXPECT_TRUE(Contour(h, 1.8f, 1.2f, 0.1f).empty());
    std::string all = stopped + ReportSince("range negative", before);
    Restart();
    before = Report().size();
    Heights line(1, 5, [](std::int32_t, std::int32_t j) { return static_cast<float>(j); });
    EXPECT_TRUE(Contour(line, 1.5f, 1.5f, 1.0f).empty());
    all += ReportSince("one node across", before);
    Restart();
    before = Report().size();
    EXPECT_TRUE(Contour(h, 1.5f, 1.5f, 1.0f, (4 + 15) / 16 + 36 + 1 + 3 * 3).empty());
    all += ReportSince("work array short", before);
    all += FatalReports({{"nx 0", [] {
                              std::int32_t w[100] = {};
                              float z[4] = {};
                              PLOCON(z, 0, 2, 0, 1, 1, 1, w, 100);
                          }},
                         {"ny 1001", [] {
                              std::int32_t w[100] = {};
                              float z[4] = {};
                              PLOCON(z, 2, 1001, 0, 1, 1, 1, w, 100);
                          }}});
    ExpectGolden("contour_errors.txt", all);
}

TEST_F(ContourTest, LabelsInterruptTheLinesAndLeaveTheTextSettings) {
    Heights h(41, 41, [](std::int32_t i, std::int32_t j) {
        const float x = -1.0f + 0.05f * static_cast<float>(i - 1), y = -1.0f + 0.05f * static_cast<float>(j - 1);
        return x * x + y * y;
    });
    const std::size_t plain = Contour(h, 0.2f, 0.8f, 0.2f).size();
    Restart();
    const auto labelled = Contour(h, 0.2f, 0.8f, 0.2f, 0, true);
    // Each closed line is cut at its labels, and the label strokes come on top.
    EXPECT_GT(labelled.size(), plain + 4);
    std::int32_t none[1] = {};
    std::array<float, 10> before{}, after{};
    // Lines not drawn (pen code 0): the labels only.
    Restart();
    Open();
    VUSCA(1, 1);
    std::vector<std::int32_t> work(static_cast<std::size_t>(h.Work(4)), 0);
    CROTA(0.3f);
    CJUST(0.0f, 1.0f);
    DATCHR(none, 0, before.data(), 10);
    PLOCON(h.z.data(), h.nx, h.ny, 0.2f, 0.8f, 0.2f, 0, work.data(), h.Work(4));
    DATCHR(none, 0, after.data(), 10);
    EXPECT_FLOAT_EQ(after[7], before[7]);
    EXPECT_FLOAT_EQ(after[8], before[8]);
    EXPECT_FLOAT_EQ(after[9], before[9]);
    const auto strokes = Polylines();
    EXPECT_FALSE(strokes.empty());
    EXPECT_EQ(Chart().frame.depth, 0);
}

TEST_F(ContourTest, GoldenContourPlot) {
    Heights h(9, 7, [](std::int32_t i, std::int32_t j) {
        const float x = static_cast<float>(i - 5), y = static_cast<float>(j - 4);
        return x * x - 0.5f * y * y + (i == 2 && j == 2 ? kU : 0.0f);
    });
    Open();
    std::size_t mark = capture::Log().size();
    std::vector<std::int32_t> work(static_cast<std::size_t>(h.Work(8)), 0);
    PLOCON(h.z.data(), h.nx, h.ny, -4, 12, 2, 1, work.data(), h.Work(8));
    ExpectGolden("contour_plot.txt", coretest::Join(capture::Since(mark)));
}

// A matrix of many blocks with undefined nodes, a plateau and ridge nodes at exactly the level
// heights, under 121 levels: the lines and labels drawn stay as they were (the digest), and with
// the labels off every level draws what it draws alone.
TEST_F(ContourTest, ManyLevelsOverManyBlocks) {
    Heights h(70, 55, [](std::int32_t i, std::int32_t j) {
        const float x = 0.15f * static_cast<float>(i), y = 0.2f * static_cast<float>(j);
        if ((i - 20) * (i - 20) + (j - 30) * (j - 30) < 9 || (i == 50 && j == 10)) return kU;
        if (i >= 60 && j >= 45) return 0.4f;   // a plateau on a level
        if (i == 35) return -0.8f + 0.04f * static_cast<float>(j % 7);   // nodes on levels
        return std::sin(x) + std::sin(1.3f * y) + 0.5f * std::sin(0.7f * (x + y));
    });
    const float zlow = -2.4f, zstep = 0.04f, zhigh = 2.4f;
    const std::int32_t levels = 121;
    Open();
    std::size_t mark = capture::Log().size();
    std::vector<std::int32_t> work(static_cast<std::size_t>(h.Work(levels)), 0);
    PLOCON(h.z.data(), h.nx, h.ny, zlow, zhigh, zstep, 1, work.data(), h.Work(levels));
    ExpectGolden("contour_many_levels.txt", Digest(capture::Since(mark)));

    Restart();
    const auto all = Contour(h, zlow, zhigh, zstep, h.Work(levels));
    std::vector<charttest::Polyline> one_by_one;
    for (std::int32_t n = 0; n < levels; ++n) {
        const float v = zlow + static_cast<float>(n) * zstep;
        Restart();
        for (auto& l : Contour(h, v, v, zstep, h.Work(levels))) one_by_one.push_back(l);
    }
    ASSERT_GT(all.size(), 200u);
    EXPECT_EQ(all, one_by_one);
}

}  // namespace
}  // namespace quillane::surfacetest
