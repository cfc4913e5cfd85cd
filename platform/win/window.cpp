// platform/win/window.cpp: window objects, classes, procedures, focus, activation and capture,
// geometry, screen metrics, fonts and device contexts.
//
// Invariants:
//  1. A handle is in S().windows from Create until Destroy finishes; g_next_handle only grows, so a
//     handle is never handed out twice in a run, and every call on a stale handle finds nothing.
//  2. A window's procedure is copied before it is called, so a procedure may replace itself or
//     destroy its window while it runs.
//  3. focus, active and capture never name a destroyed window (Destroy clears them).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/win/internal.h"

namespace quillane::win {
namespace detail {

// Handle 1 is never handed out: the framework's messages name "no owner window" with the owner 1.
Handle g_next_handle = 2;

// Null until StartState has run once; its being null is what makes StartState register the builtin
// classes.
State* g_state = nullptr;

// g_state is set before RegisterBuiltins runs, so a nested call made during registration returns
// the state at once instead of registering again.
State& StartState() {
    static State state;
    if (!g_state) {
        g_state = &state;
        RegisterBuiltins();
    }
    return state;
}

// Searches a short list of recent hits, newest first, before the map. A hit moves to the front:
// with recent handles 5, 3, 8, Find(8) leaves 8, 5, 3. The list holds raw pointers, so whoever
// erases a window must also clear its entry, as DestroyTree does. Handle 0 is turned away first
// because it marks an empty slot.
WindowRec* Find(Handle h) {
    if (h == 0) return nullptr;
    State& s = S();
    if (h == s.found_handle[0]) return s.found[0];
    int k = 1;
    while (k < State::kFound && s.found_handle[k] != h) ++k;
    WindowRec* w = nullptr;
    if (k < State::kFound) {
        w = s.found[k];
    } else {
        auto it = s.windows.find(h);
        if (it == s.windows.end()) return nullptr;
        w = it->second.get();
        // A handle found in the map takes the place of the oldest entry, which the shift below
        // overwrites. A failed lookup returns earlier and leaves the list as it was.
        k = State::kFound - 1;
    }
    for (; k > 0; --k) s.found_handle[k] = s.found_handle[k - 1], s.found[k] = s.found[k - 1];
    s.found_handle[0] = h, s.found[0] = w;
    return w;
}

void Fail(std::string text) { S().last_error = std::move(text); }

// For calls where a stale handle is an error to report. The pointer is good only while the window
// exists, so code that sends a message in between must look the handle up again.
WindowRec* Need(Handle h, const char* routine) {
    WindowRec* w = Find(h);
    if (!w) Fail(std::string(routine) + ": no window with handle " + std::to_string(h));
    return w;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    // tolower is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

namespace {

bool IsChildRec(const WindowRec& w) { return w.parent != 0; }

int FontTextHeight(FontId font) { return CurrentFontProvider().Metrics(FontSpecOf(font)).height; }

// Frame widths: left/right border, and the top part (border, caption, menu bar).
void FrameOf(std::uint32_t style, bool menu_bar, bool child, int& border, int& top) {
    // With frames drawn outside, a top-level rectangle holds just the menu bar and the client
    // area. Children still carry their borders inside their rectangles.
    if (!child && S().frames_outside) {
        border = 0;
        top = menu_bar ? kMenuBarHeight : 0;
        return;
    }
    if (style & (kCaption | kSizeFrame)) {
        border = kFrameBorder;
    } else if (style & kBorder) {
        border = kThinBorder;
    } else {
        border = 0;
    }
    // The menu bar counts as one row here; ClientInWindow adds further rows when it wraps.
    top = border + ((style & kCaption) ? kCaptionHeight : 0) + ((menu_bar && !child) ? kMenuBarHeight : 0);
}

// A closed drop-down combo box is as tall as its font makes it, whatever height it was given.
void FitControl(WindowRec& w) {
    if (w.class_key == "combobox" && (w.style & (kDropDown | kDropDownList))) {
        int border = 0, top = 0;
        FrameOf(w.style, false, true, border, top);
        // The bottom edge is derived from the top edge, the font and the style, so this has to run
        // again after a change to any of them. Create, Move, SetStyle and SetFont do so.
        w.rect.bottom = w.rect.top + FontTextHeight(w.font) + kComboExtra + top + border +
                        ((w.style & kHScroll) ? kScrollBarSize : 0);
    }
}

void RemoveFromParent(WindowRec& w) {
    // The parent's record must still be in the map, because its child list is edited in place.
    auto& list = w.parent ? Find(w.parent)->children : S().top_levels;
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// Tells the procedure where the client area lies, not the outer frame: a window at left 100 with a
// border of 4 reports 104. The rectangle is a copy taken before the first message, so the second
// needs no record even if the kMove handler destroyed the window.
void SendSizeAndMove(Handle h) {
    WindowRec* w = Find(h);
    if (!w) return;
    Rect c = ClientInWindow(*w);
    Send(h, kMove, 0, PackPoint(w->rect.left + c.left, w->rect.top + c.top));
    Send(h, kSize, kSizeRestored, PackPoint(c.Width(), c.Height()));
}

// Follows parents, not owners. An unknown handle yields true, so callers must know that the window
// exists.
bool ChainEnabled(Handle h) {
    for (WindowRec* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

void DestroyTree(Handle h) {
    WindowRec* w = Find(h);
    if (!w || w->destroying) return;
    // Set before any message goes out, so a procedure that destroys its own window again while
    // handling kDestroy does not start a second teardown.
    w->destroying = true;
    // Owned top-level windows go first, then the children, each child's tree before the next.
    std::vector<Handle> owned;
    // Handles are collected first because each DestroyTree call edits top_levels.
    for (Handle t : S().top_levels)
        if (Find(t) && Find(t)->owner == h) owned.push_back(t);
    for (Handle t : owned) DestroyTree(t);
    // A copy, since every child removes itself from the parent's list as it goes.
    std::vector<Handle> kids = Find(h)->children;
    for (Handle k : kids) DestroyTree(k);
    // The children are gone by now, but the window's own record can still be found, so the
    // procedure can read its text, style and user data one last time.
    Send(h, kDestroy, 0, 0);
    State& s = S();
    // The procedure has run, so the earlier pointer may no longer hold.
    w = Find(h);
    if (!w) return;
    // Focus and capture are dropped without kKillFocus or kCaptureChanged; kDestroy is the last
    // message sent here to this window.
    if (s.focus == h) s.focus = 0;
    if (s.capture == h) s.capture = 0;
    if (s.hot_key_window == h) s.hot_key_window = 0;
    Handle owner = w->owner;
    // Device contexts outlive their window. They keep their font and can still measure text, but
    // DcWindow gives 0 for them.
    for (auto& [id, dc] : s.dcs)
        if (dc.window == h) dc.window = 0;
    RemoveFromParent(*w);
    // Holding the record in a local keeps it alive until the function returns, so it has left the
    // map and the recent list before its procedure object is destroyed.
    std::unique_ptr<WindowRec> gone = std::move(s.windows[h]);
    s.windows.erase(h);
    for (int k = 0; k < State::kFound; ++k)
        if (s.found_handle[k] == h) s.found_handle[k] = 0, s.found[k] = nullptr;
    // Activation passes to the owner only after the window is out of the map. Because active is
    // cleared first, SetActive finds no old window to notify.
    if (s.active == h) {
        s.active = 0;
        if (WindowRec* o = Find(owner); o && IsVisible(owner) && ChainEnabled(owner)) SetActive(owner);
    }
}

}  // namespace

// The client area in the window's own coordinates. The right and bottom edges are clamped, so a
// window smaller than its frame has an empty client area, not a negative one. With a border of 4,
// a scroll bar of 16 and a width of 200, right is 200 - 4 - 16 = 180.
Rect ClientInWindow(const WindowRec& w) {
    int border = 0, top = 0;
    FrameOf(w.style, w.menu_bar, IsChildRec(w), border, top);
    Rect c;
    c.left = border;
    c.top = top;
    // Left and right are settled first because the number of menu rows depends on the client
    // width. FrameOf has already counted one row, so only the surplus is added to the top.
    c.right = std::max(c.left, w.rect.Width() - border - ((w.style & kVScroll) ? kScrollBarSize : 0));
    // a menu bar too long for the window's width wraps onto further rows above the client area
    if (w.menu_bar && !IsChildRec(w)) c.top += MenuBarRowsHeight(w.menu, c.right - c.left) - kMenuBarHeight;
    c.bottom = std::max(c.top, w.rect.Height() - border - ((w.style & kHScroll) ? kScrollBarSize : 0));
    return c;
}

void LoopReport(const std::string& text) {
    S().loop_reports.push_back(text);
    std::fprintf(stderr, "window layer: %s\n", text.c_str());
}

}  // namespace detail

using namespace detail;

// Must stay lower case: SetFocus compares it with class_key, which has been through Lower.
const char* const kDialogClass = "#dialog";

// A successful call does not clear an earlier message, so call ClearError first if the text is to
// tell about one particular call.
const std::string& LastError() { return S().last_error; }
void ClearError() { S().last_error.clear(); }

// ---------------------------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------------------------

bool RegisterClass(const ClassInfo& info) {
    if (info.name.empty() || !info.proc) {
        Fail("RegisterClass: a class needs a name and a procedure");
        return false;
    }
    // Classes are keyed by the lower-case name, so "Edit" and "EDIT" collide. The record keeps the
    // original spelling, which ClassName returns.
    std::string key = Lower(info.name);
    if (S().classes.count(key)) {
        Fail("RegisterClass: class \"" + info.name + "\" is already registered");
        return false;
    }
    S().classes[key] = ClassRec{info, false};
    return true;
}

bool UnregisterClass(std::string_view name) {
    std::string key = Lower(name);
    auto it = S().classes.find(key);
    if (it == S().classes.end() || it->second.builtin) {
        Fail("UnregisterClass: no class \"" + std::string(name) + "\" of the program");
        return false;
    }
    // Windows reach their class through class_key with operator[], which would quietly insert an
    // empty class if the entry were gone. A class therefore stays while a window uses it.
    for (auto& [h, w] : S().windows)
        if (w->class_key == key) {
            Fail("UnregisterClass: windows of class \"" + std::string(name) + "\" exist");
            return false;
        }
    S().classes.erase(it);
    return true;
}

bool ClassExists(std::string_view name) { return S().classes.count(Lower(name)) != 0; }

// Affects windows created afterwards; existing ones hold their own copy, which SetProc changes. An
// unknown class or an empty procedure is ignored without an error.
void SetClassProc(std::string_view name, Proc proc) {
    auto it = S().classes.find(Lower(name));
    if (it != S().classes.end() && proc) it->second.info.proc = std::move(proc);
}

// An unknown class gives an empty procedure, which CallProc treats as a request for DefProc.
Proc ClassProc(std::string_view name) {
    auto it = S().classes.find(Lower(name));
    return it == S().classes.end() ? Proc() : it->second.info.proc;
}

// The cursor belongs to the class, so this changes it for every window of that class.
void SetClassCursor(Handle window, int cursor) {
    if (WindowRec* w = Need(window, "SetClassCursor")) S().classes[w->class_key].info.cursor = cursor;
}

int ClassCursor(Handle window) {
    WindowRec* w = Need(window, "ClassCursor");
    return w ? S().classes[w->class_key].info.cursor : -1;
}

std::string ClassName(Handle window) {
    WindowRec* w = Find(window);
    return w ? S().classes[w->class_key].info.name : std::string();
}

int SetCursorShape(int shape) {
    int old = S().cursor;
    S().cursor = shape;
    return old;
}

int CursorShape() { return S().cursor; }

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------

Handle Create(const CreateInfo& info) {
    // All checks come before a handle is taken, so a call they reject uses up no number and sends
    // no message.
    State& s = S();
    std::string key = Lower(info.class_name);
    auto cls = s.classes.find(key);
    if (cls == s.classes.end()) {
        Fail("Create: unknown window class \"" + info.class_name + "\"");
        return 0;
    }
    bool child = (info.style & kChild) != 0;
    if (child && !Find(info.parent)) {
        Fail("Create: a child window needs an existing parent (handle " + std::to_string(info.parent) + ")");
        return 0;
    }
    if (!child && info.parent != 0) {
        Fail("Create: a window with a parent must have the child style");
        return 0;
    }
    if (info.owner != 0 && !Find(info.owner)) {
        Fail("Create: no owner window with handle " + std::to_string(info.owner));
        return 0;
    }
    // Running out is an error rather than a reason to start over, since a reused number could make
    // a stale handle name a different window.
    if (g_next_handle == 0 || g_next_handle > 0x7fffffffu) {
        Fail("Create: no window handles left");
        return 0;
    }
    auto rec = std::make_unique<WindowRec>();
    Handle h = g_next_handle++;
    rec->handle = h;
    rec->class_key = key;
    rec->text = info.text;
    rec->style = info.style;
    rec->rect = info.rect;
    // A window has a parent or an owner, not both: an owner given for a child is checked above but
    // then dropped.
    rec->parent = child ? info.parent : 0;
    rec->owner = child ? 0 : info.owner;
    rec->id = info.id;
    rec->menu_bar = info.menu_bar && !child;
    // Copied from the class, so a later SetClassProc leaves this window alone.
    rec->proc = cls->second.info.proc;
    rec->z = ++s.z_counter;
    rec->invalid = (info.style & kVisible) != 0;
    if (key == "listbox" || key == "combobox") rec->has_list = true;
    FitControl(*rec);
    WindowRec* w = rec.get();
    // The record enters the map and its parent's list before kCreate is sent, so the procedure can
    // already use the handle and create children.
    s.windows[h] = std::move(rec);
    if (child) {
        Find(info.parent)->children.push_back(h);
    } else {
        s.top_levels.push_back(h);
    }
    (void)w;
    if (Send(h, kCreate, 0, info.param) == -1) {
        std::string why = "Create: the procedure of class \"" + info.class_name + "\" refused the window";
        // Destroying a refused window runs its procedure again with kDestroy, which may record
        // errors of its own. The reason is therefore reported afterwards, so that it is the one
        // LastError returns.
        Destroy(h);
        Fail(why);
        return 0;
    }
    SendSizeAndMove(h);
    // A window created visible is activated here without a kShow message. Its procedure may have
    // destroyed it during the messages above, in which case the caller gets 0.
    if (!child && (info.style & kVisible) && Find(h)) SetActive(h);
    return Find(h) ? h : 0;
}

bool Destroy(Handle window) {
    WindowRec* w = Need(window, "Destroy");
    if (!w) return false;
    // A window already on its way out counts as success, so a procedure may call this while
    // handling kDestroy.
    if (w->destroying) return true;
    DestroyTree(window);
    return true;
}

bool IsWindow(Handle window) { return Find(window) != nullptr; }

// kShow goes out only on a real change, but the rest runs regardless: showing a visible top-level
// window repaints it and brings it to the front again.
bool Show(Handle window, bool shown) {
    WindowRec* w = Need(window, "Show");
    if (!w) return false;
    bool was = (w->style & kVisible) != 0;
    if (shown) {
        w->style |= kVisible;
    } else {
        w->style &= ~kVisible;
    }
    if (was != shown) Send(window, kShow, shown ? 1 : 0, 0);
    w = Find(window);
    if (!w) return true;
    State& s = S();
    if (shown) {
        w->invalid = true;
        if (!w->parent && ChainEnabled(window)) SetActive(window);
        // line mode: the first top-level window shown opens the display, if there is one
        if (!w->parent && Headless() && !s.line_mode_display_asked && !ScriptActive()) {
            // Set before the attempt, so the display is asked for once whether or not it opens.
            s.line_mode_display_asked = true;
            OpenDisplay(DisplayUse::kLineMode);
        }
    } else {
        // IsDescendant does not count the window itself, hence the separate comparison.
        if (s.focus && (s.focus == window || IsDescendant(window, s.focus))) SetFocus(0);
        if (s.capture && (s.capture == window || IsDescendant(window, s.capture))) ReleaseCapture();
        if (w->parent) {
            Invalidate(w->parent);
        } else if (s.active == window) {
            // The owner is read before the message, since the kActivate handler may destroy the
            // window. Clearing active first also keeps SetActive from sending a second
            // deactivation.
            Handle owner = w->owner;
            s.active = 0;
            Send(window, kActivate, 0, 0);
            if (Find(owner) && IsVisible(owner) && ChainEnabled(owner)) SetActive(owner);
        }
    }
    return true;
}

bool SetShowState(Handle window, ShowState state) {
    WindowRec* w = Need(window, "SetShowState");
    if (!w) return false;
    if (w->parent && state != kShowNormal) {
        Fail("SetShowState: a child window is neither minimised nor maximised");
        return false;
    }
    ShowState old = w->show_state;
    // Asking for the current state changes no geometry and sends no kSize; it just shows the
    // window.
    if (old == state) return Show(window, true);
    // The normal rectangle comes back before the new state is applied, so going from maximised to
    // minimised leaves the window with its normal size.
    if (old == kShowMaximized) w->rect = w->normal_rect;
    if (state == kShowMaximized) {
        w->normal_rect = w->rect;
        int border = 0, top = 0;
        FrameOf(w->style, w->menu_bar, false, border, top);
        Rect d = DesktopRect();
        // The border is pushed past the screen edges: on a 1024 by 768 desktop with a border of 4
        // the rectangle is -4, -4, 1028, 772.
        w->rect = {d.left - border, d.top - border, d.right + border, d.bottom + border};
    }
    w->show_state = state;
    w->invalid = true;
    Rect c = ClientInWindow(*w);
    Send(window, kSize, static_cast<std::uintptr_t>(state), PackPoint(c.Width(), c.Height()));
    return Find(window) ? Show(window, true) : true;
}

ShowState ShowStateOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->show_state : kShowNormal;
}

// The window and each of its ancestors must have the visible flag. IsEnabled, by contrast, looks
// at the window's own flag alone.
bool IsVisible(Handle window) {
    WindowRec* w = Find(window);
    if (!w) return false;
    for (; w; w = Find(w->parent))
        if (!(w->style & kVisible)) return false;
    return true;
}

bool Enable(Handle window, bool enabled) {
    WindowRec* w = Need(window, "Enable");
    if (!w) return false;
    bool was = !(w->style & kDisabled);
    if (enabled) {
        w->style &= ~kDisabled;
    } else {
        w->style |= kDisabled;
    }
    if (was != enabled) {
        w->invalid = true;
        Send(window, kEnable, enabled ? 1 : 0, 0);
        State& s = S();
        // Disabling takes the focus from the window or anything inside it, but takes the capture
        // only from the window itself.
        if (!enabled && s.focus && (s.focus == window || IsDescendant(window, s.focus))) SetFocus(0);
        if (!enabled && s.capture == window) ReleaseCapture();
    }
    return true;
}

bool IsEnabled(Handle window) {
    WindowRec* w = Find(window);
    return w && !(w->style & kDisabled);
}

// A child's rectangle is relative to its parent's client area. FitControl may replace the given
// height, so read Placement for the result. Both messages are sent even if nothing changed.
bool Move(Handle window, const Rect& rect) {
    WindowRec* w = Need(window, "Move");
    if (!w) return false;
    w->rect = rect;
    FitControl(*w);
    w->invalid = true;
    if (w->parent) Invalidate(w->parent);
    SendSizeAndMove(window);
    return true;
}

bool SetText(Handle window, std::string_view text) {
    if (!Need(window, "SetText")) return false;
    // The copy supplies the terminating zero that a string_view may lack, and keeps the text alive
    // if the view points into the window's own text.
    std::string copy(text);
    Send(window, kSetText, 0, reinterpret_cast<std::intptr_t>(copy.c_str()));
    return true;
}

std::string Text(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->text : std::string();
}

std::uint32_t StyleOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->style : 0;
}

bool SetStyle(Handle window, std::uint32_t style) {
    WindowRec* w = Need(window, "SetStyle");
    if (!w) return false;
    // Visibility and the disabled state change through Show and Enable, which send messages and
    // move the focus. If the window has just kVisible, passing kBorder | kDisabled gives kBorder |
    // kVisible.
    constexpr std::uint32_t kept = kVisible | kDisabled;
    w->style = (style & ~kept) | (w->style & kept);
    FitControl(*w);
    w->invalid = true;
    return true;
}

int IdOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->id : 0;
}

Handle Parent(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->parent : 0;
}

Handle Owner(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->owner : 0;
}

// Climbs parents and ignores owners, so an owned window is its own top level.
Handle TopLevelOf(Handle window) {
    WindowRec* w = Find(window);
    if (!w) return 0;
    while (w->parent) w = Find(w->parent);
    return w->handle;
}

// Handle 0 asks for the top-level windows. The result is a copy in creation order, not stacking
// order, and stays usable while windows are destroyed.
std::vector<Handle> Children(Handle window) {
    if (window == 0) return S().top_levels;
    WindowRec* w = Find(window);
    return w ? w->children : std::vector<Handle>();
}

// Searches direct children only; with duplicate ids the earliest created wins.
Handle ChildById(Handle parent, int id) {
    WindowRec* w = Need(parent, "ChildById");
    if (!w) return 0;
    for (Handle c : w->children)
        if (Find(c)->id == id) return c;
    return 0;
}

bool IsDescendant(Handle ancestor, Handle window) {
    WindowRec* w = Find(window);
    if (!w || !Find(ancestor)) return false;
    for (Handle p = w->parent; p; p = Find(p)->parent)
        if (p == ancestor) return true;
    return false;
}

bool SetUserData(Handle window, std::intptr_t data) {
    WindowRec* w = Need(window, "SetUserData");
    if (!w) return false;
    w->user_data = data;
    return true;
}

std::intptr_t UserData(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->user_data : 0;
}

bool SetMenuBar(Handle window, bool present) {
    WindowRec* w = Need(window, "SetMenuBar");
    if (!w) return false;
    if (w->parent) {
        Fail("SetMenuBar: a child window has no menu bar");
        return false;
    }
    if (w->menu_bar != present) {
        // The outer rectangle stays as it is and the client area gives up or gains the room, so
        // the window is told its new client position and size.
        w->menu_bar = present;
        w->invalid = true;
        SendSizeAndMove(window);
    }
    return true;
}

// Works up the parents together with ClientToScreen. If the parent's client area starts at 104,
// 130 on the screen, a child at 10, 20 comes out at 114, 150.
Rect WindowRect(Handle window) {
    WindowRec* w = Find(window);
    if (!w) return {};
    if (!w->parent) return w->rect;
    Point origin = ClientToScreen(w->parent, {0, 0});
    return {w->rect.left + origin.x, w->rect.top + origin.y, w->rect.right + origin.x, w->rect.bottom + origin.y};
}

Rect Placement(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->rect : Rect{};
}

Rect ClientRect(Handle window) {
    WindowRec* w = Find(window);
    if (!w) return {};
    Rect c = ClientInWindow(*w);
    return {0, 0, c.Width(), c.Height()};
}

Point ClientToScreen(Handle window, Point p) {
    WindowRec* w = Find(window);
    if (!w) return p;
    Rect wr = WindowRect(window);
    Rect c = ClientInWindow(*w);
    return {wr.left + c.left + p.x, wr.top + c.top + p.y};
}

Point ScreenToClient(Handle window, Point p) {
    Point o = ClientToScreen(window, {0, 0});
    return Find(window) ? Point{p.x - o.x, p.y - o.y} : p;
}

// Handle 0 on either side stands for the screen.
Point MapPoint(Handle from, Handle to, Point p) {
    Point screen = from ? ClientToScreen(from, p) : p;
    return to ? ScreenToClient(to, screen) : screen;
}

// The reverse of ClientInWindow for a menu bar of one row. With a border of 4 and a top of 24, a
// client area of 0, 0, 300, 200 gives -4, -24, 304, 204.
Rect FrameForClient(const Rect& client, std::uint32_t style, bool menu_bar, bool child) {
    int border = 0, top = 0;
    FrameOf(style, menu_bar, child, border, top);
    return {client.left - border, client.top - top,
            client.right + border + ((style & kVScroll) ? kScrollBarSize : 0),
            client.bottom + border + ((style & kHScroll) ? kScrollBarSize : 0)};
}

namespace {
// Tries the children from the top of the stacking order down and descends into the first that
// contains the point. Group boxes are passed over so that sibling controls lying within them can
// be hit. Disabled windows are not skipped.
Handle DeepestAt(Handle h, Point screen) {
    WindowRec* w = Find(h);
    std::vector<Handle> kids = w->children;
    std::sort(kids.begin(), kids.end(), [](Handle a, Handle b) { return Find(a)->z > Find(b)->z; });
    for (Handle k : kids) {
        const WindowRec* kr = Find(k);
        if ((kr->style & kVisible) && !(kr->class_key == "button" && (kr->style & kGroupBox)) &&
            WindowRect(k).Contains(screen))
            return DeepestAt(k, screen);
    }
    return h;
}
}  // namespace

Handle WindowAt(Point screen) {
    std::vector<Handle> tops = S().top_levels;
    std::sort(tops.begin(), tops.end(), [](Handle a, Handle b) { return Find(a)->z > Find(b)->z; });
    for (Handle t : tops)
        if ((Find(t)->style & kVisible) && WindowRect(t).Contains(screen)) return DeepestAt(t, screen);
    return 0;
}

// The old procedure is returned so that the new one can pass messages on through CallProc. An
// empty procedure is refused and changes nothing.
Proc SetProc(Handle window, Proc proc) {
    WindowRec* w = Need(window, "SetProc");
    if (!w || !proc) return Proc();
    Proc old = std::move(w->proc);
    w->proc = std::move(proc);
    return old;
}

Proc ProcOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->proc : Proc();
}

std::intptr_t CallProc(const Proc& proc, Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    if (!Find(window)) return 0;
    if (!proc) return DefProc(window, code, wp, lp);
    // The caller may have passed a reference to a procedure that gets replaced during the call;
    // the copy keeps the running one alive.
    Proc copy = proc;
    return copy(window, code, wp, lp);
}

std::intptr_t DefProc(Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(window);
    if (!w) return 0;
    switch (code) {
    case kClose:
        Destroy(window);
        return 0;
    case kSetText:
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
        w->newlines = -1;
        w->widest = -1;
        if (w->style & kMultiLine) w->first_x = 0;
        w->invalid = true;
        return 1;
    case kPaint:
        // A window whose procedure leaves painting to this default still becomes valid.
        w->invalid = false;
        return 0;
    case kSetFont:
        w->font = static_cast<FontId>(wp);
        FitControl(*w);
        return 0;
    case kGetDlgCode:
        return (w->style & kWantReturn) ? std::intptr_t{kDlgWantReturn} : std::intptr_t{0};
    default:
        return 0;
    }
}

Handle SetFocus(Handle window) {
    State& s = S();
    // The focus on entry is what the caller gets back, even if activation moves it in between.
    const Handle previous = s.focus;
    if (window != 0 && !Need(window, "SetFocus")) return 0;
    if (window == previous) return previous;
    if (window != 0) {
        Handle top = TopLevelOf(window);
        if (top != s.active && IsVisible(top) && ChainEnabled(top)) {
            SetActive(top);   // may move the focus itself (a dialog restores its last control)
            if (!Find(window)) return previous;
        }
        // a dialog remembers its last focus control
        for (WindowRec* p = Find(Find(window)->parent); p; p = Find(p->parent))
            if (p->class_key == kDialogClass) {
                // Only the nearest enclosing dialog remembers the control; the search stops there.
                p->last_focus = window;
                break;
            }
    }
    // Read again because SetActive may have moved the focus. If it already landed on the wanted
    // window, there is nothing left to send.
    Handle old = s.focus;
    if (window == old) return previous;
    // Stored before the messages, so Focus() called from a handler already gives the new window.
    // If the kKillFocus handler moves the focus elsewhere, the kSetFocus below is skipped.
    s.focus = window;
    if (Find(old)) Send(old, kKillFocus, window, 0);
    if (window && s.focus == window && Find(window)) Send(window, kSetFocus, old, 0);
    return previous;
}

Handle Focus() { return S().focus; }

Handle SetActive(Handle window) {
    State& s = S();
    Handle old = s.active;
    if (window != 0) {
        if (!Need(window, "SetActive")) return 0;
        // A child stands for its top-level window, so activating a control activates the window
        // around it.
        window = TopLevelOf(window);
    }
    if (window == old) return old;
    s.active = window;
    if (window) BringToTop(window);
    if (Find(old)) Send(old, kActivate, 0, static_cast<std::intptr_t>(window));
    if (window && Find(window)) Send(window, kActivate, 1, static_cast<std::intptr_t>(old));
    // Checked after kActivate, so a focus that the procedure set inside its own window survives
    // and one left in another window is taken away. Passing 0 leaves the focus alone.
    if (s.focus && window && TopLevelOf(s.focus) != window) {
        // the focus stays inside the active window
        Handle f = s.focus;
        s.focus = 0;
        if (Find(f)) Send(f, kKillFocus, 0, 0);
    }
    return old;
}

Handle Active() { return S().active; }

Handle SetCapture(Handle window) {
    State& s = S();
    Handle old = s.capture;
    if (!Need(window, "SetCapture")) return 0;
    s.capture = window;
    // Capturing again with the same window sends nothing.
    if (old && old != window && Find(old)) Send(old, kCaptureChanged, 0, static_cast<std::intptr_t>(window));
    return old;
}

bool ReleaseCapture() {
    State& s = S();
    Handle old = s.capture;
    // Cleared before the message, so a handler that releases the capture again finds none and does
    // not recurse.
    s.capture = 0;
    if (old && Find(old)) Send(old, kCaptureChanged, 0, 0);
    return true;
}

Handle Capture() { return S().capture; }

bool BringToTop(Handle window) {
    WindowRec* w = Need(window, "BringToTop");
    if (!w) return false;
    // The counter only grows, so the newest value lies above all others; the child and top-level
    // lists keep their order. A hidden window is marked valid, and Show invalidates it later.
    w->z = ++S().z_counter;
    w->invalid = (w->style & kVisible) != 0;
    return true;
}

void Invalidate(Handle window) {
    if (WindowRec* w = Find(window)) w->invalid = true;
}

bool IsInvalid(Handle window) {
    WindowRec* w = Find(window);
    return w && w->invalid;
}

void Validate(Handle window) {
    if (WindowRec* w = Find(window)) w->invalid = false;
}

void MarkRasterChanged(Handle window) {
    if (WindowRec* w = Find(window)) w->raster_changed = true;
}

// Reading clears the mark, so one change is reported once.
bool TakeRasterChanged(Handle window) {
    WindowRec* w = Find(window);
    if (!w || !w->raster_changed) return false;
    w->raster_changed = false;
    return true;
}

bool SetFont(Handle window, FontId font) {
    if (!Need(window, "SetFont")) return false;
    // Stored before the message so that the procedure sees the new font, then stored and fitted
    // again afterwards, because a procedure need not pass kSetFont on to DefProc.
    Find(window)->font = font;
    Send(window, kSetFont, font, 0);
    if (WindowRec* w = Find(window)) {
        w->font = font;
        FitControl(*w);
    }
    return true;
}

FontId FontOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->font : 0;
}

// ---------------------------------------------------------------------------------------------
// Screen, fonts, device contexts
// ---------------------------------------------------------------------------------------------

void SetScreen(const Screen& screen) { S().screen = screen; }
Screen ScreenMetrics() { return S().screen; }
Rect DesktopRect() { return {0, 0, S().screen.width, S().screen.height}; }

// Derived from the physical width: 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96. An
// unknown size falls back to 96.
int DotsPerInch() {
    const Screen& sc = S().screen;
    if (sc.width_mm <= 0) return 96;
    return static_cast<int>(std::lround(sc.width * 25.4 / sc.width_mm));
}

int DotsPerInchY() {
    const Screen& sc = S().screen;
    if (sc.height_mm <= 0) return 96;
    return static_cast<int>(std::lround(sc.height * 25.4 / sc.height_mm));
}

namespace {
// The fallback when no provider is set. It counts bytes, so "abc" is 21 wide and a UTF-8 character
// of two bytes is 14.
class FixedFonts final : public FontProvider {
public:
    TextMetrics Metrics(const FontSpec&) override { return TextMetrics{}; }
    int TextWidth(const FontSpec&, std::string_view text) override {
        return 7 * static_cast<int>(text.size());
    }
};
FixedFonts g_fixed_fonts;

FontSpec StockSpec(FontId id) {
    switch (id) {
    case kSystemFixedFont: return {"System Fixed", 16, 400, false, true};
    case kAnsiFixedFont: return {"Ansi Fixed", 13, 400, false, true};
    case kAnsiVarFont: return {"Ansi Variable", 13, 400, false, false};
    default: return {"System", 16, 700, false, false};
    }
}
}  // namespace

// Null brings back the fixed fallback. The provider is kept as a plain pointer, so it must live
// until it is replaced.
FontProvider* SetFontProvider(FontProvider* provider) {
    FontProvider* old = S().fonts_provider;
    S().fonts_provider = provider;
    return old;
}
FontProvider& CurrentFontProvider() {
    FontProvider* p = S().fonts_provider;
    return p ? *p : g_fixed_fonts;
}

FontId CreateFont(const FontSpec& spec) {
    State& s = S();
    FontId id = s.next_font++;
    s.fonts[id] = spec;
    return id;
}

bool DeleteFont(FontId font) {
    // Ids below 100 cannot be deleted. Windows still naming a deleted font get the System one from
    // FontSpecRef.
    if (font < 100) return false;
    return S().fonts.erase(font) != 0;
}

FontSpec FontSpecOf(FontId font) { return FontSpecRef(font); }

namespace detail {
// Created fonts are looked up first, then the stock ones; anything else, including 0, gets the
// System font, so there is always an answer. A reference to a created font must not be kept past
// DeleteFont.
const FontSpec& FontSpecRef(FontId font) {
    auto& fonts = S().fonts;
    auto it = fonts.find(font);
    if (it != fonts.end()) return it->second;
    static const FontSpec system_fixed = StockSpec(kSystemFixedFont), ansi_fixed = StockSpec(kAnsiFixedFont),
                          ansi_var = StockSpec(kAnsiVarFont), system = StockSpec(0);
    switch (font) {
    case kSystemFixedFont: return system_fixed;
    case kAnsiFixedFont: return ansi_fixed;
    case kAnsiVarFont: return ansi_var;
    default: return system;
    }
}
}  // namespace detail

DcId GetDc(Handle window) {
    WindowRec* w = Need(window, "GetDc");
    if (!w) return 0;
    State& s = S();
    DcId id = s.next_dc++;
    // The context takes the window's font as it is now; a later SetFont on the window does not
    // reach it.
    s.dcs[id] = DcRec{window, w->font, false, 0, {}};
    return id;
}

bool ReleaseDc(DcId dc) { return S().dcs.erase(dc) != 0; }

FontId SelectFont(DcId dc, FontId font) {
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end()) return 0;
    FontId old = it->second.font;
    it->second.font = font;
    return old;
}

Size TextExtent(DcId dc, std::string_view text) {
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end()) return {};
    FontSpec spec = FontSpecOf(it->second.font);
    return {CurrentFontProvider().TextWidth(spec, text), CurrentFontProvider().Metrics(spec).height};
}

TextMetrics GetTextMetrics(DcId dc) {
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end()) return {};
    return CurrentFontProvider().Metrics(FontSpecOf(it->second.font));
}

// Gives 0 for an unknown context and also for one whose window has been destroyed.
Handle DcWindow(DcId dc) {
    auto it = S().dcs.find(dc);
    return it == S().dcs.end() ? 0 : it->second.window;
}

EventSource* SetEventSource(EventSource* source) {
    EventSource* old = S().events;
    S().events = source;
    return old;
}
bool Headless() { return S().events == nullptr; }

namespace {
DisplayOpener g_display_opener = nullptr;   // outlives resets: the program installs it once
}  // namespace

DisplayOpener SetDisplayOpener(DisplayOpener opener) {
    DisplayOpener old = g_display_opener;
    g_display_opener = opener;
    return old;
}

bool OpenDisplay(DisplayUse use, void (*on_lost)()) {
    // Noted even when no opener is installed or it fails, so Show will not ask again.
    if (use == DisplayUse::kLineMode) S().line_mode_display_asked = true;
    return g_display_opener && g_display_opener(use, on_lost);
}

// Changes how existing rectangles are read from now on, but sends no kSize; the windows are not
// told.
void SetFramesOutside(bool outside) { S().frames_outside = outside; }
bool FramesOutside() { return S().frames_outside; }

void ResetForTests() {
    State& s = S();
    // Destroying one window can take owned ones with it, hence the copy and the check before each
    // call.
    std::vector<Handle> tops = s.top_levels;
    for (Handle t : tops)
        if (Find(t)) Destroy(t);
    // The windows go first, while their procedures still have a working state. The state is then
    // overwritten in place, which empties the class table, so the builtins are registered again.
    // g_next_handle is not reset, so handles from before stay stale.
    s = State();
    RegisterBuiltins();
    ResetHooks();
    ResetControls();
    ResetMenus();
    ResetGraphics();
    ResetDrawing();
}

}  // namespace quillane::win
