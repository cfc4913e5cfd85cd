// bench/secondorder_bench.cpp: CAL2MD (mode "X", sum and difference functions, the first-order
// part required, cos^2 spreading for more than one direction) at (ND, NF) = (1, 100), (1, 400),
// (5, 100) and (5, 160), N = 200, 800, 1000 and 1600, each beside a bare cheevd_ (JOBZ "V",
// queried workspaces) of the same matrix in the same run, three repetitions of each interleaved
// (medians; a repetition of N = 200 is 20 calls on each side); prints the ratios and the peak
// memory of the work arrays. The quadratic transfer functions come from memory through the library's read
// seam (a stored second-order grid holds at most 200 frequencies); settings, the spectrum, the
// spreading function and the first-order function come from a model file.
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <complex>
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
#include "statistics/secondorder/secondorder.h"
#include "support/messag/messag.h"
#include "wavespec/wavespecdb.h"

extern "C" void cheevd_(const char* jobz, const char* uplo, const int* n, std::complex<float>* a,
                        const int* lda, float* w, std::complex<float>* work, const int* lwork,
                        float* rwork, const int* lrwork, int* iwork, const int* liwork, int* info,
                        std::size_t, std::size_t);

namespace {

using namespace quillane;

constexpr int kGrid = 1001;
struct Case {
    int nd, nf;
    int iterations;   // per repetition: a single call of a few milliseconds is lost in a loaded machine's noise
};
constexpr Case kCases[] = {{1, 100, 20}, {1, 400, 1}, {5, 100, 1}, {5, 160, 1}};

// Both sides run each case the same number of times per repetition.
void Cases(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}
template <class Register>
void RegisterCases(const char* name, Register run) {
    for (int k = 0; k < 4; ++k) Cases(benchmark::RegisterBenchmark(name, run)->Arg(k)->Iterations(kCases[k].iterations));
}

// The sea state of the case in force.
int nd = 1, nf = 100;
float Dir(int v) { return nd == 1 ? 0.0f : -90.0f + 180.0f * static_cast<float>(v) / static_cast<float>(nd - 1); }
float W(int j) { return 0.2f + 0.01f * static_cast<float>(j) * 100.0f / static_cast<float>(nf); }
std::complex<float> Dif(float d1, float d2, float a, float b) {
    const float re = 1.0f / (1.0f + a * b) + 0.05f * std::cos((d1 - d2) * 0.017453292f);
    return {re, a == b ? 0.0f : 0.2f * (a - b) / (1.0f + (a + b))};
}
std::complex<float> Sum(float d1, float d2, float a, float b) {
    return {0.3f * (a + b) + 0.01f * (d1 + d2) / 90.0f, 0.1f * (a * b)};
}

void Directions(std::string_view, float, std::int32_t, std::int32_t, std::int32_t& count, float* d,
                std::int32_t& status) {
    for (int v = 0; v < nd; ++v) d[v] = Dir(v);
    count = nd;
    status = 0;
}
void Frequencies(std::string_view, float, float, float, std::int32_t, std::int32_t& count, float* f,
                 std::int32_t& status) {
    for (int j = 0; j < nf; ++j) f[j] = W(j);
    count = nf;
    status = 0;
}
void Pairs(std::string_view name, float d1, float d2, float, std::int32_t capacity, std::int32_t& count,
           float* f1, float* f2, float* re, float* im, std::int32_t& status) {
    const bool sum = name.substr(0, 3) == "SUM";
    count = 0;
    for (int k = 0; k < nf; ++k)
        for (int j = 0; j < nf && count < capacity; ++j, ++count) {
            const std::complex<float> q = sum ? Sum(d1, d2, W(j), W(k)) : Dif(d1, d2, W(j), W(k));
            f1[count] = W(j);
            f2[count] = W(k);
            re[count] = q.real();
            im[count] = q.imag();
        }
    status = 0;
}
const SecondOrderReads kMemoryReads{Directions, Frequencies, Pairs};

// Settings, the spectrum and cos^2 in "Common Data"; the first-order function of every case's
// directions and frequencies in directory 2 (current).
struct Model {
    bench::ScratchModel scratch{"secondorder_bench"};
    Model() {
        std::int32_t status = 0;
        std::vector<float> gw(kGrid), gs(kGrid);
        for (int k = 0; k < kGrid; ++k) {
            gw[k] = 0.1f + 2.9f * static_cast<float>(k) / (kGrid - 1);
            gs[k] = std::exp(-(gw[k] - 0.8f) * (gw[k] - 0.8f));
        }
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t scale[2] = {1, 1}, n = 3;
        std::string type = "WAV-SPC-JONSWAP ";
        float par[3] = {kGrid, 2.0f, 8.0f};
        EFFUNC("PUT", "SP", type, text, scale, n, par, status);
        EFPFXY("SP", kGrid, gw.data(), gs.data(), status);
        std::string cos = "WAV-SPR-COS     ";
        float power = 2.0f;
        n = 1;
        EFFUNC("PUT", "COS2", cos, text, scale, n, &power, status);
        scratch.DataSet(2);
        type = "BODY-MOTION     ";
        std::int32_t cpx = 1;
        float depth = 0.0f;
        RSTRCC("PUT", "H1", type, nullptr, cpx, depth, status);
        for (const Case& c : kCases) {
            nd = c.nd;
            nf = c.nf;
            std::vector<float> w(nf), re(nf), im(nf);
            for (int v = 0; v < nd; ++v) {
                for (int j = 0; j < nf; ++j) {
                    w[j] = W(j);
                    re[j] = 1.0f / (1.0f + w[j]);
                    im[j] = 0.1f * w[j];
                }
                std::int32_t count = nf;
                RSTRDP("H1", Dir(v), static_cast<float>(nf) * 1e-3f, count, w.data(), re.data(), im.data(), status);
            }
        }
        // Each case's first-order function at its own Froude number: the frequencies differ.
        MSGLVL("OFF", 2);
    }
};

Model& TheModel() {
    static Model model;
    return model;
}

void Select(const Case& c) {
    TheModel();
    nd = c.nd;
    nf = c.nf;
    SecondOrderSetReads(&kMemoryReads);
}
float Froude() { return static_cast<float>(nf) * 1e-3f; }
const char* Spreading() { return nd == 1 ? "NONE    " : "COS2    "; }

void BM_Cal2md(benchmark::State& state) {
    Select(kCases[state.range(0)]);
    float s[7] = {};
    for (auto _ : state) {
        std::int32_t status = 0;
        CAL2MD("X", "SP      ", Spreading(), 0.0f, Froude(), "H1      ", "SUM1    ", "DIF1    ", 1, 1, 1, s, status);
        if (status != 0) state.SkipWithError("CAL2MD failed");
    }
    state.counters["N"] = 2.0 * nd * nf;
    state.counters["peak_MB"] = static_cast<double>(SecondOrderPeakBytes()) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(s[0]);
}

// The same matrix through cheevd_ alone: JOBZ "V", the queried workspaces.
void BM_Cheev(benchmark::State& state) {
    Select(kCases[state.range(0)]);
    const int n = 2 * nd * nf;
    std::vector<float> dirs(nd), w(nf);
    for (int v = 0; v < nd; ++v) dirs[v] = Dir(v);
    for (int j = 0; j < nf; ++j) w[j] = W(j);
    std::vector<std::complex<float>> qp(static_cast<std::size_t>(nf) * nf), qm(qp.size());
    std::vector<std::complex<float>> a0(static_cast<std::size_t>(n) * n), a(a0.size());
    std::int32_t status = 0;
    QTFMAT("X", "SP      ", Spreading(), 0.0f, "SUM1    ", 1, "DIF1    ", 1, nd, dirs.data(), Froude(), nf, w.data(), n,
           qp.data(), qm.data(), a0.data(), status);
    if (status != 0) state.SkipWithError("QTFMAT failed");
    std::vector<float> lambda(n);
    std::complex<float> query;
    float rquery = 0;
    int iquery = 0, minus = -1, info = 0;
    cheevd_("V", "U", &n, a.data(), &n, lambda.data(), &query, &minus, &rquery, &minus, &iquery, &minus, &info, 1, 1);
    const int lwork = static_cast<int>(query.real()), lrwork = static_cast<int>(rquery), liwork = iquery;
    std::vector<std::complex<float>> work(static_cast<std::size_t>(lwork));
    std::vector<float> rwork(static_cast<std::size_t>(lrwork));
    std::vector<int> iwork(static_cast<std::size_t>(liwork));
    for (auto _ : state) {
        a = a0;
        cheevd_("V", "U", &n, a.data(), &n, lambda.data(), work.data(), &lwork, rwork.data(), &lrwork, iwork.data(),
                &liwork, &info, 1, 1);
        if (info != 0) state.SkipWithError("cheevd_ failed");
    }
    const double bytes = 8.0 * n * n + 4.0 * n + 8.0 * lwork + 4.0 * lrwork + 4.0 * liwork;
    state.counters["peak_MB"] = bytes / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterCases("BM_Cal2md", BM_Cal2md);
    RegisterCases("BM_Cheev", BM_Cheev);
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& r) {
        for (int k = 0; k < 4; ++k) {
            const std::string id = "/" + std::to_string(k) + "/iterations:" + std::to_string(kCases[k].iterations);
            const double model = r.time("BM_Cal2md" + id), base = r.time("BM_Cheev" + id);
            std::printf("CAL2MD (ND %d, NF %d, N %d): %.2fx cheevd_ alone (goal <= 1.3)\n", kCases[k].nd, kCases[k].nf,
                        2 * kCases[k].nd * kCases[k].nf, base > 0 ? model / base : 0.0);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak resident set of the run: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    });
}
