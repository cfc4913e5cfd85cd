// platform/win/x11input/x11input.h: what the X11 renderer needs to turn X input into the window
// layer's messages, and the layer's text and cursors into X terms; all of it without a display.
//
// - Keys: a key event (key symbol, modifier state, the UTF-8 text of the lookup) becomes key-down,
//   key-up and character messages with the layer's key codes. Characters travel one UTF-8 byte a
//   message, as a UTF-8 terminal gives them to line mode.
// - Pointer: button and motion events become the layer's mouse messages; the wheel becomes lines
//   to scroll. Double clicks: DoubleClickDetector.
// - Clipboard: the layer's text (line ends CR LF) to and from the selection's UTF8_STRING
//   (line ends LF) and STRING (Latin-1).
// - Cursors: the layer's and the screen driver's shape codes (controls.h) to X font cursors.
//
// X numbers used here are the protocol's constants (key symbols, modifier masks, button numbers,
// font cursor glyphs); nothing talks to a server.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win::x11input {

// One message for the layer, without its window: the renderer posts it to the window it belongs
// to (keys: the focus window of the active top-level window; pointer: the window under the pointer
// or the capture window).
struct Input {
    int code = kNull;
    std::uintptr_t wp = 0;
    std::intptr_t lp = 0;
    unsigned mods = 0;   // Modifier bits
    bool operator==(const Input&) const = default;
};

// ----- keys -----

// The X modifier masks of an event's state as the layer's modifier bits: Shift, Lock (Caps
// Lock), Control, Mod1 (Alt). Other masks (Num Lock, the level-3 shift, buttons) are dropped.
unsigned ModifiersOf(unsigned x_state);
// The layer's key code of a key symbol: letters (either case) and digits, Return (also the
// keypad's Enter), Tab (also Shift+Tab's ISO_Left_Tab), Escape, BackSpace, space, Delete, Insert,
// Home, End, Page Up and Down, the arrows (also the keypad's with Num Lock off), Help, F1 to F16,
// Shift, Control, Alt and Caps Lock. 0: a key the layer has no code for (multimedia keys,
// punctuation, letters of other alphabets).
int VirtualKey(std::uint32_t keysym);
// The character the layer's Translate types for a key-down of KEY under MODS (0: none). The key
// translation uses it so that no character is typed twice.
int LayerCharacter(int key, unsigned mods);

// The UTF-8 text of the character a key symbol names: Latin-1 key symbols (0x20 to 0xff) and
// Unicode ones (0x1000000 + code point); "" for any other (function keys, dead keys, control).
// The renderer takes it in place of the lookup's bytes, which are in the locale's encoding.
std::string KeysymText(std::uint32_t keysym);

struct KeyEvent {
    bool press = true;          // KeyPress, else KeyRelease
    std::uint32_t keysym = 0;   // the key symbol of the lookup (shift level applied)
    unsigned state = 0;         // the event's state: the modifier masks before the event
    std::string_view text;      // the lookup's text in UTF-8 (may be empty)
};
// The messages of one key event, in posting order:
// - a key with a key code whose character (if any) the layer types itself from the key-down (the
//   lookup's text is the same, or empty): key-down or key-up alone. Keys that type nothing in the
//   layer (arrows, F-keys, Delete, Ctrl+digit, anything with Alt) drop the lookup's text (Delete's
//   DEL byte, say).
// - otherwise, on a press and without Alt, one character message a byte of the text, control
//   bytes (below 32, and 127) left out and invalid UTF-8 replaced by U+FFFD; no key message (a
//   key code whose layer character differs from the keyboard's, as on layouts whose digits need
//   Shift, is not posted, so nothing is typed twice or wrongly).
// - nothing for a key with neither code nor text (multimedia keys).
// The messages' modifier bits are those after the event: a Shift press carries Shift, its release
// does not; a Caps Lock press turns the lock bit over.
std::vector<Input> TranslateKey(const KeyEvent& event);

// ----- pointer -----

enum class PointerKind { kPress, kRelease, kMotion };
struct PointerEvent {
    PointerKind kind = PointerKind::kMotion;
    unsigned button = 0;        // X button number of a press or release: 1 left, 2 middle, 3 right,
                                // 4 and 5 the wheel up and down, 6 and 7 sideways
    unsigned state = 0;         // the event's state: modifier and button masks before the event
    Point client;               // in the client area of the window the message goes to
    bool double_click = false;  // a left press that DoubleClickDetector called a double click
                                // (and whose window's class takes double clicks)
};
// Lines a wheel notch scrolls.
constexpr int kWheelLines = 3;
struct PointerInput {
    bool has_message = false;
    Input message;              // wp: kMk... bits after the event; lp: PackPoint(client)
    int wheel_lines = 0;        // non-zero for a wheel notch: -kWheelLines up, +kWheelLines down
};
// Left and right buttons: down, up (left also double click); motion: kMouseMove. The middle
// button and the sideways wheel give nothing; a wheel notch gives lines to scroll (on its press
// only).
PointerInput TranslatePointer(const PointerEvent& event);
// Scrolls the list box or multi-line edit at WINDOW, or the nearest ancestor that is one, by
// LINES (positive: towards the end). False when there is none.
bool ScrollByWheel(Handle window, int lines);

// Double clicks: a press of the same button in the same window within kDoubleClickMs of the
// previous press and within kDoubleClickDistance pixels of it in either direction. The press after
// a double click starts again (a third press is a single one). Times are the server's
// millisecond stamps, which wrap at 2^32.
constexpr std::uint32_t kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;
class DoubleClickDetector {
public:
    // True when this press completes a double click.
    bool Press(Handle window, unsigned button, Point screen, std::uint32_t time_ms);
    // Forgets the last press (a lost grab, a destroyed window).
    void Reset() { armed_ = false; }

private:
    bool armed_ = false;
    Handle window_ = 0;
    unsigned button_ = 0;
    Point at_;
    std::uint32_t time_ = 0;
};

// ----- clipboard -----

// Targets the program offers as selection owner, in this order.
extern const char* const kSelectionTargets[3];   // "TARGETS", "UTF8_STRING", "STRING"
// How long a paste waits for the owner's answer.
constexpr int kPasteTimeoutMs = 1000;
// The layer's text (CR LF line ends, UTF-8) as UTF8_STRING: CR LF becomes LF.
std::string ToUtf8String(std::string_view layer_text);
// The same as STRING: Latin-1, LF line ends; a character outside Latin-1 becomes "?".
std::string ToLatin1String(std::string_view layer_text);
// Selection data to the layer's text. Both stop at a NUL byte and turn a LF that no CR precedes
// into CR LF; UTF8_STRING's invalid sequences become U+FFFD, STRING's bytes are Latin-1.
std::string FromUtf8String(std::string_view data);
std::string FromLatin1String(std::string_view data);
// The owner's answer to a request for TARGET (UTF8_STRING or STRING); false for other targets
// (TARGETS is answered with kSelectionTargets by the renderer).
bool SelectionData(std::string_view target, std::string_view layer_text, std::string& data);
// Which target to ask an owner for, from the names of the targets it offers: UTF8_STRING before
// STRING; kNone when it offers neither (the clipboard "holds no text").
enum class TextTarget { kNone, kUtf8String, kString };
TextTarget ChooseTextTarget(const std::vector<std::string>& offered);
// Selection data of TARGET as the layer's text.
std::string FromSelection(TextTarget target, std::string_view data);

// ----- cursors -----

// The X font cursor glyph (X11/cursorfont.h) of a shape code: the screen driver's table 0 to 16
// (arrow, cross, up arrow, hourglass, slashed circle, sizing arrows, text beam, help ...), which
// the layer's arrow (0) and busy (5) share; any other code is the arrow.
unsigned FontCursorOf(int shape);

}  // namespace quillane::win::x11input
