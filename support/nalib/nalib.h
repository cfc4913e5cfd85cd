// support/nalib/nalib.h: the numerical library NALIB: machine constants and the numerical error
// handler, the double-precision gamma-function family, Gauss quadrature, complex linear
// equations and the small vector kernels.
// Arrays are addressed from their first element; matrices are column-major.
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- machine constants, errors

// Double-precision machine constants of this program (fixed decimal values): 1 smallest positive
// magnitude, 2 largest magnitude, 3 smallest relative spacing, 4 largest relative spacing,
// 5 log10 2. Any other index gives 0.
double D1MACH(std::int32_t i);

// Integer machine constants 1..16 (units 5, 6, 7, 6; 32 bits, 4 characters, base 2, 31 digits,
// 2147483647; floating base 2, 24 digits, -127, 127, 56 digits, -127, 127). Outside 1..16 the
// line "1ERROR    1 IN I1MACH - I OUT OF BOUNDS" goes to unit 6 and the program stops (code 1).
std::int32_t I1MACH(std::int32_t i);

// Records and reports a numerical error: the first min(length, 72) characters of the message are
// printed on unit 6 as " ERROR", the number in four columns, " IN " and the message, and the
// program stops with exit code 1. Option 1 (recoverable) and 2 (fatal) both stop, as recovery
// is switched off. A length below 1, a number 0 or an option other than 1 and 2 are reported as
// misuse of the handler before stopping.
[[noreturn]] void SETERR(std::string_view message, std::int32_t length, std::int32_t nerr,
                         std::int32_t iopt);

// Clears the recorded error number.
void NAECLR();

// ---------------------------------------------------------------- gamma-function family
// Every condition the routines cannot compute through ends in SETERR with its message; an
// argument that is not a number (or, for DGAMIC, not finite) is one of them, never a NaN result.

// gamma(x).
double DGAMMA(double x);
// ln abs(gamma(x)).
double DLNGAM(double x);
// ln abs(gamma(x)) and the sign of gamma(x) (+1 or -1).
void DLGSGN(double x, double& dlgam, double& sgngam);
// The complementary incomplete gamma function: integral from x to infinity of t^(a-1) e^-t dt,
// for x >= 0 (and a > 0 when x = 0).
double DGAMIC(double a, double x);

// The range xmin..xmax in which gamma(x) neither underflows nor overflows.
void D9GAML(double& xmin, double& xmax);
// ln gamma(x) minus (x - 0.5) ln x - x + 0.5 ln(2 pi), for x >= 10.
double D9LGMC(double x);
// ln of the complementary incomplete gamma for large x (alx = ln x).
double D9LGIC(double a, double x, double alx);
// ln of Tricomi's incomplete gamma for large a and 0 < x <= a (algap1 = ln gamma(a+1)).
double D9LGIT(double a, double x, double algap1);
// Tricomi's incomplete gamma for small x > 0 (algap1, sgngam: ln abs and sign of gamma(a+1);
// alx = ln x).
double D9GMIT(double a, double x, double algap1, double sgngam, double alx);
// The complementary incomplete gamma for a at or near a negative integer (or 0) and small x > 0.
double D9GMIC(double a, double x, double alx);

// The Chebyshev series cs(0..n-1) at x, the first coefficient taken at half weight;
// n in 1..1000, x in [-1.1, 1.1].
double DCSEVL(double x, const double* cs, std::int32_t n);
// The number of terms of the series os(0..nos-1) needed so that the neglected ones sum to at most eta.
std::int32_t INITDS(const double* os, std::int32_t nos, float eta);

// ---------------------------------------------------------------- Gauss quadrature

// The n-point Gauss rule of weight kind 1 Legendre, 2 Chebyshev first kind, 3 Chebyshev second
// kind, 4 Hermite, 5 Jacobi (alpha, beta > -1), 6 generalised Laguerre (alpha > -1); any other
// kind is Legendre. kpts = 1 fixes the last node at endpts[0] (Radau), kpts = 2 fixes nodes at
// endpts[0] and endpts[1] (Lobatto). b(n) is work space; t(n) receives the nodes in ascending
// order and w(n) the weights. A Jacobi alpha or beta, or a Laguerre alpha, not above -1, fixed
// nodes that are not finite, two equal fixed nodes, or two that no rule can have, end in SETERR
// under GAUSSQ's name.
void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            const double* endpts, double* b, double* t, double* w);

// The Jacobi matrix of the weight kind: diagonal a(0..n-1), off-diagonal b(0..n-2); returns the
// zeroth moment of the weight.
double GQCLAS(std::int32_t kind, std::int32_t n, double alpha, double beta, double* b, double* a);
// The reciprocal of the last pivot of the elimination of the leading n-1 rows of the Jacobi
// matrix (a, b) minus shift times the identity.
double GQSOLV(double shift, std::int32_t n, const double* a, const double* b);
// Eigenvalues (into d, ascending) of the symmetric tridiagonal matrix with diagonal d(n) and
// off-diagonal e(0..n-2) (e is destroyed), carrying the first components of the eigenvectors in
// z (z = e1 on entry). ierr: 0, or the 1-based index of the eigenvalue that did not converge
// in 30 iterations.
void GQTQL2(std::int32_t n, double* d, double* e, double* z, int& ierr);

// ---------------------------------------------------------------- complex linear equations

using complex_float = std::complex<float>;

// Factors a(lda, n) by CGEFA and estimates the reciprocal condition number rcond in the 1-norm
// (0 for a zero matrix or an exactly singular factor). ipvt(n) receives the pivots, z(n) is work.
void CGECO(complex_float* a, std::int32_t lda, std::int32_t n, std::int32_t* ipvt, float& rcond,
           complex_float* z);
// LU factorisation of a(lda, n) with partial pivoting; info 0, or the last k (1-based) with
// U(k,k) = 0.
void CGEFA(complex_float* a, std::int32_t lda, std::int32_t n, std::int32_t* ipvt, int& info);
// Solves A x = b (job 0) or conjugate-transpose(A) x = b (job other than 0) with the factors of
// CGECO or CGEFA; b(n) is replaced by x. The factors must be non-singular.
void CGESL(const complex_float* a, std::int32_t lda, std::int32_t n, const std::int32_t* ipvt,
           complex_float* b, std::int32_t job);

// x(0), x(inc), ..., x((n-1) inc) times s (s = 0 clears them); nothing for n <= 0 or s = 1.
void SCALEV(std::int32_t n, float s, float* x, std::int32_t inc);
// Copies n integers from ix (stride incx) to iy (stride incy); a negative stride walks its
// vector from the far end, as the BLAS copy operations do.
void NAICPY(std::int32_t n, const std::int32_t* ix, std::int32_t incx, std::int32_t* iy,
            std::int32_t incy);
// iy(0..n-1) = 0.
void IZFILL(std::int32_t n, std::int32_t* iy);

}  // namespace quillane
