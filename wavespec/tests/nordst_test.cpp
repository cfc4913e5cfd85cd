// The Nordenstrom scatter model: the generated Tz axis and the conditional cell probabilities.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wavespec/wavespec.h"

namespace quillane {
namespace {

TEST(Nordtz, AxisPerDistribution) {
    const std::vector<float> tv = {5.0f, 10.0f};
    const struct {
        int tzdis;
        float first, last, dln;
    } cases[] = {
        {1, 2.7602f, 18.114f, 0.18814f},                                  // log-normal
        {0, 2.0f, 16.0f, static_cast<float>(std::log(8.0) / 10.0)},      // normal: 0.4 and 1.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tzdis);
        std::vector<float> tz(11), hlim(11);
        float dln = 0;
        NORDTZ(11, 2, c.tzdis, 3.0f, 100.0f, 0.2f, 0.1f, 100.0f, 1.0f, 1.0f, tv.data(), dln,
               tz.data(), hlim.data());
        EXPECT_NEAR(tz[0], c.first, 2e-4f);
        EXPECT_NEAR(tz[10], c.last, 2e-3f);
        EXPECT_NEAR(dln, c.dln, 1e-5f);
        for (int k = 1; k < 11; ++k) EXPECT_NEAR(std::log(tz[k] / tz[k - 1]), dln, 1e-5f);
        for (int k = 0; k < 11; ++k) EXPECT_NEAR(hlim[k], 0.1f * tz[k] * tz[k] / 6.2831855f, 1e-5f);
    }
    // The length scale multiplies the relation's Tz by sqrt(LEN / LCHAR).
    std::vector<float> tz(3), hlim(3);
    float dln;
    NORDTZ(3, 2, 0, 0.0f, 25.0f, 0.2f, 0.1f, 100.0f, 1.0f, 1.0f, tv.data(), dln, tz.data(), hlim.data());
    EXPECT_NEAR(tz[0], 10.0f, 1e-5f);
    EXPECT_NEAR(tz[2], 20.0f, 1e-4f);
    // A single Tz value: a step of 0, and its value and height limit are numbers.
    for (int tzdis : {0, 1}) {
        SCOPED_TRACE(tzdis);
        float one = -1, limit = -1;
        dln = -1;
        NORDTZ(1, 2, tzdis, 3.0f, 100.0f, 0.2f, 0.1f, 100.0f, 1.0f, 1.0f, tv.data(), dln, &one, &limit);
        EXPECT_EQ(dln, 0.0f);
        EXPECT_TRUE(std::isfinite(one) && one > 0.0f) << one;
        EXPECT_NEAR(limit, 0.1f * one * one / 6.2831855f, 1e-5f);
    }
}

TEST(Nordpr, CellProbabilities) {
    const std::vector<float> tv = {5.0f, 8.0f};
    std::vector<float> tz = {4.0f, 5.0f, 6.25f, 8.0f}, p(25 * 4, -1.0f);
    const float dln = std::log(1.25f);
    const float d = std::exp(dln / 2) - std::exp(-dln / 2);
    NORDPR(tz.data(), dln, 4, tv.data(), 2, 1.0f, 1.0f, 0.2f, 1.0f, 0, 1.0f, 1e-5f, p.data());
    // Row 1 has its median in column 2; row 2 in column 4.
    EXPECT_NEAR(p[1 * 25 + 0], d / (2.5066283f * 0.2f), 1e-6f);
    EXPECT_NEAR(p[3 * 25 + 1], d / (2.5066283f * 0.2f), 1e-6f);
    EXPECT_LT(p[0 * 25 + 0], p[1 * 25 + 0]);
    EXPECT_LT(p[2 * 25 + 0], p[1 * 25 + 0]);
    EXPECT_EQ(p[2], -1.0f);  // rows beyond the visual periods are untouched
    NORDPR(tz.data(), dln, 4, tv.data(), 2, 1.0f, 1.0f, 0.2f, 1.0f, 1, 1.0f, 1e-5f, p.data());
    const float sdln = std::sqrt(std::log(1.04f));
    EXPECT_NEAR(p[1 * 25 + 0], d / (2.5066283f * sdln), 1e-6f);
    EXPECT_NEAR(p[0 * 25 + 0], p[2 * 25 + 0], 1e-6f);  // symmetric in ln Tz
}

}  // namespace
}  // namespace quillane
