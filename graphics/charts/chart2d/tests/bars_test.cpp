// Tests of bars and legend entries.
#include <algorithm>
#include <cmath>
#include <functional>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

// Draws bars and legend entries on a capture driver and checks the coordinates that reach its log.
// A test sets up the page with OpenMillimetres, so that expected points can be written in
// millimetres, calls the chart routine and reads the log back as polylines. Reading moves the
// fixture's mark past the lines read, so a test that needs the same lines both as text and as
// polylines must wind mark_ back by their number. The whole picture and the error reports are
// compared with golden files instead.
class BarsTest : public ChartTest {
protected:
    // Writes one legend entry with the pen at (10, 20) and characters 1 wide and 1.5 high;
    // returns what it drew as polylines, and keeps its log lines in log_.
    std::vector<Polyline> LegendEntry(const std::function<void()>& entry) {
        CSIZES(1.0f, 1.5f);
        LINE(10, 20, 0);
        // Drops whatever the set-up logged, so that the entry's own lines are all that is left to
        // read.
        Since();
        entry();
        log_ = Since();
        // Since() has moved the mark past these lines; winding it back lets Polylines() read the
        // same ones again.
        mark_ -= log_.size();
        return Polylines();
    }
    // Kept as text because Polylines() passes over the "execute 8/11/" lines, by which
    // LegendSamples recognises a filled sample.
    std::vector<std::string> log_;
};
using chart_detail::Chart;

// An end value that makes the bar routines leave the bar out; see OutlinedBarsAndSkippedOnes.
constexpr float kUndefined = 1.0e30f;

// Points are compared in drawing order, so the same outline begun at another corner or run the
// other way round does not match.
bool Near(const Polyline& a, const Polyline& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k][0] - b[k][0]) > 1e-3f || std::fabs(a[k][1] - b[k][1]) > 1e-3f)
            return false;
    return true;
}

// The closed outline of the box from (left, bottom), w wide and h high.
Polyline Box(float left, float bottom, float w, float h) {
    // Five points, counterclockwise, the first repeated to close the outline. ExpectHatched relies
    // on this order: it takes corner 0 as bottom left and corner 2 as top right.
    return {{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h},
            {left, bottom}};
}

// Checks that every line but the last polyline is a hatch line of the box at the angle given
// (degrees), on the lattice of lines spacing apart through (xr, yr), with its ends on the box's
// edges; returns the number of hatch lines.
int ExpectHatched(const std::vector<Polyline>& drawn, const Polyline& box, float degrees,
                  float spacing, float xr, float yr, const char* what) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float nx = -std::sin(a), ny = std::cos(a);   // normal of the lines
    const float left = box[0][0], bottom = box[0][1], right = box[2][0], top = box[2][1];
    // Written as i + 1 < size because size() - 1 would wrap round to a huge value for an empty
    // list.
    for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
        const Polyline& l = drawn[i];
        EXPECT_EQ(l.size(), 2u) << what << " line " << i;
        // Signed distance of the line's first end from the parallel line through (xr, yr). For 45
        // degrees and reference (2, 2.5), the point (1.5, 2) gives -0.707 * -0.5 + 0.707 * -0.5 =
        // 0, so it lies on the lattice line through the reference point.
        const float c0 = nx * (l[0][0] - xr) + ny * (l[0][1] - yr);
        const float c1 = nx * (l[1][0] - xr) + ny * (l[1][1] - yr);
        EXPECT_NEAR(c0, c1, 2e-3f) << what << " line " << i << " is not at the angle";
        // The distance must be a whole number of spacings. This says nothing of how many lattice
        // lines were drawn; the callers judge that by the returned count.
        EXPECT_NEAR(c0 / spacing, std::round(c0 / spacing), 2e-3f) << what << " line " << i;
        for (const Point& p : l) {
            const bool on_edge = std::fabs(p[0] - left) < 2e-3f || std::fabs(p[0] - right) < 2e-3f ||
                                 std::fabs(p[1] - bottom) < 2e-3f || std::fabs(p[1] - top) < 2e-3f;
            EXPECT_TRUE(on_edge) << what << " line " << i;
        }
    }
    EXPECT_TRUE(!drawn.empty() && Near(drawn.back(), box)) << what << ": the outline comes last";
    // Gives -1 when nothing was drawn, which also fails a caller's check for a minimum number of
    // lines.
    return static_cast<int>(drawn.size()) - 1;
}

const float kX[1] = {2}, kBase[1] = {0}, kEnd[1] = {5};

// ---------------------------------------------------------------- bars

TEST_F(BarsTest, HatchedBarsStandOrLie) {
    OpenMillimetres(40);
    HACBAR(kX, kBase, kEnd, 1, 1.0f, 45.0f, 1);
    const int upright = ExpectHatched(Polylines(), Box(1.5f, 0, 1, 5), 45, 2, 2, 2.5f, "vertical");
    EXPECT_GE(upright, 2);
    EXPECT_EQ(Chart().axes.data_axis, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    HACBAR(kX, kBase, kEnd, 1, 1.0f, 45.0f, 2);
    // The lying bar is hatched at 135 degrees although 45 was passed: the pattern turns by 90
    // degrees with the bar. Box and lattice are then the upright ones turned about the middle,
    // which is why the two line counts must agree.
    const int lying = ExpectHatched(Polylines(), Box(0, 1.5f, 5, 1), 135, 2, 2.5f, 2, "horizontal");
    EXPECT_EQ(lying, upright);
    EXPECT_EQ(Chart().axes.data_axis, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    // A bar hanging down from its base: the same outline and hatch lines.
    HACBAR(kX, kBase, kEnd, 1, 1.0f, 45.0f, 1);
    const auto standing = Polylines();
    // Base and end change places; the outline must still start at the bottom left corner, or Near
    // would reject it.
    HACBAR(kX, kEnd, kBase, 1, 1.0f, 45.0f, 1);
    const auto hanging = Polylines();
    ASSERT_EQ(hanging.size(), standing.size());
    EXPECT_TRUE(Near(hanging.back(), standing.back()));
}

TEST_F(BarsTest, OutlinedBarsAndSkippedOnes) {
    OpenMillimetres(40);
    const float x[3] = {2, 4, 6}, base[3] = {0, 0, 0}, end[3] = {5, kUndefined, 3};
    PLOBAR(x, base, end, 3, 1.0f, 1);
    // The bar at 4 has an undefined end and leaves no trace, while the one after it is still
    // drawn: 6 - 0.5 = 5.5 is its left edge.
    const std::vector<Polyline> outlines = {Box(1.5f, 0, 1, 5), Box(5.5f, 0, 1, 3)};
    const auto plain = Polylines();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_TRUE(Near(plain[0], outlines[0]));
    EXPECT_TRUE(Near(plain[1], outlines[1]));
    // A negative angle means no hatching, so HACBAR must give exactly the polylines of PLOBAR, the
    // skipped bar included.
    HACBAR(x, base, end, 3, 1.0f, -1.0f, 1);
    EXPECT_EQ(Polylines(), plain);
}

TEST_F(BarsTest, FilledBarsAreOutlinedUnlessTheirCodeIsOne) {
    OpenMillimetres(40);
    const auto fills = [](const std::vector<std::string>& log) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("execute 8/11/", 0) == 0; });
    };
    FILBAR(kX, kBase, kEnd, 1, 1.0f, 1, 1);
    const auto solid = Since();
    EXPECT_GE(fills(solid), 1) << coretest::Join(solid);
    // Steps back over the lines just read as text, so that they can be read as polylines too.
    mark_ -= solid.size();
    auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);   // the polygon alone
    EXPECT_FALSE(Near(lines[0], Box(1.5f, 0, 1, 5)));
    FILBAR(kX, kBase, kEnd, 1, 1.0f, 5, 1);
    lines = Polylines();
    ASSERT_GE(lines.size(), 2u);   // the core's pattern 5, then the outline
    EXPECT_TRUE(Near(lines.back(), Box(1.5f, 0, 1, 5)));
}

// ---------------------------------------------------------------- legends

TEST_F(BarsTest, BarLegendBoxTextAndTheNextLine) {
    OpenMillimetres(40);
    CSIZES(1.0f, 1.5f);
    LINE(10, 20, 0);
    BARLEG(0.0f, -1.0f, "A");
    auto drawn = Polylines();
    ASSERT_FALSE(drawn.empty());
    // The sample begins half its width right of the pen and is half as high as it is wide. Size 0
    // stands for 2 character widths: left edge 10 + 1 = 11, width 2, height 1.
    EXPECT_TRUE(Near(drawn[0], Box(11, 20, 2, 1)));   // 2 character widths, from (11, 20)
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 17.75f);   // 1.5 lines lower
    // The pen is not moved in between: the second entry must start where the first one left it,
    // 1.5 * 1.5 = 2.25 lower.
    BARLEG(0.0f, -1.0f, "B");
    drawn = Polylines();
    EXPECT_TRUE(Near(drawn[0], Box(11, 17.75f, 2, 1)));
    DATUSR(x, y, z);
    EXPECT_FLOAT_EQ(y, 15.5f);
}

TEST_F(BarsTest, LegendTextStandsRightOfTheSample) {
    // The text is what is drawn right of the sample: its strokes start at the text position
    // (an "I" of the stroke font) and stand on the pen's height.
    struct Case {
        const char* what;
        std::function<void()> entry;
        float sample_right, text_x;
    };
    // For a sample of width w the text starts 2w right of the pen: half of w before the sample, w
    // for it and half of w after it. Size 3 gives a right edge of 10 + 1.5 + 3 = 14.5 and text at
    // 16.
    const Case cases[] = {
        {"BARLEG", [] { BARLEG(0.0f, -1.0f, "I"); }, 13, 14},
        {"FILLEG of size 3", [] { FILLEG(3.0f, 2, "I"); }, 14.5f, 16},
        {"TABLEG", [] { TABLEG(1, -1, "I"); }, 13, 14},
    };
    OpenMillimetres(40);
    for (const Case& c : cases) {
        // Starting values far off the page: if no stroke is found right of the sample, the upper
        // bound on left fails.
        float left = 1e9f, bottom = 1e9f;
        for (const Polyline& l : LegendEntry(c.entry)) {
            const auto [lo, hi] = std::minmax_element(
                l.begin(), l.end(), [](const Point& p, const Point& q) { return p[0] < q[0]; });
            // A polyline whose leftmost point is not beyond the sample's right edge belongs to the
            // sample, not to the text.
            if ((*lo)[0] <= c.sample_right + 1e-3f) continue;
            left = std::min(left, (*lo)[0]);
            for (const Point& p : l) bottom = std::min(bottom, p[1]);
        }
        EXPECT_GE(left, c.text_x - 1e-3f) << c.what;
        // The letter's stroke need not begin at the very edge of its character cell, so up to 0.6
        // of a character width is allowed.
        EXPECT_LT(left, c.text_x + 0.6f) << c.what;
        EXPECT_NEAR(bottom, 20.0f, 1e-3f) << c.what;
    }
}

TEST_F(BarsTest, LegendSamples) {
    struct Case {
        const char* what;
        std::function<void()> entry;
        std::vector<Polyline> sample;   // the polylines before the text, the hatch lines left out
        bool hatched;                   // hatch lines before the sample's outline
        bool filled;                    // filled by the device
    };
    // Line and marker samples are centred where the default box would be, at (12, 20.5). Marker 3
    // reaches 1.5 from there each way; with pen 1 a line through three points follows it.
    const Case cases[] = {
        {"BARLEG outlined", [] { BARLEG(0.0f, -1.0f, ""); }, {Box(11, 20, 2, 1)}, false, false},
        {"BARLEG hatched", [] { BARLEG(0.0f, 45.0f, ""); }, {Box(11, 20, 2, 1)}, true, false},
        {"BARLEG of size 4", [] { BARLEG(4.0f, -1.0f, ""); }, {Box(12, 20, 4, 2)}, false, false},
        {"FILLEG 1: no outline", [] { FILLEG(0.0f, 1, ""); }, {}, false, true},
        {"FILLEG 3: the core's pattern, outlined", [] { FILLEG(0.0f, 3, ""); },
         {Box(11, 20, 2, 1)}, true, false},
        {"TABLEG flat line", [] { TABLEG(1, -1, ""); }, {{{11, 20.5f}, {13, 20.5f}}}, false, false},
        {"TABLEG marker 3 with pen 0: the plus alone", [] { TABLEG(0, 3, ""); },
         {{{12, 19}, {12, 22}}, {{10.5f, 20.5f}, {13.5f, 20.5f}}}, false, false},
        {"TABLEG marker 3 with pen 1", [] { TABLEG(1, 3, ""); },
         {{{12, 19}, {12, 22}}, {{10.5f, 20.5f}, {13.5f, 20.5f}},
          {{10.5f, 20}, {12, 20.5f}, {13.5f, 20}}},
         false, false},
    };
    OpenMillimetres(40);
    for (const Case& c : cases) {
        const auto drawn = LegendEntry(c.entry);
        const auto& log = log_;
        const bool filled = std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("execute 8/11/", 0) == 0;
        });
        EXPECT_EQ(filled, c.filled) << c.what;
        std::size_t next = 0;
        int hatch = 0;
        for (const Polyline& l : drawn) {
            // Sample polylines must come in the order listed. The match is tried first because a
            // sample such as the flat line also has two points and would otherwise count as
            // hatching.
            if (next < c.sample.size() && Near(l, c.sample[next]))
                ++next;
            else if (next == 0 && l.size() == 2)
                ++hatch;
        }
        EXPECT_EQ(next, c.sample.size()) << c.what;
        EXPECT_EQ(hatch > 0, c.hatched) << c.what;
    }
}

TEST_F(BarsTest, LegendsAreWrittenUnrotatedAndUnjustified) {
    OpenMillimetres(40);
    CSIZES(1.0f, 1.5f);
    LINE(10, 20, 0);
    Since();
    TABLEG(1, 5, "Wave");
    const auto plain = Polylines();
    CROTAD(30.0f);
    CJUST(0.5f, 1.0f);
    // The first entry has lowered the pen, so it must go back for the second to be comparable.
    LINE(10, 20, 0);
    Since();
    TABLEG(1, 5, "Wave");
    EXPECT_EQ(Polylines(), plain);
    std::int32_t ints[1];
    float chars[10] = {};
    DATCHR(ints, 0, chars, 10);
    // TABLEG must leave the caller's settings in force: the angle, held in radians (30 degrees is
    // 0.5236), and both justifications.
    EXPECT_NEAR(chars[7], 30.0f * 3.14159265f / 180.0f, 1e-6f);
    EXPECT_EQ(chars[8], 0.5f);
    EXPECT_EQ(chars[9], 1.0f);
}

TEST_F(BarsTest, BarChartWithLegend) {
    OpenMillimetres(40);
    // A copy of the mark, so that the golden text holds everything from here on, notes included.
    std::size_t start = mark_;
    CSIZES(1.0f, 1.5f);
    const float x[3] = {5, 10, 15}, base[3] = {2, 2, 2}, end[3] = {12, 20, 8};
    capture::Note("bars: hatched, filled, outlined");
    // Each call gets the address of one element and a count of 1, so that every bar can have its
    // own style.
    HACBAR(&x[0], &base[0], &end[0], 1, 3.0f, 45.0f, 1);
    FILBAR(&x[1], &base[1], &end[1], 1, 3.0f, 1, 1);
    PLOBAR(&x[2], &base[2], &end[2], 1, 3.0f, 1);
    capture::Note("legend");
    // Only the first entry is positioned; the others follow from where the pen is left.
    LINE(22, 36, 0);
    BARLEG(0.0f, 45.0f, "Hatched");
    FILLEG(0.0f, 1, "Filled");
    BARLEG(0.0f, -1.0f, "Outlined");
    TABLEG(1, 41, "Points");
    ExpectGolden("bar_chart.txt", coretest::Join(capture::Since(start)));
}

// ---------------------------------------------------------------- argument errors

TEST_F(BarsTest, ArgumentErrorsEndTheProgramWithTheirReport) {
    // Static, so that the lambdas can use the arrays without capturing them. They hold two points
    // only, so calls with counts such as 150 or 10001 must be refused before any point is read.
    static const float x[2] = {1, 2}, y[2] = {1, 2};
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"HACREP 0 lines a group", [] { HACREP(0, 0.0f, 0, 0.0f); }},
        {"HACREP 10 crossing lines", [] { HACREP(1, 0.0f, 10, 0.0f); }},
        {"PLOMAR no points", [] { PLOMAR(x, y, 0, 1); }},
        {"PLOMAR 10001 points", [] { PLOMAR(x, y, 10001, 1); }},
        {"PLOMAR marker 256", [] { PLOMAR(x, y, 2, 256); }},
        {"PLOMAR before the axes", [] { DefineAxis(1, 0, 40, 1); PLOMAR(x, y, 2, 1); }},
        {"PLOTAB no points", [] { PLOTAB(x, y, 0, 1); }},
        {"HACBAR 150 bars", [] { HACBAR(x, y, y, 150, 1.0f, 45.0f, 1); }},
        {"HACBAR axis 3", [] { HACBAR(x, y, y, 2, 1.0f, 45.0f, 3); }},
        {"PLOBAR axis 0", [] { PLOBAR(x, y, y, 2, 1.0f, 0); }},
        {"PLOBAR no bars: reported by HACBAR", [] { PLOBAR(x, y, y, 0, 1.0f, 1); }},
        {"FILBAR fill 8192", [] { FILBAR(x, y, y, 2, 1.0f, 8192, 1); }},
        {"FILBAR fill 200: the core takes 1..127", [] { FILBAR(x, y, y, 2, 1.0f, 200, 1); }},
        {"FILLEG fill 0", [] { FILLEG(0.0f, 0, "A"); }},
        {"TABLEG pen 256", [] { TABLEG(256, 1, "A"); }},
        {"TABLEG marker -256", [] { TABLEG(1, -256, "A"); }},
    };
    std::string all;
    for (const auto& [what, call] : cases) {
        // The stop handler throws out of the middle of a call, so each case starts from reset
        // state.
        Restart();
        // The set-up depends on the wording of the case: "before the axes" selects Open, which
        // defines no axes. Renaming that case changes what it tests.
        if (std::string(what).find("before the axes") == std::string::npos)
            OpenMillimetres(40);
        else
            Open();
        all += FatalReport(what, call);
        // A refused HACREP must not store its arguments: after HACREP(0, ...) the value is still
        // 1.
        EXPECT_EQ(Chart().hatching.nrep1, 1) << what;
    }
    // The reports are joined in table order, so reordering or renaming cases changes the golden
    // file.
    ExpectGolden("argument_errors.txt", all);
}

}  // namespace
}  // namespace quillane::charttest
