// Tests of graphs and curves: whole graphs on a captured hardcopy device against golden logs, the
// page layout by legend, text lines, titles and adjust mode, the character-size loop, long curves,
// the defaults by curve ordinal, and curves of bad data that are refused without stopping.
#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <sstream>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/core/tests/golden.h"
#include "kestra/tests/graph_fixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

// Draws whole graphs on a captured device and checks them through the log, the messages and the
// layout values left in the Kestra state. Helpers turn log lines into counts, closed figures,
// texts or points, and a test often draws the same graph twice and compares the two logs, so that
// axes and frames cancel out. A test that loops over cases calls TearDown() and SetUp() itself, so
// that each case starts with a fresh device and an empty graph. Most draw through Draw(), whose
// callback runs while the page is still set up; others step through the cycle from DWBDRW to
// DWEDRW by hand.
std::size_t Count(const std::vector<std::string>& log, std::string_view what) {
    std::size_t n = 0;
    // The comparison adds 0 or 1, so a line counts once however often it holds the text.
    for (const std::string& line : log) n += line.rfind(what, 0) == 0 || line.find(what) != std::string::npos;
    return n;
}

// ---------------------------------------------------------------- whole graphs

TEST_F(GraphDrawTest, WholeGraphsMatchTheirGoldenLogs) {
    struct Case {
        const char* mode;
        const char* golden;
    };
    for (const Case& c : {Case{"Adjust", "graph_adjust.log"}, Case{"Fixed", "graph_fixed.log"}}) {
        SCOPED_TRACE(c.mode);
        // The loop runs inside a single test, so the fixture has to be rebuilt by hand; otherwise
        // the curves and the output of the first mode would be part of the second log.
        TearDown();
        SetUp();
        SetAdjust(c.mode);
        std::string title = "RESPONSE";
        DWOTIT("PUT", 1, title);
        // With a line, a curve of more than 20 points is marked at five of them only, so 25 points
        // bring that case into the golden log beside the short curves.
        const std::vector<float> x25 = Ramp(25), y25(25, 2.0f);
        Add(x25, y25, "LONG");
        Add({1, 2, 3}, {3, 1, 2}, "SHORT");
        Add({2, 3, 5, 9}, {1, 4, 2, 3}, "HISTOGRAM", "Histogram");
        // The curve without vectors must be refused with a message while the other three are drawn
        // and the status stays 0.
        Add({}, {}, "EMPTY");
        Said();
        EXPECT_EQ(Draw(), 0);
        EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                              Msg(2, {"The length of the X vector is 0", "Graph number 4 with legend: EMPTY will not be drawn."}));
        EXPECT_FALSE(Plot().slots[3].drawable);
        coretest::ExpectGoldenIn("kestra/tests/data", c.golden, capture::Text());
    }
}

TEST_F(GraphDrawTest, AGraphWithoutLegalDataIsNotDrawn) {
    // The two curves fail in different ways, no values at all and vectors of unequal length. With
    // none left to draw, the status is 1 instead of a page with empty axes.
    Add({}, {}, "");
    Add({1, 2}, {1}, "BAD");
    Said();
    EXPECT_EQ(Draw(), 1);
    const std::string said = Said();
    EXPECT_NE(said.find("The length of the X vector is 0\n      Graph number 1 will not be drawn."), std::string::npos) << said;
    EXPECT_NE(said.find("The length of the X and Y vector is not the same\n      Graph number 2 with legend: BAD will not be drawn."),
              std::string::npos) << said;
    EXPECT_NE(said.find("There is no graph with legal data.\n      No display has been performed."), std::string::npos);
    EXPECT_EQ(said.find("identical"), std::string::npos) << said;   // no values, not equal ones
}

// ---------------------------------------------------------------- undefined and huge values

TEST_F(GraphDrawTest, UndefinedValuesAreLeftOutOfRangesAndLinesWithANote) {
    const float nan = std::nanf(""), inf = INFINITY;
    // A point is left out when either of its values is undefined. In the row with infinities,
    // points 2 and 3 go, one for X and one for Y, and the Y values 1 and 2 of the other two set
    // the range. In the last row 3e38 counts as undefined but -3e38 does not, so the range runs
    // from -3e38 to 1.
    const struct {
        const char* name;
        std::vector<float> x, y;
        float low, high;   // the defined Y range the axis must show upright
        const char* note;
    } cases[] = {
        {"the undefined value", {1, 2, 3, 4}, {1, 1.0e30f, 3, 2}, 1, 3, "1 point is left out"},
        {"not a number", {1, 2, 3, 4}, {1, nan, 3, 2}, 1, 3, "1 point is left out"},
        {"infinities in X and Y", {1, -inf, 3, 4}, {1, 2, inf, 2}, 1, 2, "2 points are left out"},
        {"near the float limit", {1, 2, 3}, {1, 3e38f, -3e38f}, -3e38f, 1, "1 point is left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Add(c.x, c.y, "WAVE");
        Said();
        float bottom = 0, top = 0;
        // PLOPAG has to be called from inside the drawing, while the axes of the graph are in
        // force. The first X value is defined in every row, so it serves to place both ends of the
        // Y range on the page.
        EXPECT_NO_THROW(EXPECT_EQ(Draw([&] {
                                      float px = 0;
                                      PLOPAG(c.x[0], c.low, px, bottom);
                                      PLOPAG(c.x[0], c.high, px, top);
                                  }),
                                  0));
        const std::string said = Said();
        EXPECT_NE(said.find("Curve number 1 with legend: WAVE\n      " + std::string(c.note) +
                            " (1.0E30, not a number or infinite)."),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("***"), std::string::npos) << said;
        // The defined values lie inside the plot area, the higher one above.
        const auto area = Kes().plot_area;
        // Strictly below, so an axis that is reversed or has shrunk to one point fails, not just
        // one that leaves the plot area.
        EXPECT_LT(bottom, top);
        EXPECT_GE(bottom, area[2] - 1e-4f);
        EXPECT_LE(top, area[3] + 1e-4f);
        // No coordinate of the page went out of bounds.
        for (const std::string& line : capture::Log())
            EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
}

TEST_F(GraphDrawTest, ALineBreaksAtAnUndefinedValue) {
    // Grid and markers are switched off so that the drawn segments counted are those of the axes,
    // which stay the same, and of the curve, which has four between its five points.
    const auto segments = [&](const std::vector<float>& y) {
        TearDown();
        SetUp();
        Add({1, 2, 3, 4, 5}, y, "");
        Plot().grid = 0;
        Plot().lines_with_markers = false;
        EXPECT_EQ(Draw(), 0);
        return Count(capture::Log(), "execute 5/3/");
    };
    const std::size_t whole = segments({1, 3, 2, 3, 1});
    // Two segments fewer (the axes stay as they are): the ones into and out of the third point.
    EXPECT_EQ(segments({1, 3, std::nanf(""), 3, 1}), whole - 2);
    EXPECT_EQ(segments({1, 3, -INFINITY, 3, 1}), whole - 2);
}

TEST_F(GraphDrawTest, ACurveWithoutADefinedValueIsRefusedAndTheSessionGoesOn) {
    Add({1, 2, 3}, {1.0e30f, std::nanf(""), INFINITY}, "EMPTY");
    Add({1, 2}, {3, 4}, "GOOD");
    Said();
    EXPECT_NO_THROW(EXPECT_EQ(Draw(), 0));
    // Only the curve without defined values is named. The good one is drawn, and the refusal does
    // not turn into a failed status.
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                          Msg(2, {"The curve has no defined values:", "all are 1.0E30, not a number or infinite.",
                                  "Graph number 1 with legend: EMPTY will not be drawn."}));
    EXPECT_FALSE(Plot().slots[0].drawable);
    EXPECT_TRUE(Plot().slots[1].drawable);
}

TEST_F(GraphDrawTest, UndefinedHistogramBarsAndScatteredSurfacePointsAreLeftOut) {
    struct Case {
        const char* type;
        std::vector<float> x, y, z;
    };
    for (const Case& c : {Case{"Histogram", {1, 1.0e30f, 3, 4}, {1, 2, 3, 4}, {}},
                          Case{"Surface", {1, 2, std::nanf(""), 3, 1}, {1, 1, 2, 3, 3}, {1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        // The type decides what is needed further: a surface gets its Z vector below, once the
        // curve exists and DWWNCU has made it the one that DWOARR works on.
        const std::int32_t id = Add(c.x, c.y, "", c.type);
        if (!c.z.empty()) {
            std::int32_t vid = -1, status = 9, cur = id;
            DWNVEC(vid, static_cast<std::int32_t>(c.z.size()), c.z.data(), status);
            DWWNCU(cur, status);
            DWOARR("PUT", "Z", vid);
        }
        Said();
        EXPECT_NO_THROW(EXPECT_EQ(Draw(), 0));
        const std::string said = Said();
        // The 1 that starts the second line is the number of points left out: one bar of the
        // histogram, or one scattered point of the surface.
        EXPECT_NE(said.find("Curve number 1\n      1"), std::string::npos) << said;
        EXPECT_EQ(said.find("**"), std::string::npos) << said;
    }
}

// ---------------------------------------------------------------- layout

TEST_F(GraphDrawTest, TheLegendGoesBelowOrRightByItsLinesAndTheMarginsByTheMode) {
    struct Case {
        const char* name;
        int legends;
        bool legend_title;
        int text_lines;
        int titles;
        const char* mode;
        bool right;
    };
    // The larger of the legend's lines, its title included, and the number of text lines decides
    // the place. Seven lines still go below the graph; seven and a title make eight and go to the
    // right, as do nine legends or nine text lines.
    const Case cases[] = {
        {"nothing", 0, false, 0, 0, "Adjust", false},
        {"seven legends", 7, false, 0, 0, "Adjust", false},
        {"nine legends", 9, false, 0, 0, "Adjust", true},
        {"seven legends and a title", 7, true, 0, 0, "Adjust", true},
        {"nine text lines", 0, false, 9, 2, "Adjust", true},
        {"fixed, right", 9, false, 0, 1, "Fixed", true},
        {"fixed, below", 2, false, 3, 0, "Fixed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetAdjust(c.mode);
        const bool adjust = c.mode[0] == 'A';
        if (c.legend_title) {
            std::string t = "CURVES";
            DWOLTI("PUT", t);
        }
        // A graph needs at least one curve to be drawn, so the rows without legends still get one,
        // with an empty legend.
        for (int i = 0; i < std::max(c.legends, 1); ++i)
            Add({0, 1}, {0, 1}, i < c.legends ? "CURVE " + std::to_string(i + 1) : "");
        std::vector<std::string> lines(static_cast<std::size_t>(c.text_lines), "LINE OF TEXT");
        std::int32_t n = c.text_lines;
        DWOPTX("PUT", n, lines.data(), 26);
        for (int t = 1; t <= c.titles; ++t) {
            std::string title = "TITLE " + std::to_string(t);
            DWOTIT("PUT", t, title);
        }
        Said();
        float cw = 0, ch = 0;
        std::array<float, 6> win{};
        std::array<float, 2> origin{};
        // Character size, window and legend origin are copied during the drawing, so that the
        // margins below are worked out from the values the layout itself used.
        ASSERT_EQ(Draw([&] {
                      cw = Kes().character_width;
                      ch = Kes().character_height;
                      win = Kes().current_window;
                      origin = Kes().legend_origin;
                  }),
                  0);
        const auto area = Kes().plot_area;
        const int nl = c.legends + (c.legend_title ? 1 : 0);
        const int rows = std::max(nl, c.text_lines);
        // Widths are counted in characters: "CURVE 1" has 7, and 4 more make 11. The text lines
        // have 12, so m is 12 characters wide when there are any and the legend's width otherwise.
        const float lw = c.legends > 0 ? 11 * cw : c.legend_title ? 6 * cw : 0;   // "CURVE n" + 4
        const float m = std::max(lw, c.text_lines > 0 ? 12 * cw : 0.0f);
        // The default axis titles are not blank.
        EXPECT_NEAR(area[0], win[0] + 4 * ch, 1e-5f);
        // The right margin is 5 characters without a box on that side. With one, Adjust follows
        // the content, so nine legends take 9 + 11 = 20 characters, while Fixed reserves 26
        // whatever the box holds.
        const float xh = win[1] - (!c.right ? 5 * cw : adjust ? 9 * cw + m : 26 * cw);
        EXPECT_NEAR(area[1], xh, 1e-5f);
        const bool below = !c.right && rows > 0;
        // Below the graph, Adjust adds two lines to the rows: seven legends give 3 + 9 = 12
        // character heights. Fixed adds 9 for any number of rows, which comes to 12 as well.
        const float yl = win[2] + 3 * ch + (below ? (adjust ? (rows + 2) * ch : 9 * ch) : 0);
        EXPECT_NEAR(area[2], yl, 1e-5f);
        // Two titles take 1.25 * 3.5 = 4.375 character heights on top of the usual 2, so the plot
        // area ends 6.375 below the top of the window.
        const float yt = win[3] - 2 * ch - (c.titles > 0 ? 1.25f * (c.titles + 1.5f) * ch : 0);
        EXPECT_NEAR(area[3], yt, 1e-5f);
        if (c.right) {
            // On the right the legend starts one line below the top of the plot area. Below the
            // graph it starts 4.5 character heights under the area and is measured from the
            // window's left edge, not from the axis.
            EXPECT_NEAR(origin[0], xh + 3 * cw, 1e-5f);
            EXPECT_NEAR(origin[1], yt - ch, 1e-5f);
        } else if (below) {
            EXPECT_NEAR(origin[0], win[0] + 3 * cw, 1e-5f);
            EXPECT_NEAR(origin[1], yl - 3.5f * ch - ch, 1e-5f);
        }
    }
}

TEST_F(GraphDrawTest, BlankAxisTitlesNarrowTheAdjustedMargins) {
    // With blank titles the left margin falls from 4 to 2 character heights and the bottom margin
    // from 3 to 2, because no row is kept for a title.
    std::string blank(60, ' ');
    DWOATI("PUT", "X", blank);
    DWOATI("PUT", "Y", blank);
    Add({0, 1}, {0, 1}, "");
    float ch = 0;
    std::array<float, 6> win{};
    ASSERT_EQ(Draw([&] {
                  ch = Kes().character_height;
                  win = Kes().current_window;
              }),
              0);
    EXPECT_NEAR(Kes().plot_area[0], win[0] + 2 * ch, 1e-5f);
    EXPECT_NEAR(Kes().plot_area[2], win[2] + 2 * ch, 1e-5f);
}

TEST_F(GraphDrawTest, ADisplayTooSmallForItsLayoutGivesUpAfterTenReductions) {
    // So small a viewport has no room even for reduced characters. The notice about adjusting
    // comes once, not for each attempt, and is followed by the failure.
    const float viewport[4] = {0.0f, 0.003f, 0.0f, 0.003f};
    std::int32_t status = 0;
    DWSVPT("GRAPH", "PLOT", viewport, status);
    ASSERT_EQ(status, 0);
    Add({0, 1}, {0, 1}, "A");
    const float start = Kes().displays[1][2].character_size;
    Said();
    EXPECT_EQ(Draw(), 1);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                          Msg(1, {"Viewport is too small - adjusting character size."}) +
                          Msg(2, {"Viewport is too small - adjustment of character size failed."}));
    // After a failure the display gets its own character size back, so a later drawing does not
    // start from the tiny size of the last attempt.
    EXPECT_FLOAT_EQ(Kes().displays[1][2].character_size, start);
}

TEST_F(GraphDrawTest, ASmallDisplayKeepsTheReducedCharacterSize) {
    // Ten times the side of the viewport in the test before: the reductions succeed here, and the
    // size they end at stays stored in the display.
    const float viewport[4] = {0.0f, 0.03f, 0.0f, 0.03f};
    std::int32_t status = 0;
    DWSVPT("GRAPH", "PLOT", viewport, status);
    ASSERT_EQ(status, 0);
    Add({0, 1}, {0, 1}, "A");
    Said();
    EXPECT_EQ(Draw(), 0);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) + Msg(1, {"Viewport is too small - adjusting character size."}));
    const float size = Kes().displays[1][2].character_size;
    EXPECT_LT(size, 1.0f);
    // Each reduction multiplies the size by 0.8, so the quotient of the logarithms is the number
    // of reductions and must be whole. A size of 0.512, for example, would be three of them.
    EXPECT_NEAR(std::log(size) / std::log(0.8f), std::round(std::log(size) / std::log(0.8f)), 1e-3);
}

// Characters three times the usual size: the sizes come down until nothing runs into anything
// else, the legend and the text box side by side below the graph and each axis title within
// its axis; the user is told.
TEST_F(GraphDrawTest, LargeCharactersComeDownUntilLegendTextsAndTitlesHaveRoom) {
    Kes().displays[1][2].character_size = 3.0f;
    const std::string legend = "1:  HEAVE  Dir=0.0  SEA1", text = "Identical parameters";
    Add({0, 1, 2}, {0, 1, 0.5f}, legend);
    Add({0, 1, 2}, {0.2f, 0.8f, 0.4f}, "2:  HEAVE  Dir=0.0  SEA2");
    std::vector<std::string> lines = {text, "Depth 0.0"};
    std::int32_t n = 2;
    DWOPTX("PUT", n, lines.data(), 26);
    std::string y_title = "Energy density ((l**2)*s)";
    DWOATI("PUT", "Y", y_title);
    Said();
    float cw = 0, ch = 0;
    std::array<float, 6> win{};
    ASSERT_EQ(Draw([&] {
                  cw = Kes().character_width;
                  ch = Kes().character_height;
                  win = Kes().current_window;
              }),
              0);
    EXPECT_NE(Said().find("Viewport is too small - adjusting character size."), std::string::npos);
    const auto area = Kes().plot_area;
    // The legend has 24 characters, so its box ends 24 + 4 + 1 = 29 character widths after the
    // origin. The text box starts 20 + 4 = 24 widths before the right edge of the window, and one
    // more width must stay free between the two.
    const float legend_right = Kes().legend_origin[0] + (static_cast<float>(legend.size()) + 4) * cw + cw;
    const float text_left = win[1] - static_cast<float>(text.size()) * cw - 4 * cw;
    EXPECT_LE(legend_right + cw, text_left + 1e-5f) << "the legend box runs into the text box";
    EXPECT_LE(static_cast<float>(y_title.size()) * cw, area[3] - area[2] + 1e-5f) << "the y title is longer than its axis";
    // Guards against a pass on zeros: if the callback had not run, the sizes would be 0 and the
    // comparisons above would say little.
    EXPECT_GT(ch, 0.0f);
}

// ---------------------------------------------------------------- curves

TEST_F(GraphDrawTest, DefaultsFollowTheCurveOrdinal) {
    // Both lists start again when used up: curve 8 gets the marker of curve 1, and curve 5 the
    // line type of curve 1.
    const std::int32_t markers[] = {1, 3, 5, 2, 4, 6, 7, 1};
    const std::int32_t lines[] = {1, 4, 3, 5, 1};
    for (std::int32_t ordinal = 1; ordinal <= 8; ++ordinal) {
        std::int32_t m = -1;
        DWWDMK(ordinal, m);
        EXPECT_EQ(m, markers[ordinal - 1]) << ordinal;
        // Only -1 asks for a default. A marker that has been chosen, here 6, passes through
        // unchanged for every ordinal.
        m = 6;
        DWWDMK(ordinal, m);
        EXPECT_EQ(m, 6);
    }
    Kes().colour_output = false;
    for (std::int32_t ordinal = 1; ordinal <= 5; ++ordinal) {
        std::int32_t l = -1;
        DWWDLT(ordinal, l);
        EXPECT_EQ(l, lines[ordinal - 1]) << ordinal;
    }
    // With colour output the lines need not differ in type, so curve 2 gets type 1 instead of the
    // 4 it has without colour.
    Kes().colour_output = true;
    std::int32_t l = -1;
    DWWDLT(2, l);
    EXPECT_EQ(l, 1);
}

// The closed figures in a capture log, as the points where they start: a move followed by two
// or more draws, the last of them back at the move's point (a marker triangle is one; the rising
// ramp of a curve never is).
std::vector<std::string> FigureStarts(const std::vector<std::string>& log) {
    std::vector<std::string> starts;
    std::string start, last;
    std::size_t draws = 0;
    // Ends the figure being followed and keeps it if it closed. Two draws are the least that can
    // count, since one draw that returns to its start is no figure. Clearing the start makes later
    // draws wait for a new move.
    const auto finish = [&] {
        if (draws >= 2 && last == start) starts.push_back(start);
        draws = 0;
        start.clear();
    };
    for (const std::string& line : log) {
        const std::size_t at = line.find("execute 5/");
        // Lines that are not of this group, such as a change of colour, do not interrupt a figure;
        // the next draw still belongs to it.
        if (at == std::string::npos) continue;
        const std::size_t colon = line.find(" : ", at);
        // Points are compared as logged text, so a figure counts as closed only if its last point
        // is written exactly like its first.
        const std::string point = colon == std::string::npos ? "" : line.substr(colon + 3);
        if (line.compare(at, 14, "execute 5/1/0 ") == 0) {
            finish();
            start = point;
        } else if (line.compare(at, 14, "execute 5/3/0 ") == 0 && !start.empty()) {
            ++draws;
            last = point;
        } else {
            finish();
        }
    }
    // No move follows the last figure of the log, so it has to be ended here or it would be lost.
    finish();
    return starts;
}
std::size_t ClosedFigures(const std::vector<std::string>& log) { return FigureStarts(log).size(); }

// Measures markers by drawing one graph twice and changing nothing but lines_with_markers in
// between. Closed figures that do not come from markers occur in both logs and cancel out in the
// difference. Each measurement rebuilds the fixture, so a table of cases can run within one test.
class MarkerTest : public GraphDrawTest {
protected:
    // The markers (triangles) drawn for a ramp of n points: the closed figures of the graph
    // with markers less those of the same graph without.
    std::size_t Markers(std::int32_t n, std::int32_t line_type) {
        TearDown();
        SetUp();
        // Both coordinates rise from point to point, so the line of the curve never returns to its
        // start and cannot be mistaken for a marker.
        Add(Ramp(n), Ramp(n), "");
        Plot().slots[0].line_type = line_type;
        Plot().slots[0].marker_type = 1;
        Plot().grid = 0;
        EXPECT_EQ(Draw(), 0);
        const std::size_t with = ClosedFigures(capture::Log());
        Plot().lines_with_markers = false;
        EXPECT_EQ(Draw(), 0);
        return with - ClosedFigures(capture::Log());
    }
};

TEST_F(MarkerTest, LongCurvesWithLinesAreMarkedAtFivePoints) {
    const struct {
        // The limit lies between 20 points, all marked, and 21, of which five are. It applies only
        // to curves with a line: with line type 0 the markers are all there is to see, so 30
        // points keep 30 markers.
        std::int32_t points, line_type;
        std::size_t markers;
    } cases[] = {
        {1, -1, 1},   {20, -1, 20},    {21, -1, 5},  {30, 0, 30},
        {25000, 1, 5}, {25000, 0, 25000},   // no line: every point, in three calls
    };
    for (const auto& c : cases)
        EXPECT_EQ(Markers(c.points, c.line_type), c.markers) << c.points << " points, line type " << c.line_type;
}

TEST_F(MarkerTest, FiveMarkersSitOnTheSecondSixthTenthFourteenthAndEighteenthPoint) {
    // The markers of 21 points with a line, against a curve of just those points without one,
    // on the same axes (both curves in one graph, drawn once with each marked).
    const std::vector<float> x = Ramp(21), y = Ramp(21, 5);
    // The second ramp starts at 5, so y = x + 4 throughout: the second point is (2, 6), the sixth
    // (6, 10) and the eighteenth (18, 22).
    const std::vector<float> xs = {2, 6, 10, 14, 18}, ys = {6, 10, 14, 18, 22};
    const auto starts = [&](int marked) {
        TearDown();
        SetUp();
        Add(x, y, "");
        Add(xs, ys, "");
        // A marked index of -1 matches neither curve and gives the graph without markers, which
        // serves as the baseline.
        for (int k = 0; k < 2; ++k) Plot().slots[static_cast<std::size_t>(k)].marker_type = k == marked ? 1 : 0;
        Plot().slots[0].line_type = 1;
        Plot().slots[1].line_type = 0;
        Plot().grid = 0;
        EXPECT_EQ(Draw(), 0);
        std::vector<std::string> found = FigureStarts(capture::Log());
        // std::set_difference below needs both of its lists sorted.
        std::sort(found.begin(), found.end());
        return found;
    };
    // Both curves stay in the graph whichever is marked, so the axes are the same in all three
    // drawings and marker positions can be compared as text.
    const std::vector<std::string> none = starts(-1);
    const auto markers = [&](int marked) {
        const std::vector<std::string> all = starts(marked);
        std::vector<std::string> only;
        std::set_difference(all.begin(), all.end(), none.begin(), none.end(), std::back_inserter(only));
        return only;
    };
    const std::vector<std::string> long_curve = markers(0), five_points = markers(1);
    // Without this check two empty lists would compare equal and the test would pass with no
    // markers drawn.
    ASSERT_EQ(five_points.size(), 5u);
    EXPECT_EQ(long_curve, five_points);
}

TEST_F(GraphDrawTest, ACurveLongerThanOneCallIsDrawnInBatches) {
    const std::int32_t n = 25000;
    Add(Ramp(n), Ramp(n), "LONG");
    Plot().grid = 0;
    Said();
    ASSERT_EQ(Draw(), 0);
    const std::size_t draws = Count(capture::Log(), "execute 5/3/");
    // The same graph is drawn again without its line. The difference between the two counts is the
    // line alone, at least 24999 segments for 25000 points; a gap where two batches meet would
    // lose one.
    Plot().slots[0].line_type = 0;
    ASSERT_EQ(Draw(), 0);
    // Every point after the first is reached by a drawn segment: the batches join.
    EXPECT_GE(draws - Count(capture::Log(), "execute 5/3/"), static_cast<std::size_t>(n - 1));
    // Said() was last read before the first drawing, so this also shows that the printer is
    // announced once for the two drawings and that the long curve gives no message.
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
}

TEST_F(GraphDrawTest, FiftyCurvesMayShareOnePairOfLongVectors) {
    // The curves are made from vector ids alone, so fifty of them refer to a single pair of 10001
    // values each. Y runs from -5000 to 5000.
    const std::vector<float> x = Ramp(10001), y = Ramp(10001, -5000);
    std::int32_t xid = -1, yid = -1, status = 9;
    DWNVEC(xid, 10001, x.data(), status);
    ASSERT_EQ(status, 0);
    DWNVEC(yid, 10001, y.data(), status);
    ASSERT_EQ(status, 0);
    for (int k = 0; k < 50; ++k) {
        std::int32_t id = 0;
        DWNCUR(xid, yid, -1, -1, "", id, status);
        ASSERT_EQ(status, 0);
        DWOCUR("ADD", id, "Points", status);
        ASSERT_EQ(status, 0);
    }
    Plot().grid = 0;
    EXPECT_EQ(Draw(), 0);
}

TEST_F(GraphDrawTest, LogarithmicAxesDrawLogarithmsOfCopies) {
    Add({1, 10, 100}, {10, 100, 1000}, "");
    Plot().axes[1].logarithmic = true;
    ASSERT_EQ(Draw(), 0);
    std::int32_t count = 3, status = 9;
    // Reads the Y vector back after the drawing. Had the logarithms been taken in place, it would
    // hold 1, 2, 3, and drawing again would take logarithms of logarithms.
    float y[3] = {};
    DWWGVR(2, 1, count, y, status);
    EXPECT_EQ(std::vector<float>(y, y + 3), (std::vector<float>{10, 100, 1000}));
}

TEST_F(GraphDrawTest, BadCurvesAreRefusedAndTheRestIsDrawn) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<float> x, y, z, widths;
        std::int32_t status;
        std::string message;   // the lines before "Curve number 1 ..."; empty: none expected
        std::string note = "";   // a note said before them
    };
    // The equal-values check looks at the points that remain: with X of not a number, 2, 2 one
    // point is left out first, with a note, and the two others are then refused as equal. A
    // histogram of one point is legal.
    const Case cases[] = {
        {"one-point histogram", "Histogram", {3}, {2}, {}, {}, 0, ""},
        {"short width vector", "Histogram", {1, 2, 3}, {1, 1, 1}, {}, {1, 1}, 1,
         "The length of the X and width vector is not the same"},
        {"surface of equal X", "Surface", {2, 2, 2}, {1, 2, 3}, {1, 2, 3}, {}, 1,
         "The X values of the surface are all equal."},
        {"contour of equal Y", "Contour", {1, 2, 3}, {4, 4, 4}, {1, 2, 3}, {}, 1,
         "The Y values of the surface are all equal."},
        {"surface of X equal but for one not a number", "Surface", {std::nanf(""), 2, 2}, {1, 2, 3}, {1, 2, 3}, {}, 1,
         "The X values of the surface are all equal.",
         Msg(1, {"Curve number 1 with legend: BAD", "1 point is left out (1.0E30, not a number or infinite)."})},
        {"surface counts", "Surface", {1, 2, 3}, {1, 2}, {1, 2, 3}, {}, 1,
         "The number of points specified on the X Y and Z axis do not match each\n      other."},
        {"bar2d", "Bar2D", {1, 2}, {1, 2}, {}, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::int32_t id = Add(c.x, c.y, "BAD", c.type);
        // Z and the bar widths, array A, are attached only where a row gives them. DWWNCU has to
        // come first, as DWOARR takes no curve id and works on the current curve.
        for (const auto& [which, values] : {std::pair{"Z", &c.z}, std::pair{"A", &c.widths}}) {
            if (values->empty()) continue;
            std::int32_t vid = -1, status = 9, cur = id;
            DWNVEC(vid, static_cast<std::int32_t>(values->size()), values->data(), status);
            DWWNCU(cur, status);
            DWOARR("PUT", which, vid);
        }
        // A good curve follows the bad one, to show that a refusal does not disturb what is drawn
        // next.
        Add({0, 1}, {0, 1}, "GOOD");
        // Each curve drawn by itself on a page of known axes.
        capture::Reset();
        std::int32_t status = 9;
        DWBDRW(status);
        DWBDIS("GRAPH", "PLOT", status);
        float limits[2] = {0, 10};
        // DWDCUR is called without DWDGRA here, so the page and the axes it draws on are set by
        // hand; the limits 0 to 10 take in every defined value of the table.
        DEFPAG(0.1f, 0.9f, 1);
        DEFPAG(0.1f, 0.9f, 2);
        DEFAXA(limits, 2, 1);
        DEFAXA(limits, 2, 2);
        Said();
        std::int32_t first = 9, second = 9;
        // The status of each curve is read directly. Drawing the whole graph would give one status
        // for both and hide which of them failed.
        DWDCUR(id, first);
        DWDCUR(id + 1, second);
        EXPECT_EQ(first, c.status);
        EXPECT_EQ(second, 0);
        const std::string said = Said();
        if (c.message.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said, c.note + Msg(2, {c.message, "Curve number 1 with legend: BAD will not be drawn."}));
            // The refusal is also recorded in the slot, not just in the status and the message.
            EXPECT_FALSE(Plot().slots[0].drawable);
        }
        // The cycle is closed in each round, after a refused curve too, because the next round
        // tears the fixture down and starts over.
        DWEDIS(status);
        DWEDRW(status);
    }
}

TEST_F(GraphDrawTest, ACurveNotInTheGraphIsStatusTwo) {
    Add({0, 1}, {0, 1}, "");
    std::int32_t status = 9;
    DWBDRW(status);
    DWBDIS("GRAPH", "PLOT", status);
    // No curve has the id 7 here. Status 2 tells this apart from status 1, which a curve with bad
    // data gives.
    DWDCUR(7, status);
    EXPECT_EQ(status, 2);
    DWEDIS(status);
    DWEDRW(status);
}

}  // namespace
}  // namespace quillane::ktest

namespace quillane::ktest {
namespace {

// The texts of the capture log (the lines after "text ").
std::vector<std::string> CapturedTexts() {
    std::vector<std::string> texts;
    std::istringstream log(capture::Text());
    for (std::string line; std::getline(log, line);) {
        const auto at = line.find("execute 7/1/");
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at + 12));
        int n = 0;
        // What follows the prefix is the number of characters, a colon and then the characters
        // packed two to a word.
        char colon = 0;
        words >> n >> colon;
        std::string text;
        // The high byte of a word comes first: 16706 is 65 * 256 + 66 and gives "AB". With an odd
        // count the low byte of the last word is ignored, and a line that ends early leaves a
        // shorter text.
        for (long w = 0; static_cast<int>(text.size()) < n && (words >> w);) {
            text += static_cast<char>((w >> 8) & 0x7f);
            if (static_cast<int>(text.size()) < n) text += static_cast<char>(w & 0x7f);
        }
        texts.push_back(text);
    }
    return texts;
}

// Nearly constant data (a long-term level against direction, 15.94445 to 15.94465): the y axis's
// numbers tell its ticks apart, whatever the number format setting.
TEST_F(GraphDrawTest, NearlyConstantDataGetsNumbersThatTellTheTicksApart) {
    // The values span just 0.0002, so numbers with two decimals would all read 15.94.
    Add({0, 30, 60, 90}, {15.94465f, 15.94460f, 15.94450f, 15.94445f}, "HEAVE");
    EXPECT_EQ(Draw(), 0);
    std::vector<std::string> numbers;
    for (const std::string& t : CapturedTexts())
        if (t.find("15.9") != std::string::npos || t.find("E+01") != std::string::npos) numbers.push_back(t);
    // Fewer than three numbers would make the check for duplicates nearly empty, so that fails
    // first and prints the captured texts.
    ASSERT_GE(numbers.size(), 3u) << testing::PrintToString(CapturedTexts());
    std::vector<std::string> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    // In a sorted list equal texts are neighbours, so std::unique returns the end only when there
    // is no duplicate.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << testing::PrintToString(numbers);
}

// Levels a millionth apart near 1: each tick's number is its own value (the first tick and the
// steps added in double precision), not the rounding the steps gather in single precision.
TEST_F(GraphDrawTest, NumbersOfANarrowRangeFarFromZeroShowTheirTicksValues) {
    // Each curve is flat, but together they span 1 to 1.000002, so the range comes from the data
    // and is not widened as for identical values.
    Add({0, 1, 2}, {1.0f, 1.0f, 1.0f}, "A");
    Add({0, 1, 2}, {1.000001f, 1.000001f, 1.000001f}, "B");
    Add({0, 1, 2}, {1.000002f, 1.000002f, 1.000002f}, "C");
    EXPECT_EQ(Draw(), 0);
    std::vector<std::string> numbers;
    for (const std::string& t : CapturedTexts())
        if (t.rfind("1.00000", 0) == 0) numbers.push_back(t.substr(0, 9));
    // Neighbouring single-precision values near 1 lie about 0.00000012 apart, so being off by one
    // of them would already change the seventh decimal compared here.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1.0000000", "1.0000010", "1.0000020"}))
        << testing::PrintToString(CapturedTexts());
}

// ---------------------------------------------------------------- fixed limits

// The points of the lines DWDGRA draws (moves and draws of the captured log), in window units.
std::vector<std::array<float, 2>> LinePoints(const std::vector<std::string>& log) {
    std::vector<std::array<float, 2>> points;
    for (const std::string& line : log) {
        if (line.find("execute 5/1/0 : ") == std::string::npos && line.find("execute 5/3/0 : ") == std::string::npos)
            continue;
        // The first two numbers after the colon are the point. Moves are kept as well as draws,
        // since a line that starts outside an area is as wrong as one that ends there.
        std::istringstream in(line.substr(line.find(" : ") + 3));
        std::array<float, 2> p{};
        in >> p[0] >> p[1];
        points.push_back(p);
    }
    return points;
}

// One drawing cycle; the log lines DWDGRA alone wrote and its status.
std::vector<std::string> DrawnByTheGraph(std::int32_t& graph) {
    capture::Reset();
    std::int32_t status = 9;
    DWBDRW(status);
    DWBDIS("GRAPH", "PLOT", status);
    // Marked after the display is opened and read before it is closed, so whatever those steps log
    // stays out of the result.
    std::size_t mark = capture::Log().size();
    DWDGRA(graph);
    std::vector<std::string> drawn = capture::Since(mark);
    DWEDIS(status);
    DWEDRW(status);
    return drawn;
}

// Curves beyond fixed limits are cut at the plot area: no line of them runs above or right of
// it (ticks and numbers stay left of and below it), over the numbers, titles or page frame.
TEST_F(GraphDrawTest, CurvesAreCutToThePlotAreaOfFixedLimits) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<float> x, y;
        bool lines_with_markers;
    };
    const Case cases[] = {
        {"a line leaving above and coming back", "Points", {0, 1, 2, 3, 4}, {0.5f, 40, 0.5f, -30, 0.2f}, false},
        {"a line beyond both ends of X", "Points", {-50, 2, 50}, {0.5f, 0.5f, 0.5f}, false},
        {"markers outside", "Points", {1, 2, 3, 9}, {0.5f, 7, 0.5f, 0.5f}, true},
        {"bars taller than the axis", "Histogram", {1, 2, 3}, {0.5f, 9, 0.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Add(c.x, c.y, "", c.type);
        Plot().lines_with_markers = c.lines_with_markers;
        // Assigning a whole axis resets the members not named here to their defaults. The plot
        // area then covers 0 to 4 by 0 to 1, and the data reach far beyond it: Y to 40 and -30, X
        // to -50 and 50.
        Plot().axes[0] = {.fixed = true, .minimum = 0, .maximum = 4, .step = 1};
        Plot().axes[1] = {.fixed = true, .minimum = 0, .maximum = 1, .step = 0.2f};
        std::int32_t graph = 9;
        const std::vector<std::string> drawn = DrawnByTheGraph(graph);
        ASSERT_EQ(graph, 0) << Said();
        const auto area = kestra_detail::Kes().plot_area;
        const float slack = 1.0e-3f;
        // Counts points well inside the area, so that a graph whose curve was dropped altogether
        // cannot pass.
        std::size_t inside = 0;
        for (const auto& p : LinePoints(drawn)) {
            EXPECT_LE(p[0], area[1] + slack) << p[0] << " " << p[1];
            EXPECT_LE(p[1], area[3] + slack) << p[0] << " " << p[1];
            inside += p[0] > area[0] + slack && p[1] > area[2] + slack && p[0] < area[1] - slack && p[1] < area[3] - slack;
        }
        EXPECT_GT(inside, 0u) << "the part inside is drawn";
    }
}

// Large markers on the curves, but the legend's marker no taller than its row: it does not run
// over the rows of the other curves.
TEST_F(GraphDrawTest, TheLegendsMarkerStaysInItsRowHoweverLargeTheCurvesMarkers) {
    // Two sizes, so that the limit on the legend's marker is shown to hold and not to grow with
    // the marker size of the curves.
    for (const float size : {2.0f, 10.0f}) {
        SCOPED_TRACE(size);
        TearDown();
        SetUp();
        Add({0, 1, 2, 3}, {0.2f, 0.8f, 0.4f, 0.6f}, "FIRST");
        Add({0, 1, 2, 3}, {0.3f, 0.5f, 0.7f, 0.1f}, "SECOND");
        Plot().lines_with_markers = true;
        Plot().marker_size = size;
        std::int32_t graph = 9;
        const std::vector<std::string> drawn = DrawnByTheGraph(graph);
        ASSERT_EQ(graph, 0) << Said();
        const float cw = Kes().character_width, ch = Kes().character_height;
        const auto origin = Kes().legend_origin;
        const auto area = Kes().plot_area;
        std::size_t near = 0;
        for (const auto& p : LinePoints(drawn)) {
            // The legend's sample column, below the plot area.
            if (p[0] < origin[0] - 0.1f * cw || p[0] > origin[0] + 3.5f * cw || p[1] >= area[2]) continue;
            ++near;
            // The second row lies 1.05 character heights under the first; 0.75 below that and 1.25
            // above the origin bound what the sample column may cover.
            EXPECT_GE(p[1], origin[1] - 1.05f * ch - 0.75f * ch) << p[0] << " " << p[1];
            EXPECT_LE(p[1], origin[1] + 1.25f * ch) << p[0] << " " << p[1];
        }
        EXPECT_GT(near, 0u);
    }
}

// On a logarithmic axis with fixed limits a curve holding zeros cannot be drawn; when no curve
// of the graph can, the graph fails as with free limits instead of showing empty axes.
TEST_F(GraphDrawTest, AGraphWhoseCurvesAllHoldZerosOnALogAxisFails) {
    Add({1, 2, 3}, {0, 1, 2}, "ZERO");
    Add({1, 2, 3}, {3, 0, 2}, "");
    // Both limits are positive and thus legal for a logarithmic axis, so the refusal can come only
    // from the zeros in the data, each curve having one.
    Plot().axes[1] = {.logarithmic = true, .fixed = true, .minimum = 0.1f, .maximum = 10, .step = 1};
    EXPECT_EQ(Draw(), 1);
    const std::string said = Said();
    EXPECT_NE(said.find("One or more values on the Y axis is 0 or negative."), std::string::npos) << said;
    EXPECT_NE(said.find("Curve number 1 with legend: ZERO will not be drawn."), std::string::npos) << said;
    EXPECT_NE(said.find("There is no graph with legal data.\n      No display has been performed."), std::string::npos)
        << said;
    // One good curve is enough.
    TearDown();
    SetUp();
    Add({1, 2, 3}, {0, 1, 2}, "ZERO");
    // The second curve has lost its zero, and that alone turns the status from 1 to 0 although the
    // first is still refused.
    Add({1, 2, 3}, {3, 1, 2}, "GOOD");
    Plot().axes[1] = {.logarithmic = true, .fixed = true, .minimum = 0.1f, .maximum = 10, .step = 1};
    EXPECT_EQ(Draw(), 0);
}

// A title line or axis title longer than the 60 characters a graph shows is cut with a note;
// one of 60 is kept whole without a word.
TEST_F(GraphDrawTest, TitlesLongerThanAGraphShowsAreCutWithANote) {
    const std::string description(72, 'd'), sixty(60, 's');
    std::string text = description;
    DWOTIT("PUT", 5, text);
    EXPECT_EQ(Said(), Msg(1, {"Title line 5 has 72 characters: a graph shows the first 60 of them."}));
    EXPECT_EQ(Kes().titles[4], std::string(60, 'd'));
    text = std::string(61, 'x');
    DWOATI("PUT", "Y", text);
    EXPECT_EQ(Said(), Msg(1, {"Y axis title has 61 characters: a graph shows the first 60 of them."}));
    // Exactly 60 characters is the longest text that passes; the 61 used just before is the
    // shortest that is cut.
    text = sixty;
    DWOTIT("PUT", 6, text);
    DWOATI("PUT", "X", text);
    EXPECT_EQ(Said(), "");
    EXPECT_EQ(Plot().axes[0].title, sixty);
}

}  // namespace
}  // namespace quillane::ktest
