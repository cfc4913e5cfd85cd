// platform/win/x11input/x11keys.cpp: X key and pointer events to the layer's messages; double
// clicks; wheel scrolling.
#include <cstdlib>

#include "platform/win/controls.h"
#include "platform/win/x11input/x11input.h"
#include "platform/win/x11input/x11internal.h"

// The X headers last: X.h defines names (CursorShape) that the layer's headers use.
#include <X11/X.h>
#include <X11/keysym.h>

namespace quillane::win::x11input {

// Each mask is tested by itself, so an X bit without a line here never reaches a message.
unsigned ModifiersOf(unsigned x_state) {
    unsigned mods = 0;
    if (x_state & ShiftMask) mods |= kModShift;
    if (x_state & LockMask) mods |= kModCapsLock;
    if (x_state & ControlMask) mods |= kModControl;
    if (x_state & Mod1Mask) mods |= kModAlt;
    return mods;
}

int VirtualKey(std::uint32_t keysym) {
    // Both cases give the capital's code: XK_c and XK_C both become 'C'. The case is not lost,
    // since LayerCharacter works it out again from the modifier bits.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a) + 'A';
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym - XK_A) + 'A';
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym - XK_0) + '0';
    if (keysym >= XK_F1 && keysym <= XK_F16) return static_cast<int>(keysym - XK_F1) + kKeyF1;
    switch (keysym) {
    case XK_BackSpace: return kKeyBack;
    case XK_Tab:
    case XK_ISO_Left_Tab: return kKeyTab;
    case XK_Return:
    case XK_KP_Enter: return kKeyReturn;
    case XK_Shift_L:
    case XK_Shift_R: return kKeyShift;
    case XK_Control_L:
    case XK_Control_R: return kKeyControl;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return kKeyAlt;
    case XK_Caps_Lock: return kKeyCapsLock;
    case XK_Escape: return kKeyEscape;
    case XK_space: return kKeySpace;
    // The keypad has key symbols of its own. With Num Lock on it sends digit symbols outside XK_0
    // to XK_9, which end at the default and are typed from their text.
    case XK_Prior:
    case XK_KP_Prior: return kKeyPageUp;
    case XK_Next:
    case XK_KP_Next: return kKeyPageDown;
    case XK_End:
    case XK_KP_End: return kKeyEnd;
    case XK_Home:
    case XK_KP_Home: return kKeyHome;
    case XK_Left:
    case XK_KP_Left: return kKeyArrowLeft;
    case XK_Up:
    case XK_KP_Up: return kKeyArrowUp;
    case XK_Right:
    case XK_KP_Right: return kKeyArrowRight;
    case XK_Down:
    case XK_KP_Down: return kKeyArrowDown;
    case XK_Insert:
    case XK_KP_Insert: return kKeyInsert;
    case XK_Delete:
    case XK_KP_Delete: return kKeyDelete;
    case XK_Help: return kKeyHelp;
    default: return 0;
    }
}

// Keep in step with Translate (platform/win/queue.cpp); a test compares the two over every key.
int LayerCharacter(int key, unsigned mods) {
    // Tested first, so Alt wins over Control and Shift. The 0 makes LayerTakesKey post the key
    // alone and drop its text.
    if (mods & kModAlt) return 0;
    bool shift = (mods & kModShift) != 0;
    if (key >= 'A' && key <= 'Z') {
        // Ctrl+C gives 3, whatever Shift and Caps Lock are.
        if (mods & kModControl) return key - 'A' + 1;
        // Shift and Caps Lock cancel each other: with both on, the letter is small.
        bool upper = shift != ((mods & kModCapsLock) != 0);
        return upper ? key : key - 'A' + 'a';
    }
    if (key >= '0' && key <= '9') {
        if (mods & kModControl) return 0;
        // Indexed by the digit, so Shift+2 gives "@". Caps Lock has no effect on digits.
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[key - '0'] : key;
    }
    if (key == kKeySpace || key == kKeyReturn || key == kKeyTab || key == kKeyBack || key == kKeyEscape) return key;
    return 0;
}

namespace {

// The modifier bits after the event: the event's state is the one before it.
unsigned ModifiersAfter(const KeyEvent& e) {
    unsigned mods = ModifiersOf(e.state);
    unsigned own = 0;
    switch (e.keysym) {
    case XK_Shift_L:
    case XK_Shift_R: own = kModShift; break;
    case XK_Control_L:
    case XK_Control_R: own = kModControl; break;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: own = kModAlt; break;
    case XK_Caps_Lock:
        // the lock changes on the press; the release's state already shows the new one
        return e.press ? mods ^ kModCapsLock : mods;
    default: return mods;
    }
    // A Shift press with state 0 gives kModShift; its release, whose state still holds ShiftMask,
    // gives 0.
    return e.press ? (mods | own) : (mods & ~own);
}

// True when the key-down alone carries the key: the layer types its character (or the key types
// nothing in the layer).
bool LayerTakesKey(int key, unsigned mods, std::string_view text) {
    if (key == 0) return false;
    // LayerCharacter gives a space here, which the NUL byte would not match; TranslateKey would
    // then drop that byte as a control and the press would be lost.
    if (key == kKeySpace && (mods & kModControl)) return true;   // Ctrl+Space (its text is a NUL byte)
    int c = LayerCharacter(key, mods);
    if (c == 0 || text.empty()) return true;
    // On a layout whose digits need Shift, XK_1 comes with Shift and the text "1", while
    // LayerCharacter gives "!". The two differ, so the text is sent instead of the key.
    return text.size() == 1 && static_cast<unsigned char>(text[0]) == c;
}

}  // namespace

std::vector<Input> TranslateKey(const KeyEvent& event) {
    std::vector<Input> out;
    unsigned mods = ModifiersAfter(event);
    int key = VirtualKey(event.keysym);
    if (LayerTakesKey(key, mods, event.text)) {
        out.push_back({event.press ? kKeyDown : kKeyUp, static_cast<std::uintptr_t>(key), 1, mods});
        return out;
    }
    // Alt matters here only for keys without a code; one with a code has already gone out as a key
    // message.
    if (!event.press || (mods & kModAlt)) return out;
    std::string text;
    detail::AppendUtf8(event.text, text);
    // The bytes must be unsigned: as negative values, those from 0x80 up would fall below 32 and
    // be dropped. U+00E9 goes out as two messages, 0xC3 and 0xA9.
    for (unsigned char c : text) {
        if (c < 32 || c == 127) continue;
        out.push_back({kChar, c, 1, mods});
    }
    return out;
}

PointerInput TranslatePointer(const PointerEvent& event) {
    PointerInput r;
    // The button field means nothing for motion, so a leftover 4 or 1 there must not scroll or
    // click.
    unsigned button = event.kind == PointerKind::kMotion ? 0 : event.button;
    if (button == 4 || button == 5) {
        // A notch arrives as a press and a release; counting both would scroll twice as far.
        if (event.kind == PointerKind::kPress) r.wheel_lines = button == 4 ? -kWheelLines : kWheelLines;
        return r;
    }
    if (event.kind != PointerKind::kMotion && button != 1 && button != 3) return r;
    // held buttons after the event
    bool left = (event.state & Button1Mask) != 0, right = (event.state & Button3Mask) != 0;
    bool down = event.kind == PointerKind::kPress;
    // The state predates the event, so the button's own bit is set from the event: a left press
    // with state 0 carries kMkLButton, its release does not.
    if (button == 1) left = down;
    if (button == 3) right = down;
    std::uintptr_t keys = (left ? std::uintptr_t{kMkLButton} : 0u) | (right ? std::uintptr_t{kMkRButton} : 0u);
    if (event.state & ShiftMask) keys |= kMkShift;
    if (event.state & ControlMask) keys |= kMkControl;
    int code = kMouseMove;
    // The double click replaces the second down message and is not sent in addition to it.
    if (button == 1) code = down ? (event.double_click ? kLButtonDblClk : kLButtonDown) : kLButtonUp;
    if (button == 3) code = down ? kRButtonDown : kRButtonUp;
    r.has_message = true;
    r.message = {code, keys, PackPoint(event.client.x, event.client.y), ModifiersOf(event.state)};
    return r;
}

std::string KeysymText(std::uint32_t keysym) {
    long cp = -1;
    if ((keysym >= 0x20 && keysym < 0x7f) || (keysym >= 0xa0 && keysym <= 0xff)) cp = static_cast<long>(keysym);
    else if ((keysym & 0xff000000u) == 0x01000000u) cp = static_cast<long>(keysym & 0xffffffu);
    // Catches the -1 of a symbol that names no character, and Unicode symbols with unusable code
    // points: 0x01000009 (a tab) gives "", 0x010020AC gives the euro sign.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return "";
    std::string out;
    detail::AppendCodePoint(cp, out);
    return out;
}

bool ScrollByWheel(Handle window, int lines) {
    for (Handle h = window; h; h = Parent(h)) {
        std::string cls = ClassName(h);
        if (cls == "listbox") return ListSetTop(h, ListTop(h) + lines);
        // A single-line edit does not match, so the search goes on to its parent.
        if (cls == "edit" && (StyleOf(h) & kMultiLine)) return EditScrollLines(h, lines);
    }
    return false;
}

bool DoubleClickDetector::Press(Handle window, unsigned button, Point screen, std::uint32_t time_ms) {
    // The unsigned difference stays right across the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. Both
    // limits are inclusive.
    bool dbl = armed_ && window == window_ && button == button_ && time_ms - time_ <= kDoubleClickMs &&
               std::abs(screen.x - at_.x) <= kDoubleClickDistance && std::abs(screen.y - at_.y) <= kDoubleClickDistance;
    // A press that completes no pair becomes the first of the next one. Four quick presses in one
    // place give false, true, false, true.
    armed_ = !dbl;
    window_ = window;
    button_ = button;
    at_ = screen;
    time_ = time_ms;
    return dbl;
}

}  // namespace quillane::win::x11input
