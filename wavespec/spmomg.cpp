// wavespec/spmomg.cpp: spectral moments of a tabulated response quantity under a General Gamma
// wave spectrum, integrated exactly interval by interval with incomplete gamma functions.
#include <cmath>

#include "support/messag/messag.h"
#include "support/nalib/nalib.h"
#include "wavespec/gamshape.h"
#include "wavespec/wavespec.h"

namespace quillane {

namespace {

// Each number is sent right after the text it belongs to, so the order of calls matters. Callers
// index fixed arrays straight after their check, which relies on MSGSYS not coming back.
[[noreturn]] void limit_stop(const char* what, int value, const char* limit_line, int limit,
                             const char* remedy, const char* routine) {
    MSGPUT(what);
    MSGFIN(value);
    MSGPUT(limit_line);
    MSGFIN(limit);
    MSGPUT(remedy);
    MSGSYS(routine);
}

void check_frequencies(int nt, const char* remedy, const char* routine) {
    if (nt > MXOMG) {
        limit_stop(" TO MANY FREQUENCIES $$$", nt, " WHILE ARRAY LIMITATION IS $$$", MXOMG, remedy,
                   routine);
    }
}

void check_order(int ipol, const char* remedy, const char* routine) {
    if (ipol > MXPOL) {
        limit_stop(" TO HIGH ORDER OF INTERPOLATION $$", ipol, " WHILE   ARRAY   LIMITATION  IS $$",
                   MXPOL, remedy, routine);
    }
}

}  // namespace

// The spectrum is a * w^-l * exp(-b * w^-nexp). b is set so that sqrt(m2/m0) equals wz, and a so
// that m0 is 1/16, the value for a height of 1; SPMOMG scales by the height squared. For l = 5,
// nexp = 4: g1 = 1 and g3 = sqrt(pi), so b = wz^4 / pi and a = 0.25 * wz^4 / pi.
void GAMPAR(double tz, double l, double nexp, double& a, double& b) {
    const double wz = 6.283185307179586 / tz;
    const double g1 = DGAMMA((l - 1.0) / nexp);
    const double g3 = DGAMMA((l - 3.0) / nexp);
    double p1, p3, q;
    if (g1 > 0.0 && g3 > 0.0) {
        const double lg1 = std::log(g1);
        const double lg3 = std::log(g3);
        p1 = std::exp(lg1 * (l - 3.0) / 2.0);
        p3 = std::exp(lg3 * (l - 1.0) / 2.0);
        q = std::exp((lg1 - lg3) * nexp / 2.0);
    } else {
        p1 = std::pow(g1, (l - 3.0) / 2.0);
        p3 = std::pow(g3, (l - 1.0) / 2.0);
        q = std::pow(g1 / g3, nexp / 2.0);
    }
    a = 0.0625 * nexp * p1 / p3 * std::pow(wz, l - 1.0);
    b = std::pow(wz, nexp) * q;
}

// With x = b * w^-nexp, integrating the spectrum times a power of w from 0 to w[m] gives an upper
// incomplete gamma function at x, since low frequencies map to large x. Points are numbered from
// 1.
void GAMMAF(int kmax, int nt, int ipol, double l, double nexp, const double* w, double b,
            GammaTables& tables) {
    check_frequencies(nt, " REMEDY : CHANGE MXOMG IN GAMMAF", "GAMMAF");
    if (kmax > MXMOMT) {
        limit_stop(" TO HIGH ORDER OF SPECTRAL MOMENTS $$", kmax, " WHILE  ARRAY  LIMITATION  IS $$",
                   MXMOMT, " REMEDY : CHANGE MXMOMT IN GAMMAF", "GAMMAF");
    }
    check_order(ipol, " REMEDY : CHANGE MXPOL IN GAMMAF", "GAMMAF");
    const double xtop = b * std::pow(w[nt], -nexp);
    for (int k = 0; k <= kmax; ++k) {
        for (int j = 0; j <= ipol; ++j) {
            const double s = (l - 1.0 - k) / nexp + j;
            const double full = DGAMMA(s);
            tables.complete[k][j] = full;
            // Complete minus upper leaves the part below xtop, that is, the frequencies above
            // w[nt]; SPCLL uses column j = 1 for the tail.
            tables.lower[k][j] = full - DGAMIC(s, xtop);
        }
    }
    for (int m = 1; m <= nt; ++m) {
        const double x = b * std::pow(w[m], -nexp);
        // i is 1 + k + j, so k = 2, j = 0 and k = 1, j = 1 share the entry i = 3.
        for (int i = 1; i <= kmax + ipol + 1; ++i) {
            tables.incomplete[m][i] = DGAMIC((l - i) / nexp, x);
        }
    }
}

void INTP(double nexp, int ipol, int nt, const double* w, const double* q,
          InterpolationCoefficients& coef) {
    check_frequencies(nt, " REMEDY : CHANGE MXOMG IN INTP", "INTP");
    check_order(ipol, " REMEDY : CHANGE MXPOL IN INTP", "INTP");
    if (ipol <= 0) {
        MSGPUT(" ORDER OF INTERPOLATION $$");
        MSGFIN(ipol);
        MSGPUT(" <= 0 has no meaning ");
        MSGSYS("INTP");
    }
    if (ipol == 3) {
        MSGPUT(" QUBIC SPLINES IS NOT INCLUDED");
        MSGSYS("INTP");
    }
    // Polynomial coefficients of the interval ending at W(m), m = 1..nt; the interval above W(nt)
    // is the tail model and has none.
    double c[MXOMG + 2][MXPOL + 1] = {};
    for (int m = 1; m <= nt; ++m) {
        // A parabola needs points 0, 1 and 2, so a single frequency falls back to a line.
        // Neighbouring frequencies must differ, as the slopes divide by their distance.
        if (ipol == 1 || nt < 2) {
            const double slope = (q[m] - q[m - 1]) / (w[m] - w[m - 1]);
            c[m][0] = q[m - 1] - slope * w[m - 1];
            c[m][1] = slope;
        } else {
            // Quadratic through three consecutive points (0, 1, 2 for the first interval).
            const int i0 = m >= 2 ? m - 2 : 0;
            const double x0 = w[i0], x1 = w[i0 + 1], x2 = w[i0 + 2];
            const double y0 = q[i0], y1 = q[i0 + 1], y2 = q[i0 + 2];
            const double d01 = (y1 - y0) / (x1 - x0);
            const double d12 = (y2 - y1) / (x2 - x1);
            // Divided differences, then expanded in powers of w: points (0,0), (1,1), (2,4) give
            // d01 = 1, d12 = 3, a2 = 1, a1 = 0.
            const double a2 = (d12 - d01) / (x2 - x0);
            const double a1 = d01 - a2 * (x0 + x1);
            c[m][0] = y0 - a1 * x0 - a2 * x0 * x0;
            c[m][1] = a1;
            c[m][2] = a2;
        }
    }
    for (int m = 1; m <= nt; ++m) {
        // Each interval's integral is a difference of two integrals from 0, so collecting terms at
        // w[m] leaves the jump in the coefficients. Row nt + 1 is zero and closes the sum. For q =
        // 0, 2, 2 at w = 0, 1, 2, linear, delta[1] starts (-2, 2) and delta[2] starts (2, 0).
        for (int j = 0; j <= MXPOL; ++j) coef.delta[m][j] = c[m][j] - c[m + 1][j];
    }
    // Above w[nt] the quantity is taken to fall as w^-nexp, joining q[nt] without a step.
    coef.tail = q[nt] * std::pow(w[nt], nexp);
}

// coef and tables must have been made by INTP and GAMMAF for the same frequencies, l, nexp and b;
// nothing here can check that.
void SPCLL(double& moment, int k, int kmax, double l, double nexp, int ipol, int nt, double a,
           double b, const InterpolationCoefficients& coef, const GammaTables& tables) {
    check_frequencies(nt, " REMEDY : CHANGE MXOMG IN SPCLL", "SPCLL");
    check_order(ipol, " REMEDY : CHANGE MXPOL IN SPCLL", "SPCLL");
    if (k < 0 || k > kmax) {
        MSGPUT(" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED");
        MSGPUT(" REQUESTED SPECTRAL MOMENT IS $$");
        MSGFIN(k);
        MSGSYS("SPCLL");
    }
    double sum = 0.0;
    for (int m = 1; m <= nt; ++m) {
        double bj = 1.0;
        const double bstep = std::pow(b, 1.0 / nexp);
        for (int j = 0; j <= ipol; ++j) {
            // bj is b^(j/nexp): the common factor applied at the end covers only w^k, and each
            // further power of w brings one more bstep.
            sum += coef.delta[m][j] * bj * tables.incomplete[m][1 + k + j];
            bj *= bstep;
        }
    }
    // The tail's w^-nexp raises the gamma argument by 1, hence column 1, and brings the division
    // by b.
    const double tail = coef.tail / b * tables.lower[k][1];
    moment = a / nexp * std::pow(b, (1.0 - l + k) / nexp) * (sum + tail);
}

void SPMOMG(int nt, const float* w, const float* q, float hs, float tz, float l, float nexp,
            float* m, int& ierr) {
    constexpr int kmax = 2;
    constexpr int ipol = 1;
    // Checked before the copy into wd and qd, which would otherwise overrun ahead of GAMMAF's own
    // check.
    check_frequencies(nt, " REMEDY : CHANGE MXOMG IN GAMMAF", "GAMMAF");
    ierr = 0;
    // Gamma functions of arguments up to (L - 1)/N + 1 are taken: they must exist and be finite.
    double xmin, xmax;
    D9GAML(xmin, xmax);
    if (!GammaShapeInRange(tz, l, nexp) || (l - 1.0) / nexp + 1.0 >= xmax) {
        GammaShapeRefuse("SPMOMG", tz, l, nexp);
        ierr = -1;
        return;
    }
    // Without points, w[nt] would be the zero in wd[0] and its negative power infinite.
    if (nt < 1) {
        for (int k = 0; k <= kmax; ++k) m[k] = 0.0f;
        return;
    }
    // Entry 0 stays (0, 0), so the first interval runs linearly from the origin to the first
    // tabulated point.
    double wd[MXOMG + 1] = {};
    double qd[MXOMG + 1] = {};
    for (int i = 0; i < nt; ++i) {
        wd[i + 1] = w[i];
        qd[i + 1] = q[i];
    }
    double a, b;
    GAMPAR(tz, l, nexp, a, b);
    GammaTables tables{};
    InterpolationCoefficients coef{};
    GAMMAF(kmax, nt, ipol, l, nexp, wd, b, tables);
    INTP(nexp, ipol, nt, wd, qd, coef);
    const double h2 = static_cast<double>(hs) * hs;
    for (int k = 0; k <= kmax; ++k) {
        double moment = 0.0;
        SPCLL(moment, k, kmax, l, nexp, ipol, nt, a, b, coef, tables);
        m[k] = static_cast<float>(h2 * moment);
    }
    ierr = 0;
}

}  // namespace quillane
