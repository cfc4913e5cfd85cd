// graphics/core/markers.cpp: markers. The device draws the symbol centred on the current
// position; the kernel places it (a move when the device does not know the position), sends the
// size when it changed and leaves the marker out when clipping puts its point outside.
#include <cmath>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

void MARKER(std::int32_t itype) {
    if (!ENTCHK(146, 0)) return;
    auto& s = Core();
    VxSetArgument(1);
    ARGRNG(itype, 0, 255);
    if (itype < 0 || itype > 255) return;
    float p[3];
    for (int k = 0; k < 3; ++k) p[k] = s.tpos[static_cast<std::size_t>(k)] / s.tpos[3];
    if (s.clipping) {
        if (s.window_dims != 2 && s.tpos[3] < 1e-6f) return;
        if (OUTCOD(p) != 0) return;
    }
    if (s.changed_marker_size != 0) {
        CMDOPS(4, 6, &s.marker_size, 1);
        s.changed_marker_size = 0;
    }
    if (s.position_unsent != 0) {
        CMDOPS(5, 1, p, 3);
        s.position_unsent = 0;
    }
    MKCMD(8, 0, itype);
}

void MSIZE(float size) {
    if (!ENTCHK(198, -1)) return;
    auto& s = Core();
    if (!(size >= 0.0f)) {   // negative, or not a number
        VxSetArgument(1);
        ERRSIG(112, std::isfinite(size) ? static_cast<std::int32_t>(std::fmax(size, -2147483520.0f)) : 0);
        return;
    }
    s.marker_size = size;
    s.changed_marker_size = 1;
}

}  // namespace quillane
