// support/matlib/matlib.h: the small single-precision numerical utilities used throughout the
// computational code: table interpolation, interval search, matrix product, angle and
// frequency conversion, integer fill, strided minimum and maximum.
// Arrays are addressed from their first element; matrices are column-major.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillane {

// Linear interpolation of y at abscissa xv in the table x(0..n-1), y(0..n-1) (x increasing).
// Below the table: optB beginning with "L"/"l" extrapolates linearly, anything else holds y(0).
// Above the table: optA beginning with "C"/"c" holds y(n-1), anything else extrapolates linearly.
// status: 0 inside the table, 1 below, 2 above (yv written in all three cases);
// -1 fewer than 2 points, -2 abscissae not increasing where they were looked at (yv untouched).
void INTLIN(std::string_view optB, std::string_view optA, std::int32_t n, const float* x,
            const float* y, float xv, float& yv, int& status);

// The interval among the n intervals bounded by x(0..n) that holds v, numbered 1..n; 0 below,
// n + 1 above. Convention "[" (closed below), "[+" (as "[", the top boundary in interval n),
// "]" (closed above), "+]" (as "]", the lowest boundary in interval 1); trailing blanks ignored.
// -1 when n < 1, -2 for any other convention.
std::int32_t BRKSRC(std::string_view convention, float v, std::int32_t n, const float* x);

// r(m,n) = a(m,k) times b(k,n), summed in single precision; k <= 0 gives r = 0.
void MXMULT(const float* a, const float* b, float* r, std::int32_t m, std::int32_t k, std::int32_t n);

// The angle converted by code "R2D" (radians to degrees) or "D2R" (degrees to radians),
// compared with trailing blanks ignored and letter case significant; 0 for any other code.
float ANGCNV(std::string_view code, float angle);

// 2 pi / x (angular frequency to period or back); 0 when abs(x) <= 2^-24.
float OMGPER(float x);

// ia(0..n-1) = value; nothing for n <= 0.
void IFILL(std::int32_t n, std::int32_t value, std::int32_t* ia);

// Smallest / largest of x(0), x(inc), ..., x((n-1) inc): 0 for n <= 0, x(0) for inc <= 0.
float RVMIN(std::int32_t n, const float* x, std::int32_t inc);
float RVMAX(std::int32_t n, const float* x, std::int32_t inc);

}  // namespace quillane
