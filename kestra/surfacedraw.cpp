// kestra/surfacedraw.cpp: a Surface or Contour curve of the graph being drawn, through the surface
// package: its vectors gridded into a height matrix (a complete grid interpolated, scattered
// points weighted), then the hidden-line mesh with the data points and the box's wall grids, or
// the contour lines with the data points marked in the plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr std::int32_t kMostNodes = 1000;   // the most nodes a side the mesh and contours take
constexpr std::int32_t kMarkUpTo = 40;      // data points are marked on small surfaces only

struct Sizes {
    std::int32_t m1 = 0, m2 = 0;
    std::size_t matrix = 0;   // the matrix part: the height matrix, and a work matrix for points
};

// The matrix of a complete nx x ny grid is 2 nx by 2 ny; scattered points get a square matrix of
// twice the rounded root of their count a side, and a work matrix of the same shape. A side is
// at most kMostNodes.
Sizes MatrixSizes(std::int32_t nx, std::int32_t ny, bool grid) {
    Sizes s;
    if (grid) {
        s.m1 = 2 * nx;
        s.m2 = 2 * ny;
    } else {
        const auto k = static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(nx))));
        s.m1 = s.m2 = 2 * k;
    }
    s.m1 = std::min(s.m1, kMostNodes);
    s.m2 = std::min(s.m2, kMostNodes);
    s.matrix = static_cast<std::size_t>(s.m1) * static_cast<std::size_t>(s.m2) * (grid ? 1 : 2);
    return s;
}

// An integer work area of n words, or false when it cannot be had.
bool Obtain(std::vector<std::int32_t>& area, double n) {
    area.clear();
    if (!(n >= 0) || n > static_cast<double>(std::numeric_limits<std::int32_t>::max())) return false;
    try {
        area.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool kestra_detail::SurfaceCurve(const Graph& g, const CurveSlot& slot, const std::vector<float>& x,
                                 const std::vector<float>& y, const std::vector<float>& z,
                                 std::int32_t marker, std::int32_t line) {
    const KestraState& s = Kes();
    const auto nx = static_cast<std::int32_t>(x.size()), ny = static_cast<std::int32_t>(y.size());
    const auto nz = static_cast<std::int32_t>(z.size());
    const bool grid = static_cast<std::int64_t>(nz) == static_cast<std::int64_t>(nx) * ny;
    const Sizes sz = MatrixSizes(nx, ny, grid);
    const auto not_obtained = [] {
        MSGPUT("Not enough memory.");
        return false;
    };

    std::vector<float> matrix;
    std::vector<std::int32_t> work;
    try {
        matrix.assign(sz.matrix, 0.0f);
    } catch (const std::bad_alloc&) {
        return not_obtained();
    }
    float xmin = *std::min_element(x.begin(), x.end()), xmax = *std::max_element(x.begin(), x.end());
    float ymin = *std::min_element(y.begin(), y.end()), ymax = *std::max_element(y.begin(), y.end());
    if (slot.curve_type == 12) {
        // The contour lines are laid over the whole plot area, so the matrix spans the axes
        // rather than the data, which lie where the axes and the markers put them.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PAGPLO(s.plot_area[0], s.plot_area[2], x0, y0);
        PAGPLO(s.plot_area[1], s.plot_area[3], x1, y1);
        if (x0 < x1 && y0 < y1) {
            xmin = x0;
            xmax = x1;
            ymin = y0;
            ymax = y1;
        }
    }
    const double nodes = static_cast<double>(sz.m1) * sz.m2;
    if (grid) {
        if (!Obtain(work, static_cast<double>(sz.m1) + sz.m2)) return not_obtained();
        IRRMAT(x.data(), nx, y.data(), ny, z.data(), matrix.data(), sz.m1, sz.m2, work.data(), xmin, xmax,
               ymin, ymax);
    } else {
        float* weights = matrix.data() + sz.matrix / 2;
        PTSMAT(x.data(), y.data(), z.data(), nx, matrix.data(), sz.m1, sz.m2, weights, xmin, xmax, ymin, ymax);
    }

    // The data points, as (x, y, z) in storage order: a grid row by row of x, or the points.
    const auto each_point = [&](auto&& at) {
        if (grid) {
            std::size_t k = 0;
            for (std::int32_t j = 0; j < ny; ++j)
                for (std::int32_t i = 0; i < nx; ++i)
                    at(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(j)], z[k++]);
        } else {
            for (std::size_t k = 0; k < x.size(); ++k) at(x[k], y[k], z[k]);
        }
    };

    if (slot.curve_type == 11) {
        if (!Obtain(work, nodes + 100)) return not_obtained();
        const auto nwork = static_cast<std::int32_t>(work.size());
        PLOMA3(matrix.data(), sz.m1, sz.m2, xmin, xmax, ymin, ymax, work.data(), nwork);
        if (nz <= kMarkUpTo && marker >= 0) {
            BGNTRN();
            MODTRN(0);
            M3TRNE();
            each_point([&](float px, float py, float pz) {
                LINE3(px, py, pz, 0);
                MARKER(marker);
            });
            ENDTRN();
        }
        if (g.grid != 0) {
            DWWSCO(0, s.foreground);
            std::int32_t f[3];
            for (int a = 0; a < 3; ++a) f[a] = g.axes[static_cast<std::size_t>(a)].logarithmic ? -9 : 1;
            M3GRID(32, f[0], f[1], f[2], 1, 1, matrix.data(), sz.m1, work.data());
            M3GRID(64, f[0], f[1], f[2], 2, 1, matrix.data(), sz.m1, work.data());
        }
        return true;
    }

    // Contour: the point arrays hold 300 words a level.
    const auto& c = slot.contour;
    const double levels = std::round((static_cast<double>(c[1]) - c[0]) / c[2]);
    if (!Obtain(work, nodes + 300 * levels)) return not_obtained();
    const auto nwork = static_cast<std::int32_t>(work.size());
    PLOCON(matrix.data(), sz.m1, sz.m2, c[0], c[1], c[2], line, work.data(), nwork);
    if (nz <= kMarkUpTo) {
        if (grid) {
            each_point([&](float px, float py, float) { PLOMAR(&px, &py, 1, marker); });
        } else {
            PLOMAR(x.data(), y.data(), nx, marker);
        }
    }
    return true;
}

}  // namespace quillane
