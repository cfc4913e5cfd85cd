// graphics/devices/windows/wincmd.cpp: the screen-window driver's command execution: window
// commands, the transformation, points gathered into polylines of up to 200 points and into
// areas, hardware text, markers, attributes and page ends, colours and pixel rows, picture start
// and end, and the drawing modes.
#include <algorithm>
#include <cmath>

#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/wslayer.h"

namespace quillane {
namespace windrv_detail {

// A lone buffered point stays where it is and pen_up keeps its value; with two or more points
// WINFLS empties the buffer and sets pen_up to 2. WINTXT relies on this: its pen_up of 1 survives
// the flush when nothing drawable is buffered.
void FlushPoints() {
    if (Drv().bx.size() >= 2) WINFLS();
}

}  // namespace windrv_detail

using namespace windrv_detail;

namespace {

// Marker strokes: draw flag x 64 + x x 8 + y on a 0-4 grid centred on (2, 2).
constexpr std::int32_t kM = 0, kD = 64;
// G(64, 4, 2) is 64 + 32 + 2 = 98; WINMRK takes x back from bits 3 to 5 and y from bits 0 to 2,
// and treats values below 64 as moves.
constexpr std::int32_t G(std::int32_t draw, std::int32_t x, std::int32_t y) { return draw + 8 * x + y; }
// WINMRK picks a table by marker number. Tables 3 and 4, the upright and the diagonal cross, are
// drawn over each other for numbers from 8 up, so their places matter.
const std::vector<std::int32_t> kStrokes[8] = {
    {G(kM, 1, 1), G(kD, 1, 3), G(kD, 3, 3), G(kD, 3, 1), G(kD, 1, 1)},
    {G(kM, 0, 0), G(kD, 4, 0), G(kD, 2, 4), G(kD, 0, 0)},
    {G(kM, 2, 0), G(kD, 4, 4), G(kD, 0, 4), G(kD, 2, 0)},
    {G(kM, 2, 0), G(kD, 2, 4), G(kM, 0, 2), G(kD, 4, 2)},
    {G(kM, 0, 0), G(kD, 4, 4), G(kM, 0, 4), G(kD, 4, 0)},
    {G(kM, 0, 0), G(kD, 4, 0), G(kD, 4, 4), G(kD, 0, 4), G(kD, 0, 0)},
    {G(kM, 2, 0), G(kD, 4, 2), G(kD, 2, 4), G(kD, 0, 2), G(kD, 2, 0)},
    {G(kM, 1, 0), G(kD, 3, 0), G(kD, 4, 1), G(kD, 4, 3), G(kD, 3, 4), G(kD, 1, 4), G(kD, 0, 3), G(kD, 0, 1),
     G(kD, 1, 0)},
};

// National replacements of # $ @ [ \ ] ^ ` { | } ~ for sets 2 to 11.
constexpr unsigned char kNationalFrom[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Rows are charset - 2 and columns run parallel to kNationalFrom: with charset 3, character 91 is
// column 3 of row 1 and becomes 196. Attribute limits the charset to 11, which keeps the row
// within 0 to 9.
constexpr unsigned char kNational[10][12] = {
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},   {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},  {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},     {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126}, {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},  {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
};

float Real(const std::int32_t* b, int word) { return VxWordReal(b[word]); }

// Gives null for a number out of range as well as for a free record (mode 0), so callers can pass
// command operands, or a prepared of 0, without testing them first.
WindowRecord* Open(std::int32_t n) {
    if (n < 1 || n > kWindows) return nullptr;
    WindowRecord& w = Drv().windows[static_cast<std::size_t>(n)];
    return w.mode != 0 ? &w : nullptr;
}

// Starts the point buffer again at the current position and (x, y) with the current attributes.
void Restart(std::int32_t x, std::int32_t y) {
    DriverState& s = Drv();
    // s.x and s.y must still hold the old position here, which is why Draw updates them only at
    // its end. Two points are stored at once, so the buffer can be flushed straight away.
    s.bx.assign({Pixel(s.x), x});
    s.by.assign({Pixel(s.y), y});
    // The attributes are copied because WINFLS sends the points with these, not with the values
    // current at flush time; Draw compares against them to notice a change.
    s.battr = {s.colour, s.style, s.width};
}

// Adds a segment from the current position to a point already in device coordinates. Within an
// area the point only joins the outline; otherwise it extends the buffered polyline if attributes
// and pen allow, or the buffer is sent and begun again.
void Draw(float fx, float fy) {
    DriverState& s = Drv();
    s.page_empty = false;
    const std::int32_t x = Pixel(fx), y = Pixel(fy);
    if (s.fill != 0) {
        s.ax.push_back(x);
        s.ay.push_back(y);
    } else if (s.battr[0] == s.colour && s.battr[2] == s.width) {
        // A full buffer is sent and restarted at the last position, so the next polyline begins
        // where this one ended and the line shows no gap.
        if (s.bx.size() >= static_cast<std::size_t>(kBufferPoints)) {
            WINFLS();
            Restart(x, y);
        } else if (s.battr[1] == s.style && s.pen_up == 0) {
            s.bx.push_back(x);
            s.by.push_back(y);
        } else {
            // A changed style or a lifted pen (1 after text, 2 after a move or flush) ends the
            // polyline; joining the point on would draw a line across the gap.
            FlushPoints();
            Restart(x, y);
        }
    } else if (s.bx.size() < 2) {
        s.battr = {s.colour, s.style, s.width};
        if (s.pen_up == 0) {
            s.bx.push_back(x);
            s.by.push_back(y);
        } else {
            Restart(x, y);
        }
    } else {
        WINFLS();
        Restart(x, y);
    }
    // Inside an area pen_up is left alone; FillCommand sets it to 2 when the area ends.
    if (s.fill == 0) s.pen_up = 0;
    s.x = fx;
    s.y = fy;
}

// Clears every open window that was drawn on since its preparation; all become unprepared.
void ClearWindows() {
    DriverState& s = Drv();
    // Points still buffered belong to the old page, so they go out before the windows are cleared.
    FlushPoints();
    for (std::int32_t n = 1; n <= kWindows; ++n) {
        WindowRecord& w = s.windows[static_cast<std::size_t>(n)];
        if (w.mode == 0) continue;
        if (!w.unprepared) WSCLRW(n);
        w.unprepared = true;
    }
}

// Buffered points are sent while the windows still exist, and what remains is dropped so that no
// point carries over. Window 1 stays on the screen when keep_window is 1, yet its record is reset
// like the others and it counts as not open afterwards.
void CloseAll() {
    DriverState& s = Drv();
    FlushPoints();
    s.bx.clear();
    s.by.clear();
    for (std::int32_t n = 1; n <= kWindows; ++n) {
        WindowRecord& w = s.windows[static_cast<std::size_t>(n)];
        if (w.mode == 1 || w.mode == 3) {
            WSWCTL(1, n, n == 1 && s.keep_window == 1 ? 0 : 1, 0);
        } else if (w.mode != 0) {
            WSWCTL(1, n, 0, 0);   // children go with their parents, adopted windows stay
        }
    }
    for (WindowRecord& w : s.windows) w = WindowRecord{};
    s.prepared = 0;
    s.current = 1;
    WSDFNT();
}

// Closes a window together with its children, their children and so on. The records are reset
// last, since the search needs their parents and the closing call needs the mode of window n.
void CloseWindow(std::int32_t n) {
    DriverState& s = Drv();
    FlushPoints();
    std::vector<std::int32_t> closed{n};
    // The list grows while it is walked, which finds deeper levels: if 3 is a child of 2 and 5 of
    // 3, closing 2 gives 2, 3, 5, released as 5, 3, 2. The search for k in the list also ends the
    // walk if parents form a ring.
    for (std::size_t i = 0; i < closed.size(); ++i)
        for (std::int32_t k = 1; k <= kWindows; ++k) {
            const WindowRecord& w = s.windows[static_cast<std::size_t>(k)];
            if (w.mode == 2 && w.parent == closed[i] && std::find(closed.begin(), closed.end(), k) == closed.end())
                closed.push_back(k);
        }
    // The descendants lose their buffers first; their windows go with the window destroyed.
    for (std::size_t i = closed.size(); i-- > 1;) WSWCTL(1, closed[i], 0, 0);
    WSWCTL(1, n, s.windows[static_cast<std::size_t>(n)].mode == 4 ? 0 : 1, 0);
    for (std::int32_t k : closed) {
        s.windows[static_cast<std::size_t>(k)] = WindowRecord{};
        // No closed number may stay behind as prepared or current: 0 means no window is prepared,
        // and current falls back to 1.
        if (s.prepared == k) s.prepared = 0;
        if (s.current == k) s.current = 1;
        if (!s.follow_current) s.input_list.erase(std::remove(s.input_list.begin(), s.input_list.end(), k), s.input_list.end());
    }
}

// Checks in order the operand count, the window number and that the window is open; sub 0, which
// opens one, skips the last. Too few operands are ignored silently, while the other failures of
// subs 0 to 9 set s.error.
void WindowCommand(const std::int32_t* b, std::int32_t words, std::int32_t sub, std::int32_t n) {
    DriverState& s = Drv();
    // Operands needed after the command word, by sub: 7 needs four, b[2] to b[5], so words must be
    // at least 5.
    static constexpr std::int32_t kOperands[10] = {2, 0, 0, 0, 1, 0, 1, 4, 3, 2};
    if (sub < 10 && words - 1 < kOperands[sub]) return;
    if (n < 1 || n > kWindows) {
        s.error = kWinBadNumber;
        return;
    }
    WindowRecord* w = Open(n);
    if (sub != 0 && !w) {
        if (sub < 10) s.error = kWinNotOpen;
        return;
    }
    switch (sub) {
    case 0:
        if (w) {
            s.error = kWinAlreadyOpen;
        } else if (b[2] == 2 && !Open(b[3])) {
            s.error = kWinBadParent;
        } else {
            WINOPW(n, b[2], b[3]);
        }
        return;
    case 1:
        if (n == 1) {
            s.error = kWinFirstWindow;
        } else {
            CloseWindow(n);
        }
        return;
    case 2:
        if (!w->unprepared) WSCLRW(n);
        w->unprepared = true;
        return;
    case 3: s.current = n; return;
    case 4:
        if (b[2] != 0) {
            WSWCTL(4, n, 1, 0);
        } else {
            WSWCTL(4, n, 0, w->mode == 1 ? 1 : 0);
        }
        return;
    case 6:
        if (b[2] != 0) WSWCTL(6, n, 1, 0);
        return;
    case 7:
    case 8: {
        if (w->mode == 4) {
            s.error = kWinAdopted;
            return;
        }
        // Extents are one less than the size in pixels. They start as the screen's and are
        // replaced by the parent's when the window has one.
        std::int32_t pw1 = s.screen_width1, ph1 = s.screen_height1, px = 0, py = 0;
        if (w->parent != 0) WINEXT(w->parent, 1, pw1, ph1, px, py);
        std::int64_t a = b[2], c = b[3];
        // With b[4] zero the operands are percentages of the shorter side: on a 1280 by 1024
        // screen 50 gives 50 * 1023 / 100 = 511. The 64-bit arithmetic keeps large operands from
        // overflowing.
        if (b[4] == 0) {
            const std::int64_t side = std::min(pw1, ph1);
            a = a * side / 100;
            c = c * side / 100;
        }
        if (sub == 7) {
            std::int32_t ww1 = 0, wh1 = 0, x = 0, y = 0;
            WINEXT(n, 1, ww1, wh1, x, y);
            // The operands are distances from a corner: 1 is bottom left, 2 bottom right, 3 top
            // right, anything else top left. With ph1 1023, wh1 79 and c 20, corner 1 gives top
            // 1023 - 20 - 79 = 924.
            const std::int32_t corner = b[5];
            std::int64_t left = a, top = c;
            if (corner == 1 || corner == 2) top = std::int64_t{ph1} - c - wh1;
            if (corner == 2 || corner == 3) left = std::int64_t{pw1} - a - ww1;
            a = left;
            c = top;
        }
        auto word = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -1000000000, 1000000000)); };
        WSWCTL(sub, n, word(a), word(c));
        return;
    }
    case 9:
        if (w->mode == 1) {
            // A window in mode 1 can't be given a parent. Otherwise b[3] tells whether b[2] is a
            // window number of this driver (zero, mode 2) or not (mode 3, stored negated).
            // CloseWindow follows mode 2 only, so a window in mode 3 isn't closed along with
            // another.
            s.error = kWinTopLevel;
        } else if (b[3] != 0) {
            w->mode = 3;
            w->parent = -b[2];
            WSWCTL(9, n, b[2], b[3]);
        } else if (!Open(b[2])) {
            s.error = kWinBadNewParent;
        } else {
            w->mode = 2;
            w->parent = b[2];
            WSWCTL(9, n, b[2], b[3]);
        }
        return;
    default: return;
    }
}

// Half the marker size in pixels for a size of SIZE normalised units; below 0.5 mm it is 2.5 mm.
std::int32_t MarkerHalf(float size) {
    DriverState& s = Drv();
    const WindowRecord* w = Open(s.prepared ? s.prepared : s.current);
    const float f = static_cast<float>(w ? w->scale : 1);
    const float mm_per_pixel = static_cast<float>(s.screen_mm) / static_cast<float>(s.screen_width1 + 1);
    const float mm_per_unit = mm_per_pixel * f;
    float mm = size * mm_per_unit;
    if (mm < 0.5f) mm = 2.5f;
    return Pixel(mm / mm_per_unit * f) / 2;
}

void Transformation(const std::int32_t* b, std::int32_t words, std::int32_t sub) {
    DriverState& s = Drv();
    switch (sub) {
    case 4:
        if (words >= 2) s.alignment = Real(b, 2);
        return;
    case 6:
        // Converted to pixels now, with the scale of the window prepared or current at this
        // moment; a later change of window does not convert it again.
        if (words >= 2) s.marker = MarkerHalf(Real(b, 2));
        return;
    case 7:
        if (words < 3) return;
        s.spacing_factor = Real(b, 2);
        s.height_factor = Real(b, 3);
        return;
    case 8:
    case 9:
    case 10:
    case 11: {
        if (words < 5) return;
        const float box[4] = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
        // Subs 8 and 9 store the target box and leave the factors stale until the next kind 3 or
        // 4; subs 10 and 11 store the source box and recompute at once, so a target is best sent
        // before its source.
        WINTRF(box, sub <= 9 ? 2 : 1);
        if (sub >= 10) WINTRF(box, 4);
        return;
    }
    default: return;
    }
}

// Transforms a point and uses it by sub: 0 to 2 move, 3 draws, 5 and 9 set the corners c1 and c2
// from which WINTXT takes base line and height.
void Point(const std::int32_t* b, std::int32_t words, std::int32_t sub) {
    DriverState& s = Drv();
    if (words < 3) return;
    const float x = Real(b, 2) * s.sx + s.tx, y = Real(b, 3) * s.sy + s.ty;
    if (sub == 5) {
        s.c1x = x;
        s.c1y = y;
    } else if (sub == 9) {
        s.c2x = x;
        s.c2y = y;
    } else if (sub <= 2) {
        // A move sends nothing: pen_up of 2 makes the next Draw start a new polyline here. Within
        // an area a move changes the position but adds no outline point.
        if (s.fill == 0) s.pen_up = 2;
        s.x = x;
        s.y = y;
    } else if (sub == 3) {
        Draw(x, y);
    }
}

// An open area is ended and filled by whatever value comes, even one that would otherwise start an
// area; v matters only when none is open.
void FillCommand(std::int32_t v) {
    DriverState& s = Drv();
    if (s.fill != 0) {
        s.page_empty = false;
        s.ops->fill(s.ax.data(), s.ay.data(), static_cast<std::int32_t>(s.ax.size()), s.colour, s.fill == 1 ? 1 : 0);
        s.ax.clear();
        s.ay.clear();
        s.fill = 0;
        s.pen_up = 2;
        return;
    }
    if (v == 0) return;
    std::int32_t style = 0;
    if (v == 2) {
        style = 0;
    } else if (v == 1 || s.drawing_mode != 0) {
        style = 1;
    } else if (v >= 128) {
        // Patterns count in blocks of 128: v 130 with pattern_base 2 gives 386, kept if
        // pattern_limit is at least 259. Beyond the limit the style is 0, no area opens and the
        // outline is drawn as plain lines.
        const std::int64_t p = std::int64_t{v} + std::int64_t{128} * s.pattern_base;
        style = p > std::int64_t{s.pattern_limit} + 127 ? 0 : static_cast<std::int32_t>(p);
    }
    FlushPoints();
    if (style > 0) {
        s.page_empty = false;
        s.fill = style;
        s.ax.clear();
        s.ay.clear();
    }
}

void Attribute(std::int32_t sub, std::int32_t v) {
    DriverState& s = Drv();
    switch (sub) {
    case 0:
        FlushPoints();
        s.page_empty = false;
        // After a printer's page break the size is unset (-1) until the next size command.
        WINMRK(v, Pixel(s.x), Pixel(s.y), s.marker >= 0 ? s.marker : MarkerHalf(0));
        s.pen_up = 2;
        return;
    case 1: s.style = v <= 10 ? v : 1; return;
    case 2: {
        // Steps of 25.5 beginning at 140.75: v 140 gives 1, stored as 0, v 141 gives 2 and v 167
        // gives 3.
        const std::int32_t w = static_cast<std::int32_t>(std::trunc((static_cast<double>(v) - 115.25) / 25.5)) + 1;
        s.width = w <= 1 ? 0 : w;
        return;
    }
    case 4:
        // On a printer every value asks for a new page; on the screen values below 255 clear the
        // windows and 255 or more closes them all.
        if (s.printer) {
            s.ops->new_page(v);
        } else if (v < 255) {
            ClearWindows();
        } else {
            CloseAll();
        }
        return;
    case 8:
    case 9:
        FlushPoints();
        s.x = s.c1x;
        s.y = s.c1y;
        return;
    case 11: FillCommand(v); return;
    // The upper limit protects the row index into kNational; charsets of 1 or less leave the text
    // unchanged in WINTXT.
    case 12: s.charset = std::min(v, 11); return;
    case 13: s.font = v >= 0 && v <= 15 ? v : 0; return;
    default: return;
    }
}

void Colour(const std::int32_t* b, std::int32_t words, std::int32_t sub) {
    DriverState& s = Drv();
    switch (sub) {
    case 0:
        // In the drawing modes the colour was settled by PictureStart, so colour commands inside
        // the picture are ignored.
        if (words < 2 || s.drawing_mode != 0) return;
        s.colour = b[2] > s.max_colour ? 1 : b[2];
        return;
    case 1: {
        if (words < 2) return;
        // Three words per colour from b[3] on: words of 8 gives two entries.
        const std::int32_t first = b[2], n = (words - 2) / 3;
        if (first < 0 || first > s.max_colour || s.max_colour == 1 || n <= 0) return;
        FlushPoints();
        // Entries past the table's end are cut off: first 14 with 4 entries and max_colour 15 sets
        // just 14 and 15.
        const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{first} + n - 1, s.max_colour));
        s.ops->colours(first, b + 3, last - first + 1);
        return;
    }
    case 6: {
        if (words < 3) return;
        const std::int32_t x = b[2], y = b[3], n = words - 3;
        FlushPoints();
        if (n <= 0) return;
        // In a drawing mode the row's own colours don't count: it becomes one line of n pixels in
        // the background colour, or colour 0 if no window is prepared.
        if (s.drawing_mode != 0) {
            const WindowRecord* w = Open(s.prepared);
            const std::int32_t xs[2] = {x, static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + n - 1, 1000000000))};
            const std::int32_t ys[2] = {y, y};
            const std::int32_t attr[3] = {w ? w->background : 0, 1, 0};
            s.ops->polyline(xs, ys, 2, attr);
            return;
        }
        std::int32_t run[kBufferPoints];
        // Long rows go out in pieces that fit run: 450 pixels become 200, 200 and 50, at x, x +
        // 200 and x + 400. The position is a device pixel and isn't transformed.
        for (std::int32_t done = 0; done < n; done += kBufferPoints) {
            const std::int32_t count = std::min(kBufferPoints, n - done);
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t c = b[4 + done + i];
                run[i] = c > s.max_colour ? 1 : c;
            }
            s.ops->pixels(static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + done, 1000000000)), y, run, count);
        }
        return;
    }
    default: return;
    }
}

// Gives each picture the same start: factors brought up to date, style 1, width 0 and a colour set
// by the drawing mode. Mode 1 draws in the window's background colour, and mode 2 passes the
// forced colour on here.
void PictureStart() {
    DriverState& s = Drv();
    if (!PrepareCurrent(true)) WINTRF(s.source.data(), 3);
    s.style = 1;
    s.width = 0;
    const WindowRecord* w = Open(s.prepared);
    if (s.printer) {
        s.colour = s.drawing_mode != 0 ? 0 : 1;   // the paper's colour, or black
        return;
    }
    s.colour = s.drawing_mode == 1 && w ? w->background : 1;
    if (s.drawing_mode == 2) WSFCOL(2, s.forced);
}

void Opcode13(const std::int32_t* b, std::int32_t words, std::int32_t sub, std::int32_t v) {
    DriverState& s = Drv();
    switch (sub) {
    case 0:
        if (s.printer) {
            s.ops->new_page(0);
        } else {
            ClearWindows();
        }
        return;
    case 1:
        FlushPoints();
        s.page_empty = false;
        PictureStart();
        s.pen_up = 2;
        return;
    case 2:
        // There is one place for saved settings, so a second save replaces the first, while a
        // restore can be repeated. Alignment, spacing factor and transformation are not among
        // them.
        if (v == 1) {
            s.saved = SavedDrawing{s.x, s.y, s.height_factor, s.style, s.width, s.colour, s.marker, s.font, s.charset};
            return;
        }
        FlushPoints();
        s.page_empty = false;
        s.x = s.saved.x;
        s.y = s.saved.y;
        s.height_factor = s.saved.height_factor;
        s.style = s.saved.style;
        s.width = s.saved.width;
        s.colour = s.saved.colour;
        s.marker = s.saved.marker;
        s.font = s.saved.font;
        s.charset = s.saved.charset;
        s.pen_up = 2;
        if (s.current != s.prepared) WSSELW(s.current);
        return;
    case 3:
        s.drawing_mode = v;
        FlushPoints();
        return;
    case 4:
        if (s.printer) return;   // no forced colour on paper
        if (v == 1) {
            if (words < 2) return;
            // The forced colour reaches the window layer at the next PictureStart; until then the
            // mode already makes Colour ignore colour changes.
            s.drawing_mode = 2;
            s.forced = b[2];
        } else {
            s.drawing_mode = 0;
            // Buffered points go out before WSFCOL ends the forced colour, as they were drawn
            // under it.
            FlushPoints();
            s.forced = -1;
            WSFCOL(0, 0);
        }
        return;
    default: return;
    }
}

}  // namespace

// Runs the command in the buffer: b[0] is the word count, b[1] the command word and b[2] on the
// operands. The command word holds opcode, sub and value from the low bits up: 0x312 is opcode 2,
// sub 1, value 3, which closes window 3.
void windrv_detail::ExecuteCommand() {
    DriverState& s = Drv();
    const std::int32_t* b = VxBuffer();
    // Limited so that b[words], the last operand, still lies inside the buffer whatever count it
    // claims.
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    if (words < 1) return;
    const std::int32_t w = b[1];
    const std::int32_t opcode = w & 15, sub = (w >> 4) & 15, v = w >> 8;
    switch (opcode) {
    case 2:
        if (!s.printer) WindowCommand(b, words, sub, v);
        return;
    case 4: Transformation(b, words, sub); return;
    case 5: Point(b, words, sub); return;
    case 7: {
        if (sub != 1) return;
        // Two characters per word, high byte first, so 0x4142 gives 65 and 66; the count can't
        // exceed what the operand words hold.
        const std::int32_t count = std::clamp(v, 0, 2 * (words - 1));
        std::vector<std::int32_t> text(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t word = b[2 + i / 2];
            text[static_cast<std::size_t>(i)] = i % 2 == 0 ? (word >> 8) & 255 : word & 255;
        }
        float width = 0;
        std::int32_t zero = 0;
        WINTXT(text.data(), count, 1, width, zero);
        return;
    }
    case 8: Attribute(sub, v); return;
    // The picture number takes the sub bits too, hence the shift by 4 instead of v.
    case 10: WINPRP(w >> 4); return;
    case 11: Colour(b, words, sub); return;
    case 12:
        if (sub == 1) {
            s.pattern_base = v / 4;
        } else if (sub == 2) {
            // The value is in tenths and cut to whole widths of at most 6: 35 gives 3, while 19
            // gives 1 and is stored as 0.
            const std::int32_t width = std::min(v / 10, 6);
            s.width = width < 2 ? 0 : width;
        }
        return;
    case 13: Opcode13(b, words, sub, v); return;
    default: return;
    }
}

void WINFLS() {
    DriverState& s = Drv();
    if (s.bx.size() >= 2)
        s.ops->polyline(s.bx.data(), s.by.data(), static_cast<std::int32_t>(s.bx.size()), s.battr.data());
    s.bx.clear();
    s.by.clear();
    // The buffer is now empty, so the next Draw has to go through Restart, which puts the current
    // position in as first point.
    s.pen_up = 2;
}

// Kinds 1 and 2 store the source or target box and mark the factors stale; kind 3 computes them if
// stale, kind 4 regardless. Kinds 3 and 4 don't read box. Kind 4 matters when the prepared
// window's scale differs, as valid doesn't track it.
void WINTRF(const float box[4], std::int32_t kind) {
    DriverState& s = Drv();
    if (kind == 1 || kind == 2) {
        std::copy(box, box + 4, (kind == 1 ? s.source : s.target).begin());
        s.valid = false;
        return;
    }
    if (kind == 3 && s.valid) return;
    if (kind != 3 && kind != 4) return;
    const WindowRecord* w = Open(s.prepared);
    const float f = static_cast<float>(w ? w->scale : 1);
    const auto& S = s.source;
    const auto& T = s.target;
    // A box holds x size, x origin, y size, y origin. With S 100, 50, T 200, 10 and f 1, sx is 2
    // and tx is 10.5 - 100 = -89.5, so x 50 lands at 10.5.
    s.sx = T[0] / S[0] * f;
    s.tx = T[1] * f + 0.5f - S[1] * s.sx;
    s.sy = T[2] / S[2] * f;
    s.ty = 0.5f + T[3] * f - S[3] * s.sy;
    s.valid = true;
}

// Sets text along the line from the current position to c1, with c2 giving height and slant. With
// draw other than 1 it only measures: width is returned, but position, pen_up after the flush and
// continuation point stay as they are.
void WINTXT(const std::int32_t* text, std::int32_t count, std::int32_t draw, float& width, std::int32_t& zero) {
    DriverState& s = Drv();
    width = 0;
    zero = 0;
    if (count <= 0) return;
    FlushPoints();
    const float bx = s.c1x - s.x, by = s.c1y - s.y, ux = s.c2x - s.x, uy = s.c2y - s.y;
    // At least 1, so that a base line of no length doesn't lead to a division by zero below.
    const float length = std::max(1.0f, std::hypot(bx, by));
    const float advance = length / static_cast<float>(count);
    const float cross = bx * uy - by * ux;
    // The cross product over the length is the distance of c2 from the base line: base (100, 0)
    // and up (20, 30) give 3000 / 100 = 30. A zero or negative product, a flat or mirrored box,
    // isn't drawn.
    const float height = cross / length * s.height_factor;
    // The anchor: where the last text ended, else the position shifted along the base line.
    float ax = s.x, ay = s.y;
    if (s.pen_up == 1) {
        ax = s.cont_x;
        ay = s.cont_y;
    } else {
        // With length 100, ten characters, spacing factor 0.8 and alignment 0.5 this is (100 - 10
        // * 0.2) / 100 * 0.5 = 0.49 of the base line.
        const float shift = (length - advance * (1.0f - s.spacing_factor)) / length * s.alignment;
        ax += bx * shift;
        ay += by * shift;
    }
    // Stays at -1 when the base line is shorter than a pixel both ways, which skips the alignment
    // step below.
    float angle = -1.0f;
    if (std::fabs(bx) >= 1.0f || std::fabs(by) >= 1.0f) {
        angle = std::atan2(by, bx) * 180.0f / 3.14159265f;
        if (angle < 0) angle += 360.0f;
        if (angle >= 359.995f) angle = 0;
    }
    const bool drawable = height >= 1.0f && cross >= 1.0f;
    std::int32_t measured = 0;
    if (drawable) {
        const std::int32_t slant = (bx * ux + by * uy) / cross > 0.1f || s.font > 7 ? 1 : 0;
        std::vector<std::int32_t> chars(text, text + count);
        if (s.charset > 1)
            for (std::int32_t& c : chars)
                for (int k = 0; k < 12; ++k)
                    if (c == kNationalFrom[k]) {
                        c = kNational[s.charset - 2][k];
                        break;
                    }
        const std::int32_t tenths = static_cast<std::int32_t>(angle) * 10;
        if (s.pen_up != 1 && s.alignment != 0 && angle >= 0) {
            // The anchor is the aligned point of the string: the text as the font sets it is
            // moved back along its baseline by that fraction of its own width.
            const std::int32_t probe[7] = {Pixel(ax), Pixel(ay), s.colour, s.font, Pixel(height), slant, 0};
            std::int32_t own = 0;
            s.ops->text(chars.data(), count, probe, tenths, 0, own);
            const float r = angle * 3.14159265f / 180.0f;
            ax -= std::cos(r) * s.alignment * static_cast<float>(own);
            ay -= std::sin(r) * s.alignment * static_cast<float>(own);
        }
        const std::int32_t record[7] = {Pixel(ax), Pixel(ay), s.colour, s.font, Pixel(height), slant, 0};
        s.ops->text(chars.data(), count, record, tenths, draw, measured);
        width = static_cast<float>(measured);
    }
    if (draw != 1) return;
    s.page_empty = false;
    // Left-aligned text can be continued: pen_up of 1 makes the next WINTXT start at the measured
    // end instead of the position, which moves to c1 either way.
    if (s.alignment == 0) {
        const float r = angle * 3.14159265f / 180.0f;
        s.pen_up = 1;
        s.cont_x = ax + std::trunc(std::cos(r) * static_cast<float>(measured));
        s.cont_y = ay + std::trunc(std::sin(r) * static_cast<float>(measured));
    } else {
        s.pen_up = 2;
    }
    s.x = s.c1x;
    s.y = s.c1y;
}

// SIZE is the half size, so a grid step is half of it: size 9 gives 4, and at x 100 the marker
// spans 92 to 108. It is drawn in the current colour with style 1 and width 0, whatever the line
// attributes are.
void WINMRK(std::int32_t number, std::int32_t x, std::int32_t y, std::int32_t size) {
    DriverState& s = Drv();
    const std::int32_t c = size / 2;
    const std::int32_t attr[3] = {s.colour, 1, 0};
    auto strokes = [&](const std::vector<std::int32_t>& table) {
        std::vector<std::int32_t> px, py;
        auto out = [&] {
            if (px.size() >= 2) s.ops->polyline(px.data(), py.data(), static_cast<std::int32_t>(px.size()), attr);
            px.clear();
            py.clear();
        };
        for (std::int32_t e : table) {
            // A move ends the stroke gathered so far and begins the next, which lets a cross be
            // two separate polylines.
            if (e < 64) out();
            const std::int32_t gx = (e >> 3) & 7, gy = e & 7;
            px.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{x} + std::int64_t{gx - 2} * c, -1000000000, 1000000000)));
            py.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{y} + std::int64_t{gy - 2} * c, -1000000000, 1000000000)));
        }
        out();
    };
    if (number < 0) number = 0;
    if (number < 8) {
        strokes(kStrokes[number]);
    } else {
        strokes(kStrokes[3]);
        strokes(kStrokes[4]);
    }
}

void WINPRP(std::int32_t mode) {
    DriverState& s = Drv();
    s.picture = mode;
    // Earlier points are sent before PictureStart can prepare another window or change the forced
    // colour; mode 0 or less stops after this flush.
    FlushPoints();
    if (mode >= 1) PictureStart();
}

}  // namespace quillane
