// wendix/menu/textlist.cpp: the framework's text and list utilities and the conversion of
// fixed-length texts. Pure functions except the two number formats.
#include "wendix/menu/textlist.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace quillane {
namespace {

struct TextState {
    // Both initial values are what default_format computes for IEEE double and float, so
    // converting before any setter is called gives the same texts as after a reset.
    std::string double_format = "%.14g";
    std::string real_format = "%.6g";
};
// The setters and the number-to-text functions share this without a lock, so the formats must not
// be changed while another thread converts numbers.
TextState state;

// Upper case as the C locale has it (the program never sets another), without a library call:
// the natural compare runs it for every character of every pair a sort compares.
char up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The cast is needed because isspace is undefined for negative values, which a plain char above
// 127 can have.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Precision N: two less than the smallest k for which 1 + 10^-k equals 1 in the type.
template <typename T>
std::string default_format() {
    // For IEEE double 1 + 1e-15 still differs from 1 and 1 + 1e-16 does not, so k is 16 and the
    // format "%.14g". For float k is 8, which gives "%.6g".
    int k = 0;
    T s = 1;
    for (;;) {
        ++k;
        s = static_cast<T>(s * static_cast<T>(0.1));
        // volatile forces the sum to be stored as a T. Kept in a wider register it could differ
        // from 1 for longer and make k too large.
        volatile T sum = static_cast<T>(1) + s;
        if (sum == static_cast<T>(1)) break;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%%.%dg", k - 2);
    return buffer;
}

// The format goes to snprintf as it is, so it must take exactly one double. The result is cut at
// 63 characters.
std::string format_number(const std::string& format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    std::string text = buffer;
    std::size_t epos = text.find('e');
    if (epos == std::string::npos) epos = text.find('E');
    std::string mantissa = epos == std::string::npos ? text : text.substr(0, epos);
    std::string exponent = epos == std::string::npos ? "" : text.substr(epos);
    // inf and nan are no numbers to normalise
    if (mantissa.find_first_of("0123456789") == std::string::npos) return text;
    // Zeros are dropped only behind a decimal point: "2.500" becomes "2.5", but the zeros of "100"
    // are part of its value and stay.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    }
    // "3.000" has been reduced to "3." by now and gets one zero back; "100" has no point and
    // becomes "100.0". Every finite number thus shows a point.
    if (!mantissa.empty() && mantissa.back() == '.') {
        mantissa += '0';
    } else if (mantissa.find('.') == std::string::npos) {
        mantissa += ".0";
    }
    // An exponent of zero is dropped, so "1.5e+00" becomes "1.5". Without an exponent the flag
    // stays true and the mantissa is returned alone.
    bool all_zero = true;
    for (char c : exponent)
        if (is_digit(c) && c != '0') all_zero = false;
    return all_zero ? mantissa : mantissa + exponent;
}

// "*" takes any run of characters, "&" any one. On a mismatch the last "*" takes one character
// more and matching goes on after it: at most |p| x |t| steps, however many "*" the pattern has
// (trying every split at every "*" took exponential time).
bool wild(std::string_view p, std::string_view t, bool exact) {
    constexpr std::size_t none = std::string_view::npos;
    // star is the place of the last "*" in the pattern and taken is the text position up to which
    // it has taken characters. Earlier "*" need no retry: they took as little as possible, which
    // leaves the most text for the rest.
    std::size_t i = 0, j = 0, star = none, taken = 0;
    while (j < t.size()) {
        if (i < p.size() && p[i] == '*') {
            // The "*" first takes nothing. For "*ab" against "aab", "a" matches and "b" fails on
            // the second "a"; the "*" then takes one character and "ab" matches from position 1.
            star = i++;
            taken = j;
        } else if (i < p.size() && (p[i] == '&' || (exact ? p[i] == t[j] : up(p[i]) == up(t[j])))) {
            ++i;
            ++j;
        } else if (star != none) {
            i = star + 1;
            j = ++taken;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    // Once the text is used up only "*" can match nothing. A left-over "&" or letter fails, as the
    // "c" of "a*&c" does against "ac".
    return i == p.size();
}

bool read_double(std::string_view text, double& value) {
    if (text.empty()) return false;
    // strtod would skip leading blanks and accept words such as "inf", so the first character must
    // already belong to a number.
    if (std::string_view("0123456789.+-").find(text[0]) == std::string_view::npos) return false;
    // strtod needs a terminating null, which a string_view does not promise, and it does not know
    // the exponent letter D: "1.5D3" is read as "1.5e3".
    std::string copy(text);
    for (char& c : copy)
        if (c == 'D' || c == 'd') c = 'e';
    const char* begin = copy.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin) return false;
    // White space may follow the number, anything else makes the whole text invalid: "3  " is read
    // and "3x" is not.
    for (const char* p = end; *p; ++p)
        if (!is_space(*p)) return false;
    // Overflow gives infinity, which fails here, as does the largest double itself. The negated
    // form also refuses a NaN, for which every comparison is false.
    if (!(std::fabs(v) < std::numeric_limits<double>::max())) return false;
    // strtod also reads hexadecimal numbers, "inf" and "nan", which are not numbers here
    for (const char* p = begin; p < end; ++p)
        if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;
    // The caller's value is written only on success, so after a failure it still holds what it
    // held before.
    value = v;
    return true;
}

// A text as the natural compare reads it: upper-cased, with where its trailing digits start. The
// sorts make one per text: the lists are sorted again after every change, and each pair is then
// compared without copies.
struct SortKey {
    explicit SortKey(const std::string& s) : upper(s) {
        for (char& c : upper) c = up(c);
        digits = upper.size();
        while (digits > 0 && is_digit(upper[digits - 1])) --digits;
    }
    bool ends_in_digit() const { return digits < upper.size(); }
    // Character i of the text with `blanks` blanks inserted before its trailing digits.
    char padded(std::size_t i, std::size_t blanks) const {
        // i must be less than the length of the text plus blanks. "CASE9" with one blank has
        // digits at 4, so index 4 gives the blank and index 5 gives upper[4], the "9".
        if (i < digits) return upper[i];
        return i < digits + blanks ? ' ' : upper[i - blanks];
    }
    std::string upper;
    // Equals the length of upper when the text has no trailing digits; a text of digits only has 0
    // here.
    std::size_t digits;
};

// memcmp promises only the sign of its result, while the compare functions return exactly -1, 0 or
// 1.
int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// The natural order of the two texts the keys were made from.
int KeyCompare(const SortKey& x, const SortKey& y) {
    // Without padding only the common length counts, so "Case" equals both "Case1" and "Case2"
    // although these two differ. Equality therefore does not carry over from pair to pair, and
    // std::sort, which requires that, must not be used with this order.
    const std::size_t nx = x.upper.size(), ny = y.upper.size();
    if (nx == ny || !x.ends_in_digit() || !y.ends_in_digit())
        return Sign(std::memcmp(x.upper.data(), y.upper.data(), std::min(nx, ny)));
    // Padded to the longer length: the same up to the first trailing digit of either.
    const std::size_t same = std::min(x.digits, y.digits);
    if (const int c = std::memcmp(x.upper.data(), y.upper.data(), same); c != 0) return Sign(c);
    const std::size_t length = std::max(nx, ny);
    // At least one of the two is 0, as only the shorter text is padded. For "Case9" and "Case10"
    // bx is 1 and same is 4; at index 4 a blank meets "1" and the result is -1.
    const std::size_t bx = length - nx, by = length - ny;
    for (std::size_t i = same; i < length; ++i) {
        // Compared as unsigned bytes, as memcmp does, so characters above 127 sort the same way in
        // both branches.
        const auto cx = static_cast<unsigned char>(x.padded(i, bx));
        const auto cy = static_cast<unsigned char>(y.padded(i, by));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool WdTextIsEmpty(const WdText& text) { return !text || text->empty(); }
// An absent text is not blank, but an empty one is, since all_of holds for no characters.
// WdTextIsEmpty in contrast counts an absent text as empty.
bool WdTextIsBlank(const WdText& text) {
    if (!text) return false;
    return std::all_of(text->begin(), text->end(), is_space);
}
int WdTextLength(const WdText& text) { return text ? static_cast<int>(text->size()) : 0; }
std::string WdTextCopyN(std::string_view text, int n) {
    if (n <= 0) return {};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}
std::string WdTextUpper(std::string_view text) {
    std::string r(text);
    for (char& c : r) c = up(c);
    return r;
}
int WdTextArrayMaxLength(std::span<const std::string> texts) {
    std::size_t m = 0;
    for (const auto& t : texts) m = std::max(m, t.size());
    return static_cast<int>(m);
}

bool WdTextEqual(std::string_view a, std::string_view b) { return a == b; }
bool WdTextEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}
// A text shorter than n is compared as it is, so "ab" and "abc" are equal for n = 2 and different
// for n = 3. With n of 0 or less nothing is compared and the texts count as equal.
bool WdTextEqualN(std::string_view a, std::string_view b, int n) {
    if (n <= 0) return true;
    std::size_t k = static_cast<std::size_t>(n);
    return a.substr(0, k) == b.substr(0, k);
}
bool WdTextEqualNNoCase(std::string_view a, std::string_view b, int n) {
    if (n <= 0) return true;
    std::size_t k = static_cast<std::size_t>(n);
    return WdTextEqualNoCase(a.substr(0, k), b.substr(0, k));
}
// An empty pattern is found at position 0, even in an empty text.
int WdTextFind(std::string_view pattern, std::string_view text) {
    std::size_t p = text.find(pattern);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}
// Upper-casing replaces characters one for one, so the position found also holds for the text as
// passed in.
int WdTextFindNoCase(std::string_view pattern, std::string_view text) {
    return WdTextFind(WdTextUpper(pattern), WdTextUpper(text));
}

bool WdHasWildcard(std::string_view text) {
    return text.find_first_of("*&") != std::string_view::npos;
}
bool WdWildMatch(std::string_view pattern, std::string_view text, bool exact) {
    return wild(pattern, text, exact);
}

int WdAbbrevMatch(std::string_view keyword, std::string_view typed) {
    if (typed.empty()) return 0;
    std::string key = WdTextUpper(keyword);
    // In a keyword with a blank, "-" is an ordinary character that must match itself; it cannot
    // skip to the next part.
    bool key_has_blank = key.find(' ') != std::string::npos;
    std::size_t k = 0, t = 0;
    while (t < typed.size() && k < key.size()) {
        char c = up(typed[t]);
        if (c == key[k]) {
            ++k;
            ++t;
            continue;
        }
        // Reached only when the "-" does not match the keyword's current character. The search
        // then starts at k, so a part that is already passed cannot be matched again.
        if (c == '-' && t > 0 && !key_has_blank) {
            std::size_t dash = key.find('-', k);
            if (dash == std::string::npos) break;
            k = dash + 1;
            ++t;
            continue;
        }
        return 0;
    }
    // Left-over typed characters mean that the keyword ended first, as with "ONE" for "ON", or
    // that it had no further "-" to skip to.
    if (t < typed.size()) return 0;
    // Each skip moves k further than t, so after a skip the typed text is shorter than the
    // keyword. Equal lengths hence prove that every character matched.
    if (typed.size() == key.size()) return -1;
    if (key == "EXIT") return 0;
    return static_cast<int>(key.size());
}

bool WdKeyMatch(std::string_view keyword, std::string_view typed) {
    // The typed text is the pattern here and the keyword the text to match, the reverse of this
    // function's parameter order.
    if (WdHasWildcard(typed)) return WdWildMatch(typed, keyword, false);
    return WdAbbrevMatch(keyword, typed) != 0;
}

int WdAbbrevLookup(std::span<const std::string> entries, std::string_view typed) {
    // Full matches and abbreviations are counted apart, so that a full match wins: with the
    // entries PLOT and PLOT-PAGE, "plot" fits both but gives index 0.
    int full = -2, full_count = 0, abbrev = -2, abbrev_count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int m = WdAbbrevMatch(entries[i], typed);
        if (m == -1) {
            if (full_count++ == 0) full = static_cast<int>(i);
        } else if (m != 0) {
            if (abbrev_count++ == 0) abbrev = static_cast<int>(i);
        }
    }
    if (full_count == 1) return full;
    if (full_count > 1) return -1;
    if (abbrev_count == 1) return abbrev;
    if (abbrev_count > 1) return -1;
    return -2;
}

// -1 means not found here, whereas WdAbbrevLookup uses -1 for ambiguous and -2 for not found. Of
// several equal entries the first one counts.
int WdArrayIndexNoCase(std::string_view text, std::span<const std::string> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (WdTextEqualNoCase(text, entries[i])) return static_cast<int>(i);
    return -1;
}
int WdArrayIndex(std::string_view text, std::span<const std::string> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (text == entries[i]) return static_cast<int>(i);
    return -1;
}

int WdWildFlags(std::string_view pattern, std::span<const std::string> entries,
                std::vector<int>& flags, bool exact) {
    flags.assign(entries.size(), 0);
    int n = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (WdWildMatch(pattern, entries[i], exact)) flags[i] = 1, ++n;
    return n;
}

// Entries are compared by value and not as texts, so "1.50" matches "1.5D0". If the text itself is
// no number, all flags stay 0; entries that are no numbers are passed over.
int WdNumberFlagsDouble(std::string_view text, std::span<const std::string> entries,
                        std::vector<int>& flags) {
    flags.assign(entries.size(), 0);
    double v;
    if (!WdTextReadDouble(text, v)) return 0;
    int n = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        double e;
        if (WdTextReadDouble(entries[i], e) && e == v) flags[i] = 1, ++n;
    }
    return n;
}
// Both sides are rounded to float first, so "0.1" and "0.10000000001" match here but not in
// WdNumberFlagsDouble.
int WdNumberFlagsReal(std::string_view text, std::span<const std::string> entries,
                      std::vector<int>& flags) {
    flags.assign(entries.size(), 0);
    float v;
    if (!WdTextReadReal(text, v)) return 0;
    int n = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        float e;
        if (WdTextReadReal(entries[i], e) && e == v) flags[i] = 1, ++n;
    }
    return n;
}

int WdNaturalCompare(const WdText& a, const WdText& b) {
    // An absent text sorts before every present one, also before an empty one, and two absent
    // texts are equal.
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return KeyCompare(SortKey(*a), SortKey(*b));
}

void WdSortTexts(std::span<std::string> texts) {
    std::size_t count = texts.size();
    if (count < 2) return;
    // The Shell sort moves positions; the texts move once, at the end.
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (const std::string& t : texts) keys.emplace_back(t);
    // A list filled in its order already (names from the model file mostly are) needs no passes.
    std::size_t in_order = 1;
    while (in_order < count && KeyCompare(keys[in_order - 1], keys[in_order]) <= 0) ++in_order;
    if (in_order == count) return;
    // at[i] is the index in texts and keys of the text that belongs at position i. Only these
    // indices are swapped, so the keys stay valid for the whole sort.
    std::vector<std::size_t> at(count);
    for (std::size_t i = 0; i < count; ++i) at[i] = i;
    bool moved = false;
    // The small addition keeps a logarithm that comes out just below a whole number, for a count
    // that is a power of two, from being rounded down to the next lower one.
    int m = static_cast<int>(std::floor(std::log2(static_cast<double>(count)) + 1e-5));
    for (int e = m + 1; e >= 1; --e) {
        std::size_t gap = (std::size_t{1} << e) - 1;
        if (gap == 0) continue;
        for (std::size_t i = gap; i < count; ++i) {
            std::size_t j = i;
            // Texts that compare equal are not swapped with each other, but a wider gap can still
            // carry one past the other. The sort is thus not stable, and other gaps would give
            // such texts another order.
            while (j >= gap && KeyCompare(keys[at[j - gap]], keys[at[j]]) > 0) {
                std::swap(at[j - gap], at[j]);
                j -= gap;
                moved = true;
            }
        }
    }
    if (!moved) return;
    std::vector<std::string> sorted;
    sorted.reserve(count);
    // at holds each index once, so each text is moved out once. A separate vector is needed
    // because writing into texts directly would overwrite texts not yet moved.
    for (std::size_t i : at) sorted.push_back(std::move(texts[i]));
    std::move(sorted.begin(), sorted.end(), texts.begin());
}

std::string WdQuote(std::string_view text, char quote) {
    if (text.empty()) return std::string{quote, ' ', quote};
    // A text that begins and ends with the quote is quoted like any other: unquoting gives it
    // back whole, quotes included.
    std::string r(1, quote);
    for (char c : text) {
        r += c;
        // Doubling lets WdUnquote tell a quote inside the text from the closing one: a"b becomes
        // "a""b".
        if (c == quote) r += c;
    }
    r += quote;
    return r;
}
std::string WdQuoteIfBlank(std::string_view text, char quote) {
    if (text.empty()) return std::string{quote, ' ', quote};
    // Only a blank leads to quoting. A text without one is returned unchanged, and quote
    // characters in it are not doubled.
    if (text.find(' ') == std::string_view::npos) return std::string(text);
    return WdQuote(text, quote);
}
WdText WdUnquote(std::string_view text, char quote, int& position) {
    if (position < 0 || static_cast<std::size_t>(position) >= text.size() ||
        text[static_cast<std::size_t>(position)] != quote)
        return std::nullopt;
    std::string r;
    std::size_t i = static_cast<std::size_t>(position) + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            // The pair must be checked before the single quote is taken as the end, or "it''s"
            // would end after "it".
            if (i + 1 < text.size() && text[i + 1] == quote) {
                r += quote;
                i += 2;
                continue;
            }
            position = static_cast<int>(i + 1);
            // The counterpart of WdQuote, which writes an empty text as one blank: an empty quoted
            // text never comes back empty.
            if (r.empty()) r = " ";
            return r;
        }
        r += text[i++];
    }
    // No closing quote was found; position has not been changed, so the caller can still use it.
    return std::nullopt;
}

std::vector<std::string> WdSplitFields(std::string_view text, std::span<const int> widths,
                                       int gap) {
    std::size_t total = 0;
    for (int w : widths) total += static_cast<std::size_t>(std::max(w, 0));
    // One gap is counted for each field, also after the last: widths 3 and 4 with gap 1 give 9,
    // although the fields end at 8. The padded text is thus long enough for every substr below.
    total += widths.size() * static_cast<std::size_t>(std::max(gap, 0));
    std::string padded(text.substr(0, total));
    padded.resize(total, ' ');
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) pos += static_cast<std::size_t>(std::max(gap, 0));
        std::size_t w = static_cast<std::size_t>(std::max(widths[i], 0));
        fields.push_back(padded.substr(pos, w));
        pos += w;
    }
    return fields;
}
std::string WdJoinFields(std::span<const std::string> texts, std::span<const int> widths,
                         int gap) {
    // Texts without a width, and widths without a text, are left out. Each field is cut or filled
    // to its exact width, the last one too, so the joined text can end in blanks.
    std::size_t n = std::min(texts.size(), widths.size());
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) r.append(static_cast<std::size_t>(std::max(gap, 0)), ' ');
        std::size_t w = static_cast<std::size_t>(std::max(widths[i], 0));
        std::string field = texts[i].substr(0, w);
        field.resize(w, ' ');
        r += field;
    }
    return r;
}

void WdSetDoubleFormat(std::optional<std::string_view> format) {
    // No format means the computed default and not the one that was set before.
    state.double_format = format ? std::string(*format) : default_format<double>();
}
void WdSetRealFormat(std::optional<std::string_view> format) {
    state.real_format = format ? std::string(*format) : default_format<float>();
}
std::string WdDoubleToText(double value) { return format_number(state.double_format, value); }
// The float is passed on as a double, so a format for reals must take a double as well.
std::string WdRealToText(float value) { return format_number(state.real_format, value); }
std::string WdIntToText(std::int32_t value) { return std::to_string(value); }

bool WdTextReadDouble(std::string_view text, double& value) { return read_double(text, value); }
bool WdTextReadReal(std::string_view text, float& value) {
    double v;
    if (!read_double(text, v)) return false;
    // The limits are the largest float, itself excluded. Checking before the cast matters, because
    // converting a double outside the range of float is undefined.
    if (!(v > -3.4028234663852886e38 && v < 3.4028234663852886e38)) return false;
    value = static_cast<float>(v);
    return true;
}
bool WdTextReadInt(std::string_view text, std::int32_t& value) {
    double v;
    if (!read_double(text, v)) return false;
    // The value must be whole, however it is written: "2.0" and "1e3" are accepted and "2.5" is
    // not. The range check also keeps the cast below defined.
    if (v != std::ceil(v) || !(v > -2147483647.0 && v < 2147483647.0)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// ---------------------------------------------------------------- text lists

namespace {
bool list_equal(const WdText& a, const WdText& b, bool exact) {
    // An absent text equals only another absent one, never an empty text.
    if (!a || !b) return !a && !b;
    return exact ? *a == *b : WdTextEqualNoCase(*a, *b);
}
}  // namespace

// The node belongs to the caller until WdListUnlink, WdListRemove or WdListFree deletes it.
WdListNode* WdListNew(const WdText& text) { return new WdListNode{nullptr, nullptr, text}; }
WdListNode* WdListInsertAfter(WdListNode* node, const WdText& text) {
    WdListNode* n = WdListNew(text);
    if (node) {
        n->prev = node;
        // The old successor must be linked to the new node before node->next is overwritten,
        // otherwise the rest of the list would be lost. Without a node the new one starts a list
        // of its own.
        n->next = node->next;
        if (node->next) node->next->prev = n;
        node->next = n;
    }
    return n;
}
WdListNode* WdListInsertBefore(WdListNode* node, const WdText& text) {
    WdListNode* n = WdListNew(text);
    if (node) {
        n->next = node;
        n->prev = node->prev;
        if (node->prev) node->prev->next = n;
        // When node was the head, the new node is the head from now on, and a caller that holds
        // the old head must take the returned pointer instead.
        node->prev = n;
    }
    return n;
}
WdListNode* WdListAdd(WdListNode* list, const WdText& text, bool exact, int& added) {
    added = 0;
    if (!list) {
        added = 1;
        return WdListNew(text);
    }
    // The search starts at the real head, so any node of the list may be passed. The same node is
    // returned, except for an empty list, where the new node is.
    for (WdListNode* n = WdListFirst(list); n; n = n->next)
        if (list_equal(n->text, text, exact)) return list;
    WdListInsertAfter(WdListLast(list), text);
    added = 1;
    return list;
}
WdListNode* WdListRemove(WdListNode* list, const WdText& text, bool exact, int& removed) {
    removed = 0;
    if (!list) return nullptr;
    WdListNode* victim = nullptr;
    if (!text) {
        // With an absent text the passed node itself is removed; no node with an absent text is
        // searched for.
        victim = list;
    } else {
        for (WdListNode* n = WdListFirst(list); n; n = n->next)
            if (list_equal(n->text, text, exact)) {
                victim = n;
                break;
            }
    }
    if (!victim) return list;
    removed = 1;
    // The next node must be read before WdListUnlink deletes the victim. If the passed node was
    // the victim and the last of its list, the result is null.
    WdListNode* result = victim == list ? victim->next : list;
    WdListUnlink(victim);
    return result;
}
void WdListUnlink(WdListNode* node) {
    if (!node) return;
    // Both neighbours are joined before the node is deleted. A caller's pointer to this node is
    // invalid afterwards.
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    delete node;
}
void WdListFree(WdListNode* node) {
    // Frees from the given node to the end. Nodes before it stay alive and now end where it was,
    // so the head must be passed to free the whole list.
    if (node && node->prev) node->prev->next = nullptr;
    while (node) {
        WdListNode* next = node->next;
        delete node;
        node = next;
    }
}
WdListNode* WdListFind(WdListNode* list, std::string_view text, bool exact) {
    for (WdListNode* n = WdListFirst(list); n; n = n->next)
        if (list_equal(n->text, std::string(text), exact)) return n;
    return nullptr;
}
WdListNode* WdListFindText(WdListNode* list, std::string_view pattern, bool exact, int& position) {
    position = -1;
    for (WdListNode* n = WdListFirst(list); n; n = n->next) {
        // An absent text contains nothing, so it is passed over even for an empty pattern.
        if (!n->text) continue;
        int p = exact ? WdTextFind(pattern, *n->text) : WdTextFindNoCase(pattern, *n->text);
        if (p >= 0) {
            position = p;
            return n;
        }
    }
    return nullptr;
}
WdListNode* WdListFirst(WdListNode* node) {
    while (node && node->prev) node = node->prev;
    return node;
}
WdListNode* WdListLast(WdListNode* node) {
    while (node && node->next) node = node->next;
    return node;
}
// Positive steps go towards the end and negative ones towards the head. Running off either end
// gives no text, the same result as for a node whose text is absent.
WdText WdListAt(const WdListNode* node, int steps) {
    while (node && steps > 0) node = node->next, --steps;
    while (node && steps < 0) node = node->prev, ++steps;
    return node ? node->text : std::nullopt;
}
int WdListCount(const WdListNode* list) {
    while (list && list->prev) list = list->prev;
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
}
WdListNode* WdListCopy(const WdListNode* list) {
    while (list && list->prev) list = list->prev;
    WdListNode* first = nullptr;
    WdListNode* last = nullptr;
    for (; list; list = list->next) {
        // Inserting after a null node starts the copy. Later calls append to the last node, so the
        // order is kept without searching for the end each time.
        last = WdListInsertAfter(last, list->text);
        if (!first) first = last;
    }
    return first;
}
std::vector<std::string> WdListToArray(const WdListNode* list) {
    while (list && list->prev) list = list->prev;
    std::vector<std::string> r;
    // An absent text becomes an empty one and is not left out, so an index in the array is also
    // the number of steps from the head.
    for (; list; list = list->next) r.push_back(list->text.value_or(""));
    return r;
}
int WdAbbrevLookupList(const WdListNode* list, std::string_view typed) {
    // The array starts at the head, so the index found counts from there even when a later node is
    // passed.
    std::vector<std::string> entries = WdListToArray(list);
    return WdAbbrevLookup(entries, typed);
}
int WdWildFlagsList(std::string_view pattern, const WdListNode* list, std::vector<int>& flags,
                    bool exact) {
    std::vector<std::string> entries = WdListToArray(list);
    return WdWildFlags(pattern, entries, flags, exact);
}

// ---------------------------------------------------------------- fixed-length texts

std::string WdStrFromFixed(std::string_view fixed) {
    if (fixed.empty()) return {};
    std::size_t last = fixed.find_last_not_of(' ');
    // An area of blanks only gives one blank, while an area of no length gives an empty text;
    // callers can tell the two apart.
    if (last == std::string_view::npos) return " ";
    return std::string(fixed.substr(0, last + 1));
}
std::optional<std::vector<std::string>> WdStrVecFromFixed(int count, std::string_view area,
                                                          int elem_length) {
    if (count <= 0 || elem_length <= 0) return std::nullopt;
    std::vector<std::string> r;
    std::size_t len = static_cast<std::size_t>(elem_length);
    for (int i = 0; i < count; ++i) {
        std::size_t at = static_cast<std::size_t>(i) * len;
        // Elements that begin past the end of the area come out empty, and one that is only partly
        // inside is read as far as the area goes.
        std::string_view elem = at < area.size() ? area.substr(at, len) : std::string_view{};
        r.push_back(WdStrFromFixed(elem));
    }
    return r;
}
int WdStrToFixed(const WdText& text, std::string& fixed) {
    // The fill comes first, so that a shorter or absent text leaves blanks behind it and nothing
    // of the former contents. The size of fixed is the length of the field and does not change.
    std::fill(fixed.begin(), fixed.end(), ' ');
    if (!text) return 0;
    std::size_t n = std::min(text->size(), fixed.size());
    fixed.replace(0, n, *text, 0, n);
    return text->size() > fixed.size() ? 1 : 0;
}
int WdStrVecToFixed(std::span<const WdText> texts, int elem_length, std::string& area) {
    std::size_t len = static_cast<std::size_t>(std::max(elem_length, 0));
    // The area only grows. If it is longer than needed, what follows the last element is kept.
    if (area.size() < texts.size() * len) area.resize(texts.size() * len, ' ');
    int cut = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string elem(len, ' ');
        // Each element that is cut adds 1, so the result is the number of texts that did not fit:
        // for length 4 "toolong" is stored as "tool" and counted.
        cut += WdStrToFixed(texts[i], elem);
        area.replace(i * len, len, elem);
    }
    return cut;
}
std::string WdStrTrimFixed(std::string_view fixed) {
    std::size_t last = fixed.size();
    while (last > 0 && is_space(fixed[last - 1])) --last;
    return std::string(fixed.substr(0, last));
}

}  // namespace quillane
