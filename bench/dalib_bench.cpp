// bench/dalib_bench.cpp: 10^6 gets of a real setting through the settings store (directory
// switch, key preparation, key search, record access) beside a std::unordered_map lookup of
// the same key among as many settings.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "support/messag/messag.h"

namespace quillane {
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
// Registered through Iterations(), so the count is part of each reported run name. The summary
// looks the runs up with 1000000 spelled out; change the two together, or time() gives 0 and no
// line is printed.
constexpr std::int64_t kGets = 1000000;

std::string ModelPath() {
    return (std::filesystem::temp_directory_path() /
            ("dalib_bench_" + std::to_string(::getpid()) + ".MOD"))
        .string();
}

// A new model file whose directory 1 holds the default settings, with a second directory
// current, as during a command.
void BuildModel(const std::string& path) {
    std::int32_t stars = 5, highest = 2, status = 0, nd = 50;
    MESSAG(6, stars, highest);
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    DSDBFO(kUnit, JNEW, path, nd, status);
    for (std::int32_t d : {1, 2}) {
        std::string name = "Directory " + std::to_string(d);
        std::int32_t mxtab = 96, mxfld = 288, msdir = 0;
        DSDIRO(kUnit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        DEDIDT(status);
        DEDYDF(status);
        if (d == 1) {
            DADADM(status);
            DADCTB(status);
        }
        DSDIRU(kUnit, d, 0, " ", status);
        DEDCID(status);
        // The settings go in only after directory 1 has its tables and DEDCID has run, and before
        // the loop opens directory 2.
        if (d == 1) {
            std::int32_t one = 1;
            DASDIR("INSTALL", one);
            DAINCD("PFX", "MODEL", "QUILLANE", "1.0", "01-JAN-2024", 6, kUnit, status);
        }
    }
}

// The model is built before the timed loop and taken down after it, so the reported time holds the
// gets alone. The file is removed last, once DSDBFS and both resets have run.
void BM_DagercGet(benchmark::State& st) {
    const std::string path = ModelPath();
    BuildModel(path);
    float value = 0, sum = 0;
    for (auto _ : st) {
        DAGERC("DRAW EYE X", value);
        sum += value;
    }
    benchmark::DoNotOptimize(sum);
    std::int32_t status = 0;
    DSDBFS(kUnit, 3, status);
    DsResetForTests();
    DaResetForTests();
    std::filesystem::remove(path);
}

void BM_UnorderedMapLookup(benchmark::State& st) {
    std::unordered_map<std::string, float> settings;
    // 120 filler keys plus the one looked up make 121 entries.
    for (int k = 0; k < 120; ++k) settings["SETTING " + std::to_string(k)] = static_cast<float>(k);
    settings["DRAW EYE X"] = 0.6f;
    const std::string key = "DRAW EYE X";
    float sum = 0;
    for (auto _ : st) {
        // Makes the compiler take the key as used afresh in each pass, so that it cannot do the
        // lookup once and reuse the result. The find() needs no end check because the key was
        // inserted above.
        benchmark::DoNotOptimize(key);
        sum += settings.find(key)->second;
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace

BENCHMARK(BM_DagercGet)->Iterations(kGets)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_UnorderedMapLookup)->Iterations(kGets)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double store = runs.time("BM_DagercGet/iterations:1000000");
        const double map = runs.time("BM_UnorderedMapLookup/iterations:1000000");
        // A benchmark filtered out on the command line has time 0; the test keeps it out of the
        // division.
        if (store > 0 && map > 0)
            std::printf("DAGERC get: %.1f ns, unordered_map lookup: %.1f ns, ratio %.1f\n", store,
                        map, store / map);
    });
}
