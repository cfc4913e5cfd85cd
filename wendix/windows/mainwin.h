// wendix/windows/mainwin.h: the main window of the window front end: its class and creation with
// the screen metrics every control shares, the main loop, the window procedure with the tool bar,
// the output pane and the layout, the graphics window of the screen driver and its pick watcher,
// the front end's message boxes, the busy cursor, and the wiring into the framework's hooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"
#include "wendix/menu/textlist.h"
#include "wendix/model/items.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {

// The screen metrics shared by every control of the front end; WiStart measures the first three.
struct WiMetrics {
    int char_width = 7;            // pixels a layout column
    int line_height = 21;          // pixels a layout row
    double text_row_ratio = 0.6;   // height of a text line in a list or edit = line height x ratio
    int margin = 3;
    int button_extra = 10;
    int h_spacing = 7;
    int v_spacing = 7;
    int dialog_right_reserve = 10;   // char width + margin
    int dialog_bottom_reserve = 24;  // line height + margin
    int output_limit = 10000;
};
WiMetrics& WiScreenMetrics();
// The next control number (the first is 10001); menu entries take theirs from it too.
int WiNextControlId();

// Control ids of the main window's tool bar.
enum WiToolBarId : int {
    kWiToggleButton = 979, kWiStatusButton = 980, kWiOpenFileButton = 981, kWiCloseFileButton = 982,
    kWiCutButton = 993, kWiCopyButton = 994, kWiPasteButton = 995,
};
// The user message of the graphics window announcement (short parameter: the graphics window).
constexpr int kWiGraphicsAnnounce = win::kUser;

// Opens the display of the window front end. There is no renderer in this build, so a display
// opens only for a test run that names a window script in the environment (QUILLANE_TEST_WINDOWS):
// the script is loaded and the front end runs headless. When the display opens, the front end's
// message-box hook is installed (the menu description's load errors use it). False: no display.
bool WiOpenDisplay();

// Registers the class WdMainWinClass, creates the main window ("Wendix Application"), measures
// the metrics, stores "HWND" and "HINST", starts the message output in mode 1 (enabling the message
// boxes), installs the front end's hooks (message display, output routing, box, busy cursor,
// callback period, main title, open dialog, tool-bar refresh, show main window, text windows) and
// prepares the page viewer. PROGRAM_NAME picks the icon, the status button and its tip; TITLE is
// the program title. Returns the main window (0 when it could not be made).
WiWindow WiStart(std::string_view program_name, const WdText& title);
// The main loop: fills the window, runs the start-up dialog, starts the application, reads
// COMMAND-FILE, honours FORCED-EXIT, then dispatches messages until the quit message. Returns when
// the loop ends (headless also when the queue and the script are used up; the layer's report then
// goes to standard error).
void WiMainLoop();
// The main window's procedure (the message table).
std::intptr_t WiMainWinProc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp);

// Builds the tool bar buttons and the output pane (step 1 of the main loop, without showing).
void WiBuildContents();
// Lays the main window out again (on size changes, tool-bar and pane changes).
void WiLayout();
// Shows the command panel (made on first show) or hides it, then lays out again.
void WiSetPanelShown(bool shown);
// A left press in the field makes it the clipboard target; then the command input takes the focus.
void WiWatchClipboardPresses(WiWindow field);

// The title becomes the program title for an empty or blank text, else the program title, two
// blanks and the text.
void WiSetWindowTitle(WiTextIn text);
// Appends the text to the output pane (a line feed added when it does not end with one).
void WiOutputAppend(WiTextIn text);
// The front end's message display (WdMsgSetDisplay): false until the boxes are enabled; then the
// output pane echoes the text and a box is shown by kind and owner (owner 1: no owner window).
bool WiMessageBox(int kind, std::intptr_t owner, const std::string& text);
// Output routing (WdMsgSetTitleHook): mode 1 enables the message boxes.
void WiOutputRouting(const char* title, int mode);
// A box of the computational code or of the menu loader (WdMsgSetBoxHook).
void WiShowBox(int kind, const char* caption, const std::string& text, bool beep);
void WiBusyCursor(bool on);
// Disable walks the item's children (each child's own children first) up to the first without a
// window or the first dialog; enable walks them all but leaves attached dialogs as they are.
void WiDisableSubtree(WdMenuItem* item);
void WiEnableSubtree(WdMenuItem* item);
void WiClipboardTargetSet(WiWindow window);
WiWindow WiClipboardTarget();
// Adds a tip for the control to the main window's tool tip (made on first use).
void WiMainTip(WiWindow control, WiTextIn text);
// Called by the program end; nothing to do in this system.
void WiEndHook();
// The status-list routine behind the status button: does nothing.
void WiStatusList(std::string_view action, std::int32_t& status);

// True while the start-up dialog runs (push buttons then keep their dialog open).
bool WiInStartup();
WiWindow WiMainWindow();
WiWindow WiOutputPane();
WiWindow WiGraphicsWindow();
WiWindow WiToolTip();

// The pick watcher's rule: a press and a release of the same modifier kind (2 Shift, 3 Ctrl,
// else 1) within 2 pixels in both directions is a pick.
int WiPickKind(std::uintptr_t mouse_keys);

// Destroys the windows, unregisters the class and forgets the record and the hooks' state (tests).
void WiMainResetForTests();

}  // namespace quillane
