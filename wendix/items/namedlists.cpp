// wendix/items/namedlists.cpp: named lists (DefineList) filled by their fill callbacks, the
// application flags they drive, the list part that list items carry, and the single-choice
// ListBox with its value exchange and line-mode input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/items/typeset.h"
#include "wendix/items/valueint.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;

// Keeps named lists of values under one root and gives list items their alternatives from them.
// fill_one runs a list's fill callback and notes what it read, and ListVecAiToItem takes the
// values over, tells the using items and queues a change of the flag named like the list. Queued
// changes wait in the shared lists state until WdPublishListFlags sends them. A list part joins
// the named lists it refers to, or reads a vector under the item's own Ident, and the
// single-choice box looks typed input up in the result. A list must exist before an item can
// register as its user.
std::unique_ptr<WdItemData> WdDefineListData::Clone() const {
    auto c = std::make_unique<WdDefineListData>(*this);
    c->users.clear();
    c->filled = 0;
    return c;
}

// A filter is an item tied to one box, so the copy starts without one and copy_filter supplies it
// afterwards. The position is copied as an object of its own, and prepared starts again at 0.
WdListPart::WdListPart(const WdListPart& o)
    : prepared(0), no_label(o.no_label), pos_inp(WdPosCopy(o.pos_inp.get())),
      field_type(o.field_type), height(o.height), width(o.width), lists(o.lists),
      alternatives(o.alternatives), filter(nullptr), mask(o.mask) {}

// Follows the same rules as the copy constructor: a field added to one must be added to the other.
// The self-assignment test matters, since the filter would otherwise be dropped.
WdListPart& WdListPart::operator=(const WdListPart& o) {
    if (this == &o) return *this;
    prepared = 0;
    no_label = o.no_label;
    pos_inp = WdPosCopy(o.pos_inp.get());
    field_type = o.field_type;
    height = o.height;
    width = o.width;
    lists = o.lists;
    alternatives = o.alternatives;
    filter = nullptr;
    mask = o.mask;
    return *this;
}

std::unique_ptr<WdItemData> WdListBoxData::Clone() const { return std::make_unique<WdListBoxData>(*this); }

namespace {

// Shared by the whole program: the root under which named lists are searched, and the flag changes
// gathered between two publications.
struct ListsState {
    WdMenuItem* root = nullptr;          // the list root, fixed by the first ListNew
    WdTextList set_flags;                // pending flag changes
    WdTextList clear_flags;
};
ListsState lists;

// The Type attribute is not here because define_list_get and define_list_set answer it themselves.
const CodeSet kDefineListCommon = codes({WD_A_ACTTXT, WD_A_CBKFIL, WD_A_IDENT, WD_A_IFFLAG});
const CodeSet kListBoxCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKACC, WD_A_CBKECH, WD_A_CBKFIL, WD_A_CBKHLP,
           WD_A_CBKPCK, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_HELPKEY, WD_A_IDENT, WD_A_IFAPPSTATE,
           WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE, WD_A_LASTASDEF, WD_A_POSLAB,
           WD_A_PROMPT, WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});

// Together with remove_name this keeps a flag name at most once, and in one of the two pending
// lists, so the last change wins.
void add_unique(WdTextList& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
void remove_name(WdTextList& names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

WdDefineListData* list_data(WdMenuItem* list) { return list ? list->Data<WdDefineListData>() : nullptr; }

// A filled list that its source may no longer match: marked by a callback, or what its last
// fill read changed since.
bool out_of_date(const WdDefineListData& d) {
    // The stale mark is set by WdUpdateLists when it puts off a fill; fill_one clears it.
    if (d.stale) return true;
    auto moved = WdGetProtocolHooks().list_source_moved;
    // The source is compared only for a list that has been filled, because before that no mark of
    // what a fill read exists. Without the hook just the stale mark counts.
    return d.filled && moved && moved(d.source);
}

// Fills one named list through its fill callback and marks it filled with what the fill read.
void fill_one(int kind, WdMenuItem* list) {
    const WdProtocolHooks& hooks = WdGetProtocolHooks();
    // Empties the buffer, which is why WdUpdateLists gathers its lists before it fills the first
    // one.
    AICLBF();
    WdCbkSetKeys(list);
    // The two hooks enclose the callback, so the mark covers what was read during this fill and
    // nothing before or after it.
    if (hooks.list_fill_begin) hooks.list_fill_begin();
    WdCbkFill(kind, list);
    const WdListSourceMark mark = hooks.list_fill_end ? hooks.list_fill_end() : WdListSourceMark{};
    WdCbkGetRequests(list);
    if (auto* d = list_data(list)) {
        // Set even when the callback produced no values. An empty list thus counts as filled and
        // is not filled again at every use.
        d->filled = 1;
        d->stale = 0;
        d->source = mark;
    }
}

// True when the list's Ident is also the name of an application flag; such a list is filled
// without waiting for an item to show it.
bool is_flag_list(WdMenuItem* list) {
    const WdTextList& flags = WdAllFlagNames();
    return ident_of(list) && std::find(flags.begin(), flags.end(), *ident_of(list)) != flags.end();
}

// Some item that uses the list lies in a dialog on the screen.
bool shown_by_a_dialog(WdMenuItem* list) {
    auto* d = list_data(list);
    auto shown = WdGetProtocolHooks().dialog_shown;
    // Without the hook no dialog counts as shown, so WdUpdateLists puts the fill off until the
    // list is used.
    if (!d || !shown) return false;
    for (WdMenuItem* user : d->users) {
        WdMenuItem* dialog = WdItemDialog(user);
        if (dialog && shown(dialog)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- DefineList module

void notify_users(WdMenuItem* list) {
    auto* d = list_data(list);
    if (!d) return;
    for (WdMenuItem* user : d->users) {
        WdMenuItem* dialog = WdItemDialog(user);
        // Users whose dialog has no window are passed over here. ListVecAiToItem, after new
        // values, calls the handlers of users with and without a window.
        if (dialog && dialog->window && user->ops.list_changed) user->ops.list_changed(user);
    }
}
int notify_users_op(WdMenuItem* list) {
    notify_users(list);
    return 0;
}

// Goes through ListNew, so a list made from a definition gets the same root check as one made by a
// direct call.
WdMenuItem* define_list_create(WdMenuItem* parent, int) { return ListNew(parent); }

int define_list_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = list_data(item);
    if (!d) return 0;
    if (code == WD_A_TYPE) {
        v = WdAttrValue::Int(d->field_type);
        return 1;
    }
    return get_common_if(kDefineListCommon, item, code, v);
}
int define_list_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = list_data(item);
    if (!d) return 0;
    if (code == WD_A_TYPE) {
        // Types outside 1 to 7 are refused and the old type stays. Items copy the type when their
        // List attribute is set, so a later change here does not reach their field_type by itself.
        if (v.integer < 1 || v.integer > 7) return 0;
        d->field_type = v.integer;
        return 1;
    }
    return set_common_if(kDefineListCommon, item, code, v);
}

}  // namespace

// ---------------------------------------------------------------- list part

namespace valuetypes {

// Returns 1 for a code it has answered and -1 for one that belongs elsewhere, so the caller knows
// when to try the common attributes.
int list_part_get(WdListPart& p, int code, WdAttrValue& v) {
    switch (code) {
        case WD_A_FILTER: v = WdAttrValue::Item(p.filter); return 1;
        case WD_A_HEIGHT: v = WdAttrValue::Int(p.height); return 1;
        case WD_A_LIST: v = WdAttrValue::List(p.lists); return 1;
        case WD_A_NOLABEL: v = WdAttrValue::Int(p.no_label); return 1;
        case WD_A_POSINP: v = pos_attr(p.pos_inp); return 1;
        case WD_A_TYPE: v = WdAttrValue::Int(p.field_type); return 1;
        case WD_A_WIDTH: v = WdAttrValue::Int(p.width); return 1;
        default: return -1;
    }
}

namespace {
void make_filter(WdMenuItem* item, WdListPart& p) {
    // Setting the attribute again keeps the existing filter with whatever it holds.
    if (p.filter) return;
    p.filter = WdMenuItemNewDetached(item, WD_IT_INPUTFIELD, WD_FT_TEXT);
    if (!p.filter) return;
    p.filter->label = {"Mask:"};
    WdItemSetWidth(p.filter, 8);
}
}  // namespace

int list_part_set(WdMenuItem* item, WdListPart& p, int code, const WdAttrValue& v) {
    switch (code) {
        // The value passed in is not looked at; setting the attribute is enough to create the
        // filter.
        case WD_A_FILTER: make_filter(item, p); return p.filter ? 1 : 0;
        case WD_A_HEIGHT: return int_value(v, p.height) ? 1 : 0;
        case WD_A_NOLABEL: return int_value(v, p.no_label) ? 1 : 0;
        case WD_A_POSINP: return pos_value(v, p.pos_inp) ? 1 : 0;
        case WD_A_WIDTH: return int_value(v, p.width) ? 1 : 0;
        case WD_A_TYPE:
            if (v.integer < 1 || v.integer > 7) return 0;
            p.field_type = v.integer;
            return 1;
        case WD_A_LIST: {
            WdTextList names;
            if (!list_value(v, names)) return 0;
            p.lists = names;
            // Registers the item with the lists that exist now. A name not yet defined is passed
            // over, there and in the loop below.
            WdNamedListRegisterUser(item, names);
            int type = 0;
            bool any = false;
            for (const std::string& n : names) {
                auto* d = list_data(WdNamedListFind(n));
                if (!d) continue;
                // The first list found gives the type, and a differing one turns it into text:
                // integer with integer stays integer, integer with name becomes text.
                type = !any ? d->field_type : (type == d->field_type ? type : WD_FT_TEXT);
                any = true;
            }
            // When none of the names is defined yet, the type set earlier remains.
            if (any) p.field_type = type;
            return 1;
        }
        default: return -1;
    }
}

// Every use brings the named lists up to date: a list that a callback touched since its last
// fill is filled here, when it is needed.
void list_prepare(int kind, WdMenuItem* item, WdListPart& p) {
    // With no named lists this fills nothing and just publishes the flag changes that are waiting.
    WdNamedListFill(kind, item, p.lists);
    p.prepared = 1;
}

int list_read(WdMenuItem* item, WdListPart& p) {
    if (!p.lists.empty()) {
        // The joined type is needed for the call but not kept; p.field_type stays as the
        // attributes have set it.
        int type = 0;
        p.alternatives = WdNamedListConcat(p.lists, type);
        return 0;
    }
    // Cleared before the read, so an item without an Ident (status 1) or a failed read is left
    // with no alternatives instead of old ones.
    p.alternatives.clear();
    if (!ident_of(item)) return 1;
    std::int32_t count = 0;
    int status = 0;
    auto texts = WdAiGetVecAsText(*ident_of(item), p.field_type, count, status);
    if (status == 0 && texts)
        for (const WdText& t : *texts) p.alternatives.push_back(t ? *t : std::string());
    return status;
}

void list_for_line_mode(WdMenuItem* item, WdListPart& p) {
    // Kind 1 keeps WdNamedListFill from calling the item's list_changed for lists that are already
    // current, so the alternatives are joined here instead. A box without named lists keeps those
    // from its last exchange.
    list_prepare(1, item, p);
    if (!p.lists.empty()) list_read(item, p);
}

namespace {
// The filter's Ident: the item's Ident followed by "Filter", given once.
WdMenuItem* filter_for_exchange(WdMenuItem* item, WdListPart& p) {
    if (!p.filter || !item->window) return nullptr;   // only where the list has a control
    // For an item with Ident OBJ the filter gets OBJFilter. An Ident the filter already has is
    // kept.
    if (p.filter->ident.empty() && ident_of(item)) p.filter->ident = {*ident_of(item) + "Filter"};
    // Copied at every exchange, because the item's setting may have changed since the Ident was
    // given.
    p.filter->app_def = item->app_def;
    return p.filter;
}
}  // namespace

void filter_item_to_ai(WdMenuItem* item, WdListPart& p) {
    if (WdMenuItem* f = filter_for_exchange(item, p); f && f->ops.item_to_ai) f->ops.item_to_ai(f);
}

void filter_ai_to_item(WdMenuItem* item, WdListPart& p) {
    WdMenuItem* f = filter_for_exchange(item, p);
    if (!f || !f->ops.ai_to_item) return;
    f->ops.ai_to_item(f);
    // The mask is the filter's text without surrounding blanks, or no mask when the filter has no
    // value. WdListPartMaskTest applies it to each alternative.
    WdText mask = WdItemGetTextValue(f);
    if (mask) mask = trim_blanks(*mask);
    p.mask = mask;
}

void copy_filter(const WdListPart& from, WdListPart& to, WdMenuItem* copy) {
    // Runs after the plain copy, which leaves the new part's filter null. The filter is copied
    // without a parent and then pointed at the new item.
    if (!from.filter) return;
    to.filter = WdMenuItemCopy(from.filter, nullptr);
    if (to.filter) to.filter->parent = copy;
}

}  // namespace valuetypes

namespace {

// ---------------------------------------------------------------- ListBox

// Half a unit of the last digit of a number's text ("30.0": 0.05, "1.2E-03": 0.00005); none when
// the text is not a number written with digits.
std::optional<double> half_last_digit(std::string_view text) {
    std::size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    auto digits = [&] {
        std::size_t n = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++n;
        return n;
    };
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before the point only show that a number is there; the precision comes from the
    // decimals and the exponent.
    const std::size_t whole = digits();
    std::size_t decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        decimals = digits();
    }
    // A lone sign or point is not a number.
    if (whole + decimals == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && std::strchr("eEdD", text[i])) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t from = i;
        const std::size_t n = digits();
        // An exponent needs at least one digit, and the limit of four keeps std::stol well within
        // range.
        if (n == 0 || n > 4) return std::nullopt;
        exponent = std::stol(std::string(text.substr(from, n)));
        if (negative) exponent = -exponent;
    }
    skip_blanks();
    // Anything left after the number, such as a unit, makes the text count as not numeric.
    if (i != text.size()) return std::nullopt;
    // For 1.5E+2 there is one decimal and the exponent is 2, so the result is 0.5 * 10^(2 - 1) =
    // 5: the text may stand for 145 to 155. For 30 it is 0.5.
    return 0.5 * std::pow(10.0, static_cast<double>(exponent) - static_cast<double>(decimals));
}

WdListBoxData* box_data(WdMenuItem* item) { return item ? item->Data<WdListBoxData>() : nullptr; }

int list_changed_op(WdMenuItem* item) {
    // Only alternatives from named lists can have changed through this call; a box reading its own
    // Ident is just redrawn.
    if (WdListPart* p = WdItemListPart(item); p && !p->lists.empty()) WdListPartReadAlternatives(item);
    if (item->ops.show_list) item->ops.show_list(item);
    return 0;
}

WdMenuItem* list_box_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_LISTBOX);
    if (!item) return nullptr;
    item->data = std::make_unique<WdListBoxData>();
    item->ops.item_to_ai = &ListBoxItemToAi;
    item->ops.ai_to_item = &ListBoxAiToItem;
    item->ops.vec_ai_to_item = &ListBoxVecAiToItem;
    if (!item->ops.list_changed) item->ops.list_changed = &list_changed_op;
    return item;
}

WdMenuItem* list_box_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    auto* src = source->Data<WdListBoxData>();
    auto* d = box_data(item);
    if (!d || !src) return item;
    // The data came over with the plain copy, but registration with the named lists did not, and
    // without it the copy would not hear of changes.
    if (!d->list.lists.empty()) WdNamedListRegisterUser(item, d->list.lists);
    copy_filter(src->list, d->list, item);
    return item;
}

// The value while it is one of the alternatives.
WdText listed_value(WdListBoxData& d) {
    if (!d.value) return std::nullopt;
    // A value that matches no alternative, or more than one, is reported as no value, although it
    // stays stored and can count again once the list changes. The stored text is returned, not the
    // alternative's spelling.
    int i = WdAbbrevLookup(d.list.alternatives, *d.value);
    return i >= 0 ? d.value : std::nullopt;
}

int list_box_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = box_data(item);
    if (!d) return 0;
    if (code == WD_A_RETURN) { v = WdAttrValue::Int(d->ret); return 1; }
    if (code == WD_A_TEXTVALUE) { v = WdAttrValue::Text(listed_value(*d)); return 1; }
    int r = list_part_get(d->list, code, v);
    if (r >= 0) return r;
    return get_common_if(kListBoxCommon, item, code, v);
}
int list_box_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = box_data(item);
    if (!d) return 0;
    if (code == WD_A_RETURN) return int_value(v, d->ret) ? 1 : 0;
    // Any text is stored without a look at the alternatives, which may not have been read yet;
    // listed_value makes the test when the attribute is read.
    if (code == WD_A_TEXTVALUE) return text_value(v, d->value) ? 1 : 0;
    int r = list_part_set(item, d->list, code, v);
    if (r >= 0) return r;
    if (!set_common_if(kListBoxCommon, item, code, v)) return 0;
    // A new default also becomes the current value at once.
    if (code == WD_A_DEFAULT) d->value = default_of(item);
    return 1;
}

int list_box_pick(WdMenuItem* item, std::string_view text) {
    auto* d = box_data(item);
    if (!d) return 0;
    d->value = std::string(text);
    // For an item that the application defines, the default follows the value, as it does in
    // ListBoxAiToItem.
    if (item->app_def) item->default_ = {std::string(text)};
    if (item->ops.show_value) item->ops.show_value(item);
    return 1;
}

// The alternatives as line mode sees them.
WdListBoxData* prepared_box(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d) return nullptr;
    list_for_line_mode(item, d->list);
    return d;
}

WdTextList list_box_values(WdMenuItem* item) {
    auto* d = prepared_box(item);
    return d ? d->list.alternatives : WdTextList{};
}

int list_box_input(WdMenuItem* item, WdTtyToken& token, WdMenuItem*&) {
    auto* d = prepared_box(item);
    if (!d) return WD_TTY_REJECTED;
    std::string typed;
    bool is_default = false;
    switch (token.kind) {
        case WD_TK_INTEGER:
        // Numbers are looked up as typed where the raw text is available, because the alternatives
        // are texts as well.
        case WD_TK_REAL: typed = token.raw.empty() ? token.text : token.raw; break;
        case WD_TK_QUOTED:
        case WD_TK_NAME:
        case WD_TK_WORD: typed = token.text; break;
        case WD_TK_DEFAULT: {
            is_default = true;
            // The current value is the default for an application-defined item, and with
            // last_as_def when there is one; otherwise the Default attribute supplies it.
            WdText t = item->app_def                  ? d->value
                       : (item->last_as_def && d->value) ? d->value
                                                          : default_of(item);
            // With no default to take, the command stays open and waits for a value.
            if (!t) return WD_TTY_MORE;
            typed = *t;
            break;
        }
        case WD_TK_BACK:
        // Leaves the box with its value unchanged.
        case WD_TK_UNDO: return WD_TTY_COMPLETE;
        case WD_TK_OPEN:
        case WD_TK_CLOSE: {
            // a list where one value is taken: the message names the item
            const WdText head = item->prompt.empty() ? item->Label() : WdText(item->prompt.front());
            WdMsgQueue(head.value_or(std::string("This item")) + " takes one value: give it without ( ).\n");
            return WD_TTY_REJECTED;
        }
        default: return WD_TTY_REJECTED;
    }
    if (d->list.alternatives.empty()) {
        WdMsgQueue("There is nothing to select.\n");
        return WD_TTY_REJECTED;
    }
    // a number typed to a list of numbers names the nearest listed value within the list's
    // rounding, not a text that the listed one starts with
    double number = 0.0;
    // Integer lists are not included and use the abbreviation lookup, as do real lists when the
    // typed text is not a number.
    const bool numeric = (d->list.field_type == WD_FT_REAL || d->list.field_type == WD_FT_DOUBLE) &&
                         WdTextReadDouble(typed, number);
    // Both lookups give an index or a negative number. The numeric one returns -2 without a match
    // and does not return -1, so a number is not reported as ambiguous.
    int i = numeric ? nearest_listed_number(typed, d->list.alternatives) : WdAbbrevLookup(d->list.alternatives, typed);
    if (i == -1) {
        WdMsgQueue("Ambiguous input: " + typed + "\n");
        return WD_TTY_REJECTED;
    }
    if (i < 0) {
        WdMsgQueue(is_default ? std::string("Default value does not match alternative list\n")
                              : "Input: " + typed + " does not match alternative list\n");
        return WD_TTY_REJECTED;
    }
    // The value takes the listed spelling and so does the token: typing 30 where 30.0 is listed
    // stores and echoes 30.0.
    d->value = d->list.alternatives[static_cast<std::size_t>(i)];
    token.raw = *d->value;
    return WD_TTY_COMPLETE;
}

void list_box_prompt(WdMenuItem* item, const WdText& text) {
    WdTextList values = list_box_values(item);
    WdAltPrint(WdAltList(text, values, nullptr, true), text);
}

void list_box_help(WdMenuItem* item, const WdText& text) {
    // Fetching the values also brings the named lists up to date. The full list goes to the help
    // callback together with the text, without filtering here.
    WdTextList values = list_box_values(item);
    auto* d = box_data(item);
    if (text) {
        WdCbkHlpList(item, text, static_cast<int>(values.size()), values.data(),
                     d ? d->list.field_type : WD_FT_TEXT);
        return;
    }
    // The general explanation comes from a hook, and without it a bare request for help prints
    // nothing.
    if (WdGetValueLineHooks().selection_help) WdGetValueLineHooks().selection_help(1);
}

void list_box_journal(WdMenuItem* item) {
    auto* d = box_data(item);
    if (d && d->value) jnl_value(d->value, item);
}

}  // namespace

namespace valuetypes {

int nearest_listed_number(std::string_view text, const WdTextList& entries) {
    double v;
    if (!WdTextReadDouble(text, v)) return -2;
    int best = -2;
    double best_distance = 0.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        double e;
        const std::optional<double> half = half_last_digit(entries[i]);
        // Entries that are not plain numbers are passed over, so a mixed list still works for its
        // numeric members.
        if (!half || !WdTextReadDouble(entries[i], e)) continue;
        const double distance = std::fabs(v - e);
        if (distance > *half * (1.0 + 1e-9)) continue;   // the slack takes the binary forms
        // The comparison is strict, so of two equally near entries the first one stays.
        if (best < 0 || distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace valuetypes

// ---------------------------------------------------------------- named lists

WdMenuItem* ListNew(WdMenuItem* root) {
    // WdNamedListFind searches just the children of the first root, so a list made under another
    // root would not be found by name; that is why a second root is reported.
    if (!lists.root) {
        lists.root = root;
    } else if (root != lists.root) {
        WdItemError(root, "ListNew called with two different root nodes.");
    }
    WdMenuItem* list = WdMenuItemAlloc(root, WD_IT_DEFINELIST);
    if (!list) return nullptr;
    list->data = std::make_unique<WdDefineListData>();
    list->ops.vec_ai_to_item = &ListVecAiToItem;
    list->ops.list_changed = &notify_users_op;
    return list;
}

WdMenuItem* WdNamedListFind(std::string_view ident) {
    if (!lists.root) return nullptr;
    // The first list with the Ident wins, and the comparison is exact. Before the first ListNew
    // there is no root and nothing is found.
    for (WdMenuItem* c = lists.root->child; c; c = c->next) {
        if (c->type == WD_IT_DEFINELIST && ident_of(c) && *ident_of(c) == ident) return c;
    }
    return nullptr;
}

WdTextList WdNamedListValues(WdMenuItem* list) {
    auto* d = list_data(list);
    return d ? d->values : WdTextList{};
}
int WdNamedListCount(WdMenuItem* list) {
    auto* d = list_data(list);
    return d ? static_cast<int>(d->values.size()) : 0;
}

void WdNamedListRegisterUser(WdMenuItem* item, const WdTextList& idents) {
    for (const std::string& n : idents) {
        auto* d = list_data(WdNamedListFind(n));
        // An item enters once however often its List attribute names the list; newer users go to
        // the front.
        if (d && std::find(d->users.begin(), d->users.end(), item) == d->users.end())
            d->users.insert(d->users.begin(), item);
    }
}

// Counts the values held now and does not fill anything. A name given twice is counted twice.
int WdNamedListTotal(const WdTextList& idents) {
    int total = 0;
    for (const std::string& n : idents) total += WdNamedListCount(WdNamedListFind(n));
    return total;
}

WdTextList WdNamedListConcat(const WdTextList& idents, int& field_type) {
    WdTextList out;
    field_type = WD_FT_TEXT;
    int joined = 0;
    bool sorted = false;
    for (const std::string& n : idents) {
        auto* d = list_data(WdNamedListFind(n));
        if (!d) continue;
        // The same rule as in list_part_set: one common type is kept, and differing types make
        // text. If no list is found the result is empty and of type text.
        field_type = joined == 0 ? d->field_type : (field_type == d->field_type ? field_type : WD_FT_TEXT);
        ++joined;
        // Holds the flag of the last list joined. It is used below only when exactly one list was
        // joined, where it is that list's own flag.
        sorted = d->sorted;
        out.insert(out.end(), d->values.begin(), d->values.end());
    }
    // One list of names is in order from its fill already.
    if (field_type == WD_FT_NAME && !(joined == 1 && sorted)) WdSortTexts(out);
    return out;
}

void WdNamedListFill(int kind, WdMenuItem* item, const WdTextList& idents) {
    for (const std::string& n : idents) {
        WdMenuItem* list = WdNamedListFind(n);
        auto* d = list_data(list);
        if (!d) continue;
        // A list is filled at its first use and again when it is out of date; otherwise its values
        // are used as they are.
        if (!d->filled || out_of_date(*d)) {
            fill_one(kind, list);
        } else if (kind == 0 && item && item->ops.list_changed) {
            item->ops.list_changed(item);
        }
    }
    // Published once after the loop, so that several fills lead to one round of flag changes.
    WdPublishListFlags();
}

// True when the values can be used without another fill, which is the opposite of the test in
// WdNamedListFill.
bool WdNamedListCurrent(WdMenuItem* list) {
    auto* d = list_data(list);
    return d && d->filled && !out_of_date(*d);
}

void WdFillFlagLists() {
    if (!lists.root) return;
    const WdTextList& flags = WdAllFlagNames();
    for (WdMenuItem* c = lists.root->child; c; c = c->next) {
        auto* d = list_data(c);
        // Lists that have been filled before are left alone, even when out of date; this gives
        // flags their first state before an item asks for the list.
        if (c->type != WD_IT_DEFINELIST || !d || d->filled || !ident_of(c)) continue;
        if (std::find(flags.begin(), flags.end(), *ident_of(c)) != flags.end()) fill_one(1, c);
    }
    WdPublishListFlags();
}

void WdUpdateLists(int kind, WdMenuItem* item) {
    // Gather first: every fill empties the buffer.
    std::vector<WdMenuItem*> todo;
    auto add = [&todo](WdMenuItem* list) {
        if (list && std::find(todo.begin(), todo.end(), list) == todo.end()) todo.push_back(list);
    };
    // Lists named by the item's own update list come first, and add drops a list that is found
    // again below.
    if (item)
        for (const std::string& n : item->update_list) add(WdNamedListFind(n));
    if (lists.root) {
        for (WdMenuItem* c = lists.root->child; c; c = c->next) {
            if (c->type != WD_IT_DEFINELIST || !ident_of(c)) continue;
            std::int32_t v = 0;
            // An integer 1 under the list's own Ident is the request to read that list again. The
            // type is checked before the value is fetched.
            if (WdAiGetTypeName(*ident_of(c)) == WdText("INT") && WdAiGetInt(*ident_of(c), v) == 0 &&
                v == 1)
                add(c);
            else if (auto* d = list_data(c); d && d->filled && out_of_date(*d))
                add(c);   // the command changed what the list is filled from
        }
    }
    // A list is read again at once only where that shows: as an application flag, or in a
    // dialog on the screen. Any other list waits until it is shown or consulted, so that a
    // command costs the same however many objects the list holds.
    for (WdMenuItem* list : todo) {
        // Putting off copies filled into stale. A list that was never filled thus stays unmarked,
        // and its first use fills it anyway.
        if (is_flag_list(list) || shown_by_a_dialog(list)) fill_one(kind, list);
        else if (auto* d = list_data(list)) d->stale = d->filled;
    }
    WdPublishListFlags();
}

void WdPublishListFlags() {
    // The pending names are taken out before the flag calls, so a change queued while those calls
    // run waits for the next publication instead of being erased. The clear calls are needed
    // because a moved-from list has no guaranteed content.
    WdTextList set = std::move(lists.set_flags);
    WdTextList clear = std::move(lists.clear_flags);
    lists.set_flags.clear();
    lists.clear_flags.clear();
    if (!set.empty()) WdAddAppFlags(static_cast<int>(set.size()), set.data(), nullptr);
    if (!clear.empty()) WdRemoveAppFlags(static_cast<int>(clear.size()), clear.data(), nullptr);
}

int ListVecAiToItem(WdMenuItem* list) {
    auto* d = list_data(list);
    if (!d || !ident_of(list)) return 0;
    const std::string ident = *ident_of(list);
    const bool was_sorted = d->sorted;
    WdTextList before;
    // The old values are set aside, not dropped, because their sorted order may be used again
    // below.
    before.swap(d->values);
    // The flag stays false until the new values are in order, so a failed read does not leave a
    // list that claims to be sorted.
    d->sorted = false;
    std::int32_t count = 0;
    int status = 0;
    auto texts = WdAiGetVecAsText(ident, d->field_type, count, status);
    // Status 1 goes on with an empty list. Other nonzero values are reported, and the function
    // returns before flags or users are touched.
    if (status != 0 && status != 1) {
        report_exchange(list, "ListVecAiToItem", false);
        return status;
    }
    if (status == 0 && texts) {
        for (const WdText& t : *texts) d->values.push_back(t ? *t : std::string());
    }
    if (d->field_type == WD_FT_NAME) {
        // The names of the last fill again (a list read anew after a command that changed
        // something else) take the order they had.
        if (was_sorted && d->values == d->given) {
            d->values.swap(before);
        } else {
            // The order as delivered must be saved before sorting, since the next fill is compared
            // with it.
            d->given = d->values;
            WdSortTexts(d->values);
        }
        d->sorted = true;
    } else {
        d->given.clear();
    }
    // A flag with the list's name follows whether the list has values. The name is first taken
    // from the opposite pending list, so that one publication does not both set and clear it.
    if (d->values.empty()) {
        remove_name(lists.set_flags, ident);
        add_unique(lists.clear_flags, ident);
    } else {
        remove_name(lists.clear_flags, ident);
        add_unique(lists.set_flags, ident);
    }
    // The users are told after the new values are in place, because their handlers read them again
    // through list_read.
    for (WdMenuItem* user : d->users)
        if (user->ops.list_changed) user->ops.list_changed(user);
    return status;
}

// ---------------------------------------------------------------- list part

WdListPart* WdItemListPart(WdMenuItem* item) {
    if (!item) return nullptr;
    // Finds the part of a single-choice box only. The multiple-selection box works on its own part
    // with list_read and list_for_line_mode.
    if (auto* d = item->Data<WdListBoxData>()) return &d->list;
    return nullptr;
}

void WdListPartPrepare(int kind, WdMenuItem* item) {
    if (WdListPart* p = WdItemListPart(item)) list_prepare(kind, item, *p);
}

int WdListPartReadAlternatives(WdMenuItem* item) {
    WdListPart* p = WdItemListPart(item);
    // An item without a list part gives 0, the same as a successful read.
    return p ? list_read(item, *p) : 0;
}

bool WdListPartMaskTest(const WdListPart& part, std::string_view alternative) {
    // No mask or an empty one lets every alternative through. A mask with a wildcard must match as
    // a pattern; otherwise it must abbreviate the alternative or equal it, so AB accepts ABC.
    if (!part.mask || part.mask->empty()) return true;
    if (WdHasWildcard(*part.mask)) return WdWildMatch(*part.mask, alternative, false);
    return WdAbbrevMatch(alternative, *part.mask) != 0;
}

// ---------------------------------------------------------------- ListBox exchange

int ListBoxItemToAi(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !ident_of(item)) return 0;
    // An empty value makes the identifier undefined instead of storing an empty text.
    int status = WdTextIsEmpty(d->value) ? WdAiSetUndef(*ident_of(item))
                                         : WdAiPutFromText(*ident_of(item), d->list.field_type, d->value);
    if (status != 0) report_exchange(item, "ListBoxItemToAi", false);
    filter_item_to_ai(item, d->list);
    return status;
}

int ListBoxAiToItem(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !ident_of(item)) return 0;
    int status = 0;
    WdText text = WdAiGetValAsText(*ident_of(item), d->list.field_type, status);
    if (status == 0) {
        // Only an application-defined item takes its value from the identifier, and its default
        // follows. For other items the value is settled in ListBoxVecAiToItem.
        if (item->app_def) {
            d->value = text;
            item->default_ = text ? WdTextList{*text} : WdTextList{};
        }
    } else if (status == 1) {
        // An undefined identifier removes the value but leaves the default as it was.
        if (item->app_def) d->value.reset();
    } else {
        report_exchange(item, "ListBoxAiToItem", false);
    }
    filter_ai_to_item(item, d->list);
    return status;
}

int ListBoxVecAiToItem(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d) return 0;
    int status = WdListPartReadAlternatives(item);
    if (status != 0 && status != 1) {
        report_exchange(item, "ListBoxVecAiToItem", false);
        return status;
    }
    // The value of an application-defined item comes through ListBoxAiToItem and must not be
    // replaced by a default here.
    if (item->app_def) return status;
    const WdTextList& alts = d->list.alternatives;
    WdText def = default_of(item);
    // A missing default gets -2, the number for no match, so the tests below need no extra case.
    // With RED and BLUE listed, the default BL gives 1 and the value becomes BLUE.
    int di = def ? WdAbbrevLookup(alts, *def) : -2;
    if (item->last_as_def) {
        // The last value stays while it still matches something, even ambiguously. After that the
        // default is tried, then the first alternative.
        if (d->value && WdAbbrevLookup(alts, *d->value) != -2) return status;
        if (di >= 0) d->value = alts[static_cast<std::size_t>(di)];
        else if (!alts.empty()) d->value = alts.front();
    } else if (di >= 0) {
        // Without last_as_def a listed default replaces the value at each read; with no such
        // default the value is left alone.
        d->value = alts[static_cast<std::size_t>(di)];
    }
    return status;
}

// ---------------------------------------------------------------- modules

namespace valuetypes {

// Named lists give just creation and attributes; input, prompt and journal entries are left unset.
const WdItemTypeModule& define_list_module() {
    static const WdItemTypeModule m{
        .create = &define_list_create,
        .get_attrib = &define_list_get,
        .set_attrib = &define_list_set,
    };
    return m;
}

const WdItemTypeModule& list_box_module() {
    static const WdItemTypeModule m{
        .create = &list_box_create,
        .copy = &list_box_copy,
        .get_attrib = &list_box_get,
        .set_attrib = &list_box_set,
        .pick = &list_box_pick,
        .current_values = &list_box_values,
        .help = &list_box_help,
        .input = &list_box_input,
        .prompt = &list_box_prompt,
        .journal = &list_box_journal,
    };
    return m;
}

// Forgets the root and the pending flag changes, so the next ListNew may fix a new root. The list
// items themselves are not touched.
void reset_lists() { lists = ListsState{}; }

}  // namespace valuetypes
}  // namespace quillane
