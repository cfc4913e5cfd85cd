// wendix/windows/wistartup.h: the start-up dialog window of the window front end: the modal
// dialog that asks for the journal or model file before the main loop takes messages, and its OK
// and Cancel buttons, which open the journal or end the program.
#pragma once

#include <string_view>

#include "wendix/model/items.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {

// Runs the start-up dialog: 1 when it exists and was completed (the journal is then open), 0
// when the menu description defines none. A dialog without OK or Cancel button, a failed
// activation, a refused OK on the command line's values, a journal that cannot be opened and a
// modal run that ends otherwise than by OK end the program with exit code 1 ("Program aborted");
// Cancel ends it with 0. With PREFIX, NAME or STATUS on the command line no window is shown and
// OK is pressed at once. (Returns only where the exit handler returns, as in tests.)
int WdCreateJnlDbs(std::string_view program_title);

// The handler of the dialog's OK and Cancel buttons: Cancel ends the program with 0; OK runs the
// button's push action and, unless its callback refused, opens the journal and ends the modal
// dialog. Answers the callback status (0 also for a journal that opened).
int WiStartupButton(WdMenuItem* button);

// The window of the modal dialog while it runs (0 otherwise).
WiWindow WiStartupWindow();

}  // namespace quillane
