// kestra_bench: the display manager's data vector store at its limits. DWKVEC of the first of
// 100 vectors that fill the 120,000-word pool (the other 118,800 words move down), beside a plain
// memmove of the same words; DWWVRG over one 120,000-word vector of a curve in the selected
// graph, beside a plain min/max loop over the same words. Prints the ratios (goal: at most 2) of
// the medians of five repetitions, interleaved with those of the baselines.
//
// DWDGRA with 50 Points curves of 1,001 points (one X vector, 50 Y vectors), a whole drawing
// cycle on the printer code into the capture kit's driver that drops its input, and (when the
// HP-GL/2 driver is linked in) into an HP-GL/2 plot file in a scratch folder; beside the same
// cycle in which a plain loop sends the same points straight to LINE under a window of their
// range. Prints the time per curve point and the ratios (goal: at most 3).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#if QUILLANE_BENCH_HPGL
#include "graphics/devices/hpgl/hpgl.h"
#endif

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
        // The whole pool put back, as the store is filled again before each delete: both
        // moves start from the same words in the same caches.
        std::memcpy(pool.data(), RandomWords().data(), sizeof(float) * kWords);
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

// ---------------------------------------------------------------- whole graphs

constexpr std::int32_t kCurves = 50;
constexpr std::int32_t kPoints = 1001;
constexpr double kCurvePoints = double{kCurves} * kPoints;
constexpr std::int32_t kPrinterCode = 6;   // a hardcopy device without a plot file
constexpr std::int32_t kHpglCode = 93;

struct Curves {
    std::vector<float> x;
    std::vector<std::vector<float>> y;
    float ymin = 0, ymax = 0;
};

// X = 0 .. 1000; curve k a sine wave lifted by k.
const Curves& GraphData() {
    static const Curves curves = [] {
        Curves c;
        for (std::int32_t i = 0; i < kPoints; ++i) c.x.push_back(static_cast<float>(i));
        for (std::int32_t k = 0; k < kCurves; ++k) {
            std::vector<float> y;
            for (std::int32_t i = 0; i < kPoints; ++i)
                y.push_back(static_cast<float>(k) + 0.8f * std::sin(0.02f * static_cast<float>(i + 7 * k)));
            c.y.push_back(std::move(y));
        }
        c.ymin = -0.8f;
        c.ymax = static_cast<float>(kCurves - 1) + 0.8f;
        return c;
    }();
    return curves;
}

// The graphics core and the display manager fresh, the dropping driver on the printer code,
// the device CODE chosen and a selected graph "BENCH" holding the 50 curves.
bool StartGraph(std::int32_t code) {
    using namespace quillane;
    // The message module started, its output (the plot file's open and close) thrown away.
    std::int32_t stars = 5, highest = 5;
    MESSAG(6, stars, highest);
    WdMsgStart("kestra_bench", 1);
    WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    KestraResetForTests();
    VxResetForTests();
    capture::Reset();
    VxInstallDriver(VxDriverNumber(kPrinterCode), capture::DROPDRV);
    // A landscape page: extents 1.4142 x 1, 0.2 m a unit, pixels of 0.0005 units.
    capture::For(VxDriverNumber(kPrinterCode)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
#if QUILLANE_BENCH_HPGL
    HpInstallDrivers();
#endif
    std::int32_t status = 0;
    DWINIT("BENCH", "1.0", "", 18, status);
    DWSDEV(code, status);
    if (status != 0) return false;
    DWNDIS("GRAPH", "BENCH", status);
    DWSDIS("GRAPH", "BENCH", status);
    const Curves& c = GraphData();
    std::int32_t xid = 0;
    DWNVEC(xid, kPoints, c.x.data(), status);
    for (const std::vector<float>& y : c.y) {
        std::int32_t yid = 0, cid = 0;
        DWNVEC(yid, kPoints, y.data(), status);
        DWNCUR(xid, yid, -1, -1, "", cid, status);
        DWOCUR("ADD", cid, "Points", status);
    }
    return status == 0;
}

void StopGraph() {
    std::int32_t status = 0;
    quillane::DWOFIL("CLOSE", status);
    quillane::KestraResetForTests();
    quillane::VxResetForTests();
    quillane::capture::Reset();
}

// The same 50 curves as plain polylines through LINE, under a window of their range.
void LineLoop() {
    using namespace quillane;
    const Curves& c = GraphData();
    WINDW(c.x.front(), c.x.back(), c.ymin, c.ymax);
    for (const std::vector<float>& y : c.y) {
        LINE(c.x[0], y[0], 0);
        for (std::int32_t i = 1; i < kPoints; ++i) LINE(c.x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 1);
    }
}

// One drawing cycle of the graph display, with DWDGRA or the plain loop in the middle; the
// plot file (if any) is closed after each cycle, so each cycle writes a whole file.
void Cycle(benchmark::State& state, std::int32_t code, bool graph) {
    using namespace quillane;
    if (!StartGraph(code)) {
        state.SkipWithError("the device is not installed");
        StopGraph();
        return;
    }
    std::int32_t drawn = 0;
    for (auto _ : state) {
        std::int32_t status = 0;
        DWBDRW(status);
        DWBDIS("GRAPH", "BENCH", status);
        if (graph) {
            DWDGRA(drawn);
        } else {
            LineLoop();
        }
        DWEDIS(status);
        DWEDRW(status);
        DWOFIL("CLOSE", status);
    }
    if (drawn != 0) state.SkipWithError("DWDGRA did not draw the graph");
    state.counters["points"] = kCurvePoints;
    std::error_code missing;
    const auto bytes = std::filesystem::file_size("BENCH.HPG2", missing);
    if (!missing) state.counters["file_bytes"] = static_cast<double>(bytes);
    StopGraph();
}

void BM_LinesDropped(benchmark::State& state) { Cycle(state, kPrinterCode, false); }
void BM_GraphDropped(benchmark::State& state) { Cycle(state, kPrinterCode, true); }
#if QUILLANE_BENCH_HPGL
void BM_LinesHpgl(benchmark::State& state) { Cycle(state, kHpglCode, false); }
void BM_GraphHpgl(benchmark::State& state) { Cycle(state, kHpglCode, true); }
#endif

BENCHMARK(BM_Memmove)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DeleteFirstVector)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MinMaxLoop)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ValueRange)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_LinesDropped)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_GraphDropped)->Unit(benchmark::kMillisecond)->Iterations(100);
#if QUILLANE_BENCH_HPGL
BENCHMARK(BM_LinesHpgl)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_GraphHpgl)->Unit(benchmark::kMillisecond)->Iterations(100);
#endif

}  // namespace

int main(int argc, char** argv) {
    // The plot files go to a scratch folder, removed at the end.
    char folder[] = "/tmp/kestra_bench.XXXXXX";
    const bool scratch = ::mkdtemp(folder) != nullptr && ::chdir(folder) == 0;
    const int result = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& times) {
        // Each pair with its iterations and goal; a graph pair also gets its time a curve point.
        const struct {
            const char* name;
            const char* baseline;
            const char* iterations;
            int goal;
            bool per_point;
        } pairs[] = {{"BM_DeleteFirstVector", "BM_Memmove", "/iterations:2000", 2, false},
                     {"BM_ValueRange", "BM_MinMaxLoop", "/iterations:2000", 2, false},
                     {"BM_GraphDropped", "BM_LinesDropped", "/iterations:100", 3, true},
                     {"BM_GraphHpgl", "BM_LinesHpgl", "/iterations:100", 3, true}};
        for (const auto& p : pairs) {
            const double base = times.time(std::string(p.baseline) + p.iterations);
            const double time = times.time(std::string(p.name) + p.iterations);
            if (base <= 0 || time <= 0) continue;
            std::printf("%-22s / %-15s: %.2f (goal: at most %d)", p.name, p.baseline, time / base, p.goal);
            if (p.per_point)
                std::printf("; %.1f ns against %.1f ns a curve point", time * 1e6 / kCurvePoints,
                            base * 1e6 / kCurvePoints);
            std::printf("\n");
        }
    });
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
