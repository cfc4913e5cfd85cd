// wendix/windows/widialog.cpp: dialog windows: the item window hook, the event registry and key
// hooks, DialogBox, AttDialogBox and FinalButtons, the open-dialog list, the default push button,
// tool tips, the dialog extent and fit, radio follow and the help key.
//
// A DialogBox window exists from its first create to the end of the run: closing hides it and
// takes it out of the open-dialog list; opening it again reuses the window. An AttDialogBox has
// no window of its own: its primary window is its DialogBox's. FinalButtons have no window; their
// buttons are the dialog's controls.
#include "wendix/windows/widialog.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/wibutton.h"
#include "wendix/windows/widialog_int.h"
#include "wendix/windows/wilist_int.h"

namespace quillane {
namespace {

using widialog::window_of;
using widialog::has_window;

// Red, green and blue are equal, so the value reads the same in either byte order. dialog_proc
// answers it to a colour request.
constexpr std::uint32_t kLightGrey = 0xc0c0c0;

// One record per hooked control. The item leads to the dialog that gets the keys, and previous is
// the procedure that still handles everything else.
struct KeyHook {
    WiWindow control = 0;
    WdMenuItem* item = nullptr;
    std::vector<int> keys;
    win::Proc previous;
};

// What the front end keeps of a DialogBox or AttDialogBox beside the model.
struct DialogWin {
    // Kept apart from the window's current default id, so the button can be restored after
    // WiSetDefaultOff or after an attached dialog closes. Handles here can outlive their windows,
    // so users test IsWindow first.
    WiWindow default_button = 0;   // the remembered default push button
    WiWindow tip = 0;              // the dialog's tool tip (DialogBox only)
};

struct DialogState {
    // Order matters: WiDispatchEvent runs the first binding that matches and no later one.
    std::vector<WiBinding> bindings;
    std::vector<KeyHook> hooks;
    WiCurrentEvent event;
    std::vector<WdMenuItem*> open;
    std::unordered_map<const WdMenuItem*, DialogWin> dialogs;
    // In screen coordinates. dialog_refresh restarts it at the client origin and WiShowControl
    // stretches it to the right and downwards.
    win::Rect extent;
    std::array<WiHelpTextFn, WD_IT_COUNT> help_texts{};
};
DialogState state;



// Makes an empty record at first use. The map keeps references valid when other dialogs are added,
// so a caller may hold one across further lookups.
DialogWin& record(const WdMenuItem* dialog) { return state.dialogs[dialog]; }

// ---------------------------------------------------------------- event matching

// The kind a command notification raises from the item's control; 0 for none.
int command_kind(const WdMenuItem* item, int notification) {
    // A combo box numbers its notifications separately from buttons, edit fields and lists, so its
    // codes must be settled here and never reach the switch below.
    if (item->type == WD_IT_OPTIONMENU) {   // a drop-down list
        switch (notification) {
        case win::kNotifyClicked: return kWiEvPushed;
        case 5: return kWiEvTextChanged;
        case win::kNotifyComboSelEndOk: return kWiEvSelChanged;
        case win::kNotifyComboSetFocus: return kWiEvFocusGained;
        case win::kNotifyComboKillFocus: return kWiEvFocusLost;
        default: return 0;
        }
    }
    switch (notification) {
    case win::kNotifyClicked: return kWiEvPushed;
    case win::kNotifyDoubleClick: return kWiEvDoubleClicked;
    case win::kNotifyEditChange: return kWiEvTextChanged;
    case win::kNotifySelChange: return kWiEvSelChanged;
    case win::kNotifyEditSetFocus:
    case win::kNotifyListSetFocus: return kWiEvFocusGained;
    case win::kNotifyEditKillFocus:
    case win::kNotifyListKillFocus: return kWiEvFocusLost;
    default: return 0;
    }
}

bool matches(const WiBinding& b, WiWindow window, int code, std::uintptr_t wp, std::intptr_t lp, WiWindow focus) {
    const WiWindow control = window_of(b.item);
    // Without this an item that has no control would match a command whose lp is 0, since both
    // sides of the comparison would be 0.
    if (!control) return false;
    switch (code) {
    case win::kCommand:
        return static_cast<WiWindow>(lp) == control && command_kind(b.item, win::NotificationOf(wp)) == b.kind;
    case win::kKeyUp:
        // A key-up carries no control handle, so the focus decides whose key it was. This also
        // works for keys forwarded by WiHookKeys, because the focus is still on the hooked
        // control.
        if (focus != control) return false;
        return (b.kind == kWiEvHelpKey && wp == static_cast<std::uintptr_t>(win::kKeyF1)) ||
               (b.kind == kWiEvReturn && wp == static_cast<std::uintptr_t>(win::kKeyReturn));
    case win::kDrawItem: {
        if (b.kind != kWiEvDraw || lp == 0) return false;
        const auto* draw = reinterpret_cast<const win::DrawItem*>(lp);
        // The draw request names its control by id, so the id is turned into a handle through the
        // window that received it.
        return win::ChildById(window, draw->control_id) == control;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- dialog window

// The dialog's own Cancel button (its text, blanks trimmed), 0 when it has none in view.
win::Handle cancel_button(win::Handle window) {
    // A hidden or disabled Cancel is passed over, so Escape then closes the dialog by kClose
    // instead of pressing a button the user could not press.
    for (win::Handle c : win::Children(window))
        if (widialog::trim(win::Text(c)) == "Cancel" && win::IsVisible(c) && win::IsEnabled(c)) return c;
    return 0;
}

std::intptr_t dialog_proc(win::Handle window, int code, std::uintptr_t wp, std::intptr_t lp) {
    // Bindings come first, and a non-zero result ends the message here. A handler that sets the
    // result to 0 lets the default handling below run as well.
    if (std::intptr_t r = WiDispatchEvent(window, code, wp, lp)) return r;
    switch (code) {
    case win::kCommand:
        // Escape (the layer's cancel command; no control has its id): the Cancel button when the
        // dialog has one, else the close
        if (win::CommandIdOf(wp) == win::kIdCancel && !win::ChildById(window, win::kIdCancel)) {
            // The command is sent in the form of a real click, with the button's handle in lp,
            // because matches() compares that handle with the bound item's control.
            if (const win::Handle b = cancel_button(window))
                win::Send(window, win::kCommand, win::CommandParam(win::IdOf(b), win::kNotifyClicked),
                          static_cast<std::intptr_t>(b));
            else
                win::Send(window, win::kClose);
            return 1;
        }
        return 0;
    case win::kClose:
        // The window is never destroyed by a close. WiCloseDialog hides it and updates the open
        // list; a window that is not in the list is just hidden.
        if (WdMenuItem* d = WiFindOpenDialog(window)) {
            WiCloseDialog(d);
        } else {
            win::Show(window, false);
        }
        return 1;
    case win::kInitDialog:
        return 0;
    case win::kCtlColor:
        return kLightGrey;
    default:
        return 0;
    }
}

// Moves the rectangle, keeping its size, so that it lies on the desktop.
win::Rect on_desktop(win::Rect r) {
    WiKeepOnDesktop(r);
    return r;
}

// Widens the dialog, where needed, for its whole title beside the caption's icon and buttons.
// The window manager sets the title in its own font, commonly bold and larger than the dialog's
// (under openbox some 1.4 times as wide): half as much again as the dialog font's width keeps it
// whole.
void widen_for_title(WiWindow w) {
    // Example: a title measured at 200 pixels wants 300 plus five caption heights. The window is
    // only ever widened, to the right, after which on_desktop may shift it to keep it in reach.
    win::Rect r = win::WindowRect(w);
    const int wanted = WiTextWidth(w, win::Text(w)) * 3 / 2 + 5 * win::kCaptionHeight;
    if (r.Width() >= wanted) return;
    r.right = r.left + wanted;
    win::Move(w, on_desktop(r));
}

// Leaves the list unchanged when the dialog is not in it, so closing twice does no harm to the
// list.
void remove_open(WdMenuItem* dialog) {
    state.open.erase(std::remove(state.open.begin(), state.open.end(), dialog), state.open.end());
}
// Keeps a dialog in the list once at most. The order is that of opening, since closing takes an
// entry out and reopening puts it at the end.
void add_open(WdMenuItem* dialog) {
    if (std::find(state.open.begin(), state.open.end(), dialog) == state.open.end()) state.open.push_back(dialog);
}

// ---------------------------------------------------------------- DialogBox

int dialog_create(WdMenuItem* item) {
    // An item that already has its window is left alone, so a repeated create neither makes a
    // second window nor creates the children again.
    if (!item || item->type != WD_IT_DIALOGBOX || has_window(item)) return 0;
    auto* d = item->Data<WdDialogBoxData>();
    // 1. the window of the "WDDIALOG" shape: pop-up, caption, system menu, sizing border, title
    //    "General", the proportional font, (50, 50) and 86 by 33 dialog units
    win::DialogInfo info;
    info.title = "General";
    info.style = win::kPopup | win::kCaption | win::kSysMenu | win::kSizeFrame;
    info.rect = {0, 0, 1, 1};
    WiWindow w = win::CreateDialog(WiMainWindow(), info, &dialog_proc);
    if (!w) return 0;
    // The font must be set before WiCharSize, because the dialog units below are derived from the
    // measured character.
    WiSetVarFont(w, 'V');
    int cw = 0, ch = 0;
    WiCharSize(w, cw, ch);
    // A horizontal unit is a quarter of the character width, a vertical one an eighth of its
    // height. With an 8 by 16 character, 50 units give 100 pixels either way, and 86 by 33 units
    // give 172 by 66 pixels.
    auto ux = [cw](int units) { return units * cw / 4; };
    auto uy = [ch](int units) { return units * ch / 8; };
    win::Move(w, {ux(50), uy(50), ux(50 + 86), uy(50 + 33)});
    // Must be stored before the children are created: WiParentWindow finds their parent through
    // it, and make_control makes nothing without a parent.
    item->window = static_cast<std::intptr_t>(w);
    // 2. to PosGlob, then onto the desktop with its size
    const WdPos glob = d ? d->pos_glob : WdPos{100.0F, 100.0F};
    //    a dialog made while others are open steps down and right of the place they share
    int shown = 0;
    for (WdMenuItem* o : state.open)
        if (o != item && has_window(o) && win::IsVisible(window_of(o))) ++shown;
    // With two other dialogs in view the new one moves by twice the caption height plus 4, right
    // and down, which leaves their captions readable.
    const int step = shown * (win::kCaptionHeight + 4);
    win::Rect r = win::WindowRect(w);
    WiMoveRect(r, static_cast<int>(glob.x) + step, static_cast<int>(glob.y) + step);
    win::Move(w, on_desktop(r));
    // 3. the open-dialog list and the title
    add_open(item);
    // The data's own top label wins; the item's label is used only when there is none. With
    // neither, the title "General" stays.
    WdText title = d && d->top_label ? d->top_label : item->Label();
    if (title) win::SetText(w, *title);
    widen_for_title(w);
    // 4. the children; those without a position are laid out once they are made
    std::vector<WdMenuItem*> unplaced;
    // Collected before creation, while a missing position can still be told; layout_dialog then
    // gets this list once the controls exist.
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (widialog::unplaced(c)) unplaced.push_back(c);
    WdMenuItemCreateChildren(item);
    widialog::layout_dialog(item, unplaced);
    // 5. the remembered default push button
    DialogWin& rec = record(item);
    // Done after the children, as creating them may have recorded a default button through
    // WiMakeDefault.
    if (rec.default_button && win::IsWindow(rec.default_button)) WiSetDefButton(w, rec.default_button);
    return 0;
}

int dialog_refresh(WdMenuItem* item) {
    if (!has_window(item)) return 0;
    // An item that is no longer visible is closed through its hide hook, which for a DialogBox is
    // WiCloseDialog, so it leaves the open list too.
    if (!WdItemIsVisible(item)) {
        if (item->ops.hide) item->ops.hide(item);
        return 0;
    }
    const WiWindow w = window_of(item);
    const win::Point origin = win::ClientToScreen(w, {0, 0});
    // Starts as an empty rectangle at the client area's corner in screen coordinates. The
    // children's refresh stretches it through WiShowControl, so a dialog with nothing shown
    // shrinks to the reserves and the margin.
    state.extent = {origin.x, origin.y, origin.x, origin.y};
    WdMenuItemRefreshChildren(item);
    widialog::frames_follow(item);
    // the dialog as tall as its shown controls once the bands of hidden ones are closed
    if (const int lowest = widialog::close_gaps(item); lowest > 0) state.extent.bottom = lowest;
    const WiMetrics& m = WiScreenMetrics();
    win::Rect r = win::WindowRect(w);
    // With the extent's right at 400, a reserve of 10 and a margin of 8 the new edge is 418. The
    // lower bound keeps the window at least one pixel wide. Unlike WiGrowDialog this can also make
    // the dialog smaller.
    r.right = std::max(r.left + 1, state.extent.right + m.dialog_right_reserve + m.margin);
    r.bottom = std::max(r.top + 1, state.extent.bottom + m.dialog_bottom_reserve + m.margin);
    win::Move(w, on_desktop(r));
    // Comes after the move, because the width fitted to the controls may be too small for the
    // title.
    widen_for_title(w);
    win::SetShowState(w, win::kShowNormal);
    win::Enable(w, true);
    win::Invalidate(w);
    WdDialogRefreshPick(item);
    return 0;
}

int dialog_hide(WdMenuItem* item) {
    WiCloseDialog(item);
    return 0;
}

// ---------------------------------------------------------------- AttDialogBox

int att_create(WdMenuItem* item) {
    // A non-zero window marks it as created. It is the DialogBox's own handle, so code that hides
    // or moves an item's window must not treat it as a separate one.
    if (!item || item->type != WD_IT_ATTDIALOGBOX || item->window) return 0;
    WdMenuItem* dialog = WdItemDialog(item);
    // The DialogBox has to be created first, as its window is what this item borrows.
    if (!has_window(dialog)) return 0;
    item->window = dialog->window;
    WdMenuItemCreateChildren(item);
    return 0;
}
int att_refresh(WdMenuItem* item) {
    WdMenuItemRefreshChildren(item);
    return 0;
}
int att_hide(WdMenuItem* item) {
    WdMenuItemHideChildren(item);
    return 0;
}

// ---------------------------------------------------------------- FinalButtons

int final_create(WdMenuItem* item) {
    // Lays the buttons out in one row before creating them. From x 1, "OK" takes 2 + 6 columns, so
    // the next button starts at 9; "Cancel" there puts the following one at 21.
    if (!item || item->type != WD_IT_FINALBUTTONS) return 0;
    const WdPos pos = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
    float x = pos.x;
    const float y = pos.y + 0.2F;
    for (WdMenuItem* c = item->child; c; c = c->next) {
        // The row ends at the first child that has its own position or is no push button; later
        // children are left as they are. Positions given here count as their own in a second run,
        // which therefore changes nothing.
        if (c->pos_lab || c->type != WD_IT_PUSHBUTTON) break;
        c->pos_lab = WdPosNew(x, y);
        const WdText label = c->Label();
        x += static_cast<float>((label ? label->size() : 0) + 6);
    }
    WdMenuItemCreateChildren(item);
    return 0;
}
int final_refresh(WdMenuItem* item) {
    if (!WdItemIsVisible(item)) {
        WdMenuItemHideChildren(item);
        return 0;
    }
    // The row's validation and disabled state are copied over the buttons' own before they
    // refresh, so a state set on a single button does not survive this.
    for (WdMenuItem* c = item->child; c; c = c->next) {
        c->validate = item->validate;
        c->validation = item->validation;
        c->disabled = item->disabled;
        if (c->ops.refresh) c->ops.refresh(c);
    }
    return 0;
}
int final_hide(WdMenuItem* item) {
    WdMenuItemHideChildren(item);
    return 0;
}

// ---------------------------------------------------------------- help texts

bool queue_help_text(WdMenuItem* item) {
    // The type indexes a fixed table below, so values outside it must be turned away first.
    if (!item || item->type < 0 || item->type >= WD_IT_COUNT) return false;
    WiHelpTextFn fn = state.help_texts[static_cast<std::size_t>(item->type)];
    // The text is looked up under WD_IT_LISTBOX even when the parent is a WD_IT_MLISTBOX, and it
    // is built for the parent, not the field.
    if (item->type == WD_IT_INPUTFIELD && item->parent &&
        (item->parent->type == WD_IT_LISTBOX || item->parent->type == WD_IT_MLISTBOX)) {
        // the filter of a list: the list's masking text
        fn = state.help_texts[static_cast<std::size_t>(WD_IT_LISTBOX)];
        return fn && fn(item->parent);
    }
    // The built-in texts are only a fallback: a function registered through WiSetHelpText takes
    // precedence.
    if (!fn && item->type == WD_IT_INPUTFIELD) fn = &WiInputFieldHelpText;
    if (!fn && item->type == WD_IT_SELECTION) fn = &WiSelectionHelpText;
    return fn && fn(item);
}

}  // namespace

// ---------------------------------------------------------------- window operations

void WiItemWindowOps(WdMenuItem* item) {
    if (!item) return;
    WdItemOps& o = item->ops;
    using namespace widialog;
    // Hooks that a case does not name keep their earlier value; a DialogBox, for instance, gets no
    // show_value here.
    switch (item->type) {
    case WD_IT_DIALOGBOX:
        o.create = &dialog_create;
        o.refresh = &dialog_refresh;
        o.hide = &dialog_hide;
        break;
    case WD_IT_ATTDIALOGBOX:
        o.create = &att_create;
        o.refresh = &att_refresh;
        o.hide = &att_hide;
        break;
    case WD_IT_FINALBUTTONS:
        o.create = &final_create;
        o.refresh = &final_refresh;
        o.hide = &final_hide;
        break;
    case WD_IT_LABEL:
        o.create = &label_create;
        o.refresh = &label_refresh;
        o.hide = &label_hide;
        o.show_value = &label_show_value;
        break;
    case WD_IT_INPUTFIELD:
        o.create = &field_create;
        o.refresh = &field_refresh;
        o.hide = &field_hide;
        o.show_value = &field_show_value;
        o.read_value = &field_read_value;
        break;
    case WD_IT_TEXTEDIT:
        o.create = &textedit_create;
        o.refresh = &textedit_refresh;
        o.hide = &textedit_hide;
        o.show_value = &textedit_show_value;
        o.read_value = &textedit_read_value;
        break;
    case WD_IT_LISTBOX:
    case WD_IT_MLISTBOX:
    case WD_IT_MATRIX:
    case WD_IT_PFLISTBOX:
        list_ops(item);
        break;
    default:
        // Types not listed above are offered to both functions, buttons first, so where both set
        // the same hook the menu one holds.
        button_ops(item);
        menu_ops(item);
        break;
    }
}

// ---------------------------------------------------------------- events

WiCurrentEvent& WiEvent() { return state.event; }

// Window, item and kind together identify a binding. A null handler removes it, and a known one
// has its handler replaced in place, which keeps its rank in the dispatch order. A new one with a
// null window or item, or a kind out of range, is ignored.
void WiBindEvent(WiWindow window, WdMenuItem* item, int kind, WiHandler handler) {
    auto same = [&](const WiBinding& b) { return b.window == window && b.kind == kind && b.item == item; };
    auto it = std::find_if(state.bindings.begin(), state.bindings.end(), same);
    if (!handler) {
        if (it != state.bindings.end()) state.bindings.erase(it);
        return;
    }
    if (it != state.bindings.end()) {
        it->handler = handler;
        return;
    }
    if (!window || !item || kind < kWiEvPushed || kind > kWiEvDraw) return;
    state.bindings.push_back({window, item, kind, handler});
}

// Returns copies, so the caller may bind or unbind while walking the result.
std::vector<WiBinding> WiBindingsOf(WiWindow window) {
    std::vector<WiBinding> out;
    for (const WiBinding& b : state.bindings)
        if (b.window == window) out.push_back(b);
    return out;
}

// Returns 0 when no binding matched, which tells dialog_proc to go on with its own handling.
std::intptr_t WiDispatchEvent(WiWindow window, int code, std::uintptr_t wp, std::intptr_t lp) {
    if (code != win::kCommand && code != win::kKeyUp && code != win::kDrawItem) return 0;
    const WiWindow focus = win::Focus();
    for (std::size_t i = 0; i < state.bindings.size(); ++i) {
        // A copy is needed: the handler may bind or unbind events, which can move or erase the
        // vector's elements while it runs.
        const WiBinding b = state.bindings[i];
        if (b.window != window || !matches(b, window, code, wp, lp, focus)) continue;
        // The result starts at 1, meaning handled. The handler can change it through WiEvent()
        // before it is returned.
        state.event = WiCurrentEvent{b.kind, lp, 1};
        b.handler(b.item);
        return state.event.result;
    }
    return 0;
}

// Key-ups in keys go to the dialog instead of the control. They arrive in dialog_proc, where the
// help and return bindings are matched against the focus.
void WiHookKeys(WdMenuItem* item, const std::vector<int>& keys) {
    const WiWindow control = window_of(item);
    if (!control || !win::IsWindow(control)) return;
    for (KeyHook& h : state.hooks) {
        // A control hooked before only gets its new item and keys. Installing the procedure again
        // would make it its own predecessor and the call chain would never end.
        if (h.control == control) {
            h.item = item;
            h.keys = keys;
            return;
        }
    }
    KeyHook hook{control, item, keys, win::ProcOf(control)};
    state.hooks.push_back(hook);
    // The procedure captures the handle and looks its hook up on every message, because a pointer
    // into the vector would go stale as hooks are added.
    win::SetProc(control, [control](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        auto it = std::find_if(state.hooks.begin(), state.hooks.end(),
                               [control](const KeyHook& k) { return k.control == control; });
        if (it == state.hooks.end()) return win::DefProc(h, code, wp, lp);
        if (code == win::kKeyUp &&
            std::find(it->keys.begin(), it->keys.end(), static_cast<int>(wp)) != it->keys.end()) {
            WdMenuItem* dialog = WdItemDialog(it->item);
            WiWindow target = has_window(dialog) ? window_of(dialog) : WiMainWindow();
            if (target) win::Send(target, win::kKeyUp, wp, lp);
            // The key is used up here, so the control itself does not see its release.
            return 0;
        }
        // Copied before the call, since handling the message may add hooks and move the record.
        const win::Proc previous = it->previous;
        return win::CallProc(previous, h, code, wp, lp);
    });
}

// ---------------------------------------------------------------- dialogs

void WiOpenDialog(WdMenuItem* dialog) {
    if (!dialog || dialog->type != WD_IT_DIALOGBOX) return;
    if (!has_window(dialog)) {
        if (dialog->ops.create) dialog->ops.create(dialog);
    } else {
        // The create path adds the dialog to the list itself; a reused window has to be put back,
        // as closing removed it.
        add_open(dialog);
    }
    WdItemActivate(0, dialog);
}

void WiOpenAttDialog(WdMenuItem* att) {
    if (!att || att->type != WD_IT_ATTDIALOGBOX) return;
    // Creation precedes activation, so the controls exist by the time the activation runs.
    if (!att->window && att->ops.create) att->ops.create(att);
    // A non-zero activation counts as a refusal. The close then goes back to the DialogBox with
    // its controls enabled and refreshed.
    if (WdItemActivate(0, att) != 0) {
        WiCloseDialog(att);
        return;
    }
    WdMenuItem* dialog = WdItemDialog(att);
    // The search starts at the parent, so it finds the dialog this one was opened from, which may
    // itself be an attached dialog.
    WdMenuItem* enclosing = WdItemDialogOrAtt(att->parent);
    if (!has_window(dialog)) return;
    const WiWindow own_default = record(att).default_button;
    if (own_default && win::IsWindow(own_default)) WiSetDefButton(window_of(dialog), own_default);
    // The surroundings are disabled and redrawn first and the attached dialog is refreshed last,
    // so its own controls are the ones left shown on the shared window.
    WiDisableSubtree(enclosing);
    if (enclosing && enclosing->ops.refresh) enclosing->ops.refresh(enclosing);
    if (att->ops.refresh) att->ops.refresh(att);
}

// Takes an item anywhere inside a dialog. In a plain DialogBox the window is hidden but kept, so
// item->window stays valid for the next opening.
void WiCloseDialog(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (!has_window(dialog)) return;
    WdMenuItem* enclosing = WdItemDialogOrAtt(item);
    WdMenuItemHideChildren(dialog);
    if (enclosing == dialog) {
        win::Show(window_of(dialog), false);
        remove_open(dialog);
        return;
    }
    // an attached dialog: the dialog's controls come back, the attached dialogs up to it go
    WiEnableSubtree(dialog);
    // With B attached inside A, closing B hides B and then A, so the user is back at the DialogBox
    // itself, not at A.
    for (WdMenuItem* a = enclosing; a && a != dialog; a = WdItemDialogOrAtt(a->parent))
        if (a->type == WD_IT_ATTDIALOGBOX && a->ops.hide) a->ops.hide(a);
    if (dialog->ops.refresh) dialog->ops.refresh(dialog);
    const WiWindow remembered = record(dialog).default_button;
    if (remembered && win::IsWindow(remembered)) WiSetDefButton(window_of(dialog), remembered);
}

WdMenuItem* WiFindOpenDialog(WiWindow window) {
    for (WdMenuItem* d : state.open)
        if (window_of(d) == window) return d;
    return nullptr;
}

const std::vector<WdMenuItem*>& WiOpenDialogs() { return state.open; }

// ---------------------------------------------------------------- default push button

void WiPressDefaultButton(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (!has_window(dialog)) return;
    const WiWindow w = window_of(dialog);
    const int id = WiGetDefButton(w);
    if (id == 0) return;
    const WiWindow button = win::ChildById(w, id);
    if (button) win::Send(w, win::kCommand, win::CommandParam(id, win::kNotifyClicked), static_cast<std::intptr_t>(button));
}

void WiMakeDefault(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    const WiWindow control = window_of(item);
    if (!has_window(dialog) || !control) return;
    WdMenuItem* enclosing = WdItemDialogOrAtt(item);
    // In an attached dialog the button is remembered twice: under the attached dialog, for
    // WiOpenAttDialog to set again, and under the DialogBox, for WiSetDefaultOn.
    if (enclosing && enclosing->type == WD_IT_ATTDIALOGBOX) record(enclosing).default_button = control;
    record(dialog).default_button = control;
    WiSetDefButton(window_of(dialog), control);
}

void WiSetDefaultOn(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (!has_window(dialog)) return;
    const WiWindow remembered = record(dialog).default_button;
    if (remembered && win::IsWindow(remembered)) WiSetDefButton(window_of(dialog), remembered);
}

// Clears just the window's default id. The remembered button stays in the record, which is what
// lets WiSetDefaultOn bring it back.
void WiSetDefaultOff(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (has_window(dialog)) win::SetDefaultId(window_of(dialog), 0);
}

void WiAddToolTip(WdMenuItem* item, std::string_view text) {
    WdMenuItem* dialog = WdItemDialog(item);
    const WiWindow control = window_of(item);
    if (!has_window(dialog) || !control || !win::IsWindow(control)) return;
    DialogWin& rec = record(dialog);
    // The dialog's controls share one tip window, made when the first text is added and made again
    // if the old handle is no longer a window.
    if (!rec.tip || !win::IsWindow(rec.tip)) rec.tip = WiTipCreate(WiInstance(), window_of(dialog), 1, 0);
    WiTipAdd(rec.tip, window_of(dialog), control, text, 0);
}

// ---------------------------------------------------------------- geometry

void WiGrowDialog(WdMenuItem* dialog, int right, int bottom) {
    if (!has_window(dialog)) return;
    const WiMetrics& m = WiScreenMetrics();
    const WiWindow w = window_of(dialog);
    win::Rect r = win::Placement(w);
    const int width = std::max(r.Width(), right + m.dialog_right_reserve);
    const int height = std::max(r.Height(), bottom + m.dialog_bottom_reserve);
    win::Move(w, {r.left, r.top, r.left + width, r.top + height});
}

// Offsets count from the window's outer corner, caption and border included, not from the client
// area. The dialog itself is answered in screen coordinates, and an item without a live window
// gives an empty rectangle.
win::Rect WiRectInDialog(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (!has_window(dialog)) return {};
    const win::Rect d = win::WindowRect(window_of(dialog));
    if (item == dialog) return d;
    if (!item->window || !win::IsWindow(window_of(item))) return {};
    win::Rect r = win::WindowRect(window_of(item));
    return {r.left - d.left, r.top - d.top, r.right - d.left, r.bottom - d.top};
}

// Refreshing a control through here is what makes it count towards the dialog's size; one shown by
// other means leaves the extent as it was.
void WiShowControl(WiWindow window, bool sensitive) {
    if (!window || !win::IsWindow(window)) return;
    const win::Rect r = win::WindowRect(window);
    state.extent.right = std::max(state.extent.right, r.right);
    state.extent.bottom = std::max(state.extent.bottom, r.bottom);
    win::Show(window, true);
    win::Enable(window, sensitive);
}

win::Rect WiDialogExtent() { return state.extent; }

void WiRadioFollow(WdMenuItem* item) {
    WdMenuItem* radio = WdItemTransparentRadio(item);
    if (!radio || !radio->parent) return;
    WdMenuItem* box = radio->parent;
    // Nothing to do when the button is already selected, which also spares the check marks a
    // needless rewrite.
    if (WdItemGetSelected(box) == radio) return;
    WdItemSetSelected(box, radio);
    // the buttons' check marks follow the selection
    for (WdMenuItem* b = box->child; b; b = b->next)
        if (b->window && win::IsWindow(window_of(b))) win::SetCheck(window_of(b), b == radio ? 1 : 0);
}

// ---------------------------------------------------------------- help key

void WiSetHelpText(int type, WiHelpTextFn fn) {
    // A null function clears the entry, after which input fields and selections fall back to their
    // built-in texts. Types out of range are ignored.
    if (type >= 0 && type < WD_IT_COUNT) state.help_texts[static_cast<std::size_t>(type)] = fn;
}

void WiHelpKey(WdMenuItem* item) {
    // A button that is part of a matrix or selection has no help of its own, so its container is
    // asked. One step is enough, as the container is no push button.
    while (item && item->type == WD_IT_PUSHBUTTON && item->parent &&
           (item->parent->type == WD_IT_MATRIX || item->parent->type == WD_IT_SELECTION))
        item = item->parent;
    if (!item) return;
    // The callback comes first, and -1 from it ends the help here. Otherwise a text is queued, and
    // the flush shows it only if there was one.
    if (WdCbkHlp(0, item) == -1) return;
    if (!queue_help_text(item)) return;
    WdMsgFlush(kWdMsgHelp, item->type == WD_IT_SELECTION ? 0 : item->window);
}

// ---------------------------------------------------------------- layout helpers

win::Point WiItemPos(const WdPos* pos) {
    const WiMetrics& m = WiScreenMetrics();
    const WdPos p = pos ? *pos : WdPos{1.0F, 1.0F};
    return {WdPosX(p, m.char_width), WdPosY(p, m.line_height)};
}

WiWindow WiParentWindow(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    // For an item in a dialog not yet created the answer is 0, not the main window, so its control
    // is not made in the wrong place.
    if (dialog) return has_window(dialog) ? window_of(dialog) : 0;
    return WiMainWindow();
}

WiWindow WiCreateLabel(WdMenuItem* item) {
    if (!item || !WdItemDialog(item)) return 0;
    const WdText label = item->Label();
    if (!label) return 0;
    const WiMetrics& m = WiScreenMetrics();
    const win::Point at = WiItemPos(item->pos_lab.get());
    const WiWindow parent = WiParentWindow(item);
    // The larger of two widths: a five-letter label measured at 33 pixels with a character width
    // of 8 gets 40.
    const int width = std::max(WiTextWidth(parent, *label), static_cast<int>(label->size()) * m.char_width);
    WiWindow w = widialog::make_control(item, "static", win::kChild, {at.x, at.y, at.x + width, at.y + m.line_height},
                                        *label);
    WiSetVarFont(w, 'V');
    // as tall as its text, so that a control just below it does not lie under it
    const win::DcId dc = win::GetDc(w);
    const win::TextMetrics t = win::GetTextMetrics(dc);
    win::ReleaseDc(dc);
    win::Move(w, {at.x, at.y, at.x + width, at.y + std::min(m.line_height, t.ascent + t.descent)});
    // The label goes into window2, leaving window free for the item's main control.
    item->window2 = static_cast<std::intptr_t>(w);
    return w;
}

namespace widialog {

win::Handle make_control(WdMenuItem* item, const char* class_name, std::uint32_t style, const win::Rect& rect,
                         std::string_view text) {
    const WiWindow parent = WiParentWindow(item);
    if (!parent) return 0;
    win::CreateInfo ci;
    ci.class_name = class_name;
    ci.text = std::string(text);
    ci.style = style | win::kChild;
    ci.rect = rect;
    ci.parent = parent;
    // Ids have to differ within a dialog, since draw requests and the default button are traced
    // back to their control by id.
    ci.id = WiNextControlId();
    const win::Handle w = win::Create(ci);
    note_owner(w, item);
    return w;
}

void hide_window(std::intptr_t window) {
    // Zero and negative values are not handles here and are skipped, so callers may pass an item's
    // window field unchecked.
    if (window > 0 && win::IsWindow(static_cast<WiWindow>(window))) win::Show(static_cast<WiWindow>(window), false);
}

}  // namespace widialog

void WiDialogResetForTests() {
    // Forgets the records without destroying windows. A control hooked earlier keeps its
    // procedure, finds no hook and passes its messages to DefProc.
    state = DialogState{};
    widialog::forget_fields();
    widialog::forget_buttons();
    widialog::forget_tables();
    widialog::forget_layout();
}

}  // namespace quillane
