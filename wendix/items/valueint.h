// wendix/items/valueint.h: what the value-type modules of this folder (and the selection types
// built on them) share: attribute value helpers, the list part of list items, the exchange error
// report, and the module tables of each type.
#pragma once

#include <string>
#include <string_view>

#include "wendix/items/typeset.h"
#include "wendix/items/valuetypes.h"
#include "wendix/model/items.h"

namespace quillane::valuetypes {

using menutypes::codes;
using menutypes::CodeSet;
using menutypes::get_common_if;
using menutypes::set_common_if;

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

// The text without its leading and trailing blanks.
inline std::string trim_blanks(std::string_view t) {
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(t.substr(b, t.find_last_not_of(' ') - b + 1));
}

// The entry nearest to the number the text reads as, among the entries whose own rounding covers
// it (within half a unit of the entry's last digit: "1.30900" takes 1.308997, "30.0" not 30.07);
// the first of equally near ones. -2 when the text is no number or no entry covers it.
int nearest_listed_number(std::string_view text, const WdTextList& entries);

// The list part's attributes: 1 answered / accepted, 0 refused, -1 not a list-part attribute.
int list_part_get(WdListPart& p, int code, WdAttrValue& v);
int list_part_set(WdMenuItem* item, WdListPart& p, int code, const WdAttrValue& v);
// Fills the named lists of List once for the item (kind 1 in line mode).
void list_prepare(int kind, WdMenuItem* item, WdListPart& p);
// Reads the alternatives: the named lists' values, or the vector under the item's Ident; the
// read status.
int list_read(WdMenuItem* item, WdListPart& p);
// Prepares and, with List, reads the alternatives again (line mode's view of the list).
void list_for_line_mode(WdMenuItem* item, WdListPart& p);
// The filter's value exchange around a callback (only where the item has a control); the
// filter's Ident is the item's Ident followed by "Filter".
void filter_item_to_ai(WdMenuItem* item, WdListPart& p);
void filter_ai_to_item(WdMenuItem* item, WdListPart& p);
// Copies the filter item of a list part as an attached item of the copy.
void copy_filter(const WdListPart& from, WdListPart& to, WdMenuItem* copy);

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
