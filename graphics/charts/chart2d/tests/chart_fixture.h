// graphics/charts/chart2d/tests/chart_fixture.h: the chart tests' fixture: the capture driver
// opened with window and viewport 0..1 (so page coordinates are normalised coordinates), one
// picture segment, the driver log read back as polylines, error reports written to a file, and
// a stop handler that throws.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/testing/reports.h"
#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "platform/recio/recio.h"

namespace quillane::charttest {

using reports::StopCode;
using reports::ThrowingStop;

using Point = std::array<float, 2>;
using Polyline = std::vector<Point>;

constexpr int kDriver = 56;       // driver number of list code 35
constexpr int kReportUnit = 72;

inline void ExpectGolden(const std::string& name, const std::string& actual) {
    coretest::ExpectGoldenIn("graphics/charts/chart2d/tests/data", name, actual);
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        VxResetForTests();
        ChrResetForTests();
        capture::Reset();
        SetStopHandler(ThrowingStop);
        VxInstallDriver(kDriver, capture::CAPDRV);
        capture::For(kDriver).describe_reals = {1.0f, 1.0f, 1.0f, 0.25f};
        report_ = std::filesystem::temp_directory_path() /
                  ("chart2d_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        ASSERT_TRUE(reports::SendReportsTo(kReportUnit, report_.string()));
    }
    void TearDown() override {
        reports::RestoreReports(kReportUnit);
        std::filesystem::remove(report_);
        SetStopHandler(nullptr);
        ChrResetForTests();
        VxResetForTests();
        capture::Reset();
    }
    // The state of a new test, for a table whose cases each start afresh.
    static void Restart() {
        ChrResetForTests();
        VxResetForTests();
        capture::Reset();
        VxInstallDriver(kDriver, capture::CAPDRV);
    }
    // Runs call, which must end the program with exit code 1, and returns what it reported
    // after a line "== what".
    std::string FatalReport(const std::string& what, const std::function<void()>& call) const {
        const std::size_t before = Report().size();
        EXPECT_EQ(StopCode(call), 1) << what;
        return "== " + what + "\n" + Report().substr(before);
    }
    // Opens the device with window and viewport 0..1 and begins segment 1; the log starts here.
    static void Open() {
        NITDEV(35);
        WINDW(0, 1, 0, 1);
        VPORT(0, 1, 0, 1);
        BGNPIC(1);
        mark_ = capture::Log().size();
    }
    // Opens the device as Open does with window 0..extent on a device of extent millimetres an
    // NDC unit, so that one page unit is one millimetre, and sets the page ranges and the x and
    // y axes to 0..extent, so that one data unit is one page unit. The log's points are in page
    // units.
    static void OpenMillimetres(float extent) {
        capture::For(kDriver).describe_reals = {1.0f, 1.0f, 1.0f, extent / 1000.0f};
        NITDEV(35);
        WINDW(0, extent, 0, extent);
        VPORT(0, 1, 0, 1);
        BGNPIC(1);
        DEFPAG(0, extent, 1);
        DEFPAG(0, extent, 2);
        DefineAxis(1, 0, extent, 1);
        DefineAxis(2, 0, extent, 1);
        mark_ = capture::Log().size();
    }
    // The log lines since Open (or the last call), without the driver prefix.
    static std::vector<std::string> Since() { return capture::Since(mark_); }
    // The points sent since Open (or the last call) as polylines: a move starts one.
    static std::vector<Polyline> Polylines() {
        std::vector<Polyline> lines;
        for (const std::string& l : Since()) {
            int sub = 0;
            float x = 0, y = 0, z = 0;
            if (std::sscanf(l.c_str(), "execute 5/%d/0 : %f %f %f", &sub, &x, &y, &z) != 4) continue;
            if ((sub & 2) == 0 || lines.empty()) lines.emplace_back();
            lines.back().push_back({x, y});
        }
        return lines;
    }
    // The error report written so far.
    std::string Report() const {
        recio::flush(kReportUnit);
        std::ifstream in(report_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Defines the axis of direction d.
    static void DefineAxis(int d, float start, float end, float step) { DEFAX(start, end, step, d); }
    std::filesystem::path report_;
    static inline std::size_t mark_ = 0;
};

}  // namespace quillane::charttest
