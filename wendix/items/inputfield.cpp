// wendix/items/inputfield.cpp: the InputField: a typed value kept as text, validated against its
// field type, length limit, bounds and not-from-list lists, with its messages, value exchange,
// pick, and line-mode help, prompt and input.
#include <cmath>
#include <cstdio>
#include <string>

#include "wendix/items/typeset.h"
#include "wendix/items/valueint.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;

// The field's value is an optional text, and typed or picked input has to pass WdFieldValidate
// before it is stored. Its result code drives what follows: 1 accepts, and the other codes choose
// a message in WdFieldReport, with -3 letting typed input continue in truncated form. Setting the
// text attribute or reading the value through FieldAiToItem stores the text without that check.
// The not-from-list identifiers are looked up by name when needed, and their order matters because
// a refusal code carries the position of the list that matched. A copy gets its own position and
// bounds.
WdInputFieldData::WdInputFieldData(const WdInputFieldData& o)
    : field_type(o.field_type), pos_inp(WdPosCopy(o.pos_inp.get())), length(o.length),
      width(o.width), value(o.value), upper_case(o.upper_case),
      bounds(o.bounds ? std::make_unique<WdBounds>(*o.bounds) : nullptr),
      lists_resolved(o.lists_resolved), not_from_list(o.not_from_list),
      file_types(o.file_types) {}

std::unique_ptr<WdItemData> WdInputFieldData::Clone() const {
    return std::make_unique<WdInputFieldData>(*this);
}

namespace {

// the whole numbers a field holds (the least 32-bit value is left out)
constexpr double kIntLeast = -2147483647.0;
constexpr double kIntLargest = 2147483647.0;
// The largest finite float and double. The help shows both, and the float limit also refuses a
// single precision number that would overflow.
constexpr double kRealMax = 3.4028234663852886e38;
constexpr double kDoubleMax = 1.7976931348623157e308;

// The attributes passed on to the common functions. Those that depend on the field's own data,
// such as bounds, length and type, are handled in field_get and field_set.
const CodeSet kFieldCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKACC, WD_A_CBKECH, WD_A_CBKHLP, WD_A_CBKPCK,
           WD_A_CBKUPD, WD_A_DEFAULT, WD_A_HELPKEY, WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG,
           WD_A_IFSTATE, WD_A_INIT, WD_A_JNLNEWLINE, WD_A_LASTASDEF, WD_A_POSLAB, WD_A_PROMPT,
           WD_A_SELECT, WD_A_UPDATELIST, WD_A_VALIDATE, WD_A_VALIDATION});

WdInputFieldData* field_data(const WdMenuItem* item) {
    return item ? item->Data<WdInputFieldData>() : nullptr;
}
// Relies on the numerical field types lying together in their enumeration, from integer to double.
bool numeric(int ft) { return ft >= WD_FT_INTEGER && ft <= WD_FT_DOUBLE; }

// Removes blanks and tabs at both ends. A text made of nothing else becomes empty, which is how
// callers recognise blank input.
std::string trim(std::string_view t) {
    std::size_t b = t.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    std::size_t e = t.find_last_not_of(" \t");
    return std::string(t.substr(b, e - b + 1));
}

// Fourteen significant digits without trailing zeros: 10.0 is shown as 10, and 2147483647 appears
// in full instead of in exponent form.
std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

// The bounds a refused value is told: the field's own, and for a whole number past 32 bits also
// the whole-number range where it is narrower than the field's.
WdBounds whole_number_range(const WdInputFieldData& d, const std::string& text) {
    WdBounds b = d.bounds ? *d.bounds : WdBounds{};
    double v = 0.0;
    // Anything but an integer field with a number outside the 32-bit range gets the field's own
    // bounds unchanged.
    if (d.field_type != WD_FT_INTEGER || !WdTextReadDouble(text, v) || (v >= kIntLeast && v <= kIntLargest))
        return b;
    // Kinds 1 and 2 are lower bounds, exclusive and inclusive; 3 and 4 are the same for upper
    // bounds. Any other value means that side is open.
    const bool lower = b.lower_kind == 1 || b.lower_kind == 2;
    const bool upper = b.upper_kind == 3 || b.upper_kind == 4;
    // A side is replaced only where it is open or wider than the whole-number range. For a field
    // bounded by >= 0 alone, the input 3000000000 is told >= 0 and <= 2147483647.
    if (!lower || b.lower < kIntLeast) b.lower_kind = 2, b.lower = kIntLeast;
    if (!upper || b.upper > kIntLargest) b.upper_kind = 4, b.upper = kIntLargest;
    return b;
}

// Returns 1 inside the bounds, -1 below and -2 above; without bounds every value passes. With a
// lower bound of 0, the value 0 is refused for kind 1 and accepted for kind 2.
int check_bounds(double v, const WdBounds* b) {
    if (!b) return 1;
    if ((b->lower_kind == 1 && v <= b->lower) || (b->lower_kind == 2 && v < b->lower)) return -1;
    if ((b->upper_kind == 3 && v >= b->upper) || (b->upper_kind == 4 && v > b->upper)) return -2;
    return 1;
}

// The lists a value must not be taken from, brought up to date for a listing.
void resolve_lists(WdInputFieldData& d) {
    // Fills every list the field names, whether or not it was filled before, which is the
    // difference from lists_to_check.
    WdNamedListFill(1, nullptr, d.not_from_list);
    d.lists_resolved = 1;
}

// The lists a typed value is checked against: one never filled is filled now; one that a
// callback touched since its last fill is not read again for each value (a command file of
// thousands of creations would read the whole list each time) and is left out of the check:
// the command that takes the name refuses one in use itself.
std::vector<WdMenuItem*> lists_to_check(WdInputFieldData& d) {
    std::vector<WdMenuItem*> out;
    for (const std::string& ident : d.not_from_list) {
        WdMenuItem* list = WdNamedListFind(ident);
        if (list && !list->Data<WdDefineListData>()->filled) WdNamedListFill(1, nullptr, {ident});
        // One entry is added per identifier, null where the list is unknown or not current. The
        // positions therefore match not_from_list, which the refusal code depends on.
        out.push_back(list && WdNamedListCurrent(list) ? list : nullptr);
    }
    return out;
}

// How two values are compared depends on the field type. Real numbers are compared as numbers, so
// 1.50 hits an entry 1.5, and an entry that can't be read as a number does not match. Integers and
// names go through WdWildMatch, and the remaining types are compared without regard to case.
bool hits_list(int ft, const std::string& text, const WdTextList& values) {
    for (const std::string& v : values) {
        switch (ft) {
            case WD_FT_INTEGER:
            case WD_FT_NAME:
                if (WdWildMatch(text, v, false)) return true;
                break;
            case WD_FT_REAL: {
                // Both sides are read as float, so values that differ only beyond single precision
                // count as equal.
                float a, b;
                if (WdTextReadReal(text, a) && WdTextReadReal(v, b) && a == b) return true;
                break;
            }
            case WD_FT_DOUBLE: {
                double a, b;
                if (WdTextReadDouble(text, a) && WdTextReadDouble(v, b) && a == b) return true;
                break;
            }
            default:
                if (WdTextEqualNoCase(text, v)) return true;
                break;
        }
    }
    return false;
}

WdText list_label(const std::string& ident) {
    WdMenuItem* list = WdNamedListFind(ident);
    return list ? list->Label() : WdText();
}

// ---------------------------------------------------------------- module operations

WdMenuItem* field_create(WdMenuItem* parent, int field_type) {
    // The second argument is the field type, which is fixed here for the life of the item; setting
    // WD_A_TYPE later changes the file types only.
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_INPUTFIELD);
    if (!item) return nullptr;
    auto d = std::make_unique<WdInputFieldData>();
    d->field_type = field_type;
    item->data = std::move(d);
    item->ops.item_to_ai = &FieldItemtoAi;
    item->ops.ai_to_item = &FieldAiToItem;
    return item;
}

int field_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = field_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_BOUNDS:
            // Bounds exist for numerical fields alone. On those, missing bounds give an empty
            // attribute and still count as an answer.
            if (!numeric(d->field_type)) return 0;
            v = d->bounds ? WdAttrValue::Bnds(*d->bounds) : WdAttrValue{};
            return 1;
        case WD_A_LENGTH: v = WdAttrValue::Int(d->length); return 1;
        case WD_A_NOTFROMLIST: v = WdAttrValue::List(d->not_from_list); return 1;
        case WD_A_POSINP: v = pos_attr(d->pos_inp); return 1;
        case WD_A_TOPLABEL: v = WdAttrValue::Text(d->top_label); return 1;
        case WD_A_TYPE:
            // the field type, with the file types of a Filename field
            v = WdAttrValue::List(d->file_types);
            // The list attribute carries the field type in its integer member, so this assignment
            // has to follow the creation of the list.
            v.integer = d->field_type;
            return 1;
        case WD_A_UPPERCASE: v = WdAttrValue::Int(d->upper_case); return 1;
        case WD_A_WIDTH: v = WdAttrValue::Int(d->width); return 1;
        case WD_A_TEXTVALUE: v = WdAttrValue::Text(d->value); return 1;
        default: return get_common_if(kFieldCommon, item, code, v);
    }
}

int field_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = field_data(item);
    if (!d) return 0;
    switch (code) {
        case WD_A_BOUNDS:
            if (!numeric(d->field_type) || v.kind != WdAttrValue::kBounds) return 0;
            d->bounds = std::make_unique<WdBounds>(v.bounds);   // of a list, the first interval
            return 1;
        case WD_A_LENGTH: return int_value(v, d->length) ? 1 : 0;
        case WD_A_NOTFROMLIST: {
            WdTextList names;
            if (!list_value(v, names)) return 0;
            // Names are added to those already present, so setting the attribute twice checks
            // against both sets. Only the new names are registered, since the earlier ones were
            // registered when they were set.
            d->not_from_list.insert(d->not_from_list.end(), names.begin(), names.end());
            WdNamedListRegisterUser(item, names);
            return 1;
        }
        case WD_A_POSINP: return pos_value(v, d->pos_inp) ? 1 : 0;
        case WD_A_TOPLABEL: return text_value(v, d->top_label) ? 1 : 0;
        case WD_A_TYPE: return list_value(v, d->file_types) ? 1 : 0;
        case WD_A_UPPERCASE: return int_value(v, d->upper_case) ? 1 : 0;
        case WD_A_WIDTH: return int_value(v, d->width) ? 1 : 0;
        // The text is taken as it is, without the validation that typed and picked values go
        // through.
        case WD_A_TEXTVALUE: return text_value(v, d->value) ? 1 : 0;
        default: return set_common_if(kFieldCommon, item, code, v);
    }
}

void field_help_op(WdMenuItem* item, const WdText&) {
    // inside a Matrix the column help has neither title nor closing line
    bool in_matrix = item->parent && item->parent->type == WD_IT_MATRIX;
    WdFieldHelp(item, !in_matrix, !in_matrix);
}
void field_prompt_op(WdMenuItem* item, const WdText&) { WdFieldPrompt(item); }

// The journal text of a default taken into the field.
std::string default_echo(const WdInputFieldData& d) {
    // An empty text, or one with a blank in it, is quoted so that it reads back as a single value:
    // two words becomes 'two words'. Values of other types are returned as they stand, apart from
    // a blank file or directory name.
    std::string v = d.value ? *d.value : std::string();
    bool blank = trim(v).empty();
    if (d.field_type == WD_FT_TEXT && (v.empty() || v.find(' ') != std::string::npos))
        return WdQuote(v, '\'');
    if ((d.field_type == WD_FT_FILENAME || d.field_type == WD_FT_DIRNAME) && blank) return "' '";
    return v;
}

// Stores a typed value or takes the default. A rejected token leaves the field's value as it was.
int field_input(WdMenuItem* item, WdTtyToken& token, WdMenuItem*&) {
    auto* d = field_data(item);
    if (!d) return WD_TTY_REJECTED;
    switch (token.kind) {
        case WD_TK_INTEGER:
        case WD_TK_REAL:
        case WD_TK_QUOTED:
        case WD_TK_NAME:
        case WD_TK_WORD: {
            std::string text = token.text;
            // Validation comes before the change to upper case, so that messages can show what the
            // user typed.
            int code = WdFieldValidate(item, text);
            if (code != 1 && code != -3) {
                // the token as typed, unless it stands for no text at all (a text's length is
                // that of the text, without its quotes)
                bool typed = !token.raw.empty() && !trim(text).empty() && d->field_type != WD_FT_TEXT;
                WdFieldReport(item, typed ? token.raw : text, code);
                return WD_TTY_REJECTED;
            }
            if (d->upper_case) {
                text = WdTextUpper(text);
                token.text = text;
                token.raw = WdTextUpper(token.raw);
            }
            // Names and file names that are too long are cut with a warning. With a length of 4,
            // abcdef is stored as abcd.
            if (code == -3) {
                WdFieldReport(item, text, code);
                WdMsgFlush(kWdMsgWarning, item->window);
                text = WdTextCopyN(text, d->length);
            }
            d->value = text;
            return WD_TTY_COMPLETE;
        }
        case WD_TK_DEFAULT:
            // The current value itself serves as the default when the application defines it, or
            // when the last value is to be reused and there is one. Otherwise the item's default
            // is copied in, and without one more input is asked for.
            if (!(item->app_def || (item->last_as_def && d->value))) {
                WdText def = default_of(item);
                if (!def) return WD_TTY_MORE;
                d->value = def;
            }
            token.raw = default_echo(*d);
            return WD_TTY_COMPLETE;
        case WD_TK_BACK:
        case WD_TK_UNDO: return WD_TTY_COMPLETE;
        default:
            // Code 0 gives the message that the input is not of the field's type. For a text field
            // WdFieldReport stays silent on this code.
            WdFieldReport(item, token.raw.empty() ? token.text : token.raw, 0);
            return WD_TTY_REJECTED;
    }
}

void field_journal(WdMenuItem* item) {
    // A missing value is journalled as an empty text.
    auto* d = field_data(item);
    if (d) jnl_value(d->value ? d->value : WdText(std::string()), item);
}

// A copy checks against the same lists, and so uses them as the original does.
WdMenuItem* field_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    if (auto* d = field_data(item)) WdNamedListRegisterUser(item, d->not_from_list);
    return item;
}

}  // namespace

// ---------------------------------------------------------------- validation and messages

namespace {

// A text with a control character (an escape, a bell, a NUL) would reach the model file and
// every table and graph that shows it: refused where it is typed.
constexpr int kControlCharacter = -10;
// Returns the position of the first control character, or npos. The cast matters: where char is
// signed, bytes from 0x80 up would be negative and would wrongly test as below 0x20.
std::size_t control_character(std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c == 0x7f) return i;
    }
    return std::string::npos;
}

}  // namespace

// Returns 1 for an acceptable text, 0 for the wrong form, -1 or -2 for too small or too large, and
// -3 for an overlong name or file name. A text field gives -9 when too long and -10 for a control
// character, and values from -102 down name the list that was hit. WdFieldReport has to understand
// each code that is added here.
int WdFieldValidate(WdMenuItem* item, const WdText& text) {
    auto* d = field_data(item);
    if (!d) return -9;
    const std::vector<WdMenuItem*> checked = lists_to_check(*d);
    // A missing text gives 0, which is reported as no input; a text field returns -9 instead.
    if (!text) return d->field_type == WD_FT_TEXT ? -9 : 0;
    const std::string& t = *text;
    int code = 1;
    double v = 0.0;
    switch (d->field_type) {
        case WD_FT_INTEGER:
            // The number is read as a double, so forms like 2.1e3 are accepted as long as they
            // come out whole. 1.5 fails because its ceiling is 2.
            if (!WdTextReadDouble(t, v) || v != std::ceil(v)) return 0;
            // The 32-bit range is tested before the field's own bounds, so a number too big to
            // hold is refused even in a field without bounds.
            code = v < kIntLeast ? -1 : v > kIntLargest ? -2 : check_bounds(v, d->bounds.get());
            break;
        case WD_FT_REAL:
            // Reading as a double lets a number beyond the float range be noticed. It is refused
            // as not numerical, not as too large.
            if (!WdTextReadDouble(t, v) || std::fabs(v) > kRealMax) return 0;
            code = check_bounds(v, d->bounds.get());
            break;
        case WD_FT_DOUBLE:
            if (!WdTextReadDouble(t, v)) return 0;
            code = check_bounds(v, d->bounds.get());
            break;
        case WD_FT_NAME:
            if (!WdCheckName(text)) return 0;
            // The code leaves the decision to the caller: field_input truncates the name, while
            // WdFieldPick refuses it.
            if (static_cast<int>(t.size()) > d->length) return -3;
            break;
        case WD_FT_FILENAME:
        case WD_FT_DIRNAME:
            if (static_cast<int>(t.size()) > d->length) return -3;
            break;
        case WD_FT_TEXT:
            // An overlong free text is refused outright instead of being shortened.
            if (static_cast<int>(t.size()) > d->length) return -9;
            if (control_character(t) != std::string::npos) return kControlCharacter;
            break;
        default: return -9;
    }
    if (code != 1) return code;
    for (std::size_t k = 0; k < checked.size(); ++k) {
        if (!checked[k]) continue;
        const WdTextList& values = checked[k]->Data<WdDefineListData>()->values;
        // The list position is folded into the code: a hit in the first list gives -102, in the
        // third -104. WdFieldReport undoes this, so both places must change together.
        if (!values.empty() && hits_list(d->field_type, t, values)) return -102 - static_cast<int>(k);
    }
    return 1;
}

// The result starts with a blank and is empty when neither side is bounded, so callers can append
// it directly. A lower kind 1 of 0 with an upper kind 4 of 10 gives > 0 and <= 10.
std::string WdFieldBoundsText(const WdBounds* b) {
    if (!b) return {};
    std::string s;
    bool lower = b->lower_kind == 1 || b->lower_kind == 2;
    bool upper = b->upper_kind == 3 || b->upper_kind == 4;
    if (lower) s += (b->lower_kind == 1 ? " > " : " >= ") + number_text(b->lower);
    if (lower && upper) s += " and";
    if (upper) s += (b->upper_kind == 3 ? " < " : " <= ") + number_text(b->upper);
    return s;
}

// Describes the expected input for the prompt and for the message about missing input to a field
// without a label. An unknown type gives an empty text.
std::string WdFieldPromptForm(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d) return {};
    std::string n = std::to_string(d->length);
    switch (d->field_type) {
        case WD_FT_INTEGER: return "<WHOLE NUMBER>";
        case WD_FT_REAL:
        case WD_FT_DOUBLE: return "<NUMERICAL VALUE>";
        case WD_FT_NAME: return "<NAME> not longer than " + n + " characters";
        case WD_FT_FILENAME: return "<FILE NAME> not longer than " + n + " characters";
        case WD_FT_DIRNAME: return "<DIRECTORY NAME> not longer than " + n + " characters";
        case WD_FT_TEXT: return "<TEXT> not longer than " + n + " characters";
        default: return {};
    }
}

// Turns a code from WdFieldValidate into a queued message. The text must be the one that was
// validated or its typed form, since lengths and positions are worked out from it again. Queued
// messages are not flushed here; that is left to the caller.
void WdFieldReport(WdMenuItem* item, const WdText& text, int code) {
    auto* d = field_data(item);
    if (!d) return;
    // a text field refuses a text over its length limit: the message says the limit
    const bool text_too_long = d->field_type == WD_FT_TEXT && code == -9 && text &&
                               static_cast<int>(text->size()) > d->length;
    if (d->field_type == WD_FT_TEXT && code == kControlCharacter && text) {
        // The column counts from 1 while the position counts from 0: a tab after three letters is
        // reported as character 9 at column 4.
        const std::size_t at = control_character(*text);
        WdMsgQueue((item->Label() ? *item->Label() + ": the" : std::string("The")) + " text holds the control character " +
                   std::to_string(static_cast<unsigned char>((*text)[at])) + " (decimal) at column " +
                   std::to_string(at + 1) + "; a text takes printable characters only.\n");
        return;
    }
    // Other refusals of a text field produce no message from here.
    if (d->field_type == WD_FT_TEXT && code != -3 && !text_too_long) return;
    // Blank input is reported as missing whatever the code was. This has to come before the
    // branches below, which would quote an empty value.
    if (!text || trim(*text).empty()) {
        if (item->Label()) {
            WdMsgQueue("No input to: " + *item->Label() + ".\n");
        } else {
            WdMsgQueue("No input. " + WdFieldPromptForm(item) + ".\n");
        }
        return;
    }
    const std::string& t = *text;
    std::string m = item->Label() ? *item->Label() + ": " : std::string();
    if (text_too_long) {
        // The label, when there is one, opens the sentence and decides whether the next word is
        // capitalised.
        m += std::string(m.empty() ? "The" : "the") + " text has " + std::to_string(t.size()) + " characters; at most " + std::to_string(d->length) +
             " are taken.\n";
    } else if (code == -3) {
        m += t + " has been truncated to " + WdTextCopyN(t, d->length) + " (" +
             std::to_string(d->length) + " characters)\n";
    } else if (code == -1 || code == -2) {
        m += t + (code == -1 ? " is too small." : " is too large.");
        // The range comes from whole_number_range so that a field without bounds of its own can
        // still say why a huge whole number was refused.
        const WdBounds range = whole_number_range(*d, t);
        if (range.lower_kind || range.upper_kind) m += " It must be" + WdFieldBoundsText(&range);
        m += ".\n";
    } else if (code == 0) {
        m += t + " is not a ";
        switch (d->field_type) {
            case WD_FT_INTEGER: m += "whole number.\n"; break;
            case WD_FT_REAL:
            case WD_FT_DOUBLE: m += "numerical value.\n"; break;
            case WD_FT_NAME: m += "name.\n"; break;
            case WD_FT_FILENAME: m += "file name.\n"; break;
            case WD_FT_DIRNAME: m += "directory name.\n"; break;
            default: break;
        }
    } else if (code <= -102) {
        // Turns the code back into a position counted from 1: -104 gives 3, the third list. A
        // position outside the list of names gives an empty label instead of a bad index.
        std::size_t k = static_cast<std::size_t>(-101 - code);
        WdText label = k >= 1 && k <= d->not_from_list.size() ? list_label(d->not_from_list[k - 1])
                                                              : WdText();
        m += t + " matches " + (d->field_type == WD_FT_NAME ? "the name of " : "") + "an existing " +
             (label ? *label : std::string()) + ".\n";
    }
    WdMsgQueue(m);
}

// ---------------------------------------------------------------- line mode

void WdFieldHelp(WdMenuItem* item, bool title, bool closing) {
    auto* d = field_data(item);
    if (!d) return;
    // The lists are refilled first because their current values are printed at the end of the
    // help.
    resolve_lists(*d);
    WdMsgQueue("\n");
    auto head = [title](const char* t) {
        if (title) help_heading(t);
    };
    // States the field's own bounds, then the limit of the number type for each side left open. A
    // field bounded by >= 0 alone gets that line and the largest acceptable value.
    auto limits = [&d](const char* low_text, const char* high_text, double low, double high, bool integer) {
        const WdBounds* b = d->bounds.get();
        bool has_low = b && (b->lower_kind == 1 || b->lower_kind == 2);
        bool has_high = b && (b->upper_kind == 3 || b->upper_kind == 4);
        if (has_low || has_high) help_line("The number must be" + WdFieldBoundsText(b) + ".");
        char buf[160];
        if (!has_low) {
            // The integer texts use %d, so the double has to be converted before it is passed;
            // both whole-number limits fit an int.
            if (integer) std::snprintf(buf, sizeof buf, low_text, static_cast<int>(low));
            else std::snprintf(buf, sizeof buf, low_text, low);
            help_line(buf);
        }
        if (!has_high) {
            if (integer) std::snprintf(buf, sizeof buf, high_text, static_cast<int>(high));
            else std::snprintf(buf, sizeof buf, high_text, high);
            help_line(buf);
        }
    };
    switch (d->field_type) {
        case WD_FT_INTEGER:
            head("Input of a whole number");
            help_line("A whole number can be entered in any format, as long as it transforms");
            help_line("to a whole number. Programming expressions can also be used.");
            help_line("Examples:    1000    1.0    2.1e3    $ 2.0**15 $\n");
            limits("The smallest acceptable whole number is: %d",
                   "The largest acceptable whole number is:   %d", kIntLeast, kIntLargest, true);
            break;
        case WD_FT_REAL:
            head("Single precision numerical input");
            help_line("A single precision numerical value can be entered in free format.");
            help_line("Programming expressions can also be used.");
            help_line("Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n");
            limits("The smallest acceptable single precision value is: %g",
                   "The largest acceptable single precision value is:   %g", -kRealMax, kRealMax, false);
            break;
        case WD_FT_DOUBLE:
            head("Double precision numerical input");
            help_line("A double precision numerical value can be entered in free format.");
            help_line("Programming expressions can also be used.");
            help_line("Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n");
            limits("The smallest acceptable double precision value is: %g",
                   "The largest acceptable double precision value is:   %g", -kDoubleMax, kDoubleMax, false);
            break;
        case WD_FT_NAME:
            head("Input of a name");
            help_line("A name must start with a letter or digit (a-zA-Z0-9) and other");
            help_line("characters must be letters (a-zA-Z), underscores (_), hyphens (-)");
            help_line("or digits (0-9).");
            break;
        case WD_FT_FILENAME:
            head("Input of a file name");
            help_line("A file name cannot contain any embedded blank space or tab character");
            break;
        case WD_FT_DIRNAME:
            head("Input of a directory name");
            help_line("A file name cannot contain any embedded blank space or tab character");
            break;
        default:
            head("Text input");
            help_line("A text must be enclosed in '' if it contains blank(s) or special");
            help_line("characters.");
            break;
    }
    bool first = true;
    for (const std::string& ident : d->not_from_list) {
        WdTextList values = WdNamedListValues(WdNamedListFind(ident));
        // Empty lists are passed over, so the heading appears just once, before the first list
        // that has values.
        if (values.empty()) continue;
        if (first) {
            help_line(" ");
            help_line("It cannot be any of:");
            first = false;
        }
        WdAltPrint(WdAltList(std::nullopt, values, nullptr, true), std::nullopt);
    }
    if (closing) help_closing();
}

void WdFieldPrompt(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d) return;
    // The bounds text brings its own leading blank, which gives for example <WHOLE NUMBER> >= 0
    // and <= 10 followed by the full stop.
    help_line(WdFieldPromptForm(item) + WdFieldBoundsText(d->bounds.get()) + ".");
}

// Stores a value picked elsewhere and returns 1, or reports it and returns 0. Any code but 1
// refuses it, so an overlong name is not shortened here as it is when typed.
int WdFieldPick(WdMenuItem* item, std::string_view text) {
    auto* d = field_data(item);
    if (!d) return 0;
    std::string t(text);
    int code = WdFieldValidate(item, t);
    if (code != 1) {
        WdFieldReport(item, t, code);
        WdMsgFlush(kWdMsgWarning, item->window);
        return 0;
    }
    if (d->upper_case) t = WdTextUpper(t);
    d->value = t;
    // Where the application defines the default, it follows the value just picked.
    if (item->app_def) item->default_ = {t};
    // The display operation is optional, and it runs last so that it sees the new value.
    if (item->ops.show_value) item->ops.show_value(item);
    return 1;
}

// ---------------------------------------------------------------- exchange

int FieldItemtoAi(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || !ident_of(item)) return 0;
    // The identifier was tested just above, so it can be dereferenced for the rest of the
    // function.
    const std::string& key = *ident_of(item);
    // a free text left empty is the empty text (a blank description), not a missing value
    if (!d->value || (d->value->empty() && d->field_type != WD_FT_TEXT)) return WdAiSetUndef(key);
    int status = WdAiPutFromText(key, d->field_type, d->value);
    // After these two failures the stored value is made undefined, so that an earlier value does
    // not stand in for the refused one. The original status is still reported and returned.
    if (status == -11 || status == -10) WdAiSetUndef(key);
    if (status != 0) report_exchange(item, "FieldItemtoAi", true);
    return status;
}

// Replaces the field's text with the stored value. Status 0 brings a value, 1 means there is none,
// and any other status is reported and leaves the field unchanged.
int FieldAiToItem(WdMenuItem* item) {
    auto* d = field_data(item);
    if (!d || !ident_of(item)) return 0;
    int status = 0;
    WdText text = WdAiGetValAsText(*ident_of(item), d->field_type, status);
    if (status == 0) {
        std::string t = text ? *text : std::string();
        // Blanks around a value are dropped for the types from integer to name in the enumeration;
        // outside that range they are kept as part of the value.
        if (d->field_type >= WD_FT_INTEGER && d->field_type <= WD_FT_NAME) t = trim(t);
        if (d->upper_case) t = WdTextUpper(t);
        d->value = t;
        if (item->app_def) item->default_ = {t};
    } else if (status == 1) {
        // The value becomes absent, not empty. A text field would write an empty text back as a
        // value, whereas an absent one is written as undefined.
        d->value.reset();
        if (item->app_def) item->default_.clear();
    } else {
        report_exchange(item, "FieldAiToItem", true);
    }
    return status;
}

namespace valuetypes {
const WdItemTypeModule& input_field_module() {
    // The field has its own copy operation, because a copy must also be registered as a user of
    // its lists, and it is the one type of these files that supplies a pick operation.
    static const WdItemTypeModule m{
        .create = &field_create,
        .copy = &field_copy,
        .get_attrib = &field_get,
        .set_attrib = &field_set,
        .pick = &WdFieldPick,
        .help = &field_help_op,
        .input = &field_input,
        .prompt = &field_prompt_op,
        .journal = &field_journal,
    };
    return m;
}
}  // namespace valuetypes
}  // namespace quillane
