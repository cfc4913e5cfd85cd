// wendix/services/help.h: the help system: topics of the help file looked up by an item's
// HelpKey texts, the Help menu the framework adds to every program with its fixed help screens,
// the general line-mode selection help, and the help output routines the item types share.
// All help goes out as information messages, as lines indented by five blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wendix/menu/textlist.h"
#include "wendix/model/items.h"

namespace quillane {

// 2 a help file is already accepted (the name is ignored); 1 the name is accepted (it exists as
// given, or under "/tarvo/etc/" or "/usr/users/tarvo/etc/", tried in this order); 0 none exists.
int WdHelpSetFile(std::string_view name);
// The accepted help file, or none.
const WdText& WdHelpFile();
// Shows the topics whose key equals one of the keys (mode 1 line mode, 0 window front end):
// 1 no topic matched (also without a readable help file); 0 at least one matched; -1 at least
// one matched and a "..NO MORE.." marker was met.
int WdHelpShowTopics(int mode, const WdTextList& keys);
// The help exchange's lookup of an item's HelpKey topics in the current front-end mode.
int WdHelpShowItemTopics(WdMenuItem* item);
// The front-end mode of help requests the framework starts itself (1 line mode, the default;
// 0 the window front end).
void WdHelpSetFrontEndMode(int mode);
// Installs WdHelpShowItemTopics as the callback protocol's help-topic lookup.
void WdHelpInstallProtocolHook();

// Builds the Help menu under the main item's menu bar and registers its callbacks (kind 2).
void WdHelpMenuAdd(WdMenuItem* main_item);
// The general line-mode selection help; flag 0 leaves out the wildcard paragraphs.
void WdHelpLineSelect(int with_wildcards);

// ---------------------------------------------------------------- help output

void WdHelpHeading(const WdText& title);
void WdHelpSubheading(std::string_view title);
void WdHelpLine(std::string_view text);
// The closing rule of a help screen; delivers the queue as information.
void WdHelpEnd();
// One line of a help-file topic: shown or acted upon by the display state; returns its count
// (text 1, heading 2, subheading 3, when shown; 0 otherwise).
int WdHelpFileLine(std::string_view line);
// Whether the display state shows lines in the current mode.
bool WdHelpLineShown();

// ---------------------------------------------------------------- Help menu callbacks

void HelpAboutCbk(std::string_view action, std::int32_t& status);
void HelpOverAllCbk(std::string_view action, std::int32_t& status);
void HelpCIFCbk(std::string_view action, std::int32_t& status);
void HelpLineCommCbk(std::string_view action, std::int32_t& status);
void HelpLineDefCbk(std::string_view action, std::int32_t& status);
void HelpLineSelCbk(std::string_view action, std::int32_t& status);
void HelpLineOtherCbk(std::string_view action, std::int32_t& status);
void HelpProgOverCbk(std::string_view action, std::int32_t& status);
void HelpProgExprCbk(std::string_view action, std::int32_t& status);
void HelpProgBuiltinCbk(std::string_view action, std::int32_t& status);
void HelpProgVarCbk(std::string_view action, std::int32_t& status);

// Forgets the help file, its topics and the remembered main item (tests).
void WdHelpResetForTests();

}  // namespace quillane
