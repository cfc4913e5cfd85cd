// Tests of the area, marker and colour output of the graphics core: the kernel's hatching and
// pattern rows, device pattern fill, markers and colour tables. Driver traffic is watched with
// the capture driver; error reports are noted in the same log by a traceback hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/testing/reports.h"
#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "support/auxlib/auxlib.h"

namespace quillane {
namespace {

using coretest::ExpectGolden;
using coretest::Join;

namespace fs = std::filesystem;
using voxa_detail::Core;

using reports::StopCode;
using reports::ThrowingStop;

constexpr int kFile = 56;   // driver number of list code 35

std::vector<VxErrorBlock> reports;

void NoteReport(VxErrorBlock& block) {
    reports.push_back(block);
    capture::Note("report " + std::to_string(block[kErrNumber]) + "/" +
                  std::to_string(block[kErrSeverity]) + " value " + std::to_string(block[kErrValue]));
}

// Error, severity, routine, argument of a report.
std::vector<int> Brief(const VxErrorBlock& b) {
    return {b[kErrNumber], b[kErrSeverity], b[kErrRoutine], b[kErrArgument]};
}

class AreaTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); SetStopHandler(ThrowingStop); }
    void TearDown() override {
        SetStopHandler(nullptr);
        VxResetForTests();
        capture::Reset();
    }
    static void Fresh() {
        VxResetForTests();
        capture::Reset();
        reports.clear();
        VxSetTraceback(NoteReport);
        VxInstallDriver(kFile, capture::CAPDRV);
    }
    // Opens list code 35 with the area capabilities given and starts segment 1; the log starts
    // after the segment command.
    static void Open(std::int32_t area_caps = 1) {
        capture::For(kFile).area_caps = area_caps;
        NITDEV(35);
        BGNPIC(1);
        mark_ = capture::Log().size();
    }
    // The log lines since the open (or the last call), without the driver prefix.
    static std::vector<std::string> Since() { return capture::Since(mark_); }
    static inline std::size_t mark_ = 0;
};



const float kSquareX[4] = {0, 1, 1, 0}, kSquareY[4] = {0, 0, 1, 1};

// ---------------------------------------------------------------- hatching

TEST_F(AreaTest, HatchedUnitSquare) {
    Open();
    LINE(0.5f, 0.5f, 3);   // a line type other than 1: the hatching sends type 1 first
    Since();
    POLY(kSquareX, kSquareY, 4, 6);
    const auto log = Since();
    ASSERT_EQ(log.size(), 202u);
    EXPECT_EQ(log[0], "execute 12/1/1");   // the fill-style word 284
    EXPECT_EQ(log[1], "execute 8/1/1");
    EXPECT_EQ(log[2], "execute 5/1/0 : 0.0000 1.0000 0.0000");
    EXPECT_EQ(log[3], "execute 5/3/0 : 1.0000 1.0000 0.0000");
    EXPECT_EQ(log[4], "execute 5/1/0 : 1.0000 0.9900 0.0000");
    EXPECT_EQ(log[5], "execute 5/3/0 : 0.0000 0.9900 0.0000");
    EXPECT_EQ(log[201], "execute 5/3/0 : 0.0000 0.0100 0.0000");
    ExpectGolden("hatched_square.txt", Join(log));
}

TEST_F(AreaTest, TypesAboveTenFoldIntoTheTable) {
    struct Case {
        std::int32_t type, pattern;
    };
    const Case cases[] = {{1, 3}, {3, 3}, {10, 10}, {11, 3}, {18, 10}, {19, 3}, {127, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(voxa_detail::FoldPattern(c.type), c.pattern) << c.type;
        if (c.type < 11) continue;
        // The hatching of the folded type is the hatching of its pattern, line for line.
        std::vector<std::string> logs[2];
        for (int k = 0; k < 2; ++k) {
            Fresh();
            Open();
            const float x[3] = {0.1f, 0.4f, 0.2f}, y[3] = {0.1f, 0.15f, 0.3f};
            POLY(x, y, 3, k == 0 ? c.type : c.pattern);
            logs[k] = Since();
        }
        EXPECT_GT(logs[0].size(), 10u) << c.type;
        EXPECT_EQ(logs[0], logs[1]) << c.type;
    }
}

TEST_F(AreaTest, ScanLinesThroughVertices) {
    // A notch whose bottom vertex (0.5, 0.5) lies on a hatch line: both its edges go up, so the
    // line meets neither and runs across; the line above meets both. A peak on a hatch line
    // (both edges down) gives a zero-length line.
    Open();
    const float notch_x[5] = {0, 1, 1, 0.5f, 0}, notch_y[5] = {0, 0, 1, 0.5f, 1};
    POLY(notch_x, notch_y, 5, 6);
    const auto notch = Since();
    EXPECT_TRUE(reports.empty());
    const auto at = [&](const std::string& y) {
        std::vector<std::string> found;
        for (const auto& l : notch)
            if (l.find(" " + y + " 0.0000") != std::string::npos) found.push_back(l);
        return found;
    };
    EXPECT_EQ(at("0.5000"), (std::vector<std::string>{"execute 5/1/0 : 0.0000 0.5000 0.0000",
                                                      "execute 5/3/0 : 1.0000 0.5000 0.0000"}));
    EXPECT_EQ(at("0.5100").size(), 4u);
    const float peak_x[3] = {0, 1, 0.5f}, peak_y[3] = {0, 0, 0.5f};
    POLY(peak_x, peak_y, 3, 6);
    const auto peak = Since();
    ASSERT_GE(peak.size(), 3u);
    EXPECT_EQ(peak[1], "execute 5/1/0 : 0.5000 0.5000 0.0000");
    EXPECT_EQ(peak[2], "execute 5/3/0 : 0.5000 0.5000 0.0000");
    // Degenerate polygons: no division by zero, at most zero-length lines.
    const float flat_x[3] = {0, 1, 0.5f}, flat_y[3] = {0.5f, 0.5f, 0.5f};
    POLY(flat_x, flat_y, 3, 6);
    const float same_x[4] = {0.3f, 0.3f, 0.3f, 0.3f}, same_y[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    POLY(same_x, same_y, 4, 4);
    for (const auto& l : Since()) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    EXPECT_TRUE(reports.empty());
}

TEST_F(AreaTest, ScanLineWithMoreThanTwentyCrossingsEndsTheProgram) {
    // A comb with teeth up: at the top line every tooth edge crosses, plus the two sides.
    for (const int valleys : {9, 10}) {
        Fresh();
        Open();
        std::vector<float> x = {0, 1}, y = {0, 0};
        for (int j = 0; j <= valleys; ++j) {
            x.push_back(1.0f - static_cast<float>(j) / static_cast<float>(valleys));
            y.push_back(1.0f);
            if (j == valleys) break;
            x.push_back(1.0f - (static_cast<float>(j) + 0.5f) / static_cast<float>(valleys));
            y.push_back(0.5f);
        }
        LINE(0.2f, 0.2f, 1);
        const int code = StopCode([&] { POLY(x.data(), y.data(), static_cast<std::int32_t>(x.size()), 6); });
        if (valleys == 9) {   // 20 crossings are allowed
            EXPECT_EQ(code, -1);
            EXPECT_TRUE(reports.empty());
            continue;
        }
        EXPECT_EQ(code, 1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(Brief(reports[0]), (std::vector<int>{53, 3, 134, 4}));
        const auto log = Since();
        // The line and the fill style sent before stay with the device, which is then released.
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[1], "execute 5/3/0 : 0.2000 0.2000 0.0000");
        EXPECT_EQ(log[2], "execute 12/1/1");
        EXPECT_EQ(log[4], "report 53/3 value 21");
        EXPECT_EQ(log.back(), "release");
    }
}

// The scan conversion as first written: every edge tested on every line, crossings in edge
// order, exchange passes. The points (x, y, z) of the hatch lines in the order sent, or empty
// after more than 20 crossings on a line.
std::vector<float> ReferenceHatch(std::vector<float> x, std::vector<float> y, std::vector<float> z,
                                  std::int32_t type) {
    const int n = static_cast<int>(x.size());
    const float a = voxa_detail::Pattern(type).angle, c = std::cos(a), s = std::sin(a);
    for (int k = 0; k < n; ++k) {
        const float xr = c * x[k] + s * y[k], yr = -s * x[k] + c * y[k];
        x[k] = xr;
        y[k] = yr;
    }
    float ymin = y[0], ymax = y[0];
    for (int k = 0; k < n; ++k) ymin = std::min(ymin, y[k]), ymax = std::max(ymax, y[k]);
    const float d = 0.01f;
    std::int64_t i = ymax < 0 ? -static_cast<std::int64_t>(-ymax / d) : static_cast<std::int64_t>(ymax / d) + 1;
    while (static_cast<float>(i) * d > ymax) --i;
    std::vector<float> out;
    bool backwards = false;
    for (;; --i) {
        const float yl = static_cast<float>(i) * d;
        if (yl < ymin) break;
        std::vector<float> cx, cz;
        for (int j = 0; j < n; ++j) {
            const int k = (j + 1) % n;
            if ((y[j] < yl) == (y[k] < yl)) continue;
            const float t = (yl - y[j]) / (y[k] - y[j]);
            cx.push_back((1.0f - t) * x[j] + t * x[k]);
            cz.push_back((1.0f - t) * z[j] + t * z[k]);
        }
        if (cx.size() > 20) return {};
        for (std::size_t last = cx.size() - (cx.empty() ? 0 : 1); last > 0; --last) {
            bool exchanged = false;
            for (std::size_t k = 0; k < last; ++k)
                if (cx[k] > cx[k + 1]) std::swap(cx[k], cx[k + 1]), std::swap(cz[k], cz[k + 1]), exchanged = true;
            if (!exchanged) break;
        }
        auto put = [&](std::size_t p) {
            out.insert(out.end(), {c * cx[p] - s * yl, s * cx[p] + c * yl, cz[p]});
        };
        const std::size_t m = cx.size();
        for (std::size_t q = 0; q + 1 < m; q += 2) {
            const std::size_t pair = backwards ? m - 2 - q : q;
            put(backwards ? pair + 1 : pair);
            put(backwards ? pair : pair + 1);
        }
        backwards = !backwards;
    }
    return out;
}

std::vector<float>* points_sent = nullptr;

void PointRecorder(std::int32_t& operation) {
    if (operation != 2 || (VxBuffer()[1] & 15) != 5) return;
    for (int k = 0; k < 3; ++k) points_sent->push_back(VxWordReal(VxBuffer()[2 + k]));
}

TEST_F(AreaTest, EdgeTableHatchesAsEveryEdgeOnEveryLine) {
    // Random star-shaped polygons on a coarse grid (vertices on hatch lines, horizontal edges,
    // equal crossings) in every hatch direction: the same points in the same order.
    std::mt19937 random(47);
    std::uniform_int_distribution<int> grid(0, 20);
    std::vector<float> sent;
    points_sent = &sent;
    for (int round = 0; round < 40; ++round) {
        Fresh();
        Open();
        VxInstallDriver(kFile, PointRecorder);
        const int n = 3 + round;
        const std::int32_t type = 3 + round % 8;
        std::vector<float> x, y, z;
        for (int k = 0; k < n; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
            const float r = 0.2f + 0.02f * static_cast<float>(grid(random));
            x.push_back(std::round((0.5f + r * std::cos(angle)) * 20.0f) / 20.0f);
            y.push_back(std::round((0.5f + r * std::sin(angle)) * 20.0f) / 20.0f);
            z.push_back(0.1f * static_cast<float>(k % 3));
        }
        sent.clear();
        POLY3(x.data(), y.data(), z.data(), n, type);
        // The polygon worker hands the fill its vertices from the second one on.
        std::rotate(x.begin(), x.begin() + 1, x.end());
        std::rotate(y.begin(), y.begin() + 1, y.end());
        std::rotate(z.begin(), z.begin() + 1, z.end());
        const auto expected = ReferenceHatch(x, y, z, type);
        ASSERT_FALSE(expected.empty()) << round;
        EXPECT_EQ(sent, expected) << "round " << round << " type " << type;
    }
    points_sent = nullptr;
}

// ---------------------------------------------------------------- device and raster fill

TEST_F(AreaTest, DevicePatternFillSendsTheDefinitionOncePerOpening) {
    const float x[3] = {0.1f, 0.9f, 0.5f}, y[3] = {0.1f, 0.1f, 0.8f};
    Open(32 | 8);   // pattern field 0: 127 device patterns
    capture::Note("type 7 twice, type 12");
    POLY(x, y, 3, 7);
    POLY(x, y, 3, 7);
    POLY(x, y, 3, 12);
    ENDPIC();
    RLSDEV(35);
    capture::Note("opened again: type 7");
    Open(32 | 8);
    POLY(x, y, 3, 7);
    capture::Note("five device patterns: type 5 by the device, type 6 by the kernel");
    ENDPIC();
    RLSDEV(35);
    capture::For(kFile).describe_reals = {1, 1, 1, 1, 0.1f, 1, 0.1f};
    Open(32 | 8 | (3 << 7));
    POLY(x, y, 3, 5);
    POLY(x, y, 3, 6);
    EXPECT_TRUE(reports.empty());
    const auto& log = capture::Log();
    ExpectGolden("device_fill.txt", Join(log));
}

TEST_F(AreaTest, RasterFill) {
    // Raster steps 0.01: 100 units across the default window and viewport.
    capture::For(kFile).describe_reals = {1, 1, 1, 1, 0.01f, 1, 0.01f};
    Open(32 | 2);
    const float x[4] = {0.1f, 0.3f, 0.3f, 0.1f}, y[4] = {0.1f, 0.1f, 0.25f, 0.25f};
    POLY(x, y, 4, 6);
    const auto log = Since();
    ExpectGolden("raster_fill.txt", Join(log));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "execute 12/1/2");
    EXPECT_EQ(log[2], "execute 12/0/1");
    EXPECT_EQ(log.back(), "execute 12/0/0");
    // Pattern 5 has no set cell but its rows are still sent, all zero.
    POLY(x, y, 4, 5);
    int rows = 0;
    for (const auto& l : Since()) {
        if (l.rfind("execute 11/6/", 0) != 0) continue;
        ++rows;
        std::istringstream operands(l.substr(l.find(" : ") + 3));
        std::int32_t x0 = 0, y0 = 0, v = 0, n = 0;
        operands >> x0 >> y0;
        while (operands >> v) {
            EXPECT_EQ(v, 0) << l;
            ++n;
        }
        EXPECT_EQ(n, 20) << l;
    }
    EXPECT_EQ(rows, 15);
}

TEST_F(AreaTest, PatternSpans) {
    Open();
    struct Case {
        float x1, x2, y;
        std::vector<std::string> log;
    };
    const std::string row3 = " 0 0 1 0";   // pattern 6, row 3 (y 5 and y -3)
    auto cells = [&](int first, int n, const std::string& row) {
        std::string s;
        for (int k = 0; k < n; ++k) s += row.substr(static_cast<std::size_t>(2 * ((first + k) % 4)), 2);
        return s;
    };
    const Case cases[] = {
        {0.4f, 2.6f, 5.2f, {"execute 11/6/5 : 0 5" + cells(0, 3, row3)}},
        {2.5f, 3.4f, 5, {}},   // no whole pixel
        {-2.2f, 1.7f, -3.6f, {"execute 11/6/5 : -1 -3" + cells(3, 3, row3)}},
        {0, 300, 5,
         {"execute 11/6/119 : 0 5" + cells(0, 117, row3), "execute 11/6/119 : 117 5" + cells(117, 117, row3),
          "execute 11/6/68 : 234 5" + cells(234, 66, row3)}},
    };
    voxa_detail::Fill().type = 6;
    for (const Case& c : cases) {
        PATSPN(c.x1, c.x2, c.y);
        EXPECT_EQ(Since(), c.log) << c.x1 << " " << c.x2;
    }
}

// ---------------------------------------------------------------- markers

TEST_F(AreaTest, MarkersAtTheCurrentPosition) {
    Open();
    LINE(0.5f, 0.5f, 0);
    MARKER(3);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 4/6/1 : 0.0000",
                                                  "execute 5/1/0 : 0.5000 0.5000 0.0000",
                                                  "execute 8/0/3"}));
    MARKER(3);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 8/0/3"}));
    EXPECT_EQ(Core().position, (std::array<float, 3>{0.5f, 0.5f, 0}));
    // A new size is sent before the next marker; a negative one is a warning and changes nothing.
    MSIZE(2.5f);
    MARKER(255);
    MSIZE(-1.0f);
    MARKER(0);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 4/6/1 : 2.5000", "execute 8/0/255",
                                                  "control 71/0 status 0", "report 11/2 value -1",
                                                  "execute 8/0/0"}));
    float size = 0;
    DATMAR(size);
    EXPECT_EQ(size, 2.5f);
    // Every segment starts by sending the size again; no segment, no marker.
    ENDPIC();
    Since();
    MARKER(3);
    for (const auto& l : Since()) EXPECT_EQ(l.rfind("execute", 0), std::string::npos) << l;
    EXPECT_EQ(reports.back()[kErrNumber], 8);
    BGNPIC(2);
    Since();
    MARKER(3);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 4/6/1 : 2.5000",
                                                  "execute 5/1/0 : 0.0000 0.0000 0.0000",
                                                  "execute 8/0/3"}));
}

TEST_F(AreaTest, ClippedMarkers) {
    Open();
    WINDW(0, 10, 0, 10);
    CLICTL(1);
    LINE(10, 5, 0);
    Since();
    MARKER(1);   // on the edge: drawn
    EXPECT_EQ(Since().size(), 3u);
    LINE(10.001f, 5, 0);
    MARKER(1);   // just outside: left out
    LINE(5, -0.001f, 0);
    MARKER(1);
    EXPECT_TRUE(Since().empty());
    CLICTL(0);
    MARKER(1);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 5/1/0 : 5.0000 -0.0010 0.0000",
                                                  "execute 8/0/1"}));
}

// ---------------------------------------------------------------- colours

TEST_F(AreaTest, ColourIndexAndTables) {
    Open();
    COTIND(5);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 11/0/1 : 5"}));
    EXPECT_EQ(Core().colour_index, 5);
    BGNPIC(2);
    EXPECT_EQ(Core().colour_index, 1);
    Since();
    const float h[1] = {120}, l[1] = {0.5f}, sat[1] = {1};
    COTHLS(0, h, l, sat, 1);
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 11/1/4 : 0 0 255 0"}));
    // 40 entries: a run of 39 from index 0 and one of 1 from index 39; components truncated.
    std::vector<float> r(40), g(40, 0.999f), b(40, 0.5f);
    for (int k = 0; k < 40; ++k) r[k] = static_cast<float>(k) / 39.0f;
    COTRGB(0, r.data(), g.data(), b.data(), 40);
    const auto log = Since();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("execute 11/1/118 : 0 0 254 127 6 254 127 ", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "execute 11/1/4 : 39 255 254 127");
}

TEST_F(AreaTest, HueLightnessSaturation) {
    struct Case {
        float h, l, s;
        int r, g, b;
    };
    const Case cases[] = {
        {0, 0.5f, 1, 255, 0, 0},      {60, 0.5f, 1, 255, 255, 0},   {120, 0.5f, 1, 0, 255, 0},
        {240, 0.5f, 1, 0, 0, 255},    {360, 0.5f, 1, 255, 0, 0},    {0, 0.5f, 0, 127, 127, 127},
        {0, 0.25f, 1, 127, 0, 0},     {0, 0.75f, 1, 255, 127, 127}, {300, 0.75f, 0.5f, 223, 159, 223},
    };
    std::vector<float> h, l, s;
    std::string expected = "execute 11/1/28 : 3";
    for (const Case& c : cases) {
        h.push_back(c.h);
        l.push_back(c.l);
        s.push_back(c.s);
        expected += " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
    Open();
    COTHLS(3, h.data(), l.data(), s.data(), static_cast<std::int32_t>(h.size()));
    EXPECT_EQ(Since(), std::vector<std::string>{expected});
}

TEST_F(AreaTest, BadMarkerAndColourArgumentsEndTheProgram) {
    const float one[1] = {1}, half[1] = {0.5f}, over[1] = {1.01f}, below[1] = {-0.1f},
                hue[1] = {360.5f}, nan[1] = {std::nanf("")};
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<int> report;   // error, severity, routine, argument
    };
    const Case cases[] = {
        {"marker type 256", [] { MARKER(256); }, {11, 3, 146, 1}},
        {"marker type -1", [] { MARKER(-1); }, {11, 3, 146, 1}},
        {"colour index -1", [] { COTIND(-1); }, {11, 3, 200, 1}},
        {"colour index 32768", [] { COTIND(32768); }, {11, 3, 200, 1}},
        {"table index 32768", [&] { COTRGB(32768, one, one, one, 1); }, {11, 3, 201, 1}},
        {"count past the last index", [&] { COTRGB(32767, one, one, one, 1); }, {11, 3, 201, 5}},
        {"count 0", [&] { COTHLS(0, one, one, one, 0); }, {11, 3, 202, 5}},
        {"red above 1", [&] { COTRGB(0, over, half, half, 1); }, {11, 3, 201, 2}},
        {"green not a number", [&] { COTRGB(0, half, nan, half, 1); }, {11, 3, 201, 3}},
        {"blue below 0", [&] { COTRGB(0, half, half, below, 1); }, {11, 3, 201, 4}},
        {"hue above 360", [&] { COTHLS(0, hue, half, half, 1); }, {11, 3, 202, 2}},
        {"saturation below 0", [&] { COTHLS(0, one, half, below, 1); }, {11, 3, 202, 4}},
    };
    for (const Case& c : cases) {
        Fresh();
        Open();
        EXPECT_EQ(StopCode(c.call), 1) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(Brief(reports[0]), c.report) << c.what;
        for (const auto& l : Since()) EXPECT_EQ(l.rfind("execute 11/1/", 0), std::string::npos) << c.what;
    }
    Fresh();
    EXPECT_EQ(StopCode([&] { COTRGB(0, one, one, one, 1); }), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][kErrNumber] * 10 + reports[0][kErrSeverity], 43);   // no current device
}

}  // namespace
}  // namespace quillane
