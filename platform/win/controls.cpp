// platform/win/controls.cpp: the procedures and operations of the controls (edit, list box,
// drop-down list, buttons, tool tips), the clipboard, beep and cursors.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

// Implements the controls as window procedures, with functions that let other code read and change
// them. Input reaches a procedure such as EditProc or ListProc, which updates the control's
// WindowRec, marks it for painting and reports to the parent through NotifyParent. The operations
// take a handle, look up the record, check its class and work on the same fields, so both ways
// share the selection, scroll and cached measurement state. Handlers called on the way may destroy
// a window, which is why records are often looked up again after a focus change or a message.
// Clipboard, beeps and the tip scheduler live in one shared ControlState, apart from the windows.
struct ControlState {
    std::string clipboard;
    // Tells an empty text that was put on the clipboard from no text at all.
    bool clipboard_full = false;
    std::vector<BeepRecord> beeps;
    ClipboardBackend backend;
    BeepSounder sounder = nullptr;
    TipScheduler tip_scheduler = nullptr;
};

// Built at the first call, so it does not depend on the order in which static objects of other
// sources are initialised.
ControlState& C() {
    static ControlState state;
    return state;
}

// The clipboard's text for a paste: the desktop's through the backend, else the layer's own.
bool TakeClipboard(std::string& text) {
    // An installed backend decides alone: when it has no text, the layer's own copy is not used in
    // its place.
    if (C().backend.take) return C().backend.take(text);
    if (!C().clipboard_full) return false;
    text = C().clipboard;
    return true;
}

// Accepts null, so the result of Find can be passed straight in.
bool IsClass(const WindowRec* w, std::string_view key) { return w && w->class_key == key; }

WindowRec* EditRec(Handle h) {
    WindowRec* w = Find(h);
    return IsClass(w, "edit") ? w : nullptr;
}

// List boxes and drop-down lists keep their lines in the same ListState, so the list operations
// serve both.
WindowRec* ListRec(Handle h) {
    WindowRec* w = Find(h);
    return (IsClass(w, "listbox") || IsClass(w, "combobox")) ? w : nullptr;
}

bool Extended(const WindowRec& w) { return IsClass(&w, "listbox") && (w.style & kExtendedSel); }

// At least 1, because callers divide by it.
int LineHeight(Handle h) { return std::max(1, CurrentFontProvider().Metrics(FontSpecOf(FontOf(h))).height); }

// Brings both ends into 0..size but does not put them in order: sel_start is the fixed end and
// sel_end the caret, so a selection made backwards has start > end.
void ClampSel(WindowRec& w) {
    int n = static_cast<int>(w.text.size());
    w.sel_start = std::clamp(w.sel_start, 0, n);
    w.sel_end = std::clamp(w.sel_end, 0, n);
}

// Line feeds in [FROM, TO): found by memchr, which reads many bytes at a time, where a counting
// loop reads one (long outputs count them at every change).
int LineFeeds(const char* from, const char* to) {
    int n = 0;
    while (from < to) {
        const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (!lf) break;
        ++n;
        from = static_cast<const char*>(lf) + 1;
    }
    return n;
}

// Line of a text position (lines end at LF).
int LineOf(const std::string& t, int pos) {
    return LineFeeds(t.data(), t.data() + std::clamp(pos, 0, static_cast<int>(t.size())));
}

// Line feeds in the text, counted once after each change of it.
int Newlines(WindowRec& w) {
    // A negative count means unknown. Code that changes the text must either reset it to -1, as
    // the drop-down list does, or adjust it, as Replace does.
    if (w.newlines < 0) w.newlines = LineFeeds(w.text.data(), w.text.data() + w.text.size());
    return w.newlines;
}

// A one-line edit keeps its caret in view: the text scrolls sideways by as little as it can,
// and never leaves room on the right while some of it is out on the left (the painter draws the
// text 2 pixels in from both sides).
void ScrollToCaretX(Handle h) {
    WindowRec* w = Find(h);
    if (!w || (w->style & kMultiLine)) return;
    FontProvider& fp = CurrentFontProvider();
    const FontSpec font = FontSpecOf(w->font);
    const int room = std::max(1, ClientRect(h).Width() - 4);
    const int caret = fp.TextWidth(font, std::string_view(w->text).substr(
                                             0, static_cast<std::size_t>(std::clamp(w->sel_end, 0, static_cast<int>(w->text.size())))));
    if (caret < w->first_x) w->first_x = caret;
    if (caret > w->first_x + room) w->first_x = caret - room;
    // Closes a gap on the right after text was removed. With 100 pixels of room and first_x at 30,
    // text that shrinks to 110 pixels pulls first_x back to 10; text that fits whole gives 0.
    w->first_x = std::max(0, std::min(w->first_x, fp.TextWidth(font, w->text) - room));
}

// The caret line is kept in view after a change.
void ScrollToCaret(Handle h) {
    WindowRec* w = Find(h);
    if (w && !(w->style & kMultiLine)) ScrollToCaretX(h);
    if (!w || !(w->style & kMultiLine)) return;
    // With the caret at the end of the text the cached count gives the line at once, so appending
    // to a long text needs no scan from its start.
    int line = w->sel_end >= static_cast<int>(w->text.size()) ? Newlines(*w) : LineOf(w->text, w->sel_end);
    int visible = EditVisibleLines(h);
    if (line < w->first_line) w->first_line = line;
    if (line >= w->first_line + visible) w->first_line = line - visible + 1;
}

// Replaces the selection with TEXT; LIMITED keeps the text within the limit (typing, pasting).
bool Replace(Handle h, std::string_view text, bool limited) {
    WindowRec* w = EditRec(h);
    if (!w) return false;
    ClampSel(*w);
    int a = std::min(w->sel_start, w->sel_end), b = std::max(w->sel_start, w->sel_end);
    std::string own;   // a copy only when TEXT lies in the edit's own text
    const std::less<const char*> before;
    // TEXT may be a view into the string about to be changed, which would then read moved or freed
    // memory. std::less is used because it gives a defined order even for pointers into different
    // objects.
    if (!text.empty() && !before(text.data(), w->text.data()) && before(text.data(), w->text.data() + w->text.size()))
        text = own = std::string(text);
    std::string_view add = text;
    // A one-line edit takes the text up to its first line break and drops the rest.
    if (!(w->style & kMultiLine)) {
        std::size_t cut = add.find_first_of("\r\n");
        if (cut != std::string_view::npos) add = add.substr(0, cut);
    }
    if (limited && w->limit > 0) {
        // The selected text is about to go, so its length counts as free: limit 10, 8 characters
        // present and 3 selected leave room for 5.
        int room = w->limit - (static_cast<int>(w->text.size()) - (b - a));
        // With no room left an insertion is refused and the selection stays; a plain deletion
        // still goes through.
        if (room <= 0 && !add.empty()) return false;
        if (static_cast<int>(add.size()) > room) {
            add = add.substr(0, static_cast<std::size_t>(room));
            if (!add.empty() && add.back() == '\r') add.remove_suffix(1);   // never half a line break
        }
    }
    // Nothing to remove and nothing to add: this counts as success, but the parent gets no change
    // notification.
    if (a == b && add.empty()) return true;
    // Must come before the replacement, since it counts the line feeds in the part that is about
    // to be removed.
    if (w->newlines >= 0)
        w->newlines += LineFeeds(add.data(), add.data() + add.size()) - LineFeeds(w->text.data() + a, w->text.data() + b);
    // widest_from is the start of the last line measured, which WidestLine measures again anyway.
    // A change before it makes the stored widths of finished lines worthless, so they are dropped.
    if (static_cast<std::size_t>(a) < w->widest_from) w->widest = -1;   // a measured line changed
    w->text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), add);
    w->sel_start = w->sel_end = a + static_cast<int>(add.size());
    w->invalid = true;
    // Removing the widest line shrinks the scroll range, and the sideways offset must not stay
    // beyond it.
    if ((w->style & kMultiLine) && w->first_x > 0) w->first_x = std::min(w->first_x, EditScrollRange(h));
    ScrollToCaret(h);
    // The parent's handler may change or destroy the edit, so the record is not touched after
    // this.
    NotifyParent(h, kNotifyEditChange);
    return true;
}

// The caret is sel_end. Extending leaves sel_start where it is, so a selection can grow, shrink
// and turn round about that point.
void MoveCaret(WindowRec& w, int pos, bool extend) {
    pos = std::clamp(pos, 0, static_cast<int>(w.text.size()));
    w.sel_end = pos;
    if (!extend) w.sel_start = pos;
}

// Searches back from pos - 1, so a line feed at POS itself still belongs to the current line. In
// "ab\ncd" position 2 gives 0 and position 3 gives 3. Position 0 is handled apart because there is
// nothing before it.
int LineStart(const std::string& t, int pos) {
    std::size_t p = pos <= 0 ? std::string::npos : t.rfind('\n', static_cast<std::size_t>(pos - 1));
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int LineEnd(const std::string& t, int pos) {
    std::size_t p = t.find('\r', static_cast<std::size_t>(pos));
    std::size_t q = t.find('\n', static_cast<std::size_t>(pos));
    // npos is the largest value, so when neither CR nor LF follows, the minimum is the end of the
    // text.
    return static_cast<int>(std::min({p, q, t.size()}));
}

// Applies one click or key to the selection; ROW must be a valid line. The modifier bits of mouse
// messages differ from those of the keyboard, hence BY_MOUSE. The parent is not notified here: the
// callers do that.
void SelectLine(Handle h, WindowRec& w, int row, bool extended, unsigned mods_or_keys, bool by_mouse) {
    ListState& l = w.list;
    // `selected` may be shorter than `lines`; indexing it needs equal lengths.
    l.selected.resize(l.lines.size(), false);
    bool ctrl = by_mouse ? (mods_or_keys & kMkControl) : (mods_or_keys & kModControl);
    bool shift = by_mouse ? (mods_or_keys & kMkShift) : (mods_or_keys & kModShift);
    if (extended && ctrl && by_mouse) {
        l.selected[row] = !l.selected[row];
        l.anchor = row;
    } else if (extended && shift && l.anchor >= 0) {
        int a = std::min(l.anchor, row), b = std::max(l.anchor, row);
        // The anchor stays put, so repeated Shift choices all start from the same line: with the
        // anchor at 2, choosing 5 selects 2 to 5, and choosing 1 next selects 1 to 2.
        for (int i = 0; i < static_cast<int>(l.selected.size()); ++i) l.selected[i] = (i >= a && i <= b);
    } else {
        std::fill(l.selected.begin(), l.selected.end(), false);
        l.selected[row] = true;
        l.anchor = row;
    }
    l.current = row;
    Invalidate(h);
}

void KeepVisible(Handle h, WindowRec& w) {
    ListState& l = w.list;
    if (l.current < 0) return;
    // Whole lines that fit, but at least 1, so that even a very low list can scroll to its current
    // line.
    int page = std::max(1, ClientRect(h).Height() / LineHeight(h));
    if (l.current < l.top) l.top = l.current;
    if (l.current >= l.top + page) l.top = l.current - page + 1;
}

}  // namespace

namespace detail {

// Finds the radio buttons that exclude one another, from the order of the parent's children and
// the kGroup style. H must exist; without a parent it is a group of its own.
std::vector<Handle> RadioGroupOf(Handle h) {
    const WindowRec* p = Find(Find(h)->parent);
    if (!p) return {h};
    // a button of the group: a radio button in line with H (a group within an option lies
    // indented, and is passed over as its other controls are)
    const int left = Find(h)->rect.left;
    const auto member = [left](Handle c) {
        return IsClass(Find(c), "button") && (Find(c)->style & kRadioButton) && Find(c)->rect.left == left;
    };
    const auto starts = [](Handle c) { return (Find(c)->style & kGroup) != 0; };
    const std::vector<Handle>& sib = p->children;
    const std::size_t at = static_cast<std::size_t>(std::find(sib.begin(), sib.end(), h) - sib.begin());
    // back to the button that starts the group (else the first of them)
    std::size_t first = at;
    // Goes back until the earliest member found so far carries kGroup. Other controls in between
    // are skipped, and a kGroup on them does not end the search.
    for (std::size_t k = at; k-- > 0 && !starts(sib[first]);)
        if (member(sib[k])) first = k;
    std::vector<Handle> group;
    for (std::size_t k = first; k < sib.size(); ++k) {
        if (!member(sib[k])) continue;
        // The next member with kGroup belongs to the following group. For radio buttons A
        // (kGroup), B, C (kGroup), D in line, B yields A and B. The test k > first keeps A from
        // ending its own group.
        if (k > first && starts(sib[k])) break;
        group.push_back(sib[k]);
    }
    return group;
}

// Sends kCommand with the control's id and the notification packed together, and the control's
// handle as the last parameter. The handler may destroy the control, so callers that go on must
// look it up again.
void NotifyParent(Handle control, int notification) {
    WindowRec* w = Find(control);
    if (!w || !w->parent) return;
    Send(w->parent, kCommand, CommandParam(w->id, notification), static_cast<std::intptr_t>(control));
}

// One disabled window anywhere up the parent chain is enough to disable H. A handle without a
// record passes as enabled, as the loop then has nothing to test.
bool ChainEnabledRec(Handle h) {
    for (WindowRec* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

// Drops everything at once: the clipboard copy, the recorded beeps, and the installed backend,
// sounder and scheduler, which must be set again afterwards.
void ResetControls() { C() = ControlState(); }

// ----- buttons -----

std::intptr_t ButtonProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    // `w` is captured by reference, so when the procedure looks the record up again, this lambda
    // and `clicked` use the new pointer too.
    auto draw = [&](int action) {
        // an owner-drawn button asks its parent to draw it
        if (!(w->style & kOwnerDraw) || !w->parent) return;
        DrawItem item;
        item.control_id = w->id;
        item.control = h;
        item.dc = GetDc(h);
        item.rect = ClientRect(h);
        item.selected = w->pressed;
        item.focus = Focus() == h;
        item.action = action;
        // The parent receives the address of a local object, which is valid just while the message
        // is handled. The device context is released right after.
        Send(w->parent, kDrawItem, static_cast<std::uintptr_t>(item.control_id), reinterpret_cast<std::intptr_t>(&item));
        ReleaseDc(item.dc);
    };
    auto clicked = [&] {
        if (w->style & kCheckBox) {
            w->check = w->check ? 0 : 1;
        } else if (w->style & kRadioButton) {
            // The whole group is cleared, H included, before H is set, so one button at most stays
            // checked. The parent is told afterwards and so reads the new state.
            for (Handle g : RadioGroupOf(h)) Find(g)->check = 0;
            w->check = 1;
        }
        if (w->style & (kCheckBox | kRadioButton)) Invalidate(h);
        NotifyParent(h, kNotifyClicked);
    };
    switch (code) {
    case kPaint:
        draw(kDrawEntire);
        // The parent's drawing code may have destroyed the button.
        if (Find(h)) Validate(h);
        return 0;
    case kLButtonDown:
    case kLButtonDblClk:
        if (w->style & kTabStop) SetFocus(h);
        // The focus change notifies other windows, so the record is fetched again before it is
        // written to.
        if (!(w = Find(h))) return 0;
        // With the capture, the release arrives here even when the pointer has left the button, so
        // `pressed` cannot get stuck.
        SetCapture(h);
        w->pressed = true;
        if (w->style & kOwnerDraw) draw(kDrawSelect);
        else Invalidate(h);
        return 0;
    case kLButtonUp: {
        // Remembered because `pressed` is cleared before the redraw, while the click is decided
        // after it.
        bool was = w->pressed;
        w->pressed = false;
        if (Capture() == h) ReleaseCapture();
        if (!(w = Find(h))) return 0;
        if (was && (w->style & kOwnerDraw)) draw(kDrawSelect);
        else Invalidate(h);
        if (!(w = Find(h))) return 0;
        Point p{PointX(lp), PointY(lp)};
        // A click counts when both press and release fall on the button; sliding off before the
        // release cancels it.
        if (was && ClientRect(h).Contains(p)) clicked();
        return 0;
    }
    case kSetFocus:
    case kKillFocus:
        draw(kDrawFocus);
        return 0;
    case kKeyDown:
        if (wp == kKeySpace) w->pressed = true;
        return 0;
    case kKeyUp:
        // The click comes with the release of Space, and just if the press was seen by this button
        // too.
        if (wp == kKeySpace && w->pressed) {
            w->pressed = false;
            clicked();
        }
        return 0;
    case kGetDlgCode:
        return (w->style & kRadioButton) ? 0 : DefProc(h, code, wp, lp);
    default:
        return DefProc(h, code, wp, lp);
    }
}

// ----- list box -----

std::intptr_t ListProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    switch (code) {
    case kLButtonDown:
    case kLButtonDblClk: {
        // A double click follows an ordinary press that has already set focus and selection, so it
        // leaves both alone and reports itself.
        if (code == kLButtonDown) {
            SetFocus(h);
            if (!(w = Find(h))) return 0;
        }
        ListState& l = w->list;
        int row = l.top + PointY(lp) / LineHeight(h);
        // The test on y itself is needed because integer division rounds towards zero: y = -5
        // would otherwise land on the top line.
        if (PointY(lp) < 0 || row < 0 || row >= static_cast<int>(l.lines.size())) return 0;
        if (code == kLButtonDown) {
            SelectLine(h, *w, row, Extended(*w), static_cast<unsigned>(wp), true);
            NotifyParent(h, kNotifySelChange);
        } else {
            NotifyParent(h, kNotifyDoubleClick);
        }
        return 0;
    }
    case kKeyDown: {
        ListState& l = w->list;
        int n = static_cast<int>(l.lines.size());
        if (n == 0) return 0;
        int page = std::max(1, ClientRect(h).Height() / LineHeight(h));
        int row = l.current;
        const unsigned mods = KeyModifiers();
        // Ctrl has a meaning of its own just in an extended-selection list; elsewhere the key acts
        // as if Ctrl were up.
        const bool ctrl = (mods & kModControl) && Extended(*w);
        switch (static_cast<int>(wp)) {
        case kKeyArrowUp: row = std::max(0, row - 1); break;
        // With no current line (-1) this lands on row 0, the first line.
        case kKeyArrowDown: row = std::min(n - 1, row + 1); break;
        case kKeyPageUp: row = std::max(0, row - page); break;
        case kKeyPageDown: row = std::min(n - 1, row + page); break;
        case kKeyHome: row = 0; break;
        case kKeyEnd: row = n - 1; break;
        case kKeySpace:
            // Space chooses the marked line alone; Ctrl+Space adds it to the chosen lines or takes
            // it out
            row = std::max(0, row);
            if (ctrl) {
                l.selected.resize(l.lines.size(), false);
                l.selected[static_cast<std::size_t>(row)] = !l.selected[static_cast<std::size_t>(row)];
                l.anchor = l.current = row;
                Invalidate(h);
                KeepVisible(h, *w);
                NotifyParent(h, kNotifySelChange);
                return 0;
            }
            break;
        default: return 0;
        }
        if (row < 0) row = 0;
        if (ctrl && wp != kKeySpace) {
            // Ctrl with a move: the mark goes, the chosen lines stay
            l.current = row;
            Invalidate(h);
            KeepVisible(h, *w);
            return 0;
        }
        // Space passes no modifiers, so Shift+Space chooses the one line and not a range. For the
        // moving keys Shift extends from the anchor.
        SelectLine(h, *w, row, Extended(*w), wp == kKeySpace ? 0u : mods, false);
        KeepVisible(h, *w);
        // Sent even when the row stayed the same, for example for Down on the last line.
        NotifyParent(h, kNotifySelChange);
        return 0;
    }
    case kSetFocus:
        NotifyParent(h, kNotifyListSetFocus);
        return 0;
    case kKillFocus:
        NotifyParent(h, kNotifyListKillFocus);
        return 0;
    case kGetDlgCode:
        return kDlgWantArrows;
    default:
        return DefProc(h, code, wp, lp);
    }
}

// ----- drop-down list: a closed box; a click opens the list below it, a click on a line picks it -----

std::intptr_t ComboProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    // Makes ROW, which must be valid, the choice and copies its text into the closed box. The
    // cached text measurements are reset because the text is replaced directly.
    auto pick = [&](int row) {
        ListState& l = w->list;
        l.selected.assign(l.lines.size(), false);
        l.selected[static_cast<std::size_t>(row)] = true;
        l.current = row;
        w->text = l.lines[static_cast<std::size_t>(row)];
        w->newlines = -1;
        w->widest = -1;
        w->invalid = true;
        NotifyParent(h, kNotifySelChange);
        // The first notification may have destroyed the control. The second is the one the file
        // chooser waits for before it applies a filter.
        if (Find(h)) NotifyParent(h, kNotifyComboSelEndOk);
    };
    switch (code) {
    case kLButtonDown:
    case kLButtonDblClk: {   // a second click soon after the first opens or closes as well
        SetFocus(h);
        if (!(w = Find(h))) return 0;
        int y = PointY(lp), closed = ClientRect(h).Height();
        // Open lines start below the closed box: with a box 20 pixels high, lines of 16 and y =
        // 55, the click is on the third line shown, (55 - 20) / 16 = 2.
        int row = w->list.top + (y - closed) / LineHeight(h);
        if (w->dropped && y >= closed && row < static_cast<int>(w->list.lines.size())) {
            // Closed before pick, so that the parent's handlers already see a closed list.
            w->dropped = false;
            pick(row);
        } else {
            w->dropped = !w->dropped;
            if (w->dropped) w->list.top = w->list.DropTop();
            w->invalid = true;
        }
        return 0;
    }
    case kKeyDown: {
        int n = static_cast<int>(w->list.lines.size());
        int row = w->list.current;
        const bool alt = (KeyModifiers() & kModAlt) != 0;
        // kKeyF1 + 3 is F4, as the function keys are numbered in sequence.
        if (wp == kKeyF1 + 3 || (alt && (wp == kKeyArrowDown || wp == kKeyArrowUp))) {
            // F4 and Alt+Down (or Up) open the list and close it again
            w->dropped = !w->dropped;
            w->invalid = true;
            return 0;
        }
        // Closes the list but does not bring back an earlier choice, since the arrow keys have
        // picked their lines at once. With the list closed, Escape is ignored here.
        if (wp == kKeyEscape && w->dropped) {
            w->dropped = false;
            w->invalid = true;
            return 0;
        }
        if (wp == kKeyArrowDown) row = std::min(n - 1, row + 1);
        else if (wp == kKeyArrowUp) row = std::max(0, row - 1);
        else if (wp == kKeyHome) row = 0;
        else if (wp == kKeyEnd) row = n - 1;
        else if (wp == kKeyPageDown) row = std::min(n - 1, std::max(0, row) + 7);
        else if (wp == kKeyPageUp) row = std::max(0, row - 7);
        else if (wp == kKeyReturn && w->dropped) {   // the open list closes on the line chosen
            w->dropped = false;
            w->invalid = true;
            return 0;
        } else return 0;
        // In an empty list Home asks for row 0 and Down for row -1; both stop here. An unchanged
        // row sends no notification.
        if (n > 0 && row >= 0 && row != w->list.current) pick(row);
        return 0;
    }
    case kChar: {   // a letter picks the next line that starts with it (letter case ignored)
        const int n = static_cast<int>(w->list.lines.size());
        // The parameter is unsigned because std::tolower is undefined for negative values, which a
        // plain char above 127 could have.
        const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
        const char want = lower(static_cast<unsigned char>(wp));
        for (int k = 1; k <= n; ++k) {
            const int row = (std::max(-1, w->list.current) + k) % n;
            const std::string& line = w->list.lines[static_cast<std::size_t>(row)];
            if (!line.empty() && lower(static_cast<unsigned char>(line[0])) == want) {
                if (row != w->list.current) pick(row);
                break;
            }
        }
        return 0;
    }
    case kSetFocus:
        NotifyParent(h, kNotifyComboSetFocus);
        return 0;
    case kKillFocus:
        w->dropped = false;
        NotifyParent(h, kNotifyComboKillFocus);
        return 0;
    case kGetDlgCode:   // the open list takes Return; letters pick lines
        // Return is claimed while the list is open, so that it closes the list; with the list
        // closed it is not claimed.
        return kDlgWantArrows | kDlgWantChars | (w->dropped ? static_cast<std::intptr_t>(kDlgWantReturn) : 0);
    default:
        return DefProc(h, code, wp, lp);
    }
}

// ----- edit -----

std::intptr_t EditProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) {
    WindowRec* w = Find(h);
    switch (code) {
    case kLButtonDown:
        SetFocus(h);
        return 0;
    case kSetFocus:
        NotifyParent(h, kNotifyEditSetFocus);
        return 0;
    case kKillFocus:
        NotifyParent(h, kNotifyEditKillFocus);
        return 0;
    case kSetText:
        DefProc(h, code, wp, lp);
        // Setting the text can have side effects, so the record is looked up again. Selection and
        // scroll positions of the old text mean nothing for the new one and go back to 0.
        if ((w = Find(h))) {
            w->sel_start = w->sel_end = 0;
            w->first_line = 0;
            w->first_x = 0;
            NotifyParent(h, kNotifyEditChange);
        }
        return 1;
    case kKeyDown: {
        // The comparisons below start at sel_end and would throw if it lay beyond the end of the
        // text.
        ClampSel(*w);
        bool shift = (KeyModifiers() & kModShift) != 0;
        const std::string& t = w->text;
        switch (static_cast<int>(wp)) {
        // CR LF counts as one step, so the caret does not stop inside a line break: in "ab\r\ncd"
        // Left goes from 4 to 2.
        case kKeyArrowLeft: MoveCaret(*w, w->sel_end - ((w->sel_end >= 2 && t.compare(w->sel_end - 2, 2, "\r\n") == 0) ? 2 : 1), shift); break;
        case kKeyArrowRight: MoveCaret(*w, w->sel_end + ((t.compare(w->sel_end, 2, "\r\n") == 0) ? 2 : 1), shift); break;
        case kKeyHome: MoveCaret(*w, LineStart(t, w->sel_end), shift); break;
        case kKeyEnd: MoveCaret(*w, LineEnd(t, w->sel_end), shift); break;
        case kKeyDelete:
            if (w->style & kReadOnly) return 0;
            // Without a selection, the next character or whole line break is selected first, and
            // Replace then removes it the same way as any selection.
            if (w->sel_start == w->sel_end) {
                if (w->sel_end >= static_cast<int>(t.size())) return 0;
                w->sel_end += t.compare(w->sel_end, 2, "\r\n") == 0 ? 2 : 1;
            }
            Replace(h, "", false);
            break;
        default:
            return 0;
        }
        ScrollToCaretX(h);
        Invalidate(h);
        return 0;
    }
    case kChar: {
        // Ctrl with a letter arrives as the letter's place in the alphabet: A is 1, C 3, V 22, X
        // 24. This comes before the read-only test so that copying works in a read-only edit; cut
        // and paste test the style themselves.
        if (KeyModifiers() & kModControl) {
            // Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V
            if (wp == 1) {
                w->sel_start = 0;
                w->sel_end = static_cast<int>(w->text.size());
                Invalidate(h);
            }
            if (wp == 3) EditCopy(h);
            if (wp == 24) EditCut(h);
            if (wp == 22) EditPaste(h);
            return 0;
        }
        if (w->style & kReadOnly) return 0;
        ClampSel(*w);
        char c = static_cast<char>(wp);
        if (wp == kKeyBack) {
            if (w->sel_start == w->sel_end) {
                if (w->sel_end == 0) return 0;
                w->sel_start = w->sel_end - ((w->sel_end >= 2 && w->text.compare(w->sel_end - 2, 2, "\r\n") == 0) ? 2 : 1);
            }
            Replace(h, "", false);
        } else if (wp == kKeyReturn) {
            // In a one-line edit Return changes nothing.
            if (w->style & kMultiLine) Replace(h, "\r\n", true);
        } else if (wp >= 32 && wp < 256) {
            // Converts just the letters a to z; other bytes stay as typed.
            if ((w->style & kUpperCase) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            Replace(h, std::string(1, c), true);
        }
        return 0;
    }
    case kGetDlgCode:
        return kDlgWantChars | kDlgWantArrows |
               (((w->style & kMultiLine) && (w->style & kWantReturn)) ? std::intptr_t{kDlgWantReturn} : std::intptr_t{0});
    default:
        return DefProc(h, code, wp, lp);
    }
}

// ----- tool tips -----

std::intptr_t TipProc(Handle h, int code, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, code, wp, lp); }

}  // namespace detail

// ----- edit operations -----

bool EditSetSel(Handle edit, int start, int end) {
    WindowRec* w = EditRec(edit);
    if (!w) return false;
    int n = static_cast<int>(w->text.size());
    w->sel_start = start < 0 ? n : start;
    w->sel_end = end < 0 ? n : end;
    ClampSel(*w);
    ScrollToCaretX(edit);
    w->invalid = true;
    return true;
}

// Reports the selection in ascending order, whichever end the caret is at. When it returns false,
// START and END are left untouched.
bool EditGetSel(Handle edit, int& start, int& end) {
    WindowRec* w = EditRec(edit);
    if (!w) return false;
    ClampSel(*w);
    start = std::min(w->sel_start, w->sel_end);
    end = std::max(w->sel_start, w->sel_end);
    return true;
}

std::string EditSelectedText(Handle edit) {
    int a = 0, b = 0;
    if (!EditGetSel(edit, a, b)) return "";
    return Find(edit)->text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
}

// For changes made by the program: neither the text limit nor kReadOnly applies.
bool EditReplaceSel(Handle edit, std::string_view text) { return Replace(edit, text, false); }

int EditLineCount(Handle edit) {
    WindowRec* w = EditRec(edit);
    if (!w) return 0;
    if (!(w->style & kMultiLine)) return 1;
    // Text after the last line feed is a line even when empty, so an empty edit has 1 line and
    // "a\r\n" has 2.
    return 1 + Newlines(*w);
}

int EditFirstPixel(Handle edit) {
    WindowRec* w = EditRec(edit);
    return w ? w->first_x : 0;
}

int EditFirstVisibleLine(Handle edit) {
    WindowRec* w = EditRec(edit);
    return w ? w->first_line : 0;
}

int EditVisibleLines(Handle edit) {
    if (!EditRec(edit)) return 0;
    TextMetrics m = CurrentFontProvider().Metrics(FontSpecRef(FontOf(edit)));
    // A line cut off at the bottom does not count: 100 pixels with lines of 13 + 2 give 6. The
    // result is at least 1, so that scrolling to the caret works in a very low edit.
    return std::max(1, ClientRect(edit).Height() / std::max(1, m.height + m.external_leading));
}

// The widest line of a multi-line edit, measured again only from the last line measured on
// (text appended at the end, as the output pane has it, costs the new lines alone).
int WidestLine(WindowRec& w) {
    FontProvider& fp = CurrentFontProvider();
    // Stored widths hold just for the font and provider they were measured with.
    if (w.widest >= 0 && (w.widest_font != w.font || w.widest_provider != &fp)) w.widest = -1;
    if (w.widest < 0) {
        w.widest_before = 0;
        w.widest_from = 0;
        w.widest_font = w.font;
        w.widest_provider = &fp;
    }
    const FontSpec& font = FontSpecRef(w.font);
    std::size_t from = std::min(w.widest_from, w.text.size());
    int widest = w.widest_before;
    for (;;) {
        const std::size_t lf = w.text.find('\n', from);
        std::size_t end = lf == std::string::npos ? w.text.size() : lf;
        // The CR of a CR LF pair is not part of the line's width.
        const std::size_t length = end > from && w.text[end - 1] == '\r' ? end - 1 - from : end - from;
        const int width = fp.TextWidth(font, std::string_view(w.text).substr(from, length));
        if (lf == std::string::npos) {
            // widest_before covers the finished lines without the last one. For widths 40, 90, 30
            // it is 90 and widest_from is the start of the third line, so appending there measures
            // that line alone, and a last line that gets shorter lowers the result correctly.
            w.widest_before = widest;   // the last line may still grow: measured again next time
            w.widest_from = from;
            widest = std::max(widest, width);
            break;
        }
        widest = std::max(widest, width);
        from = lf + 1;
    }
    w.widest = widest;
    return widest;
}

int EditWidestLine(Handle edit) {
    WindowRec* w = EditRec(edit);
    if (!w) return 0;
    if (!(w->style & kMultiLine)) return CurrentFontProvider().TextWidth(FontSpecRef(w->font), w->text);
    return WidestLine(*w);
}

int EditScrollRange(Handle edit) {
    WindowRec* w = EditRec(edit);
    if (!w || !(w->style & kMultiLine)) return 0;
    // The 4 are the 2 pixels left free on both sides: a widest line of 300 in an edit 204 wide can
    // scroll by 100.
    return std::max(0, WidestLine(*w) + 4 - ClientRect(edit).Width());
}

bool EditScrollPixels(Handle edit, int pixels) {
    WindowRec* w = EditRec(edit);
    if (!w || !(w->style & kMultiLine)) return false;
    // Stops at both ends of the range; a call that cannot move any further still returns true but
    // does not repaint.
    const int x = std::clamp(w->first_x + pixels, 0, EditScrollRange(edit));
    if (x != w->first_x) {
        w->first_x = x;
        w->invalid = true;
    }
    return true;
}

bool EditScrollLines(Handle edit, int lines) {
    WindowRec* w = EditRec(edit);
    if (!w || !(w->style & kMultiLine)) return false;
    // The last line may be scrolled up to the top of the edit, but not out of it.
    w->first_line = std::clamp(w->first_line + lines, 0, std::max(0, EditLineCount(edit) - 1));
    w->invalid = true;
    return true;
}

bool EditSetLimit(Handle edit, int limit) {
    WindowRec* w = EditRec(edit);
    if (!w) return false;
    // 0 means no limit, and negative values become 0. Text already longer than the limit is not
    // cut; the limit acts on later typing and pasting.
    w->limit = std::max(0, limit);
    return true;
}

int EditLimit(Handle edit) {
    WindowRec* w = EditRec(edit);
    return w ? w->limit : 0;
}

int EditTextLength(Handle edit) {
    WindowRec* w = EditRec(edit);
    return w ? static_cast<int>(w->text.size()) : -1;
}

bool EditCopy(Handle edit) {
    if (!EditRec(edit)) return false;
    std::string sel = EditSelectedText(edit);
    // An empty selection leaves the clipboard as it was.
    if (sel.empty()) return false;
    ClipboardSetText(sel);
    return true;
}

bool EditCut(Handle edit) {
    WindowRec* w = EditRec(edit);
    // The copy comes first and must succeed, so text is removed just after it has been put on the
    // clipboard.
    if (!w || (w->style & kReadOnly) || !EditCopy(edit)) return false;
    return Replace(edit, "", false);
}

bool EditPaste(Handle edit) {
    WindowRec* w = EditRec(edit);
    if (!w || (w->style & kReadOnly)) return false;
    std::string text;
    // The backend is outside code, so the edit is looked up again after the text has been fetched.
    if (!TakeClipboard(text) || !(w = EditRec(edit))) return false;
    return Replace(edit, text, true);
}

// ----- list operations -----

int ListInsert(Handle list, int index, std::string_view text) {
    WindowRec* w = ListRec(list);
    if (!w) return -1;
    ListState& l = w->list;
    int n = static_cast<int>(l.lines.size());
    // An index outside 0..n appends, which is what ListAdd relies on with its -1.
    if (index < 0 || index > n) index = n;
    // Must precede the insertions, so that the new flag lands at the same place as the new line.
    l.selected.resize(l.lines.size(), false);
    l.lines.insert(l.lines.begin() + index, std::string(text));
    l.selected.insert(l.selected.begin() + index, false);
    if (l.current >= index) ++l.current;
    if (l.anchor >= index) ++l.anchor;
    w->invalid = true;
    return index;
}

int ListAdd(Handle list, std::string_view text) { return ListInsert(list, -1, text); }

int ListDelete(Handle list, int index) {
    WindowRec* w = ListRec(list);
    if (!w) return -1;
    ListState& l = w->list;
    int n = static_cast<int>(l.lines.size());
    if (index < 0 || index >= n) return -1;
    l.selected.resize(l.lines.size(), false);
    l.lines.erase(l.lines.begin() + index);
    l.selected.erase(l.selected.begin() + index);
    if (l.current == index) l.current = -1;
    else if (l.current > index) --l.current;
    if (l.anchor == index) l.anchor = -1;
    else if (l.anchor > index) --l.anchor;
    // n is the count before the deletion, so n - 2 is the last index left; with nothing left, top
    // becomes 0.
    l.top = std::clamp(l.top, 0, std::max(0, n - 2));
    w->invalid = true;
    // Returns the number of lines left, not an index.
    return n - 1;
}

bool ListReset(Handle list) {
    WindowRec* w = ListRec(list);
    if (!w) return false;
    // Lines, selection, current line, anchor and scroll position all start afresh together.
    w->list = ListState();
    if (IsClass(w, "combobox")) {
        w->text.clear();
        w->newlines = -1;
        w->widest = -1;
    }
    w->invalid = true;
    return true;
}

int ListCount(Handle list) {
    WindowRec* w = ListRec(list);
    return w ? static_cast<int>(w->list.lines.size()) : -1;
}

// An invalid index gives "", so the result of ListCurrent can be passed in even when it is -1.
std::string ListText(Handle list, int index) {
    WindowRec* w = ListRec(list);
    if (!w || index < 0 || index >= static_cast<int>(w->list.lines.size())) return "";
    return w->list.lines[static_cast<std::size_t>(index)];
}

int ListCurrent(Handle list) {
    WindowRec* w = ListRec(list);
    return w ? w->list.current : -1;
}

// A negative INDEX clears the current line, while one past the end is refused without a change.
// The parent is not notified, unlike after user input.
bool ListSetCurrent(Handle list, int index) {
    WindowRec* w = ListRec(list);
    if (!w) return false;
    ListState& l = w->list;
    int n = static_cast<int>(l.lines.size());
    if (index >= n) return false;
    if (index < 0) index = -1;
    l.current = index;
    // In an extended list this moves the mark and leaves the chosen lines alone; in other lists
    // the current line is the selection.
    if (!Extended(*w)) {
        l.selected.assign(l.lines.size(), false);
        if (index >= 0) l.selected[static_cast<std::size_t>(index)] = true;
        if (IsClass(w, "combobox")) {
            w->text = index >= 0 ? l.lines[static_cast<std::size_t>(index)] : "";
            w->newlines = -1;
            w->widest = -1;
        }
    }
    KeepVisible(list, *w);
    w->invalid = true;
    return true;
}

bool ListSetSel(Handle list, bool selected, int index) {
    WindowRec* w = ListRec(list);
    if (!w) return false;
    ListState& l = w->list;
    int n = static_cast<int>(l.lines.size());
    l.selected.resize(l.lines.size(), false);
    if (!Extended(*w)) {
        // a single-selection list selects through its current line
        if (index < 0 || index >= n) return false;
        return ListSetCurrent(list, selected ? index : (l.current == index ? -1 : l.current));
    }
    if (index >= n) return false;
    // A negative INDEX selects or deselects all lines of an extended list.
    if (index < 0) {
        std::fill(l.selected.begin(), l.selected.end(), selected);
    } else {
        l.selected[static_cast<std::size_t>(index)] = selected;
    }
    w->invalid = true;
    return true;
}

bool ListIsSelected(Handle list, int index) {
    WindowRec* w = ListRec(list);
    if (!w || index < 0 || index >= static_cast<int>(w->list.selected.size())) return false;
    return w->list.selected[static_cast<std::size_t>(index)];
}

std::vector<int> ListSelection(Handle list) {
    std::vector<int> out;
    WindowRec* w = ListRec(list);
    if (!w) return out;
    // Both lengths are checked because `selected` may differ from `lines` until an operation
    // resizes it. The indices come out in ascending order.
    for (std::size_t i = 0; i < w->list.selected.size() && i < w->list.lines.size(); ++i)
        if (w->list.selected[i]) out.push_back(static_cast<int>(i));
    return out;
}

int ListSelCount(Handle list) { return static_cast<int>(ListSelection(list).size()); }

int ListTop(Handle list) {
    WindowRec* w = ListRec(list);
    return w ? w->list.top : 0;
}

bool ListSetTop(Handle list, int index) {
    WindowRec* w = ListRec(list);
    if (!w) return false;
    w->list.top = std::clamp(index, 0, std::max(0, static_cast<int>(w->list.lines.size()) - 1));
    w->invalid = true;
    return true;
}

int ListFindExact(Handle list, int start, std::string_view text) {
    WindowRec* w = ListRec(list);
    if (!w) return -1;
    const auto& lines = w->list.lines;
    int n = static_cast<int>(lines.size());
    std::string key = Lower(text);
    for (int k = 1; k <= n; ++k) {
        // The search begins after START, wraps round and tests START itself last: for 5 lines and
        // START 3 the order is 4, 0, 1, 2, 3. START -1 begins at the first line.
        int i = ((start < 0 ? -1 : start) + k) % n;
        if (Lower(lines[static_cast<std::size_t>(i)]) == key) return i;
    }
    return -1;
}

bool ButtonIsPressed(Handle button) {
    WindowRec* w = Find(button);
    return w && w->pressed;
}

bool ComboIsOpen(Handle combo) {
    WindowRec* w = Find(combo);
    return w && IsClass(w, "combobox") && w->dropped;
}

// ----- tool tips -----

Handle TipCreate(Handle owner, bool always, bool no_prefix) {
    (void)always;
    (void)no_prefix;
    CreateInfo ci;
    ci.class_name = "tooltips";
    // Without kVisible the tip stays hidden until TipShow sets that style.
    ci.style = kPopup | kBorder;
    ci.owner = Find(owner) ? owner : 0;
    return Create(ci);
}

bool TipAdd(Handle tip, Handle control, std::string_view text, bool ask_owner, bool centred) {
    WindowRec* t = Find(tip);
    if (!IsClass(t, "tooltips") || !Find(control)) return false;
    t->tools.push_back({control, std::string(text), ask_owner, centred});
    // pointing at the control shows the tip: the control is subclassed
    Proc old = ProcOf(control);
    // The new procedure holds handles and not records, because the tip may be destroyed before the
    // control; it therefore checks the tip each time. The old procedure still gets every message,
    // so several tips or other wrappers can be chained.
    SetProc(control, [tip, control, old](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kMouseMove && Find(tip)) {
            // A scheduler decides when the tip appears; without one it shows at the first mouse
            // move.
            if (C().tip_scheduler) C().tip_scheduler(tip, control);
            else TipShow(tip, control);
        }
        if ((code == kLButtonDown || code == kDestroy) && Find(tip)) TipHide(tip);
        return CallProc(old, h, code, wp, lp);
    });
    return true;
}

bool TipShow(Handle tip, Handle control) {
    WindowRec* t = Find(tip);
    if (!IsClass(t, "tooltips")) return false;
    for (const auto& tool : t->tools) {
        if (tool.control != control) continue;
        std::string text = tool.text;
        // The text is asked for at the moment of showing, from the control's parent, which fills
        // in the request passed by address. The stored text is then not used.
        if (tool.ask_owner && Parent(control)) {
            TipRequest req{control, ""};
            Send(Parent(control), kTipText, static_cast<std::uintptr_t>(IdOf(control)), reinterpret_cast<std::intptr_t>(&req));
            text = req.text;
        }
        // The parent's handler may have destroyed the tip.
        if (!Find(tip)) return false;
        Find(tip)->text = text;
        Rect c = WindowRect(control);
        int width = CurrentFontProvider().TextWidth(FontSpecOf(FontOf(tip)), text) + 8;
        int height = LineHeight(tip) + 4;
        // For a control from 100 to 180 and a tip 60 wide, centring gives (280 - 60) / 2 = 110.
        int left = tool.centred ? (c.left + c.right - width) / 2 : c.left;
        Move(tip, {left, c.bottom + 2, left + width, c.bottom + 2 + height});
        Find(tip)->style |= kVisible;   // shown without taking the activation
        Invalidate(tip);
        return true;
    }
    return false;
}

// Returns the previous scheduler so that a caller can put it back; a null one makes tips show at
// once again.
TipScheduler SetTipScheduler(TipScheduler scheduler) {
    TipScheduler old = C().tip_scheduler;
    C().tip_scheduler = scheduler;
    return old;
}

bool TipHide(Handle tip) {
    WindowRec* t = Find(tip);
    if (!IsClass(t, "tooltips")) return false;
    t->style &= ~kVisible;
    return true;
}

int TipToolCount(Handle tip) {
    WindowRec* t = Find(tip);
    return IsClass(t, "tooltips") ? static_cast<int>(t->tools.size()) : 0;
}

// ----- clipboard, beep, cursors -----

void ClipboardSetText(std::string_view text) {
    // The layer keeps its own copy even with a backend, so there is text to paste if the backend
    // offers no `take`.
    C().clipboard = std::string(text);
    C().clipboard_full = true;
    if (C().backend.put) C().backend.put(C().clipboard);
}
std::string ClipboardText() {
    std::string text;
    // "" can mean no text or an empty one; ClipboardHoldsText tells them apart.
    return TakeClipboard(text) ? text : std::string();
}
bool ClipboardHoldsText() { return C().backend.holds_text ? C().backend.holds_text() : C().clipboard_full; }
ClipboardBackend SetClipboardBackend(const ClipboardBackend& backend) {
    ClipboardBackend old = C().backend;
    C().backend = backend;
    return old;
}
void ClipboardClear() {
    C().clipboard.clear();
    C().clipboard_full = false;
}

void Beep(int frequency, int milliseconds) {
    // Recorded whether or not a sounder is installed, so Beeps shows them in a silent run too.
    C().beeps.push_back({frequency, milliseconds});
    if (C().sounder) C().sounder(frequency, milliseconds);
}
BeepSounder SetBeepSounder(BeepSounder sounder) {
    BeepSounder old = C().sounder;
    C().sounder = sounder;
    return old;
}
// Refers to the live list: later beeps are added to it and ResetControls empties it, so copy it to
// keep a fixed state.
const std::vector<BeepRecord>& Beeps() { return C().beeps; }

int ShowBusyCursor() { return SetCursorShape(kCursorBusy); }
int ShowArrowCursor() { return SetCursorShape(kCursorArrow); }

}  // namespace quillane::win
