// wendix/windows/widialog.h: dialog windows of the window front end: the window operations every
// shown item type carries, the shared control geometry, the event registry that turns control
// notifications into calls of the item's handlers, key hooks, dialogs and attached dialogs, the
// final buttons, the default push button and the help key; and the window side of labels, input
// fields (with their browse button) and text edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"
#include "wendix/model/items.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {

// ---------------------------------------------------------------- window operations

// The item window hook (installed when the display opens): fills read value, show value, show
// list, create, refresh and hide of a new item of a type the front end shows (DialogBox,
// AttDialogBox, FinalButtons, Label, InputField, TextEdit, and PushButton until the buttons have
// their own window side). Other types keep empty operations.
void WiItemWindowOps(WdMenuItem* item);

// ---------------------------------------------------------------- events

enum WiEventKind : int {
    kWiEvPushed = 1, kWiEvDoubleClicked = 2, kWiEvHelpKey = 3, kWiEvReturn = 4, kWiEvTextChanged = 5,
    kWiEvSelChanged = 6, kWiEvFocusGained = 7, kWiEvFocusLost = 8, kWiEvDraw = 9,
};
using WiHandler = void (*)(WdMenuItem* item);

// The event being handled: its kind, the message's long parameter (the draw description for a
// draw event) and the answer of the window procedure (1 unless the handler changes it).
struct WiCurrentEvent {
    int kind = 0;
    std::intptr_t lp = 0;
    std::intptr_t result = 1;
};
WiCurrentEvent& WiEvent();

// Binds (window, item, kind) to the handler: an existing binding of the same window, kind and
// item takes the new handler, otherwise one is appended. A null handler removes the binding.
void WiBindEvent(WiWindow window, WdMenuItem* item, int kind, WiHandler handler);
// The bindings of a window, in binding order (tests).
struct WiBinding {
    WiWindow window = 0;
    WdMenuItem* item = nullptr;
    int kind = 0;
    WiHandler handler = nullptr;
};
std::vector<WiBinding> WiBindingsOf(WiWindow window);
// Offers a message to the registry: the first binding of the window that matches takes it; its
// handler runs with the current event set, and the answer is the event's result. 0: not handled.
std::intptr_t WiDispatchEvent(WiWindow window, int code, std::uintptr_t wp, std::intptr_t lp);
// Replaces the control's procedure so that key-up of a listed key goes to the item's dialog
// window (the main window for a control outside dialogs) and not on; all else goes to the
// previous procedure. Hooking a control again replaces its keys.
void WiHookKeys(WdMenuItem* item, const std::vector<int>& keys);

// ---------------------------------------------------------------- dialogs

void WiOpenDialog(WdMenuItem* dialog);        // also the protocol's open-dialog hook
void WiOpenAttDialog(WdMenuItem* att);
void WiCloseDialog(WdMenuItem* item);
WdMenuItem* WiFindOpenDialog(WiWindow window);
const std::vector<WdMenuItem*>& WiOpenDialogs();   // in opening order

// The default push button of the item's dialog.
void WiPressDefaultButton(WdMenuItem* item);
void WiMakeDefault(WdMenuItem* item);
void WiSetDefaultOn(WdMenuItem* item);
void WiSetDefaultOff(WdMenuItem* item);
// The dialog's tool tip (made on first use) gets a tool for the item's control.
void WiAddToolTip(WdMenuItem* item, std::string_view text);
// Enlarges the dialog so that it is at least RIGHT + right reserve wide and BOTTOM + bottom
// reserve high; never shrinks it.
void WiGrowDialog(WdMenuItem* dialog, int right, int bottom);
// The item's window rectangle relative to its dialog's window rectangle (the dialog itself: its
// own window rectangle; outside dialogs: empty).
win::Rect WiRectInDialog(WdMenuItem* item);
// Pixels from the top of a control (a label, an edit, a drop-down list) to the base line of its
// text in its own font; the labels of a dialog's rows sit on their controls' base lines.
int WiTextBaseline(WiWindow control);
// Widens the dialog extent to the window, shows it and enables or disables it.
void WiShowControl(WiWindow window, bool sensitive);
// The extent of the controls shown since the last reset (screen pixels).
win::Rect WiDialogExtent();
// Selects the Transparent RadioButton the item lies under when it is not the selected one.
void WiRadioFollow(WdMenuItem* item);

// ---------------------------------------------------------------- handlers and help

// The help key handler: upwards over PushButtons under a Matrix or Selection, the help exchange,
// then (unless it answered -1) the type's built-in help text as a help message.
void WiHelpKey(WdMenuItem* item);
// The built-in help text of a type: queues its lines (WdMsgQueue) and answers whether it queued
// any; the list, matrix and selection windows register theirs (the ListBox's serves the filter
// field of a list too). Without one, a type has no built-in help.
using WiHelpTextFn = bool (*)(WdMenuItem* item);
void WiSetHelpText(int type, WiHelpTextFn fn);
bool WiInputFieldHelpText(WdMenuItem* item);

// ---------------------------------------------------------------- layout helpers

// The position of an item in pixels relative to the dialog's client area ((1, 1) without one).
win::Point WiItemPos(const WdPos* pos);
// Creates the static label of the item at its PosLab as the second window (dialog items with a
// label only); 0 when none was made.
WiWindow WiCreateLabel(WdMenuItem* item);
// The dialog window an item's controls live in (the main window outside dialogs; 0 without).
WiWindow WiParentWindow(WdMenuItem* item);

// ---------------------------------------------------------------- input fields

// The text the field's edit shows now as the check after edit takes it.
std::string WiFieldText(WdMenuItem* field);
// The field's browse button and companion (none when it has none).
WdMenuItem* WiFieldBrowseButton(WdMenuItem* field);
WdMenuItem* WiFieldCompanion(WdMenuItem* field);
bool WiFieldChanged(WdMenuItem* field);
void WiBrowse(WdMenuItem* browse_button);

// Forgets the registry, hooks, open dialogs and window records (tests; the windows stay).
void WiDialogResetForTests();

}  // namespace quillane
