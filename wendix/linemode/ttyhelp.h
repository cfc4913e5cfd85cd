// wendix/linemode/ttyhelp.h: the help screens of line mode: the help layout (headings, lines
// indented five blanks, the closing rule) and the general help on selecting values.
#pragma once

#include <string_view>

#include "wendix/menu/textlist.h"

namespace quillane {

// A heading: the title centred between "-" in 70 characters (a plain rule without a title).
void WdTtyHelpHeading(const WdText& title);
void WdTtyHelpSubheading(std::string_view title);
void WdTtyHelpLine(std::string_view text);
// The closing rule; the queue is delivered as information.
void WdTtyHelpClose();
// The general help on selecting values (with_wildcards 0 leaves out the wildcards).
void WdTtyHelpLineSelect(int with_wildcards);

}  // namespace quillane
