// States and flags: the store, the refreshes a change causes, the requests of a callback and
// the tests that make items active, visible and sensitive.
#include "wendix/model/conditions.h"

#include <gtest/gtest.h>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "testtypes.h"
#include "wendix/buffers/buffers.h"

namespace quillane {
namespace {

using testing_support::make;

// The two counters stand outside the fixture because the refresh hooks are lambdas without
// captures and could not reach its members.
int main_refreshes = 0;
int toolbar_refreshes = 0;

// Each test gets a fresh item tree under a new root, the condition store at its start values, and
// refresh hooks that merely count. Tests then build the items they need, change states or flags,
// and look either at the counters or at what the item tests answer.
class ConditionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(6, nstars, mstaru);
        testing_support::capture_messages();
        testing_support::register_test_types();
        BfResetAll();
        WdItemsResetForTests();
        WdCondResetForTests();
        WdCondInit();
        WdCreateRoot();
        // The main item is fetched after WdCreateRoot, and the counting hook is put on that new
        // item, so neither step can move ahead of it.
        main = WdMainItem();
        main->ops.refresh = [](WdMenuItem*) { ++main_refreshes; return 0; };
        WdSetToolBarRefreshHook([] { ++toolbar_refreshes; });
        // Zeroed last, so that nothing done during set-up is counted.
        main_refreshes = toolbar_refreshes = 0;
    }
    // A tree whose items test "EquSolv" (states), "Spectra" (flags) and, on a tool bar,
    // "TimeDom".
    void BuildTestedNames() {
        WdMenuItem* bar = make(main, WD_IT_MENUBAR);
        make(bar, WD_IT_LABEL)->if_app_state = {"EquSolv"};
        make(bar, WD_IT_LABEL)->if_flag = {"Spectra"};
        WdMenuItem* button = make(bar, WD_IT_PUSHBUTTON);
        // The button's own state is collected, but the walk does not go below a push button, so
        // "Hidden" on its label must not turn up.
        button->if_app_state = {"Fatigue"};
        make(button, WD_IT_LABEL)->if_app_state = {"Hidden"};   // below a push button
        make(main, WD_IT_TOOLBAR)->if_app_state = {"TimeDom"};
        // The names are gathered from the tree as it stands now, so this comes after all the items
        // have been made.
        WdCollectCondNames(main);
    }
    WdMenuItem* main = nullptr;
};

TEST_F(ConditionsTest, StartValuesAndCaseBlindSets) {
    EXPECT_EQ(WdCurrentState(), WdText("None"));
    EXPECT_EQ(WdAppFlags(), WdTextList{"AlwaysActive"});
    EXPECT_TRUE(WdAppStates().empty());
    // "EQUSOLV" differs from the first name only in letter case and is dropped; the spelling added
    // first is the one kept. The removal below matches "secstat" to "SecStat" in the same way.
    const std::string names[] = {"EquSolv", "EQUSOLV", "SecStat"};
    WdAddAppStates(3, names, nullptr);
    EXPECT_EQ(WdAppStates(), (WdTextList{"EquSolv", "SecStat"}));
    const std::string gone[] = {"secstat"};
    WdRemoveAppStates(1, gone, nullptr);
    EXPECT_EQ(WdAppStates(), WdTextList{"EquSolv"});
}

TEST_F(ConditionsTest, CollectsTestedNamesNotBelowPushButtons) {
    BuildTestedNames();
    EXPECT_EQ(WdStatesInUse(), (WdTextList{"EquSolv", "Fatigue", "TimeDom"}));
    EXPECT_EQ(WdFlagsInUse(), WdTextList{"Spectra"});
    // The first two names are in the list although no item of this tree tests them; "TimeDom"
    // comes from the tool bar item and is also among the states in use.
    EXPECT_EQ(WdToolBarStates(), (WdTextList{"NoLinemodeToolbar", "NoClipboardToolbar", "TimeDom"}));
}

TEST_F(ConditionsTest, OnlyChangesOfTestedNamesRefresh) {
    BuildTestedNames();
    WdMenuItem* caller = make(main, WD_IT_PUSHBUTTON);
    // The rows build on each other and must keep their order: "EQUSOLV" causes no refresh only
    // because the row before has set "EquSolv", and the removal works on that same state. The last
    // two columns are the refreshes expected from that row alone.
    const struct {
        const char* what;
        std::string name;
        bool add;
        bool flag;
        int main, toolbar;
    } cases[] = {
        {"untested state", "Untested", true, false, 0, 0},
        {"tested state", "EquSolv", true, false, 1, 0},
        {"same state in other case", "EQUSOLV", true, false, 0, 0},
        {"tool-bar state", "TimeDom", true, false, 1, 1},
        {"remove tested state", "equsolv", false, false, 1, 0},
        {"tested flag", "Spectra", true, true, 1, 0},
        {"untested flag", "Other", true, true, 0, 0},
    };
    for (const auto& c : cases) {
        main_refreshes = toolbar_refreshes = 0;
        // The conditional picks one of two functions and then calls it, which works because adding
        // and removing take the same arguments.
        if (c.flag) (c.add ? WdAddAppFlags : WdRemoveAppFlags)(1, &c.name, caller);
        else (c.add ? WdAddAppStates : WdRemoveAppStates)(1, &c.name, caller);
        EXPECT_EQ(main_refreshes, c.main) << c.what;
        EXPECT_EQ(toolbar_refreshes, c.toolbar) << c.what;
    }
    // Without the calling item the main window is not refreshed.
    main_refreshes = 0;
    const std::string fatigue = "Fatigue";
    // "Fatigue" is a tested name and not yet set, so the missing calling item is the only reason
    // for no refresh.
    WdAddAppStates(1, &fatigue, nullptr);
    EXPECT_EQ(main_refreshes, 0);
}

TEST_F(ConditionsTest, ActiveByStateAppStateFlagAndValidation) {
    WdMenuItem* item = make(main, WD_IT_LABEL);
    item->if_state = {"Open"};
    EXPECT_TRUE(WdItemIsActive(item)) << "any IfState passes while the state is None";
    // Once a real state is set, IfState has to match it; "OPEN" below matches "Open", as letter
    // case is ignored.
    WdSetState(std::string("Closed"), nullptr);
    EXPECT_FALSE(WdItemIsActive(item));
    WdSetState(std::string("OPEN"), nullptr);
    EXPECT_TRUE(WdItemIsActive(item));

    // The conditions add up: the IfState test still passes here, yet the item is inactive until
    // its application state is set as well.
    item->if_app_state = {"EquSolv"};
    EXPECT_FALSE(WdItemIsActive(item)) << "no application state set";
    const std::string equ = "EquSolv";
    WdAddAppStates(1, &equ, nullptr);
    EXPECT_TRUE(WdItemIsActive(item));

    // "AlwaysActive" is among the flags from the start, so this condition passes without any flag
    // being added.
    item->if_flag = {"AlwaysActive"};
    EXPECT_TRUE(WdItemIsActive(item));
    // Validation 0 makes the item inactive, insensitive and invisible at once, although its state
    // and flag conditions still hold.
    item->validate = 1;
    item->validation = 0;
    EXPECT_FALSE(WdItemIsActive(item));
    EXPECT_FALSE(WdItemIsSensitive(item));
    EXPECT_FALSE(WdItemIsVisible(item));
    item->validation = 1;
    EXPECT_TRUE(WdItemIsVisible(item)) << "only the value 0 hides";
    // Validation is moved off 0 first, so that the obsolete mark alone makes the item inactive.
    // The last check confirms this: with the same -1 the item is active while a command file is
    // read.
    item->validation = -1;
    item->obsolete = 1;
    EXPECT_FALSE(WdItemIsActive(item));
    WdCondSetReadingCommandFile(true);
    EXPECT_TRUE(WdItemIsActive(item)) << "old command files keep working";
    WdCondSetReadingCommandFile(false);
}

TEST_F(ConditionsTest, VisibilityByParentAndType) {
    WdMenuItem* dialog = make(main, WD_IT_DIALOGBOX);
    WdMenuItem* box = make(dialog, WD_IT_RADIOBOX);
    WdMenuItem* on = make(box, WD_IT_RADIOBUTTON);
    WdMenuItem* off = make(box, WD_IT_RADIOBUTTON);
    // With "on" selected, items below "on" are visible and those below "off" are not.
    WdItemSetSelected(box, on);
    WdMenuItem* under_on = make(on, WD_IT_LABEL);
    WdMenuItem* under_off = make(off, WD_IT_LABEL);
    // A push button with line set is hidden directly under the main item but visible inside a
    // dialog box; a pull-down with line set is hidden under the main item too.
    WdMenuItem* line_button = make(main, WD_IT_PUSHBUTTON);
    line_button->line = 1;
    WdMenuItem* dialog_button = make(dialog, WD_IT_PUSHBUTTON);
    dialog_button->line = 1;
    WdMenuItem* pulldown = make(main, WD_IT_PULLDOWN);
    pulldown->line = 1;

    EXPECT_TRUE(WdItemIsVisible(under_on));
    EXPECT_FALSE(WdItemIsVisible(under_off));
    EXPECT_FALSE(WdItemIsVisible(line_button));
    EXPECT_TRUE(WdItemIsVisible(dialog_button));
    EXPECT_FALSE(WdItemIsVisible(pulldown));

    dialog_button->disabled = 1;
    EXPECT_FALSE(WdItemIsSensitive(dialog_button));
    // The label is visible, yet it cannot be picked until it has a pick callback.
    EXPECT_FALSE(WdItemIsPickable(under_on));
    under_on->cbk_pck = "PICK";
    EXPECT_TRUE(WdItemIsPickable(under_on));
}

TEST_F(ConditionsTest, RequestsJoinOneKeyAndLeaveTheOpposite) {
    // Requests are entries in the data buffer, so they are read from there and not from the store
    // of states and flags.
    auto texts = [](const char* key) {
        std::int32_t count = 0;
        int status = 0;
        WdTextList out;
        auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
        if (status == 0 && v)
            for (const WdText& t : *v) out.push_back(t.value_or(""));
        return out;
    };
    WdReqClrAppFlag(std::string("Spectra"));
    WdReqClrAppFlag(std::string("Curves"));
    EXPECT_EQ(texts("ClrAppFlag"), (WdTextList{"Spectra", "Curves"}));
    // Three rules in a row: setting "Spectra" takes it out of ClrAppFlag and leaves "Curves", the
    // repeat in capitals adds nothing, and a blank name is ignored.
    WdReqSetAppFlag(std::string("Spectra"));
    WdReqSetAppFlag(std::string("SPECTRA"));
    WdReqSetAppFlag(std::string("   "));
    EXPECT_EQ(texts("SetAppFlag"), WdTextList{"Spectra"});
    EXPECT_EQ(texts("ClrAppFlag"), WdTextList{"Curves"});
    WdReqSetAppFlag(std::string("Curves"));
    EXPECT_FALSE(WdAiPresent("ClrAppFlag")) << "the only name left is removed with the key";

    // A key marked undefined takes the request.
    WdAiSetUndef("SetAppState");
    WdReqSetAppState(std::string("EquSolv"));
    EXPECT_EQ(texts("SetAppState"), WdTextList{"EquSolv"});
}

}  // namespace
}  // namespace quillane
