// fill_bench: the kernel's hatching through POLY into a driver that only counts the words it
// receives. Case 1: type 4 (vertical lines) under a 1,000-point random curve, window x extent 30
// (1,002 vertices, 3,000 lines of two crossings). Case 2: type 6 (horizontal lines) over a
// 10,000-vertex circle in a window of extent 100 (10,000 lines). Baseline in the same run: a scan
// conversion written here with a sorted edge table and an active-edge list, producing the same
// hatch segments as command words into a vector. Prints the ratios fill/baseline (goal for
// case 1: at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/voxa.h"

namespace {

constexpr int kDriver = 57;   // serves list code 72

struct Polygon {
    std::vector<float> x, y;
    float extent;
    std::int32_t type;
    float angle;
};

const Polygon& Curve() {
    static const Polygon p = [] {
        Polygon q{{}, {}, 30.0f, 4, std::numbers::pi_v<float> / 2};
        std::mt19937 random(47);
        std::uniform_real_distribution<float> height(1.0f, 10.0f);
        for (int i = 0; i < 1000; ++i) {
            q.x.push_back(30.0f * static_cast<float>(i) / 999.0f);
            q.y.push_back(height(random));
        }
        q.x.insert(q.x.end(), {30.0f, 0.0f});
        q.y.insert(q.y.end(), {0.0f, 0.0f});
        return q;
    }();
    return p;
}

const Polygon& Circle() {
    static const Polygon p = [] {
        Polygon q{{}, {}, 100.0f, 6, 0.0f};
        for (int i = 0; i < 10000; ++i) {
            const double a = 2 * std::numbers::pi * i / 10000.0;
            q.x.push_back(static_cast<float>(50 + 50 * std::cos(a)));
            q.y.push_back(static_cast<float>(50 + 50 * std::sin(a)));
        }
        return q;
    }();
    return p;
}

std::int64_t words_received = 0;

void CountingDriver(std::int32_t& operation) {
    if (operation == 2) words_received += quillane::VxBuffer()[0];
}

void Fill(benchmark::State& state, const Polygon& p) {
    using namespace quillane;
    VxResetForTests();
    VxInstallDriver(kDriver, CountingDriver);
    NITDEV(72);
    WINDW(0, p.extent, 0, p.extent);
    BGNPIC(1);
    for (auto _ : state) {
        words_received = 0;
        POLY(p.x.data(), p.y.data(), static_cast<std::int32_t>(p.x.size()), p.type);
        benchmark::DoNotOptimize(words_received);
    }
    state.counters["words"] = static_cast<double>(words_received);
    ENDPIC();
    VxResetForTests();
}

// Sorted edge table and active-edge list: edges by upper end, the active list kept for each
// line, its crossings sorted by x, then a move and a draw word with three operands each.
void Baseline(benchmark::State& state, const Polygon& p) {
    struct Edge {
        float top, bottom, x0, y0, x1, y1;
    };
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    const std::size_t n = p.x.size();
    std::vector<std::int32_t> words;
    std::vector<Edge> edges(n);
    std::vector<float> rx(n), ry(n);
    std::vector<const Edge*> active;
    std::vector<float> cross;
    for (auto _ : state) {
        words.clear();
        for (std::size_t k = 0; k < n; ++k) {
            rx[k] = c * p.x[k] + s * p.y[k];
            ry[k] = -s * p.x[k] + c * p.y[k];
        }
        float ymin = ry[0], ymax = ry[0];
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = (k + 1) % n;
            edges[k] = {std::max(ry[k], ry[j]), std::min(ry[k], ry[j]), rx[k], ry[k], rx[j], ry[j]};
            ymin = std::min(ymin, ry[k]);
            ymax = std::max(ymax, ry[k]);
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top > b.top; });
        std::size_t next = 0;
        active.clear();
        bool backwards = false;
        for (auto i = static_cast<std::int64_t>(std::floor(ymax / 0.01f)); ; --i) {
            const float y = static_cast<float>(i) * 0.01f;
            if (y < ymin) break;
            std::erase_if(active, [y](const Edge* e) { return !(e->bottom < y); });
            for (; next < n && edges[next].top >= y; ++next)
                if (edges[next].bottom < y) active.push_back(&edges[next]);
            cross.clear();
            for (const Edge* e : active) {
                const float t = (y - e->y0) / (e->y1 - e->y0);
                cross.push_back((1 - t) * e->x0 + t * e->x1);
            }
            std::sort(cross.begin(), cross.end());
            for (std::size_t q = 0; q + 1 < cross.size(); q += 2) {
                const float a = backwards ? cross[q + 1] : cross[q];
                const float b = backwards ? cross[q] : cross[q + 1];
                for (const auto& [word, xr] : {std::pair{21, a}, std::pair{53, b}}) {
                    words.push_back(word);
                    words.push_back(quillane::VxRealWord(c * xr - s * y));
                    words.push_back(quillane::VxRealWord(s * xr + c * y));
                    words.push_back(quillane::VxRealWord(0.0f));
                }
            }
            backwards = !backwards;
        }
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["words"] = static_cast<double>(words.size());
}

void BM_BaselineCurve(benchmark::State& state) { Baseline(state, Curve()); }
void BM_FillCurve(benchmark::State& state) { Fill(state, Curve()); }
void BM_BaselineCircle(benchmark::State& state) { Baseline(state, Circle()); }
void BM_FillCircle(benchmark::State& state) { Fill(state, Circle()); }

BENCHMARK(BM_BaselineCurve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillCurve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineCircle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillCircle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const double curve = times.time("BM_BaselineCurve"), circle = times.time("BM_BaselineCircle");
        if (curve > 0)
            std::printf("hatched curve  / baseline: %.2f (goal: at most 3)\n", times.time("BM_FillCurve") / curve);
        if (circle > 0)
            std::printf("hatched circle / baseline: %.2f\n", times.time("BM_FillCircle") / circle);
    });
}
