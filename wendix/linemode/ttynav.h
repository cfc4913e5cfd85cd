// wendix/linemode/ttynav.h: line mode over the item tree: the input token, the alternatives
// lists, the keyword form of labels, which items are offered, the next item to prompt, the
// defaults, prompts and help of items, and the entry through which a token reaches an item.
//
// For the item-type modules (wendix/model/items.h, WdItemTypeModule): the line-mode operations
// of a module receive the simplified token of items.h; WdTtyMenuItemInput builds it from the
// scanned token below (kinds 1-5 unchanged, ":" and ";" as WD_TK_DEFAULT with the text ":" or
// ";", "?" requests as WD_TK_HELP with the pattern, "(" ")" ".." "<<<" as WD_TK_OPEN, WD_TK_CLOSE,
// WD_TK_BACK, WD_TK_UNDO); the text is the token's value text (a quoted text without its quotes).
// A module's input returns WD_TTY_REJECTED (3: its queued message is shown as an error),
// WD_TTY_MORE (4) or WD_TTY_COMPLETE (5). For ".." and "<<<" the driver goes by the token the
// module leaves, not by the result: it hands the token to the current item's module first, then,
// while the token is still as typed, to the module of the Selection around the item. A module
// consumes "<<<" by emptying the token (text and raw text) or turns it into ")", which the driver
// then executes; a "<<<" left unchanged backs the command up to the innermost loop level. ".."
// lets the modules close what they hold open; the driver aborts the command after them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/model/items.h"

namespace quillane {

// ---------------------------------------------------------------- the scanned token

// Kinds of the command language.
enum WdTtyTokKind : int {
    WD_TT_EOL = 0, WD_TT_INTEGER = 1, WD_TT_REAL = 2, WD_TT_QUOTED = 3, WD_TT_NAME = 4,
    WD_TT_WORD = 5, WD_TT_DEFAULT = 6 /* : */, WD_TT_DEFAULTS = 7 /* ; */, WD_TT_LIST = 8 /* ? */,
    WD_TT_ABORT = 9 /* .. */, WD_TT_INSERT = 10 /* # */, WD_TT_COMMENT = 11 /* % */,
    WD_TT_EXPR = 12 /* $ */, WD_TT_SYSTEM = 13 /* ! */, WD_TT_HELP = 14 /* ?? */,
    WD_TT_SHOW = 15 /* -? */, WD_TT_FILES = 16 /* @? */, WD_TT_FILE = 17 /* @ */,
    WD_TT_LOOP = 18, WD_TT_END = 19, WD_TT_CLOSEFILE = 20 /* @.. */, WD_TT_LPAREN = 21,
    WD_TT_RPAREN = 22, WD_TT_UNDO = 23 /* <<< */,
};

struct WdTtyTok {
    int kind = WD_TT_EOL;
    std::int32_t ivalue = 0;      // kind 1
    double rvalue = 0.0;          // kind 2
    WdText value;                 // the text the token stands for (none for "?" alone)
    std::string raw;              // the text as typed
};

// The simplified token that the type modules' line-mode operations receive.
WdTtyToken WdTtyModuleToken(const WdTtyTok& token);

// ---------------------------------------------------------------- alternatives and keywords

// The alternatives (empty slots skipped) that match the text (wildcard when it holds "*" or "&",
// else abbreviation; no text: all), marked ones as "(%s)"; without keep_form each is trimmed and
// its inner blanks become "-". marks may be empty (no marks).
WdTextList WdTtyAltList(const WdText& text, std::span<const std::string> alternatives,
                        std::span<const int> marks, bool keep_form);
// Prints the list in columns as help; an empty list with a text prints
// "There is no item matching or starting with: %s". Queues only; the caller flushes.
void WdTtyPrintList(const WdTextList& list, const WdText& text);
// The label trimmed at both ends, inner blanks as "-", upper-cased when upper is set.
std::string WdTtyKeywordForm(bool upper, std::string_view label);

// ---------------------------------------------------------------- navigation

bool WdTtyPromptable(WdMenuItem* item);
WdMenuItem* WdTtyFirstPromptable(WdMenuItem* item);
WdMenuItem* WdTtyNextPromptable(WdMenuItem* item);
// The next item to prompt after line mode completed the item; none when the command is done.
WdMenuItem* WdTtyNextItem(WdMenuItem* item);
// The keyword forms (upper case) of the item's promptable children that match the text.
WdTextList WdTtyItemNames(WdMenuItem* item, const WdText& text);
// Fixedmenu, MenuBar, OptionMenu, PullDown, RadioBox; AttDialogBox, DialogBox, OptionButton,
// RadioButton with Select; a Label with Line 1.
bool WdTtyIsMenuItem(const WdMenuItem* item);
// Chooses the current pick item of line mode from the top of the item stack.
void WdTtyChoosePickItem();
// Discards pending tokens, unwinds the stack and the journal store by the levels, resets the
// error count and chooses the pick item again.
void WdTtyGoBack(int levels);

// ---------------------------------------------------------------- defaults, prompts, help

// The general help of line mode that a menu prints for "??" (once per request).
void WdTtyGeneralHelp();

// Hands a token to an item; status: 1 the item is done (loop end or no child), 2 the returned
// item is the chosen child, 3 rejected (the queued message has been shown as an error), 4 more
// input expected, 5 the item is complete. For a chosen alternative the token's raw text becomes
// its keyword form.
WdMenuItem* WdTtyMenuItemInput(WdMenuItem* item, WdTtyTok& token, int& status);
WdMenuItem* WdTtyMenuInput(WdMenuItem* item, WdTtyTok& token, int& status);
WdTextList WdTtyChoices(WdMenuItem* item);
WdText WdTtyDefaultText(WdMenuItem* item);
WdText WdTtyPromptText(WdMenuItem* item);
// "?" and "??": print (flushed as information).
void WdTtyListAlternatives(WdMenuItem* item, const WdText& pattern);
void WdTtyHelp(WdMenuItem* item, const WdText& pattern);
// Alternatives for a command panel; default_index -1 when there is no default.
WdTextList WdTtyPanelChoices(int& default_index);

}  // namespace quillane
