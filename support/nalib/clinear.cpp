// support/nalib/clinear.cpp: LU factorisation, condition estimate and solution of general complex
// linear systems in single precision, over the BLAS level-1 complex operations, and the small
// real and integer vector kernels of the library.
#include <cblas.h>

#include <cmath>
#include <cstddef>

#include "support/nalib/nalib.h"

namespace quillane {

namespace {

using cf = complex_float;

// The magnitude used for pivoting, norms and the estimate: abs(Re) + abs(Im).
float cabs1(cf z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// cabs1(a) times the direction of b.
cf csign1(cf a, cf b) { return cabs1(a) * (b / cabs1(b)); }

// As cabs1 does, this sums abs(Re) + abs(Im), so norms and pivot tests use the same measure.
float scasum(std::int32_t n, const cf* x) { return cblas_scasum(n, x, 1); }
void csscal(std::int32_t n, float s, cf* x) { cblas_csscal(n, s, x, 1); }
void caxpy(std::int32_t n, cf alpha, const cf* x, cf* y) { cblas_caxpy(n, &alpha, x, 1, y, 1); }
// The first vector is conjugated. The conjugate-transpose solves depend on this, so the matrix
// column must be passed as x.
cf cdotc(std::int32_t n, const cf* x, const cf* y) {
    cf result;
    cblas_cdotc_sub(n, x, 1, y, 1, &result);
    return result;
}

// Element (i, j), both counted from 1, of a column-major matrix with leading dimension lda.
struct Matrix {
    cf* p;
    std::ptrdiff_t lda;
    // With lda = 10, element (2, 3) is p[1 + 2 * 10] = p[21].
    cf& operator()(std::int32_t i, std::int32_t j) const { return p[(i - 1) + (j - 1) * lda]; }
    cf* at(std::int32_t i, std::int32_t j) const { return &(*this)(i, j); }
};

}  // namespace

// Gaussian elimination with partial pivoting, in place. U ends up on and above the diagonal, the
// negated multipliers below it, and ipvt holds the row, counted from 1, swapped in at each step. A
// zero pivot does not end the work; info keeps the last such column, or 0.
void CGEFA(cf* a, std::int32_t lda, std::int32_t n, std::int32_t* ipvt, int& info) {
    const Matrix A{a, lda};
    info = 0;
    for (std::int32_t k = 1; k <= n - 1; ++k) {
        // cblas_icamax counts from 0 within the part of the column starting at row k, so adding k
        // gives the row: offset 2 at k = 3 is row 5.
        const std::int32_t l = static_cast<std::int32_t>(cblas_icamax(n - k + 1, A.at(k, k), 1)) + k;
        ipvt[k - 1] = l;
        if (cabs1(A(l, k)) == 0.0f) {
            info = k;
            continue;
        }
        if (l != k) std::swap(A(l, k), A(k, k));
        // The minus sign lets the updates here and in the solves be plain additions of a multiple.
        const cf t = -cf(1.0f, 0.0f) / A(k, k);
        cblas_cscal(n - k, &t, A.at(k + 1, k), 1);
        // Rows are swapped only in the columns to the right. Multipliers of earlier steps stay
        // where they were, so a solve must mix swaps and eliminations step by step and cannot
        // apply all swaps first.
        for (std::int32_t j = k + 1; j <= n; ++j) {
            const cf tj = A(l, j);
            if (l != k) {
                A(l, j) = A(k, j);
                A(k, j) = tj;
            }
            caxpy(n - k, tj, A.at(k + 1, k), A.at(k + 1, j));
        }
    }
    if (n >= 1) {
        // The last column has nothing below it to eliminate, but its pivot still needs the test
        // for zero.
        ipvt[n - 1] = n;
        if (cabs1(A(n, n)) == 0.0f) info = n;
    }
}

// Estimates the reciprocal condition number and leaves the factors in a and ipvt for CGESL. Four
// triangular solves give a vector z whose growth approximates the norm of the inverse; rcond near
// 0 means nearly singular. z is work space for n elements.
void CGECO(cf* a, std::int32_t lda, std::int32_t n, std::int32_t* ipvt, float& rcond, cf* z) {
    const Matrix A{a, lda};
    float anorm = 0.0f;
    // The norm must be taken before CGEFA overwrites the matrix.
    for (std::int32_t j = 1; j <= n; ++j) anorm = std::fmax(anorm, scasum(n, A.at(1, j)));

    int info = 0;
    CGEFA(a, lda, n, ipvt, info);

    // Solve conjugate-transpose(U) w = e, choosing e to make w large.
    cf ek(1.0f, 0.0f);
    for (std::int32_t j = 0; j < n; ++j) z[j] = cf(0.0f, 0.0f);
    for (std::int32_t k = 1; k <= n; ++k) {
        cf& zk = z[k - 1];
        // ek is turned against zk so that ek - zk adds the two magnitudes and cannot cancel.
        if (cabs1(zk) != 0.0f) ek = csign1(ek, -zk);
        // Shrinking the whole vector when the numerator exceeds the pivot keeps the division below
        // from overflowing.
        if (cabs1(ek - zk) > cabs1(A(k, k))) {
            const float s = cabs1(A(k, k)) / cabs1(ek - zk);
            csscal(n, s, z);
            ek = cf(s, 0.0f) * ek;
        }
        cf wk = ek - zk;
        cf wkm = -ek - zk;
        float s = cabs1(wk);
        float sm = cabs1(wkm);
        if (cabs1(A(k, k)) != 0.0f) {
            wk /= std::conj(A(k, k));
            wkm /= std::conj(A(k, k));
        } else {
            wk = cf(1.0f, 0.0f);
            wkm = cf(1.0f, 0.0f);
        }
        if (k + 1 <= n) {
            // s and sm measure how large the remaining elements become with wk and with wkm. The
            // vector is updated for wk in advance; if wkm wins, adding the difference t corrects
            // it.
            for (std::int32_t j = k + 1; j <= n; ++j) {
                sm += cabs1(z[j - 1] + wkm * std::conj(A(k, j)));
                z[j - 1] += wk * std::conj(A(k, j));
                s += cabs1(z[j - 1]);
            }
            if (s < sm) {
                const cf t = wkm - wk;
                wk = wkm;
                for (std::int32_t j = k + 1; j <= n; ++j) z[j - 1] += t * std::conj(A(k, j));
            }
        }
        zk = wk;
    }
    csscal(n, 1.0f / scasum(n, z), z);

    // Solve conjugate-transpose(L) y = w.
    for (std::int32_t k = n; k >= 1; --k) {
        // z[k] is element k + 1, as the array counts from 0. The order is the reverse of the
        // elimination: first the dot product, then the swap.
        if (k < n) z[k - 1] += cdotc(n - k, A.at(k + 1, k), &z[k]);
        if (cabs1(z[k - 1]) > 1.0f) csscal(n, 1.0f / cabs1(z[k - 1]), z);
        const std::int32_t l = ipvt[k - 1];
        std::swap(z[l - 1], z[k - 1]);
    }
    csscal(n, 1.0f / scasum(n, z), z);
    float ynorm = 1.0f;

    // Solve L v = y.
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t l = ipvt[k - 1];
        const cf t = z[l - 1];
        z[l - 1] = z[k - 1];
        z[k - 1] = t;
        if (k < n) caxpy(n - k, t, A.at(k + 1, k), &z[k]);
        if (cabs1(z[k - 1]) > 1.0f) {
            const float s = 1.0f / cabs1(z[k - 1]);
            csscal(n, s, z);
            // From here on ynorm collects every scaling of z, since the final ratio needs the true
            // growth and not the rescaled vector.
            ynorm *= s;
        }
    }
    float s = 1.0f / scasum(n, z);
    csscal(n, s, z);
    ynorm *= s;

    // Solve U z = v.
    for (std::int32_t k = n; k >= 1; --k) {
        // For a zero pivot and a nonzero element, s is 0: z and ynorm become 0, the element is
        // then set to 1, and rcond comes out as 0.
        if (cabs1(z[k - 1]) > cabs1(A(k, k))) {
            s = cabs1(A(k, k)) / cabs1(z[k - 1]);
            csscal(n, s, z);
            ynorm *= s;
        }
        if (cabs1(A(k, k)) != 0.0f) {
            z[k - 1] /= A(k, k);
        } else {
            z[k - 1] = cf(1.0f, 0.0f);
        }
        caxpy(k - 1, -z[k - 1], A.at(1, k), z);
    }
    s = 1.0f / scasum(n, z);
    csscal(n, s, z);
    ynorm *= s;

    // A zero matrix has norm 0 and gets rcond 0 without a division.
    rcond = anorm != 0.0f ? ynorm / anorm : 0.0f;
}

// Solves with the factors from CGEFA or CGECO and overwrites b with the solution: job 0 for the
// matrix itself, otherwise for its conjugate transpose. Each diagonal element is a divisor, so
// info or rcond must be checked beforehand.
void CGESL(const cf* a, std::int32_t lda, std::int32_t n, const std::int32_t* ipvt, cf* b,
           std::int32_t job) {
    // The cast only serves the index helper; the factors are not written.
    const Matrix A{const_cast<cf*>(a), lda};
    if (job == 0) {
        // L y = b, then U x = y.
        for (std::int32_t k = 1; k <= n - 1; ++k) {
            const std::int32_t l = ipvt[k - 1];
            const cf t = b[l - 1];
            if (l != k) {
                b[l - 1] = b[k - 1];
                b[k - 1] = t;
            }
            caxpy(n - k, t, A.at(k + 1, k), &b[k]);
        }
        for (std::int32_t k = n; k >= 1; --k) {
            b[k - 1] /= A(k, k);
            caxpy(k - 1, -b[k - 1], A.at(1, k), b);
        }
        return;
    }
    // conjugate-transpose(U) y = b, then conjugate-transpose(L) x = y.
    for (std::int32_t k = 1; k <= n; ++k) {
        const cf t = cdotc(k - 1, A.at(1, k), b);
        b[k - 1] = (b[k - 1] - t) / std::conj(A(k, k));
    }
    // The transposed solve undoes the steps from last to first, swapping after the dot product and
    // not before it.
    for (std::int32_t k = n - 1; k >= 1; --k) {
        b[k - 1] += cdotc(n - k, A.at(k + 1, k), &b[k]);
        const std::int32_t l = ipvt[k - 1];
        if (l != k) std::swap(b[l - 1], b[k - 1]);
    }
}

void SCALEV(std::int32_t n, float s, float* x, std::int32_t inc) {
    if (n <= 0 || s == 1.0f || inc <= 0) return;
    for (std::int32_t i = 0; i < n; ++i) {
        float& v = x[static_cast<std::ptrdiff_t>(i) * inc];
        // Zero is stored, not multiplied, so an infinite or NaN element also becomes 0.
        if (s == 0.0f) {
            v = 0.0f;
        } else if (s == -1.0f) {
            v = -v;
        } else {
            v *= s;
        }
    }
}

void NAICPY(std::int32_t n, const std::int32_t* ix, std::int32_t incx, std::int32_t* iy,
            std::int32_t incy) {
    if (n <= 0) return;
    // A negative increment starts at the far end: n = 4 with -2 reads offsets 6, 4, 2, 0.
    std::ptrdiff_t kx = incx < 0 ? static_cast<std::ptrdiff_t>(n - 1) * -incx : 0;
    std::ptrdiff_t ky = incy < 0 ? static_cast<std::ptrdiff_t>(n - 1) * -incy : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        iy[ky] = ix[kx];
        kx += incx;
        ky += incy;
    }
}

void IZFILL(std::int32_t n, std::int32_t* iy) {
    const std::int32_t zero = 0;
    // Increment 0 reads the same zero n times.
    NAICPY(n, &zero, 0, iy, 1);
}

}  // namespace quillane
