// wendix/windows/wilist.cpp: list boxes in dialogs: creating a list box with its label and mask
// field, filling it through the mask and sizing it to its entries, keeping the selection in view;
// the window operations and events of ListBox and MListBox, and their help texts.
//
// The list box is the item's window, its label the second window. The mask field is the list
// part's filter item (an InputField whose parent is the list but which is not among its
// children); its focus and Return events go to the mask handler here.
#include "wendix/windows/wilist.h"

#include <algorithm>
#include <cmath>

#include "platform/win/controls.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"
#include "wendix/windows/wilist_int.h"

namespace quillane {
namespace {

using widialog::window_of;
using widialog::has_window;
using widialog::trim;



// A missing text and one that trims to nothing both count as no value. When this returns false the
// text is present, so callers dereference it without a further test.
bool blank(const WdText& t) { return !t || trim(*t).empty(); }

// ---------------------------------------------------------------- ListBox

WdListBoxData* box_data(WdMenuItem* item) { return item ? item->Data<WdListBoxData>() : nullptr; }
WdMListBoxData* ml_data(WdMenuItem* item) { return item ? item->Data<WdMListBoxData>() : nullptr; }

// Selects the value (letter case ignored) and scrolls so that the entry before it is the top one.
void select_and_scroll(WdMenuItem* item, const WdListPart& part, const WdText& value) {
    const WiWindow list = window_of(item);
    if (blank(value)) {
        // Index -1 stands for no current entry, so a blank value clears the highlight and leaves
        // the scroll position alone.
        WiLbSetCur(list, -1);
        return;
    }
    WiLbSelectText(list, std::string_view(*value));
    // The index is read back because the value may have no line in the box, for example when the
    // mask keeps it out. There is then nothing to scroll to.
    const int current = WiLbGetCur(list);
    if (current < 0) return;
    // With 20 entries in 5 rows, current entry 7 gives top 6. Entry 19 gives top 15, so that the
    // last page stays full.
    win::ListSetTop(list, WiListSelectionTop(WiLbCount(list), part.height, current));
}

// The value is settled against the full list of alternatives and not against the lines that pass
// the mask. A chosen entry that is masked out therefore keeps its place in d->value even though no
// line can be highlighted for it.
int box_show_list(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !has_window(item)) return 0;
    // 1. the value among the entries (letter case ignored, whole texts); fill
    bool found = false;
    if (!blank(d->value))
        for (const std::string& e : d->list.alternatives)
            if (WdTextEqualNoCase(e, *d->value)) found = true;
    WiListFill(item);
    // 2. a value not among them is dropped; the first entry under LastAsDef
    if (!found) {
        // A blank value also arrives here, since it is not searched for, and becomes a missing
        // one. Under last_as_def the first alternative takes over, whether or not the mask lets it
        // show.
        d->value.reset();
        if (!d->list.alternatives.empty() && item->last_as_def) d->value = d->list.alternatives.front();
    }
    // 3. select it and keep it in view
    if (d->value) select_and_scroll(item, d->list, d->value);
    return 0;
}

// Brings the highlight, and the mask field if there is one, in line with the stored data. The list
// is refilled here just when a mask field exists; otherwise filling is left to box_show_list.
int box_show_value(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !has_window(item)) return 0;
    // This has to come before the value is tested, because box_show_list may drop d->value or
    // replace it with the first alternative.
    if (d->list.filter) box_show_list(item);
    if (blank(d->value)) WiLbSetCur(window_of(item), -1);
    else WiLbSelectText(window_of(item), std::string_view(*d->value));
    // The mask field is not among the list's children, so its own display has to be updated from
    // here.
    if (WdMenuItem* f = d->list.filter; f && f->ops.show_value) f->ops.show_value(f);
    return 0;
}

int box_read_value(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !has_window(item)) return 0;
    const int current = WiLbGetCur(window_of(item));
    // With no current line the stored value stays as it is. Otherwise reading the box while the
    // chosen entry is masked out would lose the choice.
    if (current >= 0) d->value = win::ListText(window_of(item), current);
    return 0;
}

// Handles a new selection in a ListBox. The event is ignored while no line is current, so clearing
// the highlight does not activate the item.
void box_selection_changed(WdMenuItem* item) {
    if (WiLbGetCur(window_of(item)) < 0) return;
    // Cleared before the activation, so that a rejection left from an earlier action is not taken
    // for one of this selection.
    WdProtocol().value_rejected = false;
    WdItemActivate(0, item);
    WiRadioFollow(item);
}

// Serves both list types. box_data gives null for an MListBox, so there item->init alone decides;
// for a ListBox the ret setting also lets a double click press the default button.
void double_clicked(WdMenuItem* item) {
    // A double click in an empty box has chosen nothing, so it must not press the button.
    if (WiLbCount(window_of(item)) <= 0) return;
    const auto* d = box_data(item);
    const bool presses = !item->init || (d && d->ret);
    if (presses) WiPressDefaultButton(item);
}

// Does nothing if the box already exists or the item has no dialog with a window to put it in, so
// repeated calls do not make a second box. The events are bound once list_create has succeeded,
// and the stored value is shown last.
int box_create(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    if (!widialog::list_create(item, d->list, false)) return 0;
    const WiWindow dialog = WiParentWindow(item);
    WiBindEvent(dialog, item, kWiEvSelChanged, &box_selection_changed);
    WiBindEvent(dialog, item, kWiEvDoubleClicked, &double_clicked);
    box_show_value(item);
    return 0;
}

// Works on an existing box and does not create one. Visibility decides between hiding the whole
// group and showing it, and sensitivity is passed on to each control of the group.
int box_refresh(WdMenuItem* item) {
    auto* d = box_data(item);
    if (!d || !item->window) return 0;
    if (!WdItemIsVisible(item)) {
        widialog::list_hide_controls(item, d->list);
        return 0;
    }
    widialog::list_show_controls(item, d->list, WdItemIsSensitive(item));
    return 0;
}

int box_hide(WdMenuItem* item) {
    if (auto* d = box_data(item)) widialog::list_hide_controls(item, d->list);
    return 0;
}

// ---------------------------------------------------------------- MListBox

// The chosen marks from the chosen entries, then the shown entries' selection; scrolls to the
// first chosen entry shown.
void mark_chosen(WdMenuItem* item) {
    // The marks run parallel to the alternatives, one per entry, including those masked out. Texts
    // are compared exactly here, whereas the ListBox ignores letter case.
    auto* d = ml_data(item);
    if (!d || !has_window(item)) return;
    const WdTextList& alts = d->list.alternatives;
    d->marks.assign(alts.size(), 0);
    for (std::size_t i = 0; i < alts.size(); ++i)
        if (std::find(d->selection.begin(), d->selection.end(), alts[i]) != d->selection.end()) d->marks[i] = 1;
    const WiWindow list = window_of(item);
    int shown = 0, first = -1;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        if (!WdListPartMaskTest(d->list, alts[i])) continue;
        // Set for unchosen lines too, so that highlights from an earlier selection are taken away.
        win::ListSetSel(list, d->marks[i] != 0, shown);
        if (d->marks[i] && first < 0) first = shown;
        ++shown;
    }
    if (first >= 0) win::ListSetTop(list, WiListSelectionTop(WiLbCount(list), d->list.height, first));
}

int ml_show_list(WdMenuItem* item) {
    if (!ml_data(item) || !has_window(item)) return 0;
    // Filling empties the box and its highlights with it, so the marking has to follow.
    WiListFill(item);
    mark_chosen(item);
    return 0;
}

// With a mask field, showing the value means refilling the list, marking it again and updating the
// field. Without one nothing happens here; the highlights are then set by ml_show_list and
// ml_refresh.
int ml_show_value(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d || !has_window(item)) return 0;
    if (d->list.filter) {
        ml_show_list(item);
        if (d->list.filter->ops.show_value) d->list.filter->ops.show_value(d->list.filter);
    }
    return 0;
}

// Takes the new selection from the highlighted lines. It replaces the stored one as a whole, so
// chosen entries that were masked out are dropped at this point and not earlier, which is what the
// help text promises.
void ml_selection_changed(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return;
    int count = 0;
    std::vector<std::string> texts = WiLbGetSelTexts(window_of(item), count);
    // An event that leaves the same texts selected does not activate the item again.
    if (texts == d->selection) return;
    d->selection.assign(texts.begin(), texts.end());
    const WdTextList& alts = d->list.alternatives;
    d->marks.assign(alts.size(), 0);
    for (std::size_t i = 0; i < alts.size(); ++i)
        if (std::find(d->selection.begin(), d->selection.end(), alts[i]) != d->selection.end()) d->marks[i] = 1;
    WdItemActivate(0, item);
    WiRadioFollow(item);
}

int ml_create(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    if (!widialog::list_create(item, d->list, true)) return 0;
    // The item's default becomes the selection unless app_def is set. This stores the texts
    // without highlighting them; mark_chosen does that when the list is shown or refreshed.
    if (!item->default_.empty() && !item->app_def) d->selection = item->default_;
    const WiWindow dialog = WiParentWindow(item);
    WiBindEvent(dialog, item, kWiEvSelChanged, &ml_selection_changed);
    WiBindEvent(dialog, item, kWiEvDoubleClicked, &double_clicked);
    return 0;
}

int ml_read_value(WdMenuItem*) { return 0; }   // the selection events keep the value

int ml_refresh(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d || !item->window) return 0;
    if (!WdItemIsVisible(item)) {
        widialog::list_hide_controls(item, d->list);
        return 0;
    }
    // The highlights are brought up to date before the controls are shown, so the box appears with
    // the current selection.
    mark_chosen(item);
    widialog::list_show_controls(item, d->list, WdItemIsSensitive(item));
    return 0;
}

int ml_hide(WdMenuItem* item) {
    if (auto* d = ml_data(item)) widialog::list_hide_controls(item, d->list);
    return 0;
}

// ---------------------------------------------------------------- the mask field

void mask_handler(WdMenuItem* filter) {
    // The list is reached through the field's parent link. list_part accepts a null item, so a
    // field without a parent ends at the next test.
    WdMenuItem* list = filter ? filter->parent : nullptr;
    WdListPart* part = widialog::list_part(list);
    if (!part) return;
    switch (WiEvent().kind) {
    case kWiEvReturn: {
        // The field's text must be read from its window first; the value fetched below would
        // otherwise be the one from before the typing.
        if (filter->ops.read_value) filter->ops.read_value(filter);
        const WdText value = WdItemGetTextValue(filter);
        part->mask = value ? WdText(trim(*value)) : WdText();
        // As the list has a mask field, the show_value of ListBox and MListBox refills the box,
        // and the fill applies the new mask.
        if (list->ops.show_value) list->ops.show_value(list);
        // A list without a fixed width is resized to its entries by the refill, so the box is
        // repainted as a whole.
        if (part->width <= 0 && has_window(list)) win::Invalidate(window_of(list));
        break;
    }
    case kWiEvFocusGained:
        // The default is off while the mask field has the focus and is put back when the focus
        // leaves, since Return in this field applies the mask.
        WiSetDefaultOff(list);
        break;
    case kWiEvFocusLost:
        WiSetDefaultOn(list);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- help texts

void help_heading(std::string_view text) {
    WdMsgQueue(std::string(text) + "\n");
    WdMsgQueue("\n");
}
void help_subheading(std::string_view text) {
    WdMsgQueue("\n");
    WdMsgQueue(std::string(text) + "\n");
}
void help_lines(std::initializer_list<const char*> lines) {
    for (const char* l : lines) WdMsgQueue(std::string(l) + "\n");
}

void masking_text() {
    help_subheading("Masking out values");
    help_lines({"The Mask field can be used to mask out some values in the box, by",
                "typing a mask followed by <Return>. Wildcards or abbreviation can be",
                "used to define the mask.",
                " ",
                "Values that are masked out will, if selected, remain so until a new",
                "selection is made."});
}

// Returns false when the item has no list part, having queued nothing. The part on masking is
// added just for lists that have a mask field.
bool list_help_text(WdMenuItem* item) {
    WdListPart* part = widialog::list_part(item);
    if (!part) return false;
    if (item->type == WD_IT_MLISTBOX) {
        help_heading("Multiple selection in list of items - Point and Click");
        help_lines({"All selected items are highlighted. Click on the scrollbar or drag it",
                    "with the mouse to see hidden parts of the list."});
        help_subheading("Making an initial selection");
        help_lines({"To select a single item and deselect other items, click on the item.",
                    "To select a series of items and deselect other items, click on an item",
                    "drag the pointer through the list. When the mouse button is released,",
                    "the highlighted items are selected and all other items are deselected."});
        help_subheading("Modifying a selection");
        help_lines({"To add/remove individual items to/from the selection, press and hold",
                    "the <Ctrl> key while clicking or clicking and dragging, as described",
                    "above.",
                    " ",
                    "To add all items between the start point of the selection and another",
                    "item, press and hold the <Shift> key while clicking on the last item.",
                    "All items between the two are added to the selection."});
    } else {
        help_heading("Single selection in list of items - Point and Click");
        help_lines({"The selected item is highlighted. Click on the scrollbar or drag it",
                    "with the mouse to see hidden parts of the list.",
                    "",
                    "Click on an item to select it and deselect all other items."});
    }
    if (part->filter) masking_text();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- public routines

int WiListScrollTop(int count, int rows, int index) {
    // A missing index, or a list with no rows, starts at the top.
    if (index < 0 || rows <= 0) return 0;
    // With 20 entries and 5 rows, index 6 stays 6 because 11 lines fit within 20, while index 18
    // becomes 15. With 3 entries and 5 rows, index 1 would give -2 and is raised to 0.
    return index + rows <= count ? index : std::max(0, count - rows);
}

int WiListSelectionTop(int count, int rows, int selected) {
    if (selected < 0) return 0;
    // With a single row the entry before the selection would fill the box and push the selection
    // out of view, so the selection itself goes on top. With 5 rows, selection 7 asks for top 6.
    const int top = (rows <= 1 || selected == 0) ? selected : selected - 1;
    return WiListScrollTop(count, rows, top);
}

// The one place where the entries to show are chosen; list_fill then puts them into the box. For
// ListBox and MListBox the order of the alternatives is kept, which mark_chosen needs to match
// lines to marks.
void WiListFill(WdMenuItem* item) {
    WdListPart* part = widialog::list_part(item);
    if (!part || !has_window(item)) return;
    std::vector<std::string> lines;
    if (item->type == WD_IT_LISTBOX || item->type == WD_IT_MLISTBOX) {
        for (const std::string& e : part->alternatives)
            if (WdListPartMaskTest(*part, e)) lines.push_back(e);
    } else {
        lines = widialog::table_lines(item);
    }
    widialog::list_fill(item, *part, lines);
}

namespace widialog {

// Lets the shared routines work on four item types without knowing which one they have. It needs
// Data to give null when the item holds data of another type, and callers must expect null for
// items without a list.
WdListPart* list_part(WdMenuItem* item) {
    if (!item) return nullptr;
    if (auto* d = item->Data<WdListBoxData>()) return &d->list;
    if (auto* d = item->Data<WdMListBoxData>()) return &d->list;
    if (auto* d = item->Data<WdMatrixData>()) return &d->list;
    if (auto* d = item->Data<WdPFListBoxData>()) return &d->list;
    return nullptr;
}

// Places the controls from top to bottom, each position derived from the one above, starting at
// the label's position or at (1, 1) when none is given. The entries are not added here; that is
// the work of list_fill.
bool list_create(WdMenuItem* item, WdListPart& part, bool extended) {
    const WiMetrics& m = WiScreenMetrics();
    const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
    // 1. the label
    if (!part.no_label) WiCreateLabel(item);
    // 2. the mask field below it
    float row = lab.y;
    if (WdMenuItem* f = part.filter) {
        // For a label at (2, 3) the mask's label goes to (2, 3.92) and its field to (8.5, 3.92).
        // The 0.08 added below brings row to 4, one full row under the list's label, so the list
        // starts at 4.85, or at 4 without a label.
        const float y = lab.y + 0.92F;
        f->pos_lab = WdPosNew(lab.x, y);
        WdItemSetPos(f, WD_A_POSINP, lab.x + 6.5F, y);
        // The field has to be created before its events are bound. All three kinds go to one
        // handler, which tells them apart by the event's kind.
        if (f->ops.create) f->ops.create(f);
        const WiWindow dialog = WiParentWindow(item);
        for (int kind : {kWiEvFocusGained, kWiEvFocusLost, kWiEvReturn}) WiBindEvent(dialog, f, kind, &mask_handler);
        row = y + 0.08F;
    }
    // 3. the list's place
    if (!part.pos_inp) part.pos_inp = WdPosNew(lab.x, row + (part.no_label ? 0.0F : 0.85F));
    // 4. the size
    const int width = win::kScrollBarSize + (part.width > 0 ? part.width : 10) * m.char_width + 2 * m.margin + 2;
    const int height =
        static_cast<int>(part.height * m.line_height * m.text_row_ratio + 1e-9) + 2 * m.margin;
    // 5. the list box
    const win::Point at = WiItemPos(part.pos_inp.get());
    std::uint32_t style = win::kBorder | win::kVScroll | win::kGroup | win::kTabStop;
    if (extended) style |= win::kExtendedSel;
    WiWindow list = make_control(item, "listbox", style, {at.x, at.y, at.x + width, at.y + height}, "");
    if (!list) return false;
    // A fixed font makes the width a matter of counting characters, here and in list_fill, and
    // keeps the columns of table rows aligned.
    WiSetFixedFont(list, 'C');
    item->window = static_cast<std::intptr_t>(list);
    WiBindEvent(WiParentWindow(item), item, kWiEvHelpKey, &WiHelpKey);
    // F1 is hooked for the list itself so that the help key event bound above can arise while the
    // list has the focus.
    WiHookKeys(item, {win::kKeyF1});
    return true;
}

// Replaces the contents of the box and fits its width. The height stays as list_create set it, so
// longer lists scroll.
void list_fill(WdMenuItem* item, WdListPart& part, const std::vector<std::string>& lines) {
    if (!has_window(item)) return;
    const WiMetrics& m = WiScreenMetrics();
    const WiWindow list = window_of(item);
    // 1. the entries
    WiLbReset(list);
    std::size_t longest = 0;
    for (const std::string& l : lines) {
        win::ListAdd(list, l);
        longest = std::max(longest, l.size());
    }
    // 2. the width
    const win::Rect now = win::Placement(list);
    // A part with a fixed width keeps the width it has now; the block below recomputes it just for
    // parts without one.
    int width = now.Width();
    if (part.width <= 0) {
        // as wide as the longest entry (10 columns at least, so that an empty list is seen as
        // one), with room for the scroll bar only when it is shown
        const bool bar = static_cast<int>(lines.size()) >= part.height || item->type == WD_IT_MATRIX;
        width = static_cast<int>(std::max<std::size_t>(longest, 10)) * m.char_width + 2 * m.margin + 2;
        if (bar) width += win::kScrollBarSize;
        const std::uint32_t style = win::StyleOf(list);
        win::SetStyle(list, bar ? style | win::kVScroll : style & ~static_cast<std::uint32_t>(win::kVScroll));
    }
    // 3. where it is (the dialog's layout may have moved it) with that width
    win::Move(list, {now.left, now.top, now.left + width, now.bottom});
    // 4. the dialog grows to cover it
    if (width != now.Width() && !item->init) {
        // Measured after the move, so that the dialog is grown to the new right edge.
        const win::Rect r = WiRectInDialog(item);
        WiGrowDialog(WdItemDialog(item), r.right, r.bottom);
    }
}

// Shows list, label and mask field as one group with the same sensitivity. The labels are tested
// first because an item need not have one.
void list_show_controls(WdMenuItem* item, WdListPart& part, bool sensitive) {
    if (item->window2) WiShowControl(static_cast<WiWindow>(item->window2), sensitive);
    WiShowControl(window_of(item), sensitive);
    if (WdMenuItem* f = part.filter) {
        if (f->window2) WiShowControl(static_cast<WiWindow>(f->window2), sensitive);
        WiShowControl(window_of(f), sensitive);
    }
}

void list_hide_controls(WdMenuItem* item, WdListPart& part) {
    hide_window(item->window2);
    hide_window(item->window);
    if (WdMenuItem* f = part.filter) {
        hide_window(f->window2);
        hide_window(f->window);
    }
}

// Installs the window operations by item type. Types other than the two list boxes are passed on
// to table_ops, so this can serve as the single entry point for list-based items.
void list_ops(WdMenuItem* item) {
    WdItemOps& o = item->ops;
    WiSetHelpText(WD_IT_LISTBOX, &list_help_text);
    WiSetHelpText(WD_IT_MLISTBOX, &list_help_text);
    switch (item->type) {
    case WD_IT_LISTBOX:
        o.create = &box_create;
        o.refresh = &box_refresh;
        o.hide = &box_hide;
        o.show_value = &box_show_value;
        o.read_value = &box_read_value;
        o.show_list = &box_show_list;
        break;
    case WD_IT_MLISTBOX:
        o.create = &ml_create;
        o.refresh = &ml_refresh;
        o.hide = &ml_hide;
        o.show_value = &ml_show_value;
        o.read_value = &ml_read_value;
        o.show_list = &ml_show_list;
        break;
    default:
        table_ops(item);
        break;
    }
}

}  // namespace widialog
}  // namespace quillane
