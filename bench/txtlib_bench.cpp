// txtlib_bench: 10^6 reals written as text in the compact "Pretty" form and with an explicit
// E format, beside snprintf of the same values in the same run. Prints the ratios
// ours/snprintf (above 1: we are slower).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "support/txtlib/txtlib.h"

namespace {

constexpr int kValues = 1000000;

const std::vector<float>& Values() {
    static const std::vector<float> values = [] {
        std::vector<float> v(kValues);
        for (int i = 0; i < kValues; ++i)
            v[i] = static_cast<float>(std::pow(10.0, (i % 13) - 6) * (1.0 + (i % 997) / 997.0)) *
                   ((i % 3 == 0) ? -1.0f : 1.0f);
        return v;
    }();
    return values;
}

// Writes every value under FORM, as the text of a field of 16 characters.
void rtotxt_all(benchmark::State& state, const char* form) {
    std::string text(16, ' ');
    std::int32_t length = 0;
    for (auto _ : state) {
        for (float v : Values()) {
            quillane::RTOTXT(v, "Left", form, 0, text, 16, length);
            benchmark::DoNotOptimize(text.data());
        }
    }
}

void BM_Pretty(benchmark::State& state) { rtotxt_all(state, "Pretty"); }

void BM_ExplicitE(benchmark::State& state) { rtotxt_all(state, "(1PE14.6)"); }

void BM_Snprintf(benchmark::State& state) {
    char buf[32];
    for (auto _ : state) {
        for (float v : Values()) {
            std::snprintf(buf, sizeof buf, "%14.6E", static_cast<double>(v));
            benchmark::DoNotOptimize(buf);
        }
    }
}

BENCHMARK(BM_Pretty)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExplicitE)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_Snprintf/iterations:3");
        if (base <= 0) return;
        std::printf("Pretty / snprintf:     %.2f\n", times.time("BM_Pretty/iterations:3") / base);
        std::printf("(1PE14.6) / snprintf:  %.2f\n", times.time("BM_ExplicitE/iterations:3") / base);
    });
}
