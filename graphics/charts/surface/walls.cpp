// graphics/charts/surface/walls.cpp: what the surface package adds to a drawn surface: free 3D
// lines hidden by it (M3LIN), grid lines on the walls of the surface box (M3GRID, with the back
// and front walls of M3WALS) and the three axes of the box (AXIS3), which become the 2D chart
// package's current axis for its annotation routines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;
using chart_detail::Truncate;

namespace {

constexpr float kEps = 1.0e-6f;

// A visibility state as the current visibility kind sees it: kind 1 counts the lower side as
// hidden, kind 2 the upper side.
std::int32_t Mapped(std::int32_t state) {
    const std::int32_t kind = Chart().surface.visibility;
    if ((kind == 1 && state == kSeenFromBelow) || (kind == 2 && state == kSeenFromAbove)) return kHidden;
    return state;
}

std::int32_t MappedAt(const float* z, std::int32_t nx, float x, float y, float zp) {
    std::int32_t s = 0;
    M3VIS(z, nx, x, y, zp, s);
    return Mapped(s);
}

// The crossings of the segment from q to p (one coordinate) with the grid lines origin + n step:
// the first parameter beyond kEps and the parameter step, or no crossings (step 0).
struct Crossing {
    float next = 2.0f, step = 0.0f;
};

Crossing FirstCrossing(float q, float p, float origin, float step) {
    Crossing c;
    const float d = p - q;
    if (!(std::fabs(d) > kEps) || !(step > 0.0f)) return c;
    const float u = (q - origin) / step;
    const float n = d > 0.0f ? std::floor(u) + 1.0f : std::ceil(u) - 1.0f;
    c.step = step / std::fabs(d);
    c.next = (origin + n * step - q) / d;
    // A line at the start (within rounding) is not a crossing.
    if (c.next < kEps) c.next += c.step;
    return c;
}

// M3LIN's work, without the package entry.
void Line3Hidden(float x, float y, float zp, std::int32_t code, const float* z, std::int32_t nx,
                 const std::int32_t* map) {
    auto& f = Chart().surface;
    // 1-2.
    if (!f.hidden) {
        LINE3(x, y, zp, code);
        return;
    }
    if (code == 0 || code == 2) {
        M3PEN(z, nx, map, x, y, zp, 0, 0, code);
        return;
    }
    // 3-4.
    const std::array<float, 3> q = f.pen;
    std::int32_t o = Mapped(f.pen_state);
    const float ex = x - q[0], ey = y - q[1], ez = zp - q[2];
    if (std::fabs(ex) <= kEps && std::fabs(ey) <= kEps) {
        M3PEN(z, nx, map, x, y, zp, 0, 0, code);
        return;
    }
    const auto at = [&](float l, float& px, float& py, float& pz) {
        px = q[0] + l * ex;
        py = q[1] + l * ey;
        pz = q[2] + l * ez;
    };
    // 5. The walk over the grid-line crossings.
    Crossing cx = FirstCrossing(q[0], x, f.x0, f.dx);
    Crossing cy = FirstCrossing(q[1], y, f.y0, f.dy);
    float smallest = 1.0f;
    if (cx.step > 0.0f) smallest = std::min(smallest, cx.step);
    if (cy.step > 0.0f) smallest = std::min(smallest, cy.step);
    bool pending = false;
    float previous = 0.0f;
    for (;;) {
        float l = std::min({cx.next, cy.next, 1.0f});
        if (l >= 1.0f - kEps) l = 1.0f;
        if (l == cx.next) cx.next += cx.step;
        if (l == cy.next) cy.next += cy.step;
        float sx = 0, sy = 0, sz = 0;
        at(l, sx, sy, sz);
        if (MappedAt(z, nx, sx, sy, sz) == o) {
            pending = true;
        } else {
            const float span = l - previous;
            const std::int32_t k = std::min<std::int32_t>(10, Truncate(10.0f * span / smallest) + 1);
            for (std::int32_t m = 1; m <= k; ++m) {
                const float lt = previous + span * static_cast<float>(m) / static_cast<float>(k);
                float tx = 0, ty = 0, tz = 0;
                at(lt, tx, ty, tz);
                const std::int32_t st = MappedAt(z, nx, tx, ty, tz);
                if (st == o) {
                    pending = true;
                    continue;
                }
                if (pending) {
                    float bx = 0, by = 0, bz = 0;
                    at(previous + span * static_cast<float>(m - 1) / static_cast<float>(k), bx, by, bz);
                    M3PEN(z, nx, map, bx, by, bz, 0, 0, code);
                    pending = false;
                }
                M3PEN(z, nx, map, tx, ty, tz, 0, 0, code);
                o = st;
            }
        }
        previous = l;
        if (l >= 1.0f) break;
        // Guard against a parameter that no longer grows (rounding at huge spans).
        if (cx.next <= l && cy.next <= l) break;
    }
    // 6.
    if (pending) M3PEN(z, nx, map, x, y, zp, 0, 0, code);
}

// The grid levels of axis a of the surface box with count n: the steps from the first level
// below the range, each with its n sub-levels, and the level after the last step, calling
// line(P) for each level inside the range (with a tolerance of 1.0E-6).
template <typename Line>
void Levels(std::int32_t a, std::int32_t n, const Line& line) {
    const auto& ax = Chart().axes;
    const float lo = ax.start[static_cast<std::size_t>(a)], hi = ax.end[static_cast<std::size_t>(a)];
    const float st = ax.step[static_cast<std::size_t>(a)];
    if (!(st > 0.0f) || !(hi >= lo)) return;
    float e = static_cast<float>(Truncate(lo >= 0.0f ? lo / st + 0.999f : lo / st - 0.001f)) * st;
    if (e > lo - kEps) e -= st;
    const std::int32_t g = Truncate((hi - e) / st + 1.001f);
    const std::int32_t steps = hi - kEps > e + static_cast<float>(g - 1) * st ? g + 1 : g;
    const std::int32_t parts = std::abs(n);
    for (std::int32_t s = 0; s < steps; ++s) {
        const float m = e + static_cast<float>(s) * st;
        for (std::int32_t b = 1; b <= parts; ++b) {
            const float p = n > 0 ? m + static_cast<float>(b - 1) * st / static_cast<float>(n)
                                  : m + std::log10(static_cast<float>(b - 1) * 9.0f / static_cast<float>(parts) + 1.0f) * st;
            if (p > hi + kEps) return;
            if (p >= lo - kEps) line(p);
        }
    }
    const float last = e + static_cast<float>(steps) * st;
    if (last <= hi + kEps && last >= lo - kEps) line(last);
}

}  // namespace

void M3WALS(bool compute, std::array<bool, 4>& marks) {
    marks = {false, false, false, false};
    if (!compute) return;
    const auto& f = Chart().surface;
    const auto& ax = Chart().axes;
    const auto& v = f.view_vector;
    if (v[0] == 0.0f) {
        marks[0] = v[1] > 0.0f;
        marks[1] = !marks[0];
        marks[2] = v[2] > 0.0f;
        marks[3] = !marks[2];
    } else {
        const float ex = v[1] / v[0], ey = v[2] / v[0];
        marks[0] = ex > ax.start[1];
        marks[1] = ex < ax.end[1];
        marks[2] = ey > ax.start[2];
        marks[3] = ey < ax.end[2];
    }
}

std::vector<float> M3GridLevels(std::int32_t a, std::int32_t n) {
    std::vector<float> levels;
    Levels(a, n, [&](float p) { levels.push_back(p); });
    return levels;
}

void M3LIN(float x, float y, float zp, std::int32_t code, const float* z, std::int32_t nx,
           const std::int32_t* iwork) {
    M3ENTR(kM3LIN);
    Line3Hidden(x, y, zp, code, z, nx, iwork);
    CHREXT();
}

void M3GRID(std::int32_t key, std::int32_t nlx, std::int32_t nly, std::int32_t nlz, std::int32_t kind,
            std::int32_t wmode, const float* z, std::int32_t nx, const std::int32_t* iwork) {
    M3ENTR(kM3GRID);
    // 1.
    if (!ChrInRange(1, key, 0, 127) || !ChrInRange(2, nlx, -100, 100) || !ChrInRange(3, nly, -100, 100) ||
        !ChrInRange(4, nlz, -100, 100) || !ChrInRange(5, kind, 0, 2) || !ChrInRange(6, wmode, 0, 2)) {
        CHREXT();
        return;
    }
    auto& f = Chart().surface;
    const auto& ax = Chart().axes;
    std::array<bool, 4> selected{};
    for (std::size_t w = 0; w < 4; ++w) selected[w] = ((key >> w) & 1) != 0;
    if ((key & 15) == 0) selected = {true, true, true, true};
    const std::int32_t saved_kind = f.visibility;
    const bool saved_hidden = f.hidden;
    f.visibility = kind;
    BGNTRN();
    MODTRN(0);
    if (!f.view_valid) M3VSET();
    COMP(f.view.data());
    // 2. Back walls (the inner face is seen) and front walls.
    const std::int32_t selector = (key >> 5) & 3;
    std::array<bool, 4> back{};
    M3WALS(selector == 1 || selector == 2 || saved_hidden, back);
    for (std::size_t w = 0; w < 4; ++w) {
        if ((selector == 1 && !back[w]) || (selector == 2 && back[w])) selected[w] = false;
    }
    // 3. The wall flags of the hidden-line test on back walls.
    std::array<bool, 2> flags{};
    if (wmode == 2) {
        flags = {true, true};
    } else if (wmode == 1) {
        flags[0] = (selected[0] && !back[0]) || (selected[1] && !back[1]);
        flags[1] = (selected[2] && !back[2]) || (selected[3] && !back[3]);
    }
    // 7. The switch and flags for drawing on wall w.
    const auto on_wall = [&](std::size_t w) {
        if (back[w]) {
            f.hidden = saved_hidden;
            f.walls = kind == 1 ? std::array<bool, 2>{false, false} : flags;
        } else {
            f.walls = {false, false};
            f.hidden = kind != 0 ? saved_hidden : false;
        }
    };
    const float xlo = ax.start[1], xhi = ax.end[1], ylo = ax.start[2], yhi = ax.end[2];
    const float zlo = ax.start[3], zhi = ax.end[3];
    // 4-6. The axes in the order x, y, z.
    const std::array<std::int32_t, 3> counts = {nlx, nly, nlz};
    for (std::int32_t a = 1; a <= 3; ++a) {
        const std::int32_t n = counts[static_cast<std::size_t>(a - 1)];
        if (n == 0) continue;
        for (std::size_t w = 0; w < 4; ++w) {
            if (!selected[w]) continue;
            // x lines stand on the y walls (3, 4), y lines on the x walls (1, 2).
            if ((a == 1 && w < 2) || (a == 2 && w >= 2)) continue;
            on_wall(w);
            bool forward = true;
            if (a == 3) {
                // Horizontal lines along the wall at each height.
                const float wx0 = w == 1 ? xhi : xlo, wy0 = w == 3 ? yhi : ylo;
                const float wx1 = w < 2 ? wx0 : xhi, wy1 = w < 2 ? yhi : wy0;
                Levels(3, n, [&](float p) {
                    if (forward) {
                        Line3Hidden(wx0, wy0, p, 0, z, nx, iwork);
                        Line3Hidden(wx1, wy1, p, 1, z, nx, iwork);
                    } else {
                        Line3Hidden(wx1, wy1, p, 0, z, nx, iwork);
                        Line3Hidden(wx0, wy0, p, 1, z, nx, iwork);
                    }
                    forward = !forward;
                });
            } else {
                // Vertical lines from the box floor to its top.
                const float fixed = a == 1 ? (w == 3 ? yhi : ylo) : (w == 1 ? xhi : xlo);
                Levels(a, n, [&](float p) {
                    const float px = a == 1 ? p : fixed, py = a == 1 ? fixed : p;
                    M3PEN(z, nx, iwork, px, py, forward ? zlo : zhi, 0, 0, 0);
                    M3PEN(z, nx, iwork, px, py, forward ? zhi : zlo, 0, 0, 1);
                    forward = !forward;
                });
            }
        }
    }
    // 8.
    ENDTRN();
    f.walls = {false, false};
    f.visibility = saved_kind;
    f.hidden = saved_hidden;
    CHREXT();
}

void AXIS3(std::int32_t iaxis) {
    M3ENTR(kAXIS3);
    if (iaxis == 0) {
        ChrSignal(113, 0, 1);
        CHREXT();
        return;
    }
    if (!ChrInRange(1, iaxis, -3, 3)) {
        CHREXT();
        return;
    }
    auto& s = Chart();
    auto& f = s.surface;
    const auto& ax = s.axes;
    // 1.
    if (!f.view_valid) M3VSET();
    if (!f.view_valid) {
        CHREXT();
        return;
    }
    const bool neg = iaxis < 0;
    const std::int32_t k = std::abs(iaxis);
    chart_detail::SaveRunningOffset();
    auto& cur = s.current;
    cur.axis = k;
    cur.side = 0;
    // 2. The viewer's components at the faces of the box (index 1 the low face, 2 the high).
    const float sx = f.scale[0], sy = f.scale[1], sz = f.scale[2];
    const auto& v = f.view_vector;
    const std::array<float, 3> edge_x = {0.0f, ax.start[1], ax.end[1]};
    const std::array<float, 3> edge_y = {0.0f, ax.start[2], ax.end[2]};
    const std::array<float, 3> edge_z = {0.0f, ax.start[3], ax.end[3]};
    std::array<float, 3> dx{}, dy{}, dz{};
    for (std::size_t e = 1; e <= 2; ++e) {
        dx[e] = (v[1] - edge_x[e] * v[0]) * sx;
        dy[e] = (v[2] - edge_y[e] * v[0]) * sy;
        dz[e] = (v[3] - edge_z[e] * v[0]) * sz;
    }
    // 3.
    BGNTRN();
    MODTRN(0);
    IDEN();
    SCAL(1.0f / sx, 1);
    SCAL(1.0f / sy, 2);
    SCAL(1.0f / sz, 3);
    bool reversed = false;
    float side = 1.0f;
    std::int32_t corner = 0;
    // The end of the other horizontal axis at which the edge of horizontal axis a lies (on the
    // floor, or on the top for a negative axis), and whether the edge is taken from inside.
    const auto edge_end = [&](std::int32_t a, bool top, bool& inside) {
        const auto& other = a == 1 ? dy : dx;
        const float mo = other[1], oo = other[2];
        std::size_t t = 0;
        inside = false;
        if (mo * oo >= 0.0f) {
            t = mo >= 0.0f ? 2 : 1;
        } else {
            t = std::fabs(mo) < std::fabs(oo) ? 1 : 2;
            inside = top;
        }
        std::size_t e = dz[1] < 0.0f ? 3 - t : t;
        if (top) e = 3 - e;
        return e;
    };
    // The vertical edge of the z axis (or of -z when opposite): at x-end m and y-end l.
    const auto vertical_edge = [&](bool opposite, std::size_t& m, std::size_t& l) {
        if ((dx[1] >= 0.0f) == (dx[2] >= 0.0f)) {
            l = dx[1] >= 0.0f ? 1 : 2;
            m = dy[l] <= 0.0f ? 1 : 2;
        } else {
            m = dy[1] <= 0.0f ? 1 : 2;
            l = dx[m] >= 0.0f ? 1 : 2;
        }
        if (opposite) {
            m = 3 - m;
            l = 3 - l;
        }
    };
    // The floor edges of the x and y axes and the foot of the z axis's edge: where x at y-end
    // x_at and y at x-end y_at meet, and where the vertical edge stands (x-end zm, y-end zl).
    bool unused = false;
    const std::size_t x_at = edge_end(1, false, unused), y_at = edge_end(2, false, unused);
    std::size_t zm = 0, zl = 0;
    vertical_edge(false, zm, zl);
    if (k == 3) {
        // 4. A vertical edge at x-end m and y-end l.
        std::size_t l = 0, m = 0;
        vertical_edge(neg, m, l);
        // Its foot is a corner where the numbers of the x or the y axis end when that axis's
        // floor edge runs through it: the lowest number is set away from it.
        if (x_at == l || y_at == m) corner = 1;
        XLAT3(sx * edge_x[m], sy * edge_y[l], sz * edge_z[1]);
        ROTAD(-90.0f, 2);
        const float bx = dx[m], cy = dy[l];
        float angle = 0.0f;
        if (std::fabs(bx) >= std::fabs(cy)) {
            angle = ((bx > 0.0f && !neg) || (bx < 0.0f && neg) || bx == 0.0f) ? 180.0f : 0.0f;
        } else {
            angle = (cy > 0.0f) != neg ? -90.0f : 90.0f;
        }
        ROTAD(angle, 1);
        if (neg) {
            ROTAD(180.0f, 2);
            reversed = true;
        }
    } else {
        // 5. A horizontal edge at z-end l and at end u of the other horizontal axis.
        const std::size_t l = neg ? 2 : 1;
        side = neg ? 1.0f : -1.0f;
        const auto& other = k == 1 ? dy : dx;
        bool inside = false;
        const std::size_t u = edge_end(k, neg, inside);
        // The other axis's edge meets this one at that axis's end: its numbers end there too.
        // So do the vertical axis's at the foot of its edge, when this edge runs through it.
        bool other_inside = false;
        corner = 1 << (edge_end(3 - k, neg, other_inside) - 1);
        if (!neg && k == 1 && x_at == zl) corner |= 1 << (zm - 1);
        if (!neg && k == 2 && y_at == zm) corner |= 1 << (zl - 1);
        float base = 0.0f;
        if (k == 1) {
            XLAT3(sx * edge_x[1], sy * edge_y[u], sz * edge_z[l]);
        } else {
            XLAT3(sx * edge_x[u], sy * edge_y[1], sz * edge_z[l]);
            base = -90.0f;
            reversed = true;
        }
        const float wv = other[u];
        float angle = base;
        if ((wv < 0.0f && !inside) || (wv >= 0.0f && inside)) {
            angle = base + 180.0f;
            reversed = !reversed;
        }
        ROTAD(angle, 3);
        const float a = dz[l];
        if (std::fabs(wv) >= std::fabs(a)) ROTAD(90.0f, 1);
        else if (a <= 0.0f) ROTAD(180.0f, 1);
    }
    // 6. The current-axis record.
    const float lo = ax.start[static_cast<std::size_t>(k)], hi = ax.end[static_cast<std::size_t>(k)];
    const float st = ax.step[static_cast<std::size_t>(k)];
    const float first = static_cast<float>(Truncate(lo / st + (lo < 0.0f ? -0.0001f : 0.9999f))) * st;
    const float scale = f.fit * f.scale[static_cast<std::size_t>(k - 1)];
    const float sign = reversed ? -1.0f : 1.0f;
    cur.start = lo;
    cur.end = hi;
    cur.step = st;
    cur.first_tick = first;
    cur.tick_count = Truncate((hi - first) / st + 1.0001f);
    cur.length = sign * (hi - lo) * scale;
    cur.first_tick_offset = sign * (first - lo) * scale;
    cur.tick_spacing = sign * st * scale;
    cur.outward = side;
    cur.running_offset = 0.0f;
    cur.corner = corner;
    // Ticks, numbers and title stand on the side of the edge away from the box, where the
    // surface cannot cover them.
    {
        float ex = 0, ey = 0, ez = 0, px = 0, py = 0, pz = 0;
        USRWIN(0.0f, 0.0f, 0.0f, ex, ey, ez);
        USRWIN(0.0f, side, 0.0f, px, py, pz);
        const float cx = 0.5f * (edge_x[1] + edge_x[2]), cy = 0.5f * (edge_y[1] + edge_y[2]);
        const float cz = 0.5f * (edge_z[1] + edge_z[2]);
        const float away = (px - ex) * (ex - cx) + (py - ey) * (ey - cy) + (pz - ez) * (ez - cz);
        if (away < 0.0f) cur.outward = -cur.outward;
    }
    // 7. The axis transformation: the edge's frame under the view, in page units.
    SAVTRN(cur.matrix.data());
    TRAN(f.view.data());
    COMP(cur.matrix.data());
    SCAL(1.0f / f.fit, 0);
    // Texts are written along the frame's x axis with its y axis up: turn the frame about its
    // own axes so that they read from left to right on the page (upright, or turned less than
    // a quarter turn) and are not mirrored. The axis line and ticks stay where they are.
    float ox = 0, oy = 0, oz = 0, xx = 0, xy = 0, xz = 0;
    USRWIN(0.0f, 0.0f, 0.0f, ox, oy, oz);
    USRWIN(1.0f, 0.0f, 0.0f, xx, xy, xz);
    const float bx = xx - ox, by = xy - oy;
    if (bx < -kEps || (std::fabs(bx) <= kEps && by < 0.0f)) {
        ROTAD(180.0f, 2);
        cur.length = -cur.length;
        cur.first_tick_offset = -cur.first_tick_offset;
        cur.tick_spacing = -cur.tick_spacing;
    }
    USRWIN(1.0f, 0.0f, 0.0f, xx, xy, xz);
    float yx = 0, yy = 0, yz = 0;
    USRWIN(0.0f, 1.0f, 0.0f, yx, yy, yz);
    if ((xx - ox) * (yy - oy) - (xy - oy) * (yx - ox) < 0.0f) {
        ROTAD(180.0f, 1);
        cur.outward = -cur.outward;
    }
    SAVTRN(cur.matrix.data());
    ENDTRN();
    // 8.
    CURTIC();
    CHREXT();
}

}  // namespace quillane
