// windraw_bench: the window layer's drawing into a 1280 by 1024 memory raster: 1,000,000 random
// segments up to 100 pixels long with pens of width 1 and 3, and 10,000 five-pointed stars as
// polygons. Baseline in the same run: a plain loop that stores as many pixels as the segments
// have steps along their major axes. Prints the ratios lines/baseline (goal for width 1: at most 3).
// Each is run five times, the repetitions of all interleaved, and the medians compared: on a
// shared machine the baseline alone varied from 27 to 47 ms between single runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/win/draw.h"
#include "platform/win/raster.h"

namespace {

using namespace quillane::win;

constexpr int kWidth = 1280, kHeight = 1024;

struct Segments {
    std::vector<Point> ends;   // two a segment
    std::int64_t steps = 0;    // the sum of the major-axis lengths
};

const Segments& RandomSegments() {
    static const Segments s = [] {
        Segments q;
        std::mt19937 random(75);
        std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
        std::uniform_real_distribution<double> length(0, 100), angle(0, 2 * std::numbers::pi);
        for (int i = 0; i < 1'000'000; ++i) {
            const Point a{x(random), y(random)};
            const double l = length(random), t = angle(random);
            const Point b{a.x + static_cast<int>(std::lround(l * std::cos(t))),
                          a.y + static_cast<int>(std::lround(l * std::sin(t)))};
            q.ends.push_back(a);
            q.ends.push_back(b);
            q.steps += std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        }
        return q;
    }();
    return s;
}

std::vector<Point> Stars() {
    std::vector<Point> pts;
    std::mt19937 random(76);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), radius(5, 60);
    for (int i = 0; i < 10'000; ++i) {
        const Point c{x(random), y(random)};
        const int r = radius(random);
        for (int k = 0; k < 5; ++k) {   // every second point of a pentagon
            const double t = std::numbers::pi / 2 + 2 * (2 * std::numbers::pi / 5) * k;
            pts.push_back({c.x + static_cast<int>(std::lround(r * std::cos(t))),
                           c.y - static_cast<int>(std::lround(r * std::sin(t)))});
        }
    }
    return pts;
}

DcId Canvas() {
    ResetForTests();
    DcId dc = CreateMemoryDc();
    SelectBitmap(dc, CreateBitmap(kWidth, kHeight, 0xffffff));
    return dc;
}

void BM_Baseline(benchmark::State& state) {
    const Segments& s = RandomSegments();
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(kWidth) * kHeight, 0xffffff);
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.ends.size(); i += 2) {
            const Point a = s.ends[i], b = s.ends[i + 1];
            const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            std::uint32_t* p = raster.data() + std::min<std::size_t>(static_cast<std::size_t>(a.y) * kWidth + a.x,
                                                                     raster.size() - 100);
            for (int k = 0; k < n; ++k) p[k] = 0x123456;
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(raster.data());
    }
    state.counters["pixels"] = static_cast<double>(s.steps);
}

void BM_Lines(benchmark::State& state) {
    const Segments& s = RandomSegments();
    const DcId dc = Canvas();
    SetPen(dc, {PenStyle::kSolid, static_cast<int>(state.range(0)), 0x123456});
    for (auto _ : state)
        for (std::size_t i = 0; i < s.ends.size(); i += 2) Polyline(dc, std::span(&s.ends[i], 2));
    benchmark::DoNotOptimize(DcRaster(dc)->pixels.data());
}

void BM_Stars(benchmark::State& state) {
    static const std::vector<Point> stars = Stars();
    const DcId dc = Canvas();
    SetBrush(dc, {true, 0x2040c0});
    for (auto _ : state)
        for (std::size_t i = 0; i < stars.size(); i += 5) Polygon(dc, std::span(&stars[i], 5));
    benchmark::DoNotOptimize(DcRaster(dc)->pixels.data());
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Lines)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Stars)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                            [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_Baseline");
        if (base <= 0) return;
        std::printf("lines, width 1 / baseline: %.2f (goal: at most 3)\n", times.time("BM_Lines/1") / base);
        std::printf("lines, width 3 / baseline: %.2f\n", times.time("BM_Lines/3") / base);
        std::printf("10,000 stars   / baseline: %.2f\n", times.time("BM_Stars") / base);
    });
}
