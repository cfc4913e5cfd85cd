// Tests of pie segments: their sectors, outlines, labels, boxes, arrows and text.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {
namespace {

using chart_detail::Chart;

// Checks pie segments at three levels: the label string that chart::PieLabelText builds, the order
// of drawing steps read back from the logged commands, and the geometry of the drawn polylines.
// The tests that draw go through the fixture's Pie helper, set options, call HACSEG or FILSEG, and
// then examine what was logged since the last read. Reading the log moves that starting point, so
// setup output has to be consumed before the call under test. Error reports and whole pies are
// compared with golden files, where the order of the calls is part of the expected text.
constexpr float kPi = 3.14159265f;

class SegmentsTest : public ChartTest {
protected:
    static void Set(std::string_view name, std::int32_t i0, float r0 = 0.0f) {
        // The remaining entries are zero, so through this helper an option can receive only its
        // first integer and its first real.
        const std::int32_t ival[3] = {i0, 0, 0};
        const float rval[2] = {r0, 0.0f};
        PIESET(name, ival, rval);
    }
    // Opens the device with characters 0.02 wide and 0.03 high and defines the pie of values
    // about (0.5, 0.5) with radius 0.3.
    static void Pie(const std::vector<float>& values) {
        Open();
        CSIZES(0.02f, 0.03f);
        DEFPIE(0.5f, 0.5f, 0.3f);
        PIEDEF(values.data(), static_cast<std::int32_t>(values.size()));
        // Discards the log of opening and defining the pie, so that a test sees only what its own
        // calls draw.
        Since();
    }
    // The log since the last call as steps: "c<n>" a colour selected, "fill" a filled polygon,
    // "pattern" a fill pattern chosen, "lines" a run of drawn lines.
    static std::string Steps() {
        std::string steps;
        auto add = [&](const std::string& s) { steps += (steps.empty() ? "" : " ") + s; };
        // Two flags condense the log. Line commands inside a fill belong to the filled polygon and
        // are skipped, and consecutive ones outside a fill count as a single "lines". A fill, a
        // pattern or a colour change ends such a run, so the same kind of drawing in two colours
        // gives "lines c3 lines".
        bool in_fill = false, in_lines = false;
        for (const std::string& l : Since()) {
            int colour = 0;
            // rfind with position 0 is a prefix test: it can match only at the start of the log
            // line.
            if (l.rfind("execute 8/11/1", 0) == 0) {
                in_fill = true;
                in_lines = false;
                add("fill");
            } else if (l.rfind("execute 12/", 0) == 0) {
                in_lines = false;
                add("pattern");
            } else if (l.rfind("execute 8/11/0", 0) == 0) {
                in_fill = false;
            } else if (std::sscanf(l.c_str(), "execute 11/0/1 : %d", &colour) == 1) {
                in_lines = false;
                add("c" + std::to_string(colour));
            } else if (l.rfind("execute 5/", 0) == 0 && !in_fill && !in_lines) {
                in_lines = true;
                add("lines");
            }
        }
        return steps;
    }
};

// Whether the polyline passes through the point.
bool Through(const Polyline& line, float x, float y) {
    // Only the vertices are compared, each coordinate to within 1e-4. A point in the middle of a
    // long edge does not count, which suits the centre and arc ends, as these are corners of a
    // sector outline.
    return std::any_of(line.begin(), line.end(), [&](const Point& p) {
        return std::fabs(p[0] - x) < 1e-4f && std::fabs(p[1] - y) < 1e-4f;
    });
}

// ---------------------------------------------------------------- errors

TEST_F(SegmentsTest, WithoutAPieNothingIsDrawn) {
    Pie({0, 0});
    // Two zero values must leave no segments at all, which is the state the calls below have to
    // reject.
    ASSERT_EQ(Chart().pie.nseg, 0);
    for (const std::string call : {"HACSEG", "FILSEG"}) {
        // The report grows across both calls, so its length is noted first and only the part added
        // by this call is searched.
        const std::size_t before = Report().size();
        EXPECT_EQ(StopCode([&] {
                      if (call == "HACSEG") HACSEG(1, "Roll", 45.0f); else FILSEG(1, "Roll", 1);
                  }),
                  -1)
            << call;
        const std::string report = Report().substr(before);
        EXPECT_NE(report.find("ERROR            66"), std::string::npos) << call << report;
        EXPECT_NE(report.find("SEVERITY               2"), std::string::npos) << call;
        EXPECT_NE(report.find(call == "HACSEG" ? "ROUTINE NO.          667"
                                               : "ROUTINE NO.          668"),
                  std::string::npos)
            << report;
        for (const std::string& l : Since())
            EXPECT_NE(l.rfind("execute", 0), 0u) << call << " drew: " << l;
        EXPECT_EQ(Chart().frame.depth, 0);
    }
}

TEST_F(SegmentsTest, ArgumentErrorsEndTheProgramWithTheirReport) {
    std::string all;
    auto fatal = [&](const std::string& what, const std::function<void()>& call) {
        // Each case begins again from a restarted library and a fresh two-segment pie, so one
        // fatal error cannot influence the next. With two segments, 3 and -3 are just out of
        // range.
        Restart();
        Pie({1, 3});
        all += FatalReport(what, call);
    };
    fatal("HACSEG segment 0", [] { HACSEG(0, "A", 45.0f); });
    fatal("HACSEG segment 3 of 2", [] { HACSEG(3, "A", 45.0f); });
    fatal("HACSEG segment -3 of 2", [] { HACSEG(-3, "A", 45.0f); });
    fatal("FILSEG fill 0", [] { FILSEG(1, "A", 0); });
    fatal("FILSEG fill 8192", [] { FILSEG(2, "A", 8192); });
    ExpectGolden("segment_errors.txt", all);
}

// ---------------------------------------------------------------- label texts

struct LabelCase {
    const char* what;
    std::vector<float> values;
    // The name may carry a text behind the keyword: "DAT m" with 1 turns the value on and gives it
    // the unit "m", as in "Sway:1m25.0pct".
    std::vector<std::pair<std::string, std::int32_t>> options;   // name, ival(1)
    std::int32_t segment;
    std::string text;
    std::string label;
};

TEST_F(SegmentsTest, LabelTextsFollowTheOptions) {
    // Ten characters over the limit of 120, so the cut falls inside the text and the percentage
    // that would follow disappears with it.
    const std::string long_text(130, 'x');
    const LabelCase cases[] = {
        {"defaults: text and percentage", {1, 3}, {}, 1, "Heave", "Heave 25.0%"},
        {"values with their default texts", {3, 1}, {{"DAT", 1}}, 1, "Roll", "Roll 3 75.0%"},
        {"trailing blanks of the text dropped", {3, 1}, {}, 2, "Pitch     ", "Pitch 25.0%"},
        {"no numbers", {3, 1}, {{"PER", 0}}, 1, "Roll  ", "Roll"},
        {"empty label", {3, 1}, {{"PER", 0}}, 1, "   ", ""},
        {"prefix and unit texts", {3, 1}, {{"PRE :", 0}, {"DAT m", 1}, {"PER pct", 1}}, 2,
         "Sway", "Sway:1m25.0pct"},
        {"percentage format whole", {1, 1, 1}, {{"PFORM", 1}}, 3, "Yaw", "Yaw 33%"},
        {"values after DEF formatted each by itself", {2.5f, 10}, {{"DEF", 0}, {"DAT", 1},
         {"PER", 0}}, 1, "Surge", "Surge 2.5"},
        {"cut at 120", {3, 1}, {}, 1, long_text, std::string(120, 'x')},
    };
    for (const LabelCase& c : cases) {
        Restart();
        const float* v = c.values.data();
        // The percentages come from these values: in {3, 1}, segment 1 is 3 / 4 = 75.0% and
        // segment 2 is 25.0%. Options are applied afterwards, in the order listed.
        PIEDEF(v, static_cast<std::int32_t>(c.values.size()));
        for (const auto& [name, value] : c.options) {
            const std::int32_t ival[3] = {value, 0, 0};
            const float rval[2] = {};
            PIESET(name, ival, rval);
        }
        EXPECT_EQ(chart::PieLabelText(c.segment, c.text), c.label) << c.what;
    }
}

// ---------------------------------------------------------------- colours

struct ColourCase {
    const char* what;
    bool filled;                 // FILSEG 1, else HACSEG at 45 degrees
    // A value of -1 asks for no separate outline, a box in the segment's own fill, or text in the
    // current colour. Other negative box values choose a fill pattern, so -5 gives "pattern" in
    // place of a second "fill".
    std::int32_t outline, box, text;   // "OUTLIN", "BOXCO", "TEXTCO"
    std::string steps;           // what the segment drew, in order
};

// In the default case the sector is filled in 1, the box in 0, and frame and text in 1 merge into
// one "lines". When the box has the segment's own colour, text in 1 would vanish, so it is drawn
// in 2. The closing "c1" in several cases shows that the current colour is restored.
TEST_F(SegmentsTest, ColoursOfOutlineBoxFrameAndText) {
    // One segment of a half pie with an inside label, drawn in the current colour 1: the sector
    // (fill or hatch lines), the outline, the box background, the frame and the text.
    const ColourCase cases[] = {
        {"filled, defaults: box in 0, frame and text in 1", true, -1, 0, -1,
         "fill c0 fill c1 lines"},
        {"filled, box in the segment's fill: not filled again, text in 2", true, -1, -1, -1,
         "fill lines c2 lines c1"},
        {"filled, outline in 3", true, 3, 0, -1, "fill c3 lines c0 fill c1 lines"},
        {"filled, outline in the current colour: none", true, 1, 0, -1, "fill c0 fill c1 lines"},
        {"filled, box in 1 as the segment: not filled again, text in 2", true, -1, 1, -1,
         "fill lines c2 lines c1"},
        {"filled, box in fill code 5, text in 1", true, -1, -5, -1, "fill pattern lines"},
        {"filled, text in 4", true, -1, 0, 4, "fill c0 fill c1 lines c4 lines c1"},
        {"hatched: outline in 3, frame and text in the current colour, no box fill", false,
         3, 0, -1, "lines c3 lines c1 lines"},
    };
    for (const ColourCase& c : cases) {
        Restart();
        Pie({1, 1});
        Set("OUTLIN", c.outline);
        Set("BOXCO", c.box);
        Set("TEXTCO", c.text);
        COTIND(1);
        // Drops the colour selection just made, which would otherwise appear as a leading "c1" in
        // the steps.
        Since();
        if (c.filled) FILSEG(1, "Heave", 1); else HACSEG(1, "Heave", 45.0f);
        EXPECT_EQ(Steps(), c.steps) << c.what;
    }
}

// ---------------------------------------------------------------- figures

TEST_F(SegmentsTest, NegativeSegmentDrawsOnlyTheLabelAndItsArrow) {
    // Segment 1 takes 3 / 4 of the circle, 0 to 270 degrees, which leaves 270 to 360 for segment
    // 2.
    Pie({3, 1});
    Set("INS", 0);
    HACSEG(-2, "Pitch", 45.0f);
    const std::vector<Polyline> lines = Polylines();
    ASSERT_FALSE(lines.empty());
    // A sector outline has the pie's centre as a corner, so a vertex there would betray a drawn
    // sector.
    for (const Polyline& l : lines) EXPECT_FALSE(Through(l, 0.5f, 0.5f)) << "no sector drawn";
    // The arrow's tip lies just beyond the arc on segment 2's mid direction (315 degrees).
    const float c = std::cos(1.75f * kPi), s = std::sin(1.75f * kPi);
    bool tip = false;
    for (const Polyline& l : lines)
        for (const Point& p : l) {
            const float r = std::hypot(p[0] - 0.5f, p[1] - 0.5f);
            // The last term is the distance of the point from the line through the centre in the
            // mid direction. Together with the radius limits it accepts only points near that line
            // and less than 0.01 beyond the arc.
            if (r > 0.3f && r < 0.31f && std::fabs((p[0] - 0.5f) * s - (p[1] - 0.5f) * c) < 1e-3f)
                tip = true;
        }
    EXPECT_TRUE(tip) << "arrow to the segment";
}

TEST_F(SegmentsTest, OutlineOnlyAndHatchLinesThroughTheArcStart) {
    Pie({3, 1});
    // With the percentage off and an empty text the label is empty, so no text, box or arrow adds
    // polylines to those counted below.
    Set("PER", 0);
    // The negative angle gives no hatch lines, only the outline.
    HACSEG(2, "", -1.0f);
    std::vector<Polyline> lines = Polylines();
    ASSERT_EQ(lines.size(), 1u) << "the outline alone";
    EXPECT_TRUE(Through(lines[0], 0.5f, 0.5f));
    EXPECT_TRUE(Through(lines[0], 0.5f, 0.2f)) << "the arc from 270 degrees";
    EXPECT_EQ(lines[0].front(), lines[0].back()) << "closed";

    HACSEG(2, "", 45.0f);
    lines = Polylines();
    ASSERT_GT(lines.size(), 3u);
    float xmm = 0, ymm = 0;
    MMLENG("PAGE", xmm, ymm);
    // MMLENG supplies the page length of one millimetre, so the expected hatch spacing is 2 mm.
    const float spacing = 2.0f * xmm;
    // Lines at 45 degrees on the lattice through the arc's start point (0.5, 0.2).
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 2u);
        const float dx = lines[i][1][0] - lines[i][0][0], dy = lines[i][1][1] - lines[i][0][1];
        EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 1e-3f) << "line " << i;
        // Signed distance of the line from the 45 degree line through (0.5, 0.2). Divided by the
        // spacing it must be a whole number: a start point at (0.5, 0.2 + spacing * sqrt(2)) gives
        // exactly 1. One endpoint is enough, since the offset is constant along such a line.
        const float offset = (-(lines[i][0][0] - 0.5f) + (lines[i][0][1] - 0.2f)) / std::sqrt(2.0f);
        EXPECT_NEAR(offset / spacing, std::round(offset / spacing), 1e-2f) << "line " << i;
    }
    EXPECT_TRUE(Through(lines.back(), 0.5f, 0.5f)) << "then the outline";
}

TEST_F(SegmentsTest, HatchLinesKeepOutOfAnInsideLabelBox) {
    Pie({1, 1});
    HACSEG(1, "Heave", 0.0f);
    const chart::PieLabel place = [] {
        float w = 0;
        std::int32_t k = 0;
        // This string must equal the label HACSEG builds, "Heave" plus 1 / 2 = 50.0%, because its
        // measured width determines the box that the hatch lines are checked against.
        DATCXC("Heave 50.0%", w, k);
        return chart::PiePlaceLabel(0.5f, 0.5f, 0.5f * kPi, 0.5f * kPi, w, k, 0.03f,
                                    [] {
                                        std::int32_t i[1];
                                        float r[4];
                                        DATCHR(i, 0, r, 4);
                                        return r[3];
                                    }());
    }();
    ASSERT_TRUE(place.inside);
    const float left = place.x[1], right = place.x[0], bottom = place.y[2], top = place.y[0];
    int crossing_rows = 0;
    for (const Polyline& l : Polylines()) {
        // The outline has a vertex at the centre, while a horizontal hatch line there would end on
        // the arc. Stopping here also keeps the frame and text, which do lie at the box, out of
        // the check.
        if (Through(l, 0.5f, 0.5f)) break;   // the outline: the hatch lines came before it
        ASSERT_EQ(l.size(), 2u);
        const float y = l[0][1];
        // At angle 0 a hatch line has one height, so a single endpoint tells whether it passes
        // beside the box. Rows on or beyond its top and bottom edges may run through freely.
        if (y <= bottom || y >= top) continue;
        const float x0 = std::min(l[0][0], l[1][0]), x1 = std::max(l[0][0], l[1][0]);
        // The two intervals overlap only if both comparisons hold. The slack of 1e-4 lets a hatch
        // line end exactly on the box's edge.
        EXPECT_FALSE(x0 < right - 1e-4f && x1 > left + 1e-4f) << "a hatch line enters the box at " << y;
        ++crossing_rows;
    }
    // Without at least one row at the height of the box the loop would pass having tested nothing.
    EXPECT_GT(crossing_rows, 0) << "lines beside the box at its height";
}

// The x extents of the text strokes of each line of a two-line label (strokes below and above
// the middle of the text block).
std::pair<std::array<float, 2>, std::array<float, 2>> LineExtents(const std::vector<Polyline>& text,
                                                                  float middle) {
    // Each range starts inverted, so the first point sets both ends. A line without strokes keeps
    // the values 1e9 and -1e9.
    std::array<float, 2> upper{1e9f, -1e9f}, lower{1e9f, -1e9f};
    for (const Polyline& l : text)
        for (const Point& p : l) {
            auto& e = p[1] > middle ? upper : lower;
            e[0] = std::min(e[0], p[0]);
            e[1] = std::max(e[1], p[0]);
        }
    return {upper, lower};
}

TEST_F(SegmentsTest, JustificationOfTwoLineLabels) {
    struct Case {
        const char* what;
        std::int32_t justification;
        // With both flags false the case expects the right edges to agree.
        bool left, centred;
    } cases[] = {
        {"TEXTJU 4 on the left of the pie: flush left", 4, true, false},
        {"TEXTJU 5 on the left of the pie: flush right", 5, false, false},
        {"centred", 2, false, true},
    };
    for (const Case& c : cases) {
        Restart();
        // Segment 2 of two halves starting at 90 degrees: mid angle 180 degrees, inside label.
        Pie({1, 1});
        Set("ANG", 2, 0.0f);
        Set("PER", 0);
        // No percentage, no frame and a negative segment number leave only the text strokes, so
        // the extents measured below are those of the two lines alone.
        Set("FRAMEB", 0);
        Set("TEXTJU", c.justification);
        HACSEG(-2, "Wave*NHeight", 0.0f);
        const std::vector<Polyline> text = Polylines();
        ASSERT_FALSE(text.empty()) << c.what;
        float low = 1e9f, high = -1e9f;
        for (const Polyline& l : text)
            for (const Point& p : l) low = std::min(low, p[1]), high = std::max(high, p[1]);
        const auto [upper, lower] = LineExtents(text, 0.5f * (low + high));
        if (c.left) {
            EXPECT_NEAR(upper[0], lower[0], 0.005f) << c.what;
        } else if (c.centred) {
            // Each sum is twice the middle of a line, so a tolerance of 0.01 allows the middles to
            // differ by 0.005, as the edges may in the other cases.
            EXPECT_NEAR(upper[0] + upper[1], lower[0] + lower[1], 0.01f) << c.what;
        } else {
            EXPECT_NEAR(upper[1], lower[1], 0.005f) << c.what;
        }
        // If both lines were equally wide, flush left, flush right and centred would look the same
        // and the checks above could not tell them apart.
        EXPECT_GT(std::fabs(upper[1] - upper[0] - (lower[1] - lower[0])), 0.01f)
            << c.what << ": lines of different widths";
    }
}

// ---------------------------------------------------------------- whole pies

TEST_F(SegmentsTest, FourSegmentPiesDrawnFourWays) {
    const std::vector<float> values{5, 3, 1.5f, 0.5f};
    const char* texts[4] = {"Heave", "Roll", "Pitch", "Yaw"};
    std::string log;
    auto record = [&](const char* what) {
        log += std::string("== ") + what + "\n";
        // Since returns only what is new, so each heading is followed by the output of its own
        // pass.
        for (const std::string& l : Since()) log += l + "\n";
    };
    Pie(values);
    for (std::int32_t i = 1; i <= 4; ++i) HACSEG(i, texts[i - 1], -1.0f);
    record("outlined");
    for (std::int32_t i = 1; i <= 4; ++i) {
        // The repeat setting is changed before each segment, so even and odd segments are hatched
        // differently, at angles of 30, 45, 60 and 75 degrees.
        HACREP(1, 0.0f, i % 2 == 0 ? 1 : 0, 0.0f);
        HACSEG(i, texts[i - 1], 30.0f + 15.0f * static_cast<float>(i - 1));
    }
    record("hatched");
    for (std::int32_t i = 1; i <= 4; ++i) {
        COTIND(i);
        FILSEG(i, texts[i - 1], 1);
    }
    record("filled");
    // These options stay in force for later segments, so this pass comes last and the three before
    // it show the defaults.
    Set("ROT", 1);
    Set("EXP", 1, 0.02f);
    // The fill loop leaves colour 4 selected, so the first colour is chosen again.
    COTIND(1);
    for (std::int32_t i = 1; i <= 4; ++i) HACSEG(i, texts[i - 1], -1.0f);
    record("rotated labels, exploded");
    ExpectGolden("pie_segments.txt", log);
}

}  // namespace
}  // namespace quillane::charttest
