// statistics/longterm/ltexceed.cpp: the exceedance sums of the long-term drivers and the
// exponential they take. Every step is one IEEE operation as written (no contraction, no
// reassociation), the same for every lane, so the scalar form and each vector width give the
// same bits.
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

// Vectors of w lanes: the levels' floats, their doubles and the doubles' bits.
template <int w>
struct Lanes;
template <>
struct Lanes<8> {
    using F = float __attribute__((vector_size(8 * sizeof(float))));
    using D = double __attribute__((vector_size(8 * sizeof(double))));
    using U = std::uint64_t __attribute__((vector_size(8 * sizeof(std::uint64_t))));
};
template <>
struct Lanes<4> {
    using F = float __attribute__((vector_size(4 * sizeof(float))));
    using D = double __attribute__((vector_size(4 * sizeof(double))));
    using U = std::uint64_t __attribute__((vector_size(4 * sizeof(std::uint64_t))));
};

// Levels a step: eight chains of w lanes through the exponential, their operations interleaved
// so one chain's steps do not wait on each other; what is left after the last full step goes 8
// a step.
template <int w>
constexpr std::int32_t kStep = 8 * w;

// exp(v) = 2^(k/8) exp(r) with k = round(8 v / ln 2) and |r| <= ln 2 / 16: 2^(k/8) is 2^(k >> 3)
// (through the exponent bits) times 2^((k & 7) / 8) (a table of eight), exp(r) a polynomial.
constexpr double kInvLn2By8 = 0x1.71547652b82fep3;
// ln 2 / 8 split so that k * kLn2By8Hi is exact for every |k| < 2^21.
constexpr double kLn2By8Hi = 0x1.62e42feep-4;
constexpr double kLn2By8Lo = 0x1.a39ef35793c76p-36;
// Adding 1.5 * 2^52 rounds to an integer k, which then stands in the low bits.
constexpr double kShift = 0x1.8p52;
constexpr std::uint64_t kShiftBits = std::bit_cast<std::uint64_t>(kShift);
// 2^(j/8), j = 0..7, each the double nearest.
constexpr double kRoot8[8] = {0x1p0, 0x1.172b83c7d517bp0, 0x1.306fe0a31b715p0, 0x1.4bfdad5362a27p0,
                              0x1.6a09e667f3bcdp0, 0x1.8ace5422aa0dbp0, 0x1.ae89f995ad3adp0, 0x1.d5818dcfba487p0};

constexpr double Factorial(int n) { return n < 2 ? 1.0 : n * Factorial(n - 1); }
// 1/n!: the Taylor series to degree 7 is within 3e-16 of exp on |r| <= ln 2 / 16.
template <int n>
constexpr double kC = 1.0 / Factorial(n);

template <class To, class From>
[[gnu::always_inline]] inline To Convert(const From& v) {
    if constexpr (std::is_arithmetic_v<From>) {
        return static_cast<To>(v);
    } else if constexpr (sizeof(From) == 32 && sizeof(To) == 64) {
        // Eight floats to eight doubles (only in the AVX-512 kernels): one instruction, where the
        // compiler's lowering widens each half and joins them.
        To out;
        asm("vcvtps2pd %1, %0" : "=v"(out) : "v"(v));
        return out;
    } else {
        return __builtin_convertvector(v, To);
    }
}

// 2^(j/8) for the low three bits j of k (a double and its bits, or vectors of them).
template <class D, class U>
[[gnu::always_inline]] inline D Root8(const U& k) {
    if constexpr (std::is_arithmetic_v<D>) {
        return kRoot8[k & 7];
    } else if constexpr (sizeof(D) == 8 * sizeof(double)) {
        const D table = {kRoot8[0], kRoot8[1], kRoot8[2], kRoot8[3], kRoot8[4], kRoot8[5], kRoot8[6], kRoot8[7]};
        return __builtin_shuffle(table, k & 7);
    } else {
        const D low = {kRoot8[0], kRoot8[1], kRoot8[2], kRoot8[3]}, high = {kRoot8[4], kRoot8[5], kRoot8[6], kRoot8[7]};
        return __builtin_shuffle(low, high, k & 7);
    }
}

// v[c] = exp(v[c]) in double for -150 < v[c] <= 0, over n chains (D double or a vector of
// doubles, U the matching unsigned bits).
template <class D, class U, int n>
[[gnu::always_inline]] inline void ExpCore(D (&v)[n]) {
    D r[n], p[n];
    U k[n];
#pragma GCC unroll 16
    for (int c = 0; c < n; ++c) {
        D kd = v[c] * kInvLn2By8 + kShift;
        k[c] = __builtin_bit_cast(U, kd) - kShiftBits;   // k mod 2^64
        kd = kd - kShift;
        r[c] = (v[c] - kd * kLn2By8Hi) - kd * kLn2By8Lo;
        p[c] = r[c] * kC<7> + kC<6>;
    }
    const auto horner = [&](double coefficient) {
#pragma GCC unroll 16
        for (int c = 0; c < n; ++c) p[c] = p[c] * r[c] + coefficient;
    };
    horner(kC<5>);
    horner(kC<4>);
    horner(kC<3>);
    horner(kC<2>);
    horner(1.0);
    horner(1.0);
    // 2^(k >> 3) through the exponent field (k >> 3 + 1023 > 0 for every k of the range; only
    // its low eleven bits reach the field, which the bits' shift gives right for negative k too).
#pragma GCC unroll 16
    for (int c = 0; c < n; ++c) v[c] = p[c] * Root8<D, U>(k[c]) * __builtin_bit_cast(D, ((k[c] >> 3) + 1023) << 52);
}

// CDFSTD's choice for a level x with exponent e and exp(-e) ex (F float or a vector of floats).
template <class F>
[[gnu::always_inline]] inline F Choose(const F& x, const F& e, const F& ex, float eps) {
    const F one = F{} + 1.0f, zero = F{};
    return x < eps ? one : (e > 85.0f ? zero : (e <= eps ? one : ex));
}

// exp(-e) rounded to float.
[[gnu::always_inline]] inline float NegExpOf(float e) {
    double v[1] = {-static_cast<double>(e)};
    ExpCore<double, std::uint64_t, 1>(v);
    return static_cast<float>(v[0]);
}

// CDFSTD's Rayleigh exceedance of a level x >= 0 at scale p > eps.
[[gnu::always_inline]] inline float Exceed(float x, float p, float eps) {
    const float xp = x / p;
    const float e = xp * xp;
    return Choose(x, e, NegExpOf(e), eps);
}

// The exceedances ev of the levels xv at scale p (one float for all lanes, or a vector of floats
// a chain), chains vectors of w lanes.
template <int w, int chains, class P>
[[gnu::always_inline]] inline void ExceedChains(const typename Lanes<w>::F (&xv)[chains], const P& p, float eps,
                                                typename Lanes<w>::F (&ev)[chains]) {
    using F = typename Lanes<w>::F;
    using D = typename Lanes<w>::D;
    F e[chains];
    D v[chains];
#pragma GCC unroll 16
    for (int c = 0; c < chains; ++c) {
        F xp;
        if constexpr (std::is_arithmetic_v<P>)
            xp = xv[c] / p;
        else
            xp = xv[c] / p[c];
        e[c] = xp * xp;
        v[c] = -Convert<D>(e[c]);
    }
    ExpCore<D, typename Lanes<w>::U, chains>(v);
#pragma GCC unroll 16
    for (int c = 0; c < chains; ++c) ev[c] = Choose(xv[c], e[c], Convert<F>(v[c]), eps);
}

// The sums of RayleighSums over the levels from..to - 1, w lanes a vector, step levels a step
// (the last one padded). false once the zeros of ascending levels began.
template <int w, int step>
[[gnu::always_inline]] inline bool StepsOf(const float* x, std::int32_t from, std::int32_t to, float p, float eps,
                                           double weight, bool ascending, double* q) {
    using F = typename Lanes<w>::F;
    using D = typename Lanes<w>::D;
    constexpr int chains = step / w;
    for (std::int32_t k = from; k < to; k += step) {
        const std::int32_t m = std::min(step, to - k);
        F xv[chains], ev[chains];
        D sums[chains];
        if (m == step) {
            std::memcpy(xv, x + k, sizeof xv);
            std::memcpy(sums, q + k, sizeof sums);
        } else {   // the last levels, padded
            float xb[step] = {};
            double qb[step] = {};
            std::copy(x + k, x + k + m, xb);
            std::copy(q + k, q + k + m, qb);
            std::memcpy(xv, xb, sizeof xv);
            std::memcpy(sums, qb, sizeof sums);
        }
        ExceedChains<w, chains>(xv, p, eps, ev);
#pragma GCC unroll 16
        for (int c = 0; c < chains; ++c) sums[c] += Convert<D>(ev[c]) * weight;
        // On ascending levels the zeros are the last ones: the sums stop before the first.
        float values[step];
        std::memcpy(values, ev, sizeof values);
        const bool last = ascending && values[m - 1] == 0.0f;
        if (m == step && !last) {
            std::memcpy(q + k, sums, sizeof sums);
            continue;
        }
        std::int32_t keep = m;
        if (last)
            for (keep = 0; values[keep] != 0.0f;) ++keep;
        double out[step];
        std::memcpy(out, sums, sizeof out);
        std::copy(out, out + keep, q + k);
        if (last) return false;
    }
    return true;
}

// The sums of RayleighSums: kStep levels a step, the rest 8 a step.
template <int w>
[[gnu::always_inline]] inline void SumsOf(const float* x, std::int32_t n, float p, float eps, double weight,
                                          bool ascending, double* q) {
    const std::int32_t full = n - n % kStep<w>;
    if (StepsOf<w, kStep<w>>(x, 0, full, p, eps, weight, ascending, q))
        StepsOf<w, 8>(x, full, n, p, eps, weight, ascending, q);
}

// The exceedances of RayleighValues: level by level, the sea states kStep a step (the last step
// padded).
template <int w>
[[gnu::always_inline]] inline void ValuesOf(const float* x, std::int32_t n, const float* p, std::int32_t cells,
                                            float eps, float* out) {
    using F = typename Lanes<w>::F;
    constexpr int chains = kStep<w> / w;
    for (std::int32_t c = 0; c < cells; c += kStep<w>) {
        const std::int32_t m = std::min(kStep<w>, cells - c);
        F pv[chains];
        if (m == kStep<w>) {
            std::memcpy(pv, p + c, sizeof pv);
        } else {
            float ps[kStep<w>];
            std::fill(ps, ps + kStep<w>, 1.0f);
            std::copy(p + c, p + c + m, ps);
            std::memcpy(pv, ps, sizeof pv);
        }
        for (std::int32_t k = 0; k < n; ++k) {
            F xv[chains], ev[chains];
#pragma GCC unroll 16
            for (int j = 0; j < chains; ++j) xv[j] = F{} + x[k];
            ExceedChains<w, chains>(xv, pv, eps, ev);
            float* row = out + static_cast<std::size_t>(k) * cells + c;
            if (m == kStep<w>) {
                std::memcpy(row, ev, sizeof ev);
            } else {
                float values[kStep<w>];
                std::memcpy(values, ev, sizeof values);
                std::copy(values, values + m, row);
            }
        }
    }
}

// The routines of one vector width.
struct Kernels {
    void (*sums)(const float*, std::int32_t, float, float, double, bool, double*);
    void (*values)(const float*, std::int32_t, const float*, std::int32_t, float, float*);
};

__attribute__((target("avx512f"))) void Sums512(const float* x, std::int32_t n, float p, float eps, double w,
                                                bool ascending, double* q) {
    SumsOf<8>(x, n, p, eps, w, ascending, q);
}
__attribute__((target("avx512f"))) void Values512(const float* x, std::int32_t n, const float* p, std::int32_t cells,
                                                  float eps, float* out) {
    ValuesOf<8>(x, n, p, cells, eps, out);
}
__attribute__((target("avx2"))) void Sums256(const float* x, std::int32_t n, float p, float eps, double w,
                                             bool ascending, double* q) {
    SumsOf<4>(x, n, p, eps, w, ascending, q);
}
__attribute__((target("avx2"))) void Values256(const float* x, std::int32_t n, const float* p, std::int32_t cells,
                                               float eps, float* out) {
    ValuesOf<4>(x, n, p, cells, eps, out);
}
void SumsBase(const float* x, std::int32_t n, float p, float eps, double w, bool ascending, double* q) {
    SumsOf<4>(x, n, p, eps, w, ascending, q);
}
void ValuesBase(const float* x, std::int32_t n, const float* p, std::int32_t cells, float eps, float* out) {
    ValuesOf<4>(x, n, p, cells, eps, out);
}

const Kernels* KernelsOf(SumsPath path) {
    static const Kernels k512{Sums512, Values512}, k256{Sums256, Values256}, base{SumsBase, ValuesBase};
    __builtin_cpu_init();
    switch (path) {
        case SumsPath::kAvx512: return __builtin_cpu_supports("avx512f") ? &k512 : nullptr;
        case SumsPath::kAvx2: return __builtin_cpu_supports("avx2") ? &k256 : nullptr;
        case SumsPath::kBase: return &base;
    }
    return nullptr;
}

// The widest the processor has.
const Kernels& Widest() {
    static const Kernels* const widest = [] {
        for (const SumsPath path : {SumsPath::kAvx512, SumsPath::kAvx2})
            if (const Kernels* k = KernelsOf(path)) return k;
        return KernelsOf(SumsPath::kBase);
    }();
    return *widest;
}

}  // namespace

float NegExp(float e) { return NegExpOf(e); }

void RayleighSums(const float* x, std::int32_t n, float p, float eps, double w, bool ascending, double* q) {
    Widest().sums(x, n, p, eps, w, ascending, q);
}

void RayleighValues(const float* x, std::int32_t n, const float* p, std::int32_t cells, float eps, float* out) {
    Widest().values(x, n, p, cells, eps, out);
}

bool RayleighSumsOn(SumsPath path, const float* x, std::int32_t n, float p, float eps, double w, bool ascending,
                    double* q) {
    const Kernels* k = KernelsOf(path);
    if (k != nullptr) k->sums(x, n, p, eps, w, ascending, q);
    return k != nullptr;
}

bool RayleighValuesOn(SumsPath path, const float* x, std::int32_t n, const float* p, std::int32_t cells, float eps,
                      float* out) {
    const Kernels* k = KernelsOf(path);
    if (k != nullptr) k->values(x, n, p, cells, eps, out);
    return k != nullptr;
}

SeaSum AddSeaState(const float* x, std::int32_t n, const float* par, std::int32_t iswstd, float eps, double w,
                   bool ascending, bool nonnegative, bool table, double* q, const float* values, std::int32_t stride) {
    if (iswstd == 1 && nonnegative && par[0] > eps) {
        // Rayleigh on valid levels and scale: no error to report, CDFSTD's values.
        if (values == nullptr) {
            RayleighSums(x, n, par[0], eps, w, ascending, q);
            return SeaSum::kCounted;
        }
        for (std::int32_t k = 0; k < n; ++k) {
            const float v = values[static_cast<std::size_t>(k) * stride];
            if (v == 0.0f && ascending) break;
            q[k] += v * w;
        }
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

float RayleighExceedance(float x, float p, float eps) { return lt::Exceed(x, p, eps); }

}  // namespace quillane
