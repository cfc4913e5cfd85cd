// graphics/charts/surface/frame.cpp: the surface package's entry and its first-entry defaults.
// The entry shares the 2D chart package's routine stack and error-block bookkeeping; the exit is
// the chart package's CHREXT.
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/surface.h"

namespace quillane {

using chart_detail::Chart;

void M3DFLT() {
    auto& s = Chart();
    if (!s.frame.initialised) CHRINI();
    auto& f = s.surface;
    // The view.
    f.view_valid = false;
    f.projection = 0;
    f.scale_set = {false, false, false};
    // Hidden lines and mesh lines (the matrix window is the whole matrix of each surface, set
    // with the surface).
    f.hidden = true;
    f.visibility = 0;
    f.mesh_pen = 1;
    // Gridding.
    f.grid_half_x = 2;
    f.grid_half_y = 2;
    f.grid_power = 2.0f;
    // Contour labels.
    f.labels = true;
    f.label_spacing = 0.8f;
    f.label_first = 0.2f;
    f.label_gap1 = 0.5f;
    f.label_gap2 = 0.25f;
}

void M3ENTR(std::int32_t number) {
    auto& frame = Chart().frame;
    if (frame.owner != chart_detail::kOwnerSurface) {
        M3DFLT();
        frame.owner = chart_detail::kOwnerSurface;
    }
    // The chart state is initialised now, so the chart entry only counts and pushes.
    CHRENT(number);
}

}  // namespace quillane
