// Tests of the surface package's entry, the view settings and the view set-up.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using chart_detail::Chart;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kRoot3 = std::sqrt(3.0f);

float Radians(float degrees) { return degrees * 0.017453292f; }

using Box = std::array<float, 6>;   // xmin, xmax, ymin, ymax, zmin, zmax
using Range = std::array<float, 6>;   // page x1, x2, y1, y2, z1, z2

// Sets the surface box as the surface matrix set-up does (directly: a flat box is allowed).
void SetBox(const Box& box) {
    auto& ax = Chart().axes;
    for (int d = 1; d <= 3; ++d) {
        ax.start[static_cast<std::size_t>(d)] = box[static_cast<std::size_t>(2 * d - 2)];
        ax.end[static_cast<std::size_t>(d)] = box[static_cast<std::size_t>(2 * d - 1)];
    }
}

// The eight corners of the box, x varying fastest.
std::vector<std::array<float, 3>> Corners(const Box& b) {
    std::vector<std::array<float, 3>> corners;
    for (int c = 0; c < 8; ++c)
        corners.push_back({b[(c & 1) ? 1 : 0], b[(c & 2) ? 3 : 2], b[(c & 4) ? 5 : 4]});
    return corners;
}

class ViewTest : public SurfaceTest {
protected:
    // Draws the corners of box with LINE3 after M3TRN inside a transformation block, and checks
    // the fit: every corner inside the plot box, the box touching it in at least one page
    // direction, and the middle of the corners' extent at the plot box centre. The drawn points
    // are those the core gives (window and viewport 0..1: page coordinates).
    void ExpectFitted(const Box& box, const Range& plot, const std::string& what) {
        BGNTRN();
        M3TRN();
        float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
        for (const auto& c : Corners(box)) {
            LINE3(c[0], c[1], c[2], 1);
            float p[3];
            USRWIN(c[0], c[1], c[2], p[0], p[1], p[2]);
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
        ENDTRN();
        bool touches = false;
        for (int k = 0; k < 3; ++k) {
            const float lo = plot[static_cast<std::size_t>(2 * k)];
            const float hi = plot[static_cast<std::size_t>(2 * k + 1)];
            EXPECT_GE(low[k], lo - 1e-5f) << what << ", direction " << k + 1;
            EXPECT_LE(high[k], hi + 1e-5f) << what << ", direction " << k + 1;
            EXPECT_NEAR((low[k] + high[k]) / 2, (lo + hi) / 2, 1e-5f) << what << ", direction " << k + 1;
            touches = touches || std::fabs(high[k] - low[k] - (hi - lo)) < 1e-5f;
        }
        EXPECT_TRUE(touches) << what;
    }
};

// ---------------------------------------------------------------- entry

TEST_F(ViewTest, FirstEntrySetsTheDefaultsOnce) {
    // A surface routine first: the chart state is initialised with it.
    VUSCA(2.0f, 3);
    const auto& s = Chart();
    EXPECT_TRUE(s.frame.initialised);
    EXPECT_EQ(s.frame.owner, chart_detail::kOwnerSurface);
    EXPECT_EQ(s.frame.depth, 0);
    EXPECT_FLOAT_EQ(s.page.from[3], 0.15f);
    EXPECT_FLOAT_EQ(s.page.to[3], 0.85f);
    EXPECT_EQ(s.surface.projection, 0);
    EXPECT_EQ(s.surface.grid_half_x, 2);
    EXPECT_EQ(s.surface.grid_half_y, 2);
    EXPECT_FLOAT_EQ(s.surface.grid_power, 2.0f);
    EXPECT_TRUE(s.surface.hidden);
    EXPECT_TRUE(s.surface.labels);
    // Later entries keep what was set.
    VUAND(50, 40, 0);
    EXPECT_TRUE(s.surface.scale_set[2]);
    EXPECT_FLOAT_EQ(s.surface.scale[2], 2.0f);
    EXPECT_EQ(s.surface.projection, 4);

    // A chart routine first: its page stays, the surface defaults still come with the first
    // surface entry, which counts as one call of the caller's.
    Restart();
    DEFPAG(0.2f, 0.9f, 1);
    EXPECT_EQ(s.frame.owner, chart_detail::kOwnerChart);
    Chart().surface.grid_half_x = 7;
    const std::int32_t calls = VxError()[kErrCall];
    VUAND(10, 20, 0.1f);
    EXPECT_EQ(s.frame.owner, chart_detail::kOwnerSurface);
    EXPECT_EQ(s.surface.grid_half_x, 2);
    EXPECT_FLOAT_EQ(s.page.from[1], 0.2f);
    EXPECT_EQ(VxError()[kErrCall], calls + 1);
    EXPECT_EQ(VxError()[kErrRoutine], kVUAND);
    EXPECT_EQ(s.frame.depth, 0);
}

// ---------------------------------------------------------------- view settings

TEST_F(ViewTest, ViewSettingsGiveTheirProjectionViewVectorAndFit) {
    const Box unit = {0, 1, 0, 1, 0, 1};
    const Range plot = {0.15f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f};
    const float a = Radians(50), b = Radians(40);
    // The direction of VUAND(50, 40, .) in surface axes: from -y towards +x, elevation up.
    const std::array<float, 3> towards = {std::sin(a) * std::cos(b), -std::cos(a) * std::cos(b),
                                          std::sin(b)};
    struct Case {
        const char* what;
        std::function<void()> set;
        Box box;
        std::int32_t kind;
        // Parallel: the direction towards the viewer; perspective: the eye point.
        std::array<float, 3> view;
        float fit;   // NaN: not checked here
    };
    const Case cases[] = {
        // The unit cube from (1, -1, 1): the depth (the cube's diagonal) limits the fit.
        {"no view setting", [] {}, unit, 2, {1 / kRoot3, -1 / kRoot3, 1 / kRoot3}, 0.7f / kRoot3},
        {"VUAND(50, 40, 0)", [] { VUAND(50, 40, 0); }, unit, 4, towards, kNaN},
        {"VUAND(50, 40, 0.2): the eye 5 units from the centre",
         [] { VUAND(50, 40, 0.2f); }, unit, 3,
         {0.5f + 5 * towards[0], 0.5f + 5 * towards[1], 0.5f + 5 * towards[2]}, kNaN},
        {"VUAND(50, 40, -0.2): warned, parallel", [] { VUAND(50, 40, -0.2f); }, unit, 4, towards, kNaN},
        {"VUANG(0, 0, 0) from -y: the 2 wide box limits", [] { VUANG(0, 0, 0); },
         {0, 2, 0, 1, 0, 1}, 4, {0, -1, 0}, 0.35f},
        {"VUANG(pi/2, 0, 0) from +x: the depth limits", [] { VUANG(1.5707964f, 0, 0); },
         {0, 2, 0, 1, 0, 1}, 4, {1, 0, 0}, 0.35f},
        {"VUANG(0, pi/2, 0) from above", [] { VUANG(0, 1.5707964f, 0); },
         {-1, 1, 0, 1, 5, 6}, 4, {0, 0, 1}, 0.35f},
        {"unscaled side view", [] { VUANG(0, 0, 0); }, unit, 4, {0, -1, 0}, 0.7f},
        {"VUSCA(2, 3): twice the height, half the fit", [] { VUSCA(2, 3); VUANG(0, 0, 0); },
         unit, 4, {0, -1, 0}, 0.35f},
        // The default view is taken in scaled axes: (1, -1, 1) scaled by (1, 1, 2).
        {"VUSCA(2, 3) under the default view", [] { VUSCA(2, 3); }, unit, 2,
         {1 / std::sqrt(6.0f), -1 / std::sqrt(6.0f), 1 / std::sqrt(6.0f)}, kNaN},
        {"a flat box does not limit its height", [] { VUANG(0, 0, 0); }, {0, 1, 0, 1, 2, 2}, 4,
         {0, -1, 0}, 0.7f},
        {"a box without width: its page width does not limit", [] { VUANG(0, 0, 0); },
         {0, 0, 0, 1, 0, 2}, 4, {0, -1, 0}, 0.35f},
        {"a reversed axis", [] { VUAND(30, 20, 0.1f); }, {3, 1, 0, 1, 1, 0}, 3,
         {2 + 10 * std::sin(Radians(30)) * std::cos(Radians(20)),
          0.5f - 10 * std::cos(Radians(30)) * std::cos(Radians(20)),
          0.5f + 10 * std::sin(Radians(20))}, kNaN},
    };
    for (const Case& c : cases) {
        Restart();
        Open();
        c.set();
        SetBox(c.box);
        ExpectFitted(c.box, plot, c.what);
        const auto& f = Chart().surface;
        EXPECT_EQ(f.projection, c.kind) << c.what;
        EXPECT_EQ(f.parallel, c.kind != 3) << c.what;
        EXPECT_TRUE(f.view_valid) << c.what;
        const auto& v = f.view_vector;
        if (c.kind == 3) {
            ASSERT_GT(v[0], 0.0f) << c.what;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(v[static_cast<std::size_t>(k + 1)] / v[0], c.view[static_cast<std::size_t>(k)], 1e-4f)
                    << c.what << ", eye " << k + 1;
        } else {
            EXPECT_EQ(v[0], 0.0f) << c.what;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(v[static_cast<std::size_t>(k + 1)], c.view[static_cast<std::size_t>(k)], 1e-5f)
                    << c.what << ", direction " << k + 1;
        }
        if (!std::isnan(c.fit)) {
            EXPECT_NEAR(f.fit, c.fit, 1e-5f * c.fit) << c.what;
        }
        EXPECT_EQ(Chart().frame.depth, 0) << c.what;
    }
}

TEST_F(ViewTest, ThePerspectiveImageOfTheBoxCentreIsOffCentre) {
    Open();
    const Box unit = {0, 1, 0, 1, 0, 1};
    SetBox(unit);
    VUAND(50, 40, 0.2f);
    BGNTRN();
    M3TRN();
    float x = 0, y = 0, z = 0;
    USRWIN(0.5f, 0.5f, 0.5f, x, y, z);
    ENDTRN();
    // The near half of the box is drawn larger than the far half.
    EXPECT_GT(std::fabs(x - 0.5f) + std::fabs(y - 0.5f), 1e-3f);
}

TEST_F(ViewTest, ABoxWithoutExtentIsFittedByAtMost1E30) {
    Open();
    SetBox({0, 0, 0, 0, 0, 0});
    BGNTRN();
    M3TRN();
    float x = 0, y = 0, z = 0;
    USRWIN(0, 0, 0, x, y, z);
    ENDTRN();
    EXPECT_EQ(Chart().surface.fit, 1.0e30f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(z, 0.5f);
}

TEST_F(ViewTest, ThePlotBoxChangesAtTheNextViewSetUp) {
    Open();
    const Box unit = {0, 1, 0, 1, 0, 1};
    SetBox(unit);
    ExpectFitted(unit, {0.15f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f}, "default plot box");
    const VxMatrix before = Chart().surface.view;
    DEFPAG(0.0f, 0.5f, 1);
    DEFPAG(0.5f, 1.0f, 2);
    ExpectFitted(unit, {0.15f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f}, "the old view still");
    EXPECT_EQ(Chart().surface.view, before);
    VUSCA(1.0f, 1);   // any view setting: the next M3TRN builds the view anew
    ExpectFitted(unit, {0.0f, 0.5f, 0.5f, 1.0f, 0.15f, 0.85f}, "the new plot box");
}

TEST_F(ViewTest, TheViewIsComposedOntoTheCallersTransformation) {
    Open();
    const Box unit = {0, 1, 0, 1, 0, 1};
    SetBox(unit);
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    BGNTRN();
    M3TRNE();
    USRWIN(1, 0, 1, x0, y0, z0);
    ENDTRN();
    BGNTRN();
    XLAT3(0.1f, -0.2f, 0.0f);
    M3TRN();
    USRWIN(1, 0, 1, x1, y1, z1);
    ENDTRN();
    EXPECT_NEAR(x1 - x0, 0.1f, 1e-6f);
    EXPECT_NEAR(y1 - y0, -0.2f, 1e-6f);
    EXPECT_NEAR(z1 - z0, 0.0f, 1e-6f);
    // Outside the block the caller's transformation is as before.
    VxMatrix m{};
    SAVTRN(m.data());
    EXPECT_EQ(m, (VxMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(ViewTest, DefaultViewOfTheBoxEdges) {
    Open();
    DEFAX(0, 4, 1, 1);
    DEFAX(-1, 1, 0.5f, 2);
    DEFAX(0, 10, 2, 3);
    std::size_t start = capture::Log().size();
    BGNTRN();
    M3TRN();
    // The bottom, the top, then the four upright edges.
    for (float z : {0.0f, 10.0f}) {
        LINE3(0, -1, z, 0);
        LINE3(4, -1, z, 1);
        LINE3(4, 1, z, 1);
        LINE3(0, 1, z, 1);
        LINE3(0, -1, z, 1);
    }
    for (float x : {0.0f, 4.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            LINE3(x, y, 0, 0);
            LINE3(x, y, 10, 1);
        }
    }
    ENDTRN();
    ExpectGolden("default_view.txt", coretest::Join(capture::Since(start)));
}

// ---------------------------------------------------------------- errors

TEST_F(ViewTest, ErrorsAreReportedUnderTheSurfaceRoutines) {
    std::string all = FatalReports({
        {"VUSCA axis 4", [] { VUSCA(1, 4); }},
        {"VUSCA axis 0", [] { VUSCA(1, 0); }},
        {"M3TRN with a zero scale: singular", [] { VUSCA(0, 3); M3TRN(); }},
        {"M3TRNE with a zero scale: singular", [] { VUSCA(0, 1); M3TRNE(); }},
    });
    // A negative distance is a warning under VUANG, called by VUAND.
    Restart();
    Open();
    std::size_t before = Report().size();
    VUAND(50, 40, -1);
    all += ReportSince("VUAND with a negative distance", before);
    before = Report().size();
    VUANG(0.5f, 0.5f, -0.5f);
    all += ReportSince("VUANG with a negative distance", before);
    EXPECT_EQ(Chart().surface.projection, 4);
    EXPECT_EQ(Chart().frame.depth, 0);
    ExpectGolden("view_errors.txt", all);
}

}  // namespace
}  // namespace quillane::surfacetest
