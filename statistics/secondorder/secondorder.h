// statistics/secondorder/secondorder.h: statistics of a second-order (sum- and
// difference-frequency) response variable in one sea state: its moments from the eigenvalues
// of the Hermitian matrix assembled from the quadratic transfer functions (CAL2MD, QTFMAT),
// the extremes of the Hermite models (XTRQNT), and the print table of one curve of a
// second-order response variable (TABRV2).
//
// Texts: inputs are std::string_view (blank-padded names; trailing blanks do not count).
// Directions are in degrees. Wave spectra and spreading functions are read in "Common Data";
// transfer functions in the current data-storage directory.
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

namespace quillane {

using complex_single = std::complex<float>;

// An entry of the sum and difference blocks that the stored pairs have not reached.
inline constexpr float kQtfMarker = 999999.875f;

// The moments of the response x = sum(lambda_i W_i^2 + b_i W_i) with independent standard
// normal W_i: S1 = sum lambda, S2 = sum b^2, S3 = sum 2 lambda^2, S4 = sum 6 lambda b^2,
// S5 = sum 8 lambda^3, S6 = sum 48 lambda^2 b^2, S7 = sum 48 lambda^4.
//
// mode "X" (the response) or "dX" (its time derivative: every transfer function times i times
// its frequency). spreading "NONE": a long-crested sea in the main direction; otherwise the
// stored directions within 90 degrees of the main direction, weighted by the spreading
// function. The first-order transfer function enters when it is stored at every relevant
// direction on the working frequencies; when it is not, it is an error only with
// first_order_required set. use_sum / use_difference select the second-order functions.
// result receives S1..S7. status 0, or -1 after the message that ends with "Cannot calculate
// moments in second order statistics" (severity 2). main_direction is not changed.
void CAL2MD(std::string_view mode, std::string_view spectrum, std::string_view spreading,
            float main_direction, float froude, std::string_view first_order,
            std::string_view sum_name, std::string_view difference_name,
            std::int32_t first_order_required, std::int32_t use_sum, std::int32_t use_difference,
            float* result, std::int32_t& status);

// Assembles the n x n matrix a (column major, n = 2 nd nf) = [[D, S], [S^H, conj(D)]] from the
// stored pairs of the nd relevant directions (degrees) at the nf working frequencies (rad/s,
// equidistant), the wave spectrum and the spreading weights. a is Hermitian and only its upper
// triangle is stored (the triangle the eigenvalue driver reads with "U"); the strictly lower
// triangle is left zero. qplus and qminus are work blocks of nf x nf. status 0, or -1 after its
// message (severity 2).
void QTFMAT(std::string_view mode, std::string_view spectrum, std::string_view spreading,
            float main_direction, std::string_view sum_name, std::int32_t use_sum,
            std::string_view difference_name, std::int32_t use_difference, std::int32_t nd,
            const float* directions, float froude, std::int32_t nf, const float* frequencies,
            std::int32_t n, complex_single* qplus, complex_single* qminus, complex_single* a,
            std::int32_t& status);

// The extremes exceeded with probability p during duration seconds of a response with mean
// period tz seconds and the four moments, by the second-order Hermite model, else the
// four-moment one. status 0; -1 p outside (0, 1); -2 too short a duration (or both extremes
// failed); -3 no Hermite model fits the moments; 1 the maximum failed; 2 the minimum failed.
// A failed extreme is left as it was. No message.
void XTRQNT(float probability, float mean, float deviation, float skewness, float kurtosis,
            float duration, float tz, float& minimum, float& maximum, std::int32_t& status);

// One curve of a second-order response variable as the print table "RESVAR": phase 1 defines
// and starts it (with "Data for: " and label), phase 2 prints the n points (abscissae: angular
// frequencies; ordinates: amplitudes), phase 3 deletes the definition. Columns follow the
// settings "ABSCISSA AXIS", "ORDINATE UNITS" and "PRINT ORIENT". status is set to -1 when the
// print is stopped or the phase is not 1, 2 or 3; otherwise it is left as it was.
void TABRV2(std::string_view name, float direction1, float direction2, const float* abscissae,
            const float* ordinates, std::int32_t n, std::int32_t phase, std::int32_t fixing,
            float fixed_value, std::string_view label, std::int32_t& status);

// ---------------------------------------------------------------- seams (tests, benchmarks)

// The reads of the second-order transfer functions, with the result data model's contracts
// (RS2TCD, RS2TDF, RS2TDG); pairs receives at most capacity values per array.
struct SecondOrderReads {
    void (*directions)(std::string_view name, float froude, std::int32_t square,
                       std::int32_t capacity, std::int32_t& count, float* directions,
                       std::int32_t& status);
    void (*frequencies)(std::string_view name, float direction1, float direction2, float froude,
                        std::int32_t capacity, std::int32_t& count, float* frequencies,
                        std::int32_t& status);
    void (*pairs)(std::string_view name, float direction1, float direction2, float froude,
                  std::int32_t capacity, std::int32_t& count, float* frequencies1,
                  float* frequencies2, float* real, float* imag, std::int32_t& status);
};
// Installs other reads (nullptr: the result data model, capacity 40000 pairs); returns the
// previous ones.
const SecondOrderReads* SecondOrderSetReads(const SecondOrderReads* reads);

// The bytes CAL2MD may take: below 0 (the default) the memory the system has available.
void SecondOrderSetMemoryLimit(std::int64_t bytes);

// The largest number of bytes the work arrays of CAL2MD held at once in its last call.
std::int64_t SecondOrderPeakBytes();

}  // namespace quillane
