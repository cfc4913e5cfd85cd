// bench/wamit_bench.cpp: the WAMIT conversion of the cylinder in examples/data (reference file,
// forces, matrices, motions and drift into a scratch interface file) and of a synthetic ".4" of
// 10^6 lines (180 headings x 926 periods x 6 modes), each beside parsing the same files with
// fgets and strtod; prints MB/s and the ratios.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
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

void Library() {
    recio::reset();
    DhsResetForTests();
    ToolkitResetForTests();
    ObLibraryResetForTests();
    WamitResetForTests();
    DhsSetLineWriter([](std::string_view) {});
    recio::OpenOptions o;
    o.file = (folder / "print.log").string();
    o.status = "REPLACE";
    recio::open(7, o);
    std::int64_t v = 1000000;
    IDHS00("LENGT", v, 1);
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[2] = {12, 13};
    VESKOL(7, -1, areas, cd, 2, md, error);
    MACL02(1);
    MACL02(2);
    DhsSetError(0);
}

// The reference file, then the reader over every file of prefix + name.
bool Convert(const std::string& prefix, const std::string& name, const char* reference) {
    Library();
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

// fgets and strtod over the files: every number of every line.
double Parse(const std::vector<std::string>& files) {
    double sum = 0;
    char line[512];
    for (const std::string& f : files) {
        std::FILE* fp = std::fopen(f.c_str(), "r");
        if (!fp) continue;
        while (std::fgets(line, sizeof line, fp)) {
            char* p = line;
            for (;;) {
                char* end = nullptr;
                const double v = std::strtod(p, &end);
                if (end == p) break;
                sum += v;
                p = end;
            }
        }
        std::fclose(fp);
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

std::string Synthetic() {
    const std::string path = (folder / "synthetic.4").string();
    if (fs::exists(path)) return path;
    std::FILE* fp = std::fopen(path.c_str(), "w");
    for (int h = 0; h < 180; ++h)
        for (int p = 0; p < 926; ++p)
            for (int m = 1; m <= 6; ++m) {
                const double per = 6.2831853 / (0.05 + 0.004 * p), beta = 2.0 * h;
                std::fprintf(fp, "  %.6E  %.6E %5d  %.6E  %.6E  %.6E  %.6E\n", per, beta, m, 1.0 + m, 45.0,
                             std::sin(p * 0.01 + m), std::cos(h * 0.02 - m));
            }
    std::fclose(fp);
    return path;
}

void BM_ConvertCylinder(benchmark::State& state) {
    if (!fs::exists(kCylinder / "cylinder.3")) {
        state.SkipWithError("no examples/data/wamit/cylinder");
        return;
    }
    for (auto _ : state)
        if (!Convert(kCylinder.string() + "/", "cylinder", ".3")) state.SkipWithError("conversion failed");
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
    const std::string path = Synthetic();
    for (auto _ : state)
        if (!Convert(folder.string() + "/", "synthetic", ".4")) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes({path})));
}
void BM_ParseSynthetic(benchmark::State& state) {
    const std::string path = Synthetic();
    for (auto _ : state) benchmark::DoNotOptimize(Parse({path}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes({path})));
}

BENCHMARK(BM_ConvertCylinder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseCylinder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertSynthetic)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ParseSynthetic)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    folder = fs::temp_directory_path() / ("wamit_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
    const int rc = quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& r) {
        for (const char* what : {"Cylinder", "Synthetic"}) {
            const std::string w = what;
            const double conv = r.time("BM_Convert" + w + "/iterations:" + (w == "Cylinder" ? "3" : "2"));
            const double parse = r.time("BM_Parse" + w + "/iterations:" + (w == "Cylinder" ? "3" : "2"));
            const double bytes = w == "Cylinder" ? (fs::exists(kCylinder) ? Bytes(CylinderFiles()) : 0) : Bytes({Synthetic()});
            if (conv > 0 && parse > 0)
                std::printf("%s: conversion %.1f MB/s, fgets/strtod %.1f MB/s, ratio %.2f (conversion time / parse time)\n",
                            what, bytes / (conv * 1e3), bytes / (parse * 1e3), conv / parse);
        }
    });
    fs::remove_all(folder);
    return rc;
}
