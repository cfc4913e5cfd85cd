// wendix/windows/wilist.h: list boxes in dialogs: the window side of ListBox (one choice) and
// MListBox (several choices) with their label and mask field, and of the two table types built on
// a list box, Matrix (rows of typed columns edited through one field per column and six buttons)
// and PFListBox (named entries with one value each, edited through one value field).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wendix/model/items.h"

namespace quillane {

// ---------------------------------------------------------------- list routines

// The top index that shows the entry at INDEX among COUNT entries in ROWS rows: the index itself,
// or the last ROWS entries when fewer than ROWS follow it (never below 0).
int WiListScrollTop(int count, int rows, int index);
// The top index that keeps the selection at SELECTED in view: the entry before it is the top one
// (the selection itself when it is the first entry or only one row shows), within the last page.
int WiListSelectionTop(int count, int rows, int selected);
// Fills the item's list box with the entries that pass the mask (ListBox, MListBox) or with its
// row lines (Matrix, PFListBox), and sizes it; does nothing before the list box exists.
void WiListFill(WdMenuItem* item);

// ---------------------------------------------------------------- row texts

// Each column left-aligned in a field WIDTHS[c] wide, the fields separated by 3 blanks.
std::string WiRowText(const std::vector<std::string>& columns, const std::vector<int>& widths);
// The row text cut back at the same positions, trailing blanks dropped; a column the line does
// not reach is empty.
std::vector<std::string> WiRowCut(std::string_view line, const std::vector<int>& widths);
// The width of a column of texts: the longest, 6 when none has a character.
int WiColumnWidth(const std::vector<std::string>& texts);

// ---------------------------------------------------------------- Matrix

enum WiMatrixButton : int {
    kWiMxInclude = 0, kWiMxExclude = 1, kWiMxOverwrite = 2, kWiMxInsert = 3, kWiMxClear = 4, kWiMxHelp = 5,
};
// The matrix's button of that kind (none before the matrix's window exists).
WdMenuItem* WiMatrixButtonItem(const WdMenuItem* matrix, int which);
// The column widths the rows are built with now.
std::vector<int> WiMatrixWidths(const WdMenuItem* matrix);
bool WiMatrixOverwriteMark(const WdMenuItem* matrix);
bool WiMatrixInStep(const WdMenuItem* matrix);

}  // namespace quillane
