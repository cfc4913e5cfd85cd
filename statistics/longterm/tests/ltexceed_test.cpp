// The exceedance sums of the long-term drivers: the exponential against one in long double,
// the exact branches of the Rayleigh exceedance, and the eight-lane sums against the level by
// level sums through CDFSTD.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "interface_file/obmcon.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltexceed.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

using lt::SeaSum;
using lt::SumsPath;

// The float nearest to exp(-e), from long double.
float Nearest(float e) { return static_cast<float>(std::exp(-static_cast<long double>(e))); }

TEST(LtExceed, ExponentialAtChosenArguments) {
    const float eps = OBMCON(1);
    const float cases[] = {0.0f,
                           eps,
                           1e-30f,
                           1e-3f,
                           0.5f,
                           1.0f,
                           0.6931472f,   // near ln 2: the reduced argument changes sides
                           0.34657359f,  // near ln 2 / 2
                           10.0f,
                           std::nextafter(85.0f, 0.0f),
                           85.0f,
                           std::nextafter(85.0f, 100.0f),
                           87.33654f,   // close to the smallest normal float
                           87.33655f,
                           88.0f,       // subnormal results
                           100.0f,
                           103.0f};
    for (const float e : cases) EXPECT_EQ(lt::NegExp(e), Nearest(e)) << e;
    EXPECT_EQ(lt::NegExp(0.0f), 1.0f);
    EXPECT_GT(lt::NegExp(85.0f), std::numeric_limits<float>::min());
}

TEST(LtExceed, ExponentialIsTheNearestFloat) {
    // Five million arguments over the range the sums use, uniform and logarithmic. All but at
    // most one (none with this seed) must give the float nearest to exp(-e).
    std::mt19937_64 gen(20261217);
    std::uniform_real_distribution<float> uniform(0.0f, 85.0f);
    std::uniform_real_distribution<double> exponent(-30.0, std::log10(85.0));
    std::int64_t missed = 0;
    float first = -1.0f;
    for (int i = 0; i < 5'000'000; ++i) {
        const float e = i % 5 == 4 ? static_cast<float>(std::pow(10.0, exponent(gen))) : uniform(gen);
        if (lt::NegExp(e) != Nearest(e)) {
            if (missed++ == 0) first = e;
        }
    }
    EXPECT_LE(missed, 1) << "first at e = " << first;
}

TEST(LtExceed, RayleighBranches) {
    const float eps = OBMCON(1);
    // The largest level whose exponent stays at or below 85, and the next one.
    float x = 9.2f;
    while (x * x <= 85.0f) x = std::nextafter(x, 100.0f);
    const float over = x, under = std::nextafter(x, 0.0f);
    const struct {
        float x, p, want;
    } cases[] = {
        {0.0f, 1.0f, 1.0f},                              // level 0
        {eps / 2, 1e-30f, 1.0f},                         // level below eps, whatever the scale
        {1e-20f, 1.0f, 1.0f},                            // exponent 1e-40 <= eps
        {1e-19f, 1.0f, 1.0f},                            // exponent 1e-38 <= eps
        {2.0f, 0.7071068f, Nearest((2.0f / 0.7071068f) * (2.0f / 0.7071068f))},
        {under, 1.0f, Nearest(under * under)},           // last level with a value
        {over, 1.0f, 0.0f},                              // exponent above 85
        {std::numeric_limits<float>::infinity(), 1.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(RayleighExceedance(c.x, c.p, eps), c.want) << c.x << " / " << c.p;
    EXPECT_GT(RayleighExceedance(under, 1.0f, eps), 0.0f);
}

class LtSums : public ResponseTest {
protected:
    void SetUp() override {
        ResponseTest::SetUp();
        LongtermResetForTests();
    }
};

// The sums level by level through CDFSTD: what AddSeaState does where the kernel does not apply.
SeaSum Reference(const std::vector<float>& x, const float* par, std::int32_t iswstd, double w, bool ascending,
                 bool table, std::vector<double>& q) {
    return lt::AddSeaState(x.data(), static_cast<std::int32_t>(x.size()), par, iswstd, OBMCON(1), w, ascending,
                           false, table, q.data());
}

TEST_F(LtSums, EightLanesEqualTheLevelByLevelSums) {
    const float eps = OBMCON(1);
    auto grid = [](int n, float top) {
        std::vector<float> x(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k) x[k - 1] = static_cast<float>(k) * top / static_cast<float>(n);
        return x;
    };
    std::vector<float> shuffled = grid(37, 12.0f);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<float> negative = grid(21, 3.0f);
    negative[12] = -0.5f;
    const struct {
        const char* what;
        std::vector<float> x;
        float par[3];
        std::int32_t iswstd;
        bool table;
    } cases[] = {
        {"13 levels, the last ones beyond the cut-off", grid(13, 6.0f), {0.55f, 7.0f, 0}, 1, false},
        {"1000 levels", grid(1000, 3.4f), {0.31f, 6.5f, 0}, 1, true},
        {"one level", {0.4f}, {0.5f, 7.0f, 0}, 1, false},
        {"a level 0 first", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, {0.25f, 7.0f, 0}, 1, false},
        {"not ascending: zeros amid the levels", shuffled, {1.0f, 7.0f, 0}, 1, false},
        {"a negative level, fit", negative, {0.8f, 7.0f, 0}, 1, false},
        {"a negative level, table", negative, {0.8f, 7.0f, 0}, 1, true},
        {"scale 0", grid(20, 2.0f), {0.0f, 7.0f, 0}, 1, false},
        {"slamming", grid(19, 8.0f), {1.5f, 2.0f, 30.0f}, 2, false},
        {"unknown distribution", grid(9, 1.0f), {0.5f, 7.0f, 0}, 3, false},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<std::int32_t>(c.x.size());
        const bool ascending = std::is_sorted(c.x.begin(), c.x.end());
        const bool nonnegative = std::all_of(c.x.begin(), c.x.end(), [](float v) { return v >= 0.0f; });
        // Two sea states after one another onto the same sums.
        std::vector<double> want(c.x.size(), 0.0), got(c.x.size(), 0.0);
        SeaSum w1 = Reference(c.x, c.par, c.iswstd, 0.0375, ascending, c.table, want);
        SeaSum g1 = lt::AddSeaState(c.x.data(), n, c.par, c.iswstd, eps, 0.0375, ascending, nonnegative, c.table, got.data());
        const float second[3] = {c.par[0] * 1.7f, c.par[1], c.par[2]};
        SeaSum w2 = Reference(c.x, second, c.iswstd, 0.11, ascending, c.table, want);
        SeaSum g2 = lt::AddSeaState(c.x.data(), n, second, c.iswstd, eps, 0.11, ascending, nonnegative, c.table, got.data());
        EXPECT_EQ(g1, w1) << c.what;
        EXPECT_EQ(g2, w2) << c.what;
        for (std::size_t k = 0; k < c.x.size(); ++k) ASSERT_EQ(got[k], want[k]) << c.what << ", level " << k;
    }
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "ERROR INPUT TO S/R CDFSTD, X ="));
    EXPECT_TRUE(ToldAny(told, "ERROR INPUT TO S/R CDFSTD, PARSTD(1) ="));
    EXPECT_TRUE(ToldAny(told, "UNKNOWN DISTRIBUTION IN S/R CDFSTD"));
}

TEST_F(LtSums, EveryVectorWidthGivesTheSameSums) {
    // Each width the processor has against the level by level sums: lengths around the steps of
    // 32 and 64 levels, scales that end the levels early, late or not at all, levels out of order.
    const float eps = OBMCON(1);
    std::mt19937 gen(11);
    const struct {
        std::int32_t n;
        float top, p;
        bool shuffle;
    } cases[] = {{1, 1.0f, 0.5f, false},    {7, 2.0f, 0.3f, false},    {10, 2.5f, 0.3f, false},
                 {31, 4.0f, 0.45f, false},  {40, 4.0f, 0.45f, false},
                 {32, 4.0f, 0.45f, false},  {33, 4.0f, 0.45f, false},  {64, 4.0f, 0.45f, false},
                 {65, 4.0f, 0.45f, false},  {100, 9.0f, 0.2f, false},
                 {1000, 3.0f, 0.33f, false}, {1000, 3.0f, 2.0f, false}, {77, 5.0f, 0.4f, true}};
    for (const SumsPath path : {SumsPath::kBase, SumsPath::kAvx2, SumsPath::kAvx512}) {
        for (const auto& c : cases) {
            std::vector<float> x(static_cast<std::size_t>(c.n));
            for (std::int32_t k = 1; k <= c.n; ++k) x[k - 1] = static_cast<float>(k) * c.top / static_cast<float>(c.n);
            if (c.shuffle) std::shuffle(x.begin(), x.end(), gen);
            const bool ascending = std::is_sorted(x.begin(), x.end());
            const float par[2] = {c.p, 7.0f};
            std::vector<double> want(x.size(), 0.25), got(x.size(), 0.25);
            Reference(x, par, 1, 0.3, ascending, false, want);
            if (!lt::RayleighSumsOn(path, x.data(), c.n, c.p, eps, 0.3, ascending, got.data())) {
                EXPECT_NE(path, SumsPath::kBase);
                break;   // the processor lacks this width
            }
            for (std::size_t k = 0; k < x.size(); ++k)
                ASSERT_EQ(got[k], want[k]) << static_cast<int>(path) << ": " << c.n << " levels, level " << k;
        }
    }
}

TEST_F(LtSums, EveryVectorWidthGivesTheSameValuesForManySeaStates) {
    // Ten levels (and three, and 33) of 101 sea states: full steps of sea states and a padded one.
    const float eps = OBMCON(1);
    std::vector<float> scales(101);
    for (std::size_t c = 0; c < scales.size(); ++c) scales[c] = 0.05f + 0.005f * static_cast<float>(c);
    for (const std::int32_t n : {10, 3, 33}) {
        std::vector<float> x(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) x[k] = static_cast<float>(k) * 0.11f;   // level 0 first
        for (const SumsPath path : {SumsPath::kBase, SumsPath::kAvx2, SumsPath::kAvx512}) {
            std::vector<float> got(x.size() * scales.size(), -1.0f);
            if (!lt::RayleighValuesOn(path, x.data(), n, scales.data(), 101, eps, got.data())) continue;
            for (std::size_t c = 0; c < scales.size(); ++c)
                for (std::size_t k = 0; k < x.size(); ++k)
                    ASSERT_EQ(got[k * scales.size() + c], RayleighExceedance(x[k], scales[c], eps))
                        << static_cast<int>(path) << ": " << n << " levels, sea state " << c << ", level " << k;
        }
    }
}

TEST_F(LtSums, WhatEachCaseAdds) {
    // The outcomes the driver acts on, with the sums they leave.
    const float eps = OBMCON(1);
    const std::vector<float> x = {0.5f, 1.0f, 2.0f, 20.0f, 30.0f};
    const float rayleigh[2] = {1.0f, 7.0f}, zero[2] = {0.0f, 7.0f};
    std::vector<double> q(x.size(), 0.5);
    EXPECT_EQ(lt::AddSeaState(x.data(), 5, rayleigh, 1, eps, 2.0, true, true, false, q.data()), SeaSum::kCounted);
    const std::vector<double> want = {0.5 + static_cast<double>(Nearest(0.25f)) * 2.0, 0.5 + static_cast<double>(Nearest(1.0f)) * 2.0,
                                      0.5 + static_cast<double>(Nearest(4.0f)) * 2.0, 0.5, 0.5};
    EXPECT_EQ(q, want);
    EXPECT_EQ(lt::AddSeaState(x.data(), 5, zero, 1, eps, 2.0, true, true, false, q.data()), SeaSum::kLeftOut);
    EXPECT_EQ(q, want);
    EXPECT_EQ(lt::AddSeaState(x.data(), 5, rayleigh, 4, eps, 2.0, true, true, false, q.data()), SeaSum::kEndRun);
    EXPECT_EQ(q[1], want[1]);
    // A negative level ends the sea state's levels with the fit, and is passed over without it;
    // the sea state counts either way.
    const std::vector<float> negative = {0.5f, -1.0f, 2.0f};
    const double a = static_cast<double>(Nearest(0.25f)), b = static_cast<double>(Nearest(4.0f));
    for (const bool table : {false, true}) {
        std::vector<double> s(3, 0.0);
        EXPECT_EQ(lt::AddSeaState(negative.data(), 3, rayleigh, 1, eps, 1.0, false, false, table, s.data()),
                  SeaSum::kCounted);
        EXPECT_EQ(s, (std::vector<double>{a, 0.0, table ? b : 0.0})) << table;
    }
}

}  // namespace
}  // namespace quillane::rsptest
