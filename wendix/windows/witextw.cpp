// wendix/windows/witextw.cpp: text window records and their windows (frame, edit control, button
// row), the print window and the message window.
#include "wendix/windows/witextw.h"

#include <algorithm>
#include <memory>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"

namespace quillane {
namespace {

constexpr const char* kClassName = "TextWClass";
constexpr std::uint32_t kLightGrey = 0xc0c0c0;

// A button waiting for the next WiTextWinCreate, which gives it its id; its window comes later, in
// WiTextWinMake.
struct PendingButton {
    std::string label;
    WdText tip;
    WiTextWinRoutine routine = nullptr;
};

// The records own the windows' data; listed, print and message only point into them. Records stay
// when their window is closed, so these pointers remain valid and the window can be made again.
struct TextWinState {
    std::vector<std::unique_ptr<WiTextWin>> records;   // every record made, for the run
    std::vector<WiTextWin*> listed;                    // the first 10, in creation order
    std::vector<PendingButton> pending;
    WiTextWin* print = nullptr;
    WiTextWin* message = nullptr;
    bool stop = false;
    bool show_on_next_line = true;
    bool text_added = false;
};
TextWinState state;

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a == b) return true;   // the usual case: a label asked for as it was given
    // tolower is undefined for negative values, which a plain char can have for characters beyond
    // ASCII, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

WiTextWin* Listed(win::Handle frame) {
    // Records whose window is closed have a frame of 0, so a search for 0 must not match them.
    for (WiTextWin* r : state.listed)
        if (r->frame == frame && frame != 0) return r;
    return nullptr;
}

// The stored handle alone isn't enough: WiTextWinProc clears it only for listed records, so the
// others can still hold the handle of a closed window.
bool HasFrame(const WiTextWin* r) { return r && r->frame && win::IsWindow(r->frame); }

// no_trim overrules trim, whichever of the two was set last.
bool TrimmingOn(const WiTextWin* r) { return r->trim == 1 && r->no_trim == 0; }

// The line with a line feed at its end.
std::string AsLine(std::string_view text) {
    // An empty text becomes a line of its own, and a text that already ends in a line feed doesn't
    // get a second one.
    std::string line;
    line.reserve(text.size() + 1);
    line = text;
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

// The label must be written as in OpenTextWindow, blanks included, because only upper and lower
// case are treated alike.
WiWindow StopButton() { return state.print ? WiTextWinButton(state.print, " Stop ") : 0; }

int OpenTextWindow(WiTextWin*& slot, WiTextIn title, WiWindow owner, std::string_view suffix,
                   std::string_view document, std::string_view icon, int rows, bool buttons) {
    // The title "Job" with the print window's suffix becomes "Job    Print". A window opened
    // before only gets the new title; its text and buttons stay.
    std::string full = std::string(title.value_or("")) + std::string(suffix);
    if (slot) {
        WiTextWinSetTitle(slot, std::nullopt, full);
        return 1;
    }
    // Without an owner no window is made and slot stays null, though the result is 1 here too; the
    // line functions then return 0.
    if (!owner) return 1;
    if (buttons) {
        // The buttons have to be added before WiTextWinCreate, which takes whatever is pending.
        WiTextWinAddButton(" Clear ", "Remove all text from window", WiTextWinClear);
        WiTextWinAddButton(" Stop ", "Stop adding text to window", WiTextWinStop);
        WiTextWinAddButton(" Print All ", "Hardcopy of all text", WiTextWinPrintAll);
        WiTextWinAddButton(" Print Selected ", "Hardcopy of selected text", WiTextWinPrintSel);
    }
    slot = WiTextWinCreate(owner, document, full, icon, 80, rows, 30000);
    return 1;
}

}  // namespace

// ----- text windows -----

void WiTextWinAddButton(WiTextIn label, WiTextIn tip, WiTextWinRoutine routine) {
    // Collects buttons for the next window made. One without a label or routine, or beyond the
    // maximum, is dropped silently.
    if (!label || !routine || state.pending.size() >= kWiTextWinMaxButtons) return;
    PendingButton b;
    b.label = std::string(*label);
    if (tip) b.tip = std::string(*tip);
    b.routine = routine;
    state.pending.push_back(std::move(b));
}

WiTextWin* WiTextWinCreate(WiWindow owner, WiTextIn document, WiTextIn title, WiTextIn icon, int columns, int rows,
                           int limit) {
    auto record = std::make_unique<WiTextWin>();
    WiTextWin* r = record.get();
    if (document) r->document = std::string(*document);
    if (title) r->title = std::string(*title);
    if (icon) r->icon = std::string(*icon);
    for (std::size_t i = 0; i < state.pending.size(); ++i) {
        WiTextWinButtonRec b;
        b.label = state.pending[i].label;
        b.tip = state.pending[i].tip;
        b.routine = state.pending[i].routine;
        // The ids follow the order of adding, the third button getting the first id plus 2;
        // WiTextWinProc finds the routine by this id.
        b.id = kWiTextWinFirstButtonId + static_cast<int>(i);
        r->buttons.push_back(std::move(b));
    }
    // Emptied so that the next window doesn't inherit these buttons.
    state.pending.clear();
    r->owner = owner;
    r->limit = limit;
    r->columns = columns;
    r->rows = rows;
    state.records.push_back(std::move(record));
    // Entered before the window is made, since WiTextWinProc finds its record through this list.
    // Windows beyond the limit get only the default handling of their messages.
    if (state.listed.size() < kWiTextWinMaxListed) state.listed.push_back(r);
    WiTextWinMake(r);
    return r;
}

void WiTextWinMake(WiTextWin* r) {
    // Also called to make a closed window again: title, place and buttons come from the record,
    // only the handles are new. An existing window is left alone.
    if (!r || HasFrame(r)) return;
    // The class is registered once and shared, so its icon is that of the first window made.
    if (!win::ClassExists(kClassName)) {
        win::ClassInfo info;
        info.name = kClassName;
        info.proc = WiTextWinProc;
        info.icon = r->icon.value_or("");
        info.cursor = win::kCursorArrow;
        info.background = kLightGrey;
        if (!win::RegisterClass(info)) win::MessageBox(0, "witextw:Could not register window!", "", win::kBoxOk);
    }
    win::CreateInfo frame;
    frame.class_name = kClassName;
    frame.text = r->title.value_or("");
    frame.style = win::kPopup | win::kClipSiblings | win::kOverlappedWindow;
    frame.rect = r->rect;
    r->frame = win::Create(frame);
    if (!r->frame) return;
    win::CreateInfo edit;
    edit.class_name = "edit";
    edit.style = win::kChild | win::kVisible | win::kBorder | win::kHScroll | win::kVScroll | win::kWantReturn |
                 win::kReadOnly | win::kAutoHScroll | win::kAutoVScroll | win::kMultiLine;
    edit.parent = r->frame;
    edit.id = kWiTextWinEditId;
    r->edit = win::Create(edit);
    win::EditSetLimit(r->edit, r->limit);
    r->tooltip = WiTipCreate(WiInstance(), r->frame, 1, 0);
    for (WiTextWinButtonRec& b : r->buttons) {
        win::CreateInfo button;
        button.class_name = "button";
        button.text = b.label;
        button.style = win::kChild | win::kVisible | win::kTabStop;
        button.parent = r->frame;
        button.id = b.id;
        b.window = win::Create(button);
        WiSetVarFont(b.window, 'V');
        if (b.tip) WiTipAdd(r->tooltip, r->frame, b.window, *b.tip, 0);
    }
    WiSetFixedFont(r->edit, 'C');
    WiTextWinLayout(r);
}

void WiTextWinLayout(WiTextWin* r) {
    if (!HasFrame(r)) return;
    const win::Rect client = win::ClientRect(r->frame);
    win::Rect edit = client;
    if (!r->buttons.empty() && r->buttons[0].window) {
        int w = 0, h = 0;
        WiCharSize(r->buttons[0].window, w, h);
        // The buttons are placed only if at least 4 text lines remain above them. With h = 16, a
        // client height of 96 gives (96 - 8 - 24) / 16 = 4 and the row is shown; at 95 the
        // division gives 3 and the edit control takes the whole area.
        if (h > 0 && (client.Height() - 8 - (h + 8)) / h >= 4) {
            edit.bottom -= 8 + h + 8;
            int x = 4;
            for (const WiTextWinButtonRec& b : r->buttons) {
                // With characters 8 wide, " Stop " takes 6 * 8 + 10 = 58, so a button at x = 4 is
                // followed by one at 66.
                const int width = static_cast<int>(b.label.size()) * w + 10;
                win::Move(b.window, {x, edit.bottom + 4, x + width, edit.bottom + 4 + h + 8});
                x += width + 4;
            }
        }
    }
    win::Move(r->edit, edit);
}

// Makes the window again if it was closed, and shows it with its first text; until then it exists
// but stays hidden.
void WiTextWinAppend(WiTextWin* r, WiTextIn text) {
    if (!r) return;
    if (!HasFrame(r)) WiTextWinMake(r);
    if (!HasFrame(r)) return;
    if (!r->visible) {
        win::Show(r->frame, true);
        r->visible = true;
    }
    // The limit is passed on only while trimming is on; 0 stands for no trimming.
    WiEditAppend(r->edit, text, TrimmingOn(r) ? r->limit : 0);
}

void WiTextWinSetTitle(WiTextWin* r, WiTextIn document, WiTextIn title) {
    if (!r) return;
    if (document) r->document = std::string(*document);
    if (title) {
        r->title = std::string(*title);
        if (HasFrame(r)) win::SetText(r->frame, *title);
    }
}

void WiTextWinRestore(WiTextWin* r) {
    if (HasFrame(r) && win::ShowStateOf(r->frame) == win::kShowMinimized) win::SetShowState(r->frame, win::kShowNormal);
}

void WiTextWinSetNoTrim(WiTextWin* r, std::int32_t flag) {
    if (r) r->no_trim = flag;
}

// Has an effect only while the edit control exists, so it must come after the window is made.
void WiTextWinTrimOn(WiTextWin* r) {
    if (r && r->edit && win::IsWindow(r->edit)) r->trim = 1;
}

WiWindow WiTextWinButton(WiTextWin* r, WiTextIn label) {
    if (!r || !label) return 0;
    for (const WiTextWinButtonRec& b : r->buttons)
        if (EqualNoCase(b.label, *label)) return b.window;
    return 0;
}

void WiTextWinClear(WiTextWin* r) {
    if (HasFrame(r)) win::SetText(r->edit, "");
}

void WiTextWinPrintAll(WiTextWin* r) {
    if (!HasFrame(r)) return;
    WdText text = WiEditGetText(r->edit);
    if (text) WiPrintText(r, *text);
}

void WiTextWinPrintSel(WiTextWin* r) {
    if (!HasFrame(r)) return;
    WdText text = WiEditGetSel(r->edit);
    if (text) WiPrintText(r, *text);
}

void WiTextWinStop(WiTextWin* r) {
    // Only the print window has a stop mark; it holds until WiPrintWinReset clears it.
    if (r && r == state.print) state.stop = true;
}

void WiTextWinPlaceAll() {
    const win::Rect desk = WiDesktopRect();
    int i = 0;
    for (WiTextWin* r : state.listed) {
        if (!HasFrame(r)) break;
        ++i;
        int cw = 0, ch = 0;
        WiCharSize(r->edit, cw, ch);
        const int width = win::kScrollBarSize + r->columns * cw;
        const int height = win::kScrollBarSize + r->rows * ch;
        const win::Rect adjusted = win::FrameForClient({0, 0, width, height}, win::StyleOf(r->frame), false, false);
        // The windows are stacked upwards from the bottom of the desktop: for a desktop ending at
        // 1000 and frames 300 high, the first starts at 700, the second at 400.
        const int top = desk.bottom - i * adjusted.bottom;
        win::Move(r->frame, {desk.left, top, desk.left + adjusted.right, top + adjusted.bottom});
        if (r->owner) win::Invalidate(r->owner);
    }
}

// Serves the frames of all text windows and finds the record by the handle. Messages that arrive
// while the frame is still being created find no record yet and get the default handling.
std::intptr_t WiTextWinProc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    WiTextWin* r = Listed(window);
    if (r) {
        switch (code) {
            case win::kDestroy:
                // The place is kept for the next WiTextWinMake. All handles are cleared because
                // the controls go with their frame, and visible is reset so that the next text
                // shows the new window.
                r->rect = win::WindowRect(window);
                r->frame = r->edit = r->tooltip = 0;
                r->visible = false;
                for (WiTextWinButtonRec& b : r->buttons) b.window = 0;
                return 0;
            case win::kSize:
                WiTextWinLayout(r);
                return 0;
            case win::kCommand:
                for (const WiTextWinButtonRec& b : r->buttons) {
                    if (b.id == win::CommandIdOf(wp) && win::NotificationOf(wp) == win::kNotifyClicked) {
                        b.routine(r);
                        return 0;
                    }
                }
                break;
            case win::kCtlColor:
                return kLightGrey;
            default: break;
        }
    }
    return win::DefProc(window, code, wp, lp);
}

const std::vector<WiTextWin*>& WiTextWinList() { return state.listed; }

// ----- print window and message window -----

int WiPrintWinOpen(WiTextIn title, WiWindow owner) {
    return OpenTextWindow(state.print, title, owner, "    Print", "Print", "PRINTWIN", 24, true);
}

int WiPrintWinReset() {
    // Begins a new print: an earlier stop is forgotten and the window comes to the top again with
    // the first line.
    WiTextWinTrimOn(state.print);
    state.stop = false;
    state.show_on_next_line = true;
    return 1;
}

int WiPrintWinLine(WiTextIn text) {
    // Returns 0 without a print window, 1 to go on and 2 once stopped. The button is also asked
    // directly at each line, so a stop doesn't depend on its click having been handled.
    if (!state.print) return 0;
    if (!text) return 1;
    if (WiWindow stop = StopButton(); stop && WiButtonPressed(stop)) state.stop = true;
    if (state.stop) return 2;
    WiTextWinAppend(state.print, AsLine(*text));
    state.text_added = true;
    if (state.show_on_next_line) {
        // the window a print writes to comes to the top, where a graph may have covered it; the
        // keyboard stays where it was, so that the next command can be given
        WiTextWinRestore(state.print);
        if (HasFrame(state.print)) win::BringToTop(state.print->frame);
        // Only the first line after a reset raises the window; later lines leave it where the user
        // has put it.
        state.show_on_next_line = false;
    }
    return 1;
}

int WiPrintWinCheck() {
    if (WiWindow stop = StopButton(); stop && WiButtonPressed(stop)) state.stop = true;
    if (state.stop) return 2;
    return state.print ? 1 : 0;
}

int WiMsgWinOpen(WiTextIn title, WiWindow owner) {
    // Noted before the call, which fills the slot: trimming is switched on only for a new window,
    // not each time the title changes.
    const bool made = state.message == nullptr;
    int result = OpenTextWindow(state.message, title, owner, "    Message", "Message", "MSGWIN", 8, false);
    if (made && state.message) WiTextWinTrimOn(state.message);
    return result;
}

int WiMsgWinLine(WiTextIn text) {
    if (!state.message) return 0;
    if (text) WiTextWinAppend(state.message, AsLine(*text));
    return 1;
}

WiTextWin* WiPrintWin() { return state.print; }
WiTextWin* WiMsgWin() { return state.message; }

// Tells whether lines were added since the last call and clears the mark, so one addition is
// reported once.
bool WiPrintWinTakeTextAdded() {
    bool added = state.text_added;
    state.text_added = false;
    return added;
}

void WiTextWinResetForTests() {
    // The windows go first, while the records still exist, because destroying a frame sends
    // WiTextWinProc a message that writes to its record.
    for (auto& r : state.records)
        if (HasFrame(r.get())) win::Destroy(r->frame);
    state = TextWinState{};
}

}  // namespace quillane
