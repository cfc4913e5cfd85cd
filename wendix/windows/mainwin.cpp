// wendix/windows/mainwin.cpp: the main window of the window front end: class, creation and
// metrics (WiStart), the main loop, the window procedure, the tool bar and the output pane with
// their layout, the graphics window announcement and its pick watcher, message boxes, the busy
// cursor and the hooks through which the framework reaches all of it.
//
// The main window record lives from WiStart to the end of the run. Its windows: the main window,
// the hidden measuring combo box, the tool bar buttons (made by WiBuildContents), the output pane,
// and the graphics window once the screen driver announced it (the first announcement only).
// The command panel's windows (prompt, input field, choice list, panel buttons) belong to the
// command panel (wipanel.cpp); the layout places them while the panel is shown.
#include "wendix/windows/mainwin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win/controls.h"
#include "platform/win/menus.h"
#include "platform/win/raster.h"
#include "platform/win/testhooks.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/textlist.h"
#include "wendix/model/bridge.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/pageview.h"
#include "wendix/services/sysserv.h"
#include "wendix/windows/wibutton.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/wipanel.h"
#include "wendix/windows/wistartup.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

constexpr const char* kClassName = "WdMainWinClass";
constexpr std::uint32_t kLightGrey = 0xc0c0c0;
constexpr int kMaxToolBarEntries = 256;

struct ToolButton {
    int id = 0;
    const char* up = "";
    const char* down = "";
    WiWindow window = 0;
    win::BitmapId up_bitmap = 0, down_bitmap = 0;
};

struct PickPress {
    bool down = false;
    int x = 0, y = 0, kind = 1;
};

struct MainState {
    WiWindow main = 0;
    WiWindow measure = 0;                // the hidden combo box that measured the fonts
    WiWindow graphics = 0;
    WiWindow pane = 0;
    bool host16 = false;                 // a 16-bit host: never on this system
    WiWindow clip_target = 0;
    WiWindow tip = 0;
    std::vector<ToolButton> buttons;     // the fixed tool bar buttons that were made
    int button_width = 0, button_height = 0;
    bool button_size_known = false;
    std::string program_name;
    WdText title;
    bool boxes_enabled = false;
    bool built = false;
    bool in_startup = false;
    PickPress pick;
    int control_counter = 10000;
    WiMetrics metrics;
    WdMsgTitleHook previous_routing = nullptr;
    win::Rect graphics_at;               // where the layout last placed the graphics window
    bool graphics_resized = false;       // its size changed since the graph was drawn
};
MainState state;

// The icon of a message kind's box; 0 for kinds without a box.
unsigned icon_of(int kind) {
    switch (kind) {
    case kWdMsgInfo: return win::kBoxIconInformation;
    case kWdMsgWarning: return win::kBoxIconWarning;
    case kWdMsgError: return win::kBoxIconError;
    case kWdMsgHelp: return win::kBoxIconQuestion | win::kBoxFixedFont;   // help is laid out in columns
    default: return 0;
    }
}

bool is_blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

const std::string& program_title() {
    static const std::string empty;
    return state.title ? *state.title : empty;
}

// ---------------------------------------------------------------- tool bar

ToolButton* button_of(int id) {
    for (ToolButton& b : state.buttons)
        if (b.id == id) return &b;
    return nullptr;
}

void make_button(int id, const char* up, const char* down, const std::string& tip) {
    ToolButton b{id, up, down};
    b.up_bitmap = win::LoadBitmap(up);
    b.down_bitmap = win::LoadBitmap(down);
    for (win::BitmapId bm : {b.up_bitmap, b.down_bitmap}) {
        if (bm && !state.button_size_known) {
            WiBitmapSize(bm, state.button_width, state.button_height);
            state.button_size_known = true;
        }
    }
    win::CreateInfo ci;
    ci.class_name = "button";
    ci.style = win::kChild | win::kOwnerDraw;
    ci.rect = {0, 0, state.button_width, state.button_height};
    ci.parent = state.main;
    ci.id = id;
    b.window = win::Create(ci);
    WiMainTip(b.window, std::string_view(tip));
    state.buttons.push_back(b);
}

bool has_state(const char* name) { return WdHasAppState(name); }

// Whether a fixed button takes its place in the row now.
bool fixed_button_shown(int id) {
    const bool no_linemode = has_state("NoLinemodeToolbar");
    switch (id) {
    case kWiToggleButton: return !state.host16 && !no_linemode;
    case kWiStatusButton: return true;
    case kWiOpenFileButton: return !no_linemode;
    case kWiCloseFileButton: return !no_linemode && WdTtyInputFileOpen() == 1;
    default: return !has_state("NoClipboardToolbar");
    }
}

// The tool bar row: buttons and gaps (0) in order, at most 256 entries.
std::vector<WiWindow> tool_bar_row() {
    std::vector<WiWindow> row;
    auto group = [&](std::initializer_list<int> ids) {
        bool any = false;
        for (int id : ids) {
            ToolButton* b = button_of(id);
            if (!b || !b->window) continue;
            if (fixed_button_shown(id)) {
                row.push_back(b->window);
                any = true;
            } else {
                win::Show(b->window, false);
            }
        }
        if (any) row.push_back(0);
    };
    group({kWiStatusButton});
    group({kWiToggleButton, kWiOpenFileButton, kWiCloseFileButton});
    group({kWiCutButton, kWiCopyButton, kWiPasteButton});
    // The push buttons of the menu description's tool bars, once they have their windows.
    if (WdMenuItem* main_item = WdMainItem()) {
        for (WdMenuItem* bar = main_item->child; bar; bar = bar->next) {
            if (bar->type != WD_IT_TOOLBAR) continue;
            bool any = false;
            for (WdMenuItem* b = bar->child; b; b = b->next) {
                if (b->type != WD_IT_PUSHBUTTON) continue;
                WiWindow w = static_cast<WiWindow>(b->window);
                if (!w || !win::IsWindow(w)) continue;
                if (WdItemIsVisible(b) && WdItemIsSensitive(b)) {
                    row.push_back(w);
                    any = true;
                } else {
                    win::Show(w, false);
                }
            }
            if (any) row.push_back(0);
        }
    }
    if (row.size() > static_cast<std::size_t>(kMaxToolBarEntries)) {
        for (std::size_t i = kMaxToolBarEntries; i < row.size(); ++i)
            if (row[i]) win::Show(row[i], false);
        row.resize(kMaxToolBarEntries);
    }
    return row;
}

int button_width_of(WiWindow w) {
    for (const ToolButton& b : state.buttons)
        if (b.window == w) return state.button_width;
    return win::Placement(w).Width();
}

void place(WiWindow w, int x, int y, int width, int height) {
    if (!w) return;
    win::Move(w, {x, y, x + std::max(width, 0), y + std::max(height, 0)});
}

// ---------------------------------------------------------------- clipboard target and panel

void refresh_tool_bar() { WiLayout(); }

void show_main_window() {
    if (state.main) win::SetShowState(state.main, win::kShowNormal);
}

WiWindow command_input() { return WiPanelWindows().input; }

}  // namespace

// A left press in the output pane or the input field makes it the clipboard target; then the
// input field takes the focus, as when the main window gets it.
void WiWatchClipboardPresses(WiWindow field) {
    win::Proc previous = win::ProcOf(field);
    win::SetProc(field, [previous](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        std::intptr_t answer = win::CallProc(previous, h, code, wp, lp);
        if (code == win::kLButtonDown) {
            WiClipboardTargetSet(h);
            WiWindow input = command_input();
            if (input && win::IsWindow(input)) win::SetFocus(input);
        }
        return answer;
    });
}

namespace {

void clipboard_command(int id) {
    WiWindow target = state.clip_target;
    if (!target || !win::IsWindow(target) || !win::IsVisible(target) || !win::IsEnabled(target)) return;
    switch (id) {
    case kWiCutButton: win::EditCut(target); break;
    case kWiCopyButton: win::EditCopy(target); break;
    default:
        if (win::ClipboardHoldsText()) win::EditPaste(target);
        break;
    }
}

// The command panel's sizes in pixels (the panel itself belongs to the command panel).
struct PanelSizes {
    int choice_width, button_width, input_height, prompt_height;
};
PanelSizes panel_sizes() {
    const WiMetrics& m = state.metrics;
    const int h = m.line_height;
    const double r = m.text_row_ratio;
    return {m.margin + 12 * m.char_width, m.button_extra + 2 * m.char_width,
            static_cast<int>(2 * m.margin + h * r + 3) + (state.host16 ? 1 : 0), static_cast<int>(h * r + 1)};
}

// ---------------------------------------------------------------- graphics window

void size_for_graphics() {
    const WiMetrics& m = state.metrics;
    const PanelSizes p = panel_sizes();
    int b = 2 * m.h_spacing;
    double e = 3 * m.v_spacing + 4.2 * m.line_height;
    if (WiPanelShown()) {
        b = 3 * m.h_spacing + p.choice_width + 2 * p.button_width;
        e += p.input_height + p.prompt_height + m.v_spacing;
    }
    const win::Rect desk = WiDesktopRect();
    const int eh = static_cast<int>(e);
    int t = std::min(desk.Width() - b, desk.Height() - eh) - 20;
    t = std::min(t, static_cast<int>(0.7 * desk.Width()));
    t = std::min(t, static_cast<int>(0.7 * desk.Height()));
    const int width = std::max(b + t, win::ClientRect(state.main).Width());
    const int height = eh + t;
    const win::Rect frame = win::FrameForClient({0, 0, width, height}, win::StyleOf(state.main),
                                                win::MenuOf(state.main) != 0, false);
    int left = desk.left + 10, top = desk.top + 10;
    if (left + frame.Width() > desk.right - 10) left = desk.right - 10 - frame.Width();
    if (top + frame.Height() > desk.bottom - 10) top = desk.bottom - 10 - frame.Height();
    win::Move(state.main, {left, top, left + frame.Width(), top + frame.Height()});
}

// Hands every message on to the graphics window's own procedure; a press and a release of the
// same modifier kind within 2 pixels is a pick, reported after the release was handled.
void watch_picks(WiWindow graphics) {
    win::Proc previous = win::ProcOf(graphics);
    win::SetProc(graphics, [previous](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == win::kLButtonDown) {
            state.pick = PickPress{true, win::PointX(lp), win::PointY(lp), WiPickKind(wp)};
            return win::CallProc(previous, h, code, wp, lp);
        }
        if (code != win::kLButtonUp || !state.pick.down) return win::CallProc(previous, h, code, wp, lp);
        const PickPress press = state.pick;
        state.pick.down = false;
        const int x = win::PointX(lp), y = win::PointY(lp), kind = WiPickKind(wp);
        const bool picked = kind == press.kind && std::abs(x - press.x) <= 2 && std::abs(y - press.y) <= 2;
        std::intptr_t answer = win::CallProc(previous, h, code, wp, lp);
        if (picked && win::IsWindow(h)) {
            const int height = win::ClientRect(h).Height();
            WdGraPointPicked(static_cast<std::intptr_t>(h), x, height - 1 - y, 1, kind);
        }
        return answer;
    });
}

void announce_graphics(std::uintptr_t wp) {
    if (state.graphics) return;   // only the first announcement is taken
    if (wp == 0 || wp > 0x7fffffffu) return;
    WiWindow graphics = static_cast<WiWindow>(wp);
    if (!win::IsWindow(graphics) || graphics == state.main) return;
    state.graphics = graphics;
    size_for_graphics();
    watch_picks(graphics);
    WiMainTip(graphics, std::nullopt);
    WiLayout();
}

// ---------------------------------------------------------------- start-up dialog

// The start-up dialog, with the start-up flag set so that no push button closes it: 1 completed
// (the journal is open), 0 when the description defines none; a failure ends the program there.
int run_startup_dialog() {
    state.in_startup = true;
    const int result = WdCreateJnlDbs(program_title());
    state.in_startup = false;
    return result;
}

[[noreturn]] void end_program(int code) {
    WdProtocolHooks& h = WdGetProtocolHooks();
    if (code == 0 && h.end_program) h.end_program();
    SYEXIT(code);
    std::abort();   // an exit handler that returns (tests throw)
}

void callback_period(bool, const WdText&) {}   // the interrupt text shows nothing
void set_main_title(const WdText& text) { WiSetWindowTitle(text ? WiTextIn(*text) : WiTextIn()); }

}  // namespace

WiMetrics& WiScreenMetrics() { return state.metrics; }
int WiNextControlId() { return ++state.control_counter; }

int WiPickKind(std::uintptr_t mouse_keys) {
    if (mouse_keys & win::kMkShift) return 2;
    if (mouse_keys & win::kMkControl) return 3;
    return 1;
}

namespace {
// The display went away: the layer is headless again; the program ends as on a close request
// (the exit item, the journal closed), with exit code 1.
void display_lost() {
    WdTtyRaiseExitCode(1);
    if (win::IsWindow(state.main)) win::Post(state.main, win::kClose);
}
}  // namespace

bool WiOpenDisplay() {
    // A test run that names a script runs the front end headless; otherwise the renderer must find
    // a display.
    const char* script = std::getenv(win::kScriptEnvironment);
    if (script && *script) {
        if (!win::LoadScriptFromEnvironment()) return false;
    } else if (!win::OpenDisplay(win::DisplayUse::kWindowFrontEnd, &display_lost)) {
        return false;
    }
    WdMsgSetBoxHook(&WiShowBox);
    WdSetItemWindowHook(&WiItemWindowOps);   // the menu description's items get their windows
    return true;
}

WiWindow WiStart(std::string_view program_name, const WdText& title) {
    state.program_name = std::string(program_name);
    state.title = title;
    WiMetrics& m = state.metrics;

    win::ClassInfo info;
    info.name = kClassName;
    info.proc = &WiMainWinProc;
    info.icon = WdTextEqualNoCase(program_name, "MANAGER") ? std::string("AAAMANAGER") : std::string(program_name);
    info.cursor = win::kCursorArrow;
    info.background = kLightGrey;
    if (!win::RegisterClass(info)) win::MessageBox(0, "WiStart:Could not register main window!", program_title(), win::kBoxOk);

    const win::Rect desk = WiDesktopRect();
    int x = 204, width = 600, height = 350;
    if (desk.Width() < 800) {
        width = std::min(600, desk.Width() - 104);
        height = 300;
        x = 104;
    } else if (desk.Width() < 1024) {
        x = 154;
    }
    win::CreateInfo ci;
    ci.class_name = kClassName;
    ci.text = "Wendix Application";
    ci.style = win::kOverlappedWindow | win::kClipChildren;
    ci.rect = {x, 0, x + width, height};
    state.main = win::Create(ci);
    if (!state.main) return 0;

    // Measure both fonts on a hidden drop-down list that stays for the run.
    win::CreateInfo combo;
    combo.class_name = "combobox";
    combo.style = win::kChild | win::kDropDownList;
    combo.rect = {0, 0, 1, 1};
    combo.parent = state.main;
    combo.id = WiNextControlId();
    state.measure = win::Create(combo);
    int var_width = 0, var_height = 0, fixed_width = 0, fixed_height = 0;
    WiSetVarFont(state.measure, 'V');
    WiCharSize(state.measure, var_width, var_height);
    if (state.measure) m.line_height = win::ClientRect(state.measure).Height() + 1;
    WiSetFixedFont(state.measure, 'C');
    WiCharSize(state.measure, fixed_width, fixed_height);
    if (var_width > 0 || fixed_width > 0) m.char_width = std::max(var_width, fixed_width);
    m.dialog_right_reserve = m.char_width + m.margin;
    m.dialog_bottom_reserve = m.line_height + m.margin;
    if (m.line_height > 0)
        m.text_row_ratio = static_cast<double>(std::max(var_height, fixed_height) + 2) / m.line_height;

    if (WdMenuItem* main_item = WdMainItem()) main_item->window = static_cast<std::intptr_t>(state.main);
    SetArgInt("HWND", static_cast<std::int32_t>(state.main));
    SetArgInt("HINST", static_cast<std::int32_t>(WiInstance()));

    // The framework's hooks: messages, boxes and titles first, so that WdMsgStart reaches them.
    WdMsgSetDisplay(&WiMessageBox);
    WdMsgSetBoxHook(&WiShowBox);
    WdMsgTitleHook previous = WdMsgSetTitleHook(&WiOutputRouting);
    if (previous != &WiOutputRouting) state.previous_routing = previous;
    WiTextWinInstall(state.main);
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    hooks.busy_cursor = &WiBusyCursor;
    hooks.callback_period = &callback_period;
    hooks.set_main_title = &set_main_title;
    hooks.open_dialog = &WiOpenDialog;
    hooks.dialog_shown = [](WdMenuItem* dialog) {
        const auto& open = WiOpenDialogs();
        return std::find(open.begin(), open.end(), dialog) != open.end();
    };
    WdSetToolBarRefreshHook(&refresh_tool_bar);
    WdSetShowMainWindowHook(&show_main_window);
    WiPanelInstall();

    WdMsgStart(program_title().c_str(), 1);
    WdPageInit(state.title, static_cast<std::intptr_t>(state.main));
    return state.main;
}

void WiBuildContents() {
    if (!state.main || state.built) return;
    if (!state.host16) {
        make_button(kWiToggleButton, "TTYINPU", "TTYINPD", "Toggle command input mode");
    }
    if (!WdTextEqual(state.program_name, "STATUS")) {
        std::string tip = state.program_name.empty() || WdTextEqual(state.program_name, "TARVO MANAGER")
                              ? std::string("TARVO Status Lists")
                              : "Status List for " + state.program_name;
        make_button(kWiStatusButton, "STATUSU", "STATUSD", tip);
    }
    make_button(kWiOpenFileButton, "JNLOU", "JNLOD", "Read command input file");
    make_button(kWiCloseFileButton, "JNLCU", "JNLCD", "Close command input file");
    make_button(kWiCutButton, "CUTU", "CUTD", "Cut selected text to clipboard");
    make_button(kWiCopyButton, "COPYU", "COPYD", "Copy selected text to clipboard");
    make_button(kWiPasteButton, "PASTEU", "PASTED", "Paste text from clipboard");
    for (int id : {kWiCutButton, kWiCopyButton, kWiPasteButton}) win::Show(button_of(id)->window, true);

    win::CreateInfo ci;
    ci.class_name = "edit";
    ci.style = win::kChild | win::kVisible | win::kMultiLine | win::kReadOnly | win::kVScroll | win::kHScroll |
               win::kBorder | win::kAutoHScroll | win::kAutoVScroll;
    ci.parent = state.main;
    ci.id = WiNextControlId();
    state.pane = win::Create(ci);
    WiSetFixedFont(state.pane, 'C');
    if (state.pane) WiWatchClipboardPresses(state.pane);
    state.built = true;
    if (!state.host16) WiBuildMenus();   // the menu bar and the tool bars' push buttons (lays out)
    WiLayout();
}

void WiLayout() {
    if (!state.main || !state.built || !win::IsWindow(state.main)) return;
    const WiMetrics& m = state.metrics;
    const int mh = m.h_spacing, v = m.v_spacing, h = m.line_height;
    const win::Rect client = win::ClientRect(state.main);
    const int cw = client.Width(), ch = client.Height();

    std::vector<WiWindow> row = tool_bar_row();
    const bool any_button = std::any_of(row.begin(), row.end(), [](WiWindow w) { return w != 0; });
    const int bh = state.button_height;
    const bool panel = WiPanelShown();
    const PanelSizes p = panel_sizes();
    const int panel_button_width = p.button_width, input_height = p.input_height, prompt_height = p.prompt_height;
    const int panel_height = panel ? prompt_height + input_height : 0;
    const int bar_height = any_button ? bh + v : 0;

    // (the choice list's width and height, which grow with the square, are the command panel's)
    int out_w = cw - 2 * mh, out_h = 0, gw = 0, gh = 0;
    const bool graphics = state.graphics && win::IsWindow(state.graphics);
    if (graphics) {
        // the pane keeps a quarter of the height (three lines at least) for the messages to be
        // read beside a graph; the square graphics window takes the rest
        const int both = ch - 4 * v - bar_height - panel_height;
        out_h = std::max(3 * h, both / 4);
        gw = cw - 2 * mh - (panel ? 2 * panel_button_width + 3 * mh + p.choice_width : 0);
        gh = both - out_h;
        if (gh < gw) {
            gw = gh;
        } else if (gw < gh) {
            out_h += gh - gw;
            gh = gw;
        }
    } else {
        out_h = ch - 2 * v - bar_height - panel_height;
        out_w = cw - 2 * mh - (panel ? 2 * panel_button_width + 3 * mh + p.choice_width : 0);
    }

    int x = mh, y = v;
    for (WiWindow w : row) {
        if (!w) {
            x += mh;
            continue;
        }
        const int bw = button_width_of(w);
        if (x + bw <= out_w) {
            place(w, x, y, bw, bh);
            win::Show(w, true);
        } else {
            win::Show(w, false);
        }
        x += bw;
    }
    if (any_button) y += bh + v;
    if (graphics) {
        // A child of the main window is placed in its client area; a window of its own (the
        // screen driver's stand-alone mode) at the same place on the screen.
        win::Point at{mh, y};
        if (win::Parent(state.graphics) != state.main) at = win::MapPoint(state.main, 0, at);
        place(state.graphics, at.x, at.y, gw, gh);
        const win::Rect now{at.x, at.y, at.x + gw, at.y + gh};
        if (state.graphics_at.Width() > 0 && (now.Width() != state.graphics_at.Width() || now.Height() != state.graphics_at.Height()))
            state.graphics_resized = true;
        state.graphics_at = now;
        y += gh + v;
    }
    // a pane that showed its last line still does; a taller pane shows earlier lines rather than
    // blank ones below the last
    const int count = win::EditLineCount(state.pane);
    const bool at_end = win::EditFirstVisibleLine(state.pane) + win::EditVisibleLines(state.pane) >= count;
    place(state.pane, mh, y, out_w, out_h);
    const int first = win::EditFirstVisibleLine(state.pane), rows = win::EditVisibleLines(state.pane);
    const int wanted = at_end ? std::max(0, count - rows) : std::min(first, std::max(0, count - rows));
    if (wanted != first) win::EditScrollLines(state.pane, wanted - first);
    y += out_h + v;
    const WiPanelControls& c = WiPanelWindows();
    const bool file_open = WdTtyInputFileOpen() == 1;
    auto show = [](WiWindow w, bool shown) {
        if (w && win::IsWindow(w)) win::Show(w, shown);
    };
    show(c.prompt, panel);
    show(c.input, panel);
    show(c.choice, panel);
    for (int i = 0; i < kWiPanelButtons; ++i)
        show(c.buttons[i], panel && (i < 6 || file_open));   // "@" and "@1" only while a file is read
    if (!panel) return;
    place(c.prompt, mh, y, out_w, prompt_height);
    place(c.input, mh, y + prompt_height, out_w, input_height);
    // The button block right of the graphics window (or the output pane), two columns, four rows.
    const int x1 = (graphics ? gw : out_w) + 2 * mh;
    const int x2 = x1 + state.button_width + mh;
    for (int i = 0; i < kWiPanelButtons; ++i)
        place(c.buttons[i], i % 2 == 0 ? x1 : x2, v + (i / 2) * (h + mh), panel_button_width, h);
    // The choice list, widened by what the square graphics window left over.
    const int xl = x2 + panel_button_width + mh;
    const int list_w = graphics ? std::max(p.choice_width, cw - mh - xl) : p.choice_width;
    place(c.choice, xl, v, list_w, graphics ? gh : ch - v);
}

void WiSetPanelShown(bool shown) {
    if (shown) {
        WiPanelShow();
    } else {
        WiPanelHide();
    }
}

void WiMainLoop() {
    // 1. the window's contents, its title, the text windows, and the window shown
    WiBuildContents();
    WiSetWindowTitle(std::nullopt);
    WiTextWinPlaceAll();
    if (state.main) win::SetShowState(state.main, win::kShowNormal);
    // 2. the start-up dialog, modal; its OK opened the journal
    run_startup_dialog();
    // 3. the command file asked for
    int status = 0;
    WdText command_file = GetArgText("COMMAND-FILE", status);
    // 4. the application's start: a failure ends the run with 1, its journal closed
    if (WdStartApplication() != 0) {
        WdJnlClose();
        end_program(1);
    }
    // 5. the named lists that serve as application flags
    WdFillFlagLists();
    // 6. the command file, as one literal token (a blank, "!" or "$" in its path stays the path's)
    if (status == 0 && command_file && !is_blank(*command_file))
        WiPanelSubmit("@ " + WdJnlQuote(*command_file) + "\r\n", 0);
    // 7. a forced exit
    WdText forced = GetArgText("FORCED-EXIT", status);
    if (status == 0 && forced && WdTextEqualNoCase(*forced, "ON")) {
        WdProtocolHooks& h = WdGetProtocolHooks();
        if (h.quit_program) h.quit_program();
        end_program(0);
    }
    // 8. the message loop
    win::Message msg;
    std::uint64_t calls_seen = ~std::uint64_t(0);
    for (;;) {
        // What the callbacks did is on the model file before the person gets the next turn.
        if (WdCbkCallCount() != calls_seen) {
            WdCommandDone(true);
            calls_seen = WdCbkCallCount();
            state.graphics_resized = false;   // a graph the command drew has the size it drew to
        }
        // A graph whose window was resized is drawn again to the new size once the resizing
        // is over (no message waits), between commands.
        if (state.graphics_resized && !win::Peek(msg, 0, 0, 0, false)) {
            state.graphics_resized = false;
            if (WdProtocolHooks& h = WdGetProtocolHooks(); h.redraw_graph) h.redraw_graph();
        }
        if (!win::Get(msg)) {
            if (msg.code != win::kQuit && !win::LoopReports().empty())
                std::fprintf(stderr, "%s\n", win::LoopReports().back().c_str());
            return;
        }
        bool taken = false;
        for (win::Handle w : win::Children(0)) {
            if (w == state.main || !win::IsDialog(w) || !win::IsVisible(w)) continue;
            if (win::DialogOffer(w, msg)) {
                taken = true;
                break;
            }
        }
        if (taken) continue;
        win::Translate(msg);
        win::Dispatch(msg);
    }
}

std::intptr_t WiMainWinProc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    if (WiDispatchEvent(window, code, wp, lp)) return 1;
    switch (code) {
    case win::kDestroy:
        win::PostQuit(0);
        return 0;
    case win::kSize:
        if (wp == win::kSizeRestored || wp == win::kSizeMaximized) WiLayout();
        return 0;
    case win::kClose: {
        WdProtocolHooks& h = WdGetProtocolHooks();
        if (h.quit_program) h.quit_program();
        return win::DefProc(window, code, wp, lp);
    }
    case win::kDrawItem: {
        const auto* item = reinterpret_cast<const win::DrawItem*>(lp);
        ToolButton* b = item ? button_of(item->control_id) : nullptr;
        if (!b) break;
        return WiDrawButtonBitmap(*item, state.button_width, state.button_height, b->up_bitmap, b->down_bitmap);
    }
    case win::kCommand: {
        const int id = win::CommandIdOf(wp);
        switch (id) {
        case kWiToggleButton: WiPanelToggle(); return 0;
        case kWiOpenFileButton: WiPanelOpenFile(); return 0;
        case kWiCloseFileButton: WiPanelCloseFile(); return 0;
        case kWiStatusButton: {
            std::int32_t status = 0;
            WiStatusList("+Sta+Run+Acc", status);
            return 0;
        }
        case kWiCutButton:
        case kWiCopyButton:
        case kWiPasteButton: clipboard_command(id); return 0;
        default:
            if (WiPanelCommand(id, win::NotificationOf(wp), lp)) return 0;
            if (lp == 0) WiMenuCommand(id);   // a command without a control: a menu entry
            return 0;
        }
    }
    case win::kInitMenuPopup:
        WiPullDownOpening(static_cast<win::MenuId>(wp));
        return 0;
    case kWiGraphicsAnnounce:
        announce_graphics(wp);
        return 0;
    case win::kCtlColor:
        return kLightGrey;
    case win::kSetFocus:
        if (command_input() && win::IsWindow(command_input())) win::SetFocus(command_input());
        return 0;
    case win::kTipText: {
        auto* request = reinterpret_cast<win::TipRequest*>(lp);
        if (request && state.graphics && request->control == state.graphics && win::IsWindow(state.graphics))
            return win::Send(state.graphics, win::kTipText, wp, lp);
        return 0;
    }
    default:
        break;
    }
    return win::DefProc(window, code, wp, lp);
}

void WiSetWindowTitle(WiTextIn text) {
    if (!state.main) return;
    std::string title = program_title();
    if (text && !is_blank(*text)) title += "  " + std::string(*text);
    win::SetText(state.main, title);
}

void WiOutputAppend(WiTextIn text) {
    if (!text || !state.pane || !win::IsWindow(state.pane)) return;
    std::string t(*text);
    if (t.empty() || t.back() != '\n') t += '\n';
    WiEditAppend(state.pane, t, state.metrics.output_limit);
}

bool WiMessageBox(int kind, std::intptr_t owner, const std::string& text) {
    if (!state.boxes_enabled) return false;
    WiOutputAppend(text);
    unsigned icon = icon_of(kind);
    if (owner == 0 || icon == 0) return true;
    win::Handle owner_window = 0;
    if (owner == 1) {
        if (kind == kWdMsgWarning || kind == kWdMsgError) icon |= win::kBoxTaskModal;
    } else {
        // A message for a window that is gone has no owner window.
        owner_window = owner > 0 && owner <= 0x7fffffff && win::IsWindow(static_cast<win::Handle>(owner))
                           ? static_cast<win::Handle>(owner)
                           : 0;
        if (kind == kWdMsgError && state.main && win::IsWindow(state.main))
            win::SetShowState(state.main, win::kShowNormal);
    }
    win::MessageBox(owner_window, text, program_title(), win::kBoxOk | icon);
    return true;
}

void WiOutputRouting(const char* title, int mode) {
    if (mode == 1) {
        state.boxes_enabled = true;
        return;
    }
    if (state.previous_routing) state.previous_routing(title, mode);
}

void WiShowBox(int kind, const char* caption, const std::string& text, bool beep) {
    if (beep) win::Beep(440, 100);
    const unsigned icon = icon_of(kind);
    WiWindow owner = state.main && win::IsWindow(state.main) ? state.main : 0;
    win::MessageBox(owner, text, caption && *caption ? std::string(caption) : program_title(), win::kBoxOk | icon);
}

void WiBusyCursor(bool on) {
    if (on) {
        win::ShowBusyCursor();
    } else {
        win::ShowArrowCursor();
    }
}

namespace {
// False when the walk stopped (a child without a window, or a dialog).
bool disable_walk(WdMenuItem* item) {
    for (WdMenuItem* c = item->child; c; c = c->next) {
        if (!c->window) return false;
        if (c->type == WD_IT_ATTDIALOGBOX || c->type == WD_IT_DIALOGBOX) return false;
        if (!disable_walk(c)) return false;
        c->disabled = 1;
        win::Enable(static_cast<win::Handle>(c->window), false);
        if (c->window2) win::Enable(static_cast<win::Handle>(c->window2), false);
    }
    return true;
}
bool enable_walk(WdMenuItem* item) {
    for (WdMenuItem* c = item->child; c; c = c->next) {
        if (!c->window) return false;
        if (!enable_walk(c)) return false;
        if (c->type == WD_IT_ATTDIALOGBOX) continue;
        c->disabled = 0;
        win::Enable(static_cast<win::Handle>(c->window), true);
        if (c->window2) win::Enable(static_cast<win::Handle>(c->window2), true);
    }
    return true;
}
}  // namespace

void WiDisableSubtree(WdMenuItem* item) {
    if (item) disable_walk(item);
}
void WiEnableSubtree(WdMenuItem* item) {
    if (item) enable_walk(item);
}

void WiClipboardTargetSet(WiWindow window) { state.clip_target = window; }
WiWindow WiClipboardTarget() { return state.clip_target; }

void WiMainTip(WiWindow control, WiTextIn text) {
    if (!state.main || !win::IsWindow(control)) return;
    if (!state.tip || !win::IsWindow(state.tip)) state.tip = WiTipCreate(WiInstance(), state.main, 1, 0);
    WiTipAdd(state.tip, state.main, control, text, 0);
}

void WiEndHook() {}
void WiStatusList(std::string_view, std::int32_t&) {}

bool WiInStartup() { return state.in_startup; }
WiWindow WiMainWindow() { return state.main; }
WiWindow WiOutputPane() { return state.pane; }
WiWindow WiGraphicsWindow() { return state.graphics; }
WiWindow WiToolTip() { return state.tip; }

void WiMainResetForTests() {
    if (state.main && win::IsWindow(state.main)) win::Destroy(state.main);
    if (state.tip && win::IsWindow(state.tip)) win::Destroy(state.tip);
    win::UnregisterClass(kClassName);
    state = MainState{};
    WiPanelResetForTests();
    WdMsgSetDisplay(nullptr);
    WdMsgSetBoxHook(nullptr);
    WdMsgSetTitleHook(nullptr);
    WdSetToolBarRefreshHook(nullptr);
    WdSetShowMainWindowHook(nullptr);
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    hooks.busy_cursor = nullptr;
    hooks.callback_period = nullptr;
    hooks.set_main_title = nullptr;
    hooks.open_dialog = nullptr;
}

}  // namespace quillane
