// The queue: send, post, peek, quit, paint, translate; subclassing; key states and the hot key.
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Checks the message queue by logging what two windows receive and comparing the log with an
// expected order. SetUp registers a class whose procedure writes a line to log before it answers,
// so a line's place shows when the message arrived, nested sends included. Tests feed the queue
// through Post, the Inject calls or a script and take messages with Get, Peek or Pump. A posted
// message reaches the log once it has been taken and dispatched, while Send calls the procedure
// directly.
class QueueTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ClassInfo ci;
        ci.name = "rec";
        ci.proc = [this](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
            if (code >= kUser) {
                // A line is the window's text, the offset from kUser and wp: Post(a, kUser + 5, 3)
                // ends up as a:5:3. It is written before on_user runs, so an outer message stands
                // above those sent from inside it.
                log.push_back(Text(h) + ":" + std::to_string(code - kUser) + ":" + std::to_string(wp));
                if (on_user) return on_user(h, code, wp, lp);
                return 10 + static_cast<std::intptr_t>(wp);
            }
            // Paints and characters are logged and still go on to DefProc below; codes from kUser
            // up have already returned.
            if (code == kPaint) log.push_back(Text(h) + ":paint");
            if (code == kChar) log.push_back(Text(h) + ":char:" + std::to_string(wp));
            return DefProc(h, code, wp, lp);
        };
        ASSERT_TRUE(RegisterClass(ci));
        // The class has to be registered before a window names it. Both windows start hidden, so
        // no paint is due until a test shows one.
        a = Top("a", {0, 0, 100, 100}, kPopup, "rec");
        b = Top("b", {0, 0, 100, 100}, kPopup, "rec");
    }
    std::vector<std::string> log;
    // Answers the messages from kUser up when a test sets it; left empty, the answer is 10 + wp,
    // so wp 1 gives 11.
    Proc on_user;
    Handle a = 0, b = 0;
};

TEST_F(QueueTest, SendNestsInsideAProcedure) {
    on_user = [this](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (h == a && code == kUser && wp == 1) {
            std::intptr_t inner = Send(b, kUser + 1, 2);
            log.push_back("a got " + std::to_string(inner));
            return inner + 1;
        }
        // The chain runs a, b, a. The innermost send carries kUser + 2 and gets the plain answer
        // 5, b doubles it to 10, and a adds 1, so the outer Send returns 11. The check on code and
        // wp above keeps a from starting the chain again.
        if (h == b && code == kUser + 1) return Send(a, kUser + 2, 3) * 2;
        return 5;
    };
    EXPECT_EQ(Send(a, kUser, 1), 11);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0:1", "b:1:2", "a:2:3", "a got 10"}));
}

TEST_F(QueueTest, PostOrderPeekAndQuitEndTheLoop) {
    Post(a, kUser, 1);
    Post(b, kUser, 2);
    Post(a, kUser + 5, 3);
    PostQuit(7);
    Post(b, kUser, 4);   // posted after the quit, still taken before it
    Message m;
    // peek without removal leaves the message where it is
    ASSERT_TRUE(Peek(m, b, 0, 0, false));
    // The window filter passes over a's message at the front; the first one for b has wp 2.
    EXPECT_EQ(m.wp, 2u);
    // Window 0 matches messages of either window, and the two codes are an inclusive range, here
    // the single code kUser + 5.
    ASSERT_TRUE(Peek(m, 0, kUser + 5, kUser + 5, false));
    EXPECT_EQ(m.wp, 3u);
    EXPECT_FALSE(Peek(m, a, kUser + 6, kUser + 9, false));
    // The peeks removed nothing, and the pending quit is not counted: four posts, length 4.
    EXPECT_EQ(QueueLength(), 4u);
    int loops = 0;
    // Get returns false on the quit but still fills m, with kQuit as the code and the exit code 7
    // in wp.
    while (Get(m)) {
        Dispatch(m);
        ++loops;
    }
    EXPECT_EQ(m.code, kQuit);
    EXPECT_EQ(m.wp, 7u);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0:1", "b:0:2", "a:5:3", "b:0:4"}));
    EXPECT_TRUE(LoopReports().empty());
    // peek with removal takes it out
    Post(a, kUser, 9);
    ASSERT_TRUE(Peek(m, a, 0, 0, true));
    EXPECT_EQ(QueueLength(), 0u);
}

TEST_F(QueueTest, PaintComesWhenTheQueueIsEmptyThenTheLoopEndsWithAReport) {
    Show(a, true);
    // Posted after a became due for a paint, yet taken first: a paint waits until the posted
    // messages are gone.
    Post(b, kUser, 1);
    Message m;
    ASSERT_TRUE(Get(m));
    Dispatch(m);
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.code, kPaint);
    EXPECT_EQ(m.window, a);
    Dispatch(m);
    EXPECT_FALSE(Get(m));   // nothing left, headless: no wait
    EXPECT_EQ(m.code, kNull);
    ASSERT_EQ(LoopReports().size(), 1u);
    EXPECT_EQ(LoopReports()[0], "main loop: queue empty and script used up");
    EXPECT_EQ(log, (std::vector<std::string>{"b:0:1", "a:paint"}));
}

TEST_F(QueueTest, WaitingRunsTheScriptAndPeekFindsPaints) {
    // the screen driver's input loop: wait, then take everything waiting
    Show(a, true);
    SetFocus(a);
    LoadScriptText("key x\nclick *\n", "wait.script");
    std::vector<int> codes;
    Message m;
    while (WaitMessage()) {
        while (Peek(m, 0, 0, 0, true)) {
            codes.push_back(m.code);
            // Translate queues kChar ahead of the kKeyUp already waiting, so the inner loop takes
            // it next. The key-down must be translated before the next Peek for that order to
            // hold.
            Translate(m);
            Dispatch(m);
        }
    }
    EXPECT_EQ(codes, (std::vector<int>{kPaint, kKeyDown, kChar, kKeyUp, kLButtonDown, kLButtonUp}));
    ASSERT_EQ(LoopReports().size(), 1u);
    EXPECT_EQ(LoopReports()[0], "wait for a message: queue empty and script used up");
    // a paint is found only when asked for and is taken only with removal
    Invalidate(b);
    Show(b, true);
    EXPECT_FALSE(Peek(m, 0, kLButtonDown, kLButtonDown, false));
    ASSERT_TRUE(Peek(m, b, kPaint, kPaint, false));
    // Peeking at a paint leaves b invalid; taking it below clears the mark even before a Dispatch.
    EXPECT_TRUE(IsInvalid(b));
    ASSERT_TRUE(Peek(m, 0, 0, 0, true));
    EXPECT_EQ(m.window, b);
    EXPECT_FALSE(IsInvalid(b));
}

TEST_F(QueueTest, MessagesForADestroyedWindowAreDroppedHarmlessly) {
    Post(a, kUser, 1);
    Destroy(a);
    Message m;
    ASSERT_TRUE(Get(m));
    // The message outlives its window in the queue, but Dispatch finds no procedure to call and
    // answers 0; a live window would have logged it and answered 11.
    EXPECT_EQ(Dispatch(m), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(QueueTest, TranslateTypesCharactersFromKeys) {
    // Shift and Caps Lock cancel each other for letters, and Control turns V, the 22nd letter,
    // into 22. F1, the left arrow and Alt with A give no character.
    struct Case {
        int key;
        unsigned mods;
        int ch;   // 0: no character
    } cases[] = {
        {'A', 0, 'a'}, {'A', kModShift, 'A'}, {'A', kModCapsLock, 'A'}, {'A', kModShift | kModCapsLock, 'a'},
        {'V', kModControl, 22}, {'1', 0, '1'}, {'1', kModShift, '!'}, {kKeyReturn, 0, 13}, {kKeySpace, 0, ' '},
        {kKeyF1, 0, 0}, {kKeyArrowLeft, 0, 0}, {'A', kModAlt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << c.mods);
        Post(a, kKeyDown, c.key, 1, c.mods);
        // The key-up is queued before Translate runs, so finding kChar ahead of it shows that the
        // character is put in front and not appended.
        Post(a, kKeyUp, c.key, 1, c.mods);
        Message m;
        ASSERT_TRUE(Get(m));
        EXPECT_EQ(Translate(m), c.ch != 0);
        ASSERT_TRUE(Get(m));
        if (c.ch) {
            EXPECT_EQ(m.code, kChar);   // the character comes right after its key
            EXPECT_EQ(static_cast<int>(m.wp), c.ch);
            ASSERT_TRUE(Get(m));
        }
        EXPECT_EQ(m.code, kKeyUp);
    }
}

TEST_F(QueueTest, SubclassedProcedurePassesSomeMessagesOnAndKeepsOthers) {
    Handle edit = Top("", {0, 0, 100, 20}, kPopup | kVisible, "edit");
    std::vector<int> kept;
    // The lambda holds previous by reference. SetProc's result is stored there before the injected
    // text arrives, so the lambda has a procedure to pass messages on to.
    Proc previous = SetProc(edit, [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kChar && wp == 'x') {
            kept.push_back(static_cast<int>(wp));
            return 0;
        }
        return CallProc(previous, h, code, wp, lp);
    });
    ASSERT_TRUE(previous);
    SetFocus(edit);
    ASSERT_TRUE(InjectText("axbx"));
    Pump();
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(kept, (std::vector<int>{'x', 'x'}));
    // a procedure may put the previous one back while it runs
    SetProc(edit, [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        // This replaces the procedure that is still running, whose captures are needed again on
        // the next line. So y passes through this lambda once, and the x after it meets the
        // original procedure and is typed, giving abyx.
        SetProc(h, previous);
        return CallProc(previous, h, code, wp, lp);
    });
    Send(edit, kChar, 'y');
    Send(edit, kChar, 'x');
    EXPECT_EQ(Text(edit), "abyx");
}

TEST_F(QueueTest, KeyStateFollowsTheMessagesTaken) {
    Show(a, true);
    SetFocus(a);
    InjectKeyDown(kKeyShift, kModShift);
    // Both inputs are queued before the first Get, yet the key state moves one message at a time,
    // as they are taken.
    InjectClick(a, kModControl);
    Message m;
    ASSERT_TRUE(Get(m));
    EXPECT_TRUE(KeyDown(kKeyShift));
    EXPECT_EQ(KeyModifiers(), static_cast<unsigned>(kModShift));
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.code, kLButtonDown);
    EXPECT_EQ(m.wp & (kMkShift | kMkControl | kMkLButton), kMkControl | kMkLButton);
    // The click carries Control alone, and its modifiers replace the earlier ones, so Shift counts
    // as up although no key-up was injected.
    EXPECT_FALSE(KeyDown(kKeyShift));
    EXPECT_TRUE(KeyDown(kKeyControl));
    InjectKey(kKeyCapsLock);
    Pump();
    EXPECT_TRUE(CapsLockOn());
    EXPECT_EQ(KeyModifiers(), static_cast<unsigned>(kModCapsLock));
}

TEST_F(QueueTest, FocusMovesWithKillThenSetAndActivatesItsWindow) {
    std::vector<std::string> seen;
    ClassInfo ci;
    ci.name = "focusrec";
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kSetFocus) seen.push_back("set " + Text(h) + " from " + Text(static_cast<Handle>(wp)));
        if (code == kKillFocus) seen.push_back("kill " + Text(h) + " to " + Text(static_cast<Handle>(wp)));
        if (code == kActivate) seen.push_back((wp ? "activate " : "deactivate ") + Text(h));
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    Handle one = Top("one", {0, 0, 100, 100}, kPopup | kVisible, "focusrec");
    Handle x = Child(one, "focusrec", 1, {0, 0, 10, 10}, kVisible, "x");
    Handle two = Top("two", {0, 0, 100, 100}, kPopup | kVisible, "focusrec");
    Handle y = Child(two, "focusrec", 1, {0, 0, 10, 10}, kVisible, "y");
    // Creating the windows has already logged activations; the list restarts here with two as the
    // active window.
    seen.clear();
    EXPECT_EQ(SetFocus(x), 0u);
    EXPECT_EQ(SetFocus(y), x);
    EXPECT_EQ(Active(), two);
    // Activation comes before the focus messages. The kill and set lines name no partner window,
    // although SetFocus(y) itself still returns x.
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate two", "activate one", "set x from ", "deactivate one",
                                              "activate two", "kill x to ", "set y from "}));
    Show(y, false);   // a hidden window loses the focus
    EXPECT_EQ(Focus(), 0u);
}

TEST_F(QueueTest, ShiftEscapeIsTheHotKey) {
    Show(a, true);
    ASSERT_TRUE(RegisterHotKey(a, 27));
    // An id can be held by one window at a time, so b is refused while a has 27.
    EXPECT_FALSE(RegisterHotKey(b, 27));
    SetFocus(a);
    InjectKeyDown(kKeyEscape);
    InjectKeyDown(kKeyEscape, kModShift);
    Message m;
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.code, kKeyDown);
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.code, kHotKey);
    EXPECT_EQ(m.window, a);
    EXPECT_EQ(m.wp, 27u);
    EXPECT_TRUE(UnregisterHotKey(a, 27));
}

TEST_F(QueueTest, CaptureTakesTheMouseAndFocusAndActivationAreSent) {
    Handle top = Top("top", {0, 0, 200, 200}, kPopup | kVisible, "rec");
    Handle left = Child(top, "rec", 1, {0, 0, 100, 100}, kVisible, "left");
    Handle right = Child(top, "rec", 2, {100, 0, 200, 100}, kVisible, "right");
    EXPECT_EQ(Active(), top);
    SetCapture(left);
    // The point lies over right, but the capture sends the click to left, whose client origin is
    // at x 0, so x stays 150. Without the capture right gets it, and x is 150 - 100 = 50.
    ASSERT_TRUE(InjectScreenClick({150, 50}));
    Message m;
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.window, left);
    EXPECT_EQ(PointX(m.lp), 150);   // in the capture window's client coordinates
    ReleaseCapture();
    // Takes what is left of the first click, so that the next Get returns a message of the second.
    Pump();
    ASSERT_TRUE(InjectScreenClick({150, 50}));
    ASSERT_TRUE(Get(m));
    EXPECT_EQ(m.window, right);
    EXPECT_EQ(PointX(m.lp), 50);
    Pump();
    // a click on another top-level window activates it when taken
    Show(a, true);
    Move(a, {300, 300, 400, 400});
    EXPECT_EQ(Active(), a);
    InjectClick(top);
    Pump();
    EXPECT_EQ(Active(), top);
    // disabled windows take no clicks
    Enable(top, false);
    EXPECT_FALSE(InjectClick(right));
    EXPECT_NE(LastError().find("disabled"), std::string::npos);
}

}  // namespace
}  // namespace quillane::win
