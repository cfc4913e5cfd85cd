// graphics/charts/surface/hidden.cpp: the hidden-line test against the current surface, the 3D
// pen that draws only the visible parts of its segments, and the point-state map of 2 bits a
// node that the mesh drawing fills before it draws.
//
// The test follows the sight line from a point towards the viewer across the grid lines of the
// height matrix (the column lines x = const, then the row lines y = const) and compares the sight
// line's height with the surface's on each crossing: passing the surface on both sides hides the
// point. It keeps no list of what has been drawn. While the mesh is drawn, a pyramid of the
// highest heights over square blocks of nodes lets the test pass over whole stretches of grid
// lines where the sight line, already found above the surface, stays above every height the
// stretch can meet: those crossings could change nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace quillane {

using chart_detail::Chart;

namespace {

// The highest defined height and the lowest height over square blocks of nodes, level by level:
// blocks of 2 to the power shift nodes a side (node (i, j) from 1 lies in block ((i - 1) >>
// shift, (j - 1) >> shift)). A block without a defined height has the highest -inf; one with an
// undefined height (or not a number) the lowest -inf, as crossings there compare with the floor.
// The first level has blocks of 8.
struct Bounds {
    const float* z = nullptr;
    std::int32_t nx = 0, ni = 0, nj = 0;   // the matrix the pyramid was built from, its extent
    struct Level {
        std::int32_t shift, ni, nj;
        std::vector<float> max, min;
        std::size_t At(std::int32_t bi, std::int32_t bj) const {
            return static_cast<std::size_t>(bj) * static_cast<std::size_t>(ni) + static_cast<std::size_t>(bi);
        }
    };
    std::vector<Level> levels;
    // The matrix transposed (node (i, j) at (i - 1) nj + j - 1): the row lines' crossings read
    // it along a row of memory, as the column lines' read the matrix.
    std::vector<float> zt;

    // The highest (or the lowest) height of the nodes i0..i1, j0..j1 (within the matrix), from
    // blocks of level l; false when that takes more than a few blocks.
    template <bool kHighest>
    bool Extreme(std::size_t l, std::int32_t i0, std::int32_t i1, std::int32_t j0, std::int32_t j1, float& out) const {
        const Level& v = levels[l];
        const std::int32_t bi0 = (i0 - 1) >> v.shift, bi1 = (i1 - 1) >> v.shift;
        const std::int32_t bj0 = (j0 - 1) >> v.shift, bj1 = (j1 - 1) >> v.shift;
        if ((bi1 - bi0 + 1) * (bj1 - bj0 + 1) > 6) return false;
        const float* table = kHighest ? v.max.data() : v.min.data();
        float m = table[v.At(bi0, bj0)];
        for (std::int32_t bj = bj0; bj <= bj1; ++bj)
            for (std::int32_t bi = bi0; bi <= bi1; ++bi)
                m = kHighest ? std::max(m, table[v.At(bi, bj)]) : std::min(m, table[v.At(bi, bj)]);
        out = m;
        return true;
    }
};

struct HiddenState {
    std::int64_t vis_calls = 0;
    Bounds bounds;
};
HiddenState hidden_state;

// The bit offset of node (i, j) in the map of the current window.
std::int64_t BitOffset(std::int32_t i, std::int32_t j) {
    const auto& f = Chart().surface;
    return (static_cast<std::int64_t>(j - f.j1) * (f.i2 - f.i1 + 1) + (i - f.i1)) * 2;
}

// The above and below marks of one test. Compare returns true when the sight line has now been
// found on both sides of the surface: the point is hidden.
struct Marks {
    float t;
    bool above = false;
    bool below = false;

    bool Compare(float h, float s) {
        if (!above && h > s + t) {
            above = true;
            if (below) return true;
        }
        if (!below && h < s - t) {
            below = true;
            if (above) return true;
        }
        return false;
    }
};

// One direction of the grid: its lines origin + (n - first) step for n = first..last.
struct GridAxis {
    float origin, end, step, rstep;
    std::int32_t first, last;

    float At(std::int32_t n) const { return origin + static_cast<float>(n - first) * step; }
};

// floor(v) as a line index, saturated well outside any window (v NaN gives the low end).
std::int64_t FloorIndex(float v) {
    if (!(v > -1.0e6f)) return -1000000;
    if (v > 1.0e6f) return 1000000;
    return static_cast<std::int64_t>(std::floor(v));
}

std::int64_t CeilIndex(float v) {
    if (!(v > -1.0e6f)) return -1000000;
    if (v > 1.0e6f) return 1000000;
    return static_cast<std::int64_t>(std::ceil(v));
}

// The crossings of the sight line from P = (pa, pc, pz) in direction (da, dc, dz) with the lines
// of the along axis a (the across axis c gives the cell on each line). height(n, m) is the
// matrix height at along line n, across line m. wall: compare with zmin on the window's first and
// last line. own: P's own position has been compared (set here; when skip_own, a crossing at P
// is skipped once own is set). bounds (or null): the pyramid of the matrix; along_i: the along
// lines are the columns (n is the node's i). Returns true when the point is hidden.
template <typename Height>
bool Crossings(const GridAxis& a, const GridAxis& c, float pa, float pc, float pz, float da,
               float dc, float dz, bool wall, const Height& height, bool skip_own, bool& own,
               Marks& marks, const Bounds* bounds, bool along_i) {
    if (!(std::fabs(da) >= 1.0e-6f)) return false;
    const auto& f = Chart().surface;
    const float undefined = Chart().frame.undefined;
    const float t = f.height_tolerance;
    const float ratio_c = dc / da, ratio_z = dz / da;
    const float zstep = a.step * ratio_z;
    const float zlimit = dz > 0.0f ? f.zmax : f.zmin;
    const bool forward = da >= 0.0f;
    std::int64_t first = a.first, last = a.last;
    if (forward) {
        if (pa > a.end + 0.01f * a.step) return false;
        // The first line at or beyond P.
        std::int64_t n = std::max<std::int64_t>(a.first, CeilIndex((pa - a.origin) * a.rstep) + a.first);
        while (n > a.first && a.At(static_cast<std::int32_t>(n - 1)) >= pa) --n;
        while (n <= a.last && a.At(static_cast<std::int32_t>(n)) < pa) ++n;
        first = n;
        // Where the sight line leaves the across range.
        const float exit = std::fabs(dc) < 1.0e-6f
                               ? a.end
                               : std::max(pa + (c.origin - pc) / ratio_c, pa + (c.end - pc) / ratio_c);
        if (exit < a.end) last = std::min(last, FloorIndex((exit - a.origin) * a.rstep + 0.01f) + a.first);
        if (std::fabs(zstep) > t)
            last = std::min<std::int64_t>(last, first + chart_detail::Truncate((zlimit - pz) / zstep) + 1);
    } else {
        if (pa < a.origin - 0.01f * a.step) return false;
        // The last line at or before P.
        std::int64_t n = std::min<std::int64_t>(a.last, FloorIndex((pa - a.origin) * a.rstep) + a.first);
        while (n < a.last && a.At(static_cast<std::int32_t>(n + 1)) <= pa) ++n;
        while (n >= a.first && a.At(static_cast<std::int32_t>(n)) > pa) --n;
        last = n;
        const float exit = std::fabs(dc) < 1.0e-6f
                               ? a.origin
                               : std::min(pa + (c.origin - pc) / ratio_c, pa + (c.end - pc) / ratio_c);
        if (exit > a.origin) first = std::max(first, CeilIndex((exit - a.origin) * a.rstep - 0.01f) + a.first);
        if (std::fabs(zstep) > t)
            first = std::max<std::int64_t>(first, last - chart_detail::Truncate((pz - zlimit) / zstep) - 1);
    }
    if (first > last) return false;
    const float slack = dc >= 0.0f ? 0.01f : -0.01f;
    const std::int32_t step = forward ? 1 : -1;
    // From P outwards: the nearest crossings decide most points.
    const auto from = static_cast<std::int32_t>(forward ? first : last);
    const auto to = static_cast<std::int32_t>(forward ? last : first);
    // Whether the sight line stays on its side of every height it can meet over the stretch
    // from b (in the direction of travel) to the end of b's block of pyramid level l; end: that
    // end. Above: everything a crossing compares with lies at or below the highest height, the
    // floor and zmin. Below: at or above the lowest height of the stretch and of the lines either
    // side of it (their pits compare with the floor), and zmin on a wall.
    const float low_bound = std::max(f.floor, f.zmin);
    const auto clears = [&](std::int32_t b, std::size_t l, std::int32_t& end) {
        const std::int32_t shift = bounds->levels[l].shift;
        const std::int32_t block = (b - 1) >> shift;
        end = forward ? std::min<std::int32_t>((block + 1) << shift, to) : std::max<std::int32_t>((block << shift) + 1, to);
        const float d0 = a.At(b) - pa, d1 = a.At(end) - pa;
        const float h0 = pz + d0 * ratio_z, h1 = pz + d1 * ratio_z;
        const float r0 = (pc + d0 * ratio_c - c.origin) * c.rstep + static_cast<float>(c.first);
        const float r1 = (pc + d1 * ratio_c - c.origin) * c.rstep + static_cast<float>(c.first);
        // The across lines whose heights the crossings read: m and m + 1, m clamped to the
        // window (at its edges only the edge line counts).
        const auto m0 = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            FloorIndex(std::min(r0, r1) - 0.02f), c.first, std::max(c.first, c.last - 1)));
        const auto m1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            FloorIndex(std::max(r0, r1) + 0.02f) + 1, std::min(c.last, c.first + 1), c.last));
        std::int32_t lo = std::min(b, end), hi = std::max(b, end);
        const bool above = marks.above;
        if (!above) lo = std::max(a.first, lo - 1), hi = std::min(a.last, hi + 1);
        float bound = 0.0f;
        const bool known = above ? (along_i ? bounds->Extreme<true>(l, lo, hi, m0, m1, bound)
                                            : bounds->Extreme<true>(l, m0, m1, lo, hi, bound))
                                 : (along_i ? bounds->Extreme<false>(l, lo, hi, m0, m1, bound)
                                            : bounds->Extreme<false>(l, m0, m1, lo, hi, bound));
        if (!known) return false;
        if (above) {
            const float top = std::max(bound, low_bound);
            return std::min(h0, h1) > top + t + 1.0e-5f * (std::fabs(top) + t);
        }
        const float bottom = wall ? std::min(bound, f.zmin) : bound;
        return std::max(h0, h1) < bottom - t - 1.0e-5f * (std::fabs(bottom) + t);
    };
    // The last line of the stretch from b over which the sight line stays on its side of every
    // height, or b - step when there is none. Only once the sight line was found on one side of
    // the surface (and not on the other) and away from P: there those crossings can only find
    // it on that side again. Tried only where a block of 8 lines begins (a try costs a few
    // crossings), first with the level of the last stretch passed (a stretch ends where a block
    // of that level does), then lower levels while it fails, higher ones while it clears.
    std::size_t hint = 0;
    const auto clear_to = [&](std::int32_t b) -> std::int32_t {
        if (bounds == nullptr || marks.above == marks.below || ((forward ? b - 1 : b) & 7) != 0 ||
            !(std::fabs(a.At(b) - pa) > 0.01f * a.step))
            return b - step;
        std::size_t l = hint;
        std::int32_t end = 0;
        while (!clears(b, l, end)) {
            if (l == 0) {
                hint = 0;
                return b - step;
            }
            --l;
        }
        std::int32_t clear = end;
        while (clear != to && l + 1 < bounds->levels.size() && clears(b, l + 1, end)) {
            clear = end;
            ++l;
        }
        hint = l;
        return clear;
    };
    for (std::int32_t b = from;; b += step) {
        if (const std::int32_t clear = clear_to(b); clear != b - step) {
            if (clear == to) break;
            b = clear;
            continue;
        }
        const float d = a.At(b) - pa;
        const float along_c = pc + d * ratio_c;
        const float h = pz + d * ratio_z;
        const float r = (along_c - c.origin) * c.rstep + static_cast<float>(c.first);
        std::int32_t m = chart_detail::Truncate(r + slack);
        float frac = r - static_cast<float>(m);
        bool counts = true;
        if (m < c.first) {
            counts = static_cast<std::int64_t>(m) + 1 == c.first && frac > 0.99f;
            m = c.first;
            frac = 0.0f;
        } else if (m > c.last - 1) {
            counts = m == c.last && frac < 0.01f;
            m = c.last - 1;
            frac = 1.0f;
        }
        if (counts) {
            const float z1 = height(b, m), z2 = height(b, m + 1);
            const bool open = z1 >= undefined || z2 >= undefined;
            const float s = z1 + frac * (z2 - z1);
            if (std::fabs(d) > 0.01f * a.step) {
                if (marks.Compare(h, open ? f.floor : s)) return true;
                if (b == a.first || b == a.last) {
                    if (wall && marks.Compare(h, f.zmin)) return true;
                } else if (height(b - 1, m) >= undefined || height(b - 1, m + 1) >= undefined ||
                           height(b + 1, m) >= undefined || height(b + 1, m + 1) >= undefined) {
                    if (marks.Compare(h, f.floor)) return true;
                }
            } else if (!(skip_own && own)) {
                // P lies on this line: the pit next to it in the direction of travel counts too.
                const std::int32_t next = b + step;
                const bool pit = open || (next >= a.first && next <= a.last &&
                                          (height(next, m) >= undefined || height(next, m + 1) >= undefined));
                own = true;
                if (marks.Compare(h, pit ? f.floor : s)) return true;
            }
        }
        if (b == to) break;
    }
    return false;
}

}  // namespace

std::int32_t M3BITG(const std::int32_t* map, std::int32_t i, std::int32_t j) {
    const std::int64_t k = BitOffset(i, j);
    const auto word = static_cast<std::uint32_t>(map[k / 32]);
    return static_cast<std::int32_t>((word >> (k % 32)) & 3u);
}

void M3BITS(std::int32_t* map, std::int32_t i, std::int32_t j, std::int32_t state) {
    const std::int64_t k = BitOffset(i, j);
    const auto shift = static_cast<std::uint32_t>(k % 32);
    auto word = static_cast<std::uint32_t>(map[k / 32]);
    word = (word & ~(3u << shift)) | ((static_cast<std::uint32_t>(state) & 3u) << shift);
    map[k / 32] = static_cast<std::int32_t>(word);
}

void M3VisBounds(const float* z, std::int32_t nx) {
    const auto& f = Chart().surface;
    const float undefined = Chart().frame.undefined;
    Bounds& b = hidden_state.bounds;
    b.levels.clear();
    b.z = z;
    b.nx = nx;
    b.ni = f.i2;
    b.nj = f.j2;
    if (z == nullptr || f.i2 < 1 || f.j2 < 1) return M3VisBoundsDrop();
    // The first level over blocks of 8 x 8 nodes (the finest a stretch is tried with); each
    // further level from four blocks of the one below.
    constexpr std::int32_t kFirst = 3;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Bounds::Level first{kFirst, ((f.i2 - 1) >> kFirst) + 1, ((f.j2 - 1) >> kFirst) + 1, {}, {}};
    first.max.assign(static_cast<std::size_t>(first.ni) * static_cast<std::size_t>(first.nj), -kInf);
    first.min.assign(first.max.size(), kInf);
    for (std::int32_t j = 1; j <= f.j2; ++j)
        for (std::int32_t i = 1; i <= f.i2; ++i) {
            const float h = z[static_cast<std::int64_t>(j - 1) * nx + (i - 1)];
            const std::size_t k = first.At((i - 1) >> kFirst, (j - 1) >> kFirst);
            if (!(h < undefined)) {
                first.min[k] = -kInf;   // undefined (or not a number): compared with the floor
                continue;
            }
            first.max[k] = std::max(first.max[k], h);
            first.min[k] = std::min(first.min[k], h);
        }
    b.levels.push_back(std::move(first));
    b.zt.resize(static_cast<std::size_t>(f.i2) * static_cast<std::size_t>(f.j2));
    for (std::int32_t j = 1; j <= f.j2; ++j)
        for (std::int32_t i = 1; i <= f.i2; ++i)
            b.zt[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(f.j2) + static_cast<std::size_t>(j - 1)] =
                z[static_cast<std::int64_t>(j - 1) * nx + (i - 1)];
    while (b.levels.back().ni > 1 || b.levels.back().nj > 1) {
        const Bounds::Level& below = b.levels.back();
        Bounds::Level up{below.shift + 1, (below.ni + 1) / 2, (below.nj + 1) / 2, {}, {}};
        up.max.assign(static_cast<std::size_t>(up.ni) * static_cast<std::size_t>(up.nj), -kInf);
        up.min.assign(up.max.size(), kInf);
        for (std::int32_t bj = 0; bj < below.nj; ++bj)
            for (std::int32_t bi = 0; bi < below.ni; ++bi) {
                const std::size_t k = up.At(bi / 2, bj / 2);
                up.max[k] = std::max(up.max[k], below.max[below.At(bi, bj)]);
                up.min[k] = std::min(up.min[k], below.min[below.At(bi, bj)]);
            }
        b.levels.push_back(std::move(up));
    }
}

void M3VisBoundsDrop() {
    hidden_state.bounds = Bounds{};
}

std::int64_t M3VisCalls() { return hidden_state.vis_calls; }
void M3VisCallsReset() { hidden_state.vis_calls = 0; }

void M3VIS(const float* z, std::int32_t nx, float x, float y, float zp, std::int32_t& state) {
    ++hidden_state.vis_calls;
    const auto& f = Chart().surface;
    const float undefined = Chart().frame.undefined;
    const auto& v = f.view_vector;
    // 1. Towards the viewer.
    const float dx = v[1] - v[0] * x, dy = v[2] - v[0] * y, dz = v[3] - v[0] * zp;
    Marks marks{f.height_tolerance};
    bool own = false;
    const GridAxis columns{f.x0, f.xmax, f.dx, f.rdx, f.i1, f.i2};
    const GridAxis rows{f.y0, f.ymax, f.dy, f.rdy, f.j1, f.j2};
    const auto column_height = [&](std::int32_t b, std::int32_t m) {
        return z[static_cast<std::int64_t>(m - 1) * nx + (b - 1)];
    };
    const auto row_height = [&](std::int32_t e, std::int32_t m) {
        return z[static_cast<std::int64_t>(e - 1) * nx + (m - 1)];
    };
    const Bounds& b = hidden_state.bounds;
    const Bounds* bounds = b.z == z && b.nx == nx && b.ni == f.i2 && b.nj == f.j2 && !b.levels.empty() ? &b : nullptr;
    const auto transposed_height = [zt = b.zt.data(), nj = static_cast<std::int64_t>(b.nj)](std::int32_t e,
                                                                                         std::int32_t m) {
        return zt[(m - 1) * nj + (e - 1)];
    };
    // 2-4. The column lines, then the row lines.
    if (Crossings(columns, rows, x, y, zp, dx, dy, dz, f.walls[0], column_height, false, own, marks, bounds, true) ||
        (bounds != nullptr
             ? Crossings(rows, columns, y, x, zp, dy, dx, dz, f.walls[1], transposed_height, true, own, marks, bounds, false)
             : Crossings(rows, columns, y, x, zp, dy, dx, dz, f.walls[1], row_height, true, own, marks, bounds, false))) {
        state = kHidden;
        return;
    }
    // 5. P's own position inside a cell of the window.
    if (!own && f.x0 < x && f.y0 < y) {
        const float u = (x - f.x0) * f.rdx, w = (y - f.y0) * f.rdy;
        const std::int64_t ic = chart_detail::Truncate(u) + static_cast<std::int64_t>(f.i1);
        const std::int64_t jc = chart_detail::Truncate(w) + static_cast<std::int64_t>(f.j1);
        if (ic < f.i2 && jc < f.j2) {
            const float fx = u - static_cast<float>(ic - f.i1), fy = w - static_cast<float>(jc - f.j1);
            const float* low = z + (jc - 1) * nx + (ic - 1);
            const float* high = low + nx;
            const float z11 = low[0], z21 = low[1], z12 = high[0], z22 = high[1];
            const bool open = z11 >= undefined || z21 >= undefined || z12 >= undefined || z22 >= undefined;
            const float s = open ? f.floor
                                 : (1.0f - fy) * (z11 + fx * (z21 - z11)) + fy * (z12 + fx * (z22 - z12));
            const float t = f.height_tolerance;
            if (!marks.above && zp > s + t) {
                if (marks.below) {
                    state = kHidden;
                    return;
                }
                marks.above = true;
            }
            if (marks.below) state = kSeenFromBelow;
            else if (zp >= s - t) state = kSeenFromAbove;
            else state = marks.above ? kHidden : kSeenFromBelow;
            return;
        }
    }
    // 6.
    state = marks.below ? kSeenFromBelow : kSeenFromAbove;
}

void M3PEN(const float* z, std::int32_t nx, const std::int32_t* map, float x, float y, float zp,
           std::int32_t i, std::int32_t j, std::int32_t code) {
    auto& f = Chart().surface;
    // 1.
    if (!f.hidden) {
        LINE3(x, y, zp, code);
        return;
    }
    // 2. The stored state of the node when it applies to the point, else the test.
    std::int32_t s = 0;
    bool known = false;
    if (i != 0) {
        const float zn = z[static_cast<std::int64_t>(j - 1) * nx + (i - 1)];
        const std::int32_t stored = M3BITG(map, i, j);
        if (std::fabs(zp - zn) <= 1.0e-5f * std::fabs(zn) || (stored == kSeenFromBelow && zp < zn) ||
            (stored == kSeenFromAbove && zp >= zn)) {
            s = stored;
            known = true;
        }
    }
    if (!known) M3VIS(z, nx, x, y, zp, s);
    if (code == 0) {
        // 3. A move to a hidden point draws nothing.
        if (s != kHidden) LINE3(x, y, zp, 0);
    } else {
        // 4. The action by current state, visibility kind and previous state: 3 the whole
        // segment, 0 nothing, 1 or 2 one change of visibility (to or from that state), -1 or -2
        // two changes.
        static constexpr std::int32_t kAction[3][3][3] = {
            {{0, 1, 2}, {0, 1, 0}, {0, 0, 2}},
            {{1, 3, -2}, {1, 3, 1}, {0, 0, 2}},
            {{2, -1, 3}, {0, 1, 0}, {2, 2, 3}},
        };
        const std::int32_t k = std::clamp(f.visibility, 0, 2);
        const std::int32_t p = std::clamp(f.pen_state, 0, 2);
        const std::int32_t a = kAction[std::clamp(s, 0, 2)][k][p];
        if (a == 3 || a == -3) {
            LINE3(x, y, zp, code);
        } else if (a != 0) {
            std::int32_t e = std::abs(a);
            for (int pass = a > 0 ? 1 : 2; pass > 0; --pass) {
                float q[3] = {f.pen[0], f.pen[1], f.pen[2]};
                float r[3] = {x, y, zp};
                float m[3] = {q[0], q[1], q[2]};
                bool q_in_e = p == e;
                for (int halving = 0; halving < 10; ++halving) {
                    for (int c = 0; c < 3; ++c) m[c] = (q[c] + r[c]) * 0.5f;
                    std::int32_t sm = 0;
                    M3VIS(z, nx, m[0], m[1], m[2], sm);
                    if ((sm == e) == q_in_e) {
                        std::copy(m, m + 3, q);
                    } else {
                        std::copy(m, m + 3, r);
                    }
                }
                if (s == e) {
                    LINE3(m[0], m[1], m[2], 0);
                    LINE3(x, y, zp, code);
                } else {
                    LINE3(m[0], m[1], m[2], code);
                }
                e = 3 - e;
            }
        }
    }
    // 5.
    f.pen = {x, y, zp};
    f.pen_state = s;
}

}  // namespace quillane
