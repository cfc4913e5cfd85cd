// graphics/charts/surface/tests/surface_fixture.h: the surface tests' fixture: the chart tests'
// capture device and error reports, with golden files of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/chart2d/tests/chart_fixture.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/surface.h"

namespace quillane::surfacetest {

inline void ExpectGolden(const std::string& name, const std::string& actual) {
    coretest::ExpectGoldenIn("graphics/charts/surface/tests/data", name, actual);
}

// A short stand-in for a long driver log in a golden file: its line count, the line count of
// each command kind, and a 64-bit FNV-1a digest of the whole text. Any changed word changes it.
inline std::string Digest(const std::vector<std::string>& log) {
    std::uint64_t h = 1469598103934665603ull;
    std::size_t draws = 0, moves = 0;
    for (const std::string& l : log) {
        for (unsigned char c : l) h = (h ^ c) * 1099511628211ull;
        h = (h ^ '\n') * 1099511628211ull;
        int sub = 0;
        if (std::sscanf(l.c_str(), "execute 5/%d/", &sub) == 1) ++((sub & 2) != 0 ? draws : moves);
    }
    char text[160];
    std::snprintf(text, sizeof text, "log lines %zu, line moves %zu, line draws %zu, digest %016llx\n", log.size(),
                  moves, draws, static_cast<unsigned long long>(h));
    return text;
}

// The page point of a surface point under the view of the last set-up.
inline std::array<float, 2> Page(float x, float y, float z) {
    BGNTRN();
    MODTRN(0);
    COMP(chart_detail::Chart().surface.view.data());
    float px = 0, py = 0, pz = 0;
    USRWIN(x, y, z, px, py, pz);
    ENDTRN();
    return {px, py};
}

class SurfaceTest : public charttest::ChartTest {
protected:
    // The error reports written since the report had size before, after a line "== what".
    std::string ReportSince(const std::string& what, std::size_t before) const {
        return "== " + what + "\n" + Report().substr(before);
    }
    // Runs each call on a newly opened device: each must end the program and release the
    // device. Returns the reports, each after a line "== what".
    std::string FatalReports(
        const std::vector<std::pair<const char*, std::function<void()>>>& calls) const {
        std::string all;
        for (const auto& [what, call] : calls) {
            Restart();
            Open();
            all += FatalReport(what, call);
            EXPECT_EQ(VxSlotDriver(1), 0) << what << ": the device is released";
        }
        return all;
    }
};

}  // namespace quillane::surfacetest
