// support/matlib/matlib.cpp: interpolation, interval search, matrix product, conversions and
// the small array utilities of the mathematics library. Single precision throughout.
#include "support/matlib/matlib.h"

#include <cmath>

namespace quillane {

namespace {

// The smallest relative spacing of single precision, 2^-24: periods and frequencies at or below it
// are taken as zero.
constexpr float kSmallestSpacing = 0x1p-24f;

// A fixed-length text compared as its blank-padded form: trailing blanks do not count.
std::string_view trimmed(std::string_view text) {
    // Stateless numerical helpers that work on the caller's arrays and allocate nothing. Failures
    // are reported by a status, a negative result or a plain zero, not by exceptions. BRKSRC and
    // ANGCNV compare their codes through trimmed, INTLIN reads its options by first letter and
    // shares line between its branches, and RVMIN and RVMAX differ just in the comparison they
    // pass to strided_extreme.
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// An empty text matches no letter, so INTLIN then takes its default for that side.
bool begins_with_letter(std::string_view text, char upper) {
    return !text.empty() && (text[0] == upper || text[0] == upper - 'A' + 'a');
}

// Linear through (x1, y1) and (x2, y2), in this order of operations.
float line(float x1, float y1, float x2, float y2, float xv) {
    // Multiplies before dividing; regrouping could change the last bits. From (1, 10) to (2, 20)
    // at 1.5: 10 + 0.5 * 10 / 1 = 15.
    return y1 + (xv - x1) * (y2 - y1) / (x2 - x1);
}

constexpr float kTwoPi = 6.2831855f;
// One unit in the last place below 57.29578f; the tests check this exact value.
constexpr float kRadToDeg = 57.2957763671875f;
constexpr float kDegToRad = 0.0174532924f;

}  // namespace

void INTLIN(std::string_view optB, std::string_view optA, std::int32_t n, const float* x,
            const float* y, float xv, float& yv, int& status) {
    if (n < 2) {
        status = -1;
        return;
    }
    if (xv < x[0]) {
        if (begins_with_letter(optB, 'L')) {
            // The order matters here alone: holding y[0] needs no slope, while equal abscissae
            // would divide by zero.
            if (x[0] >= x[1]) {
                status = -2;
                return;
            }
            yv = line(x[0], y[0], x[1], y[1], xv);
        } else {
            yv = y[0];
        }
        status = 1;
        return;
    }
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        // Checked pair by pair as the scan moves on, so a fault beyond the interval found goes
        // unseen: {1, 2, 0} at 1.5 succeeds in the first interval.
        if (x[i + 1] <= x[i]) {
            status = -2;
            return;
        }
        if (xv <= x[i + 1]) {
            yv = line(x[i], y[i], x[i + 1], y[i + 1], xv);
            status = 0;
            return;
        }
    }
    if (begins_with_letter(optA, 'C')) {
        yv = y[n - 1];
    } else {
        // The scan has checked all pairs by now, so the divisor is positive. With x {1, 2, 4}, y
        // {10, 20, 0} and xv 6: 0 + 2 * (-20) / 2 = -20.
        yv = y[n - 1] + (xv - x[n - 1]) * (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]);
    }
    status = 2;
}

// The n intervals need n + 1 boundaries, so x[n] is read and must exist.
std::int32_t BRKSRC(std::string_view convention, float v, std::int32_t n, const float* x) {
    if (n < 1) return -1;
    const std::string_view conv = trimmed(convention);
    // Any text starting with "[" is accepted, so "[x" acts as "["; the "]" forms must match
    // exactly.
    if (!conv.empty() && conv[0] == '[') {
        if (v < x[0]) return 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            // The first boundary above v closes its interval: with {0, 1, 2} and v = 1, x[2] is
            // the first, so the result is 2.
            if (v < x[i]) return i;
        }
        if (conv == "[+" && v == x[n]) return n;
        return n + 1;
    }
    if (conv == "]" || conv == "+]") {
        // Has to come before the next test, which would put the lowest boundary below the table.
        if (conv == "+]" && v == x[0]) return 1;
        if (v <= x[0]) return 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            if (v <= x[i]) return i;
        }
        return n + 1;
    }
    return -2;
}

// Writes r while a and b are still being read, so r must not overlap them. The index products are
// widened to ptrdiff_t so that large matrices do not overflow 32 bits.
void MXMULT(const float* a, const float* b, float* r, std::int32_t m, std::int32_t k, std::int32_t n) {
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t i = 0; i < m; ++i) {
            float sum = 0.0f;
            for (std::int32_t l = 0; l < k; ++l) {
                sum += a[i + static_cast<std::ptrdiff_t>(l) * m] * b[l + static_cast<std::ptrdiff_t>(j) * k];
            }
            r[i + static_cast<std::ptrdiff_t>(j) * m] = sum;
        }
    }
}

float ANGCNV(std::string_view code, float angle) {
    const std::string_view c = trimmed(code);
    if (c == "R2D") return angle * kRadToDeg;
    if (c == "D2R") return angle * kDegToRad;
    return 0.0f;
}

float OMGPER(float x) {
    // Tests the absolute value, so a negative x beyond the limit gives a negative result.
    if (std::fabs(x) <= kSmallestSpacing) return 0.0f;
    return kTwoPi / x;
}

void IFILL(std::int32_t n, std::int32_t value, std::int32_t* ia) {
    for (std::int32_t i = 0; i < n; ++i) ia[i] = value;
}

namespace {

// The comparison is strict, so a NaN later in the array is passed over, but a NaN in x[0] stays
// the result.
template <typename Better>
float strided_extreme(std::int32_t n, const float* x, std::int32_t inc, Better better) {
    if (n <= 0) return 0.0f;
    float result = x[0];
    if (inc <= 0) return result;
    for (std::int32_t i = 1; i < n; ++i) {
        // For n = 3 and inc = 2 the elements 0, 2 and 4 are compared.
        const float v = x[static_cast<std::ptrdiff_t>(i) * inc];
        if (better(v, result)) result = v;
    }
    return result;
}

}  // namespace

float RVMIN(std::int32_t n, const float* x, std::int32_t inc) {
    return strided_extreme(n, x, inc, [](float v, float best) { return v < best; });
}

float RVMAX(std::int32_t n, const float* x, std::int32_t inc) {
    return strided_extreme(n, x, inc, [](float v, float best) { return v > best; });
}

}  // namespace quillane
