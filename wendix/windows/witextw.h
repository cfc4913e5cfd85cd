// wendix/windows/witextw.h: text windows of the window front end (a read-only scrolling text with a
// row of buttons), the print window and the message window built on them, printing a text on the
// default printer, the printer setup, and the wiring of all of it into the framework's hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "wendix/menu/textlist.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {

struct WiTextWin;
using WiTextWinRoutine = void (*)(WiTextWin* record);

struct WiTextWinButtonRec {
    WiWindow window = 0;
    std::string label;
    WdText tip;
    int id = 0;                       // 1000, 1001, ... in order
    WiTextWinRoutine routine = nullptr;
};

// A text window. Records live for the run; their windows are made again after the user closed them.
struct WiTextWin {
    WdText document;                  // the print job's name ("Hardcopy" when none)
    WdText title;
    WdText icon;                      // none: the standard application icon
    WiWindow frame = 0, edit = 0, tooltip = 0;
    std::vector<WiTextWinButtonRec> buttons;   // at most 10
    WiWindow owner = 0;
    int limit = 30000;
    int rows = 0, columns = 0;
    std::int32_t no_trim = 0, trim = 0;     // trimming is on when trim is 1 and no_trim 0
    bool visible = false;
    win::Rect rect{10, 10, 10, 10};         // remembered when the frame is destroyed
};

constexpr int kWiTextWinEditId = 900;
constexpr int kWiTextWinFirstButtonId = 1000;
constexpr int kWiTextWinMaxButtons = 10;
constexpr int kWiTextWinMaxListed = 10;

// ----- text windows -----
// Queues a pending button for the next text window made; ignored without label or routine, or when
// 10 are pending.
void WiTextWinAddButton(WiTextIn label, WiTextIn tip, WiTextWinRoutine routine);
// A new record that takes over the pending buttons, listed (the first 10 only) and with its windows made.
WiTextWin* WiTextWinCreate(WiWindow owner, WiTextIn document, WiTextIn title, WiTextIn icon, int columns, int rows,
                           int limit);
void WiTextWinMake(WiTextWin* record);
void WiTextWinLayout(WiTextWin* record);
// Makes the windows when missing, shows the frame, appends TEXT (trimmed to the limit when trimming is on).
void WiTextWinAppend(WiTextWin* record, WiTextIn text);
void WiTextWinSetTitle(WiTextWin* record, WiTextIn document, WiTextIn title);
void WiTextWinRestore(WiTextWin* record);
void WiTextWinSetNoTrim(WiTextWin* record, std::int32_t flag);
void WiTextWinTrimOn(WiTextWin* record);
WiWindow WiTextWinButton(WiTextWin* record, WiTextIn label);   // first label equal, letter case ignored
// Button routines.
void WiTextWinClear(WiTextWin* record);
void WiTextWinPrintAll(WiTextWin* record);
void WiTextWinPrintSel(WiTextWin* record);
void WiTextWinStop(WiTextWin* record);
// Stacks the listed windows upwards from the bottom-left corner of the desktop.
void WiTextWinPlaceAll();
// The procedure of the class "TextWClass".
std::intptr_t WiTextWinProc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp);
// The listed records, in creation order.
const std::vector<WiTextWin*>& WiTextWinList();

// ----- print window and message window -----
int WiPrintWinOpen(WiTextIn title, WiWindow owner);   // 1
int WiPrintWinReset();                                  // 1
// 1 added (or no text), 2 stopped, 0 no print window.
int WiPrintWinLine(WiTextIn text);
// 2 stopped, 1 the print window exists, 0 none.
int WiPrintWinCheck();
int WiMsgWinOpen(WiTextIn title, WiWindow owner);     // 1
int WiMsgWinLine(WiTextIn text);                        // 1, 0 without message window
WiTextWin* WiPrintWin();
WiTextWin* WiMsgWin();
// The text-added flag: set by every line into the print window; read and cleared by the command panel.
bool WiPrintWinTakeTextAdded();

// ----- printing -----
// Prints TEXT on the default printer (the "device" key of the "windows" section of the profile).
void WiPrintText(WiTextWin* record, WiTextIn text);
// Lets the user choose the default printer: a print queue, or a folder that keeps the documents.
void WiPrinterSetup(WiWindow owner);
// Control ids of the printer setup dialog.
enum WiPrinterSetupControl : int { kWiPrinterList = 301 };

// ----- wiring -----
// Installs, for the window front end whose main window is MAIN: AIPRTW lines to the print window
// (standard output while there is none), WdMsgStart with a mode other than 1 opens the message
// window with its text as title, the page viewer's print-window hooks, and "Select Printer...".
void WiTextWinInstall(WiWindow main);

// Destroys the windows and forgets every record, pending button and flag (tests).
void WiTextWinResetForTests();

}  // namespace quillane
