// wendix/linemode/journal.h: the journal: the file (name, header and closing lines, date
// stamps), the store of the command being entered, the rules by which it is written and
// dropped, the translation of a dialog command into line-mode syntax, and the message hook.
//
// The journal reaches the start-up file dialog (its name, status, upper-case patterns and its
// line-mode run) only through WdJnlSetDbsAccess.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// Node kinds of the journal store.
enum WdJnlKind : int {
    WD_JK_BOUNDARY = 0, WD_JK_INTEGER = 1, WD_JK_REAL = 2, WD_JK_VALUE = 3, WD_JK_NAME = 4,
    WD_JK_WORD = 5, WD_JK_DEFAULT = 6, WD_JK_DEFAULTS = 7, WD_JK_INSERT = 10, WD_JK_COMMENT = 11,
    WD_JK_EXPR = 12, WD_JK_LOOP = 18, WD_JK_END = 19, WD_JK_LPAREN = 21, WD_JK_RPAREN = 22,
    WD_JK_REPLACE = 24, WD_JK_NEWLINE = 25,
};

// Opens the journal named by the start-up dialog; 1 opened, 0 failed (reported).
int WdJnlOpen(WdMenuItem* startup_item);
// Closes the open journal with its closing lines and opens the path (overwrite: anew, else for
// appending). A failure is reported; the journal is then closed.
void WdJnlReopen(std::string_view path, int overwrite);
void WdJnlClose();
std::string WdJnlStamp();
void WdJnlAdd(int kind, const WdText& text, WdMenuItem* item);
void WdJnlMark(WdMenuItem* item);
void WdJnlComment(std::string_view text);
// Stores the value in journal quoting / gives the quoting without storing.
void WdJnlValue(std::string_view text, WdMenuItem* item);
std::string WdJnlQuote(std::string_view text);
// Composes the store into lines; they are held (WdJnlCommit writes them).
void WdJnlWrite(int no_log, int drop);
// Writes the held lines to the file: the end of a command calls it once the model file holds
// what the command did, so the journal never holds a command the model file lacks.
void WdJnlCommit();
// A command line that the session did without its being entered (what a reopen resets): written
// after the header when the journal is not open yet, else held as a command's lines are.
void WdJnlRecord(std::string_view line);
// Rules -2, -1, 0, n > 0.
void WdJnlDrop(int rule);
// Closing a loop level: when the newest node is the LOOP stored for item, drops the store by rule 0
// (the LOOP node and the command prefix before it, back to an outer LOOP or "#"). Returns 1 when
// it dropped.
int WdJnlDropLoop(WdMenuItem* item);
int WdJnlPending();
// The item of the newest node when that node is a LOOP; else null.
WdMenuItem* WdJnlNewestLoop();
// Removes the written comment nodes at the newest end (a comment at the top command level).
void WdJnlDropComments();
void WdJnlShowInput();
void WdJnlMsgHook(int level, const char* text);
void WdJnlLogCommand(WdMenuItem* item, int write);
void WdJnlNewlines(WdMenuItem* item);
void WdJnlReplaces(WdMenuItem* item);
// ".jnl", or ".JNL" when the start-up dialog uses upper-case patterns (through the access).
std::string WdJnlExtension();
bool WdJnlIsOpen();
std::string WdJnlPath();
// True when the stream reads the file the journal writes (the same file, whatever its name).
bool WdJnlIsOwnFile(std::FILE* stream);
// The name under which the opening of the journal kept the file it replaced (".bak"); empty
// when it replaced none (appended, or no such file).
std::string WdJnlKept();

// ---------------------------------------------------------------- hooks of the higher layers

// The start-up file dialog, as its module offers it. Empty slots: no dialog (file name: the
// program name; status "New"; lower-case extension; run: -1).
struct WdJnlDbsAccess {
    int (*exists)() = nullptr;              // 1 when the dialog exists
    WdText (*filename)() = nullptr;         // prefix and name, without extension
    WdText (*status)() = nullptr;           // "New" or "Old"
    int (*upper_case)() = nullptr;          // 1 with upper-case patterns
    int (*run)() = nullptr;                 // the line-mode run: 1 completed, 0 abandoned, -1 none
};
void WdJnlSetDbsAccess(const WdJnlDbsAccess& access);
const WdJnlDbsAccess& WdJnlGetDbsAccess();

// The program identification for the header, read in full form (installed by the start-up).
struct WdJnlIdent {
    WdText module, version, version_date, installation, computer, oper_system, user_name;
};
using WdJnlIdentFn = void (*)(WdJnlIdent& ident);
void WdJnlSetIdentSource(WdJnlIdentFn source);

// Forgets the store and closes the file without closing lines (tests).
void WdJnlResetForTests();

}  // namespace quillane
