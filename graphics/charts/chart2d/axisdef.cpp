// graphics/charts/chart2d/axisdef.cpp: axis definitions: start, end and step of the axis of each
// direction, given (DEFAX) or chosen from the data as a nice linear scale (DEFAXA, NICLAB) or a
// scale of whole decades (DEFAXX, NIGLAB), the data range skipping undefined values (MIMATB),
// and what every definition changes (AXDEFD).
//
// The nice scale is computed in single precision with the constants below, so that the same
// data give the same axes as they always have; only the differences and products that could
// leave the float range are taken in double.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;
using chart_detail::PowerOfTen;
using chart_detail::Truncate;

namespace {

constexpr std::int32_t kMaxValues = 10000;

// |n| for the range check, kept inside the integer range.
std::int32_t Magnitude(std::int32_t n) {
    const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
    return static_cast<std::int32_t>(std::min<std::int64_t>(m, INT32_MAX));
}

// DEFAXA and DEFAXX: the range of the |n| values by the data layout of direction d, a nice
// linear scale or whole decades over it, reversed for n < 0.
void DefineFromData(std::int32_t routine, const float* values, std::int32_t n, std::int32_t d,
                    bool decades) {
    CHRENT(routine);
    const std::int32_t count = Magnitude(n);
    if (!ChrInRange(2, count, 1, kMaxValues) || !ChrInRange(3, d, 1, 3)) {
        CHREXT();
        return;
    }
    auto& ax = Chart().axes;
    const auto k = static_cast<std::size_t>(d);
    float low = 0, high = 0;
    if (ax.increment[k] != 0) {
        MIMATB(values, count, std::max<std::int32_t>(ax.increment[k], 1), low, high);
    } else {
        low = values[0];
        high = values[0] + static_cast<float>(count - 1) * ax.spacing[k];
    }
    float first = 0, last = 0, step = 0;
    if (decades) {
        NIGLAB(low, high, first, last);
        step = 1.0f;
    } else {
        NICLAB(low, high, 5, first, last, step);
    }
    if (n > 0) {
        ax.start[k] = first;
        ax.end[k] = last;
        ax.step[k] = step;
    } else {
        ax.start[k] = last;
        ax.end[k] = first;
        ax.step[k] = -step;
    }
    AXDEFD(d);
    CHREXT();
}

// v as a float; beyond the float range the fallback (the largest float when none is given).
float Representable(double v, float fallback = std::numeric_limits<float>::max()) {
    if (std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    return fallback;
}

}  // namespace

float chart_detail::PowerOfTen(std::int32_t g) {
    // Repeated squaring, as the nice scales have always been computed.
    std::int64_t e = g < 0 ? -static_cast<std::int64_t>(g) : g;
    float result = 1.0f, base = 10.0f;
    while (e > 0) {
        if (e & 1) result *= base;
        base *= base;
        e >>= 1;
    }
    return g < 0 ? 1.0f / result : result;
}

void DEFAX(float start, float end, float step, std::int32_t d) {
    CHRENT(601);
    if (!ChrInRange(4, d, 1, 3)) {
        CHREXT();
        return;
    }
    auto& ax = Chart().axes;
    const auto k = static_cast<std::size_t>(d);
    if (start == end && !ChrSignal(623, 0, 2)) {
        CHREXT();
        return;
    }
    ax.start[k] = start;
    ax.end[k] = end;
    const bool wrong = (end > start && step <= 0.0f) || (start > end && step >= 0.0f);
    if (wrong && !ChrSignal(623, 0, 3)) {
        CHREXT();
        return;
    }
    ax.step[k] = step;
    AXDEFD(d);
    CHREXT();
}

void DEFAXA(const float* values, std::int32_t n, std::int32_t d) {
    DefineFromData(670, values, n, d, false);
}

void DEFAXX(const float* values, std::int32_t n, std::int32_t d) {
    DefineFromData(671, values, n, d, true);
}

void MIMATB(const float* values, std::int32_t n, std::int32_t increment, float& low,
            float& high) {
    CHRENT(640);
    if (!ChrInRange(2, n, 1, kMaxValues)) {
        CHREXT();
        return;
    }
    const float undefined = Chart().frame.undefined;
    // A negative increment would walk in front of the caller's array: it counts as 1.
    const std::int64_t stride = increment < 0 ? 1 : increment;
    low = undefined;
    high = -undefined;
    for (std::int64_t i = 0; i < n; ++i) {
        const float v = values[i * stride];
        if (!(v < undefined)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    CHREXT();
}

void NICLAB(float a, float b, std::int32_t n, float& low, float& high, float& step) {
    CHRENT(642);
    if (!(a < b) && !ChrSignal(113, 0, 1)) {
        CHREXT();
        return;
    }
    if (!ChrInRange(3, n, 1, 1000)) {
        CHREXT();
        return;
    }
    // The step: 1, 2, 5 or 10 times the power of ten below the raw interval, whichever is
    // nearest on a logarithmic scale (the thresholds are the square roots of 2, 10 and 50).
    // The interval and the limits in double: a range of floats may exceed the largest float.
    const float raw = Representable((static_cast<double>(b) - a) / n);
    const float e = std::log(raw) / 2.3025851f;
    std::int32_t g = Truncate(e);
    if (raw < 1.0f) g -= 1;
    const float p = PowerOfTen(g);
    const float m = raw / p;
    const float factor = m < 1.414214f ? 1.0f : m < 3.162278f ? 2.0f : m < 7.071068f ? 5.0f : 10.0f;
    step = Representable(static_cast<double>(p) * factor, p);
    // The multiples of the step at or below a and at or above b, a quotient within 2.0E-5 of a
    // whole number counting as that number.
    const float l = a / step;
    std::int32_t i = Truncate(l);
    if (l < 0.0f) i -= 1;
    if (std::fabs(1.0f - l + static_cast<float>(i)) < 2.0e-5f) i += 1;
    const float u = b / step;
    std::int32_t j = u >= -1.0f ? Truncate(u) + 1 : Truncate(u);
    if (std::fabs(1.0f + u - static_cast<float>(j)) < 2.0e-5f) j -= 1;
    low = std::min(Representable(static_cast<double>(i) * step, a), a);
    high = std::max(Representable(static_cast<double>(j) * step, b), b);
    CHREXT();
}

void NIGLAB(float a, float b, float& low, float& high) {
    CHRENT(643);
    if (!(a < b) && !ChrSignal(113, 0, 1)) {
        CHREXT();
        return;
    }
    const float ia = static_cast<float>(Truncate(a));
    low = std::fabs(a - ia) < 1.0e-5f ? ia : std::floor(a);
    const float ib = static_cast<float>(Truncate(b));
    high = std::fabs(b - ib) < 1.0e-5f ? ib : std::ceil(b);
    CHREXT();
}

void AXDEFD(std::int32_t d) {
    auto& s = Chart();
    const auto k = static_cast<std::size_t>(d);
    s.page.valid = false;
    s.page.axis_changed[k] = true;
    s.page.axis_defined[k] = true;
    chart_detail::SaveRunningOffset();
    s.current.axis = 0;
    CHPEN(0.5f, 1.0f, 0);
}

}  // namespace quillane
