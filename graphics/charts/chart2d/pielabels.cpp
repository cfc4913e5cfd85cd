// graphics/charts/chart2d/pielabels.cpp: where a pie segment's label goes: inside the segment
// (level or along the radius) when it fits with the inner distance to the arc and to both
// sides, else outside: along the radius beyond the arc, or beside the pie at the end of a
// leader of a radial and a horizontal leg, with the points of the arrow to the segment.
// Placement only computes; the segment routines draw.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane::chart {

using chart_detail::Chart;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = 0.5f * kPi;
// Corner moves of the side test after which an inside fit is given up.
constexpr int kMaxMoves = 64;

// What placement works with: the segment, the label's box and the distances.
struct Setting {
    float scx, scy, r, c, s, half;
    float bw, bh, t, m, d1, d2, g, ax, oy;
};

// The box corners from the segment frame (x' along (c, s), y' along (-s, c)) to the page.
void ToPage(const Setting& k, const float* xf, const float* yf, PieLabel& label) {
    for (int i = 0; i < 4; ++i) {
        label.x[static_cast<std::size_t>(i)] = k.scx + xf[i] * k.c - yf[i] * k.s;
        label.y[static_cast<std::size_t>(i)] = k.scy + xf[i] * k.s + yf[i] * k.c;
    }
}

// Inside, level text: the box moved out along the mid direction until its outermost corner lies
// on the circle R - d1, then pushed off the sides d1 while that corner stays on the circle.
bool InsideLevel(const Setting& k, float am, PieLabel& label) {
    const float dx[4] = {0.5f * k.bw, -0.5f * k.bw, -0.5f * k.bw, 0.5f * k.bw};
    const float dy[4] = {0.5f * k.bh, 0.5f * k.bh, -0.5f * k.bh, -0.5f * k.bh};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = dx[i] * k.c + dy[i] * k.s;
        y[i] = -dx[i] * k.s + dy[i] * k.c;
    }
    // The corner that points outward, by the quadrant of the mid angle.
    float q = std::fmod(am, 2.0f * kPi);
    if (q < 0.0f) q += 2.0f * kPi;
    const int ref = std::clamp(static_cast<int>(q / kHalfPi), 0, 3);
    const float ri = k.r - k.d1;
    if (std::fabs(y[ref]) >= ri) return false;
    const float shift = std::sqrt(ri * ri - y[ref] * y[ref]) - x[ref];
    for (float& v : x) v += shift;
    for (float v : x)
        if (v < k.d1) return false;

    if (2.0f * k.half < kPi) {
        const float sa = std::sin(k.half), ca = std::cos(k.half);
        bool violated[2] = {false, false};
        int unchanged = 0, moves = 0;
        for (int i = 0; unchanged < 4; i = (i + 1) % 4) {
            if (i == ref) continue;
            const float rho = std::hypot(x[i], y[i]);
            const float t = std::atan2(y[i], x[i]);
            const float sigma = t > 0.0f ? 1.0f : -1.0f;
            const float distance = rho * std::sin(t > 0.0f ? k.half - t : k.half + t);
            if (distance >= 0.99f * k.d1) {
                ++unchanged;
                continue;
            }
            violated[sigma > 0.0f ? 0 : 1] = true;
            if ((violated[0] && violated[1]) || ++moves > kMaxMoves) return false;
            const float delta = k.d1 - distance;
            const float mx = x[ref] + delta * sa, my = y[ref] - delta * sigma * ca;
            const float beta = sigma * (kHalfPi - k.half);
            const float sb = std::sin(beta), cb = std::cos(beta);
            const float u = mx * cb - my * sb;
            if (std::fabs(u) > ri) return false;
            const float along = sigma * std::sqrt(ri * ri - u * u);
            const float ex = u * cb + along * sb - x[ref], ey = -u * sb + along * cb - y[ref];
            for (int j = 0; j < 4; ++j) {
                x[j] += ex;
                y[j] += ey;
            }
            unchanged = 0;
        }
    }
    ToPage(k, x, y, label);
    return true;
}

// Inside, turned text: the box along the radius with its outer corners on the circle R - d1.
bool InsideTurned(const Setting& k, PieLabel& label) {
    const float ri = k.r - k.d1;
    const float hb = 0.5f * k.bh;
    if (hb >= ri) return false;
    const float r0 = std::sqrt(ri * ri - hb * hb) - k.bw;
    if (2.0f * k.half >= kPi) {
        if (r0 < k.d1) return false;
    } else {
        const float rho = std::hypot(hb, r0);
        if (rho < k.d1 || rho * std::sin(k.half - std::atan2(hb, r0)) < k.d1) return false;
    }
    const float x[4] = {r0 + k.bw, r0, r0, r0 + k.bw};
    const float y[4] = {hb, hb, -hb, -hb};
    ToPage(k, x, y, label);
    return true;
}

// Outside, turned text: the box along the radius beyond the circle R + d2, one arrow inward.
void OutsideTurned(const Setting& k, PieLabel& label) {
    const float x[4] = {k.r + k.d2 + k.bw, k.r + k.d2, k.r + k.d2, k.r + k.d2 + k.bw};
    const float y[4] = {0.5f * k.bh, 0.5f * k.bh, -0.5f * k.bh, -0.5f * k.bh};
    ToPage(k, x, y, label);
    label.arrow = true;
    label.start_x = k.scx + (k.r + k.d2 - k.g) * k.c;
    label.start_y = k.scy + (k.r + k.d2 - k.g) * k.s;
    label.tip_x = k.scx + (k.r + k.g) * k.c;
    label.tip_y = k.scy + (k.r + k.g) * k.s;
}

// Outside, level text: the leader's legs by "ARRLEN" and "JUS", the box at its end with the
// corner nearest the pie on the circle R + d2 (unless both legs are given).
void OutsideLevel(const Setting& k, PieLabel& label) {
    const auto& pie = Chart().pie;
    const auto& o = pie.options;
    const bool level = o.box_position == 0 || (o.box_position == 2 && std::fabs(k.c) > std::fabs(k.s));
    // The frame: p along the horizontal leg's axis, q across it.
    const float pc = level ? k.c : k.s, qc = level ? k.s : -k.c;
    const float sg = pc >= 0.0f ? 1.0f : -1.0f;
    const float hq = std::copysign(level ? 0.5f * k.bh : 0.5f * k.bw, qc < 0.0f ? -1.0f : 1.0f);
    const float a = pc * k.r, b = qc * k.r, ro = k.r + k.d2;
    const float scp = level ? k.scx : k.scy;
    const float j = std::fabs(o.justify_distance) > k.r ? std::fabs(o.justify_distance)
                                                          : k.r + 8.0f * k.g;
    const float col = (level ? pie.xc : pie.yc) + sg * j;
    const bool columns = o.justify == 1;
    const int mode = o.leader_mode;
    // Beyond: v lies further from the pie than w along sg.
    auto beyond = [sg](float v, float w) { return sg * (v - w) > 0.0f; };

    float l = 0.0f, hh = 0.0f;
    float kp = 0.0f, kq = 0.0f;
    bool clearance = false;
    if (mode == 3) {
        l = std::max(o.leader1, 0.0f);
        hh = std::max(o.leader2, 0.0f);
    } else if (mode == 2) {
        hh = o.leader1 > 0.0f ? o.leader1 : 2.0f * k.g;
        if (columns) {
            const float e0 = col - sg * hh;
            if (beyond(scp + a, e0)) {
                hh = std::fabs(scp + a - col);
                l = 0.0f;
            } else if (pc != 0.0f) {
                l = (e0 - scp - a) / pc;
            } else {
                l = 2.0f * j;
                hh = std::fabs(scp + a - col);
            }
        } else {
            kp = a + sg * hh;
            kq = b;
            clearance = true;
        }
    } else {
        l = o.leader1 > 0.0f ? o.leader1 : 6.0f * k.g;
        if (columns) {
            const float knee = scp + a + pc * l;
            if (beyond(knee, col) && pc != 0.0f) {
                l = (col - scp - a) / pc;
                hh = 0.0f;
            } else {
                hh = std::fabs(knee - col);
            }
        } else {
            kp = a + pc * l;
            kq = b + qc * l;
            clearance = true;
        }
    }

    if (clearance) {
        float qn = kq - hq;
        auto near_edge = [&] { return qc * qn >= 0.0f ? qn : 0.0f; };
        float qe = near_edge();
        bool horizontal_leg = mode != 2;   // case A; else case B
        if (kp * kp + qe * qe > ro * ro) {
            if (mode == 2) l = 0.0f; else hh = 0.0f;
            horizontal_leg = !horizontal_leg;
            kp = a;
            qn = b - hq;
            qe = near_edge();
        }
        if (horizontal_leg) {
            hh = std::sqrt(std::max(ro * ro - qe * qe, 0.0f)) - std::fabs(kp);
        } else {
            // Across the frame (pc 0) a radial leg cannot reach the circle by its p coordinate;
            // the leg then keeps the length the circle gives.
            const float perp = pc * qn - qc * kp;
            const float straight = pc != 0.0f ? std::fabs((ro - std::fabs(kp)) / pc) : 0.0f;
            if (ro <= std::fabs(perp)) {
                l = straight;
            } else {
                l = std::sqrt(ro * ro - perp * perp) - (pc * kp + qc * qn);
                if (pc != 0.0f && qc * qn < 0.0f && qc * (qn + qc * l) < 0.0f) l = straight;
            }
        }
    }

    // Points: the arc point P, the tip and knee, the leader's end E.
    const float px = k.scx + k.r * k.c, py = k.scy + k.r * k.s;
    const float hx = level ? sg : 0.0f, hy = level ? 0.0f : sg;
    float kx = px + l * k.c, ky = py + l * k.s, tx = 0.0f, ty = 0.0f;
    if (l > k.g) {
        tx = px + k.g * k.c;
        ty = py + k.g * k.s;
    } else {
        kx += (k.g - l) * hx;
        ky += (k.g - l) * hy;
        tx = kx;
        ty = ky;
    }
    const float ex = kx + hh * hx, ey = ky + hh * hy;
    label.tip_x = tx;
    label.tip_y = ty;
    label.knee_x = kx;
    label.knee_y = ky;
    if (hh > k.g) {
        label.arrow = true;
        label.start_x = ex - k.g * hx;
        label.start_y = ey - k.g * hy;
        label.knee_line = l > k.g;
    } else if (l > k.g) {
        label.arrow = true;
        label.start_x = kx - (k.g - hh) * k.c;
        label.start_y = ky - (k.g - hh) * k.s;
    }

    // The box at E.
    float left = 0.0f, bottom = 0.0f;
    if (level) {
        left = sg > 0.0f ? ex : ex - k.bw;
        bottom = ey - 0.5f * k.bh;
    } else {
        left = ex - 0.5f * k.bw;
        bottom = sg > 0.0f ? ey : ey - k.bh;
    }
    label.x = {left + k.bw, left, left, left + k.bw};
    label.y = {bottom + k.bh, bottom + k.bh, bottom, bottom};
}

}  // namespace

PieLabel PiePlaceLabel(float scx, float scy, float am, float half, float w, std::int32_t lines,
                       float h, float r3) {
    auto& pie = Chart().pie;
    auto& o = pie.options;
    // The box width: "BOXWI" mode 1 makes this label's width the minimum of the later ones.
    float width = w;
    if (o.box_width_mode == 2) {
        width = std::max(w, o.box_width);
    } else if (o.box_width_mode == 1) {
        o.box_width = w;
        o.box_width_mode = 2;
    }
    Setting k{};
    k.scx = scx;
    k.scy = scy;
    k.r = pie.r;
    k.c = std::cos(am);
    k.s = std::sin(am);
    k.half = half;
    k.t = static_cast<float>(lines - 1) * h + r3 * h;
    k.m = o.box_distance * h;
    k.bw = width + 2.0f * k.m;
    k.bh = k.t + 2.0f * k.m;
    k.d1 = std::max(o.inner_distance, 0.01f) * h;
    k.d2 = std::max(o.outer_distance, 0.01f) * h;
    k.g = std::min(k.d2 / 8.0f, h / 8.0f);
    const bool rotate = o.rotate == 1;
    k.ax = k.m;
    k.oy = 0.5f * k.t - r3 * h;
    if (rotate && k.c < 0.0f) {
        k.ax = width + k.m;
        k.oy = -k.oy;
    }

    PieLabel label;
    label.bw = k.bw;
    label.bh = k.bh;
    label.shown = true;
    label.turned = rotate;
    if (o.inside != 0) label.inside = rotate ? InsideTurned(k, label) : InsideLevel(k, am, label);
    if (!label.inside) {
        if (o.inside == 2) {
            label.shown = false;
            return label;
        }
        if (rotate) OutsideTurned(k, label); else OutsideLevel(k, label);
    }

    // The anchor of the first line.
    if (rotate) {
        const float mx = 0.5f * (label.x[1] + label.x[2]), my = 0.5f * (label.y[1] + label.y[2]);
        label.anchor_x = mx + k.ax * k.c - k.oy * k.s;
        label.anchor_y = my + k.ax * k.s + k.oy * k.c;
    } else {
        const float left = *std::min_element(label.x.begin(), label.x.end());
        const float middle = 0.25f * (label.y[0] + label.y[1] + label.y[2] + label.y[3]);
        label.anchor_x = left + k.m;
        label.anchor_y = middle + k.oy;
    }
    return label;
}

}  // namespace quillane::chart
