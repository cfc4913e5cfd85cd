// wendix/menu/menuint.h: what the grammar and the scanner of the menu description share and no
// one else needs.
#pragma once

#include <string_view>

namespace quillane {

// Starts a load: empties the include stack and the case note, resets the line number, and opens
// the file when one is named (true when it opened; otherwise the built-in text is read). A file
// name that names a directory stops the load ("... is a directory: cannot read it").
bool WdMenuScanBegin(std::string_view file);
// Ends a load: closes the include files and frees the layout variables.
void WdMenuScanEnd();

}  // namespace quillane
