// Tests of axis titles and grids: where titles stand and how far they move the running offset,
// the turned title that is refused, grid lines, dots and markers, errors and golden logs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/chart2d/tests/annotation_fixture.h"

namespace quillane::charttest {
namespace {

using chart_detail::Chart;

// Drives the title and grid routines on axes set up by the fixture and checks what reaches the
// output log as well as the chart state they leave. A typical test opens the axes, makes one
// current with AXIS, calls Since() to set a fresh starting point in the log, draws, and then reads
// the result back through Texts() or Polylines(). The tests rely on a plot rectangle running from
// 0.15 to 0.85 in both directions. StopCode() returning -1 means the call came back without ending
// the program. Error texts and whole grid logs are compared with golden files, so their wording
// and order count too.
class TitlesTest : public AnnotationTest {};

// ---------------------------------------------------------------- titles

TEST_F(TitlesTest, TitleAlongTheXAxisEndsAtItsRightEndBeyondTheNumbers) {
    OpenAxes();
    AXIS(1, 1);
    AXALAB();   // running offset -0.07
    // Without this the axis numbers just written by AXALAB would be among the texts, and the count
    // of one below would fail.
    Since();
    AXTIT("Period [s]   ");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Period [s]") << "trailing blanks are not written";
    // The text is ten characters once its blanks are dropped, so start plus Length(10) is its
    // right end. Counting the three blanks would leave it short of 0.85.
    EXPECT_NEAR(texts[0].x + Length(10), 0.85f, 1e-4f);
    // Its top a quarter character height below the numbers' offset: the glyphs are 0.02 high.
    const float top = 0.15f - 0.07f - 0.01f;
    EXPECT_NEAR(texts[0].y, top - 0.5f * kCharHeight, 1e-4f);
    // The offset moves on from the numbers' -0.07 by a quarter-height gap and two half heights for
    // the single line, so whatever is annotated next clears the title.
    EXPECT_NEAR(Chart().current.running_offset, -0.07f - 0.25f * kCharHeight -
                                                   0.5f * kCharHeight - 0.5f * kCharHeight,
                1e-6f);
    // The title is placed with a justification of its own, which must not leak into later text.
    EXPECT_EQ(Justification(), (std::array<float, 2>{0, 0}));
}

// Along the axis each further line adds one character height: 0.25 + 0.5 + 0.5 = 1.25 for one
// line, 0.25 + 1.5 + 0.5 = 2.25 for two. Across the axis the number of lines does not matter; the
// advance is 0.75 heights plus the longest line, so "Longer*NLine" counts the 6 characters of
// "Longer".
TEST_F(TitlesTest, RunningOffsetAfterATitle) {
    struct Case {
        const char* what;
        std::int32_t k;
        float degrees;
        const char* title;
        float advance;   // in character heights, outward (the title's length aside)
        int length;      // characters of the longest line that count across the axis
    };
    const Case cases[] = {
        {"one line along the x axis", 1, 0, "Title", 0.25f + 0.5f + 0.5f, 0},
        {"two lines along the x axis", 1, 0, "One*NTwo", 0.25f + 1.5f + 0.5f, 0},
        {"two lines along the y axis", 2, 0, "One*NTwo", 0.25f + 1.5f + 0.5f, 0},
        {"along, upside down", -1, 180, "Title", 0.25f + 0.5f + 0.5f, 0},
        {"across the x axis", 1, 90, "Title", 0.25f + 0.5f, 5},
        {"across the x axis, the other way", 1, -90, "Title", 0.25f + 0.5f, 5},
        {"across the y axis", 2, -90, "Longer*NLine", 0.25f + 0.5f, 6},
        {"across the y axis on side 2", -2, 90, "Title", 0.25f + 0.5f, 5},
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        AXIS(-1, c.k);
        CROTAD(c.degrees);
        const float before = Chart().current.running_offset;
        AXTIT(c.title);
        // The sign of the outward direction, which lets one table of positive advances serve both
        // sides of an axis.
        const float out = Chart().current.outward;
        EXPECT_NEAR(Chart().current.running_offset - before,
                    out * (c.advance * kCharHeight + (c.length > 0 ? Length(c.length) : 0.0f)),
                    1e-6f)
            << c.what;
        EXPECT_FALSE(Texts().empty()) << c.what;
    }
}

TEST_F(TitlesTest, TitleAcrossTheAxisRunsOutwardFromTheOffset) {
    OpenAxes();
    AXIS(-1, 2);   // the y axis on side 1: outward is page -x
    CROTAD(-90);   // page-horizontal
    Since();
    AXTIT("Title");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // It ends a quarter character height left of the axis, level with the far (top) end.
    EXPECT_NEAR(texts[0].x + Length(5), 0.15f - 0.25f * kCharHeight, 1e-4f);
    // The turned text is centred half a character height below 0.85, so its upper edge is level
    // with the axis end.
    EXPECT_NEAR(texts[0].y, 0.85f - 0.5f * kCharHeight, 1e-4f);
    // The y axis itself runs at 90 degrees on the page, so a turn of -90 relative to it gives 0.
    EXPECT_NEAR(texts[0].angle, 0.0f, 2e-3f);
}

TEST_F(TitlesTest, ATitleNeitherAlongNorAcrossIsRefused) {
    OpenAxes();
    AXIS(-1, 1);
    CROTAD(45);
    const float before = Chart().current.running_offset;
    // The report accumulates, so its length is kept to look at just the text this call adds.
    const std::size_t report = Report().size();
    Since();
    EXPECT_EQ(StopCode([] { AXTIT("Title"); }), -1);
    // rfind with position 0 is a prefix test: it returns 0 only for a log line that begins with
    // "execute".
    for (const std::string& l : Since()) EXPECT_NE(l.rfind("execute", 0), 0u) << "nothing drawn: " << l;
    EXPECT_EQ(Chart().current.running_offset, before);
    const std::string said = Report().substr(report);
    EXPECT_NE(said.find("ERROR            65"), std::string::npos) << said;
    EXPECT_NE(said.find("SEVERITY               1"), std::string::npos) << said;
}

// ---------------------------------------------------------------- grids

// The grid lines as (from, to) pairs.
using Segment = std::pair<Point, Point>;
// Keeps the order of drawing, which the grid tests depend on. A polyline without exactly two
// points fails the check and is left out, so l[1] is never read past its end.
std::vector<Segment> SegmentsOf(const std::vector<Polyline>& lines) {
    std::vector<Segment> out;
    for (const Polyline& l : lines) {
        EXPECT_EQ(l.size(), 2u);
        if (l.size() == 2) out.emplace_back(l[0], l[1]);
    }
    return out;
}

// The counts are intervals times n plus the closing line: 5 x 2 + 1 = 11 on the x axis, 4 x 4 + 1
// = 17 on the y axis, 3 x 9 + 1 = 28 and 3 x 3 + 1 = 10 over three decades.
TEST_F(TitlesTest, GridLines) {
    struct Case {
        const char* what;
        std::int32_t k, n, pen;
        bool decades;
        std::size_t count;
        bool alternate;   // else every line from the far edge
    };
    const Case cases[] = {
        {"(1, 1) at the ticks", 1, 1, 1, false, 6, true},
        {"(2, 3) at and between the ticks", 1, 2, 3, false, 11, false},
        {"(1, 1) on the y axis", 2, 1, 1, false, 5, true},
        {"(4, 7) on the y axis", -2, 4, 7, false, 17, false},
        {"AXGGRD (9, 1) over 3 decades", 1, 9, 1, true, 28, true},
        {"AXGGRD (3, 3) over 3 decades", 1, 3, 3, true, 10, false},   // 1, 4, 7 and the last
    };
    for (const Case& c : cases) {
        Restart();
        OpenAxes();
        if (c.decades) DEFAX(0, 3, 1, 1);
        AXIS(-1, c.k);
        Since();
        if (c.decades) {
            AXGGRD(c.n, c.pen);
        } else {
            AXGRD(c.n, c.pen);
        }
        const auto segments = SegmentsOf(Polylines());
        // Must be an assertion that stops the test, since front() and back() below need at least
        // one segment.
        ASSERT_EQ(segments.size(), c.count) << c.what;
        const bool x = c.k == 1 || c.k == -1;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto& [from, to] = segments[i];
            const int along = x ? 0 : 1, across = x ? 1 : 0;
            EXPECT_EQ(from[along], to[along]) << c.what << " line " << i;
            // With pen 1 the lines run to and fro, even ones starting at the far edge 0.85 and odd
            // ones at 0.15; the other pens tested start each line at the far edge.
            const bool from_far = !c.alternate || i % 2 == 0;
            EXPECT_FLOAT_EQ(from[across], from_far ? 0.85f : 0.15f) << c.what << " line " << i;
            EXPECT_FLOAT_EQ(to[across], from_far ? 0.15f : 0.85f) << c.what << " line " << i;
            // Strictly increasing positions also rule out a line drawn twice where two intervals
            // or decades meet.
            if (i > 0) {
                EXPECT_GT(from[along], segments[i - 1].first[along]) << c.what;
            }
        }
        EXPECT_FLOAT_EQ(segments.front().first[x ? 0 : 1], 0.15f) << c.what;
        EXPECT_NEAR(segments.back().first[x ? 0 : 1], 0.85f, 1e-4f) << c.what;
    }
}

TEST_F(TitlesTest, DecadeGridLinesStandAtTheDigitsOfEachDecade) {
    for (const bool reversed : {false, true}) {
        Restart();
        OpenAxes();
        if (reversed) {
            DEFAX(1, 0, -1, 1);
        } else {
            DEFAX(0, 1, 1, 1);
        }
        AXIS(-1, 1);
        Since();
        AXGGRD(9, 3);
        std::vector<float> got;
        for (const auto& [from, to] : SegmentsOf(Polylines())) got.push_back(from[0]);
        std::vector<float> expected;
        // Digit 2 has log10 of about 0.301, so its line stands at 0.15 + 0.7 x 0.301 = 0.361, or
        // at 0.639 when reversed. Digit 10 is the closing line at the end of the decade.
        for (int digit = 1; digit <= 10; ++digit) {
            const float g = std::log10(static_cast<float>(digit));
            expected.push_back(0.15f + 0.7f * (reversed ? 1.0f - g : g));
        }
        std::sort(expected.begin(), expected.end());
        // Only the reversed axis is sorted, so the forward case also proves that the lines come in
        // increasing order.
        if (reversed) std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), expected.size()) << reversed;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << reversed;
    }
}

TEST_F(TitlesTest, DotsAndMarkersStandAtTheTickCrossingsOfBothAxes) {
    OpenAxes();
    AXIS(-1, 1);
    Since();
    AXGRD(1, 2);
    std::set<std::pair<int, int>> crossings;   // in thousandths of the page
    for (const Polyline& l : Polylines()) {
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0], l[1]) << "a dot";
        // Rounding to whole thousandths makes the positions exact set keys; the set disregards the
        // order in which the dots are drawn.
        crossings.insert({static_cast<int>(std::lround(l[0][0] * 1000)),
                          static_cast<int>(std::lround(l[0][1] * 1000))});
    }
    std::set<std::pair<int, int>> expected;
    // Six x ticks 0.14 apart and five y ticks 0.175 apart give the 30 crossings, both rows ending
    // at 0.85.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j) expected.insert({150 + 140 * i, 150 + 175 * j});
    EXPECT_EQ(crossings, expected);

    // The same crossings with a marker of type 3 at each, walked down and up in turn.
    Since();
    AXGRD(1, -1);
    const auto markers = Polylines();
    EXPECT_FALSE(markers.empty());
    float size = -1;
    Since();
    // One marker drawn alone shows how many polylines it takes, so the test does not depend on the
    // marker's shape.
    MARDRW(3, 0.15f, 0.85f, size);
    const std::size_t per_marker = Polylines().size();
    ASSERT_GT(per_marker, 0u);
    EXPECT_EQ(markers.size(), 30 * per_marker);
}

// Pen 0 has to be dealt with before the check for a current axis, because the same calls with
// another pen end the program when there is none.
TEST_F(TitlesTest, PenZeroDrawsNothingEvenWithoutACurrentAxis) {
    Open();
    Since();
    EXPECT_EQ(StopCode([] {
                  AXGRD(1, 0);
                  AXGGRD(9, 0);
              }),
              -1);
    EXPECT_TRUE(Since().empty());
    EXPECT_EQ(Report(), "");
}

TEST_F(TitlesTest, AnAxisWhoseTicksWereNeverLaidOutGetsNoGrid) {
    Open();
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.25f, 2);
    SELAX(1);   // no page transformation yet: no tick spacing
    Since();
    AXGRD(1, 1);
    EXPECT_TRUE(Polylines().empty());
}

// ---------------------------------------------------------------- errors

TEST_F(TitlesTest, BadArgumentsAndNoCurrentAxisEndTheProgram) {
    // The first three cases rely on OpenAxes() leaving no axis current; the others make one
    // current first so that the argument is what gets refused. The values lie on both sides of the
    // accepted ones: pen -1 draws markers and pen 0 nothing, while -2 and 256 are errors.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"AXTIT without a current axis", [] { AXTIT("Title"); }},
        {"AXGRD without a current axis", [] { AXGRD(1, 1); }},
        {"AXGGRD without a current axis", [] { AXGGRD(9, 2); }},
        {"AXGRD n 0", [] { AXIS(-1, 1); AXGRD(0, 1); }},
        {"AXGRD n 101", [] { AXIS(-1, 1); AXGRD(101, 1); }},
        {"AXGGRD pen -2", [] { AXIS(-1, 1); AXGGRD(9, -2); }},
        {"AXGRD pen 256", [] { AXIS(-1, 1); AXGRD(1, 256); }},
    };
    std::string all;
    for (const auto& [what, call] : cases) {
        Restart();
        OpenAxes();
        all += FatalReport(what, call);
        EXPECT_TRUE(Polylines().empty()) << what << ": nothing drawn";
    }
    // The turned title is handled outside the loop because it is reported without ending the
    // program, so FatalReport() does not fit it. Its text still goes last into the same golden
    // file.
    Restart();
    OpenAxes();
    AXIS(-1, 1);
    CROTAD(30);
    const std::size_t before = Report().size();
    EXPECT_EQ(StopCode([] { AXTIT("Title"); }), -1);
    all += "== AXTIT turned by 30 degrees\n" + Report().substr(before);
    ExpectGolden("title_grid_errors.txt", all);
}

// ---------------------------------------------------------------- golden logs

TEST_F(TitlesTest, EachGridKind) {
    OpenAxes();
    AXIS(-1, 1);
    // Taken after the axes are set up, so the golden log begins with the first note.
    std::size_t start = capture::Log().size();
    capture::Note("lines (1, 1)");
    AXGRD(1, 1);
    capture::Note("lines (2, 3)");
    AXGRD(2, 3);
    capture::Note("dots (1, 2)");
    AXGRD(1, 2);
    capture::Note("markers (1, -1)");
    AXGRD(1, -1);
    capture::Note("y axis lines (1, 1)");
    AXIS(-1, 2);
    AXGRD(1, 1);
    capture::Note("decades (9, 1)");
    DEFAX(0, 3, 1, 1);
    // The x axis is made current again after DEFAX, since the y axis was the current one until
    // here.
    AXIS(-1, 1);
    AXGGRD(9, 1);
    ExpectGolden("grids.txt", coretest::Join(capture::Since(start)));
}

}  // namespace
}  // namespace quillane::charttest
