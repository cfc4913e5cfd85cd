// wendix/services/pageview.cpp: the printed-page viewer and its hand-over to the print window.
#include "wendix/services/pageview.h"

namespace quillane {
namespace {

// Tells the print engine whether to go on after a printed page, from one shared state of hooks,
// flags and a page store. WdPageInit offers the job to the print window and enables the viewer,
// WdPageReset clears what the last print left, and WdPageView gives the answer. While the store is
// empty, that answer is to go on unless the interrupt hook asks for a stop.
struct PageRecord {
    int previous = -1;
    int next = -1;
    std::size_t end = 0;   // position in the printed text where the page ends
};

struct PageState {
    std::vector<PageRecord> pages;   // first, current and last by index
    int current = -1;
    std::vector<std::string> text;
    int asked_page = 0;
    bool enabled = false;
    bool remaining = false;
    bool asked_once = false;
    std::vector<WdPageCommand> commands;
    WdPageInterruptFn interrupt = nullptr;
    WdPrintWindowHooks window;
};
PageState state;

const WdPageCommand kCommands[] = {
    {"FIRST-PRINTED-PAGE", "FIRST-PRINTED-PAGE     Show the first printed page."},
    {"PREVIOUS-PRINTED-PAGE", "PREVIOUS-PRINTED-PAGE  Show the previous printed page."},
    {"THIS-PRINTED-PAGE", "THIS-PRINTED-PAGE      Show the same page again."},
    {"NEXT-PRINTED-PAGE", "NEXT-PRINTED-PAGE      Show the next printed page."},
    {"LAST-PRINTED-PAGE", "LAST-PRINTED-PAGE      Show the last printed page."},
    {"CONTINUE-PRINT", "CONTINUE-PRINT         Continue printing another page."},
    {"REMAINING-PRINT", "REMAINING-PRINT        Print the rest without pause"},
    {"END", "END                    Abort the printing."},
    {"", "<PAGE NUMBER>          Show the specified page number."},
};

}  // namespace

void WdPageInit(const WdText& title, std::intptr_t window) {
    // Without a hook the test ends at the null pointer and the viewer counts as not taken over.
    const bool taken = state.window.take_over && state.window.take_over(title, window);
    // Assigning replaces the old list, so a second call does not double the nine entries.
    if (!taken) state.commands.assign(std::begin(kCommands), std::end(kCommands));
    state.enabled = true;
}

void WdPageReset() {
    // Before the first WdPageInit there is nothing to forget.
    if (!state.enabled) return;
    // Pages held by the print window stay, but the flags below are cleared in either case.
    if (!(state.window.holds_pages && state.window.holds_pages())) {
        state.text.clear();
        state.pages.clear();
        state.current = -1;
    }
    state.asked_once = false;
    state.remaining = false;
    state.asked_page = 0;
}

int WdPageView() {
    // Asked first, so that an interrupt also stops a print whose page store is empty.
    if (state.interrupt && state.interrupt()) return WD_PAGE_STOP;
    if (state.pages.empty()) return WD_PAGE_GO_ON;
    if (!state.enabled || state.asked_once) return WD_PAGE_STOP;
    if (state.window.answer) {
        int answer = state.window.answer();
        if (answer > 0) return answer;
    }
    if (state.remaining) return WD_PAGE_GO_ON;
    // Nothing adds pages to the store, so no page question is ever asked; go on printing.
    return WD_PAGE_GO_ON;
}

std::int32_t AIPAGE() { return WdPageView(); }

const std::vector<WdPageCommand>& WdPageCommands() { return state.commands; }
int WdPageCount() { return static_cast<int>(state.pages.size()); }

void WdPageSetInterruptHook(WdPageInterruptFn hook) { state.interrupt = hook; }
void WdPageSetPrintWindowHooks(const WdPrintWindowHooks& hooks) { state.window = hooks; }

void WdPageResetForTests() { state = PageState{}; }

}  // namespace quillane
