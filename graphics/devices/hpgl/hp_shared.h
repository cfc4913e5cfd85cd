// graphics/devices/hpgl/hp_shared.h: what the HP-GL/2 plot-file driver and the HP-GL pen-plotter
// driver share: the decimal integer and real forms, the truncation to plotter units and the
// marker stroke table. Internal to the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillane::hp_shared {

// Truncation to plotter units that never overflows (at most eight digits); NaN gives 0.
inline std::int32_t Units(float value) {
    if (std::isnan(value)) return 0;
    // 99999999 is not a float: clamp to 1e8 first, then the integer.
    const auto v = static_cast<std::int32_t>(std::clamp(value, -1.0e8f, 1.0e8f));
    return std::clamp(v, -99999999, 99999999);
}

// Decimal integer: a "-" for a negative value, then at most its eight lowest digits, most
// significant first ("0" for zero). Each character goes to emit(code).
template <class Emit>
void DecimalInt(std::int32_t value, Emit&& emit) {
    std::int64_t v = value;
    if (v < 0) {
        emit('-');
        v = -v;
    }
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 8);
    while (n > 0) emit(static_cast<std::int32_t>(digits[--n]));
}

// Decimal real in single precision: the sign, 0.0005 added, the integer digits only when the
// integer part is above 0, ".", then one to three decimals with trailing zeros after the first
// dropped (2 -> "2.0", 0.25 -> ".25", -0.3 -> "-.3"). NaN is written as 0; the magnitude is
// held to eight integer digits.
template <class Emit>
void DecimalReal(float value, Emit&& emit) {
    float x = std::isnan(value) ? 0.0f : std::clamp(value, -99999999.0f, 99999999.0f);
    if (x < 0) {
        emit('-');
        x = -x;
    }
    x = x + 0.0005f;
    const float whole = std::trunc(x);
    const auto n = static_cast<std::int32_t>(whole);
    const auto f = std::clamp(static_cast<std::int32_t>((x - whole) * 1000.0f), 0, 999);
    if (n > 0) DecimalInt(n, emit);
    emit('.');
    emit('0' + f / 100);
    if (f % 100 != 0) {
        emit('0' + f % 100 / 10);
        if (f % 10 != 0) emit('0' + f % 10);
    }
}

// Marker strokes on a 5 x 5 grid: 64 x pen-down + 8 x grid x + grid y; type k (0 to 7) runs
// from kMarkerStart[k] up to the next start (1-based, 41 ends the table). Types: small square,
// triangle, inverted triangle, plus, diagonal cross, square, diamond, octagon.
inline constexpr std::int32_t kStrokes[40] = {
    9,  75, 91, 89, 73,                    // 0 small square
    0,  96, 84, 64,                        // 1 triangle, apex up
    16, 100, 68, 80,                       // 2 triangle, apex down
    16, 84, 2,  98,                        // 3 plus
    0,  100, 4, 96,                        // 4 diagonal cross
    0,  96, 100, 68, 64,                   // 5 square
    16, 98, 84, 66, 80,                    // 6 diamond
    8,  88, 97, 99, 92, 76, 67, 65, 72};   // 7 octagon
inline constexpr std::int32_t kMarkerStart[9] = {1, 6, 10, 14, 18, 22, 27, 32, 41};

// Calls stroke(grid x, grid y, pen down) for each stroke of marker type 0 to 7.
template <class Stroke>
void MarkerStrokes(std::int32_t type, Stroke&& stroke) {
    for (std::int32_t i = kMarkerStart[type]; i < kMarkerStart[type + 1]; ++i) {
        const std::int32_t code = kStrokes[i - 1];
        stroke(code / 8 % 8, code % 8, code >= 64);
    }
}

}  // namespace quillane::hp_shared
