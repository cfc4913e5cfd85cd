// wendix/linemode/ttyhelp.cpp: the help layout of line mode and the help on selecting values,
// as the help system writes them.
#include "wendix/linemode/ttyhelp.h"

#include "wendix/services/help.h"

namespace quillane {

void WdTtyHelpHeading(const WdText& title) { WdHelpHeading(title); }
void WdTtyHelpSubheading(std::string_view title) { WdHelpSubheading(title); }
void WdTtyHelpLine(std::string_view text) { WdHelpLine(text); }
void WdTtyHelpClose() { WdHelpEnd(); }
void WdTtyHelpLineSelect(int with_wildcards) { WdHelpLineSelect(with_wildcards); }

}  // namespace quillane
