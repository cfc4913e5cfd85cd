// wendix/model/conditions.h: the current state, the application states and the application
// flags, the names the items test, and the tests that make an item active, visible, sensitive
// or armed for picks. Names compare without letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// The changing operations take the item whose callback caused the change (or none).
void WdSetState(const WdText& name, WdMenuItem* item);
void WdAddAppStates(int count, const std::string* names, WdMenuItem* item);
void WdRemoveAppStates(int count, const std::string* names, WdMenuItem* item);
void WdAddAppFlags(int count, const std::string* names, WdMenuItem* item);
void WdRemoveAppFlags(int count, const std::string* names, WdMenuItem* item);
void WdCollectCondNames(WdMenuItem* main_item);

// Requests recorded in the buffer Wendix during a callback.
void WdReqSetAppState(const WdText& name);
void WdReqClrAppState(const WdText& name);
void WdReqSetAppFlag(const WdText& name);
void WdReqClrAppFlag(const WdText& name);

bool WdItemInState(const WdMenuItem* item);
bool WdItemInAppState(const WdMenuItem* item);
bool WdItemInFlag(const WdMenuItem* item);
bool WdItemIsActive(const WdMenuItem* item);
bool WdItemIsVisible(WdMenuItem* item);
bool WdItemIsSensitive(const WdMenuItem* item);
bool WdItemIsPickable(WdMenuItem* item);

// The store as it stands.
const WdText& WdCurrentState();
const WdTextList& WdAppStates();
const WdTextList& WdAppFlags();
const WdTextList& WdStatesInUse();
const WdTextList& WdFlagsInUse();
const WdTextList& WdToolBarStates();
const WdTextList& WdToolBarFlags();
bool WdHasAppFlag(std::string_view name);
bool WdHasAppState(std::string_view name);

// Set by the line-mode driver while a command input file is read (obsolete items stay active).
void WdCondSetReadingCommandFile(bool reading);
// Refresh of the tool bar (installed by the window front end; default nothing).
using WdToolBarRefreshHook = void (*)();
void WdSetToolBarRefreshHook(WdToolBarRefreshHook hook);

// The start-up values: current state "None", flag "AlwaysActive"; nothing is refreshed.
void WdCondInit();
// Empties the store (tests).
void WdCondResetForTests();

}  // namespace quillane
