// Text windows, the print window and the message window over the headless window layer.
#include <gtest/gtest.h>

#include "platform/win/controls.h"
#include "platform/win/printer.h"
#include "platform/win/testhooks.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/fwmenus.h"
#include "wendix/model/values.h"
#include "wendix/services/pageview.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

using namespace win;

// Raised by each call of Count, the routine the tests give their buttons. SetUp sets it back to 0,
// so a test reads its own presses only.
int pushes = 0;
void Count(WiTextWin*) { ++pushes; }

// Fixture that gives each test an owner window and cleared module state. Text windows, messages,
// pages and printer keep their state outside the test, so both SetUp and TearDown reset them.
class TextWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        WiTextWinResetForTests();
        WdMsgResetForTests();
        WdPageResetForTests();
        ResetPrinterForTests();
        // A path that does not exist keeps settings stored on the machine out of the results.
        SetProfilePath("/nonexistent/quillane-test-profile.ini");
        CreateInfo ci;
        ci.class_name = "static";
        ci.style = kOverlappedWindow | kVisible;
        ci.rect = {200, 0, 800, 350};
        main = Create(ci);
        pushes = 0;
    }
    // The window layer is reset last here, after the modules that hold handles of its windows.
    void TearDown() override {
        WiTextWinResetForTests();
        WdMsgResetForTests();
        WdPageResetForTests();
        ResetPrinterForTests();
        ResetForTests();
    }
    // Gives the frame a client area of the size asked (the frame lays itself out).
    static void SetClient(WiTextWin* r, int width, int height) {
        // The size asked is that of the client area, so the frame's borders and caption are added
        // first. Only width and height of the result are used; the frame goes to 10, 10 whatever
        // its offset.
        Rect outer = FrameForClient({0, 0, width, height}, StyleOf(r->frame), false, false);
        Move(r->frame, {10, 10, 10 + outer.Width(), 10 + outer.Height()});
    }
    // Hands every waiting message to its window, as the message loop would.
    static void Pump() {
        // Peek without filters and with removal takes the messages out one by one until none is
        // left. Tests call this when an injected click has to reach its button.
        Message m;
        while (Peek(m, 0, 0, 0, true)) Dispatch(m);
    }
    Handle main = 0;
};

TEST_F(TextWinTest, ButtonRowOnlyWhenTheClientHasRoomForFourLines) {
    // Fixed metrics: a button's character is 7 wide and 13 high, so the row needs
    // (height - 8 - 21) / 13 >= 4, i.e. a client at least 81 high.
    for (const char* label : {"A", "Bb", "Ccc"}) WiTextWinAddButton(label, "tip", Count);
    // The labels above went to a pending list, which the next window created takes over, so they
    // had to be added before this call.
    WiTextWin* r = WiTextWinCreate(main, "Doc", "Title", std::nullopt, 80, 24, 30000);
    struct Case {
        int width, height;
        bool row;
    };
    // At 80 high (80 - 29) / 13 gives 3 lines and no row; at 81 it gives exactly 4. The 40 wide
    // case shows that width plays no part, and the 20 high one that a client lower than the row
    // itself is handled.
    for (const Case& c : {Case{300, 80, false}, Case{300, 81, true}, Case{40, 400, true}, Case{300, 20, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetClient(r, c.width, c.height);
        ASSERT_EQ(ClientRect(r->frame), (Rect{0, 0, c.width, c.height}));
        if (!c.row) {
            EXPECT_EQ(Placement(r->edit), (Rect{0, 0, c.width, c.height}));
            continue;
        }
        // The row takes 29 pixels: a gap of 4, a button of 21 and a gap of 4.
        const int bottom = c.height - 29;
        EXPECT_EQ(Placement(r->edit), (Rect{0, 0, c.width, bottom}));
        // A button is 10 pixels wider than its text, so 1, 2 and 3 characters give 17, 24 and 31.
        // The next one starts 4 pixels further on: 4 + 17 + 4 = 25, then 25 + 24 + 4 = 53.
        EXPECT_EQ(Placement(r->buttons[0].window), (Rect{4, bottom + 4, 4 + 17, bottom + 25}));
        EXPECT_EQ(Placement(r->buttons[1].window), (Rect{25, bottom + 4, 25 + 24, bottom + 25}));
        EXPECT_EQ(Placement(r->buttons[2].window), (Rect{53, bottom + 4, 53 + 31, bottom + 25}));
    }
    // Without buttons the edit control always fills the client area.
    WiTextWin* plain = WiTextWinCreate(main, "Doc", "Plain", std::nullopt, 80, 8, 30000);
    SetClient(plain, 300, 200);
    EXPECT_EQ(Placement(plain->edit), (Rect{0, 0, 300, 200}));
    EXPECT_EQ(IdOf(plain->edit), kWiTextWinEditId);
    EXPECT_EQ(EditLimit(plain->edit), 30000);
}

// An entry without label or without routine is dropped without taking a slot, and a window takes
// ten buttons at most. B0 to B9 are therefore kept out of the twelve valid ones, with control
// numbers from 1000 on.
TEST_F(TextWinTest, PendingButtonsAreTakenOverInOrder) {
    WiTextWinAddButton(std::nullopt, "no label", Count);
    WiTextWinAddButton("no routine", "tip", nullptr);
    for (int i = 0; i < 12; ++i) WiTextWinAddButton("B" + std::to_string(i), std::nullopt, Count);
    WiTextWin* r = WiTextWinCreate(main, std::nullopt, "T", std::nullopt, 80, 24, 30000);
    ASSERT_EQ(r->buttons.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(r->buttons[i].label, "B" + std::to_string(i));
        EXPECT_EQ(IdOf(r->buttons[i].window), 1000 + i);
    }
    // The search ignores case. B10 was beyond the ten, so no window is found for it.
    EXPECT_EQ(WiTextWinButton(r, "b3"), r->buttons[3].window);
    EXPECT_EQ(WiTextWinButton(r, "B10"), 0u);
    WiTextWin* next = WiTextWinCreate(main, std::nullopt, "T2", std::nullopt, 80, 24, 30000);
    EXPECT_TRUE(next->buttons.empty()) << "the pending list was emptied";
    ClickButton(r->buttons[4].window);
    EXPECT_EQ(pushes, 1);
}

// The record outlives its frame: destroying the frame clears both handles but keeps rectangle and
// title, and the next append builds the frame again from them.
TEST_F(TextWinTest, AClosedFrameRemembersItsPlaceAndComesBackThere) {
    WiTextWin* r = WiTextWinCreate(main, "Doc", "Title", std::nullopt, 80, 24, 30000);
    EXPECT_EQ(WindowRect(r->frame), (Rect{10, 10, 10, 10})) << "the first rectangle";
    WiTextWinAppend(r, "first\n");
    EXPECT_TRUE(IsVisible(r->frame));
    Move(r->frame, {30, 40, 430, 340});
    Destroy(r->frame);
    EXPECT_EQ(r->frame, 0u);
    EXPECT_EQ(r->edit, 0u);
    EXPECT_FALSE(r->visible);
    EXPECT_EQ(r->rect, (Rect{30, 40, 430, 340}));
    WiTextWinAppend(r, "second\n");
    ASSERT_TRUE(IsWindow(r->frame));
    EXPECT_EQ(WindowRect(r->frame), (Rect{30, 40, 430, 340}));
    // The text lived in the destroyed edit control, so only the new line is there, with its line
    // feed turned into CR LF.
    EXPECT_EQ(Text(r->edit), "second\r\n");
    EXPECT_EQ(Text(r->frame), "Title");
}

TEST_F(TextWinTest, PlaceAllStacksUpwardsFromTheBottomLeft) {
    WiPrintWinOpen("Run", main);
    WiMsgWinOpen("Run", main);
    WiTextWinPlaceAll();
    // Client 17 + 80 x 7 wide; 17 + rows x 13 high; the frame adds 4 each side and a 20-pixel caption,
    // of which only the right and bottom edges count.
    const int width = 17 + 560 + 4;
    // The heights come to 333 and 125. On a screen 768 high the print window starts at 435, and
    // the message window runs from 518 to 643, one of its own heights above the bottom.
    const int print_height = 17 + 24 * 13 + 4, msg_height = 17 + 8 * 13 + 4;
    EXPECT_EQ(WindowRect(WiPrintWin()->frame), (Rect{0, 768 - print_height, width, 768}));
    EXPECT_EQ(WindowRect(WiMsgWin()->frame), (Rect{0, 768 - 2 * msg_height, width, 768 - 2 * msg_height + msg_height}));
}

TEST_F(TextWinTest, PrintAndMessageWindowsAsMade) {
    // A line call answers 0 as long as its window does not exist.
    EXPECT_EQ(WiPrintWinLine("before"), 0);
    EXPECT_EQ(WiMsgWinLine("before"), 0);
    // The answer is 1 even though no window comes of it, so the pointer has to be looked at as
    // well.
    EXPECT_EQ(WiPrintWinOpen("Run", 0), 1);
    EXPECT_EQ(WiPrintWin(), nullptr) << "without owner nothing is made";
    WiPrintWinOpen("Run", main);
    WiMsgWinOpen("Run", main);
    WiTextWin* p = WiPrintWin();
    WiTextWin* m = WiMsgWin();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(m, nullptr);
    struct Expected {
        WiTextWin* record;
        const char *title, *document, *icon;
        int rows, trim;
    };
    for (const Expected& e : {Expected{p, "Run    Print", "Print", "PRINTWIN", 24, 0},
                              Expected{m, "Run    Message", "Message", "MSGWIN", 8, 1}}) {
        SCOPED_TRACE(e.document);
        EXPECT_EQ(Text(e.record->frame), e.title);
        EXPECT_EQ(ClassName(e.record->frame), "TextWClass");
        EXPECT_EQ(e.record->document, e.document);
        EXPECT_EQ(e.record->icon, e.icon);
        EXPECT_EQ(e.record->columns, 80);
        EXPECT_EQ(e.record->rows, e.rows);
        EXPECT_EQ(e.record->limit, 30000);
        EXPECT_EQ(e.record->no_trim, 0);
        EXPECT_EQ(e.record->trim, e.trim);
    }
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {" Clear ", "Remove all text from window"},
        {" Stop ", "Stop adding text to window"},
        {" Print All ", "Hardcopy of all text"},
        {" Print Selected ", "Hardcopy of selected text"}};
    ASSERT_EQ(p->buttons.size(), buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(Text(p->buttons[i].window), buttons[i].first);
        EXPECT_EQ(p->buttons[i].tip, buttons[i].second);
    }
    EXPECT_TRUE(m->buttons.empty());
    // With the window already there no owner is needed: only the title changes, and the list still
    // holds two records.
    WiPrintWinOpen("Again", 0);
    EXPECT_EQ(Text(p->frame), "Again    Print");
    EXPECT_EQ(WiTextWinList().size(), 2u);
    EXPECT_EQ(WiMsgWinLine("a\nb"), 1);
    EXPECT_EQ(Text(m->edit), "a\r\nb\r\n");
}

// Check and the line call answer 1 while lines are taken and 2 once stopped. The stop has to hold
// both while the click is still queued and after the button has received it.
TEST_F(TextWinTest, StopTakesEffectAtTheNextLineAndResetResumes) {
    WiPrintWinOpen("Run", main);
    WiTextWin* p = WiPrintWin();
    WiPrintWinReset();
    EXPECT_EQ(WiPrintWinCheck(), 1);
    EXPECT_EQ(WiPrintWinLine("a\nb"), 1);
    // A missing text is accepted with 1 but adds nothing, not even an empty line.
    EXPECT_EQ(WiPrintWinLine(std::nullopt), 1);
    EXPECT_EQ(Text(p->edit), "a\r\nb\r\n");
    // Taking the mark also clears it, hence the second answer of false.
    EXPECT_TRUE(WiPrintWinTakeTextAdded());
    EXPECT_FALSE(WiPrintWinTakeTextAdded());

    // The click is only queued here; no message loop runs before the next line call, which has to
    // find it by itself.
    InjectClick(WiTextWinButton(p, " stop "));
    const std::size_t waiting = QueueLength();
    EXPECT_EQ(WiPrintWinLine("c"), 2);
    EXPECT_EQ(QueueLength(), waiting) << "the press was looked at, not taken";
    EXPECT_EQ(Text(p->edit), "a\r\nb\r\n");
    EXPECT_FALSE(WiPrintWinTakeTextAdded());
    EXPECT_EQ(WiPrintWinCheck(), 2);
    Pump();   // the click reaches " Stop " itself
    // The queue is empty by now, so this 2 comes from the stop that the button's own routine
    // recorded.
    EXPECT_EQ(WiPrintWinLine("c"), 2);
    WiPrintWinReset();
    EXPECT_EQ(WiPrintWinLine("c"), 1);
    EXPECT_EQ(Text(p->edit), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(WiPrintWinTakeTextAdded());

    ClickButton(WiTextWinButton(p, " Clear "));
    EXPECT_EQ(Text(p->edit), "");
}

TEST_F(TextWinTest, TrimmingDropsTheOlderHalfUpToALineEnd) {
    WiPrintWinOpen("Run", main);
    WiTextWin* p = WiPrintWin();
    // 365 lines of 80 characters and one of 58: 29990 characters with their CR LF.
    std::string text;
    for (int i = 0; i < 365; ++i) {
        std::string line = std::to_string(i);
        // Each line starts with its number and is padded to 80, so the first line left after
        // trimming can be told by its text.
        text += line + std::string(80 - line.size(), '.') + "\n";
    }
    text += std::string(58, '-') + "\n";
    // The round without trimming has to come first, because WiPrintWinReset switches trimming on
    // and nothing here switches it off again.
    for (bool trim : {false, true}) {
        SCOPED_TRACE(trim ? "trimming on" : "trimming off");
        WiTextWinClear(p);
        WiTextWinAppend(p, text);
        ASSERT_EQ(Text(p->edit).size(), 29990u);
        if (trim) WiPrintWinReset();
        // 29990 + 20 = 30010 passes the limit of 30000, which sets off the trimming.
        WiTextWinAppend(p, std::string(18, 'n') + "\n");   // 20 characters
        const std::string now = Text(p->edit);
        if (!trim) {
            EXPECT_EQ(now.size(), 30010u);
            continue;
        }
        // The middle is at 14995; the first line end at or after it closes line 182 (at 15005).
        EXPECT_EQ(now.size(), 29990u - 15006u + 20u);
        EXPECT_EQ(now.substr(0, 4), "183.");
        EXPECT_EQ(now.substr(now.size() - 20), std::string(18, 'n') + "\r\n");
    }
    // The no-trim flag wins over trimming.
    WiTextWinSetNoTrim(p, 1);
    // The window holds 15004 characters from the round before; with 20000 more it would be trimmed
    // but for the flag.
    WiTextWinAppend(p, std::string(20000, 'x'));
    EXPECT_GT(Text(p->edit).size(), 30000u);
}

TEST_F(TextWinTest, InstalledHooksRoutePrintLinesMessagesPagesAndPrinterSetup) {
    // Static, so that the hook can reach it without a capture; it is cleared because it keeps its
    // text when the test is repeated in one run.
    static std::string captured;
    captured.clear();
    WdMsgSetPrintWindowHook([](const std::string& line) { captured += line; });
    WiTextWinInstall(main);
    // The two trailing blanks are within the count of 7 but do not reach the output.
    AIPRTW("early  ", 7);
    EXPECT_EQ(captured, "early\r\n") << "without print window the line goes where it went before";

    WdPageInit(std::string("Run"), static_cast<std::intptr_t>(main));
    ASSERT_NE(WiPrintWin(), nullptr);
    EXPECT_EQ(Text(WiPrintWin()->frame), "Run    Print");
    EXPECT_TRUE(WdPageCommands().empty()) << "the print window took over";
    AIPRTW("line", 4);
    EXPECT_EQ(Text(WiPrintWin()->edit), "line\r\n");
    EXPECT_EQ(captured, "early\r\n");
    EXPECT_EQ(AIPAGE(), 1);
    // The first line after this meets the click still in the queue, the second one meets the
    // recorded stop; neither may add text.
    InjectClick(WiTextWinButton(WiPrintWin(), " Stop "));
    AIPRTW("stopped", 7);
    Pump();
    AIPRTW("stopped", 7);
    EXPECT_EQ(Text(WiPrintWin()->edit), "line\r\n");
    EXPECT_EQ(WiPrintWinCheck(), 2);
    WdPageReset();   // before the next activation: the print window is made ready again
    EXPECT_EQ(WiPrintWinCheck(), 1);
    EXPECT_EQ(WiPrintWin()->trim, 1);
    AIPRTW("again", 5);
    EXPECT_EQ(Text(WiPrintWin()->edit), "line\r\nagain\r\n");

    WdMsgStart("Messages", 2);
    ASSERT_NE(WiMsgWin(), nullptr);
    EXPECT_EQ(Text(WiMsgWin()->frame), "Messages    Message");
    WdMsgStart("Main title", 1);
    EXPECT_EQ(Text(WiMsgWin()->frame), "Messages    Message") << "mode 1 is the main window's";

    // "Select Printer..." opens the printer setup (cancelled here).
    PushAnswer({kIdCancel, ""});
    std::int32_t status = 1;
    AICLBF();
    FileMenuCbk("Fil+Pri+Set+Acc", status);
    EXPECT_EQ(PendingAnswers(), 0u);
    WdSetPrinterSetupHook(nullptr);
}

}  // namespace
}  // namespace quillane
