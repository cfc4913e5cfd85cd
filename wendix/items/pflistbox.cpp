// wendix/items/pflistbox.cpp: the parameter list box: named entries from the fill callback, one
// typed value each, exchanged as one vector under the item's first Ident, and edited in line
// mode through an attached value field.
#include <algorithm>
#include <string>
#include <vector>

#include "wendix/items/selint.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/typeset.h"
#include "wendix/linemode/journal.h"
#include "wendix/services/help.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/protocol.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;
using namespace seltypes;

// Keeps a column of names and a parallel column of values, matched by position, and lets a single
// input field edit one value at a time. The exchange functions load and store both columns; the
// prompt and input handlers walk through them. Shared state is current: -1 means no pass is under
// way, 0 means an entry name is awaited, and k from 1 up means entry k's value is in the field.
// Values must be loaded before names, because the name load checks the two lengths. Copying here
// leaves out names, values and field, which pf_copy supplies.
WdPFListBoxData::WdPFListBoxData(const WdPFListBoxData& o)
    : list(o.list), field_type(o.field_type), length(o.length), width(o.width),
      bounds(o.bounds ? std::make_unique<WdBounds>(*o.bounds) : nullptr), current(o.current) {}

// Goes through the copy constructor, so the clone has its own bounds but no entries and no
// attached field.
std::unique_ptr<WdItemData> WdPFListBoxData::Clone() const {
    return std::make_unique<WdPFListBoxData>(*this);
}

namespace {

const CodeSet kPFCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKFIL, WD_A_CBKHLP, WD_A_DEFAULT, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_JNLNEWLINE, WD_A_POSLAB,
           WD_A_PROMPT, WD_A_SELECT, WD_A_VALIDATE, WD_A_VALIDATION});

// Filler for an entry without a value. It consists of spaces so that blank() is true for it, which
// makes an untouched entry count as unset when values are read or stored.
const char* const kBlankValue = "      ";

WdPFListBoxData* pf_data(WdMenuItem* item) { return item ? item->Data<WdPFListBoxData>() : nullptr; }

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Hooks the three exchange functions into the item's ops, through which they are reached; the
// module table at the end carries the other handlers.
WdMenuItem* pf_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_PFLISTBOX);
    if (!item) return nullptr;
    item->data = std::make_unique<WdPFListBoxData>();
    item->ops.item_to_ai = &PFListBoxItemToAi;
    item->ops.ai_to_item = &PFListBoxAiToItem;
    item->ops.vec_ai_to_item = &PFListBoxVecAiToItem;
    return item;
}

// Entries travel with the copy only when the source already has its attached field. The field is
// copied as an item of its own, never shared, and its parent is then pointed at the new item
// instead of the source.
WdMenuItem* pf_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    auto* src = source->Data<WdPFListBoxData>();
    auto* d = pf_data(item);
    if (!d || !src) return item;
    if (src->field) {
        d->names = src->names;
        d->values = src->values;
        d->field = WdMenuItemCopy(src->field, nullptr);
        if (d->field) d->field->parent = item;
        d->list.prepared = src->list.prepared;
    }
    return item;
}

// The current entry's value; none when no entry is current or it is blank.
WdText current_value(const WdPFListBoxData& d) {
    // Rejects both -1 and 0 as well as an entry beyond the loaded values, so the index below stays
    // in range.
    if (d.current < 1 || d.current > static_cast<int>(d.values.size())) return std::nullopt;
    const std::string& v = d.values[static_cast<std::size_t>(d.current - 1)];
    if (blank(v)) return std::nullopt;
    return v;
}

int pf_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = pf_data(item);
    if (!d) return 0;
    switch (code) {
        // Absent bounds still return 1 with an empty value: the code is known, there is just
        // nothing set.
        case WD_A_BOUNDS: v = d->bounds ? WdAttrValue::Bnds(*d->bounds) : WdAttrValue{}; return 1;
        case WD_A_LENGTH: v = WdAttrValue::Int(d->length); return 1;
        case WD_A_WIDTH: v = WdAttrValue::Int(d->width); return 1;
        case WD_A_TYPE: v = WdAttrValue::Int(d->field_type); return 1;
        case WD_A_TEXTVALUE: v = WdAttrValue::Text(current_value(*d)); return 1;
        case WD_A_HEIGHT: case WD_A_NOLABEL: case WD_A_POSINP: return list_part_get(d->list, code, v);
        default: return get_common_if(kPFCommon, item, code, v);
    }
}

// Type, length, width and bounds are stored here and passed to the attached field when build_field
// creates it, so they take effect there if set before that.
int pf_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = pf_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_BOUNDS:
            if (v.kind != WdAttrValue::kBounds) return 0;
            d->bounds = std::make_unique<WdBounds>(v.bounds);
            return 1;
        case WD_A_LENGTH: return int_value(v, d->length) ? 1 : 0;
        case WD_A_WIDTH: return int_value(v, d->width) ? 1 : 0;
        case WD_A_TYPE:
            if (v.integer < 1 || v.integer > 7) return 0;
            d->field_type = v.integer;
            return 1;
        case WD_A_HEIGHT: case WD_A_NOLABEL: case WD_A_POSINP: return list_part_set(item, d->list, code, v);
        default: return set_common_if(kPFCommon, item, code, v);
    }
}

// Runs once per item in effect: both the flag and the pointer are tested, so a missing field is
// created again even if prepared is already set.
void build_field(WdMenuItem* item, WdPFListBoxData& d) {
    if (d.list.prepared && d.field) return;
    WdMenuItem* f = WdMenuItemNewDetached(item, WD_IT_INPUTFIELD, d.field_type);
    d.field = f;
    d.list.prepared = 1;
    if (!f) return;
    f->label = item->label.empty() ? WdTextList{} : WdTextList{item->label.front()};
    if (!item->prompt.empty()) f->prompt = {item->prompt.front()};
    float x = item->pos_lab ? item->pos_lab->x : 1.0F;
    // Places the field under the list: 0.6 per list row plus a gap of 0.5, and another 0.6 when
    // the list shows a label. With no label position, height 5 and a label, y = 0 + 3.0 + 0.5 +
    // 0.6 = 4.1.
    float y = (item->pos_lab ? item->pos_lab->y : 0.0F) + 0.6F * static_cast<float>(d.list.height) + 0.5F;
    if (!d.list.no_label) y += 0.6F;
    f->pos_lab = WdPosNew(x, y);
    if (d.length > 0) WdItemSetLength(f, d.length);
    if (d.width > 0) WdItemSetWidth(f, d.width);
    if (d.bounds) WdItemSetBounds(f, *d.bounds);
    f->app_def = 1;
}

// Loads the value of a 1-based entry into the field. An entry outside the loaded values passes no
// value, so the previous entry's text is not carried over.
void field_takes(WdPFListBoxData& d, int entry) {
    if (!d.field) return;
    WdText v;
    if (entry >= 1 && entry <= static_cast<int>(d.values.size())) v = d.values[static_cast<std::size_t>(entry - 1)];
    WdItemSetTextValue(d.field, v);
}

// Called by both prompt and input, whichever comes first. It starts a pass only from -1; without
// that test each call would throw the user back to the first entry. With select set, the pass
// starts by asking for a name, otherwise at entry 1.
void prepare(WdMenuItem* item, WdPFListBoxData& d) {
    build_field(item, d);
    if (d.current != -1) return;
    if (!item->select) {
        d.current = 1;
        field_takes(d, 1);
    } else {
        d.current = 0;
    }
}

const WdItemTypeModule* field_module() { return WdItemTypeFind(WD_IT_INPUTFIELD); }

int pf_input(WdMenuItem* item, WdTtyToken& t, WdMenuItem*&) {
    auto* d = pf_data(item);
    if (!d) return WD_TTY_REJECTED;
    // Ends the pass before anything is prepared. Values already stored for earlier entries stay,
    // and the next prompt or input starts afresh.
    if (t.kind == WD_TK_BACK || t.kind == WD_TK_UNDO) {
        d->current = -1;
        return WD_TTY_COMPLETE;
    }
    prepare(item, *d);
    const int n = static_cast<int>(d->names.size());
    if (n == 0) {
        d->current = -1;
        WdMsgQueue("There is nothing to select.\n");
        return WD_TTY_REJECTED;
    }
    if (d->current == 0) {
        int i = WdAbbrevLookup(d->names, t.text);
        // The lookup returns a 0-based index; -1 means several names fit, and other negative
        // results mean none does. Both leave current at 0, so the next token is again taken as a
        // name.
        if (i == -1) {
            WdMsgQueue("Ambiguous input: " + typed(t) + "\n");
            return WD_TTY_REJECTED;
        }
        if (i < 0) {
            WdMsgQueue("Input: " + typed(t) + " does not match alternative list.\n");
            return WD_TTY_REJECTED;
        }
        d->current = i + 1;
        field_takes(*d, d->current);
        // Replaces the typed abbreviation with the full name in keyword form.
        t.raw = WdTtyKeywordForm(false, d->names[static_cast<std::size_t>(i)]);
        return WD_TTY_MORE;
    }
    const WdItemTypeModule* m = field_module();
    if (!m || !m->input || !d->field) return WD_TTY_REJECTED;
    WdMenuItem* handed = nullptr;
    int r = m->input(d->field, t, handed);
    // Until the field reports completion, current is left alone and the next token goes to the
    // same entry.
    if (r != WD_TTY_COMPLETE) return r;
    // The names may have been reloaded with fewer entries since current was set. As n is at least
    // 1 here, k lies within 1 to n.
    const int k = std::min(d->current, n);
    // Pads a short value column so that the write to k - 1 is in range.
    if (static_cast<int>(d->values.size()) < n) d->values.resize(static_cast<std::size_t>(n), kBlankValue);
    d->values[static_cast<std::size_t>(k - 1)] = WdItemGetTextValue(d->field).value_or(std::string());
    // Without select the pass walks through the entries: with three names it returns WD_TTY_MORE
    // after entries 1 and 2 and completes after 3. With select, one chosen entry completes it.
    if (!item->select && k < n) {
        d->current = k + 1;
        field_takes(*d, d->current);
        return WD_TTY_MORE;
    }
    d->current = -1;
    return WD_TTY_COMPLETE;
}

bool editing(const WdPFListBoxData& d) { return d.current >= 1 && d.field; }

// While a value is being edited, help is the field's own. Otherwise a given text lists the entry
// names matching it. Unlike the prompt handler, this does not call prepare, so asking for help
// never starts a pass.
void pf_help(WdMenuItem* item, const WdText& text) {
    auto* d = pf_data(item);
    if (!d) return;
    if (editing(*d)) {
        if (const WdItemTypeModule* m = field_module(); m && m->help) m->help(d->field, text);
        return;
    }
    if (text) {
        WdTextList hits;
        for (const std::string& nm : d->names)
            if (WdKeyMatch(nm, *text)) hits.push_back(nm);
        WdCbkHlpList(item, text, static_cast<int>(hits.size()), hits.data(), WD_FT_TEXT);
        return;
    }
    WdHelpLineSelect(1);
}

void pf_prompt(WdMenuItem* item, const WdText& text) {
    auto* d = pf_data(item);
    if (!d) return;
    prepare(item, *d);
    if (editing(*d)) {
        if (const WdItemTypeModule* m = field_module(); m && m->prompt) m->prompt(d->field, text);
        return;
    }
    WdTtyPrintList(WdTtyAltList(text, d->names, {}, false), text);
}

// Without select the values are written in entry order, as pf_input consumes them. With select
// each value follows its name, between LOOP and END, since the order of choice is free.
void pf_journal(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d) return;
    auto value_of = [d](std::size_t i) {
        std::string v = i < d->values.size() ? trim_blanks(d->values[i]) : std::string();
        // A text value that trims to nothing is written as one space; for other types it stays
        // empty.
        if (v.empty() && d->field_type == WD_FT_TEXT) v = " ";
        return v;
    };
    if (!item->select) {
        for (std::size_t i = 0; i < d->values.size(); ++i) WdJnlValue(value_of(i), item);
        return;
    }
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), item);
    for (std::size_t i = 0; i < d->names.size(); ++i) {
        WdJnlAdd(WD_JK_NAME, WdTtyKeywordForm(false, d->names[i]), item);
        WdJnlValue(value_of(i), item);
    }
    WdJnlAdd(WD_JK_END, std::string("END"), item);
}

}  // namespace

// ---------------------------------------------------------------- value exchange

int PFListBoxVecAiToItem(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d || !ident_of(item)) return 0;
    // With app_def set, the values read by PFListBoxAiToItem are kept and compared with the names
    // below; otherwise they are dropped and refilled as blanks.
    if (!item->app_def) d->values.clear();
    d->names.clear();
    std::int32_t count = 0;
    int status = 0;
    auto texts = WdAiGetVecAsText(*ident_of(item), WD_FT_TEXT, count, status);
    // Status 1 is passed back without a report and leaves the name list empty.
    if (status != 0 && status != 1) {
        report_exchange(item, "PFListBoxVecAiToItem", true);
        return status;
    }
    if (status == 0 && texts)
        for (const WdText& t : *texts) d->names.push_back(t.value_or(std::string()));
    // Three names with no values give three blank values. Three names with two values give the
    // error message and an emptied name list, after which pf_input answers that there is nothing
    // to select.
    if (d->names.size() != d->values.size()) {
        if (!d->values.empty()) {
            WdMsgQueue("Error in PFListBox: " + item->Label().value_or(std::string()));
            WdMsgQueue(".     Ident: " + *ident_of(item) + "\n");
            WdMsgQueue("All columns in a PFListBox must have same length");
            WdMsgFlush(kWdMsgError, item->window);
            d->names.clear();
        } else {
            d->values.assign(d->names.size(), kBlankValue);
        }
    }
    return status;
}

// Lets callers outside this unit have the field built ahead of the first prompt; repeated calls
// keep the existing field.
void WdPFListBoxBuildField(WdMenuItem* item) {
    if (auto* d = pf_data(item)) build_field(item, *d);
}

// Must run before PFListBoxVecAiToItem when app_def is set, since it replaces the value column
// whose length is checked there. Without app_def or an ident it just leaves the column empty.
int PFListBoxAiToItem(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d) return 0;
    d->values.clear();
    if (!item->app_def || !ident_of(item)) return 0;
    std::int32_t count = 0;
    int status = 0;
    auto texts = WdAiGetVecAsText(*ident_of(item), d->field_type, count, status);
    if (status == 0 && texts) {
        for (const WdText& t : *texts) d->values.push_back(t.value_or(std::string()));
    } else if (status != 1) {
        report_exchange(item, "PFListBoxAiToItem", false);
        d->values.clear();
    }
    return status;
}

int PFListBoxItemToAi(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d || !ident_of(item)) return 0;
    int status;
    // Also true for an empty column, so no entries and only blank entries both undefine the ident.
    // A single filled value causes the whole column to be written, blanks included, which keeps
    // positions aligned with the names.
    if (std::all_of(d->values.begin(), d->values.end(), blank)) {
        status = WdAiSetUndef(*ident_of(item));
    } else {
        std::vector<WdText> texts(d->values.begin(), d->values.end());
        status = WdAiPutVecFromText(*ident_of(item), d->field_type,
                                    static_cast<std::int32_t>(texts.size()), texts.data());
    }
    if (status != 0) report_exchange(item, "PFListBoxItemToAi", false);
    return status;
}

namespace seltypes {

const WdItemTypeModule& pflist_box_module() {
    static const WdItemTypeModule m{
        .create = &pf_create,
        .copy = &pf_copy,
        .get_attrib = &pf_get,
        .set_attrib = &pf_set,
        .help = &pf_help,
        .input = &pf_input,
        .prompt = &pf_prompt,
        .journal = &pf_journal,
    };
    return m;
}

}  // namespace seltypes
}  // namespace quillane
