// wendix/linemode/wdmsg.h: the framework's message output: one queue of text pieces flushed
// with a message kind to the front end, the console streams, the message log and the journal
// hook; the entries through which the computational code issues messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

// Message kinds.
enum WdMsgKind : int {
    kWdMsgInfo = 100,
    kWdMsgWarning = 101,
    kWdMsgError = 102,
    kWdMsgHelp = 110,
    kWdMsgEcho = 200,
};

// Appends a copy of the text (nullptr appends nothing); returns 1, or 0 when out of memory.
int WdMsgQueue(const char* text);
int WdMsgQueue(std::string_view text);
// Appends one piece of n newlines (nothing for n < 1).
void WdMsgNewlines(int n);
// Delivers the queued message with the kind and owner, and empties the queue.
void WdMsgFlush(int kind, std::intptr_t owner);
// 0, 1, 2: information, warning, error without owner; 100, 101, 102, 110 with the remembered
// owner; any other kind leaves the queue untouched.
void WdMsgOut(int kind);
void WdMsgDiscard();
// Binds the streams on the first call; mode 1 hands the title to the front end's message
// display (enabling it), any other mode to the print and text windows.
void WdMsgStart(const char* title, int mode);
void WdMsgSetOwner(std::intptr_t owner);
using WdMsgHook = void (*)(int level, const char* text);
void WdMsgSetHook(WdMsgHook hook);
void WdMsgSetLevel(int level);
void WdMsgRestoreLevel();
int WdMsgLevel();
// Queues each non-empty text as five blanks, the text and a newline.
void WdMsgList(std::span<const std::string> texts);
// Queues the texts in columns.
void WdMsgColumns(std::span<const std::string> texts);

// Debug switches of the Debug menu.
int WdGetXsPrint();
void WdSetXsPrint(const int& value);
int WdGetBufferDump();
void WdSetBufferDump(const int& value);

// ---------------------------------------------------------------- destinations (hooks)

// The front end's message display: returns true when it took the message. Installed by the
// window front end; WdMsgStart(mode 1) enables it. Default: takes nothing.
using WdMsgDisplay = bool (*)(int kind, std::intptr_t owner, const std::string& text);
WdMsgDisplay WdMsgSetDisplay(WdMsgDisplay display);
// The title handed to the front end's display by WdMsgStart mode 1 (front-end hook).
using WdMsgTitleHook = void (*)(const char* title, int mode);
WdMsgTitleHook WdMsgSetTitleHook(WdMsgTitleHook hook);
// The message-log writer (MSGLOG of the message module, which installs itself).
using WdMsgLogWriter = void (*)(std::string_view text);
WdMsgLogWriter WdMsgSetLogWriter(WdMsgLogWriter writer);
// A message box: caption, icon kind (the message kind), text; beep true for errors.
// Default: the caption and text on standard error.
using WdMsgBoxHook = void (*)(int kind, const char* caption, const std::string& text, bool beep);
WdMsgBoxHook WdMsgSetBoxHook(WdMsgBoxHook hook);
// A line for the print window. Default: standard output.
using WdPrintWindowHook = void (*)(const std::string& line);
WdPrintWindowHook WdMsgSetPrintWindowHook(WdPrintWindowHook hook);

// ---------------------------------------------------------------- computational code

// Kind -1 queues the text (trailing white space cut, newline added); kind >= 0 flushes with
// the level set for the flush.
void AIMSGO(std::int32_t kind, std::int32_t level, std::string_view text, std::int32_t length);
// Kind 0 queues, kind > 0 flushes as information, kind < 0 nothing.
void AIMSGQ(std::int32_t kind, std::string_view text, std::int32_t length);
// Shows a message box at once (no queue, no log).
void AIMSGB(std::int32_t kind, std::string_view text, std::int32_t length);
// Appends a line to the print window.
void AIPRTW(std::string_view text, std::int32_t length);
// A line the computational code writes to the console: the front end's message display takes it
// as an echo (the output pane) once enabled, else it goes to standard output. The message queue,
// the message log and the journal are left alone.
void WdMsgConsoleLine(std::string_view line);

// Restores the module as at program start (queue, level, hooks, switches), for tests.
void WdMsgResetForTests();

}  // namespace quillane
