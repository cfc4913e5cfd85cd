// wendix/windows/wiprint.cpp: printing a text on the default printer, the printer setup dialog,
// and the install routine that wires the text windows into the framework.
#include <algorithm>
#include <cstdio>

#include "platform/win/controls.h"
#include "platform/win/printer.h"
#include "platform/win/testhooks.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/fwmenus.h"
#include "wendix/services/pageview.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

// A value of exactly 80 characters still passes, both when the setup writes it and when printing
// reads it. The two warnings spell the number out in their text, so a change here must be made
// there too.
constexpr std::size_t kDeviceRoom = 80;   // characters of the device value that are read
// Stands in the printer list after the queues and is recognised by comparing the chosen text with
// it.
constexpr const char* kFolderEntry = "Folder...";

// Set by WiTextWinInstall and read by the hooks below, which are plain functions and get no
// context of their own.
struct PrintState {
    WiWindow main = 0;
    WdPrintWindowHook previous_print = nullptr;
    WdMsgTitleHook previous_title = nullptr;
};
PrintState state;

// Queues the text first, then puts the queue out as one warning.
void Warn(const std::string& text) {
    WdMsgQueue(text + "\n");
    WdMsgOut(kWdMsgWarning);
}

// Splits "name,driver,port" (the port is the rest, so a folder may hold commas); false when a part
// is missing or empty.
bool SplitDevice(const std::string& value, std::string& name, std::string& driver, std::string& port) {
    // Only the first two commas separate: "folder,PostScript,/a,b" gives "folder", "PostScript"
    // and "/a,b". The default ",,," has an empty name and so fails.
    std::size_t c1 = value.find(',');
    if (c1 == std::string::npos) return false;
    std::size_t c2 = value.find(',', c1 + 1);
    if (c2 == std::string::npos) return false;
    name = value.substr(0, c1);
    driver = value.substr(c1 + 1, c2 - c1 - 1);
    port = value.substr(c2 + 1);
    return !name.empty() && !driver.empty() && !port.empty();
}

// The printer setup dialog: the queues and the folder entry; the chosen entry, or "" when cancelled.
std::string ChoosePrinter(WiWindow owner, const std::vector<std::string>& entries) {
    // A prepared answer replaces the dialog. Without one, a headless run with no active script
    // counts as cancelled, so no modal loop starts that nobody could end.
    if (win::Answer a; win::TakeAnswer(a)) return a.button == win::kIdCancel ? std::string() : a.text;
    if (win::Headless() && !win::ScriptActive()) return "";
    std::string chosen;
    const int cw = 300, ch = 220;
    win::DialogInfo info;
    info.title = "Print Setup";
    win::Rect frame = win::FrameForClient({0, 0, cw, ch}, win::kCaption | win::kSysMenu, false, false);
    win::Rect d = win::DesktopRect();
    int x = (d.Width() - frame.Width()) / 2, y = (d.Height() - frame.Height()) / 2;
    info.rect = {x, y, x + frame.Width(), y + frame.Height()};
    info.style = win::kCaption | win::kSysMenu | win::kVisible;
    // Captures by reference, which holds because the dialog is modal: the locals outlive every
    // call, and the choice comes back through chosen.
    auto proc = [&](win::Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (code == win::kInitDialog) {
            auto child = [&](const char* cls, int id, win::Rect r, std::uint32_t style, std::string text) {
                win::CreateInfo ci;
                ci.class_name = cls;
                ci.text = std::move(text);
                ci.style = style | win::kChild | win::kVisible;
                ci.rect = r;
                ci.parent = h;
                ci.id = id;
                return win::Create(ci);
            };
            child("static", 0, {8, 8, cw - 8, 24}, 0, "Printer:");
            win::Handle list = child("listbox", kWiPrinterList, {8, 28, cw - 8, ch - 40},
                                     win::kBorder | win::kVScroll | win::kTabStop, "");
            for (const std::string& e : entries) win::ListAdd(list, e);
            // Preselects the first entry, so OK works at once; the caller's list has at least the
            // folder entry.
            win::ListSetCurrent(list, 0);
            child("button", win::kIdOk, {cw - 166, ch - 30, cw - 91, ch - 8}, win::kTabStop | win::kGroup, "OK");
            child("button", win::kIdCancel, {cw - 83, ch - 30, cw - 8, ch - 8}, win::kTabStop, "Cancel");
            win::SetDefaultId(h, win::kIdOk);
            win::SetFocus(list);
            return 0;
        }
        if (code != win::kCommand) return 0;
        const int id = win::CommandIdOf(wp);
        win::Handle list = win::ChildById(h, kWiPrinterList);
        if (id == win::kIdCancel) {
            win::EndDialog(h, win::kIdCancel);
        } else if (id == win::kIdOk ||
                   (id == kWiPrinterList && win::NotificationOf(wp) == win::kNotifyDoubleClick)) {
            // The text is read before the dialog ends, while the list still exists. A double click
            // on an entry takes the same path as OK.
            chosen = win::ListText(list, win::ListCurrent(list));
            win::EndDialog(h, win::kIdOk);
        }
        return 1;
    };
    if (win::RunModalDialog(owner, info, proc, 0) != win::kIdOk) return "";
    return chosen;
}

// The print window gets the line first; a result of 0 passes it on to the hook that was installed
// before this one.
void PrintLineHook(const std::string& line) {
    if (WiPrintWinLine(line) == 0 && state.previous_print) state.previous_print(line);
}

// Mode 1 goes to the earlier hook alone; every other mode opens the message window, with no title
// when the pointer is null.
void TitleHook(const char* title, int mode) {
    if (mode == 1) {
        if (state.previous_title) state.previous_title(title, mode);
        return;
    }
    WiMsgWinOpen(title ? WiTextIn(title) : std::nullopt, state.main);
}

// Reports success by whether a print window exists after the open call.
bool PageTakeOver(const WdText& title, std::intptr_t window) {
    WiPrintWinOpen(title ? WiTextIn(*title) : std::nullopt, static_cast<WiWindow>(window));
    return WiPrintWin() != nullptr;
}

// Before each item activation: the print window keeps its text and is made ready for the next print.
bool PageHoldsPages() {
    if (!WiPrintWin()) return false;
    WiPrintWinReset();
    return true;
}

int PageAnswer() { return WiPrintWinCheck(); }

void PrinterSetupHook() { WiPrinterSetup(state.main); }

}  // namespace

void WiPrintText(WiTextWin* record, WiTextIn text) {
    const std::string value = win::GetProfileString("windows", "device", ",,,");
    if (value.size() > kDeviceRoom) {
        Warn("The printer setting in " + win::ProfilePath() + " is longer than 80 characters; nothing printed");
        return;
    }
    std::string name, driver, port;
    // With no printer set, the job ends here without a message.
    if (!SplitDevice(value, name, driver, port)) return;
    // The driver comes first here, while the stored value begins with the name.
    win::PrinterDc dc = win::CreatePrinterDc(driver, name, port);
    if (!dc) return;
    const std::string document = record && record->document ? *record->document : "Hardcopy";
    if (win::StartDoc(dc, document) <= 0) {
        win::DeletePrinterDc(dc);
        return;
    }
    const win::TextMetrics m = win::PrinterTextMetrics(dc);
    const int line_height = m.height + m.external_leading;
    // With a height of 20 and a leading of 4, a printable height of 2400 gives 100 lines a page. A
    // result of 0 sets aborted below, so the loop, which could never fill a page, is not entered.
    const int per_page = line_height > 0 ? win::PrinterVertRes(dc) / line_height : 0;
    const std::string_view all = text.value_or("");
    bool page_open = false, aborted = per_page <= 0;
    int on_page = 0;
    std::size_t pos = 0;
    while (!aborted && pos < all.size()) {
        std::size_t cr = all.find('\r', pos);
        std::string_view line = all.substr(pos, cr == std::string_view::npos ? std::string_view::npos : cr - pos);
        // Lines end in CR LF and both are skipped: in "ab\r\ncd" the CR is at 2 and the next line
        // starts at 4. A final line end adds no blank line, but an empty line in between still
        // takes its place on the page.
        pos = cr == std::string_view::npos ? all.size() : cr + 2;
        // A page starts only when a line is waiting for it, so a text that exactly fills its pages
        // gets no blank sheet at the end.
        if (!page_open) {
            if (win::StartPage(dc) <= 0) {
                aborted = true;
                break;
            }
            page_open = true;
        }
        win::PrinterTextOut(dc, 0, on_page * line_height, line);
        if (++on_page == per_page) {
            on_page = 0;
            page_open = false;
            if (win::EndPage(dc) <= 0) aborted = true;
        }
    }
    // Ends a last page that is only partly filled; a full one was already ended in the loop.
    if (!aborted && page_open && win::EndPage(dc) <= 0) aborted = true;
    if (aborted) {
        win::AbortDoc(dc);
    } else if (win::EndDoc(dc) <= 0) {
        // The error is fetched through the device context, so this must come before its deletion.
        Warn("Printing \"" + document + "\" on " + name + " failed: " + win::PrinterError(dc));
    }
    win::DeletePrinterDc(dc);
}

void WiPrinterSetup(WiWindow owner) {
    std::vector<std::string> entries = win::ListPrintQueues();
    entries.push_back(kFolderEntry);
    const std::string chosen = ChoosePrinter(owner, entries);
    // Accepts only a listed entry, which also covers a prepared answer naming an unknown printer.
    if (chosen.empty() || std::find(entries.begin(), entries.end(), chosen) == entries.end()) return;
    std::string value;
    if (chosen == kFolderEntry) {
        std::string folder = WiChooseFolder(owner, "Folder for printed documents", std::nullopt);
        if (folder.empty()) return;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // The folder takes the port's place as the last part, so its commas survive SplitDevice.
        // Trailing slashes are gone by now, except that "/" itself stays.
        value = "folder,PostScript," + folder;
    } else {
        value = chosen + ",PostScript,lp";
    }
    // Refused before writing, since WiPrintText would reject such a value at each print.
    if (value.size() > kDeviceRoom) {
        Warn("The printer setting \"" + value + "\" is longer than 80 characters; it was not saved");
        return;
    }
    std::string error;
    if (!win::WriteProfileString("windows", "device", value, error)) {
        Warn("The printer setting was not saved: " + error);
        return;
    }
    // Reached only after a successful write, so listeners are told of a setting that is really
    // stored.
    win::BroadcastProfileChange("windows");
}

void WiTextWinInstall(WiWindow main) {
    state.main = main;
    WdPrintWindowHook previous = WdMsgSetPrintWindowHook(PrintLineHook);
    // On a repeated install the setter hands back our own hook. Keeping that as the previous one
    // would make PrintLineHook call itself without end; the title hook below has the same check.
    if (previous != PrintLineHook) state.previous_print = previous;
    WdMsgTitleHook previous_title = WdMsgSetTitleHook(TitleHook);
    if (previous_title != TitleHook) state.previous_title = previous_title;
    WdPrintWindowHooks hooks;
    hooks.take_over = PageTakeOver;
    hooks.holds_pages = PageHoldsPages;
    hooks.answer = PageAnswer;
    WdPageSetPrintWindowHooks(hooks);
    WdSetPrinterSetupHook(PrinterSetupHook);
}

}  // namespace quillane
