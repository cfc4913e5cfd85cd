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

// The kind of graph the first curve makes.
Kind KindOf(const Graph& g) {
    if (g.curve_count == 0) return Kind::kOrdinary;
    switch (g.slots[0].curve_type) {
    case 11: return Kind::kSurface;
    case 12: return Kind::kContour;
    case 5: return Kind::kPie;
    default: return Kind::kOrdinary;
    }
}

// Data check: slots without X values, or with X and Y of different lengths on an ordinary graph,
// or without a defined value, are named and left out of the drawing.
void CheckCurves(Graph& g, Kind kind) {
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
}

bool AnyDrawable(const Graph& g) {
    for (std::int32_t k = 0; k < g.curve_count; ++k)
        if (g.slots[static_cast<std::size_t>(k)].drawable) return true;
    return false;
}

void NothingToDraw() {
    MSGPUT("There is no graph with legal data.");
    MSGPUT("No display has been performed.");
    MSGUSE(2);
}

using Limits = std::array<std::array<float, 2>, 3>;

// The limits and steps of the first `axes` axes; false when one of them is refused.
bool ReadLimits(int axes, Limits& limits, std::array<float, 3>& steps) {
    for (int a = 0; a < axes; ++a) {
        std::int32_t st = 0;
        DWWAXE(std::string(1, static_cast<char>('X' + a)), limits[static_cast<std::size_t>(a)].data(),
               steps[static_cast<std::size_t>(a)], st);
        if (st != 0) return false;
    }
    return true;
}

// The legend's lines and width, and the width of the text box (in character widths cw).
struct LegendSize {
    std::int32_t lines = 0;
    float width = 0, text_width = 0;
};

LegendSize MeasureLegend(const Graph& g, float cw) {
    LegendSize l;
    if (!Trimmed(g.legend_title).empty()) {
        l.lines = 1;
        l.width = Len(g.legend_title) * cw;
    }
    for (std::int32_t k = 0; k < g.curve_count; ++k) {
        const std::string_view legend = CurveLegend(g.curve_ids[static_cast<std::size_t>(k)]);
        if (!g.slots[static_cast<std::size_t>(k)].drawable || Trimmed(legend).empty()) continue;
        ++l.lines;
        l.width = std::max(l.width, (Len(legend) + 4) * cw);
    }
    for (std::int32_t i = 0; i < g.text_count; ++i)
        l.text_width = std::max(l.text_width, Len(g.text[static_cast<std::size_t>(i)]) * cw);
    return l;
}

// The titles, each centred in a field of the longest one's length.
struct Titles {
    std::vector<std::string> lines;
    std::size_t longest = 0;
};

Titles CentredTitles(const KestraState& s) {
    Titles t;
    for (const std::string& title : s.titles) {
        if (Trimmed(title).empty()) continue;
        t.lines.emplace_back(Trimmed(title));
        t.longest = std::max(t.longest, t.lines.back().size());
    }
    for (std::string& line : t.lines) line = std::string((t.longest - line.size()) / 2, ' ') + line;
    return t;
}

// Where the parts of the graph go within the window.
struct Layout {
    float xl = 0, xh = 0, yl = 0, yt = 0, xo = 0, title_y = 0;
    LegendSide side = LegendSide::kNone;
};

// A pie's area: the window less a margin and the titles.
Layout PieLayout(const std::array<float, 6>& win, float cw, float ch, const Titles& titles) {
    Layout l;
    l.xl = win[0] + 2 * cw;
    l.xh = win[1] - 2 * cw;
    l.yl = win[2] + ch;
    l.yt = win[3] - ch;
    if (!titles.lines.empty()) l.yt -= kTitleEnlargement * (static_cast<float>(titles.lines.size()) + 1.5f) * ch;
    l.title_y = win[3] - 2 * ch;
    return l;
}

// The plot area of an axes graph with room for the axis titles, the titles and the legend and
// text boxes, defined as the page; while it does not fit, or the legend and the text box below
// the graph would touch, or an axis title is longer than its axis, the characters are made
// smaller (size, cw, ch and the legend's widths follow). False when ten reductions do not make it
// fit: the size is then as it was.
bool AxesLayout(const Graph& g, Kind kind, const std::array<float, 6>& win, LegendSize& legend,
                const Titles& titles, float size0, float& size, float& cw, float& ch, Layout& l) {
    const KestraState& s = Kes();
    const float wxl = win[0], wxh = win[1], wyl = win[2], wyh = win[3];
    const std::int32_t texts = g.text_count;
    if (legend.lines > 0 || texts > 0)
        l.side = legend.lines > 7 || texts > 8 ? LegendSide::kRight : LegendSide::kBelow;
    // The legend and text widths in characters, for whatever size the characters take.
    const float legend_chars = legend.width / cw, text_chars = legend.text_width / cw;
    const float x_title = Len(g.axes[0].title), y_title = Len(g.axes[1].title);
    const bool adjust = g.adjust == 1;
    const auto nt = static_cast<float>(titles.lines.size());
    for (int reductions = 0;; ++reductions) {
        bool fits = false;
        legend.width = legend_chars * cw;
        legend.text_width = text_chars * cw;
        const float m = std::max(legend.width, legend.text_width);
        l.xl = wxl + 2 * ch;
        if (adjust) {
            if (!Trimmed(g.axes[1].title).empty()) l.xl += 2 * ch;
            l.xh = wxh - 5 * cw;
            if (l.side == LegendSide::kRight) l.xh = wxh - 5 * cw - m - 4 * cw;
        } else {
            l.xl = wxl + 4 * ch;
            l.xh = l.side == LegendSide::kRight ? wxh - 26 * cw : wxh - 5 * cw;
        }
        if (l.xl < l.xh) {
            DEFPAG(l.xl, l.xh, 1);
            l.yt = wyh - 2 * ch;
            if (!titles.lines.empty()) l.yt -= kTitleEnlargement * (nt + 1.5f) * ch;
            l.title_y = wyh - 3 * ch;
            const auto legend_rows = static_cast<float>(std::max(texts, legend.lines) + 2);
            if (adjust && Trimmed(g.axes[0].title).empty()) {
                l.xo = 0;
                l.yl = wyl + 2 * ch;
                if (l.side == LegendSide::kBelow) l.yl += ch * legend_rows;
            } else {
                l.xo = ch;
                l.yl = wyl + 3 * ch;
                if (l.side == LegendSide::kBelow) l.yl += adjust ? ch * legend_rows : 9 * ch;
            }
            fits = l.yl < l.yt;
            // Nothing runs into anything else: the legend and the text box below the graph side
            // by side, a character apart; the axis titles within their axes.
            if (l.side == LegendSide::kBelow && legend.lines > 0 && texts > 0)
                fits = fits && wxl + 5 * cw + legend.width <= wxh - legend.text_width - 4 * cw;
            if (kind != Kind::kSurface)
                fits = fits && x_title * cw <= l.xh - l.xl && y_title * cw <= l.yt - l.yl;
        }
        if (fits) {
            DEFPAG(l.yl, l.yt, 2);
            return true;
        }
        if (reductions == 0) TooSmall("adjusting character size.", 1);
        if (reductions == kMostReductions) {
            TooSmall("adjustment of character size failed.", 2);
            DWSCHS("ABSOLUTE", size0);
            return false;
        }
        size *= kReduction;
        DWSCHS("ABSOLUTE", size);
        cw = s.character_width;
        ch = s.character_height;
    }
}

// The axis definitions, and the 3D view of a surface graph; false for a surface whose bounds
// meet on an axis.
bool DefineAxes(const Graph& g, Kind kind, int axes, const Limits& limits, const std::array<float, 3>& steps) {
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
    if (kind != Kind::kSurface) return true;
    std::array<float, 3> d{};
    for (int a = 0; a < 3; ++a)
        d[static_cast<std::size_t>(a)] = std::fabs(limits[static_cast<std::size_t>(a)][1] - limits[static_cast<std::size_t>(a)][0]);
    for (int a = 0; a < 3; ++a) {
        if (d[static_cast<std::size_t>(a)] != 0) continue;
        MSGPUT("Upper and lower bound on the");
        MSGATX(1, std::string(1, static_cast<char>('X' + a)));
        MSGATX(1, "axsis is the");
        MSGATX(1, "same point. Surface plot is therefore not");
        MSGATX(1, "possible");
        MSGUSE(1);
        return false;
    }
    VUSCA(d[0] / d[1], 2);
    VUSCA(0.5f * d[0] / d[2], 3);
    VUAND(50.0f, 40.0f, 1.0f / (5.0f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
    return true;
}

// The titles from title_y down, enlarged; a line wider than the window is cut at its ends, and
// the user told.
void DrawTitles(const Titles& titles, float title_y, float wxl, float wxh, float size) {
    if (titles.lines.empty()) return;
    const KestraState& s = Kes();
    const float vl = static_cast<float>(titles.longest);
    DWSCHS("RELATIVE", kTitleEnlargement);
    const float x = 0.5f - 0.5f * vl * s.character_width;
    if (x < wxl || x + vl * s.character_width > wxh) {
        MSGPUT("The graph title is wider than the drawing and is cut: a line of");
        MSGAIN(1, static_cast<std::int32_t>(titles.longest));
        MSGATX(1, "characters shows about");
        MSGAIN(1, static_cast<std::int32_t>((wxh - wxl) / s.character_width));
        MSGATX(1, "of them.");
        MSGUSE(1);
    }
    float y = title_y;
    for (const std::string& t : titles.lines) {
        LINE(x, y, 0);
        CHARC(t);
        y -= s.character_height;
    }
    DWSCHS("ABSOLUTE", size);
}

// The legend's title and the text box beside the plot area; the legend's origin.
std::array<float, 2> DrawLegendTitleAndTexts(const Graph& g, const Layout& l, const LegendSize& legend, float wxl,
                                             float wxh, float cw, float ch) {
    float lx = 0, ly = 0;
    if (l.side != LegendSide::kNone) {
        if (l.side == LegendSide::kBelow) {
            lx = wxl + 3 * cw;
            ly = l.yl - 3.5f * ch - l.xo;
        } else {
            lx = l.xh + 3 * cw;
            ly = l.yt - ch;
        }
        Kes().legend_origin = {lx, ly};
        if (!Trimmed(g.legend_title).empty()) {
            LINE(lx, ly, 0);
            CHARC(Trimmed(g.legend_title));
        }
    }
    const std::int32_t texts = g.text_count;
    if (texts > 0) {
        float x = lx, y = ly;
        if (l.side == LegendSide::kRight) {
            if (legend.lines > 0) y = ly - 1.1f * static_cast<float>(legend.lines + 1) * ch;
        } else {
            x = wxh - legend.text_width - 3 * cw;
        }
        PLOREC(x - cw, x + legend.text_width + cw, y - (static_cast<float>(texts) - 0.5f) * ch, y + ch, 1);
        for (std::int32_t i = 0; i < texts; ++i) {
            LINE(x, y - static_cast<float>(i) * ch, 0);
            CHARC(Trimmed(g.text[static_cast<std::size_t>(i)]));
        }
    }
    return {lx, ly};
}

// Each axis with its numbers, grid and title.
void DrawAxes(const Graph& g, Kind kind, int axes, float size) {
    COTIND(Kes().foreground);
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

}  // namespace

void DWDGRA(std::int32_t& status) {
    status = 3;
    if (Stopped("DWDGRA")) return;
    status = 0;
    KestraState& s = Kes();
    Graph& g = SelectedGraph();
    Display& display = DisplayAt(1, s.selected_slot);
    const std::array<float, 6> win = s.current_window;

    COTIND(s.foreground);
    CFONT(display.font);
    float size = display.character_size;
    const float size0 = size;

    const Kind kind = KindOf(g);
    CheckCurves(g, kind);

    const int axes = kind == Kind::kPie ? 0 : kind == Kind::kSurface ? 3 : 2;
    Limits limits{};
    std::array<float, 3> steps{};
    if (!ReadLimits(axes, limits, steps)) {
        status = 1;
        return;
    }
    if (!AnyDrawable(g)) {
        NothingToDraw();
        status = 1;
        return;
    }

    float cw = s.character_width, ch = s.character_height;
    LegendSize legend = kind == Kind::kOrdinary ? MeasureLegend(g, cw) : LegendSize{};
    const Titles titles = CentredTitles(s);

    Layout l;
    if (kind == Kind::kPie) {
        l = PieLayout(win, cw, ch, titles);
    } else if (!AxesLayout(g, kind, win, legend, titles, size0, size, cw, ch, l) ||
               !DefineAxes(g, kind, axes, limits, steps)) {
        status = 1;
        return;
    }

    DrawTitles(titles, l.title_y, win[0], win[1], size);

    s.plot_area = {l.xl, l.xh, l.yl, l.yt};
    float lx = 0, ly = 0;
    if (kind != Kind::kPie) {
        const std::array<float, 2> origin = DrawLegendTitleAndTexts(g, l, legend, win[0], win[1], cw, ch);
        lx = origin[0];
        ly = origin[1];
        DrawAxes(g, kind, axes, size);
    }

    const bool drawn = DrawCurves(g, kind == Kind::kPie, {l.xl, l.xh, l.yt, l.yl});

    COTIND(s.foreground);
    if (legend.lines > 0) {
        PLOREC(lx - cw, lx + legend.width + cw, ly - (static_cast<float>(legend.lines) - 0.5f) * 1.05f * ch, ly + ch, 1);
    }
    if (!drawn) {
        // Axes without a curve would pass for a graph of nothing.
        NothingToDraw();
        status = 1;
        return;
    }
    status = 0;
}

}  // namespace quillane
