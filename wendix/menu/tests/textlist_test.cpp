// Tests of the text and list utilities and the fixed-length text conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// The result is -1 for a keyword typed in full, 0 for no match, and the keyword's length for an
// abbreviation, 14 for both long keywords here. "p-f" matches P, its "-" then jumps to just after
// the keyword's "-", and F matches there.
TEST(AbbrevMatch, KeywordsAndTypedTexts) {
    struct Case { const char* keyword; const char* typed; int expected; };
    const Case cases[] = {
        {"PRINT-FORMFEED", "p-f", 14},
        {"PRINT-FORMFEED", "PRINT-FORMFEED", -1},
        {"PRINT-FORMFEED", "pr", 14},
        {"PRINT-FORMFEED", "-f", 0},          // a leading "-" does not skip
        {"PLOT-PAGE-SIZE", "pl-p-s", 14},
        {"PREFIX", "p-f", 0},                 // no further "-" in the keyword
        {"EXIT", "EX", 0},                    // EXIT only in full
        {"EXIT", "exit", -1},
        {"ON", "", 0},
        {"ON", "ONE", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WdAbbrevMatch(c.keyword, c.typed), c.expected) << c.keyword << " / " << c.typed;
}

// Here -1 means ambiguous and -2 means that no entry fits. "O" abbreviates both ON and OFF, while
// "ON" equals the first entry in full and does not fit OFF at all. Two full matches are ambiguous
// too, so the twins do not give the first index.
TEST(AbbrevLookup, FullMatchWinsAbbreviationsAreAmbiguous) {
    const std::vector<std::string> on_off{"ON", "OFF"};
    EXPECT_EQ(WdAbbrevLookup(on_off, "O"), -1);
    EXPECT_EQ(WdAbbrevLookup(on_off, "ON"), 0);
    EXPECT_EQ(WdAbbrevLookup(on_off, "of"), 1);
    EXPECT_EQ(WdAbbrevLookup(on_off, "X"), -2);
    const std::vector<std::string> twins{"A", "A"};
    EXPECT_EQ(WdAbbrevLookup(twins, "A"), -1);
}

// "W*S&&&" fits because each "&" takes one character of "pec"; with a single "&" the "ec" would be
// left over. "a*&c" needs at least one character between a and c, so "ac" fails.
TEST(WildMatch, WholeTextMustMatch) {
    struct Case { const char* pattern; const char* text; bool exact; bool expected; };
    const Case cases[] = {
        {"W*Spec", "WaveSpec", false, true},
        {"W*S&&&", "WaveSpec", false, true},
        {"W*S&", "WaveSpec", false, false},
        {"w*spec", "WaveSpec", false, true},
        {"w*spec", "WaveSpec", true, false},
        {"*", "", false, true},
        {"&", "", false, false},
        {"a*b*c", "aXbYbZc", false, true},
        {"*ab", "aab", false, true},
        {"a*&c", "abc", false, true},
        {"a*&c", "ac", false, false},
        {"a**", "a", true, true},
        {"*&*", "x", true, true},
        // Many stars against a text they almost match: answered at once, not by trying every split.
        {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WdWildMatch(c.pattern, c.text, c.exact), c.expected) << c.pattern << " / " << c.text;
}

TEST(NaturalOrder, TrailingNumbersLineUp) {
    // The shorter text is read as "Case 9", and a blank sorts before the "1" of "Case10".
    EXPECT_LT(WdNaturalCompare(std::string("Case9"), std::string("Case10")), 0);
    // Only one text ends in a digit, so nothing is padded and just the common length, four
    // characters, is compared.
    EXPECT_EQ(WdNaturalCompare(std::string("Case"), std::string("Case1")), 0);
    EXPECT_EQ(WdNaturalCompare(std::string("abc"), std::string("ABC")), 0);
    EXPECT_LT(WdNaturalCompare(std::nullopt, std::string("a")), 0);
    std::vector<std::string> texts{"Case10", "case2", "Case1", "Beta", "Case9"};
    WdSortTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Beta", "Case1", "case2", "Case9", "Case10"}));
}

// The natural order as it reads: both texts padded as strings, then compared upper-cased; and
// the Shell sort over it. The library must give what these give.
int PaddedCompare(std::string x, std::string y) {
    auto digit_end = [](const std::string& s) { return !s.empty() && s.back() >= '0' && s.back() <= '9'; };
    // n must not be less than the length of s, or the count of blanks would wrap around; the one
    // caller passes the longer of both lengths.
    auto pad = [](const std::string& s, std::size_t n) {
        std::size_t d = s.size();
        while (d > 0 && s[d - 1] >= '0' && s[d - 1] <= '9') --d;
        return s.substr(0, d) + std::string(n - s.size(), ' ') + s.substr(d);
    };
    if (x.size() != y.size() && digit_end(x) && digit_end(y)) {
        const std::size_t n = std::max(x.size(), y.size());
        x = pad(x, n);
        y = pad(y, n);
    }
    // A text that is the beginning of the other counts as equal, since characters past the shorter
    // length are not looked at.
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        const int cx = std::toupper(static_cast<unsigned char>(x[i])), cy = std::toupper(static_cast<unsigned char>(y[i]));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

std::vector<std::string> ShellSorted(std::vector<std::string> t) {
    if (t.size() < 2) return t;
    // For 5 texts m is 2 and the gaps are 7, 3 and 1; the first reaches past the end and does
    // nothing. The order in which equal texts come out depends on these gaps, so they must stay
    // the same as those in WdSortTexts.
    const int m = static_cast<int>(std::floor(std::log2(static_cast<double>(t.size())) + 1e-5));
    for (int e = m + 1; e >= 1; --e) {
        const std::size_t gap = (std::size_t{1} << e) - 1;
        for (std::size_t i = gap; i < t.size(); ++i)
            for (std::size_t j = i; j >= gap && PaddedCompare(t[j - gap], t[j]) > 0; j -= gap) std::swap(t[j - gap], t[j]);
    }
    return t;
}

TEST(NaturalOrder, SameAsThePaddedTextsAndTheShellSort) {
    // The fixed seed gives the same texts in each run, so a failing round can be repeated.
    std::mt19937 random(7);
    // The blank is there so that real blanks meet the blanks put in by the padding, and the
    // letters in both cases give texts that are equal but for case.
    const std::string letters = "aAbBs9 10";
    auto text = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += letters[random() % letters.size()];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        // Lists of one length (with and without texts equal but for case), of mixed lengths, and
        // names padded to eight characters as the lists of the model file hold them.
        const int kind = round % 3;
        std::vector<std::string> list;
        const std::size_t n = 2 + random() % 60;
        for (std::size_t i = 0; i < n; ++i) {
            // The padded names end in a blank, not in a digit, and all have eight characters, so
            // their numbers do not line up: "S10" comes before "S9" in these lists.
            if (kind == 0) list.push_back(text(3));
            else if (kind == 1) list.push_back(text(1 + random() % 5));
            else list.push_back(("S" + std::to_string(random() % 200) + "        ").substr(0, 8));
        }
        // Each pair is compared in both orders, and each text with itself. The values must agree
        // exactly, so the library has to return -1, 0 or 1 and not just a number of the right
        // sign.
        for (const std::string& a : list)
            for (const std::string& b : list) ASSERT_EQ(WdNaturalCompare(a, b), PaddedCompare(a, b)) << a << '|' << b;
        std::vector<std::string> sorted = list;
        WdSortTexts(sorted);
        ASSERT_EQ(sorted, ShellSorted(list)) << "round " << round;
    }
}

TEST(Numbers, ToTextIsNormalised) {
    // The formats outlive a test, so both are reset to the computed defaults before anything is
    // converted.
    WdSetDoubleFormat(std::nullopt);
    WdSetRealFormat(std::nullopt);
    EXPECT_EQ(WdDoubleToText(2.5), "2.5");
    EXPECT_EQ(WdDoubleToText(3), "3.0");
    EXPECT_EQ(WdDoubleToText(100), "100.0");
    // The format gives "1e+20"; ".0" goes between the mantissa and the exponent.
    EXPECT_EQ(WdDoubleToText(1e20), "1.0e+20");
    EXPECT_EQ(WdDoubleToText(0.1), "0.1");
    EXPECT_EQ(WdRealToText(0.1f), "0.1");
    EXPECT_EQ(WdRealToText(1.0f / 3.0f), "0.333333");
}

TEST(Numbers, FromText) {
    struct Case { const char* text; bool ok; double value; };
    // "0x10" begins with a digit and is read by strtod, so it is refused only by the later check
    // for letters. "1e999" overflows to infinity and fails the range check.
    const Case doubles[] = {
        {"1.5D3", true, 1500}, {"1.5d3", true, 1500}, {"-2e-1", true, -0.2}, {".5", true, 0.5},
        {"3  ", true, 3},      {" 3", false, 0},       {"3x", false, 0},      {"", false, 0},
        {"inf", false, 0},     {"0x10", false, 0},     {"1e999", false, 0},
    };
    for (const Case& c : doubles) {
        double v = 0;
        EXPECT_EQ(WdTextReadDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    std::int32_t i = 0;
    EXPECT_TRUE(WdTextReadInt("2.0", i));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(WdTextReadInt("2.5", i));
    // The range limits are exclusive, so the largest 32-bit integer is refused.
    EXPECT_FALSE(WdTextReadInt("2147483647", i));
    float f = 0;
    EXPECT_FALSE(WdTextReadReal("1e39", f));
}

TEST(Quoting, QuoteUnquoteAndFields) {
    EXPECT_EQ(WdQuoteIfBlank("my model", '"'), "\"my model\"");
    EXPECT_EQ(WdQuoteIfBlank("model", '"'), "model");
    // An empty text is quoted as one blank and comes back as that blank, which is why the round
    // trip below has no empty text.
    EXPECT_EQ(WdQuoteIfBlank("", '"'), "\" \"");
    EXPECT_EQ(WdQuote("a\"b", '"'), "\"a\"\"b\"");
    // Quoting, then unquoting, gives every text back, also one that begins and ends with the
    // quote character.
    for (std::string_view text : {"\"kept\"", "'a' !cmd '", "'it's'", "''", "'", "plain"}) {
        for (char q : {'\'', '"'}) {
            std::string quoted = WdQuote(text, q);
            // The position is passed in and out: it starts on the opening quote and ends just
            // after the closing one, here at the end of the text.
            int at = 0;
            EXPECT_EQ(WdUnquote(quoted, q, at), std::optional<std::string>(std::string(text)))
                << text << " in " << q;
            EXPECT_EQ(static_cast<std::size_t>(at), quoted.size()) << text << " in " << q;
        }
    }
    int pos = 2;
    // Both quotes at 2 and 3 belong to the empty quoted text, as "r" follows them; reading goes on
    // at 4.
    EXPECT_EQ(WdUnquote("x ''rest", '\'', pos), std::optional<std::string>(" "));
    EXPECT_EQ(pos, 4);
    pos = 0;
    EXPECT_EQ(WdUnquote("'it''s' tail", '\'', pos), std::optional<std::string>("it's"));
    EXPECT_EQ(pos, 7);
    pos = 0;
    EXPECT_EQ(WdUnquote("'open", '\'', pos), std::nullopt);

    const std::vector<int> widths{3, 4};
    EXPECT_EQ(WdJoinFields(std::vector<std::string>{"abcdef", "xy"}, widths, 1), "abc xy  ");
    // The text is two characters short of the fields, and the last field is filled up with blanks.
    EXPECT_EQ(WdSplitFields("abc xy", widths, 1), (std::vector<std::string>{"abc", "xy  "}));
}

TEST(TextList, AddRemoveFindAndWalk) {
    int added = 0, removed = 0;
    WdListNode* list = WdListAdd(nullptr, std::string("Alpha"), false, added);
    EXPECT_EQ(added, 1);
    list = WdListAdd(list, std::string("Beta"), false, added);
    // ALPHA equals Alpha when case is ignored, so it is refused here and accepted by the exact
    // call that follows.
    list = WdListAdd(list, std::string("ALPHA"), false, added);
    EXPECT_EQ(added, 0);
    list = WdListAdd(list, std::string("ALPHA"), true, added);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(WdListCount(list), 3);
    EXPECT_EQ(WdListAt(list, 1), std::optional<std::string>("Beta"));
    EXPECT_EQ(WdListAt(list, 3), std::nullopt);
    int position = 0;
    EXPECT_EQ(WdListFindText(list, "ET", false, position), list->next);
    EXPECT_EQ(position, 1);
    // The returned pointer must replace the old one, because the node it pointed to is deleted.
    list = WdListRemove(list, std::string("alpha"), false, removed);   // removes the head
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(WdListToArray(list), (std::vector<std::string>{"Beta", "ALPHA"}));
    EXPECT_EQ(WdAbbrevLookupList(list, "b"), 0);
    WdListFree(list);
}

TEST(FixedTexts, BothWays) {
    EXPECT_EQ(WdStrFromFixed("ab      "), "ab");
    EXPECT_EQ(WdStrFromFixed("        "), " ");
    EXPECT_EQ(WdStrFromFixed(""), "");
    EXPECT_EQ(WdStrFromFixed("ab\t  "), "ab\t");   // only blanks are cut
    std::string area(6, 'x');
    // The area keeps its six characters whatever the text; 1 reports that the text was cut.
    EXPECT_EQ(WdStrToFixed(std::string("0123456789"), area), 1);
    EXPECT_EQ(area, "012345");
    EXPECT_EQ(WdStrToFixed(std::string("ab"), area), 0);
    EXPECT_EQ(area, "ab    ");
    EXPECT_EQ(WdStrToFixed(std::nullopt, area), 0);
    EXPECT_EQ(area, "      ");
    std::string vec;
    const WdText texts[] = {std::string("abc"), std::nullopt, std::string("toolong")};
    EXPECT_EQ(WdStrVecToFixed(texts, 4, vec), 1);
    EXPECT_EQ(vec, "abc     tool");
    // The absent text was stored as four blanks and comes back as a single blank, so absence does
    // not survive the round trip.
    EXPECT_EQ(WdStrVecFromFixed(3, vec, 4), (std::vector<std::string>{"abc", " ", "tool"}));
    EXPECT_EQ(WdStrVecFromFixed(0, vec, 4), std::nullopt);
}

}  // namespace
}  // namespace quillane
