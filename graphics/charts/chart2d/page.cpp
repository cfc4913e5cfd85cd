// graphics/charts/chart2d/page.cpp: page ranges, the page transformation between plot and page
// coordinates with the tick layout of the x and y axes, and millimetre lengths on the device.
//
// The transformation is computed lazily: DEFPAG (and a new axis definition) marks it out of
// date, PAGTRN recomputes the directions whose page or axis changed. Nothing else invalidates
// it: the core's window and viewport play no part in it.
#include <cmath>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrSignal;

void DEFPAG(float from, float to, std::int32_t d) {
    CHRENT(600);
    auto& s = Chart();
    auto& cur = s.current;
    chart_detail::SaveRunningOffset();
    CHRARG(3);
    ARGRNG(d, 1, 3);
    if (d < 1 || d > 3) {
        CHREXT();
        return;
    }
    if (!(from < to)) {
        if (!ChrSignal(623, 0, 2)) {
            CHREXT();
            return;
        }
    }
    s.page.valid = false;
    cur.axis = 0;
    const auto k = static_cast<std::size_t>(d);
    s.page.from[k] = from;
    s.page.to[k] = to;
    s.page.page_changed[k] = true;
    CHREXT();
}

void PAGTRN() {
    auto& s = Chart();
    auto& p = s.page;
    const auto& ax = s.axes;
    for (int j = 1; j <= 2; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (!p.axis_defined[k]) {
            ChrSignal(613, j);
            return;
        }
        if (!p.axis_changed[k] && !p.page_changed[k]) continue;
        const float start = ax.start[k], end = ax.end[k], step = ax.step[k];
        const float scale = (p.to[k] - p.from[k]) / (end - start);
        p.Scale(j) = scale;
        p.Offset(j) = p.from[k] - start * scale;
        p.axis_changed[k] = false;
        p.page_changed[k] = false;
        p.tick_spacing[k] = step * scale;
        // The first multiple of the step at or beyond the start, allowing for rounding in the
        // stored start.
        const float g = start / step;
        float h = std::fabs(g) > 1000.0f ? 0.99f : 0.9999f;
        if (g < 0.0f) h -= 1.0f;
        const float first =
            std::fabs(g) < 32000.0f ? static_cast<float>(chart_detail::Truncate(g + h)) * step : start;
        p.first_tick[k] = first;
        p.tick_count[k] = chart_detail::Truncate((end - first) / step + 1.0001f);
        p.first_tick_offset[k] = scale * (first - start);
    }
    p.valid = true;
}

void PLOPAG(float xplot, float yplot, float& xpage, float& ypage) {
    CHRENT(650);
    auto& p = Chart().page;
    if (!p.valid) PAGTRN();
    if (p.valid) {
        xpage = p.Scale(1) * xplot + p.Offset(1);
        ypage = p.Scale(2) * yplot + p.Offset(2);
    }
    CHREXT();
}

void PAGPLO(float xpage, float ypage, float& xplot, float& yplot) {
    CHRENT(651);
    auto& p = Chart().page;
    if (!p.valid) PAGTRN();
    if (p.valid) {
        xplot = (xpage - p.Offset(1)) / p.Scale(1);
        yplot = (ypage - p.Offset(2)) / p.Scale(2);
    }
    CHREXT();
}

namespace {

// Lengths in NDC of one step along x and along y from the page (user) origin.
void PageSteps(float dx, float dy, float& lx, float& ly) {
    float ndc[3][3];
    const float points[3][2] = {{0.0f, 0.0f}, {dx, 0.0f}, {0.0f, dy}};
    for (int i = 0; i < 3; ++i) {
        float wx = 0, wy = 0, wz = 0;
        USRWIN(points[i][0], points[i][1], 0.0f, wx, wy, wz);
        WINNDC(wx, wy, wz, ndc[i][0], ndc[i][1], ndc[i][2]);
    }
    lx = std::hypot(ndc[1][0] - ndc[0][0], ndc[1][1] - ndc[0][1]);
    ly = std::hypot(ndc[2][0] - ndc[0][0], ndc[2][1] - ndc[0][1]);
}

// Units per millimetre for a unit step of NDC length l on a device of metres per NDC unit.
float PerMillimetre(float metres, float l) {
    const float device = metres * l;
    return device == 0.0f ? 1.0e6f : 0.001f / metres / l;
}

}  // namespace

void MMLENG(std::string_view unit, float& xmm, float& ymm) {
    CHRENT(699);
    static constexpr std::string_view kUnits = "PLOPAGWINNDC";
    static constexpr std::string_view kTable[4] = {kUnits.substr(0, 3), kUnits.substr(3, 3),
                                                   kUnits.substr(6, 3), kUnits.substr(9, 3)};
    const std::int32_t which = OPTMAT(kTable, 4, unit);
    if (which == 0) {
        chart_detail::ChrSignal(682, -1, 1);
        CHREXT();
        return;
    }
    std::int32_t code = 0;
    float description[4] = {};
    DATDEV(&code, 1, description, 4);
    const float metres = description[3];
    float lx = 1.0f, ly = 1.0f;
    switch (which) {
    case 1: {   // plot: the page lengths of one plot unit, then as for the page
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PLOPAG(0.0f, 0.0f, x0, y0);
        PLOPAG(1.0f, 1.0f, x1, y1);
        PageSteps(x1 - x0, y1 - y0, lx, ly);
        break;
    }
    case 2:
        PageSteps(1.0f, 1.0f, lx, ly);
        break;
    case 3: {
        float a[3], b[3];
        WINNDC(1.0f, 1.0f, 0.0f, a[0], a[1], a[2]);
        WINNDC(0.0f, 0.0f, 0.0f, b[0], b[1], b[2]);
        lx = a[0] - b[0];
        ly = a[1] - b[1];
        break;
    }
    default:
        break;
    }
    xmm = PerMillimetre(metres, lx);
    ymm = PerMillimetre(metres, ly);
    CHREXT();
}

}  // namespace quillane
