// The command panel over line mode inside one process: the main window headless, the panel's
// buttons and the tool bar's panel and command-file buttons pressed, what the interpreter and the
// output pane show afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "wendix/linemode/tests/sessionfixture.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wipanel.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing_support::calls;
using testing_support::Exited;
using namespace win;

void record(std::string_view action, std::int32_t& status) {
    calls().push_back(std::string(action));
    status = 0;
}

WdText answer(const std::string& prompt) {
    return testing_support::startup_answer(prompt, testing_support::session_dir("wipanel_session"), "panel");
}

// How often LINE stands alone on a line of the output pane.
int lines_equal(const std::string& pane, const std::string& line) {
    int n = 0;
    std::size_t start = 0;
    while (start < pane.size()) {
        std::size_t end = pane.find('\n', start);
        if (end == std::string::npos) end = pane.size();
        std::string l = pane.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l == line) ++n;
        start = end + 1;
    }
    return n;
}

class PanelSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = testing_support::session_dir("wipanel_session");
        const std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/data/session.men";
        testing_support::start_session(dir_, menu, [] { WdCbkRegistry(WdRoutine(&record), "TSTREC", 2); },
                                       &answer);
    }
    static void TearDownTestSuite() {
        WiMainResetForTests();
        WiTextWinResetForTests();
        testing_support::end_session(dir_);
    }
    void SetUp() override {
        WiMainResetForTests();
        WiTextWinResetForTests();
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WiBuildContents();
        SetShowState(main_, kShowNormal);
        while (WdTtyInputFileOpen() == 1) WdTtyExecLine("@..");
        WdTtyExecLine("..");
        calls().clear();
    }
    // A click on a tool bar button (979 to 982) or a panel button (983 to 990).
    void Press(int id) {
        Handle button = id >= kWiPanelFirstButton ? WiPanelWindows().buttons[id - kWiPanelFirstButton]
                                                  : ChildById(main_, id);
        ASSERT_NE(button, 0u) << id;
        Send(main_, kCommand, CommandParam(id, kNotifyClicked), static_cast<std::intptr_t>(button));
    }
    static bool AtMain() { return WdTtyCurrentItem() == WdTtyBaseItem(); }
    static std::string Pane() { return Text(WiOutputPane()); }
    bool Visible(int id) const {
        Handle w = ChildById(main_, id);
        return w && IsVisible(w);
    }

    Handle main_ = 0;
    static fs::path dir_;
};
fs::path PanelSession::dir_;

TEST_F(PanelSession, HelpButtonsLeaveAHiddenPanelHiddenTheOthersShowIt) {
    const struct {
        int id;
        bool shown;   // the panel afterwards
        bool at_main;
    } cases[] = {
        {987, false, false},   // "?" lists the choices of RUN
        {988, false, false},   // "??"
        {985, true, false},    // "//": RUN has no default, the command stays there
        {986, true, false},    // ";"
        {983, false, true},    // "..": back at the main menu, nothing to show the panel for
    };
    for (const auto& c : cases) {
        // the controls exist but are hidden; the command is half entered without the panel
        WiPanelShow();
        WiPanelHide();
        WiPanelSubmit("RUN\r\n", 0);
        ASSERT_FALSE(WiPanelShown());
        ASSERT_FALSE(AtMain());
        Press(c.id);
        EXPECT_EQ(WiPanelShown(), c.shown) << c.id;
        EXPECT_EQ(AtMain(), c.at_main) << c.id;
        WdTtyExecLine("..");
    }
}

TEST_F(PanelSession, HidingThePanelHalfwayAbortsTheCommandOnce) {
    Press(979);
    ASSERT_TRUE(WiPanelShown());
    Handle input = WiPanelWindows().input;
    SetText(input, "RUN\n");
    Send(main_, kCommand, CommandParam(kWiCommandInput, kNotifyEditChange), static_cast<std::intptr_t>(input));
    ASSERT_FALSE(AtMain());
    EXPECT_EQ(Text(WiPanelWindows().prompt), "Run? ");
    Press(979);
    EXPECT_FALSE(WiPanelShown());
    EXPECT_TRUE(AtMain());
    EXPECT_EQ(lines_equal(Pane(), ".."), 1) << Pane();
    // shown again at the main menu and hidden there: nothing more goes out
    Press(979);
    EXPECT_TRUE(WiPanelShown());
    EXPECT_EQ(Text(WiPanelWindows().prompt), WdTtyPrompt());
    Press(979);
    EXPECT_FALSE(WiPanelShown());
    EXPECT_EQ(lines_equal(Pane(), ".."), 1) << Pane();
    EXPECT_TRUE(calls().empty());
}

TEST_F(PanelSession, CloseButtonClosesTheOpenCommandFile) {
    // the file halts after its first command and stays open
    const fs::path file = dir_ / "dir x" / "halt!here.jnl";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "RUN CALC 7 'a'\n@\nRUN CALC 8 'b'\n";
    WiPanelShow();
    EXPECT_FALSE(Visible(982));
    WiPanelSubmit("@ " + WdJnlQuote(file.string()) + "\r\n", 1);
    ASSERT_EQ(WdTtyInputFileOpen(), 1);
    EXPECT_EQ(calls().size(), 1u);
    for (int id : {982, 989, 990}) EXPECT_TRUE(Visible(id)) << id;
    Press(982);
    EXPECT_EQ(WdTtyInputFileOpen(), 0);
    EXPECT_EQ(lines_equal(Pane(), "@.."), 1) << Pane();
    for (int id : {982, 989, 990}) EXPECT_FALSE(Visible(id)) << id;
    // the rest of the file never runs
    Press(979);
    Press(979);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(PanelSession, BadInputLeavesThePanelWorking) {
    const fs::path self = dir_ / "self.jnl";
    std::ofstream(self) << "@ " << WdJnlQuote(self.string()) << "\n";
    const struct {
        std::string typed;
        std::size_t calls;   // callbacks the typed text ran
    } cases[] = {
        {std::string(5000, 'x') + "\n", 0},
        {"     \n", 0},
        {"RUN\nCALC 5 'x y'\nRUN CALC 6 'z'\n", 2},   // pasted lines run in order
        {"@ " + WdJnlQuote((dir_ / "gone.jnl").string()) + "\n", 0},
        {"@ " + WdJnlQuote(self.string()) + "\n", 0},   // a file that reads itself
    };
    WiPanelShow();
    Handle input = WiPanelWindows().input;
    auto type = [&](const std::string& text) {
        SetText(input, text);
        Send(main_, kCommand, CommandParam(kWiCommandInput, kNotifyEditChange), static_cast<std::intptr_t>(input));
    };
    for (const auto& c : cases) {
        calls().clear();
        type(c.typed);
        EXPECT_EQ(calls().size(), c.calls) << c.typed.substr(0, 40);
        while (WdTtyInputFileOpen() == 1) WdTtyExecLine("@..");
        WdTtyExecLine("..");
        // the panel goes on: the next command runs and the input is empty again
        type("RUN CALC 4 'z'\n");
        EXPECT_EQ(calls().size(), c.calls + 1) << c.typed.substr(0, 40);
        EXPECT_TRUE(AtMain()) << c.typed.substr(0, 40);
        EXPECT_EQ(Text(input), "");
    }
}

TEST_F(PanelSession, PrintOutputKeepsTheFocusForOneSubmission) {
    WiPanelShow();
    Handle input = WiPanelWindows().input;
    Handle pane = WiOutputPane();
    SetFocus(pane);
    WiPanelSubmit("?\r\n", 1);
    EXPECT_EQ(Focus(), input);
    // output that reached the print window before the next submission leaves the focus alone
    WiPrintWinLine(std::string("report line"));
    SetFocus(pane);
    WiPanelSubmit("?\r\n", 1);
    EXPECT_EQ(Focus(), pane);
    WiPanelSubmit("?\r\n", 1);
    EXPECT_EQ(Focus(), input);
}

// Last: the forced exit ends the session.
TEST_F(PanelSession, MoreThanThousandWrongCommandsEndTheRunWithTheBanner) {
    WiPanelShow();
    int exit_code = -1, submitted = 0;
    try {
        for (; submitted < 1002; ++submitted) WiPanelSubmit("NOSUCH\r\n", 1);
    } catch (const Exited& e) {
        exit_code = e.code;
    }
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(submitted, 1000);   // the 1001st did not come back
    const std::string pane = Pane();
    EXPECT_NE(pane.find("More than 1000 consecutive errors. Aborts execution."), std::string::npos);
    EXPECT_NE(pane.find(" *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *"), std::string::npos);
}

}  // namespace
}  // namespace quillane
