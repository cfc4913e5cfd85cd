// platform/win/menus.h: menu bars and pop-up menus. A menu is a list of entries (text with a
// command number, a pop-up with its sub-menu, or a separator); entries are addressed by command
// number or by position. A menu bar attached to a top-level window gives it the menu-bar frame.
// Choosing an entry posts its window kCommand with the entry's number and no control (lp 0);
// opening a pop-up first sends the window kInitMenuPopup (wp = the pop-up, lp = its position).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

using MenuId = std::uint32_t;   // 0 = none; never reused in a run

enum MenuFlag : unsigned {
    kMenuString = 0,
    kMenuPopup = 1,       // the entry opens the sub-menu given as its id
    kMenuSeparator = 2,
    kMenuChecked = 4,
    kMenuGrayed = 8,
    kMenuDisabled = 16,   // not choosable, drawn as usual
};
enum MenuBy : int { kByCommand = 0, kByPosition = 1 };

MenuId CreateMenuBar();
MenuId CreatePopupMenu();
bool DestroyMenu(MenuId menu);   // with its sub-menus; an attached bar is detached
bool IsMenu(MenuId menu);
// ID is the command number, or the sub-menu with kMenuPopup. Position -1 (or beyond the end) appends.
bool AppendMenuEntry(MenuId menu, unsigned flags, std::uintptr_t id, std::string_view text);
bool InsertMenuEntry(MenuId menu, int position, unsigned flags, std::uintptr_t id, std::string_view text);
bool DeleteMenuEntry(MenuId menu, int position);   // a pop-up entry's sub-menu goes with it
// State changes: STATE is 0 (enabled), kMenuGrayed or kMenuDisabled; answers the previous state, -1
// when there is no such entry. A command number is looked for in the sub-menus too.
int EnableMenuEntry(MenuId menu, int which, MenuBy by, unsigned state);
int CheckMenuEntry(MenuId menu, int which, MenuBy by, bool checked);   // previous: 0/1, -1 none
int MenuEntryCount(MenuId menu);                                        // -1 for a bad menu
std::string MenuEntryText(MenuId menu, int position);
int MenuEntryId(MenuId menu, int position);                             // -1 for a pop-up or none
MenuId SubMenu(MenuId menu, int position);
unsigned MenuEntryFlags(MenuId menu, int position);
bool AttachMenu(Handle window, MenuId menu);   // 0 detaches
MenuId MenuOf(Handle window);
// The entries of a window's menu bar as they are laid out: left to right, and onto a further row
// (kMenuBarHeight each) where the next would pass the window's right edge, as desktop menu bars
// wrap; rectangles relative to the bar's top left corner, texts without the '&' marks. The client
// area lies below the last row.
struct MenuBarBox {
    int position = 0;
    Rect rect;
    std::string text;
};
std::vector<MenuBarBox> MenuBarLayout(Handle window);
int MenuBarHeight(Handle window);              // the height of its rows; 0 without a bar
bool DrawMenuBar(Handle window);               // redraws the bar
int MenuBarDraws(Handle window);               // how often it was redrawn (for tests)
// What choosing does: each text names an entry of the bar, then of the pop-ups opened on the way
// (compared without letter case, '&' ignored). Each pop-up on the way is opened (kInitMenuPopup);
// the last entry, when choosable, posts its command. False when a step cannot be taken.
bool ChooseMenuPath(Handle window, const std::vector<std::string>& path);

}  // namespace quillane::win
