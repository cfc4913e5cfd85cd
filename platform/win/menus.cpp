// platform/win/menus.cpp: menu bars, pop-up menus and choosing their entries.
#include <algorithm>
#include <map>

#include "platform/win/internal.h"
#include "platform/win/menus.h"

namespace quillane::win {
using namespace detail;

namespace {

// The text is kept as given, with its '&' marks and tabs. A pop-up entry refers to its menu by
// number in popup and leaves id at 0; the number is looked up at each use, so an entry whose
// pop-up has been destroyed finds nothing.
struct Entry {
    std::string text;
    unsigned flags = 0;
    int id = 0;
    MenuId popup = 0;
};
struct MenuRec {
    bool bar = false;
    std::vector<Entry> entries;
    Handle window = 0;   // the window a bar is attached to
    int draws = 0;
};
struct Menus {
    std::map<MenuId, MenuRec> menus;
};
// Starts at 1, so that 0 can mean no menu. ResetMenus leaves it alone: a number kept from before a
// reset finds no menu instead of naming a newer one.
MenuId g_next_menu = 1;

Menus& M() {
    static Menus m;
    return m;
}

// The map keeps its records in place, so the pointer outlives the adding of other menus and goes
// bad when this menu is erased or the menus are reset.
MenuRec* FindMenu(MenuId id) {
    auto it = M().menus.find(id);
    return it == M().menus.end() ? nullptr : &it->second;
}

MenuId NewMenu(bool bar) {
    MenuId id = g_next_menu++;
    M().menus[id].bar = bar;
    return id;
}

// The entry WHICH of MENU (by command number in sub-menus too, or by position).
Entry* Locate(MenuId menu, int which, MenuBy by) {
    MenuRec* m = FindMenu(menu);
    if (!m) return nullptr;
    if (by == kByPosition) {
        if (which < 0 || which >= static_cast<int>(m->entries.size())) return nullptr;
        return &m->entries[static_cast<std::size_t>(which)];
    }
    // Depth first in entry order, so the first of several entries with the same number wins. The
    // pointer returned goes stale once entries of its menu are inserted or deleted.
    for (Entry& e : m->entries) {
        // Pop-up entries carry id 0 and would otherwise be taken for command 0; they can be
        // reached by position.
        if (!(e.flags & (kMenuPopup | kMenuSeparator)) && e.id == which) return &e;
        if (e.flags & kMenuPopup)
            if (Entry* sub = Locate(e.popup, which, by)) return sub;
    }
    return nullptr;
}

// The form in which ChooseMenuPath compares texts: "&Open" and "open" are equal. Both marks of a
// doubled "&&" go, unlike in ShownText.
std::string Plain(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '&') r += c;
    return Lower(r);
}

// A bar entry's text as shown: without its '&' marks, tabs as blanks.
std::string ShownText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the character after it unread, so "R&&D" is shown as "R&D"; an
        // '&' at the very end stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i] == '\t' ? ' ' : text[i];
    }
    return out;
}

// Places the entries from left to right and starts a new row when one would pass WIDTH. With width
// 100 and texts 30, 40 and 20 wide, the boxes are 42, 52 and 32 wide: 6 to 48 and 48 to 100 in the
// first row, then 6 to 38 in the second.
std::vector<MenuBarBox> LayoutBar(MenuId bar, int width) {
    std::vector<MenuBarBox> boxes;
    const MenuRec* m = FindMenu(bar);
    if (!m) return boxes;
    FontProvider& fonts = CurrentFontProvider();
    const FontSpec font = FontSpecOf(kAnsiVarFont);
    constexpr int kMargin = 6, kPad = 12;
    int at = kMargin, row = 0;
    for (std::size_t i = 0; i < m->entries.size(); ++i) {
        const Entry& e = m->entries[i];
        // Separators take no room in a bar, but they still count in the index stored with a box,
        // which therefore remains the entry's position in the menu.
        if (e.flags & kMenuSeparator) continue;
        std::string text = ShownText(e.text);
        const int w = fonts.TextWidth(font, text) + kPad;
        if (at > kMargin && at + w > width) {   // the first of a row stays there, however wide
            ++row;
            at = kMargin;
        }
        boxes.push_back({static_cast<int>(i), Rect{at, row * kMenuBarHeight, at + w, (row + 1) * kMenuBarHeight},
                         std::move(text)});
        at += w;
    }
    return boxes;
}

// Writes one line per entry, indented by two blanks a level, with a pop-up's entries directly
// below its own line.
void DumpMenu(MenuId id, int indent, std::string& out) {
    MenuRec* m = FindMenu(id);
    if (!m) return;
    std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    for (const Entry& e : m->entries) {
        if (e.flags & kMenuSeparator) {
            out += pad + "= separator\n";
            continue;
        }
        std::string q = "\"" + e.text + "\"";
        out += pad + "= " + q + ((e.flags & kMenuPopup) ? " popup" : " #" + std::to_string(e.id));
        if (e.flags & kMenuChecked) out += " checked";
        if (e.flags & kMenuGrayed) out += " grayed";
        if (e.flags & kMenuDisabled) out += " disabled";
        out += "\n";
        if (e.flags & kMenuPopup) DumpMenu(e.popup, indent + 1, out);
    }
}

}  // namespace

namespace detail {
void ResetMenus() { M() = Menus(); }
int MenuBarRowsHeight(std::uint32_t bar, int width) {
    const std::vector<MenuBarBox> boxes = LayoutBar(bar, width);
    // Boxes come row by row, so the last one has the lowest bottom edge. A bar without boxes still
    // takes one row.
    return boxes.empty() ? kMenuBarHeight : boxes.back().rect.bottom;
}

std::string MenuDump(Handle window, int indent) {
    WindowRec* w = Find(window);
    std::string out;
    if (w && w->menu) DumpMenu(w->menu, indent, out);
    return out;
}
}  // namespace detail

MenuId CreateMenuBar() { return NewMenu(true); }
MenuId CreatePopupMenu() { return NewMenu(false); }
bool IsMenu(MenuId menu) { return FindMenu(menu) != nullptr; }

bool DestroyMenu(MenuId menu) {
    MenuRec* m = FindMenu(menu);
    if (!m) return false;
    // The pop-ups' numbers are gathered first, because the erase below frees the entries that hold
    // them.
    std::vector<MenuId> subs;
    for (const Entry& e : m->entries)
        if (e.flags & kMenuPopup) subs.push_back(e.popup);
    // The window may be gone or may have another menu by now, so its bar is taken away just when
    // it still names this one.
    if (WindowRec* w = Find(m->window); w && w->menu == menu) {
        w->menu = 0;
        SetMenuBar(m->window, false);
    }
    // Erased before its pop-ups are destroyed, so a chain of pop-ups that leads back here finds no
    // menu and stops.
    M().menus.erase(menu);
    for (MenuId s : subs) DestroyMenu(s);
    return true;
}

// ID is read according to FLAGS: the number of an existing menu for a pop-up entry, the command
// number otherwise.
bool InsertMenuEntry(MenuId menu, int position, unsigned flags, std::uintptr_t id, std::string_view text) {
    MenuRec* m = FindMenu(menu);
    if (!m) {
        Fail("InsertMenuEntry: no menu " + std::to_string(menu));
        return false;
    }
    Entry e;
    e.flags = flags;
    e.text = (flags & kMenuSeparator) ? "" : std::string(text);
    if (flags & kMenuPopup) {
        e.popup = static_cast<MenuId>(id);
        // A menu placed in itself would send Locate and DumpMenu into endless recursion.
        if (!FindMenu(e.popup) || e.popup == menu) {
            Fail("InsertMenuEntry: no pop-up menu " + std::to_string(id));
            return false;
        }
    } else {
        e.id = static_cast<int>(id);
    }
    m = FindMenu(menu);
    int n = static_cast<int>(m->entries.size());
    // A position outside 0 to n appends: with 3 entries, -1 and 7 both become 3, while 1 puts the
    // entry before the second.
    if (position < 0 || position > n) position = n;
    m->entries.insert(m->entries.begin() + position, e);
    return true;
}

bool AppendMenuEntry(MenuId menu, unsigned flags, std::uintptr_t id, std::string_view text) {
    return InsertMenuEntry(menu, -1, flags, id, text);
}

bool DeleteMenuEntry(MenuId menu, int position) {
    MenuRec* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->entries.size())) return false;
    // Copied because the erase destroys the original, and the pop-up's number is needed afterwards
    // to destroy it with its own pop-ups.
    Entry e = m->entries[static_cast<std::size_t>(position)];
    m->entries.erase(m->entries.begin() + position);
    if (e.flags & kMenuPopup) DestroyMenu(e.popup);
    return true;
}

// Returns the previous grayed and disabled bits, or -1 when there is no such entry. Other bits in
// STATE are ignored, and a STATE of 0 enables the entry.
int EnableMenuEntry(MenuId menu, int which, MenuBy by, unsigned state) {
    Entry* e = Locate(menu, which, by);
    if (!e) return -1;
    int old = static_cast<int>(e->flags & (kMenuGrayed | kMenuDisabled));
    e->flags = (e->flags & ~(kMenuGrayed | kMenuDisabled)) | (state & (kMenuGrayed | kMenuDisabled));
    return old;
}

int CheckMenuEntry(MenuId menu, int which, MenuBy by, bool checked) {
    Entry* e = Locate(menu, which, by);
    if (!e) return -1;
    int old = (e->flags & kMenuChecked) ? 1 : 0;
    e->flags = checked ? (e->flags | kMenuChecked) : (e->flags & ~kMenuChecked);
    return old;
}

// An empty menu gives 0, a bad one -1.
int MenuEntryCount(MenuId menu) {
    MenuRec* m = FindMenu(menu);
    return m ? static_cast<int>(m->entries.size()) : -1;
}

std::string MenuEntryText(MenuId menu, int position) {
    Entry* e = Locate(menu, position, kByPosition);
    return e ? e->text : std::string();
}

int MenuEntryId(MenuId menu, int position) {
    Entry* e = Locate(menu, position, kByPosition);
    // A pop-up's id of 0 is not passed on, as it would look like command 0.
    return (!e || (e->flags & kMenuPopup)) ? -1 : e->id;
}

MenuId SubMenu(MenuId menu, int position) {
    Entry* e = Locate(menu, position, kByPosition);
    return (e && (e->flags & kMenuPopup)) ? e->popup : 0;
}

unsigned MenuEntryFlags(MenuId menu, int position) {
    Entry* e = Locate(menu, position, kByPosition);
    return e ? e->flags : 0;
}

bool AttachMenu(Handle window, MenuId menu) {
    WindowRec* w = Need(window, "AttachMenu");
    if (!w) return false;
    if (menu && !FindMenu(menu)) {
        Fail("AttachMenu: no menu " + std::to_string(menu));
        return false;
    }
    // The old menu is detached, not destroyed. Its link is cleared before the new one is set, so
    // attaching the same menu again leaves the link in place.
    if (MenuRec* old = FindMenu(w->menu)) old->window = 0;
    w->menu = menu;
    if (menu) FindMenu(menu)->window = window;
    return SetMenuBar(window, menu != 0);
}

MenuId MenuOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->menu : 0;
}

std::vector<MenuBarBox> MenuBarLayout(Handle window) {
    const WindowRec* w = Find(window);
    if (!w || !w->menu_bar) return {};
    const Rect c = ClientInWindow(*w);
    return LayoutBar(w->menu, c.right - c.left);
}

int MenuBarHeight(Handle window) {
    const WindowRec* w = Find(window);
    if (!w || !w->menu_bar) return 0;
    const Rect c = ClientInWindow(*w);
    // A window marked as having a bar gets at least one row, even when its menu is empty; without
    // the mark the height is 0.
    return MenuBarRowsHeight(w->menu, c.right - c.left);
}

// Paints nothing itself: it counts the request and invalidates the window. The count belongs to
// the menu, so it stays with that menu when the window gets another.
bool DrawMenuBar(Handle window) {
    WindowRec* w = Need(window, "DrawMenuBar");
    if (!w || !FindMenu(w->menu)) return false;
    ++FindMenu(w->menu)->draws;
    Invalidate(window);
    return true;
}

int MenuBarDraws(Handle window) {
    WindowRec* w = Find(window);
    MenuRec* m = w ? FindMenu(w->menu) : nullptr;
    return m ? m->draws : 0;
}

// Follows PATH from the window's bar downwards. For "File", "Open" it sends kInitMenuPopup for
// File, looks for Open in that pop-up and posts its command.
bool ChooseMenuPath(Handle window, const std::vector<std::string>& path) {
    WindowRec* w = Need(window, "ChooseMenuPath");
    if (!w) return false;
    MenuId menu = w->menu;
    if (!FindMenu(menu) || path.empty()) {
        Fail("ChooseMenuPath: the window has no menu");
        return false;
    }
    for (std::size_t step = 0; step < path.size(); ++step) {
        // Looked up afresh at each step, as the window's procedure may have filled or destroyed
        // the pop-up while handling kInitMenuPopup.
        MenuRec* m = FindMenu(menu);
        if (!m) return false;
        int pos = -1;
        // The first matching text wins. Separators are passed over because their empty text would
        // match an empty step.
        for (std::size_t i = 0; i < m->entries.size(); ++i)
            if (!(m->entries[i].flags & kMenuSeparator) && Plain(m->entries[i].text) == Plain(path[step])) {
                pos = static_cast<int>(i);
                break;
            }
        if (pos < 0) {
            Fail("ChooseMenuPath: no entry \"" + path[step] + "\"");
            return false;
        }
        // A copy, since handling kInitMenuPopup may change the entries, and the pop-up's number is
        // still needed after that.
        Entry e = m->entries[static_cast<std::size_t>(pos)];
        if (e.flags & (kMenuGrayed | kMenuDisabled)) {
            Fail("ChooseMenuPath: entry \"" + path[step] + "\" is not enabled");
            return false;
        }
        if (e.flags & kMenuPopup) {
            // the owner fills the pop-up before it opens
            Send(window, kInitMenuPopup, e.popup, pos);
            // The procedure may also have destroyed the window, which leaves nothing to choose
            // from.
            if (!Find(window)) return false;
            menu = e.popup;
            continue;
        }
        // A command entry must be the last step; names left over after it make the path wrong, and
        // nothing is posted.
        if (step + 1 != path.size()) {
            Fail("ChooseMenuPath: entry \"" + path[step] + "\" opens no pop-up");
            return false;
        }
        return Post(window, kCommand, CommandParam(e.id, 0), 0);
    }
    return true;   // the path ended on an open pop-up: nothing chosen
}

}  // namespace quillane::win
