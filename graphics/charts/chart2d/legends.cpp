// graphics/charts/chart2d/legends.cpp: legend entries at the pen position: a sample of how a
// curve is drawn (a hatched, outlined or filled box, or a line with a marker) and its text,
// after which the pen stands below the entry for the next one.
#include <functional>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;

namespace {

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// The pen position and the character size the sample is drawn with.
struct Entry {
    float x0, y0;   // the pen position
    float w, h;     // character width and height
};

// Writes one legend entry: the text unrotated and unjustified, the sample drawn by sample
// (which returns where the text starts), the pen moved below the entry, the text attributes
// restored.
void WriteEntry(std::string_view text, const std::function<float(const Entry&)>& sample) {
    std::int32_t ints[1];
    float chars[10] = {};
    DATCHR(ints, 0, chars, 10);
    const float rotation = chars[7], jx = chars[8], jy = chars[9];
    const bool rotated = rotation != 0.0f, justified = jx != 0.0f || jy != 0.0f;
    if (rotated) CROTA(0.0f);
    if (justified) CJUST(0.0f, 0.0f);
    Entry entry{0.0f, 0.0f, chars[0], chars[1]};
    float z = 0;
    DATUSR(entry.x0, entry.y0, z);
    const float xt = sample(entry);
    LEGWRT(xt, entry.y0, text);
    float width = 0;
    std::int32_t lines = 0;
    DATCXC(text, width, lines);
    CHPEN(entry.x0, entry.y0 - (static_cast<float>(lines) + 0.5f) * entry.h, 0);
    if (rotated) CROTA(rotation);
    if (justified) CJUST(jx, jy);
}

// The sample box of the bar legends: size wide (2 character widths when size is below 0.001)
// from half a size right of the pen, half as high; returns its width.
float Box(const Entry& entry, float size, float* x, float* y) {
    const float e = size < 0.001f ? 2.0f * entry.w : size;
    x[0] = entry.x0 + 0.5f * e, x[1] = entry.x0 + 1.5f * e, x[2] = x[1], x[3] = x[0];
    y[0] = entry.y0, y[1] = entry.y0, y[2] = entry.y0 + 0.5f * e, y[3] = y[2];
    return e;
}

}  // namespace

void LEGWRT(float x, float y, std::string_view text) {
    CHPEN(x, y, 0);
    CHARC(text);
}

void BARLEG(float size, float angle, std::string_view text) {
    CHRENT(632);
    WriteEntry(text, [&](const Entry& entry) {
        float x[4], y[4];
        const float e = Box(entry, size, x, y);
        if (angle >= 0.0f) {
            float xmm = 0, ymm = 0;
            MMLENG("PAGE", xmm, ymm);
            chart::HACPOL(x, y, 4, nullptr, 0, entry.x0 + e, entry.y0 + 0.25f * e,
                          Chart().hatching.area_spacing_mm * xmm, angle * kRadiansPerDegree,
                          Chart().bars.pen);
        }
        BARBOX(x[0], y[0], e, 0.5f * e, 0);
        return entry.x0 + 2.0f * e;
    });
    CHREXT();
}

void FILLEG(float size, std::int32_t ifill, std::string_view text) {
    CHRENT(635);
    if (ChrInRange(2, ifill, 1, 8191)) {
        WriteEntry(text, [&](const Entry& entry) {
            float x[4], y[4];
            const float e = Box(entry, size, x, y);
            POLY(x, y, 4, ifill);
            BARBOX(x[0], y[0], e, 0.5f * e, ifill);
            return entry.x0 + 2.0f * e;
        });
    }
    CHREXT();
}

void TABLEG(std::int32_t lkind, std::int32_t mtype, std::string_view text) {
    CHRENT(631);
    if (ChrInRange(1, lkind, 0, 255) && ChrInRange(2, mtype, -255, 255)) {
        WriteEntry(text, [&](const Entry& entry) {
            const float x0 = entry.x0, y0 = entry.y0, w = entry.w;
            if (mtype < 0) {
                const float x[2] = {x0 + w, x0 + 3.0f * w}, y[2] = {y0 + 0.5f * w, y0 + 0.5f * w};
                CHPOLY(x, y, 2, false, lkind);
            } else {
                float size = -1.0f;
                MARDRW(mtype, x0 + 2.0f * w, y0 + 0.5f * w, size);
                const float x[3] = {x0 + 0.5f * w, x0 + 2.0f * w, x0 + 3.5f * w};
                const float y[3] = {y0, y0 + 0.5f * w, y0};
                CHPOLY(x, y, 3, false, lkind);
            }
            return x0 + 4.0f * w;
        });
    }
    CHREXT();
}

}  // namespace quillane
