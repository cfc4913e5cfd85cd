// wendix/services/pageview.h: the printed-page viewer: the framework's answer to the print
// engine after every printed page (go on, or stop after an interrupt request), over a store of
// printed pages. The window front end's print window (wendix/windows/wiprint.cpp) takes the
// viewer's place when it installs its hooks; without them printed pages stay on standard output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

// Answers of the viewer.
enum WdPageAnswer : int { WD_PAGE_GO_ON = 1, WD_PAGE_STOP = 2 };

// Hands title and window to the print window; when it does not take over (line mode), prepares
// the page command words and their help lines. Enables the viewer.
void WdPageInit(const WdText& title, std::intptr_t window);
// Before every item activation: forgets the printed pages (unless the print window holds them)
// and the flags of the last print.
void WdPageReset();
// 1 go on printing, 2 stop printing.
int WdPageView();
// The same, for the computational code.
std::int32_t AIPAGE();

// One page command word of line mode and its help line.
struct WdPageCommand {
    std::string word;
    std::string help;
};
// The prepared words (empty until WdPageInit prepared them).
const std::vector<WdPageCommand>& WdPageCommands();
int WdPageCount();

// ---------------------------------------------------------------- hooks

// Line mode's interrupt request (default: none is ever requested).
using WdPageInterruptFn = bool (*)();
void WdPageSetInterruptHook(WdPageInterruptFn hook);
// The print window of the window front end. Without hooks (line mode) nothing is taken over, no
// pages are held and no answer is given, so printed pages stay on standard output.
struct WdPrintWindowHooks {
    bool (*take_over)(const WdText& title, std::intptr_t window) = nullptr;
    bool (*holds_pages)() = nullptr;
    int (*answer)() = nullptr;   // a positive answer is the viewer's answer
};
void WdPageSetPrintWindowHooks(const WdPrintWindowHooks& hooks);

// Restores the start state (tests).
void WdPageResetForTests();

}  // namespace quillane
