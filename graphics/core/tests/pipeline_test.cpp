// Tests of the drawing pipeline of the graphics core: transformations, windows and viewports,
// picture segments, lines and polygons, clipping. Driver traffic is watched with the capture
// driver; error reports are caught by a traceback hook that notes them in the same log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/testing/reports.h"
#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "support/auxlib/auxlib.h"

namespace quillane {
namespace {

using coretest::ExpectGolden;
using coretest::Join;

namespace fs = std::filesystem;
using voxa_detail::Core;

using reports::StopCode;
using reports::ThrowingStop;

constexpr int kCgm = 56;     // driver number of list code 35
constexpr int kScreen = 57;  // list code 72

// Filled by NoteReport and emptied by SetUp and Fresh, so its size is the number of reports since
// the test or table case began.
std::vector<VxErrorBlock> reports;

// Traceback hook for the error reports. Each one is kept whole in the vector and also written into
// the capture log, which is how a test can check where a report falls between two driver calls.
// The log line holds number, severity and value only, as in "report 15/2 value 3"; routine and
// argument have to be checked through Brief.
void NoteReport(VxErrorBlock& block) {
    reports.push_back(block);
    capture::Note("report " + std::to_string(block[kErrNumber]) + "/" +
                  std::to_string(block[kErrSeverity]) + " value " + std::to_string(block[kErrValue]));
}

// Error, severity, routine, argument, value of a report.
std::vector<int> Brief(const VxErrorBlock& b) {
    // The fixed order lets one comparison cover a whole report: {16, 2, 35, 0, 10} is error 16,
    // severity 2, from routine 35, argument 0, value 10.
    return {b[kErrNumber], b[kErrSeverity], b[kErrRoutine], b[kErrArgument], b[kErrValue]};
}

// Fixture that gives each test a reset core with the capture driver behind both driver numbers. A
// test calls Open, draws, then compares what Since returns; tests that look only at core state or
// at conversions can do without Open. The helpers are static and share mark_, the place in the log
// up to which the lines have been dealt with.
class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the hook and the drivers are installed. Fresh repeats this order.
        VxResetForTests();
        capture::Reset();
        reports.clear();
        // Lets a report that ends the program be observed by StopCode as an exit code while the
        // test goes on. Fresh does not set it again, so this one call serves all the cases of a
        // table.
        SetStopHandler(ThrowingStop);
        VxSetTraceback(NoteReport);
        VxInstallDriver(kCgm, capture::CAPDRV);
        VxInstallDriver(kScreen, capture::CAPDRV);
    }
    void TearDown() override {
        // Takes ThrowingStop out again so that it does not outlive the test.
        SetStopHandler(nullptr);
        VxResetForTests();
        capture::Reset();
    }
    // Opens list code 35 (class 0) or 72 with the device class and area capabilities given;
    // the log starts after the open.
    static void Open(std::int32_t device_class = 0, std::int32_t area_caps = 1) {
        // Only class 0 goes to list code 35; any other class, such as 1 or 4, opens list code 72
        // on the other driver.
        const int driver = device_class == 0 ? kCgm : kScreen;
        // The capabilities are set before NITDEV so that they are in place when the device is
        // opened.
        capture::For(driver).device_class = device_class;
        capture::For(driver).area_caps = area_caps;
        NITDEV(device_class == 0 ? 35 : 72);
        // Taken after the open, so the traffic of NITDEV itself never shows up in Since.
        mark_ = capture::Log().size();
    }
    // The log lines since the open (or the last call of Since), without the driver prefix.
    static std::vector<std::string> Since() { return capture::Since(mark_); }
    // Forgets everything between the cases of a table, keeping the fixture's drivers and hook.
    static void Fresh() {
        // The core, the log and the reports all start again, but mark_ keeps its old value. A case
        // that reads the log must therefore call Open after Fresh and before Since.
        VxResetForTests();
        capture::Reset();
        reports.clear();
        VxSetTraceback(NoteReport);
        VxInstallDriver(kCgm, capture::CAPDRV);
        VxInstallDriver(kScreen, capture::CAPDRV);
    }
    // Index into the capture log. It has to be static because Open and Since are.
    static inline std::size_t mark_ = 0;
};



// ---------------------------------------------------------------- transformations

TEST_F(PipelineTest, TransformationsMapPointsAsTheFiguresSay) {
    // The function in set builds the transformation; in is a user point and out the window point
    // USRWIN must give for it.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::array<float, 3> in, out;
    };
    // The first two cases differ only in the combining mode. In mode 0 the point (1, 0, 0) is
    // doubled and then moved, 1 * 2 + 1 = 3; in mode 1 it is moved and then doubled, (1 + 1) * 2 =
    // 4. In the perspective case w is 1 - 5/10 = 0.5, and dividing (1, 1, 5) by it gives (2, 2,
    // 10).
    const Case cases[] = {
        {"translate then scale, mode 0: the scaling acts first",
         [] { XLAT3(1, 0, 0); SCAL(2, 0); }, {1, 0, 0}, {3, 0, 0}},
        {"translate then scale, mode 1: the scaling acts last",
         [] { MODTRN(1); XLAT3(1, 0, 0); SCAL(2, 0); }, {1, 0, 0}, {4, 0, 0}},
        {"scale one axis", [] { SCAL(3, 2); }, {1, 1, 1}, {1, 3, 1}},
        {"rotate about z", [] { ROTAD(90, 3); }, {1, 0, 0}, {0, 1, 0}},
        {"rotate about x", [] { ROTAD(90, 1); }, {0, 1, 0}, {0, 0, 1}},
        {"rotate about y", [] { ROTAD(90, 2); }, {0, 0, 1}, {1, 0, 0}},
        {"a matrix of our own, column by column",
         [] {
             // Stored by columns, the translation 5, 6, 7 sits in elements 12 to 14, and (1, 1, 1)
             // goes to (6, 7, 8).
             const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
             TRAN(m);
         },
         {1, 1, 1}, {6, 7, 8}},
        {"COMP joins like the others",
         [] {
             // The order shows in z: with the mode 0 in force the scaling acts first, 1 * 2 + 1 =
             // 3, where the other order would give (1 + 1) * 2 = 4.
             XLAT3(0, 0, 1);
             const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
             COMP(m);
         },
         {1, 1, 1}, {2, 2, 3}},
        {"IDEN forgets everything", [] { XLAT3(9, 9, 9); IDEN(); }, {1, 2, 3}, {1, 2, 3}},
        {"perspective from (0, 0, 10) halves w at z = 5", [] { PERS(0, 0, 10); }, {1, 1, 5}, {2, 2, 10}},
    };
    for (const Case& c : cases) {
        // Transformations accumulate, so each case has to begin from the reset state.
        Fresh();
        c.set();
        std::array<float, 3> out{};
        USRWIN(c.in[0], c.in[1], c.in[2], out[0], out[1], out[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.out[k], 1e-5) << c.what << " coordinate " << k;
    }
}

TEST_F(PipelineTest, ViewTransformations) {
    float m[16];
    // Gives the w of a point under whatever m holds at the time of the call, since m is captured
    // by reference. SAVTRN must have filled it before.
    auto w = [&](float x, float y, float z) {
        const float p[4] = {x, y, z, 1}, *mm = m;
        float q[4];
        VMUL44(p, mm, q);
        return q[3];
    };
    PERS(0, 0, 10);
    SAVTRN(m);
    EXPECT_FLOAT_EQ(w(0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(w(0, 0, 5), 0.5f);
    // Looking straight down y: rows (1 0 0 0), (0 nz -ny 0), (nx ny nz 0), (0 0 0 1).
    IDEN();
    // The vector is normalised to (0, 1, 0), so the second row becomes (0 0 -1 0) and the third (0
    // 1 0 0). The expected array lists the same matrix by columns, which puts the -1 in element 9.
    AXON(0, 5, 0);
    SAVTRN(m);
    const float expected[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(m[k], expected[k]) << "element " << k;
    // A general direction: the view direction becomes the third row.
    IDEN();
    // The length is sqrt(9 + 16 + 144) = 13. The third row lies in elements 2, 6 and 10 because
    // the matrix is stored by columns.
    AXON(3, 4, 12);
    SAVTRN(m);
    EXPECT_NEAR(m[2], 3.0f / 13, 1e-6);
    EXPECT_NEAR(m[6], 4.0f / 13, 1e-6);
    EXPECT_NEAR(m[10], 12.0f / 13, 1e-6);
    // An eye point at the origin is fatal. The report names argument 0, as no single coordinate is
    // to blame.
    EXPECT_EQ(StopCode([] { PERS(0, 0, 0); }), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Brief(reports[0]), (std::vector<int>{11, 3, 37, 0, 0}));
}

TEST_F(PipelineTest, WindowAndViewportSizes) {
    WINDW(0, 100, 0, 50);
    // The tolerance follows the window: here it is a millionth of the 100 units in x. AXON is
    // tested against the same limit in BadArgumentsEndTheProgram.
    EXPECT_FLOAT_EQ(Core().window_tolerance, 1e-4f);
    std::int32_t ints[4];
    float reals[2];
    DATCHR(ints, 0, reals, 2);
    EXPECT_FLOAT_EQ(reals[0], 1.25f);
    EXPECT_FLOAT_EQ(reals[1], 1.25f);
    EXPECT_TRUE(reports.empty());

    // One call on a reset core and the state it must leave, whether or not it is accepted. A value
    // of 0 stands for a call that gives no warning.
    struct Case {
        const char* what;
        std::function<void()> call;
        int value;                          // of warning 152
        std::array<float, 6> window;        // limits after the call
        int window_dims;
        std::array<float, 6> viewport;      // size and centre after the call
        int viewport_dims;
    };
    // The state before any call. The window is held as limits, min and max per axis, but the
    // viewport as size and centre per axis, so the range 0 to 1 reads 0, 1 in the first and 1, 0.5
    // in the second.
    const std::array<float, 6> unit{0, 1, 0, 1, 0, 1};
    const std::array<float, 6> whole{1, 0.5f, 1, 0.5f, 1, 0.5f};
    // The warning's value is the position of the first argument of the bad pair: 1 for x, 3 for y,
    // 5 for z. Axes before the bad pair are already taken, those from it on keep their old limits.
    // The dimension counts differ: a refused WINDW still sets window_dims to 2, while a refused
    // VPORT leaves viewport_dims at 0. In the last case -1 to 2 becomes size 3 and centre 0.5.
    const Case cases[] = {
        {"x min = x max", [] { WINDW(2, 2, 0, 5); }, 1, unit, 2, whole, 0},
        {"y reversed: x kept", [] { WINDW(0, 10, 5, 0); }, 3, {0, 10, 0, 1, 0, 1}, 2, whole, 0},
        {"z too thin", [] { WINDW3(0, 10, 0, 20, 1, 1.0000001f); }, 5, {0, 10, 0, 20, 0, 1}, 3, whole, 0},
        {"viewport y zero: x kept, count unchanged", [] { VPORT(0, 0.5f, 0.3f, 0.3f); }, 3, unit, 0,
         {0.5f, 0.25f, 1, 0.5f, 1, 0.5f}, 0},
        {"viewport x reversed", [] { VPORT(1, 0, 0, 1); }, 1, unit, 0, whole, 0},
        {"viewport beyond the surface is taken", [] { VPORT(-1, 2, 0, 0.5f); }, 0, unit, 0,
         {3, 0.5f, 0.5f, 0.25f, 1, 0.5f}, 2},
    };
    for (const Case& c : cases) {
        Fresh();
        c.call();
        if (c.value == 0) {
            EXPECT_TRUE(reports.empty()) << c.what;
        } else {
            // An assertion rather than an expectation, because the next lines index the first
            // report.
            ASSERT_EQ(reports.size(), 1u) << c.what;
            EXPECT_EQ(reports[0][kErrNumber], 15) << c.what;
            EXPECT_EQ(reports[0][kErrSeverity], 2) << c.what;
            EXPECT_EQ(reports[0][kErrValue], c.value) << c.what;
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_FLOAT_EQ(Core().window[k], c.window[k]) << c.what << " window " << k;
            EXPECT_FLOAT_EQ(Core().viewport[k], c.viewport[k]) << c.what << " viewport " << k;
        }
        EXPECT_EQ(Core().window_dims, c.window_dims) << c.what;
        EXPECT_EQ(Core().viewport_dims, c.viewport_dims) << c.what;
    }
}

TEST_F(PipelineTest, StackOfElevenLevels) {
    // A mode other than the last one set inside the loop, so that the check of combine_mode at the
    // end can tell a restored mode from a leftover one.
    MODTRN(1);
    XLAT3(1, 2, 3);
    float before[16];
    SAVTRN(before);
    // Ten levels fit. The eleventh BGNTRN is refused with a warning of value 10, yet the MODTRN
    // and ROTAD after it still act on the current transformation. The last pass sets mode 0, as 10
    // % 2 = 0.
    for (int k = 0; k < 11; ++k) {
        BGNTRN();
        MODTRN(k % 2);
        ROTAD(10, 1 + k % 3);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Brief(reports[0]), (std::vector<int>{16, 2, 35, 0, 10}));
    // Ten calls undo the ten accepted levels; the refused one needs no end of its own.
    for (int k = 0; k < 10; ++k) ENDTRN();
    float after[16];
    SAVTRN(after);
    // Compared exactly, not within a tolerance: the matrix must come back from the stack as it was
    // and not be worked out again by inverse rotations.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[k]) << "element " << k;
    EXPECT_TRUE(Core().matrix_set);
    EXPECT_EQ(Core().combine_mode, 1);
    // One end too many is a warning from routine 36 with value 0, not a stop.
    ENDTRN();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Brief(reports[1]), (std::vector<int>{16, 2, 36, 0, 0}));
    // An identity pushed unset comes back unset.
    IDEN();
    // The flag matrix_set is stacked along with the matrix. XLAT3 sets it inside the level, and
    // ENDTRN has to bring back the cleared one.
    BGNTRN();
    XLAT3(1, 0, 0);
    ENDTRN();
    EXPECT_FALSE(Core().matrix_set);
}

TEST_F(PipelineTest, ConversionsRoundTrip) {
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"defaults", [] {}},
        {"window and viewport", [] { WINDW(-50, 150, 10, 20); VPORT(0.1f, 0.6f, 0.2f, 0.9f); }},
        {"3D window", [] { WINDW3(0, 2, 0, 4, -3, 3); }},
        {"translation, rotation, scaling",
         [] { XLAT3(3, -2, 1); ROTAD(30, 3); ROTAD(-45, 1); SCAL(0.5f, 2); }},
        {"perspective", [] { ROTAD(20, 2); PERS(2, 3, 40); }},
    };
    // The same four points go through each setting, among them the origin and points outside the
    // windows; the conversions do not clip.
    const float points[][3] = {{0, 0, 0}, {1, 2, 3}, {-4.5f, 0.25f, 7}, {12, -3, -1}};
    for (const Case& c : cases) {
        Fresh();
        c.set();
        for (const auto& p : points) {
            float a[3], b[3];
            // There and back through normalised device coordinates. The allowed error grows with
            // the coordinate: for 12 it is 2e-5 * 13 = 2.6e-4.
            WINNDC(p[0], p[1], p[2], a[0], a[1], a[2]);
            NDCWIN(a[0], a[1], a[2], b[0], b[1], b[2]);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b[k], p[k], 2e-5 * (1 + std::fabs(p[k]))) << c.what << " NDC " << k;
            USRWIN(p[0], p[1], p[2], a[0], a[1], a[2]);
            // Mode 1 must come before the mode 0 call below, which reuses the inverse computed
            // here.
            WINUSR(1, a[0], a[1], a[2], b[0], b[1], b[2]);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b[k], p[k], 1e-4 * (1 + std::fabs(p[k]))) << c.what << " user " << k;
            WINUSR(0, a[0], a[1], a[2], b[0], b[1], b[2]);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b[k], p[k], 1e-4 * (1 + std::fabs(p[k]))) << c.what << " mode 0 " << k;
        }
    }
    // Mode 0 before any mode-1 call inverts the current transformation as mode 1 does.
    Fresh();
    XLAT3(5, 0, 0);
    float x, y, z;
    // The translation is 5, so window x = 6 goes back to 6 - 5 = 1.
    WINUSR(0, 6, 1, 1, x, y, z);
    EXPECT_FLOAT_EQ(x, 1);
    // Mode 0 keeps the inverse of the last mode-1 call.
    WINUSR(1, 6, 0, 0, x, y, z);
    // The current translation is now 105, so a fresh inverse would give 6 - 105 = -99. The
    // expected 1 shows that mode 0 still uses the inverse for 5.
    XLAT3(100, 0, 0);
    WINUSR(0, 6, 0, 0, x, y, z);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_TRUE(reports.empty());
    // A singular transformation ends the program.
    SCAL(0, 0);
    // Mode 1 is needed here: mode 0 would take the inverse kept from the earlier call and never
    // look at the singular matrix.
    EXPECT_EQ(StopCode([&] { WINUSR(1, 1, 1, 1, x, y, z); }), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Brief(reports[0]), (std::vector<int>{50, 3, 249, 1, 0}));
}

TEST_F(PipelineTest, InverseTimesMatrixIsTheIdentity) {
    // The fixed seed makes a failing matrix number mean the same matrix on the next run.
    std::mt19937 random(45);
    std::uniform_real_distribution<float> uniform(-1, 1);
    std::vector<std::array<float, 16>> matrices;
    for (int n = 0; n < 20; ++n) {
        std::array<float, 16> m{};
        for (auto& v : m) v = uniform(random);
        // Elements 0, 5, 10 and 15 are the diagonal, which ends up between 1.5 and 3.5 while the
        // other elements stay within -1 and 1.
        for (int k = 0; k < 4; ++k) m[5 * k] += 2.5f;   // well conditioned
        matrices.push_back(m);
    }
    // Zeros on the diagonal (needs pivoting) and scales far apart (needs the scaling).
    matrices.push_back({0, 1, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 4});
    matrices.push_back({1e4f, 2, 0, 0, 3e-3f, 5e-4f, 0, 0, 0, 0, 7e3f, 1, 0, 0, 2e-2f, 3e-3f});
    // Adds a matrix the pipeline itself builds, a perspective read back through SAVTRN, to the
    // artificial ones.
    PERS(2, 3, 40);
    std::array<float, 16> view{};
    SAVTRN(view.data());
    matrices.push_back(view);
    for (std::size_t n = 0; n < matrices.size(); ++n) {
        // INVM44 overwrites its argument, so it gets a copy and the original stays for the
        // product.
        std::array<float, 16> inverse = matrices[n];
        // Neither 0 nor -1, so the check below also fails if INVM44 leaves the status unwritten.
        std::int32_t status = 7;
        INVM44(inverse.data(), status);
        ASSERT_EQ(status, 0) << "matrix " << n;
        float product[16];
        MATM44(matrices[n].data(), inverse.data(), product);
        // Every fifth element is on the diagonal and must be 1, the rest 0.
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(product[k], k % 5 == 0 ? 1.0f : 0.0f, 1e-5) << "matrix " << n << " element " << k;
    }
    // Three ways to be singular. The last is singular only by the limit on the pivot: after the
    // first column is eliminated, about 1.2e-7 remains in the second.
    const std::array<std::array<float, 16>, 3> singular = {{
        {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},     // a zero column
        {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0},     // two columns in proportion
        {1, 1, 0, 0, 1, 1.0000001f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},   // pivot below 1e-6
    }};
    for (std::size_t n = 0; n < singular.size(); ++n) {
        auto m = singular[n];
        std::int32_t status = 0;
        INVM44(m.data(), status);
        EXPECT_EQ(status, -1) << "singular " << n;
    }
}

// Each of these calls must stop the program with code 1 after exactly one report. The table pins
// down the routine and argument numbers in that report as well as the refusal.
TEST_F(PipelineTest, BadArgumentsEndTheProgram) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<int> brief;   // error, severity, routine, argument, value
        std::int32_t device_class = 0;
    };
    const float x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    float o;
    // The fourth number of a brief is the position of the bad argument, so the same line type is
    // argument 3 in LINE but 4 in LINE3. AXON reports 0 because the vector as a whole is too
    // short; with a window 100 wide the tolerance is 1e-4, and 9e-5 falls below it. The identifier
    // 268435456 is one more than the largest that LargestSegmentIdentifierFillsTheWord uses. The
    // last two cases depend on the device class rather than on the argument alone.
    const Case cases[] = {
        {"SCAL axis 4", [] { SCAL(2, 4); }, {11, 3, 30, 2, 4}},
        {"ROTAD axis 0", [] { ROTAD(2, 0); }, {11, 3, 33, 2, 0}},
        {"MODTRN 2", [] { MODTRN(2); }, {11, 3, 23, 1, 2}},
        {"WINUSR mode -1", [&] { WINUSR(-1, 0, 0, 0, o, o, o); }, {11, 3, 249, 1, -1}},
        {"AXON zero vector", [] { AXON(0, 0, 0); }, {11, 3, 38, 0, 0}},
        {"AXON within the tolerance", [] { WINDW(0, 100, 0, 1); AXON(0, 0, 9e-5f); }, {11, 3, 38, 0, 0}},
        {"CLICTL 2", [] { CLICTL(2); }, {11, 3, 22, 1, 2}},
        {"BGNPIC 0", [] { BGNPIC(0); }, {11, 3, 60, 1, 0}},
        {"BGNPIC 2^28", [] { BGNPIC(268435456); }, {11, 3, 60, 1, 268435456}},
        {"RETAIN 2", [] { RETAIN(2); }, {11, 3, 166, 1, 2}},
        {"LINE type 256", [] { BGNPIC(1); LINE(1, 1, 256); }, {11, 3, 106, 3, 256}},
        {"LINE3 type -1", [] { BGNPIC(1); LINE3(1, 1, 1, -1); }, {11, 3, 104, 4, -1}},
        {"LINER type 300", [] { BGNPIC(1); LINER(1, 1, 300); }, {11, 3, 107, 3, 300}},
        {"POLY N = 2", [&] { BGNPIC(1); POLY(x, y, 2, 1); }, {11, 3, 134, 3, 2}},
        {"POLY3 N = 10001", [&] { BGNPIC(1); POLY3(x, y, x, 10001, 1); }, {11, 3, 132, 4, 10001}},
        {"POLY type 128", [&] { BGNPIC(1); POLY(x, y, 3, 128); }, {11, 3, 134, 4, 128}},
        {"POLY3 type 0", [&] { BGNPIC(1); POLY3(x, y, x, 3, 0); }, {11, 3, 132, 5, 0}},
        {"segment on the picture store", [] { BGNPIC(5); }, {5, 3, 60, 1, 5}, 1},
        {"retained segment on the screen", [] { RETAIN(1); BGNPIC(3); }, {5, 3, 60, 1, 3}, 4},
    };
    for (const Case& c : cases) {
        // Needed after a stop as well: the previous case was left in the middle of a call and may
        // have a segment open.
        Fresh();
        Open(c.device_class);
        EXPECT_EQ(StopCode(c.call), 1) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(Brief(reports[0]), c.brief) << c.what;
    }
    // RETAIN 0 on the screen only brackets.
    Fresh();
    // The same class and identifier as the last case of the table; only RETAIN differs, and now
    // the segment opens without a report.
    Open(4);
    RETAIN(0);
    BGNPIC(3);
    EXPECT_EQ(VxSegment(), 3);
    EXPECT_TRUE(reports.empty());
}

// ---------------------------------------------------------------- segments

// A segment with a window, a viewport and a few lines.
void DrawSegment() {
    // Window and viewport have the same proportions, 100 by 50 onto 0.8 by 0.4. The drawing mixes
    // absolute, relative and three-dimensional calls: LINER goes from (90, 40) back to (10, 40),
    // then a type 0 call moves to (50, 25) without drawing. Both golden files come from this one
    // script, so they differ only through the device class.
    WINDW(0, 100, 0, 50);
    VPORT(0.1f, 0.9f, 0.1f, 0.5f);
    BGNPIC(1);
    LINE(10, 10, 0);
    LINE(90, 10, 1);
    LINE(90, 40, 1);
    LINER(-80, 0, 2);
    LINE(50, 25, 0);
    LINE3(50, 30, 0, 2);
    ENDPIC();
}

TEST_F(PipelineTest, SegmentOnAFileDevice) {
    Open(0);
    DrawSegment();
    ExpectGolden("segment_class0.txt", Join(Since()));
}

TEST_F(PipelineTest, SegmentOnTheScreen) {
    Open(4);
    DrawSegment();
    ExpectGolden("segment_class4.txt", Join(Since()));
}

TEST_F(PipelineTest, SegmentEndNeedsNoStoreWithoutRetain) {
    // Without a window or viewport set, the segment sends neither; the end is the command word
    // 10 and a notification with six zero words, never code 69.
    Open(4);
    BGNPIC(1);
    ENDPIC();
    // The notification 66 comes at both ends, ahead of the word that opens segment 1 and behind
    // the one that closes it.
    EXPECT_EQ(Since(), (std::vector<std::string>{"control 66/6 status 0", "execute 10/1/0",
                                                  "execute 10/0/0", "control 66/6 status 0"}));
}

TEST_F(PipelineTest, SecondBeginEndsTheFirstSegmentCompletely) {
    Open(0);
    BGNPIC(1);
    LINE(0.5f, 0.5f, 3);
    BGNPIC(2);
    LINE(0.5f, 0.5f, 3);
    // The whole sequence is compared because its order is the point: the first segment must be
    // closed and notified before anything of the second is sent.
    EXPECT_EQ(Since(), (std::vector<std::string>{
                           "control 66/6 status 0", "execute 10/1/0",
                           "execute 5/1/0 : 0.0000 0.0000 0.0000", "execute 8/1/3",
                           "execute 5/3/0 : 0.5000 0.5000 0.0000",
                           // the warning flushes the device before the report
                           "control 71/0 status 0", "report 7/2 value 1",
                           "execute 10/0/0", "control 66/6 status 0",
                           // the new segment starts from the origin, line type 1, position unsent
                           "control 66/6 status 0", "execute 10/2/0",
                           "execute 5/1/0 : 0.0000 0.0000 0.0000", "execute 8/1/3",
                           "execute 5/3/0 : 0.5000 0.5000 0.0000"}));
    // Routine 60 is BGNPIC, and the value is the identifier of the segment that was still open,
    // not of the new one.
    EXPECT_EQ(Brief(reports.at(0)), (std::vector<int>{7, 2, 60, 0, 1}));
}

TEST_F(PipelineTest, SegmentStartResetsTheDrawingState) {
    Open(0);
    // Set before the segment so that the transformed origin, (1, 2, 3), can be told apart from the
    // user origin in the last checks.
    XLAT3(1, 2, 3);
    BGNPIC(1);
    auto& s = Core();
    // Puts values other than the starting ones into the state by hand. Without this the checks
    // after BGNPIC(2) could pass with no reset at all; the LINE of type 7 does the same for the
    // line type and the position.
    s.colour_index = 5;
    s.changed_font = s.changed_marker_size = s.changed_proportions = s.changed_justification = 0;
    LINE(4, 4, 7);
    ENDPIC();
    std::int32_t ints[5];
    float reals[2];
    DATATR(ints, 5, reals, 2);
    EXPECT_EQ(ints[3], 1);
    EXPECT_FLOAT_EQ(reals[0], 0.5f);
    BGNPIC(2);
    EXPECT_EQ(s.colour_index, 1);
    EXPECT_EQ(s.line_type_sent, 1);
    EXPECT_EQ(s.position_unsent, 1);
    EXPECT_EQ(s.output_error, 0);
    // One sum for four flags that were all cleared above: 4 means each is back at 1.
    EXPECT_EQ(s.changed_font + s.changed_marker_size + s.changed_proportions + s.changed_justification, 4);
    EXPECT_EQ(s.position, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(s.tpos, (std::array<float, 4>{1, 2, 3, 1}));   // the transformed origin
    DATATR(ints, 5, reals, 2);
    EXPECT_FLOAT_EQ(reals[1], 1.0f);
}

TEST_F(PipelineTest, WindowChangesInsideASegment) {
    Open(0);
    BGNPIC(1);
    // The result is dropped on purpose; the call only moves the mark past the start of the
    // segment.
    Since();
    // The operands are size and centre per axis: 0 to 4 becomes 4 and 2, 0 to 2 becomes 2 and 1,
    // and z, not given, goes as 1 and 0.5.
    WINDW(0, 4, 0, 2);        // sent at once
    WINDW(0, 4, 1, 1);        // a warning: the device is flushed before the report
    // The open segment is closed with warning 7, whose value is its identifier, and only then is
    // the viewport taken. That is why no segment is open afterwards while viewport_dims is 2.
    VPORT(0, 0.5f, 0, 0.5f);  // needs the segment closed
    EXPECT_EQ(Since(), (std::vector<std::string>{
                           "execute 4/11/6 : 4.0000 2.0000 2.0000 1.0000 1.0000 0.5000",
                           "control 71/0 status 0", "report 15/2 value 3",
                           "control 71/0 status 0", "report 7/2 value 1",
                           "execute 10/0/0", "control 66/6 status 0"}));
    EXPECT_EQ(VxSegment(), 0);
    EXPECT_EQ(Core().viewport_dims, 2);
}

TEST_F(PipelineTest, DrawingOutsideASegment) {
    // The position goes to (3, 4, 0), then (5, 6, 7), then by the relative step to (6, 7, 7).
    LINE(3, 4, 1);   // no device, no segment: reported once, the position still moves
    LINE3(5, 6, 7, 1);
    LINER(1, 1, 1);
    EXPECT_EQ(Core().position, (std::array<float, 3>{6, 7, 7}));
    Open(0);
    const float x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    // Opening a device does not renew the warning: POLY stays silent too, and the one report is
    // still that of the first LINE.
    POLY(x, y, 3, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Brief(reports[0]), (std::vector<int>{8, 2, 106, 0, 0}));
    EXPECT_TRUE(Since().empty());
    // A complete segment does renew it, so the next call outside a segment reports again. That is
    // the extra ENDPIC, routine 61, after which LINE is silent.
    BGNPIC(1);
    ENDPIC();
    ENDPIC();   // no segment: reported again once
    LINE(1, 1, 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Brief(reports[1]), (std::vector<int>{8, 2, 61, 0, 0}));
    EXPECT_EQ(Since(), (std::vector<std::string>{"control 66/6 status 0", "execute 10/1/0",
                                                  "execute 10/0/0", "control 66/6 status 0",
                                                  "report 8/2 value 0"}));
}

TEST_F(PipelineTest, ReleaseBufferOnlyWarns) {
    Open(0);
    RLSBUF(12345);
    ASSERT_EQ(reports.size(), 1u);
    // The size passed in appears nowhere: the value reported is 0, and the log holds the report
    // without any driver call.
    EXPECT_EQ(Brief(reports[0]), (std::vector<int>{2, 2, 7, 1, 0}));
    EXPECT_EQ(Since(), (std::vector<std::string>{"report 2/2 value 0"}));
}

TEST_F(PipelineTest, LargestSegmentIdentifierFillsTheWord) {
    Open(0);
    BGNPIC(268435455);
    // The command word is opcode plus 16 times the identifier, 10 + 16 * 268435455 = 4294967290.
    // It uses all 32 bits, hence the cast to unsigned before comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(VxBuffer()[1]), 4294967290u);
}

// ---------------------------------------------------------------- lines

TEST_F(PipelineTest, LineKernel) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<std::string> log;
    };
    // The clipped cases continue from the true user position, not from the cut point. After the
    // corner crossing the position is (0.5, 1.25); the line from there to (0.25, 0.5) meets y = 1
    // after a third of its length, at x = 0.5 - 0.25 / 3 = 0.4167. In the same way the line from
    // (1.5, 0.5) to (0.5, 0.8) enters at half its length, at (1, 0.65). Such a line has to begin
    // with a new move, since the device was left at the cut point.
    const Case cases[] = {
        {"two moves then a line: one move to the second point, one draw",
         [] { LINE(0.1f, 0.1f, 0); LINE(0.2f, 0.3f, 0); LINE(0.4f, 0.5f, 1); },
         {"execute 5/1/0 : 0.2000 0.3000 0.0000", "execute 5/3/0 : 0.4000 0.5000 0.0000"}},
        {"the first line of a segment starts with a move even from the origin",
         [] { LINE(0.5f, 0, 1); LINE(0.5f, 0.5f, 1); },
         {"execute 5/1/0 : 0.0000 0.0000 0.0000", "execute 5/3/0 : 0.5000 0.0000 0.0000",
          "execute 5/3/0 : 0.5000 0.5000 0.0000"}},
        {"the line type is sent when it changes",
         [] { LINE(0.1f, 0, 4); LINE(0.2f, 0, 4); LINE(0.3f, 0, 1); },
         {"execute 5/1/0 : 0.0000 0.0000 0.0000", "execute 8/1/4", "execute 5/3/0 : 0.1000 0.0000 0.0000",
          "execute 5/3/0 : 0.2000 0.0000 0.0000", "execute 8/1/1", "execute 5/3/0 : 0.3000 0.0000 0.0000"}},
        {"relative steps and the current z",
         [] { LINE3(0.1f, 0.1f, 0.5f, 0); LINER(0.2f, 0, 1); LINE(0.3f, 0.6f, 1); },
         {"execute 5/1/0 : 0.1000 0.1000 0.5000", "execute 5/3/0 : 0.3000 0.1000 0.5000",
          "execute 5/3/0 : 0.3000 0.6000 0.5000"}},
        {"a relative step under a perspective keeps w",
         [] { PERS(0, 0, 10); LINE3(1, 1, 5, 0); LINER(1, 0, 1); },
         {"execute 5/1/0 : 2.0000 2.0000 10.0000", "execute 5/3/0 : 4.0000 2.0000 10.0000"}},
        {"an end point moved by clipping leaves the position unsent",
         [] { CLICTL(1); LINE(0.5f, 0.5f, 0); LINE(1.5f, 0.5f, 1); LINE(0.5f, 0.8f, 1); },
         {"execute 5/1/0 : 0.5000 0.5000 0.0000", "execute 5/3/0 : 1.0000 0.5000 0.0000",
          "execute 5/1/0 : 1.0000 0.6500 0.0000", "execute 5/3/0 : 0.5000 0.8000 0.0000"}},
        {"a rejected segment sends nothing but moves the position",
         [] { CLICTL(1); LINE(2, 2, 0); LINE(3, 2, 1); LINE(0.5f, 0.5f, 1); },
         {"execute 5/1/0 : 1.0000 0.8000 0.0000", "execute 5/3/0 : 0.5000 0.5000 0.0000"}},
        {"a corner crossing is shortened at both ends",
         [] { CLICTL(1); LINE(-0.5f, 0.25f, 0); LINE(0.5f, 1.25f, 1); LINE(0.25f, 0.5f, 1); },
         {"execute 5/1/0 : 0.0000 0.7500 0.0000", "execute 5/3/0 : 0.2500 1.0000 0.0000",
          "execute 5/1/0 : 0.4167 1.0000 0.0000", "execute 5/3/0 : 0.2500 0.5000 0.0000"}},
    };
    for (const Case& c : cases) {
        Fresh();
        // Gives the clipping cases their limits. It is set ahead of the segment, and the Since
        // after BGNPIC drops the traffic that comes with the start.
        WINDW(0, 1, 0, 1);
        Open();
        BGNPIC(1);
        Since();
        c.draw();
        EXPECT_EQ(Since(), c.log) << c.what;
    }
}

TEST_F(PipelineTest, CommandBuilders) {
    Open();
    const std::int32_t ops[3] = {7, 8, 9};
    // Word 0 counts the words that follow, here the command word and three operands. The command
    // word packs the opcode in the low four bits, the second number times 16 and the operand count
    // times 256: 11 + 16 + 768 = 795.
    CMDOPS(11, 1, ops, 3);
    EXPECT_EQ(VxBuffer()[0], 4);
    EXPECT_EQ(VxBuffer()[1], 11 + 16 + 3 * 256);
    const float point[3] = {1, 2, 3};
    CMDOPS(5, 3, point, 3);
    EXPECT_EQ(VxBuffer()[1], 53);   // opcode 5 counts no operands
    // Reals travel as bit patterns in the integer buffer, so they are read back through
    // VxWordReal.
    EXPECT_EQ(VxWordReal(VxBuffer()[4]), 3.0f);
    // With a count of 0 the operands are ignored and the command word stands alone, 8 + 16 = 24.
    CMDOPS(8, 1, ops, 0);
    EXPECT_EQ(VxBuffer()[0], 1);
    EXPECT_EQ(VxBuffer()[1], 24);
    const std::int32_t codes[3] = {'A', 'B', 'C'};
    // Characters are packed two to a word, the first in the high byte. Three of them need two
    // words, so word 0 is 3, while the count in the command word is that of the characters. Only
    // the high byte of the last word is checked, as C has no partner.
    CMDCHR(7, 1, codes, 3);
    EXPECT_EQ(VxBuffer()[0], 3);
    EXPECT_EQ(VxBuffer()[1], 7 + 16 + 3 * 256);
    EXPECT_EQ(VxBuffer()[2], 'A' * 256 + 'B');
    EXPECT_EQ(VxBuffer()[3] >> 8, 'C');
}

TEST_F(PipelineTest, MovesOfTheTextAndMarkerCode) {
    Open();
    BGNPIC(1);
    Since();
    auto& s = Core();
    // The fields are set by hand because MOVPNT and MOVVEC take their input from the core state
    // and not from arguments.
    s.two_dimensional = 1;
    s.position[2] = 0.25f;
    s.point = {0.5f, 0.5f, 9, 0};
    s.move_mode = 0;
    s.line_type = 0;
    MOVPNT();   // a two-dimensional primitive keeps the current z
    EXPECT_EQ(s.position, (std::array<float, 3>{0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(s.tpos, (std::array<float, 4>{0.5f, 0.5f, 0.25f, 1}));
    s.point = {0.25f, 0, 0, 0};
    // The step is added to tpos, 0.5 + 0.25 = 0.75 in x, while the user position stays behind.
    s.move_mode = 2;
    s.line_type = 1;
    MOVVEC();   // a transformed step: only the transformed position moves
    EXPECT_EQ(s.position, (std::array<float, 3>{0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(s.tpos, (std::array<float, 4>{0.75f, 0.5f, 0.25f, 1}));
    s.point = {0, 0.25f, 0, 0};
    // The point sent is tpos plus the step, (0.75, 0.75), but tpos itself is not advanced.
    s.move_mode = 3;
    MOVVEC();   // the up-vector point leaves the position where it is
    EXPECT_EQ(s.tpos, (std::array<float, 4>{0.75f, 0.5f, 0.25f, 1}));
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 5/1/0 : 0.5000 0.5000 0.2500",
                                                  "execute 5/5/0 : 0.7500 0.5000 0.2500",
                                                  "execute 5/9/0 : 0.7500 0.7500 0.2500"}));
}

// ---------------------------------------------------------------- polygons

TEST_F(PipelineTest, PolygonKindsAndDelivery) {
    const float x[3] = {0.1f, 0.9f, 0.5f}, y[3] = {0.1f, 0.1f, 0.8f};
    struct Case {
        const char* what;
        std::int32_t area_caps, itype;
        std::vector<std::string> log;
    };
    const std::vector<std::string> outline = {
        "execute 5/1/0 : 0.1000 0.1000 0.0000", "execute 5/3/0 : 0.9000 0.1000 0.0000",
        "execute 5/3/0 : 0.5000 0.8000 0.0000", "execute 5/3/0 : 0.1000 0.1000 0.0000"};
    // Builds the expected log of a polygon drawn as an outline: an optional fill style first, then
    // the opening bracket, the closed outline and the word that ends the bracket.
    auto bracket = [&](const char* open, const char* first = nullptr) {
        std::vector<std::string> log;
        if (first != nullptr) log.push_back(first);
        log.push_back(open);
        log.insert(log.end(), outline.begin(), outline.end());
        log.push_back("execute 8/11/0");
        return log;
    };
    // What happens to type 5 depends on the capabilities: with 1 the kernel fills, with 32 alone
    // the polygon falls back to an outline, with 32 | 8 it is handed to the device. The collected
    // polygon starts and closes at the second vertex, not at the first as the outline does.
    const Case cases[] = {
        {"solid", 1, 1, bracket("execute 8/11/1")},
        {"outline", 1, 2, bracket("execute 8/11/2")},
        // The kernel's hatching follows the fill style (its lines are the fill's tests).
        {"pattern without device fill: kernel fill", 1, 5, {"execute 12/1/1"}},
        {"device fill without bits 2, 4, 8: outline", 32, 5, bracket("execute 8/11/2", "execute 12/1/2")},
        {"device fill: collected for the device", 32 | 8, 5,
         {"execute 12/1/2", "execute 11/2/7 : 5 2 2 0 0 0 0", "execute 8/11/5",
          "execute 5/1/0 : 0.9000 0.1000 0.0000", "execute 5/3/0 : 0.5000 0.8000 0.0000",
          "execute 5/3/0 : 0.1000 0.1000 0.0000", "execute 5/3/0 : 0.9000 0.1000 0.0000",
          "execute 8/11/0"}},
    };
    for (const Case& c : cases) {
        Fresh();
        Open(0, c.area_caps);
        BGNPIC(1);
        Since();
        POLY(x, y, 3, c.itype);
        auto log = Since();
        // For the kernel's fill only the leading entries are compared, so the hatching lines are
        // cut off. The minimum keeps resize from padding a log that is too short with empty
        // strings.
        if (c.area_caps == 1 && c.itype >= 3) log.resize(std::min(log.size(), c.log.size()));
        EXPECT_EQ(log, c.log) << c.what;
    }
    // The command words of a solid triangle.
    Fresh();
    Open();
    BGNPIC(1);
    // Leaves the device at line type 3, so the polygon has to send type 1 before its edges.
    LINE(0.2f, 0.2f, 3);
    std::vector<std::int32_t> words;
    // A lambda without captures is needed for the driver entry, and a static variable can be used
    // in it without one.
    static std::vector<std::int32_t>* sink = &words;
    // Replaces the capture driver from here on and keeps just the command word of each call with
    // operation 2.
    VxInstallDriver(kCgm, [](std::int32_t& op) { if (op == 2) sink->push_back(VxBuffer()[1]); });
    POLY(x, y, 3, 1);
    // The words in order: 440 = 8 + 11 * 16 + 256 opens the bracket with one operand, 21 = 5 + 16
    // moves, 280 sends the line type with one operand, three times 53 = 5 + 3 * 16 draws the
    // edges, and 184 = 8 + 11 * 16 closes the bracket without operands.
    EXPECT_EQ(words, (std::vector<std::int32_t>{440, 21, 24 + 256, 53, 53, 53, 184}));
    // The polygon leaves the user position at its first vertex, the line type at 1.
    EXPECT_EQ(Core().position, (std::array<float, 3>{0.1f, 0.1f, 0}));
    EXPECT_EQ(Core().line_type_sent, 1);
}

TEST_F(PipelineTest, ClippedPolygons) {
    Open();
    WINDW(0, 10, 0, 10);
    CLICTL(1);
    BGNPIC(1);
    LINE(5, 5, 3);
    // One polygon for each outcome: the square encloses the window, the second lies wholly beyond
    // x = 10, and the third is cut there at y = 3.5 and y = 6.5.
    const float big_x[4] = {-5, 15, 15, -5}, big_y[4] = {-5, -5, 15, 15};
    const float out_x[3] = {20, 30, 25}, out_y[3] = {1, 1, 5};
    const float cut_x[3] = {5, 15, 5}, cut_y[3] = {2, 5, 8};
    // These notes go into the same log and so divide the golden file into sections.
    capture::Note("square larger than the window");
    POLY(big_x, big_y, 4, 1);
    capture::Note("triangle wholly outside");
    POLY(out_x, out_y, 3, 2);
    capture::Note("triangle across x max");
    POLY(cut_x, cut_y, 3, 1);
    capture::Note("line after the polygons");
    LINE(6, 6, 1);
    // The polygons must leave clipping switched on for the lines that follow.
    EXPECT_TRUE(Core().clipping);
    ExpectGolden("clipped_polygons.txt", Join(Since()));
}

TEST_F(PipelineTest, ClippedFillPolygonIsCollected) {
    // The fill style reaches the device before the kernel's hatching, and the clipper's output
    // stays in the work store, back in user coordinates.
    Open();
    WINDW(0, 10, 0, 10);
    XLAT3(2, 0, 0);
    CLICTL(1);
    BGNPIC(1);
    Since();
    const float x[4] = {-5, 15, 15, -5}, y[4] = {-5, -5, 15, 15};
    POLY(x, y, 4, 7);
    // Only the first entry is checked, since the hatching lines come after it.
    EXPECT_EQ(Since().front(), "execute 12/1/1");
    const auto& store = voxa_detail::Polygons();
    // In window coordinates the square covers x from -3 to 17 and is cut to 0 to 10; taking the
    // translation of 2 off again gives -2 to 8. The order of the corners is checked too, starting
    // at (8, 10).
    const float expected_x[4] = {8, -2, -2, 8}, expected_y[4] = {10, 10, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(store.cx[k], expected_x[k]) << k;
        EXPECT_FLOAT_EQ(store.cy[k], expected_y[k]) << k;
    }
}

// ---------------------------------------------------------------- clipping

TEST_F(PipelineTest, SegmentClipper) {
    // The state tells which ends were moved: 0 none, 1 the start, 2 the end, 3 both, and 4 a
    // segment rejected as a whole.
    struct Case {
        const char* what;
        std::function<void()> set;      // window and transformation
        std::array<float, 4> from, to;  // user points (w 1)
        std::int32_t state;
        std::array<float, 3> start, end;   // when not rejected
    };
    const auto window3 = [] { WINDW3(0, 10, 0, 10, 0, 10); };
    // Past a corner: the line reaches x = 0 only at y = 11, above the window, so nothing is left
    // although neither end rules it out alone. For the eye at z = 20, w is 1 - z / 20. The segment
    // from z = 5 to z = 30 reaches the limit z / w = 10 at z = 6.667, where w is 0.667 and x is 5
    // / 0.667 = 7.5.
    const Case cases[] = {
        {"inside", window3, {1, 1, 1, 1}, {9, 9, 9, 1}, 0, {1, 1, 1}, {9, 9, 9}},
        {"end out", window3, {5, 5, 5, 1}, {15, 5, 5, 1}, 2, {5, 5, 5}, {10, 5, 5}},
        {"start out", window3, {5, -5, 5, 1}, {5, 5, 5, 1}, 1, {5, 0, 5}, {5, 5, 5}},
        {"both left of x min", window3, {-1, 1, 1, 1}, {-2, 9, 9, 1}, 4, {}, {}},
        {"both above z max", window3, {1, 1, 11, 1}, {9, 9, 12, 1}, 4, {}, {}},
        {"past a corner", window3, {-5, 6, 5, 1}, {6, 17, 5, 1}, 4, {}, {}},
        {"through a corner region", window3, {-2, 4, 5, 1}, {4, 12, 5, 1}, 3, {0, 6.6666665f, 5}, {2.5f, 10, 5}},
        {"two planes at one end", window3, {5, 5, 5, 1}, {15, 15, 15, 1}, 2, {5, 5, 5}, {10, 10, 10}},
        {"2D window ignores z", [] { WINDW(0, 10, 0, 10); }, {1, 1, -50, 1}, {9, 9, 50, 1}, 0, {1, 1, -50}, {9, 9, 50}},
        {"no window: z 1.5 is outside", [] { CLICTL(0); }, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1.5f, 1}, 2, {0.5f, 0.5f, 0.5f},
         {0.5f, 0.5f, 1}},
        {"front to behind the eye: cut at z max", [=] { window3(); PERS(0, 0, 20); }, {5, 5, 5, 1}, {5, 5, 30, 1}, 2,
         {6.6666665f, 6.6666665f, 6.6666665f}, {7.5f, 7.5f, 10}},
        {"behind the eye to the front", [=] { window3(); PERS(0, 0, 20); }, {5, 5, 30, 1}, {5, 5, 5, 1}, 1,
         {7.5f, 7.5f, 10}, {6.6666665f, 6.6666665f, 6.6666665f}},
        {"both behind the eye", [=] { window3(); PERS(0, 0, 20); }, {5, 5, 25, 1}, {1, 1, 30, 1}, 4, {}, {}},
    };
    for (const Case& c : cases) {
        Fresh();
        c.set();
        auto& s = Core();
        // Sets up what CLPSEG reads besides its arguments: both ends in homogeneous form, already
        // transformed when a matrix is set.
        s.tpos = c.from;
        s.point = c.to;
        if (s.matrix_set) {
            VMUL44(s.tpos.data(), s.matrix.data(), s.tpos.data());
            VMUL44(s.point.data(), s.matrix.data(), s.point.data());
        }
        float start[3], end[3];
        // Behind the eye w is negative and the divided point misleads: (5, 5, 30) with w = -0.5
        // becomes (-10, -10, -60). The cut at z max can be found only with the w kept in the core
        // state.
        for (int k = 0; k < 3; ++k) {
            start[k] = s.tpos[k] / s.tpos[3];
            end[k] = s.point[k] / s.point[3];
        }
        // CLPSEG shortens the segment in place, so start and end hold the clipped points
        // afterwards.
        EXPECT_EQ(CLPSEG(start, end), c.state) << c.what;
        // The end points of a rejected segment are not compared; the table leaves them empty.
        if (c.state == 4) continue;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(start[k], c.start[k], 1e-5) << c.what << " start " << k;
            EXPECT_NEAR(end[k], c.end[k], 1e-5) << c.what << " end " << k;
        }
    }
}

}  // namespace
}  // namespace quillane
