// platform/win/x11/input.cpp: keyboard and pointer events of the program's X windows as the
// layer's messages, the bell and the cursors. The translations themselves are x11input's.
//
// - Keys go to the layer's focus window when it lies in the top-level window the event came to,
//   else to that top-level window; the pointer's messages go to the capture window, else to the
//   window under the pointer, in its client coordinates.
// - A top-level window that is disabled (a modal dialog or message box runs) refuses presses and
//   keys with a beep; events for X windows the renderer does not show are dropped.
// - There is no window manager: a press gives its top-level window the X input focus, and so does
//   a window the layer activates. The X server's implicit grab keeps the pointer's events coming
//   while a button is held, so the capture window sees them outside its window too.
// - Open pop-up menus and the tool tip's timer take their events first (popup.cpp).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "platform/win/x11/x11internal.h"
#include "platform/win/x11input/x11input.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace quillane::win::x11::detail {

using quillane::win::detail::Find;
using quillane::win::detail::Lower;
using quillane::win::detail::S;

namespace {

struct InputState {
    Display* display = nullptr;
    x11input::DoubleClickDetector clicks;
    std::map<int, Cursor> cursors;        // font cursors by shape code
    std::map<Window, int> defined;        // the shape each X window shows
    Handle focused_top = 0;               // the top-level window last given the X input focus
    Handle under = 0;                     // the window the pointer is over
    bool button_held = false;
};

InputState& I() {
    static InputState state;
    return state;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }   // a window destroyed meanwhile, a lost race

void Bell(int, int) {
    if (I().display) {
        XBell(I().display, 0);
        XFlush(I().display);
    }
}

bool ChainEnabled(Handle h) {
    for (const auto* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

bool TakesDoubleClicks(Handle h) {
    auto it = S().classes.find(Lower(ClassName(h)));
    return it != S().classes.end() && it->second.info.double_clicks;
}

// The UTF-8 text of a key event: the character its key symbol names, else the lookup's bytes
// (control characters such as Ctrl+C's).
std::string KeyText(XKeyEvent& e, KeySym& sym) {
    char buf[32];
    const int n = XLookupString(&e, buf, sizeof buf, &sym, nullptr);
    if (!(e.state & ControlMask)) {
        std::string text = x11input::KeysymText(static_cast<std::uint32_t>(sym));
        if (!text.empty()) return text;
    }
    return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

// ----- edits: the caret where the pointer presses, selection by dragging and by double click -----

// The byte offset in edit H nearest to the client point P, on the lines as the painter lays them
// out (text 2 pixels in; a single line centred, multiple lines from 1 pixel down).
int EditOffsetAt(Handle h, Point p) {
    const auto* w = Find(h);
    const std::string& t = w->text;
    const FontSpec font = FontSpecOf(w->font);
    FontProvider& fp = CurrentFontProvider();
    const int line_h = std::max(1, fp.Metrics(font).height);
    int line = 0;
    if (w->style & kMultiLine) {
        line = std::max(0, w->first_line + std::max(0, p.y - 1) / line_h);
        if (w->first_x > 0) p.x += std::min(w->first_x, EditScrollRange(h));
    } else {
        p.x += w->first_x;
    }
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t nl = t.find('\n', start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    std::size_t end = t.find_first_of("\r\n", start);
    if (end == std::string::npos) end = t.size();
    int best = static_cast<int>(start), best_d = std::abs(p.x - 2);
    for (std::size_t i = start; i < end;) {
        std::size_t next = i + 1;
        while (next < end && (static_cast<unsigned char>(t[next]) & 0xc0) == 0x80) ++next;
        const int width = fp.TextWidth(font, std::string_view(t).substr(start, next - start));
        const int d = std::abs(p.x - 2 - width);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(next);
        }
        i = next;
    }
    return best;
}

struct EditDrag {
    Handle edit = 0;
    int anchor = 0;
};
EditDrag& Drag() {
    static EditDrag drag;
    return drag;
}

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

void EditPressed(Handle target, Point client, bool double_click) {
    Drag() = EditDrag{};
    if (ClassName(target) != "edit") return;
    const int at = EditOffsetAt(target, client);
    if (double_click) {
        const std::string& t = Find(target)->text;
        int a = at, b = at;
        while (a > 0 && IsWordByte(t[static_cast<std::size_t>(a - 1)])) --a;
        while (b < static_cast<int>(t.size()) && IsWordByte(t[static_cast<std::size_t>(b)])) ++b;
        EditSetSel(target, a, b);
        return;
    }
    EditSetSel(target, at, at);
    Drag() = EditDrag{target, at};
}

void EditDragged(Handle target, Point client) {
    if (Drag().edit != target || !IsWindow(target)) return;
    EditSetSel(target, Drag().anchor, EditOffsetAt(target, client));
}

// ----- scroll bars of lists and multi-line edits: arrows, page areas and the thumb -----

struct Bar {
    int pos = 0, range = 0, page = 1;
    int step = 1;   // what an arrow scrolls: a line, or (across) a character's width in pixels
};
// The bar's numbers as the painter draws them: the vertical bar's in lines, the horizontal bar's
// (a multi-line edit's) in pixels; false for a window without that bar.
bool BarOf(Handle h, bool vertical, Bar& b) {
    const std::uint32_t style = StyleOf(h);
    if (!(style & (vertical ? kVScroll : kHScroll))) return false;
    const std::string cls = ClassName(h);
    const Rect client = ClientRect(h);
    if (!vertical) {
        if (cls != "edit" || !(style & kMultiLine)) return false;
        const int wide = EditWidestLine(h) + 4;
        const int average = CurrentFontProvider().Metrics(FontSpecOf(FontOf(h))).average_width;
        b = {std::clamp(EditFirstPixel(h), 0, std::max(0, wide - client.Width())), wide, std::max(1, client.Width()),
             std::max(1, average)};
        return true;
    }
    if (cls == "listbox") {
        b = {ListTop(h), ListCount(h), std::max(1, client.Height() / std::max(1, ListItemHeight(h)))};
        return true;
    }
    if (cls == "edit" && (style & kMultiLine)) {
        b = {EditFirstVisibleLine(h), EditLineCount(h), EditVisibleLines(h)};
        return true;
    }
    return false;
}

struct ThumbDrag {
    Handle window = 0;
    bool vertical = true;
    int grip = 0;   // where in the thumb it was taken
};
ThumbDrag& Thumb() {
    static ThumbDrag drag;
    return drag;
}

// Track length, thumb length and thumb offset of bar B LENGTH long (the client area's side).
void ThumbOf(const Bar& b, int length, int& track, int& thumb, int& at) {
    const int a = kScrollBarSize;
    track = length - 2 * a;
    thumb = std::max(8, track * b.page / std::max(1, b.range));
    at = (track - thumb) * std::clamp(b.pos, 0, std::max(0, b.range - b.page)) / std::max(1, b.range - b.page);
}

void ScrollBy(Handle h, bool vertical, int amount) {
    if (vertical) x11input::ScrollByWheel(h, amount);
    else EditScrollPixels(h, amount);
}

// A left press on the scroll bar of a list or multi-line edit (right of its client area, or below
// it): true when it was one (the control gets no press then).
bool ScrollBarPressed(Handle h, Point client) {
    Thumb() = ThumbDrag{};
    const Rect area = ClientRect(h);
    Bar b;
    bool vertical = true;
    if (client.x >= area.Width() && BarOf(h, true, b)) {
        if (client.y < 0 || client.y >= area.Height()) return true;
    } else if (client.y >= area.Height() && BarOf(h, false, b)) {
        vertical = false;
        if (client.x < 0 || client.x >= area.Width()) return true;
    } else {
        return false;
    }
    const int a = kScrollBarSize, length = vertical ? area.Height() : area.Width();
    const int along = vertical ? client.y : client.x;
    const int page = std::max(b.step, vertical ? b.page - 1 : b.page - b.step);   // a page less a line
    int amount = 0;
    if (along < a) {
        amount = -b.step;
    } else if (along >= length - a) {
        amount = b.step;
    } else if (b.range > b.page) {
        int track = 0, thumb = 0, at = 0;
        ThumbOf(b, length, track, thumb, at);
        const int t = along - a;
        if (t < at) amount = -page;
        else if (t >= at + thumb) amount = page;
        else Thumb() = ThumbDrag{h, vertical, t - at};
    }
    if (amount) ScrollBy(h, vertical, amount);
    return true;
}

void ThumbDragged(Handle h, Point client) {
    Bar b;
    const bool vertical = Thumb().vertical;
    if (Thumb().window != h || !IsWindow(h) || !BarOf(h, vertical, b) || b.range <= b.page) return;
    const Rect area = ClientRect(h);
    int track = 0, thumb = 0, at = 0;
    ThumbOf(b, vertical ? area.Height() : area.Width(), track, thumb, at);
    const int want = std::clamp((vertical ? client.y : client.x) - kScrollBarSize - Thumb().grip, 0,
                                std::max(0, track - thumb));
    const int pos = track > thumb ? (want * (b.range - b.page) + (track - thumb) / 2) / (track - thumb) : 0;
    if (pos != b.pos) ScrollBy(h, vertical, pos - b.pos);
}

void GiveFocus(Handle top, Time time) {
    const Window xw = XWindowOf(top);
    if (!xw) return;
    // a window a window manager has not mapped yet cannot take it: the next refresh tries again
    XWindowAttributes a{};
    if (!XGetWindowAttributes(I().display, xw, &a) || a.map_state != IsViewable) return;
    XSetInputFocus(I().display, xw, RevertToParent, time);
    I().focused_top = top;
}

void Key(XKeyEvent& e) {
    const Handle top = TopOfXWindow(e.window);
    if (!top || !IsWindow(top)) return;
    KeySym sym = NoSymbol;
    const std::string text = KeyText(e, sym);
    if (PopupKey(e.type == KeyPress, static_cast<std::uint32_t>(sym), x11input::ModifiersOf(e.state))) return;
    // the menu keys of a window without a menu bar (the print window) open the menus of its
    // owner, else of the shown window that has them (the main window)
    Handle bar_top = top;
    if (const auto* t = Find(top); t && !t->menu_bar && t->class_key != kDialogClass) {
        if (Find(t->owner) && Find(t->owner)->menu_bar) {
            bar_top = t->owner;
        } else {
            for (Handle other : Children(0))
                if (Find(other) && Find(other)->menu_bar && IsVisible(other)) {
                    bar_top = other;
                    break;
                }
        }
    }
    if (ChainEnabled(bar_top) &&
        BarKey(bar_top, e.type == KeyPress, static_cast<std::uint32_t>(sym), x11input::ModifiersOf(e.state)))
        return;
    if (!ChainEnabled(top)) {
        if (e.type == KeyPress) Beep(0, 0);
        return;
    }
    Handle target = top;
    const Handle focus = Focus();
    if (focus && (focus == top || IsDescendant(top, focus))) target = focus;
    x11input::KeyEvent k;
    k.press = e.type == KeyPress;
    k.keysym = static_cast<std::uint32_t>(sym);
    k.state = e.state;
    k.text = text;
    for (const x11input::Input& in : x11input::TranslateKey(k)) Post(target, in.code, in.wp, in.lp, in.mods);
}

void Pointer(const XEvent& e) {
    x11input::PointerEvent p;
    Window xw = 0;
    Point screen;
    Time time = CurrentTime;
    if (e.type == MotionNotify) {
        p.kind = x11input::PointerKind::kMotion;
        p.state = e.xmotion.state;
        xw = e.xmotion.window;
        screen = {e.xmotion.x_root, e.xmotion.y_root};
        time = e.xmotion.time;
    } else {
        p.kind = e.type == ButtonPress ? x11input::PointerKind::kPress : x11input::PointerKind::kRelease;
        p.button = e.xbutton.button;
        p.state = e.xbutton.state;
        xw = e.xbutton.window;
        screen = {e.xbutton.x_root, e.xbutton.y_root};
        time = e.xbutton.time;
    }
    const bool press = p.kind == x11input::PointerKind::kPress;
    if (press) I().button_held = true;
    if (p.kind == x11input::PointerKind::kRelease) I().button_held = false;
    if (!TopOfXWindow(xw)) return;
    if (PopupPointer(p.kind, p.button, screen)) return;
    TipPointer(p.kind, screen);
    Handle target = Capture();
    if (!IsWindow(target)) target = WindowAt(screen);
    if (!target) return;
    const Handle top = TopLevelOf(target);
    I().under = target;
    if (!ChainEnabled(top)) {
        if (press) Beep(0, 0);
        return;
    }
    if (press && top != I().focused_top) GiveFocus(top, time);
    if (!ChainEnabled(target)) return;   // a disabled control takes nothing
    p.client = ScreenToClient(target, screen);
    if (press && p.button == Button1 && ScrollBarPressed(target, p.client)) return;
    if (p.kind == x11input::PointerKind::kMotion && (p.state & Button1Mask) && Thumb().window) {
        ThumbDragged(Thumb().window, ScreenToClient(Thumb().window, screen));
        return;
    }
    if (p.kind == x11input::PointerKind::kRelease && Thumb().window) {
        Thumb() = ThumbDrag{};
        return;
    }
    if (press && p.button == Button1)
        p.double_click = I().clicks.Press(target, p.button, screen, static_cast<std::uint32_t>(time)) &&
                         TakesDoubleClicks(target);
    if (press && p.button == Button1) EditPressed(target, p.client, p.double_click);
    if (p.kind == x11input::PointerKind::kMotion && (p.state & Button1Mask)) EditDragged(target, p.client);
    const x11input::PointerInput in = x11input::TranslatePointer(p);
    if (in.has_message) Post(target, in.message.code, in.message.wp, in.message.lp, in.message.mods);
    if (in.wheel_lines) x11input::ScrollByWheel(target, in.wheel_lines);
}

Cursor CursorFor(int shape) {
    auto it = I().cursors.find(shape);
    if (it != I().cursors.end()) return it->second;
    const Cursor c = XCreateFontCursor(I().display, x11input::FontCursorOf(shape));
    I().cursors[shape] = c;
    return c;
}

}  // namespace

void HandleInput(const XEvent& event) {
    if (!I().display) return;
    XEvent e = event;
    switch (e.type) {
    case KeyPress:
    case KeyRelease: Key(e.xkey); break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: Pointer(e); break;
    case LeaveNotify:
        TipPointer(x11input::PointerKind::kMotion, Point{-1, -1});
        if (e.xcrossing.mode == NotifyGrab) {
            // another program grabbed the pointer: no release will come, so nothing stays held
            I().clicks.Reset();
            I().button_held = false;
            Thumb() = ThumbDrag{};
            if (Capture()) ReleaseCapture();
        }
        break;
    case FocusIn:
        // a window manager moved the keyboard (a new window mapped, a window gone): the layer's
        // active window gets it back at the next refresh when it is another
        if (e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab)
            if (const Handle top = TopOfXWindow(e.xfocus.window); top && IsWindow(top)) I().focused_top = top;
        break;
    case FocusOut:
        if (e.xfocus.mode == NotifyGrab) I().clicks.Reset();   // another program grabbed the keyboard
        break;
    case MappingNotify:   // another keyboard layout: the key symbols of the lookups change
        XRefreshKeyboardMapping(&e.xmapping);
        break;
    case SelectionRequest:
    case SelectionClear:
    case SelectionNotify: ClipboardEvent(e); break;
    default: break;
    }
}

void InputOpened(Display* display) {
    InputState& s = I();
    if (s.display != display) s = InputState();
    s.display = display;
    s.defined.clear();
    s.focused_top = 0;
    XSetErrorHandler(&IgnoreErrors);
    SetBeepSounder(&Bell);
    ClipboardOpened(display);
    PopupOpened();
}

void InputClosed() {
    SetBeepSounder(nullptr);
    ClipboardClosed();
    PopupClosed();
    I().defined.clear();
    I().focused_top = 0;
}

int CursorShownOn(Handle top) {
    const Window xw = XWindowOf(top);
    auto it = I().defined.find(xw);
    return xw && it != I().defined.end() ? it->second : -1;
}

void AfterRefresh() {
    InputState& s = I();
    if (!s.display) return;
    // the window the layer activated gets the keyboard (no window manager does it)
    const Handle active = Active();
    if (active && active != s.focused_top && XWindowOf(active) && !s.button_held) GiveFocus(active, CurrentTime);
    // cursors: the layer's shape (busy) everywhere; with the arrow, a window class's own shape
    const int shape = S().cursor;   // the layer's CursorShape(), a macro's name in X.h
    ForEachShownTop([&](Handle top, Window xw) {
        int want = shape;
        if (want == kCursorArrow) {
            // the class cursor of the window the pointer is over (or that holds the capture)
            Handle who = IsWindow(Capture()) ? Capture() : I().under;
            if (!IsWindow(who) || TopLevelOf(who) != top) who = top;
            const int own = ClassCursor(who);
            if (own > 0) want = own;
        }
        auto it = s.defined.find(xw);
        if (it != s.defined.end() && it->second == want) return;
        XDefineCursor(s.display, xw, CursorFor(want));
        s.defined[xw] = want;
    });
    TipTick();
}

}  // namespace quillane::win::x11::detail
