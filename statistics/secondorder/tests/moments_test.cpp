// Second-order moments: the 2 x 2 case worked by hand, the mesh checks and their messages, the
// checks of the stored functions, the assembled matrix, eigenvalues beside LAPACK's double
// precision, the memory refusal, the frequency index, and the Hermite extremes.
#include <cmath>
#include <random>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "rararud/rararud.h"
#include "statistics/secondorder/sointernal.h"
#include "statistics/secondorder/tests/so_fixture.h"

// The two trailing std::size_t arguments are the lengths of the strings jobz and uplo, which
// Fortran compilers append to the argument list. The call below passes 1 and 1 for "N" and "U".
extern "C" void zheev_(const char* jobz, const char* uplo, const int* n, std::complex<double>* a,
                       const int* lda, double* w, std::complex<double>* work, const int* lwork,
                       double* rwork, int* info, std::size_t, std::size_t);

namespace quillane::sotest {
namespace {

// Last line told by every failing run through Run. QTFMAT called directly does not add it, so the
// tests of QTFMAT expect its message alone.
constexpr const char* kClosing = "Cannot calculate moments in second order statistics";

// The sea state of the hand-worked case: one frequency 0.5, S = 2, difference QTF 1, sum QTF
// 0.5, first-order H = 1. A = [[2, 1], [1, 2]]: eigenvalues 1 and 3, b = (0, sqrt 2).
class Moments2x2 : public SecondOrderTest {
protected:
    // All functions are stored at one direction and one frequency, which leaves a 2 x 2 matrix.
    void SetUp() override {
        SecondOrderTest::SetUp();
        // The last argument is the density S = 2. A QTF of 1 becomes the entry 2 and a QTF of 0.5
        // the entry 1, so the single frequency counts with a step of 1.
        Flat("SP", 0.1f, 2.0f, 5, 2.0f);
        Second("DIF1", {0.0f}, {0.5f}, [](float, float, float, float) { return Constant(1.0f); });
        Second("SUM1", {0.0f}, {0.5f}, [](float, float, float, float) { return Constant(0.5f); }, 0.0f,
               "QTF-SUM-GENERAL");
        Transfer("H1", {0.0f}, {0.0f}, {0.5f}, rsptest::Unit);
    }
};

// The tolerance is relative above 1 and absolute below it: 3936 may be off by about 0.08, an
// expected 0 by 2e-5. The moments that cancel to zero can therefore be checked in the same loop.
void ExpectMoments(const Moments& got, const Moments& want, const std::string& what) {
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(got[k], want[k], 2e-5f * std::max(1.0f, std::fabs(want[k]))) << what << " S" << k + 1;
}

// With eigenvalues l and couplings b the odd moments are S1 = sum l, S3 = 2 sum l^2, S5 = 8 sum
// l^3 and S7 = 48 sum l^4; the even ones are S2 = sum b^2, S4 = 6 sum l b^2 and S6 = 48 sum l^2
// b^2. For l = 1, 3 and b^2 = 0, 2 this gives 4, 20, 224, 3936 and 2, 36, 864. In the derivative
// b^2 = 0.25 at both -1 and 1, so S4 cancels while S6 = 48 * 0.5 = 24.
TEST_F(Moments2x2, HandWorkedMoments) {
    const struct {
        const char* what;
        Call call;
        Moments want;
    } cases[] = {
        {"both", {}, {4, 2, 20, 36, 224, 864, 3936}},
        // Without the sum function A = [[2, 0], [0, 2]]; H couples to both halves.
        {"difference only", [] { Call c; c.use_sum = 0; return c; }(), {4, 2, 16, 24, 128, 384, 1536}},
        // Without the difference function A = [[0, 1], [1, 0]]: eigenvalues -1 and 1.
        {"sum only", [] { Call c; c.use_dif = 0; return c; }(), {0, 2, 4, 12, 0, 96, 96}},
        // The first-order function is not stored: dropped without a word.
        {"no first order", [] { Call c; c.first = "NOSUCH"; return c; }(), {4, 0, 20, 0, 224, 0, 3936}},
        // The derivative: D = 0, S = i, A = [[0, i], [-i, 0]], H i w = 0.5 i.
        {"derivative", [] { Call c; c.mode = "dX"; return c; }(), {0, 0.5f, 4, 0, 0, 24, 96}},
    };
    // A run that succeeds must also be silent, so the told lines are compared with an empty list
    // even where the first-order function was dropped.
    for (const auto& c : cases) {
        std::int32_t status = 0;
        const Moments s = Run(c.call, status);
        EXPECT_EQ(status, 0) << c.what;
        ExpectMoments(s, c.want, c.what);
        EXPECT_EQ(Told(), Lines{}) << c.what;
    }
}

// The second-order mesh is the single frequency 0.5. H2 differs from it in the number of
// frequencies, H3 has the right number but the wrong value, and NOSUCH is not stored at all, so
// each name reaches a different message.
TEST_F(Moments2x2, FirstOrderRequired) {
    Transfer("H2", {0.0f}, {0.0f}, {0.5f, 0.6f}, rsptest::Unit);
    Transfer("H3", {0.0f}, {0.0f}, {0.55f}, rsptest::Unit);
    const struct {
        const char* name;
        Lines told;
    } cases[] = {
        {"NOSUCH", {"First order transfer function NOSUCH not found for wave direction 0.00", "and Froude number 0.00"}},
        {"H2", {"The number of frequencies in the mesh for the first order transfer",
                "function H2 is different from that for the second order transfer", "function."}},
        {"H3", {"The frequency meshes for H3 and the second order transfer function are", "not the same."}},
    };
    for (const auto& c : cases) {
        Call call;
        call.first = c.name;
        // This flag alone turns a first-order function that cannot be used from a silent omission
        // into an error; the second loop repeats the same names without it.
        call.required = 1;
        std::int32_t status = 0;
        Run(call, status);
        EXPECT_EQ(status, -1) << c.name;
        Lines want = c.told;
        want.push_back(kClosing);
        EXPECT_EQ(Told(), want) << c.name;
    }
    // Not required: the same functions are dropped.
    for (const auto& c : cases) {
        Call call;
        call.first = c.name;
        std::int32_t status = 0;
        const Moments s = Run(call, status);
        EXPECT_EQ(status, 0) << c.name;
        // Indices 1, 3 and 5 are S2, S4 and S6, the moments built from the first-order coupling.
        // They must be exactly zero, not merely small, once the function is dropped.
        EXPECT_EQ(s[1] + s[3] + s[5], 0.0f) << c.name;
        EXPECT_EQ(Told(), Lines{}) << c.name;
    }
}

TEST_F(Moments2x2, MemoryRefusal) {
    // The limit is in the same unit as SecondOrderPeakBytes. 64 bytes are too few even for this
    // smallest case, whose matrix alone takes 4 * 8 = 32.
    SecondOrderSetMemoryLimit(64);
    std::int32_t status = 0;
    Run(Call{}, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Told(), (Lines{"Not enough memory.", kClosing}));
}

// With room for everything but the copy of the eigenpair check, the check is left out without a
// word and the moments stay the same.
TEST_F(SecondOrderTest, CheckLeftOutWhenItsCopyDoesNotFit) {
    Flat("SP", 0.1f, 2.0f, 5, 1.0f);
    CosineSpreading("COS2", 2.0f);
    // The real part is symmetric and the imaginary part antisymmetric in (a, b), with zero on the
    // diagonal, so the stored-function checks pass. Three directions and 50 frequencies give a
    // matrix of order 2 * 3 * 50 = 300.
    Second("DIF1", {-90.0f, 0.0f, 90.0f}, Ramp(0.2f, 1.2f, 50), [](float, float, float a, float b) {
        return Constant(1.0f + a * b, a == b ? 0.0f : 0.1f * (a - b));
    });
    Call call;
    call.use_sum = 0;
    call.spreading = "COS2";
    std::int32_t status = 0;
    const Moments full = Run(call, status);
    ASSERT_EQ(status, 0);
    // The peak has to be read before the next run, because the later call is expected to return
    // that run's own, lower peak.
    const std::int64_t peak = SecondOrderPeakBytes();
    // One byte below what the full run needed: the largest set of arrays no longer fits, while
    // everything smaller still does.
    SecondOrderSetMemoryLimit(peak - 1);
    const Moments lean = Run(call, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Told(), Lines{});
    // A lower peak shows that something was really left out; equal moments alone would not tell
    // the two runs apart.
    EXPECT_LT(SecondOrderPeakBytes(), peak);
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(lean[k], full[k], 1e-4f * std::max(1.0f, std::fabs(full[k]))) << k;
}

TEST_F(Moments2x2, NeitherFunctionSelected) {
    Call call;
    call.use_sum = call.use_dif = 0;
    std::int32_t status = 0;
    Run(call, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Told(), (Lines{"Neither the sum nor the difference frequency transfer function is selected.", kClosing}));
}

// ---------------------------------------------------------------- mesh checks

const std::vector<float> kW = {0.4f, 0.5f, 0.6f};
// A real constant is symmetric, conjugate symmetric and real on the diagonal at once, so a run
// that fails with it fails on its mesh and not on the values.
std::complex<float> Real1(float, float, float, float) { return {1.0f, 0.0f}; }

// Reads that answer with a status and a count of their own.
std::int32_t seam_status = 0, seam_count = 0;
// Gives the single direction 0 and then the count and status of the current case. Plain functions
// carry no state of their own, so the case hands its values over through the two globals.
void SeamDirections(std::string_view, float, std::int32_t, std::int32_t, std::int32_t& count, float* d,
                    std::int32_t& status) {
    d[0] = 0.0f;
    count = seam_count;
    status = seam_status;
}
// The real read runs first so that the frequencies are filled in; only the count and the status
// are then replaced. A case can thus report "too small" or "none stored" over otherwise good data.
void SeamFrequencies(std::string_view name, float d1, float d2, float froude, std::int32_t capacity,
                     std::int32_t& count, float* f, std::int32_t& status) {
    RS2TDF(name, d1, d2, froude, capacity, count, f, status);
    count = seam_count;
    status = seam_status;
}

// Each stored function breaks one mesh rule and keeps the ones checked before it, so the message
// names the rule that was meant. When both functions are selected the sum function is read first:
// the default call stops at DIRS or SUM1, and the DIRD and FREQD cases have to switch the sum
// function off.
TEST_F(SecondOrderTest, MeshChecks) {
    Flat("SP", 0.1f, 2.0f, 5, 1.0f);
    Second("DIF1", {0.0f}, kW, Real1);
    Second("SUM1", {0.0f}, kW, Real1, 0.0f, "QTF-SUM-GENERAL");
    // Stored under Froude number 0.2 while the runs ask for 0, so no direction is found for it.
    Second("FR02", {0.0f}, kW, Real1, 0.2f);
    // The steps are 0.1 and 0.2.
    Second("UNEVEN", {0.0f}, {0.4f, 0.5f, 0.7f}, Real1);
    Second("TWO", {0.0f}, {0.4f, 0.5f}, Real1);
    // Same count and same step as SUM1, moved by 0.01: it passes the equidistance and count checks
    // and fails only when the values are compared.
    Second("SHIFT", {0.0f}, {0.41f, 0.51f, 0.61f}, Real1);
    Second("SPREAD", {-90.0f, 0.0f, 90.0f}, kW, Real1);
    // Equidistant, but it covers 120 degrees and not the 180 needed around the main direction.
    Second("WIDE", {-60.0f, 0.0f, 60.0f}, kW, Real1);
    // The steps are 90 and 60 degrees, so equidistance fails.
    Second("SKEW", {-90.0f, 0.0f, 60.0f}, kW, Real1);
    // Five directions over the same 180 degrees as the three of SPREAD: both meshes are valid
    // alone and differ only in their count.
    Second("NARROW", {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f}, kW, Real1);
    // With main direction 90 nothing is stored on the far side of it, so the span fails at the end
    // of the list.
    Second("SHORT", {0.0f, 90.0f}, kW, Real1);
    // The wider tolerance lets both meshes below pass the 180 degree span, since 91 and 89 are
    // each 1 degree from 90. They are still 2 degrees from each other, more than 1.5, so the
    // comparison of the two meshes is what fails.
    DACHRC("TOLER DIR DEG", 1.5f);
    Second("WIDE2", {-91.0f, 0.0f, 91.0f}, kW, Real1);
    Second("NARROW2", {-89.0f, 0.0f, 89.0f}, kW, Real1);
    // Direction pairs that are not the full cross product.
    Second("PART", {0.0f}, kW, Real1);
    // Directions 0 and 90 now both occur, but of the four pairs only (0, 0) and (0, 90) are
    // stored.
    Pair("PART", 0.0f, 90.0f, kW, kW, Real1);
    // A frequency grid that is not the full cross product.
    Pair("DIF1", 30.0f, 30.0f, kW, {0.4f, 0.5f}, Real1);
    // The third read only answers -1. The two cases that use this set are expected to end at the
    // direction read, before any values are needed.
    const SecondOrderReads seam{SeamDirections, SeamFrequencies,
                                [](std::string_view, float, float, float, std::int32_t, std::int32_t&, float*,
                                   float*, float*, float*, std::int32_t& st) { st = -1; }};
    // The directions come from the real RS2TCD, so the run gets as far as the frequency read,
    // where its three cases end. The third read is null and must not be reached.
    const SecondOrderReads frequency_seam{RS2TCD, SeamFrequencies, nullptr};
    // A null reads stands for the ordinary reads, and the two seam values then play no part.
    const struct {
        const char* what;
        Call call;
        const SecondOrderReads* reads;
        std::int32_t seam_status, seam_count;
        Lines told;
    } cases[] = {
        {"orthogonal directions", [] { Call c; c.sum = "PART"; c.spreading = "COS2"; return c; }(), nullptr, 0, 0,
         {"The directions stored with PART do not form an orthogonal set."}},
        {"DIRS", {}, &seam, 1, 0, {"Programming error in CAL2MD: Dimension of DIRS is too small."}},
        {"DIRD", [] { Call c; c.use_sum = 0; return c; }(), &seam, 1, 0,
         {"Programming error in CAL2MD: Dimension of DIRD is too small."}},
        {"no direction", [] { Call c; c.use_sum = 0; c.dif = "FR02"; return c; }(), nullptr, 0, 0,
         {"There is no direction stored for FR02"}},
        {"directions not equidistant", [] { Call c; c.use_sum = 0; c.dif = "SKEW"; c.spreading = "COS2"; return c; }(),
         nullptr, 0, 0, {"The set of directions for SKEW is not equidistant."}},
        {"main direction", [] { Call c; c.main = 45.0f; return c; }(), nullptr, 0, 0,
         {"The main direction 45.00 is not stored with SUM1"}},
        {"no span", [] { Call c; c.use_sum = 0; c.dif = "WIDE"; c.spreading = "COS2"; return c; }(), nullptr, 0, 0,
         {"The directions stored with WIDE do not span 180 degrees around the main", "direction: 0.00"}},
        {"nothing beyond the main direction", [] { Call c; c.use_sum = 0; c.dif = "SHORT"; c.main = 90.0f; c.spreading = "COS2"; return c; }(),
         nullptr, 0, 0, {"The directions stored with SHORT do not span 180 degrees around the main", "direction: 90.00"}},
        {"orthogonal frequencies", [] { Call c; c.use_sum = 0; c.main = 30.0f; return c; }(), nullptr, 0, 0,
         {"The frequencies stored with DIF1 do not form an orthogonal set."}},
        {"FREQS", {}, &frequency_seam, 1, 3, {"Programming error in CAL2MD: Dimension of FREQS is too small."}},
        {"FREQD", [] { Call c; c.use_sum = 0; return c; }(), &frequency_seam, 1, 3,
         {"Programming error in CAL2MD: Dimension of FREQD is too small."}},
        {"no frequency", {}, &frequency_seam, 0, 0, {"There is no frequency stored for SUM1"}},
        {"frequencies not equidistant", [] { Call c; c.use_sum = 0; c.dif = "UNEVEN"; return c; }(), nullptr, 0, 0,
         {"The set of frequencies for UNEVEN is not equidistant."}},
        {"frequency counts", [] { Call c; c.dif = "TWO"; return c; }(), nullptr, 0, 0,
         {"The frequency meshes for SUM1 and TWO contain different numbers of", "frequencies."}},
        {"frequency meshes", [] { Call c; c.dif = "SHIFT"; return c; }(), nullptr, 0, 0,
         {"The frequency meshes for SUM1 and SHIFT are not the same."}},
        {"direction counts", [] { Call c; c.sum = "SPREAD"; c.dif = "NARROW"; c.spreading = "COS2"; return c; }(),
         nullptr, 0, 0, {"The relevant direction meshes for SPREAD and NARROW contain different",
                         "numbers of directions."}},
        {"direction meshes", [] { Call c; c.sum = "WIDE2"; c.dif = "NARROW2"; c.spreading = "COS2"; return c; }(),
         nullptr, 0, 0, {"The relevant direction meshes for WIDE2 and NARROW2 are not the same."}},
        {"unknown function", [] { Call c; c.sum = "NOSUCH"; return c; }(), nullptr, 0, 0, {}},
    };
    CosineSpreading("COS2", 2.0f);
    for (const auto& c : cases) {
        // The reads are set for the whole process, not for one call. They are put back right after
        // the run, ahead of the assertions, because a failing ASSERT leaves the function and would
        // skip a later reset.
        SecondOrderSetReads(c.reads);
        seam_status = c.seam_status;
        seam_count = c.seam_count;
        std::int32_t status = 0;
        Run(c.call, status);
        SecondOrderSetReads(nullptr);
        EXPECT_EQ(status, -1) << c.what;
        Lines told = Told();
        if (c.told.empty()) {   // reported by the reading routine
            // back() on an empty list is undefined, so this has to stop the test and not just
            // record a failure.
            ASSERT_FALSE(told.empty()) << c.what;
            EXPECT_EQ(told.back(), kClosing) << c.what;
            continue;
        }
        Lines want = c.told;
        want.push_back(kClosing);
        EXPECT_EQ(told, want) << c.what;
    }
}

// ---------------------------------------------------------------- the stored functions

TEST_F(SecondOrderTest, StoredFunctionChecks) {
    // One function is selected per case, and the data break a single rule each. The sum function
    // is held to exact symmetry, where one bit is too much; the difference function is allowed
    // round-off.
    Flat("SP", 0.1f, 2.0f, 5, 1.0f);
    CosineSpreading("COS2", 2.0f);
    const std::vector<float> w = {0.4f, 0.5f};
    // A mirror entry one bit off.
    const float off = std::nextafter(0.3f, 1.0f);
    // The entry at a < b is 0.3 and its mirror the next float above, a difference of about 3e-8.
    Second("ASYM", {0.0f}, w, [off](float, float, float a, float b) {
        return Constant(a < b ? 0.3f : a > b ? off : 1.0f);
    }, 0.0f, "QTF-SUM-GENERAL");
    // Both mirror entries have the imaginary part +0.2; conjugate symmetry needs -0.2 on one side.
    Second("NOCONJ", {0.0f}, w, [](float, float, float a, float b) {
        return Constant(a == b ? 1.0f : 0.3f, a < b ? 0.2f : a > b ? 0.2f : 0.0f);
    });
    // Off the main pair, a diagonal with an imaginary part.
    Second("IMDIAG", {-90.0f, 0.0f, 90.0f}, w, [](float d1, float d2, float a, float b) {
        return Constant(a == b ? 1.0f : 0.3f, d1 != d2 && a == b ? 0.01f : 0.0f);
    });
    // Computed data: round-off imaginary parts on the diagonal (|im/re| 4e-6) and mirrors that
    // differ in the seventh digit pass both checks.
    Second("ROUNDOFF", {0.0f}, w, [](float, float, float a, float b) {
        return Constant(a == b ? 1.0f : a < b ? 0.3f : 0.3000002f, a == b ? 4.0e-6f : a < b ? 0.2f : -0.2000001f);
    });
    // The same, with a real part at most 0.001: passes.
    Second("SMALLRE", {-90.0f, 0.0f, 90.0f}, w, [](float d1, float d2, float a, float b) {
        return Constant(a == b ? (d1 != d2 ? 0.001f : 1.0f) : 0.3f, d1 != d2 && a == b ? 0.5f : 0.0f);
    });
    const struct {
        const char* what;
        const char* name;
        bool sum;
        std::string spreading;
        Lines told;
    } cases[] = {
        {"symmetry", "ASYM", true, "NONE", {"A long crested sum frequency transfer function failed the check for",
                                            "symmetry."}},
        {"conjugate symmetry", "NOCONJ", false, "NONE",
         {"A long crested difference frequency transfer function failed the check",
          "for conjugate symmetry."}},
        {"real diagonal", "IMDIAG", false, "COS2",
         {"A difference frequency transfer function failed the check for a real", "diagonal."}},
        {"small real part", "SMALLRE", false, "COS2", {}},
        {"round-off of computed data", "ROUNDOFF", false, "NONE", {}},
    };
    for (const auto& c : cases) {
        Call call;
        call.spreading = c.spreading;
        // The flag and the name are set on the same side. The other side keeps its default name,
        // which is not stored in this test, and has to stay switched off.
        call.use_sum = c.sum ? 1 : 0;
        call.use_dif = c.sum ? 0 : 1;
        (c.sum ? call.sum : call.dif) = c.name;
        std::int32_t status = 0;
        Run(call, status);
        Lines told = Told();
        if (c.told.empty()) {
            EXPECT_EQ(status, 0) << c.what;
            EXPECT_EQ(told, Lines{}) << c.what;
            continue;
        }
        EXPECT_EQ(status, -1) << c.what;
        Lines want = c.told;
        want.push_back(kClosing);
        EXPECT_EQ(told, want) << c.what;
    }
}

// Works on QTFMAT directly, since the marker can only be seen in the arrays it fills. GAP is
// stored point by point so that single frequency pairs can be moved or left out. Every RS2TDP
// below must replace the points stored before it for the same directions; otherwise the full grid
// of the first call would hide the later gaps.
TEST_F(SecondOrderTest, MissingPairsLeaveTheMarker) {
    // The value is exact in single precision, where the spacing at this size is 0.0625, so entries
    // can be compared with it by equality.
    EXPECT_EQ(kQtfMarker, 999999.875f);
    Flat("SP", 0.1f, 2.0f, 5, 1.0f);
    const std::vector<float> w = {0.4f, 0.5f};
    std::string type = Pad("QTF-DIF-GENERAL", 16);
    std::int32_t cpx = 1, st = 0;
    float depth = 0.0f;
    RS2TCC("PUT", "GAP", type, nullptr, cpx, depth, st);
    // The full grid.
    const float f1[4] = {0.4f, 0.5f, 0.4f, 0.5f}, f2[4] = {0.4f, 0.4f, 0.5f, 0.5f};
    const float re[4] = {1, 0.3f, 0.3f, 1}, im[4] = {};
    std::int32_t n = 4;
    RS2TDP("GAP", 0.0f, 0.0f, 0.0f, n, f1, f2, re, im, st);
    // For two frequencies and one direction the QTF arrays hold 2 * 2 values and the matrix, of
    // order 2 * 1 * 2 = 4, holds 16.
    std::vector<std::complex<float>> qp(4), qm(4), a(16);
    const float dir = 0.0f;
    QTFMAT("X", "SP", "NONE", 0.0f, " ", 0, "GAP", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(), a.data(), st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Told(), Lines{});
    // A pair at a frequency not in the working list.
    const float g[4] = {0.4f, 0.5f, 0.4f, 0.45f};
    n = 4;
    RS2TDP("GAP", 0.0f, 0.0f, 0.0f, n, f1, g, re, im, st);
    QTFMAT("X", "SP", "NONE", 0.0f, " ", 0, "GAP", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(), a.data(), st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(Told(), (Lines{"The set of frequencies does not form a full matrix for all directions."}));
    // Three pairs: one entry keeps the marker.
    n = 3;
    RS2TDP("GAP", 0.0f, 0.0f, 0.0f, n, f1, f2, re, im, st);
    QTFMAT("X", "SP", "NONE", 0.0f, " ", 0, "GAP", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(), a.data(), st);
    EXPECT_EQ(st, -1);
    // The pair left out is (0.5, 0.5), the last entry of the 2 x 2 array, hence index 3.
    EXPECT_EQ(qm[3], std::complex<float>(kQtfMarker, kQtfMarker));
    EXPECT_EQ(Told(), (Lines{"The set of frequencies does not form a full matrix for all directions."}));
    // No spectrum.
    QTFMAT("X", "NOSPEC", "NONE", 0.0f, " ", 0, "GAP", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(), a.data(), st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(Told(), (Lines{"Cannot find data for wave spectrum: NOSPEC"}));
}

// ---------------------------------------------------------------- assembly and eigenvalues

std::complex<float> DifQ(float d1, float d2, float a, float b) {
    // Hermitian in (a, b) for d1 = d2, with a direction-dependent part.
    const float re = 1.0f + a * b + 0.1f * (d1 + d2) / 90.0f;
    // Antisymmetric in (a, b): for 0.4 and 0.6 at direction 0 it is -0.06, and +0.06 with the two
    // exchanged. The diagonal is set to an exact zero to satisfy the real-diagonal check.
    const float im = a == b ? 0.0f : 0.3f * (a - b) * (1.0f + 0.05f * d1 / 90.0f);
    return {re, im};
}
// Symmetric in (a, b), as the sum check requires. The term in d1 - d2 vanishes for equal
// directions and makes the other direction pairs distinguishable.
std::complex<float> SumQ(float d1, float d2, float a, float b) {
    return {0.5f + a + b + 0.01f * (d1 - d2) / 90.0f, 0.2f * (a + b) - 0.01f * d2 / 90.0f};
}

TEST_F(SecondOrderTest, AssembledMatrix) {
    Flat("SP", 0.1f, 2.0f, 20, 1.0f);
    const std::vector<float> w = {0.4f, 0.6f};
    Second("DIF1", {0.0f}, w, DifQ);
    Second("SUM1", {0.0f}, w, SumQ, 0.0f, "QTF-SUM-GENERAL");
    std::vector<std::complex<float>> qp(4), qm(4), a(16);
    const float dir = 0.0f;
    // A start value that is not a status expected here, so a 0 afterwards was written by the call.
    std::int32_t st = -9;
    QTFMAT("X", "SP", "NONE", 0.0f, "SUM1", 1, "DIF1", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(),
           a.data(), st);
    ASSERT_EQ(st, 0);
    // c = S dw = 0.2: A = 0.2 [[D, S], [S^H, conj D]] with D(j,k) = DifQ(wj, wk), S(j,k) = SumQ(wj, wk);
    // only the upper triangle is stored (on the diagonal conj(d) above, d below), the rest is zero.
    const auto A = [&](int r, int c) { return a[static_cast<std::size_t>(c) * 4 + r]; };
    // Taken as the difference of the two floats and not written as 0.2f, so that the products
    // below round as in the assembly and can be compared by equality.
    const float c = w[1] - w[0];
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
            // For j = 0, k = 1: DifQ = 1.24 - 0.06i gives d = 0.248 - 0.012i, and SumQ = 1.5 +
            // 0.2i gives s = 0.3 + 0.04i.
            const std::complex<float> d = c * DifQ(0, 0, w[j], w[k]), s = c * SumQ(0, 0, w[j], w[k]);
            if (j < k) {
                EXPECT_EQ(A(j, k), d) << j << k;
                EXPECT_EQ(A(2 + j, 2 + k), std::conj(d)) << j << k;
                EXPECT_EQ(A(k, j), std::complex<float>()) << j << k;
                EXPECT_EQ(A(2 + k, 2 + j), std::complex<float>()) << j << k;
            }
            // The whole sum block lies above the diagonal of the 4 x 4 matrix, so it is stored for
            // every j and k, not just for j < k.
            EXPECT_EQ(A(j, 2 + k), s) << j << k;
            EXPECT_EQ(A(2 + k, j), std::complex<float>()) << j << k;
        }
    for (int j = 0; j < 2; ++j) {
        const std::complex<float> d = c * DifQ(0, 0, w[j], w[j]);
        EXPECT_EQ(A(j, j), std::conj(d)) << j;
        EXPECT_EQ(A(2 + j, 2 + j), d) << j;
    }
    // In the derivative the difference diagonal vanishes.
    QTFMAT("dX", "SP", "NONE", 0.0f, "SUM1", 1, "DIF1", 1, 1, &dir, 0.0f, 2, w.data(), 4, qp.data(), qm.data(),
           a.data(), st);
    ASSERT_EQ(st, 0);
    // The derivative multiplies a difference entry by its frequency difference, which is 0 for j =
    // k.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(A(j, j), std::complex<float>()) << j;
    // The sum entry is multiplied by i (0.4 + 0.4) = 0.8i: 0.26 + 0.032i becomes -0.0256 + 0.208i.
    // The order of the multiplications may differ from the assembly, hence a tolerance in place of
    // equality.
    EXPECT_LT(std::abs(A(0, 2) - c * SumQ(0, 0, w[0], w[0]) * std::complex<float>(0.0f, 0.8f)), 1e-6f);
}

// The matrix from QTFMAT is solved in double precision and its power sums are compared with the
// odd moments of a full run over the same stored functions. The trace and the norm then check
// those sums without any eigenvalue solver.
TEST_F(SecondOrderTest, EigenvaluesAgreeWithDoublePrecision) {
    Flat("SP", 0.1f, 2.0f, 20, 1.0f);
    CosineSpreading("COS2", 2.0f);
    const std::vector<float> w = Ramp(0.3f, 1.2f, 4);
    const std::vector<float> dirs = {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f};
    Second("DIF1", dirs, w, DifQ);
    Second("SUM1", dirs, w, SumQ, 0.0f, "QTF-SUM-GENERAL");
    // QTFMAT has no use for this function; the run needs it for the even moments, and the last
    // expectation looks at S2.
    Transfer("H1", dirs, {0.0f}, w, [](float d, float, float x) { return std::pair{x, 0.1f * d / 90.0f}; });
    // Two halves, five directions, four frequencies: order 40.
    const int n = 2 * 5 * 4;
    std::vector<std::complex<float>> qp(16), qm(16), a(static_cast<std::size_t>(n) * n);
    std::int32_t st = -9;
    QTFMAT("X", "SP", "COS2", 0.0f, "SUM1", 1, "DIF1", 1, 5, dirs.data(), 0.0f, 4, w.data(), n, qp.data(), qm.data(),
           a.data(), st);
    ASSERT_EQ(st, 0);
    // zheev overwrites its matrix, so it gets a widened copy, and a stays intact for the trace and
    // the norm further down. The work sizes 4n and 3n exceed the minimum of 2n - 1 and 3n - 2.
    std::vector<std::complex<double>> ad(a.begin(), a.end()), work(static_cast<std::size_t>(4 * n));
    std::vector<double> ld(n), rwork(static_cast<std::size_t>(3 * n));
    const int lwork = 4 * n;
    int info = 0;
    // "U" is essential: QTFMAT leaves the lower triangle zero, and "L" would read those zeros as
    // the matrix.
    zheev_("N", "U", &n, ad.data(), &n, ld.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
    ASSERT_EQ(info, 0);
    double largest = 0.0, s1 = 0.0, s3 = 0.0, s5 = 0.0, s7 = 0.0;
    for (double l : ld) {
        largest = std::max(largest, std::fabs(l));
        s1 += l;
        s3 += 2 * l * l;
        s5 += 8 * l * l * l;
        s7 += 48 * l * l * l * l;
    }
    const Moments s = RunShortCrested();
    // RunShortCrested returns no status, so a failure recorded inside it has to stop the test
    // here.
    ASSERT_FALSE(HasFailure());
    // Single precision against double: relative to the largest eigenvalue.
    const double eps = 1e-5;
    // Eigenvalues of both signs can cancel in the sums of odd powers, so the error is measured
    // against the largest eigenvalue and not against the sum. The allowance is 1e-5 * 40 = 4e-4 of
    // its power.
    EXPECT_NEAR(s[0], s1, eps * n * largest);
    EXPECT_NEAR(s[2], s3, eps * n * largest * largest);
    EXPECT_NEAR(s[4], s5, eps * n * std::pow(largest, 3));
    EXPECT_NEAR(s[6], s7, eps * n * std::pow(largest, 4));
    // The trace and the Frobenius norm of A bound the same sums without LAPACK.
    double trace = 0.0, frob = 0.0;
    for (int i = 0; i < n; ++i) trace += a[static_cast<std::size_t>(i) * n + i].real();
    for (int c = 0; c < n; ++c)   // the stored upper triangle stands for its mirror too
        for (int r = 0; r <= c; ++r)
            frob += (r == c ? 1.0 : 2.0) * std::norm(std::complex<double>(a[static_cast<std::size_t>(c) * n + r]));
    // The trace equals the sum of the eigenvalues and the squared Frobenius norm the sum of their
    // squares. Both sides are in double precision, so the bound is far tighter than above.
    EXPECT_NEAR(s1, trace, 1e-9 * n * largest);
    EXPECT_NEAR(s3, 2 * frob, 1e-9 * n * largest * largest);
    EXPECT_GT(s[1], 0.0f);   // the first-order part is in
}

// ---------------------------------------------------------------- the frequency index

TEST(FrequencyIndex, FindsWhatTheScanFinds) {
    // A fixed seed gives the same probes in every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 3.0f);
    // The tolerances go from an exact match to 0.3, wider than the 0.1 step of the even list,
    // where several entries match one value and the index must pick the same one as the scan.
    for (float tol : {0.0f, 1e-6f, 0.001f, 0.05f, 0.1f, 0.3f}) {
        // Besides the even list there is one with a repeated value and one that decreases, so the
        // index may not rely on distinct or ascending entries.
        std::vector<float> even = Ramp(0.2f, 2.2f, 21), ties = {0.1f, 0.2f, 0.2f, 0.3f}, down = Ramp(2.0f, 0.2f, 10);
        for (const auto* list : {&even, &ties, &down}) {
            const so::FrequencyIndex index(list->data(), static_cast<std::int32_t>(list->size()), tol);
            std::vector<float> probes(list->begin(), list->end());
            // The edges of each tolerance band, and one float beyond them, are where a rounded
            // comparison could differ from the scan.
            for (float x : *list) {
                probes.push_back(x + tol);
                probes.push_back(x - tol);
                probes.push_back(std::nextafter(x + tol, 10.0f));
                probes.push_back(std::nextafter(x - tol, -10.0f));
            }
            for (int k = 0; k < 200; ++k) probes.push_back(u(rng));
            // In order, near one another and at random, the hint carried from probe to probe.
            std::int32_t hint = -1;
            for (float v : probes) {
                // EFTOLI is the reference. Find must return the same position with and without a
                // hint, whatever the previous probe left in it.
                const std::int32_t scan = EFTOLI(v, list->data(), static_cast<std::int32_t>(list->size()), tol);
                ASSERT_EQ(index.Find(v), scan) << "value " << v << " tolerance " << tol;
                ASSERT_EQ(index.Find(v, hint), scan) << "value " << v << " tolerance " << tol << " hinted";
            }
        }
    }
}

// ---------------------------------------------------------------- extremes

TEST(Extremes, StatusesAndGaussianLevels) {
    // On a nonzero status the outputs must stay untouched: the 99 expected in those rows is the
    // value set before the call. For p = 0.5 the level is sqrt(2 ln(10800 / (10 ln 2))) = sqrt(2
    // ln 1558.1) = 3.8344, scaled by sd and added to or taken from the mean.
    const struct {
        float p, mean, sd, skew, kurt, duration, tz;
        std::int32_t status;
        float min, max;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, 0, -3.8344f, 3.8344f},
        {0.5f, 2.0f, 0.5f, 0.0f, 3.0f, 10800.0f, 10.0f, 0, 2.0f - 0.5f * 3.8344f, 2.0f + 0.5f * 3.8344f},
        {1.0f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, -1, 99, 99},
        {0.0f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, -1, 99, 99},
        {0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 1.0f, 10.0f, -2, 99, 99},        // r < 1: u^2 < 0
        {0.5f, 0.0f, 1.0f, 0.0f, 3.0f, -10800.0f, 10.0f, -2, 99, 99},   // r < 0
        {0.5f, 0.0f, 1.0f, 0.0f, -1.0f, 10800.0f, 10.0f, -3, 99, 99},   // no Hermite model
        {0.5f, 0.0f, 1.0f, 3.0f, 3.5f, 10800.0f, 10.0f, -3, 99, 99},    // 8/9 a4 - 1 - a3^2 < 0
    };
    for (const auto& c : cases) {
        float mn = 99.0f, mx = 99.0f;
        std::int32_t status = -9;
        XTRQNT(c.p, c.mean, c.sd, c.skew, c.kurt, c.duration, c.tz, mn, mx, status);
        EXPECT_EQ(status, c.status) << c.p << " " << c.duration << " " << c.kurt;
        EXPECT_NEAR(mn, c.min, 2e-4f) << c.p << " " << c.duration;
        EXPECT_NEAR(mx, c.max, 2e-4f) << c.p << " " << c.duration;
    }
}

TEST(Extremes, SecondOrderModelFirstThenFourMoment) {
    // The Gaussian level for p = 0.5, where -ln p = ln 2; the other numbers are the duration and
    // tz passed to XTRQNT below.
    const double u = std::sqrt(2.0 * std::log(10800.0 / (10.0 * std::log(2.0))));
    // Find moments for which the second-order model does not exist and the four-moment one does,
    // and moments for which both do.
    int found_fallback = 0, found_both = 0;
    for (double a4 = 2.0; a4 < 2.99; a4 += 0.01)
        for (double a3 = 0.0; a3 < 0.6; a3 += 0.02) {
            int two = 0, one = 0;
            DISHMC(1.0, a3, a4, 2, two);
            DISHMC(1.0, a3, a4, 1, one);
            // Without the four-moment model there is nothing to fall back on, so such points say
            // nothing about the choice.
            if (one != 0) continue;
            // The order under test: the second-order model wherever it exists, the four-moment one
            // otherwise.
            const int model = two == 0 ? 2 : 1;
            double hi = 0.0, lo = 0.0;
            int e1 = 0, e2 = 0;
            // The maximum is the chosen model taken at u and the minimum the same model at -u;
            // with skewness the two are not mirror images.
            DISHMX(0.0, 1.0, a3, a4, model, u, hi, e1);
            DISHMX(0.0, 1.0, a3, a4, model, -u, lo, e2);
            if (e1 != 0 || e2 != 0) continue;
            float mn = 0.0f, mx = 0.0f;
            std::int32_t status = -9;
            XTRQNT(0.5f, 0.0f, 1.0f, static_cast<float>(a3), static_cast<float>(a4), 10800.0f, 10.0f, mn, mx, status);
            EXPECT_EQ(status, 0) << a3 << " " << a4;
            EXPECT_NEAR(mx, hi, 1e-3 * std::fabs(hi)) << a3 << " " << a4 << " model " << model;
            EXPECT_NEAR(mn, lo, 1e-3 * std::fabs(lo)) << a3 << " " << a4 << " model " << model;
            (two == 0 ? found_both : found_fallback)++;
        }
    // The loop skips points freely, so these counts make sure that both branches were really
    // compared at least once.
    EXPECT_GT(found_both, 0);
    EXPECT_GT(found_fallback, 0);
}

}  // namespace
}  // namespace quillane::sotest
