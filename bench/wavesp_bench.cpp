// wavesp_bench: WAVESP for 10^4 calls of 1001 frequencies with type codes 1 (Pierson-Moskowitz),
// 2 (JONSWAP, normalisation cache hit) and 3 (two-peak full model), each beside a double-precision
// loop of the same formula as one tunes it by hand (integer powers by multiplication, one exp per
// ordinate where the formula allows) in the same run. Prints ordinates per second and the
// ratios WAVESP / loop (above 1: WAVESP is slower).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "wavespec/wavespec.h"

namespace {

constexpr int kCalls = 10000;
constexpr int kFrequencies = 1001;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kG = 9.81;
const double kLn33 = std::log(3.3);

const std::vector<float>& Frequencies() {
    static const std::vector<float> w = [] {
        std::vector<float> v(kFrequencies);
        quillane::EFLINS(3.0f, 0.05f, v.data(), kFrequencies);
        return v;
    }();
    return w;
}
const std::vector<double>& FrequenciesD() {
    static const std::vector<double> w(Frequencies().begin(), Frequencies().end());
    return w;
}

// Hs and period vary a little from call to call, as over a scatter diagram.
double hs_of(int call) { return 1.0 + 0.0004 * (call % 9973); }
double period_of(int call) { return 5.0 + 0.0007 * (call % 9967); }

void count(benchmark::State& state) {
    state.counters["ordinates/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCalls * kFrequencies, benchmark::Counter::kIsRate);
}

void BM_Wavesp(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    const std::vector<float>& w = Frequencies();
    std::vector<float> s(kFrequencies);
    for (auto _ : state) {
        for (int call = 0; call < kCalls; ++call) {
            float hs = static_cast<float>(hs_of(call));
            float period = static_cast<float>(period_of(call));
            float alpha = 0.0f;
            float wp = static_cast<float>(kTwoPi / (1.3 * period_of(call)));
            std::int32_t ierr = 0;
            quillane::WAVESP(code, kFrequencies, w.data(), s.data(), hs, period, alpha, wp, 0.0f,
                             3.3f, 0.07f, 0.09f, 9.81f, ierr);
            benchmark::DoNotOptimize(s.data());
        }
    }
    count(state);
}

// ---------------------------------------------------------------- the plain double loops

void pm_double(double hs, double tz, std::vector<double>& s) {
    const std::vector<double>& w = FrequenciesD();
    const double wp = 4.4610615 / tz;
    const double a = 0.3125 * hs * hs / wp;
    for (int i = 0; i < kFrequencies; ++i) {
        const double h = w[i] / wp;
        if (h < 0.1) {
            s[i] = 0.0;
            continue;
        }
        // Powers by multiplication, one exp per ordinate, as one tunes such a loop by hand.
        const double q = 1.0 / h, q4 = (q * q) * (q * q);
        s[i] = a * q4 * q * std::exp(-1.25 * q4);
    }
}

void jonswap_double(double hs, double tz, std::vector<double>& s) {
    // The integrals of the shape for gamma 3.3, sigma 0.07/0.09, computed once (as the cache does).
    static const double i0 = 0.30481, i2 = 0.50449;
    const std::vector<double>& w = FrequenciesD();
    const double wp = (kTwoPi / tz) * std::sqrt(i0 / i2);
    const double c = 9.869605 * hs / (kG * tz * tz);
    const double alpha = c * c * i0 / (i2 * i2);
    for (int i = 0; i < kFrequencies; ++i) {
        const double h = w[i] / wp;
        if (h < 0.1) {
            s[i] = 0.0;
            continue;
        }
        const double sig = h < 1.0 ? 0.07 : 0.09;
        const double q = 1.0 / h, q4 = (q * q) * (q * q);
        const double iw = 1.0 / w[i], iw5 = (iw * iw) * (iw * iw) * iw;
        // 3.3^r = exp(r ln 3.3): the two exponentials of the ordinate folded into one.
        const double r = std::exp(-(h - 1.0) * (h - 1.0) / (2.0 * sig * sig));
        s[i] = alpha * kG * kG * iw5 * std::exp(kLn33 * r - 1.25 * q4);
    }
}

// Full two-peak model: component parameters, two unscaled components, each and the sum scaled
// to their heights by trapezoid moments over the normalised frequency.
void scale_to(double hs_target, double tp, std::vector<double>& s) {
    const std::vector<double>& w = FrequenciesD();
    const double wp = kTwoPi / tp;
    double m0 = 0.0;
    for (int i = 0; i + 1 < kFrequencies; ++i) m0 += 0.5 * (w[i + 1] - w[i]) / wp * (s[i] + s[i + 1]);
    const double h = 4.0 * std::sqrt(m0);
    const double f = (hs_target / h) * (hs_target / h) / wp;
    for (double& v : s) v *= f;
}

void component(double tp, double gam, double n, double m, double g0, std::vector<double>& s) {
    const std::vector<double>& w = FrequenciesD();
    for (int i = 0; i < kFrequencies; ++i) {
        const double fn = w[i] * tp / kTwoPi;
        const double sig = fn < 1.0 ? 0.07 : 0.09;
        s[i] = g0 * std::pow(fn, -n) * std::exp(-(n / m) * std::pow(fn, -m)) *
               std::pow(gam, std::exp(-(fn - 1.0) * (fn - 1.0) / (2.0 * sig * sig)));
    }
}

void two_peak_double(double hs, double tp, std::vector<double>& s, std::vector<double>& s2) {
    const double tf = 6.6 * std::cbrt(hs);
    const double tl = 2.0 * std::sqrt(hs);
    const double n1 = 0.5 * std::sqrt(hs) + 3.2;
    const double k = 35.0 * (1.0 + 3.5 * std::exp(-hs));
    auto g0 = [](double n, double m) {
        return m * std::pow(n / m, (n - 1.0) / m) / std::tgamma((n - 1.0) / m);
    };
    double hs1, gam1, hs2, tp2, m2;
    if (tp <= tf) {
        const double el = (tf - tp) / (tf - tl);
        const double rw = 0.7 + 0.3 * std::exp(-4.0 * el * el);
        hs1 = rw * hs;
        gam1 = k * std::pow(kTwoPi * hs1 / (kG * tp * tp), 0.857);
        hs2 = std::sqrt(1.0 - rw * rw) * hs;
        tp2 = tf + 2.0;
        m2 = 4.0;
    } else {
        const double eu = (tp - tf) / (25.0 - tf);
        const double rs = 0.6 + 0.4 * std::exp(-(eu / 0.3) * (eu / 0.3));
        hs1 = rs * hs;
        gam1 = k * std::pow(kTwoPi * hs / (kG * tf * tf), 0.857) * (1.0 + 6.0 * eu);
        hs2 = std::sqrt(1.0 - rs * rs) * hs;
        m2 = 4.0 * (1.0 - 0.7 * std::exp(-hs / 3.0));
        const double s4 = 0.08 * (1.0 - std::exp(-hs / 3.0));
        tp2 = std::pow(16.0 * s4 * std::pow(0.4, n1) / (g0(n1, m2) * hs2 * hs2), -1.0 / (n1 - 1.0));
    }
    component(tp, gam1, n1, 4.0, g0(n1, 4.0), s);
    scale_to(hs1, tp, s);
    component(tp2, 1.0, n1, m2, g0(n1, m2), s2);
    scale_to(hs2, tp2, s2);
    for (int i = 0; i < kFrequencies; ++i) s[i] += s2[i];
    scale_to(hs, tp, s);
}

void BM_DoubleLoop(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    std::vector<double> s(kFrequencies), s2(kFrequencies);
    for (auto _ : state) {
        for (int call = 0; call < kCalls; ++call) {
            if (code == 1) pm_double(hs_of(call), period_of(call), s);
            if (code == 2) jonswap_double(hs_of(call), period_of(call), s);
            if (code == 3) two_peak_double(hs_of(call), 1.3 * period_of(call), s, s2);
            benchmark::DoNotOptimize(s.data());
        }
    }
    count(state);
}

BENCHMARK(BM_Wavesp)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DoubleLoop)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        for (const char* code : {"1", "2", "3"}) {
            const double ours = times.time(std::string("BM_Wavesp/") + code + "/iterations:1");
            const double base = times.time(std::string("BM_DoubleLoop/") + code + "/iterations:1");
            if (ours <= 0 || base <= 0) continue;
            const double ordinates = static_cast<double>(kCalls) * kFrequencies;
            std::printf("code %s: WAVESP %.3g ordinates/s, double loop %.3g ordinates/s, ratio %.2f\n",
                        code, ordinates / (ours * 1e-3), ordinates / (base * 1e-3), ours / base);
        }
    });
}
