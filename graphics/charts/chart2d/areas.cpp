// graphics/charts/chart2d/areas.cpp: the two area routines through which bars, legends, pies and
// markers have an area hatched (HACPOL, drawn line by line here) or filled (FILPOL, by the
// core), and the hatch repetition settings (HACREP).
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;

void HACREP(std::int32_t nrep1, float frac1, std::int32_t nrep2, float frac2) {
    CHRENT(689);
    if (chart_detail::ChrInRange(1, nrep1, 1, 9) && chart_detail::ChrInRange(3, nrep2, 0, 9)) {
        auto clamp = [](float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); };
        auto& h = Chart().hatching;
        h.nrep1 = nrep1;
        h.nrep2 = nrep2;
        h.frac1 = nrep1 == 1 ? 0.0f : clamp(frac1);
        h.frac2 = nrep2 <= 1 ? 0.0f : clamp(frac2);
    }
    CHREXT();
}

namespace chart {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kCrossings = 40;   // the crossing buffer of one hatch line
constexpr float kUnrotated = 0.001f;

// The angle reduced to (-pi, pi/2]: the remainder by pi with the angle's sign, less pi above
// pi/2.
float Reduce(float angle) {
    float a = std::fmod(angle, kPi);
    if (a > kPi / 2.0f) a -= kPi;
    return a;
}

// The area's points in the frame of one pass, and its sub-polygons as [first, end) ranges.
struct Outline {
    std::vector<float> x, y;
    std::vector<std::pair<std::int32_t, std::int32_t>> parts;

    void Rotate(float sa, float ca) {   // turns the hatch direction into the x direction
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float xi = x[i], yi = y[i];
            x[i] = xi * ca + yi * sa;
            y[i] = yi * ca - xi * sa;
        }
    }
    void TurnBack(float sa, float ca) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float xi = x[i], yi = y[i];
            x[i] = xi * ca - yi * sa;
            y[i] = xi * sa + yi * ca;
        }
    }
    // The crossings of the line at height yl, at most kCrossings; false when there are more.
    bool Crossings(float yl, std::vector<float>& found) const {
        found.clear();
        for (const auto& [first, end] : parts) {
            for (std::int32_t i = first; i < end; ++i) {
                const std::int32_t j = i + 1 < end ? i + 1 : first;
                const float x1 = x[static_cast<std::size_t>(i)], y1 = y[static_cast<std::size_t>(i)];
                const float x2 = x[static_cast<std::size_t>(j)], y2 = y[static_cast<std::size_t>(j)];
                if (!((y1 < yl && yl <= y2) || (y2 < yl && yl <= y1))) continue;
                if (found.size() == kCrossings) return false;
                const float t = (yl - y1) / (y2 - y1);
                found.push_back((1.0f - t) * x1 + t * x2);
            }
        }
        return true;
    }
};

// One pass of parallel lines in the pass's frame (sa, ca), each base line of the lattice
// replaced by nrep lines over the group width w; 0, or the failure that ended the pass.
std::int32_t HatchPass(const Outline& area, float sa, float ca, float xref, float yref,
                       float spacing, std::int32_t nrep, float w, std::int32_t code) {
    const auto [low, high] = std::minmax_element(area.y.begin(), area.y.end());
    const float ymin = *low, ymax = *high;
    std::vector<float> crossings;
    crossings.reserve(kCrossings);
    auto draw = [&](float xa, float xb, float yl) {
        const float px[2] = {xa * ca - yl * sa + xref, xb * ca - yl * sa + xref};
        const float py[2] = {xa * sa + yl * ca + yref, xb * sa + yl * ca + yref};
        CHPOLY(px, py, 2, false, code);
    };
    const std::int32_t lines = nrep <= 1 ? 1 : nrep;
    for (std::int32_t g = 0; g < lines; ++g) {
        const float d = lines == 1 ? 0.0f : -w / 2.0f + static_cast<float>(g) * w / static_cast<float>(lines - 1);
        std::int32_t k = d < ymin ? chart_detail::Truncate((ymin - d) / spacing)
                                  : -chart_detail::Truncate((d - ymin) / spacing) - 1;
        bool forward = true;
        float previous = -HUGE_VALF;
        int below = 0;
        for (;; ++k) {
            const float yl = static_cast<float>(k) * spacing + d;
            // The first index lies at most two lines below the area; a lattice finer than the
            // coordinates can tell apart stops there, and so does a line that no longer moves.
            if (yl < ymin) {
                if (++below > 4) break;
                continue;
            }
            // The first line above the area ends the offset.
            if (!(yl <= ymax) || !(yl > previous)) break;
            previous = yl;
            if (!area.Crossings(yl, crossings)) return -1;
            if (crossings.size() % 2 != 0) return -2;
            std::sort(crossings.begin(), crossings.end());
            const std::size_t n = crossings.size();
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                if (forward)
                    draw(crossings[i], crossings[i + 1], yl);
                else
                    draw(crossings[n - 1 - i], crossings[n - 2 - i], yl);
            }
            forward = !forward;
        }
    }
    return 0;
}

}  // namespace

std::int32_t HACPOL(const float* x, const float* y, std::int32_t n, const std::int32_t* ips,
                    std::int32_t npoly, float xref, float yref, float spacing, float angle,
                    std::int32_t code) {
    if (n < 1 || !(spacing > 0.0f) || !std::isfinite(spacing)) return 0;
    // The points relative to the reference point, split into their sub-polygons (start indices
    // outside the points or out of order end the sub-polygon before them at the last point).
    Outline area;
    area.x.resize(static_cast<std::size_t>(n));
    area.y.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        area.x[static_cast<std::size_t>(i)] = x[i] - xref;
        area.y[static_cast<std::size_t>(i)] = y[i] - yref;
    }
    std::int32_t first = 0;
    for (std::int32_t k = 0; k < npoly && ips != nullptr; ++k) {
        const std::int32_t end = std::clamp(ips[k] - 1, first, n);
        area.parts.emplace_back(first, end);
        first = end;
    }
    area.parts.emplace_back(first, n);

    const auto& h = Chart().hatching;
    const float a = Reduce(angle);
    float sa = 0.0f, ca = 1.0f;
    const bool rotated = std::fabs(a) > kUnrotated;
    if (rotated) {
        sa = std::sin(a);
        ca = std::cos(a);
        area.Rotate(sa, ca);
    }
    std::int32_t status = HatchPass(area, sa, ca, xref, yref, spacing, h.nrep1, spacing * h.frac1, code);
    if (rotated) area.TurnBack(sa, ca);
    if (h.nrep2 >= 1) {
        // The crossing set: a rotation by exactly a + pi/2.
        const bool rotated2 = std::fabs(Reduce(a + kPi / 2.0f)) > kUnrotated;
        const float sa2 = rotated2 ? ca : 0.0f, ca2 = rotated2 ? -sa : 1.0f;
        if (rotated2) area.Rotate(sa2, ca2);
        const std::int32_t second =
            HatchPass(area, sa2, ca2, xref, yref, spacing, h.nrep2, spacing * h.frac2, code);
        if (second != 0) status = second;
    }
    return status;
}

std::int32_t FILPOL(const float* x, const float* y, std::int32_t n, const std::int32_t*,
                    std::int32_t, float, float, float, float, std::int32_t code) {
    POLY(x, y, n, code);
    return 0;
}

}  // namespace chart
}  // namespace quillane
