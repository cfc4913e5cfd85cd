// Input through the X11 renderer on the server named by DISPLAY (skipped without one, unless
// QUILLANE_X11_REQUIRE is set): events sent to the program's X windows from a second connection
// reach the layer's windows; menus, the clipboard selection and tool tips.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/menus.h"
#include "platform/win/testhooks.h"
#include "platform/win/x11/x11.h"
#include "platform/win/x11/x11internal.h"
#include "platform/win/x11/tests/server_fixture.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace quillane::win::x11 {
namespace {

using Clock = std::chrono::steady_clock;

using servertest::Control;

// Plays the person at the screen from a second X connection, so that input takes the way through
// the server instead of being put into the program's queue. Key, Button and Motion build one event
// and hand it to SendTo, which addresses it to a top-level window's X window; Click and Drag are
// made of these. Nothing is handled until the test calls Run, which reads the events, dispatches
// the resulting messages and repaints. A test therefore sends first, runs, and then checks the
// state of the controls.
class InputOnServer : public servertest::ServerTest {
protected:
    // The base set-up may skip the test or fail; the second connection is then not opened, and
    // TearDown relies on other_ still being null.
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        if (other_) XCloseDisplay(other_);
        other_ = nullptr;
        ServerTest::TearDown();
    }
    // Sends E to the X window of TOP from the other connection.
    void SendTo(Handle top, XEvent e) {
        const Window xw = XWindowOf(top);
        ASSERT_NE(xw, 0u);
        XSync(Connection(), False);   // the server has made our windows before the other client sends
        // Window and display sit at the same place in the key, button, motion and client message
        // structures, so setting them through xany serves all the events sent here.
        e.xany.window = xw;
        e.xany.display = other_;
        XSendEvent(other_, xw, False, NoEventMask, &e);
        // The round trip makes sure the server has handled the send before this returns, so a Run
        // that follows finds the event waiting.
        XSync(other_, False);
    }
    // Sends a press and a release with the same state. SYM only picks the key code, so a capital
    // needs the mask as well: XK_b with ShiftMask types "B".
    void Key(Handle top, KeySym sym, unsigned state = 0) {
        XEvent e{};
        e.xkey.keycode = XKeysymToKeycode(other_, sym);
        e.xkey.state = state;
        e.xkey.same_screen = True;
        e.type = KeyPress;
        SendTo(top, e);
        e.type = KeyRelease;
        SendTo(top, e);
    }
    void Button(Handle top, int type, Point screen, unsigned button = 1, unsigned state = 0, Time time = 1000) {
        XEvent e{};
        e.type = type;
        e.xbutton.x_root = screen.x;
        e.xbutton.y_root = screen.y;
        // The event carries the point twice, on the screen and relative to the window. For a
        // window at 40,40 the screen point 90,151 becomes 50,111.
        const Rect r = WindowRect(top);
        e.xbutton.x = screen.x - r.left;
        e.xbutton.y = screen.y - r.top;
        e.xbutton.button = button;
        e.xbutton.state = state;
        e.xbutton.time = time;
        e.xbutton.same_screen = True;
        SendTo(top, e);
    }
    // The release carries Button1Mask because X reports the buttons as they were just before the
    // event. TIME is in milliseconds and decides whether two clicks count as a double click, so
    // tests making several clicks on one control pass times of their own.
    void Click(Handle top, Point screen, Time time = 1000) {
        Button(top, ButtonPress, screen, 1, 0, time);
        Button(top, ButtonRelease, screen, 1, Button1Mask, time + 10);
    }
    // Fills in the screen position alone; the window-relative x and y stay 0.
    void Motion(Handle top, Point screen, unsigned state = 0) {
        XEvent e{};
        e.type = MotionNotify;
        e.xmotion.x_root = screen.x;
        e.xmotion.y_root = screen.y;
        e.xmotion.state = state;
        e.xmotion.same_screen = True;
        SendTo(top, e);
    }
    // A left-button drag from FROM to TO.
    void Drag(Handle top, Point from, Point to, Time time) {
        Button(top, ButtonPress, from, 1, 0, time);
        Motion(top, to, Button1Mask);
        Button(top, ButtonRelease, to, 1, Button1Mask, time + 100);
    }
    // Reads what the server has for the program and runs the layer's messages.
    static void Run() {
        // The round trip brings the events already sent by the other connection into this
        // connection's queue, where Pump can find them.
        XSync(Connection(), False);
        Pump();
        Message m;
        while (Peek(m, 0, 0, 0, true)) {
            if (m.code == kQuit) break;
            Translate(m);
            Dispatch(m);
        }
        // Painting comes last, so windows that a handler has just opened are on the server when
        // the test looks at them.
        Refresh();
    }
    static Point Centre(Handle h) {
        const Rect r = WindowRect(h);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Null when the base set-up skipped or failed, and again after TearDown.
    Display* other_ = nullptr;
};

// One list shared by the dialogs that Dialog makes, which empties it; a test that wants to see
// just the effect of its next step clears it again first.
std::vector<int>& Commands() {
    static std::vector<int> commands;
    return commands;
}

Handle Dialog(const char* title, Rect r) {
    Commands().clear();
    DialogInfo info;
    info.title = title;
    info.rect = r;
    Handle dlg = CreateDialog(0, info, [](Handle, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        // Packs the control id into the low 16 bits and the notification above them, so control 20
        // with notification N is recorded as 20 | (N << 16). A plain button click has notification
        // 0 and leaves the bare id.
        if (code == kCommand) Commands().push_back(CommandIdOf(wp) | (NotificationOf(wp) << 16));
        return 0;
    });
    Show(dlg, true);
    return dlg;
}

TEST_F(InputOnServer, KeysReachTheFocusEditAsTypedText) {
    Handle dlg = Dialog("Keys", {40, 40, 340, 200});
    Handle edit = Control(dlg, "edit", "", kBorder | kTabStop, {10, 10, 200, 32}, 10);
    Refresh();
    SetFocus(edit);
    // The keys are queued together and handled by the single Run below. The text goes "a", "aB",
    // "aB1", "aB", "aB "; Left puts the caret before the space and Delete removes it, leaving
    // "aB".
    Key(dlg, XK_a);
    Key(dlg, XK_b, ShiftMask);
    Key(dlg, XK_1);
    Key(dlg, XK_BackSpace);
    Key(dlg, XK_space);
    Key(dlg, XK_Left);
    Key(dlg, XK_Delete);
    Run();
    EXPECT_EQ(Text(edit), "aB");
}

TEST_F(InputOnServer, TypedLettersOfOtherAlphabetsArriveAsUtf8AndShiftEscapeIsTheHotKey) {
    Handle dlg = Dialog("Letters", {40, 40, 340, 200});
    Handle edit = Control(dlg, "edit", "", kBorder | kTabStop, {10, 10, 200, 32}, 10);
    Refresh();
    SetFocus(edit);
    // a spare key code given the letter, as another keyboard layout would
    int low = 0, high = 0;
    XDisplayKeycodes(other_, &low, &high);
    int per = 0;
    KeyCode spare = 0;
    // Searches from the highest key code down for one without any symbol, so that no key in use is
    // remapped.
    for (int kc = high; kc >= low && !spare; --kc) {
        KeySym* syms = XGetKeyboardMapping(other_, static_cast<KeyCode>(kc), 1, &per);
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && syms[i] == NoSymbol;
        XFree(syms);
        if (empty) spare = static_cast<KeyCode>(kc);
    }
    ASSERT_NE(spare, 0);
    KeySym letters[2] = {XK_oslash, XK_Ooblique};
    // The first symbol is the plain one and the second the one typed with Shift, which is why the
    // same key code is sent below with two states.
    XChangeKeyboardMapping(other_, spare, 2, letters, 1);
    XSync(other_, False);
    XEvent e{};
    e.xkey.keycode = spare;
    e.xkey.same_screen = True;
    // Xlib keeps a copy of the key map for each connection, so the program's copy is stale until
    // it has handled the mapping notice. The loop waits about a second at most, 100 rounds of 10
    // ms; keys sent earlier could be read with the old map.
    for (int i = 0; i < 100 && XKeysymToKeycode(Connection(), XK_oslash) != spare; ++i) {
        Run();   // the mapping change reaches the program
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (unsigned state : {0u, static_cast<unsigned>(ShiftMask)}) {
        e.xkey.state = state;
        e.type = KeyPress;
        SendTo(dlg, e);
        e.type = KeyRelease;
        SendTo(dlg, e);
    }
    Run();
    // C3 B8 is the small letter and C3 98 the capital in UTF-8, two bytes for each key press.
    EXPECT_EQ(Text(edit), "\xc3\xb8\xc3\x98");
    // Gives the key code back without a symbol, so a later run on the same server can find it
    // spare again.
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(other_, spare, 1, &none, 1);
    XSync(other_, False);

    ASSERT_TRUE(RegisterHotKey(dlg, 7));
    Key(dlg, XK_Escape, ShiftMask);
    // Run would dispatch the messages and lose them; here they are taken off the queue one by one,
    // so the hot key message itself can be seen with its id 7 and its window.
    XSync(Connection(), False);
    Pump();
    bool hot = false;
    Message m;
    while (Peek(m, 0, 0, 0, true)) hot = hot || (m.code == kHotKey && m.wp == 7 && m.window == dlg);
    EXPECT_TRUE(hot);
}

TEST_F(InputOnServer, AClickOnAPushButtonClicksItAndAClickInAnEditPlacesTheCaret) {
    Handle dlg = Dialog("Clicks", {40, 40, 340, 200});
    Handle ok = Control(dlg, "button", "OK", kTabStop, {10, 100, 90, 123}, kIdOk);
    Handle edit = Control(dlg, "edit", "abcdef", kBorder | kTabStop, {10, 10, 200, 32}, 10);
    Refresh();
    // The clicks in this test lie seconds apart (1000, 5000, 9000, 20000), so that just the last
    // pair, 20000 and 20100, is close enough to be a double click.
    Click(dlg, Centre(ok));
    Run();
    EXPECT_EQ(Commands(), std::vector<int>{kIdOk});
    // a press far to the right of the text puts the caret at its end; one at the left edge before it
    const Rect r = WindowRect(edit);
    Click(dlg, {r.right - 5, (r.top + r.bottom) / 2}, 5000);
    Run();
    // Start values that no selection can have, so the checks can't pass on variables left
    // untouched.
    int s = -1, e = -1;
    EditGetSel(edit, s, e);
    EXPECT_EQ(Focus(), edit);
    // Start and end are equal for a bare caret; 6 is the position behind the six letters of
    // "abcdef".
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 6);
    Click(dlg, {r.left + 3, (r.top + r.bottom) / 2}, 9000);
    Run();
    EditGetSel(edit, s, e);
    EXPECT_EQ(e, 0);
    // a double click selects the word
    Click(dlg, {r.left + 12, (r.top + r.bottom) / 2}, 20000);
    Click(dlg, {r.left + 12, (r.top + r.bottom) / 2}, 20100);
    Run();
    EXPECT_EQ(EditSelectedText(edit), "abcdef");
}

TEST_F(InputOnServer, ADisabledTopLevelWindowRefusesPressesAndKeysWithABeep) {
    Handle dlg = Dialog("Refusing", {40, 40, 340, 200});
    Handle ok = Control(dlg, "button", "OK", kTabStop, {10, 100, 90, 123}, kIdOk);
    Refresh();
    Enable(dlg, false);   // as while a modal dialog of its own runs
    // The log may already hold beeps, so the test compares with the count before its own input.
    // Four events follow, two presses and two releases, and just the presses add a beep.
    const std::size_t beeps = Beeps().size();
    Click(dlg, Centre(ok));
    Key(dlg, XK_Return);
    Run();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Beeps().size(), beeps + 2);   // the press and the key; releases say nothing
}

TEST_F(InputOnServer, EventsForUnknownWindowsAreDropped) {
    Handle dlg = Dialog("Unknown", {40, 40, 340, 200});
    Refresh();
    // The events below go straight to the input handler, without the server; an unchanged queue
    // length shows that they were dropped.
    const std::size_t queued = QueueLength();
    XEvent e{};
    e.type = ButtonPress;
    e.xbutton.window = 0x7fffff;   // no window of ours
    e.xbutton.button = 1;
    // The point 60,60 lies inside the dialog's rectangle, so the event can't be dropped for
    // missing it: the window id alone has to decide.
    e.xbutton.x_root = 60;
    e.xbutton.y_root = 60;
    detail::HandleInput(e);
    e.type = KeyPress;
    detail::HandleInput(e);
    EXPECT_EQ(QueueLength(), queued);
    // a window destroyed meanwhile: its X window is no longer known either
    const Window xw = XWindowOf(dlg);
    Destroy(dlg);
    e.xbutton.window = xw;
    detail::HandleInput(e);
    EXPECT_EQ(QueueLength(), queued);
}

TEST_F(InputOnServer, APullDownOpensAfterItsOwnerFilledItAndAReleaseOnAnEntryChoosesIt) {
    // Static, so the window procedure below can reach it without a capture; cleared because it
    // outlives a single run of the test.
    static std::vector<std::string> seen;
    seen.clear();
    ClassInfo cls;
    cls.name = "menutestwindow";
    cls.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
                       if (code == kInitMenuPopup) {
                           const auto popup = static_cast<MenuId>(wp);
                           // The count guards against filling twice: this test opens the same menu
                           // several times, and the entries added the first time are still there.
                           if (MenuEntryCount(popup) == 0) {   // filled when it opens
                               AppendMenuEntry(popup, kMenuString, 101, "&Open");
                               AppendMenuEntry(popup, kMenuSeparator, 0, "");
                               AppendMenuEntry(popup, kMenuGrayed, 102, "Grey");
                               AppendMenuEntry(popup, kMenuString, 103, "E&xit");
                           }
                           // For a pull-down, lp is the position of its entry in the bar, so
                           // "&File" gives "init 0".
                           seen.push_back("init " + std::to_string(lp));
                       }
                       if (code == kCommand) seen.push_back("command " + std::to_string(CommandIdOf(wp)));
                       return DefProc(h, code, wp, lp);
                   };
    RegisterClass(cls);
    CreateInfo ci;
    ci.class_name = "menutestwindow";
    ci.text = "Menus";
    ci.style = kOverlappedWindow | kVisible;
    ci.rect = {50, 50, 450, 350};
    ci.menu_bar = true;
    Handle top = Create(ci);
    MenuId bar = CreateMenuBar();
    AppendMenuEntry(bar, kMenuPopup, CreatePopupMenu(), "&File");
    AppendMenuEntry(bar, kMenuPopup, CreatePopupMenu(), "&Edit");
    AttachMenu(top, bar);
    Refresh();
    const std::vector<detail::MenuBox> boxes = detail::MenuBarLayout(top);
    ASSERT_EQ(boxes.size(), 2u);
    const Rect r = WindowRect(top);
    // The entry rectangles are relative to the window, so its screen corner is added; 5 pixels in
    // lands on "&File".
    const Point file{r.left + boxes[0].rect.left + 5, r.top + 5};
    // The press alone opens the pull-down. Its release is left out here, so that the releases sent
    // further down can choose an entry.
    Button(top, ButtonPress, file);
    Run();
    ASSERT_TRUE(detail::PopupOpen());
    EXPECT_EQ(seen, std::vector<std::string>{"init 0"});
    EXPECT_EQ(Active(), top) << "the pull-down takes no activation";
    // the pop-up is a window of its own, below the entry
    Handle popup = 0;
    // The pop-up is looked for among the top-level windows and not among the children of its
    // owner.
    for (Handle h : Children(0))
        if (ClassName(h) == detail::kMenuPopupClass) popup = h;
    ASSERT_NE(popup, 0u);
    EXPECT_NE(XWindowOf(popup), 0u);
    EXPECT_EQ(WindowRect(popup).top, r.top + kMenuBarHeight);
    // Rows are numbered as the entries were added: 0 is "&Open", 1 the separator, 2 "Grey" and 3
    // "E&xit".
    const detail::PopupLayout l = detail::LayoutPopup(SubMenu(bar, 0));
    const Rect pr = WindowRect(popup);
    // Gives a screen point in the middle of row I. A row from 20 to 40 in a pop-up whose top is at
    // 100 gives y = 100 + 30 = 130.
    auto row = [&](int i) {
        return Point{pr.left + 10, pr.top + (l.rows[static_cast<std::size_t>(i)].top + l.rows[static_cast<std::size_t>(i)].bottom) / 2};
    };
    // grayed entries and separators do nothing
    Button(top, ButtonRelease, row(2), 1, Button1Mask);
    // The releases go to the owner's X window although the point lies on the pop-up: while a
    // button is down, X keeps sending the pointer's events to the window where it was pressed.
    Button(top, ButtonRelease, row(1), 1, Button1Mask);
    Run();
    EXPECT_TRUE(detail::PopupOpen());
    Button(top, ButtonRelease, row(3), 1, Button1Mask);
    Run();
    EXPECT_FALSE(detail::PopupOpen());
    // A single "init 0" and a single command show that the two refused releases neither chose an
    // entry nor opened the menu anew.
    EXPECT_EQ(seen, (std::vector<std::string>{"init 0", "command 103"}));
    EXPECT_FALSE(IsWindow(popup));
    // keys: open, down to the first entry, Return chooses; Escape closes
    Button(top, ButtonPress, file);
    Run();
    // The menu has just been opened by a press with no row chosen, so one Down reaches row 0,
    // whose id is 101.
    Key(top, XK_Down);
    Key(top, XK_Return);
    Run();
    EXPECT_EQ(seen.back(), "command 101");
    Button(top, ButtonPress, file);
    Key(top, XK_Escape);
    Run();
    EXPECT_FALSE(detail::PopupOpen());
    // a press outside closes without choosing
    Button(top, ButtonPress, file);
    Run();
    // Counted after the menu has opened, since opening adds an "init 0" of its own; from here on
    // nothing may be added.
    const std::size_t n = seen.size();
    Button(top, ButtonPress, {r.left + 300, r.top + 200});
    Run();
    EXPECT_FALSE(detail::PopupOpen());
    EXPECT_EQ(seen.size(), n);
    // The window goes first, so that no window of the class is left when the class is
    // unregistered.
    Destroy(top);
    UnregisterClass("menutestwindow");
}

TEST_F(InputOnServer, AToolTipShowsOnlyAfterThePointerRestedAndGoesOnAPress) {
    Handle dlg = Dialog("Tips", {40, 40, 340, 200});
    Handle ok = Control(dlg, "button", "OK", kTabStop, {10, 100, 90, 123}, kIdOk);
    Handle tip = TipCreate(dlg, true, false);
    ASSERT_TRUE(TipAdd(tip, ok, "Accept the values", false, false));
    Refresh();
    Motion(dlg, Centre(ok));
    Run();
    // The pointer has only just arrived, so a tip visible now would have ignored the delay.
    EXPECT_FALSE(IsVisible(tip));
    const auto start = Clock::now();
    // The pointer stays still while Run is called about every 20 ms, which gives the tip's delay
    // the chance to run out. Two seconds bound the wait if the tip does not come.
    while (!IsVisible(tip) && Clock::now() - start < std::chrono::seconds(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Run();
    }
    EXPECT_TRUE(IsVisible(tip));
    // START is taken after the Run that handled the motion, so the measured time is a little
    // shorter than the real rest; the lower bound leaves room for that.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(Text(tip), "Accept the values");
    Button(dlg, ButtonPress, Centre(ok));
    Run();
    EXPECT_FALSE(IsVisible(tip));
}

// Gives the first top-level window of the class, or 0 when there is none. The tests use the 0 to
// show that a drop-down list is gone and not just hidden.
Handle WindowOfClass(const char* cls) {
    for (Handle h : Children(0))
        if (ClassName(h) == cls) return h;
    return 0;
}

TEST_F(InputOnServer, AComboBoxListOpensAsAPopUpAndAPickConfirmsTheSelection) {
    Handle dlg = Dialog("Combo", {40, 40, 340, 300});
    Handle combo = Control(dlg, "combobox", "", kDropDownList | kTabStop, {10, 10, 200, 30}, 20);
    for (const char* line : {"first", "second", "third"}) ListAdd(combo, line);
    ListSetCurrent(combo, 0);
    Refresh();
    Click(dlg, Centre(combo));
    Run();
    // The second pass takes in what the server sends back after the first one's Refresh, such as
    // the events for a newly shown list.
    Run();
    const Handle drop = WindowOfClass(detail::kDropListClass);
    ASSERT_NE(drop, 0u);
    EXPECT_NE(XWindowOf(drop), 0u);
    EXPECT_EQ(WindowRect(drop).top, WindowRect(combo).bottom);
    const detail::DropLayout l = detail::LayoutDrop(combo);
    ASSERT_EQ(l.rows, 3);
    const Rect r = WindowRect(drop);
    // Emptied so that the notification looked for below must come from the pick and not from
    // opening the list.
    Commands().clear();
    // One pixel of border, two whole lines and half a line lead to the middle of the third row.
    // With lines of 16 pixels that is 1 + 32 + 8 = 41 below the top.
    Click(dlg, {r.left + 10, r.top + 1 + 2 * l.line + l.line / 2});
    Run();
    Run();
    EXPECT_EQ(ListCurrent(combo), 2);
    EXPECT_EQ(Text(combo), "third");
    // The notification is searched for anywhere in the list, since a pick may send others beside
    // it; the value is packed as in Dialog.
    EXPECT_NE(std::find(Commands().begin(), Commands().end(), 20 | (kNotifyComboSelEndOk << 16)), Commands().end());
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(WindowOfClass(detail::kDropListClass), 0u);
    // opened again, a press elsewhere closes it without a choice
    Click(dlg, Centre(combo), 5000);
    Run();
    Run();
    ASSERT_NE(WindowOfClass(detail::kDropListClass), 0u);
    // The point is 250 to the right, beyond the box that ends at 200, but still inside the 300
    // wide dialog.
    Click(dlg, {WindowRect(dlg).left + 250, WindowRect(dlg).top + 200}, 9000);
    Run();
    Run();
    EXPECT_EQ(WindowOfClass(detail::kDropListClass), 0u);
    EXPECT_EQ(ListCurrent(combo), 2);
}

// A fresh dialog whose first tab stop is a label: the keyboard goes to the box, and the first
// click on the box shows its list within the one refresh pass that follows the click.
TEST_F(InputOnServer, TheFirstClickOnAFreshDialogsDropDownShowsItsListInTheNextPass) {
    DialogInfo info;
    info.title = "Fresh";
    info.rect = {40, 40, 340, 300};
    Handle dlg = CreateDialog(0, info, [](Handle h, int code, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        // The controls are made while the dialog is being initialised, so they exist when it
        // chooses the first focus. The procedure sets no focus itself.
        if (code != kInitDialog) return 0;
        Control(h, "static", "Format", kTabStop | kGroup, {10, 12, 60, 28}, 19);
        Handle combo = Control(h, "combobox", "", kDropDownList | kTabStop | kGroup, {70, 10, 260, 30}, 20);
        for (const char* line : {"first", "second", "third"}) ListAdd(combo, line);
        ListSetCurrent(combo, 0);
        return 1;
    });
    Show(dlg, true);
    Refresh();
    const Handle combo = ChildById(dlg, 20);
    // The label comes first and has the tab stop style too, so a search by style alone would stop
    // at it instead of the box.
    EXPECT_EQ(Focus(), combo);
    const Rect box = WindowRect(combo);
    Click(dlg, {box.right - 8, (box.top + box.bottom) / 2});
    // A single Run on purpose: a second one would hide a list that appears a pass too late.
    Run();
    EXPECT_TRUE(ComboIsOpen(combo));
    const Handle drop = WindowOfClass(detail::kDropListClass);
    ASSERT_NE(drop, 0u);
    // ComboIsOpen tells what the layer believes; the X window shows that the list has reached the
    // server as well.
    EXPECT_NE(XWindowOf(drop), 0u) << "the list is open but not on the screen";
    EXPECT_EQ(WindowRect(drop).top, box.bottom);
    EXPECT_EQ(WindowRect(drop).left, box.left);
}

TEST_F(InputOnServer, TheOpenListFollowsThePointerAndTakesAPickByDragOrByADoubleClickOpening) {
    Handle dlg = Dialog("Combo", {40, 40, 340, 300});
    Handle combo = Control(dlg, "combobox", "", kDropDownList | kTabStop, {10, 10, 200, 30}, 20);
    for (const char* line : {"first", "second", "third", "fourth"}) ListAdd(combo, line);
    ListSetCurrent(combo, 0);
    Refresh();
    // opened, closed, and at once opened again: the third click (a double click) opens it too
    Click(dlg, Centre(combo), 1000);
    Run();
    // This click closes the list. It comes 600 ms after the first, while the next follows it by
    // just 100 ms and so arrives as a double click.
    Click(dlg, Centre(combo), 1600);
    Run();
    Run();
    ASSERT_EQ(WindowOfClass(detail::kDropListClass), 0u);
    Click(dlg, Centre(combo), 1700);
    Run();
    Run();
    Handle drop = WindowOfClass(detail::kDropListClass);
    ASSERT_NE(drop, 0u) << "a double click left the list closed";
    // the pointer over the third line marks it, and repaints leave the mark there
    const detail::DropLayout l = detail::LayoutDrop(combo);
    const Rect r = WindowRect(drop);
    const Point third{r.left + 10, r.top + 1 + 2 * l.line + l.line / 2};
    // Sent to the list's own X window: with no button held, the server reports motion to the
    // window under the pointer.
    Motion(drop, third);
    Run();
    Refresh();
    Run();
    ASSERT_TRUE(IsWindow(drop)) << "the list closed when the pointer moved onto it";
    // The list window keeps the marked row in sel_start, counted from 0, so the third line is 2.
    // The combo's own choice is not what is checked here.
    EXPECT_EQ(win::detail::Find(drop)->sel_start, 2);
    Click(dlg, Centre(combo), 5000);   // closed
    Run();
    Run();
    ASSERT_EQ(WindowOfClass(detail::kDropListClass), 0u);
    // pressed on the box, let go on the fourth line: picked
    Button(dlg, ButtonPress, Centre(combo), 1, 0, 9000);
    Run();
    Run();
    // The list was closed and opened again, so the earlier handle no longer serves and the window
    // must be looked up anew.
    drop = WindowOfClass(detail::kDropListClass);
    ASSERT_NE(drop, 0u);
    const Rect r2 = WindowRect(drop);
    Commands().clear();
    // Sent to the dialog, where the button went down, though the point is on the list. The fourth
    // row begins after three lines: with 16 pixels each, 1 + 48 + 8 = 57.
    Button(dlg, ButtonRelease, {r2.left + 10, r2.top + 1 + 3 * l.line + l.line / 2}, 1, Button1Mask, 9300);
    Run();
    Run();
    EXPECT_EQ(ListCurrent(combo), 3);
    EXPECT_NE(std::find(Commands().begin(), Commands().end(), 20 | (kNotifyComboSelEndOk << 16)), Commands().end());
    EXPECT_EQ(WindowOfClass(detail::kDropListClass), 0u);
}

TEST_F(InputOnServer, TheScrollBarOfAListScrollsByArrowPageAndThumb) {
    Handle dlg = Dialog("Scrolling", {40, 40, 340, 300});
    Handle list = Control(dlg, "listbox", "", kBorder | kVScroll, {10, 10, 200, 150}, 30);
    for (int i = 0; i < 40; ++i) ListAdd(list, "line " + std::to_string(i));
    Refresh();
    const Rect c = ClientRect(list);
    // The number of whole rows in view; a client height of 138 with rows of 16 gives 8.
    const int page = c.Height() / ListItemHeight(list);
    // The bar lies to the right of the client area, so X is half a bar's width beyond its right
    // edge, while Y counts from the top of the client area.
    auto at = [&](int y) { return ClientToScreen(list, {c.right + kScrollBarSize / 2, y}); };
    Click(dlg, at(c.bottom - 3));   // the down arrow
    Run();
    EXPECT_EQ(ListTop(list), 1);
    EXPECT_TRUE(ListSelection(list).empty()) << "the bar selects nothing";
    Click(dlg, at(c.bottom - kScrollBarSize - 3), 3000);   // the page area below the thumb
    Run();
    // A page moves one row less than is visible, so one row stays in view as a guide: with a page
    // of 8 the top goes from 1 to 8.
    EXPECT_EQ(ListTop(list), 1 + page - 1);
    Click(dlg, at(3), 6000);   // the up arrow
    Run();
    EXPECT_EQ(ListTop(list), page - 1);
    // the thumb dragged to the bottom shows the last page
    const int track = c.Height() - 2 * kScrollBarSize;
    const int thumb = std::max(8, track * page / 40);
    const int thumb_at = (track - thumb) * ListTop(list) / (40 - page);
    // Grabs the thumb in its middle and lets go 40 pixels below the list. The top row must stop at
    // 40 - page, where the last row is just in view, and not run on past it.
    Drag(dlg, at(kScrollBarSize + thumb_at + thumb / 2), at(c.bottom + 40), 9000);
    Run();
    EXPECT_EQ(ListTop(list), 40 - page);
    // the wheel
    Button(dlg, ButtonPress, Centre(list), 4, 0, 12000);
    Button(dlg, ButtonRelease, Centre(list), 4, 0, 12010);
    Run();
    EXPECT_EQ(ListTop(list), 40 - page - x11input::kWheelLines);
}

TEST_F(InputOnServer, TheHorizontalScrollBarOfAMultiLineEditScrollsByArrowPageAndThumb) {
    Handle dlg = Dialog("Sideways", {40, 40, 340, 300});
    Handle pane = Control(dlg, "edit", "", kBorder | kMultiLine | kReadOnly | kVScroll | kHScroll, {10, 10, 250, 150}, 31);
    // The middle line of 120 letters is far wider than the pane and sets the scroll range; the
    // short lines around it would not need a bar.
    SetText(pane, "short\r\n" + std::string(120, 'w') + "\r\nend");
    Refresh();
    const Rect c = ClientRect(pane);
    const int range = EditScrollRange(pane);
    // The range is the largest first pixel, not the text's width: with a widest line of 1200 and a
    // client width of 240 it is 1200 + 4 - 240 = 964.
    ASSERT_EQ(range, EditWidestLine(pane) + 4 - c.Width());
    // Makes sure that the page click below is not cut short at the end of the range, which would
    // make its expected position wrong.
    ASSERT_GT(range, c.Width());
    const int step = CurrentFontProvider().Metrics(FontSpecOf(FontOf(pane))).average_width;
    // This bar lies below the client area, so here X varies and Y is fixed half a bar's height
    // under the bottom edge.
    auto at = [&](int x) { return ClientToScreen(pane, {x, c.bottom + kScrollBarSize / 2}); };
    Click(dlg, at(c.right - 3));   // the right arrow
    Run();
    // One arrow click moves by the average character width of the pane's font.
    EXPECT_EQ(EditFirstPixel(pane), step);
    int a = 0, b = 0;
    EditGetSel(pane, a, b);
    EXPECT_EQ(a, 0) << "the bar places no caret";
    Click(dlg, at(c.right - kScrollBarSize - 3), 3000);   // the page area right of the thumb
    Run();
    // A page is the client width less one arrow step, so the two steps cancel out: with a width of
    // 240 and a step of 8 the position goes from 8 to 240.
    EXPECT_EQ(EditFirstPixel(pane), step + c.Width() - step);
    Click(dlg, at(3), 6000);   // the left arrow
    Run();
    EXPECT_EQ(EditFirstPixel(pane), c.Width() - step);
    // the thumb dragged to the right end shows the ends of the lines
    const int track = c.Width() - 2 * kScrollBarSize;
    // The thumb is to the track as the visible width is to the whole width. With a width of 240,
    // arrows of 16 and a range of 964, the track is 208 and the thumb 208 * 240 / 1204 = 41. At
    // first pixel 232 it starts (208 - 41) * 232 / 964 = 40 pixels after the arrow.
    const int wide = range + c.Width();
    const int thumb = std::max(8, track * c.Width() / wide);
    const int thumb_at = (track - thumb) * EditFirstPixel(pane) / range;
    Drag(dlg, at(kScrollBarSize + thumb_at + thumb / 2), at(c.right + 40), 9000);
    Run();
    EXPECT_EQ(EditFirstPixel(pane), range);
    // a click on the scrolled text places the caret where it is seen: the last line's end
    Click(dlg, ClientToScreen(pane, {c.right - 4, 1 + CurrentFontProvider().Metrics(FontSpecOf(FontOf(pane))).height + 2}), 12000);
    Run();
    EditGetSel(pane, a, b);
    // Positions count the line break as two: "short" and its CR LF make 7, and the 120 letters
    // follow.
    EXPECT_EQ(b, 7 + 120) << "the end of the wide line";
}

TEST_F(InputOnServer, CursorsFollowTheBusyStateAndTheClassOfTheWindowUnderThePointer) {
    Handle dlg = Dialog("Cursors", {40, 40, 340, 300});
    ClassInfo pad;
    pad.name = "crosspad";
    // The class leaves all its messages to DefProc, so the cursor seen over it comes from the
    // class and not from its procedure.
    pad.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, code, wp, lp); };
    pad.cursor = 1;   // the cross
    ASSERT_TRUE(RegisterClass(pad));
    Handle child = Control(dlg, "crosspad", "", 0, {10, 10, 110, 110}, 40);
    Handle ok = Control(dlg, "button", "OK", kTabStop, {150, 100, 230, 123}, kIdOk);
    Refresh();
    EXPECT_EQ(detail::CursorShownOn(dlg), kCursorArrow);
    ShowBusyCursor();
    Refresh();
    EXPECT_EQ(detail::CursorShownOn(dlg), kCursorBusy);
    ShowArrowCursor();
    // The motion is sent to the dialog and the cursor is read from the dialog too, although the
    // class of the child under the point decides which one it is.
    Motion(dlg, Centre(child));
    Run();
    EXPECT_EQ(detail::CursorShownOn(dlg), 1);
    Motion(dlg, Centre(ok));
    Run();
    EXPECT_EQ(detail::CursorShownOn(dlg), kCursorArrow);
    // Takes the crosspad child down with the dialog before its class is unregistered.
    Destroy(dlg);
    UnregisterClass("crosspad");
}

// ----- the clipboard -----

// A second program that owns the CLIPBOARD: it answers TARGETS and UTF8_STRING with TEXT, or
// nothing at all when SILENT. It says "r" on the pipe once it owns the selection.
pid_t ForeignOwner(const std::string& text, bool silent, int ready_fd) {
    // The child opens an X connection of its own, as sharing the inherited one would mix the
    // requests of two processes. It leaves through _exit, so the exit handlers and buffered output
    // copied from the test program are not run twice.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    Display* d = XOpenDisplay(nullptr);
    if (!d) _exit(2);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clip = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSetSelectionOwner(d, clip, w, CurrentTime);
    // Ownership has reached the server before the byte is written, so whoever reads it can ask for
    // the selection at once.
    XSync(d, False);
    if (write(ready_fd, "r", 1) != 1) _exit(3);
    // The child ends by itself after six seconds if the test stops before killing it.
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (Clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // A silent owner still reads its requests but sends no notify, which leaves the asking
            // side waiting.
            if (e.type != SelectionRequest || silent) continue;
            XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent n{};
            n.type = SelectionNotify;
            n.requestor = r.requestor;
            n.selection = r.selection;
            n.target = r.target;
            n.time = r.time;
            n.property = r.property;
            if (r.target == targets) {
                // Format 32 data is handed to Xlib as longs, whatever their size on the platform.
                long list[2] = {static_cast<long>(targets), static_cast<long>(utf8)};
                XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list), 2);
            } else if (r.target == utf8) {
                XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            } else {
                // Refuses the target; the requestor sees None instead of the property it named.
                n.property = None;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
            XFlush(d);
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 50);
    }
    _exit(0);
}

TEST_F(InputOnServer, CopiedTextIsOfferedOnTheClipboardAndAnotherProgramsTextIsPasted) {
    Handle dlg = Dialog("Clipboard", {40, 40, 340, 200});
    Handle edit = Control(dlg, "edit", "", kBorder | kTabStop | kMultiLine, {10, 10, 200, 62}, 10);
    Refresh();
    // ours: another connection asks for it while the program answers
    ClipboardSetText("one\r\ntw\xc3\xb8");
    Atom clip = XInternAtom(other_, "CLIPBOARD", False), utf8 = XInternAtom(other_, "UTF8_STRING", False);
    Atom prop = XInternAtom(other_, "TEST_PASTE", False);
    // A selection is delivered to a property on a window, so the asking side needs one, though it
    // is not shown.
    Window mine = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 1, 1, 0, 0, 0);
    XSync(Connection(), False);   // we own it before the other client asks
    XConvertSelection(other_, clip, utf8, prop, mine, CurrentTime);
    XSync(other_, False);
    bool answered = false;
    // The program has to answer from its own event handling, in this same thread, so Run
    // alternates with a look for the answer. A blocking wait here would stop the program from ever
    // replying.
    for (int i = 0; i < 100 && !answered; ++i) {
        Run();
        XEvent e;
        if (XCheckTypedWindowEvent(other_, mine, SelectionNotify, &e)) {
            answered = true;
            // A refused request would also bring a notify, but with None as its property.
            ASSERT_EQ(e.xselection.property, prop);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(answered);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so 1000 allows 4000 bytes; True removes the property
    // once it has been read.
    ASSERT_EQ(XGetWindowProperty(other_, mine, prop, 0, 1000, True, AnyPropertyType, &type, &format, &items, &after, &data),
              Success);
    EXPECT_EQ(type, utf8);
    // The text leaves with bare line feeds, while the program's own copy, checked below, keeps CR
    // LF.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), items), "one\ntw\xc3\xb8");
    XFree(data);
    EXPECT_EQ(ClipboardText(), "one\r\ntw\xc3\xb8");   // our own, without asking the server

    // another program's text, pasted into the edit
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = ForeignOwner("from\nelsewhere", false, fds[1]);
    char c = 0;
    // Blocks until the child owns the selection; asking sooner could still find the program itself
    // as owner.
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_TRUE(ClipboardHoldsText());
    SetFocus(edit);
    EXPECT_TRUE(EditPaste(edit));
    // The line feed of the other program comes in as CR LF, the reverse of what happens to copied
    // text.
    EXPECT_EQ(Text(edit), "from\r\nelsewhere");
    kill(pid, SIGTERM);
    // Collects the ended child, so none is left behind as a zombie.
    waitpid(pid, nullptr, 0);

    // an owner that never answers: given up after a second
    pid = ForeignOwner("", true, fds[1]);
    // The same pipe serves again, as each child writes a single byte and the first one has been
    // read.
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    const auto start = Clock::now();
    EXPECT_EQ(ClipboardText(), "");
    const auto took = Clock::now() - start;
    // The bounds lie well around one second, to allow for coarse waits and a busy machine.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LE(took, std::chrono::milliseconds(2500));
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
}

// The event source of the open display with a step run before each wait of the layer's loops, so a
// test acts on a modal window from inside its loop, as a person at the screen would.
class SteppedSource : public EventSource {
public:
    // Puts itself in place of the current event source and keeps the one it replaced; the
    // destructor puts that back. The object must therefore live until the modal loop has returned.
    explicit SteppedSource(std::function<void()> step) : step_(std::move(step)) { real_ = SetEventSource(this); }
    ~SteppedSource() override { SetEventSource(real_); }
    bool WaitForEvents() override {
        Refresh();   // what the loop has shown is on the server before the step looks
        // The step comes before the real wait, so the events it sends can wake that wait.
        step_();
        return real_->WaitForEvents();
    }
    void Poll() override { real_->Poll(); }

private:
    std::function<void()> step_;
    EventSource* real_ = nullptr;
};

// Gives the visible top-level window with this title once it has an X window to send to, or 0
// while there is none.
Handle ShownTop(const std::string& title) {
    for (Handle t : Children(0))
        if (IsVisible(t) && Text(t) == title && XWindowOf(t) != 0) return t;
    return 0;
}

TEST_F(InputOnServer, AMessageBoxIsShownWithItsButtonsAndAnswersThePersonsChoice) {
    Handle owner = Dialog("Owner", {40, 40, 440, 300});
    Refresh();
    enum Act { kClickOn, kReturn, kEscape, kCloseIt };
    struct Case {
        unsigned kind;
        const char* buttons;   // the dump's button lines, in order
        // The button that must be marked as default and hold the focus when the box opens.
        int defid;
        Act act;
        int on;                // the button clicked
        int answer;
    };
    // Closing the box answers Cancel where there is such a button. Without one the table expects
    // OK from a lone OK, No from Yes and No, and Ignore from Abort, Retry and Ignore.
    const Case cases[] = {
        {kBoxOk | kBoxIconInformation, "OK", kIdOk, kReturn, 0, kIdOk},
        {kBoxOk, "OK", kIdOk, kCloseIt, 0, kIdOk},
        {kBoxOkCancel | kBoxIconWarning, "OK|Cancel", kIdOk, kEscape, 0, kIdCancel},
        {kBoxOkCancel | kBoxDefault2, "OK|Cancel", kIdCancel, kReturn, 0, kIdCancel},
        {kBoxYesNo | kBoxIconQuestion, "&Yes|&No", kIdYes, kClickOn, kIdNo, kIdNo},
        {kBoxYesNo, "&Yes|&No", kIdYes, kCloseIt, 0, kIdNo},
        {kBoxYesNoCancel | kBoxDefault3, "&Yes|&No|Cancel", kIdCancel, kClickOn, kIdYes, kIdYes},
        {kBoxYesNoCancel, "&Yes|&No|Cancel", kIdYes, kCloseIt, 0, kIdCancel},
        {kBoxRetryCancel | kBoxIconError, "&Retry|Cancel", kIdRetry, kReturn, 0, kIdRetry},
        {kBoxAbortRetryIgnore | kBoxDefault2, "&Abort|&Retry|&Ignore", kIdRetry, kClickOn, kIdIgnore, kIdIgnore},
        {kBoxAbortRetryIgnore, "&Abort|&Retry|&Ignore", kIdAbort, kCloseIt, 0, kIdIgnore},
    };
    const std::string text = "The results of this run were not saved. Save them before the program ends, or "
                             "leave them? A long question is wrapped to a readable width.";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + " kind " + std::to_string(c.kind));
        // Empties the record of boxes, so that exactly one entry can be expected after this case.
        ClearBoxes();
        int steps = 0;
        bool acted = false, owner_disabled = false;
        std::string dump;
        Rect box_rect;
        // MessageBox does not return until it is answered, so the answer has to come from inside
        // its loop. The source lives for one round, and the former one is back before the next
        // case.
        SteppedSource source([&] {
            ++steps;
            Handle box = ShownTop("Save?");
            // The first steps may come before the box is shown, and later ones while it closes;
            // the flag makes the test act once.
            if (acted || !box) return;
            acted = true;
            // The owner's state, the dump and the rectangle are saved here, as the box is gone by
            // the time they are checked.
            owner_disabled = !IsEnabled(owner);
            dump = DumpTree(box);
            box_rect = WindowRect(box);
            switch (c.act) {
            case kClickOn: Click(box, Centre(win::detail::FindById(box, c.on))); break;
            case kReturn: Key(box, XK_Return); break;
            case kEscape: Key(box, XK_Escape); break;
            case kCloseIt: {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.message_type = XInternAtom(other_, "WM_PROTOCOLS", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = static_cast<long>(XInternAtom(other_, "WM_DELETE_WINDOW", False));
                SendTo(box, e);
                break;
            }
            }
        });
        EXPECT_EQ(MessageBox(owner, text, "Save?", c.kind), c.answer);
        ASSERT_TRUE(acted);
        // A loop that woke again and again without waiting for events would run through many more
        // steps.
        EXPECT_LT(steps, 50);
        EXPECT_TRUE(owner_disabled);
        EXPECT_TRUE(IsEnabled(owner));
        EXPECT_EQ(ShownTop("Save?"), 0u);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_TRUE(Boxes()[0].answered);
        // the buttons the kind asks for, the default one marked and holding the focus
        std::string buttons;
        std::istringstream in(dump);
        // Reads the dump line by line and keeps those beginning with two spaces and "button #",
        // joining the quoted texts with bars, as in "&Yes|&No".
        for (std::string l; std::getline(in, l);) {
            const std::size_t q = l.find('"');
            if (l.find("  button #") != 0 || q == std::string::npos) continue;
            buttons += (buttons.empty() ? "" : "|") + l.substr(q + 1, l.find('"', q + 1) - q - 1);
            // The prefix is 10 characters long, so the id starts there, and atoi stops at the
            // first character that is no digit.
            const int id = std::atoi(l.c_str() + 10);
            // Compared both ways: the default button must have the focus and the other buttons
            // must not.
            EXPECT_EQ(l.find(") focus") != std::string::npos || l.find(" focus ") != std::string::npos, id == c.defid) << l;
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_NE(dump.find("defid=" + std::to_string(c.defid)), std::string::npos) << dump;
        // the long text is wrapped: more than one line, the box no wider than half the screen
        EXPECT_NE(dump.find("\\n"), std::string::npos) << dump;
        EXPECT_LE(box_rect.Width(), DesktopRect().Width() / 2);
    }
}

}  // namespace
}  // namespace quillane::win::x11
