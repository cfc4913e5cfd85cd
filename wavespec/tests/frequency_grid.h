// Frequency grids and trapezoid moments that the spectrum tests share.
#pragma once

#include <cmath>
#include <vector>

#include "wavespec/wavespec.h"

namespace quillane::wavespec_test {

// N evenly spaced frequencies from FIRST to LAST.
inline std::vector<float> grid(float first, float last, int n) {
    std::vector<float> w(n);
    EFLINS(last, first, w.data(), n);
    return w;
}

// Geometrically spaced frequencies: fine near the peak and reaching far into the tail.
inline std::vector<float> wide_grid(float first, float last, int n) {
    std::vector<float> w(n);
    for (int i = 0; i < n; ++i) w[i] = first * std::pow(last / first, static_cast<float>(i) / (n - 1));
    return w;
}

// What SPCINT returns for the ordinates S over the frequencies W.
struct Moments {
    float m0, m1, m2, m4, hs, tz, eps;
};
inline Moments moments(const std::vector<float>& w, const std::vector<float>& s) {
    Moments m{};
    SPCINT(static_cast<int>(w.size()), w.data(), w.data(), s.data(), m.m0, m.m1, m.m2, m.m4, m.hs,
           m.tz, m.eps);
    return m;
}

}  // namespace quillane::wavespec_test
