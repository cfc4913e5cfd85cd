// The eigenpair check of CAL2MD: eigenvectors spoiled on purpose after the eigenvalue driver
// (which this program replaces by a pass-through to the library's own) are named with their
// check values, the others are not, and the moments go on.
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "statistics/secondorder/tests/so_fixture.h"

namespace {

// Added to the first component of an eigenvector (index from 0) after the driver.
struct Spoil {
    int vector;
    std::complex<float> delta;
};
std::vector<Spoil> spoils;
std::vector<float> last_eigenvalues;

}  // namespace

extern "C" void cheevd_(const char* jobz, const char* uplo, const int* n, std::complex<float>* a, const int* lda,
                        float* w, std::complex<float>* work, const int* lwork, float* rwork, const int* lrwork,
                        int* iwork, const int* liwork, int* info, std::size_t jobz_length, std::size_t uplo_length) {
    using Driver = void (*)(const char*, const char*, const int*, std::complex<float>*, const int*, float*,
                            std::complex<float>*, const int*, float*, const int*, int*, const int*, int*, std::size_t,
                            std::size_t);
    static const auto library = reinterpret_cast<Driver>(dlsym(RTLD_NEXT, "cheevd_"));
    library(jobz, uplo, n, a, lda, w, work, lwork, rwork, lrwork, iwork, liwork, info, jobz_length, uplo_length);
    if (*lwork == -1 || *info != 0) return;   // a workspace query
    last_eigenvalues.assign(w, w + *n);
    for (const Spoil& s : spoils) a[static_cast<std::size_t>(s.vector) * *lda] += s.delta;
}

namespace quillane::sotest {
namespace {

std::complex<float> Dif(float d1, float d2, float a, float b) {
    return {1.0f + a * b + 0.1f * (d1 + d2) / 90.0f, a == b ? 0.0f : 0.3f * (a - b) * (1.0f + 0.05f * d1 / 90.0f)};
}
std::complex<float> Sum(float d1, float d2, float a, float b) {
    return {0.5f + a + b + 0.01f * (d1 - d2) / 90.0f, 0.2f * (a + b) - 0.01f * d2 / 90.0f};
}

// Three directions and four frequencies with cos^2 spreading (N = 24): D and S both complex.
class EigenCheck : public SecondOrderTest {
protected:
    const std::vector<float> dirs_ = {-90.0f, 0.0f, 90.0f}, w_ = Ramp(0.3f, 1.2f, 4);
    static constexpr int kOrder = 24;
    void SetUp() override {
        SecondOrderTest::SetUp();
        Flat("SP", 0.1f, 2.0f, 20, 1.0f);
        CosineSpreading("COS2", 2.0f);
        Second("DIF1", dirs_, w_, Dif);
        Second("SUM1", dirs_, w_, Sum, 0.0f, "QTF-SUM-GENERAL");
        Transfer("H1", dirs_, {0.0f}, w_, [](float d, float, float x) { return std::pair{x, 0.1f * d / 90.0f}; });
    }
    void TearDown() override {
        spoils.clear();
        SecondOrderTest::TearDown();
    }
    // The first column of the Hermitian matrix the driver solves, in double.
    std::vector<std::complex<double>> FirstColumn() {
        std::vector<std::complex<float>> qp(16), qm(16), a(static_cast<std::size_t>(kOrder) * kOrder);
        std::int32_t st = -9;
        QTFMAT("X", "SP", "COS2", 0.0f, "SUM1", 1, "DIF1", 1, 3, dirs_.data(), 0.0f, 4, w_.data(), kOrder, qp.data(),
               qm.data(), a.data(), st);
        EXPECT_EQ(st, 0);
        std::vector<std::complex<double>> col(kOrder);
        col[0] = a[0].real();   // the driver reads the diagonal's real part
        for (int r = 1; r < kOrder; ++r) col[r] = std::conj(std::complex<double>(a[static_cast<std::size_t>(r) * kOrder]));
        return col;
    }
};

// (vector number, check value) of each warning.
std::vector<std::pair<int, double>> Warnings(const Lines& told) {
    std::string all;
    for (const std::string& line : told) all += line + ' ';
    std::vector<std::pair<int, double>> found;
    const std::string head = "WARNING: Eigenvalue check failed for vector number";
    for (std::size_t at = all.find(head); at != std::string::npos; at = all.find(head, at + 1)) {
        int number = 0;
        double value = 0.0;
        if (std::sscanf(all.c_str() + at + head.size(), " %d . Check value = %lf", &number, &value) == 2 ||
            std::sscanf(all.c_str() + at + head.size(), " %d. Check value = %lf", &number, &value) == 2)
            found.emplace_back(number, value);
        else
            found.emplace_back(-1, 0.0);
    }
    return found;
}

TEST_F(EigenCheck, SpoiledEigenvectorsAreNamedWithTheirResiduals) {
    const Call call = ShortCrested();
    std::int32_t status = 0;
    const Moments clean = Run(call, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(Told(), Lines{});
    const std::vector<float> lambda = last_eigenvalues;
    ASSERT_EQ(lambda.size(), static_cast<std::size_t>(kOrder));
    float largest = 0.0f;
    for (float l : lambda) largest = std::max(largest, std::fabs(l));

    // A spoiled first component adds delta (A - lambda I) e1 to the residual A v - lambda v.
    const std::vector<std::complex<double>> col = FirstColumn();
    const auto expected = [&](const Spoil& s) {
        double sum = 0.0;
        for (int r = 0; r < kOrder; ++r) sum += std::norm(col[r] - (r == 0 ? double(lambda[s.vector]) : 0.0));
        return std::abs(std::complex<double>(s.delta)) * std::sqrt(sum) / std::max(1.0f, largest);
    };
    spoils = {{2, {0.25f, 0.0f}}, {9, {1e-6f, 0.0f}}, {16, {0.0f, 0.1f}}, {kOrder - 1, {0.02f, -0.02f}}};
    const Moments spoiled = Run(call, status);
    EXPECT_EQ(status, 0);
    const auto warnings = Warnings(Told());
    // Vector 10 is off by far less than the limit.
    ASSERT_EQ(warnings.size(), 3u);
    const Spoil* named[] = {&spoils[0], &spoils[2], &spoils[3]};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(warnings[k].first, named[k]->vector + 1) << k;
        EXPECT_GT(expected(*named[k]), 0.001) << k;
        EXPECT_NEAR(warnings[k].second, expected(*named[k]), 1e-3 * expected(*named[k]) + 1e-5) << k;
    }
    EXPECT_LT(expected(spoils[1]), 1e-5);
    // The eigenvalues are the driver's: only the coupling sees the spoiled vectors.
    EXPECT_EQ(spoiled[0], clean[0]);
    EXPECT_EQ(spoiled[2], clean[2]);
}

}  // namespace
}  // namespace quillane::sotest
