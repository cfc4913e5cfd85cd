// graphics/core/colours.cpp: colour selection and the devices' colour tables. Entries travel as
// red, green and blue 0..255, each truncated from 255 times the component, in runs of at most
// 39 entries a command.
#include <cmath>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

namespace {

// Selects the current colour and loads runs of colour table entries into the device. COTRGB and
// COTHLS both go through Define, which checks the index and count, and COTWRK, which checks,
// converts and packs the components into commands.
constexpr std::int32_t kLargestIndex = 32767;
constexpr std::int32_t kRunEntries = 39;

// The component as the integer the error report carries (0 for NaN).
std::int32_t ReportValue(float v) {
    if (!(v == v)) return 0;
    // The bounds are floats that fit in 32 bits, so the cast stays defined for huge or infinite
    // values.
    return static_cast<std::int32_t>(std::fmax(std::fmin(v, 2147483520.0f), -2147483520.0f));
}

}  // namespace

void COTIND(std::int32_t index) {
    if (!ENTCHK(200, 0)) return;
    VxSetArgument(1);
    ARGRNG(index, 0, kLargestIndex);
    if (index < 0 || index > kLargestIndex) return;
    CMDOPS(11, 0, &index, 1);
    Core().colour_index = index;
}

bool COTCLP(float value, float low, float high) {
    // A NaN fails both comparisons and is therefore reported as out of range.
    if (value >= low && value <= high) return true;
    ERRSIG(113, ReportValue(value));
    return false;
}

float HLSVAL(float m1, float m2, float hue) {
    // One turn of correction is enough, since HLSRGB shifts a hue of 0 to 360 by at most 120
    // degrees.
    if (hue > 360.0f) hue -= 360.0f;
    if (hue < 0.0f) hue += 360.0f;
    if (hue < 60.0f) return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f) return m2;
    if (hue < 240.0f) return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

void HLSRGB(float h, float l, float s, float& r, float& g, float& b) {
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    if (s < 1e-8f) {
        r = g = b = l;
        return;
    }
    // Hue 0 with l = 0.5 and s = 1 gives m2 = 1 and m1 = 0; the shifted hues 120, 0 and 240 then
    // yield red 1, green 0, blue 0.
    r = HLSVAL(m1, m2, h + 120.0f);
    g = HLSVAL(m1, m2, h);
    b = HLSVAL(m1, m2, h - 120.0f);
}

void COTWRK(std::int32_t index, const float* first, const float* second, const float* third,
            std::int32_t n, std::int32_t kind, VxColourConversion convert) {
    std::int32_t operands[1 + 3 * kRunEntries];
    std::int32_t entries = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        VxSetArgument(3);
        // A bad component ends the whole call. Full runs already sent stay in force, while entries
        // of the unfinished run are dropped: with entry 40 bad (counting from 0), entries 0 to 38
        // were sent and 39 is lost.
        if (!COTCLP(second[j], 0.0f, 1.0f)) return;
        VxSetArgument(4);
        if (!COTCLP(third[j], 0.0f, 1.0f)) return;
        VxSetArgument(2);
        if (!COTCLP(first[j], 0.0f, kind == 2 ? 360.0f : 1.0f)) return;
        float rgb[3] = {first[j], second[j], third[j]};
        if (kind == 2 && convert != nullptr) convert(first[j], second[j], third[j], rgb[0], rgb[1], rgb[2]);
        // Each command carries the table index of its own first entry.
        if (entries == 0) operands[0] = index + j;
        for (int c = 0; c < 3; ++c)
            operands[1 + 3 * entries + c] = static_cast<std::int32_t>(255.0f * rgb[c]);
        ++entries;
        // The last entry flushes a short run, so 80 entries go out as 39, 39 and 2.
        if (entries == kRunEntries || j + 1 == n) {
            CMDOPS(11, 1, operands, 1 + 3 * entries);
            entries = 0;
        }
    }
}

namespace {

void Define(std::int32_t routine, std::int32_t index, const float* a, const float* b, const float* c,
            std::int32_t n, std::int32_t kind) {
    if (!ENTCHK(routine, 1)) return;
    VxSetArgument(1);
    ARGRNG(index, 0, kLargestIndex);
    if (index < 0 || index > kLargestIndex) return;
    VxSetArgument(5);
    // The limit for n depends on index, so index must have passed its check first.
    ARGRNG(n, 1, kLargestIndex - index);
    if (n < 1 || n > kLargestIndex - index) return;
    COTWRK(index, a, b, c, n, kind, kind == 2 ? HLSRGB : nullptr);
}

}  // namespace

void COTRGB(std::int32_t index, const float* r, const float* g, const float* b, std::int32_t n) {
    Define(201, index, r, g, b, n, 1);
}

void COTHLS(std::int32_t index, const float* h, const float* l, const float* s, std::int32_t n) {
    Define(202, index, h, l, s, n, 2);
}

}  // namespace quillane
