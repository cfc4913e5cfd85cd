// wendix/items/menutypes.h: the item types without a value of their own: dialogs (DialogBox,
// AttDialogBox), labels, the menu bar and tool bars, menu buttons, pull-down menus, push, option
// and radio buttons, separators, and the final buttons of a dialog. Also the dialog registry
// (dialogs found by name) and the pick target of a dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// Registers the modules of AttDialogBox, DialogBox, FinalButtons, Label, MenuBar, MenuButton,
// OptionButton, PullDown, PushButton, RadioButton, Separator and ToolBar, and the dialog finder
// of the callback protocol. Calling it again does nothing.
void WdMenuTypesRegister();

// ---------------------------------------------------------------- own data of the types

struct WdDialogBoxData : WdItemData {
    WdText accel;
    WdText top_label;
    WdPos pos_glob{100.0F, 100.0F};
    std::int32_t transient = 0;
    WdMenuItem* selected = nullptr;
    WdMenuItem* pick_target = nullptr;     // the item that receives graphics picks
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdLabelData : WdItemData {
    std::int32_t line = 0;
    WdMenuItem* selected = nullptr;
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdMenuButtonData : WdItemData {
    WdText accel;
    std::int32_t exit = 0;
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdPullDownData : WdItemData {
    WdMenuItem* selected = nullptr;
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdPushButtonData : WdItemData {
    WdText accel;
    std::int32_t del = 0;                  // the dialog closes after the button's action
    std::int32_t exit = 0;
    std::int32_t ret = 0;                  // the button answers the Return key
    WdMenuItem* jump = nullptr;            // the dialog a RefJump leads to
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdOptionButtonData : WdItemData {
    std::int32_t del = 0;
    WdMenuItem* selected = nullptr;
    WdMenuItem* jump = nullptr;
    std::int32_t transparent = 0;
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdRadioButtonData : WdItemData {
    WdMenuItem* selected = nullptr;
    WdMenuItem* jump = nullptr;
    std::int32_t transparent = 0;
    std::int32_t on = 0;                   // the per-button flag of the activity test
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdFinalButtonsData : WdItemData {
    std::unique_ptr<WdPos> pos_inp;        // none until set
    std::unique_ptr<WdItemData> Clone() const override;
};

// ---------------------------------------------------------------- value exchange of Label

// The label text into the buffer Wendix under the Ident (undefined when the label has no text).
int LabelItemtoAi(WdMenuItem* item);
// The label text back: with AppDef the label becomes the text; no entry: a single blank.
int LabelAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- final buttons

// The table names of the standard buttons ("Apply", "Cancel", "Close", "OK", "Update", "Reset",
// "Help") and their labels ("  OK  " ...), in table order.
struct WdFinalButtonRow {
    const char* name;
    const char* label;
    const char* tip;
};
std::span<const WdFinalButtonRow> WdFinalButtonTable();

// ---------------------------------------------------------------- dialog registry

// Registers a DialogBox under the name (other types are ignored); a dialog already registered
// takes the new name.
void WdDialogRegister(std::string_view name, WdMenuItem* dialog);
// The dialog registered first under exactly the name, or none.
WdMenuItem* WdDialogFind(std::string_view name);

// ---------------------------------------------------------------- pick target

// The item's dialog remembers the item as its pick target; the item becomes the current pick
// item in graphics mode.
void WdDialogSetPick(WdMenuItem* item);
// Called when an item of a dialog gets the focus: keeps or moves the dialog's pick target.
void WdDialogRefreshPick(WdMenuItem* item);

// ---------------------------------------------------------------- hooks of the higher layers

// Called by the copies of PushButton, OptionButton and RadioButton (the menu-description reader
// registers its pending references again for the copy).
using WdRefCopyHook = void (*)(const WdMenuItem* source, WdMenuItem* copy);
void WdSetRefCopyHook(WdRefCopyHook hook);
// Called when an item is given Exit (the start-up code keeps the exit item).
using WdExitItemHook = void (*)(WdMenuItem* item);
void WdSetExitItemHook(WdExitItemHook hook);
// The last item given Exit, or none.
WdMenuItem* WdMenuExitItem();

// Forgets the registry and the exit item (tests).
void WdMenuTypesResetForTests();

}  // namespace quillane
