// wendix/windows/wilayout.cpp: the layout of dialog items that carry no position.
//
// The items are made first, each at its type's default place; then this pass moves their windows
// in pixels. Every control a dialog item makes is noted with that item (make_control), so the
// windows of an item are those noted with it or with an item below it, detached items (browse
// buttons, matrix buttons, mask fields) included, because they keep their parent.
//
// The rule, for a column of items starting at (x, y):
// - label and control rows (input fields, option menus): the labels of a column right-aligned to
//   the widest, the control one character right of them, the label's text on the base line of
//   the control's text;
// - toggle and push buttons in the control column, lists, matrices, text edits and plain labels
//   on a row of their own from the column's left edge;
// - a radio box or a label with items under it is a group: a frame with its title in the top
//   line, its buttons or items inside as a column;
// - the items under an option or radio button are shown only while it is chosen: those of every
//   button of a choice start at the same place below the choice (the tallest sets the room);
// - the rows are a gap apart; the final buttons follow in one row below everything.
// Items with positions keep them; unpositioned items of a dialog that has positioned ones start
// below the lowest of those.
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "wendix/items/menutypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/model/conditions.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {
namespace {

using widialog::has_window;
using widialog::window_of;

struct LayoutState {
    std::unordered_map<win::Handle, WdMenuItem*> owner;   // control -> the item that made it
    std::unordered_map<const WdMenuItem*, win::Handle> frames;   // group item -> its frame
    std::unordered_map<win::Handle, int> rows;   // control -> the top the layout gave it (client)
    std::unordered_map<win::Handle, int> frame_heights;   // frame -> the height the layout gave it
    std::unordered_set<const WdMenuItem*> laid_out;   // dialogs whose items all were laid out here
};
LayoutState state;

constexpr int kRowGap = 6;     // between rows
constexpr int kGroupPad = 8;   // inside a group's frame

bool is_choice_button(const WdMenuItem* i) {
    return i && (i->type == WD_IT_OPTIONBUTTON || i->type == WD_IT_RADIOBUTTON);
}

// Whether the window belongs to the item's own part: noted with the item or an item below it,
// without passing through the items under an option or radio button (those are laid out apart).
bool in_part(win::Handle w, const WdMenuItem* item) {
    auto it = state.owner.find(w);
    if (it == state.owner.end()) return false;
    for (const WdMenuItem* n = it->second; n; n = n->parent) {
        if (n == item) return true;
        if (is_choice_button(n->parent)) return false;
    }
    return false;
}

std::vector<win::Handle> part_windows(WiWindow dialog, const WdMenuItem* item) {
    std::vector<win::Handle> out;
    for (win::Handle w : win::Children(dialog))
        if (in_part(w, item)) out.push_back(w);
    return out;
}

win::Rect bounds(const std::vector<win::Handle>& ws) {
    win::Rect r{0, 0, 0, 0};
    bool first = true;
    for (win::Handle w : ws) {
        const win::Rect p = win::Placement(w);
        if (first) {
            r = p;
            first = false;
        } else {
            r = {std::min(r.left, p.left), std::min(r.top, p.top), std::max(r.right, p.right),
                 std::max(r.bottom, p.bottom)};
        }
    }
    return r;
}

void shift(const std::vector<win::Handle>& ws, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    for (win::Handle w : ws) {
        const win::Rect p = win::Placement(w);
        win::Move(w, {p.left + dx, p.top + dy, p.right + dx, p.bottom + dy});
    }
}

void move_to(win::Handle w, int x, int y) {
    const win::Rect p = win::Placement(w);
    win::Move(w, {x, y, x + p.Width(), y + p.Height()});
}

win::TextMetrics metrics_of(win::Handle w) {
    const win::DcId dc = win::GetDc(w);
    const win::TextMetrics t = win::GetTextMetrics(dc);
    win::ReleaseDc(dc);
    return t;
}

// The top that puts the label's text on the base line of the control's text.
int top_on_baseline(win::Handle label, win::Handle control) {
    return win::Placement(control).top + WiTextBaseline(control) - metrics_of(label).ascent;
}

// The width of a row label's text: its window takes that much, so that the right-aligned labels of a
// column end at one edge.
int label_width(win::Handle label) { return WiTextWidth(label, win::Text(label)); }

// The label window of a label and control row (none for other items).
win::Handle row_label(const WdMenuItem* item) {
    if (item->type != WD_IT_INPUTFIELD && item->type != WD_IT_OPTIONMENU) return 0;
    const auto w = static_cast<win::Handle>(item->window2);
    return w && win::IsWindow(w) ? w : 0;
}

bool is_list(const WdMenuItem* item) {
    return item->type == WD_IT_LISTBOX || item->type == WD_IT_MLISTBOX || item->type == WD_IT_MATRIX ||
           item->type == WD_IT_PFLISTBOX;
}

bool is_group(const WdMenuItem* item) {
    return item->type == WD_IT_RADIOBOX || (item->type == WD_IT_LABEL && item->child);
}

class Layout {
public:
    Layout(WiWindow dialog) : dialog_(dialog), m_(WiScreenMetrics()) {}

    // Lays out the items as a column from (x, y); answers the bottom; widens right_. An item that
    // would reach below LIMIT starts a new column right of all laid out so far, at the same top
    // (the items under a choice or in a group wrap the same way); the bottom answered is that of
    // the longest column.
    int Column(const std::vector<WdMenuItem*>& items, int x, int y, int limit = INT_MAX) {
        int label_w = 0;
        for (WdMenuItem* i : items)
            if (win::Handle l = row_label(i)) label_w = std::max(label_w, label_width(l));
        const int top = y;
        int lowest = y;
        bool any = false, in_column = false;
        for (WdMenuItem* i : items) {
            if (i->type == WD_IT_FINALBUTTONS) continue;
            const int control_x = x + (label_w > 0 ? label_w + m_.char_width : 0);
            const int right_before = right_;
            const std::size_t frames_before = frames_.size();
            int bottom = Item(i, x, control_x, label_w, y, limit);
            if (bottom > limit && in_column) {
                right_ = right_before;
                frames_.resize(frames_before);
                x = right_ + 2 * m_.char_width;
                y = top;
                bottom = Item(i, x, x + (label_w > 0 ? label_w + m_.char_width : 0), label_w, y, limit);
            }
            if (bottom > y) {
                y = bottom + kRowGap;
                lowest = std::max(lowest, bottom);
                any = in_column = true;
            }
        }
        return any ? lowest : y;
    }

    // The final buttons in one row at y.
    int Buttons(WdMenuItem* finals, int x, int y) {
        for (WdMenuItem* b = finals->child; b; b = b->next) {
            std::vector<win::Handle> ws = part_windows(dialog_, b);
            if (ws.empty()) continue;
            const win::Rect r = bounds(ws);
            shift(ws, x - r.left, y - r.top);
            x += r.Width() + m_.char_width;
            Widen(x - m_.char_width);
        }
        return y;
    }

    int right() const { return right_; }

private:
    void Widen(int r) { right_ = std::max(right_, r); }

    // One item at y; answers its bottom (y when it has no window).
    int Item(WdMenuItem* item, int x, int control_x, int label_w, int y, int limit) {
        std::vector<win::Handle> ws = part_windows(dialog_, item);
        if (ws.empty()) return y;
        if (is_group(item)) return Group(item, ws, x, y, limit);
        if (win::Handle label = row_label(item)) {
            ws.erase(std::remove(ws.begin(), ws.end(), label), ws.end());
            int bottom = y;
            if (!ws.empty()) {
                const win::Rect r = bounds(ws);
                shift(ws, control_x - r.left, y - r.top);
                bottom = y + r.Height();
                Widen(control_x + r.Width());
                // the label's text on the control's base line
                const win::TextMetrics t = metrics_of(label);
                const int lw = label_width(label);
                const int top = has_window(item) ? top_on_baseline(label, window_of(item)) : y - t.ascent;
                win::Move(label, {x + label_w - lw, top, x + label_w, top + t.ascent + t.descent});
                bottom = std::max(bottom, top + t.ascent + t.descent);
            } else {
                const int lw = label_width(label), h = win::Placement(label).Height();
                win::Move(label, {x + label_w - lw, y, x + label_w, y + h});
                bottom = y + h;
            }
            return Alternatives(item, x + 2 * m_.char_width, bottom, limit);
        }
        if (is_list(item)) return List(item, ws, x, y);
        const bool in_control_column =
            item->type == WD_IT_TOGGLEBUTTON || item->type == WD_IT_PUSHBUTTON || item->type == WD_IT_SEPARATOR;
        const int at_x = in_control_column ? control_x : x;
        const win::Rect r = bounds(ws);
        shift(ws, at_x - r.left, y - r.top);
        Widen(at_x + r.Width());
        return y + r.Height();
    }

public:
    // A list and what it made: its label, a mask field above it, the list, the fields below it
    // (matrix columns, a parameter list's value) as label and control rows, then its buttons as
    // they were arranged.
    int List(WdMenuItem* item, const std::vector<win::Handle>& ws, int x, int y) {
        const win::Handle list = window_of(item);
        if (!has_window(item)) {
            const win::Rect r = bounds(ws);
            shift(ws, x - r.left, y - r.top);
            Widen(x + r.Width());
            return y + r.Height();
        }
        const int list_top = win::Placement(list).top;
        std::vector<WdMenuItem*> above, below, buttons;
        for (win::Handle w : ws) {
            WdMenuItem* o = state.owner[w];
            if (!o || o == item || o->parent != item) continue;
            std::vector<WdMenuItem*>& to = o->type == WD_IT_PUSHBUTTON                ? buttons
                                           : win::Placement(w).top < list_top ? above
                                                                                     : below;
            if (std::find(to.begin(), to.end(), o) == to.end()) to.push_back(o);
        }
        if (const auto label = static_cast<win::Handle>(item->window2); label && win::IsWindow(label)) {
            move_to(label, x, y);
            Widen(win::Placement(label).right);
            y = win::Placement(label).bottom + 2;
        }
        if (!above.empty()) y = Column(above, x, y) + 2;
        move_to(list, x, y);
        Widen(win::Placement(list).right);
        y = win::Placement(list).bottom;
        if (!below.empty()) y = Column(below, x, y + kRowGap);
        std::vector<win::Handle> bw;
        for (WdMenuItem* b : buttons)
            for (win::Handle h : part_windows(dialog_, b)) bw.push_back(h);
        if (!bw.empty()) {
            const win::Rect r = bounds(bw);
            shift(bw, x - r.left, y + kRowGap - r.top);
            Widen(x + r.Width());
            y += kRowGap + r.Height();
        }
        return y;
    }

private:
    // The items under the buttons of a choice: each button's from the same place; the lowest bottom.
    int Alternatives(WdMenuItem* choice, int x, int y, int limit) {
        int bottom = y;
        for (WdMenuItem* b = choice->child; b; b = b->next) {
            if (!is_choice_button(b) || !b->child) continue;
            std::vector<WdMenuItem*> under;
            for (WdMenuItem* c = b->child; c; c = c->next) under.push_back(c);
            bottom = std::max(bottom, Column(under, x, y + kRowGap, limit));
        }
        return bottom;
    }

    // A radio box or a label with items: its title, then its buttons or items inside a frame.
    int Group(WdMenuItem* item, std::vector<win::Handle> ws, int x, int y, int limit) {
        const win::Handle title = window_of(item);
        const win::Rect t = win::Placement(title);
        move_to(title, x + kGroupPad, y);
        const int inner_x = x + kGroupPad + m_.char_width;
        int bottom = y + t.Height();
        if (item->type == WD_IT_RADIOBOX) {
            int at = bottom;
            for (WdMenuItem* b = item->child; b; b = b->next) {
                if (!has_window(b)) continue;
                move_to(window_of(b), inner_x, at);
                const win::Rect r = win::Placement(window_of(b));
                Widen(r.right);
                at = r.bottom;
            }
            bottom = Alternatives(item, inner_x + 2 * m_.char_width, at, limit);
        } else {
            std::vector<WdMenuItem*> under;
            for (WdMenuItem* c = item->child; c; c = c->next) under.push_back(c);
            bottom = Column(under, inner_x, bottom, limit);
        }
        (void)ws;
        Widen(x + kGroupPad + t.Width());
        const int frame_bottom = bottom + kGroupPad;
        frames_.push_back({item, {x, y + metrics_of(title).ascent / 2, 0, frame_bottom}});
        return frame_bottom;
    }

public:
    struct PendingFrame {
        WdMenuItem* item;
        win::Rect rect;   // right filled in at the end
    };
    std::vector<PendingFrame> frames_;

private:
    WiWindow dialog_;
    const WiMetrics& m_;
    int right_ = 0;
};

// The frame of a group: made once, then moved.
void place_frame(WiWindow dialog, WdMenuItem* item, const win::Rect& r) {
    win::Handle& frame = state.frames[item];
    if (!frame || !win::IsWindow(frame)) {
        win::CreateInfo ci;
        ci.class_name = "button";
        ci.text = item->Label().value_or(std::string());
        ci.style = win::kChild | win::kGroupBox;
        ci.rect = r;
        ci.parent = dialog;
        ci.id = WiNextControlId();
        frame = win::Create(ci);
        WiSetVarFont(frame, 'V');
    }
    win::Move(frame, r);
}

}  // namespace

int WiTextBaseline(WiWindow control) {
    const win::TextMetrics t = metrics_of(control);
    const int text_h = t.ascent + t.descent;
    const win::Rect p = win::WindowRect(control);
    if (win::ClassName(control) == "combobox") {
        const int h = p.Height() - 6;
        return 3 + (h - text_h) / 2 + t.ascent;
    }
    const win::Point origin = win::ClientToScreen(control, {0, 0});
    const int top = origin.y - p.top;
    const int h = win::ClientRect(control).Height();
    return top + (h - text_h) / 2 + t.ascent;
}

namespace widialog {

bool unplaced(const WdMenuItem* item) {
    if (!item->pos_lab) return true;
    if (item->type != WD_IT_OPTIONMENU) return false;
    const auto* d = item->Data<WdOptionMenuData>();
    return item->pos_lab->x == 1.0F && item->pos_lab->y == 1.0F && !(d && d->pos_inp);
}

void note_owner(win::Handle w, WdMenuItem* item) {
    if (w) state.owner[w] = item;
}

void layout_dialog(WdMenuItem* dialog, const std::vector<WdMenuItem*>& unplaced) {
    if (!has_window(dialog)) return;
    const WiWindow w = window_of(dialog);
    const WiMetrics& m = WiScreenMetrics();
    // a positioned list keeps its place; what it made below it follows it
    for (WdMenuItem* c = dialog->child; c; c = c->next) {
        if (std::find(unplaced.begin(), unplaced.end(), c) != unplaced.end() || !is_list(c)) continue;
        std::vector<win::Handle> ws = part_windows(w, c);
        if (ws.empty()) continue;
        const win::Rect r = bounds(ws);
        Layout(w).List(c, ws, r.left, r.top);
    }
    if (unplaced.empty()) return;
    // below the positioned items, if any
    int top = m.line_height / 2;
    std::vector<win::Handle> placed;
    for (WdMenuItem* c = dialog->child; c; c = c->next) {
        if (std::find(unplaced.begin(), unplaced.end(), c) != unplaced.end()) continue;
        for (win::Handle h : part_windows(w, c)) placed.push_back(h);
    }
    if (!placed.empty()) top = bounds(placed).bottom + m.line_height / 2;
    Layout layout(w);
    const int x = m.char_width;
    // the items in columns that leave room on the screen for the frame, the final buttons and the
    // margins below them
    const int frame_h = win::WindowRect(w).Height() - win::ClientRect(w).Height();
    int buttons_h = 0;
    for (WdMenuItem* c : unplaced)
        if (c->type == WD_IT_FINALBUTTONS)
            for (WdMenuItem* b = c->child; b; b = b->next)
                if (has_window(b)) buttons_h = std::max(buttons_h, win::Placement(window_of(b)).Height());
    const int limit =
        WiDesktopRect().Height() - frame_h - m.line_height / 2 - buttons_h - m.dialog_bottom_reserve - m.margin;
    int bottom = layout.Column(unplaced, x, top, limit);
    for (WdMenuItem* c : unplaced) {
        if (c->type != WD_IT_FINALBUTTONS) continue;
        bottom = layout.Buttons(c, x, bottom + m.line_height / 2);
        for (WdMenuItem* b = c->child; b; b = b->next)
            if (has_window(b)) bottom = std::max(bottom, win::Placement(window_of(b)).bottom);
    }
    // the frames reach past the widest row
    int right = layout.right();
    for (win::Handle h : placed) right = std::max(right, win::Placement(h).right);
    for (const auto& f : layout.frames_) {
        win::Rect r = f.rect;
        r.right = right + kGroupPad;   // clear of the widest row inside
        place_frame(w, f.item, r);
    }
    frames_follow(dialog);
    // the rows of a dialog laid out here whole are closed up round hidden items (close_gaps);
    // positioned items keep the places they were given
    if (placed.empty()) state.laid_out.insert(dialog);
    for (win::Handle h : win::Children(w)) {
        state.rows[h] = win::Placement(h).top;
        if (is_frame(h)) state.frame_heights[h] = win::Placement(h).Height();
    }
}

int close_gaps(WdMenuItem* dialog) {
    if (!has_window(dialog) || !state.laid_out.count(dialog)) return 0;
    const WiWindow w = window_of(dialog);
    const WiMetrics& m = WiScreenMetrics();
    // back to the rows of the layout, then the rows the shown controls take (a frame: its lines)
    std::vector<win::Handle> shown;
    std::vector<std::pair<int, int>> spans, hidden;   // rows of the shown and of the hidden controls
    for (win::Handle h : win::Children(w)) {
        win::Rect p = win::Placement(h);
        if (auto row = state.rows.find(h); row == state.rows.end()) {
            state.rows[h] = p.top;   // made after the layout: where it was made
        } else {
            // a frame takes its whole height again: the rows inside it shown since the last
            // closing up need it
            const auto laid = state.frame_heights.find(h);
            const int height = laid != state.frame_heights.end() ? laid->second : p.Height();
            if (row->second != p.top || height != p.Height()) {
                p = {p.left, row->second, p.right, row->second + height};
                win::Move(h, p);
            }
        }
        if (!(win::StyleOf(h) & win::kVisible)) {   // the dialog itself may not show yet
            hidden.push_back({p.top, p.bottom});
            continue;
        }
        shown.push_back(h);
        if (is_frame(h)) {
            spans.push_back({p.top, p.top + 1});
            spans.push_back({p.bottom - 1, p.bottom});
        } else {
            spans.push_back({p.top, p.bottom});
        }
    }
    if (shown.empty()) return 0;
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> cuts;   // (from y on, pixels taken out)
    // from the top of the layout's first row, shown or hidden: hidden rows above the first
    // shown one leave no band at the top either
    int reach = spans.front().first;
    for (const auto& [ht, hb] : hidden) reach = std::min(reach, ht);
    for (const auto& [top, bottom] : spans) {
        // a band taller than a line is narrowed to half a line; one that holds hidden rows keeps
        // at most the wider of the gaps above and below them (none between radio buttons, a row
        // gap between rows, the gap above the final buttons)
        int cut = top - reach > m.line_height ? top - reach - m.line_height / 2 : 0;
        int first = INT_MAX, last = INT_MIN;
        for (const auto& [ht, hb] : hidden)
            if (ht >= reach && hb <= top) first = std::min(first, ht), last = std::max(last, hb);
        if (first != INT_MAX) cut = std::max(cut, top - reach - std::max(first - reach, top - last));
        if (cut > 0) cuts.push_back({top, cut});
        reach = std::max(reach, bottom);
    }
    auto lift = [&cuts](int y) {
        int by = 0;
        for (const auto& [from, out] : cuts)
            if (y >= from) by += out;
        return by;
    };
    int lowest = 0;
    for (win::Handle h : shown) {
        win::Rect p = win::Placement(h);
        const int top = p.top - lift(p.top);
        const int bottom = is_frame(h) ? p.bottom - lift(p.bottom - 1) : top + p.Height();
        if (top != p.top || bottom != p.bottom) win::Move(h, {p.left, top, p.right, bottom});
        lowest = std::max(lowest, win::WindowRect(h).bottom);
    }
    return lowest;
}

void frames_follow(WdMenuItem* dialog) {
    for (auto& [item, frame] : state.frames) {
        if (!win::IsWindow(frame) || WdItemDialog(const_cast<WdMenuItem*>(item)) != dialog) continue;
        if (has_window(item) && (win::StyleOf(window_of(item)) & win::kVisible)) {
            WiShowControl(frame, true);
        } else {
            win::Show(frame, false);
        }
    }
}

void align_label(win::Handle label, win::Handle control) {
    if (!label || !control || !win::IsWindow(label) || !win::IsWindow(control)) return;
    const win::Rect l = win::Placement(label), c = win::Placement(control);
    if (l.left >= c.left || l.bottom <= c.top || l.top >= c.bottom) return;   // not beside it on its row
    const int top = top_on_baseline(label, control);
    win::Move(label, {l.left, top, l.right, top + l.Height()});
}

bool is_frame(win::Handle w) {
    for (const auto& [item, frame] : state.frames)
        if (frame == w) return true;
    return false;
}

void forget_layout() { state = LayoutState{}; }

}  // namespace widialog
}  // namespace quillane
