// The Hermite transformation: validity of the moments, levels of normal fractiles, and the real
// root of the cubic.
#include <gtest/gtest.h>

#include <cmath>

#include "rararud/rararud.h"

namespace quillane {
namespace {

TEST(Hermite, ValidityOfMoments) {
    const struct {
        const char* what;
        double s, a3, a4;
        int mode, status;
    } cases[] = {
        {"gaussian mode 1", 1, 0, 3, 1, 0},
        {"gaussian mode 2", 1, 0, 3, 2, 0},
        {"moment test before the gaussian test", 1, 1.3, 3, 1, 1},
        {"no spread", 0, 0, 3, 1, 1},
        {"no kurtosis", 1, 0, 0, 2, 1},
        {"hardening", 1, 0.3, 3.5, 1, 0},
        {"hardening mode 2", 1, 0.3, 3.5, 2, 0},
        {"hardening, very heavy tails", 1, 0, 40, 1, 1},
        {"softening", 1, 0.1, 2.8, 1, 0},
        {"softening, mild skew", 1, 0.4, 2.8, 1, 0},
        {"softening, strong skew", 1, 1.0, 2.8, 1, 1},
        {"softening, strong skew mode 2", 1, 1.0, 2.8, 2, 1},
    };
    for (const auto& c : cases) {
        int status = 0;
        DISHMC(c.s, c.a3, c.a4, c.mode, status);
        EXPECT_EQ(status, c.status) << c.what;
    }
    int status = 7;
    DISHMC(1, 0, 3, 1, status);
    EXPECT_EQ(status, 7);  // a pass leaves the status alone
}

// Inverts the level back to the fractile through the model's own polynomial.
TEST(Hermite, LevelsOfFractiles) {
    double x = 0;
    int status = -1;
    DISHMX(2.0, 3.0, 0.0, 3.0, 1, 1.5, x, status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(x, 6.5);
    DISHMX(2.0, 3.0, 0.0, 3.0 + 1e-7, 1, 1.5, x, status);
    EXPECT_DOUBLE_EQ(x, 6.5);
    // Hardening: u = 0 with no skew gives the mean; skew makes +u and -u asymmetric; modes agree.
    DISHMX(2.0, 3.0, 0.0, 3.0 + 1e-5, 1, 0.0, x, status);
    EXPECT_DOUBLE_EQ(x, 2.0);
    double up1, lo1, up2;
    DISHMX(2.0, 3.0, 0.3, 4.0, 1, 2.0, up1, status);
    DISHMX(2.0, 3.0, 0.3, 4.0, 1, -2.0, lo1, status);
    DISHMX(2.0, 3.0, 0.3, 4.0, 2, 2.0, up2, status);
    EXPECT_GT(up1 - 2.0, 2.0 - lo1);
    EXPECT_DOUBLE_EQ(up1, up2);
    // Softening: the standardized level solves u = z - h3 (z^2 - 1) - h4 (z^3 - 3z).
    const double a3 = 0.1, a4 = 2.8;
    const double h3 = a3 / 6, h4 = (a4 - 3) / 24;
    for (double u : {-2.0, 0.5, 2.5}) {
        DISHMX(1.0, 2.0, a3, a4, 1, u, x, status);
        EXPECT_EQ(status, 0);
        const double z = (x - 1.0) / 2.0;
        EXPECT_NEAR(z - h3 * (z * z - 1) - h4 * (z * z * z - 3 * z), u, 1e-9) << u;
    }
    DISHMX(1.0, 0.0, a3, a4, 1, 1.0, x, status);
    EXPECT_EQ(status, 1);
}

TEST(Hermite, CubicRoots) {
    double z = 99;
    int status = 0;
    DISCUB(1, -6, 12, -8, z, status);  // (z - 2)^3
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(z, 2.0, 1e-12);
    z = 99;
    DISCUB(1, 0, -1, 0, z, status);  // z^3 - z: three real roots
    EXPECT_EQ(status, 1);
    EXPECT_EQ(z, 99);
    status = 0;
    DISCUB(2, 0, 2, -4, z, status);  // 2 (z - 1)(z^2 + z + 2)
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(z, 1.0, 1e-12);
}

}  // namespace
}  // namespace quillane
