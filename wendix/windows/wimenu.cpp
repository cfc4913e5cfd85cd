// wendix/windows/wimenu.cpp: the menus of the main window: the menu bar, pull-downs filled when
// they open, menu entries that carry a control number as their window and find their place among
// the siblings that have an entry, menu commands traced back to their item, and the tool bars.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/menus.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wibutton.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"

namespace quillane {
namespace {

// An item's window may hold a menu handle, a control number or a window handle, so the value is
// checked with IsMenu before it is used as a menu. The result is 0 for everything else, which
// callers test for.
win::MenuId menu_of(const WdMenuItem* item) {
    if (!item || item->window <= 0) return 0;
    const auto menu = static_cast<win::MenuId>(item->window);
    return win::IsMenu(menu) ? menu : 0;
}
win::MenuId parent_menu(const WdMenuItem* item) { return item ? menu_of(item->parent) : 0; }

// A nonzero window marks an item as present in its menu: a pull-down stores its popup handle
// there, other entries their control number. The position count relies on this, so the field must
// be set and cleared together with the entry.
bool has_entry(const WdMenuItem* item) { return item && item->window != 0; }
bool follower_has_entry(const WdMenuItem* item) {
    for (const WdMenuItem* s = item->next; s; s = s->next)
        if (has_entry(s)) return true;
    return false;
}

std::string display_label(WdMenuItem* item) { return WdMenuItemLabel(item).value_or("?Label?"); }

// Puts an entry into the parent's menu at the item's place (appended when no sibling with an
// entry follows).
bool put_entry(WdMenuItem* item, unsigned flags, std::uintptr_t id, std::string_view text) {
    // Without a parent menu there is nowhere to put the entry, and false tells the caller to leave
    // the item's window unset.
    const win::MenuId menu = parent_menu(item);
    if (!menu) return false;
    // Entries can be added in any order and still end up in the order of the items. If A and D
    // have entries and C of A, B, C, D is added, one entry lies before it, so it goes to position
    // 1, between A and D.
    if (follower_has_entry(item)) return win::InsertMenuEntry(menu, WiEntryPosition(item), flags, id, text);
    return win::AppendMenuEntry(menu, flags, id, text);
}

// ---------------------------------------------------------------- PullDown

// Where in the title of an entry of the menu bar its Alt key lies, every entry of the bar (but the
// obsolete ones) having a letter of its own whenever it is shown, so that a letter never changes:
// first the start of a word not taken by one before it, then for those left the first letter of
// the title no other has; npos when every letter is taken.
std::size_t mnemonic_at(WdMenuItem* item) {
    // The cast keeps letters with a negative char value within the range that tolower accepts.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Siblings are collected whether or not they are shown. The item itself is taken even if
    // obsolete, so that it is found again at the end. The caller must make sure that the item has
    // a parent.
    std::vector<std::pair<WdMenuItem*, std::string>> bar;
    for (WdMenuItem* s = item->parent->child; s; s = s->next)
        if ((s->type == WD_IT_PULLDOWN || s->type == WD_IT_MENUBUTTON) && (s == item || !s->obsolete))
            bar.emplace_back(s, display_label(s));
    std::vector<std::size_t> at(bar.size(), std::string::npos);
    std::string taken;
    // For File, Edit, Format, Find the first pass gives F to File and E to Edit. Format and Find
    // find F taken, so the second pass gives them o and i. Doing all word starts first keeps a
    // fallback letter from taking the initial of a later title.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < bar.size(); ++k) {
            const std::string& label = bar[k].second;
            // The test on at[k] ends the search at the first hit and also skips, in the second
            // pass, titles already settled in the first.
            for (std::size_t i = 0; i < label.size() && at[k] == std::string::npos; ++i) {
                const bool word_start = i == 0 || label[i - 1] == ' ';
                if ((pass == 1 || word_start) && std::isalpha(static_cast<unsigned char>(label[i])) &&
                    taken.find(lower(label[i])) == std::string::npos) {
                    at[k] = i;
                    taken += lower(label[i]);
                }
            }
        }
    }
    for (std::size_t k = 0; k < bar.size(); ++k)
        if (bar[k].first == item) return at[k];
    return std::string::npos;
}

// The entry's text: an entry of the menu bar gets its key marked with '&'.
std::string bar_entry_text(WdMenuItem* item) {
    std::string label = display_label(item);
    // Entries inside a pull-down keep their plain label, and so do items without a parent. This
    // test also protects mnemonic_at, which follows the parent link unchecked.
    if (!item->parent || item->parent->type != WD_IT_MENUBAR) return label;
    const std::size_t at = mnemonic_at(item);
    if (at != std::string::npos) label.insert(at, 1, '&');
    return label;
}

// Adds an empty popup to the parent menu; its entries are created when it opens, in
// WiPullDownOpening.
int pulldown_insert(WdMenuItem* item) {
    if (!item || has_entry(item) || !WdItemIsVisible(item)) return 0;
    const win::MenuId sub = win::CreatePopupMenu();
    if (!sub) return 0;
    if (!put_entry(item, win::kMenuPopup, sub, bar_entry_text(item))) {
        // A popup that was not attached to a menu belongs to no one else, so it is destroyed here.
        win::DestroyMenu(sub);
        return 0;
    }
    item->window = static_cast<std::intptr_t>(sub);
    return 0;
}

// Removes the pull-down together with the entries of its children.
int pulldown_hide(WdMenuItem* item) {
    if (!item || !menu_of(item)) return 0;
    // The children go first, while this item's window still holds the menu; they need it to find
    // and delete their own entries.
    WdMenuItemHideChildren(item);
    if (const win::MenuId menu = parent_menu(item)) win::DeleteMenuEntry(menu, WiEntryPosition(item));
    item->window = 0;
    return 0;
}

// Creates, removes or updates the entry according to whether it exists and whether the item is
// visible now.
int pulldown_refresh(WdMenuItem* item) {
    if (!item) return 0;
    if (!menu_of(item)) {
        if (!WdItemIsVisible(item)) return 0;
        pulldown_insert(item);
        // The insertion can fail, for instance when the parent has no menu, so the result is
        // checked before the children are refreshed.
        if (!menu_of(item)) return 0;
    } else if (!WdItemIsVisible(item)) {
        return pulldown_hide(item);
    }
    WdMenuItemRefreshChildren(item);
    // The entry is addressed by position because a pull-down has no control number.
    if (const win::MenuId menu = parent_menu(item))
        win::EnableMenuEntry(menu, WiEntryPosition(item), win::kByPosition,
                             WdItemIsSensitive(item) ? 0u : static_cast<unsigned>(win::kMenuGrayed));
    return 0;
}

// ---------------------------------------------------------------- MenuBar, MenuButton, Separator

// A pull-down's Exit button goes last, with the separator before it: entries added after it (by
// later menu fragments or by the framework) come before it, as a person expects of a File menu.
void exit_last(WdMenuItem* pulldown) {
    // If several buttons are marked as Exit, the last of them is the one that counts.
    WdMenuItem* exit = nullptr;
    for (WdMenuItem* c = pulldown->child; c; c = c->next)
        if (c->type == WD_IT_MENUBUTTON && WdItemGetExit(c)) exit = c;
    // Nothing to move when there is no Exit button or it is already last.
    if (!exit || !exit->next) return;
    // The separator is looked up before anything is unlinked, since it is recognised by standing
    // directly before Exit.
    WdMenuItem* separator = nullptr;
    for (WdMenuItem* c = pulldown->child; c && c->next; c = c->next)
        if (c->next == exit && c->type == WD_IT_SEPARATOR) separator = c;
    // The separator is moved first so that it ends up before Exit: Open, separator, Exit, Recent
    // becomes Open, Recent, separator, Exit.
    for (WdMenuItem* moved : {separator, exit}) {
        if (!moved) continue;
        WdMenuItemUnlink(moved);
        WdMenuItem* last = pulldown->child;
        while (last && last->next) last = last->next;
        // Nothing here ends the chain after the moved item, so WdMenuItemUnlink has to leave its
        // next link empty.
        if (last) last->next = moved;
        else pulldown->child = moved;
    }
}

int menubar_create(WdMenuItem* item) {
    if (!item || menu_of(item)) return 0;
    const win::MenuId bar = win::CreateMenuBar();
    if (!bar) return 0;
    // The order is put right before any entry is made, because entries take their positions from
    // the order of the items.
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (c->type == WD_IT_PULLDOWN) exit_last(c);
    // The handle must be stored before the children are created; they find the menu to join
    // through their parent's window.
    item->window = static_cast<std::intptr_t>(bar);
    WdMenuItemCreateChildren(item);
    return 0;
}

int menubar_refresh(WdMenuItem* item) {
    if (!item || !menu_of(item) || !WdItemIsVisible(item)) return 0;
    WdMenuItemRefreshChildren(item);
    // Windows does not redraw a menu bar by itself when its entries change, so the owning window
    // is asked to do it, provided it exists.
    if (item->parent && item->parent->window > 0 && win::IsWindow(static_cast<win::Handle>(item->parent->window)))
        win::DrawMenuBar(static_cast<win::Handle>(item->parent->window));
    return 0;
}

int nothing(WdMenuItem*) { return 0; }

// Adds the entry if the button is visible and has none yet. An invisible one is left out and can
// be added later by menu_entry_refresh.
int menubutton_create(WdMenuItem* item) {
    if (!item || has_entry(item) || !WdItemIsVisible(item)) return 0;
    widialog::menu_entry_insert(item, bar_entry_text(item));
    return 0;
}

bool in_dialog(WdMenuItem* item) { return WdItemDialog(item) != nullptr; }

int separator_create(WdMenuItem* item) {
    // A separator in a dialog is a control and not a menu entry, so it is not created here.
    if (!item || has_entry(item) || in_dialog(item)) return 0;
    widialog::menu_entry_insert(item, "");
    return 0;
}
// Follows the two forms of a separator: in a menu it is handled like other entries, by control
// number, while in a dialog its window is a real control to show or hide.
int separator_refresh(WdMenuItem* item) {
    if (!item) return 0;
    if (!in_dialog(item)) return widialog::menu_entry_refresh(item);
    if (item->window <= 0) return 0;
    if (WdItemIsVisible(item)) WiShowControl(static_cast<WiWindow>(item->window), WdItemIsSensitive(item));
    else widialog::hide_window(item->window);
    return 0;
}
int separator_hide(WdMenuItem* item) {
    if (!item) return 0;
    if (!in_dialog(item)) return widialog::menu_entry_remove(item);
    widialog::hide_window(item->window);
    return 0;
}

int toolbar_create(WdMenuItem* item) {
    WdMenuItemCreateChildren(item);
    return 0;
}

int mainwindow_refresh(WdMenuItem* item) {
    WdMenuItemRefreshChildren(item);
    return 0;
}

// ---------------------------------------------------------------- searches

// The first item under ROOT (tree order, ROOT excluded) for which TEST holds.
template <class Test>
WdMenuItem* find_under(WdMenuItem* root, Test test) {
    // Searches depth first: an item is tested before its children, and its whole subtree before
    // its next sibling. A null root gives no result.
    for (WdMenuItem* c = root ? root->child : nullptr; c; c = c->next) {
        if (test(c)) return c;
        if (WdMenuItem* found = find_under(c, test)) return found;
    }
    return nullptr;
}

}  // namespace

// Counts the siblings before the item that have an entry. Those without one take no place in the
// menu: if B of A, B, C has none, C is at position 1. The item's own entry is not counted, so the
// result is the same before and after insertion.
int WiEntryPosition(const WdMenuItem* item) {
    if (!item || !item->parent) return 0;
    int position = 0;
    for (const WdMenuItem* s = item->parent->child; s && s != item; s = s->next)
        if (has_entry(s)) ++position;
    return position;
}

void WiBuildMenus() {
    WdMenuItem* main_item = WdMainItem();
    const WiWindow main = WiMainWindow();
    if (!main_item || !main) return;
    // Installed here because menu_ops has no case for the main window.
    main_item->ops.refresh = &mainwindow_refresh;
    // the main menu bar
    for (WdMenuItem* c = main_item->child; c; c = c->next) {
        if (c->type != WD_IT_MENUBAR) continue;
        if (c->ops.create) c->ops.create(c);
        if (menu_of(c)) win::AttachMenu(main, menu_of(c));
        // A window has one menu bar, so the search ends at the first MenuBar item.
        break;
    }
    // the tool bars: their push buttons become children of the main window
    for (WdMenuItem* c = main_item->child; c; c = c->next) {
        if (c->type != WD_IT_TOOLBAR) continue;
        // The tool bar has no window of its own. It borrows the main window's handle while its
        // children are created, so that they get that window as parent, and gives it back straight
        // after.
        c->window = static_cast<std::intptr_t>(main);
        if (c->ops.create) c->ops.create(c);
        c->window = 0;
    }
    // The layout comes last, when the menu and the tool bar buttons exist.
    WiLayout();
}

void WiMenuCommand(int id) {
    // Items without an entry have window 0, so an id of 0 would match the first of them.
    if (id <= 0) return;
    WdMenuItem* item = find_under(WdMainItem(), [id](WdMenuItem* c) {
        // Dialog boxes are left out because their window is not a control number and could happen
        // to equal the id.
        return c->type != WD_IT_DIALOGBOX && c->window == static_cast<std::intptr_t>(id);
    });
    if (!item) return;
    switch (item->type) {
    case WD_IT_MENUBUTTON: {
        // A nonzero result from the activation ends the command, so neither the program's end nor
        // a dialog follows.
        if (WdItemActivate(0, item) != 0) return;
        // Exit is tested before the child, so an Exit button does not open a dialog even if it has
        // one.
        if (WdItemGetExit(item)) {
            WdProtocolHooks& h = WdGetProtocolHooks();
            if (h.end_program) h.end_program();
            return;
        }
        if (item->child && item->child->type == WD_IT_DIALOGBOX) WiOpenDialog(item->child);
        else if (item->child && item->child->type == WD_IT_ATTDIALOGBOX) WiOpenAttDialog(item->child);
        return;
    }
    case WD_IT_PUSHBUTTON: WiPushAction(item); return;
    case WD_IT_TOGGLEBUTTON: WiToggleAction(item); return;
    default: return;
    }
}

// Fills a pull-down just before it is shown. The menu handle leads back to the item, as
// pulldown_insert stored it there.
void WiPullDownOpening(win::MenuId menu) {
    if (!menu) return;
    WdMenuItem* pulldown = find_under(WdMainItem(), [menu](WdMenuItem* c) {
        return c->type == WD_IT_PULLDOWN && c->window == static_cast<std::intptr_t>(menu);
    });
    // The activation runs before the entries are made, so visibility and sensitivity are evaluated
    // after whatever it changed.
    if (!pulldown || WdItemActivate(0, pulldown) != 0) return;
    // Creates the missing entries in item order. The refresh that follows removes entries no
    // longer visible and grays the insensitive ones.
    for (WdMenuItem* c = pulldown->child; c; c = c->next)
        if (!has_entry(c) && WdItemIsVisible(c) && c->ops.create) c->ops.create(c);
    WdMenuItemRefreshChildren(pulldown);
}

namespace widialog {

// Gives the item an entry and a control number. A pull-down is passed on to pulldown_insert, since
// its window must hold a popup handle instead.
void menu_entry_insert(WdMenuItem* item, std::string_view text) {
    if (!item || has_entry(item) || !parent_menu(item)) return;
    if (item->type == WD_IT_PULLDOWN) {
        pulldown_insert(item);
        return;
    }
    // A fresh number is taken for each insertion, so an entry that was removed and comes back has
    // a new one. Separators get a number too, which makes them count in WiEntryPosition.
    const int id = WiNextControlId();
    unsigned flags = win::kMenuString;
    if (item->type == WD_IT_SEPARATOR) flags = win::kMenuSeparator;
    if (item->type == WD_IT_TOGGLEBUTTON && WdToggleIsOn(item)) flags |= win::kMenuChecked;
    // The number is stored just when the menu took the entry; a failed insertion leaves the item
    // without one, and a later refresh can try again.
    if (put_entry(item, flags, static_cast<std::uintptr_t>(id), text)) item->window = id;
}

// Deletes the entry and clears the number, so that later siblings no longer count it in their
// positions.
int menu_entry_remove(WdMenuItem* item) {
    if (!item || !has_entry(item)) return 0;
    if (const win::MenuId menu = parent_menu(item)) win::DeleteMenuEntry(menu, WiEntryPosition(item));
    item->window = 0;
    WdMenuItem* child = item->child;
    // A child such as a dialog is hidden along with the entry if it is itself invisible or
    // insensitive; otherwise it stays open.
    if (child && (!WdItemIsVisible(child) || !WdItemIsSensitive(child)) && child->ops.hide) child->ops.hide(child);
    return 0;
}

// The counterpart of pulldown_refresh for entries with a control number: it inserts, removes or
// grays the entry as the item's state requires.
int menu_entry_refresh(WdMenuItem* item) {
    if (!item) return 0;
    if (!has_entry(item)) {
        if (!WdItemIsVisible(item)) return 0;
        const std::string text = item->type == WD_IT_SEPARATOR ? std::string() : bar_entry_text(item);
        menu_entry_insert(item, text);
        if (!has_entry(item)) return 0;
    } else if (!WdItemIsVisible(item)) {
        return menu_entry_remove(item);
    }
    const win::MenuId menu = parent_menu(item);
    if (!menu) return 0;
    const int id = static_cast<int>(item->window);
    if (WdItemIsSensitive(item)) {
        // Addressed by control number, so no position has to be worked out.
        win::EnableMenuEntry(menu, id, win::kByCommand, 0);
    } else {
        win::EnableMenuEntry(menu, id, win::kByCommand, win::kMenuGrayed);
        // The item's first child is hidden with the graying, so a dialog does not stay open behind
        // an entry that can no longer be chosen.
        if (item->child && item->child->ops.hide) item->child->ops.hide(item->child);
    }
    return 0;
}

// Changes the check mark of an existing entry. Without an entry nothing is lost, because
// menu_entry_insert sets the mark from the toggle's state.
void menu_entry_check(WdMenuItem* item, bool checked) {
    const win::MenuId menu = parent_menu(item);
    if (menu && has_entry(item)) win::CheckMenuEntry(menu, static_cast<int>(item->window), win::kByCommand, checked);
}

// Installs the operations by item type; types not listed keep the ones they have. MenuButton uses
// the shared entry routines directly, while Separator goes through its own, which also handle the
// dialog form.
void menu_ops(WdMenuItem* item) {
    WdItemOps& o = item->ops;
    switch (item->type) {
    case WD_IT_MENUBAR:
        o.create = &menubar_create;
        o.refresh = &menubar_refresh;
        o.hide = &nothing;
        break;
    case WD_IT_PULLDOWN:
        o.create = &pulldown_insert;
        o.refresh = &pulldown_refresh;
        o.hide = &pulldown_hide;
        break;
    case WD_IT_MENUBUTTON:
        o.create = &menubutton_create;
        o.refresh = &menu_entry_refresh;
        o.hide = &menu_entry_remove;
        break;
    case WD_IT_SEPARATOR:
        o.create = &separator_create;
        o.refresh = &separator_refresh;
        o.hide = &separator_hide;
        break;
    case WD_IT_TOOLBAR:
        o.create = &toolbar_create;
        o.refresh = &nothing;
        o.hide = &nothing;
        break;
    default:
        break;
    }
}

}  // namespace widialog
}  // namespace quillane
