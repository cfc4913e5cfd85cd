// Tests of the page ranges, the page transformation with its tick layout, and millimetre
// lengths on the device.
#include <cmath>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using PageTest = ChartTest;
using chart_detail::Chart;

// The transformation is linear, page = offset + scale * value, so the scale is the page range over
// the axis range and the offset is where value 0 falls. An axis from 10 to 0 on 0.15 to 0.85 gives
// 0.7 / -10 = -0.07 and 0.15 + 10 * 0.07 = 0.85.
TEST_F(PageTest, TransformationAndTickLayout) {
    struct Case {
        float start, end, step, from, to;
        float scale, offset, first_tick;
        std::int32_t ticks;
        float spacing, first_offset;
    };
    // An axis that starts between ticks gets its first tick at the next multiple of the step: 0.5
    // to 10.5 starts at 1, which is 0.5 * 0.07 = 0.035 beyond the page start. A start within
    // rounding of a multiple counts as that multiple, so 2.9999998 gives 3 and no gap. In the last
    // row the first tick stays at the start, 40000.5.
    const Case cases[] = {
        {0, 1, 0.25f, 0.1f, 0.9f, 0.8f, 0.1f, 0, 5, 0.2f, 0},
        {10, 0, -2, 0.15f, 0.85f, -0.07f, 0.85f, 10, 6, 0.14f, 0},
        {0, 10, 2, 0.15f, 0.85f, 0.07f, 0.15f, 0, 6, 0.14f, 0},
        {0.5f, 10.5f, 1, 0.15f, 0.85f, 0.07f, 0.115f, 1, 10, 0.07f, 0.035f},
        {-3.5f, 3.5f, 1, 0.15f, 0.85f, 0.1f, 0.5f, -3, 7, 0.1f, 0.05f},
        {2.9999998f, 10, 1, 0.15f, 0.85f, 0.1f, -0.15f, 3, 8, 0.1f, 0},
        {-2000.5f, 2000.5f, 1, 0.15f, 0.85f, 0.7f / 4001, 0.5f, -2000, 4001, 0.7f / 4001, 0.5f * 0.7f / 4001},
        {40000.5f, 40010.5f, 1, 0.15f, 0.85f, 0.07f, 0.15f - 40000.5f * 0.07f, 40000.5f, 11, 0.07f, 0},
    };
    for (const Case& c : cases) {
        ChrResetForTests();
        DEFPAG(c.from, c.to, 1);
        DEFPAG(c.from, c.to, 2);
        DefineAxis(1, c.start, c.end, c.step);
        DefineAxis(2, c.start, c.end, c.step);
        float x = 0, y = 0;
        // Converting a point brings the transformation up to date, so this call must come before
        // the checks below. Converting 0 also returns the bare offset, which is compared at the
        // end.
        PLOPAG(0, 0, x, y);
        const auto& p = Chart().page;
        EXPECT_TRUE(p.valid);
        const std::string what = std::to_string(c.start) + " to " + std::to_string(c.end) + " step " +
                                 std::to_string(c.step);
        for (int d = 1; d <= 2; ++d) {
            const auto k = static_cast<std::size_t>(d);
            auto& pm = Chart().page;
            EXPECT_NEAR(pm.Scale(d), c.scale, 1e-6f) << what;
            // The last row has an offset near -2800, where a float cannot resolve 1e-6, so the
            // tolerance grows with the offset.
            EXPECT_NEAR(pm.Offset(d), c.offset, 1e-6f * (1 + std::fabs(c.offset))) << what;
            EXPECT_EQ(p.first_tick[k], c.first_tick) << what;
            EXPECT_EQ(p.tick_count[k], c.ticks) << what;
            EXPECT_NEAR(p.tick_spacing[k], c.spacing, 1e-6f) << what;
            EXPECT_NEAR(p.first_tick_offset[k], c.first_offset, 1e-6f) << what;
            EXPECT_FALSE(p.page_changed[k] || p.axis_changed[k]) << what;
        }
        EXPECT_EQ(x, Chart().page.Offset(1));
    }
}

TEST_F(PageTest, PlotAndPageCoordinatesRoundTrip) {
    DefineAxis(1, -5, 20, 5);
    DefineAxis(2, 100, 0, -10);
    DEFPAG(0.2f, 0.7f, 2);
    // The last point lies far outside both axes and lands at about (-0.83, -3.8) on the page: the
    // conversion extends the line and does not clip.
    const float points[][2] = {{0, 0}, {-5, 100}, {20, 0}, {3.25f, 47.5f}, {-40, 900}};
    for (const auto& pt : points) {
        float xp = 0, yp = 0, x = 0, y = 0;
        PLOPAG(pt[0], pt[1], xp, yp);
        PAGPLO(xp, yp, x, y);
        EXPECT_NEAR(x, pt[0], 1e-4f * (1 + std::fabs(pt[0])));
        EXPECT_NEAR(y, pt[1], 1e-4f * (1 + std::fabs(pt[1])));
    }
    float xp = 0, yp = 0;
    // Direction 1 got no DEFPAG and so starts at the default 0.15; the y axis falls from 100 to 0,
    // which puts 0 at the upper page end.
    PLOPAG(-5, 0, xp, yp);
    EXPECT_NEAR(xp, 0.15f, 1e-6f);
    EXPECT_NEAR(yp, 0.7f, 1e-6f);
}

TEST_F(PageTest, OnlyPageAndAxisChangesRedoTheTransformation) {
    Open();
    DefineAxis(1, 0, 10, 2);
    DefineAxis(2, 0, 1, 0.5f);
    float x = 0, y = 0;
    PLOPAG(10, 1, x, y);
    EXPECT_NEAR(x, 0.85f, 1e-6f);
    WINDW(0, 10, 0, 10);   // the core's window and viewport play no part
    VPORT(0, 0.5f, 0, 0.5f);
    PLOPAG(10, 1, x, y);
    EXPECT_NEAR(x, 0.85f, 1e-6f);
    // A page range taken while an axis is current: the axis's running offset is kept for its
    // side, no axis stays current, and only that direction is computed again.
    auto& cur = Chart().current;
    cur.axis = 2;
    cur.side = 1;
    cur.running_offset = -0.03f;
    DEFPAG(0.1f, 0.5f, 2);
    EXPECT_EQ(cur.last_offset[2][1], -0.03f);
    EXPECT_EQ(cur.axis, 0);
    EXPECT_FALSE(Chart().page.valid);
    EXPECT_TRUE(Chart().page.page_changed[2]);
    EXPECT_FALSE(Chart().page.page_changed[1]);
    PLOPAG(10, 1, x, y);
    EXPECT_NEAR(x, 0.85f, 1e-6f);
    EXPECT_NEAR(y, 0.5f, 1e-6f);
    EXPECT_TRUE(Polylines().empty());   // nothing is drawn
}

TEST_F(PageTest, MillimetreLengths) {
    Open();
    WINDW(0, 10, 0, 10);
    DefineAxis(1, 0, 10, 1);
    DefineAxis(2, 0, 20, 1);
    struct Case {
        const char* unit;
        float metres;   // device length of one normalised unit
        float xmm, ymm;
    };
    // One millimetre is 0.001 / 0.25 = 0.004 of a normalised unit, and 0.04 in a window ten units
    // wide. Plot units divide that by the axis scales, 0.7 / 10 = 0.07 in x and 0.7 / 20 = 0.035
    // in y. With a device length of zero there is no such quotient and the result is 1.0e6.
    const Case cases[] = {
        {"NDC", 0.25f, 0.004f, 0.004f},
        {"ndc", 0.25f, 0.004f, 0.004f},
        {"WIN", 0.25f, 0.04f, 0.04f},
        {"Window", 0.25f, 0.04f, 0.04f},
        {"PAG", 0.25f, 0.04f, 0.04f},
        {"PLOT", 0.25f, 0.04f / 0.07f, 0.04f / 0.035f},
        {"NDC", 0.0f, 1.0e6f, 1.0e6f},
        {"WIN", 0.0f, 1.0e6f, 1.0e6f},
    };
    for (const Case& c : cases) {
        // The driver's description changes between calls without reopening, so MMLENG has to read
        // the device size at the time of the call.
        capture::For(kDriver).describe_reals = {1.0f, 1.0f, 1.0f, c.metres};
        float xmm = 0, ymm = 0;
        MMLENG(c.unit, xmm, ymm);
        EXPECT_NEAR(xmm, c.xmm, 1e-5f * c.xmm) << c.unit << " " << c.metres;
        EXPECT_NEAR(ymm, c.ymm, 1e-5f * c.ymm) << c.unit << " " << c.metres;
    }
    // A transformation that flattens x: a page step along x has no length on the device.
    capture::For(kDriver).describe_reals = {1.0f, 1.0f, 1.0f, 0.25f};
    SCAL(0.0f, 1);
    float xmm = 0, ymm = 0;
    MMLENG("PAG", xmm, ymm);
    EXPECT_EQ(xmm, 1.0e6f);
    EXPECT_NEAR(ymm, 0.04f, 1e-7f);
}

TEST_F(PageTest, UnknownUnitNameIsReportedAndChangesNothing) {
    Open();
    float xmm = 7, ymm = 8;
    MMLENG("MM", xmm, ymm);
    // The outputs keep their starting values, so a caller that goes on after the report still has
    // what it put there.
    EXPECT_EQ(xmm, 7);
    EXPECT_EQ(ymm, 8);
    const VxErrorBlock& b = VxError();
    EXPECT_EQ(b[kErrNumber], 68);
    EXPECT_EQ(b[kErrSeverity], 2);
    EXPECT_EQ(b[kErrRoutine], 699);
    EXPECT_EQ(b[kErrValue], -1);
    EXPECT_NE(Report().find("**VOXA ERROR"), std::string::npos);
    EXPECT_EQ(Chart().frame.depth, 0);
}

}  // namespace
}  // namespace quillane::charttest
