// Message boxes shown as dialogs and answered by scripts; beep and cursors.
#include "platform/win/controls.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Shows message boxes as modal dialogs of the headless layer and answers them from a script. A
// test loads the script and then calls MessageBox, which returns once a script line has closed the
// box or the script has run out; the returned command id, the box record and the windows' enabled
// state are compared afterwards. Two tests also look at the windows while a box is up: they post a
// message to a probe window before the call, and the box's own loop delivers it.
class BoxesTest : public WinTest {};

TEST_F(BoxesTest, ScriptAnswersABoxDialog) {
    Handle main = Top("Main", {0, 0, 400, 300});
    struct Case {
        const char* script;
        unsigned kind;
        int answer;
        bool answered;
    };
    // In a Retry/Cancel box Tab moves the focus from Retry to Cancel and Space presses it. Escape
    // finds no Cancel in a Yes/No box, so the script runs out, the default Yes is returned and the
    // record says unanswered.
    std::vector<Case> cases = {
        {"click \"Quit\"/\"&No\"\n", kBoxYesNoCancel | kBoxIconQuestion, kIdNo, true},
        {"key return\n", kBoxYesNo | kBoxDefault2, kIdNo, true},                 // the default button
        {"key escape\n", kBoxOkCancel | kBoxIconWarning, kIdCancel, true},
        {"key escape\n", kBoxOk | kBoxIconError, kIdOk, true},                   // an OK box: Escape is OK
        {"key escape\n", kBoxYesNo, kIdYes, false},                              // no Cancel: the box stays
        {"key tab\nkey space\n", kBoxRetryCancel, kIdCancel, true},
        {"close \"Quit\"\n", kBoxYesNo, kIdNo, true},                         // no Cancel: the last button
        {"close \"Quit\"\n", kBoxYesNoCancel, kIdCancel, true},
        {"key tab\nkey space\n", kBoxAbortRetryIgnore, kIdRetry, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ClearBoxes();
        LoadScriptText(c.script);
        EXPECT_EQ(MessageBox(main, "Save the changes?\nSecond line", "Quit", c.kind), c.answer);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].answered, c.answered);
        EXPECT_TRUE(IsEnabled(main));
        EXPECT_EQ(Children(0), std::vector<Handle>{main});   // the box is gone
    }
}

TEST_F(BoxesTest, ALongTextIsWrappedBetweenWordsAndTheOwnersTopLevelWindowIsDisabled) {
    Handle main = Top("Main", {0, 0, 400, 300});
    Handle child = Child(main, "button", 5, {10, 10, 80, 30});
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
    std::string dump;
    bool main_enabled = true;
    ClassInfo probe;
    probe.name = "probe";
    // kUser is queued before the box opens, and a script line runs only when the queue is empty,
    // so the dump is taken before Return closes the box.
    probe.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kUser) {
            dump = DumpTree();
            main_enabled = IsEnabled(main);
        }
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(probe));
    Handle p = Top("P", {0, 0, 10, 10}, kOverlappedWindow | kVisible, "probe");
    LoadScriptText("key return\n");
    Post(p, kUser);
    EXPECT_EQ(MessageBox(child, words + "\nlast", "Long", kBoxOk), kIdOk);
    EXPECT_FALSE(main_enabled);
    EXPECT_TRUE(IsEnabled(main));
    // 1024 pixels of desktop: lines of at most 402 pixels, 7 pixels a character
    const std::size_t at = dump.find("static #21 \"");
    ASSERT_NE(at, std::string::npos) << dump;
    // Twelve characters are skipped: the class, the id, two blanks and the opening quote. The text
    // ends at the quote before the rectangle.
    const std::string text = dump.substr(at + 12, dump.find("\" (", at) - at - 12);
    std::size_t start = 0, lines = 0;
    // The dump writes a line break as two characters, hence the step of 2. The last line has no
    // break: its end becomes the text size, start then passes that size and the loop stops.
    for (std::size_t end; (end = text.find("\\n", start)) != std::string::npos || start <= text.size(); ++lines) {
        if (end == std::string::npos) end = text.size();
        const std::string l = text.substr(start, end - start);
        EXPECT_LE(l.size() * 7, 402u) << l;
        EXPECT_FALSE(l.empty() || l.front() == ' ' || l.back() == ' ') << l;
        start = end + 2;
    }
    EXPECT_GT(lines, 3u);
    EXPECT_NE(text.find("\\nlast"), std::string::npos);
}

TEST_F(BoxesTest, TaskModalBoxDisablesEveryWindowWhileShown) {
    std::vector<bool> enabled;
    Handle b = 0;
    ClassInfo ci;
    ci.name = "probe";
    // b is captured by reference because its window is created after the class is registered, but
    // before the message is posted.
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kUser) enabled = {IsEnabled(h), IsEnabled(b)};   // looked at from the box's loop
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    Handle a = Top("A", {0, 0, 100, 100}, kOverlappedWindow | kVisible, "probe");
    b = Top("B", {0, 0, 100, 100});
    LoadScriptText("click \"Stop\"/\"OK\"\n");
    Post(a, kUser);
    EXPECT_EQ(MessageBox(0, "Halt", "Stop", kBoxOk | kBoxTaskModal), kIdOk);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Boxes().back().answered);
    EXPECT_TRUE(IsEnabled(a));
    EXPECT_TRUE(IsEnabled(b));
}

TEST_F(BoxesTest, BeepAndCursors) {
    Beep(440, 100);
    ASSERT_EQ(Beeps().size(), 1u);
    EXPECT_EQ(Beeps()[0].frequency, 440);
    EXPECT_EQ(ShowBusyCursor(), kCursorArrow);
    EXPECT_EQ(CursorShape(), kCursorBusy);
    EXPECT_EQ(ShowArrowCursor(), kCursorBusy);
}

}  // namespace
}  // namespace quillane::win
