// wendix/model/fwmenus.cpp: the framework's File menu entries and the Debug menu's callbacks.
// The switches themselves live with their users: the trace level in the registry, the XS print
// and buffer dump switches in the message output.
#include "wendix/model/fwmenus.h"

#include <string>

#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

// Adds entries to the program's File menu and carries out the actions of the Debug menu.
// WdAddFileMenu finds or makes the File menu, and its entries come back to FileMenuCbk, which
// records a state request or calls the printer hook. WdFindDebugMenu keeps a pointer to the Debug
// pull-down, so it has to run before WdDebugVisCbk can show or hide that menu. WdDebugCbkCbk
// writes three switches as texts into the buffer on Upd and sets them from those texts on Acc.
struct FwMenuState {
    WdMenuItem* debug_menu = nullptr;
    WdPrinterSetupHook printer_setup = nullptr;
};
FwMenuState state;

// The position in a table is the switch's integer value, both when a value is turned into text and
// when a text is read back, so the order must stay: From Wendix is dump value 1.
const char* const kLevelNames[] = {"Off", "Error", "All"};
const char* const kDumpNames[] = {"Off", "From Wendix", "To Wendix", "All"};

// The menu bar that holds the program's menus: the main item's MenuBar child, or the item
// itself when it has none.
WdMenuItem* menu_holder(WdMenuItem* main_item) {
    if (!main_item) return nullptr;
    if (main_item->type == WD_IT_MAINWINDOW) {
        for (WdMenuItem* c = main_item->child; c; c = c->next)
            if (c->type == WD_IT_MENUBAR) return c;
    }
    return main_item;
}

WdMenuItem* add_button(WdMenuItem* menu, const char* label, const char* act_txt) {
    WdMenuItem* item = WdMenuItemNew(menu, WD_IT_MENUBUTTON, 0);
    if (!item) return nullptr;
    item->label = {label};
    // FileMenuCbk compares against this text with +Acc at its end, so Fil+Linemode+On here has to
    // match Fil+Linemode+On+Acc there.
    item->act_txt = std::string(act_txt);
    item->cbk_acc = std::string("FileMenuCbk");
    item->no_log = 1;
    item->graphics = 1;
    return item;
}

void issue(int kind, const std::string& text) {
    WdMsgQueue(text);
    WdMsgFlush(kind, state.debug_menu ? state.debug_menu->window : 0);
}

// Index of the text in the names, or -1.
template <std::size_t N>
int index_of(const WdText& text, const char* const (&names)[N]) {
    if (!text) return -1;
    for (std::size_t i = 0; i < N; ++i)
        if (*text == names[i]) return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
const char* name_of(int value, const char* const (&names)[N]) {
    // A value outside the table reads as the first name: 7 with the three level names gives Off.
    return value >= 0 && value < static_cast<int>(N) ? names[value] : names[0];
}

}  // namespace

void WdRegisterDebugCallbacks() {
    WdCbkRegistry(WdRoutine(&WdDebugVisCbk), "WdDebugVisCbk", 2);
    WdCbkRegistry(WdRoutine(&WdDebugCbkCbk), "WdDebugCbkCbk", 2);
}

void WdAddFileMenu() {
    WdMenuItem* holder = menu_holder(WdMainItem());
    if (!holder) return;
    WdMenuItem* file = nullptr;
    for (WdMenuItem* c = holder->child; c; c = c->next) {
        // File is matched in exact letter case, unlike Debug, which WdFindDebugMenu finds in any
        // case.
        if (!c->label.empty() && c->label.front() == "File") {
            file = c;
            break;
        }
    }
    if (file) {
        WdMenuItemNew(file, WD_IT_SEPARATOR, 0);
    } else {
        file = WdMenuItemNew(holder, WD_IT_PULLDOWN, 0);
        if (!file) return;
        file->label = {"File"};
        // The new menu becomes the first one.
        WdMenuItemUnlink(file);
        // Unlinking has closed the gap and left the parent pointer in place, so the two sibling
        // links are all that remains to set. Setting them without the unlinking would turn the
        // sibling list into a ring.
        file->next = holder->child;
        holder->child = file;
    }
    WdCbkRegistry(WdRoutine(&FileMenuCbk), "FileMenuCbk", 2);
    add_button(file, "Select Printer...", "Fil+Pri+Set");
    // The separator needs just one of the two states, so it shows as long as at least one of the
    // entries below it does.
    if (WdMenuItem* separator = WdMenuItemNew(file, WD_IT_SEPARATOR, 0))
        separator->if_app_state = {"NoLinemodeToolbar", "NoClipboardToolbar"};
    // Each of these two entries shows while its No... state is set. Choosing it asks to clear that
    // state, after which the entry's own condition fails.
    if (WdMenuItem* b = add_button(file, "Enable Command Line Input", "Fil+Linemode+On"))
        b->if_app_state = {"NoLinemodeToolbar"};
    if (WdMenuItem* b = add_button(file, "Show Clipboard Buttons", "Fil+Clipboard+On"))
        b->if_app_state = {"NoClipboardToolbar"};
}

void FileMenuCbk(std::string_view action, std::int32_t& status) {
    status = 0;
    if (action == "Fil+Linemode+On+Acc") {
        WdReqClrAppState(std::string("NoLinemodeToolbar"));
    } else if (action == "Fil+Clipboard+On+Acc") {
        WdReqClrAppState(std::string("NoClipboardToolbar"));
    } else if (action == "Fil+Pri+Set+Acc") {
        if (state.printer_setup) state.printer_setup();
    }
}

void WdFindDebugMenu(WdMenuItem* main_item) {
    // Cleared first, so that a failed search leaves no menu instead of the earlier one.
    state.debug_menu = nullptr;
    WdMenuItem* holder = menu_holder(main_item);
    if (!holder) return;
    for (WdMenuItem* c = holder->child; c; c = c->next) {
        if (!c->label.empty() && WdTextEqualNoCase(c->label.front(), "Debug")) {
            if (c->type == WD_IT_PULLDOWN) state.debug_menu = c;
            return;
        }
    }
}

WdMenuItem* WdDebugMenu() { return state.debug_menu; }

void WdDebugVisCbk(std::string_view action, std::int32_t& status) {
    // Status stays 1 until both a remembered menu and a known action are found.
    status = 1;
    WdMenuItem* menu = state.debug_menu;
    if (!menu) return;
    int hidden = -1;
    if (action == "Dbg+Vis+Acc") hidden = 0;
    if (action == "Dbg+Hid+Acc") hidden = 1;
    if (hidden < 0) return;
    status = 0;
    // A menu already in the wanted condition counts as success and saves the refresh.
    if (menu->obsolete == hidden) return;
    // The obsolete mark is what hides the menu: WdItemIsVisible rejects items that carry it.
    menu->obsolete = hidden;
    WdMenuItem* main_item = WdMainItem();
    if (main_item && main_item->ops.refresh) main_item->ops.refresh(main_item);
}

void WdDebugCbkCbk(std::string_view action, std::int32_t& status) {
    status = 0;
    if (action == "Dbg+Cbk+Upd") {
        if (WdAiPutTxt("Header", std::string(name_of(WdCbkTraceLevel(), kLevelNames))) != 0)
            issue(kWdMsgWarning, "Cannot set default Header value\n");
        if (WdAiPutTxt("XSPr", std::string(name_of(WdGetXsPrint(), kLevelNames))) != 0)
            issue(kWdMsgWarning, "Cannot set default XS print switch\n");
        if (WdAiPutTxt("Buffer", std::string(name_of(WdGetBufferDump(), kDumpNames))) != 0)
            issue(kWdMsgWarning, "Cannot set default data buffer dump switch\n");
        return;
    }
    if (action == "Dbg+Cbk+Acc") {
        WdText text;
        if (WdAiGetTxt("Header", text) != 0) {
            issue(kWdMsgError, "Cannot get Header value\n");
        } else {
            // An unknown text gives -1 and leaves the trace level alone, whereas the two switches
            // below fall back to 0, which is Off.
            int level = index_of(text, kLevelNames);
            if (level >= 0 && level != WdCbkTraceLevel()) {
                WdCbkSetTraceLevel(level);
                issue(kWdMsgInfo, "Setting Callback Header Debug option to: " + *text + "\n");
            }
        }
        if (WdAiGetTxt("XSPr", text) != 0) {
            issue(kWdMsgError, "Cannot get XS print switch\n");
        } else {
            int value = std::max(index_of(text, kLevelNames), 0);
            if (value != WdGetXsPrint()) {
                WdSetXsPrint(value);
                issue(kWdMsgInfo, "Setting XS print switch to: " + text.value_or("") + "\n");
            }
        }
        if (WdAiGetTxt("Buffer", text) != 0) {
            issue(kWdMsgError, "Cannot get data buffer dump switch\n");
        } else {
            // The text To Wendix gives 2, which is stored and reported if the dump value was
            // something else.
            int value = std::max(index_of(text, kDumpNames), 0);
            if (value != WdGetBufferDump()) {
                WdSetBufferDump(value);
                issue(kWdMsgInfo, "Setting data buffer dump switch to: " + text.value_or("") + "\n");
            }
        }
        return;
    }
    issue(kWdMsgError, action.empty() ? std::string("WdDebugCbkCbk called with NULL Action text\n")
                                      : "WdDebugCbkCbk called with illegal Action: " +
                                            std::string(action) + "\n");
    status = 1;
}

void WdSetPrinterSetupHook(WdPrinterSetupHook hook) { state.printer_setup = hook; }

void WdFwMenusResetForTests() { state = FwMenuState{}; }

}  // namespace quillane
