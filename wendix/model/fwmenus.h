// wendix/model/fwmenus.h: the framework's own menus: its entries at the end of the File menu
// (printer selection, and bringing back the command-line input and clipboard buttons the
// application hid), and the callbacks of the Debug menu, which set the callback trace level, the
// XS print switch and the data-buffer dump switch.
#pragma once

#include <cstdint>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// Registers WdDebugVisCbk and WdDebugCbkCbk under their names (calling kind 2).
void WdRegisterDebugCallbacks();
// Adds the framework's File menu entries to the main item's menu bar and registers FileMenuCbk.
void WdAddFileMenu();
void FileMenuCbk(std::string_view action, std::int32_t& status);
// Remembers the Debug pull-down of the main item's menu bar (none when it is missing or no
// pull-down).
void WdFindDebugMenu(WdMenuItem* main_item);
WdMenuItem* WdDebugMenu();
void WdDebugVisCbk(std::string_view action, std::int32_t& status);
void WdDebugCbkCbk(std::string_view action, std::int32_t& status);

// The printer setup dialog of the window front end ("Select Printer..."); default: nothing.
using WdPrinterSetupHook = void (*)();
void WdSetPrinterSetupHook(WdPrinterSetupHook hook);

// Forgets the Debug menu and the hook (tests).
void WdFwMenusResetForTests();

}  // namespace quillane
