// kestra/curvedraw.cpp: one curve of the graph being drawn: its slot and ordinal, copies of its
// vectors (logarithms on logarithmic axes; the store is never changed), its colour, marker and
// line type, and the points, histogram, surface and contour drawings with their legend lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <new>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr std::int32_t kPointsPerCall = 10000;   // the most PLOMAR and PLOTAB take at once
constexpr std::int32_t kMarkAllUpTo = 20;        // longer curves with lines get five markers
constexpr float kLegendMarkerMost = 2.0f;      // the largest marker size a legend row holds

// A copy of n values of a vector, or false when it cannot be read. Undefined values come out as
// the chart package's undefined value, which its routines skip; on a logarithmic axis the
// defined values are replaced by their logarithms.
bool ReadCopy(std::int32_t id, std::int32_t n, bool logarithmic, std::vector<float>& values) {
    values.assign(static_cast<std::size_t>(n), 0.0f);
    if (n == 0) return true;
    std::int32_t count = n, status = 0;
    DWWGVR(id, 1, count, values.data(), status);
    if (status != 0 || count != n) return false;
    for (float& v : values) {
        if (Undefined(v))
            v = kUndefined;
        else if (logarithmic)
            v = std::log10(v);
    }
    return true;
}

// Keeps the entries k of the vectors (those not empty) for which keep(k) holds.
template <typename Keep>
void KeepWhere(std::initializer_list<std::vector<float>*> vectors, std::size_t n, Keep keep) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!keep(k)) continue;
        for (std::vector<float>* v : vectors)
            if (!v->empty()) (*v)[kept] = (*v)[k];
        ++kept;
    }
    for (std::vector<float>* v : vectors)
        if (!v->empty()) v->resize(kept);
}

// The note, once a curve, that some of its values are left out.
void SayLeftOut(std::int32_t number, std::string_view legend, std::size_t count, std::string_view what) {
    if (count == 0) return;
    MSGPUT("Curve number");
    MSGAIN(1, number);
    const std::string_view text = Trimmed(legend);
    if (!text.empty()) {
        MSGATX(1, "with legend:");
        MSGATX(1, text);
    }
    MSGPUT(std::to_string(count));
    MSGATX(1, what);
    MSGATX(1, "left out (1.0E30, not a number or infinite).");
    MSGUSE(1);
}

// The points first .. first + n - 1 in calls of at most kPointsPerCall points; a polyline batch
// starts at the last point of the one before so that the line is not broken.
void MarkInBatches(const float* x, const float* y, std::int32_t n, std::int32_t marker) {
    for (std::int32_t first = 0; first < n; first += kPointsPerCall)
        PLOMAR(x + first, y + first, std::min(kPointsPerCall, n - first), marker);
}
void LineInBatches(const float* x, const float* y, std::int32_t n, std::int32_t line) {
    for (std::int32_t first = 0; first < n - 1; first += kPointsPerCall - 1)
        PLOTAB(x + first, y + first, std::min(kPointsPerCall, n - first), line);
}

float Smallest(const std::vector<float>& v) { return *std::min_element(v.begin(), v.end()); }
float Largest(const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); }

// The plot area of the graph being drawn in the curves' own coordinates (logarithms on a
// logarithmic axis), widened by a ten-thousandth of its size so that points on the frame stay.
struct Box {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Box PlotBox() {
    const auto& a = Kes().plot_area;
    Box b;
    PAGPLO(a[0], a[2], b.x0, b.y0);
    PAGPLO(a[1], a[3], b.x1, b.y1);
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
    const float mx = 1.0e-4f * (b.x1 - b.x0), my = 1.0e-4f * (b.y1 - b.y0);
    b.x0 -= mx, b.x1 += mx, b.y0 -= my, b.y1 += my;
    return b;
}

// The part of the segment p-q inside the box (parameters t0 <= t1 along it); false when none.
bool ClipSegment(const Box& b, float px, float py, float qx, float qy, float& t0, float& t1) {
    t0 = 0.0f, t1 = 1.0f;
    const float d[4] = {-(qx - px), qx - px, -(qy - py), qy - py};
    const float e[4] = {px - b.x0, b.x1 - px, py - b.y0, b.y1 - py};
    for (int k = 0; k < 4; ++k) {
        if (d[k] == 0.0f) {
            if (e[k] < 0.0f) return false;
            continue;
        }
        const float t = e[k] / d[k];
        if (d[k] < 0.0f) t0 = std::max(t0, t);   // entering across this edge
        else t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

// The polyline cut to the box: the pieces inside, apart by an undefined point where the line
// leaves the box. Untouched when every point lies inside.
void ClipPolyline(const Box& b, std::vector<float>& x, std::vector<float>& y) {
    bool inside = true;
    for (std::size_t k = 0; k < x.size() && inside; ++k)
        inside = x[k] == kUndefined || y[k] == kUndefined || b.Holds(x[k], y[k]);
    if (inside) return;
    std::vector<float> cx, cy;
    const auto put = [&](float px, float py) {
        if (!cx.empty() && cx.back() == px && cy.back() == py) return;
        cx.push_back(px);
        cy.push_back(py);
    };
    const auto brk = [&] {
        if (!cx.empty() && cx.back() != kUndefined) put(kUndefined, kUndefined);
    };
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        const float px = x[k], py = y[k], qx = x[k + 1], qy = y[k + 1];
        float t0 = 0, t1 = 0;
        if (px == kUndefined || py == kUndefined || qx == kUndefined || qy == kUndefined ||
            !ClipSegment(b, px, py, qx, qy, t0, t1)) {
            brk();
            continue;
        }
        if (t0 > 0.0f) brk();
        put(px + t0 * (qx - px), py + t0 * (qy - py));
        put(px + t1 * (qx - px), py + t1 * (qy - py));
        if (t1 < 1.0f) brk();
    }
    x = std::move(cx);
    y = std::move(cy);
}

// The bar from base to top over [centre - width/2, centre + width/2] cut to the box; false
// when nothing of it is inside.
bool ClipBar(const Box& b, float& centre, float& width, float& base, float& top) {
    float left = centre - 0.5f * width, right = centre + 0.5f * width;
    if (left > right) std::swap(left, right);
    left = std::max(left, b.x0), right = std::min(right, b.x1);
    if (!(left < right)) return false;
    const float lo = std::clamp(std::min(base, top), b.y0, b.y1), hi = std::clamp(std::max(base, top), b.y0, b.y1);
    const bool up = top >= base;
    base = up ? lo : hi;
    top = up ? hi : lo;
    centre = 0.5f * (left + right);
    width = right - left;
    return true;
}

// A points curve: its markers (all, or five along a long curve with lines) and its line, both
// cut to the plot area.
void DrawPoints(std::int32_t number, std::string_view legend, std::vector<float> x, std::vector<float> y,
                std::int32_t marker, std::int32_t line) {
    const auto nx = static_cast<std::int32_t>(x.size());
    std::size_t left_out = 0;
    for (std::size_t k = 0; k < x.size(); ++k) left_out += x[k] == kUndefined || y[k] == kUndefined;
    SayLeftOut(number, legend, left_out, left_out == 1 ? "point is" : "points are");
    const Box box = PlotBox();
    if (marker > 0) {
        std::vector<float> mx, my;
        const auto mark = [&](std::size_t i) {
            if (x[i] == kUndefined || y[i] == kUndefined || !box.Holds(x[i], y[i])) return;
            mx.push_back(x[i]);
            my.push_back(y[i]);
        };
        if (nx > kMarkAllUpTo && line != 0) {
            // Point (nx + 2 nx m) div 10, counted from 1: 10, 30 ... 90 per cent.
            for (std::int32_t m = 0; m < 5; ++m) mark(static_cast<std::size_t>((nx + 2 * nx * m) / 10 - 1));
            for (std::size_t k = 0; k < mx.size(); ++k) PLOMAR(&mx[k], &my[k], 1, marker);
        } else {
            for (std::size_t k = 0; k < x.size(); ++k) mark(k);
            MarkInBatches(mx.data(), my.data(), static_cast<std::int32_t>(mx.size()), marker);
        }
    }
    if (line > 0 && nx > 1) {
        ClipPolyline(box, x, y);
        LineInBatches(x.data(), y.data(), static_cast<std::int32_t>(x.size()), line);
    }
}

// The fill of a histogram: given, else filled in colour and open in black and white.
std::int32_t HistogramFill(std::int32_t fill_type) {
    return fill_type >= 0 ? fill_type : Kes().colour_output ? 2 : 0;
}

void HistogramLegend(std::int32_t fill_type, std::string_view legend) {
    switch (HistogramFill(fill_type)) {
    case 0: BARLEG(0.0f, -1.0f, legend); break;
    case 1: BARLEG(0.0f, 45.0f, legend); break;
    default: FILLEG(0.0f, 1, legend); break;
    }
}

// A histogram: a bar a point, its width given or reaching half way to its neighbours, cut to
// the plot area.
void DrawHistogram(std::int32_t number, std::string_view legend, std::vector<float> x, std::vector<float> y,
                   std::vector<float> w, std::int32_t fill_type) {
    // Bars of undefined centre, height or width are left out; their neighbours meet as if
    // they had never been there.
    const std::size_t before = x.size();
    KeepWhere({&x, &y, &w}, before, [&](std::size_t k) {
        return x[k] != kUndefined && y[k] != kUndefined && (w.empty() || !Undefined(w[k]));
    });
    SayLeftOut(number, legend, before - x.size(), before - x.size() == 1 ? "bar is" : "bars are");
    const auto bars = static_cast<std::int32_t>(x.size());
    const std::int32_t fill = HistogramFill(fill_type);
    const Box box = PlotBox();
    for (std::int32_t k = 0; k < bars; ++k) {
        const auto i = static_cast<std::size_t>(k);
        float centre = x[i], width = 1.0f;   // a lone point without widths: width 1
        if (!w.empty()) {
            width = w[i];
        } else if (bars > 1) {
            if (k == 0) {
                width = x[1] - x[0];
            } else if (k == bars - 1) {
                width = x[i] - x[i - 1];
            } else {
                centre = (x[i - 1] + 2 * x[i] + x[i + 1]) / 4;
                width = (x[i + 1] - x[i - 1]) / 2;
            }
        }
        float base = 0.0f, top = y[i];
        if (!box.Holds(centre - 0.5f * width, base) || !box.Holds(centre + 0.5f * width, top)) {
            if (!ClipBar(box, centre, width, base, top)) continue;
        }
        if (fill == 0) {
            PLOBAR(&centre, &base, &top, 1, width, 1);
        } else if (fill == 1) {
            HACBAR(&centre, &base, &top, 1, width, 45.0f, 1);
        } else {
            FILBAR(&centre, &base, &top, 1, width, 1, 1);
        }
    }
}

}  // namespace

void kestra_detail::NotDrawn(std::string_view word, std::int32_t slot, std::string_view legend) {
    MSGPUT(word);
    MSGAIN(1, slot);
    const std::string_view text = Trimmed(legend);
    if (!text.empty()) {
        MSGATX(1, "with legend:");
        MSGATX(1, text);
    }
    MSGATX(1, "will not be drawn.");
    MSGUSE(2);
}

void DWWDMK(std::int32_t ordinal, std::int32_t& marker_type) {
    constexpr std::array<std::int32_t, 7> kMarkers{1, 3, 5, 2, 4, 6, 7};
    if (marker_type < 0) marker_type = kMarkers[static_cast<std::size_t>((ordinal - 1) % 7)];
}

void DWWDLT(std::int32_t ordinal, std::int32_t& line_type) {
    constexpr std::array<std::int32_t, 4> kLines{1, 4, 3, 5};
    if (line_type >= 0) return;
    line_type = Kes().colour_output ? 1 : kLines[static_cast<std::size_t>((ordinal - 1) % 4)];
}

void DWDCUR(std::int32_t curve_id, std::int32_t& status) {
    status = 3;
    if (Stopped("DWDCUR")) return;
    KestraState& s = Kes();
    Graph& g = SelectedGraph();
    const Display& display = DisplayAt(1, s.selected_slot);

    // The slot, the curve's ordinal among the drawable slots and the legend lines above it.
    std::int32_t ordinal = 0, lines_before = Trimmed(g.legend_title).empty() ? 0 : 1, at = -1;
    for (std::int32_t k = 0; k < g.curve_count; ++k) {
        const CurveSlot& slot = g.slots[static_cast<std::size_t>(k)];
        if (!slot.drawable) continue;
        ++ordinal;
        const std::int32_t id = g.curve_ids[static_cast<std::size_t>(k)];
        if (id == curve_id) {
            at = k;
            break;
        }
        if (!Trimmed(CurveLegend(id)).empty()) ++lines_before;
    }
    if (at < 0) {
        status = 2;
        return;
    }
    CurveSlot& slot = g.slots[static_cast<std::size_t>(at)];
    const std::int32_t number = at + 1;
    const std::string legend = Fixed(CurveLegend(curve_id), kLegendLength);
    const auto refuse = [&] {
        NotDrawn("Curve number", number, legend);
        slot.drawable = false;
        status = 1;
    };

    // Values a logarithmic axis cannot show.
    for (int axis = 0; axis < 2; ++axis) {
        if (!g.axes[static_cast<std::size_t>(axis)].logarithmic) continue;
        const std::string letter(1, static_cast<char>('X' + axis));
        float lo = 0, hi = 0;
        std::int32_t found = 0;
        DWWVRG(letter, curve_id, lo, hi, found);
        if (lo <= 0) {
            MSGPUT("One or more values on the");
            MSGATX(1, letter);
            MSGATX(1, "axis is 0 or");
            MSGATX(1, "negative.");
            MSGUSE(2);
            refuse();
            return;
        }
    }

    const std::int32_t ids[4] = {CurveVectorId(curve_id, kVecX), CurveVectorId(curve_id, kVecY),
                                 CurveVectorId(curve_id, kVecZ), CurveVectorId(curve_id, kVecWidth)};
    const std::int32_t nx = DWWVLN(ids[0]), ny = DWWVLN(ids[1]), nz = DWWVLN(ids[2]), nw = DWWVLN(ids[3]);
    if (nx == 0) {
        MSGPUT("The length of the X vector is 0");
        refuse();
        return;
    }

    // Copies of the vectors; a vector the curve does not have stays empty.
    std::vector<float> x, y, z, w;
    try {
        if (!ReadCopy(ids[0], nx, g.axes[0].logarithmic, x) || !ReadCopy(ids[1], ny, g.axes[1].logarithmic, y) ||
            !ReadCopy(ids[2], nz, g.axes[2].logarithmic, z) || !ReadCopy(ids[3], nw, false, w)) {
            status = 1;
            return;
        }
    } catch (const std::bad_alloc&) {
        MSGPUT("Not enough memory.");
        refuse();
        return;
    }

    DWWSCO(-ordinal, slot.colour);
    CSIZES(s.character_width, s.character_height);
    CFONT(display.font);

    const float legend_x = s.legend_origin[0];
    const float legend_y = s.legend_origin[1] - 1.05f * s.character_height * static_cast<float>(lines_before);
    const bool legend_line = !Trimmed(legend).empty() && legend_y > s.character_height;

    std::int32_t marker = -1;
    if (g.lines_with_markers) {
        marker = slot.marker_type;
        DWWDMK(ordinal, marker);
        if (marker > 0 && g.marker_size > 0) {
            float xmm = 0, ymm = 0;
            MMLENG("NDC", xmm, ymm);
            MSIZE(xmm * g.marker_size);
        }
    }
    std::int32_t line = slot.line_type;
    DWWDLT(ordinal, line);

    switch (slot.curve_type) {
    case 1:   // Points
    case 2:   // Histogram
        if (nx != ny) {
            MSGPUT("The length of the X and Y vector is not the");
            MSGATX(1, "same");
            refuse();
            return;
        }
        if (slot.curve_type == 2 && nw > 0 && nw < nx) {
            MSGPUT("The length of the X and width vector is not the same");
            refuse();
            return;
        }
        if (slot.curve_type == 1) {
            DrawPoints(number, legend, x, y, marker, line);
        } else {
            DrawHistogram(number, legend, x, y, w, slot.fill_type);
        }
        if (legend_line) {
            // The legend's marker no larger than its row holds, however large the curve's.
            const bool large = marker > 0 && g.marker_size > kLegendMarkerMost;
            float xmm = 0, ymm = 0;
            if (large) {
                MMLENG("NDC", xmm, ymm);
                MSIZE(xmm * kLegendMarkerMost);
            }
            LINE(legend_x, legend_y, 0);
            slot.curve_type == 1 ? TABLEG(line, marker, legend) : HistogramLegend(slot.fill_type, legend);
            if (large) MSIZE(xmm * g.marker_size);
        }
        break;
    case 11:
    case 12: {   // Surface and Contour
        const bool grid = static_cast<std::int64_t>(nz) == static_cast<std::int64_t>(nx) * ny;
        if (!grid && !(nx == ny && ny == nz)) {
            MSGPUT("The number of points specified on the X Y and");
            MSGATX(1, "Z axis do not match each other.");
            refuse();
            return;
        }
        // Scattered points without a defined position are left out; a grid needs them all.
        if (grid && (std::any_of(x.begin(), x.end(), [](float v) { return v == kUndefined; }) ||
                     std::any_of(y.begin(), y.end(), [](float v) { return v == kUndefined; }))) {
            MSGPUT("The X and Y values of a grid must all be defined.");
            refuse();
            return;
        }
        if (!grid) {
            const std::size_t before = x.size();
            KeepWhere({&x, &y, &z}, before, [&](std::size_t k) { return x[k] != kUndefined && y[k] != kUndefined; });
            SayLeftOut(number, legend, before - x.size(), before - x.size() == 1 ? "point is" : "points are");
        }
        // A range without width would reach the gridding as a division by zero.
        for (int axis = 0; axis < 2; ++axis) {
            const std::vector<float>& v = axis == 0 ? x : y;
            if (v.empty() || !(Smallest(v) < Largest(v))) {
                MSGPUT(axis == 0 ? "The X values of the surface are all equal."
                                 : "The Y values of the surface are all equal.");
                refuse();
                return;
            }
        }
        if (!SurfaceCurve(g, slot, x, y, z, marker, line)) {
            refuse();
            return;
        }
        break;
    }
    default: break;   // Bar2D, Bar3D and Pie2D are not drawn here
    }
    status = 0;
}

}  // namespace quillane
