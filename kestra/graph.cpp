// kestra/graph.cpp: a whole graph of the graph display being drawn: the data check, axis limits,
// the page layout with its legend and text boxes (shrinking the character size while the display
// is too small), titles, axes with numbers, grids and titles, the curves and the legend frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/surface/surface.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

enum class Kind { kOrdinary, kSurface, kContour, kPie };
enum class LegendSide { kNone, kBelow, kRight };

constexpr int kMostReductions = 10;
constexpr float kReduction = 0.8f;
constexpr float kTitleEnlargement = 1.25f;

float Len(std::string_view text) { return static_cast<float>(Trimmed(text).size()); }

// The labels of the current axis in number format f (linear or decade axis); only the X axis
// marks its last number alone for the formats beyond 2.
void Labels(std::int32_t f, bool logarithmic, bool x_axis) {
    switch (f) {
    case 0: logarithmic ? AXXLAB() : AXALAB(); return;
    case 1: logarithmic ? AXGLAB(1, 8, 0) : AXLAB(1, 8, 0); return;
    case 2: logarithmic ? AXGLAB(2, 8, 3) : AXLAB(2, 8, 3); return;
    default:
        if (x_axis) AXANOT("LAST", 1);
        logarithmic ? AXGLAB(3, 8, 1) : AXLAB(3, 8, 1);
        if (x_axis && !logarithmic) AXANOT("BOTH", 1);
    }
}

void TooSmall(std::string_view what, std::int32_t severity) {
    MSGPUT("Viewport is too small -");
    MSGATX(1, what);
    MSGUSE(severity);
}

// Whether a curve has something to draw: a point whose X and Y are both defined (vectors 2), or
// a defined value in each of X, Y and Z (vectors 3). A vector that is not numeric is left to the
// drawing's own checks.
bool HasDefinedValues(std::int32_t curve_id, int vectors) {
    const std::int32_t x = CurveVectorId(curve_id, kVecX), y = CurveVectorId(curve_id, kVecY);
    const auto numeric = [](std::int32_t id) { return VectorPosition(id, 1) >= 0; };   // kind 1: numbers
    if (vectors == 3) {
        for (const std::int32_t id : {x, y, CurveVectorId(curve_id, kVecZ)})
            if (numeric(id) && DefinedCount(id) == 0) return false;
        return true;
    }
    if (!numeric(x) || !numeric(y)) return true;
    std::int32_t nx = DWWVLN(x), ny = DWWVLN(y), status = 0;
    std::vector<float> xs(static_cast<std::size_t>(nx)), ys(static_cast<std::size_t>(ny));
    DWWGVR(x, 1, nx, xs.data(), status);
    if (status == 0) DWWGVR(y, 1, ny, ys.data(), status);
    if (status != 0) return true;
    for (std::size_t k = 0; k < std::min(xs.size(), ys.size()); ++k)
        if (!Undefined(xs[k]) && !Undefined(ys[k])) return true;
    return false;
}

// The drawable curves of the graph (pies in the area left, right, top, bottom); whether any of
// them was drawn.
bool DrawCurves(Graph& g, bool pies, const std::array<float, 4>& area) {
    bool any = false;
    for (std::int32_t k = 0; k < g.curve_count; ++k) {
        if (!g.slots[static_cast<std::size_t>(k)].drawable) continue;
        const std::int32_t id = g.curve_ids[static_cast<std::size_t>(k)];
        std::int32_t st = 0;
        if (pies) {
            DWWPIE(id, area[0], area[1], area[2], area[3], st);
        } else {
            DWDCUR(id, st);
        }
        any = any || st == 0;
    }
    return any;
}

}  // namespace

void DWDGRA(std::int32_t& status) {
    status = 3;
    if (Stopped("DWDGRA")) return;
    status = 0;
    KestraState& s = Kes();
    Graph& g = SelectedGraph();
    Display& display = DisplayAt(1, s.selected_slot);
    const std::array<float, 6> win = s.current_window;
    const float wxl = win[0], wxh = win[1], wyl = win[2], wyh = win[3];

    COTIND(s.foreground);
    CFONT(display.font);
    float size = display.character_size;
    const float size0 = size;

    Kind kind = Kind::kOrdinary;
    if (g.curve_count > 0) {
        switch (g.slots[0].curve_type) {
        case 11: kind = Kind::kSurface; break;
        case 12: kind = Kind::kContour; break;
        case 5: kind = Kind::kPie; break;
        default: break;
        }
    }

    // Data check: slots without X values, or with X and Y of different lengths on an ordinary graph.
    for (std::int32_t k = 0; k < g.curve_count; ++k) {
        const std::int32_t id = g.curve_ids[static_cast<std::size_t>(k)];
        const std::int32_t nx = DWWVLN(CurveVectorId(id, kVecX));
        if (nx == 0) {
            MSGPUT("The length of the X vector is 0");
        } else if (kind == Kind::kOrdinary && DWWVLN(CurveVectorId(id, kVecY)) != nx) {
            MSGPUT("The length of the X and Y vector is not");
            MSGATX(1, "the same");
        } else if (kind != Kind::kPie && !HasDefinedValues(id, kind == Kind::kOrdinary ? 2 : 3)) {
            MSGPUT("The curve has no defined values:");
            MSGPUT("all are 1.0E30, not a number or infinite.");
        } else {
            continue;
        }
        NotDrawn("Graph number", k + 1, CurveLegend(id));
        g.slots[static_cast<std::size_t>(k)].drawable = false;
    }

    // Axis limits and steps.
    const int axes = kind == Kind::kPie ? 0 : kind == Kind::kSurface ? 3 : 2;
    std::array<std::array<float, 2>, 3> limits{};
    std::array<float, 3> steps{};
    for (int a = 0; a < axes; ++a) {
        std::int32_t st = 0;
        DWWAXE(std::string(1, static_cast<char>('X' + a)), limits[static_cast<std::size_t>(a)].data(),
               steps[static_cast<std::size_t>(a)], st);
        if (st != 0) {
            status = 1;
            return;
        }
    }

    const auto drawable = [&](std::int32_t k) { return g.slots[static_cast<std::size_t>(k)].drawable; };
    bool any = false;
    for (std::int32_t k = 0; k < g.curve_count; ++k) any = any || drawable(k);
    if (!any) {
        MSGPUT("There is no graph with legal data.");
        MSGPUT("No display has been performed.");
        MSGUSE(2);
        status = 1;
        return;
    }

    // Legend and text widths (in the character width of the starting size).
    float cw = s.character_width, ch = s.character_height;
    std::int32_t nl = 0;
    float lw = 0, tw = 0;
    if (kind == Kind::kOrdinary) {
        if (!Trimmed(g.legend_title).empty()) {
            nl = 1;
            lw = Len(g.legend_title) * cw;
        }
        for (std::int32_t k = 0; k < g.curve_count; ++k) {
            const std::string_view legend = CurveLegend(g.curve_ids[static_cast<std::size_t>(k)]);
            if (!drawable(k) || Trimmed(legend).empty()) continue;
            ++nl;
            lw = std::max(lw, (Len(legend) + 4) * cw);
        }
        for (std::int32_t i = 0; i < g.text_count; ++i) tw = std::max(tw, Len(g.text[static_cast<std::size_t>(i)]) * cw);
    }
    const std::int32_t texts = g.text_count;

    // Titles, each centred in a field of the longest one's length.
    std::vector<std::string> titles;
    std::size_t longest = 0;
    for (const std::string& t : s.titles) {
        if (Trimmed(t).empty()) continue;
        titles.emplace_back(Trimmed(t));
        longest = std::max(longest, titles.back().size());
    }
    for (std::string& t : titles) t = std::string((longest - t.size()) / 2, ' ') + t;
    const auto nt = static_cast<float>(titles.size());
    const float vl = static_cast<float>(longest);

    float xl = 0, xh = 0, yl = 0, yt = 0, xo = 0, title_y = 0;
    LegendSide side = LegendSide::kNone;
    if (kind == Kind::kPie) {
        xl = wxl + 2 * cw;
        xh = wxh - 2 * cw;
        yl = wyl + ch;
        yt = wyh - ch;
        if (!titles.empty()) yt -= kTitleEnlargement * (nt + 1.5f) * ch;
        title_y = wyh - 2 * ch;
    } else {
        if (nl > 0 || texts > 0) side = nl > 7 || texts > 8 ? LegendSide::kRight : LegendSide::kBelow;
        // The legend and text widths in characters, for whatever size the characters take.
        const float legend_chars = lw / cw, text_chars = tw / cw;
        const float x_title = Len(g.axes[0].title), y_title = Len(g.axes[1].title);
        const bool adjust = g.adjust == 1;
        for (int reductions = 0;; ++reductions) {
            bool fits = false;
            lw = legend_chars * cw;
            tw = text_chars * cw;
            const float m = std::max(lw, tw);
            xl = wxl + 2 * ch;
            if (adjust) {
                if (!Trimmed(g.axes[1].title).empty()) xl += 2 * ch;
                xh = wxh - 5 * cw;
                if (side == LegendSide::kRight) xh = wxh - 5 * cw - m - 4 * cw;
            } else {
                xl = wxl + 4 * ch;
                xh = side == LegendSide::kRight ? wxh - 26 * cw : wxh - 5 * cw;
            }
            if (xl < xh) {
                DEFPAG(xl, xh, 1);
                yt = wyh - 2 * ch;
                if (!titles.empty()) yt -= kTitleEnlargement * (nt + 1.5f) * ch;
                title_y = wyh - 3 * ch;
                const auto legend_rows = static_cast<float>(std::max(texts, nl) + 2);
                if (adjust && Trimmed(g.axes[0].title).empty()) {
                    xo = 0;
                    yl = wyl + 2 * ch;
                    if (side == LegendSide::kBelow) yl += ch * legend_rows;
                } else {
                    xo = ch;
                    yl = wyl + 3 * ch;
                    if (side == LegendSide::kBelow) yl += adjust ? ch * legend_rows : 9 * ch;
                }
                fits = yl < yt;
                // Nothing runs into anything else: the legend and the text box below the graph
                // side by side, a character apart; the axis titles within their axes.
                if (side == LegendSide::kBelow && nl > 0 && texts > 0)
                    fits = fits && wxl + 5 * cw + lw <= wxh - tw - 4 * cw;
                if (kind != Kind::kSurface)
                    fits = fits && x_title * cw <= xh - xl && y_title * cw <= yt - yl;
            }
            if (fits) {
                DEFPAG(yl, yt, 2);
                break;
            }
            if (reductions == 0) TooSmall("adjusting character size.", 1);
            if (reductions == kMostReductions) {
                TooSmall("adjustment of character size failed.", 2);
                DWSCHS("ABSOLUTE", size0);
                status = 1;
                return;
            }
            size *= kReduction;
            DWSCHS("ABSOLUTE", size);
            cw = s.character_width;
            ch = s.character_height;
        }

        // Axis definitions (and the 3D view of a surface graph).
        for (int a = 0; a < axes; ++a) {
            const Axis& axis = g.axes[static_cast<std::size_t>(a)];
            const auto& l = limits[static_cast<std::size_t>(a)];
            if (axis.fixed) {
                DEFAX(l[0], l[1], steps[static_cast<std::size_t>(a)], a + 1);
            } else if (axis.logarithmic) {
                DEFAXX(l.data(), 2, a + 1);
            } else {
                DEFAXA(l.data(), 2, a + 1);
            }
        }
        if (kind == Kind::kSurface) {
            std::array<float, 3> d{};
            for (int a = 0; a < 3; ++a) d[static_cast<std::size_t>(a)] = std::fabs(limits[static_cast<std::size_t>(a)][1] - limits[static_cast<std::size_t>(a)][0]);
            for (int a = 0; a < 3; ++a) {
                if (d[static_cast<std::size_t>(a)] != 0) continue;
                MSGPUT("Upper and lower bound on the");
                MSGATX(1, std::string(1, static_cast<char>('X' + a)));
                MSGATX(1, "axsis is the");
                MSGATX(1, "same point. Surface plot is therefore not");
                MSGATX(1, "possible");
                MSGUSE(1);
                status = 1;
                return;
            }
            VUSCA(d[0] / d[1], 2);
            VUSCA(0.5f * d[0] / d[2], 3);
            VUAND(50.0f, 40.0f, 1.0f / (5.0f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
        }
    }

    if (!titles.empty()) {
        DWSCHS("RELATIVE", kTitleEnlargement);
        const float x = 0.5f - 0.5f * vl * s.character_width;
        // Wider than the drawing: the ends are cut off, and the user told.
        if (x < wxl || x + vl * s.character_width > wxh) {
            MSGPUT("The graph title is wider than the drawing and is cut: a line of");
            MSGAIN(1, static_cast<std::int32_t>(longest));
            MSGATX(1, "characters shows about");
            MSGAIN(1, static_cast<std::int32_t>((wxh - wxl) / s.character_width));
            MSGATX(1, "of them.");
            MSGUSE(1);
        }
        float y = title_y;
        for (const std::string& t : titles) {
            LINE(x, y, 0);
            CHARC(t);
            y -= s.character_height;
        }
        DWSCHS("ABSOLUTE", size);
    }

    s.plot_area = {xl, xh, yl, yt};
    float lx = 0, ly = 0;
    if (kind != Kind::kPie) {
        if (side != LegendSide::kNone) {
            if (side == LegendSide::kBelow) {
                lx = wxl + 3 * cw;
                ly = yl - 3.5f * ch - xo;
            } else {
                lx = xh + 3 * cw;
                ly = yt - ch;
            }
            s.legend_origin = {lx, ly};
            if (!Trimmed(g.legend_title).empty()) {
                LINE(lx, ly, 0);
                CHARC(Trimmed(g.legend_title));
            }
        }
        if (texts > 0) {
            float x = lx, y = ly;
            if (side == LegendSide::kRight) {
                if (nl > 0) y = ly - 1.1f * static_cast<float>(nl + 1) * ch;
            } else {
                x = wxh - tw - 3 * cw;
            }
            PLOREC(x - cw, x + tw + cw, y - (static_cast<float>(texts) - 0.5f) * ch, y + ch, 1);
            for (std::int32_t i = 0; i < texts; ++i) {
                LINE(x, y - static_cast<float>(i) * ch, 0);
                CHARC(Trimmed(g.text[static_cast<std::size_t>(i)]));
            }
        }

        COTIND(s.foreground);
        for (int a = 0; a < axes; ++a) {
            const Axis& axis = g.axes[static_cast<std::size_t>(a)];
            if (kind == Kind::kSurface) {
                AXIS3(a + 1);
            } else {
                DWSCHS("RELATIVE", 1.0f);
                AXIS(1, a + 1);
            }
            Labels(axis.number_format, axis.logarithmic, a == 0);
            if (g.grid != 0 && kind != Kind::kSurface) {
                axis.logarithmic ? AXGGRD(9, g.grid) : AXGRD(1, g.grid);
            }
            DWSCHS("ABSOLUTE", size);
            AXTIT(Trimmed(axis.title));
        }
    }

    const bool drawn = DrawCurves(g, kind == Kind::kPie, {xl, xh, yt, yl});

    COTIND(s.foreground);
    if (nl > 0) {
        PLOREC(lx - cw, lx + lw + cw, ly - (static_cast<float>(nl) - 0.5f) * 1.05f * ch, ly + ch, 1);
    }
    if (!drawn) {
        // Axes without a curve would pass for a graph of nothing.
        MSGPUT("There is no graph with legal data.");
        MSGPUT("No display has been performed.");
        MSGUSE(2);
        status = 1;
        return;
    }
    status = 0;
}

}  // namespace quillane
