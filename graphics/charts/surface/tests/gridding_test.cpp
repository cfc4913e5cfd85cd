// Tests of the gridding of scattered points (PTSMAT) and irregular grids (IRRMAT).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using chart_detail::Chart;

// The tests treat a height of this size or more as undefined on input (2.0e30 as well), and expect
// exactly this value in nodes that no height reaches.
constexpr float kU = 1.0e30f;   // the undefined value
constexpr float kGuard = -7.0f;  // beyond the matrix: must stay

// A matrix of m1 x m2 nodes with a guard element after it.
std::vector<float> Matrix(int m1, int m2) {
    // The whole matrix starts at the guard value, not only the extra element at index m1 * m2, so
    // a node the routine leaves unwritten shows up as -7 instead of a plausible 0.
    return std::vector<float>(static_cast<std::size_t>(m1 * m2) + 1, kGuard);
}

// Node (i, j), from 1, of a matrix of m1 rows.
float Node(const std::vector<float>& zm, int m1, int i, int j) {
    // The first index runs fastest: node (2, 3) of 5 rows is element (3 - 1) * 5 + 1 = 11.
    return zm[static_cast<std::size_t>((j - 1) * m1 + (i - 1))];
}

using GriddingTest = SurfaceTest;

// ---------------------------------------------------------------- scattered points

TEST_F(GriddingTest, TwoPointsOnTheCornersOfTheUnitSquare) {
    // The weight is the inverse square of the distance in cells, limited to 1.0E6 on the point
    // itself. Node (1, 1) gets (1.0E6 * 1 + 0.5 * 3) / (1.0E6 + 0.5) = 1.000001; nodes (2, 1) and
    // (1, 2) lie one cell from both points and get (1 + 3) / 2 = 2.
    const float x[] = {0, 1}, y[] = {0, 1}, z[] = {1, 3};
    auto zm = Matrix(2, 2), w = Matrix(2, 2);
    PTSMAT(x, y, z, 2, zm.data(), 2, 2, w.data(), 0, 1, 0, 1);
    const float expected[] = {1.000001f, 2, 2, 2.999999f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(zm[static_cast<std::size_t>(k)], expected[k], 1e-6f) << k;
    // Each node: 1.0E6 from the point on it, 1 from each point a cell away, 1/2 across.
    const float weights[] = {1.0e6f + 0.5f, 2, 2, 1.0e6f + 0.5f};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(w[static_cast<std::size_t>(k)], weights[k]) << k;
    EXPECT_EQ(zm[4], kGuard);
    EXPECT_EQ(w[4], kGuard);
    EXPECT_EQ(Chart().frame.depth, 0);
    // The routine number stays in the error record after the return, although the entry depth is
    // back at 0.
    EXPECT_EQ(VxError()[kErrRoutine], kPTSMAT);
}

// The expected ranges follow from the cell number trunc(x) + 1, whose window runs from one node
// before it to two after, cut at the matrix edge. For x 4.5 the cell is 5 and the nodes 4 to 7;
// for x -1.5 the cell is 0 and nodes -1 to 2 are cut to 1 to 2. Truncation puts -0.5 in cell 1,
// giving nodes 1 to 3, where rounding down would give only 1 to 2.
TEST_F(GriddingTest, ScatteredPointsReachTheNodesOfTheirWindowOnly) {
    // A 10 x 10 grid of unit cells over 0..9: which nodes a lone point defines.
    struct Case {
        const char* what;
        float x, y;
        int i1, i2, j1, j2;   // the defined nodes; i1 0: none
    };
    const Case cases[] = {
        {"inside a cell: the 4 x 4 nodes around it, cut at the edge", 0.5f, 0.5f, 1, 3, 1, 3},
        {"in the middle", 4.5f, 6.25f, 4, 7, 6, 9},
        {"on a node", 5, 5, 5, 8, 5, 8},
        {"outside the rectangle, its window inside", -1.5f, 9.5f, 1, 2, 9, 10},
        {"outside, its cell truncated towards zero", -0.5f, -0.5f, 1, 3, 1, 3},
        {"beyond the window's reach in y", 3.0f, 12.5f, 0, 0, 0, 0},
        {"beyond the window's reach", 12.0f, 3.0f, 0, 0, 0, 0},
        {"far below", -3.0f, 3.0f, 0, 0, 0, 0},
        {"x 1.0E30", 1.0e30f, 3.0f, 0, 0, 0, 0},
        {"y -1.0E30", 3.0f, -1.0e30f, 0, 0, 0, 0},
        {"x NaN", std::numeric_limits<float>::quiet_NaN(), 3.0f, 0, 0, 0, 0},
        {"x infinite", std::numeric_limits<float>::infinity(), 3.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // With a single point the weighted mean is its height whatever the weight, so a node holds
        // either about 4 or the undefined value, and the test sees the extent of the window alone.
        const float z[] = {4.0f};
        auto zm = Matrix(10, 10), w = Matrix(10, 10);
        // The members x and y are passed by address as arrays of one element, which holds only
        // while the point count is 1.
        PTSMAT(&c.x, &c.y, z, 1, zm.data(), 10, 10, w.data(), 0, 9, 0, 9);
        for (int j = 1; j <= 10; ++j) {
            for (int i = 1; i <= 10; ++i) {
                // A zero lower index marks a case that defines no node, so the whole matrix must
                // then be undefined.
                const bool in = c.i1 > 0 && c.j1 > 0 && i >= c.i1 && i <= c.i2 && j >= c.j1 && j <= c.j2;
                const float v = Node(zm, 10, i, j);
                if (in) {
                    EXPECT_NEAR(v, 4.0f, 1e-5f) << c.what << " node " << i << ", " << j;
                } else {
                    EXPECT_EQ(v, kU) << c.what << " node " << i << ", " << j;
                }
            }
        }
        EXPECT_EQ(zm[100], kGuard) << c.what;
    }
}

// The first point lies at (2, 2), which is node (3, 3) in unit cells counted from 1. The other
// three weigh about 3.1, 1.0 and 0.8 against 1.0E6 and pull the height down by some 2.3E-5, inside
// the tolerance of 1.0E-4.
TEST_F(GriddingTest, APointOnANodeGivesItPracticallyItsHeight) {
    const float x[] = {2.0f, 2.4f, 1.3f, 3.1f}, y[] = {2.0f, 1.6f, 2.7f, 2.2f};
    const float z[] = {7.0f, -3.0f, 20.0f, 1.0f};
    auto zm = Matrix(5, 5), w = Matrix(5, 5);
    PTSMAT(x, y, z, 4, zm.data(), 5, 5, w.data(), 0, 4, 0, 4);
    EXPECT_NEAR(Node(zm, 5, 3, 3), 7.0f, 1e-4f);
    EXPECT_GE(Node(w, 5, 3, 3), 1.0e6f);
    // Nodes nearer the other points lie between the heights.
    const float v = Node(zm, 5, 2, 3);
    // A mean with positive weights cannot leave the range of the heights, here -3 to 20.
    EXPECT_GT(v, -3.0f);
    EXPECT_LT(v, 20.0f);
}

TEST_F(GriddingTest, UndefinedHeightsArePassedOver) {
    const float x[] = {1.0f, 2.5f, 0.5f}, y[] = {1.0f, 0.5f, 2.0f};
    const float with[] = {kU, 5.0f, 2.0e30f};
    const float without_x[] = {2.5f}, without_y[] = {0.5f}, without_z[] = {5.0f};
    auto zm = Matrix(4, 4), w = Matrix(4, 4), zm1 = Matrix(4, 4), w1 = Matrix(4, 4);
    PTSMAT(x, y, with, 3, zm.data(), 4, 4, w.data(), 0, 3, 0, 3);
    PTSMAT(without_x, without_y, without_z, 1, zm1.data(), 4, 4, w1.data(), 0, 3, 0, 3);
    // The comparison is exact and includes the weights: a passed-over point may not leave a trace
    // in W either, or the later division would be wrong.
    EXPECT_EQ(zm, zm1);
    EXPECT_EQ(w, w1);
    // No defined height: every node undefined.
    PTSMAT(x, y, with, 1, zm.data(), 4, 4, w.data(), 0, 3, 0, 3);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(zm[static_cast<std::size_t>(k)], kU) << k;
}

// ---------------------------------------------------------------- irregular grids

TEST_F(GriddingTest, IrregularGridsInterpolateAndExtrapolate) {
    // A bilinear height comes back at every node, extrapolated ones included; the interval
    // tables follow the nodes forward only.
    auto f = [](float x, float y) { return 2.0f + x - y + 0.5f * x * y; };
    struct Case {
        const char* what;
        std::vector<float> x, y;
        int m1, m2;
        float xmin, xmax, ymin, ymax;
        // IW holds the m1 interval numbers in x, then the m2 in y, each counted from 1 by the
        // interval's start node. In the reversed case x runs 3, 2, 1, 0: the first node is entered
        // under interval 1, the node at 2 moves on to 3, and the search never goes back, so 1 and
        // 0 stay in 3.
        std::vector<int> iw;
    };
    const std::vector<Case> cases = {
        {"irregular, beyond both ends", {0, 1, 4}, {0, 3}, 7, 6, -1, 5, -1, 4,
         {1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1}},
        {"two nodes a side: the end intervals", {0, 1, 2, 5, 6}, {-1, 0, 2}, 2, 2, 0, 6, -1, 2,
         {1, 4, 1, 2}},
        {"a reversed rectangle keeps the first interval it finds", {0, 1, 2, 3}, {0, 1}, 4, 3, 3,
         0, 1, 0, {1, 3, 3, 3, 1, 1, 1}},
        {"equidistant, coinciding nodes", {0, 1, 2, 3}, {0, 2, 4}, 7, 5, 0, 3, 0, 4,
         {1, 1, 2, 2, 3, 3, 3, 1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const int nx = static_cast<int>(c.x.size()), ny = static_cast<int>(c.y.size());
        std::vector<float> z;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) z.push_back(f(c.x[static_cast<std::size_t>(i)], c.y[static_cast<std::size_t>(j)]));
        auto zm = Matrix(c.m1, c.m2);
        // The one element beyond m1 + m2 holds -9 to show a write past the table; the expected
        // list must have exactly m1 + m2 entries for the check after the loop to reach it.
        std::vector<std::int32_t> iw(static_cast<std::size_t>(c.m1 + c.m2) + 1, -9);
        IRRMAT(c.x.data(), nx, c.y.data(), ny, z.data(), zm.data(), c.m1, c.m2, iw.data(), c.xmin,
               c.xmax, c.ymin, c.ymax);
        for (std::size_t k = 0; k < c.iw.size(); ++k) EXPECT_EQ(iw[k], c.iw[k]) << c.what << " IW(" << k + 1 << ")";
        EXPECT_EQ(iw[c.iw.size()], -9) << c.what;
        // The step is negative for a reversed rectangle, from 3 to 0 over 4 nodes it is -1, and
        // the node positions below follow it.
        const float dx = (c.xmax - c.xmin) / static_cast<float>(c.m1 - 1);
        const float dy = (c.ymax - c.ymin) / static_cast<float>(c.m2 - 1);
        for (int j = 1; j <= c.m2; ++j)
            for (int i = 1; i <= c.m1; ++i) {
                const float xi = c.xmin + static_cast<float>(i - 1) * dx;
                const float yj = c.ymin + static_cast<float>(j - 1) * dy;
                EXPECT_NEAR(Node(zm, c.m1, i, j), f(xi, yj), 1e-4f) << c.what << " node " << i << ", " << j;
            }
        EXPECT_EQ(zm[static_cast<std::size_t>(c.m1 * c.m2)], kGuard) << c.what;
    }
}

// The output steps are 0.5 in x and 1 in y, half the input spacing, so input node (i, j) falls on
// output node (2i - 1, 2j - 1). The heights follow no formula, so a mix-up of rows, columns or
// corners cannot cancel out.
TEST_F(GriddingTest, IrregularGridReturnsTheInputHeightsAtCoincidingNodes) {
    const float x[] = {0, 1, 2, 3}, y[] = {0, 2, 4};
    const float z[] = {3.5f, -1.25f, 8, 0.5f, 2, 2, 11.75f, -6, 0.125f, 4, 9, 1};
    auto zm = Matrix(7, 5);
    std::int32_t iw[12];
    IRRMAT(x, 4, y, 3, z, zm.data(), 7, 5, iw, 0, 3, 0, 4);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(Node(zm, 7, 2 * i - 1, 2 * j - 1), z[(j - 1) * 4 + (i - 1)], 1e-5f) << i << ", " << j;
}

TEST_F(GriddingTest, IntervalsWithoutWidthCountFromTheirStart) {
    // The first interval (0..0) and the last (2..2) have no width; the nodes in them take the
    // heights at their start.
    const float x[] = {0, 0, 1, 2, 2}, y[] = {0, 1};
    // The two heights at x 0 are 1 and 2, those at x 2 are 4 and 5. The start of the interval
    // wins, so the first row reads 1, 3, 4; dividing by the width would give 0/0 there.
    const float z[] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
    auto zm = Matrix(3, 2);
    std::int32_t iw[5];
    IRRMAT(x, 5, y, 2, z, zm.data(), 3, 2, iw, 0, 2, 0, 1);
    EXPECT_EQ(iw[0], 1);
    EXPECT_EQ(iw[2], 4);
    const float expected[] = {1, 3, 4, 10, 30, 40};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(zm[static_cast<std::size_t>(k)], expected[k]) << k;
}

TEST_F(GriddingTest, AnUndefinedHeightSpoilsOnlyTheNodesItEnters) {
    // Heights over x 0, 1, 2 and y 0, 1; the one at (1, 0) is undefined.
    const float x[] = {0, 1, 2}, y[] = {0, 1};
    const float z[] = {1, kU, 3, 10, 20, 30};
    auto zm = Matrix(5, 2);
    std::int32_t iw[7];
    // The nodes stand 0.5 apart in x. At x 0.5, y 0 the undefined corner has the factor 0.5 and
    // spoils the node; at x 0.5, y 1 the two corners in use give (10 + 20) / 2 = 15.
    IRRMAT(x, 3, y, 2, z, zm.data(), 5, 2, iw, 0, 2, 0, 1);
    // y = 0: only the end nodes, where the undefined corner has the factor 0, keep a value;
    // y = 1: every node (the corner's factor is 0 all along the row).
    const float expected[] = {1, kU, kU, kU, 3, 10, 15, 20, 25, 30};
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(zm[static_cast<std::size_t>(k)], expected[k]) << k;
    EXPECT_EQ(zm[10], kGuard);
}

// ---------------------------------------------------------------- refused grids

TEST_F(GriddingTest, GridsThatCannotBeDividedAreRefusedWithAWarning) {
    const float x[] = {0, 1, 2}, y[] = {0, 1, 2}, z[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* what;
        bool irregular;
        int nx, ny, m1, m2;
        float xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        {"PTSMAT M1 1", false, 3, 3, 1, 4, 0, 2, 0, 2},
        {"PTSMAT M2 0", false, 3, 3, 4, 0, 0, 2, 0, 2},
        {"PTSMAT XMIN equal to XMAX", false, 3, 3, 4, 4, 1, 1, 0, 2},
        {"PTSMAT YMIN equal to YMAX", false, 3, 3, 4, 4, 0, 2, 2, 2},
        {"IRRMAT NX 1", true, 1, 3, 4, 4, 0, 2, 0, 2},
        {"IRRMAT NY 0", true, 3, 0, 4, 4, 0, 2, 0, 2},
        {"IRRMAT M1 1", true, 3, 3, 1, 4, 0, 2, 0, 2},
        {"IRRMAT M2 -2", true, 3, 3, 4, -2, 0, 2, 0, 2},
        {"IRRMAT XMIN equal to XMAX", true, 3, 3, 4, 4, 2, 2, 0, 2},
        {"IRRMAT YMIN equal to YMAX", true, 3, 3, 4, 4, 0, 2, 0, 0},
    };
    std::string all;
    Open();
    for (const Case& c : cases) {
        // Sizes of zero or less leave no nodes to check, and the matrix is then the guard alone,
        // so any write by the refused call shows.
        const int nodes = c.m1 > 0 && c.m2 > 0 ? c.m1 * c.m2 : 0;
        std::vector<float> zm(static_cast<std::size_t>(nodes) + 1, kGuard), w = zm;
        std::int32_t iw[10] = {};
        // The report grows over all the cases, so its length before the call marks where this
        // case's warning begins.
        const std::size_t before = Report().size();
        if (c.irregular) {
            IRRMAT(x, c.nx, y, c.ny, z, zm.data(), c.m1, c.m2, iw, c.xmin, c.xmax, c.ymin, c.ymax);
        } else {
            PTSMAT(x, y, z, 9, zm.data(), c.m1, c.m2, w.data(), c.xmin, c.xmax, c.ymin, c.ymax);
        }
        all += ReportSince(c.what, before);
        // A refused grid does not keep its old contents: where the matrix has nodes, they are set
        // to undefined, so later drawing cannot take leftovers for heights.
        for (int k = 0; k < nodes; ++k) EXPECT_EQ(zm[static_cast<std::size_t>(k)], kU) << c.what << " node " << k;
        EXPECT_EQ(zm[static_cast<std::size_t>(nodes)], kGuard) << c.what;
        EXPECT_EQ(Chart().frame.depth, 0) << c.what;
    }
    // The warnings of all cases are compared as one text, so adding, renaming or reordering a case
    // changes the expected file too.
    ExpectGolden("gridding_warnings.txt", all);
}

}  // namespace
}  // namespace quillane::surfacetest
