// Tests of the screen-window driver's graphic input: waiting for input (control code 6), the
// set-up requests (9) and the answers and inquiries (8), with input injected through the window
// layer's queue into a 500 by 500 window (F = 499).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/devices/windows/tests/windrv_fixture.h"
#include "platform/win/controls.h"
#include "platform/win/testhooks.h"

namespace quillane {
namespace {

using windrv_detail::Drv;

// Largest pixel index of the 500-pixel test window and the divisor of its normalised coordinates.
// Window y runs down while normalised y runs up, so pixel (100, 99) is expected as 100/499 and
// (499 - 99)/499 = 400/499.
constexpr float kF = 499.0f;
// 3 mm in normalised units on the tests' screen: 1280 pixels over 361 mm.
const float kAperture = 3.0f / (361.0f * kF / 1280.0f);

// What Ask copied out of the shared buffer. words[0] is buffer word 1, and one word more than
// asked for is kept, because locator and stroke answers put the window number right behind the n
// answer words.
struct Answer {
    std::vector<std::int32_t> words;   // words 1 .. n + 1
    std::vector<float> reals;          // reals 1 .. 4
    std::int32_t error = 0;
};

// Drives the driver through the control area and the word buffer that its requests and answers
// share. The usual order is Request to set up, Mouse or Click to queue input, Wait to consume it,
// then Ask to read the result. Input has to be queued before Wait, since an offscreen wait on an
// empty queue returns at once with no window. Each helper overwrites parts of the shared areas, so
// whatever a test needs from one call must be read before the next.
class WinInputTest : public WinDrvTest {
protected:
    void SetUp() override {
        WinDrvTest::SetUp();
        OpenSquare();
        one = SlotN(1).handle;
        // Opening the window can leave messages behind. They are dispatched here so that the waits
        // and the queue length checks see only the input a test injects.
        win::Message m;
        while (win::QueueLength() > 0 && win::Get(m)) win::Dispatch(m);
    }
    // A request code as it travels: high byte x 256 + low byte.
    static std::int32_t Code(std::int32_t request) { return request / 100 * 256 + request % 100; }
    // Control code 9 with VALUES in the buffer from word 2 (DECLARED of them in the value count,
    // -1: all; WORDS the buffer's word count, -1: up to the last value) and REALS; the error code.
    std::int32_t Request(std::int32_t request, const std::vector<std::int32_t>& values, const std::vector<float>& reals = {},
                         std::int32_t declared = -1, std::int32_t words = -1) {
        VxControlArea& c = VxControl();
        std::int32_t* b = VxBuffer();
        std::fill(b, b + kVxBufferWords, 0);
        c.driver_status = Code(request);
        c.param[1] = declared < 0 ? static_cast<std::int32_t>(values.size()) : declared;
        c.param[2] = static_cast<std::int32_t>(reals.size());
        // Word 0 holds the index of the last word in use. Values start at word 2, so {5, 1} fills
        // words 2 and 3 and gives 3. A smaller WORDS still leaves every value in the buffer but
        // declares the tail out of bounds.
        b[0] = words < 0 ? 1 + static_cast<std::int32_t>(values.size()) : words;
        for (std::size_t k = 0; k < values.size(); ++k) b[2 + k] = values[k];
        for (std::size_t k = 0; k < reals.size(); ++k) b[kVxRealAnswer + k] = VxRealWord(reals[k]);
        h.Control(9);
        return Drv().error;
    }
    // Control code 6 for REQUEST; description word 2.
    std::int32_t Wait(std::int32_t request) {
        VxBuffer()[0] = 2;
        VxBuffer()[2] = Code(request);
        // A marker that is neither of the expected results 0 and 1, so a driver that leaves the
        // parameter alone cannot pass for one that answered.
        VxControl().param[2] = -7;
        h.Control(6);
        return VxControl().param[2];
    }
    // Control code 8 for REQUEST with N answer words.
    Answer Ask(std::int32_t request, std::int32_t n) {
        std::int32_t* b = VxBuffer();
        // Words the driver does not write keep this pattern, which lets the tests tell "not
        // answered" from an answer of 0.
        std::fill(b, b + kVxBufferWords, 0x5a5a);
        VxControl().driver_status = Code(request);
        VxControl().param[1] = n;
        h.Control(8);
        Answer a;
        // The end is exclusive, so this copies words 1 to n + 1.
        a.words.assign(b + 1, b + n + 2);
        for (int k = 0; k < 4; ++k) a.reals.push_back(VxWordReal(b[kVxRealAnswer + k]));
        a.error = Drv().error;
        return a;
    }
    // Only queues the message; nothing reacts until the driver reads the queue. x and y are window
    // pixels with y running down.
    void Mouse(win::Handle w, int code, int x, int y, std::uintptr_t keys = 0) {
        win::Post(w, code, keys, win::PackPoint(x, y));
    }
    void Click(win::Handle w, int x, int y) {
        Mouse(w, win::kLButtonDown, x, y);
        Mouse(w, win::kLButtonUp, x, y);
    }
    win::Handle one = 0;
};

TEST_F(WinInputTest, LocatorWithTheDefaultEchoEndsAtTheRelease) {
    Click(one, 100, 99);
    EXPECT_EQ(Wait(3), 1);
    // The record keeps the result of the wait; the second Ask below reads it back.
    EXPECT_EQ(Drv().record, (std::array<std::int32_t, 4>{1, 1, 0, 0}));
    // The first answer after the input: the hit flag in every word, then the window.
    const Answer first = Ask(3, 4);
    // Asking is stateful: this form comes once after an input, so an additional Ask before this
    // line would change what is seen here.
    EXPECT_EQ(first.words, (std::vector<std::int32_t>{-1, -1, -1, -1, 1}));
    EXPECT_FLOAT_EQ(first.reals[0], 100.0f / kF);
    EXPECT_FLOAT_EQ(first.reals[1], 400.0f / kF);
    EXPECT_FLOAT_EQ(first.reals[2], kAperture);
    EXPECT_FLOAT_EQ(first.reals[3], kAperture);
    EXPECT_EQ(first.error, 0);
    // Later answers: the result record (value, kind, modifiers, extra, x, y, ...).
    const Answer later = Ask(3, 6);
    // Six words asked for: the four record words, then the pixel position (100, 99) unscaled. The
    // window number follows as word 7.
    EXPECT_EQ(later.words, (std::vector<std::int32_t>{1, 1, 0, 0, 100, 99, 1}));
    EXPECT_EQ(Drv().pen_up, 2);
}

TEST_F(WinInputTest, OffscreenWithNothingQueuedAnswersNoWindowAtOnce) {
    // A position left over from before, so the zeros expected below must come from the wait and
    // not from an untouched start state.
    Drv().norm_x = Drv().norm_y = 0.5f;
    EXPECT_EQ(Wait(3), 1);
    EXPECT_EQ(Drv().record[1], 0);
    const Answer a = Ask(3, 1);
    EXPECT_EQ(a.words, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(a.reals[0], 0.0f);
    EXPECT_EQ(a.reals[1], 0.0f);
    EXPECT_EQ(a.reals[2], VxWordReal(0x5a5a)) << "no window: nothing about the echo";
}

TEST_F(WinInputTest, LocatorSetUpChoosesEchoAndWhatRealsThreeAndFourAnswer) {
    // One Request call; a case may need two, one to send the polyline and one to choose the echo.
    struct Step {
        std::vector<std::int32_t> values;
        std::vector<float> reals;
    };
    // real3 and real4 are the expected third and fourth reals: the start point if one was given
    // with value 5, otherwise the aperture, or a number derived from the echo parameter.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::int32_t echo_type, echo_parameter;
        float real3, real4;
    };
    const std::vector<std::int32_t> triangle = {-3, 1, 3, 10, 10, 20, 10, 15, 20};
    // A second value of 1 selects echo -2, or -3 once a polyline is armed; anything else falls
    // back to -1. With a polyline armed, echo 9 has parameter 2 and answers -20.5, echo 10 has
    // parameter 3 and answers -30.5, and real 4 is not written. Value 6 takes its reals as a
    // position only, so the aperture is still answered.
    const std::vector<Case> cases = {
        {"value 4", {{{4}, {}}}, -1, 0, kAperture, kAperture},
        {"start point with echo", {{{5, 1}, {0.25f, 0.5f}}}, -2, 0, 0.25f, 0.5f},
        {"start point without reals", {{{5, 1}, {}}}, -2, 0, kAperture, kAperture},
        {"no second value: echo -1", {{{5}, {0.25f, 0.5f}}}, -1, 0, 0.25f, 0.5f},
        {"echo 8 without a polyline", {{{8, 1}, {}}}, -2, 0, kAperture, kAperture},
        {"echo 9 with an armed polyline", {{triangle, {}}, {{9, 1}, {}}}, -3, 2, -20.5f, VxWordReal(0x5a5a)},
        {"echo 10 armed, second value not 1", {{triangle, {}}, {{10, 0}, {}}}, -1, 3, -30.5f, VxWordReal(0x5a5a)},
        {"another value only sets the position", {{{6}, {0.1f, 0.2f}}}, -1, 0, kAperture, kAperture},
    };
    for (const Case& c : cases) {
        // Echo settings and an armed polyline would otherwise carry over into the next case. The
        // window is opened anew, so its handle must be fetched again before Click posts to it.
        WinDriverResetForTests();
        OpenSquare();
        one = SlotN(1).handle;
        for (const Step& s : c.steps) {
            // The echo polyline comes from buffer words 3 on, with the value count 1.
            const bool polyline = s.values.size() > 1 && s.values[0] == -3;
            EXPECT_EQ(Request(3, s.values, s.reals, polyline ? 1 : -1), 0) << c.what;
        }
        EXPECT_EQ(Drv().echo_type, c.echo_type) << c.what;
        EXPECT_EQ(Drv().echo_parameter, c.echo_parameter) << c.what;
        Click(one, 100, 99);
        Wait(3);
        const Answer a = Ask(3, 1);
        EXPECT_EQ(a.words[1], 1) << c.what;
        EXPECT_FLOAT_EQ(a.reals[2], c.real3) << c.what;
        EXPECT_FLOAT_EQ(a.reals[3], c.real4) << c.what;
    }
}

TEST_F(WinInputTest, EchoPolylineIsReadWithinTheBufferAndHandedToTheLoop) {
    struct Case {
        std::vector<std::int32_t> words;   // buffer words 2 on: -3, first, count, pairs
        std::vector<std::int32_t> x;
        bool armed;
    };
    // A positive count closes the outline by repeating its first point: x 1, 3, 5 becomes 1, 3, 5,
    // 1. A negative count stores that many points open and unarmed. With first = 99, the pairs go
    // to points 99 and 100 and the third is dropped. The driver is not reset between cases, so
    // each request must also replace the previous polyline, down to an empty one.
    const std::vector<Case> cases = {
        {{-3, 1, 3, 1, 2, 3, 4, 5, 6}, {1, 3, 5, 1}, true},
        {{-3, 1, -2, 1, 2, 3, 4}, {1, 3}, false},
        {{-3, 1, 1000, 1, 2, 3, 4, 5, 6}, {1, 3, 5, 1}, true},       // count past the buffer
        {{-3, 99, 5, 7, 8, 9, 10, 11, 12}, {0}, true},               // 100 points at most
        {{-3, 1, 2, 1}, {}, false},                                   // no whole pair
    };
    for (const Case& c : cases) {
        Request(3, c.words, {}, 1);
        EXPECT_EQ(Drv().armed_echo, c.armed) << c.words[2];
        // A single-element x marks the case at the point limit: 100 points plus the closing one
        // make 101 entries, with points 99 and 100 at indexes 98 and 99.
        if (c.x.size() == 1) {
            ASSERT_EQ(Drv().echo_x.size(), 101u) << c.words[2];
            EXPECT_EQ(Drv().echo_x[98], 7);
            EXPECT_EQ(Drv().echo_x[99], 9);
        } else {
            EXPECT_EQ(Drv().echo_x, c.x) << c.words[2];
        }
    }
    Request(3, {-3, 1, 2, 5, 6, 7, 8}, {}, 1);
    Request(3, {8, 1});
    Wait(3);
    EXPECT_EQ(ws_detail::Ws().echo_x, (std::vector<std::int32_t>{5, 7, 5}));
    // The y values change sign on the way to the loop, as they run up in the request and down in
    // window pixels.
    EXPECT_EQ(ws_detail::Ws().echo_y, (std::vector<std::int32_t>{-6, -8, -6}));
    // Once the wait is over the polyline is no longer armed.
    EXPECT_FALSE(Drv().armed_echo);
}

TEST_F(WinInputTest, StrokesAnswerTheFirstResultWordTheWindowAndTwoPoints) {
    struct Case {
        std::int32_t request;
        std::vector<std::int32_t> values;
        std::vector<float> reals;
        bool drag;   // press at (100, 99), move to (200, 199), release; else a typed "A"
        std::vector<std::int32_t> words;
        std::vector<float> points;
    };
    // Normalised forms of the pixels used below: (a, b) is the press at (100, 99), (c, d) the
    // release at (200, 199). (m, n) is the start point 0.5, 0.5 after a trip through whole pixels:
    // 0.5 x 499 = 249.5 becomes pixel 249, which gives 249/499 and (499 - 249)/499 = 250/499.
    const float a = 100 / kF, b = 400 / kF, c = 200 / kF, d = 300 / kF, m = 249 / kF, n = 250 / kF;
    // Request 201 answers its value in the low byte with blanks above it, 0x20202041 for "A" and
    // 0x20202001 for 1, while 211 answers the plain 65 or 1. The second word is 2 for a key and 1
    // for the mouse. The first point is where the input ended. The second is the press for values
    // 7 and 8, even when reals are given, and the given start point for 17 and 18.
    const std::vector<Case> cases = {
        {201, {3}, {}, false, {538976321, 2, 0, 0, 1}, {50 / kF, 450 / kF, 0.5f, 0.5f}},
        {211, {3}, {}, false, {65, 2, 0, 0, 1}, {50 / kF, 450 / kF, 0.5f, 0.5f}},
        {201, {7}, {0.1f, 0.2f}, true, {538976257, 1, 0, 0, 1}, {c, d, a, b}},
        {211, {8}, {}, true, {1, 1, 0, 0, 1}, {c, d, a, b}},
        {201, {17}, {0.5f, 0.5f}, true, {538976257, 1, 0, 0, 1}, {c, d, m, n}},
        {211, {18}, {0.5f, 0.5f}, true, {1, 1, 0, 0, 1}, {c, d, m, n}},
    };
    for (const Case& k : cases) {
        WinDriverResetForTests();
        OpenSquare();
        one = SlotN(1).handle;
        EXPECT_EQ(Request(k.request, k.values, k.reals), 0);
        if (k.drag) {
            Mouse(one, win::kLButtonDown, 100, 99);
            Mouse(one, win::kMouseMove, 200, 199, win::kMkLButton);
            Mouse(one, win::kLButtonUp, 200, 199);
        } else {
            Mouse(one, win::kMouseMove, 50, 49);
            win::Post(one, win::kChar, 'A', 1);
        }
        EXPECT_EQ(Wait(k.request), 1);
        const Answer got = Ask(k.request, 4);
        const std::string what = std::to_string(k.request) + " value " + std::to_string(k.values[0]);
        EXPECT_EQ(got.words, k.words) << what;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got.reals[i], k.points[i]) << what << " real " << i + 1;
    }
}

TEST_F(WinInputTest, InputListRequests) {
    // The two commands give the test a second window, with window 1 still the one that the list
    // follows.
    h.Command(2, 0, 2, {1, 0});
    h.Command(2, 3, 1, {});
    struct Case {
        std::vector<std::int32_t> values;
        std::vector<std::int32_t> list;
        bool follow;
        std::int32_t error;
    };
    // The first value names a window, 0 meaning all of them, and the second adds it if 1 and takes
    // it off otherwise, 7 and a missing value included. Adding a window twice keeps one entry. A
    // window that is not open (3) gives 1001 and a number out of range (31, -2) gives 1051; both
    // leave the list and the follow flag as they were.
    const std::vector<Case> cases = {
        {{-1}, {1}, true, 0},          {{0}, {}, false, 0},           {{0, 1}, {1, 2}, false, 0},
        {{2, 1}, {1, 2}, false, 0},    {{1, 1}, {1}, false, 0},       {{1, 0}, {}, false, 0},
        {{1, 7}, {}, false, 0},        {{3, 1}, {1}, true, 1001},     {{31, 1}, {1}, true, 1051},
        {{-2, 1}, {1}, true, 1051},
    };
    for (const Case& c : cases) {
        // The requests change the list in place, so each case first returns to following the
        // current window, which makes the list {1}.
        Request(802, {-1});
        EXPECT_EQ(Request(802, c.values), c.error) << c.values[0];
        EXPECT_EQ(Drv().input_list, c.list) << c.values[0];
        EXPECT_EQ(Drv().follow_current, c.follow) << c.values[0];
    }
    // A second value past the buffer's word count is not read: window 2 is taken off, not added.
    Request(802, {-1});
    // The 1 is in word 3 all the same; only the word count of 2 puts it out of reach. The next
    // request differs just in that count and does add window 2.
    Request(802, {2, 1}, {}, 2, 2);
    EXPECT_EQ(Drv().input_list, (std::vector<std::int32_t>{1}));
    Request(802, {2, 1}, {}, 2, 3);
    EXPECT_EQ(Drv().input_list, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(WinInputTest, CursorUnpreparedFlagBeepAndPassedOnRequests) {
    struct Case {
        std::int32_t request;
        std::vector<std::int32_t> values;
        std::int32_t error;
    };
    // Without a second value 901 does not check the window, so {31} passes, whereas 902 checks
    // whatever window it is given. 801 stores even 31 without complaint; the error appears only
    // when an inquiry uses it.
    const std::vector<Case> cases = {
        {901, {1, 8}, 0},  {901, {31, 8}, 1051}, {901, {0, 8}, 1051}, {901, {4, 8}, 1001},
        {901, {31}, 0},    {902, {0, 1}, 1051},  {902, {31}, 1051},   {902, {}, 0},
        {911, {1}, 0},     {912, {1, 5}, 0},     {777, {1}, 411},     {801, {31}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Request(c.request, c.values), c.error) << c.request << " " << c.values.size();
    // Still the 8 from the first case: the rejected requests after it did not touch window 1.
    EXPECT_EQ(SlotN(1).cursor, 8);
    EXPECT_TRUE(ws_detail::Ws().window_events);
    // 902 with a window alone sets the flag; a second value of 1 clears it.
    Request(902, {1});
    EXPECT_TRUE(Drv().windows[1].unprepared);
    Request(902, {1, 1});
    EXPECT_FALSE(Drv().windows[1].unprepared);
    // Beeps are kept as a growing list, so the test compares lengths before and after.
    const std::size_t beeps = win::Beeps().size();
    Request(4, {});
    EXPECT_EQ(win::Beeps().size(), beeps + 1);
    // Unknown requests at code 8 answer 411; at code 6 nothing is waited for.
    EXPECT_EQ(Ask(777, 1).error, 411);
    Click(one, 5, 5);
    EXPECT_EQ(Wait(777), 0);
    EXPECT_EQ(win::QueueLength(), 2u);
}

TEST_F(WinInputTest, SampleModeReadsTheMouseForOneAnswer) {
    h.Command(2, 0, 2, {1, 0});
    h.Command(2, 3, 1, {});
    const win::Handle two = SlotN(2).handle;
    struct Case {
        const char* what;
        std::int32_t request;
        std::vector<std::int32_t> setup;
        std::vector<float> reals;
        win::Handle window;
        std::uintptr_t keys;
        std::vector<std::int32_t> words;
        float x, y;
    };
    // The posted move supplies position, window and buttons: pixel (250, 249) becomes 250/499 in
    // both directions. Window 2 is not in the input list and therefore answers zeros. A choice
    // answers whether a button is down, and neither a window word nor a position.
    const std::vector<Case> cases = {
        {"locator in a listed window", 3, {-2}, {}, one, 0, {-1, -1, 1}, 250 / kF, 250 / kF},
        {"locator elsewhere", 3, {-2}, {}, two, 0, {0, 0, 0}, 0, 0},
        {"stroke", 211, {-2}, {}, one, 0, {0x5a5a, 0x5a5a, 1}, 250 / kF, 250 / kF},
        {"choice with the left button down", 401, {-2}, {}, one, win::kMkLButton, {1, 1, 0x5a5a}, 0, 0},
        {"choice with the right button down", 402, {-2}, {}, one, win::kMkRButton, {1, 1, 0x5a5a}, 0, 0},
        {"choice with the buttons up", 401, {-2}, {}, one, 0, {0, 1, 0x5a5a}, 0, 0},
    };
    for (const Case& c : cases) {
        // The same pattern as the fill in Ask, so a word copied from the record and a word not
        // written look alike, and no result of an earlier case can show through.
        Drv().record = {0x5a5a, 0x5a5a, 0, 0};
        EXPECT_EQ(Request(c.request, c.setup, c.reals), 0) << c.what;
        EXPECT_TRUE(Drv().sample) << c.what;
        Mouse(c.window, win::kMouseMove, 250, 249, c.keys);
        const Answer a = Ask(c.request, 2);
        EXPECT_EQ(a.words, c.words) << c.what;
        if (c.request < 400) {
            EXPECT_FLOAT_EQ(a.reals[0], c.x) << c.what;
            EXPECT_FLOAT_EQ(a.reals[1], c.y) << c.what;
        }
        // One answer ends sample mode, which is why every case sets it up again with -2.
        EXPECT_FALSE(Drv().sample) << c.what;
    }
    // Motion report: the stored position and window, without the mouse.
    Request(3, {31, 1, 1}, {0.3f, 0.4f});
    Request(3, {-2});
    Mouse(one, win::kMouseMove, 1, 1);
    const Answer m = Ask(3, 1);
    EXPECT_EQ(m.words, (std::vector<std::int32_t>{-1, 1}));
    EXPECT_FLOAT_EQ(m.reals[0], 0.3f);
    EXPECT_FLOAT_EQ(m.reals[1], 0.4f);
    // Just the move to (1, 1) is left: the sample answers in the loop took their own messages, and
    // this one was given from the stored position without reading the queue.
    EXPECT_EQ(win::QueueLength(), 1u);
    // An unknown request in sample mode answers 411 and ends it.
    Request(401, {-2});
    EXPECT_EQ(Ask(777, 1).error, 411);
    EXPECT_FALSE(Drv().sample);
}

TEST_F(WinInputTest, InquiriesOfTheScreenAndOfAWindow) {
    // 812 of the screen: 1280 by 1024, its own parent.
    Request(801, {0});
    Answer a = Ask(812, 4);
    // The copy drops the fifth word that Ask returns, which this test does not pin down.
    EXPECT_EQ((std::vector<std::int32_t>(a.words.begin(), a.words.begin() + 4)), (std::vector<std::int32_t>{0, 1279, 0, 1023}));
    EXPECT_FLOAT_EQ(a.reals[0], 1279.0f / 1023.0f);
    EXPECT_FLOAT_EQ(a.reals[1], 1.0f);
    EXPECT_FLOAT_EQ(a.reals[2], 10000.0f);
    // The height in metres, scaled from the width of 361 mm over 1279 pixel steps: 361 x 1023 /
    // 1279 is about 288.7 mm, or 0.2887.
    EXPECT_FLOAT_EQ(a.reals[3], 361.0f * 1023.0f / 1279.0f / 1000.0f);
    // 812 of window 1: 500 by 500 on the screen.
    Request(801, {1});
    a = Ask(812, 4);
    // Rows are counted from the bottom of the screen here: the window occupies the top 500 of
    // 1024, so its lower edge is 1023 - 499 = 524.
    EXPECT_EQ((std::vector<std::int32_t>(a.words.begin(), a.words.begin() + 4)), (std::vector<std::int32_t>{0, 499, 524, 1023}));
    EXPECT_FLOAT_EQ(a.reals[0], 1.0f);
    EXPECT_FLOAT_EQ(a.reals[3], 361.0f * kF / 1279.0f / 1000.0f);
    // 811: the handle, and whether the window was resized behind the driver's back.
    a = Ask(811, 2);
    EXPECT_EQ(a.words[0], static_cast<std::int32_t>(one));
    EXPECT_EQ(a.words[1], 0);
    const win::Rect r = win::Placement(one);
    // Widens the window through the window layer alone, so the driver's own record of its size no
    // longer matches.
    win::Move(one, {r.left, r.top, r.right + 10, r.bottom});
    EXPECT_EQ(Ask(811, 2).words[1], 1);
    struct Bad {
        std::int32_t window, error;
    };
    // 801 accepts any number, so the error has to come from the inquiries: 31 and -1 are out of
    // range, 3 is in range but not open.
    for (const Bad& b : {Bad{31, 1051}, Bad{-1, 1051}, Bad{3, 1001}}) {
        Request(801, {b.window});
        EXPECT_EQ(Ask(811, 2).error, b.error) << b.window;
        EXPECT_EQ(Ask(812, 4).error, b.error) << b.window;
    }
}

TEST_F(WinInputTest, AWindowEventNamesItsOwnWindow) {
    h.Command(2, 0, 2, {1, 0});
    h.Command(2, 3, 1, {});
    // Turns on the reporting of window events, without which the close would not be expected to
    // end the wait as an input.
    Request(911, {1});
    win::LoadScriptText("close \"VOXA-F 02\"\n", "close");
    Wait(3);
    EXPECT_EQ(Drv().record[1], 13);
    // Window 2 is not in the input list, yet the answers below name it: an event is reported for
    // the window it happened to.
    EXPECT_EQ(Drv().input_list, (std::vector<std::int32_t>{1}));
    const Answer a = Ask(3, 4);
    EXPECT_EQ(a.words[4], 2);
    EXPECT_EQ(Ask(3, 2).words, (std::vector<std::int32_t>{2, 13, 2}));
}

TEST_F(WinInputTest, PictureModeFlushesAtWaitAndSetUpButNotAtAnswers) {
    // Number of points the driver holds back; one move and one draw make 2, and a flush brings it
    // to 0.
    auto points = [] { return Drv().bx.size(); };
    h.Move(0.1f, 0.1f);
    h.Draw(0.5f, 0.5f);
    ASSERT_EQ(points(), 2u);
    // The answer is tried first because it must leave the points in place; the set-up request
    // after it empties the buffer, which is then filled again for the wait.
    Ask(3, 1);
    EXPECT_EQ(points(), 2u) << "code 8";
    Request(801, {1});
    EXPECT_EQ(points(), 0u) << "code 9";
    h.Move(0.1f, 0.1f);
    h.Draw(0.5f, 0.5f);
    Wait(3);
    EXPECT_EQ(points(), 0u) << "code 6";
    // Outside picture mode the buffer stays.
    h.Command(10, 0, 0);
    h.Move(0.1f, 0.1f);
    h.Draw(0.5f, 0.5f);
    Request(801, {1});
    // The wait had emptied the buffer, so these 2 are exactly the points drawn since picture mode
    // ended.
    EXPECT_EQ(points(), 2u);
}

}  // namespace
}  // namespace quillane
