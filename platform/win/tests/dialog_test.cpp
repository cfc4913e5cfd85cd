// Dialogs: keyboard navigation, the default push button, modal dialogs and their headless end.
#include "platform/win/controls.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Checks dialogs by feeding them injected keys, posted mouse messages and loaded scripts, then
// reading back focus, text, styles and results. The keyboard and focus tests mostly share the
// dialog from MakeDialog, whose procedure creates the controls on kInitDialog and adds the id of
// each clicked control to clicks, so a test reads that list to learn what was pressed. Keys are
// injected first and Pump is run before the outcome is checked. The modal tests load their script
// before RunModalDialog, because that call returns only when its loop has ended.
class DialogTest : public WinTest {
protected:
    // A dialog of a label marked as a tab stop (which takes no keys all the same), three tab stops
    // (the middle one disabled), a default push button OK (no tab stop) and a group of three choices.
    Handle MakeDialog() {
        DialogInfo info;
        info.title = "Options";
        info.rect = {50, 50, 350, 250};
        Handle d = CreateDialog(main, info, [this](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
            if (code == kInitDialog) {
                // Created first, so Tab wrapping from the end meets the label before edit 10; its
                // kTabStop must not be enough to give it the focus.
                Child(h, "static", 9, {220, 10, 290, 30}, kVisible | kTabStop | kGroup, "Label");
                Child(h, "edit", 10, {10, 10, 110, 30}, kVisible | kTabStop | kGroup, "first");
                Child(h, "edit", 11, {10, 40, 110, 60}, kVisible | kTabStop | kDisabled, "second");
                Child(h, "edit", 12, {10, 70, 110, 90}, kVisible | kTabStop | kMultiLine | kWantReturn, "third");
                // The group runs from this kGroup up to the next one, on OK: 20, 21 and 22. None
                // has kTabStop, so Tab from 12 passes them and OK and wraps to 10.
                Child(h, "button", 20, {150, 10, 200, 30}, kVisible | kGroup, "r1");
                Child(h, "button", 21, {150, 40, 200, 60}, kVisible, "r2");
                Child(h, "button", 22, {150, 70, 200, 90}, kVisible, "r3");
                Child(h, "button", kIdOk, {150, 120, 200, 140}, kVisible | kGroup, "OK");
                // Set once the button exists, because the default is also shown as the
                // kDefPushButton style on the button itself.
                SetDefaultId(h, kIdOk);
                return 1;
            }
            // wp carries both the notification and the control id. Other notifications fall
            // through to the 0 below, so clicks holds nothing but real clicks.
            if (code == kCommand && NotificationOf(wp) == kNotifyClicked) {
                clicks.push_back(CommandIdOf(wp));
                return 1;
            }
            return 0;
        });
        Show(d, true);
        return d;
    }
    void SetUp() override {
        WinTest::SetUp();
        main = Top("main", {0, 0, 600, 400});
    }
    Handle main = 0;
    std::vector<int> clicks;
};

TEST_F(DialogTest, TabShiftTabArrowsAndReturn) {
    // One row is a fresh dialog, a starting control, the keys and the expected end state. A start
    // of 0 keeps the focus the dialog chose itself.
    struct Case {
        const char* name;
        int start;                          // control that has the focus first
        std::vector<std::pair<int, unsigned>> keys;
        int focus;                          // expected focus id
        std::vector<int> clicks;
    } cases[] = {
        {"initial focus on the first tab stop", 0, {}, 10, {}},
        {"tab skips the disabled stop", 10, {{kKeyTab, 0}}, 12, {}},
        {"tab wraps past the label", 12, {{kKeyTab, 0}}, 10, {}},
        {"shift+tab wraps backwards past the label", 10, {{kKeyTab, kModShift}}, 12, {}},
        {"shift+tab skips the disabled stop", 12, {{kKeyTab, kModShift}}, 10, {}},
        {"return clicks the default button", 10, {{kKeyReturn, 0}}, 10, {kIdOk}},
        {"a control that wants return keeps it", 12, {{kKeyReturn, 0}}, 12, {}},
        {"down moves inside the group", 20, {{kKeyArrowDown, 0}}, 21, {}},
        {"up wraps inside the group", 20, {{kKeyArrowUp, 0}}, 22, {}},
        {"right wraps to the group's first", 22, {{kKeyArrowRight, 0}}, 20, {}},
        {"an edit keeps the arrow keys", 10, {{kKeyArrowLeft, 0}}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the kIdOk left by the Return row would otherwise show up
        // in the rows after it.
        clicks.clear();
        Handle d = MakeDialog();
        ASSERT_NE(d, 0u) << LastError();
        // Checked before the focus is moved: opening the dialog must pass over label 9 and settle
        // on edit 10 in every row.
        EXPECT_EQ(IdOf(Focus()), 10);
        if (c.start) SetFocus(FindChild(d, c.start));
        for (auto [key, mods] : c.keys) ASSERT_TRUE(InjectKey(key, mods));
        Pump(d);
        EXPECT_EQ(IdOf(Focus()), c.focus);
        EXPECT_EQ(clicks, c.clicks);
        Destroy(d);
    }
}

// A group of radio buttons whose options have controls of their own between the buttons (a list
// under the first) is one Tab stop, on its chosen button; the arrows go from button to button
// past those controls, choosing as they go, and the other buttons of the group are cleared.
TEST_F(DialogTest, ARadioGroupWithAnOptionsListBetweenItsButtonsIsOneStop) {
    DialogInfo info;
    info.title = "Print";
    info.rect = {50, 50, 350, 300};
    Handle d = CreateDialog(main, info, [](Handle h, int code, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (code != kInitDialog) return 0;
        // No radio button here has kTabStop, yet Tab must stop on the chosen one of each group.
        Child(h, "button", 20, {10, 10, 150, 30}, kVisible | kRadioButton | kGroup, "Statistics");
        // The list opens a group of its own, and 22 and 23 carry no kGroup. Going by that flag
        // alone they would belong to the list; the steps below require them to stay with button
        // 20.
        Child(h, "listbox", 21, {20, 30, 150, 90}, kVisible | kTabStop | kGroup, "");
        Child(h, "button", 22, {10, 90, 150, 110}, kVisible | kRadioButton, "Dump");
        Child(h, "button", 23, {10, 110, 150, 130}, kVisible | kRadioButton, "Both");
        Child(h, "button", 30, {10, 140, 150, 160}, kVisible | kRadioButton | kGroup, "Full");
        Child(h, "button", 31, {10, 160, 150, 180}, kVisible | kRadioButton, "Summary");
        Child(h, "edit", 40, {10, 190, 150, 210}, kVisible | kTabStop | kGroup, "");
        return 1;
    });
    ASSERT_NE(d, 0u) << LastError();
    Show(d, true);
    SetCheck(FindChild(d, 20), 1);
    // The second group's choice is its second button, so Tab landing on 31 rather than 30 shows
    // that it looks for the checked button, not the first.
    SetCheck(FindChild(d, 31), 1);
    SetFocus(FindChild(d, 20));
    // Lists the checked buttons in the fixed order of the ids, each followed by a space, as in "20
    // 31 ". A group with two buttons checked, or none, would change the string.
    const auto checked = [d] {
        std::string s;
        for (int id : {20, 22, 23, 30, 31})
            if (CheckOf(FindChild(d, id)) == 1) s += std::to_string(id) + " ";
        return s;
    };
    struct Step {
        const char* name;
        int key;
        unsigned mods;
        int focus;
        std::string checked;
    } steps[] = {
        {"Tab goes to the option's list", kKeyTab, 0, 21, "20 31 "},
        {"then to the next group's chosen button, past the other buttons", kKeyTab, 0, 31, "20 31 "},
        {"then to the field", kKeyTab, 0, 40, "20 31 "},
        {"Shift+Tab back twice: the list", kKeyTab, kModShift, 31, "20 31 "},
        {"", kKeyTab, kModShift, 21, "20 31 "},
        {"and the first group's chosen button", kKeyTab, kModShift, 20, "20 31 "},
        {"Down passes the list and chooses", kKeyArrowDown, 0, 22, "22 31 "},
        {"Down again", kKeyArrowDown, 0, 23, "23 31 "},
        {"Down wraps within the group", kKeyArrowDown, 0, 20, "20 31 "},
        {"Up wraps back", kKeyArrowUp, 0, 23, "23 31 "},
        {"Tab from the chosen button", kKeyTab, 0, 31, "23 31 "},
        {"the second group's arrows stay in it", kKeyArrowDown, 0, 30, "23 30 "},
    };
    // The steps build on each other in one dialog, so their order matters. After Up leaves 23
    // chosen, Tab goes to 31 and not to list 21, which lies before 23 in creation order.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        InjectKey(st.key, st.mods);
        Pump(d);
        EXPECT_EQ(IdOf(Focus()), st.focus);
        EXPECT_EQ(checked(), st.checked);
    }
    Destroy(d);
}

// A field reached by Tab or Shift+Tab has its whole text chosen, so that typing replaces it; a
// field clicked keeps the caret where it was put.
TEST_F(DialogTest, AFieldReachedByTabHasItsTextChosen) {
    Handle d = MakeDialog();
    ASSERT_NE(d, 0u) << LastError();
    Handle first = FindChild(d, 10);
    // Starting from 12, a single Tab wraps round to edit 10.
    SetFocus(FindChild(d, 12));
    InjectKey(kKeyTab);
    Pump(d);
    ASSERT_EQ(Focus(), first);
    // Values no selection would give, so the checks fail if EditGetSel leaves them untouched.
    int a = -1, b = -1;
    EditGetSel(first, a, b);
    EXPECT_EQ(a, 0);
    // "first" has five characters, so the whole text is the range 0 to 5.
    EXPECT_EQ(b, 5);
    InjectText("new");
    Pump(d);
    EXPECT_EQ(Text(first), "new");
    // Goes from 10 to 12 and back, which must choose the text anew: now the three characters of
    // "new".
    InjectKey(kKeyTab);
    InjectKey(kKeyTab, kModShift);
    Pump(d);
    EditGetSel(first, a, b);
    EXPECT_EQ(b - a, 3) << "Shift+Tab back chooses it again";
    Destroy(d);
}

TEST_F(DialogTest, DefaultButtonMovesAndCanBeSwitchedOff) {
    Handle d = MakeDialog();
    Handle ok = FindChild(d, kIdOk), r1 = FindChild(d, 20);
    EXPECT_EQ(DefaultId(d), kIdOk);
    EXPECT_TRUE(StyleOf(ok) & kDefPushButton);
    // Moving the default must take the style off the old button as well as put it on the new one.
    SetDefaultId(d, 20);
    EXPECT_FALSE(StyleOf(ok) & kDefPushButton);
    EXPECT_TRUE(StyleOf(r1) & kDefPushButton);
    InjectKey(kKeyReturn);
    Pump(d);
    EXPECT_EQ(clicks, std::vector<int>{20});
    // no default: return presses nothing
    SetDefaultId(d, 0);
    EXPECT_FALSE(StyleOf(r1) & kDefPushButton);
    InjectKey(kKeyReturn);
    Pump(d);
    // clicks is not cleared in this test, so a list that still holds the single 20 means the last
    // Return added nothing.
    EXPECT_EQ(clicks, std::vector<int>{20});
    // a disabled default button is not pressed
    SetDefaultId(d, kIdOk);
    Enable(ok, false);
    InjectKey(kKeyReturn);
    Pump(d);
    EXPECT_EQ(clicks, std::vector<int>{20});
    // messages of other windows are not the dialog's
    Message m{main, kKeyDown, kKeyReturn, 1, 0};
    EXPECT_FALSE(DialogOffer(d, m));
}

TEST_F(DialogTest, OwnerDrawnButtonIsDrawnByItsParentDownWhilePressed) {
    std::vector<std::string> draws;
    ClassInfo ci;
    ci.name = "bar";
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kDrawItem) {
            const auto* item = reinterpret_cast<const DrawItem*>(lp);
            // Records id, state, action and the width of "ab" measured on the item's context. "981
            // down 2 14" is thus button 981, pressed, action 2, with text 14 wide.
            draws.push_back(std::to_string(wp) + (item->selected ? " down" : " up") + " " +
                            std::to_string(item->action) + " " +
                            std::to_string(TextExtent(item->dc, "ab").cx));
            return 1;
        }
        // Only noted, not answered: the command still goes on to DefProc, unlike the drawing
        // request above.
        if (code == kCommand) draws.push_back("clicked " + std::to_string(CommandIdOf(wp)));
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    Handle bar = Top("bar", {0, 0, 300, 100}, kPopup | kVisible, "bar");
    Handle tool = Child(bar, "button", 981, {7, 7, 30, 30}, kVisible | kOwnerDraw);
    Message m;
    while (Get(m)) Dispatch(m);   // the first paint
    // The point is relative to the button, which is 23 by 23, so press and release both fall
    // inside it and count as a click.
    Post(tool, kLButtonDown, kMkLButton, PackPoint(5, 5));
    while (Get(m)) Dispatch(m);   // the press, then the paint while it is held
    // Posted only after the queue has been drained, so the pressed state is drawn before the
    // release arrives.
    Post(tool, kLButtonUp, 0, PackPoint(5, 5));
    while (Get(m)) Dispatch(m);
        // drawn whole when painted; the press and the release redraw the selection state only
    EXPECT_EQ(draws, (std::vector<std::string>{"981 up 1 14", "981 down 2 14", "981 up 2 14", "clicked 981"}));
}

TEST_F(DialogTest, FocusComesBackWhenTheDialogIsActivatedAgain) {
    Handle d = MakeDialog();
    SetFocus(FindChild(d, 12));
    SetActive(main);
    // The main window has no focused control of its own, so activating it leaves the focus at 0.
    EXPECT_EQ(Focus(), 0u);
    SetActive(d);
    // Control 12 rather than the initial 10 shows that the dialog remembers its last focus.
    EXPECT_EQ(IdOf(Focus()), 12);
}

TEST_F(DialogTest, ModalDialogEndedFromAScriptedClickReturnsItsResult) {
    LoadScriptText("# the user confirms\nclick \"Confirm\"/#1\n", "modal.script");
    bool owner_disabled_inside = false;
    DialogInfo info;
    info.title = "Confirm";
    info.rect = {100, 100, 300, 200};
    std::intptr_t result = RunModalDialog(main, info, [&](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (code == kInitDialog) {
            Child(h, "button", kIdOk, {10, 10, 60, 30}, kVisible | kTabStop, "OK");
            Child(h, "button", kIdCancel, {70, 10, 120, 30}, kVisible | kTabStop, "Cancel");
            return 1;
        }
        if (code == kCommand) {
            // Read inside the handler because the owner is enabled again by the time
            // RunModalDialog returns.
            owner_disabled_inside = !IsEnabled(main);
            // 42 is passed only for OK, so the result proves both which button was clicked and
            // that this value reaches the caller.
            EndDialog(h, CommandIdOf(wp) == kIdOk ? 42 : 0);
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(owner_disabled_inside);
    EXPECT_TRUE(IsEnabled(main));
    EXPECT_EQ(Active(), main);
    // The one top-level window left is main.
    EXPECT_EQ(Children(0).size(), 1u);   // the dialog is gone
    EXPECT_TRUE(ScriptReports().empty());
    // An empty list means the click ended the loop, not a script that ran out, which would leave a
    // report as in the next test.
    EXPECT_TRUE(LoopReports().empty());
}

TEST_F(DialogTest, ScriptRunningOutInsideAModalLoopEndsItWithAReport) {
    // The one key moves the focus but presses nothing, and the procedure never calls EndDialog, so
    // only running out of input can end this loop.
    LoadScriptText("key tab\n", "short.script");
    DialogInfo info;
    info.title = "Waiting";
    info.rect = {100, 100, 300, 200};
    int commands = 0;
    std::intptr_t result = RunModalDialog(main, info, [&](Handle h, int code, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (code == kInitDialog) {
            Child(h, "button", kIdOk, {10, 10, 60, 30}, kVisible | kTabStop, "OK");
            return 1;
        }
        if (code == kCommand) ++commands;
        return 0;
    });
    EXPECT_EQ(result, kModalStarved);
    // Running out of input must not pass for an answer: no command reaches the procedure.
    EXPECT_EQ(commands, 0);
    // Asserted rather than expected, since the next check reads element 0.
    ASSERT_EQ(LoopReports().size(), 1u);
    EXPECT_EQ(LoopReports()[0], "modal dialog \"Waiting\": queue empty and script used up");
    EXPECT_TRUE(IsEnabled(main));
    // the close box of a modal dialog answers through its Cancel command; a quit ends the loop too
    LoadScriptText("close *\n", "close.script");
    result = RunModalDialog(main, info, [&](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        // The dialog has no controls this time, so the Cancel command comes from the close box
        // without any Cancel button.
        if (code == kCommand && CommandIdOf(wp) == kIdCancel) EndDialog(h, 7);
        return code == kInitDialog ? 1 : 0;
    });
    EXPECT_EQ(result, 7);
    LoadScriptText("quit 3\n");
    result = RunModalDialog(main, info, [](Handle, int code, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        return code == kInitDialog ? 1 : 0;
    });
    EXPECT_EQ(result, kModalQuit);
    Message m;
    EXPECT_FALSE(Get(m));   // the quit waits for the outer loop
    // Get returns false for the quit but still fills in the message, which brings the script's
    // exit code 3 in wp.
    EXPECT_EQ(m.code, kQuit);
    EXPECT_EQ(m.wp, 3u);
}

}  // namespace
}  // namespace quillane::win
