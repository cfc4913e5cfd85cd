// support/txtlib/txtlib.cpp: the text library: integers, reals and doubles to text (the compact
// "Pretty" form through general editing with a scale factor of one, or an explicit run-time
// format), text to numbers, choice-list matching and in-place text edits.
#include "support/txtlib/txtlib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// Widest fields that PrettyText lets general editing write, for a real and for a double. They also
// bound the length of the number it returns, so the buffers in PrettyText and RealToText are sized
// from the larger one.
constexpr int kRealWork = 24;
constexpr int kDoubleWork = 30;

struct TxtState {
    // The last explicit format used, compiled once: callers write many values with one format.
    std::string format_text;
    // Shared by real and double writes; FormatText compiles again only when the form text differs
    // from format_text.
    recio::Format format;
    // Stays false after a failed compile, so a bad format is compiled again at its next use
    // instead of being taken from the cache.
    bool format_ok = false;
};
TxtState state;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// NUL counts as padding just like a blank, so TXTFNB and the edits of TXTADJ find the same edges
// in a text filled with either.
bool IsBlankOrNul(char c) { return c == ' ' || c == '\0'; }

// Copies src into text from 0-based position pos, within the text's size.
void Place(std::string& text, std::size_t pos, std::string_view src) {
    for (std::size_t i = 0; i < src.size() && pos + i < text.size(); ++i) text[pos + i] = src[i];
}

// The magnitude of the decimal exponent of a (> 0, finite) rounded to sig significant digits,
// written as m.mmm x 10^ex.
int DecimalExponent(double a, int sig) {
    // With at most 40 decimals the longest result takes 47 characters, so 64 are enough.
    char buf[64];
    // Leaves the rounding to the conversion, so a mantissa that rounds up to 10 carries into the
    // exponent: 9.99999999999e99 at 7 digits prints as 1.000000E+100 and gives 100, not 99.
    std::snprintf(buf, sizeof buf, "%.*E", std::clamp(sig - 1, 0, 40), a);
    const int ex = std::atoi(std::strchr(buf, 'E') + 1);
    return ex < 0 ? -ex : ex;
}

// Powers 0 to 39 come from a table built at the first call; other exponents go to std::pow.
double PowerOfTen(int n) {
    static const auto table = [] {
        std::array<double, 40> t{};
        double p = 1.0;
        for (double& v : t) {
            v = p;
            p *= 10.0;
        }
        return t;
    }();
    return n >= 0 && n < 40 ? table[static_cast<std::size_t>(n)] : std::pow(10.0, n);
}

// The "Pretty" form: number text into num (at most bw characters); returns its length.
int PrettyText(double x, bool is_double, int digits, int declared, char* num) {
    const int bw = is_double ? kDoubleWork : kRealWork;
    int d = digits == 0 ? (is_double ? 11 : 6) : digits;
    if (d > 35) d = 35;
    const bool negative = x < 0.0;
    const double a = std::fabs(x);
    const double limit = PowerOfTen(d);
    int w;
    // Zero stays in the fixed form. Other values take the exponent form below 0.1 or above 10^d:
    // with d = 6, 1234567 does and 123456 doesn't.
    bool exponent_case = x != 0.0 && (a < 0.1 || a > limit);
    if (!exponent_case) {
        // General editing leaves four blanks behind a fixed number, where an exponent would stand,
        // so the work field is wider than the text by four, or by five to give a minus sign its
        // place.
        int s = negative ? 5 : 4;
        w = std::min(declared + s, bw);
        // The text is too short for all d digits. A value that still fits is written with fewer
        // digits; a larger one moves to the exponent form. The double 1234567890 in 8 characters
        // has 8 < 11 and exceeds 10^8, so it ends up as 1.23E+09.
        if (w - s < d) {
            if (a > PowerOfTen(w - s)) {
                d = w - s;
                exponent_case = true;
            } else {
                d = w - s;
            }
        }
    }
    int e = 0;  // exponent digits: the editor's default (two, a third one without its letter)
    if (exponent_case) {
        w = std::min(declared, bw);
        // The leading digit, the point and a four-character exponent take six positions, a minus
        // sign a seventh; the rest are decimals. In 10 characters 0.001 gets d = 4, and 1.0000E-03
        // fills the field.
        d = std::min(d, negative ? w - 7 : w - 6);
        // An exponent beyond 99 is written with three digits after its letter ("1.0E-100"),
        // which takes one position of the mantissa.
        if (d >= 0 && x != 0.0 && std::isfinite(x) && DecimalExponent(a, d + 1) >= 100) {
            // The exponent was tested at d + 1 digits because the scale factor of one puts a digit
            // before the point. In 7 characters 1e-100 has d = 1, which drops to 0 here and yields
            // 1.E-100.
            e = 3;
            d = std::min(d, negative ? w - 8 : w - 7);
        }
    }
    // A negative d means the text can't hold even the shortest exponent form. Editing with 0
    // decimals then overflows the field and gives asterisks, as for 1e-100 in 6 characters.
    d = std::max(d, 0);
    if (w <= 0) return 0;
    char work[kDoubleWork + 1];
    // Blanks beyond position w let the scans below run up to bw whatever width was edited.
    std::memset(work, ' ', sizeof work);
    recio::edit_general(x, w, d, e, 1, work, !is_double);
    // Positions are 0-based here: p1 first non-blank, pe first blank or exponent letter, pp the
    // decimal point.
    int p1 = 0;
    while (p1 < bw && work[p1] == ' ') ++p1;
    int pe = bw, pp = -1;
    for (int i = p1; i < bw; ++i) {
        char c = work[i];
        if (c == ' ' || c == 'E' || (is_double && c == 'D')) {
            pe = i;
            break;
        }
        if (c == '.' && pp < 0) pp = i;
    }
    int len = 0;
    if (pp < 0) {
        // No point: the asterisks of a value that does not fit (or a text for a non-number).
        for (int i = p1; i < bw && work[i] != ' '; ++i) num[len++] = work[i];
        return len;
    }
    // An exponent of zero adds nothing, so it is blanked: 1.5E+00 would become 1.5. The check for
    // a blank or the end behind it keeps a three-digit exponent from being cut.
    if (pe <= bw - 4 && (work[pe] == 'E' || (is_double && work[pe] == 'D')) &&
        work[pe + 1] == '+' && work[pe + 2] == '0' && work[pe + 3] == '0' &&
        (pe + 4 >= bw || work[pe + 4] == ' ')) {
        std::memset(work + pe, ' ', 4);
    }
    // Copies up to the first decimal, which is kept even when it is zero, then the other decimals
    // without trailing zeros, then the exponent. So 100.000 becomes 100.0 and 1.000000E-03 becomes
    // 1.0E-03. A number that ends at its point, like 123456., gets no decimal added, as pe stops
    // the copy.
    for (int i = p1; i <= pp + 1 && i < pe; ++i) num[len++] = work[i];
    int last = pe - 1;
    while (last >= pp + 2 && work[last] == '0') --last;
    for (int i = pp + 2; i <= last; ++i) num[len++] = work[i];
    for (int i = pe; i < bw && work[i] != ' '; ++i) num[len++] = work[i];
    return len;
}

// Writes the value with an explicit run-time format. Returns false when the write fails.
bool FormatText(double x, bool is_double, std::string_view form, std::string& record) {
    if (!state.format_ok || state.format_text != form) {
        state.format_text.assign(form);
        state.format_ok = state.format.compile(form) == 0;
    }
    if (!state.format_ok) return false;
    std::vector<std::string> records;
    int st;
    if (is_double) {
        recio::OutValue v(x);
        st = recio::encode(state.format, std::span<const recio::OutValue>(&v, 1), records);
    } else {
        // The value was only widened on its way here, so narrowing restores the caller's float
        // exactly and it is edited as a single-precision number.
        recio::OutValue v(static_cast<float>(x));
        st = recio::encode(state.format, std::span<const recio::OutValue>(&v, 1), records);
    }
    if (st != 0 || records.empty()) return false;
    // Only the first record counts; a format that starts further records loses them here.
    record = records.front();
    return true;
}

// Shared path of RTOTXT and DTOTXT. The first character of form selects PrettyText or FormatText,
// the number they yield is stripped of blanks, and just then decides where it goes. Both words are
// tested for capitals only. On success the whole text is blanked before the number is placed, not
// just the field.
void RealToText(double x, bool is_double, std::string_view just, std::string_view form,
                std::int32_t digits, std::string& text, std::int32_t width, std::int32_t& length) {
    const char j = just.empty() ? ' ' : just[0];
    const char f = form.empty() ? ' ' : form[0];
    char numbuf[kDoubleWork + 8];
    std::string_view number;
    std::string record;
    bool failed = false;
    if (f == 'P') {
        // The number is fitted to the size of the whole text, not to width, so it can be longer
        // than the field it is then placed in.
        int n = PrettyText(x, is_double, digits, static_cast<int>(text.size()), numbuf);
        number = std::string_view(numbuf, static_cast<std::size_t>(n));
    } else if (f == '(') {
        if (!FormatText(x, is_double, form, record)) {
            failed = true;
        } else {
            std::int32_t first = TXTFNB(record);
            std::int32_t last = LENSTR(record);
            // Both positions count from 1. For a blank record first lies beyond last, and number
            // stays empty.
            if (last >= first) number = std::string_view(record).substr(first - 1, last - first + 1);
        }
    } else {
        // Neither form: nothing is written.
        std::fill(text.begin(), text.end(), ' ');
        length = (j == 'C' || j == 'R') ? width : 0;
        return;
    }
    if (failed) {
        // Only the field is overwritten, within the text, while length reports the full width.
        // With a width of zero or less both text and length keep their values.
        if (width > 0) {
            std::fill(text.begin(), text.begin() + std::min<std::size_t>(width, text.size()), '*');
            length = width;
        }
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(number.size());
    if (j == 'C' || j == 'R') {
        std::fill(text.begin(), text.end(), ' ');
        // An odd blank goes to the right when centring. A number wider than the field gives a
        // negative position; it then starts at the first character and runs past the field, cut
        // only by the end of the text.
        std::int32_t pos = j == 'C' ? (width - n) / 2 : width - n;
        Place(text, static_cast<std::size_t>(std::max(pos, 0)), number);
        length = width;
    } else {
        std::fill(text.begin(), text.end(), ' ');
        Place(text, 0, number);
        length = n;
    }
}

// Moves the part between the first and last non-blank (nor NUL) character to start at pos.
void MovePart(std::string& text, std::int32_t first, std::int32_t last, std::int32_t pos) {
    // The copy must come before the fill, which wipes the source. Both indices count from 0 and
    // are inclusive, and callers make sure that the part isn't empty.
    std::string part = text.substr(first, last - first + 1);
    std::fill(text.begin(), text.end(), ' ');
    Place(text, static_cast<std::size_t>(pos), part);
}

}  // namespace

void ITOTXT(std::int32_t value, std::string_view justification, std::string& text,
            std::int32_t field_width, std::int32_t& length) {
    // The longest 32-bit number has 11 characters with its sign.
    char num[24];
    const int n = std::snprintf(num, sizeof num, "%d", value);
    const std::string_view number(num, static_cast<std::size_t>(n));
    const char j = justification.empty() ? ' ' : justification[0];
    std::fill(text.begin(), text.end(), ' ');
    if (j == 'C' || j == 'R' || j == 'Z') {
        std::int32_t pos = j == 'C' ? (field_width - n) / 2 : field_width - n;
        pos = std::max(pos, 0);
        Place(text, static_cast<std::size_t>(pos), number);
        if (j == 'Z') {
            std::size_t start = 0;
            if (value < 0) {
                Place(text, 0, "-");
                Place(text, static_cast<std::size_t>(pos), "0");  // the sign's old place
                start = 1;
            }
            // Fills the gap up to the digits: 42 in a field of 6 stands at index 4, so indices 0
            // to 3 become zeros and the text reads 000042.
            for (std::size_t i = start; i < static_cast<std::size_t>(pos) && i < text.size(); ++i)
                text[i] = '0';
        }
        length = field_width;
    } else {
        Place(text, 0, number);
        length = n;
    }
}

void RTOTXT(float value, std::string_view justification, std::string_view form,
            std::int32_t digits, std::string& text, std::int32_t field_width, std::int32_t& length) {
    RealToText(value, false, justification, form, digits, text, field_width, length);
}

void DTOTXT(double value, std::string_view justification, std::string_view form,
            std::int32_t digits, std::string& text, std::int32_t field_width, std::int32_t& length) {
    RealToText(value, true, justification, form, digits, text, field_width, length);
}

double TXTTOD(std::string_view text, int& status) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    status = 0;
    // A blank text counts as a valid zero.
    if (end == 0) return 0.0;
    text = text.substr(0, end);
    // Caught before the number reader, so a text without a digit such as "abc" has its own status,
    // while "12x" goes on and gets the reader's error.
    if (text.find_first_of("0123456789") == std::string_view::npos) {
        status = -3;
        return 0.0;
    }
    // One numeric field of that width read with double-precision input editing, no implied
    // decimals: the record layer's own number reader, so both refuse and accept alike.
    double value = 0.0;
    status = recio::read_number(text, 0, 0, value);
    return value;
}

std::int32_t TXTTOI(std::string_view text, int& status) {
    const double v = TXTTOD(text, status);
    // Passes on the status of TXTTOD, which leaves -1 and -2 to be set only after a successful
    // read.
    if (status != 0) return 0;
    // The symmetric limit shuts out -2147483648 too, which then gives -2147483647 with status -1.
    // Values in range are cut towards zero, so 2.5 gives 2 with status -2.
    if (std::fabs(v) <= 2147483647.0) {
        const double t = std::trunc(v);
        if (t != v) status = -2;
        return static_cast<std::int32_t>(t);
    }
    status = -1;
    return v < 0 ? -2147483647 : 2147483647;
}

std::int32_t TXTMCH(std::string_view word, const std::string* choices, std::int32_t nchoices) {
    if (nchoices <= 0) return 0;
    const std::int32_t n = LENSTR(word);
    std::int32_t matches = 0, last_match = 0;
    for (std::int32_t i = 0; i < nchoices; ++i) {
        const std::string_view choice = choices[i];
        const std::int32_t m = LENSTR(choice);
        // Stays true only for trimmed texts of equal length compared without skipping.
        bool exact = n == m;
        std::int32_t l = 1, k = 1;
        // wc and cc read from position 1, fold to upper case and give a blank past the trimmed
        // end, so running off either text is harmless.
        auto wc = [&](std::int32_t p) { return p > n ? ' ' : Upper(word[p - 1]); };
        auto cc = [&](std::int32_t p) { return p > m ? ' ' : Upper(choice[p - 1]); };
        while (true) {
            const char a = wc(l), b = cc(k);
            if (a == b) {
                // The end of either text completes the match, so "PRINTX" matches PRINT as well as
                // "PR" does.
                if (l >= n || k >= m) {
                    // A full match returns at once and outranks partial ones already counted:
                    // "allowed" first matches ALL in part, then ALLOWED in full, and gives 2.
                    if (exact) return i + 1;
                    ++matches;
                    last_match = i + 1;
                    break;
                }
                ++l;
                ++k;
                continue;
            }
            // A hyphen in the word facing another character abbreviates that part of the choice.
            // For "C-I-F" and COMMAND-INPUT-FILE, C matches, the hyphen jumps over OMMAND to I,
            // the next one over NPUT to F, and the word ends in a match.
            if (a != '-') break;
            // Skip the choice to its next hyphen; a blank or its end first means no match.
            std::int32_t h = k;
            while (h <= m && cc(h) != '-' && cc(h) != ' ') ++h;
            if (h > m || cc(h) != '-') break;
            // After a skip, equal lengths no longer prove that the texts are the same.
            exact = false;
            ++l;
            k = h + 1;
        }
    }
    if (matches == 1) return last_match;
    return matches > 1 ? -matches : 0;
}

void TXTADJ(std::string& text, std::string_view mode) {
    const char m1 = mode.size() > 0 ? Upper(mode[0]) : ' ';
    const char m2 = mode.size() > 1 ? Upper(mode[1]) : ' ';
    const std::int32_t size = static_cast<std::int32_t>(text.size());
    // For a blank text first ends at size and last at -1, so the loops from first to last below
    // don't run and empty guards the moves.
    std::int32_t first = 0;
    while (first < size && IsBlankOrNul(text[first])) ++first;
    std::int32_t last = size - 1;
    while (last >= 0 && IsBlankOrNul(text[last])) --last;
    const bool empty = first > last;
    if (m1 == 'U') {
        for (char& c : text) c = Upper(c);
    } else if (m1 == 'L' && m2 == 'O') {
        for (char& c : text) c = Lower(c);
    } else if (m1 == 'L' && m2 == 'E') {
        if (!empty) MovePart(text, first, last, 0);
    } else if (m1 == 'R') {
        if (!empty && last != size - 1) MovePart(text, first, last, size - (last - first + 1));
    } else if (m1 == 'C') {
        if (empty) return;
        const std::int32_t h = last - first + 1;
        std::int32_t pos = (size - h) / 2;
        // Index 6 is the L of "CenterL". In a text of 7, "ab" leaves five blanks and starts at
        // index 2, or at 3 with the L.
        if ((size - h) % 2 == 1 && mode.size() >= 7 && Upper(mode[6]) == 'L') ++pos;
        MovePart(text, first, last, pos);
    } else if (m1 == 'I') {
        // One lower-case letter marks the text as already in mixed case, so it is left alone.
        // Otherwise capitals not preceded by a blank are lowered.
        for (char c : text)
            if (c >= 'a' && c <= 'z') return;
        for (std::int32_t i = 1; i < size; ++i)
            if (text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] != ' ') text[i] = Lower(text[i]);
    } else if (m1 == '+' && m2 == 'H') {
        for (std::int32_t i = first; i <= last; ++i)
            if (text[i] == ' ') text[i] = '-';
    } else if (m1 == '-' && m2 == 'H') {
        // The bounds leave out the first and last characters, so outer hyphens stay: "-a-b-"
        // becomes "-a b-".
        for (std::int32_t i = first + 1; i < last; ++i)
            if (text[i] == '-') text[i] = ' ';
    } else if (m1 == '-' && m2 == 'T') {
        for (std::int32_t i = first; i <= last; ++i)
            if (text[i] == '\t') text[i] = ' ';
    } else if (m1 == 'X' && m2 == ':') {
        const std::string_view remove = mode.substr(2);
        std::string kept;
        for (char c : text)
            if (remove.find(c) == std::string_view::npos) kept += c;
        // Removing characters shortens the text; blanks at the end restore its fixed length.
        kept.resize(text.size(), ' ');
        text = kept;
    }
}

void TXTAPP(std::string& text, std::int32_t n, std::string_view append) {
    // Start of the appended part, counted from 1. A full text gives size + 1, and nothing is
    // written.
    const std::int32_t c = LENSTR(text) + std::max(n, 0) + 1;
    if (c > static_cast<std::int32_t>(text.size())) return;
    // Runs to the end of the text, so whatever lies behind the appended part is blanked, and an
    // appended part that is too long is cut.
    for (std::size_t i = static_cast<std::size_t>(c - 1); i < text.size(); ++i) {
        std::size_t j = i - static_cast<std::size_t>(c - 1);
        text[i] = j < append.size() ? append[j] : ' ';
    }
}

void TXTAPI(std::string& text, std::int32_t n, std::int32_t value) {
    const std::int32_t c = LENSTR(text) + std::max(n, 0) + 1;
    if (c > static_cast<std::int32_t>(text.size())) return;
    // The number is written into a string as long as the remaining tail, so the replacement below
    // keeps the text's size. "COMP" in 8 characters leaves a tail of 4, which becomes "27" and two
    // blanks.
    std::string rest(text.size() - static_cast<std::size_t>(c - 1), ' ');
    std::int32_t length = 0;
    ITOTXT(value, "Left", rest, static_cast<std::int32_t>(rest.size()), length);
    text.replace(static_cast<std::size_t>(c - 1), rest.size(), rest);
}

std::int32_t TXTFNB(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsBlankOrNul(text[i])) return static_cast<std::int32_t>(i + 1);
    return static_cast<std::int32_t>(text.size() + 1);
}

bool TXTWLD(std::string_view text, std::int32_t tlen, std::string_view pattern, std::int32_t plen) {
    // Negative lengths count as 0 and long ones stop at the actual size.
    const std::size_t tl = std::min<std::size_t>(std::max(tlen, 0), text.size());
    const std::size_t pl = std::min<std::size_t>(std::max(plen, 0), pattern.size());
    // The pattern goes first here, the reverse of this function's own order.
    return WdWildMatch(pattern.substr(0, pl), text.substr(0, tl), true);
}

void VERSION_17(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date) {
    // __DATE__ is the day this source was compiled, so the date changes only when this source is
    // rebuilt.
    VERREC("TXTLIB", "Text handling routines", "2.5-02", __DATE__, name, description, version,
           impl_update, remark, build_date);
}

}  // namespace quillane
