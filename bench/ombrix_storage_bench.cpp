// bench/ombrix_storage_bench.cpp: random single-word reads and writes on an MD-file through the
// storage system's page buffers (a file three times the buffer pool), beside raw pread/pwrite
// of the same sectors at the same positions in the same run. Prints word accesses per second
// for both and their ratio.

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
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"

namespace {

using namespace quillane;

constexpr std::int64_t kSector = 1024;               // words per page and sector
constexpr std::int64_t kPool = 1000000;              // words of the buffer area
constexpr std::int64_t kWords = 3 * kPool;           // the file: three times the pool
constexpr std::int64_t kAccesses = 1000000;

std::string FilePath() {
    return (std::filesystem::temp_directory_path() / ("ombrix_bench_" + std::to_string(getpid()) + ".kin"))
        .string();
}

// Starts the storage system, creates the file and fills it; returns the first data word.
std::int64_t BuildFile(const std::string& name) {
    DhsResetForTests();
    ToolkitResetForTests();
    DhsSetLineWriter([](std::string_view) {});
    std::int64_t v = kPool;
    IDHS00("LENGT", v, 1);
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[1] = {12};
    VESKOL(6, -1, areas, cd, 1, md, error);
    MACL02(1);
    std::string path = name, status = "NEW     ";
    path.resize(512, ' ');
    std::int64_t nws = 1;
    MAOP02(1, nws, 12, path, status);
    std::int64_t file = 1;
    const std::int64_t base = IAMD03(file, kWords);
    std::vector<double> chunk(64 * kSector);
    for (std::int64_t at = 0; at < kWords; at += static_cast<std::int64_t>(chunk.size())) {
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<double>(at) + i;
        std::int64_t ipt = base + at;
        MAWT02(1, ipt, std::min<std::int64_t>(chunk.size(), kWords - at), chunk.data());
    }
    if (DhsError() != 0 || base <= 0) std::fprintf(stderr, "ombrix_storage_bench: file not built\n");
    return base;
}

void BM_PageBufferWordAccess(benchmark::State& st) {
    const std::string path = FilePath();
    const std::int64_t base = BuildFile(path);
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::int64_t> pick(0, kWords - 1);
    double sum = 0;
    for (auto _ : st) {
        const std::int64_t p = pick(random);
        std::int64_t ipt = base + p;
        double v = 0;
        if (random() & 1) {
            MARD02(1, ipt, 1, &v);
            sum += v;
        } else {
            v = static_cast<double>(p);
            MAWT02(1, ipt, 1, &v);
        }
    }
    benchmark::DoNotOptimize(sum);
    if (DhsError() != 0) st.SkipWithError("storage error");
    st.counters["words_per_s"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    MACL02(0);
    DhsResetForTests();
    std::filesystem::remove(path);
}

// The baseline: the sector of each word read with pread and, for a write, written back with
// pwrite, at the same random positions.
void BM_RawSectorPreadPwrite(benchmark::State& st) {
    const std::string path = FilePath();
    const std::int64_t base = BuildFile(path);
    MACL02(0);
    DhsResetForTests();
    const int fd = ::open(path.c_str(), O_RDWR);
    std::vector<double> sector(kSector);
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::int64_t> pick(0, kWords - 1);
    double sum = 0;
    for (auto _ : st) {
        const std::int64_t word = base - 1 + pick(random);
        const off_t at = static_cast<off_t>(word / kSector * kSector * 8);
        if (::pread(fd, sector.data(), kSector * 8, at) < 0) st.SkipWithError("pread");
        if (random() & 1) {
            sum += sector[word % kSector];
        } else {
            sector[word % kSector] = static_cast<double>(word);
            if (::pwrite(fd, sector.data(), kSector * 8, at) < 0) st.SkipWithError("pwrite");
        }
    }
    benchmark::DoNotOptimize(sum);
    st.counters["raw_words_per_s"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    ::close(fd);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

}  // namespace

BENCHMARK(BM_PageBufferWordAccess)->Iterations(kAccesses);
BENCHMARK(BM_RawSectorPreadPwrite)->Iterations(kAccesses);

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double paged = runs.counter("words_per_s");
        const double raw = runs.counter("raw_words_per_s");
        if (paged > 0 && raw > 0)
            std::printf("page-buffer word accesses per second / raw sector pread+pwrite per second = %.3f\n",
                        paged / raw);
    });
}
