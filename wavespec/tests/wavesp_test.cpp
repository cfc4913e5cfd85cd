// Parametric wave spectra: every type code against its own definition (moments over a wide grid,
// peak position) and against the published figures; the JONSWAP cache and the error flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "wavespec/tests/frequency_grid.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr float kG = 9.81f;
constexpr float kTwoPi = 6.2831855f;

using wavespec_test::grid;
using wavespec_test::moments;
using wavespec_test::Moments;
using wavespec_test::wide_grid;

float peak_of(const std::vector<float>& w, const std::vector<float>& s) {
    return w[std::max_element(s.begin(), s.end()) - s.begin()];
}

struct Call {
    int code;
    float hs, period, alpha, wp, u, gamma;
};

struct Result {
    std::vector<float> s;
    float hs, period, alpha, wp;
    std::int32_t ierr;
};

Result run(const Call& c, const std::vector<float>& w) {
    Result r{std::vector<float>(w.size(), -7.0f), c.hs, c.period, c.alpha, c.wp, 0};
    WAVESP(c.code, static_cast<std::int32_t>(w.size()), w.data(), r.s.data(), r.hs, r.period,
           r.alpha, r.wp, c.u, c.gamma, 0.07f, 0.09f, kG, r.ierr);
    return r;
}

// Each single-peak model over a wide, fine grid: 4 sqrt(m0) gives back Hs, the peak lies at WP
// and the zero-crossing period is the one the model is parametrised by (or returns).
TEST(Wavesp, SinglePeakSpectraMatchTheirOwnDefinition) {
    const std::vector<float> w = wide_grid(0.05f, 200.0f, 8000);
    struct Case {
        const char* what;
        Call call;
        float tz;  // expected 2 pi sqrt(m0/m2); 0: take the PERIOD the call returns
        float tz_tol;
    };
    const Case cases[] = {
        // Tp = 1.4084507 Tz is the model's rounded relation: the spectrum's own Tz is 0.05% off.
        {"PM Hs Tz", {1, 4.0f, 8.0f, 0, 0, 0, 0}, 8.0f, 0.01f},
        {"PM Hs Tp", {23, 3.0f, 10.0f, 0, 0, 0, 0}, 10.0f / 1.4077499f, 0.005f},
        {"PM wind", {11, 0, 0, 0, 0, 15.0f, 0}, 0.0f, 0.005f},
        {"JONSWAP Hs Tz", {2, 4.0f, 8.0f, 0, 0, 0, 3.3f}, 8.0f, 0.005f},
        {"JONSWAP Hs Tp", {22, 5.0f, 12.0f, 0, 0, 0, 2.0f}, 0.0f, 0.005f},
        {"JONSWAP alpha wp", {12, 0, 0, 0.01f, 0.7f, 0, 5.0f}, 0.0f, 0.005f},
        {"JONSWAP gamma 1", {2, 2.0f, 6.0f, 0, 0, 0, 1.0f}, 6.0f, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.call, w);
        const Moments m = moments(w, r.s);
        EXPECT_NEAR(m.hs, r.hs, 1e-3f * r.hs);
        EXPECT_NEAR(peak_of(w, r.s), r.wp, 1e-3f);
        EXPECT_NEAR(m.tz, c.tz > 0 ? c.tz : r.period, c.tz_tol);
    }
}

TEST(Wavesp, IsscMeanPeriodAndPublishedFigures) {
    const std::vector<float> w = wide_grid(0.05f, 200.0f, 8000);
    const Result r = run({4, 4.0f, 8.0f, 0, 0, 0, 0}, w);
    EXPECT_NEAR(r.wp, 0.606148f, 2e-6f);
    EXPECT_NEAR(kG * kG / r.alpha, 2.25858f, 1e-5f);  // level A
    const Moments m = moments(w, r.s);
    EXPECT_NEAR(m.hs, 4.0f, 2e-3f);
    EXPECT_NEAR(kTwoPi * m.m0 / m.m1, 8.0f, 5e-3f);  // T1 is the mean period
    EXPECT_NEAR(peak_of(w, r.s), r.wp, 1e-3f);
}

TEST(Wavesp, JonswapFiguresAndGammaOne) {
    WavespResetForTests();
    const std::vector<float> w = {0.5f};
    Result r = run({2, 4.0f, 8.0f, 0, 0, 0, 3.3f}, w);
    EXPECT_NEAR(r.wp, 0.61049f, 2e-5f);
    EXPECT_NEAR(r.alpha, 0.0047353f, 2e-7f);
    // GAMMA = 1: the Pierson-Moskowitz shape less the part below x = 0.6.
    r = run({2, 4.0f, 8.0f, 0, 0, 0, 1.0f}, w);
    EXPECT_NEAR(r.wp * 8.0f, 4.4632f, 2e-4f);
}

TEST(Wavesp, JonswapNormalisationCache) {
    WavespResetForTests();
    const std::vector<float> w = {0.6f, 0.8f};
    const struct {
        float gamma;
        int count;
    } steps[] = {{3.3f, 1}, {3.300005f, 1}, {3.3f, 1}, {3.30002f, 2}, {3.30002f, 2}, {1.0f, 3}};
    for (const auto& step : steps) {
        run({2, 4.0f, 8.0f, 0, 0, 0, step.gamma}, w);
        EXPECT_EQ(WavespIntegralCountForTests(), step.count) << "gamma " << step.gamma;
    }
    // A call without frequencies still refreshes the cache and derives its parameters.
    float hs = 4.0f, period = 8.0f, alpha = 0.0f, wp = 0.0f;
    std::int32_t ierr = 0;
    WAVESP(2, 0, nullptr, nullptr, hs, period, alpha, wp, 0, 3.3f, 0.07f, 0.09f, kG, ierr);
    EXPECT_EQ(WavespIntegralCountForTests(), 4);
    EXPECT_NEAR(wp, 0.61049f, 2e-5f);
}

TEST(Wavesp, DerivedParametersPerCode) {
    const std::vector<float> w = {0.5f, 1.0f};
    // Code 22 hands back Tz in place of the Tp it was given.
    Result r = run({22, 4.0f, 10.0f, 0, 0, 0, 3.3f}, w);
    EXPECT_NEAR(r.wp, kTwoPi / 10.0f, 1e-6f);
    const Result tz = run({2, 4.0f, r.period, 0, 0, 0, 3.3f}, w);
    EXPECT_NEAR(tz.wp, r.wp, 1e-5f);
    EXPECT_NEAR(tz.alpha, r.alpha, 1e-7f);
    // Code 12 reads alpha and the peak frequency and writes Hs and Tz that code 2 maps back.
    r = run({12, 0, 0, 0.0047353f, 0.61049f, 0, 3.3f}, w);
    EXPECT_NEAR(r.hs, 4.0f, 1e-3f);
    EXPECT_NEAR(r.period, 8.0f, 1e-3f);
    // Code 11: the period follows the wind speed (it is the spectrum's zero-crossing period).
    const Result slow = run({11, 0, 0, 0, 0, 10.0f, 0}, w);
    const Result fast = run({11, 0, 0, 0, 0, 20.0f, 0}, w);
    EXPECT_NEAR(slow.alpha, 0.0081f, 1e-9f);
    EXPECT_NEAR(slow.hs, 0.20924576f * 100.0f / kG, 1e-5f);
    EXPECT_NEAR(fast.period / slow.period, 2.0f, 1e-5f);
}

TEST(Wavesp, BelowTenthOfPeakIsZeroAndUnknownCodesChangeNothing) {
    const std::vector<float> w = {0.0f, 0.05f, 0.6f};
    const Result r = run({2, 4.0f, 8.0f, 0, 0, 0, 3.3f}, w);
    EXPECT_EQ(r.s[0], 0.0f);
    EXPECT_EQ(r.s[1], 0.0f);
    EXPECT_GT(r.s[2], 0.0f);
    for (int code : {0, 7, 10, 13, 21, 24, -1}) {
        const Result u = run({code, 4.0f, 8.0f, 0.5f, 0.25f, 0, 3.3f}, w);
        EXPECT_EQ(u.ierr, -1) << code;
        EXPECT_EQ(u.s, std::vector<float>(3, -7.0f)) << code;
        EXPECT_EQ(u.hs, 4.0f);
        EXPECT_EQ(u.period, 8.0f);
        EXPECT_EQ(u.alpha, 0.5f);
        EXPECT_EQ(u.wp, 0.25f);
    }
}

TEST(Wavesp, TwoPeakSimplifiedFigures) {
    float hs1, tp1, g1, n1, m1, c1, hs2, tp2, g2, n2, m2, c2;
    int ierr = 5;
    TORSIM(4.0f, 8.0f, kG, hs1, tp1, g1, n1, m1, c1, hs2, tp2, g2, n2, m2, c2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(hs1, 3.4685f, 2e-4f);
    EXPECT_NEAR(g1, 1.9645f, 2e-4f);
    EXPECT_NEAR(hs2, 1.9923f, 2e-4f);
    EXPECT_NEAR(tp2, 12.4768f, 2e-4f);
    const std::vector<float> w = {kTwoPi / 8.0f};
    std::vector<float> primary(1, 0.0f), secondary(1, 0.0f);
    TORCMP(-1, hs1, tp1, g1, n1, m1, c1, 1, w.data(), primary.data(), ierr);
    TORCMP(-1, hs2, tp2, g2, n2, m2, c2, 1, w.data(), secondary.data(), ierr);
    EXPECT_NEAR(primary[0], 1.9397f, 2e-4f);
    EXPECT_NEAR(secondary[0], 0.2292f, 2e-4f);
    const Result r = run({5, 4.0f, 0, 0, kTwoPi / 8.0f, 0, 0}, w);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.s[0], 2.1689f, 3e-4f);
    // Tp equal to the fully developed peak period is wind dominated without a swell part.
    TORSIM(4.0f, 6.6f * std::cbrt(4.0f), kG, hs1, tp1, g1, n1, m1, c1, hs2, tp2, g2, n2, m2, c2,
           ierr);
    EXPECT_NEAR(hs1, 4.0f, 1e-5f);
    EXPECT_NEAR(hs2, 0.0f, 1e-3f);
}

// The full model is scaled to Hs over the given list; the simplified one keeps its analytic
// level, so over a truncated list it falls short. Both return the Tz of what they computed.
TEST(Wavesp, TwoPeakLevelsAndPeriods) {
    const std::vector<float> w = grid(0.3f, 1.6f, 1301);
    for (float tp : {8.0f, 16.0f}) {  // wind and swell dominated
        SCOPED_TRACE(tp);
        const Result full = run({3, 4.0f, 0, 0, kTwoPi / tp, 0, 0}, w);
        Moments m = moments(w, full.s);
        EXPECT_EQ(full.ierr, 0);
        EXPECT_NEAR(m.hs, 4.0f, 1e-3f);
        EXPECT_NEAR(m.tz, full.period, 2e-3f);
        const Result simple = run({5, 4.0f, 0, 0, kTwoPi / tp, 0, 0}, w);
        m = moments(w, simple.s);
        EXPECT_LT(m.hs, 4.0f);
        EXPECT_NEAR(m.tz, simple.period, 2e-3f);
    }
}

// A list that starts at frequency 0 (a lower frequency setting of 0) keeps every ordinate finite
// and the full model's height.
TEST(Wavesp, TwoPeakFromZeroFrequency) {
    const std::vector<float> w = grid(0.0f, 3.0f, 601);
    for (int code : {3, 5}) {
        SCOPED_TRACE(code);
        const Result r = run({code, 4.0f, 0, 0, kTwoPi / 10.0f, 0, 0}, w);
        EXPECT_EQ(r.s[0], 0.0f);
        EXPECT_TRUE(std::all_of(r.s.begin(), r.s.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_TRUE(std::isfinite(r.period));
        if (code == 3) {
            EXPECT_NEAR(moments(w, r.s).hs, 4.0f, 1e-3f);
        }
    }
}

TEST(Wavesp, TwoPeakGrid) {
    const std::vector<float> w = grid(0.05f, 3.0f, 400);
    const Result r = run({6, 4.0f, 0, 0, kTwoPi / 8.0f, 0, 0}, w);
    std::vector<float> direct(w.size());
    TORGRD(kG, 1, static_cast<int>(w.size()), w.front(), (w.back() - w.front()) / 399.0f,
           direct.data(), 4.0f, 8.0f);
    EXPECT_EQ(r.s, direct);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(moments(w, r.s).tz, r.period, 1e-4f);
    EXPECT_NEAR(moments(w, r.s).hs, 4.0f, 0.15f);
    // A single frequency gives the ordinate at that frequency only.
    const std::vector<float> one = {w[100]};
    const Result single = run({6, 4.0f, 0, 0, kTwoPi / 8.0f, 0, 0}, one);
    EXPECT_FLOAT_EQ(single.s[0], r.s[100]);
    // Outside 2 sqrt(Hs) .. 25 both class fractions are taken as 1.
    float hs1, tp1, g1, hs2, tp2, g2;
    int wind = -1;
    TORPAR(kG, 0, 4.0f, 30.0f, hs1, tp1, g1, hs2, tp2, g2, wind);
    EXPECT_EQ(wind, 0);
    EXPECT_NEAR(hs1 / 4.0f, 0.6f + 0.4f * std::exp(-1.0f / 0.09f), 1e-6f);
}

}  // namespace
}  // namespace quillane
