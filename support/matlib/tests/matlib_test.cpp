// Tests of the single-precision mathematics utilities and the machine constants they use.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "interface_file/obmcon.h"
#include "support/matlib/matlib.h"

namespace quillane {
namespace {

// Checks the mathematics helpers against tables of inputs with hand-worked results, and the
// machine constants against their bit patterns. Most results are compared exactly, because the
// expected values are given or computed in the same single precision; INTLIN is allowed a small
// rounding difference. Outputs that must stay unwritten are filled beforehand with a value the
// routine would not produce, such as NaN or 9.
TEST(Obmcon, TableHoldsTheFixedBitPatterns) {
    const std::uint32_t bits[5] = {0x00800001u, 0x7F000000u, 0x33800000u, 0x34000000u, 0x3E9A2099u};
    // OBMCON counts from 1 and the array from 0. Comparing bits shows a difference even in the
    // last place.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(OBMCON(i)), bits[i - 1]) << i;
    EXPECT_EQ(OBMCON(2), 1.7014118E+38f);
    // The same value as the limit below which OMGPER returns zero.
    EXPECT_EQ(OBMCON(3), 5.9604645E-08f);
}

// One call of INTLIN with its outcome; below and above are passed as optB and optA.
struct IntlinCase {
    const char* name;
    std::string below, above;
    std::vector<float> x, y;
    float xv;
    int status;
    float yv;   // NaN: y must not be written
};

TEST(Intlin, InterpolatesExtrapolatesAndRejectsBadTables) {
    const float kUntouched = std::numeric_limits<float>::quiet_NaN();
    // The falling second interval makes a wrong slope visible: at 3 the value is 20 + 1 * (-20) /
    // 2 = 10, and above the table at 6 it is -20.
    const std::vector<float> x = {1, 2, 4}, y = {10, 20, 0};
    // The bad tables separate what is looked at from what is not: {1, 3, 2} at 3.5 reaches the
    // faulty second pair and fails, while {1, 2, 0} at 1.5 stops at the first pair and succeeds.
    const std::vector<IntlinCase> cases = {
        {"inside first interval", "CONSTANT", "CONSTANT", x, y, 1.5f, 0, 15},
        {"inside second interval", "CONST", "CONST", x, y, 3.0f, 0, 10},
        {"at first abscissa", "CONSTANT", "CONSTANT", x, y, 1.0f, 0, 10},
        {"at last abscissa", "CONSTANT", "CONSTANT", x, y, 4.0f, 0, 0},
        {"below held", "CONSTANT", "CONSTANT", x, y, 0.0f, 1, 10},
        {"below extrapolated", "LINEAR", "CONSTANT", x, y, 0.0f, 1, 0},
        {"below extrapolated lower case", "lin", "", x, y, 0.5f, 1, 5},
        {"above held", "CONSTANT", "CONSTANT", x, y, 6.0f, 2, 0},
        {"above held lower case", "", "c", x, y, 6.0f, 2, 0},
        {"above extrapolated by default", "CONSTANT", "LINEAR", x, y, 6.0f, 2, -20},
        {"one point", "CONSTANT", "CONSTANT", {1}, {5}, 1.0f, -1, kUntouched},
        {"decreasing before x", "CONSTANT", "CONSTANT", {1, 3, 2}, {1, 2, 3}, 3.5f, -2, kUntouched},
        {"repeated abscissa", "CONSTANT", "CONSTANT", {1, 1, 2}, {1, 2, 3}, 1.0f, -2, kUntouched},
        {"decreasing after x is not seen", "CONSTANT", "CONSTANT", {1, 2, 0}, {1, 3, 0}, 1.5f, 0, 2},
        {"below held ignores the order", "CONSTANT", "CONSTANT", {3, 2}, {7, 8}, 1.0f, 1, 7},
        {"below extrapolated needs order", "L", "CONSTANT", {3, 2}, {7, 8}, 1.0f, -2, kUntouched},
    };
    for (const IntlinCase& c : cases) {
        float yv = kUntouched;
        // Not a status INTLIN returns, so a missing assignment is noticed.
        int status = 99;
        INTLIN(c.below, c.above, static_cast<std::int32_t>(c.x.size()), c.x.data(), c.y.data(), c.xv, yv,
               status);
        EXPECT_EQ(status, c.status) << c.name;
        // NaN is unequal even to itself, so an untouched yv has to be recognised with isnan.
        if (std::isnan(c.yv)) {
            EXPECT_TRUE(std::isnan(yv)) << c.name;
        } else {
            EXPECT_FLOAT_EQ(yv, c.yv) << c.name;
        }
    }
}

TEST(Brksrc, EveryConventionAtAndBetweenBoundaries) {
    // Three boundaries make two intervals, 0 to 1 and 1 to 2, hence n = 2 in nearly all cases.
    const float x[3] = {0, 1, 2};
    struct Case { const char* conv; float v; std::int32_t n; std::int32_t expected; };
    // The boundary values 0, 1 and 2 are where the conventions part: at 2, "[" gives 3 (above) but
    // "[+" gives 2, and at 0, "]" gives 0 (below) but "+]" gives 1.
    const Case cases[] = {
        {"[", 2.0f, 2, 3},  {"[+", 2.0f, 2, 2}, {"]", 2.0f, 2, 2},   {"+]", 2.0f, 2, 2},
        {"[", 0.0f, 2, 1},  {"]", 0.0f, 2, 0},  {"+]", 0.0f, 2, 1},  {"[+", 0.0f, 2, 1},
        {"[", 0.5f, 2, 1},  {"[+", 0.5f, 2, 1}, {"]", 0.5f, 2, 1},   {"+]", 0.5f, 2, 1},
        {"[", 1.0f, 2, 2},  {"]", 1.0f, 2, 1},  {"[", -1.0f, 2, 0},  {"+]", -1.0f, 2, 0},
        {"[", 3.0f, 2, 3},  {"]", 3.0f, 2, 3},  {"[+", 3.0f, 2, 3},  {"[ ", 1.5f, 2, 2},
        {"[+  ", 2.0f, 2, 2}, {"[x", 2.0f, 2, 3}, {"]  ", 1.0f, 2, 1}, {"(", 0.5f, 2, -2},
        {"", 0.5f, 2, -2},  {"]x", 0.5f, 2, -2}, {"[", 0.5f, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BRKSRC(c.conv, c.v, c.n, x), c.expected) << '"' << c.conv << "\" v=" << c.v << " n=" << c.n;
    }
}

TEST(Mxmult, ColumnMajorProductAndEmptyInnerDimension) {
    // A = [1 2 3; 4 5 6] (2x3), B = [1 0; 0 1; 2 -1] (3x2), R = [7 -1; 16 -1].
    const float a[6] = {1, 4, 2, 5, 3, 6};
    const float b[6] = {1, 0, 2, 0, 1, -1};
    float r[4] = {};
    // First column of R: 1*1 + 2*0 + 3*2 = 7 and 4*1 + 5*0 + 6*2 = 16. The columns follow each
    // other in r, so 7 and 16 come first.
    MXMULT(a, b, r, 2, 3, 2);
    const float expected[4] = {7, 16, -1, -1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], expected[i]) << i;

    float cleared[4] = {9, 9, 9, 9};
    // An inner dimension of 0 still writes all four elements, as empty sums.
    MXMULT(a, b, cleared, 2, 0, 2);
    for (float v : cleared) EXPECT_EQ(v, 0.0f);

    float untouched[4] = {9, 9, 9, 9};
    // With no rows or no columns there is no element to write, so the nines must survive.
    MXMULT(a, b, untouched, 0, 3, 2);
    MXMULT(a, b, untouched, 2, 3, 0);
    for (float v : untouched) EXPECT_EQ(v, 9.0f);
}

TEST(Angcnv, CodesAndFactors) {
    struct Case { const char* code; float angle; float expected; };
    // A trailing blank is ignored, but a leading blank or lower-case letters make the code unknown
    // and give 0.
    const Case cases[] = {
        {"R2D", 1.0f, 57.2957763671875f},
        {"D2R", 1.0f, 0.0174532924f},
        {"D2R ", 180.0f, 180.0f * 0.0174532924f},
        {"R2D", 0.5f, 0.5f * 57.2957763671875f},
        {"r2d", 1.0f, 0.0f},
        {"DEG", 1.0f, 0.0f},
        {" R2D", 1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(ANGCNV(c.code, c.angle), c.expected) << '"' << c.code << '"';
    // Adding one to the bits gives the next float up, so the factor lies exactly one step below
    // 57.29578f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ANGCNV("R2D", 1.0f)) + 1, std::bit_cast<std::uint32_t>(57.29578f));
}

TEST(Omgper, BothDirectionsAndTheZeroGuard) {
    struct Case { float x; float expected; };
    // The limit itself, 5.9604645E-08, still counts as zero, while 1.0e-7 just above it is divided
    // normally.
    const Case cases[] = {
        {0.0f, 0.0f}, {1.0e-8f, 0.0f}, {-1.0e-8f, 0.0f}, {5.9604645E-08f, 0.0f},
        {6.2831855f, 1.0f}, {1.0f, 6.2831855f}, {-2.0f, -3.1415927f}, {1.0e-7f, 6.2831855f / 1.0e-7f},
    };
    for (const Case& c : cases) EXPECT_EQ(OMGPER(c.x), c.expected) << c.x;
}

TEST(Ifill, FillsExactlyN) {
    std::int32_t ia[4] = {1, 1, 1, 1};
    // Three of four elements are filled; the last one shows that nothing is written past n.
    IFILL(3, -7, ia);
    EXPECT_EQ(ia[0], -7);
    EXPECT_EQ(ia[2], -7);
    EXPECT_EQ(ia[3], 1);
    // Zero and negative counts must leave the array as it is.
    IFILL(0, 5, ia);
    IFILL(-2, 5, ia);
    EXPECT_EQ(ia[0], -7);
}

TEST(Rvminmax, StridedElementsOnly) {
    // The nines lie at odd positions, so a stride of 2 must miss them: it sees 1, 5 and 3, giving
    // 1 and 5.
    const float x[5] = {1, 9, 5, 9, 3};
    struct Case { std::int32_t n, inc; float min, max; };
    const Case cases[] = {
        {3, 2, 1, 5}, {5, 1, 1, 9}, {2, 4, 1, 3}, {1, 1, 1, 1}, {0, 1, 0, 0}, {-1, 1, 0, 0},
        {5, 0, 1, 1}, {5, -1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVMIN(c.n, x, c.inc), c.min) << "n=" << c.n << " inc=" << c.inc;
        EXPECT_EQ(RVMAX(c.n, x, c.inc), c.max) << "n=" << c.n << " inc=" << c.inc;
    }
    // The extremes lie in the middle and at the end, so returning the first element or stopping
    // one short would fail.
    const float y[3] = {4, -2, 8};
    EXPECT_EQ(RVMIN(3, y, 1), -2.0f);
    EXPECT_EQ(RVMAX(3, y, 1), 8.0f);
}

}  // namespace
}  // namespace quillane
