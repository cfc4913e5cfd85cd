// wavespec/ricest.cpp: short-term statistics of the peaks of a Gaussian response (Rice, or
// Rayleigh for a narrow spectrum) and the reverse-communication Newton step that inverts them.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/recio/recio.h"
#include "wavespec/wavespec.h"

namespace quillane {

namespace {

// Carried from one NEWTIT call to the next, because the loop belongs to the caller. There is one
// copy, so an iteration must finish before another one starts.
struct NewtitState {
    int limit = 0;        // the step limit taken at the first call
    bool relative = false;
};
NewtitState newtit;

constexpr int kMaxClasses = 200;

void line(int unit, std::string_view text) { recio::write_line(unit, std::string("     ") + std::string(text)); }
void error_banner(int unit) {
    recio::write_line(unit, "  ***** E R R O R ***** E R R O R ***** E R R O R *****");
}
void warning_banner(int unit) {
    recio::write_line(unit, "  *****  WARNING  *****  WARNING  *****  WARNING  ****");
}

// Exceedance probability of a peak and its density, for the Rayleigh or the Rice form.
struct PeakDistribution {
    // s is sqrt(1 - eps * eps) and c is sqrt(2) * sigma * eps. The Rice form divides by c, so it
    // needs eps above 0.
    double m0, sigma, eps, s, c;
    bool rice;

    double exceedance(double x) const {
        // Rayleigh peaks are never negative, so every level below 0 is exceeded with probability
        // 1.
        if (!rice) return x < 0.0 ? 1.0 : std::exp(-x * x / (2.0 * m0));
        // Rice peaks can be negative: at x = 0 this gives (1 + s) / 2, so eps = 0.6 with s = 0.8
        // leaves 10 percent of the peaks below zero.
        return 0.5 * (1.0 - std::erf(x / c) +
                      s * std::exp(-x * x / (2.0 * m0)) * (1.0 + std::erf(s * x / c)));
    }
    double density(double x) const {
        // Minus the derivative of the Rice exceedance; RICEST turns the sign back for the Newton
        // step. The constant 1.2533141 is sqrt(pi / 2).
        return (eps * std::exp(-x * x / (2.0 * m0 * eps * eps)) +
                1.2533141 * (s / sigma) * x * std::exp(-x * x / (2.0 * m0)) *
                    (1.0 + std::erf(s * x / c))) /
               std::sqrt(6.283185307179586 * m0);
    }
};

void newton_failure(int unit, int istat) {
    if (istat == 3) {
        line(unit, "ITERATES TO THE ROOT DO NOT CONVERGE WITHIN THE");
        line(unit, "MAXIMUM NUMBER OF ITERATIONS SPECIFIED BY");
        line(unit, "THE INITIAL VALUE OF N");
        return;
    }
    line(unit, "THE NEWTON-RALPHSON ITERATION PROCESS INVOLVES");
    line(unit, "SUBTRACTION OF A QUOTIENT FROM THE PREVIOUS ESTIMATE");
    line(unit, "OF THE ROOT TO FORM A NEW ITERATE.");
    line(unit, "THERE ARE THREE POSSIBILITIES FOR ERRORS IN");
    line(unit, "COMPUTATION OF THE QUOTIENT.");
    line(unit, "IN THIS CASE THE ERROR IS:");
    if (istat == 4) {
        line(unit, "ERROR TYPE ONE: UNDERFLOW OCCURS IN THE COMPUTATION OF");
        line(unit, "THE QUOTIENT,RESULTING IN NO CHANGE IN THE ITERATE");
    } else {
        line(unit, "ERROR TYPE TWO : THE DERIVATIVE IS ZERO AND THE");
        line(unit, "QUOTIENT CAN NOT BE CALCULATED");
    }
}

}  // namespace

// The caller evaluates f and df at x and calls again while istat is 1. A start value of 0 selects
// the absolute test and a negative one the relative test; the first call takes maxit as the limit
// and then uses it as the step counter. The end codes are 2 converged, 3 limit reached, 4 step
// without effect, 5 zero derivative.
void NEWTIT(float& x, float f, float df, float tol, int& maxit, int& istat) {
    if (istat <= 0) {
        newtit.relative = istat < 0;
        newtit.limit = maxit;
        maxit = 0;
        istat = 1;
    }
    bool converged;
    // Near x = 0 the relative test would divide by almost nothing, so the absolute one takes over.
    if (!newtit.relative || std::fabs(x) < 1e-34f) {
        converged = std::fabs(f) <= tol;
    } else {
        converged = std::fabs(f / x / df) <= tol;
    }
    if (converged) {
        istat = 2;
        return;
    }
    // Tested after convergence, so the iterate from the last permitted step still gets its chance.
    if (maxit >= newtit.limit) {
        istat = 3;
        return;
    }
    if (df == 0.0f) {
        istat = 5;
        return;
    }
    const float next = x - f / df;
    ++maxit;
    // A step too small to change x as a float would repeat forever, so it ends the iteration with
    // 4.
    istat = next == x ? 4 : 1;
    x = next;
}

// Most checks only print and let the computation go on; too many classes ends the call, and a bad
// icopar is replaced by 1 in the caller's variable.
void RICEST(float stesig, int nsig, float rmom0, float epslon, int& icopar, float x, float prcent,
            float* prob, float* xmid, float& pexc, float& xlev, int iunit) {
    pexc = 0.0f;
    xlev = 0.0f;
    const double m0 = rmom0;
    const double sigma = std::sqrt(m0);
    if (stesig < 0.0f) {
        error_banner(iunit);
        line(iunit, "STESIG HAS BEEN GIVEN A NEGATIVE VALUE");
    }
    if (nsig > kMaxClasses) {
        // The class arrays of every caller hold 200 values: nothing can be computed safely.
        error_banner(iunit);
        line(iunit, "NSIG IS TOO BIG");
        return;
    }
    // The classes should reach 3 sigma: sigma = 2 and stesig = 0.5 call for 12.
    if (static_cast<double>(nsig) < std::floor(3.0 * sigma / stesig)) {
        warning_banner(iunit);
        line(iunit, "NSIG IS SO SMALL THAT THE PROBABILITY-ELEMENTS FOR ");
        line(iunit, "THE HIGHER VALUES OF THE VARIABLE WILL BE MISSING");
    }
    if (rmom0 < 0.0f) {
        error_banner(iunit);
        line(iunit, "RMOM0 HAS BEEN GIVEN A NEGATIVE VALUE");
    }
    if (epslon < 0.0f || epslon > 1.0f) {
        error_banner(iunit);
        line(iunit, "EPSLON IS NEGATIVE OR GREATER THAN ONE");
    }
    if (icopar < 1 || icopar > 7) {
        warning_banner(iunit);
        line(iunit, "ICOPAR HAS AN ILLEGAL VALUE.");
        line(iunit, "THE PROGRAM HAS SET ICOPAR= 1 IN ORDER TO AVOID A ");
        line(iunit, "STOP");
        icopar = 1;
    }
    if (prcent < 0.0f || prcent > 100.0f) {
        error_banner(iunit);
        line(iunit, "  PRCENT IS NEGATIVE OR GREATER THAN 100");
    }

    PeakDistribution dist{};
    dist.m0 = m0;
    dist.sigma = sigma;
    dist.eps = epslon;
    dist.rice = epslon > 0.1f;
    dist.s = std::sqrt(1.0 - static_cast<double>(epslon) * epslon);
    dist.c = 1.4142135 * sigma * epslon;

    // icopar 1 to 4 fill the class table, alone, with pexc, with xlev, or with both; 5, 6 and 7
    // give pexc, xlev, or both without the table.
    const bool table = icopar <= 4;
    const bool exceed = icopar == 2 || icopar == 4 || icopar == 5 || icopar == 7;
    const bool level = icopar == 3 || icopar == 4 || icopar == 6 || icopar == 7;

    for (int i = 0; i < nsig; ++i) {
        xmid[i] = (static_cast<float>(i) + 0.5f) * stesig;
        if (table) {
            const double lower = static_cast<double>(i) * stesig;
            const double upper = static_cast<double>(i + 1) * stesig;
            // The probability of a class is the drop in exceedance across it. With stesig = 0.5
            // the first class runs from 0 to 0.5, so negative Rice peaks fall in no class.
            prob[i] = static_cast<float>(dist.exceedance(lower) - dist.exceedance(upper));
        } else {
            prob[i] = 0.0f;
        }
    }
    if (exceed) pexc = static_cast<float>(dist.exceedance(x));
    // The level search divides by m0; for a vanishing response xlev keeps its 0.
    if (!level || m0 < 1e-36) return;

    const double p = prcent / 100.0;
    float xi;
    if (dist.rice) {
        const double qlo = dist.exceedance(0.9 * sigma);
        const double qhi = dist.exceedance(1.1 * sigma);
        // Exceedance falls as x grows, so these two signs mean the level lies between 0.9 and 1.1
        // sigma. Sixteen halvings narrow that to about 0.000003 sigma.
        if (qlo > p && qhi < p) {
            double a = 0.9 * sigma;
            double b = 1.1 * sigma;
            for (int step = 0; step < 16; ++step) {
                const double mid = 0.5 * (a + b);
                const double fm = dist.exceedance(mid) - p;
                if (fm == 0.0) {
                    a = b = mid;
                } else if (fm > 0.0) {
                    a = mid;
                } else {
                    b = mid;
                }
            }
            xlev = static_cast<float>(0.5 * (a + b));
            return;
        }
        // Outside the bracket, Newton starts from the end nearer the root: if 1.1 sigma is still
        // exceeded too often, the level lies above it.
        xi = static_cast<float>(qhi >= p ? 1.1 * sigma : 0.9 * sigma);
    } else {
        xi = static_cast<float>(2.5 * sigma);
    }
    // Starting with 0 asks NEWTIT for the absolute test, so the loop stops once the exceedance is
    // within 1e-5 of p.
    int istat = 0;
    int maxit = 100;
    do {
        const double xd = xi;
        float f, df;
        if (dist.rice) {
            f = static_cast<float>(dist.exceedance(xd) - p);
            df = static_cast<float>(-dist.density(xd));
        } else {
            const double e = std::exp(-xd * xd / (2.0 * m0));
            f = static_cast<float>(e - p);
            df = static_cast<float>(-e * xd / m0);
        }
        NEWTIT(xi, f, df, 1e-5f, maxit, istat);
    } while (istat == 1);
    // After a failure xlev still receives the last iterate; the printed text is the only sign of
    // it.
    xlev = xi;
    if (istat >= 3) newton_failure(iunit, istat);
}

}  // namespace quillane
