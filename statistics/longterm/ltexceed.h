// statistics/longterm/ltexceed.h: the exceedance sums of the long-term drivers, one sea state at
// a time, and the exponential they take. Not for other libraries.
//
// The Rayleigh exceedance exp(-(x/a)^2) is evaluated many levels at a time: the quotient and
// its square in float as CDFSTD forms them, the exponential in double (our own, so it
// vectorises) and rounded to float once. The scalar RayleighExceedance (CDFSTD's switch 1) runs
// the same operations, so both give the same bits on every machine and at every vector width.
#pragma once

#include <cstdint>

namespace quillane::lt {

// exp(-e) rounded to float, for 0 <= e <= 103 (from about 87.34 on a subnormal): the range
// reduced by ln 2 / 8, 2^(k/8) from a table of eight and the exponent bits, a polynomial of
// about 1e-16 on the reduced range, all in double. The nearest float to exp(-e) but in very rare cases
// (none among the tests' five million arguments; by the error bound, a few in 10^9).
float NegExp(float e);

// What a sea state's levels did to the sums.
enum class SeaSum { kCounted, kLeftOut, kEndRun };

// Adds one sea state's exceedances times w to q over the n levels x: q[k] += Q(x[k]) * w, Q the
// short-term exceedance of CDFSTD with parameters par and switch iswstd, in double as the
// drivers sum, cells in the caller's order. ascending: the levels ascend (Q, once 0, stays 0
// above, so the levels above are not visited); nonnegative: none is below 0; table: a level
// CDFSTD refuses is left out and the next taken (else the loop ends there). kLeftOut: CDFSTD
// rejected the parameters (reported), so the sea state stays out of the total; kEndRun: an
// unknown switch (reported) ends the run. Rayleigh levels and scales CDFSTD would accept go
// through the vector kernel (or, given values, the sea state's exceedances of RayleighValues,
// values[k * stride] for level k, are summed); everything else level by level through CDFSTD.
SeaSum AddSeaState(const float* x, std::int32_t n, const float* par, std::int32_t iswstd, float eps, double w,
                   bool ascending, bool nonnegative, bool table, double* q, const float* values = nullptr,
                   std::int32_t stride = 1);

// Short level lists (fewer than a step of the kernel) go faster for all sea states at once.
inline constexpr std::int32_t kShortLevels = 32;
// The Rayleigh exceedances of the n levels x >= 0 at each of the cells scales p > eps:
// out[k * cells + c] for level k of cell c.
void RayleighValues(const float* x, std::int32_t n, const float* p, std::int32_t cells, float eps, float* out);

// The kernel behind AddSeaState for Rayleigh scale p > eps and levels x >= 0: eight vectors of
// levels a step (what is left, 8 a step) in the widest vectors the processor has.
void RayleighSums(const float* x, std::int32_t n, float p, float eps, double w, bool ascending, double* q);
// The same in vectors of one width: doubles eight a vector with AVX-512, four with AVX2, four in
// pairs of SSE2 registers on every x86-64. false, nothing done, where the processor lacks it.
enum class SumsPath { kBase, kAvx2, kAvx512 };
bool RayleighSumsOn(SumsPath path, const float* x, std::int32_t n, float p, float eps, double w, bool ascending,
                    double* q);
bool RayleighValuesOn(SumsPath path, const float* x, std::int32_t n, const float* p, std::int32_t cells, float eps,
                      float* out);

}  // namespace quillane::lt
