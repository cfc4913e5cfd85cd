// graphics/vecdrv/svg/svgdraw.cpp: the SVG driver's line drawing: polylines and polygon
// outlines as path elements with relative path data, circular arcs as arc segments of the same
// paths, and markers.
#include <algorithm>
#include <cmath>

#include "graphics/vecdrv/svg/svg_state.h"
#include "graphics/vecdrv/svg/svgdrv.h"

namespace quillane::svg_detail {

namespace {

// Most points held before they are written. A full buffer restarts from its last point, so the
// highest index used is 99, inside the 101 entries of px and py.
constexpr std::int32_t kChunk = 100;
// Tested before a chunk is added, so an element can pass it. With full chunks the test sees 0, 100
// and so on up to 500 and keeps the path open; the seventh chunk sees 600, is still written, and
// then closes it.
constexpr std::int32_t kElementPoints = 500;
constexpr double kDegrees = 57.29577951308232;

// Adds a half and cuts the fraction, which is nearest for coordinates from 0 up: 12.5 gives 13.
std::int32_t Round(float v) { return static_cast<std::int32_t>(v + 0.5f); }

void LineEndOver(std::int32_t limit) {
    if (S().line > limit) Put('\n');
}

void Pair(std::int32_t a, std::int32_t b) {
    SvgInt(a);
    Put(' ');
    SvgInt(b);
}

// Leaves the start tag open for WritePending to add the path data. Each optional attribute begins
// by closing the quote of the value before it, so the pieces depend on this order.
void PathHead() {
    State& s = S();
    SvgLit("<path fill=\"none\" stroke=\"#");
    // The colour value without its closing quote: the next piece closes it.
    static const char* hex = "0123456789abcdef";
    for (std::int32_t c : s.table[static_cast<std::size_t>(std::clamp(s.colour_cur, 0, 255))]) {
        Put(hex[(c >> 4) & 15]);
        Put(hex[c & 15]);
    }
    if (s.width_cur != s.d) {
        SvgLit("\" stroke-width=\"");
        SvgReal(s.width_cur, 1);
    }
    if (s.type_cur >= 3) {
        LineEndOver(60);
        SvgLit("\" stroke-dasharray=\"");
        const std::int32_t D = static_cast<std::int32_t>(s.scale_cur * 2.0f * s.u);
        const std::int32_t w = DotLength();
        if (s.type_cur == 3) {
            SvgInt(w);
            Put(',');
            SvgInt(D - w);
        } else if (s.type_cur == 4) {
            SvgInt(D);
            Put(',');
            SvgInt(D);
        } else {
            // Dash, gap, dot, gap. Splitting w into w / 2 and w - w / 2 keeps the period the same
            // for odd and even w: D = 109 and w = 11 give 109, 49, 11, 48, and w = 10 gives 109,
            // 49, 10, 49, both 217 in all.
            SvgInt(D);
            Put(',');
            SvgInt(D / 2 - w / 2);
            Put(',');
            SvgInt(w);
            Put(',');
            SvgInt(D / 2 - w + w / 2);
        }
    }
    if (s.cap == 1 || s.cap == 2) {
        Put('"');
        LineEndOver(60);
        SvgLit(s.cap == 1 ? " stroke-linecap=\"round" : " stroke-linecap=\"square");
    }
    // Closes the linecap value if one was written, otherwise the value before it.
    Put('"');
    LineEndOver(60);
    if (s.join == 1 || s.join == 2) {
        // Miter joins with a limit of 4 are SVG's defaults, so they need no attribute.
        SvgLit(s.join == 1 ? " stroke-linejoin=\"round\"" : " stroke-linejoin=\"bevel\"");
    } else if (s.miter != 4.0f) {
        SvgLit(" stroke-miterlimit=\"");
        SvgReal(s.miter, 2);
        Put('"');
    }
}

// Writes the pending path keeping the element open when the open element has taken at most
// 500 points and the line type is not 2 (dots); returns the element state that follows.
std::int32_t WriteKeepingOpenIfAllowed(std::int32_t open_state) {
    State& s = S();
    // Dots must end their element here: their first position is written without a command letter
    // and relies on the "M" of a fresh element.
    if (s.in_element <= kElementPoints && s.type_cur != 2) {
        WritePending(false);
        return open_state;
    }
    WritePending(true);
    return 0;
}

}  // namespace

// estate selects what precedes the held points: 0 writes a new element's head and "M", 10 only the
// path data's start, 2 a move inside the open path. Other values continue the current subpath, so
// px[0] and py[0] must then repeat the last point written. Device y grows upwards and SVG's
// downwards, hence hdev - y for absolute positions and negated differences for relative ones.
void WritePending(bool end) {
    State& s = S();
    auto& X = s.px;
    auto& Y = s.py;
    const std::int32_t w = DotLength();
    // A solid line of no length becomes a horizontal dash centred on its point: x = 100 with w = 5
    // runs from 98 to 103. This is possible only where the start is still to be written, in states
    // 0 and 2.
    if (s.type_cur == 1 && s.count == 2 && (s.estate == 0 || s.estate == 2) && X[0] == X[1] &&
        Y[0] == Y[1]) {
        X[0] -= w / 2;
        X[1] = X[0] + w;
    }
    if (s.estate == 0) PathHead();
    if (s.estate == 0 || s.estate == 10) {
        LineEndOver(60);
        SvgLit(" d=\"M");
        if (s.type_cur != 2 && s.count >= 1) Pair(X[0], s.hdev - Y[0]);
    } else if (s.estate == 2) {
        LineEndOver(60);
        if (!s.arc_flag) {
            Put('m');
            Pair(X[0] - s.end_x, -(Y[0] - s.end_y));
        } else {
            Put('M');
            Pair(X[0], s.hdev - Y[0]);
        }
    }
    for (std::int32_t j = 1; j < s.count; ++j) {
        const std::int32_t dx = X[j] - X[j - 1];
        const std::int32_t dy = Y[j] - Y[j - 1];
        if (s.type_cur != 2) {
            if (dx == 0) {
                Put('v');
                SvgInt(-dy);
            } else if (dy == 0) {
                Put('h');
                SvgInt(dx);
            } else {
                Put('l');
                Pair(dx, -dy);
            }
        } else {
            if (j == 1) {
                Pair(X[1] - w / 2, s.hdev - Y[1]);
            } else {
                Put('m');
                Pair(dx - w / 2, -dy);
            }
            Put('h');
            SvgInt(w);
            // Records where the dash left the pen, so that the next dx starts there. With w = 5, a
            // dot at 100 runs from 98 to 103 and X becomes 103; for a next point at 120 the move
            // is 17 - 2 = 15, to 118.
            X[j] += w - w / 2;
        }
        LineEndOver(63);
    }
    if (s.count > 0) {
        s.in_element += s.count;
        s.end_x = X[s.count - 1];
        s.end_y = Y[s.count - 1];
    }
    s.count = 0;
    if (end) {
        SvgLit("\" />^");
        s.estate = 0;
        s.in_element = 0;
        s.pen = 2;
    }
}

// Pen 0 extends the held polyline; any other value writes or closes what came before and starts
// anew at lx, ly. The routine does not advance lx and ly itself.
void CollectDraw(float x, float y) {
    State& s = S();
    if (s.pen == 0) {
        if (s.count >= kChunk) {
            // Copied before writing, because a dotted write shifts px. Repeating the point joins
            // the next chunk to this one, whether the element stays open or a new one begins.
            const std::int32_t kx = s.px[kChunk - 1], ky = s.py[kChunk - 1];
            s.estate = WriteKeepingOpenIfAllowed(1);
            s.px[0] = kx;
            s.py[0] = ky;
            s.count = 1;
        }
    } else {
        std::int32_t next = 0;
        // Fewer than two points make no line to write, but an arc leaves its path open and a text
        // its element, so these are closed here.
        if (s.count < 2) {
            if (s.arc_flag) {
                SvgLit("\" />^");
                s.arc_flag = false;
                s.in_element = 0;
            } else if (s.text_flag) {
                SvgLit("^</text>^</g>^");
                s.text_flag = false;
            }
        } else {
            next = WriteKeepingOpenIfAllowed(2);
        }
        s.estate = next;
        if (next == 0) s.in_element = 0;
        s.px[0] = Round(s.lx);
        s.py[0] = Round(s.ly);
        s.count = 1;
    }
    s.px[static_cast<std::size_t>(s.count)] = Round(x);
    s.py[static_cast<std::size_t>(s.count)] = Round(y);
    ++s.count;
    s.pen = 0;
    s.arc_flag = false;
    s.text_flag = false;
}

// Unlike CollectDraw, this never closes the element between chunks, however many points there are,
// so an outline stays one path. State 11 makes WritePending continue without a head or a move.
void CollectVertex(float x, float y) {
    State& s = S();
    if (s.count > kChunk - 1) {
        const std::int32_t kx = s.px[static_cast<std::size_t>(s.count - 1)];
        const std::int32_t ky = s.py[static_cast<std::size_t>(s.count - 1)];
        WritePending(false);
        s.estate = 11;
        s.px[0] = kx;
        s.py[0] = ky;
        s.count = 1;
    }
    s.px[static_cast<std::size_t>(s.count)] = Round(x);
    s.py[static_cast<std::size_t>(s.count)] = Round(y);
    ++s.count;
}

// Draws from lx, ly about the centre x3, y3 to x2, y2, counterclockwise for 0 and clockwise for 1.
// The path up to the arc's start is written first, since the arc command is appended to the same
// path data.
void Arc(std::int32_t v) {
    State& s = S();
    const std::int32_t sx = Round(s.lx), sy = Round(s.ly);
    if (s.pen == 1) {
        EndElement();
        s.px[0] = sx;
        s.py[0] = sy;
        s.count = 1;
        s.estate = 0;
    } else if (s.pen == 2) {
        if (s.count < 2 || s.arc_flag) {
            s.px[0] = sx;
            s.py[0] = sy;
            s.count = 1;
            if (s.estate == 1) s.estate = 2;
        } else {
            WritePending(false);
            s.px[0] = sx;
            s.py[0] = sy;
            s.count = 1;
            s.estate = 2;
        }
    }
    WritePending(false);
    s.estate = 1;

    const double x = static_cast<double>(s.lx) - s.x3;
    const double y = static_cast<double>(s.ly) - s.y3;
    std::int32_t bx = sx, by = sy;
    // A start less than one unit from the centre on both axes draws no arc; the current point then
    // stays where it was.
    if (std::fabs(x) >= 1.0 || std::fabs(y) >= 1.0) {
        const auto r = static_cast<std::int32_t>(std::sqrt(x * x + y * y) + 0.5);
        auto angle = [](double ay, double ax) {
            double a = std::atan2(ay, ax) * kDegrees;
            if (a < 0) a += 360.0;
            if (a > 359.995) a = 0.0;
            return a;
        };
        const double a0 = angle(y, x);
        bool split = false, large = false;
        // An end within 2 units of the start on both axes counts as a full circle. SVG draws
        // nothing for an arc whose ends coincide, so it is split in two.
        if (std::fabs(static_cast<double>(s.x2) - s.lx) <= 2.0 &&
            std::fabs(static_cast<double>(s.y2) - s.ly) <= 2.0) {
            split = large = true;   // a full circle
        } else {
            double a1 = angle(static_cast<double>(s.y2) - s.y3, static_cast<double>(s.x2) - s.x3);
            if (v == 0 && a1 < a0) a1 += 360.0;
            if (v == 1 && a1 > a0) a1 -= 360.0;
            const double delta = std::fabs(a1 - a0);
            if (delta > 181.0) large = true;
            else if (delta >= 179.0) split = true;
        }
        const std::int32_t ex = Round(s.x2), ey = Round(s.y2);
        s.end_x = ex;
        s.end_y = ey;
        LineEndOver(60);
        // Both radii are equal, so the rotation written after them does not alter the curve.
        auto head = [&](const char* letter) {
            SvgLit(letter);
            Pair(r, r);
            Put(' ');
            SvgReal(static_cast<float>(a0), 1);
            Put(' ');
        };
        head(" A");
        if (split) {
            // The split point is a quarter turn from the start: centre 500, 500 and start 600, 500
            // give 500, 600 counterclockwise or 500, 400 clockwise. A full circle thus leaves 270
            // degrees for the second arc, which needs the large flag.
            const double qx = v == 0 ? s.x3 - y : s.x3 + y;
            const double qy = v == 0 ? s.y3 + x : s.y3 - x;
            SvgLit(v == 0 ? "0 0 " : "0 1 ");
            Pair(static_cast<std::int32_t>(qx + 0.5), s.hdev - static_cast<std::int32_t>(qy + 0.5));
            head("A");
        }
        Put(large ? '1' : '0');
        Put(' ');
        Put(v == 1 ? '1' : '0');
        Put(' ');
        Pair(ex, s.hdev - ey);
        s.lx = s.x2;
        s.ly = s.y2;
        bx = ex;
        by = ey;
    }
    // The arc's end becomes the one held point, so a line drawn with pen 0 carries on from it.
    // arc_flag tells later calls that the path is still open although only one point is held.
    s.px[0] = bx;
    s.py[0] = by;
    s.count = 1;
    s.estate = 1;
    s.pen = 0;
    s.arc_flag = true;
}

void Marker(std::int32_t t) {
    static const char* shapes[9] = {"",
                                    "m0 -2l2 4h-4z",
                                    "m0 2l2 -4h -4z",
                                    "m-2 0h4m-2 2v-4",
                                    "m-2 -2l4 4m-4 0l4 -4",
                                    "m-2 -2h4v4h-4z",
                                    "m-2 0l2 2 2 -2 -2 -2z",
                                    "m-1 -2h2l1 1v2l-1 1h-2l-1 -1v-2z",
                                    "m-2 0h4m-2 2v-4m2 0l-4 4m4 0l-4 -4"};
    State& s = S();
    EndElement();
    const std::int32_t x = Round(s.lx);
    const std::int32_t y = s.hdev - Round(s.ly);
    // Types outside 1 to 8 become a filled dot, which also keeps t inside the shapes table.
    if (t < 1 || t > 8) {
        SvgLit("<circle cx=\"");
        SvgInt(x);
        SvgLit("\" cy=\"");
        SvgInt(y);
        SvgLit("\" r=\"");
        SvgReal(s.u, 1);
        SvgLit("\" stroke=\"none\" fill=");
        SvgColour(s.colour_cur);
        SvgLit(" />^");
    } else {
        // A marker before any marker size gets the 3 mm size.
        const float size = s.marker_size > 0.0f ? s.marker_size : 3.0f * s.u;
        // The shapes span 4 units, from -2 to 2, so a quarter of the size scales them to full
        // size. The stroke width is divided by the same scale to come out as d.
        const float scale = 0.25f * size;
        SvgLit("<g transform=\"translate(");
        SvgInt(x);
        Put(',');
        SvgInt(y);
        SvgLit(") scale(");
        SvgReal(scale, 1);
        SvgLit(")\" >^<path fill=\"none\" stroke=");
        SvgColour(s.colour_cur);
        SvgLit(" stroke-width=\"");
        SvgReal(s.d / scale, 1);
        SvgLit("\" d=\"");
        SvgLit(shapes[t]);
        SvgLit("\" />^</g>^");
    }
    s.pen = 2;
}

}  // namespace quillane::svg_detail
