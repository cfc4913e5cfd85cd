// graphics/charts/chart2d/axislines.cpp: the current axis, which numbers, titles and grids are
// drawn for: its selection (SELAX), its placement and line with ticks (AXIS, AXLINE), and the
// same line and ticks drawn through the core's transformations for the surface package's axes
// (CURTIC).
//
// The current axis has a frame of its own: a first coordinate along the axis from its start and
// a second across it, mapped to the page by the axis matrix, and a running offset across the
// axis at which the next annotation starts. Every annotation moves the running offset outward;
// when the axis stops being current on side 1 or 2, the offset is kept as the last offset of
// that axis and side, so that the next axis drawn there (AXIS mode 2) starts beyond it.
#include <cmath>
#include <cstdint>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;

namespace {

// The page point of the axis-frame point (u, v).
void AxisToPage(const VxMatrix& m, float u, float v, float& x, float& y) {
    x = m[0] * u + m[4] * v + m[12];
    y = m[1] * u + m[5] * v + m[13];
}

// Tick length across the axis: half a character height, outward. Refreshes the width and height
// of the text copy from the core.
float TickLength() {
    auto& s = Chart();
    std::int32_t none[1] = {};
    float text[10] = {};
    DATCHR(none, 0, text, 10);
    s.numbers.text[0] = text[0];
    s.numbers.text[1] = text[1];
    return 0.5f * s.current.outward * text[1];
}

// The page position of the axis on its side: the bottom or top edge for the x axis, the left or
// right edge for the y axis.
float EdgeOfSide(std::int32_t axis, std::int32_t side) {
    const auto& page = Chart().page;
    const auto other = static_cast<std::size_t>(axis == 1 ? 2 : 1);
    return side == 1 ? page.from[other] : page.to[other];
}

// Puts the axis start column of the current axis matrix at position across the axis.
void PlaceAxis(float position) {
    auto& cur = Chart().current;
    cur.matrix[cur.axis == 1 ? 13 : 12] = position;
}

}  // namespace

void chart_detail::SaveRunningOffset() {
    auto& cur = Chart().current;
    if (cur.axis >= 1 && cur.axis <= 3 && (cur.side == 1 || cur.side == 2))
        cur.last_offset[static_cast<std::size_t>(cur.axis)][static_cast<std::size_t>(cur.side)] =
            cur.running_offset;
}

void SELAX(std::int32_t k) {
    CHRENT(603);
    chart_detail::SaveRunningOffset();
    if (k != 1 && k != 2 && k != -1 && k != -2) {
        Chart().current.axis = 0;
        chart_detail::ChrSignal(113, k, 1);
        CHREXT();
        return;
    }
    auto& s = Chart();
    auto& cur = s.current;
    const std::int32_t axis = k > 0 ? k : -k;
    const std::int32_t side = k > 0 ? 1 : 2;
    const auto a = static_cast<std::size_t>(axis);
    cur.axis = axis;
    cur.corner = 0;
    cur.side = side;
    // Side 1 annotates the x axis downward and the y axis to the left; side 2 the other way.
    cur.outward = (axis == 1) == (side == 1) ? -1.0f : 1.0f;
    cur.running_offset = cur.last_offset[a][static_cast<std::size_t>(side)];
    // Along the axis: page +x (x axis) or +y (y axis); across it: page +y or -x.
    cur.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (axis == 1) {
        cur.matrix[12] = s.page.from[1];
    } else {
        cur.matrix[0] = 0.0f;
        cur.matrix[1] = 1.0f;
        cur.matrix[4] = -1.0f;
        cur.matrix[5] = 0.0f;
        cur.matrix[13] = s.page.from[2];
    }
    PlaceAxis(EdgeOfSide(axis, side));
    // The tick layout as the page transformation last computed it.
    cur.start = s.axes.start[a];
    cur.end = s.axes.end[a];
    cur.step = s.axes.step[a];
    cur.first_tick = s.page.first_tick[a];
    cur.first_tick_offset = s.page.first_tick_offset[a];
    cur.tick_spacing = s.page.tick_spacing[a];
    cur.tick_count = s.page.tick_count[a];
    cur.length = s.page.to[a] - s.page.from[a];
    cur.origin = true;
    CHREXT();
}

void AXIS(std::int32_t mode, std::int32_t k) {
    CHRENT(610);
    auto& s = Chart();
    if (!s.page.valid) PAGTRN();
    if (!s.page.valid || !chart_detail::ChrInRange(1, mode, -3, 3)) {
        CHREXT();
        return;
    }
    std::int32_t m = mode < 0 ? -mode : mode;
    if (m == 3) m = 0;
    SELAX(k);
    auto& cur = s.current;
    if (cur.axis != 1 && cur.axis != 2) {   // SELAX refused k
        CHREXT();
        return;
    }
    const auto a = static_cast<std::size_t>(cur.axis);
    const auto side = static_cast<std::size_t>(cur.side);
    float position = EdgeOfSide(cur.axis, cur.side);
    if (m == 0) {
        float x = 0, y = 0, z = 0;
        DATUSR(x, y, z);
        cur.side = 0;
        cur.running_offset = 0.0f;
        position = cur.axis == 1 ? y : x;
    } else {
        if (m == 2 && !cur.drawn[a][side]) {
            chart_detail::ChrSignal(642, 2);
            m = 1;
        }
        if (m == 1) {
            cur.drawn[a][side] = true;
            cur.last_offset[a][side] = 0.0f;
            cur.running_offset = 0.0f;
        }
    }
    PlaceAxis(position);
    if (mode >= 0) AXLINE();
    CHREXT();
}

void AXLINE() {
    auto& cur = Chart().current;
    const float g = TickLength();
    const float ro = cur.running_offset;
    float x[2], y[2];
    AxisToPage(cur.matrix, cur.length, ro, x[0], y[0]);
    AxisToPage(cur.matrix, 0.0f, ro, x[1], y[1]);
    CHPOLY(x, y, 2, false, 1);
    for (std::int32_t i = 1; i <= cur.tick_count; ++i) {
        const float t = cur.first_tick_offset + static_cast<float>(i - 1) * cur.tick_spacing;
        AxisToPage(cur.matrix, t, ro, x[0], y[0]);
        AxisToPage(cur.matrix, t, ro + g, x[1], y[1]);
        CHPEN(x[0], y[0], 0);
        CHPEN(x[1], y[1], 1);
    }
    cur.running_offset = ro + g;
}

void CURTIC() {
    auto& cur = Chart().current;
    const float g = TickLength();
    cur.origin = false;
    BGNTRN();
    MODTRN(0);
    COMP(cur.matrix.data());
    LINE3(0.0f, cur.running_offset, 0.0f, 0);
    LINER(cur.length, 0.0f, 1);
    LINE(cur.first_tick_offset, cur.running_offset, 0);
    for (std::int32_t i = 1; i <= cur.tick_count; ++i) {
        LINER(0.0f, g, 1);
        LINER(cur.tick_spacing, -g, 0);
    }
    cur.running_offset += g;
    ENDTRN();
}

}  // namespace quillane
