// kestra/pie.cpp: the pies of a pie graph. Each drawable Pie2D slot of the graph is one pie in a
// grid of cells over the pie area; a pie is sized and centred in its cell, titled with its
// curve's legend below it and drawn segment by segment through the chart package's pie routines
// with the pie settings of the graph record: labels (with values or percentages and a prefix),
// their place and rotation, the exploded segment and the slot's fill type.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/charts/chart2d/chart2d.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr std::int32_t kPieType = 5;          // curve type Pie2D
constexpr std::int32_t kMostSegments = 30;    // segments the chart package takes in one pie
constexpr std::int32_t kLabelLength = 60;
constexpr std::int32_t kCentredUpTo = 15;     // incomplete last rows are centred up to this many pies
constexpr float kExplodeDistance = 0.04f;     // divided by the number of rows

// One pie option: the key with an integer and a real value.
void Option(std::string_view key, std::int32_t value, float real = 0.0f) { PIESET(key, &value, &real); }

}  // namespace

PieGridCell kestra_detail::PieGridCellOf(std::int32_t n, std::int32_t k, float xlo, float xhi, float yhi, float ylo) {
    PieGridCell c;
    if (n <= 1) {
        c.columns = c.rows = 1;
    } else if (n == 2) {
        c.columns = 2;
        c.rows = 1;
    } else if (n <= 4) {
        c.columns = c.rows = 2;
    } else if (n <= 6) {
        c.columns = 3;
        c.rows = 2;
    } else if (n <= 9) {
        c.columns = c.rows = 3;
    } else {
        c.columns = n / 4 + (n % 4 != 0 ? 1 : 0);
        c.rows = 4;
    }
    c.width = (xhi - xlo) / static_cast<float>(c.columns);
    c.height = (yhi - ylo) / static_cast<float>(c.rows);
    c.column = k % c.columns;
    c.row = (k / c.columns) % c.rows;
    c.left = xlo + static_cast<float>(c.column) * c.width;
    // The pies of an incomplete last row stand together in the middle: moved right by half a
    // column for each empty cell of the row.
    const std::int32_t full_rows = n / c.columns, in_last = n % c.columns;
    if (n <= kCentredUpTo && in_last > 0 && k / c.columns == full_rows)
        c.left += 0.5f * static_cast<float>(c.columns - in_last) * c.width;
    c.top = yhi - static_cast<float>(c.row) * c.height;
    return c;
}

void DWWPIE(std::int32_t curve_id, float xlo, float xhi, float yhi, float ylo, std::int32_t& status) {
    status = 3;
    if (Stopped("DWWPIE")) return;
    KestraState& s = Kes();
    Graph& g = SelectedGraph();
    const Display& display = DisplayAt(1, s.selected_slot);

    // The pie's slot and its place among the graph's pies.
    std::int32_t n = 0, k = 0, at = -1;
    for (std::int32_t i = 0; i < g.curve_count; ++i) {
        const CurveSlot& slot = g.slots[static_cast<std::size_t>(i)];
        if (!slot.drawable || slot.curve_type != kPieType) continue;
        if (at < 0 && g.curve_ids[static_cast<std::size_t>(i)] == curve_id) {
            at = i;
            k = n;
        }
        ++n;
    }
    if (at < 0) {
        status = 2;
        return;
    }
    CurveSlot& slot = g.slots[static_cast<std::size_t>(at)];
    const std::string legend = Fixed(CurveLegend(curve_id), kLegendLength);
    const std::string_view title = Trimmed(legend);
    const auto refuse = [&] {
        NotDrawn("Pie number", at + 1, legend);
        slot.drawable = false;
        status = 1;
    };

    // Segment values and labels.
    const std::int32_t x_id = CurveVectorId(curve_id, kVecX), label_id = CurveVectorId(curve_id, kVecLabel);
    std::int32_t v = DWWVLN(x_id);
    const std::int32_t m = DWWVLN(label_id);
    if (v == 0) {
        MSGPUT("No pie segment sizes defined.");
        refuse();
        return;
    }
    if (m > 0 && m != v) {
        MSGPUT("Number of pie segment labels does not match");
        MSGATX(1, "number of values");
        refuse();
        return;
    }
    if (v > kMostSegments) {
        MSGPUT("The number of segments in a pie cannot be larger");
        MSGATX(1, "than");
        MSGAIN(1, kMostSegments);
        MSGPUT("Only the first");
        MSGAIN(1, kMostSegments);
        MSGATX(1, "segments will be drawn");
        if (!title.empty()) {
            MSGATX(1, "for pie:");
            MSGATX(1, title);
        }
        MSGUSE(1);
        v = kMostSegments;
    }
    std::array<float, kMostSegments> values{};
    std::int32_t count = v, st = 0;
    DWWGVR(x_id, 1, count, values.data(), st);
    if (st != 0 || count != v) {
        MSGPUT("Cannot access pie segment values.");
        refuse();
        return;
    }
    std::array<std::string, kMostSegments> labels;
    labels.fill(std::string(kLabelLength, ' '));
    if (m > 0) {
        count = std::min(m, kMostSegments);
        DWWGVT(label_id, 1, count, labels.data(), kLabelLength, st);
        if (st != 0 && st != 4) {   // 4: labels cut to their length are still drawn
            status = 1;
            return;
        }
    }

    const float cw = s.character_width, ch = s.character_height;
    CSIZES(cw, ch);
    CFONT(display.font);

    // The pie in its cell: smaller in wider grids, lifted by part of the room left below it.
    const PieGridCell cell = PieGridCellOf(n, k, xlo, xhi, yhi, ylo);
    const float half = std::min(cell.width, cell.height) / 2;
    const float shrink = 0.75f - 0.1f * static_cast<float>(std::min(cell.columns - 1, 3));
    const float r = half * shrink;
    const float cx = cell.left + cell.width / 2;
    const float cy = cell.top - cell.height / 2 + half * shrink * (1 - shrink) / 2;
    DEFPIE(cx, cy, r);
    PIEDEF(values.data(), v);

    const std::int32_t fill = slot.fill_type >= 0 ? slot.fill_type : s.colour_output ? 2 : 0;

    // The exploded segment: the label the exploded-segment text names (abbreviations allowed).
    // A blank text names none, though it would match a blank label.
    std::int32_t exploded = 0;
    if (!Trimmed(g.pie_exploded).empty()) exploded = std::max(0, TXTMCH(g.pie_exploded, labels.data(), v));

    if (!title.empty()) {
        LINE(cx - static_cast<float>(title.size()) * cw / 2, std::max(cy - r - 3 * ch, cell.top - cell.height), 0);
        CHARC(legend);
    }

    Option("DEFAULT", 0);
    if (g.pie_labels && g.pie_label_values) {
        if (g.pie_percentages) {
            Option("DATA", 0);
            Option("PERCENT", 1);
        } else {
            Option("PERCENT", 0);
            Option("DATA", 1);
        }
        const std::string_view prefix = Trimmed(g.pie_label_prefix);
        if (!prefix.empty()) Option("PREFIX " + std::string(prefix), 0);
    } else {
        Option("PERCENT", 0);
        Option("DATA", 0);
    }
    Option("INSIDE", g.pie_labels_inside);
    Option("ROTATE", g.pie_label_rotation);
    Option("OUTLINE", s.foreground);
    Option("FRAMECOL", s.foreground);
    Option("TEXTCOL", s.foreground);

    const std::string blank(kLabelLength, ' ');
    for (std::int32_t t = 1; t <= v; ++t) {
        DWWSCO(-t, -1);
        const std::string& label = g.pie_labels ? labels[static_cast<std::size_t>(t - 1)] : blank;
        if (t == exploded) {
            Option("EXPLODE", 1, kExplodeDistance / static_cast<float>(cell.rows));
        } else {
            Option("EXPLODE", 0);
        }
        if (fill == 0) {
            HACSEG(t, label, -1.0f);
        } else if (fill == 1) {
            // Cross-hatched and single-hatched segments alternate; the angle turns 15 degrees a segment.
            if (t % 2 == 1) {
                HACREP(1, 0.0f, 1, 0.0f);
            } else {
                HACREP(1, 0.0f, 0, 0.0f);
            }
            HACSEG(t, label, 30.0f + 15.0f * static_cast<float>(t - 1));
        } else {
            FILSEG(t, label, 1);
        }
    }
    status = 0;
}

}  // namespace quillane
