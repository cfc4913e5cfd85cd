// X input in the layer's terms, without a display: keys, pointer, double clicks, wheel, clipboard
// text, cursors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/tests/wintest.h"
#include "platform/win/x11input/x11input.h"

// The X headers last: X.h defines names (CursorShape) that the layer's headers use.
#include <X11/X.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace quillane::win::x11input {
namespace {

// Holds the translation of keys, pointer events, selection bytes and cursor shapes to tables of
// hand-written expectations, using X constants in place of real events. The plain tests call the
// translators directly and compare what they return. The tests built on WinTest go further: they
// run the results through the layer's queue and windows, to show that the translation and the
// layer agree on who produces each character. Down, Up and Chars build the expected messages with
// a repeat value of 1 in lp, so an expectation names just the key or bytes and the modifiers.
Input Down(int key, unsigned mods = 0) { return {kKeyDown, static_cast<std::uintptr_t>(key), 1, mods}; }
Input Up(int key, unsigned mods = 0) { return {kKeyUp, static_cast<std::uintptr_t>(key), 1, mods}; }
// Gives one kChar per byte, not per character: "\xc3\xa9" becomes two messages, wp 0xc3 and then
// 0xa9, both with the same mods.
std::vector<Input> Chars(std::string_view bytes, unsigned mods = 0) {
    std::vector<Input> v;
    // The unsigned char matters: where plain char is signed, 0xc3 would be widened as a negative
    // number and wp would no longer be 195.
    for (unsigned char c : bytes) v.push_back({kChar, c, 1, mods});
    return v;
}

// Tests that run the layer: a fresh one each.
using X11LayerTest = WinTest;

// Formats a list for failure messages as code:wp/mods, all in decimal; lp is not printed.
std::string Show(const std::vector<Input>& v) {
    std::string s;
    for (const Input& i : v)
        s += std::to_string(i.code) + ":" + std::to_string(i.wp) + "/" + std::to_string(i.mods) + " ";
    return s;
}

// The table fixes a division of work. A key the layer knows gives one kKeyDown, and the layer
// types its character later; other text goes straight in as kChar bytes. Sending both for one
// press would type the character twice.
TEST(X11Keys, KeyEventsBecomeTheLayersMessages) {
    // Neither of these two shows up in the expected mods: keypad Enter with Mod2 set still expects
    // mods 0.
    constexpr unsigned Mod2 = Mod2Mask, Mod5 = Mod5Mask;   // Num Lock, the level-3 shift (AltGr)
    struct Case {
        const char* what;
        bool press;
        std::uint32_t keysym;
        // X reports the modifiers as they were just before the event. A Shift press therefore
        // arrives with state 0 yet must carry kModShift, and its release arrives with ShiftMask
        // yet must carry none.
        unsigned state;
        // The text X looked up for the key. It is a std::string because one row needs a real NUL
        // byte in it, which a C string would lose.
        std::string text;
        // An empty list means that the event must produce no message at all.
        std::vector<Input> expect;
    };
    // Digits show how the case is chosen. Plain 7 is a key down, as the layer types "7" from it; 1
    // with Shift is sent as a character, as on a French layout; 1 with Ctrl is a key down whose
    // text is dropped. On release, a key that went in as characters gives nothing, so no key up
    // appears without its key down.
    const Case cases[] = {
        {"letter", true, XK_a, 0, "a", {Down('A')}},
        {"shifted letter", true, XK_A, ShiftMask, "A", {Down('A', kModShift)}},
        {"caps lock letter", true, XK_A, LockMask, "A", {Down('A', kModCapsLock)}},
        {"ctrl+c", true, XK_c, ControlMask, "\x03", {Down('C', kModControl)}},
        {"digit", true, XK_7, 0, "7", {Down('7')}},
        {"space", true, XK_space, 0, " ", {Down(kKeySpace)}},
        {"return", true, XK_Return, 0, "\r", {Down(kKeyReturn)}},
        {"keypad enter", true, XK_KP_Enter, Mod2, "\r", {Down(kKeyReturn)}},
        {"tab", true, XK_Tab, 0, "\t", {Down(kKeyTab)}},
        {"shift+tab", true, XK_ISO_Left_Tab, ShiftMask, "", {Down(kKeyTab, kModShift)}},
        {"escape", true, XK_Escape, 0, "\x1b", {Down(kKeyEscape)}},
        {"shift+escape (hot key)", true, XK_Escape, ShiftMask, "\x1b", {Down(kKeyEscape, kModShift)}},
        {"backspace", true, XK_BackSpace, 0, "\b", {Down(kKeyBack)}},
        {"delete drops its DEL byte", true, XK_Delete, 0, "\x7f", {Down(kKeyDelete)}},
        {"keypad delete", true, XK_KP_Delete, 0, "\x7f", {Down(kKeyDelete)}},
        {"insert", true, XK_Insert, 0, "", {Down(kKeyInsert)}},
        {"home", true, XK_Home, ShiftMask, "", {Down(kKeyHome, kModShift)}},
        {"end", true, XK_End, 0, "", {Down(kKeyEnd)}},
        {"page up", true, XK_Prior, 0, "", {Down(kKeyPageUp)}},
        {"page down", true, XK_Next, 0, "", {Down(kKeyPageDown)}},
        {"left", true, XK_Left, 0, "", {Down(kKeyArrowLeft)}},
        {"up", true, XK_Up, 0, "", {Down(kKeyArrowUp)}},
        {"right", true, XK_Right, 0, "", {Down(kKeyArrowRight)}},
        {"down", true, XK_Down, ControlMask, "", {Down(kKeyArrowDown, kModControl)}},
        {"keypad arrow, Num Lock off", true, XK_KP_Left, 0, "", {Down(kKeyArrowLeft)}},
        {"help", true, XK_Help, 0, "", {Down(kKeyHelp)}},
        {"F1", true, XK_F1, 0, "", {Down(kKeyF1)}},
        {"F12", true, XK_F12, 0, "", {Down(kKeyF1 + 11)}},
        {"F16", true, XK_F16, 0, "", {Down(kKeyF16)}},
        {"accented letter: its UTF-8 bytes", true, XK_eacute, 0, "\xc3\xa9", Chars("\xc3\xa9")},
        {"AltGr euro sign", true, XK_EuroSign, Mod5, "\xe2\x82\xac", Chars("\xe2\x82\xac")},
        {"punctuation", true, XK_comma, 0, ",", Chars(",")},
        {"shift+1 on a US layout", true, XK_exclam, ShiftMask, "!", Chars("!", kModShift)},
        {"digit that needs Shift (French layout)", true, XK_1, ShiftMask, "1", Chars("1", kModShift)},
        {"keypad digit, Num Lock on", true, XK_KP_1, Mod2, "1", Chars("1")},
        {"ctrl+digit types nothing", true, XK_1, ControlMask, "1", {Down('1', kModControl)}},
        {"alt+letter", true, XK_a, Mod1Mask, "a", {Down('A', kModAlt)}},
        {"alt+accented letter: nothing", true, XK_eacute, Mod1Mask, "\xc3\xa9", {}},
        {"ctrl+[ control byte dropped", true, XK_bracketleft, ControlMask, "\x1b", {}},
        {"ctrl+space: the key, whose text is a NUL byte", true, XK_space, ControlMask, std::string(1, '\0'),
         {Down(kKeySpace, kModControl)}},
        {"multimedia key: nothing", true, 0x1008ff14 /* XF86AudioPlay */, 0, "", {}},
        {"no key symbol, no text", true, 0, 0, "", {}},
        {"invalid UTF-8 in the text", true, 0, 0, "\xff", Chars("\xef\xbf\xbd")},
        {"shift press carries shift", true, XK_Shift_L, 0, "", {Down(kKeyShift, kModShift)}},
        {"shift release drops it", false, XK_Shift_R, ShiftMask, "", {Up(kKeyShift)}},
        {"control press", true, XK_Control_L, 0, "", {Down(kKeyControl, kModControl)}},
        {"alt press", true, XK_Alt_L, 0, "", {Down(kKeyAlt, kModAlt)}},
        {"caps lock press turns the lock on", true, XK_Caps_Lock, 0, "", {Down(kKeyCapsLock, kModCapsLock)}},
        {"caps lock press turns it off", true, XK_Caps_Lock, LockMask, "", {Down(kKeyCapsLock)}},
        {"caps lock release", false, XK_Caps_Lock, LockMask, "", {Up(kKeyCapsLock, kModCapsLock)}},
        {"letter release", false, XK_a, 0, "a", {Up('A')}},
        {"return release", false, XK_Return, 0, "\r", {Up(kKeyReturn)}},
        {"F5 release", false, XK_F5, 0, "", {Up(kKeyF1 + 4)}},
        {"release of a text key: nothing", false, XK_eacute, 0, "\xc3\xa9", {}},
        {"release of a shifted digit: nothing", false, XK_1, ShiftMask, "1", {}},
    };
    for (const Case& c : cases) {
        std::vector<Input> got = TranslateKey({c.press, c.keysym, c.state, c.text});
        // Whole lists are compared, so a surplus kChar after the right kKeyDown fails just as a
        // missing message does.
        EXPECT_EQ(got, c.expect) << c.what << ": got " << Show(got) << " expected " << Show(c.expect);
    }
}

// The translation leaves to the layer exactly the characters that its Translate types itself.
TEST_F(X11LayerTest, LayerCharacterIsWhatTranslateTypes) {
    // Runs 256 keys with 16 modifier values, 4096 pairs in all, so a change to either side's rules
    // shows up even for keys that the table above does not list.
    for (int key = 0; key < 256; ++key)
        for (unsigned mods = 0; mods < 16; ++mods) {
            // Window 0 here and in the Peek below: the message needs no real window to be
            // translated.
            Message m{0, kKeyDown, static_cast<std::uintptr_t>(key), 1, mods};
            bool typed = Translate(m);
            // Stays 0 when nothing was typed, which is also what LayerCharacter must return for
            // such a key.
            int ch = 0;
            Message c;
            // The range kChar to kChar picks out just the typed character, and the final true
            // takes it off the queue, so it cannot be mistaken for the result of the next key.
            if (typed && Peek(c, 0, kChar, kChar, true)) ch = static_cast<int>(c.wp);
            EXPECT_EQ(LayerCharacter(key, mods), ch) << "key " << key << " mods " << mods;
        }
    // Catches what the loop cannot see: a second message posted for one key, or one posted
    // although Translate returned false, would still be waiting here.
    EXPECT_EQ(QueueLength(), 0u);
}

// Key events typed into an edit through the layer's own loop: every character once.
TEST_F(X11LayerTest, TypingIntoAnEditGivesEachCharacterOnce) {
    Handle top = Top("top", {0, 0, 300, 200});
    Handle edit = Child(top, "edit", 1, {5, 5, 200, 30});
    ASSERT_TRUE(edit);
    SetFocus(edit);
    // The keys mix both routes: H, i and the space are typed by the layer from key downs, while
    // the accented letter, the shifted 1 and the exclamation mark arrive as characters. Delete
    // finds nothing after the caret, Backspace removes the "!", and Tab and Return add nothing to
    // this one-line edit.
    const KeyEvent keys[] = {
        {true, XK_Shift_L, 0, ""},     {true, XK_H, ShiftMask, "H"},    {false, XK_H, ShiftMask, "H"},
        {false, XK_Shift_L, ShiftMask, ""}, {true, XK_i, 0, "i"},      {true, XK_space, 0, " "},
        {true, XK_eacute, 0, "\xc3\xa9"}, {true, XK_1, ShiftMask, "1"}, {true, XK_exclam, ShiftMask, "!"},
        {true, XK_Delete, 0, "\x7f"},  {true, XK_BackSpace, 0, "\b"}, {true, XK_Tab, 0, "\t"},
        {true, XK_Return, 0, "\r"},
    };
    for (const KeyEvent& k : keys)
        for (const Input& in : TranslateKey(k)) Post(edit, in.code, in.wp, in.lp, in.mods);
    // All messages are queued before the loop starts, so this also checks order. If the character
    // made from the H key went behind the messages already waiting, the accented letter, posted
    // directly, would overtake it.
    Pump();
    // The literal is split because a hex escape takes every hex digit that follows: "\xa91" would
    // be read as one number too large for a char.
    EXPECT_EQ(Text(edit), "Hi \xc3\xa9" "1");
}

// Latin-1 key symbols equal their code points, and Unicode ones are 0x1000000 plus the code point,
// so 0x10003b1 is U+03B1 and gives CE B1. The older XK_Greek_alpha lies in neither range and is
// expected to give no text.
TEST(X11Keys, KeySymbolsOfCharactersGiveTheirUtf8) {
    struct Case {
        std::uint32_t keysym;
        std::string text;
    } cases[] = {
        {XK_a, "a"}, {XK_space, " "}, {XK_asciitilde, "~"},
        {XK_oslash, "\xc3\xb8"}, {XK_nobreakspace, "\xc2\xa0"}, {XK_ydiaeresis, "\xc3\xbf"},
        {0x10003b1, "\xce\xb1"},                 // Greek alpha as a Unicode key symbol
        {0x101f600, "\xf0\x9f\x98\x80"},       // beyond the basic plane
        {0x100d800, ""}, {0x1110000, ""},          // a surrogate, beyond Unicode
        {0x1000009, ""}, {0x100007f, ""},          // control characters
        {XK_Return, ""}, {XK_F1, ""}, {XK_dead_acute, ""}, {XK_Greek_alpha, ""}, {0, ""},
    };
    // The key symbol is printed in hex, the form in which the table writes the Unicode ones.
    for (const Case& c : cases) EXPECT_EQ(KeysymText(c.keysym), c.text) << std::hex << c.keysym;
}

TEST(X11Pointer, ButtonAndMotionEventsBecomeMouseMessages) {
    struct Case {
        const char* what;
        PointerKind kind;
        // As with keys, state is from before the event. A left press with state 0 must still
        // report L in wp, and a left release with Button1Mask set must report no button.
        unsigned button, state;
        Point at;
        // The double-click verdict is an input here, decided beforehand; the translator merely
        // applies it, and just to the left button, since a double right press stays kRButtonDown.
        bool dbl;
        // False together with wheel 0 means that the event is ignored. The wheel sets no message
        // either, but reports lines to scroll.
        bool has_message;
        int code;
        std::uintptr_t wp;
        unsigned mods;
        // Negative is up, so button 4 gives -kWheelLines and button 5 gives kWheelLines. X sends a
        // press and a release for each wheel step; the release must give 0, or one step would
        // scroll twice.
        int wheel;
    };
    const unsigned L = kMkLButton, R = kMkRButton, S = kMkShift, C = kMkControl;
    const Case cases[] = {
        {"left press", PointerKind::kPress, 1, 0, {10, 20}, false, true, kLButtonDown, L, 0, 0},
        {"left press with Shift and Ctrl", PointerKind::kPress, 1, ShiftMask | ControlMask, {10, 20}, false, true,
         kLButtonDown, L | S | C, kModShift | kModControl, 0},
        {"left release", PointerKind::kRelease, 1, Button1Mask, {11, 21}, false, true, kLButtonUp, 0, 0, 0},
        {"left double click", PointerKind::kPress, 1, 0, {10, 20}, true, true, kLButtonDblClk, L, 0, 0},
        {"right press while left held", PointerKind::kPress, 3, Button1Mask, {0, 0}, false, true, kRButtonDown, L | R, 0, 0},
        {"right release", PointerKind::kRelease, 3, Button3Mask | ControlMask, {5, 5}, false, true, kRButtonUp, C,
         kModControl, 0},
        {"a double right press stays a press", PointerKind::kPress, 3, 0, {5, 5}, true, true, kRButtonDown, R, 0, 0},
        {"motion dragging with Shift", PointerKind::kMotion, 0, Button1Mask | ShiftMask, {-5, 300}, false, true,
         kMouseMove, L | S, kModShift, 0},
        {"motion with caps lock", PointerKind::kMotion, 0, LockMask, {1, 2}, false, true, kMouseMove, 0, kModCapsLock, 0},
        {"middle button: nothing", PointerKind::kPress, 2, 0, {1, 1}, false, false, 0, 0, 0, 0},
        {"wheel up", PointerKind::kPress, 4, 0, {1, 1}, false, false, 0, 0, 0, -kWheelLines},
        {"wheel down", PointerKind::kPress, 5, ShiftMask, {1, 1}, false, false, 0, 0, 0, kWheelLines},
        {"wheel release: nothing", PointerKind::kRelease, 5, 0, {1, 1}, false, false, 0, 0, 0, 0},
        {"sideways wheel: nothing", PointerKind::kPress, 6, 0, {1, 1}, false, false, 0, 0, 0, 0},
        {"back button: nothing", PointerKind::kPress, 8, 0, {1, 1}, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PointerInput r = TranslatePointer({c.kind, c.button, c.state, c.at, c.dbl});
        EXPECT_EQ(r.has_message, c.has_message) << c.what;
        EXPECT_EQ(r.wheel_lines, c.wheel) << c.what;
        // Without a message its fields have no meaning. If just one side has a message, the first
        // check in the loop has already failed.
        if (!c.has_message || !r.has_message) continue;
        EXPECT_EQ(r.message.code, c.code) << c.what;
        EXPECT_EQ(r.message.wp, c.wp) << c.what;
        EXPECT_EQ(r.message.mods, c.mods) << c.what;
        // The point travels packed in lp. The row at {-5, 300} makes sure that a negative
        // coordinate, as when dragging out of a window, comes back with its sign.
        EXPECT_EQ(PointX(r.message.lp), c.at.x) << c.what;
        EXPECT_EQ(PointY(r.message.lp), c.at.y) << c.what;
    }
}

TEST(X11Pointer, DoubleClicksWithinTimeAndDistance) {
    struct Press {
        Handle window;
        unsigned button;
        Point at;
        std::uint32_t time;
        // What the detector must answer for this press, given the presses before it in the same
        // case.
        bool dbl;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    // Both limits are inclusive: 400 ms and 4 pixels. Distance is taken per axis, since {54, 46}
    // is 4 away on each axis and counts, though it is more than 5 away in a straight line. Time is
    // an unsigned 32-bit difference: from 0xffffff00 to 0x50 is 0x150, or 336 ms, while from 5000
    // back to 4900 is over four billion and too late.
    const Case cases[] = {
        {"quick second press", {{2, 1, {50, 50}, 1000, false}, {2, 1, {50, 50}, 1100, true}}},
        {"400 ms still counts", {{2, 1, {50, 50}, 1000, false}, {2, 1, {50, 50}, 1400, true}}},
        {"401 ms is too late", {{2, 1, {50, 50}, 1000, false}, {2, 1, {50, 50}, 1401, false}}},
        {"4 pixels away", {{2, 1, {50, 50}, 1000, false}, {2, 1, {54, 46}, 1100, true}}},
        {"5 pixels across", {{2, 1, {50, 50}, 1000, false}, {2, 1, {55, 50}, 1100, false}}},
        {"5 pixels down", {{2, 1, {50, 50}, 1000, false}, {2, 1, {50, 55}, 1100, false}}},
        {"another window", {{2, 1, {50, 50}, 1000, false}, {3, 1, {50, 50}, 1100, false}}},
        {"another button", {{2, 1, {50, 50}, 1000, false}, {2, 3, {50, 50}, 1100, false}}},
        {"a third press is single, a fourth double again",
         {{2, 1, {5, 5}, 0, false}, {2, 1, {5, 5}, 100, true}, {2, 1, {5, 5}, 200, false}, {2, 1, {5, 5}, 300, true}}},
        {"a late press starts a new pair",
         {{2, 1, {5, 5}, 0, false}, {2, 1, {5, 5}, 900, false}, {2, 1, {5, 5}, 1000, true}}},
        {"the server's clock wraps", {{2, 1, {5, 5}, 0xffffff00u, false}, {2, 1, {5, 5}, 0x50, true}}},
        {"a time before the last press", {{2, 1, {5, 5}, 5000, false}, {2, 1, {5, 5}, 4900, false}}},
    };
    for (const Case& c : cases) {
        // A new detector for each case, because it remembers the last press and would otherwise
        // pair it with the first press of the next case.
        DoubleClickDetector d;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(d.Press(p.window, p.button, p.at, p.time), p.dbl) << c.what << ", press " << i + 1;
        }
    }
    DoubleClickDetector d;
    d.Press(2, 1, {5, 5}, 0);
    // Without the reset, the next press, 10 ms later at the same place, would count as the second
    // of a pair.
    d.Reset();
    EXPECT_FALSE(d.Press(2, 1, {5, 5}, 10)) << "after a reset";
}

TEST_F(X11LayerTest, WheelScrollsTheListOrMultiLineEditUnderThePointer) {
    Handle top = Top("top", {0, 0, 300, 300});
    Handle list = Child(top, "listbox", 1, {0, 0, 100, 60});
    // Twenty lines are far more than a list 60 high can show, so the first scroll has room to
    // move.
    for (int i = 0; i < 20; ++i) ListAdd(list, "line " + std::to_string(i));
    Handle memo = Child(top, "edit", 2, {0, 100, 100, 160}, kVisible | kMultiLine);
    // Seven lines, numbered 0 to 6 by EditFirstVisibleLine. Two steps of three lines reach 6, and
    // a further step has nowhere to go.
    SetText(memo, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    Handle field = Child(top, "edit", 3, {0, 200, 100, 220});
    Handle label = Child(top, "static", 4, {0, 250, 100, 270});

    EXPECT_TRUE(ScrollByWheel(list, kWheelLines));
    EXPECT_EQ(ListTop(list), 3);
    EXPECT_TRUE(ScrollByWheel(list, -2 * kWheelLines));
    EXPECT_EQ(ListTop(list), 0) << "kept at the top";
    EXPECT_TRUE(ScrollByWheel(memo, 2 * kWheelLines));
    EXPECT_EQ(EditFirstVisibleLine(memo), 6);
    EXPECT_TRUE(ScrollByWheel(memo, kWheelLines));
    EXPECT_EQ(EditFirstVisibleLine(memo), 6) << "kept at the last line";
    EXPECT_FALSE(ScrollByWheel(field, kWheelLines)) << "a one-line edit does not scroll";
    EXPECT_FALSE(ScrollByWheel(label, kWheelLines));
    EXPECT_FALSE(ScrollByWheel(987654, kWheelLines)) << "a window that is gone";
}

TEST(X11Clipboard, TextToAndFromTheSelection) {
    struct Case {
        const char* what;
        std::string layer, utf8, latin1;
    };
    // A character outside Latin-1 becomes one "?" however many bytes it has in UTF-8: three for
    // the euro sign, four for the emoji.
    const Case out[] = {
        {"plain", "abc", "abc", "abc"},
        {"CR LF becomes LF", "a\r\nb\r\n", "a\nb\n", "a\nb\n"},
        {"a lone CR stays", "a\rb", "a\rb", "a\rb"},
        {"Latin-1 letters", "caf\xc3\xa9 \xc3\xbf", "caf\xc3\xa9 \xc3\xbf", "caf\xe9 \xff"},
        {"beyond Latin-1", "\xe2\x82\xac 5", "\xe2\x82\xac 5", "? 5"},
        {"a character of four bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "?"},
        {"empty", "", "", ""},
    };
    for (const Case& c : out) {
        EXPECT_EQ(ToUtf8String(c.layer), c.utf8) << c.what;
        EXPECT_EQ(ToLatin1String(c.layer), c.latin1) << c.what;
        // The way back restores these rows exactly because none of them holds a lone LF or a NUL;
        // a lone LF would return as CR LF.
        EXPECT_EQ(FromUtf8String(ToUtf8String(c.layer)), c.layer) << c.what << ": back again";
    }
    struct In {
        const char* what;
        TextTarget target;
        std::string data, layer;
    };
    // U+FFFD, the replacement character, in UTF-8.
    const std::string bad = "\xef\xbf\xbd";
    // A bad sequence costs one replacement per byte, because decoding resumes at the very next
    // byte: the three bytes of a surrogate give three, the two of the truncated euro sign give
    // two. Strings with a NUL inside are built with an explicit length, since the plain
    // constructor would stop at it.
    const In in[] = {
        {"LF becomes CR LF", TextTarget::kUtf8String, "a\nb\n", "a\r\nb\r\n"},
        {"CR LF stays", TextTarget::kUtf8String, "a\r\nb", "a\r\nb"},
        {"a LF first", TextTarget::kUtf8String, "\n\nx", "\r\n\r\nx"},
        {"UTF-8 kept", TextTarget::kUtf8String, "\xe2\x82\xac\n", "\xe2\x82\xac\r\n"},
        {"text ends at a NUL", TextTarget::kUtf8String, std::string("ab\0cd\n", 6), "ab"},
        {"invalid byte", TextTarget::kUtf8String, "a\xff" "b", "a" + bad + "b"},
        {"truncated sequence at the end", TextTarget::kUtf8String, "a\xe2\x82", "a" + bad + bad},
        {"overlong form", TextTarget::kUtf8String, "\xc0\xaf", bad + bad},
        {"surrogate", TextTarget::kUtf8String, "\xed\xa0\x80", bad + bad + bad},
        {"beyond U+10FFFF", TextTarget::kUtf8String, "\xf4\x90\x80\x80", bad + bad + bad + bad},
        {"Latin-1 bytes", TextTarget::kString, "caf\xe9\nna\xefve", "caf\xc3\xa9\r\nna\xc3\xafve"},
        {"Latin-1 ends at a NUL", TextTarget::kString, std::string("x\0y", 3), "x"},
        {"no text target", TextTarget::kNone, "abc", ""},
    };
    for (const In& c : in) EXPECT_EQ(FromSelection(c.target, c.data), c.layer) << c.what;
}

TEST(X11Clipboard, TargetsOfferedAndChosen) {
    std::string data;
    EXPECT_TRUE(SelectionData("UTF8_STRING", "x\r\n\xc3\xa9", data));
    EXPECT_EQ(data, "x\n\xc3\xa9");
    EXPECT_TRUE(SelectionData("STRING", "x\r\n\xc3\xa9", data));
    EXPECT_EQ(data, "x\n\xe9");
    // TARGETS is offered but not served here: its answer is a list of targets, not text.
    EXPECT_FALSE(SelectionData("TARGETS", "x", data));
    EXPECT_FALSE(SelectionData("image/png", "x", data));
    // Joined into one string so that the contents are compared and not the pointers; this also
    // fixes the order of the array.
    EXPECT_EQ(std::string(kSelectionTargets[0]) + " " + kSelectionTargets[1] + " " + kSelectionTargets[2],
              "TARGETS UTF8_STRING STRING");

    using V = std::vector<std::string>;
    // UTF8_STRING wins even when listed after STRING, because STRING can lose characters. Names
    // must match in case too, as the utf8_string row shows.
    EXPECT_EQ(ChooseTextTarget(V{"TARGETS", "STRING", "UTF8_STRING"}), TextTarget::kUtf8String);
    EXPECT_EQ(ChooseTextTarget(V{"TARGETS", "STRING"}), TextTarget::kString);
    EXPECT_EQ(ChooseTextTarget(V{"TARGETS", "image/png", "utf8_string"}), TextTarget::kNone);
    EXPECT_EQ(ChooseTextTarget(V{}), TextTarget::kNone);
}

// iconv reads the two forms independently: the Latin-1 form converted to UTF-8 is the UTF-8 form.
TEST(X11Clipboard, IconvReadsTheLatin1FormAsTheUtf8Form) {
    if (std::system("command -v iconv >/dev/null 2>&1") != 0) GTEST_SKIP() << "iconv not installed";
    // Every character here is at most U+00FF. One beyond that would become "?" in the Latin-1
    // form, and the two forms could no longer agree.
    const std::string layer = "Gr\xc3\xbc\xc3\x9f" "e\r\n\xc3\xa0 bient\xc3\xb4t \xc2\xb1\xc2\xb0\r\n";
    const std::string latin1 = ToLatin1String(layer);
    const std::string path = ::testing::TempDir() + "x11input_latin1.txt";
    { std::ofstream(path, std::ios::binary) << latin1; }
    // The file is complete by now: the temporary stream above is closed at the end of its
    // statement, before iconv opens the path.
    FILE* p = popen(("iconv -f ISO-8859-1 -t UTF-8 " + path).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string converted;
    char buf[256];
    // Appends by count, since fread does not end the buffer with a NUL.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) converted.append(buf, n);
    // Waits for iconv to finish and gives its exit status, so a failed conversion is reported
    // apart from a wrong one; the file is removed after that.
    EXPECT_EQ(pclose(p), 0);
    std::remove(path.c_str());
    EXPECT_EQ(converted, ToUtf8String(layer));
}

TEST(X11Cursors, ShapesBecomeFontCursors) {
    // The last two rows, -1 and 17, lie just outside the range 0 to 16 on either side and must
    // fall back to the arrow.
    const std::pair<int, unsigned> table[] = {
        {kCursorArrow, XC_left_ptr},   {kCursorBusy, XC_watch},         {1, XC_crosshair},
        {3, XC_sb_up_arrow},           {6, XC_X_cursor},                {7, XC_bottom_left_corner},
        {8, XC_xterm},                 {10, XC_question_arrow},         {11, XC_watch},
        {13, XC_bottom_right_corner},  {14, XC_fleur},                  {15, XC_sb_v_double_arrow},
        {16, XC_sb_h_double_arrow},    {-1, XC_left_ptr},               {17, XC_left_ptr},
    };
    for (auto [shape, glyph] : table) EXPECT_EQ(FontCursorOf(shape), glyph) << "shape " << shape;
    // every shape is a glyph of the cursor font (even numbers below XC_num_glyphs)
    for (int shape = 0; shape <= 16; ++shape) {
        // In the cursor font each shape has an even number and its mask the odd number after it,
        // so an odd result would pick a mask as the cursor.
        unsigned g = FontCursorOf(shape);
        EXPECT_TRUE(g < XC_num_glyphs && g % 2 == 0) << "shape " << shape;
    }
}

}  // namespace
}  // namespace quillane::win::x11input
