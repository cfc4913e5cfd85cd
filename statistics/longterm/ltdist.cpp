// statistics/longterm/ltdist.cpp: short-term distributions of the sea states, the long-term
// Weibull distribution (fit, evaluation, combination, levels), the tabulated long-term
// distribution and the sea-state probabilities of the parametric visual-wave model.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interface_file/obmcon.h"
#include "statistics/longterm/longterm.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

// Square root of 8. INIRSP and STDPAR both divide Hs by length times this, so the level grid and
// the distribution scales of the sea states stay in the same units.
constexpr float kRoot8 = 2.828427f;
constexpr float kLn10 = 2.3025851f;
// The machine constant, taken once: the short-term distribution reads it at every level.
float Eps() {
    static const float eps = OBMCON(1);
    return eps;
}

// Queues the lines of one message. Callers add the values for the $ fields with MSGFIN or MSGFRE
// and then finish with MSGUSE.
void Put(std::initializer_list<const char*> lines) {
    for (const char* l : lines) MSGPUT(l);
}
// Index of sea state s of direction d in the SEATAB vectors, both counted from 1: d = 2, s = 3
// gives 2500 + 2 = 2502. There is no range check, so callers must keep d within 1..36 and s within
// 1..2500.
std::size_t At(std::int32_t d, std::int32_t s) {
    return static_cast<std::size_t>(d - 1) * kLtCells + static_cast<std::size_t>(s - 1);
}

// PRSEAS's cell table for a single direction. direction 0 means that no table is held, which works
// because directions count from 1; builds counts the rebuilds.
struct PrseasCache {
    std::array<float, kLtPrsCells> cell{};
    std::int32_t direction = 0;
    std::int32_t builds = 0;
};
PrseasCache prs;

}  // namespace

LtSeaTables::LtSeaTables() { Clear(); }
// Sizes as well as zeroes: 36 x 2500 = 90000 values per table, so At() stays in range after
// construction and after a reset.
void LtSeaTables::Clear() {
    const std::size_t n = static_cast<std::size_t>(kLtDirections) * kLtCells;
    for (auto* v : {&r, &t, &v, &r2, &t2, &v2}) v->assign(n, 0.0f);
}
LtSeaTables& SEATAB() {
    static LtSeaTables tables;
    return tables;
}

// ---------------------------------------------------------------- short-term distributions

void INIRSP(std::int32_t islam, std::int32_t isr, std::int32_t idir, std::int32_t iswstd,
            std::int32_t nr, float g, float hsmax, float length, float factor, float v0,
            const float* cs, float* rsplev, std::int32_t& ierr) {
    // The levels are scaled by the largest table value of the direction. With slamming (islam >=
    // 1) that is the relative velocity, otherwise the response itself; a negative islam skips the
    // search and leaves rmax at 0. With speed reduction the companion table takes part too, so the
    // grid covers both speeds.
    const LtSeaTables& tab = SEATAB();
    float rmax = 0.0f;
    if (islam >= 0) {
        const auto& a = islam >= 1 ? tab.v : tab.r;
        const auto& b = islam >= 1 ? tab.v2 : tab.r2;
        for (std::int32_t s = 1; s <= kLtCells; ++s) {
            rmax = std::max(rmax, a[At(idir, s)]);
            if (isr == 1) rmax = std::max(rmax, b[At(idir, s)]);
        }
    }
    ierr = 0;
    if (iswstd == 1) {
        // The top level is 2 * factor times the largest Rayleigh scale STDPAR can form for this
        // direction up to hsmax. Levels start at xmax / nr rather than 0, since the later fit
        // takes logarithms of them.
        const float xmax = 2.0f * hsmax * factor * rmax / (length * kRoot8);
        for (std::int32_t k = 1; k <= nr; ++k) rsplev[k - 1] = static_cast<float>(k) * xmax / static_cast<float>(nr);
    } else if (iswstd == 2) {
        // Slamming levels need islam >= 1, as cs is indexed from islam - 1.
        const float c = cs[islam - 1];
        // The same expression as pstar in STDPAR. CDFSTD gives 1 up to this value, so the grid
        // starts one step above it and spends no levels on the flat part.
        const float p0 = 2.0f * c * v0 * v0 * length * g;
        const float f = rmax * hsmax / (length * kRoot8);
        // This is 3 * factor times the pscale STDPAR gives for the largest response at hsmax. With
        // factor 1 the top level therefore has exponent 3 in that sea state, an exceedance of
        // about 0.05.
        const float span = 6.0f * factor * c * f * f * length * g;
        for (std::int32_t k = 1; k <= nr; ++k) rsplev[k - 1] = static_cast<float>(k) * span / static_cast<float>(nr) + p0;
    } else {
        ierr = -1;
        Put({"UNKNOWN SHORT TERM DISTRIBUTION AS", "INPUT TO S/R INIRSP, ISWSTD= $$$"});
        MSGFIN(iswstd);
        MSGUSE(2);
        std::fill(rsplev, rsplev + nr, 0.0f);
    }
}

namespace {
// TSLAM from the period and the exponent, with the limits 87 and 1e38.
float SlamPeriod(float t, float x) {
    // exp(x) times the period would leave the float range near here, so 1e38 stands for an event
    // that practically does not occur; its weight 1 / period then vanishes in long-term sums.
    if (x >= 87.0f) return 1e38f;
    // Dividing by the probability exp(-x) stretches the period: t = 8 and x = 2 give 8 / 0.135 =
    // 59. The comparison is made before the division so that the quotient cannot overflow.
    const float p = std::exp(-x);
    return t > 1e38f * p ? 1e38f : t / p;
}
}  // namespace

void STDPAR(std::int32_t islam, std::int32_t isr, std::int32_t idir, std::int32_t isea,
            std::int32_t iswstd, float g, float v0, float hs, float length, const float* cs,
            const float* z0, float& t, float* parstd) {
    const LtSeaTables& tab = SEATAB();
    const std::size_t i = At(idir, isea);
    // The tables are nondimensional: norm brings responses per unit Hs to this Hs, and time, the
    // square root of length / g, brings periods to seconds when g is in m/s2 and length in metres.
    const float norm = hs / (length * kRoot8);
    const float time = std::sqrt(length / g);
    if (iswstd == 1) {
        // Rayleigh case: parstd receives the scale and the mean period, and parstd[2] is left as
        // it was. A period not above the machine constant is returned as t = 0.
        parstd[0] = tab.r[i] * norm;
        parstd[1] = time * tab.t[i];
        t = parstd[1] > Eps() ? parstd[1] : 0.0f;
        return;
    }
    if (iswstd != 2) {
        Put({"UNKNOWN DISTRIBUTION IN S/R STDPAR", "ISWSTD = $$$"});
        MSGFIN(iswstd);
        MSGUSE(2);
        parstd[0] = parstd[1] = parstd[2] = 0.0f;
        t = 0.0f;
        return;
    }
    const float c = cs[islam - 1], z = z0[islam - 1];
    const float sz = tab.r[i] * norm, sv = tab.v[i] * norm, tt = time * tab.t[i];
    const float pstar = 2.0f * g * length * v0 * v0 * c;
    const float pscale = 2.0f * length * sv * sv * g * c;
    // Exponent of the joint exceedance of the limits z and v0, a sum because the two Rayleigh
    // exceedances are multiplied. Both ratios equal to 1 give x = 2, so the period grows by exp(2)
    // = 7.4. A zero sv with v0 above 0 gives an infinite x and hence a period of 1e38.
    const float x = (z / sz) * (z / sz) + (v0 / sv) * (v0 / sv);
    parstd[0] = pscale;
    parstd[1] = pstar;
    parstd[2] = SlamPeriod(tt, x);
    t = parstd[2] > Eps() ? parstd[2] : 0.0f;
    // The full-speed result must come first: it is the final one without speed reduction, and a
    // zero t ends the work before REDSPD is called.
    if (isr != 1 || t == 0.0f) return;
    float in[6] = {sz, sv, tt, tab.r2[i] * norm, tab.v2[i] * norm, time * tab.t2[i]};
    float out[3] = {};
    std::int32_t st = 0;
    REDSPD(idir, isea, 2, length, hs, in[0], in[1], in[3], in[4], out, st);
    const float x2 = (z / out[0]) * (z / out[0]) + (v0 / out[1]) * (v0 / out[1]);
    // Scale and period are formed again from the reduced-speed values in out. parstd[1] stays,
    // because pstar depends on v0 and not on the response.
    parstd[0] = 2.0f * g * length * c * out[1] * out[1];
    // A zero in out makes the ratios infinite or NaN; such a sea state gets the 1e38 period
    // instead of passing a NaN on.
    parstd[2] = std::isfinite(x2) ? SlamPeriod(out[2], x2) : 1e38f;
    t = parstd[2];
}

// Gives the probability that x is exceeded, not the cumulative probability. Refusals return the
// codes -1 to -5, which cannot be mistaken for a probability.
float CDFSTD(float x, const float* parstd, std::int32_t iswstd) {
    auto error = [](const char* line, float v, float code) {
        MSGPUT(line);
        MSGFRE(v);
        MSGUSE(2);
        return code;
    };
    if (x < 0.0f) return error("ERROR INPUT TO S/R CDFSTD, X = $$$$$$$G$$$", x, -1.0f);
    // Comes before the parameter checks, so a level of practically zero gives 1 even where the
    // scale is unusable.
    if (x < Eps()) return 1.0f;
    float e = 0.0f;
    if (iswstd == 1) {
        if (parstd[0] <= Eps()) return error("ERROR INPUT TO S/R CDFSTD, PARSTD(1) = $$$$$$$G$$$", parstd[0], -2.0f);
        return RayleighExceedance(x, parstd[0], Eps());
    } else if (iswstd == 2) {
        if (parstd[0] <= Eps()) return error("ERROR INPUT TO S/R CDFSTD, PSCALE = $$$$$$$G$$$", parstd[0], -3.0f);
        if (parstd[1] < 0.0f) return error("ERROR INPUT TO S/R CDFSTD, PSTAR = $$$$$$$G$$$", parstd[1], -4.0f);
        // Up to pstar exceedance is certain; above it the tail is exponential. With pscale 50 and
        // pstar 100, x = 200 gives e = 2 and an exceedance of 0.135.
        if (x <= parstd[1]) return 1.0f;
        e = (x - parstd[1]) / parstd[0];
    } else {
        Put({"UNKNOWN DISTRIBUTION IN S/R CDFSTD", "ISWSTD = $$$"});
        MSGFIN(iswstd);
        MSGUSE(2);
        return -5.0f;
    }
    if (e > 85.0f) return 0.0f;
    if (e <= Eps()) return 1.0f;
    return std::exp(-e);
}

namespace {
// A level at or below the limit: the three-line report of the routine.
void LevelBelowLimit(const char* first, std::int32_t j, float level, float limit) {
    MSGPUT(first);
    MSGPUT("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
    MSGFIN(j);
    MSGFRE(level);
    MSGPUT("XLIMIT = $$$$$$G$$$$$$");
    MSGFRE(limit);
    MSGUSE(5);
}
}  // namespace

// Tests whether the exceedance at the highest level falls in the band qlow..qhigh. If not, it
// estimates the level where the exceedance equals the middle of the band and rescales factor, so
// that INIRSP can lay out a better grid. factor is an input too: it must hold the value the
// present levels were made with.
void CHCKPR(const float* rsplev, const double* qlong, std::int32_t nr, float xlimit,
            std::int32_t iswltd, float qlow, float qhigh, float& factor, bool& retry,
            std::int32_t& ierr) {
    retry = false;
    ierr = 0;
    const double top = qlong[nr - 1];
    // Leaves factor untouched and retry false. As this test comes first, an unknown iswltd goes
    // unreported when the band is met.
    if (qlow <= top && top <= qhigh) return;
    if (iswltd != 1 && iswltd != 2) {
        MSGPUT("ERROR IN INPUT TO S/R CHCKPR: ISWLTD = $$$");
        MSGFIN(iswltd);
        MSGUSE(5);
        ierr = -2;
        return;
    }
    std::vector<float> xs, ys;
    for (std::int32_t j = 1; j <= nr; ++j) {
        const float level = rsplev[j - 1];
        if (level <= xlimit) {
            LevelBelowLimit("ERROR IN INPUT TO S/R CHCKPR:", j, level, xlimit);
            continue;
        }
        const double q = qlong[j - 1];
        // ln(-ln q) is finite only strictly between 0 and 1. The pairs kept are the coordinates in
        // which a Weibull distribution is a straight line, with y rising as q falls.
        if (q > 0.0 && q < 1.0) {
            xs.push_back(std::log(level - xlimit));
            ys.push_back(static_cast<float>(std::log(-std::log(q))));
        }
    }
    if (xs.empty()) {
        Put({"ERROR IN INPUT TO S/R CHCKPR, NO LEGAL PAIRS", "OF RESPONSE AND PROBABILITY FOUND IN INPUT"});
        MSGUSE(5);
        factor = 1.0f;
        ierr = -1;
        return;
    }
    // The middle of the band must itself lie strictly between 0 and 1 for this to be finite.
    const float yt = std::log(-std::log((qlow + qhigh) / 2.0f));
    const std::size_t n = xs.size();
    float e = 0.0f;
    // Outside the usable points the step is bounded instead of extrapolated: half the lowest
    // usable distance above xlimit, or one and a half times the highest.
    if (yt <= ys[0]) {
        e = 0.5f * std::exp(xs[0]);
    } else if (yt >= ys[n - 1]) {
        e = 1.5f * std::exp(xs[n - 1]);
    } else {
        std::size_t i = 1;
        while (i < n && !(yt < ys[i])) ++i;
        // Linear in the logarithms. Distances 10 and 20 with q = 0.1 and 0.0001, aimed at q =
        // 0.01, lie halfway in ln(-ln q), so e is the geometric mean, 14.1.
        e = std::exp(xs[i - 1] + (xs[i] - xs[i - 1]) * (yt - ys[i - 1]) / (ys[i] - ys[i - 1]));
    }
    retry = true;
    // With xlimit 0, a wanted level of 60 under a top level of 100 turns factor 1 into 0.6.
    factor = e * factor / rsplev[nr - 1];
}

// ---------------------------------------------------------------- Weibull distribution

void LSFIT(const float* x, const float* y, const float* w, std::int32_t k1, std::int32_t n,
           float& slope, float& intercept, float& resid, std::int32_t& ierr) {
    // Weighted straight-line fit over points k1..n, counted from 1, by the normal equations. For x
    // = 0, 1, 2, y = 1, 3, 5 and unit weights: d = 15 - 9 = 6, slope = (39 - 27) / 6 = 2,
    // intercept = (45 - 39) / 6 = 1.
    float sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (std::int32_t i = k1; i <= n; ++i) {
        const float wi = w[i - 1], xi = x[i - 1], yi = y[i - 1];
        sw += wi;
        sx += wi * xi;
        sy += wi * yi;
        sxx += wi * xi * xi;
        sxy += wi * xi * yi;
        syy += wi * yi * yi;
    }
    ierr = 0;
    // The determinant vanishes when there is one point or the x values coincide. The threshold is
    // absolute, so it depends on the scale of the weights; FITLTD passes weights that sum to at
    // most about 1.
    const float d = sw * sxx - sx * sx;
    if (std::fabs(d) < 1e-18f) {
        slope = intercept = 0.0f;
        ierr = 1;
    } else {
        slope = (sw * sxy - sx * sy) / d;
        intercept = (sxx * sy - sx * sxy) / d;
    }
    // Weighted mean of the squared residuals. For a nearly perfect fit rounding can make it
    // slightly negative; resid then carries a minus sign and ierr is 2, while slope and intercept
    // remain usable.
    const float v = sw != 0.0f ? (syy - slope * sxy - intercept * sy) / sw : 0.0f;
    if (v < 0.0f) {
        resid = -std::sqrt(-v);
        ierr = 2;
    } else {
        resid = std::sqrt(v);
    }
    if (ierr == 1) {
        Put({"ERROR FROM S/R LSFIT: FAILURE DUE", "TO NEAR-ZERO DIVISOR"});
        MSGUSE(5);
    }
}

void FITLTD(const float* rsplev, const double* qlong, std::int32_t nr, float xlimit,
            std::int32_t iswltd, float* dstpar) {
    if (iswltd != 1 && iswltd != 2) {
        Put({"ERROR IN INPUT TO S/R FITLTD:", "ISWLTD = $$$"});
        MSGFIN(iswltd);
        MSGUSE(5);
        std::fill(dstpar, dstpar + 4, 0.0f);
        return;
    }
    // One over the sum of c * c for c = 1..nr, so the weights sum to 1 when no point is skipped
    // and the high levels dominate: for nr = 10 the last point has 100 / 385 = 0.26. The product
    // is formed in 32-bit integers, which holds up to nr = 1023.
    const float b = 1.0f / static_cast<float>(nr * (nr + 1) * (2 * nr + 1) / 6);
    std::vector<float> x, y, w;
    for (std::int32_t c = 1; c <= nr; ++c) {
        const float d = rsplev[c - 1] - xlimit;
        if (d <= 0.0f) {
            LevelBelowLimit("ERROR IN INPUT TO S/R FITLTD:", c, rsplev[c - 1], xlimit);
            continue;
        }
        if (qlong[c - 1] <= 0.0) {
            Put({"ERROR IN INPUT TO S/R FITLTD:", "QLONG( $$$ ) = $$$$$$G$$$$$$"});
            MSGFIN(c);
            MSGFRE(static_cast<float>(qlong[c - 1]));
            MSGUSE(5);
            continue;
        }
        x.push_back(std::log(d));
        y.push_back(static_cast<float>(std::log(-std::log(qlong[c - 1]))));
        w.push_back(static_cast<float>(c * c) * b);
    }
    const std::int32_t n = static_cast<std::int32_t>(x.size());
    auto dummy = [&] {
        dstpar[0] = 1.0f;
        dstpar[1] = 1.0f;
        dstpar[2] = 0.0f;
    };
    // Two points would fit a line exactly and say nothing about the quality of the fit, so fewer
    // than three give the dummy parameters.
    if (n < 3) {
        Put({"WARNING FROM S/R FITLTD: INSUFFICIENT DATA", "POINTS TO FIT DISTRIBUTION, NRSPXX = $$$"});
        MSGFIN(n);
        MSGPUT("DUMMY DISTRIBUTION PARAMETERS RETURN");
        MSGUSE(2);
        dummy();
        return;
    }
    float slope = 0, intercept = 0, resid = 0;
    std::int32_t ierr = 0;
    LSFIT(x.data(), y.data(), w.data(), 1, n, slope, intercept, resid, ierr);
    if (ierr == 1) {
        Put({"ERROR IN S/R FITLTD: LEAST SQUARES FIT OF", "WEIBULL DISTRIBUTION HAS FAILED"});
        MSGUSE(5);
        dummy();   // a zero slope gives no usable parameters
        return;
    }
    // From Q = exp(-((x - x0) / a)^b) follows ln(-ln Q) = b ln(x - x0) - b ln a, so the slope is b
    // and the intercept is -b ln a. Slope 2 and intercept -4.605 give a = 10.
    const float a = std::exp(-intercept / slope);
    if (iswltd == 1) {
        dstpar[0] = a;
        dstpar[1] = slope;
        dstpar[2] = resid;
    } else {
        // The layout differs by kind: a, b, residual for iswltd 1, but a, x0, b, residual for 2.
        // CDFLTD, FITALL and GETRSP read the slots by the same rule.
        dstpar[0] = a;
        dstpar[1] = xlimit;
        dstpar[2] = slope;
        dstpar[3] = resid;
    }
}

// Exceedance probability of the long-term Weibull distribution. Unlike CDFSTD, refusals are
// reported and return 0 rather than a negative code. With a = 10 and b = 2, x = 20 gives e = 4 and
// 0.018.
float CDFLTD(float x, const float* dstpar, std::int32_t iswdst) {
    const float eps = Eps();
    float a = 0, b = 0, x0 = 0;
    if (iswdst == 1) {
        if (x < -eps) {
            Put({"ERROR IN INPUT TO ROUTINE CDFLTD,", "ILLEGAL ARGUMENT: X= $$$$$$G$$$"});
            MSGFRE(x);
            MSGUSE(2);
            return 0.0f;
        }
        if (x <= eps) return 1.0f;
        a = dstpar[0];
        b = dstpar[1];
    } else if (iswdst == 2) {
        a = dstpar[0];
        x0 = dstpar[1];
        b = dstpar[2];
        if (x <= x0) return 1.0f;
    } else {
        MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ISWDST= $$$$$$");
        MSGFIN(iswdst);
        MSGUSE(2);
        return 0.0f;
    }
    if (a < eps) {
        Put({"ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL", "WEIBULL SCALE PARAMETER, DSTPAR(1)= $$$$$$G$$$"});
        MSGFRE(a);
        MSGUSE(2);
        return 0.0f;
    }
    if (b < eps) {
        Put({"ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL", "WEIBULL SLOPE PARAMETER: $$$$$$G$$$"});
        MSGFRE(b);
        MSGUSE(2);
        return 0.0f;
    }
    const float e = std::pow((x - x0) / a, b);
    if (e > 87.0f) return 0.0f;
    if (e <= eps) return 1.0f;
    return std::exp(-e);
}

void FITALL(const float* dstpar, const float* periods, const float* probabilities,
            std::int32_t nc, float xmax, std::int32_t nr, std::int32_t iswltd,
            std::int32_t iswfit, float* out, float& period) {
    std::vector<double> q(static_cast<std::size_t>(nr), 0.0);
    std::vector<float> lev(static_cast<std::size_t>(nr));
    double sum = 0.0;
    float xlimit = 0.0f;
    // The grid starts at the smallest lower limit among the cases, so that no case has part of its
    // range below the grid; a case with a higher limit contributes exceedance 1 until its own
    // limit is passed.
    if (iswltd == 2 && nc > 0) {
        xlimit = dstpar[1];
        for (std::int32_t i = 1; i < nc; ++i) xlimit = std::min(xlimit, dstpar[4 * i + 1]);
    }
    const float step = (xmax - xlimit) / static_cast<float>(nr);
    for (std::int32_t k = 1; k <= nr; ++k) lev[k - 1] = static_cast<float>(k) * step + xlimit;
    for (std::int32_t i = 0; i < nc; ++i) {
        if (periods[i] <= Eps()) continue;
        // Probability over period is the rate of cycles a case contributes, so short periods count
        // for more. Two cases of probability 0.5 with periods 5 and 10 have weights 0.1 and 0.05:
        // the first makes up two thirds, and the combined period is 1 / 0.15 = 6.67.
        const double w = static_cast<double>(probabilities[i]) / periods[i];
        for (std::int32_t k = 0; k < nr; ++k) q[k] += CDFLTD(lev[k], dstpar + 4 * i, iswltd) * w;
        sum += w;
    }
    // No case with a usable period: period 0 is the signal, and out keeps its former contents.
    if (sum < Eps()) {
        period = 0.0f;
        return;
    }
    for (double& v : q) v /= sum;
    period = static_cast<float>(1.0 / sum);
    FITLTD(lev.data(), q.data(), nr, xlimit, iswfit, out);
}

void GETRSP(const float* dstpar, const float* periods, std::int32_t nc, const float* values,
            std::int32_t nl, std::int32_t iswxr, const std::int32_t* iswltd, float scale,
            float* levels) {
    if (iswxr != 1 && iswxr != 2) {
        MSGPUT("ERROR INPUT TO ROUTINE GETRSP ISWXR= $$$");
        MSGFIN(iswxr);
        MSGUSE(2);
        return;
    }
    for (std::int32_t i = 0; i < nc; ++i) {
        const float* p = dstpar + 4 * i;
        if (iswltd[i] != 1 && iswltd[i] != 2) {
            MSGPUT("Error input to routine GETRSP ISWLTD= $$$");
            MSGFIN(iswltd[i]);
            MSGUSE(2);
            return;
        }
        // Inverts the Weibull exceedance, with m the natural logarithm of the wanted probability.
        // For iswxr 1 values already holds m; for iswxr 2 the probability is one cycle in
        // values[j] * 3.1536e7 / period. Period 10 and value 20 give m = -17.96, so a = 2 and b =
        // 1 lead to level 35.9 before scaling.
        for (std::int32_t j = 0; j < nl; ++j) {
            float m = values[j];
            if (iswxr == 2)
                m = periods[i] <= Eps() ? 0.0f : std::log(periods[i] / (values[j] * 3.1536e7f));
            const float a = p[0];
            const float b = iswltd[i] == 1 ? p[1] : p[2];
            float level = 0.0f;
            // A probability of 1 or more, a missing period or an unusable slope gives level 0,
            // without the lower limit added.
            if (m < 0.0f && b > Eps()) {
                level = a * std::pow(-m, 1.0f / b);
                if (iswltd[i] == 2) level += p[1];
                level *= scale;
            }
            // The stride is fixed at 10, so nl must not exceed 10 or a case would run into the
            // next one's slots.
            levels[10 * i + j] = level;
        }
    }
}

// ---------------------------------------------------------------- tabulated distribution

namespace {
// The first index (from 0) of the point nearest to t: when x ascends from the first point not
// below t (found by bisection, or from *cursor onwards when the targets ascend too: every point
// before *cursor lies below t), else by the scan.
std::int32_t Nearest(const float* x, std::int32_t n, float t, bool ascending, std::int32_t* cursor) {
    std::int32_t best = 0;
    if (ascending) {
        std::int32_t hi = 0;
        if (cursor) {
            hi = *cursor;
            while (hi < n && x[hi] < t) ++hi;
            *cursor = hi;
        } else {
            hi = static_cast<std::int32_t>(std::lower_bound(x, x + n, t) - x);
        }
        // Candidates: the run of equal values before hi and hi itself; the scan's rule (first
        // of the strictly nearest) decides between them.
        std::int32_t lo = std::max(hi - 1, 0);
        while (lo > 0 && x[lo - 1] == x[lo]) --lo;
        // Starting at the first of a run of equal points and replacing only on a strictly smaller
        // distance gives the scan's answer on ties: for 1, 2, 2, 4 and target 3 the result is
        // index 1.
        best = lo;
        float bd = std::fabs(x[lo] - t);
        for (std::int32_t i = lo + 1; i <= std::min(hi, n - 1); ++i)
            if (std::fabs(x[i] - t) < bd) {
                bd = std::fabs(x[i] - t);
                best = i;
            }
        return best;
    }
    float bd = std::fabs(x[0] - t);
    for (std::int32_t i = 1; i < n; ++i)
        if (std::fabs(x[i] - t) < bd) {
            bd = std::fabs(x[i] - t);
            best = i;
        }
    return best;
}
}  // namespace

// Evaluates y at the targets by straight lines through the nearest point and its neighbour on the
// target's side; beyond the ends the first or last segment is extended. At least two points are
// needed for that. For x = 0, 10, 20 and y = 0, 1, 4, target 12 gives 1 + 0.3 * 2 = 1.6 and target
// 25 gives 4 + 0.3 * 5 = 5.5.
void INTNEA(const float* x, const float* y, std::int32_t n, const float* targets, float* results,
            std::int32_t m, std::int32_t& status) {
    status = 0;
    const bool ascending = std::is_sorted(x, x + n);
    // Ascending targets over ascending points: one walk of both.
    std::int32_t walk = 0;
    bool rising = true;   // and no NaN among them
    for (std::int32_t k = 1; k < m && rising; ++k) rising = targets[k] >= targets[k - 1];
    std::int32_t* cursor = ascending && rising ? &walk : nullptr;
    for (std::int32_t k = 0; k < m; ++k) {
        const float t = targets[k];
        const std::int32_t b = Nearest(x, n, t, ascending, cursor);   // from 0
        const float d = x[b] - t;
        float r = 0.0f;
        if (d < -1e-6f && b == n - 1)
            r = y[n - 1] - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]) * d;
        else if (d > 1e-6f && b == 0)
            r = y[0] - (y[1] - y[0]) / (x[1] - x[0]) * d;
        else if (d < -1e-6f)
            r = y[b] - (y[b + 1] - y[b]) / (x[b + 1] - x[b]) * d;
        else if (d > 1e-6f)
            r = y[b] - (y[b] - y[b - 1]) / (x[b] - x[b - 1]) * d;
        else
            r = y[b];
        results[k] = r;
    }
}

void LTDTAB(float* x, const float* y, const float* periods, const float* probabilities,
            std::int32_t nc, float xmax, std::int32_t nr, const std::int32_t* exponents,
            const float* targets, std::int32_t npr, float& period) {
    std::vector<double> q(static_cast<std::size_t>(nr), 0.0);
    std::vector<float> lev(static_cast<std::size_t>(nr)), yy(static_cast<std::size_t>(nr));
    double sum = 0.0;
    std::vector<float> ex(static_cast<std::size_t>(std::max(npr, 0)));
    for (std::int32_t k = 0; k < npr; ++k) ex[k] = static_cast<float>(exponents[k]);
    // The cases have their own level grids, so they are first brought to this common one; only
    // then can their probabilities be added level by level.
    for (std::int32_t j = 1; j <= nr; ++j) lev[j - 1] = static_cast<float>(j) * xmax / static_cast<float>(nr);
    std::int32_t st = 0;
    for (std::int32_t i = 0; i < nc; ++i) {
        if (periods[i] <= Eps()) continue;
        INTNEA(x + static_cast<std::size_t>(i) * nr, y + static_cast<std::size_t>(i) * nr, nr, lev.data(),
               yy.data(), nr, st);
        const double w = static_cast<double>(probabilities[i]) / periods[i];
        // The tables hold -log10 Q, in which interpolation is smooth, but the cases must be summed
        // as probabilities, hence the conversion here and the way back into z below.
        for (std::int32_t j = 0; j < nr; ++j) q[j] += std::exp(-kLn10 * yy[j]) * w;
        sum += w;
    }
    if (sum < Eps()) {
        period = 0.0f;
        return;
    }
    std::vector<float> z(static_cast<std::size_t>(nr));
    for (std::int32_t j = 0; j < nr; ++j) {
        q[j] /= sum;
        z[j] = static_cast<float>(-std::log(q[j]) / kLn10);
    }
    period = static_cast<float>(1.0 / sum);
    // The combined levels go in the row after the nc case rows, which the caller must have
    // provided.
    float* row = x + static_cast<std::size_t>(nc) * nr;
    // The inverse lookup: z now serves as abscissa and the levels as ordinate, so exponent 3
    // yields the level exceeded with probability 0.001. The second call starts at slot 6, so npr
    // must not exceed 5 and a row needs room for 5 + npr values.
    INTNEA(z.data(), lev.data(), nr, ex.data(), row, npr, st);
    INTNEA(z.data(), lev.data(), nr, targets, row + 5, npr, st);
}

// ---------------------------------------------------------------- parametric sea states

float PRSEAS(std::int32_t idir, std::int32_t isea, std::int32_t iswsea, float lf, const float* tzl,
             const float* ctv, std::int32_t ntv, const float* ptv, const float* h0,
             const float* hch, const float* gam, std::int32_t nhs, float hsmax, float ahv,
             float bhv, std::int32_t ntz) {
    if (iswsea != 1) {
        MSGPUT("Unknown wave statistics, ISWSEA = $$$");
        MSGFIN(iswsea);
        MSGUSE(2);
        return 0.0f;
    }
    // The table is rebuilt only when idir changes. Other arguments are not compared, so after a
    // change in the wave data PrseasClear has to be called first.
    if (idir != prs.direction) {
        prs.cell.fill(0.0f);
        ++prs.builds;
        const float dh = hsmax / static_cast<float>(nhs);
        std::vector<double> acc(static_cast<std::size_t>(nhs));
        for (std::int32_t i = 1; i <= ntz; ++i) {
            std::fill(acc.begin(), acc.end(), 0.0);
            for (std::int32_t k = 1; k <= ntv; ++k) {
                // g and h carry the last visual height passed and its exceedance; they start at
                // the row's lower bound h0 with exceedance 1.
                float g = h0[k - 1], h = 1.0f;
                const float c = ctv[(i - 1) * 25 + (k - 1)];
                for (std::int32_t l = 1; l <= nhs; ++l) {
                    // A steepness limit: classes whose middle height exceeds tzl * lf get no
                    // probability. Their share is dropped, not moved to other classes, since g and
                    // h below advance regardless.
                    const float w = tzl[i - 1] * lf >= (static_cast<float>(l) - 0.5f) * dh ? 1.0f : 0.0f;
                    // Upper edge of Hs class l turned back into a visual height, the inverse of Hs
                    // = ahv * height^bhv.
                    const float o = std::pow(static_cast<float>(l) * dh / ahv, 1.0f / bhv);
                    float t = 0.0f;
                    if (o > g) {
                        // Exceedance at the class edge; the class receives the drop since the
                        // previous edge. With h0 = 1, hch = 2 and gam = 1, edges 3 and 5 give
                        // 0.368 and 0.135, so the classes get 0.632 and 0.233. Edges at or below
                        // h0 give nothing.
                        const float u = std::pow(std::exp(-(o - h0[k - 1]) / hch[k - 1]), gam[k - 1]);
                        t = h - u;
                        g = o;
                        h = u;
                    }
                    acc[l - 1] += static_cast<double>(ptv[k - 1]) * c * w * t;
                }
            }
            for (std::int32_t l = 1; l <= nhs; ++l) {
                // Cells run through the Hs classes first, then the Tz values: with nhs = 25, i = 2
                // and l = 3 is cell 28. Cells beyond the 625 of the table are left out, and asking
                // for them returns 0.
                const std::int32_t at = (i - 1) * nhs + l;
                if (at <= kLtPrsCells) prs.cell[at - 1] = static_cast<float>(acc[l - 1]);
            }
        }
        double sum = 0.0;
        for (float v : prs.cell) sum += v;
        // Probability is lost to the steepness limit, above hsmax and beyond the table. The check
        // sits inside the rebuild, so it does not repeat for further cells of the same direction.
        if (sum < 0.99) {
            Put({"Warning from routine PRSEAS, sum of scatter diagram", "is low: DPRSUM = $$$$$$G$$$"});
            MSGFRE(static_cast<float>(sum));
            MSGUSE(2);
        }
        prs.direction = idir;
    }
    return isea >= 1 && isea <= kLtPrsCells ? prs.cell[isea - 1] : 0.0f;
}

// No direction has number 0, so the next PRSEAS call rebuilds the table. The build count is kept;
// LtDistResetForTests clears that as well.
void PrseasClear() { prs.direction = 0; }
std::int32_t PrseasBuildsForTests() { return prs.builds; }
void LtDistResetForTests() {
    prs = PrseasCache{};
    SEATAB().Clear();
}

}  // namespace quillane
