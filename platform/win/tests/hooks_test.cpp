// Test hooks: list selection with modifiers, scripted answers and the box record, the dump, and
// scripts with their reports.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Drives the window layer's test hooks against a window of class frame and compares what they
// leave behind. SetUp registers that class before creating the window, and its procedure turns a
// command into a short note instead of passing it to DefProc. Tests that feed input run it through
// Pump or their own Get loop before they compare notes and control state. Notes keep their order
// of arrival, so they also pin the sequence of notifications.
class HooksTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ClassInfo ci;
        ci.name = "frame";
        ci.proc = [this](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
            if (code == kCommand) {
                Handle from = static_cast<Handle>(lp);
                std::string note = std::to_string(CommandIdOf(wp)) + "/" + std::to_string(NotificationOf(wp));
                if (ListState* l = lp ? ListOf(from) : nullptr; l && NotificationOf(wp) == kNotifySelChange)
                    note += " cur=" + std::to_string(l->current);   // the list changed before it told us
                if (NotificationOf(wp) == kNotifyEditChange) note += " text=" + Text(from);
                notes.push_back(note);
                return 0;
            }
            return DefProc(h, code, wp, lp);
        };
        ASSERT_TRUE(RegisterClass(ci));
        main = Top("Main", {0, 0, 400, 300}, kOverlappedWindow | kVisible, "frame");
    }
    Handle main = 0;
    std::vector<std::string> notes;
};

// Collects the indexes whose flag is set, in ascending order whatever the order of selection. The
// handle must belong to a listbox, since its state is dereferenced directly.
std::vector<int> Selected(Handle list) {
    std::vector<int> r;
    ListState* l = ListOf(list);
    for (std::size_t i = 0; i < l->selected.size(); ++i)
        if (l->selected[i]) r.push_back(static_cast<int>(i));
    return r;
}

TEST_F(HooksTest, ListSelectionWithShiftAndCtrl) {
    Handle list = Child(main, "listbox", 30, {10, 10, 110, 110}, kVisible | kTabStop | kExtendedSel);
    ListOf(list)->lines = {"alpha", "beta", "gamma", "delta", "epsilon"};
    struct Step {
        int index;
        unsigned mods;
        std::vector<int> selected;
    } steps[] = {
        {1, 0, {1}}, {3, kModShift, {1, 2, 3}}, {0, kModControl, {0, 1, 2, 3}}, {2, kModControl, {0, 1, 3}},
        {4, kModShift, {2, 3, 4}}, {4, 0, {4}},
    };
    // The steps build on one another, so their order matters. A plain click on 1 sets the anchor,
    // Shift on 3 selects 1 to 3, Ctrl on 0 adds a line and Ctrl on 2 takes one away. Ctrl also
    // moves the anchor: Shift on 4 then selects 2 to 4 and drops 0 and 1.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "line " << s.index << " mods " << s.mods);
        ASSERT_TRUE(InjectListSelect(list, s.index, s.mods));
        Pump();
        EXPECT_EQ(Selected(list), s.selected);
        EXPECT_EQ(ListOf(list)->current, s.index);
        EXPECT_EQ(notes.back(), "30/1 cur=" + std::to_string(s.index));
    }
    EXPECT_EQ(Focus(), list);
    EXPECT_FALSE(InjectListSelect(list, 5));
    EXPECT_FALSE(InjectListSelect(list, -1));
    // a list without extended selection keeps one line
    Handle single = Child(main, "listbox", 31, {120, 10, 220, 110}, kVisible);
    ListOf(single)->lines = {"a", "b", "c"};
    InjectListSelect(single, 0);
    InjectListSelect(single, 2, kModShift);
    Pump();
    EXPECT_EQ(Selected(single), std::vector<int>{2});
}

TEST_F(HooksTest, BoxesTakeScriptedAnswersElseTheirDefaultAndAreRecorded) {
    PushAnswer({kIdNo, ""});
    PushAnswer({kIdCancel, ""});   // not a button of the second box
    EXPECT_EQ(MessageBox(main, "Save?", "Quit", kBoxYesNo | kBoxIconQuestion), kIdNo);
    // The queued kIdCancel fits no button of a yes/no box: it is used up and reported, and the box
    // falls back to its default, here the second button, No.
    EXPECT_EQ(MessageBox(main, "Really?", "Quit", kBoxYesNo | kBoxDefault2), kIdNo);
    EXPECT_EQ(MessageBox(0, "Done", "", kBoxOk | kBoxIconInformation), kIdOk);
    EXPECT_EQ(MessageBox(999, "Stale owner", "x", kBoxOkCancel | kBoxDefault2), kIdCancel);
    EXPECT_EQ(PendingAnswers(), 0u);
    const auto& boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].kind, static_cast<unsigned>(kBoxYesNo | kBoxIconQuestion));
    EXPECT_EQ(boxes[0].caption, "Quit");
    EXPECT_EQ(boxes[0].text, "Save?");
    EXPECT_EQ(boxes[0].owner, main);
    EXPECT_TRUE(boxes[0].answered);
    EXPECT_FALSE(boxes[1].answered);
    EXPECT_FALSE(boxes[2].answered);
    EXPECT_EQ(boxes[3].owner, 0u);
    ASSERT_EQ(LoopReports().size(), 1u);
    EXPECT_NE(LoopReports()[0].find("no button 2"), std::string::npos);
}

TEST_F(HooksTest, DumpShowsTheTreeForGoldenFiles) {
    Handle edit = Child(main, "edit", 10, {7, 7, 107, 27}, kVisible | kTabStop, "say \"hi\"");
    Handle ok = Child(main, "button", 1, {7, 35, 57, 55}, kVisible | kDefPushButton, "OK");
    Child(main, "button", 2, {64, 35, 114, 55}, kVisible | kDisabled, "Cancel");
    Handle check = Child(main, "button", 3, {7, 60, 57, 80}, 0, "Tick");
    SetCheck(check, 1);
    Handle list = Child(main, "listbox", 4, {120, 7, 220, 100}, kVisible);
    ListOf(list)->lines = {"one", "two"};
    ListOf(list)->selected = {false, true};
    ListOf(list)->current = 1;
    SetFocus(edit);
    (void)ok;
    // Children appear in creation order, two spaces deeper than their parent, and quotes in a text
    // are escaped. State words are added only where they apply.
    EXPECT_EQ(DumpTree(),
              "frame #0 \"Main\" (0,0,400,300) active\n"
              "  edit #10 \"say \\\"hi\\\"\" (7,7,107,27) focus\n"
              "  button #1 \"OK\" (7,35,57,55) default\n"
              "  button #2 \"Cancel\" (64,35,114,55) disabled\n"
              "  button #3 \"Tick\" (7,60,57,80) hidden check=1\n"
              "  listbox #4 \"\" (120,7,220,100)\n"
              "    - \"one\"\n"
              "    - \"two\" selected current\n");
    EXPECT_EQ(DumpTree(ok), "button #1 \"OK\" (7,35,57,55) default\n");
    EXPECT_EQ(DumpTree(12345), "");
}

TEST_F(HooksTest, ScriptDrivesTheHooksAndReportsBadLines) {
    Handle edit = Child(main, "edit", 10, {7, 7, 107, 27}, kVisible | kTabStop | kUpperCase);
    Child(main, "button", 1, {7, 35, 57, 55}, kVisible | kTabStop, "OK");
    // Bad lines are mixed with good ones to show that the script carries on after a report.
    // Comment and blank lines count, so the last line is number 13.
    const char* script =
        "# typed into the edit, then OK\n"
        "click \"Main\"/#10\n"
        "type ab c\n"
        "key back\n"
        "frobnicate now\n"
        "click \"Main\"/#77\n"
        "click \"Nowhere\"\n"
        "key banana\n"
        "click */\"OK\" shift\n"
        "click */#1 hyper\n"
        "\n"
        "answer yes\n"
        "answer maybe\n";
    LoadScriptText(script, "t.script");
    EXPECT_TRUE(ScriptActive());
    Message m;
    while (Get(m)) {
        Translate(m);
        Dispatch(m);
    }
    EXPECT_FALSE(ScriptActive());
    EXPECT_EQ(Text(edit), "AB ");
    EXPECT_EQ(notes, (std::vector<std::string>{"10/256", "10/768 text=A", "10/768 text=AB", "10/768 text=AB ",
                                               "10/768 text=AB C", "10/768 text=AB ", "10/512", "1/0"}));
    EXPECT_EQ(PendingAnswers(), 1u);
    EXPECT_EQ(ScriptReports(), (std::vector<std::string>{
                                   "t.script:5: unknown event \"frobnicate\"",
                                   "t.script:6: no window \"Main\"/#77",
                                   "t.script:7: no top-level window \"Nowhere\"",
                                   "t.script:8: unknown key \"banana\"",
                                   "t.script:10: unknown modifier \"hyper\"",
                                   "t.script:13: unknown button \"maybe\"",
                               }));
    ASSERT_EQ(LoopReports().size(), 1u);
}

TEST_F(HooksTest, ScriptNamedByTheEnvironment) {
    namespace fs = std::filesystem;
    fs::path path = fs::temp_directory_path() / ("win_hooks_" + std::to_string(::getpid()) + ".script");
    {
        std::ofstream out(path);
        out << "quit 4\n";
    }
    ::unsetenv(kScriptEnvironment);
    EXPECT_FALSE(LoadScriptFromEnvironment());
    ::setenv(kScriptEnvironment, path.c_str(), 1);
    EXPECT_TRUE(LoadScriptFromEnvironment());
    ::unsetenv(kScriptEnvironment);
    // The file goes before the loop runs, so loading must have read the whole script already.
    fs::remove(path);
    Message m;
    while (Get(m)) Dispatch(m);
    // Get fills in the quit message even though it returns false for it, and the script's 4
    // arrives in wp.
    EXPECT_EQ(m.code, kQuit);
    EXPECT_EQ(m.wp, 4u);
    EXPECT_FALSE(LoadScript(path.string()));
    ASSERT_EQ(ScriptReports().size(), 1u);
    EXPECT_NE(ScriptReports()[0].find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace quillane::win
