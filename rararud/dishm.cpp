// rararud/dishm.cpp: the Hermite transformation of a non-Gaussian response given by its first
// four moments: the validity check of the moments, the level of a standard normal fractile and
// the real root of the cubic of the softening case.
#include <cmath>

#include "rararud/rararud.h"

namespace quillane {

namespace {

constexpr double kGaussianTolerance = 1e-6;

// Softening coefficients h3, h4 (kurtosis below 3), with the second-order correction in mode 2.
void softening(double a3, double a4, int mode, double& h3, double& h4) {
    h3 = a3 / 6.0;
    h4 = (a4 - 3.0) / 24.0;
    if (mode == 2) {
        h4 = h4 - 27.0 * h4 * h4;
        h3 = h3 / std::fabs(1.0 + 24.0 * h4);
    }
}

// Hardening coefficients (kurtosis above 3), the same in both modes.
void hardening(double a3, double a4, double& h3, double& h4) {
    h4 = (std::sqrt(1.0 + 1.5 * (a4 - 3.0)) - 1.0) / 18.0;
    h3 = a3 / (6.0 + 36.0 * h4);
}

}  // namespace

void DISHMC(double s, double a3, double a4, int mode, int& status) {
    if (s <= 0.0 || a4 <= 0.0) {
        status = 1;
        return;
    }
    if ((8.0 / 9.0) * a4 - 1.0 - a3 * a3 < 0.0) {
        status = 1;
        return;
    }
    if (std::fabs(a4 - 3.0) < kGaussianTolerance) return;
    double h3, h4, c1;
    if (a4 < 3.0) {
        softening(a3, a4, mode, h3, h4);
        c1 = -(1.0 + 3.0 * h4);
    } else {
        hardening(a3, a4, h3, h4);
        c1 = 1.0 - 3.0 * h4;
    }
    if (4.0 * h3 * h3 - 12.0 * h4 * c1 > 0.0) status = 1;
}

void DISHMX(double m, double s, double a3, double a4, int mode, double u, double& x, int& status) {
    if (s <= 0.0 || a4 <= 0.0) {
        status = 1;
        return;
    }
    status = 0;
    if (std::fabs(a4 - 3.0) < kGaussianTolerance) {
        x = m + s * u;
        return;
    }
    double h3, h4;
    if (a4 < 3.0) {
        softening(a3, a4, mode, h3, h4);
        const double k = mode == 2 ? 1.0 / std::sqrt(1.0 + 10.0 * h3 * h3 + 42.0 * h4 * h4) : 1.0;
        double z = 0.0;
        DISCUB(h4, h3, -(1.0 + 3.0 * h4), u - h3, z, status);
        x = mode == 2 ? m + s * k * (z - 6.0 * h3 * h4) : m + s * k * z;
        return;
    }
    hardening(a3, a4, h3, h4);
    const double k = 1.0 / std::sqrt(1.0 + 2.0 * h3 * h3 + 6.0 * h4 * h4);
    x = m + s * k * (u + h3 * (u * u - 1.0) + h4 * (u * u * u - 3.0 * u));
}

void DISCUB(double p3, double p2, double p1, double p0, double& z, int& status) {
    const double a = p2 / p3;
    const double b = p1 / p3;
    const double c = p0 / p3;
    const double q = b / 3.0 - a * a / 9.0;
    const double r = (a * b - 3.0 * c) / 6.0 - a * a * a / 27.0;
    const double d = q * q * q + r * r;
    if (d < 0.0 || (d == 0.0 && 4.0 * a * a - 12.0 * b > 1e-10)) {
        status = 1;
        return;
    }
    const double root = std::sqrt(d);
    z = std::cbrt(r + root) + std::cbrt(r - root) - a / 3.0;
}

}  // namespace quillane
