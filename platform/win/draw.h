// platform/win/draw.h: drawing on the layer's device contexts: pens and brushes, lines with
// styles and widths, polygons, pixel rows, the inverting mode, focus rectangles, and graphics
// fonts with turned text. Every routine draws into the raster of its device context (raster.h),
// clipped to it, and marks a window's raster changed. Pixel rules, in one place:
// - A point names a pixel; pixel (x, y) has its centre at (x, y). Coordinates may be anything
//   in the 32-bit range: what falls outside the raster is clipped, never wrapped.
// - A segment of width 1 covers one pixel per step along its major axis, from its start up to,
//   but not including, its end, so the segments of one polyline meet without covering a pixel
//   twice. Dash patterns (in pixels, starting "on") run along the whole polyline: dot 3 on,
//   3 off; dash 18 on, 6 off; dash-dot 9 on, 6 off, 3 on, 6 off. Each call starts a pattern.
// - A pen wider than 1 is solid whatever its style: it covers the pixels whose centre lies
//   closer than width / 2 to the path (an even width's path lies half a pixel up and left), so
//   its ends and joins are round and each covered pixel counts once.
// - A polyline of equal points is a dot of the pen's width; repeated points inside a longer one
//   add nothing; a polyline of fewer than 2 points draws nothing.
// - A polygon fills, with alternate (even-odd) filling, the pixels whose centre lies inside it,
//   a centre on a left or top edge inside, on a right or bottom edge outside; then the pen draws
//   its closed outline. Fewer than 3 points draw nothing.
// - In the inverting mode every pixel a line or polygon covers becomes its complement, so
//   drawing the same thing twice restores the raster. Pixel rows and text ignore the mode.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/win/win.h"

namespace quillane::win {

enum class PenStyle : int { kNull = 0, kSolid = 1, kDot = 2, kDash = 3, kDashDot = 4 };
struct Pen {
    PenStyle style = PenStyle::kSolid;
    int width = 1;                 // pixels; below 1 counts as 1
    std::uint32_t colour = 0;      // 0xRRGGBB
    bool operator==(const Pen&) const = default;
};
struct Brush {
    bool solid = true;             // false: polygons are not filled
    std::uint32_t colour = 0xffffff;
    bool operator==(const Brush&) const = default;
};
enum class DrawMode : int { kNormal = 0, kInvert = 1 };

// A graphics font: FACE ("Courier New", "Arial", "Times New Roman", optionally followed by "Bold"
// and "Italic", letter case ignored), HEIGHT the cell height (ascent + descent) in pixels (1 to
// 2048), ESCAPEMENT the turn of the text counter-clockwise in tenths of a degree.
struct GraphicsFont {
    std::string face = "Arial";
    int height = 15;
    int escapement = 0;
    bool italic = false;
    bool bold = false;
    bool operator==(const GraphicsFont&) const = default;
};
struct GraphicsMetrics {
    int ascent = 0, descent = 0;   // ascent + descent = the cell height
};

// The state of a device context. Each setter returns the previous value (the default for a bad
// device context). A new context has a black solid pen of width 1, a white solid brush, black
// text, the normal mode, the current position (0, 0) and the graphics font GraphicsFont{}.
Pen SetPen(DcId dc, const Pen& pen);
Brush SetBrush(DcId dc, const Brush& brush);
std::uint32_t SetTextColour(DcId dc, std::uint32_t colour);
DrawMode SetDrawMode(DcId dc, DrawMode mode);
Point MoveTo(DcId dc, Point to);
Point CurrentPosition(DcId dc);

// Lines and areas: false for a bad device context. Polyline and LineTo leave the current position
// at the last point, whatever the pen (a null pen only moves it).
bool LineTo(DcId dc, Point to);
bool Polyline(DcId dc, std::span<const Point> points);
bool Polygon(DcId dc, std::span<const Point> points);
// A row of pixels (0xRRGGBB each) from START rightwards, or downwards when DOWN.
bool PixelRow(DcId dc, Point start, std::span<const std::uint32_t> colours, bool down = false);
// The dotted outline of RECT (corners taken in either order, right and bottom outside): every
// other pixel of it, those where x + y is even, inverted; drawn twice it is gone.
bool FocusRect(DcId dc, const Rect& rect);

// Text in the graphics font: codes 0 to 255 read as Latin-1, glyphs without smoothing in the text
// colour on a transparent background, the cell's top-left corner at AT, turned about it by the
// escapement. The extent is unturned: the sum of the advances by the cell height.
GraphicsFont SetGraphicsFont(DcId dc, const GraphicsFont& font);
GraphicsMetrics GetGraphicsMetrics(DcId dc);
Size GraphicsTextExtent(DcId dc, std::string_view text);
bool TextAt(DcId dc, Point at, std::string_view text);

// The folders the font files are loaded from (tests point them elsewhere; "" restores the
// defaults /usr/share/fonts/truetype/liberation2 and /usr/share/fonts/truetype/dejavu). A face
// whose file is missing falls back to Liberation Sans, then DejaVu Sans; with neither, one
// warning line goes to standard error and text is measured at 0.6 of the height a character
// and not drawn.
void SetGraphicsFontFolders(const std::string& liberation, const std::string& dejavu);

}  // namespace quillane::win
