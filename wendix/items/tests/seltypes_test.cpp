// Tests of the selection item types: the multiple-selection list box and its selection language,
// the matrix, the parameter list box and the selection item with its operation buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::delivered;

// A token of the line-mode language as the scanner would make it from one typed word.
WdTtyToken token_of(const std::string& w) {
    // raw and text start out equal. Only a quoted word differs: its text loses the quotes while
    // raw keeps them, so 'A1' has the text A1. The tests run from the special signs to numbers,
    // names and plain words, and the first match decides the kind.
    WdTtyToken t;
    t.raw = w;
    t.text = w;
    double v = 0.0;
    if (w == ":" || w == ";") t.kind = WD_TK_DEFAULT;
    else if (w == "(") t.kind = WD_TK_OPEN;
    else if (w == ")") t.kind = WD_TK_CLOSE;
    else if (w == "..") t.kind = WD_TK_BACK;
    else if (w == "<<<") t.kind = WD_TK_UNDO;
    else if (w.size() > 1 && w.front() == '\'') {
        t.kind = WD_TK_QUOTED;
        t.text = w.substr(1, w.size() - 2);
    } else if (w.find_first_not_of("0123456789-") == std::string::npos && w != "-") {
        // Digits and minus signs only, which takes in negative group steps such as -2. A lone "-"
        // is excluded by the condition and becomes a plain word.
        t.kind = WD_TK_INTEGER;
    } else if (WdTextReadDouble(w, v) && w.find_first_of("0123456789") == 0) {
        // Reached by numbers with a point, such as 2.5, which fail the integer test. The first
        // character must be a digit.
        t.kind = WD_TK_REAL;
    } else if (std::isalnum(static_cast<unsigned char>(w.front())) &&
               w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                   std::string::npos) {
        // Letters, digits, underscore and hyphen make a name, so GROUP, A1 and INSERT-BEFORE come
        // here. A wildcard or other sign, as in A*, AB&C* or A1+, makes the word a WD_TK_WORD
        // instead.
        t.kind = WD_TK_NAME;
    } else {
        t.kind = WD_TK_WORD;
    }
    return t;
}

// Builds one dialog to hold the items under test and offers helpers that type words, fill the
// value buffer and read messages. The table tests call SetUp again for each case, so an item
// pointer from one case must not be used in the next.
class SelTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is reset as the extra step, which runs before the messages are captured and
        // the types registered.
        testing_support::start_item_types(&WdSelTypesRegister, &WdJnlResetForTests);
        dialog = WdMenuItemNew(WdMainItem(), WD_IT_DIALOGBOX, 0);
        dialog->label = {"Dialog"};
    }
    // Clears the handler that the bounds test installs, and does so even when an ASSERT has left
    // that test early.
    void TearDown() override { SetStopHandler(nullptr); }

    // Types the words one by one; returns the result of each, a rejection flushed as an error.
    std::vector<int> type(WdMenuItem* item, const std::string& line, std::vector<std::string>* echo = nullptr) {
        std::vector<int> results;
        std::istringstream in(line);
        std::string w;
        // The loop goes on after a word that is refused or completes the input, so a line can hold
        // several inputs: in "( INS B X ) Y" both the parenthesis and Y complete one. Blanks
        // separate the words, so a quoted text with a blank cannot be typed here.
        while (in >> w) {
            WdTtyToken t = token_of(w);
            WdMenuItem* handed = nullptr;
            int r = WdItemTypeFind(item->type)->input(item, t, handed);
            // Text still waiting after a refusal is delivered as an error; after an accepted word
            // it is dropped. A message seen with an accepted word was therefore delivered by the
            // item itself.
            if (r == WD_TTY_REJECTED) WdMsgFlush(kWdMsgError, 0);
            else WdMsgDiscard();
            results.push_back(r);
            // raw is read after the input call because the item may rewrite it. This is how the
            // tests see EXCL written out as EXCLUDE.
            if (echo) echo->push_back(t.raw);
        }
        return results;
    }
    static std::string messages() { return testing_support::delivered_texts(); }
    // Leaves the list as it is, whereas messages() empties it, so a test that needs both must call
    // this one first. An empty text matches every message of the given kind.
    static bool delivered_as(int kind, const std::string& text) {
        for (const auto& d : delivered())
            if (d.kind == kind && d.text.find(text) != std::string::npos) return true;
        return false;
    }
    static void put_texts(const std::string& key, const std::vector<std::string>& values) {
        std::vector<WdText> v(values.begin(), values.end());
        WdAiPutTvc(key, v.data(), static_cast<std::int32_t>(v.size()));
    }
    static std::vector<std::string> get_texts(const std::string& key) {
        std::vector<WdText> v;
        std::int32_t n = 0;
        std::vector<std::string> out;
        // A key that cannot be read gives a marker text, so it cannot pass for an empty list in a
        // comparison.
        if (WdAiGetTvc(key, v, n) != 0) return {"<missing>"};
        for (const WdText& t : v) out.push_back(t.value_or(""));
        return out;
    }

    // An MListBox of the field type filled with the alternatives under its Ident.
    WdMenuItem* mlist(int field_type, const std::vector<std::string>& alternatives,
                      const WdTextList& action = {}, WdMenuItem* parent = nullptr) {
        WdMenuItem* m = WdMenuItemNew(parent ? parent : dialog, WD_IT_MLISTBOX, 0);
        m->label = {"Objects"};
        m->ident = {"Objs"};
        // The type is set before the alternatives are taken over, and the same type is used to
        // write them to the buffer.
        WdMenuItemSetAttrib(m, WD_A_TYPE, WdAttrValue::Int(field_type));
        if (!action.empty()) {
            EXPECT_EQ(WdItemSetAction(m, action), 1);
        }
        std::vector<WdText> v(alternatives.begin(), alternatives.end());
        // The key is removed before it is written, so nothing left from an earlier box stays under
        // it. After MListBoxVecAiToItem has read the alternatives, AICLBF empties the buffer, and
        // an exchange test then finds only what it puts there itself.
        WdAiRemove("Objs");
        WdAiPutVecFromText("Objs", field_type, static_cast<std::int32_t>(v.size()), v.data());
        MListBoxVecAiToItem(m);
        AICLBF();
        return m;
    }
    static WdTextList selection(WdMenuItem* m) { return m->Data<WdMListBoxData>()->selection; }

    // The first label is the title of the box and the others name the columns, so labels is
    // normally one longer than idents. Without types the Type attribute is left unset.
    WdMenuItem* matrix(const WdTextList& labels, const WdTextList& idents, const WdTextList& types = {}) {
        WdMenuItem* m = WdMenuItemNew(dialog, WD_IT_MATRIX, 0);
        m->label = labels;
        m->ident = idents;
        if (!types.empty()) {
            WdTextList codes;
            // Type names are turned into codes and passed as text, because the attribute takes a
            // list with one entry for each column.
            for (const std::string& t : types) codes.push_back(std::to_string(WdFieldTypeCode(t)));
            EXPECT_EQ(WdMenuItemSetAttrib(m, WD_A_TYPE, WdAttrValue::List(codes)), 1);
        }
        // Comes last, since the columns are made from the labels, idents and types set above.
        WdMatrixBuildColumns(m);
        return m;
    }
    // Returns a copy, so a column taken before an input can be compared after it. c counts from 0
    // and is not checked.
    static std::vector<std::string> column(WdMenuItem* m, int c) {
        return m->Data<WdMatrixData>()->values[static_cast<std::size_t>(c)];
    }

    WdMenuItem* dialog = nullptr;
};

// ---------------------------------------------------------------- MListBox

TEST_F(SelTypes, SelectionLanguage) {
    // results holds one number for each typed word. As the cases show, 3 goes with a refused word,
    // 4 with a word that leaves the input open and 5 with one that ends it, by completing or by
    // abandoning. before and after are the stored selection around the whole line.
    struct Case {
        const char* name;
        int field_type;
        std::vector<std::string> alternatives;
        WdTextList action;
        WdTextList before;           // the stored selection at the start
        const char* input;
        std::vector<int> results;
        WdTextList after;
        const char* message;         // part of what was delivered ("" nothing)
    };
    const std::vector<std::string> names = {"A1", "A2", "B1"};
    // The selection is kept in the order of the alternatives, not of typing: "( B* A1 )" gives A1
    // B1, and GROUP 5 1 -2 runs 5, 3, 1 but gives 1 3 5. In AB&C* the & needs one character, so
    // ABXC2 is excluded and ABC1 stays. A group skips values that are not in the list: GROUP 1 5 2
    // over 1, 2, 5 gives 1 and 5. It is refused only when no value matches.
    const std::vector<Case> cases = {
        {"wildcard completes", 4, names, {}, {}, "A*", {5}, {"A1", "A2"}, ""},
        {"several objects in parentheses", 4, names, {}, {}, "( B* A1 )", {4, 4, 4, 5}, {"A1", "B1"}, ""},
        {"EXCL abbreviates EXCLUDE", 7, {"ABC1", "ABXC2", "ABY"}, {}, {}, "( AB* EXCL AB&C* )",
         {4, 4, 4, 4, 5}, {"ABC1", "ABY"}, ""},
        {"ONLY switches to INCLUDE", 4, names, {}, {"A2"}, "( ONLY A1 B1 )", {4, 4, 4, 4, 5},
         {"A1", "B1"}, ""},
        {"ONLY alone replaces", 4, names, {}, {"A2", "B1"}, "ONLY A1", {4, 5}, {"A1"}, ""},
        {"EXCLUDE removes", 4, names, {}, {"A1", "A2"}, "EXCLUDE A2", {4, 5}, {"A1"}, ""},
        {"group of whole numbers", 1, {"1", "2", "3", "4", "5"}, {}, {}, "GROUP 1 5 2", {4, 4, 4, 5},
         {"1", "3", "5"}, ""},
        {"group walked downwards", 1, {"1", "2", "3", "4", "5"}, {}, {}, "GROUP 5 1 -2", {4, 4, 4, 5},
         {"1", "3", "5"}, ""},
        {"group of reals", 2, {"0.5", "1.0", "1.5"}, {}, {}, "GROUP 0.5 1.5 0.5", {4, 4, 4, 5},
         {"0.5", "1.0", "1.5"}, ""},
        {"group step 0", 1, {"1", "2"}, {}, {}, "GROUP 1 5 0", {4, 4, 4, 3}, {}, "The step cannot be 0\n"},
        {"group step leading away", 1, {"1", "2"}, {}, {}, "GROUP 1 5 -1", {4, 4, 4, 3}, {},
         "The group STEP value: -1 will create an infinite number of values\n"},
        {"word inside a group", 1, {"1", "2"}, {}, {}, "GROUP 1 X", {4, 4, 3}, {},
         "Cannot understand: X. Please finish the group specification.\n"},
        {"no match with INCLUDE is an error", 4, names, {}, {"A1"}, "Z9", {3}, {"A1"},
         "Objects: Cannot match: Z9\n"},
        {"no match with EXCLUDE is an error", 4, names, {}, {"A1"}, "EXCLUDE Z9", {4, 3}, {"A1"},
         "Objects: Cannot match: Z9\n"},
        // inside parentheses an object that matches nothing is refused as well: the command
        // must not go on with the selection made before
        {"no match after ONLY in parentheses", 4, names, {}, {"A1"}, "( ONLY Z9", {4, 4, 3}, {"A1"},
         "Objects: Cannot match: Z9\n"},
        {"no match after a match in parentheses", 4, names, {}, {"B1"}, "( A1 Z9", {4, 4, 3}, {"B1"},
         "Objects: Cannot match: Z9\n"},
        {"no match with EXCLUDE in parentheses", 4, names, {}, {"A1"}, "( A* EXCL Z9", {4, 4, 4, 3},
         {"A1"}, "Objects: Cannot match: Z9\n"},
        {"pattern without a match in parentheses", 4, names, {}, {"A1"}, "( B1 Z*", {4, 4, 3}, {"A1"},
         "Objects: Cannot match: Z*\n"},
        {"direction not in the list", 2, {"0.0", "30.0"}, {}, {"0.0"}, "( ONLY 45", {4, 4, 3}, {"0.0"},
         "Objects: Cannot match: 45\n"},
        {"group without a match named once", 1, {"1", "2"}, {}, {"1"}, "( GROUP 7 9 1", {4, 4, 4, 4, 3},
         {"1"}, "Objects: Cannot match: GROUP 7 9 1\n"},
        {"group with some values missing", 1, {"1", "2", "5"}, {}, {}, "( GROUP 1 5 2 )", {4, 4, 4, 4, 4, 5},
         {"1", "5"}, ""},
        {"match, then close", 4, names, {}, {"A1"}, "( ONLY B1 )", {4, 4, 4, 5}, {"B1"}, ""},
        {"default with nothing selected", 4, names, {}, {}, ":", {3}, {}, "There is no default.\n"},
        {"default keeps the selection", 4, names, {}, {"B1"}, ":", {5}, {"B1"}, ""},
        {"parenthesis twice", 4, names, {}, {}, "( ( A1 )", {4, 4, 4, 5}, {"A1"},
         "Repeated use of selection start ignored: (\n"},
        {"parenthesis after an action", 4, names, {}, {}, "INCLUDE ( A1", {4, 4, 5}, {"A1"},
         "A start paranthesis cannot be entered after the selection has begun.\n"},
        {"action required", 4, names, {"NONE"}, {}, "A1", {3}, {},
         "Cannot understand: A1. Please select an action.\n"},
        {"action required, then given", 4, names, {"NONE"}, {}, "INC A1", {4, 5}, {"A1"}, ""},
        {"alternative spelled like an abbreviation", 4, {"IN", "OUT"}, {}, {}, "IN", {5}, {"IN"}, ""},
        {"partial abbreviation of an alternative too", 4, {"INNER", "OUT"}, {}, {}, "IN", {3}, {},
         "Ambiguous input: IN\n"},
        {"ambiguous abbreviation", 4, names, {}, {}, "A", {3}, {}, "Ambiguous input: A\n"},
        {"real for whole numbers", 1, {"1", "2"}, {}, {}, "2.5", {3}, {},
         "Cannot understand: 2.5. Please give a whole number.\n"},
        {"real matched by value", 2, {"0.5", "2.50"}, {}, {}, "2.50", {5}, {"2.5"}, ""},
        {"plain word in a name list", 4, names, {}, {}, "A1+", {3}, {}, "Cannot understand: A1+.\n"},
        {"abandon inside parentheses", 4, names, {}, {"B1"}, "( A1 ..", {4, 4, 5}, {"B1"}, ""},
        {"default action ONLY", 4, names, {"ONLY"}, {"A1", "A2"}, "B1", {5}, {"B1"}, ""},
    };
    // A refusal or ".." leaves the stored selection as it was before the line. "( A1 Z9" with B1
    // selected still has B1, although A1 had matched, so the changes made inside parentheses count
    // only once the input completes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once for the test. Running it again gives each case a new
        // tree and an item with no input begun.
        SetUp();
        WdMenuItem* m = mlist(c.field_type, c.alternatives, c.action);
        // Set after mlist, because the fill done there sets the selection itself.
        m->Data<WdMListBoxData>()->selection = c.before;
        delivered().clear();
        EXPECT_EQ(type(m, c.input), c.results);
        EXPECT_EQ(selection(m), c.after);
        std::string got = messages();
        // An empty message in the table means that nothing at all may be delivered; it does not
        // mean that the messages are unchecked.
        if (*c.message) {
            EXPECT_NE(got.find(c.message), std::string::npos) << got;
        } else {
            EXPECT_EQ(got, "");
        }
    }
}

TEST_F(SelTypes, SelectionLanguageEchoesAndJournal) {
    WdMenuItem* m = mlist(4, {"A1", "A2", "B1"});
    std::vector<std::string> echo;
    // Only the abbreviated action word is rewritten in the echo; the parentheses and the pattern
    // stay as typed.
    EXPECT_EQ(type(m, "( EXCL A* )", &echo), (std::vector<int>{4, 4, 4, 5}));
    EXPECT_EQ(echo, (std::vector<std::string>{"(", "EXCLUDE", "A*", ")"}));
    // An object without an action word journals the default action before itself.
    echo.clear();
    EXPECT_EQ(type(m, "B1", &echo), std::vector<int>{5});
    delivered().clear();
    // Delivers the journalled input as messages, which is why the list is emptied just before. The
    // typed line was only B1, so INCLUDE must come from the default action.
    WdJnlShowInput();
    EXPECT_NE(messages().find("INCLUDE"), std::string::npos);
    // The default request outside parentheses stands for "( )".
    echo.clear();
    type(m, ":", &echo);
    EXPECT_EQ(echo, std::vector<std::string>{"( )"});
}

TEST_F(SelTypes, MListBoxExchange) {
    WdMenuItem* m = mlist(4, {"A1", "A2", "B1"});
    MListBoxItemToAi(m);
    // An empty selection is sent as a value of type UND, not as a list of length 0. With objects
    // selected the same key becomes TVC.
    EXPECT_EQ(WdAiGetTypeName("Objs"), WdText("UND"));

    m->Data<WdMListBoxData>()->selection = {"A2", "B1"};
    MListBoxItemToAi(m);
    EXPECT_EQ(get_texts("Objs"), (std::vector<std::string>{"A2", "B1"}));
    EXPECT_EQ(WdAiGetTypeName("Objs"), WdText("TVC"));

    // Without AppDef the application's answer is not taken and the selection is emptied.
    put_texts("Objs", {"A1"});
    MListBoxAiToItem(m);
    EXPECT_EQ(selection(m), WdTextList{});
    // The answer is still in the buffer from the call before, so setting AppDef is the only
    // difference between the two results.
    m->app_def = 1;
    MListBoxAiToItem(m);
    EXPECT_EQ(selection(m), WdTextList{"A1"});

    // A fill with a Default (and no AppDef) starts from the Default.
    m->app_def = 0;
    m->default_ = {"B1"};
    put_texts("Objs", {"A1", "B1", "C1"});
    MListBoxVecAiToItem(m);
    // The fill replaces the alternatives and the selection together: A1, selected before, is gone
    // although it is still in the new list.
    EXPECT_EQ(selection(m), WdTextList{"B1"});
    EXPECT_EQ(m->Data<WdMListBoxData>()->list.alternatives, (WdTextList{"A1", "B1", "C1"}));

    // Integer values travel as integers.
    WdMenuItem* n = mlist(1, {"1", "2", "3"});
    // mlist always fills through "Objs", so the key is changed only after the fill. The selection
    // then goes out under "Nums", apart from the first box.
    n->ident = {"Nums"};
    EXPECT_EQ(type(n, "GROUP 1 3 2"), (std::vector<int>{4, 4, 4, 5}));
    EXPECT_EQ(selection(n), (WdTextList{"1", "3"}));
    MListBoxItemToAi(n);
    std::vector<std::int32_t> ints;
    std::int32_t count = 0;
    ASSERT_EQ(WdAiGetIvc("Nums", ints, count), 0);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{1, 3}));
}

TEST_F(SelTypes, MListBoxLineModeAnswers) {
    WdMenuItem* m = mlist(4, {"A1", "A2", "B1"});
    // One selected object is needed to show the parentheses around selected values in the prompt
    // below.
    m->Data<WdMListBoxData>()->selection = {"A2"};
    const WdItemTypeModule* mod = WdItemTypeFind(WD_IT_MLISTBOX);
    EXPECT_EQ(mod->current_values(m),
              (WdTextList{"(", "LOOP", "EXCLUDE", "INCLUDE", "ONLY", "GROUP", "A1", "A2", "B1"}));
    EXPECT_EQ(mod->default_text(m), WdText(")"));
    mod->prompt(m, std::string("A*"));
    // The prompt only queues its text, and the flush delivers it where messages() can read it. The
    // help call further down needs no flush.
    WdMsgFlush(kWdMsgInfo, 0);
    std::string p = messages();
    EXPECT_NE(p.find("Available values (selected values are shown in parentheses):"), std::string::npos);
    EXPECT_NE(p.find("(A2)"), std::string::npos);
    // The pattern given to the prompt limits the listing, so B1 is left out although it is
    // available.
    EXPECT_EQ(p.find("B1"), std::string::npos);

    // Stops in the middle of a group. The prompt must then ask for the FROM value instead of
    // listing objects, and no default is offered until the group is finished.
    type(m, "( GROUP");
    mod->prompt(m, std::nullopt);
    WdMsgFlush(kWdMsgInfo, 0);
    EXPECT_NE(messages().find("Please specify the starting whole number in the group (<FROM> <to> <step>)."),
              std::string::npos);
    EXPECT_EQ(mod->default_text(m), std::nullopt);

    WdMenuItem* r = mlist(4, {"A1"}, {"REQUIRED", "EXCLUDE"});
    // With an action required, the default offered is the action word itself. The help then leaves
    // out the sentence that the action may be omitted, but still has a line for objects given
    // without a word, described with the default action.
    EXPECT_EQ(mod->default_text(r), WdText("EXCLUDE"));
    mod->help(r, std::nullopt);
    std::string h = messages();
    EXPECT_NE(h.find("Multiple selection in list of items - Line mode"), std::string::npos);
    EXPECT_NE(h.find("EXCLUDE   <objects>  Exclude <objects> from the current selection.\n"
                     "     <objects>            Exclude <objects> in the current selection."),
              std::string::npos);
    EXPECT_EQ(h.find("The action need not be given."), std::string::npos);
}

TEST_F(SelTypes, ActionAttributeRefusesUnknownWords) {
    WdMenuItem* m = WdMenuItemNew(dialog, WD_IT_MLISTBOX, 0);
    // The words are applied one after the other. EXCL has already set the default action when
    // MAYBE is refused, and the 0 does not undo it.
    EXPECT_EQ(WdItemSetAction(m, {"EXCL", "MAYBE"}), 0);
    EXPECT_EQ(m->Data<WdMListBoxData>()->default_action, WD_SA_EXCLUDE);   // words before stay
    WdMenuItem* x = WdMenuItemNew(dialog, WD_IT_MATRIX, 0);
    // The default action and the requirement to give an action are separate settings, so one list
    // can set both, in abbreviated form too.
    EXPECT_EQ(WdItemSetAction(x, {"OVER", "REQ"}), 1);
    EXPECT_EQ(x->Data<WdMatrixData>()->default_action, WD_MA_OVERWRITE);
    EXPECT_EQ(x->Data<WdMatrixData>()->action_required, 1);
}

// ---------------------------------------------------------------- Matrix

TEST_F(SelTypes, MatrixColumnsFromIdentsAndLabels) {
    struct Case {
        const char* name;
        int labels, idents, prompts;
        int columns;
        const char* message;
    };
    // The box takes one label, so n idents call for n + 1 labels. Three labels with two idents
    // fit; three with one ident are reported, and one column is still built. Eleven idents are cut
    // to ten columns. Prompts that do not match the idents in number are reported and ignored, and
    // the columns stay.
    const std::vector<Case> cases = {
        {"labels match idents", 3, 2, 0, 2, ""},
        {"one ident for two column labels", 3, 1, 0, 1,
         "The number of Idents and Labels do not match in Matrix\n"
         "The first Label identifies is assigned to the box itself\n"
         "The remaining Labels must match Idents one for one\n"
         "Ident   0 :   I0\nLabel   0 :   L0\nLabel   1 :   L1\nLabel   2 :   L2\n"},
        {"more than ten columns", 12, 11, 0, 10,
         "Too many columns in Matrix.\nThe maximal number of columns in a Matrix is: 10\n"},
        {"prompts not one per ident", 3, 2, 1, 2,
         "Illegal number of Prompts in Matrix. The number of Prompts and Idents must be equal.\n"
         "The Prompts are ignored.\nPrompt  0 :   P0\nIdent   0 :   I0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        WdTextList labels, idents, prompts;
        for (int i = 0; i < c.labels; ++i) labels.push_back("L" + std::to_string(i));
        for (int i = 0; i < c.idents; ++i) idents.push_back("I" + std::to_string(i));
        for (int i = 0; i < c.prompts; ++i) prompts.push_back("P" + std::to_string(i));
        // Set up by hand instead of through matrix(), because the prompts must be in place before
        // the columns are built.
        WdMenuItem* m = WdMenuItemNew(dialog, WD_IT_MATRIX, 0);
        m->label = labels;
        m->ident = idents;
        m->prompt = prompts;
        WdMatrixBuildColumns(m);
        auto* d = m->Data<WdMatrixData>();
        EXPECT_EQ(d->columns, c.columns);
        for (int i = 0; i < d->columns; ++i) ASSERT_NE(d->fields[static_cast<std::size_t>(i)], nullptr);
        if (d->columns > 1) {
            // L0 belongs to the box and L1 to column 0, so column 1 has L2.
            EXPECT_EQ(d->fields[1]->label, WdTextList{"L2"});
        }
        // Must run before messages(), which empties the list. The empty text asks only whether
        // some error was delivered.
        const bool as_error = delivered_as(kWdMsgError, "");
        std::string got = messages();
        if (*c.message) {
            EXPECT_NE(got.find(c.message), std::string::npos) << got;
            EXPECT_TRUE(as_error) << got;
        } else {
            EXPECT_EQ(got, "");
        }
    }
}

TEST_F(SelTypes, MatrixEditing) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> rows;
        const char* input;
        std::vector<int> results;
        std::vector<std::string> after;
        const char* message;
    };
    // INSERT-BEFORE and OVERWRITE first locate a row and then take values: OVER C X Y replaces C
    // with X and appends Y, as no row follows. The position lasts for one input, so Y after "( INS
    // B X )" goes to the bottom. GROUP 10 1 -3 runs 10, 7, 4, 1 but is stored upwards.
    const std::vector<Case> cases = {
        {"rows in parentheses", "INTEGER", {}, "( 1 2 3 )", {4, 4, 4, 4, 5}, {"1", "2", "3"}, ""},
        {"one value completes", "TEXT", {"A"}, "B", {5}, {"A", "B"}, ""},
        {"insert before a located row", "TEXT", {"A", "B", "C"}, "( INS B X Y )", {4, 4, 4, 4, 4, 5},
         {"A", "X", "Y", "B", "C"}, ""},
        {"the next input after an insertion goes to the bottom", "TEXT", {"A", "B", "C"}, "( INS B X ) Y",
         {4, 4, 4, 4, 5, 5}, {"A", "X", "B", "C", "Y"}, ""},
        {"overwrite past the last row appends", "TEXT", {"A", "B", "C"}, "( OVER C X Y )",
         {4, 4, 4, 4, 4, 5}, {"A", "B", "X", "Y"}, ""},
        {"overwrite located by abbreviation", "TEXT", {"Alpha", "Beta"}, "( OVER AL X )", {4, 4, 4, 4, 5},
         {"X", "Beta"}, ""},
        {"exclude by wildcard", "TEXT", {"A1", "A2", "B1"}, "( EXCL A* )", {4, 4, 4, 5}, {"B1"}, ""},
        {"only", "TEXT", {"A", "B"}, "( ONLY X Y )", {4, 4, 4, 4, 5}, {"X", "Y"}, ""},
        {"group upwards", "INTEGER", {}, "GROUP 10 1 -3", {4, 4, 4, 5}, {"1", "4", "7", "10"}, ""},
        {"group step leading away", "INTEGER", {}, "GROUP 1 10 -1", {4, 4, 4, 3}, {},
         "The group STEP value: -1 will create an infinite number of values\nGroup FROM: 1    Group TO: 10\n"},
        {"group TO equal to FROM", "REAL", {}, "GROUP 2 2", {4, 4, 3}, {},
         "The group TO value: 2 must be different from the group  FROM value: 2\n"},
        {"insert into an empty matrix", "TEXT", {}, "INSERT-BEFORE", {3}, {},
         "Cannot select a value, there is none available.\n"},
        {"locating by an ambiguous pattern", "TEXT", {"A1", "A2", "B"}, "( INS A*", {4, 4, 3},
         {"A1", "A2", "B"},
         "Ambiguous match:   A*\n"},
        {"value of the wrong type", "INTEGER", {}, "( 1.5", {4, 3}, {}, "1.5 is not a whole number.\n"},
        {"parenthesis after the first input", "TEXT", {}, "INCLUDE (", {4, 3}, {},
         "Paranthesis cannot be set after first input.\n"},
        {"list of an empty matrix", "TEXT", {}, "LIST", {4}, {}, "No values have been entered."},
        {"abandon", "TEXT", {"A"}, "( ONLY X ..", {4, 4, 4, 5}, {"X"}, ""},
    };
    // A matrix changes as values are typed. "( ONLY X .." therefore leaves X in place of A,
    // whereas the list box goes back to its earlier selection on the same input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        WdMenuItem* m = matrix({"Values", "Value"}, {"Vals"}, {c.type});
        auto* d = m->Data<WdMatrixData>();
        d->values[0] = c.rows;
        // rows must agree with the length of the column, since the data is written here directly
        // and not through the item's own input.
        d->rows = static_cast<int>(c.rows.size());
        delivered().clear();
        EXPECT_EQ(type(m, c.input), c.results);
        EXPECT_EQ(column(m, 0), c.after);
        std::string got = messages();
        if (*c.message) {
            EXPECT_NE(got.find(c.message), std::string::npos) << got;
        } else {
            EXPECT_EQ(got, "");
        }
    }
}

TEST_F(SelTypes, MatrixRowsOfSeveralColumns) {
    WdMenuItem* m = matrix({"Spectrum", "Name", "Hs"}, {"Names", "Heights"}, {"TEXT", "REAL"});
    // Words fill a row from left to right before the next row starts: Sea and 2.5 make the first
    // row, Swell and 1.5 the second.
    EXPECT_EQ(type(m, "( Sea 2.5 Swell 1.5 )"), (std::vector<int>{4, 4, 4, 4, 4, 5}));
    EXPECT_EQ(column(m, 0), (std::vector<std::string>{"Sea", "Swell"}));
    EXPECT_EQ(column(m, 1), (std::vector<std::string>{"2.5", "1.5"}));
    // A row is removed only when every column matches.
    EXPECT_EQ(type(m, "EXCLUDE Sea 1.5"), (std::vector<int>{4, 4, 5}));
    // Sea matches the first row and 1.5 the second, but no row matches both, so both stay. The
    // input still completes with 5 and is not refused.
    EXPECT_EQ(column(m, 0).size(), 2U);
    // S* matches both names, and 2.50 equals 2.5 as a number, so only the Sea row goes.
    EXPECT_EQ(type(m, "EXCLUDE S* 2.50"), (std::vector<int>{4, 4, 5}));
    EXPECT_EQ(column(m, 0), std::vector<std::string>{"Swell"});

    type(m, "LIST");
    std::string listing = messages();
    // The heading and the row are padded to the same width, so the second column starts ten
    // characters in on both lines.
    EXPECT_NE(listing.find("Name      Hs"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Swell     1.5"), std::string::npos) << listing;

    MatrixItemToAi(m);
    // Each column is sent under its own ident and in its own type, so the heights come back as
    // reals although the matrix holds them as text.
    EXPECT_EQ(get_texts("Names"), std::vector<std::string>{"Swell"});
    std::vector<float> reals;
    std::int32_t n = 0;
    ASSERT_EQ(WdAiGetRvc("Heights", reals, n), 0);
    EXPECT_EQ(reals, std::vector<float>{1.5F});
}

TEST_F(SelTypes, MatrixExchange) {
    WdMenuItem* m = matrix({"Spectrum", "Name", "Hs"}, {"Names", "Heights"}, {"TEXT", "REAL"});
    MatrixItemToAi(m);
    EXPECT_EQ(WdAiGetTypeName("Names"), WdText("UND"));
    EXPECT_EQ(WdAiGetTypeName("Heights"), WdText("UND"));

    put_texts("Names", {"A", "B"});
    // Three heights against two names give the length error; the same array is sent again further
    // down with a count of 2.
    float h[] = {1.0F, 2.0F, 3.0F};
    WdAiPutRvc("Heights", h, 3);
    MatrixAiToItem(m);   // without AppDef nothing is taken
    EXPECT_EQ(m->Data<WdMatrixData>()->rows, 0);
    m->app_def = 1;
    delivered().clear();
    MatrixAiToItem(m);
    EXPECT_TRUE(delivered_as(kWdMsgError, "Error in Matrix: Spectrum.     Ident: Heights\n"
                                          "All columns in a matrix must have same length"));
    // The first column sets the number of rows. The column of another length is not cut to fit:
    // its cells stay blank while the names are kept.
    EXPECT_EQ(column(m, 0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(column(m, 1), (std::vector<std::string>{"", ""}));

    WdAiPutRvc("Heights", h, 2);
    MatrixAiToItem(m);
    // Values taken from the buffer are turned into text, and a whole real gets a decimal: 1 is
    // held as 1.0.
    EXPECT_EQ(column(m, 1), (std::vector<std::string>{"1.0", "2.0"}));
}

TEST_F(SelTypes, MatrixJournal) {
    WdMenuItem* m = matrix({"Spectrum", "Name", "Hs"}, {"Names", "Heights"}, {"TEXT", "REAL"});
    auto* d = m->Data<WdMatrixData>();
    d->values[0] = {"Sea", "Long swell"};
    d->values[1] = {"2.5", "1"};
    d->rows = 2;
    WdItemTypeFind(WD_IT_MATRIX)->journal(m);
    delivered().clear();
    WdJnlShowInput();
    std::string j = messages();
    // The rows are written as one ONLY input, which replaces the rows present when it is read
    // back, where INCLUDE would add to them.
    EXPECT_NE(j.find("( ONLY"), std::string::npos) << j;
    // Text columns are two wider than their longest value; columns are joined by three blanks.
    EXPECT_NE(j.find("Sea              2.5"), std::string::npos) << j;
    // The value with a blank is written in quotes, so that it reads back as one value.
    EXPECT_NE(j.find("'Long swell'     1"), std::string::npos) << j;
    EXPECT_NE(j.find(")"), std::string::npos) << j;
}

// Every interval of a Bounds list reaches the matrix's column fields, one per column; an input
// field is bounded by the first interval of its list only.
TEST_F(SelTypes, BoundsListFromTheMenuDescription) {
    // The process number in the name keeps test runs going on at the same time from sharing the
    // file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("seltypes_bounds_" + std::to_string(::getpid()) + ".men");
    // The stream is a temporary object, closed at the end of this statement, so the whole text is
    // in the file before it is loaded.
    std::ofstream(file) << "P:\n"
                           "MenuBar { PullDownMenu \"M\" { RefCopy DialogBox Bnd } }\n"
                           "Bnd: { DialogBox \"Bounded\"\n"
                           "  { Matrix (\"Sea states\", \"N\", \"Hs\", \"Tp\") Ident (\"Ns\", \"Hss\", \"Tps\")\n"
                           "      Type (\"Integer\", \"Real\", \"Double\") Bounds ([1:10], <0:*, [2:25])\n"
                           "    Integer \"Count\" Ident \"Count\" Bounds ([0:10], [20:30])\n"
                           "  } }\n";
    // Turns a stop during loading into an exception, which gtest reports as a failure of this
    // test. Both this and the file argument must be set before the load.
    SetStopHandler([](std::int32_t code) { throw code; });
    SetKnownArg("MENUFILE", file.string());
    ASSERT_NE(WdLoadMenuDescription(WdMainItem()), nullptr);
    std::filesystem::remove(file);
    // The dialog is found under its reference name Bnd, not under its label "Bounded".
    WdMenuItem* bounded = WdDialogFind("Bnd");
    ASSERT_NE(bounded, nullptr);
    // Children follow the order of the description: the matrix first, then the Integer field.
    WdMenuItem* m = bounded->child;
    ASSERT_EQ(m->type, WD_IT_MATRIX);
    WdMenuItem* count = m->next;
    ASSERT_EQ(count->type, WD_IT_INPUTFIELD);

    WdAttrValue v;
    ASSERT_EQ(WdMenuItemGetAttrib(m, WD_A_BOUNDS, v), 1);
    ASSERT_EQ(v.intervals.size(), 3U);
    // The two bounds carry separate kinds. For <0:* the lower kind is 1, the exclusive limit that
    // the message below words as "> 0", and the upper kind is 0, with no limit.
    EXPECT_EQ(v.intervals[1].lower_kind, 1);
    EXPECT_EQ(v.intervals[1].upper_kind, 0);
    EXPECT_EQ(v.intervals[2].lower, 2.0);

    struct Case {
        const char* name;
        WdMenuItem* item;
        const char* input;
        std::vector<int> results;
        const char* message;
    };
    const std::vector<Case> cases = {
        // 20.5 is outside the first column's interval, 25 only inside the third's
        {"a row inside each column's own interval", m, "( 10 20.5 25 )", {4, 4, 4, 4, 5}, ""},
        {"first column", m, "( 11", {4, 3}, "N: 11 is too large. It must be >= 1 and <= 10.\n"},
        {"second column", m, "( 1 0", {4, 4, 3}, "Hs: 0 is too small. It must be > 0.\n"},
        {"third column below", m, "( 1 1 1", {4, 4, 4, 3}, "Tp: 1 is too small. It must be >= 2 and <= 25.\n"},
        {"third column above", m, "( 1 1 26", {4, 4, 4, 3}, "Tp: 26 is too large. It must be >= 2 and <= 25.\n"},
        {"input field inside its first interval", count, "5", {5}, ""},
        {"input field, the second interval does not count", count, "25", {3},
         "Count: 25 is too large. It must be >= 0 and <= 10.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These cases share their items, unlike the other tables. A refused word such as 11 in "(
        // 11" leaves the parenthesis open, so the input is abandoned before the next case starts.
        type(c.item, "..");
        delivered().clear();
        EXPECT_EQ(type(c.item, c.input), c.results);
        // The whole text is compared, so the accepted cases also show that no message is
        // delivered.
        EXPECT_EQ(messages(), c.message);
    }
    // Only the row of the first case is left. The rows begun in the refused cases, such as 1 1 26,
    // leave nothing in the third column.
    EXPECT_EQ(column(m, 2), std::vector<std::string>{"25"});
}

// ---------------------------------------------------------------- PFListBox

TEST_F(SelTypes, ParameterListBox) {
    WdMenuItem* p = WdMenuItemNew(dialog, WD_IT_PFLISTBOX, 0);
    p->label = {"Parameter Values"};
    p->ident = {"Params"};
    WdMenuItemSetAttrib(p, WD_A_TYPE, WdAttrValue::Int(WD_FT_REAL));
    put_texts("Params", {"Hs", "Tp", "Gamma", "Sigma"});
    PFListBoxVecAiToItem(p);
    auto* d = p->Data<WdPFListBoxData>();
    // The four texts become the names of the entries, and each value starts as six blanks. Values
    // still blank are sent as type UND.
    EXPECT_EQ(d->values, std::vector<std::string>(4, "      "));
    // Names and values use the same key, so the names have to be cleared before the values are
    // sent under it.
    AICLBF();
    PFListBoxItemToAi(p);
    EXPECT_EQ(WdAiGetTypeName("Params"), WdText("UND"));

    // Without Select the values are typed in order; the last one completes the item.
    EXPECT_EQ(type(p, "3.5 12 3.3 0.07"), (std::vector<int>{4, 4, 4, 5}));
    PFListBoxItemToAi(p);
    std::vector<float> v;
    std::int32_t n = 0;
    ASSERT_EQ(WdAiGetRvc("Params", v, n), 0);
    EXPECT_EQ(v, (std::vector<float>{3.5F, 12.0F, 3.3F, 0.07F}));
    EXPECT_EQ(type(p, "x"), std::vector<int>{3});
    EXPECT_EQ(type(p, ".."), std::vector<int>{5});

    // With Select an entry is chosen by abbreviation and only it is edited.
    p->select = 1;
    // GA finds Gamma by abbreviation, whatever the case of the letters. One value then completes
    // the input, and only 3.3 changes, to 2.0.
    EXPECT_EQ(type(p, "GA 2.0"), (std::vector<int>{4, 5}));
    EXPECT_EQ(d->values, (std::vector<std::string>{"3.5", "12", "2.0", "0.07"}));
    EXPECT_EQ(type(p, "X"), std::vector<int>{3});
    EXPECT_NE(messages().find("Input: X does not match alternative list.\n"), std::string::npos);

    // With AppDef, three values for four names is an error and the names are dropped.
    p->app_def = 1;
    float three[] = {1.0F, 2.0F, 3.0F};
    WdAiPutRvc("Params", three, 3);
    // Takes the three values first. The buffer is then emptied and the names are put under the
    // same key, so the lengths can only be compared when PFListBoxVecAiToItem reads the names.
    PFListBoxAiToItem(p);
    AICLBF();
    put_texts("Params", {"Hs", "Tp", "Gamma", "Sigma"});
    delivered().clear();
    PFListBoxVecAiToItem(p);
    EXPECT_TRUE(delivered_as(kWdMsgError, "Error in PFListBox: Parameter Values.     Ident: Params\n"
                                          "All columns in a PFListBox must have same length"));
    EXPECT_TRUE(d->names.empty());
}

// ---------------------------------------------------------------- Selection

struct SelCalls {
    static std::vector<std::string>& actions() {
        static std::vector<std::string> a;
        return a;
    }
    static std::vector<std::string>& objects() {
        static std::vector<std::string> o;
        return o;
    }
};

class SelectionItems : public SelTypes {
protected:
    void SetUp() override {
        // Runs first because it resets the types and the tree and creates the dialog that the
        // items below are attached to.
        SelTypes::SetUp();
        SelCalls::actions().clear();
        SelCalls::objects().clear();
        // The plus sign turns the lambda into a plain function pointer, from which WdRoutine is
        // made.
        WdCbkRegistry(WdRoutine(+[](std::string_view action, std::int32_t& status) {
                          SelCalls::actions().push_back(std::string(action));
                          std::vector<WdText> v;
                          std::int32_t n = 0;
                          std::string objs;
                          if (WdAiGetTvc("Objs", v, n) == 0)
                              for (const WdText& t : v) objs += (objs.empty() ? "" : " ") + t.value_or("");
                          // An empty text is recorded when "Objs" cannot be read, which keeps the
                          // two lists in step.
                          SelCalls::objects().push_back(objs);
                          // The action text joins the item's own text and the button's, as in
                          // "Curv+List". For that one the callback answers with objects and one
                          // mark for each: 1, 0, 1 marks X1 and X3.
                          if (action.find("+List") != std::string::npos) {
                              std::vector<WdText> these = {std::string("X1"), std::string("X2"),
                                                           std::string("X3")};
                              WdAiPutTvc("ShowThese", these.data(), 3);
                              std::int32_t marks[] = {1, 0, 1};
                              WdAiPutIvc("ShowSelect", marks, 3);
                          }
                          status = 0;
                      }),
                      "SelCbk", 2);
        sel = WdMenuItemNew(dialog, WD_IT_SELECTION, 0);
        sel->label = {"Curves"};
        sel->act_txt = "Curv";
        sel->cbk_acc = "SelCbk";
        // The action text and callback are set before this call, which makes the buttons. The
        // object list is added afterwards, so it follows them among the children.
        EXPECT_EQ(WdItemSetAction(sel, {"Include", "exclude", "List", "Clear"}), 1);
        objects = mlist(4, {"A1", "A2", "B1"}, {}, sel);
        delivered().clear();
    }
    WdMenuItem* sel = nullptr;
    WdMenuItem* objects = nullptr;
};

TEST_F(SelectionItems, ActionMakesOperationButtons) {
    WdTextList labels;
    // Stops at the first child that is not a push button, which is the object list. The labels
    // come out in standard spelling, so "exclude" has become Exclude.
    for (WdMenuItem* c = sel->child; c && c->type == WD_IT_PUSHBUTTON; c = c->next) {
        labels.push_back(*c->Label());
        EXPECT_EQ(c->act_txt, "+" + *c->Label());
        EXPECT_EQ(c->cbk_acc, WdText("SelCbk"));
    }
    EXPECT_EQ(labels, (WdTextList{"Include", "Exclude", "List", "Clear"}));
    EXPECT_EQ(WdSelectionObjectItem(sel), objects);

    WdMenuItem* other = WdMenuItemNew(dialog, WD_IT_SELECTION, 0);
    EXPECT_EQ(WdItemSetAction(other, {"Include", "Remove"}), 0);
    EXPECT_TRUE(delivered_as(kWdMsgError, "Illegal Action label: Remove   in Selection item\n"));
}

TEST_F(SelectionItems, OperationsRunTheirButtons) {
    std::vector<std::string> echo;
    // An operation that takes no objects runs at once and completes.
    EXPECT_EQ(type(sel, "CL", &echo), std::vector<int>{5});
    EXPECT_EQ(echo, std::vector<std::string>{"CLEAR"});
    ASSERT_EQ(SelCalls::actions().size(), 1U);
    EXPECT_NE(SelCalls::actions()[0].find("Curv+Clear"), std::string::npos) << SelCalls::actions()[0];

    // An operation word, then objects given to the object item; performing presses the button.
    EXPECT_EQ(type(sel, "E A*"), (std::vector<int>{4, 5}));
    // Typing objects only records the operation as pending. The callback runs in
    // WdSelectionPerform, after the selected objects have been put under "Objs", where A* has
    // become A1 A2.
    EXPECT_EQ(sel->Data<WdSelectionData>()->pending, WD_SO_EXCLUDE);
    EXPECT_EQ(WdSelectionPerform(sel), 0);
    ASSERT_EQ(SelCalls::actions().size(), 2U);
    EXPECT_NE(SelCalls::actions()[1].find("Curv+Exclude"), std::string::npos);
    EXPECT_EQ(SelCalls::objects()[1], "A1 A2");
    EXPECT_TRUE(WdSelectionComplete(sel));

    // Objects without an operation word go to Include.
    EXPECT_EQ(type(sel, "B1"), std::vector<int>{5});
    // Include is used although Exclude was the last operation, so the earlier one does not carry
    // over.
    EXPECT_EQ(sel->Data<WdSelectionData>()->pending, WD_SO_INCLUDE);
    WdSelectionPerform(sel);
    EXPECT_NE(SelCalls::actions()[2].find("Curv+Include"), std::string::npos);
}

TEST_F(SelectionItems, Parentheses) {
    EXPECT_EQ(type(sel, "( INCLUDE"), (std::vector<int>{4, 4}));
    // A second start is accepted and ignored, and the parenthesis stays open until ")" is typed.
    // Until then the item is not complete, and ")" is the first value offered.
    EXPECT_EQ(type(sel, "("), std::vector<int>{4});
    EXPECT_TRUE(delivered_as(kWdMsgInfo, "Repeated use of selection start: ( ignored.\n"));
    EXPECT_FALSE(WdSelectionComplete(sel));
    EXPECT_EQ(WdItemTypeFind(WD_IT_SELECTION)->current_values(sel)[0], ")");
    EXPECT_EQ(type(sel, ")"), std::vector<int>{5});
    EXPECT_TRUE(WdSelectionComplete(sel));

    delivered().clear();
    EXPECT_EQ(type(sel, "INCLUDE ("), (std::vector<int>{4, 3}));
    // The helper flushes a refusal as an error, but this text arrives as a warning, so the item
    // delivers it itself.
    EXPECT_TRUE(delivered_as(kWdMsgWarning, "Selection start: ( cannot be set after first input.\n"));
}

TEST_F(SelectionItems, ListShowsTheApplicationsMarks) {
    EXPECT_EQ(type(sel, "LIST A*"), (std::vector<int>{4, 5}));
    delivered().clear();
    WdSelectionPerform(sel);
    std::string shown = messages();
    EXPECT_NE(shown.find("Available values (selected values are shown in parentheses):\n"), std::string::npos);
    // The listing comes from the application's answer in ShowThese and ShowSelect, not from A1 and
    // A2 as typed. X2 has the mark 0 and is shown without parentheses.
    EXPECT_NE(shown.find("(X1)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(X3)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("(X2)"), std::string::npos) << shown;
    // Listing counts as no change, even though the callback has run.
    EXPECT_TRUE(WdSelectionNothingModified(sel));
}

TEST_F(SelectionItems, HelpListsTheOperations) {
    WdItemTypeFind(WD_IT_SELECTION)->help(sel, std::nullopt);
    std::string h = messages();
    EXPECT_NE(h.find(" Curves "), std::string::npos);
    // Include stands for objects given without a word, so its description appears twice. An
    // operation that the Action list does not name, such as INTERSECT, is left out of the help.
    EXPECT_NE(h.find("INCLUDE   <objects>  Include <objects> in the current selection.\n"
                     "     <objects>            Include <objects> in the current selection.\n"),
              std::string::npos) << h;
    EXPECT_NE(h.find("CLEAR                Clear the current selection."), std::string::npos);
    EXPECT_EQ(h.find("INTERSECT"), std::string::npos);
}

}  // namespace
}  // namespace quillane
