// wendix/windows/wibutton.h: buttons and choice controls (push buttons, toggle buttons, radio
// boxes, option menus, selections), and the menus: the main menu bar, pull-downs filled when they
// open, menu entries by control number, menu commands, and the tool bars' push buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/menus.h"
#include "platform/win/raster.h"
#include "wendix/model/items.h"

namespace quillane {

// ---------------------------------------------------------------- buttons and choices

// The push action (pushed, or chosen from a menu): activation, Exit, the first child opened,
// Delete closing the dialog (not while the start-up dialog runs), the jump target. Answers the
// activation's result (non-zero: a callback refused, nothing more was done).
int WiPushAction(WdMenuItem* button);
// The toggle action: outside a dialog the state flips first; activation, then radio follow.
void WiToggleAction(WdMenuItem* toggle);
// Makes the RadioButton the selected one of its box: marks, children shown and hidden, and the
// dialog refreshed unless the button has Init.
void WiRadioSelect(WdMenuItem* button);
// The radio action (pushed) and the option action (the combo box's selection confirmed).
void WiRadioAction(WdMenuItem* button);
void WiOptionAction(WdMenuItem* option_menu);
// The action of a Selection's action button.
void WiSelectionAction(WdMenuItem* button);
// The Selection's built-in help text (queued); false when it is no Selection.
bool WiSelectionHelpText(WdMenuItem* selection);

// What the front end keeps of a button beside the model (tests).
struct WiButtonPictures {
    win::BitmapId up = 0, down = 0, insensitive = 0;
    int width = 0, height = 0;   // of the first that loaded
};
WiButtonPictures WiPicturesOf(const WdMenuItem* button);
bool WiLabelTaken(const WdMenuItem* radio_button);
// The OptionMenu's options as the combo box lists them, in order.
std::vector<WdMenuItem*> WiOptionsListed(const WdMenuItem* option_menu);
bool WiOptionMenuDynamic(const WdMenuItem* option_menu);

// ---------------------------------------------------------------- menus

// The main menu bar: the MenuBar under the MainWindow item makes its menu, which is attached to
// the main window; then every ToolBar under the MainWindow item creates its push buttons as
// children of the main window. The main item gets its refresh (its children's).
void WiBuildMenus();
// A command without a control window: the first item under the MainWindow item (tree order, no
// DialogBox) whose number is ID runs its menu action; a number of no item is ignored.
void WiMenuCommand(int id);
// A pop-up opening: the PullDown whose sub-menu it is runs its update, then fills itself.
void WiPullDownOpening(win::MenuId menu);
// The item's place in its parent's menu: its earlier siblings that have an entry.
int WiEntryPosition(const WdMenuItem* item);

}  // namespace quillane
