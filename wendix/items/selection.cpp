// wendix/items/selection.cpp: the Selection item: named set operations (clear, complement,
// exclude, include, intersect, list, only, undo) as push buttons whose accept callbacks do the
// work, the line-mode language of operations and objects, and the registration of this folder's
// selection types.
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
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"

namespace quillane {

using menutypes::codes;
using menutypes::CodeSet;
using menutypes::get_common_if;
using menutypes::set_common_if;
using namespace valuetypes;
using namespace seltypes;

// The built flag starts at 0 so that a copy derives its operation names from its own child buttons
// on first use. An open parenthesis, a pending operation and the current action carry over.
WdSelectionData::WdSelectionData(const WdSelectionData& o)
    : pos_inp(WdPosCopy(o.pos_inp.get())), line(o.line), operations(o.operations),
      pending(o.pending), pressed(0), current(o.current), built(0), inside(o.inside),
      modified(0), mark_pending(0) {}

std::unique_ptr<WdItemData> WdSelectionData::Clone() const {
    return std::make_unique<WdSelectionData>(*this);
}

namespace {

// One row drives a button's label, its tip, the line-mode word and its help. The name must equal
// the button label exactly, because op_by_name is how a button is traced back to its row.
struct Operation {
    const char* name;
    int code;
    // True makes sel_input wait for objects after the word; false makes it perform the operation
    // at once.
    bool objects;
    const char* tip;
    const char* upper[2];        // line mode's help lines
    const char* objects_line;    // the "<objects>" line, or none
};

const Operation kOperations[] = {
    {"Clear", WD_SO_CLEAR, false, "Clear the selection",
     {"CLEAR                Clear the current selection.", nullptr}, nullptr},
    {"Complement", WD_SO_COMPLEMENT, false, "Turn selection into complement",
     {"COMPLEMENT           Change the current selection to the complementary",
      "                     set. This does not change the default action."},
     nullptr},
    {"Exclude", WD_SO_EXCLUDE, true, "Exclude the specified objects",
     {"EXCLUDE   <objects>  Exclude <objects> from the current selection.", nullptr},
     "<objects>            Exclude <objects> from the current selection."},
    {"Include", WD_SO_INCLUDE, true, "Include the specified objects",
     {"INCLUDE   <objects>  Include <objects> in the current selection.", nullptr},
     "<objects>            Include <objects> in the current selection."},
    {"Intersect", WD_SO_INTERSECT, true, "Intersect with the specified objects",
     {"INTERSECT <objects>  Intersect the current selection with <objects>.", nullptr},
     "<objects>            Intersect the current selection with <objects>."},
    {"Only", WD_SO_ONLY, true, "Select only the specified objects",
     {"ONLY      <objects>  Set the current selection to <objects>.", nullptr},
     "<objects>            Set the current selection to <objects>."},
    {"List", WD_SO_LIST, true, "List the specified objects",
     {"LIST      <objects>  List the status of <objects>.", nullptr},
     "<objects>            List the status of <objects>."},
    {"Undo", WD_SO_UNDO, false, "Undo the last modification",
     {"UNDO                 Undo the last modification of the selection.",
      "                     This does not change the default action."},
     nullptr},
};

// Code 0 has no row, so "no operation" comes back as null; sel_journal relies on this to tell
// whether a button was pressed.
const Operation* op_by_code(int code) {
    for (const Operation& o : kOperations)
        if (o.code == code) return &o;
    return nullptr;
}
const Operation* op_by_name(std::string_view name) {
    for (const Operation& o : kOperations)
        if (name == o.name) return &o;
    return nullptr;
}

const CodeSet kSelCommon =
    codes({WD_A_ACTTXT, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_HELPKEY, WD_A_IDENT,
           WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE, WD_A_NOLOG,
           WD_A_POSLAB, WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});

// The type test guards the cast: a null item or one of another type gives null, which the callers
// treat as nothing to do.
WdSelectionData* sel_data(WdMenuItem* item) {
    return item && item->type == WD_IT_SELECTION ? item->Data<WdSelectionData>() : nullptr;
}

WdMenuItem* sel_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_SELECTION);
    if (!item) return nullptr;
    item->data = std::make_unique<WdSelectionData>();
    return item;
}

WdMenuItem* sel_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    return WdMenuItemPlainCopy(source, new_parent);
}

// Makes the push button of an operation.
bool make_button(WdMenuItem* sel, WdSelectionData& d, const Operation& op) {
    // The name joins the operations list after the button exists, so a failed allocation leaves
    // the list unchanged.
    WdMenuItem* b = WdMenuItemNew(sel, WD_IT_PUSHBUTTON, 0);
    if (!b) return false;
    d.operations.push_back(op.name);
    WdMenuItemCopyConds(sel, b);
    b->act_txt = "+" + std::string(op.name);
    b->ident = {op.name};
    b->label = {op.name};
    b->tip = std::string(op.tip);
    // List is kept out of the log whatever the Selection says; the other operations take the
    // Selection's own setting.
    b->no_log = op.code == WD_SO_LIST ? 1 : sel->no_log;
    // Validation, callbacks and init are copied as they stand now, so they need to be set on the
    // Selection before its operations are.
    b->validate = sel->validate;
    b->validation = sel->validation;
    b->cbk_acc = sel->cbk_acc;
    b->cbk_upd = sel->cbk_upd;
    b->init = sel->init;
    return true;
}

// Adds to the buttons already there and removes none. Names before an illegal one keep their
// buttons although the result is 0: with "Clear" then "Foo", the Clear button stays.
int set_operations(WdMenuItem* sel, WdSelectionData& d, const WdTextList& names) {
    for (const std::string& name : names) {
        if (std::find(d.operations.begin(), d.operations.end(), name) != d.operations.end()) continue;
        const Operation* op = nullptr;
        for (const Operation& o : kOperations)
            if (WdTextEqualNoCase(name, o.name)) op = &o;
        if (!op) {
            WdItemError(sel, "Illegal Action label: " + name + "   in Selection item\n");
            return 0;
        }
        // The second test uses the table's spelling. Given "clear" when "Clear" exists, the first
        // test misses it, the table lookup resolves it to "Clear", and this one prevents a second
        // button.
        if (std::find(d.operations.begin(), d.operations.end(), op->name) != d.operations.end()) continue;
        if (!make_button(sel, d, *op)) return 0;
    }
    return 1;
}

int sel_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = sel_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_ACTION: v = WdAttrValue::List(d->operations); return 1;
        case WD_A_LINE: v = WdAttrValue::Int(d->line); return 1;
        case WD_A_POSINP: v = pos_attr(d->pos_inp); return 1;
        default: return get_common_if(kSelCommon, item, code, v);
    }
}

int sel_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = sel_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_ACTION: {
            WdTextList names;
            return list_value(v, names) ? set_operations(item, *d, names) : 0;
        }
        case WD_A_LINE: return int_value(v, d->line) ? 1 : 0;
        case WD_A_POSINP: return pos_value(v, d->pos_inp) ? 1 : 0;
        default: return set_common_if(kSelCommon, item, code, v);
    }
}

// The operation buttons from the first child on, while they are operation buttons.
void rebuild(WdMenuItem* sel, WdSelectionData& d) {
    d.operations.clear();
    for (WdMenuItem* c = sel->child; c; c = c->next) {
        // The first child that is not an operation button ends the walk, so operation buttons
        // placed after the object item are not offered in line mode.
        if (c->type != WD_IT_PUSHBUTTON || !c->Label() || !op_by_name(*c->Label())) break;
        // An inactive button is left out but does not end the walk: Clear, inactive Include, Undo
        // gives Clear and Undo.
        if (WdItemIsActive(c)) d.operations.push_back(*c->Label());
    }
    d.built = 1;
}

// Returns the line-mode state to its start, including the ")" default set by an opening
// parenthesis. With built at 0, the next input, prompt or help reads the buttons again.
void reset(WdMenuItem* sel, WdSelectionData& d) {
    sel->default_.clear();
    d.built = 0;
    d.inside = 0;
    d.pending = 0;
    d.current = 0;
    d.modified = 0;
}

WdMenuItem* find_button(WdMenuItem* sel, const char* name) {
    for (WdMenuItem* c = sel->child; c; c = c->next)
        if (c->type == WD_IT_PUSHBUTTON && c->Label() && *c->Label() == name) return c;
    return nullptr;
}

bool show_list(std::intptr_t owner) {
    const WdProtocolState& st = WdProtocol();
    // Values and selected flags are parallel lists, so unequal lengths count as nothing to show.
    if (st.show_these.empty() || st.show_these.size() != st.show_select.size()) return false;
    std::vector<int> marks(st.show_select.begin(), st.show_select.end());
    WdMsgQueue("Available values (selected values are shown ");
    WdMsgQueue("in parentheses):\n");
    WdTtyPrintList(WdTtyAltList(std::nullopt, st.show_these, marks, true), std::nullopt);
    WdMsgFlush(kWdMsgInfo, owner);
    return true;
}

const WdItemTypeModule* module_of(WdMenuItem* item) { return item ? WdItemTypeFind(item->type) : nullptr; }

// Tries a token in a fixed order: back and undo, the default, parentheses, operation words, and
// last the object item. An operation word therefore wins over an object with the same text.
int sel_input(WdMenuItem* item, WdTtyToken& t, WdMenuItem*& handed) {
    auto* d = sel_data(item);
    if (!d) return WD_TTY_REJECTED;
    if (!d->built) rebuild(item, *d);
    // WdSelectionPerform leaves this flag inside parentheses, so the mark for the next operation
    // is set when its first token arrives. After List, one journal entry is dropped before the
    // mark is set.
    if (d->mark_pending) {
        if (d->current == WD_SO_LIST) WdJnlDrop(1);
        WdJnlMark(item);
        d->mark_pending = 0;
    }
    switch (t.kind) {
        case WD_TK_BACK:
            // Leaving an open selection drops the entry of an unfinished operation, then journals
            // the closing parenthesis so that the recorded selection is balanced.
            if (d->inside) {
                if (d->pending) WdJnlDrop(1);
                WdJnlAdd(WD_JK_RPAREN, std::string(")"), item);
                WdJnlWrite(item->no_log, 0);
            }
            reset(item, *d);
            return WD_TTY_COMPLETE;
        case WD_TK_UNDO:
            // Undo works in steps. Inside parentheses it first takes back an operation word still
            // waiting for objects; with none waiting, it turns the token into ")". Outside, it
            // abandons the whole selection.
            if (d->inside && d->pending) {
                WdJnlDrop(1);
                d->pending = 0;
                t.text.clear();
                t.raw.clear();
                return WD_TTY_MORE;
            }
            if (d->inside) {
                t.kind = WD_TK_CLOSE;
                t.text = t.raw = ")";
                return WD_TTY_MORE;
            }
            reset(item, *d);
            return WD_TTY_COMPLETE;
        default: break;
    }
    std::string text = t.text;
    bool have_text = true;
    // An empty answer becomes the first default, which is ")" inside parentheses, so it closes the
    // selection. Without a default, have_text skips the parenthesis and word tests and the token
    // goes to the object item.
    if (t.kind == WD_TK_DEFAULT) {
        if (!item->default_.empty()) {
            text = item->default_.front();
            t.raw = text;
        } else {
            have_text = false;
        }
    }
    if (have_text && (t.kind == WD_TK_OPEN || text == "(")) {
        if (d->inside) {
            WdMsgQueue("Repeated use of selection start: ( ignored.\n");
            WdMsgFlush(kWdMsgInfo, item->window);
            return WD_TTY_MORE;
        }
        // A parenthesis has to come before the first operation or object; "EXCLUDE" followed by
        // "(" is rejected.
        if (d->current || d->pending) {
            WdMsgQueue("Selection start: ( cannot be set after first input.\n");
            WdMsgFlush(kWdMsgWarning, item->window);
            return WD_TTY_REJECTED;
        }
        d->inside = 1;
        item->default_ = {")"};
        return WD_TTY_MORE;
    }
    if (have_text && (t.kind == WD_TK_CLOSE || text == ")")) {
        // The reset also discards an operation still waiting for objects; it is not performed. The
        // rebuild follows because reset has marked the operation list as stale.
        reset(item, *d);
        rebuild(item, *d);
        return WD_TTY_COMPLETE;
    }
    const Operation* op = nullptr;
    if (have_text && !d->operations.empty() && t.kind != WD_TK_OPEN && t.kind != WD_TK_CLOSE) {
        // Here -1 means ambiguous and -2 no match. A pattern matching both Clear and Complement is
        // rejected, one matching a single name gives its index, and no match passes the text on to
        // the object item.
        int found = -2;
        if (WdHasWildcard(text)) {
            std::vector<int> flags;
            int n = WdWildFlags(text, d->operations, flags, false);
            if (n > 1) found = -1;
            else if (n == 1) found = static_cast<int>(std::find(flags.begin(), flags.end(), 1) - flags.begin());
        } else {
            found = WdAbbrevLookup(d->operations, text);
        }
        if (found == -1) {
            WdMsgQueue("Ambiguous input: " + text + "\n");
            return WD_TTY_REJECTED;
        }
        // The pointer refers to the constant table, not to d->operations, so it stays valid when
        // WdSelectionPerform rebuilds that list.
        if (found >= 0) op = op_by_name(d->operations[static_cast<std::size_t>(found)]);
    }
    if (op) {
        d->pending = op->code;
        t.raw = WdTextUpper(op->name);
        if (op->objects) {
            // The operation also becomes the default action for later objects typed without a
            // word.
            d->current = op->code;
            return WD_TTY_MORE;
        }
        const bool inside = d->inside != 0;
        WdSelectionPerform(item);
        if (inside) {
            // After "( COMPLEMENT" no action has been chosen yet, so objects typed next are
            // included. An earlier EXCLUDE would stay in force.
            if (d->current == 0) d->current = WD_SO_INCLUDE;
            return WD_TTY_MORE;
        }
        return WD_TTY_COMPLETE;
    }
    WdMenuItem* object = WdSelectionObjectItem(item);
    const WdItemTypeModule* m = module_of(object);
    if (!m || !m->input) {
        WdMsgQueue("Cannot understand: " + typed(t) + ".\n");
        return WD_TTY_REJECTED;
    }
    WdMenuItem* inner = nullptr;
    int r = m->input(object, t, inner);
    // Returning before current and pending are touched keeps the waiting operation, so the objects
    // can be typed again.
    if (r == WD_TTY_REJECTED) return r;
    // Objects without a word repeat the current action. In "( EXCLUDE a b", a is performed and
    // clears pending, then b sets it to Exclude again.
    if (d->current == 0) d->current = WD_SO_INCLUDE;
    d->pending = d->current;
    // The operation is still pending here; WdSelectionPerform carries it out once the object
    // item's input is done.
    if (r == WD_TTY_COMPLETE) return r;
    // The object item needs more input, so it is handed to the caller, and the result 2 says so.
    handed = object;
    return 2;
}

WdTextList sel_values(WdMenuItem* item) {
    auto* d = sel_data(item);
    if (!d) return {};
    if (!d->built) rebuild(item, *d);
    // Offers the parenthesis that is legal now: the closing one inside, the opening one outside.
    WdTextList out{d->inside ? ")" : "("};
    for (const std::string& n : d->operations) out.push_back(WdTextUpper(n));
    WdMenuItem* object = WdSelectionObjectItem(item);
    if (const WdItemTypeModule* m = module_of(object); m && m->current_values) {
        WdTextList more = m->current_values(object);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

void sel_prompt(WdMenuItem* item, const WdText& text) {
    auto* d = sel_data(item);
    if (!d) return;
    if (!d->built) rebuild(item, *d);
    WdTextList names;
    for (const std::string& n : d->operations) names.push_back(WdTextUpper(n));
    WdTtyPrintList(WdTtyAltList(text, names, {}, true), text);
    WdMenuItem* object = WdSelectionObjectItem(item);
    if (const WdItemTypeModule* m = module_of(object); m && m->prompt) m->prompt(object, text);
}

void sel_help(WdMenuItem* item, const WdText& text) {
    auto* d = sel_data(item);
    if (!d) return;
    if (!d->built) rebuild(item, *d);
    if (text) {
        for (const std::string& n : d->operations) {
            const Operation* op = op_by_name(n);
            if (!op || !WdKeyMatch(n, *text)) continue;
            for (const char* l : op->upper)
                if (l) WdHelpLine(l);
        }
        WdMenuItem* object = WdSelectionObjectItem(item);
        if (const WdItemTypeModule* m = module_of(object); m && m->help) m->help(object, text);
        return;
    }
    WdHelpHeading(item->Label().value_or(std::string()));
    for (const char* l : {"A selection in line mode is composed of one or more operations. If",
                          "more than one operation is required, the selection must be enclosed",
                          "in parantheses: ( )", "",
                          "A single operation consists of an action, usually followed by a set",
                          "of objects. The action need not be specified. The default action is",
                          "the previous action used, and is initially set to: Include",
                          "The legal operations are:", ""})
        WdHelpLine(l);
    const int c = d->current;
    for (const std::string& n : d->operations) {
        const Operation* op = op_by_name(n);
        if (!op) continue;
        for (const char* l : op->upper)
            if (l) WdHelpLine(l);
        // With no action chosen yet, Include counts as current, matching what sel_input does with
        // bare objects.
        bool current = op->code == c || (op->code == WD_SO_INCLUDE && c == 0);
        if (current && op->objects_line) WdHelpLine(op->objects_line);
    }
    WdHelpEnd();
}

void sel_journal(WdMenuItem* item) {
    auto* d = sel_data(item);
    if (!d) return;
    // Window presses arrive through WdSelectionPressed. Without one, an empty "( )" is journaled;
    // clearing pressed at the end keeps a press from being journaled twice.
    if (const Operation* op = op_by_code(d->pressed)) {
        WdJnlAdd(WD_JK_NAME, WdTextUpper(op->name), item);
        WdMenuItem* object = WdSelectionObjectItem(item);
        if (const WdItemTypeModule* m = module_of(object); op->objects && m && m->journal) m->journal(object);
    } else {
        WdJnlAdd(WD_JK_VALUE, std::string("( )"), item);
    }
    d->pressed = 0;
}

}  // namespace

// ---------------------------------------------------------------- operations

int WdSelOperationCode(std::string_view name) {
    const Operation* op = op_by_name(name);
    return op ? op->code : 0;
}

WdMenuItem* WdSelectionObjectItem(WdMenuItem* selection) {
    if (!selection) return nullptr;
    // Buttons are passed over even when promptable, since the operation buttons are children too.
    for (WdMenuItem* c = selection->child; c; c = c->next)
        if (WdTtyPromptable(c) && c->type != WD_IT_PUSHBUTTON) return c;
    return nullptr;
}

int WdSelectionPerform(WdMenuItem* selection) {
    auto* d = sel_data(selection);
    if (!d || d->pending == 0) return 0;
    const Operation* op = op_by_code(d->pending);
    int result = 0;
    bool dropped = false;
    if (WdMenuItem* button = op ? find_button(selection, op->name) : nullptr) {
        result = WdItemActivate(1, button);
        if (result == 0) {
            // List changes nothing, so it does not count as a modification.
            if (op->code != WD_SO_LIST) d->modified = 1;
            // Taking the button's setting keeps List out of the log and restores logging with the
            // next accepted operation.
            selection->no_log = button->no_log;
        } else if (result == 1 && d->inside) {
            // A result of 1 inside parentheses cancels just this operation: its journal entry
            // goes, and 0 is returned so that the selection continues.
            WdJnlDrop(1);
            dropped = true;
        } else if (d->current == WD_SO_ONLY || d->current == WD_SO_CLEAR) {
            d->current = WD_SO_INCLUDE;
        }
    }
    if (result == 0) {
        if (op && op->code == WD_SO_LIST) show_list(0);
        // Only replaces the selection once. In "( ONLY a b", a becomes the selection and b is then
        // included, instead of replacing a.
        if (d->current == WD_SO_ONLY || d->current == WD_SO_CLEAR) d->current = WD_SO_INCLUDE;
    }
    d->pending = 0;
    // Inside parentheses the action and the modified flag survive for the next operation; outside,
    // one operation is the whole selection and everything is reset.
    if (d->inside) d->mark_pending = 1;
    else reset(selection, *d);
    // Runs after the callback, so buttons it made active or inactive are taken into account.
    rebuild(selection, *d);
    return dropped ? 0 : result;
}

bool WdSelectionComplete(WdMenuItem* selection) {
    auto* d = sel_data(selection);
    // An item that is not a Selection counts as complete.
    return !d || (!d->inside && d->pending == 0);
}

void WdSelectionPressed(WdMenuItem* button) {
    if (!button || !button->parent || !button->Label()) return;
    // A label that is no operation stores 0, which sel_journal treats as no press.
    if (auto* d = sel_data(button->parent)) d->pressed = WdSelOperationCode(*button->Label());
}

bool WdSelectionShowList(std::intptr_t owner) { return show_list(owner); }

void WdSelectionSetModified(WdMenuItem* selection, bool modified) {
    if (auto* d = sel_data(selection)) d->modified = modified ? 1 : 0;
}

bool WdSelectionNothingModified(WdMenuItem* selection) {
    auto* d = sel_data(selection);
    return !d || d->modified == 0;
}

namespace seltypes {

const WdItemTypeModule& selection_module() {
    // Built on first use and shared afterwards, so the returned reference stays valid for the life
    // of the program.
    static const WdItemTypeModule m = [] {
        WdItemTypeModule x;
        x.create = &sel_create;
        x.copy = &sel_copy;
        x.get_attrib = &sel_get;
        x.set_attrib = &sel_set;
        x.current_values = &sel_values;
        x.help = &sel_help;
        x.input = &sel_input;
        x.prompt = &sel_prompt;
        x.journal = &sel_journal;
        return x;
    }();
    return m;
}

}  // namespace seltypes

// ---------------------------------------------------------------- registration

namespace {
struct SelTypesState {
    bool registered = false;
};
SelTypesState sel_types;
}  // namespace

void WdSelTypesRegister() {
    if (sel_types.registered) return;
    sel_types.registered = true;
    WdValueTypesRegister();
    WdItemTypeRegister(WD_IT_MLISTBOX, mlist_box_module());
    WdItemTypeRegister(WD_IT_MATRIX, matrix_module());
    WdItemTypeRegister(WD_IT_PFLISTBOX, pflist_box_module());
    WdItemTypeRegister(WD_IT_SELECTION, selection_module());
    // Answers 1 until an operation other than List has been accepted in this selection, then 0
    // until the state is reset.
    WdGetProtocolHooks().selection_first = [](WdMenuItem* selection) {
        return WdSelectionNothingModified(selection) ? 1 : 0;
    };
}

}  // namespace quillane
