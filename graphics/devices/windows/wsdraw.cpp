// graphics/devices/windows/wsdraw.cpp: the drawing primitives of the graphics windows: polylines
// with styles and widths, filled areas, pixel rows, bitmaps, colours and the forced colour, fonts
// and text, the beep; and the point transformation that the paper's layer shares. Each primitive
// draws on the current window, its back buffer and its recording, in that order.
#include <cmath>
#include <cstdio>
#include <limits>

#include "graphics/devices/windows/ws_state.h"
#include "platform/win/controls.h"

namespace quillane {

using namespace ws_detail;

namespace {

// WSTEXT indexes this table with the text record's font number and turns italic on for entries 8
// to 15, so the eight italic faces must stay in the second half. A number outside 0 to 15 falls
// back to entry 0, upright.
constexpr const char* kFaces[16] = {
    "Courier New",           "Arial",           "Times New Roman",           "Times New Roman",
    "Courier New Bold",      "Arial Bold",      "Times New Roman Bold",      "Times New Roman Bold",
    "Courier New Italic",    "Arial Italic",    "Times New Roman Italic",    "Times New Roman Italic",
    "Courier New Bold Italic", "Arial Bold Italic", "Times New Roman Bold Italic", "Times New Roman Bold Italic",
};

// Callers do their sums in 64 bits and narrow here, so an extreme coordinate sticks at the limit
// instead of wrapping to the other side: 4000000000 becomes 2147483647.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The contexts a primitive draws on: the current window, its back buffer (either may be 0) and
// its recording (0 when none).
struct Contexts {
    win::DcId dcs[2] = {0, 0};
    WsContext recording = 0;
};
// The handles are copied from the target in use, so the same primitive serves the screen and,
// under OnPage, the printer's page, which sets only the first context.
Contexts Current() {
    const Target& t = Ws().target;
    Contexts c;
    c.dcs[0] = t.window_dc;
    c.dcs[1] = t.back_dc;
    c.recording = IsRecording(t.recording) ? t.recording : 0;
    return c;
}

// The height comes from the target rather than the stored page, because the upward y axis is
// flipped against the surface being drawn on.
WsPage CurrentPage() {
    WsPage p = Ws().page;
    p.height = Ws().target.height1;
    return p;
}

// Each point brings its own leading space, as in " (3,4) (5,6)", so callers append the list
// straight after a word or value.
std::string PointList(const std::vector<win::Point>& points) {
    std::string s;
    for (const win::Point& p : points) s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Uses the plain origins, not the anchor ones. A count of zero gives an empty list, which is why
// WSPLIN returns before it calls back().
std::vector<win::Point> Transformed(const std::int32_t* x, const std::int32_t* y, std::int32_t count) {
    std::vector<win::Point> points;
    const WsPage page = CurrentPage();
    for (std::int32_t i = 0; i < count; ++i) points.push_back(WsTransform(page, x[i], y[i], false));
    return points;
}

const char* StyleName(win::PenStyle style) {
    switch (style) {
    case win::PenStyle::kNull: return "none";
    case win::PenStyle::kDot: return "dot";
    case win::PenStyle::kDash: return "dash";
    case win::PenStyle::kDashDot: return "dashdot";
    default: return "solid";
    }
}

}  // namespace

// Turns drawing coordinates, y upwards, into context pixels, y downwards. With origins of 10 and
// height 999, (100,200) becomes (110,789) unturned; with orientation -1 the axes change places and
// it becomes (210,110). ANCHOR, used for text and pixel rows, swaps the two origins on a turned
// page. Nothing is clipped; results are only held to 32 bits.
win::Point WsTransform(const WsPage& page, std::int32_t x, std::int32_t y, bool anchor) {
    const std::int64_t xo = anchor && page.orientation != 0 ? page.yo : page.xo;
    const std::int64_t yo = anchor && page.orientation != 0 ? page.xo : page.yo;
    std::int64_t X = 0, Y = 0;
    if (page.orientation == 1) {
        X = std::int64_t{page.height} - y - xo;
        Y = std::int64_t{page.width} - x - yo;
    } else if (page.orientation == -1) {
        X = xo + y;
        Y = yo + x;
    } else {
        X = xo + x;
        Y = std::int64_t{page.height} - y - yo;
    }
    return {Saturate(X), Saturate(Y)};
}

// The attributes are colour index, style and width factor. Points are transformed once, then the
// same pixels go to each context and into the recording as text.
void WSPLIN(const std::int32_t* x, const std::int32_t* y, std::int32_t count, const std::int32_t attributes[3]) {
    if (count <= 0) return;
    const std::int32_t style = attributes[1];
    win::Pen pen;
    switch (style) {
    case 0: pen.style = win::PenStyle::kNull; break;
    case 3: pen.style = win::PenStyle::kDot; break;
    case 4: pen.style = win::PenStyle::kDash; break;
    case 5: pen.style = win::PenStyle::kDashDot; break;
    default: pen.style = win::PenStyle::kSolid; break;
    }
    // The factor counts line-width units: factor 3 with a unit of 2 gives 6 pixels. Zero and
    // negative factors still give a pen of one pixel.
    pen.width = std::max<std::int32_t>(1, Saturate(std::int64_t{Ws().line_unit} * attributes[2]));
    pen.colour = Colour(Ws().forced >= 0 ? Ws().forced : attributes[0]);
    std::vector<win::Point> points = Transformed(x, y, count);
    // Style 2 draws just the last point, as a solid line from that point to itself.
    if (style == 2) points = {points.back(), points.back()};
    const Contexts c = Current();
    for (win::DcId dc : c.dcs) {
        if (!dc) continue;
        const win::Pen old = win::SetPen(dc, pen);
        if (pen.style == win::PenStyle::kNull) {
            // An invisible line still moves the context's current position to its end, and the
            // recording notes the same move.
            win::MoveTo(dc, points.back());
        } else {
            win::Polyline(dc, points);
        }
        // The context outlives this call, so its former pen goes back for whoever draws next.
        win::SetPen(dc, old);
    }
    if (pen.style == win::PenStyle::kNull) {
        Record(c.recording, "move" + PointList({points.back()}));
    } else {
        Record(c.recording, std::string("polyline ") + StyleName(pen.style) + " width=" + std::to_string(pen.width) +
                                " colour=" + Hex(pen.colour) + PointList(points));
    }
    MarkDrawn();
}

// Colours stay indices here and WSPOLY looks them up. The forced colour replaces the fill; the
// edge follows the fill only when OUTLINE is 1, otherwise it is colour 0, which WPOPEN makes white
// on paper.
void WSFILL(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t colour,
            std::int32_t outline) {
    if (count <= 0) return;
    const std::int32_t fill = Ws().forced >= 0 ? Ws().forced : colour;
    const std::int32_t edge = outline == 1 ? fill : 0;
    const std::vector<win::Point> points = Transformed(x, y, count);
    const Contexts c = Current();
    for (win::DcId dc : c.dcs)
        if (dc) WSPOLY(static_cast<WsContext>(dc), points.data(), count, fill, edge);
    if (c.recording) WSPOLY(c.recording, points.data(), count, fill, edge);
    MarkDrawn();
}

// Takes points already in context pixels, so callers must transform first. The forced colour is
// not consulted here, and the outline is one pixel wide whatever the line-width unit.
void WSPOLY(WsContext context, const win::Point* points, std::int32_t count, std::int32_t fill,
            std::int32_t outline) {
    if (count <= 0) return;
    const std::vector<win::Point> list(points, points + count);
    // A context number may name a recording or a device context, so this test must come before the
    // cast below.
    if (IsRecording(context)) {
        Record(context, "polygon fill=" + Hex(Colour(fill)) + " outline=" + Hex(Colour(outline)) + PointList(list));
        return;
    }
    const auto dc = static_cast<win::DcId>(context);
    const win::Brush old_brush = win::SetBrush(dc, {true, Colour(fill)});
    const win::Pen old_pen = win::SetPen(dc, {win::PenStyle::kSolid, 1, Colour(outline)});
    win::Polygon(dc, list);
    win::SetBrush(dc, old_brush);
    win::SetPen(dc, old_pen);
}

// Builds the row as a temporary bitmap one pixel thick, copies it to each context and deletes it
// at the end.
void WSPATT(std::int32_t x, std::int32_t y, const std::int32_t* colours, std::int32_t count) {
    if (count <= 0) return;
    const WsPage page = CurrentPage();
    win::Point at = WsTransform(page, x, y, true);
    const bool column = page.orientation != 0;
    // A bitmap is placed by its top edge, so the column is moved up by its length: an anchor at
    // row 500 with 20 pixels covers rows 480 to 499.
    if (page.orientation == 1) at.y = Saturate(std::int64_t{at.y} - count);
    const win::BitmapId bitmap = win::CreateBitmap(column ? 1 : count, column ? count : 1, 0);
    const win::Raster* raster = win::BitmapRaster(bitmap);
    if (!raster) return;
    // The colours are written straight into the bitmap's own pixels. As one side is always 1,
    // pixel i has index i whether the strip is a row or a column.
    auto& pixels = const_cast<win::Raster*>(raster)->pixels;
    // Negative values pick the fixed colours; others keep their low byte, so 300 means colour 44
    // and entry 256 cannot be reached from here.
    for (std::int32_t i = 0; i < count; ++i)
        pixels[static_cast<std::size_t>(i)] = colours[i] < 0 ? Colour(colours[i]) : Colour(colours[i] & 0xff);
    const Contexts c = Current();
    for (win::DcId dc : c.dcs)
        if (dc) WSBLIT(static_cast<WsContext>(dc), bitmap, at.x, at.y);
    if (c.recording) WSBLIT(c.recording, bitmap, at.x, at.y);
    win::DeleteBitmap(bitmap);
    MarkDrawn();
}

// The position is the top left corner in context pixels. A recording gets the size and every pixel
// as text, so it does not depend on the bitmap afterwards.
void WSBLIT(WsContext context, std::uint32_t bitmap, std::int32_t x, std::int32_t y) {
    const win::Raster* raster = win::BitmapRaster(bitmap);
    if (!raster) return;
    if (IsRecording(context)) {
        std::string line = "bitmap (" + std::to_string(x) + "," + std::to_string(y) + ") " +
                           std::to_string(raster->width) + "x" + std::to_string(raster->height);
        for (std::uint32_t p : raster->pixels) line += " " + Hex(p);
        Record(context, line);
        return;
    }
    // The block copy reads from a context, so the bitmap is selected into a temporary one. Only
    // that context is deleted; the bitmap remains the caller's, and WSPATT passes the same one
    // again.
    const win::DcId memory = win::CreateMemoryDc();
    win::SelectBitmap(memory, bitmap);
    win::BlockCopy(static_cast<win::DcId>(context), x, y, raster->width, raster->height, memory, 0, 0, win::kRopCopy);
    win::DeleteDc(memory);
}

void WSCOLR(std::int32_t first, const std::int32_t* rgb, std::int32_t count) {
    State& s = Ws();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t index = std::int64_t{first} + i;
        // A skipped index still uses up its triple: FIRST -1 with three colours drops the first
        // and sets entries 0 and 1.
        if (index < 0 || index > 256) continue;
        const std::uint32_t colour = (static_cast<std::uint32_t>(rgb[3 * i] & 0xff) << 16) |
                                     (static_cast<std::uint32_t>(rgb[3 * i + 1] & 0xff) << 8) |
                                     static_cast<std::uint32_t>(rgb[3 * i + 2] & 0xff);
        // The palette has 256 entries and the colour table 257, so index 256 goes into the table
        // alone.
        if (s.palette && index < 256) s.palette_entries[static_cast<std::size_t>(index)] = colour;
        s.colour_table[static_cast<std::size_t>(index)] = colour;
    }
}

// Mode 2 forces one colour on lines, fills and text; other modes lift it. Users test for zero or
// above, so a negative colour forces nothing.
void WSFCOL(std::int32_t mode, std::int32_t colour) { Ws().forced = mode == 2 ? colour : -1; }

// Puts a default font in place without touching the cache keys; a text whose keys differ from them
// replaces it.
void WSFONT() {
    State& s = Ws();
    s.font = win::GraphicsFont{"Courier New", 15, 0, false, false};
    s.have_font = true;
}

void WSDFNT() {
    // Without a font the next text makes one, whatever the cache keys say.
    State& s = Ws();
    s.have_font = false;
    s.font_index = s.font_height = s.font_slant = s.font_angle = -1;
}

// Measures the text in all cases and draws only when DRAW is 1, so WIDTH is set even for a pure
// measurement. The record holds x, y, colour index, font number, half the height, slant and
// alignment in thousandths of the width.
void WSTEXT(const std::int32_t* text, std::int32_t length, const std::int32_t record[7], std::int32_t angle,
            std::int32_t draw, std::int32_t& width) {
    State& s = Ws();
    const WsPage page = CurrentPage();
    const win::Point anchor = WsTransform(page, record[0], record[1], true);
    const std::int32_t font = record[3], height = Saturate(std::int64_t{2} * record[4]), slant = record[5];
    // Angles are tenths of a degree, so a turned page adds or takes off a quarter turn: angle 0
    // with orientation -1 gives -900.
    const std::int32_t effective = Saturate(std::int64_t{angle} + std::int64_t{900} * page.orientation);
    // The font is rebuilt only when a key changes. Slant is a key but does not shape the font;
    // italic comes from the font number.
    if (!s.have_font || font != s.font_index || height != s.font_height || slant != s.font_slant ||
        effective != s.font_angle) {
        s.font_index = font;
        s.font_height = height;
        s.font_slant = slant;
        s.font_angle = effective;
        const bool known = font >= 0 && font < 16;
        s.font = win::GraphicsFont{known ? kFaces[font] : kFaces[0], height, effective, known && font >= 8, false};
        s.have_font = true;
    }
    std::string chars;
    for (std::int32_t i = 0; i < length; ++i) chars += static_cast<char>(text[i] & 0xff);

    const Contexts c = Current();
    const win::DcId measure = c.dcs[0] ? c.dcs[0] : c.dcs[1];
    win::GraphicsFont previous[2];
    for (int i = 0; i < 2; ++i)
        if (c.dcs[i]) previous[i] = win::SetGraphicsFont(c.dcs[i], s.font);
    win::DcId scratch = 0;
    // WPTEXT gets here when no page is open or no printer is set up, as the page then has no
    // context.
    if (!measure) {   // no window to draw on: measure all the same
        scratch = win::CreateMemoryDc();
        win::SetGraphicsFont(scratch, s.font);
    }
    const win::DcId ruler = measure ? measure : scratch;
    const std::int32_t ascent = win::GetGraphicsMetrics(ruler).ascent;
    std::uint32_t colour = 0;
    if (draw == 1) {
        const std::int32_t index = s.forced >= 0 ? s.forced : record[2];
        colour = Colour(index);
        s.text_colour = index;
        for (win::DcId dc : c.dcs)
            if (dc) win::SetTextColour(dc, colour);
    }
    const std::int32_t measured = win::GraphicsTextExtent(ruler, chars).cx;
    const std::int64_t alignment = record[6];
    std::int64_t x = anchor.x, y = anchor.y;
    // On an unturned page, alignment -500 with a width of 80 moves the start 40 pixels left,
    // centring the text on its anchor; 0 leaves it starting there.
    if (page.orientation == 0) x += alignment * measured / 1000;
    y += std::int64_t{page.orientation} * measured * alignment / 1000 - ascent;
    // The ascent taken off above lifts upright text so that its baseline meets the anchor. For
    // turned text that offset must turn too: with ascent 20 at 900, x moves 20 left and y gets its
    // 20 back. Whole degrees are used, so 455 counts as 45.
    if (effective != 0) {
        const double d = (effective / 10) * 3.1415926535 / 180.0;
        x -= static_cast<std::int64_t>(std::trunc(ascent * std::sin(d)));
        y += ascent - static_cast<std::int64_t>(std::trunc(ascent * std::cos(d)));
    }
    const win::Point at{Saturate(x), Saturate(y)};
    if (draw == 1) {
        for (win::DcId dc : c.dcs)
            if (dc) win::TextAt(dc, at, chars);
        // Quotes and backslashes are escaped so that the closing quote of the recorded text stays
        // recognisable.
        std::string quoted;
        for (char ch : chars) quoted += (ch == '"' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
        // Only the fixed part passes through this buffer; the text is appended as a string, so its
        // length is not bound by the 160 characters.
        char head[160];
        std::snprintf(head, sizeof head, "text (%d,%d) font=\"%s\" height=%d turn=%d italic=%d colour=%s \"",
                      at.x, at.y, s.font.face.c_str(), s.font.height, s.font.escapement, s.font.italic ? 1 : 0,
                      Hex(colour).c_str());
        Record(c.recording, head + quoted + "\"");
        MarkDrawn();
    }
    if (c.dcs[0]) win::SetGraphicsFont(c.dcs[0], previous[0]);
    if (scratch) win::DeleteDc(scratch);
    width = measured;
}

void WSBEEP() { win::Beep(0, 0); }

}  // namespace quillane
