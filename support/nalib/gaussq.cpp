// support/nalib/gaussq.cpp: nodes and weights of Gauss, Gauss-Radau and Gauss-Lobatto rules for
// the classical weight functions, from the eigenvalues and first eigenvector components of the
// Jacobi matrix of the weight's orthogonal polynomials.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "support/nalib/nalib.h"

namespace quillane {

namespace {
constexpr double kPi = 3.14159265358979323846264338327950;

[[noreturn]] void fail(std::string_view message, std::int32_t number) {
    SETERR(message, static_cast<std::int32_t>(message.size()), number, 2);
}
}

double GQCLAS(std::int32_t kind, std::int32_t n, double alpha, double beta, double* b, double* a) {
    const std::int32_t nm1 = n - 1;
    switch (kind) {
        case 2:  // Chebyshev, first kind
        case 3:  // Chebyshev, second kind
            for (std::int32_t i = 0; i < n; ++i) a[i] = 0.0;
            for (std::int32_t i = 0; i < nm1; ++i) b[i] = 0.5;
            if (kind == 2 && nm1 >= 1) b[0] = std::sqrt(0.5);
            return kind == 2 ? kPi : kPi / 2.0;
        case 4:  // Hermite
            for (std::int32_t i = 1; i <= n; ++i) a[i - 1] = 0.0;
            for (std::int32_t i = 1; i <= nm1; ++i) b[i - 1] = std::sqrt(i / 2.0);
            return std::sqrt(kPi);
        case 5: {  // Jacobi
            const double ab = alpha + beta;
            double abi = 2.0 + ab;
            const double muzero = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) / DGAMMA(abi);
            a[0] = (beta - alpha) / abi;
            if (n == 1) return muzero;   // the general last-row formula is 0/0 at alpha + beta = 0
            b[0] = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((abi + 1.0) * abi * abi));
            const double a2b2 = beta * beta - alpha * alpha;
            for (std::int32_t i = 2; i <= nm1; ++i) {
                abi = 2.0 * i + ab;
                a[i - 1] = a2b2 / ((abi - 2.0) * abi);
                b[i - 1] = std::sqrt(4.0 * i * (i + alpha) * (i + beta) * (i + ab) / ((abi * abi - 1.0) * abi * abi));
            }
            abi = 2.0 * n + ab;
            a[n - 1] = a2b2 / ((abi - 2.0) * abi);
            return muzero;
        }
        case 6:  // generalised Laguerre
            for (std::int32_t i = 1; i <= n; ++i) {
                a[i - 1] = 2.0 * i - 1.0 + alpha;
                b[i - 1] = std::sqrt(i * (i + alpha));
            }
            return DGAMMA(alpha + 1.0);
        default:  // Legendre
            for (std::int32_t i = 1; i <= n; ++i) a[i - 1] = 0.0;
            for (std::int32_t i = 1; i <= nm1; ++i) b[i - 1] = i / std::sqrt(4.0 * i * i - 1.0);
            return 2.0;
    }
}

double GQSOLV(double shift, std::int32_t n, const double* a, const double* b) {
    double alpha = a[0] - shift;
    for (std::int32_t i = 2; i <= n - 1; ++i) alpha = a[i - 1] - shift - b[i - 2] * b[i - 2] / alpha;
    return 1.0 / alpha;
}

void GQTQL2(std::int32_t n, double* d, double* e, double* z, int& ierr) {
    ierr = 0;
    if (n <= 1) return;
    const double machep = D1MACH(4);
    // Counted from 1 as in the description of the method.
    auto D = [d](std::int32_t i) -> double& { return d[i - 1]; };
    auto E = [e](std::int32_t i) -> double& { return e[i - 1]; };
    auto Z = [z](std::int32_t i) -> double& { return z[i - 1]; };

    E(n) = 0.0;
    for (std::int32_t l = 1; l <= n; ++l) {
        int iterations = 0;
        for (;;) {
            // Look for a small off-diagonal element.
            std::int32_t m = l;
            for (; m < n; ++m) {
                if (std::fabs(E(m)) <= machep * (std::fabs(D(m)) + std::fabs(D(m + 1)))) break;
            }
            double p = D(l);
            if (m == l) break;
            if (iterations == 30) {
                ierr = l;
                return;
            }
            ++iterations;
            // Shift.
            double g = (D(l + 1) - p) / (2.0 * E(l));
            double r = std::sqrt(g * g + 1.0);
            g = D(m) - p + E(l) / (g + std::copysign(r, g));
            double s = 1.0, c = 1.0;
            p = 0.0;
            for (std::int32_t i = m - 1; i >= l; --i) {
                double f = s * E(i);
                const double b = c * E(i);
                if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    E(i + 1) = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    E(i + 1) = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = D(i + 1) - p;
                r = (D(i) - g) * s + 2.0 * c * b;
                p = s * r;
                D(i + 1) = g + p;
                g = c * r - b;
                // First component of the vector.
                f = Z(i + 1);
                Z(i + 1) = s * Z(i) + c * f;
                Z(i) = c * Z(i) - s * f;
            }
            D(l) -= p;
            E(l) = g;
            E(m) = 0.0;
        }
    }
    // Ascending order, carrying the vector components along.
    for (std::int32_t ii = 2; ii <= n; ++ii) {
        const std::int32_t i = ii - 1;
        std::int32_t k = i;
        double p = D(i);
        for (std::int32_t j = ii; j <= n; ++j) {
            if (D(j) < p) {
                k = j;
                p = D(j);
            }
        }
        if (k != i) {
            D(k) = D(i);
            D(i) = p;
            std::swap(Z(i), Z(k));
        }
    }
}

void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            const double* endpts, double* b, double* t, double* w) {
    if (n < 1) return;
    // Weights that are not integrable, and fixed nodes that define no rule, are errors of the
    // caller: they are reported here, under this routine's name.
    if (kind == 5 && !(alpha > -1.0 && beta > -1.0))
        fail("GAUSSQ  JACOBI WEIGHT NEEDS ALPHA GT -1 AND BETA GT -1", 1);
    if (kind == 6 && !(alpha > -1.0)) fail("GAUSSQ  LAGUERRE WEIGHT NEEDS ALPHA GT -1", 2);
    if (kpts == 1 && !std::isfinite(endpts[0])) fail("GAUSSQ  FIXED NODE IS NOT A FINITE NUMBER", 3);
    if (kpts == 2 && n >= 2) {
        if (!std::isfinite(endpts[0]) || !std::isfinite(endpts[1]))
            fail("GAUSSQ  FIXED NODE IS NOT A FINITE NUMBER", 3);
        if (endpts[0] == endpts[1]) fail("GAUSSQ  THE TWO FIXED NODES ARE EQUAL", 4);
    }
    const double muzero = GQCLAS(kind, n, alpha, beta, b, t);
    if (kpts == 1) {
        // The last node moves to the end point; with one node that is the whole rule.
        if (n == 1) {
            t[0] = endpts[0];
        } else {
            t[n - 1] = GQSOLV(endpts[0], n, t, b) * b[n - 2] * b[n - 2] + endpts[0];
        }
    } else if (kpts == 2 && n >= 2) {
        const double gam = GQSOLV(endpts[0], n, t, b);
        const double t1 = (endpts[0] - endpts[1]) / (GQSOLV(endpts[1], n, t, b) - gam);
        // Both nodes must lie outside the open interval of the rule's other nodes.
        if (!(t1 > 0.0) || !std::isfinite(t1)) fail("GAUSSQ  NO RULE HAS BOTH FIXED NODES AT THESE POINTS", 5);
        b[n - 2] = std::sqrt(t1);
        t[n - 1] = endpts[0] + gam * t1;
    }
    w[0] = 1.0;
    for (std::int32_t i = 1; i < n; ++i) w[i] = 0.0;
    int ierr = 0;
    GQTQL2(n, t, b, w, ierr);
    for (std::int32_t i = 0; i < n; ++i) w[i] = muzero * w[i] * w[i];
}

}  // namespace quillane
