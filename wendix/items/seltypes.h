// wendix/items/seltypes.h: the item types that select and edit sets of values: the
// multiple-selection list box (MListBox) with its line-mode selection language, the Matrix of
// typed columns, the parameter list box (PFListBox) and the Selection item whose named
// operations run through the application's callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wendix/items/valuetypes.h"
#include "wendix/model/items.h"

namespace quillane {

// Registers the modules of MListBox, Matrix, PFListBox and Selection (after those of
// WdValueTypesRegister, which it calls) and the Selection's answer to the callback protocol.
// Call before the menu description is loaded; calling it again does nothing.
void WdSelTypesRegister();

// ---------------------------------------------------------------- MListBox

// Actions of the selection language.
enum WdSelAction : int { WD_SA_NONE = 0, WD_SA_INCLUDE = 1, WD_SA_EXCLUDE = 2, WD_SA_ONLY = 3 };

struct WdMListBoxData : WdItemData {
    WdListPart list;
    WdTextList selection;                // the value: the selected alternatives
    std::vector<int> marks;              // 1 per selected alternative while input runs
    std::int32_t action = 0;             // current action
    std::int32_t default_action = WD_SA_INCLUDE;
    std::int32_t action_required = 0;
    std::int32_t group = 0;              // 0 none, 1 FROM, 2 TO, 3 STEP expected
    double from = 0.0, to = 0.0, step = 0.0;
    std::int32_t action_given = 0;       // an action word was typed in this selection
    std::int32_t outside = 1;            // no "(" open
    std::int32_t mark_pending = 0;       // push an item mark into the journal first
    WdMListBoxData() = default;
    WdMListBoxData(const WdMListBoxData& other);   // outside parentheses, no group
    std::unique_ptr<WdItemData> Clone() const override;
};
// "INCLUDE", "EXCLUDE", "ONLY"; "INITIAL" for 0, "???????" otherwise.
std::string WdSelActionWord(int action);
int MListBoxItemToAi(WdMenuItem* item);
int MListBoxAiToItem(WdMenuItem* item);
int MListBoxVecAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- Matrix

constexpr int kWdMatrixMaxColumns = 10;
// Actions of the matrix language.
enum WdMatrixAction : int {
    WD_MA_NONE = 0, WD_MA_EXCLUDE = 1, WD_MA_INCLUDE = 2, WD_MA_INSERT = 3, WD_MA_ONLY = 4,
    WD_MA_OVERWRITE = 5,
};

struct WdMatrixData : WdItemData {
    WdListPart list;                     // Height, NoLabel, PosInp; prepared: columns built
    std::int32_t columns = 0;
    std::array<std::int32_t, kWdMatrixMaxColumns> types{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    std::vector<WdBounds> bounds;        // per column, in column order
    std::int32_t rows = 0;
    std::int32_t capacity = 0;
    std::array<WdTextList, kWdMatrixMaxColumns> values;   // one text per row in each column
    std::array<WdMenuItem*, kWdMatrixMaxColumns> fields{};  // attached column InputFields
    std::int32_t length = 0, width = 0;
    std::int32_t action = 0;
    std::int32_t default_action = WD_MA_INCLUDE;
    std::int32_t action_required = 0;
    std::int32_t group = 0;
    double from = 0.0, to = 0.0, step = 0.0;
    std::int32_t position_expected = 0;
    std::int32_t position = 0;           // 1-based row; 0 after the last
    std::int32_t column = 0;             // next column of the row being entered
    WdTextList row;                      // the values of the row being entered
    std::int32_t outside = 1;
    std::int32_t mark_pending = 0;
    WdMatrixData() = default;
    WdMatrixData(const WdMatrixData& other);   // column fields left to the copy operation
    std::unique_ptr<WdItemData> Clone() const override;
};
// Upper-case ("EXCLUDE" ...) or mixed-case ("Exclude" ...) action words; "???????" otherwise.
std::string WdMatrixActionWord(int action, bool upper);
// Builds the column fields once (reports a mismatch of Idents, Labels and Prompts).
void WdMatrixBuildColumns(WdMenuItem* item);
int MatrixItemToAi(WdMenuItem* item);
int MatrixAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- PFListBox

struct WdPFListBoxData : WdItemData {
    WdListPart list;                     // Height, NoLabel, PosInp; prepared: field built
    std::int32_t field_type = 7;
    std::int32_t length = 0, width = 0;
    std::unique_ptr<WdBounds> bounds;
    WdTextList names;                    // entry names
    WdTextList values;                   // one per entry
    WdMenuItem* field = nullptr;         // attached value InputField
    std::int32_t current = -1;           // -1 idle, 0 choosing, k editing entry k
    WdPFListBoxData() = default;
    WdPFListBoxData(const WdPFListBoxData& other);   // without names, values and field
    std::unique_ptr<WdItemData> Clone() const override;
};
// Makes the value field once (the window front end, before it creates the field's control).
void WdPFListBoxBuildField(WdMenuItem* item);
int PFListBoxItemToAi(WdMenuItem* item);
int PFListBoxAiToItem(WdMenuItem* item);
int PFListBoxVecAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- Selection

// Operation codes of a Selection.
enum WdSelOperation : int {
    WD_SO_NONE = 0, WD_SO_CLEAR = 1, WD_SO_COMPLEMENT = 2, WD_SO_EXCLUDE = 3, WD_SO_INCLUDE = 4,
    WD_SO_INTERSECT = 5, WD_SO_LIST = 6, WD_SO_ONLY = 7, WD_SO_UNDO = 8,
};

struct WdSelectionData : WdItemData {
    std::unique_ptr<WdPos> pos_inp;
    std::int32_t line = 0;
    WdTextList operations;               // names of the active operation buttons
    std::int32_t pending = 0;
    std::int32_t pressed = 0;
    std::int32_t current = 0;
    std::int32_t built = 0;
    std::int32_t inside = 0;
    std::int32_t modified = 0;
    std::int32_t mark_pending = 0;
    WdSelectionData() = default;
    WdSelectionData(const WdSelectionData& other);   // pressed, built and modified cleared
    std::unique_ptr<WdItemData> Clone() const override;
};
// The code of an operation name (exact); 0 for a name not in the table.
int WdSelOperationCode(std::string_view name);
// The Selection's object item: its first promptable child (none).
WdMenuItem* WdSelectionObjectItem(WdMenuItem* selection);
// Performs the pending operation (presses its button); returns the callback result. Line mode
// calls it when the Selection is reached after its object item completed.
int WdSelectionPerform(WdMenuItem* selection);
// True when the Selection is outside parentheses with nothing pending (its input is complete).
bool WdSelectionComplete(WdMenuItem* selection);
// Stores the code of an operation button's operation as its Selection's pressed operation
// (window front end).
void WdSelectionPressed(WdMenuItem* button);
// The values of the last callback's show list as information owned by OWNER, after the heading
// "Available values (selected values are shown in parentheses):"; false when there are none.
bool WdSelectionShowList(std::intptr_t owner);
void WdSelectionSetModified(WdMenuItem* selection, bool modified);
// True while no operation has modified the selection.
bool WdSelectionNothingModified(WdMenuItem* selection);

}  // namespace quillane
