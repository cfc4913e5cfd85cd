// Tests of the chart package frame: first-entry initialisation, entry and exit on the core's
// error block, the routine traceback of error reports, fatal errors, option names.
#include <functional>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using FrameTest = ChartTest;
using chart_detail::Chart;

TEST_F(FrameTest, FirstEntryInitialisesOnceAndKeepsLaterChanges) {
    EXPECT_FALSE(Chart().frame.initialised);
    float value = 0;
    UNDEF(value);
    EXPECT_EQ(value, 1.0e30f);
    const auto& s = Chart();
    EXPECT_TRUE(s.frame.initialised);
    EXPECT_EQ(s.frame.owner, chart_detail::kOwnerChart);
    EXPECT_EQ(s.frame.tolerance, 1.0e-6f);
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(s.page.from[static_cast<std::size_t>(d)], 0.15f) << d;
        EXPECT_EQ(s.page.to[static_cast<std::size_t>(d)], 0.85f) << d;
        EXPECT_TRUE(s.page.page_changed[static_cast<std::size_t>(d)]) << d;
        EXPECT_FALSE(s.page.axis_defined[static_cast<std::size_t>(d)]) << d;
    }
    EXPECT_TRUE(s.current.origin);
    EXPECT_EQ(s.current.axis, 0);
    EXPECT_EQ(s.axes.increment[4], 1);
    EXPECT_EQ(s.axes.data_axis[3], 3);
    EXPECT_EQ(s.hatching.nrep1, 1);
    EXPECT_EQ(s.pie.r, 0.35f);
    EXPECT_EQ(s.blank.areas, 0);

    DEFPAG(0.2f, 0.6f, 1);
    const float x[1] = {0.5f}, y[1] = {0.5f};
    BLAADP(x, y, 1);
    Chart().hatching.nrep1 = 4;
    UNDEF(value);
    EXPECT_EQ(s.page.from[1], 0.2f);
    EXPECT_EQ(s.page.to[1], 0.6f);
    EXPECT_EQ(s.blank.areas, 1);
    EXPECT_EQ(s.hatching.nrep1, 4);
}

TEST_F(FrameTest, InitialisationFromTheSurfacePackageInstallsTheTraceback) {
    // The surface package's first entry marks the frame as its own and then initialises.
    Chart().frame.owner = chart_detail::kOwnerSurface;
    Chart().page.from[1] = 0.3f;
    CHRINI();
    EXPECT_EQ(Chart().frame.owner, chart_detail::kOwnerSurface);
    EXPECT_EQ(Chart().page.from[1], 0.3f);   // the page defaults belong to the first owner
    EXPECT_EQ(VxSetTraceback(nullptr), &ChrTraceback);
}

TEST_F(FrameTest, CallNumberCountsTheCallersCallsOnly) {
    Open();   // four calls of the core
    const std::int32_t before = VxError()[kErrCall];
    float xmm = 0, ymm = 0;
    MMLENG("WIN", xmm, ymm);     // asks the core for the device and converts points
    PLOREC(0.1f, 0.2f, 0.1f, 0.2f, 1);   // six lines through the core
    EXPECT_EQ(VxError()[kErrCall], before + 2);
    EXPECT_EQ(Chart().frame.depth, 0);
    EXPECT_EQ(VxError()[kErrRoutine], 676);
    EXPECT_EQ(VxError()[kErrArgument], 0);
    LINE(0.5f, 0.5f, 1);
    EXPECT_EQ(VxError()[kErrCall], before + 3);
}

TEST_F(FrameTest, ReportsCarryTheTracebackOfTheRunningRoutines) {
    VOXA();
    EXPECT_EQ(VxTraceFlag(), 0);   // the core's trace flag plays no part
    CHRENT(673);
    CHRENT(613);
    ASSERT_EQ(Chart().frame.depth, 2);
    VPORT(0.2f, 0.6f, 0.3f, 0.8f);   // a core call in between overwrites the routine word
    chart_detail::ChrSignal(672, 3);   // an error of the running routine
    VPORT(0.5f, 0.5f, 0.0f, 1.0f);   // a warning of the core routine called there
    CHREXT();
    CHREXT();
    VPORT(0.5f, 0.5f, 0.0f, 1.0f);   // no package routine running: the block alone
    ExpectGolden("traceback.txt", Report());
}

TEST_F(FrameTest, FatalErrorsEndTheProgramWithTheirReport) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::int32_t depth_after;
    };
    const Case cases[] = {
        {"DEFPAG direction 4", [] { DEFPAG(0.1f, 0.9f, 4); }, 1},
        {"DEFPAG from not below to", [] { DEFPAG(0.5f, 0.5f, 1); }, 1},
        {"DEFPAG nested in 673", [] { CHRENT(673); DEFPAG(0.9f, 0.1f, 2); }, 2},
        {"PLOPAG without a y axis", [] { DefineAxis(1, 0, 1, 0.5f); float x, y; PLOPAG(0, 0, x, y); }, 1},
        {"PLOREC pen 256", [] { PLOREC(0, 1, 0, 1, 256); }, 1},
        {"a sixth nested entry", [] { for (int n = 601; n <= 606; ++n) CHRENT(n); }, 5},
        {"an exit at depth 0", [] { CHREXT(); }, 0},
    };
    std::string all;
    for (const Case& c : cases) {
        Restart();
        Open();
        all += FatalReport(c.what, c.call);
        EXPECT_EQ(Chart().frame.depth, c.depth_after) << c.what;
        EXPECT_EQ(VxSlotDriver(1), 0) << c.what << ": the device is released";
    }
    ExpectGolden("fatal_errors.txt", all);
}

TEST_F(FrameTest, OptionNames) {
    const std::string_view units[] = {"PLO", "PAG", "WIN", "NDC"};
    const std::string_view sides[] = {"BOT", "LAS", "FIR", "NON", "CEN"};
    const std::string_view pie[] = {"INS   ", "ROT   ", "BOXDI "};
    const std::string_view cased[] = {"AB", "Ab"};
    const std::string_view blank_first[] = {" X", "Y"};
    struct Case {
        const std::string_view* table;
        std::int32_t n;
        std::string_view name;
        std::int32_t position;
    };
    const Case cases[] = {
        {units, 4, "Page", 2},       {units, 4, "pa", 0},        {units, 4, "PAG", 2},
        {units, 4, "PA ", 0},        {units, 4, "ndc", 4},       {units, 4, "MM", 0},
        {units, 4, "WINDOW", 3},     {sides, 5, "BOTTOM", 1},    {sides, 5, "bot", 1},
        {sides, 5, "Centre", 5},     {sides, 5, "BO", 0},        {sides, 5, "TOP", 0},
        {pie, 3, "inside", 1},       {pie, 3, "IN", 0},          {pie, 3, "BOXDIST", 3},
        {pie, 3, "BOX", 0},          {cased, 2, "Ab", 2},        {cased, 2, "ab", 1},
        {cased, 2, "ABC", 1},        {blank_first, 2, " X1", 1}, {blank_first, 2, "X", 0},
        {units, 0, "PLO", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OPTMAT(c.table, c.n, c.name), c.position) << "'" << c.name << "'";
}

}  // namespace
}  // namespace quillane::charttest
