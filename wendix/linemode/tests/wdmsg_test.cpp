// Tests of the message queue, its flush to the destinations and the computational-code entries.
#include "wendix/linemode/wdmsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillane {
namespace {

// One record shape serves all four sinks, so kind means a message kind for the display and boxes,
// a level for the hook, and a constant 0 for the log, whose writer is given text alone.
struct Delivered {
    int kind;
    std::string text;
};
std::vector<Delivered> displayed, logged, hooked, boxes;

bool Display(int kind, std::intptr_t, const std::string& text) {
    displayed.push_back({kind, text});
    return true;
}
void Log(std::string_view text) { logged.push_back({0, std::string(text)}); }
void Hook(int level, const char* text) { hooked.push_back({level, text}); }
// Caption, text and beep are folded into one string, so a single comparison checks all three.
void Box(int kind, const char* caption, const std::string& text, bool beep) {
    boxes.push_back({kind, std::string(caption) + "|" + text + (beep ? "|beep" : "")});
}

class WdMsgTest : public ::testing::Test {
protected:
    // The message hook is not installed here; a test that needs it must set it after this reset.
    void SetUp() override {
        WdMsgResetForTests();
        displayed.clear();
        logged.clear();
        hooked.clear();
        boxes.clear();
        WdMsgSetDisplay(Display);
        WdMsgSetLogWriter(Log);
        WdMsgSetBoxHook(Box);
        WdMsgStart("quillane", 1);
    }
    void TearDown() override { WdMsgResetForTests(); }
};

TEST_F(WdMsgTest, FlushJoinsPiecesAndDeliversOnceToEachDestination) {
    // The pieces join with nothing between them: the only newline in the result is the one queued
    // with "b".
    WdMsgQueue("a");
    WdMsgQueue("b\n");
    WdMsgFlush(kWdMsgWarning, 0);
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].kind, kWdMsgWarning);
    EXPECT_EQ(displayed[0].text, "ab\n");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "ab\n");
    WdMsgFlush(kWdMsgWarning, 0);  // queue emptied: nothing more
    EXPECT_EQ(displayed.size(), 1u);
}

TEST_F(WdMsgTest, UnknownShortKindKeepsTheQueue) {
    WdMsgQueue("kept\n");
    // 5 delivers nothing and leaves the queue intact, so the next call with 0 still finds the
    // text.
    WdMsgOut(5);
    EXPECT_TRUE(displayed.empty());
    WdMsgOut(0);
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].kind, kWdMsgInfo);
    EXPECT_EQ(displayed[0].text, "kept\n");
}

TEST_F(WdMsgTest, HookGetsOnlyMessagesFlushedWithALevel) {
    WdMsgSetHook(Hook);
    WdMsgFlush(kWdMsgInfo, 0);  // empty queue: no hook
    // Code -1 queues a line; codes 0 and up flush. This first pair flushes at level -1 and must
    // not reach the hook, the second flushes at level 3 and must.
    AIMSGO(-1, -1, "no level", 8);
    AIMSGO(0, -1, " ", 1);
    AIMSGO(-1, -1, "level 3   ", 10);
    AIMSGO(1, 3, " ", 1);
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0].kind, 3);
    EXPECT_EQ(hooked[0].text, "level 3\n");
    // The level 3 given to one flush does not carry over to later messages.
    EXPECT_EQ(WdMsgLevel(), -1);
}

TEST_F(WdMsgTest, ComputationalEntriesCutTrailingWhiteSpace) {
    AIMSGO(-1, -1, "   ", 3);
    // The count of 7 takes in the space, the tab and the embedded NUL, all of which are cut. The
    // blank line before it is cut to nothing but still yields its newline, and code -2 adds no
    // text.
    AIMSGO(-1, -1, "text \t\0", 7);
    AIMSGO(-2, -1, "ignored", 7);
    AIMSGO(2, -1, " ", 1);
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].text, "\ntext\n");
    EXPECT_EQ(displayed[0].kind, kWdMsgError);

    AIMSGQ(0, "banner line   ", 14);
    AIMSGQ(1, " ", 1);
    ASSERT_EQ(displayed.size(), 2u);
    EXPECT_EQ(displayed[1].text, "banner line\n");
    EXPECT_EQ(displayed[1].kind, kWdMsgInfo);
}

TEST_F(WdMsgTest, MessageBoxesHaveCaptionsAndErrorsBeep) {
    const struct {
        int kind;
        const char* expected;
    } cases[] = {
        {100, "Information|Note\r\n"}, {101, "Warning|Note\r\n"},
        {102, "Error|Note\r\n|beep"},  {110, "Help|Note\r\n"},
        {7, "|Note\r\n"},
    };
    // Kind 7 has no caption, yet its box is still shown.
    for (const auto& c : cases) {
        boxes.clear();
        AIMSGB(c.kind, "Note   ", 7);
        ASSERT_EQ(boxes.size(), 1u) << c.kind;
        EXPECT_EQ(boxes[0].text, c.expected) << c.kind;
    }
    EXPECT_TRUE(logged.empty());  // boxes bypass the queue and the log
}

TEST_F(WdMsgTest, ColumnsAndLists) {
    std::vector<std::string> texts = {"ab", "c", "def"};
    WdMsgColumns(texts);
    WdMsgOut(0);
    // (79-3-5)/(3+3) = 11 columns: one row that is not full.
    EXPECT_EQ(displayed.back().text, "     ab    c     def   \n");

    // (79-3-5)/(80+3) is 0, but one column is still used. Each row is then full and ends at its
    // 80-character cell, without the three-space gap that closes the unfilled row above.
    std::vector<std::string> wide = {std::string(80, 'x'), "y"};
    WdMsgColumns(wide);
    WdMsgOut(0);
    EXPECT_EQ(displayed.back().text,
              "     " + std::string(80, 'x') + "\n     y" + std::string(79, ' ') + "\n");

    // The empty entry yields no line at all.
    std::vector<std::string> list = {"one", "", "two"};
    WdMsgList(list);
    WdMsgOut(0);
    EXPECT_EQ(displayed.back().text, "     one\n     two\n");
}

// Plain TEST rather than the fixture, so no display function is set after the reset and the output
// falls to the standard streams.
TEST(WdMsgConsole, WithoutFrontEndErrorsGoToStandardError) {
    WdMsgResetForTests();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    WdMsgQueue("bad\n");
    WdMsgOut(2);
    WdMsgQueue("fine\n");
    WdMsgOut(0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "bad\n");
    EXPECT_EQ(out, "fine\n");
}

}  // namespace
}  // namespace quillane
