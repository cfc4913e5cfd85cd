// The gamma family against exact values and against independent long-double references: the
// library's own routines for the complete function, a power series and Legendre's continued
// fraction for the incomplete one, and closed forms through erfc and the exponential integral.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/nalib/nalib.h"

namespace quillane {
namespace {

using ld = long double;

double rel_error(double value, ld reference) {
    return static_cast<double>(std::fabs((static_cast<ld>(value) - reference) / reference));
}

// The relative accuracy a value reached through exp(argument) can have: a few roundings, plus the
// rounding of an argument of the size of ln(value).
double through_exp(ld value) {
    return 2e-15 + 3e-16 * static_cast<double>(std::fabs(std::log(std::fabs(value))));
}

TEST(Gamma, FactorialsAndHalfIntegersExactly) {
    ld factorial = 1;
    for (int n = 1; n <= 30; ++n) {
        // Up to 10 by the series and the recurrence, beyond it through the exponential.
        EXPECT_LE(rel_error(DGAMMA(n), factorial), n <= 10 ? 4e-16 : through_exp(factorial)) << "n=" << n;
        factorial *= n;
    }
    const ld sqrtpi = std::sqrt(std::numbers::pi_v<ld>);
    struct Case { double x; ld value; };
    const Case cases[] = {
        {0.5, sqrtpi}, {1.5, sqrtpi / 2}, {2.5, 3 * sqrtpi / 4}, {-0.5, -2 * sqrtpi},
        {-1.5, 4 * sqrtpi / 3}, {-2.5, -8 * sqrtpi / 15}, {5.0, 24},
    };
    for (const Case& c : cases) EXPECT_LE(rel_error(DGAMMA(c.x), c.value), 4e-16) << "x=" << c.x;
}

TEST(Gamma, AgreesWithLongDoubleGammaOverItsRange) {
    const double xs[] = {1e-300, 1e-8,  0.001, 0.37, 0.999, 1.0001, 3.3,   9.99,  10.0, 10.01, 11.5,
                         33.3,   57.2,  99.9,  150.25, 171.5, -0.001, -0.73, -4.2, -9.7, -10.5,
                         -11.3,  -33.7, -99.25, -150.5, -170.3};
    for (double x : xs) {
        const ld reference = std::tgamma(static_cast<ld>(x));
        const double tolerance = std::fabs(x) <= 10 ? 2e-15 : through_exp(reference);
        EXPECT_LE(rel_error(DGAMMA(x), reference), tolerance) << "x=" << x;
    }
}

TEST(Gamma, LimitsOfTheRepresentableRange) {
    double xmin = 0, xmax = 0;
    D9GAML(xmin, xmax);
    EXPECT_NEAR(xmax, 171.61, 0.01);
    EXPECT_NEAR(xmin, -170.56, 0.02);
    EXPECT_TRUE(std::isfinite(DGAMMA(xmax)));
    EXPECT_GT(std::fabs(DGAMMA(xmin + 0.3)), 0.0);
}

TEST(LogGamma, AgreesWithLongDoubleAndSignIsRight) {
    const double xs[] = {0.001, 0.5,   1.0,  2.0,   7.7,  10.0,  10.5, 25.0, 171.0, 1000.5, 1e6, 1e12, 1e100,
                         -0.5,  -1.5,  -2.5, -7.7,  -10.3, -10.5, -11.5, -33.3, -1000.25};
    for (double x : xs) {
        int sign = 0;
        const ld reference = lgammal_r(static_cast<ld>(x), &sign);
        const double abs_error = std::fabs(DLNGAM(x) - static_cast<double>(reference));
        EXPECT_LE(abs_error, 4e-16 * std::max<double>(1.0, std::fabs(static_cast<double>(reference))) * 4)
            << "x=" << x;
        double lg = 0, sg = 0;
        DLGSGN(x, lg, sg);
        EXPECT_EQ(lg, DLNGAM(x)) << "x=" << x;
        EXPECT_EQ(sg, static_cast<double>(sign)) << "x=" << x;
    }
    EXPECT_LE(std::fabs(DLNGAM(-0.5) - std::log(2 * std::sqrt(std::numbers::pi))), 4e-16);
}

TEST(LogGamma, StirlingCorrection) {
    // The asymptotic series sum B(2k) / (2k (2k-1) x^(2k-1)), to x^-15.
    const ld coefficients[] = {1.0L / 12, -1.0L / 360, 1.0L / 1260, -1.0L / 1680, 1.0L / 1188,
                               -691.0L / 360360, 1.0L / 156, -3617.0L / 122400};
    for (double x : {10.0, 12.5, 100.0, 1e4, 1e8, 1e10}) {
        const ld lx = x;
        ld reference = 0, power = 1 / lx;
        for (ld c : coefficients) {
            reference += c * power;
            power /= lx * lx;
        }
        EXPECT_LE(rel_error(D9LGMC(x), reference), 1e-15) << "x=" << x;
    }
}

// ------------------------------------------------------------ incomplete gamma references

constexpr ld kEps = 1e-19L;

// gamma(a, x) for x >= 1 by Legendre's continued fraction (modified Lentz).
ld upper_by_fraction(ld a, ld x) {
    const ld tiny = 1e-4000L;
    ld b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const ld an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const ld del = d * c;
        h *= del;
        if (std::fabs(del - 1) < kEps) break;
    }
    return std::exp(-x + a * std::log(x)) * h;
}

// gamma(a) - the lower function by its power series; a not 0 or a negative integer.
ld upper_by_series(ld a, ld x) {
    ld term = 1 / a, sum = term;
    for (int n = 1; n < 100000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEps) break;
    }
    return std::tgamma(a) - sum * std::exp(-x + a * std::log(x));
}

// E1(x) = gamma(0, x).
ld exponential_integral(ld x) {
    if (x >= 1) return upper_by_fraction(0, x);
    ld term = 1, sum = 0;
    for (int k = 1; k < 1000; ++k) {
        term *= -x / k;
        sum += term / k;
        if (std::fabs(term / k) < kEps * std::fabs(sum)) break;
    }
    return -0.57721566490153286060651209008240243L - std::log(x) - sum;
}

ld upper_reference(ld a, ld x) {
    if (x >= 1 && x >= a) return upper_by_fraction(a, x);
    if (a <= 0 && a == std::trunc(a)) {
        // Down from E1: gamma(a, x) = (gamma(a + 1, x) - x^a e^-x) / a.
        ld g = exponential_integral(x);
        for (ld b = -1; b >= a; --b) g = (g - std::exp(-x + b * std::log(x))) / b;
        return g;
    }
    return upper_by_series(a, x);
}

TEST(IncompleteGamma, ClosedForms) {
    const ld sqrtpi = std::sqrt(std::numbers::pi_v<ld>);
    for (double x : {1e-6, 0.01, 0.3, 0.99, 1.0, 2.0, 7.5, 30.0, 120.0, 700.0}) {
        const ld lx = x;
        const ld half = sqrtpi * std::erfc(std::sqrt(lx));
        struct Case { double a; ld value; };
        const Case cases[] = {
            {1.0, std::exp(-lx)},
            {2.0, std::exp(-lx) * (1 + lx)},
            {4.0, 6 * std::exp(-lx) * (1 + lx + lx * lx / 2 + lx * lx * lx / 6)},
            {0.5, half},
            {1.5, 0.5L * half + std::sqrt(lx) * std::exp(-lx)},
        };
        for (const Case& c : cases) {
            EXPECT_LE(rel_error(DGAMIC(c.a, x), c.value), through_exp(c.value)) << "a=" << c.a << " x=" << x;
        }
    }
    EXPECT_LE(rel_error(DGAMIC(0.0, 1.0), 0.21938393439552027368L), 2e-15);
}

TEST(IncompleteGamma, ZeroArgumentIsTheCompleteFunction) {
    for (double a : {0.25, 1.0, 3.5, 20.0}) {
        EXPECT_LE(rel_error(DGAMIC(a, 0.0), std::tgamma(static_cast<ld>(a))), 4e-15) << "a=" << a;
    }
}

// The ranges fatigue (a = 1 + m/h, x = (S/q)^h) and spectral moments reach, and the paths of
// every helper: small x by Taylor series, large a by Tricomi's fraction, large x by the
// complementary fraction, and a at or near a negative integer. Where the result is gamma(a)
// times 1 - x^a gstar (x < 1, or x <= a), the subtraction costs the digits of
// gamma(a) / gamma(a, x), which is large only for a close to 0 or a negative integer.
TEST(IncompleteGamma, AgreesWithReferenceOverTheUsedRanges) {
    const double as[] = {-2.5,  -2.0, -1.3,   -1.0005, -1.0, -0.5, -0.0004, 0.0,  0.0004, 0.25, 0.5,
                         1.0,   1.5,  2.7,    3.0,     4.0,  5.2857, 7.3,   12.25, 25.0,  60.5};
    const double xs[] = {0.001, 0.05, 0.3, 0.9, 0.999, 1.0, 1.7, 3.0, 7.0, 20.0, 60.0, 150.0, 500.0};
    for (double a : as) {
        for (double x : xs) {
            const ld reference = upper_reference(a, x);
            if (reference == 0 || !std::isfinite(static_cast<double>(reference))) continue;
            double cancellation = 1;
            if ((x < 1 || x <= a) && !(a <= 0 && a == std::trunc(a))) {
                cancellation = std::max(1.0, static_cast<double>(std::fabs(std::tgamma(static_cast<ld>(a)) / reference)));
            }
            EXPECT_LE(rel_error(DGAMIC(a, x), reference), 3 * through_exp(reference) * cancellation)
                << "a=" << a << " x=" << x;
        }
    }
}

}  // namespace
}  // namespace quillane
