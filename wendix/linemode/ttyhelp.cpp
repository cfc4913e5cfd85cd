// wendix/linemode/ttyhelp.cpp: the help layout of line mode and the help on selecting values.
#include "wendix/linemode/ttyhelp.h"

#include <string>

#include "wendix/linemode/wdmsg.h"

namespace quillane {

void WdTtyHelpHeading(const WdText& title) {
    if (!title) {
        WdMsgQueue("\n     " + std::string(70, '-') + "\n");
        return;
    }
    int dashes = (68 - static_cast<int>(title->size())) / 2;
    std::string line = "     ";
    if (dashes >= 1) line += std::string(static_cast<std::size_t>(dashes), '-');
    line += " " + *title + " ";
    std::size_t width = 5 + 70;
    if (line.size() < width) line += std::string(width - line.size(), '-');
    WdMsgQueue(line + "\n\n");
}

void WdTtyHelpSubheading(std::string_view title) {
    WdMsgQueue("\n     ----  " + std::string(title) + "\n\n");
}

void WdTtyHelpLine(std::string_view text) { WdMsgQueue("     " + std::string(text) + "\n"); }

void WdTtyHelpClose() {
    WdMsgQueue("\n     " + std::string(70, '-') + "\n");
    WdMsgFlush(kWdMsgInfo, 0);
}

void WdTtyHelpLineSelect(int with_wildcards) {
    WdTtyHelpHeading(std::string("Line mode selection"));
    if (with_wildcards) {
        WdTtyHelpLine("Wildcards can be used to select one or more values. Abbreviation");
        WdTtyHelpLine("can be used to select a single value, but it cannot be mixed with");
        WdTtyHelpLine("wildcards. Comparison between alternatives is case independent.");
        WdTtyHelpSubheading("Wildcards:");
        WdTtyHelpLine("   *   Substitutes for any number of characters.");
        WdTtyHelpLine("   &   Substitutes for any one character.");
        WdTtyHelpLine("For example, x*y&&1 matches xabycc1 and xy111 but not xaby11 .");
    }
    WdTtyHelpSubheading("Abbreviation:");
    WdTtyHelpLine("Alternatives can be abbreviated up to each hyphen (-). For example,");
    WdTtyHelpLine("COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .");
    WdTtyHelpLine("An abbreviation must be unique. An exact match is always preferred.");
    WdTtyHelpSubheading("Help:");
    WdTtyHelpLine("Typing: text?   will list all alternatives matching: text .");
    WdTtyHelpLine("Typing: text??  may give specific info on all items matching: text .");
    WdTtyHelpClose();
}

}  // namespace quillane
