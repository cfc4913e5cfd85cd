// Machine constants, the error handler's report and stop, and the error conditions of the
// gamma family that end in it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/nalib/nalib.h"
#include "support/nalib/tests/stop_capture.h"

namespace quillane {
namespace {

using testing::run_to_stop;

// The first two are short decimals rounded inward: 2.225073859E-308 lies just above the smallest
// normal double and 1.797693134E+308 just below the largest. Values from numeric_limits would
// therefore not compare equal.
TEST(Machine, DoubleConstantsAreTheFixedDecimals) {
    EXPECT_EQ(D1MACH(1), 2.225073859E-308);
    EXPECT_EQ(D1MACH(2), 1.797693134E+308);
    EXPECT_EQ(D1MACH(3), 1.110223024625157E-16);
    EXPECT_EQ(D1MACH(4), 2.220446049250314E-16);
    EXPECT_EQ(D1MACH(5), 0.30102999566398120);
}

TEST(Machine, IntegerConstants) {
    // The index of I1MACH runs from 1 to 16, the array's from 0, hence the i - 1 below.
    const std::int32_t expected[16] = {5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127};
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), expected[i - 1]) << i;
}

TEST(Machine, IntegerIndexOutOfBoundsStops) {
    // The nearest indices outside 1 to 16 on either side. Their line begins with a 1 where the
    // lines SETERR prints for other routines begin with a blank, and the comparison includes that
    // first character.
    for (std::int32_t i : {0, 17}) {
        const auto stop = run_to_stop([i] { I1MACH(i); });
        EXPECT_TRUE(stop.stopped) << i;
        EXPECT_EQ(stop.code, 1) << i;
        EXPECT_EQ(stop.lines, std::vector<std::string>{"1ERROR    1 IN I1MACH - I OUT OF BOUNDS"}) << i;
    }
}

TEST(Seterr, ReportsAndStopsNonZeroForBothOptions) {
    // The arguments after the text are its length, the error number and the option; "DGAMMA  X IS
    // 0" has 14 characters. Both options must end the run with code 1.
    for (std::int32_t option : {1, 2}) {
        const auto stop = run_to_stop([option] { SETERR("DGAMMA  X IS 0", 14, 4, option); });
        EXPECT_TRUE(stop.stopped);
        EXPECT_EQ(stop.code, 1) << "option " << option;
        EXPECT_EQ(stop.lines, std::vector<std::string>{" ERROR    4 IN DGAMMA  X IS 0"});
    }
}

TEST(Seterr, MessageCutToLengthAndTo72Characters) {
    // Two limits apply: the length passed by the caller and a fixed 72. Here 80 characters are cut
    // to 72, and "ABCDEF" with length 3 prints as ABC. The error number is right-aligned in five
    // columns, so 12 has one blank less before it than 1.
    const std::string long_message(80, 'M');
    auto stop = run_to_stop([&] { SETERR(long_message, 80, 12, 2); });
    EXPECT_EQ(stop.lines, std::vector<std::string>{" ERROR   12 IN " + std::string(72, 'M')});
    stop = run_to_stop([] { SETERR("ABCDEF", 3, 1, 1); });
    EXPECT_EQ(stop.lines, std::vector<std::string>{" ERROR    1 IN ABC"});
}

TEST(Seterr, MisuseOfTheHandler) {
    // Each row breaks one argument. A length of 0 leaves no text to show, so one line is printed.
    // For a bad number or option the handler first names its own error and then still prints the
    // caller's message, even with error number 0. Its own lines have no leading blank.
    struct Case { const char* name; std::function<void()> call; std::vector<std::string> lines; };
    const std::vector<Case> cases = {
        {"length not positive", [] { SETERR("TEXT", 0, 1, 1); },
         {"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}},
        {"number zero", [] { SETERR("SOME TEXT", 9, 0, 2); },
         {"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "", "",
          " ERROR    0 IN SOME TEXT"}},
        {"bad option", [] { SETERR("SOME TEXT", 9, 5, 3); },
         {"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "", "",
          " ERROR    5 IN SOME TEXT"}},
    };
    for (const Case& c : cases) {
        const auto stop = run_to_stop(c.call);
        EXPECT_TRUE(stop.stopped) << c.name;
        EXPECT_EQ(stop.code, 1) << c.name;
        EXPECT_EQ(stop.lines, c.lines) << c.name;
    }
}

// Every argument the family cannot compute for ends the run with the routine's own message.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GammaErrors, EachConditionPrintsItsLineAndStops) {
    // Three coefficients are enough even for the row that asks for 1001 terms, because that count
    // has to be refused before the array is read.
    const double cs[3] = {1.0, 0.5, 0.25};
    struct Case { std::function<void()> call; const char* line; };
    // The expected line shows which routine detects the error, and that may not be the one called:
    // DLNGAM(-2.0) is reported by DGAMMA, while DLNGAM(-20.0) is reported under its own name.
    // DGAMMA also words the near-integer message differently at -3 and at -12, so both rows are
    // needed.
    const std::vector<Case> cases = {
        {[] { DGAMMA(0.0); }, " ERROR    4 IN DGAMMA  X IS 0"},
        {[] { DGAMMA(-3.0); }, " ERROR    4 IN DGAMMA  X IS A NEGATIVE INTEGER"},
        {[] { DGAMMA(-3.0 + 1e-10); },
         " ERROR    1 IN DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
        {[] { DGAMMA(-12.0 + 1e-12); }, " ERROR    1 IN DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER"},
        {[] { DGAMMA(171.7); }, " ERROR    3 IN DGAMMA  X SO BIG GAMMA OVERFLOWS"},
        {[] { DGAMMA(-180.5); }, " ERROR    2 IN DGAMMA  X SO SMALL GAMMA UNDERFLOWS"},
        {[] { DLNGAM(-20.0); }, " ERROR    1 IN DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
        {[] { DLNGAM(1.0e306); }, " ERROR    2 IN DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS"},
        {[] { DLNGAM(-2.0); }, " ERROR    4 IN DGAMMA  X IS A NEGATIVE INTEGER"},
        {[] { DGAMIC(1.0, -0.5); }, " ERROR    2 IN DGAMIC  X IS NEGATIVE"},
        {[] { DGAMIC(0.0, 0.0); }, " ERROR    3 IN DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED"},
        {[] { DGAMIC(1.0e-10, 0.5); }, " ERROR    1 IN DGAMIC  RESULT LT HALF PRECISION"},
        {[] { D9LGMC(9.0); }, " ERROR    1 IN D9LGMC  X MUST BE GE 10"},
        {[] { D9LGMC(1.0e307); }, " ERROR    2 IN D9LGMC  X SO BIG D9LGMC UNDERFLOWS"},
        {[] { D9LGIT(1.0, 2.0, 0.0); }, " ERROR    2 IN D9LGIT  X SHOULD BE GT 0.0 AND LE A"},
        {[] { D9GMIT(1.0, 0.0, 0.0, 1.0, 0.0); }, " ERROR    1 IN D9GMIT  X SHOULD BE GT 0"},
        {[] { D9GMIC(1.0, 0.5, -0.69); }, " ERROR    2 IN D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER"},
        {[] { D9GMIC(-1.0, 0.0, 0.0); }, " ERROR    3 IN D9GMIC  X MUST BE GT ZERO"},
        {[&] { DCSEVL(0.0, cs, 0); }, " ERROR    2 IN DCSEVL  NUMBER OF TERMS LE 0"},
        {[&] { DCSEVL(0.0, cs, 1001); }, " ERROR    3 IN DCSEVL  NUMBER OF TERMS GT 1000"},
        {[&] { DCSEVL(1.2, cs, 3); }, " ERROR    1 IN DCSEVL  X OUTSIDE (-1,+1)"},
        {[&] { INITDS(cs, 0, 0.1f); }, " ERROR    2 IN INITDS  NUMBER OF COEFFICIENTS LT 1"},
        {[&] { INITDS(cs, 3, 0.1f); }, " ERROR    1 IN INITDS  ETA MAY BE TOO SMALL"},
        // Arguments that are not numbers never come back as a NaN result.
        {[] { DGAMMA(std::nan("")); }, " ERROR    5 IN DGAMMA  X IS NOT A NUMBER"},
        {[] { DLNGAM(std::nan("")); }, " ERROR    4 IN DLNGAM  X IS NOT A NUMBER"},
        {[] { DGAMIC(2.0, kInf); }, " ERROR    4 IN DGAMIC  A AND X MUST BE FINITE NUMBERS"},
        {[] { DGAMIC(std::nan(""), 1.0); }, " ERROR    4 IN DGAMIC  A AND X MUST BE FINITE NUMBERS"},
        {[] { DGAMIC(-kInf, 1.0); }, " ERROR    4 IN DGAMIC  A AND X MUST BE FINITE NUMBERS"},
    };
    for (const Case& c : cases) {
        const auto stop = run_to_stop(c.call);
        EXPECT_TRUE(stop.stopped) << c.line;
        EXPECT_EQ(stop.code, 1) << c.line;
        // Exact equality with a single line also shows that the run ended at the first report,
        // with no further message from a calling routine.
        EXPECT_EQ(stop.lines, std::vector<std::string>{c.line});
    }
}

TEST(GammaErrors, ChebyshevEdgesThatAreAccepted) {
    // The first coefficient counts half. An x of 1.1 is still accepted although it lies outside -1
    // to 1, whereas the table above has 1.2 refused.
    const double cs[3] = {1.0, 0.5, 0.25};
    // T0/2 + T1/2 + T2/4 at x = 1.1 and x = 0.
    EXPECT_DOUBLE_EQ(DCSEVL(1.1, cs, 3), 0.5 + 0.5 * 1.1 + 0.25 * (2 * 1.1 * 1.1 - 1));
    // At x = 0, T1 is 0 and T2 is -1, which leaves 0.5 - 0.25.
    EXPECT_DOUBLE_EQ(DCSEVL(0.0, cs, 3), 0.5 - 0.25);
    // INITDS adds up coefficient sizes from the end until the sum exceeds eta. With 0.3, the last
    // 0.25 fits but 0.25 + 0.5 does not, so 2 terms are kept. With 0.1 the last one alone is too
    // large, which is the error row above.
    EXPECT_EQ(INITDS(cs, 3, 0.3f), 2);
    // The whole sum of 1.75 stays below 10, and the result is still one term, not zero.
    EXPECT_EQ(INITDS(cs, 3, 10.0f), 1);
}

}  // namespace
}  // namespace quillane
