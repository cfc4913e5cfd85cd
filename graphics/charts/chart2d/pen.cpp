// graphics/charts/chart2d/pen.cpp: the chart pen, the chart polyline and the rectangle: every
// line the chart packages draw in page coordinates goes through the core's LINE from here.
#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

void CHPEN(float x, float y, std::int32_t code) {
    if (code == -1) return;
    LINE(x, y, code);
    auto& pen = chart_detail::Chart().pen;
    pen.x = x;
    pen.y = y;
}

void CHPOLY(const float* x, const float* y, std::int32_t n, bool closed, std::int32_t pen) {
    if (n < 1) return;
    LINE(x[0], y[0], 0);
    for (std::int32_t i = 1; i < n; ++i) LINE(x[i], y[i], pen);
    if (closed) LINE(x[0], y[0], pen);
}

void PLOREC(float x1, float x2, float y1, float y2, std::int32_t pen) {
    CHRENT(676);
    if (pen != 0 && chart_detail::ChrInRange(5, pen, 1, 255)) {
        const float x[5] = {(x1 + x2) / 2.0f, x2, x2, x1, x1};
        const float y[5] = {y1, y1, y2, y2, y1};
        CHPOLY(x, y, 5, true, pen);
    }
    CHREXT();
}

}  // namespace quillane
