// wendix/items/selint.h: what the selection types of this folder share besides the value types'
// helpers (valueint.h, with the list part): the line-mode word helpers and the module tables.
#pragma once

#include <string>
#include <string_view>

#include "wendix/items/seltypes.h"
#include "wendix/items/valueint.h"

namespace quillane::seltypes {

// The token as typed (its text when nothing was recorded).
inline std::string typed(const WdTtyToken& t) { return t.raw.empty() ? t.text : t.raw; }
// Looks the text up among the words as an abbreviation: the index, -1 ambiguous, -2 none.
int word_lookup(std::initializer_list<const char*> words, std::string_view text);

const WdItemTypeModule& mlist_box_module();
const WdItemTypeModule& matrix_module();
const WdItemTypeModule& pflist_box_module();
const WdItemTypeModule& selection_module();

}  // namespace quillane::seltypes
