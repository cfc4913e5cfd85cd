// platform/win/queue.cpp: the one message queue: send, post, quit, get, peek, translate and
// dispatch; key states and the hot key.
//
// Get takes, in this order: a posted message; the quit message; a paint for an invalid visible
// window (its invalid mark is taken off then, so a procedure that ignores paints cannot loop); the
// next test-script line; an event from the renderer. Headless, with nothing of these left, the loop
// ends with a report instead of waiting.
#include <algorithm>

#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

bool IsInputCode(int code) {
    return code == kKeyDown || code == kKeyUp || code == kChar || (code >= kMouseMove && code <= kRButtonUp);
}

// What taking an input message does to the key state and the active window.
void TakeInput(Message& msg) {
    State& s = S();
    if (!IsInputCode(msg.code)) return;
    s.mods = msg.mods;
    if (msg.code == kKeyDown || msg.code == kKeyUp) {
        if (msg.wp < s.keys.size()) s.keys[msg.wp] = (msg.code == kKeyDown);
        if (msg.code == kKeyDown && msg.wp == kKeyEscape && (msg.mods & kModShift) && Find(s.hot_key_window)) {
            msg = Message{s.hot_key_window, kHotKey, static_cast<std::uintptr_t>(s.hot_key_id), 0, msg.mods};
            return;
        }
    }
    if (msg.code == kLButtonDown || msg.code == kRButtonDown || msg.code == kLButtonDblClk) {
        Handle top = TopLevelOf(msg.window);
        if (top && top != s.active) SetActive(top);
    }
}

// Paint for the first invalid visible window: top-level windows in creation order, each before its
// children.
Handle FirstInvalid(const std::vector<Handle>& list) {
    for (Handle h : list) {
        WindowRec* w = Find(h);
        if (!w || !(w->style & kVisible)) continue;
        if (w->invalid) return h;
        if (Handle c = FirstInvalid(w->children)) return c;
    }
    return 0;
}

}  // namespace

namespace detail {
// The loop's next message; LOOP names the loop in a report.
bool GetNext(Message& msg, const std::string& loop) {
    State& s = S();
    if (s.events) s.events->Poll();
    for (;;) {
        if (!s.queue.empty()) {
            msg = s.queue.front();
            s.queue.pop_front();
            TakeInput(msg);
            return msg.code != kQuit;
        }
        if (s.quit_posted) {
            s.quit_posted = false;
            msg = Message{0, kQuit, static_cast<std::uintptr_t>(s.quit_code), 0, s.mods};
            return false;
        }
        if (Handle h = FirstInvalid(s.top_levels)) {
            Find(h)->invalid = false;
            msg = Message{h, kPaint, 0, 0, s.mods};
            return true;
        }
        if (ScriptStep()) continue;
        if (s.events && s.events->WaitForEvents()) continue;
        LoopReport(loop + ": queue empty and script used up");
        msg = Message{};
        return false;
    }
}
}  // namespace detail

std::intptr_t Send(Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Need(window, "Send");
    if (!w) return 0;
    Proc proc = w->proc;   // the procedure may replace itself or destroy the window
    if (!proc) return DefProc(window, code, wp, lp);
    return proc(window, code, wp, lp);
}

bool Post(Handle window, int code, std::uintptr_t wp, std::intptr_t lp, unsigned mods) {
    if (window != 0 && !Need(window, "Post")) return false;
    S().queue.push_back(Message{window, code, wp, lp, mods});
    return true;
}

void PostQuit(int exit_code) {
    S().quit_posted = true;
    S().quit_code = exit_code;
}

bool Get(Message& msg) { return GetNext(msg, "main loop"); }

bool Peek(Message& msg, Handle window, int first, int last, bool remove) {
    if (EventSource* events = S().events) events->Poll();
    auto& q = S().queue;
    bool any_code = first == 0 && last == 0;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (window && it->window != window) continue;
        if (!any_code && (it->code < first || it->code > last)) continue;
        msg = *it;
        if (remove) {
            q.erase(it);
            TakeInput(msg);
        }
        return true;
    }
    // as in Get, a paint comes when nothing else does
    if (any_code || (first <= kPaint && kPaint <= last)) {
        Handle h = FirstInvalid(S().top_levels);
        if (h && (!window || window == h)) {
            if (remove) Find(h)->invalid = false;
            msg = Message{h, kPaint, 0, 0, S().mods};
            return true;
        }
    }
    return false;
}

bool Translate(const Message& msg) {
    if (msg.code != kKeyDown || (msg.mods & kModAlt)) return false;
    int key = static_cast<int>(msg.wp);
    bool shift = (msg.mods & kModShift) != 0;
    int ch = 0;
    if (key >= 'A' && key <= 'Z') {
        if (msg.mods & kModControl) {
            ch = key - 'A' + 1;
        } else {
            bool upper = shift != ((msg.mods & kModCapsLock) != 0);
            ch = upper ? key : key - 'A' + 'a';
        }
    } else if (key >= '0' && key <= '9' && !(msg.mods & kModControl)) {
        static const char shifted[] = ")!@#$%^&*(";
        ch = shift ? shifted[key - '0'] : key;
    } else if (key == kKeySpace || key == kKeyReturn || key == kKeyTab || key == kKeyBack || key == kKeyEscape) {
        ch = key;
    }
    if (ch == 0) return false;
    // the character comes next, before anything posted after the key
    S().queue.push_front(Message{msg.window, kChar, static_cast<std::uintptr_t>(ch), 1, msg.mods});
    return true;
}

std::intptr_t Dispatch(const Message& msg) {
    if (!Find(msg.window)) return 0;
    return Send(msg.window, msg.code, msg.wp, msg.lp);
}

bool WaitMessage() {
    State& s = S();
    if (s.events) s.events->Poll();
    for (;;) {
        if (!s.queue.empty() || s.quit_posted || FirstInvalid(s.top_levels)) return true;
        if (ScriptStep()) continue;
        if (s.events && s.events->WaitForEvents()) continue;
        LoopReport("wait for a message: queue empty and script used up");
        return false;
    }
}

std::size_t QueueLength() { return S().queue.size(); }
const std::vector<std::string>& LoopReports() { return S().loop_reports; }

bool KeyDown(int key) {
    State& s = S();
    switch (key) {
    case kKeyShift: return (s.mods & kModShift) != 0;
    case kKeyControl: return (s.mods & kModControl) != 0;
    case kKeyAlt: return (s.mods & kModAlt) != 0;
    default: return key >= 0 && key < static_cast<int>(s.keys.size()) && s.keys[key];
    }
}

bool CapsLockOn() { return (S().mods & kModCapsLock) != 0; }
unsigned KeyModifiers() { return S().mods; }
void SetKeyModifiers(unsigned mods) { S().mods = mods & (kModShift | kModCapsLock | kModControl | kModAlt); }

bool RegisterHotKey(Handle window, int id) {
    State& s = S();
    if (!Need(window, "RegisterHotKey")) return false;
    if (Find(s.hot_key_window) && s.hot_key_window != window) {
        Fail("RegisterHotKey: Shift+Escape belongs to another window");
        return false;
    }
    s.hot_key_window = window;
    s.hot_key_id = id;
    return true;
}

bool UnregisterHotKey(Handle window, int id) {
    State& s = S();
    if (s.hot_key_window != window || s.hot_key_id != id || window == 0) return false;
    s.hot_key_window = 0;
    return true;
}

}  // namespace quillane::win
