// wendix/menu/textlist.h: the framework's text and list utilities: comparisons (exact, without
// letter case, by abbreviation, by wildcard, natural order), quoting, fixed-width fields, numbers
// to text and back, the doubly linked text list, and the conversion between framework texts and
// the blank-padded fixed-length texts of the computational code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// A framework text that may be missing ("none").
using WdText = std::optional<std::string>;

// ---------------------------------------------------------------- texts

bool WdTextIsEmpty(const WdText& text);     // none or no characters
bool WdTextIsBlank(const WdText& text);     // empty or white space only; false for none
int WdTextLength(const WdText& text);       // 0 for none
std::string WdTextCopyN(std::string_view text, int n);  // at most the first n characters
std::string WdTextUpper(std::string_view text);
int WdTextArrayMaxLength(std::span<const std::string> texts);

// ---------------------------------------------------------------- comparisons and searches

bool WdTextEqual(std::string_view a, std::string_view b);
bool WdTextEqualNoCase(std::string_view a, std::string_view b);   // equal length, then case-blind
bool WdTextEqualN(std::string_view a, std::string_view b, int n);
// The first n characters case-blind; a text that ends within n must end where the other ends.
bool WdTextEqualNNoCase(std::string_view a, std::string_view b, int n);
int WdTextFind(std::string_view pattern, std::string_view text);        // position or -1
int WdTextFindNoCase(std::string_view pattern, std::string_view text);  // position or -1

bool WdHasWildcard(std::string_view text);  // holds "*" or "&"
// 1 when the pattern ("*" any run, "&" one character) matches the whole text; letter case is
// ignored unless exact.
bool WdWildMatch(std::string_view pattern, std::string_view text, bool exact);
// -1 full match, the keyword's length for an abbreviation, 0 no match. Hyphenated keywords
// abbreviate word by word (P-F abbreviates PRINT-FORMFEED); EXIT only in full.
int WdAbbrevMatch(std::string_view keyword, std::string_view typed);
// Wildcard match without letter case when the typed text has a wildcard, else an abbreviation.
bool WdKeyMatch(std::string_view keyword, std::string_view typed);
// Index of the unique match (a full match wins); -1 ambiguous; -2 no match.
int WdAbbrevLookup(std::span<const std::string> entries, std::string_view typed);
int WdArrayIndexNoCase(std::string_view text, std::span<const std::string> entries);  // or -1
int WdArrayIndex(std::string_view text, std::span<const std::string> entries);        // or -1
// flags[i] = 1 for each entry the pattern matches, else 0 (flags is resized); returns the count.
int WdWildFlags(std::string_view pattern, std::span<const std::string> entries,
                std::vector<int>& flags, bool exact);
// flags[i] = 1 where the entry read as a number equals the text read as one; the count.
int WdNumberFlagsDouble(std::string_view text, std::span<const std::string> entries,
                        std::vector<int>& flags);
int WdNumberFlagsReal(std::string_view text, std::span<const std::string> entries,
                      std::vector<int>& flags);
// -1, 0 or 1; trailing numbers line up on their last digits (Case9 < Case10); none sorts first.
int WdNaturalCompare(const WdText& a, const WdText& b);
void WdSortTexts(std::span<std::string> texts);  // Shell sort by WdNaturalCompare

// ---------------------------------------------------------------- quoting and fields

// The text in quotes, inner quotes doubled; unchanged when it already starts and ends with the
// quote; the empty text gives quote, blank, quote.
std::string WdQuote(std::string_view text, char quote);
std::string WdQuoteIfBlank(std::string_view text, char quote);
// Reads the quoted text starting at position (which holds the quote); position moves past the
// closing quote. An empty quoted text gives one blank; no closing quote gives none.
WdText WdUnquote(std::string_view text, char quote, int& position);
std::vector<std::string> WdSplitFields(std::string_view text, std::span<const int> widths, int gap);
std::string WdJoinFields(std::span<const std::string> texts, std::span<const int> widths, int gap);

// ---------------------------------------------------------------- numbers

void WdSetDoubleFormat(std::optional<std::string_view> format);  // none: the default "%.14g"
void WdSetRealFormat(std::optional<std::string_view> format);    // none: the default "%.6g"
std::string WdDoubleToText(double value);   // 2.5 -> 2.5, 3 -> 3.0, 1e20 -> 1.0e+20
std::string WdRealToText(float value);
std::string WdIntToText(std::int32_t value);
bool WdTextReadDouble(std::string_view text, double& value);   // "D" is an exponent letter too
bool WdTextReadReal(std::string_view text, float& value);
bool WdTextReadInt(std::string_view text, std::int32_t& value);  // 2.0 reads as 2; 2.5 refused

// ---------------------------------------------------------------- text lists

// A node of a doubly linked text list; a list is named by any of its nodes, usually the first.
struct WdListNode {
    WdListNode* next = nullptr;
    WdListNode* prev = nullptr;
    WdText text;
};

WdListNode* WdListNew(const WdText& text);
WdListNode* WdListInsertAfter(WdListNode* node, const WdText& text);
WdListNode* WdListInsertBefore(WdListNode* node, const WdText& text);
// Appends a copy unless an equal text is present; returns the list (the new node when empty).
WdListNode* WdListAdd(WdListNode* list, const WdText& text, bool exact, int& added);
// Unlinks the first node with an equal text (with none: the given node); returns the given
// node, or the node after it when the given node was removed.
WdListNode* WdListRemove(WdListNode* list, const WdText& text, bool exact, int& removed);
void WdListUnlink(WdListNode* node);
void WdListFree(WdListNode* node);   // the node and every node after it
WdListNode* WdListFind(WdListNode* list, std::string_view text, bool exact);
WdListNode* WdListFindText(WdListNode* list, std::string_view pattern, bool exact, int& position);
WdListNode* WdListFirst(WdListNode* node);
WdListNode* WdListLast(WdListNode* node);
WdText WdListAt(const WdListNode* node, int steps);
int WdListCount(const WdListNode* list);
WdListNode* WdListCopy(const WdListNode* list);
std::vector<std::string> WdListToArray(const WdListNode* list);  // none texts become ""
int WdAbbrevLookupList(const WdListNode* list, std::string_view typed);
int WdWildFlagsList(std::string_view pattern, const WdListNode* list, std::vector<int>& flags,
                    bool exact);

// ---------------------------------------------------------------- fixed-length texts
// A fixed-length text of the computational code is a blank-padded area. Outputs are a
// std::string whose size on entry is the declared length; it keeps that size.

// The characters up to the last non-blank (only the blank is cut); all blanks give one blank;
// an empty area gives the empty text.
std::string WdStrFromFixed(std::string_view fixed);
// count elements of elem_length characters each; none when count or length is 0 or less.
std::optional<std::vector<std::string>> WdStrVecFromFixed(int count, std::string_view area,
                                                          int elem_length);
// Fills the area with blanks and copies the text in; 1 when the text was cut. None leaves blanks.
int WdStrToFixed(const WdText& text, std::string& fixed);
// Writes texts.size() elements of elem_length into area (resized to fit when short); the
// number of texts that were cut.
int WdStrVecToFixed(std::span<const WdText> texts, int elem_length, std::string& area);
// The text without trailing white space (the terminated form of the area).
std::string WdStrTrimFixed(std::string_view fixed);

}  // namespace quillane
