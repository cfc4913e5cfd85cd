// wavespec/spcint.cpp: trapezoid moments of a spectrum and the transfer of a tabulated function
// onto an equidistant frequency grid.
#include <cmath>

#include "interface_file/obmcon.h"
#include "wavespec/wavespec.h"

namespace quillane {

void SPCINT(int n, const float* x, const float* y, const float* s, float& m0, float& m1,
            float& m2, float& m4, float& hs, float& tz, float& eps) {
    m0 = m1 = m2 = m4 = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const float half = 0.5f * std::fabs(x[i + 1] - x[i]);
        const float ya = std::fabs(y[i]);
        const float yb = std::fabs(y[i + 1]);
        const float ya2 = ya * ya;
        const float yb2 = yb * yb;
        m0 += half * (s[i] + s[i + 1]);
        m1 += half * (ya * s[i] + yb * s[i + 1]);
        m2 += half * (ya2 * s[i] + yb2 * s[i + 1]);
        m4 += half * (ya2 * ya2 * s[i] + yb2 * yb2 * s[i + 1]);
    }
    hs = tz = eps = 0.0f;
    if (m2 >= 1e-15f || m4 >= 1e-15f) {
        hs = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
        const float q = m0 / m2;
        tz = q < 0.0f ? 0.0f : 6.2831855f * std::sqrt(q);
        const float e2 = 1.0f - (m2 / m0) * (m2 / m4);
        eps = e2 < 0.0f ? 0.0f : std::sqrt(e2);
    }
}

namespace {

// One walk for the three transfers: out(value, j) gives the ordinate from the tabulated value.
template <typename Output>
void transfer(int nt, const float* wt, const float* vt, int ng, const float* wg, float* r,
              Output out) {
    for (int j = 0; j < ng; ++j) r[j] = 0.0f;
    if (nt < 1 || ng < 2) return;
    // Relative spacing of single-precision numbers: the tolerance of "beyond".
    const float spacing = OBMCON(4);
    const float d = (wg[ng - 1] - wg[0]) / static_cast<float>(ng - 1);
    auto beyond = [&](float w, float v) { return (w - v) * d > spacing; };

    int j0 = 0;
    while (j0 + 1 < ng && wg[j0 + 1] < wt[0]) ++j0;
    if (j0 + 1 >= ng) return;  // the whole grid lies below the table
    int j = j0;
    if (wg[j0] < wt[0]) {
        r[j0] = out(vt[0], j0);
        j = j0 + 1;
    }
    for (int i = 1; i < nt && j < ng; ++i) {
        const float dw = wt[i] - wt[i - 1];
        while (j < ng && !beyond(wg[j], wt[i])) {
            const float v = vt[i - 1] + (vt[i] - vt[i - 1]) * (wg[j] - wt[i - 1]) / dw;
            r[j] = out(v, j);
            ++j;
        }
    }
}

}  // namespace

void RESSPC(int nt, const float* wt, const float* ht, int ng, const float* wg, const float* sg,
            float* r) {
    transfer(nt, wt, ht, ng, wg, r, [sg](float v, int j) { return sg[j] * (v * v); });
}

void RESSPL(int nt, const float* wt, const float* qt, int ng, const float* wg, const float* sg,
            float* r) {
    transfer(nt, wt, qt, ng, wg, r, [sg](float v, int j) { return sg[j] * v; });
}

void GRDINT(int nt, int ng, const float* wt, const float* qt, const float* wg, float* r) {
    transfer(nt, wt, qt, ng, wg, r, [](float v, int) { return v; });
}

}  // namespace quillane
