// wendix/items/valueint.h: what the value-type modules of this folder share: attribute value
// helpers, the exchange error report, and the module tables of each type.
#pragma once

#include <string>
#include <string_view>

#include "wendix/items/valuetypes.h"
#include "wendix/model/items.h"

namespace quillane::valuetypes {

inline bool int_value(const WdAttrValue& v, std::int32_t& out) {
    if (v.kind != WdAttrValue::kInt) return false;
    out = v.integer;
    return true;
}
inline bool text_value(const WdAttrValue& v, WdText& out) {
    if (v.kind == WdAttrValue::kText) out = v.text;
    else if (v.kind == WdAttrValue::kTextList) out = v.list.empty() ? WdText() : WdText(v.list.front());
    else return false;
    return true;
}
inline bool list_value(const WdAttrValue& v, WdTextList& out) {
    if (v.kind == WdAttrValue::kTextList) out = v.list;
    else if (v.kind == WdAttrValue::kText) out = v.text ? WdTextList{*v.text} : WdTextList{};
    else return false;
    return true;
}
inline bool pos_value(const WdAttrValue& v, std::unique_ptr<WdPos>& out) {
    if (v.kind != WdAttrValue::kPos) return false;
    out = WdPosNew(v.pos.x, v.pos.y);
    return true;
}
inline WdAttrValue pos_attr(const std::unique_ptr<WdPos>& p) {
    if (!p) return WdAttrValue{};
    return WdAttrValue::Pos(*p);
}

// "Error from <operation>\n" as a warning owned by the item's window; unless always, only while
// the callback trace level is above 0.
void report_exchange(WdMenuItem* item, std::string_view operation, bool always);
// The item's first Ident, or none.
inline const std::string* ident_of(const WdMenuItem* item) {
    return item && !item->ident.empty() ? &item->ident.front() : nullptr;
}
// The first Default text, or none.
inline WdText default_of(const WdMenuItem* item) {
    return item->default_.empty() ? WdText() : WdText(item->default_.front());
}
// Keyword form of a label: trimmed, inner blanks as "-", upper-cased when asked.
std::string keyword_form(std::string_view label, bool upper);
// The help layout of line mode.
void help_heading(std::string_view title);
void help_line(std::string_view line);
void help_closing();
// Journal entries through the line-mode hooks.
void jnl_value(const WdText& text, WdMenuItem* item);
void jnl_add(int kind, const WdText& text, WdMenuItem* item);
std::string jnl_quote(std::string_view text);

const WdItemTypeModule& define_list_module();
const WdItemTypeModule& list_box_module();
const WdItemTypeModule& input_field_module();
const WdItemTypeModule& option_menu_module();
const WdItemTypeModule& radio_box_module();
const WdItemTypeModule& toggle_button_module();
const WdItemTypeModule& text_edit_module();

void reset_lists();
void reset_jnldbs();
void install_jnldbs_hooks();

}  // namespace quillane::valuetypes
