// platform/win/x11/popup.cpp: pull-down menus from the menu bar and tool tips after a rest.
//
// Menus: a press on an entry of a top-level window's menu bar sends its window the pop-up-opening
// message (the framework fills the pop-up then) and opens the pop-up as a top-level window of the
// layer of class "#menupopup", without caption, so the renderer shows it as a window of its own
// and paints it (Painter::MenuPopup). While a menu is open it takes the pointer and the keys:
// moving along the bar switches pull-downs, moving over entries marks them, a release on an entry
// chooses it (its command goes to the window of the bar; a pop-up entry opens its sub-menu),
// grayed and disabled entries and separators do nothing, a press elsewhere or Escape closes, the
// arrows move and Return chooses.
//
// Tool tips: pointing at a control with a tool starts a wait of 500 ms; if the pointer rests there
// that long, the tip is shown (its text asked of the owner where the tool has none). Moving off the
// control or pressing a button hides it.
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/win/controls.h"
#include "platform/win/x11/x11internal.h"

namespace quillane::win::x11::detail {

const char* const kMenuPopupClass = "#menupopup";
const char* const kDropListClass = "#droplist";

using quillane::win::detail::Find;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTipDelay = std::chrono::milliseconds(500);

std::string Plain(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i] == '\t' ? ' ' : text[i];
    }
    return out;
}

int TextWidth(std::string_view text) {
    return CurrentFontProvider().TextWidth(FontSpecOf(kAnsiVarFont), text);
}

struct Level {
    MenuId menu = 0;
    Handle window = 0;
};

struct PopupState {
    Handle owner = 0;            // the window whose menu bar is open
    int bar_pos = -1;
    std::vector<Level> levels;   // the pull-down, then its open sub-menus
    // tool tips
    Handle tip = 0, tip_control = 0;
    Clock::time_point since{};
    bool pending = false;
    Handle shown_tip = 0, shown_control = 0;
    // the open list of a drop-down combo box
    Handle combo = 0, drop = 0;
    int synced = -1;   // the box's line the open list last followed
};

PopupState& P() {
    static PopupState state;
    return state;
}

bool Choosable(unsigned flags) { return !(flags & (kMenuSeparator | kMenuGrayed | kMenuDisabled)); }

void EnsureClass(const char* name) {
    if (ClassExists(name)) return;
    ClassInfo c;
    c.name = name;
    c.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kClose) return 0;   // closed by the menu only
        return DefProc(h, code, wp, lp);
    };
    c.double_clicks = false;
    RegisterClass(c);
}

void CloseFrom(std::size_t level) {
    PopupState& s = P();
    while (s.levels.size() > level) {
        const Handle w = s.levels.back().window;
        s.levels.pop_back();
        if (IsWindow(w)) Destroy(w);
    }
    if (s.levels.empty()) {
        if (IsWindow(s.owner)) Invalidate(s.owner);   // its bar entry no longer marked
        s.owner = 0;
        s.bar_pos = -1;
    }
}

void CloseAll() { CloseFrom(0); }

// Opens MENU (position POS in PARENT_MENU's entries) with its top-left corner at the screen point AT.
bool OpenLevel(MenuId menu, int pos, Point at) {
    PopupState& s = P();
    if (!IsWindow(s.owner) || !IsMenu(menu)) return false;
    Send(s.owner, kInitMenuPopup, menu, pos);   // the framework fills it first
    if (!IsWindow(s.owner) || !IsMenu(menu)) return false;
    EnsureClass(kMenuPopupClass);
    const PopupLayout l = LayoutPopup(menu);
    const Rect desk = DesktopRect();
    int x = std::min(at.x, desk.right - l.width), y = std::min(at.y, desk.bottom - l.height);
    x = std::max(x, desk.left);
    y = std::max(y, desk.top);
    CreateInfo ci;
    ci.class_name = kMenuPopupClass;
    ci.style = kPopup | kBorder;   // shown below without taking the activation
    ci.rect = {x, y, x + l.width, y + l.height};
    ci.owner = s.owner;
    const Handle w = Create(ci);
    if (!w) return false;
    SetUserData(w, static_cast<std::intptr_t>(menu));
    Find(w)->sel_start = -1;   // the marked entry
    Find(w)->style |= kVisible;
    Invalidate(w);
    BringToTop(w);
    s.levels.push_back({menu, w});
    return true;
}

// The bar entry of TOP under the screen point P (-1 none).
int BarEntryAt(Handle top, Point p) {
    const Rect r = WindowRect(top);
    for (const MenuBox& b : MenuBarLayout(top))
        if (Rect{r.left + b.rect.left, r.top + b.rect.top, r.left + b.rect.right, r.top + b.rect.bottom}.Contains(p))
            return b.position;
    return -1;
}

bool InBar(Handle top, Point p) {
    const auto* w = Find(top);
    if (!w || !w->menu_bar) return false;
    const Rect r = WindowRect(top);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.top + MenuBarHeight(top);
}

// Opens the pull-down of bar entry POS of TOP, or sends the command of a plain bar entry.
void OpenBarEntry(Handle top, int pos) {
    CloseAll();
    const MenuId bar = MenuOf(top);
    const unsigned flags = MenuEntryFlags(bar, pos);
    if (!Choosable(flags)) return;
    if (!(flags & kMenuPopup)) {
        Post(top, kCommand, CommandParam(MenuEntryId(bar, pos), 0), 0);
        return;
    }
    PopupState& s = P();
    s.owner = top;
    s.bar_pos = pos;
    const Rect r = WindowRect(top);
    Point below{r.left, r.top + kMenuBarHeight};   // below the entry, on whichever row it is
    for (const MenuBox& b : MenuBarLayout(top))
        if (b.position == pos) below = {r.left + b.rect.left, r.top + b.rect.bottom};
    if (!OpenLevel(SubMenu(bar, pos), pos, below)) CloseAll();
    else Invalidate(top);   // the open entry marked on the bar
}

int Hot(std::size_t level) {
    const auto* w = Find(P().levels[level].window);
    return w ? w->sel_start : -1;
}

void SetHot(std::size_t level, int row) {
    if (auto* w = Find(P().levels[level].window); w && w->sel_start != row) {
        w->sel_start = row;
        Invalidate(w->handle);
    }
}

// The entry of level LEVEL under the screen point P (-1 none).
int RowAt(std::size_t level, Point p) {
    const Handle w = P().levels[level].window;
    const Rect r = WindowRect(w);
    const PopupLayout l = LayoutPopup(P().levels[level].menu);
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const Rect& row = l.rows[i];
        if (Rect{r.left + row.left, r.top + row.top, r.left + row.right, r.top + row.bottom}.Contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

// Chooses entry ROW of level LEVEL: a sub-menu opens, a command is sent and the menu closes.
void Choose(std::size_t level, int row) {
    PopupState& s = P();
    const MenuId menu = s.levels[level].menu;
    const unsigned flags = MenuEntryFlags(menu, row);
    if (row < 0 || !Choosable(flags)) return;
    CloseFrom(level + 1);
    if (flags & kMenuPopup) {
        const Rect r = WindowRect(s.levels[level].window);
        const PopupLayout l = LayoutPopup(menu);
        OpenLevel(SubMenu(menu, row), row, {r.right - 2, r.top + l.rows[static_cast<std::size_t>(row)].top});
        return;
    }
    const Handle owner = s.owner;
    const int id = MenuEntryId(menu, row);
    CloseAll();
    Post(owner, kCommand, CommandParam(id, 0), 0);
}

// The next choosable-or-grayed entry from ROW in direction STEP (separators skipped).
int NextRow(MenuId menu, int row, int step) {
    const int n = MenuEntryCount(menu);
    for (int k = 0; k < n; ++k) {
        row = ((row + step) % n + n) % n;
        if (!(MenuEntryFlags(menu, row) & kMenuSeparator)) return row;
    }
    return -1;
}

void SwitchBar(int step) {
    PopupState& s = P();
    const Handle top = s.owner;
    const MenuId bar = MenuOf(top);
    const int n = MenuEntryCount(bar);
    int pos = s.bar_pos;
    for (int k = 0; k < n; ++k) {
        pos = ((pos + step) % n + n) % n;
        if (Choosable(MenuEntryFlags(bar, pos)) && (MenuEntryFlags(bar, pos) & kMenuPopup)) break;
    }
    if (pos != s.bar_pos) OpenBarEntry(top, pos);
}

void ScheduleTip(Handle tip, Handle control) {
    PopupState& s = P();
    if (s.shown_control == control && s.shown_tip == tip) return;
    s.tip = tip;
    s.tip_control = control;
    s.since = Clock::now();
    s.pending = true;
}

// ----- the drop-down list of a combo box -----

int ComboLineHeight(Handle combo) {
    return std::max(1, CurrentFontProvider().Metrics(FontSpecOf(FontOf(combo))).height);
}

void CloseDrop() {
    PopupState& s = P();
    const Handle drop = s.drop;
    s.drop = s.combo = 0;
    if (IsWindow(drop)) Destroy(drop);
}

void OpenDrop(Handle combo) {
    CloseDrop();
    EnsureClass(kDropListClass);
    const DropLayout l = LayoutDrop(combo);
    const Rect c = WindowRect(combo);
    const Rect desk = DesktopRect();
    int top = c.bottom;
    if (top + l.height > desk.bottom) top = std::max(desk.top, c.top - l.height);   // above when no room below
    CreateInfo ci;
    ci.class_name = kDropListClass;
    ci.style = kPopup | kBorder;   // shown below without taking the activation
    ci.rect = {c.left, top, c.left + std::max(c.Width(), 20), top + l.height};
    ci.owner = TopLevelOf(combo);
    const Handle w = Create(ci);
    if (!w) return;
    SetUserData(w, static_cast<std::intptr_t>(combo));
    Find(w)->sel_start = ListCurrent(combo);
    Find(w)->style |= kVisible;
    Invalidate(w);
    BringToTop(w);
    P().combo = combo;
    P().drop = w;
    P().synced = ListCurrent(combo);
}

// The line of the open list under the screen point P (-1 none).
int DropRowAt(Point p) {
    const PopupState& s = P();
    const Rect r = WindowRect(s.drop);
    if (!r.Contains(p)) return -1;
    const DropLayout l = LayoutDrop(s.combo);
    const int row = l.first + (p.y - r.top - 1) / std::max(1, l.line);
    return row >= l.first && row < l.first + l.rows ? row : -1;
}

// A press on a line picks it as the combo box's own pick does: a press below its box.
void PickDropRow(int row) {
    const Handle combo = P().combo;
    const auto* w = Find(combo);
    if (!w) return;
    const int line = ComboLineHeight(combo);
    const int y = ClientRect(combo).Height() + (row - w->list.top) * line + line / 2;
    CloseDrop();
    if (row >= w->list.top) Post(combo, kLButtonDown, kMkLButton, PackPoint(2, y));
}

bool DropPointer(x11input::PointerKind kind, Point screen) {
    PopupState& s = P();
    if (!s.drop) return false;
    if (!IsWindow(s.combo) || !IsWindow(s.drop)) {
        CloseDrop();
        return false;
    }
    const bool inside = WindowRect(s.drop).Contains(screen);
    const int row = DropRowAt(screen);
    switch (kind) {
    case x11input::PointerKind::kMotion:
        if (!inside) return false;
        if (row >= 0 && Find(s.drop)->sel_start != row) {
            Find(s.drop)->sel_start = row;
            Invalidate(s.drop);
        }
        return true;
    case x11input::PointerKind::kPress:
        if (inside) {
            if (row >= 0) PickDropRow(row);
            return true;
        }
        // a press elsewhere closes the list; on the box itself the box closes it as usual
        if (!WindowRect(s.combo).Contains(screen)) {
            if (auto* c = Find(s.combo)) c->dropped = false;
            Invalidate(s.combo);
            CloseDrop();
        }
        return false;
    case x11input::PointerKind::kRelease:
        // the button pressed on the box and let go on a line picks it
        if (inside && row >= 0) PickDropRow(row);
        return inside;
    }
    return false;
}

}  // namespace

bool PopupOpen() { return !P().levels.empty(); }

void SyncDropList() {
    PopupState& s = P();
    Handle dropped = 0;
    if (const auto* f = Find(Focus()); f && f->class_key == "combobox" && f->dropped) dropped = f->handle;
    if (s.drop && (dropped != s.combo || !IsWindow(s.drop))) CloseDrop();
    if (dropped && !s.drop && IsVisible(dropped)) OpenDrop(dropped);
    if (s.drop) {
        // the keys pick in the box: the list follows a change of the box's line (and not
        // otherwise, so that the line under the pointer stays marked)
        if (auto* d = Find(s.drop); d && (StyleOf(s.combo) & kDropDownList) && s.synced != ListCurrent(s.combo)) {
            s.synced = ListCurrent(s.combo);
            d->sel_start = s.synced;
            Invalidate(s.drop);
        }
    }
}

DropLayout LayoutDrop(Handle combo) {
    DropLayout l;
    const auto* w = Find(combo);
    if (!w) return l;
    l.line = ComboLineHeight(combo);
    const int n = static_cast<int>(w->list.lines.size());
    l.rows = std::min(8, n - std::clamp(w->list.top, 0, n));
    l.first = std::clamp(w->list.top, 0, n);
    l.height = std::max(1, l.rows) * l.line + 2;
    return l;
}

bool PopupPointer(x11input::PointerKind kind, unsigned button, Point screen) {
    PopupState& s = P();
    if (DropPointer(kind, screen)) return true;
    if (s.levels.empty()) {
        if (kind != x11input::PointerKind::kPress || button != 1) return false;
        const Handle top = TopLevelOf(WindowAt(screen));
        if (!top || !InBar(top, screen)) return false;
        for (const auto* w = Find(top); w; w = Find(w->parent))
            if (w->style & kDisabled) return false;   // refused as any press on it
        if (const int pos = BarEntryAt(top, screen); pos >= 0) OpenBarEntry(top, pos);
        return true;
    }
    if (!IsWindow(s.owner)) {
        CloseAll();
        return false;
    }
    int level = -1;
    for (int i = static_cast<int>(s.levels.size()) - 1; i >= 0 && level < 0; --i)
        if (WindowRect(s.levels[static_cast<std::size_t>(i)].window).Contains(screen)) level = i;
    const bool on_bar = InBar(s.owner, screen);
    const int bar_pos = on_bar ? BarEntryAt(s.owner, screen) : -1;
    switch (kind) {
    case x11input::PointerKind::kMotion:
        if (level >= 0) {
            const auto l = static_cast<std::size_t>(level);
            const int row = RowAt(l, screen);
            SetHot(l, row >= 0 && !(MenuEntryFlags(s.levels[l].menu, row) & kMenuSeparator) ? row : -1);
        } else if (bar_pos >= 0 && bar_pos != s.bar_pos && (MenuEntryFlags(MenuOf(s.owner), bar_pos) & kMenuPopup)) {
            OpenBarEntry(s.owner, bar_pos);
        }
        return true;
    case x11input::PointerKind::kPress:
        if (level >= 0) return true;
        if (bar_pos >= 0 && bar_pos != s.bar_pos) OpenBarEntry(s.owner, bar_pos);
        else CloseAll();
        return true;
    case x11input::PointerKind::kRelease:
        if (level >= 0) Choose(static_cast<std::size_t>(level), RowAt(static_cast<std::size_t>(level), screen));
        return true;
    }
    return true;
}

// The bar entry of TOP whose mnemonic (the letter after '&', else the first letter) is LETTER; -1 none.
int BarEntryOfLetter(Handle top, char letter) {
    const MenuId bar = MenuOf(top);
    const int n = MenuEntryCount(bar);
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (int i = 0; i < n; ++i) {
        const std::string text = MenuEntryText(bar, i);
        const std::size_t amp = text.find('&');
        const std::string plain = Plain(text);
        const char m = amp != std::string::npos && amp + 1 < text.size() ? text[amp + 1] : plain.empty() ? 0 : plain[0];
        if (m && lower(m) == lower(letter) && Choosable(MenuEntryFlags(bar, i))) return i;
    }
    return -1;
}

bool BarKey(Handle top, bool press, std::uint32_t keysym, unsigned mods) {
    const auto* w = Find(top);
    if (!press || !w || !w->menu_bar || !PopupKeyOpens(keysym, mods)) return false;
    const MenuId bar = MenuOf(top);
    int pos = -1;
    if (keysym == XK_F10) {
        for (int i = 0; i < MenuEntryCount(bar) && pos < 0; ++i)
            if (Choosable(MenuEntryFlags(bar, i)) && !(MenuEntryFlags(bar, i) & kMenuSeparator)) pos = i;
    } else {
        pos = BarEntryOfLetter(top, static_cast<char>(keysym));
    }
    if (pos < 0) return false;
    OpenBarEntry(top, pos);
    PopupState& s = P();
    if (!s.levels.empty()) SetHot(0, NextRow(s.levels[0].menu, -1, 1));
    return true;
}

bool PopupKeyOpens(std::uint32_t keysym, unsigned mods) {
    if (keysym == XK_F10) return (mods & (kModShift | kModControl | kModAlt)) == 0;
    const bool letter = (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
    return letter && (mods & kModAlt) && !(mods & kModControl);
}

int OpenBarPosition(Handle top) {
    const PopupState& s = P();
    return !s.levels.empty() && s.owner == top ? s.bar_pos : -1;
}

bool PopupKey(bool press, std::uint32_t keysym, unsigned mods) {
    (void)mods;
    PopupState& s = P();
    if (s.drop && press && (keysym == XK_Escape || keysym == XK_Return || keysym == XK_KP_Enter)) {
        // the open list closes; the choice made with the arrows stands
        if (auto* c = Find(s.combo)) c->dropped = false;
        Invalidate(s.combo);
        CloseDrop();
        return true;
    }
    if (s.levels.empty()) return false;
    if (!IsWindow(s.owner)) {
        CloseAll();
        return false;
    }
    if (!press) return true;
    const std::size_t last = s.levels.size() - 1;
    const MenuId menu = s.levels[last].menu;
    switch (keysym) {
    case XK_Escape:
        CloseFrom(last == 0 ? 0 : last);
        break;
    case XK_Up:
    case XK_KP_Up: SetHot(last, NextRow(menu, Hot(last) < 0 ? 0 : Hot(last), -1)); break;
    case XK_Down:
    case XK_KP_Down: SetHot(last, NextRow(menu, Hot(last), 1)); break;
    case XK_Right:
    case XK_KP_Right:
        if (Hot(last) >= 0 && (MenuEntryFlags(menu, Hot(last)) & kMenuPopup)) {
            Choose(last, Hot(last));
            if (s.levels.size() > last + 1) SetHot(last + 1, NextRow(s.levels[last + 1].menu, -1, 1));
        } else {
            SwitchBar(1);
        }
        break;
    case XK_Left:
    case XK_KP_Left:
        if (last > 0) CloseFrom(last);
        else SwitchBar(-1);
        break;
    case XK_Return:
    case XK_KP_Enter: Choose(last, Hot(last)); break;
    default: break;
    }
    return true;
}

void PopupClosed() {
    CloseAll();
    CloseDrop();
    SetTipScheduler(nullptr);
    P() = PopupState();
}

void PopupOpened() { SetTipScheduler(&ScheduleTip); }

// ----- layout, shared with the painter and the test record -----

std::vector<MenuBox> MenuBarLayout(Handle top) { return ::quillane::win::MenuBarLayout(top); }

PopupLayout LayoutPopup(MenuId menu) {
    PopupLayout l;
    const int line = std::max(1, CurrentFontProvider().Metrics(FontSpecOf(kAnsiVarFont)).height) + 6;
    int widest = 40, y = 2;
    const int n = std::max(0, MenuEntryCount(menu));
    for (int i = 0; i < n; ++i) {
        const unsigned flags = MenuEntryFlags(menu, i);
        const int h = (flags & kMenuSeparator) ? 8 : line;
        l.rows.push_back({2, y, 0, y + h});
        if (!(flags & kMenuSeparator)) widest = std::max(widest, TextWidth(Plain(MenuEntryText(menu, i))));
        y += h;
    }
    l.width = widest + 20 + 24 + 4;
    l.height = y + 2;
    for (Rect& r : l.rows) r.right = l.width - 2;
    return l;
}

std::string MenuRecord(Handle top) {
    std::string out;
    const Rect r = WindowRect(top);
    for (const MenuBox& b : MenuBarLayout(top))
        out += "menu\t" + std::to_string(top) + '\t' + std::to_string(b.position) + '\t' +
               std::to_string(r.left + b.rect.left) + '\t' + std::to_string(r.top + b.rect.top) + '\t' +
               std::to_string(b.rect.Width()) + '\t' + std::to_string(b.rect.Height()) + '\t' + b.text + '\n';
    const auto* w = Find(top);
    if (w && w->class_key == kMenuPopupClass) {
        const auto menu = static_cast<MenuId>(w->user_data);
        const PopupLayout l = LayoutPopup(menu);
        for (std::size_t i = 0; i < l.rows.size(); ++i) {
            const unsigned flags = MenuEntryFlags(menu, static_cast<int>(i));
            if (flags & kMenuSeparator) continue;
            const Rect& row = l.rows[i];
            out += "item\t" + std::to_string(top) + '\t' + std::to_string(i) + '\t' + std::to_string(r.left + row.left) +
                   '\t' + std::to_string(r.top + row.top) + '\t' + std::to_string(row.Width()) + '\t' +
                   std::to_string(row.Height()) + '\t' + (static_cast<int>(i) == w->sel_start ? "1" : "0") + '\t' +
                   Plain(MenuEntryText(menu, static_cast<int>(i))) + '\n';
        }
    }
    return out;
}

// ----- tool tips -----

void TipPointer(x11input::PointerKind kind, Point screen) {
    PopupState& s = P();
    const Handle under = screen.x < 0 ? 0 : WindowAt(screen);
    auto off = [&](Handle control) { return !under || (under != control && !IsDescendant(control, under)); };
    if (kind == x11input::PointerKind::kPress || (s.shown_control && off(s.shown_control))) {
        if (IsWindow(s.shown_tip)) TipHide(s.shown_tip);
        s.shown_tip = s.shown_control = 0;
    }
    if (kind == x11input::PointerKind::kPress || (s.pending && off(s.tip_control))) s.pending = false;
}

void TipTick() {
    PopupState& s = P();
    if (!s.pending || Clock::now() - s.since < kTipDelay) return;
    s.pending = false;
    if (!IsWindow(s.tip) || !IsWindow(s.tip_control)) return;
    if (TipShow(s.tip, s.tip_control)) {
        s.shown_tip = s.tip;
        s.shown_control = s.tip_control;
    }
}

int NextTimerMs() {
    const PopupState& s = P();
    if (!s.pending) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(s.since + kTipDelay - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left) + 1);
}

}  // namespace quillane::win::x11::detail
