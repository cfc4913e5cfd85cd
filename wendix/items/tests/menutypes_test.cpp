// Tests of the item types without a value of their own and of the final buttons: which
// attributes each type takes, the rules they add, the dialog registry and the label exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::delivered;

// Gives each test a fresh root and an empty message list. The resets come before
// WdMenuTypesRegister and WdCreateRoot, because both fill the state that the resets clear. main is
// fetched again each time, since a pointer from an earlier tree would not belong to the new one.
class MenuTypes : public testing::Test {
protected:
    WdMenuItem* main = nullptr;
    void SetUp() override {
        WdItemsResetForTests();
        WdMenuTypesResetForTests();
        WdCondResetForTests();
        capture_messages();
        WdMenuTypesRegister();
        WdCreateRoot();
        main = WdMainItem();
    }
    // A dialog under a push button in a pull-down menu.
    WdMenuItem* dialog_in_menu() {
        // Each item needs its parent at creation, so the chain is built from the outside in. Tests
        // rely on its shape: dialog->parent is the push button and button->parent the pull-down
        // menu. Two calls give two separate chains under main.
        WdMenuItem* bar = WdMenuItemNew(main, WD_IT_MENUBAR, 0);
        WdMenuItem* menu = WdMenuItemNew(bar, WD_IT_PULLDOWN, 0);
        WdMenuItem* button = WdMenuItemNew(menu, WD_IT_PUSHBUTTON, 0);
        return WdMenuItemNew(button, WD_IT_DIALOGBOX, 0);
    }
};

// Follows child and then the next links, so the list has the order of the siblings and tests can
// address buttons by index. An item without children gives an empty list.
std::vector<WdMenuItem*> children(const WdMenuItem* item) {
    std::vector<WdMenuItem*> list;
    for (WdMenuItem* c = item->child; c; c = c->next) list.push_back(c);
    return list;
}

TEST_F(MenuTypes, EachTypeTakesItsAttributes) {
    struct Case {
        int type;
        int code;
        WdAttrValue value;
        int accepted;
    };
    // accepted is the exact result expected from WdMenuItemSetAttrib, and it also decides whether
    // the attribute is read back. A label, for example, refuses Bounds with 0 and takes Line with
    // 1.
    const Case cases[] = {
        {WD_IT_LABEL, WD_A_BOUNDS, WdAttrValue::Bnds({}), 0},
        {WD_IT_LABEL, WD_A_LINE, WdAttrValue::Int(1), 1},
        {WD_IT_SEPARATOR, WD_A_POSLAB, WdAttrValue::Pos({1, 2}), 1},
        {WD_IT_SEPARATOR, WD_A_ACTTXT, WdAttrValue::Text("x"), 0},
        {WD_IT_TOOLBAR, WD_A_ACTTXT, WdAttrValue::Text("x"), 0},
        {WD_IT_TOOLBAR, WD_A_IFFLAG, WdAttrValue::List({"F"}), 1},
        {WD_IT_MENUBAR, WD_A_PROMPT, WdAttrValue::List({"> "}), 1},
        {WD_IT_MENUBAR, WD_A_NOLOG, WdAttrValue::Int(1), 0},
        {WD_IT_MENUBUTTON, WD_A_INTERRUPT, WdAttrValue::Text("Stop"), 1},
        {WD_IT_MENUBUTTON, WD_A_POSLAB, WdAttrValue::Pos({1, 1}), 0},
        {WD_IT_PULLDOWN, WD_A_CBKACC, WdAttrValue::Text("X"), 0},
        {WD_IT_PULLDOWN, WD_A_OBSOLETE, WdAttrValue::Int(1), 1},
        {WD_IT_PUSHBUTTON, WD_A_TIP, WdAttrValue::Text("t"), 1},
        {WD_IT_PUSHBUTTON, WD_A_TOPLABEL, WdAttrValue::Text("t"), 0},
        {WD_IT_OPTIONBUTTON, WD_A_TRANSPARENT, WdAttrValue::Int(1), 1},
        {WD_IT_OPTIONBUTTON, WD_A_PROMPT, WdAttrValue::List({"p"}), 0},
        {WD_IT_RADIOBUTTON, WD_A_PROMPT, WdAttrValue::List({"p"}), 1},
        {WD_IT_ATTDIALOGBOX, WD_A_IDENT, WdAttrValue::List({"I"}), 0},
        {WD_IT_DIALOGBOX, WD_A_TRANSIENT, WdAttrValue::Int(1), 1},
        {WD_IT_DIALOGBOX, WD_A_CBKACC, WdAttrValue::Text("X"), 0},
        {WD_IT_FINALBUTTONS, WD_A_POSINP, WdAttrValue::Pos({3, 4}), 1},
        {WD_IT_FINALBUTTONS, WD_A_NOLOG, WdAttrValue::Int(1), 0},
    };
    for (const Case& c : cases) {
        // A new item for each case keeps attributes of earlier cases out of the result. The null
        // check is an ASSERT because the next call uses the item.
        WdMenuItem* item = WdMenuItemNew(main, c.type, 0);
        ASSERT_NE(item, nullptr) << WdMenuItemTypeName(c.type);
        EXPECT_EQ(WdMenuItemSetAttrib(item, c.code, c.value), c.accepted)
            << WdMenuItemTypeName(c.type) << " " << WdAttrName(c.code);
        WdAttrValue got;
        // Only the result of the read is checked here, not the value in got; a refused attribute
        // is not read at all.
        if (c.accepted) {
            EXPECT_EQ(WdMenuItemGetAttrib(item, c.code, got), 1) << WdAttrName(c.code);
        }
    }
}

TEST_F(MenuTypes, FinalButtonsExpandTheirActions) {
    WdMenuItem* dialog = dialog_in_menu();
    WdMenuItem* fb = WdMenuItemNew(dialog, WD_IT_FINALBUTTONS, 0);
    WdMenuItemSetAttrib(fb, WD_A_CBKACC, WdAttrValue::Text("ACC"));
    WdMenuItemSetAttrib(fb, WD_A_CBKUPD, WdAttrValue::Text("UPD"));
    WdMenuItemSetAttrib(fb, WD_A_IFSTATE, WdAttrValue::List({"Freq"}));
    // The callbacks and IfState are already set at this point, and the buttons made from the
    // action words are expected to carry them. Five words give four buttons: "Ok" and "OK" are one
    // action, which keeps the first place.
    ASSERT_EQ(WdMenuItemSetAttrib(fb, WD_A_ACTION, WdAttrValue::List({"Ok", "Apply", "Cancel", "OK", "Update"})), 1);
    struct Expect {
        const char* label;
        const char* acc;   // "" none
        int del, ret, init;
        const char* act_txt;
    };
    // ACC belongs to OK and Apply only. OK also has Delete and the return mark, Apply has neither,
    // and Cancel has Delete without the callback. Update carries Init and an action text instead,
    // and its own callback is checked after the loop.
    const Expect expect[] = {
        {"  OK  ", "ACC", 1, 1, 0, ""},
        {" Apply ", "ACC", 0, 0, 0, ""},
        {" Cancel ", "", 1, 0, 0, ""},
        {" Update ", "", 0, 0, 1, "+Update"},
    };
    auto buttons = children(fb);
    // The loop indexes expect by button number, so a wrong count must stop the test before it
    // reads past the table.
    ASSERT_EQ(buttons.size(), 4U);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Expect& e = expect[i];
        WdMenuItem* b = buttons[i];
        EXPECT_EQ(b->type, WD_IT_PUSHBUTTON);
        EXPECT_EQ(b->Label(), WdText(e.label)) << i;
        // An unset text and an empty one both compare equal to "" here, which lets the table write
        // "" for none.
        EXPECT_EQ(b->cbk_acc.value_or(""), e.acc) << e.label;
        EXPECT_EQ(b->act_txt.value_or(""), e.act_txt) << e.label;
        EXPECT_EQ(b->init, e.init) << e.label;
        EXPECT_EQ(b->if_state, (WdTextList{"Freq"})) << e.label;
        WdAttrValue v;
        WdMenuItemGetAttrib(b, WD_A_DELETE, v);
        EXPECT_EQ(v.integer, e.del) << e.label;
        EXPECT_EQ(WdItemGetReturn(b), e.ret) << e.label;
    }
    EXPECT_EQ(buttons[3]->cbk_upd, WdText("UPD"));
    EXPECT_EQ(buttons[2]->tip, WdText("Cancel input data and close dialog"));
    WdAttrValue action;
    WdMenuItemGetAttrib(fb, WD_A_ACTION, action);
    // Reading Action back gives the words in their standard spelling and without the duplicate,
    // not the list as it was set.
    EXPECT_EQ(action.list, (WdTextList{"OK", "Apply", "Cancel", "Update"}));
    EXPECT_TRUE(delivered().empty());
}

TEST_F(MenuTypes, IllegalActionIsReportedAndTheRestBuilt) {
    WdMenuItem* fb = WdMenuItemNew(dialog_in_menu(), WD_IT_FINALBUTTONS, 0);
    WdMenuItemSetAttrib(fb, WD_A_INIT, WdAttrValue::Int(1));
    // The result is 0 although two buttons are built: Quit is reported and skipped, and the words
    // after it are still handled.
    EXPECT_EQ(WdMenuItemSetAttrib(fb, WD_A_ACTION, WdAttrValue::List({"Quit", "OK", "Help"})), 0);
    ASSERT_EQ(delivered().size(), 1U);
    EXPECT_EQ(delivered()[0].kind, kWdMsgError);
    EXPECT_EQ(delivered()[0].text, "Illegal Action label: Quit   in FinalBtns item\n");
    auto buttons = children(fb);
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0]->init, 1) << "OK takes the item's Init";
    EXPECT_EQ(buttons[1]->init, 0);
}

TEST_F(MenuTypes, DialogRegistry) {
    WdMenuItem* a = dialog_in_menu();
    WdMenuItem* b = dialog_in_menu();
    WdDialogRegister("Print", a);
    WdDialogRegister("Print", b);
    WdDialogRegister("Print", main);   // not a dialog
    // The first dialog registered under a name is the one found, and the name is matched with its
    // case. The second is kept all the same: once a moves to "Other", the lookup of "Print" gives
    // b.
    EXPECT_EQ(WdDialogFind("Print"), a);
    EXPECT_EQ(WdDialogFind("print"), nullptr);
    WdDialogRegister("Other", a);      // a registered dialog takes the new name
    EXPECT_EQ(WdDialogFind("Print"), b);
    EXPECT_EQ(WdDialogFind("Other"), a);
}

TEST_F(MenuTypes, DialogPassesConditionsToItsButton) {
    WdMenuItem* dialog = dialog_in_menu();
    WdMenuItem* button = dialog->parent;
    WdMenuItemSetAttrib(dialog, WD_A_IFSTATE, WdAttrValue::List({"Freq"}));
    WdMenuItemSetAttrib(dialog, WD_A_OBSOLETE, WdAttrValue::Int(1));
    EXPECT_EQ(button->if_state, (WdTextList{"Freq"}));
    EXPECT_EQ(button->obsolete, 1);
    // a button inside another dialog keeps its own Graphics
    WdMenuItem* inner_button = WdMenuItemNew(dialog, WD_IT_PUSHBUTTON, 0);
    WdMenuItem* inner = WdMenuItemNew(inner_button, WD_IT_DIALOGBOX, 0);
    WdMenuItemSetAttrib(inner, WD_A_GRAPHICS, WdAttrValue::Int(1));
    WdMenuItemSetAttrib(inner, WD_A_IFFLAG, WdAttrValue::List({"Ready"}));
    // IfFlag still passes from the inner dialog to its button, so the exception covers Graphics
    // alone.
    EXPECT_EQ(inner_button->graphics, 0);
    EXPECT_EQ(inner_button->if_flag, (WdTextList{"Ready"}));
}

TEST_F(MenuTypes, PullDownAddsConditionNames) {
    WdMenuItem* menu = WdMenuItemNew(WdMenuItemNew(main, WD_IT_MENUBAR, 0), WD_IT_PULLDOWN, 0);
    WdMenuItemSetAttrib(menu, WD_A_IFSTATE, WdAttrValue::List({"A"}));
    WdMenuItemSetAttrib(menu, WD_A_IFSTATE, WdAttrValue::List({"B", "A"}));
    // A pull-down menu merges: A is already there, so setting B and A adds only B. The menu button
    // below replaces its list, so there the last setting alone remains.
    EXPECT_EQ(menu->if_state, (WdTextList{"A", "B"}));
    WdMenuItem* button = WdMenuItemNew(menu, WD_IT_MENUBUTTON, 0);
    WdMenuItemSetAttrib(button, WD_A_IFSTATE, WdAttrValue::List({"A"}));
    WdMenuItemSetAttrib(button, WD_A_IFSTATE, WdAttrValue::List({"B"}));
    EXPECT_EQ(button->if_state, (WdTextList{"B"}));
}

TEST_F(MenuTypes, ExitItemAndMenuBarState) {
    // The hook is a lambda without captures, so it can reach only a variable with static storage.
    static WdMenuItem* told = nullptr;
    WdSetExitItemHook([](WdMenuItem* item) { told = item; });
    WdMenuItem* bar = WdMenuItemNew(main, WD_IT_MENUBAR, 0);
    WdMenuItem* menu = WdMenuItemNew(bar, WD_IT_PULLDOWN, 0);
    WdMenuItem* first = WdMenuItemNew(menu, WD_IT_MENUBUTTON, 0);
    WdMenuItem* last = WdMenuItemNew(menu, WD_IT_PUSHBUTTON, 0);
    WdMenuItemSetAttrib(first, WD_A_EXIT, WdAttrValue::Int(1));
    WdMenuItemSetAttrib(last, WD_A_EXIT, WdAttrValue::Int(1));
    // The last item to set Exit becomes the exit item and is passed to the hook. The earlier one
    // keeps its own Exit value of 1.
    EXPECT_EQ(WdMenuExitItem(), last);
    EXPECT_EQ(told, last);
    EXPECT_EQ(WdItemGetExit(first), 1);
    // The hook outlives the test unless it is cleared here.
    WdSetExitItemHook(nullptr);

    EXPECT_EQ(bar->prompt, (WdTextList{"# "}));
    EXPECT_EQ(WdMenuItemSetAttrib(bar, WD_A_SETSTATE, WdAttrValue::Text("Freq")), 1);
    EXPECT_EQ(WdCurrentState(), WdText("Freq"));
}

TEST_F(MenuTypes, CopiesStartWithoutRunTimeLinks) {
    WdMenuItem* dialog = dialog_in_menu();
    WdMenuItem* button = dialog->parent;
    WdMenuItemSetAttrib(dialog, WD_A_POSGLOB, WdAttrValue::Pos({300, 300}));
    WdItemSetJump(button, dialog);
    WdDialogSetPick(WdMenuItemNew(dialog, WD_IT_LABEL, 0));
    WdMenuItem* button_copy = WdMenuItemCopy(button, button->parent);
    WdMenuItem* dialog_copy = WdMenuItemCopy(dialog, button_copy);
    // The copies are made after the jump and the pick target are set, so a null link shows that it
    // was dropped. The original keeps its target, and PosGlob, an ordinary attribute, is copied.
    EXPECT_EQ(WdItemGetJump(button_copy), nullptr);
    EXPECT_NE(dialog->Data<WdDialogBoxData>()->pick_target, nullptr);
    EXPECT_EQ(dialog_copy->Data<WdDialogBoxData>()->pick_target, nullptr);
    EXPECT_EQ(dialog_copy->Data<WdDialogBoxData>()->pos_glob.x, 300.0F);
}

TEST_F(MenuTypes, LabelTextExchange) {
    WdMenuItem* label = WdMenuItemNew(dialog_in_menu(), WD_IT_LABEL, 0);
    label->label = {"Old"};
    label->ident = {"Lab"};
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
    // Empties the value buffer, so that "Lab" can only come from this label.
    AICLBF();
    EXPECT_EQ(label->ops.item_to_ai(label), 0);
    WdText text;
    EXPECT_EQ(WdAiGetTxt("Lab", text), 0);
    EXPECT_EQ(text, WdText("Old"));
    WdAiPutTxt("Lab", WdText("New"));
    label->ops.ai_to_item(label);
    EXPECT_EQ(label->Label(), WdText("Old")) << "without AppDef the label stays";
    label->app_def = 1;
    label->ops.ai_to_item(label);
    EXPECT_EQ(label->Label(), WdText("New"));
    WdAiRemove("Lab");
    label->ops.ai_to_item(label);
    // With AppDef set, a missing value turns the label into a single blank; it does not keep
    // "New".
    EXPECT_EQ(label->Label(), WdText(" "));
}

}  // namespace
}  // namespace quillane
