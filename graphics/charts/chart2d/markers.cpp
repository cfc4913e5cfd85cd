// graphics/charts/chart2d/markers.cpp: what the chart package puts at single points: markers
// drawn as strokes from the marker tables (MARDRW), markers and lines at data points (PLOMAR,
// PLOTAB) with the data access they share (DATELM, DATRST), and arrows (PLARRW).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;

namespace {

// A marker shape as stroke words op x 10000 + gx x 100 + gy on the 0..80 grid centred on
// (40, 40): op 0 collects the grid point, 1 collects it and draws the stroke open, 2 collects
// it and draws the stroke closed (filled first in a filled part).
struct Shape {
    std::int32_t count;
    std::array<std::int32_t, 16> words;
};

constexpr Shape kShapes[25] = {
    {4, {2020, 2060, 6060, 26020}},   // 0 small square
    {3, {620, 7420, 24080}},   // 1 triangle, apex up
    {4, {0, 8000, 8080, 20080}},   // 2 large square
    {4, {4000, 8040, 4080, 20040}},   // 3 diamond
    {16, {325, 1212, 2503, 4000, 5503, 6812, 7725, 8040, 7755, 6868, 5577, 4080, 2577, 1268, 355, 20040}},   // 4 circle (16 corners)
    {4, {4015, 8040, 4065, 20040}},   // 5 flat rhombus
    {3, {6540, 4080, 21540}},   // 6 upper part of a triangle
    {4, {4000, 14080, 40, 18040}},   // 7 plus
    {4, {0, 18080, 80, 18000}},   // 8 large cross
    {5, {620, 4040, 17420, 4040, 14080}},   // 9 three-armed star
    {4, {2020, 16060, 2060, 16020}},   // 10 small cross
    {4, {1212, 16868, 1268, 16812}},   // 11 medium cross
    {4, {40, 18040, 4065, 14015}},   // 12 plus with short vertical arm
    {4, {3838, 4238, 4242, 23842}},   // 13 dot
    {3, {6340, 4080, 21740}},   // 14 upper half of triangle 1
    {4, {1740, 620, 7420, 26340}},   // 15 lower half of triangle 1
    {4, {8040, 8080, 80, 20040}},   // 16 upper half of square 2
    {6, {0, 8000, 4040, 8080, 80, 24040}},   // 17 hourglass
    {12, {6868, 5577, 4080, 2577, 1268, 4040, 1212, 2503, 4000, 5503, 6812, 24040}},   // 18 two opposite circle sectors
    {3, {620, 4020, 24080}},   // 19 left half of triangle 1
    {3, {4020, 7420, 24080}},   // 20 right half of triangle 1
    {3, {8040, 4065, 20040}},   // 21 upper half of rhombus 5
    {3, {8040, 4080, 20040}},   // 22 upper half of diamond 3
    {9, {8040, 7755, 6868, 5577, 4080, 2577, 1268, 355, 20040}},   // 23 upper half of circle 4
    {0, {}},   // 24 empty
};

// Marker types 0..89: shape first x 100 + shape second, the first part absent when 0. A shape
// number above 24 is shape (number mod 25) turned by (number div 25) quarter turns.
constexpr std::int32_t kCodes[90] = {
    0,  1,    51,   7,    8,    2,    3,    4,    708,  703,    //  0-9
    700,  901,  5951, 1205, 3730, 702,  703,  704,  904,  5904,   // 10-19
    800,  901,  5951, 5,    30,   802,  1003, 1104, 104,  5104,   // 20-29
    1300, 1301, 1351, 1305, 1330, 1302, 1303, 1304, 504,  3004,   // 30-39
    0,    1,    51,   5,    30,   2,    3,    4,    1702, 4202,   // 40-49
    0,    1401, 6551, 2105, 630,  1602, 2203, 2304, 1804, 4304,   // 50-59
    0,    1501, 6451, 7105, 5630, 6602, 7203, 7304, 104,  5104,   // 60-69
    0,    1901, 7051, 8105, 9630, 9102, 9703, 9804, 504,  3004,   // 70-79
    0,    2001, 6951, 3105, 4630, 4102, 4703, 4804, 502,  3002,   // 80-89
};


// The marker of type m: its code and whether its first part is filled.
void Resolve(std::int32_t m, std::int32_t& code, bool& filled) {
    const std::int32_t b = m % 100;
    if (b <= 89) {
        code = kCodes[b];
        filled = b >= 40 || (m >= 100 && b <= 7);
    } else {
        code = kCodes[0];
        filled = m >= 100;
    }
}

// Draws shape number (0..99) of the marker centred on (x, y) with grid unit g.
void DrawShape(std::int32_t number, bool filled, float x, float y, float g) {
    const Shape& shape = kShapes[number % 25];
    const std::int32_t turns = number / 25;
    std::vector<float> sx, sy;
    for (std::int32_t k = 0; k < shape.count; ++k) {
        const std::int32_t word = shape.words[static_cast<std::size_t>(k)];
        const std::int32_t op = word / 10000;
        float u = static_cast<float>(word / 100 % 100 - 40) * g;
        float t = static_cast<float>(word % 100 - 40) * g;
        for (std::int32_t q = 0; q < turns; ++q) {   // a quarter turn: (u, t) -> (t, -u)
            const float was = u;
            u = t;
            t = -was;
        }
        sx.push_back(x + u);
        sy.push_back(y + t);
        if (op == 0) continue;
        const auto n = static_cast<std::int32_t>(sx.size());
        if (op == 2 && filled) {
            auto& h = Chart().hatching;
            const chart_detail::Hatching caller = h;
            h.nrep1 = 1;
            h.nrep2 = 0;
            float xmm = 0, ymm = 0;
            MMLENG("PAGE", xmm, ymm);
            chart::HACPOL(sx.data(), sy.data(), n, nullptr, 0, sx[0], sy[0],
                          h.marker_spacing_mm * xmm, 0.0f, 1);
            h = caller;
        }
        CHPOLY(sx.data(), sy.data(), n, op == 2, 1);
        sx.clear();
        sy.clear();
    }
}

}  // namespace

std::int32_t USRMAR(std::int32_t, std::int32_t*, std::int32_t) { return 0; }

void MARDRW(std::int32_t itype, float x, float y, float& size) {
    std::int32_t code = 0;
    bool filled = false;
    if (itype < 0) {
        std::int32_t words[1];
        USRMAR(itype, words, 0);   // defines nothing: type 0, outlined
    } else {
        Resolve(itype, code, filled);
    }
    if (size < 0.0f) {
        float current = 0;
        DATMAR(current);
        float xmm = 0, ymm = 0;
        float mm = 3.0f;
        if (current != 0.0f) {
            MMLENG("NDC", xmm, ymm);
            mm = current / xmm;
        }
        MMLENG("PAGE", xmm, ymm);
        size = mm * xmm;
    }
    const float g = size / 80.0f;
    if (code >= 100) {
        DrawShape(code / 100, filled, x, y, g);
        filled = false;
    }
    DrawShape(code % 100, filled, x, y, g);
}

float DATELM(std::int32_t icoord, const float* array, std::int32_t i) {
    auto& s = Chart();
    const auto c = static_cast<std::size_t>(icoord);
    const std::int32_t step = s.axes.increment[c];
    const float value = step != 0 ? array[static_cast<std::ptrdiff_t>(i - 1) * step]
                                   : array[0] + static_cast<float>(i - 1) * s.axes.spacing[c];
    s.axes.last_value[c] = value;
    const std::int32_t axis = icoord <= 3 ? s.axes.data_axis[c] : 0;
    if (!(value < s.frame.undefined) || axis == 0) return value;
    return value * s.page.Scale(axis) + s.page.Offset(axis);
}

void DATRST() {
    auto& s = Chart();
    for (std::size_t c = 1; c <= 4; ++c) s.axes.increment[c] = 1;
    CHPEN(0.0f, 0.0f, -1);
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    CHPEN(s.page.to[1], y, 0);
}

namespace {

// The page transformation brought up to date for drawing data; false when an axis is missing.
bool PageReady() {
    auto& p = Chart().page;
    if (!p.valid) PAGTRN();
    return p.valid;
}

bool Defined(float value) { return value < Chart().frame.undefined; }

}  // namespace

void PLOMAR(const float* x, const float* y, std::int32_t n, std::int32_t mtype) {
    CHRENT(624);
    if (chart_detail::ChrInRange(3, n, 1, 10000) && chart_detail::ChrInRange(4, mtype, -255, 255) &&
        PageReady()) {
        float size = -1.0f;
        float xl = 0.5f, yl = 0.5f;
        for (std::int32_t i = 1; i <= n; ++i) {
            const float xp = DATELM(1, x, i), yp = DATELM(2, y, i);
            if (!Defined(xp) || !Defined(yp)) continue;
            MARDRW(mtype, xp, yp, size);
            xl = xp;
            yl = yp;
        }
        LINE(xl, yl, 0);
        DATRST();
    }
    CHREXT();
}

void PLOTAB(const float* x, const float* y, std::int32_t n, std::int32_t lkind) {
    CHRENT(621);
    if (chart_detail::ChrInRange(3, n, 1, 10000) && PageReady()) {
        std::int32_t pen = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            const float xp = DATELM(1, x, i), yp = DATELM(2, y, i);
            if (Defined(xp) && Defined(yp)) {
                CHPEN(xp, yp, pen);
                pen = lkind;
            } else {
                pen = 0;
            }
        }
        DATRST();
    }
    CHREXT();
}

void PLARRW(float x1, float y1, float x2, float y2, float headlen, float headwid, bool filled) {
    CHRENT(694);
    std::int32_t ints[1];
    float chars[2] = {};
    DATCHR(ints, 0, chars, 2);
    float xmm = 0, ymm = 0;
    MMLENG("PAGE", xmm, ymm);
    const std::int32_t pen = Chart().hatching.arrow_pen;
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 0.1f * xmm);
    const float ux = dx / length, uy = dy / length;
    float head = headlen * chars[1];
    const bool shaft = head < length;
    if (!shaft) head = length;
    const float half = 0.5f * headwid * head;
    const float bx = x1 + ux * (length - head), by = y1 + uy * (length - head);
    if (filled) {
        const float step = Chart().hatching.marker_spacing_mm * ymm;
        bool outward = true;
        for (float c = -half + step; c < half; c += step) {
            const float along = length - std::fabs(c) * head / half;
            float lx[2] = {bx - c * uy, x1 + along * ux - c * uy};
            float ly[2] = {by + c * ux, y1 + along * uy + c * ux};
            if (!outward) {
                std::swap(lx[0], lx[1]);
                std::swap(ly[0], ly[1]);
            }
            CHPOLY(lx, ly, 2, false, pen);
            outward = !outward;
        }
    }
    const float hx[3] = {x2, bx + half * uy, bx - half * uy};
    const float hy[3] = {y2, by - half * ux, by + half * ux};
    CHPOLY(hx, hy, 3, true, pen);
    if (shaft) {
        const float sx[2] = {bx, x1}, sy[2] = {by, y1};
        CHPOLY(sx, sy, 2, false, pen);
    }
    CHREXT();
}

}  // namespace quillane
