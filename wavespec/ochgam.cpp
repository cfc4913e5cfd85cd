// wavespec/ochgam.cpp: the Ochi-Hubble and General Gamma wave spectra.
#include <cmath>
#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "support/nalib/nalib.h"
#include "wavespec/gamshape.h"
#include "wavespec/wavespec.h"

namespace quillane {

// Each component is worked out over its own relative frequency x = w / wp, integrated there, and
// its moments are scaled back before they are added. Over the full range a component has m0 = hs *
// hs / 16, so hs1 = 4 and hs2 = 3 give m0 = 1 + 0.5625 and a combined hs of 5.
void OCHSPC(int n, const float* w, float hs1, float tp1, float lambda1, float hs2, float tp2,
            float lambda2, float& hs, float& tz, float* s) {
    constexpr double kTwoPi = 6.283185307179586;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<float> second(count), x1(count), x2(count);
    const double hsc[2] = {hs1, hs2};
    const double lam[2] = {lambda1, lambda2};
    const double wp[2] = {kTwoPi / tp1, kTwoPi / tp2};
    float* out[2] = {s, second.data()};
    float* xs[2] = {x1.data(), x2.data()};
    for (int c = 0; c < 2; ++c) {
        const double gam = DGAMIC(lam[c], 0.0);
        // This q puts the peak at x = 1, which is w = wp: the slope of the shape vanishes where x
        // to the fourth equals 4q / (4 lambda + 1). For lambda = 1, q is 1.25.
        const double q = (4.0 * lam[c] + 1.0) / 4.0;
        const double level = hsc[c] * hsc[c] / (4.0 * gam * wp[c]) * std::pow(q, lam[c]);
        for (std::size_t i = 0; i < count; ++i) {
            const double x = w[i] / wp[c];
            xs[c][i] = static_cast<float>(x);
            // The shape tends to 0 as the frequency goes to 0; a zero frequency contributes nothing.
            out[c][i] = x <= 0.0 ? 0.0f
                                 : static_cast<float>(level * std::pow(x, -(4.0 * lam[c] + 1.0)) *
                                                      std::exp(-q / ((x * x) * (x * x))));
        }
    }
    double m0 = 0.0;
    double m2 = 0.0;
    for (int c = 0; c < 2; ++c) {
        float mm0, mm1, mm2, mm4, h, t, e;
        SPCINT(n, xs[c], xs[c], out[c], mm0, mm1, mm2, mm4, h, t, e);
        // SPCINT integrated over x, so dw brings one factor wp, and the w squared in m2 brings two
        // more. With wp = 0.5 the factors are 0.5 and 0.125.
        m0 += mm0 * wp[c];
        m2 += mm2 * wp[c] * wp[c] * wp[c];
    }
    hs = static_cast<float>(4.0 * std::sqrt(m0));
    tz = static_cast<float>(kTwoPi * std::sqrt(m0 / m2));
    // Added last, since s must hold the first component alone while its moments are integrated.
    for (std::size_t i = 0; i < count; ++i) s[i] += second[i];
}

bool GammaShapeInRange(float tz, float l, float nexp) {
    // Written so that a NaN fails the test as well.
    return l > 3.0f && nexp > 0.0f && tz > 0.0f && std::isfinite(l) && std::isfinite(nexp) &&
           std::isfinite(tz);
}

void GammaShapeRefuse(std::string_view routine, float tz, float l, float nexp) {
    MSGPUT("ERROR IN INPUT TO S/R " + std::string(routine) + ":");
    MSGPUT("THE GENERAL GAMMA SHAPE NEEDS L > 3, N > 0 AND TZ > 0 AND FINITE COEFFICIENTS:");
    MSGPUT("L =");
    MSGARE(1, l);
    MSGATX(1, "N =");
    MSGARE(1, nexp);
    MSGATX(1, "TZ =");
    MSGARE(1, tz);
    MSGUSE(2);
}

// ierr stays -1 until s is filled; a refusal leaves s untouched.
void GAMSPC(int n, const float* w, float hs, float tz, float l, float nexp, float* s,
            std::int32_t& ierr) {
    ierr = -1;
    if (!GammaShapeInRange(tz, l, nexp)) {
        GammaShapeRefuse("GAMSPC", tz, l, nexp);
        return;
    }
    const double wz = 6.283185307179586 / tz;
    const double g1 = DGAMIC((l - 1.0) / nexp, 0.0);
    // The argument is positive only for l > 3, hence the range check. For l = 5 and nexp = 4 the
    // two arguments are 1 and 0.5.
    const double g3 = DGAMIC((l - 3.0) / nexp, 0.0);
    // a and b are solved from two conditions: m0 equals hs * hs / 16 and the zero-crossing period
    // equals tz.
    const double a = 0.0625 * hs * hs * std::pow(wz, l - 1.0) * std::pow(g1, (l - 3.0) / 2.0) *
                     nexp / std::pow(g3, (l - 1.0) / 2.0);
    const double b = std::pow(wz, nexp) * std::pow(g1, nexp / 2.0) / std::pow(g3, nexp / 2.0);
    // Parameters in range can still overflow: l = 5 with nexp = 0.01 asks for the gamma function
    // of 400, beyond a double.
    if (!std::isfinite(a) || !std::isfinite(b) || b <= 0.0) {
        GammaShapeRefuse("GAMSPC", tz, l, nexp);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double wi = w[i];
        // The shape tends to 0 as the frequency goes to 0; a zero frequency contributes nothing.
        s[i] = wi <= 0.0 ? 0.0f
                         : static_cast<float>(a * std::pow(wi, -static_cast<double>(l)) *
                                              std::exp(-b * std::pow(wi, -static_cast<double>(nexp))));
    }
    ierr = 0;
}

}  // namespace quillane
