// kestra/logo.cpp: the program's logo in the title block: its box (ZEVSIZ), and the outline
// drawn into the box as filled shapes built from straight lines and cubic Bezier curves (ZEVOUT
// and its outline routines), thinned to the resolution of the current device.
//
// The logo is our own: a wave breaking to the left over a smaller wave in front of it, a hollow
// in the curl, and a bar beneath, in logo units (the box spans 8..384 x 12..600).
#include <algorithm>
#include <cmath>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr float kLogoLeft = 8, kLogoBottom = 12, kLogoWidth = 376, kLogoHeight = 588;

// One step of the outline: 'M' starts a shape at (p0, p1); 'L' a straight line to (p0, p1);
// 'C' a cubic Bezier curve with control points (p0, p1), (p2, p3) to (p4, p5); 'F' fills the
// shape in colour p0 (1, 2 or 3).
struct Step {
    char op;
    float p[6];
};

constexpr Step kOutline[] = {
    // The bar.
    {'M', {8, 12}}, {'L', {384, 12}}, {'L', {384, 76}}, {'L', {8, 76}}, {'F', {2}},
    // The large wave: rising from the right, its crest curling over to the left.
    {'M', {8, 100}}, {'L', {384, 100}}, {'L', {384, 250}},
    {'C', {384, 420, 300, 560, 176, 584}},
    {'C', {84, 600, 16, 540, 22, 464}},
    {'C', {28, 404, 88, 376, 140, 404}},
    {'C', {104, 356, 56, 330, 8, 336}}, {'F', {1}},
    // The hollow inside the curl.
    {'M', {66, 470}},
    {'C', {66, 512, 126, 524, 150, 494}},
    {'C', {168, 466, 128, 440, 98, 446}},
    {'C', {80, 450, 66, 458, 66, 470}}, {'F', {3}},
    // The small wave in front.
    {'M', {8, 100}}, {'L', {384, 100}}, {'L', {384, 176}},
    {'C', {330, 252, 250, 250, 214, 196}},
    {'C', {178, 246, 100, 254, 62, 212}},
    {'C', {40, 190, 24, 168, 8, 160}}, {'F', {2}},
};

}  // namespace

void DWDZEV(std::string_view corner, float x, float y, std::string_view size_kind, float size,
            float& box_xlo, float& box_xhi, float& box_ylo, float& box_yhi, std::int32_t& status) {
    status = -1;
    if (Stopped("DWDZEV")) return;
    const KestraState& s = Kes();
    ZEVSIZ(corner, x, y, size_kind, size, box_xlo, box_xhi, box_ylo, box_yhi);
    ENDPIC();
    if (s.colour_output) {
        ZEVOUT(box_xlo, box_xhi, box_ylo, box_yhi, s.logo_colour[0], s.logo_colour[1],
               s.hardcopy ? s.background : s.foreground);
    } else {
        ZEVOUT(box_xlo, box_xhi, box_ylo, box_yhi, s.foreground, s.foreground, s.background);
    }
    BGNPIC(1);
}

void ZEVSIZ(std::string_view corner, float x, float y, std::string_view size_kind, float size,
            float& xlo, float& xhi, float& ylo, float& yhi) {
    const std::string_view kind = Trimmed(size_kind);
    float w = 0, h = 0;
    if (kind == "W" || kind == "w") {
        w = size;
        h = size * kLogoHeight / kLogoWidth;
    } else if (kind == "H" || kind == "h") {
        h = size;
        w = size * kLogoWidth / kLogoHeight;
    } else {
        MSGPUT("ZEVSIZ called with illegal size kind:");
        MSGATX(1, size_kind);
        MSGSYS("ZEVSIZ");
    }
    const std::string_view c = Trimmed(corner);
    if (c == "UL") {
        xlo = x, xhi = x + w, ylo = y - h, yhi = y;
    } else if (c == "UR") {
        xlo = x - w, xhi = x, ylo = y - h, yhi = y;
    } else if (c == "LL") {
        xlo = x, xhi = x + w, ylo = y, yhi = y + h;
    } else if (c == "LR") {
        xlo = x - w, xhi = x, ylo = y, yhi = y + h;
    } else if (c == "C") {
        xlo = x - w / 2, xhi = x + w / 2, ylo = y - h / 2, yhi = y + h / 2;
    } else {
        MSGPUT("ZEVSIZ called with illegal corner:");
        MSGATX(1, corner);
        MSGSYS("ZEVSIZ");
    }
}

void ZEVOUT(float xlo, float xhi, float ylo, float yhi, std::int32_t colour1,
            std::int32_t colour2, std::int32_t colour3) {
    LogoOutline& logo = Kes().logo;
    logo.xlo = xlo;
    logo.ylo = ylo;
    logo.sx = (xhi - xlo) / kLogoWidth;
    logo.sy = (yhi - ylo) / kLogoHeight;
    // Reals 5 (one device unit) and 7 of the device description; an unanswered real is 1.
    float reals[7] = {};
    DATDEV(nullptr, 0, reals, 7);
    logo.min_step = std::min(reals[4], reals[6]) / 2;
    const std::int32_t colours[3] = {colour1, colour2, colour3};
    for (const Step& step : kOutline) {
        const float* p = step.p;
        switch (step.op) {
        case 'M': ZEVBGN(p[0], p[1]); break;
        case 'L': ZEVPNT(logo.cu, logo.cv, p[0], p[1]); break;
        case 'C': ZEVBEZ(logo.cu, logo.cv, p[0], p[1], p[2], p[3], p[4], p[5]); break;
        default: ZEVFIL(colours[static_cast<int>(p[0]) - 1]); break;
        }
    }
}

void ZEVBGN(float u, float v) {
    LogoOutline& logo = Kes().logo;
    logo.count = 0;
    ZEVSTO(u, v);
    logo.cu = u;
    logo.cv = v;
}

void ZEVPNT(float& cu, float& cv, float u, float v) {
    const float step = Kes().logo.min_step;
    if (std::fabs(u - cu) <= step && std::fabs(v - cv) <= step) return;
    ZEVSTO(u, v);
    cu = u;
    cv = v;
}

void ZEVBEZ(float& cu, float& cv, float c1u, float c1v, float c2u, float c2v, float eu, float ev) {
    const float u0 = cu, v0 = cv;
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10, r = 1 - t;
        const float a = r * r * r, b = 3 * t * r * r, c = 3 * t * t * r, d = t * t * t;
        ZEVPNT(cu, cv, a * u0 + b * c1u + c * c2u + d * eu, a * v0 + b * c1v + c * c2v + d * ev);
    }
    cu = eu;
    cv = ev;
}

void ZEVSTO(float u, float v) {
    LogoOutline& logo = Kes().logo;
    if (logo.count >= kLogoPoints) return;   // a shape keeps its first 1000 points
    const auto k = static_cast<std::size_t>(logo.count++);
    logo.x[k] = logo.xlo + (u - kLogoLeft) * logo.sx;
    logo.y[k] = logo.ylo + (v - kLogoBottom) * logo.sy;
    logo.z[k] = 0;
}

void ZEVFIL(std::int32_t colour) {
    const LogoOutline& logo = Kes().logo;
    BGNPIC(1);
    COTIND(colour);
    if (logo.count >= 3) POLY3(logo.x.data(), logo.y.data(), logo.z.data(), logo.count, 1);
    ENDPIC();
}

}  // namespace quillane
