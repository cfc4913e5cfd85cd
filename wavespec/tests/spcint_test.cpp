// Trapezoid moments, the Ochi-Hubble and General Gamma spectra, and the transfer of tabulated
// functions onto a frequency grid.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wavespec/tests/frequency_grid.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using wavespec_test::grid;
using wavespec_test::moments;
using wavespec_test::Moments;
using wavespec_test::wide_grid;

TEST(Spcint, TrapezoidMoments) {
    // The "white" row by hand, with unit steps: m0 = 1 + 1 = 2, m1 = 1.5 + 2.5 = 4, m2 = 2.5 + 6.5
    // = 9 and m4 = 8.5 + 48.5 = 57. Then hs = 4 * sqrt(2) = 5.657, tz = 2 * pi * sqrt(2 / 9) =
    // 2.962 and eps = sqrt(1 - 81 / 114) = 0.538. Descending frequencies must give the same
    // positive values, and a zero spectrum or a single point must give zeros, not a division by
    // zero.
    const struct {
        const char* what;
        std::vector<float> x, s;
        Moments expected;
    } cases[] = {
        {"white", {1, 2, 3}, {1, 1, 1}, {2, 4, 9, 57, 5.657f, 2.962f, 0.538f}},
        {"descending", {3, 2, 1}, {1, 1, 1}, {2, 4, 9, 57, 5.657f, 2.962f, 0.538f}},
        {"zero", {1, 2, 3}, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"one point", {1}, {5}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Moments m = moments(c.x, c.s);
        EXPECT_FLOAT_EQ(m.m0, c.expected.m0);
        EXPECT_FLOAT_EQ(m.m1, c.expected.m1);
        EXPECT_FLOAT_EQ(m.m2, c.expected.m2);
        EXPECT_FLOAT_EQ(m.m4, c.expected.m4);
        EXPECT_NEAR(m.hs, c.expected.hs, 1e-3f);
        EXPECT_NEAR(m.tz, c.expected.tz, 1e-3f);
        EXPECT_NEAR(m.eps, c.expected.eps, 1e-3f);
    }
}

TEST(GridTransfer, RangesAndInterpolation) {
    // The step is 0.1, so wg[j] is 0.1 * (j + 1), and the table from 0.35 to 1.0 covers indices 3
    // to 9.
    const std::vector<float> wg = grid(0.1f, 2.0f, 20);
    const std::vector<float> wt = {0.35f, 0.6f, 1.0f};
    const std::vector<float> ht = {2.0f, 3.0f, 1.0f};
    std::vector<float> sg(20, 0.5f);
    std::vector<float> spc(20), spl(20), grd(20);
    RESSPC(3, wt.data(), ht.data(), 20, wg.data(), sg.data(), spc.data());
    RESSPL(3, wt.data(), ht.data(), 20, wg.data(), sg.data(), spl.data());
    GRDINT(3, 20, wt.data(), ht.data(), wg.data(), grd.data());
    // Expected value by straight lines between the table points: 2 rises to 3 over a width of
    // 0.25, then falls to 1 over 0.4. At w = 0.8 it is 3 - 2 * 0.2 / 0.4 = 2.
    auto tabulated = [&](float w) {
        if (w <= 0.6f) return 2.0f + (w - 0.35f) / 0.25f;
        return 3.0f - 2.0f * (w - 0.6f) / 0.4f;
    };
    for (int j = 0; j < 20; ++j) {
        SCOPED_TRACE(wg[j]);
        float v = 0.0f;
        // Index 2 is w = 0.3, outside the table, yet it takes the first table ordinate because the
        // next grid point lies inside. The points before it stay 0.
        if (j == 2) v = 2.0f;                  // the grid point just below the table
        if (j >= 3 && j <= 9) v = tabulated(wg[j]);
        // GRDINT gives the interpolated value itself, RESSPL that value times the spectrum, and
        // RESSPC its square times the spectrum. With the spectrum at 0.5 and a value of 2 they
        // give 2, 1 and 2.
        EXPECT_NEAR(grd[j], v, 1e-5f);
        EXPECT_NEAR(spl[j], 0.5f * v, 1e-5f);
        EXPECT_NEAR(spc[j], 0.5f * v * v, 1e-4f);
    }
}

TEST(GridTransfer, GridInsideOutsideAndShared) {
    const std::vector<float> wt = {0.0f, 1.0f, 2.0f, 3.0f};
    const std::vector<float> qt = {0.0f, 10.0f, 20.0f, 40.0f};
    std::vector<float> r(4);
    // A grid starting inside the table gets an interpolated first ordinate.
    std::vector<float> wg = {0.5f, 1.5f, 2.5f, 3.5f};
    // 0.5 lies halfway between 0 and 10 and gives 5, 2.5 lies halfway between 20 and 40 and gives
    // 30, and 3.5 is past the table's end and gives 0.
    GRDINT(4, 4, wt.data(), qt.data(), wg.data(), r.data());
    EXPECT_EQ(r, (std::vector<float>{5.0f, 15.0f, 30.0f, 0.0f}));
    // Shared frequencies reproduce the table.
    GRDINT(4, 4, wt.data(), qt.data(), wt.data(), r.data());
    EXPECT_EQ(r, qt);
    // Wholly above or wholly below: zeros.
    for (const std::vector<float>& g : {std::vector<float>{4, 5, 6, 7}, std::vector<float>{-4, -3, -2, -1}}) {
        // The result vector still holds the previous answer, so the zeros have to be written, not
        // merely left in place.
        GRDINT(4, 4, wt.data(), qt.data(), g.data(), r.data());
        EXPECT_EQ(r, std::vector<float>(4, 0.0f));
    }
}

// Many spectra under one transfer function at once give, word for word, RESSPC and SPCINT of
// each: counts below, at and above a block of lanes, a zero spectrum, and values that RESSPC
// never reaches (beyond the table) that must not leak into the sums.
TEST(GridTransfer, BatchedMomentsEqualOneAtATime) {
    const int n = 301;
    const std::vector<float> wg = grid(0.1f, 3.1f, n);
    // A table inside the grid, one over all of it (every point transferred), and one inside the
    // grid with an infinite weighting frequency beyond the table, where its zeros make NaNs.
    for (const int variant : {0, 1, 2}) {
    const bool whole = variant == 1, infinite = variant == 2;
    SCOPED_TRACE(whole ? "table over the whole grid" : infinite ? "an infinite frequency" : "table inside the grid");
    std::vector<float> we(n);
    // The weighting frequencies swing above and below the integration ones, 1.04 and 0.96 near w =
    // 1, so swapping the two lists in either route would change the moments.
    for (int j = 0; j < n; ++j) we[j] = wg[j] + 0.04f * wg[j] * wg[j] * (j % 2 == 0 ? 1.0f : -1.0f);
    // Index 298 is w = 3.08, past the table's end at 2.6. The response there is 0, and 0 times
    // infinity is NaN, which spoils m1, m2 and m4 but not m0, as m0 has no weighting.
    if (infinite) we[n - 3] = std::numeric_limits<float>::infinity();
    const std::vector<float> wt = whole ? std::vector<float>{0.05f, 0.7f, 1.2f, 2.0f, 3.2f}
                                        : std::vector<float>{0.3f, 0.7f, 1.2f, 2.0f, 2.6f};
    const std::vector<float> ht = {0.2f, 1.5f, 0.9f, 0.4f, 0.1f};
    // Spectrum 3 is zero; 5 negative at the low frequencies (m0 < 0 < m2: no height, no period),
    // 6 negative at the high ones (m2 * m2 > m0 * m4: no bandwidth), 7 too small for any of the
    // three, 8 a NaN where transferred.
    const auto spectrum = [&](int k) {
        std::vector<float> s(n);
        for (int j = 0; j < n; ++j) {
            // Each spectrum peaks 0.05 further along and is scaled differently from its neighbour,
            // so results stored under the wrong index would show.
            const float d = wg[j] - 0.5f - 0.05f * static_cast<float>(k);
            s[j] = k == 3 ? 0.0f : (1.0f + 0.1f * static_cast<float>(k)) * std::exp(-d * d);
            const float e = wg[j] - 0.8f;
            if (k == 5) s[j] = wg[j] < 1.0f ? -1.5f * std::exp(-(e + 0.05f) * (e + 0.05f)) : 1.0f;
            if (k == 6) s[j] = wg[j] < 1.4f ? 1.6f * std::exp(-e * e) : -0.3f;
            if (k == 7) s[j] *= 1e-20f;
            // Index 150 is w = 1.6, inside both tables, so the NaN does reach the sums.
            if (k == 8 && j == n / 2) s[j] = std::numeric_limits<float>::quiet_NaN();
            // These infinities lie past the table's end at 2.6 and would spoil any sum that
            // touched them. When the table covers the whole grid they would be transferred, so
            // they are left out there.
            if (!whole && wg[j] > 2.65f) s[j] = std::numeric_limits<float>::infinity();
        }
        return s;
    };
    // A count of 5 already includes the zero spectrum; 16 and 19 also bring in the special spectra
    // 5 to 8.
    for (int count : {1, 5, 16, 19}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<float>> spectra;
        std::vector<const float*> pointers;
        for (int k = 0; k < count; ++k) spectra.push_back(spectrum(k));
        // The pointers borrow the storage of the spectra, which must stay alive and unresized
        // until the lanes are built.
        for (const auto& s : spectra) pointers.push_back(s.data());
        // Seven results per spectrum, stored one spectrum after another in the argument order of
        // SPCINT: m0, m1, m2, m4, hs, tz, eps.
        std::vector<float> vv(n), out(7 * static_cast<std::size_t>(count), -1.0f);
        int first = -1, last = -1;
        // The squares and the range depend on the table and the grid alone, so one call serves the
        // whole batch. The range is half open: a table over the whole grid gives 0 and n.
        WsResponseSquares(5, wt.data(), ht.data(), n, wg.data(), vv.data(), first, last);
        if (whole) {
            ASSERT_EQ(first, 0);
            ASSERT_EQ(last, n);
        } else {
            ASSERT_GT(first, 0);
            ASSERT_LT(last, n);
        }
        const std::vector<float> lanes = WsSpectrumLanes(n, count, pointers.data());
        std::vector<float> factors(4 * n);
        // The factors depend only on the two frequency lists, four floats per frequency, and are
        // likewise shared by the batch. They, the squares and the lanes must all be ready before
        // the batch call.
        WsMomentFactors(n, wg.data(), we.data(), factors.data());
        WsBatchMoments(n, factors.data(), vv.data(), first, last, count, lanes.data(), out.data());
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            std::vector<float> r(n);
            RESSPC(5, wt.data(), ht.data(), n, wg.data(), spectra[k].data(), r.data());
            float m[7];
            SPCINT(n, wg.data(), we.data(), r.data(), m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
            // The checks in this chain look at the one-at-a-time result, to prove that each
            // special spectrum really triggers the case it was built for. Without them the
            // comparison below could pass without meeting those cases.
            if (k == 8) {
                ASSERT_TRUE(std::isnan(m[0]));
            } else if (infinite) {
                ASSERT_TRUE(std::isnan(m[1]) && std::isnan(m[2]) && std::isnan(m[3]));
            } else {
                ASSERT_TRUE(std::isfinite(m[0]));
                EXPECT_EQ(m[0] > 0.0f, k != 3 && k != 5);
                EXPECT_EQ(m[4] > 0.0f, k != 3 && k != 5 && k != 7);
                EXPECT_EQ(m[5] > 0.0f, k != 3 && k != 5 && k != 7);
                EXPECT_EQ(m[6] > 0.0f, k != 3 && k != 6 && k != 7);
            }
            // Bits are compared because NaN never equals NaN as a float, while 0 and -0 do compare
            // equal although their bits differ.
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(out[7 * k + i]), std::bit_cast<std::uint32_t>(m[i])) << i;
        }
    }
    }
}

TEST(OchiHubble, ReducesToPiersonMoskowitzAndIntegratesToItsHeight) {
    const std::vector<float> w = wide_grid(0.05f, 200.0f, 8000);
    std::vector<float> oh(w.size()), pm(w.size());
    float hs = 0, tz = 0;
    // With the second component's height at 0 and the first one's shape at 1, the sum should
    // collapse to the spectrum that WAVESP gives for code 23.
    OCHSPC(static_cast<int>(w.size()), w.data(), 3.0f, 10.0f, 1.0f, 0.0f, 6.0f, 2.0f, hs, tz,
           oh.data());
    float phs = 3.0f, period = 10.0f, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    WAVESP(23, static_cast<std::int32_t>(w.size()), w.data(), pm.data(), phs, period, alpha, wp, 0,
           0, 0, 0, 9.81f, ierr);
    // A stride of 997 samples nine points spread over the whole geometric grid.
    for (std::size_t i = 0; i < w.size(); i += 997) EXPECT_NEAR(oh[i], pm[i], 1e-5f) << w[i];
    EXPECT_NEAR(hs, 3.0f, 2e-3f);
    // Two components: Hs of the sum, and the period agrees with integrating the result.
    OCHSPC(static_cast<int>(w.size()), w.data(), 3.0f, 14.0f, 2.5f, 2.0f, 6.0f, 1.5f, hs, tz,
           oh.data());
    float m0, m1, m2, m4, h, t, e;
    SPCINT(static_cast<int>(w.size()), w.data(), w.data(), oh.data(), m0, m1, m2, m4, h, t, e);
    // Variances add, not heights: sqrt(3 * 3 + 2 * 2) = sqrt(13), about 3.606.
    EXPECT_NEAR(hs, std::sqrt(13.0f), 5e-3f);
    EXPECT_NEAR(h, hs, 1e-3f);
    EXPECT_NEAR(t, tz, 1e-3f);
    // Over a list that misses the tails the height falls short.
    const std::vector<float> narrow = grid(0.4f, 1.2f, 200);
    std::vector<float> out(narrow.size());
    OCHSPC(200, narrow.data(), 3.0f, 14.0f, 2.5f, 2.0f, 6.0f, 1.5f, hs, tz, out.data());
    // The returned height comes from the listed frequencies alone, so cutting the range to 0.4 to
    // 1.2 must lower it, here by more than 0.1.
    EXPECT_LT(hs, std::sqrt(13.0f) - 0.1f);
}

TEST(GeneralGamma, HeightAndPeriodExact) {
    // The grid runs to 1e5 because the second moment converges slowly: an ordinate falling as w^-L
    // leaves w^(2 - L) to integrate, only w^-2.5 for L = 4.5. A short grid would make the period
    // come out too long.
    const std::vector<float> w = wide_grid(0.05f, 1e5f, 12000);
    const struct {
        float l, n;
    } shapes[] = {{5, 4}, {6, 3}, {4.5f, 5}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.l);
        std::vector<float> s(w.size());
        // Starting the status at 5 shows that success writes a 0.
        std::int32_t ierr = 5;
        GAMSPC(static_cast<int>(w.size()), w.data(), 3.0f, 7.0f, shape.l, shape.n, s.data(), ierr);
        EXPECT_EQ(ierr, 0);
        const Moments m = moments(w, s);
        EXPECT_NEAR(m.hs, 3.0f, 5e-3f);
        EXPECT_NEAR(m.tz, 7.0f, 1e-2f);
    }
}

TEST(GammaAndOchiHubble, ZeroFrequencyContributesNothing) {
    // The same list with and without a leading 0: the ordinate there is 0, every other one is
    // unchanged, and the Ochi-Hubble height and period stay finite and (nearly) the same.
    const std::vector<float> w = grid(0.02f, 4.0f, 400);
    std::vector<float> w0 = w;
    w0.insert(w0.begin(), 0.0f);
    // The -1 fill shows that the ordinate at zero frequency is written as 0, not skipped.
    std::vector<float> s(w.size()), s0(w0.size(), -1.0f);
    std::int32_t ierr = 5;
    GAMSPC(static_cast<int>(w.size()), w.data(), 3.0f, 7.0f, 5.0f, 4.0f, s.data(), ierr);
    GAMSPC(static_cast<int>(w0.size()), w0.data(), 3.0f, 7.0f, 5.0f, 4.0f, s0.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(s0[0], 0.0f);
    EXPECT_EQ(std::vector<float>(s0.begin() + 1, s0.end()), s);
    float hs = 0, tz = 0, hs0 = 0, tz0 = 0;
    OCHSPC(static_cast<int>(w.size()), w.data(), 3.0f, 14.0f, 2.5f, 2.0f, 6.0f, 1.5f, hs, tz,
           s.data());
    OCHSPC(static_cast<int>(w0.size()), w0.data(), 3.0f, 14.0f, 2.5f, 2.0f, 6.0f, 1.5f, hs0, tz0,
           s0.data());
    EXPECT_EQ(s0[0], 0.0f);
    EXPECT_EQ(std::vector<float>(s0.begin() + 1, s0.end()), s);
    ASSERT_TRUE(std::isfinite(hs0) && std::isfinite(tz0)) << hs0 << " " << tz0;
    // Only close agreement is asked for, since the extra point adds a thin trapezoid between 0 and
    // 0.02.
    EXPECT_NEAR(hs0, hs, 1e-4f);
    EXPECT_NEAR(tz0, tz, 1e-4f);
}

TEST(GammaShape, OutOfRangeIsRefusedWithAStatusAndAMessage) {
    // Message state outlives a single call, so it is reset here and again at the end to keep these
    // settings out of other tests.
    MessagResetForTests();
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
    // Every comparison with NaN is false, so a check written as "L <= 3" would let it through; the
    // range test has to ask whether L > 3 holds.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float tz, l, n;
        int ierr;
    } cases[] = {
        {"inside", 7.0f, 5.0f, 4.0f, 0},
        {"L = 3", 7.0f, 3.0f, 4.0f, -1},
        {"L below 3", 7.0f, 2.5f, 4.0f, -1},
        {"N = 0", 7.0f, 5.0f, 0.0f, -1},
        {"negative N", 7.0f, 5.0f, -2.0f, -1},
        {"L not a number", 7.0f, nan, 4.0f, -1},
        {"Tz = 0", 0.0f, 5.0f, 4.0f, -1},
        {"gamma functions overflow", 7.0f, 400.0f, 1.0f, -1},
    };
    const std::vector<float> w = {0.5f, 1.0f, 1.5f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The -7 fill marks the outputs: a refused call must leave them as they were.
        std::vector<float> s(3, -7.0f);
        std::int32_t ierr = 5;
        // One capture spans both calls, so the text must hold the messages of both routines. It is
        // collected before the checks and before the next round starts another capture.
        testing::internal::CaptureStdout();
        GAMSPC(3, w.data(), 3.0f, c.tz, c.l, c.n, s.data(), ierr);
        float m[3] = {-7.0f, -7.0f, -7.0f};
        int merr = 5;
        const std::vector<float> q = {1.0f, 1.0f, 1.0f};
        SPMOMG(3, w.data(), q.data(), 3.0f, c.tz, c.l, c.n, m, merr);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_EQ(merr, c.ierr);
        if (c.ierr == 0) {
            EXPECT_GT(s[1], 0.0f);
            EXPECT_GT(m[0], 0.0f);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(s, std::vector<float>(3, -7.0f));
            EXPECT_EQ(m[0], -7.0f);
            EXPECT_NE(out.find("ERROR IN INPUT TO S/R GAMSPC:"), std::string::npos) << out;
            EXPECT_NE(out.find("ERROR IN INPUT TO S/R SPMOMG:"), std::string::npos) << out;
            EXPECT_NE(out.find("NEEDS L > 3, N > 0 AND TZ > 0"), std::string::npos) << out;
        }
    }
    MessagResetForTests();
}

}  // namespace
}  // namespace quillane
