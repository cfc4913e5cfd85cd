// wendix/windows/wifields.cpp: the window side of labels, input fields and text edits: their
// controls and geometry, the input handler and the check after edit, reading the typed values
// back, the browse button of file and directory fields and its chooser, and the field help.
//
// An input field's window record: the changed mark (set by a typed text that differs from both
// the last text seen and the value; cleared by the check after edit), the last text seen
// (trimmed), the browse button (a PushButton item whose parent is the field but which is not
// among its children) and the companion field that holds a file field's folder.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/win/controls.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/textlist.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"

namespace quillane {
namespace {

// This code is handled apart from the other failures: the field is still activated after an edit,
// and its text is cut to the limit when read instead of being dropped.
constexpr int kTooLong = -3;   // the validation code of a text longer than the limit

// The two item pointers are plain references into the menu tree; dropping a record frees neither
// the browse button nor the companion.
struct FieldWin {
    bool changed = false;
    std::string last_seen;
    WdMenuItem* browse = nullptr;
    WdMenuItem* companion = nullptr;
};

// Records come into being on first use through operator[] and go only when forget_fields replaces
// the whole state. An unordered_map keeps references to its elements valid while others are added,
// so a FieldWin& may be held across calls that make records for other fields.
struct FieldsState {
    std::unordered_map<const WdMenuItem*, FieldWin> fields;
    bool reading = false;   // the value reading moves the focus: its focus events change nothing
};
FieldsState state;

WiWindow window_of(const WdMenuItem* item) { return item ? static_cast<WiWindow>(item->window) : 0; }
bool has_window(const WdMenuItem* item) { return item && item->window > 0 && win::IsWindow(window_of(item)); }

// Strips tabs and line breaks as well as blanks. Unqualified calls inside namespace widialog
// further down find widialog::trim instead, which strips blanks only.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// A missing text from the control reads as an empty string, so callers need no null check.
std::string edit_text(WiWindow edit) {
    WdText t = WiEditGetText(edit);
    return t ? *t : std::string();
}

WdInputFieldData* field_data(WdMenuItem* item) { return item ? item->Data<WdInputFieldData>() : nullptr; }

bool is_file_field(const WdInputFieldData& d) { return d.field_type == WD_FT_FILENAME; }
bool is_dir_field(const WdInputFieldData& d) { return d.field_type == WD_FT_DIRNAME; }

// The walk starts at the parent, so an item that is itself a matrix or list does not count as
// lying in one.
bool in_table(WdMenuItem* item) {
    for (WdMenuItem* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p->type == WD_IT_MATRIX || p->type == WD_IT_PFLISTBOX) return true;
    return false;
}

// The margin is added once above and once below the text. The tiny 1e-9 keeps a product that comes
// out just under a whole number of pixels from losing one when it is cut to int.
int text_height_rows(double rows) {
    const WiMetrics& m = WiScreenMetrics();
    return static_cast<int>(rows * m.line_height * m.text_row_ratio + 1e-9) + 2 * m.margin;
}

// The buffer is cut at the terminating zero that getcwd writes. On failure, such as a path longer
// than the buffer, the answer is empty.
std::string current_folder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// Without an existing window the text is dropped silently.
void set_edit_text(WdMenuItem* item, std::string_view text) {
    if (has_window(item)) win::SetText(window_of(item), text);
}

// ---------------------------------------------------------------- input handler

void check_after_edit(WdMenuItem* item, bool leaving) {
    FieldWin& f = state.fields[item];
    auto* d = field_data(item);
    if (!f.changed || !d) return;
    // cleared first: the focus the error box takes must not check the field a second time
    f.changed = false;
    const std::string text = WiFieldText(item);
    const int code = WdFieldValidate(item, text);
    if (code == 1) {
        WdItemActivate(0, item);
    } else {
        // Leaving a field that was emptied shows no box, while Return on it does. The rejection
        // below is recorded in both cases.
        if (!(leaving && trim(text).empty())) {
            WdFieldReport(item, text, code);
            WdMsgFlush(kWdMsgError, item->window);
        }
        // A text that is merely too long still activates the item, in line with field_read_value,
        // which keeps such a text cut to the limit.
        if (code == kTooLong) {
            WdItemActivate(0, item);
        } else if (!in_table(item)) {
            WdProtocol().value_rejected = true;
        }
    }
    // The activation or the error box may have led to further text events that set the mark again;
    // this clears it once more.
    state.fields[item].changed = false;
}

// Serves the four field events bound in field_create and tells them apart by the current event's
// kind. While field_read_value moves the focus, state.reading makes it return at once, so that
// neither value_rejected nor a changed mark is touched.
void input_handler(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || !has_window(item) || state.reading) return;
    FieldWin& f = state.fields[item];
    switch (WiEvent().kind) {
    case kWiEvTextChanged: {
        const std::string t = trim(edit_text(window_of(item)));
        const std::string value = d->value ? trim(*d->value) : std::string();
        // An upper case field shows capitals whatever the case of its value, so "abc" and "ABC"
        // must count as the same text there.
        auto differs = [&](const std::string& other) {
            return d->upper_case ? !WdTextEqualNoCase(t, other) : t != other;
        };
        // Comparing with the value keeps field_show_value from marking the field when it puts the
        // value into the edit. The mark is only ever set here: with value "12", typing "123" sets
        // it, and going back to "12" leaves it set until the next check.
        if (differs(f.last_seen) && differs(value)) f.changed = true;
        f.last_seen = t;
        WdProtocol().value_rejected = false;
        break;
    }
    case kWiEvFocusGained:
        WiRadioFollow(item);
        WdProtocol().value_rejected = false;
        if (item->cbk_pck) WdPickArm(item, 0);
        WiClipboardTargetSet(window_of(item));
        break;
    case kWiEvReturn:
        // Return counts as confirming the field, so even an empty text that fails its check is
        // reported.
        check_after_edit(item, false);
        break;
    case kWiEvFocusLost:
        check_after_edit(item, true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- browse

// The chooser's filter from the field's `Type` words: an "OLD" first makes the file required;
// then pairs of pattern and description ("desc|pattern|" each), a last lone pattern standing for
// both. The default extension comes from a first pattern "*.x" of one to three characters.
struct BrowseFilter {
    std::string filter;
    std::string default_extension;
    bool must_exist = false;
};
// Example: the words OLD, *.lis, Listing, *.txt give must_exist, the filter
// "Listing|*.lis|*.txt|*.txt|" and the default extension "lis".
BrowseFilter browse_filter(const WdInputFieldData& d) {
    BrowseFilter out;
    std::vector<std::string> words = d.file_types;
    if (d.upper_case)
        for (std::string& w : words) w = WdTextUpper(w);
    std::size_t i = 0;
    if (!words.empty() && WdTextEqualNoCase(words[0], "OLD")) {
        out.must_exist = true;
        i = 1;
    }
    bool first = true;
    for (; i < words.size(); i += 2) {
        const std::string& pattern = words[i];
        const std::string& description = i + 1 < words.size() ? words[i + 1] : pattern;
        out.filter += description + "|" + pattern + "|";
        // Three to five characters are "*." plus one to three more. A further star, as in "*.*",
        // gives no default extension. Only the first pattern is considered.
        if (first && pattern.size() >= 3 && pattern.size() <= 5 && pattern.compare(0, 2, "*.") == 0 &&
            pattern.find('*', 2) == std::string::npos)
            out.default_extension = pattern.substr(2);
        first = false;
    }
    return out;
}

// Works out where the chooser starts from the texts now shown, asks, and writes the answer back
// into the edits. The values themselves are untouched: the new text reaches them through
// field_read_value like a typed one. A cancelled chooser leaves both fields as they were.
void browse_for(WdMenuItem* field) {
    auto* d = field_data(field);
    if (!d || !has_window(field)) return;
    FieldWin& f = state.fields[field];
    // A companion whose window does not exist is ignored, and the field then holds the whole path
    // by itself.
    WdMenuItem* companion = f.companion && has_window(f.companion) ? f.companion : nullptr;
    // 1. start folder and name
    const std::string own = trim(edit_text(window_of(field)));
    // The two texts are joined without adding a slash, so the folder text has to end in one, as
    // the folder written back below does. "/data/" and "run.lis" give start folder "/data/" and
    // start name "run.lis".
    const std::string path = companion ? trim(edit_text(window_of(companion))) + own : own;
    const auto slash = path.rfind('/');
    std::string start_dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string start_name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only a field on its own falls back to the current folder; with a companion an empty folder
    // is passed on as empty.
    if (!companion && start_dir.empty()) start_dir = current_folder();
    // 2. title
    const WdText title = d->top_label ? d->top_label : field->Label();
    const WiTextIn title_in = title ? WiTextIn(*title) : WiTextIn();
    const WiWindow owner = WiParentWindow(field);
    // 3.-4. ask
    std::string answer, extension;
    if (is_dir_field(*d)) {
        answer = WiChooseFolder(owner, title_in, start_dir);
        if (answer.empty()) return;
    } else {
        const BrowseFilter filter = browse_filter(*d);
        extension = filter.default_extension;
        int name_pos = 0, ext_pos = 0;
        WdText chosen = WiChooseFile(owner, title_in, filter.filter, start_dir, start_name,
                                     filter.default_extension.empty() ? WiTextIn() : WiTextIn(filter.default_extension),
                                     filter.must_exist ? 1 : 0, 1, name_pos, ext_pos);
        if (!chosen || chosen->empty()) return;
        answer = *chosen;
        // a file in the current folder (exactly: letter case counts here) keeps only its name
        const std::string here = current_folder() + "/";
        // With "/work" as current folder, "/work/a.lis" becomes "a.lis", while "/work/sub/a.lis"
        // keeps its full path because another slash follows.
        if (answer.size() > here.size() && answer.compare(0, here.size(), here) == 0 &&
            answer.find('/', here.size()) == std::string::npos)
            answer = answer.substr(here.size());
    }
    // 5. the texts
    if (!companion) {
        set_edit_text(field, answer);
        return;
    }
    // An answer shortened to its bare name has no slash left, so the companion is emptied for a
    // file in the current folder.
    const auto cut = answer.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : answer.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? answer : answer.substr(cut + 1);
    // A single trailing dot is dropped, so "run." is entered as "run".
    if (!name.empty() && name.back() == '.') name.pop_back();
    // the start-up dialog's names are given their extension when the files are opened: a chosen
    // "run.MOD" is entered as "run", so that it is not looked for as "run.MOD.MOD"
    if (WdJnlDbsRunning() && !extension.empty() && name.size() > extension.size() + 1 &&
        name[name.size() - extension.size() - 1] == '.' &&
        WdTextUpper(name.substr(name.size() - extension.size())) == WdTextUpper(extension))
        name.resize(name.size() - extension.size() - 1);
    set_edit_text(companion, folder);
    set_edit_text(field, name);
    // The test uses the answer as chosen, not the name whose extension was just removed. An answer
    // shortened above is relative to the current folder and still resolves.
    if (WdJnlDbsRunning())
        WdJnlDbsSetStatus(::access(answer.c_str(), R_OK | W_OK) == 0 ? "Old" : "New");
}

// The button is detached from the field's children, so whatever should happen to it must be passed
// on by the field's own operations: see field_refresh and field_hide.
void make_browse_button(WdMenuItem* field, const WdInputFieldData& d, const WdPos& pos_inp) {
    WdMenuItem* b = WdMenuItemNewDetached(field, WD_IT_PUSHBUTTON, 0);
    if (!b) return;
    // Two columns are left between edit and button: an edit at column 10 that is 20 wide puts the
    // button at column 32, on the same row.
    b->pos_lab = WdPosNew(pos_inp.x + static_cast<float>(d.width) + 2.0F, pos_inp.y);
    b->bitmap = {"FILS"};
    b->label = {"..."};
    b->tip = std::string(is_dir_field(d) ? "Browse for directory" : "Browse for file");
    WdMenuItemCopyConds(field, b);
    b->no_log = 1;
    // Recorded before the create operation runs, so that a lookup through WiFieldBrowseButton
    // during creation already finds it.
    state.fields[field].browse = b;
    if (b->ops.create) b->ops.create(b);
    // Bound after creation: should the create operation have bound a handler for the same push,
    // the registry replaces it with this one.
    WiBindEvent(WiParentWindow(b), b, kWiEvPushed, &WiBrowse);
}

}  // namespace

// ---------------------------------------------------------------- public

std::string WiFieldText(WdMenuItem* field) {
    auto* d = field_data(field);
    if (!d || !has_window(field)) return {};
    const std::string typed = edit_text(window_of(field));
    return d->field_type == WD_FT_TEXT ? typed : trim(typed);
}

// This and the next two queries use find, not operator[], so asking about an unknown field makes
// no record and gives null or false.
WdMenuItem* WiFieldBrowseButton(WdMenuItem* field) {
    auto it = state.fields.find(field);
    return it == state.fields.end() ? nullptr : it->second.browse;
}
WdMenuItem* WiFieldCompanion(WdMenuItem* field) {
    auto it = state.fields.find(field);
    return it == state.fields.end() ? nullptr : it->second.companion;
}
bool WiFieldChanged(WdMenuItem* field) {
    auto it = state.fields.find(field);
    return it != state.fields.end() && it->second.changed;
}

// The button's parent is the field it was made for, which is how the push finds its way back to
// the edit.
void WiBrowse(WdMenuItem* browse_button) {
    if (browse_button) browse_for(browse_button->parent);
}

// The field's own help comes first, then the general typing hints. The answer is true in every
// case because the hints are queued unconditionally.
bool WiInputFieldHelpText(WdMenuItem* item) {
    WdFieldHelp(item, true, false);
    WdMsgQueue("\n");
    WdMsgQueue("Click on the field to activate it, or navigate through the dialog box\n");
    WdMsgQueue("using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,\n");
    WdMsgQueue("edit the field using the keyboard and/or the mouse. \n");
    bool in_list = false;
    for (WdMenuItem* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p->type == WD_IT_PFLISTBOX || p->type == WD_IT_MATRIX) in_list = true;
    // Inside a list or matrix the sentence about Return is left out.
    if (!in_list) WdMsgQueue("If you type <Return>, you will activate the default pushbutton.\n");
    return true;
}

namespace widialog {

// ---------------------------------------------------------------- Label

int label_create(WdMenuItem* item) {
    if (!item || item->window || !WdItemDialog(item)) return 0;
    WiWindow w = WiCreateLabel(item);
    item->window = static_cast<std::intptr_t>(w);
    item->window2 = 0;
    WdMenuItemCreateChildren(item);
    return 0;
}
// The children are refreshed with the label while it is visible and hidden with it otherwise.
int label_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return label_hide(item);
    WdMenuItemRefreshChildren(item);
    WiShowControl(window_of(item), WdItemIsSensitive(item));
    return 0;
}
int label_hide(WdMenuItem* item) {
    if (!item) return 0;
    WdMenuItemHideChildren(item);
    hide_window(item->window);
    return 0;
}
int label_show_value(WdMenuItem* item) {
    if (!has_window(item)) return 0;
    const WiWindow w = window_of(item);
    // The old text is removed before the control is resized and the new one set last, so the old
    // text does not appear in the new width.
    win::SetText(w, "");
    const WdText label = item->Label();
    const std::string text = label ? *label : std::string();
    const WiMetrics& m = WiScreenMetrics();
    const win::Rect at = win::Placement(w);   // where it is: the dialog's layout may have moved it
    // The wider of the measured text and the character count times the standard width is taken:
    // ten characters at a char_width of 8 give at least 80 pixels.
    const int width = std::max(WiTextWidth(w, text), static_cast<int>(text.size()) * m.char_width);
    win::Move(w, {at.left, at.top, at.left + width, at.bottom});
    win::SetText(w, text);
    return 0;
}

// ---------------------------------------------------------------- InputField

int field_create(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    const WiMetrics& m = WiScreenMetrics();
    FieldWin& f = state.fields[item];
    // 1. the companion of a file field: the field of the dialog named by the second Ident word
    if (is_file_field(*d) && item->ident.size() >= 2) {
        WdMenuItem* c = WdMenuItemFindIdent(WdItemDialog(item), item->ident[1]);
        f.companion = c && c != item && c->type == WD_IT_INPUTFIELD ? c : nullptr;
    }
    // 2.-3. the label, and the edit's place
    WiCreateLabel(item);
    WdPos pos_inp;
    if (d->pos_inp) {
        pos_inp = *d->pos_inp;
    } else {
        const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
        const WdText label = item->Label();
        // The edit follows its label on the same row: a label of 5 characters at column 2 puts it
        // at column 10 (2 + 5 + 3).
        pos_inp = {lab.x + static_cast<float>((label ? label->size() : 0) + 3), lab.y};
    }
    // 4. the edit and its first text
    const win::Point at = WiItemPos(&pos_inp);
    // For 20 columns at 8 pixels and a margin of 3 this gives 166 pixels.
    const int width = d->width * m.char_width + 2 * m.margin;
    const int height = text_height_rows(1.0);
    std::uint32_t style = win::kBorder | win::kGroup | win::kTabStop;
    // Scrolling sideways is needed only when the text may grow longer than the columns shown.
    if (d->width < d->length) style |= win::kAutoHScroll;
    if (d->upper_case) style |= win::kUpperCase;
    std::string first;
    // With value "A" and default "B" the edit starts with "A" if either flag is set and with "B"
    // if neither is. Without a value, app_def gives an empty edit, while last_as_def alone still
    // falls back to the default. The default is only shown here; it becomes the value when the
    // field is read.
    if (d->value && (item->app_def || item->last_as_def)) {
        first = *d->value;
    } else if (!item->default_.empty() && !item->app_def) {
        if (d->upper_case) item->default_.front() = WdTextUpper(item->default_.front());
        first = item->default_.front();
    } else if (d->value) {
        first = *d->value;
    }
    WiWindow edit = make_control(item, "edit", style, {at.x, at.y, at.x + width, at.y + height}, first);
    if (!edit) return 0;
    WiSetFixedFont(edit, 'C');
    item->window = static_cast<std::intptr_t>(edit);
    widialog::align_label(static_cast<WiWindow>(item->window2), edit);
    // The first text counts as already seen, so a default that differs from the value does not
    // look like typing.
    f.last_seen = trim(first);
    // 5. events and keys
    const WiWindow dialog = WiParentWindow(item);
    for (int kind : {kWiEvFocusGained, kWiEvTextChanged, kWiEvFocusLost, kWiEvReturn})
        WiBindEvent(dialog, item, kind, &input_handler);
    WiBindEvent(dialog, item, kWiEvHelpKey, &WiHelpKey);
    // The hook sends the key-up of Return and F1 to the dialog window, where the bindings above
    // can take them as Return and help events.
    WiHookKeys(item, {win::kKeyReturn, win::kKeyF1});
    // 6. the browse button
    if (item->select && (is_file_field(*d) || is_dir_field(*d)) && !f.browse) make_browse_button(item, *d, pos_inp);
    return 0;
}

int field_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return field_hide(item);
    const bool sensitive = WdItemIsSensitive(item);
    WiShowControl(window_of(item), sensitive);
    if (item->window2) WiShowControl(static_cast<WiWindow>(item->window2), sensitive);
    // The field's conditions may have changed since the button was made, so they are copied again
    // before each refresh; otherwise the button could stay enabled beside a disabled field.
    if (WdMenuItem* b = WiFieldBrowseButton(item)) {
        b->validate = item->validate;
        b->validation = item->validation;
        b->disabled = item->disabled;
        if (b->ops.refresh) b->ops.refresh(b);
    }
    return 0;
}

int field_hide(WdMenuItem* item) {
    if (!item) return 0;
    hide_window(item->window);
    hide_window(item->window2);
    if (WdMenuItem* b = WiFieldBrowseButton(item); b && b->ops.hide) b->ops.hide(b);
    return 0;
}

// A value of nothing but blanks is shown as an empty edit; other values keep their blanks.
int field_show_value(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || !has_window(item)) return 0;
    const std::string value = d->value && !trim(*d->value).empty() ? *d->value : std::string();
    win::SetText(window_of(item), value);
    return 0;
}

// Stores the shown text as the value, or no value when the check fails, so an earlier value does
// not survive a refused text. The return is 0 either way; a refusal in strict reading shows up in
// value_rejected. A text that is only too long is kept, cut to the limit.
int field_read_value(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || !has_window(item)) return 0;
    // 1. the text (a file or folder field's empty text is an empty value, not none)
    std::string text = WiFieldText(item);
    // Matters for WD_FT_TEXT fields only, since WiFieldText has trimmed line ends from the others.
    // One line end is removed.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    // 2. its check
    const int code = WdFieldValidate(item, text);
    WdText kept = text;
    if (code != 1) {
        WdProtocolState& st = WdProtocol();
        // Only strict reading of an item in the dialog path reports the failure and brings the
        // focus back; otherwise the text is dropped without a message.
        if (st.strict_reading && WdItemInDialogPath(item)) {
            WdFieldReport(item, text, code);
            WdMsgFlush(kWdMsgError, item->window);
            if (code != kTooLong) {
                // the focus first: its events must neither clear the mark nor check another field
                state.reading = true;
                win::SetFocus(window_of(item));
                state.reading = false;
                st.value_rejected = true;
                kept.reset();
            }
        } else if (code != kTooLong) {
            kept.reset();
        }
        // a text kept over the limit is the one the report names: cut to the limit
        if (kept && code == kTooLong && d->length >= 0 && kept->size() > static_cast<std::size_t>(d->length))
            kept->resize(static_cast<std::size_t>(d->length));
    }
    // 3. the value
    d->value = kept;
    return 0;
}

// ---------------------------------------------------------------- TextEdit

int textedit_create(WdMenuItem* item) {
    auto* d = item ? item->Data<WdTextEditData>() : nullptr;
    if (!d || item->window || !WdItemDialog(item) || !WiParentWindow(item)) return 0;
    const WiMetrics& m = WiScreenMetrics();
    WiCreateLabel(item);
    WdPos pos_inp;
    if (d->pos_inp) {
        pos_inp = *d->pos_inp;
    } else {
        const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
        // Without a position of its own the edit starts at the label's column, a little less than
        // one row below it.
        pos_inp = {lab.x, lab.y + 0.85F};
    }
    const win::Point at = WiItemPos(&pos_inp);
    // The scroll bar's width is added so that it does not take columns away from the text.
    const int width = win::kScrollBarSize + d->width * m.char_width + 2 * m.margin;
    const int height = text_height_rows(d->height);
    std::uint32_t style = win::kMultiLine | win::kWantReturn | win::kVScroll | win::kBorder | win::kTabStop |
                          win::kAutoVScroll;
    if (d->width < d->length) style |= win::kAutoHScroll;
    if (d->upper_case) style |= win::kUpperCase;
    WiWindow edit = make_control(item, "edit", style, {at.x, at.y, at.x + width, at.y + height}, "");
    if (!edit) return 0;
    WiSetVarFont(edit, 'V');
    item->window = static_cast<std::intptr_t>(edit);
    const WiWindow dialog = WiParentWindow(item);
    WiBindEvent(dialog, item, kWiEvFocusGained, [](WdMenuItem* it) {
        WiRadioFollow(it);
        WiClipboardTargetSet(static_cast<WiWindow>(it->window));
    });
    WiBindEvent(dialog, item, kWiEvHelpKey, &WiHelpKey);
    // Return is not hooked here because it belongs to the edit, where it starts a new line.
    WiHookKeys(item, {win::kKeyF1});
    // Here the default becomes the value at once, not just the first text shown, but only when
    // there are no lines yet.
    if (d->lines.empty() && !item->default_.empty()) d->lines = item->default_;
    // Has to come after item->window is set, since it does nothing without a window.
    textedit_show_value(item);
    return 0;
}

int textedit_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return textedit_hide(item);
    const bool sensitive = WdItemIsSensitive(item);
    if (item->window2) WiShowControl(static_cast<WiWindow>(item->window2), sensitive);
    WiShowControl(window_of(item), sensitive);
    return 0;
}

int textedit_hide(WdMenuItem* item) {
    if (!item) return 0;
    hide_window(item->window);
    hide_window(item->window2);
    return 0;
}

int textedit_show_value(WdMenuItem* item) {
    auto* d = item ? item->Data<WdTextEditData>() : nullptr;
    if (!d || !has_window(item)) return 0;
    std::string text;
    // The last line gets a line end too: "a" and "b" are shown as "a\r\nb\r\n".
    for (const std::string& line : d->lines) text += line + "\r\n";
    win::SetText(window_of(item), text);
    return 0;
}

int textedit_read_value(WdMenuItem* item) {
    auto* d = item ? item->Data<WdTextEditData>() : nullptr;
    if (!d || !has_window(item)) return 0;
    const std::string text = edit_text(window_of(item));
    d->lines.clear();
    if (text.empty()) return 0;
    const int count = WiEditLineCount(window_of(item));
    if (count <= 0) return 0;
    // The control's line count fixes the number of entries. Entries the split below does not reach
    // stay empty, and text beyond the count is not taken.
    d->lines.assign(static_cast<std::size_t>(count), std::string());
    std::size_t line = 0, start = 0;
    // The index runs one past the last character so that a final line without a line end is closed
    // as well. In "a\r\nb" the '\r' closes "a", the '\n' is skipped as its partner, and the end of
    // the text closes "b". A lone '\r' or '\n' also ends a line.
    for (std::size_t i = 0; i <= text.size() && line < d->lines.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        d->lines[line++] = text.substr(start, i - start);
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return 0;
}

void forget_fields() { state = FieldsState{}; }

}  // namespace widialog
}  // namespace quillane
