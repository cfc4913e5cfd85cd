// wendix/items/finalbtns.cpp: the FinalButtons item: each named action of its Action list becomes
// a standard PushButton child with a fixed label, tip and behaviour, taking from the declaration
// its accept or update callback, update lists and help.
#include <array>
#include <string>

#include "wendix/items/menutypes.h"
#include "wendix/items/typeset.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {

// Setting the Action attribute builds the buttons: each name is looked up in a fixed table, and a
// new push button child receives what that row's flags call for. The action names are not stored
// in the item; reading the attribute recovers them from the labels of the children, so the table's
// labels serve as keys in both directions. Callbacks, conditions, help and update lists are copied
// at the moment a button is made, so they must be set on the item before Action is. Cloning the
// data carries over the position alone.
std::unique_ptr<WdItemData> WdFinalButtonsData::Clone() const {
    auto c = std::make_unique<WdFinalButtonsData>();
    c->pos_inp = WdPosCopy(pos_inp.get());
    return c;
}

namespace {

using menutypes::codes;
using menutypes::CodeSet;

// What a button takes over, by row.
enum : unsigned {
    kAcc = 1,        // CbkAcc and Interrupt copied
    kInit = 2,       // Init 1
    kUpd = 4,        // CbkUpd copied
    kDelete = 8,     // Delete 1
    kReturn = 16,    // Return 1 (unless another button has it)
    kHelp = 32,      // CbkHlp and HelpKey copied
    kActTxt = 64,    // ActTxt "+name"
    kUpdList = 128,  // UpdateList copied
};

// The fixed texts of one button together with the sum of its flags. For OK that is 1 + 8 + 16 +
// 128 = 153: accept callback, Delete, Return and update list.
struct Row {
    WdFinalButtonRow text;
    unsigned takes;
};
// The labels are compared exactly, surrounding blanks included, so each must stay unique in the
// table. Changing a label changes what add_button and get_action recognise.
constexpr std::array<Row, 7> kRows = {{
    {{"Apply", " Apply ", "Accept input data and leave dialog open"}, kAcc | kReturn | kUpdList},
    {{"Cancel", " Cancel ", "Cancel input data and close dialog"}, kDelete},
    {{"Close", " Close ", "Close the dialog"}, kDelete},
    {{"OK", "  OK  ", "Accept input data and close dialog"}, kAcc | kDelete | kReturn | kUpdList},
    {{"Update", " Update ", "Update the data in the dialog"}, kInit | kUpd | kActTxt},
    {{"Reset", " Reset ", "Reset data in the dialog to default values"}, kInit | kUpd | kActTxt},
    {{"Help", " Help ", "Provide a help message"}, kHelp},
}};

const CodeSet kCommon =
    codes({WD_A_ACTTXT, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_HELPKEY, WD_A_IDENT,
           WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_INTERRUPT, WD_A_POSLAB,
           WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});

// Ignores case, so ok finds the OK row. The result points into the constant table, or is null for
// an unknown name.
const Row* find_row(std::string_view name) {
    for (const Row& r : kRows) {
        if (WdTextEqualNoCase(r.text.name, name)) return &r;
    }
    return nullptr;
}

// Looks at the push buttons already in place, so that no second one is given Return.
bool child_has_return(const WdMenuItem* item) {
    for (const WdMenuItem* c = item->child; c; c = c->next) {
        auto* d = c->Data<WdPushButtonData>();
        if (d && d->ret) return true;
    }
    return false;
}

// Adds the button of one row unless a child already carries its label.
void add_button(WdMenuItem* item, const Row& row) {
    // Naming an action twice, or setting Action again, does not produce a second button.
    for (const WdMenuItem* c = item->child; c; c = c->next) {
        if (c->Label() && *c->Label() == row.text.label) return;
    }
    WdMenuItem* b = WdMenuItemNew(item, WD_IT_PUSHBUTTON, 0);
    // Covers both a failed creation and a child without push button data; in either case nothing
    // is filled in.
    auto* d = b ? b->Data<WdPushButtonData>() : nullptr;
    if (!d) return;
    // The button takes over the item's conditions.
    WdMenuItemCopyConds(item, b);
    b->label = {row.text.label};
    b->no_log = item->no_log;
    b->tip = row.text.tip;
    if (row.takes & kAcc) {
        b->cbk_acc = item->cbk_acc;
        b->interrupt = item->interrupt;
    }
    if (row.takes & kInit) b->init = 1;
    if (row.takes & kUpd) b->cbk_upd = item->cbk_upd;
    if (row.takes & kDelete) d->del = 1;
    // The first qualifying button wins. With Apply followed by OK, Apply gets Return and OK goes
    // without it.
    if ((row.takes & kReturn) && !child_has_return(item)) d->ret = 1;
    // For the Update row this gives +Update.
    if (row.takes & kActTxt) b->act_txt = std::string("+") + row.text.name;
    if (row.takes & kHelp) {
        b->cbk_hlp = item->cbk_hlp;
        b->help_key = item->help_key;
    }
    if (row.takes & kUpdList) b->update_list = item->update_list;
    // Apply and OK have no Init flag in their rows; they get it when the item itself has Init 1.
    if (item->init == 1 && (row.takes & kAcc)) b->init = 1;   // Apply and OK
}

int set_action(WdMenuItem* item, const WdAttrValue& v) {
    if (v.kind != WdAttrValue::kTextList && v.kind != WdAttrValue::kText) return 0;
    // A single text is handled as a list of one name, and an absent text as an empty list, which
    // succeeds without adding anything.
    WdTextList names = v.kind == WdAttrValue::kTextList ? v.list
                       : v.text                          ? WdTextList{*v.text}
                                                         : WdTextList{};
    int accepted = 1;
    for (const std::string& name : names) {
        const Row* row = find_row(name);
        if (!row) {
            WdItemError(item, "Illegal Action label: " + name + "   in FinalBtns item\n");
            // An unknown name makes the result 0, but the remaining names are still processed, so
            // the valid buttons exist even when 0 is returned.
            accepted = 0;
            continue;
        }
        add_button(item, *row);
    }
    return accepted;
}

// Names come back in child order and in the table's spelling, so an action set as ok is read as
// OK. Children with other labels are skipped.
WdTextList get_action(const WdMenuItem* item) {
    WdTextList names;
    for (const WdMenuItem* c = item->child; c; c = c->next) {
        if (!c->Label()) continue;
        for (const Row& r : kRows) {
            if (*c->Label() == r.text.label) {
                names.push_back(r.text.name);
                break;
            }
        }
    }
    return names;
}

WdMenuItem* fb_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_FINALBUTTONS);
    if (item) item->data = std::make_unique<WdFinalButtonsData>();
    return item;
}

int fb_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<WdFinalButtonsData>();
    if (!d) return 0;
    if (code == WD_A_ACTION) {
        v = WdAttrValue::List(get_action(item));
        return 1;
    }
    if (code == WD_A_POSINP) {
        // Without a position the attribute is returned empty, and the call still counts as
        // successful.
        if (d->pos_inp) v = WdAttrValue::Pos(*d->pos_inp);
        else v = WdAttrValue{};
        return 1;
    }
    return menutypes::get_common_if(kCommon, item, code, v);
}

int fb_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = item->Data<WdFinalButtonsData>();
    if (!d) return 0;
    if (code == WD_A_ACTION) return set_action(item, v);
    if (code == WD_A_POSINP) {
        if (v.kind != WdAttrValue::kPos) return 0;
        d->pos_inp = WdPosNew(v.pos.x, v.pos.y);
        return 1;
    }
    return menutypes::set_common_if(kCommon, item, code, v);
}

}  // namespace

std::span<const WdFinalButtonRow> WdFinalButtonTable() {
    // The texts are copied out of the rows once, into static storage, so the returned span stays
    // valid for the rest of the run.
    static const std::array<WdFinalButtonRow, kRows.size()> table = [] {
        std::array<WdFinalButtonRow, kRows.size()> t{};
        for (std::size_t i = 0; i < kRows.size(); ++i) t[i] = kRows[i].text;
        return t;
    }();
    return table;
}

namespace menutypes {
const WdItemTypeModule& final_buttons_module() {
    static const WdItemTypeModule m{
        .create = &fb_create,
        .copy = &WdMenuItemPlainCopy,
        .get_attrib = &fb_get,
        .set_attrib = &fb_set,
    };
    return m;
}
}  // namespace menutypes

}  // namespace quillane
