// wavespec/dirmat.cpp: cosine-power spreading weights and the matching of result directions to a
// main wave direction (long-crested, cosine or user spreading).
#include <cmath>
#include <vector>

#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {

namespace {

// Antiderivative of cos^n by the reduction formula.
double cos_power_integral(int n, double x) {
    // Starts from the integral for power 0 (x) or 1 (sin x) and raises the power by two in each
    // pass. For n = 2 one pass gives cos x sin x / 2 + x / 2.
    const double c = std::cos(x);
    const double s = std::sin(x);
    double value;
    int k;
    if (n % 2 == 0) {
        value = x;
        k = 2;
    } else {
        value = s;
        k = 3;
    }
    for (; k <= n; k += 2) {
        value = std::pow(c, k - 1) * s / k + (static_cast<double>(k - 1) / k) * value;
    }
    return value;
}

void mismatch(int matches, int nrel, float main) {
    MSGPUT("Error in correspondence relative and main wave directions");
    MSGPUT("Only $$$$ of $$$$ matches for main direction $$$$$F$$$");
    MSGFIN(matches);
    MSGFIN(nrel);
    MSGFRE(main * 57.295776f);
    MSGUSE(2);
}

}  // namespace

// Each weight is the integral of cos^nexp between the midpoints to the neighbouring directions,
// with the outer edges at -pi/2 and pi/2, divided by the sum. Theta should ascend, and it is
// clamped in place. With nexp = 0 and directions -0.5 and 0.5 the edge is 0, both integrals are
// pi/2, and the weights are 0.5 each.
void SPRCOS(int nexp, float* theta, int nd, float* weight, float& total) {
    constexpr float kHalfPi = 1.5707964f;
    total = 0.0f;
    if (nd < 1) return;
    for (int i = 0; i < nd; ++i) {
        if (theta[i] < -kHalfPi) theta[i] = -kHalfPi;
        if (theta[i] > kHalfPi) theta[i] = kHalfPi;
    }
    double sum = 0.0;
    double lower = cos_power_integral(nexp, -kHalfPi);
    for (int i = 0; i < nd; ++i) {
        const double edge = i + 1 < nd ? theta[i] + (theta[i + 1] - theta[i]) / 2.0f : kHalfPi;
        const double upper = cos_power_integral(nexp, edge);
        weight[i] = static_cast<float>(std::fabs(upper - lower));
        sum += weight[i];
        lower = upper;
    }
    total = static_cast<float>(sum);
    for (int i = 0; i < nd; ++i) weight[i] /= total;
}

void DIRMAT(int nrel, int nexp, const float* reldir, const float* relwgt, int nd,
            const float* dirs, float main, float tol, float* weight, int& ierr) {
    ierr = 0;
    const std::size_t count = nd > 0 ? static_cast<std::size_t>(nd) : 0;
    std::vector<float> rel(count);
    int ahead = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Folds the difference by one turn into the range from -pi/2 to 3pi/2, shifted down by
        // tol, so directions within a quarter turn of main sort first and ahead counts them.
        float r = dirs[i] - main;
        if (r > 4.712389f - tol) r -= 6.2831855f;
        if (r < -1.5707964f - tol) r += 6.2831855f;
        rel[i] = r;
        if (r < 1.5707964f + tol) ++ahead;
    }
    if (nrel == 1) {
        int matches = 0;
        // One relative direction means long-crested waves: a single result direction must coincide
        // with main and takes all the weight.
        for (std::size_t i = 0; i < count; ++i) {
            const bool hit = std::fabs(rel[i]) < tol;
            weight[i] = hit ? 1.0f : 0.0f;
            if (hit) ++matches;
        }
        if (matches != 1) {
            mismatch(matches, nrel, main);
            ierr = -1;
        }
        return;
    }
    std::vector<int> perm(count);
    EFSRT1(1, nd, rel.data(), perm.data());
    std::vector<float> work(count, 0.0f);
    if (nrel >= 2) {
        int matches = 0;
        for (std::size_t i = 0; i < count; ++i) {
            for (int j = 0; j < nrel; ++j) {
                if (std::fabs(rel[i] - reldir[j]) < tol) {
                    work[i] = relwgt[j];
                    ++matches;
                }
            }
        }
        // Returns before weight is written, so the caller's weights keep their values.
        if (matches != nrel) {
            mismatch(matches, nrel, main);
            ierr = -1;
            return;
        }
    } else {
        float total = 0.0f;
        // Only the first ahead sorted directions share the spreading; the others keep weight zero.
        SPRCOS(nexp, rel.data(), ahead, work.data(), total);
    }
    // work follows the sorted order; perm, counted from 1, leads back to the order of dirs.
    for (std::size_t i = 0; i < count; ++i) weight[perm[i] - 1] = work[i];
}

}  // namespace quillane
