// Moments by the general-gamma method against numerical integration of the same product, and the
// library's fixed limit of 60 frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

// Numerical moments of Q (piecewise linear, rising from 0 below W(1), w^-N above W(nt)) times the
// General Gamma spectrum, on a fine grid.
void numeric_moments(const std::vector<float>& wt, const std::vector<float>& qt, float hs, float tz,
                     float l, float n, double m[3]) {
    // 200000 steps up to 40 give a spacing of 0.0002. The points start at one step, not at 0, and
    // each stands for one step's width.
    const int ng = 200000;
    const double top = 40.0;
    std::vector<float> w(ng), s(ng);
    for (int i = 0; i < ng; ++i) w[i] = static_cast<float>(top * (i + 1) / ng);
    std::int32_t ierr = 5;
    GAMSPC(ng, w.data(), hs, tz, l, n, s.data(), ierr);
    m[0] = m[1] = m[2] = 0.0;
    const std::size_t nt = wt.size();
    for (int i = 0; i < ng; ++i) {
        const double x = w[i];
        double q;
        if (x <= wt[0]) {
            q = qt[0] * x / wt[0];
        } else if (x >= wt[nt - 1]) {
            // The power law starts from the last table value, so the quantity is continuous at the
            // table's end.
            q = qt[nt - 1] * std::pow(wt[nt - 1] / x, n);
        } else {
            // The search needs no bounds check: x is strictly below the last table frequency here.
            // For x = 0.75 in the first case it stops at k = 2, giving 2 - 1 * 0.15 / 0.3 = 1.5.
            std::size_t k = 1;
            while (wt[k] < x) ++k;
            q = qt[k - 1] + (qt[k] - qt[k - 1]) * (x - wt[k - 1]) / (wt[k] - wt[k - 1]);
        }
        // The spectrum comes from GAMSPC, so the reference shares only the spectrum with SPMOMG,
        // not its way of integrating.
        const double f = q * s[i] * (top / ng);
        m[0] += f;
        m[1] += f * x;
        m[2] += f * x * x;
    }
}

TEST(Spmomg, AgreesWithNumericalIntegration) {
    const struct {
        std::vector<float> w, q;
        float l, n;
    } cases[] = {
        {{0.3f, 0.6f, 0.9f, 1.4f, 2.0f}, {0.5f, 2.0f, 1.0f, 0.3f, 0.2f}, 5.0f, 4.0f},
        {{0.2f, 0.5f, 0.8f, 1.1f}, {1.0f, 1.5f, 3.0f, 0.4f}, 6.0f, 3.0f},
        {{0.4f, 0.7f, 1.0f, 1.3f, 1.6f, 2.5f}, {0.1f, 0.9f, 2.2f, 1.1f, 0.6f, 0.1f}, 3.5f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.l);
        float m[3];
        int ierr = 7;
        SPMOMG(static_cast<int>(c.w.size()), c.w.data(), c.q.data(), 2.0f, 6.0f, c.l, c.n, m, ierr);
        EXPECT_EQ(ierr, 0);
        double ref[3];
        numeric_moments(c.w, c.q, 2.0f, 6.0f, c.l, c.n, ref);
        // The tolerance is relative, 0.2 percent of each reference moment, because the three
        // differ in size.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], ref[k], 2e-3 * ref[k]) << "moment " << k;
    }
}

TEST(Spmomg, UnitQuantityGivesTheSpectrumAndScalesWithHsSquared) {
    std::vector<float> w(60), q(60, 1.0f);
    for (int i = 0; i < 60; ++i) w[i] = 0.05f + 0.25f * i;  // 0.05 .. 14.8, all 60 accepted
    float m[3], m2[3];
    int ierr = 0;
    SPMOMG(60, w.data(), q.data(), 3.0f, 7.0f, 5.0f, 4.0f, m, ierr);
    // With Q = 1 the zeroth moment is the spectrum's variance, (Hs / 4)^2 = 9 / 16. It is
    // approximate because Q still falls away outside the table, where little energy lies.
    EXPECT_NEAR(m[0], 9.0f / 16.0f, 1e-3f);
    EXPECT_NEAR(6.2831853f * std::sqrt(m[0] / m[2]), 7.0f, 2e-2f);
    SPMOMG(60, w.data(), q.data(), 6.0f, 7.0f, 5.0f, 4.0f, m2, ierr);
    // Doubling Hs multiplies the ordinates by four, and the moments with them.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m2[k], 4.0f * m[k], 1e-5f * m2[k]);
}

using testsupport::Stopped;

TEST(Spmomg, MoreThanSixtyFrequenciesStop) {
    std::vector<float> w(61), q(61, 1.0f);
    // 61 is the smallest count over the limit; the test above shows that 60 is accepted.
    for (int i = 0; i < 61; ++i) w[i] = 0.1f * (i + 1);
    float m[3];
    int ierr = 0;
    MessagResetForTests();
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
    // The replacement handler turns a stop into an exception, so the test process survives to
    // inspect the output.
    const StopHandler previous = SetStopHandler(testsupport::ThrowingStop);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(SPMOMG(61, w.data(), q.data(), 1.0f, 7.0f, 5.0f, 4.0f, m, ierr), Stopped);
    // Both streams are joined, so the check does not depend on which one carries a given line.
    const std::string out =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // EXPECT_THROW does not leave the test when it fails, so the earlier handler is put back
    // either way.
    SetStopHandler(previous);
    MessagResetForTests();
    for (const char* line : {" TO MANY FREQUENCIES  61", " WHILE ARRAY LIMITATION IS  60",
                             " REMEDY : CHANGE MXOMG IN GAMMAF", "GAMMAF"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

}  // namespace
}  // namespace quillane
