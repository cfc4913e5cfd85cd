// platform/win/dialog.cpp: the built-in classes with their simple procedures (push buttons,
// lists, edits, the dialog class), dialog keyboard navigation, default push buttons and modal
// dialogs.
#include <algorithm>

#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

// Walks up the parents, so a control counts as disabled when the dialog or panel around it is,
// even if its own style is clear. The walk ends at the first handle that names no window; a handle
// that is itself unknown gives true.
bool ChainEnabled(Handle h) {
    for (WindowRec* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

// Tells the parent, not the control: the command carries the control's id and notification, with
// the control's handle as the last parameter. An unknown control or one without a parent sends
// nothing.
void Notify(Handle control, int notification) {
    WindowRec* w = Find(control);
    if (!w || !w->parent) return;
    Send(w->parent, kCommand, CommandParam(w->id, notification), static_cast<std::intptr_t>(control));
}

std::intptr_t StaticProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, code, wp, lp); }

// Every descendant in tab order: each window, then its children.
void Flatten(Handle root, std::vector<Handle>& out) {
    WindowRec* w = Find(root);
    if (!w) return;
    for (Handle c : w->children) {
        out.push_back(c);
        Flatten(c, out);
    }
}

// Says nothing of tab stops or labels; callers test those themselves.
bool Navigable(Handle h) { return IsVisible(h) && ChainEnabled(h); }

// A label takes no input: the keyboard never goes to it, whatever its style says.
bool TakesInput(Handle h) { return Find(h)->class_key != "static"; }

// H must name a live window, as the lookup is dereferenced unchecked.
bool IsRadio(Handle h) { return Find(h)->class_key == "button" && (Find(h)->style & kRadioButton); }

// The group of H: its siblings from the nearest one with the group style up to the next one, but
// for the radio buttons, whose groups are their own; for a radio button, the radio buttons from
// the nearest one with the group style up to the next such one, the controls that lie between
// them (an option's own fields) passed over.
std::vector<Handle> GroupOf(Handle h) {
    if (IsRadio(h)) return RadioGroupOf(h);
    // H must be a live window with a live parent, since both lookups are dereferenced.
    const std::vector<Handle>& sib = Find(Find(h)->parent)->children;
    std::size_t first = static_cast<std::size_t>(std::find(sib.begin(), sib.end(), h) - sib.begin());
    while (first > 0 && !(Find(sib[first])->style & kGroup)) --first;
    // Starts one past FIRST so that the group style of the group's own head does not end it at
    // once. With siblings A (group), B, C (group), D, asking for B gives first = 0 and end = 2, so
    // the group is A and B.
    std::size_t end = first + 1;
    while (end < sib.size() && !(Find(sib[end])->style & kGroup)) ++end;
    std::vector<Handle> group;
    for (std::size_t k = first; k < end; ++k)
        if (!IsRadio(sib[k]) || sib[k] == h) group.push_back(sib[k]);
    return group;
}

// Tab stops on a group of radio buttons once: on its checked button, else on its first.
bool RadioStop(Handle h) {
    if (!IsRadio(h) || !Navigable(h)) return false;
    // A checked button is a stop without a look at its group.
    if (Find(h)->check) return true;
    const std::vector<Handle> group = GroupOf(h);
    Handle first = 0;
    for (Handle g : group) {
        // Hidden or disabled members do not count, not even a checked one; the stop then falls to
        // the first member that can be reached.
        if (!IsRadio(g) || !Navigable(g)) continue;
        // Another reachable button is checked and holds the group's stop. For A, B, C with B
        // checked only B is a stop; with none checked only A is.
        if (Find(g)->check) return false;
        if (!first) first = g;
    }
    return first == h;
}

}  // namespace

namespace detail {

// Searches all levels below ROOT, not ROOT itself. When ids repeat, the first in tab order wins; 0
// means none was found.
Handle FindById(Handle root, int id) {
    std::vector<Handle> all;
    Flatten(root, all);
    for (Handle h : all)
        if (Find(h)->id == id) return h;
    return 0;
}

std::intptr_t DialogClassProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    // A copy, so the procedure being run stays alive even if its window is destroyed during the
    // call.
    Proc own = Find(h)->dialog_proc;
    std::intptr_t r = own ? own(h, code, wp, lp) : 0;
    // A non-zero result means the dialog's own procedure has dealt with the message. The answer to
    // kInitDialog goes back untouched because CreateDialog reads it, and a window that is gone
    // after the call must not be looked at again.
    if (r != 0 || code == kInitDialog || !Find(h)) return r;
    WindowRec* w = Find(h);
    switch (code) {
    // The command is sent even when the dialog has no Cancel control; its last parameter is then
    // 0.
    case kClose:
        // a dialog is closed through its Cancel command
        Send(h, kCommand, CommandParam(kIdCancel, kNotifyClicked), static_cast<std::intptr_t>(FindById(h, kIdCancel)));
        return 0;
    case kActivate:
        if (wp == 1) {
            Handle f = w->last_focus;
            // The last focus may since have been destroyed, moved out, hidden or disabled, in
            // which case the first tab stop is taken. Find(f) has to come first, because
            // TakesInput dereferences the lookup.
            if (!(Find(f) && IsDescendant(h, f) && Navigable(f) && TakesInput(f))) f = NextTabStop(h, 0, false);
            if (f) SetFocus(f);
        }
        return 0;
    default:
        return DefProc(h, code, wp, lp);
    }
}

void RegisterBuiltins() {
    auto& classes = S().classes;
    // Entries are keyed by the lower-case name, and registering a name again replaces its entry.
    auto add = [&](const char* name, Proc proc, bool dbl) {
        ClassInfo info;
        info.name = name;
        info.proc = std::move(proc);
        info.background = 0xc0c0c0;
        info.double_clicks = dbl;
        classes[Lower(name)] = ClassRec{info, true};
    };
    add("static", StaticProc, false);
    add("button", ButtonProc, true);
    add("edit", EditProc, true);
    add("listbox", ListProc, true);
    add("combobox", ComboProc, true);
    add("tooltips", TipProc, false);
    add("scrollbar", StaticProc, false);
    add(kDialogClass, DialogClassProc, false);
}

}  // namespace detail

// Steps through all descendants rather than the stops alone, so FROM may be a control that is no
// stop itself and the search still goes on from its place.
Handle NextTabStop(Handle dialog, Handle from, bool backwards) {
    if (!Need(dialog, "NextTabStop")) return 0;
    std::vector<Handle> all;
    Flatten(dialog, all);
    std::vector<Handle> stops;
    for (Handle h : all)
        if (((Find(h)->style & kTabStop) && Navigable(h) && TakesInput(h)) || RadioStop(h)) stops.push_back(h);
    if (stops.empty()) return 0;
    // position of FROM (or of its nearest ancestor) in the whole order
    auto pos = std::find(all.begin(), all.end(), from);
    // FROM is 0 or not in this dialog: start at the first stop, or at the last when going
    // backwards.
    if (pos == all.end()) return backwards ? stops.back() : stops.front();
    std::size_t i = static_cast<std::size_t>(pos - all.begin());
    std::size_t n = all.size();
    for (std::size_t step = 1; step <= n; ++step) {
        // N is added before the subtraction because the indices are unsigned. With n = 5 and i =
        // 0, the first step backwards gives (0 + 5 - 1) % 5 = 4, the last control. Step n comes
        // back to FROM, so a lone stop finds itself.
        std::size_t j = backwards ? (i + n - step) % n : (i + step) % n;
        if (std::find(stops.begin(), stops.end(), all[j]) != stops.end()) return all[j];
    }
    return from;
}

Handle NextInGroup(Handle dialog, Handle from, bool backwards) {
    if (!Need(dialog, "NextInGroup") || !IsDescendant(dialog, from)) return 0;
    const std::vector<Handle> group = GroupOf(from);
    const std::size_t n = group.size();
    const std::size_t i = static_cast<std::size_t>(std::find(group.begin(), group.end(), from) - group.begin());
    // Stops short of n, so FROM is not tried again; it is returned below when no other member can
    // take the focus.
    for (std::size_t step = 1; step < n; ++step) {
        const Handle h = group[backwards ? (i + n - step) % n : (i + step) % n];
        if (Navigable(h) && TakesInput(h)) return h;
    }
    return from;
}

int DefaultId(Handle dialog) {
    WindowRec* w = Need(dialog, "DefaultId");
    return w ? w->default_id : 0;
}

// Keeps the stored id and the button's default style in step: the style is taken from the old
// button before the new one gets it.
bool SetDefaultId(Handle dialog, int id) {
    WindowRec* w = Need(dialog, "SetDefaultId");
    if (!w) return false;
    if (w->default_id == id) return true;
    // Id 0 stands for no default button, so it is not searched for; otherwise a control whose id
    // is 0 could match.
    if (Handle old = w->default_id ? FindById(dialog, w->default_id) : 0) {
        Find(old)->style &= ~kDefPushButton;
        Invalidate(old);
    }
    // Stored even when no control has this id; DefaultId then still reports it.
    w->default_id = id;
    if (Handle now = id ? FindById(dialog, id) : 0) {
        Find(now)->style |= kDefPushButton;
        Invalidate(now);
    }
    return true;
}

// Sends the parent the clicked command directly, with no mouse or key messages. Visibility is not
// tested, only that the button and its ancestors are enabled.
bool ClickButton(Handle button) {
    WindowRec* w = Need(button, "ClickButton");
    if (!w) return false;
    if (!ChainEnabled(button)) {
        Fail("ClickButton: the button is disabled");
        return false;
    }
    Notify(button, kNotifyClicked);
    return true;
}

bool IsDialog(Handle window) {
    WindowRec* w = Find(window);
    return w && w->class_key == kDialogClass;
}

// False means the message is not for this dialog and the caller must dispatch it. True means it
// has been used up, either as navigation or by the dispatch at the end, so dispatching it again
// would deliver it twice.
bool DialogOffer(Handle dialog, const Message& msg) {
    if (!IsDialog(dialog) || !Find(msg.window)) return false;
    if (msg.window != dialog && !IsDescendant(dialog, msg.window)) return false;
    if (msg.code == kKeyDown && !(msg.mods & kModAlt)) {
        Handle focus = Focus();
        bool inside = focus && IsDescendant(dialog, focus);
        // The focused control is asked whether it wants this key for itself. With the focus
        // outside the dialog the answer stays 0 and the dialog's own rules apply.
        std::intptr_t wants = inside ? Send(focus, kGetDlgCode, msg.wp, 0) : 0;
        bool shift = (msg.mods & kModShift) != 0;
        switch (static_cast<int>(msg.wp)) {
        case kKeyTab:
            if (wants & kDlgWantTab) break;
            // Control+Tab moves nothing but is still used up, unless the control asked for Tab.
            if (!(msg.mods & kModControl))
                if (Handle next = NextTabStop(dialog, inside ? focus : 0, shift)) {
                    SetFocus(next);
                    // a field reached by Tab has its text chosen, so that typing replaces it
                    if (WindowRec* e = Find(next); e && e->class_key == "edit" && !(e->style & kMultiLine)) {
                        e->sel_start = 0;
                        e->sel_end = static_cast<int>(e->text.size());
                        Invalidate(next);
                    }
                }
            return true;
        case kKeyArrowLeft:
        case kKeyArrowUp:
        case kKeyArrowRight:
        case kKeyArrowDown:
            // Without a focus inside there is no group to move in, so the arrow is dispatched as
            // an ordinary key.
            if ((wants & kDlgWantArrows) || !inside) break;
            if (Handle next = NextInGroup(dialog, focus, msg.wp == kKeyArrowLeft || msg.wp == kKeyArrowUp)) {
                SetFocus(next);
                // a radio button reached by an arrow is chosen, as a press of its space bar does
                if (Find(next) && IsRadio(next) && !Find(next)->check && next != focus) {
                    Send(next, kKeyDown, kKeySpace, 0);
                    // Looked up again, since handling the key press may have destroyed the button.
                    if (Find(next)) Send(next, kKeyUp, kKeySpace, 0);
                }
            }
            return true;
        case kKeyReturn: {
            if (wants & kDlgWantReturn) break;
            // the dialog takes Return; without a default button it goes nowhere
            int id = DefaultId(dialog);
            if (id == 0) return true;
            // A default button that is missing, hidden or disabled gets no command, yet Return is
            // still used up.
            Handle button = FindById(dialog, id);
            if (button && Navigable(button))
                Send(dialog, kCommand, CommandParam(id, kNotifyClicked), static_cast<std::intptr_t>(button));
            return true;
        }
        case kKeyEscape:
            // A multi-line control that wants characters receives Escape itself. WANTS is non-zero
            // only if the focus was inside, so the focus is looked up only then.
            if (wants & kDlgWantChars && (Find(focus)->style & kMultiLine)) break;
            // an open drop-down list closes, the dialog stays
            if (inside && Find(focus)->class_key == "combobox" && Find(focus)->dropped) break;
            // Escape is the Cancel button
            Send(dialog, kCommand, CommandParam(kIdCancel, kNotifyClicked), static_cast<std::intptr_t>(FindById(dialog, kIdCancel)));
            return true;
        default:
            break;
        }
    }
    // Reached by other messages, by keys pressed with Alt, and by each key that a break above left
    // to the control.
    Translate(msg);
    Dispatch(msg);
    return true;
}

Handle CreateDialog(Handle owner, const DialogInfo& info, Proc proc, std::intptr_t param) {
    CreateInfo ci;
    ci.class_name = kDialogClass;
    ci.text = info.title;
    // The visible style is held back so that kInitDialog can fill the controls before the dialog
    // is shown.
    ci.style = (info.style & ~kChild & ~kVisible) | kPopup;
    ci.rect = info.rect;
    ci.owner = owner;
    Handle h = Create(ci);
    if (!h) return 0;
    // Must be in place before kInitDialog is sent, or DialogClassProc would find no procedure to
    // pass it to.
    Find(h)->dialog_proc = std::move(proc);
    Find(h)->font = info.font;
    // A non-zero answer asks for the focus to go to the first tab stop; 0 leaves it as the
    // procedure set it. The procedure may also have destroyed the dialog, hence the repeated
    // lookups and the 0 returned at the end.
    if (Send(h, kInitDialog, 0, param) != 0 && Find(h))
        if (Handle first = NextTabStop(h, 0, false)) SetFocus(first);
    if (Find(h) && (info.style & kVisible)) Show(h, true);
    return Find(h) ? h : 0;
}

// Only records the result and hides the window. RunModalDialog sees the mark on its next pass and
// does the destroying; a dialog made by CreateDialog alone stays in existence, hidden.
bool EndDialog(Handle dialog, std::intptr_t result) {
    WindowRec* w = Need(dialog, "EndDialog");
    if (!w) return false;
    if (w->class_key != kDialogClass) {
        Fail("EndDialog: window " + std::to_string(dialog) + " is no dialog");
        return false;
    }
    w->modal_ended = true;
    w->modal_result = result;
    Show(dialog, false);
    return true;
}

std::intptr_t RunModalDialog(Handle owner, const DialogInfo& info, Proc proc, std::intptr_t param) {
    Handle h = CreateDialog(owner, info, std::move(proc), param);
    if (!h) return -1;
    // Remembered so that an owner that was already disabled, say by another modal dialog, is not
    // enabled at the end.
    bool owner_enabled = IsEnabled(owner);
    if (owner_enabled) Enable(owner, false);
    // A dialog ended during kInitDialog is not shown; the loop leaves on its first pass with the
    // stored result.
    if (!Find(h)->modal_ended) Show(h, true);
    std::intptr_t result = -1;
    std::string loop = "modal dialog \"" + info.title + "\"";
    for (;;) {
        // Looked up on each pass, because any message dispatched may have destroyed the window.
        WindowRec* w = Find(h);
        if (!w) break;   // destroyed without an end: -1
        if (w->modal_ended) {
            result = w->modal_result;
            break;
        }
        Message msg;
        if (!GetNext(msg, loop)) {
            if (msg.code == kQuit) {
                // Posted again so that the message loop outside this one sees the quit too.
                PostQuit(static_cast<int>(msg.wp));
                result = kModalQuit;
            } else {
                result = kModalStarved;
            }
            break;
        }
        if (!DialogOffer(h, msg)) {
            Translate(msg);
            Dispatch(msg);
        }
    }
    // The owner may have been destroyed while the loop ran, so it is looked up before each use.
    if (owner_enabled && Find(owner)) Enable(owner, true);
    if (Find(h)) Destroy(h);
    if (Find(owner) && IsVisible(owner)) SetActive(owner);
    return result;
}

}  // namespace quillane::win
