// platform/win/draw.cpp: the drawing state of device contexts, lines of every pen, polygons,
// pixel rows and focus rectangles, on the rasters of raster.h. The pixel rules are in draw.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr int kMaxPenWidth = 4096;

// floor(a / b) and ceil(a / b) for b > 0.
i128 FloorDiv(i128 a, i128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
i128 CeilDiv(i128 a, i128 b) { return -FloorDiv(-a, b); }

// Dash patterns: runs in pixels, on first.
struct Pattern {
    int period = 0;
    std::uint32_t on = 0;   // bit k: pixel k of the period is drawn
};
Pattern MakePattern(std::initializer_list<int> runs) {
    Pattern p;
    bool on = true;
    for (int run : runs) {
        for (int k = 0; k < run; ++k, ++p.period)
            if (on) p.on |= 1u << p.period;
        on = !on;
    }
    return p;
}
const Pattern* PatternOf(PenStyle style) {
    static const Pattern dot = MakePattern({3, 3}), dash = MakePattern({18, 6}),
                         dash_dot = MakePattern({9, 6, 3, 6});
    switch (style) {
    case PenStyle::kDot: return &dot;
    case PenStyle::kDash: return &dash;
    case PenStyle::kDashDot: return &dash_dot;
    default: return nullptr;
    }
}

struct Paint {
    Raster& r;
    std::uint32_t colour;
    bool invert;
    void Span(int y, int x0, int x1) const {   // [x0, x1], inside the raster
        std::uint32_t* p = r.pixels.data() + static_cast<std::size_t>(y) * r.width;
        if (invert)
            for (int x = x0; x <= x1; ++x) p[x] = ~p[x] & 0xffffff;
        else
            std::fill(p + x0, p + x1 + 1, colour);
    }
};

// The pixel loop of a segment of width 1: COUNT pixels from P, a step along the major axis each,
// and a step along the minor one whenever the remainder passes 2n. Pixel j lies
// floor((rem + 2 j m) / 2n) minor steps from P; while these numbers fit in 32 bits the quotient is
// taken by a multiplication with the rounded-up reciprocal 2^64 / 2n, exact for every 32-bit
// numerator and divisor, so that no pixel waits for the one before it (the remainder's chain of
// compare and subtract, or its mispredicted branch, cost more than the store).
template <bool kInvert, bool kDashed>
void Walk(std::uint32_t* p, i64 count, std::ptrdiff_t stride_a, std::ptrdiff_t stride_b, i64 rem, i64 two_m,
          i64 two_n, std::uint32_t colour, const Pattern* pat, int ph) {
    auto put = [&](std::uint32_t* q) {
        if (!kDashed || (pat->on >> ph & 1u)) *q = kInvert ? (~*q & 0xffffff) : colour;
        if (kDashed && ++ph == pat->period) ph = 0;
    };
    using u64 = std::uint64_t;
    constexpr u64 k32 = u64{1} << 32;   // two_m <= two_n, so the product below cannot wrap
    if (static_cast<u64>(two_n) < k32 && static_cast<u64>(count) <= k32 &&
        static_cast<u64>(rem) + static_cast<u64>(count - 1) * static_cast<u64>(two_m) < k32) {
        // the products (rem + 2 j m) reciprocal, exact in 128 bits, grow by 2 m reciprocal a pixel
        using u128 = unsigned __int128;
        const u64 reciprocal = ~u64{0} / static_cast<u64>(two_n) + 1;
        u128 product = static_cast<u128>(reciprocal) * static_cast<u64>(rem);
        const u128 step = static_cast<u128>(reciprocal) * static_cast<u64>(two_m);
        for (; count > 0; --count) {
            put(p + static_cast<std::ptrdiff_t>(product >> 64) * stride_b);
            p += stride_a;
            product += step;
        }
        return;
    }
    for (; count > 0; --count) {
        put(p);
        p += stride_a;
        rem += two_m;
        if (rem >= two_n) {
            rem -= two_n;
            p += stride_b;
        }
    }
}

// One segment of width 1 along the major axis: N = |major| pixels from (x0, y0), the end left
// out. Pixel i lies at major + i and minor + floor((2 i |minor d| + N) / (2 N)) steps. PHASE is
// the position in the dash pattern of the first pixel.
template <bool kInvert>
void ThinSegment(Raster& r, i64 x0, i64 y0, i64 x1, i64 y1, std::uint32_t colour, const Pattern* pat,
                 std::uint64_t phase) {
    const i64 dx = x1 - x0, dy = y1 - y0;
    const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // major and minor axis: start, direction, length, raster limit, pointer stride
    const i64 a0 = x_major ? x0 : y0, b0 = x_major ? y0 : x0;
    const i64 da = x_major ? dx : dy, db = x_major ? dy : dx;
    const i64 n = da < 0 ? -da : da, m = db < 0 ? -db : db;
    const int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    const i64 lim_a = x_major ? r.width : r.height, lim_b = x_major ? r.height : r.width;
    if (n == 0) return;
    i128 lo = 0, hi = n - 1;
    i64 k = 0, rem = n;
    const bool inside = x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < r.width && x1 < r.width &&
                        y0 < r.height && y1 < r.height;
    if (!inside) {
        // steps i whose major coordinate lies inside
        if (sa > 0) lo = std::max<i128>(lo, -a0), hi = std::min<i128>(hi, lim_a - 1 - a0);
        else lo = std::max<i128>(lo, a0 - (lim_a - 1)), hi = std::min<i128>(hi, a0);
        // minor steps k allowed, then the steps i that give them (k(i) never decreases)
        const i128 klo = sb > 0 ? -b0 : b0 - (lim_b - 1), khi = sb > 0 ? lim_b - 1 - b0 : b0;
        if (m == 0) {
            if (klo > 0 || khi < 0) return;
        } else {
            lo = std::max(lo, CeilDiv(2 * static_cast<i128>(n) * klo - n, 2 * static_cast<i128>(m)));
            hi = std::min(hi, CeilDiv(2 * static_cast<i128>(n) * (khi + 1) - n, 2 * static_cast<i128>(m)) - 1);
        }
        if (lo > hi) return;
        const i128 num = 2 * lo * m + n;
        k = static_cast<i64>(num / (2 * static_cast<i128>(n)));
        rem = static_cast<i64>(num % (2 * static_cast<i128>(n)));
    }
    const i64 a = a0 + sa * static_cast<i64>(lo), b = b0 + sb * k;
    const std::ptrdiff_t stride_a = x_major ? sa : sa * static_cast<std::ptrdiff_t>(r.width);
    const std::ptrdiff_t stride_b = x_major ? sb * static_cast<std::ptrdiff_t>(r.width) : sb;
    std::uint32_t* p = r.pixels.data() + (x_major ? b * r.width + a : a * r.width + b);
    const i64 two_m = 2 * m, two_n = 2 * n;
    int ph = pat ? static_cast<int>((phase + static_cast<std::uint64_t>(lo)) % static_cast<std::uint64_t>(pat->period)) : 0;
    const i64 count = static_cast<i64>(hi - lo) + 1;
    if (pat) Walk<kInvert, true>(p, count, stride_a, stride_b, rem, two_m, two_n, colour, pat, ph);
    else Walk<kInvert, false>(p, count, stride_a, stride_b, rem, two_m, two_n, colour, pat, ph);
}

// A segment of a wide pen (or a dot when both ends are equal): in units of 1/kScale pixel, the
// pixel centres closer than the radius to the path.
constexpr i64 kScale = 512;
struct Capsule {
    i64 ax, ay, bx, by;   // scaled
    i64 radius;           // scaled: half the pen's width
    bool Inside(i64 px, i64 py) const {
        const i128 cx = px * kScale - ax, cy = py * kScale - ay;
        const i128 dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, r2 = static_cast<i128>(radius) * radius;
        const i128 t = cx * dx + cy * dy;
        if (len2 == 0 || t <= 0) return cx * cx + cy * cy < r2;
        if (t >= len2) {
            const i128 ex = px * kScale - bx, ey = py * kScale - by;
            return ex * ex + ey * ey < r2;
        }
        const i128 cross = cx * dy - cy * dx;
        return cross * cross < r2 * len2;
    }
};

struct SpanRec {
    int y, x0, x1;
};

// Clips the segment P-Q (pixels) to the rectangle [lo, hi] on both axes in floating point and
// gives its ends scaled; false when nothing is left.
bool ClipScaled(double px, double py, double qx, double qy, double lo_x, double hi_x, double lo_y, double hi_y,
                double& ax, double& ay, double& bx, double& by) {
    double t0 = 0, t1 = 1;
    const double dx = qx - px, dy = qy - py;
    auto edge = [&](double p, double q) {   // p t <= q
        if (p == 0) return q >= 0;
        double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, px - lo_x) || !edge(dx, hi_x - px) || !edge(-dy, py - lo_y) || !edge(dy, hi_y - py)) return false;
    ax = px + t0 * dx, ay = py + t0 * dy, bx = px + t1 * dx, by = py + t1 * dy;
    return true;
}

// The spans of one wide segment from P to Q, clipped to the raster, each given to OUT(y, x0, x1).
template <class Out>
void WideSpans(const Raster& r, Point p, Point q, int width, Out out) {
    const double half = width / 2.0, shift = width % 2 == 0 ? 0.5 : 0.0;
    const double margin = half + 2;
    double ax, ay, bx, by;
    if (!ClipScaled(p.x - shift, p.y - shift, q.x - shift, q.y - shift, -margin, r.width - 1 + margin, -margin,
                    r.height - 1 + margin, ax, ay, bx, by))
        return;
    Capsule c{std::llround(ax * kScale), std::llround(ay * kScale), std::llround(bx * kScale),
              std::llround(by * kScale), static_cast<i64>(width) * kScale / 2};
    // the same path in pixels, for the estimate of each row's span
    ax = static_cast<double>(c.ax) / kScale, ay = static_cast<double>(c.ay) / kScale;
    bx = static_cast<double>(c.bx) / kScale, by = static_cast<double>(c.by) / kScale;
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    const int y0 = static_cast<int>(std::max(0.0, std::floor(std::min(ay, by) - half)));
    const int y1 = static_cast<int>(std::min(r.height - 1.0, std::ceil(std::max(ay, by) + half)));
    // per row: the band's perpendicular slab is mid +- band around ax + (y - ay) slope; its
    // projection slab runs from ax - (y - ay) q to that + span
    const double slope = dy != 0 ? dx / dy : 0, band = dy != 0 ? half * len / std::abs(dy) : 0;
    const double rise = dx != 0 ? dy / dx : 0, span = dx != 0 ? len * len / dx : 0;
    constexpr double kNear = 1e-6;
    // the first pixel centre above a lower bound, the last below an upper one, strictly; the
    // exact test decides only where a bound lies within rounding of a pixel centre
    auto first = [&c](double lo, int y) {
        const double f = std::floor(lo), frac = lo - f;
        if (frac < kNear) return static_cast<i64>(f) + (c.Inside(static_cast<i64>(f), y) ? 0 : 1);
        if (frac > 1 - kNear) return static_cast<i64>(f) + 1 + (c.Inside(static_cast<i64>(f) + 1, y) ? 0 : 1);
        return static_cast<i64>(f) + 1;
    };
    auto last = [&c](double hi, int y) {
        const double f = std::floor(hi), frac = hi - f;
        if (frac < kNear) return static_cast<i64>(f) - (c.Inside(static_cast<i64>(f), y) ? 0 : 1);
        if (frac > 1 - kNear) return static_cast<i64>(f) + 1 - (c.Inside(static_cast<i64>(f) + 1, y) ? 0 : 1);
        return static_cast<i64>(f);
    };
    for (int y = y0; y <= y1; ++y) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        auto take = [&](double l, double h) {
            if (l <= h) lo = std::min(lo, l), hi = std::max(hi, h);
        };
        const double da = y - ay, db = y - by;
        if (std::abs(da) < half) {   // the round ends
            const double w = std::sqrt(half * half - da * da);
            take(ax - w, ax + w);
        }
        if (std::abs(db) < half) {
            const double w = std::sqrt(half * half - db * db);
            take(bx - w, bx + w);
        }
        if (len > 0) {   // the band between them
            double l = -HUGE_VAL, h = HUGE_VAL;
            if (dy != 0) {
                const double mid = ax + da * slope;
                l = mid - band, h = mid + band;
            } else if (std::abs(da) >= half) {
                l = 1, h = 0;
            }
            if (dx != 0) {
                const double e0 = ax - da * rise, e1 = e0 + span;
                l = std::max(l, std::min(e0, e1)), h = std::min(h, std::max(e0, e1));
            } else if (da * db > 0) {   // the row passes beside both ends
                l = 1, h = 0;
            }
            take(l, h);
        }
        if (lo > hi) continue;
        const i64 xl = std::max<i64>(first(lo, y), 0), xh = std::min<i64>(last(hi, y), r.width - 1);
        if (xl <= xh) out(y, static_cast<int>(xl), static_cast<int>(xh));
    }
}

// A polyline (when CLOSED, back to the first point) with the pen of ST.
void StrokePath(Raster& r, const DcDraw& st, std::span<const Point> pts, bool closed) {
    const Pen& pen = st.pen;
    if (pen.style == PenStyle::kNull || pts.size() < 2) return;
    const bool invert = st.mode == DrawMode::kInvert;
    const int width = std::clamp(pen.width, 1, kMaxPenWidth);
    const std::size_t count = pts.size() + (closed ? 1 : 0);
    auto at = [&](std::size_t i) -> const Point& { return pts[i == pts.size() ? 0 : i]; };
    bool any = false;
    for (std::size_t i = 1; i < count && !any; ++i) any = !(at(i) == at(0));
    if (width == 1) {
        const Pattern* pat = pen.style == PenStyle::kSolid ? nullptr : PatternOf(pen.style);
        if (!any) {   // a dot
            const Point& p = pts[0];
            if (p.x >= 0 && p.y >= 0 && p.x < r.width && p.y < r.height) Paint{r, pen.colour, invert}.Span(p.y, p.x, p.x);
            return;
        }
        std::uint64_t phase = 0;
        for (std::size_t i = 1; i < count; ++i) {
            const Point &a = at(i - 1), &b = at(i);
            if (invert) ThinSegment<true>(r, a.x, a.y, b.x, b.y, pen.colour, pat, phase);
            else ThinSegment<false>(r, a.x, a.y, b.x, b.y, pen.colour, pat, phase);
            const i64 n = std::max(std::abs(static_cast<i64>(b.x) - a.x), std::abs(static_cast<i64>(b.y) - a.y));
            if (pat) phase = (phase + static_cast<std::uint64_t>(n)) % static_cast<std::uint64_t>(pat->period);
        }
        return;
    }
    auto each = [&](auto out) {   // the spans of every segment, or of the dot
        if (!any) WideSpans(r, pts[0], pts[0], width, out);
        for (std::size_t i = 1; i < count; ++i)
            if (!(at(i - 1) == at(i))) WideSpans(r, at(i - 1), at(i), width, out);
    };
    const Paint paint{r, pen.colour, invert};
    if (!invert || count == 2) {   // painted at once: each pixel once, or the same colour again
        each([&paint](int y, int x0, int x1) { paint.Span(y, x0, x1); });
        return;
    }
    // inverting: the union of the spans, so that a pixel is turned once
    std::vector<SpanRec> spans, merged;
    each([&spans](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
    std::sort(spans.begin(), spans.end(),
              [](const SpanRec& a, const SpanRec& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    for (const SpanRec& s : spans) {
        if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1 + 1)
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        else
            merged.push_back(s);
    }
    for (const SpanRec& s : merged) paint.Span(s.y, s.x0, s.x1);
}

// Alternate filling of the pixels whose centre lies inside the polygon.
void FillPolygon(Raster& r, const DcDraw& st, std::span<const Point> pts) {
    if (!st.brush.solid) return;
    i64 top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) top = std::min<i64>(top, p.y), bottom = std::max<i64>(bottom, p.y);
    top = std::max<i64>(top, 0);
    bottom = std::min<i64>(bottom, r.height - 1);
    const Paint paint{r, st.brush.colour, st.mode == DrawMode::kInvert};
    std::vector<i64> xs;
    for (i64 y = top; y <= bottom; ++y) {
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
            // the first pixel centre at or right of the crossing
            const i128 num = static_cast<i128>(y - a.y) * (static_cast<i64>(b.x) - a.x);
            const i128 den = static_cast<i64>(b.y) - a.y;
            const i128 c = den > 0 ? CeilDiv(num, den) : CeilDiv(-num, -den);
            xs.push_back(static_cast<i64>(std::clamp<i128>(a.x + c, -1, static_cast<i128>(r.width) + 1)));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const i64 x0 = std::max<i64>(xs[k], 0), x1 = std::min<i64>(xs[k + 1] - 1, r.width - 1);
            if (x0 <= x1) paint.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        }
    }
}

}  // namespace

namespace detail {

DcRec* DrawDc(DcId dc, Raster*& raster) {
    auto& dcs = S().dcs;
    auto it = dcs.find(dc);
    raster = it == dcs.end() ? nullptr : RasterOfDc(it->second);
    return raster ? &it->second : nullptr;
}

void FinishDrawing(const DcRec& dc) {
    if (!dc.memory && dc.window) MarkRasterChanged(dc.window);
}

}  // namespace detail

namespace {
DcDraw* StateOf(DcId dc) {
    auto it = S().dcs.find(dc);
    return it == S().dcs.end() ? nullptr : &it->second.draw;
}
template <class T>
T Exchange(DcId dc, T DcDraw::*member, const T& value) {
    DcDraw* st = StateOf(dc);
    if (!st) return T{};
    T old = st->*member;
    st->*member = value;
    return old;
}
}  // namespace

Pen SetPen(DcId dc, const Pen& pen) { return Exchange(dc, &DcDraw::pen, pen); }
Brush SetBrush(DcId dc, const Brush& brush) { return Exchange(dc, &DcDraw::brush, brush); }
std::uint32_t SetTextColour(DcId dc, std::uint32_t colour) { return Exchange(dc, &DcDraw::text_colour, colour); }
DrawMode SetDrawMode(DcId dc, DrawMode mode) { return Exchange(dc, &DcDraw::mode, mode); }
Point MoveTo(DcId dc, Point to) { return Exchange(dc, &DcDraw::position, to); }
GraphicsFont SetGraphicsFont(DcId dc, const GraphicsFont& font) { return Exchange(dc, &DcDraw::font, font); }

Point CurrentPosition(DcId dc) {
    const DcDraw* st = StateOf(dc);
    return st ? st->position : Point{};
}

bool LineTo(DcId dc, Point to) {
    const DcDraw* st = StateOf(dc);
    if (!st) return false;
    const Point pts[2] = {st->position, to};
    return Polyline(dc, pts);
}

bool Polyline(DcId dc, std::span<const Point> points) {
    Raster* r = nullptr;
    DcRec* rec = DrawDc(dc, r);
    if (!rec) return false;
    if (points.empty()) return true;
    StrokePath(*r, rec->draw, points, false);
    rec->draw.position = points.back();
    FinishDrawing(*rec);
    return true;
}

bool Polygon(DcId dc, std::span<const Point> points) {
    Raster* r = nullptr;
    DcRec* rec = DrawDc(dc, r);
    if (!rec) return false;
    if (points.size() < 3) return true;
    FillPolygon(*r, rec->draw, points);
    StrokePath(*r, rec->draw, points, true);
    FinishDrawing(*rec);
    return true;
}

bool PixelRow(DcId dc, Point start, std::span<const std::uint32_t> colours, bool down) {
    Raster* r = nullptr;
    DcRec* rec = DrawDc(dc, r);
    if (!rec) return false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const i64 x = start.x + (down ? 0 : static_cast<i64>(i)), y = start.y + (down ? static_cast<i64>(i) : 0);
        if (x >= 0 && y >= 0 && x < r->width && y < r->height)
            r->pixels[static_cast<std::size_t>(y) * r->width + static_cast<std::size_t>(x)] = colours[i] & 0xffffff;
    }
    FinishDrawing(*rec);
    return true;
}

bool FocusRect(DcId dc, const Rect& rect) {
    Raster* r = nullptr;
    DcRec* rec = DrawDc(dc, r);
    if (!rec) return false;
    const i64 l = std::min(rect.left, rect.right), rt = std::max(rect.left, rect.right);
    const i64 t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    if (l == rt || t == b) return true;
    auto dot = [&](i64 x, i64 y) {
        if (((x + y) & 1) == 0) r->pixels[static_cast<std::size_t>(y) * r->width + static_cast<std::size_t>(x)] ^= 0xffffff;
    };
    auto row = [&](i64 y) {   // the whole top or bottom row
        if (y < 0 || y >= r->height) return;
        for (i64 x = std::max<i64>(l, 0); x < std::min<i64>(rt, r->width); ++x) dot(x, y);
    };
    auto column = [&](i64 x) {   // a side between the rows
        if (x < 0 || x >= r->width) return;
        for (i64 y = std::max<i64>(t + 1, 0); y < std::min<i64>(b - 1, r->height); ++y) dot(x, y);
    };
    row(t);
    if (b - 1 > t) row(b - 1);
    column(l);
    if (rt - 1 > l) column(rt - 1);
    FinishDrawing(*rec);
    return true;
}

}  // namespace quillane::win
