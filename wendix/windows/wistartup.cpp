// wendix/windows/wistartup.cpp: the start-up dialog window: WdCreateJnlDbs runs the start-up file
// dialog (built from the menu description's TarvoDbs or TarvoJnl) as a modal window owned by the
// main window, or presses its OK at once when the command line gave its values; OK opens the
// journal, Cancel ends the program.
//
// The dialog's window lives only for the modal run: afterwards the item keeps its values (the
// journal reads its name and status from them) but its window is gone and never made again.
#include "wendix/windows/wistartup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "wendix/items/jnldbs.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/protocol.h"
#include "wendix/services/sysserv.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wibutton.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"

namespace quillane {
namespace {

constexpr std::uint32_t kLightGrey = 0xc0c0c0;

struct StartupWin {
    WiWindow window = 0;          // the modal dialog while it runs
    std::string title;            // the program title the window takes
};
StartupWin sw;

// The OK and Cancel buttons: the first two push buttons of the dialog's FinalButtons.
void find_buttons(WdMenuItem* dialog, WdMenuItem*& ok, WdMenuItem*& cancel) {
    ok = cancel = nullptr;
    for (WdMenuItem* c = dialog ? dialog->child : nullptr; c; c = c->next) {
        if (c->type != WD_IT_FINALBUTTONS) continue;
        for (WdMenuItem* b = c->child; b; b = b->next) {
            if (b->type != WD_IT_PUSHBUTTON) continue;
            if (!ok) {
                ok = b;
            } else {
                cancel = b;
                return;
            }
        }
        return;
    }
}

// The program ends through its usual end, with exit code 1: the start failed.
void end_failed() {
    WdTtyRaiseExitCode(1);
    WdProtocolHooks& h = WdGetProtocolHooks();
    if (h.end_program) {
        h.end_program();
    } else {
        SYEXIT(1);
    }
}

void button_pushed(WdMenuItem* button) { WiStartupButton(button); }

// What the messages of a failed start said, gathered while OK's callback runs; they still go
// where they went before.
std::string failure_text;
WdMsgDisplay shown_before = nullptr;
bool gather(int kind, std::intptr_t owner, const std::string& text) {
    failure_text += text;
    return shown_before && shown_before(kind, owner, text);
}

std::intptr_t startup_proc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    switch (code) {
    case win::kInitDialog: {
        WdMenuItem* dialog = WdJnlDbsDialog();
        if (!dialog) return 0;
        win::SetText(window, sw.title);
        sw.window = window;
        dialog->window = static_cast<std::intptr_t>(window);
        // "WDSTARTUP": 183 by 92 dialog units of the dialog font at (0, 0)
        WiSetVarFont(window, 'V');
        int cw = 0, ch = 0;
        WiCharSize(window, cw, ch);
        win::Move(window, {0, 0, 183 * cw / 4, 92 * ch / 8});
        std::vector<WdMenuItem*> unplaced;   // such as the device field: laid out below the rest
        for (WdMenuItem* c = dialog->child; c; c = c->next)
            if (widialog::unplaced(c)) unplaced.push_back(c);
        WdMenuItemCreateChildren(dialog);
        widialog::layout_dialog(dialog, unplaced);
        WdMenuItem *ok = nullptr, *cancel = nullptr;
        find_buttons(dialog, ok, cancel);
        for (WdMenuItem* b : {ok, cancel})
            if (b) WiBindEvent(window, b, kWiEvPushed, &button_pushed);
        // refreshed and fitted as any dialog, then centred on the main window
        if (dialog->ops.refresh) dialog->ops.refresh(dialog);
        const win::Rect r = win::WindowRect(window);
        const win::Rect m = win::WindowRect(WiMainWindow());
        const int left = m.left + (m.Width() - r.Width()) / 2;
        const int top = m.top + (m.Height() - r.Height()) / 2;
        win::Move(window, {left, top, left + r.Width(), top + r.Height()});
        win::Show(window, true);
        return 1;
    }
    case win::kDrawItem:
    case win::kKeyUp:
    case win::kCommand:
        return WiDispatchEvent(window, code, wp, lp);
    case win::kCtlColor:
        return kLightGrey;
    case win::kClose: {   // the title bar's close button is Cancel
        WdMenuItem *ok = nullptr, *cancel = nullptr;
        find_buttons(WdJnlDbsDialog(), ok, cancel);
        if (cancel) WiStartupButton(cancel);
        return 1;
    }
    case win::kDestroy:
        if (WiWindow main = WiMainWindow(); main && win::IsWindow(main)) win::SetFocus(main);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int WiStartupButton(WdMenuItem* button) {
    WdMenuItem *ok = nullptr, *cancel = nullptr;
    find_buttons(WdJnlDbsDialog(), ok, cancel);
    if (!button || (button != ok && button != cancel)) return 0;
    if (button == cancel) {
        // the user's own choice: the program ends with 0
        if (sw.window && win::IsWindow(sw.window)) win::EndDialog(sw.window, 0);
        if (WiWindow main = WiMainWindow(); main && win::IsWindow(main)) win::Destroy(main);
        SYEXIT(0);
        return 0;
    }
    // OK: a refusing callback keeps the dialog open with its values; a start that failed while
    // the dialog runs is shown in a box over it, to be corrected or cancelled
    const bool retry = sw.window && win::IsWindow(sw.window);
    WdProtocol().start_retry = retry;
    failure_text.clear();
    shown_before = WdMsgSetDisplay(&gather);
    const int status = WiPushAction(ok);
    WdMsgSetDisplay(shown_before);
    WdProtocol().start_retry = false;
    if (status != 0) {
        if (retry && status > 0 && !failure_text.empty())
            win::MessageBox(sw.window, failure_text, sw.title, win::kBoxOk | win::kBoxIconError);
        return status;
    }
    if (WdJnlOpen(nullptr) == 0) {
        end_failed();   // the message named the file
        return 1;
    }
    if (sw.window && win::IsWindow(sw.window)) win::EndDialog(sw.window, 1);
    return 0;
}

WiWindow WiStartupWindow() { return sw.window; }

int WdCreateJnlDbs(std::string_view program_title) {
    WdMenuItem* dialog = WdJnlDbsDialog();
    if (!dialog) return 0;
    WdMenuItem *ok = nullptr, *cancel = nullptr;
    find_buttons(dialog, ok, cancel);
    bool failed = false;
    if (!ok || !cancel) {
        WdMsgQueue("FATAL ERROR found in WdCreateJnlDbs\n");
        WdMsgQueue("TarvoJnl/Dbs dialog box has not been");
        WdMsgQueue(" initialized\n");
        WdMsgFlush(kWdMsgError, 0);
        failed = true;   // no handler of a missing button, no dialog that could not be ended
    } else if (WdItemActivate(1, dialog) != 0) {
        failed = true;
    } else if (WdJnlDbsFromCommandLine()) {
        failed = WiStartupButton(ok) != 0;
    } else {
        sw = StartupWin{};
        sw.title = std::string(program_title);
        win::DialogInfo info;
        info.title = "Dialog";
        info.style = win::kPopup | win::kCaption | win::kSysMenu;   // a modal frame: no sizing border
        info.rect = {0, 0, 1, 1};   // sized in units of its font when made
        WdJnlDbsSetRunning(true);
        const std::intptr_t result = win::RunModalDialog(WiMainWindow(), info, &startup_proc);
        WdJnlDbsSetRunning(false);
        sw.window = 0;
        if (result != 1) {
            if (result == win::kModalStarved && !win::LoopReports().empty())
                std::fprintf(stderr, "%s\n", win::LoopReports().back().c_str());
            failed = true;
        }
    }
    if (!failed) return 1;
    WdMsgQueue("Program aborted\n");
    WdMsgFlush(kWdMsgError, 0);
    end_failed();
    return 0;
}

}  // namespace quillane
