// Tests of the status record: setting, tracing into the message buffer and issuing by kind.
#include "support/messag/tests/msgtest.h"

namespace quillane {
namespace {

using msgtest::issued;
using StatusTest = msgtest::MsgTest;

// The names go in as place, then setter, and come back filled with blanks to the caller's lengths,
// 10 and 50. Clearing sets the value back to 0 and ends the error state.
TEST_F(StatusTest, SetGetClear) {
    STASET("BFPINT", "BFPUT", -3, 2);
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    EXPECT_EQ(value, -3);
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(STAERR());
    std::string in(10, '#'), by(50, '#');
    STANAM(in, by);
    EXPECT_EQ(in, "BFPINT    ");
    EXPECT_EQ(by, "BFPUT" + std::string(45, ' '));
    STACLR();
    STAGET(value, kind);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(STAERR());
    EXPECT_TRUE(TakeLines().empty());  // tracing is off
}

TEST_F(StatusTest, TraceLines) {
    // "s" here and "Switch" below reach the same option.
    STASOP("s", 1);
    std::int32_t trace = 0;
    STAGOP("Switch", trace);
    EXPECT_EQ(trace, 1);
    // With tracing on, STASET and STATRC each add a line to the message buffer. Kinds 0, 1 and 2
    // read OK, WARNING and ERROR, while 7 reads UNKNOWN; a blank name leaves out its "set by" or
    // "in" part.
    STASET("NAME2", "NAME1", -3, 2);
    STASET(" ", " ", 5, 7);
    STASET(" ", "SETTER", 0, 0);
    STASET("IN", " ", 1, 1);
    STATRC("WHERE", "WHO", "looking");
    STATRC(" ", " ", " ");
    const std::vector<std::string> expected = {
        "ERROR (status -3) set by NAME1 in NAME2", "UNKNOWN (status 5)", "OK (status 0) set by SETTER",
        "WARNING(status 1) in IN", "TRACE: looking set by WHO in WHERE", "TRACE:"};
    EXPECT_EQ(TakeLines(), expected);
}

// A mode of -1 drops the waiting message for a warning or error. Kind 0 gives plain information
// even with mode 5, and the unknown kind 9 behaves like 0. In all cases status and buffer end up
// cleared.
TEST_F(StatusTest, UseIssuesByKindAndClears) {
    const struct {
        std::int32_t kind;
        std::int32_t mode;
        int issued_kind;  // 0: nothing issued
        const char* text;
    } cases[] = {
        {2, -1, 0, ""},
        {2, 2, kWdMsgWarning, "   ** msg\n"},  // IERR 4 + 100, clipped to level 2
        {2, 3, kWdMsgWarning, "   ** msg\n"},
        {1, 1, kWdMsgWarning, "   ** msg\n"},
        {1, -1, 0, ""},
        {0, 0, kWdMsgInfo, "      msg\n"},
        {0, 5, kWdMsgInfo, "      msg\n"},
        {9, 0, kWdMsgInfo, "      msg\n"},
    };
    for (const auto& c : cases) {
        issued.clear();
        STASET("A", "B", 1, c.kind);
        MSGPUT("msg");
        STAUSE(c.mode);
        // Starting from 9 shows that the zero kind really comes from STAGET.
        std::int32_t value = 9, kind = 9;
        STAGET(value, kind);
        EXPECT_EQ(kind, 0) << c.kind << " " << c.mode;
        EXPECT_TRUE(TakeLines().empty());
        if (c.issued_kind == 0) {
            EXPECT_TRUE(issued.empty()) << c.kind << " " << c.mode;
        } else {
            ASSERT_EQ(issued.size(), 1u) << c.kind << " " << c.mode;
            EXPECT_EQ(issued[0].kind, c.issued_kind) << c.kind << " " << c.mode;
            EXPECT_EQ(issued[0].text, c.text) << c.kind << " " << c.mode;
        }
    }
}

}  // namespace
}  // namespace quillane
