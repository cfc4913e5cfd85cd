// Buttons, choices and menus over the headless window layer: a small menu description with a
// menu bar, pull-downs, a tool bar and a dialog of push buttons, toggles, a radio box, an option
// menu and a selection; rectangles and styles, golden dumps after scripted choices, pull-downs
// filled when they open, menu commands, and entries that follow the application state.
#include <algorithm>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/controls.h"
#include "platform/win/menus.h"
#include "platform/win/testhooks.h"
#include "support/auxlib/auxlib.h"
#include "wendix/windows/tests/widialogtest.h"
#include "wendix/windows/tests/witest.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wibutton.h"
#include "wendix/windows/widialog.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::read_file;
using witest::kData;
using witest::Stopped;
using namespace win;

// What the callbacks saw: the action code, and the toggle's state at the call.
std::vector<std::string> calls;
// One-shot switch: when nonzero, the next callback to run reports failure, whichever item it
// belongs to, and clears it again. Set it directly before the step that should fail, or another
// callback uses it up.
int fail_next = 0;
struct Shown {
    int kind;
    std::intptr_t owner;
    std::string text;
};
// Every message passed to the display hook of SetUp, in order. Tests clear it before the step
// whose messages they examine.
std::vector<Shown> shown;

// One routine serves every callback of the description under the name CBKT, so tests tell the
// calls apart by the action code alone. The code joins the ActTxt of the items on the path and the
// callback's kind: Tools "Tl", the dialog "Ch" and Close "Cl" give "TlChCl+Acc".
void test_callback(std::string_view action, std::int32_t& status) {
    std::string seen(action);
    if (WdMenuItem* t = nullptr; t) (void)t;
    calls.push_back(seen);
    // The List action of a selection expects the callback to supply what is to be shown: the
    // texts, and in parallel a mark for each. Here X1 is marked as selected and X2 is not. Both
    // arrays must have the same length.
    if (action.find("+List") != std::string::npos) {
        std::vector<WdText> these = {std::string("X1"), std::string("X2")};
        WdAiPutTvc("ShowThese", these.data(), 2);
        std::int32_t marks[] = {1, 0};
        WdAiPutIvc("ShowSelect", marks, 2);
    }
    // The call was recorded above before its status is decided, so a failed call still appears in
    // calls.
    status = fail_next ? 1 : 0;
    fail_next = 0;
}

// Positions are (column, row) in character units, which the tests turn into pixels. The ActTxt
// values make up the expected action codes, and the IfAppState names keep "Second", "Late" and
// "Three" out of sight until a test sets that state. Changing a label, position or ActTxt here
// changes expected rectangles, codes and the golden dump.
const char* const kMenu =
    "PROG:\n"
    "MenuBar\n{ PullDownMenu \"Tools\" ActTxt \"Tl\" CbkUpd CBKT\n"
    "  { PushButton \"Run\" ActTxt \"Run\" CbkAcc CBKT\n"
    "    MenuButton \"Second\" ActTxt \"Sec\" CbkAcc CBKT IfAppState \"Two\"\n"
    "    RefCopy DialogBox Dlg\n"
    "  }\n"
    "  PullDownMenu \"Late\" IfAppState \"Late\" { MenuButton \"Inside\" ActTxt \"In\" CbkAcc CBKT }\n"
    "}\n"
    "ToolBar \"Tb\" { PushButton \"Tbb\" Bitmap \"FILS\" Tip \"Browse\" ActTxt \"Tb\" CbkAcc CBKT }\n"
    "Dlg:\n{ DialogBox \"Choose\" ActTxt \"Ch\" CbkUpd CBKT\n"
    "  { PushButton \"Close\" PosLab (1, 1) ActTxt \"Cl\" CbkAcc CBKT Delete Return\n"
    "    PushButton \"Pic\" PosLab (10, 1) Bitmap \"FILS\"\n"
    "    PushButton \"Nopic\" PosLab (20, 1) Bitmap \"NONE\"\n"
    "    PushButton \"Anon\" PosLab (30, 1)\n"
    "    ToggleButton \"Fast\" PosLab (1, 2.5) Default \"ON\" ActTxt \"Fast\" CbkAcc CBKT\n"
    "    RadioBox \"Mode\" Ident \"Mode\" PosLab (1, 4) PosInp (10, 2) Default \"B\"\n"
    "    { RadioButton \"A\" ActTxt \"A\" CbkAcc CBKT { Integer \"Na\" Ident \"Na\" Default \"1\" PosLab (20, 2) }\n"
    "      RadioButton \"B\" ActTxt \"B\" CbkAcc CBKT { Integer \"Nb\" Ident \"Nb\" Default \"1\" PosLab (20, 3) }\n"
    "      RadioButton \"C\" Transparent { Integer \"Nc\" Ident \"Nc\" Default \"1\" }\n"
    "    }\n"
    "    OptionMenu \"Kind\" Ident \"Kind\" PosLab (1, 8) Default \"Two\"\n"
    "    { OptionButton \"One\" ActTxt \"O1\" CbkAcc CBKT\n"
    "      OptionButton \"Two\" ActTxt \"O2\" CbkAcc CBKT\n"
    "      OptionButton \"Three\" IfAppState \"Three\" ActTxt \"O3\" CbkAcc CBKT\n"
    "    }\n"
    "    Selection \"Curves\" PosLab (1, 10) ActTxt \"Cur\" CbkAcc CBKT Action (\"Include\", \"List\")\n"
    "    { MListBox \"Objs\" Ident \"Objs\" PosLab (1, 12) }\n"
    "  }\n}\n";

class Buttons : public ::testing::Test {
protected:
    // The order matters: old state is cleared, then item types, window hook and callback are
    // registered, then the description is loaded and its tree altered, and only then are the
    // windows built from it.
    void SetUp() override {
        ResetAll();
        testing_support::start_item_types(&WdSelTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdCbkRegistry(WdRoutine(&test_callback), "CBKT", 1);
        WdMenuItem* bar = witest::load_menu(kMenu, "wibutton_test", load_output_);
        ASSERT_NE(bar, nullptr) << load_output_;
        // A toggle entry in the pull-down (the description's grammar has none there).
        WdMenuItem* tools = Item("Tools");
        ASSERT_NE(tools, WdMainItem());
        WdMenuItem* verbose = WdMenuItemNew(tools, WD_IT_TOGGLEBUTTON, 0);
        ASSERT_NE(verbose, WdMainItem());
        verbose->label = {"Verbose"};
        verbose->act_txt = "Verb";
        verbose->cbk_acc = "CBKT";
        verbose->default_ = {"on"};
        // after "Second", before the dialog's entry
        WdMenuItemUnlink(verbose);
        WdMenuItem* second = Item("Second");
        // The new entry must take over second's follower before second->next is overwritten. The
        // other way round it would point at itself and the dialog's entry would drop out of the
        // list.
        verbose->next = second->next;
        verbose->parent = tools;
        second->next = verbose;
        // The button keeps its place in the dialog but now has an empty label, the case
        // PushButtonTable looks for.
        Item("Anon")->label.clear();
        WdCollectCondNames(WdMainItem());   // a button without a label (the grammar wants one)
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        // Messages are recorded and still passed on to the message box, so the code under test
        // gets a real answer back.
        WdMsgSetDisplay([](int kind, std::intptr_t owner, const std::string& text) {
            shown.push_back({kind, owner, text});
            return WiMessageBox(kind, owner, text);
        });
        // The records are emptied before the contents are built, so warnings raised while building
        // count in the tests, as do callbacks that run too early.
        calls.clear();
        shown.clear();
        fail_next = 0;
        WiBuildContents();
        SetShowState(main_, kShowNormal);
        dlg_ = WdDialogFind("Dlg");
        ASSERT_NE(dlg_, WdMainItem());
    }
    // The session is reset while the window hook is still installed; the hook is taken away last.
    void TearDown() override {
        ResetAll();
        WdSetItemWindowHook(nullptr);
    }
    static void ResetAll() { witest::reset_dialog_session(); }
    static WdMenuItem* Find(WdMenuItem* from, std::string_view label) { return witest::find_item(from, label); }
    WdMenuItem* Item(std::string_view label) { return Find(WdMainItem(), label); }
    // An item keeps its window as a plain integer, 0 when there is none. For an entry in a
    // pull-down the same field holds the entry's command number instead, so this helper suits only
    // items that are controls or dialogs.
    static Handle Win(const WdMenuItem* item) { return item ? static_cast<Handle>(item->window) : 0; }
    MenuId Bar() const { return MenuOf(main_); }
    // Looked up afresh at each call, because entries of the bar can come and go with the
    // application state. It needs "Tools" to be in the bar; otherwise the position is -1.
    MenuId Tools() const { return SubMenu(Bar(), MenuPosition("Tools")); }
    // the bar entry whose title is TEXT (its Alt key's '&' left out)
    int MenuPosition(std::string_view text) const {
        for (int i = 0; i < MenuEntryCount(Bar()); ++i) {
            std::string title = MenuEntryText(Bar(), i);
            // Removes each '&' in the title, so "&Tools" compares equal to "Tools".
            title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
            if (title == text) return i;
        }
        return -1;
    }
    // Renders a menu as comparable texts, with its marks appended: a checked entry "Verbose" reads
    // "Verbose [x]", and one that is also grey would read "Verbose [x] [grey]".
    static std::vector<std::string> Entries(MenuId menu) {
        std::vector<std::string> out;
        for (int i = 0; i < MenuEntryCount(menu); ++i) {
            std::string e = MenuEntryText(menu, i);
            if (MenuEntryFlags(menu, i) & kMenuChecked) e += " [x]";
            if (MenuEntryFlags(menu, i) & kMenuGrayed) e += " [grey]";
            out.push_back(e);
        }
        return out;
    }
    // Opening runs the dialog's update callback once; the refresh that follows adds no further
    // call, as the list of calls in PushActionDeleteAndFailure shows.
    void OpenDialog() {
        WiOpenDialog(dlg_);
        dlg_->ops.refresh(dlg_);
    }
    // Injected clicks and menu choices only wait in the queue, so a test must pump before it looks
    // at their effect. Messages go straight to their windows here, without first being offered to
    // a dialog for keyboard handling.
    static void Pump() {
        Message msg;
        while (Peek(msg, 0, 0, 0, true)) {
            Translate(msg);
            Dispatch(msg);
        }
    }
    static void ExpectGolden(const std::string& actual, const std::string& name) {
        const fs::path golden = kData / name;
        // With the variable set, the golden file is rewritten first and then compared with itself,
        // so such a run passes whatever the output is. The temporary stream is closed at the end
        // of this statement, before the file is read back.
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
        EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            if (s.kind == kWdMsgWarning) out.push_back(s.text);
        return out;
    }
    // What the loader printed, shown as the failure text when the description does not load.
    std::string load_output_;
    Handle main_ = 0;
    WdMenuItem* dlg_ = nullptr;
};

// ---------------------------------------------------------------- push buttons

TEST_F(Buttons, PushButtonTable) {
    OpenDialog();
    const WiMetrics& m = WiScreenMetrics();
    struct Row {
        const char* label;
        Rect rect;
        bool owner_draw;
    };
    // A column is 7 pixels and a row 21, so PosLab (1, 1) starts at (7, 21). A text button is its
    // label's length times 7 plus 10 wide, and a picture button takes the picture's 23 by 23
    // instead.
    const Row rows[] = {
        {"Close", {7, 21, 7 + 45, 21 + 21}, false},     // 5 x 7 + 10 by one line
        {"Pic", {70, 21, 70 + 23, 21 + 23}, true},      // the FILSU picture's size
        {"Nopic", {140, 21, 140 + 5 * 7 + 10, 42}, false},   // no picture loads: a text button
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        WdMenuItem* b = Item(r.label);
        ASSERT_NE(b, WdMainItem());
        EXPECT_EQ(Placement(Win(b)), r.rect);
        // Only a button whose picture loaded is drawn by its owner; "Nopic" names a bitmap too but
        // must fall back to an ordinary text button.
        EXPECT_EQ((StyleOf(Win(b)) & kOwnerDraw) != 0, r.owner_draw);
        EXPECT_NE(StyleOf(Win(b)) & kGroup, 0u);
    }
    EXPECT_EQ(m.char_width, 7);
    // The button without a label: "?Label?" and one warning naming the dialog.
    WdMenuItem* nameless = WdMenuItemFindIdent(dlg_, "");
    (void)nameless;
    bool found = false;
    // An empty label cannot be searched for by name, so the dialog's direct children are walked
    // for a push button that has a window but no label.
    for (WdMenuItem* c = dlg_->child; c; c = c->next)
        if (c->type == WD_IT_PUSHBUTTON && c->label.empty() && c->window) {
            EXPECT_EQ(Text(Win(c)), "?Label?");
            found = true;
        }
    EXPECT_TRUE(found);
    // The comparison is with the whole list, so a second warning from the refresh would fail as
    // well. The parent is named by its label "Choose", not by its identifier "Dlg".
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"WARNING: PushButton has no label. Parent is: Choose"}));
    // Return in the open dialog: the default.
    EXPECT_EQ(WiGetDefButton(Win(dlg_)), static_cast<int>(IdOf(Win(Item("Close")))));
    // The pictures: up, down and insensitive of FILS; none for NONE.
    const WiButtonPictures pic = WiPicturesOf(Item("Pic"));
    EXPECT_NE(pic.up, 0u);
    EXPECT_NE(pic.down, 0u);
    EXPECT_NE(pic.insensitive, 0u);
    // Width 0 is how a button without pictures is recognised.
    EXPECT_EQ(WiPicturesOf(Item("Nopic")).width, 0);
}

// The tool bar item itself gets no window, only its buttons do, and these belong directly to the
// main window. The picture is the one "Pic" uses, hence the same width of 23.
TEST_F(Buttons, ToolBarButtonIsAChildOfTheMainWindowInTheRow) {
    WdMenuItem* bar = nullptr;
    for (WdMenuItem* c = WdMainItem()->child; c; c = c->next)
        if (c->type == WD_IT_TOOLBAR) bar = c;
    ASSERT_NE(bar, WdMainItem());
    WdMenuItem* b = bar->child;
    ASSERT_NE(b, WdMainItem());
    ASSERT_TRUE(IsWindow(Win(b)));
    EXPECT_EQ(Parent(Win(b)), main_);
    EXPECT_TRUE(IsVisible(Win(b)));
    EXPECT_EQ(Placement(Win(b)).Width(), 23);
    EXPECT_EQ(bar->window, 0);
    EXPECT_TRUE(Warnings().empty());   // no warning for a tool bar button without a label
    // Pushing it reaches the callback through the main window's bindings.
    Send(main_, kCommand, CommandParam(static_cast<int>(IdOf(Win(b))), kNotifyClicked), static_cast<std::intptr_t>(Win(b)));
    // The tool bar has no ActTxt of its own, so the code consists of the button's "Tb" alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"Tb+Acc"}));
}

// A button marked Delete closes its dialog only after its callback has succeeded.
TEST_F(Buttons, PushActionDeleteAndFailure) {
    OpenDialog();
    WdMenuItem* close = Item("Close");
    // Set after the dialog is open, because the update callback "TlCh+Upd" would otherwise take
    // the failure meant for the button.
    fail_next = 1;
    WiPushAction(close);
    EXPECT_EQ(WiOpenDialogs().size(), 1u);   // a failed activation leaves the dialog open
    WiPushAction(close);
    EXPECT_TRUE(WiOpenDialogs().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"TlCh+Upd", "TlChCl+Acc", "TlChCl+Acc"}));
}

// The owner-draw message is sent by hand for three draw actions, and a pixel of the target bitmap
// shows whether the picture was painted.
TEST_F(Buttons, DrawingPaintsThePictureOnlyForEntireAndSelect) {
    OpenDialog();
    WdMenuItem* pic = Item("Pic");
    const WiButtonPictures p = WiPicturesOf(pic);
    for (int action : {kDrawEntire, kDrawSelect, kDrawFocus}) {
        SCOPED_TRACE(action);
        DcId dc = CreateMemoryDc();
        // A fresh bitmap in a colour of its own for each pass, so that a pixel still reading
        // 0x123456 proves nothing was drawn there.
        BitmapId target = CreateBitmap(30, 30, 0x123456);
        SelectBitmap(dc, target);
        DrawItem di;
        di.control_id = static_cast<int>(IdOf(Win(pic)));
        di.control = Win(pic);
        di.dc = dc;
        di.rect = {0, 0, 23, 23};
        // Pressed in all three passes, so drawing the entire button must choose the down picture
        // too, not only the select action.
        di.selected = true;
        di.action = action;
        // The message goes to the dialog, the control's parent, and carries the address of a local
        // structure. That works because Send handles it before returning; a queued message would
        // outlive di.
        Send(Win(dlg_), kDrawItem, static_cast<std::uintptr_t>(di.control_id), reinterpret_cast<std::intptr_t>(&di));
        const Raster* drawn = BitmapRaster(target);
        const Raster* down = BitmapRaster(p.down);
        if (action == kDrawFocus) {
            EXPECT_EQ(drawn->At(5, 5), 0x123456u);
        } else {
            EXPECT_EQ(drawn->At(1, 1), down->At(1, 1));   // pressed: the down picture
        }
        DeleteDc(dc);
    }
}

// ---------------------------------------------------------------- toggles, radios, options

TEST_F(Buttons, ToggleCheckBoxInADialog) {
    OpenDialog();
    WdMenuItem* fast = Item("Fast");
    EXPECT_NE(StyleOf(Win(fast)) & kCheckBox, 0u);
    // Four letters of "Fast" plus three columns for the box, 49 pixels in all.
    EXPECT_EQ(Placement(Win(fast)).Width(), 4 * 7 + 3 * 7);
    EXPECT_EQ(WiBtnGetCheck(Win(fast)), 1);
    InjectClick(Win(fast));
    Pump();
    // The click changes the control and read_value brings its state into the item, where
    // WdToggleIsOn looks. It starts as on from Default "ON", so one click leaves it off.
    fast->ops.read_value(fast);
    EXPECT_FALSE(WdToggleIsOn(fast));
    EXPECT_EQ(calls.back(), "TlChFast+Acc");
}

TEST_F(Buttons, RadioBoxAndOptionMenuGolden) {
    OpenDialog();
    WdMenuItem* box = Item("Mode");
    WdMenuItem* a = Item("A");
    WdMenuItem* b = Item("B");
    // PosInp (10, 2): rows 1.95, 2.9 and 3.85.
    EXPECT_EQ(Placement(Win(a)).top, static_cast<int>(1.95F * 21));
    EXPECT_EQ(Placement(Win(b)).top, static_cast<int>(2.9F * 21));
    EXPECT_EQ(WdItemGetSelected(box), b);   // the Default
    // Button C is fetched as the last child of the box, since it shows the label of its sub-item,
    // "Nc", in place of its own.
    WdMenuItem* c = nullptr;
    for (WdMenuItem* x = box->child; x; x = x->next) c = x;
    EXPECT_TRUE(WiLabelTaken(c));
    EXPECT_EQ(Text(Win(c)), "Nc");
    // The dump grows by one section per step and is compared once at the end, so the steps must
    // keep their order to match the golden file.
    std::string dump = "--- opened\n" + DumpTree(Win(dlg_));
    // Choosing A hides B's sub-item; the label-taken button's stays.
    Send(Win(dlg_), kCommand, CommandParam(static_cast<int>(IdOf(Win(a))), kNotifyClicked), static_cast<std::intptr_t>(Win(a)));
    EXPECT_EQ(WdItemGetSelected(box), a);
    EXPECT_FALSE(IsVisible(Win(Item("Nb"))));
    EXPECT_TRUE(IsVisible(Win(Item("Na"))));
    dump += "--- chose A\n" + DumpTree(Win(dlg_));
    // The option menu: "Three" is listed only once its application state is set.
    WdMenuItem* kind = Item("Kind");
    // One option with an application state is enough to make the list dynamic, that is, made up
    // again when the value is shown.
    EXPECT_TRUE(WiOptionMenuDynamic(kind));
    EXPECT_EQ(WiOptionsListed(kind), (std::vector<WdMenuItem*>{Item("One"), Item("Two")}));
    // Positions count from 0 among the listed options, so the Default "Two" is at 1.
    EXPECT_EQ(WiCbGetCur(Win(kind)), 1);
    const std::string three = "Three";
    WdAddAppStates(1, &three, WdMainItem());
    // Showing the value makes up the list again with "Three" in it; only then does position 2,
    // chosen below, exist.
    kind->ops.show_value(kind);
    EXPECT_EQ(WiOptionsListed(kind), (std::vector<WdMenuItem*>{Item("One"), Item("Two"), Item("Three")}));
    InjectListSelect(Win(kind), 2);
    Pump();
    EXPECT_EQ(WdItemGetSelected(kind), Item("Three"));
    EXPECT_EQ(calls.back(), "TlChO3+Acc");
    dump += "--- chose Three\n" + DumpTree(Win(dlg_));
    ExpectGolden(dump, "wibutton_choices.txt");
}

// ---------------------------------------------------------------- selection

TEST_F(Buttons, SelectionListAndModified) {
    OpenDialog();
    WdMenuItem* sel = Item("Curves");
    WdMenuItem* include = Find(sel, "Include");
    WdMenuItem* list = Find(sel, "List");
    WdMenuItem* help = Find(sel, "Help");
    ASSERT_TRUE(include && list && help);
    // The actions stand in one row, each starting three columns after the end of the label before
    // it. "Include" is at column 1, "List" at 1 + 7 + 3 = 11, and "Help", which the selection adds
    // itself, at 11 + 4 + 3 = 18.
    EXPECT_EQ(Placement(Win(include)).left, 7);
    EXPECT_EQ(Placement(Win(list)).left, (1 + 7 + 3) * 7);
    EXPECT_EQ(Placement(Win(help)).left, (1 + 10 + 7) * 7);
    shown.clear();
    WiSelectionAction(list);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, kWdMsgInfo);
    // Finding the text at position 0 with rfind limited to 0 means that the message starts with
    // it.
    EXPECT_EQ(shown.back().text.rfind("Available values (selected values are shown in parentheses):\n", 0), 0u);
    EXPECT_NE(shown.back().text.find("X2"), std::string::npos);
    // Listing only reports the selection and must not count as a change, whereas Include below
    // does.
    EXPECT_TRUE(WdSelectionNothingModified(sel));
    WiSelectionAction(include);
    EXPECT_FALSE(WdSelectionNothingModified(sel));
    // The help text: one line per visible action, then Help.
    shown.clear();
    // The help text is only queued here; it reaches the display hook at the flush that follows.
    WiSelectionHelpText(sel);
    WdMsgFlush(kWdMsgHelp, 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text,
              "Curves\nClick on one of the action buttons to modify your selection or to get\n"
              "information about the status of the selection.\n\n"
              "Include              Include the specified objects\n"
              "List                 List the specified objects\n"
              "Help                 Show this text.\n");
}

// ---------------------------------------------------------------- menus

TEST_F(Buttons, PullDownFilledWhenItOpens) {
    ASSERT_NE(Bar(), 0u);
    ASSERT_GE(MenuPosition("Tools"), 0);
    EXPECT_EQ(MenuPosition("Late"), -1);   // its application state is not set
    // The pull-down exists in the bar but stays empty, and no callback has run, until the user
    // opens it.
    EXPECT_EQ(MenuEntryCount(Tools()), 0);
    EXPECT_TRUE(calls.empty());
    // A path of one name opens the pull-down without choosing an entry.
    ASSERT_TRUE(ChooseMenuPath(main_, {"Tools"}));
    Pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"Tl+Upd"}));
    // "Second" is missing as its state is not set, and the entry for the dialog is the dialog's
    // label with dots added.
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Verbose [x]", "Choose..."}));
    // A state that shows "Second": inserted at its place, and gone again.
    const std::string two = "Two";
    WdAddAppStates(1, &two, WdMainItem());
    // The menu was not opened again: a change of state alters an already filled pull-down at once,
    // and the entry lands between its neighbours of the description, not at the end.
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Second", "Verbose [x]", "Choose..."}));
    WdRemoveAppStates(1, &two, WdMainItem());
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Verbose [x]", "Choose..."}));
    // The late pull-down comes with its state.
    const std::string late = "Late";
    WdAddAppStates(1, &late, WdMainItem());
    EXPECT_GE(MenuPosition("Late"), 0);
}

// The first opening fills the menu; the second has a failing update callback and must leave both
// the entries and their numbers as they were, so commands still find their items.
TEST_F(Buttons, FailingUpdateKeepsTheEntries) {
    ChooseMenuPath(main_, {"Tools"});
    Pump();
    WdMenuItem* verbose = Item("Verbose");
    // For a menu entry the window field is its command number. A refill that handed out new
    // numbers would show up here even if the texts were equal.
    const int verbose_id = static_cast<int>(verbose->window);
    fail_next = 1;
    ChooseMenuPath(main_, {"Tools"});
    Pump();
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Verbose [x]", "Choose..."}));
    EXPECT_EQ(verbose->window, verbose_id);
}

TEST_F(Buttons, MenuCommandsReachTheirItems) {
    ChooseMenuPath(main_, {"Tools"});
    Pump();
    // Forgets the update call of the first opening. Choosing by path opens the pull-down again,
    // which is why "Tl+Upd" comes once more ahead of the entry's own code below.
    calls.clear();
    // the toggle flips before its callback
    WdMenuItem* verbose = Item("Verbose");
    EXPECT_TRUE(WdToggleIsOn(verbose));
    ChooseMenuPath(main_, {"Tools", "Verbose"});
    Pump();
    EXPECT_FALSE(WdToggleIsOn(verbose));
    // Index 1, because "Second" is hidden and "Verbose" follows "Run" directly. The missing [x]
    // shows that the menu's mark changed along with the item's value.
    EXPECT_EQ(Entries(Tools())[1], "Verbose");
    EXPECT_EQ(calls, (std::vector<std::string>{"Tl+Upd", "TlVerb+Acc"}));
    // a push button entry; a menu button opening its dialog
    calls.clear();
    ChooseMenuPath(main_, {"Tools", "Run"});
    Pump();
    // Only the last call is looked at, since opening the pull-down has recorded its update first.
    EXPECT_EQ(calls.back(), "TlRun+Acc");
    ChooseMenuPath(main_, {"Tools", "Choose..."});
    Pump();
    EXPECT_EQ(WiOpenDialogs(), (std::vector<WdMenuItem*>{dlg_}));
    // a number of no item is ignored
    calls.clear();
    // No item has this number and there is no control handle either, so the command must end
    // without a callback.
    Send(main_, kCommand, CommandParam(99999, 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Buttons, ToggleEntryComesBackWithItsCheckMark) {
    ChooseMenuPath(main_, {"Tools"});
    Pump();
    WdMenuItem* verbose = Item("Verbose");
    verbose->if_app_state = {"Shown"};
    // The condition was put on the item after the description was loaded, so the names have to be
    // collected again before changes of "Shown" can act on the entry.
    WdCollectCondNames(WdMainItem());
    const std::string shown_state = "Shown";
    WdAddAppStates(1, &shown_state, WdMainItem());   // a state other than the tested one
    const std::string other = "Other";
    // An unrelated state is set as well, so that what hides the entry next is the loss of its own
    // state and not an empty list of states.
    WdAddAppStates(1, &other, WdMainItem());
    WdRemoveAppStates(1, &shown_state, WdMainItem());
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Choose..."}));
    WdAddAppStates(1, &shown_state, WdMainItem());
    // The entry returns to its old place with its check mark, because the item kept its value
    // while it was hidden and the new entry is marked from it.
    EXPECT_EQ(Entries(Tools()), (std::vector<std::string>{"Run", "Verbose [x]", "Choose..."}));
}

}  // namespace
}  // namespace quillane
