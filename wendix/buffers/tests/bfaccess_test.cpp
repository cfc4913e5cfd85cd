// The buffers in the computational code's form: fixed-length keys and texts, 1-based indices,
// the caller's arrays, statuses left in the status record.
#include "wendix/buffers/bfaccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"

namespace quillane {
namespace {

// The buffers, the message buffer and the status record are shared by the whole process, so each
// case empties all three before it runs; the first put then creates DEFAULT afresh.
class BfAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(6, nstars, mstaru);
        BfResetAll();
        MSGCLR();
        STACLR();
    }
    // Reads the record without clearing it, so a case that wants to judge a later call by itself
    // must run STACLR first.
    static std::int32_t status() {
        std::int32_t value = 0, kind = 0;
        STAGET(value, kind);
        return value;
    }
    // MSGGET reports a negative length when there is no line, which becomes an empty string here.
    static std::string first_line() {
        std::string line(80, ' ');
        std::int32_t length = 0;
        MSGGET(line, length);
        return length < 0 ? std::string() : line.substr(0, static_cast<std::size_t>(length));
    }
};

TEST_F(BfAccessTest, TextIntoAFixedTarget) {
    BFPTXT("Key   ", "ABCDEF  ");
    // The '?' filling shows that the get writes the whole target: six stored characters, then two
    // blanks of padding.
    std::string eight(8, '?');
    BFGTXT("Key", eight);
    EXPECT_EQ(eight, "ABCDEF  ");
    EXPECT_EQ(status(), 0);

    std::string four(4, '?');
    BFGTXT("Key", four);
    EXPECT_EQ(four, "ABCD");
    EXPECT_EQ(status(), -4);
    EXPECT_EQ(first_line(), "Key: \"ABCDEF\" truncated to 4 characters");

    STACLR();
    // A failed get blanks the target, so the "ABCD" of the previous get does not survive.
    BFGTXT("Missing", four);
    EXPECT_EQ(four, "    ");
    EXPECT_EQ(status(), -1);
}

TEST_F(BfAccessTest, BlankTextsKeepOneBlank) {
    BFPTXT("Blank", "     ");
    std::int32_t l = 0;
    // Trailing blanks are dropped from a put text, but an all-blank one keeps a single blank,
    // hence length 1 and not 0.
    BFGTLN("Blank", l);
    EXPECT_EQ(l, 1);
}

TEST_F(BfAccessTest, ArraysFromAOneBasedIndex) {
    const std::int32_t five[] = {10, 20, 30, 40, 50};
    BFPIVC("Ivc", 5, five);
    std::int32_t got[3] = {-1, -1, -1};
    std::int32_t n = 0;
    // At most 2 values from 1-based index 2, which is 20 and 30.
    BFGIVC("Ivc", 2, 2, n, got);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(got[0], 20);
    EXPECT_EQ(got[1], 30);
    EXPECT_EQ(got[2], -1) << "the rest of the array is untouched";

    const float reals[] = {1.5F, 2.5F};
    BFPRVC("Rvc", 2, reals);
    float r[2] = {};
    BFGRVC("Rvc", 0, 1, n, r);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r[1], 2.5F);

    BFGIVC("Missing", 2, 1, n, got);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(status(), -1);
}

// The caller's array bounds every vector get: "all values" (NMAX 0) and an NMAX above the
// array's size fill the array and stop at its end.
TEST_F(BfAccessTest, VectorGetsNeverWritePastTheArray) {
    const std::int32_t five[] = {10, 20, 30, 40, 50};
    BFPIVC("Ivc", 5, five);
    const float reals[] = {1.5F, 2.5F, 3.5F, 4.5F};
    BFPRVC("Rvc", 4, reals);
    struct Case { std::int32_t nmax, start, room, n; };
    // In {0, 4, 3, 2} the data ends before the room does: from index 4 of five values only 40 and
    // 50 are left. The last case passes an empty array.
    const Case cases[] = {
        {0, 1, 3, 3}, {-1, 2, 2, 2}, {9, 1, 3, 3}, {2, 1, 3, 2}, {0, 4, 3, 2}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t ints[8];
        float flts[8];
        std::fill(std::begin(ints), std::end(ints), -1);
        std::fill(std::begin(flts), std::end(flts), -1.0F);
        // A preset no get can return, so a count left unset would show.
        std::int32_t n = -7;
        BFGIVC("Ivc", c.nmax, c.start, n, std::span<std::int32_t>(ints, c.room));
        EXPECT_EQ(n, c.n) << "IVC nmax " << c.nmax << " start " << c.start << " room " << c.room;
        for (std::int32_t j = 0; j < n; ++j) EXPECT_EQ(ints[j], five[c.start - 1 + j]);
        for (std::int32_t j = c.room; j < 8; ++j) EXPECT_EQ(ints[j], -1) << "IVC written past the array at " << j;
        n = -7;
        BFGRVC("Rvc", c.nmax, c.start, n, std::span<float>(flts, c.room));
        // Rvc holds four values, not five: start 4 with room 3 gives 1 here, where Ivc gives 2.
        const std::int32_t stored = std::max(0, std::min(c.room, 4 - c.start + 1));
        EXPECT_EQ(n, c.nmax > 0 ? std::min(c.nmax, stored) : stored) << "RVC nmax " << c.nmax;
        for (std::int32_t j = c.room; j < 8; ++j) EXPECT_EQ(flts[j], -1.0F) << "RVC written past the array at " << j;
    }
}

TEST_F(BfAccessTest, TextVectors) {
    // Three elements of 5 characters lie end to end in one string, without separators.
    BFPTVC("Tvc", 3, "ONE  TWO  THREE", 5);
    std::string area(15, '?');
    std::int32_t n = 0;
    BFGTVC("Tvc", 3, 1, n, area, 5);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(area, "ONE  TWO  THREE");

    std::string narrow(9, '?');
    // Only THREE loses characters at width 3; ONE and TWO are stored without their padding and
    // fit, so the message counts 1 entry.
    BFGTVC("Tvc", 3, 1, n, narrow, 3);
    EXPECT_EQ(narrow, "ONETWOTHR");
    EXPECT_EQ(status(), -5);
    EXPECT_EQ(first_line(), "Tvc: 1 entries truncated to 3 characters");

    // N of 0 keeps the entry's texts.
    BFPTVC("Tvc", 0, "", 5);
    std::int32_t count = 0;
    BFGNVL("Tvc", count);
    EXPECT_EQ(count, 3);

    std::string one(5, '?');
    STACLR();
    BFGTV1("Tvc", 2, one);
    EXPECT_EQ(one, "TWO  ");
    BFPTXT("Txt", "single");
    std::string six(6, ' ');
    // A single text acts as a vector of one: index 1 is legal, index 2 gives -3 and blanks the
    // target.
    BFGTV1("Txt", 1, six);
    EXPECT_EQ(six, "single");
    EXPECT_EQ(status(), 0);
    BFGTV1("Txt", 2, six);
    EXPECT_EQ(status(), -3);
    EXPECT_EQ(six, "      ");
}

TEST_F(BfAccessTest, CountsOfAMissingKeyLeaveTheStatusAlone) {
    std::int32_t n = 7, l = 7;
    // Unlike the gets, the count and length queries answer 0 for an unknown key without recording
    // -1.
    BFGNVL("Missing", n);
    BFGTLN("Missing", l);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(status(), 0);
}

}  // namespace
}  // namespace quillane
