// The main window of the window front end over the headless window layer: its size and metrics,
// the layout as window-tree dumps, the graphics window and its pick watcher, message boxes, the
// window procedure's table and the framework's hooks it serves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/win/controls.h"
#include "platform/win/raster.h"
#include "platform/win/testhooks.h"
#include "wendix/windows/tests/witest.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/bridge.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/pageview.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wipanel.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::read_file;
using witest::kData;
using namespace win;

// Counts calls of the quit hook. SetUp points the hook at count_quit and sets this back to 0, so a
// test that closes the main window can check the quit request without ending the test program.
int quits = 0;
void count_quit() { ++quits; }

// The window layer, the item tree, the conditions and the message output keep their state outside
// the fixture, so a test starts and ends with ResetAll. Tests that loop over cases call SetUp and
// TearDown by hand between cases; this works because both begin with a full reset and can be
// repeated.
class MainWin : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        WdCondInit();
        WdCreateRoot();
        // The names are gathered from the item tree, so the root has to exist first. A test that
        // adds conditions to items later must collect again, as
        // MenuDescriptionToolBarButtonsFollowTheirItems does.
        WdCollectCondNames(WdMainItem());
        WdGetProtocolHooks().quit_program = &count_quit;
        quits = 0;
    }
    void TearDown() override {
        ResetAll();
        WdGetProtocolHooks().quit_program = nullptr;
    }
    static void ResetAll() {
        WiMainResetForTests();
        WiTextWinResetForTests();
        WdMsgResetForTests();
        WdPageResetForTests();
        WdCondResetForTests();
        WdItemsResetForTests();
        CmdLineReset();
        ResetForTests();
    }
    // The main window as the main loop's first step leaves it.
    static Handle Start(std::string_view name = "QUILLANE") {
        // The order matters: WiStart creates the window, the contents are then built inside it,
        // and showing it comes last. WiStart alone leaves the caption "Wendix Application", which
        // the title call then replaces with the program's title.
        Handle main = WiStart(name, std::string("QUILLANE  7.3-03"));
        WiBuildContents();
        WiSetWindowTitle(std::nullopt);
        SetShowState(main, kShowNormal);
        return main;
    }
    // A visible child window of the main window.
    static Handle Child(Handle main, int id = 0) {
        CreateInfo ci;
        ci.class_name = "static";
        ci.style = kChild | kVisible;
        ci.parent = main;
        ci.id = id;
        return Create(ci);
    }
    // A window of the screen driver, as a child of the main window, announced to it.
    static Handle Announce(Handle main) {
        Handle g = Child(main, 4711);
        // The announcement is a plain kUser message with the window's handle as first parameter.
        // The main window's procedure takes the graphics window from it, so tests can also send
        // handles that it has to refuse.
        Send(main, kUser, g, 0);
        return g;
    }
    // Sets the client size while keeping the upper left corner. FrameForClient gives the outer
    // rectangle around a client at the origin; just its width and height are used, since its
    // corner is relative to that origin and not to the screen.
    static void SetClient(Handle main, int width, int height) {
        Rect p = Placement(main);
        Rect outer = FrameForClient({0, 0, width, height}, StyleOf(main), false, false);
        Move(main, {p.left, p.top, p.left + outer.Width(), p.top + outer.Height()});
    }
    static void ExpectGolden(const std::string& actual, const std::string& name) {
        const fs::path golden = kData / name;
        // With QUILLANE_UPDATE_GOLDEN set, the file is rewritten before it is read back, so the
        // comparison then passes on the new text and the changed files have to be looked at by
        // hand. The stream is a temporary that closes at the end of this statement, so the text is
        // on disk before the read below.
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
        EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
    }
    static std::string TipOf(Handle control) {
        // One tool tip window serves the controls. Showing the tip for a control fills in its
        // text, which is then read as the tip window's own text.
        TipShow(WiToolTip(), control);
        return Text(WiToolTip());
    }
};

TEST_F(MainWin, WindowSizeFollowsTheDesktopWidth) {
    struct Case {
        int desktop_width;
        Rect rect;
    };
    // The pairs 799/800 and 1023/1024 sit on both sides of the steps at which the left edge goes
    // from 104 to 154 and then to 204. The height goes from 300 to 350 at the first step and stays
    // there. For 800 the width is min(600, 800 - 154 = 646) = 600, so the right edge is 754.
    const Case cases[] = {
        {640, {104, 0, 640, 300}},   // min(600, 640 - 104) wide
        {799, {104, 0, 704, 300}},
        {800, {154, 0, 754, 350}},
        {1023, {154, 0, 754, 350}},
        {1024, {204, 0, 804, 350}},
        {1280, {204, 0, 804, 350}},
    };
    for (const Case& c : cases) {
        // A window class left over from the case before would make WiStart's own registration fail
        // and bring up the box that SecondRegistrationShowsTheBoxAndGoesOn checks.
        ResetAll();
        Screen s;
        s.width = c.desktop_width;
        SetScreen(s);
        Handle main = WiStart("QUILLANE", std::string("Q"));
        ASSERT_NE(main, 0u);
        EXPECT_EQ(Placement(main), c.rect) << c.desktop_width;
        EXPECT_EQ(Text(main), "Wendix Application") << c.desktop_width;
        EXPECT_EQ(ClassName(main), "WdMainWinClass");
    }
}

TEST_F(MainWin, MeasuredMetricsAndArguments) {
    Handle main = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
    const WiMetrics& m = WiScreenMetrics();
    // Expected sizes in later tests rest on these two values, such as the 3 x 7 + 4.2 x 21 = 109
    // in GraphicsAnnouncementSizesTheWindowOnce. A change of the font measures shows up here
    // first.
    EXPECT_EQ(m.char_width, 7);
    EXPECT_EQ(m.line_height, 21);
    EXPECT_DOUBLE_EQ(m.text_row_ratio, 15.0 / 21.0);   // (text height 13 + 2) / line height
    EXPECT_EQ(m.dialog_right_reserve, 10);
    EXPECT_EQ(m.dialog_bottom_reserve, 24);
    EXPECT_EQ(WdMainItem()->window, static_cast<std::intptr_t>(main));
    // Starts at -1 so that the 0 expected below can come from nothing but the lookup itself.
    int status = -1;
    EXPECT_EQ(GetArgInt("HWND", status), static_cast<std::int32_t>(main));
    EXPECT_EQ(status, 0);
    // the measuring combo box took the first control number and stays hidden
    Handle combo = ChildById(main, 10001);
    ASSERT_NE(combo, 0u);
    EXPECT_FALSE(IsVisible(combo));
    EXPECT_EQ(WiNextControlId(), 10002);
    // the page viewer handed the title and the window to the print window
    ASSERT_NE(WiPrintWin(), nullptr);
    EXPECT_EQ(WiPrintWin()->owner, main);
}

TEST_F(MainWin, SecondRegistrationShowsTheBoxAndGoesOn) {
    ClassInfo info;
    info.name = "WdMainWinClass";
    // The class name is taken before WiStart runs, so its registration fails. Creating the window
    // still works because a class of that name exists, here with a procedure that does nothing but
    // the default handling.
    info.proc = [](Handle h, int c, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, c, wp, lp); };
    ASSERT_TRUE(RegisterClass(info));
    EXPECT_NE(WiStart("QUILLANE", std::string("Q")), 0u);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "WiStart:Could not register main window!");
    EXPECT_EQ(Boxes()[0].caption, "Q");
}

// The layout as the window tree shows it: tool bar row, graphics window, output pane.
TEST_F(MainWin, LayoutGoldenDumps) {
    struct Case {
        const char* golden;
        std::function<void(Handle)> setup;
    };
    // The setups run after Start has laid the window out once. A state change, an announcement,
    // the panel switch or a new size must therefore bring about a new layout by itself, or the
    // dump would still show the plain one.
    const Case cases[] = {
        {"layout_plain.txt", [](Handle) {}},
        {"layout_graphics.txt", [](Handle main) { Announce(main); }},
        {"layout_panel.txt", [](Handle) { WiSetPanelShown(true); }},
        {"layout_graphics_panel.txt",
         [](Handle main) {
             Announce(main);
             WiSetPanelShown(true);
         }},
        {"layout_no_clipboard.txt",
         [](Handle) {
             std::string s = "NoClipboardToolbar";
             WdAddAppStates(1, &s, nullptr);
         }},
        {"layout_no_linemode.txt",
         [](Handle) {
             std::string s = "NoLinemodeToolbar";
             WdAddAppStates(1, &s, nullptr);
         }},
        {"layout_narrow.txt", [](Handle main) { SetClient(main, 120, 200); }},
    };
    for (const Case& c : cases) {
        SetUp();
        Handle main = Start();
        c.setup(main);
        ExpectGolden(DumpTree(main), c.golden);
        TearDown();
    }
}

// An enlarged main window fills its taller output pane with earlier lines instead of leaving its
// lower part blank; a pane whose lines all fit keeps the first on top.
TEST_F(MainWin, AnEnlargedWindowShowsEarlierLinesInThePane) {
    Handle main = Start();
    SetClient(main, 500, 200);
    for (int i = 1; i <= 100; ++i) WiOutputAppend("line " + std::to_string(i));
    const Handle pane = WiOutputPane();
    const int count = EditLineCount(pane);
    const int small = EditVisibleLines(pane);
    ASSERT_GT(EditFirstVisibleLine(pane) + small, 100) << "the last line is shown";
    SetClient(main, 500, 700);
    const int tall = EditVisibleLines(pane);
    ASSERT_GT(tall, small);
    EXPECT_EQ(EditFirstVisibleLine(pane), std::max(0, count - tall));
    // the window made small again keeps the last lines in view
    SetClient(main, 500, 200);
    EXPECT_EQ(EditFirstVisibleLine(pane), std::max(0, count - EditVisibleLines(pane)));
    // Three lines at most, counting the empty one after the last break, so the difference between
    // line count and visible lines falls below 0 and the first line has to stay on top.
    SetText(pane, "one\r\ntwo\r\n");
    SetClient(main, 500, 720);
    EXPECT_EQ(EditFirstVisibleLine(pane), 0);
}

TEST_F(MainWin, ToolBarStatesComeBackWhenCleared) {
    Handle main = Start();
    std::string states[] = {"NoClipboardToolbar", "NoLinemodeToolbar"};
    WdAddAppStates(2, states, nullptr);
    for (int id : {979, 981, 993, 994, 995}) EXPECT_FALSE(IsVisible(ChildById(main, id))) << id;
    // the state change lays the window out again through the tool-bar refresh
    WdRemoveAppStates(2, states, nullptr);
    for (int id : {979, 981, 993, 994, 995}) EXPECT_TRUE(IsVisible(ChildById(main, id))) << id;
    EXPECT_FALSE(IsVisible(ChildById(main, 982)));   // no command input file is read
}

TEST_F(MainWin, MenuDescriptionToolBarButtonsFollowTheirItems) {
    WdMenuItem* bar = WdMenuItemAlloc(WdMainItem(), WD_IT_TOOLBAR);
    ASSERT_NE(bar, nullptr);
    // Start is not used here: the buttons need the main window as parent, yet must exist and be
    // entered in their items before WiBuildContents lays the tool bar out.
    Handle main = WiStart("QUILLANE", std::string("Q"));
    WdMenuItem* items[2] = {};
    Handle buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        items[i] = WdMenuItemAlloc(bar, WD_IT_PUSHBUTTON);
        CreateInfo ci;
        ci.class_name = "button";
        // Created without kVisible, so a button that is visible at the end was shown by the
        // layout.
        ci.style = kChild;
        ci.rect = {0, 0, 40, 23};
        ci.parent = main;
        ci.id = 20000 + i;
        buttons[i] = Create(ci);
        items[i]->window = static_cast<std::intptr_t>(buttons[i]);
    }
    items[1]->if_app_state = {"Busy"};
    // SetUp collected the names before this condition was set, so "Busy" has to be picked up by a
    // second pass. The state is not switched on in this test, which keeps the second button
    // hidden.
    WdCollectCondNames(WdMainItem());
    WiBuildContents();
    SetShowState(main, kShowNormal);
    // after the clipboard group and its gap: the first button; the second is not in its state
    EXPECT_TRUE(IsVisible(buttons[0]));
    // The layout moves the button to 7 pixels right of the paste button but keeps the width of 40
    // that it was created with.
    EXPECT_EQ(Placement(buttons[0]).left, Placement(ChildById(main, 995)).right + 7);
    EXPECT_EQ(Placement(buttons[0]).Width(), 40);
    EXPECT_FALSE(IsVisible(buttons[1]));
}

TEST_F(MainWin, StatusButtonAndItsTip) {
    struct Case {
        const char* program;
        const char* tip;   // nullptr: no status button
    };
    // A program named exactly "STATUS" gets no status button, while "Status" does, so the
    // comparison minds upper and lower case. An empty name and "TARVO MANAGER" share the general
    // tip; other names are put into the tip as they stand.
    const Case cases[] = {
        {"QUILLANE", "Status List for QUILLANE"},
        {"TARVO MANAGER", "TARVO Status Lists"},
        {"", "TARVO Status Lists"},
        {"STATUS", nullptr},
        {"Status", "Status List for Status"},
    };
    for (const Case& c : cases) {
        SetUp();
        Handle main = Start(c.program);
        Handle status = ChildById(main, 980);
        if (!c.tip) {
            EXPECT_EQ(status, 0u) << c.program;
        } else {
            ASSERT_NE(status, 0u) << c.program;
            EXPECT_EQ(TipOf(status), c.tip) << c.program;
        }
        EXPECT_EQ(TipOf(ChildById(main, 995)), "Paste text from clipboard");
        TearDown();
    }
}

TEST_F(MainWin, GraphicsAnnouncementSizesTheWindowOnce) {
    Handle main = Start();
    // desktop 1024 x 768: b = 14, e = 3 x 7 + 4.2 x 21 = 109; t = min(1010, 659) - 20, at most
    // 0.7 x 768 = 537; the client becomes max(551, 592) x 646, at (10, 10)
    Handle g = Announce(main);
    EXPECT_EQ(WiGraphicsWindow(), g);
    EXPECT_EQ(ClientRect(main), (Rect{0, 0, 592, 646}));
    EXPECT_EQ(WindowRect(main).left, 10);
    EXPECT_EQ(WindowRect(main).top, 10);
    // the graphics area is square
    EXPECT_EQ(Placement(g).Width(), Placement(g).Height());
    // a second announcement, and one that names no window, change nothing
    SetClient(main, 500, 400);
    const Rect before = WindowRect(main);
    Handle other = Child(main);
    EXPECT_EQ(Send(main, kUser, other, 0), 0);
    EXPECT_EQ(WindowRect(main), before);
    EXPECT_EQ(WiGraphicsWindow(), g);
}

TEST_F(MainWin, AnnouncementThatNamesNoWindowIsIgnored) {
    Handle main = Start();
    const Rect before = WindowRect(main);
    // No window, a number that belongs to no window, and a value wider than 32 bits, which must
    // not be cut down to a handle that happens to exist.
    for (std::uintptr_t wp : {std::uintptr_t{0}, std::uintptr_t{999999}, std::uintptr_t{0xfffffffffull}})
        Send(main, kUser, wp, 0);
    // The main window is a real window, but it cannot be its own graphics window: the layout would
    // have to place it inside itself.
    Send(main, kUser, main, 0);
    EXPECT_EQ(WiGraphicsWindow(), 0u);
    EXPECT_EQ(WindowRect(main), before);
    // a window announced and then destroyed: layouts go on without it
    Handle g = Announce(main);
    Destroy(g);
    SetClient(main, 400, 300);
    // Without graphics the pane gets the height left by the margins of 7 at top and bottom, the
    // tool bar row of 23 and the gap of 7 below it: 300 - 14 - 23 - 7 = 256.
    EXPECT_EQ(Placement(WiOutputPane()).Height(), 300 - 2 * 7 - 23 - 7);
}

TEST_F(MainWin, StandAloneGraphicsWindowTakesTheSamePlaceOnTheScreen) {
    Handle main = Start();
    CreateInfo ci;
    ci.class_name = "static";
    ci.style = kPopup | kVisible;
    Handle g = Create(ci);
    Send(main, kUser, g, 0);
    ASSERT_EQ(WiGraphicsWindow(), g);
    EXPECT_EQ(Placement(g).Width(), Placement(g).Height());
    // A window without a parent is placed in screen coordinates, so the place it would have as a
    // child has to be converted. 7 is the left margin, and 37 is the top margin 7, the tool bar
    // row 23 and the gap 7.
    EXPECT_EQ((Point{Placement(g).left, Placement(g).top}), ClientToScreen(main, {7, 37}));
}

TEST_F(MainWin, GraphicsTipIsAskedOfTheGraphicsWindow) {
    Handle main = Start();
    Handle g = Child(main, 77);
    // The tip text is asked for by a message that carries a pointer to the request; the window
    // writes its answer there and returns 1. The tip can thus change from one request to the next,
    // as a display of coordinates does.
    SetProc(g, [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kTipText) {
            reinterpret_cast<TipRequest*>(lp)->text = "x 1.5 y 2.5";
            return 1;
        }
        return DefProc(h, code, wp, lp);
    });
    Send(main, kUser, g, 0);
    EXPECT_EQ(TipOf(g), "x 1.5 y 2.5");
}

TEST_F(MainWin, PickWatcherTable) {
    Handle main = Start();
    Handle g = Announce(main);
    // Picks are reported with y counted from the bottom, so the expected value needs the client
    // height. In a client 500 high, a release at y = 8 is reported as 500 - 1 - 8 = 491.
    const int height = ClientRect(g).Height();
    WdMenuItem* armed = WdMenuItemAlloc(WdMainItem(), WD_IT_INPUTFIELD);
    struct Case {
        int x0, y0, x1, y1;
        std::uintptr_t keys0, keys1;
        bool pick;
        int kind;
    };
    // A pick needs a release within 2 pixels of the press in both directions and the same modifier
    // at both moments. The kind is 1 without a modifier, 2 for Shift and 3 for Control. With both
    // keys down at the press and Shift alone at the release the result is still 2 at both ends. A
    // modifier let go or added in between gives no pick at all, not a plain one.
    const Case cases[] = {
        {10, 10, 10, 10, 0, 0, true, 1},
        {10, 10, 12, 8, 0, 0, true, 1},              // 2 pixels in both directions
        {10, 10, 13, 10, 0, 0, false, 0},            // 3 pixels
        {10, 10, 10, 7, 0, 0, false, 0},
        {20, 30, 21, 31, kMkShift, kMkShift, true, 2},
        {20, 30, 20, 30, kMkControl, kMkControl, true, 3},
        {20, 30, 20, 30, kMkShift | kMkControl, kMkShift, true, 2},   // Shift wins
        {20, 30, 20, 30, kMkShift, 0, false, 0},     // Shift released before the button
        {20, 30, 20, 30, 0, kMkControl, false, 0},
    };
    for (const Case& c : cases) {
        // Armed afresh for each case, so that a pick taken by the case before cannot leave the
        // next one unarmed. The window field is cleared because a 0 in it afterwards is how the
        // test tells that no pick was made.
        WdPickArm(armed, 0);
        WdProtocol().pick.window = 0;
        // The press carries the left button flag and the release does not, as with real mouse
        // messages. The watcher can therefore compare just the modifier keys, not the whole key
        // words.
        Send(g, kLButtonDown, c.keys0 | kMkLButton, PackPoint(c.x0, c.y0));
        Send(g, kLButtonUp, c.keys1, PackPoint(c.x1, c.y1));
        const WdPickState& p = WdProtocol().pick;
        const std::string name = std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " +
                                 std::to_string(c.x1) + "," + std::to_string(c.y1);
        if (!c.pick) {
            EXPECT_EQ(p.window, 0) << name;
            continue;
        }
        EXPECT_EQ(p.window, static_cast<std::intptr_t>(g)) << name;
        // The position reported is that of the release, not of the press: for the press at 10,10
        // and release at 12,8 it is x = 12.
        EXPECT_EQ(p.x, c.x1) << name;
        EXPECT_EQ(p.y, height - 1 - c.y1) << name;   // counted upwards from the client bottom
        EXPECT_EQ(p.keyboard, c.kind) << name;
        EXPECT_EQ(p.button, 1) << name;
    }
    // a release without a press is no pick
    WdPickArm(armed, 0);
    WdProtocol().pick.window = 0;
    Send(g, kLButtonUp, 0, PackPoint(5, 5));
    EXPECT_EQ(WdProtocol().pick.window, 0);
}

TEST_F(MainWin, PickWatcherPassesEveryMessageOn) {
    Handle main = Start();
    Handle g = Child(main);
    std::vector<int> seen;
    // The recording procedure is set before the announcement, so that it stands behind the watcher
    // and sees what the watcher passes on.
    SetProc(g, [&seen](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        seen.push_back(code);
        return code == kUser + 5 ? 42 : DefProc(h, code, wp, lp);
    });
    Send(main, kUser, g, 0);
    // Drops whatever the announcement itself sent to the window, such as messages from its new
    // placing.
    seen.clear();
    // The 42 comes from the window's own procedure, so the watcher has to hand back results as
    // well as pass messages on.
    EXPECT_EQ(Send(g, kUser + 5, 1, 2), 42);
    Send(g, kLButtonDown, kMkLButton, PackPoint(3, 3));
    Send(g, kLButtonUp, 0, PackPoint(3, 3));
    EXPECT_EQ(seen, (std::vector<int>{kUser + 5, kLButtonDown, kLButtonUp}));
}

TEST_F(MainWin, MessageBoxesByKindAndOwner) {
    // before the output routing enabled them, nothing is taken
    EXPECT_FALSE(WiMessageBox(kWdMsgInfo, 1, "early\n"));
    Start();
    CreateInfo ci;
    ci.class_name = "static";
    ci.style = kOverlappedWindow | kVisible;
    Handle dialog = Create(ci);
    // A handle that was valid once. The box must then come up without an owner instead of failing.
    Handle gone = Create(ci);
    Destroy(gone);
    struct Case {
        int kind;
        std::intptr_t owner;
        bool shown;
        unsigned box_kind;
        Handle box_owner;
    };
    // The owner 1 stands for "no window": the box has no owner, and warnings and errors become
    // task modal in its place. A real window becomes the owner and the task modal flag is left
    // out. A destroyed window gives owner 0, but still without that flag.
    const Case cases[] = {
        {kWdMsgInfo, 1, true, kBoxIconInformation, 0},
        {kWdMsgWarning, 1, true, kBoxIconWarning | kBoxTaskModal, 0},
        {kWdMsgError, 1, true, kBoxIconError | kBoxTaskModal, 0},
        {kWdMsgHelp, 1, true, kBoxIconQuestion | kBoxFixedFont, 0},
        {kWdMsgInfo, static_cast<std::intptr_t>(dialog), true, kBoxIconInformation, dialog},
        {kWdMsgWarning, static_cast<std::intptr_t>(dialog), true, kBoxIconWarning, dialog},
        {kWdMsgError, static_cast<std::intptr_t>(dialog), true, kBoxIconError, dialog},
        {kWdMsgError, static_cast<std::intptr_t>(gone), true, kBoxIconError, 0},
        {kWdMsgInfo, 0, false, 0, 0},       // no owner: echoed only
        {kWdMsgEcho, 1, false, 0, 0},       // not a box kind
    };
    for (const Case& c : cases) {
        ClearBoxes();
        // The pane is emptied for each case, so the text below is exactly one message with one
        // line break added.
        SetText(WiOutputPane(), "");
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.owner);
        // True means the message was taken, not that a box came up: the last two cases are echoed
        // to the pane alone and still return true.
        EXPECT_TRUE(WiMessageBox(c.kind, c.owner, "Text " + name)) << name;
        EXPECT_EQ(Text(WiOutputPane()), "Text " + name + "\r\n") << name;
        // Stops the test on a wrong count, since the checks below read the first box.
        ASSERT_EQ(Boxes().size(), c.shown ? 1u : 0u) << name;
        if (!c.shown) continue;
        EXPECT_EQ(Boxes()[0].kind, c.box_kind) << name;
        EXPECT_EQ(Boxes()[0].owner, c.box_owner) << name;
        EXPECT_EQ(Boxes()[0].caption, "QUILLANE  7.3-03") << name;   // the program's title, never a blank one
        EXPECT_EQ(Boxes()[0].text, "Text " + name) << name;
    }
}

TEST_F(MainWin, ErrorForAWindowShowsTheMainWindowFirst) {
    Handle main = Start();
    SetShowState(main, kShowMinimized);
    // (the main window is the first window of a run: never the handle 1, which means "no owner")
    EXPECT_NE(main, 1u);
    EXPECT_TRUE(WiMessageBox(kWdMsgError, static_cast<std::intptr_t>(main), "bad\n"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].owner, main);
    EXPECT_EQ(ShowStateOf(main), kShowNormal);
    // Minimized again to show that an error brings the main window back but a warning leaves it as
    // it is.
    SetShowState(main, kShowMinimized);
    WiMessageBox(kWdMsgWarning, static_cast<std::intptr_t>(main), "so so\n");
    EXPECT_EQ(ShowStateOf(main), kShowMinimized);
}

TEST_F(MainWin, MessagesReachThePaneAndTheBoxesThroughTheMessageOutput) {
    Handle main = Start();
    (void)main;
    WdMsgQueue("Reading from file: x.cmd\n");
    WdMsgFlush(kWdMsgInfo, 1);
    AIMSGB(kWdMsgError, "Broken", 6);
    // The queued line reaches both the pane and a box, and its own line break is not doubled. The
    // AIMSGB text is not in the pane; it gives a box with its own caption and a beep.
    EXPECT_EQ(Text(WiOutputPane()), "Reading from file: x.cmd\r\n");
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].kind, unsigned{kBoxIconInformation});
    EXPECT_EQ(Boxes()[1].caption, "Error");
    EXPECT_EQ(Boxes()[1].kind, unsigned{kBoxIconError});
    ASSERT_FALSE(Beeps().empty());
    EXPECT_EQ(Beeps().back().frequency, 440);
    EXPECT_EQ(Beeps().back().milliseconds, 100);
}

TEST_F(MainWin, WindowProcedureTable) {
    Handle main = Start();
    EXPECT_EQ(Send(main, kCtlColor, 0, 0), 0xc0c0c0);
    // the up bitmap, and the down bitmap while pressed
    Handle cut = ChildById(main, 993);
    // The main window draws the button when sent a draw request, and 1 says that it did. Comparing
    // all pixels with the bitmap also requires that the picture covers the button's whole client
    // area.
    for (bool pressed : {false, true}) {
        DcId dc = GetDc(cut);
        DrawItem item;
        item.control_id = 993;
        item.control = cut;
        item.dc = dc;
        item.rect = ClientRect(cut);
        item.selected = pressed;
        EXPECT_EQ(Send(main, kDrawItem, 993, reinterpret_cast<std::intptr_t>(&item)), 1);
        const Raster* picture = BitmapRaster(LoadBitmap(pressed ? "CUTD" : "CUTU"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(DcRaster(dc)->pixels, picture->pixels) << pressed;
        ReleaseDc(dc);
    }
    // the panel toggle, the status button, and close
    Send(main, kCommand, CommandParam(979, kNotifyClicked), static_cast<std::intptr_t>(ChildById(main, 979)));
    EXPECT_TRUE(WiPanelShown());
    Send(main, kCommand, CommandParam(980, kNotifyClicked), static_cast<std::intptr_t>(ChildById(main, 980)));
    // The close goes through the quit hook, here count_quit, so it can be followed to its end: one
    // quit request, the window destroyed and the quit message in the queue.
    Send(main, kClose, 0, 0);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(IsWindow(main));
    // Get returns false for the quit message but still fills it in, so the code can be checked
    // after the call.
    Message m;
    EXPECT_FALSE(Get(m));   // the destroy ended the loop
    EXPECT_EQ(m.code, kQuit);
}

TEST_F(MainWin, ClipboardButtonsActOnAVisibleEnabledTarget) {
    Handle main = Start();
    Handle pane = WiOutputPane();
    CreateInfo ci;
    ci.class_name = "edit";
    ci.style = kChild | kVisible;
    ci.parent = main;
    Handle field = Create(ci);
    // Sends the click's command straight to the main window, with no mouse message to the button,
    // so the test decides alone which window is the clipboard target.
    auto press = [&](int id) {
        Send(main, kCommand, CommandParam(id, kNotifyClicked), static_cast<std::intptr_t>(ChildById(main, id)));
    };
    // no target yet
    ClipboardSetText("clip");
    press(995);
    EXPECT_EQ(Text(field), "");
    // a left press in the output pane makes it the target
    Send(pane, kLButtonDown, kMkLButton, PackPoint(2, 2));
    EXPECT_EQ(WiClipboardTarget(), pane);
    // Replaces the pane as target, so the following presses act on the edit field.
    WiClipboardTargetSet(field);
    press(995);
    EXPECT_EQ(Text(field), "clip");
    // With the whole text selected, pasting an empty text would delete it. Finding "clip"
    // unchanged thus shows that nothing was pasted.
    EditSetSel(field, 0, -1);
    ClipboardClear();
    press(995);   // nothing on the clipboard: nothing pasted
    EXPECT_EQ(Text(field), "clip");
    // The selection made above is still there, so the copy puts the text back on the clipboard
    // that was just cleared.
    press(994);
    EXPECT_EQ(ClipboardText(), "clip");
    Enable(field, false);
    // Selected before the cut, so that the field being disabled is the one reason left for the cut
    // to do nothing. The same selection serves the hidden case and then the last cut, which does
    // empty the field.
    EditSetSel(field, 0, -1);
    press(993);   // cut into a disabled field does nothing
    EXPECT_EQ(Text(field), "clip");
    Enable(field, true);
    Show(field, false);
    press(993);
    EXPECT_EQ(Text(field), "clip");
    Show(field, true);
    press(993);
    EXPECT_EQ(Text(field), "");
}

TEST_F(MainWin, HooksOfTheFramework) {
    Handle main = Start();
    // the busy cursor around a callback
    WdGetProtocolHooks().busy_cursor(true);
    EXPECT_EQ(CursorShape(), kCursorBusy);
    WdGetProtocolHooks().busy_cursor(false);
    EXPECT_EQ(CursorShape(), kCursorArrow);
    // MainTitle
    struct Case {
        WdText text;
        const char* title;
    };
    // The text is added to the program's title after two blanks. A text of blanks counts as no
    // text, so no blanks are left hanging at the end of the title.
    const Case cases[] = {
        {std::string("Model A"), "QUILLANE  7.3-03  Model A"},
        {std::string("  "), "QUILLANE  7.3-03"},
        {std::nullopt, "QUILLANE  7.3-03"},
    };
    for (const Case& c : cases) {
        WdGetProtocolHooks().set_main_title(c.text);
        EXPECT_EQ(Text(main), c.title);
    }
    // the bridge's show-main-window request
    SetShowState(main, kShowMinimized);
    WdShowMainWindow();
    EXPECT_EQ(ShowStateOf(main), kShowNormal);
    // output routing: another mode opens the message window
    WdMsgStart("Messages", 2);
    ASSERT_NE(WiMsgWin(), nullptr);
}

TEST_F(MainWin, DisableAndEnableSubtree) {
    Handle main = WiStart("QUILLANE", std::string("Q"));
    WdMenuItem* dialog = WdMenuItemAlloc(WdMainItem(), WD_IT_DIALOGBOX);
    std::vector<WdMenuItem*> items;
    std::vector<Handle> windows;
    // Adds an item below the given parent and notes it in the order of creation, which is the
    // order of the flags in the table below. The item gets two windows, because disabling has to
    // reach both.
    auto add = [&](WdMenuItem* parent, int type, bool window) {
        WdMenuItem* it = WdMenuItemAlloc(parent, type);
        if (window) {
            it->window = static_cast<std::intptr_t>(Child(main));
            it->window2 = static_cast<std::intptr_t>(Child(main));
        }
        items.push_back(it);
        return it;
    };
    WdMenuItem* box = add(dialog, WD_IT_RADIOBOX, true);
    add(box, WD_IT_RADIOBUTTON, true);
    add(dialog, WD_IT_INPUTFIELD, true);
    WdMenuItem* att = add(dialog, WD_IT_ATTDIALOGBOX, true);
    add(dialog, WD_IT_INPUTFIELD, true);   // after the attached dialog: left alone by disable
    WiDisableSubtree(dialog);
    // The radio box, its button and the first input field are disabled. The walk ends at the
    // attached dialog, index 3, so that one and the field after it, index 4, keep their state.
    const bool disabled[] = {true, true, true, false, false};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->disabled != 0, disabled[i]) << i;
        EXPECT_EQ(IsEnabled(static_cast<Handle>(items[i]->window)), !disabled[i]) << i;
        EXPECT_EQ(IsEnabled(static_cast<Handle>(items[i]->window2)), !disabled[i]) << i;
    }
    // Set by hand, since the disable left it alone. Enabling the parent dialog must not clear it:
    // after the call this item is the one that is still disabled.
    att->disabled = 1;
    WiEnableSubtree(dialog);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->disabled != 0, items[i] == att) << i;
}

}  // namespace
}  // namespace quillane
