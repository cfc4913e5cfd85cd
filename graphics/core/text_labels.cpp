// graphics/core/text_labels.cpp: fixed-length label texts for axis numbers and names: the
// length of a text without trailing blanks, a real in F or E style and a whole number in a
// base from 2 to 16, right-justified in a field. None of them touches the library state.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/core/voxa.h"

namespace quillane {

namespace {

// The single-precision constants the numbers have always been rounded with.
constexpr double kTenth = static_cast<double>(0.1f);   // 0.10000000149011612
constexpr double kHalf = 0.5000001192092896;

std::int32_t Overflow(std::string& field) {
    field.assign(field.size(), '*');
    return -1;
}

}  // namespace

std::int32_t TXTLEN(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<std::int32_t>(last) + 1;
}

std::int32_t REALTX(float value, char style, std::int32_t digits, std::string& field) {
    const std::int32_t w = static_cast<std::int32_t>(field.size());
    const std::int32_t n = digits < 0 ? 0 : digits;
    field.assign(field.size(), ' ');
    const bool exponent = style == 'E' || style == 'e';
    const std::int32_t sign = value < 0.0f ? 1 : 0;
    double a = std::fabs(static_cast<double>(value));
    std::int32_t p = 0;
    if (a > 1.0e-30) {
        while (a >= 10.0) {
            a *= kTenth;
            ++p;
        }
        while (a < 1.0) {
            a *= 10.0;
            --p;
        }
        const std::int32_t k = exponent ? n : p + n;
        double term = kHalf;
        for (std::int32_t i = 0; i < k; ++i) term *= kTenth;
        for (std::int32_t i = 0; i < -k; ++i) term *= 10.0;
        a += term;
        if (a >= 10.0) {
            a *= kTenth;
            ++p;
        }
    } else {
        a = 0.0;
        p = exponent ? 0 : -1;
    }

    std::int32_t r = 0;
    std::int32_t before = 0;      // digits before the point
    std::int32_t zeros = 0;       // zeros after the point (F style below 1)
    bool leading_zero = false;
    if (exponent) {
        if (w - n - 6 < 0) return Overflow(field);
        r = w - sign - n - 6;
        before = 1;
        if (r == -1) {            // no room for the sign: the leading digit goes after the point
            r = 0;
            before = 0;
            ++p;
        }
    } else if (p >= 0) {
        before = p + 1;
        r = w - sign - n - (p + 2);
    } else {
        r = w - sign - n;
        if (r == 1) {
            r = 0;
        } else {
            r -= 2;
            leading_zero = true;
        }
        zeros = p + n < 0 ? n : -p - 1;
    }
    if (r < 0) return Overflow(field);

    std::int32_t at = r;
    auto put = [&](char c) {
        if (at < w) field[static_cast<std::size_t>(at)] = c;
        ++at;
    };
    auto digit = [&] {
        int d = static_cast<int>(a);
        d = d < 0 ? 0 : d > 9 ? 9 : d;
        a = (a - d) * 10.0;
        put(static_cast<char>('0' + d));
    };
    if (sign != 0) put('-');
    if (leading_zero) put('0');
    for (std::int32_t i = 0; i < before; ++i) digit();
    put('.');
    for (std::int32_t i = 0; i < zeros; ++i) put('0');
    for (std::int32_t i = zeros; i < n; ++i) digit();
    if (exponent) {
        put(style);
        put(p < 0 ? '-' : '+');
        const std::int32_t e = p < 0 ? -p : p;
        put(static_cast<char>('0' + (e / 10) % 10));
        put(static_cast<char>('0' + e % 10));
    }
    return r;
}

std::int32_t INTTXB(std::int32_t value, std::int32_t base, std::string& field) {
    if (base < 2 || base > 16) return -2;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    std::int64_t v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        text.insert(text.begin(), kDigits[v % base]);
        v /= base;
    } while (v != 0);
    if (negative) text.insert(text.begin(), '-');
    if (text.size() > field.size()) return Overflow(field);
    const std::size_t r = field.size() - text.size();
    field.assign(r, ' ');
    field += text;
    return static_cast<std::int32_t>(r);
}

}  // namespace quillane
