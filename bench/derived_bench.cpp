// bench/derived_bench.cpp: derived response variables on 72 directions x 5 Froude numbers x
// 1,001 frequencies: DR1RVA, SPPMOT from the six rigid-body motions and a 10-variable CMBRVA,
// each beside the bare read and store traffic its result needs (one RSTRDG of every source
// pair, one RSTRDP of every result pair) over the same model file. Seven runs of each in a random
// interleaving; the ratios are of the medians.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/bench_ratio.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "support/messag/messag.h"

namespace {

using namespace quillane;

// Each variable has 72 x 5 = 360 direction and Froude number pairs. With three arrays of 1,001
// floats a pair, that is 360 x 12,012 = 4,324,320 bytes of raw data, so four variables already
// exceed 16 MiB.
constexpr int kDirs = 72, kFroudes = 5, kFreqs = 1001, kSums = 10;
const char* const kMotions[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// Directions run from 0 to 355 and Froude numbers from 0 to 0.2. Storing and reading both compute
// their keys here, so the floats match exactly.
float Dir(int i) { return 5.0f * static_cast<float>(i); }
float Fr(int i) { return 0.05f * static_cast<float>(i); }

// Registers the variable with RSTRCC, then stores its 360 pairs one by one. The type text is
// padded with blanks to 16 characters.
void Variable(const std::string& name, float scale) {
    std::string type = "BODY-MOTION     ";
    std::int32_t cpx = 1, status = 0;
    float depth = 0.0f;
    RSTRCC("PUT", name, type, nullptr, cpx, depth, status);
    std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs);
    for (int k = 0; k < kFreqs; ++k) w[k] = 0.1f + 0.002f * static_cast<float>(k);
    for (int f = 0; f < kFroudes; ++f)
        for (int d = 0; d < kDirs; ++d) {
            for (int k = 0; k < kFreqs; ++k) {
                // For HEAVE (scale 3) at the first frequency, 0.1, and direction index 10: re = 3
                // / 1.01 + 0.01 = 2.980 and im = 3 x 0.1 x 0.1 = 0.03. The values differ by
                // direction but repeat for each Froude number.
                re[k] = scale / (1.0f + w[k] * w[k]) + 0.001f * static_cast<float>(d);
                im[k] = scale * w[k] * 0.1f;
            }
            std::int32_t n = kFreqs;
            RSTRDP(name, Dir(d), Fr(f), n, w.data(), re.data(), im.data(), status);
        }
}

struct Model {
    // Declared first and so constructed first: the model file is open before the constructor body
    // stores anything, and it is closed and removed when the Model is destroyed.
    bench::ScratchModel scratch{"derived_bench"};
    std::vector<std::string> sums;
    Model() {
        MSGLVL("OFF", 0);
        const float xyz[3] = {30.0f, 5.0f, -8.0f};
        std::int32_t status = 0;
        // Defines the point that BM_Sppmot names, before DataSet makes directory 2 current.
        RSSPPC(1, "P1", "bench point", xyz, status);
        // Directory 2 with room for every variable (the default holds 16 MiB; 256 MiB here).
        scratch.DataSet(2, 268435456);
        for (int m = 0; m < 6; ++m) Variable(kMotions[m], 1.0f + static_cast<float>(m));
        for (int v = 0; v < kSums; ++v) {
            sums.push_back("V" + std::to_string(v + 1));
            // CMBRVA is handed the names at 72 characters, while the variables are stored under
            // the first 8, so "V1" is stored as "V1" and six blanks.
            sums.back().resize(72, ' ');
            Variable(sums.back().substr(0, 8), 0.5f + static_cast<float>(v));
        }
    }
};

Model& TheModel() {
    // Built by whichever benchmark asks first, which the random interleaving decides, and shared
    // by the rest. Each benchmark calls TheModel() ahead of its timed loop to keep this cost out
    // of the figures.
    static Model model;
    return model;
}

// One counter serves all the stems, so no result name comes twice, even across repetitions.
// Nothing here deletes the results: 6 benchmarks x 7 runs add 42 variables to the 16 sources,
// about 251 million bytes of raw floats against the 268,435,456 asked for directory 2. Raising the
// repetitions or the grid calls for a larger directory.
int serial = 0;
std::string Fresh(const char* stem) { return stem + std::to_string(++serial); }

// The bare traffic: every pair of the sources read once, the result stored once.
void Traffic(const std::vector<std::string>& sources) {
    const std::string out = Fresh("T");
    std::string type = "RES-VAR-GENERAL ";
    std::int32_t cpx = 1, status = 0;
    float depth = 0.0f;
    RSTRCC("PUT", out, type, nullptr, cpx, depth, status);
    std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs);
    // The count and arrays left by the last read are what every result pair stores, so sources
    // must not be empty: n would still be 0. One source gives 360 reads and 360 writes; six
    // motions give 2,160 reads and the same 360 writes.
    std::int32_t n = 0;
    for (const std::string& s : sources)   // one variable after the other: the cheapest order
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) RSTRDG(s, Dir(d), Fr(f), n, w.data(), re.data(), im.data(), status);
    for (int f = 0; f < kFroudes; ++f)
        for (int d = 0; d < kDirs; ++d) RSTRDP(out, Dir(d), Fr(f), n, w.data(), re.data(), im.data(), status);
}

void BM_Dr1rva(benchmark::State& state) {
    TheModel();
    for (auto _ : state) {
        std::int32_t status = 0;
        DR1RVA(Fresh("D"), "velocity", "HEAVE", status);
        if (status != 0) state.SkipWithError("DR1RVA failed");
    }
}
// One iteration a run makes each sample a single whole derivation. Only aggregates are reported,
// so the summary's "BM_Dr1rva/iterations:1" matches no run by itself; time() finds the median
// under that name followed by "/repeats:".
BENCHMARK(BM_Dr1rva)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Dr1rvaTraffic(benchmark::State& state) {
    TheModel();
    for (auto _ : state) Traffic({"HEAVE"});
}
BENCHMARK(BM_Dr1rvaTraffic)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Sppmot(benchmark::State& state) {
    TheModel();
    std::vector<std::string> motions(kMotions, kMotions + 6);
    for (auto _ : state) {
        std::int32_t status = 0;
        float height = 0.0f;
        SPPMOT(Fresh("S"), "point", "P1", motions.data(), 6, 1, 2, 3, false, height, status);
        if (status != 0) state.SkipWithError("SPPMOT failed");
    }
}
BENCHMARK(BM_Sppmot)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SppmotTraffic(benchmark::State& state) {
    TheModel();
    for (auto _ : state) Traffic(std::vector<std::string>(kMotions, kMotions + 6));
}
BENCHMARK(BM_SppmotTraffic)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Cmbrva(benchmark::State& state) {
    Model& model = TheModel();
    std::vector<float> factors(kSums, 0.5f);
    for (auto _ : state) {
        std::int32_t status = 0;
        CMBRVA(Fresh("C"), "sum", model.sums.data(), factors.data(), kSums, status);
        if (status != 0) state.SkipWithError("CMBRVA failed");
    }
}
BENCHMARK(BM_Cmbrva)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_CmbrvaTraffic(benchmark::State& state) {
    Model& model = TheModel();
    std::vector<std::string> names;
    // Cuts the names back to the 8 characters they were stored under, as RSTRDG is given them
    // directly here.
    for (const std::string& s : model.sums) names.push_back(s.substr(0, 8));
    for (auto _ : state) Traffic(names);
}
BENCHMARK(BM_CmbrvaTraffic)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& r) {
        // Gives 0 when the traffic run was filtered out, and also when only the routine was, so a
        // printed 0.00x means that a measurement is absent.
        const auto ratio = [&](const char* routine, const char* traffic) {
            const double base = r.time(traffic);
            return base > 0 ? r.time(routine) / base : 0.0;
        };
        std::printf("72 dirs x 5 Fn x 1001 freqs, against the bare read/store traffic (goal <= 1.5x):\n");
        std::printf("DR1RVA: %.2fx\n", ratio("BM_Dr1rva/iterations:1", "BM_Dr1rvaTraffic/iterations:1"));
        std::printf("SPPMOT, 6 motions, relative acceleration: %.2fx\n",
                    ratio("BM_Sppmot/iterations:1", "BM_SppmotTraffic/iterations:1"));
        std::printf("CMBRVA, 10 variables: %.2fx\n", ratio("BM_Cmbrva/iterations:1", "BM_CmbrvaTraffic/iterations:1"));
    });
}
