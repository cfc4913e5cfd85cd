// Tests of the axis numbers: number formats, one number as text, the annotation modes, the three
// placements, turned numbers, decade axes, errors and golden logs.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/chart2d/tests/annotation_fixture.h"

namespace quillane::charttest {
namespace {

using chart_detail::Chart;
using Strings_ = std::vector<std::string>;

constexpr float kTurn = 0.5340708f;

class NumbersTest : public AnnotationTest {
protected:
    // A y axis numbered across it (page-horizontal numbers) or along it: the first number lies
    // above the corner at 0.15, the others as evenly spaced as before.
    static void FirstYNumberAboveTheCorner(bool across) {
        OpenAxes();
        AXIS(1, 2);
        if (across) CROTAD(-90);
        Since();
        AXLAB(2, 4, 2);
        const auto texts = Texts();
        ASSERT_EQ(Strings(texts), (Strings_{"0.00", "0.25", "0.50", "0.75", "1.00"}));
        EXPECT_GT(texts[0].y, 0.15f + 0.005f) << "the baseline or start of the first number";
        EXPECT_NEAR(texts[2].y - texts[1].y, texts[3].y - texts[2].y, 1e-4f);
    }
};

// ---------------------------------------------------------------- formats

TEST_F(NumbersTest, NiceFormats) {
    struct Case {
        float a, b, step;
        std::int32_t type, width, decimals;
    };
    const Case cases[] = {
        {0, 12, 2, 1, 2, 0},              // an axis 0 to 10 step 2
        {0, 1.2f, 0.2f, 2, 3, 1},         // 0 to 1 step 0.2: 0.0 .. 1.0
        {0.25f, 2.0f, 0.25f, 2, 4, 2},    // two significant digits, one integer place
        {-1.5f, 1.5f, 0.5f, 2, 4, 1},     // sign, one place, point, one decimal
        {1.0e6f, 5.0e6f, 1.0e6f, 3, 7, 1},   // seven places above the limit of 6
        {-2.0e6f, 2.0e6f, 1.0e6f, 3, 8, 1},  // one more for the sign
        {1.25e6f, 2.5e6f, 1.25e6f, 1, 7, 0}, // three digits: limit 8
        {0, 1.234567f, 1.234567f, 2, 6, 4},  // the tolerance grows tenfold a digit: five at most
        {1, 10000, 1, 1, 5, 0},           // the decades 0 to 3
        {0, 120, 20, 1, 3, 0},            // multiples of ten need no decimals
        {0, 0, 100, 1, 3, 0},
        {0.001f, 5, 1, 1, 1, 0},          // 0.001 lies below the step's power of ten
        {0, 0, 0, 1, 0, 0},               // nothing counts
        {-1.0e-31f, 0, 0, 1, 1, 0},       // nothing counts, a negative: one place
    };
    for (const Case& c : cases) {
        std::int32_t type = 0, width = 0, decimals = 0;
        NICFMT(c.a, c.b, c.step, type, width, decimals);
        const std::string what = "NICFMT(" + std::to_string(c.a) + ", " + std::to_string(c.b) +
                                 ", " + std::to_string(c.step) + ")";
        EXPECT_EQ(type, c.type) << what;
        EXPECT_EQ(width, c.width) << what;
        EXPECT_EQ(decimals, c.decimals) << what;
    }
    EXPECT_EQ(Chart().frame.depth, 0);
}

TEST_F(NumbersTest, AStepOfZeroLeavesNoValueOutForItsPowerOfTen) {
    std::int32_t type = 0, width = 0, decimals = 0;
    NICFMT(0, 10, 1, type, width, decimals);   // a step of power 0 before
    NICFMT(0.001f, 5, 0, type, width, decimals);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(decimals, 3);
}

TEST_F(NumbersTest, DecadeFormats) {
    struct Case {
        float a, b;
        std::int32_t type, width, decimals;
    };
    const Case cases[] = {
        {0, 4, 1, 5, 0},      // 1 .. 10000
        {-2, 1, 2, 5, 2},     // 0.01 .. 10
        {0.9f, 2.9f, 1, 3, 0},   // integer parts: 1 .. 100
    };
    for (const Case& c : cases) {
        std::int32_t type = 0, width = 0, decimals = 0;
        NIGFMT(c.a, c.b, type, width, decimals);
        EXPECT_EQ(type, c.type) << c.a << " " << c.b;
        EXPECT_EQ(width, c.width) << c.a << " " << c.b;
        EXPECT_EQ(decimals, c.decimals) << c.a << " " << c.b;
    }
}

TEST_F(NumbersTest, OneNumberAsText) {
    OpenAxes();
    const std::string stars(30, '*');
    struct Case {
        float value;
        std::int32_t type, width, decimals;
        std::string text;
        std::int32_t first;
    };
    const Case cases[] = {
        {12.0f, 1, 2, 0, "12", 29},
        {2.5f, 1, 1, 0, "3", 30},             // half away from zero
        {-2.5f, 1, 2, 0, "-3", 29},
        {-2147483648.0f, 1, 11, 0, "-2147483648", 20},
        {3.0e9f, 1, 10, 0, stars, 1},          // beyond the integer range
        {-3.0e9f, 1, 11, 0, stars, 1},
        {0.5f, 2, 4, 2, "0.50", 27},
        {0.5f, 2, 3, 2, ".50", 28},            // the leading zero dropped
        {-0.5f, 2, 4, 2, "-.50", 27},          // the sign in its place
        {-0.5f, 2, 5, 2, "-0.50", 26},
        {0.999f, 2, 3, 2, "1.00", 27},         // rounds to 1: no leading zero to drop
        {-0.999f, 2, 4, 2, "-1.00", 26},
        {0.0f, 2, 3, 2, "0.00", 27},
        {1.0e30f, 2, 30, 2, stars, 1},         // does not fit the work text
        {1.0e6f, 3, 7, 1, "1.0E+06", 24},
        {-0.00125f, 3, 9, 2, "-1.25E-03", 22},
    };
    for (const Case& c : cases) {
        std::string text(3, '?');
        std::int32_t first = 0;
        float length = -1;
        AXNUMT(c.value, c.type, c.width, c.decimals, first, text, length);
        const std::string what = std::to_string(c.value) + " type " + std::to_string(c.type);
        ASSERT_EQ(text.size(), 30u) << what;
        EXPECT_EQ(first, c.first) << what;
        EXPECT_EQ(text.substr(static_cast<std::size_t>(first - 1)), c.text) << what;
        float expected = 0;
        std::int32_t lines = 0;
        DATCXC(text.substr(static_cast<std::size_t>(first - 1)), expected, lines);
        EXPECT_EQ(length, expected) << what;
    }
    std::string text;
    std::int32_t first = 0;
    float length = 0;
    AXNUMT(0.5f, 2, 3, 2, first, text, length);
    EXPECT_FLOAT_EQ(length, Length(3)) << "the drawn length of .50";
}

// ---------------------------------------------------------------- annotation modes

TEST_F(NumbersTest, AnnotationModesChooseTheNumbers) {
    const char* names[] = {"BOTH", "last", "First", "none", "CENtred"};
    struct Case {
        std::int32_t mode;
        float end, step;   // the x axis from 0
        Strings_ numbers;
    };
    const Case cases[] = {
        {0, 10, 2, {"0", "2", "4", "6", "8", "10"}},
        {1, 10, 2, {"2", "4", "6", "8", "10"}},
        {2, 10, 2, {"0", "2", "4", "6", "8"}},
        {3, 10, 2, {"2", "4", "6", "8"}},
        {4, 10, 2, {"0", "2", "4", "6", "8"}},   // between the 6 ticks
        {0, 1, 5, {"0"}},                        // a single tick is first and last
        {1, 1, 5, {}},
        {2, 1, 5, {}},
        {3, 1, 5, {}},
        {4, 1, 5, {}},
        {3, 1, 1, {}},                           // two ticks, neither end number
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        DEFAX(0, c.end, c.step, 1);
        AXANOT(names[c.mode], 1);
        AXIS(-1, 1);
        EXPECT_EQ(Chart().numbers.annotation[1], c.mode);
        Since();
        const float before = Chart().current.running_offset;
        AXLAB(1, 2, 0);
        const auto texts = Texts();
        const std::string what = "mode " + std::to_string(c.mode) + " up to " + std::to_string(c.end);
        EXPECT_EQ(Strings(texts), c.numbers) << what;
        // Numbers along the axis: a quarter gap, their height (half a character) and a half gap.
        EXPECT_NEAR(Chart().current.running_offset - before, -1.25f * kCharHeight, 1e-6f) << what;
        if (c.mode == 4 && !texts.empty()) {
            // Centred between the first two ticks, 0.14 apart from 0.15.
            EXPECT_NEAR(texts[0].x + Length(1) / 2, 0.15f + 0.07f, 1e-4f) << what;
        }
    }
}

TEST_F(NumbersTest, ModesAreKeptPerAxisAndAnUnknownNameKeepsTheMode) {
    OpenAxes();
    AXANOT("NON", 2);
    AXANOT("cen", 3);
    EXPECT_EQ(Chart().numbers.annotation[1], 0);
    EXPECT_EQ(Chart().numbers.annotation[2], 3);
    EXPECT_EQ(Chart().numbers.annotation[3], 4);
    for (const char* name : {"TOP", "BO", ""}) {
        const std::size_t before = Report().size();
        EXPECT_EQ(StopCode([&] { AXANOT(name, 2); }), -1) << name;
        EXPECT_NE(Report().find("ERROR            68", before), std::string::npos) << name;
        EXPECT_EQ(Chart().numbers.annotation[2], 3) << name;
    }
}

// ---------------------------------------------------------------- placements

TEST_F(NumbersTest, NumbersAlongTheXAxisAreCentredOnTheirTicks) {
    OpenAxes();
    AXIS(1, 1);   // running offset -0.02 at the tick ends
    Since();
    AXALAB();
    const auto texts = Texts();
    ASSERT_EQ(Strings(texts), (Strings_{"0", "2", "4", "6", "8", "10"}));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const float centre = texts[i].x + Length(static_cast<int>(texts[i].text.size())) / 2;
        EXPECT_NEAR(centre, 0.15f + 0.14f * static_cast<float>(i), 1e-4f) << texts[i].text;
        // Half way down the number's height (0.02), which starts a quarter gap below the ticks.
        EXPECT_NEAR(texts[i].y, 0.15f - 0.02f - 0.01f - 0.02f, 1e-4f) << texts[i].text;
        EXPECT_NEAR(texts[i].angle, 0.0f, 2e-3f);
    }
    EXPECT_NEAR(Chart().current.running_offset, -0.07f, 1e-6f);
    EXPECT_EQ(Justification(), (std::array<float, 2>{0, 0}));
}

TEST_F(NumbersTest, NumbersAcrossTheYAxisStartAtTheOffsetAndRunOutward) {
    OpenAxes();
    CJUST(0.3f, 0.6f);
    AXIS(1, 2);   // running offset +0.02 (outward is page -x)
    CROTAD(-90);  // page-horizontal text on the y axis
    Since();
    AXLAB(2, 4, 2);
    const auto texts = Texts();
    ASSERT_EQ(Strings(texts), (Strings_{"0.00", "0.25", "0.50", "0.75", "1.00"}));
    const float end_x = 0.15f - 0.02f - 0.01f;   // a quarter gap left of the ticks
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NEAR(texts[i].x + Length(4), end_x, 1e-4f) << texts[i].text;
        EXPECT_NEAR(texts[i].angle, 0.0f, 2e-3f) << texts[i].text;
    }
    EXPECT_NEAR(Chart().current.running_offset, 0.02f + 0.01f + 0.02f + Length(4), 1e-6f);
    EXPECT_EQ(Justification(), (std::array<float, 2>{0.3f, 0.6f}));
}

// The first number of a graph's y axis, at the corner where the x axis's numbers hang below,
// is set wholly above the corner (half a character clear); the others stay on their ticks, as
// evenly spaced as before. Numbers across the axis (page-horizontal) and along it (turned up).
TEST_F(NumbersTest, TheFirstYNumberAcrossTheAxisStaysAboveTheCorner) { FirstYNumberAboveTheCorner(true); }

TEST_F(NumbersTest, TheFirstYNumberAlongTheAxisStaysAboveTheCorner) { FirstYNumberAboveTheCorner(false); }

// Ticks of a narrow range far from zero: the numbers tell every tick apart, in their own format
// (type 0 here: AXALAB) and in a format given with too few digits, which gets the decimals it
// needs (an integer form becomes fixed-point).
TEST_F(NumbersTest, NumbersTellTheTicksApart) {
    const struct Case {
        float a, b, step;
        std::int32_t type, width, decimals;
    } cases[] = {
        {15.94445f, 15.94465f, 0.00005f, 0, 0, 0}, {15.9444f, 15.9446f, 0.00004f, 0, 0, 0},
        {-15.94465f, -15.94445f, 0.00005f, 0, 0, 0}, {0.0f, 10.0f, 2.0f, 0, 0, 0},
        {15.94445f, 15.94465f, 0.00005f, 2, 8, 3},   // 15.944, 15.944, 15.945 ... before
        {15.94445f, 15.94465f, 0.00005f, 3, 8, 1},   // 1.6E+01 at every tick before
        {2.0f, 4.0f, 0.5f, 1, 8, 0},                 // 2, 3, 3, 4, 4 before
    };
    OpenAxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b) + " by " + std::to_string(c.step) +
                     " type " + std::to_string(c.type));
        DEFAX(c.a, c.b, c.step, 1);
        AXIS(1, 1);
        Since();
        if (c.type == 0) AXALAB();
        else AXLAB(c.type, c.width, c.decimals);
        const auto texts = Texts();
        ASSERT_GE(texts.size(), 3u);
        for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_NE(texts[i].text, texts[i - 1].text) << i;
        // And each reads back as its tick's value, to the tick step.
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NEAR(std::stod(texts[i].text), c.a + static_cast<double>(i) * c.step, 0.26 * c.step) << texts[i].text;
    }
}

// A whole-number or fixed-point format given for values whose digits a float does not hold
// (cycles 1.0E+04 to 1.0E+13, forces of millions) falls back to the fewest digits that show
// every value: each number reads back as its tick's value, signs included. A format that shows
// the values is kept.
TEST_F(NumbersTest, AGivenFormatThatCannotShowTheValuesFallsBack) {
    const struct Case {
        float a, b, step;
        bool decades;
        std::int32_t type, decimals;
        Strings_ kept;   // the numbers when the format is kept; empty: read back only
    } cases[] = {
        {4, 13, 1, true, 2, 3, {}},                // 10000.001 ... 10000001765119.097 before
        {4, 13, 1, true, 1, 0, {}},                // asterisks from 1.0E+10 before
        {4, 9, 1, true, 1, 0, {}},                 // 1000000000: more than a float's whole numbers
        {0, 2.0e7f, 5.0e6f, false, 2, 3, {}},      // 20000002.086 before
        {-5.0e6f, 5.0e6f, 2.5e6f, false, 2, 3, {}},
        {0, 4.0e7f, 1.0e7f, false, 1, 0, {}},      // 30000000 is not a float's whole number
        {0, 1, 0.25f, false, 2, 3, {"0.000", "0.250", "0.500", "0.750", "1.000"}},
        {0, 1.5e7f, 5.0e6f, false, 1, 0, {"0", "5000000", "10000000", "15000000"}},
        {0, 3, 1, true, 1, 0, {"1", "10", "100", "1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b) + " type " + std::to_string(c.type));
        Restart();
        OpenAxes();
        DEFAX(c.a, c.b, c.step, 1);
        AXIS(-1, 1);
        Since();
        c.decades ? AXGLAB(c.type, 8, c.decimals) : AXLAB(c.type, 8, c.decimals);
        const Strings_ numbers = Strings(Texts());
        ASSERT_FALSE(numbers.empty());
        if (!c.kept.empty()) EXPECT_EQ(numbers, c.kept);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const double tick = c.decades ? std::pow(10.0, c.a + static_cast<double>(i) * c.step)
                                          : c.a + static_cast<double>(i) * c.step;
            ASSERT_EQ(numbers[i].find('*'), std::string::npos) << numbers[i];
            // No digit the float of the tick does not hold: within half its last place.
            const float f = static_cast<float>(tick);
            const double half_place = 0.5 * (std::nextafter(std::fabs(f), INFINITY) - std::fabs(f));
            EXPECT_NEAR(std::stod(numbers[i]), tick, half_place + 1.0e-9 * std::fabs(tick)) << numbers[i];
        }
    }
}

TEST_F(NumbersTest, NumbersTooLongForTheTickSpacingAreTurned) {
    struct Case {
        std::int32_t k;
        float turn;
        std::size_t numbers;
    };
    // (On a graph's y axis they are thinned instead: below.)
    for (const Case& c : {Case{1, kTurn, 11}, Case{-1, kTurn, 11}}) {
        Restart();
        OpenAxes();
        DEFAX(0, 10, 1, 1);      // 11 ticks 0.07 apart
        DEFAX(0, 10, 1, 2);      // 11 ticks 0.07 apart
        CJUST(0.25f, 0.75f);
        AXIS(1, c.k);
        Since();
        const float before = Chart().current.running_offset;
        AXLAB(2, 5, 2);   // "10.00" and a character width do not fit in 0.07
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), c.numbers) << c.k;
        // The baseline turns by the angle in the axis frame; the y axis frame is a quarter turn.
        const float frame = c.k == 2 ? 1.5707964f : 0.0f;
        for (const SentText& t : texts) EXPECT_NEAR(t.angle, frame + c.turn, 2e-3f) << c.k;
        const float p = Length(5) * std::sin(kTurn) + 0.5f * kCharHeight * std::cos(kTurn);
        const float out = Chart().current.outward;
        EXPECT_NEAR(Chart().current.running_offset - before, out * (0.75f * kCharHeight + p),
                    1e-4f)
            << c.k;
        EXPECT_EQ(Rotation(), 0.0f) << c.k << ": the caller's rotation is back";
        EXPECT_EQ(Justification(), (std::array<float, 2>{0.25f, 0.75f})) << c.k;
    }
}

TEST_F(NumbersTest, OnASurfaceAxisTheTurnFollowsTheWindow) {
    struct Case {
        const char* what;
        std::int32_t axis;
        VxMatrix matrix;   // the axis frame on the page
        float turn;        // in the axis frame
    };
    const VxMatrix straight{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.15f, 0.15f, 0, 1};
    const VxMatrix falling{0.7f, -0.7f, 0, 0, 0.7f, 0.7f, 0, 0, 0, 0, 1, 0, 0.15f, 0.85f, 0, 1};
    const VxMatrix rising{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0.15f, 0.15f, 0, 1};
    const Case cases[] = {
        {"x axis running right", 1, straight, -kTurn},
        {"y axis running down to the right", 2, falling, kTurn},
        {"axis 3 annotated downward", 3, straight, -1.5707964f},
        // The frame's y axis runs left: turned the other way, the numbers read from left to right.
        {"axis 3 running up, annotated to the right", 3, rising, -1.5707964f},
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        DEFAX(0, 10, 1, 1);
        AXIS(-1, 1);
        auto& cur = Chart().current;
        CURTIC();   // a surface axis from now on
        cur.axis = c.axis;
        cur.matrix = c.matrix;
        Since();
        AXLAB(2, 5, 2);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 11u) << c.what;
        const float frame = std::atan2(c.matrix[1], c.matrix[0]);
        EXPECT_NEAR(std::remainder(texts[0].angle - (frame + c.turn), 6.2831853f), 0.0f, 2e-3f)
            << c.what;
        EXPECT_EQ(Rotation(), 0.0f) << c.what;
    }
}

// ---------------------------------------------------------------- decades and nice formats

TEST_F(NumbersTest, AxesNumberedInTheirOwnFormat) {
    struct Case {
        const char* what;
        float start, end, step;
        bool decades;
        Strings_ numbers;
    };
    const Case cases[] = {
        {"0 to 1 step 0.2", 0, 1, 0.2f, false, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"0 to 100 step 20", 0, 100, 20, false, {"0", "20", "40", "60", "80", "100"}},
        {"reversed", 1, -1, -0.5f, false, {"1.0", "0.5", "0.0", "-0.5", "-1.0"}},
        {"millions", 0, 3.0e6f, 1.0e6f, false, {"0.0E+00", "1.0E+06", "2.0E+06", "3.0E+06"}},
        {"decades 0 to 3", 0, 3, 1, true, {"1", "10", "100", "1000"}},
        {"decades 3 to 0", 3, 0, -1, true, {"1000", "100", "10", "1"}},
        {"decades -2 to 0", -2, 0, 1, true, {"0.01", "0.10", "1.00"}},
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        DEFAX(c.start, c.end, c.step, 1);
        AXIS(-1, 1);
        Since();
        if (c.decades) {
            AXXLAB();
        } else {
            AXALAB();
        }
        EXPECT_EQ(Strings(Texts()), c.numbers) << c.what;
        EXPECT_EQ(Chart().frame.depth, 0) << c.what;
    }
}

// ---------------------------------------------------------------- numbers kept apart

// How far apart two drawn numbers are: the largest gap between their boxes (baseline start, drawn
// length along the baseline, half a character high) over the four directions of their sides; a
// negative gap is an overlap.
float Gap(const SentText& a, const SentText& b, float height) {
    const auto corners = [&](const SentText& t) {
        const float ux = std::cos(t.angle), uy = std::sin(t.angle);
        const float l = static_cast<float>(t.text.size()) * kCharWidth - 0.3f * kCharWidth;
        return std::array<std::array<float, 2>, 4>{{{t.x, t.y},
                                                     {t.x + l * ux, t.y + l * uy},
                                                     {t.x + l * ux - height * uy, t.y + l * uy + height * ux},
                                                     {t.x - height * uy, t.y + height * ux}}};
    };
    const auto ca = corners(a), cb = corners(b);
    float best = -1.0e30f;
    for (const float angle : {a.angle, a.angle + 1.5707964f, b.angle, b.angle + 1.5707964f}) {
        const float ux = std::cos(angle), uy = std::sin(angle);
        float alo = 1e30f, ahi = -1e30f, blo = 1e30f, bhi = -1e30f;
        for (const auto& c : ca) alo = std::min(alo, c[0] * ux + c[1] * uy), ahi = std::max(ahi, c[0] * ux + c[1] * uy);
        for (const auto& c : cb) blo = std::min(blo, c[0] * ux + c[1] * uy), bhi = std::max(bhi, c[0] * ux + c[1] * uy);
        best = std::max(best, std::max(blo - ahi, alo - bhi));
    }
    return best;
}

// Numbers of neighbouring ticks that would touch on a short axis or in large characters: only
// every second, fifth ... tick is numbered, counted from zero where the scale has it, and no two
// numbers drawn come closer than about half a character; the ticks all stay.
TEST_F(NumbersTest, NumbersOfCloseTicksAreThinnedSoThatNoneTouch) {
    struct Case {
        const char* what;
        std::int32_t k;           // the axis
        float from, to;           // its page range
        float start, end, step;
        float size;               // character size in the fixture's sizes
        bool level;               // page-horizontal numbers on the y axis
        bool decades;
        Strings_ numbers;
    };
    const Case cases[] = {
        {"phase, level numbers", 2, 0.55f, 0.70f, -180, 180, 90, 1, true, false, {"-180", "0", "180"}},
        {"phase, numbers along the axis", 2, 0.40f, 0.70f, -180, 180, 90, 1, false, false, {"-180", "0", "180"}},
        {"phase, room for all", 2, 0.15f, 0.85f, -180, 180, 90, 1, true, false,
         {"-180", "-90", "0", "90", "180"}},
        {"every fifth from zero, large characters", 2, 0.15f, 0.85f, -1, 1, 0.1f, 2, true, false,
         {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {"short x axis, turned", 1, 0.15f, 0.40f, 0, 20, 1, 1, false, false,
         {"0", "5", "10", "15", "20"}},
        {"x axis from below zero", 1, 0.15f, 0.45f, -30, 70, 5, 1, false, false,
         {"-25", "0", "25", "50"}},   // steps of 5, numbered from zero
        {"x axis of wide numbers", 1, 0.15f, 0.85f, 0, 1.0e6f, 5.0e4f, 1, false, false,
         {"0", "100000", "200000", "300000", "400000", "500000", "600000", "700000", "800000", "900000",
          "1000000"}},
        {"decades, level numbers", 2, 0.50f, 0.65f, -3, 3, 1, 1, true, true,
         {"1.0E-02", "1.0E+00", "1.0E+02"}},   // from the decade of 1
        {"decades along the x axis", 1, 0.15f, 0.45f, -3, 3, 1, 1, false, true,
         {"1.0E-02", "1.0E+00", "1.0E+02"}},
        // The zero, set above the corner, would end just short of the next number on its line.
        {"exponent numbers along the y axis", 2, 0.15f, 0.825f, 0, 3.0e14f, 1.0e14f, 1, false, false,
         {"0.0E+00", "2.0E+14"}},
        {"exponent numbers along the y axis, room for all", 2, 0.15f, 0.90f, 0, 3.0e14f, 1.0e14f, 1, false, false,
         {"0.0E+00", "1.0E+14", "2.0E+14", "3.0E+14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        OpenAxes();
        CSIZES(c.size * kCharWidth, c.size * kCharHeight);
        DEFPAG(c.from, c.to, c.k);
        DEFAX(c.start, c.end, c.step, c.k);
        AXIS(1, c.k);
        const std::int32_t ticks = Chart().current.tick_count;
        if (c.level) CROTAD(-90);
        Since();
        if (c.decades) {
            AXXLAB();
        } else {
            AXALAB();
        }
        const auto texts = Texts();
        EXPECT_EQ(Strings(texts), c.numbers);
        // Numbers on one line along the axis keep a character between them, else half a one.
        const bool one_line = !c.level && std::fabs(std::sin(2.0f * Rotation())) < 1e-3f &&
                              std::fabs(std::sin(2.0f * texts.front().angle)) < 1e-3f;
        const float least = (one_line ? 0.95f : 0.45f) * c.size * kCharWidth;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_GE(Gap(texts[i], texts[j], 0.5f * c.size * kCharHeight), least)
                    << texts[i].text << " and " << texts[j].text;
        EXPECT_EQ(Chart().current.tick_count, ticks);
        EXPECT_NEAR(Rotation(), c.level ? -1.5707964f : 0.0f, 1e-6f);
    }
}

// On a graph's y axis numbers too long for the tick spacing stay along the axis, every second,
// fifth ... tick numbered, so that they take one line's depth and leave room for the title.
TEST_F(NumbersTest, NumbersTooLongForTheYTickSpacingAreThinnedAlongTheAxis) {
    OpenAxes();
    DEFAX(0, 10, 1, 2);   // 11 ticks 0.07 apart
    AXIS(1, 2);
    Since();
    const float before = Chart().current.running_offset;
    AXLAB(2, 5, 2);
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    ASSERT_LT(texts.size(), 11u);
    EXPECT_EQ(texts.front().text, "0.00");
    for (const SentText& t : texts) EXPECT_NEAR(t.angle, 1.5707964f, 2e-3f) << t.text;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        EXPECT_GE(Gap(texts[i], texts[i + 1], 0.5f * kCharHeight), 0.95f * kCharWidth) << texts[i].text;
    const float turned = Length(5) * std::sin(kTurn) + 0.5f * kCharHeight * std::cos(kTurn);
    EXPECT_LT(std::fabs(Chart().current.running_offset - before), 0.75f * kCharHeight + 0.75f * turned);
    EXPECT_EQ(Chart().current.tick_count, 11);
}

// ---------------------------------------------------------------- errors

TEST_F(NumbersTest, BadArgumentsAndNoCurrentAxisEndTheProgram) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"AXLAB type 0", [] { AXIS(-1, 1); AXLAB(0, 2, 0); }},
        {"AXLAB type 4", [] { AXIS(-1, 1); AXLAB(4, 2, 0); }},
        {"AXLAB decimals -1", [] { AXIS(-1, 1); AXLAB(2, 3, -1); }},
        {"AXGLAB decimals 30", [] { AXIS(-1, 1); AXGLAB(3, 9, 30); }},
        {"AXLAB without a current axis", [] { AXLAB(1, 2, 0); }},
        {"AXGLAB after a new axis definition", [] { AXIS(-1, 1); DEFAX(0, 1, 1, 1); AXGLAB(1, 2, 0); }},
        {"AXALAB without a current axis", [] { AXALAB(); }},
        {"AXXLAB without a current axis", [] { AXXLAB(); }},
        {"AXANOT axis 0", [] { AXANOT("BOT", 0); }},
        {"AXANOT axis 4", [] { AXANOT("BOT", 4); }},
    };
    std::string all;
    for (const auto& [what, call] : cases) {
        Restart();
        OpenAxes();
        all += FatalReport(what, call);
        EXPECT_TRUE(Texts().empty()) << what << ": nothing drawn";
    }
    Restart();
    OpenAxes();
    const std::size_t before = Report().size();
    EXPECT_EQ(StopCode([] { AXANOT("TOP", 1); }), -1);
    all += "== AXANOT TOP\n" + Report().substr(before);
    ExpectGolden("number_errors.txt", all);
}

// ---------------------------------------------------------------- golden logs

TEST_F(NumbersTest, NumberedAndTitledXAndYAxes) {
    OpenAxes();
    std::size_t start = capture::Log().size();
    capture::Note("x axis");
    AXIS(1, 1);
    AXALAB();
    AXTIT("Frequency [rad/s]");
    capture::Note("y axis, numbers across it, title along it");
    AXIS(1, 2);
    CROTAD(-90);
    AXLAB(2, 4, 2);
    CROTAD(0);
    AXTIT("Response*NAmplitude");
    ExpectGolden("numbered_axes.txt", Readable(capture::Since(start)));
}

TEST_F(NumbersTest, TurnedNumbers) {
    OpenAxes();
    DEFAX(0, 10000, 1000, 1);
    std::size_t start = capture::Log().size();
    AXIS(1, 1);
    AXALAB();
    ExpectGolden("turned_numbers.txt", Readable(capture::Since(start)));
}

}  // namespace
}  // namespace quillane::charttest
