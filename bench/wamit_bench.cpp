// bench/wamit_bench.cpp: the WAMIT conversion of the cylinder in examples/data (reference file,
// forces, matrices, motions and drift into a scratch interface file) and of synthetic sets in
// the cylinder's formats (.3, .4, .1) of 72, 144 and 289 headings x 240 periods, each beside a
// plain one-pass parser of the same files into arrays (fgets and strtod); prints the ratios and
// the growth of the conversion's time with the headings.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/wamit_synthetic.h"
#include "import/wamit/tests/fuzz/library_start.h"
#include "import/rif/rif.h"
#include "import/wamit/wamit.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data" / "wamit" / "cylinder";
fs::path folder;

void Library() { wamit_testing::StartLibrary(folder, 1000000); }

// The reference file, then the reader over every file of prefix + name. The library is started
// afresh outside the timing: the program starts it once a session, not once a FILE READ.
bool Convert(benchmark::State& state, const std::string& prefix, const std::string& name, const char* reference) {
    state.PauseTiming();
    Library();
    state.ResumeTiming();
    std::string status = "SCRATCH";
    OPEN73(1, (folder.string() + "/"), "conv", ".kin", status);
    std::int32_t in = 1, out = 1, st = 0;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    RIFDEF(st);
    int io = 0;
    RwOpenOld(36, prefix, name, reference, io);
    if (io != 0) return false;
    std::int32_t references = 0;
    RWRREF(36, 1.0f, 0.001f, references, st);
    int closed = 0;
    FILCLS(36, closed);
    if (st != 0) return false;
    std::int32_t iop[16] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const std::int32_t units[3] = {36, 37, 38};
    const float speed[2] = {0, 0};
    std::int32_t offset = 0;
    RWREAD(prefix, name, units, iop, 16, references, 1.0f, 0.001f, 1025.0f, 9.81f, 1.0f, 1.0f, speed, offset, st);
    CLOS73(0, st);
    return st == 0;
}

// The plain one-pass parser: fgets and strtod over the files, every number of every line into
// one array per file.
double Parse(const std::vector<std::string>& files) {
    double sum = 0;
    char line[512];
    std::vector<float> values;
    for (const std::string& f : files) {
        std::FILE* fp = std::fopen(f.c_str(), "r");
        if (!fp) continue;
        values.clear();
        while (std::fgets(line, sizeof line, fp)) {
            char* p = line;
            for (;;) {
                char* end = nullptr;
                const double v = std::strtod(p, &end);
                if (end == p) break;
                values.push_back(static_cast<float>(v));
                p = end;
            }
        }
        std::fclose(fp);
        if (!values.empty()) sum += values.back();
    }
    return sum;
}

std::vector<std::string> CylinderFiles() {
    std::vector<std::string> files;
    for (const char* ext : {".3", ".1", ".4", ".9"}) files.push_back((kCylinder / ("cylinder" + std::string(ext))).string());
    return files;
}

double Bytes(const std::vector<std::string>& files) {
    double n = 0;
    for (const std::string& f : files) n += static_cast<double>(fs::file_size(f));
    return n;
}

// A set of the cylinder's formats with the headings 0 .. 180 in that many steps and 240 periods.
constexpr int kPeriods = 240;
std::vector<std::string> Synthetic(int headings) {
    return bench::WamitSynthetic(folder, "synthetic" + std::to_string(headings), headings, kPeriods);
}

void BM_ConvertCylinder(benchmark::State& state) {
    if (!fs::exists(kCylinder / "cylinder.3")) {
        state.SkipWithError("no examples/data/wamit/cylinder");
        return;
    }
    for (auto _ : state)
        if (!Convert(state, kCylinder.string() + "/", "cylinder", ".3")) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(CylinderFiles())));
}
void BM_ParseCylinder(benchmark::State& state) {
    if (!fs::exists(kCylinder / "cylinder.3")) {
        state.SkipWithError("no examples/data/wamit/cylinder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Parse(CylinderFiles()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(CylinderFiles())));
}
void BM_ConvertSynthetic(benchmark::State& state) {
    const int headings = static_cast<int>(state.range(0));
    const std::vector<std::string> files = Synthetic(headings);
    for (auto _ : state)
        if (!Convert(state, folder.string() + "/", "synthetic" + std::to_string(headings), ".3"))
            state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(files)));
}
void BM_ParseSynthetic(benchmark::State& state) {
    const std::vector<std::string> files = Synthetic(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Parse(files));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(files)));
}

// 72, 144 and 289 headings (1x, 2x, 4x) of 240 periods.
// Both sides in repetitions, interleaved, the medians compared: single runs vary much on a
// shared machine.
BENCHMARK(BM_ConvertCylinder)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ParseCylinder)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ConvertSynthetic)->Arg(72)->Arg(144)->Arg(289)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_ParseSynthetic)->Arg(72)->Arg(144)->Arg(289)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    folder = fs::temp_directory_path() / ("wamit_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& r) {
        const double conv = r.time("BM_ConvertCylinder/iterations:3"), parse = r.time("BM_ParseCylinder/iterations:3");
        if (conv > 0 && parse > 0)
            std::printf("cylinder: conversion %.1f ms, one-pass parse %.1f ms, ratio %.2f\n", conv, parse, conv / parse);
        double first = 0;
        for (int headings : {72, 144, 289}) {
            const std::string arg = "/" + std::to_string(headings) + "/iterations:1";
            const double c = r.time("BM_ConvertSynthetic" + arg), p = r.time("BM_ParseSynthetic" + arg);
            if (c <= 0 || p <= 0) continue;
            if (first == 0) first = c;
            std::printf("%d headings x %d periods: conversion %.0f ms, one-pass parse %.0f ms, ratio %.2f, "
                        "growth %.2f for %.2fx the headings\n",
                        headings, kPeriods, c, p, c / p, c / first, headings / 72.0);
        }
    });
    fs::remove_all(folder);
    return rc;
}
