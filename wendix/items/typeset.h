// wendix/items/typeset.h: what the modules of this folder share: the sets of attribute codes a
// type answers, and the get and set that hand the accepted common attributes to the common store.
#pragma once

#include <bitset>
#include <initializer_list>

#include "wendix/model/items.h"

namespace quillane::menutypes {

using CodeSet = std::bitset<WD_A_COUNT>;

inline CodeSet codes(std::initializer_list<int> list) {
    CodeSet s;
    for (int c : list) s.set(static_cast<std::size_t>(c));
    return s;
}
inline bool has(const CodeSet& s, int code) {
    return code >= 0 && code < WD_A_COUNT && s.test(static_cast<std::size_t>(code));
}

// The common attributes a type accepts (set) and answers (get) through the common store.
inline int set_common_if(const CodeSet& accepted, WdMenuItem* item, int code, const WdAttrValue& v) {
    return has(accepted, code) ? WdMenuItemSetCommon(item, code, v) : 0;
}
inline int get_common_if(const CodeSet& accepted, WdMenuItem* item, int code, WdAttrValue& v) {
    return has(accepted, code) ? WdMenuItemGetCommon(item, code, v) : 0;
}

// The Type module of FinalButtons (finalbtns.cpp).
const WdItemTypeModule& final_buttons_module();

}  // namespace quillane::menutypes
