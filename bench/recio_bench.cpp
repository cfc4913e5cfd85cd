// recio_bench: 10^6 formatted lines of (A8,1P,4E16.8) and 10^6 unformatted records of 16
// words, written and read back with platform/recio, each beside the same work done by a
// gfortran program in the same run. Prints the ratios ours/gfortran (below 1: we are faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/bench_ratio.h"
#include "platform/recio/recio.h"

namespace rio = quillane::recio;

namespace {

// Both sides get this count: our loops run to it, and theirs passes it to the gfortran program on
// the command line. The reads also run to it, so they ask for exactly as many records as the write
// before them made.
constexpr int kRecords = 1000000;

// TMPDIR counts only when it is set and not empty; otherwise the file goes to /tmp. The process id
// in the name keeps two runs at the same time apart.
std::string scratch_file(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/recio_bench_" + std::to_string(::getpid()) + "_" + name;
}

// Best time per case, by name.
std::map<std::string, double>& best() {
    // Made at the first call and kept to the end of the program, so the times that record stores
    // are still there when main prints its table.
    static std::map<std::string, double> m;
    return m;
}

// Keeps the smallest value per name: 1.9, 1.7 and 1.8 s leave 1.7. A -1 from a failed read is
// smaller than any time, so it stays, and main then prints that case as not measured.
void record(const std::string& name, double seconds) {
    auto [it, fresh] = best().emplace(name, seconds);
    if (!fresh) it->second = std::min(it->second, seconds);
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Opens FILE on UNIT with STATUS, formatted or unformatted; false when it fails.
bool open_unit(int unit, const std::string& file, const char* status, bool unformatted) {
    rio::OpenOptions o;
    o.file = file;
    o.status = status;
    if (unformatted) o.form = "UNFORMATTED";
    return rio::open(unit, o) == rio::kDone;
}

double ours_fmt_write(const std::string& file) {
    // The clock runs from before the open to after the close, so both are part of the figure, as
    // in the three functions below.
    auto t0 = Clock::now();
    if (!open_unit(50, file, "REPLACE", false)) return -1;
    // Compiled once and used for all records, so the loop pays for the formatting and not for
    // parsing the format text.
    rio::Format f;
    f.compile("(A8,1P,4E16.8)");
    for (int i = 1; i <= kRecords; ++i) {
        float v[4];
        // All four values change sign at the same record, because j is a factor of both terms:
        // they are negative up to i = 6075 and positive after it. v[0] runs from about -7.4988 to
        // 1227, so the lines hold both signs and several exponents.
        for (int j = 1; j <= 4; ++j) v[j - 1] = static_cast<float>(i) * 1.2345e-3f * j - 7.5f * j;
        const rio::OutValue vals[] = {"RECORD01", v[0], v[1], v[2], v[3]};
        if (rio::write_formatted(50, f, vals) != rio::kDone) return -1;
    }
    rio::close(50);
    return seconds_since(t0);
}

double ours_fmt_read(const std::string& file, double& sum) {
    auto t0 = Clock::now();
    if (!open_unit(50, file, "OLD", false)) return -1;
    rio::Format f;
    f.compile("(A8,1P,4E16.8)");
    std::string name;
    float v[4];
    // The targets are built once, on name and v. Each read stores through them, so v holds the
    // current record when the sum is taken.
    const rio::InTarget t[] = {{name, 8}, v[0], v[1], v[2], v[3]};
    sum = 0;
    for (int i = 1; i <= kRecords; ++i) {
        if (rio::read_formatted(50, f, t) != rio::kDone) return -1;
        sum += static_cast<double>(v[0]) + v[3];
    }
    rio::close(50);
    return seconds_since(t0);
}

double ours_unf_write(const std::string& file) {
    auto t0 = Clock::now();
    if (!open_unit(51, file, "REPLACE", true)) return -1;
    float w[16];
    for (int i = 1; i <= kRecords; ++i) {
        // Record 1 holds 2 to 17. The largest value, 1,000,016, is below 2^24, so every value is
        // exact in a float.
        for (int j = 1; j <= 16; ++j) w[j - 1] = static_cast<float>(i + j);
        if (rio::write_record(51, w, sizeof w) != rio::kDone) return -1;
    }
    rio::close(51);
    return seconds_since(t0);
}

double ours_unf_read(const std::string& file, double& sum) {
    auto t0 = Clock::now();
    if (!open_unit(51, file, "OLD", true)) return -1;
    float w[16];
    std::size_t len = 0;
    sum = 0;
    for (int i = 1; i <= kRecords; ++i) {
        if (rio::read_record_into(51, w, sizeof w, len) != rio::kDone) return -1;
        // Record i adds (i + 1) + (i + 16) = 2i + 17, which makes 1,000,018,000,000 over all
        // records, still exact in a double.
        sum += static_cast<double>(w[0]) + w[15];
    }
    rio::close(51);
    return seconds_since(t0);
}

// Runs the gfortran baseline; returns the seconds it reports (-1 when it is missing).
double theirs(const char* mode, const std::string& file) {
#ifdef RECIO_BENCH_REF
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = std::string(RECIO_BENCH_REF) + " " + mode + " " + std::to_string(kRecords) + " '" + file + "'";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    double seconds = -1;
    // The time is the number the program prints, not one taken around popen. If the program can't
    // be started, the shell prints nothing to the pipe, the scan fails and the result is -1.
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
    ::pclose(p);
    return seconds;
#else
    (void)mode;
    (void)file;
    return -1;
#endif
}

void set_time(benchmark::State& state, const std::string& name, double seconds) {
    // A negative time marks the benchmark as failed and never reaches best().
    if (seconds < 0) {
        state.SkipWithError("the work failed or its baseline is missing");
        return;
    }
    state.SetIterationTime(seconds);
    record(name, seconds);
}

// One kind of record file: its name in the figures, the ending of its scratch files, the prefix
// of the baseline's modes and our write and read of it.
struct FileKind {
    const char* what;
    const char* ending;
    const char* mode;
    // Both functions return seconds, or -1 when the open or a record fails; theirs keeps to the
    // same rule, so write_then_read can treat the two sides alike.
    double (*write)(const std::string& file);
    double (*read)(const std::string& file, double& sum);
};
constexpr FileKind kFormatted{"formatted", ".txt", "fmt", ours_fmt_write, ours_fmt_read};
constexpr FileKind kUnformatted{"unformatted", ".bin", "unf", ours_unf_write, ours_unf_read};

// Writing comes first in each benchmark, so that the read finds its file.
void write_then_read(benchmark::State& state, const FileKind& kind) {
    const bool ours = state.range(0) == 1;
    const std::string who = ours ? "ours" : "gfortran";
    // Each side has a file of its own, so neither reads what the other wrote.
    const std::string file = scratch_file((std::string(ours ? "ours" : "theirs") + kind.ending).c_str());
    const std::string what = kind.what;
    const std::string mode = kind.mode;
    for (auto _ : state) {
        double w = ours ? kind.write(file) : theirs((mode + "-write").c_str(), file);
        double sum = 0;
        double r = ours ? kind.read(file, sum) : theirs((mode + "-read").c_str(), file);
        // Names such as "formatted write ours" are the keys main looks up; a change of wording
        // here must be made there too.
        set_time(state, what + " write " + who, w);
        record(what + " read " + who, r);
        if (w >= 0 && r >= 0) state.SetIterationTime(w + r);
    }
    std::remove(file.c_str());
}

void BM_Formatted(benchmark::State& state) { write_then_read(state, kFormatted); }

void BM_Unformatted(benchmark::State& state) { write_then_read(state, kUnformatted); }

// Argument 1: platform/recio, 0: the gfortran baseline.
BENCHMARK(BM_Formatted)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Three iterations give the "best of 3" in main's heading.
BENCHMARK(BM_Unformatted)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [] {
        std::printf("\nratio ours/gfortran (best of 3; below 1 = faster than gfortran):\n");
        for (const char* what : {"formatted write", "formatted read", "unformatted write", "unformatted read"}) {
            auto o = best().find(std::string(what) + " ours");
            auto g = best().find(std::string(what) + " gfortran");
            // A missing, failed or zero baseline time is caught before the division. With 0.6 s
            // for ours and 1.2 s for gfortran the line shows 0.500.
            if (o == best().end() || g == best().end() || o->second < 0 || g->second <= 0) {
                std::printf("  %-18s  (not measured)\n", what);
                continue;
            }
            std::printf("  %-18s  %6.3f   (ours %.3f s, gfortran %.3f s)\n", what, o->second / g->second,
                        o->second, g->second);
        }
    });
}
