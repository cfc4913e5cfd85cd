// voxa_bench: 10^6 LINE segments between random points through the graphics core, with clipping
// off and on, under a 2D window and under a perspective view, into a driver that only counts
// the words it receives. Baseline in the same run: a plain loop that multiplies each point by
// the same matrix, divides by w and appends the same command words to a vector. Prints the
// ratios pipeline/baseline (goal: at most 4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/voxa.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kDriver = 57;   // serves list code 72

struct Points {
    std::vector<float> x, y;
};

const Points& RandomPoints() {
    static const Points points = [] {
        Points p;
        std::mt19937 random(45);
        std::uniform_real_distribution<float> ux(-10.0f, 110.0f), uy(-5.0f, 55.0f);
        for (int i = 0; i < kLines; ++i) {
            p.x.push_back(ux(random));
            p.y.push_back(uy(random));
        }
        return p;
    }();
    return points;
}

std::int64_t words_received = 0;

void CountingDriver(std::int32_t& operation) {
    if (operation == 2) words_received += quillane::VxBuffer()[0];
}

void Pipeline(benchmark::State& state, bool perspective, bool clip) {
    using namespace quillane;
    VxResetForTests();
    VxInstallDriver(kDriver, CountingDriver);
    NITDEV(72);
    if (perspective) {
        WINDW3(-60, 60, -60, 60, -1000, 1000);
        XLAT3(-50, -25, 0);
        PERS(10, 20, 200);
    } else {
        WINDW(0, 100, 0, 50);
    }
    CLICTL(clip ? 1 : 0);
    BGNPIC(1);
    const Points& p = RandomPoints();
    for (auto _ : state) {
        words_received = 0;
        LINE(p.x[0], p.y[0], 0);
        for (int i = 1; i < kLines; ++i) LINE(p.x[i], p.y[i], 1);
        benchmark::DoNotOptimize(words_received);
    }
    state.counters["words"] = static_cast<double>(words_received);
    ENDPIC();
    VxResetForTests();
}

void BM_Lines2D(benchmark::State& state) { Pipeline(state, false, false); }
void BM_Lines2DClipped(benchmark::State& state) { Pipeline(state, false, true); }
void BM_LinesPerspective(benchmark::State& state) { Pipeline(state, true, false); }
void BM_LinesPerspectiveClipped(benchmark::State& state) { Pipeline(state, true, true); }

// The plain loop: every point times one matrix, divided by w, then a draw word and its three
// operands appended.
void BM_Baseline(benchmark::State& state) {
    const Points& p = RandomPoints();
    float m[16];
    quillane::IDNM44(m);
    m[11] = -1.0f / 200.0f;   // a perspective row
    m[12] = -50.0f;
    m[13] = -25.0f;
    std::vector<std::int32_t> words;
    words.reserve(4 * kLines + 8);
    for (auto _ : state) {
        words.clear();
        for (int i = 0; i < kLines; ++i) {
            const float x = p.x[i], y = p.y[i];
            float q[4];
            for (int r = 0; r < 4; ++r) q[r] = m[r] * x + m[4 + r] * y + m[12 + r];
            words.push_back(53);
            words.push_back(quillane::VxRealWord(q[0] / q[3]));
            words.push_back(quillane::VxRealWord(q[1] / q[3]));
            words.push_back(quillane::VxRealWord(q[2] / q[3]));
        }
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["words"] = static_cast<double>(words.size());
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lines2D)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lines2DClipped)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinesPerspective)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinesPerspectiveClipped)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_Baseline/iterations:3");
        if (base <= 0) return;
        for (const char* name : {"BM_Lines2D", "BM_Lines2DClipped", "BM_LinesPerspective",
                                 "BM_LinesPerspectiveClipped"})
            std::printf("%-28s / baseline: %.2f (goal: at most 4)\n", name,
                        times.time(std::string(name) + "/iterations:3") / base);
    });
}
