// wendix/items/choices.cpp: the choice items and the text edit: OptionMenu and RadioBox (one of
// their buttons, exchanged as the button's label), ToggleButton (on or off, exchanged as an
// integer) and TextEdit (lines exchanged as a text vector), with their line-mode operations.
#include <string>

#include "wendix/items/typeset.h"
#include "wendix/items/valueint.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;

// Each item type here keeps its value in its own data object, and the rest of the code moves that
// value in and out. Creation attaches the data and puts the exchange functions into item->ops; the
// ItemtoAi functions then write the value under the item's identifier, and the AiToItem functions
// read it back. Without an identifier an exchange does nothing and returns 0. OptionMenu and
// RadioBox share their code and hold a pointer to the chosen child, so text is matched to a child
// on the way in and turned into its label on the way out. TextEdit keeps a line cursor and a
// closed flag between input tokens. A copied choice starts with no selection, since the pointer
// refers to a child of the source item.
WdOptionMenuData::WdOptionMenuData(const WdOptionMenuData& o)
    : WdItemData(o), selected(nullptr), pos_inp(WdPosCopy(o.pos_inp.get())) {}
std::unique_ptr<WdItemData> WdOptionMenuData::Clone() const {
    return std::make_unique<WdOptionMenuData>(*this);
}
// Copies as WdRadioBoxData, so that the clone keeps its own type instead of becoming plain option
// menu data.
std::unique_ptr<WdItemData> WdRadioBoxData::Clone() const {
    return std::make_unique<WdRadioBoxData>(*this);
}
std::unique_ptr<WdItemData> WdToggleButtonData::Clone() const {
    return std::make_unique<WdToggleButtonData>();   // a copy starts off
}
WdTextEditData::WdTextEditData(const WdTextEditData& o)
    : WdItemData(o), pos_inp(WdPosCopy(o.pos_inp.get())), height(o.height), length(o.length),
      width(o.width), upper_case(o.upper_case), help_shown(o.help_shown), closed(1), current(0),
      lines(o.lines) {}
std::unique_ptr<WdItemData> WdTextEditData::Clone() const {
    return std::make_unique<WdTextEditData>(*this);
}

namespace {

// The attributes that choice_get and choice_set hand on to the common functions. Position,
// selection and text value are absent because the switch in those functions deals with them first.
const CodeSet kChoiceCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKHLP, WD_A_DEFAULT, WD_A_HELPKEY, WD_A_IDENT,
           WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_JNLNEWLINE, WD_A_LASTASDEF,
           WD_A_LOOP, WD_A_POSLAB, WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});
// Compared with the choices, a toggle adds the accept and update callbacks, Init and the update
// list, and does without Loop and LastAsDef.
const CodeSet kToggleCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKACC, WD_A_CBKHLP, WD_A_CBKUPD, WD_A_DEFAULT,
           WD_A_HELPKEY, WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT,
           WD_A_JNLNEWLINE, WD_A_POSLAB, WD_A_PROMPT, WD_A_UPDATELIST, WD_A_VALIDATE,
           WD_A_VALIDATION});
// The same set as for the choices, with Init added and Loop left out.
const CodeSet kTextEditCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKHLP, WD_A_DEFAULT, WD_A_HELPKEY, WD_A_IDENT,
           WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE,
           WD_A_LASTASDEF, WD_A_POSLAB, WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});

// ---------------------------------------------------------------- OptionMenu, RadioBox

WdOptionMenuData* choice_data(const WdMenuItem* item) {
    // A null item and an item without this kind of data both give null, so callers need a single
    // test.
    return item ? item->Data<WdOptionMenuData>() : nullptr;
}

// D decides which data object the item owns, while the caller supplies the exchange functions that
// belong to the type. The result is null when no item could be allocated, and callers must test it
// before setting anything more.
template <class D>
WdMenuItem* choice_create(WdMenuItem* parent, int type, WdItemOp to_ai, WdItemOp from_ai) {
    WdMenuItem* item = WdMenuItemAlloc(parent, type);
    if (!item) return nullptr;
    item->data = std::make_unique<D>();
    item->ops.item_to_ai = to_ai;
    item->ops.ai_to_item = from_ai;
    return item;
}
WdMenuItem* option_menu_create(WdMenuItem* parent, int) {
    WdMenuItem* item = choice_create<WdOptionMenuData>(parent, WD_IT_OPTIONMENU, &OptionMenuItemtoAi,
                                                       &OptionMenuAiToItem);
    // The option menu gets a starting label position here; the radio box keeps whatever the
    // allocation gave it.
    if (item) item->pos_lab = WdPosNew(1.0F, 1.0F);
    return item;
}
WdMenuItem* radio_box_create(WdMenuItem* parent, int) {
    return choice_create<WdRadioBoxData>(parent, WD_IT_RADIOBOX, &RadioBoxItemtoAi, &RadioBoxAiToItem);
}

// Returns 1 when v has been filled and 0 when the item has no choice data. Codes not handled here
// get the answer of the common function.
int choice_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = choice_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_POSINP: v = pos_attr(d->pos_inp); return 1;
        case WD_A_SELECTED: v = WdAttrValue::Item(d->selected); return 1;
        case WD_A_TEXTVALUE:
            // With nothing selected the attribute holds an absent text, which a caller can tell
            // apart from an empty label.
            v = WdAttrValue::Text(d->selected ? d->selected->Label() : WdText());
            return 1;
        default: return get_common_if(kChoiceCommon, item, code, v);
    }
}
// Returns 1 when the value was taken. A value of the wrong kind, or a text that matches no child,
// gives 0 and leaves the earlier selection standing.
int choice_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = choice_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_POSINP: return pos_value(v, d->pos_inp) ? 1 : 0;
        case WD_A_SELECTED:
            if (v.kind != WdAttrValue::kItem) return 0;
            // The pointer is stored as given and is not owned. A null item is accepted too and
            // clears the selection.
            d->selected = v.item;
            return 1;
        case WD_A_TEXTVALUE: {
            WdText t;
            if (!text_value(v, t) || !t) return 0;
            // The text has to match the label of an active child, so a choice cannot be set by
            // text to a button that is currently inactive.
            WdMenuItem* child = WdChoiceMatchChild(item, *t);
            if (!child) return 0;
            d->selected = child;
            return 1;
        }
        default: return set_common_if(kChoiceCommon, item, code, v);
    }
}

// The AiToItem of both: the message differs in type name and kind.
int choice_ai_to_item(WdMenuItem* item, const char* type_name, int kind, const char* op) {
    // Reads the stored text and turns it into a selected child. Status 0 means a value was read, 1
    // is handled as no value, and anything else is reported as a failed exchange that leaves the
    // selection alone. The status is returned in every case so that the caller can tell them
    // apart.
    auto* d = choice_data(item);
    if (!d || !ident_of(item)) return 0;
    WdText text;
    int status = WdAiGetTxt(*ident_of(item), text);
    if (status == 0) {
        // An absent text is handled as an empty one. Unless a child matches it, an empty text
        // changes no selection and gives no message.
        std::string t = text ? *text : std::string();
        WdMenuItem* child = WdChoiceMatchChild(item, t);
        // A text that fits no active child is reported and replaced by the first active child.
        // With the labels Red and Blue, a stored Green gives the message and selects Red.
        if (!child && !t.empty()) {
            WdText label = item->Label();
            WdMsgQueue(t + " isn't a legal alternative in " + type_name + ": " +
                       (label ? *label : std::string()) + "\n");
            WdMsgFlush(kind, item->window);
            child = WdChoiceFirstActive(item);
        }
        // The child can still be null here, when the text is empty or no child is active; the
        // earlier selection then stays.
        if (child) d->selected = child;
        // The default takes the text as it was read, not the label of a child chosen in its place.
        if (item->app_def) item->default_ = {t};
    } else if (status == 1) {
        d->selected = nullptr;
    } else {
        report_exchange(item, op, false);
    }
    return status;
}

// Writes the label of the selection, or marks the value undefined when nothing is selected. The
// item must have an identifier, because it is dereferenced without a test; both callers check that
// first.
int put_selected(WdMenuItem* item, WdOptionMenuData& d, const char* op) {
    const std::string& key = *ident_of(item);
    int status = 0;
    if (!d.selected) {
        status = WdAiSetUndef(key);
    } else {
        WdText label = d.selected->Label();
        // A selected child without a label is written as an empty text, which keeps it distinct
        // from no selection.
        status = WdAiPutTxt(key, label ? label : WdText(std::string()));
    }
    if (status != 0) report_exchange(item, op, false);
    return status;
}

// ---------------------------------------------------------------- ToggleButton

WdToggleButtonData* toggle_data(const WdMenuItem* item) {
    // Gives null for a null item as well as for an item with other data.
    return item ? item->Data<WdToggleButtonData>() : nullptr;
}

WdMenuItem* toggle_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_TOGGLEBUTTON);
    if (!item) return nullptr;
    item->data = std::make_unique<WdToggleButtonData>();
    item->ops.item_to_ai = &ToggleBtnItemtoAi;
    item->ops.ai_to_item = &ToggleBtnAiToItem;
    return item;
}
int toggle_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = toggle_data(item);
    if (!d) return 0;
    if (code == WD_A_TEXTVALUE) {
        v = WdAttrValue::Text(std::string(d->state ? "On" : "Off"));
        return 1;
    }
    return get_common_if(kToggleCommon, item, code, v);
}
// The text may be anything WdReadOnOff accepts. Its negative answers, for ambiguous and for
// unknown text, both give 0 and leave the state unchanged.
int toggle_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = toggle_data(item);
    if (!d) return 0;
    if (code == WD_A_TEXTVALUE) {
        WdText t;
        if (!text_value(v, t) || !t) return 0;
        int on = WdReadOnOff(*t);
        if (on < 0) return 0;
        d->state = on;
        return 1;
    }
    return set_common_if(kToggleCommon, item, code, v);
}

// Interprets one token as on or off. An accepted name, word or default sets the state and rewrites
// the token's raw text as ON or OFF, so an abbreviation does not stay in the token. A refused
// token queues its message and leaves the state unchanged.
int toggle_input(WdMenuItem* item, WdTtyToken& token, WdMenuItem*&) {
    auto* d = toggle_data(item);
    if (!d) return WD_TTY_REJECTED;
    auto take = [&](int on) {
        d->state = on;
        token.raw = on ? "ON" : "OFF";
        return WD_TTY_COMPLETE;
    };
    switch (token.kind) {
        case WD_TK_NAME:
        case WD_TK_WORD: {
            int on = WdReadOnOff(token.text);
            // The two negative answers are kept apart so that the user learns whether the word was
            // unknown or merely too short to decide.
            if (on == -2) {
                WdMsgQueue("Input: " + token.raw + " does not match: On or Off.\n");
                return WD_TTY_REJECTED;
            }
            if (on == -1) {
                WdMsgQueue("Ambiguous input: " + token.raw + "\n");
                return WD_TTY_REJECTED;
            }
            return take(on);
        }
        case WD_TK_DEFAULT: {
            WdText def = default_of(item);
            // Without a default there is nothing to take, so more input is asked for instead of
            // the token being refused.
            if (!def) return WD_TTY_MORE;
            int on = WdReadOnOff(*def);
            // The default is a free text and may not read as on or off. An ambiguous one queues
            // the second message after the first.
            if (on < 0) {
                WdMsgQueue("Default value: " + *def + " does not match: ON or OFF.\n");
                if (on == -1) WdMsgQueue("Ambiguous input: " + *def + "\n");
                return WD_TTY_REJECTED;
            }
            return take(on);
        }
        case WD_TK_BACK:
        case WD_TK_UNDO:
            // Going back completes the item without changing the stored state; only the token's
            // raw text is set.
            token.raw = "OFF";
            return WD_TTY_COMPLETE;
        default:
            WdMsgQueue("Input: " + token.raw + " does not match: On or Off.\n");
            return WD_TTY_REJECTED;
    }
}
WdTextList toggle_values(WdMenuItem*) { return {"ON", "OFF"}; }
void toggle_prompt(WdMenuItem*, const WdText&) { help_line("Please select:  ON   or:  OFF"); }
void toggle_journal(WdMenuItem* item) {
    if (auto* d = toggle_data(item)) jnl_value(std::string(d->state ? "On" : "Off"), item);
}

// ---------------------------------------------------------------- TextEdit

WdTextEditData* edit_data(const WdMenuItem* item) {
    // Gives null for a null item as well as for an item with other data.
    return item ? item->Data<WdTextEditData>() : nullptr;
}

WdMenuItem* edit_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_TEXTEDIT);
    if (!item) return nullptr;
    item->data = std::make_unique<WdTextEditData>();
    item->ops.item_to_ai = &TextEditItemtoAi;
    item->ops.ai_to_item = &TextEditAiToItem;
    return item;
}
int edit_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = edit_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_HEIGHT: v = WdAttrValue::Int(d->height); return 1;
        case WD_A_LENGTH: v = WdAttrValue::Int(d->length); return 1;
        case WD_A_POSINP: v = pos_attr(d->pos_inp); return 1;
        case WD_A_UPPERCASE: v = WdAttrValue::Int(d->upper_case); return 1;
        case WD_A_WIDTH: v = WdAttrValue::Int(d->width); return 1;
        default: return get_common_if(kTextEditCommon, item, code, v);
    }
}
int edit_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = edit_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_HEIGHT: return int_value(v, d->height) ? 1 : 0;
        case WD_A_LENGTH: return int_value(v, d->length) ? 1 : 0;
        case WD_A_POSINP: return pos_value(v, d->pos_inp) ? 1 : 0;
        case WD_A_UPPERCASE: return int_value(v, d->upper_case) ? 1 : 0;
        case WD_A_WIDTH: return int_value(v, d->width) ? 1 : 0;
        default: return set_common_if(kTextEditCommon, item, code, v);
    }
}

// False when the cursor stands just past the last line, which is the place where the next typed
// line is appended.
bool has_current(const WdTextEditData& d) {
    return d.current >= 0 && d.current < static_cast<int>(d.lines.size());
}
// Call this only after has_current has returned true, since the index is not tested here.
const std::string& current_line(const WdTextEditData& d) {
    return d.lines[static_cast<std::size_t>(d.current)];
}
void close_at_start(WdTextEditData& d) {
    d.closed = 1;
    d.current = 0;
}

// Works as a small state machine over closed and current, which live in the item because a text
// arrives one token per call. Starting from the lines x, y, z, the tokens ( a ) set the cursor to
// 0, replace x by a and move on to 1, then cut the list there, which leaves the single line a.
int edit_input(WdMenuItem* item, WdTtyToken& token, WdMenuItem*&) {
    auto* d = edit_data(item);
    if (!d) return WD_TTY_REJECTED;
    switch (token.kind) {
        case WD_TK_INTEGER:
        case WD_TK_REAL:
        case WD_TK_QUOTED:
        case WD_TK_NAME:
        case WD_TK_WORD: {
            std::string text = token.text;
            // The token is changed along with the stored text, so that both carry the same
            // upper-case form.
            if (d->upper_case) {
                text = WdTextUpper(text);
                token.text = text;
                token.raw = WdTextUpper(token.raw);
            }
            // Typed lines overwrite existing ones from the cursor on and are appended once the old
            // lines run out.
            if (has_current(*d)) d->lines[static_cast<std::size_t>(d->current)] = text;
            else d->lines.push_back(text);
            // Outside parentheses one value completes the input. Inside them the cursor moves on
            // and the item keeps asking until it is closed.
            if (d->closed) {
                d->current = 0;
                return WD_TTY_COMPLETE;
            }
            ++d->current;
            return WD_TTY_MORE;
        }
        case WD_TK_DEFAULT:
            // Repeated defaults walk through the whole text without changing it. With the lines a
            // and b, four of them in a row stand for ( then a then b then ), and the last one
            // completes the input.
            if (d->closed) {
                d->closed = 0;
                d->current = 0;
                token.raw = "(";
                return WD_TTY_MORE;
            }
            if (has_current(*d)) {
                token.raw = current_line(*d);
                ++d->current;
                return WD_TTY_MORE;
            }
            close_at_start(*d);
            token.raw = ")";
            return WD_TTY_COMPLETE;
        case WD_TK_OPEN:
            // A second opening parenthesis is reported but does not move the cursor, so the lines
            // typed so far are kept and input goes on.
            if (d->closed) {
                d->closed = 0;
                d->current = 0;
            } else {
                WdMsgQueue("Repeated use of text input start ignored: (\n");
                WdMsgFlush(kWdMsgInfo, item->window);
            }
            return WD_TTY_MORE;
        case WD_TK_CLOSE:
            if (!d->closed) {
                // Lines from the cursor on are left over from the earlier text and are cut off.
                // When the cursor is already past the last line there is nothing to cut.
                if (d->current >= 0 && d->current < static_cast<int>(d->lines.size()))
                    d->lines.resize(static_cast<std::size_t>(d->current));
            } else {
                // A closing parenthesis without an opening one leaves the lines as they are, and
                // the token is made to show the pair.
                token.raw = "( )";
            }
            close_at_start(*d);
            return WD_TTY_COMPLETE;
        case WD_TK_BACK:
        case WD_TK_UNDO:
            // Leaving the item ends any open parenthesis, so that a later input starts in the
            // resting state.
            close_at_start(*d);
            return WD_TTY_COMPLETE;
        default:
            WdMsgQueue(token.raw + " is not a proper text value\n");
            return WD_TTY_REJECTED;
    }
}

// Lists what can sensibly come next: the opening parenthesis or the current line while closed, the
// current line or the closing parenthesis while open. The first entry is the one edit_default
// offers, so the two must be changed together.
WdTextList edit_values(WdMenuItem* item) {
    auto* d = edit_data(item);
    if (!d) return {};
    WdTextList out;
    if (d->closed) {
        out.push_back("(");
        if (has_current(*d)) out.push_back(jnl_quote(current_line(*d)));
    } else {
        if (has_current(*d)) out.push_back(jnl_quote(current_line(*d)));
        out.push_back(")");
    }
    return out;
}
// Mirrors the default branch of edit_input: the text shown here is the step that an accepted
// default will take.
WdText edit_default(WdMenuItem* item) {
    auto* d = edit_data(item);
    if (!d) return std::nullopt;
    if (d->closed) return std::string("(");
    return has_current(*d) ? jnl_quote(current_line(*d)) : std::string(")");
}
void edit_help(WdMenuItem* item, const WdText&) {
    auto* d = edit_data(item);
    if (d) d->help_shown = 1;
    WdMsgQueue("\n");
    help_heading("Text input");
    help_line("A text must be enclosed in '' if it contains blank(s) or special");
    help_line("characters.");
    help_line("");
    help_line("If more than one line is input, the text input must be opened with");
    help_line("a left paranthesis: ( and closed with a right paranthesis: )");
    help_closing();
}
void edit_prompt(WdMenuItem* item, const WdText&) {
    auto* d = edit_data(item);
    std::string p = "<TEXT>";
    // A length of zero or less means that no limit is mentioned.
    if (d && d->length > 0) p += " not longer than " + std::to_string(d->length) + " characters";
    help_line(p + ".");
}
// Writes the parenthesised form whatever the number of lines, with each line on a journal line of
// its own. An empty text therefore gives just the two parentheses, one below the other.
void edit_journal(WdMenuItem* item) {
    auto* d = edit_data(item);
    if (!d) return;
    jnl_add(WD_JNL_OPEN, std::string("("), item);
    for (const std::string& line : d->lines) {
        jnl_add(WD_JNL_NEWLINE, std::nullopt, item);
        jnl_value(line, item);
    }
    jnl_add(WD_JNL_NEWLINE, std::nullopt, item);
    jnl_add(WD_JNL_CLOSE, std::string(")"), item);
}

}  // namespace

// ---------------------------------------------------------------- choices

WdMenuItem* WdChoiceMatchChild(WdMenuItem* item, std::string_view text) {
    if (!item) return nullptr;
    // Both sides are brought to the same keyword form before they are compared, so a label need
    // not be typed exactly as it is displayed. If several children share a form, the first in the
    // list wins.
    std::string want = keyword_form(text, true);
    for (WdMenuItem* c = item->child; c; c = c->next) {
        // Inactive children and those without a label can't be chosen by text.
        if (!WdItemIsActive(c) || !c->Label()) continue;
        if (keyword_form(*c->Label(), true) == want) return c;
    }
    return nullptr;
}

// The fallback when no usable choice is known. It gives null for a null item or when no child is
// active, so callers have to test the result.
WdMenuItem* WdChoiceFirstActive(WdMenuItem* item) {
    for (WdMenuItem* c = item ? item->child : nullptr; c; c = c->next)
        if (WdItemIsActive(c)) return c;
    return nullptr;
}

// An illegal stored text is flushed as a warning here, while the radio box flushes the same
// message as an error.
int OptionMenuAiToItem(WdMenuItem* item) {
    return choice_ai_to_item(item, "OptionMenu", kWdMsgWarning, "OptionMenuAiToItem");
}
// With no selection the value is written as undefined. Unlike the radio box, no child is chosen in
// its place.
int OptionMenuItemtoAi(WdMenuItem* item) {
    auto* d = choice_data(item);
    if (!d || !ident_of(item)) return 0;
    return put_selected(item, *d, "OptionMenuItemtoAi");
}
int RadioBoxAiToItem(WdMenuItem* item) {
    return choice_ai_to_item(item, "RadioBox", kWdMsgError, "RadioBoxAiToItem");
}
int RadioBoxItemtoAi(WdMenuItem* item) {
    auto* d = choice_data(item);
    if (!d || !ident_of(item)) return 0;
    // A radio box tries to have one button selected before it writes: first the child that matches
    // the default, then the first active one. The choice is kept in the data, so the display and
    // the written value agree. If both attempts fail, the value is written as undefined.
    if (!d->selected) {
        WdText def = default_of(item);
        if (def) d->selected = WdChoiceMatchChild(item, *def);
        if (!d->selected) d->selected = WdChoiceFirstActive(item);
    }
    return put_selected(item, *d, "RadioBoxItemtoAi");
}

// Returns 1 for on, 0 for off, -1 when the text fits both words and -2 when it fits neither.
// Callers that need no message can treat any negative result as refused.
int WdReadOnOff(std::string_view text) {
    int on = WdAbbrevMatch("ON", text);
    int off = WdAbbrevMatch("OFF", text);
    // An answer of -1 from WdAbbrevMatch settles the word at once. These tests must come before
    // the positive ones, which deal with abbreviations: O fits both words and is ambiguous, while
    // OF leaves only OFF.
    if (on == -1) return 1;
    if (off == -1) return 0;
    if (on > 0 && off > 0) return -1;
    if (on > 0) return 1;
    if (off > 0) return 0;
    return -2;
}

// Can be called with a null item or an item of another type; both count as not on.
bool WdToggleIsOn(const WdMenuItem* item) {
    auto* d = toggle_data(item);
    return item && item->type == WD_IT_TOGGLEBUTTON && d && d->state == 1;
}

int ToggleBtnAiToItem(WdMenuItem* item) {
    auto* d = toggle_data(item);
    if (!d || !ident_of(item)) return 0;
    std::int32_t v = 0;
    int status = WdAiGetInt(*ident_of(item), v);
    if (status == 0) {
        // Any nonzero integer counts as on and is reduced to 1, so a stored 5 is written back as 1
        // at the next exchange.
        d->state = v != 0 ? 1 : 0;
        // The default is kept as a word that WdReadOnOff can read again when the user accepts it.
        if (item->app_def) item->default_ = {d->state ? "ON" : "OFF"};
    } else if (status < 0) {
        // Only negative status values are reported. A positive one leaves the state as it was and
        // is simply returned to the caller.
        report_exchange(item, "ToggleBtnAiToItem", false);
    }
    return status;
}

int ToggleBtnItemtoAi(WdMenuItem* item) {
    auto* d = toggle_data(item);
    if (!d || !ident_of(item)) return 0;
    int status = WdAiPutInt(*ident_of(item), d->state);
    if (status != 0) report_exchange(item, "ToggleBtnItemtoAi", false);
    return status;
}

// ---------------------------------------------------------------- text edit exchange

int TextEditAiToItem(WdMenuItem* item) {
    auto* d = edit_data(item);
    if (!d || !ident_of(item)) return 0;
    std::int32_t count = 0;
    int status = 0;
    // The call requires a count, but the loop below goes by the size of the returned vector.
    auto texts = WdAiGetVecAsText(*ident_of(item), WD_FT_TEXT, count, status);
    if (status == 0) {
        // The old lines are dropped before the new ones are added. An absent element becomes an
        // empty line, so the lines after it keep their positions.
        d->lines.clear();
        if (texts)
            for (const WdText& t : *texts) d->lines.push_back(t ? *t : std::string());
    } else if (status == 1) {
        // With no stored value the lines are emptied. Where the application supplies the default,
        // that is cleared as well, so no outdated default is offered.
        d->lines.clear();
        if (item->app_def) item->default_.clear();
    } else {
        // A failed read is reported and leaves the existing lines in place.
        report_exchange(item, "TextEditAiToItem", true);
    }
    return status;
}

int TextEditItemtoAi(WdMenuItem* item) {
    auto* d = edit_data(item);
    if (!d || !ident_of(item)) return 0;
    // A text without lines is stored as undefined instead of as a vector of length zero. The
    // status of that call goes straight back to the caller.
    if (d->lines.empty()) return WdAiSetUndef(*ident_of(item));
    // The lines are copied into optional texts because the vector call takes an array of those;
    // the copies need to live only until it returns.
    std::vector<WdText> texts(d->lines.begin(), d->lines.end());
    int status = WdAiPutTvc(*ident_of(item), texts.data(), static_cast<std::int32_t>(texts.size()));
    if (status != 0) report_exchange(item, "TextEditItemtoAi", true);
    return status;
}

// ---------------------------------------------------------------- modules

namespace valuetypes {

const WdItemTypeModule& option_menu_module() {
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    // Just creation, copying and attributes are given for the choices; the other operations keep
    // their default values.
    static const WdItemTypeModule m{
        .create = &option_menu_create,
        .copy = &WdMenuItemPlainCopy,
        .get_attrib = &choice_get,
        .set_attrib = &choice_set,
    };
    return m;
}
const WdItemTypeModule& radio_box_module() {
    static const WdItemTypeModule m{
        .create = &radio_box_create,
        .copy = &WdMenuItemPlainCopy,
        .get_attrib = &choice_get,
        .set_attrib = &choice_set,
    };
    return m;
}
const WdItemTypeModule& toggle_button_module() {
    // Besides attributes, a toggle supplies its own line-mode input, candidate values, prompt and
    // journal. No default_text or help operation is given.
    static const WdItemTypeModule m{
        .create = &toggle_create,
        .copy = &WdMenuItemPlainCopy,
        .get_attrib = &toggle_get,
        .set_attrib = &toggle_set,
        .current_values = &toggle_values,
        .input = &toggle_input,
        .prompt = &toggle_prompt,
        .journal = &toggle_journal,
    };
    return m;
}
const WdItemTypeModule& text_edit_module() {
    // The operations for values, default, input and journal all depend on the closed flag, the
    // cursor or the lines, so a change to one usually affects the others.
    static const WdItemTypeModule m{
        .create = &edit_create,
        .copy = &WdMenuItemPlainCopy,
        .get_attrib = &edit_get,
        .set_attrib = &edit_set,
        .current_values = &edit_values,
        .default_text = &edit_default,
        .help = &edit_help,
        .input = &edit_input,
        .prompt = &edit_prompt,
        .journal = &edit_journal,
    };
    return m;
}

}  // namespace valuetypes
}  // namespace quillane
