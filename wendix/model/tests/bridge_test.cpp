// The bridge of the computational code: XS puts and gets with fixed-length texts, the request
// keys, XSTEST, the truncation report and the framework's version record.
#include "wendix/model/bridge.h"

#include <gtest/gtest.h>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/conditions.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

using testing_support::delivered;

// Every test starts with the data buffer and the condition store reset and with message capture
// on, so what it finds there comes from its own calls. Values go in through the XS and AI routines
// of the computational code and are read back either the same way or through the framework's Wd
// calls, which shows that both sides work on the same entries.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(6, nstars, mstaru);
        testing_support::capture_messages();
        BfResetAll();
        WdCondResetForTests();
    }
    // A failed get and an empty vector both come back as an empty list, so a test that a key is
    // gone has to ask WdAiPresent instead.
    static WdTextList texts(const char* key) {
        std::int32_t count = 0;
        int status = 0;
        WdTextList out;
        auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
        if (status == 0 && v)
            for (const WdText& t : *v) out.push_back(t.value_or(""));
        return out;
    }
};

TEST_F(BridgeTest, TextVectorUnderARequestKeyBecomesRequests) {
    // The clear request is placed first so that the put below has something to cancel.
    WdReqClrAppState(std::string("SecStat"));
    std::int32_t out = 0, status = 0;
    // The last argument is the width of one element: 21 characters at width 7 give EquSolv,
    // SecStat and EQUSOLV. The third repeats the first in other letter case, so two requests are
    // kept, while the count returned is still the 3 handed in. The trailing blank of the key does
    // not count.
    XSPTVC("SetAppState ", "EquSolvSecStatEQUSOLV", 3, out, status, 7);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, 3);
    EXPECT_EQ(texts("SetAppState"), (WdTextList{"EquSolv", "SecStat"}));
    // Asking to set SecStat withdrew the earlier request to clear it, and as that was the only
    // name under the key, the key went too.
    EXPECT_FALSE(WdAiPresent("ClrAppState"));

    // Letter case of the key matters: this is an ordinary entry.
    XSPTVC("setappstate", "Fatigue", 1, out, status, 7);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(texts("setappstate"), WdTextList{"Fatigue"});
    EXPECT_EQ(texts("SetAppState"), (WdTextList{"EquSolv", "SecStat"}));
}

TEST_F(BridgeTest, TestsOfActionCodesConditionsAndKeys) {
    std::int32_t out = 0, status = 0;
    // Two elements of 12 characters: "AlwaysActive" fills its place exactly and "Spectra" is
    // padded with five blanks.
    XSPTVC("CurAppFlag", "AlwaysActiveSpectra     ", 2, out, status, 12);
    XSPTXT("Name", "WAVE1", status);
    XSPINT("Count", 3, status);
    // An undefined key still exists, which is why WavDir passes both IDENT and UND below.
    AIUNDF("WavDir", status);
    // The result is a Fortran-style logical, -1 for true and 0 for false. An action code is
    // compared by its last part, without regard to letter case or trailing blanks: "Ass+SPC+Acc
    // " passes "acc" but not UPD. Count, put as an integer, also passes LOG.
    const struct {
        const char* test;
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"UPD", "Ass+SPC+Dir+Upd", -1}, {"UPD", "Ass+SPC+Acc", 0},
        {"acc", "Ass+SPC+Acc     ", -1}, {"FIL", "Fi", 0},
        {"FLAG", "spectra", -1},         {"FLAG", "Curves", 0},
        {"APPSTATE", "EquSolv", 0},      {"IDENT", "WavDir", -1},
        {"IDENT", "Missing", 0},         {"TEXT", "Name", -1},
        {"ALT", "Count", 0},             {"LOG", "Count", -1},
        {"INT", "Name", 0},              {"UND", "WavDir", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XSTEST(c.test, c.value), c.expected) << c.test << " " << c.value;
}

TEST_F(BridgeTest, VectorGetIntoASmallerArrayIsCutAndReported) {
    std::int32_t out = 0, status = 0;
    XSPTVC("Names", "AAABBBCCCDDDEEE", 5, out, status, 3);
    // Cleared after the put so that the single message counted below is the one from the get.
    delivered().clear();
    std::string area(9, ' ');
    std::int32_t count = 0;
    // Room for 3 of 5 elements: the first three are delivered, count tells how many were fetched
    // rather than stored, and -3 comes back both as the result and in status.
    EXPECT_EQ(XSGTVC("Names", area, 3, count, status, 3), -3);
    EXPECT_EQ(status, -3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(area, "AAABBBCCC");
    ASSERT_EQ(delivered().size(), 1U);
    EXPECT_NE(delivered()[0].text.find("ERROR from XSGTVC:"), std::string::npos);
    EXPECT_NE(delivered()[0].text.find(
                  "TXT vector with key Names truncated from 5 values (stored) to 3 values"),
              std::string::npos)
        << delivered()[0].text;
    // Looked for on its own, so the test does not depend on how the message is laid out between "3
    // values" and this word.
    EXPECT_NE(delivered()[0].text.find("(fetched)."), std::string::npos);

    const std::int32_t values[] = {1, 2, 3, 4};
    XSPIVC("Ints", values, 4, out, status);
    std::int32_t room[2] = {0, 0};
    EXPECT_EQ(XSGIVC("Ints", room, 2, count, status), -3);
    EXPECT_EQ(room[1], 2);
    // The get is handed the address of guard[1] with room for 0 values, so a stray write would
    // replace one of the -7 marks.
    std::int32_t guard[3] = {-7, -7, -7};
    EXPECT_EQ(XSGIVC("Ints", guard + 1, 0, count, status), -3) << "room for none";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(guard[1], -7) << "nothing is written without room";
    EXPECT_EQ(guard[2], -7);
    // Room equal to the stored count is enough: 4 of 4 gives status 0, not the truncation code.
    std::int32_t all[4] = {};
    EXPECT_EQ(XSGIVC("Ints", all, 4, count, status), 0);
    EXPECT_EQ(all[3], 4);
}

TEST_F(BridgeTest, LogicalsAndScalars) {
    // The 5 is a value no get returns here, so the 0 below proves that a missing key sets the
    // result to false.
    std::int32_t logical = 5, status = 0, value = 0;
    XSGLOG("Missing", logical, status);
    EXPECT_EQ(logical, 0);
    EXPECT_EQ(status, 1);

    // The rows agree with a test of the lowest bit: 2 is even and counts as false, while -1 and 1
    // are odd and count as true.
    const struct {
        std::int32_t given, stored;
    } cases[] = {{2, 0}, {-1, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        XSPLOG("Flag", c.given, status);
        // Reading the flag as an integer shows the stored 0 or 1; XSGLOG turns a stored 1 into -1
        // on the way out.
        XSGINT("Flag", value, status);
        EXPECT_EQ(value, c.stored) << c.given;
        XSGLOG("Flag", logical, status);
        EXPECT_EQ(logical, c.stored ? -1 : 0) << c.given;
    }

    // A put removes the undefined mark; a wrong type is reported as -2.
    AIUNDF("Dir", status);
    XSPDBL("Dir", 45.0, status);
    std::string type(3, '?');
    WdFixGetTypeName("Dir", type);
    EXPECT_EQ(type, "DBL");
    EXPECT_EQ(XSGINT("Dir", value, status), -2);
    // The text still holds "DBL" from the call before, so the blanks show that an unknown key
    // overwrites it.
    WdFixGetTypeName("Nothing", type);
    EXPECT_EQ(type, "   ");

    std::string text(4, '?');
    EXPECT_EQ(XSGTXT("Missing", text, status), 1);
    EXPECT_EQ(text, "    ");
    std::int32_t n = 0, len = 0;
    XSPTXT("Long", "ABCDEF", status);
    // Six characters into room for four: the first four are delivered and -4 reports the cut.
    EXPECT_EQ(XSGTXT("Long", text, status), -4);
    EXPECT_EQ(text, "ABCD");
    // The length given is that of the stored text, 6, and not that of the cut copy fetched above.
    EXPECT_EQ(XSGSIZ("Long", n, len, status), 0);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(XSGSIZ("None", n, len, status), 1);

    EXPECT_EQ(AINTRY(2), 0);
    XSGINT("XS New Try", value, status);
    EXPECT_EQ(value, 2);
}

TEST_F(BridgeTest, VersionRecordOfTheFramework) {
    std::string name, subtitle, version, update, remark, date;
    VERSION_1(name, subtitle, version, update, remark, date);
    // The strings go in empty and come back at fixed lengths: 7 characters and 13 blanks make 20
    // for the name. The longer fields are trimmed before they are compared.
    EXPECT_EQ(name, "WENDIXB" + std::string(13, ' '));
    EXPECT_EQ(subtitle.size(), 255U);
    EXPECT_EQ(WdStrTrimFixed(subtitle), "TARVO User Interface Environment");
    EXPECT_EQ(WdStrTrimFixed(version), "3.3-15");
    EXPECT_EQ(remark, std::string(100, ' '));
    // dd-MMM-yyyy
    ASSERT_EQ(WdStrTrimFixed(date).size(), 11U);
    // Only the form of the date is checked. Positions 2 and 6 hold the dashes, and position 4, the
    // second letter of the month, must be a capital, so "MAR" passes and "Mar" does not. The
    // length is asserted first because these lines index into the text.
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    // The cast is needed because the character tests of the C library are undefined for negative
    // char values.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[0])));
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[4])));
}

}  // namespace
}  // namespace quillane
