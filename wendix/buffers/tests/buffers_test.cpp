// Tests of the data buffers: first use, key matching, typed puts and gets with their statuses
// and messages, iteration, the dump form and the buffer text file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// Every case starts with no buffers and a reset message module. The two helpers consume what they
// return, so each check sees only what happened since the previous one.
class Buffers : public testing::Test {
protected:
    void SetUp() override {
        BfResetAll();
        MessagResetForTests();
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
    }
    // The status record's value (then cleared) and the message lines (then taken out).
    static std::int32_t status() {
        std::int32_t value = 0, kind = 0;
        STAGET(value, kind);
        STACLR();
        return value;
    }
    // Takes lines out until MSGGET gives a negative length. Comparing the full list therefore also
    // proves that no extra line was left.
    static std::vector<std::string> messages() {
        std::vector<std::string> lines;
        for (;;) {
            std::string line(132, ' ');
            std::int32_t length = 0;
            MSGGET(line, length);
            if (length < 0) return lines;
            lines.push_back(line.substr(0, static_cast<std::size_t>(length)));
        }
    }
};

TEST_F(Buffers, FirstUseMakesDefaultCurrent) {
    // Even a query for an unknown key creates DEFAULT.
    EXPECT_EQ(BfGetNval("x"), 0);
    EXPECT_EQ(BfCurrentName(), "DEFAULT");
    BfBuffer* first = BfFindBuffer("DEFAULT");
    BfSelectBuffer("other");
    EXPECT_EQ(BfCurrentName(), "other");
    // The name matches without case, so the existing buffer is selected again and keeps its
    // original spelling; the pointer comparison below confirms that no second one was made.
    BfSelectBuffer("default");
    EXPECT_EQ(BfCurrentName(), "DEFAULT");
    EXPECT_EQ(BfFindBuffer("Default"), first);
}

TEST_F(Buffers, KeysMatchWithoutCaseExceptInAnExactBuffer) {
    BfPutInt("Width", 3);
    std::int32_t v = 0;
    BfGetInt("WIDTH", v);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(status(), 0);

    BfSelectBuffer("Wendix");
    // The flag belongs to the current buffer, so it must follow the select; set earlier it would
    // have applied to DEFAULT.
    BfSetExactKeys(1);
    BfPutInt("Width", 3);
    BfGetInt("WIDTH", v);
    // v held 3 from the first buffer; the failed get sets it to 0.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(status(), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Cannot find any data with key: WIDTH"}));
}

TEST_F(Buffers, APutNeverChangesTheTypeOfAKey) {
    BfPutInt("N", 1);
    // The refused put leaves the entry as it was, so the get below still finds the INT value 1.
    BfPutRea("N", 2.0);
    EXPECT_EQ(status(), -2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Key: N contains INT data, not REA data"}));
    std::int32_t v = 0;
    BfGetInt("N", v);
    EXPECT_EQ(v, 1);
    const std::int32_t values[] = {4, 5};
    BfPutIvc("N", 2, values);   // a vector put does not replace a scalar either
    EXPECT_EQ(status(), -2);
    // Preset to a non-zero value to show that a get of the wrong type also zeroes its result.
    float r = 7;
    BfGetRea("N", r);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(status(), -2);
}

TEST_F(Buffers, VectorPutsAndGets) {
    const std::int32_t ints[] = {1, 2, 3};
    // A put of no values creates no entry for a new key, but empties an existing one and keeps its
    // key, as with List below. BFPTVC differs: with N of 0 it keeps the stored texts.
    BfPutIvc("Missing", 0, ints);
    EXPECT_EQ(BfFindEntry("Missing"), nullptr);
    BfPutIvc("List", 3, ints);
    BfPutIvc("List", 0, ints);
    EXPECT_NE(BfFindEntry("List"), nullptr);
    EXPECT_EQ(BfGetNval("List"), 0);

    BfPutInt("One", 9);
    std::int32_t count = -1;
    std::vector<std::int32_t> got;
    // A vector get accepts a scalar of the matching type as a vector of one. Start 1 is then
    // already past the end, which yields count 0 and no failure.
    BfGetIvc("One", 0, 0, count, got);
    EXPECT_EQ(got, std::vector<std::int32_t>{9});
    BfGetIvc("One", 0, 1, count, got);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status(), 0);

    const double d[] = {10, 11, 12, 13, 14};
    BfPutDvc("D", 5, d);
    std::vector<double> dv;
    // The start counts from 0 here, so at most 2 values from start 1 are 11 and 12.
    BfGetDvc("D", 2, 1, count, dv);
    EXPECT_EQ(dv, (std::vector<double>{11, 12}));
    // A start beyond the five values is no error for a vector get, whereas BfGetTv1 reports an
    // illegal index with -3.
    BfGetDvc("D", 0, 7, count, dv);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status(), 0);
    std::vector<WdText> tv;
    BfGetTvc("D", 0, 0, count, tv);
    EXPECT_EQ(status(), -2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Key: D contains DVC data, not TVC or TXT data"}));
}

TEST_F(Buffers, TextsAndIndexes) {
    const WdText names[] = {std::string("a"), std::nullopt, std::string("ccc")};
    BfPutTvc("names", 3, names);
    WdText t;
    BfGetTv1("names", 2, t);
    EXPECT_EQ(t, WdText("ccc"));
    // Three texts have indices 0 to 2, so 3 is the first illegal one; the result is reset to
    // nullopt.
    BfGetTv1("names", 3, t);
    EXPECT_EQ(t, std::nullopt);
    EXPECT_EQ(status(), -3);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Illegal index: 3 for TVC Key: names"}));
    EXPECT_EQ(BfGetTextLength("names"), 3);

    // An absent text is a value of its own: the key exists, so reading it replaces "x" with
    // nullopt and leaves the status at 0, unlike a missing key.
    BfPutTxt("none", std::nullopt);
    t = std::string("x");
    BfGetTxt("none", t);
    EXPECT_EQ(t, std::nullopt);
    EXPECT_EQ(status(), 0);
    BfGetTv1("none", 0, t);
    EXPECT_EQ(status(), 0);
}

TEST_F(Buffers, RemovalAndIteration) {
    BfPutInt("only", 1);
    // Removal matches the key without case, as the gets do.
    BfRemoveEntry("ONLY");
    std::string key;
    std::uint32_t type = 0;
    EXPECT_FALSE(BfFirstEntry(key, type));
    BfPutDbl("b", 2);
    BfPutTxt("c", std::string("x"));
    ASSERT_TRUE(BfFirstEntry(key, type));
    EXPECT_EQ(key, "b");
    EXPECT_EQ(type, BF_DBL);
    ASSERT_TRUE(BfNextEntry(key, type));
    EXPECT_EQ(key, "c");
    // At the end the iteration returns false and leaves key at "c", so only the return value tells
    // that it is over.
    EXPECT_FALSE(BfNextEntry(key, type));
    EXPECT_EQ(key, "c");
    EXPECT_EQ(BfGetTypeName("c"), WdText("TXT"));
    BfBufClear();
    EXPECT_EQ(BfGetTypeName("c"), std::nullopt);
}

TEST_F(Buffers, DumpAndTextFile) {
    // The written header carries a formatted time, so both the time zone and the clock are pinned;
    // tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    SyFixedFacts facts;
    facts.now = 1797330030;   // 15 December 2026, 10:20:30
    SySetFixedFacts(&facts);
    BfPutInt("Header", 2);
    const float hs[] = {1.5f, 2.25f};
    BfPutRvc("Hs", 2, hs);
    BfPutTxt("Model name", std::string("my model"));
    // An empty text and an absent one stay distinct in the text file, as " " and "", but both
    // become a blank line in the dump.
    BfPutTxt("Empty", std::string(""));
    BfPutTxt("None", std::nullopt);
    BfPutDbl("Dir", 0.1);
    const WdText tv[] = {std::string("a b"), std::nullopt};
    BfPutTvc("T", 2, tv);
    // One value goes in first because a put of none would not create the key; the second put then
    // leaves an entry with count 0. The temporary vector lives until the end of the statement,
    // long enough for the call.
    BfPutIvc("Nothing", 1, std::vector<std::int32_t>{1}.data());
    BfPutIvc("Nothing", 0, nullptr);

    auto dir = std::filesystem::temp_directory_path();
    std::string path = (dir / "quillane_buffer_test.txt").string();
    BfBufWrite(path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Scalars stand on the key's line, while vectors give their count there and one value per line
    // below. A key containing a blank is quoted, so that it can be told from its value.
    EXPECT_EQ(text.str(),
              "% Format:  TYP key value            for INT DBL REA TXT\n"
              "%     or:  TYP key nval\n"
              "%          one value per line       for IVC DVC RVC TVC\n"
              "%     or:  % Comment text, not allowed within xVC data\n"
              "%\n"
              "% Written 15-DEC-2026 10:20:30 to: " + path + "\n"
              "%\n"
              " INT Header 2\n"
              " RVC Hs     2\n"
              "     1.5\n"
              "     2.25\n"
              " TXT \"Model name\" \"my model\"\n"
              " TXT Empty \" \"\n"
              " TXT None \"\"\n"
              " DBL Dir 0.1\n"
              " TVC T     2\n"
              "     \"a b\"\n"
              "     \"\"\n"
              " IVC Nothing     0\n"
              "% End of data\n");

    std::string dump = (dir / "quillane_buffer_dump.txt").string();
    // Append 0 starts the file anew, whatever an earlier run left, and append 1 adds to it, so the
    // dump is expected exactly twice.
    BfBufDump(dump, 0);
    BfBufDump(dump, 1);
    std::ifstream din(dump);
    std::stringstream dtext;
    dtext << din.rdbuf();
    const std::string once =
        "  Header :\n      2\n  Hs :\n      1.5\n      2.25\n  Model name :\n      my model\n"
        "  Empty :\n      \n  None :\n      \n  Dir :\n      0.1\n  T :\n      a b\n      \n"
        "  Nothing :\n";
    EXPECT_EQ(dtext.str(), once + once);
    std::filesystem::remove(path);
    std::filesystem::remove(dump);
    // The fixed clock would otherwise stay in force for later tests.
    SySetFixedFacts(nullptr);

    // Without a path the text goes to standard output, and its "Written" line leaves out the " to:
    // " part.
    testing::internal::CaptureStdout();
    BfBufWrite(std::nullopt);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("% Written "), std::string::npos);
    EXPECT_EQ(out.find(" to: "), std::string::npos);

    // The directory does not exist, so the open fails; two lines are left, one for the open and
    // one for the write given up.
    BfBufWrite(std::string("/nonexistent/dir/buffer.txt"));
    EXPECT_EQ(status(), -11);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Cannot open /nonexistent/dir/buffer.txt for write access.",
                              "Cannot write buffer contents."}));
}

}  // namespace
}  // namespace quillane
