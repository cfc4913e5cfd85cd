// wendix/items/selint.h: what the selection types of this folder share: their list part's
// attributes, filling and alternatives, the line-mode message helpers, and the module tables.
#pragma once

#include <string>
#include <string_view>

#include "wendix/items/seltypes.h"
#include "wendix/items/valueint.h"

namespace quillane::seltypes {

// The list-part attributes: 1 answered / accepted, 0 refused, -1 not a list-part attribute.
int list_part_get(WdListPart& p, int code, WdAttrValue& v);
int list_part_set(WdMenuItem* item, WdListPart& p, int code, const WdAttrValue& v);
// Fills the named lists of List once for the item (kind 1 in line mode).
void list_prepare(int kind, WdMenuItem* item, WdListPart& p);
// Reads the alternatives: the named lists' values, or the vector under the item's Ident; the
// read status.
int list_read(WdMenuItem* item, WdListPart& p);
// Prepares and, with List, reads the alternatives again (line mode's view of the list).
void list_for_line_mode(WdMenuItem* item, WdListPart& p);
// The filter's value exchange around a callback (only where the item has a control).
void filter_item_to_ai(WdMenuItem* item, WdListPart& p);
void filter_ai_to_item(WdMenuItem* item, WdListPart& p);
// Copies the filter item of a list part as an attached item of the copy.
void copy_filter(const WdListPart& from, WdListPart& to, WdMenuItem* copy);

// The token as typed (its text when nothing was recorded).
inline std::string typed(const WdTtyToken& t) { return t.raw.empty() ? t.text : t.raw; }
// Looks the text up among the words as an abbreviation: the index, -1 ambiguous, -2 none.
int word_lookup(std::initializer_list<const char*> words, std::string_view text);

const WdItemTypeModule& mlist_box_module();
const WdItemTypeModule& matrix_module();
const WdItemTypeModule& pflist_box_module();
const WdItemTypeModule& selection_module();

}  // namespace quillane::seltypes
