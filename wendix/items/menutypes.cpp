// wendix/items/menutypes.cpp: the modules of the item types without a value of their own
// (dialogs, labels, menu bar, tool bars, menu and push buttons, pull-down menus, option and radio
// buttons, separators), the dialog registry and the pick target of a dialog.
#include "wendix/items/menutypes.h"

#include <string>
#include <utility>
#include <vector>

#include "wendix/items/typeset.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"

namespace quillane {

using menutypes::codes;
using menutypes::CodeSet;
using menutypes::get_common_if;
using menutypes::has;
using menutypes::set_common_if;

// The copy constructor takes every field over, including the two item pointers. Those point at
// items of the source dialog, so they are emptied here; otherwise selecting or picking in the copy
// would reach back into the original.
std::unique_ptr<WdItemData> WdDialogBoxData::Clone() const {
    auto c = std::make_unique<WdDialogBoxData>(*this);
    c->selected = nullptr;
    c->pick_target = nullptr;
    return c;
}
std::unique_ptr<WdItemData> WdLabelData::Clone() const {
    auto c = std::make_unique<WdLabelData>(*this);
    c->selected = nullptr;
    return c;
}
// Holds only a text and a number and no item pointers, so the plain copy is complete. A pointer
// field added to the struct would have to be cleared here, as the other Clone methods do.
std::unique_ptr<WdItemData> WdMenuButtonData::Clone() const {
    return std::make_unique<WdMenuButtonData>(*this);
}
std::unique_ptr<WdItemData> WdPullDownData::Clone() const {
    auto c = std::make_unique<WdPullDownData>(*this);
    c->selected = nullptr;
    return c;
}
// The jump target is emptied and not carried over; copy_button then gives the reference hook the
// chance to set up the reference anew for the copy.
std::unique_ptr<WdItemData> WdPushButtonData::Clone() const {
    auto c = std::make_unique<WdPushButtonData>(*this);
    c->jump = nullptr;
    return c;
}
std::unique_ptr<WdItemData> WdOptionButtonData::Clone() const {
    auto c = std::make_unique<WdOptionButtonData>(*this);
    c->jump = nullptr;
    c->selected = nullptr;
    return c;
}
// Both item pointers are cleared, while transparent and on keep the values of the source button.
std::unique_ptr<WdItemData> WdRadioButtonData::Clone() const {
    auto c = std::make_unique<WdRadioButtonData>(*this);
    c->jump = nullptr;
    c->selected = nullptr;
    return c;
}

namespace {

// The state shared by the functions below: the registration flag, the dialog registry, the two
// hooks and the exit item. The item pointers here do not own their items.
struct MenuTypesState {
    bool registered = false;
    // A vector and not a map, because two dialogs may carry the same name and WdDialogFind then
    // depends on the order of registration.
    std::vector<std::pair<std::string, WdMenuItem*>> dialogs;
    WdRefCopyHook ref_copy = nullptr;
    WdExitItemHook exit_hook = nullptr;
    WdMenuItem* exit_item = nullptr;
};
MenuTypesState state;

// ---------------------------------------------------------------- attribute sets (common part)

const CodeSet kAttDialogCommon =
    codes({WD_A_ACTTXT, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_IFAPPSTATE, WD_A_IFFLAG,
           WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE, WD_A_LOOP, WD_A_PROMPT, WD_A_SELECT});
// The common attributes a DialogBox accepts. dialog_get and dialog_set pass this same set, so a
// change here affects reading and writing alike. ACCEL, POSGLOB, SELECTED, TOPLABEL and TRANSIENT
// are left out because they live in WdDialogBoxData and are handled before the set is consulted.
const CodeSet kDialogCommon =
    codes({WD_A_ACTTXT, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_GRAPHICS, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE,
           WD_A_JNLREPLACE, WD_A_LASTASDEF, WD_A_LINE, WD_A_LOOP, WD_A_NOLOG, WD_A_OBSOLETE,
           WD_A_PROMPT, WD_A_SELECT, WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});
// LINE is absent on purpose: a label keeps it in its own data, and label_get and label_set answer
// it before they come to this set.
const CodeSet kLabelCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_BITMAP, WD_A_CBKHLP, WD_A_DEFAULT, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_JNLNEWLINE,
           WD_A_LASTASDEF, WD_A_POSLAB, WD_A_SELECT, WD_A_VALIDATE, WD_A_VALIDATION});
// SETSTATE is not listed, because the menu bar functions treat it separately: setting it also has
// to change the current state.
const CodeSet kMenuBarCommon = codes({WD_A_ACTTXT, WD_A_CBKUPD, WD_A_HELPKEY, WD_A_PROMPT});
const CodeSet kToolBarCommon = codes({WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE});
const CodeSet kMenuButtonCommon =
    codes({WD_A_ACTTXT, WD_A_BITMAP, WD_A_CBKACC, WD_A_CBKHLP, WD_A_GRAPHICS, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INTERRUPT,
           WD_A_JNLNEWLINE, WD_A_JNLREPLACE, WD_A_LINE, WD_A_NOLOG, WD_A_OBSOLETE,
           WD_A_SETSTATE, WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});
// The three condition codes IFAPPSTATE, IFFLAG and IFSTATE are missing here since pulldown_set
// merges them with the present names. Listing them would not change that, as its switch catches
// them first.
const CodeSet kPullDownCommon =
    codes({WD_A_ACTTXT, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_GRAPHICS, WD_A_HELPKEY, WD_A_IDENT,
           WD_A_JNLNEWLINE, WD_A_JNLREPLACE, WD_A_LASTASDEF, WD_A_LINE, WD_A_LOOP,
           WD_A_OBSOLETE, WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});
const CodeSet kPushButtonCommon =
    codes({WD_A_ACTTXT, WD_A_BITMAP, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_GRAPHICS,
           WD_A_HELPKEY, WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT,
           WD_A_INTERRUPT, WD_A_JNLNEWLINE, WD_A_JNLREPLACE, WD_A_LINE, WD_A_NOLOG,
           WD_A_OBSOLETE, WD_A_POSLAB, WD_A_PROMPT, WD_A_SELECT, WD_A_SETSTATE, WD_A_TIP,
           WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});
// PROMPT is not in the set; optionbutton_get reads it through a case of its own, and
// optionbutton_set has no such case.
const CodeSet kOptionButtonCommon =
    codes({WD_A_ACTTXT, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_INTERRUPT,
           WD_A_JNLNEWLINE, WD_A_LOOP, WD_A_SELECT, WD_A_UPDATELIST, WD_A_VALIDATE,
           WD_A_VALIDATION});
const CodeSet kRadioButtonCommon =
    codes({WD_A_ACTTXT, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_DEFAULT, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE,
           WD_A_LOOP, WD_A_PROMPT, WD_A_SELECT, WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});
const CodeSet kSeparatorCommon = codes({WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_POSLAB,
                                        WD_A_VALIDATE, WD_A_VALIDATION});

// ---------------------------------------------------------------- small helpers

bool int_value(const WdAttrValue& v, std::int32_t& out) {
    // On a value of another kind the target stays untouched. The setters rely on this in passing a
    // field of the item's data directly as out.
    if (v.kind != WdAttrValue::kInt) return false;
    out = v.integer;
    return true;
}
// Accepts a single text or a text list, of which only the first entry counts: {"A", "B"} gives
// "A". An empty list is accepted too and leaves the target without a text.
bool text_value(const WdAttrValue& v, WdText& out) {
    if (v.kind == WdAttrValue::kText) out = v.text;
    else if (v.kind == WdAttrValue::kTextList) out = v.list.empty() ? WdText() : WdText(v.list.front());
    else return false;
    return true;
}
// Only the kind is checked, so an item value holding a null pointer is accepted and clears the
// reference.
bool item_value(const WdAttrValue& v, WdMenuItem*& out) {
    if (v.kind != WdAttrValue::kItem) return false;
    out = v.item;
    return true;
}

// The item is stored before the hook runs, so a hook that calls WdMenuExitItem already sees the
// new one. Without a hook the item is still remembered.
void mark_exit(WdMenuItem* item) {
    state.exit_item = item;
    if (state.exit_hook) state.exit_hook(item);
}

template <class D>
WdMenuItem* create_with(WdMenuItem* parent, int type) {
    // The data type D has to be the one that the get and set functions of this item type ask for
    // with Data<D>(); they return 0 when it is not there. A failed allocation is passed on as
    // null.
    WdMenuItem* item = WdMenuItemAlloc(parent, type);
    if (item) item->data = std::make_unique<D>();
    return item;
}

// The copy of a button: own data taken over, jump target empty, pending references again.
WdMenuItem* copy_button(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    // The hook runs only once the copy exists, and it gets both items, so it can look up what was
    // pending for the source and enter the same for the copy. With no hook set, the jump target
    // simply stays empty.
    if (item && state.ref_copy) state.ref_copy(source, item);
    return item;
}

// ---------------------------------------------------------------- AttDialogBox, Separator

WdMenuItem* att_dialog_create(WdMenuItem* parent, int) { return WdMenuItemAlloc(parent, WD_IT_ATTDIALOGBOX); }
int att_dialog_get(WdMenuItem* item, int code, WdAttrValue& v) { return get_common_if(kAttDialogCommon, item, code, v); }
int att_dialog_set(WdMenuItem* item, int code, const WdAttrValue& v) { return set_common_if(kAttDialogCommon, item, code, v); }

WdMenuItem* separator_create(WdMenuItem* parent, int) { return WdMenuItemAlloc(parent, WD_IT_SEPARATOR); }
int separator_get(WdMenuItem* item, int code, WdAttrValue& v) { return get_common_if(kSeparatorCommon, item, code, v); }
int separator_set(WdMenuItem* item, int code, const WdAttrValue& v) { return set_common_if(kSeparatorCommon, item, code, v); }

// ---------------------------------------------------------------- DialogBox

WdMenuItem* dialog_create(WdMenuItem* parent, int) { return create_with<WdDialogBoxData>(parent, WD_IT_DIALOGBOX); }
WdMenuItem* dialog_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    return WdMenuItemPlainCopy(source, new_parent);   // Clone drops selection and pick target
}

// Own fields are answered first and everything else goes to the common set. The result is 1 for an
// attribute that was answered and 0 for one that was not; SELECTED gives 1 even when nothing is
// selected, with a null item as the value.
int dialog_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdDialogBoxData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_ACCEL: v = WdAttrValue::Text(d->accel); return 1;
        case WD_A_POSGLOB: v = WdAttrValue::Pos(d->pos_glob); return 1;
        case WD_A_SELECTED: v = WdAttrValue::Item(d->selected); return 1;
        case WD_A_TOPLABEL: v = WdAttrValue::Text(d->top_label); return 1;
        case WD_A_TRANSIENT: v = WdAttrValue::Int(d->transient); return 1;
        default: return get_common_if(kDialogCommon, item, code, v);
    }
}

// Own fields are set and return at once; only common attributes go on to the second half, where
// some of them are passed to the parent item as well.
int dialog_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdDialogBoxData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_ACCEL: return text_value(v, d->accel) ? 1 : 0;
        case WD_A_TOPLABEL: return text_value(v, d->top_label) ? 1 : 0;
        case WD_A_TRANSIENT: return int_value(v, d->transient) ? 1 : 0;
        case WD_A_SELECTED: return item_value(v, d->selected) ? 1 : 0;
        case WD_A_POSGLOB:
            if (v.kind != WdAttrValue::kPos) return 0;
            d->pos_glob = v.pos;
            return 1;
        default: break;
    }
    // A refused value ends here, so the opener never receives a setting that its dialog did not
    // take.
    if (!set_common_if(kDialogCommon, item, code, v)) return 0;
    // The button that opens the dialog shares its conditions.
    WdMenuItem* opener = item->parent;
    // A dialog without a parent has no button to keep in step, and the setting is complete.
    if (!opener) return 1;
    switch (code) {
        case WD_A_IFAPPSTATE: case WD_A_IFSTATE: case WD_A_IFFLAG: case WD_A_VALIDATE:
        case WD_A_VALIDATION:
            // The result is ignored: the dialog has already taken the value, and the call counts
            // as done even if the opener refuses it.
            WdMenuItemSetCommon(opener, code, v);
            break;
        case WD_A_GRAPHICS: case WD_A_LINE: case WD_A_OBSOLETE:
            // These go to the opener only when it is not itself inside a dialog, for example when
            // it sits in a menu. A button within another dialog keeps its own GRAPHICS, LINE and
            // OBSOLETE.
            if (!WdItemDialog(opener)) WdMenuItemSetCommon(opener, code, v);
            break;
        default: break;
    }
    return 1;
}

// ---------------------------------------------------------------- Label

WdMenuItem* label_create(WdMenuItem* parent, int) {
    WdMenuItem* item = create_with<WdLabelData>(parent, WD_IT_LABEL);
    if (item) {
        // Of the create functions here, only this one sets exchange functions. Through them the
        // label text moves to and from the buffer under the item's Ident.
        item->ops.item_to_ai = &LabelItemtoAi;
        item->ops.ai_to_item = &LabelAiToItem;
    }
    return item;
}
WdMenuItem* label_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    return WdMenuItemPlainCopy(source, new_parent);
}
int label_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdLabelData>();
    if (!d) return 0;
    if (code == WD_A_LINE) { v = WdAttrValue::Int(d->line); return 1; }
    if (code == WD_A_SELECTED) { v = WdAttrValue::Item(d->selected); return 1; }
    return get_common_if(kLabelCommon, item, code, v);
}
// LINE goes to the label's own field and not to the common one, so code that needs the line of a
// label must read it through label_get or WdLabelData.
int label_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdLabelData>();
    if (!d) return 0;
    if (code == WD_A_LINE) return int_value(v, d->line) ? 1 : 0;
    if (code == WD_A_SELECTED) return item_value(v, d->selected) ? 1 : 0;
    return set_common_if(kLabelCommon, item, code, v);
}

// ---------------------------------------------------------------- MenuBar, ToolBar

WdMenuItem* menubar_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_MENUBAR);
    // The menu bar starts with this prompt, and so does a tool bar. PROMPT is in the common set of
    // the menu bar, but not in that of the tool bar.
    if (item) item->prompt = {"# "};
    return item;
}
int menubar_get(WdMenuItem* item, int code, WdAttrValue& v) {
    if (code == WD_A_SETSTATE) return WdMenuItemGetCommon(item, code, v);
    return get_common_if(kMenuBarCommon, item, code, v);
}
int menubar_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    if (code == WD_A_SETSTATE) {
        // stored, and at once the current state
        if (!WdMenuItemSetCommon(item, code, v)) return 0;
        // The state is taken from the item and not from v, so the value must have been stored
        // first. When storing fails, the current state is left alone.
        WdSetState(item->set_state, item);
        return 1;
    }
    return set_common_if(kMenuBarCommon, item, code, v);
}

WdMenuItem* toolbar_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_TOOLBAR);
    if (item) item->prompt = {"# "};
    return item;
}
int toolbar_get(WdMenuItem* item, int code, WdAttrValue& v) { return get_common_if(kToolBarCommon, item, code, v); }
int toolbar_set(WdMenuItem* item, int code, const WdAttrValue& v) { return set_common_if(kToolBarCommon, item, code, v); }

// ---------------------------------------------------------------- MenuButton

WdMenuItem* menubutton_create(WdMenuItem* parent, int) { return create_with<WdMenuButtonData>(parent, WD_IT_MENUBUTTON); }
WdMenuItem* menubutton_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    return WdMenuItemPlainCopy(source, new_parent);
}
int menubutton_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdMenuButtonData>();
    if (!d) return 0;
    if (code == WD_A_ACCEL) { v = WdAttrValue::Text(d->accel); return 1; }
    if (code == WD_A_EXIT) { v = WdAttrValue::Int(d->exit); return 1; }
    return get_common_if(kMenuButtonCommon, item, code, v);
}
int menubutton_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdMenuButtonData>();
    if (!d) return 0;
    if (code == WD_A_ACCEL) return text_value(v, d->accel) ? 1 : 0;
    if (code == WD_A_EXIT) {
        // A value that is not an integer is refused before mark_exit, so the remembered exit item
        // does not change on a failed call.
        if (!int_value(v, d->exit)) return 0;
        mark_exit(item);
        return 1;
    }
    return set_common_if(kMenuButtonCommon, item, code, v);
}

// ---------------------------------------------------------------- PullDown

WdMenuItem* pulldown_create(WdMenuItem* parent, int) { return create_with<WdPullDownData>(parent, WD_IT_PULLDOWN); }
WdMenuItem* pulldown_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    return WdMenuItemPlainCopy(source, new_parent);
}
int pulldown_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdPullDownData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_SELECTED: v = WdAttrValue::Item(d->selected); return 1;
        // Read directly from the common part, since kPullDownCommon leaves these codes out.
        case WD_A_IFAPPSTATE: case WD_A_IFFLAG: case WD_A_IFSTATE: return WdMenuItemGetCommon(item, code, v);
        default: return get_common_if(kPullDownCommon, item, code, v);
    }
}
// Unlike the other setters, this one does not replace the condition names but extends them, so
// repeated calls build up a list. Through this function names can be added but not removed.
int pulldown_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdPullDownData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_SELECTED: return item_value(v, d->selected) ? 1 : 0;
        case WD_A_IFAPPSTATE: case WD_A_IFFLAG: case WD_A_IFSTATE: {
            // a pull-down menu adds the names to those it has
            WdAttrValue old;
            // The present names are needed for the merge. If they cannot be read, nothing is
            // written.
            if (!WdMenuItemGetCommon(item, code, old)) return 0;
            WdTextList names = old.list;
            // A list is taken whole and a single text becomes a list of one. A value with neither
            // adds nothing, and the old names are written back as they were.
            WdTextList added = v.kind == WdAttrValue::kTextList ? v.list
                               : v.text                          ? WdTextList{*v.text}
                                                                 : WdTextList{};
            // Names keep their order and new ones go to the end: {"A", "B"} with {"B", "C"} added
            // gives {"A", "B", "C"}. The check runs against the growing list, so a name that
            // occurs twice in the added ones is also taken only once.
            for (const std::string& n : added) {
                bool present = false;
                for (const std::string& o : names) present = present || o == n;
                if (!present) names.push_back(n);
            }
            return WdMenuItemSetCommon(item, code, WdAttrValue::List(names));
        }
        default: return set_common_if(kPullDownCommon, item, code, v);
    }
}

// ---------------------------------------------------------------- PushButton

WdMenuItem* pushbutton_create(WdMenuItem* parent, int) { return create_with<WdPushButtonData>(parent, WD_IT_PUSHBUTTON); }
int pushbutton_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdPushButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_ACCEL: v = WdAttrValue::Text(d->accel); return 1;
        case WD_A_DELETE: v = WdAttrValue::Int(d->del); return 1;
        case WD_A_EXIT: v = WdAttrValue::Int(d->exit); return 1;
        case WD_A_JUMP: v = WdAttrValue::Item(d->jump); return 1;
        case WD_A_RETURN: v = WdAttrValue::Int(d->ret); return 1;
        default: return get_common_if(kPushButtonCommon, item, code, v);
    }
}
// DELETE, EXIT and RETURN are independent numbers in the button's data. EXIT alone has an effect
// beyond the item, since it also replaces the exit item shared by all menu items.
int pushbutton_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdPushButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_ACCEL: return text_value(v, d->accel) ? 1 : 0;
        case WD_A_DELETE: return int_value(v, d->del) ? 1 : 0;
        case WD_A_EXIT:
            if (!int_value(v, d->exit)) return 0;
            mark_exit(item);
            return 1;
        case WD_A_JUMP: return item_value(v, d->jump) ? 1 : 0;
        case WD_A_RETURN: return int_value(v, d->ret) ? 1 : 0;
        default: return set_common_if(kPushButtonCommon, item, code, v);
    }
}

// ---------------------------------------------------------------- OptionButton, RadioButton

WdMenuItem* optionbutton_create(WdMenuItem* parent, int) { return create_with<WdOptionButtonData>(parent, WD_IT_OPTIONBUTTON); }
int optionbutton_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdOptionButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_DELETE: v = WdAttrValue::Int(d->del); return 1;
        case WD_A_JUMP: v = WdAttrValue::Item(d->jump); return 1;
        case WD_A_SELECTED: v = WdAttrValue::Item(d->selected); return 1;
        case WD_A_TRANSPARENT: v = WdAttrValue::Int(d->transparent); return 1;
        // Goes around kOptionButtonCommon, which does not contain PROMPT; the default branch would
        // look for it there.
        case WD_A_PROMPT: return WdMenuItemGetCommon(item, code, v);
        default: return get_common_if(kOptionButtonCommon, item, code, v);
    }
}
int optionbutton_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdOptionButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_DELETE: return int_value(v, d->del) ? 1 : 0;
        case WD_A_JUMP: return item_value(v, d->jump) ? 1 : 0;
        case WD_A_SELECTED: return item_value(v, d->selected) ? 1 : 0;
        case WD_A_TRANSPARENT: return int_value(v, d->transparent) ? 1 : 0;
        default: return set_common_if(kOptionButtonCommon, item, code, v);
    }
}

WdMenuItem* radiobutton_create(WdMenuItem* parent, int) { return create_with<WdRadioButtonData>(parent, WD_IT_RADIOBUTTON); }
// The on field of WdRadioButtonData has no case here or in radiobutton_set; code that needs it has
// to use the data itself.
int radiobutton_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdRadioButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_JUMP: v = WdAttrValue::Item(d->jump); return 1;
        case WD_A_SELECTED: v = WdAttrValue::Item(d->selected); return 1;
        case WD_A_TRANSPARENT: v = WdAttrValue::Int(d->transparent); return 1;
        default: return get_common_if(kRadioButtonCommon, item, code, v);
    }
}
int radiobutton_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdRadioButtonData>();
    if (!d) return 0;
    switch (code) {
        case WD_A_JUMP: return item_value(v, d->jump) ? 1 : 0;
        case WD_A_SELECTED: return item_value(v, d->selected) ? 1 : 0;
        case WD_A_TRANSPARENT: return int_value(v, d->transparent) ? 1 : 0;
        default: return set_common_if(kRadioButtonCommon, item, code, v);
    }
}

void report_exchange(WdMenuItem* item, const char* text) {
    // Exchange errors are shown only with callback tracing switched on. At level 0 the caller
    // learns of them from the returned status alone.
    if (WdCbkTraceLevel() <= 0) return;
    WdMsgQueue(text);
    WdMsgFlush(kWdMsgWarning, item->window);
}

}  // namespace

// ---------------------------------------------------------------- Label exchange

int LabelItemtoAi(WdMenuItem* item) {
    // A label without an Ident takes no part in the exchange. That is no error, so the status is
    // 0.
    if (!item || !item->Ident()) return 0;
    WdText label = item->Label();
    // An empty label makes the entry undefined and does not store an empty text, so the buffer
    // holds no text for a label that has none.
    int status = WdTextIsEmpty(label) ? WdAiSetUndef(*item->Ident()) : WdAiPutTxt(*item->Ident(), label);
    if (status != 0) report_exchange(item, "Error from LabelItemtoAi\n");
    return status;
}

int LabelAiToItem(WdMenuItem* item) {
    if (!item || !item->Ident()) return 0;
    WdText text;
    int status = WdAiGetTxt(*item->Ident(), text);
    // Only the first entry of the label list is replaced, or created when the list is empty;
    // further entries stay as they are.
    auto set_label = [item](const std::string& t) {
        if (item->label.empty()) item->label.push_back(t);
        else item->label.front() = t;
    };
    if (status == 0) {
        // Without AppDef the entry is still read and its status returned, but the label keeps its
        // text. With AppDef, an entry that has no text makes the label an empty string.
        if (item->app_def) set_label(text ? *text : std::string());
    } else if (status == 1) {
        // Status 1 sets the blank whether or not AppDef is given, and it is still returned as 1,
        // so the caller can tell a missing entry from a successful read.
        set_label(" ");
    } else {
        // For the remaining statuses the label keeps its old text, and the error is only reported
        // and returned.
        report_exchange(item, "Error from LabelAiToItem\n");
    }
    return status;
}

// ---------------------------------------------------------------- registration

void WdMenuTypesRegister() {
    // The flag guards the whole function, so the modules and the dialog finder are installed at
    // most once, even after WdMenuTypesResetForTests.
    if (state.registered) return;
    state.registered = true;
    // Fills in the four functions that the types here supply; the other members of the module keep
    // their defaults. The parameters are auto so that each function pointer is converted when it
    // is assigned.
    auto reg = [](int type, auto create, auto copy, auto get, auto set) {
        WdItemTypeModule m;
        m.create = create;
        m.copy = copy;
        m.get_attrib = get;
        m.set_attrib = set;
        WdItemTypeRegister(type, m);
    };
    reg(WD_IT_ATTDIALOGBOX, &att_dialog_create, &WdMenuItemPlainCopy, &att_dialog_get, &att_dialog_set);
    reg(WD_IT_DIALOGBOX, &dialog_create, &dialog_copy, &dialog_get, &dialog_set);
    reg(WD_IT_LABEL, &label_create, &label_copy, &label_get, &label_set);
    reg(WD_IT_MENUBAR, &menubar_create, &WdMenuItemPlainCopy, &menubar_get, &menubar_set);
    reg(WD_IT_TOOLBAR, &toolbar_create, &WdMenuItemPlainCopy, &toolbar_get, &toolbar_set);
    reg(WD_IT_MENUBUTTON, &menubutton_create, &menubutton_copy, &menubutton_get, &menubutton_set);
    reg(WD_IT_PULLDOWN, &pulldown_create, &pulldown_copy, &pulldown_get, &pulldown_set);
    // The three button types with a jump target use copy_button in place of a plain copy, so that
    // the reference hook is called. A new type with such a pointer needs the same.
    reg(WD_IT_PUSHBUTTON, &pushbutton_create, &copy_button, &pushbutton_get, &pushbutton_set);
    reg(WD_IT_OPTIONBUTTON, &optionbutton_create, &copy_button, &optionbutton_get, &optionbutton_set);
    reg(WD_IT_RADIOBUTTON, &radiobutton_create, &copy_button, &radiobutton_get, &radiobutton_set);
    reg(WD_IT_SEPARATOR, &separator_create, &WdMenuItemPlainCopy, &separator_get, &separator_set);
    WdItemTypeRegister(WD_IT_FINALBUTTONS, menutypes::final_buttons_module());
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    // A finder that is already installed is kept; the registry of this module serves only as the
    // default.
    if (!hooks.find_dialog) hooks.find_dialog = &WdDialogFind;
}

// ---------------------------------------------------------------- dialog registry

void WdDialogRegister(std::string_view name, WdMenuItem* dialog) {
    if (!dialog || dialog->type != WD_IT_DIALOGBOX) return;
    // The search goes by pointer, so a dialog has at most one entry, and a new name keeps the old
    // position. With dialogs 1 and 2 both registered as "X", WdDialogFind gives 1; once 1 is
    // renamed to "Y", "X" gives 2.
    for (auto& entry : state.dialogs) {
        if (entry.second == dialog) {
            entry.first = std::string(name);
            return;
        }
    }
    // The name is copied, so the caller's text need not outlive the call. Another dialog with the
    // same name is not replaced; it stays ahead of this one.
    state.dialogs.emplace_back(std::string(name), dialog);
}

WdMenuItem* WdDialogFind(std::string_view name) {
    for (const auto& entry : state.dialogs) {
        if (entry.first == name) return entry.second;
    }
    return nullptr;
}

// ---------------------------------------------------------------- pick target

void WdDialogSetPick(WdMenuItem* item) {
    // An item that belongs to no dialog has nowhere to keep a pick target, and the call then does
    // nothing, arming included.
    WdMenuItem* dialog = WdItemDialog(item);
    auto* d = dialog ? dialog->Data<WdDialogBoxData>() : nullptr;
    if (!d) return;
    // Set without asking whether the item has a pick callback; WdDialogRefreshPick does look for
    // one before it chooses a target.
    d->pick_target = item;
    WdPickArm(item, 0);
}

void WdDialogRefreshPick(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    auto* d = dialog ? dialog->Data<WdDialogBoxData>() : nullptr;
    if (!d) return;
    // True for the focused item itself and for the items below it, so a focus on a container also
    // covers its contents.
    auto within = [item](WdMenuItem* x) { return x == item || WdItemIsBelow(x, item); };
    if (d->pick_target) {
        // An active target inside the focused item stays as it is and is not armed again. An
        // active one elsewhere in the dialog is not dropped yet: it gives way only if the search
        // below finds a target within the focused item.
        if (WdItemIsActive(d->pick_target)) {
            if (within(d->pick_target)) return;
        } else {
            // Disarmed only if it is still the armed item, because another dialog may have armed
            // an item of its own in the meantime.
            if (WdProtocol().pick.armed == d->pick_target) WdProtocol().pick.armed = nullptr;
            d->pick_target = nullptr;
        }
    }
    auto has_pick = [](WdMenuItem* x) { return x->cbk_pck.has_value(); };
    WdMenuItem* found = nullptr;
    // The walk begins at the focused item and takes the first item with a pick callback. It does
    // not stop at the end of that item's contents, so the result may lie outside and has to be
    // checked afterwards.
    for (WdMenuItem* x = item; x && !found; x = WdItemNextInDialog(x)) {
        if (has_pick(x)) found = x;
    }
    for (WdMenuItem* x = dialog; x && !found; x = WdItemNextInDialog(x)) {
        if (has_pick(x)) found = x;
    }
    // A result outside the focused item is discarded. If the focus goes to a label without a pick
    // callback and the next item has one, that item is found but not armed, and the earlier active
    // target remains.
    if (found && within(found)) {
        d->pick_target = found;
        WdPickArm(found, 0);
    }
}

// ---------------------------------------------------------------- hooks

void WdSetRefCopyHook(WdRefCopyHook hook) { state.ref_copy = hook; }
// Replaces the previous hook; a null pointer switches the call off, since mark_exit tests it
// first.
void WdSetExitItemHook(WdExitItemHook hook) { state.exit_hook = hook; }
WdMenuItem* WdMenuExitItem() { return state.exit_item; }

void WdMenuTypesResetForTests() {
    // The flag survives the reset because the type modules stay in the registry outside this
    // state, and a new WdMenuTypesRegister must not enter them again. Both hooks are cleared as
    // well, so a test that needs them has to set them afterwards.
    bool registered = state.registered;
    state = MenuTypesState{};
    state.registered = registered;
}

}  // namespace quillane
