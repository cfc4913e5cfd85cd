// Gauss, Radau and Lobatto rules of every weight kind integrate the monomials of their degree
// exactly: each moment is checked against the weight's moment computed independently.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "support/nalib/nalib.h"
#include "support/nalib/tests/stop_capture.h"

namespace quillane {
namespace {

using ld = long double;
const ld kPi = std::numbers::pi_v<ld>;

// The product k (k - 2) (k - 4) ..., for example 5 * 3 = 15 for k = 5. Arguments of 1 or less give
// 1, which the moments rely on for j = 0, where they ask for -1 and 0.
ld double_factorial(int k) {
    ld r = 1;
    for (; k > 1; k -= 2) r *= k;
    return r;
}

// The j-th moment of the weight of a kind: integral of x^j w(x) over its interval.
ld moment(int kind, int j, ld alpha, ld beta) {
    // The weights of the kinds that test this flag are even functions on symmetric intervals, so
    // their odd moments vanish. Kinds 5 and 6 do not use it.
    const bool odd = j % 2 == 1;
    switch (kind) {
        // Weight 1 / sqrt(1 - x^2) on (-1, 1); j = 2 gives pi * 1 / 2.
        case 2: return odd ? 0 : kPi * double_factorial(j - 1) / double_factorial(j);
        // Weight sqrt(1 - x^2); j = 0 gives pi / 2 and j = 2 gives pi / 8.
        case 3: return odd ? 0 : kPi * double_factorial(j - 1) / double_factorial(j + 2);
        // Weight exp(-x^2) on the whole line; j = 0 gives sqrt(pi).
        case 4: return odd ? 0 : std::tgamma((j + 1) / 2.0L);
        case 5: {
            // Parts on x^j (1-x)^(alpha+1) (1+x)^(beta+1):
            // (j + alpha + beta + 2) M(j+1) = (beta - alpha) M(j) + j M(j-1).
            ld previous = 0;
            // M(0) is 2^(alpha+beta+1) times the beta function of alpha + 1 and beta + 1. The zero
            // in previous has no effect, as the first step multiplies it by k = 0. For alpha =
            // beta = 0 the sequence is 2, 0, 2/3, the Legendre moments.
            ld current = std::pow(2.0L, alpha + beta + 1) *
                         std::exp(std::lgamma(alpha + 1) + std::lgamma(beta + 1) - std::lgamma(alpha + beta + 2));
            for (int k = 0; k < j; ++k) {
                const ld next = ((beta - alpha) * current + k * previous) / (k + alpha + beta + 2);
                previous = current;
                current = next;
            }
            return current;
        }
        case 6: return std::tgamma(j + alpha + 1);
        // Kinds not listed above count as Legendre, which the rule table uses with kind 7.
        default: return odd ? 0 : 2.0L / (j + 1);
    }
}

// kpts is the number of prescribed nodes, 0 to 2, and e1 and e2 count just as far as it reaches.
// The moments use alpha for kinds 5 and 6 and beta for kind 5 alone.
struct Rule {
    int kind;
    double alpha, beta;
    int kpts;
    double e1, e2;
    const char* name;
};

TEST(Gaussq, RulesIntegrateMonomialsOfTheirDegreeExactly) {
    const std::vector<Rule> rules = {
        {1, 0, 0, 0, 0, 0, "Legendre"},
        {1, 0, 0, 1, -1, 0, "Legendre Radau -1"},
        {1, 0, 0, 1, 1, 0, "Legendre Radau +1"},
        {1, 0, 0, 2, -1, 1, "Legendre Lobatto"},
        {7, 0, 0, 0, 0, 0, "unknown kind as Legendre"},
        {2, 0, 0, 0, 0, 0, "Chebyshev 1"},
        {2, 0, 0, 1, 1, 0, "Chebyshev 1 Radau"},
        {2, 0, 0, 2, -1, 1, "Chebyshev 1 Lobatto"},
        {3, 0, 0, 0, 0, 0, "Chebyshev 2"},
        {3, 0, 0, 1, -1, 0, "Chebyshev 2 Radau"},
        {3, 0, 0, 2, -1, 1, "Chebyshev 2 Lobatto"},
        {4, 0, 0, 0, 0, 0, "Hermite"},
        {4, 0, 0, 1, 0.75, 0, "Hermite Radau"},
        {5, 0.5, -0.3, 0, 0, 0, "Jacobi"},
        {5, 0, 0, 0, 0, 0, "Jacobi as Legendre"},
        {5, -0.5, -0.5, 0, 0, 0, "Jacobi as Chebyshev 1"},
        {5, 2.5, 1.0, 1, -1, 0, "Jacobi Radau"},
        {5, 0.5, -0.3, 2, -1, 1, "Jacobi Lobatto"},
        {6, 0, 0, 0, 0, 0, "Laguerre"},
        {6, 1.7, 0, 0, 0, 0, "generalised Laguerre"},
        {6, -0.4, 0, 1, 0, 0, "Laguerre Radau"},
        // Two fixed nodes need the rule's nodes between them: only the finite intervals have such.
    };
    for (const Rule& r : rules) {
        for (int n : {1, 2, 3, 6, 12}) {
            // A rule cannot hold more prescribed nodes than it has nodes, so the Lobatto rows
            // start at n = 2.
            if (n < r.kpts) continue;
            std::vector<double> b(n), t(n), w(n);
            const double endpts[2] = {r.e1, r.e2};
            GAUSSQ(r.kind, n, r.alpha, r.beta, r.kpts, endpts, b.data(), t.data(), w.data());
            const std::string where = std::string(r.name) + " n=" + std::to_string(n);
            // Strict order also rules out a node that appears twice.
            for (int i = 1; i < n; ++i) EXPECT_LT(t[i - 1], t[i]) << where;
            // Nodes are computed values, so a prescribed one is looked for within 1e-14 and at any
            // position.
            const auto has_node = [&t](double e) {
                for (double node : t) if (std::fabs(node - e) < 1e-14) return true;
                return false;
            };
            if (r.kpts >= 1) {
                EXPECT_TRUE(has_node(r.e1)) << where << " has no node at " << r.e1;
            }
            if (r.kpts == 2) {
                EXPECT_TRUE(has_node(r.e2)) << where << " has no node at " << r.e2;
            }
            // n nodes and n weights give 2n free values, and each prescribed node takes one away.
            // For n = 3 the degree is 5 for Gauss, 4 for Radau and 3 for Lobatto; a one-point
            // Radau rule is left with degree 0, the sum of its weights.
            const int degree = 2 * n - 1 - r.kpts;
            for (int j = 0; j <= degree; ++j) {
                // scale adds up the sizes of the terms and sets the tolerance. An error relative
                // to the exact moment would not work, since odd moments are 0 and large terms
                // cancel there.
                ld sum = 0, scale = 0;
                for (int i = 0; i < n; ++i) {
                    const ld term = static_cast<ld>(w[i]) * std::pow(static_cast<ld>(t[i]), j);
                    sum += term;
                    scale += std::fabs(term);
                }
                const ld exact = moment(r.kind, j, r.alpha, r.beta);
                EXPECT_LE(static_cast<double>(std::fabs(sum - exact)), 2e-14 * static_cast<double>(scale) * n)
                    << where << " x^" << j << ": " << static_cast<double>(sum) << " vs " << static_cast<double>(exact);
            }
        }
    }
}

TEST(Gaussq, KnownSmallRules) {
    // In these rows n comes before kpts, unlike in Rule, where there is no n.
    struct Case {
        const char* name;
        int kind, n, kpts;
        double alpha, beta, e1, e2;
        std::vector<double> t, w;
    };
    // Two equal weights of 1 must give the second moment 2/3, so the nodes are at plus and minus
    // 1/sqrt(3). A one-point rule follows from the first two moments: for alpha = 0.5 and beta =
    // -0.5 the node is (beta - alpha) / (alpha + beta + 2) = -0.5 and the weight is M(0) = pi.
    const double r3 = 1 / std::sqrt(3.0);
    const std::vector<Case> cases = {
        {"Legendre 2", 1, 2, 0, 0, 0, 0, 0, {-r3, r3}, {1, 1}},
        {"Hermite 1", 4, 1, 0, 0, 0, 0, 0, {0}, {std::sqrt(std::numbers::pi)}},
        {"Lobatto 3", 1, 3, 2, 0, 0, -1, 1, {-1, 0, 1}, {1.0 / 3, 4.0 / 3, 1.0 / 3}},
        {"kind 7 as Legendre", 7, 2, 0, 0, 0, 0, 0, {-r3, r3}, {1, 1}},
        {"Jacobi 1 point, alpha = beta", 5, 1, 0, 0.0, 0.0, 0, 0, {0}, {2}},
        {"Jacobi 1 point, alpha = -beta", 5, 1, 0, 0.5, -0.5, 0, 0, {-0.5}, {std::numbers::pi}},
        {"Radau 1 point", 1, 1, 1, 0, 0, -1, 0, {-1}, {2}},
    };
    for (const Case& c : cases) {
        std::vector<double> b(c.n), t(c.n), w(c.n);
        const double endpts[2] = {c.e1, c.e2};
        GAUSSQ(c.kind, c.n, c.alpha, c.beta, c.kpts, endpts, b.data(), t.data(), w.data());
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(t[i], c.t[i], 1e-15) << c.name << " node " << i;
            EXPECT_NEAR(w[i], c.w[i], 4e-15) << c.name << " weight " << i;
        }
    }
}

// Weights that cannot be integrated and fixed nodes that define no rule are reported under
// GAUSSQ's own name and never give NaN nodes or weights.
TEST(Gaussq, BadArgumentsStopUnderItsOwnName) {
    struct Case {
        int kind, n, kpts;
        double alpha, beta, e1, e2;
        const char* line;
    };
    const char* jacobi = " ERROR    1 IN GAUSSQ  JACOBI WEIGHT NEEDS ALPHA GT -1 AND BETA GT -1";
    const char* laguerre = " ERROR    2 IN GAUSSQ  LAGUERRE WEIGHT NEEDS ALPHA GT -1";
    // The NaN rows matter because a test such as alpha <= -1 is false for NaN and would let it
    // through. In the last row, nodes at -0.5 and 0.5 force the third to 0. The second moment 2/3
    // then needs outer weights of 4/3, which leaves 2 - 8/3 = -2/3 for the middle one, a negative
    // weight.
    const std::vector<Case> cases = {
        {5, 4, 0, -1.0, 0.0, 0, 0, jacobi},
        {5, 4, 0, 0.0, -1.5, 0, 0, jacobi},
        {5, 1, 0, std::nan(""), 0.0, 0, 0, jacobi},
        {6, 4, 0, -2.0, 0.0, 0, 0, laguerre},
        {6, 4, 0, -1.0, 0.0, 0, 0, laguerre},
        {1, 3, 2, 0, 0, 0.5, 0.5, " ERROR    4 IN GAUSSQ  THE TWO FIXED NODES ARE EQUAL"},
        {1, 3, 2, 0, 0, -1, std::nan(""), " ERROR    3 IN GAUSSQ  FIXED NODE IS NOT A FINITE NUMBER"},
        {1, 3, 1, 0, 0, std::nan(""), 0, " ERROR    3 IN GAUSSQ  FIXED NODE IS NOT A FINITE NUMBER"},
        {1, 3, 2, 0, 0, -0.5, 0.5, " ERROR    5 IN GAUSSQ  NO RULE HAS BOTH FIXED NODES AT THESE POINTS"},
    };
    for (const Case& c : cases) {
        std::vector<double> b(c.n), t(c.n), w(c.n);
        const double endpts[2] = {c.e1, c.e2};
        const auto stop = testing::run_to_stop(
            [&] { GAUSSQ(c.kind, c.n, c.alpha, c.beta, c.kpts, endpts, b.data(), t.data(), w.data()); });
        EXPECT_TRUE(stop.stopped) << c.line;
        // The whole output is compared, so a second line, or one under another routine's name,
        // fails as well.
        EXPECT_EQ(stop.lines, std::vector<std::string>{c.line});
    }
}

}  // namespace
}  // namespace quillane
