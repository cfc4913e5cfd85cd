// wendix/items/mlistbox.cpp: the multiple-selection list box: its set of selected alternatives,
// the value exchange as a vector, and the line-mode selection language (actions, wildcards,
// abbreviations, numeric groups and parentheses).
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
#include "wendix/model/protocol.h"
#include "wendix/model/values.h"

namespace quillane {

using namespace valuetypes;
using namespace seltypes;

// Lets the user choose a set of alternatives and keeps it twice: as stored texts in selection, and
// as working flags in marks, one per alternative. ml_input takes one typed token per call and
// carries its progress between calls in action, group, outside and action_given. Objects are
// turned into alternatives by select_text, select_pattern or select_group, applied by select_one,
// and after_objects decides whether the operation is finished. The marks go back to the selection
// when an operation completes, so leaving half way keeps the old selection. MListBoxAiToItem and
// MListBoxItemToAi exchange the selection as a vector.
WdMListBoxData::WdMListBoxData(const WdMListBoxData& o)
    : list(o.list), selection(o.selection), marks(o.marks), action(o.action),
      default_action(o.default_action), action_required(o.action_required), group(0),
      action_given(o.action_given), outside(1), mark_pending(o.mark_pending) {}

std::unique_ptr<WdItemData> WdMListBoxData::Clone() const {
    return std::make_unique<WdMListBoxData>(*this);
}

// These full words go to the journal, the token echo and the help text, so an abbreviation typed
// by the user is recorded in full. INITIAL stands for no action and is not among the words that
// input accepts.
std::string WdSelActionWord(int action) {
    switch (action) {
        case WD_SA_NONE: return "INITIAL";
        case WD_SA_INCLUDE: return "INCLUDE";
        case WD_SA_EXCLUDE: return "EXCLUDE";
        case WD_SA_ONLY: return "ONLY";
        default: return "???????";
    }
}

// ---------------------------------------------------------------- word lookup

namespace seltypes {

// Returns the position of the matching word, or a negative number when there is no single match.
// Callers switch on that position, so the order of the words in their list is part of the call.
int word_lookup(std::initializer_list<const char*> words, std::string_view text) {
    std::vector<std::string> list(words.begin(), words.end());
    return WdAbbrevLookup(list, text);
}

}  // namespace seltypes

namespace {

// Attribute codes passed on to the common getter and setter. ml_get and ml_set try the Action
// attribute and the list part first, which is why codes such as the list's height and width are
// absent here.
const CodeSet kMListCommon =
    codes({WD_A_ACTTXT, WD_A_APPDEF, WD_A_CBKACC, WD_A_CBKFIL, WD_A_CBKHLP, WD_A_CBKUPD,
           WD_A_DEFAULT, WD_A_HELPKEY, WD_A_IDENT, WD_A_IFAPPSTATE, WD_A_IFFLAG, WD_A_IFSTATE,
           WD_A_INIT, WD_A_JNLNEWLINE, WD_A_POSLAB, WD_A_PROMPT, WD_A_VALIDATE, WD_A_VALIDATION});

// A null item gives null, and the callers test the result before they use it.
WdMListBoxData* ml_data(WdMenuItem* item) { return item ? item->Data<WdMListBoxData>() : nullptr; }

int ml_list_changed(WdMenuItem* item) {
    auto* d = ml_data(item);
    // Alternatives taken from named lists are joined again before the control is redrawn. A box
    // without named lists keeps the alternatives it read under its own Ident.
    if (d && !d->list.lists.empty()) list_read(item, d->list);
    if (item->ops.show_list) item->ops.show_list(item);
    return 0;
}

WdMenuItem* ml_create(WdMenuItem* parent, int) {
    WdMenuItem* item = WdMenuItemAlloc(parent, WD_IT_MLISTBOX);
    if (!item) return nullptr;
    item->data = std::make_unique<WdMListBoxData>();
    item->ops.item_to_ai = &MListBoxItemToAi;
    item->ops.ai_to_item = &MListBoxAiToItem;
    // Clears the stored selection and leaves the marks alone, because ml_input and ml_prompt
    // rebuild them from the selection while no action is in progress.
    item->ops.forget_value = [](WdMenuItem* it) {
        if (auto* d = ml_data(it)) d->selection.clear();
        return 0;
    };
    item->ops.vec_ai_to_item = &MListBoxVecAiToItem;
    // A handler that the allocation has already installed is kept; this one is a fallback.
    if (!item->ops.list_changed) item->ops.list_changed = &ml_list_changed;
    return item;
}

WdMenuItem* ml_copy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemPlainCopy(source, new_parent);
    auto* src = source->Data<WdMListBoxData>();
    auto* d = ml_data(item);
    if (!d || !src) return item;
    // The named lists tell their registered users about changes, so the copy has to register
    // itself or it would miss them.
    if (!d->list.lists.empty()) WdNamedListRegisterUser(item, d->list.lists);
    // Copying a list part leaves its filter null, so the filter item is copied separately and
    // attached to the new box.
    copy_filter(src->list, d->list, item);
    return item;
}

// The Action words: every word sets its part; a word that matches none refuses the attribute.
int ml_set_action(WdMListBoxData& d, const WdTextList& words) {
    // The words combine: INCLUDE followed by REQUIRED gives default_action WD_SA_INCLUDE and
    // action_required 1. The case numbers are the positions in the word list, so the two must be
    // changed together.
    for (const std::string& w : words) {
        switch (word_lookup({"ONLY", "INCLUDE", "EXCLUDE", "REQUIRED", "NONE"}, w)) {
            case 0: d.default_action = WD_SA_ONLY; break;
            case 1: d.default_action = WD_SA_INCLUDE; break;
            case 2: d.default_action = WD_SA_EXCLUDE; break;
            case 3: d.action_required = 1; break;
            // Without a default action there is nothing for bare objects to fall back on, so NONE
            // also makes the action compulsory.
            case 4: d.default_action = WD_SA_NONE; d.action_required = 1; break;
            default: return 0;
        }
    }
    return 1;
}

int ml_get(WdMenuItem* item, int code, WdAttrValue& v) {
    auto* d = ml_data(item);
    if (!d) return 0;
    if (code == WD_A_ACTION) {
        v = WdAttrValue::Int(d->default_action);
        return 1;
    }
    // The list part answers -1 for a code that it does not know. Both 0 and 1 are final answers
    // and must not reach the common attributes.
    int r = list_part_get(d->list, code, v);
    if (r >= 0) return r;
    return get_common_if(kMListCommon, item, code, v);
}

int ml_set(WdMenuItem* item, int code, const WdAttrValue& v) {
    auto* d = ml_data(item);
    if (!d) return 0;
    if (code == WD_A_ACTION) {
        WdTextList words;
        return list_value(v, words) ? ml_set_action(*d, words) : 0;
    }
    // A value refused by the list part comes back as 0 and is returned as it is; only -1 lets the
    // common setter try.
    int r = list_part_set(item, d->list, code, v);
    if (r >= 0) return r;
    return set_common_if(kMListCommon, item, code, v);
}

// ---------------------------------------------------------------- selecting

// The marks from the stored selection.
void rebuild_marks(WdMListBoxData& d) {
    const WdTextList& alts = d.list.alternatives;
    // With alternatives A, B, C and selection A, C the marks become 1, 0, 1. The comparison is
    // exact, so a selected text that has left the alternatives gets no mark and disappears from
    // the selection at the next store_marks.
    d.marks.assign(alts.size(), 0);
    for (std::size_t i = 0; i < alts.size(); ++i)
        if (std::find(d.selection.begin(), d.selection.end(), alts[i]) != d.selection.end())
            d.marks[i] = 1;
}

// The selection takes the order of the alternatives, not the order in which objects were typed.
// The second bound covers alternatives that have grown since the marks were sized.
void store_marks(WdMListBoxData& d) {
    d.selection.clear();
    for (std::size_t i = 0; i < d.list.alternatives.size() && i < d.marks.size(); ++i)
        if (d.marks[i]) d.selection.push_back(d.list.alternatives[i]);
}

int mark_count(const WdMListBoxData& d) {
    return static_cast<int>(std::count_if(d.marks.begin(), d.marks.end(), [](int m) { return m != 0; }));
}

// Applies the current action to alternative i.
void select_one(WdMenuItem* item, WdMListBoxData& d, std::size_t i) {
    // Objects typed without an action word settle the action here, at the first hit. No token
    // carried the word, so it is added to the journal by hand and the recorded command names its
    // action.
    if (d.action == WD_SA_NONE) {
        d.action = d.default_action != WD_SA_NONE ? d.default_action : WD_SA_INCLUDE;
        WdJnlAdd(WD_JK_NAME, WdSelActionWord(d.action), item);
    }
    // The list may have grown since the marks were built; new alternatives start unselected, and
    // index i is valid below.
    if (d.marks.size() < d.list.alternatives.size()) d.marks.resize(d.list.alternatives.size(), 0);
    switch (d.action) {
        case WD_SA_EXCLUDE: d.marks[i] = 0; break;
        // ONLY clears the marks once and then turns into INCLUDE. With ONLY A* hitting A1 and A2,
        // A1 clears the rest and is set, and A2 is added; without the switch A2 would remove A1
        // again.
        case WD_SA_ONLY:
            std::fill(d.marks.begin(), d.marks.end(), 0);
            d.marks[i] = 1;
            d.action = WD_SA_INCLUDE;
            break;
        default: d.marks[i] = 1; break;
    }
}

// Names the item by its first prompt, else by its label. The message is queued without a flush.
void cannot_match(WdMenuItem* item, const std::string& text) {
    WdText head = item->prompt.empty() ? item->Label() : WdText(item->prompt.front());
    WdMsgQueue(head.value_or(std::string()) + ": Cannot match: " + text + "\n");
}

// Selects the alternatives that the text stands for; the number of hits. Quiet: no "Cannot
// match" for a text without hits (a group names itself once).
int select_text(WdMenuItem* item, WdMListBoxData& d, const std::string& text, bool quiet = false) {
    // The type of the list decides how text is compared: real and double lists compare numbers,
    // integer lists need the same text, and other lists accept an abbreviation. Typing 1 in an
    // integer list therefore does not select 10.
    const WdTextList& alts = d.list.alternatives;
    std::vector<int> flags(alts.size(), 0);
    switch (d.list.field_type) {
        case WD_FT_REAL: WdNumberFlagsReal(text, alts, flags); break;
        case WD_FT_DOUBLE: WdNumberFlagsDouble(text, alts, flags); break;
        case WD_FT_INTEGER:
            for (std::size_t i = 0; i < alts.size(); ++i) flags[i] = WdTextEqualNoCase(alts[i], text) ? 1 : 0;
            break;
        default: {
            int i = WdAbbrevLookup(alts, text);
            // An ambiguous abbreviation is reported at once and flags nothing, so it counts as no
            // hit for the caller.
            if (i == -1) {
                WdMsgQueue("Ambiguous input: " + text + "\n");
                WdMsgFlush(kWdMsgWarning, item->window);
            } else if (i >= 0) {
                flags[static_cast<std::size_t>(i)] = 1;
            }
        }
    }
    int hits = 0;
    for (std::size_t i = 0; i < alts.size(); ++i)
        if (flags[i]) {
            select_one(item, d, i);
            ++hits;
        }
    if (hits == 0 && !quiet) cannot_match(item, text);
    return hits;
}

// Unlike an abbreviation, a pattern may select several alternatives. Each hit goes through
// select_one, which is what makes ONLY work with a pattern.
int select_pattern(WdMenuItem* item, WdMListBoxData& d, const std::string& pattern) {
    std::vector<int> flags;
    WdWildFlags(pattern, d.list.alternatives, flags, false);
    int hits = 0;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) {
            select_one(item, d, i);
            ++hits;
        }
    if (hits == 0) cannot_match(item, pattern);
    return hits;
}

// Lists of names share the whole-number rule because their members may be looked up by a number,
// as in a GROUP.
bool whole_type(int ft) { return ft == WD_FT_INTEGER || ft == WD_FT_NAME; }

// Whole-number types cut the fraction towards zero, so 2.7 becomes 2 and -2.7 becomes -2. The text
// must look like the listed alternatives, since select_text compares text for those types.
std::string number_text(int ft, double v) {
    if (whole_type(ft)) return std::to_string(static_cast<long long>(std::trunc(v)));
    return WdDoubleToText(v);
}

int select_group(WdMenuItem* item, WdMListBoxData& d) {
    double lo = d.from, hi = d.to, step = d.step;
    // A descending group is walked upwards. For from > to, step_refused has let just a negative
    // step through, so the negated step is positive: GROUP 10 4 -3 becomes lo 4, hi 10, step 3 and
    // tries 4, 7 and 10.
    if (d.from > d.to) {
        lo = d.to;
        hi = d.from;
        step = -d.step;
    }
    // The end is moved out by a millionth of a step so that rounding does not lose the last value.
    // For 0 to 0.3 by 0.1, the product 3 * 0.1 lies slightly above 0.3 in binary and would
    // otherwise be left out.
    const double end = hi + std::fabs(step) * 1e-6;
    int hits = 0;
    // At most a million values are tried. Each is computed from k, not by adding the step
    // repeatedly, so rounding errors do not build up.
    for (long k = 0; k < 1000000; ++k) {
        double v = lo + static_cast<double>(k) * step;
        if (v > end) break;
        // Numbers in the interval that are not listed are normal, so each lookup is quiet and one
        // message below covers a group without hits.
        hits += select_text(item, d, number_text(d.list.field_type, v), true);
    }
    // The group ends here with or without hits; the next number is then an object again.
    d.group = 0;
    if (hits == 0)
        cannot_match(item, "GROUP " + number_text(d.list.field_type, d.from) + " " +
                               number_text(d.list.field_type, d.to) + " " + number_text(d.list.field_type, d.step));
    return hits;
}

// A group STEP must lead from FROM to TO.
bool step_refused(const WdMListBoxData& d, double step) {
    // A zero step would repeat the first value without reaching the end.
    if (step == 0.0) {
        WdMsgQueue("The step cannot be 0\n");
        return true;
    }
    // The product is negative when the step points away from TO: from 1 to 10 with step -1 gives 9
    // * -1 = -9 and is refused. The group stays at its third stage, so another number is read as
    // the step again.
    if ((d.to - d.from) * step < 0.0) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "The group STEP value: %g will create an infinite number of values\n",
                      step);
        WdMsgQueue(buf);
        std::snprintf(buf, sizeof buf, "Group FROM: %g    Group TO: %g\n", d.from, d.to);
        WdMsgQueue(buf);
        return true;
    }
    return false;
}

// Queues the message and returns the rejection code, so a caller can refuse a token in one return
// statement.
int cannot(const WdTtyToken& t, const char* tail) {
    WdMsgQueue("Cannot understand: " + typed(t) + "." + tail + "\n");
    return WD_TTY_REJECTED;
}
int please_action(const WdTtyToken& t) { return cannot(t, " Please select an action."); }
int finish_group(const WdTtyToken& t) {
    WdMsgQueue("Cannot understand: " + typed(t) + ".");
    WdMsgQueue(" Please finish the group specification.\n");
    return WD_TTY_REJECTED;
}

// The end of an operation that selected objects: completes it outside parentheses. An object
// that matches nothing is refused, inside parentheses too and whatever the action: the command
// would otherwise go on with a selection other than the one typed. The "Cannot match" message
// queued names the object; inside parentheses the action stays current for the next object.
int after_objects(WdMListBoxData& d, int hits) {
    // Outside parentheses one operation is the whole command, so its state is reset on success and
    // failure alike. The marks are stored only when something was hit.
    if (d.outside) {
        if (hits > 0) store_marks(d);
        d.action = WD_SA_NONE;
        d.action_given = 0;
        return hits > 0 ? WD_TTY_COMPLETE : WD_TTY_REJECTED;
    }
    if (hits == 0) return WD_TTY_REJECTED;
    // The action word now belongs to finished objects, so UNDO or DEFAULT must not take it out of
    // the journal. The action itself stays, so in ( EXCLUDE A B ) both A and B are excluded.
    d.action_given = 0;
    // The journal mark is left to the next call of ml_input, which sets it before it handles the
    // next token.
    d.mark_pending = 1;
    return WD_TTY_MORE;
}

// Gives the action that bare objects would take now; ml_help uses it to place its line about
// objects without an action word.
int acting(const WdMListBoxData& d) { return d.action != WD_SA_NONE ? d.action : d.default_action; }

// A number while no group is in progress or as a group bound.
int number_input(WdMenuItem* item, WdMListBoxData& d, WdTtyToken& t, double v, const std::string& text) {
    // The group counter says which number is expected next. GROUP 2 8 3 stores from 2 and to 8,
    // and the third number, 3, runs the selection over 2, 5 and 8. The text argument matters only
    // when no group is open.
    switch (d.group) {
        case 1: d.from = v; d.group = 2; return WD_TTY_MORE;
        case 2: d.to = v; d.group = 3; return WD_TTY_MORE;
        case 3: {
            if (step_refused(d, v)) return WD_TTY_REJECTED;
            d.step = v;
            return after_objects(d, select_group(item, d));
        }
        default: {
            return after_objects(d, select_text(item, d, text));
        }
    }
    (void)t;
}

int ml_input(WdMenuItem* item, WdTtyToken& t, WdMenuItem*&) {
    auto* d = ml_data(item);
    if (!d) return WD_TTY_REJECTED;
    // The alternatives are refreshed before anything looks at them, because the marks are
    // addressed by their index.
    list_for_line_mode(item, d->list);
    // Once an action is current the marks hold unfinished work, and rebuilding them from the
    // selection would lose the earlier objects of the same command.
    if (d->action == WD_SA_NONE) rebuild_marks(*d);
    if (d->mark_pending) {
        WdJnlMark(item);
        d->mark_pending = 0;
    }
    // While this holds, object tokens are refused until an action word is given; parentheses are
    // still accepted.
    const bool need_action = d->action == WD_SA_NONE && d->action_required;
    const int ft = d->list.field_type;
    switch (t.kind) {
        case WD_TK_INTEGER: {
            if (need_action) return please_action(t);
            // A number may name an alternative in a list of names, but then it must pass the name
            // check. Inside a group it is a bound and the check does not apply.
            if (ft == WD_FT_NAME && d->group == 0 && !WdCheckName(t.text))
                return cannot(t, " Please give a name.");
            double v = 0.0;
            WdTextReadDouble(t.text, v);
            // The lookup text is rebuilt from the number instead of being taken as typed, so it
            // has the form that number_text gives to group members.
            return number_input(item, *d, t, v, number_text(WD_FT_INTEGER, v));
        }
        case WD_TK_REAL: {
            if (need_action) return please_action(t);
            if (ft == WD_FT_NAME && d->group == 0) return cannot(t, " Please give a name.");
            // A name list gets here only inside a group, where its bounds must be whole numbers,
            // as for an integer list.
            if (ft == WD_FT_INTEGER || ft == WD_FT_NAME) return cannot(t, " Please give a whole number.");
            double v = 0.0;
            if (!WdTextReadDouble(t.text, v)) return cannot(t, "");
            return number_input(item, *d, t, v, WdDoubleToText(v));
        }
        case WD_TK_QUOTED: {
            if (need_action) {
                int w = word_lookup({"ONLY", "INCLUDE", "EXCLUDE"}, t.text);
                if (w < 0) return please_action(t);
                d->action = w == 0 ? WD_SA_ONLY : (w == 1 ? WD_SA_INCLUDE : WD_SA_EXCLUDE);
                t.raw = WdSelActionWord(d->action);
                d->action_given = 1;
            } else if (ft == WD_FT_NAME && !WdCheckName(t.text)) {
                return cannot(t, " Please give a name.");
            }
            return after_objects(*d, select_text(item, *d, t.text));
        }
        case WD_TK_NAME: {
            if (need_action) {
                int w = word_lookup({"ONLY", "INCLUDE", "EXCLUDE"}, t.text);
                if (w < 0) return please_action(t);
                d->action = w == 0 ? WD_SA_ONLY : (w == 1 ? WD_SA_INCLUDE : WD_SA_EXCLUDE);
                t.raw = WdSelActionWord(d->action);
                d->action_given = 1;
                return WD_TTY_MORE;
            }
            // Inside a group only numbers make sense, so a name is refused and the group stays
            // open for the missing number.
            if (d->group != 0) return finish_group(t);
            static const char* const kWords[] = {"ONLY", "INCLUDE", "EXCLUDE", "GROUP"};
            int word = -1;
            bool partial = false;
            // The first keyword that matches ends the search. A positive result means an
            // abbreviation, and another nonzero result the whole word.
            for (int i = 0; i < 4 && word < 0; ++i) {
                int m = WdAbbrevMatch(kWords[i], t.text);
                if (m != 0) {
                    word = i;
                    partial = m > 0;
                }
            }
            if (word >= 0 && partial) {
                // an alternative spelled like the abbreviation wins over the action word
                int i = WdAbbrevLookup(d->list.alternatives, t.text);
                // An abbreviated keyword that also abbreviates an alternative is refused: IN with
                // an alternative INLET could mean either. An alternative spelled exactly IN is
                // taken as the object, while the full word INCLUDE is read as the action without
                // this check.
                if (i == -1 || (i >= 0 && !WdTextEqualNoCase(d->list.alternatives[static_cast<std::size_t>(i)], t.text))) {
                    WdMsgQueue("Ambiguous input: " + typed(t) + "\n");
                    return WD_TTY_REJECTED;
                }
                if (i >= 0) word = -1;
            }
            if (word < 0) {
                if (ft != WD_FT_NAME && ft != WD_FT_TEXT) return cannot(t, " Please give a name.");
                return after_objects(*d, select_text(item, *d, t.text));
            }
            if (word == 3) {
                d->group = 1;
                t.raw = "GROUP";
                // The action is settled before the numbers arrive, so that its word precedes GROUP
                // in the journal. Otherwise select_one would add it only at the first hit.
                if (d->action == WD_SA_NONE) {
                    d->action = d->default_action != WD_SA_NONE ? d->default_action : WD_SA_INCLUDE;
                    WdJnlAdd(WD_JK_NAME, WdSelActionWord(d->action), item);
                }
                return WD_TTY_MORE;
            }
            // A second action word directly after the first replaces it, so the journal entry of
            // the first is taken back. INCLUDE EXCLUDE A is thus recorded with EXCLUDE alone.
            if (d->outside && d->action_given) WdJnlDrop(1);
            d->action = word == 0 ? WD_SA_ONLY : (word == 1 ? WD_SA_INCLUDE : WD_SA_EXCLUDE);
            t.raw = WdSelActionWord(d->action);
            d->action_given = 1;
            return WD_TTY_MORE;
        }
        case WD_TK_WORD:
        case WD_TK_OPEN:
        case WD_TK_CLOSE: {
            if (t.kind == WD_TK_WORD && need_action) return please_action(t);
            if (d->group != 0) return finish_group(t);
            if (t.kind == WD_TK_OPEN) {
                // A second opening parenthesis changes nothing and the command goes on; selections
                // do not nest.
                if (!d->outside) {
                    WdMsgQueue("Repeated use of selection start ignored: (\n");
                    WdMsgFlush(kWdMsgInfo, item->window);
                } else if (!d->action_given) {
                    d->outside = 0;
                } else {
                    WdMsgQueue("A start paranthesis cannot be entered after ");
                    WdMsgQueue("the selection has begun.\n");
                    WdMsgFlush(kWdMsgInfo, item->window);
                }
                return WD_TTY_MORE;
            }
            if (t.kind == WD_TK_CLOSE) {
                // The operations between the parentheses have worked on the marks alone; here
                // their joint result becomes the selection.
                store_marks(*d);
                d->action = WD_SA_NONE;
                d->action_given = 0;
                d->group = 0;
                d->outside = 1;
                return WD_TTY_COMPLETE;
            }
            // Wildcards are tried before the type of the list is considered. A word without one is
            // accepted as an object only by a text list.
            if (WdHasWildcard(t.text)) return after_objects(*d, select_pattern(item, *d, t.text));
            if (ft == WD_FT_TEXT) return after_objects(*d, select_text(item, *d, t.text));
            return cannot(t, "");
        }
        case WD_TK_DEFAULT: {
            // An empty answer to a required action stands for the default action, and the objects
            // are still to come.
            if (need_action && d->default_action != WD_SA_NONE) {
                d->action = d->default_action;
                t.raw = WdSelActionWord(d->action);
                return WD_TTY_MORE;
            }
            // Accepts the marks as they stand. Inside parentheses this works as the closing one;
            // outside, at least one alternative must be marked, and the answer is recorded as an
            // empty pair.
            if (!d->outside || mark_count(*d) > 0) {
                store_marks(*d);
                if (d->outside) {
                    // An action word without objects is taken out of the journal before the empty
                    // pair replaces it.
                    if (d->action_given) WdJnlDrop(1);
                    t.raw = "( )";
                } else {
                    t.raw = ")";
                }
                d->action = WD_SA_NONE;
                d->group = 0;
                d->action_given = 0;
                d->outside = 1;
                return WD_TTY_COMPLETE;
            }
            WdMsgQueue("There is no default.\n");
            return WD_TTY_REJECTED;
        }
        case WD_TK_UNDO:
            // Inside parentheses UNDO takes back just the last action word when no objects have
            // followed it, and the selection stays open. The token is emptied because it stands
            // for no input of its own.
            if (d->action_given && !d->outside) {
                WdJnlDrop(1);
                d->group = 0;
                d->action_given = 0;
                t.text.clear();
                t.raw.clear();
                return WD_TTY_MORE;
            }
            [[fallthrough]];
        case WD_TK_BACK:
            // Leaves without store_marks, so the stored selection is the one from before the
            // command. The marks are rebuilt from it at the next input.
            d->action = WD_SA_NONE;
            d->group = 0;
            d->action_given = 0;
            d->outside = 1;
            return WD_TTY_COMPLETE;
        default:
            return cannot(t, "");
    }
}

// ---------------------------------------------------------------- line-mode answers

WdTextList ml_values(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return {};
    list_for_line_mode(item, d->list);
    WdTextList out;
    // An opening parenthesis is offered only at the start of a command, where ml_input takes it as
    // the start of a selection.
    if (d->outside && !d->action_given && d->group == 0) {
        out.push_back("(");
        out.push_back(item->loop ? "END" : "LOOP");
    }
    if (!d->outside) out.push_back(")");
    for (const char* w : {"EXCLUDE", "INCLUDE", "ONLY"}) out.push_back(w);
    // While an action is required, ml_input looks up just the three action words, so GROUP is not
    // offered then.
    if (d->action != WD_SA_NONE || !d->action_required) out.push_back("GROUP");
    out.insert(out.end(), d->list.alternatives.begin(), d->list.alternatives.end());
    return out;
}

WdText ml_default(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return std::nullopt;
    // Follows the WD_TK_DEFAULT branch of ml_input, so the default shown is one that the branch
    // accepts. A change to either needs the same change in the other.
    if (d->action != WD_SA_NONE || !d->action_required) {
        if (d->group != 0) return std::nullopt;
        if (d->action == WD_SA_NONE) {
            list_for_line_mode(item, d->list);
            rebuild_marks(*d);
        }
        // Outside parentheses an empty selection offers nothing to accept; inside, closing is
        // possible even with no marks.
        if (mark_count(*d) == 0 && d->outside) return std::nullopt;
        return std::string(")");
    }
    if (d->default_action == WD_SA_NONE) return std::nullopt;
    return WdSelActionWord(d->default_action);
}

void ml_prompt(WdMenuItem* item, const WdText& text) {
    auto* d = ml_data(item);
    if (!d) return;
    if (d->action == WD_SA_NONE && d->action_required) {
        WdHelpLine(d->outside ? "Please type ( or select between the actions:"
                                 : "Please select between the actions:");
        WdHelpLine("     INCLUDE  EXCLUDE  ONLY");
        return;
    }
    if (d->group != 0 && !text) {
        static const char* const kStart[] = {"Please specify the starting ", "Please specify the last ",
                                             "Please specify the "};
        static const char* const kEnd[] = {"in the group (<FROM> <to> <step>).",
                                           "in the group (<from> <TO> <step>).",
                                           "step in the group (<from> <to> <STEP>)."};
        // The clamp keeps the index within the three texts. Stage 2 in an integer list gives:
        // Please specify the last whole number in the group (<from> <TO> <step>).
        int s = std::clamp(d->group, 1, 3) - 1;
        std::string line = kStart[s];
        if (whole_type(d->list.field_type)) line += "whole number ";
        else line += s < 2 ? "numerical value " : "numerical ";
        WdHelpLine(line + kEnd[s]);
        return;
    }
    list_for_line_mode(item, d->list);
    // During a command the marks are shown as they stand, so the user sees the effect of the
    // operations typed so far.
    if (d->action == WD_SA_NONE) rebuild_marks(*d);
    WdHelpLine("Available values (selected values are shown in parentheses):");
    WdTtyPrintList(WdTtyAltList(text, d->list.alternatives, d->marks, true), text);
}

void ml_help(WdMenuItem* item, const WdText& text) {
    auto* d = ml_data(item);
    if (!d) return;
    list_for_line_mode(item, d->list);
    // With a text, the help callback gets just the matching alternatives; the general explanation
    // below is for a bare request.
    if (text) {
        WdTextList hits;
        for (const std::string& a : d->list.alternatives)
            if (WdKeyMatch(a, *text)) hits.push_back(a);
        WdCbkHlpList(item, text, static_cast<int>(hits.size()), hits.data(), d->list.field_type);
        return;
    }
    auto line = [](const char* s) { WdHelpLine(s); };
    WdHelpHeading(std::string("Multiple selection in list of items - Line mode"));
    line("A selection in line mode is composed of one or more operations. If");
    line("more than one operation is required, the selection must be enclosed");
    line("in parantheses: ( )");
    line("");
    line("A single operation consists of an action, usually followed by a");
    line("specification of objects.");
    if (!d->action_required) {
        line("The action need not be given. The default action is the previous");
        WdHelpLine("action used, and is initially set to: " + WdSelActionWord(d->default_action));
    }
    line("The legal operations are:");
    line("");
    const char* kOnly = "ONLY      <objects>  Set the current selection to <objects>.";
    const char* kOnlyMore = "                     This sets the default action to: INCLUDE";
    const char* kInclude = "INCLUDE   <objects>  Include <objects> in the current selection.";
    const char* kExclude = "EXCLUDE   <objects>  Exclude <objects> from the current selection.";
    // The line for bare objects is printed beside the action they would take now, so its place in
    // the text moves with the current action.
    int a = acting(*d);
    if (a == WD_SA_ONLY) {
        line("<objects>            Set the current selection to <objects>.");
        line(kOnly);
        line(kOnlyMore);
        line(kInclude);
        line(kExclude);
    } else if (a == WD_SA_INCLUDE) {
        line(kOnly);
        line(kOnlyMore);
        line("<objects>            Include <objects> in the current selection.");
        line(kInclude);
        line(kExclude);
    } else {
        line(kOnly);
        line(kOnlyMore);
        line(kInclude);
        line(kExclude);
        if (a == WD_SA_EXCLUDE) line("<objects>            Exclude <objects> in the current selection.");
    }
    line("");
    line("The specification of <objects> may include a wildcard specification");
    line("or an abbreviation, but not both. The input case is not significant.");
    line("It may also be an interval of numerical values, specified as:");
    line("GROUP <from> <to> <step> .");
    line("");
    WdHelpSubheading("Help");
    line("A single question mark will produce a list of all available items with");
    line("selected items shown in paranthesis. If the question mark is prefixed");
    line("with a text, only those items matching the text are listed.");
    line("Thus, typing:  *?  is equivalent to typing:  ?");
    line("");
    line("A double question mark:  ??  produces this text and some more specific");
    line("help if this is available. The ?? may be prefixed by a text to get");
    line("information on only those items matching the text. Such information");
    line("may not always be available.");
    WdHelpSubheading("Examples");
    line("SELECT OBJECT *                     % Select all objects");
    line("SELECT OBJECT ONLY A*1              % Disregard previous selection");
    line("SELECT OBJECT ( B* A123 C45 )       % Note the necessary ( )");
    line("SELECT OBJECT ( AB* EXCL AB&C* )    % INCLUDE is the default");
    WdHelpEnd();
}

// Records the whole selection as one command. ONLY makes the replay independent of what was
// selected before, and the parentheses hold any number of values together.
void ml_journal(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return;
    WdJnlAdd(WD_JK_LPAREN, std::string("("), item);
    WdJnlAdd(WD_JK_NAME, std::string("ONLY"), item);
    for (const std::string& v : d->selection) {
        WdJnlAdd(WD_JK_BOUNDARY, std::nullopt, item);
        WdJnlValue(v, item);
    }
    WdJnlAdd(WD_JK_RPAREN, std::string(")"), item);
}

}  // namespace

// ---------------------------------------------------------------- value exchange

int MListBoxAiToItem(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return 0;
    // The old selection goes first, also for an item that the application does not define; such an
    // item can get its default back in MListBoxVecAiToItem.
    d->selection.clear();
    int status = 0;
    if (item->app_def && ident_of(item)) {
        std::int32_t count = 0;
        auto texts = WdAiGetVecAsText(*ident_of(item), d->list.field_type, count, status);
        // An undefined element becomes an empty text, so the selection keeps the length of the
        // vector.
        if (status == 0 && texts)
            for (const WdText& t : *texts) d->selection.push_back(t.value_or(std::string()));
        // A negative status is an error. A positive one leaves the selection empty and is returned
        // without a message.
        if (status < 0) report_exchange(item, "MListBoxAiToItem", false);
    }
    filter_ai_to_item(item, d->list);
    return status;
}

int MListBoxItemToAi(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d || !ident_of(item)) return 0;
    int status;
    // An empty selection makes the identifier undefined instead of storing a vector of length
    // zero.
    if (d->selection.empty()) {
        status = WdAiSetUndef(*ident_of(item));
    } else {
        std::vector<WdText> texts(d->selection.begin(), d->selection.end());
        status = WdAiPutVecFromText(*ident_of(item), d->list.field_type,
                                    static_cast<std::int32_t>(texts.size()), texts.data());
    }
    if (status != 0) report_exchange(item, "MListBoxItemToAi", false);
    // The filter text is exchanged whether or not the selection could be written.
    filter_item_to_ai(item, d->list);
    return status;
}

int MListBoxVecAiToItem(WdMenuItem* item) {
    auto* d = ml_data(item);
    if (!d) return 0;
    // For an item that the application does not define, the Default attribute replaces the
    // selection at each call.
    if (!item->default_.empty() && !item->app_def) d->selection = item->default_;
    int status = list_read(item, d->list);
    // The marks must follow list_read, because they are sized and indexed by the alternatives just
    // read.
    rebuild_marks(*d);
    if (status < 0) report_exchange(item, "MListBoxVecAiToItem", false);
    return status;
}

namespace seltypes {

// The table is built on the first call and shared by later ones. No pick entry is given, unlike in
// the module of the single-choice box.
const WdItemTypeModule& mlist_box_module() {
    static const WdItemTypeModule m{
        .create = &ml_create,
        .copy = &ml_copy,
        .get_attrib = &ml_get,
        .set_attrib = &ml_set,
        .current_values = &ml_values,
        .default_text = &ml_default,
        .help = &ml_help,
        .input = &ml_input,
        .prompt = &ml_prompt,
        .journal = &ml_journal,
    };
    return m;
}

}  // namespace seltypes
}  // namespace quillane
