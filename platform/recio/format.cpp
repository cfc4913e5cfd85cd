// platform/recio/format.cpp: run-time formats: compiling a format text into an op list, and the
// output and input editing that WRITE and READ statements perform under it (I, F, E, D, G, A,
// X, T, TL, TR, P, '/', ':', literals, repeat counts, groups and format reversion).
//
// Numbers are written exactly as the run-time library does: the decimal digits are those of
// the exact binary value rounded to nearest (ties to even), laid out by the field's rules; a
// value that does not fit its field shows as asterisks. Input ignores blanks inside a numeric
// field, takes an exponent with or without its letter (E, D or Q) and applies the implied
// decimals of a field without a decimal point.
#include "platform/recio/recio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace quillane::recio {

namespace {

struct Op {
    enum Kind : std::uint8_t {
        kI, kF, kE, kD, kG, kA,          // data edit descriptors
        kX, kT, kTL, kTR, kSlash, kColon, kLiteral, kScale,
        kGroup, kGroupEnd,
    };
    Kind kind;
    int repeat = 1;  // data descriptors, slashes and groups
    int w = 0;       // width; for A without a width -1; for positioning the count
    int d = 0;       // decimals (Iw.m: m, or -1 when absent)
    int e = 0;       // exponent digits, 0 = default
    int aux = 0;     // literal: offset into the pool (length in w); group: index of its end
                     // (kGroup) or of its start (kGroupEnd); scale: the factor
};

// Module state: reusable buffers of the unit-level transfers.
struct FormatState {
    std::string line;
    std::vector<std::string> records;
    std::string field;   // a numeric input field without its blanks
    std::string number;  // its digits and exponent, for the conversion
};
FormatState state;

}  // namespace

struct Format::Impl {
    std::vector<Op> ops;
    std::string literals;
    std::size_t revert = 0;  // where format reversion starts
    bool has_data = false;
};

Format::Format() : impl_(nullptr) {}
Format::~Format() { delete impl_; }
Format::Format(const Format& o) : impl_(o.impl_ ? new Impl(*o.impl_) : nullptr) {}
Format& Format::operator=(const Format& o) {
    if (this != &o) {
        Impl* copy = o.impl_ ? new Impl(*o.impl_) : nullptr;
        delete impl_;
        impl_ = copy;
    }
    return *this;
}
Format::Format(Format&& o) noexcept : impl_(o.impl_) { o.impl_ = nullptr; }
Format& Format::operator=(Format&& o) noexcept {
    if (this != &o) {
        delete impl_;
        impl_ = o.impl_;
        o.impl_ = nullptr;
    }
    return *this;
}
bool Format::valid() const { return impl_ != nullptr; }

// ---------------------------------------------------------------- compiling

namespace {

class Parser {
public:
    Parser(std::string_view text, Format::Impl& out) : s_(text), out_(out) {}

    bool parse() {
        skip();
        if (!eat('(')) return false;
        if (!list(0)) return false;
        skip();
        return p_ == s_.size();
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;
    Format::Impl& out_;

    void skip() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
    }
    int peek() {
        skip();
        if (p_ >= s_.size()) return -1;
        char c = s_[p_];
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    }
    bool eat(char c) {
        if (peek() != c) return false;
        ++p_;
        return true;
    }
    bool digit_next() {
        int c = peek();
        return c >= '0' && c <= '9';
    }
    // An unsigned number; blanks between its digits are ignored, as in a FORMAT statement.
    bool number(int& v) {
        if (!digit_next()) return false;
        long long n = 0;
        while (digit_next()) {
            n = n * 10 + (s_[p_++] - '0');
            if (n > 100000000) return false;
        }
        v = static_cast<int>(n);
        return true;
    }

    // list := item { [','] item } ')'
    bool list(int depth) {
        bool any = false;
        for (;;) {
            int c = peek();
            if (c == -1) return false;
            if (c == ')') {
                ++p_;
                return any;
            }
            if (c == ',') {
                ++p_;
                continue;
            }
            if (!item(depth)) return false;
            any = true;
        }
    }

    bool item(int depth) {
        int c = peek();
        bool negative = false;
        if (c == '+' || c == '-') {  // only a scale factor may be signed
            negative = c == '-';
            ++p_;
            if (!digit_next()) return false;
        }
        int n = 1;
        bool have_n = false;
        if (digit_next()) {
            number(n);
            have_n = true;
        }
        c = peek();
        if (c == -1) return false;
        if (c == 'P') {
            ++p_;
            if (!have_n) return false;
            Op op{Op::kScale};
            op.aux = negative ? -n : n;
            out_.ops.push_back(op);
            return true;
        }
        if (negative || (have_n && n == 0)) return false;
        ++p_;
        switch (c) {
            case 'X': {
                Op op{Op::kX};
                op.w = n;
                out_.ops.push_back(op);
                return true;
            }
            case '/': {
                Op op{Op::kSlash};
                op.repeat = n;
                out_.ops.push_back(op);
                return true;
            }
            case ':':
                if (have_n) return false;
                out_.ops.push_back(Op{Op::kColon});
                return true;
            case 'T': {
                if (have_n) return false;
                Op op{Op::kT};
                if (peek() == 'L') {
                    op.kind = Op::kTL;
                    ++p_;
                } else if (peek() == 'R') {
                    op.kind = Op::kTR;
                    ++p_;
                }
                if (!number(op.w)) return false;
                if (op.kind == Op::kT && op.w < 1) return false;
                out_.ops.push_back(op);
                return true;
            }
            case '\'':
            case '"': {
                if (have_n) return false;
                Op op{Op::kLiteral};
                op.aux = static_cast<int>(out_.literals.size());
                for (;;) {
                    if (p_ >= s_.size()) return false;
                    char ch = s_[p_++];
                    if (ch == c) {
                        if (p_ < s_.size() && s_[p_] == c) {
                            ++p_;
                        } else {
                            break;
                        }
                    }
                    out_.literals.push_back(ch);
                }
                op.w = static_cast<int>(out_.literals.size()) - op.aux;
                out_.ops.push_back(op);
                return true;
            }
            case '(': {
                std::size_t start = out_.ops.size();
                Op op{Op::kGroup};
                op.repeat = n;
                out_.ops.push_back(op);
                if (depth == 0) out_.revert = start;
                if (!list(depth + 1)) return false;
                Op end{Op::kGroupEnd};
                end.aux = static_cast<int>(start);
                out_.ops[start].aux = static_cast<int>(out_.ops.size());
                out_.ops.push_back(end);
                return true;
            }
            case 'I': case 'F': case 'E': case 'D': case 'G': case 'A':
                return data(static_cast<char>(c), n);
            default:
                return false;
        }
    }

    bool data(char letter, int repeat) {
        Op op{Op::kA};
        op.repeat = repeat;
        switch (letter) {
            case 'I': op.kind = Op::kI; break;
            case 'F': op.kind = Op::kF; break;
            case 'E': op.kind = Op::kE; break;
            case 'D': op.kind = Op::kD; break;
            case 'G': op.kind = Op::kG; break;
            default: op.kind = Op::kA; break;
        }
        if (op.kind == Op::kA) {
            op.w = -1;
            if (digit_next()) {
                number(op.w);
                if (op.w < 1) return false;
            }
        } else {
            if (!number(op.w) || op.w < 1) return false;
            if (op.kind == Op::kI) {
                op.d = -1;
                if (eat('.') && !number(op.d)) return false;
            } else {
                if (!eat('.') || !number(op.d)) return false;
                if ((op.kind == Op::kE || op.kind == Op::kG) && peek() == 'E') {
                    ++p_;
                    if (!number(op.e) || op.e < 1) return false;
                }
            }
        }
        out_.ops.push_back(op);
        out_.has_data = true;
        return true;
    }
};

}  // namespace

int Format::compile(std::string_view text) {
    delete impl_;
    impl_ = new Impl;
    Parser parser(text, *impl_);
    if (!parser.parse()) {
        delete impl_;
        impl_ = nullptr;
        return kFormatSyntaxError;
    }
    return kDone;
}

// ---------------------------------------------------------------- output editing

namespace {

constexpr int kMaxDigits = 800;  // beyond this every decimal digit of a double is 0

// The decimal digits of ax (> 0, finite) rounded to `sig` significant digits: digits[0..sig)
// and e10 such that the value is 0.d1d2... x 10^e10.
void sci_digits(double ax, int sig, char* digits, int& e10) {
    int n = std::min(sig, kMaxDigits);
    char buf[kMaxDigits + 32];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, n - 1);
    const char* p = buf;
    digits[0] = *p++;
    int k = 1;
    if (*p == '.') {
        ++p;
        while (*p != 'e') digits[k++] = *p++;
    }
    ++p;  // 'e'
    int exp = 0;
    std::from_chars(p + (*p == '+' ? 1 : 0), res.ptr, exp);
    e10 = exp + 1;
    for (; k < sig; ++k) digits[k] = '0';
}

// Rounds ax to a whole multiple of 10^-p, p < 0: returns the decimal digits of the integer N
// with ax ~ N x 10^-p ("" for 0).
std::string round_coarse(double ax, int p) {
    int e_true = 0;
    {
        char d17[20];
        sci_digits(ax, 17, d17, e_true);
    }
    int sig = e_true + p;  // digits of N
    if (sig >= 1) {
        std::string out(static_cast<std::size_t>(sig) + 1, '0');
        int e = 0;
        sci_digits(ax, sig, out.data(), e);
        out.resize(static_cast<std::size_t>(sig));
        if (e > e_true) out.push_back('0');  // rounding carried into a new digit
        return out;
    }
    if (sig < 0) return "";
    // N is 0 or 1: 1 when ax is above half of 10^-p (ties to even: 0).
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 40);
    (void)res;
    if (buf[0] > '5') return "1";
    if (buf[0] < '5') return "";
    for (const char* q = buf + 2; *q != 'e'; ++q)
        if (*q != '0') return "1";
    return "";
}

class OutRecord {
public:
    explicit OutRecord(std::string& rec) : rec_(rec) {}
    std::size_t pos = 0;
    // A field of width w at the current position, blank-filled; returns its first character.
    char* field(std::size_t w) {
        if (rec_.size() < pos + w) rec_.resize(pos + w, ' ');
        char* f = rec_.data() + pos;
        std::memset(f, ' ', w);
        pos += w;
        return f;
    }
    void put(const char* s, std::size_t n) { std::memcpy(field(n), s, n); }
    std::string& rec_;
};

void stars(char* f, int w) { std::memset(f, '*', static_cast<std::size_t>(w)); }

void right(char* f, int w, const char* s, int n) {
    if (n > w) {
        stars(f, w);
    } else {
        std::memcpy(f + (w - n), s, static_cast<std::size_t>(n));
    }
}

void edit_int(OutRecord& out, const Op& op, std::int64_t v) {
    int w = op.w;
    char* f = out.field(static_cast<std::size_t>(w));
    char buf[32];
    std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char digits[24];
    int nd = static_cast<int>(std::to_chars(digits, digits + 24, mag).ptr - digits);
    if (mag == 0 && op.d == 0) nd = 0;  // Iw.0 of zero: all blanks
    int m = std::max(op.d, nd);
    int n = 0;
    if (v < 0) buf[n++] = '-';
    if (m > static_cast<int>(sizeof buf) - 2) {
        stars(f, w);
        return;
    }
    for (int i = nd; i < m; ++i) buf[n++] = '0';
    std::memcpy(buf + n, digits, static_cast<std::size_t>(nd));
    n += nd;
    right(f, w, buf, n);
}

bool edit_special(char* f, int w, double x) {
    if (std::isnan(x)) {
        if (w < 3) {
            stars(f, w);
        } else {
            right(f, w, "NaN", 3);
        }
        return true;
    }
    if (std::isinf(x)) {
        bool neg = x < 0;
        int sign = neg ? 1 : 0;
        if (w >= 8 + sign) {
            right(f, w, neg ? "-Infinity" : "Infinity", 8 + sign);
        } else if (w >= 3 + sign) {
            right(f, w, neg ? "-Inf" : "Inf", 3 + sign);
        } else {
            stars(f, w);
        }
        return true;
    }
    return false;
}

// Lays out a fixed-point number: sign, integer digits ip (may be empty), '.', fraction fp.
void lay_fixed(char* f, int w, bool neg, const char* ip, int nip, const char* fp, int d) {
    bool zero_lead = nip == 0;
    int len = (neg ? 1 : 0) + (zero_lead ? 1 : nip) + 1 + d;
    if (zero_lead && len > w && d > 0) {
        zero_lead = false;
        --len;
    }
    if (len > w) {
        stars(f, w);
        return;
    }
    char* p = f + (w - len);
    if (neg) *p++ = '-';
    if (nip == 0) {
        if (zero_lead) *p++ = '0';
    } else {
        std::memcpy(p, ip, static_cast<std::size_t>(nip));
        p += nip;
    }
    *p++ = '.';
    std::memcpy(p, fp, static_cast<std::size_t>(d));
}

void edit_f(char* f, int w, int d, int k, double x) {
    if (edit_special(f, w, x)) return;
    bool neg = std::signbit(x);
    double ax = std::fabs(x);
    int p = d + k;  // decimals of ax that the field shows
    char buf[kMaxDigits + 400];
    std::string coarse;
    const char* digits;
    int nd;
    if (p >= 0 && p <= kMaxDigits) {
        auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, p);
        // buf holds "iii.fff" (or "iii" for p == 0): squeeze the point out.
        char* dot = static_cast<char*>(std::memchr(buf, '.', static_cast<std::size_t>(res.ptr - buf)));
        char* end = res.ptr;
        if (dot) {
            std::memmove(dot, dot + 1, static_cast<std::size_t>(end - dot - 1));
            --end;
        }
        digits = buf;
        nd = static_cast<int>(end - buf);
        while (nd > 0 && *digits == '0') {  // leading zeros of the integer N
            ++digits;
            --nd;
        }
    } else if (p > kMaxDigits) {
        stars(f, w);
        return;
    } else {
        coarse = round_coarse(ax, p);
        digits = coarse.data();
        nd = static_cast<int>(coarse.size());
    }
    // digits is the integer N with value x 10^k ~ N x 10^-d.
    char fp[kMaxDigits + 8];
    if (d > kMaxDigits) {
        stars(f, w);
        return;
    }
    int nip = nd > d ? nd - d : 0;
    int nfrac = nd - nip;  // digits of N that are fraction digits
    std::memset(fp, '0', static_cast<std::size_t>(d - nfrac));
    std::memcpy(fp + (d - nfrac), digits + nip, static_cast<std::size_t>(nfrac));
    lay_fixed(f, w, neg, digits, nip, fp, d);
}

// E, D (and G in its exponent form) editing.
void edit_e(char* f, int w, int d, int e, int k, char letter, double x) {
    if (edit_special(f, w, x)) return;
    if (k <= -d || k >= d + 2 || d > kMaxDigits) {
        stars(f, w);
        return;
    }
    bool neg = std::signbit(x);
    double ax = std::fabs(x);
    int sig = k > 0 ? d + 1 : d + k;
    char digits[kMaxDigits + 8];
    int e10 = 0;
    int expo = 0;
    if (ax == 0) {
        std::memset(digits, '0', static_cast<std::size_t>(sig));
    } else {
        sci_digits(ax, sig, digits, e10);
        expo = e10 - k;
    }
    // Exponent part.
    char xb[16];
    int nx = 0;
    int mag = expo < 0 ? -expo : expo;
    if (e == 0) {
        if (mag <= 99) {
            xb[nx++] = letter;
            xb[nx++] = expo < 0 ? '-' : '+';
            xb[nx++] = static_cast<char>('0' + mag / 10);
            xb[nx++] = static_cast<char>('0' + mag % 10);
        } else if (mag <= 999) {
            xb[nx++] = expo < 0 ? '-' : '+';
            xb[nx++] = static_cast<char>('0' + mag / 100);
            xb[nx++] = static_cast<char>('0' + mag / 10 % 10);
            xb[nx++] = static_cast<char>('0' + mag % 10);
        } else {
            stars(f, w);
            return;
        }
    } else {
        if (e > 10) e = 10;
        char mb[12];
        int nm = static_cast<int>(std::to_chars(mb, mb + 12, mag).ptr - mb);
        if (nm > e) {
            stars(f, w);
            return;
        }
        xb[nx++] = letter;
        xb[nx++] = expo < 0 ? '-' : '+';
        for (int i = nm; i < e; ++i) xb[nx++] = '0';
        std::memcpy(xb + nx, mb, static_cast<std::size_t>(nm));
        nx += nm;
    }
    // Mantissa.
    int before = k > 0 ? k : 0;
    int after = k > 0 ? d - k + 1 : d;
    bool zero_lead = before == 0;
    int len = (neg ? 1 : 0) + (zero_lead ? 1 : before) + 1 + after + nx;
    if (zero_lead && len > w) {
        zero_lead = false;
        --len;
    }
    if (len > w) {
        stars(f, w);
        return;
    }
    char* p = f + (w - len);
    if (neg) *p++ = '-';
    if (zero_lead) *p++ = '0';
    std::memcpy(p, digits, static_cast<std::size_t>(before));
    p += before;
    *p++ = '.';
    if (k <= 0) {
        std::memset(p, '0', static_cast<std::size_t>(-k));
        p += -k;
        std::memcpy(p, digits, static_cast<std::size_t>(sig));
        p += sig;
    } else {
        std::memcpy(p, digits + before, static_cast<std::size_t>(after));
        p += after;
    }
    std::memcpy(p, xb, static_cast<std::size_t>(nx));
}

// The number of digits before the point that G editing gives |x| (0 .. d), or -1 when x
// takes the exponent form. The run-time library decides it in the value's own precision T,
// against limits built as it builds them: 10^(s-1) x (1 - 0.5 / 10^d), with 10^n a product
// of tens, and the upper end tested as 0.5 >= 10^d - |x|. A value on a limit, or one unit in
// the last place beside it, goes the way the run-time library sends it ((G10.3) of 9.995
// gives 9.99, (G14.6) of 99999.95 gives 100000.).
template <class T>
T power_of_ten(int n) {
    T r = 1;
    for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
    return n >= 0 ? r : T(1) / r;
}

template <class T>
int g_digits(T m, int d) {
    const T r = T(0.5);
    const T exp_d = power_of_ten<T>(d);
    const T r_sc = T(1) - r / exp_d;
    volatile T temp = static_cast<T>(0.1 * static_cast<double>(r_sc));
    if (m < temp || r >= exp_d - m) return -1;
    // Bisection for the first s with |x| below 10^(s-1) r_sc, as the run-time library walks it.
    int low = 0, high = d + 1, mid = 0, lbound = 0, ubound = d + 1;
    while (low <= high) {
        mid = (low + high) / 2;
        temp = power_of_ten<T>(mid - 1) * r_sc;
        if (m < temp) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > temp) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    const int s = mid - 1;
    return s >= 0 && s <= d ? s : -1;
}

}  // namespace

void edit_general(double x, int w, int d, int e, int k, char* f, bool single) {
    if (w <= 0) return;
    if (edit_special(f, w, x)) return;
    int n = e > 0 ? e + 2 : 4;
    double ax = std::fabs(x);
    if (w - n < 1 || d <= 0 || d > kMaxDigits) {
        edit_e(f, w, d, e, k, 'E', x);
        return;
    }
    if (ax == 0) {
        char zeros[kMaxDigits + 8];
        std::memset(zeros, '0', static_cast<std::size_t>(d - 1));
        lay_fixed(f, w - n, std::signbit(x), nullptr, 0, zeros, d - 1);
        if (f[0] == '*') stars(f, w);
        return;
    }
    int s = single ? g_digits(static_cast<float>(ax), d) : g_digits(ax, d);
    if (s < 0) {
        edit_e(f, w, d, e, k, 'E', x);
        return;
    }
    edit_f(f, w - n, d - s, 0, x);
    if (f[0] == '*') stars(f, w);
}

namespace {

void edit_text(OutRecord& out, int w, std::string_view s) {
    if (w < 0) {
        out.put(s.data(), s.size());
        return;
    }
    char* f = out.field(static_cast<std::size_t>(w));
    if (s.size() >= static_cast<std::size_t>(w)) {
        std::memcpy(f, s.data(), static_cast<std::size_t>(w));
    } else {
        std::memcpy(f + (w - s.size()), s.data(), s.size());
    }
}

int edit_out(OutRecord& out, const Op& op, int k, const OutValue& v) {
    bool numeric_real = v.kind == OutValue::kReal || v.kind == OutValue::kDouble;
    double x = v.kind == OutValue::kReal ? static_cast<double>(v.r) : v.d;
    switch (op.kind) {
        case Op::kI:
            if (v.kind != OutValue::kInt) return kFormatTypeMismatch;
            edit_int(out, op, v.i);
            return kDone;
        case Op::kA:
            if (v.kind != OutValue::kText) return kFormatTypeMismatch;
            edit_text(out, op.w, v.s);
            return kDone;
        case Op::kG:
            if (v.kind == OutValue::kInt) {
                Op iop = op;
                iop.d = -1;
                edit_int(out, iop, v.i);
                return kDone;
            }
            if (v.kind == OutValue::kText) {
                edit_text(out, op.w, v.s);
                return kDone;
            }
            edit_general(x, op.w, op.d, op.e, k, out.field(static_cast<std::size_t>(op.w)), v.kind == OutValue::kReal);
            return kDone;
        case Op::kF:
            if (!numeric_real) return kFormatTypeMismatch;
            edit_f(out.field(static_cast<std::size_t>(op.w)), op.w, op.d, k, x);
            return kDone;
        case Op::kE:
        case Op::kD:
            if (!numeric_real) return kFormatTypeMismatch;
            edit_e(out.field(static_cast<std::size_t>(op.w)), op.w, op.d, op.e, k,
                   op.kind == Op::kD ? 'D' : 'E', x);
            return kDone;
        default:
            return kFormatTypeMismatch;
    }
}

// Walks a format for one WRITE or READ: groups and their repeat counts, format reversion,
// positioning (X, T, TL, TR), '/', ':', literals and scale factors, handing each of the n
// data items to the transfer `io` together with the data descriptor that edits it. The walk
// ends when the items run out at a data descriptor, a colon or the format's end.
//
// Io provides:
//   std::size_t& pos();                  the position in the current record
//   int next_record();                   finish this record and start the next one ('/', reversion)
//   void literal(std::string_view text); a literal of the format at pos()
//   int item(const Op&, int k, std::size_t i); edit data item i under op with scale factor k
//   int finish();                        the items are all transferred: the walk's result
//
// Repeat counts multiply (up to 10^8 each), so a format can ask for any number of positioning
// steps, literals or records between two data items; more than kMaxStepsBetweenItems of them
// end the transfer with kInfiniteFormatLoop instead of running for hours or filling the memory.
constexpr long kMaxStepsBetweenItems = 1000000;

template <class Io>
int walk_format(const Format::Impl& fmt, std::size_t n, Io& io) {
    struct Level {
        std::size_t start;
        int left;
    };
    Level stack[64];
    int depth = 0;
    std::size_t vi = 0;
    std::size_t pc = 0;
    int k = 0;
    bool data_since_revert = false;
    long steps = 0;   // since the last data item
    const std::size_t nops = fmt.ops.size();
    for (;;) {
        if (++steps > kMaxStepsBetweenItems) return kInfiniteFormatLoop;
        if (pc == nops) {
            if (vi == n) return io.finish();
            if (!fmt.has_data || !data_since_revert) return kInfiniteFormatLoop;
            if (int st = io.next_record(); st != kDone) return st;
            pc = fmt.revert;
            depth = 0;
            data_since_revert = false;
            continue;
        }
        const Op& op = fmt.ops[pc];
        switch (op.kind) {
            case Op::kGroup:
                if (depth == 64) return kFormatSyntaxError;
                stack[depth++] = {pc, op.repeat};
                ++pc;
                continue;
            case Op::kGroupEnd:
                if (depth > 0 && --stack[depth - 1].left > 0) {
                    pc = stack[depth - 1].start + 1;
                } else {
                    if (depth > 0) --depth;
                    ++pc;
                }
                continue;
            case Op::kX:
            case Op::kTR:
                io.pos() += static_cast<std::size_t>(op.w);
                break;
            case Op::kTL: {
                std::size_t& pos = io.pos();
                pos = pos > static_cast<std::size_t>(op.w) ? pos - static_cast<std::size_t>(op.w) : 0;
                break;
            }
            case Op::kT:
                io.pos() = static_cast<std::size_t>(op.w - 1);
                break;
            case Op::kSlash:
                if (steps + op.repeat > kMaxStepsBetweenItems) return kInfiniteFormatLoop;
                steps += op.repeat;
                for (int r = 0; r < op.repeat; ++r)
                    if (int st = io.next_record(); st != kDone) return st;
                break;
            case Op::kColon:
                if (vi == n) return io.finish();
                break;
            case Op::kLiteral:
                io.literal(std::string_view(fmt.literals.data() + op.aux, static_cast<std::size_t>(op.w)));
                break;
            case Op::kScale:
                k = op.aux;
                break;
            default:
                for (int r = 0; r < op.repeat; ++r) {
                    if (vi == n) return io.finish();
                    if (int st = io.item(op, k, vi); st != kDone) return st;
                    ++vi;
                    steps = 0;
                    data_since_revert = true;
                }
                break;
        }
        ++pc;
    }
}

// Runs a WRITE: `emit` receives each finished record (it may take the string's contents).
template <class Emit>
int run_output(const Format::Impl& fmt, std::span<const OutValue> values, std::string& rec, Emit emit) {
    struct Writer {
        std::span<const OutValue> values;
        std::string& rec;
        OutRecord out;
        Emit& emit;
        std::size_t& pos() { return out.pos; }
        int next_record() {
            if (int st = emit(rec); st != kDone) return st;
            rec.clear();
            out.pos = 0;
            return kDone;
        }
        void literal(std::string_view text) { out.put(text.data(), text.size()); }
        int item(const Op& op, int k, std::size_t i) { return edit_out(out, op, k, values[i]); }
        int finish() { return emit(rec); }
    };
    rec.clear();
    Writer io{values, rec, OutRecord(rec), emit};
    return walk_format(fmt, values.size(), io);
}

// ---------------------------------------------------------------- input editing

// The field of width w at position pos of the record, with blanks where the record is short.
std::string_view in_field(std::string_view rec, std::size_t pos, std::size_t w) {
    if (pos >= rec.size()) return {};
    return rec.substr(pos, std::min(w, rec.size() - pos));
}

// Reads an integer field: blanks are ignored, an all-blank field is 0.
int read_int(std::string_view f, std::int32_t& out) {
    char buf[64];
    int n = 0;
    for (char c : f) {
        if (c == ' ' || c == '\t') continue;
        if (n == 63) return kInputConversionError;
        buf[n++] = c;
    }
    int i = 0;
    bool neg = false;
    if (i < n && (buf[i] == '+' || buf[i] == '-')) neg = buf[i++] == '-';
    if (n == 0) {
        out = 0;
        return kDone;
    }
    if (i == n) return kInputConversionError;  // a sign alone
    std::int64_t v = 0;
    for (; i < n; ++i) {
        if (buf[i] < '0' || buf[i] > '9') return kInputConversionError;
        v = v * 10 + (buf[i] - '0');
        if (v > 2147483648LL) return kInputConversionError;
    }
    if (neg) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return kInputConversionError;
    out = static_cast<std::int32_t>(v);
    return kDone;
}

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != b[i]) return false;
    }
    return true;
}

// Reads a real field under Fw.d, Ew.d, Dw.d or Gw.d with scale factor k.
template <class T>
int read_real(std::string_view f, int d, int k, T& out) {
    std::string& buf = state.field;
    buf.clear();
    for (char c : f)
        if (c != ' ' && c != '\t') buf.push_back(c);
    std::size_t i = 0, n = buf.size();
    bool neg = false;
    if (i < n && (buf[i] == '+' || buf[i] == '-')) neg = buf[i++] == '-';
    if (i == n) {  // a sign alone reads as zero
        out = T(0);
        return kDone;
    }
    std::string_view rest(buf.data() + i, n - i);
    if (iequal(rest, "INF") || iequal(rest, "INFINITY")) {
        out = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return kDone;
    }
    if (iequal(rest, "NAN")) {
        out = std::numeric_limits<T>::quiet_NaN();
        return kDone;
    }
    // Mantissa digits (leading zeros dropped) and the decimal exponent they carry.
    std::string& digits = state.number;
    digits.clear();
    long long exp10 = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        char c = buf[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (point) --exp10;
            if (digits.empty() && c == '0') continue;
            digits.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    bool has_exp = false;
    if (i < n) {
        char c = buf[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++i;
        } else if (c != '+' && c != '-') {
            return kInputConversionError;
        }
        bool eneg = false;
        if (i < n && (buf[i] == '+' || buf[i] == '-')) eneg = buf[i++] == '-';
        if (i == n) return kInputConversionError;
        long long ev = 0;
        for (; i < n; ++i) {
            if (buf[i] < '0' || buf[i] > '9') return kInputConversionError;
            if (ev < 100000000) ev = ev * 10 + (buf[i] - '0');
        }
        exp10 += eneg ? -ev : ev;
        has_exp = true;
    }
    if (!point) exp10 -= d;
    if (!has_exp) exp10 -= k;
    if (digits.empty()) {  // also a field without any digit before its exponent, as "E5"
        out = neg && any ? -T(0) : T(0);
        return kDone;
    }
    digits.push_back('e');
    char eb[24];
    digits.append(eb, std::to_chars(eb, eb + 24, exp10).ptr);
    T v{};
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, as the run-time library reads them.
        v = exp10 > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (res.ec != std::errc()) {
        return kInputConversionError;
    }
    out = neg ? -v : v;
    return kDone;
}

}  // namespace

int read_number(std::string_view field, int d, int k, double& value) {
    double v = 0.0;
    int st = read_real(field, d, k, v);
    value = st == kDone ? v : 0.0;
    return st;
}

namespace {

int edit_in(std::string_view rec, std::size_t& pos, const Op& op, int k, const InTarget& t) {
    if (op.kind == Op::kA || (op.kind == Op::kG && t.kind == InTarget::kText)) {
        if (t.kind != InTarget::kText) return kFormatTypeMismatch;
        std::size_t len = t.length;
        std::size_t w = op.w < 0 ? len : static_cast<std::size_t>(op.w);
        std::string_view f = in_field(rec, pos, w);
        pos += w;
        auto& s = *static_cast<std::string*>(t.p);
        s.assign(len, ' ');
        if (w >= len) {
            // The rightmost len characters of the field.
            std::size_t skip = w - len;
            if (f.size() > skip) s.replace(0, f.size() - skip, f.substr(skip));
        } else {
            s.replace(0, f.size(), f);
        }
        return kDone;
    }
    std::string_view f = in_field(rec, pos, static_cast<std::size_t>(op.w));
    pos += static_cast<std::size_t>(op.w);
    switch (t.kind) {
        case InTarget::kInt:
            if (op.kind != Op::kI && op.kind != Op::kG) return kFormatTypeMismatch;
            return read_int(f, *static_cast<std::int32_t*>(t.p));
        case InTarget::kReal:
            if (op.kind == Op::kI) return kFormatTypeMismatch;
            return read_real(f, op.d, k, *static_cast<float*>(t.p));
        case InTarget::kDouble:
            if (op.kind == Op::kI) return kFormatTypeMismatch;
            return read_real(f, op.d, k, *static_cast<double*>(t.p));
        default:
            return kFormatTypeMismatch;
    }
}

// Runs a READ: `next` supplies each record (returns kDone, kEndOfFile or an error).
template <class Next>
int run_input(const Format::Impl& fmt, std::span<const InTarget> targets, std::size_t& used, Next next) {
    struct Reader {
        std::span<const InTarget> targets;
        std::size_t& used;
        Next& next;
        std::string_view rec;
        std::size_t at = 0;
        std::size_t& pos() { return at; }
        int next_record() {
            if (int st = next(rec); st != kDone) return st;
            ++used;
            at = 0;
            return kDone;
        }
        void literal(std::string_view text) { at += text.size(); }  // skipped on input
        int item(const Op& op, int k, std::size_t i) { return edit_in(rec, at, op, k, targets[i]); }
        static int finish() { return kDone; }
    };
    used = 0;
    Reader io{targets, used, next, {}, 0};
    if (int st = io.next_record(); st != kDone) return st;
    return walk_format(fmt, targets.size(), io);
}

}  // namespace

// ---------------------------------------------------------------- entries

int encode(const Format& format, std::span<const OutValue> values, std::vector<std::string>& records) {
    records.clear();
    if (!format.impl_) return kFormatSyntaxError;
    std::string rec;
    return run_output(*format.impl_, values, rec, [&](std::string& r) {
        records.push_back(r);
        return static_cast<int>(kDone);
    });
}

int decode(const Format& format, std::span<const std::string> records,
           std::span<const InTarget> targets, std::size_t& used) {
    used = 0;
    if (!format.impl_) return kFormatSyntaxError;
    std::size_t next = 0;
    return run_input(*format.impl_, targets, used, [&](std::string_view& rec) {
        if (next == records.size()) return static_cast<int>(kEndOfFile);
        rec = records[next++];
        return static_cast<int>(kDone);
    });
}

int write_formatted(int unit, const Format& format, std::span<const OutValue> values) {
    if (!format.impl_) return kFormatSyntaxError;
    return run_output(*format.impl_, values, state.line,
                      [unit](std::string& r) { return write_line(unit, r); });
}

int read_formatted(int unit, const Format& format, std::span<const InTarget> targets) {
    if (!format.impl_) return kFormatSyntaxError;
    std::size_t used = 0;
    std::string& line = state.line;
    return run_input(*format.impl_, targets, used, [unit, &line](std::string_view& rec) {
        int st = read_line(unit, line);
        rec = line;
        return st;
    });
}

int write_formatted(int unit, std::string_view format, std::initializer_list<OutValue> values) {
    Format f;
    if (int st = f.compile(format); st != kDone) return st;
    return write_formatted(unit, f, std::span<const OutValue>(values.begin(), values.size()));
}

int encode(std::string_view format, std::initializer_list<OutValue> values, std::string& record) {
    record.clear();
    Format f;
    if (int st = f.compile(format); st != kDone) return st;
    std::vector<std::string>& recs = state.records;
    int st = encode(f, std::span<const OutValue>(values.begin(), values.size()), recs);
    if (st != kDone) return st;
    if (recs.size() != 1) return kOutputOverflowsRecord;
    record.swap(recs[0]);
    return kDone;
}

}  // namespace quillane::recio
