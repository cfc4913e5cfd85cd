// statistics/response/spdrsp.cpp: speed reduction in a sea state: the Froude numbers kept at a
// significant wave height by the curve assigned to the direction (SPDFRO), the short-term
// response interpolated between them (SPDRSP), and the input check of REDSPD.
#include <algorithm>
#include <cmath>
#include <vector>

#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using namespace rsp;

// Length of the point arrays in CurveHit; the count read from the file is clamped to it, so the
// search loop cannot run past them.
constexpr std::int32_t kCurvePoints = 10;
// Ceiling for the curve count read from the file, applied before the count sizes the vector of
// names.
constexpr std::int32_t kMostCurves = 99999;

// Kept between calls so that a direction met many times in one command is reported once;
// SpeedReductionNewCommand empties it.
struct SpeedState {
    std::vector<float> warned;   // directions without a curve reported in this command
};
SpeedState speed;

// Looks for the curve assigned to the direction. found: a curve holds the direction; then
// point is the first point (from 0) whose height is at least hs, or -1 above the curve.
struct CurveHit {
    bool found = false;
    std::int32_t point = -1;
    std::array<float, kCurvePoints> hs{}, fr{};
};

// The first curve that holds the direction and also reaches hs wins. If none reaches hs, the first
// readable one for the direction is returned with point -1, so the caller can tell a sea above the
// curve from a direction without a curve.
CurveHit FindCurve(float direction, float hs, float tolerance) {
    CurveHit hit;
    std::int32_t total = 0;
    RSNAMN("SPD.NAM", " ", total);
    total = std::clamp(total, 0, kMostCurves);
    if (total == 0) return hit;
    std::vector<std::string> names(static_cast<std::size_t>(total), std::string(8, ' '));
    std::int32_t count = 0;
    RSNAML("SPD.NAM", " ", total, count, names.data());
    std::array<float, kResponseDirections> dirs{};
    for (std::int32_t c = 0; c < std::min(count, total); ++c) {
        std::int32_t ndir = kResponseDirections, st = 0;
        RSSPCC("GET", names[c], ndir, dirs.data(), st);
        if (st != 0 || EFTOLI(direction, dirs.data(), std::clamp(ndir, 0, kResponseDirections), tolerance) < 0)
            continue;
        std::int32_t npts = 0;
        CurveHit candidate;
        RSSPDG("GET", names[c], nullptr, npts, candidate.hs, candidate.fr, st);
        if (st < 0) continue;
        candidate.found = true;
        npts = std::clamp(npts, 0, kCurvePoints);
        // Relies on heights stored in rising order: with heights 2, 4, 6 and hs 5 it stops at k =
        // 2, and hs then lies between points 1 and 2.
        for (std::int32_t k = 0; k < npts; ++k)
            if (candidate.hs[k] >= hs) {
                candidate.point = k;
                return candidate;
            }
        // The search goes on after a curve that is too low, since a later curve for the same
        // direction may reach hs.
        if (!hit.found) hit = candidate;
    }
    return hit;
}

void NoCurve(float direction, float tolerance) {
    for (float d : speed.warned)
        if (std::fabs(d - direction) <= tolerance) return;
    speed.warned.push_back(direction);
    MSGPUT("WARNING FROM S/R SPDFRO: NO SPEED REDUCTION CURVE FOR DIRECTION");
    MSGARE(1, direction);
    MSGPUT("THE SPEED IS NOT REDUCED IN THIS DIRECTION");
    MSGUSE(2);
}

}  // namespace

void SpeedReductionNewCommand() { speed.warned.clear(); }

// Returns the two Froude numbers that enclose the kept speed and the fraction between them, so
// that speed = lower + factor * (upper - lower). At the ends of the table both are equal and
// factor stays 0.
void SPDFRO(float direction, float hs, const float* froudes, std::int32_t nf, float& lower,
            float& upper, float& factor, std::int32_t& beyond, std::int32_t& status) {
    status = 0;
    beyond = 0;
    factor = 0.0f;
    lower = upper = nf > 0 ? froudes[0] : 0.0f;
    if (nf < 1) return;
    const Tolerances tol = ReadTolerances();
    CurveHit hit;
    {
        CommonData common;
        hit = FindCurve(direction, hs, tol.direction);
    }
    if (!hit.found) {
        // No curve for the direction: the ship keeps its highest speed.
        NoCurve(direction, tol.direction);
        lower = upper = froudes[nf - 1];
        return;
    }
    // The sea is higher than the last point of the curve: beyond is set to -1, and lower and upper
    // keep froudes[0] from above.
    if (hit.point < 0) {
        beyond = -1;
        return;
    }
    const std::int32_t k = hit.point;
    // At or below the first height the first Froude number of the curve holds; nothing is
    // extrapolated towards calm water.
    float f = hit.fr[0];
    if (k > 0) {
        const float dh = hit.hs[k] - hit.hs[k - 1];
        // Linear in height: with 0.20 at 4 and 0.10 at 6, hs = 5 gives 0.20 - 0.10 * 1 / 2 = 0.15.
        f = dh != 0.0f ? hit.fr[k - 1] + (hit.fr[k] - hit.fr[k - 1]) * (hs - hit.hs[k - 1]) / dh : hit.fr[k];
    }
    // Expects froudes in rising order; i ends at the first one not below f.
    std::int32_t i = 0;
    while (i < nf && f > froudes[i]) ++i;
    if (nf == 1 || i == 0) {
        lower = upper = froudes[0];
    } else if (i == nf) {
        lower = upper = froudes[nf - 1];
    } else {
        lower = froudes[i - 1];
        upper = froudes[i];
        // Here froudes[i - 1] < f <= froudes[i], so the divisor is above zero. For f = 0.15
        // between 0.10 and 0.20 the factor is 0.5.
        factor = (f - lower) / (upper - lower);
    }
}

// Runs SEARSP at both enclosing Froude numbers and blends the two answers with the factor from
// SPDFRO.
void SPDRSP(float direction, float hs, const float* froudes, std::int32_t nf,
            std::string_view name, std::int32_t n, const float* directions,
            std::string_view spectrum, std::string_view spreading, std::string_view type,
            const float* weights, const std::int32_t* rank, const std::int32_t* mirror,
            std::int32_t drift, float& tz, float& significant, std::int32_t& status,
            SeaMoments* moments) {
    float lower = 0.0f, upper = 0.0f, u = 0.0f;
    std::int32_t beyond = 0;
    SPDFRO(direction, hs, froudes, nf, lower, upper, u, beyond, status);
    float par = 0.0f, t1 = 0.0f, r1 = 0.0f, t2 = 0.0f, r2 = 0.0f;
    std::int32_t s1 = 0, s2 = 0;
    SEARSP(name, direction, lower, n, directions, spectrum, spreading, type, weights, rank, mirror, drift,
           par, t1, r1, s1, moments);
    SEARSP(name, direction, upper, n, directions, spectrum, spreading, type, weights, rank, mirror, drift,
           par, t2, r2, s2, moments);
    tz = significant = 0.0f;
    // The status of the lower Froude number goes first; the upper one shows only when the lower
    // succeeded.
    status = s1 != 0 ? s1 : s2;
    // Above the curve tz and significant stay 0 while status is 0, so a zero response is not
    // reported as a failure.
    if (status != 0 || beyond == -1) return;
    tz = t1 + u * (t2 - t1);
    significant = r1 + (r2 - r1) * u;
}

// Zeroes the three results and prints the first argument found out of range, testing them in the
// order of the chain; later ones are not looked at.
void REDSPD(std::int32_t ihdg, std::int32_t iwper, std::int32_t npar, float actlpp, float hsg,
            float, float, float, float, float* results, std::int32_t& status) {
    status = 0;
    std::fill(results, results + 3, 0.0f);
    MSGPUT("ERROR IN INPUT TO S/R REDSPD");
    if (ihdg < 1 || ihdg > 36) {
        MSGPUT("IHDG = $$$");
        MSGFIN(ihdg);
    } else if (iwper < 1 || iwper > 75) {
        MSGPUT("IWPER = $$$");
        MSGFIN(iwper);
    } else if (npar < 1 || npar > 3) {
        MSGPUT("NPAR = $$$");
        MSGFIN(npar);
    } else if (actlpp < 1e-4f) {
        MSGPUT("ACTLPP = $$$$$$G$$$");
        MSGFRE(actlpp);
    } else if (hsg < 1e-4f) {
        MSGPUT("HSG = $$$$$$G$$$");
        MSGFRE(hsg);
    } else {
        MSGPUT("SPFAC = $$$$$$G$$$");
        MSGFRE(0.0f);
    }
    MSGUSE(2);
}

void ResponseResetForTests() { speed = SpeedState{}; }

}  // namespace quillane
