// graphics/core/fill.cpp: the fill of a collected polygon. A device that fills with patterns of
// its own gets the polygon (and the cells of a built-in pattern, once per opening); otherwise
// the kernel hatches it with parallel lines (kind 3) or fills it with the pattern's cells row by
// row in the device's raster units (kind 4). Both go through one scan conversion with fixed
// arrays: at most 20 crossings a line, 117 cells a command, no allocation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;
using voxa_detail::Fill;
using voxa_detail::FillPattern;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHatchSpacing = 0.01f;       // window units; the hatch origin is (0, 0)
constexpr int kMaxCrossings = 20;
constexpr int kDefinitionCells = 116;
constexpr int kSpanCells = 117;

constexpr FillPattern kPatterns[voxa_detail::kLastPattern - voxa_detail::kFirstPattern + 1] = {
    {3 * kPi / 4, 2, 2, {0, 1, 1, 0}},
    {kPi / 2, 2, 2, {0, 1, 0, 1}},
    {kPi / 4, 2, 2, {0, 0, 0, 0}},
    {0.0f, 4, 4, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
    {7 * kPi / 8, 4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
    {5 * kPi / 8, 4, 4, {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0}},
    {3 * kPi / 8, 4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {kPi / 8, 4, 4, {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0}},
};

// Non-negative remainder: raster coordinates left of or below the device origin still pick a
// cell inside the pattern.
std::int32_t Modulo(std::int32_t a, std::int32_t b) {
    const std::int32_t r = a % b;
    return r < 0 ? r + b : r;
}

// Truncation toward zero of a real into the integer range (0 for NaN).
std::int32_t Trunc(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<std::int32_t>(v);
}

// The vertices through matrix m (when given), divided by w, into the fill work arrays.
void ToWork(const float* x, const float* y, const float* z, std::int32_t n, const float* m) {
    auto& f = Fill();
    for (std::int32_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (m == nullptr) {
            f.x[i] = x[k];
            f.y[i] = y[k];
            f.z[i] = z[k];
            continue;
        }
        float p[4] = {x[k], y[k], z[k], 1.0f};
        VMUL44(p, m, p);
        f.x[i] = p[0] / p[3];
        f.y[i] = p[1] / p[3];
        f.z[i] = p[2] / p[3];
    }
}

void SendPoint(std::int32_t subtype, float x, float y, float z) {
    const float p[3] = {x, y, z};
    CMDOPS(5, subtype, p, 3);
}

// The device's description reals 5 and 7 (raster steps in x and y), asked as the device
// inquiry asks them.
void RasterSteps(float& x_step, float& y_step) {
    auto& s = Core();
    constexpr int kReals = 7;
    for (int k = 0; k < kReals; ++k) s.buffer[static_cast<std::size_t>(kVxRealAnswer + k)] = VxRealWord(1.0f);
    s.control.driver_status = 0;
    s.control.param[1] = 1;
    s.control.param[2] = kReals;
    s.control.param[3] = kVxRealAnswer;
    SNDCMD(4, 65);
    auto real = [&](int k) { return VxWordReal(s.buffer[static_cast<std::size_t>(kVxRealAnswer + k - 1)]); };
    x_step = real(5);
    y_step = real(7) > 0.99f ? real(5) : real(7);
}

}  // namespace

namespace voxa_detail {

std::int32_t FoldPattern(std::int32_t type) {
    if (type < kFirstPattern) return kFirstPattern;
    if (type > kLastPattern) return (type - 11) % 8 + 3;
    return type;
}

const FillPattern& Pattern(std::int32_t pattern) {
    return kPatterns[FoldPattern(pattern) - kFirstPattern];
}

FillState& Fill() {
    static FillState state;
    return state;
}

void ClearPatternMarks(std::int32_t slot) {
    if (slot >= 1 && slot <= kSlots) Fill().sent[static_cast<std::size_t>(slot)].fill(false);
}

}  // namespace voxa_detail

void HATPOL(const float* x, const float* y, const float* z, std::int32_t n) {
    auto& s = Core();
    auto& f = Fill();
    ToWork(x, y, z, n, s.matrix_set ? s.matrix.data() : nullptr);
    if (s.line_type_sent != 1) {
        MKCMD(8, 1, 1);
        s.line_type_sent = 1;
    }
    SCNPOL(1, f.x.data(), f.y.data(), f.z.data(), n);
}

void FILPOL(const float* x, const float* y, const float* z, std::int32_t n) {
    auto& s = Core();
    auto& f = Fill();
    const std::int32_t type = f.type;
    const VxDevice& device = VxDeviceRecord(s.current_slot);
    if ((device.area_caps & 8) != 0 && device.patterns >= type) {
        if (type <= voxa_detail::kLastPattern &&
            !f.sent[static_cast<std::size_t>(s.current_slot)][static_cast<std::size_t>(voxa_detail::FoldPattern(type))])
            DEFPAT(type);
        ToWork(x, y, z, n, s.matrix_set ? s.matrix.data() : nullptr);
        MKCMD(8, 11, type);
        SendPoint(1, f.x[0], f.y[0], f.z[0]);
        for (std::int32_t k = 1; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            SendPoint(3, f.x[i], f.y[i], f.z[i]);
        }
        SendPoint(3, f.x[0], f.y[0], f.z[0]);
        MKCMD(8, 11, 0);
        return;
    }
    VxMatrix m{};
    RASMAT(m.data());
    if (s.matrix_set) MATM44(m.data(), s.matrix.data(), m.data());
    ToWork(x, y, z, n, m.data());
    for (std::int32_t k = 0; k < n; ++k) {
        float& v = f.y[static_cast<std::size_t>(k)];
        v = std::trunc(v);
    }
    MKCMD(12, 0, 1);
    SCNPOL(0, f.x.data(), f.y.data(), f.z.data(), n);
    MKCMD(12, 0, 0);
}

void RASMAT(float* matrix) {
    const auto& s = Core();
    float x_step = 1.0f, y_step = 1.0f;
    RasterSteps(x_step, y_step);
    // A step that is not a positive number would give an endless raster: one unit instead.
    if (!(x_step > 0.0f) || !std::isfinite(x_step)) x_step = 1.0f;
    if (!(y_step > 0.0f) || !std::isfinite(y_step)) y_step = 1.0f;
    const float nx = std::trunc(1.0f / x_step);
    const float ny = std::trunc(1.0f / y_step);
    const float vx = s.viewport[0], cx = s.viewport[1], vy = s.viewport[2], cy = s.viewport[3];
    const float wx = s.window_size[0], ux = s.window_centre[0];
    const float wy = s.window_size[1], uy = s.window_centre[1];
    const float sx = vx * nx / wx;
    const float sy = vy * ny / wy;
    const float tx = nx * (cx - vx / 2.0f) - (ux - wx / 2.0f) * sx;
    const float ty = ny * (cy - vy / 2.0f) - (uy - wy / 2.0f) * sy;
    IDNM44(matrix);
    matrix[0] = sx;
    matrix[5] = sy;
    matrix[12] = tx;
    matrix[13] = ty;
}

void DEFPAT(std::int32_t pattern) {
    auto& s = Core();
    const std::int32_t p = voxa_detail::FoldPattern(pattern);
    const FillPattern& pat = voxa_detail::Pattern(p);
    const std::int32_t cells = pat.width * pat.height;
    std::int32_t operands[3 + kDefinitionCells];
    std::int32_t done = 0;
    do {
        const std::int32_t chunk = std::min(kDefinitionCells, cells - done);
        const bool last = done + chunk >= cells;
        operands[0] = last ? p : p + 256;
        operands[1] = pat.width;
        operands[2] = pat.height;
        for (std::int32_t k = 0; k < chunk; ++k) operands[3 + k] = pat.cells[static_cast<std::size_t>(done + k)];
        CMDOPS(11, 2, operands, 3 + chunk);
        done += chunk;
    } while (done < cells);
    if (s.current_slot >= 1 && s.current_slot <= voxa_detail::kSlots)
        Fill().sent[static_cast<std::size_t>(s.current_slot)][static_cast<std::size_t>(p)] = true;
}

void PATSPN(float x1, float x2, float y) {
    const FillPattern& pat = voxa_detail::Pattern(Fill().type);
    const std::int32_t xa = Trunc(x1 + 0.5f);
    const std::int32_t xb = Trunc(x2 - 0.5f);
    const std::int32_t yr = Trunc(y + 0.5f);
    const std::int64_t pixels = static_cast<std::int64_t>(xb) - xa + 1;
    if (pixels < 1) return;
    const std::int32_t row = pat.height - Modulo(yr, pat.height);   // 1 = top row
    const std::size_t row_start = static_cast<std::size_t>((row - 1) * pat.width);
    std::int32_t cell = Modulo(xa, pat.width);
    std::int32_t operands[2 + kSpanCells];
    std::int64_t sent = 0;
    while (sent < pixels) {
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kSpanCells, pixels - sent));
        operands[0] = static_cast<std::int32_t>(xa + sent);
        operands[1] = yr;
        for (std::int32_t k = 0; k < count; ++k) {
            operands[2 + k] = pat.cells[row_start + static_cast<std::size_t>(cell)];
            cell = cell + 1 == pat.width ? 0 : cell + 1;
        }
        CMDOPS(11, 6, operands, 2 + count);
        sent += count;
    }
}

void SCNPOL(std::int32_t mode, float* x, float* y, float* z, std::int32_t n) {
    if (n < 1) return;
    const bool hatch = mode == 1;
    float c = 1.0f, sn = 0.0f;
    if (hatch) {
        const float a = voxa_detail::Pattern(Fill().type).angle;
        c = std::cos(a);
        sn = std::sin(a);
        for (std::int32_t k = 0; k < n; ++k) {
            const float xr = c * x[k] + sn * y[k];
            const float yr = -sn * x[k] + c * y[k];
            x[k] = xr;
            y[k] = yr;
        }
    }
    // A vertex that is not a finite point has no place on a scan line: nothing is drawn.
    float ymin = y[0], ymax = y[0];
    for (std::int32_t k = 0; k < n; ++k) {
        if (!std::isfinite(y[k])) return;
        ymin = std::min(ymin, y[k]);
        ymax = std::max(ymax, y[k]);
    }

    // Lines are y0 + i d (hatching) or ymax - i (rows), counted with a wide integer so that
    // large coordinates never stall the walk downwards.
    const float y0 = 0.0f;
    const float d = hatch ? kHatchSpacing : 1.0f;
    const float lowest = hatch ? ymin : ymin - 0.1f;
    std::int64_t i = 0;
    if (hatch) {
        i = ymax < y0 ? -static_cast<std::int64_t>((y0 - ymax) / d)
                      : static_cast<std::int64_t>((ymax - y0) / d) + 1;
        while (y0 + static_cast<float>(i) * d > ymax) --i;
    }
    auto line_at = [&](std::int64_t k) {
        return hatch ? y0 + static_cast<float>(k) * d : ymax - static_cast<float>(k);
    };

    // Edge table: the edges by their upper end, highest first. An edge from j to j + 1 crosses
    // the line y when its lower end lies strictly below y and its upper end on or above it, so
    // walking downwards an edge joins the active list at its upper end and leaves it once its
    // lower end is no longer below the line. The active edges are exactly the crossings.
    auto& order = Fill().order;
    auto next = [n](std::int32_t j) { return j + 1 == n ? 0 : j + 1; };
    auto upper = [&](std::int32_t j) { return std::max(y[j], y[next(j)]); };
    auto lower = [&](std::int32_t j) { return std::min(y[j], y[next(j)]); };
    for (std::int32_t j = 0; j < n; ++j) order[static_cast<std::size_t>(j)] = j;
    std::sort(order.begin(), order.begin() + n,
              [&](std::int32_t a, std::int32_t b) { return upper(a) > upper(b); });
    std::int32_t waiting = 0;   // first edge of the table not yet reached
    std::int32_t active[kMaxCrossings];
    int active_count = 0;

    float cross_x[kMaxCrossings], cross_z[kMaxCrossings];
    bool backwards = false;
    for (;; hatch ? --i : ++i) {
        const float yl = line_at(i);
        if (yl < lowest) break;
        int kept = 0;
        for (int a = 0; a < active_count; ++a)
            if (lower(active[a]) < yl) active[kept++] = active[a];
        active_count = kept;
        for (; waiting < n && upper(order[static_cast<std::size_t>(waiting)]) >= yl; ++waiting) {
            const std::int32_t j = order[static_cast<std::size_t>(waiting)];
            if (!(lower(j) < yl)) continue;   // passed between two lines (or horizontal)
            if (active_count == kMaxCrossings) {
                ERRSIG(533, kMaxCrossings + 1);
                return;
            }
            active[active_count++] = j;
        }
        // Crossings in edge order, as a walk round the polygon meets them.
        std::sort(active, active + active_count);
        const int count = active_count;
        for (int a = 0; a < count; ++a) {
            const std::int32_t j = active[a], k = next(j);
            const float t = (yl - y[j]) / (y[k] - y[j]);
            cross_x[a] = (1.0f - t) * x[j] + t * x[k];
            cross_z[a] = (1.0f - t) * z[j] + t * z[k];
        }
        if (count % 2 != 0) {
            ERRSIG(543, count);
            return;
        }
        // Repeated exchange passes, each one shorter, until one exchanges nothing.
        for (int last = count - 1; last > 0; --last) {
            bool exchanged = false;
            for (int k = 0; k < last; ++k)
                if (cross_x[k] > cross_x[k + 1]) {
                    std::swap(cross_x[k], cross_x[k + 1]);
                    std::swap(cross_z[k], cross_z[k + 1]);
                    exchanged = true;
                }
            if (!exchanged) break;
        }
        if (!hatch) {
            for (int k = 0; k + 1 < count; k += 2) PATSPN(cross_x[k], cross_x[k + 1], yl);
            continue;
        }
        auto send = [&](int a, int b) {
            SendPoint(1, c * cross_x[a] - sn * yl, sn * cross_x[a] + c * yl, cross_z[a]);
            SendPoint(3, c * cross_x[b] - sn * yl, sn * cross_x[b] + c * yl, cross_z[b]);
        };
        if (!backwards) {
            for (int k = 0; k + 1 < count; k += 2) send(k, k + 1);
        } else {
            for (int k = count - 2; k >= 0; k -= 2) send(k + 1, k);
        }
        backwards = !backwards;
    }
}

}  // namespace quillane
