// Tests of run-time formats: output and input editing, format control, errors, and a table of
// values through a table of formats compared character for character with gfortran.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/recio/recio.h"

namespace fs = std::filesystem;
using namespace quillane::recio;

namespace {

using quillane::recio::close;
using quillane::recio::open;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compiles the format afresh, encodes the one value and joins the records with newlines. A failure
// comes back as text in angle brackets, so it shows up as an ordinary mismatch in the calling
// table and the remaining rows still run.
std::string out1(std::string_view fmt, OutValue v) {
    Format f;
    if (f.compile(fmt) != kDone) return "<syntax>";
    std::vector<std::string> recs;
    const OutValue vals[] = {v};
    int st = encode(f, vals, recs);
    if (st != kDone) return "<status " + std::to_string(st) + ">";
    std::string joined;
    for (std::size_t i = 0; i < recs.size(); ++i) joined += (i ? "\n" : "") + recs[i];
    return joined;
}

// The scale factor rows are the least obvious. Under -3P, 40.0 becomes 0.04 and rounds to 0.0,
// while 60.0 becomes 0.06 and rounds to 0.1. Under 2PE12.5, 9.99999999 is first laid out as
// 99.9999999E-01; rounding to four decimals carries into a third leading digit, so the result is
// 10.0000E+00. A three-digit exponent pushes out the letter E, as in 0.10000+101.
TEST(FormatOutput, NumbersAsTheRunTimeLibraryWritesThem) {
    struct Case {
        const char* fmt;
        // The C++ type of the literal selects the kind: 3 is an integer, 14.0f a REAL, 1.5 a
        // double and "abc" a text. Changing 14.0f to 14.0 would test another path.
        OutValue v;
        // The whole field, blanks included. Leading blanks show right-justification; the four
        // trailing ones in the G12.5 rows stand where an exponent would have been.
        const char* want;
    } cases[] = {
        {"(F5.2)", 0.125, " 0.12"},  // ties go to even on the exact binary value
        {"(F5.2)", 0.375, " 0.38"},
        {"(F6.2)", -0.001, " -0.00"},
        {"(F6.2)", -0.0, " -0.00"},
        {"(F3.1)", 0.5, "0.5"},
        {"(F2.1)", 0.5, ".5"},  // the leading zero goes only when the width needs it
        {"(F3.0)", 0.2, " 0."},
        {"(F1.0)", 0.2, "*"},
        {"(F2.0)", 0.7, "1."},
        {"(F8.2)", kInf, "Infinity"},
        {"(F5.2)", kInf, "  Inf"},
        {"(F8.2)", -kInf, "    -Inf"},
        {"(F2.1)", kNaN, "**"},
        {"(E12.4)", kNaN, "         NaN"},
        {"(F10.3)", 1234567.0, "**********"},
        {"(2PF8.2)", 1.5, "  150.00"},
        {"(-2PF8.4)", 1234.5, " 12.3450"},
        {"(-3PF6.1)", 40.0, "   0.0"},
        {"(-3PF6.1)", 60.0, "   0.1"},
        {"(E12.5)", 1.0e100, " 0.10000+101"},
        {"(E12.5)", 1.0e-100, " 0.10000E-99"},
        {"(E12.5)", 1.0e-101, " 0.10000-100"},
        {"(E12.5)", -0.0, "-0.00000E+00"},
        {"(1PE12.5)", 0.0, " 0.00000E+00"},
        {"(E10.5)", 1.5, ".15000E+01"},
        {"(E7.5)", 1.5, "*******"},
        {"(-2PE12.5)", 1.5, " 0.00150E+03"},
        {"(3PE12.5)", 1.5, " 150.000E-02"},
        {"(2PE12.5)", 9.99999999, " 10.0000E+00"},
        {"(D12.5)", 1.5, " 0.15000D+01"},
        {"(E8.3E1)", 1.0e15, "********"},
        {"(E24.16)", 1.7976931348623157e308, "  0.1797693134862316+309"},
        {"(1PE24.16)", 1.7976931348623157e308, "  1.7976931348623157+308"},
        {"(1P,E16.8)", 14.0f, "  1.40000000E+01"},
        {"(G12.5)", 0.0, "  0.0000    "},
        {"(G12.5)", 0.0999999, " 0.10000    "},
        {"(G12.5)", 99999.6, " 0.10000E+06"},
        {"(G12.5)", 1.0e100, " 0.10000+101"},
        {"(G12.5E3)", 1.0e100, "0.10000E+101"},
        {"(1PG14.5)", 1234567.0, "   1.23457E+06"},
        {"(1PG14.5)", 0.01, "   1.00000E-02"},
        {"(G14.5E3)", 0.5, "  0.50000     "},
        {"(G12.5)", 3, "           3"},
        {"(G12.5)", "abc", "         abc"},
        {"(I3)", 12345, "***"},
        {"(I3)", -99, "-99"},
        {"(I4.0)", 0, "    "},
        {"(I6.4)", -7, " -0007"},
        {"(A5)", "abcdefg", "abcde"},
        {"(A5)", "ab", "   ab"},
        {"(A)", "as is", "as is"},
    };
    for (const Case& c : cases) EXPECT_EQ(out1(c.fmt, c.v), c.want) << c.fmt;
}

// Covers the order in which a format is walked. In the first row T5 puts "ab" in columns 5 and 6,
// TL2 steps back so that "cd" overwrites it, and TR3 moves from column 7 to 10 for "ef". When
// values remain at the closing parenthesis, a new record starts and control goes back to the last
// inner group: "(A,(I3))" repeats only I3, not A.
TEST(FormatOutput, FormatControl) {
    struct Case {
        const char* fmt;
        // May be empty or run out early: output goes on through literals and stops at the first
        // data descriptor that finds no value, which is why "a\"b" is written without its I2.
        std::vector<OutValue> values;
        // One string per record. Consecutive slashes produce empty records, so 2/ after "it's"
        // gives "it's", "" and " 7".
        std::vector<std::string> want;
    } cases[] = {
        {"(T5,A,TL2,A,TR3,A)", {"ab", "cd", "ef"}, {"    cd   ef"}},
        {"(I5,5X)", {3}, {"    3"}},  // a trailing skip writes nothing
        {"(A,2(I3,:,','))", {"x", 1, 2}, {"x  1,  2"}},
        {"(3(I2,1X),/,'end')", {1, 2, 3, 4, 5}, {" 1  2  3", "end", " 4  5"}},
        {"(A,(I3))", {"q", 1, 2, 3}, {"q  1", "  2", "  3"}},
        {"(8X,1P,4E16.8)", {1.0, 2.0, 3.0, 4.0, -5.0},
         {"          1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
          "         -5.00000000E+00"}},
        {"('it''s',2/,I2)", {7}, {"it's", "", " 7"}},
        {"(\"a\"\"b\",I2)", {}, {"a\"b"}},
        {"(1PE10.3,F6.2)", {1.0, 1.5}, {" 1.000E+00 15.00"}},  // the scale factor stays in force
        {"(1P,2E10.2,/,(E10.2))", {1.0, 2.0, 3.0, 4.0}, {"  1.00E+00  2.00E+00", "  3.00E+00", "  4.00E+00"}},
        {"( 2 ( i 2 ) , 2x , a )", {1, 2, "z"}, {" 1 2  z"}},  // blanks do not matter
    };
    for (const Case& c : cases) {
        Format f;
        // A fatal assertion, because encoding with a format that did not compile would only report
        // the syntax error a second time.
        ASSERT_EQ(f.compile(c.fmt), kDone) << c.fmt;
        std::vector<std::string> recs;
        ASSERT_EQ(encode(f, c.values, recs), kDone) << c.fmt;
        EXPECT_EQ(recs, c.want) << c.fmt;
    }
}

TEST(FormatErrors, SyntaxTypeAndLoops) {
    // Among the rules broken here are the enclosing parentheses, a width and decimals where the
    // descriptor needs them, nonzero repeat counts, widths and tab columns, a number before P, and
    // a closing quote.
    for (const char* bad : {"", "I5", "(I5", "(I)", "(F5)", "(E10.)", "(Q5)", "(0I5)", "(I5))", "('abc)",
                            "(P,F5.2)", "(T0)", "(E10.3E0)", "(A0)", "()"}) {
        Format f;
        EXPECT_EQ(f.compile(bad), kFormatSyntaxError) << bad;
        EXPECT_FALSE(f.valid()) << bad;
        std::vector<std::string> recs;
        // A format that failed to compile can still be passed to encode, which answers with the
        // same syntax status.
        EXPECT_EQ(encode(f, {}, recs), kFormatSyntaxError) << bad;
    }
    std::string rec;
    // There is no conversion between kinds: a real under I, an integer under F and an integer
    // under A are all refused.
    EXPECT_EQ(encode("(I5)", {1.5}, rec), kFormatTypeMismatch);
    EXPECT_EQ(encode("(F5.1)", {1}, rec), kFormatTypeMismatch);
    EXPECT_EQ(encode("(A)", {1}, rec), kFormatTypeMismatch);
    // No descriptor here can take the value, so going back to the start of the format would repeat
    // the literal for ever.
    EXPECT_EQ(encode("('no data')", {1}, rec), kInfiniteFormatLoop);
    EXPECT_EQ(encode("(I2,/,I2)", {1, 2}, rec), kOutputOverflowsRecord);  // one record expected
    // The 2X counts here because a literal follows it; a skip at the end of a record leaves no
    // blanks behind.
    EXPECT_EQ(encode("(I2,2X,'x')", {1}, rec), kDone);
    EXPECT_EQ(rec, " 1  x");
    // Repeat counts that ask for a huge number of steps between two data items end the
    // transfer at once, on output and on input, instead of running for hours.
    for (const char* huge : {"(/1P,23332333/,G10.6)", "(99999999(99999999X),I2)", "(9999(9999('ab')),I2)"}) {
        Format f;
        // The repeat counts are valid syntax, so compile accepts them. The limit applies only when
        // the format is carried out.
        ASSERT_EQ(f.compile(huge), kDone) << huge;
        std::vector<std::string> recs;
        EXPECT_EQ(encode(f, std::vector<OutValue>{OutValue(1)}, recs), kInfiniteFormatLoop) << huge;
        // A double does not match the I2 in the formats that are read below. Getting the loop
        // status instead of a type mismatch shows that the transfer ends before I2 is reached.
        double d = 0;
        std::vector<InTarget> targets{InTarget(d)};
        std::size_t used = 0;
        // Formats with a slash are left out of the input half: a slash moves on to another record,
        // and only one is supplied.
        if (std::string(huge).find('/') == std::string::npos) {
            EXPECT_EQ(decode(f, std::vector<std::string>{" 1"}, targets, used), kInfiniteFormatLoop) << huge;
        }
    }
    // Far apart but under the limit: a million-character record is still written.
    std::vector<std::string> wide;
    Format f;
    ASSERT_EQ(f.compile("(999999X,I2)"), kDone);
    EXPECT_EQ(encode(f, std::vector<OutValue>{OutValue(7)}, wide), kDone);
    ASSERT_EQ(wide.size(), 1u);
    // 999999 skipped columns plus the two of I2. The skipped columns become real blanks because
    // something is written after them.
    EXPECT_EQ(wide[0].size(), 1000001u);
}

// ---------------------------------------------------------------- input

struct InCase {
    const char* record;
    const char* fmt;
    // Compared exactly and with its sign, so a NaN cannot be put in this table.
    double want;
};

// The record, the implied decimals and the scale factor act together. "1234" under F10.2 is 12.34,
// and 2P divides that by 100 to give 0.1234. In the F4.2 row only the first four columns, "  12",
// belong to the field, hence 0.12.
const InCase kRealInputs[] = {
    {"1.5e3", "(F10.2)", 1500.0},
    {"1234", "(F10.2)", 12.34},        // implied decimals
    {"1.5+3", "(F10.2)", 1500.0},      // exponent without its letter
    {"1.5d3", "(E10.2)", 1500.0},
    {"  1 2.5  ", "(F10.0)", 12.5},    // blanks inside the field are ignored
    {"12", "(F10.2)", 0.12},           // short record: the rest of the field is blank
    {"  12      ", "(F4.2)", 0.12},
    {"", "(F10.2)", 0.0},
    {"-", "(F10.2)", 0.0},             // a sign alone is a (positive) zero
    {"1234", "(2PF10.2)", 0.1234},     // a scale factor divides a field without exponent
    {"1.0E2", "(2PF10.2)", 100.0},     // ... but not one with an exponent
    {"inf", "(F10.2)", kInf},
    {"  1.40000000E+01", "(E16.8)", 14.0},
    {"            2.00", "(F16.2)", 2.0},
    {"0.1797693134862316+309", "(E24.16)", kInf},  // above the largest double
};

TEST(FormatInput, NumbersAndText) {
    for (const InCase& c : kRealInputs) {
        Format f;
        ASSERT_EQ(f.compile(c.fmt), kDone) << c.fmt;
        // Starts at a value that no row expects, so a blank field that left its target untouched
        // would be noticed.
        double d = -1;
        // The target keeps a pointer to d, so decode writes straight into the variable checked
        // below.
        const InTarget t[] = {d};
        std::size_t used = 0;
        const std::string recs[] = {c.record};
        ASSERT_EQ(decode(f, recs, t, used), kDone) << c.record;
        EXPECT_EQ(d, c.want) << c.record;
        // Needed besides the equality above because 0.0 == -0.0 holds: the lone "-" must give a
        // zero with a positive sign.
        EXPECT_EQ(std::signbit(d), std::signbit(c.want)) << c.record;
        // An empty record counts as one record taken as well.
        EXPECT_EQ(used, 1u);
    }
    Format f;
    ASSERT_EQ(f.compile("(A4,I3,A,A2,2X,I5)"), kDone);
    std::string a, b, c;
    std::int32_t i = 0, j = 0;
    const InTarget t[] = {{a, 6}, i, {b, 3}, {c, 4}, j};
    // Divided as abcd, -12, xyz, PQ, two skipped blanks, then "   -3" for I5. The third field is
    // three wide only because its target has length 3.
    const std::string recs[] = {"abcd-12xyzPQ     -3"};
    std::size_t used = 0;
    ASSERT_EQ(decode(f, recs, t, used), kDone);
    EXPECT_EQ(a, "abcd  ");  // narrower field: left-justified, blank-padded
    EXPECT_EQ(i, -12);
    EXPECT_EQ(b, "xyz");     // A without a width takes the variable's length
    EXPECT_EQ(c, "PQ  ");
    EXPECT_EQ(j, -3);
    // Compiling again replaces the earlier format in the same object.
    ASSERT_EQ(f.compile("(A2)"), kDone);
    const InTarget t2[] = {{a, 1}};
    const std::string r2[] = {"xy"};
    ASSERT_EQ(decode(f, r2, t2, used), kDone);
    EXPECT_EQ(a, "y");  // wider field: its rightmost characters
}

TEST(FormatInput, RecordsReversionAndFailures) {
    Format f;
    // There is no inner group, so after four values control returns to the start of the format and
    // 8X skips the first eight columns of the second record too.
    ASSERT_EQ(f.compile("(8X,4F4.0)"), kDone);
    float v[6] = {};
    const InTarget t[] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    const std::string recs[] = {"NAME       1   2   3   4", "           5   6", "unused"};
    std::size_t used = 0;
    ASSERT_EQ(decode(f, recs, t, used), kDone);
    // The third record is not counted, since all six targets are filled by then.
    EXPECT_EQ(used, 2u);
    EXPECT_EQ(v[5], 6.0f);
    const std::string one[] = {"NAME       1"};
    // The short record still satisfies the first four targets, its missing columns reading as
    // blanks. The fifth target needs a second record, which is not there.
    EXPECT_EQ(decode(f, one, t, used), kEndOfFile);

    struct Bad {
        const char* record;
        const char* fmt;
        int status;
    } bad[] = {
        {"abc", "(I5)", kInputConversionError},
        {"1.5", "(I5)", kInputConversionError},
        {"99999999999", "(I11)", kInputConversionError},
        {"1.2.3", "(F5.0)", kInputConversionError},
        {"1.0E", "(F5.0)", kInputConversionError},
        {"x", "(F5.0)", kInputConversionError},
    };
    for (const Bad& b : bad) {
        ASSERT_EQ(f.compile(b.fmt), kDone);
        std::int32_t i = 0;
        double d = 0;
        const InTarget ti[] = {i};
        const InTarget td[] = {d};
        const std::string r[] = {b.record};
        bool integer = std::strchr(b.fmt, 'I') != nullptr;
        EXPECT_EQ(decode(f, r, integer ? std::span<const InTarget>(ti) : std::span<const InTarget>(td), used),
                  b.status)
            << b.record << " " << b.fmt;
    }
    std::int32_t i = 0;
    const InTarget ti[] = {i};
    ASSERT_EQ(f.compile("(F5.0)"), kDone);
    const std::string r[] = {"1"};
    // The field "1" would read well as a number; the integer target under F is what is refused.
    EXPECT_EQ(decode(f, r, ti, used), kFormatTypeMismatch);
}

TEST(FormatUnits, WriteAndReadAFile) {
    // Units are shared by the whole process, so anything an earlier test left open is closed
    // first.
    reset();
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char templ[] = "/tmp/recio_fmt_XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    OpenOptions o;
    o.file = std::string(templ) + "/kif.txt";
    ASSERT_EQ(open(20, o), kDone);
    Format w, r;
    ASSERT_EQ(w.compile("(A8,1P,4E16.8)"), kDone);
    // The reading format can do without 1P, because a scale factor does not touch a field that
    // carries an exponent, and all four numbers are written with one.
    ASSERT_EQ(r.compile("(A8,4E16.8)"), kDone);
    const OutValue vals[] = {"REC     ", 1.0f / 3.0f, -7.0f, 2.5e-20f, 8.0f};
    ASSERT_EQ(write_formatted(20, w, vals), kDone);
    // After the write the unit stands behind its only record, so a read without the rewind would
    // find the end of the file.
    ASSERT_EQ(rewind(20), kDone);
    std::string name;
    float v[4] = {};
    const InTarget t[] = {{name, 8}, v[0], v[1], v[2], v[3]};
    ASSERT_EQ(read_formatted(20, r, t), kDone);
    EXPECT_EQ(name, "REC     ");
    EXPECT_EQ(v[0], 1.0f / 3.0f);  // nine digits bring a float back exactly
    EXPECT_EQ(v[2], 2.5e-20f);
    EXPECT_EQ(v[3], 8.0f);
    EXPECT_EQ(read_formatted(20, r, t), kEndOfFile);
    EXPECT_EQ(write_formatted(21, w, vals), kOpenRequired);
    // Closes unit 20 before its directory is deleted.
    reset();
    fs::remove_all(templ);
}

// ---------------------------------------------------------------- against gfortran

struct RefCase {
    char kind;          // D, R, I, A output; d, r, i input
    // Reals travel as bit patterns so that signed zeros, NaNs and the last binary digit reach the
    // reference program unchanged.
    std::string value;  // hex bits, integer or text; for input the record
    std::string fmt;
};

// Fixed width and upper case matter, because input results are compared as text: 1.0 gives
// 3FF0000000000000.
std::string hex_of(double d) {
    char b[20];
    std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
    return b;
}
std::string hex_of(float f) {
    char b[12];
    std::snprintf(b, sizeof b, "%08X", std::bit_cast<std::uint32_t>(f));
    return b;
}

// Runs the reference program over the cases; one output block per case.
std::vector<std::string> reference(const std::vector<RefCase>& cases) {
    std::string exe;
#ifdef RECIO_FORTRAN_DIR
    exe = std::string(RECIO_FORTRAN_DIR) + "/fmt_table";
#endif
    // An empty result tells the caller to skip the comparison. It also arises below when the
    // temporary file or the pipe cannot be made.
    if (exe.empty() || !fs::exists(exe)) return {};
    char templ[] = "/tmp/recio_ref_XXXXXX";
    int fd = ::mkstemp(templ);
    if (fd < 0) return {};
    ::close(fd);
    {
        // The enclosing braces destroy the stream, and so flush and close the file, before the
        // program starts reading it.
        std::ofstream in(templ);
        // Two lines a case, kind and value first and the format second, so neither a value nor a
        // format may contain a newline.
        for (const RefCase& c : cases) in << c.kind << ' ' << c.value << '\n' << c.fmt << '\n';
    }
    std::string cmd = exe + " < " + templ;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[8192];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) ::pclose(p);
    ::unlink(templ);
    std::vector<std::string> blocks;
    std::vector<std::string> lines;
    std::istringstream s(out);
    std::string line;
    while (std::getline(s, line)) {
        // A line "@@" ends the block of one case. Lines before it are joined with newlines just as
        // in ours(), and anything after the last marker is dropped.
        if (line != "@@") {
            lines.push_back(line);
            continue;
        }
        std::string block;
        for (std::size_t i = 0; i < lines.size(); ++i) block += (i ? "\n" : "") + lines[i];
        blocks.push_back(block);
        lines.clear();
    }
    return blocks;
}

// Produces the text that the reference block must equal: joined records for output kinds, and for
// input kinds the bits in hexadecimal, the decimal integer, or "ERR".
std::string ours(const RefCase& c) {
    Format f;
    if (f.compile(c.fmt) != kDone) return "<syntax>";
    if (c.kind == 'D' || c.kind == 'R' || c.kind == 'I' || c.kind == 'A') {
        std::vector<std::string> recs;
        // Only D and R carry hexadecimal digits; parsing a text value such as "text" with stoull
        // would throw.
        std::uint64_t bits = c.kind == 'D' || c.kind == 'R' ? std::stoull(c.value, nullptr, 16) : 0;
        // For a text the value is only a view of c.value, which stays alive because the case
        // outlives this call.
        OutValue v = c.kind == 'D'   ? OutValue(std::bit_cast<double>(bits))
                     : c.kind == 'R' ? OutValue(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))
                     : c.kind == 'I' ? OutValue(static_cast<std::int32_t>(std::stoll(c.value)))
                                     : OutValue(c.value);
        const OutValue vals[] = {v};
        if (encode(f, vals, recs) != kDone) return "<error>";
        std::string joined;
        for (std::size_t i = 0; i < recs.size(); ++i) joined += (i ? "\n" : "") + recs[i];
        return joined;
    }
    std::string rec = c.value;
    // Pads the record with blanks far beyond the widest input field used, 32 columns, so a field
    // does not run past the record's end.
    rec.resize(200, ' ');
    const std::string recs[] = {rec};
    std::size_t used = 0;
    double d = 0;
    float r = 0;
    std::int32_t i = 0;
    InTarget t = c.kind == 'd' ? InTarget(d) : c.kind == 'r' ? InTarget(r) : InTarget(i);
    const InTarget ts[] = {t};
    // Failures of all kinds become one word, so the comparison checks that a field is refused, not
    // which status it gets.
    if (decode(f, recs, ts, used) != kDone) return "ERR";
    return c.kind == 'd' ? hex_of(d) : c.kind == 'r' ? hex_of(r) : std::to_string(i);
}

std::vector<RefCase> reference_cases() {
    std::vector<RefCase> cases;
    const char* real_formats[] = {
        "(F10.3)", "(F8.0)", "(F5.2)", "(F4.3)", "(F12.6)", "(F16.2)", "(2PF12.3)", "(-1PF12.5)",
        "(E16.8)", "(1PE16.8)", "(E24.16)", "(1PE24.16)", "(E10.3)", "(E9.3)", "(E12.4E3)", "(E10.2E1)",
        "(-1PE14.5)", "(2PE14.5)", "(D18.10)", "(1PD24.16)", "(G14.6)", "(1PG14.6)", "(G12.4)",
        "(G16.8E3)", "(G10.3)", "(1PG24.16)", "(G8.1)", "(E13.6E4)"};
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 0.05, 0.095, 0.0995, 9.5, 9.9999999,
                                  99999.95, 1234567.0, 1.0e-5, 1.0e10, 1.0e99, 1.0e100, 9.999999e99,
                                  1.0e-99, 1.0e-100, 2.5e-300, 1.7976931348623157e308, 4.9e-324,
                                  -123.456, 0.125, 2.5, 3.5, 1.0 / 3.0, 2.0 / 3.0, -7.77e-7, kInf, -kInf,
                                  kNaN};
    // The fixed seed makes runs repeatable. Distributions may differ between standard libraries,
    // but the same list goes to both sides within a run, so the comparison still holds.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> ex(-12, 12);
    // Odd k gives negative values; magnitudes run from 1e-12 to just under 1e13, on both sides of
    // the switch between fixed and exponent notation.
    for (int k = 0; k < 60; ++k) values.push_back((k % 2 ? -1 : 1) * mant(rng) * std::pow(10.0, ex(rng)));
    for (const char* f : real_formats) {
        for (double v : values) {
            cases.push_back({'D', hex_of(v), f});
            cases.push_back({'R', hex_of(static_cast<float>(v)), f});
        }
    }
    // G editing at its limits: every limit 10^s - 0.5 x 10^(s-d) (s = -1 .. d) of d = 1 .. 7
    // digits, the nearest double and float to it and one unit in the last place on each side,
    // with and without a scale factor.
    for (int d = 1; d <= 7; ++d) {
        const std::string g = "(G" + std::to_string(d + 9) + "." + std::to_string(d) + ")";
        const std::string pg = "(1PG" + std::to_string(d + 9) + "." + std::to_string(d) + ")";
        for (int sd = -1; sd <= d; ++sd) {
            // For d = 3, sd = 0 gives 1 - 0.0005 = 0.9995, sd = 3 gives 999.5 and sd = -1 gives
            // 0.09995. The limit is rounded separately to double and to float, so the float is not
            // rounded twice.
            const long double limit = std::pow(10.0L, sd) - 0.5L * std::pow(10.0L, sd - d);
            const double ld = static_cast<double>(limit);
            const float lf = static_cast<float>(limit);
            for (const std::string& f : {g, pg}) {
                // The value just below, at and just above the limit: the smallest step that can
                // change the chosen notation.
                for (double v : {std::nextafter(ld, 0.0), ld, std::nextafter(ld, kInf)}) {
                    cases.push_back({'D', hex_of(v), f});
                    cases.push_back({'D', hex_of(-v), f});
                }
                for (float v : {std::nextafter(lf, 0.0f), lf, std::nextafter(lf, static_cast<float>(kInf))})
                    cases.push_back({'R', hex_of(v), f});
            }
        }
    }
    // Limits typed as decimals: 10 - 0.005 for three digits and 100 - 0.00005 for six.
    cases.push_back({'D', hex_of(9.995), "(G10.3)"});
    cases.push_back({'D', hex_of(99.99995), "(G13.6)"});
    for (const char* f : {"(I6)", "(I3)", "(I6.4)", "(I11)", "(G8.2)", "(I1)"})
        for (long long v : {0LL, 7LL, -7LL, 999LL, -99LL, 123456LL, 2147483647LL, -2147483648LL})
            cases.push_back({'I', std::to_string(v), f});
    for (const char* f : {"(A)", "(A3)", "(A10)", "(G8.2)", "(1X,A,2X,'lit',T2,A2)", "(A,/,A)"})
        cases.push_back({'A', "text", f});
    // Input.
    const char* in_records[] = {"1.5e3", "1234", "1.5+3", "1.5-3", "1.5d3", " 1 2.5 ", "-", "", "+.5",
                                "12345678901234567890", "1e-400", "1e400", "-0", ".", "1.0E", "abc",
                                "3.4028236e38", "1.17549435e-38", "  -1.40000000E+01", "1e+", "0.1",
                                "9007199254740993", "2.2250738585072011e-308", "1.2.3", "1,2", "inf",
                                "nan", "E5", "+", "1 e 5", "0.3333333333333333333333333333"};
    for (const char* r : in_records) {
        for (const char* f : {"(F10.2)", "(E24.0)", "(F32.0)", "(1PF10.3)", "(D5.1)"}) {
            cases.push_back({'d', r, f});
            cases.push_back({'r', r, f});
        }
    }
    // 2147483647 and -2147483648 are the ends of the 32-bit range and 2147483648 is one past it.
    // Under I3 only the first three columns are read, so the long ones become short numbers.
    for (const char* r : {"42", " -7 ", "2147483647", "-2147483648", "2147483648", "1.5", "abc", "", "+",
                          "1 2", "0042", "--1"})
        for (const char* f : {"(I10)", "(I3)", "(G12.0)"}) cases.push_back({'i', r, f});
    return cases;
}

TEST(FormatReference, OutputAndInputEqualGfortran) {
    std::vector<RefCase> cases = reference_cases();
    std::vector<std::string> want = reference(cases);
    if (want.empty()) GTEST_SKIP() << "gfortran reference program not built";
    // Results are paired by index alone, so a missing or surplus block would shift all later
    // comparisons.
    ASSERT_EQ(want.size(), cases.size());
    int failures = 0;
    // Stops after 30 mismatches, because one editing error can fail a great many of the generated
    // cases.
    for (std::size_t i = 0; i < cases.size() && failures < 30; ++i) {
        const RefCase& c = cases[i];
        std::string got = ours(c);
        if (got == want[i]) continue;
        // gfortran prints its NaN of an input "nan" with its own bits; the value is a NaN either way.
        if ((c.kind == 'd' || c.kind == 'r') && c.value == std::string("nan") && got != "ERR" && want[i] != "ERR")
            continue;
        ++failures;
        ADD_FAILURE() << c.kind << " " << c.value << " " << c.fmt << "\n  gfortran: [" << want[i]
                      << "]\n  ours:     [" << got << "]";
    }
}

}  // namespace
