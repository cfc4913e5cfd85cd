// statistics/longterm/ltexceed.cpp: the exceedance sums of the long-term drivers and the
// exponential they take. Every step is one IEEE operation as written (no contraction, no
// reassociation), so the scalar form, the eight-lane form and each clone of the kernel give
// the same bits.
#include "statistics/longterm/ltexceed.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "statistics/longterm/longterm.h"

// The vector types never cross a call (every helper below is inlined into its caller), so the
// warning that returning them changes the ABI without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quillane {
namespace lt {
namespace {

constexpr std::int32_t kLanes = 8;
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Doubles = double __attribute__((vector_size(kLanes * sizeof(double))));
using Bits = std::uint64_t __attribute__((vector_size(kLanes * sizeof(std::uint64_t))));

constexpr double kInvLn2 = 0x1.71547652b82fep0;
// ln 2 split so that k * kLn2Hi is exact for every |k| < 2^21.
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
// Adding 1.5 * 2^52 rounds to an integer k, which then stands in the low bits.
constexpr double kShift = 0x1.8p52;
constexpr std::uint64_t kShiftBits = std::bit_cast<std::uint64_t>(kShift);

constexpr double Factorial(int n) { return n < 2 ? 1.0 : n * Factorial(n - 1); }
// 1/n!: the Taylor series to degree 13 is within 5e-18 of exp on |r| <= ln 2 / 2.
template <int n>
constexpr double kC = 1.0 / Factorial(n);

template <class To, class From>
[[gnu::always_inline]] inline To Convert(const From& v) {
    if constexpr (std::is_arithmetic_v<From>)
        return static_cast<To>(v);
    else
        return __builtin_convertvector(v, To);
}

// exp(y) in double for -150 < y <= 0 (D double or Doubles, U the matching unsigned bits).
template <class D, class U>
[[gnu::always_inline]] inline D ExpCore(const D& y) {
    D kd = y * kInvLn2 + kShift;
    const U k = __builtin_bit_cast(U, kd) - kShiftBits;   // k mod 2^64
    kd = kd - kShift;
    const D r = (y - kd * kLn2Hi) - kd * kLn2Lo;
    D p = r * kC<13> + kC<12>;
    p = p * r + kC<11>;
    p = p * r + kC<10>;
    p = p * r + kC<9>;
    p = p * r + kC<8>;
    p = p * r + kC<7>;
    p = p * r + kC<6>;
    p = p * r + kC<5>;
    p = p * r + kC<4>;
    p = p * r + kC<3>;
    p = p * r + kC<2>;
    p = p * r + 1.0;
    p = p * r + 1.0;
    // 2^k through the exponent field (k + 1023 > 0 for every k of the range).
    return p * __builtin_bit_cast(D, (k + 1023) << 52);
}

// CDFSTD's Rayleigh exceedance of levels x >= 0 at scale p > eps (F float or Floats).
template <class F, class D, class U>
[[gnu::always_inline]] inline F Exceed(const F& x, float p, float eps) {
    const F xp = x / p;
    const F e = xp * xp;
    const F ex = Convert<F>(ExpCore<D, U>(-Convert<D>(e)));
    const F one = F{} + 1.0f, zero = F{};
    return x < eps ? one : (e > 85.0f ? zero : (e <= eps ? one : ex));
}

}  // namespace

float NegExp(float e) { return Convert<float>(ExpCore<double, std::uint64_t>(-static_cast<double>(e))); }

__attribute__((target_clones("avx512f", "avx2", "default")))
void RayleighSums(const float* x, std::int32_t n, float p, float eps, double w, bool ascending, double* q) {
    for (std::int32_t k = 0; k < n; k += kLanes) {
        const std::int32_t m = std::min(kLanes, n - k);
        Floats xv{};
        Doubles qv{};
        if (m == kLanes) {
            std::memcpy(&xv, x + k, sizeof xv);
            std::memcpy(&qv, q + k, sizeof qv);
        } else {
            std::memcpy(&xv, x + k, sizeof(float) * static_cast<std::size_t>(m));
            std::memcpy(&qv, q + k, sizeof(double) * static_cast<std::size_t>(m));
        }
        const Floats ev = Exceed<Floats, Doubles, Bits>(xv, p, eps);
        const Doubles ed = Convert<Doubles>(ev);
        Doubles sum = qv + ed * w;
        // On ascending levels the zeros are the last ones: the sums stop before them.
        if (ascending) sum = ed != 0.0 ? sum : qv;
        if (m == kLanes)
            std::memcpy(q + k, &sum, sizeof sum);
        else
            std::memcpy(q + k, &sum, sizeof(double) * static_cast<std::size_t>(m));
        if (ascending && ev[m - 1] == 0.0f) break;
    }
}

SeaSum AddSeaState(const float* x, std::int32_t n, const float* par, std::int32_t iswstd, float eps, double w,
                   bool ascending, bool nonnegative, bool table, double* q) {
    if (iswstd == 1 && nonnegative && par[0] > eps) {
        // Rayleigh on valid levels and scale: no error to report, CDFSTD's values.
        RayleighSums(x, n, par[0], eps, w, ascending, q);
        return SeaSum::kCounted;
    }
    for (std::int32_t k = 0; k < n; ++k) {
        const float v = CDFSTD(x[k], par, iswstd);
        if (v < -4.0f) return SeaSum::kEndRun;
        if (v < -1.0f) return SeaSum::kLeftOut;
        if (v < 0.0f) {
            if (table) continue;
            break;
        }
        if (v == 0.0f && ascending) break;
        q[k] += v * w;
    }
    return SeaSum::kCounted;
}

}  // namespace lt

float RayleighExceedance(float x, float p, float eps) { return lt::Exceed<float, double, std::uint64_t>(x, p, eps); }

}  // namespace quillane
