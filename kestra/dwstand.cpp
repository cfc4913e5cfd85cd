// kestra/dwstand.cpp: stand-ins for the drawing the display manager hands to libraries that are
// not built yet: surfaces and contours (never drawn, so their curves are reported as not drawn
// and their 3D view and box axes are left out). Each goes when its owner lands.
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {

using namespace kestra_detail;

bool kestra_detail::SurfaceCurve(std::int32_t, const std::vector<float>&, const std::vector<float>&,
                                 const std::vector<float>&, std::int32_t, std::int32_t,
                                 const std::array<float, 3>&) {
    return false;
}

void kestra_detail::SurfaceView(float, float, float) {}

bool kestra_detail::SurfaceAxis(std::int32_t) { return false; }

}  // namespace quillane
