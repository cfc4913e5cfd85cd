// graphics/charts/surface/view.cpp: the view settings (viewing angles and distance, axis
// scales), the view set-up that turns them into the view transformation fitted to the plot box,
// and the routine that hands the view transformation to a caller.
//
// The view is built lazily: a view setting only marks it out of date, and the next routine that
// needs it builds it (M3TRN; the mesh drawing always does, so that a new surface box is fitted).
// A new plot box (DEFPAG) therefore shows at the next build, not before.
#include <algorithm>
#include <cmath>

#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/surface.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrSignal;

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kHuge = 1.0e30f;

}  // namespace

void VUANG(float alpha, float beta, float rdist) {
    M3ENTR(kVUANG);
    auto& f = Chart().surface;
    float d = rdist;
    if (rdist < 0.0f) {
        ChrSignal(112, 0, 3);
        d = 0.0f;
    }
    f.projection = d != 0.0f ? 3 : 4;
    if (d == 0.0f) d = 0.001f;
    const float cb = std::cos(beta);
    f.eye = {std::sin(alpha) * cb / d, std::sin(beta) / d, std::cos(alpha) * cb / d};
    f.view_valid = false;
    CHREXT();
}

void VUAND(float alpha, float beta, float rdist) {
    M3ENTR(kVUAND);
    VUANG(alpha * kDegree, beta * kDegree, rdist);
    CHREXT();
}

void VUSCA(float scale, std::int32_t iaxis) {
    M3ENTR(kVUSCA);
    if (!chart_detail::ChrInRange(2, iaxis, 1, 3)) {
        CHREXT();
        return;
    }
    auto& f = Chart().surface;
    const auto k = static_cast<std::size_t>(iaxis - 1);
    f.scale[k] = scale;
    f.scale_set[k] = true;
    f.view_valid = false;
    CHREXT();
}

void M3VSET() {
    auto& s = Chart();
    auto& f = s.surface;
    const auto& ax = s.axes;
    const auto& page = s.page;
    // 1-3. Axis scales, the default view, and the projection vector in the core's frame (its
    // second axis upwards: surface x, z, -y).
    for (std::size_t k = 0; k < 3; ++k)
        if (!f.scale_set[k]) f.scale[k] = 1.0f;
    const float sx = f.scale[0], sy = f.scale[1], sz = f.scale[2];
    if (f.projection == 0) {
        f.eye = {1.0f, -1.0f, 1.0f};
        f.projection = 2;
    }
    float v[3] = {f.eye[0], f.eye[1], f.eye[2]};
    if (f.projection == 2) {
        v[0] = f.eye[0] * sx;
        v[1] = f.eye[2] * sz;
        v[2] = -f.eye[1] * sy;
    }
    // 4. The box centre.
    const float cx = (ax.start[1] + ax.end[1]) / 2.0f;
    const float cy = (ax.start[2] + ax.end[2]) / 2.0f;
    const float cz = (ax.start[3] + ax.end[3]) / 2.0f;
    // 5-10. Projection of the scaled, turned and centred surface (each call acts on a point
    // before the ones given earlier).
    BGNTRN();
    MODTRN(0);
    IDEN();
    if (f.projection == 3) {
        PERS(v[0], v[1], v[2]);
        f.parallel = false;
    } else {
        AXON(v[0], v[1], v[2]);
        f.parallel = true;
    }
    XLAT3(-cx * sx, -cz * sz, cy * sy);
    ROTAD(-90.0f, 1);
    for (std::int32_t i = 1; i <= 3; ++i)
        if (f.scale_set[static_cast<std::size_t>(i - 1)]) SCAL(f.scale[static_cast<std::size_t>(i - 1)], i);
    VxMatrix m{};
    SAVTRN(m.data());
    // 11. The view vector: the core's viewing axis taken back into surface coordinates.
    VxMatrix inverse = m;
    std::int32_t status = 0;
    INVM44(inverse.data(), status);
    if (status != 0) {
        ChrSignal(754, 0);
        ENDTRN();
        return;
    }
    const float axis[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float w[4];
    VMUL44(axis, inverse.data(), w);
    const float norm = 1.0f / (1.0f + w[3]);
    f.view_vector = {w[3] * norm, w[0] * norm, w[1] * norm, w[2] * norm};
    // 12. The extent of the projected box corners.
    float low[3] = {kHuge, kHuge, kHuge};
    float high[3] = {-kHuge, -kHuge, -kHuge};
    for (int corner = 0; corner < 8; ++corner) {
        const float p[4] = {(corner & 1) ? ax.end[1] : ax.start[1],
                            (corner & 2) ? ax.end[2] : ax.start[2],
                            (corner & 4) ? ax.end[3] : ax.start[3], 1.0f};
        float q[4];
        VMUL44(p, m.data(), q);
        for (int k = 0; k < 3; ++k) {
            const float c = q[k] / q[3];
            low[k] = std::min(low[k], c);
            high[k] = std::max(high[k], c);
        }
    }
    // 13-16. Fit: centre the projected box, scale it uniformly into the plot box, move it to the
    // plot box centre. A direction without extent does not limit the factor.
    IDEN();
    MODTRN(0);
    XLAT3((page.from[1] + page.to[1]) / 2.0f, (page.from[2] + page.to[2]) / 2.0f,
          (page.from[3] + page.to[3]) / 2.0f);
    float fit = kHuge;
    for (std::size_t k = 0; k < 3; ++k) {
        const float extent = high[k] - low[k];
        if (extent > 0.0f) fit = std::min(fit, (page.to[k + 1] - page.from[k + 1]) / extent);
    }
    f.fit = fit;
    SCAL(fit, 0);
    XLAT3(-(low[0] + high[0]) / 2.0f, -(low[1] + high[1]) / 2.0f, -(low[2] + high[2]) / 2.0f);
    COMP(m.data());
    SAVTRN(f.view.data());
    ENDTRN();
    f.view_valid = true;
}

namespace {

void ComposeView() {
    M3ENTR(kM3TRN);
    auto& f = Chart().surface;
    if (!f.view_valid) M3VSET();
    if (f.view_valid) COMP(f.view.data());
    CHREXT();
}

}  // namespace

void M3TRN() { ComposeView(); }
void M3TRNE() { ComposeView(); }

}  // namespace quillane
