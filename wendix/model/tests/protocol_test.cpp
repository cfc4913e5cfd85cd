// The callback protocol end to end: a dialog built in code, a registered test callback that
// works through the bridge routines as the application does, and the requests it leaves.
#include "wendix/model/protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "testtypes.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/bridge.h"
#include "wendix/model/conditions.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

using testing_support::data;
using testing_support::Delivered;
using testing_support::delivered;
using testing_support::make;

// Drives item events through the callback protocol and checks the calls made, the messages
// delivered and the state left behind. A test puts the application's part into bodies under a
// registered name and sets that name on an item; the event then reaches the template callback,
// which records the call and runs the body. Bodies answer as an application does, by reading and
// leaving entries through the bridge routines. The records and bodies are globals, so SetUp has to
// clear them and build a new dialog before each test.
struct Call {
    std::string name;
    std::string action;
    bool operator==(const Call&) const = default;
};

// The application side: each registered name runs the body the test gives it.
std::vector<Call> calls;
// Many bodies refer to local variables of the test that set them, so an entry must not be run
// after that test has ended.
std::map<std::string, std::function<int(const std::string&)>> bodies;

// A plain routine carries no data of its own, so the name is a template argument: each name gets a
// separate routine that knows which body to run.
template <const char* Name>
void callback(std::string_view action, std::int32_t& status) {
    std::string a = WdStrTrimFixed(action);
    // The call is recorded before its body runs, so the list keeps the order in which the
    // callbacks were entered.
    calls.push_back({Name, a});
    // A name without a body succeeds with status 0. Without the count() test, operator[] would
    // insert an empty function, and calling that throws.
    status = bodies.count(Name) ? bodies[Name](a) : 0;
}
// The names are arrays with static storage because a string literal cannot be a template argument.
constexpr char kFirst[] = "TESTCBK";
constexpr char kSecond[] = "TESTCBK2";
constexpr char kThird[] = "TESTCBK3";

// Thrown by the end_program hook, so that the end of the program unwinds to the test instead of
// stopping the test run.
struct ProgramEnded {};

// A callback body that issues the messages, each flushed with its kind, and returns the result.
std::function<int(const std::string&)> Issuing(std::vector<Delivered> said, int result) {
    // Both values are copied into the function, which is run after the arguments of Issuing are
    // gone.
    return [said, result](const std::string&) {
        for (const Delivered& d : said) {
            WdMsgQueue(d.text);
            // Flushing after each message keeps them apart, each with its own kind; queued
            // together they would go out as one.
            WdMsgFlush(d.kind, 0);
        }
        return result;
    };
}

std::string get_text(const char* key, std::int32_t& status) {
    // The 20 blanks are the fixed-length area XSGTXT writes into, and the unused ones are trimmed
    // on return. The caller has to look at the status to tell a missing entry from a blank one.
    std::string text(20, ' ');
    XSGTXT(key, text, status);
    return WdStrTrimFixed(text);
}

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(6, nstars, mstaru);
        testing_support::capture_messages();
        testing_support::register_test_types();
        BfResetAll();
        WdCbkReset();
        WdItemsResetForTests();
        WdCondResetForTests();
        WdCondInit();
        WdProtocolResetForTests();
        WdProtocolHooks hooks;
        hooks.end_program = [] { throw ProgramEnded{}; };
        WdSetProtocolHooks(hooks);
        WdCreateRoot();
        calls.clear();
        bodies.clear();
        WdCbkRegistry(WdRoutine(&callback<kFirst>), kFirst, 1);
        WdCbkRegistry(WdRoutine(&callback<kSecond>), kSecond, 1);
        WdCbkRegistry(WdRoutine(&callback<kThird>), kThird, 1);

        // Dialog "Ass+SPC": a name field, a direction field, a list box of directions, OK.
        dialog = make(WdMainItem(), WD_IT_DIALOGBOX, "Assign");
        // Each item adds its own piece, and the joining "+" is part of the text: the dialog has
        // "Ass+SPC", the list box "+Dir".
        dialog->act_txt = "Ass+SPC";
        name = make(dialog, WD_IT_INPUTFIELD, "Name", "SpcNam");
        // Only the name field gets a value; the direction field stays empty, which the accept test
        // depends on.
        data(name).value = "WAVE1";
        dir = make(dialog, WD_IT_INPUTFIELD, "Direction", "SpcDir");
        list = make(dialog, WD_IT_LISTBOX, "Dirs", "WavDir");
        list->act_txt = "+Dir";
        ok = make(dialog, WD_IT_PUSHBUTTON, "OK");
        // Only the accept callback is set here; tests of other events set the callback names they
        // need.
        ok->cbk_acc = kFirst;
    }
    WdMenuItem* dialog = nullptr;
    WdMenuItem* name = nullptr;
    WdMenuItem* dir = nullptr;
    WdMenuItem* list = nullptr;
    WdMenuItem* ok = nullptr;
};

TEST_F(ProtocolTest, ActionCodesJoinTheChainsActTxt) {
    // The text is put together from the outside in: "Ass+SPC" from the dialog, "+Dir" from the
    // list box and "+Upd" from the event.
    EXPECT_EQ(WdCbkActionTxt(list, WD_EV_UPDATE), "Ass+SPC+Dir+Upd");
    // The button has no act_txt, so it adds nothing between the dialog's text and the event.
    EXPECT_EQ(WdCbkActionTxt(ok, WD_EV_ACCEPT), "Ass+SPC+Acc");
    EXPECT_EQ(WdCbkActionTxt(list, WD_EV_FILL), "Ass+SPC+Dir+Fil");
    EXPECT_EQ(WdCbkActionTxt(list, WD_EV_HELP), "Ass+SPC+Dir+Hlp");
    EXPECT_EQ(WdCbkActionTxt(list, WD_EV_PICK), "Ass+SPC+Dir+Pck");
    // An event that is not known still gives the joined chain, only without an ending, and reports
    // one error.
    EXPECT_EQ(WdCbkActionTxt(list, 7), "Ass+SPC+Dir");
    ASSERT_EQ(delivered().size(), 1U);
    EXPECT_EQ(delivered()[0].kind, kWdMsgError);
    EXPECT_EQ(delivered()[0].text, "WdCbkActionTxt called with unknown callback type\n");
}

TEST_F(ProtocolTest, AcceptHandsValuesByIdentAndAppliesRequests) {
    // The start values differ from the results expected below, so a body that never ran cannot
    // pass.
    std::int32_t name_status = -1, dir_status = -1, undef = 0, acc = 0, flag = 0;
    std::string got_name;
    bodies[kFirst] = [&](const std::string& action) {
        got_name = get_text("SpcNam", name_status);
        get_text("SpcDir", dir_status);
        // The entry is missing but its mark is there, which lets the application tell an emptied
        // field from an unknown ident. XSTEST answers -1 for yes, and the trailing blanks of the
        // ident do not matter.
        undef = XSTEST("IDENT", "SpcDir  ");
        acc = XSTEST("ACC", action);
        flag = XSTEST("FLAG", "alwaysactive");
        std::int32_t out = 0, status = 0;
        // The list is passed as one text of 2 entries, 7 characters each: "EquSolv" and "SecStat".
        XSPTVC("SetAppState", "EquSolvSecStat", 2, out, status, 7);
        XSPTXT("MainTitle", "Spectra", status);
        return 0;
    };
    EXPECT_EQ(WdItemActivate(1, ok), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Acc"}}));
    EXPECT_EQ(got_name, "WAVE1");
    EXPECT_EQ(name_status, 0);
    EXPECT_EQ(dir_status, 1) << "an empty field leaves no entry";
    EXPECT_EQ(undef, -1) << "but its undefined mark";
    EXPECT_EQ(acc, -1);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(WdAppStates(), (WdTextList{"EquSolv", "SecStat"}));
    EXPECT_EQ(WdProtocol().main_title, WdText("Spectra"));
}

TEST_F(ProtocolTest, NextCallbackChainsUntilNoneIsGiven) {
    std::int32_t status = 0;
    bodies[kFirst] = [&](const std::string&) {
        XSPTXT("NextCallback", kSecond, status);
        return 0;
    };
    bodies[kSecond] = [&](const std::string&) {
        // A request for the next callback holds for one step only. The third callback has no body
        // and leaves no request, so the chain ends there.
        XSPTXT("NextCallback", kThird, status);
        // The new action reaches the third callback; the second, started without such a request,
        // was given the first one's action again.
        XSPTXT("NextAction", "Run+Acc", status);
        return 0;
    };
    EXPECT_EQ(WdCbkAcc(1, ok), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Acc"},
                                        {kSecond, "Ass+SPC+Acc"},
                                        {kThird, "Run+Acc"}}));
}

TEST_F(ProtocolTest, AbortStillAppliesTheStateRequestAndStopsTheChain) {
    bodies[kFirst] = [&](const std::string&) {
        std::int32_t out = 0, status = 0;
        XSPTVC("SetAppState", "Fatigue", 1, out, status, 7);
        XSPTXT("NextCallback", kSecond, status);
        // Result 1 breaks off the action: the state request left above is still applied, but the
        // second callback is not run.
        return 1;
    };
    EXPECT_EQ(WdItemActivate(1, ok), 1);
    EXPECT_EQ(WdAppStates(), WdTextList{"Fatigue"});
    EXPECT_EQ(calls.size(), 1U);
}

TEST_F(ProtocolTest, EndOfProgramComesAfterTheRequests) {
    bodies[kFirst] = [&](const std::string&) {
        std::int32_t out = 0, status = 0;
        XSPTVC("SetAppFlag", "Spectra", 1, out, status, 7);
        // Result -1 asks for the end of the program.
        return -1;
    };
    // The hook throws out of WdCbkAcc, so the flag found afterwards must have been set before the
    // hook was called.
    EXPECT_THROW(WdCbkAcc(1, ok), ProgramEnded);
    EXPECT_TRUE(WdHasAppFlag("Spectra"));
}

TEST_F(ProtocolTest, UpdateReadsBackAppDefItemsAndValidation) {
    // The list box has no update callback of its own; its update runs the dialog's, while the
    // action text still starts from the list box.
    dialog->cbk_upd = kFirst;
    // Only an item marked app_def takes over what the application left. The name loses both its
    // value and its default, while the direction keeps "45.0" although "90.0" was put under its
    // ident.
    name->app_def = 1;
    name->default_ = {"WAVE0"};
    data(dir).value = "45.0";
    WdMenuItem* checked = make(dialog, WD_IT_INPUTFIELD, "Checked", "Chk");
    checked->validate = 1;
    bodies[kFirst] = [&](const std::string&) {
        std::int32_t status = 0;
        AIUNDF("SpcNam", status);              // the application clears the name
        XSPTXT("SpcDir", "90.0", status);      // not read back: no AppDef
        // Validation 0 reaches an item without app_def as well and makes it inactive.
        AIVALD("Chk", 0, status);
        return 0;
    };
    EXPECT_EQ(WdCbkUpd(1, list), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Dir+Upd"}}));
    EXPECT_FALSE(data(name).value.has_value());
    EXPECT_TRUE(name->default_.empty());
    EXPECT_EQ(data(dir).value, WdText("45.0"));
    EXPECT_EQ(checked->validation, 0);
    EXPECT_FALSE(WdItemIsActive(checked));
}

TEST_F(ProtocolTest, FillErrorIsReportedButTheListStillFills) {
    list->cbk_fil = kFirst;
    bodies[kFirst] = [&](const std::string&) {
        std::int32_t out = 0, status = 0;
        // Three entries of 4 characters each; the padding is dropped, which gives "0", "45" and
        // "90".
        XSPTVC("WavDir", "0   45  90  ", 3, out, status, 4);
        return 2;
    };
    EXPECT_EQ(WdCbkFill(1, list), 2);
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Dir+Fil"}}));
    EXPECT_EQ(data(list).alternatives, (WdTextList{"0", "45", "90"}));
    ASSERT_FALSE(delivered().empty());
    EXPECT_EQ(delivered().back().kind, kWdMsgError);
    EXPECT_EQ(delivered().back().text,
              "        WdCbkFill: Error returned from application call back : Dirs\n");
}

// In a window the box of a failed fill says why (the callback's own message, once), never the
// framework's line; the messages of a fill that worked are delivered as they were issued.
TEST_F(ProtocolTest, AFailedFillInAWindowReportsTheCallbacksCauseOnce) {
    list->cbk_fil = kFirst;
    struct Case {
        int result;
        std::vector<Delivered> said;   // what the callback issues
        std::vector<Delivered> shown;  // what is delivered
    };
    // After a failure the issued messages become one box: a single warning keeps its kind, and an
    // info followed by an error goes out as an error. With nothing said, a sentence naming the
    // list takes their place. After success the messages stay separate.
    const std::vector<Case> cases = {
        {1, {{kWdMsgWarning, "No specific points exist\n"}}, {{kWdMsgWarning, "No specific points exist\n"}}},
        {1,
         {{kWdMsgInfo, "Looking\n"}, {kWdMsgError, "The table is damaged\n"}},
         {{kWdMsgError, "Looking\nThe table is damaged\n"}}},
        {1, {}, {{kWdMsgError, "The list Dirs could not be filled.\n"}}},
        {0,
         {{kWdMsgInfo, "Three directions\n"}, {kWdMsgWarning, "One is odd\n"}},
         {{kWdMsgInfo, "Three directions\n"}, {kWdMsgWarning, "One is odd\n"}}},
    };
    for (const Case& c : cases) {
        bodies[kFirst] = Issuing(c.said, c.result);
        delivered().clear();
        // The first argument 0 stands for a window, while 1 further down stands for line mode.
        EXPECT_EQ(WdCbkFill(0, list), c.result);
        EXPECT_EQ(delivered(), c.shown) << c.said.size() << " messages, result " << c.result;
    }
    // line mode: the cause where it was issued, then the framework's line
    bodies[kFirst] = [](const std::string&) {
        WdMsgQueue("No specific points exist\n");
        WdMsgFlush(kWdMsgWarning, 0);
        return 1;
    };
    delivered().clear();
    EXPECT_EQ(WdCbkFill(1, list), 1);
    ASSERT_EQ(delivered().size(), 2u);
    EXPECT_EQ(delivered()[0].text, "No specific points exist\n");
    EXPECT_NE(delivered()[1].text.find("WdCbkFill"), std::string::npos);
}

// A dialog whose contents cannot be read as it opens (its update fails: nothing to change) says
// why in a box over the main window, the callback's own words once, and its lists are not filled;
// in line mode the messages go out as they were issued.
TEST_F(ProtocolTest, ADialogWhoseUpdateFailsInAWindowSaysWhyInABox) {
    dialog->cbk_upd = kFirst;
    list->cbk_fil = kSecond;
    struct Case {
        int line_mode, result;
        std::vector<Delivered> said;   // what the update issues
        std::vector<Delivered> shown;  // what is delivered
        bool filled;                   // whether the list's fill ran
    };
    const Delivered none{kWdMsgError, "No specific points exist\n"}, ended{kWdMsgError, "The command ended\n"};
    // Only the third case succeeds and goes on to the fill. The last case differs from the first
    // in its mode alone, and there the two messages stay separate.
    const std::vector<Case> cases = {
        {0, 1, {none, ended}, {{kWdMsgError, "No specific points exist\nThe command ended\n"}}, false},
        {0, 1, {}, {{kWdMsgError, "The dialog Assign cannot be opened.\n"}}, false},
        {0, 0, {{kWdMsgInfo, "Loaded\n"}}, {{kWdMsgInfo, "Loaded\n"}}, true},
        {1, 1, {none, ended}, {none, ended}, false},
    };
    for (const Case& c : cases) {
        bodies[kFirst] = Issuing(c.said, c.result);
        delivered().clear();
        // Cleared for each case, because the number of calls tells whether the fill ran: two for
        // update and fill, one for the update alone.
        calls.clear();
        EXPECT_EQ(WdItemActivate(c.line_mode, dialog), c.result);
        EXPECT_EQ(delivered(), c.shown) << c.said.size() << " messages, result " << c.result;
        EXPECT_EQ(calls.size(), c.filled ? 2u : 1u);
    }
}

TEST_F(ProtocolTest, OpeningADialogUpdatesThenFillsItsLists) {
    dialog->cbk_upd = kFirst;
    list->cbk_fil = kSecond;
    WdMenuItem* other = make(dialog, WD_IT_LISTBOX, "More", "More");
    other->cbk_fil = kThird;
    other->act_txt = "+Mor";
    // WdMenuItemAlloc is used because WdMenuItemNew refuses this type. Opening the dialog has to
    // pass over the item without a message.
    WdMenuItemAlloc(dialog, WD_IT_MATRIX)->ident = {"Mat"};   // its module has not joined yet
    EXPECT_EQ(WdItemActivate(1, dialog), 0);
    // front() is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(delivered().empty()) << delivered().front().text;
    // The update comes first, so that the fills see what it left; the lists then follow in tree
    // order.
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Upd"},
                                        {kSecond, "Ass+SPC+Dir+Fil"},
                                        {kThird, "Ass+SPC+Mor+Fil"}}));
}

TEST_F(ProtocolTest, PickPassesWhereAndHowAndShowsTheHit) {
    name->cbk_pck = kFirst;
    std::string button, keyboard, mode;
    std::int32_t x = 0, status = 0;
    bodies[kFirst] = [&](const std::string&) {
        button = get_text("PickButton", status);
        keyboard = get_text("PickKeyboard", status);
        mode = get_text("PickMode", status);
        XSGINT("PickX", x, status);
        std::int32_t out = 0;
        XSPTVC("PickHitValue", "12.5", 1, out, status, 4);
        return 0;
    };
    // The pick goes to the armed item, so arming has to come before the point is picked.
    WdPickArm(name, 0);
    // The 120 comes back to the callback as PickX, and the two 3s as the Right button and the Ctrl
    // key.
    WdGraPointPicked(7, 120, 40, 3, 3);
    EXPECT_EQ(calls, (std::vector<Call>{{kFirst, "Ass+SPC+Pck"}}));
    EXPECT_EQ(button, "Right");
    EXPECT_EQ(keyboard, "Ctrl");
    EXPECT_EQ(mode, "Graphics");
    EXPECT_EQ(x, 120);
    ASSERT_GE(delivered().size(), 2U);
    EXPECT_EQ(delivered()[0].text, "Picked: 12.5\n");
    // The stand-in InputField module takes no picked value.
    EXPECT_EQ(delivered()[1].text,
              "Node of type InputField has been armed ,for pick, but not implemented in "
              "WdGraPointPicked\n");

    calls.clear();
    // A rejected value stops the pick before the callback is called. The mark is taken away by the
    // same call, so it blocks one pick only.
    WdProtocol().value_rejected = true;
    EXPECT_EQ(WdCbkPck(0, name), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(WdProtocol().value_rejected);
}

// The help exchange: a help-file lookup that met "..NO MORE.." (-1) is the whole help; the item's
// own help callback runs only after the other results.
TEST_F(ProtocolTest, HelpCallbackIsSkippedAfterNoMore) {
    struct Case {
        int lookup;
        bool callback_runs;
        int result;
    };
    const Case cases[] = {{1, true, 0}, {0, true, 0}, {-1, false, -1}};
    for (const Case& c : cases) {
        // The lambda captures nothing, so the result it returns has to be static. It is assigned
        // on a line of its own because a static is initialised only once, not in each round.
        static int lookup;
        lookup = c.lookup;
        WdGetProtocolHooks().help_show_topics = [](WdMenuItem*) { return lookup; };
        name->help_key = {"NAME"};
        name->cbk_hlp = std::string(kFirst);
        calls.clear();
        // The callback has no body and returns 0, which is the result for lookups 1 and 0; the -1
        // is passed on unchanged.
        EXPECT_EQ(WdCbkHlp(1, name), c.result) << c.lookup;
        EXPECT_EQ(!calls.empty(), c.callback_runs) << c.lookup;
    }
    // The hook is shared state that outlives the loop, so it is taken out again.
    WdGetProtocolHooks().help_show_topics = nullptr;
}

}  // namespace
}  // namespace quillane
