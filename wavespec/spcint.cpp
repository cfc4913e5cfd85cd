// wavespec/spcint.cpp: trapezoid moments of a spectrum and the transfer of a tabulated function
// onto an equidistant frequency grid.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "interface_file/obmcon.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

// Height, period and bandwidth from the summed moments.
void Derived(float m0, float m2, float m4, float& hs, float& tz, float& eps) {
    hs = tz = eps = 0.0f;
    if (m2 >= 1e-15f || m4 >= 1e-15f) {
        hs = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
        const float q = m0 / m2;
        tz = q < 0.0f ? 0.0f : 6.2831855f * std::sqrt(q);
        const float e2 = 1.0f - (m2 / m0) * (m2 / m4);
        eps = e2 < 0.0f ? 0.0f : std::sqrt(e2);
    }
}

}  // namespace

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
    Derived(m0, m2, m4, hs, tz, eps);
}

namespace {

// One walk for the transfers: out(value, j) gives the ordinate from the tabulated value. Returns
// the points given one, [first, last); the others are 0.
template <typename Output>
std::pair<int, int> transfer(int nt, const float* wt, const float* vt, int ng, const float* wg, float* r,
                             Output out) {
    for (int j = 0; j < ng; ++j) r[j] = 0.0f;
    if (nt < 1 || ng < 2) return {0, 0};
    // Relative spacing of single-precision numbers: the tolerance of "beyond".
    const float spacing = OBMCON(4);
    const float d = (wg[ng - 1] - wg[0]) / static_cast<float>(ng - 1);
    auto beyond = [&](float w, float v) { return (w - v) * d > spacing; };

    int j0 = 0;
    while (j0 + 1 < ng && wg[j0 + 1] < wt[0]) ++j0;
    if (j0 + 1 >= ng) return {0, 0};  // the whole grid lies below the table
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
    return {j0, j};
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

void WsResponseSquares(int nt, const float* wt, const float* ht, int ng, const float* wg, float* vv,
                       int& first, int& last) {
    std::tie(first, last) = transfer(nt, wt, ht, ng, wg, vv, [](float v, int) { return v * v; });
}

std::vector<float> WsSpectrumLanes(int n, int count, const float* const* spectra) {
    n = std::max(n, 0);
    count = std::max(count, 0);
    const std::size_t blocks = static_cast<std::size_t>((count + kWsLanes - 1) / kWsLanes);
    std::vector<float> lanes(blocks * static_cast<std::size_t>(n) * kWsLanes, 0.0f);
    // A block's spectra read side by side, so that its lines are written one after the other.
    for (std::size_t b = 0; b < blocks; ++b) {
        float* block = lanes.data() + b * static_cast<std::size_t>(n) * kWsLanes;
        const int first = static_cast<int>(b) * kWsLanes, width = std::min(kWsLanes, count - first);
        for (int j = 0; j < n; ++j)
            for (int l = 0; l < width; ++l) block[static_cast<std::size_t>(j) * kWsLanes + l] = spectra[first + l][j];
    }
    return lanes;
}

namespace {

// kWsLanes floats, one spectrum a lane: every operation acts on each lane alone, as the scalar
// operation would.
typedef float Lanes __attribute__((vector_size(kWsLanes * sizeof(float))));

// Eight of the lanes: the widest vector the common machines hold in one register, so that the
// sums stay in registers (a block as one vector went through memory at every step).
constexpr int kPartLanes = 8;
typedef float Part __attribute__((vector_size(kPartLanes * sizeof(float))));
static_assert(kWsLanes % kPartLanes == 0);

// The ordinates of one point, carried to the next interval: the response ordinate r (RESSPC's:
// s_j * vv_j where transferred, else 0) and its products with |Y|, Y^2 and Y^4.
struct Point {
    Part r, r1, r2, r4;
};

// Points [j, end) of one part's pass, with the point before carried in `a` and the sums in m:
// two points a turn, each point's ordinates made once into the other Point, so that the carried
// ordinates change registers by name instead of by copies. The next block is brought in a line
// a point when `ahead`.
template <bool kTransferred, bool kAhead>
__attribute__((always_inline)) inline void Points(int j, int end, const float* half, const float* ya,
                                                  const float* ya2, const float* ya4, const float* vv,
                                                  const float* lanes, const float* ahead, Point& a, Part (&m)[4]) {
    const auto step = [&](int k, const Point& from, Point& to) __attribute__((always_inline)) {
        if constexpr (kAhead) __builtin_prefetch(ahead + static_cast<std::size_t>(k) * kWsLanes);
        Part rb{};
        if constexpr (kTransferred) {
            std::memcpy(&rb, lanes + static_cast<std::size_t>(k) * kWsLanes, sizeof rb);
            rb = rb * vv[k];
        }
        to.r = rb;
        to.r1 = ya[k] * rb;
        to.r2 = ya2[k] * rb;
        to.r4 = ya4[k] * rb;
        const float h = half[k - 1];
        m[0] += h * (from.r + to.r);
        m[1] += h * (from.r1 + to.r1);
        m[2] += h * (from.r2 + to.r2);
        m[3] += h * (from.r4 + to.r4);
    };
    Point b;
    for (; j + 1 < end; j += 2) {
        step(j, a, b);
        step(j + 1, b, a);
    }
    if (j < end) {
        step(j, a, b);
        a = b;
    }
}

// SPCINT's four sums for one block of spectra, eight lanes at a time (each lane's operations
// are the same whichever lanes go together); the point factors come from SPCINT's expressions.
__attribute__((target_clones("avx512f", "avx2", "default")))
// quiet: every factor is finite, so that a point not transferred, whose ordinates are zeros, adds
// zeros to the sums, which changes none of them (a sum starts at +0, and x + 0 is x for any x but
// -0, which a sum from +0 never is): the runs before and after the transferred points are left
// out, but for the step into the first point after them.
void BlockSums(int n, const float* half, const float* ya, const float* ya2, const float* ya4, const float* vv,
               int first, int last, bool quiet, const float* block, const float* next, Lanes* sums) {
    float out[4][kWsLanes] = {};
    // Point j = 1 .. n - 1, the end of interval j - 1, in three runs: before the transferred
    // points, among them, after them.
    const int begin = std::clamp(first, 1, std::max(n, 1)), end = std::clamp(last, begin, std::max(n, 1));
    const int lead = quiet ? 1 : begin, tail = quiet ? std::min(end + 1, n) : n;
    for (int part = 0; part < kWsLanes / kPartLanes && n >= 2; ++part) {
        const float* lanes = block + part * kPartLanes;
        Part m[4] = {};
        // Point 0's ordinates; each point's weighted ordinates are the next interval's first
        // point's (the same product, so the same sums).
        Point a{};
        if (first <= 0 && 0 < last) {
            std::memcpy(&a.r, lanes, sizeof a.r);
            a.r = a.r * vv[0];
        }
        a.r1 = ya[0] * a.r;
        a.r2 = ya2[0] * a.r;
        a.r4 = ya4[0] * a.r;
        // The last part's pass runs from the cache: the next block is brought in meanwhile.
        if (next != nullptr && part + 1 == kWsLanes / kPartLanes) {
            Points<false, true>(lead, begin, half, ya, ya2, ya4, vv, lanes, next, a, m);
            Points<true, true>(begin, end, half, ya, ya2, ya4, vv, lanes, next, a, m);
            Points<false, true>(end, tail, half, ya, ya2, ya4, vv, lanes, next, a, m);
        } else {
            Points<false, false>(lead, begin, half, ya, ya2, ya4, vv, lanes, next, a, m);
            Points<true, false>(begin, end, half, ya, ya2, ya4, vv, lanes, next, a, m);
            Points<false, false>(end, tail, half, ya, ya2, ya4, vv, lanes, next, a, m);
        }
        for (int k = 0; k < 4; ++k) std::memcpy(out[k] + part * kPartLanes, &m[k], sizeof m[k]);
    }
    for (int k = 0; k < 4; ++k) std::memcpy(&sums[k], out[k], sizeof sums[k]);
}

// Derived of every lane of a block's sums (m0, m1, m2, m4) into hs, tz and eps by lane. Four
// lanes at a time where the machine has them: the same operations on each lane (a division and
// a square root round alike in any width), the conditions as masks.
void DerivedLanes(const Lanes* sums, float (&derived)[3][kWsLanes]) {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), floor = _mm_set1_ps(1e-15f), one = _mm_set1_ps(1.0f);
    const __m128 four = _mm_set1_ps(4.0f), two_pi = _mm_set1_ps(6.2831855f);
    float m[3][kWsLanes];
    std::memcpy(m[0], &sums[0], sizeof m[0]);
    std::memcpy(m[1], &sums[2], sizeof m[1]);
    std::memcpy(m[2], &sums[3], sizeof m[2]);
    // x < 0 ? 0 : y
    const auto unless_negative = [zero](__m128 x, __m128 y) { return _mm_andnot_ps(_mm_cmplt_ps(x, zero), y); };
    for (int l = 0; l < kWsLanes; l += 4) {
        const __m128 m0 = _mm_loadu_ps(m[0] + l), m2 = _mm_loadu_ps(m[1] + l), m4 = _mm_loadu_ps(m[2] + l);
        const __m128 any = _mm_or_ps(_mm_cmpge_ps(m2, floor), _mm_cmpge_ps(m4, floor));
        const __m128 hs = unless_negative(m0, _mm_mul_ps(four, _mm_sqrt_ps(m0)));
        const __m128 q = _mm_div_ps(m0, m2);
        const __m128 tz = unless_negative(q, _mm_mul_ps(two_pi, _mm_sqrt_ps(q)));
        const __m128 e2 = _mm_sub_ps(one, _mm_mul_ps(_mm_div_ps(m2, m0), _mm_div_ps(m2, m4)));
        const __m128 eps = unless_negative(e2, _mm_sqrt_ps(e2));
        _mm_storeu_ps(derived[0] + l, _mm_and_ps(any, hs));
        _mm_storeu_ps(derived[1] + l, _mm_and_ps(any, tz));
        _mm_storeu_ps(derived[2] + l, _mm_and_ps(any, eps));
    }
#else
    for (int l = 0; l < kWsLanes; ++l) Derived(sums[0][l], sums[2][l], sums[3][l], derived[0][l], derived[1][l], derived[2][l]);
#endif
}

}  // namespace

void WsMomentFactors(int n, const float* x, const float* y, float* factors) {
    n = std::max(n, 0);
    float* half = factors;
    float* ya = half + n;
    float* ya2 = ya + n;
    float* ya4 = ya2 + n;
    for (int i = 0; i < n; ++i) {
        half[i] = i + 1 < n ? 0.5f * std::fabs(x[i + 1] - x[i]) : 0.0f;
        ya[i] = std::fabs(y[i]);
        ya2[i] = ya[i] * ya[i];
        ya4[i] = ya2[i] * ya2[i];
    }
}

void WsBatchMoments(int n, const float* factors, const float* vv, int first, int last, int count, const float* lanes,
                    float* out) {
    WsBatchMomentsOf(n, 1, &factors, &vv, &first, &last, count, lanes, &out);
}

void WsBatchMomentsOf(int n, int functions, const float* const* factors, const float* const* vv, const int* first,
                      const int* last, int count, const float* lanes, float* const* out) {
    n = std::max(n, 0);
    std::vector<char> quiet(static_cast<std::size_t>(std::max(functions, 0)));
    for (int f = 0; f < functions; ++f)
        quiet[f] = std::all_of(factors[f], factors[f] + 4 * static_cast<std::size_t>(n), [](float v) { return std::isfinite(v); });
    // Each block of spectra is read from memory once and summed under every transfer function
    // while it stays in the cache; the next block is brought in during the last one's pass.
    for (int b = 0; b * kWsLanes < count; ++b) {
        const float* block = lanes + static_cast<std::size_t>(b) * static_cast<std::size_t>(n) * kWsLanes;
        const bool more = (b + 1) * kWsLanes < count;
        for (int f = 0; f < functions; ++f) {
            const float* half = factors[f];
            const float* ya = half + n;
            const float* ya2 = ya + n;
            const float* ya4 = ya2 + n;
            Lanes sums[4];
            BlockSums(n, half, ya, ya2, ya4, vv[f], first[f], last[f], quiet[f] != 0, block,
                      more && f + 1 == functions ? block + static_cast<std::size_t>(n) * kWsLanes : nullptr, sums);
            float derived[3][kWsLanes];
            DerivedLanes(sums, derived);
            for (int l = 0; l < kWsLanes && b * kWsLanes + l < count; ++l) {
                float* o = out[f] + 7 * static_cast<std::size_t>(b * kWsLanes + l);
                o[0] = sums[0][l];
                o[1] = sums[1][l];
                o[2] = sums[2][l];
                o[3] = sums[3][l];
                o[4] = derived[0][l];
                o[5] = derived[1][l];
                o[6] = derived[2][l];
            }
        }
    }
}

}  // namespace quillane
