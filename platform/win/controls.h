// platform/win/controls.h: the controls of the layer (edit, list box, drop-down list, buttons,
// tool tips), the clipboard, beep and cursors. Controls are windows of the built-in classes; these
// calls are their operations. A control notifies its parent (kCommand, notification in the high
// word) after its own state changed: an edit 0x300 changed, 0x100 focus, 0x200 focus lost; a list
// 1 selection changed, 2 double click, 4 focus, 5 focus lost; a drop-down list 1 selection changed
// and 9 selection confirmed (a pick or an arrow key), 3 focus, 4 focus lost; a button 0 clicked.
// Calls on a bad handle or a window of another class do nothing and answer -1, 0 or "".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

// ----- edit -----
// Text positions count bytes; a line break is CR LF. END -1 means the end of the text.
bool EditSetSel(Handle edit, int start, int end);
bool EditGetSel(Handle edit, int& start, int& end);
std::string EditSelectedText(Handle edit);
// Replaces the selection with TEXT (no limit: the limit holds for typing and pasting only) and
// puts the caret after it; notifies 0x300.
bool EditReplaceSel(Handle edit, std::string_view text);
int EditLineCount(Handle edit);                     // lines separated by CR LF; 1 for an empty text
int EditFirstVisibleLine(Handle edit);
int EditFirstPixel(Handle edit);   // pixels of the text scrolled out on the left
int EditVisibleLines(Handle edit);                  // client height / line height, at least 1
bool EditScrollLines(Handle edit, int lines);       // kept within 0 .. line count - 1
// The width in pixels of the widest line (a one-line edit: of its text), in the edit's font.
int EditWidestLine(Handle edit);
// How far a multi-line edit's text may scroll to the left: the widest line and the 2-pixel margins
// on both sides less the client width, at least 0 (0 for a one-line edit, which follows its caret).
int EditScrollRange(Handle edit);
// Scrolls a multi-line edit's text sideways by PIXELS (positive: to the left), kept within
// 0 .. EditScrollRange; false for a one-line edit or no edit.
bool EditScrollPixels(Handle edit, int pixels);
bool EditSetLimit(Handle edit, int limit);          // 0: no limit
int EditLimit(Handle edit);
int EditTextLength(Handle edit);                     // bytes of the text, -1 for a bad handle
// Clipboard operations on an edit: copy the selection; cut (copy and delete, not when read-only);
// paste (replace the selection, as far as the limit allows, not when read-only).
bool EditCopy(Handle edit);
bool EditCut(Handle edit);
bool EditPaste(Handle edit);

// ----- list box (also the list of a drop-down list) -----
int ListAdd(Handle list, std::string_view text);                   // index, -1 on failure
int ListInsert(Handle list, int index, std::string_view text);     // index -1: at the end
int ListDelete(Handle list, int index);                            // lines left, -1 for a bad index
bool ListReset(Handle list);
int ListCount(Handle list);                                        // -1 for a bad handle
std::string ListText(Handle list, int index);
int ListCurrent(Handle list);                                      // -1 none
// Single selection: the current line is the selected one. Extended: the current line is the caret.
bool ListSetCurrent(Handle list, int index);                       // -1 clears
bool ListSetSel(Handle list, bool selected, int index);           // index -1: every line (extended)
bool ListIsSelected(Handle list, int index);
int ListSelCount(Handle list);
std::vector<int> ListSelection(Handle list);
int ListTop(Handle list);
bool ListSetTop(Handle list, int index);
// The first line from START + 1 on (wrapping; START -1: from the top) equal to TEXT, letter case
// ignored; -1 when none.
int ListFindExact(Handle list, int start, std::string_view text);

// Whether a drop-down list shows its list (false for a bad handle or another class).
bool ComboIsOpen(Handle combo);

// ----- buttons -----
// Check state of a check box or radio button (0 or 1); SetCheck and CheckOf of testhooks.h.
bool ButtonIsPressed(Handle button);

// ----- tool tips -----
struct TipRequest {
    Handle control = 0;
    std::string text;   // the owner fills it in
};
// A hidden tool-tip window owned by OWNER; ALWAYS shows tips of inactive windows too.
Handle TipCreate(Handle owner, bool always, bool no_prefix);
// Adds a tool for CONTROL: a fixed text, or (ask_owner) the text that CONTROL's parent gives
// when asked with kTipText. Pointing at the control shows the tip.
bool TipAdd(Handle tip, Handle control, std::string_view text, bool ask_owner, bool centred);
// Shows the tip of CONTROL (what pointing at it does); the tip's text is the tip window's text.
bool TipShow(Handle tip, Handle control);
bool TipHide(Handle tip);
int TipToolCount(Handle tip);
// Hook: what pointing at a control with a tool does (the renderer shows the tip once the pointer
// has rested); nullptr (the default): TipShow at once. Returns the previous one.
using TipScheduler = void (*)(Handle tip, Handle control);
TipScheduler SetTipScheduler(TipScheduler scheduler);

// ----- clipboard, beep, cursors -----
void ClipboardSetText(std::string_view text);
std::string ClipboardText();
bool ClipboardHoldsText();
void ClipboardClear();
// Hook: the desktop's clipboard behind the layer's (the renderer installs it; the default keeps the
// text in the layer). PUT gets the text of a cut or copy (CR LF line ends); TAKE fills TEXT for a
// paste and answers false when no text came; HOLDS_TEXT answers "holds text". Returns the previous.
struct ClipboardBackend {
    void (*put)(const std::string& text) = nullptr;
    bool (*take)(std::string& text) = nullptr;
    bool (*holds_text)() = nullptr;
};
ClipboardBackend SetClipboardBackend(const ClipboardBackend& backend);
struct BeepRecord {
    int frequency = 0, milliseconds = 0;
};
// Headless a beep is only recorded; the renderer sounds it.
void Beep(int frequency, int milliseconds);
const std::vector<BeepRecord>& Beeps();
// Hook: sounds a beep (the renderer's bell) besides recording it; nullptr: recorded only. Returns
// the previous one.
using BeepSounder = void (*)(int frequency, int milliseconds);
BeepSounder SetBeepSounder(BeepSounder sounder);
// The screen driver's table of shapes (0 to 16) is the one table: the arrow is its 0, busy its hourglass 5.
enum CursorShapeCode : int { kCursorArrow = 0, kCursorBusy = 5 };
int ShowBusyCursor();    // returns the previous shape
int ShowArrowCursor();

}  // namespace quillane::win
