// graphics/charts/surface/gridding.cpp: height matrices over an equidistant grid from scattered
// points (local inverse-distance weighting) and from irregular grids (bilinear interpolation).
//
// Both routines refuse a grid they cannot divide (fewer than two nodes along a side, a rectangle
// without width or height, an irregular grid of fewer than two values along a side) with a
// warning and an undefined matrix, and never read outside the caller's arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/surface.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrSignal;

namespace {

// Where the output grid's arguments stand in the routine's argument list.
struct GridArguments {
    std::int32_t m1, m2, xmax, ymax;
};

// Every node of the m1 x m2 matrix (none when a side is not positive) set to value.
void Fill(float* zm, std::int32_t m1, std::int32_t m2, float value) {
    if (m1 <= 0 || m2 <= 0) return;
    std::fill_n(zm, static_cast<std::int64_t>(m1) * m2, value);
}

// Warning 011 on the first argument that leaves the output grid without a division (a side of
// fewer than two nodes, a rectangle without width or height); the matrix is then undefined.
// True when the grid was refused.
bool Refused(const GridArguments& at, float* zm, std::int32_t m1, std::int32_t m2, float xmin,
             float xmax, float ymin, float ymax) {
    std::int32_t argument = 0, value = 0;
    if (m1 < 2) {
        argument = at.m1;
        value = m1;
    } else if (m2 < 2) {
        argument = at.m2;
        value = m2;
    } else if (xmin == xmax) {
        argument = at.xmax;
    } else if (ymin == ymax) {
        argument = at.ymax;
    } else {
        return false;
    }
    ChrSignal(112, value, argument);
    Fill(zm, m1, m2, Chart().frame.undefined);
    return true;
}

// Position (from 0) of node (i, j) (from 1) in a matrix stored column by column with rows rows.
inline std::int64_t At(std::int64_t i, std::int64_t j, std::int64_t rows) {
    return (j - 1) * rows + (i - 1);
}

// IRRMAT's interval table over the n increasing values v for the m nodes first + (j - 1) step:
// the first interval i (1..n - 1, from the one of the node before) whose end lies beyond the
// node, or the last; the first node takes the first interval and the last node the last.
void Intervals(const float* v, std::int32_t n, float first, float step, std::int32_t m,
               std::int32_t* table) {
    table[0] = 1;
    for (std::int32_t j = 2; j <= m - 1; ++j) {
        const float node = first + static_cast<float>(j - 1) * step;
        std::int32_t i = table[j - 2];
        while (i <= n - 1 && !(node < v[i])) ++i;
        table[j - 1] = i <= n - 1 ? i : n - 1;
    }
    table[m - 1] = n - 1;
}

// The fraction of node within the interval from a to b; an interval without width gives 0.
inline float Fraction(float node, float a, float b) {
    const float width = b - a;
    return width == 0.0f ? 0.0f : (node - a) / width;
}

// p + (q - p) f where a factor of 0 or 1 takes p or q alone (so that an undefined height with
// nothing to contribute cannot spoil the value).
inline float Between(float p, float q, float f) {
    if (f == 0.0f) return p;
    if (f == 1.0f) return q;
    return p + (q - p) * f;
}

}  // namespace

void PTSMAT(const float* x, const float* y, const float* z, std::int32_t n, float* zm,
            std::int32_t m1, std::int32_t m2, float* w, float xmin, float xmax, float ymin,
            float ymax) {
    M3ENTR(kPTSMAT);
    if (Refused({6, 7, 10, 12}, zm, m1, m2, xmin, xmax, ymin, ymax)) {
        CHREXT();
        return;
    }
    const auto& s = Chart();
    const float undefined = s.frame.undefined;
    const std::int64_t cx = s.surface.grid_half_x, cy = s.surface.grid_half_y;
    const float power = s.surface.grid_power;
    const float dx = (xmax - xmin) / static_cast<float>(m1 - 1);
    const float dy = (ymax - ymin) / static_cast<float>(m2 - 1);
    Fill(zm, m1, m2, 0.0f);
    Fill(w, m1, m2, 0.0f);
    for (std::int32_t k = 0; k < n; ++k) {
        if (!(z[k] < undefined)) continue;
        // The cell that holds the point, in cell units. A point whose window of nodes (cx and cy
        // cells either side of the cell) misses the grid is passed over before its cell becomes
        // an integer, which it might not fit.
        const float qx = (x[k] - xmin) / dx;
        const float qy = (y[k] - ymin) / dy;
        const double qxd = qx, qyd = qy;
        if (!(qxd > static_cast<double>(-cx - 1) && qxd < static_cast<double>(m1 + cx - 1))) continue;
        if (!(qyd > static_cast<double>(-cy - 1) && qyd < static_cast<double>(m2 + cy - 1))) continue;
        const auto ia = static_cast<std::int64_t>(qx);
        const auto ja = static_cast<std::int64_t>(qy);
        const std::int64_t i1 = std::max<std::int64_t>(1, ia - cx + 2);
        const std::int64_t i2 = std::min<std::int64_t>(m1, ia + cx + 1);
        const std::int64_t j1 = std::max<std::int64_t>(1, ja - cy + 2);
        const std::int64_t j2 = std::min<std::int64_t>(m2, ja + cy + 1);
        for (std::int64_t j = j1; j <= j2; ++j) {
            const float v = (ymin + static_cast<float>(j - 1) * dy - y[k]) / dy;
            for (std::int64_t i = i1; i <= i2; ++i) {
                const float u = (xmin + static_cast<float>(i - 1) * dx - x[k]) / dx;
                const float r = std::sqrt(u * u + v * v);
                const float weight = r < 0.005f ? 1.0e6f : 1.0f / std::pow(r, power);
                const std::int64_t at = At(i, j, m1);
                w[at] += weight;
                zm[at] += weight * z[k];
            }
        }
    }
    const std::int64_t nodes = static_cast<std::int64_t>(m1) * m2;
    for (std::int64_t at = 0; at < nodes; ++at) zm[at] = w[at] != 0.0f ? zm[at] / w[at] : undefined;
    CHREXT();
}

void IRRMAT(const float* x, std::int32_t nx, const float* y, std::int32_t ny, const float* z,
            float* zm, std::int32_t m1, std::int32_t m2, std::int32_t* iw, float xmin, float xmax,
            float ymin, float ymax) {
    M3ENTR(kIRRMAT);
    const float undefined = Chart().frame.undefined;
    if (nx < 2 || ny < 2) {
        ChrSignal(112, nx < 2 ? nx : ny, nx < 2 ? 2 : 4);
        Fill(zm, m1, m2, undefined);
        CHREXT();
        return;
    }
    if (Refused({7, 8, 11, 13}, zm, m1, m2, xmin, xmax, ymin, ymax)) {
        CHREXT();
        return;
    }
    const float dx = (xmax - xmin) / static_cast<float>(m1 - 1);
    const float dy = (ymax - ymin) / static_cast<float>(m2 - 1);
    Intervals(x, nx, xmin, dx, m1, iw);
    Intervals(y, ny, ymin, dy, m2, iw + m1);
    auto height = [&](std::int64_t i, std::int64_t j) { return z[At(i, j, nx)]; };
    for (std::int32_t j = 1; j <= m2; ++j) {
        const float yj = ymin + static_cast<float>(j - 1) * dy;
        const std::int32_t b = iw[m1 + j - 1];
        const float fy = Fraction(yj, y[b - 1], y[b]);
        for (std::int32_t i = 1; i <= m1; ++i) {
            const float xi = xmin + static_cast<float>(i - 1) * dx;
            const std::int32_t a = iw[i - 1];
            const float fx = Fraction(xi, x[a - 1], x[a]);
            const float z00 = height(a, b), z01 = height(a, b + 1);
            const float z10 = height(a + 1, b), z11 = height(a + 1, b + 1);
            float& out = zm[At(i, j, m1)];
            const bool u00 = z00 >= undefined, u01 = z01 >= undefined;
            const bool u10 = z10 >= undefined, u11 = z11 >= undefined;
            if (!(u00 || u01 || u10 || u11)) {
                const float h0 = z00 + (z01 - z00) * fy;
                const float h1 = z10 + (z11 - z10) * fy;
                out = h0 + (h1 - h0) * fx;
                continue;
            }
            // An undefined corner spoils the node unless its interpolation factor is 0.
            const bool left = fx != 1.0f, right = fx != 0.0f;
            const bool low = fy != 1.0f, up = fy != 0.0f;
            if ((u00 && left && low) || (u01 && left && up) || (u10 && right && low) ||
                (u11 && right && up)) {
                out = undefined;
                continue;
            }
            out = Between(Between(z00, z01, fy), Between(z10, z11, fy), fx);
        }
    }
    CHREXT();
}

}  // namespace quillane
