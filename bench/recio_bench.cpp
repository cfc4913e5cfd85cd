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

#include "platform/recio/recio.h"

namespace rio = quillane::recio;

namespace {

constexpr int kRecords = 1000000;

std::string scratch_file(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/recio_bench_" + std::to_string(::getpid()) + "_" + name;
}

// Best time per case, by name.
std::map<std::string, double>& best() {
    static std::map<std::string, double> m;
    return m;
}

void record(const std::string& name, double seconds) {
    auto [it, fresh] = best().emplace(name, seconds);
    if (!fresh) it->second = std::min(it->second, seconds);
}

using Clock = std::chrono::steady_clock;

double ours_fmt_write(const std::string& file) {
    auto t0 = Clock::now();
    rio::OpenOptions o;
    o.file = file;
    o.status = "REPLACE";
    if (rio::open(50, o) != rio::kDone) return -1;
    rio::Format f;
    f.compile("(A8,1P,4E16.8)");
    for (int i = 1; i <= kRecords; ++i) {
        float v[4];
        for (int j = 1; j <= 4; ++j) v[j - 1] = static_cast<float>(i) * 1.2345e-3f * j - 7.5f * j;
        const rio::OutValue vals[] = {"RECORD01", v[0], v[1], v[2], v[3]};
        if (rio::write_formatted(50, f, vals) != rio::kDone) return -1;
    }
    rio::close(50);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double ours_fmt_read(const std::string& file, double& sum) {
    auto t0 = Clock::now();
    rio::OpenOptions o;
    o.file = file;
    o.status = "OLD";
    if (rio::open(50, o) != rio::kDone) return -1;
    rio::Format f;
    f.compile("(A8,1P,4E16.8)");
    std::string name;
    float v[4];
    const rio::InTarget t[] = {{name, 8}, v[0], v[1], v[2], v[3]};
    sum = 0;
    for (int i = 1; i <= kRecords; ++i) {
        if (rio::read_formatted(50, f, t) != rio::kDone) return -1;
        sum += static_cast<double>(v[0]) + v[3];
    }
    rio::close(50);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double ours_unf_write(const std::string& file) {
    auto t0 = Clock::now();
    rio::OpenOptions o;
    o.file = file;
    o.status = "REPLACE";
    o.form = "UNFORMATTED";
    if (rio::open(51, o) != rio::kDone) return -1;
    float w[16];
    for (int i = 1; i <= kRecords; ++i) {
        for (int j = 1; j <= 16; ++j) w[j - 1] = static_cast<float>(i + j);
        if (rio::write_record(51, w, sizeof w) != rio::kDone) return -1;
    }
    rio::close(51);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double ours_unf_read(const std::string& file, double& sum) {
    auto t0 = Clock::now();
    rio::OpenOptions o;
    o.file = file;
    o.status = "OLD";
    o.form = "UNFORMATTED";
    if (rio::open(51, o) != rio::kDone) return -1;
    float w[16];
    std::size_t len = 0;
    sum = 0;
    for (int i = 1; i <= kRecords; ++i) {
        if (rio::read_record_into(51, w, sizeof w, len) != rio::kDone) return -1;
        sum += static_cast<double>(w[0]) + w[15];
    }
    rio::close(51);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs the gfortran baseline; returns the seconds it reports (-1 when it is missing).
double theirs(const char* mode, const std::string& file) {
#ifdef RECIO_BENCH_REF
    std::string cmd = std::string(RECIO_BENCH_REF) + " " + mode + " " + std::to_string(kRecords) + " '" + file + "'";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    double seconds = -1;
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
    if (seconds < 0) {
        state.SkipWithError("the work failed or its baseline is missing");
        return;
    }
    state.SetIterationTime(seconds);
    record(name, seconds);
}

// Writing comes first in each benchmark, so that the read finds its file.
void BM_Formatted(benchmark::State& state) {
    const bool ours = state.range(0) == 1;
    const std::string file = scratch_file(ours ? "ours.txt" : "theirs.txt");
    for (auto _ : state) {
        double w = ours ? ours_fmt_write(file) : theirs("fmt-write", file);
        double sum = 0;
        double r = ours ? ours_fmt_read(file, sum) : theirs("fmt-read", file);
        set_time(state, ours ? "formatted write ours" : "formatted write gfortran", w);
        record(ours ? "formatted read ours" : "formatted read gfortran", r);
        if (w >= 0 && r >= 0) state.SetIterationTime(w + r);
    }
    std::remove(file.c_str());
}

void BM_Unformatted(benchmark::State& state) {
    const bool ours = state.range(0) == 1;
    const std::string file = scratch_file(ours ? "ours.bin" : "theirs.bin");
    for (auto _ : state) {
        double w = ours ? ours_unf_write(file) : theirs("unf-write", file);
        double sum = 0;
        double r = ours ? ours_unf_read(file, sum) : theirs("unf-read", file);
        set_time(state, ours ? "unformatted write ours" : "unformatted write gfortran", w);
        record(ours ? "unformatted read ours" : "unformatted read gfortran", r);
        if (w >= 0 && r >= 0) state.SetIterationTime(w + r);
    }
    std::remove(file.c_str());
}

// Argument 1: platform/recio, 0: the gfortran baseline.
BENCHMARK(BM_Formatted)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unformatted)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nratio ours/gfortran (best of 3; below 1 = faster than gfortran):\n");
    for (const char* what : {"formatted write", "formatted read", "unformatted write", "unformatted read"}) {
        auto o = best().find(std::string(what) + " ours");
        auto g = best().find(std::string(what) + " gfortran");
        if (o == best().end() || g == best().end() || o->second < 0 || g->second <= 0) {
            std::printf("  %-18s  (not measured)\n", what);
            continue;
        }
        std::printf("  %-18s  %6.3f   (ours %.3f s, gfortran %.3f s)\n", what, o->second / g->second, o->second,
                    g->second);
    }
    return 0;
}
