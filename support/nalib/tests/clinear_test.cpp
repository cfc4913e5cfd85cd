// Complex LU factorisation, condition estimate and solve against LAPACK on random and
// ill-conditioned systems, and the small vector kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/nalib/nalib.h"

using cf = std::complex<float>;

extern "C" {
void cgesv_(const int* n, const int* nrhs, cf* a, const int* lda, int* ipiv, cf* b, const int* ldb, int* info);
void cgetrf_(const int* m, const int* n, cf* a, const int* lda, int* ipiv, int* info);
// The Fortran interface takes its arguments by address. The trailing norm_length is the hidden
// length of the character argument norm, passed by value after the declared arguments, so the call
// below ends in 1 for "1".
void cgecon_(const char* norm, const int* n, const cf* a, const int* lda, const float* anorm, float* rcond,
             cf* work, float* rwork, int* info, std::size_t norm_length);
}

namespace quillane {
namespace {

using cd = std::complex<double>;

// The name goes into failure messages. Element (i, j), counted from 0, is a[i + j * n], so the
// order n also serves as the leading dimension.
struct System {
    std::string name;
    int n;
    std::vector<cf> a;   // column-major n x n
};

// Advances the caller's generator, so successive calls with one rng give different matrices.
std::vector<cf> random_matrix(int n, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<cf> a(static_cast<std::size_t>(n) * n);
    for (cf& v : a) v = cf(u(rng), u(rng));
    return a;
}

// Random and ill-conditioned systems up to 18 x 18.
std::vector<System> systems() {
    // The fixed seed makes runs repeatable. One generator feeds the random systems in turn, so
    // inserting or resizing one changes those built after it.
    std::mt19937 rng(20240517);
    std::vector<System> out;
    for (int n : {1, 2, 3, 7, 12, 18}) out.push_back({"random " + std::to_string(n), n, random_matrix(n, rng)});
    for (int n : {6, 18}) {
        // Last column nearly a combination of the first two.
        System s{"nearly dependent " + std::to_string(n), n, random_matrix(n, rng)};
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < n; ++i) {
            // The noise of about 1e-4 keeps the matrix from being exactly singular, where LAPACK
            // would return a nonzero info and the comparison would stop. The order must be at
            // least 3, or the last column would be one of the two it is built from.
            s.a[i + (n - 1) * n] = s.a[i] + cf(0, 1) * s.a[i + n] + 1e-4f * cf(u(rng), u(rng));
        }
        out.push_back(s);
    }
    for (int n : {5, 8}) {
        // Complex Hilbert-like matrix 1 / (i + j - 1 + 0.5 i).
        System s{"hilbert " + std::to_string(n), n, std::vector<cf>(static_cast<std::size_t>(n) * n)};
        // With indices from 0 the real part is i + j + 1, so the top left element is 1 / (1 +
        // 0.5i).
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) s.a[i + j * n] = 1.0f / cf(static_cast<float>(i + j + 1), 0.5f);
        out.push_back(s);
    }
    {
        // Rows of very different scale: pivoting must pick the large ones.
        System s{"graded 10", 10, random_matrix(10, rng)};
        // Since 7 and 10 have no common factor, (i * 7) % 10 takes the values 0 to 9 once each, in
        // scattered order. Rows 0, 1, 2, 3 get exponents -5, 2, -1, -4, and the scales run from
        // 1e-5 to 1e4.
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) s.a[i + j * 10] *= std::pow(10.0f, static_cast<float>((i * 7) % 10 - 5));
        out.push_back(s);
    }
    return out;
}

// op(A) x in double precision, op = A or its conjugate transpose.
std::vector<cd> apply(const System& s, const std::vector<cd>& x, bool conjugate_transpose) {
    std::vector<cd> b(s.n);
    for (int i = 0; i < s.n; ++i) {
        cd sum = 0;
        for (int j = 0; j < s.n; ++j) {
            // The transpose swaps the two indices and conjugates the element. Widening to double
            // before multiplying keeps the rounding of this sum far below float epsilon, so a
            // residual built on it shows the solver's error and not that of the check.
            const cd aij = conjugate_transpose ? std::conj(cd(s.a[j + i * s.n])) : cd(s.a[i + j * s.n]);
            sum += aij * x[j];
        }
        b[i] = sum;
    }
    return b;
}

// The vector 1-norm, which goes with the largest column sum used for anorm below: the norm of A x
// is at most anorm times the norm of x.
double norm1(const std::vector<cd>& v) {
    double s = 0;
    for (const cd& z : v) s += std::abs(z);
    return s;
}

// A known x is multiplied by the matrix to give a right-hand side, which is then solved by both
// libraries. CGECO must run first, because CGESL works from the factors and pivots it leaves in lu
// and ipvt, and one factorisation serves both jobs.
TEST(ComplexSolve, SolutionsAndConditionAgreeWithLapack) {
    const float eps = std::numeric_limits<float>::epsilon();
    for (const System& s : systems()) {
        const int n = s.n;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<cd> x(n);
        for (cd& v : x) v = cd(u(rng), u(rng));

        // The factorisation works in place, so it gets a copy. The untouched s.a is needed later
        // for the norm, the residuals and LAPACK's own runs.
        std::vector<cf> lu = s.a;
        std::vector<std::int32_t> ipvt(n);
        std::vector<cf> z(n);
        // A start value outside the range 0 to 1 makes the checks below fail if rcond is not
        // written.
        float rcond = -1;
        CGECO(lu.data(), n, n, ipvt.data(), rcond, z.data());

        // LAPACK's factors and estimate of the same matrix.
        std::vector<cf> lapack_lu = s.a;
        std::vector<int> ipiv(n);
        int info = 0;
        cgetrf_(&n, &n, lapack_lu.data(), &n, ipiv.data(), &info);
        ASSERT_EQ(info, 0) << s.name;
        // cgecon_ sees just the factors and cannot recover the norm of the matrix from them, so
        // the largest column sum is taken from the original s.a.
        float anorm = 0;
        for (int j = 0; j < n; ++j) {
            float col = 0;
            for (int i = 0; i < n; ++i) col += std::abs(s.a[i + j * n]);
            anorm = std::max(anorm, col);
        }
        float lapack_rcond = 0;
        std::vector<cf> work(2 * n);
        std::vector<float> rwork(2 * n);
        cgecon_("1", &n, lapack_lu.data(), &n, &anorm, &lapack_rcond, work.data(), rwork.data(), &info, 1);
        ASSERT_EQ(info, 0) << s.name;
        EXPECT_GT(rcond, 0.0f) << s.name;
        EXPECT_LE(rcond, 1.0f) << s.name;
        // Both numbers are estimates, so they are held to a factor of 2.5 either way and not to
        // equality. For a LAPACK value of 1e-4, results between 4e-5 and 2.5e-4 pass.
        EXPECT_GT(rcond / lapack_rcond, 0.4f) << s.name << " rcond " << rcond << " LAPACK " << lapack_rcond;
        EXPECT_LT(rcond / lapack_rcond, 2.5f) << s.name << " rcond " << rcond << " LAPACK " << lapack_rcond;

        for (std::int32_t job : {0, 1}) {
            const std::vector<cd> rhs = apply(s, x, job != 0);
            // Rounding to float alters the right-hand side. The rounded values are kept in double
            // as rounded_rhs, so the residual is measured against the system the solver was really
            // given.
            std::vector<cf> b(rhs.begin(), rhs.end());
            const std::vector<cd> rounded_rhs(b.begin(), b.end());
            // Must be copied before CGESL, which replaces b by the solution.
            std::vector<cf> lapack_x = b;
            CGESL(lu.data(), n, n, ipvt.data(), b.data(), job);

            // cgesv_ has no option for the transposed system, so for job 1 the conjugate transpose
            // is formed explicitly. It also overwrites its matrix, hence a new copy for each job.
            std::vector<cf> a = s.a;
            if (job != 0) {
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) a[i + j * n] = std::conj(s.a[j + i * n]);
            }
            const int one = 1;
            cgesv_(&n, &one, a.data(), &n, ipiv.data(), lapack_x.data(), &n, &info);
            ASSERT_EQ(info, 0) << s.name;

            std::vector<cd> ours(n), ours_err(n), lapack_err(n);
            for (int i = 0; i < n; ++i) {
                ours[i] = cd(b[i]);
                ours_err[i] = ours[i] - x[i];
                lapack_err[i] = cd(lapack_x[i]) - x[i];
            }
            // Backward stable: the residual is that of a nearby matrix, whatever the condition.
            const std::vector<cd> back = apply(s, ours, job != 0);
            std::vector<cd> residual(n);
            for (int i = 0; i < n; ++i) residual[i] = back[i] - rounded_rhs[i];
            // For n = 18 the factor 4 n eps is about 8.6e-6. No rcond appears here, so a badly
            // conditioned system has to meet the same bound as a good one.
            EXPECT_LE(norm1(residual), 4.0 * n * eps * anorm * norm1(ours)) << s.name << " job " << job;
            // Forward error within the condition bound; as good as LAPACK's where it means something.
            EXPECT_LE(norm1(ours_err), 8.0 * n * eps / rcond * norm1(x)) << s.name << " job " << job;
            // Below this limit both solutions may have lost most of their digits and their ratio
            // says little. The added n * eps term keeps the bound above zero when LAPACK happens
            // to hit x exactly.
            if (rcond > 1e-3f) {
                EXPECT_LE(norm1(ours_err), 10.0 * norm1(lapack_err) + n * eps * norm1(x)) << s.name << " job " << job;
            }
        }
    }
}

// Elimination on the identity involves just zeros and ones, so nothing is rounded and exact
// equality can be asked. The norms of the matrix and its inverse are both 1, hence rcond is 1.
TEST(ComplexSolve, IdentitySolvesUnchanged) {
    std::vector<cf> a = {1, 0, 0, 1};
    std::int32_t ipvt[2];
    cf z[2];
    float rcond = 0;
    CGECO(a.data(), 2, 2, ipvt, rcond, z);
    EXPECT_EQ(rcond, 1.0f);
    for (std::int32_t job : {0, 1}) {
        cf b[2] = {cf(3, -1), cf(0.5f, 2)};
        CGESL(a.data(), 2, 2, ipvt, b, job);
        EXPECT_EQ(b[0], cf(3, -1));
        EXPECT_EQ(b[1], cf(0.5f, 2));
    }
}

TEST(ComplexSolve, LeadingDimensionLargerThanTheOrder) {
    // 2 x 2 system stored with lda = 3; the third row is padding that must not be touched.
    std::vector<cf> a = {cf(2, 1), cf(1, 0), cf(99, 99), cf(0, 1), cf(3, -1), cf(99, 99)};
    // The columns start at indices 0 and 3. A routine that stepped by the order 2 instead of lda
    // would take the padding value at index 2 as the head of the second column.
    std::int32_t ipvt[2];
    cf z[2];
    float rcond = 0;
    CGECO(a.data(), 3, 2, ipvt, rcond, z);
    EXPECT_EQ(a[2], cf(99, 99));
    EXPECT_EQ(a[5], cf(99, 99));
    // x = (1, i): b = A x = (2 + i + i*i, 1 + (3 - i) i) = (1 + i, 2 + 3i).
    cf b[2] = {cf(1, 1), cf(2, 3)};
    CGESL(a.data(), 3, 2, ipvt, b, 0);
    EXPECT_NEAR(std::abs(b[0] - cf(1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(b[1] - cf(0, 1)), 0.0f, 1e-6f);
}

TEST(ComplexSolve, SingularMatrices) {
    // info is the 1-based column of a zero pivot, and the last one wins: with columns 1 and 3 zero
    // it is 3, not 1. With just column 1 zero, elimination goes on and finds nonzero pivots in
    // columns 2 and 3, so info stays 1.
    struct Case { const char* name; std::vector<cf> a; int info; };
    const std::vector<Case> cases = {
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
        {"column 2 zero", {1, 2, 3, 0, 0, 0, cf(0, 1), 5, 1}, 2},
        {"columns 1 and 3 zero", {0, 0, 0, 1, 2, 3, 0, 0, 0}, 3},
        {"column 1 zero", {0, 0, 0, 1, 2, 3, 4, cf(0, 2), 1}, 1},
    };
    for (const Case& c : cases) {
        std::vector<cf> a = c.a;
        std::int32_t ipvt[3];
        int info = -1;
        CGEFA(a.data(), 3, 3, ipvt, info);
        EXPECT_EQ(info, c.info) << c.name;

        // CGEFA has overwritten a, so the matrix is restored. CGECO has no info argument and
        // reports singularity through an rcond of exactly 0.
        a = c.a;
        cf z[3];
        float rcond = -1;
        CGECO(a.data(), 3, 3, ipvt, rcond, z);
        EXPECT_EQ(rcond, 0.0f) << c.name;
    }
}

TEST(Kernels, Scalev) {
    const float inf = std::numeric_limits<float>::infinity();
    // n counts the elements scaled, not the length of x. With n = 2 and inc = 2, indices 0 and 2
    // change and the sevens between them stay. In the zero case a plain product would give NaN for
    // infinity times 0, so zeros must be stored instead.
    struct Case { const char* name; std::int32_t n; float s; std::int32_t inc; std::vector<float> x, expected; };
    const std::vector<Case> cases = {
        {"zero clears an infinity", 3, 0.0f, 1, {inf, 2, -3}, {0, 0, 0}},
        {"minus one negates", 2, -1.0f, 1, {1, -2, 5}, {-1, 2, 5}},
        {"factor with stride", 2, 2.5f, 2, {1, 7, 2, 7}, {2.5f, 7, 5, 7}},
        {"one leaves as is", 3, 1.0f, 1, {inf, 2, 3}, {inf, 2, 3}},
        {"empty", 0, 3.0f, 1, {1, 2}, {1, 2}},
    };
    // Taken by value because SCALEV writes into c.x and the table is const.
    for (Case c : cases) {
        SCALEV(c.n, c.s, c.x.data(), c.inc);
        EXPECT_EQ(c.x, c.expected) << c.name;
    }
}

TEST(Kernels, NaicpyAndIzfill) {
    const std::int32_t ix[4] = {1, 2, 3, 4};
    // A negative stride starts at the far end, index (1 - n) * inc. For n = 2 and incx = -2 that
    // is index 2, so 3 is copied first and then 1 from index 0.
    struct Case { const char* name; std::int32_t n, incx, incy; std::vector<std::int32_t> expected; };
    const std::vector<Case> cases = {
        {"straight", 4, 1, 1, {1, 2, 3, 4}},
        {"reversed source", 4, -1, 1, {4, 3, 2, 1}},
        {"reversed target", 4, 1, -1, {4, 3, 2, 1}},
        {"every second", 2, 2, 1, {1, 3, 0, 0}},
        {"reversed every second", 2, -2, 1, {3, 1, 0, 0}},
        {"target stride 0 keeps the last", 3, 1, 0, {3, 0, 0, 0}},
        {"nothing", 0, 1, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The source holds no zero, so a 0 in the result marks an element that was not written.
        std::vector<std::int32_t> iy(4, 0);
        NAICPY(c.n, ix, c.incx, iy.data(), c.incy);
        EXPECT_EQ(iy, c.expected) << c.name;
    }
    // The fives show where filling ends: a count of 3 must leave the fourth element alone, and a
    // count of 0 must not disturb it either.
    std::vector<std::int32_t> iy = {5, 5, 5, 5};
    IZFILL(3, iy.data());
    EXPECT_EQ(iy, (std::vector<std::int32_t>{0, 0, 0, 5}));
    IZFILL(0, iy.data());
    EXPECT_EQ(iy[3], 5);
}

}  // namespace
}  // namespace quillane
