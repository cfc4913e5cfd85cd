// wendix/windows/widialog_int.h: what the dialog files of the front end share among themselves:
// the window operations of each shown type, for the item window hook.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"
#include "wendix/model/items.h"

namespace quillane::widialog {

// Labels, input fields and text edits (wifields.cpp).
int label_create(WdMenuItem* item);
int label_refresh(WdMenuItem* item);
int label_hide(WdMenuItem* item);
int label_show_value(WdMenuItem* item);
int field_create(WdMenuItem* item);
int field_refresh(WdMenuItem* item);
int field_hide(WdMenuItem* item);
int field_show_value(WdMenuItem* item);
int field_read_value(WdMenuItem* item);
int textedit_create(WdMenuItem* item);
int textedit_refresh(WdMenuItem* item);
int textedit_hide(WdMenuItem* item);
int textedit_show_value(WdMenuItem* item);
int textedit_read_value(WdMenuItem* item);
// Buttons and choices (wibutton.cpp): the window operations of PushButton, ToggleButton,
// RadioBox, RadioButton, OptionMenu, OptionButton and Selection.
void button_ops(WdMenuItem* item);
void forget_buttons();
// Menus (wimenu.cpp): the window operations of MenuBar, PullDown, MenuButton, Separator and
// ToolBar, and the menu entries of items outside dialogs: insertion at the item's place with the
// next control number (a check mark for a ToggleButton that is on), removal, refresh.
void menu_ops(WdMenuItem* item);
void menu_entry_insert(WdMenuItem* item, std::string_view text);
int menu_entry_remove(WdMenuItem* item);
int menu_entry_refresh(WdMenuItem* item);
void menu_entry_check(WdMenuItem* item, bool checked);

// Creates a child control of the item's dialog window with the next control number; 0 on failure.
win::Handle make_control(WdMenuItem* item, const char* class_name, std::uint32_t style, const win::Rect& rect,
                         std::string_view text);
void hide_window(std::intptr_t window);
void forget_fields();

// The layout of items without a position (wilayout.cpp): make_control notes each control with
// its item; layout_dialog moves the windows of the dialog's unplaced children (made at their
// default places) into rows; frames_follow shows the frames of the groups whose title shows.
void note_owner(win::Handle window, WdMenuItem* item);
// Whether the item has no position of its own (an option menu's made-up (1, 1) counts as none).
bool unplaced(const WdMenuItem* item);
void layout_dialog(WdMenuItem* dialog, const std::vector<WdMenuItem*>& unplaced);
void frames_follow(WdMenuItem* dialog);
// A row's label beside its control (an edit, a drop-down list) moved up or down so that its text
// sits on the base line of the control's text; a label on a row of its own stays.
void align_label(win::Handle label, win::Handle control);
// Closes the empty bands that hidden items leave across the dialog: from the rows the layout gave
// every control, each band taller than a line is narrowed to half a line, and one that holds hidden
// controls to the wider of the gaps above and below them (a radio button hidden between two shown
// ones leaves none); answers the bottom of the
// lowest shown control (screen coordinates), 0 when none.
int close_gaps(WdMenuItem* dialog);
bool is_frame(win::Handle window);
void forget_layout();

// The window of an item (0 for none), and whether that window exists.
inline win::Handle window_of(const WdMenuItem* item) { return item ? static_cast<win::Handle>(item->window) : 0; }
inline bool has_window(const WdMenuItem* item) { return item && item->window > 0 && win::IsWindow(window_of(item)); }

// The text without leading and trailing blanks.
inline std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace quillane::widialog
