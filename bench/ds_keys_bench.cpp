// bench/ds_keys_bench.cpp: text keys through the DS engine's key index: N RECORDs created and
// given 16-character keys in ascending, random or descending order, every key found, then every
// RECORD deleted in creation order; beside a std::map doing the same in the same run. Prints the
// seconds of each phase and the ratio DS / map.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/ds/ds.h"
#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace {

using namespace quillane;
using Clock = std::chrono::steady_clock;

// The values serve as benchmark arguments, as part of the results key and as indexes into
// kOrderName, so the names below must stay in this order.
enum Order { kAscending, kRandom, kDescending };
const char* const kOrderName[] = {"ascending", "random", "descending"};

// Seconds per phase. The zero defaults stand for a side that has not run, which the ratio in main
// relies on.
struct Phases {
    double insert = 0, find = 0, erase = 0;
};
// The two benchmarks each fill their own half of the same entry, so they can run in either order.
// The map sorts by count and then by order, which gives the table its row order.
std::map<std::pair<int, int>, std::pair<Phases, Phases>> results;  // (count, order) -> (DS, map)

// The shuffle has a fixed seed, so the DS and map benchmarks, which call this separately with the
// same arguments, work on the same key sequence.
std::vector<std::string> Keys(int count, Order order) {
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    if (order == kDescending) std::reverse(numbers.begin(), numbers.end());
    if (order == kRandom) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(17));
    std::vector<std::string> keys;
    keys.reserve(numbers.size());
    // Five characters of "NAME-", eleven digits and the terminating null make 17. Number 42
    // becomes "NAME-00000000042"; the zero padding makes text order equal to number order, which
    // ascending and descending depend on.
    char text[17];
    for (int k : numbers) {
        std::snprintf(text, sizeof text, "NAME-%011d", k);
        keys.emplace_back(text);
    }
    return keys;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// One TABLE with a 16-character KEY field (index blocks of 100 slots, as the catalogue uses) in
// a directory held in memory, so that only the index work is measured.
void StartEngine(std::int32_t& t, std::int32_t& f) {
    // The reset drops what an earlier run left in the engine, so each iteration starts with an
    // empty table and index.
    DsResetForTests();
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    std::string name = "keys";
    std::int32_t mt = 4, mf = 4, ms = 400 * JLNPAG, status = 0;
    DSDIRO(0, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    t = f = 0;
    std::int32_t iktab = 0;
    DSTAB(t, "NAMES", JINIT, " ");
    DSFLD(f, "NAMES.KEY", JCKEY, iktab, 100, JNONE, 16, " ");
}

// Stores the packed key into the RECORD as the record access engine does: index first.
void PutKey(std::int32_t t, std::int32_t a, std::int32_t f, const std::string& key) {
    DsState& S = DsMem();
    // Four words of four characters hold the 16-character key, the length given to DSFLD.
    std::int32_t words[4];
    CHPACK(words, key, 4);
    const std::int32_t io = S.FLD(f, dsw::IOFLD);
    std::int32_t unused = 0;
    // At this moment the field in the RECORD still has its earlier content, as the new words are
    // copied in only afterwards.
    DSIKYX(t, a, DsLocate(a) + io, f, 4, words, 0, unused);
    // The place is located again instead of reusing the one from before DSIKYX, so the copy does
    // not depend on the RECORD staying put while the index is changed.
    const std::int32_t at = DsLocate(a) + io;
    std::copy(words, words + 4, &S.w(at));
    // Subtracting io leads from the field back to the start of the RECORD, which is what is marked
    // as changed.
    DsMark(at - io);
}

// The phases are timed with Clock inside the iteration. Engine set-up, the reset and the check of
// found fall outside the three phases, though they do count in the time the benchmark library
// itself reports.
void BM_DsKeys(benchmark::State& st) {
    const int count = static_cast<int>(st.range(0));
    const Order order = static_cast<Order>(st.range(1));
    const std::vector<std::string> keys = Keys(count, order);
    Phases p;
    for (auto _ : st) {
        std::int32_t t, f;
        StartEngine(t, f);
        std::vector<std::int32_t> records(keys.size());
        auto start = Clock::now();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            std::int32_t status = 0;
            DSRECN(t, records[k], status);
            PutKey(t, records[k], f, keys[k]);
        }
        p.insert = Seconds(start);
        start = Clock::now();
        std::int64_t found = 0;
        for (const std::string& key : keys) {
            // a is set to -1 before the search, so a hit from the previous key cannot be counted
            // for a key that is missing.
            std::int32_t ix = 0, a = -1;
            DSFNDC(t, f, key, ix, a);
            found += a != -1;
        }
        p.find = Seconds(start);
        if (found != count) st.SkipWithError("a key was not found");
        start = Clock::now();
        // records was filled in insertion order, so the index loses its keys in the order they
        // came: lowest first for ascending, highest first for descending.
        for (std::int32_t a : records) DSRECD(t, a);
        p.erase = Seconds(start);
        DsResetForTests();
    }
    results[{count, order}].first = p;
}

void BM_MapKeys(benchmark::State& st) {
    const int count = static_cast<int>(st.range(0));
    const Order order = static_cast<Order>(st.range(1));
    const std::vector<std::string> keys = Keys(count, order);
    Phases p;
    for (auto _ : st) {
        std::map<std::string, int> map;
        auto start = Clock::now();
        // The map stores the key's position as its value, in the place where the DS side has a
        // RECORD.
        for (std::size_t k = 0; k < keys.size(); ++k) map.emplace(keys[k], static_cast<int>(k));
        p.insert = Seconds(start);
        start = Clock::now();
        std::int64_t found = 0;
        for (const std::string& key : keys) found += map.find(key) != map.end();
        // Without a use of found, the compiler could drop the lookups and the find phase would
        // measure nothing.
        benchmark::DoNotOptimize(found);
        p.find = Seconds(start);
        start = Clock::now();
        for (const std::string& key : keys) map.erase(key);
        p.erase = Seconds(start);
    }
    results[{count, order}].second = p;
}

void Arguments(benchmark::internal::Benchmark* b) {
    // Two counts times three orders give six runs per benchmark, and both benchmarks take the same
    // six so that the result entries pair up.
    for (int count : {20000, 100000})
        for (int order : {kAscending, kRandom, kDescending}) b->Args({count, order});
    // With one iteration, the phases kept in p are those of the whole run; with more, only the
    // last iteration would remain in results.
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_DsKeys)->Apply(Arguments);
BENCHMARK(BM_MapKeys)->Apply(Arguments);

int main(int argc, char** argv) {
    // The callback takes no reporter, because the table comes from results, filled by the
    // benchmarks themselves.
    return quillane::bench::run_with_ratios(argc, argv, [] {
        std::printf("\n%7s %-10s | %-27s | %-27s | %s\n", "keys", "order", "DS insert / find / delete s",
                    "map insert / find / delete s", "DS/map insert find delete");
        for (const auto& [what, pair] : results) {
            const auto& [ds, map] = pair;
            // A baseline of zero gives 0.0 instead of a division by zero. For example, 0.30 s
            // against 0.10 s prints 3.0, and an entry whose map side did not run prints 0.0.
            auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            std::printf("%7d %-10s | %8.4f %8.4f %8.4f | %8.4f %8.4f %8.4f | %7.1f %5.1f %6.1f\n",
                        what.first, kOrderName[what.second], ds.insert, ds.find, ds.erase, map.insert,
                        map.find, map.erase, ratio(ds.insert, map.insert), ratio(ds.find, map.find),
                        ratio(ds.erase, map.erase));
        }
    });
}
