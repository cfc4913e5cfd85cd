// wendix/items/jnldbs.h: the start-up file dialog that asks for the model file or the journal
// file (prefix, name, device, status) before the application starts its work.
#pragma once

#include <string>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// Builds the dialog under the root for the kind (WD_IT_TARVODBS or WD_IT_TARVOJNL); the menu
// loader calls it through its start-up dialog hook (installed by WdValueTypesRegister).
WdMenuItem* WdJnlDbsBuild(WdMenuItem* root, int kind);
// The attribute setter of TarvoDbs / TarvoJnl: 1 accepted, 0 refused.
int WdSetTarvoJnlDbsAttrib(int code, const WdAttrValue& value);

// The window front end says so before the menu load: the device part then reads
// "X Window System" (else "Unknown").
void WdJnlDbsSetWindowed(bool windowed);

int WdJnlDbsExists();
WdMenuItem* WdJnlDbsDialog();                 // the dialog, or none
int WdJnlDbsKind();                           // WD_IT_TARVODBS / WD_IT_TARVOJNL; 0 without
bool WdJnlDbsFromCommandLine();               // PREFIX, NAME or STATUS was given
// Prefix joined with the name (the name alone for a blank prefix); the program name without
// the dialog.
WdText WdJnlDbsFilename();
// 1 once UpperCase was given: the journal extension is then ".JNL" (the journal's
// WdJnlExtension reads it), else ".jnl".
int WdJnlDbsUpperCase();
WdText WdJnlDbsStatus();                      // "New" or "Old"; "New" without the dialog
// Sets the status while the line-mode run or the dialog window runs (ignored otherwise).
void WdJnlDbsSetStatus(std::string_view text);
// The dialog window runs (set by the window front end around its modal run).
void WdJnlDbsSetRunning(bool running);
bool WdJnlDbsRunning();
// Runs the dialog through the line-mode start-up dialog (WdValueLineHooks::startup_dialog);
// its result, or -1 without a dialog.
int WdJnlDbsRun();

// The input line that hands a command-line value (PREFIX, NAME, STATUS) to the dialog in line
// mode: the value as one literal quoted token, so that "!", "$", blanks or quotes neither run
// anything nor split it; a missing or blank value gives " " (take the default).
std::string WdJnlDbsArgumentLine(const WdText& value);

// Forgets the dialog (tests).
void WdJnlDbsResetForTests();

}  // namespace quillane
