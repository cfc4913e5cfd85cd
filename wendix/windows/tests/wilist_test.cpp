// List boxes, matrices and parameter list boxes in a dialog over the headless window layer: a
// small menu description with a ListBox with a mask field, an MListBox without label, a
// two-column Matrix and a PFListBox; the geometry as a golden dump, the scroll rule, the events
// driven by injected clicks and keys, the matrix run as a table of steps, and the help texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "support/auxlib/auxlib.h"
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
#include "wendix/windows/widialog.h"
#include "wendix/windows/wilist.h"
#include "wendix/windows/tests/widialogtest.h"
#include "wendix/windows/tests/witest.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::kData;
using witest::read_file;
using witest::Stopped;
using namespace win;

std::vector<std::string> calls;
struct Shown {
    int kind;
    std::intptr_t owner;
    std::string text;
};
std::vector<Shown> shown;

void test_callback(std::string_view action, std::int32_t& status) {
    calls.emplace_back(action);
    status = 0;
}

const char* const kMenu =
    "PROG:\n"
    "MenuBar\n{ PullDownMenu \"Tools\" { RefCopy DialogBox Dlg } }\n"
    "Dlg:\n{ DialogBox \"Lists\" ActTxt \"Ls\"\n"
    "  { ListBox \"One\" Ident \"One\" PosLab (1, 1) Height 4 Filter ActTxt \"One\" CbkAcc CBKT\n"
    "    MListBox \"Many\" Ident \"Many\" PosLab (20, 1) NoLabel Height 4 ActTxt \"Many\" CbkAcc CBKT\n"
    "    PFListBox \"Params\" Ident \"Params\" PosLab (40, 1) Height 3\n"
    "    Matrix (\"Sea states\", \"N\", \"Hs\") Ident (\"Ns\", \"Hss\") Type (\"Integer\", \"Real\")\n"
    "           PosLab (1, 9) Height 4\n"
    "    PushButton \"Go\" PosLab (60, 1) Return\n"
    "  }\n}\n";

class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        testing_support::start_item_types(&WdSelTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdCbkRegistry(WdRoutine(&test_callback), "CBKT", 1);
        std::string load_output;
        WdMenuItem* bar = witest::load_menu(kMenu, "wilist_test", load_output);
        ASSERT_NE(bar, nullptr) << load_output;
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WdMsgSetDisplay([](int kind, std::intptr_t owner, const std::string& text) {
            shown.push_back({kind, owner, text});
            return true;
        });
        WiBuildContents();
        dlg_ = WdDialogFind("Dlg");
        ASSERT_NE(dlg_, WdMainItem());
        one_ = Item("One");
        many_ = Item("Many");
        params_ = Item("Params");
        matrix_ = Item("Sea states");
        ASSERT_TRUE(one_ && many_ && params_ && matrix_);
        One()->list.alternatives = {"JONSWAP", "Jones", "PM", "Torsethaugen", "Gamma"};
        One()->list.prepared = 1;
        Many()->list.alternatives = {"Heave", "Pitch", "Roll", "Surge", "Sway", "Yaw"};
        Many()->list.prepared = 1;
        calls.clear();
        shown.clear();
    }
    void TearDown() override {
        ResetAll();
        WdSetItemWindowHook(nullptr);
    }
    static void ResetAll() { witest::reset_dialog_session(); }
    static WdMenuItem* Find(WdMenuItem* from, std::string_view label) { return witest::find_item(from, label); }
    WdMenuItem* Item(std::string_view label) { return Find(WdMainItem(), label); }
    WdListBoxData* One() const { return one_->Data<WdListBoxData>(); }
    WdMListBoxData* Many() const { return many_->Data<WdMListBoxData>(); }
    WdMatrixData* Mx() const { return matrix_->Data<WdMatrixData>(); }
    WdPFListBoxData* Pf() const { return params_->Data<WdPFListBoxData>(); }
    static Handle Win(const WdMenuItem* item) { return item ? static_cast<Handle>(item->window) : 0; }
    void Open() {
        WiOpenDialog(dlg_);
        dlg_->ops.refresh(dlg_);
        one_->ops.show_list(one_);
        many_->ops.show_list(many_);
        calls.clear();
    }
    static void Pump() {
        Message msg;
        while (Peek(msg, 0, 0, 0, true)) {
            Translate(msg);
            Dispatch(msg);
        }
    }
    static std::vector<std::string> Lines(const WdMenuItem* item) {
        std::vector<std::string> out;
        for (int i = 0; i < ListCount(Win(item)); ++i) out.push_back(ListText(Win(item), i));
        return out;
    }
    static std::vector<int> Selected(const WdMenuItem* item) { return ListSelection(Win(item)); }
    // Types the text into the field and presses Return in it.
    static void Enter(WdMenuItem* field, std::string_view text) {
        SetText(Win(field), text);
        SetFocus(Win(field));
        InjectKey(kKeyReturn);
        Pump();
    }
    void Press(WdMenuItem* button) {
        Send(Win(dlg_), kCommand, CommandParam(static_cast<int>(IdOf(Win(button))), kNotifyClicked),
             static_cast<std::intptr_t>(Win(button)));
    }
    std::vector<std::string> Texts(int kind) const {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            if (s.kind == kind) out.push_back(s.text);
        return out;
    }
    static void ExpectGolden(const std::string& actual, const std::string& name) {
        const fs::path golden = kData / name;
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
        EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
    }
    Handle main_ = 0;
    WdMenuItem* dlg_ = nullptr;
    WdMenuItem *one_ = nullptr, *many_ = nullptr, *params_ = nullptr, *matrix_ = nullptr;
};

// ---------------------------------------------------------------- geometry and scrolling

TEST_F(Lists, GeometryOfTheFourListsAsAGoldenDump) {
    Pf()->names = {"Depth", "Gravity", "Density"};
    Pf()->values = {"100", "9.81", "1025"};
    Mx()->values[0] = {"1", "2"};
    Mx()->values[1] = {"0.5", "12.25"};
    Mx()->rows = 2;
    Open();
    params_->ops.show_value(params_);
    matrix_->ops.show_value(matrix_);
    ExpectGolden(DumpTree(Win(dlg_)), "wilist_geometry.txt");
    // The ListBox's list sits 0.85 rows below its label and one row below the mask's row.
    const WdPos* at = One()->list.pos_inp.get();
    ASSERT_NE(at, nullptr);
    EXPECT_FLOAT_EQ(at->y, 1.0F + 0.92F + 0.08F + 0.85F);
    // The MListBox without label starts on its own row; one selection against extended.
    EXPECT_FLOAT_EQ(Many()->list.pos_inp->y, 1.0F);
    EXPECT_EQ(StyleOf(Win(one_)) & kExtendedSel, 0u);
    EXPECT_NE(StyleOf(Win(many_)) & kExtendedSel, 0u);
    EXPECT_EQ(StyleOf(Win(params_)) & kExtendedSel, 0u);
    EXPECT_NE(StyleOf(Win(matrix_)) & kExtendedSel, 0u);
    // Height: 4 rows x 21 x 15/21 + 2 margins.
    EXPECT_EQ(Placement(Win(one_)).Height(), 4 * 15 + 6);
    // The matrix buttons and their tips.
    const char* const labels[] = {"Include", "Exclude", "Overwrite", "Insert before", "Clear", "Help"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*WiMatrixButtonItem(matrix_, i)->Label(), labels[i]);
    EXPECT_EQ(*WiMatrixButtonItem(matrix_, kWiMxOverwrite)->tip, "Overwrite selected data with new input");
}

TEST(ListScroll, SelectionTopTable) {
    struct Row {
        int count, rows, selected, top;
    };
    const Row rows[] = {
        {12, 8, 10, 4},   // the last page, not the 10th
        {12, 8, 0, 0},    // the first entry is the top itself
        {12, 8, 3, 2},    // the entry before the selection
        {12, 1, 5, 5},    // one row: the selection itself
        {3, 8, 2, 0},     // fewer entries than rows
        {12, 8, 4, 3},
        {10000, 6, 9999, 9994},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.selected);
        EXPECT_EQ(WiListSelectionTop(r.count, r.rows, r.selected), r.top);
    }
    EXPECT_EQ(WiListScrollTop(12, 8, 3), 3);
    EXPECT_EQ(WiListScrollTop(12, 8, 10), 4);
}

TEST(RowTexts, PaddedAndCutAtTheSamePositions) {
    const std::vector<int> widths = {6, 5};
    EXPECT_EQ(WiRowText({"1", "0.5"}, widths), "1        0.5  ");
    EXPECT_EQ(WiRowCut("1        0.5  ", widths), (std::vector<std::string>{"1", "0.5"}));
    // a line that does not reach the second column
    EXPECT_EQ(WiRowCut("abc", widths), (std::vector<std::string>{"abc", ""}));
    EXPECT_EQ(WiColumnWidth({}), 6);
    EXPECT_EQ(WiColumnWidth({"", ""}), 6);
    EXPECT_EQ(WiColumnWidth({"12345678", "1"}), 8);
}

// ---------------------------------------------------------------- ListBox

TEST_F(Lists, ListBoxValueMaskAndSelection) {
    One()->value = std::string("jonswap");
    Open();
    // the value is found without regard to letter case
    EXPECT_EQ(ListCurrent(Win(one_)), 0);
    // a value not among the entries is dropped silently
    One()->value = std::string("Bretschneider");
    one_->ops.show_list(one_);
    EXPECT_FALSE(One()->value);
    EXPECT_EQ(ListCurrent(Win(one_)), -1);
    // ... or replaced by the first entry under LastAsDef
    one_->last_as_def = 1;
    One()->value = std::string("Bretschneider");
    one_->ops.show_list(one_);
    EXPECT_EQ(One()->value, std::string("JONSWAP"));
    // the mask: abbreviation, then wildcards, then nothing, then only wildcards
    WdMenuItem* filter = One()->list.filter;
    ASSERT_NE(filter, nullptr);
    struct Mask {
        const char* text;
        std::vector<std::string> lines;
    };
    const Mask masks[] = {
        {"jon", {"JONSWAP", "Jones"}},
        {"*a*", {"JONSWAP", "Gamma", "Torsethaugen"}},
        {"xyz", {}},
        {"**", {"JONSWAP", "Jones", "PM", "Torsethaugen", "Gamma"}},
    };
    for (const Mask& m : masks) {
        SCOPED_TRACE(m.text);
        Enter(filter, m.text);
        std::vector<std::string> got = Lines(one_);
        std::vector<std::string> want = m.lines;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(calls.empty());   // the mask field runs no callback
    // the default push button is off while the mask field has the focus
    SetFocus(Win(one_));
    Pump();
    SetFocus(Win(filter));
    Pump();
    EXPECT_EQ(WiGetDefButton(Win(dlg_)), 0);
    SetFocus(Win(one_));
    Pump();
    EXPECT_EQ(WiGetDefButton(Win(dlg_)), static_cast<int>(IdOf(Win(Item("Go")))));
    // a click selects and runs the callback
    InjectListSelect(Win(one_), 2);
    Pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"LsOne+Acc"}));
    one_->ops.read_value(one_);
    EXPECT_EQ(One()->value, std::string("PM"));
}

TEST_F(Lists, DoubleClickPressesTheDefaultButtonOnlyWithEntriesAndNoInit) {
    Open();
    int pressed = 0;
    WiBindEvent(Win(dlg_), Item("Go"), kWiEvPushed, [](WdMenuItem*) { calls.push_back("Go"); });
    (void)pressed;
    InjectListSelect(Win(one_), 1, 0, true);
    Pump();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Go"), 1);
    calls.clear();
    // Init without Return: no press
    one_->init = 1;
    InjectListSelect(Win(one_), 1, 0, true);
    Pump();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Go"), 0);
    // an empty list: nothing
    one_->init = 0;
    One()->list.alternatives.clear();
    one_->ops.show_list(one_);
    Send(Win(dlg_), kCommand, CommandParam(static_cast<int>(IdOf(Win(one_))), kNotifyDoubleClick),
         static_cast<std::intptr_t>(Win(one_)));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Go"), 0);
}

TEST_F(Lists, AutomaticWidthGrowsTheDialogUnlessInit) {
    Open();
    const int before = Placement(Win(dlg_)).Width();
    One()->list.alternatives.push_back(std::string(300, 'x'));   // longer than the dialog
    one_->init = 1;
    one_->ops.show_list(one_);
    EXPECT_EQ(Placement(Win(dlg_)).Width(), before);
    EXPECT_GT(Placement(Win(one_)).Width(), 300 * 7);
    one_->init = 0;
    One()->list.alternatives.push_back(std::string(301, 'y'));
    one_->ops.show_list(one_);
    EXPECT_GE(Placement(Win(dlg_)).Width(), Placement(Win(one_)).right);
}

TEST_F(Lists, TenThousandEntriesThroughAMask) {
    Open();
    auto& alts = One()->list.alternatives;
    alts.clear();
    for (int i = 0; i < 10000; ++i) alts.push_back((i % 2 ? "ODD" : "EVEN") + std::to_string(i));
    One()->value = std::string("ODD9999");
    One()->list.mask = std::string("ODD*");
    one_->ops.show_list(one_);
    EXPECT_EQ(ListCount(Win(one_)), 5000);
    EXPECT_EQ(ListCurrent(Win(one_)), 4999);
    EXPECT_EQ(ListTop(Win(one_)), 4996);   // the last page of 4 rows
}

// ---------------------------------------------------------------- MListBox

TEST_F(Lists, MListBoxCtrlShiftMaskAndTheSameSelectionAgain) {
    Many()->selection = {"Pitch"};
    Open();
    EXPECT_EQ(Selected(many_), (std::vector<int>{1}));
    EXPECT_EQ(ListTop(Win(many_)), 0);   // the entry before the first chosen one
    struct Step {
        int index;
        unsigned mods;
        std::vector<std::string> chosen;
        std::size_t calls;
    };
    const Step steps[] = {
        {3, kModControl, {"Pitch", "Surge"}, 1},
        {5, kModShift, {"Surge", "Sway", "Yaw"}, 2},
        {4, kModControl, {"Surge", "Yaw"}, 3},
        {0, 0, {"Heave"}, 4},
        {0, 0, {"Heave"}, 4},   // the same selection again: no callback
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        InjectListSelect(Win(many_), s.index, s.mods);
        Pump();
        EXPECT_EQ(Many()->selection, s.chosen);
        EXPECT_EQ(calls.size(), s.calls);
    }
    EXPECT_EQ(calls.back(), "LsMany+Acc");
    // A mask that matches nothing empties the list; the chosen entries stay.
    Many()->list.mask = std::string("Q*");
    many_->ops.show_list(many_);
    EXPECT_EQ(ListCount(Win(many_)), 0);
    EXPECT_EQ(Many()->selection, (std::vector<std::string>{"Heave"}));
    // Shown again, they are marked.
    Many()->list.mask = std::string("*a*");
    many_->ops.show_list(many_);
    EXPECT_EQ(Lines(many_), (std::vector<std::string>{"Heave", "Sway", "Yaw"}));
    EXPECT_EQ(Selected(many_), (std::vector<int>{0}));
}

// ---------------------------------------------------------------- Matrix

TEST_F(Lists, MatrixRunOfButtonsAndReturns) {
    Open();
    matrix_->ops.show_value(matrix_);
    WdMenuItem* n = Mx()->fields[0];
    WdMenuItem* hs = Mx()->fields[1];
    ASSERT_TRUE(n && hs);
    auto button = [&](int which) { return WiMatrixButtonItem(matrix_, which); };
    auto select = [&](std::vector<int> rows) {
        ListSetSel(Win(matrix_), false, -1);
        for (int r : rows) ListSetSel(Win(matrix_), true, r);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> lines;
    };
    auto type = [&](const char* a, const char* b) {
        SetText(Win(n), a);
        SetText(Win(hs), b);
    };
    const std::vector<Step> steps = {
        {"include by Return", [&] { Enter(n, "1"); Enter(hs, "0.5"); }, {"1   0.5"}},
        {"a narrower row is inserted alone", [&] { Enter(n, "2"); Enter(hs, "1.5"); }, {"1   0.5", "2   1.5"}},
        {"a wider row rebuilds every line", [&] { Enter(n, "3"); Enter(hs, "12.375"); },
         {"1   0.5   ", "2   1.5   ", "3   12.375"}},
        {"insert before the selection", [&] { select({1}); type("4", "2"); Press(button(kWiMxInsert)); },
         {"1   0.5   ", "4   2     ", "2   1.5   ", "3   12.375"}},
        {"Return repeats the last button", [&] { Enter(n, "5"); Enter(hs, "5"); },
         {"1   0.5   ", "4   2     ", "5   5     ", "2   1.5   ", "3   12.375"}},
        {"insert before without selection appends", [&] { select({}); type("6", "3"); Press(button(kWiMxInsert)); },
         {"1   0.5   ", "4   2     ", "5   5     ", "2   1.5   ", "3   12.375", "6   3     "}},
        {"exclude rows 2 and 4", [&] { select({1, 3}); Press(button(kWiMxExclude)); },
         {"1   0.5   ", "5   5     ", "3   12.375", "6   3     "}},
        {"overwrite the first row moves on to the second",
         [&] { select({0}); type("7", "7"); Press(button(kWiMxOverwrite)); },
         {"7   7     ", "5   5     ", "3   12.375", "6   3     "}},
        {"Return then overwrites the next row", [&] { Enter(n, "8"); Enter(hs, "8"); },
         {"7   7     ", "8   8     ", "3   12.375", "6   3     "}},
        {"a wider overwrite rebuilds", [&] { Enter(n, "10"); Enter(hs, "9"); },
         {"7    7", "8    8", "10   9", "6    3"}},
        {"the last row", [&] { Enter(n, "11"); Enter(hs, "1"); },
         {"7    7", "8    8", "10   9", "11   1"}},
        {"after the last row Return includes", [&] { Enter(n, "12"); Enter(hs, "2"); },
         {"7    7", "8    8", "10   9", "11   1", "12   2"}},
        {"a refused value stops the row entry", [&] { Enter(n, "x"); Enter(hs, "1"); },
         {"7    7", "8    8", "10   9", "11   1", "12   2"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Lines(matrix_), s.lines);
    }
    EXPECT_TRUE(calls.empty());   // buttons and column fields run no callback
    // The refused value kept the focus in its field.
    Enter(n, "x");
    EXPECT_EQ(Focus(), Win(n));
    // Accepting: the columns reach the buffer as line mode's matrix hands them over.
    matrix_->ops.read_value(matrix_);
    EXPECT_TRUE(WiMatrixInStep(matrix_));
    ASSERT_EQ(MatrixItemToAi(matrix_), 0);
    std::int32_t count = 0;
    int status = 0;
    auto ns = WdAiGetVecAsText("Ns", WD_FT_INTEGER, count, status);
    ASSERT_TRUE(ns);
    EXPECT_EQ(count, 5);
    auto hss = WdAiGetVecAsText("Hss", WD_FT_REAL, count, status);
    ASSERT_TRUE(hss);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < ns->size(); ++i) got.push_back(ns->at(i).value_or("") + "/" + hss->at(i).value_or(""));
    // the same rows stored directly, as line mode stores them
    WdMatrixData& d = *Mx();
    d.values[0] = {"7", "8", "10", "11", "12"};
    d.values[1] = {"7", "8", "9", "1", "2"};
    d.rows = 5;
    ASSERT_EQ(MatrixItemToAi(matrix_), 0);
    auto ns2 = WdAiGetVecAsText("Ns", WD_FT_INTEGER, count, status);
    auto hss2 = WdAiGetVecAsText("Hss", WD_FT_REAL, count, status);
    std::vector<std::string> want;
    for (std::size_t i = 0; i < ns2->size(); ++i) want.push_back(ns2->at(i).value_or("") + "/" + hss2->at(i).value_or(""));
    EXPECT_EQ(got, want);
    // Clear empties it.
    Press(button(kWiMxClear));
    EXPECT_TRUE(Lines(matrix_).empty());
}

TEST_F(Lists, MatrixOverwriteWarningsAndDoubleClick) {
    Mx()->values[0] = {"1", "2"};
    Mx()->values[1] = {"0.5", "1.5"};
    Mx()->rows = 2;
    Open();
    matrix_->ops.show_value(matrix_);
    WdMenuItem* overwrite = WiMatrixButtonItem(matrix_, kWiMxOverwrite);
    SetText(Win(Mx()->fields[0]), "3");
    SetText(Win(Mx()->fields[1]), "3");
    Press(overwrite);
    ListSetSel(Win(matrix_), true, 0);
    ListSetSel(Win(matrix_), true, 1);
    Press(overwrite);
    EXPECT_EQ(Texts(kWdMsgWarning), (std::vector<std::string>{"Cannot Overwrite: No item is selected\n",
                                                               "Cannot Overwrite: More than one item is selected\n"}));
    for (const Shown& s : shown) EXPECT_EQ(s.owner, matrix_->window);
    EXPECT_EQ(Lines(matrix_), (std::vector<std::string>{"1   0.5", "2   1.5"}));
    EXPECT_FALSE(WiMatrixOverwriteMark(matrix_));
    // A single blank is no text: Include adds nothing.
    SetText(Win(Mx()->fields[0]), " ");
    Press(WiMatrixButtonItem(matrix_, kWiMxInclude));
    EXPECT_EQ(Lines(matrix_).size(), 2u);
    // A double click brings the row into the column fields.
    ListSetSel(Win(matrix_), false, -1);
    InjectListSelect(Win(matrix_), 1, 0, true);
    Pump();
    EXPECT_EQ(Text(Win(Mx()->fields[0])), "2");
    EXPECT_EQ(Text(Win(Mx()->fields[1])), "1.5");
}

TEST_F(Lists, MatrixHelpText) {
    Open();
    WiHelpKey(WiMatrixButtonItem(matrix_, kWiMxHelp));
    ASSERT_EQ(Texts(kWdMsgHelp).size(), 1u);
    const std::string text = Texts(kWdMsgHelp).front();
    EXPECT_EQ(text.substr(0, 24), "Matrix with 2 columns\n\nA");
    // blank lines after the 3rd, 12th, 14th and 22nd lines
    EXPECT_NE(text.find("buttons:\n\n   Exclude"), std::string::npos);
    EXPECT_NE(text.find("matrix.\n\nClick on the scrollbar"), std::string::npos);
    EXPECT_NE(text.find("of the list.\n\nClick on a row"), std::string::npos);
    EXPECT_NE(text.find("to the matrix.\n\nSeveral rows"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 31 + 4);
}

TEST_F(Lists, ListHelpTexts) {
    Open();
    WiHelpKey(one_);
    WiHelpKey(many_);
    const std::vector<std::string> help = Texts(kWdMsgHelp);
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0],
              "Single selection in list of items - Point and Click\n\n"
              "The selected item is highlighted. Click on the scrollbar or drag it\n"
              "with the mouse to see hidden parts of the list.\n\n"
              "Click on an item to select it and deselect all other items.\n"
              "\nMasking out values\n"
              "The Mask field can be used to mask out some values in the box, by\n"
              "typing a mask followed by <Return>. Wildcards or abbreviation can be\n"
              "used to define the mask.\n \n"
              "Values that are masked out will, if selected, remain so until a new\n"
              "selection is made.\n");
    EXPECT_EQ(help[1].substr(0, 54), "Multiple selection in list of items - Point and Click\n");
    EXPECT_NE(help[1].find("\nabove.\n \nTo add all items"), std::string::npos);
    EXPECT_EQ(help[1].find("Masking"), std::string::npos);   // no mask field
}

// ---------------------------------------------------------------- PFListBox

TEST_F(Lists, ParameterListEntryWrapAndReadBack) {
    Open();
    Pf()->names = {"Depth", "Gravity", "Density"};
    Pf()->values = {"100", "9.81"};
    params_->ops.show_value(params_);
    EXPECT_TRUE(Lines(params_).empty());   // 3 names and 2 values show nothing
    Pf()->values = {"100", "9.81", "1025"};
    params_->ops.show_list(params_);
    EXPECT_EQ(Lines(params_), (std::vector<std::string>{"Depth     100 ", "Gravity   9.81",
                                                         "Density   1025"}));
    WdMenuItem* field = Pf()->field;
    ASSERT_NE(field, nullptr);
    // a double click brings the value into the field
    InjectListSelect(Win(params_), 1, 0, true);
    Pump();
    EXPECT_EQ(Text(Win(field)), "9.81");
    // entry on the last line wraps to the first
    ListSetCurrent(Win(params_), 2);
    Enter(field, "1000");
    EXPECT_EQ(ListCurrent(Win(params_)), 0);
    // a wider value rebuilds every line
    Enter(field, "123456789");
    EXPECT_EQ(Lines(params_), (std::vector<std::string>{"Depth     123456789", "Gravity   9.81     ",
                                                         "Density   1000     "}));
    EXPECT_EQ(ListCurrent(Win(params_)), 1);
    params_->ops.read_value(params_);
    EXPECT_EQ(Pf()->values, (std::vector<std::string>{"123456789", "9.81", "1000"}));
    // a line whose value column is empty reads back as a single blank
    Pf()->values = {"1", "", "3"};
    params_->ops.show_value(params_);
    params_->ops.read_value(params_);
    EXPECT_EQ(Pf()->values, (std::vector<std::string>{"1", " ", "3"}));
    EXPECT_TRUE(calls.empty());
    // the help: the list text, then the value field's
    WiHelpKey(params_);
    ASSERT_EQ(Texts(kWdMsgHelp).size(), 1u);
    const std::string help = Texts(kWdMsgHelp).front();
    EXPECT_EQ(help.substr(0, 35), "Giving values to a list of items\n\nT");
    EXPECT_NE(help.find("be activated from this input field. \n"), std::string::npos);
    EXPECT_NE(help.find("Click on the field to activate it"), std::string::npos);
}

// ---------------------------------------------------------------- named lists in several dialogs

// What the application holds: the spectra the fill callback lists, how often it was asked, and
// the name the "Make" dialog adds.
std::vector<std::string> spectra;
int fills = 0;

void fill_spectra(std::string_view, std::int32_t& status) {
    ++fills;
    std::vector<WdText> v(spectra.begin(), spectra.end());
    if (v.empty()) WdAiRemove("Spectra");
    else WdAiPutTvc("Spectra", v.data(), static_cast<std::int32_t>(v.size()));
    status = 0;
}
void make_spectrum(std::string_view, std::int32_t& status) {
    std::int32_t st = 0;
    WdText name = WdAiGetValAsText("Name", WD_FT_NAME, st);
    if (name) spectra.push_back(*name);
    status = 0;
}

// Three dialogs bound to one named list: a ListBox, an MListBox, and a dialog that adds to the
// list (its Name may not be one of it) and names it in UpdateList.
const char* const kSharedMenu =
    "PROG:\n"
    "DefineList \"Wave Spectrum\" Ident \"Spectra\" Type \"Name\" ActTxt \"Spectra\" CbkFil FILLS\n"
    "MenuBar\n{ PullDownMenu \"Tools\" { RefCopy DialogBox One RefCopy DialogBox Many RefCopy DialogBox Make } }\n"
    "One:\n{ DialogBox \"Response\" ActTxt \"One\"\n"
    "  { ListBox \"Spectrum\" Ident \"SpOne\" List \"Spectra\"\n"
    "    FinalButtons CbkAcc CBKT Action (\"OK\",\"Cancel\") } }\n"
    "Many:\n{ DialogBox \"Short Term\" ActTxt \"Many\"\n"
    "  { MListBox \"Spectra\" Ident \"SpMany\" List \"Spectra\"\n"
    "    FinalButtons CbkAcc CBKT Action (\"OK\",\"Cancel\") } }\n"
    "Make:\n{ DialogBox \"Make\" ActTxt \"Make\"\n"
    "  { Name \"Name\" Ident \"Name\" Length 8 NotFromList \"Spectra\"\n"
    "    FinalButtons CbkAcc MAKE UpdateList \"Spectra\" Action (\"OK\",\"Apply\",\"Cancel\") } }\n";

class SharedLists : public ::testing::Test {
protected:
    void SetUp() override {
        witest::reset_dialog_session();
        testing_support::start_item_types(&WdSelTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdCbkRegistry(WdRoutine(&test_callback), "CBKT", 1);
        WdCbkRegistry(WdRoutine(&fill_spectra), "FILLS", 1);
        WdCbkRegistry(WdRoutine(&make_spectrum), "MAKE", 1);
        std::string load_output;
        ASSERT_NE(witest::load_menu(kSharedMenu, "wilist_shared", load_output), nullptr) << load_output;
        WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
        WiBuildContents();
        spectra = {"SEA2", "SEA10", "SEA1"};
        fills = 0;
    }
    void TearDown() override {
        witest::reset_dialog_session();
        WdSetItemWindowHook(nullptr);
    }
    static WdMenuItem* Item(std::string_view label) { return witest::find_item(WdMainItem(), label); }
    static Handle Win(const WdMenuItem* item) { return item ? static_cast<Handle>(item->window) : 0; }
    static std::vector<std::string> Lines(std::string_view label) {
        std::vector<std::string> out;
        const Handle list = Win(Item(label));
        for (int i = 0; i < ListCount(list); ++i) out.push_back(ListText(list, i));
        return out;
    }
    // Opens the dialog as its menu entry does, then closes it as Cancel does.
    static void OpenAndClose(std::string_view title) {
        WdMenuItem* dialog = Item(title);
        WiOpenDialog(dialog);
        WiCloseDialog(dialog);
    }
    // "Make" with the name typed into its field and Apply pressed (the dialog stays open).
    static void Apply(const std::string& name) {
        WdMenuItem* make = Item("Make");
        WiOpenDialog(make);
        SetText(Win(Item("Name")), name);
        WdMenuItem* apply = nullptr;   // the button's label is padded
        for (WdMenuItem* c = make->child; c && !apply; c = c->next)
            for (WdMenuItem* b = c->child; b; b = b->next)
                if (b->Label() && b->Label()->find("Apply") != std::string::npos) apply = b;
        ASSERT_NE(apply, nullptr);
        Send(Win(make), kCommand, CommandParam(static_cast<int>(IdOf(Win(apply))), kNotifyClicked),
             static_cast<std::intptr_t>(Win(apply)));
    }
};

TEST_F(SharedLists, EveryDialogShowsTheListWithItsCurrentContentsEachTimeItOpens) {
    const std::vector<std::string> three = {"SEA1", "SEA2", "SEA10"};   // natural order
    OpenAndClose("Response");
    EXPECT_EQ(Lines("Spectrum"), three);
    // the second dialog bound to the same list shows it too, and so does the first again
    OpenAndClose("Short Term");
    EXPECT_EQ(Lines("Spectra"), three);
    OpenAndClose("Response");
    EXPECT_EQ(Lines("Spectrum"), three);
    EXPECT_EQ(fills, 1);   // filled once: nothing changed it
    // a dialog that adds to the list: the dialogs opened afterwards show the new name
    Apply("SEA3");
    WiCloseDialog(Item("Make"));
    EXPECT_EQ(spectra.back(), "SEA3");
    const std::vector<std::string> four = {"SEA1", "SEA2", "SEA3", "SEA10"};
    OpenAndClose("Short Term");
    EXPECT_EQ(Lines("Spectra"), four);
    OpenAndClose("Response");
    EXPECT_EQ(Lines("Spectrum"), four);
    EXPECT_EQ(fills, 2);
}

TEST_F(SharedLists, AnOpenDialogFollowsTheListAndAClosedOneWaitsUntilItOpens) {
    WiOpenDialog(Item("Response"));   // stays open
    OpenAndClose("Short Term");
    const int before = fills;
    Apply("SEA4");
    // the open dialog shows the new name at once; the closed one is not refilled for it
    EXPECT_EQ(Lines("Spectrum"), (std::vector<std::string>{"SEA1", "SEA2", "SEA4", "SEA10"}));
    EXPECT_EQ(fills, before + 1);
    WiCloseDialog(Item("Response"));
    // with no dialog of the list on the screen a change only marks it: nothing is read
    WiCloseDialog(Item("Make"));
    spectra.push_back("SEA5");
    AICLBF();
    WdAiPutInt("Spectra", 1);
    WdUpdateLists(1, nullptr);
    EXPECT_EQ(fills, before + 1);
    OpenAndClose("Short Term");
    EXPECT_EQ(Lines("Spectra"), (std::vector<std::string>{"SEA1", "SEA2", "SEA4", "SEA5", "SEA10"}));
    EXPECT_EQ(fills, before + 2);
}

TEST_F(SharedLists, ANameOfTheListIsRefusedWhereTheListIsCurrent) {
    // the field checks against the list its dialog showed: an existing name is refused
    WdMenuItem* make = Item("Make");
    WiOpenDialog(make);
    WdMenuItem* name = Item("Name");
    EXPECT_LT(WdFieldValidate(name, std::string("SEA10")), 0);
    EXPECT_EQ(WdFieldValidate(name, std::string("SEA11")), 1);
}

}  // namespace
}  // namespace quillane
