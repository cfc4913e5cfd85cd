// Tests of programming mode: values an expression hands to the command, the error texts of
// the parser and the evaluator, show requests, the built-in functions, random numbers and the
// symbol table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "wendix/linemode/wdmsg.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/services/progmode.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::Delivered;
using testing_support::delivered;

// A text goes to WdTtyEvaluate, which puts the values for the command into a list of insertions,
// while errors and answers to show requests arrive as captured messages. The symbol table is
// shared by all calls, so a variable set in one text is known in the next one of the same test.
class ProgMode : public testing::Test {
protected:
    void SetUp() override {
        capture_messages();
        // The table is emptied first and then filled with the builtin names. The variables of
        // earlier tests are gone, while names such as pi and sin are known.
        WdTtyResetForTests();
        WdTtySymInit();
    }
    // The expectation on the result is not fatal, so the insertions made before an error are
    // returned as well. Pass 0 for a text that must fail.
    std::vector<WdTtyInsertion> eval(const std::string& text, int expect_ok = 1) {
        std::vector<WdTtyInsertion> out;
        EXPECT_EQ(WdTtyEvaluate(text, out), expect_ok) << text;
        return out;
    }
    // Picks only the error messages, so that the output of show requests does not mix with them.
    std::vector<std::string> errors() {
        std::vector<std::string> list;
        for (const Delivered& m : delivered())
            if (m.kind == kWdMsgError) list.push_back(m.text);
        return list;
    }
    // Gives NaN unless the text yields exactly one token. NaN equals nothing, so the comparison in
    // the calling test then fails too.
    double value_of(const std::string& text) {
        std::vector<WdTtyInsertion> out = eval(text);
        double v = NAN;
        if (out.size() == 1) v = std::strtod(out[0].text.c_str(), nullptr);
        return v;
    }
};

TEST_F(ProgMode, ValuesBecomeTokensOfTheCommand) {
    // The number in an insertion is 0 for a text, 1 for an integer and 2 for a real. 3.0 becomes
    // the integer 3, but 3000000000 is beyond a 32-bit integer and stays real.
    struct Case {
        const char* text;
        std::vector<WdTtyInsertion> expected;
    } cases[] = {
        {"2.5", {{2, "2.5"}}},
        {"3.0", {{1, "3"}}},
        {"-2**2", {{1, "-4"}}},
        {"(-2)**2", {{1, "4"}}},
        {"(-2)**3", {{1, "-8"}}},
        {"2**3**2", {{1, "512"}}},
        {"0**0", {{1, "1"}}},
        {"1-2-3", {{1, "-4"}}},
        {"2*-3+1", {{1, "-5"}}},
        {"2**-1*4", {{1, "2"}}},
        {"7/2", {{2, "3.5"}}},
        {"1 2", {{1, "1"}, {1, "2"}}},
        {"1 -2", {{1, "-1"}}},
        {"\"abc def\" 4", {{0, "abc def"}, {1, "4"}}},
        {"mod(7,3) mod(-7,3)", {{1, "1"}, {1, "-1"}}},
        {"max(1,5,3) min(4,-2)", {{1, "5"}, {1, "-2"}}},
        {"int(-2.7) frac(-2.25)", {{1, "-2"}, {2, "0.75"}}},
        {"normaldist(0,0,1) stdnorminv(0.5) normalinv(0.5,10,2)", {{2, "0.5"}, {1, "0"}, {1, "10"}}},
        {"3000000000", {{2, "3000000000.0"}}},
        {"1.5d1 .5e1 2.", {{1, "15"}, {1, "5"}, {1, "2"}}},
        {"x = 4 x*2", {{1, "8"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Powers bind from the right and before a sign in front: 2**3**2 is 2**9 = 512, and -2**2
        // is -(2**2) = -4. "1 -2" is one subtraction, not two values. An assignment inserts
        // nothing, so "x = 4 x*2" gives only 8.
        EXPECT_EQ(eval(c.text), c.expected) << c.text;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ProgMode, VariablesKeepTheirValuesBetweenTexts) {
    eval("y = 2");
    // Variable names are matched without regard to case: Y is the y set by the text before, and
    // 2**3 gives 8.
    EXPECT_EQ(eval("Y ** 3"), (std::vector<WdTtyInsertion>{{1, "8"}}));
    EXPECT_EQ(WdTtySymSetVar("default", std::string("Default value"), 2.5), 1);
    EXPECT_EQ(eval("default*2"), (std::vector<WdTtyInsertion>{{1, "5"}}));
    // A constant cannot be overwritten from the program either; the result is -1 instead of 1.
    EXPECT_EQ(WdTtySymSetVar("pi", std::nullopt, 1.0), -1);
    EXPECT_EQ(WdTtySymFind("PI"), WdTtySymFind("pi"));
}

TEST_F(ProgMode, ErrorsHaveThePartsTexts) {
    // The expected messages stand in the order of delivery, with "syntax error" before the line
    // that gives the detail. An undefined name is reported by name in "zz + 1", but not in "1 +
    // zz".
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"pi = 3", {"pi is a constant\n"}},
        {"sin = 3", {"sin is a builtin function\n"}},
        {"setseed = 3", {"setseed is a builtin procedure\n"}},
        {"min()", {"Illegal number of arguments:  min\n"}},
        {"setseed(1,2)", {"Illegal number of arguments:  setseed\n"}},
        {"log(0)", {"Illegal argument value: log\n"}},
        {"sqrt(-1)", {"Illegal argument value: sqrt\n"}},
        {"gamma(0)", {"Cannot calculate function: gamma\n"}},
        {"gamma(1e300)", {"Cannot calculate function: gamma\n"}},
        {"(-2)**0.5", {"Illegal argument value: exponentiation\n"}},
        {"sin(1,)", {"syntax error\n", "Illegal argument in sin\n"}},
        {"zz + 1", {"syntax error\n", "zz is undefined\n"}},
        {"zz = 1 + )", {"syntax error\n", "zz is undefined\n"}},
        {"1 + ) 2", {"syntax error\n"}},
        {"1 + zz", {"syntax error\n"}},
        {"show 1 2", {"syntax error\n"}},
        {"\"open", {"syntax error\n"}},
    };
    for (const Case& c : cases) {
        delivered().clear();
        std::vector<WdTtyInsertion> out;
        EXPECT_EQ(WdTtyEvaluate(c.text, out), 0) << c.text;
        // In these cases the error comes before a value is complete, so nothing is inserted.
        EXPECT_TRUE(out.empty()) << c.text;
        EXPECT_EQ(errors(), c.expected) << c.text;
    }
}

TEST_F(ProgMode, AFailingRunKeepsWhatWasInsertedAndStops) {
    std::vector<WdTtyInsertion> out;
    // The 1 is inserted before log(0) fails, and the 2 after it is not reached.
    EXPECT_EQ(WdTtyEvaluate("1 log(0) 2", out), 0);
    EXPECT_EQ(out, (std::vector<WdTtyInsertion>{{1, "1"}}));

    std::string line;
    // The text between two $ signs is replaced by its value. The last $ has no partner, so its
    // expression runs to the end of the line: 2.111**3 = 9.407293631.
    EXPECT_EQ(WdTtyExpandLine("A $(2+1)/exp(2)$ B $ 2.111**3", line), 1);
    EXPECT_EQ(line, "A 0.40600584970984 B 9.407293631");
    // After a failing expression only the text in front of it is left in the line.
    EXPECT_EQ(WdTtyExpandLine("A $ 2+ $ B C", line), 0);
    EXPECT_EQ(line, "A ");
    // The $ inside cost$5 stays as text. The empty expression $$ gives nothing, so the blanks on
    // both sides of it remain.
    EXPECT_EQ(WdTtyExpandLine("cost$5 $$ end", line), 1);
    EXPECT_EQ(line, "cost$5  end");
}

TEST_F(ProgMode, LimitsOfTheCodeAndTheParser) {
    std::string sum = "1";
    // Makes a sum of 400 ones. It is long but not nested, so the room for code runs out and not
    // the parser's stack.
    for (int i = 1; i < 400; ++i) sum += "+1";
    eval(sum, 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Program too big\n"}));

    delivered().clear();
    // Here the depth is the limit: 200 open parentheses are too many for the parser, while the 60
    // below still pass.
    std::string nested = std::string(200, '(') + "1" + std::string(200, ')');
    eval(nested, 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"yacc stack overflow\n"}));

    delivered().clear();
    EXPECT_EQ(value_of(std::string(60, '(') + "1" + std::string(60, ')')), 1.0);
}

TEST_F(ProgMode, ShowDescribesNamesAndPrintsValues) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"? pi", "  pi = 3.141592654 is a constant\n"},
        {"? never", "  never is undefined\n"},
        {"show sqrt", "  sqrt(x) : square root\n"},
        {"show", "  show  item    gives information on that item\n"},
        {"? ?", "  show  item    gives information on that item\n"},
        {"show 1/3", "    0.3333333333\n"},
        {"? v", "  v = 2.5 is a variable\n"},
    };
    // Must run before the loop, because the last case asks for v.
    eval("v = 2.5");
    for (const Case& c : cases) {
        delivered().clear();
        eval(c.text);
        EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgInfo, c.expected}})) << c.text;
    }
    delivered().clear();
    // A procedure has no value to show, so the text fails and the hint on show follows the error.
    eval("show setseed(1)", 0);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{
                              {kWdMsgError, "syntax error\n"},
                              {kWdMsgInfo, "  show  item    gives information on that item\n"}}));
}

TEST_F(ProgMode, SpecialFunctions) {
    // gamma(5) is 4! = 24. The tolerance is relative here, 24 times 1e-5.
    EXPECT_NEAR(value_of("gamma(5)"), 24.0, 24.0 * 1e-5);
    EXPECT_NEAR(value_of("gamma(0.5)"), std::sqrt(M_PI), 1e-5);
    EXPECT_NEAR(value_of("ingamma(1, 2)"), std::exp(-2.0), 1e-7);
    // With 0 as second argument the result is the whole gamma(3) = 2, so ingamma covers the part
    // above that argument and is not divided by gamma.
    EXPECT_NEAR(value_of("ingamma(3, 0)"), 2.0, 2.0 * 1e-5);
    EXPECT_NEAR(value_of("stdnormdist(1.96)"), 0.975, 1e-4);
    EXPECT_NEAR(value_of("stdnorminv(0.975)"), 1.96, 1e-3);
    // At the mean the density is 1 / (deviation * sqrt(2 pi)); the deviation is the third
    // argument, 2.
    EXPECT_NEAR(value_of("normaldens(1,1,2)"), 1.0 / (2.0 * std::sqrt(2.0 * M_PI)), 1e-12);
    EXPECT_NEAR(value_of("acos(-1) * deg"), 180.0, 1e-9);
}

TEST_F(ProgMode, RandomNumbersFollowTheSeed) {
    auto draw = [&] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(value_of("rand()"));
        return v;
    };
    eval("setseed(7)");
    std::vector<double> first = draw();
    // Seeding from the program must start the same sequence as setseed in a text. Equal numbers
    // give equal token texts, so the values can be compared exactly.
    WdTtySeed(7);
    EXPECT_EQ(draw(), first);
    for (double u : first) {
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_NE(first[0], first[1]);
    // irnd(6) gives whole numbers from 1 to 6, both ends included; for 0 the result is -1.
    for (int i = 0; i < 50; ++i) {
        double n = value_of("irnd(6)");
        EXPECT_TRUE(n >= 1 && n <= 6 && n == std::floor(n)) << n;
    }
    EXPECT_EQ(value_of("irnd(0)"), -1.0);
}

TEST_F(ProgMode, FullSymbolTableIsReported) {
    int n = 0;
    // The search makes sure that each name is new, so each round takes one place. The loop ends at
    // the first variable that the table refuses.
    while (WdTtySymFind("v" + std::to_string(n)) < 0 &&
           WdTtySymSetVar("v" + std::to_string(n), std::nullopt, 1.0) == 1)
        ++n;
    // The 32 are the places already taken by the builtin symbols, so this number must follow when
    // symbols are added or removed.
    EXPECT_EQ(n + 32, kWdTtyMaxSymbols);
    EXPECT_TRUE(errors().empty());
    // WdTtySymSetVar only returns its failure, whereas an assignment in a text also gives a
    // message.
    eval("newname = 1", 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Not enough room in symbol table for newname\n"}));
}

TEST_F(ProgMode, HelpListings) {
    WdTtySymHelp(3);
    WdMsgOut(kWdMsgInfo);
    ASSERT_EQ(delivered().size(), 1U);
    EXPECT_NE(delivered()[0].text.find("  No variables have been defined\n"), std::string::npos);
    delivered().clear();
    eval("alpha = 1");
    // The listings, 3 for variables and 2 for procedures, are collected until WdMsgOut, so both
    // arrive in one message.
    WdTtySymHelp(3);
    WdTtySymHelp(2);
    WdMsgOut(kWdMsgInfo);
    ASSERT_EQ(delivered().size(), 1U);
    const std::string& t = delivered()[0].text;
    EXPECT_NE(t.find("  The following variables have been defined:\n     alpha"), std::string::npos);
    EXPECT_NE(t.find("  The following builtin procedures are available:\n     setseed"),
              std::string::npos);
}

}  // namespace
}  // namespace quillane
