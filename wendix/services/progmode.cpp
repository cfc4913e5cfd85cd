// wendix/services/progmode.cpp: programming mode: symbol table, scanner, parser with its error
// productions, code generation, the stack machine, the built-in functions and the random
// generator.
//
// One expression text goes through three steps: WdTtySetExpression gives the scanner its input,
// WdTtyParse compiles the text up to the first newline into the code (failing on the first
// error, whose messages are issued at once), and WdTtyRun runs the code from its first word to
// the stop word. The code and the value stack belong to one text; the symbol table lives for the
// whole run.
#include "wendix/services/progmode.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>

#include "wendix/linemode/wdmsg.h"

namespace quillane {
namespace {

// ---------------------------------------------------------------- code

enum class Op {
    // Assign leaves the assigned value on the stack, CallProc leaves nothing there, and InsertText
    // does not touch the stack at all.
    Stop, PushNum, PushSym, Eval, Assign, Add, Sub, Mul, Div, Pow, Neg,
    CallFn, CallProc, InsertValue, InsertText, Print,
};
// One instruction with its inline operands: number serves PushNum, sym serves PushSym and the two
// calls, count is the number of arguments of a call, and text serves InsertText. Fields an
// operation does not use keep their defaults.
struct Instr {
    Op op = Op::Stop;
    double number = 0.0;
    int sym = -1;
    int count = 0;
    std::string text;
    explicit Instr(Op o, double n = 0.0, int s = -1, int c = 0, std::string t = {})
        : op(o), number(n), sym(s), count(c), text(std::move(t)) {}
};
// Words an instruction takes in the code (the instruction and its inline operands).
int words_of(Op op) {
    // The code vector holds one element per instruction, so these sizes serve the limit
    // kWdTtyMaxCode alone. "1+2" costs 2 + 2 + 1 for the sum, 1 for InsertValue and 1 for the stop
    // word: 7 words in 5 elements.
    switch (op) {
        case Op::PushNum: case Op::PushSym: case Op::InsertText: return 2;
        case Op::CallFn: case Op::CallProc: return 3;
        default: return 1;
    }
}

// A stack entry is either a number (sym is -1) or a reference pushed by PushSym. Eval and Assign
// index the symbol table with sym unchecked, so the parser must put a PushSym in the matching
// place before them.
struct Value {
    double v = 0.0;
    int sym = -1;   // a symbol reference (the target of an assignment)
};

struct Token {
    // 0 marks the end of the text; the scanner returns it again on each further call there.
    int kind = 0;       // character, WD_TOK_*, or kName for a symbol
    double number = 0;
    int sym = -1;
    std::string text;
};
// The type is looked up late because parsing an assignment changes it: in "x=2 x+1" the second x
// must be seen as a variable although x was undefined when the text began.
constexpr int kName = 1000;      // a name: its type is read from the symbol when it is used
constexpr int kScanFail = -1;    // the scanner could not install a name

// All state of the module. The symbols, the generator words and the hooks outlast one expression
// text; input, pos, lookahead, code, words and stack are replaced or cleared for the next one.
// Insertions pile up in collected until WdTtyTakeInsertions removes them.
struct ProgState {
    bool initialised = false;
    std::vector<WdTtySymbol> symbols;
    // asin(1) is half of pi, so this is the square root of 2*pi, about 2.5066, the divisor of the
    // normal density.
    double sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
    // s1 and s2 are the last two words of an additive sequence and s3 is the word of a separate
    // congruential one; next_uniform combines them.
    std::uint32_t s1 = 0, s2 = 0, s3 = 0;
    // One expression text.
    std::string input;
    // Position of the first character not yet scanned. Tokens waiting in lookahead lie before it,
    // so the two must be reset together.
    std::size_t pos = 0;
    std::deque<Token> lookahead;
    std::vector<Instr> code;
    // Sum of words_of over the code; the stop word is added when the parse has succeeded.
    int words = 0;
    std::vector<Value> stack;
    // An empty hook sends that kind of insertion to collected instead.
    WdTtyInsertHooks hooks;
    std::vector<WdTtyInsertion> collected;
};
ProgState state;

void issue_error(const std::string& text) {
    WdMsgQueue(text);
    WdMsgQueue("\n");
    WdMsgOut(kWdMsgError);
}
// Unlike issue_error this adds no line feed, so both texts must bring their own.
void issue_error2(const std::string& first, const std::string& second) {
    WdMsgQueue(first);
    WdMsgQueue(second);
    WdMsgOut(kWdMsgError);
}

// Ten significant digits with trailing zeros dropped: 1/3 gives 0.3333333333 and 2 gives 2.
std::string format_g10(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// ---------------------------------------------------------------- random numbers

void seed(std::int32_t n) {
    // A negative seed wraps to its unsigned 32-bit value, so different seeds stay different.
    std::uint32_t s = static_cast<std::uint32_t>(n);
    // Zero asks for a seed from the clock in whole seconds, so it cannot give a repeatable
    // sequence, and two such calls within the same second start the same one.
    if (n == 0) {
        s = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    }
    // The Mersenne Twister serves just to spread one seed over the three state words; the numbers
    // handed out come from next_uniform.
    std::mt19937 generator(s);
    state.s1 = static_cast<std::uint32_t>(generator());
    state.s2 = static_cast<std::uint32_t>(generator());
    state.s3 = static_cast<std::uint32_t>(generator());
}

// Advances both sequences by one step and returns a number from 0 up to but not including 1. It
// changes the shared state, so rand and irnd draw from one common sequence.
double next_uniform() {
    constexpr std::uint64_t k30 = 1ULL << 30;
    // The product is formed in 64 bits and the cast keeps the low 32, which is the step modulo
    // 2^32.
    state.s3 = static_cast<std::uint32_t>(129ULL * state.s3 + 907633385ULL);
    std::uint64_t s1 = state.s1, s2 = state.s2;
    // Both words are split into the low 30 bits and the top 2, so that sums and carries can be
    // followed in 64 bits without loss.
    std::uint64_t low = (s1 % k30) + (s2 % k30);
    std::uint64_t high = (s1 / k30) + (s2 / k30);
    // When the low parts carry, the second word is added once more, so the new word comes from s1
    // + 2*s2 instead of s1 + s2. With s1 = 2^30 - 1 and s2 = 1 the low sum is 2^30, and the result
    // is 2^30 + 1.
    if (low >= k30) {
        low += s2 % k30;
        high += s2 / k30;
    }
    // Four units of high are 2^32. Dropping them and adding 99 to low keeps the value the same
    // modulo 2^32 - 99: high 5 and low 10 become high 1 and low 109.
    if (high >= 4) { low += 99; high -= 4; }
    if (low >= k30) { low -= k30; high += 1; }
    // The carry from low on the line before can bring high back to 4, so the reduction is
    // repeated.
    if (high >= 4) { low += 99; high -= 4; }
    std::uint32_t new_s2 = static_cast<std::uint32_t>(high * k30 + low);
    // The old s2 must move to s1 before it is overwritten.
    state.s1 = state.s2;
    state.s2 = new_s2;
    // The exclusive or is at most 2^32 - 1, so after scaling by 2^-32 the result stays below 1,
    // while 0 can occur. irnd relies on this upper limit.
    return static_cast<double>(state.s3 ^ state.s2) * std::ldexp(1.0, -32);
}

// ---------------------------------------------------------------- special functions

double std_normal_density(double x) { return std::exp(-x * x / 2.0) / state.sqrt2pi; }

// Approximates the upper tail q for the absolute value of z by a polynomial in t and uses the
// symmetry of the curve for the sign. For z = 1 the tail is about 0.1587, so the result is about
// 0.8413; for z = -1 it is the tail itself.
double std_normal_dist(double z) {
    // The polynomial meets 0.5 only approximately, so the middle is returned exactly.
    if (z == 0.0) return 0.5;
    const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(z));
    const double q = std_normal_density(z) * t *
                     (0.31938153 + t * (-0.356563782 + t * (1.781477937 +
                                                            t * (-1.821255978 + t * 1.330274429))));
    return z < 0.0 ? q : 1.0 - q;
}

// Needs 0 < prob < 1, which the calling built-ins check, since the logarithm of a zero tail is
// infinite. It works on the smaller tail and restores the sign at the end: prob 0.975 gives q =
// 0.025, t about 2.716 and a result of about 1.960.
double std_normal_inverse(double prob) {
    if (prob == 0.5) return 0.0;
    const double q = prob < 0.5 ? prob : 1.0 - prob;
    const double t = std::sqrt(-2.0 * std::log(q));
    const double x = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                             (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    return prob < 0.5 ? -x : x;
}

// Gamma function; +infinity for x < 0 and where it overflows. The recurrences run as loops so
// that a large argument costs no stack.
double gamma_fn(double x) {
    if (x < 0.0) return HUGE_VAL;
    // Collects the factors of the recurrences that move x into the range 1 to 2, where the
    // polynomial holds.
    double factor = 1.0;
    // Uses gamma(x) = gamma(x + 1) / x: for 0.5 the factor is 2 and x becomes 1.5.
    if (x < 1.0) {
        factor = 1.0 / x;   // infinite for x = 0
        x += 1.0;
    }
    // Uses gamma(x) = (x - 1) * gamma(x - 1): for 5 the factor becomes 4 * 3 * 2 = 24 and x ends
    // at 2. The test for a finite factor ends the loop soon after overflow, so a huge x does not
    // run through its whole range.
    while (x > 2.0 && std::isfinite(factor)) {
        factor *= x - 1.0;
        x -= 1.0;
    }
    // Catches both x = 0 and overflow in the loop; the callers recognise the infinity and report
    // that the function cannot be calculated.
    if (!std::isfinite(factor)) return HUGE_VAL;
    const double a = x - 1.0;
    const double poly =
        1.0 + a * (-0.577191652 + a * (0.988205891 + a * (-0.897056937 + a * (0.918206857 +
              a * (-0.756706078 + a * (0.482199394 + a * (-0.193527818 + a * 0.035868343)))))));
    return factor * poly;
}

// Complemented incomplete gamma function Γ(a, x).
double incomplete_gamma(double a, double x) {
    // For x at zero the integral covers the whole range and equals the plain gamma function; the
    // continued fraction below would divide by x.
    if (std::fabs(x) < 1e-100) return gamma_fn(a);
    const double ex = std::exp(-x);
    const double xa = std::pow(x, a);
    // Also catches the NaN that pow gives for a negative x with a fractional a.
    if (!std::isfinite(ex) || !std::isfinite(xa)) return HUGE_VAL;
    // The value is x^a * e^-x times a continued fraction. Its convergents A(n)/B(n) come from a
    // recurrence that needs the last two terms of each, so four numbers are carried along.
    double a_prev = 1.0, a_cur = 0.0, b_prev = 0.0, b_cur = 1.0;   // A(-1), A(0), B(-1), B(0)
    double f_prev = 0.0;
    for (int n = 1; n <= 100; ++n) {
        // Odd terms use the coefficients x and n/2 in whole numbers (1 for the first term), even
        // terms use 1 and n/2 - a. For a = 1 and x = 2 the first two convergents are both 0.5, so
        // the loop ends at n = 2 with 2 * e^-2 * 0.5, about 0.1353.
        const double an = (n % 2 == 1) ? x : 1.0;
        const double bn = n == 1 ? 1.0 : (n % 2 == 1 ? static_cast<double>(n / 2)
                                                      : static_cast<double>(n / 2) - a);
        const double a_next = an * a_cur + bn * a_prev;
        const double b_next = an * b_cur + bn * b_prev;
        a_prev = a_cur; a_cur = a_next;
        b_prev = b_cur; b_cur = b_next;
        // A and B are not rescaled and can grow out of range; a zero B would make the quotient
        // meaningless. Both end as "cannot calculate".
        if (!std::isfinite(a_cur) || !std::isfinite(b_cur) || b_cur == 0.0) return HUGE_VAL;
        const double f = a_cur / b_cur;
        if (!std::isfinite(f)) return HUGE_VAL;
        // The difference is judged relative to f, so small and large results get the same number
        // of correct digits.
        if (std::fabs(f - f_prev) <= 1e-8 * std::fabs(f)) return xa * ex * f;
        f_prev = f;
    }
    // No agreement within 100 terms counts as failure, not as an approximate result.
    return HUGE_VAL;
}

// ---------------------------------------------------------------- built-in routines

#define WD_ARGS(n)                                   \
    if (count != (n)) {                              \
        status = WD_FN_ARGCOUNT;                     \
        return 0.0;                                  \
    }

// The built-ins share one contract: v holds count arguments in the order written, and a refusal
// sets status and returns 0. On success status is left alone, so the caller must start it at the
// value for done.
double fn_abs(const double* v, int count, int& status) { WD_ARGS(1) return std::fabs(v[0]); }
double fn_acos(const double* v, int count, int& status) {
    // Arguments outside -1 to 1 are refused here, because acos would answer with a NaN and no
    // message.
    WD_ARGS(1)
    if (v[0] < -1.0 || v[0] > 1.0) { status = WD_FN_ARGVALUE; return 0.0; }
    return std::acos(v[0]);
}
double fn_asin(const double* v, int count, int& status) {
    WD_ARGS(1)
    if (v[0] < -1.0 || v[0] > 1.0) { status = WD_FN_ARGVALUE; return 0.0; }
    return std::asin(v[0]);
}
double fn_atan(const double* v, int count, int& status) { WD_ARGS(1) return std::atan(v[0]); }
double fn_cos(const double* v, int count, int& status) { WD_ARGS(1) return std::cos(v[0]); }
double fn_exp(const double* v, int count, int& status) { WD_ARGS(1) return std::exp(v[0]); }
// Rounds down, not toward zero, so the result is not negative: frac(-1.25) is 0.75, while
// int(-1.25) is -1.
double fn_frac(const double* v, int count, int& status) { WD_ARGS(1) return v[0] - std::floor(v[0]); }
double fn_gamma(const double* v, int count, int& status) {
    WD_ARGS(1)
    if (v[0] < 0.0) { status = WD_FN_ARGVALUE; return 0.0; }
    double g = gamma_fn(v[0]);
    // gamma_fn signals zero and overflow by infinity; this turns it into a status that stops the
    // run with a message.
    if (std::isinf(g)) status = WD_FN_CANNOT;
    return g;
}
double fn_ingamma(const double* v, int count, int& status) {
    // The first argument is a and the second is x. Just a is checked here; an x that cannot be
    // handled comes back from incomplete_gamma as infinity.
    WD_ARGS(2)
    if (v[0] < 0.0) { status = WD_FN_ARGVALUE; return 0.0; }
    double g = incomplete_gamma(v[0], v[1]);
    if (std::isinf(g)) status = WD_FN_CANNOT;
    return g;
}
double fn_int(const double* v, int count, int& status) { WD_ARGS(1) return std::trunc(v[0]); }
double fn_irnd(const double* v, int count, int& status) {
    WD_ARGS(1)
    double n = std::trunc(v[0]);
    // A limit below 1, or a NaN, gives -1 as an ordinary result, without a message and without
    // drawing a random number.
    if (!(n > 0.0)) return -1.0;
    // As the draw is below 1, the result runs from 1 to n: irnd(6.9) uses n = 6, and a draw of 0.5
    // gives 4.
    return std::floor(next_uniform() * n) + 1.0;
}
double fn_log(const double* v, int count, int& status) {
    // The test is written as a negation so that a NaN is refused together with zero and negative
    // values.
    WD_ARGS(1)
    if (!(v[0] > 0.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    return std::log(v[0]);
}
double fn_log10(const double* v, int count, int& status) {
    WD_ARGS(1)
    if (!(v[0] > 0.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    return std::log10(v[0]);
}
// Takes a varying number of arguments, so it checks for at least one itself; without that v[0]
// would stand for an argument that was not given.
double fn_max(const double* v, int count, int& status) {
    if (count < 1) { status = WD_FN_ARGCOUNT; return 0.0; }
    double m = v[0];
    for (int i = 1; i < count; ++i) m = std::max(m, v[i]);
    return m;
}
double fn_min(const double* v, int count, int& status) {
    if (count < 1) { status = WD_FN_ARGCOUNT; return 0.0; }
    double m = v[0];
    for (int i = 1; i < count; ++i) m = std::min(m, v[i]);
    return m;
}
double fn_mod(const double* v, int count, int& status) {
    WD_ARGS(2)
    if (v[1] == 0.0) { status = WD_FN_ARGVALUE; return 0.0; }
    // The quotient is cut toward zero, so the result takes the sign of the first argument: mod(-7,
    // 3) is -7 + 3 * 2 = -1.
    return v[0] - v[1] * std::trunc(v[0] / v[1]);
}
double fn_normaldens(const double* v, int count, int& status) {
    WD_ARGS(3)
    if (!(v[2] > 0.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    // The second division by the deviation keeps the area under the curve at 1: normaldens(0, 0,
    // 2) is 0.3989 / 2, about 0.1995.
    return std_normal_density((v[0] - v[1]) / v[2]) / v[2];
}
double fn_normaldist(const double* v, int count, int& status) {
    WD_ARGS(3)
    if (!(v[2] > 0.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    return std_normal_dist((v[0] - v[1]) / v[2]);
}
double fn_normalinv(const double* v, int count, int& status) {
    WD_ARGS(3)
    if (!(v[2] > 0.0) || !(v[0] > 0.0 && v[0] < 1.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    // Scales the standard fractile: normalinv(0.975, 100, 15) is 100 + 15 * 1.960, about 129.4.
    return v[1] + v[2] * std_normal_inverse(v[0]);
}
double fn_rand(const double*, int count, int& status) { WD_ARGS(0) return next_uniform(); }
double fn_sin(const double* v, int count, int& status) { WD_ARGS(1) return std::sin(v[0]); }
double fn_stdnormdens(const double* v, int count, int& status) {
    WD_ARGS(1) return std_normal_density(v[0]);
}
double fn_stdnormdist(const double* v, int count, int& status) {
    WD_ARGS(1) return std_normal_dist(v[0]);
}
double fn_stdnorminv(const double* v, int count, int& status) {
    WD_ARGS(1)
    if (!(v[0] > 0.0 && v[0] < 1.0)) { status = WD_FN_ARGVALUE; return 0.0; }
    return std_normal_inverse(v[0]);
}
double fn_sqrt(const double* v, int count, int& status) {
    WD_ARGS(1)
    if (v[0] < 0.0) { status = WD_FN_ARGVALUE; return 0.0; }
    return std::sqrt(v[0]);
}
double fn_tan(const double* v, int count, int& status) { WD_ARGS(1) return std::tan(v[0]); }
#undef WD_ARGS

// Reports through status; its return value is ignored by the evaluator.
int proc_setseed(const double* v, int count, int& status) {
    if (count != 1) {
        status = WD_FN_ARGCOUNT;
        return 0;
    }
    double n = std::trunc(v[0]);
    // The range is checked before the cast, because converting a double outside the 32-bit range
    // is undefined. The negated form refuses a NaN too. A value that truncates to 0 is accepted
    // and makes seed use the clock.
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) {
        status = WD_FN_ARGVALUE;
        return 0;
    }
    seed(static_cast<std::int32_t>(n));
    return 0;
}

// A row of the table of functions; the description is the text that "show name" prints.
struct Builtin {
    const char* name;
    WdTtyFunction fn;
    const char* description;
};
// WdTtySymInit installs these rows in this order, which is also the order in which the help lists
// them. A new row is enough to make a function known to the scanner, the parser and the help.
const Builtin kFunctions[] = {
    {"abs", fn_abs, "abs(x) : absolute value of x"},
    {"acos", fn_acos, "acos(x) : arccosinus function for x in [-1,1], returning radians"},
    {"asin", fn_asin, "asin(x) : arcsinus function for x in [-1,1], returning radians"},
    {"atan", fn_atan, "atan(x) : arctangens function, returning radians"},
    {"cos", fn_cos, "cos(x) : cosinus function at x radians"},
    {"exp", fn_exp, "exp(x) : exponential function (or use e^x)"},
    {"frac", fn_frac, "frac(x) : decimal fraction"},
    {"gamma", fn_gamma, "gamma(x) : Gamma function"},
    {"ingamma", fn_ingamma, "ingamma(a,x) : Complem. incomplete gamma fct.. gamma(a) = ingamma(a,0)"},
    {"int", fn_int, "int(x) : integer part"},
    {"irnd", fn_irnd, "irnd(x) : random integer from 1 to (integer) x"},
    {"log", fn_log, "log(x) : natural logarithm"},
    {"log10", fn_log10, "log10(x) : logarithm with base 10"},
    {"max", fn_max, "max(x1,x2,...) : the maximum of one or more values"},
    {"min", fn_min, "min(x1,x2,...) : the minimum of one or more values"},
    {"mod", fn_mod, "mod(x1,x2) : x1 modulus x2 = x1 - int(x1/x2) * x2"},
    {"normaldens", fn_normaldens, "normaldens(x,mean,stdv) : Density function for Normal distribution"},
    {"normaldist", fn_normaldist, "normaldist(x,mean,stdv) : Distribution function for Normal distribution"},
    {"normalinv", fn_normalinv, "normalinv(prob,mean,stdv) : Fractile in normal distribution"},
    {"rand", fn_rand, "rand() : random number between 0 and 1"},
    {"sin", fn_sin, "sin(x) : sinus function at x radians"},
    {"stdnormdens", fn_stdnormdens, "stdnormdens(x) : Standard normal density function"},
    {"stdnormdist", fn_stdnormdist, "stdnormdist(x) : Standard normal distribution function"},
    {"stdnorminv", fn_stdnorminv, "stdnorminv(prob) : Fractile in standard normal distribution"},
    {"sqrt", fn_sqrt, "sqrt(x) : square root"},
    {"tan", fn_tan, "tan(x) : tangens function at x radians"},
};

// ---------------------------------------------------------------- scanner

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the next token and moves pos behind it. Names are looked up here, and unknown ones are
// entered in the symbol table, so scanning alone can change that table.
Token scan() {
    const std::string& s = state.input;
    std::size_t& p = state.pos;
    for (;;) {
        if (p < s.size() && (s[p] == ' ' || s[p] == '\t')) {
            ++p;
        } else if (p + 1 < s.size() && s[p] == '\\' && s[p + 1] == '\n') {
            // A backslash at the end of a line is skipped with its newline, so the expression goes
            // on in the next line; a bare newline is a token and ends it.
            p += 2;
        } else {
            break;
        }
    }
    Token t;
    if (p >= s.size()) return t;   // end of the text
    const char c = s[p];
    // A point starts a number just when a digit follows; otherwise it becomes a token of its own.
    if (is_digit(c) || (c == '.' && p + 1 < s.size() && is_digit(s[p + 1]))) {
        std::size_t q = p;
        while (q < s.size() && is_digit(s[q])) ++q;
        if (q < s.size() && s[q] == '.') {
            ++q;
            while (q < s.size() && is_digit(s[q])) ++q;
        }
        if (q < s.size() && (s[q] == 'e' || s[q] == 'E' || s[q] == 'd' || s[q] == 'D')) {
            // The exponent letter belongs to the number only if digits follow, after an optional
            // sign. "2e3" is one number, while "2e" is the number 2 followed by the name e.
            std::size_t r = q + 1;
            if (r < s.size() && (s[r] == '+' || s[r] == '-')) ++r;
            if (r < s.size() && is_digit(s[r])) {
                while (r < s.size() && is_digit(s[r])) ++r;
                q = r;
            }
        }
        t.kind = WD_TOK_NUMBER;
        t.text = s.substr(p, q - p);
        // strtod is the fallback for a text the reader does not accept.
        if (!WdTextReadDouble(t.text, t.number)) t.number = std::strtod(t.text.c_str(), nullptr);
        p = q;
        return t;
    }
    if (c == '?') {
        ++p;
        t.kind = kName;
        // A question mark is short for "show". If that name is not installed yet, it stays a plain
        // character.
        t.sym = WdTtySymFind("show");
        if (t.sym < 0) t.kind = '?';
        return t;
    }
    if (is_letter(c)) {
        std::size_t q = p + 1;
        while (q < s.size() && (is_letter(s[q]) || is_digit(s[q]) || s[q] == '_')) ++q;
        t.text = s.substr(p, q - p);
        // pos moves on before the lookup, so the name is consumed even when it cannot be
        // installed.
        p = q;
        t.sym = WdTtySymFind(t.text);
        // A new name is entered as undefined at once and keeps its place in the table even if the
        // text is refused later.
        if (t.sym < 0) t.sym = WdTtySymInstall(t.text, std::nullopt, WD_SYM_UNDEFINED, 0.0);
        t.kind = t.sym < 0 ? kScanFail : kName;
        return t;
    }
    // A string has no escape characters and must close on its own line. Without a closing quote
    // the quote itself becomes a character token, which the grammar refuses.
    if (c == '"') {
        std::size_t q = p + 1;
        while (q < s.size() && s[q] != '"' && s[q] != '\n') ++q;
        if (q < s.size() && s[q] == '"') {
            t.kind = WD_TOK_STRING;
            t.text = s.substr(p + 1, q - p - 1);
            p = q + 1;
            return t;
        }
    }
    if (c == '*' && p + 1 < s.size() && s[p + 1] == '*') {
        p += 2;
        t.kind = WD_TOK_POW;
        return t;
    }
    ++p;
    // The cast keeps bytes from 128 up positive; with a signed char the byte 255 would become -1
    // and look like kScanFail.
    t.kind = static_cast<unsigned char>(c);
    return t;
}

// The token as the grammar sees it: a name by its symbol's current type.
int token_type(const Token& t) {
    if (t.kind != kName) return t.kind;
    return state.symbols[static_cast<std::size_t>(t.sym)].type;
}

// ---------------------------------------------------------------- parser

struct ParseFail {};

// Selects what follows the message "syntax error": the help text of show, the name whose arguments
// were being read, or the undefined name that began the item.
enum class Ctx { Show, Args, Undefined };
struct ErrorContext {
    Ctx kind;
    int sym;
};

// Recursive descent over one line, emitting operands before their operators, so the evaluator
// needs just a stack. An object serves a single parse and is dropped after a failure.
class Parser {
public:
    // Items follow one another without a separator and are read as far as they go: "1 2" inserts
    // two values, but "1 -2" is one item with the value -1. A show statement takes the rest of the
    // line.
    void line() {
        for (;;) {
            const int t = type(0);
            if (t == '\n' || t == 0) return;
            if (t == WD_SYM_KEYWORD) {
                show_statement();
                return;
            }
            item();
        }
    }

private:
    // The innermost open context decides the message; none is open while a plain expression is
    // read.
    std::vector<ErrorContext> contexts_;
    // Counts nesting in units of parser states. The limit also bounds the recursion of this class,
    // so a long row of parentheses ends in a message instead of exhausting the program's own
    // stack.
    int depth_ = 2;   // the start state and the line

    // Scans just as far as needed; the grammar asks for the current token and at most the one
    // after it.
    const Token& peek(std::size_t k) {
        while (state.lookahead.size() <= k) {
            Token t = scan();
            if (t.kind == kScanFail) throw ParseFail{};   // reported by the symbol table
            state.lookahead.push_back(std::move(t));
        }
        return state.lookahead[k];
    }
    int type(std::size_t k) { return token_type(peek(k)); }
    // The peek makes sure that there is a front element to remove.
    Token take() {
        peek(0);
        Token t = std::move(state.lookahead.front());
        state.lookahead.pop_front();
        return t;
    }

    const std::string& name_of(int sym) { return state.symbols[static_cast<std::size_t>(sym)].name; }

    void emit(Instr instr) {
        // The room is checked before anything is added, and one word is kept back so that
        // WdTtyParse can append Stop without a test.
        const int n = words_of(instr.op);
        // The stop word that ends a successful line must still fit.
        if (state.words + n + 1 > kWdTtyMaxCode) {
            issue_error("Program too big");
            throw ParseFail{};
        }
        state.words += n;
        state.code.push_back(std::move(instr));
    }
    void emit(Op op) { emit(Instr{op}); }

    // Raises the depth for the lifetime of a scope, so that returns and exceptions restore it
    // alike. If the constructor throws, the destructor does not run and the depth stays raised,
    // which has no effect because the parser ends there.
    struct Depth {
        Parser& p;
        int n;
        Depth(Parser& parser, int count) : p(parser), n(count) {
            p.depth_ += n;
            if (p.depth_ > kWdTtyMaxStates) {
                issue_error("yacc stack overflow");
                throw ParseFail{};
            }
        }
        ~Depth() { p.depth_ -= n; }
    };
    // Holds an error context for a scope; contexts nest, so removing the last one is enough.
    struct Context {
        Parser& p;
        Context(Parser& parser, Ctx kind, int sym) : p(parser) { p.contexts_.push_back({kind, sym}); }
        ~Context() { p.contexts_.pop_back(); }
    };

    // Issues the messages and gives up the line. For "foo+1" with foo unknown they are "syntax
    // error" and then "foo is undefined".
    [[noreturn]] void syntax_error() {
        issue_error("syntax error");
        if (!contexts_.empty()) {
            const ErrorContext c = contexts_.back();
            switch (c.kind) {
                case Ctx::Args: issue_error("Illegal argument in " + name_of(c.sym)); break;
                case Ctx::Show: WdTtySymShow(WdTtySymGet(c.sym)); break;
                case Ctx::Undefined: issue_error(name_of(c.sym) + " is undefined"); break;
            }
        } else {
            // Recovery at the line: the input is discarded up to the newline.
            for (;;) {
                // Fetching the type can itself throw when a new name finds the symbol table full;
                // the parse ends the same way then.
                const int t = type(0);
                if (t == '\n' || t == 0) break;
                take();
            }
        }
        throw ParseFail{};
    }
    void expect(int kind) {
        if (type(0) != kind) syntax_error();
        take();
    }

    // Chooses by the type of the first token. Values are followed by InsertValue; strings insert
    // themselves, and procedures and assignments insert nothing.
    void item() {
        const int t = type(0);
        switch (t) {
            case WD_TOK_STRING: {
                Token s = take();
                emit(Instr{Op::InsertText, 0.0, -1, 0, s.text});
                return;
            }
            case WD_SYM_PROCEDURE: {
                Token p = take();
                if (type(0) == '=') {
                    take();
                    // The right side is parsed first, so a syntax error in it is reported in place
                    // of the refusal.
                    expression();
                    builtin_assignment(p.sym, " is a builtin procedure");
                }
                if (type(0) != '(') syntax_error();
                {
                    // The inner block limits the context to the argument list, so errors after the
                    // closing parenthesis are not blamed on this name.
                    Context c(*this, Ctx::Args, p.sym);
                    call(p.sym, Op::CallProc);
                }
                return;
            }
            case WD_SYM_FUNCTION: {
                Token f = take();
                if (type(0) == '=') {
                    take();
                    expression();
                    builtin_assignment(f.sym, " is a builtin function");
                }
                if (type(0) != '(') syntax_error();
                {
                    Context c(*this, Ctx::Args, f.sym);
                    call(f.sym, Op::CallFn);
                }
                // The call is already emitted as the left operand, so just the operators after it
                // remain: "sin(1)*2+3" continues here at "*".
                operators(0);
                emit(Op::InsertValue);
                return;
            }
            case WD_SYM_CONSTANT: {
                Token k = take();
                if (type(0) == '=') {
                    take();
                    expression();
                    builtin_assignment(k.sym, " is a constant");
                }
                // The value of a constant is copied into the code at parse time, which is possible
                // because assignments to constants are refused.
                emit(Instr{Op::PushNum, state.symbols[static_cast<std::size_t>(k.sym)].value});
                operators(0);
                emit(Op::InsertValue);
                return;
            }
            case WD_SYM_VARIABLE: {
                // The second token tells "x = 1" from "x + 1". Nothing is taken before the
                // decision, so expression still finds the name.
                if (type(1) == '=') {
                    Token v = take();
                    take();
                    assignment(v.sym);
                    return;
                }
                expression();
                emit(Op::InsertValue);
                return;
            }
            case WD_SYM_UNDEFINED: {
                Token u = take();
                Context c(*this, Ctx::Undefined, u.sym);
                if (type(0) != '=') syntax_error();
                take();
                assignment(u.sym);
                return;
            }
            // These tokens can begin an expression without a name.
            case WD_TOK_NUMBER: case '(': case '-': case '+':
                expression();
                emit(Op::InsertValue);
                return;
            default:
                syntax_error();
        }
    }

    // "constant = expression" and the like: parsed, then refused.
    [[noreturn]] void builtin_assignment(int sym, const char* words) {
        issue_error(name_of(sym) + words);
        throw ParseFail{};
    }

    // The target is pushed before the expression, so at run time it lies below the value when
    // Assign pops both. The type changes after the expression is parsed, so "x = x + 1" is refused
    // while x is undefined.
    void assignment(int sym) {
        emit(Instr{Op::PushSym, 0.0, sym});
        expression();
        emit(Op::Assign);
        // The name is a variable from here on, also for the rest of this text.
        state.symbols[static_cast<std::size_t>(sym)].type = WD_SYM_VARIABLE;
    }

    // Handles "show", "show name" and "show expression". The first two print while parsing and
    // emit no code, so in "1 show pi" the constant is printed before the 1 is inserted at run
    // time.
    void show_statement() {
        Token show = take();
        Context c(*this, Ctx::Show, show.sym);
        const int t = type(0);
        if (t == '\n' || t == 0) {
            take();
            WdTtySymShow(WdTtySymGet(show.sym));
            return;
        }
        // Depends on the numbers of the symbol types forming one unbroken range from keyword to
        // undefined.
        if (t >= WD_SYM_KEYWORD && t <= WD_SYM_UNDEFINED) {
            // A name alone on the rest of the line is described; with anything behind it, as in
            // "show x+1", it starts an expression.
            const int after = type(1);
            if (after == '\n' || after == 0) {
                Token name = take();
                take();
                WdTtySymShow(WdTtySymGet(name.sym));
                return;
            }
        }
        expression();
        emit(Op::Print);
        const int end = type(0);
        // The context is still open here, so leftover input brings the help text of show after the
        // message.
        if (end != '\n' && end != 0) syntax_error();
        take();
    }

    void expression() { operand(0); }

    // -1 means that the token is no two-operand operator, which ends an expression.
    static int precedence(int t) {
        switch (t) {
            case '+': case '-': return 1;
            case '*': case '/': return 2;
            case WD_TOK_POW: return 4;
            default: return -1;
        }
    }

    // A unary expression, then the two-operand operators of at least the given precedence
    // (unary "-" and "+" stand at 3, between "*" and "**").
    void operand(int min_prec) {
        const int t = type(0);
        if (t == '-' || t == '+') {
            Depth d(*this, 1);
            take();
            // Precedence 3 lets "**" bind more tightly than the sign and "*" less: -2**2 is
            // -(2**2) = -4, while -2*3 is (-2)*3. A plus sign emits nothing.
            operand(3);
            if (t == '-') emit(Op::Neg);
        } else {
            primary();
        }
        operators(min_prec);
    }

    // Expects the code of the left operand to be emitted already.
    void operators(int min_prec) {
        for (;;) {
            const int t = type(0);
            const int prec = precedence(t);
            if (prec < 0 || prec < min_prec) return;
            Depth d(*this, 2);
            take();
            // One level more on the right makes operators group from the left: 8-3-2 is (8-3)-2 =
            // 3. The power keeps its own level and groups from the right: 2**3**2 is 2**9 = 512.
            operand(t == WD_TOK_POW ? prec : prec + 1);
            switch (t) {
                case '+': emit(Op::Add); break;
                case '-': emit(Op::Sub); break;
                case '*': emit(Op::Mul); break;
                case '/': emit(Op::Div); break;
                default: emit(Op::Pow); break;
            }
        }
    }

    void primary() {
        const int t = type(0);
        switch (t) {
            case WD_TOK_NUMBER: {
                Token n = take();
                emit(Instr{Op::PushNum, n.number});
                return;
            }
            case WD_SYM_VARIABLE: {
                Token v = take();
                // Variables are read at run time through a reference, so "x=2 x+1" uses the value
                // that the same run has just assigned.
                emit(Instr{Op::PushSym, 0.0, v.sym});
                emit(Op::Eval);
                return;
            }
            case WD_SYM_CONSTANT: {
                Token k = take();
                emit(Instr{Op::PushNum, state.symbols[static_cast<std::size_t>(k.sym)].value});
                return;
            }
            case WD_SYM_FUNCTION: {
                Token f = take();
                if (type(0) != '(') syntax_error();
                call(f.sym, Op::CallFn);
                return;
            }
            case '(': {
                Depth d(*this, 1);
                take();
                expression();
                expect(')');
                return;
            }
            default:
                // An undefined name inside an expression also ends here, since it has no value to
                // push.
                syntax_error();
        }
    }

    // "(" [expression {"," expression}] ")" and the call.
    void call(int sym, Op op) {
        Depth d(*this, 2);
        // The callers have checked that this token is the opening parenthesis.
        take();   // "("
        int count = 0;
        if (type(0) != ')') {
            for (;;) {
                expression();
                // The number of arguments is stored in the instruction and judged at run time:
                // "max(1,2)" ends in a call with count 2, "rand()" in one with count 0. After a
                // comma another expression must follow.
                ++count;
                if (type(0) != ',') break;
                take();
            }
        }
        expect(')');
        emit(Instr{op, 0.0, sym, count});
    }
};

// ---------------------------------------------------------------- evaluator

bool push(Value v) {
    // The limit is tested before storing, so a refused value leaves the stack as it was.
    if (state.stack.size() >= static_cast<std::size_t>(kWdTtyMaxStack)) {
        issue_error2("Stack overflow\n", " Computation is too complex\n");
        return false;
    }
    state.stack.push_back(v);
    return true;
}
bool pop(Value& v) {
    if (state.stack.empty()) {
        issue_error2("Stack underflow\n", " Computation is too complex\n");
        return false;
    }
    v = state.stack.back();
    state.stack.pop_back();
    return true;
}

// No range check: the numbers come from the parser, and symbols are not removed while code exists.
WdTtySymbol& sym_at(int n) { return state.symbols[static_cast<std::size_t>(n)]; }

// Issues the message for a failed call and returns whether the run may go on; unknown status
// values count as "cannot calculate".
bool call_status(int status, const std::string& name) {
    switch (status) {
        case WD_FN_DONE: return true;
        case WD_FN_ARGCOUNT: issue_error("Illegal number of arguments:  " + name); return false;
        case WD_FN_ARGVALUE: issue_error("Illegal argument value: " + name); return false;
        default: issue_error("Cannot calculate function: " + name); return false;
    }
}

// A negative base is allowed with a whole exponent: the power of the absolute value is taken, and
// an odd exponent restores the sign. (-2)**3 gives -8, and (-8)**0.5 is refused as an illegal
// argument.
double power(double a, double b, int& status) {
    if (a < 0.0) {
        if (b != std::trunc(b)) {
            status = WD_FN_ARGVALUE;
            return 0.0;
        }
        const double r = std::pow(-a, b);
        return std::fmod(std::fabs(b), 2.0) == 1.0 ? -r : r;
    }
    if (a == 0.0 && b == 0.0) return 1.0;
    return std::pow(a, b);
}

void insert_value(double v) {
    WdTtyInsertion ins;
    // Whole numbers between -2147483647 and 2147483647 go out as integers of kind 1, so 6/2
    // inserts 3. The rest, including NaN and infinity, is kind 2. The test precedes the cast,
    // which would be undefined outside the range.
    if (v == std::trunc(v) && v >= -2147483647.0 && v <= 2147483647.0) {
        ins.kind = 1;
        ins.text = WdIntToText(static_cast<std::int32_t>(v));
    } else {
        ins.kind = 2;
        ins.text = WdDoubleToText(v);
    }
    if (state.hooks.insert_value) {
        state.hooks.insert_value(ins.kind, ins.text);
    } else {
        state.collected.push_back(std::move(ins));
    }
}

void insert_text(const std::string& text) {
    if (state.hooks.insert_text) {
        state.hooks.insert_text(text);
    } else {
        // Kind 0 marks text, beside 1 and 2 for values.
        state.collected.push_back({0, text});
    }
}

// Runs one instruction; false stops the run.
bool execute(const Instr& in) {
    Value a, b;
    switch (in.op) {
        case Op::Stop: return false;
        case Op::PushNum: return push({in.number, -1});
        case Op::PushSym: {
            const WdTtySymbol& s = sym_at(in.sym);
            // The type is checked again at run time, as the symbol may have changed since the code
            // was made.
            if (s.type != WD_SYM_VARIABLE && s.type != WD_SYM_UNDEFINED) {
                issue_error(s.name + " is not a variable or undefined");
                return false;
            }
            return push({0.0, in.sym});
        }
        case Op::Eval: {
            if (!pop(a)) return false;
            const WdTtySymbol& s = sym_at(a.sym);
            if (s.type == WD_SYM_UNDEFINED) {
                issue_error("Cannot evaluate undefined variable " + s.name);
                return false;
            }
            return push({s.value, -1});
        }
        case Op::Assign: {
            // The value was pushed last and so comes off first; the target lies below it.
            if (!pop(b) || !pop(a)) return false;
            WdTtySymbol& s = sym_at(a.sym);
            if (s.type != WD_SYM_VARIABLE && s.type != WD_SYM_UNDEFINED) {
                issue_error("Assignment to non-variable " + s.name);
                return false;
            }
            s.type = WD_SYM_VARIABLE;
            s.value = b.v;
            // The value is pushed back but has no InsertValue behind it, so it stays on the stack
            // until the next code reset.
            return push({b.v, -1});
        }
        case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Pow: {
            // The right operand comes off first, which matters for subtraction, division and
            // power.
            if (!pop(b) || !pop(a)) return false;
            double r = 0.0;
            switch (in.op) {
                case Op::Add: r = a.v + b.v; break;
                case Op::Sub: r = a.v - b.v; break;
                case Op::Mul: r = a.v * b.v; break;
                case Op::Div: r = a.v / b.v; break;
                default: {
                    int status = 0;
                    r = power(a.v, b.v, status);
                    if (!call_status(status, "exponentiation")) return false;
                }
            }
            return push({r, -1});
        }
        case Op::Neg:
            if (!pop(a)) return false;
            return push({-a.v, -1});
        case Op::CallFn: case Op::CallProc: {
            const WdTtySymbol& s = sym_at(in.sym);
            const bool fn = in.op == Op::CallFn;
            if (s.type != (fn ? WD_SYM_FUNCTION : WD_SYM_PROCEDURE)) {
                issue_error(s.name + (fn ? " is not a builtin function" : " is not a builtin procedure"));
                return false;
            }
            // Must come before the arguments are popped, because args has a fixed size.
            if (in.count > kWdTtyMaxArgs) {
                issue_error(std::string(fn ? "Too many arguments in function: "
                                           : "Too many arguments in procedure: ") + s.name);
                return false;
            }
            double args[kWdTtyMaxArgs] = {};
            // Filled from the end because the last argument lies on top; args[0] is then the first
            // one written.
            for (int i = in.count - 1; i >= 0; --i) {
                if (!pop(a)) return false;
                args[i] = a.v;
            }
            int status = 0;
            if (fn) {
                const double r = s.function ? s.function(args, in.count, status) : 0.0;
                // Checked before the push, so the 0 returned with a refusal does not reach the
                // text.
                if (!call_status(status, s.name)) return false;
                return push({r, -1});
            }
            // A procedure pushes no result; its effect is on the module's state.
            if (s.procedure) s.procedure(args, in.count, status);
            return call_status(status, s.name);
        }
        case Op::InsertValue:
            if (!pop(a)) return false;
            insert_value(a.v);
            return true;
        case Op::InsertText:
            insert_text(in.text);
            return true;
        case Op::Print:
            if (!pop(a)) return false;
            WdMsgQueue("    " + format_g10(a.v) + "\n");
            WdMsgOut(kWdMsgInfo);
            return true;
    }
    return false;
}

// Returns the names in the order of installation.
std::vector<std::string> names_of_type(int type) {
    std::vector<std::string> names;
    for (const WdTtySymbol& s : state.symbols)
        if (s.type == type) names.push_back(s.name);
    return names;
}

// Puts the line into the message queue without issuing it.
void help_line(const std::string& text) { WdMsgQueue("  " + text + "\n"); }

}  // namespace

// ---------------------------------------------------------------- symbol table

void WdTtySymInit() {
    // Later calls do nothing, so the variables of the run and the state of the generator are kept.
    if (state.initialised) return;
    state.initialised = true;
    WdTtySymInstall("show", std::string("show  item    gives information on that item"),
                    WD_SYM_KEYWORD, 0.0);
    WdTtySymInstall("pi", std::nullopt, WD_SYM_CONSTANT, 3.141592653589793);
    WdTtySymInstall("e", std::nullopt, WD_SYM_CONSTANT, 2.718281828459045);
    WdTtySymInstall("deg", std::string("Radians*deg = Degrees"), WD_SYM_CONSTANT, 57.29577951308232);
    WdTtySymInstall("goldr", std::string("Golden ratio"), WD_SYM_CONSTANT, 1.618033988749895);
    for (const Builtin& b : kFunctions)
        WdTtySymInstall(b.name, std::string(b.description), WD_SYM_FUNCTION, 0.0, b.fn);
    WdTtySymInstall("setseed", std::string("setseed(x) : set seed for random generator to x"),
                    WD_SYM_PROCEDURE, 0.0, nullptr, &proc_setseed);
    // Starts the generator from the clock, so runs differ unless setseed or WdTtySeed is used.
    seed(0);
    state.sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
}

// Appends without looking for the name, so callers that want no duplicates search first. The
// number returned is an index that stays valid for the run; -1 means that the table is full and
// the message has been issued.
int WdTtySymInstall(std::string_view name, const WdText& description, int type, double value,
                    WdTtyFunction function, WdTtyProcedure procedure) {
    if (state.symbols.size() >= static_cast<std::size_t>(kWdTtyMaxSymbols)) {
        issue_error("Not enough room in symbol table for " + std::string(name));
        return -1;
    }
    WdTtySymbol s;
    s.name = std::string(name);
    s.description = description;
    s.type = type;
    s.value = value;
    s.function = function;
    s.procedure = procedure;
    state.symbols.push_back(std::move(s));
    return static_cast<int>(state.symbols.size()) - 1;
}

// Searches from the end, so the latest of several equal names wins. Case is ignored: X and x are
// one symbol, which keeps the spelling it was installed with.
int WdTtySymFind(std::string_view name) {
    for (int i = static_cast<int>(state.symbols.size()) - 1; i >= 0; --i)
        if (WdTextEqualNoCase(state.symbols[static_cast<std::size_t>(i)].name, name)) return i;
    return -1;
}

// The pointer goes into a vector, so it holds until the next symbol is installed; keep the number
// instead to refer to a symbol for longer.
WdTtySymbol* WdTtySymGet(int number) {
    if (number < 0 || number >= static_cast<int>(state.symbols.size())) {
        issue_error("WdTtySymGet called with illegal number: " + std::to_string(number));
        return nullptr;
    }
    return &state.symbols[static_cast<std::size_t>(number)];
}

void WdTtySymShow(const WdTtySymbol* symbol) {
    // Accepts the null pointer of WdTtySymGet, whose message has been issued by then.
    if (!symbol) return;
    std::string text;
    switch (symbol->type) {
        case WD_SYM_CONSTANT: text = symbol->name + " = " + format_g10(symbol->value) + " is a constant"; break;
        case WD_SYM_VARIABLE: text = symbol->name + " = " + format_g10(symbol->value) + " is a variable"; break;
        case WD_SYM_UNDEFINED: text = symbol->name + " is undefined"; break;
        case WD_SYM_KEYWORD: case WD_SYM_FUNCTION: case WD_SYM_PROCEDURE:
            text = symbol->description.value_or(std::string());
            break;
        default:
            issue_error("WdTtySymShow called with illegal type");
            return;
    }
    WdMsgQueue("  " + text + "\n");
    WdMsgOut(kWdMsgInfo);
}

// Returns 1 when the variable is set, 0 when the table is full and -1 when the name belongs to a
// constant, function, procedure or keyword.
int WdTtySymSetVar(std::string_view name, const WdText& description, double value) {
    int n = WdTtySymFind(name);
    if (n < 0) {
        // Tested here so that a full table is reported by the result and not by the message of
        // WdTtySymInstall.
        if (state.symbols.size() >= static_cast<std::size_t>(kWdTtyMaxSymbols)) return 0;
        n = WdTtySymInstall(name, description, WD_SYM_VARIABLE, value);
        return 1;
    }
    WdTtySymbol& s = state.symbols[static_cast<std::size_t>(n)];
    if (s.type != WD_SYM_VARIABLE && s.type != WD_SYM_UNDEFINED) return -1;
    s.type = WD_SYM_VARIABLE;
    s.value = value;
    // The old description is replaced even when the new one is empty.
    s.description = description;
    return 1;
}

// Queues the help for constants (0), functions (1), procedures (2) or variables (3); other kinds
// do nothing.
void WdTtySymHelp(int kind) {
    switch (kind) {
        case 0:
            help_line("Constants cannot be changed.");
            help_line("The following constants are available:");
            WdMsgColumns(names_of_type(WD_SYM_CONSTANT));
            break;
        case 1:
            help_line("The following builtin functions are available:");
            WdMsgColumns(names_of_type(WD_SYM_FUNCTION));
            break;
        case 2:
            help_line("The following builtin procedures are available:");
            WdMsgColumns(names_of_type(WD_SYM_PROCEDURE));
            break;
        case 3: {
            help_line("Variables are assigned a value using the syntax:");
            help_line("      name = expression");
            help_line("The name of a variable must start with a-z or A-Z.  The following");
            help_line("letters can be a-z A-Z _ or 0-9.");
            std::vector<std::string> names = names_of_type(WD_SYM_VARIABLE);
            if (names.empty()) {
                help_line("No variables have been defined");
            } else {
                help_line("The following variables have been defined:");
                WdMsgColumns(names);
            }
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- one expression text

void WdTtySetExpression(std::string_view text) {
    // Keeps its own copy, so the caller's text need not outlive the call. Tokens left from the
    // former text are dropped, or they would be read before the new one.
    state.input = std::string(text);
    state.pos = 0;
    state.lookahead.clear();
}

// Leaves the input and its position alone, so it may be called between WdTtySetExpression and
// WdTtyParse.
void WdTtyCodeReset() {
    state.code.clear();
    state.words = 0;
    state.stack.clear();
}

int WdTtyParse() {
    WdTtyCodeReset();
    Parser parser;
    try {
        parser.line();
    } catch (const ParseFail&) {
        // Half-made code is dropped, so a run after a failed parse finds nothing to execute and
        // returns 1; callers must look at the result of the parse.
        state.code.clear();
        state.words = 0;
        state.lookahead.clear();
        return 0;
    }
    // Added directly, as emit has kept one word free for it.
    state.code.push_back(Instr{Op::Stop});
    state.words += 1;
    state.lookahead.clear();
    return 1;
}

// Returns 0 at the first instruction that fails. Insertions made before that point are not taken
// back, whether collected or passed to a hook.
int WdTtyRun() {
    for (const Instr& in : state.code) {
        if (in.op == Op::Stop) return 1;
        if (!execute(in)) return 0;
    }
    return 1;
}

// Removes the next token and returns its type, without its text or number. The end of the text and
// a name that found no room both give 0.
int WdYylook() {
    if (!state.lookahead.empty()) {
        Token t = std::move(state.lookahead.front());
        state.lookahead.pop_front();
        return token_type(t);
    }
    Token t = scan();
    return t.kind == kScanFail ? 0 : token_type(t);
}

// The hooks replace the former ones and stay for later texts. While both are set nothing is
// collected, so WdTtyEvaluate adds nothing to its output.
void WdTtySetInsertHooks(const WdTtyInsertHooks& hooks) { state.hooks = hooks; }

// The swap hands over the insertions and leaves an empty list for the next text.
std::vector<WdTtyInsertion> WdTtyTakeInsertions() {
    std::vector<WdTtyInsertion> out;
    out.swap(state.collected);
    return out;
}

// Appends to out without clearing it, and does so on failure too, so the caller gets the
// insertions made before the error.
int WdTtyEvaluate(std::string_view expression, std::vector<WdTtyInsertion>& out) {
    std::string text(expression);
    for (char& c : text)
        if (c == '\r') c = '\n';
    if (text.find('\n') == std::string::npos) text += '\n';
    WdTtySetExpression(text);
    WdTtyCodeReset();
    int ok = WdTtyParse() == 1 && WdTtyRun() == 1 ? 1 : 0;
    std::vector<WdTtyInsertion> made = WdTtyTakeInsertions();
    out.insert(out.end(), made.begin(), made.end());
    return ok;
}

// Replaces $expression$ by its insertions and copies the rest: "cost $2*3$ now" becomes "cost 6
// now". On failure it returns 0 and out holds the line up to that point.
int WdTtyExpandLine(std::string_view line, std::string& out) {
    out.clear();
    std::size_t p = 0;
    while (p < line.size()) {
        const char c = line[p];
        // A dollar sign opens an expression at the start of the line or after a blank or tab, so
        // the one in "a$b" is copied as it stands.
        const bool opens = c == '$' && (p == 0 || line[p - 1] == ' ' || line[p - 1] == '\t');
        if (!opens) {
            out += c;
            ++p;
            continue;
        }
        // The next dollar sign closes, even inside a quoted string; without one the expression
        // runs to the end of the line.
        std::size_t close = line.find('$', p + 1);
        std::string_view expr = line.substr(p + 1, close == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : close - p - 1);
        p = close == std::string_view::npos ? line.size() : close + 1;
        std::vector<WdTtyInsertion> made;
        // An empty expression, "$$", evaluates a bare newline, which succeeds and inserts nothing.
        const int ok = WdTtyEvaluate(expr.empty() ? std::string_view("\n") : expr, made);
        for (const WdTtyInsertion& ins : made) {
            // Keeps neighbouring insertions apart: "$1 2$" gives "1 2".
            if (!out.empty() && out.back() != ' ' && out.back() != '\t') out += ' ';
            out += ins.text;
        }
        if (!ok) return 0;
        // Adds a blank before text that follows directly: "x $1+1$y" becomes "x 2 y".
        if (!made.empty() && p < line.size() && line[p] != ' ' && line[p] != '\t') out += ' ';
    }
    return 1;
}

// Also clears the initialised flag, so WdTtySymInit must be called again before the built-in names
// are known.
void WdTtyResetForTests() { state = ProgState{}; }

void WdTtySeed(std::int32_t n) { seed(n); }

}  // namespace quillane
