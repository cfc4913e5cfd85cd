// bench/ombrix_records_bench.cpp: the interface-file records layer. (1) 10^5 random key-indexed
// reads (GRES73) from a 500 x 500 data group of a direct-access file, beside pread of the same
// record bytes from a plain file of the same records. (2) A 100 MB formatted interface file
// (made at run time in a temporary folder) copied record by record into a direct-access file
// (GREC73 + PRES73), beside reading the same file with fgets and strtod. Prints both rates and
// their ratios. (3) One record with reference value N written into a temporary one-reference
// table, which zero-fills the table up to N: N = 10^6 and 4 x 10^6, beside the same fill done
// plainly with the same memory (the words past the storage system's 10^6-word pool written to a
// scratch file in large writes): the growth from 10^6 to 4 x 10^6 of both, the cost of each
// further 10^6 words past the pool (and within it, from 2.5 x 10^5 to 5 x 10^5), and the ratios
// of the two fills; and the fill with the close that completes the table on the file, at both
// sizes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

constexpr int kSide = 500;
constexpr int kWordsPerRecord = 12;
constexpr int kReads = 100000;
constexpr std::int64_t kKifBytes = 100LL * 1000 * 1000;
constexpr int kKifUnit = 21;

fs::path Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ombrix_records_bench_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void StartLibrary() {
    recio::reset();
    DhsResetForTests();
    ToolkitResetForTests();
    ObLibraryResetForTests();
    DhsSetLineWriter([](std::string_view) {});
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[1] = {12};
    VESKOL(6, -1, areas, cd, 1, md, error);
    std::int64_t v = -1;
    IDHS00("IW", v, 1);  // no messages
    MACL02(1);
    DhsSetError(0);
    std::string status = "SCRATCH";
    OPEN73(1, (Folder() / "").string(), "bench", ".kin", status);
    std::int32_t in = 1, out = 1, st = 0;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
}

std::vector<float> Record(int i, int j) {
    std::vector<float> r(kWordsPerRecord);
    r[0] = kWordsPerRecord, r[1] = static_cast<float>(i), r[2] = static_cast<float>(j);
    for (int k = 3; k < kWordsPerRecord; ++k) r[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(i * k + j);
    return r;
}

void BM_KeyIndexedReads(benchmark::State& st) {
    StartLibrary();
    const std::int32_t itab[3] = {kSide, kSide, 0};
    std::int32_t status = 0;
    PTAB73("WBENCH", itab, 2, status);
    for (int i = 1; i <= kSide; ++i)
        for (int j = 1; j <= kSide; ++j) {
            std::vector<float> r = Record(i, j);
            std::int32_t n = kWordsPerRecord;
            PRES73("WBENCH", n, r.data(), n, status);
        }
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> pick(1, kSide);
    std::vector<float> a(kWordsPerRecord);
    double sum = 0;
    for (auto _ : st) {
        const std::int32_t iref[2] = {pick(random), pick(random)};
        std::int32_t n = 0;
        GRES73("WBENCH", n, iref, 2, a.data(), kWordsPerRecord, status);
        sum += a[3];
    }
    benchmark::DoNotOptimize(sum);
    if (status != 0) st.SkipWithError("GRES73 failed");
    st.counters["reads_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    CLOS73(0, status);
}

// The baseline: the same records packed in a plain file, read with pread at random.
void BM_RawRecordPread(benchmark::State& st) {
    const fs::path path = Folder() / "records.raw";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (int i = 1; i <= kSide; ++i)
            for (int j = 1; j <= kSide; ++j) {
                const std::vector<float> r = Record(i, j);
                std::fwrite(r.data(), 4, r.size(), f);
            }
        std::fclose(f);
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> pick(1, kSide);
    std::vector<float> a(kWordsPerRecord);
    double sum = 0;
    for (auto _ : st) {
        const std::int64_t i = pick(random), j = pick(random);
        const off_t at = static_cast<off_t>(((i - 1) * kSide + (j - 1)) * kWordsPerRecord * 4);
        if (::pread(fd, a.data(), kWordsPerRecord * 4, at) < 0) st.SkipWithError("pread");
        sum += a[3];
    }
    benchmark::DoNotOptimize(sum);
    st.counters["raw_reads_per_s"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    ::close(fd);
    fs::remove(path);
}

// A formatted file of about 100 MB: one two-reference group of 100-word records.
fs::path KifFile() {
    const fs::path path = Folder() / "big.kif";
    if (fs::exists(path)) return path;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "WBIG    %16.8E%16.8E%16.8E%16.8E\n", -4.0, 2.0, 400.0, 200.0);
    std::int64_t bytes = 0;
    for (int i = 1; i <= 400 && bytes < kKifBytes; ++i)
        for (int j = 1; j <= 200 && bytes < kKifBytes; ++j) {
            bytes += std::fprintf(f, "WBIG    %16.8E%16.8E%16.8E%16.8E\n", 100.0, double(i), double(j), 0.25 * i);
            for (int k = 5; k <= 100; k += 4)
                bytes += std::fprintf(f, "        %16.8E%16.8E%16.8E%16.8E\n", 1.5 * k, 2.5 * k + i, 3.5 * k + j, -k * 0.125);
        }
    std::fprintf(f, "IEND    %16.2f%16.2f%16.2f%16.2f\n", 0.0, 0.0, 0.0, 0.0);
    std::fclose(f);
    return path;
}

void BM_KifCopiedIntoKin(benchmark::State& st) {
    const fs::path path = KifFile();
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    std::int64_t copied = 0;
    for (auto _ : st) {
        StartLibrary();
        recio::OpenOptions o;
        o.file = path.string();
        o.status = "OLD";
        recio::open(kKifUnit, o);
        std::int32_t in = kKifUnit, none = 0, status = 0;
        OBCDIR(in, "FORMATTED", none, "DEFAULT", 0, status);
        std::vector<float> a(200);
        std::string name(8, ' ');
        for (;;) {
            std::int32_t nw = 0, ndim = 200;
            GREC73(name, nw, a.data(), ndim, status);
            if (status < 0 || name.compare(0, 4, "IEND") == 0) break;
            std::int32_t ps = 0;
            PRES73(name, nw, a.data(), nw, ps);
            if (ps != 0) {
                st.SkipWithError("PRES73 failed");
                break;
            }
            ++copied;
        }
        CLOS73(0, status);
        recio::close(kKifUnit);
    }
    st.counters["records"] = static_cast<double>(copied);
    st.counters["copy_MB_per_s"] =
        benchmark::Counter(mb * static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// The baseline: the same file read line by line with fgets, every field converted with strtod.
void BM_KifFgetsStrtod(benchmark::State& st) {
    const fs::path path = KifFile();
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    double sum = 0;
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            for (int k = 0; k < 4; ++k) {
                char field[17] = {};
                std::memcpy(field, line + 8 + 16 * k, 16);
                sum += std::strtod(field, nullptr);
            }
        }
        std::fclose(f);
    }
    benchmark::DoNotOptimize(sum);
    st.counters["fgets_MB_per_s"] =
        benchmark::Counter(mb * static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// COMPLETED times the close as well, which completes the table into a permanent one on the file.
void FillTemporaryTable(benchmark::State& st, bool completed) {
    const float value = static_cast<float>(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        StartLibrary();
        const std::int32_t itab[3] = {-1, 0, 0};
        std::int32_t status = 0;
        PTAB73("WFILL", itab, 1, status);
        std::vector<float> r = {4, value, 1, 2};
        std::int32_t n = 4;
        st.ResumeTiming();
        PRES73("WFILL", n, r.data(), n, status);
        if (!completed) st.PauseTiming();
        const bool failed = status != 0;
        CLOS73(0, status);
        if (completed) st.PauseTiming();
        if (failed || status != 0) {
            st.SkipWithError(failed ? "PRES73 failed" : "CLOS73 failed");
            break;
        }
        st.ResumeTiming();
    }
}

void BM_TemporaryTableFill(benchmark::State& st) { FillTemporaryTable(st, false); }
void BM_TemporaryTableFillAndClose(benchmark::State& st) { FillTemporaryTable(st, true); }

// The baseline: the same zero-fill of N words done plainly within the storage system's memory
// (its default work area of 10^6 words): the words up to that bound set to zero in memory, the
// words beyond it written as zeros to a scratch file in writes of 2 MB, as a person would hold
// the part that fits and spill the rest.
constexpr std::int64_t kPoolWords = 1000000, kSpillWords = 262144;

void BM_PlainBoundedFill(benchmark::State& st) {
    const std::int64_t n = st.range(0);
    const fs::path path = Folder() / "fill.raw";
    std::vector<std::int64_t> memory(kPoolWords, 1), zeros(kSpillWords, 0);
    for (auto _ : st) {
        st.PauseTiming();
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        st.ResumeTiming();
        const std::int64_t held = std::min(n, kPoolWords);
        std::fill(memory.begin(), memory.begin() + held, 0);
        bool written = fd >= 0;
        for (std::int64_t at = held; at < n && written; at += kSpillWords) {
            const std::int64_t words = std::min(kSpillWords, n - at);
            written = ::pwrite(fd, zeros.data(), static_cast<std::size_t>(words * 8),
                               static_cast<off_t>((at - held) * 8)) == static_cast<ssize_t>(words * 8);
        }
        benchmark::DoNotOptimize(memory.data());
        st.PauseTiming();
        if (fd >= 0) ::close(fd);
        fs::remove(path);
        if (!written) {
            st.SkipWithError("pwrite failed");
            break;
        }
        st.ResumeTiming();
    }
}

}  // namespace

// The fills meet the file system's occasional long write (a flush of other work's pages): the
// median of five repetitions, interleaved with the baseline's, keeps it out of the ratios.
BENCHMARK(BM_TemporaryTableFill)->Arg(250000)->Arg(500000)->Arg(1000000)->Arg(2000000)->Arg(4000000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemporaryTableFillAndClose)->Arg(1000000)->Arg(4000000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBoundedFill)->Arg(1000000)->Arg(2000000)->Arg(4000000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyIndexedReads)->Iterations(kReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRecordPread)->Iterations(kReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KifCopiedIntoKin)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KifFgetsStrtod)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& runs) {
        const double reads = runs.counter("reads_per_s"), raw = runs.counter("raw_reads_per_s");
        if (reads > 0 && raw > 0) std::printf("GRES73 reads per second / raw pread per second = %.3f\n", reads / raw);
        const double copy = runs.counter("copy_MB_per_s"), plain = runs.counter("fgets_MB_per_s");
        if (copy > 0 && plain > 0)
            std::printf("KIF into KIN: %.1f MB/s; fgets+strtod: %.1f MB/s; ratio %.3f\n", copy, plain, copy / plain);
        const double small = runs.time("BM_TemporaryTableFill/1000000/iterations:3"),
                     large = runs.time("BM_TemporaryTableFill/4000000/iterations:3");
        const double plain_small = runs.time("BM_PlainBoundedFill/1000000/iterations:3"),
                     plain_large = runs.time("BM_PlainBoundedFill/4000000/iterations:3");
        const double middle = runs.time("BM_TemporaryTableFill/2000000/iterations:3");
        if (small > 0 && large > 0)
            std::printf("temporary-table fill to 4e6 / fill to 1e6 = %.2f (4 when linear)\n", large / small);
        // Past the pool every further page is written back once: the cost of each further 10^6
        // words stays the same when that part grows linearly.
        const double quarter = runs.time("BM_TemporaryTableFill/250000/iterations:3"),
                     half = runs.time("BM_TemporaryTableFill/500000/iterations:3");
        // Within the pool nothing is written: what a further 10^6 words cost there, beside which
        // the cost past the pool is that and the writes.
        if (quarter > 0 && half > 0)
            std::printf("temporary-table fill, ms per further 1e6 words within the pool: %.2f from 2.5e5 to 5e5\n",
                        (half - quarter) * 4);
        const double plain_middle = runs.time("BM_PlainBoundedFill/2000000/iterations:3");
        if (small > 0 && middle > 0 && large > 0)
            std::printf("temporary-table fill, ms per further 1e6 words: %.2f from 1e6 to 2e6, %.2f from 2e6 to 4e6\n",
                        middle - small, (large - middle) / 2);
        if (plain_small > 0 && plain_middle > 0 && plain_large > 0)
            std::printf("plain bounded fill, ms per further 1e6 words: %.2f from 1e6 to 2e6, %.2f from 2e6 to 4e6\n",
                        plain_middle - plain_small, (plain_large - plain_middle) / 2);
        const double closed_small = runs.time("BM_TemporaryTableFillAndClose/1000000/iterations:3"),
                     closed_large = runs.time("BM_TemporaryTableFillAndClose/4000000/iterations:3");
        if (closed_small > 0 && closed_large > 0)
            std::printf("temporary-table fill and close to 4e6 / to 1e6 = %.2f (4 when linear)\n",
                        closed_large / closed_small);
        if (plain_small > 0 && plain_large > 0)
            std::printf("plain bounded fill to 4e6 / fill to 1e6 = %.2f\n", plain_large / plain_small);
        if (small > 0 && large > 0 && plain_small > 0 && plain_large > 0)
            std::printf("temporary-table fill / plain bounded fill: %.2f at 1e6, %.2f at 4e6\n", small / plain_small,
                        large / plain_large);
    });
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
