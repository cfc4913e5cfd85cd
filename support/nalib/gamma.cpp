// support/nalib/gamma.cpp: the double-precision gamma-function family (complete, logarithmic and
// complementary incomplete gamma) with its Chebyshev series and the helpers the incomplete
// function is built from. Limits are derived from D1MACH at the first call of each routine.
#include <algorithm>
#include <cmath>

#include "support/nalib/nalib.h"

namespace quillane {

namespace {

// gamma(1 + y) = 0.9375 + series(2y - 1), 0 <= y < 1.
constexpr double kGamcs[42] = {
    0.8571195590989331421920062399942e-2,  0.4415381324841006757191315771652e-2,
    0.5685043681599363378632664588789e-1,  -0.4219835396418560501012500186624e-2,
    0.1326808181212460220584006796352e-2,  -0.1893024529798880432523947023886e-3,
    0.3606925327441245256578082217225e-4,  -0.6056761904460864218485548290365e-5,
    0.1055829546302283344731823509093e-5,  -0.1811967365542384048291855891166e-6,
    0.3117724964715322277790254593169e-7,  -0.5354219639019687140874081024347e-8,
    0.9193275519859588946887786825940e-9,  -0.1577941280288339761767423273953e-9,
    0.2707980622934954543266540433089e-10, -0.4646818653825730144081661058933e-11,
    0.7973350192007419656460767175359e-12, -0.1368078209830916025799499172309e-12,
    0.2347319486563800657233471771688e-13, -0.4027432614949066932766570534699e-14,
    0.6910051747372100912138336975257e-15, -0.1185584500221992907052387126192e-15,
    0.2034148542496373955201026051932e-16, -0.3490054341717405849274012949108e-17,
    0.5987993856485305567135051066026e-18, -0.1027378057872228074490069778431e-18,
    0.1762702816060529824942759660748e-19, -0.3024320653735306260958772112042e-20,
    0.5188914660218397839717833550506e-21, -0.8902770842456576692449251601066e-22,
    0.1527474068493342602274596891306e-22, -0.2620731256187362900257328332799e-23,
    0.4496464047830538670331046570666e-24, -0.7714712731336877911703901525333e-25,
    0.1323635453126044036486572714666e-25, -0.2270999412942928816702313813333e-26,
    0.3896418998003991449320816639999e-27, -0.6685198115125953327792127999999e-28,
    0.1146998663140024384347613866666e-28, -0.1967938586345134677295103999999e-29,
    0.3376448816585338090334890666666e-30, -0.5793070335782135784625493333333e-31,
};

// ln gamma(x) - Stirling = series(2 (10/x)^2 - 1) / x, x >= 10.
constexpr double kAlgmcs[15] = {
    0.1666389480451863247205729650822e+0,  -0.1384948176067563840732986059135e-4,
    0.9810825646924729426157171547487e-8,  -0.1809129475572494194263306266719e-10,
    0.6221098041892605227126015543416e-13, -0.3399615005417721944303330599666e-15,
    0.2683181998482698748957538846666e-17, -0.2868042435334643284144622399999e-19,
    0.3962837061046434803679306666666e-21, -0.6831888753985766870111999999999e-23,
    0.1429227355942498147573333333333e-24, -0.3547598158101070547199999999999e-26,
    0.1025680058010470912000000000000e-27, -0.3401102254316748799999999999999e-29,
    0.1276642195630062933333333333333e-30,
};

constexpr double kPi = 3.14159265358979323846264338327950;
constexpr double kSq2pil = 0.91893853320467274178032973640562;   // ln sqrt(2 pi)
constexpr double kSqpi2l = 0.225791352644727432363097614947441;  // ln sqrt(pi/2)
constexpr double kEuler = 0.57721566490153286060651209008240;

// The limits of every routine of this file, each block filled at that routine's first call.
struct GammaState {
    bool gamma_ready = false;
    std::int32_t ngam = 0;
    // Beyond gamma_xmin and gamma_xmax the result would underflow or overflow. gamma_dxrel is the
    // relative distance from a negative integer below which about half the digits are lost.
    double gamma_xmin = 0, gamma_xmax = 0, gamma_xsml = 0, gamma_dxrel = 0;

    bool lgmc_ready = false;
    std::int32_t nalgm = 0;
    // From lgmc_xbig on, 1/(12x) alone is exact enough; from lgmc_xmax on, even that underflows.
    double lgmc_xbig = 0, lgmc_xmax = 0;

    bool lngam_ready = false;
    double lngam_xmax = 0, lngam_dxrel = 0;

    bool gamic_ready = false;
    // gamic_eps bounds the accepted error, gamic_sqeps marks the loss of half the digits, and the
    // last two are logarithms: beyond gamic_alneps a term of 1 no longer counts, below gamic_bot
    // exp underflows.
    double gamic_eps = 0, gamic_sqeps = 0, gamic_alneps = 0, gamic_bot = 0;

    bool small_ready = false;   // D9GMIT, D9GMIC, D9LGIT, D9LGIC share eps, sqeps and bot
    double eps = 0, sqeps = 0, bot = 0;
};
GammaState state;

// The code after each call relies on it not returning, so SETERR must leave by a stop or an
// exception; returning from a [[noreturn]] function is undefined behaviour.
[[noreturn]] void fail(std::string_view message, std::int32_t nerr, std::int32_t iopt) {
    SETERR(message, static_cast<std::int32_t>(message.size()), nerr, iopt);
}

void ready_small() {
    if (state.small_ready) return;
    state.eps = 0.5 * D1MACH(3);
    state.sqeps = std::sqrt(D1MACH(4));
    state.bot = std::log(D1MACH(1));
    state.small_ready = true;
}

// The distance of a negative x from its nearest integer, relative to x.
double too_near_integer(double x) { return std::fabs((x - std::trunc(x - 0.5)) / x); }

}  // namespace

// Sums a Chebyshev series from the last coefficient down by Clenshaw's recurrence, without
// computing the polynomials. The first coefficient counts half: one term gives 0.5 cs[0], two give
// 0.5 cs[0] + x cs[1]. Tables used here must follow that convention.
double DCSEVL(double x, const double* cs, std::int32_t n) {
    if (n < 1) fail("DCSEVL  NUMBER OF TERMS LE 0", 2, 2);
    if (n > 1000) fail("DCSEVL  NUMBER OF TERMS GT 1000", 3, 2);
    // The limit of 1.1 leaves room for rounding in the caller's mapping onto -1 to 1.
    if (x < -1.1 || x > 1.1) fail("DCSEVL  X OUTSIDE (-1,+1)", 1, 1);
    const double twox = 2.0 * x;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        b2 = b1;
        b1 = b0;
        b0 = twox * b1 - b2 + cs[i];
    }
    return 0.5 * (b0 - b2);
}

// Finds how many terms a series needs: the absolute coefficients are added from the end until the
// sum passes eta, and everything behind that point may be dropped. For 1, 0.1, 0.001 and eta =
// 0.01 the sums are 0.001 and 0.101, so two terms stay.
std::int32_t INITDS(const double* os, std::int32_t nos, float eta) {
    if (nos < 1) fail("INITDS  NUMBER OF COEFFICIENTS LT 1", 2, 2);
    float err = 0.0f;
    std::int32_t i = nos;
    for (; i >= 1; --i) {
        err += std::fabs(static_cast<float>(os[i - 1]));
        if (err > eta) break;
    }
    if (i < 1) i = 1;   // every coefficient fits under eta
    // If the last coefficient alone exceeds eta, the table is too short for the accuracy asked.
    if (i == nos) fail("INITDS  ETA MAY BE TOO SMALL", 1, 2);
    return i;
}

// Finds the arguments between which gamma can be represented, by Newton's method on the logarithm
// of Stirling's formula. In IEEE double precision xmax is about 171.6.
void D9GAML(double& xmin, double& xmax) {
    const double alnsml = std::log(D1MACH(1));
    xmin = -alnsml;
    bool found = false;
    for (int i = 0; i < 10 && !found; ++i) {
        const double xold = xmin;
        const double xln = std::log(xmin);
        // A Newton step with numerator and denominator both multiplied by xmin, which here is
        // still the positive magnitude; its sign is set after the loop. 0.2258 is ln sqrt(pi/2),
        // from the reflection formula.
        xmin -= xmin * ((xmin + 0.5) * xln - xmin - 0.2258 + alnsml) / (xmin * xln + 0.5);
        found = std::fabs(xmin - xold) < 0.005;
    }
    if (!found) fail("D9GAML  UNABLE TO FIND XMIN", 1, 2);
    xmin = -xmin + 0.01;

    const double alnbig = std::log(D1MACH(2));
    xmax = alnbig;
    found = false;
    for (int i = 0; i < 10 && !found; ++i) {
        const double xold = xmax;
        const double xln = std::log(xmax);
        xmax -= xmax * ((xmax - 0.5) * xln - xmax + 0.9189 - alnbig) / (xmax * xln - 0.5);
        found = std::fabs(xmax - xold) < 0.005;
    }
    if (!found) fail("D9GAML  UNABLE TO FIND XMAX", 2, 2);
    // Both limits are drawn in by 0.01, more than the tolerance of the iteration.
    xmax -= 0.01;
    // For negative x DGAMMA first computes gamma of the magnitude, so that value must not overflow
    // either.
    xmin = std::max(xmin, -xmax + 1.0);
}

// The correction that Stirling's formula for ln gamma needs, for x of 10 or more. That bound keeps
// t at 1 or less, so 2t^2 - 1 stays within the range of the series: x = 20 gives t = 0.5 and the
// argument -0.5.
double D9LGMC(double x) {
    if (!state.lgmc_ready) {
        state.nalgm = INITDS(kAlgmcs, 15, static_cast<float>(D1MACH(3)));
        state.lgmc_xbig = 1.0 / std::sqrt(D1MACH(3));
        // Taken through logarithms, as 12 * D1MACH(1) is tiny and its reciprocal could overflow.
        state.lgmc_xmax = std::exp(std::min(std::log(D1MACH(2) / 12.0), -std::log(12.0 * D1MACH(1))));
        state.lgmc_ready = true;
    }
    if (x < 10.0) fail("D9LGMC  X MUST BE GE 10", 1, 2);
    if (x >= state.lgmc_xmax) fail("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 2, 1);
    if (x < state.lgmc_xbig) {
        const double t = 10.0 / x;
        return DCSEVL(2.0 * t * t - 1.0, kAlgmcs, state.nalgm) / x;
    }
    return 1.0 / (12.0 * x);
}

// Up to magnitude 10 the series and the recurrence are used, beyond that Stirling's formula, with
// the reflection formula for negative x.
double DGAMMA(double x) {
    if (!state.gamma_ready) {
        state.ngam = INITDS(kGamcs, 42, 0.1f * static_cast<float>(D1MACH(3)));
        D9GAML(state.gamma_xmin, state.gamma_xmax);
        state.gamma_xsml = std::exp(std::max(std::log(D1MACH(1)), -std::log(D1MACH(2))) + 0.01);
        state.gamma_dxrel = std::sqrt(D1MACH(4));
        state.gamma_ready = true;
    }
    if (std::isnan(x)) fail("DGAMMA  X IS NOT A NUMBER", 5, 2);
    const double y = std::fabs(x);
    if (y <= 10.0) {
        // gamma(1 + y) for 0 <= y < 1 first, then up or down by the recurrence.
        std::int32_t n = static_cast<std::int32_t>(x);
        // The cast cuts towards zero; the extra step makes n lie below x so that frac is not
        // negative. For x = 3.7, n is 3 and frac 0.7; the series gives gamma(1.7), and multiplying
        // by 1.7 and 2.7 gives gamma(3.7).
        if (x < 0.0) --n;
        const double frac = x - n;
        --n;
        double g = 0.9375 + DCSEVL(2.0 * frac - 1.0, kGamcs, state.ngam);
        if (n == 0) return g;
        if (n > 0) {
            for (std::int32_t i = 1; i <= n; ++i) g *= frac + i;
            return g;
        }
        // From here n counts divisions. For x = 0.5 there is one: gamma(1.5) / 0.5. For x = -1.5
        // there are three, by -1.5, -0.5 and 0.5.
        n = -n;
        if (x == 0.0) fail("DGAMMA  X IS 0", 4, 2);
        // For x = -2, n is 4 here and x + 2 is 0: the pole is caught before the loop would divide
        // by zero.
        if (x < 0.0 && x + (n - 2) == 0.0) fail("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
        if (x < -0.5 && too_near_integer(x) < state.gamma_dxrel)
            fail("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
        for (std::int32_t i = 1; i <= n; ++i) g /= x + (i - 1);
        return g;
    }
    if (x > state.gamma_xmax) fail("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3, 2);
    if (x < state.gamma_xmin) fail("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 2, 1);
    const double g = std::exp((y - 0.5) * std::log(y) - y + kSq2pil + D9LGMC(y));
    if (x > 0.0) return g;
    if (too_near_integer(x) < state.gamma_dxrel)
        fail("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 1, 1);
    const double sinpiy = std::sin(kPi * y);
    if (sinpiy == 0.0) fail("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
    // Reflection: gamma(-y) = -pi / (y sin(pi y) gamma(y)), with g holding gamma(y).
    return -kPi / (y * sinpiy * g);
}

// Gives ln of the absolute value of gamma, so the sign is lost; DLGSGN supplies it. It reaches far
// beyond DGAMMA's range because the result grows only like x ln x.
double DLNGAM(double x) {
    if (!state.lngam_ready) {
        state.lngam_xmax = D1MACH(2) / std::log(D1MACH(2));
        state.lngam_dxrel = std::sqrt(D1MACH(4));
        state.lngam_ready = true;
    }
    if (std::isnan(x)) fail("DLNGAM  X IS NOT A NUMBER", 4, 2);
    const double y = std::fabs(x);
    if (y <= 10.0) return std::log(std::fabs(DGAMMA(x)));
    if (y > state.lngam_xmax) fail("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 2, 2);
    if (x > 0.0) return kSq2pil + (x - 0.5) * std::log(x) - x + D9LGMC(y);
    const double sinpiy = std::fabs(std::sin(kPi * y));
    if (sinpiy == 0.0) fail("DLNGAM  X IS A NEGATIVE INTEGER", 3, 2);
    if (too_near_integer(x) < state.lngam_dxrel)
        fail("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
    // The logarithm of the reflection formula. ln pi and ln sqrt(2 pi) combine to ln sqrt(pi/2),
    // and the correction is subtracted because gamma(y) stands in the denominator.
    return kSqpi2l + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - D9LGMC(y);
}

void DLGSGN(double x, double& dlgam, double& sgngam) {
    dlgam = DLNGAM(x);
    sgngam = 1.0;
    if (x > 0.0) return;
    // gamma is negative between -2k-1 and -2k.
    const int parity = static_cast<int>(std::fmod(-std::trunc(x), 2.0) + 0.1);
    // For x = -2.5 the whole part is 2, parity 0, and gamma is negative; for x = -1.5 it is odd
    // and gamma is positive.
    if (parity == 0) sgngam = -1.0;
}

// Logarithm of the complementary incomplete gamma function for x above a, from a continued
// fraction summed as a series: each p is the change from one approximant to the next. alx must be
// ln x. For a = 1 the first t is 0, s stays 1 and the result is -x, the logarithm of exp(-x).
double D9LGIC(double a, double x, double alx) {
    ready_small();
    const double xpa = x + 1.0 - a;
    const double xma = x - 1.0 - a;
    double r = 0.0, p = 1.0, s = p;
    for (int k = 1;; ++k) {
        if (k > 300) fail("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 1, 2);
        const double fk = k;
        const double t = fk * (a - fk) * (1.0 + r);
        r = -t / ((xma + 2.0 * fk) * (xpa + 2.0 * fk) + t);
        p *= r;
        s += p;
        if (std::fabs(p) < state.eps * s) break;
    }
    return a * alx - x + std::log(s / xpa);
}

// Logarithm of Tricomi's incomplete gamma function for 0 < x <= a, again from a continued fraction
// summed as a series. algap1 must be ln gamma(a + 1).
double D9LGIT(double a, double x, double algap1) {
    ready_small();
    if (x <= 0.0 || a < x) fail("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 2, 2);
    const double ax = a + x;
    const double a1x = ax + 1.0;
    double r = 0.0, p = 1.0, s = p;
    for (int k = 1;; ++k) {
        if (k > 200) fail("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 3, 2);
        const double fk = k;
        const double t = (a + fk) * x * (1.0 + r);
        r = t / ((ax + fk) * (a1x + fk) - t);
        p *= r;
        s += p;
        if (std::fabs(p) < state.eps * s) break;
    }
    const double hstar = 1.0 - x * s / a1x;
    // hstar is a difference from 1; when it is this small, cancellation has taken half its digits.
    if (hstar < state.sqeps) fail("D9LGIT  RESULT LESS THAN HALF PRECISION", 1, 1);
    return -x - algap1 - std::log(hstar);
}

// Tricomi's function for small x, by a Taylor series. For a below -0.5 the series is summed at
// aeps, the offset from the nearest integer, and then carried down to a. algap1 and sgngam must
// belong to gamma(a + 1), and alx must be ln x.
double D9GMIT(double a, double x, double algap1, double sgngam, double alx) {
    ready_small();
    if (x <= 0.0) fail("D9GMIT  X SHOULD BE GT 0", 1, 2);
    // Rounds to the nearest integer: a = -2.3 gives ma = -2 and aeps = -0.3.
    const std::int32_t ma = static_cast<std::int32_t>(a < 0.0 ? a - 0.5 : a + 0.5);
    const double aeps = a - ma;
    const double ae = a < -0.5 ? aeps : a;

    // Taylor series of Tricomi's function at ae.
    double te = ae, s = 1.0;
    for (int k = 1;; ++k) {
        if (k > 200) fail("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 2, 2);
        const double fk = k;
        te = -x * te / fk;
        const double t = te / (ae + fk);
        s += t;
        if (std::fabs(t) < state.eps * std::fabs(s)) break;
    }
    if (a >= -0.5) return std::exp(-algap1 + std::log(s));

    // Carry the value at aeps down to a by the recurrence in a.
    double algs = -DLNGAM(1.0 + aeps) + std::log(s);
    s = 1.0;
    const std::int32_t m = -ma - 1;
    double t = 1.0;
    for (std::int32_t k = 1; k <= m; ++k) {
        t = x * t / (aeps - (m + 1 - k));
        s += t;
        if (std::fabs(t) < state.eps * std::fabs(s)) break;
    }
    algs = -ma * alx + algs;
    // For a = -2, aeps is 0, the Taylor sum stays 1 and algs is 2 ln x, so the result is x^2; the
    // second part vanishes.
    if (s == 0.0 || aeps == 0.0) return std::exp(algs);
    const double sgng2 = sgngam * std::copysign(1.0, s);
    const double alg2 = -x - algap1 + std::log(std::fabs(s));
    double result = 0.0;
    // The two parts are added as numbers because their signs may differ; a part below the
    // underflow limit counts as 0.
    if (alg2 > state.bot) result = sgng2 * std::exp(alg2);
    if (algs > state.bot) result += std::exp(algs);
    return result;
}

// The complementary incomplete gamma function for a so close to zero or a negative integer -m that
// it can be evaluated at -m itself, where the general route would meet a pole. DGAMIC checks
// beforehand that the error is small enough.
double D9GMIC(double a, double x, double alx) {
    ready_small();
    if (a > 0.0) fail("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 2, 2);
    if (x <= 0.0) fail("D9GMIC  X MUST BE GT ZERO", 3, 2);
    const std::int32_t m = static_cast<std::int32_t>(-(a - 0.5));
    const double fm = m;

    double te = 1.0, t = 1.0, s = t;
    for (int k = 1;; ++k) {
        if (k > 200) fail("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 4, 2);
        const double fkp1 = k + 1;
        te = -x * te / (fm + fkp1);
        t = te / fkp1;
        s += t;
        if (std::fabs(t) < state.eps * s) break;
    }
    double result = -alx - kEuler + x * s / (fm + 1.0);
    // For m = 0 this is the exponential integral: x = 0.1 gives 2.3026 - 0.5772 + 0.0976 = 1.8229.
    if (m == 0) return result;
    if (m == 1) return -result - 1.0 + 1.0 / x;

    te = fm;
    t = 1.0;
    s = t;
    for (std::int32_t k = 1; k <= m - 1; ++k) {
        const double fk = k;
        te = -x * te / fk;
        t = te / (fm - fk);
        s += t;
        if (std::fabs(t) < state.eps * std::fabs(s)) break;
    }
    // Adds 1 + 1/2 + ... + 1/m, the part of the logarithmic term that grows with m.
    for (std::int32_t k = 1; k <= m; ++k) result += 1.0 / k;

    const double sgng = (m % 2 == 1) ? -1.0 : 1.0;
    const double alng = std::log(result) - DLNGAM(fm + 1.0);
    result = 0.0;
    if (alng > state.bot) result = sgng * std::exp(alng);
    // The finite sum carries the factor x^-m / m, applied as a logarithm so that a small x does
    // not overflow on the way.
    if (s != 0.0) result += std::copysign(std::exp(-fm * alx + std::log(std::fabs(s) / fm)), s);
    if (result == 0.0 && s == 0.0) fail("D9GMIC  RESULT UNDERFLOWS", 1, 1);
    return result;
}

// The complementary incomplete gamma function for x >= 0; a may be negative if x is positive.
// Below x = 1 it uses D9GMIC near nonpositive integers and otherwise D9GMIT; from 1 on D9LGIC for
// a < x and D9LGIT for the rest. Values are kept as logarithm and sign until the end, so that
// large factors can cancel.
double DGAMIC(double a, double x) {
    if (!state.gamic_ready) {
        state.gamic_eps = 0.5 * D1MACH(3);
        state.gamic_sqeps = std::sqrt(D1MACH(4));
        state.gamic_alneps = -std::log(D1MACH(3));
        state.gamic_bot = std::log(D1MACH(1));
        state.gamic_ready = true;
    }
    if (!std::isfinite(a) || !std::isfinite(x)) fail("DGAMIC  A AND X MUST BE FINITE NUMBERS", 4, 2);
    if (x < 0.0) fail("DGAMIC  X IS NEGATIVE", 2, 2);
    if (x <= 0.0) {
        if (a <= 0.0) fail("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 3, 2);
        // At x = 0 the function is gamma(a), here as gamma(a + 1) / a.
        return std::exp(DLNGAM(a + 1.0) - std::log(a));
    }

    const double alx = std::log(x);
    const double sga = a != 0.0 ? std::copysign(1.0, a) : 1.0;
    // The nearest integer: a = -1.7 gives ainta = -2 and aeps = 0.3.
    const double ainta = std::trunc(a + 0.5 * sga);
    const double aeps = a - ainta;

    double algap1 = 0.0, sgngam = 1.0, alngs = 0.0, sgngs = 1.0;
    bool gstar_zero = false;
    if (x < 1.0) {
        if (a <= 0.5 && std::fabs(aeps) <= 0.001) {
            double e = 2.0;
            if (-ainta > 1.0) e = 2.0 * (-ainta + 2.0) / (ainta * ainta - 1.0);
            e -= alx * std::pow(x, -0.001);
            // e bounds the relative error of moving a to the integer, per unit of distance. At
            // zero and the negative integers aeps is 0, so they return here and never reach the
            // pole of gamma or the logarithm of a = 0 further down.
            if (e * std::fabs(aeps) <= state.gamic_eps) return D9GMIC(a, x, alx);
        }
        DLGSGN(a + 1.0, algap1, sgngam);
        const double gstar = D9GMIT(a, x, algap1, sgngam, alx);
        if (gstar == 0.0) {
            gstar_zero = true;
        } else {
            alngs = std::log(std::fabs(gstar));
            sgngs = std::copysign(1.0, gstar);
        }
    } else {
        if (a < x) {
            const double t = D9LGIC(a, x, alx);
            if (t < state.gamic_bot) NAECLR();
            return std::exp(t);
        }
        DLGSGN(a + 1.0, algap1, sgngam);
        alngs = D9LGIT(a, x, algap1);
        sgngs = 1.0;
    }

    // From Tricomi's function: gamma(a, x) = gamma(a) (1 - x^a gstar).
    double h = 1.0;
    if (!gstar_zero) {
        double t = a * alx + alngs;
        // The 1 in 1 - x^a gstar is now below rounding, so only the product counts, with the minus
        // sign taken into sgng.
        if (t > state.gamic_alneps) {
            const double sgng = -sgngs * sga * sgngam;
            t += algap1 - std::log(std::fabs(a));
            if (t < state.gamic_bot) NAECLR();
            return sgng * std::exp(t);
        }
        // Below the lower limit the product is too small to change 1, and h stays as it is.
        if (t > -state.gamic_alneps) h = 1.0 - sgngs * std::exp(t);
        if (std::fabs(h) < state.gamic_sqeps) {
            NAECLR();
            fail("DGAMIC  RESULT LT HALF PRECISION", 1, 1);
        }
    }
    // The sign of gamma(a) is that of gamma(a + 1) times that of a; likewise ln|a| is subtracted
    // in the next line to get from a + 1 back to a.
    const double sgng = std::copysign(1.0, h) * sga * sgngam;
    const double t = std::log(std::fabs(h)) + algap1 - std::log(std::fabs(a));
    if (t < state.gamic_bot) NAECLR();
    return sgng * std::exp(t);
}

}  // namespace quillane
