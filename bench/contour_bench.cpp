// contour_bench: PLOCON on a 400 x 400 matrix (a sum of sines) with 50 and with 1000 levels, and
// on a spiral surface whose one level is a single long line, into a driver that only counts the
// words it receives. Baseline in the same run: one marching-squares pass over the cells that
// gives each cell's crossings with all its levels, written here, producing the same crossing
// points without labels and handing them to CHPEN as well. Prints the time ratios (goal for 50 levels: at most 3).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace {

using namespace quillane;

constexpr int kDriver = 57;   // serves list code 72
std::int64_t words = 0;

void CountingDriver(std::int32_t& operation) {
    if (operation == 2) words += VxBuffer()[0];
}

void Open() {
    VxResetForTests();
    ChrResetForTests();
    VxInstallDriver(kDriver, CountingDriver);
    NITDEV(72);
    BGNPIC(1);
    DEFPAG(0, 1, 1);
    DEFPAG(0, 1, 2);
}

// One pass over the cells: each cell's levels are those between its lowest and highest corner,
// found by their index, and its crossings with each go to CHPEN, a segment a cell (no joining).
void PlainPass(const std::vector<float>& z, int n, float lo, float step, int levels) {
    const float d = 0.7f / static_cast<float>(n - 1);
    const auto at = [&](int i, int j) { return z[static_cast<std::size_t>(j) * n + i]; };
    const float cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const float c[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            const float low = std::min({c[0], c[1], c[2], c[3]}), high = std::max({c[0], c[1], c[2], c[3]});
            // Levels v with low < v <= high cross the cell.
            const int first = std::max(0, static_cast<int>(std::floor((low - lo) / step)));
            const int last = std::min(levels - 1, static_cast<int>(std::floor((high - lo) / step)));
            for (int l = first; l <= last; ++l) {
                const float v = lo + static_cast<float>(l) * step;
                if (!(low < v && v <= high)) continue;
                float px[4], py[4];
                int k = 0;
                for (int e = 0; e < 4; ++e) {
                    const float a = c[e], b = c[(e + 1) % 4];
                    if ((a >= v) == (b >= v)) continue;
                    const float r = (v - a) / (b - a);
                    px[k] = 0.15f + (static_cast<float>(i) + cx[e] + r * (cx[(e + 1) % 4] - cx[e])) * d;
                    py[k] = 0.15f + (static_cast<float>(j) + cy[e] + r * (cy[(e + 1) % 4] - cy[e])) * d;
                    ++k;
                }
                for (int p = 0; p + 1 < k; p += 2) {
                    CHPEN(px[p], py[p], 0);
                    CHPEN(px[p + 1], py[p + 1], 1);
                }
            }
        }
    }
}

double Time(void (*run)(const std::vector<float>&, int, float, float, int), const std::vector<float>& z, int n,
            float lo, float step, int levels) {
    double best = 1e30;
    for (int rep = 0; rep < 3; ++rep) {
        Open();
        const auto t0 = std::chrono::steady_clock::now();
        run(z, n, lo, step, levels);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ENDPIC();
    }
    return best;
}

void Contours(const std::vector<float>& z, int n, float lo, float step, int levels) {
    static std::vector<std::int32_t> work;
    const int nwork = n * n + 300 * levels;
    work.assign(static_cast<std::size_t>(nwork), 0);
    PLOCON(z.data(), n, n, lo, lo + step * static_cast<float>(levels - 1), step, 1, work.data(), nwork);
}

}  // namespace

int main() {
    const int n = 400;
    std::vector<float> sines(static_cast<std::size_t>(n) * n), spiral(sines.size());
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = 10.0f * static_cast<float>(i) / (n - 1), y = 10.0f * static_cast<float>(j) / (n - 1);
            sines[static_cast<std::size_t>(j) * n + i] = std::sin(x) + std::sin(1.3f * y) + 0.5f * std::sin(0.7f * (x + y));
            const float u = x - 5.0f, w = y - 5.0f;
            // Level 0 of r - 0.3 theta' is one spiral line (theta' unwrapped by the turns of r).
            const float r = std::hypot(u, w), t = std::atan2(w, u) + static_cast<float>(M_PI);
            const float turns = std::floor((r - 0.3f * t) / (0.6f * static_cast<float>(M_PI)));
            spiral[static_cast<std::size_t>(j) * n + i] = r - 0.3f * (t + 2.0f * static_cast<float>(M_PI) * turns) - 0.1f;
        }
    }
    struct Case {
        const char* what;
        const std::vector<float>* z;
        float lo, step;
        int levels;
    };
    const Case cases[] = {
        {"400 x 400, 50 levels", &sines, -2.4f, 4.8f / 49.0f, 50},
        {"400 x 400, 1000 levels", &sines, -2.4f, 4.8f / 999.0f, 1000},
        {"400 x 400 spiral, one long line", &spiral, 0.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        const double plocon = Time(Contours, *c.z, n, c.lo, c.step, c.levels);
        const double plain = Time(PlainPass, *c.z, n, c.lo, c.step, c.levels);
        std::printf("%-34s PLOCON %8.4f s  plain pass %8.4f s  ratio %.2f%s\n", c.what, plocon, plain,
                    plocon / plain, c.levels == 50 ? " (goal: at most 3)" : "");
    }
    return 0;
}
