// wendix/items/valuecommon.cpp: what the value types share: the line-mode services they borrow,
// the journal quoting, the alternatives list and the help layout, the exchange error report,
// and the registration of the value-type modules.
#include <algorithm>
#include <cctype>
#include <string>

#include "wendix/items/jnldbs.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/valueint.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/services/help.h"

namespace quillane {

namespace {
struct ValueCommonState {
    bool registered = false;
    WdValueLineHooks hooks;
};
ValueCommonState common;

constexpr int kHelpWidth = 70;
}  // namespace

void WdSetValueLineHooks(const WdValueLineHooks& hooks) { common.hooks = hooks; }
WdValueLineHooks& WdGetValueLineHooks() { return common.hooks; }

// ---------------------------------------------------------------- journal quoting

namespace {
// True when the text is exactly one quoted token: it opens and closes with "'" and every "'"
// inside comes doubled.
bool one_quoted_token(std::string_view t) {
    if (t.size() < 2 || t.front() != '\'' || t.back() != '\'') return false;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] != '\'') continue;
        if (i + 2 < t.size() && t[i + 1] == '\'') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}
}  // namespace

std::string WdValueQuote(std::string_view text) {
    std::string v(text);
    if (!v.empty() && v.back() == '\n') v.pop_back();
    if (v.empty()) return "' '";
    if (one_quoted_token(v)) return v;
    bool special = v.find_first_of("()?#$!;:%@\\") != std::string::npos ||
                   v.find("..") != std::string::npos;
    bool blank = v.find_first_of(" \t") != std::string::npos;
    // A quote inside an unquoted word would open a quoted text on reading back.
    bool quote = v.find('\'') != std::string::npos;
    if (!special && !blank && !quote) return v;
    std::string q = "'";
    for (char c : v) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

// ---------------------------------------------------------------- alternatives and help

WdTextList WdAltList(const WdText& text, std::span<const std::string> values,
                     const std::vector<int>* marks, bool keep_form) {
    WdTextList out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& v = values[i];
        if (v.empty()) continue;
        std::string shown = keep_form ? v : valuetypes::keyword_form(v, false);
        if (text && !WdKeyMatch(shown, *text)) continue;
        bool marked = marks && i < marks->size() && (*marks)[i] != 0;
        out.push_back(marked ? "(" + shown + ")" : shown);
    }
    return out;
}

void WdAltPrint(const WdTextList& list, const WdText& text) {
    if (list.empty()) {
        if (text) valuetypes::help_line("There is no item matching or starting with: " + *text);
        return;
    }
    WdMsgColumns(list);
}

namespace valuetypes {

// The help layout is the help system's: a heading centred in 70 "-", lines and the closing rule
// indented five blanks.
void help_heading(std::string_view title) { WdHelpHeading(std::string(title)); }
void help_line(std::string_view line) { WdHelpLine(line); }
void help_closing() { WdHelpLine(std::string(static_cast<std::size_t>(kHelpWidth), '-')); }

}  // namespace valuetypes

// ---------------------------------------------------------------- shared helpers

namespace valuetypes {

void report_exchange(WdMenuItem* item, std::string_view operation, bool always) {
    if (!always && WdCbkTraceLevel() <= 0) return;
    WdMsgQueue("Error from " + std::string(operation) + "\n");
    WdMsgFlush(kWdMsgWarning, item ? item->window : 0);
}

std::string keyword_form(std::string_view label, bool upper) {
    std::size_t b = label.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = label.find_last_not_of(' ');
    std::string k(label.substr(b, e - b + 1));
    for (char& c : k) {
        if (c == ' ') c = '-';
        else if (upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return k;
}

void jnl_value(const WdText& text, WdMenuItem* item) {
    if (common.hooks.jnl_value) common.hooks.jnl_value(text, item);
}
void jnl_add(int kind, const WdText& text, WdMenuItem* item) {
    if (common.hooks.jnl_add) common.hooks.jnl_add(kind, text, item);
}
std::string jnl_quote(std::string_view text) {
    return common.hooks.jnl_quote ? common.hooks.jnl_quote(text) : WdValueQuote(text);
}

}  // namespace valuetypes

// ---------------------------------------------------------------- registration

void WdValueTypesRegister() {
    if (common.registered) return;
    common.registered = true;
    WdMenuTypesRegister();
    using namespace valuetypes;
    WdItemTypeRegister(WD_IT_DEFINELIST, define_list_module());
    WdItemTypeRegister(WD_IT_LISTBOX, list_box_module());
    WdItemTypeRegister(WD_IT_INPUTFIELD, input_field_module());
    WdItemTypeRegister(WD_IT_OPTIONMENU, option_menu_module());
    WdItemTypeRegister(WD_IT_RADIOBOX, radio_box_module());
    WdItemTypeRegister(WD_IT_TOGGLEBUTTON, toggle_button_module());
    WdItemTypeRegister(WD_IT_TEXTEDIT, text_edit_module());
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    // A dialog that opens on the screen shows every list it is bound to with the current
    // contents: a stale list is filled again, and each list item reads and shows its lists.
    // In line mode a list is brought up to date when a prompt or an input needs it.
    hooks.refresh_item_lists = [](int line_mode, WdMenuItem* item) {
        WdTextList names = WdItemGetList(item);
        for (const std::string& n : WdItemGetNotFromList(item)) names.push_back(n);
        if (line_mode != 0) {
            WdTextList unfilled;
            for (const std::string& n : names)
                if (WdMenuItem* list = WdNamedListFind(n); list && !list->Data<WdDefineListData>()->filled)
                    unfilled.push_back(n);
            WdNamedListFill(1, item, unfilled);
            return;
        }
        WdNamedListFill(0, item, names);
        if (WdListPart* part = WdItemListPart(item); part && !part->lists.empty() && !item->ops.list_changed)
            WdListPartReadAlternatives(item);
    };
    hooks.refresh_touched_lists = [](WdMenuItem* item) { WdUpdateLists(1, item); };
    if (!hooks.alternatives) {
        hooks.alternatives = [](WdMenuItem*, const WdText& text, int count, const std::string* values) {
            return WdAltList(text, std::span<const std::string>(values, static_cast<std::size_t>(count)),
                             nullptr, true);
        };
    }
    install_jnldbs_hooks();
}

void WdValueTypesResetForTests() {
    valuetypes::reset_lists();
    valuetypes::reset_jnldbs();
    common.hooks = WdValueLineHooks{};
}

}  // namespace quillane
