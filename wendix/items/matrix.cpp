// wendix/items/matrix.cpp: the Matrix: a table of up to ten typed columns, each exchanged with
// the application as one vector under its own Ident, edited in line mode row by row with the
// actions EXCLUDE, INCLUDE, INSERT-BEFORE, OVERWRITE, ONLY, LIST and, for one column, GROUP.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "wendix/items/selint.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/typeset.h"
#include "wendix/linemode/journal.h"
#include "wendix/services/help.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;
using namespace seltypes;

// The copy takes over the rows and the whole input state but starts with null fields, because
// those items belong to the source matrix. mx_copy fills them with copies of its own.
WdMatrixData::WdMatrixData(const WdMatrixData& o)
    : list(o.list), columns(o.columns), types(o.types), bounds(o.bounds), rows(o.rows),
      capacity(o.capacity), values(o.values), fields{}, length(o.length), width(o.width),
      action(o.action), default_action(o.default_action), action_required(o.action_required),
      group(o.group), from(o.from), to(o.to), step(o.step), position_expected(o.position_expected),
      position(o.position), column(o.column), row(o.row), outside(o.outside),
      mark_pending(o.mark_pending) {
    // The flag is carried over explicitly, whatever the copy of list does with it. With it set,
    // WdMatrixBuildColumns returns at once, so a prepared copy gets its fields from mx_copy and
    // not from a rebuild.
    list.prepared = o.list.prepared;
}

std::unique_ptr<WdItemData> WdMatrixData::Clone() const { return std::make_unique<WdMatrixData>(*this); }

// The tables are indexed by the action code itself, so their order must follow the codes from 0 to
// 5. A code outside that range gives the question marks instead of reading past the table.
std::string WdMatrixActionWord(int action, bool upper) {
    static const char* const kUpper[] = {"INITIAL", "EXCLUDE", "INCLUDE", "INSERT", "ONLY", "OVERWRITE"};
    static const char* const kMixed[] = {"Initial", "Exclude", "Include", "Insert", "Only", "Overwrite"};
    if (action < 0 || action > 5) return "???????";
    return upper ? kUpper[action] : kMixed[action];
}

namespace {

// These are the attributes that mx_get and mx_set leave to the shared handlers. An attribute with
// a case of its own in those two switches does not belong here.
const CodeSet kMatrixCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKACC, WD_A_CBKHLP, WD_A_DEFAULT, WD_A_HELPKEY,
           WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_JNLNEWLINE, WD_A_POSLAB,
           WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});

// The words of the action language, in the order of their codes' lookup table.
const WdTextList kWords = {"Exclude", "Include", "INSERT-BEFORE", "Only", "Overwrite", "List", "Group"};
// Entry i gives the action of word i in kWords, so both tables must change together. List and
// Group have negative codes because they are commands that are never stored in d.action. Group
// must stay last, since action_lookup leaves it out by dropping the final word.
const int kWordAction[] = {WD_MA_EXCLUDE, WD_MA_INCLUDE, WD_MA_INSERT, WD_MA_ONLY, WD_MA_OVERWRITE, -1, -2};
constexpr int kList = -1;
constexpr int kGroup = -2;

WdMatrixData* mx_data(WdMenuItem* item) { return item ? item->Data<WdMatrixData>() : nullptr; }

WdMenuItem* mx_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_MATRIX);
    if (!item) return nullptr;
    item->data = std::make_unique<WdMatrixData>();
    item->ops.item_to_ai = &MatrixItemToAi;
    item->ops.ai_to_item = &MatrixAiToItem;
    // Forgetting the value drops the rows but keeps the column fields and the capacity. The row
    // count must be reset together with the vectors, because the row functions index each column
    // up to d.rows.
    item->ops.forget_value = [](WdMenuItem* it) {
        if (auto* d = mx_data(it)) {
            for (auto& col : d->values) col.clear();
            d->rows = 0;
        }
        return 0;
    };
    return item;
}

// The plain copy brings the matrix data without column fields, so each existing field is copied
// here and its parent set to the new item. Slots without a field in the source stay null.
WdMenuItem* mx_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    auto* src = source->Data<WdMatrixData>();
    auto* d = mx_data(item);
    if (!d || !src) return item;
    for (int c = 0; c < kWdMatrixMaxColumns; ++c) {
        if (!src->fields[c]) continue;
        d->fields[c] = WdMenuItemCopy(src->fields[c], nullptr);
        if (d->fields[c]) d->fields[c]->parent = item;
    }
    return item;
}

// The words are applied from left to right, so a later action word replaces an earlier one. An
// unknown or ambiguous word ends the loop with 0, and the words before it have then already taken
// effect.
int mx_set_action(WdMatrixData& d, const WdTextList& words) {
    static const WdTextList kAttrWords = {"ONLY", "INCLUDE", "EXCLUDE", "INSERT", "OVERWRITE",
                                          "REQUIRED", "NONE"};
    static const int kCodes[] = {WD_MA_ONLY, WD_MA_INCLUDE, WD_MA_EXCLUDE, WD_MA_INSERT, WD_MA_OVERWRITE};
    for (const std::string& w : words) {
        int i = WdAbbrevLookup(kAttrWords, w);
        if (i < 0) return 0;
        // The first five entries of kAttrWords are actions and line up with kCodes. Entry 5,
        // REQUIRED, only sets the flag, while NONE also removes the default, so the user has to
        // name an action.
        if (i < 5) d.default_action = kCodes[i];
        else if (i == 5) d.action_required = 1;
        else {
            d.default_action = WD_MA_NONE;
            d.action_required = 1;
        }
    }
    return 1;
}

int mx_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = mx_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_ACTION: v = WdAttrValue::Int(d->default_action); return 1;
        case WD_A_BOUNDS:
            v = d->bounds.empty() ? WdAttrValue{} : WdAttrValue::BndsList(d->bounds);
            return 1;
        case WD_A_LENGTH: v = WdAttrValue::Int(d->length); return 1;
        case WD_A_WIDTH: v = WdAttrValue::Int(d->width); return 1;
        case WD_A_TYPE: {
            WdTextList t;
            // The type codes go out as one text for each slot, the form that mx_set reads back.
            // The integer member also carries the first column's code for a caller that wants a
            // single number.
            for (int x : d->types) t.push_back(std::to_string(x));
            v = WdAttrValue::List(t);
            v.integer = d->types[0];
            return 1;
        }
        case WD_A_HEIGHT: case WD_A_NOLABEL: case WD_A_POSINP: return list_part_get(d->list, code, v);
        default: return get_common_if(kMatrixCommon, item, code, v);
    }
}

int mx_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = mx_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_ACTION: {
            WdTextList words;
            return list_value(v, words) ? mx_set_action(*d, words) : 0;
        }
        case WD_A_BOUNDS:
            if (v.kind != WdAttrValue::kBounds) return 0;
            d->bounds = v.Intervals();   // one interval per column, in column order
            return 1;
        case WD_A_LENGTH: return int_value(v, d->length) ? 1 : 0;
        case WD_A_WIDTH: return int_value(v, d->width) ? 1 : 0;
        case WD_A_TYPE: {
            // ten codes as texts (the menu loader's form), or one code for the first column
            if (v.kind == WdAttrValue::kTextList && !v.list.empty()) {
                // Texts beyond the number of type slots are ignored. A shorter list changes only
                // the leading columns and leaves the other types as they were.
                for (std::size_t i = 0; i < v.list.size() && i < d->types.size(); ++i) {
                    std::int32_t t = 0;
                    if (!WdTextReadInt(v.list[i], t) || t < 1 || t > 7) return 0;
                    d->types[i] = t;
                }
                return 1;
            }
            if (v.integer < 1 || v.integer > 7) return 0;
            d->types[0] = v.integer;
            return 1;
        }
        case WD_A_HEIGHT: case WD_A_NOLABEL: case WD_A_POSINP: return list_part_set(item, d->list, code, v);
        default: return set_common_if(kMatrixCommon, item, code, v);
    }
}

// ---------------------------------------------------------------- rows

bool cell_matches(int type, const std::string& cell, const std::string& want) {
    // A pattern is tried before the type is looked at, so wildcards work on numeric columns too.
    // Real and Double cells are compared as numbers, so 1.5 matches 1.50, and text that cannot be
    // read as a number matches nothing. The remaining types, Integer included, are compared as
    // trimmed text without regard to case.
    if (WdHasWildcard(want)) return WdWildMatch(want, cell, false);
    if (type == WD_FT_REAL) {
        float a = 0, b = 0;
        return WdTextReadReal(cell, a) && WdTextReadReal(want, b) && a == b;
    }
    if (type == WD_FT_DOUBLE) {
        double a = 0, b = 0;
        return WdTextReadDouble(cell, a) && WdTextReadDouble(want, b) && a == b;
    }
    return WdTextEqualNoCase(trim_blanks(cell), trim_blanks(want));
}

std::vector<int> match_rows(const WdMatrixData& d, const WdTextList& row) {
    std::vector<int> hits;
    for (int r = 0; r < d.rows; ++r) {
        bool all = true;
        for (int c = 0; c < d.columns && all; ++c)
            all = cell_matches(d.types[c], d.values[c][r], row[c]);
        if (all) hits.push_back(r);
    }
    return hits;
}

// The place is one-based: 0 or a number past the last row appends, and otherwise the new row takes
// that place and the rest move down. With 3 rows and at = 2 the new row becomes row 2 and the old
// row 2 becomes row 3.
void insert_row(WdMatrixData& d, int at, const WdTextList& row) {
    // Capacity grows in steps of 100 as soon as the rows reach it, so a matrix with capacity 0
    // goes to 100 on its first row.
    if (d.rows >= d.capacity) d.capacity += 100;
    for (int c = 0; c < d.columns; ++c) {
        auto& col = d.values[c];
        if (at == 0 || at > d.rows) col.push_back(row[c]);
        else col.insert(col.begin() + (at - 1), row[c]);
    }
    // The count is raised only after the loop, because the test for appending compares with the
    // old count and must give the same answer for each column.
    ++d.rows;
}

// The index is zero-based here, unlike the place given to insert_row and d.position, and it must
// name an existing row. The same index is erased from each column so that the columns keep equal
// length.
void remove_row(WdMatrixData& d, int r) {
    for (int c = 0; c < d.columns; ++c) d.values[c].erase(d.values[c].begin() + r);
    --d.rows;
}

void clear_rows(WdMatrixData& d) {
    for (auto& col : d.values) col.clear();
    d.rows = 0;
}

std::string row_text(const WdTextList& row) {
    std::string s;
    for (const std::string& v : row) s += "   " + v;
    return s;
}

// Applies one complete row to the matrix. While a position is expected the row only points at an
// existing one; otherwise it is data for the current action, or for the default action when none
// has been chosen.
int apply_row(WdMenuItem* item, WdMatrixData& d, const WdTextList& row) {
    if (d.position_expected) {
        std::vector<int> hits = match_rows(d, row);
        // Exactly one row must match, since the following rows are placed relative to it. On a
        // rejection position_expected stays set, so the next row typed is again taken as the one
        // to locate.
        if (hits.size() != 1) {
            WdMsgQueue(std::string(hits.empty() ? "Cannot match:" : "Ambiguous match:") + row_text(row) + "\n");
            if (hits.empty()) WdMsgFlush(kWdMsgWarning, item->window);
            return WD_TTY_REJECTED;
        }
        // The position is stored one-based, which leaves 0 free to mean that no row is located and
        // that new rows go to the bottom.
        d.position = hits.front() + 1;
        d.position_expected = 0;
        return WD_TTY_MORE;
    }
    switch (d.action != WD_MA_NONE ? d.action : d.default_action) {
        case WD_MA_EXCLUDE: {
            std::vector<int> hits = match_rows(d, row);
            // The hits are removed from the last to the first, so the indices still to come stay
            // valid. Removing rows 1 and 3 in ascending order would shift the old row 3 to place 2
            // before its turn.
            for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
                remove_row(d, *it);
                // A removal at or above the located row moves the position up with the contents.
                // With position 3, removing row 1 gives position 2, which is still the same row.
                if (d.position > 0 && *it + 1 <= d.position) --d.position;
            }
            break;
        }
        case WD_MA_INSERT:
            insert_row(d, d.position, row);
            // The located row has moved down by one, and the position follows it. With position 2
            // the first new row takes place 2 and the next one place 3, so a series ends up before
            // the located row in the order typed.
            if (d.position > 0) ++d.position;
            break;
        case WD_MA_ONLY:
            clear_rows(d);
            insert_row(d, 0, row);
            // The action changes to INCLUDE after the first row. If it stayed ONLY, each further
            // row of a series in parentheses would clear the one before it.
            d.action = WD_MA_INCLUDE;
            d.position = 0;
            break;
        case WD_MA_OVERWRITE:
            // Without a row left to overwrite the new row is appended, and the action becomes
            // INCLUDE so that the rows after it are appended as well.
            if (d.position == 0 || d.position > d.rows) {
                insert_row(d, 0, row);
                d.action = WD_MA_INCLUDE;
                d.position = 0;
            } else {
                for (int c = 0; c < d.columns; ++c) d.values[c][d.position - 1] = row[c];
                // Each overwrite moves on to the next row. With 3 rows and position 3 the last row
                // is replaced, the position becomes 4, and the action turns into INCLUDE at the
                // bottom.
                if (++d.position > d.rows) {
                    d.position = 0;
                    d.action = WD_MA_INCLUDE;
                }
            }
            break;
        // INCLUDE arrives here. Its position is normally 0, because set_action and the switches
        // from ONLY and OVERWRITE reset it, and insert_row then appends.
        default: insert_row(d, d.position, row); break;
    }
    return WD_TTY_MORE;
}

// ---------------------------------------------------------------- listing

// The width of a column: its longest value, 6 when all are empty, 2 more for Text.
int column_width(const WdMatrixData& d, int c, const std::vector<std::string>& shown) {
    int w = 0;
    for (const std::string& s : shown) w = std::max(w, static_cast<int>(s.size()));
    // The stored values are tested rather than the shown texts, because an empty value may be
    // shown as a quoted blank and would then count as 3 characters.
    bool all_empty = std::all_of(d.values[c].begin(), d.values[c].end(),
                                 [](const std::string& v) { return trim_blanks(v).empty(); });
    if (all_empty) w = 6;
    if (d.types[c] == WD_FT_TEXT) w += 2;
    return w;
}

std::string pad(std::string s, int w) {
    if (static_cast<int>(s.size()) < w) s.append(static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

void list_contents(WdMenuItem* item, WdMatrixData& d) {
    if (d.rows == 0) {
        WdMsgQueue("No values have been entered.\n");
        WdMsgFlush(kWdMsgInfo, item->window);
        return;
    }
    // The texts are prepared for all columns first, since the widths must be known before the
    // first line can be padded.
    std::vector<std::vector<std::string>> shown(static_cast<std::size_t>(d.columns));
    std::vector<int> widths;
    for (int c = 0; c < d.columns; ++c) {
        for (const std::string& v : d.values[c]) {
            std::string t = trim_blanks(v);
            // A blank value is shown as a quoted blank instead of a gap, and a value with a blank
            // inside is quoted, so that it is not read as two columns.
            shown[c].push_back(t.empty() ? "' '" : (t.find(' ') != std::string::npos ? "'" + t + "'" : t));
        }
        // Label 0 belongs to the matrix itself, so column c has label c + 1. A missing label gives
        // an empty heading, and the column is at least as wide as its label.
        std::string label = c + 1 < static_cast<int>(item->label.size()) ? item->label[c + 1] : "";
        widths.push_back(std::max(column_width(d, c, shown[c]), static_cast<int>(label.size())));
    }
    WdTextList lines;
    std::string head;
    for (int c = 0; c < d.columns; ++c) {
        std::string label = c + 1 < static_cast<int>(item->label.size()) ? item->label[c + 1] : "";
        head += (c ? "   " : "") + pad(label, widths[c]);
    }
    lines.push_back(head);
    for (int r = 0; r < d.rows; ++r) {
        std::string line;
        for (int c = 0; c < d.columns; ++c) line += (c ? "   " : "") + pad(shown[c][r], widths[c]);
        lines.push_back(line);
    }
    WdMsgList(lines);
    WdMsgFlush(kWdMsgInfo, item->window);
}

// ---------------------------------------------------------------- line-mode input

int field_input(WdMenuItem* field, WdTtyToken& t, std::string& value) {
    const WdItemTypeModule* m = WdItemTypeFind(WD_IT_INPUTFIELD);
    // Reading and checking a value is left to the column's own input field. A column without a
    // field, or a missing input function, rejects the token, and the value is only filled in when
    // the field reports completion.
    if (!field || !m || !m->input) return WD_TTY_REJECTED;
    WdMenuItem* handed = nullptr;
    int r = m->input(field, t, handed);
    if (r == WD_TTY_COMPLETE) value = WdItemGetTextValue(field).value_or(std::string());
    return r;
}

void make_current(WdMenuItem* item, WdMatrixData& d) {
    // Fixes the action for a value typed without an action word: the default action, or INCLUDE
    // when there is no default. It is journalled by name, and nothing happens when an action is
    // already in effect.
    if (d.action != WD_MA_NONE) return;
    d.action = d.default_action != WD_MA_NONE ? d.default_action : WD_MA_INCLUDE;
    WdJnlAdd(WD_JK_NAME, WdMatrixActionWord(d.action, true), item);
}

// Sets the action of word i of kWords; the result.
int set_action(WdMenuItem* item, WdMatrixData& d, int i, WdTtyToken& t) {
    int code = kWordAction[i];
    // LIST only shows the contents, so the action, the position and any locating in progress stay
    // as they were.
    if (code == kList) {
        list_contents(item, d);
        t.raw.clear();
        return WD_TTY_MORE;
    }
    if (code == kGroup) {
        // The group starts at stage 1, waiting for FROM, and group_input moves it on to TO and
        // STEP. The values are then applied under the current action, which is why one has to be
        // fixed here.
        d.group = 1;
        t.raw = "GROUP";
        make_current(item, d);
        return WD_TTY_MORE;
    }
    // INSERT-BEFORE and OVERWRITE need an existing row to point at, so an empty matrix refuses
    // them before the action changes.
    if ((code == WD_MA_INSERT || code == WD_MA_OVERWRITE) && d.rows == 0) {
        WdMsgQueue("Cannot select a value, there is none available.\n");
        return WD_TTY_REJECTED;
    }
    d.action = code;
    // The raw text becomes the full word even when an abbreviation was typed. INSERT-BEFORE is
    // spelled out because WdMatrixActionWord gives only INSERT for that code.
    t.raw = code == WD_MA_INSERT ? "INSERT-BEFORE" : WdMatrixActionWord(code, true);
    switch (code) {
        case WD_MA_EXCLUDE: d.position_expected = 0; break;
        case WD_MA_INCLUDE: d.position_expected = 0; d.position = 0; break;
        case WD_MA_ONLY: d.position_expected = 0; d.position = 1; break;
        // INSERT-BEFORE and OVERWRITE take the next complete row as the one to locate. The rows
        // after it are the data.
        default: d.position_expected = 1; break;
    }
    return WD_TTY_MORE;
}

// The index in kWords of an action word: -1 ambiguous, -2 none.
int action_lookup(const WdMatrixData& d, std::string_view text, bool with_group) {
    // Group is the last word, so leaving it out does not shift the indices of the others in
    // kWordAction. It is offered only for a single column, and not while a row is being located.
    WdTextList words(kWords.begin(), kWords.end() - 1);
    if (with_group && d.columns == 1 && !d.position_expected) words.push_back(kWords.back());
    return WdAbbrevLookup(words, text);
}

int take_value(WdMenuItem* item, WdMatrixData& d, const std::string& value);

int group_values(WdMenuItem* item, WdMatrixData& d) {
    double lo = d.from, hi = d.to, step = d.step;
    // A descending group is turned round and applied in ascending order. FROM 10 TO 4 STEP -3
    // becomes lo 4, hi 10 and step 3, which gives 4, 7 and 10. group_input has made sure that the
    // step has the sign of TO minus FROM, so the step used here is positive.
    if (d.to < d.from) {
        lo = d.to;
        hi = d.from;
        step = -d.step;
    }
    // The small margin keeps the TO value when rounding lifts it slightly. FROM 0 TO 0.3 STEP 0.1
    // reaches 0.30000000000000004 at k = 3, which a plain comparison with 0.3 would drop.
    const double end = hi + std::fabs(step) * 1e-6;
    // Each value is computed from the start and not from the one before, so rounding errors do not
    // add up. The loop limit caps a group at one million values.
    for (long k = 0; k < 1000000; ++k) {
        double v = lo + static_cast<double>(k) * step;
        if (!(v < end)) break;
        // An Integer column cuts off the fraction, so FROM 1 TO 2 STEP 0.5 gives 1, 1 and 2.
        std::string text = d.types[0] == WD_FT_INTEGER ? std::to_string(static_cast<long long>(std::trunc(v)))
                                                       : WdDoubleToText(v);
        // Each value is applied as a row of its own. With ONLY the first value clears the matrix
        // and apply_row changes to INCLUDE, so the rest of the group is kept.
        apply_row(item, d, {text});
    }
    d.group = 0;
    // Outside parentheses the group is a complete specification and ends the input. Inside them
    // the action stays in effect for the next one.
    if (d.outside) {
        d.action = WD_MA_NONE;
        return WD_TTY_COMPLETE;
    }
    return WD_TTY_MORE;
}

int group_input(WdMenuItem* item, WdMatrixData& d, WdTtyToken& t) {
    // Each stage takes one number. A rejected token leaves d.group unchanged, so the same part of
    // the group is asked for again.
    if (t.kind != WD_TK_INTEGER && t.kind != WD_TK_REAL) {
        WdMsgQueue("Cannot understand: " + typed(t) + ".");
        WdMsgQueue(" Please finish the group specification.\n");
        return WD_TTY_REJECTED;
    }
    double v = 0.0;
    WdTextReadDouble(t.text, v);
    char buf[200];
    switch (d.group) {
        case 1: d.from = v; d.group = 2; return WD_TTY_MORE;
        case 2:
            // Equal ends are refused here because their difference is 0, and the sign test on STEP
            // could then never be met.
            if (v == d.from) {
                std::snprintf(buf, sizeof buf, "The group TO value: %g ", v);
                WdMsgQueue(buf);
                WdMsgQueue("must be different from the group ");
                std::snprintf(buf, sizeof buf, " FROM value: %g\n", d.from);
                WdMsgQueue(buf);
                return WD_TTY_REJECTED;
            }
            d.to = v;
            d.group = 3;
            return WD_TTY_MORE;
        default:
            // STEP must lead from FROM towards TO. For FROM 10 TO 4 a step of 3 gives -6 * 3 = -18
            // and is refused, while -3 gives 18 and is taken. A step of 0 is refused in both
            // directions.
            if (!((d.to - d.from) * v > 0.0)) {
                std::snprintf(buf, sizeof buf, "The group STEP value: %g will ", v);
                WdMsgQueue(buf);
                WdMsgQueue("create an infinite number of values\n");
                std::snprintf(buf, sizeof buf, "Group FROM: %g ", d.from);
                WdMsgQueue(buf);
                std::snprintf(buf, sizeof buf, "   Group TO: %g\n", d.to);
                WdMsgQueue(buf);
                return WD_TTY_REJECTED;
            }
            d.step = v;
            return group_values(item, d);
    }
}

// Takes the value of the current column; applies the row after its last column.
int take_value(WdMenuItem* item, WdMatrixData& d, const std::string& value) {
    // Only the first value of a data row fixes the action. The values of a locating row belong to
    // an INSERT or OVERWRITE that has already been chosen.
    if (d.column == 0 && !d.position_expected) make_current(item, d);
    // The row is collected in the item's data because its values arrive one token at a time over
    // several calls. It is given its size here, so that the store at d.column stays within it.
    if (static_cast<int>(d.row.size()) != d.columns) d.row.assign(static_cast<std::size_t>(d.columns), "");
    d.row[d.column] = value;
    if (++d.column < d.columns) return WD_TTY_MORE;
    // This is noted before the call because apply_row clears position_expected once it has found
    // the row.
    const bool locating = d.position_expected != 0;
    int r = apply_row(item, d, d.row);
    // The column goes back to 0 even when the row was rejected, so the user starts the row again
    // from its first column.
    d.column = 0;
    // Outside parentheses one data row finishes the input. A locating row does not, since the row
    // to insert or to overwrite with is still to come.
    if (!locating && r != WD_TTY_REJECTED && d.outside) {
        d.action = WD_MA_NONE;
        r = WD_TTY_COMPLETE;
    }
    return r;
}

// The last argument chooses the comparison: 0 for the whole value without regard to case, 1 for an
// abbreviation of it, 2 for a wildcard pattern.
bool column_has(const WdMatrixData& d, int c, const std::string& text, int how) {
    for (const std::string& v : d.values[c]) {
        if (how == 0 && WdTextEqualNoCase(trim_blanks(v), text)) return true;
        if (how == 1 && WdAbbrevMatch(trim_blanks(v), text) != 0) return true;
        if (how == 2 && WdWildMatch(text, v, false)) return true;
    }
    return false;
}

// A locating value that abbreviates a value of the column stands for that value (the row match
// compares whole values); an ambiguous abbreviation stays as typed.
std::string resolve(const WdMatrixData& d, int c, const std::string& text) {
    WdTextList trimmed;
    for (const std::string& v : d.values[c]) trimmed.push_back(trim_blanks(v));
    int i = WdAbbrevLookup(trimmed, text);
    return i >= 0 ? trimmed[static_cast<std::size_t>(i)] : text;
}

// Decides what one token means from the state left by earlier tokens. BACK, UNDO and the default
// token come first, then a required action, then an open group, and last the value or action word
// itself. Values end in take_value and action words in set_action.
int mx_input_token(WdMenuItem* item, WdMatrixData& d, WdTtyToken& t) {
    const bool outside = d.outside != 0;
    switch (t.kind) {
        // Going back drops the unfinished specification and returns to the state outside
        // parentheses. Rows that were already applied stay in the matrix.
        case WD_TK_BACK:
            d.action = WD_MA_NONE;
            d.group = 0;
            d.position = 0;
            d.position_expected = 0;
            d.column = 0;
            d.outside = 1;
            return WD_TTY_COMPLETE;
        case WD_TK_UNDO:
            // Inside parentheses a half-finished specification is given up on its own and the
            // input goes on. With nothing half-finished, or outside parentheses, UNDO is handled
            // as BACK, so the recursion goes one level deep.
            if (!outside && (d.position_expected || d.column > 0 || d.group)) {
                WdJnlDrop(1);
                d.group = 0;
                d.position_expected = 0;
                d.column = 0;
                t.text.clear();
                t.raw.clear();
                return WD_TTY_MORE;
            }
            t.kind = WD_TK_BACK;
            return mx_input_token(item, d, t);
        default: break;
    }
    if (t.kind == WD_TK_DEFAULT) {
        // When an action is required and has a default, the default token selects it and is then
        // passed on to the first field, which may supply a default value for the row.
        if (d.action == WD_MA_NONE && d.action_required && d.default_action != WD_MA_NONE) {
            d.action = d.default_action;
            t.raw = WdMatrixActionWord(d.action, true);
            std::string value;
            int r = field_input(d.fields[0], t, value);
            // The raw text is set again so that it holds the action word, whatever the field's
            // input left in it.
            t.raw = WdMatrixActionWord(d.action, true);
            return r == WD_TTY_COMPLETE ? take_value(item, d, value) : r;
        }
        // Between rows the default finishes the input, as a closing parenthesis would. Within a
        // row it goes to the field of the current column instead.
        if (d.column == 0) {
            t.raw = outside ? "( )" : ")";
            d.action = WD_MA_NONE;
            d.group = 0;
            d.outside = 1;
            return WD_TTY_COMPLETE;
        }
        std::string value;
        int r = field_input(d.fields[d.column], t, value);
        return r == WD_TTY_COMPLETE ? take_value(item, d, value) : r;
    }
    // Until a required action has been chosen, only an opening parenthesis or an action word is
    // taken, and a plain value is refused.
    if (d.action == WD_MA_NONE && d.action_required) {
        if (t.kind == WD_TK_OPEN) {
            if (!outside) {
                WdMsgQueue("Repeated use of selection start ignored: (\n");
                WdMsgFlush(kWdMsgInfo, item->window);
            }
            d.outside = 0;
            return WD_TTY_MORE;
        }
        int i = action_lookup(d, t.text, true);
        if (i == -1) {
            WdMsgQueue("Ambiguous input: " + typed(t) + "\n");
            return WD_TTY_REJECTED;
        }
        if (i < 0) {
            WdMsgQueue("Cannot understand: " + typed(t) + ".\n");
            return WD_TTY_REJECTED;
        }
        return set_action(item, d, i, t);
    }
    if (d.group != 0) return group_input(item, d, t);
    const bool wild = WdHasWildcard(t.text);
    // Parentheses and action words are recognised only in the first column, without quotes or
    // wildcards. A value spelled like an action word can therefore be entered in quotes, and in
    // later columns it needs none.
    if (d.column == 0 && t.kind != WD_TK_QUOTED && !wild) {
        if (t.kind == WD_TK_OPEN) {
            if (!outside) {
                WdMsgQueue("Repeated use of selection start ignored: (\n");
                WdMsgFlush(kWdMsgInfo, item->window);
                return WD_TTY_MORE;
            }
            // Outside parentheses an action already in effect means that a specification has
            // begun, and it can no longer be turned into a series.
            if (d.action != WD_MA_NONE) {
                WdMsgQueue("Paranthesis cannot be set after first input.\n");
                return WD_TTY_REJECTED;
            }
            d.outside = 0;
            return WD_TTY_MORE;
        }
        if (t.kind == WD_TK_CLOSE) {
            d.action = WD_MA_NONE;
            d.group = 0;
            d.outside = 1;
            return WD_TTY_COMPLETE;
        }
        if (d.position_expected) {
            // While locating, a whole value of the column comes before an action word, and an
            // action word before an abbreviated value. If the first column holds the value List,
            // typing LIST locates that row and does not list the matrix.
            if (column_has(d, 0, t.text, 0)) return take_value(item, d, t.text);
            int i = action_lookup(d, t.text, false);
            if (i >= 0) return set_action(item, d, i, t);
            if (column_has(d, 0, t.text, 1)) return take_value(item, d, resolve(d, 0, t.text));
            WdMsgQueue("Cannot understand: " + typed(t) + ".\n");
            return WD_TTY_REJECTED;
        }
        // Only a name or a word can be an action, so numbers go straight to the field. A word that
        // is unknown or ambiguous as an action is also passed to the field as a value.
        if (t.kind == WD_TK_NAME || t.kind == WD_TK_WORD) {
            int i = action_lookup(d, t.text, true);
            if (i >= 0) return set_action(item, d, i, t);
        }
        std::string value;
        int r = field_input(d.fields[0], t, value);
        return r == WD_TTY_COMPLETE ? take_value(item, d, value) : r;
    }
    if (d.column == 0 && !outside && d.columns > 1) WdJnlAdd(WD_JK_NEWLINE, std::nullopt, item);
    const int c = d.column;
    if (!d.position_expected) {
        // A pattern is not a value of the column's type, so it skips the field's input and goes to
        // the row match as typed. With the other data actions it is passed to the field like any
        // value.
        if (wild && d.action == WD_MA_EXCLUDE) return take_value(item, d, t.text);
        std::string value;
        int r = field_input(d.fields[c], t, value);
        return r == WD_TTY_COMPLETE ? take_value(item, d, value) : r;
    }
    if (wild) {
        // This checks the current column only. In a matrix with the rows A 1 and B 2, typing A and
        // then 2 passes in both columns, and apply_row is the one to report that no row matches.
        if (!column_has(d, c, t.text, 2)) {
            WdMsgQueue(typed(t) + " does not match anything.\n");
            return WD_TTY_REJECTED;
        }
        return take_value(item, d, t.text);
    }
    std::string value;
    int r = field_input(d.fields[c], t, value);
    if (r != WD_TTY_COMPLETE) return r;
    if (!column_has(d, c, value, 1)) {
        WdMsgQueue(typed(t) + " does not match anything.\n");
        return WD_TTY_REJECTED;
    }
    return take_value(item, d, resolve(d, c, value));
}

int mx_input(WdMenuItem* item, WdTtyToken& t, WdMenuItem*&) {
    auto* d = mx_data(item);
    if (!d) return WD_TTY_REJECTED;
    // The columns are built on first use, and the number of columns is not known before that.
    WdMatrixBuildColumns(item);
    if (d->columns == 0) {
        WdMsgQueue("There is nothing to select.\n");
        return WD_TTY_REJECTED;
    }
    // The journal mark for a new step is set when its token arrives and not when the previous one
    // ended, so no mark is left behind for a token that never comes.
    if (d->mark_pending) {
        WdJnlMark(item);
        d->mark_pending = 0;
    }
    const int former = d->action;
    int r = mx_input_token(item, *d, t);
    // A rejected token must not leave a new action behind, such as one fixed by make_current for a
    // row that then failed. The default token is excepted: the action it selected stays, and the
    // user can go on to type a value.
    if (r == WD_TTY_REJECTED && d->action != former && t.kind != WD_TK_DEFAULT) d->action = former;
    if (r == WD_TTY_MORE) d->mark_pending = 1;
    if (r == WD_TTY_COMPLETE) {
        // a finished input leaves no located row behind: the next one includes at the bottom
        d->position = 0;
        d->position_expected = 0;
        d->column = 0;
    }
    return r;
}

// ---------------------------------------------------------------- line-mode answers

WdTextList mx_values(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return {};
    WdMatrixBuildColumns(item);
    WdTextList out;
    if (d->position_expected) {
        if (d->column < d->columns) out = d->values[d->column];
        return out;
    }
    if (d->column > 0 || d->group != 0) return out;
    if (d->action == WD_MA_NONE && d->outside) out.push_back("(");
    if (!d->outside) out.push_back(")");
    for (const char* w : {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY"}) out.push_back(w);
    if (d->columns == 1 && (d->action != WD_MA_NONE || !d->action_required)) out.push_back("GROUP");
    out.push_back("LIST");
    return out;
}

WdText mx_default(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return std::nullopt;
    // This must agree with how mx_input_token treats the default token. Between rows it closes the
    // input, and in the middle of a specification, or for an empty matrix outside parentheses,
    // nothing is offered.
    if (d->action != WD_MA_NONE || !d->action_required) {
        if (d->position_expected || d->column > 0 || d->group != 0) return std::nullopt;
        if (d->rows == 0 && d->outside) return std::nullopt;
        return std::string(")");
    }
    if (d->default_action == WD_MA_NONE) return std::nullopt;
    return WdMatrixActionWord(d->default_action, true);
}

const char* const kActionHelp[] = {
    "   EXCLUDE                 Exclude the next value(s).",
    "   INCLUDE                 Include the next value(s) after the last.",
    "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.",
    "   OVERWRITE     <value>   Start overwriting values from <value>.",
    "   ONLY                    Clear the contents and start including.",
    "   LIST                    List the contents of the matrix.",
};
// The names stand in the same order as the lines of kActionHelp, and mx_prompt runs through both
// with one index.
const char* const kActionNames[] = {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"};

std::string column_label(WdMenuItem* item, int c) {
    return c + 1 < static_cast<int>(item->label.size()) ? item->label[c + 1] : std::string();
}

std::string located_row(const WdMatrixData& d) {
    WdTextList row;
    // Without a located row the result is an empty text, so that the prompt and help texts can use
    // it in any state.
    if (d.position >= 1 && d.position <= d.rows)
        for (int c = 0; c < d.columns; ++c) row.push_back(d.values[c][d.position - 1]);
    return row_text(row);
}

void field_prompt(WdMatrixData& d) {
    WdMenuItem* f = d.column < d.columns ? d.fields[d.column] : nullptr;
    const WdItemTypeModule* m = WdItemTypeFind(WD_IT_INPUTFIELD);
    if (f && m && m->prompt) m->prompt(f, std::nullopt);
}

void mx_prompt(WdMenuItem* item, const WdText& text) {
    auto* d = mx_data(item);
    if (!d) return;
    WdMatrixBuildColumns(item);
    if (d->action == WD_MA_NONE && d->action_required) {
        WdHelpLine(d->outside ? "Please type ( or select between the actions:"
                                 : "Please select between the actions:");
        WdHelpLine("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST");
        return;
    }
    if (d->group != 0) {
        static const char* const kStart[] = {"Please specify the starting ", "Please specify the last ",
                                             "Please specify the "};
        static const char* const kEnd[] = {"value in the group (<FROM> <to> <step>).",
                                           "value in the group (<from> <TO> <step>).",
                                           "step in the group (<from> <to> <STEP>)."};
        // Stages 1 to 3 become the indices 0 to 2 of the two text tables, and the clamp keeps any
        // other stage within them.
        int s = std::clamp(d->group, 1, 3) - 1;
        bool whole = d->types[0] == WD_FT_INTEGER || d->types[0] == WD_FT_NAME;
        WdHelpLine(std::string(kStart[s]) + (whole ? "integer " : "numerical ") + kEnd[s]);
        return;
    }
    if (d->position_expected) {
        WdHelpLine("Please specify " + column_label(item, d->column) + " of value to " +
                      (d->action == WD_MA_INSERT ? "insert before." : "be overwritten."));
        field_prompt(*d);
        return;
    }
    if (text) {
        // With a text given, only the help of the actions it matches is printed. Without one, the
        // full list appears at the first column, and later columns get just the lines below.
        for (int i = 0; i < 6; ++i)
            if (WdKeyMatch(kActionNames[i], *text)) WdHelpLine(kActionHelp[i]);
    } else if (d->column == 0) {
        WdHelpLine("Select between:");
        WdTextList l(std::begin(kActionNames), std::end(kActionNames));
        if (d->action == WD_MA_NONE && d->outside) l.push_back("(");
        if (!d->outside) l.push_back(")");
        WdTtyPrintList(l, std::nullopt);
    }
    // The default action stands in when none has been chosen, as in apply_row, so the prompt tells
    // what the next row will do.
    switch (d->action != WD_MA_NONE ? d->action : d->default_action) {
        case WD_MA_EXCLUDE: WdHelpLine("Specify " + column_label(item, d->column) + " of value to exclude."); break;
        case WD_MA_INCLUDE: WdHelpLine("Including at the bottom."); break;
        case WD_MA_INSERT: WdHelpLine("Inserting before:" + located_row(*d)); break;
        case WD_MA_ONLY: WdHelpLine("Include only the specified row."); break;
        case WD_MA_OVERWRITE: WdHelpLine("Overwriting:" + located_row(*d)); break;
        default: WdHelpLine("No help for this case."); break;
    }
    field_prompt(*d);
}

void mx_help(WdMenuItem* item, const WdText&) {
    auto* d = mx_data(item);
    if (!d) return;
    WdMatrixBuildColumns(item);
    auto line = [](std::string_view s) { WdHelpLine(s); };
    WdHelpHeading(d->columns == 1 ? std::string("Matrix with 1 column")
                                     : "Matrix with " + std::to_string(d->columns) + " columns");
    line("A matrix has a fixed number of columns and any number of rows.");
    line("");
    line("The row(s) may be entered/changed in a single specification, or in a");
    line("series of single specifications enclosed in paranthesis: ( ).");
    if (d->columns == 1) {
        line("A single specification is a single value or an interval of numerical");
        line("values specified as: GROUP <from> <to> <step>. Wildcards may be used");
        line("when selecting values from the matrix.");
    } else {
        line("A single specification consists of one value for each column.");
        line("Wildcards may be used when selecting values from the matrix.");
    }
    line("");
    line("A single specification may be prefixed by one of the following:");
    line("");
    for (const char* h : kActionHelp) line(h);
    line("");
    line("An INCLUDE, EXCLUDE, INSERT or OVERWRITE option stays in effect until");
    line("changed by another of these options.");
    WdHelpSubheading("Current state");
    const std::string doing = "You are currently specyfing a value to ";
    if (d->position_expected) {
        line(doing + (d->action == WD_MA_INSERT ? "insert before." : "be overwritten."));
    } else if (d->action == WD_MA_NONE && d->action_required) {
        line("One of the following actions must be selected:");
        line("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST");
    } else {
        switch (d->action != WD_MA_NONE ? d->action : d->default_action) {
            case WD_MA_EXCLUDE: line(doing + "be excluded."); break;
            case WD_MA_INCLUDE: line(doing + "be included at the bottom."); break;
            case WD_MA_INSERT: line(doing + "be included before:"); line(located_row(*d)); break;
            case WD_MA_ONLY: line(doing + "include as the only value."); break;
            case WD_MA_OVERWRITE: line(doing + "overwrite:"); line(located_row(*d)); break;
            default: break;
        }
    }
    // The help ends with that of the current column's field, which explains what the column
    // accepts. It must come before WdHelpEnd closes the text.
    WdMenuItem* f = d->column < d->columns ? d->fields[d->column] : nullptr;
    const WdItemTypeModule* m = WdItemTypeFind(WD_IT_INPUTFIELD);
    if (f && m && m->help) m->help(f, std::nullopt);
    WdHelpEnd();
}

// The contents are written as one series in parentheses that starts with ONLY. When it is read
// back, the first row replaces what the matrix holds and the others are appended, so the rows
// return in the same order.
void mx_journal(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return;
    WdMatrixBuildColumns(item);
    std::vector<std::vector<std::string>> shown(static_cast<std::size_t>(d->columns));
    std::vector<int> widths;
    for (int c = 0; c < d->columns; ++c) {
        for (const std::string& v : d->values[c]) {
            std::string t = trim_blanks(v);
            // An empty Text value is written as one quoted blank, so that the column still has
            // something in its place on the line.
            if (t.empty() && d->types[c] == WD_FT_TEXT) t = " ";
            shown[c].push_back(WdJnlQuote(t));
        }
        // The widths are taken from the quoted texts, so the quotes are counted and the columns of
        // the journal line up.
        widths.push_back(column_width(*d, c, shown[c]));
    }
    WdJnlAdd(WD_JK_LPAREN, std::string("("), item);
    WdJnlAdd(WD_JK_NAME, std::string("ONLY"), item);
    WdJnlAdd(WD_JK_BOUNDARY, std::nullopt, item);
    for (int r = 0; r < d->rows; ++r) {
        if (d->columns > 1) WdJnlAdd(WD_JK_NEWLINE, std::nullopt, item);
        std::string line;
        for (int c = 0; c < d->columns; ++c) line += (c ? "   " : "") + pad(shown[c][r], widths[c]);
        WdJnlAdd(WD_JK_VALUE, line, item);
    }
    WdJnlAdd(WD_JK_BOUNDARY, std::nullopt, item);
    WdJnlAdd(WD_JK_RPAREN, std::string(")"), item);
}

}  // namespace

// ---------------------------------------------------------------- columns and exchange

void WdMatrixBuildColumns(WdMenuItem* item) {
    auto* d = mx_data(item);
    // The fields are built once and the flag guards against a second round. Callers can therefore
    // call this at the start of each operation, and the idents, labels and types must be in place
    // before the first call.
    if (!d || d->list.prepared) return;
    const int n = static_cast<int>(item->ident.size());
    const int m = static_cast<int>(item->label.size());
    WdTextList prompts = item->prompt;
    const int p = static_cast<int>(prompts.size());
    bool report = false;
    char buf[300];
    // One label more than the idents is required: label 0 names the matrix and label c + 1 belongs
    // to ident c. A mismatch is reported, but the columns that are complete are still built.
    if (m != n + 1) {
        WdMsgQueue("The number of Idents and Labels do not match in Matrix\n");
        WdMsgQueue("The first Label identifies is assigned to the box itself\n");
        WdMsgQueue("The remaining Labels must match Idents one for one\n");
        report = true;
    }
    if (n > kWdMatrixMaxColumns || m - 1 > kWdMatrixMaxColumns) {
        WdMsgQueue("Too many columns in Matrix.\n");
        std::snprintf(buf, sizeof buf, "The maximal number of columns in a Matrix is: %d\n", kWdMatrixMaxColumns);
        WdMsgQueue(buf);
        report = true;
    }
    if (p > 0 && p != n) {
        WdMsgQueue("Illegal number of Prompts in Matrix. ");
        WdMsgQueue("The number of Prompts and Idents must be equal.\n");
        WdMsgQueue("The Prompts are ignored.\n");
        for (int i = 0; i < p; ++i) {
            std::snprintf(buf, sizeof buf, "Prompt %2d :   %s\n", i, prompts[i].c_str());
            WdMsgQueue(buf);
        }
        // Only the local copy is emptied, and the item keeps its prompts. An incomplete set is not
        // used at all, since it could not be paired with the columns.
        prompts.clear();
        report = true;
    }
    if (report) {
        for (int i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, "Ident  %2d :   %s\n", i, item->ident[i].c_str());
            WdMsgQueue(buf);
        }
        for (int i = 0; i < m && i < kWdMatrixMaxColumns; ++i) {
            std::snprintf(buf, sizeof buf, "Label  %2d :   %s\n", i, item->label[i].c_str());
            WdMsgQueue(buf);
        }
        WdMenuItem* dialog = WdItemDialog(item);
        WdMsgFlush(kWdMsgError, dialog ? dialog->window : 0);
    }
    // A column needs both an ident and a label. With 4 idents and 4 labels there are 3 columns,
    // and without labels m - 1 is -1, which the outer max turns into 0.
    d->columns = std::max(0, std::min({m - 1, n, kWdMatrixMaxColumns}));
    int longest = 0;
    for (int c = 0; c < d->columns; ++c) longest = std::max(longest, static_cast<int>(item->label[c + 1].size()));
    const float x = item->pos_lab ? item->pos_lab->x : 1.0F;
    const float y = item->pos_lab ? item->pos_lab->y : 1.0F;
    for (int c = 0; c < d->columns; ++c) {
        WdMenuItem* f = WdMenuItemNewDetached(item, WD_IT_INPUTFIELD, d->types[c]);
        d->fields[c] = f;
        if (!f) continue;
        f->label = {item->label[c + 1]};
        if (c < static_cast<int>(prompts.size())) f->prompt = {prompts[c]};
        // The fields stand one below the other, one unit apart, starting below the space that the
        // list height takes up. The label line adds another 0.6 unless it is turned off.
        float yi = y + 0.6F * static_cast<float>(d->list.height) + 0.45F + static_cast<float>(c);
        if (!d->list.no_label) yi += 0.6F;
        f->pos_lab = WdPosNew(x, yi);
        // The input parts all start to the right of the longest label, so they are aligned
        // whatever the length of each field's own label.
        WdItemSetPos(f, WD_A_POSINP, x + 3.0F + static_cast<float>(longest), yi);
        // A length or width of 0 or less is not passed on, and the field keeps its own setting.
        // Columns without an entry in bounds likewise get no limits here.
        if (d->length > 0) WdItemSetLength(f, d->length);
        if (d->width > 0) WdItemSetWidth(f, d->width);
        if (c < static_cast<int>(d->bounds.size())) WdItemSetBounds(f, d->bounds[c]);
    }
    // Each column is brought to the current number of rows, because the row functions index all
    // columns with the same row number.
    for (int c = 0; c < d->columns; ++c) d->values[c].resize(static_cast<std::size_t>(d->rows));
    d->list.prepared = 1;
}

int MatrixAiToItem(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return 0;
    // The old rows go first, so the matrix is empty when it has no application definition or when
    // reading the first column fails.
    clear_rows(*d);
    d->capacity = 0;
    if (!item->app_def) return 0;
    WdMatrixBuildColumns(item);
    int status = 0;
    for (int c = 0; c < d->columns && c < static_cast<int>(item->ident.size()); ++c) {
        std::int32_t count = 0;
        auto texts = WdAiGetVecAsText(item->ident[c], d->types[c], count, status);
        // Status 1 ends the reading without a message and is returned to the caller. Other
        // failures are reported with the column number counted from 1.
        if (status == 1) break;
        if (status != 0 || !texts) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "Error from MatrixAiToItem, column %d\n", c + 1);
            WdMsgQueue(buf);
            WdMsgFlush(kWdMsgError, item->window);
            break;
        }
        // The first column decides the number of rows, and each later one must have the same
        // length. A difference stops the reading with status -90.
        if (c == 0) {
            d->rows = count;
            d->capacity = count;
        } else if (count != d->rows) {
            WdMsgQueue("Error in Matrix: " + item->Label().value_or(std::string()));
            WdMsgQueue(".     Ident: " + item->ident[c] + "\n");
            WdMsgQueue("All columns in a matrix must have same length");
            WdMsgFlush(kWdMsgError, item->window);
            status = -90;
            break;
        }
        d->values[c].clear();
        for (const WdText& t : *texts) d->values[c].push_back(t.value_or(std::string()));
    }
    // After an early stop the columns not read are filled with empty values, so that all columns
    // again have d->rows entries. If columns 1 and 2 of 3 were read with 5 rows, column 3 becomes
    // 5 empty cells.
    for (int c = 0; c < d->columns; ++c) d->values[c].resize(static_cast<std::size_t>(d->rows));
    return status;
}

int MatrixItemToAi(WdMenuItem* item) {
    auto* d = mx_data(item);
    if (!d) return 0;
    WdMatrixBuildColumns(item);
    // The columns are written one at a time, and the first error ends the loop. Columns before it
    // have then already reached the application, while the later ones keep their former values
    // there.
    for (int c = 0; c < d->columns && c < static_cast<int>(item->ident.size()); ++c) {
        int status;
        // An empty matrix is passed on by making each ident undefined, so that no vector of length
        // 0 is written.
        if (d->rows == 0) {
            status = WdAiSetUndef(item->ident[c]);
        } else {
            std::vector<WdText> texts(d->values[c].begin(), d->values[c].end());
            status = WdAiPutVecFromText(item->ident[c], d->types[c], d->rows, texts.data());
        }
        if (status != 0) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "Error from MatrixItemToAi, column %d\n", c + 1);
            WdMsgQueue(buf);
            WdMsgFlush(kWdMsgWarning, item->parent ? item->parent->window : 0);
            return status;
        }
    }
    return 0;
}

namespace seltypes {

const WdItemTypeModule& matrix_module() {
    // The table is created on the first call and the same object is returned each time, so a
    // caller may keep the reference.
    static const WdItemTypeModule m{
        .create = &mx_create,
        .copy = &mx_copy,
        .get_attrib = &mx_get,
        .set_attrib = &mx_set,
        .current_values = &mx_values,
        .default_text = &mx_default,
        .help = &mx_help,
        .input = &mx_input,
        .prompt = &mx_prompt,
        .journal = &mx_journal,
    };
    return m;
}

}  // namespace seltypes
}  // namespace quillane
