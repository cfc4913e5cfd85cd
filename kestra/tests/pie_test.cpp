// Tests of pie graphs: the grid of pie cells, the size and place of each pie, whole pie graphs on
// a captured hardcopy device against golden logs, the pie options taken from the graph record,
// the exploded segment, and pies of bad data that are refused without stopping.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/core/tests/golden.h"
#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;
using kestra_detail::PieGridCell;
using kestra_detail::PieGridCellOf;

// ---------------------------------------------------------------- grid

TEST(PieGridTest, CellsFollowTheGridTableAndCentreIncompleteLastRows) {
    // n pies: columns and rows, the first pie of a centred last row and its shift in columns.
    struct Case {
        // first_moved is the index, from 0, of the first pie in a centred last row, and equals n
        // when no pie is moved. The shift is half the number of empty places: 13 pies in 4 columns
        // leave one in the last row, so (4 - 1) / 2 = 1.5 columns. The entries for 17 and 21 show
        // incomplete last rows that stay at the left.
        std::int32_t n, columns, rows, first_moved;
        float shift;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0},     {2, 2, 1, 2, 0},     {3, 2, 2, 2, 0.5f},  {4, 2, 2, 4, 0},
        {5, 3, 2, 3, 0.5f},  {6, 3, 2, 6, 0},     {7, 3, 3, 6, 1},     {8, 3, 3, 6, 0.5f},
        {9, 3, 3, 9, 0},     {10, 3, 4, 9, 1},    {11, 3, 4, 9, 0.5f}, {12, 3, 4, 12, 0},
        {13, 4, 4, 12, 1.5f}, {14, 4, 4, 12, 1},  {15, 4, 4, 12, 0.5f}, {16, 4, 4, 16, 0},
        {17, 5, 4, 17, 0},   {21, 6, 4, 21, 0},
    };
    // The area is 0.8 wide and 0.6 high, so an exchange of width and height would not go
    // unnoticed. The vertical bounds are passed with the upper one first.
    const float xlo = 0.1f, xhi = 0.9f, yhi = 0.8f, ylo = 0.2f;
    for (const Case& c : cases) {
        // Width and height of one cell. For 7 pies these are 0.8 / 3 = 0.267 and 0.6 / 3 = 0.2, so
        // the last pie (k = 6, shift 1) starts at 0.1 + 0.267 = 0.367 with its top at 0.8 - 2 *
        // 0.2 = 0.4.
        const float g = (xhi - xlo) / static_cast<float>(c.columns), j = (yhi - ylo) / static_cast<float>(c.rows);
        for (std::int32_t k = 0; k < c.n; ++k) {
            SCOPED_TRACE(testing::Message() << "n " << c.n << " k " << k);
            const PieGridCell cell = PieGridCellOf(c.n, k, xlo, xhi, yhi, ylo);
            EXPECT_EQ(cell.columns, c.columns);
            EXPECT_EQ(cell.rows, c.rows);
            // The column and row are those of the plain left to right order even for a centred
            // pie; the shift shows in the left edge alone.
            EXPECT_EQ(cell.column, k % c.columns);
            EXPECT_EQ(cell.row, k / c.columns);
            const float shift = k >= c.first_moved ? c.shift : 0.0f;
            EXPECT_NEAR(cell.left, xlo + (static_cast<float>(k % c.columns) + shift) * g, 1e-6f);
            EXPECT_NEAR(cell.top, yhi - static_cast<float>(k / c.columns) * j, 1e-6f);
            EXPECT_NEAR(cell.width, g, 1e-6f);
            EXPECT_NEAR(cell.height, j, 1e-6f);
        }
    }
}

TEST(PieGridTest, TheTenthOfTenPiesStandsAloneInTheMiddleColumn) {
    // Index 9 falls in column 0 of row 3 in a grid of 3 by 4. The shift of one column gives 0 + 1
    // * 0.3 for the left edge, and three rows of 0.25 down from 1.0 give the top.
    const PieGridCell cell = PieGridCellOf(10, 9, 0.0f, 0.9f, 1.0f, 0.0f);
    EXPECT_NEAR(cell.left, 0.3f, 1e-6f);   // the middle column's left edge
    EXPECT_NEAR(cell.top, 0.25f, 1e-6f);   // the fourth row
}

// ---------------------------------------------------------------- drawing

class PieTest : public PrinterGraphTest {
protected:
    // The chart state is global and keeps what the last pie left in it, which is why the tests can
    // read the options after the drawing has ended.
    static chart_detail::PieOptions& Options() { return chart_detail::Chart().pie.options; }

    // A label vector of the labels, each `per_label` characters; its id.
    static std::int32_t Labels(const std::vector<std::string>& labels, std::int32_t per_label = 12) {
        // The label vector is one run of characters without separators: label k starts at k *
        // per_label, so short labels must be padded to the full width.
        std::string chars;
        for (const std::string& l : labels) chars += Fixed(l, static_cast<std::size_t>(per_label));
        // Status variables start at 9, a value no check expects, so a routine that returned
        // without setting its status would fail the comparison.
        std::int32_t id = 0, status = 9;
        KestraStoreLabelsForTests(static_cast<std::int32_t>(labels.size()), per_label, chars, id, status);
        EXPECT_EQ(status, 0);
        return id;
    }
    // A Pie2D curve of the values (empty: no X vector) and the label vector id (-1 none) in the
    // selected graph; its curve id.
    static std::int32_t AddPie(const std::vector<float>& values, std::int32_t label_id, std::string_view legend,
                               std::string_view type = "Pie2D") {
        // An id of -1 stands for no vector and stays in place when the values are empty, which is
        // how a curve without segment sizes is made.
        std::int32_t x = -1, id = 0, status = 9;
        if (!values.empty()) {
            DWNVEC(x, static_cast<std::int32_t>(values.size()), values.data(), status);
            EXPECT_EQ(status, 0);
        }
        // The order matters: the vectors must have their ids before the curve can name them, and
        // the curve needs its id before DWOCUR can add it to the graph.
        DWNCUR(x, -1, -1, label_id, legend, id, status);
        EXPECT_EQ(status, 0);
        DWOCUR("ADD", id, type, status);
        EXPECT_EQ(status, 0);
        return id;
    }
    // Draws the one pie by itself in the unit square inside a drawing cycle, calling `before`
    // right before it (the cycle has set the colours by then); DWWPIE's status.
    template <typename F = void (*)()>
    static std::int32_t DrawAlone(std::int32_t curve_id, F before = [] {}) {
        capture::Reset();
        std::int32_t status = 9, pie = 9;
        // DWWPIE answers with status 3 unless a graph is being drawn, so the drawing and the
        // display of the graph are both begun first.
        DWBDRW(status);
        DWBDIS("GRAPH", "PLOT", status);
        before();
        // Messages from starting the drawing are dropped here, after the hook, so that the
        // caller's next Said() begins with those of the pie.
        Said();
        DWWPIE(curve_id, 0.0f, 1.0f, 1.0f, 0.0f, pie);
        // The closing calls write to their own variable; sharing one with DWWPIE would overwrite
        // the result this helper returns.
        DWEDIS(status);
        DWEDRW(status);
        return pie;
    }
};

TEST_F(PieTest, ThreePiesMatchTheirGoldenLog) {
    std::string title = "SEA STATES";
    DWOTIT("PUT", 1, title);
    // Hatched with labels and one exploded segment; solid without labels; 31 values outlined.
    AddPie({4, 3, 2, 1}, Labels({"WIND SEA", "SWELL", "CALM", "STORM"}), "NORTH");
    AddPie({1, 1, 2}, -1, "SOUTH");
    AddPie(Ramp(31), -1, "MANY");
    // Slots are filled in the order the curves were added, so slot 0 is NORTH, slot 1 SOUTH and
    // slot 2 MANY.
    Plot().slots[0].fill_type = 1;
    Plot().slots[1].fill_type = 2;
    Plot().slots[2].fill_type = 0;
    Plot().pie_exploded = Fixed("sw", kestra_detail::kTitleLength);
    Said();
    EXPECT_EQ(Draw(), 0);
    // The order of the messages is checked too: the printer is connected before the pies are
    // drawn. The surplus segment is only a warning, so Draw() still returns 0 and the slot stays
    // drawable.
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                          Msg(1, {"The number of segments in a pie cannot be larger than 30",
                                  "Only the first 30 segments will be drawn for pie: MANY"}));
    EXPECT_TRUE(Plot().slots[2].drawable);
    coretest::ExpectGoldenIn("kestra/tests/data", "pie_three.log", capture::Text());
}

TEST_F(PieTest, PiesSitInTheirCellsSizedByTheColumns) {
    // Three pies in the pie area of a graph: two in the top row, the third centred below.
    std::array<std::int32_t, 3> ids{};
    for (std::int32_t& id : ids) id = AddPie({1, 2}, -1, "");
    capture::Reset();
    std::int32_t status = 9;
    DWBDRW(status);
    DWBDIS("GRAPH", "PLOT", status);
    const float xlo = 0.1f, xhi = 0.9f, yhi = 0.9f, ylo = 0.1f;
    // Three pies make a grid of 2 by 2, so both cell sides are 0.8 / 2 = 0.4. The radius is half a
    // cell times 0.65, that is 0.13.
    const float g = 0.4f, j = 0.4f, l = 0.65f, r = 0.2f * l;
    // Middles of the cells. The third pie is moved by half a column: 0.1 + 0.5 * 0.4 + 0.2 = 0.5
    // across and 0.9 - 0.4 - 0.2 = 0.3 up.
    const std::array<std::array<float, 2>, 3> centres{{{0.3f, 0.7f}, {0.7f, 0.7f}, {0.5f, 0.3f}}};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each call is given the whole pie area, not a cell; DWWPIE works out the cell from the
        // place of the curve among the pies of the graph.
        DWWPIE(ids[k], xlo, xhi, yhi, ylo, status);
        EXPECT_EQ(status, 0);
        const chart_detail::Pie& pie = chart_detail::Chart().pie;
        EXPECT_NEAR(pie.r, r, 1e-6f);
        EXPECT_NEAR(pie.xc, centres[k][0], 1e-6f);
        // The centre lies a little above the middle of the cell: 0.2 * 0.65 * 0.35 / 2 = 0.02275.
        EXPECT_NEAR(pie.yc, centres[k][1] + std::min(g, j) / 2 * l * (1 - l) / 2, 1e-6f);
        EXPECT_EQ(pie.nseg, 2);
    }
    DWEDIS(status);
    DWEDRW(status);
}

TEST_F(PieTest, OptionsComeFromTheGraphRecord) {
    struct Case {
        const char* name;
        // Numbers appear only when both labels and values are on; percentages then chooses between
        // percent and data. With percentages alone, as in the defaults, neither is shown.
        bool labels, values, percentages;
        const char* prefix;
        std::int32_t show_data, show_percent;
        // Trailing blanks of the prefix are dropped, so "Hs = " is kept as "Hs =". A blank prefix,
        // or any prefix while the labels are off, leaves a single blank.
        const char* prefix_text;   // what the chart package keeps
    };
    const Case cases[] = {
        {"defaults", true, false, true, "", 0, 0, " "},
        {"percentages", true, true, true, "", 0, 1, " "},
        {"data values", true, true, false, "", 1, 0, " "},
        {"prefix", true, true, true, "Hs = ", 0, 1, "Hs ="},
        {"values without labels", false, true, true, "Hs = ", 0, 0, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh library and graph, so its pie is the first curve and no
        // option of the case before remains in the chart state.
        TearDown();
        SetUp();
        const std::int32_t id = AddPie({1, 2, 3}, Labels({"A", "B", "C"}), "P");
        kestra_detail::Graph& g = Plot();
        g.pie_labels = c.labels;
        g.pie_label_values = c.values;
        g.pie_percentages = c.percentages;
        g.pie_label_prefix = Fixed(c.prefix, 26);
        g.pie_labels_inside = 2;
        g.pie_label_rotation = 1;
        // The foreground is changed inside the drawing cycle, since a value set earlier would be
        // replaced when the cycle sets the colours. The outline, frame and text colours must all
        // follow it.
        EXPECT_EQ(DrawAlone(id, [] { Kes().foreground = 5; }), 0);
        const chart_detail::PieOptions& o = Options();
        EXPECT_EQ(o.show_data, c.show_data);
        EXPECT_EQ(o.show_percent, c.show_percent);
        EXPECT_EQ(o.prefix.View(), c.prefix_text);
        EXPECT_EQ(o.inside, 2);
        EXPECT_EQ(o.rotate, 1);
        EXPECT_EQ(o.outline_colour, 5);
        EXPECT_EQ(o.frame_colour, 5);
        EXPECT_EQ(o.text_colour, 5);
    }
}

TEST_F(PieTest, WithTheGraphDefaultsSegmentsCarryTheirLabelsWithoutValues) {
    const std::int32_t id = AddPie({10, 30}, Labels({"SWELL", "WIND"}), "");
    EXPECT_EQ(DrawAlone(id), 0);
    // The label text is built from the options the drawing left behind, with segments numbered
    // from 1, so it has to be asked for after DrawAlone.
    EXPECT_EQ(chart::PieLabelText(1, "SWELL"), "SWELL");
    EXPECT_EQ(chart::PieLabelText(2, "WIND"), "WIND");
}

TEST_F(PieTest, TheExplodedSegmentIsTheLabelTheTextNames) {
    // The last segment is the one whose explosion stays in the chart state after the pie.
    struct Case {
        const char* name;
        std::vector<float> values;
        // No value means the curve has no label vector at all, which is a different case from a
        // vector holding a blank label.
        std::optional<std::vector<std::string>> labels;
        const char* text;
        bool last_exploded;
    };
    // A full match wins over an abbreviation: "SEA" explodes the second label although "SEAWAY"
    // begins with it too. "SE" begins both labels and leaves the last segment in place, and a
    // blank text does not match a blank label.
    const Case cases[] = {
        {"blank text, no labels", {5}, std::nullopt, "", false},
        {"blank text, blank label", {1, 2}, std::vector<std::string>{"A", ""}, "", false},
        {"abbreviation", {1, 2}, std::vector<std::string>{"WIND", "SWELL"}, "sw", true},
        {"whole label", {1, 2}, std::vector<std::string>{"SEAWAY", "SEA"}, "SEA", true},
        {"abbreviation of two", {1, 2}, std::vector<std::string>{"SEAWAY", "SEA"}, "SE", false},
        {"no label fits", {1, 2}, std::vector<std::string>{"WIND", "SWELL"}, "CALM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::int32_t id = AddPie(c.values, c.labels ? Labels(*c.labels) : -1, "");
        Plot().pie_exploded = Fixed(c.text, kestra_detail::kTitleLength);
        EXPECT_EQ(DrawAlone(id), 0);
        EXPECT_EQ(Options().explode, c.last_exploded ? 1 : 0);
        EXPECT_FLOAT_EQ(Options().explode_distance, c.last_exploded ? 0.04f : 0.0f);
    }
}

TEST_F(PieTest, TheExplodeDistanceShrinksWithTheRows) {
    std::int32_t last = 0;
    // Only the id of the fifth pie is kept. Its exploded label B belongs to its last segment, the
    // one whose distance can still be read afterwards.
    for (int k = 0; k < 5; ++k) last = AddPie({1, 2}, Labels({"A", "B"}), "");
    Plot().pie_exploded = Fixed("B", kestra_detail::kTitleLength);
    capture::Reset();
    std::int32_t status = 9;
    DWBDRW(status);
    DWBDIS("GRAPH", "PLOT", status);
    DWWPIE(last, 0.0f, 1.0f, 1.0f, 0.0f, status);   // five pies: two rows
    EXPECT_EQ(status, 0);
    // Half of the 0.04 that a pie alone in its graph gets.
    EXPECT_FLOAT_EQ(Options().explode_distance, 0.02f);
    DWEDIS(status);
    DWEDRW(status);
}

TEST_F(PieTest, HatchedSegmentsAlternateTheirRepetitions) {
    for (std::int32_t n : {1, 2, 3, 4, 30}) {   // 30: the angle turns past 360 degrees unwrapped
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        const std::int32_t id = AddPie(Ramp(n), -1, "");
        Plot().slots[0].fill_type = 1;
        EXPECT_EQ(DrawAlone(id), 0);
        EXPECT_EQ(chart_detail::Chart().hatching.nrep1, 1);
        // These are the values left by the last segment, so the parity of n decides: 3 segments
        // leave 1 in nrep2, and 30 leave 0.
        EXPECT_EQ(chart_detail::Chart().hatching.nrep2, n % 2 == 1 ? 1 : 0);
    }
}

TEST_F(PieTest, TheFillTypeDefaultsByColourOutput) {
    // DEFAULT fill: solid segments in colour, outlined ones without; a fill type of the slot holds.
    struct Case {
        std::int32_t fill_type;
        bool colour, filled;
    };
    const std::int32_t id = AddPie({1, 2}, -1, "");
    ASSERT_EQ(Plot().slots[0].fill_type, -1);
    // The first two cases leave the choice to the colour output. The last two set it against the
    // slot's own fill type, which wins: 2 is filled without colour and 0 stays outlined with it.
    for (const Case& c : {Case{-1, true, true}, Case{-1, false, false}, Case{2, false, true}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.fill_type << " " << c.colour);
        Plot().slots[0].fill_type = c.fill_type;
        // Colour output is switched within the cycle for the same reason as the foreground
        // elsewhere: beginning the drawing sets the colours.
        EXPECT_EQ(DrawAlone(id, [&c] { Kes().colour_output = c.colour; }), 0);
        EXPECT_EQ(capture::Text().find("execute 8/11/") != std::string::npos, c.filled);   // fill code
    }
}

// ---------------------------------------------------------------- refused pies

TEST_F(PieTest, BadPiesAreRefusedAsTheTableSays) {
    // kTexts: a label vector of the labels; kNumbers: a numeric vector as long as the labels in
    // the label place; kValuesAreLabels: the X vector id names a label vector of two labels.
    enum class Labelling { kNone, kTexts, kNumbers, kValuesAreLabels };
    struct Case {
        const char* name;
        std::vector<float> values;
        Labelling labelling;
        std::vector<std::string> labels;
        std::string legend;
        std::int32_t status;
        // Left empty where no message about the pie may appear; other messages are then tolerated.
        std::string message;
        bool drawable;
    };
    const std::string cut(70, 'L');
    // A refusal and an undrawable slot do not always go together: unreadable labels give status 1
    // but leave the slot drawable. Too many values only cost the surplus segments, and zero or
    // negative values are accepted with status 0.
    const Case cases[] = {
        {"no values", {}, Labelling::kNone, {}, "BAD", 1,
         Msg(2, {"No pie segment sizes defined.", "Pie number 1 with legend: BAD will not be drawn."}), false},
        {"four values, three labels", {1, 2, 3, 4}, Labelling::kTexts, {"A", "B", "C"}, "BAD", 1,
         Msg(2, {"Number of pie segment labels does not match number of values",
                 "Pie number 1 with legend: BAD will not be drawn."}),
         false},
        {"values not readable", {}, Labelling::kValuesAreLabels, {}, "", 1,
         Msg(2, {"Cannot access pie segment values.", "Pie number 1 will not be drawn."}), false},
        {"labels not readable", {1, 2}, Labelling::kNumbers, {"", ""}, "BAD", 1, "", true},
        {"31 values", Ramp(31), Labelling::kNone, {}, "", 0,
         Msg(1, {"The number of segments in a pie cannot be larger than 30",
                 "Only the first 30 segments will be drawn"}),
         true},
        {"31 values and labels", Ramp(31), Labelling::kTexts, std::vector<std::string>(31, "X"), "WIDE", 0,
         Msg(1, {"The number of segments in a pie cannot be larger than 30",
                 "Only the first 30 segments will be drawn for pie: WIDE"}),
         true},
        {"labels cut to 60", {1, 2}, Labelling::kTexts, {cut, cut}, "", 0, "", true},   // 70 characters
        {"zero and negative values", {0, -1, 0}, Labelling::kNone, {}, "", 0, "", true},
        {"all zero", {0, 0}, Labelling::kNone, {}, "", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::int32_t label_id = -1, status = 9, id = 0;
        if (c.labelling == Labelling::kTexts) {
            label_id = Labels(c.labels, 70);
        } else if (c.labelling == Labelling::kNumbers) {
            // As many numbers as there are values, so that a difference in length cannot be what
            // causes the refusal.
            const std::vector<float> numbers(c.labels.size(), 1.0f);
            DWNVEC(label_id, static_cast<std::int32_t>(numbers.size()), numbers.data(), status);
        }
        if (c.labelling == Labelling::kValuesAreLabels) {
            // Built by hand because AddPie always makes a numeric X vector; here the id in the X
            // place has to belong to labels.
            DWNCUR(Labels({"A", "B"}), -1, -1, -1, c.legend, id, status);
            DWOCUR("ADD", id, "Pie2D", status);
        } else {
            id = AddPie(c.values, label_id, c.legend);
        }
        EXPECT_EQ(DrawAlone(id), c.status);
        const std::string said = Said();
        if (c.message.empty()) {
            EXPECT_EQ(said.find("Pie number"), std::string::npos) << said;
            EXPECT_EQ(said.find("segment"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, c.message);
        }
        EXPECT_EQ(Plot().slots[0].drawable, c.drawable);
    }
}

TEST_F(PieTest, OnlyDrawablePieSlotsOfTheGraphBeingDrawnArePies) {
    const std::int32_t points = AddPie({1, 2}, -1, "", "Points");
    const std::int32_t pie = AddPie({1, 2}, -1, "");
    std::int32_t status = 9;
    DWWPIE(pie, 0, 1, 1, 0, status);   // no graph being drawn
    EXPECT_EQ(status, 3);
    EXPECT_NE(Said(), "");
    // Status 2 covers each curve that is no drawable pie of this graph: one of another type, an
    // unknown id, and a pie whose slot is marked undrawable.
    EXPECT_EQ(DrawAlone(points), 2);
    EXPECT_EQ(DrawAlone(99), 2);
    Plot().slots[1].drawable = false;
    EXPECT_EQ(DrawAlone(pie), 2);
    // Asking for a Points curve as a pie fails without marking its slot, so the curve can still be
    // drawn in its own way.
    EXPECT_TRUE(Plot().slots[0].drawable);
    EXPECT_EQ(Said(), "");
}

TEST_F(PieTest, ARefusedPieStaysUndrawableUntilTheGraphIsInitialised) {
    const std::int32_t id = AddPie({1, 2, 3}, Labels({"A", "B"}), "");
    // Three values against two labels: the first attempt finds the mismatch and marks the slot,
    // and the second stops at that mark with status 2 before looking at the data again.
    EXPECT_EQ(DrawAlone(id), 1);
    EXPECT_EQ(DrawAlone(id), 2);
    std::int32_t status = 0;   // DWIDIS works only from status 0
    DWIDIS("GRAPH", "PLOT", status);
    EXPECT_EQ(status, 0);
    // The curve outlives the initialisation of the graph, so the same id can be added again, and
    // its slot starts out drawable although the data still do not match.
    DWOCUR("ADD", id, "Pie2D", status);
    EXPECT_TRUE(Plot().slots[0].drawable);
}

}  // namespace
}  // namespace quillane::ktest
