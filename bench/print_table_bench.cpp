// print_table_bench: 10^6 rows of 8 real columns printed through the table writer to a print
// file ("FILE") and to a CSV file ("CSVFILE"), beside writing the same bytes line by line with
// fwrite in the same run. Prints MB/s of each and the ratios writer/fwrite (above 1: slower).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"

namespace {

namespace fs = std::filesystem;
using namespace quillane;

constexpr int kRows = 1000000;
constexpr int kColumns = 8;
// The unit number goes to PTDDST when the destination is declared and to recio::flush after a
// print, so both uses must agree.
constexpr int kFileUnit = 21;
constexpr int kCsvUnit = 22;

// Creates the folder on the first call and returns the same path afterwards; main removes it once
// the reports are printed.
fs::path Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "quillane_print_table_bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Magnitudes repeat every 1,000 rows, and the sign turns negative where row + column divides by 3.
// Row 2, column 1 gives 0.74 + 11.5 = 12.24, printed negative since 2 + 1 = 3; row 0, column 5
// gives 57.5 / 1000 = 0.0575.
float Value(int row, int column) {
    return static_cast<float>((row % 1000) * 0.37 + column * 11.5) * ((row + column) % 3 == 0 ? -1.0f : 1.0f) /
           (column < 4 ? 1.0f : 1000.0f);
}

// The writer as the start-up callback leaves it, with one table of 8 real columns (4 fixed,
// 4 exponent form).
void SetUp() {
    // Both writer benchmarks come through here, but the destinations and the table are declared
    // once per process.
    static bool done = false;
    if (done) return;
    done = true;
    int st = 0;
    std::int32_t pos = 0, h = 0;
    bool exists = false;
    INISET();
    PTINIT(29, st);
    const std::vector<std::string> titles{"Benchmark"};
    PTPRID("QLSYS", "QUILLANE", "Benchmark", "V1.0-01", " ", " ", "15-DEC-2026", 1, titles, st);
    PTDDST("FILE", kFileUnit, 0, pos, st);
    PTDDST("SCREEN", 6, 1, pos, st);
    PTDDST("CSVFILE", kCsvUnit, 2, pos, st);
    PTDSIZ(pos, 100000, 1310, st);
    PTSDST("FILE", pos, st);
    PTPWMD();
    PTOTAB("BENCH", 3, h, exists, st);
    PTTITL(h, "Eight real columns", st);
    PTBCOL(h, st);
    for (int c = 1; c <= kColumns; ++c) {
        PTDCOL(h, 1, c, "Column " + std::to_string(c), "A column of reals", c <= 4 ? "F" : "E", st);
        PTCWID(h, 1, c, 12, 4, st);
    }
    PTLAYT(h, st);
    PTETAB(h, st);
}

// One whole print to the destination; returns the bytes of the file written.
std::uintmax_t PrintTable(const char* destination, int unit, const char* name) {
    int st = 0;
    std::int32_t pos = 0, h = 0;
    // Closing comes before opening, so the second iteration, or the change from FILE to CSVFILE,
    // starts from a newly opened destination.
    PTCDST(1, 0, st);
    PTODST(destination, Folder().string() + "/", name, st);
    PTSDST(destination, pos, st);
    PTPWMD();
    PTSPRT("BENCH", h, st);
    for (int r = 0; r < kRows; ++r) {
        // The values are computed inside the timed loop, so their cost counts towards the writer,
        // while the fwrite baseline has its lines ready.
        for (int c = 1; c <= kColumns; ++c) PTPREA(h, 1, c, Value(r, c), st);
        PTEROW(h, st);
    }
    // Without the flush, lines still buffered would be absent from the size read below, and their
    // writing from the time.
    recio::flush(unit);
    const std::string ext = std::string(destination) == "CSVFILE" ? ".csv" : ".LIS";
    return fs::file_size(Folder() / (std::string(name) + ext));
}

// The lines of a file written by the writer, for the fwrite baseline.
const std::vector<std::string>& Lines(const std::string& file) {
    // Holds one file at a time: asking for another name refills the same vector, which changes
    // what an earlier reference sees. A name already loaded is not read again.
    static std::vector<std::string> lines;
    static std::string loaded;
    if (loaded != file) {
        lines.clear();
        std::ifstream in(Folder() / file);
        // getline drops the line end, so it is put back to keep the byte count and the written
        // bytes equal to the file's.
        for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
        loaded = file;
    }
    return lines;
}

void Print(benchmark::State& state, const char* destination, int unit, const char* name) {
    SetUp();
    std::uintmax_t bytes = 0;
    for (auto _ : state) bytes = PrintTable(destination, unit, name);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Fwrite(benchmark::State& state, const char* file) {
    // Loaded before the timing loop, so reading the file is not measured.
    const std::vector<std::string>& lines = Lines(file);
    std::uintmax_t bytes = 0;
    for (const std::string& l : lines) bytes += l.size();
    const std::string path = (Folder() / "fwrite.txt").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        for (const std::string& l : lines) std::fwrite(l.data(), 1, l.size(), f);
        // Closing inside the loop counts the handing over of the last buffered bytes; the next
        // fopen with "w" empties the file again.
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void BM_PrintFile(benchmark::State& state) { Print(state, "FILE", kFileUnit, "bench"); }
void BM_FwriteFile(benchmark::State& state) { Fwrite(state, "bench.LIS"); }
void BM_PrintCsv(benchmark::State& state) { Print(state, "CSVFILE", kCsvUnit, "bench"); }
void BM_FwriteCsv(benchmark::State& state) { Fwrite(state, "bench.csv"); }

// Each print is registered before its fwrite partner, which reads the file that print leaves
// behind. The iteration count is part of the name main looks up, so a change here must be made
// there too.
BENCHMARK(BM_PrintFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FwriteFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PrintCsv)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FwriteCsv)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& r) {
        auto report = [&](const char* what, const char* print, const char* fwrite, const char* file) {
            const double tp = r.time(print), tf = r.time(fwrite);
            if (tp <= 0 || tf <= 0) return;
            std::uintmax_t bytes = 0;
            for (const std::string& l : Lines(file)) bytes += l.size();
            const double mb = static_cast<double>(bytes) / 1e6;
            // Times are in milliseconds, hence the division by 1e3: 100 MB in 500 ms is 200 MB/s.
            // Both sides share one byte count, so the ratio of times is also the ratio of speeds,
            // inverted.
            std::printf("%-8s writer %7.1f MB/s, fwrite %7.1f MB/s, writer / fwrite: %.2f\n", what,
                        mb / (tp / 1e3), mb / (tf / 1e3), tp / tf);
        };
        report("FILE", "BM_PrintFile/iterations:2", "BM_FwriteFile/iterations:2", "bench.LIS");
        report("CSVFILE", "BM_PrintCsv/iterations:2", "BM_FwriteCsv/iterations:2", "bench.csv");
    });
    recio::reset();
    // Removal waits until here because the reports read the printed files again through Lines.
    fs::remove_all(Folder());
    return rc;
}
