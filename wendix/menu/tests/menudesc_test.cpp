// Tests of the menu description: the scanner's tokens, the item tree built from descriptions,
// the built-in description, include files and the located load errors.
#include <gtest/gtest.h>

#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "wendix/items/menutypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/menu/menuint.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/services/cmdline.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

using testsupport::Stopped;

// The box hook and the tests share this one list. SetUp clears it, so after a load it holds just
// the texts shown since the latest SetUp, in the order shown.
std::vector<std::string>& boxes() {
    static std::vector<std::string> list;
    return list;
}

// Stand-in modules for item types whose own modules are built elsewhere: they store the common
// attributes and keep every other attribute value by code.
struct StandInData : WdItemData {
    // The kind given at creation. For an input field it answers a request for the type until a
    // Type attribute has been stored in own.
    int field_type = 0;
    // Values the common setter did not take, by attribute code. Setting the same code again
    // replaces the earlier value.
    std::map<int, WdAttrValue> own;
    // The copy constructor copies the map too, so attributes set later on a clone do not reach the
    // item it came from.
    std::unique_ptr<WdItemData> Clone() const override { return std::make_unique<StandInData>(*this); }
};
// The create callback gets a parent and a field type but no item type. The type is therefore a
// template argument, and each registered type has its own instantiation.
template <int Type>
WdMenuItem* stand_in_create(WdMenuItem* parent, int field_type) {
    WdMenuItem* item = WdMenuItemAlloc(parent, Type);
    auto d = std::make_unique<StandInData>();
    d->field_type = field_type;
    item->data = std::move(d);
    return item;
}
int stand_in_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    if (WdMenuItemSetCommon(item, code, v)) return 1;
    item->Data<StandInData>()->own[code] = v;
    return 1;
}
// Looks in the reverse order of the setter: the item's own values first, then the common ones. An
// input field without a stored type is answered from field_type before either, because the common
// getter would know nothing of that member.
int stand_in_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = item->Data<StandInData>();
    if (code == WD_A_TYPE && item->type == WD_IT_INPUTFIELD && !d->own.count(code)) {
        v = WdAttrValue::Int(d->field_type);
        return 1;
    }
    if (d->own.count(code)) {
        v = d->own[code];
        return 1;
    }
    return WdMenuItemGetCommon(item, code, v);
}
template <int Type>
void register_stand_in() {
    WdItemTypeModule m;
    m.create = &stand_in_create<Type>;
    m.copy = &WdMenuItemPlainCopy;
    m.get_attrib = &stand_in_get;
    m.set_attrib = &stand_in_set;
    WdItemTypeRegister(Type, m);
}

// Base of the tests that load or scan a description. The loader works on process-wide state, so
// each test starts from a full reset, a new root and an empty scratch folder. A load error leaves
// the loader as a Stopped exception, which load() turns into an Outcome.
class MenuDesc : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        WdItemsResetForTests();
        WdMenuTypesResetForTests();
        WdMenuResetForTests();
        WdCondResetForTests();
        CmdLineReset();
        WdMsgResetForTests();
        boxes().clear();
        // Checks the caption and the beep of each box shown in any test, and keeps the text alone.
        // Tests then compare texts without repeating the other two.
        WdMsgSetBoxHook([](int, const char* caption, const std::string& text, bool beep) {
            EXPECT_STREQ(caption, "Error in menu file");
            EXPECT_TRUE(beep);
            boxes().push_back(text);
        });
        // Answers true without showing anything, so messages need no window.
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
        // Throwing is what keeps the test program alive: control leaves the loader at the point of
        // the error and lands in the catch of load(), with the stop code.
        SetStopHandler([](std::int32_t code) { throw Stopped{code}; });
        register_stand_in<WD_IT_DEFINELIST>();
        register_stand_in<WD_IT_INPUTFIELD>();
        register_stand_in<WD_IT_LISTBOX>();
        register_stand_in<WD_IT_MATRIX>();
        register_stand_in<WD_IT_OPTIONMENU>();
        WdCreateRoot();
        // The test's name is part of the path, so tests of different names do not write into each
        // other's files.
        dir = fs::temp_directory_path() /
              ("menudesc_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files of an earlier run, or of the previous load in the same test, must not be found by
        // an include of the next one.
        fs::remove_all(dir);
        fs::create_directories(dir / "inc");
        // Includes are searched through these variables. Clearing them keeps out values from the
        // user's environment and from earlier tests; a test that needs one sets it after SetUp, as
        // a value set before would be lost here.
        unsetenv("TARVO_WRK");
        unsetenv("TARVO_MAIN");
        unsetenv("TARVO_OFF");
    }
    void TearDown() override {
        // Handler and hook belong to the process, not to the fixture. They are taken off so that
        // code running after this test does not throw Stopped or write into boxes().
        SetStopHandler(nullptr);
        WdMsgSetBoxHook(nullptr);
        WdMenuResetForTests();
        fs::remove_all(dir);
    }

    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before the path is returned. Folders in the name must exist already: none is created here,
    // and a failed open goes unnoticed. The text is written by its length, so a NUL inside it
    // reaches the file.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }

    // Loads the text as the MENUFILE file; -1 when the load returned, else the stop code.
    struct Outcome {
        // Stays -1 when the loader returns by itself. The stops tested here give 1.
        int code = -1;
        // Remains null after a stop, since the assignment in load() is then never reached.
        WdMenuItem* menubar = nullptr;
        std::string out, err;
    };
    // Names the file on the command line's side and loads it. Nothing checks here that the path
    // can be read, so missing files and folders can be passed as test input.
    Outcome load_file(const std::string& path) {
        SetKnownArg("MENUFILE", path);
        return load();
    }
    Outcome load_text(const std::string& text) { return load_file(write("main.men", text)); }
    // Called directly, it loads with whatever MENUFILE is set; after SetUp that is none, which
    // leads to the built-in description.
    Outcome load() {
        Outcome o;
        // Both streams are captured around the load. They are read back after the catch, so a
        // stopped load also ends its captures; googletest allows one capture of a stream at a
        // time, and the next load would fail otherwise.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            o.menubar = WdLoadMenuDescription(WdMainItem());
        } catch (const Stopped& s) {
            o.code = s.code;
        }
        o.out = testing::internal::GetCapturedStdout();
        o.err = testing::internal::GetCapturedStderr();
        return o;
    }
    // An empty text when no box was shown, so a missing report fails a comparison instead of
    // reading past the list.
    std::string last_box() const { return boxes().empty() ? std::string() : boxes().back(); }
    std::string main_path() const { return (dir / "main.men").string(); }
};

// The direct children in sibling order, not the deeper ones. A null item gives an empty list,
// which lets a size check report a missing parent.
std::vector<WdMenuItem*> children(const WdMenuItem* item) {
    std::vector<WdMenuItem*> list;
    for (WdMenuItem* c = item ? item->child : nullptr; c; c = c->next) list.push_back(c);
    return list;
}
std::string label(const WdMenuItem* item) { return item && item->Label() ? *item->Label() : "<none>"; }
// The first direct child whose stored label matches exactly, letter case included, or null. The
// stored label has no "..." added: \"Next\" is found here although WdMenuItemLabel gives
// \"Next...\" for the same item.
WdMenuItem* child_labelled(const WdMenuItem* item, const std::string& text) {
    for (WdMenuItem* c : children(item)) {
        if (label(c) == text) return c;
    }
    return nullptr;
}
// A failed lookup is recorded but does not end the test; the position returned is then the one of
// a fresh value.
WdPos pos_of(WdMenuItem* item, int code) {
    WdAttrValue v;
    EXPECT_EQ(WdMenuItemGetAttrib(item, code, v), 1);
    return v.pos;
}

// ---------------------------------------------------------------- scanner

struct TokenCase {
    // Written to a file before scanning, as the scanner is started with a path.
    const char* input;
    // Kinds whose text the test clears, such as brackets and colons, are listed with an empty
    // text.
    std::vector<std::pair<int, std::string>> tokens;   // kind and text (number: its value)
};

TEST_F(MenuDesc, ScannerTokens) {
    // Points worth knowing in these cases: "1." is a real but "1" an integer; "7e" has no exponent
    // digits, so it falls apart into 7 and the name e. Inside an interval "1" is a real as well,
    // and "*" is an open lower end before the colon and an open upper end after it. A doubled
    // quote stands for one quote, while a text with no closing quote ends at the doubled one:
    // "ab""cd gives ab.
    const TokenCase cases[] = {
        {"1 1. 12.5 .5 1e3 2E+2 7e x", {{WD_MT_INTEGER, "1"}, {WD_MT_REAL, "1"}, {WD_MT_REAL, "12.5"},
                                       {WD_MT_REAL, "0.5"}, {WD_MT_REAL, "1000"}, {WD_MT_REAL, "200"},
                                       {WD_MT_INTEGER, "7"}, {WD_MT_NAME, "e"}, {WD_MT_NAME, "x"}}},
        {"\"say \"\"hi\"\"\"", {{WD_MT_STRING, "say \"hi\""}}},
        {"Bounds [1:20]", {{WD_MT_KEYWORD, "Bounds"}, {WD_MT_IV_OPEN_INCL, ""}, {WD_MT_REAL, "1"},
                           {WD_MT_COLON, ""}, {WD_MT_REAL, "20"}, {WD_MT_IV_CLOSE_INCL, ""}}},
        {"<0:* *:-2>", {{WD_MT_IV_OPEN_EXCL, ""}, {WD_MT_REAL, "0"}, {WD_MT_COLON, ""},
                        {WD_MT_IV_CLOSE_NONE, ""}, {WD_MT_IV_OPEN_NONE, ""}, {WD_MT_COLON, ""},
                        {WD_MT_MINUS, ""}, {WD_MT_REAL, "2"}, {WD_MT_IV_CLOSE_EXCL, ""}}},
        {"Tip \"a\" % Tip \"b\"\nhop HOP", {{WD_MT_KEYWORD, "Tip"}, {WD_MT_STRING, "a"},
                                           {WD_MT_VARIABLE, "hop"}, {WD_MT_VARIABLE, "HOP"}}},
        {"#include #INCLUDE", {{WD_MT_INCLUDE, ""}, {WD_MT_INCLUDE, ""}}},
        {"a_b dialogbox", {{WD_MT_NAME, "a"}, {WD_MT_NAME, "b"}, {WD_MT_NAME, "dialogbox"}}},
        {"\"cut\" here\n", {{WD_MT_STRING, "cut"}, {WD_MT_NAME, "here"}}},
        {"\"ab\"\"cd\n", {{WD_MT_STRING, "ab"}}},
    };
    for (const TokenCase& c : cases) {
        WdMenuScanBegin(write("scan.men", c.input));
        testing::internal::CaptureStdout();
        std::vector<std::pair<int, std::string>> got;
        // Tokens are pulled one at a time until the end token, which is not put into the list.
        for (WdMenuToken t = Wdzlook(); t.kind != WD_MT_END; t = Wdzlook()) {
            std::string text = t.text;
            if (t.kind == WD_MT_REAL) {
                char buffer[32];
                // With %g the value is compared instead of its spelling: 1e3 becomes "1000", .5
                // becomes "0.5" and "1." becomes "1".
                std::snprintf(buffer, sizeof buffer, "%g", t.real);
                text = buffer;
            } else if (t.kind == WD_MT_KEYWORD) {
                // For a keyword the token's integer is an index into the keyword table, so the
                // word is looked up there, in the table's spelling.
                text = WdMenuKeywords()[static_cast<std::size_t>(t.integer)].word;
            } else if (t.kind != WD_MT_NAME && t.kind != WD_MT_STRING && t.kind != WD_MT_VARIABLE &&
                       t.kind != WD_MT_INTEGER) {
                // The remaining kinds are told by the kind alone. Whatever text they carry is
                // dropped so that the table need not state it.
                text.clear();
            }
            got.emplace_back(t.kind, text);
        }
        std::string echoed = testing::internal::GetCapturedStdout();
        WdMenuScanEnd();
        EXPECT_EQ(got, c.tokens) << c.input;
        // The underscore in a_b belongs to no token: the scanner prints it to standard output and
        // goes on, which is why a and b arrive as two names.
        if (std::string(c.input).starts_with("a_b")) {
            EXPECT_EQ(echoed, "_") << c.input;
        }
    }
}

TEST_F(MenuDesc, KeywordTableHasTheLanguage) {
    const auto& k = WdMenuKeywords();
    // The exact size is fixed here, so adding or removing a keyword means changing this number
    // too.
    ASSERT_EQ(k.size(), 88U);
    // Strictly ascending in strcmp order, where capitals sort before small letters. Being strict,
    // the check also rules out a word that is listed twice.
    for (std::size_t i = 1; i < k.size(); ++i) EXPECT_LT(std::strcmp(k[i - 1].word, k[i].word), 0);
}

TEST_F(MenuDesc, PredefinedLayoutVariables) {
    const std::pair<const char*, double> cases[] = {
        {"iop", 0.0}, {"hop", 1.1}, {"hlb", 4.8857}, {"hpf", 6.1857}, {"hmx", 8.0857},
        {"wtb", 3.7171}, {"htb", 1.3962}, {"xAC", 26.0}, {"XOA", 40.0}, {"ybt", 0.2}};
    for (const auto& [name, value] : cases) {
        // The result is an index for WdMenuVarValue; a negative one means that no such variable
        // exists.
        int i = WdMenuVarFind(name);
        ASSERT_GE(i, 0) << name;
        // The expected values are given to at most four decimals, so half a unit of the fourth,
        // 0.00005, is the allowed difference.
        EXPECT_NEAR(WdMenuVarValue(i), value, 5e-5) << name;
    }
}

// ---------------------------------------------------------------- what descriptions build

TEST_F(MenuDesc, BuiltInDescriptionLoadsWithoutMenuFile) {
    // Two ways to the built-in description: no MENUFILE at all, and a MENUFILE that does not
    // exist. The second is not an error, unlike a path that is a directory.
    for (const char* menufile : {"", "/no/such/menu/file.men"}) {
        // The second round needs its own reset, as the first load has filled the tree, and a
        // MENUFILE set in one round must not reach another.
        SetUp();
        WdValueTypesResetForTests();   // the named lists of the previous load went with its tree
        WdSelTypesRegister();   // the application's fragments use the list and matrix items
        Outcome o = *menufile ? load_file(menufile) : load();
        ASSERT_EQ(o.code, -1) << menufile << o.err << last_box();
        EXPECT_TRUE(boxes().empty());
        ASSERT_NE(o.menubar, nullptr);
        EXPECT_EQ(WdProgramName(), WdText("QUILLANE"));
        // the start-up dialog under the root, with the attributes of its line
        WdMenuItem* jnl = child_labelled(WdRootItem(), "JnlDbs");
        ASSERT_NE(jnl, nullptr);
        EXPECT_EQ(jnl->act_txt, WdText("Initiate"));
        EXPECT_EQ(jnl->cbk_upd, WdText("PCINIT"));
        // the test menu: entry, separator, the button carrying the dialog
        WdMenuItem* test = child_labelled(o.menubar, "Test");
        ASSERT_NE(test, nullptr);
        auto entries = children(test);
        ASSERT_EQ(entries.size(), 3U);
        EXPECT_EQ(entries[1]->type, WD_IT_SEPARATOR);
        EXPECT_EQ(entries[2]->type, WD_IT_PUSHBUTTON);
        // Dialogs are found by their name, not by the label shown to the user.
        WdMenuItem* dialog = WdDialogFind("TestDialog");
        ASSERT_NE(dialog, nullptr);
        // The dialog is not a menu entry itself: it hangs under the push button that opens it, and
        // that button is the entry.
        EXPECT_EQ(dialog->parent, entries[2]);
        EXPECT_EQ(pos_of(dialog, WD_A_POSGLOB).x, 200.0F);
        // The "..." is added by WdMenuItemLabel to a button that opens a dialog.
        EXPECT_EQ(WdMenuItemLabel(entries[2]), WdText("Test dialog..."));
        // the nested dialog sits under its push button
        WdMenuItem* more = WdDialogFind("TestMore");
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(label(more->parent), "More");
    }
}

// Reads the line table directly, without a load, so a change in the order of the assembled
// fragments shows up here.
TEST_F(MenuDesc, BuiltInBeginsWithHeaderAndStartUpDialog) {
    const char* const* lines = WdBuiltinMenuLines();
    EXPECT_STREQ(lines[0], "QUILLANE:");
    EXPECT_STREQ(lines[1], "TarvoDbs ActTxt \"Initiate\" UpperCase CbkUpd PCINIT CbkAcc PCINIT");
}

TEST_F(MenuDesc, DebugMenuFragment) {
    // the fragment has no header of its own: give it one
    std::ifstream in(std::string(QUILLANE_SOURCE_DIR) + "/wendix/menu/fragments/debug.men");
    // The extra parentheses keep this from being parsed as a function declaration. The whole
    // fragment is read as it is, line ends included.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Outcome o = load_text("QUILLANE:\n" + text);
    ASSERT_EQ(o.code, -1) << o.err << last_box();
    WdMenuItem* debug = child_labelled(o.menubar, "Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->obsolete, 1);
    auto entries = children(debug);
    // The count is asserted before the entries are indexed below; with fewer entries the test ends
    // here instead of reading past the list.
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0]->cbk_acc, WdText("WdDebugVisCbk"));
    EXPECT_EQ(entries[1]->act_txt, WdText("Dbg+Hid"));
    WdMenuItem* dialog = WdDialogFind("DebugCbk");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent, entries[2]);
    EXPECT_EQ(pos_of(dialog, WD_A_POSGLOB).y, 300.0F);
    auto fields = children(dialog);
    ASSERT_EQ(fields.size(), 4U);
    // The label rows of the four fields: three rows 1.4 apart, then the last one 1.9 below the
    // third.
    const float rows[] = {1.0F, 2.4F, 3.8F, 5.7F};
    for (std::size_t i = 0; i < 4; ++i) {
        // The label position is optional and may be unset, so it is tested before it is read.
        ASSERT_TRUE(fields[i]->pos_lab) << i;
        EXPECT_NEAR(fields[i]->pos_lab->y, rows[i], 1e-5) << i;
    }
    EXPECT_EQ(children(fields[2]).size(), 4U);
    WdAttrValue action;
    WdMenuItemGetAttrib(fields[3], WD_A_ACTION, action);
    // Each text of the Action list has its place in the field; the callback of the first one is
    // found on the field's first child.
    EXPECT_EQ(action.list, (WdTextList{"OK", "Apply", "Cancel"}));
    EXPECT_EQ(children(fields[3])[0]->cbk_acc, WdText("WdDebugCbkCbk"));
}

// A second MenuBar block adds to the first bar. Titles are compared without letter case, so "FILE"
// joins "File" and its button goes behind the existing one, giving File with Open and Close, then
// Edit. The bar keeps the label "Main" although the second block has none.
TEST_F(MenuDesc, PullDownMenusOfOneTitleMerge) {
    Outcome o = load_text(
        "P:\nMenuBar \"Main\" { PullDownMenu \"File\" { MenuButton \"Open\" } }\n"
        "MenuBar { PullDownMenu \"Edit\" { MenuButton \"Cut\" }\n"
        "          PullDownMenu \"FILE\" { MenuButton \"Close\" } }\n");
    ASSERT_EQ(o.code, -1) << last_box();
    auto menus = children(o.menubar);
    ASSERT_EQ(menus.size(), 2U);
    EXPECT_EQ(label(o.menubar), "Main");
    EXPECT_EQ(o.menubar->prompt, (WdTextList{"# "}));
    auto file = children(menus[0]);
    ASSERT_EQ(file.size(), 2U);
    EXPECT_EQ(label(file[0]), "Open");
    EXPECT_EQ(label(file[1]), "Close");
}

// Each RefCopy yields a dialog of its own, with its own position and state. The references are
// also in the middle of other entries, which shows that the copy lands at the reference's place
// and not at the end of the menu.
TEST_F(MenuDesc, CopyReferencesGiveIndependentDialogsInTheirPlaces) {
    Outcome o = load_text(
        "P:\nMenuBar { PullDownMenu \"M\"\n"
        "  { MenuButton \"a\"\n"
        "    RefCopy DialogBox X PosGlob (100,145)\n"
        "    MenuButton \"b\"\n"
        "    RefCopy DialogBox X PosGlob (5, 6) IfState \"Freq\"\n"
        "  } }\n"
        "X: { DialogBox \"Dlg\" { Label \"L\" PushButton \"Go\" { RefCopy DialogBox Y } } }\n"
        "Y: { DialogBox \"Inner\" }\n");
    ASSERT_EQ(o.code, -1) << last_box() << o.err;
    auto entries = children(children(o.menubar)[0]);
    // Entry a, the button for the first reference, entry b, the button for the second: the dialogs
    // are one level further down, under those buttons.
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(label(entries[0]), "a");
    EXPECT_EQ(label(entries[2]), "b");
    WdMenuItem* d1 = entries[1]->child;
    WdMenuItem* d2 = entries[3]->child;
    ASSERT_TRUE(d1 && d2);
    EXPECT_NE(d1, d2);
    EXPECT_EQ(label(d1), "Dlg");
    EXPECT_EQ(label(d2), "Dlg");
    EXPECT_EQ(pos_of(d1, WD_A_POSGLOB).x, 100.0F);
    EXPECT_EQ(pos_of(d1, WD_A_POSGLOB).y, 145.0F);
    EXPECT_EQ(pos_of(d2, WD_A_POSGLOB).x, 5.0F);
    // the state of the second reference reaches its dialog and the button, not the first
    EXPECT_TRUE(d1->if_state.empty());
    // A state given on the reference belongs to that copy alone and is passed on to the button
    // above it, so that both follow the same condition.
    EXPECT_EQ(d2->if_state, (WdTextList{"Freq"}));
    EXPECT_EQ(entries[3]->if_state, (WdTextList{"Freq"}));
    // both copies hold their own copy of the inner dialog, in place of the reference
    for (WdMenuItem* d : {d1, d2}) {
        auto inside = children(d);
        ASSERT_EQ(inside.size(), 2U);
        auto go = children(inside[1]);
        ASSERT_EQ(go.size(), 1U) << "the reference's place is taken, not kept";
        EXPECT_EQ(label(go[0]), "Inner");
    }
    // The nested reference is resolved once for each outer copy, so there are two different Inner
    // dialogs.
    EXPECT_NE(children(children(d1)[1])[0], children(children(d2)[1])[0]);
    // With two copies under one block name, the search gives the first one in menu order.
    EXPECT_EQ(WdDialogFind("X"), d1);
}

// A RefJump makes no dialog; it points to one that a RefCopy has made. Here the copy of Z sits
// under Sub, and Next leads to that same item, not to a second copy. Without the Sub button the
// block Z would have no RefCopy, which is a load error.
TEST_F(MenuDesc, JumpReferenceLeadsToTheDialog) {
    Outcome o = load_text(
        "P:\nMenuBar { PullDownMenu \"M\" { RefCopy DialogBox X } }\n"
        "X: { DialogBox \"Dlg\" { PushButton \"Next\" { RefJump DialogBox Z }\n"
        "                         PushButton \"Sub\" { RefCopy DialogBox Z } } }\n"
        "Z: { DialogBox \"Zed\" }\n");
    ASSERT_EQ(o.code, -1) << last_box() << o.err;
    WdMenuItem* next = child_labelled(WdDialogFind("X"), "Next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(WdItemGetJump(next), WdDialogFind("Z"));
    EXPECT_EQ(WdMenuItemLabel(next), WdText("Next..."));
}

TEST_F(MenuDesc, AttributesAndLayoutVariables) {
    Outcome o = load_text(
        "P:\n"
        "DefineList \"Froude number\" Ident \"FroudeList\" Type \"Real\"\n"
        "  ActTxt \"Froude\" CbkFil PCLSTF\n"
        "ToolBar \"Tools\" Ident \"T1\" { PushButton \"Go\" }\n"
        "ToolBar \"TOOLS\" { PushButton \"Stop\" }\n"
        "MenuBar { PullDownMenu \"M\" { RefCopy DialogBox X } }\n"
        "X: { DialogBox \"Dlg\"\n"
        "  { y = 1\n"
        "    Y = y + 1.4   % the same variable\n"
        "    ListBox \"Froude\" List \"FroudeList\" PosLab(1, y)\n"
        "    y = y + htb + 0.5\n"
        "    Real \"Speed\" Bounds [1: 20] PosLab(-(1), y) PosInp(xAC + 2, -y + 10)\n"
        "    Integer \"Count\" Bounds ( <0:*, *:5] ) Width 12\n"
        "    Matrix \"Table\" Type (\"Name\", \"real\", \"Real\")\n"
        "    Filename \"File\" Type (\"*.mod\", \"Database files (*.mod)\")\n"
        "  } }\n");
    ASSERT_EQ(o.code, -1) << last_box() << o.err;
    WdMenuItem* list = child_labelled(WdRootItem(), "Froude number");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cbk_fil, WdText("PCLSTF"));
    // tool bars are selected by their label without letter case
    auto bars = children(WdMainItem());
    ASSERT_EQ(bars.size(), 2U);
    // Both buttons, Go and Stop, are in the first bar: the second ToolBar block joined it although
    // its label is in capitals.
    EXPECT_EQ(children(bars[0]).size(), 2U);

    WdMenuItem* dialog = WdDialogFind("X");
    auto items = children(dialog);
    ASSERT_EQ(items.size(), 5U);
    // y starts at 1, and since Y is the same variable, the next line makes it 1 + 1.4 = 2.4. The
    // position takes the value y has at that point of the text.
    EXPECT_NEAR(items[0]->pos_lab->y, 2.4, 1e-6);
    // y was raised once more before this field: 2.4 + 1.3962 (htb) + 0.5 = 4.2962. The earlier
    // list box keeps 2.4.
    EXPECT_NEAR(items[1]->pos_lab->y, 2.4 + 1.3962 + 0.5, 1e-4);
    EXPECT_EQ(items[1]->pos_lab->x, -1.0F);
    WdAttrValue v;
    WdMenuItemGetAttrib(items[1], WD_A_BOUNDS, v);
    // The kinds tell how an end is written: 2 for "[" and 1 for "<" below, 4 for "]" above, and 0
    // for "*", an end without a limit.
    EXPECT_EQ(v.bounds.lower_kind, 2);
    EXPECT_EQ(v.bounds.upper_kind, 4);
    EXPECT_EQ(v.bounds.lower, 1.0);
    EXPECT_EQ(v.bounds.upper, 20.0);
    WdMenuItemGetAttrib(items[2], WD_A_BOUNDS, v);
    // With a list of intervals, bounds holds the first one, here <0:*, and intervals holds them
    // all.
    EXPECT_EQ(v.bounds.lower_kind, 1);
    EXPECT_EQ(v.bounds.upper_kind, 0);
    // the whole list reaches the item, in order
    ASSERT_EQ(v.intervals.size(), 2U);
    EXPECT_EQ(v.intervals[0].lower_kind, 1);
    EXPECT_EQ(v.intervals[1].lower_kind, 0);
    EXPECT_EQ(v.intervals[1].upper_kind, 4);
    EXPECT_EQ(v.intervals[1].upper, 5.0);
    WdMenuItemGetAttrib(items[2], WD_A_WIDTH, v);
    EXPECT_EQ(v.integer, 12);
    WdMenuItemGetAttrib(items[3], WD_A_TYPE, v);
    // The type words arrive already turned into codes: "Name" gives 4, "real" and "Real" both give
    // 2, and the places not named are filled with 7 up to ten entries.
    EXPECT_EQ(v.list, (WdTextList{"4", "2", "2", "7", "7", "7", "7", "7", "7", "7"}));
    WdMenuItemGetAttrib(items[4], WD_A_TYPE, v);
    // For Filename the same attribute passes its texts on unchanged, so the conversion depends on
    // the item type that is being built.
    EXPECT_EQ(v.list, (WdTextList{"*.mod", "Database files (*.mod)"}));
    EXPECT_EQ(o.out, " ") << "the blank inside the position is no token";
}

// Here the conditions stand on the dialog inside the block, not on the reference, and still reach
// the button that opens it.
TEST_F(MenuDesc, DialogConditionsReachTheOpeningButton) {
    Outcome o = load_text(
        "P:\nMenuBar { PullDownMenu \"M\" { RefCopy DialogBox X } }\n"
        "X: { DialogBox \"Dlg\" IfState \"Freq\" Validate Obsolete }\n");
    ASSERT_EQ(o.code, -1) << last_box();
    WdMenuItem* button = children(children(o.menubar)[0])[0];
    EXPECT_EQ(button->if_state, (WdTextList{"Freq"}));
    EXPECT_EQ(button->validate, 1);
    EXPECT_EQ(button->validation, -1);
    EXPECT_EQ(button->obsolete, 1);
}

TEST_F(MenuDesc, IncludeFilesThroughTheSearchPath) {
    // TARVO_WRK directly, TARVO_MAIN and TARVO_OFF through their "inc" folders
    fs::create_directories(dir / "main" / "inc");
    fs::create_directories(dir / "off" / "inc");
    write("wrk.men", "PullDownMenu \"FromWrk\"\n");
    write("main/inc/mainpart.men", "PullDownMenu \"FromMain\"\n");
    // This included file includes another one, so reading has to return first to off.men and then
    // to main.men.
    write("off/inc/off.men", "PullDownMenu \"FromOff\" #include \"wrk.men\"\n");
    setenv("TARVO_WRK", dir.c_str(), 1);
    setenv("TARVO_MAIN", (dir / "main").c_str(), 1);
    setenv("TARVO_OFF", (dir / "off").c_str(), 1);
    Outcome o = load_text(
        "P:\nMenuBar {\n#include \"mainpart.men\"\n#include \"off.men\"\n PullDownMenu \"Last\" }\n");
    ASSERT_EQ(o.code, -1) << last_box();
    std::vector<std::string> labels;
    for (WdMenuItem* c : children(o.menubar)) labels.push_back(label(c));
    // Each include is read in place: the entries of the nested file follow those of the file that
    // names it, and "Last" comes after both.
    EXPECT_EQ(labels, (std::vector<std::string>{"FromMain", "FromOff", "FromWrk", "Last"}));
}

// ---------------------------------------------------------------- load errors

struct ErrorCase {
    // Shown with each failed check, and also used by the loop to pick the cases whose text is
    // built there.
    const char* name;
    // Null for a text that the loop builds, because it is long and repetitive or holds a NUL,
    // which would end a plain C string.
    const char* text;     // the MENUFILE file
    const char* box;      // the final report, "@" standing for the file's path
    // When this is empty the number of boxes is not checked, just the last one.
    const char* first;    // a text shown at once before it, or ""
};

TEST_F(MenuDesc, LoadErrorsAreLocatedAndStop) {
    const ErrorCase cases[] = {
        {"unknown keyword", "P:\nMenuBar\n{ PullDownMenu \"F\" { Frobnicate } }\n",
         "syntax error\nError near line 3 in @\n", ""},
        {"case note", "P:\nMenuBar { PullDownMenu \"F\"\n { RefCopy dialogbox X } }\n",
         "NOTE: dialogbox looks like DialogBox, but uses different case.\nsyntax error\n"
         "Error near line 3 in @\n", ""},
        {"missing terminator", "P:\nMenuBar\n{ PullDownMenu \"F\"\n  { MenuButton \"a\"\n",
         "syntax error\nError near line 5 in @\n", ""},
        {"integer attribute with a real", "P:\nMenuBar { PullDownMenu \"F\" Width 12.5 }\n",
         "syntax error\nError near line 2 in @\n", ""},
        {"unknown reference", "P:\nMenuBar { PullDownMenu \"F\"\n { RefCopy DialogBox Nowhere } }\n",
         "There is no labelled block for the RefCopy to: Nowhere (line 3)\nError near line 4 in @\n", ""},
        {"block without copy reference", "P:\nMenuBar { PullDownMenu \"F\" { MenuButton \"a\" } }\nX: { DialogBox \"D\" }\n",
         "There is no RefCopy to: X\nError near line 3 in @\n", ""},
        {"only jump reference",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy PushButton B } }\nB: { PushButton \"b\" { RefJump DialogBox X } }\n"
         "X: { DialogBox \"D\" }\n",
         "There is no RefCopy to: X\nError near line 4 in @\n", ""},
        {"jump to no dialog",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy PushButton B RefCopy Separator S } }\n"
         "B: { PushButton \"b\" { RefJump DialogBox S } }\nS: { Separator }\n",
         "RefJump can only refer to a DialogBox\nError near line 4 in @\n", ""},
        {"missing include", "P:\nMenuBar { #include \"nothere.men\" }\n",
         "Cannot open menu file: nothere.men\nError near line 2 in @\n", ""},
        {"separator with label", "P:\nMenuBar { PullDownMenu \"F\" { Separator \"s\" } }\n",
         "Separator cannot have a label.\nError near line 2 in @\n", ""},
        {"item without label", "P:\nMenuBar { PullDownMenu \"F\" { MenuButton } }\n",
         "MenuButton must have a label.\nError near line 2 in @\n", ""},
        {"field without label", "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\" { Real } }\n",
         "Real must have a label.\nError near line 3 in @\n", ""},
        {"not implemented", "P:\nMenuBar { FixedMenu \"F\" }\n",
         "The menu item FixedMenu is not yet implemented\nError near line 2 in @\n", ""},
        {"pop-up", "P:\nPopUp { }\n", "The menu item PopUp is not yet implemented\nError near line 2 in @\n", ""},
        {"illegal child", "P:\nMenuBar { MenuButton \"a\" { PullDownMenu \"b\" } }\n",
         "Error near line 2 in @\n", "PullDown cannot be a child of: MenuButton\n"},
        {"attribute the type refuses",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\" { Label \"l\" Bounds [1:2] } }\n",
         "Error near line 3 in @\n", "The Bounds attribute cannot be used with Label\n"},
        {"unnamed attribute", "P:\nToolBar \"T\" HelpKey \"k\" { PushButton \"p\" }\n",
         "Error near line 2 in @\n", "The ?????? attribute cannot be used with ToolBar\n"},
        {"unknown list",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\" { ListBox \"l\" List \"Nope\" } }\n",
         "Error near line 3 in @\n",
         "There is no List with Ident: Nope\nError in the argument for the List attribute in ListBox declaration\n"},
        {"illegal type",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\" { Matrix \"m\" Type \"Vector\" } }\n",
         "Error near line 3 in @\n",
         "Illegal type specification: Vector\nError in the argument for the Type attribute in Matrix declaration\n"},
        {"jump from a menu", "P:\nMenuBar { PullDownMenu \"F\" { RefJump DialogBox D } }\n",
         "Error near line 2 in @\n", ""},
        {"menu bar inside a menu", "P:\nToolBar \"T\" { MenuBar }\n", "syntax error\nError near line 2 in @\n", ""},
        {"deep nesting", nullptr, "yacc stack overflow\nError near line 2 in @\n", ""},
        {"too many variables", nullptr, "Too many variables. Cannot create v188\nError near line 190 in @\n", ""},
        {"include loop", "P:\nMenuBar {\n#include \"main.men\"\n}\n",
         "Include loop: main.men is already being read\nError near line 3 in @\n", ""},
        {"include of a directory", "P:\nMenuBar { #include \"inc\" }\n",
         "Menu file inc is a directory: cannot read it\nError near line 2 in @\n", ""},
        {"integer beyond 32 bits",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\" { Text \"t\" Length 4294967299 } }\n",
         "Integer out of range: 4294967299 (the largest is 2147483647)\nError near line 3 in @\n", ""},
        {"integer beyond 64 bits", "P:\nToolBar \"T\" Width 99999999999999999999 { PushButton \"p\" }\n",
         "Integer out of range: 99999999999999999999 (the largest is 2147483647)\nError near line 2 in @\n", ""},
        {"real beyond double", "P:\ny = 1e400\n", "Real number out of range: 1e400\nError near line 2 in @\n", ""},
        {"position beyond single precision", "P:\ny = 1e300\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D PosGlob (y, 1) } }\n",
         "Number out of range: the value of the expression cannot be held\nError near line 3 in @\n", ""},
        {"NUL byte", nullptr, "A NUL character cannot be part of a menu description\nError near line 3 in @\n", ""},
        {"copy inside its own block",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D } }\nD: { DialogBox \"D\"\n { RefCopy DialogBox D } }\n",
         "A loop of references: the RefCopy to D (line 4) lies inside the block D (D -> D)\nError near line 5 in @\n", ""},
        {"block that refers back",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox X } }\nX: { DialogBox \"X\" { RefCopy DialogBox Y } }\n"
         "Y: { DialogBox \"Y\"\n { RefCopy DialogBox X } }\n",
         "A loop of references: the RefCopy to X (line 5) lies inside the block X (X -> Y -> X)\nError near line 6 in @\n", ""},
        {"duplicate label",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox X } }\nX: { DialogBox \"X\" }\nX: { DialogBox \"X2\" }\n",
         "Duplicate label: X (a block with this label begins at line 3)\nError near line 4 in @\n", ""},
        {"reference after its block",
         "P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox X } }\nX: { DialogBox \"X\" }\n"
         "MenuBar { PullDownMenu \"G\" { RefCopy DialogBox X } }\n",
         "The RefCopy to: X (line 4) comes after its labelled block (line 3); a reference must come "
         "before its block\nError near line 5 in @\n", ""},
    };
    for (const ErrorCase& c : cases) {
        SetUp();
        // Has to follow SetUp, which clears the variable. With the scratch folder as search path,
        // the includes of main.men and of the folder inc are found, which the loop and directory
        // cases depend on.
        setenv("TARVO_WRK", dir.c_str(), 1);
        std::string text = c.text ? c.text : "";
        if (std::string(c.name) == "deep nesting") {
            text = "P:\ny = " + std::string(600, '(') + "1\n";
        } else if (std::string(c.name) == "NUL byte") {
            // The NUL is joined on as a character, so the string keeps it and what follows.
            text = std::string("P:\nMenuBar { PullDownMenu \"F\"\n{ MenuButton \"a") + '\0' + "\" } }\n";
        } else if (std::string(c.name) == "too many variables") {
            text = "P:\n";
            for (int i = 1; i <= 188; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
        }
        Outcome o = load_text(text);
        EXPECT_EQ(o.code, 1) << c.name;
        std::string expected = c.box;
        // Each expected text must contain an "@": without one, find returns npos and replace
        // throws.
        expected.replace(expected.find('@'), 1, main_path());
        EXPECT_EQ(last_box(), expected) << c.name;
        if (*c.first) {
            // The specific message comes first and the located one last, with no further box for
            // the same error.
            ASSERT_EQ(boxes().size(), 2U) << c.name;
            EXPECT_EQ(boxes().front(), c.first) << c.name;
        }
    }
}

TEST_F(MenuDesc, ErrorInAnIncludedFileNamesBothFiles) {
    setenv("TARVO_WRK", dir.c_str(), 1);
    write("inc7.men", "% one\n% two\n% three\n% four\n% five\n% six\nPullDownMenu \"x\" Width \"w\"\n");
    std::string text = "P:\n";
    for (int i = 2; i < 30; ++i) text += "% filler\n";
    text += "MenuBar { #include \"inc7.men\" }\n";
    Outcome o = load_text(text);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(last_box(), "syntax error\nError near line 7 in " + (dir / "inc7.men").string() +
                              "\nIncluded at line 30 in " + main_path() + "\n");
}

// These failures write their details to standard error or output, so the captured streams are
// compared whole: an extra line, or one on the wrong stream, fails the case.
TEST_F(MenuDesc, ScannerAndReferenceFailuresOnTheConsole) {
    struct Case {
        std::string text, err, out;
    } cases[] = {
        {"P:\nMenuBar { PullDownMenu \"\" }\n", "SCAN:Character constant cannot be empty.Line 2", ""},
        {"P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D" + [] {
             // Builds 21 attributes, one more than the 20 a reference can carry.
             std::string a;
             for (int i = 0; i < 21; ++i) a += " Select";
             return a;
         }() + " } }\n",
         "Too many attributes on Ref: D\nOnly 20 attributes allowed.\n", ""},
        {"P:\nMenuBar { PullDownMenu \"F\" { RefCopy DialogBox D Width 3 } }\nD: { DialogBox \"d\" }\n",
         "Cannot set attribute from Ref: D at approx. line number 2\n", ""},
        {"P:\nMenuBar { PullDownMenu \"F\" { RefJump DialogBox D } }\n", "",
         "Cannot set a RefJump on a menuitem of type: PullDown\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        Outcome o = load_text(c.text);
        EXPECT_EQ(o.code, 1) << c.text;
        EXPECT_EQ(o.err, c.err) << c.text;
        EXPECT_EQ(o.out, c.out) << c.text;
    }
}

TEST_F(MenuDesc, LineEndsOfEveryKindReadAlike) {
    // The same description with LF, CR LF and CR line ends: one tree, and an error on the same line.
    const std::vector<std::string> lines = {
        "P:", "% a comment up to the line end", "MenuBar { PullDownMenu \"F\"", "  { MenuButton \"a\"",
        "    MenuButton \"b\" ActTxt \"x\"\"y\"", "  } }"};
    // CR LF has to count as one line end, otherwise the error line checked below would differ from
    // that of the other two.
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        SetUp();
        std::string text;
        for (const std::string& l : lines) text += l + end;
        Outcome o = load_text(text);
        ASSERT_EQ(o.code, -1) << last_box();
        auto entries = children(children(o.menubar)[0]);
        ASSERT_EQ(entries.size(), 2U);
        EXPECT_EQ(label(entries[0]), "a");
        EXPECT_EQ(label(entries[1]), "b");
        EXPECT_EQ(entries[1]->act_txt, WdText("x\"y"));   // a text cut at the line end, as with LF
        EXPECT_EQ(o.out, "");                // nothing was left over to echo
        // Clears the tree and the boxes of the good load before the failing one.
        SetUp();
        o = load_text("P:" + end + "%" + end + end + "MenuBar { Frobnicate }" + end);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(last_box(), "syntax error\nError near line 4 in " + main_path() + "\n");
    }
}

TEST_F(MenuDesc, FragmentsWithEveryKindOfLineEndAssembleLineByLine) {
    // Four lines, ended by CR, CR LF, LF and CR.
    const std::string fragment = write("frag.men", "A:\rB\r\nC\nD\r");
    const std::string output = (dir / "builtin.cpp").string();
    // Runs the assembling script through the shell in CMake's script mode. The -D settings stand
    // before -P, as CMake requires for the script to see them; the quotes keep paths with blanks
    // in one piece.
    const std::string command = std::string("'") + QUILLANE_CMAKE + "' -DOUTPUT='" + output +
                                "' -DFRAGMENTS='" + fragment + "' -P '" + MENU_ASSEMBLE_SCRIPT + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(output);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The nullptr that ends the table follows "D" directly, so the last CR adds no empty line, and
    // "B" and "C" are neighbours, so CR LF is not taken for two line ends.
    const std::string lines = "\"A:\",\n    \"B\",\n    \"C\",\n    \"D\",\n    nullptr,";
    EXPECT_NE(source.find(lines), std::string::npos) << source;
}

// A directory exists, so it does not lead to the built-in description as a missing file does; the
// load stops, with the path named both as file and as place of the error.
TEST_F(MenuDesc, MenuFileThatIsADirectoryIsRefused) {
    Outcome o = load_file(dir.string());
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(last_box(), "Menu file " + dir.string() + " is a directory: cannot read it\nError near line 1 in " +
                              dir.string() + "\n");
}

// The text is valid as far as it goes, so there is no syntax error to show: the stop code is the
// sole sign of the failure.
TEST_F(MenuDesc, DescriptionWithoutMenuBarStopsSilently) {
    Outcome o = load_text("P:\nx = 1\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace quillane
