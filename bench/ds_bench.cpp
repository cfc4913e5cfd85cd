// bench/ds_bench.cpp: the DS engine's paging under random field access over a working set three
// times the paged memory, beside raw pread/pwrite of the same pages in the same run; and the
// cost of the model file's rollback journal: the same random access, and a save of 1,000
// changed pages, with the journal on and off (this benchmark's own build of the engine has the
// switch). Prints page misses per second, the raw ratio and both journal ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/ds/ds.h"
#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace {

using namespace quillane;

constexpr std::int32_t kFrames = JMXPAG;
constexpr std::int32_t kPages = 3 * kFrames;  // working set: three times the paged memory
constexpr std::int32_t kUnit = 21;

std::string ModelPath() {
    return (std::filesystem::temp_directory_path() / ("ds_bench_" + std::to_string(getpid()) + ".MOD"))
        .string();
}

// A model file whose directory holds pages one-page blocks, all on the file and saved.
void BuildModel(const std::string& path, std::int32_t pages = kPages) {
    DsResetForTests();
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    std::int32_t nd = 50, status = 0;
    DSDBFO(kUnit, JNEW, path, nd, status);
    std::string name = "bench";
    std::int32_t mt = 1, mf = 1, ms = (pages + 1) * JLNPAG;
    DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < pages; ++b) {
        std::int32_t first = 0, index = 0;
        DSIFAP(kUnit, 1, true, first, status);
        S.FMAP(b) = first;
        DSIPAL(true, 1, S.CCDIR(), -1, b, index, status);
        S.MMAP(b) = index;
        S.w(index) = 32768 * b + 1;
        S.w(index + 4) = JLNPAG;
    }
    std::int32_t u = kUnit, d = 1;
    DSDIRS(u, d, 2, status);
    if (status != 0) std::fprintf(stderr, "ds_bench: model file not built (%d)\n", status);
}

// One field access: translate (fast path, DSIADR on a miss), change the word, mark it dirty.
// Argument: 1 with the rollback journal, 0 without.
void BM_DsRandomFieldAccess(benchmark::State& st) {
    const bool journal = st.range(0) != 0;
    DsJournalSwitch(journal);
    const std::string path = ModelPath();
    BuildModel(path);
    DsState& S = DsMem();
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> page(0, kPages - 1), word(5, JLNPAG - 2);
    const std::int32_t misses_before = S.FLPAG();
    for (auto _ : st) {
        const std::int32_t b = page(random), o = word(random);
        std::int32_t address = 32768 * b + 1;
        std::int32_t index = S.MMAP(b);
        if (index < 0) index = DSIADR(address, 1, 0);
        S.w(index + o) += 1;
        DSPAGE(JPDT, address);
    }
    const double misses = S.FLPAG() - misses_before;
    st.counters[journal ? "misses_per_s" : "misses_per_s_no_journal"] =
        benchmark::Counter(misses, benchmark::Counter::kIsRate);
    st.counters["miss_fraction"] = misses / static_cast<double>(st.iterations());
    std::int32_t status = 0;
    DSDBFS(0, 0, status);
    DsResetForTests();
    DsJournalSwitch(true);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

// A save of 1,000 changed pages: one word changed on each of 1,000 saved pages (more pages
// than frames, so the frame search writes some of them back before the save), then DSDIRS(2),
// which writes the rest, flushes the file and commits. Argument: journal on (1) or off (0).
constexpr std::int32_t kSavePages = 1000;
void BM_DsSaveChangedPages(benchmark::State& st) {
    const bool journal = st.range(0) != 0;
    DsJournalSwitch(journal);
    const std::string path = ModelPath();
    BuildModel(path, kSavePages);
    DsState& S = DsMem();
    std::int32_t status = 0;
    for (auto _ : st) {
        for (std::int32_t b = 0; b < kSavePages; ++b) {
            std::int32_t address = 32768 * b + 1;
            std::int32_t index = S.MMAP(b);
            if (index < 0) index = DSIADR(address, 1, 0);
            S.w(index + 7) += 1;
            DSPAGE(JPDT, address);
        }
        std::int32_t u = kUnit, d = 1;
        DSDIRS(u, d, 2, status);
        if (status != 0) st.SkipWithError("save failed");
    }
    DSDBFS(0, 0, status);
    DsResetForTests();
    DsJournalSwitch(true);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

// The baseline: what a miss must at least do on the same file, one page read in and one dirty
// page written out, at the same random records.
void BM_RawPreadPwrite(benchmark::State& st) {
    const std::string path = ModelPath();
    BuildModel(path);
    std::int32_t status = 0;
    DSDBFS(0, 0, status);
    DsResetForTests();
    const int fd = ::open(path.c_str(), O_RDWR);
    std::vector<std::int32_t> page(JLNPAG);
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> pick(0, kPages - 1);
    const off_t first = 2 * static_cast<off_t>(4 * JLNPAG);  // beyond header and control area
    for (auto _ : st) {
        const off_t in = first + static_cast<off_t>(pick(random)) * 4 * JLNPAG;
        const off_t out = first + static_cast<off_t>(pick(random)) * 4 * JLNPAG;
        if (::pread(fd, page.data(), 4 * JLNPAG, in) < 0) st.SkipWithError("pread");
        page[5] += 1;
        if (::pwrite(fd, page.data(), 4 * JLNPAG, out) < 0) st.SkipWithError("pwrite");
    }
    st.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    ::close(fd);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

}  // namespace

BENCHMARK(BM_DsRandomFieldAccess)->Arg(1)->Arg(0)->MinTime(1.0);
BENCHMARK(BM_RawPreadPwrite)->MinTime(1.0);
BENCHMARK(BM_DsSaveChangedPages)->Arg(1)->Arg(0)->MinTime(2.0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double ds_misses_per_second = runs.counter("misses_per_s");
        const double raw_pages_per_second = runs.counter("pages_per_s");
        if (ds_misses_per_second > 0 && raw_pages_per_second > 0)
            std::printf("DS page misses per second / raw pread+pwrite pages per second = %.3f\n",
                        ds_misses_per_second / raw_pages_per_second);
        const double access_on = runs.time("BM_DsRandomFieldAccess/1/min_time:1.000");
        const double access_off = runs.time("BM_DsRandomFieldAccess/0/min_time:1.000");
        if (access_on > 0 && access_off > 0)
            std::printf("random field access, journal on / off (time per access) = %.3f (goal <= 1.3)\n",
                        access_on / access_off);
        const double save_on = runs.time("BM_DsSaveChangedPages/1/min_time:2.000");
        const double save_off = runs.time("BM_DsSaveChangedPages/0/min_time:2.000");
        if (save_on > 0 && save_off > 0)
            std::printf("save of 1,000 changed pages, journal on / off = %.3f (goal <= 2)\n",
                        save_on / save_off);
    });
}
