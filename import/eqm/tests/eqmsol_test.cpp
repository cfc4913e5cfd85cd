// Tests of the equation of motion behind RUN: one body and two coupled bodies against LAPACK's
// cgesv on the same system, at the excitation frequencies and at given ones (interpolated or
// moved onto an excitation frequency, merged into the stored motions), and the failures that
// end the run or leave a direction as it was.
#include <complex>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "import/eqm/eqm.h"
#include "shell/results/tests/model_fixture.h"

extern "C" void cgesv_(int* n, int* nrhs, std::complex<float>* a, int* lda, int* ipiv,
                       std::complex<float>* b, int* ldb, int* info);

namespace quillane::shelltest {
namespace {

using Complex = std::complex<float>;
using Matrix = std::vector<float>;   // n x n, column by column

constexpr const char* kMotions[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
constexpr const char* kStatics[4] = {"BODYMASS", "RESTORIN", "ANCHORIN", "VISCOUS"};

std::string Pad(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

std::string Joined() {
    std::string all;
    for (const std::string& m : Messages()) all += m;
    return all;
}
bool Said(std::string_view text) { return Joined().find(text) != std::string::npos; }

// The global matrices of a model of bodies x 6 system variables.
struct Model {
    int bodies = 1;
    bool anchoring = true;
    std::vector<float> frequencies;              // where A and Bp are stored
    std::map<std::string, Matrix> statics;       // by kind
    std::vector<Matrix> added, potential;        // by frequency
    int n() const { return 6 * bodies; }
};

// Well-conditioned random matrices: a heavy diagonal and coupling everywhere.
Model RandomModel(int bodies, std::vector<float> frequencies, bool anchoring, unsigned seed) {
    Model m;
    m.bodies = bodies;
    m.anchoring = anchoring;
    m.frequencies = std::move(frequencies);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const int n = m.n();
    auto matrix = [&](float diagonal) {
        Matrix a(static_cast<std::size_t>(n * n));
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) a[static_cast<std::size_t>(r + n * c)] = u(random) + (r == c ? diagonal : 0.0f);
        return a;
    };
    m.statics["BODYMASS"] = matrix(20.0f);
    m.statics["RESTORIN"] = matrix(30.0f);
    m.statics["ANCHORIN"] = anchoring ? matrix(5.0f) : Matrix(static_cast<std::size_t>(n * n), 0.0f);
    m.statics["VISCOUS"] = matrix(2.0f);
    for (std::size_t i = 0; i < m.frequencies.size(); ++i) {
        m.added.push_back(matrix(4.0f));
        m.potential.push_back(matrix(3.0f));
    }
    return m;
}

// The excitation of system variable v at a frequency of a direction.
Complex ForceAt(float direction, int v, float w) {
    return {1.0f + 0.1f * static_cast<float>(v) + 0.01f * direction - w,
            0.5f - 0.05f * static_cast<float>(v) * w + 0.002f * direction};
}

struct Series {
    std::vector<float> f, re, im;
};

class EquationOfMotion : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RsResetForTests();
        NewModelWithEnvironment();
        std::int32_t status = -1;
        EFDPAR(status);
        ASSERT_EQ(status, 0);
        DADFIC("MULTIPLE BODY", 0, " ", status);
        DADFTC("BODY NAME", "BODY1", " ", status);
        DataSet("COMMON", 1);
    }

    static std::int32_t Directory(int b) { return b + 2; }
    static std::string BodyName(int b) { return "BODY" + std::to_string(b + 1); }

    static void DataSet(std::string_view name, std::int32_t directory) {
        std::int32_t table = 0, field = 0, kind = 0, status = 0, rec = -1;
        MakeCurrent(1);
        DSFLID("SUP.NAM", table, field, kind, status);
        DSNEWF(table, rec, status);
        std::string text = Pad(name, 16);
        std::int32_t sixteen = 16;
        DSXC1(JPUT, table, rec, field, text, sixteen);
        DSFLID("SUP.DDS", table, field, kind, status);
        DSXI1(JPUT, table, rec, field, directory);
    }

    static void Control(std::string_view name, std::string_view type) {
        std::string t = Pad(type, 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 1, status = -9;
        float depth = 0.0f;
        RSTRCC("PUT", name, t, text, cpx, depth, status);
        ASSERT_EQ(status, 0);
    }

    static void PutMatrix(std::string_view body, std::string_view kind, float frequency, const float* block) {
        std::string text[2] = {Pad("", 72), Pad("", 72)};
        std::int32_t count = 0, status = -9;
        float parameters[8] = {};
        RSMACC("PUT", body, kind, text, count, parameters, status);
        RSMADP(body, kind, frequency, 6, 6, block, status);
        ASSERT_EQ(status, 0);
    }

    // The data sets of the model's bodies with their matrices (own blocks in each data set,
    // coupling blocks in "Common Data"), motion and excitation-force control records.
    static void Install(const Model& m, int force_count = 6, bool motions = true) {
        const int n = m.n();
        for (int b = 0; b < m.bodies; ++b) {
            NewDataSetDirectory(Directory(b));
            DataSet(BodyName(b), Directory(b));
        }
        auto put = [&](std::string_view kind, float frequency, const Matrix& a) {
            for (int k = 0; k < m.bodies; ++k) {
                for (int l = 0; l < m.bodies; ++l) {
                    float block[36];
                    for (int j = 0; j < 6; ++j)
                        for (int i = 0; i < 6; ++i)
                            block[i + 6 * j] = a[static_cast<std::size_t>(6 * k + i + n * (6 * l + j))];
                    char coupling[32];
                    std::snprintf(coupling, sizeof coupling, "%2d.%2d", k + 1, l + 1);
                    MakeCurrent(Directory(k));
                    PutMatrix(k == l ? BodyName(k) : std::string(coupling), kind, frequency, block);
                }
            }
        };
        for (const char* kind : kStatics)
            if ((m.anchoring || std::string_view(kind) != "ANCHORIN") && m.statics.count(kind) != 0)
                put(kind, 0.0f, m.statics.at(kind));
        for (std::size_t p = 0; p < m.frequencies.size(); ++p) {
            put("ADDMASS", m.frequencies[p], m.added[p]);
            put("POTENTIA", m.frequencies[p], m.potential[p]);
        }
        for (int b = 0; b < m.bodies; ++b) {
            MakeCurrent(Directory(b));
            for (const char* motion : kMotions)
                if (motions) Control(motion, "BODY-MOTION");
            for (int i = 1; i <= force_count; ++i) Control("FORCE" + std::to_string(i), "EXCITATION-FORCE");
        }
    }

    // The excitation forces of every body for the direction at the frequencies.
    static void Forces(const Model& m, float direction, const std::vector<float>& frequencies,
                       int force_count = 6) {
        for (int b = 0; b < m.bodies; ++b) {
            MakeCurrent(Directory(b));
            for (int mode = 0; mode < force_count; ++mode) {
                std::vector<float> re, im;
                for (float w : frequencies) {
                    const Complex f = ForceAt(direction, 6 * b + mode, w);
                    re.push_back(f.real());
                    im.push_back(f.imag());
                }
                std::int32_t count = static_cast<std::int32_t>(frequencies.size()), status = -9;
                RSTRDP("FORCE" + std::to_string(mode + 1), direction, 0.0f, count, frequencies.data(),
                       re.data(), im.data(), status);
                ASSERT_EQ(status, 0);
            }
        }
    }

    static void PutSeries(std::string_view name, float direction, const Series& s) {
        std::int32_t count = static_cast<std::int32_t>(s.f.size()), status = -9;
        RSTRDP(name, direction, 0.0f, count, s.f.data(), s.re.data(), s.im.data(), status);
        ASSERT_EQ(status, 0);
    }

    // The stored motion (empty when there is none), read in the body's data set.
    static Series Motion(int b, int mode, float direction) {
        MakeCurrent(Directory(b));
        Series s{std::vector<float>(1001), std::vector<float>(1001), std::vector<float>(1001)};
        std::int32_t count = 0, status = 0;
        RSTRDG(kMotions[mode], direction, 0.0f, count, s.f.data(), s.re.data(), s.im.data(), status);
        if (status != 0) count = 0;
        for (auto* v : {&s.f, &s.re, &s.im}) v->resize(static_cast<std::size_t>(count));
        return s;
    }

    static void Eqmsol(std::int32_t mode, std::vector<float>& frequencies, std::vector<float> directions,
                       std::int32_t expected = 0) {
        Messages().clear();
        std::int32_t status = -9;
        EQMSOL(mode, frequencies.data(), static_cast<std::int32_t>(frequencies.size()), directions.data(),
               static_cast<std::int32_t>(directions.size()), status);
        EXPECT_EQ(status, expected);
    }
};

// LAPACK's solution of the model's system at w with the given A and Bp and the excitation of
// the direction at the frequency fw (interpolated between excitation frequencies by g when
// given the two).
std::vector<Complex> Reference(const Model& m, float w, const Matrix& added, const Matrix& potential,
                               const std::vector<Complex>& force) {
    int n = m.n(), one = 1, info = -1;
    std::vector<Complex> d(static_cast<std::size_t>(n * n)), x = force;
    std::vector<int> pivots(static_cast<std::size_t>(n));
    const Matrix &mass = m.statics.at("BODYMASS"), &kh = m.statics.at("RESTORIN"),
                 &ka = m.statics.at("ANCHORIN"), &bv = m.statics.at("VISCOUS");
    for (std::size_t e = 0; e < d.size(); ++e)
        d[e] = Complex(kh[e] + ka[e] - w * w * (mass[e] + added[e]), w * (bv[e] + potential[e]));
    cgesv_(&n, &one, d.data(), &n, pivots.data(), x.data(), &n, &info);
    EXPECT_EQ(info, 0);
    return x;
}

std::vector<Complex> ForceVector(const Model& m, float direction, float w) {
    std::vector<Complex> f;
    for (int v = 0; v < m.n(); ++v) f.push_back(ForceAt(direction, v, w));
    return f;
}

// The reference at excitation frequency p of the model.
std::vector<Complex> ReferenceAt(const Model& m, float direction, std::size_t p) {
    const float w = m.frequencies[p];
    return Reference(m, w, m.added[p], m.potential[p], ForceVector(m, direction, w));
}

// The reference at w between excitation frequencies p and q (p + 1 when not given) of the
// model, everything interpolated.
std::vector<Complex> ReferenceBetween(const Model& m, float direction, std::size_t p, float w, std::size_t q = 0) {
    if (q == 0) q = p + 1;
    const float f0 = m.frequencies[p], f1 = m.frequencies[q], g = (w - f0) / (f1 - f0);
    Matrix a = m.added[p], bp = m.potential[p];
    for (std::size_t e = 0; e < a.size(); ++e) {
        a[e] += g * (m.added[q][e] - a[e]);
        bp[e] += g * (m.potential[q][e] - bp[e]);
    }
    std::vector<Complex> f0v = ForceVector(m, direction, f0), f1v = ForceVector(m, direction, f1), f;
    for (std::size_t v = 0; v < f0v.size(); ++v) f.push_back(f0v[v] + g * (f1v[v] - f0v[v]));
    return Reference(m, w, a, bp, f);
}

// Expects the value stored at entry i of system variable v to be the reference's.
void ExpectSolution(const Series& s, std::size_t i, const std::vector<Complex>& x, int v, const std::string& where) {
    float scale = 0.0f;
    for (const Complex& c : x) scale = std::max(scale, std::abs(c));
    const Complex got(s.re.at(i), s.im.at(i)), want = x[static_cast<std::size_t>(v)];
    EXPECT_LE(std::abs(got - want), 2e-5f * scale) << where << " variable " << v << " got " << got << " want " << want;
}

// ---------------------------------------------------------------- one body

TEST_F(EquationOfMotion, OneBodyAtFortyExcitationFrequencies) {
    std::vector<float> frequencies;
    for (int i = 1; i <= 40; ++i) frequencies.push_back(0.05f * static_cast<float>(i));
    const Model m = RandomModel(1, frequencies, false, 7);
    Install(m);
    for (float d : {0.0f, 30.0f}) Forces(m, d, frequencies);
    MakeCurrent(Directory(0));
    PutSeries("SURGE", 0.0f, {{0.33f, 0.77f}, {9.0f, 9.0f}, {9.0f, 9.0f}});   // replaced whole
    std::vector<float> none;
    Eqmsol(2, none, {0.0f, 30.0f});
    EXPECT_EQ(Current(), Directory(0));
    // No anchoring is the normal case: said once for the run, as information.
    const std::string said = Joined();
    EXPECT_FALSE(Said("does not exist")) << said;
    const std::size_t at = said.find("No anchoring matrix is stored: the run solves without anchoring.");
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("No anchoring matrix", at + 1), std::string::npos) << said;
    EXPECT_EQ(said.find("**"), std::string::npos) << said;
    for (float d : {0.0f, 30.0f}) {
        for (int mode = 0; mode < 6; ++mode) {
            const Series s = Motion(0, mode, d);
            ASSERT_EQ(s.f, frequencies) << kMotions[mode] << " " << d;
            for (std::size_t p = 0; p < frequencies.size(); ++p)
                ExpectSolution(s, p, ReferenceAt(m, d, p), mode, kMotions[mode] + std::to_string(p));
        }
    }
}

// A frequency whose added mass and damping are not stored is solved with them zero, said once
// a run; the frequencies around it keep their matrices.
TEST_F(EquationOfMotion, AFrequencyWithoutAddedMassIsSolvedWithoutItAndSaidSo) {
    Model m = RandomModel(1, {0.5f, 0.8f, 1.0f}, false, 3);
    Install(m);
    const std::vector<float> excitation = {0.5f, 0.8f, 1.0f, 1.2f};
    for (float d : {0.0f, 30.0f}) Forces(m, d, excitation);
    MakeCurrent(Directory(0));
    std::vector<float> none;
    Eqmsol(2, none, {0.0f, 30.0f});
    const std::string said = Joined();
    const std::string line = "Added mass matrix for frequency";
    const std::size_t at = said.find(line);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << said;
    EXPECT_NE(said.find("Potential damping for frequency"), std::string::npos) << said;
    m.frequencies.push_back(1.2f);
    m.added.push_back(Matrix(36, 0.0f));
    m.potential.push_back(Matrix(36, 0.0f));
    for (float d : {0.0f, 30.0f})
        for (int mode = 0; mode < 6; ++mode) {
            const Series s = Motion(0, mode, d);
            ASSERT_EQ(s.f, excitation);
            for (std::size_t p = 0; p < excitation.size(); ++p)
                ExpectSolution(s, p, ReferenceAt(m, d, p), mode, kMotions[mode] + std::to_string(p));
        }
}

// One body with excitation at 0.2, 0.4, 0.6 and 0.8 for direction 0, its data set current.
class OneBodyGiven : public EquationOfMotion {
protected:
    Model Installed(unsigned seed) {
        const std::vector<float> excitation = {0.2f, 0.4f, 0.6f, 0.8f};
        Model m = RandomModel(1, excitation, true, seed);
        Install(m);
        Forces(m, 0.0f, excitation);
        MakeCurrent(Directory(0));
        return m;
    }
};

TEST_F(OneBodyGiven, OneBodyAtGivenFrequencies) {
    const Model m = Installed(11);
    const Series before{{0.3f, 0.5003f, 0.6f, 0.9f}, {1, 2, 3, 4}, {-1, -2, -3, -4}};
    for (const char* motion : kMotions) PutSeries(motion, 0.0f, before);
    // 0.5 halfway between 0.4 and 0.6; 0.6005 within the tolerance of 0.6; 0.8 the last one.
    std::vector<float> given = {0.5f, 0.6005f, 0.8f};
    Eqmsol(1, given, {0.0f});
    EXPECT_EQ(given, (std::vector<float>{0.5f, 0.6f, 0.8f})) << "moved onto the excitation frequency";
    EXPECT_FALSE(Said("outside")) << Joined();
    const std::vector<Complex> at05 = ReferenceBetween(m, 0.0f, 1, 0.5f), at06 = ReferenceAt(m, 0.0f, 2),
                               at08 = ReferenceAt(m, 0.0f, 3);
    for (int mode = 0; mode < 6; ++mode) {
        const Series s = Motion(0, mode, 0.0f);
        ASSERT_EQ(s.f, (std::vector<float>{0.3f, 0.5f, 0.6f, 0.8f, 0.9f})) << kMotions[mode];
        EXPECT_EQ(s.re[0], 1.0f);
        EXPECT_EQ(s.im[4], -4.0f);
        ExpectSolution(s, 1, at05, mode, "0.5");
        ExpectSolution(s, 2, at06, mode, "0.6");
        ExpectSolution(s, 3, at08, mode, "0.8");
    }
}

// Each motion gives way at its own entries, whatever the lists of the other motions hold.
TEST_F(OneBodyGiven, EachStoredMotionGivesWayAtItsOwnEntries) {
    const Model m = Installed(5);
    const std::vector<float> wide = {0.3f, 0.5003f, 0.6f, 0.9f}, narrow = {0.4996f, 0.9f};
    // SURGE, SWAY, HEAVE, ROLL, PITCH, YAW: the stored list and what it becomes with 0.5 solved.
    const struct {
        std::vector<float> stored, merged;
    } cases[6] = {{wide, {0.3f, 0.5f, 0.6f, 0.9f}}, {narrow, {0.5f, 0.9f}}, {wide, {0.3f, 0.5f, 0.6f, 0.9f}},
                  {{0.9f}, {0.5f, 0.9f}},          {narrow, {0.5f, 0.9f}}, {{0.3f, 0.6f}, {0.3f, 0.5f, 0.6f}}};
    for (int mode = 0; mode < 6; ++mode) {
        const std::vector<float>& f = cases[mode].stored;
        PutSeries(kMotions[mode], 0.0f, {f, std::vector<float>(f.size(), 7.0f), std::vector<float>(f.size(), 8.0f)});
    }
    std::vector<float> given = {0.5f};
    Eqmsol(1, given, {0.0f});
    const std::vector<Complex> at05 = ReferenceBetween(m, 0.0f, 1, 0.5f);
    for (int mode = 0; mode < 6; ++mode) {
        const Series s = Motion(0, mode, 0.0f);
        ASSERT_EQ(s.f, cases[mode].merged) << kMotions[mode];
        for (std::size_t i = 0; i < s.f.size(); ++i) {
            if (s.f[i] == 0.5f) ExpectSolution(s, i, at05, mode, kMotions[mode]);
            else EXPECT_EQ(s.re[i], 7.0f) << kMotions[mode] << " entry " << i;
        }
    }
}

// The factors of a system serve every direction that solves the same one, never a direction
// whose excitation frequencies put the same given frequency between other neighbours.
TEST_F(EquationOfMotion, DirectionsWithOtherExcitationFrequenciesSolveTheirOwnSystems) {
    const Model m = RandomModel(1, {0.4f, 0.5f, 0.6f}, true, 17);
    Install(m);
    Forces(m, 0.0f, {0.4f, 0.6f});
    Forces(m, 30.0f, {0.4f, 0.5f, 0.6f});
    Forces(m, 60.0f, {0.4f, 0.6f});
    std::vector<float> given = {0.45f, 0.5f};
    Eqmsol(1, given, {0.0f, 30.0f, 60.0f});
    EXPECT_FALSE(Said("Singular")) << Joined();
    for (int mode = 0; mode < 6; ++mode) {
        for (float d : {0.0f, 60.0f}) {   // 0.45 and 0.5 both between 0.4 and 0.6
            const Series s = Motion(0, mode, d);
            ASSERT_EQ(s.f, (std::vector<float>{0.45f, 0.5f})) << kMotions[mode] << " " << d;
            ExpectSolution(s, 0, ReferenceBetween(m, d, 0, 0.45f, 2), mode, "0.45 at " + std::to_string(d));
            ExpectSolution(s, 1, ReferenceBetween(m, d, 0, 0.5f, 2), mode, "0.5 at " + std::to_string(d));
        }
        const Series s = Motion(0, mode, 30.0f);   // 0.45 between 0.4 and 0.5; 0.5 itself
        ASSERT_EQ(s.f, (std::vector<float>{0.45f, 0.5f})) << kMotions[mode];
        ExpectSolution(s, 0, ReferenceBetween(m, 30.0f, 0, 0.45f), mode, "0.45 at 30");
        ExpectSolution(s, 1, ReferenceAt(m, 30.0f, 1), mode, "0.5 at 30");
    }
}

// ---------------------------------------------------------------- two coupled bodies

TEST_F(EquationOfMotion, TwoCoupledBodiesAgainstLapack) {
    const std::vector<float> excitation = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f};
    const Model m = RandomModel(2, excitation, true, 23);
    Install(m);
    DACHIC("MULTIPLE BODY", 1);
    Forces(m, 45.0f, excitation);
    MakeCurrent(1);
    std::vector<float> none;
    Eqmsol(2, none, {45.0f});
    EXPECT_EQ(Current(), 1);
    for (int b = 0; b < 2; ++b) {
        for (int mode = 0; mode < 6; ++mode) {
            const Series s = Motion(b, mode, 45.0f);
            ASSERT_EQ(s.f, excitation) << BodyName(b) << kMotions[mode];
            for (std::size_t p = 0; p < excitation.size(); ++p)
                ExpectSolution(s, p, ReferenceAt(m, 45.0f, p), 6 * b + mode, BodyName(b) + " at " + std::to_string(p));
        }
    }
    // Given frequencies: interpolated ones merge with the stored excitation-frequency entries.
    std::vector<float> given = {0.8f, 0.35f};
    Eqmsol(1, given, {45.0f});
    for (int b = 0; b < 2; ++b) {
        for (int mode = 0; mode < 6; ++mode) {
            const Series s = Motion(b, mode, 45.0f);
            ASSERT_EQ(s.f, (std::vector<float>{0.3f, 0.35f, 0.5f, 0.7f, 0.8f, 0.9f, 1.1f})) << BodyName(b);
            ExpectSolution(s, 1, ReferenceBetween(m, 45.0f, 0, 0.35f), 6 * b + mode, "0.35");
            ExpectSolution(s, 4, ReferenceBetween(m, 45.0f, 2, 0.8f), 6 * b + mode, "0.8");
            ExpectSolution(s, 6, ReferenceAt(m, 45.0f, 4), 6 * b + mode, "1.1 kept");
        }
    }
}

// ---------------------------------------------------------------- failures

TEST_F(EquationOfMotion, FailuresEndTheRunAndKeepWhatWasFinished) {
    // M = Kh = I and nothing else: D(1) = 0. Direction 90 reaches w = 1, direction 0 does not.
    Model m = RandomModel(1, {0.5f, 0.8f, 1.0f}, false, 1);
    for (auto& [kind, a] : m.statics) std::fill(a.begin(), a.end(), 0.0f);
    for (int i = 0; i < 6; ++i) m.statics["BODYMASS"][static_cast<std::size_t>(i * 7)] = m.statics["RESTORIN"][static_cast<std::size_t>(i * 7)] = 1.0f;
    for (Matrix* a : {&m.added[0], &m.added[1], &m.added[2], &m.potential[0], &m.potential[1], &m.potential[2]})
        std::fill(a->begin(), a->end(), 0.0f);
    Install(m);
    Forces(m, 0.0f, {0.5f, 0.8f});
    Forces(m, 90.0f, {0.5f, 1.0f});
    MakeCurrent(Directory(0));
    std::vector<float> none;
    Eqmsol(2, none, {0.0f, 90.0f}, -2);
    EXPECT_NE(Joined().find("    * Singular system of equations for frequency "), std::string::npos) << Joined();
    EXPECT_EQ(Motion(0, 2, 0.0f).f, (std::vector<float>{0.5f, 0.8f}));
    EXPECT_TRUE(Motion(0, 2, 90.0f).f.empty());

    // A given frequency outside the excitation frequencies of the first direction: nothing.
    for (float w : {0.4999f, 0.8001f}) {
        std::vector<float> given = {0.6f, w};
        Eqmsol(1, given, {0.0f, 90.0f}, -2);
        EXPECT_TRUE(Said(" is outside the frequency range of the excitation")) << Joined();
        EXPECT_EQ(Motion(0, 2, 0.0f).f, (std::vector<float>{0.5f, 0.8f})) << w;
    }

    // A direction without excitation forces is left as it was; the next one is solved.
    MakeCurrent(Directory(0));
    PutSeries("HEAVE", 45.0f, {{0.7f}, {5.0f}, {6.0f}});
    Forces(m, 60.0f, {0.5f, 0.8f});
    MakeCurrent(Directory(0));
    Eqmsol(2, none, {45.0f, 60.0f});
    EXPECT_EQ(Motion(0, 2, 45.0f).f, (std::vector<float>{0.7f}));
    EXPECT_EQ(Motion(0, 2, 60.0f).f, (std::vector<float>{0.5f, 0.8f}));

    // More than 1001 values after the merge: nothing of that direction is stored.
    Series many;
    for (int i = 0; i < 1000; ++i) {
        many.f.push_back(2.0f + 0.01f * static_cast<float>(i));
        many.re.push_back(1.0f);
        many.im.push_back(0.0f);
    }
    MakeCurrent(Directory(0));
    PutSeries("ROLL", 0.0f, many);
    std::vector<float> given = {0.6f, 0.7f};
    Eqmsol(1, given, {0.0f}, -2);
    EXPECT_TRUE(Said("would hold  1002 frequencies, more than the 1001 a transfer function holds.")) << Joined();
    EXPECT_TRUE(Said("The equation solver is terminated"));
    EXPECT_EQ(Motion(0, 3, 0.0f).f.size(), 1000U);
    EXPECT_EQ(Motion(0, 2, 0.0f).f, (std::vector<float>{0.5f, 0.8f}));
}

// Without the body mass or the restoring matrix (a WAMIT import brings neither) the run is
// refused before anything is solved, naming what is missing; stored motions stay.
TEST_F(EquationOfMotion, ARunWithoutBodyMassOrRestoringIsRefused) {
    struct Case {
        const char* drop;
        const char* said;
    };
    const Case cases[] = {
        {"BODYMASS", "Body BODY1 has no body mass matrix."},
        {"RESTORIN", "Body BODY1 has no restoring matrix."},
        {"both", "Body BODY1 has no body mass matrix and no restoring matrix."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        Model m = RandomModel(1, {0.5f, 0.8f}, false, 4);
        for (const char* kind : {"BODYMASS", "RESTORIN"})
            if (std::string_view(c.drop) == kind || std::string_view(c.drop) == "both") m.statics.erase(kind);
        Install(m);
        Forces(m, 0.0f, {0.5f, 0.8f});
        MakeCurrent(Directory(0));
        PutSeries("HEAVE", 0.0f, {{0.5f, 0.8f}, {1.0002f, 0.9f}, {0.0f, 0.1f}});
        std::vector<float> none;
        Eqmsol(2, none, {0.0f}, -1);
        EXPECT_TRUE(Said(c.said)) << Joined();
        EXPECT_TRUE(Said("results interface file")) << Joined();
        EXPECT_TRUE(Said("The equation solver is terminated")) << Joined();
        const Series heave = Motion(0, 2, 0.0f);
        EXPECT_EQ(heave.re, (std::vector<float>{1.0002f, 0.9f}));
        EXPECT_EQ(Current(), Directory(0));
    }
}

// Forces and matrices without motion records (no motion transfer functions to store in): the
// run is refused before solving, in one message naming what is missing.
TEST_F(EquationOfMotion, ARunWithoutMotionTransferFunctionsIsRefused) {
    const Model m = RandomModel(1, {0.5f, 0.8f}, true, 3);
    Install(m, 6, false);
    Forces(m, 0.0f, {0.5f, 0.8f});
    MakeCurrent(Directory(0));
    std::vector<float> none;
    Eqmsol(2, none, {0.0f, 90.0f}, -1);
    EXPECT_TRUE(Said("Body BODY1 has no motion transfer function SURGE, SWAY, HEAVE, ROLL, PITCH, YAW.")) << Joined();
    EXPECT_TRUE(Said("Nothing is solved.\n      The equation solver is terminated")) << Joined();
    EXPECT_FALSE(Said("does not exist")) << Joined();
    EXPECT_EQ(Current(), Directory(0));
}

// A run with no wave direction, or at specified frequencies with none given, has nothing to
// solve: refused, saying which.
TEST_F(EquationOfMotion, NothingToSolveIsRefused) {
    const Model m = RandomModel(1, {0.5f, 0.8f}, true, 3);
    Install(m);
    Forces(m, 0.0f, {0.5f, 0.8f});
    MakeCurrent(Directory(0));
    std::vector<float> none, given = {0.6f};
    Eqmsol(2, given, {}, -1);
    EXPECT_TRUE(Said("No wave direction is chosen: there is nothing to solve.")) << Joined();
    Eqmsol(1, none, {0.0f}, -1);
    EXPECT_TRUE(Said("No frequency is given: there is nothing to solve at specified frequencies.")) << Joined();
    EXPECT_TRUE(Motion(0, 2, 0.0f).f.empty());
}

TEST_F(EquationOfMotion, FiveExcitationForcesEndTheRun) {
    const Model m = RandomModel(1, {0.5f, 0.8f}, true, 3);
    Install(m, 5);
    Forces(m, 0.0f, {0.5f, 0.8f}, 5);
    MakeCurrent(Directory(0));
    std::vector<float> none;
    Eqmsol(2, none, {0.0f, 90.0f}, -2);
    EXPECT_TRUE(Said(" ** Number of excitation forces is not 6\n      The equation solver is terminated")) << Joined();
    EXPECT_TRUE(Motion(0, 0, 0.0f).f.empty());
}

TEST_F(EquationOfMotion, FourBodiesAreRefusedBeforeAnyMatrixIsRead) {
    for (int b = 0; b < 4; ++b) {
        NewDataSetDirectory(Directory(b));
        DataSet(BodyName(b), Directory(b));
    }
    DACHIC("MULTIPLE BODY", 1);
    MakeCurrent(1);
    std::vector<float> none;
    Eqmsol(2, none, {0.0f}, -1);
    EXPECT_EQ(Joined(), "   ** Number of bodies is     4\n"
                        "      The equation solver handles 1 to 3 bodies\n"
                        "      The equation solver is terminated\n");
    EXPECT_EQ(Current(), 1);
}

}  // namespace
}  // namespace quillane::shelltest
