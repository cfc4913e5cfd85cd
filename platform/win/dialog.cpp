// platform/win/dialog.cpp: the built-in classes with their simple procedures (push buttons,
// lists, edits, the dialog class), dialog keyboard navigation, default push buttons and modal
// dialogs.
#include <algorithm>

#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

bool ChainEnabled(Handle h) {
    for (WindowRec* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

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

bool Navigable(Handle h) { return IsVisible(h) && ChainEnabled(h); }

}  // namespace

namespace detail {

Handle FindById(Handle root, int id) {
    std::vector<Handle> all;
    Flatten(root, all);
    for (Handle h : all)
        if (Find(h)->id == id) return h;
    return 0;
}

std::intptr_t ButtonProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    switch (code) {
    case kPaint:
        // an owner-drawn button asks its parent to draw it
        if ((w->style & kOwnerDraw) && w->parent) {
            DrawItem item;
            item.control_id = w->id;
            item.control = h;
            item.dc = GetDc(h);
            item.rect = ClientRect(h);
            item.selected = w->pressed;
            item.focus = Focus() == h;
            Send(w->parent, kDrawItem, static_cast<std::uintptr_t>(item.control_id), reinterpret_cast<std::intptr_t>(&item));
            ReleaseDc(item.dc);
        }
        Validate(h);
        return 0;
    case kLButtonDown:
    case kLButtonDblClk:
        if (w->style & kTabStop) SetFocus(h);
        if (!Find(h)) return 0;
        SetCapture(h);
        Find(h)->pressed = true;
        Invalidate(h);
        return 0;
    case kLButtonUp: {
        bool was = w->pressed;
        w->pressed = false;
        if (Capture() == h) ReleaseCapture();
        Invalidate(h);
        Point p{PointX(lp), PointY(lp)};
        if (was && ClientRect(h).Contains(p)) Notify(h, kNotifyClicked);
        return 0;
    }
    case kKeyDown:
        if (wp == kKeySpace) w->pressed = true;
        return 0;
    case kKeyUp:
        if (wp == kKeySpace && w->pressed) {
            w->pressed = false;
            Notify(h, kNotifyClicked);
        }
        return 0;
    default:
        return DefProc(h, code, wp, lp);
    }
}

std::intptr_t ListProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    switch (code) {
    case kLButtonDown:
    case kLButtonDblClk: {
        if (code == kLButtonDown) {
            SetFocus(h);
            w = Find(h);
            if (!w) return 0;
        }
        ListState& l = w->list;
        int row = l.top + PointY(lp) / std::max(1, ListItemHeight(h));
        if (PointY(lp) < 0 || row < 0 || row >= static_cast<int>(l.lines.size())) return 0;
        l.selected.resize(l.lines.size(), false);
        if (code == kLButtonDown) {
            bool extended = (w->style & kExtendedSel) != 0;
            if (extended && (wp & kMkControl)) {
                l.selected[row] = !l.selected[row];
                l.anchor = row;
            } else if (extended && (wp & kMkShift) && l.anchor >= 0) {
                int a = std::min(l.anchor, row), b = std::max(l.anchor, row);
                for (int i = 0; i < static_cast<int>(l.selected.size()); ++i) l.selected[i] = (i >= a && i <= b);
            } else {
                std::fill(l.selected.begin(), l.selected.end(), false);
                l.selected[row] = true;
                l.anchor = row;
            }
            l.current = row;
            Invalidate(h);
            Notify(h, kNotifySelChange);
        } else {
            Notify(h, kNotifyDoubleClick);
        }
        return 0;
    }
    case kGetDlgCode:
        return kDlgWantArrows;
    default:
        return DefProc(h, code, wp, lp);
    }
}

std::intptr_t EditProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    switch (code) {
    case kLButtonDown:
        SetFocus(h);
        return 0;
    case kChar: {
        if (w->style & kReadOnly) return 0;
        char c = static_cast<char>(wp);
        std::string& t = w->text;
        if (wp == kKeyBack) {
            if (t.empty()) return 0;
            t.pop_back();
        } else if (wp == kKeyReturn) {
            if (!(w->style & kMultiLine)) return 0;
            t += "\r\n";
        } else if (wp >= 32 && wp < 256) {
            if ((w->style & kUpperCase) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            t += c;
        } else {
            return 0;
        }
        Invalidate(h);
        Notify(h, kNotifyEditChange);
        return 0;
    }
    case kGetDlgCode:
        return kDlgWantChars | kDlgWantArrows |
               (((w->style & kMultiLine) && (w->style & kWantReturn)) ? std::intptr_t{kDlgWantReturn} : std::intptr_t{0});
    default:
        return DefProc(h, code, wp, lp);
    }
}

std::intptr_t DialogClassProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    Proc own = Find(h)->dialog_proc;
    std::intptr_t r = own ? own(h, code, wp, lp) : 0;
    if (r != 0 || code == kInitDialog || !Find(h)) return r;
    WindowRec* w = Find(h);
    switch (code) {
    case kClose:
        // a dialog is closed through its Cancel command
        Send(h, kCommand, CommandParam(kIdCancel, kNotifyClicked), static_cast<std::intptr_t>(FindById(h, kIdCancel)));
        return 0;
    case kActivate:
        if (wp == 1) {
            Handle f = w->last_focus;
            if (!(Find(f) && IsDescendant(h, f) && Navigable(f))) f = NextTabStop(h, 0, false);
            if (f) SetFocus(f);
        }
        return 0;
    default:
        return DefProc(h, code, wp, lp);
    }
}

void RegisterBuiltins() {
    auto& classes = S().classes;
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
    add("combobox", StaticProc, true);
    add("scrollbar", StaticProc, false);
    add(kDialogClass, DialogClassProc, false);
}

}  // namespace detail

Handle NextTabStop(Handle dialog, Handle from, bool backwards) {
    if (!Need(dialog, "NextTabStop")) return 0;
    std::vector<Handle> all;
    Flatten(dialog, all);
    std::vector<Handle> stops;
    for (Handle h : all)
        if ((Find(h)->style & kTabStop) && Navigable(h)) stops.push_back(h);
    if (stops.empty()) return 0;
    // position of FROM (or of its nearest ancestor) in the whole order
    auto pos = std::find(all.begin(), all.end(), from);
    if (pos == all.end()) return backwards ? stops.back() : stops.front();
    std::size_t i = static_cast<std::size_t>(pos - all.begin());
    std::size_t n = all.size();
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t j = backwards ? (i + n - step) % n : (i + step) % n;
        if (std::find(stops.begin(), stops.end(), all[j]) != stops.end()) return all[j];
    }
    return from;
}

Handle NextInGroup(Handle dialog, Handle from, bool backwards) {
    if (!Need(dialog, "NextInGroup") || !IsDescendant(dialog, from)) return 0;
    // the group: FROM's siblings from the nearest one with the group style up to the next one
    const std::vector<Handle>& sib = Find(Find(from)->parent)->children;
    std::size_t i = static_cast<std::size_t>(std::find(sib.begin(), sib.end(), from) - sib.begin());
    std::size_t first = i;
    while (first > 0 && !(Find(sib[first])->style & kGroup)) --first;
    std::size_t end = first + 1;
    while (end < sib.size() && !(Find(sib[end])->style & kGroup)) ++end;
    std::size_t n = end - first;
    for (std::size_t step = 1; step < n; ++step) {
        std::size_t k = first + (backwards ? (i - first + n - step) % n : (i - first + step) % n);
        if (Navigable(sib[k])) return sib[k];
    }
    return from;
}

int DefaultId(Handle dialog) {
    WindowRec* w = Need(dialog, "DefaultId");
    return w ? w->default_id : 0;
}

bool SetDefaultId(Handle dialog, int id) {
    WindowRec* w = Need(dialog, "SetDefaultId");
    if (!w) return false;
    if (w->default_id == id) return true;
    if (Handle old = w->default_id ? FindById(dialog, w->default_id) : 0) {
        Find(old)->style &= ~kDefPushButton;
        Invalidate(old);
    }
    w->default_id = id;
    if (Handle now = id ? FindById(dialog, id) : 0) {
        Find(now)->style |= kDefPushButton;
        Invalidate(now);
    }
    return true;
}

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

bool DialogOffer(Handle dialog, const Message& msg) {
    if (!IsDialog(dialog) || !Find(msg.window)) return false;
    if (msg.window != dialog && !IsDescendant(dialog, msg.window)) return false;
    if (msg.code == kKeyDown && !(msg.mods & kModAlt)) {
        Handle focus = Focus();
        bool inside = focus && IsDescendant(dialog, focus);
        std::intptr_t wants = inside ? Send(focus, kGetDlgCode, msg.wp, 0) : 0;
        bool shift = (msg.mods & kModShift) != 0;
        switch (static_cast<int>(msg.wp)) {
        case kKeyTab:
            if (wants & kDlgWantTab) break;
            if (!(msg.mods & kModControl))
                if (Handle next = NextTabStop(dialog, inside ? focus : 0, shift)) SetFocus(next);
            return true;
        case kKeyArrowLeft:
        case kKeyArrowUp:
        case kKeyArrowRight:
        case kKeyArrowDown:
            if ((wants & kDlgWantArrows) || !inside) break;
            if (Handle next = NextInGroup(dialog, focus, msg.wp == kKeyArrowLeft || msg.wp == kKeyArrowUp)) SetFocus(next);
            return true;
        case kKeyReturn: {
            if (wants & kDlgWantReturn) break;
            int id = DefaultId(dialog);
            if (id == 0) break;
            Handle button = FindById(dialog, id);
            if (button && Navigable(button))
                Send(dialog, kCommand, CommandParam(id, kNotifyClicked), static_cast<std::intptr_t>(button));
            return true;
        }
        default:
            break;
        }
    }
    Translate(msg);
    Dispatch(msg);
    return true;
}

Handle CreateDialog(Handle owner, const DialogInfo& info, Proc proc, std::intptr_t param) {
    CreateInfo ci;
    ci.class_name = kDialogClass;
    ci.text = info.title;
    ci.style = (info.style & ~kChild & ~kVisible) | kPopup;
    ci.rect = info.rect;
    ci.owner = owner;
    Handle h = Create(ci);
    if (!h) return 0;
    Find(h)->dialog_proc = std::move(proc);
    Find(h)->font = info.font;
    if (Send(h, kInitDialog, 0, param) != 0 && Find(h))
        if (Handle first = NextTabStop(h, 0, false)) SetFocus(first);
    if (Find(h) && (info.style & kVisible)) Show(h, true);
    return Find(h) ? h : 0;
}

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
    bool owner_enabled = IsEnabled(owner);
    if (owner_enabled) Enable(owner, false);
    if (!Find(h)->modal_ended) Show(h, true);
    std::intptr_t result = -1;
    std::string loop = "modal dialog \"" + info.title + "\"";
    for (;;) {
        WindowRec* w = Find(h);
        if (!w) break;   // destroyed without an end: -1
        if (w->modal_ended) {
            result = w->modal_result;
            break;
        }
        Message msg;
        if (!GetNext(msg, loop)) {
            if (msg.code == kQuit) {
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
    if (owner_enabled && Find(owner)) Enable(owner, true);
    if (Find(h)) Destroy(h);
    if (Find(owner) && IsVisible(owner)) SetActive(owner);
    return result;
}

}  // namespace quillane::win
