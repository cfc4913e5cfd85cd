// graphics/charts/chart2d/arcs.cpp: arcs as polygons, and the blanked-area store (areas that a
// drawing wants kept free: stored, never emptied, never used to cut a drawing).
#include <algorithm>
#include <cmath>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;

// Writes the arc's points from start through sweep (radians), then the centre. A segments value of
// 2 or more is taken as points per full circle; otherwise that number comes from the tolerance.
void chart_detail::ArcPointsWith(std::int32_t segments, float tolerance, float xc, float yc,
                                 float r, float start, float sweep, std::int32_t max, float* xs,
                                 float* ys, std::int32_t& count) {
    count = 0;
    if (max <= 0) return;
    const std::int32_t e = max - 1;   // one slot for the centre
    std::int32_t s = segments;
    float h = tolerance;
    if (s <= 1) {
        s = 0;
        float window[6] = {};
        DATWIN(window);
        const float g = (window[1] - window[0]) * 1.0e-5f;
        if (g > h) h = 30.0f * g;
        if (0.5f * r >= h) {
            // q is the tangent of half the angle of a chord that strays h from the circle, so pi
            // over its arctangent gives the segments per circle. At 0.4816 that is about 7, the
            // minimum applied below.
            const float q = std::sqrt((2.0f * r - h) * h) / (r - h);
            if (q <= 0.4816f) s = Truncate(3.14159f / std::atan(q) + 0.9999f);
        }
        s = std::max(s, 7);
    }
    std::int32_t n = Truncate(std::fabs(sweep) * static_cast<float>(s) / 6.2832f + 0.99999f);
    // Both end points count among the n, so a quarter circle at s = 36 gets 9 points and 8 steps.
    // With max = 1 only the centre is written.
    n = std::min(std::max(n, 3), e);
    // The points by rotating the first one step by step.
    float dx = r * std::cos(start), dy = r * std::sin(start);
    const float step = n > 1 ? sweep / static_cast<float>(n - 1) : 0.0f;
    const float c = std::cos(step), sn = std::sin(step);
    for (std::int32_t k = 0; k < n; ++k) {
        xs[k] = xc + dx;
        ys[k] = yc + dy;
        const float t = dx * c - dy * sn;
        dy = dx * sn + dy * c;
        dx = t;
    }
    xs[n] = xc;
    ys[n] = yc;
    count = n + 1;
}

void ARCPTS(float xc, float yc, float r, float start, float sweep, std::int32_t max, float* xs,
            float* ys, std::int32_t& count) {
    std::int32_t segments = 0;
    float tolerance = 0.0f;
    DATCIR(segments, tolerance);
    chart_detail::ArcPointsWith(segments, tolerance, xc, yc, r, start, sweep, max, xs, ys, count);
}

// Returns 0 for a nonzero mode even if BLAADP refuses the area.
std::int32_t BLACHK(const float* x, const float* y, std::int32_t n, std::int32_t mode) {
    if (mode == 0) return 1;
    BLAADP(x, y, n);
    return 0;
}

std::int32_t BLAADP(const float* x, const float* y, std::int32_t n) {
    auto& b = Chart().blank;
    if (n < 1) return 1;
    // An area takes n + 2 slots, so this keeps the last one within kBlankPoints; the 64-bit sum
    // cannot overflow for a large n.
    if (b.areas >= chart_detail::kBlankAreas || std::int64_t{b.points} + n >= chart_detail::kBlankPoints - 1) {
        if (!b.overflow_reported) {
            b.overflow_reported = true;
            chart_detail::ChrSignal(672, b.areas - chart_detail::kBlankAreas);
        }
        return 1;
    }
    const auto area = static_cast<std::size_t>(++b.areas);
    b.kind[area] = 1;
    // Slots count from 1. With points = 0 and n = 4, the bounding box takes slots 1 and 2, the
    // corners 3 to 6, and the next area starts at 7.
    b.first[area] = b.points + 1;
    b.count[area] = n;
    b.flag[area] = -1;
    float xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
    for (std::int32_t i = 1; i < n; ++i) {
        xmin = std::min(xmin, x[i]);
        xmax = std::max(xmax, x[i]);
        ymin = std::min(ymin, y[i]);
        ymax = std::max(ymax, y[i]);
    }
    auto slot = static_cast<std::size_t>(b.points + 1);
    b.x[slot] = xmin;
    b.y[slot] = ymin;
    b.x[slot + 1] = xmax;
    b.y[slot + 1] = ymax;
    for (std::int32_t i = 0; i < n; ++i) {
        b.x[slot + 2 + static_cast<std::size_t>(i)] = x[i];
        b.y[slot + 2 + static_cast<std::size_t>(i)] = y[i];
    }
    b.points += n + 2;
    return 0;
}

}  // namespace quillane
