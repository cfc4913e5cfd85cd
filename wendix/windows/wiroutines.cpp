// wendix/windows/wiroutines.cpp: fonts and measures, desktop and rectangles, edit helpers and the
// control wrappers of the window front end.
#include "wendix/windows/wiroutines.h"

#include <algorithm>
#include <cmath>

#include "platform/win/choosers.h"
#include "platform/win/controls.h"
#include "platform/win/testhooks.h"

namespace quillane {

namespace {

// Thin helpers that the window front end calls on top of the win layer: they check the handle and
// any optional text first, then pass the request on and map failures to neutral results such as 0,
// -1 or no text. List, combo and button wrappers test the window class, so a handle of another
// kind is ignored like a missing one. Fonts are chosen from the desktop height and resolution and
// kept in one shared state, which also holds the program instance. The font setters, the dialog
// font and the choosers all draw on that cache, and the desktop rectangle feeds both the font
// sizes and the placing of windows.
struct WiState {
    std::intptr_t instance = 0;
    win::FontId courier = 0;
    win::FontId sans = 0;
};

// The state is built on the first call, so it is ready even when another file's static initializer
// calls in here.
WiState& W() {
    static WiState state;
    return state;
}

// Comparing the class also rejects a missing window, which is why the list, combo and button
// wrappers make no separate IsWindow test.
bool IsClass(WiWindow w, const char* name) { return win::ClassName(w) == name; }   // "" for no window
bool IsList(WiWindow w) { return IsClass(w, "listbox"); }
bool IsCombo(WiWindow w) { return IsClass(w, "combobox"); }

// A point is 1/72 inch, so 8 points at 96 dots per inch is 10.67, rounded to 11 and returned as
// -11. The negative sign follows the Windows font convention: it asks for the height of the
// characters, not of the whole cell with its internal leading.
int PointsToHeight(int points) {
    return -static_cast<int>(std::lround(points * win::DotsPerInchY() / 72.0));
}

// A cached font, made once (again after the layer forgot it).
win::FontId Cached(win::FontId& id, const win::FontSpec& spec) {
    // The specification is compared as well as the id, because the height depends on the current
    // desktop and resolution: when either changes the result, the next request makes a new font
    // instead of reusing one of the wrong size.
    if (id == 0 || !(win::FontSpecOf(id) == spec)) id = win::CreateFont(spec);
    return id;
}

// The control is invalidated after the change so that text already on screen is drawn again in the
// new font.
void UseFont(WiWindow control, win::FontId font) {
    win::SetFont(control, font);
    win::Invalidate(control);
}

}  // namespace

// ----- fonts and measures -----

void WiSetFixedFont(WiWindow control, char letter) {
    if (!win::IsWindow(control)) return;
    switch (letter) {
    case 'C': {
        // All three conditions must hold. At 120 dots per inch 7 points gives a height of 12
        // pixels and 8 points gives 13, so the smaller size saves a pixel per line.
        bool tall = WiDesktopRect().Height() > 1024 && win::DotsPerInch() == 120 && win::DotsPerInchY() == 120;
        win::FontSpec spec{"Courier New", PointsToHeight(tall ? 7 : 8), 400, false, true};
        UseFont(control, Cached(W().courier, spec));
        break;
    }
    case 'S': UseFont(control, win::kSystemFixedFont); break;
    case 'A': UseFont(control, win::kAnsiFixedFont); break;
    default: break;
    }
}

void WiSetVarFont(WiWindow control, char letter) {
    if (!win::IsWindow(control)) return;
    switch (letter) {
    case 'V': UseFont(control, WiDialogFont()); break;
    case 'S': UseFont(control, win::kSystemFont); break;
    case 'A': UseFont(control, win::kAnsiVarFont); break;
    default: break;
    }
}

win::FontId WiDialogFont() {
    // Unlike the fixed font, this one looks at the desktop height alone and grows on a tall
    // desktop instead of shrinking.
    bool tall = WiDesktopRect().Height() > 1024;
    win::FontSpec spec{"MS Sans Serif", PointsToHeight(tall ? 9 : 8), 400, false, false};
    return Cached(W().sans, spec);
}

// Both results stay 0 when no device context can be had, so a caller that divides by them must
// check first.
void WiCharSize(WiWindow window, int& width, int& height) {
    width = height = 0;
    win::DcId dc = win::GetDc(window);
    if (!dc) return;
    // Sixteen letters, half lower and half upper case, are measured together and divided by 16,
    // which gives an average width for proportional fonts too. The division drops the remainder:
    // 115 pixels gives 7.
    win::Size s = win::TextExtent(dc, "abcdefghIJKLMNOP");
    if (s.cx > 0 && s.cy > 0) {
        width = s.cx / 16;
        height = s.cy;
    } else {
        win::TextMetrics m = win::GetTextMetrics(dc);
        width = m.average_width;
        // Average and maximum differ only in a proportional font. Its average is then raised by a
        // tenth and cut to a whole number, so 12 becomes 13 while 7 stays 7.
        if (m.average_width != m.max_width) width = static_cast<int>(width * 1.1);
        height = m.height + m.external_leading;
    }
    win::ReleaseDc(dc);
}

int WiTextWidth(WiWindow window, WiTextIn text) {
    if (!text) return 0;
    win::DcId dc = win::GetDc(window);
    if (!dc) return 0;
    int w = win::TextExtent(dc, *text).cx;
    win::ReleaseDc(dc);
    return w;
}

// ----- rectangles and desktop -----

win::Rect WiDesktopRect() {
    win::Rect r = win::DesktopRect();
    // An empty desktop is replaced by a usable one. Its height of 768 is below the 1024 limit of
    // the font choices, so they take their ordinary sizes.
    if (r.Width() <= 0 || r.Height() <= 0) return {0, 0, 1024, 768};
    return r;
}

// The right and bottom edges are corrected first and the left and top edges last, so a rectangle
// larger than the desktop ends with its top-left corner visible. On a desktop 1024 wide, 1000 to
// 1300 moves by -276 to 724 to 1024; one 1200 wide is first pushed to -176 and then brought back
// to 0.
void WiKeepOnDesktop(win::Rect& rect) {
    win::Rect d = WiDesktopRect();
    int dx = 0, dy = 0;
    if (rect.right > d.right) dx = d.right - rect.right;
    if (rect.bottom > d.bottom) dy = d.bottom - rect.bottom;
    WiMoveRect(rect, rect.left + dx, rect.top + dy);
    dx = dy = 0;
    if (rect.left < d.left) dx = d.left - rect.left;
    if (rect.top < d.top) dy = d.top - rect.top;
    WiMoveRect(rect, rect.left + dx, rect.top + dy);
}

void WiMoveRect(win::Rect& rect, int x, int y) {
    int w = rect.Width(), h = rect.Height();
    rect = {x, y, x + w, y + h};
}

// Half the spare space goes on each side: 300 wide within 1024 starts 362 from the outer left
// edge. A rectangle larger than the outer one gets a negative offset and sticks out on both sides.
void WiCenterRect(win::Rect& rect, const win::Rect& outer) {
    WiMoveRect(rect, outer.left + (outer.Width() - rect.Width()) / 2, outer.top + (outer.Height() - rect.Height()) / 2);
}

bool WiButtonPressed(WiWindow window) {
    if (!win::IsWindow(window)) return false;
    win::Message m;
    // Both ends of the message range are the same, so only a left-button press waiting for this
    // window counts; the present state of the button is not asked.
    return win::Peek(m, window, win::kLButtonDown, win::kLButtonDown, false);
}

// ----- choosers -----

WdText WiChooseFile(WiWindow owner, WiTextIn title, WiTextIn filter, WiTextIn directory, WiTextIn name,
                    WiTextIn default_extension, int file_must_exist, int path_must_exist, int& name_pos,
                    int& ext_pos) {
    name_pos = ext_pos = 0;
    win::FileChooserRequest req;
    req.owner = owner;
    req.title = title ? std::string(*title) : "Open";
    if (filter) {
        // The filter is split at every bar, keeping empty pieces so that descriptions stay at even
        // positions and patterns at odd ones. "Text|*.txt|All|*" gives four parts and two filters.
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            std::size_t bar = filter->find('|', start);
            parts.emplace_back(filter->substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        for (std::size_t i = 0; i < parts.size(); i += 2) {
            std::string pattern = i + 1 < parts.size() ? parts[i + 1] : "";
            // Pairs with an empty description or a blank pattern are skipped. This also drops the
            // empty last part left by a closing bar.
            if (parts[i].empty() || pattern.find_first_not_of(' ') == std::string::npos) continue;
            req.filters.push_back({parts[i], pattern});
        }
    }
    req.folder = directory ? std::string(*directory) : "";
    req.name = name ? std::string(*name) : "";
    req.default_extension = default_extension ? std::string(*default_extension) : "";
    req.file_must_exist = file_must_exist != 0;
    req.path_must_exist = path_must_exist != 0;
    req.font = WiDialogFont();
    std::optional<std::string> path = win::ChooseFile(req);
    if (!path) return std::nullopt;
    std::size_t slash = path->rfind('/');
    name_pos = slash == std::string::npos ? 0 : static_cast<int>(slash);
    std::size_t dot = path->rfind('.');
    // The dot counts only when it lies in the name. "/tmp/run.jnl" gives 4 and 8, but in
    // "/home/a.b/file" the last dot is at 7, before the slash at 9, so the extension position
    // stays 0.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext_pos = static_cast<int>(dot);
    return path;
}

std::string WiChooseFolder(WiWindow owner, WiTextIn title, WiTextIn start) {
    return win::ChooseFolder(owner, title ? std::string(*title) : "", start ? std::string(*start) : "", WiDialogFont());
}

// ----- edit controls -----

void WiEditAppend(WiWindow edit, WiTextIn text, int limit) {
    const int length = win::EditTextLength(edit);   // -1 for anything but an edit control
    if (length < 0 || !text) return;
    std::string add;
    add.reserve(text->size() + 16);
    for (std::size_t from = 0; from < text->size();) {
        std::size_t lf = text->find('\n', from);
        if (lf == std::string_view::npos) lf = text->size();
        add.append(*text, from, lf - from);
        if (lf == text->size()) break;
        // A line feed that already follows a carriage return is kept as it is, so text with
        // complete line ends is not given a second one.
        if (lf == 0 || (*text)[lf - 1] != '\r') add += '\r';
        add += '\n';
        from = lf + 1;
    }
    const std::size_t old_size = static_cast<std::size_t>(length);
    const std::size_t lim = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    // When the new text alone reaches the limit, it replaces the old text entirely and is not
    // shortened. This also guarantees that the cutting loop below can end, since there the new
    // text is shorter than the limit.
    if (old_size == 0 || (lim && add.size() >= lim)) {
        win::SetText(edit, add);
        win::EditSetSel(edit, -1, -1);
    } else {
        if (lim && old_size + add.size() > lim) {
            // cut the old text at a line end past its middle until the new text fits
            const std::string old = win::Text(edit);
            std::size_t cut = 0;
            // With limit 100, old text 90 and new text 30, the search starts at 45; a line feed at
            // 49 makes the cut 50, and 40 + 30 fits. Cutting after the line feed keeps a line end
            // whole.
            while (old.size() - cut + add.size() > lim) {
                std::size_t rest = old.size() - cut;
                std::size_t middle = cut + rest / 2;
                std::size_t lf = old.find('\n', middle);
                // The step of at least one character matters when a single character is left: half
                // of 1 is 0, and the cut would otherwise stand still for ever.
                cut = lf == std::string::npos ? std::max(middle, cut + 1) : lf + 1;
            }
            win::EditSetSel(edit, 0, static_cast<int>(cut));
            win::EditReplaceSel(edit, "");
        }
        // The selection is moved off any text the user had marked, so the replacement below adds
        // at the end and does not overwrite it.
        win::EditSetSel(edit, -1, -1);
        win::EditReplaceSel(edit, add);
    }
    win::Handle frame = win::TopLevelOf(edit);
    if (frame && !win::IsVisible(frame)) win::Show(frame, true);
    int lines = win::EditLineCount(edit), visible = win::EditVisibleLines(edit);
    int first = win::EditFirstVisibleLine(edit);
    if (lines > visible) win::EditScrollLines(edit, lines - first - visible);
}

WdText WiEditGetText(WiWindow edit) {
    if (!win::IsWindow(edit)) return std::nullopt;
    std::string t = win::Text(edit);
    if (t.empty()) return std::nullopt;
    return t;
}

WdText WiEditGetSel(WiWindow edit) {
    std::string t = win::EditSelectedText(edit);
    if (t.empty()) return std::nullopt;
    return t;
}

int WiEditLineCount(WiWindow edit) { return win::EditLineCount(edit); }

// ----- list boxes -----

void WiLbAdd(WiWindow list, WiTextIn text) {
    if (text && IsList(list)) win::ListAdd(list, *text);
}
void WiLbReset(WiWindow list) {
    if (IsList(list)) win::ListReset(list);
}
int WiLbDelete(WiWindow list, int index) { return IsList(list) ? win::ListDelete(list, index) : -1; }

WdText WiLbGetText(WiWindow list, int index) {
    if (!IsList(list) || index < 0 || index >= win::ListCount(list)) return std::nullopt;
    std::string t = win::ListText(list, index);
    if (t.empty()) return std::nullopt;
    return t;
}

// An index outside the present lines becomes -1, which for a Windows list box means the end of the
// list.
void WiLbInsert(WiWindow list, int index, WiTextIn text) {
    if (!text || !IsList(list)) return;
    if (index < 0 || index >= win::ListCount(list)) index = -1;
    win::ListInsert(list, index, *text);
}

int WiLbNextSel(WiWindow list, int from) {
    if (!IsList(list)) return -1;
    for (int i : win::ListSelection(list))
        if (i >= from) return i;
    return -1;
}

std::vector<std::string> WiLbGetSelTexts(WiWindow list, int& count) {
    std::vector<std::string> out;
    if (IsList(list))
        for (int i : win::ListSelection(list)) out.push_back(win::ListText(list, i));
    count = static_cast<int>(out.size());
    return out;
}

int WiLbIsSel(WiWindow list, int index) { return IsList(list) && win::ListIsSelected(list, index) ? 1 : 0; }
int WiLbSelCount(WiWindow list) { return IsList(list) ? win::ListSelCount(list) : 0; }
int WiLbCount(WiWindow list) { return IsList(list) ? win::ListCount(list) : 0; }

void WiLbSetSel(WiWindow list, int flag, int index) {
    if (IsList(list)) win::ListSetSel(list, flag != 0, index);
}

void WiLbShowRange(WiWindow list, int count, int index) {
    if (!IsList(list) || index < 0 || count <= 0) return;
    int n = win::ListCount(list);
    // Near the end the top line is held back so that the view stays full: with 20 lines, a count
    // of 8 and index 15 the top is 12. A list shorter than the count starts at 0.
    win::ListSetTop(list, index + count <= n ? index : std::max(0, n - count));
}

void WiLbReplace(WiWindow list, int index, WiTextIn text) {
    if (!text || !IsList(list)) return;
    win::ListDelete(list, index);
    // The line count has already dropped by one here. Replacing the last line therefore relies on
    // WiLbInsert turning the index, now just past the end, into an append.
    WiLbInsert(list, index, text);
}

void WiLbSetCur(WiWindow list, int index) {
    if (IsList(list)) win::ListSetCurrent(list, index);
}
int WiLbGetCur(WiWindow list) { return IsList(list) ? win::ListCurrent(list) : -1; }

void WiLbSelectText(WiWindow list, WiTextIn text) {
    if (!text || !IsList(list)) return;
    bool blank = text->find_first_not_of(" \t") == std::string_view::npos;
    // Blank text skips the search and passes -1, the index that clears the selection.
    win::ListSetCurrent(list, blank ? -1 : win::ListFindExact(list, -1, *text));
}

// ----- combo boxes -----

void WiCbAdd(WiWindow combo, WiTextIn text) {
    if (text && IsCombo(combo)) win::ListAdd(combo, *text);
}
void WiCbReset(WiWindow combo) {
    if (IsCombo(combo)) win::ListReset(combo);
}
int WiCbGetCur(WiWindow combo) { return IsCombo(combo) ? win::ListCurrent(combo) : -1; }
int WiCbCount(WiWindow combo) { return IsCombo(combo) ? win::ListCount(combo) : 0; }
void WiCbSetCur(WiWindow combo, int index) {
    if (IsCombo(combo)) win::ListSetCurrent(combo, index);
}

// ----- buttons, dialogs, tool tips -----

int WiBtnGetCheck(WiWindow button) { return IsClass(button, "button") ? win::CheckOf(button) : 0; }
void WiBtnSetCheck(WiWindow button, int flag) {
    if (IsClass(button, "button")) win::SetCheck(button, flag != 0 ? 1 : 0);
}

// Only the low 16 bits are kept, the part that holds the control id in the Windows reply.
int WiGetDefButton(WiWindow dialog) { return win::IsWindow(dialog) ? (win::DefaultId(dialog) & 0xffff) : 0; }

void WiSetDefButton(WiWindow dialog, WiWindow control) {
    if (!win::IsWindow(dialog) || !win::IsWindow(control)) return;
    int id = win::IdOf(control);
    if (win::DefaultId(dialog) == id) return;
    // the layer moves the default-button look from the old default to the new one
    win::SetDefaultId(dialog, id);
}

WiWindow WiTipCreate(std::intptr_t, WiWindow owner, int always, int no_prefix_off) {
    // The last argument is turned round: 0 passes true and any other value passes false. The
    // instance is accepted but not used.
    return win::TipCreate(owner, always != 0, no_prefix_off == 0);
}

void WiTipAdd(WiWindow tooltip, WiWindow parent, WiWindow control, WiTextIn text, int centre) {
    if (!win::IsWindow(tooltip) || !win::IsWindow(control)) return;
    (void)parent;
    // The separate flag tells a missing text from an empty one, since both arrive as an empty
    // string.
    win::TipAdd(tooltip, control, text ? *text : std::string_view(), !text, centre != 0);
}

// ----- bitmaps -----

void WiBlit(win::DcId dc, int x, int y, int width, int height, win::BitmapId bitmap, win::RasterOp op) {
    if (!win::BitmapRaster(bitmap)) return;
    win::DcId mem = win::CreateMemoryDc();
    win::SelectBitmap(mem, bitmap);
    win::BlockCopy(dc, x, y, width, height, mem, 0, 0, op);
    win::DeleteDc(mem);
}

void WiBitmapSize(win::BitmapId bitmap, int& width, int& height) { win::BitmapSize(bitmap, width, height); }

int WiDrawButtonBitmap(const win::DrawItem& item, int width, int height, win::BitmapId up, win::BitmapId down) {
    if (item.action == win::kDrawFocus) return 1;
    if (item.action != win::kDrawEntire && item.action != win::kDrawSelect) return 0;
    win::BitmapId bitmap = (item.selected && down) ? down : up;
    // The answer is 1 even when the chosen bitmap has no raster and WiBlit draws nothing.
    WiBlit(item.dc, item.rect.left, item.rect.top, width, height, bitmap, win::kRopCopy);
    return 1;
}

void WiSetInstance(std::intptr_t instance) { W().instance = instance; }
std::intptr_t WiInstance() { return W().instance; }

}  // namespace quillane
