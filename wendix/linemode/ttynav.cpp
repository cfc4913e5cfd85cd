// wendix/linemode/ttynav.cpp: line mode over the item tree: which items are offered, where a
// command goes next, the alternatives, defaults, prompts and help of an item, and the entry
// through which a token reaches an item.
#include "wendix/linemode/ttynav.h"

#include <algorithm>
#include <unordered_map>

#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/ttyhelp.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/services/help.h"

namespace quillane {
namespace {

// Walks the item tree for line mode: filters which items can be prompted, builds the keywords a
// user may type, matches a token against them and picks the item to prompt next. A token enters at
// WdTtyMenuItemInput, which sends menu items to WdTtyMenuInput and other items to the input
// operation of their type module; both answer through status and the message queue. Listing and
// lookup both build keywords with named_by and WdTtyKeywordForm, so they have to change together.
// The shared nav keeps the last chosen children, which later supply defaults.
struct NavState {
    int input_depth = 0;                                   // nesting of WdTtyMenuItemInput
    bool general_help_shown = false;                       // once per "??" request
    std::unordered_map<const WdMenuItem*, WdMenuItem*> chosen;   // last chosen child
};
NavState nav;

// Null gives false, so a caller can test p->child without checking it first.
bool is_dialog(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}
bool is_choice_box(const WdMenuItem* item) {
    return item && (item->type == WD_IT_OPTIONMENU || item->type == WD_IT_RADIOBOX);
}
bool is_button_choice(const WdMenuItem* item) {
    return item && (item->type == WD_IT_OPTIONBUTTON || item->type == WD_IT_RADIOBUTTON);
}
// Only the first label line counts. A null item or one without a label gives an empty string,
// which WdTtyItemNames leaves out of its list.
std::string label_of(const WdMenuItem* item) {
    return item && !item->label.empty() ? item->label.front() : std::string();
}
std::string trim(std::string_view text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    // All blanks: without this return the start position would be npos and substr would throw.
    if (b == std::string_view::npos) return std::string();
    std::size_t e = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(b, e - b + 1));
}
// The enclosing dialog of an item (the item itself when it is one).
WdMenuItem* dialog_of(WdMenuItem* item) { return WdItemDialogOrAtt(item); }
// The search starts at the parent, so a dialog does not count as lying inside itself.
bool in_dialog(WdMenuItem* item) { return item && dialog_of(item->parent) != nullptr; }

// The item whose label stands for a child in the alternatives: a push button outside dialogs or
// a menu button with a child is named by the dialog it opens.
WdMenuItem* named_by(WdMenuItem* child) {
    // WdTtyItemNames offers keywords through this function and child_by_keyword finds them through
    // it; a label chosen differently in one of them would offer a word that input then rejects.
    // The child must not be null.
    if (child->child && ((child->type == WD_IT_PUSHBUTTON && !in_dialog(child)) ||
                         child->type == WD_IT_MENUBUTTON))
        return child->child;
    return child;
}

const WdItemTypeModule* module_of(const WdMenuItem* item) {
    return item ? WdItemTypeFind(item->type) : nullptr;
}

// No text matches everything. The two matchers take their arguments in opposite order: the
// wildcard match has the typed text first, the abbreviation match has the full alternative first.
bool matches(const WdText& text, const std::string& alternative) {
    if (!text) return true;
    if (WdHasWildcard(*text)) return WdWildMatch(*text, alternative, false);
    return WdAbbrevMatch(alternative, *text) != 0;
}

// Walks the items of a dialog in order without entering nested dialogs.
void dialog_items(WdMenuItem* container, std::vector<WdMenuItem*>& out) {
    for (WdMenuItem* c = container->child; c; c = c->next) {
        out.push_back(c);
        // A nested dialog is itself listed, so WdTtyNextItem can see it, but its contents are not.
        if (!is_dialog(c)) dialog_items(c, out);
    }
}

bool selection_above(WdMenuItem* item, WdMenuItem* dialog) {
    // The item's own type is not tested, and the walk ends before the dialog, so a Selection
    // around the dialog has no effect.
    for (WdMenuItem* p = item->parent; p && p != dialog; p = p->parent)
        if (p->type == WD_IT_SELECTION) return true;
    return false;
}

// The dialog's default accept button: the push button with an accept callback, no Line, no
// Graphics and no Selection above it whose action code is shortest.
WdMenuItem* default_accept_button(WdMenuItem* dialog) {
    std::vector<WdMenuItem*> items;
    dialog_items(dialog, items);
    WdMenuItem* best = nullptr;
    std::size_t best_length = 0;
    for (WdMenuItem* p : items) {
        if (p->type != WD_IT_PUSHBUTTON || !p->cbk_acc || WdItemGetLine(p) != 0 || p->graphics ||
            selection_above(p, dialog) || !WdItemIsActive(p))
            continue;
        std::size_t length = WdCbkActionTxt(p, WD_EV_ACCEPT).size();
        // The strict comparison keeps the earlier button on a tie: with action codes of 12, 7 and
        // 7 characters in dialog order, the second button wins.
        if (!best || length < best_length) {
            best = p;
            best_length = length;
        }
    }
    return best;
}

// A choice made through line mode input takes precedence over the selection stored with the item.
// The result may be null, which WdTtyPromptable turns into false for the callers.
WdMenuItem* chosen_child(WdMenuItem* item) {
    auto it = nav.chosen.find(item);
    if (it != nav.chosen.end()) return it->second;
    return WdItemGetSelected(item);
}

// The child of a menu item whose keyword form is the text (the text already in keyword form).
WdMenuItem* child_by_keyword(WdMenuItem* item, const std::string& keyword) {
    // The comparison is exact, so abbreviations must be resolved before the call. When two
    // promptable children share a keyword, the first in child order is found.
    for (WdMenuItem* c = item->child; c; c = c->next) {
        if (!WdTtyPromptable(c)) continue;
        if (WdTtyKeywordForm(true, label_of(named_by(c))) == keyword) return c;
    }
    return nullptr;
}

// The label that stands for a chosen child in a default.
std::string default_label(WdMenuItem* child) {
    if (child->type == WD_IT_PUSHBUTTON && WdItemGetLine(child) == 0 && child->child)
        return label_of(child->child);
    return label_of(named_by(child));
}

// Select forces the keyword form on every type but the PfListBox; without Select only the types
// listed here get it. "Save As" becomes "SAVE-AS" for a PullDown but stays as it is for an
// InputField without Select.
WdText keyword_if_menu(WdMenuItem* item, WdText text) {
    if (!text) return text;
    bool menu_like = item->type == WD_IT_FIXEDMENU || item->type == WD_IT_MENUBAR ||
                     item->type == WD_IT_OPTIONMENU || item->type == WD_IT_PULLDOWN ||
                     item->type == WD_IT_RADIOBOX || item->type == WD_IT_TOGGLEBUTTON;
    if ((item->select && item->type != WD_IT_PFLISTBOX) || (!item->select && menu_like))
        return WdTtyKeywordForm(true, *text);
    return text;
}

WdText first_default(const WdMenuItem* item) {
    if (item->default_.empty()) return std::nullopt;
    return item->default_.front();
}

// Nested calls only add to the queue after an "or" line; the outermost call flushes, so the lists
// are delivered together.
void list_alternatives(WdMenuItem* item, const WdText& pattern, bool nested) {
    if (!item) return;
    bool outer = !nested;
    WdMsgQueue(nested || (item->parent && item->parent->type == WD_IT_SELECTION) ? "  or\n" : "\n");
    if (WdTtyIsMenuItem(item)) {
        WdTextList names = WdTtyItemNames(item, std::nullopt);
        WdTtyPrintList(WdTtyAltList(pattern, names, {}, true), pattern);
        if (is_choice_box(item)) {
            for (WdMenuItem* c = item->child; c; c = c->next) {
                if (!WdItemGetTransparent(c) || !WdTtyPromptable(c)) continue;
                // A transparent child stands for what lies behind it. With Select it is a menu and
                // lists its own children, otherwise the item that would be prompted next is
                // listed. That may be null, which ends the recursion.
                list_alternatives(c->select ? c : WdTtyNextItem(c), pattern, true);
            }
        }
    } else if (const WdItemTypeModule* m = module_of(item); m && m->prompt) {
        // An InputField or ToggleButton reached through a transparent child is left out once a
        // pattern is given; asked directly, it still prints its prompt.
        bool plain = item->type == WD_IT_INPUTFIELD || item->type == WD_IT_TOGGLEBUTTON;
        if (!plain || outer || !pattern) m->prompt(item, pattern);
    }
    if (WdTtyLoopWord(item)) {
        WdMsgQueue("  or\n");
        WdMsgQueue("     END\n");
    }
    if (outer) {
        if (item->type != WD_IT_SELECTION) WdMsgQueue("\n");
        WdMsgFlush(kWdMsgInfo, 0);
    }
}

void help_request(WdMenuItem* item, const WdText& pattern) {
    if (!item) return;
    const WdItemTypeModule* m = module_of(item);
    if (pattern) {
        // These types get the pattern passed to their own module. For the others the pattern
        // selects among the children by keyword.
        bool own = item->type == WD_IT_LISTBOX || item->type == WD_IT_MLISTBOX ||
                   item->type == WD_IT_PFLISTBOX || item->type == WD_IT_SELECTION ||
                   item->type == WD_IT_TEXTEDIT;
        if (own) {
            if (m && m->help) m->help(item, pattern);
        } else {
            for (WdMenuItem* c = item->child; c; c = c->next) {
                if (!WdTtyPromptable(c)) continue;
                std::string form = WdTtyKeywordForm(false, label_of(named_by(c)));
                bool hit = WdHasWildcard(*pattern) ? WdWildMatch(*pattern, form, false)
                                                   : WdAbbrevMatch(form, *pattern) != 0;
                // The pattern is used up by the match, so the child gives its full help.
                if (hit) help_request(c, std::nullopt);
            }
        }
    } else {
        // The help exchange shows the item's HelpKey topics, then calls its CbkHlp when it has
        // one: the topics show with or without a callback.
        int refused = item->cbk_hlp || !item->help_key.empty() ? WdCbkHlp(1, item) : 0;
        // A result other than 0 from the help exchange suppresses the built-in help below, but
        // what is queued is still flushed.
        if (refused == 0) {
            if (!WdTtyIsMenuItem(item)) {
                if (m && m->help) m->help(item, std::nullopt);
            } else if (!WdTtyChoices(item).empty() && !nav.general_help_shown) {
                // The flag is set before the call and holds across the recursion, so several
                // matching submenus print the general help once.
                nav.general_help_shown = true;
                WdTtyGeneralHelp();
            }
        }
        WdMsgFlush(kWdMsgInfo, 0);
    }
    if (is_choice_box(item)) {
        // Runs with and without a pattern, so the items behind transparent children also get the
        // chance to match it.
        for (WdMenuItem* c = item->child; c; c = c->next)
            if (WdItemGetTransparent(c) && WdTtyPromptable(c)) help_request(WdTtyNextItem(c), pattern);
    }
}

}  // namespace

// ---------------------------------------------------------------- tokens

WdTtyToken WdTtyModuleToken(const WdTtyTok& token) {
    WdTtyToken t;
    switch (token.kind) {
        case WD_TT_INTEGER: case WD_TT_REAL: case WD_TT_QUOTED: case WD_TT_NAME: case WD_TT_WORD:
            t.kind = token.kind;
            break;
        case WD_TT_DEFAULT: case WD_TT_DEFAULTS: t.kind = WD_TK_DEFAULT; break;
        case WD_TT_LIST: t.kind = WD_TK_HELP; break;
        case WD_TT_LPAREN: t.kind = WD_TK_OPEN; break;
        case WD_TT_RPAREN: t.kind = WD_TK_CLOSE; break;
        case WD_TT_ABORT: t.kind = WD_TK_BACK; break;
        case WD_TT_UNDO: t.kind = WD_TK_UNDO; break;
        // The remaining kinds, such as the end of line, reach a module as kind 0 with their text
        // kept.
        default: t.kind = 0; break;
    }
    // Both default kinds become WD_TK_DEFAULT, so the text is what still tells a module ":" from
    // ";".
    if (token.kind == WD_TT_DEFAULT) t.text = ":";
    else if (token.kind == WD_TT_DEFAULTS) t.text = ";";
    else t.text = token.value.value_or(std::string());
    t.raw = token.raw;
    return t;
}

// ---------------------------------------------------------------- alternatives and keywords

WdTextList WdTtyAltList(const WdText& text, std::span<const std::string> alternatives,
                        std::span<const int> marks, bool keep_form) {
    WdTextList out;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        const std::string& a = alternatives[i];
        // Empty slots are skipped without closing the gap in i, because marks is indexed by the
        // position in alternatives and not by the position in the result.
        if (a.empty()) continue;
        std::string form = keep_form ? a : WdTtyKeywordForm(false, a);
        if (!matches(text, form)) continue;
        // marks may be shorter than the alternatives; entries beyond its end count as unmarked.
        bool marked = i < marks.size() && marks[i] != 0;
        // The parentheses are added after the match, so a user types "Open-File" to reach an entry
        // shown as "(Open-File)".
        out.push_back(marked ? "(" + form + ")" : form);
    }
    return out;
}

void WdTtyPrintList(const WdTextList& list, const WdText& text) {
    // An empty list without a text prints nothing at all.
    if (list.empty()) {
        if (text) WdMsgQueue("     There is no item matching or starting with: " + *text + "\n");
        return;
    }
    WdMsgColumns(list);
}

std::string WdTtyKeywordForm(bool upper, std::string_view label) {
    // Trimming comes first so that outer blanks do not turn into dashes: "  Save as " gives
    // "Save-as", or "SAVE-AS" with upper. Each inner blank becomes its own dash, so two blanks
    // give two; an inner tab stays.
    std::string form = trim(label);
    for (char& c : form)
        if (c == ' ') c = '-';
    return upper ? WdTextUpper(form) : form;
}

// ---------------------------------------------------------------- navigation

bool WdTtyPromptable(WdMenuItem* item) {
    if (!item) return false;
    if (item->type == WD_IT_SEPARATOR || item->type == WD_IT_FINALBUTTONS) return false;
    if (item->obsolete == 1) return false;
    if (!WdItemInState(item) || !WdItemInAppState(item) || !WdItemInFlag(item)) return false;
    // An item with validate set is offered only while validation holds -1; any other value hides
    // it.
    if (item->validate && item->validation != -1) return false;
    const WdMenuItem* parent = item->parent;
    // True when the parent offers its children as named choices. Labels without Select, buttons
    // and PullDowns below depend on it, as they make sense only as an entry of such a list.
    bool menu = parent && (parent->select || parent->type == WD_IT_FIXEDMENU ||
                           parent->type == WD_IT_MENUBAR || parent->type == WD_IT_PULLDOWN);
    switch (item->type) {
        case WD_IT_DIALOGBOX:
            return item->graphics == 0;
        case WD_IT_LABEL:
            if (WdItemGetLine(item) == 0) return false;
            return item->select ? true : menu;
        case WD_IT_PUSHBUTTON:
            if (in_dialog(item)) {
                std::string l = trim(label_of(item));
                // OK and Apply are not offered by name, in either case of letters. WdTtyNextItem
                // can still return such a button as the last step of a dialog.
                if (WdTextEqualNoCase(l, "OK") || WdTextEqualNoCase(l, "Apply")) return false;
                if (item->graphics && WdItemGetLine(item) != 1) return false;
                return menu;
            }
            return menu && item->graphics == 0;
        case WD_IT_MENUBUTTON:
        case WD_IT_PULLDOWN:
            return menu && item->graphics == 0;
        default:
            return true;
    }
}

WdMenuItem* WdTtyFirstPromptable(WdMenuItem* item) {
    if (!item) return nullptr;
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (WdTtyPromptable(c)) return c;
    return nullptr;
}

WdMenuItem* WdTtyNextPromptable(WdMenuItem* item) {
    if (!item) return nullptr;
    const WdMenuItem* parent = item->parent;
    // Children of a choice box or of a Select parent are alternatives, so once one is chosen its
    // siblings must not be prompted as further fields.
    if (parent && (is_choice_box(parent) || parent->select)) return nullptr;
    for (WdMenuItem* s = item->next; s; s = s->next)
        if (WdTtyPromptable(s)) return s;
    return nullptr;
}

WdMenuItem* WdTtyNextItem(WdMenuItem* item) {
    if (!item) return nullptr;
    WdMenuItem* dialog = dialog_of(item);
    // Outside dialogs the walk only goes down; an item without promptable children gives null, and
    // the command is done.
    if (!dialog) return WdTtyFirstPromptable(item);
    // A dialog or button with Select is itself a menu, so it is prompted before anything inside
    // it.
    if (item->select && (is_dialog(item) || is_button_choice(item))) return item;
    // A completed Selection is not entered again from the top; the search goes on with what
    // follows it.
    if (item->type != WD_IT_SELECTION)
        if (WdMenuItem* c = WdTtyFirstPromptable(item)) return c;
    // Climbs towards the dialog and tries the following siblings on each level before going back
    // to an enclosing Selection. With fields A and B in a Selection without Select, A is followed
    // by B and B by the Selection, so its loop can repeat.
    for (WdMenuItem* p = item; p && p != dialog; p = p->parent) {
        if (WdMenuItem* s = WdTtyNextPromptable(p)) return s;
        if (p->parent && p->parent->type == WD_IT_SELECTION) return p->parent;
    }
    // Buttons that open a sub-dialog, after the item in dialog order.
    std::vector<WdMenuItem*> items;
    dialog_items(dialog, items);
    auto from = std::find(items.begin(), items.end(), item);
    // The dialog itself is not in its own list; when it is the item, the search begins with the
    // first entry instead of after the item.
    from = from == items.end() ? items.begin() : from + 1;
    for (auto it = from; it != items.end(); ++it) {
        WdMenuItem* p = *it;
        if (p->type == WD_IT_PUSHBUTTON && WdItemGetLine(p) == 0 && is_dialog(p->child) &&
            WdItemIsActive(p->child) && WdItemIsActive(p))
            return p;
    }
    // With no sub-dialog left, the first active button with Return 1 decides. It is searched from
    // the start of the dialog, since it may stand before the item. Only when there is none does
    // the default accept button count.
    for (WdMenuItem* p : items)
        if (p->type == WD_IT_PUSHBUTTON && WdItemGetReturn(p) == 1 && !selection_above(p, dialog) &&
            WdItemIsActive(p))
            return p == item ? nullptr : p;
    WdMenuItem* button = default_accept_button(dialog);
    // Returning the button that was just completed would prompt it again without end, so null
    // closes the command here.
    return button == item ? nullptr : button;
}

WdTextList WdTtyItemNames(WdMenuItem* item, const WdText& text) {
    WdTextList names;
    if (!item) return names;
    for (WdMenuItem* c = item->child; c; c = c->next) {
        if (!WdTtyPromptable(c)) continue;
        // A transparent button is not offered by name; WdTtyChoices adds the choices behind it in
        // its place.
        if (is_button_choice(c) && WdItemGetTransparent(c)) continue;
        std::string form = WdTtyKeywordForm(true, label_of(named_by(c)));
        if (form.empty() || !matches(text, form)) continue;
        names.push_back(form);
    }
    // A MenuBar keeps the order of its children, so its entries must not go through the sort.
    if (item->type != WD_IT_MENUBAR) WdSortTexts(names);
    return names;
}

bool WdTtyIsMenuItem(const WdMenuItem* item) {
    if (!item) return false;
    switch (item->type) {
        case WD_IT_FIXEDMENU: case WD_IT_MENUBAR: case WD_IT_OPTIONMENU: case WD_IT_PULLDOWN:
        case WD_IT_RADIOBOX:
            return true;
        case WD_IT_ATTDIALOGBOX: case WD_IT_DIALOGBOX: case WD_IT_OPTIONBUTTON:
        case WD_IT_RADIOBUTTON:
            return item->select != 0;
        case WD_IT_LABEL:
            return WdItemGetLine(const_cast<WdMenuItem*>(item)) == 1;
        default:
            return false;
    }
}

void WdTtyChoosePickItem() {
    WdMenuItem* top = WdTtyCurrentItem();
    WdMenuItem* found = nullptr;
    // The first item with a pick callback wins; later calls leave found untouched. Null is
    // accepted, as the lookups below may find nothing.
    auto test = [&](WdMenuItem* p) {
        if (!found && p && p->cbk_pck) found = p;
    };
    if (top) {
        // For a Selection the pick belongs to its first promptable child, not to the Selection
        // itself.
        if (top->type == WD_IT_SELECTION) test(WdTtyFirstPromptable(top));
        else test(top);
        if (!found && is_choice_box(top))
            for (WdMenuItem* c = top->child; c && !found; c = c->next)
                if (WdItemGetTransparent(c)) test(WdTtyNextItem(c));
    }
    WdPickState& pick = WdProtocol().pick;
    if (found) {
        // The item being displaced is noted before the new one is armed, so that it can be armed
        // again once the current item has no pick callback.
        if (pick.armed && pick.armed != found) pick.remembered = pick.armed;
        WdPickArm(found, 1);
    } else if (pick.remembered && WdItemIsActive(pick.remembered)) {
        // Brings back the remembered item only while it is active, with the mode now stored in the
        // pick state instead of a fixed 1.
        WdPickArm(pick.remembered, pick.mode);
    }
}

void WdTtyGoBack(int levels) {
    WdTtyClearQueue();
    WdTtyBackUp(levels);
    WdJnlDrop(levels);
    WdTtyResetErrors();
    // Must come after WdTtyBackUp, because it reads the item that is on top of the stack once the
    // levels are gone.
    WdTtyChoosePickItem();
}

// ---------------------------------------------------------------- defaults, prompts, help

WdTextList WdTtyChoices(WdMenuItem* item) {
    WdTextList out;
    if (!item) return out;
    if (WdTtyIsMenuItem(item)) {
        out = WdTtyItemNames(item, std::nullopt);
        if (is_choice_box(item)) {
            for (WdMenuItem* c = item->child; c; c = c->next) {
                if (!WdItemGetTransparent(c) || !WdTtyPromptable(c)) continue;
                // The nested choices follow the item's own names and are not sorted in among them.
                // A null next item simply adds an empty list.
                WdTextList more = c->select ? WdTtyChoices(c) : WdTtyChoices(WdTtyNextItem(c));
                out.insert(out.end(), more.begin(), more.end());
            }
        }
        return out;
    }
    if (const WdItemTypeModule* m = module_of(item); m && m->current_values)
        return m->current_values(item);
    return out;
}

WdText WdTtyDefaultText(WdMenuItem* item) {
    // The item can be replaced by a child or a following item on each pass; the limit of 100
    // passes ends the search if the tree leads round in a circle.
    for (int guard = 0; item && guard < 100; ++guard) {
        const WdItemTypeModule* m = module_of(item);
        switch (item->type) {
            // These types work out the default in their module, so the default fields of the item
            // are not read here.
            case WD_IT_MATRIX: case WD_IT_MLISTBOX: case WD_IT_TEXTEDIT: case WD_IT_PFLISTBOX:
                return keyword_if_menu(item, m && m->default_text ? m->default_text(item)
                                                                  : WdText());
            default:
                break;
        }
        if (item->type == WD_IT_SELECTION && !item->select) {
            // A Selection's own default goes before that of its first promptable child. Without
            // such a child the item becomes null and the loop ends with no default.
            if (WdText d = first_default(item)) return d;
            item = WdTtyFirstPromptable(item);
            continue;
        }
        bool chooser = WdTtyIsMenuItem(item) ||
                       (item->select && (is_button_choice(item) || item->type == WD_IT_SELECTION));
        if (!chooser) {
            // The current value comes before the declared default, but an empty value falls
            // through to it.
            if (item->app_def || item->last_as_def) {
                WdText value = WdItemGetTextValue(item);
                if (value && !value->empty()) return keyword_if_menu(item, value);
            }
            return keyword_if_menu(item, first_default(item));
        }
        WdMenuItem* child = nullptr;
        if (item->app_def) {
            child = chosen_child(item);
        } else if (item->last_as_def) {
            child = chosen_child(item);
            // Covers both no earlier choice and a choice that can no longer be prompted, for
            // instance because its state has changed.
            if (!WdTtyPromptable(child)) child = WdTtyNextItem(item);
        } else {
            if (WdText d = first_default(item)) child = child_by_keyword(item, WdTtyKeywordForm(true, *d));
            if (!child && item->last_as_def == 1) child = WdTtyNextItem(item);
        }
        // WdTtyNextItem can return the item itself when it has Select, and an item's own label is
        // no valid choice within it.
        if (!child || child == item || !WdTtyPromptable(child)) return std::nullopt;
        // A transparent button has no keyword of its own to offer, so the default is taken from
        // the item behind it on the next pass.
        if (WdItemGetTransparent(child) && is_button_choice(child)) {
            item = WdTtyNextItem(child);
            continue;
        }
        return keyword_if_menu(item, default_label(child));
    }
    return std::nullopt;
}

WdText WdTtyPromptText(WdMenuItem* item) {
    if (!item) return std::nullopt;
    if (!item->prompt.empty()) return item->prompt.front();
    if (!item->label.empty()) return item->label.front();
    return std::nullopt;
}

WdMenuItem* WdTtyMenuInput(WdMenuItem* item, WdTtyTok& token, int& status) {
    const std::string label = label_of(item);
    if (token.kind == WD_TT_DEFAULT || token.kind == WD_TT_DEFAULTS) {
        WdText d = WdTtyDefaultText(item);
        WdText loop = WdTtyLoopWord(item);
        // When the default is the loop word, the item is reported as done with status 1, and no
        // child is looked up or recorded.
        if (loop && d && WdTextEqualNoCase(*loop, *d)) {
            status = 1;
            return item;
        }
        WdMenuItem* child = d ? child_by_keyword(item, WdTtyKeywordForm(true, *d)) : nullptr;
        if (child) {
            status = 2;
        } else if (d) {
            // A default exists but names no promptable direct child, so it is rejected instead of
            // being passed on.
            WdMsgQueue("Default value: " + *d + " is not valid at: " + label + "\n");
            status = 3;
            return item;
        } else if (token.value) {
            // Without a default, a token that carries a value is rejected; one without a value
            // asks for more input with status 4.
            WdMsgQueue("There is no default value at: " + label + "\n");
            status = 3;
            return item;
        } else {
            status = 4;
            return item;
        }
        // The choice is recorded in both places: nav.chosen is what chosen_child reads first, and
        // the item holds the selection for other users of the tree.
        nav.chosen[item] = child;
        WdItemSetSelected(item, child);
        // A default leaves the same raw text as typing the keyword in full would.
        token.raw = WdTtyKeywordForm(true, label_of(named_by(child)));
        return child;
    }
    const std::string typed = token.value.value_or(token.raw);
    WdTextList all = WdTtyChoices(item);
    WdTextList list = WdTtyAltList(typed, all, {}, true);
    int index = -2;
    // The list is already filtered by the text, so a wildcard only needs counting. With SAVE and
    // SEND, "S*" leaves two entries and gives -1, ambiguous; "SA*" leaves one and gives 0; no
    // entry gives -2.
    if (WdHasWildcard(typed)) index = list.size() == 1 ? 0 : (list.empty() ? -2 : -1);
    else index = WdAbbrevLookup(list, typed);
    if (index == -1) {
        WdMsgQueue("Ambiguous input: ");
        WdMsgQueue(typed);
        WdMsgQueue("\n");
        status = 3;
        return item;
    }
    if (index < 0) {
        WdMsgQueue("Input: " + token.raw + " does not match alternative list\n");
        status = 3;
        return item;
    }
    const std::string& keyword = list[static_cast<std::size_t>(index)];
    token.raw = keyword;
    WdMenuItem* child = child_by_keyword(item, keyword);
    // The choices include keywords from behind transparent children, which are not direct children
    // here. Such a word counts as accepted with status 1, and the raw text already holds the
    // keyword.
    if (!child) {
        status = 1;
        return item;
    }
    status = 2;
    nav.chosen[item] = child;
    WdItemSetSelected(item, child);
    return child;
}

WdMenuItem* WdTtyMenuItemInput(WdMenuItem* item, WdTtyTok& token, int& status) {
    // A null item leaves with this rejection before the depth is raised, so the counter stays
    // balanced.
    status = 3;
    if (!item) return item;
    ++nav.input_depth;
    WdMenuItem* result = item;
    bool is_default = token.kind == WD_TT_DEFAULT || token.kind == WD_TT_DEFAULTS;
    // A default request on an item without a default is not an error: status 4 keeps the item
    // waiting for input.
    if (is_default && !WdTtyDefaultText(item)) {
        status = 4;
    } else if (WdTtyIsMenuItem(item)) {
        result = WdTtyMenuInput(item, token, status);
    } else {
        const WdItemTypeModule* m = module_of(item);
        bool typed = item->type == WD_IT_INPUTFIELD || item->type == WD_IT_LISTBOX ||
                     item->type == WD_IT_MATRIX || item->type == WD_IT_MLISTBOX ||
                     item->type == WD_IT_PFLISTBOX || item->type == WD_IT_SELECTION ||
                     item->type == WD_IT_TEXTEDIT || item->type == WD_IT_TOGGLEBUTTON;
        if (typed && m && m->input) {
            WdTtyToken t = WdTtyModuleToken(token);
            WdMenuItem* handed = nullptr;
            status = m->input(item, t, handed);
            // The module worked on a copy, so its change to the raw text has to be carried back
            // for the driver to see it.
            token.raw = t.raw;
            // Without an item from the module, the result stays the item that received the token.
            if (handed) result = handed;
        } else {
            WdMsgQueue("Illegal MenuItem type: " + std::to_string(item->type) + " ");
            WdMsgQueue("used in WdTtyMenuItemInput\n");
            status = 3;
        }
    }
    --nav.input_depth;
    // A module may call back into this function. Only the outermost call shows the rejection, so
    // the messages of the inner calls come out together.
    if (status == 3) {
        if (nav.input_depth == 0) WdMsgFlush(kWdMsgError, 0);
    } else {
        // Any other status drops what the attempt queued; otherwise the text would appear with the
        // next unrelated message.
        WdMsgDiscard();
    }
    return result;
}

void WdTtyListAlternatives(WdMenuItem* item, const WdText& pattern) {
    list_alternatives(item, pattern, false);
}

void WdTtyHelp(WdMenuItem* item, const WdText& pattern) {
    nav.general_help_shown = false;
    help_request(item, pattern);
    // A request with a pattern that goes to the module's own help is not flushed on the way, so it
    // is delivered here. An empty queue prints nothing.
    WdMsgFlush(kWdMsgInfo, 0);
}

void WdTtyGeneralHelp() { WdHelpLineSelect(1); }

WdTextList WdTtyPanelChoices(int& default_index) {
    WdMenuItem* item = WdTtyCurrentItem();
    WdTextList list = WdTtyChoices(item);
    default_index = -1;
    if (WdText d = WdTtyDefaultText(item)) {
        // The lookup is exact and runs before the quoting below, which changes the strings but not
        // their positions.
        auto it = std::find(list.begin(), list.end(), *d);
        if (it == list.end()) {
            // A default that is not among the choices goes to the front: A and B with default C
            // become C, A, B with index 0.
            list.insert(list.begin(), *d);
            default_index = 0;
        } else {
            default_index = static_cast<int>(it - list.begin());
        }
    }
    for (std::string& s : list)
        if (s.find(' ') != std::string::npos) s = WdQuote(s, '\'');
    // An empty item stack has no type to test below.
    if (!item) return list;
    const char* extra = nullptr;
    // An open loop can be ended, and an item outside any Selection can start one. A MenuBar gets
    // no LOOP, and an MListBox gets neither word.
    if (WdTtyLoopWord(item) && item->type != WD_IT_MLISTBOX) extra = "END";
    else if (item->type != WD_IT_MENUBAR && !WdItemInSelection(item) &&
             item->type != WD_IT_MLISTBOX)
        extra = "LOOP";
    // The word goes to the end so that default_index stays valid, and is left out when the list
    // already ends with it.
    if (extra && (list.empty() || list.back() != extra)) list.push_back(extra);
    return list;
}

}  // namespace quillane
