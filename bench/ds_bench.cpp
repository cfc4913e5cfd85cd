// bench/ds_bench.cpp: the DS engine's paging under random field access over a working set three
// times the paged memory, beside raw pread/pwrite of the same pages in the same run. Prints
// page misses per second for both and their ratio.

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

// A model file whose directory holds kPages one-page blocks, all on the file.
void BuildModel(const std::string& path) {
    DsResetForTests();
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    std::int32_t nd = 50, status = 0;
    DSDBFO(kUnit, JNEW, path, nd, status);
    std::string name = "bench";
    std::int32_t mt = 1, mf = 1, ms = (kPages + 1) * JLNPAG;
    DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < kPages; ++b) {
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
void BM_DsRandomFieldAccess(benchmark::State& st) {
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
    st.counters["misses_per_s"] = benchmark::Counter(misses, benchmark::Counter::kIsRate);
    st.counters["miss_fraction"] = misses / static_cast<double>(st.iterations());
    std::int32_t status = 0;
    DSDBFS(0, 0, status);
    DsResetForTests();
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

BENCHMARK(BM_DsRandomFieldAccess)->MinTime(1.0);
BENCHMARK(BM_RawPreadPwrite)->MinTime(1.0);

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double ds_misses_per_second = runs.counter("misses_per_s");
        const double raw_pages_per_second = runs.counter("pages_per_s");
        if (ds_misses_per_second > 0 && raw_pages_per_second > 0)
            std::printf("DS page misses per second / raw pread+pwrite pages per second = %.3f\n",
                        ds_misses_per_second / raw_pages_per_second);
    });
}
