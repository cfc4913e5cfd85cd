// Tests of the pie definition, the pie options and the placement of segment labels.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using chart_detail::Chart;
using chart_detail::PieOptions;
using chart::PieLabel;
using chart::PiePlaceLabel;

constexpr float kPi = 3.14159265f;
constexpr float kTol = 1e-5f;

// The helpers reach into the chart's single pie state, so an option set in one step stays in force
// for later calls in the same test.
class PiesTest : public ChartTest {
protected:
    static PieOptions& Options() { return Chart().pie.options; }
    // The integers i0, i1 and i2 fill ival, the reals r0 and r1 fill rval, although they are
    // interleaved in the argument list. Set("PFORM", 2, 0.0f, 5, 1) therefore passes ival {2, 5,
    // 1}, which is kind, width and decimals.
    static void Set(std::string_view name, std::int32_t i0, float r0 = 0.0f, std::int32_t i1 = 0,
                    std::int32_t i2 = 0, float r1 = 0.0f) {
        const std::int32_t ival[3] = {i0, i1, i2};
        const float rval[2] = {r0, r1};
        PIESET(name, ival, rval);
    }
    static bool SameOptions(const PieOptions& a, const PieOptions& b) {
        return std::memcmp(&a, &b, sizeof(PieOptions)) == 0;
    }
};

// ---------------------------------------------------------------- PIEDEF

struct PieCase {
    const char* what;
    std::vector<float> values;
    std::int32_t decimals;   // of the percentage format (kind 2)
    // 1 asks for percentages that add up to 100 after rounding, with segment 1 taking the
    // difference.
    std::int32_t sum;
    std::vector<float> boundaries;   // A(1)..A(N-1); A(0) 0 and A(N) 2 pi always
    std::vector<float> percentages;
};

// The boundaries are running sums of the values' magnitudes scaled to the full circle: -3 and 1
// give 3/4 * 2 pi = 1.5 pi. Percentages are rounded one by one, so 2 2 2 1 gives 28.6 three times
// and 14.3, together 100.1; with SUM on, segment 1 drops to 28.5 to restore 100.
TEST_F(PiesTest, PieDefinitionGivesBoundariesAndRoundedPercentages) {
    const PieCase cases[] = {
        {"1 1 2", {1, 1, 2}, 1, 0, {kPi / 2, kPi}, {25.0f, 25.0f, 50.0f}},
        {"-3 1", {-3, 1}, 1, 0, {1.5f * kPi}, {75.0f, 25.0f}},
        {"one value", {4}, 1, 1, {}, {100.0f}},
        {"0 1", {0, 1}, 1, 0, {0}, {0.0f, 100.0f}},
        {"1 1 1", {1, 1, 1}, 1, 0, {2 * kPi / 3, 4 * kPi / 3}, {33.3f, 33.3f, 33.3f}},
        {"1 1 1 summed: segment 1 gains", {1, 1, 1}, 1, 1, {2 * kPi / 3, 4 * kPi / 3},
         {33.4f, 33.3f, 33.3f}},
        {"1 1 1 whole", {1, 1, 1}, 0, 0, {2 * kPi / 3, 4 * kPi / 3}, {33, 33, 33}},
        {"1 1 1 whole summed", {1, 1, 1}, 0, 1, {2 * kPi / 3, 4 * kPi / 3}, {34, 33, 33}},
        {"2 2 2 1", {2, 2, 2, 1}, 1, 0, {4 * kPi / 7, 8 * kPi / 7, 12 * kPi / 7},
         {28.6f, 28.6f, 28.6f, 14.3f}},
        {"2 2 2 1 summed: segment 1 loses", {2, 2, 2, 1}, 1, 1,
         {4 * kPi / 7, 8 * kPi / 7, 12 * kPi / 7}, {28.5f, 28.6f, 28.6f, 14.3f}},
        // Counts 167 + 167 + 667 = 1001, each rounded up with remainder -333: the first loses.
        {"1 1 4 summed", {1, 1, 4}, 1, 1, {kPi / 3, 2 * kPi / 3}, {16.6f, 16.7f, 66.7f}},
    };
    for (const PieCase& c : cases) {
        Restart();
        // Both options must precede PIEDEF, because it computes and rounds the percentages that
        // are read below.
        Set("PFORM", 2, 0.0f, 5, c.decimals);
        Set("SUM", c.sum);
        const std::int32_t n = static_cast<std::int32_t>(c.values.size());
        PIEDEF(c.values.data(), n);
        const auto& pie = Chart().pie;
        ASSERT_EQ(pie.nseg, n) << c.what;
        EXPECT_EQ(pie.a[0], 0.0f) << c.what;
        // Exact equality: the last boundary is the float nearest 2 pi, free of the rounding that
        // running sums would collect.
        EXPECT_EQ(pie.a[static_cast<std::size_t>(n)], 6.28318530717958647692f) << c.what;
        // Segments count from 1 in the pie arrays, while the expected lists start at 0, hence the
        // i - 1. With one value the loop does not run.
        for (std::int32_t i = 1; i < n; ++i)
            EXPECT_NEAR(pie.a[static_cast<std::size_t>(i)], c.boundaries[static_cast<std::size_t>(i - 1)], 1e-5f)
                << c.what << " A(" << i << ")";
        float total = 0.0f;
        for (std::int32_t i = 1; i <= n; ++i) {
            EXPECT_NEAR(pie.pct[static_cast<std::size_t>(i)], c.percentages[static_cast<std::size_t>(i - 1)], 1e-4f)
                << c.what << " PCT(" << i << ")";
            total += pie.pct[static_cast<std::size_t>(i)];
        }
        if (c.sum == 1) {
            EXPECT_NEAR(total, 100.0f, 1e-3f) << c.what;
        }
    }
}

// PIEDEF settles the format of the values: with no DFORM it takes the largest kind, width and
// decimals that NICFMT gives over them, so that one format suits the whole pie.
TEST_F(PiesTest, ValueFormatIsTheChosenOneOrTheWidestOverTheValues) {
    const float values[3] = {1.5f, 20.0f, 0.25f};
    PIEDEF(values, 3);
    // 20 alone needs two digits, 1.5 one decimal, 0.25 two: fixed point, width and decimals
    // the largest of each.
    std::array<std::int32_t, 3> widest{0, 0, 0};
    for (float v : values) {
        std::int32_t kind = 0, width = 0, decimals = 0;
        NICFMT(0, 0, v, kind, width, decimals);
        widest = {std::max(widest[0], kind), std::max(widest[1], width), std::max(widest[2], decimals)};
    }
    EXPECT_EQ(widest[0], 2);
    EXPECT_EQ(widest[2], 2);
    EXPECT_EQ(Options().value_format, widest);
    Set("DFORM", 3, 0.0f, 9, 3);
    EXPECT_EQ(Options().value_format, widest) << "DFORM acts at the next PIEDEF";
    PIEDEF(values, 3);
    EXPECT_EQ(Options().value_format, (std::array<std::int32_t, 3>{3, 9, 3}));
    Set("DEF", 0);
    EXPECT_EQ(Options().value_format[0], 0) << "after DEF each value is formatted by itself";
    EXPECT_EQ(Chart().pie.nseg, 3);
}

// A pie is defined first so that the refused call has something to clear: nseg must fall from 2 to
// 0 and not keep the old segments.
TEST_F(PiesTest, ValuesWithoutSizeAreReportedAndLeaveNoPie) {
    const float values[2] = {1, 3};
    DEFPIE(0.3f, 0.4f, 0.2f);
    PIEDEF(values, 2);
    ASSERT_EQ(Chart().pie.nseg, 2);
    const float zeros[2] = {0, 0};
    const std::size_t before = Report().size();
    EXPECT_EQ(StopCode([&] { PIEDEF(zeros, 2); }), -1) << "the program goes on";
    const std::string report = Report().substr(before);
    EXPECT_NE(report.find("ERROR            11"), std::string::npos) << report;
    EXPECT_NE(report.find("SEVERITY               2"), std::string::npos) << report;
    EXPECT_NE(report.find("ROUTINE NO.          665"), std::string::npos) << report;
    EXPECT_NE(report.find("ARGUMENT NO.           1"), std::string::npos) << report;
    EXPECT_EQ(Chart().pie.nseg, 0);
    EXPECT_EQ(Chart().frame.depth, 0);
    // By magnitude the two add up to 8e-7, which still counts as no size and leaves no segments.
    const float tiny[2] = {4e-7f, -4e-7f};
    PIEDEF(tiny, 2);
    EXPECT_EQ(Chart().pie.nseg, 0) << "below the tolerance";
}

TEST_F(PiesTest, ArgumentErrorsEndTheProgramWithTheirReport) {
    // The array really has 31 elements, so the call with 31 values is refused for its count and
    // not for what it reads.
    const float values[31] = {1};
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Several rows sit one past a value that another test here shows to be accepted: INS takes 2,
    // BOXPOS 2, BOXCO -8191 and PFORM four decimals.
    const Case cases[] = {
        {"PIEDEF no values", [&] { PIEDEF(values, 0); }},
        {"PIEDEF 31 values", [&] { PIEDEF(values, 31); }},
        {"PIESET INS 3", [] { Set("INS", 3); }},
        {"PIESET TEXTCO -2", [] { Set("TEXTCO", -2); }},
        {"PIESET BOXCO -8192", [] { Set("BOXCO", -8192); }},
        {"PIESET PFORM decimals 5", [] { Set("PFORM", 2, 0.0f, 6, 5); }},
        {"PIESET BOXPOS 3", [] { Set("BOXPOS", 3); }},
    };
    std::string all;
    for (const Case& c : cases) {
        Restart();
        // Copied by value, so the check after the call shows that a refused setting stored
        // nothing, not even part of it.
        const PieOptions before = Options();
        // The reports are joined in table order and compared as one text at the end, so adding or
        // moving a row changes the golden file too.
        all += FatalReport(c.what, c.call);
        EXPECT_TRUE(SameOptions(before, Options())) << c.what;
    }
    ExpectGolden("pie_errors.txt", all);
}

// ---------------------------------------------------------------- PIEINI and PIESET

TEST_F(PiesTest, InitialisationForgetsThePieOnlyTheFirstTime) {
    // option_state is 0 until the options are first initialised. Defining the pie raises it to 1,
    // and from then on neither DEF nor a further PIEINI drops the segments.
    const float values[2] = {1, 1};
    EXPECT_EQ(Chart().pie.option_state, 0);
    DEFPIE(0.2f, 0.3f, 0.1f);
    PIEDEF(values, 2);
    EXPECT_EQ(Chart().pie.option_state, 1);
    Set("ROT", 1);
    Set("EXP", 1, 0.05f);
    Set("DEF", 0);
    EXPECT_EQ(Chart().pie.option_state, 1);
    EXPECT_TRUE(SameOptions(Options(), PieOptions{}));
    EXPECT_EQ(Chart().pie.nseg, 2) << "DEF keeps the segments";
    EXPECT_EQ(Chart().pie.xc, 0.2f);
    EXPECT_EQ(Chart().pie.r, 0.1f);
    PIEINI();
    EXPECT_EQ(Chart().pie.nseg, 2);

    // A pie stored before any option was set is forgotten by the first initialisation.
    Restart();
    // Written straight into the state, since defining the pie through DEFPIE and PIEDEF would
    // already raise option_state to 1.
    Chart().pie.nseg = 3;
    Chart().pie.option_state = 0;
    Chart().pie.options.rotate = 1;
    PIEINI();
    EXPECT_EQ(Chart().pie.nseg, 0);
    EXPECT_EQ(Chart().pie.option_state, 1);
    EXPECT_EQ(Options().rotate, 0);
}

// One PIESET call with its first integer and first real, and a test on the options it should leave
// behind.
struct KeyCase {
    const char* name;
    std::int32_t i0;
    float r0;
    std::function<bool(const PieOptions&)> stored;
};

TEST_F(PiesTest, EachNameSelectsItsKey) {
    // Lower case works as well as upper, and shortened names such as EXP and EXPLODE reach the
    // same key. Some values change on the way in: ANGLE takes degrees and stores radians, 90
    // giving pi / 2, EXP with 0 stores distance 0 although 0.04 is passed, and ARRSIZ with 0 or
    // less stores 0.3. PIEDI selects the inner distance with 1, the outer with 2 and both with 0.
    const KeyCase cases[] = {
        {"INS", 0, 0, [](const PieOptions& o) { return o.inside == 0; }},
        {"inside", 2, 0, [](const PieOptions& o) { return o.inside == 2; }},
        {"ROTATE", 1, 0, [](const PieOptions& o) { return o.rotate == 1; }},
        {"EXPLODE", 1, 0.04f, [](const PieOptions& o) { return o.explode == 1 && o.explode_distance == 0.04f; }},
        {"EXP", 0, 0.04f, [](const PieOptions& o) { return o.explode == 0 && o.explode_distance == 0.0f; }},
        {"BOXDIST", 0, 0.8f, [](const PieOptions& o) { return o.box_distance == 0.8f; }},
        {"ARROW", 2, 0, [](const PieOptions& o) { return o.arrow == 2; }},
        {"ANGLE", 2, 90, [](const PieOptions& o) { return o.angle_mode == 2 && std::fabs(o.angle - kPi / 2) < 1e-6f; }},
        {"JUS", 1, -0.3f, [](const PieOptions& o) { return o.justify == 1 && o.justify_distance == -0.3f; }},
        {"DATA", 1, 0, [](const PieOptions& o) { return o.show_data == 1 && o.data_text.View() == " "; }},
        {"PERCENT", 0, 0, [](const PieOptions& o) { return o.show_percent == 0 && o.percent_text.View() == "%"; }},
        {"PREFIX : ", 0, 0, [](const PieOptions& o) { return o.prefix.View() == ": "; }},
        {"TEXTCOL", 5, 0, [](const PieOptions& o) { return o.text_colour == 5; }},
        {"BOXCO", -8191, 0, [](const PieOptions& o) { return o.box_colour == -8191; }},
        {"FRAMECOL", 7, 0, [](const PieOptions& o) { return o.frame_colour == 7; }},
        {"TEXTBOX", 0, 0, [](const PieOptions& o) { return o.text_box == 0; }},
        {"FRAMEBOX", 0, 0, [](const PieOptions& o) { return o.frame_box == 0; }},
        {"sum", 1, 0, [](const PieOptions& o) { return o.sum == 1; }},
        {"OUTLINE", 3, 0, [](const PieOptions& o) { return o.outline_colour == 3; }},
        {"PIEDI", 1, 2.5f, [](const PieOptions& o) { return o.inner_distance == 2.5f && o.outer_distance == 1.0f; }},
        {"PIEDIST", 2, 3.0f, [](const PieOptions& o) { return o.inner_distance == 1.0f && o.outer_distance == 3.0f; }},
        {"PIEDI", 0, 2.0f, [](const PieOptions& o) { return o.inner_distance == 2.0f && o.outer_distance == 2.0f; }},
        {"ARRCOL", 32767, 0, [](const PieOptions& o) { return o.arrow_colour == 32767; }},
        {"SEGBLANK", 0, 0, [](const PieOptions& o) { return o.segment_blank == 0; }},
        {"TEXTJUST", 4, 0, [](const PieOptions& o) { return o.text_justification == 4; }},
        {"ARRLEN", 3, 0.02f, [](const PieOptions& o) { return o.leader_mode == 3 && o.leader1 == 0.02f; }},
        {"BOXWIDTH", 2, 0.1f, [](const PieOptions& o) { return o.box_width_mode == 2 && o.box_width == 0.1f; }},
        {"ARRSIZE", 0, 0.5f, [](const PieOptions& o) { return o.arrow_size == 0.5f; }},
        {"ARRSIZ", 0, 0.0f, [](const PieOptions& o) { return o.arrow_size == 0.3f; }},
        {"ARRSIZ", 0, -1.0f, [](const PieOptions& o) { return o.arrow_size == 0.3f; }},
        {"BOXPOS", 2, 0, [](const PieOptions& o) { return o.box_position == 2; }},
        {"DEFAULT", 0, 0, [](const PieOptions& o) {
             const PieOptions d{};
             return std::memcmp(&o, &d, sizeof(PieOptions)) == 0;
         }},
    };
    for (const KeyCase& c : cases) {
        Restart();
        // The DEFAULT case needs this as well: it would otherwise compare untouched options with
        // the defaults and pass without any reset.
        Set("ARRSIZ", 0, 0.7f);   // so that the "ARRSIZ" cases show a change
        Set(c.name, c.i0, c.r0);
        EXPECT_TRUE(c.stored(Options())) << c.name;
    }
    Restart();
    Set("DFORM", 2, 0.0f, 8, 2);
    EXPECT_EQ(Options().data_format, (std::array<std::int32_t, 3>{2, 8, 2}));
    Set("PFORM", 3, 0.0f, 10, 4);
    EXPECT_EQ(Options().percent_format, (std::array<std::int32_t, 3>{3, 10, 4}));
    // Kind 1 keeps the width but drops the decimals, 3 becoming 0; kind 0 ignores both numbers and
    // brings back {2, 3, 1}.
    Set("PFORM", 1, 0.0f, 4, 3);
    EXPECT_EQ(Options().percent_format, (std::array<std::int32_t, 3>{1, 4, 0})) << "whole numbers";
    Set("PFORM", 0, 0.0f, 4, 3);
    EXPECT_EQ(Options().percent_format, (std::array<std::int32_t, 3>{2, 3, 1})) << "kind 0 restores";
    // The zeros only fill i1 and i2 ahead of r1, which carries the second leader length.
    Set("ARRLEN", 3, 0.02f, 0, 0, 0.05f);
    EXPECT_EQ(Options().leader2, 0.05f);
}

TEST_F(PiesTest, NamesThatSelectNoKeyChangeNothing) {
    // BOX and TEXT begin several keys, such as BOXCO and BOXPOS or TEXTCOL and TEXTBOX, while IN
    // and PI stop short of INS and PIEDI, so none of these four picks out one key.
    for (const char* name : {"IN", "XYZ", "", "PI", "BOX", "TEXT"}) {
        Restart();
        // Rotation is off by default, so a call that wrongly fell back to the defaults would show
        // as a change too.
        Set("ROT", 1);
        const PieOptions before = Options();
        const std::size_t report = Report().size();
        EXPECT_EQ(StopCode([&] { Set(name, 0, 0.5f); }), -1) << name;
        const std::string added = Report().substr(report);
        EXPECT_NE(added.find("ERROR            68"), std::string::npos) << name << added;
        EXPECT_NE(added.find("VALUE                 -1"), std::string::npos) << name << added;
        EXPECT_TRUE(SameOptions(before, Options())) << name;
    }
}

TEST_F(PiesTest, LabelTextsFollowTheFirstBlankOfTheName) {
    struct Case {
        const char* name;
        std::string text;   // of "PER" after "PERCENT kN" set it
    };
    // Everything after the first blank is the text, and further blanks belong to it: four blanks
    // after PERCENT leave three. One blank alone leaves nothing and so keeps the old text, kN.
    const Case cases[] = {
        {"PERCENT", "kN"},                              // no blank: kept
        {"PERCENT ", "kN"},                             // nothing after the blank: kept
        {"PER %  ", "%  "},                             // trailing blanks count
        {"PERCENT    ", "   "},                         // blanks replace it
        {"PER 123456789012345678901234", "12345678901234567890"},   // cut at 20
        {"PERCENT per cent", "per cent"},
    };
    for (const Case& c : cases) {
        Restart();
        Set("PERCENT kN", 0);
        EXPECT_EQ(Options().percent_text.View(), "kN");
        Set(c.name, 1);
        EXPECT_EQ(Options().show_percent, 1) << c.name;
        EXPECT_EQ(Options().percent_text.View(), c.text) << c.name;
    }
    // There is no Restart before these calls, so the percent text of the last row is still in
    // place for the check below.
    Set("DAT m/s", 1);
    Set("PREFIX - ", 0);
    EXPECT_EQ(Options().data_text.View(), "m/s");
    EXPECT_EQ(Options().prefix.View(), "- ");
    EXPECT_EQ(Options().percent_text.View(), "per cent") << "each key has its own text";
}

// ---------------------------------------------------------------- label placement

// Character height 0.02, glyph factor 0.7, one line: T 0.014, margin 0.01, d1 = d2 = 0.02,
// gap 0.0025, on the default pie of radius 0.35 about (0.5, 0.5).
constexpr float kH = 0.02f, kR3 = 0.7f;
constexpr float kXc = 0.5f, kYc = 0.5f, kRadius = 0.35f;
constexpr float kM = 0.01f, kD = 0.02f, kG = 0.0025f;
// One line of text with a margin above and below: 0.014 + 0.02 = 0.034. Half of it, 0.017, recurs
// below as hb.
constexpr float kBh = 0.014f + 2 * kM;

// These tests call PiePlaceLabel directly, with no pie defined, so SetUp initialises the options
// first. The positions are then checked against geometry worked out from the constants above.
class PlacementTest : public PiesTest {
protected:
    void SetUp() override {
        PiesTest::SetUp();
        PIEINI();
    }
    // am is the mid angle in radians and half the angle from it to either side, so Place(kPi / 4,
    // kPi / 4, w) is the first quadrant. w is the text width without margins.
    static PieLabel Place(float am, float half, float w) {
        return PiePlaceLabel(kXc, kYc, am, half, w, 1, kH, kR3);
    }
    static float Distance(float x, float y) { return std::hypot(x - kXc, y - kYc); }
    // Corners run counter-clockwise: 0 top right, 1 top left, 2 bottom left, 3 bottom right. The
    // height is that of one line, so a two-line label cannot be checked with this. The anchor
    // comes to bottom + 0.017 - 0.007, one margin above the bottom edge.
    static void ExpectLevelBox(const PieLabel& l, float left, float bottom, float bw,
                               const char* what) {
        EXPECT_NEAR(l.x[0], left + bw, kTol) << what;
        EXPECT_NEAR(l.x[1], left, kTol) << what;
        EXPECT_NEAR(l.x[2], left, kTol) << what;
        EXPECT_NEAR(l.x[3], left + bw, kTol) << what;
        EXPECT_NEAR(l.y[0], bottom + kBh, kTol) << what;
        EXPECT_NEAR(l.y[1], bottom + kBh, kTol) << what;
        EXPECT_NEAR(l.y[2], bottom, kTol) << what;
        EXPECT_NEAR(l.y[3], bottom, kTol) << what;
        // The first line's baseline lies T/2 - r3 h above the middle: the block is centred.
        EXPECT_NEAR(l.anchor_x, left + kM, kTol) << what;
        EXPECT_NEAR(l.anchor_y, bottom + kBh / 2 + (0.007f - kR3 * kH), kTol) << what;
    }
};

TEST_F(PlacementTest, LevelLabelsInsideAQuarterKeepTheirDistances) {
    struct Case {
        const char* what;
        float w;
        float am;
    };
    // The first fits where it is put; the second is pushed off the counter-clockwise side.
    for (const Case& c : {Case{"short label", 0.04f, kPi / 4}, Case{"long label", 0.25f, kPi / 4},
                          Case{"short label, second quadrant", 0.04f, 3 * kPi / 4}}) {
        const PieLabel l = Place(c.am, kPi / 4, c.w);
        ASSERT_TRUE(l.shown && l.inside) << c.what;
        EXPECT_FALSE(l.turned);
        EXPECT_FALSE(l.arrow);
        const float bw = c.w + 2 * kM;
        EXPECT_NEAR(l.bw, bw, kTol);
        EXPECT_NEAR(l.bh, kBh, kTol);
        // The outer corner (1 top right in the first quadrant, 2 top left in the second) lies on
        // the circle R - d1; every corner lies within it and 0.99 d1 clear of both sides.
        const std::size_t outer = c.am < kPi / 2 ? 0 : 1;
        EXPECT_NEAR(Distance(l.x[outer], l.y[outer]), kRadius - kD, kTol) << c.what;
        const float a1 = c.am - kPi / 4, a2 = c.am + kPi / 4;
        for (std::size_t i = 0; i < 4; ++i) {
            const float dx = l.x[i] - kXc, dy = l.y[i] - kYc;
            EXPECT_LE(std::hypot(dx, dy), kRadius - kD + kTol) << c.what << " corner " << i + 1;
            // Signed distance from the first side, positive on the segment's side of it; the next
            // line does the same from the second side. For am = pi / 4 the sides lie at 0 and pi /
            // 2, and the two reduce to dy and dx.
            const float from_first = -dx * std::sin(a1) + dy * std::cos(a1);
            const float from_second = dx * std::sin(a2) - dy * std::cos(a2);
            EXPECT_GE(from_first, 0.99f * kD - kTol) << c.what << " corner " << i + 1;
            EXPECT_GE(from_second, 0.99f * kD - kTol) << c.what << " corner " << i + 1;
        }
        // Left and bottom come from the label itself, so this checks the box's shape, corner order
        // and anchor; its place was checked above.
        ExpectLevelBox(l, l.x[1], l.y[2], bw, c.what);
    }
    // The long label moved until its left side stands d1 off the vertical side, its top right
    // corner still on the circle.
    const PieLabel l = Place(kPi / 4, kPi / 4, 0.25f);
    EXPECT_NEAR(l.x[1] - kXc, kD, 1e-4f);
    // The right edge lies 0.02 + 0.27 = 0.29 from the centre, so a corner on the circle of radius
    // 0.33 is sqrt(0.1089 - 0.0841) = 0.157 up.
    const float x1 = kD + 0.27f;
    EXPECT_NEAR(l.y[0] - kYc, std::sqrt((kRadius - kD) * (kRadius - kD) - x1 * x1), 1e-4f);
}

TEST_F(PlacementTest, LabelsTooWideForTheSegmentGoOutsideOrAreDropped) {
    // With margins the box is 0.42 wide, more than the 0.33 from the centre to R - d1, so no place
    // in the quarter can hold it.
    const PieLabel out = Place(kPi / 4, kPi / 4, 0.4f);
    EXPECT_TRUE(out.shown);
    EXPECT_FALSE(out.inside);
    EXPECT_TRUE(out.arrow);
    // In an eighth of the circle a long label cannot keep clear of both sides; the whole
    // circle has no sides and takes it against the circle, corner 3 (mid angle pi, third
    // quadrant) on R - d1.
    EXPECT_FALSE(Place(kPi, kPi / 8, 0.28f).inside);
    // Even at R - d1 this segment is only 2 * 0.33 * sin(0.05) = 0.033 across, less than the two
    // clearances of 0.02 together.
    EXPECT_FALSE(Place(0.3f, 0.05f, 0.04f).inside);
    const PieLabel whole = Place(kPi, kPi, 0.28f);
    ASSERT_TRUE(whole.shown && whole.inside);
    EXPECT_NEAR(Distance(whole.x[2], whole.y[2]), kRadius - kD, kTol);
    EXPECT_NEAR(whole.y[2] + whole.y[1], 2 * kYc, kTol) << "centred on the mid direction";
    // With INS 2 a label that does not fit is dropped together with its arrow, where the default
    // sends it outside.
    Set("INS", 2);
    const PieLabel none = Place(kPi / 4, kPi / 4, 0.4f);
    EXPECT_FALSE(none.shown);
    EXPECT_FALSE(none.arrow);
}

TEST_F(PlacementTest, TurnedLabelsInsideLieAlongTheRadius) {
    Set("ROT", 1);
    const float w = 0.1f, bw = w + 2 * kM, hb = kBh / 2, ri = kRadius - kD;
    // Inner end of the box when its two outer corners lie on R - d1: sqrt(0.33 * 0.33 - 0.017 *
    // 0.017) - 0.12 = 0.2096. The corners reach the circle before the middle of the outer edge
    // does, hence the root.
    const float r0 = std::sqrt(ri * ri - hb * hb) - bw;
    for (float am : {kPi / 4, 3 * kPi / 4}) {
        const PieLabel l = Place(am, kPi / 4, w);
        ASSERT_TRUE(l.shown && l.inside && l.turned) << am;
        const float c = std::cos(am), s = std::sin(am);
        // Corners in the frame of the radius, ex outward and ey to its left; turning by am and
        // shifting to the centre gives the page position.
        const float ex[4] = {r0 + bw, r0, r0, r0 + bw}, ey[4] = {hb, hb, -hb, -hb};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(l.x[i], kXc + ex[i] * c - ey[i] * s, kTol) << am << " corner " << i + 1;
            EXPECT_NEAR(l.y[i], kYc + ex[i] * s + ey[i] * c, kTol) << am << " corner " << i + 1;
        }
        // On the left the text is turned by am + pi and starts at the outer end.
        const float ax = c >= 0 ? kM : w + kM;
        const float oy = (c >= 0 ? 1 : -1) * (0.007f - kR3 * kH);
        EXPECT_NEAR(l.anchor_x, kXc + r0 * c + ax * c - oy * s, kTol) << am;
        EXPECT_NEAR(l.anchor_y, kYc + r0 * s + ax * s + oy * c, kTol) << am;
    }
    // Too long to keep d1 from the centre: outside along the radius, one arrow inward.
    const float am = 5 * kPi / 4;
    // The box is 0.34 long and its outer end may reach only 0.3296, so the inner end would pass
    // beyond the centre.
    const PieLabel l = Place(am, kPi / 4, 0.32f);
    ASSERT_TRUE(l.shown && !l.inside && l.turned);
    const float c = std::cos(am), s = std::sin(am), bwo = 0.32f + 2 * kM;
    EXPECT_NEAR(l.x[1], kXc + (kRadius + kD) * c - hb * s, kTol);
    EXPECT_NEAR(l.y[1], kYc + (kRadius + kD) * s + hb * c, kTol);
    EXPECT_NEAR(l.x[3], kXc + (kRadius + kD + bwo) * c + hb * s, kTol);
    EXPECT_NEAR(l.y[3], kYc + (kRadius + kD + bwo) * s - hb * c, kTol);
    ASSERT_TRUE(l.arrow);
    EXPECT_FALSE(l.knee_line);
    // The arrow leaves a gap g at either end, so its length is d2 - 2 g = 0.015.
    EXPECT_NEAR(l.start_x, kXc + (kRadius + kD - kG) * c, kTol);
    EXPECT_NEAR(l.start_y, kYc + (kRadius + kD - kG) * s, kTol);
    EXPECT_NEAR(l.tip_x, kXc + (kRadius + kG) * c, kTol);
    EXPECT_NEAR(l.tip_y, kYc + (kRadius + kG) * s, kTol);
}

// The outside leader at mid angle 0 in page units from the centre, and what each mode gives.
struct LeaderCase {
    const char* what;
    std::int32_t mode;
    float leg1, leg2;
    std::int32_t justify;
    float column;
    float l;        // radial leg beyond the arc
    float hh;       // horizontal leg
    bool knee_line;
};

TEST_F(PlacementTest, OutsideLeadersFollowTheirMode) {
    const float w = 0.05f, bw = w + 2 * kM, hb = kBh / 2, ro = kRadius + kD;
    const float clear = std::sqrt(ro * ro - hb * hb);   // the near corner on R + d2
    const float col = kRadius + 8 * kG;
    // Modes 0 and 1 fix the radial leg and let the horizontal one run on to the box edge: 0.3696 -
    // 0.35 - 0.015 = 0.0046. Mode 2 fixes the horizontal leg and leaves the rest to the radial
    // one; mode 3 takes both as given. A radial leg that would overshoot the edge is cut, from
    // 0.05 to 0.0196, or from 6 g to 0.01 for a column at 0.36, and no horizontal leg remains.
    const LeaderCase cases[] = {
        {"mode 0 default legs", 0, 0, 0, 0, 0, 6 * kG, clear - kRadius - 6 * kG, true},
        {"mode 1 radial leg 0.01", 1, 0.01f, 0, 0, 0, 0.01f, clear - kRadius - 0.01f, true},
        {"mode 0 radial leg past the circle", 0, 0.05f, 0, 0, 0, clear - kRadius, 0, false},
        {"mode 2 default legs", 2, 0, 0, 0, 0, clear - kRadius - 2 * kG, 2 * kG, true},
        {"mode 3 both legs", 3, 0.03f, 0.02f, 0, 0, 0.03f, 0.02f, true},
        {"mode 3 no horizontal leg", 3, 0.03f, 0, 0, 0, 0.03f, 0, false},
        {"mode 0 columns below R", 0, 0, 0, 1, 0.1f, 6 * kG, col - kRadius - 6 * kG, true},
        {"mode 0 column inside the knee", 0, 0, 0, 1, 0.36f, 0.01f, 0, false},
        {"mode 2 columns", 2, 0, 0, 1, -0.1f, col - kRadius - 2 * kG, 2 * kG, true},
    };
    for (const LeaderCase& c : cases) {
        Restart();
        PIEINI();
        Set("INS", 0);
        Set("ARRLEN", c.mode, c.leg1, 0, 0, c.leg2);
        Set("JUS", c.justify, c.column);
        // At mid angle 0 both legs run along +x from the arc, so their lengths simply add up to
        // the box's left edge.
        const PieLabel l = Place(0, kPi / 4, w);
        ASSERT_TRUE(l.shown && !l.inside && !l.turned) << c.what;
        const float px = kXc + kRadius;
        const float ex = px + c.l + c.hh;
        ExpectLevelBox(l, ex, kYc - hb, bw, c.what);
        EXPECT_NEAR(l.tip_x, px + kG, kTol) << c.what;
        EXPECT_NEAR(l.tip_y, kYc, kTol) << c.what;
        EXPECT_NEAR(l.knee_x, px + c.l, kTol) << c.what;
        ASSERT_TRUE(l.arrow) << c.what;
        EXPECT_EQ(l.knee_line, c.knee_line) << c.what;
        // With a horizontal leg the leader starts g short of the box; without, the arrow runs
        // down the radial leg from g short of its end.
        EXPECT_NEAR(l.start_x, c.hh > kG ? ex - kG : px + c.l - (kG - c.hh), kTol) << c.what;
        EXPECT_NEAR(l.start_y, kYc, kTol) << c.what;
    }
}

TEST_F(PlacementTest, OutsideBoxesSitAgainstTheOuterCircleOnTheirSide) {
    Set("INS", 0);
    const float w = 0.05f, bw = w + 2 * kM, ro = kRadius + kD;
    // At am = 0 the box stands right of the leader with its near (bottom left) corner on R + d2.
    const PieLabel right = Place(0, kPi / 4, w);
    EXPECT_NEAR(Distance(right.x[2], right.y[2]), ro, kTol);
    EXPECT_NEAR(right.knee_x - (kXc + kRadius), 6 * kG, kTol);
    // At am = pi it stands on the left, its right edge between the circle R + d2 (reached by
    // the edge's middle) and where a corner would touch it, centred on the leader.
    const PieLabel left = Place(kPi, kPi / 4, w);
    EXPECT_NEAR(left.x[0] - left.x[1], bw, kTol);
    EXPECT_LE(left.x[0], kXc - std::sqrt(ro * ro - kBh * kBh / 4) + kTol);
    EXPECT_GE(left.x[0], kXc - ro - kTol);
    EXPECT_NEAR(left.y[0] + left.y[3], 2 * kYc, kTol);
    EXPECT_NEAR(left.tip_x, 2 * kXc - right.tip_x, kTol);
    EXPECT_NEAR(left.knee_x, 2 * kXc - right.knee_x, kTol);
    EXPECT_NEAR(left.start_x, left.x[0] + kG, kTol);
    EXPECT_NEAR(left.anchor_x, left.x[1] + kM, kTol);

    // "BOXPOS" 1: above the pie at pi/2 and below at 3 pi/2, centred on the leader's end, the
    // edge nearest the pie on R + d2.
    Set("BOXPOS", 1);
    const PieLabel up = Place(kPi / 2, kPi / 4, w);
    const PieLabel down = Place(3 * kPi / 2, kPi / 4, w);
    EXPECT_NEAR(up.x[1] + up.x[0], 2 * kXc, kTol);
    EXPECT_NEAR(up.x[0] - up.x[1], bw, kTol);
    // The bottom edge touches the circle at its middle, straight above the centre, so it stands at
    // the full R + d2 with no correction for the corners.
    EXPECT_NEAR(up.y[2], kYc + ro, kTol);
    EXPECT_NEAR(up.y[0] - up.y[2], kBh, kTol);
    EXPECT_NEAR(down.y[1], kYc - ro, kTol);
    EXPECT_NEAR(down.x[1], up.x[1], kTol);
    EXPECT_NEAR(up.tip_y, kYc + kRadius + kG, kTol);
    EXPECT_NEAR(up.start_y, kYc + ro - kG, kTol);
    EXPECT_NEAR(up.tip_x, kXc, kTol);

    // "BOXPOS" 2 by the mid direction: beside the pie at 30 degrees, above it at 60.
    Set("BOXPOS", 2);
    const PieLabel flat = Place(kPi / 6, kPi / 12, w);
    const PieLabel steep = Place(kPi / 3, kPi / 12, w);
    // A box beside the pie shares the height of the leader's start, a box above it shares its x,
    // so the mean of two opposite edges tells which rule was used.
    EXPECT_NEAR(flat.y[0] + flat.y[3], 2 * flat.start_y, kTol) << "centred on the leader";
    EXPECT_NEAR(steep.x[0] + steep.x[1], 2 * steep.start_x, kTol) << "centred on the leader";
}

TEST_F(PlacementTest, ColumnsLineUpTheLabelsOfOneSide) {
    Set("INS", 0);
    Set("JUS", 1, 0.2f);   // below R: the columns at R + 8g
    for (float am : {0.0f, kPi / 6, -kPi / 5}) {
        const PieLabel l = Place(am, kPi / 12, 0.05f);
        EXPECT_NEAR(l.x[1], kXc + kRadius + 8 * kG, kTol) << am;
    }
    for (float am : {kPi, 5 * kPi / 6}) {
        const PieLabel l = Place(am, kPi / 12, 0.05f);
        EXPECT_NEAR(l.x[0], kXc - kRadius - 8 * kG, kTol) << am;
    }
    // An exploded segment keeps the column of the pie's own centre.
    const PieLabel moved = PiePlaceLabel(kXc + 0.01f, kYc, 0, kPi / 12, 0.05f, 1, kH, kR3);
    EXPECT_NEAR(moved.x[1], kXc + kRadius + 8 * kG, kTol);
}

TEST_F(PlacementTest, MinimumBoxWidthFromTheFirstLabel) {
    // Mode 1 takes the first label's width as the minimum and turns itself into mode 2, which
    // holds it, so the order of these calls matters. The minimum is 0.08 with margins: text of
    // 0.02 is widened to it, text of 0.08 still gets its own 0.10.
    Set("BOXWI", 1);
    const PieLabel first = Place(kPi / 4, kPi / 4, 0.06f);
    EXPECT_NEAR(first.bw, 0.06f + 2 * kM, kTol);
    EXPECT_EQ(Options().box_width_mode, 2);
    EXPECT_NEAR(Place(kPi / 4, kPi / 4, 0.02f).bw, 0.06f + 2 * kM, kTol);
    EXPECT_NEAR(Place(kPi / 4, kPi / 4, 0.08f).bw, 0.08f + 2 * kM, kTol);
    // Two lines: T = h + r3 h.
    const PieLabel two = PiePlaceLabel(kXc, kYc, kPi / 4, kPi / 4, 0.02f, 2, kH, kR3);
    // 0.02 + 0.014 + 0.02 = 0.054, a full character height more than the one-line box.
    EXPECT_NEAR(two.bh, kH + kR3 * kH + 2 * kM, kTol);
}

}  // namespace
}  // namespace quillane::charttest
