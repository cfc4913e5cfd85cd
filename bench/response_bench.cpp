// bench/response_bench.cpp: response spectra with spreading and short-term sea states. RSCRSP
// over 36 directions x 100 frequencies x 2 Froude numbers, 20 spectra of 1,001 points, every
// main direction, cos^2 spreading; and 10^4 SEARSP sea states. Each beside a straightforward
// in-memory implementation of the same sums (DIRMAT weights, RESSPC, encounter frequencies,
// SPCINT) over the same data.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace {

using namespace quillane;

// These sizes and the small functions below feed both the model file and the in-memory reference,
// so a change here reaches both sides and the ratios still compare the same work.
constexpr int kDirs = 36, kFreqs = 100, kFroudes = 2, kSpectra = 20, kGrid = 1001;
constexpr int kSeaStates = 10000;
const float kFr[kFroudes] = {0.0f, 0.1f};

// Degrees, 0 to 350. The in-memory side turns them into radians itself with 0.017453292.
float Dir(int i) { return 10.0f * static_cast<float>(i); }
// Runs from 0.2 to 2.2 in 99 steps, the same ends as GridW, so the transfer function covers the
// whole grid of the spectra.
float TfW(int k) { return 0.2f + 2.0f * static_cast<float>(k) / (kFreqs - 1); }
float GridW(int k) { return 0.2f + 2.0f * static_cast<float>(k) / (kGrid - 1); }
// The value is real and positive, so it serves as the amplitude directly. It falls with w and
// grows by 0.01 per direction or Froude index.
float Amp(int d, int f, float w) { return (1.0f + 0.01f * static_cast<float>(d + f)) / (1.0f + w * w); }
// A hump around w = 0.8 with the height s + 1, so the 20 spectra differ only in scale, from 1 to
// 20.
float Ordinate(int s, float w) { return static_cast<float>(s + 1) * std::exp(-(w - 0.8f) * (w - 0.8f)); }

// A model file: settings, spectra and the spreading function in "Common Data", the transfer
// function in directory 2 (current).
struct Model {
    // A member, so it exists before the constructor's body, whose calls write into it.
    bench::ScratchModel scratch{"response_bench"};
    Model() {
        std::int32_t status = 0;
        MSGLVL("OFF", 0);
        std::vector<float> gw(kGrid), gs(kGrid);
        for (int k = 0; k < kGrid; ++k) gw[k] = GridW(k);
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t scale[2] = {1, 1};
        // Spectrum s is stored under "S" and s + 1, so index 0 here and in Memory is "S1". Its
        // definition goes in first, then its points under the same name.
        for (int s = 0; s < kSpectra; ++s) {
            for (int k = 0; k < kGrid; ++k) gs[k] = Ordinate(s, gw[k]);
            // The type texts here are padded with blanks to 16 characters.
            std::string type = "WAV-SPC-JONSWAP ";
            float par[3] = {kGrid, 2.0f, 4.0f + static_cast<float>(s)};
            std::int32_t n = 3;
            EFFUNC("PUT", "S" + std::to_string(s + 1), type, text, scale, n, par, status);
            EFPFXY("S" + std::to_string(s + 1), kGrid, gw.data(), gs.data(), status);
        }
        std::string cos = "WAV-SPR-COS     ";
        // Must stay in step with the DIRMAT call in BM_RscrspMemory, or the two sides would spread
        // differently.
        float power = 2.0f;
        std::int32_t n = 1;
        EFFUNC("PUT", "COS2", cos, text, scale, n, &power, status);
        // The order matters: what is stored above this line belongs to the common data, and the
        // transfer function below goes into directory 2, which stays current for the benchmarks.
        scratch.DataSet(2);
        std::string type = "BODY-MOTION     ";
        std::int32_t cpx = 1;
        float depth = 0.0f;
        // Defines HEAVE before the loop adds its data, one call for each pair of Froude number and
        // direction, 72 in all.
        RSTRCC("PUT", "HEAVE", type, nullptr, cpx, depth, status);
        // The imaginary parts stay 0, so the amplitude of each stored pair is re itself, the
        // number that Memory keeps in amp.
        std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs, 0.0f);
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                for (int k = 0; k < kFreqs; ++k) {
                    w[k] = TfW(k);
                    re[k] = Amp(d, f, w[k]);
                }
                std::int32_t count = kFreqs;
                RSTRDP("HEAVE", Dir(d), kFr[f], count, w.data(), re.data(), im.data(), status);
            }
    }
};

// Built at the first call and then shared. The benchmarks call it before their timed loop, so
// making the file isn't part of their times.
Model& TheModel() {
    static Model model;
    return model;
}

// ---------------------------------------------------------------- in-memory reference

struct Memory {
    std::vector<float> tw = std::vector<float>(kFreqs), gw = std::vector<float>(kGrid);
    std::vector<std::vector<float>> amp, spec;   // amp[f * kDirs + d], spec[s]
    Memory() {
        for (int k = 0; k < kFreqs; ++k) tw[k] = TfW(k);
        for (int k = 0; k < kGrid; ++k) gw[k] = GridW(k);
        // The Froude number is the outer loop and the direction the inner one because One reads
        // amp[f * kDirs + d]: f = 1, d = 3 is entry 39.
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                std::vector<float> a(kFreqs);
                for (int k = 0; k < kFreqs; ++k) a[k] = Amp(d, f, tw[k]);
                amp.push_back(a);
            }
        for (int s = 0; s < kSpectra; ++s) {
            std::vector<float> o(kGrid);
            for (int k = 0; k < kGrid; ++k) o[k] = Ordinate(s, gw[k]);
            spec.push_back(o);
        }
    }
    // Moments of one direction: response spectrum r, encounter frequencies, SPCINT.
    void One(int f, int d, int s, float* r, float* we, float* m) const {
        RESSPC(kFreqs, tw.data(), amp[f * kDirs + d].data(), kGrid, gw.data(), spec[s].data(), r);
        // Speed from the Froude number with a length of 1: 0.1 gives u = 0.1 * sqrt(9.81) = 0.313.
        const float u = kFr[f] * std::sqrt(1.0f * 9.81f), c = std::cos(Dir(d) * 0.017453292f);
        // With Fr = 0.1 and w = 1 this gives 1.032 at 0 degrees and 0.968 at 180. Even at w = 2.2
        // and 180 degrees the values still rise with k, so the encounter frequencies keep the
        // order of the grid. With Fr = 0 they equal w.
        for (int k = 0; k < kGrid; ++k) we[k] = gw[k] + (u / 9.81f) * gw[k] * gw[k] * c;
        // SPCINT hands these back too, but only the four moments in m go on to the caller.
        float hs = 0, tz = 0, eps = 0;
        SPCINT(kGrid, gw.data(), we, r, m[0], m[1], m[2], m[3], hs, tz, eps);
    }
};

const Memory& TheMemory() {
    static Memory memory;
    return memory;
}

void BM_RscrspModel(benchmark::State& state) {
    TheModel();
    std::vector<std::string> spectra;
    for (int s = 0; s < kSpectra; ++s) spectra.push_back("S" + std::to_string(s + 1) + std::string(70, ' '));
    // Each direction is taken as main direction once, as the loop over b does in BM_RscrspMemory.
    std::vector<float> mains(kDirs);
    for (int d = 0; d < kDirs; ++d) mains[d] = Dir(d);
    for (auto _ : state) {
        std::int32_t status = 0;
        // One call covers all the combinations that BM_RscrspMemory goes through in its three
        // outer loops.
        RSCRSP(1, "HEAVE", " ", kDirs, kSpectra, mains.data(), spectra.data(), "COS2", status);
        if (status != 0) state.SkipWithError("RSCRSP failed");
    }
}
// A fixed count of iterations adds "/iterations:1" to the benchmark's name, and main looks the
// time up under that longer name.
BENCHMARK(BM_RscrspModel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RscrspMemory(benchmark::State& state) {
    const Memory& mem = TheMemory();
    std::vector<float> r(kGrid), we(kGrid), curve(kGrid), weights(kDirs), rad(kDirs);
    for (int d = 0; d < kDirs; ++d) rad[d] = Dir(d) * 0.017453292f;
    double total = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFroudes; ++f)
            for (int s = 0; s < kSpectra; ++s)
                for (int b = 0; b < kDirs; ++b) {
                    int ierr = 0;
                    // Gives one weight for each direction d around the main direction b; the loop
                    // below applies them to the moments and the curve alike.
                    DIRMAT(0, 2, nullptr, nullptr, kDirs, rad.data(), rad[b], 8.7e-5f, weights.data(), ierr);
                    float sums[4] = {};
                    // The curve is summed over the directions, so it must start from 0 for each
                    // main direction.
                    std::fill(curve.begin(), curve.end(), 0.0f);
                    for (int d = 0; d < kDirs; ++d) {
                        float m[4];
                        // r is used up within this pass, because the next direction writes over
                        // it.
                        mem.One(f, d, s, r.data(), we.data(), m);
                        for (int i = 0; i < 4; ++i) sums[i] += m[i] * weights[d];
                        for (int k = 0; k < kGrid; ++k) curve[k] += weights[d] * r[k];
                    }
                    // Feeds the moments and one point of the curve (index 500, w = 1.2) into
                    // total, which DoNotOptimize then keeps alive, so the compiler can't drop the
                    // sums.
                    total += sums[0] + curve[500];
                }
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RscrspMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearspModel(benchmark::State& state) {
    TheModel();
    const float dir = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kSeaStates; ++i) {
            float par = 0, tz = 0, hs = 0;
            std::int32_t status = 0;
            // i picks both the Froude number and the spectrum: i = 3 takes 0.1 and "S4". As 20 is
            // even, each spectrum always meets the same Froude number, which makes 20 different
            // sea states, each run 500 times.
            SEARSP("HEAVE", dir, kFr[i % 2], 1, &dir, "S" + std::to_string(i % kSpectra + 1), "NONE", " ",
                   nullptr, nullptr, nullptr, 0, par, tz, hs, status);
            benchmark::DoNotOptimize(hs);
        }
    }
}
BENCHMARK(BM_SearspModel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearspMemory(benchmark::State& state) {
    const Memory& mem = TheMemory();
    std::vector<float> r(kGrid), we(kGrid);
    for (auto _ : state) {
        for (int i = 0; i < kSeaStates; ++i) {
            float m[4];
            // The same choice as in BM_SearspModel: index i % kSpectra is the spectrum stored
            // there as that number plus 1, and direction 0 is its 0 degrees.
            mem.One(i % 2, 0, i % kSpectra, r.data(), we.data(), m);
            benchmark::DoNotOptimize(m[0]);
        }
    }
}
BENCHMARK(BM_SearspMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& r) {
        const auto ratio = [&](const char* model, const char* memory) {
            const double base = r.time(memory);
            // Without a baseline time, for example when a filter left that benchmark out, the
            // ratio is shown as 0.00 instead of dividing by zero.
            return base > 0 ? r.time(model) / base : 0.0;
        };
        std::printf("RSCRSP 36 dirs x 100 freqs x 2 Fn, 20 spectra x 1001, cos^2, every main direction: %.2fx in-memory\n",
                    ratio("BM_RscrspModel/iterations:1", "BM_RscrspMemory/iterations:1"));
        std::printf("SEARSP 10^4 sea states: %.2fx in-memory\n",
                    ratio("BM_SearspModel/iterations:1", "BM_SearspMemory/iterations:1"));
    });
}
