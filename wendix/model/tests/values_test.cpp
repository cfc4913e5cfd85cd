// Tests of the item values in the buffer Wendix: undefined and validation marks, bridge
// statuses and their messages, values as text and the checks of numeric and name input.
#include <gtest/gtest.h>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::delivered;

// Exercises the value layer by writing entries through one function and reading them back through
// another, comparing statuses, type names and texts. The buffers, the message switch and the
// number formats are shared state, so SetUp resets them and routes messages into a list that
// delivered() exposes. Tests that expect a message clear that list first where earlier steps may
// have filled it. The last test needs no buffer and runs the input checks directly.
class Values : public testing::Test {
protected:
    void SetUp() override {
        BfResetAll();
        MessagResetForTests();
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        capture_messages();
        // With the switch at 0 a missing key stays silent, which several tests rely on when they
        // expect an empty message list.
        WdSetXsPrint(0);
        // A format left over from another test would change the texts 2.5 and 3.0 expected in
        // ValuesAsText.
        WdSetDoubleFormat(std::nullopt);
        WdSetRealFormat(std::nullopt);
    }
};

TEST_F(Values, UndefinedMark) {
    EXPECT_EQ(WdAiPutInt("WavDir", 30), 0);
    // The value 30 is gone after this, yet the key still counts as present because its mark stands
    // in for it.
    EXPECT_EQ(WdAiSetUndef("WavDir"), 0);
    EXPECT_TRUE(WdAiPresent("WavDir"));
    EXPECT_EQ(WdAiGetTypeName("WavDir"), WdText("UND"));
    std::int32_t v = 5;
    EXPECT_EQ(WdAiGetInt("WavDir", v), 1);
    EXPECT_EQ(WdAiPutInt("WavDir", 45), 0);
    // Looks for the companion entry itself, to show that the put of 45 removed the mark and did
    // not merely hide it.
    EXPECT_EQ(BfFindEntry("WdUndefined_WavDir"), nullptr);
    EXPECT_EQ(WdAiGetTypeName("WavDir"), WdText("INT"));
    EXPECT_EQ(WdAiRemove("WavDir"), 0);
    EXPECT_FALSE(WdAiPresent("WavDir"));
    EXPECT_EQ(WdAiGetTypeName("WavDir"), std::nullopt);
    EXPECT_TRUE(delivered().empty());   // a missing key is silent with the switch off
}

TEST_F(Values, Validation) {
    WdAiPutDbl("Hs", 2.0);
    // Without a validation mark the answer follows from presence: -1 for the stored Hs, 0 for the
    // absent Tp.
    EXPECT_EQ(WdAiValidation("Hs"), -1);
    EXPECT_EQ(WdAiValidation("Tp"), 0);
    WdAiPutValidation("Hs", 0);
    EXPECT_EQ(WdAiValidation("Hs"), 0);
}

TEST_F(Values, BridgeStatusesAndTheirMessages) {
    WdAiPutInt("Width", 3);
    std::int32_t v = 0;
    EXPECT_EQ(WdAiGetInt("WIDTH", v), 1);   // keys in Wendix are case-sensitive
    EXPECT_TRUE(delivered().empty());
    WdText t;
    EXPECT_EQ(WdAiGetTxt("Width", t), -2);   // a wrong type is always shown
    ASSERT_EQ(delivered().size(), 1u);
    EXPECT_NE(delivered()[0].text.find("Key: Width contains INT data, not TXT data"),
              std::string::npos);
    delivered().clear();
    // At 2 even a missing key produces a message, where the same read was silent at 0.
    WdSetXsPrint(2);
    EXPECT_EQ(WdAiGetInt("Nothing", v), 1);
    ASSERT_EQ(delivered().size(), 1u);
    EXPECT_NE(delivered()[0].text.find("Cannot find any data with key: Nothing"), std::string::npos);
    std::vector<std::int32_t> iv;
    std::int32_t count = 0;
    EXPECT_EQ(WdAiGetIvc("Width", iv, count), 0);   // a scalar reads as one value
    EXPECT_EQ(count, 1);
    std::int32_t flag = 0;
    // Any nonzero integer reads as the flag 1, here 7.
    WdAiPutInt("On", 7);
    EXPECT_EQ(WdAiGetLog("On", flag), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(Values, ValuesAsText) {
    // N2 shows that an invalid name still delivers its trimmed text along with -11, whereas the
    // blank N0 gives no text and status 0. The blank file name F comes back as one space.
    struct Case { const char* key; int type; int status; WdText text; };
    WdAiPutInt("I", 42);
    WdAiPutRea("R", 2.5f);
    WdAiPutDbl("D", 3.0);
    WdAiPutTxt("F", std::string("    "));
    WdAiPutTxt("N2", std::string(" two words "));
    WdAiPutTxt("N0", std::string("  "));
    WdAiPutTxt("N1", std::string(" Spec-1 "));
    WdAiPutTxt("T", std::string(" as is "));
    const Case cases[] = {
        {"I", WD_FT_INTEGER, 0, "42"},       {"R", WD_FT_REAL, 0, "2.5"},
        {"D", WD_FT_DOUBLE, 0, "3.0"},       {"F", WD_FT_FILENAME, 0, " "},
        {"N2", WD_FT_NAME, -11, "two words"}, {"N0", WD_FT_NAME, 0, std::nullopt},
        {"N1", WD_FT_NAME, 0, "Spec-1"},     {"T", WD_FT_TEXT, 0, " as is "},
        {"I", WD_FT_TEXT, -2, std::nullopt}, {"missing", WD_FT_INTEGER, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so a status left unset would fail the
        // comparison.
        int status = 99;
        EXPECT_EQ(WdAiGetValAsText(c.key, c.type, status), c.text) << c.key;
        EXPECT_EQ(status, c.status) << c.key;
    }
    delivered().clear();
    int status = 0;
    EXPECT_EQ(WdAiGetValAsText("I", 9, status), std::nullopt);
    EXPECT_EQ(status, -7);
    ASSERT_EQ(delivered().size(), 1u);
    EXPECT_EQ(delivered()[0].text, "WdAiGetValAsText called with illegal fieldtype: 9 and Ident I\n");

    // In a vector, " a " is trimmed to "a" and the blank element becomes null while keeping its
    // place.
    const WdText names[] = {std::string(" a "), std::string("   ")};
    WdAiPutTvc("Names", names, 2);
    std::int32_t count = 0;
    auto texts = WdAiGetVecAsText("Names", WD_FT_NAME, count, status);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (std::vector<WdText>{std::string("a"), std::nullopt}));
}

TEST_F(Values, PutsFromText) {
    // An integer field accepts any number text with a whole value, so 2.5 is refused and 2.0 is
    // stored as 2.
    EXPECT_EQ(WdAiPutFromText("I", WD_FT_INTEGER, std::string("2.5")), -11);
    EXPECT_EQ(WdAiPutFromText("I", WD_FT_INTEGER, std::string("2.0")), 0);
    EXPECT_EQ(WdAiPutFromText("N", WD_FT_NAME, std::string("bad name")), -11);
    EXPECT_EQ(WdAiPutFromText("N", WD_FT_TEXT, std::nullopt), -10);
    EXPECT_EQ(WdAiPutFromText("N", 8, std::string("x")), -7);

    // A single blank text means that the field was emptied, and it sets the undefined mark instead
    // of failing as a number.
    const WdText empty[] = {std::string("  ")};
    EXPECT_EQ(WdAiPutVecFromText("V", WD_FT_INTEGER, 1, empty), 0);
    EXPECT_EQ(WdAiGetTypeName("V"), WdText("UND"));
    // The second element cannot be read, so nothing is written and the mark from the previous step
    // remains.
    const WdText mixed[] = {std::string("1"), std::string("x")};
    EXPECT_EQ(WdAiPutVecFromText("V", WD_FT_INTEGER, 2, mixed), -11);
    EXPECT_EQ(WdAiGetTypeName("V"), WdText("UND"));
    // The exponent letter D is accepted: 1D1 reads as 10.
    const WdText good[] = {std::string("1"), std::string("1D1")};
    EXPECT_EQ(WdAiPutVecFromText("V", WD_FT_DOUBLE, 2, good), 0);
    std::vector<double> dv;
    std::int32_t count = 0;
    WdAiGetDvc("V", dv, count);
    EXPECT_EQ(dv, (std::vector<double>{1, 10}));
}

TEST(Checks, NumbersAgainstBounds) {
    // The first two numbers are the kinds of the lower and upper bound, the last two their limits;
    // kind 0 leaves that side open.
    const WdBounds above3{1, 0, 3, 0}, atleast3{2, 0, 3, 0}, below3{0, 3, 0, 3}, atmost3{0, 4, 0, 3};
    struct Case { const char* text; const WdBounds* bounds; int integer; int real; int dbl; };
    // 3.5 is a number but not an integer, and 1e39 fits a double but exceeds the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {"3", &above3, -1, -1, -1}, {"3", &atleast3, 1, 1, 1}, {"3", &below3, -2, -2, -2},
        {"3", &atmost3, 1, 1, 1},   {"3.5", nullptr, 0, 1, 1}, {"1e39", nullptr, 0, 0, 1},
        {"x", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WdCheckInteger(c.text, c.bounds), c.integer) << c.text;
        EXPECT_EQ(WdCheckReal(c.text, c.bounds), c.real) << c.text;
        EXPECT_EQ(WdCheckDouble(c.text, c.bounds), c.dbl) << c.text;
    }
    EXPECT_TRUE(WdCheckName(std::string("Spec_1-a")));
    EXPECT_FALSE(WdCheckName(std::string("_x")));
    EXPECT_FALSE(WdCheckName(std::string("")));
    EXPECT_FALSE(WdCheckName(std::nullopt));
}

}  // namespace
}  // namespace quillane
