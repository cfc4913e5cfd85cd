// Tests of graphic input in the graphics windows: the window procedure's events, the input loop
// with each echo type and option, rubber bands on the back buffer, window events, pasting, mouse
// polling and the echo points. Input is injected through the window layer's queue and scripts.
#include <string>
#include <vector>

#include "graphics/devices/windows/tests/wstest.h"
#include "platform/win/controls.h"

namespace quillane {
namespace {

using ws_detail::Ws;

// Gathers everything WSINPT returns, so that a whole answer can be compared at once. The all-zero
// default is the answer of a loop that ended without an event.
struct Result {
    std::int32_t value = 0, kind = 0, mods = 0, extra = 0;
    std::int32_t x = 0, y = 0, x0 = 0, y0 = 0, position = 0;
    bool operator==(const Result&) const = default;
};

// The test framework finds this operator through the type's namespace and uses it to print both
// results when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Result& r) {
    return o << "value " << r.value << " kind " << r.kind << " mods " << r.mods << " extra " << r.extra << " at ("
             << r.x << "," << r.y << ") from (" << r.x0 << "," << r.y0 << ") position " << r.position;
}

// Gives each test two windows of 200 by 100 and an empty queue. Opening windows produces messages
// of its own, and the final pump removes them so that a test's first WSINPT call sees only what
// the test injected.
class WsInputTest : public WsTest {
protected:
    void SetUp() override {
        WsTest::SetUp();
        Options o;
        o.width = 200;
        o.height = 100;
        one = Open(1, o);
        two = Open(2, o);
        Pump();
    }
    // Runs one input loop over the listed windows. Messages must be posted before the call,
    // because with an empty queue and no display the loop returns at once.
    static Result Input(std::int32_t echo, std::vector<std::int32_t> list, std::int32_t start_flag = 0,
                        std::int32_t motion = 0, std::int32_t button_down = 0, float sx = 0, float sy = 0) {
        const std::int32_t options[3] = {start_flag, motion, button_down};
        const float start[2] = {sx, sy};
        Result r;
        // Zeroed so that entries WSINPT does not write compare as 0.
        std::int32_t record[4] = {};
        WSINPT(echo, options, start, list.data(), static_cast<std::int32_t>(list.size()), r.x, r.y, r.x0, r.y0, record,
               r.position);
        r.value = record[0];
        r.kind = record[1];
        r.mods = record[2];
        r.extra = record[3];
        return r;
    }
    // Only queues the message; the window procedure sees it when a later input, poll or pump
    // empties the queue. The key flags travel in the first parameter and the packed client point
    // in the second.
    static void Mouse(win::Handle h, int code, int x, int y, std::uintptr_t keys = 0, unsigned mods = 0) {
        win::Post(h, code, keys, win::PackPoint(x, y), mods);
    }
    win::Handle one = 0, two = 0;
};

TEST_F(WsInputTest, WindowProcedureRecordsOneEventAMessage) {
    struct Case {
        int message;
        std::uintptr_t wp;
        std::intptr_t lp;
        std::int32_t kind, value;
    };
    // The rows sit on the edges of the accepted ranges. Keys 33 to 47 keep their code as kind 10,
    // and keys 112 to 127 become function keys 1 to 16 by subtracting 111. The neighbours 32, 48
    // and 128 record nothing, and neither does character 256. The two posted window messages pass
    // their parameters straight through as kind and value.
    const Case cases[] = {
        {win::kKeyDown, 33, 0, 10, 33},          {win::kKeyDown, 47, 0, 10, 47},
        {win::kKeyDown, 48, 0, 0, 0},            {win::kKeyDown, 32, 0, 0, 0},
        {win::kKeyDown, 112, 0, 9, 1},           {win::kKeyDown, 127, 0, 9, 16},
        {win::kKeyDown, 128, 0, 0, 0},           {win::kChar, 'a', 0, 7, 'a'},
        {win::kChar, 255, 0, 7, 255},            {win::kChar, 256, 0, 0, 0},
        {win::kLButtonDown, 0, 0, 3, 1},         {win::kLButtonUp, 0, 0, 4, 1},
        {win::kRButtonDown, 0, 0, 3, 2},         {win::kRButtonUp, 0, 0, 4, 2},
        {kWsCloseAsked, 98, 2, 98, 2},           {kWsDestroyed, 99, 7, 99, 7},
        {win::kHotKey, 27, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Ignored messages leave these fields untouched, so without the reset such a row would see
        // the event of the row before it.
        Ws().event_kind = 0;
        Ws().event_value = 0;
        WSWPRC(two, c.message, c.wp, c.lp);
        EXPECT_EQ(Ws().event_kind, c.kind) << "message " << c.message << " wp " << c.wp;
        EXPECT_EQ(Ws().event_value, c.value) << "message " << c.message << " wp " << c.wp;
    }
    // A mouse move takes the button states from its key flags.
    WSWPRC(two, win::kMouseMove, win::kMkLButton | win::kMkRButton, win::PackPoint(12, 34));
    EXPECT_EQ(Ws().event_kind, 5);
    EXPECT_EQ(Ws().mouse_slot, 2);
    EXPECT_EQ(Ws().mouse_window, two);
    EXPECT_EQ((std::vector<std::int32_t>{Ws().mouse_x, Ws().mouse_y, Ws().left_button, Ws().right_button}),
              (std::vector<std::int32_t>{12, 34, 1, 1}));
    WSWPRC(two, win::kMouseMove, win::kMkRButton, win::PackPoint(1, 2));
    // The second move carries only the right button's flag. The left state must drop to 0, which
    // shows that each move replaces both states and does not merely add pressed buttons.
    EXPECT_EQ(Ws().left_button, 0);
    EXPECT_EQ(Ws().right_button, 1);
}

TEST_F(WsInputTest, LocatorsAndKeysEndTheLoopByEchoTypeAndOption) {
    struct Case {
        const char* what;
        std::int32_t echo, motion, button_down;
        std::vector<std::int32_t> list;
        std::vector<win::Message> events;
        Result expected;
    };
    auto at = [](win::Handle h, int code, int x, int y, std::uintptr_t keys = 0, unsigned mods = 0) {
        return win::Message{h, code, keys, win::PackPoint(x, y), mods};
    };
    const win::Handle a = one, b = two;
    // A press ends the loop only with echo 0 and the button option; otherwise the release does,
    // and its point is the one reported. Key 114 is function key 3 and is placed at the last mouse
    // point. A cursor key reports its code as the extra entry and the held button as the value.
    // With the list {2, 1}, a click in window 1 answers position 2.
    const std::vector<Case> cases = {
        {"plain locator ends at the press", 0, 0, 1, {1}, {at(a, win::kLButtonDown, 10, 20)}, {1, 1, 0, 1, 10, 20, 0, 0, 1}},
        {"plain locator without the option ends at the release",
         0, 0, 0, {1}, {at(a, win::kLButtonDown, 10, 20), at(a, win::kLButtonUp, 11, 21)}, {1, 1, 0, 0, 11, 21, 0, 0, 1}},
        {"negative echo: the right button at its release",
         -1, 0, 1, {1}, {at(a, win::kRButtonDown, 3, 4), at(a, win::kRButtonUp, 5, 6)}, {2, 1, 0, 0, 5, 6, 0, 0, 1}},
        {"motion reported", -2, 1, 0, {1}, {at(a, win::kMouseMove, 7, 8)}, {0, 5, 0, 0, 7, 8, 0, 0, 1}},
        {"motion not reported, then a function key",
         -1, 0, 0, {1}, {at(a, win::kMouseMove, 7, 8), {a, win::kKeyDown, 114, 0, 0}}, {3, 3, 0, 0, 7, 8, 0, 0, 1}},
        {"a cursor key with the left button held",
         -1, 0, 0, {1}, {at(a, win::kMouseMove, 7, 8, win::kMkLButton), {a, win::kKeyDown, 36, 0, 0}}, {1, 4, 0, 36, 7, 8, 0, 0, 1}},
        {"a character", -1, 0, 0, {1}, {at(a, win::kMouseMove, 1, 1), {a, win::kChar, 'q', 1, 0}}, {'q', 2, 0, 0, 1, 1, 0, 0, 1}},
        {"a window not listed is passed over",
         -1, 0, 0, {1}, {at(b, win::kLButtonDown, 2, 2), at(b, win::kLButtonUp, 2, 2), at(a, win::kLButtonDown, 9, 9),
                          at(a, win::kLButtonUp, 9, 9)}, {1, 1, 0, 0, 9, 9, 0, 0, 1}},
        {"the position is the window's place in the list",
         -1, 0, 0, {2, 1}, {at(a, win::kLButtonDown, 9, 9), at(a, win::kLButtonUp, 9, 9)}, {1, 1, 0, 0, 9, 9, 0, 0, 2}},
        {"modifier bits of the last message",
         0, 0, 1, {1}, {at(a, win::kLButtonDown, 1, 2, 0, win::kModShift | win::kModControl | win::kModAlt)},
         {1, 1, 13, 1, 1, 2, 0, 0, 1}},
        {"keys are not typed into an unlisted window", -1, 0, 0, {1}, {at(b, win::kMouseMove, 1, 1), {b, win::kChar, 'q', 1, 0}}, {}},
    };
    for (const Case& c : cases) {
        // Modifiers and the mouse's window outlive an input call. Clearing them keeps one case
        // from lending its location to the next, which matters for keys, since they carry no point
        // themselves.
        win::SetKeyModifiers(0);
        Ws().mouse_slot = 0;
        for (const win::Message& m : c.events) win::Post(m.window, m.code, m.wp, m.lp, m.mods);
        EXPECT_EQ(Input(c.echo, c.list, 0, c.motion, c.button_down), c.expected) << c.what;
        // Drops messages the loop did not consume, so they cannot start the next case.
        Pump();
    }
}

TEST_F(WsInputTest, EmptyQueueHeadlessReturnsKindZeroAtOnce) {
    EXPECT_EQ(Input(-1, {1}), Result{});
    // The loop must also leave a report when it gives up for lack of input, so that the early
    // return can be noticed.
    EXPECT_FALSE(win::LoopReports().empty());
}

TEST_F(WsInputTest, RubberBandsEndAtTheReleaseClippedToTheClientArea) {
    struct Case {
        std::int32_t echo, start_flag;
        float sx, sy;
        Result expected;
    };
    // 200 by 100: s = 99; a start point (0.5, 0.25) is pixel (49.5, 99 - 24.75), truncated (49, 74).
    const Case cases[] = {
        {7, 0, 0, 0, {1, 1, 0, 0, 199, 0, 10, 20, 1}},
        {8, 0, 0, 0, {1, 1, 0, 0, 199, 0, 10, 20, 1}},
        {7, 1, 0.5f, 0.25f, {1, 1, 0, 0, 199, 0, 49, 74, 1}},
        {8, 1, 0.5f, 0.25f, {1, 1, 0, 0, 199, 0, 49, 74, 1}},
    };
    for (const Case& c : cases) {
        Mouse(one, win::kLButtonDown, 10, 20);
        Mouse(one, win::kMouseMove, 50, 40, win::kMkLButton);
        Mouse(one, win::kMouseMove, 600, -5, win::kMkLButton);
        Mouse(one, win::kLButtonUp, 600, -5);
        EXPECT_EQ(Input(c.echo, {1}, c.start_flag, 0, 0, c.sx, c.sy), c.expected) << "echo " << c.echo << " start " << c.start_flag;
        // The mouse is captured while a band stands. Keeping the capture after the loop would send
        // later mouse messages to this window wherever the pointer is.
        EXPECT_EQ(win::Capture(), 0u);
    }
}

TEST_F(WsInputTest, ABandDrawnAndErasedLeavesTheBackBufferAsItWas) {
    // A probe window looks at window 1's back buffer while the band stands.
    std::vector<win::Raster> seen;
    win::ClassInfo probe;
    probe.name = "probe";
    // The band exists only while the loop runs, so it has to be observed from inside. The loop
    // delivers this window's message between the move and the release, and the picture is copied
    // at that moment.
    probe.proc = [&](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == win::kUser) seen.push_back(BackPixels(1));
        return win::DefProc(h, code, wp, lp);
    };
    win::RegisterClass(probe);
    win::CreateInfo ci;
    ci.class_name = "probe";
    ci.style = win::kOverlappedWindow;
    const win::Handle p = win::Create(ci);
    for (std::int32_t echo : {7, 8}) {
        seen.clear();
        // Full copies, because both pictures change while the loop runs and are compared again
        // afterwards.
        const win::Raster before = BackPixels(1), window_before = WindowPixels(1);
        Mouse(one, win::kLButtonDown, 10, 20);
        Mouse(one, win::kMouseMove, 60, 70, win::kMkLButton);
        // The place in the queue matters: after the move the band is drawn, and after the release
        // it is already erased.
        win::Post(p, win::kUser);
        Mouse(one, win::kLButtonUp, 60, 70);
        const Result r = Input(echo, {1});
        EXPECT_EQ(r.kind, 1) << echo;
        // Stops here if the probe was not called exactly once, since the next step reads the first
        // copy.
        ASSERT_EQ(seen.size(), 1u) << echo;
        const win::Raster& mid = seen[0];
        auto px = [](const win::Raster& r, int x, int y) { return r.pixels[static_cast<std::size_t>(y) * r.width + x]; };
        if (echo == 7) {
            // Bands invert pixels, so drawing the same band twice restores the picture without
            // saving it. The line from (10, 20) to (60, 70) is a diagonal, and (35, 45) is its
            // midpoint.
            EXPECT_EQ(px(mid, 10, 20), px(before, 10, 20) ^ 0xffffffu) << "the line starts at the anchor";
            EXPECT_EQ(px(mid, 35, 45), px(before, 35, 45) ^ 0xffffffu) << "and runs to the mouse";
        } else {
            // The focus rectangle is dotted: along the top side the pixel 20 from the corner is
            // inverted and the pixel 21 from it is not.
            EXPECT_EQ(px(mid, 10, 20), px(before, 10, 20) ^ 0xffffffu) << "a corner of the focus rectangle";
            EXPECT_EQ(px(mid, 30, 20), px(before, 30, 20) ^ 0xffffffu) << "its top side";
            EXPECT_EQ(px(mid, 31, 20), px(before, 31, 20)) << "every other pixel";
        }
        EXPECT_EQ(px(mid, 100, 90), px(before, 100, 90)) << "nothing beyond the band";
        EXPECT_TRUE(BackPixels(1).pixels == before.pixels) << "echo " << echo << ": erased";
        EXPECT_TRUE(WindowPixels(1).pixels == window_before.pixels) << "echo " << echo << ": the window too";
    }
}

TEST_F(WsInputTest, CloseButtonGivesKind13OnlyWithWindowEventsOn) {
    const std::int32_t on[2] = {1, 0}, off[2] = {0, 0};
    std::int32_t status = -1;
    WSSCRL(911, on, 0, 0, 0, status);
    win::LoadScriptText("close \"VOXA-F 02\"\n", "close");
    // Window 2 is reported although only window 1 is listed. Value and position both hold the
    // window number here, unlike a locator's position, which is the place in the list.
    EXPECT_EQ(Input(-1, {1}), (Result{2, 13, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(SlotN(2).state, 10);
    // The code stays until the window is destroyed: the next loop reports it again.
    EXPECT_EQ(Input(-1, {1}).kind, 13);
    // Clears the pending request by hand, so that the second half starts with nothing outstanding
    // for window 2.
    SlotN(2).state = 0;

    WSSCRL(911, off, 0, 0, 0, status);
    win::LoadScriptText("close \"VOXA-F 01\"\nclick-at \"VOXA-F 01\" 30 40\n", "close-off");
    // With window events off, the close request is passed over and the click behind it ends the
    // loop. The request is still remembered in the slot as state 10.
    EXPECT_EQ(Input(-1, {1}), (Result{1, 1, 0, 0, 30, 40, 0, 0, 1}));
    EXPECT_EQ(SlotN(1).state, 10);
}

TEST_F(WsInputTest, ResizeAndPaintEventsAreResetWhenReported) {
    const std::int32_t on[2] = {1, 0};
    std::int32_t status = -1;
    WSSCRL(911, on, 0, 0, 0, status);
    // State 1 stands for a size change and is reported as kind 11; state 2 stands for lost
    // contents and is reported as kind 12. Window 1 comes first although its state is set last,
    // and each call reports and resets one window.
    SlotN(2).state = 2;
    SlotN(1).state = 1;
    Mouse(one, win::kLButtonDown, 1, 1);
    EXPECT_EQ(Input(0, {1}, 0, 0, 1), (Result{1, 11, 0, 0, 0, 0, 0, 0, 1})) << "the window event takes the batch's place";
    EXPECT_EQ(Input(0, {1}, 0, 0, 1), (Result{2, 12, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(SlotN(1).state, 0);
    EXPECT_EQ(SlotN(2).state, 0);
}

TEST_F(WsInputTest, CtrlVTypesTheClipboardCharacterByCharacter) {
    win::ClipboardSetText("ab");
    // Puts the mouse into a listed window first, since characters are only accepted while it is in
    // one.
    Mouse(one, win::kMouseMove, 5, 5);
    // Character 22 is Ctrl+V. Each input call then takes one character of the pasted text, and the
    // third finds nothing left.
    win::Post(one, win::kChar, 22, 1);
    EXPECT_EQ(Input(-1, {1}).value, 'a');
    EXPECT_EQ(Input(-1, {1}).value, 'b');
    EXPECT_EQ(Input(-1, {1}).kind, 0);
    // Typed keys go through the translation: Ctrl+V as a key.
    win::ClipboardSetText("z");
    win::InjectKeyDown('V', win::kModControl);
    const Result r = Input(-1, {1});
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.value, 'z');
    // The Control key belonged to the paste command, so the pasted character must not carry it as
    // a modifier.
    EXPECT_EQ(r.mods, 0);
}

TEST_F(WsInputTest, CursorsAreChosenByEchoTypeAndGivenBack) {
    std::vector<int> shapes;
    win::ClassInfo probe;
    probe.name = "probe";
    probe.proc = [&](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        // Window 1's cursor is sampled while the loop runs, because the input cursor is taken away
        // again before WSINPT returns.
        if (code == win::kUser) shapes.push_back(win::ClassCursor(one));
        return win::DefProc(h, code, wp, lp);
    };
    win::RegisterClass(probe);
    win::CreateInfo ci;
    ci.class_name = "probe";
    const win::Handle p = win::Create(ci);
    // Window 2 gets a cursor of its own. It has to survive the loop, whereas window 1 goes back to
    // 0.
    WSCURS(2, 8);
    for (std::int32_t echo : {7, 0, -1}) {
        win::Post(p, win::kUser);
        Input(echo, {1, 2});
        EXPECT_EQ(win::ClassCursor(one), 0) << echo;
        EXPECT_EQ(win::ClassCursor(two), 8) << "a window's own cursor stays";
    }
    // One sample per echo type in the order of the loop: 1 for the band, 3 for echo 0 and 14 for
    // the negative echo.
    EXPECT_EQ(shapes, (std::vector<int>{1, 3, 14}));
}

TEST_F(WsInputTest, PollEmptiesTheQueueAndAnswersTheLastMouseMessage) {
    Mouse(two, win::kMouseMove, 7, 8, win::kMkLButton);
    std::int32_t x = 0, y = 0, window = 0, button = -5;
    WSPOLL(x, y, window, 1, button);
    EXPECT_EQ((std::vector<std::int32_t>{x, y, window, button}), (std::vector<std::int32_t>{7, 8, 2, 1}));
    EXPECT_EQ(win::QueueLength(), 0u);
    // The queue is already empty, so this poll answers from the remembered mouse state. The fourth
    // argument picks the button: 1 was held, 2 was not, and 3 names no button and leaves the
    // result at its preset -5.
    WSPOLL(x, y, window, 2, button);
    EXPECT_EQ(button, 0);
    button = -5;
    WSPOLL(x, y, window, 3, button);
    EXPECT_EQ(button, -5);
    // A window that went away is none.
    WSWCTL(1, 2, 1, 0);
    // The remembered mouse window has just been destroyed, so the poll must answer 0 and not the
    // number of a freed slot.
    WSPOLL(x, y, window, 0, button);
    EXPECT_EQ(window, 0);
}

TEST_F(WsInputTest, EchoPointsAreKeptWithYNegated) {
    const std::int32_t x[3] = {1, 2, 3}, y[3] = {4, -5, 6};
    WSECHO(x, y, 3);
    EXPECT_EQ(Ws().echo_x, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Ws().echo_y, (std::vector<std::int32_t>{-4, 5, -6}));
    // A negative count empties both lists; it must not be used as a length.
    WSECHO(x, y, -1);
    EXPECT_TRUE(Ws().echo_x.empty());
}

}  // namespace
}  // namespace quillane
