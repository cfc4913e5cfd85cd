// platform/win/testhooks.h: what tests and test scripts use to drive the window layer headless:
// injected input, scripted answers for modal boxes and choosers, the record of message boxes, the
// window-tree dump and the script file that drives all of it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

// ---------------------------------------------------------------------------------------------
// Injected input: each call posts the messages a user's action would make; they take effect when
// the loop takes them. Modifier bits (Modifier) travel with the messages.
// ---------------------------------------------------------------------------------------------
// A left click in the middle of the window (or at a client point of it).
bool InjectClick(Handle window, unsigned mods = 0);
bool InjectClickAt(Handle window, Point client, unsigned mods = 0);
// A left click at a screen point: the window under it, or the capture window, gets it.
bool InjectScreenClick(Point screen, unsigned mods = 0);
bool InjectDoubleClick(Handle window, unsigned mods = 0);
// Key down and up for the focus window (or the active window when nothing has the focus).
bool InjectKeyDown(int key, unsigned mods = 0);
bool InjectKeyUp(int key, unsigned mods = 0);
bool InjectKey(int key, unsigned mods = 0);   // down, then up
// Typed text: a character message for each character; a line end types Return, a tab types Tab.
bool InjectText(std::string_view text);
// A click on the line INDEX of a list box (with kModShift or kModControl for extended selection).
// A double click on the line with DOUBLE_CLICK. A drop-down list is opened first when closed.
bool InjectListSelect(Handle list, int index, unsigned mods = 0, bool double_click = false);
// Height of one line of a list box (the text height of its font).
int ListItemHeight(Handle list);

// ---------------------------------------------------------------------------------------------
// Scripted answers for modal boxes and choosers. A box or chooser takes the first answer; without
// one it takes its default and the box is recorded as unanswered.
// ---------------------------------------------------------------------------------------------
struct Answer {
    int button = 0;        // a command id (kIdOk, kIdYes, ...); 0 = the default button
    std::string text;      // a chooser's chosen path ("" = cancelled)
};
void PushAnswer(const Answer& answer);
bool TakeAnswer(Answer& answer);   // false when no answer is queued
std::size_t PendingAnswers();

// Message boxes.
enum BoxKind : unsigned {
    kBoxOk = 0, kBoxOkCancel = 1, kBoxAbortRetryIgnore = 2, kBoxYesNoCancel = 3, kBoxYesNo = 4, kBoxRetryCancel = 5,
    kBoxButtonsMask = 0xf,
    kBoxIconError = 0x10, kBoxIconQuestion = 0x20, kBoxIconWarning = 0x30, kBoxIconInformation = 0x40,
    kBoxIconMask = 0xf0,
    kBoxDefault2 = 0x100, kBoxDefault3 = 0x200,
    kBoxTaskModal = 0x2000,
    kBoxFixedFont = 0x4000,   // the text in the fixed-width font (help laid out in columns)
};
struct BoxRecord {
    unsigned kind = 0;
    std::string caption;
    std::string text;
    Handle owner = 0;
    int answer = 0;
    bool answered = false;   // false: the default button was taken
};
// Shows a modal message box: a queued answer is taken at once; with a display, or while a test
// script runs, the box is a modal dialog of the layer (owner's top-level window disabled meanwhile);
// headless without a script it takes its default button. The answer is a command id.
int MessageBox(Handle owner, std::string_view text, std::string_view caption, unsigned kind);
const std::vector<BoxRecord>& Boxes();
void ClearBoxes();
// Hook: a box shown some other way (returns the previous one). Nobody installs it: with a display the
// box is the layer's own dialog. Default nullptr: scripted answers, the dialog, else the default button.
using BoxPresenter = int (*)(Handle owner, std::string_view text, std::string_view caption, unsigned kind);
BoxPresenter SetBoxPresenter(BoxPresenter presenter);

// ---------------------------------------------------------------------------------------------
// Window-tree dump, one line a window, two blanks of indent a level, for golden files:
//   <class> #<id> "<text>" (<left>,<top>,<right>,<bottom>) [hidden] [disabled] [focus] [default]
//        [active] [defid=<n>] [check=<n>]
// followed by the list lines of a window that holds a list:
//   - "<line>" [selected] [current]
// and the lines a later layer adds (menus). The rectangle is the placement. Handles never appear.
// ---------------------------------------------------------------------------------------------
std::string DumpTree(Handle root = 0);   // 0: every top-level window in creation order

// The state a list or choice control keeps; the dump shows it. The controls' layer fills it.
struct ListState {
    std::vector<std::string> lines;
    std::vector<bool> selected;
    int current = -1;
    int top = 0;
    int anchor = -1;
    // The first line a drop-down list shows open: as many lines as it holds, up to eight, the
    // current one among them.
    int DropTop() const {
        const int n = static_cast<int>(lines.size());
        return std::clamp(top, 0, std::max(0, n - std::min(8, n)));
    }
};
ListState* ListOf(Handle window);    // nullptr for a bad handle
bool SetCheck(Handle window, int check);
int CheckOf(Handle window);
// Hook: extra dump lines for a window (menus, installed by the controls' layer; returns the
// previous one); it gets the window and the indent level. Default nullptr: no extra lines.
using DumpExtension = std::string (*)(Handle window, int indent);
DumpExtension SetDumpExtension(DumpExtension extension);

// ---------------------------------------------------------------------------------------------
// Test scripts: one event a line; blank lines and lines starting with '#' are skipped.
//   click <win> [shift] [ctrl] [alt]        left click in the middle of the window
//   click-at <win> <x> <y> [modifiers]      left click at a client point
//   click-screen <x> <y> [modifiers]        left click at a screen point
//   dblclick <win> [modifiers]
//   key <key> [modifiers]   keydown <key> [modifiers]   keyup <key> [modifiers]
//   type <text>                             the rest of the line after one blank; \n \t \\ escapes
//   select <win> <index> [modifiers]        a click on a list line (dblselect: a double click)
//   answer <button> | answer-text <text>    queue an answer (ok cancel yes no abort retry ignore
//                                           default, or a number)
//   focus <win>     close <win>     quit [<code>]
//   menu <win> "<entry>" ["<entry>" ...]     choose a menu entry through its pop-ups
// <key>: a letter or digit, return tab escape space back delete insert home end pageup pagedown
// left right up down f1 .. f16, or a number. <win>: steps separated by "/": the first step is "*"
// (the active window), "." (the focus window) or a top-level window's "text"; each further step is
// a child: #<id> or "<text>". In a quoted text \" is a quote, \n a line break, \\ a backslash.
// A line the layer cannot carry out gets a report naming the script and line number and is skipped.
// The queue runs one line each time it finds itself empty.
// ---------------------------------------------------------------------------------------------
bool LoadScript(const std::string& path);            // false (with a report) when unreadable
void LoadScriptText(std::string_view text, std::string_view name = "script");
bool ScriptActive();                                  // lines remain
bool RunScriptLine();                                 // runs the next line; false when none is left
const std::vector<std::string>& ScriptReports();      // one entry per bad line or failed load
// The environment variable that names a test script; the program reads it only for tests.
extern const char* const kScriptEnvironment;          // "QUILLANE_TEST_WINDOWS"
// Loads the script that the environment names; false when none is named (or it cannot be read).
bool LoadScriptFromEnvironment();

}  // namespace quillane::win
