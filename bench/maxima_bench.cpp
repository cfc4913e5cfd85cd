// maxima_bench: the short-term maximum lists fed as the Maximum variant of the short-term
// response table feeds them, one MAXRDW per (Tz, response) pair, beside a plain hash map keeping
// the largest level per spectrum and per wave direction of the same offers in the same run, given
// each record's direction and spectrum range as parsed numbers.
// 1,000, 10,000 and 100,000 records of 100 pairs, over 1,000 spectrum labels (ten spectrum ranges
// of 100 spectra) and 36 wave directions. Printing the lists is not timed: it happens once per
// response variable, not once per offer. Prints each ratio lists / hash map and how the ratios
// and the times grow with the records (goal: within 2 times the hash map, linear in the records).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_ratio.h"
#include "presentation/tables/maxima.h"

namespace {

using namespace quillane;

constexpr int kPairs = 100;
constexpr int kRanges = 10;
constexpr int kDirections = 36;
constexpr const char* kPrefixes[kRanges] = {"SA", "SB", "SC", "SD", "SE", "SF", "SG", "SH", "SI", "SJ"};

// The first line of each record's descriptive text and its levels, as the model file holds them.
// The direction and spectrum range of each record are what its text says, parsed once as the
// program has them.
struct Records {
    std::vector<std::string> texts;
    std::vector<float> levels;   // kPairs per record
    std::vector<float> directions;
    std::vector<std::int32_t> ranges;
};

const Records& Data(int count) {
    static std::unordered_map<int, Records> made;
    Records& r = made[count];
    if (!r.texts.empty()) return r;
    std::uint32_t seed = 12345u;
    for (int i = 0; i < count; ++i) {
        const int range = (i / kDirections) % kRanges;
        char line[80];
        std::snprintf(line, sizeof line, "HEAVE   Dir=%.1f  %s1-%s100", 10.0 * (i % kDirections),
                      kPrefixes[range], kPrefixes[range]);
        r.texts.emplace_back(line);
        r.directions.push_back(std::strtof(std::strstr(line, "Dir=") + 4, nullptr));
        r.ranges.push_back(range);
        for (int p = 0; p < kPairs; ++p) {
            seed = seed * 1664525u + 1013904223u;
            r.levels.push_back(static_cast<float>(seed >> 8) / 16777216.0f * 10.0f);
        }
    }
    return r;
}

void BM_MaximumLists(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Records& r = Data(count);
    for (auto _ : state) {
        MaxListsStart(0);
        for (int i = 0; i < count; ++i)
            for (int p = 0; p < kPairs; ++p)
                MAXRDW(i + 1, r.texts[static_cast<std::size_t>(i)],
                       r.levels[static_cast<std::size_t>(i) * kPairs + static_cast<std::size_t>(p)], p + 1, -1.0f, kPairs);
        benchmark::DoNotOptimize(MaxPerSpectrum().data());
    }
    state.counters["spectra"] = static_cast<double>(MaxPerSpectrum().size());
    state.counters["directions"] = static_cast<double>(MaxPerDirection().size());
}

// The same offers in two hash maps, from the records' parsed numbers: the spectrum of an offer is
// its range and pair number, the direction its angle in thousandths of a degree.
struct Best {
    float level = -1.0f;
    float direction = 0.0f;
    std::int32_t number = 0;
};

void BM_HashMap(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Records& r = Data(count);
    std::unordered_map<std::int64_t, Best> by_label;
    std::unordered_map<std::int64_t, Best> by_direction;
    for (auto _ : state) {
        by_label.clear();
        by_direction.clear();
        for (int i = 0; i < count; ++i) {
            const float direction = r.directions[static_cast<std::size_t>(i)];
            const std::int64_t range = r.ranges[static_cast<std::size_t>(i)];
            const std::int64_t angle = std::lround(direction * 1000.0f);
            for (int p = 0; p < kPairs; ++p) {
                const float level = r.levels[static_cast<std::size_t>(i) * kPairs + static_cast<std::size_t>(p)];
                Best& s = by_label[range * kPairs + p];
                if (level > s.level) s = {level, direction, i + 1};
                Best& d = by_direction[angle];
                if (level > d.level) d = {level, direction, i + 1};
            }
        }
        benchmark::DoNotOptimize(by_label.size());
    }
    state.counters["spectra"] = static_cast<double>(by_label.size());
    state.counters["directions"] = static_cast<double>(by_direction.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
}
BENCHMARK(BM_MaximumLists)->Apply(Sizes);
BENCHMARK(BM_HashMap)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                            [](const quillane::bench::RatioReporter& times) {
        const int sizes[] = {1000, 10000, 100000};
        double lists[3] = {}, map[3] = {};
        std::printf("\nrecords   lists (ms)   hash map (ms)   lists / hash map  (goal <= 2)\n");
        for (int i = 0; i < 3; ++i) {
            const std::string args = "/" + std::to_string(sizes[i]);
            lists[i] = times.time("BM_MaximumLists" + args);
            map[i] = times.time("BM_HashMap" + args);
            if (lists[i] <= 0 || map[i] <= 0) continue;
            std::printf("%7d   %10.2f   %13.2f   %16.2f\n", sizes[i], lists[i], map[i], lists[i] / map[i]);
        }
        std::printf("growth per 10 times the records (10 = linear):\n");
        for (int i = 1; i < 3; ++i) {
            if (lists[i - 1] <= 0 || map[i - 1] <= 0 || lists[i] <= 0 || map[i] <= 0) continue;
            std::printf("  %6d -> %6d: lists %.2f, hash map %.2f, ratio %.2f -> %.2f\n", sizes[i - 1], sizes[i],
                        lists[i] / lists[i - 1], map[i] / map[i - 1], lists[i - 1] / map[i - 1], lists[i] / map[i]);
        }
    });
}
