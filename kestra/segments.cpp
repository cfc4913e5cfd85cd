// kestra/segments.cpp: the line-segment services of the display being drawn: whether points lie
// wholly beyond one side of the current window, whether a segment is held back (never: the
// display manager keeps no memory of drawn segments), and drawing one segment.
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {

using namespace kestra_detail;

bool DWWINW(std::int32_t mode, std::int32_t n, const float* x, const float* y, const float* z) {
    if (n <= 0) return false;
    const auto& w = Kes().current_window;
    // Bounds still beyond which every point seen so far lies: x-lo, x-hi, y-lo, y-hi.
    bool below_x = true, above_x = true, below_y = true, above_y = true;
    for (std::int32_t k = 0; k < n; ++k) {
        float px = x[k], py = y[k], pz = z != nullptr ? z[k] : 0.0f;
        if (mode != 0) {
            float wx = 0, wy = 0, wz = 0;
            USRWIN(px, py, pz, wx, wy, wz);
            px = wx;
            py = wy;
        }
        below_x = below_x && px < w[0];
        above_x = above_x && px > w[1];
        below_y = below_y && py < w[2];
        above_y = above_y && py > w[3];
        if (!below_x && !above_x && !below_y && !above_y) return false;
    }
    return true;
}

void DWWHLN(std::int32_t, const float*, const float*, const float*, std::int32_t, std::int32_t,
            std::int32_t& status) {
    status = 1;
}

void DWWLN3(const float* x, const float* y, const float* z, std::int32_t colour,
            std::int32_t line_type) {
    COTIND(colour);
    LINE3(x[0], y[0], z[0], 0);
    LINE3(x[1], y[1], z[1], line_type);
}

}  // namespace quillane
