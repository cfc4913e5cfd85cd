// The numerical routines of the long-term response: short-term distributions, level ranges,
// the Weibull fit and its levels, the tabulated distribution and the parametric sea states.
#include <algorithm>
#include <cmath>
#include <vector>

#include "statistics/longterm/longterm.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

class LtDist : public ResponseTest {
protected:
    void SetUp() override {
        ResponseTest::SetUp();
        LongtermResetForTests();
    }
};

TEST_F(LtDist, ShortTermExceedance) {
    const float rayleigh[2] = {0.7071068f, 5.0f}, slam[3] = {2.0f, 1.0f, 100.0f}, bad[3] = {0.0f, -1.0f, 1.0f};
    const struct {
        float x;
        const float* par;
        std::int32_t sw;
        float want;
    } cases[] = {
        {0.0f, rayleigh, 1, 1.0f},                  // zero level: not an error
        {-0.001f, rayleigh, 1, -1.0f},              // negative level
        {2.0f, rayleigh, 1, std::exp(-8.0f)},       // (2 / 0.7071068)^2 = 8
        {20.0f, rayleigh, 1, 0.0f},                 // exponent above 85
        {0.5f, slam, 2, 1.0f},                      // below the threshold
        {3.0f, slam, 2, std::exp(-1.0f)},           // (3 - 1) / 2
        {1.0f, bad, 1, -2.0f},
        {1.0f, bad, 2, -3.0f},
        {1.0f, slam, 7, -5.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(CDFSTD(c.x, c.par, c.sw), c.want, 1e-6f) << c.x << " " << c.sw;
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "ERROR INPUT TO S/R CDFSTD, X ="));
    EXPECT_TRUE(ToldAny(told, "UNKNOWN DISTRIBUTION IN S/R CDFSTD"));
}

TEST_F(LtDist, SlammingPeriodAndZeroTables) {
    // R = 1, V = 1, T = 1 at sea state 1 of direction 2: sigma = Hs / (L 2.828427).
    LtSeaTables& t = SEATAB();
    t.r[kLtCells] = t.v[kLtCells] = t.t[kLtCells] = 1.0f;
    float par[3] = {}, period = 0;
    const float cs[1] = {1.0f}, far[1] = {100.0f}, near[1] = {0.0f};
    STDPAR(1, 0, 2, 1, 2, 9.81f, 0.0f, 2.828427f, 1.0f, cs, far, period, par);
    EXPECT_EQ(par[2], 1e38f);   // (Z0 / sigma)^2 = 10000: no slams
    STDPAR(1, 0, 2, 1, 2, 9.81f, 0.0f, 2.828427f, 1.0f, cs, near, period, par);
    EXPECT_NEAR(period, std::sqrt(1.0f / 9.81f), 1e-6f);
    EXPECT_NEAR(par[0], 2.0f * 9.81f, 1e-4f);
    // Speed reduction with the zero scales of REDSPD: PSCALE 0 and no slams.
    STDPAR(1, 1, 2, 1, 2, 9.81f, 0.5f, 2.828427f, 1.0f, cs, near, period, par);
    EXPECT_EQ(par[0], 0.0f);
    EXPECT_EQ(par[2], 1e38f);
    // Zero tables: levels 0 (Rayleigh) and P0 (slamming).
    float lev[4] = {9, 9, 9, 9};
    std::int32_t ierr = 9;
    INIRSP(0, 0, 5, 1, 4, 9.81f, 10.0f, 1.0f, 1.0f, 0.0f, cs, lev, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lev[3], 0.0f);
    INIRSP(1, 0, 5, 2, 4, 9.81f, 10.0f, 1.0f, 1.0f, 0.5f, cs, lev, ierr);
    EXPECT_NEAR(lev[0], 2.0f * 0.25f * 9.81f, 1e-5f);
    EXPECT_NEAR(lev[3], lev[0], 1e-5f);
    INIRSP(0, 0, 5, 3, 4, 9.81f, 10.0f, 1.0f, 1.0f, 0.0f, cs, lev, ierr);
    EXPECT_EQ(ierr, -1);
}

TEST_F(LtDist, LevelRangeCheck) {
    const float x[3] = {1, 2, 3};
    const double q[3] = {0.5, 0.1, 1e-4};
    float factor = 1.0f;
    bool retry = true;
    std::int32_t ierr = 9;
    CHCKPR(x, q, 3, 0.0f, 1, 1e-4f * 1.0f, 1e-2f, factor, retry, ierr);   // exactly QLOW
    EXPECT_FALSE(retry);
    EXPECT_EQ(factor, 1.0f);
    // The target (QLOW + QHIGH) / 2 = 0.3 lies between the first two points.
    CHCKPR(x, q, 3, 0.0f, 1, 0.2f, 0.4f, factor, retry, ierr);
    EXPECT_TRUE(retry);
    const float y1 = std::log(-std::log(0.5f)), y2 = std::log(-std::log(0.1f)), yt = std::log(-std::log(0.3f));
    EXPECT_NEAR(factor, std::exp(std::log(2.0f) * (yt - y1) / (y2 - y1)) / 3.0f, 1e-5f);
    const double none[3] = {1.0, 1.0, 0.0};
    factor = 3.0f;
    CHCKPR(x, none, 3, 0.0f, 1, 0.2f, 0.4f, factor, retry, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(factor, 1.0f);
}

TEST_F(LtDist, WeibullFitOfExactPoints) {
    float x[10];
    double q[10];
    for (int k = 0; k < 10; ++k) {
        x[k] = 0.5f * static_cast<float>(k + 1);
        q[k] = std::exp(-std::pow(x[k] / 2.0, 1.5));
    }
    float par[4] = {};
    FITLTD(x, q, 10, 0.0f, 1, par);
    EXPECT_NEAR(par[0], 2.0f, 5e-4f);
    EXPECT_NEAR(par[1], 1.5f, 5e-4f);
    EXPECT_NEAR(par[2], 0.0f, 1e-3f);
    // Three-parameter: levels at or below the limit are skipped, the rest keep their weights.
    FITLTD(x, q, 10, 0.5f, 2, par);
    EXPECT_EQ(par[1], 0.5f);
    EXPECT_TRUE(ToldAny(Told(), "RSPLEV(   1 ) ="));
    // Two usable points: the dummy parameters and the warning.
    double few[10] = {0.5, 0.1, 0, 0, 0, 0, 0, 0, 0, 0};
    FITLTD(x, few, 10, 0.0f, 1, par);
    EXPECT_EQ(par[0], 1.0f);
    EXPECT_EQ(par[1], 1.0f);
    EXPECT_EQ(par[2], 0.0f);
    EXPECT_TRUE(ToldAny(Told(), "WARNING FROM S/R FITLTD: INSUFFICIENT DATA"));
    // A near-zero divisor: all points at one abscissa.
    const float same[3] = {1, 1, 1}, y[3] = {1, 2, 3}, w[3] = {1, 1, 1};
    float slope = 9, icpt = 9, resid = 9;
    std::int32_t ierr = 0;
    LSFIT(same, y, w, 1, 3, slope, icpt, resid, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(slope, 0.0f);
    EXPECT_TRUE(ToldAny(Told(), "ERROR FROM S/R LSFIT: FAILURE DUE"));
}

TEST_F(LtDist, DistributionAndLevels) {
    const float three[4] = {2.0f, 1.0f, 1.5f, 0.0f}, two[4] = {2.0f, 1.5f, 0.0f, 0.0f};
    EXPECT_EQ(CDFLTD(1.0f, three, 2), 1.0f);
    EXPECT_EQ(CDFLTD(1000.0f, two, 1), 0.0f);
    EXPECT_NEAR(CDFLTD(2.0f, two, 1), std::exp(-1.0f), 1e-6f);
    // 100 years at a mean period of 8 s.
    const float period = 8.0f, years = 100.0f;
    const std::int32_t sw = 1;
    float lev[10] = {};
    GETRSP(two, &period, 1, &years, 1, 2, &sw, 1.0f, lev);
    EXPECT_NEAR(lev[0], 14.634f, 5e-3f);
    // Probability 10^-4 with the dummy parameters (1, 1): n ln 10.
    const float dummy[4] = {1, 1, 0, 0}, m = -4.0f * 2.3025851f;
    GETRSP(dummy, &period, 1, &m, 1, 1, &sw, 3.0f, lev);
    EXPECT_NEAR(lev[0], 3.0f * 4.0f * 2.3025851f, 1e-4f);
    // Combination of no case with a period: period 0, parameters untouched.
    float out[4] = {7, 7, 7, 7}, tout = 9, zero = 0, one = 1;
    FITALL(two, &zero, &one, 1, 5.0f, 10, 1, 1, out, tout);
    EXPECT_EQ(tout, 0.0f);
    EXPECT_EQ(out[0], 7.0f);
    // One case: the refit gives the case back.
    FITALL(two, &period, &one, 1, 8.0f, 10, 1, 1, out, tout);
    EXPECT_EQ(tout, 8.0f);
    EXPECT_NEAR(out[0], 2.0f, 1e-3f);
    EXPECT_NEAR(out[1], 1.5f, 1e-3f);
}

TEST_F(LtDist, NearestPointInterpolation) {
    const float x[4] = {1, 2, 4, 8}, y[4] = {10, 20, 40, 80};
    const float t[6] = {2.0000005f, 0.5f, 10.0f, 3.9f, 2.1f, 5.0f};
    float r[6];
    std::int32_t st = 9;
    INTNEA(x, y, 4, t, r, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r[0], 20.0f);             // within 1e-6: the point itself
    EXPECT_NEAR(r[1], 5.0f, 1e-5f);     // before the first point
    EXPECT_NEAR(r[2], 100.0f, 1e-4f);   // beyond the last
    EXPECT_NEAR(r[3], 39.0f, 1e-4f);    // nearer the upper point
    EXPECT_NEAR(r[4], 21.0f, 1e-4f);    // nearer the lower point
    EXPECT_NEAR(r[5], 50.0f, 1e-4f);
    // Not ascending: the scan finds the same nearest point.
    const float xd[4] = {8, 4, 2, 1}, yd[4] = {80, 40, 20, 10};
    float rd = 0;
    const float td = 4.1f;
    INTNEA(xd, yd, 4, &td, &rd, 1, st);
    EXPECT_NEAR(rd, 41.0f, 1e-4f);
}

// Ascending targets are read in one walk of the points; it finds what the search of each target
// finds (targets in falling order), ties to equal points and both ends included.
TEST_F(LtDist, AscendingTargetsFindWhatEachSearchFinds) {
    const std::vector<float> x = {1, 2, 2, 2, 3, 5, 5, 8, 9, 9.5f}, y = {1, 3, 4, 5, 7, 11, 13, 20, 21, 24};
    std::vector<float> up;
    for (int k = 0; k <= 44; ++k) up.push_back(0.25f * static_cast<float>(k));   // 0 .. 11
    std::vector<float> down(up.rbegin(), up.rend()), r_up(up.size()), r_down(up.size());
    std::int32_t st = 9;
    const std::int32_t n = static_cast<std::int32_t>(x.size()), m = static_cast<std::int32_t>(up.size());
    INTNEA(x.data(), y.data(), n, up.data(), r_up.data(), m, st);
    INTNEA(x.data(), y.data(), n, down.data(), r_down.data(), m, st);
    std::reverse(r_down.begin(), r_down.end());
    EXPECT_EQ(r_up, r_down);
    EXPECT_EQ(r_up[8], 3.0f);     // 2: the first of the equal points
    EXPECT_EQ(r_up[20], 11.0f);   // 5: the first of the equal points
    EXPECT_EQ(r_up[38], 24.0f);   // 9.5: the last point
}

TEST_F(LtDist, TabulatedCombinationWeighsByRate) {
    // Two cases with the same table and equal P / T: the combination is that table.
    const std::int32_t nr = 4;
    std::vector<float> x = {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<float> y = {1, 2, 3, 4, 1, 2, 3, 4};
    const float periods[2] = {5, 10}, prb[2] = {0.5f, 1.0f};
    const std::int32_t ex[2] = {2, 3};
    const float targets[2] = {1.5f, 4.0f};
    float tout = 0;
    LTDTAB(x.data(), y.data(), periods, prb, 2, 4.0f, nr, ex, targets, 2, tout);
    EXPECT_NEAR(tout, 5.0f, 1e-5f);
    EXPECT_NEAR(x[8], 2.0f, 1e-4f);
    EXPECT_NEAR(x[9], 3.0f, 1e-4f);
    EXPECT_NEAR(x[13], 1.5f, 1e-4f);
    EXPECT_NEAR(x[14], 4.0f, 1e-4f);
    const float nop[2] = {0, 0};
    tout = 7;
    LTDTAB(x.data(), y.data(), nop, prb, 2, 4.0f, nr, ex, targets, 2, tout);
    EXPECT_EQ(tout, 0.0f);
}

TEST_F(LtDist, SeaStateProbabilitiesAreCachedByDirection) {
    // One visual-period class of probability 1, two Tz classes, two Hs classes of width 1.
    const float ptv[1] = {1}, h0[1] = {0}, hch[1] = {1}, gam[1] = {1};
    std::vector<float> ctv(625, 0.0f);
    ctv[0] = 0.6f;    // CTV(1, 1)
    ctv[25] = 0.4f;   // CTV(2, 1)
    const float tzl[2] = {10.0f, 0.4f};   // the second class lies below the first midpoint
    const int before = PrseasBuildsForTests();
    auto p = [&](std::int32_t dir, std::int32_t cell) {
        return PRSEAS(dir, cell, 1, 1.0f, tzl, ctv.data(), 1, ptv, h0, hch, gam, 2, 2.0f, 1.0f, 1.0f, 2);
    };
    EXPECT_NEAR(p(3, 1), 0.6f * (1.0f - std::exp(-1.0f)), 1e-6f);
    EXPECT_NEAR(p(3, 2), 0.6f * (std::exp(-1.0f) - std::exp(-2.0f)), 1e-6f);
    EXPECT_EQ(PrseasBuildsForTests() - before, 1);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_EQ(p(3, 4), 0.0f);
    EXPECT_TRUE(ToldAny(Told(), "is low: DPRSUM ="));
    p(4, 1);
    p(3, 1);
    EXPECT_EQ(PrseasBuildsForTests() - before, 3);
    EXPECT_EQ(PRSEAS(3, 1, 2, 1.0f, tzl, ctv.data(), 1, ptv, h0, hch, gam, 2, 2.0f, 1.0f, 1.0f, 2), 0.0f);
    EXPECT_EQ(PrseasBuildsForTests() - before, 3);
}

}  // namespace
}  // namespace quillane::rsptest
