// graphics/charts/chart2d/axistitles.cpp: the title of the current axis (AXTIT), written beyond
// its numbers at the far end of the axis, along or across it; and grids across the whole plot
// area at the ticks of the current axis and between them (AXGRD, AXGGRD, GRDLIN): lines, dots
// or markers, evenly spaced on a linear axis, at 2 to 9 within each decade on a decade axis.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;

namespace {

// AXGRD and AXGGRD: n positions per tick interval, drawn with pen (0 draws nothing and needs no
// current axis).
void Grid(std::int32_t routine, std::int32_t n, std::int32_t pen, float span, std::int32_t kind) {
    CHRENT(routine);
    if (!ChrInRange(1, n, 1, 100) || !ChrInRange(2, pen, -1, 255) || pen == 0) {
        CHREXT();
        return;
    }
    const std::int32_t axis = Chart().current.axis;
    if (axis < 1 || axis > 3) {
        ChrSignal(633, 0);
    } else {
        GRDLIN(span / static_cast<float>(n), n, axis, pen, kind);
    }
    CHREXT();
}

}  // namespace

void AXTIT(std::string_view title) {
    CHRENT(614);
    auto& cur = Chart().current;
    if (cur.axis < 1 || cur.axis > 3) {
        ChrSignal(633, 0);
        CHREXT();
        return;
    }
    auto& text = Chart().numbers.text;
    std::int32_t none[1] = {};
    DATCHR(none, 0, text.data(), 10);
    const float sine = text[4], cosine = text[5];
    if (std::fabs(cosine) > 0.05f && std::fabs(cosine) < 0.95f) {
        ChrSignal(651, 0);
        CHREXT();
        return;
    }
    std::string written(title.substr(0, static_cast<std::size_t>(TXTLEN(title))));
    if (written.empty()) written.push_back(' ');
    float longest = 0.0f;
    std::int32_t lines = 1;
    DATCXC(written, longest, lines);
    const auto c = static_cast<float>(lines);

    const float d = text[1] * cur.outward;
    const float o = cur.running_offset + 0.25f * d;
    const float f = text[3];
    const float x = cur.length;
    float across = o, jx = 0.0f, jy = 0.0f;
    if (std::fabs(sine) < 0.5f) {
        // Along the axis, ending at its far end.
        jx = cur.length * cosine >= 0.0f ? 1.0f : 0.0f;
        jy = (f - (c - 1.0f)) / 2.0f;
        across = o + 0.5f * (f + c - 1.0f) * d;
        cur.running_offset = o + (f + c - 1.0f) * d;
    } else {
        // Across the axis, running outward from the offset.
        jx = cur.outward * sine > 0.0f ? 0.0f : 1.0f;
        jy = sine * cur.length < 0.0f ? f : -(c - 1.0f);
        cur.running_offset = o + longest * cur.outward;
    }
    CJUST(jx, jy);
    BGNTRN();
    MODTRN(0);
    COMP(cur.matrix.data());
    LINE3(x, across, 0.0f, 0);
    CHARC(written);
    ENDTRN();
    cur.running_offset += 0.5f * d;
    CJUST(text[8], text[9]);
    CHREXT();
}

void AXGRD(std::int32_t n, std::int32_t pen) { Grid(617, n, pen, 1.0f, 1); }

void AXGGRD(std::int32_t n, std::int32_t pen) { Grid(618, n, pen, 9.0f, 2); }

void GRDLIN(float fraction, std::int32_t n, std::int32_t axis, std::int32_t pen,
            std::int32_t kind) {
    if (axis != 1 && axis != 2) return;
    const auto& s = Chart();
    const auto& cur = s.current;
    const auto other = static_cast<std::size_t>(3 - axis);
    const float c = s.page.from[1];
    const float d0 = s.page.from[2];
    const float extent = s.page.to[other] - s.page.from[other];
    const float limit = cur.length + 0.001f;
    const float spacing = cur.tick_spacing;
    float t = s.page.tick_spacing[other];
    const std::int32_t crossings = s.page.tick_count[other];
    const bool lines = pen != 2 && pen != -1;
    float e = extent;

    // The page point at position u along the axis and v across the plot area.
    auto at = [&](float u, float v, float& x, float& y) {
        x = axis == 1 ? c + u : c + v;
        y = axis == 1 ? d0 + v : d0 + u;
    };
    auto draw = [&](float u) {
        const float v = std::max(e, 0.0f);
        float x[2], y[2];
        if (lines) {
            at(u, v, x[0], y[0]);
            at(u, v - e, x[1], y[1]);
            CHPOLY(x, y, 2, false, pen);
            if (pen == 1) e = -e;
            return;
        }
        for (std::int32_t k = 0; k < crossings; ++k) {
            at(u, v - static_cast<float>(k) * t, x[0], y[0]);
            if (pen == 2) {
                x[1] = x[0];
                y[1] = y[0];
                CHPOLY(x, y, 2, false, 1);
            } else {
                float size = -1.0f;
                MARDRW(3, x[0], y[0], size);
            }
        }
        e = -e;
        t = -t;
    };

    // Interval by interval from the one before the first tick; a spacing that does not move the
    // interval on (an axis whose ticks were never laid out) draws nothing.
    float b = cur.first_tick_offset - spacing;
    if (!(b + spacing > b)) return;
    while (b <= limit) {
        for (std::int32_t i = 1; i <= n; ++i) {
            const float step = static_cast<float>(i - 1) * fraction;
            float u = b;
            if (kind == 1) {
                u = b + step * spacing;
            } else if (i > 1) {
                const float g = std::log10(1.0f + step);
                u = b + (cur.step < 0.0f ? 1.0f - g : g) * spacing;
            }
            if (u >= 0.0f && u <= limit) draw(u);
        }
        if (!(b + spacing > b)) break;
        b += spacing;
    }
}

}  // namespace quillane
