// graphics/charts/surface/mesh.cpp: the surface package's main routine PLOMA3: the surface
// description of a height matrix (window, grid, surface box, tolerance, floor level), the view
// fitted to its box, the visibility of every node, and the mesh of rows and columns drawn
// through the 3D pen, undefined regions as pits down to the floor level.
#include <algorithm>
#include <cstdint>

#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrSignal;

namespace {

float Height(const float* z, std::int32_t nx, std::int32_t i, std::int32_t j) {
    return z[static_cast<std::int64_t>(j - 1) * nx + (i - 1)];
}

// One mesh line through the nodes node(0) .. node(count - 1), in that order: node(k) gives the
// node's indices (i, j) and its position (x, y). Undefined heights become walls down to the
// floor and runs along it.
template <typename Node>
void MeshLine(const float* z, std::int32_t nx, const std::int32_t* map, std::int32_t count,
              const Node& node) {
    const auto& f = Chart().surface;
    const float undefined = Chart().frame.undefined;
    const float floor = f.floor;
    const std::int32_t c = f.mesh_pen;
    std::int32_t ia = 0, ja = 0, ib = 0, jb = 0;
    float xa = 0, ya = 0, xb = 0, yb = 0;
    node(0, ia, ja, xa, ya);
    float e = Height(z, nx, ia, ja);
    M3PEN(z, nx, map, xa, ya, e >= undefined ? floor : e, ia, ja, 0);
    for (std::int32_t k = 1; k < count; ++k) {
        node(k, ib, jb, xb, yb);
        const float d = Height(z, nx, ib, jb);
        const bool e_defined = e < undefined, d_defined = d < undefined;
        if (e_defined && d_defined) {
            M3PEN(z, nx, map, xb, yb, d, ib, jb, c);
        } else if (e_defined) {
            M3PEN(z, nx, map, xa, ya, floor, ia, ja, c);
            M3PEN(z, nx, map, xb, yb, floor, ib, jb, c);
        } else {
            M3PEN(z, nx, map, xb, yb, floor, ib, jb, c);
            if (d_defined) M3PEN(z, nx, map, xb, yb, d, ib, jb, c);
        }
        ia = ib;
        ja = jb;
        xa = xb;
        ya = yb;
        e = d;
    }
}

float NodeX(std::int32_t i) {
    const auto& f = Chart().surface;
    return f.x0 + static_cast<float>(i - f.i1) * f.dx;
}

float NodeY(std::int32_t j) {
    const auto& f = Chart().surface;
    return f.y0 + static_cast<float>(j - f.j1) * f.dy;
}

}  // namespace

void M3GridSet(std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin, float ymax) {
    auto& f = Chart().surface;
    f.nx = nx;
    f.ny = ny;
    f.i1 = 1;
    f.i2 = nx;
    f.j1 = 1;
    f.j2 = ny;
    f.x0 = xmin;
    f.xmax = xmax;
    f.y0 = ymin;
    f.ymax = ymax;
    f.dx = (xmax - xmin) / static_cast<float>(nx - 1);
    f.dy = (ymax - ymin) / static_cast<float>(ny - 1);
    f.rdx = 1.0f / f.dx;
    f.rdy = 1.0f / f.dy;
}

bool M3MSET(const float* z, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::int32_t nwork) {
    auto& s = Chart();
    auto& f = s.surface;
    auto& ax = s.axes;
    // 1-3. The matrix, the ranges and the work array.
    if (!chart_detail::ChrInRange(2, nx, 2, 1000) || !chart_detail::ChrInRange(3, ny, 2, 1000)) return false;
    if (!(xmin < xmax)) {
        ChrSignal(114, 0, 4);
        return false;
    }
    if (!(ymin < ymax)) {
        ChrSignal(114, 0, 6);
        return false;
    }
    const std::int32_t need = (nx * ny + 15) / 16;
    if (nwork < need) {
        ChrSignal(714, need, 9);
        return false;
    }
    // 4. The whole matrix is the window.
    M3GridSet(nx, ny, xmin, xmax, ymin, ymax);
    // 5. The x and y ranges of the surface box, unless defined since the last page
    // transformation.
    const auto& changed = s.page.axis_changed;
    if (!changed[1]) {
        ax.start[1] = xmin;
        ax.end[1] = xmax;
    }
    if (!changed[2]) {
        ax.start[2] = ymin;
        ax.end[2] = ymax;
    }
    // 6. The z range: axis 3 as defined, or the defined heights on a nice scale.
    if (!changed[3]) {
        const float undefined = s.frame.undefined;
        float lo = undefined, hi = -undefined;
        for (std::int32_t j = f.j1; j <= f.j2; ++j) {
            for (std::int32_t i = f.i1; i <= f.i2; ++i) {
                const float h = Height(z, nx, i, j);
                if (h >= undefined) continue;
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        }
        // Without any defined height the surface lies at 0 (the floor), not at the undefined
        // value.
        if (lo > hi) lo = hi = 0.0f;
        if (hi - lo < 1.0e-6f) hi = std::max(1.001f * lo, lo + 0.001f * (xmax - xmin));
        NICLAB(lo, hi, 5, ax.start[3], ax.end[3], ax.step[3]);
    }
    // 7.
    f.zmin = ax.start[3];
    f.zmax = ax.end[3];
    f.height_tolerance = (f.zmax - f.zmin) * 1.0e-4f;
    f.floor = f.zmin;
    // 8. The x and y steps.
    float low = 0, high = 0;
    if (!changed[1]) NICLAB(xmin, xmax, 5, low, high, ax.step[1]);
    if (!changed[2]) NICLAB(ymin, ymax, 5, low, high, ax.step[2]);
    // 9. Every row and column is drawn (the mesh routines draw the whole window).
    return true;
}

void M3MESH(const float* z, std::int32_t nx, std::int32_t* map, bool draw) {
    auto& f = Chart().surface;
    const float undefined = Chart().frame.undefined;
    // 1.
    f.walls = {false, false};
    // 2. The state of every node, at the floor where its height is undefined.
    if (f.hidden) {
        M3VisBounds(z, nx);
        for (std::int32_t j = f.j1; j <= f.j2; ++j) {
            const float y = NodeY(j);
            for (std::int32_t i = f.i1; i <= f.i2; ++i) {
                const float h = Height(z, nx, i, j);
                std::int32_t state = 0;
                M3VIS(z, nx, NodeX(i), y, h >= undefined ? f.floor : h, state);
                M3BITS(map, i, j, state);
            }
        }
    }
    // 3.
    if (draw) {
        M3ROWS(z, nx, map);
        M3COLS(z, nx, map);
    }
    M3VisBoundsDrop();
}

namespace {

// The mesh lines along x (one a row, rows true) or along y (one a column), the first from the
// low end, the next from the high end, and so on.
void MeshLines(const float* z, std::int32_t nx, const std::int32_t* map, bool rows) {
    const auto& f = Chart().surface;
    const std::int32_t first = rows ? f.j1 : f.i1, last = rows ? f.j2 : f.i2;
    const std::int32_t low = rows ? f.i1 : f.j1, high = rows ? f.i2 : f.j2;
    bool forward = true;
    for (std::int32_t line = first; line <= last; ++line, forward = !forward) {
        MeshLine(z, nx, map, high - low + 1,
                 [&](std::int32_t k, std::int32_t& i, std::int32_t& j, float& x, float& y) {
                     const std::int32_t along = forward ? low + k : high - k;
                     i = rows ? along : line;
                     j = rows ? line : along;
                     x = NodeX(i);
                     y = NodeY(j);
                 });
    }
}

}  // namespace

void M3ROWS(const float* z, std::int32_t nx, const std::int32_t* map) { MeshLines(z, nx, map, true); }

void M3COLS(const float* z, std::int32_t nx, const std::int32_t* map) { MeshLines(z, nx, map, false); }

void PLOMA3(const float* z, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::int32_t* iwork, std::int32_t nwork) {
    M3ENTR(kPLOMA3);
    auto& f = Chart().surface;
    if (!M3MSET(z, nx, ny, xmin, xmax, ymin, ymax, nwork)) {
        CHREXT();
        return;
    }
    // The view always fits the new surface box.
    f.view_valid = false;
    M3VSET();
    if (!f.view_valid) {
        CHREXT();
        return;
    }
    BGNTRN();
    MODTRN(0);
    COMP(f.view.data());
    M3MESH(z, nx, iwork, true);
    ENDTRN();
    f.present = true;
    CHREXT();
}

}  // namespace quillane
