// bench/efsort_bench.cpp: the natural-order sort of names (EFSRTN) and the exchange sort EFSRT1 at
// two sizes, each beside std::sort of the same keys; prints the ratios and their growth.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "wavespec/wavespec.h"

namespace {

// Spectrum names as users make them: a few prefixes and running numbers, shuffled.
std::vector<std::string> names(int n) {
    // Both name benchmarks call this with the same n and, through the fixed seed, get the same
    // list in the same order, so the ratio compares equal work.
    std::vector<std::string> out;
    const char* prefixes[] = {"SEA", "WS", "JONS", "PM"};
    for (int i = 0; i < n; ++i) {
        // Entry i takes prefix i % 4 and number i / 4 + 1, so i = 5 gives WS2 and no name occurs
        // twice. At 20,000 names the numbers reach 5000, and the longest, JONS5000, just fills the
        // 8 characters that the resize allows.
        std::string name = std::string(prefixes[i % 4]) + std::to_string(i / 4 + 1);
        name.resize(8, ' ');
        out.push_back(name);
    }
    std::shuffle(out.begin(), out.end(), std::mt19937(11));
    return out;
}

void BM_Efsrtn(benchmark::State& state) {
    const auto base = names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The sort works on the list itself, so each pass needs a fresh shuffled copy; without it
        // the second pass would start from the first one's result. The baseline makes the same
        // copy inside its timed loop.
        auto list = base;
        quillane::EFSRTN(static_cast<int>(list.size()), list);
        benchmark::DoNotOptimize(list.data());
    }
}

// The baseline: the same names with their trailing numbers right-aligned (the comparison keys
// made once), sorted by std::sort.
void BM_StdSortNames(benchmark::State& state) {
    const auto base = names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto list = base;
        std::vector<std::string> keys(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string& s = list[i];
            // For an all-blank name find_last_not_of returns npos, and adding 1 wraps it to 0, so
            // used and digits are both 0 and the loop below stops at once.
            std::size_t used = s.find_last_not_of(' ') + 1, digits = used;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
            std::string number = s.substr(digits, used - digits);
            // The blanks go between prefix and number, so the key keeps the name's length. WS2
            // becomes WS, five blanks, 2, and WS12 becomes WS, four blanks, 12; a blank sorts
            // below a digit, so WS2 comes first, where plain text order would put WS12 first.
            keys[i] = s.substr(0, digits) + std::string(s.size() - digits - number.size(), ' ') + number;
        }
        std::vector<std::size_t> order(list.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Only indices move during the sort, so keys[i] keeps belonging to list[i] until the names
        // are gathered below.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<std::string> sorted(list.size());
        for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = std::move(list[order[k]]);
        benchmark::DoNotOptimize(sorted.data());
    }
}

std::vector<float> reals(int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    // The values 0 to n - 1 are distinct and exact in a float at these sizes, so there are no ties
    // to order.
    std::iota(v.begin(), v.end(), 0.0f);
    std::shuffle(v.begin(), v.end(), std::mt19937(5));
    return v;
}

void BM_Efsrt1(benchmark::State& state) {
    const auto base = reals(static_cast<int>(state.range(0)));
    std::vector<int> perm(base.size());
    for (auto _ : state) {
        auto a = base;
        quillane::EFSRT1(1, static_cast<int>(a.size()), a.data(), perm.data());
        benchmark::DoNotOptimize(perm.data());
    }
}

void BM_StdSortReals(benchmark::State& state) {
    const auto base = reals(static_cast<int>(state.range(0)));
    std::vector<int> perm(base.size());
    for (auto _ : state) {
        auto a = base;
        // The permutation counts from 1, hence the - 1 wherever it indexes a.
        std::iota(perm.begin(), perm.end(), 1);
        std::sort(perm.begin(), perm.end(), [&](int x, int y) { return a[x - 1] < a[y - 1]; });
        std::vector<float> sorted(a.size());
        for (std::size_t k = 0; k < a.size(); ++k) sorted[k] = a[perm[k] - 1];
        benchmark::DoNotOptimize(sorted.data());
    }
}

// These must match the Arg values of the registrations below, because main builds the names it
// looks up from them, such as BM_Efsrtn/5000.
constexpr int kSizes[] = {5000, 20000};

}  // namespace

BENCHMARK(BM_Efsrtn)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_StdSortNames)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_Efsrt1)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_StdSortReals)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& r) {
        std::printf("\n%-28s %10s %10s\n", "EFSRTN / std::sort of keys", "n", "ratio");
        for (int n : kSizes) {
            const std::string arg = "/" + std::to_string(n);
            std::printf("%-28s %10d %10.2f\n", "names (goal <= 3)", n,
                        r.time("BM_Efsrtn" + arg) / r.time("BM_StdSortNames" + arg));
            std::printf("%-28s %10d %10.2f\n", "EFSRT1 reals", n, r.time("BM_Efsrt1" + arg) / r.time("BM_StdSortReals" + arg));
        }
        return 0;
    });
}
