// graphics/vecdrv/cgm/cgmprim.cpp: the CGM driver's transformation into VDC, the collection of
// moves and draws into POLYLINE and POLYGON point lists, CIRCLE, CIRCULAR ARC CENTRE and
// CELL ARRAY.
#include <algorithm>
#include <cmath>

#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"

namespace quillane {

namespace cgm_detail {

namespace {

// Scales library coordinates into VDC and turns the moves and draws into CGM elements. MovePoint
// transforms each point and either sets the pen, end or centre in the shared State or passes the
// point to Draw, which collects it in State's xs and ys. CGMPLN writes the collected points as one
// element and asks for a new line. CGMCIR and CGMCEL flush the pending polyline first, so that
// elements keep the order of drawing. While a polygon is open, points only accumulate and
// FlushPending leaves them alone.
constexpr std::int32_t kLinePoints = 128;

void Store(float x, float y) {
    State& s = S();
    const auto at = static_cast<std::size_t>(s.point_count);
    if (at >= s.xs.size()) {
        // Capacity goes 128, 256, 512 and so on, so a polygon may have more vertices than one
        // polyline holds; point_count, not the vector size, tells how many entries are valid.
        const std::size_t grown = std::max<std::size_t>(kLinePoints, 2 * s.xs.size());
        s.xs.resize(grown);
        s.ys.resize(grown);
    }
    s.xs[at] = x;
    s.ys[at] = y;
    ++s.point_count;
}

void Draw(float x, float y) {
    State& s = S();
    if (s.polygon_open) {
        Store(x, y);
        s.pen_x = x;
        s.pen_y = y;
        return;
    }
    AttributeCache& c = s.cache;
    if (c.line_colour != s.colour || std::fabs(c.line_width - s.line_width) > 0.00001f) {
        // The pending points belong to the old colour and width, so they go out before the new
        // attributes; CGMPLN then sets new_line, and the line resumes from the pen below.
        FlushPending();
        CGMATT("IPLCOL", s.colour);
        CGMATT("CLWIDT", 0);
    }
    if (s.library_line_type == 2) {   // a dot at every drawn point
        FlushPending();
        CGMATT("IPLTYP", 1);
        s.point_count = 0;
        Store(x, y);
        Store(x, y);
        CGMPLN();
        s.pen_x = x;
        s.pen_y = y;
        s.new_line = 0;
        return;
    }
    // A full line is written here and restarted from the pen by the new_line branch, so
    // neighbouring polylines share a vertex: 131 points become 128 and 4.
    if (s.point_count >= kLinePoints) CGMPLN();
    if (c.line_type != s.cgm_line_type) {
        FlushPending();
        CGMATT("IPLTYP", s.cgm_line_type);
    }
    if (s.new_line > 0) {
        FlushPending();
        s.point_count = 0;
        Store(s.pen_x, s.pen_y);
    }
    Store(x, y);
    s.new_line = 0;
    s.pen_x = x;
    s.pen_y = y;
}

}  // namespace

void ComputeTransformation() {
    State& s = S();
    for (int axis = 0; axis < 2; ++axis) {
        // Each pair holds an extent, then an origin. Source extent 2 and origin 1 onto target
        // extent 1 and origin 0, drawing size 1, give scale 0.5 and offset -0.5, so 1 maps to 0
        // and 3 to 1. The source extent must not be zero.
        const float scale = s.target[2 * axis] / s.source[2 * axis] * s.drawing;
        s.transformation[axis] = scale;
        s.transformation[2 + axis] = s.target[2 * axis + 1] * s.drawing - s.source[2 * axis + 1] * scale +
                                     (axis == 0 ? s.margin_x : 0.0f);
    }
    s.transformation_valid = true;
}

void FlushPending() {
    const State& s = S();
    if (!s.polygon_open && s.point_count > 1) CGMPLN();
}

void MovePoint(std::int32_t subtype, float x, float y) {
    State& s = S();
    const auto& t = s.transformation;
    const float px = x * t[0] + t[2];
    const float py = y * t[1] + t[3];
    switch (subtype) {
        case 0: case 1: case 2:
            s.pen_x = px;
            s.pen_y = py;
            // Nothing is written yet: the pending line stays in the buffer until the next Draw or
            // element flushes it.
            s.new_line = 2;
            break;
        case 3: Draw(px, py); break;
        case 5: s.end_x = px; s.end_y = py; break;
        case 9: s.centre_x = px; s.centre_y = py; break;
        default: break;
    }
}

void SolidPolyline(const float* x, const float* y, std::int32_t n) {
    State& s = S();
    // An open polygon keeps its vertices in the same buffer, which the reset below would discard.
    if (n < 2 || s.polygon_open) return;
    FlushPending();
    AttributeCache& c = s.cache;
    if (c.line_colour != s.colour) CGMATT("IPLCOL", s.colour);
    if (c.line_type != 1) CGMATT("IPLTYP", 1);
    s.point_count = 0;
    for (std::int32_t i = 0; i < n; ++i) Store(x[i], y[i]);
    CGMPLN();
}

void CGMPLN() {
    State& s = S();
    const std::int32_t n = s.point_count;
    CGMELM(4, s.polygon_open ? 7 : 1);
    // Two coordinates of 4 bytes each per point.
    SetLengthInAdvance(8 * n);
    const float* x = s.xs.data();
    const float* y = s.ys.data();
    if (s.encoding == 2) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (i == 0) {
                CGMPAR(x[0]);
                CGMPAR(y[0]);
            } else {
                CGMPAR(x[i] - x[i - 1]);
                CGMPAR(y[i] - y[i - 1]);
            }
            WritePoint();
        }
    } else {
        for (std::int32_t i = 0; i < n; ++i) {
            NextItem(8);
            Point(x[i], y[i]);
            WritePoint();
        }
    }
    CGMEND();
    s.point_count = 0;
    s.new_line = 2;
}

void CGMCIR(std::int32_t direction) {
    State& s = S();
    const float sx = s.pen_x, sy = s.pen_y, ex = s.end_x, ey = s.end_y;
    const float mx = s.centre_x, my = s.centre_y;
    const float r = std::sqrt((sx - mx) * (sx - mx) + (sy - my) * (sy - my));
    FlushPending();
    if (std::fabs(sx - ex) <= 0.00001f && std::fabs(sy - ey) <= 0.00001f) {
        CGMATT("IFACI", s.colour);
        CGMATT("IFAIS", 1);
        CGMELM(4, 12);
        Point(mx, my);
        CGMPAR(r);
    } else {
        CGMATT("IPLTYP", s.cgm_line_type);
        CGMATT("IPLCOL", s.colour);
        CGMATT("CLWIDT", 0);
        CGMELM(4, 15);
        Point(mx, my);
        // The element's arc runs in the positive direction from its first vector to its second, so
        // direction 1 swaps the two ends.
        if (direction == 1) {
            Point(ex - mx, ey - my);
            Point(sx - mx, sy - my);
        } else {
            Point(sx - mx, sy - my);
            Point(ex - mx, ey - my);
        }
        CGMPAR(r);
    }
    CGMEND();
    s.pen_x = ex;
    s.pen_y = ey;
    s.new_line = 2;
}

void CGMCEL(std::int32_t column, std::int32_t row, const std::int32_t* cells, std::int32_t n) {
    State& s = S();
    if (n < 1) return;
    FlushPending();
    if (s.encoding != 4 && static_cast<std::int32_t>(s.buffer.size()) - s.fill < 34) WriteOut();
    const float px = static_cast<float>(column) * s.cell_x;
    const float py = static_cast<float>(row) * s.cell_y;
    const float rx = px + static_cast<float>(n) * s.cell_x;
    CGMELM(4, 9);
    // Three corners take 24 bytes, the four integers 8, and each cell 2.
    SetLengthInAdvance(2 * n + 32);
    NextItem(32);
    Point(px, py);
    Point(rx, py - s.cell_y);
    Point(rx, py);
    const std::int32_t counts[2] = {n, 1};
    CGMINT(counts, 2);
    if (s.encoding == 2) {
        const std::int32_t zeros[2] = {0, 0};
        CGMINT(zeros, 2);
    } else if (s.encoding == 3) {
        const std::int32_t mode[2] = {0, 1};
        CGMINT(mode, 2);
    } else {
        OneInteger(0);
    }
    WriteCells(cells, n);
    CGMEND();
}

}  // namespace cgm_detail

}  // namespace quillane
