// wendix/windows/wipanel.cpp: the command panel of the main window. Its controls are children of
// the main window, made on first show and then only shown and hidden; the main window's layout
// places them. Every line goes to the line-mode driver as it would come from the console, so the
// journal holds only what line mode writes; the output pane's echo is not journalled.
#include "wendix/windows/wipanel.h"

#include <algorithm>
#include <vector>

#include "platform/win/controls.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/menu/textlist.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

struct PanelButton {
    const char* label;
    const char* tip;
    const char* command;
    int open;
};
constexpr PanelButton kButtons[kWiPanelButtons] = {
    {"..", "Abort current command", "..", 1},
    {"#", "Insert new command", "#", 1},
    {"//", "Select current default", ":", 1},
    {";", "Select default repeatedly", ";", 1},
    {"?", "Simple help", "?", 0},
    {"??", "Extended help", "??", 0},
    {"@", "Read current command input file", "@", 1},
    {"@1", "Read one line from file", "@ 1", 1},
};

struct PanelState {
    WiPanelControls controls;
    bool shown = false;
    std::vector<std::string> entries;   // the choice list's entries as listed
    int default_index = -1;
    bool file_open = false;             // the command-file state as last seen
    bool no_refocus = false;
    std::string directory;              // where the open button starts
};
PanelState panel;

std::string non_empty(std::string prompt) { return prompt.empty() ? std::string(" ") : prompt; }

bool at_main_item() { return WdTtyCurrentItem() == WdTtyBaseItem(); }

WiWindow make(const char* cls, std::uint32_t style, int id, std::string_view text) {
    win::CreateInfo ci;
    ci.class_name = cls;
    ci.style = win::kChild | style;
    ci.parent = WiMainWindow();
    ci.id = id;
    ci.text = std::string(text);
    WiWindow w = win::Create(ci);
    WiSetFixedFont(w, 'C');
    return w;
}

void create_controls() {
    WiPanelControls& c = panel.controls;
    if (!WiMainWindow()) return;
    if (!c.prompt || !win::IsWindow(c.prompt)) c.prompt = make("static", 0, kWiPromptLine, "#");
    if (!c.input || !win::IsWindow(c.input)) {
        c.input = make("edit", win::kMultiLine | win::kBorder | win::kAutoHScroll | win::kAutoVScroll,
                       kWiCommandInput, "");
        WiWatchClipboardPresses(c.input);
    }
    if (!c.choice || !win::IsWindow(c.choice)) {
        c.choice = make("listbox", win::kBorder | win::kHScroll | win::kVScroll, WiNextControlId(), "Wendix ListBox");
        for (int i = 0; i < kWiPanelButtons; ++i) {
            c.buttons[i] = make("button", win::kTabStop, kWiPanelFirstButton + i, kButtons[i].label);
            WiMainTip(c.buttons[i], std::string_view(kButtons[i].tip));
        }
    }
}

// Every line of TEXT that ends with a line feed, without its line end.
std::vector<std::string> complete_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        std::string line(text.substr(start, nl - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

void lay_out_if_file_state_changed() {
    const bool open = WdTtyInputFileOpen() == 1;
    if (open == panel.file_open) return;
    panel.file_open = open;
    WiLayout();
}

void type_in(const std::string& text) { WiPanelSubmit(text + "\r\n", 1); }

}  // namespace

const WiPanelControls& WiPanelWindows() { return panel.controls; }

std::vector<std::string> WiPanelListEntries(const std::vector<std::string>& choices, int default_index,
                                            int& selected) {
    std::vector<std::string> entries, exits;
    for (const std::string& entry : choices) {
        if (entry.size() >= 4 && WdTextEqualNoCase(std::string_view(entry).substr(0, 4), "EXIT"))
            exits.push_back(entry);
        else
            entries.push_back(entry);
    }
    if (!exits.empty()) {
        entries.push_back(kWiChoiceSeparator);
        entries.insert(entries.end(), exits.begin(), exits.end());
    }
    // The default stays on its entry when an EXIT entry moved last.
    selected = -1;
    if (default_index >= 0 && default_index < static_cast<int>(choices.size())) {
        const std::string& d = choices[static_cast<std::size_t>(default_index)];
        selected = static_cast<int>(std::find(entries.begin(), entries.end(), d) - entries.begin());
    }
    return entries;
}
bool WiPanelShown() { return panel.shown; }
const std::string& WiPanelDirectory() { return panel.directory; }

void WiPanelSubmit(std::string_view text, int open) {
    // 1. an interrupt request aborts the command being entered
    std::string line;
    if (WdTtyInterrupted()) {
        line = "..";
        WdTtyClearInterrupt();
    } else {
        line = std::string(text);
    }
    // Text that reached the print window before this line counts; the echo below does not.
    panel.no_refocus = WiPrintWinTakeTextAdded() || panel.no_refocus;
    // 2. the print window shows the line while it is open on the screen
    WiTextWin* print = WiPrintWin();
    if (print && print->frame && win::IsWindow(print->frame) && win::IsVisible(print->frame)) {
        std::string shown = line;
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
        WiPrintWinLine(shown);
        WiPrintWinTakeTextAdded();
    }
    // 3. each line of the text in order; wrong commands from the panel are counted, not fatal
    std::vector<std::string> lines = complete_lines(line);
    if (lines.empty()) lines.push_back(line);
    std::string prompt;
    const bool was_panel = WdTtyPanelInput();
    WdTtySetPanelInput(open == 1);
    for (const std::string& l : lines) prompt = WdTtyExecLine(l);
    WdTtySetPanelInput(was_panel);
    prompt = non_empty(prompt);
    WdTtyClearInterrupt();
    if (WiPrintWinTakeTextAdded()) panel.no_refocus = true;
    // 4. the tool bar follows the command-file state
    lay_out_if_file_state_changed();
    // 5. the panel follows the driver's menu
    if (open == 1) {
        if (panel.shown) {
            WiPanelRefresh(prompt);
        } else if (!at_main_item()) {
            WiPanelShow();
        }
    }
    // 6. the input field is cleared and, unless print output came, takes the focus
    WiWindow input = panel.controls.input;
    if (input && win::IsWindow(input)) {
        win::SetText(input, "");
        if (!panel.no_refocus) win::SetFocus(input);
    }
    panel.no_refocus = false;
}

void WiPanelShow() {
    create_controls();
    panel.shown = true;
    WiPanelRefresh(WdTtyPrompt());
    WiLayout();
}

void WiPanelHide() {
    panel.shown = false;
    WiLayout();
}

void WiPanelRefresh(std::string_view prompt) {
    WiPanelControls& c = panel.controls;
    if (c.prompt && win::IsWindow(c.prompt)) win::SetText(c.prompt, non_empty(std::string(prompt)));
    if (!c.choice || !win::IsWindow(c.choice)) return;
    panel.entries.clear();
    win::ListReset(c.choice);
    int default_index = -1;
    const WdTextList choices = WdTtyPanelChoices(default_index);
    panel.entries = WiPanelListEntries(choices, default_index, panel.default_index);
    for (const std::string& e : panel.entries) win::ListAdd(c.choice, e);
    if (panel.default_index >= 0) win::ListSetCurrent(c.choice, panel.default_index);
    const bool open = WdTtyInputFileOpen() == 1;
    if (open != panel.file_open) {
        panel.file_open = open;
        WiLayout();
        if (WiMainWindow()) win::Invalidate(WiMainWindow());
    }
}

void WiPanelToggle() {
    const std::string prompt = WdTtyPrompt();
    if (panel.shown) {
        panel.shown = false;
        if (!at_main_item()) {
            WiOutputAppend("..");
            WiPanelSubmit("..\r\n", 1);
        }
    } else {
        panel.shown = true;
        create_controls();
    }
    WiPanelRefresh(prompt);
    WiLayout();
    if (WiMainWindow()) win::Invalidate(WiMainWindow());
}

void WiPanelOpenFile() {
    const WdJnlDbsAccess& dbs = WdJnlGetDbsAccess();
    if (panel.directory.empty() && dbs.exists && dbs.exists() == 1 && dbs.filename) {
        const WdText name = dbs.filename();
        if (name) {
            const std::size_t slash = name->rfind('/');
            if (slash != std::string::npos) panel.directory = name->substr(0, slash + 1);
        }
    }
    int name_pos = 0, ext_pos = 0;
    const WdText chosen = WiChooseFile(WiMainWindow(), std::string_view("Command Input File"),
                                       std::string_view("Journal file (*.JNL)|*.jnl|All files (*.*)|*.*"),
                                       std::string_view(panel.directory), std::nullopt, std::string_view("jnl"), 1,
                                       0, name_pos, ext_pos);
    if (!chosen || chosen->empty()) return;
    // One literal token: a blank, "!" or "$" in the path stays part of the path.
    WiPanelSubmit("@ " + WdJnlQuote(*chosen) + "\r\n", 1);
    const std::size_t slash = chosen->rfind('/');
    if (slash != std::string::npos) panel.directory = chosen->substr(0, slash + 1);
}

void WiPanelCloseFile() {
    WiOutputAppend("@..");
    WiPanelSubmit("@..\r\n", 1);
}

bool WiPanelCommand(int id, int notification, std::intptr_t control) {
    WiPanelControls& c = panel.controls;
    if (!control) return false;
    const WiWindow from = static_cast<WiWindow>(control);
    if (id == kWiCommandInput && from == c.input) {
        if (notification != win::kNotifyEditChange || !panel.shown) return true;
        const std::string text = win::Text(c.input);
        if (!text.empty() && text.back() == '\n') {
            WiOutputAppend(text);
            WiPanelSubmit(text, 1);
        }
        return true;
    }
    if (c.choice && from == c.choice) {
        if (notification != win::kNotifySelChange || !panel.shown) return true;
        const int index = win::ListCurrent(c.choice);
        if (index < 0) return true;
        const std::string entry = win::ListText(c.choice, index);
        if (entry == kWiChoiceSeparator) {
            win::ListSetCurrent(c.choice, -1);
            if (c.input && win::IsWindow(c.input)) win::SetFocus(c.input);
            return true;
        }
        WiOutputAppend(entry + "\r\n");
        WiPanelSubmit(entry + "\r\n", 1);
        return true;
    }
    if (id >= kWiPanelFirstButton && id <= kWiPanelLastButton && from == c.buttons[id - kWiPanelFirstButton]) {
        const PanelButton& b = kButtons[id - kWiPanelFirstButton];
        WiOutputAppend(b.command);
        WiPanelSubmit(std::string(b.command) + "\r\n", b.open);
        return true;
    }
    return false;
}

void WiPanelInstall() {
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    hooks.tty_type_in = &type_in;
}

void WiPanelResetForTests() { panel = PanelState{}; }

}  // namespace quillane
