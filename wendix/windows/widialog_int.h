// wendix/windows/widialog_int.h: what the dialog files of the front end share among themselves:
// the window operations of each shown type, for the item window hook.
#pragma once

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
// The plain push button that stands in until the buttons have their window side (wibutton.cpp).
int button_create(WdMenuItem* item);
int button_refresh(WdMenuItem* item);
int button_hide(WdMenuItem* item);
void button_pushed(WdMenuItem* item);

// Creates a child control of the item's dialog window with the next control number; 0 on failure.
win::Handle make_control(WdMenuItem* item, const char* class_name, std::uint32_t style, const win::Rect& rect,
                         std::string_view text);
void hide_window(std::intptr_t window);
void forget_fields();

}  // namespace quillane::widialog
