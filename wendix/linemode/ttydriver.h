// wendix/linemode/ttydriver.h: the line-mode driver: the loop that prompts, reads and executes
// lines, the token scanner and queue, the execution of a token against the current item, the
// stack of items of the command being entered, the start-up dialog in line mode and the command
// input files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wendix/linemode/ttynav.h"

namespace quillane {

// Installs line mode's hooks into the callback protocol, the item tree and the message output.
void WdTtyInstall();
// The driver (WdStart in line mode); ends the process.
void WdTtyStart();
// SIGINT, SIGTERM and SIGHUP: the first ends the session as FILE EXIT would, between commands
// (exit code 128 + the signal's number); a second ends the process at once. WdTtyStart calls it.
void WdTtyCatchEndSignals();
void WdTtyMainLoop(std::string first_prompt);
// Executes one line; returns the next prompt.
std::string WdTtyExecLine(std::string_view line);
WdTtyTok WdTtyScanToken(std::string_view text, std::size_t& cursor);
void WdTtyQueueLine(std::string_view text);
void WdTtyExecToken(WdTtyTok& token);
std::string WdTtyPrompt();
// 1 completed, 0 abandoned.
int WdTtyStartupDialog(WdMenuItem* startup_item);
// 3 error, 5 done.
int WdTtyInputFile();
int WdTtyActivate(WdMenuItem* item);
void WdTtyCheckValid();

// ---------------------------------------------------------------- the item stack

void WdTtyResetStack(WdMenuItem* base);
WdMenuItem* WdTtyCurrentItem();
WdMenuItem* WdTtyBaseItem();
int WdTtyPush(WdMenuItem* item);
WdMenuItem* WdTtyPop();
int WdTtyOnStack(WdMenuItem* item);
void WdTtyBackUp(int n);
// The loop end word of an item on the stack (its Loop, or "End" after LOOP); none.
WdText WdTtyLoopWord(WdMenuItem* item);

// ---------------------------------------------------------------- the token queue

bool WdTtyTakeToken(WdTtyTok& token);
void WdTtyClearQueue();
void WdTtyAppendToken(const WdTtyTok& token);

// ---------------------------------------------------------------- state

int WdTtyInputFileOpen();
int WdTtyLoopAtEnd();
bool WdTtyInterrupted();
void WdTtySetInterrupt();
void WdTtyClearInterrupt();
// The count of consecutive input errors, and its reset.
int WdTtyErrorCount();
void WdTtyResetErrors();
// 1 while the start-up dialog runs in line mode.
int WdTtyInStartup();
// Input comes from the window front end's command panel: a wrong command is counted (and ends
// the program only after more than 1000 in a row) instead of ending it as an input-file error.
void WdTtySetPanelInput(bool on);
bool WdTtyPanelInput();

// The console: reads one line after printing the prompt (without newline); none at end of input.
using WdTtyReader = WdText (*)(const std::string& prompt);
WdTtyReader WdTtySetReader(WdTtyReader reader);   // nullptr: standard input; returns previous
// The exit code that a forced exit asks for (0 normal; 1 after an input-file error, too many
// errors, end of input).
int WdTtyExitCode();
// Raises the exit code to CODE (never lowers it): a start that failed ends with 1 through the
// program end, whose exit code this is.
void WdTtyRaiseExitCode(int code);

// The Selection item's module, as the start-up connects it (the driver sits below it): perform
// presses the button of the pending operation and returns the callback result; complete tells
// whether the Selection is outside parentheses with nothing pending.
struct WdTtySelectionHooks {
    int (*perform)(WdMenuItem* selection) = nullptr;
    bool (*complete)(WdMenuItem* selection) = nullptr;
};
void WdTtySetSelectionHooks(const WdTtySelectionHooks& hooks);

// Fills the named lists once before the loop starts (installed by the list types).
using WdTtyStartHook = void (*)();
void WdTtySetFillLists(WdTtyStartHook hook);

// Forgets the stack, the queue, the open files and the counters (tests).
void WdTtyDriverResetForTests();

}  // namespace quillane
