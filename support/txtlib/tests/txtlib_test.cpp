// Tests of the text library: number texts, text to numbers, choice matching and text edits.
#include "support/txtlib/txtlib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/recio/recio.h"

namespace quillane {
namespace {

// Returns the text cut to the length that RTOTXT reports. The length starts at -1 and is clamped
// to 0, so a call that leaves it unset gives an empty string instead of a huge substr count.
std::string Real(float v, int size = 16, int digits = 0, const char* just = "Left",
                 const char* form = "Pretty", int width = 16) {
    std::string text(static_cast<std::size_t>(size), ' ');
    std::int32_t length = -1;
    RTOTXT(v, just, form, digits, text, width, length);
    return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// Counterpart of Real for doubles. The field width stays 16 whatever the size, which does no harm
// here: with left justification the length comes from the number, not from the width.
std::string Double(double v, int size = 16) {
    std::string text(static_cast<std::size_t>(size), ' ');
    std::int32_t length = -1;
    DTOTXT(v, "Left", "Pretty", 0, text, 16, length);
    return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// The cases sit on both sides of the choice of form. With the default of 6 digits, 123456 stays
// fixed while 1234567 exceeds 10^6 and takes an exponent. 1.0e6 is not above that limit, but
// general editing itself then turns to the exponent form. 0.1f, widened to double, lies just above
// 0.1 and so stays fixed. In 10 characters 1.0e-3 is edited as 1.0000E-03 before its zeros are
// dropped.
TEST(Txtlib, PrettyReals) {
    const struct {
        float value;
        int size;
        int digits;
        const char* expected;
    } cases[] = {
        {12.5f, 16, 0, "12.5"},        {100.0f, 16, 0, "100.0"},
        {0.0f, 16, 0, "0.0"},          {-0.5f, 16, 0, "-0.5"},
        {0.001f, 16, 0, "1.0E-03"},    {1234567.0f, 16, 0, "1.234567E+06"},
        {1.0e6f, 16, 0, "1.0E+06"},    {1.0e-3f, 10, 0, "1.0E-03"},
        {-1.0e-3f, 10, 0, "-1.0E-03"}, {1.0f, 16, 0, "1.0"},
        {3.14159f, 16, 3, "3.14"},     {2.0f / 3.0f, 16, 0, "0.666667"},
        {123456.0f, 16, 0, "123456."}, {0.03125f, 16, 40, "3.125E-02"}, {0.1f, 16, 0, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.value, c.size, c.digits), c.expected) << c.value << " size " << c.size;
}

// A digits value of 0 gives a double 11 significant digits, hence the eleven decimals of 2/3.
TEST(Txtlib, PrettyDoublesAndPlacement) {
    EXPECT_EQ(Double(2.0 / 3.0), "0.66666666667");
    EXPECT_EQ(Double(1.0e-120, 30), "1.0E-120");
    EXPECT_EQ(Double(-12345.678), "-12345.678");
    // Placement in a field of 8 inside a 12-character text.
    std::string text(12, '#');
    // The number has four characters, so in a field of 8 it starts at index 8 - 4 = 4 when
    // right-justified and at (8 - 4) / 2 = 2 when centred. The '#' fill shows that the text beyond
    // the field is blanked too.
    std::int32_t length = 0;
    RTOTXT(12.5f, "Right", "Pretty", 0, text, 8, length);
    EXPECT_EQ(text, "    12.5    ");
    EXPECT_EQ(length, 8);
    RTOTXT(12.5f, "Center", "Pretty", 0, text, 8, length);
    EXPECT_EQ(text, "  12.5      ");
}

// An exponent beyond 99 takes three digits after its letter, and the form is used whenever it
// fits the text.
TEST(Txtlib, PrettyThreeDigitExponents) {
    // The small sizes find the point where the form stops fitting: 1e-100 needs 8 characters with
    // one decimal, 7 with none, and in 6 becomes asterisks. 9.99999999999e99 has exponent 99 as
    // stored but rounds up to 1.0E+100, so the third exponent digit must be foreseen from the
    // rounded value.
    const struct {
        double value;
        int size;
        const char* expected;
    } cases[] = {
        {1e-100, 12, "1.0E-100"},  {1e-100, 16, "1.0E-100"},    {2.5e-120, 12, "2.5E-120"},
        {2.5e-120, 14, "2.5E-120"}, {1e300, 16, "1.0E+300"},     {-1e300, 12, "-1.0E+300"},
        {1e-100, 8, "1.0E-100"},   {-1e-100, 9, "-1.0E-100"},   {1e-100, 7, "1.E-100"}, {1e-100, 6, "******"},
        {1.2345678e-150, 16, "1.2345678E-150"}, {9.99999999999e99, 12, "1.0E+100"}, {1e99, 12, "1.0E+99"},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<std::size_t>(c.size), ' ');
        std::int32_t length = -1;
        DTOTXT(c.value, "Left", "Pretty", 0, text, c.size, length);
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(std::max(length, 0))), c.expected)
            << c.value << " in " << c.size;
    }
}

// The compact form is written by the record layer's general editing: it chooses the form
// exactly as (1PGw.d) of a format does, also on the limits where rounding decides.
TEST(Txtlib, PrettyUsesTheFormatsGeneralEditing) {
    const struct {
        double value;
        int digits;
        const char* gformat;
        const char* expected;
    } cases[] = {
        {9.995, 3, "(1PG24.3)", "9.99"},
        {99999.95, 6, "(1PG24.6)", "100000."},
        {-9.995, 3, "(1PG24.3)", "-9.99"},
    };
    // Writes the same value twice, through DTOTXT and directly through the record layer. The
    // direct record is only searched for the expected text, because its field of 24 pads the
    // number with blanks.
    for (const auto& c : cases) {
        std::string text(20, ' ');
        std::int32_t length = -1;
        DTOTXT(c.value, "Left", "Pretty", c.digits, text, 20, length);
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(std::max(length, 0))), c.expected) << c.value;
        std::string record;
        ASSERT_EQ(recio::encode(c.gformat, {c.value}, record), 0);
        EXPECT_NE(record.find(c.expected), std::string::npos) << c.gformat << " gives [" << record << "]";
    }
}

TEST(Txtlib, ExplicitFormatsAndBadForms) {
    EXPECT_EQ(Real(3.14159f, 16, 0, "Left", "(F8.3)"), "3.142");
    // The value needs nine characters, so the editor itself fills its field of 7. A failed format
    // would have filled the requested field of 16 instead, which tells the two cases apart.
    EXPECT_EQ(Real(31415.9f, 16, 0, "Left", "(F7.3)"), "*******");
    EXPECT_EQ(Real(1234.5f, 16, 0, "Left", "(1PE12.4)"), "1.2345E+03");
    // A format that cannot be written: the field is filled with asterisks.
    std::string text(10, '.');
    std::int32_t length = 0;
    // Only the field of 6 is overwritten on failure; the dots behind it must survive.
    RTOTXT(1.0f, "Left", "(Q9)", 0, text, 6, length);
    EXPECT_EQ(text, "******....");
    EXPECT_EQ(length, 6);
    // Neither form: nothing written.
    RTOTXT(1.0f, "Right", "xx", 0, text, 6, length);
    EXPECT_EQ(text, "          ");
    // Right justification reports the field width even though the field holds only blanks.
    EXPECT_EQ(length, 6);
}

// Justification is chosen by a capital first letter, so "center" in lower case falls through to
// left and reports 2, the length of the number. Left also ignores the field width: -2147483647
// runs to 11 characters in a field of 8. Centring 123 in 8 leaves two blanks before it and three
// after.
TEST(Txtlib, Integers) {
    const struct {
        std::int32_t value;
        const char* just;
        int width;
        const char* text;
        int length;
    } cases[] = {
        {0, "Left", 8, "0           ", 1},
        {-2147483647, "Left", 8, "-2147483647 ", 11},
        {123, "Right", 3, "123         ", 3},
        {123, "Center", 8, "  123       ", 8},
        {-42, "Zero", 6, "-00042      ", 6},
        {42, "Zero", 6, "000042      ", 6},
        {42, "center", 6, "42          ", 2},
    };
    for (const auto& c : cases) {
        std::string text(12, 'x');
        std::int32_t length = 0;
        ITOTXT(c.value, c.just, text, c.width, length);
        EXPECT_EQ(text, c.text) << c.value << c.just;
        EXPECT_EQ(length, c.length) << c.value << c.just;
    }
}

// Texts without a digit give -3, while texts that have digits but are malformed give the record
// layer's error 64. "1.5+2" shows an exponent without its letter, 1.5 x 10^2, and "- 2 . 5" shows
// that blanks inside the number are skipped.
TEST(Txtlib, TextToNumbers) {
    const struct {
        const char* text;
        double value;
        int status;
    } doubles[] = {
        {"    ", 0.0, 0}, {"abc", 0.0, -3}, {"1.5E3", 1500.0, 0}, {" 42 ", 42.0, 0},
        {"1.5D-1", 0.15, 0}, {"- 2 . 5", -2.5, 0}, {"1.5+2", 150.0, 0}, {"12x", 0.0, 64},
        // An exponent letter or sign must be followed by digits.
        {"1.5E", 0.0, 64}, {"1.5d", 0.0, 64}, {"1.5E+", 0.0, 64}, {"2-", 0.0, 64}, {"2e-3", 0.002, 0},
    };
    for (const auto& c : doubles) {
        // Starts at a value that no case expects, so a status left unset would fail the check.
        int status = 99;
        EXPECT_DOUBLE_EQ(TXTTOD(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    // The accepted range is symmetric, so -2147483648 is reported as out of range although the
    // type could hold it, and the result stops at -2147483647.
    const struct {
        const char* text;
        std::int32_t value;
        int status;
    } ints[] = {
        {"2.5", 2, -2}, {"3000000000", 2147483647, -1}, {"-2147483648", -2147483647, -1},
        {"-17", -17, 0}, {"x", 0, -3},
    };
    for (const auto& c : ints) {
        int status = 99;
        EXPECT_EQ(TXTTOI(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
}

// TXTTOD reads a text as the record layer's formatted input reads a field of its width under
// (Dw.0): both accept and refuse the same texts.
TEST(Txtlib, TextToDoubleReadsAsFormattedInput) {
    for (const char* t : {"1.5E", "1.5E3", "1.5+3", "1.5-", "+.5", "1 2.5", "1.2.3", "1,2", ".5D1", "-0",
                          "1e400", "1e-400", "12345678901234567890", "3.", "1.0q2", "E5"}) {
        int status = 99;
        const double value = TXTTOD(t, status);
        // The field width equals the text's length, so the format reads precisely the characters
        // handed to TXTTOD.
        const std::string fmt = "(D" + std::to_string(std::strlen(t)) + ".0)";
        recio::Format f;
        ASSERT_EQ(f.compile(fmt), 0);
        const std::string records[] = {t};
        double read = 0.0;
        const recio::InTarget targets[] = {recio::InTarget(read)};
        std::size_t used = 0;
        const int st = recio::decode(f, records, targets, used);
        EXPECT_EQ(status, st) << t;
        // Values are compared only after a successful read, and then for exact equality, since
        // both paths should yield the same number and not merely a close one.
        if (st == 0) {
            EXPECT_EQ(value, read) << t;
        }
    }
}

// "P" fits both PRINT and PLOT and gives -2. "PRINTX" still matches PRINT, because comparison ends
// when the choice runs out; for the same reason "ALLOW" matches both ALL and ALLOWED. A full match
// wins over such partial ones, so "all" gives 1 and "allowed" gives 2. In "C-IN" the hyphen skips
// the rest of COMMAND and goes on at INPUT.
TEST(Txtlib, ChoiceMatching) {
    const std::string print_plot[] = {"PRINT   ", "PLOT    "};
    const std::string all[] = {"ALL", "ALLOWED"};
    const std::string cmd[] = {"COMMAND-INPUT-FILE", "COMMAND-OUTPUT"};
    const struct {
        const std::string* choices;
        const char* word;
        std::int32_t expected;
    } cases[] = {
        {print_plot, "pr", 1},  {print_plot, "P", -2},   {print_plot, "X", 0},
        {print_plot, "PRINTX", 1}, {print_plot, " ", 0}, {all, "all", 1},
        {all, "ALLOW", -2},     {all, "allowed", 2},     {cmd, "C-I-F", 1},
        {cmd, "C-IN", 1},       {cmd, "C-O", 2},         {cmd, "COMMAND", -2},
    };
    for (const auto& c : cases) EXPECT_EQ(TXTMCH(c.word, c.choices, 2), c.expected) << c.word;
    // A count of zero gives 0 even though the word would fit the list.
    EXPECT_EQ(TXTMCH("PR", print_plot, 0), 0);
}

// Two letters in a text of 7 leave five blanks: "Center" puts two before them and "CenterL" three.
// "Initial" leaves a text alone once it holds a lower-case letter, and only a blank starts a new
// word, so X-AXIS becomes X-axis. The hyphen modes keep the outer blanks or hyphens, and an
// unknown mode changes nothing.
TEST(Txtlib, Adjust) {
    const struct {
        const char* text;
        const char* mode;
        const char* expected;
    } cases[] = {
        {"ab c", "Upper", "AB C"},
        {"AB C", "lower", "ab c"},
        {"  ab  ", "Left", "ab    "},
        {"ab    ", "Right", "    ab"},
        {"ab     ", "Center", "  ab   "},
        {"ab     ", "CenterL", "   ab  "},
        {"Mixed Case", "Initial", "Mixed Case"},
        {"NAME OF BODY", "Initial", "Name Of Body"},
        {"X-AXIS", "Initial", "X-axis"},
        {" a b c ", "+H", " a-b-c "},
        {"-a-b-", "-H", "-a b-"},
        {"a\tb ", "-T", "a b "},
        {"a,b;c", "X:,;", "abc  "},
        {"abc", "?", "abc"},
        {"     ", "Center", "     "},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TXTADJ(text, c.mode);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.mode;
    }
}

// Appending starts right after the trimmed part: 4 characters plus 15 leave one blank of the 20.
TEST(Txtlib, AppendAndSearch) {
    std::string text = "Wave" + std::string(16, ' ');
    TXTAPP(text, 0, ", Deterministic");
    EXPECT_EQ(text, "Wave, Deterministic ");
    std::string small = "ab  ";
    TXTAPP(small, 5, "x");  // beyond the text: nothing
    EXPECT_EQ(small, "ab  ");
    std::string comp = "COMP    ";
    TXTAPI(comp, 0, 27);
    EXPECT_EQ(comp, "COMP27  ");
    // Positions count from 1, so a text of three blanks gives 4, one past its end.
    EXPECT_EQ(TXTFNB("  x"), 3);
    EXPECT_EQ(TXTFNB("   "), 4);
    EXPECT_TRUE(TXTWLD("ABCDEF", 6, "A*F", 3));
    EXPECT_TRUE(TXTWLD("ABC", 3, "A&C", 3));
    EXPECT_FALSE(TXTWLD("abc", 3, "A*", 2));
}

TEST(Txtlib, VersionRecord) {
    std::string name, description, version, update, remark, date;
    // The strings go in empty and come back padded with blanks to their fixed sizes: 20 for the
    // name, 255 for the description and 100 for the remark.
    VERSION_17(name, description, version, update, remark, date);
    EXPECT_EQ(name, "TXTLIB" + std::string(14, ' '));
    EXPECT_EQ(description.size(), 255u);
    EXPECT_EQ(description.substr(0, 22), "Text handling routines");
    EXPECT_EQ(version.substr(0, 6), "2.5-02");
    EXPECT_EQ(remark, std::string(100, ' '));
    // dd-MMM-yyyy from the compiler's date.
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    // Index 4 is the second letter of the month, which the compiler's date writes in lower case,
    // so this proves that the month was converted.
    EXPECT_TRUE(isupper(static_cast<unsigned char>(date[4])));
}

}  // namespace
}  // namespace quillane
