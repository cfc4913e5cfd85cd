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
            status = 1;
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
    case 1: {   // Points
        if (nx != ny) {
            MSGPUT("The length of the X and Y vector is not the");
            MSGATX(1, "same");
            refuse();
            return;
        }
        std::size_t left_out = 0;
        for (std::size_t k = 0; k < x.size(); ++k) left_out += x[k] == kUndefined || y[k] == kUndefined;
        SayLeftOut(number, legend, left_out, left_out == 1 ? "point is" : "points are");
        if (marker > 0) {
            if (nx > kMarkAllUpTo && line != 0) {
                for (std::int32_t m = 0; m < 5; ++m) {
                    // Point (nx + 2 nx m) div 10, counted from 1: 10, 30 ... 90 per cent.
                    const std::int32_t i = (nx + 2 * nx * m) / 10 - 1;
                    PLOMAR(&x[static_cast<std::size_t>(i)], &y[static_cast<std::size_t>(i)], 1, marker);
                }
            } else {
                MarkInBatches(x.data(), y.data(), nx, marker);
            }
        }
        if (line > 0 && nx > 1) LineInBatches(x.data(), y.data(), nx, line);
        if (legend_line) {
            LINE(legend_x, legend_y, 0);
            TABLEG(line, marker, legend);
        }
        break;
    }
    case 2: {   // Histogram
        if (nx != ny) {
            MSGPUT("The length of the X and Y vector is not the");
            MSGATX(1, "same");
            refuse();
            return;
        }
        if (nw > 0 && nw < nx) {
            MSGPUT("The length of the X and width vector is not the same");
            refuse();
            return;
        }
        // Bars of undefined centre, height or width are left out; their neighbours meet as if
        // they had never been there.
        const std::size_t before = x.size();
        KeepWhere({&x, &y, &w}, before, [&](std::size_t k) {
            return x[k] != kUndefined && y[k] != kUndefined && (w.empty() || !Undefined(w[k]));
        });
        SayLeftOut(number, legend, before - x.size(), before - x.size() == 1 ? "bar is" : "bars are");
        const auto bars = static_cast<std::int32_t>(x.size());
        const std::int32_t fill = slot.fill_type >= 0 ? slot.fill_type : s.colour_output ? 2 : 0;
        const float base = 0.0f;
        for (std::int32_t k = 0; k < bars; ++k) {
            const auto i = static_cast<std::size_t>(k);
            float centre = x[i], width = 1.0f;   // a lone point without widths: width 1
            if (nw > 0) {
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
            if (fill == 0) {
                PLOBAR(&centre, &base, &y[i], 1, width, 1);
            } else if (fill == 1) {
                HACBAR(&centre, &base, &y[i], 1, width, 45.0f, 1);
            } else {
                FILBAR(&centre, &base, &y[i], 1, width, 1, 1);
            }
        }
        if (legend_line) {
            LINE(legend_x, legend_y, 0);
            if (fill == 0) {
                BARLEG(0.0f, -1.0f, legend);
            } else if (fill == 1) {
                BARLEG(0.0f, 45.0f, legend);
            } else {
                FILLEG(0.0f, 1, legend);
            }
        }
        break;
    }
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
