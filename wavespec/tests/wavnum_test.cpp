// Wave numbers and the conversion of angular frequencies to wave periods and wave lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "wavespec/wavespec.h"

namespace quillane {
namespace {

TEST(Wavnum, NewtonIterationAndDeepWater) {
    const struct {
        float w, g, depth, k;
        int iter;
    } cases[] = {
        {1.0f, 9.81f, 10.0f, 0.12158f, 4},
        {1.0f, 9.81f, 0.0f, 0.101937f, 0},             // deep water by depth
        {1.0f, 1.0f, 20.0f, 1.0f, 0},                  // depth * k0 exactly 20
        {0.0f, 9.81f, 10.0f, 0.0f, 1000},
        {1.0f, 0.0f, 10.0f, 0.0f, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        float k = -1;
        int iter = -1;
        WAVNUM(c.w, k, c.g, c.depth, 0.0f, iter);
        EXPECT_NEAR(k, c.k, 2e-5f);
        EXPECT_EQ(iter, c.iter);
    }
    // The result satisfies the dispersion relation in shallow water.
    for (float depth : {2.0f, 5.0f, 30.0f}) {
        float k;
        int iter;
        WAVNUM(0.8f, k, 9.81f, depth, 1e-6f, iter);
        EXPECT_NEAR(0.8f * 0.8f, 9.81f * k * std::tanh(k * depth), 1e-4f) << depth;
    }
}

int gravity_reads = 0;
float stored_gravity = 9.81f;
void settings_stand_in(std::string_view key, float& value) {
    if (key == "GRAVITY") {
        ++gravity_reads;
        value = stored_gravity;
    }
}

TEST(Abscnv, PeriodsLengthsAndReversal) {
    SetWavespecSettingReader(settings_stand_in);
    gravity_reads = 0;
    stored_gravity = 9.81f;
    std::vector<float> x = {0.5f, 1.0f, 2.0f}, y = {1, 2, 3};
    ABSCNV(2, 0.0f, 3, x.data(), y.data());
    EXPECT_NEAR(x[0], 3.1416f, 1e-4f);
    EXPECT_NEAR(x[1], 6.2832f, 1e-4f);
    EXPECT_NEAR(x[2], 12.566f, 1e-3f);
    EXPECT_EQ(y, (std::vector<float>{3, 2, 1}));
    // Wave lengths: deep water 2 pi g / w^2; finite depth through the wave number.
    x = {1.0f, 2.0f};
    y = {5, 6};
    ABSCNV(3, 0.0f, 2, x.data(), y.data());
    EXPECT_NEAR(x[0], 6.2831853f * 9.81f / 4.0f, 1e-3f);
    EXPECT_NEAR(x[1], 6.2831853f * 9.81f, 1e-3f);
    EXPECT_EQ(y, (std::vector<float>{6, 5}));
    EXPECT_NEAR(ABSVAL(3, 1.0f, 10.0f), 6.2831853f / 0.12158f, 1e-2f);
    // Other kinds leave both lists alone; one value is converted in place.
    x = {1.0f, 2.0f};
    ABSCNV(1, 0.0f, 2, x.data(), y.data());
    EXPECT_EQ(x, (std::vector<float>{1.0f, 2.0f}));
    x = {2.0f};
    ABSCNV(2, 0.0f, 1, x.data(), y.data());
    EXPECT_NEAR(x[0], 3.14159f, 1e-5f);
    SetWavespecSettingReader(nullptr);
}

TEST(Abscnv, WaveLengthsFollowTheGravitySetting) {
    SetWavespecSettingReader(settings_stand_in);
    stored_gravity = 9.81f;
    EXPECT_NEAR(ABSVAL(3, 1.0f, 0.0f), 61.638f, 1e-2f);
    // The setting changes (feet and seconds): later conversions use the new value at once.
    stored_gravity = 32.174f;
    EXPECT_NEAR(ABSVAL(3, 1.0f, 0.0f), 202.15f, 1e-2f);
    float k;
    int iter;
    WAVNUM(1.0f, k, 32.174f, 30.0f, 0.0f, iter);
    EXPECT_NEAR(ABSVAL(3, 1.0f, 30.0f), 6.2831853f / k, 1e-3f);
    // A whole curve reads the setting once.
    gravity_reads = 0;
    std::vector<float> x = {0.5f, 1.0f, 2.0f}, y = {1, 2, 3};
    ABSCNV(3, 0.0f, 3, x.data(), y.data());
    EXPECT_EQ(gravity_reads, 1);
    EXPECT_NEAR(x[1], 202.15f, 1e-2f);
    // Without a settings store the usual 9.81 holds.
    SetWavespecSettingReader(nullptr);
    EXPECT_NEAR(ABSVAL(3, 1.0f, 0.0f), 61.638f, 1e-2f);
}

}  // namespace
}  // namespace quillane
