// The item tree: dispatch and refusals by type, the common attribute store, walks, searches
// and the labels menus show.
#include "wendix/model/items.h"

#include <gtest/gtest.h>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "testtypes.h"
#include "wendix/model/conditions.h"

namespace quillane {
namespace {

using testing_support::delivered;
using testing_support::make;

// Builds small item trees with make() and checks what the tree functions return, store or report.
// SetUp resets the item and condition state before each test and then creates a new root, so root
// and main belong to the running test. Error texts are read from delivered(), one list shared by
// the whole test program, which capture_messages() empties in SetUp. Tests that expect an exact
// number of messages rely on that, and the loop over refused types empties the list again for each
// case.
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(6, nstars, mstaru);
        // The capture comes before the types are registered and the tree is built, so a message
        // flushed by those steps lands in delivered() and upsets the tests that count messages.
        testing_support::capture_messages();
        testing_support::register_test_types();
        WdItemsResetForTests();
        WdCondResetForTests();
        WdCondInit();
        // The root has to exist before the main window is asked for; the first test checks that
        // main is the root's only child.
        root = WdCreateRoot();
        main = WdMainItem();
    }
    WdMenuItem* root = nullptr;
    WdMenuItem* main = nullptr;
};

TEST_F(ItemsTest, RootHoldsTheMainWindowAndTheProgramName) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, WD_IT_ROOT);
    ASSERT_EQ(root->child, main);
    EXPECT_EQ(main->type, WD_IT_MAINWINDOW);
    EXPECT_EQ(main->next, nullptr);
    WdSetProgramName(std::string("QUILLANE"));
    EXPECT_EQ(WdProgramName(), WdText("QUILLANE"));
}

TEST_F(ItemsTest, TypesThatCannotBeCreatedAreRefusedWithTheParent) {
    // The labelled bar gives the parent line of the message something to show: type and label come
    // out as "MenuBar: Main".
    WdMenuItem* bar = make(main, WD_IT_MENUBAR, "Main");
    const struct {
        int type;
        const char* name;
    } cases[] = {{WD_IT_SLIDER, "Slider"},         {WD_IT_FIXEDMENU, "Fixedmenu"},
                 {WD_IT_GRAPHICSTYPE, "GraphicsType"}, {WD_IT_MAINWINDOW, "MainWindow"},
                 {WD_IT_ROOT, "Root"},             {WD_IT_TARVODBS, "TarvoDbs"},
                 {WD_IT_TARVOJNL, "TarvoJnl"},     {WD_IT_MATRIX, "Matrix"},  // no module yet
                 {42, "??????"}};
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of one and the index 0 below belong to this
        // refusal alone.
        delivered().clear();
        EXPECT_EQ(WdMenuItemNew(bar, c.type, 0), nullptr) << c.name;
        ASSERT_EQ(delivered().size(), 1U) << c.name;
        EXPECT_EQ(delivered()[0].kind, kWdMsgError);
        EXPECT_EQ(delivered()[0].text, std::string("WdMenuItemNew called with illegal menuitem type: ") +
                                           c.name + "\nParent is: MenuBar: Main")
            << c.name;
    }
    // None of the nine refusals may leave a half-made item linked under the bar.
    EXPECT_EQ(bar->child, nullptr);
}

TEST_F(ItemsTest, AttributesOfATypeWithoutModuleAreRefused) {
    // WdMenuItemAlloc gives an item even for a type without a module, which is how the three calls
    // below get something to refuse.
    WdMenuItem* orphan = WdMenuItemAlloc(main, WD_IT_SELECTION);   // no module registered
    WdAttrValue v;
    // WD_A_ACTTXT is accepted for an input field in the next test, so the 0 here comes from the
    // item's type and not from the attribute code.
    EXPECT_EQ(WdMenuItemSetAttrib(orphan, WD_A_ACTTXT, WdAttrValue::Text(std::string("+X"))), 0);
    EXPECT_EQ(WdMenuItemGetAttrib(orphan, WD_A_ACTTXT, v), 0);
    EXPECT_EQ(WdMenuItemCopy(orphan, main), nullptr);
    ASSERT_EQ(delivered().size(), 3U);
    // The parent line has the type alone here, without the ": label" part that a labelled parent
    // such as the menu bar adds.
    EXPECT_EQ(delivered()[0].text,
              "WdMenuItemSetAttrib called with illegal menuitem: Selection\nParent is: MainWindow");
    EXPECT_EQ(delivered()[1].text,
              "WdMenuItemGetAttrib called with illegal menuitem: Selection\nParent is: MainWindow");
    EXPECT_EQ(delivered()[2].text,
              "WdMenuItemCopy called with illegal menuitem: Selection\nParent is: MainWindow");
}

TEST_F(ItemsTest, CommonAttributesRoundTripByCode) {
    WdMenuItem* f = make(main, WD_IT_INPUTFIELD);
    // The cases cover the four kinds of value: text, list, integer and position.
    const struct {
        int code;
        WdAttrValue value;
    } cases[] = {
        {WD_A_ACTTXT, WdAttrValue::Text(std::string("+Dir"))},
        {WD_A_CBKACC, WdAttrValue::Text(std::string("PCASSC"))},
        {WD_A_IDENT, WdAttrValue::List({"WavDir", "Other"})},
        {WD_A_IFAPPSTATE, WdAttrValue::List({"EquSolv"})},
        {WD_A_APPDEF, WdAttrValue::Int(1)},
        {WD_A_VALIDATION, WdAttrValue::Int(0)},
        {WD_A_LINE, WdAttrValue::Int(1)},
        {WD_A_POSLAB, WdAttrValue::Pos(WdPos{2.5F, 3.0F})},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(WdMenuItemSetAttrib(f, c.code, c.value), 1) << WdAttrName(c.code);
        // A fresh value for each case keeps a field left over from the previous one from passing
        // the comparison.
        WdAttrValue got;
        ASSERT_EQ(WdMenuItemGetAttrib(f, c.code, got), 1) << WdAttrName(c.code);
        // The members not used by the value's kind are compared too, so the getter must not leave
        // stray data beside the real value.
        EXPECT_EQ(got.kind, c.value.kind) << WdAttrName(c.code);
        EXPECT_EQ(got.text, c.value.text) << WdAttrName(c.code);
        EXPECT_EQ(got.list, c.value.list) << WdAttrName(c.code);
        EXPECT_EQ(got.integer, c.value.integer) << WdAttrName(c.code);
        EXPECT_EQ(got.pos.x, c.value.pos.x) << WdAttrName(c.code);
    }
    // JnlNewline sets its flag whatever the value; Bitmap is stored but not answered; a module's
    // own attribute is not common.
    EXPECT_EQ(WdMenuItemSetCommon(f, WD_A_JNLNEWLINE, WdAttrValue::Int(0)), 1);
    EXPECT_EQ(f->jnl_newline, 1);
    EXPECT_EQ(WdMenuItemSetCommon(f, WD_A_BITMAP, WdAttrValue::List({"bmp"})), 1);
    WdAttrValue v;
    EXPECT_EQ(WdMenuItemGetCommon(f, WD_A_BITMAP, v), 0);
    EXPECT_EQ(WdMenuItemSetCommon(f, WD_A_BOUNDS, WdAttrValue::Int(1)), 0);
    EXPECT_EQ(WdAttrName(WD_A_HELPKEY), "??????");
}

TEST_F(ItemsTest, IfFlagNamesAreCollectedOnceInExactCase) {
    WdMenuItem* a = make(main, WD_IT_LABEL);
    WdMenuItem* b = make(main, WD_IT_LABEL);
    WdMenuItemSetCommon(a, WD_A_IFFLAG, WdAttrValue::List({"Spectra", "Curves"}));
    WdMenuItemSetCommon(b, WD_A_IFFLAG, WdAttrValue::List({"Spectra", "spectra"}));
    // Names stand in order of first appearance: the first label gives Spectra and Curves, the
    // second label's Spectra is already there, and spectra differs in case, so it is added as a
    // third name.
    EXPECT_EQ(WdAllFlagNames(), (WdTextList{"Spectra", "Curves", "spectra"}));
}

TEST_F(ItemsTest, FindIdentMatchesInputFieldsExactlyOthersByPart) {
    WdMenuItem* dialog = make(main, WD_IT_DIALOGBOX, "Assign");
    make(dialog, WD_IT_INPUTFIELD, "Field", "WavDir");
    WdMenuItem* list = make(dialog, WD_IT_LISTBOX, "List", "WavDir");
    // "Dir" is only part of "WavDir". The input field stands first but needs the whole ident, so
    // the search goes on to the list box.
    EXPECT_EQ(WdMenuItemFindIdent(dialog, "Dir"), list);
    // With the whole ident both items match, and the one that comes first in the tree wins.
    EXPECT_EQ(WdMenuItemFindIdent(dialog, "WavDir")->type, WD_IT_INPUTFIELD);
    // A match by part still respects case.
    EXPECT_EQ(WdMenuItemFindIdent(dialog, "dir"), nullptr);
}

TEST_F(ItemsTest, DialogWalkStaysInsideAndSkipsNestedDialogs) {
    // The labels before and after the dialog are its siblings; a walk that climbed out of the
    // dialog would run into the later one.
    WdMenuItem* before = make(main, WD_IT_LABEL, "before");
    WdMenuItem* dialog = make(main, WD_IT_DIALOGBOX, "D");
    WdMenuItem* a = make(dialog, WD_IT_LABEL, "a");
    WdMenuItem* box = make(dialog, WD_IT_RADIOBOX, "box");
    WdMenuItem* b = make(box, WD_IT_RADIOBUTTON, "b");
    make(box, WD_IT_DIALOGBOX, "nested");   // a nested dialog among siblings
    WdMenuItem* button = make(dialog, WD_IT_PUSHBUTTON, "button");
    // This dialog hangs below a button instead of among siblings; neither it nor its label "inner"
    // may turn up in the walk.
    WdMenuItem* nested = make(button, WD_IT_DIALOGBOX, "nested2");
    make(nested, WD_IT_LABEL, "inner");
    WdMenuItem* c = make(dialog, WD_IT_LABEL, "c");
    make(main, WD_IT_LABEL, "after");
    (void)before;

    std::vector<WdMenuItem*> seen;
    for (WdMenuItem* p = dialog; p; p = WdItemNextInDialog(p)) seen.push_back(p);
    // Parents come before their children. After b the nested dialog is passed over and the walk
    // climbs to button, whose own dialog is skipped as well, and then reaches c.
    EXPECT_EQ(seen, (std::vector<WdMenuItem*>{dialog, a, box, b, button, c}));
    EXPECT_EQ(WdItemDialog(b), dialog);
    EXPECT_TRUE(WdItemIsBelow(b, dialog));
    // Below is meant strictly: an item is not below itself.
    EXPECT_FALSE(WdItemIsBelow(dialog, dialog));
    EXPECT_EQ(WdItemTop(b), root);
}

TEST_F(ItemsTest, DetachedEntryKnowsItsParentButIsNotWalked) {
    WdMenuItem* dialog = make(main, WD_IT_DIALOGBOX, "D");
    WdMenuItem* box = make(dialog, WD_IT_RADIOBOX, "box");
    // The conditions are set before the entry is made, because the entry gets its box's lists when
    // it is created.
    box->if_app_state = {"EquSolv"};
    box->if_flag = {"Spectra"};
    WdMenuItem* entry = WdMenuItemNewDetached(box, WD_IT_RADIOBUTTON, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->parent, box);
    // The entry points to its box but the box does not point back, so a walk over children cannot
    // reach it and ends after the box.
    EXPECT_EQ(box->child, nullptr);
    EXPECT_EQ(WdItemNextInDialog(dialog), box);
    EXPECT_EQ(WdItemNextInDialog(box), nullptr);
    EXPECT_EQ(entry->if_app_state, box->if_app_state);
    EXPECT_EQ(entry->if_flag, box->if_flag);
    EXPECT_EQ(entry->validation, -1);
}

TEST_F(ItemsTest, CopyChildrenCopiesTheSubtreeInOrder) {
    WdMenuItem* src = make(main, WD_IT_DIALOGBOX, "D");
    WdMenuItem* f = make(src, WD_IT_INPUTFIELD, "f", "F");
    f->cbk_upd = "CBK";
    make(f, WD_IT_LABEL, "under f");
    WdMenuItem* orphan = WdMenuItemAlloc(src, WD_IT_SELECTION);   // cannot be copied
    // With its parent refused, this label has nothing to hang under in the copy and is left out
    // too, while the copying goes on with the next sibling.
    make(orphan, WD_IT_LABEL, "lost");
    make(src, WD_IT_LABEL, "g");

    WdMenuItem* target = make(main, WD_IT_DIALOGBOX, "T");
    WdMenuItemCopyChildren(src, target);
    std::vector<std::string> labels;
    // The walk starts after target, whose own label is not part of the copy. Reading front() needs
    // a non-empty label, which each item copied here has.
    for (WdMenuItem* p = WdItemNextInDialog(target); p; p = WdItemNextInDialog(p))
        labels.push_back(p->label.front());
    // "under f" between "f" and "g" shows that a child's subtree is copied before its next
    // sibling.
    EXPECT_EQ(labels, (std::vector<std::string>{"f", "under f", "g"}));
    WdMenuItem* copy = target->child;
    // The copy is a new item linked to its new parent, with the callback name and ident carried
    // over.
    EXPECT_NE(copy, f);
    EXPECT_EQ(copy->parent, target);
    EXPECT_EQ(copy->cbk_upd, WdText("CBK"));
    EXPECT_EQ(copy->ident, f->ident);
}

TEST_F(ItemsTest, MenuLabelGetsDotsForDialogsAndJumps) {
    // The dots go before trailing blanks, as in "Assign  ", and are not doubled where the label
    // already ends in them. Either a dialog child or a jump is reason enough for them.
    const struct {
        const char* label;
        bool dialog_child;
        bool jump;
        WdText shown;
    } cases[] = {
        {"Assign  ", true, false, std::string("Assign...  ")},
        {"Open...", true, false, std::string("Open...")},
        {"Print", false, true, std::string("Print...")},
        {"Exit", false, false, std::string("Exit")},
    };
    for (const auto& c : cases) {
        WdMenuItem* b = make(main, WD_IT_PUSHBUTTON, c.label);
        if (c.dialog_child) make(b, WD_IT_DIALOGBOX, "dialog");
        if (c.jump) WdItemSetJump(b, main);
        EXPECT_EQ(WdMenuItemLabel(b), c.shown) << c.label;
    }
    // Without a label of its own the item shows its dialog's label.
    WdMenuItem* bare = make(main, WD_IT_PUSHBUTTON);
    make(bare, WD_IT_DIALOGBOX, "Spectrum");
    EXPECT_EQ(WdMenuItemLabel(bare), WdText("Spectrum..."));
}

TEST_F(ItemsTest, PositionsConvertToAtLeastOnePixel) {
    // 0.05 * 8 gives 0.4, which would be cut to 0 and is raised to 1.
    EXPECT_EQ(WdPosX(WdPos{0.05F, 0.0F}, 8), 1);
    // 2.5 * 7 gives 17.5; the fraction is cut off, not rounded up.
    EXPECT_EQ(WdPosX(WdPos{2.5F, 0.0F}, 7), 17);
    EXPECT_EQ(WdPosY(WdPos{0.0F, 3.0F}, 15), 45);
    EXPECT_EQ(WdPosY(WdPos{0.0F, 0.0F}, 15), 1);
}

TEST_F(ItemsTest, LabelPositionDefaultsInsideDialogsOnly) {
    WdMenuItem* outside = make(main, WD_IT_LABEL, "x");
    // Outside a dialog no default is made up, so pos_lab stays null and must be tested before it
    // is read.
    EXPECT_EQ(WdItemLabelPos(outside), 0);
    EXPECT_EQ(outside->pos_lab, nullptr);

    WdMenuItem* dialog = make(main, WD_IT_DIALOGBOX, "D");
    WdMenuItem* labelled = make(dialog, WD_IT_LABEL, "x");
    // Inside a dialog the call itself fills in pos_lab, with x at 1.0, and returns 1.
    EXPECT_EQ(WdItemLabelPos(labelled), 1);
    EXPECT_EQ(labelled->pos_lab->x, 1.0F);

    WdMenuItem* box = make(dialog, WD_IT_RADIOBOX);
    WdItemSetPos(box, WD_A_POSINP, 10.0F, 4.0F);
    make(box, WD_IT_RADIOBUTTON, "first");
    WdMenuItem* radio = make(box, WD_IT_RADIOBUTTON, "second");
    WdMenuItemSetAttrib(radio, WD_A_TRANSPARENT, WdAttrValue::Int(1));
    WdMenuItem* inner = make(radio, WD_IT_LABEL, "inner");
    // The result is 0 although a position was set, so a 0 does not mean that pos_lab is null. The
    // position lies two to the right of the box's (10, 4) and one below it.
    EXPECT_EQ(WdItemLabelPos(inner), 0);
    EXPECT_EQ(inner->pos_lab->x, 12.0F);
    EXPECT_EQ(inner->pos_lab->y, 5.0F);
    EXPECT_EQ(WdItemTransparentRadio(inner), radio);
}

TEST_F(ItemsTest, MenuWalkClimbsNoHigherThanTheMenuBar) {
    WdMenuItem* bar = make(main, WD_IT_MENUBAR);
    WdMenuItem* file = make(bar, WD_IT_PULLDOWN, "File");
    WdMenuItem* open = make(file, WD_IT_PUSHBUTTON, "Open");
    WdMenuItem* edit = make(bar, WD_IT_PULLDOWN, "Edit");
    make(main, WD_IT_LABEL, "beside the bar");
    std::vector<WdMenuItem*> seen;
    // After open the walk climbs to file and goes on to edit. After edit it climbs to the bar and
    // stops there, instead of going on to the label beside it.
    for (WdMenuItem* p = bar; p; p = WdItemNextInMenu(p)) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<WdMenuItem*>{bar, file, open, edit}));
}

TEST_F(ItemsTest, TypeAndFieldTypeNames) {
    EXPECT_EQ(WdMenuItemTypeName(WD_IT_ATTDIALOGBOX), "AttDialogBox");
    EXPECT_EQ(WdMenuItemTypeName(WD_IT_TOOLBAR), "ToolBar");
    EXPECT_EQ(WdMenuItemTypeName(30), "??????");
    EXPECT_EQ(WdFieldTypeName(1), "Integer");
    EXPECT_EQ(WdFieldTypeName(7), "Text");
    // Field type 0 has no name, which leaves 0 free as the answer for a name that is not known.
    EXPECT_EQ(WdFieldTypeName(0), "??????");
    EXPECT_EQ(WdFieldTypeCode("filename"), 5);
    // "file" is only the beginning of "filename"; a name has to match as a whole.
    EXPECT_EQ(WdFieldTypeCode("file"), 0);
}

}  // namespace
}  // namespace quillane
