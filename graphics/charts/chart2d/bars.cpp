// graphics/charts/chart2d/bars.cpp: bar charts and histograms: outlined, hatched and filled bars
// standing on the axis system, all drawn by one engine (BARDRW) with an area routine, and the
// box outline they share with the legend samples (BARBOX).
#include <cmath>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;

namespace {

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

}  // namespace

// Code 1 leaves the box without an outline, while the hatching code -1 and the outline-only code 0
// both get one.
void BARBOX(float left, float bottom, float w, float h, std::int32_t code) {
    if (code == 1) return;
    const float x[4] = {left, left + w, left + w, left};
    const float y[4] = {bottom, bottom, bottom + h, bottom + h};
    CHPOLY(x, y, 4, true, Chart().bars.pen);
}

// Data values go through DATELM into page units, so both orientations share one loop and differ
// only in how the four corners are laid out.
void BARDRW(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            float angle, std::int32_t e, std::int32_t code, chart::AreaRoutine area) {
    auto& s = Chart();
    if (!s.page.valid) PAGTRN();
    if (!s.page.valid) return;
    auto& axes = s.axes;
    // Must be set before DATELM runs: positions convert by axis e, bases and ends by the other
    // one, so e = 2 gives {0, 2, 1, 1}.
    axes.data_axis = {0, e, 3 - e, 3 - e};
    const float across = width * s.page.Scale(e);
    float spacing = 0.0f;
    if (code < 0) {
        // The hatch spacing is held in millimetres and area works in page units, so it is scaled
        // once for all bars.
        float xmm = 0, ymm = 0;
        MMLENG("PAGE", xmm, ymm);
        spacing = s.hatching.area_spacing_mm * xmm;
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const float p = DATELM(1, x, i), b = DATELM(2, y1, i), t = DATELM(3, y2, i);
        const float undefined = s.frame.undefined;
        // Tests the unconverted values DATELM kept, since p, b and t may already be in page units.
        // The negated form also skips a bar with a NaN value.
        if (!(axes.last_value[1] < undefined && axes.last_value[2] < undefined &&
              axes.last_value[3] < undefined))
            continue;
        // The bar is centred on its position: p = 100 with across = 16 spans 92 to 108.
        const float lo = p - across / 2.0f, hi = p + across / 2.0f;
        float cx[4], cy[4], xref, yref;
        if (e == 1) {
            cx[0] = lo, cx[1] = hi, cx[2] = hi, cx[3] = lo;
            cy[0] = t, cy[1] = t, cy[2] = b, cy[3] = b;
            xref = p, yref = (b + t) / 2.0f;
        } else {
            cx[0] = b, cx[1] = t, cx[2] = t, cx[3] = b;
            cy[0] = hi, cy[1] = hi, cy[2] = lo, cy[3] = lo;
            xref = (b + t) / 2.0f, yref = p;
        }
        // The hatch lattice passes through the bar's own centre. Code 0 matches neither branch, so
        // area may then be null.
        if (code < 0)
            area(cx, cy, 4, nullptr, 0, xref, yref, spacing, angle, s.bars.pen);
        else if (code >= 1)
            area(cx, cy, 4, nullptr, 0, xref, yref, 0.0f, 0.0f, code);
        // The outline from the rectangle's lower-left corner, whichever way the bar points.
        const float left = std::fmin(cx[0], cx[1]), right = std::fmax(cx[0], cx[1]);
        const float bottom = std::fmin(cy[0], cy[2]), top = std::fmax(cy[0], cy[2]);
        BARBOX(left, bottom, right - left, top - bottom, code);
    }
    // Restores the default axis assignment and unit increments, so a data layout set by the caller
    // lasts for one bar call.
    axes.data_axis = {0, 1, 2, 3};
    for (std::size_t c = 1; c <= 3; ++c) axes.increment[c] = 1;
}

void HACBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            float angle, std::int32_t iaxis) {
    CHRENT(627);
    if (ChrInRange(4, n, 1, 100) && ChrInRange(7, iaxis, 1, 2)) {
        if (angle >= 0.0f) {
            // Hatching is given relative to the bar's length, so 30 degrees becomes 120 on a
            // horizontal bar.
            const float degrees = iaxis == 2 ? angle + 90.0f : angle;
            BARDRW(x, y1, y2, n, width, degrees * kRadiansPerDegree, iaxis, -1, chart::HACPOL);
        } else {
            BARDRW(x, y1, y2, n, width, 0.0f, iaxis, 0, nullptr);
        }
    }
    CHREXT();
}

void PLOBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            std::int32_t iaxis) {
    CHRENT(626);
    // Checking iaxis here reports it as argument 6 of this routine instead of HACBAR's argument 7;
    // the angle of -1 selects outlines only.
    if (ChrInRange(6, iaxis, 1, 2)) HACBAR(x, y1, y2, n, width, -1.0f, iaxis);
    CHREXT();
}

void FILBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            std::int32_t ifill, std::int32_t iaxis) {
    CHRENT(682);
    // The lower limit of 1 keeps ifill out of the codes that BARDRW takes as outline only or
    // hatching.
    if (ChrInRange(4, n, 1, 100) && ChrInRange(6, ifill, 1, 8191) && ChrInRange(7, iaxis, 1, 2))
        BARDRW(x, y1, y2, n, width, 0.0f, iaxis, ifill, chart::FILPOL);
    CHREXT();
}

}  // namespace quillane
