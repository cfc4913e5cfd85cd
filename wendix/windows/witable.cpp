// wendix/windows/witable.cpp: the window side of the two table types built on a list box: the
// Matrix (rows as padded lines, one field per column, the Include, Exclude, Overwrite, Insert
// before, Clear and Help buttons, row entry on Return) and the PFListBox (entry names with their
// values, one value field, value entry on Return), and their help texts.
//
// While the dialog is open the list box holds the rows; the column values are read back from
// its lines when the widths must change and when the dialog reads its values. None of the
// buttons, fields or list events here runs a callback.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/win/controls.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"
#include "wendix/windows/wilist.h"
#include "wendix/windows/wilist_int.h"

namespace quillane {
namespace {

using widialog::window_of;
using widialog::has_window;
using widialog::trim;

// Shared by WiRowText and WiRowCut: a line is cut at the positions where it was put together, so
// both must count the same gap between columns.
constexpr int kColumnGap = 3;

// What the window side keeps for one Matrix beyond its item data. The place of a button in buttons
// is its kWiMx number; matrix_button and WiMatrixButtonItem both rely on that.
struct MatrixWin {
    std::array<WdMenuItem*, 6> buttons{};
    int last = kWiMxInclude;    // include (also after Clear and Exclude), insert or overwrite
    bool overwrite = false;     // an Overwrite moved the selection on to the next row
    bool in_step = false;       // the column values match the list box
    // The widths the lines now in the list box were padded to. They have to change together with
    // those lines, or WiRowCut cuts them in the wrong places.
    std::vector<int> widths;
};

// Both maps are keyed by the address of the item, and mx_win makes an entry at its first use. Code
// that may meet an item of another type, or one not yet known, uses find instead, so that asking
// leaves no empty entry behind.
struct TablesState {
    std::unordered_map<const WdMenuItem*, MatrixWin> matrices;
    // The two widths, names then values, that the lines of a PFListBox were padded to; pf_lines
    // sets them.
    std::unordered_map<const WdMenuItem*, std::vector<int>> pf_widths;
    bool moving_focus = false;   // the row entry moves the focus: its focus events are ignored
};
TablesState state;



WdMatrixData* mx_data(WdMenuItem* item) { return item ? item->Data<WdMatrixData>() : nullptr; }
WdPFListBoxData* pf_data(WdMenuItem* item) { return item ? item->Data<WdPFListBoxData>() : nullptr; }

std::vector<std::string> list_lines(WdMenuItem* item) {
    std::vector<std::string> out;
    const WiWindow list = window_of(item);
    const int n = WiLbCount(list);
    // A negative count from the list box would turn into a huge size in the cast, so it counts as
    // zero here; the loop below then does nothing.
    out.reserve(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) out.push_back(win::ListText(list, i));
    return out;
}

int first_selected(WdMenuItem* item) { return WiLbNextSel(window_of(item), 0); }

// Drops the whole selection first, then selects the one row and scrolls to it. An index outside
// the list leaves nothing selected; include_row uses this when it inserts without a selected row,
// where target + 1 lies past the last row.
void select_only(WdMenuItem* item, int index, int rows) {
    const WiWindow list = window_of(item);
    win::ListSetSel(list, false, -1);
    if (index < 0 || index >= WiLbCount(list)) return;
    win::ListSetSel(list, true, index);
    win::ListSetCurrent(list, index);
    win::ListSetTop(list, WiListScrollTop(WiLbCount(list), rows, index));
}

WdInputFieldData* field_data(WdMenuItem* field) { return field ? field->Data<WdInputFieldData>() : nullptr; }

// Stores the value before showing it, since show_value gets only the item and no text. An empty
// optional stands for no value, as value_entry passes it.
void set_field(WdMenuItem* field, const WdText& value) {
    if (auto* fd = field_data(field)) fd->value = value;
    if (field && field->ops.show_value) field->ops.show_value(field);
}

// The helper items (column fields, buttons, value field) are separate items, so the conditions of
// the table are copied to them at each refresh. Without this they would stay usable while the
// table itself is greyed. The item copied from must not be null.
void give_conditions(const WdMenuItem* from, WdMenuItem* to) {
    if (!to) return;
    to->validate = from->validate;
    to->validation = from->validation;
    to->disabled = from->disabled;
    if (to->ops.refresh) to->ops.refresh(to);
}

// Accepts null because a place in MatrixWin::buttons stays empty until make_buttons has filled it.
void hide_item(WdMenuItem* item) {
    if (item && item->ops.hide) item->ops.hide(item);
}

// ---------------------------------------------------------------- Matrix rows

MatrixWin& mx_win(const WdMenuItem* item) { return state.matrices[item]; }

// Sets the widths anew from the column values as it builds the lines. The lines must therefore go
// into the list box right away, or the old lines there no longer fit the widths used to cut them.
// For values "a", "bcd" in one column the width becomes 3 and both lines are padded to it.
std::vector<std::string> matrix_lines(WdMenuItem* item) {
    auto* d = mx_data(item);
    MatrixWin& w = mx_win(item);
    w.widths.assign(static_cast<std::size_t>(d->columns), 6);
    for (int c = 0; c < d->columns; ++c) w.widths[c] = WiColumnWidth(d->values[c]);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(d->rows));
    std::vector<std::string> row(static_cast<std::size_t>(d->columns));
    for (int r = 0; r < d->rows; ++r) {
        for (int c = 0; c < d->columns; ++c) row[c] = d->values[c][r];
        lines.push_back(WiRowText(row, w.widths));
    }
    return lines;
}

// The list box's lines become the column values.
void matrix_read_back(WdMenuItem* item) {
    auto* d = mx_data(item);
    MatrixWin& w = mx_win(item);
    // Cuts with the widths the lines were built with, so it has to run before matrix_rebuild sets
    // new ones. Trailing blanks of a value are lost on the way, since WiRowCut can't tell them
    // from padding.
    const std::vector<std::string> lines = list_lines(item);
    for (int c = 0; c < d->columns; ++c) d->values[c].clear();
    for (const std::string& l : lines) {
        const std::vector<std::string> cols = WiRowCut(l, w.widths);
        for (int c = 0; c < d->columns; ++c) d->values[c].push_back(c < static_cast<int>(cols.size()) ? cols[c] : "");
    }
    // The row count follows the list box. The capacity grows in steps of 100 until it holds the
    // rows: 101 rows with a capacity of 100 make it 200.
    d->rows = static_cast<int>(lines.size());
    while (d->capacity < d->rows) d->capacity += 100;
}

// Replaces all lines of the list box by lines made from the column values. Anything typed since
// the last read is lost unless matrix_read_back ran before, which is why the widening paths call
// the two in that order.
void matrix_rebuild(WdMenuItem* item) {
    if (auto* d = mx_data(item)) widialog::list_fill(item, d->list, matrix_lines(item));
}

// Every column field reads its value; false when a column has no text.
bool collect(WdMenuItem* item, std::vector<std::string>& texts) {
    // Goes through all columns even after an empty one, so each field has read its value by the
    // end. A field with only blanks counts as empty, which is how the " " set by clear_fields
    // keeps a second Return from entering a blank row.
    auto* d = mx_data(item);
    texts.assign(static_cast<std::size_t>(d->columns), std::string());
    bool all = true;
    for (int c = 0; c < d->columns; ++c) {
        WdMenuItem* f = d->fields[c];
        if (f && f->ops.read_value) f->ops.read_value(f);
        auto* fd = field_data(f);
        const std::string t = fd && fd->value ? *fd->value : std::string();
        if (trim(t).empty()) all = false;
        texts[c] = t;
    }
    return all;
}

void clear_fields(WdMenuItem* item) {
    auto* d = mx_data(item);
    for (int c = 0; c < d->columns; ++c) set_field(d->fields[c], std::string(" "));
}

// True when the texts don't fit the present widths, or when no widths were set yet. With widths
// {4, 6} the texts "12345" and "x" give true, because 5 is more than 4; shorter texts are simply
// padded.
bool widens(const MatrixWin& w, const std::vector<std::string>& texts) {
    if (w.widths.size() != texts.size()) return true;
    for (std::size_t c = 0; c < texts.size(); ++c)
        if (static_cast<int>(texts[c].size()) > w.widths[c]) return true;
    return false;
}

// Adds the fields' texts as a row: after the last one, or before the first selected one when
// insert is set. Nothing happens while a column is empty. Insert without a selection falls back to
// the end of the list.
void include_row(WdMenuItem* item, bool insert) {
    auto* d = mx_data(item);
    MatrixWin& w = mx_win(item);
    std::vector<std::string> texts;
    if (!collect(item, texts)) return;
    const WiWindow list = window_of(item);
    const int n = WiLbCount(list);
    int target = n;
    if (insert) {
        const int sel = first_selected(item);
        if (sel >= 0) target = sel;
    }
    // A row that fits goes straight into the list box, the other rows stay untouched. An empty
    // list takes the longer way even if the text fits, so that the widths follow the new row and
    // not rows cleared before: "ab" then gets width 2.
    if (!widens(w, texts) && n > 0) {
        win::ListInsert(list, target >= n ? -1 : target, WiRowText(texts, w.widths));
    } else {
        // The rows live in the list box, so they are read back with the old widths first; then the
        // new row goes into every column at the same place, and the rebuild pads all lines to the
        // new widths.
        matrix_read_back(item);
        for (int c = 0; c < d->columns; ++c) {
            auto& col = d->values[c];
            col.insert(col.begin() + std::min(target, static_cast<int>(col.size())), texts[c]);
        }
        ++d->rows;
        while (d->capacity < d->rows) d->capacity += 100;
        matrix_rebuild(item);
    }
    // After an insert the row that was selected has moved down by one and stays selected, so rows
    // typed one after another keep their order: with A, B and B selected, inserting X and then Y
    // gives A, X, Y, B. After an include the new last row is selected.
    select_only(item, insert ? target + 1 : target, d->list.height);
    clear_fields(item);
}

// Puts the fields' texts into the one selected row and moves the selection to the next row, so a
// run of rows can be corrected by typing alone. With no row or several rows selected it gives a
// warning and leaves fields and list as they are.
void overwrite_row(WdMenuItem* item) {
    auto* d = mx_data(item);
    MatrixWin& w = mx_win(item);
    const WiWindow list = window_of(item);
    const int selected = WiLbSelCount(list);
    if (selected != 1) {
        WdMsgQueue(selected == 0 ? "Cannot Overwrite: No item is selected\n"
                                 : "Cannot Overwrite: More than one item is selected\n");
        WdMsgFlush(kWdMsgWarning, item->window);
        return;
    }
    std::vector<std::string> texts;
    if (!collect(item, texts)) return;
    // Taken before the lines are changed, because the list may be filled anew below and the index
    // is needed again afterwards to pick the next row.
    const int row = first_selected(item);
    if (widens(w, texts)) {
        matrix_read_back(item);
        for (int c = 0; c < d->columns; ++c) d->values[c][row] = texts[c];
        matrix_rebuild(item);
    } else {
        WiLbReplace(list, row, WiRowText(texts, w.widths));
    }
    // With 5 rows, overwriting row 3 selects row 4 and sets the mark, so the next Return in the
    // last column overwrites row 4. After row 4, the last one, the selection stays there and the
    // mark is cleared.
    if (row + 1 < WiLbCount(list)) {
        select_only(item, row + 1, d->list.height);
        w.overwrite = true;
    } else {
        select_only(item, row, d->list.height);
        w.overwrite = false;
    }
    clear_fields(item);
}

void exclude_rows(WdMenuItem* item) {
    const WiWindow list = window_of(item);
    // The selection is asked for again after each deletion, because the rows below move up: with
    // rows 1 and 2 selected, row 1 goes and the former row 2 is then found at 1. A failed deletion
    // ends the loop, which would otherwise find the same row forever.
    for (int sel = first_selected(item); sel >= 0; sel = first_selected(item))
        if (win::ListDelete(list, sel) < 0) break;
}

// Handles the pushes of the Matrix buttons other than Help. The button's parent leads to the
// Matrix, and its place in the buttons array tells which one it is. The choice is kept in last,
// which row_entry looks at on Return; Exclude and Clear set it back to Include.
void matrix_button(WdMenuItem* button) {
    WdMenuItem* item = button ? button->parent : nullptr;
    if (!mx_data(item) || !has_window(item)) return;
    MatrixWin& w = mx_win(item);
    // Cleared before the action, since any of them can change the lines; the next
    // matrix_read_value then reads the list box instead of relying on the stored values.
    w.in_step = false;
    const auto it = std::find(w.buttons.begin(), w.buttons.end(), button);
    switch (static_cast<int>(it - w.buttons.begin())) {
    case kWiMxInclude:
        w.last = kWiMxInclude;
        include_row(item, false);
        break;
    case kWiMxInsert:
        w.last = kWiMxInsert;
        include_row(item, true);
        break;
    case kWiMxOverwrite:
        w.last = kWiMxOverwrite;
        overwrite_row(item);
        break;
    case kWiMxExclude:
        exclude_rows(item);
        w.last = kWiMxInclude;
        break;
    case kWiMxClear:
        WiLbReset(window_of(item));
        w.last = kWiMxInclude;
        break;
    default:
        return;
    }
    WiRadioFollow(item);
}

// The first selected row cut into columns and set into the column fields.
void fill_fields_from_row(WdMenuItem* item) {
    auto* d = mx_data(item);
    const int sel = first_selected(item);
    if (!d || sel < 0) return;
    // The cut uses the widths of the lines now in the list box. If it yields fewer cells than
    // there are columns, the remaining fields are emptied rather than left with the text of
    // another row.
    const std::vector<std::string> cols = WiRowCut(win::ListText(window_of(item), sel), mx_win(item).widths);
    for (int c = 0; c < d->columns; ++c) set_field(d->fields[c], c < static_cast<int>(cols.size()) ? cols[c] : "");
}

// A row picked alone is put into the column fields, to be overwritten without retyping it.
void matrix_selection_changed(WdMenuItem* item) {
    mx_win(item).in_step = false;
    const int first = first_selected(item);
    // Searching on from first + 1 shows whether a second row is selected. With several rows
    // selected the fields keep what was typed in them.
    if (first >= 0 && WiLbNextSel(window_of(item), first + 1) < 0) fill_fields_from_row(item);
    WiRadioFollow(item);
}

// Fills the fields from the first selected row however many are selected, unlike a plain selection
// change.
void matrix_double_clicked(WdMenuItem* item) {
    mx_win(item).in_step = false;
    fill_fields_from_row(item);
}

// Focus of a column field or a value field: the default push button off while it has it.
void field_focus(WdMenuItem* field) {
    // While row_entry passes the focus from one column field to the next, the default button would
    // be switched on by the loss and off again by the gain; both events are skipped.
    if (state.moving_focus || !field) return;
    WdMenuItem* owner = field->parent;
    // The owner may also be a PFListBox, so the entry is looked up with find; mx_win would create
    // a Matrix entry for it.
    if (auto it = state.matrices.find(owner); it != state.matrices.end()) it->second.in_step = false;
    if (WiEvent().kind == kWiEvFocusGained) {
        WiSetDefaultOff(owner);
        WiClipboardTargetSet(window_of(field));
    } else {
        WiSetDefaultOn(owner);
    }
}

// Reads the field's value strictly; false when it was refused.
bool read_strictly(WdMenuItem* field) {
    // The strict reading flags belong to the whole protocol, not to this field, so they are saved,
    // set for this one reading and put back. A rejection marked earlier by someone else thus
    // survives.
    WdProtocolState& st = WdProtocol();
    const bool old_strict = st.strict_reading, old_rejected = st.value_rejected;
    st.strict_reading = true;
    st.value_rejected = false;
    if (field->ops.read_value) field->ops.read_value(field);
    const bool refused = st.value_rejected;   // before showing: a changed text clears the mark
    st.strict_reading = old_strict;
    st.value_rejected = old_rejected;
    if (field->ops.show_value) field->ops.show_value(field);
    return !refused;
}

// Return in a column field. A refused value stops everything here: no row is entered and the focus
// stays in the field. Otherwise the focus goes on to the next column, and from the last column,
// once the row is handled, back to the first.
void row_entry(WdMenuItem* field) {
    WdMenuItem* item = field ? field->parent : nullptr;
    auto* d = mx_data(item);
    if (!d || !has_window(item)) return;
    MatrixWin& w = mx_win(item);
    w.in_step = false;
    // 1. the field's value
    if (!read_strictly(field)) return;
    // The position of the field gives its column; a field that isn't among the columns gives
    // d->columns and is ignored. With 3 columns, Return in column 1 moves to column 2, and Return
    // in column 2 enters the row and moves to column 0.
    const int c = static_cast<int>(std::find(d->fields.begin(), d->fields.begin() + d->columns, field) -
                                   d->fields.begin());
    if (c >= d->columns) return;
    int next = c + 1;
    // 2. the last column enters the row
    if (c == d->columns - 1) {
        if (w.overwrite) overwrite_row(item);
        else include_row(item, w.last == kWiMxInsert);
        next = 0;
    }
    // 3. the next field
    if (d->columns >= 2 && has_window(d->fields[next])) {
        // The flag has to surround the call closely: SetFocus delivers the focus events before it
        // returns, and field_focus ignores them only while the flag is set.
        state.moving_focus = true;
        win::SetFocus(window_of(d->fields[next]));
        state.moving_focus = false;
    }
}

// ---------------------------------------------------------------- Matrix window operations

void make_buttons(WdMenuItem* item, const WdMatrixData& d) {
    struct ButtonDef {
        int which;
        const char* label;
        const char* tip;
    };
    static const ButtonDef kButtons[] = {
        {kWiMxInclude, "Include", "Include new data"},
        {kWiMxExclude, "Exclude", "Remove selected data"},
        {kWiMxOverwrite, "Overwrite", "Overwrite selected data with new input"},
        {kWiMxInsert, "Insert before", "Insert new input before selected data"},
        {kWiMxClear, "Clear", "Remove all data"},
        {kWiMxHelp, "Help", "Provide a help message"},
    };
    const WiMetrics& m = WiScreenMetrics();
    const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
    const float ratio = static_cast<float>(m.text_row_ratio);
    // The first button row lies below the list box and the column fields, one unit for each field.
    // With lab.y 1, height 5, a ratio of 0.8 and 2 columns, b is 1 + 4 + 2 + 0.5 = 7.5; a label
    // above the list adds another 0.8.
    float b = lab.y + static_cast<float>(d.list.height) * ratio + static_cast<float>(d.columns) + 0.5F;
    if (!d.list.no_label) b += ratio;
    const int hpb_index = WdMenuVarFind("hpb");
    // The distance between the two button rows, taken from the menu variable hpb when it exists
    // and 1.1 otherwise.
    const float hpb = hpb_index >= 0 ? static_cast<float>(WdMenuVarValue(hpb_index)) : 1.1F;
    MatrixWin& w = mx_win(item);
    float x = lab.x;
    for (const ButtonDef& s : kButtons) {
        const bool second_row = s.which >= kWiMxInsert;
        // Insert before starts the second row at the left edge again. This works because the table
        // lists the buttons of the first row before it.
        if (s.which == kWiMxInsert) x = lab.x;
        WdMenuItem* button = WdMenuItemNewDetached(item, WD_IT_PUSHBUTTON, 0);
        if (!button) continue;
        button->label = {s.label};
        button->tip = std::string(s.tip);
        button->pos_lab = WdPosNew(x, second_row ? b + hpb : b);
        WdMenuItemCopyConds(item, button);
        // Help shows the help of the Matrix, so its button gets the same key and callback. It is
        // bound to WiHelpKey below and doesn't reach matrix_button.
        if (s.which == kWiMxHelp) {
            button->help_key = item->help_key;
            button->cbk_hlp = item->cbk_hlp;
        }
        // The step follows the length of the label: "Include" has 7 characters, so with lab.x 1
        // the next button starts at 1 + 7 + 2.5 = 10.5.
        x += static_cast<float>(std::string_view(s.label).size()) + 2.5F;
        w.buttons[static_cast<std::size_t>(s.which)] = button;
        if (button->ops.create) button->ops.create(button);
        WiBindEvent(WiParentWindow(button), button, kWiEvPushed, s.which == kWiMxHelp ? &WiHelpKey : &matrix_button);
    }
}

// Creates the window of a column or value field and binds its events. Both focus events go to
// field_focus, which tells them apart by the kind of the event; what Return does is left to the
// caller.
void bind_field(WdMenuItem* field, WiHandler on_return) {
    if (!field) return;
    if (field->ops.create) field->ops.create(field);
    const WiWindow dialog = WiParentWindow(field);
    WiBindEvent(dialog, field, kWiEvFocusGained, &field_focus);
    WiBindEvent(dialog, field, kWiEvFocusLost, &field_focus);
    WiBindEvent(dialog, field, kWiEvReturn, on_return);
}

// Does nothing when the item already has a window or there is no dialog to put it in. The columns
// are built first because the fields bound further down come from that step. The result is 0 also
// when the list box could not be made.
int matrix_create(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    // 1. the columns and the list box
    WdMatrixBuildColumns(item);
    if (!widialog::list_create(item, d->list, true)) return 0;
    const WiWindow dialog = WiParentWindow(item);
    WiBindEvent(dialog, item, kWiEvSelChanged, &matrix_selection_changed);
    WiBindEvent(dialog, item, kWiEvDoubleClicked, &matrix_double_clicked);
    // 2. the column fields, 3. the buttons below them: Tab goes as the eye reads the dialog
    for (int c = 0; c < d->columns; ++c) bind_field(d->fields[c], &row_entry);
    make_buttons(item, *d);
    return 0;
}

// The fields and buttons are items of their own and have to be hidden one by one besides the list
// box.
int matrix_hide(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return 0;
    for (WdMenuItem* b : mx_win(item).buttons) hide_item(b);
    for (int c = 0; c < d->columns; ++c) hide_item(d->fields[c]);
    widialog::list_hide_controls(item, d->list);
    return 0;
}

// Passes the present conditions of the Matrix to its buttons and fields and shows the list box, or
// hides the whole group when the item is no longer visible.
int matrix_refresh(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d || !item->window) return 0;
    if (!WdItemIsVisible(item)) return matrix_hide(item);
    MatrixWin& w = mx_win(item);
    w.in_step = false;
    for (WdMenuItem* b : w.buttons) give_conditions(item, b);
    for (int c = 0; c < d->columns; ++c) give_conditions(item, d->fields[c]);
    widialog::list_show_controls(item, d->list, WdItemIsSensitive(item));
    return 0;
}

// The lines are made from the column values here, so the two agree afterwards and in_step may be
// set.
int matrix_show_value(WdMenuItem* item) {
    if (!mx_data(item) || !has_window(item)) return 0;
    matrix_rebuild(item);
    mx_win(item).in_step = true;
    return 0;
}

// Reads the list box only after an event that may have changed it. Values that were just shown are
// kept as they are, including trailing blanks that a trip through the lines would remove: "ab  "
// would come back as "ab".
int matrix_read_value(WdMenuItem* item) {
    if (!mx_data(item) || !has_window(item)) return 0;
    MatrixWin& w = mx_win(item);
    if (!w.in_step) matrix_read_back(item);
    w.in_step = true;
    return 0;
}

bool matrix_help_text(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return false;
    WdMsgQueue(d->columns < 2 ? std::string("Matrix with 1 column\n")
                              : "Matrix with " + std::to_string(d->columns) + " columns\n");
    WdMsgQueue("\n");
    static const char* const kLines[] = {
        "A matrix has a fixed number of columns and any number of rows. You may",
        "include, insert, overwrite or exclude rows in the matrix by typing",
        "<Return> in the last input field or by pushing any of the buttons:",
        "   Exclude        Exclude the selected row(s). NOTE: You cannot get",
        "                  them back. There is no Undo facility here.",
        "   Include        Include the value in the input field(s) after the",
        "                  last row.",
        "   Insert before  Insert the value in the input field(s) before the",
        "                  first selected row.",
        "   Overwrite      Overwrite the selected row with the value in the",
        "                  input field(s).",
        "   Clear          Clear the contents of the matrix.",
        "Click on the scrollbar or drag it with the mouse to see hidden parts",
        "of the list.",
        "Click on a row to select it. Doubleclick on a row to transfer the row",
        "to the input field(s). Edit the value(s) in the input field(s) and",
        "transfer the value(s) to the highlighted row in the box by typing:",
        "<Return> in the bottom field, or by pushing a button. When typing",
        "<Return> in the bottom field, the last used of the Include, Insert",
        "before and Overwrite buttons will be used. Note that the default",
        "pushbutton in the dialogbox will NOT be activated from the input",
        "field(s) belonging to the matrix.",
        "Several rows can be selected and excluded from the matrix at the same",
        "time. To select a series of rows and deselect all other rows, click on",
        "a row and drag the pointer through the list. When the mouse button is",
        "released, the highlighted rows are selected and all other rows are",
        "deselected. To add/remove individual rows to/from the selection, press",
        "and hold the <Ctrl> key while clicking or clicking and dragging, as",
        "described above. To add all rows between the start point of the selec-",
        "tion and another row, press and hold the <Shift> key while clicking on",
        "the last row. All rows between the two are added to the selection.",
    };
    int n = 0;
    for (const char* line : kLines) {
        WdMsgQueue(std::string(line) + "\n");
        ++n;
        // The blank lines between the paragraphs are placed by line count, so these numbers must
        // be moved along when lines are added to or taken from kLines.
        if (n == 3 || n == 12 || n == 14 || n == 22) WdMsgQueue("\n");
    }
    return true;
}

// ---------------------------------------------------------------- PFListBox

std::vector<std::string> pf_lines(WdMenuItem* item) {
    // Builds one line for each name with its value and, like matrix_lines, sets the stored widths
    // on the way. Without a value for every name there are no lines at all.
    auto* d = pf_data(item);
    if (!d || d->values.size() != d->names.size()) return {};
    std::vector<int>& widths = state.pf_widths[item];
    widths = {WiColumnWidth(d->names), WiColumnWidth(d->values)};
    std::vector<std::string> lines;
    lines.reserve(d->names.size());
    for (std::size_t i = 0; i < d->names.size(); ++i) lines.push_back(WiRowText({d->names[i], d->values[i]}, widths));
    return lines;
}

void pf_rebuild(WdMenuItem* item) {
    auto* d = pf_data(item);
    // The sizes are checked before the fill, since pf_lines would answer a mismatch with no lines
    // and the list box would be emptied.
    if (!d || !has_window(item) || d->values.size() != d->names.size()) return;
    widialog::list_fill(item, d->list, pf_lines(item));
}

// The lines' second columns become the values when there is a line for every entry name.
void pf_read_back(WdMenuItem* item) {
    auto* d = pf_data(item);
    const std::vector<std::string> lines = list_lines(item);
    // With another number of lines the values can't be matched to the names, so the old values
    // stay.
    if (lines.size() != d->names.size()) return;
    const std::vector<int>& widths = state.pf_widths[item];
    d->values.clear();
    for (const std::string& l : lines) {
        const std::vector<std::string> cols = WiRowCut(l, widths);
        // A value with no text becomes a single blank, so each name keeps an entry in values and
        // the two lists stay equally long.
        d->values.push_back(cols.size() >= 2 && !cols[1].empty() ? cols[1] : std::string(" "));
    }
}

void pf_selection_changed(WdMenuItem* item) { WiRadioFollow(item); }

void pf_double_clicked(WdMenuItem* item) {
    auto* d = pf_data(item);
    const int sel = WiLbGetCur(window_of(item));
    if (!d || sel < 0) return;
    const std::vector<std::string> cols = WiRowCut(win::ListText(window_of(item), sel), state.pf_widths[item]);
    set_field(d->field, cols.size() >= 2 ? trim(cols[1]) : std::string());
}

// Return in the value field: puts the text into the current line, moves on to the next line and
// empties the field. A blank text changes nothing but still moves on, so Return alone steps
// through the list. Without a current line the first one is used.
void value_entry(WdMenuItem* field) {
    WdMenuItem* item = field ? field->parent : nullptr;
    auto* d = pf_data(item);
    if (!d || !has_window(item)) return;
    const WiWindow list = window_of(item);
    const int count = WiLbCount(list);
    // 1. the line and the field's text
    int a = WiLbGetCur(list);
    if (a < 0) a = 0;
    if (field->ops.read_value) field->ops.read_value(field);
    auto* fd = field_data(field);
    const std::string text = fd && fd->value ? *fd->value : std::string();
    // 2. into the line (all lines again when the value column must widen)
    if (!trim(text).empty() && a < count && a < static_cast<int>(d->names.size())) {
        const std::vector<int>& widths = state.pf_widths[item];
        // A text longer than the value column needs all lines padded anew. With a width of 4,
        // "12345" takes this way: read back with the old widths, change the one value, rebuild.
        // Shorter texts replace only their own line.
        if (widths.size() < 2 || static_cast<int>(text.size()) > widths[1]) {
            pf_read_back(item);
            // Checked again because pf_read_back leaves the values alone when the line count
            // differs, and they may then be shorter than a.
            if (a < static_cast<int>(d->values.size())) d->values[static_cast<std::size_t>(a)] = text;
            pf_rebuild(item);
        } else {
            WiLbReplace(list, a, WiRowText({d->names[static_cast<std::size_t>(a)], text}, widths));
        }
    }
    // 3. the next line, wrapping to the first
    if (count > 0) {
        win::ListSetCurrent(list, (a + 1) % count);
        win::ListSetTop(list, WiListScrollTop(count, d->list.height, (a + 1) % count));
    }
    set_field(field, std::nullopt);
}

// The same order as in matrix_create: the value field is built before it is bound, and an item
// that already has a window is left alone. This table works with one current line instead of a set
// of selected rows.
int pf_create(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    WdPFListBoxBuildField(item);
    if (!widialog::list_create(item, d->list, false)) return 0;
    const WiWindow dialog = WiParentWindow(item);
    WiBindEvent(dialog, item, kWiEvSelChanged, &pf_selection_changed);
    WiBindEvent(dialog, item, kWiEvDoubleClicked, &pf_double_clicked);
    bind_field(d->field, &value_entry);
    return 0;
}

int pf_hide(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d) return 0;
    hide_item(d->field);
    widialog::list_hide_controls(item, d->list);
    return 0;
}

int pf_refresh(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d || !item->window) return 0;
    if (!WdItemIsVisible(item)) return pf_hide(item);
    give_conditions(item, d->field);
    widialog::list_show_controls(item, d->list, WdItemIsSensitive(item));
    return 0;
}

int pf_show_value(WdMenuItem* item) {
    auto* d = pf_data(item);
    // An item without names keeps what its list box shows; pf_show_list, in contrast, also empties
    // the list when names and values are both empty.
    if (d && !d->names.empty()) pf_rebuild(item);
    return 0;
}

int pf_show_list(WdMenuItem* item) {
    pf_rebuild(item);
    return 0;
}

int pf_read_value(WdMenuItem* item) {
    if (pf_data(item) && has_window(item)) pf_read_back(item);
    return 0;
}

bool pf_help_text(WdMenuItem* item) {
    auto* d = pf_data(item);
    if (!d) return false;
    WdMsgQueue("Giving values to a list of items\n");
    WdMsgQueue("\n");
    static const char* const kLines[] = {
        "The selected item is highlighted. Click on the scrollbar or drag it",
        "with the mouse to see hidden parts of the list. ",
        " ",
        "The first (left) part of the list is a prompt. The second part can be",
        "changed using the input field below the box. ",
        " ",
        "Click on an item to select it. Doubleclick on an item to transfer the",
        "value to the input field. Edit the value in the input field and",
        "transfer it to the highlighted entry in the box by typing: <Return>.",
        "The next value in the box will then be highlighted, wrapping around to",
        "the first item if necessary. Note that the default pushbutton will NOT",
        "be activated from this input field. ",
    };
    for (const char* line : kLines) WdMsgQueue(std::string(line) + "\n");
    if (d->field) WiInputFieldHelpText(d->field);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- row texts

std::string WiRowText(const std::vector<std::string>& columns, const std::vector<int>& widths) {
    // Pads each text to its width and puts the gap between columns: {"a", "bcd"} with widths {3,
    // 3} gives "a", 5 blanks, "bcd". A text longer than its width isn't cut and would push the
    // later columns to the right, so callers check the widths first. A missing width counts as 0.
    std::string out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c) out.append(kColumnGap, ' ');
        out += columns[c];
        const int w = c < widths.size() ? widths[c] : 0;
        if (static_cast<int>(columns[c].size()) < w) out.append(static_cast<std::size_t>(w) - columns[c].size(), ' ');
    }
    return out;
}

// The reverse of WiRowText, one cell for each width: with widths {3, 3} the cells start at 0 and
// 6. Trailing blanks are dropped as padding, leading ones stay. A line that ends early gives empty
// cells, so the result has as many cells as there are widths.
std::vector<std::string> WiRowCut(std::string_view line, const std::vector<int>& widths) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::size_t w = static_cast<std::size_t>(std::max(0, widths[c]));
        std::string cell = at < line.size() ? std::string(line.substr(at, w)) : std::string();
        const auto end = cell.find_last_not_of(' ');
        cell.resize(end == std::string::npos ? 0 : end + 1);
        out.push_back(cell);
        at += w + kColumnGap;
    }
    return out;
}

// The length of the longest text; a column without any text gets 6, so an empty table still has
// columns of some width.
int WiColumnWidth(const std::vector<std::string>& texts) {
    std::size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    return longest == 0 ? 6 : static_cast<int>(longest);
}

// Null for an unknown Matrix, for a number outside 0 to 5 and for a button that hasn't been made.
WdMenuItem* WiMatrixButtonItem(const WdMenuItem* matrix, int which) {
    auto it = state.matrices.find(matrix);
    if (it == state.matrices.end() || which < 0 || which >= 6) return nullptr;
    return it->second.buttons[static_cast<std::size_t>(which)];
}

std::vector<int> WiMatrixWidths(const WdMenuItem* matrix) {
    auto it = state.matrices.find(matrix);
    return it == state.matrices.end() ? std::vector<int>{} : it->second.widths;
}

bool WiMatrixOverwriteMark(const WdMenuItem* matrix) {
    auto it = state.matrices.find(matrix);
    return it != state.matrices.end() && it->second.overwrite;
}

bool WiMatrixInStep(const WdMenuItem* matrix) {
    auto it = state.matrices.find(matrix);
    return it != state.matrices.end() && it->second.in_step;
}

namespace widialog {

// Not a plain query: both branches also set the stored widths of the item, which must go on
// matching the lines in its list box.
std::vector<std::string> table_lines(WdMenuItem* item) {
    if (mx_data(item)) return matrix_lines(item);
    return pf_lines(item);
}

// Connects an item to the functions above by its type; other types are left unchanged. Only the
// PFListBox gets show_list, as its names can be shown anew apart from its values.
void table_ops(WdMenuItem* item) {
    WdItemOps& o = item->ops;
    switch (item->type) {
    case WD_IT_MATRIX:
        WiSetHelpText(WD_IT_MATRIX, &matrix_help_text);
        o.create = &matrix_create;
        o.refresh = &matrix_refresh;
        o.hide = &matrix_hide;
        o.show_value = &matrix_show_value;
        o.read_value = &matrix_read_value;
        break;
    case WD_IT_PFLISTBOX:
        WiSetHelpText(WD_IT_PFLISTBOX, &pf_help_text);
        o.create = &pf_create;
        o.refresh = &pf_refresh;
        o.hide = &pf_hide;
        o.show_value = &pf_show_value;
        o.read_value = &pf_read_value;
        o.show_list = &pf_show_list;
        break;
    default:
        break;
    }
}

// Nothing else here removes entries from the maps. A new item at the address of a deleted one
// would otherwise find the old widths and pointers to old buttons.
void forget_tables() { state = TablesState{}; }

}  // namespace widialog
}  // namespace quillane
