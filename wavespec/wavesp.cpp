// wavespec/wavesp.cpp: WAVESP, the parametric wave spectra by type code, with the JONSWAP
// normalisation cache, and the two-peak spectrum routines it calls.
#include "wavespec/wavespec.h"

#include <cmath>
#include <vector>

#include "support/nalib/nalib.h"

namespace quillane {

namespace {

// Computes ordinates of parametric sea spectra together with the height, period, level and peak
// frequency that belong to them. WAVESP switches on the type code: single-peak codes derive their
// parameters first and then fill S in closed form, while two-peak codes split the sea into a
// primary and a secondary component and add the two. The JONSWAP codes share one file-level cache
// of normalising integrals, which has to be refreshed before their parameters are derived. The
// full two-peak model is rescaled numerically over the given frequencies; for the simplified one
// the numerical pass only supplies the period.
constexpr float kTwoPi = 6.2831855f;
constexpr int kGaussPoints = 60;

// Starts zero-filled, so a first call with gamma 3.3 differs from the stored 0 by more than the
// cache tolerance and computes the integrals. The quadrature arrays are rebuilt with each
// computation; a cache hit needs just i0 and i2.
struct WavespState {
    // JONSWAP normalisation cache: shape parameters of the last JONSWAP call and its integrals.
    float gamma = 0.0f;
    float sigma_a = 0.0f;
    float sigma_b = 0.0f;
    double i0 = 0.0;
    double i2 = 0.0;
    double nodes[kGaussPoints] = {};
    double weights[kGaussPoints] = {};
    double scratch[kGaussPoints] = {};
    int integral_count = 0;
};
WavespState state;

// The integrals of x^-5 and x^-3 times exp(-1.25 x^-4) gamma^r(x) over x = 0.6..4, by 60-point
// Gauss-Legendre, plus the tails above 4 of the gamma = 1 shape.
void jonswap_integrals(float gamma, float sigma_a, float sigma_b) {
    double endpts[2] = {0.0, 0.0};
    GAUSSQ(1, kGaussPoints, 0.0, 0.0, 0, endpts, state.scratch, state.nodes, state.weights);
    const double lng = std::log(static_cast<double>(gamma));
    double s0 = 0.0;
    double s2 = 0.0;
    for (int j = 0; j < kGaussPoints; ++j) {
        // Maps the Gauss nodes from -1..1 onto 0.6..4: node -1 gives 2.3 - 1.7 = 0.6, node 1 gives
        // 4.0. The half width 1.7 comes back as the factor on both sums after the loop.
        const double x = 2.3 + 1.7 * state.nodes[j];
        const double sig = x < 1.0 ? sigma_a : sigma_b;
        const double r = std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sig * sig));
        const double x2 = x * x;
        const double x4 = x2 * x2;
        // gamma^r is written as exp(r ln gamma) to share one exponential with the decay term;
        // gamma = 1 makes lng 0 and leaves the unenhanced shape.
        const double f = std::exp(lng * r - 1.25 / x4);
        s0 += state.weights[j] * f / (x4 * x);
        s2 += state.weights[j] * f / (x2 * x);
    }
    // The first tail is 0.2 (1 - exp(-1.25/256)) = 0.000974. Ignoring the peak enhancement there
    // costs nothing at usual widths: at x = 4 with sigma 0.09, r is exp(-555).
    state.i0 = 1.7 * s0 + 0.00097418218998737152;
    state.i2 = 1.7 * s2 + 0.031199211875597637;
    ++state.integral_count;
}

// Recomputes the integrals only when a shape parameter differs from the previous call's by 1e-5 or
// more: 3.3 followed by 3.300005 reuses them, 3.30002 after 3.3 does not. Must run before i0 or i2
// is read.
void jonswap_cache(float gamma, float sigma_a, float sigma_b) {
    if (std::fabs(gamma - state.gamma) >= 1e-5f || std::fabs(sigma_a - state.sigma_a) >= 1e-5f ||
        std::fabs(sigma_b - state.sigma_b) >= 1e-5f) {
        jonswap_integrals(gamma, sigma_a, sigma_b);
    }
    state.gamma = gamma;
    state.sigma_a = sigma_a;
    state.sigma_b = sigma_b;
}

// A * H^-5 * exp(-c * H^-4) with H = W/wref; zero where H < 0.1.
void pm_ordinates(int n, const float* w, float* s, float a, float wref, float c) {
    for (int i = 0; i < n; ++i) {
        const float h = w[i] / wref;
        // Keeps a zero frequency out of the divisions below. Nothing visible is lost: at H = 0.1,
        // H^-4 is 10000, so with c = 1.25 the exponential is exp(-12500), which is 0 in single
        // precision.
        if (h < 0.1f) {
            s[i] = 0.0f;
            continue;
        }
        const float h4 = (h * h) * (h * h);
        // This shape peaks where H^4 = 4c/5 and has the area a * wref / (4c) over W. The callers
        // choose a and c from these two relations.
        s[i] = a / (h4 * h) * std::exp(-c / h4);
    }
}

// Evaluates alpha g^2 w^-5 exp(-1.25 h^-4) gamma^r directly in W, with h = W/wp. The same shape is
// integrated in jonswap_integrals, so a change to one must be made in the other or Hs and Tz no
// longer fit the ordinates.
void jonswap_ordinates(int n, const float* w, float* s, float alpha, float wp, float gamma,
                       float sigma_a, float sigma_b, float g) {
    const float ag2 = alpha * g * g;
    const float lng = std::log(gamma);
    const float ca = -0.5f / (sigma_a * sigma_a);
    const float cb = -0.5f / (sigma_b * sigma_b);
    for (int i = 0; i < n; ++i) {
        const float h = w[i] / wp;
        if (h < 0.1f) {
            s[i] = 0.0f;
            continue;
        }
        const float d = h - 1.0f;
        const float r = std::exp(d * d * (h < 1.0f ? ca : cb));
        const float h4 = (h * h) * (h * h);
        const float w2 = w[i] * w[i];
        s[i] = ag2 / (w2 * w2 * w[i]) * std::exp(lng * r - 1.25f / h4);
    }
}

// Peak-enhancement normalisation of the two-peak components.
float agamma(float gam) {
    // The logarithm is negative below 1 and a fractional power of it would be NaN, hence the
    // separate branch. Both expressions give 1 at gam = 1.
    if (gam > 1.0f) return (1.0f + 1.1f * std::pow(std::log(gam), 1.19f)) / gam;
    return 1.0f / gam;
}

// Shape normalisation G0 of a component with tail exponent N and steepness M.
float shape_g0(float nexp, float mexp) {
    const double n = nexp;
    const double m = mexp;
    // The reciprocal of the integral of f^-N exp(-(N/M) f^-M) over all f > 0; the incomplete gamma
    // function from 0 is the complete one. N = M = 4 gives 4 / Gamma(0.75) = 3.264, which the
    // simplified model rounds to 3.26.
    return static_cast<float>(m * std::pow(n / m, (n - 1.0) / m) / DGAMIC((n - 1.0) / m, 0.0));
}

void two_peak(std::int32_t itype, std::int32_t n, const float* w, float* s, float hs, float& period,
              float wp, float g, std::int32_t& ierr) {
    const float tp = kTwoPi / wp;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<float> scratch(count, 0.0f);
    int status = 0;
    if (itype == 6) {
        if (n < 1) return;
        // TORGRD rebuilds the frequencies from the first value and this mean step, so interior
        // values of W do not affect the ordinates. A single frequency has no step and takes 0.
        const float df = n > 1 ? (w[n - 1] - w[0]) / static_cast<float>(n - 1) : 0.0f;
        TORGRD(g, 1, n, w[0], df, s, hs, tp);
        // SPCNRM rescales the array it is given, so it works on a copy here: only the period is
        // wanted and S keeps the level TORGRD gave it.
        scratch.assign(s, s + n);
        SPCNRM(n, w, hs, tp, scratch.data(), period, status);
        ierr = 0;
        return;
    }
    float hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02;
    if (itype == 3) {
        TORFUL(hs, tp, g, hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02, status);
    } else {
        TORSIM(hs, tp, g, hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02, status);
    }
    for (std::size_t i = 0; i < count; ++i) s[i] = 0.0f;
    const int mode = itype == 3 ? 0 : -1;
    TORCMP(mode, hs1, tp1, gam1, n1, m1, g01, n, w, s, status);
    // Mode 0 leaves the component without its energy, so each one is brought to its own height
    // before the sum; otherwise their proportions would be lost. The period written here is
    // provisional and is replaced by the call on the sum.
    if (itype == 3) SPCNRM(n, w, hs1, tp1, s, period, status);
    TORCMP(mode, hs2, tp2, gam2, n2, m2, g02, n, w, scratch.data(), status);
    if (itype == 3) SPCNRM(n, w, hs2, tp2, scratch.data(), period, status);
    for (std::size_t i = 0; i < count; ++i) s[i] += scratch[i];
    if (itype == 3) {
        // The components' squared heights add up to hs^2, but their integrals over a finite list
        // need not, so the sum is scaled once more. This last call also sets the returned period.
        SPCNRM(n, w, hs, tp, s, period, status);
    } else {
        scratch.assign(s, s + count);
        SPCNRM(n, w, hs, tp, scratch.data(), period, status);
    }
    ierr = 0;
}

}  // namespace

// Clears the counter along with the cached parameters, so counts start again from 0.
void WavespResetForTests() { state = WavespState{}; }
int WavespIntegralCountForTests() { return state.integral_count; }

void WAVESP(std::int32_t itype, std::int32_t n, const float* w, float* s, float& hs, float& period,
            float& alpha, float& wp, float u, float gamma, float sigma_a, float sigma_b, float g,
            std::int32_t& ierr) {
    switch (itype) {
        case 1:
        case 23: {
            wp = itype == 1 ? 4.4610615f / period : kTwoPi / period;
            // With c = 1.25 the area is a * wp / 5, so this level gives m0 = hs^2/16, that is 4
            // sqrt(m0) = hs.
            const float a = 0.3125f * hs * hs / wp;
            // For codes 1, 23 and 4 alpha returns g^2/a, not the factor on g^2 w^-5 that it is for
            // the JONSWAP codes and code 11.
            alpha = g * g / a;
            pm_ordinates(n, w, s, a, wp, 1.25f);
            return;
        }
        case 11: {
            alpha = 0.0081f;
            wp = 0.87716323f * g / u;
            hs = 0.20924576f * u * u / g;
            // Zero-crossing period of the Pierson-Moskowitz spectrum with this peak:
            // 2 pi sqrt(m0/m2) = 2 pi / (wp (1.25 pi)^(1/4)).
            period = kTwoPi / (wp * 1.4077499f);
            const float wp2 = wp * wp;
            // pm_ordinates divides by (W/wp)^5, so dividing by wp^5 here makes the result alpha
            // g^2 W^-5 times the exponential.
            const float a = 0.0081f * g * g / (wp2 * wp2 * wp);
            pm_ordinates(n, w, s, a, wp, 1.25f);
            return;
        }
        case 2:
        case 12:
        case 22: {
            jonswap_cache(gamma, sigma_a, sigma_b);
            const double i0 = state.i0;
            const double i2 = state.i2;
            // Since m0 = alpha g^2 i0 / wp^4 and m2 = alpha g^2 i2 / wp^2, Tz equals 2 pi ratio /
            // wp. The three codes solve this relation for whichever quantity they were not given.
            const float ratio = static_cast<float>(std::sqrt(i0 / i2));
            if (itype == 12) {
                hs = 4.0f * g * static_cast<float>(std::sqrt(alpha * i0)) / (wp * wp);
                period = kTwoPi * ratio / wp;
            } else {
                float tz = period;
                if (itype == 2) {
                    wp = (kTwoPi / tz) * ratio;
                } else {
                    // period still holds Tp at this point and is overwritten with Tz two steps
                    // later, so the peak frequency has to be taken first.
                    wp = kTwoPi / period;
                    tz = (kTwoPi / wp) * ratio;
                    period = tz;
                }
                // The factor is pi^2. Putting wp = 2 pi ratio / tz into hs = 4 g sqrt(alpha i0) /
                // wp^2 and solving for alpha gives c^2 i0 / i2^2; for hs = 4, tz = 8 and g = 9.81,
                // c is 0.0629.
                const float c = 9.869605f * hs / (g * tz * tz);
                alpha = static_cast<float>(c * c * i0 / (i2 * i2));
            }
            jonswap_ordinates(n, w, s, alpha, wp, gamma, sigma_a, sigma_b, g);
            return;
        }
        case 4: {
            const float w1 = kTwoPi / period;
            // Here the reference is the mean frequency w1 instead of the peak. 0.11086766 / (4 *
            // 0.44347063) = 1/16 keeps the height, and (0.8 * 0.44347063)^(1/4) = 0.77177 places
            // the peak relative to w1.
            const float a = 0.11086766f * hs * hs / w1;
            alpha = g * g / a;
            wp = 0.77177143f * w1;
            pm_ordinates(n, w, s, a, w1, 0.44347063f);
            return;
        }
        case 3:
        case 5:
        case 6:
            two_peak(itype, n, w, s, hs, period, wp, g, ierr);
            return;
        default:
            ierr = -1;
            return;
    }
}

// ---------------------------------------------------------------- two-peak model parameters

namespace {

// Class of the sea state: fractions el (wind) and eu (swell) and the fully developed peak tf.
struct SeaClass {
    float tf, tl, el, eu;
};
SeaClass sea_class(float hs, float tp) {
    SeaClass c;
    c.tf = 6.6f * std::cbrt(hs);
    c.tl = 2.0f * std::sqrt(hs);
    // el runs from 0 at tf to 1 at tl, eu from 0 at tf to 1 at a peak period of 25. Neither is
    // clamped, and callers use el only for tp <= tf and eu only above it. Example: hs = 4 gives tf
    // = 10.477 and tl = 4, so tp = 8 has el = 0.382.
    c.el = (c.tf - tp) / (c.tf - c.tl);
    c.eu = (tp - c.tf) / (25.0f - c.tf);
    return c;
}

}  // namespace

void TORSIM(float hs, float tp, float g, float& hs1, float& tp1, float& gam1, float& n1, float& m1,
            float& g01, float& hs2, float& tp2, float& gam2, float& n2, float& m2, float& g02,
            int& ierr) {
    const SeaClass c = sea_class(hs, tp);
    if (tp <= c.tf) {
        // For hs = 4 and tp = 8 this gives rw = 0.867, hs1 = 3.468 and hs2 = 1.992; the squares
        // add up to hs^2. At tp = tf, rw is 1 and the secondary part vanishes.
        const float rw = 0.7f + 0.3f * std::exp(-(2.0f * c.el) * (2.0f * c.el));
        hs1 = rw * hs;
        tp1 = tp;
        // Peak enhancement grows with the steepness of the component. It can drop below 1, about
        // 0.94 for hs = 1 at tp = 6.6, which is where the second branch of agamma applies.
        gam1 = 35.0f * std::pow(kTwoPi * hs1 / (g * tp * tp), 0.857f);
        hs2 = std::sqrt(1.0f - rw * rw) * hs;
        tp2 = c.tf + 2.0f;
    } else {
        const float q = c.eu / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        hs1 = rs * hs;
        tp1 = tp;
        // In the swell case the steepness is that of the whole sea at tf, not of the primary
        // component at tp; eu then raises the result with the distance from tf.
        gam1 = 35.0f * std::pow(kTwoPi * hs / (g * c.tf * c.tf), 0.857f) * (1.0f + 6.0f * c.eu);
        hs2 = std::sqrt(1.0f - rs * rs) * hs;
        tp2 = 6.6f * std::cbrt(hs2);
    }
    gam2 = 1.0f;
    n1 = m1 = n2 = m2 = 4.0f;
    g01 = g02 = 3.26f;
    ierr = 0;
}

void TORFUL(float hs, float tp, float g, float& hs1, float& tp1, float& gam1, float& n1, float& m1,
            float& g01, float& hs2, float& tp2, float& gam2, float& n2, float& m2, float& g02,
            int& ierr) {
    const SeaClass c = sea_class(hs, tp);
    n1 = 0.5f * std::sqrt(hs) + 3.2f;
    m1 = 4.0f;
    n2 = n1;
    gam2 = 1.0f;
    const float k = 35.0f * (1.0f + 3.5f * std::exp(-hs));
    if (tp <= c.tf) {
        const float rw = 0.7f + 0.3f * std::exp(-(2.0f * c.el) * (2.0f * c.el));
        hs1 = rw * hs;
        tp1 = tp;
        gam1 = k * std::pow(kTwoPi * hs1 / (g * tp * tp), 0.857f);
        hs2 = std::sqrt(1.0f - rw * rw) * hs;
        tp2 = c.tf + 2.0f;
        m2 = 4.0f;
        g01 = shape_g0(n1, m1);
        g02 = shape_g0(n2, m2);
    } else {
        const float q = c.eu / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        hs1 = rs * hs;
        tp1 = tp;
        gam1 = k * std::pow(kTwoPi * hs / (g * c.tf * c.tf), 0.857f) * (1.0f + 6.0f * c.eu);
        hs2 = std::sqrt(1.0f - rs * rs) * hs;
        // m2 must be set before g02, and g02 before tp2, because each enters the next. For hs = 4,
        // m2 is 3.26.
        m2 = 4.0f * (1.0f - 0.7f * std::exp(-hs / 3.0f));
        g01 = shape_g0(n1, m1);
        g02 = shape_g0(n2, m2);
        const float s4 = 0.08f * (1.0f - std::exp(-hs / 3.0f));
        // Solves for the peak period at which the secondary component's power-law tail, g02 hs2^2
        // tp2 / 16 * (f tp2)^-n2, equals s4 at f = 0.4.
        tp2 = std::pow(16.0f * s4 * std::pow(0.4f, n2) / (g02 * hs2 * hs2), -1.0f / (n2 - 1.0f));
    }
    ierr = 0;
}

void TORCMP(int mode, float hs, float tp, float gam, float nexp, float mexp, float g0, int n,
            const float* w, float* s, int& ierr) {
    // The 2 pi converts the energy to a density per angular frequency. In mode 0 hs is not used at
    // all, so the level has to come from SPCNRM afterwards.
    const float c = mode == -1 ? agamma(gam) * hs * hs * tp / (16.0f * kTwoPi) : 1.0f;
    const float scale = c * g0;
    const float lng = std::log(gam);
    const float ratio = nexp / mexp;
    for (int i = 0; i < n; ++i) {
        const float fn = w[i] * tp / kTwoPi;
        // The shape tends to 0 as the frequency goes to 0; a zero frequency contributes nothing.
        if (fn <= 0.0f) continue;
        const float sig = fn < 1.0f ? 0.07f : 0.09f;
        const float d = fn - 1.0f;
        const float r = std::exp(-d * d / (2.0f * sig * sig));
        const float phi =
            std::pow(fn, -nexp) * std::exp(-ratio * std::pow(fn, -mexp)) * std::exp(lng * r);
        // Accumulates, so the caller must clear S before the first component.
        s[i] += scale * phi;
    }
    ierr = 0;
}

void SPCNRM(int n, const float* w, float hs_target, float tp, float* s, float& tz, int& ierr) {
    const float wp = kTwoPi / tp;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<float> x(count);
    // Integrating over W/wp keeps the abscissa near 1; the missing factor wp is made up for in
    // both tz and the scale factor.
    for (std::size_t i = 0; i < count; ++i) x[i] = w[i] / wp;
    float m0, m1, m2, m4, hsx, tzx, eps;
    SPCINT(n, x.data(), x.data(), s, m0, m1, m2, m4, hsx, tzx, eps);
    // An all-zero spectrum would divide by zero here and in q. With these substitutes it returns
    // tz = 0 and stays zero.
    if (m2 <= 0.0f) m2 = 1e-6f;
    if (hsx <= 0.0f) hsx = 1.0f;
    tz = tp * std::sqrt(m0 / m2);
    const float q = hs_target / hsx;
    // The integral over W is wp times the one over x, so dividing by wp makes the scaled area
    // hs_target^2/16 over W.
    const float factor = q * q / wp;
    for (std::size_t i = 0; i < count; ++i) s[i] *= factor;
    ierr = 0;
}

void TORPAR(float g, float /*unused*/, float hs, float tp, float& hs1, float& tp1, float& gam1,
            float& hs2, float& tp2, float& gam2, int& iwind) {
    SeaClass c = sea_class(hs, tp);
    // Outside the limits both fractions are pinned to 1, unlike in TORSIM. For hs = 4 and tp = 30,
    // rs becomes 0.6 + 0.4 exp(-11.1), practically its lower bound 0.6.
    if (tp <= c.tl || tp >= 25.0f) {
        c.el = 1.0f;
        c.eu = 1.0f;
    }
    constexpr float kSixSevenths = 0.85714287f;
    if (tp <= c.tf) {
        const float rw = 0.7f + 0.3f * std::exp(-(2.0f * c.el) * (2.0f * c.el));
        hs1 = rw * hs;
        tp1 = tp;
        gam1 = 35.0f * std::pow(kTwoPi * hs1 / (g * tp * tp), kSixSevenths);
        hs2 = std::sqrt(1.0f - rw * rw) * hs;
        tp2 = c.tf + 2.0f;
        iwind = 1;
    } else {
        const float q = c.eu / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        hs1 = rs * hs;
        tp1 = tp;
        gam1 = 35.0f * std::pow(kTwoPi * hs / (g * c.tf * c.tf), kSixSevenths) *
               (1.0f + 6.0f * c.eu);
        hs2 = std::sqrt(1.0f - rs * rs) * hs;
        tp2 = 6.6f * std::cbrt(hs2);
        iwind = 0;
    }
    gam2 = 1.0f;
}

void TORPRI(int kind, int add, float hs1, float tp1, float gam1, float f0, float df, int n,
            float* s) {
    if (add != 1) {
        for (int i = 0; i < n; ++i) s[i] = 0.0f;
    }
    // Set up as a density per cycle frequency; kind 1 divides the level by 2 pi and multiplies the
    // reference by it, which leaves the area unchanged.
    float e1 = 3.26f * agamma(gam1) * hs1 * hs1 * tp1 / 16.0f;
    float ref = 1.0f / tp1;
    if (kind == 1) {
        e1 /= kTwoPi;
        ref = kTwoPi / tp1;
    }
    const float lng = std::log(gam1);
    for (int i = 0; i < n; ++i) {
        const float f = f0 + static_cast<float>(i) * df;
        if (f <= 0.0f) {
            s[i] = 0.0f;
            continue;
        }
        const float fn = f / ref;
        const float sig = fn < 1.0f ? 0.07f : 0.09f;
        const float z = (fn - 1.0f) / sig;
        const float l = 1.0f / ((fn * fn) * (fn * fn));
        s[i] += e1 * std::exp(lng * std::exp(-0.5f * z * z)) * l * std::exp(-l);
    }
}

void TORSEC(int kind, int add, float hs2, float tp2, float f0, float df, int n, float* s) {
    if (add != 1) {
        for (int i = 0; i < n; ++i) s[i] = 0.0f;
    }
    // TORPAR yields tp2 = 0 when the swell case leaves no secondary height, and the reference
    // below would divide by it. S has already been cleared if that was asked for.
    if (tp2 < 1e-12f) return;
    float e2 = 3.26f * hs2 * hs2 * tp2 / 16.0f;
    float ref = 1.0f / tp2;
    if (kind == 1) {
        e2 /= kTwoPi;
        ref = kTwoPi / tp2;
    }
    for (int i = 0; i < n; ++i) {
        const float f = f0 + static_cast<float>(i) * df;
        if (f <= 0.0f) {
            s[i] = 0.0f;
            continue;
        }
        const float fn = f / ref;
        const float l = 1.0f / ((fn * fn) * (fn * fn));
        // l > 50 means fn below about 0.376, where l exp(-l) is under 1e-20. Skipping also avoids
        // an overflowing l times a zero exponential; what S already holds stays.
        if (l > 50.0f) continue;
        s[i] += e2 * l * std::exp(-l);
    }
}

void TORGRD(float g, int kind, int n, float f0, float df, float* s, float hs, float tp) {
    float hs1, tp1, gam1, hs2, tp2, gam2;
    int iwind = 0;
    TORPAR(g, 0.0f, hs, tp, hs1, tp1, gam1, hs2, tp2, gam2, iwind);
    // The primary goes first with add 0, which clears S; the secondary then adds to it. Swapping
    // the calls without swapping the add flags would erase one component.
    TORPRI(kind, 0, hs1, tp1, gam1, f0, df, n, s);
    TORSEC(kind, 1, hs2, tp2, f0, df, n, s);
}

}  // namespace quillane
