// The controls: each case is one operation, the state after it and the parent's notifications.
#include <algorithm>
#include <functional>

#include "platform/win/controls.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Checks the edit, list, button and tip controls by driving them as children of one host window.
// The host's window procedure turns each command notification into an "id/code" string in notes,
// in order of arrival. Injected input is only queued, so a test calls Run to deliver it before it
// reads a control's state. Most tests are tables of steps played by RUN_STEPS, which compares a
// state string and the notifications of that step; the steps build on each other, so removing or
// reordering one changes what the later ones expect.
class ControlsTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ClassInfo ci;
        ci.name = "host";
        // The steps below show which codes an edit sends: 10/256 means edit 10 gained the focus,
        // 10/512 that it lost it and 10/768 that its text changed. A tip that asks for its text
        // gets an answer holding the id it passed, which lets a test see which tool was asked
        // about.
        ci.proc = [this](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
            if (code == kCommand) notes.push_back(std::to_string(CommandIdOf(wp)) + "/" + std::to_string(NotificationOf(wp)));
            if (code == kTipText) reinterpret_cast<TipRequest*>(lp)->text = "asked " + std::to_string(wp);
            return DefProc(h, code, wp, lp);
        };
        ASSERT_TRUE(RegisterClass(ci));
        host = Top("host", {0, 0, 400, 300}, kPopup | kVisible, "host");
    }
    void Run() {
        Message m;
        // The length is read again before each Get, so messages posted while others are handled
        // are delivered too, and Get is not called on an empty queue.
        while (QueueLength() > 0 && Get(m)) {
            Translate(m);
            Dispatch(m);
        }
    }
    Handle host = 0;
    std::vector<std::string> notes;
};

struct Step {
    const char* name;
    // Run later by RUN_STEPS, not while the table is built, so an action sees the control as the
    // steps before it left it.
    std::function<void()> act;
    // Called after the queue has been emptied; it describes the control in one string, so a
    // failure shows the whole state at once.
    std::function<std::string()> state;
    std::string expected;
    // The notifications expected from this step alone, in order; an empty list demands that there
    // are none.
    std::vector<std::string> notes;
};

// Expands inside a test body, where it uses the fixture's notes and Run. The notes are cleared
// before the action, so notifications caused by the setup or by an earlier step do not count.
#define RUN_STEPS(steps)                                  \
    for (const Step& s : steps) {                         \
        SCOPED_TRACE(s.name);                             \
        notes.clear();                                    \
        s.act();                                          \
        Run();                                            \
        EXPECT_EQ(s.state(), s.expected);                 \
        EXPECT_EQ(notes, s.notes);                        \
    }

// Gives the selection as "start-end" in character positions; equal numbers mean a bare caret, as
// in 3-3 after typing abc.
std::string Sel(Handle e) {
    int a = 0, b = 0;
    EditGetSel(e, a, b);
    return std::to_string(a) + "-" + std::to_string(b);
}

TEST_F(ControlsTest, OneLineEditScrollsToKeepTheCaretInView) {
    // 60 pixels: 56 for the text (2 in from each side), 8 characters of 7
    Handle e = Child(host, "edit", 10, {0, 0, 60, 20}, kVisible | kTabStop);
    auto st = [e] { return Sel(e) + "|" + std::to_string(EditFirstPixel(e)); };
    // Returns an action that queues the key n times; the presses take effect in the Run that
    // follows the action.
    auto keys = [](int key, int n) { return [key, n] { for (int i = 0; i < n; ++i) InjectKey(key); }; };
    // The scroll offset is the text width up to the caret less the 56 visible pixels: 20
    // characters are 140 pixels, so 84, and 30 characters give 210 - 56 = 154. Moving left changes
    // nothing until the caret passes the left edge; at character 11 the offset becomes 11 * 7 =
    // 77. With 15 of 20 characters deleted, the remaining 35 pixels fit and the offset returns to
    // 0.
    std::vector<Step> steps = {
        {"focus", [e] { InjectClick(e); }, st, "0-0|0", {"10/256"}},
        {"short text stays put", [] { InjectText("abc"); }, st, "3-3|0", {"10/768", "10/768", "10/768"}},
        {"typing past the right edge", [] { InjectText("defghijklmnopqrst"); }, st, "20-20|84",
         std::vector<std::string>(17, "10/768")},
        {"home", keys(kKeyHome, 1), st, "0-0|0", {}},
        {"end", keys(kKeyEnd, 1), st, "20-20|84", {}},
        {"left within the view", keys(kKeyArrowLeft, 3), st, "17-17|84", {}},
        {"left past the left edge", keys(kKeyArrowLeft, 6), st, "11-11|77", {}},
        {"deleting leaves no room on the right", [e] { EditSetSel(e, 0, 15); InjectKey(kKeyDelete); }, st, "0-0|0",
         {"10/768"}},
        {"a program's selection", [e] { SetText(e, std::string(30, 'x')); EditSetSel(e, -1, -1); }, st, "30-30|154",
         {"10/768"}},
        {"new text starts at the left", [e] { SetText(e, std::string(30, 'y')); }, st, "0-0|0", {"10/768"}},
    };
    RUN_STEPS(steps);
}

TEST_F(ControlsTest, MultiLineEdit) {
    Handle e = Child(host, "edit", 10, {0, 0, 200, 40}, kVisible | kMultiLine | kTabStop);   // 3 lines of 13
    Handle other = Child(host, "edit", 11, {0, 50, 200, 70}, kVisible | kUpperCase);
    // The parts are the text, the selection, the number of lines and the first visible line,
    // counted from 0.
    auto st = [e] { return Text(e) + "|" + Sel(e) + "|" + std::to_string(EditLineCount(e)) + "|" +
                           std::to_string(EditFirstVisibleLine(e)); };
    std::vector<Step> steps = {
        {"focus", [e] { InjectClick(e); }, st, "|0-0|1|0", {"10/256"}},
        {"typing", [] { InjectText("ab"); }, st, "ab|2-2|1|0", {"10/768", "10/768"}},
        {"return is CR LF", [] { InjectKey(kKeyReturn); }, st, "ab\r\n|4-4|2|0", {"10/768"}},
        {"back takes the whole line break", [] { InjectKey(kKeyBack); }, st, "ab|2-2|1|0", {"10/768"}},
        {"replace selection", [e] { EditSetSel(e, 0, 1); EditReplaceSel(e, "x\r\ny\r\nz\r\nw"); }, st,
         "x\r\ny\r\nz\r\nwb|10-10|4|1", {"10/768"}},
        {"scroll", [e] { EditScrollLines(e, -5); }, st, "x\r\ny\r\nz\r\nwb|10-10|4|0", {}},
        {"limit stops typing", [e] { EditSetLimit(e, 12); InjectText("123"); }, st, "x\r\ny\r\nz\r\nw1b|11-11|4|1",
         {"10/768"}},
        {"but not a program's replacement", [e] { EditReplaceSel(e, "345"); }, st,
         "x\r\ny\r\nz\r\nw1345b|14-14|4|1", {"10/768"}},
        {"focus goes", [other] { InjectClick(other); }, st, "x\r\ny\r\nz\r\nw1345b|14-14|4|1", {"10/512", "11/256"}},
        {"upper-case typing", [] { InjectText("aZ"); }, [other] { return Text(other); }, "AZ", {"11/768", "11/768"}},
        {"one line ignores return", [] { InjectKey(kKeyReturn); }, [other] { return Text(other); }, "AZ", {}},
    };
    RUN_STEPS(steps);
}

TEST_F(ControlsTest, ReadOnlyEditAndClipboard) {
    Handle ro = Child(host, "edit", 10, {0, 0, 200, 40}, kVisible | kMultiLine | kReadOnly, "fixed");
    Handle e = Child(host, "edit", 11, {0, 50, 200, 70}, kVisible);
    // A dash stands for a clipboard that holds no text.
    auto st = [ro, e] { return Text(ro) + "|" + Text(e) + "|" + (ClipboardHoldsText() ? ClipboardText() : "-"); };
    // Positions 1 to 3 of "fixed" are "ix". Two pastes make four characters, so with a limit of 5
    // the third paste is cut to its first character and still notifies once. Ctrl+X then takes two
    // of the five and leaves "ixi"; the focus change before it accounts for the other two
    // notifications.
    std::vector<Step> steps = {
        {"typing in a read-only edit", [ro] { SetFocus(ro); InjectText("x"); }, st, "fixed||-", {"10/256"}},
        {"copy from it", [ro] { EditSetSel(ro, 1, 3); EditCopy(ro); }, st, "fixed||ix", {}},
        {"cut refused", [ro] { EditCut(ro); }, st, "fixed||ix", {}},
        {"paste", [e] { EditPaste(e); EditPaste(e); }, st, "fixed|ixix|ix", {"11/768", "11/768"}},
        {"paste within the limit", [e] { EditSetLimit(e, 5); EditPaste(e); }, st, "fixed|ixixi|ix", {"11/768"}},
        {"ctrl+x cuts", [e] { SetFocus(e); EditSetSel(e, 0, 2); InjectKey('X', kModControl); }, st, "fixed|ixi|ix",
         {"10/512", "11/256", "11/768"}},
    };
    RUN_STEPS(steps);
}

TEST_F(ControlsTest, ExtendedListBox) {
    Handle l = Child(host, "listbox", 20, {0, 0, 100, 39}, kVisible | kExtendedSel);   // 3 lines a page
    // An asterisk marks a selected line. The current line is shown apart from the selection
    // because the two can differ: a Ctrl click that deselects a line still makes it current.
    auto st = [l] {
        std::string s;
        for (int i = 0; i < ListCount(l); ++i) s += ListText(l, i) + (ListIsSelected(l, i) ? "*" : "") + " ";
        return s + "cur=" + std::to_string(ListCurrent(l)) + " top=" + std::to_string(ListTop(l));
    };
    std::vector<Step> steps = {
        {"add and insert", [l] { ListAdd(l, "b"); ListAdd(l, "d"); ListInsert(l, 0, "a"); ListInsert(l, 7, "e"); ListInsert(l, 2, "c"); },
         st, "a b c d e cur=-1 top=0", {}},
        {"click", [l] { InjectListSelect(l, 1); }, st, "a b* c d e cur=1 top=0", {"20/4", "20/1"}},
        {"shift click", [l] { InjectListSelect(l, 2, kModShift); }, st, "a b* c* d e cur=2 top=0", {"20/1"}},
        {"ctrl click", [l] { InjectListSelect(l, 0, kModControl); }, st, "a* b* c* d e cur=0 top=0", {"20/1"}},
        {"ctrl click again deselects", [l] { InjectListSelect(l, 1, kModControl); }, st, "a* b c* d e cur=1 top=0", {"20/1"}},
        {"arrow down scrolls", [] { InjectKey(kKeyArrowDown); InjectKey(kKeyArrowDown); InjectKey(kKeyArrowDown); }, st,
         "a b c d e* cur=4 top=2", {"20/1", "20/1", "20/1"}},
        {"double click", [l] { ListSetTop(l, 0); InjectDoubleClick(l); }, st, "a b* c d e cur=1 top=0", {"20/1", "20/2"}},
        {"delete the current", [l] { ListDelete(l, 1); }, st, "a c d e cur=-1 top=0", {}},
        {"select all by program", [l] { ListSetSel(l, true, -1); }, st, "a* c* d* e* cur=-1 top=0", {}},
        {"find is case-blind and exact", [l] { ListAdd(l, "Cc"); ListSetCurrent(l, ListFindExact(l, -1, "cC")); }, st,
         "a* c* d* e* Cc cur=4 top=2", {}},
        {"reset", [l] { ListReset(l); }, st, "cur=-1 top=0", {}},
    };
    RUN_STEPS(steps);
    // On an empty list both calls report failure with -1.
    EXPECT_EQ(ListDelete(l, 0), -1);
    EXPECT_EQ(ListFindExact(l, -1, "a"), -1);
}

// Lines apart chosen from the keyboard alone: Ctrl with the arrows moves the mark and keeps the
// chosen lines, Ctrl+Space adds the marked line or takes it out, Space chooses it alone.
TEST_F(ControlsTest, ExtendedListBoxChoosesLinesApartByKeys) {
    Handle l = Child(host, "listbox", 20, {0, 0, 100, 39}, kVisible | kExtendedSel | kTabStop);
    for (const char* t : {"0", "45", "90", "135", "180"}) ListAdd(l, t);
    // The focus is set before the table starts, so its notification is cleared and the first step
    // expects the selection change alone.
    SetFocus(l);
    auto st = [l] {
        std::string s;
        for (int i : ListSelection(l)) s += ListText(l, i) + " ";
        return s + "cur=" + std::to_string(ListCurrent(l)) + " top=" + std::to_string(ListTop(l));
    };
    std::vector<Step> steps = {
        {"space on a list without a mark chooses the first line", [] { InjectKey(kKeySpace); }, st, "0 cur=0 top=0", {"20/1"}},
        {"ctrl+down moves the mark only", [] { InjectKey(kKeyArrowDown, kModControl); InjectKey(kKeyArrowDown, kModControl); },
         st, "0 cur=2 top=0", {}},
        {"ctrl+space adds the marked line", [] { InjectKey(kKeySpace, kModControl); }, st, "0 90 cur=2 top=0", {"20/1"}},
        {"ctrl+end scrolls to the mark", [] { InjectKey(kKeyEnd, kModControl); InjectKey(kKeySpace, kModControl); }, st,
         "0 90 180 cur=4 top=2", {"20/1"}},
        {"ctrl+space again takes it out", [] { InjectKey(kKeySpace, kModControl); }, st, "0 90 cur=4 top=2", {"20/1"}},
        {"space chooses the marked line alone", [] { InjectKey(kKeyArrowUp, kModControl); InjectKey(kKeySpace); }, st,
         "135 cur=3 top=2", {"20/1"}},
        {"a plain arrow chooses as before", [] { InjectKey(kKeyArrowUp); }, st, "90 cur=2 top=2", {"20/1"}},
    };
    RUN_STEPS(steps);
}

TEST_F(ControlsTest, SingleListBoxSelectsThroughItsCurrentLine) {
    Handle l = Child(host, "listbox", 20, {0, 0, 100, 39}, kVisible);
    for (const char* t : {"a", "b", "c"}) ListAdd(l, t);
    ListSetSel(l, true, 2);
    EXPECT_EQ(ListCurrent(l), 2);
    InjectListSelect(l, 0, kModShift);
    Run();
    EXPECT_EQ(ListSelection(l), std::vector<int>{0});
}

TEST_F(ControlsTest, DropDownList) {
    Handle c = Child(host, "combobox", 30, {0, 0, 100, 200}, kVisible | kDropDownList | kTabStop);
    Handle other = Child(host, "edit", 31, {0, 100, 100, 120}, kVisible | kTabStop);
    auto st = [c] { return Text(c) + " cur=" + std::to_string(ListCurrent(c)) + " n=" + std::to_string(ListCount(c)); };
    // A line chosen by the user sends 30/1 and then 30/9, while ListSetCurrent sends neither. A
    // letter searches onward from the current line and wraps: from "two" the T finds "three", and
    // the next T passes the end and "one" to reach "two" again. A letter that begins no line
    // changes nothing and stays silent.
    std::vector<Step> steps = {
        {"fill", [c] { ListAdd(c, "one"); ListAdd(c, "two"); ListAdd(c, "three"); ListSetCurrent(c, 0); }, st,
         "one cur=0 n=3", {}},
        {"open and pick", [c] { InjectListSelect(c, 2); }, st, "three cur=2 n=3", {"30/3", "30/1", "30/9"}},
        {"arrow up", [] { InjectKey(kKeyArrowUp); }, st, "two cur=1 n=3", {"30/1", "30/9"}},
        {"first letter", [] { InjectKey('T'); }, st, "three cur=2 n=3", {"30/1", "30/9"}},
        {"same letter again wraps", [] { InjectKey('T'); }, st, "two cur=1 n=3", {"30/1", "30/9"}},
        {"letter of no line", [] { InjectKey('Q'); }, st, "two cur=1 n=3", {}},
        {"home", [] { InjectKey(kKeyHome); }, st, "one cur=0 n=3", {"30/1", "30/9"}},
        {"end", [] { InjectKey(kKeyEnd); }, st, "three cur=2 n=3", {"30/1", "30/9"}},
        {"double click opens, a pick closes", [c] {
             // The points are in the control's own coordinates: y 3 is inside the closed box, and
             // y 26 is in the first row of the open list under it. The release after the first
             // press leaves the list open, so the double click that follows closes it.
             Post(c, kLButtonDown, kMkLButton, PackPoint(3, 3));
             Post(c, kLButtonUp, 0, PackPoint(3, 3));
             Post(c, kLButtonDblClk, kMkLButton, PackPoint(3, 3));   // closed again, then opened
             Post(c, kLButtonDblClk, kMkLButton, PackPoint(3, 3));
             Post(c, kLButtonDown, kMkLButton, PackPoint(3, 20 + 13 / 2));   // the first line below the box
         }, st, "one cur=0 n=3", {"30/1", "30/9"}},
        // the closed box scrolled to its last line: the open list still begins with the first
        {"opened on the last line, the first line picked", [c] {
             // The open list starts at the line DropTop gives: with three lines it clamps the top
             // to 3 - 3 = 0, so the first row is "one" even when the last line is current.
             // Starting from the closed box's own top would make this press pick another line.
             ListSetCurrent(c, 2);
             Post(c, kLButtonDown, kMkLButton, PackPoint(3, 3));
             Post(c, kLButtonDown, kMkLButton, PackPoint(3, 20 + 13 / 2));
         }, st, "one cur=0 n=3", {"30/1", "30/9"}},
        {"focus leaves", [other] { InjectClick(other); }, st, "one cur=0 n=3", {"30/4", "31/256"}},
        {"reset", [c] { ListReset(c); }, st, " cur=-1 n=0", {}},
    };
    RUN_STEPS(steps);
    // The height of 200 given at creation is not kept as the placement; the closed box takes one
    // text line plus kComboExtra.
    EXPECT_EQ(Placement(c).Height(), 13 + kComboExtra);
}

// The list of a drop-down list opens from the keyboard: F4 and Alt+Down open and close it, an
// arrow then moves within it, Escape closes it with the line kept.
TEST_F(ControlsTest, DropDownListOpensByKeys) {
    Handle c = Child(host, "combobox", 30, {0, 0, 100, 200}, kVisible | kDropDownList | kTabStop);
    for (const char* t : {"one", "two", "three"}) ListAdd(c, t);
    ListSetCurrent(c, 0);
    SetFocus(c);
    auto st = [c] { return Text(c) + (ComboIsOpen(c) ? " open" : " closed"); };
    // The function keys have consecutive codes, so kKeyF1 + 3 is F4. Opening and closing send no
    // notification; a plain arrow in the open list changes the line and notifies at once, which is
    // why Escape afterwards keeps "two" and does not go back to "one".
    std::vector<Step> steps = {
        {"F4 opens", [] { InjectKey(kKeyF1 + 3); }, st, "one open", {}},
        {"down moves in the open list", [] { InjectKey(kKeyArrowDown); }, st, "two open", {"30/1", "30/9"}},
        {"F4 closes", [] { InjectKey(kKeyF1 + 3); }, st, "two closed", {}},
        {"alt+down opens without a step", [] { InjectKey(kKeyArrowDown, kModAlt); }, st, "two open", {}},
        {"escape closes", [] { InjectKey(kKeyEscape); }, st, "two closed", {}},
        {"alt+up opens too", [] { InjectKey(kKeyArrowUp, kModAlt); }, st, "two open", {}},
    };
    RUN_STEPS(steps);
}

// Ctrl+A chooses the whole text of an edit, so that typing replaces it.
TEST_F(ControlsTest, CtrlAChoosesTheWholeText) {
    Handle e = Child(host, "edit", 10, {0, 0, 200, 20}, kVisible | kTabStop, "quillane");
    SetFocus(e);
    // The caret starts inside the text with nothing selected, so the range 0-8 can only come from
    // Ctrl+A.
    EditSetSel(e, 3, 3);
    InjectKey('A', kModControl);
    Run();
    EXPECT_EQ(Sel(e), "0-8");
    InjectText("QUILLANE");
    Run();
    EXPECT_EQ(Text(e), "QUILLANE");
}

TEST_F(ControlsTest, Buttons) {
    Handle box = Child(host, "button", 40, {0, 0, 80, 20}, kVisible | kCheckBox);
    // kGroup begins a new group, so r1 and r2 belong together while r3 stands alone. Checking r3
    // leaves r1 checked, and checking r2 then clears r1 but not r3.
    Handle r1 = Child(host, "button", 41, {0, 30, 80, 50}, kVisible | kRadioButton | kGroup);
    Handle r2 = Child(host, "button", 42, {0, 60, 80, 80}, kVisible | kRadioButton);
    Handle r3 = Child(host, "button", 43, {0, 90, 80, 110}, kVisible | kRadioButton | kGroup);
    Handle push = Child(host, "button", 44, {0, 120, 80, 140}, kVisible);
    // One digit for each control, in the order box, r1, r2, r3.
    auto st = [&] { return std::to_string(CheckOf(box)) + std::to_string(CheckOf(r1)) + std::to_string(CheckOf(r2)) +
                           std::to_string(CheckOf(r3)); };
    std::vector<Step> steps = {
        {"check box", [&] { InjectClick(box); }, st, "1000", {"40/0"}},
        {"check box again", [&] { InjectClick(box); }, st, "0000", {"40/0"}},
        {"radio", [&] { InjectClick(r1); InjectClick(r3); }, st, "0101", {"41/0", "43/0"}},
        {"radio of the same group", [&] { InjectClick(r2); }, st, "0011", {"42/0"}},
        {"push", [&] { InjectClick(push); }, st, "0011", {"44/0"}},
        {"press outside releases without a click", [&] {
             // The press is inside the button, but the release at x 300 is far beyond its width of
             // 80, so no command is sent.
             Post(push, kLButtonDown, kMkLButton, PackPoint(3, 3));
             Post(push, kLButtonUp, 0, PackPoint(300, 3));
         }, st, "0011", {}},
    };
    RUN_STEPS(steps);
}

TEST_F(ControlsTest, ToolTipsWithFixedAndAskedTexts) {
    Handle a = Child(host, "button", 50, {10, 10, 40, 30}, kVisible);
    Handle b = Child(host, "button", 51, {50, 10, 80, 30}, kVisible);
    Handle tip = TipCreate(host, true, true);
    ASSERT_TRUE(TipAdd(tip, a, "Fixed tip", false, false));
    // This tool has no text of its own: the host is asked when the tip is shown and answers with
    // the button's id, 51.
    ASSERT_TRUE(TipAdd(tip, b, "", true, true));
    // A handle that names no window is refused and does not raise the tool count.
    EXPECT_FALSE(TipAdd(tip, 9999, "x", false, false));
    EXPECT_EQ(TipToolCount(tip), 2);
    Post(a, kMouseMove, 0, PackPoint(1, 1));
    Run();
    EXPECT_TRUE(IsVisible(tip));
    EXPECT_EQ(Text(tip), "Fixed tip");
    // The button ends at y 30, so the tip stands 2 pixels below it.
    EXPECT_EQ(WindowRect(tip).top, 32);
    Post(b, kMouseMove, 0, PackPoint(1, 1));
    Run();
    EXPECT_EQ(Text(tip), "asked 51");
    InjectClick(b);
    Run();
    EXPECT_FALSE(IsVisible(tip));
    // The notes are not cleared in this test, so the list also shows that hovering sent no
    // command.
    EXPECT_EQ(notes, std::vector<std::string>{"51/0"});   // the button still works under its tip
}

TEST_F(ControlsTest, LineCountFollowsEveryChangeOfTheText) {
    Handle e = Child(host, "edit", 10, {0, 0, 200, 40}, kVisible | kMultiLine);
    // Counts the line breaks of the whole text afresh, as a measure independent of the control's
    // own count.
    auto recount = [e] {
        const std::string t = Text(e);
        return 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    };
    // The changes run on one text and take the count through 3, 5, 3, 5, 1, 2 and 3. Cutting
    // positions 0 to 6 removes two whole lines; the next change replaces one break and a letter by
    // three breaks. Sending kSetText directly covers a change that does not go through SetText.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"set", [e] { SetText(e, "a\r\nb\r\nc"); }},
        {"append", [e] { EditSetSel(e, -1, -1); EditReplaceSel(e, "\r\nd\r\n"); }},
        {"cut the front", [e] { EditSetSel(e, 0, 6); EditReplaceSel(e, ""); }},
        {"replace inside", [e] { EditSetSel(e, 1, 4); EditReplaceSel(e, "\r\n\r\n\r\n"); }},
        {"set again", [e] { SetText(e, "x"); }},
        {"message", [e] { Send(e, kSetText, 0, reinterpret_cast<std::intptr_t>("1\r\n2")); }},
        {"typed", [this, e] { SetFocus(e); EditSetSel(e, -1, -1); InjectKey(kKeyReturn); Run(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Asking first gives the control the chance to keep a count, so a change that failed to
        // update it would show up in the comparison after it.
        EditLineCount(e);   // counted before the change
        change();
        EXPECT_EQ(EditLineCount(e), recount());
    }
}

// Headless every character is 7 pixels wide: the widest line is 7 times its length.
TEST_F(ControlsTest, WidestLineFollowsEveryChangeOfTheText) {
    Handle e = Child(host, "edit", 10, {0, 0, 200, 40}, kVisible | kMultiLine | kHScroll);
    // Measures every line afresh. The carriage return before a line feed is not part of the width,
    // and a last line without a break counts as well.
    auto remeasure = [e] {
        const std::string t = Text(e);
        std::size_t widest = 0, from = 0;
        for (;;) {
            std::size_t lf = t.find('\n', from), end = lf == std::string::npos ? t.size() : lf;
            if (end > from && t[end - 1] == '\r') --end;
            widest = std::max(widest, end - from);
            if (lf == std::string::npos) break;
            from = lf + 1;
        }
        return static_cast<int>(widest) * 7;
    };
    // Each change starts from the text left by the one before. The last line grows from 2 to 13
    // characters, 91 pixels. In the shrinking case the width is measured between the two edits, at
    // 12 characters, and cutting positions 8 to 16 leaves "abcl", 28 pixels. The 40 characters
    // inserted into "abc" then make a line of 43, 301 pixels.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"set", [e] { SetText(e, "abc\r\nabcdefgh\r\nab"); }},
        {"the last line grows", [e] { EditSetSel(e, -1, -1); EditReplaceSel(e, "cdefghijklm"); }},
        {"appended lines", [e] { EditSetSel(e, -1, -1); EditReplaceSel(e, "\r\nx\r\n"); }},
        {"the widest line cut from the front", [e] { EditSetSel(e, 0, 15); EditReplaceSel(e, ""); }},
        {"the last line shrinks", [e] { SetText(e, "abc\r\nabcdefghijkl"); EditWidestLine(e); EditSetSel(e, 8, 16); EditReplaceSel(e, ""); }},
        {"a line inside widened", [e] { EditSetSel(e, 1, 1); EditReplaceSel(e, std::string(40, 'w')); }},
        {"message", [e] { Send(e, kSetText, 0, reinterpret_cast<std::intptr_t>("1\r\n22")); }},
        {"typed", [this, e] { SetFocus(e); EditSetSel(e, -1, -1); InjectText("333"); Run(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EditWidestLine(e);   // measured before the change
        change();
        EXPECT_EQ(EditWidestLine(e), remeasure());
    }
}

TEST_F(ControlsTest, MultiLineEditScrollsSideways) {
    // 200 pixels of client width; the text 2 pixels in from both sides
    Handle e = Child(host, "edit", 10, {0, 0, 200, 40}, kVisible | kMultiLine | kHScroll | kReadOnly);
    Handle one = Child(host, "edit", 11, {0, 50, 60, 70}, kVisible);
    SetText(e, "short\r\n" + std::string(40, 'x') + "\r\nend");   // 280 pixels wide
    auto st = [e] { return std::to_string(EditFirstPixel(e)) + "/" + std::to_string(EditScrollRange(e)); };
    // The range is the widest line less the 196 pixels between the margins: 280 - 196 = 84.
    // Appending 50 characters to "end" gives 371 - 196 = 175 and leaves the offset alone, while
    // "tiny" fits and brings both numbers to 0. Setting a text returns to the left even when the
    // text is the same. Being read-only does not stop the program's own changes.
    std::vector<Step> steps = {
        {"the range", [] {}, st, "0/84", {}},
        {"right", [e] { EditScrollPixels(e, 30); }, st, "30/84", {}},
        {"kept within the range", [e] { EditScrollPixels(e, 500); }, st, "84/84", {}},
        {"and at 0", [e] { EditScrollPixels(e, -500); }, st, "0/84", {}},
        {"a wider line appended", [e] { EditScrollPixels(e, 84); EditSetSel(e, -1, -1); EditReplaceSel(e, std::string(50, 'y')); }, st, "84/175", {"10/768"}},
        {"a narrow text replaces it: back at the left", [e] { EditScrollPixels(e, 150); EditSetSel(e, 0, -1); EditReplaceSel(e, "tiny"); }, st, "0/0", {"10/768"}},
        {"a new text starts at the left", [e] { SetText(e, std::string(60, 'z')); EditScrollPixels(e, 50); SetText(e, std::string(60, 'z')); }, st, "0/224", {"10/768", "10/768"}},
        {"a one-line edit follows its caret only", [one] { SetText(one, std::string(30, 'q')); EXPECT_FALSE(EditScrollPixels(one, 10)); }, [one] { return std::to_string(EditFirstPixel(one)) + "/" + std::to_string(EditScrollRange(one)); }, "0/0", {"11/768"}},
    };
    RUN_STEPS(steps);
    // A null handle is answered with false.
    EXPECT_FALSE(EditScrollPixels(0, 10));
    // The one-line edit reports its text width of 30 * 7 pixels, although its scroll range stays
    // 0.
    EXPECT_EQ(EditWidestLine(one), 210);
}

}  // namespace
}  // namespace quillane::win
