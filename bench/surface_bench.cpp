// surface_bench: PLOMA3 on synthetic surfaces of 400 x 400 and 1000 x 1000 nodes (a sum of sines,
// and the same with undefined pits) under the display manager's view (VUSCA with Dx/Dy for y and
// 0.5 Dx/Dz for z, VUAND(50, 40, 1/(5 diagonal))), into a driver that only counts the words it
// receives. Baseline in the same run: the same mesh with the hidden-line switch off, every
// segment sent through LINE3. Three runs of each in a random interleaving; prints the ratios of
// the medians (goal at 400 x 400: at most 20), how the ratio grows from 400 x 400 to 1000 x 1000
// (goal: at most 1.5 times), the M3VIS calls, the segments drawn and the node-state map's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace {

using namespace quillane;

constexpr int kDriver = 57;   // serves list code 72
constexpr float kExtent = 10.0f;

std::int64_t words = 0;
std::int64_t draws = 0;

void CountingDriver(std::int32_t& operation) {
    if (operation != 2) return;
    const std::int32_t* b = VxBuffer();
    words += b[0];
    // A line command whose sub-type has the draw bit.
    if (b[0] > 1 && (b[1] & 15) == 5 && ((b[1] >> 4) & 2) != 0) ++draws;
}

// A sum of sines on n x n nodes over 0..10 x 0..10; with pits, discs of undefined heights.
const std::vector<float>& Surface(int n, bool pits) {
    static std::map<std::pair<int, bool>, std::vector<float>> made;
    auto& z = made[{n, pits}];
    if (!z.empty()) return z;
    z.resize(static_cast<std::size_t>(n) * n);
    const float step = kExtent / static_cast<float>(n - 1);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * step, y = static_cast<float>(j) * step;
            float h = std::sin(x) + std::sin(1.3f * y) + 0.5f * std::sin(0.7f * (x + y));
            if (pits) {
                for (const auto& c : {std::pair{2.5f, 2.5f}, std::pair{7.0f, 4.0f}, std::pair{4.0f, 7.5f}})
                    if (std::hypot(x - c.first, y - c.second) < 0.8f) h = 1.0e30f;
            }
            z[static_cast<std::size_t>(j) * n + i] = h;
        }
    }
    return z;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Plot(benchmark::State& state, bool hidden) {
    const int n = static_cast<int>(state.range(0));
    const bool pits = state.range(1) != 0;
    const std::vector<float>& z = Surface(n, pits);
    std::vector<std::int32_t> work(static_cast<std::size_t>(n) * n + 100);
    VxResetForTests();
    ChrResetForTests();
    VxInstallDriver(kDriver, CountingDriver);
    NITDEV(72);
    BGNPIC(1);
    // The display manager's view of a surface: the height range from the data.
    float lo = 1.0e30f, hi = -1.0e30f;
    for (float h : z)
        if (h < 1.0e30f) lo = std::min(lo, h), hi = std::max(hi, h);
    const float dx = kExtent, dy = kExtent, dz = hi - lo;
    VUSCA(dx / dy, 2);
    VUSCA(0.5f * dx / dz, 3);
    VUAND(50, 40, 1.0f / (5.0f * std::sqrt(dx * dx + dy * dy + dz * dz)));
    chart_detail::Chart().surface.hidden = hidden;
    for (auto _ : state) {
        words = draws = 0;
        M3VisCallsReset();
        PLOMA3(z.data(), n, n, 0, kExtent, 0, kExtent, work.data(), static_cast<std::int32_t>(work.size()));
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["segments"] = static_cast<double>(draws);
    state.counters["m3vis"] = static_cast<double>(M3VisCalls());
    if (hidden) {
        // The node states alone (the M3VIS calls of the map), timed apart.
        const auto start = std::chrono::steady_clock::now();
        M3MESH(z.data(), n, work.data(), false);
        state.counters["map_seconds"] = Seconds(std::chrono::steady_clock::now() - start);
    }
    ENDPIC();
    VxResetForTests();
    ChrResetForTests();
}

void BM_Hidden(benchmark::State& state) { Plot(state, true); }
void BM_Baseline(benchmark::State& state) { Plot(state, false); }

BENCHMARK(BM_Hidden)->Args({400, 0})->Args({400, 1})->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_Baseline)->Args({400, 0})->Args({400, 1})->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_Hidden)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Baseline)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& r) {
        std::map<std::string, double> ratio;   // by pits, then size
        for (const char* size : {"400", "1000"}) {
            for (const char* pits : {"0", "1"}) {
                const std::string args = std::string(size) + "/" + pits;
                const std::string suffix = std::string("/") + args + "/iterations:";
                double hidden = 0, base = 0;
                for (const char* it : {"1", "2", "5"}) {
                    if (hidden == 0) hidden = r.time("BM_Hidden" + suffix + it);
                    if (base == 0) base = r.time("BM_Baseline" + suffix + it);
                }
                if (hidden == 0 || base == 0) continue;
                std::printf("PLOMA3 %s x %s%s: hidden/baseline = %.1f%s\n", size, size,
                            pits[0] == '1' ? " with pits" : "", hidden / base,
                            std::string(size) == "400" ? " (goal: at most 20)" : "");
                ratio[std::string(pits) + size] = hidden / base;
            }
        }
        for (const char* pits : {"0", "1"}) {
            const double small = ratio[std::string(pits) + "400"], large = ratio[std::string(pits) + "1000"];
            if (small > 0 && large > 0)
                std::printf("ratio at 1000 x 1000 / ratio at 400 x 400%s = %.2f (goal: at most 1.5)\n",
                            pits[0] == '1' ? " with pits" : "", large / small);
        }
    });
}
