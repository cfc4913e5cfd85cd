// wendix/windows/wipanel.h: the command panel of the main window: the prompt line, the command
// input field, the choice list of the current line-mode menu and the eight buttons of the
// command language's control words. Everything typed, chosen or pressed there runs through the
// line-mode driver as a line of its own, so it lands in the journal as line mode writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/windows/wiroutines.h"

namespace quillane {

// Control ids of the panel.
enum WiPanelId : int {
    kWiPanelFirstButton = 983,   // 983 ".." ... 990 "@1"
    kWiPanelLastButton = 990,
    kWiPromptLine = 991,
    kWiCommandInput = 992,
};
constexpr int kWiPanelButtons = 8;
// The choice list's entry that stands before an EXIT entry; choosing it submits nothing.
constexpr const char* kWiChoiceSeparator = "- - - - - -";

// The panel's windows; 0 until the panel is first shown.
struct WiPanelControls {
    WiWindow prompt = 0, input = 0, choice = 0;
    WiWindow buttons[kWiPanelButtons] = {};
};
const WiPanelControls& WiPanelWindows();

// The choice list's entries for the line-mode menu's CHOICES: an entry beginning with "EXIT" (any
// case) moves last, after the separator; SELECTED is where the default entry ends up (-1 none).
std::vector<std::string> WiPanelListEntries(const std::vector<std::string>& choices, int default_index,
                                            int& selected);

// Executes one command line (with its line end) through the line-mode driver. OPEN 1: the panel
// follows the driver's menu afterwards (and is shown when the driver left its main item).
void WiPanelSubmit(std::string_view text, int open);
// Creates the controls (once), sets the panel-shown flag, refreshes and lays out.
void WiPanelShow();
// Clears the panel-shown flag and lays out (the controls stay, hidden).
void WiPanelHide();
bool WiPanelShown();
// Sets the prompt (a single blank for an empty one) and rebuilds the choice list.
void WiPanelRefresh(std::string_view prompt);
// The tool bar's toggle (979), open (981) and close (982) buttons.
void WiPanelToggle();
void WiPanelOpenFile();
void WiPanelCloseFile();
// A command of the main window from a panel control; false when it is none of the panel's.
bool WiPanelCommand(int id, int notification, std::intptr_t control);
// Installs the pick's type-in hook of line mode (a picked value goes to the panel as typed) and
// the hook that a dialog's update calls: the input's unsubmitted text is dropped.
void WiPanelInstall();
// The directory the open button starts in next ("" until remembered).
const std::string& WiPanelDirectory();

// Forgets the controls and the panel's state (tests; the windows go with the main window).
void WiPanelResetForTests();

}  // namespace quillane
