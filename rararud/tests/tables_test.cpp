// The distribution library's vocabulary: installation, look-ups, constraint texts and links,
// messages and the installation check.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rararud/rararud.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

// Exercises the distribution library through its public calls, each fixture test starting from a
// freshly reset message system and a new installation of the tables. The tests share the tables
// that DISINS fills, so numbers are handed out from the same starting point every time, and
// definitions made in one test must not be counted on in another. Messages are checked by two
// routes: lines left in the message buffer are drained with buffered(), while reports already
// issued are caught from stdout and stderr. The version record is tested without the fixture,
// since it is read with no installation before it.
class Rararud : public testing::Test {
protected:
    void SetUp() override {
        MessagResetForTests();
        std::int32_t stars = 5, highest = 2;
        MESSAG(6, stars, highest);
        int status = -1;
        DISINS(status);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on tables
        // that were not installed.
        ASSERT_EQ(status, 0);
    }
    void TearDown() override { MessagResetForTests(); }

    // The lines of the message buffer, taken out of it.
    static std::vector<std::string> buffered() {
        // MSGGET hands over one line per call and signals an empty buffer with a negative length.
        // Length 0 does not end the loop: an all-blank line is kept as "", because npos + 1 wraps
        // to 0 in the substr call.
        std::vector<std::string> lines;
        for (;;) {
            std::string line(80, ' ');
            std::int32_t length = 0;
            MSGGET(line, length);
            if (length < 0) break;
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        }
        return lines;
    }
    static std::string name_of(int number) {
        // The '#' fill shows whether DISNAM writes all 12 characters. On a refused number the
        // blanks must still replace it, which gives "status 1 [            ]".
        std::string name(12, '#');
        int status = -1;
        DISNAM(number, name, status);
        return status == 0 ? name : "status " + std::to_string(status) + " [" + name + "]";
    }
};

TEST_F(Rararud, CountersAndNames) {
    int d, q, p, c;
    // The counters hold the next number to be given, not the last one used: 28 and 90 have names
    // while 29 and 91 do not, and the first new constraint gets 174.
    DisCounters(d, q, p, c);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(q, 91);
    EXPECT_EQ(p, 136);
    EXPECT_EQ(c, 174);
    const struct {
        int number;
        std::string name;
    } cases[] = {
        {1, "Beta        "},        {28, "Weibull     "},     {51, "Mean-StD    "},
        {89, "Mean        "},       {90, "M-C-K-Low   "},     {101, "Argument    "},
        {115, "Beta        "},      {135, "M           "},     {0, "status 1 [            ]"},
        {29, "status 1 [            ]"}, {50, "status 1 [            ]"},
        {91, "status 1 [            ]"}, {100, "status 1 [            ]"},
        {136, "status 1 [            ]"}, {151, "status 1 [            ]"},
    };
    for (const auto& c : cases) EXPECT_EQ(name_of(c.number), c.name) << c.number;
    // A second installation builds the same tables with the same numbers.
    int status = -1;
    // Were the tables appended to instead of rebuilt, the constraint counter would move past 174
    // and sequence 55 would carry more than its nine links.
    DISINS(status);
    EXPECT_EQ(status, 0);
    DisCounters(d, q, p, c);
    EXPECT_EQ(c, 174);
    EXPECT_EQ(name_of(90), "M-C-K-Low   ");
    EXPECT_EQ(DisAttachedConstraints(55).size(), 9u);
}

TEST_F(Rararud, FindByName) {
    const struct {
        const char* table;
        const char* name;
        int number, status;
    } cases[] = {
        {"INPSEQ", "mean", 89, 0},   {"PARAM", "MEAN", 104, 0},   {"DISTRB", "Mean", 0, 1},
        {"DISTRB", "beta", 1, 0},    {"PARAM", "beta", 115, 0},   {"PARAM  ", "ksip", 124, 0},
        {"TABLE", "Mean", 0, 1},     {"param", "Mean", 0, 1},     {"DISTRB", "weibull", 28, 0},
    };
    for (const auto& c : cases) {
        // Both results start at -5, so a failed look-up has to write number 0 and status 1 itself.
        // The cases show that letter case is ignored in the entry name but counts in the table
        // name, where only trailing blanks are ignored. "beta" gives 1 or 115 depending on the
        // table.
        int number = -5, status = -5;
        DISFND(c.table, c.name, number, status);
        EXPECT_EQ(number, c.number) << c.table << " " << c.name;
        EXPECT_EQ(status, c.status) << c.table << " " << c.name;
    }
}

TEST_F(Rararud, DefinitionStatuses) {
    int number = 0, status = 0;
    // "beta" is already a parameter name, and the comparison ignores letter case, so the
    // definition is refused as a duplicate.
    DISIPA(number, "beta", "again", 0, 0, 0, 0, 0, status);
    EXPECT_EQ(status, -3);
    const int params[7] = {104, 105, 104, 105, 104, 105, 104};
    const struct {
        int count;
        const char* name;
        int status;
    } inpseqs[] = {{7, "New-Seq", 6}, {-2, "New-Seq", -2}, {2, "MEAN-STD", -3}, {2, "New-Seq", 0}};
    // The three refused definitions must not use up a number: the fourth, accepted one still
    // receives 91, the first free input sequence number.
    for (const auto& c : inpseqs) {
        DISIIS(number, c.name, "text", c.count, params, status);
        EXPECT_EQ(status, c.status) << c.count << " " << c.name;
    }
    EXPECT_EQ(number, 91);
    DISIDI(number, "New-Dist", "text", -1, 1, params, 51, status);
    EXPECT_EQ(status, -2);
    DISIDI(number, "NORMAL", "text", 1, 1, params, 51, status);
    EXPECT_EQ(status, -3);
    // Parameter numbers run out above 150.
    int last = 0;
    // Fifteen definitions fill 136 to 150 exactly, since the refused "beta" took no number. The
    // next one gets status -1.
    for (int i = 0; i < 15; ++i) {
        DISIPA(number, "P" + std::to_string(i), "t", 0, 0, 0, 0, 0, status);
        EXPECT_EQ(status, 0);
        last = number;
    }
    EXPECT_EQ(last, 150);
    DISIPA(number, "P99", "t", 0, 0, 0, 0, 0, status);
    EXPECT_EQ(status, -1);
}

TEST_F(Rararud, ParameterListsOfInputSequences) {
    int count = 0, status = -1;
    int params[6] = {-9, -9, -9, -9, -9, -9};
    DISPM(67, count, params, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<int>(params, params + 4), (std::vector<int>{104, 105, 118, 119}));
    // The marker is set again because sequence 79 answers with count -1 and status 0, and must
    // leave the array untouched. A caller therefore has to test the count before reading any
    // parameter.
    params[0] = -9;
    DISPM(79, count, params, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(params[0], -9);
    // 50 and 91 lie just outside the input sequences 51 to 90; 135 is a valid number, but of a
    // parameter. The report is issued at once, so it shows up in the captured output and leaves
    // the buffer empty.
    for (int bad : {50, 91, 135}) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        DISPM(bad, count, params, status);
        const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << bad;
        EXPECT_NE(out.find("Illegal input sequence number:"), std::string::npos) << out;
        EXPECT_NE(out.find("in DISPM"), std::string::npos) << out;
        EXPECT_TRUE(buffered().empty());
    }
}

TEST_F(Rararud, ConstraintTextsAndLinks) {
    // Constraint texts are blank-padded to 60 characters: 42 of text, counting its last blank, and
    // 18 more.
    EXPECT_EQ(DisText(151), std::string("Argument must be greater than Lower-Bound ").append(18, ' '));
    EXPECT_EQ(DisText(160).substr(0, 50), "3Mean - 2Lower-Bound - Upper-Bound must be >= 0   ");
    EXPECT_EQ(DisText(164).substr(0, 38), "8/9 Kurtosis  - Skewness**2 must be >=");
    // Constraint 151 attaches to every input sequence that holds Lower-Bound.
    int holders = 0;
    for (int iq = 51; iq <= 90; ++iq) {
        int count = 0, status = 0;
        int params[6] = {};
        DISPM(iq, count, params, status);
        // Positions count from 1, and 0 means that Lower-Bound (102) is absent. A count of -1
        // skips the loop and so leaves 0. For the list 104, 102 the position is 2 and the expected
        // link is {-1, 2}.
        int position = 0;
        for (int k = 0; k < count; ++k) {
            if (params[k] == 102 && position == 0) position = k + 1;
        }
        const std::vector<DisAttached> attached = DisAttachedConstraints(iq);
        // Looking only at the front relies on links being listed in ascending constraint order,
        // with 151 the lowest number. The empty test must come first, as front() on an empty
        // vector is undefined.
        const bool has151 = !attached.empty() && attached.front().constraint == 151;
        EXPECT_EQ(has151, position > 0) << iq;
        if (has151) {
            ++holders;
            EXPECT_EQ(attached.front().positions, (std::vector<int>{-1, position})) << iq;
        }
        if (count == -1) {
            EXPECT_TRUE(attached.empty()) << iq;
        }
    }
    // The fixed total keeps the loop from passing on nothing: with no parameters and no links at
    // all, each comparison above would still agree.
    EXPECT_EQ(holders, 26);
    auto numbers = [](int iq) {
        std::vector<int> out;
        for (const DisAttached& a : DisAttachedConstraints(iq)) out.push_back(a.constraint);
        return out;
    };
    EXPECT_EQ(numbers(55), (std::vector<int>{151, 152, 153, 154, 157, 160, 161, 167, 170}));
    EXPECT_EQ(numbers(56), (std::vector<int>{151, 152, 153, 154, 157, 160, 161, 168, 171}));
    EXPECT_EQ(numbers(59), (std::vector<int>{151, 152, 153, 156, 158, 169}));
    EXPECT_EQ(numbers(67), (std::vector<int>{164, 165, 166}));
    EXPECT_EQ(numbers(81), (std::vector<int>{162, 163}));
    EXPECT_EQ(DisAttachedConstraints(81)[0].positions, (std::vector<int>{2, 1, -1}));
    // Constraints 162 and 163 belong to sequence 81 alone.
    for (int iq = 51; iq <= 90; ++iq) {
        if (iq == 81) continue;
        for (int c : numbers(iq)) EXPECT_TRUE(c != 162 && c != 163) << iq;
    }
}

TEST_F(Rararud, TemplateExpansionStopsAtSixty) {
    const int params[2] = {118, 119};
    int number = 0, status = -1;
    // Each "$" takes the next parameter's name without its padding. The 50 dots leave room for 10
    // characters, so "Skewness and ..." is cut after "Skewness a".
    const std::string templ = std::string(50, '.') + "$ and $";
    DISICO(number, templ, 2, params, 1, 1, 0, nullptr, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(number, 174);
    EXPECT_EQ(DisText(174), std::string(50, '.') + "Skewness a");
    // A parameter number without a name is reported and refused.
    const int bad[2] = {118, 151};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DISICO(number, "$ and $", 2, bad, 1, 1, 0, nullptr, status);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, -2);
    EXPECT_NE(out.find("Illegal parameter number:"), std::string::npos) << out;
    EXPECT_NE(out.find("in DISICO"), std::string::npos) << out;
}

TEST_F(Rararud, Messages) {
    const struct {
        const char* key;
        int p, q;
        double x, y;
        std::vector<std::string> lines;
    } cases[] = {
        {"IllInpSeqNum", 95, 0, 0, 0, {"Illegal input sequence number:         95 in $$$$$$"}},
        {"MustBePos", 151, 0, -2, 0, {"????????????: $$$$$$G$$$$ must be positive"}},
        {"illdistnum", 3, 0, 0, 0, {"DISMSG Called with illegal key: illdistnum"}},
        {"MeanCannotBe0WithCOV", 0, 0, 0, 0, {"Mean         cannot be 0 when Coef-of-Var  is specified"}},
        {"DistNot1Dim", 15, 0, 0, 0, {"Multi-Normal distribution is not 1-dimensional"}},
    };
    for (const auto& c : cases) {
        // DISMSG only buffers the line and leaves the routine name as "$$$$$$"; in the DISPM and
        // DISICO reports that field holds the routine's name. Draining the buffer after each call
        // keeps the cases apart.
        DISMSG(c.key, c.p, c.q, c.x, c.y);
        std::vector<std::string> lines = buffered();
        // The value fields depend on the real-number form; compare up to the first "$$" filled.
        if (std::string(c.key) == "MustBePos") {
            ASSERT_EQ(lines.size(), 1u);
            // 151 is no parameter number, so the 12-character name field is filled with question
            // marks instead of failing.
            EXPECT_EQ(lines[0].substr(0, 14), "????????????: ");
            EXPECT_NE(lines[0].find("-2"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("must be positive"), std::string::npos);
            continue;
        }
        EXPECT_EQ(lines, c.lines) << c.key;
    }
    // The name of a parameter in the MustBePos field.
    DISMSG("MustBePos", 105, 0, -2, 0);
    const std::vector<std::string> lines = buffered();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 14), "Stand-Dev   : ");
}

using testsupport::Stopped;

TEST_F(Rararud, InstallationCheck) {
    DISCHK("CHECK");  // installed: returns
    // DISCHK stops the program on an unknown action. The throwing handler turns that stop into an
    // exception the test can catch, and the previous handler goes back before the output is
    // judged.
    const StopHandler previous = SetStopHandler(testsupport::ThrowingStop);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(DISCHK("VERIFY"), Stopped);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    SetStopHandler(previous);
    EXPECT_NE(out.find("Illegal input to routine DISCHK"), std::string::npos) << out;
    EXPECT_NE(out.find("DISCHK"), std::string::npos);
}

TEST(RararudVersion, Record) {
    std::string name, description, version, impl, remark, date;
    // The strings go in empty, so the fixed widths (20, 255, 20, 100 and 20 where checked in full)
    // come from the call itself.
    VERSION_6(name, description, version, impl, remark, date);
    EXPECT_EQ(name, std::string("RARARUD").append(13, ' '));
    EXPECT_EQ(description.size(), 255u);
    EXPECT_EQ(description.substr(0, 21), "Distribution library ");
    EXPECT_EQ(version.substr(0, 7), "4.2-02 ");
    EXPECT_EQ(impl, std::string(20, ' '));
    EXPECT_EQ(remark, std::string(100, ' '));
    ASSERT_EQ(date.size(), 20u);
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    // The cast is needed because std::isupper is undefined for a negative char value.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[3])));
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[5])));
}

}  // namespace
}  // namespace quillane
