// Cosine-power spreading weights and the matching of result directions to a main direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr float kDeg = 0.017453292f;

TEST(Sprcos, CellWeights) {
    std::vector<float> theta = {-1.5707964f, 0.0f, 1.5707964f}, weight(3);
    float total = 0;
    SPRCOS(2, theta.data(), 3, weight.data(), total);
    EXPECT_NEAR(total, 1.5707964f, 1e-6f);
    EXPECT_NEAR(weight[0], 0.0908f, 1e-4f);
    EXPECT_NEAR(weight[1], 0.8183f, 1e-4f);
    EXPECT_NEAR(weight[2], 0.0908f, 1e-4f);
    // Exponent 0: proportional to the cell widths; directions beyond +-90 degrees are clamped.
    theta = {-2.0f, -0.5f, 0.5f};
    SPRCOS(0, theta.data(), 3, weight.data(), total);
    EXPECT_NEAR(theta[0], -1.5707964f, 1e-7f);
    EXPECT_NEAR(total, 3.1415927f, 1e-6f);
    const float edges[] = {-1.5707964f, -1.0353982f, 0.0f, 1.5707964f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(weight[i], (edges[i + 1] - edges[i]) / 3.1415927f, 1e-6f);
    // Odd exponent: the weights of cos^3 about the middle.
    theta = {-0.4f, 0.0f, 0.4f};
    SPRCOS(3, theta.data(), 3, weight.data(), total);
    EXPECT_NEAR(total, 4.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(weight[0], weight[2], 1e-7f);
    EXPECT_NEAR(weight[0] + weight[1] + weight[2], 1.0f, 1e-6f);
}

std::vector<float> radians(std::initializer_list<float> degrees) {
    std::vector<float> out;
    for (float d : degrees) out.push_back(d * kDeg);
    return out;
}

TEST(Dirmat, CosineSpreadingWrapsAndIgnoresDirectionsBehind) {
    // Main direction 10 degrees: 350 lies 20 degrees to one side, 30 to the other; 190 is behind.
    const std::vector<float> dirs = radians({30, 190, 350, 10});
    std::vector<float> weight(4, -1.0f);
    int ierr = 5;
    DIRMAT(0, 2, nullptr, nullptr, 4, dirs.data(), 10 * kDeg, 0.01f, weight.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(weight[0], 0.39001f, 1e-5f);  // the cell from 10 to 90 degrees of cos^2
    EXPECT_NEAR(weight[2], weight[0], 1e-6f);
    EXPECT_EQ(weight[1], 0.0f);
    EXPECT_NEAR(weight[0] + weight[2] + weight[3], 1.0f, 1e-6f);
}

void start_messages() {
    MessagResetForTests();
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
}

TEST(Dirmat, LongCrestedAndUserSpreading) {
    start_messages();
    const std::vector<float> dirs = radians({0, 45, 90, 135});
    std::vector<float> weight(4, -1.0f);
    int ierr = 5;
    DIRMAT(1, 0, nullptr, nullptr, 4, dirs.data(), 45 * kDeg, 0.01f, weight.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(weight, (std::vector<float>{0, 1, 0, 0}));
    // Two directions inside the tolerance: a mismatch.
    testing::internal::CaptureStdout();
    DIRMAT(1, 0, nullptr, nullptr, 4, dirs.data(), 22.5f * kDeg, 0.5f, weight.data(), ierr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ierr, -1);
    EXPECT_NE(out.find("Error in correspondence relative and main wave directions"), std::string::npos) << out;
    EXPECT_NE(out.find("Only    2 of    1 matches for main direction"), std::string::npos) << out;
    EXPECT_NE(out.find("22.5"), std::string::npos) << out;
    // User spreading: relative directions -45, 0, +45 with their weights.
    const std::vector<float> rel = radians({-45, 0, 45});
    const std::vector<float> wgt = {0.25f, 0.5f, 0.25f};
    DIRMAT(3, 0, rel.data(), wgt.data(), 4, dirs.data(), 90 * kDeg, 0.01f, weight.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(weight, (std::vector<float>{0, 0.25f, 0.5f, 0.25f}));
    DIRMAT(3, 0, rel.data(), wgt.data(), 4, dirs.data(), 80 * kDeg, 0.01f, weight.data(), ierr);
    EXPECT_EQ(ierr, -1);
    DIRMAT(1, 0, nullptr, nullptr, 0, dirs.data(), 0.0f, 0.01f, weight.data(), ierr);
    EXPECT_EQ(ierr, -1);
    MessagResetForTests();
}

}  // namespace
}  // namespace quillane
