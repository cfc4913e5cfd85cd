// graphics/devices/windows/wsinput.cpp: graphic input in the graphics windows: the window
// procedure's keys, characters, mouse and close/destroy messages, the input loop with its rubber
// bands (WSINPT), polling the mouse (WSPOLL) and the echo points (WSECHO).
//
// The window procedure records one event a message (kind and value, and for the mouse its position,
// window and buttons); the loop clears the kind before each message it dispatches and looks at what
// the message left. A rubber band is drawn inverted on the window and on its back buffer, so that
// drawing it again erases it from both and a paint in between shows it as it stands.
#include <algorithm>
#include <cmath>

#include "graphics/devices/windows/ws_state.h"
#include "platform/win/controls.h"
#include "platform/win/draw.h"

namespace quillane {
namespace ws_detail {

bool InputMessage(win::Handle window, int n, int message, std::uintptr_t wp, std::intptr_t lp) {
    State& s = Ws();
    auto mouse = [&](std::int32_t kind) {
        s.mouse_x = win::PointX(lp);
        s.mouse_y = win::PointY(lp);
        s.mouse_window = window;
        s.mouse_slot = n;
        s.event_kind = kind;
    };
    switch (message) {
    case win::kKeyDown:
        if (wp >= 33 && wp <= 47) {
            s.event_kind = 10;
            s.event_value = static_cast<std::int32_t>(wp);
        } else if (wp >= 112 && wp <= 127) {
            s.event_kind = 9;
            s.event_value = static_cast<std::int32_t>(wp) - 111;
        } else {
            return false;
        }
        return true;
    case win::kChar:
        if (wp > 255) return true;   // not a character of ours: dropped
        if (wp == 22) {
            // Ctrl+V: the clipboard's text comes back as typed characters (a Ctrl+V inside it
            // would paste again without end, so it is left out).
            for (unsigned char c : win::ClipboardText())
                if (c != 22) win::Post(window, win::kChar, c, 1);
            return true;
        }
        s.event_kind = 7;
        s.event_value = static_cast<std::int32_t>(wp);
        return true;
    case win::kMouseMove:
        mouse(5);
        s.left_button = (wp & win::kMkLButton) ? 1 : 0;
        s.right_button = (wp & win::kMkRButton) ? 1 : 0;
        return true;
    case win::kLButtonDown:
    case win::kLButtonUp:
    case win::kRButtonDown:
    case win::kRButtonUp: {
        const bool left = message == win::kLButtonDown || message == win::kLButtonUp;
        const bool down = message == win::kLButtonDown || message == win::kRButtonDown;
        mouse(down ? 3 : 4);
        (left ? s.left_button : s.right_button) = down ? 1 : 0;
        s.event_value = left ? 1 : 2;
        return true;
    }
    case kWsCloseAsked:
    case kWsDestroyed:
        s.event_kind = static_cast<std::int32_t>(wp);
        s.event_value = static_cast<std::int32_t>(lp);
        return true;
    default:
        return false;
    }
}

}  // namespace ws_detail

using namespace ws_detail;

namespace {

// Cursor shape codes of the loop: cross, up arrow, four-way sizing.
constexpr std::int32_t kCross = 1, kUpArrow = 3, kFourWay = 14;

// Gives every listed window whose cursor code is negative the class cursor SHAPE (and the cursor
// itself when it is the active window).
void ListCursor(const std::int32_t* list, std::int32_t count, std::int32_t shape) {
    for (std::int32_t i = 0; i < count; ++i) {
        Slot* s = SlotOf(list[i]);
        if (!s || s->cursor >= 0) continue;
        win::SetClassCursor(s->handle, shape);
        if (win::Active() == s->handle) win::SetCursorShape(shape);
    }
}

// The band as it stands, drawn (or erased: the same drawing again) on the band window and its back
// buffer in inverting mode.
void DrawBand() {
    State& st = Ws();
    Slot* s = SlotOf(st.band_window);
    if (!s) return;
    for (win::DcId dc : {s->window_dc, s->back_dc}) {
        if (!dc) continue;
        if (st.band_echo == 7) {
            const win::DrawMode mode = win::SetDrawMode(dc, win::DrawMode::kInvert);
            const win::Pen pen = win::SetPen(dc, win::Pen{});
            const win::Point line[2] = {{st.anchor_x, st.anchor_y}, {st.band_x, st.band_y}};
            win::Polyline(dc, line);
            win::SetPen(dc, pen);
            win::SetDrawMode(dc, mode);
        } else {
            win::FocusRect(dc, {st.anchor_x, st.anchor_y, st.band_x, st.band_y});
        }
    }
}

// Ends a band in progress: erased, the capture released.
void EndBand() {
    State& st = Ws();
    if (!st.band) return;
    DrawBand();
    st.band = false;
    win::ReleaseCapture();
}

// The 1-based place of window N in the list, 0 when it is not listed.
std::int32_t PlaceOf(std::int32_t n, const std::int32_t* list, std::int32_t count) {
    if (n < 1) return 0;
    for (std::int32_t i = 0; i < count; ++i)
        if (list[i] == n) return i + 1;
    return 0;
}

struct Outcome {
    bool done = false;
    std::int32_t x = 0, y = 0, x0 = 0, y0 = 0;
    std::int32_t value = 0, kind = 0, extra = 0, position = 0;
};

// What the event the last message left means to the loop.
void Consider(std::int32_t echo, const std::int32_t options[3], const float start[2], const std::int32_t* list,
              std::int32_t count, Outcome& out) {
    State& st = Ws();
    const std::int32_t place = PlaceOf(st.mouse_slot, list, count);
    if (st.event_kind == 0 || (!st.band && place == 0)) return;
    const bool rubber = echo == 7 || echo == 8;
    auto finish = [&](std::int32_t kind, std::int32_t value, std::int32_t extra) {
        out.done = true;
        out.kind = kind;
        out.value = value;
        out.extra = extra;
        out.x = st.mouse_x;
        out.y = st.mouse_y;
        out.position = place;
    };
    switch (st.event_kind) {
    case 3:
        if (echo == 0 && options[2] == 1) {
            finish(1, st.event_value, 1);
        } else if (rubber && !st.band) {
            Slot* s = SlotOf(st.mouse_slot);
            if (!s) return;
            st.band = true;
            st.band_echo = echo;
            st.band_window = st.mouse_slot;
            st.anchor_x = st.mouse_x;
            st.anchor_y = st.mouse_y;
            if (options[0] != 0) {
                const win::Rect c = win::ClientRect(s->handle);
                const float side = static_cast<float>(std::min(c.Width() - 1, c.Height() - 1));
                st.anchor_x = static_cast<std::int32_t>(std::clamp(side * start[0], -1.0e9f, 1.0e9f));
                st.anchor_y = static_cast<std::int32_t>(std::clamp((c.Height() - 1) - side * start[1], -1.0e9f, 1.0e9f));
            }
            st.band_x = echo == 7 ? st.mouse_x : st.anchor_x;
            st.band_y = echo == 7 ? st.mouse_y : st.anchor_y;
            win::SetCapture(s->handle);
            DrawBand();
        }
        return;
    case 4:
        if (echo <= 0) {
            finish(1, st.event_value, 0);
        } else if (rubber && st.band) {
            EndBand();
            out.done = true;
            out.kind = 1;
            out.value = st.event_value;
            out.extra = 0;
            out.x = st.band_x;
            out.y = st.band_y;
            out.x0 = st.anchor_x;
            out.y0 = st.anchor_y;
            out.position = PlaceOf(st.band_window, list, count);
        }
        return;
    case 5:
        if (!st.band) {
            if (options[1] == 1) finish(5, 0, 0);
            return;
        }
        if (Slot* s = SlotOf(st.band_window)) {
            const win::Rect c = win::ClientRect(s->handle);
            DrawBand();
            st.band_x = std::clamp(st.mouse_x, 0, std::max(0, c.Width() - 1));
            st.band_y = std::clamp(st.mouse_y, 0, std::max(0, c.Height() - 1));
            DrawBand();
        }
        return;
    case 7:
        if (!st.band) finish(2, st.event_value, 0);
        return;
    case 9:
        if (!st.band) finish(3, st.event_value, 0);
        return;
    case 10:
        if (!st.band) finish(4, st.left_button + 2 * st.right_button, st.event_value);
        return;
    case 98:
    case 99:
        if (st.window_events) {
            finish(13, st.event_value, 0);
            out.position = st.event_value;
        }
        return;
    default:
        return;
    }
}

// The first window (in slot order) with news for the driver, while window events are on.
bool WindowEvent(Outcome& out) {
    State& st = Ws();
    if (!st.window_events) return false;
    for (int n = 1; n <= kWindows; ++n) {
        Slot* s = SlotOf(n);
        if (!s || s->state <= 0) continue;
        if (s->state > 9) {
            out.kind = 13;
        } else {
            out.kind = s->state == 1 ? 11 : 12;
            s->state = 0;
        }
        out.done = true;
        out.value = n;
        out.extra = 0;
        out.position = n;
        return true;
    }
    return false;
}

}  // namespace

void WSPOLL(std::int32_t& x, std::int32_t& y, std::int32_t& window, std::int32_t mode, std::int32_t& button) {
    State& st = Ws();
    win::Message m;
    while (win::Peek(m, 0, 0, 0, true)) {
        win::Translate(m);
        win::Dispatch(m);
    }
    x = st.mouse_x;
    y = st.mouse_y;
    window = SlotOf(st.mouse_slot) ? st.mouse_slot : 0;
    if (mode == 1) button = st.left_button;
    if (mode == 2) button = st.right_button;
}

void WSINPT(std::int32_t echo, const std::int32_t options[3], const float start[2], const std::int32_t* list,
            std::int32_t count, std::int32_t& x, std::int32_t& y, std::int32_t& x0, std::int32_t& y0,
            std::int32_t result[4], std::int32_t& position) {
    State& st = Ws();
    count = list ? std::clamp(count, 0, kWindows) : 0;
    // 1. The cursor by echo type.
    ListCursor(list, count, echo > 0 ? kCross : echo == 0 ? kUpArrow : kFourWay);
    // 2. Batches of messages until one ends the input; 3. window events after each batch.
    st.event_kind = 0;
    st.band = false;
    Outcome out;
    for (bool first = true;; first = false) {
        if (!first && !win::WaitMessage()) break;   // headless: nothing can come any more
        bool took = false;
        win::Message m;
        while (!out.done && win::Peek(m, 0, 0, 0, true)) {
            took = true;
            win::Translate(m);
            st.event_kind = 0;
            win::Dispatch(m);
            Consider(echo, options, start, list, count, out);
        }
        Outcome event;
        if (WindowEvent(event)) out = event;
        if (out.done) break;
        if (!first && !took) break;   // only a quit is waiting: it is the outer loop's
    }
    EndBand();
    // 4. The arrow back; the modifier bits as they are now.
    ListCursor(list, count, 0);
    x = out.x;
    y = out.y;
    x0 = out.x0;
    y0 = out.y0;
    result[0] = out.value;
    result[1] = out.kind;
    result[2] = static_cast<std::int32_t>(win::KeyModifiers() & 15u);
    result[3] = out.extra;
    position = out.position;
}

void WSECHO(const std::int32_t* x, const std::int32_t* y, std::int32_t count) {
    State& st = Ws();
    st.echo_x.clear();
    st.echo_y.clear();
    for (std::int32_t i = 0; x && y && i < count; ++i) {
        st.echo_x.push_back(x[i]);
        st.echo_y.push_back(y[i] == INT32_MIN ? INT32_MAX : -y[i]);
    }
}

}  // namespace quillane
