// kestra_bench: the display manager's data vector store at its limits. DWKVEC of the first of
// 100 vectors that fill the 120,000-word pool (the other 118,800 words move down), beside a plain
// memmove of the same words; DWWVRG over one 120,000-word vector of a curve in the selected
// graph, beside a plain min/max loop over the same words. Prints the ratios (goal: at most 2).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "kestra/kestra.h"

namespace {

constexpr std::int32_t kWords = 120000;
constexpr std::int32_t kVectors = 100;
constexpr std::int32_t kLength = kWords / kVectors;

const std::vector<float>& RandomWords() {
    static const std::vector<float> words = [] {
        std::vector<float> w(kWords);
        std::mt19937 random(65);
        std::uniform_real_distribution<float> u(-1e6f, 1e6f);
        for (float& v : w) v = u(random);
        return w;
    }();
    return words;
}

void FillStore() {
    const std::vector<float>& w = RandomWords();
    quillane::DWKVEC(-1);
    for (std::int32_t k = 0; k < kVectors; ++k) {
        std::int32_t id = 0, status = 0;
        quillane::DWNVEC(id, kLength, w.data() + k * kLength, status);
    }
}

void BM_DeleteFirstVector(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FillStore();
        state.ResumeTiming();
        quillane::DWKVEC(1);
    }
    quillane::DWKVEC(-1);
}

void BM_Memmove(benchmark::State& state) {
    std::vector<std::int32_t> pool(kWords);
    std::memcpy(pool.data(), RandomWords().data(), sizeof(float) * kWords);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(pool.data(), RandomWords().data(), sizeof(float) * kLength);
        state.ResumeTiming();
        std::memmove(pool.data(), pool.data() + kLength, sizeof(std::int32_t) * (kWords - kLength));
        benchmark::DoNotOptimize(pool.data());
    }
}

// One curve of one 120,000-word Y vector (an empty X vector) in a selected graph display.
std::int32_t OneLongCurve() {
    using namespace quillane;
    std::int32_t status = 0;
    DWINIT("BENCH", "1.0", "", 18, status);
    DWNDIS("GRAPH", "BENCH", status);
    DWSDIS("GRAPH", "BENCH", status);
    std::int32_t xid = 0, yid = 0, cid = 0;
    DWNVEC(xid, 0, nullptr, status);
    DWNVEC(yid, kWords, RandomWords().data(), status);
    DWNCUR(xid, yid, -1, -1, "long", cid, status);
    DWOCUR("ADD", cid, "Points", status);
    return cid;
}

void BM_ValueRange(benchmark::State& state) {
    const std::int32_t cid = OneLongCurve();
    float minimum = 0, maximum = 0;
    for (auto _ : state) {
        std::int32_t status = 0;
        quillane::DWWVRG("Y", cid, minimum, maximum, status);
        benchmark::DoNotOptimize(minimum);
        benchmark::DoNotOptimize(maximum);
    }
}

void BM_MinMaxLoop(benchmark::State& state) {
    const std::vector<float>& w = RandomWords();
    for (auto _ : state) {
        float minimum = 1.7014118E38f, maximum = -1.7014118E38f;
        for (const float v : w) {
            if (v < minimum) minimum = v;
            if (v > maximum) maximum = v;
        }
        benchmark::DoNotOptimize(minimum);
        benchmark::DoNotOptimize(maximum);
    }
}

BENCHMARK(BM_Memmove)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_DeleteFirstVector)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_MinMaxLoop)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ValueRange)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const struct {
            const char* name;
            const char* baseline;
        } pairs[] = {{"BM_DeleteFirstVector", "BM_Memmove"}, {"BM_ValueRange", "BM_MinMaxLoop"}};
        for (const auto& p : pairs) {
            const double base = times.time(std::string(p.baseline) + "/iterations:2000");
            if (base <= 0) continue;
            std::printf("%-22s / %-14s: %.2f (goal: at most 2)\n", p.name, p.baseline,
                        times.time(std::string(p.name) + "/iterations:2000") / base);
        }
    });
}
