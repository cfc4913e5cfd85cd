// wendix/windows/wilist_int.h: what the list files of the front end share: the list routines
// that ListBox, MListBox, Matrix and PFListBox have in common (wilist.cpp) and the table types'
// window operations (witable.cpp).
#pragma once

#include <string>
#include <vector>

#include "wendix/items/valuetypes.h"
#include "wendix/model/items.h"

namespace quillane::widialog {

// The list part of a ListBox, MListBox, Matrix or PFListBox; none for other items.
WdListPart* list_part(WdMenuItem* item);
// Creates the label, the mask field and the list box (extended selection or one selected line);
// false when the list box could not be made.
bool list_create(WdMenuItem* item, WdListPart& part, bool extended);
// Empties the list box, adds the lines, sizes it and grows the dialog when it widened.
void list_fill(WdMenuItem* item, WdListPart& part, const std::vector<std::string>& lines);
void list_show_controls(WdMenuItem* item, WdListPart& part, bool sensitive);
void list_hide_controls(WdMenuItem* item, WdListPart& part);
// The window operations of ListBox and MListBox (list_ops), of Matrix and PFListBox (table_ops).
void list_ops(WdMenuItem* item);
void table_ops(WdMenuItem* item);
// The lines of a Matrix or PFListBox built from its values (widths recomputed).
std::vector<std::string> table_lines(WdMenuItem* item);
void forget_tables();

}  // namespace quillane::widialog
