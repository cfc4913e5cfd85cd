// platform/recio/listread.cpp: list-directed (free-format) input: values separated by blanks,
// tabs or a comma, null values, repeat counts r*c, a slash that ends the read, E, D and Q
// exponents (or a signed exponent alone), continuation onto the next record while values are
// still wanted, and the rest of the last record touched skipped.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/recio/recio.h"

namespace quillane::recio {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool Ends(char c) { return Blank(c) || c == ',' || c == '/'; }

// Integer: optional sign and digits only.
int ToInt(std::string_view t, std::int32_t& v) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    if (i >= t.size()) return kInputConversionError;
    std::int64_t x = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return kInputConversionError;
        x = x * 10 + (t[i] - '0');
        if (x > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return kInputConversionError;
    }
    if (neg) x = -x;
    if (x > std::numeric_limits<std::int32_t>::max() || x < std::numeric_limits<std::int32_t>::min())
        return kInputConversionError;
    v = static_cast<std::int32_t>(x);
    return kDone;
}

bool NoCaseIs(std::string_view t, std::string_view word) {
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if ((t[i] | 0x20) != word[i]) return false;
    return true;
}

// Real: [sign] digits [. digits] [(E|D|Q) [sign] digits | sign digits], at least one digit in
// the mantissa; Inf, Infinity and NaN in any case. Rewritten into a plain form for from_chars,
// so that a single-precision target is rounded once, from the decimal text.
template <class T>
int ToReal(std::string_view t, T& v) {
    char buf[128];
    std::size_t n = 0, i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    std::string_view body = t.substr(i);
    if (NoCaseIs(body, "inf") || NoCaseIs(body, "infinity")) {
        v = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return kDone;
    }
    if (NoCaseIs(body, "nan")) {
        v = std::numeric_limits<T>::quiet_NaN();
        return kDone;
    }
    if (t.size() > sizeof buf - 8) return kInputConversionError;
    if (neg) buf[n++] = '-';
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            buf[n++] = c;
        } else if (c == '.' && !point) {
            point = true;
            buf[n++] = c;
        } else {
            break;
        }
    }
    if (digits == 0) return kInputConversionError;
    if (i < t.size()) {
        char c = static_cast<char>(t[i] | 0x20);
        if (c == 'e' || c == 'd' || c == 'q') ++i;
        else if (t[i] != '+' && t[i] != '-') return kInputConversionError;
        buf[n++] = 'e';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) buf[n++] = t[i++];
        std::size_t ed = 0;
        for (; i < t.size(); ++i, ++ed) {
            if (t[i] < '0' || t[i] > '9') return kInputConversionError;
            buf[n++] = t[i];
        }
        if (ed == 0) return kInputConversionError;
    }
    T x{};
    const auto r = std::from_chars(buf, buf + n, x, std::chars_format::general);
    if (r.ptr != buf + n) return kInputConversionError;
    // Out of range: overflow gives infinity, underflow a zero of the sign (from_chars leaves x).
    if (r.ec == std::errc::result_out_of_range) {
        const char* e = std::find(buf, buf + n, 'e');
        const bool big = e != buf + n && e[1] != '-';
        x = big ? std::numeric_limits<T>::infinity() : T(0);
        if (neg) x = -x;
    }
    v = x;
    return kDone;
}

int Store(std::string_view token, bool quoted, const InTarget& t) {
    switch (t.kind) {
        case InTarget::kInt:
            if (quoted) return kInputConversionError;
            return ToInt(token, *static_cast<std::int32_t*>(t.p));
        case InTarget::kReal:
            if (quoted) return kInputConversionError;
            return ToReal(token, *static_cast<float*>(t.p));
        case InTarget::kDouble:
            if (quoted) return kInputConversionError;
            return ToReal(token, *static_cast<double*>(t.p));
        case InTarget::kText: {
            auto& s = *static_cast<std::string*>(t.p);
            s.assign(t.length, ' ');
            s.replace(0, std::min(t.length, token.size()), token.substr(0, std::min(t.length, token.size())));
            return kDone;
        }
    }
    return kInvalidArgument;
}

// The read over records that `next` supplies (kDone, kEndOfFile or a failure).
template <class Next>
int ReadList(std::span<const InTarget> targets, std::size_t* count, Next next) {
    std::string_view rec;
    std::size_t pos = 0, done = 0;
    bool have = false;
    std::string quoted_text;
    if (count) *count = 0;
    auto finish = [&](int st) {
        if (count) *count = done;
        return st;
    };
    if (targets.empty()) {
        // A read of nothing still takes one record.
        int st = next(rec);
        return finish(st);
    }
    // Moves to the next character that is not blank, fetching records; false at the end of the
    // file or a failure (st set).
    int st = kDone;
    auto skip_blanks = [&]() -> bool {
        for (;;) {
            if (!have) {
                st = next(rec);
                if (st != kDone) return false;
                have = true;
                pos = 0;
            }
            while (pos < rec.size() && Blank(rec[pos])) ++pos;
            if (pos < rec.size()) return true;
            have = false;
        }
    };
    bool after_value = false;   // a value ended; one comma after it is its separator
    std::size_t repeat = 0;     // values of a repeat still to hand out
    std::string_view rep_token;
    bool rep_null = false, rep_quoted = false;
    while (done < targets.size()) {
        if (repeat > 0) {
            if (!rep_null) {
                if (int s = Store(rep_token, rep_quoted, targets[done]); s != kDone) return finish(s);
            }
            --repeat;
            ++done;
            continue;
        }
        if (!skip_blanks()) return finish(st);
        char c = rec[pos];
        if (c == ',' && after_value) {
            ++pos;
            after_value = false;
            if (!skip_blanks()) return finish(st);
            c = rec[pos];
        }
        if (c == '/') return finish(kDone);
        if (c == ',') {   // a null value: the target keeps its value
            ++pos;
            ++done;
            after_value = false;
            continue;
        }
        // A token: up to a separator, or a quoted text.
        std::string_view token;
        bool quoted = false;
        std::size_t count_rep = 1;
        bool null_rep = false;
        auto read_token = [&]() -> int {
            if (rec[pos] == '\'' || rec[pos] == '"') {
                const char q = rec[pos++];
                quoted_text.clear();
                for (;;) {
                    if (pos >= rec.size()) {   // a quoted text goes on in the next record
                        st = next(rec);
                        if (st != kDone) return st;
                        pos = 0;
                        continue;
                    }
                    if (rec[pos] == q) {
                        if (pos + 1 < rec.size() && rec[pos + 1] == q) {
                            quoted_text += q;
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    quoted_text += rec[pos++];
                }
                token = quoted_text;
                quoted = true;
                if (pos < rec.size() && !Ends(rec[pos])) return kInputConversionError;
                return kDone;
            }
            const std::size_t start = pos;
            while (pos < rec.size() && !Ends(rec[pos]) && rec[pos] != '\'' && rec[pos] != '"') ++pos;
            token = rec.substr(start, pos - start);
            return kDone;
        };
        if (int s = read_token(); s != kDone) return finish(s);
        if (!quoted) {
            const std::size_t star = token.find('*');
            if (star != std::string_view::npos) {
                std::int32_t r = 0;
                if (star == 0 || ToInt(token.substr(0, star), r) != kDone || r < 1 ||
                    token[0] == '+' || token[0] == '-')
                    return finish(kInputConversionError);
                count_rep = static_cast<std::size_t>(r);
                token = token.substr(star + 1);
                if (token.empty()) {
                    if (pos < rec.size() && (rec[pos] == '\'' || rec[pos] == '"')) {
                        if (int s = read_token(); s != kDone) return finish(s);
                    } else {
                        null_rep = true;
                    }
                }
            }
        }
        after_value = true;
        if (count_rep > 1 || null_rep) {
            repeat = count_rep;
            rep_token = token;
            rep_null = null_rep;
            rep_quoted = quoted;
            continue;
        }
        if (int s = Store(token, quoted, targets[done]); s != kDone) return finish(s);
        ++done;
    }
    return finish(kDone);
}

}  // namespace

int read_list(int unit, std::span<const InTarget> targets, std::size_t* count, std::size_t* records) {
    std::string line;
    if (records) *records = 0;
    return ReadList(targets, count, [&](std::string_view& rec) {
        const int st = read_line(unit, line);
        if (st == kDone && records) ++*records;
        rec = line;
        return st;
    });
}

int decode_list(std::span<const std::string> records, std::span<const InTarget> targets,
                std::size_t& used, std::size_t* count) {
    used = 0;
    return ReadList(targets, count, [&](std::string_view& rec) {
        if (used >= records.size()) return static_cast<int>(kEndOfFile);
        rec = records[used++];
        return static_cast<int>(kDone);
    });
}

}  // namespace quillane::recio
