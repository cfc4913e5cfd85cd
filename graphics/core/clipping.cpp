// graphics/core/clipping.cpp: clipping to the window in window coordinates: outcodes, the
// segment clipper of the line kernel (with the cut at the eye plane of a perspective), and the
// reentrant polygon clipper that works stage by stage in homogeneous coordinates so that a
// clipped polygon stays closed.
#include <algorithm>
#include <array>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

namespace {

// Cuts lines and polygons to the window limits in the core state. CLPSEG takes a segment as
// divided end points, turns to the homogeneous ends in tpos and point when an end lies at or
// behind the eye, then moves outside ends with OUTCOD and CLPINT. CLPPOL sends polygon vertices,
// one per call, down a chain of stages, one per window limit, and stage 0 puts them out. The
// chain's memory is the single clipper object, so calls for two polygons must not be mixed.
constexpr float kSmallW = 1e-6f;

using Point4 = std::array<float, 4>;

// Polygon clipper state: per stage 1..6 the first and the last point that reached it.
struct ClipperState {
    std::array<Point4, 7> first{};
    std::array<Point4, 7> last{};
    std::array<bool, 7> received{};
    std::int32_t pen = 1;                  // 1 until the first output vertex, then 3
    std::array<float, 3> first_output{};
    std::int32_t stored = 0;
    // 0 sends the vertices as commands, 1 stores them in the out arrays, 2 does both.
    std::int32_t mode = 0;
    float* out_x = nullptr;
    float* out_y = nullptr;
    float* out_z = nullptr;
};
ClipperState clipper;

voxa_detail::PolygonStore polygons;

// Any value other than 2, 0 included, brings in the depth limits.
bool Flat() { return Core().window_dims == 2; }

// Plane of stage 1..6: coordinate index and bound; odd stages are lower limits.
int Coordinate(int stage) { return (stage - 1) / 2; }
// Stage 4, for example, has coordinate (4 - 1) / 2 = 1 and window[3], the upper y limit.
float Bound(int stage) { return Core().window[static_cast<std::size_t>(stage - 1)]; }

void Output(const Point4& h, bool closing) {
    auto& s = Core();
    float p[3];
    for (int k = 0; k < 3; ++k) p[k] = h[static_cast<std::size_t>(k)] / h[3];
    // The closing vertex repeats the saved first output, so the outline ends exactly where it
    // began; the point passed in is ignored.
    if (closing) std::copy_n(clipper.first_output.begin(), 3, p);
    const bool first = clipper.pen == 1;
    if (first) {
        std::copy_n(p, 3, clipper.first_output.begin());
        if (s.line_type_sent != 1) {
            MKCMD(8, 1, 1);
            s.line_type_sent = 1;
        }
    }
    if (clipper.mode == 0 || clipper.mode == 2) CMDOPS(5, first ? 1 : 3, p, 3);
    // Once kPolygonVertices are stored, later vertices are left out of the arrays, though mode 2
    // still draws them.
    if ((clipper.mode == 1 || clipper.mode == 2) && clipper.stored < voxa_detail::kPolygonVertices) {
        const auto i = static_cast<std::size_t>(clipper.stored);
        clipper.out_x[i] = p[0];
        clipper.out_y[i] = p[1];
        clipper.out_z[i] = p[2];
        clipper.stored += 1;
    }
    clipper.pen = 3;
}

// Each stage keeps only its first and last point and hands survivors to the next lower stage, so
// no intermediate vertex list is needed.
void Arrive(int stage, const Point4& p) {
    if (stage == 0) {
        Output(p, false);
        return;
    }
    const auto k = static_cast<std::size_t>(stage);
    if (!clipper.received[k]) {
        clipper.received[k] = true;
        clipper.first[k] = clipper.last[k] = p;
        if (!CLPOUT(p.data(), stage)) Arrive(stage - 1, p);
        return;
    }
    const bool out_last = CLPOUT(clipper.last[k].data(), stage);
    const bool out_now = CLPOUT(p.data(), stage);
    // An edge that crosses the limit yields its cut point first and then p if p is inside, which
    // keeps the vertices in order.
    if (out_last != out_now) {
        Point4 cut{};
        CLPCUT(stage, p.data(), clipper.last[k].data(), cut.data());
        clipper.last[k] = p;
        Arrive(stage - 1, cut);
    } else {
        clipper.last[k] = p;
    }
    if (!out_now) Arrive(stage - 1, p);
}

}  // namespace

voxa_detail::PolygonStore& voxa_detail::Polygons() { return polygons; }

void CLICTL(std::int32_t iclip) {
    if (!ENTCHK(22, -1)) return;
    VxSetArgument(1);
    ARGRNG(iclip, 0, 1);
    if (iclip == 0 || iclip == 1) Core().clipping = iclip == 1;
}

std::int32_t OUTCOD(const float* p) {
    const auto& w = Core().window;
    std::int32_t code = 0;
    if (p[0] < w[0]) code |= 1;
    if (p[0] > w[1]) code |= 2;
    if (p[1] < w[2]) code |= 4;
    if (p[1] > w[3]) code |= 8;
    if (!Flat()) {
        if (p[2] < w[4]) code |= 16;
        if (p[2] > w[5]) code |= 32;
    }
    return code;
}

// Moves p along the line to q onto the limit of the highest bit set in code. q must not be outside
// that same limit; this keeps the divisor from being zero.
void CLPINT(float* p, const float* q, std::int32_t code) {
    int stage = 6;
    while (stage > 1 && (code & (1 << (stage - 1))) == 0) --stage;
    const int e = Coordinate(stage);
    const float bound = Bound(stage);
    const float t = (p[e] - bound) / (p[e] - q[e]);
    for (int c = 0; c < 3; ++c)
        if (c != e) p[c] += (q[c] - p[c]) * t;
    // Set directly rather than interpolated, so rounding cannot leave p outside this limit.
    p[e] = bound;
}

// Returns 4 for an invisible segment, otherwise 1 if the start moved plus 2 if the end moved.
std::int32_t CLPSEG(float* start, float* end) {
    const auto& s = Core();
    bool start_moved = false, end_moved = false;
    if (!Flat()) {
        const Point4& sh = s.tpos;
        const Point4& eh = s.point;
        const float ws = sh[3], we = eh[3];
        const float zmax = s.window[5];
        auto cut = [&](float* target) {
            // t runs from the end towards the start and solves z = zmax * w on the homogeneous
            // line; the divided coordinates are no use when w is near zero or negative.
            const float a = we * zmax - eh[2];
            const float t = a / (sh[2] + a - zmax * ws);
            const float w = we + (ws - we) * t;
            target[0] = (eh[0] + (sh[0] - eh[0]) * t) / w;
            target[1] = (eh[1] + (sh[1] - eh[1]) * t) / w;
            target[2] = zmax;
        };
        if (ws >= kSmallW && we < kSmallW) {
            if (start[2] > zmax) return 4;
            cut(end);
            end_moved = true;
        } else if (ws < kSmallW) {
            if (we < kSmallW || end[2] > zmax) return 4;
            cut(start);
            start_moved = true;
        }
    }
    std::int32_t code_start = OUTCOD(start);
    const std::int32_t code_end = OUTCOD(end);
    if (code_start != 0) {
        for (int pass = 0; pass < 3 && code_start != 0; ++pass) {
            // With limits 0 to 1, a line from (-1, 0.5) to (0.5, 2) has codes 1 and 8. The start
            // moves to (0, 1.5), whose code 8 is shared with the end, so the segment is rejected.
            if ((code_start & code_end) != 0) return 4;
            CLPINT(start, end, code_start);
            code_start = OUTCOD(start);
        }
        start_moved = true;
    }
    if (code_end != 0) {
        std::int32_t code = code_end;
        for (int pass = 0; pass < 3 && code != 0; ++pass) {
            CLPINT(end, start, code);
            code = OUTCOD(end);
        }
        end_moved = true;
    }
    return (start_moved ? 1 : 0) + (end_moved ? 2 : 0);
}

bool CLPOUT(const float* p, std::int32_t stage) {
    // Scaling the limit by w avoids a division before clipping; a point exactly on the limit
    // counts as inside.
    const float bound = Bound(stage) * p[3];
    const float e = p[Coordinate(stage)];
    const bool inside = stage % 2 == 1 ? e >= bound : e <= bound;
    return !inside;
}

void CLPCUT(std::int32_t stage, const float* p, const float* s, float* cut) {
    const int e = Coordinate(stage);
    const float f = Bound(stage);
    const float a = f * p[3] - p[e];
    const float b = f * s[3] - s[e];
    // The points must lie on different sides, so a and b differ. With limit 1, w = 1 and
    // coordinates 2 and 0, a = -1 and b = 1 give t = 0.5.
    const float t = a / (a - b);
    for (int c = 0; c < 3; ++c)
        if (c != e) cut[c] = p[c] + (s[c] - p[c]) * t;
    cut[3] = p[3] + (s[3] - p[3]) * t;
    cut[e] = f * cut[3];
}

// pen 0 starts a polygon, a positive pen adds a vertex and a negative one closes it. Except when
// closing, the caller must have put the vertex in Core().point.
std::int32_t CLPPOL(std::int32_t pen, std::int32_t mode, float* x, float* y, float* z) {
    clipper.mode = mode;
    clipper.out_x = x;
    clipper.out_y = y;
    clipper.out_z = z;
    const int top = Flat() ? 4 : 6;
    if (pen == 0) {
        clipper.received.fill(false);
        clipper.pen = 1;
        clipper.stored = 0;
    }
    if (pen >= 0) {
        Arrive(top, Core().point);
        return clipper.stored;
    }
    // Closing runs from the top stage down because a cut made here becomes the last point of the
    // stage below, which must have it before its own closing edge is tested.
    for (int stage = top; stage >= 1; --stage) {
        const auto k = static_cast<std::size_t>(stage);
        if (!clipper.received[k]) continue;
        if (CLPOUT(clipper.last[k].data(), stage) != CLPOUT(clipper.first[k].data(), stage)) {
            Point4 cut{};
            CLPCUT(stage, clipper.first[k].data(), clipper.last[k].data(), cut.data());
            Arrive(stage - 1, cut);
        }
    }
    if (clipper.pen == 3) Output(Point4{0.0f, 0.0f, 0.0f, 1.0f}, true);
    return clipper.stored;
}

}  // namespace quillane
