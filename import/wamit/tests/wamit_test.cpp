// Tests of the WAMIT conversion: the scaling table, the matching of directions and frequencies,
// the records a small set of WAMIT files gives on the scratch file, the choice of the reference
// file, the field-point files, a table of damaged inputs, the open that finds a name differing
// in letter case, and FILE READ of the cylinder bundled in examples/data/wamit/cylinder.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "import/rif/tests/rif_fixture.h"
#include "import/wamit/wamit.h"
#include "shell/results/results.h"
#include "support/matlib/matlib.h"
#include <sstream>
#include <tuple>

namespace quillane::riftest {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<float>;

// Fixture shared by the tests below. SetUp gives each test an empty folder named after the process
// id, and the helpers write WAMIT files there, run the converter on them and read the records
// back. TearDown resets recio before it deletes the folder, and the base class's own TearDown
// comes last.
class Wamit : public RifSession {
protected:
    void SetUp() override {
        RifSession::SetUp();
        WamitResetForTests();
        // Short: the messages show paths in 90 characters.
        dir_ = fs::temp_directory_path() / ("wamit_" + std::to_string(::getpid()));
        // What an earlier test left under the same process id must go first. The converter chooses
        // its reference file by which extensions exist, so a stale run.3 would change the result
        // of a test that writes only run.4.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DAGERC("TOLER DIR DEG", dtol_);
        DAGERC("TOLERANCE FR", ftol_);
        // Expected forces and masses are built from this value rather than from a density written
        // into the tests, so they follow whatever the session starts with.
        DAGERC("WATER DENSITY", rho_);
    }
    void TearDown() override {
        recio::reset();
        fs::remove_all(dir_);
        RifSession::TearDown();
    }
    // The trailing slash belongs to the value: folder and file name reach the converter as two
    // separate arguments, prefix and name.
    std::string Prefix() const { return dir_.string() + "/"; }
    // The stream is a temporary, so the text is flushed and the file closed at the end of the
    // statement, before a conversion opens it. An existing file of the same name is replaced.
    void File(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Runs one conversion on the files in the test folder and returns its status, 0 or -1 in the
    // tests here. The start value 99 is neither, so a path that never sets the status fails the
    // caller's check. Slot 1 is expected on refusals too, which is why tests that convert several
    // times close the file with CLOS73 in between.
    std::int32_t Convert(const char* name = "run") {
        std::int32_t slot = 0, st = 99;
        RWCONV(Prefix(), name, slot, st);
        EXPECT_EQ(slot, 1);
        return st;
    }
    // Every record of the type on the current file, in the walk's order.
    static std::vector<Words> Records(const char* type) {
        std::vector<Words> out;
        std::int32_t st = 0;
        // The status of the rewind is overwritten by the first GREC73, so a type with no record
        // gives an empty list instead of an error. The tests rely on this for checks such as an
        // empty WSURFACE.
        OBRWND(type, 1, st);
        std::string name(type);
        name.resize(8, ' ');
        for (;;) {
            // Each pass offers a new buffer of 2000 words and then cuts it to the count GREC73
            // returned. Word 0 of a record is its own length, as the expected values show: 5 for
            // IDENT, 10 for WDRESREF.
            Words w(2000);
            std::int32_t nw = 0, nd = 2000;
            GREC73(name, nw, w.data(), nd, st);
            if (st != 0) break;
            w.resize(static_cast<std::size_t>(nw));
            out.push_back(w);
        }
        return out;
    }
    fs::path dir_;
    float dtol_ = 0, ftol_ = 0, rho_ = 0;
};

// A WAMIT line: PER, BETA, I, MOD, PHA, RE, IM.
std::string Line(float per, float beta, int mode, float re, float im) {
    // MOD and PHA are fixed at 1 and 0 whatever RE and IM are, so a test that finds its numbers in
    // a record shows they came from the last two columns. The line carries its own line end, which
    // the converter insists on for the last line of a file.
    char buf[160];
    std::snprintf(buf, sizeof buf, "  %.6E  %.6E %5d  1.0E+00  0.0E+00  %.6E  %.6E\n", per, beta, mode, re, im);
    return buf;
}

TEST_F(Wamit, ScalingFactorsOfTheFourConversions) {
    WamitResetForTests();
    shelltest::Messages().clear();
    // Three different start values show which slots a call writes. Before RWDIMI has run, RWDIMF
    // must put -999999 in the first slot, leave the second at 6 and report the missing set-up.
    float f[3] = {5, 6, 7};
    RWDIMF("WAMIT-TO-DIM", "FORCE", 0.0f, f);
    EXPECT_EQ(f[0], -999999.0f);
    EXPECT_EQ(f[1], 6.0f);
    EXPECT_TRUE(Said("has not been properly initialised.")) << Joined();

    // The table's numbers follow from these arguments: 1025 * 9.81 = 10055.25 for a force, 1025 *
    // 2 = 2050 for damping at omega 2, and 9.81 / 0.5 = 19.62 for a velocity. The 100 shows only
    // in rows that name ULVEX, for instance as 1025, 102500 and 10250000 for added mass.
    RWDIMI(1025.0f, 100.0f, 1.0f, 9.81f, 1.0f);
    struct Case {
        const char* conversion;
        const char* quantity;
        float omega;
        float f1, f2, f3;   // kept: left as it was
    };
    // These equal the 7 and 6 loaded into the third and second slot before every call, so a row
    // holding them says that the conversion must not touch that slot.
    const float kept = 7.0f, kept2 = 6.0f;
    // The row with blanks after WAMIT-TO-DIM shows that trailing blanks in the name do not matter.
    // An unknown conversion (WAMIT-TO-SI) or quantity (STRESS) gives -999999 in the first slot
    // only.
    const Case cases[] = {
        {"WAMIT-TO-DIM", "FORCE", 0, 10055.25f, 10055.25f, kept},
        {"WAMIT-TO-DIM", "MOTION", 0, 1, 1, kept},
        {"WAMIT-TO-DIM", "ADDED-MASS", 0, 1025, 1025, 1025},
        {"WAMIT-TO-DIM", "ADDED-DAMP", 2.0f, 2050, 2050, 2050},
        {"WAMIT-TO-DIM", "VELOCITY", 0.5f, 19.62f, kept2, kept},
        {"WAMIT-TO-DIM", "DRIFT", 0, 10055.25f, 10055.25f, kept},
        {"ULVEX-TO-DIM", "MOTION", 0, 1, 0.01f, kept},
        {"ULVEX-TO-DIM", "ADDED-MASS", 0, 1025, 102500, 10250000},
        {"DIM-TO-ULVEX", "MOTION", 0, 1, 100, kept},
        {"WAMIT-TO-ULVEX", "DRIFT", 0, 0.01f, 0.0001f, kept},
        {"WAMIT-TO-DIM      ", "PRESSURE", 0, 10055.25f, 6, kept},
        {"WAMIT-TO-SI", "FORCE", 0, -999999, 6, kept},
        {"WAMIT-TO-DIM", "STRESS", 0, -999999, 6, kept},
    };
    for (const Case& c : cases) {
        f[0] = 5, f[1] = 6, f[2] = 7;
        RWDIMF(c.conversion, c.quantity, c.omega, f);
        // The tolerances are relative because the factors run from 0.0001 to 10250000; one
        // absolute tolerance would be too wide for the small ones or too tight for the large.
        const float tol = 1e-6f * std::fabs(c.f3) + 1e-9f;
        EXPECT_NEAR(f[0], c.f1, 1e-6f * std::fabs(c.f1)) << c.conversion << ' ' << c.quantity;
        EXPECT_NEAR(f[1], c.f2, 1e-6f * std::fabs(c.f2)) << c.conversion << ' ' << c.quantity;
        EXPECT_NEAR(f[2], c.f3, tol) << c.conversion << ' ' << c.quantity;
    }
}

TEST_F(Wamit, MatchingStrictToleranceRisingAndFallingListsAndTheLimitSlots) {
    WamitResetForTests();
    const float d2r = 0.017453292f;
    // The lists are filled directly, without a reference file. Directions are held in radians,
    // while the direction tolerance given to RWMTCH below is in degrees: 20.3 degrees still finds
    // 20 with a tolerance of 1.
    RwDirections() = {0.0f, 10 * d2r, 20 * d2r};
    struct Case {
        std::vector<float> frequencies;
        std::int32_t mode;
        float degrees, omega;
        std::int32_t reference, status;
    };
    // A reference number is (direction - 1) * NF + frequency, both counted from 1 in list order.
    // Heading 10 with omega 1.0 in a list of three frequencies gives (2 - 1) * 3 + 2 = 5, and
    // heading 20 with the last of four gives 2 * 4 + 4 = 12. The two limits follow the last pair:
    // 3 * 3 + 1 = 10 and 3 * 3 + 2 = 11.
    const Case cases[] = {
        {{0.5f, 1.0f, 1.5f}, 0, 10, 1.0f, 5, 0},
        {{0.5f, 1.0f, 1.5f}, 0, 20.3f, 1.5f, 9, 0},
        {{1.5f, 1.0f, 0.5f}, 0, 0, 0.5f, 3, 0},             // falling list
        {{1.5f, 1.0f, 0.5f}, 0, 5, 1.0f, 0, -1},            // between two directions
        {{0.5f, 1.0f, 1.5f}, 0, 10, 1.25f, 0, -1},          // exactly the tolerance (0.25) from two
        {{0.5f, 1.0f, 1.5f}, 2, 0, 1.5f, 3, 0},
        {{0.5f, 1.0f, 1.5f}, 2, 0, 0.0f, 10, 0},            // zero-frequency limit: ND NF + 1
        {{0.5f, 1.0f, 1.5f}, 2, 0, -1.0f, 11, 0},           // infinite frequency: ND NF + 2
        {{0.5f, 1.0f, 1.5f}, 2, 0, 0.75f, 0, -1},
        {{1.5f, 0.5f, 1.0f}, 0, 10, 1.0f, 6, 0},            // a period added at the end of the input
        {{0.5f, 1.5f, 1.0f, 0.25f}, 0, 20, 0.25f, 12, 0},
        {{1.5f, 0.5f, 1.0f}, 0, 10, 0.75f, 0, -1},          // absent from an unsorted list
        {{1.0f, 1.0008f, 2.0f}, 2, 0, 1.0007f, 2, 0},        // the nearest of two within the tolerance
        {{1.0008f, 1.0f, 2.0f}, 2, 0, 1.0003f, 2, 0},
    };
    for (const Case& c : cases) {
        RwFrequencies() = c.frequencies;
        shelltest::Messages().clear();
        // The start value -5 is no expected result, so an output that RWMTCH leaves unset shows up
        // in the checks.
        std::int32_t ref = -5, st = -5;
        // 1.25 lies 0.25 from both 1.0 and 1.5, and these numbers are exact in binary. The case
        // therefore tests that a distance equal to the tolerance is no match, with no rounding to
        // blur it.
        const float ftol = c.omega == 1.25f ? 0.25f : 0.001f;
        RWMTCH(c.mode, c.degrees * d2r, c.omega, ref, 1.0f, ftol, st);
        EXPECT_EQ(ref, c.reference) << c.mode << ' ' << c.degrees << ' ' << c.omega;
        EXPECT_EQ(st, c.status) << c.mode << ' ' << c.degrees << ' ' << c.omega;
        if (c.status != 0) {
            // In mode 0 the message starts with the direction even where only the frequency
            // failed, as for heading 10 with omega 1.25. In the mode 2 case the frequency message
            // is expected.
            EXPECT_TRUE(Said(c.mode == 0 ? "No match found for direction:" : "match found for wave frequency:"));
        }
    }
    // Headings 10 .. 20, then 0.
    RwDirections() = {10 * d2r, 20 * d2r, 0.0f};
    // With two frequencies and heading 0 third in the list, heading 0 gives (3 - 1) * 2 + 1 = 5,
    // 20 gives 3 and 10 gives 1. The number follows the order of the list, not the size of the
    // angle.
    RwFrequencies() = {0.5f, 1.0f};
    for (const auto& [degrees, reference] : {std::pair{0.0f, 5}, std::pair{20.0f, 3}, std::pair{10.0f, 1}}) {
        std::int32_t ref = -5, st = -5;
        RWMTCH(0, degrees * d2r, 0.5f, ref, 1.0f, 0.001f, st);
        EXPECT_EQ(ref, reference) << degrees;
        EXPECT_EQ(st, 0) << degrees;
    }
}

// Two headings, two periods, modes 1 to 6; added mass with its limit lines; motions; drift.
TEST_F(Wamit, SmallRunBecomesTheRecordsOfAScratchFile) {
    File("run.gdf", "title\n 2.5 9.80665 ULEN GRAV\n");
    std::string three, four, nine, one;
    for (float beta : {0.0f, 45.0f})
        for (float per : {10.0f, 5.0f})
            for (int mode = 1; mode <= 6; ++mode) {
                // RE grows with the mode, so a value stored under the wrong mode is noticed: mode
                // 3 must come back as 1.5 times the force factor. One such line is 82 characters,
                // so the size test below holds only after the very first line and adds mode 7
                // once.
                three += Line(per, beta, mode, 0.5f * static_cast<float>(mode), -0.25f);
                // A second body in the first group: skipped in the lists, written as body 2.
                if (three.size() < 100) three += Line(10.0f, 0.0f, 7, 1.0f, 1.0f);
                four += Line(per, beta, mode, 2.0f, static_cast<float>(mode));
                char b[160];
                // A drift line has a second heading column before the mode, which the .3 and .4
                // lines lack. RE is 0.1 times the mode, giving 0.1 for mode 1 and 0.6 for mode 6
                // in the checks below.
                std::snprintf(b, sizeof b, " %g %g %g %d 1 0 %g 0\n", per, beta, beta, mode, 0.1f * static_cast<float>(mode));
                nine += b;
                if (mode == 1) {
                    std::snprintf(b, sizeof b, " %g %g %g -4 1 0 7 0\n", per, beta, beta);
                    nine += b;
                }
            }
    // Limit lines have an added mass but no damping value. Period -1 lands on the zero-frequency
    // reference, 2 * 2 + 1 = 5, and period 0 on the infinite-frequency one, 6; the damping stored
    // for the zero-frequency limit must be 0.
    one = " -1.0 1 1 11.0\n -1.0 3 5 12.0\n 0.0 1 1 13.0\n";
    for (float per : {10.0f, 5.0f}) {
        char b[160];
        std::snprintf(b, sizeof b, " %g 1 1 1.5 2.5\n %g 3 5 3.0 4.0\n", per, per);
        one += b;
    }
    File("run.3", three);
    File("run.4", four);
    File("run.9", nine);
    File("run.1", one);
    ASSERT_EQ(Convert(), 0) << Joined();
    EXPECT_TRUE(Said("Gravity and characteristic length read from WAMIT files.")) << Joined();
    EXPECT_TRUE(Said("converted. Mode number   7 is skipped") || Said("Mode number 7 is skipped")) << Joined();
    float g = 0;
    DAGERC("GRAVITY", g);
    EXPECT_FLOAT_EQ(g, 9.80665f);
    float cl[1] = {0};
    std::int32_t n = 0, st = 0;
    DAGERA("CHAR LENGTH", 1, 1, n, cl, st);
    EXPECT_FLOAT_EQ(cl[0], 2.5f);

    const float d2r = 0.017453292f, w10 = OMGPER(10.0f), w5 = OMGPER(5.0f);
    EXPECT_EQ(Records("IDENT"), (std::vector<Words>{{5, 1, 1, 0, 0}}));
    EXPECT_EQ(Records("WGLOBDEF"), (std::vector<Words>{{5, 9.80665f, rho_, 0, 0}}));
    EXPECT_EQ(Records("WBODCON"), (std::vector<Words>{{7, 1, 1, 1, 1, 1, 0}}));
    const auto body = Records("WBODY");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].size(), 32u);
    EXPECT_EQ((Words(body[0].begin(), body[0].begin() + 7)), (Words{32, 1, 2.5f, 0, 0, 0, 1}));
    const auto refs = Records("WDRESREF");
    ASSERT_EQ(refs.size(), 4u);
    // Reference 3 is the second heading with the first period: (2 - 1) * 2 + 1. Its heading is
    // stored in radians and its period as the circular frequency of 10 s. Reference 2, checked
    // next, is the first heading with the second period.
    EXPECT_EQ(refs[2], (Words{10, 3, 1, 2, 1, 2, ANGCNV("D2R", 45.0f), 2, 1, w10}));
    EXPECT_EQ(refs[1], (Words{10, 2, 1, 2, 1, 1, 0, 2, 2, w5}));
    (void)d2r;

    // The factor expected for forces and drift is density times gravity alone, although run.gdf
    // gives a length of 2.5.
    const float fg = rho_ * 9.80665f;
    const auto ex = Records("W1EXFORC");
    // Bodies only grow: every group has a record for body 2 once mode 7 was seen.
    ASSERT_EQ(ex.size(), 8u);
    // Eight records are two bodies times four references. Word 1 is the body, word 2 the
    // reference, and the components start at word 4 as pairs of RE and IM, so mode m begins at
    // word 4 + 2 * (m - 1), which is word 8 for mode 3.
    for (const Words& r : ex) {
        ASSERT_EQ(r.size(), 16u);
        EXPECT_EQ(r[3], 1.0f);
        // Body 2 has data only from the single mode 7 line, with RE 1 at the first heading and
        // period. That is the first component of reference 1; for the other references the record
        // exists but holds 0.
        if (r[1] == 2.0f) {
            EXPECT_FLOAT_EQ(r[4], r[2] == 1.0f ? fg : 0.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(r[4 + 2 * 2], 1.5f * fg);    // mode 3: RE
        EXPECT_FLOAT_EQ(r[5 + 2 * 2], -0.25f * fg);  // IM
    }
    const auto mo = Records("W1MOTION");
    ASSERT_EQ(mo.size(), 4u);
    EXPECT_EQ((Words(mo[0].begin() + 4, mo[0].end())), (Words{2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6}));

    // Two limits and two periods: two records (added mass, damping) each, numbered 1..8; the
    // limits on ND NF + 1 (zero frequency) and ND NF + 2 (infinite frequency).
    const auto mx = Records("W1MATRIX");
    ASSERT_EQ(mx.size(), 8u);
    // Float keys are fine here: reference numbers are small whole numbers, which a float holds
    // exactly, so the look-ups with 5, 6 and 1 hit the stored keys.
    std::map<float, std::pair<float, float>> by_reference;   // reference -> (A(1,1), B(1,1))
    // A record is 6 leading words and the 36 elements of a 6 by 6 matrix, 42 in all. Records come
    // in pairs, added mass (word 5 is 12) and then damping (21), so the parity of k tells which
    // half of the pair to fill.
    for (std::size_t k = 0; k < mx.size(); ++k) {
        const Words& r = mx[k];
        ASSERT_EQ(r.size(), 42u);
        EXPECT_EQ(r[1], static_cast<float>(k + 1));
        EXPECT_EQ(r[5], k % 2 == 0 ? 12.0f : 21.0f);
        if (k % 2 == 0) by_reference[r[4]].first = r[6];
        else by_reference[r[4]].second = r[6];
    }
    EXPECT_FLOAT_EQ(by_reference[5].first, 11.0f * rho_);
    EXPECT_FLOAT_EQ(by_reference[5].second, 0.0f);
    EXPECT_FLOAT_EQ(by_reference[6].first, 13.0f * rho_);
    EXPECT_FLOAT_EQ(by_reference[1].first, 1.5f * rho_);
    // Damping is scaled with density and circular frequency, added mass with density alone. For
    // the 10 s period, 2.5 in the file becomes 2.5 * rho * w10.
    EXPECT_FLOAT_EQ(by_reference[1].second, 2.5f * rho_ * w10);
    // Element (3, 5) of the zero-frequency block: word 6 + 3 + 6 * 4.
    EXPECT_FLOAT_EQ(mx[0][5 + 3 + 6 * 4], 12.0f * rho_);

    // Drift: one record per reference, negative modes passed over.
    const auto dr = Records("W2MDRIFT");
    ASSERT_EQ(dr.size(), 4u);
    for (const Words& r : dr) {
        EXPECT_FLOAT_EQ(r[3], 0.1f * fg);
        EXPECT_FLOAT_EQ(r[8], 0.6f * fg);
    }
    EXPECT_TRUE(Records("IEND").size() == 1u);
}

TEST_F(Wamit, TheReferenceFileIsTheThreeElseTheTwoElseTheFour) {
    struct Case {
        std::vector<std::string> files;
        std::int32_t status;
        std::size_t forces, motions;
        float first_force;
    };
    // The number in the force column tells which file was used, since run.3 carries 3, run.2
    // carries 2 and run.4 carries 1. A drift file alone cannot serve as the reference, so the last
    // row is refused.
    const Case cases[] = {
        {{"run.4"}, 0, 0, 1, 0},
        {{"run.3", "run.2", "run.4"}, 0, 1, 1, 3},
        {{"run.2"}, 0, 1, 0, 2},
        {{"run.9"}, -1, 0, 0, 0},
    };
    int k = 0;
    for (const Case& c : cases) {
        // Files of the previous row must go, because a run.3 left behind would win over the files
        // this row writes.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const std::string& f : c.files) {
            const float v = f == "run.3" ? 3.0f : f == "run.2" ? 2.0f : 1.0f;
            File(f, Line(8.0f, 0.0f, 1, v, 0.0f));
        }
        shelltest::Messages().clear();
        ASSERT_EQ(Convert(), c.status) << ++k << Joined();
        if (c.status != 0) {
            EXPECT_TRUE(Said("Transfer of data requires that FORCES or MOTIONS exist")) << Joined();
            EXPECT_TRUE(Said("run.4")) << Joined();
            continue;
        }
        EXPECT_TRUE(Said("Default values for gravity and characteristic length used.")) << Joined();
        const auto ex = Records("W1EXFORC");
        EXPECT_EQ(ex.size(), c.forces) << k;
        if (!ex.empty()) {
            float g = 0;
            DAGERC("GRAVITY", g);
            EXPECT_FLOAT_EQ(ex[0][4], c.first_force * rho_ * g);
        }
        EXPECT_EQ(Records("W1MOTION").size(), c.motions) << k;
        std::int32_t st = 0;
        // Frees the slot, so that the next conversion can get slot 1, as Convert expects.
        CLOS73(0, st);
    }
}

// Field points and their pressures and velocities; a second point beyond the last is surface.
TEST_F(Wamit, FieldPointsPressuresAndVelocities) {
    File("run.3", Line(2.0f, 0.0f, 1, 1, 0));
    File("run.fpt", "1 0.5 1.5 -2.0\n2 3 4 5\n");
    File("run.6", "2.0 0.0 1 5 0 3.0 4.0\n2.0 0.0 2 5 0 1.0 2.0\n");
    // Point 9 has velocities in the three files but no pressure line in run.6, so it must not
    // produce a record; only points 1 and 2 appear in WFLUIDKN.
    File("run.7x", "2.0 0.0 1 5 0 3.0 4.0\n2.0 0.0 2 5 0 1.0 0.0\n2.0 0.0 9 5 0 1.0 0.0\n");
    File("run.7y", "2.0 0.0 1 5 0 1.0 0.0\n2.0 0.0 2 5 0 0.0 1.0\n2.0 0.0 9 5 0 1.0 0.0\n");
    File("run.7z", "2.0 0.0 1 5 0 0.0 2.0\n2.0 0.0 2 5 0 0.0 0.0\n2.0 0.0 9 5 0 1.0 0.0\n");
    ASSERT_EQ(Convert(), 0) << Joined();
    EXPECT_EQ(Records("WFKPOINT"), (std::vector<Words>{{5, 1, 0.5f, 1.5f, -2.0f}, {5, 2, 3, 4, 5}}));
    float g = 0;
    DAGERC("GRAVITY", g);
    // Pressures are scaled by density times gravity, velocities by gravity over the circular
    // frequency of the 2 s period. Velocities are also multiplied by i, so (3, 4) becomes (-4, 3).
    const float p = rho_ * g, v = g / OMGPER(2.0f);
    auto fl = Records("WFLUIDKN");
    ASSERT_EQ(fl.size(), 2u) << Joined();
    // Sorted by point number, so the checks do not depend on the order in which the converter
    // stores the points.
    std::sort(fl.begin(), fl.end(), [](const Words& a, const Words& b) { return a[2] < b[2]; });
    EXPECT_EQ((Words(fl[0].begin(), fl[0].begin() + 4)), (Words{12, 1, 1, 1}));
    EXPECT_FLOAT_EQ(fl[0][4], 3.0f * p);
    EXPECT_FLOAT_EQ(fl[0][5], 4.0f * p);
    EXPECT_FLOAT_EQ(fl[0][6], -4.0f * v);   // x: i times (3, 4)
    EXPECT_FLOAT_EQ(fl[0][7], 3.0f * v);
    EXPECT_FLOAT_EQ(fl[0][8], 0.0f);        // y: i times (1, 0)
    EXPECT_FLOAT_EQ(fl[0][9], 1.0f * v);
    EXPECT_FLOAT_EQ(fl[0][10], -2.0f * v);  // z: i times (0, 2)
    // Point 2 has (0, 1) in run.7y, and i times that is (-1, 0).
    EXPECT_FLOAT_EQ(fl[1][8], -1.0f * v);
    EXPECT_TRUE(Records("WSURFACE").empty());
}

// Damaged and unusual inputs: each case a set of files, the conversion's status, a text the
// messages must hold, and the records of a type that must be there.
TEST_F(Wamit, DamagedInputsAreRefusedOrPassedOverWithAMessage) {
    const std::string ok3 = Line(8.0f, 0.0f, 1, 1, 0) + Line(8.0f, 0.0f, 2, 1, 0);
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::int32_t status;
        const char* said;
        const char* type;
        std::size_t records;
    };
    // One step over each limit: headings 0 to 360 make 361, and frequencies 0 to 1001 make 1002. A
    // step of 0.9 degrees ends at 324, short of a full turn, so the last heading does not coincide
    // with the first.
    std::string many_directions, many_frequencies;
    for (int d = 0; d <= 360; ++d) many_directions += Line(8.0f, static_cast<float>(d) * 0.9f, 1, 1, 0);
    for (int f = 0; f <= 1001; ++f) many_frequencies += Line(6.2831853f / (0.1f + 0.01f * static_cast<float>(f)), 0.0f, 1, 1, 0);
    const Case cases[] = {
        {"a word in .3", {{"run.3", ok3 + "  8.0 0.0 3 1.0 0.0 x 0.0\n"}}, -1, "Line          3 does not read", "W1EXFORC", 0},
        {"a word in .4", {{"run.3", ok3}, {"run.4", ok3 + " 8.0 zero 1 1 1 1 1\n"}}, -1, "motions from WAMIT files.", "W1EXFORC", 1},
        {"a short last line of .4", {{"run.3", ok3}, {"run.4", ok3 + " 8.0 0.0 2 1.0\n"}}, -1, "holds fewer values", "W1MOTION", 1},
        {"a blank line and a last line without its end", {{"run.3", ok3 + "\n" + " 8.0 0.0 3 1.0 0.0 1.0 0.0"}}, -1,
         "Line          4 has no line end", "W1MOTION", 1},
        {"an empty reference file", {{"run.3", ""}}, -1, "holds no lines", "W1EXFORC", 0},
        {"the .GDF line 2 without numbers", {{"run.gdf", "title\nULEN GRAV\n"}, {"run.3", ok3}}, 0,
         "does not hold the length and the gravity", "W1EXFORC", 1},
        {"modes 0 and 301", {{"run.3", ok3}, {"run.4", ok3 + Line(8.0f, 0.0f, 0, 1, 0) + Line(8.0f, 0.0f, 301, 1, 0)}}, 0,
         "outside 1 to 300", "W1MOTION", 1},
        {"a heading not in the reference file", {{"run.3", ok3}, {"run.4", Line(8.0f, 30.0f, 1, 1, 0)}}, -1,
         "No match found for direction:", "W1MOTION", 0},
        {"a period not in the reference file, .1", {{"run.3", ok3}, {"run.1", " 3.0 1 1 1.0 1.0\n"}}, -1,
         "match found for wave frequency:", "W1MATRIX", 0},
        {"a limit line last in .1", {{"run.3", ok3}, {"run.1", " 8.0 1 1 1.0 1.0\n -1.0 1 1 2.0\n"}}, 0, "", "W1MATRIX", 4},
        {"more than 360 directions", {{"run.3", many_directions}}, -1, "the 360 a conversion can take.", "W1EXFORC", 0},
        {"more than 1001 frequencies", {{"run.3", many_frequencies}}, -1,
         "hold    1002 wave frequencies, more than the 1001 a transfer", "W1EXFORC", 0},
        {"a .7x line without its pressure record", {{"run.3", ok3}, {"run.7x", "8.0 0.0 4 1 0 1 0\n"},
         {"run.7y", "8.0 0.0 4 1 0 1 0\n"}, {"run.7z", "8.0 0.0 4 1 0 1 0\n"}}, 0, "", "WFLUIDKN", 0},
        {"a point number 0", {{"run.3", ok3}, {"run.6", "8.0 0.0 0 5 0 3.0 4.0\n8.0 0.0 1 5 0 3.0 4.0\n"}}, 0,
         "point number outside 1 to 100000", "WFLUIDKN", 1},
        {"a .8 group cut short", {{"run.3", ok3},
         {"run.8", "8.0 0.0 0.0 1 1 0 2.0\n8.0 0.0 0.0 2 1 0 3.0\n8.0 0.0 0.0 6 1 0 4.0\n8.0 0.0 30.0 1 1 0 2.0\n8.0 0.0 0.0 1 1 0 2.0\n"}},
         -1, "The file ends at line          5 within the three lines of a pair, in file:", "W2HDRIFT", 0},
        {".8 lines of one of two headings", {{"run.3", ok3 + Line(8.0f, 30.0f, 1, 1, 0) + Line(8.0f, 30.0f, 2, 1, 0)},
         {"run.8", "8.0 0.0 0.0 1 1 0 2.0 0.0\n8.0 0.0 0.0 2 1 0 3.0 0.0\n8.0 0.0 0.0 6 1 0 4.0 0.0\n8.0 0.0 30.0 1 1 0 2.0 0.0\n"}},
         -1, "1 of its      2\n      (period, heading) pairs are missing", "W2HDRIFT", 0},
        {"a .3 heading without one of the modes of the other", {{"run.3", ok3 + Line(8.0f, 30.0f, 2, 1, 0)}},
         -1, "hold      1 of the      2 modes of the pair before", "W1EXFORC", 0},
        {"a .7y file shorter than the .7x file", {{"run.3", ok3}, {"run.6", "8.0 0.0 4 1 0 1 0\n"},
         {"run.7x", "8.0 0.0 4 1 0 1 0\n"}, {"run.7y", ""}, {"run.7z", "8.0 0.0 4 1 0 1 0\n"}}, -1,
         "before the lines of the .7x file do", "WFLUIDKN", 0},
        {"a .7z file longer than the .7x file", {{"run.3", ok3}, {"run.6", "8.0 0.0 4 1 0 1 0\n"},
         {"run.7x", "8.0 0.0 4 1 0 1 0\n"}, {"run.7y", "8.0 0.0 4 1 0 1 0\n"},
         {"run.7z", "8.0 0.0 4 1 0 1 0\n8.0 0.0 4 1 0 1 0\n"}}, -1, "Line          2 lies beyond the lines of the .7x file", "WFLUIDKN", 0},
        {"a .5p file without the second heading", {{"run.3", ok3 + Line(8.0f, 30.0f, 1, 1, 0) + Line(8.0f, 30.0f, 2, 1, 0)},
         {"run.5p", "8.0 0.0 1 1 1 0 1 0\n"}}, -1, "panel pressures from WAMIT files.", "W1EXFORC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& [name, text] : c.files) File(name, text);
        shelltest::Messages().clear();
        EXPECT_EQ(Convert(), c.status) << Joined();
        // An empty text means that the row expects no particular message.
        if (*c.said) {
            EXPECT_TRUE(Said(c.said)) << Joined();
        }
        // Records are counted only after a conversion that succeeded; for a refused set the status
        // and the message are what is checked.
        if (c.status == 0) {
            EXPECT_EQ(Records(c.type).size(), c.records) << Joined();
            EXPECT_EQ(Records("IEND").size(), 1u);
        }
        std::int32_t st = 0;
        // Closed after refusals as well, because every row's Convert expects slot 1.
        CLOS73(0, st);
    }
}

TEST_F(Wamit, AnOldOpenFindsTheNameThatDiffersInLetterCase) {
    File("cyl.3", "x\n");
    File("Other.GdF", "y\n");
    struct Case {
        const char* name;
        const char* extension;
        int iostat;
    };
    // The difference in case may lie in the name or in the extension, and Other.GdF has both. The
    // name must still match as a whole: cy does not find cyl.3, and gives 29 just as the absent
    // cyl.4 does.
    const Case cases[] = {{"CYL", ".3", 0}, {"cyl", ".3", 0}, {"other", ".gdf", 0}, {"cyl", ".4", 29}, {"cy", ".3", 29}};
    for (const Case& c : cases) {
        int io = -5;
        RwOpenOld(36, Prefix(), c.name, c.extension, io);
        EXPECT_EQ(io == 0 ? 0 : io, c.iostat) << c.name << c.extension;
        // Unit 36 is used for every row, so it is released before the next open.
        recio::close(36);
    }
}

// These files sit in the source tree and are only read; tests that need damaged input edit copies
// in memory and write them to the test folder.
const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data" / "wamit" / "cylinder";

// FILE READ of WAMIT files from the folder (prefix) and the name: the command's status.
std::int32_t FileRead(const std::string& prefix, const std::string& name) {
    std::int32_t st = 0;
    XSPTXT("Format", "WAMIT Results", st);
    XSPTXT("Prefix", prefix, st);
    XSPTXT("Name", name, st);
    // The three fields must be set before this call, which carries out the command on them. The
    // start value -99 differs from both results the tests look for, 0 for accepted and 1 for
    // refused.
    std::int32_t status = -99;
    PCREAD("Fil+Rea+Acc", status);
    return status;
}

// The data sets of the model file ("Common Data" included).
std::int32_t DataSets() {
    // The count is taken from place 1, so the current place is saved first and restored before
    // returning. Callers go on to read values such as GRAVITY from the current place. If the table
    // is not found, the count stays 0.
    std::int32_t here = 0, st = 0;
    PCDIRG(here);
    PCDIRS(1, st);
    std::int32_t idtab = 0, idfld = 0, kind = 0, n = 0;
    DSFLID("SUP", idtab, idfld, kind, st);
    if (st == 0) DSNREC(idtab, n);
    PCDIRS(here, st);
    return n;
}

// Excitation forces, motions, added mass and damping, mean drift and gravity of the current
// data set, each compared with the lines of the cylinder's own files.
void ExpectTheCylinder() {
    const fs::path data = kCylinder;
    float g = 0, rho = 0;
    DAGERC("GRAVITY", g);
    DAGERC("WATER DENSITY", rho);
    EXPECT_FLOAT_EQ(g, 9.80665f);
    std::int32_t here = 0;
    PCDIRG(here);
    // Place 1 is where DataSets counts from; a successful read must have left the session on a
    // data set of its own.
    ASSERT_GT(here, 1);

    // Every line of a file: per, beta (beta2), mode, re, im.
    struct L {
        float per, beta, re, im;
        int mode;
    };
    // Reads by columns until no further period and heading can be read. Drift lines have a second
    // heading, which must be consumed to keep the later columns in step but is not kept.
    auto lines = [&](const char* ext, bool drift) {
        std::vector<L> out;
        std::ifstream in(data / (std::string("cylinder") + ext));
        float per, beta, beta2, mod, pha, re, im;
        int mode;
        while (in >> per >> beta) {
            if (drift) in >> beta2;
            in >> mode >> mod >> pha >> re >> im;
            out.push_back({per, beta, re, im, mode});
        }
        return out;
    };
    const char* forces[] = {"FORCE1", "FORCE2", "FORCE3", "FORCE4", "FORCE5", "FORCE6"};
    const char* motions[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    std::size_t checked = 0;
    // Each file is paired with its six response names and its scale: forces are multiplied by
    // density and gravity, motions are stored as they are. Mode m uses name m - 1.
    for (const auto& [ext, names, factor] : {std::tuple{".3", forces, rho * g}, std::tuple{".4", motions, 1.0f}}) {
        for (const L& l : lines(ext, false)) {
            float re = -1e30f, im = -1e30f;
            std::int32_t s = 0;
            RSTRDV(names[l.mode - 1], l.beta, 0.0f, OMGPER(l.per), re, im, s);
            ASSERT_EQ(s, 0) << names[l.mode - 1] << ' ' << l.per << ' ' << l.beta;
            // The tolerance is relative; the tiny constant only keeps it above zero when the
            // expected value is 0.
            EXPECT_NEAR(re, l.re * factor, 1e-5f * std::fabs(l.re * factor) + 1e-30f) << names[l.mode - 1];
            EXPECT_NEAR(im, l.im * factor, 1e-5f * std::fabs(l.im * factor) + 1e-30f) << names[l.mode - 1];
            ++checked;
        }
    }
    // 48 periods and 19 headings make 912 pairs, and six modes for each make 5472 lines per file.
    // The exact count keeps the test from passing on a file that was read only in part.
    EXPECT_EQ(checked, 2u * 5472u);

    // Added mass and damping of every line with a period.
    std::ifstream in(data / "cylinder.1");
    std::string text;
    std::size_t matrix = 0;
    while (std::getline(in, text)) {
        std::istringstream s(text);
        float per = 0, a = 0, b = 0;
        int i = 0, j = 0;
        s >> per >> i >> j >> a >> b;
        // Limit lines are left out, since the data set does not store them and they have no finite
        // positive period to look up.
        if (per <= 0.0f) continue;
        const float w = OMGPER(per);
        for (const auto& [kind, value] : {std::pair{"ADDMASS", a * rho}, std::pair{"POTENTIA", b * rho * w}}) {
            // Filled with -1 so that an element RSMADG leaves unset does not pass for a zero.
            std::vector<float> m(36, -1.0f);
            std::int32_t rows = 6, columns = 6, ms = 0;
            RSMADG("        ", kind, w, rows, columns, m.data(), ms);
            ASSERT_EQ(ms, 0) << kind << ' ' << per;
            // The matrix is stored column by column: element (3, 5) is at 2 + 6 * 4 = 26. The
            // absolute part of the tolerance covers elements that are zero or nearly so.
            EXPECT_NEAR(m[static_cast<std::size_t>((i - 1) + 6 * (j - 1))], value, 1e-5f * std::fabs(value) + 1e-3f)
                << kind << ' ' << per << ' ' << i << ' ' << j;
            ++matrix;
        }
    }
    EXPECT_GT(matrix, 400u);

    // Mean drift of every line with a mode from 1 to 6.
    const char* drifts[] = {"DRIFT1", "DRIFT2", "DRIFT3", "DRIFT4", "DRIFT5", "DRIFT6"};
    std::size_t drift = 0;
    for (const L& l : lines(".9", true)) {
        // Lines with a mode below 1 have no drift response to compare with; the count after the
        // loop, six for each of the 912 pairs, shows that modes 1 to 6 were all met.
        if (l.mode < 1) continue;
        std::vector<float> f1(40000), f2(40000), re(40000), im(40000);
        float value = 0;
        std::int32_t s = 0;
        RSTRDV(drifts[l.mode - 1], l.beta, 0.0f, OMGPER(l.per), value, im[0], s);
        ASSERT_EQ(s, 0) << drifts[l.mode - 1] << ' ' << l.per << ' ' << l.beta;
        EXPECT_NEAR(value, l.re * rho * g, 1e-5f * std::fabs(l.re * rho * g) + 1e-20f) << drifts[l.mode - 1];
        ++drift;
    }
    EXPECT_EQ(drift, 6u * 912u);
}

TEST_F(Wamit, FileReadOfTheCylinder) {
    // The name is in capitals while the files on disk are in small letters, so the read also goes
    // through the search that ignores letter case.
    ASSERT_EQ(FileRead(kCylinder.string() + "/", "CYLINDER"), 0) << Joined();
    // The limit lines of .1 are read, and said to be kept nowhere.
    EXPECT_TRUE(Said("the limit values of .1 not stored.")) << Joined();
    ExpectTheCylinder();
}

// The cylinder's files as text, by extension; edited copies are written to a folder.
using Files = std::map<std::string, std::string>;

Files CylinderFiles() {
    Files f;
    for (const char* ext : {".gdf", ".1", ".3", ".4", ".9"}) {
        std::ifstream in(kCylinder / (std::string("cylinder") + ext));
        std::stringstream t;
        t << in.rdbuf();
        f[ext] = t.str();
    }
    return f;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Puts a line end after every line, the last included. Split followed by Join therefore completes
// an unfinished last line, so a cut inside a line has to be made on the raw text, as the case that
// shortens .1 by five characters does.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Column c (from 0) of line n (from 1) replaced by the word.
void SetWord(std::string& text, std::size_t n, std::size_t c, const std::string& word) {
    // The line is rebuilt with two blanks between words, so its column widths are lost and only
    // the order of values remains. Both look-ups use at(), so an edit aimed at a missing line or
    // column throws instead of leaving the file undamaged. For column numbers, RE is 5 in .3 and
    // .4 but 6 in .9, which has a second heading.
    std::vector<std::string> lines = Split(text);
    std::istringstream in(lines.at(n - 1));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    words.at(c) = word;
    std::string line;
    for (const std::string& w : words) line += "  " + w;
    lines[n - 1] = line;
    text = Join(lines);
}

// Blocks of lines with the same period: the last block first, and within each block the lines
// of heading 0 last (headings 10 .. 180, then 0), as WAMIT writes a period or a heading added
// at the end of the user's input.
std::string Reordered(const std::string& text, bool headings) {
    std::vector<std::vector<std::string>> blocks;
    std::string period;
    for (const std::string& l : Split(text)) {
        std::istringstream in(l);
        std::string p, h;
        in >> p >> h;
        if (blocks.empty() || p != period) blocks.emplace_back();
        period = p;
        blocks.back().push_back(l);
    }
    // Moves the last period to the front and keeps the others in order: 1, 2, 3 becomes 3, 1, 2.
    // The text must have at least one line, or there is no last block to point at.
    std::rotate(blocks.begin(), blocks.end() - 1, blocks.end());
    std::vector<std::string> out;
    for (auto& b : blocks) {
        // Must be false for .1, whose second column is a mode number and not a heading. The
        // partition is stable, so the modes of a heading stay in their order.
        if (headings)
            std::stable_partition(b.begin(), b.end(), [](const std::string& l) {
                std::istringstream in(l);
                float p = 0, h = 0;
                in >> p >> h;
                return h != 0.0f;
            });
        out.insert(out.end(), b.begin(), b.end());
    }
    return Join(out);
}

// The text without its last n lines: a file cut at a line end.
std::string WithoutLastLines(const std::string& text, std::size_t n) {
    // n must not exceed the number of lines: the subtraction is unsigned and would wrap to a huge
    // size.
    std::vector<std::string> lines = Split(text);
    lines.resize(lines.size() - n);
    return Join(lines);
}

// The first line of a file again with the period -1, and with the period 0, at its head.
std::string WithMarks(const std::string& text) {
    // The line end is kept in the copy and restored by SetWord, so the two marked lines stand on
    // lines of their own before the untouched text.
    std::string first = text.substr(0, text.find('\n') + 1);
    std::string a = first, b = first;
    SetWord(a, 1, 0, "-0.100000E+01");
    SetWord(b, 1, 0, "0.000000E+00");
    return a + b + text;
}

// FILE READ of edited copies of the cylinder. A refused set fails the command with the file
// and line named, stores nothing (no data set, the gravity of the model file kept) and says
// that the transfer is incomplete; a set read in any order of periods and headings, or with
// the limit marks, gives the cylinder's values.
TEST_F(Wamit, DamagedAndReorderedCopiesOfTheCylinder) {
    using Edit = std::function<void(Files&)>;
    struct Case {
        const char* what;
        Edit edit;
        bool ok;
        std::vector<std::string> said;
    };
    const std::string incomplete = "The transfer of the WAMIT files is incomplete: nothing is stored.";
    const Case cases[] = {
        {"periods and headings in any order",
         [](Files& f) {
             for (const char* e : {".3", ".4", ".9"}) f[e] = Reordered(f[e], true);
             f[".1"] = Reordered(f[".1"], false);
         },
         true, {}},
        {"the limit marks -1 and 0 in .3, .4 and .9",
         [](Files& f) {
             for (const char* e : {".3", ".4", ".9"}) f[e] = WithMarks(f[e]);
         },
         true, {"Lines with the period -1 or 0 (the infinite- and zero-frequency\n      marks) are passed over in file:",
                "cylinder.4"}},
        {"NaN in .3", [](Files& f) { SetWord(f[".3"], 100, 5, "NaN"); }, false,
         {"Line        100 holds a number that is not finite, in file:", "cylinder.3", incomplete}},
        {"Infinity in .4", [](Files& f) { SetWord(f[".4"], 50, 6, "Infinity"); }, false,
         {"Line         50 holds a number that is not finite", "cylinder.4", incomplete}},
        {"1e39 in .9", [](Files& f) { SetWord(f[".9"], 10, 6, "1.0E+39"); }, false,
         {"Line         10 holds a number that is not finite", "cylinder.9", incomplete}},
        {"NaN in .1", [](Files& f) { SetWord(f[".1"], 200, 4, "nan"); }, false,
         {"Line        200 holds a number that is not finite", "cylinder.1", incomplete}},
        {"a word in .4", [](Files& f) { SetWord(f[".4"], 30, 3, "abc"); }, false,
         {"Line         30 does not read as the numbers", "motions from WAMIT files.", incomplete}},
        {"a .1 cut inside its last number",
         [](Files& f) { f[".1"].resize(f[".1"].size() - 5); }, false,
         {"Line        500 has no line end (it may be cut short), in file:", "cylinder.1", incomplete}},
        // Cut at a line end: a shorter file, told only by its grid.
        {"a .1 cut at a line end inside its last period",
         [](Files& f) { f[".1"] = WithoutLastLines(f[".1"], 3); },
         false, {"The lines of the period     200.     s from line        491 hold      7 of the",
                 "10 elements (I, J) of the other periods: the file may be cut short, in file:",
                 "cylinder.1", incomplete}},
        {"a .1 cut at a line end between two periods",
         [](Files& f) { f[".1"] = WithoutLastLines(f[".1"], 10); },
         false, {"No lines for the period     200.     s of the reference file (.3, .2 or .4):",
                 "     1 of its     48 periods are missing (the file may be cut short), in file:", "cylinder.1", incomplete}},
        {"a .3 cut at a line end inside its last period and heading",
         [](Files& f) { f[".3"] = WithoutLastLines(f[".3"], 3); },
         false, {"heading     180.     degrees,\n      from line       5467, hold      3 of the      6 modes of the pair before:",
                 "the file may be cut short, in file:", "cylinder.3", incomplete}},
        {"a .4 cut at a line end between two headings",
         [](Files& f) { f[".4"] = WithoutLastLines(f[".4"], 6); },
         false, {"No lines for the period     200.     s, heading     180.     degrees",
                 "of the reference file (.3, .2 or .4):      1 of its    912",
                 "(period, heading) pairs are missing; the file ends at line       5466", "cylinder.4", incomplete}},
        {"a .9 cut at a line end between two headings",
         [](Files& f) { f[".9"] = WithoutLastLines(f[".9"], 9); },
         false, {"     1 of its    912\n      (period, heading) pairs are missing", "cylinder.9", incomplete}},
        {"NaN after the last value of a .3 line",
         [](Files& f) {
             std::vector<std::string> l = Split(f[".3"]);
             l[99] += "NaN";
             f[".3"] = Join(l);
         },
         false, {"Line        100 holds more than the values it should, in file:", "cylinder.3", incomplete}},
        {"thousands of extra values on a .4 line",
         [](Files& f) {
             std::vector<std::string> l = Split(f[".4"]);
             for (int k = 0; k < 3000; ++k) l[6] += " 1.0";
             f[".4"] = Join(l);
         },
         false, {"Line          7 holds more than the values it should, in file:", "cylinder.4", incomplete}},
        {"NaN glued to the imaginary part of a .9 line", [](Files& f) { SetWord(f[".9"], 10, 7, "2.0E+00NaN"); }, false,
         {"Line         10 does not read as the numbers", "cylinder.9", incomplete}},
        {"a .1 line of a period with four values",
         [](Files& f) {
             std::vector<std::string> l = Split(f[".1"]);
             // Drops the last value and leaves period, I, J and added mass. That is enough for a
             // limit line, but a line with a real period must also give its damping.
             l.back() = l.back().substr(0, l.back().rfind(' '));
             f[".1"] = Join(l);
         },
         false, {"Line        500 holds fewer values than it should, in file:", incomplete}},
        {".4 headings other than those of .3",
         [](Files& f) {
             // The heading is the second column, at character 14, and only a zero found there is
             // changed. The new text has the same width, so the other columns stay in place. Every
             // heading 0 becomes 5 degrees, which the .3 file does not have, and the first line
             // already fails.
             std::vector<std::string> l = Split(f[".4"]);
             for (std::string& x : l)
                 if (x.find("  0.000000E+00  ") == 14) x.replace(14, 14, "  0.500000E+01");
             f[".4"] = Join(l);
         },
         false, {"Line          1: heading", "not in the reference file (.3, .2 or .4); file:", incomplete}},
    };
    std::int32_t expected = DataSets();
    float g0 = 0;
    DAGERC("GRAVITY", g0);
    // The checks that a refused set leaves the gravity alone would prove nothing if the session
    // already had the cylinder's value.
    ASSERT_NE(g0, 9.80665f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set for every case, so that the edit of one case does not carry over into the
        // next.
        Files files = CylinderFiles();
        c.edit(files);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& [ext, text] : files) File("cylinder" + ext, text);
        shelltest::Messages().clear();
        const std::int32_t status = FileRead(Prefix(), "cylinder");
        for (const std::string& text : c.said) EXPECT_TRUE(Said(text)) << text << "\n" << Joined();
        if (c.ok) {
            ASSERT_EQ(status, 0) << Joined();
            ExpectTheCylinder();
            // An accepted read has set the cylinder's gravity. The old value is put back so that
            // later refused cases still compare with g0, and the expected number of data sets goes
            // up by one.
            DACHRC("GRAVITY", g0);
            EXPECT_EQ(DataSets(), ++expected);
            continue;
        }
        // The command reports a refusal as 1, whereas RWCONV called directly gives -1. The checks
        // after it show that nothing was stored: no completion message, no further data set and
        // the same gravity.
        EXPECT_EQ(status, 1) << Joined();
        EXPECT_FALSE(Said("Transfer of body data completed")) << Joined();
        EXPECT_EQ(DataSets(), expected) << Joined();
        float g = 0;
        DAGERC("GRAVITY", g);
        EXPECT_EQ(g, g0);
    }
}

// Line 2 of the geometry file: a gravity or a length that is not a number above 0 refuses the
// set, naming the file.
TEST_F(Wamit, AGeometryFileWithoutAUsableGravityOrLengthIsRefused) {
    File("cyl.3", Line(8.0f, 0.0f, 1, 1, 0));
    for (const char* line2 : {"1.0 NaN", "1.0 0", "1.0 -9.81", "0 9.81", "-2 9.81", "inf 9.81"}) {
        SCOPED_TRACE(line2);
        File("cyl.gdf", std::string("title\n") + line2 + "\n");
        shelltest::Messages().clear();
        // The reference file is valid, so a refusal can come only from the geometry file. No
        // CLOS73 stands between the six rows, yet Convert checks for slot 1 each time.
        EXPECT_EQ(Convert("cyl"), -1) << Joined();
        EXPECT_TRUE(Said("The WAMIT geometry file gives a characteristic length or a gravity")) << Joined();
        EXPECT_TRUE(Said("cyl.gdf")) << Joined();
        float g = 0;
        DAGERC("GRAVITY", g);
        // The unusable value must not reach the session, whose gravity has to stay above 0; a NaN
        // fails this check as well, since it compares false with any number.
        EXPECT_GT(g, 0.0f);
    }
}

}  // namespace
}  // namespace quillane::riftest
