// bench/eqm_bench.cpp: RUN on three coupled bodies, 36 wave directions x 200 frequencies, at the
// excitation frequencies and at 200 given frequencies (199 of them interpolated), beside LAPACK's
// cgesv solving the same 18 x 18 complex systems in memory, one call per frequency with the 36
// directions as right-hand sides (goal: RUN at most 2x).
#include <unistd.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/eqm/eqm.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

// LAPACK's Fortran interface: every argument goes by pointer and matrices are stored by columns.
// The call overwrites a with its factors and b with the solutions.
extern "C" void cgesv_(int* n, int* nrhs, std::complex<float>* a, int* lda, int* ipiv,
                       std::complex<float>* b, int* ldb, int* info);

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
// kOrder is six motions for each of the kBodies bodies, 6 x 3 = 18; change the two together.
constexpr int kBodies = 3, kOrder = 18, kDirections = 36, kFrequencies = 200;
constexpr const char* kMotions[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// The chosen directory stays in force for the calls that follow, which name no directory
// themselves, so code that switches to a body's directory goes back to 1 when done.
void MakeCurrent(std::int32_t d) {
    std::int32_t status = 0;
    DSDIRC(kUnit, d, status);
}

// Cuts a longer string to n as well as filling a shorter one with blanks.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// A model file with "Common Data" and the data sets BODY1 to BODY3 (directories 2 to 4), every
// global matrix of every block, six motions and six excitation forces per body and direction.
struct Model {
    // The process number in the name keeps benchmark runs going on at the same time from sharing a
    // model file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("eqm_bench_" + std::to_string(::getpid()) + ".MOD"))
                           .string();
    std::vector<float> frequencies, directions;
    std::mt19937 random{5};

    // Returns a 6 x 6 block by columns, element (i, j) at i + 6 * j. Each element is a random
    // value from -1 to 1, with the given amount added on the diagonal only. The generator is a
    // member with a fixed seed, so the order of the calls decides which values a block gets, and
    // each run builds the same model.
    std::vector<float> Block(float diagonal) {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        std::vector<float> b(36);
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i) b[static_cast<std::size_t>(i + 6 * j)] = u(random) + (i == j ? diagonal : 0.0f);
        return b;
    }

    Model() {
        // The frequencies run from 0.05 to 2.04 in steps of 0.01, the directions from 0 to 350 in
        // steps of 10. The benchmarks below read these same vectors.
        for (int p = 0; p < kFrequencies; ++p) frequencies.push_back(0.05f + 0.01f * static_cast<float>(p));
        for (int d = 0; d < kDirections; ++d) directions.push_back(10.0f * static_cast<float>(d));
        std::int32_t stars = 5, highest = 2, status = 0, nd = 50;
        MESSAG(6, stars, highest);
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        DSDBFO(kUnit, JNEW, path, nd, status);
        // Directory 1 is the common one and directory 1 + b belongs to body b; the steps under d
        // == 1 are done for the common one alone.
        for (std::int32_t d = 1; d <= 1 + kBodies; ++d) {
            std::string name = Pad("Directory " + std::to_string(d), 80);
            std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
            DSDIRO(kUnit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
            DEDIDT(status);
            DEDYDF(status);
            if (d == 1) {
                DADADM(status);
                DADCTB(status);
                RSDSUP(status);
            }
            RSTDEF(status);
            DSDIRU(kUnit, d, 0, " ", status);
            DEDCID(status);
            if (d == 1) {
                std::int32_t one = 1;
                DASDIR("INSTALL", one);
                EFDPAR(status);
                DADFIC("MULTIPLE BODY", 1, " ", status);
                DADFTC("BODY NAME", "BODY1", " ", status);
            }
        }
        MakeCurrent(1);
        // Enters one record for each directory, its name and its number, while directory 1 is
        // current. The first DSFLID must come before DSNEWF, which needs the table it finds; the
        // second finds the field for the number, and both values go into the same record.
        for (std::int32_t d = 1; d <= 1 + kBodies; ++d) {
            std::int32_t table = 0, field = 0, kind = 0, rec = -1, sixteen = 16;
            DSFLID("SUP.NAM", table, field, kind, status);
            DSNEWF(table, rec, status);
            std::string name = Pad(d == 1 ? "COMMON" : "BODY" + std::to_string(d - 1), 16);
            DSXC1(JPUT, table, rec, field, name, sixteen);
            DSFLID("SUP.DDS", table, field, kind, status);
            DSXI1(JPUT, table, rec, field, d);
        }
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        for (int k = 0; k < kBodies; ++k) {
            for (int l = 0; l < kBodies; ++l) {
                // Block (k, l) is stored with its row body k, in directory 2 + k, whichever body l
                // it couples to.
                MakeCurrent(2 + k);
                char coupling[32];
                // A coupling block is named by its two body numbers, each two characters wide: k =
                // 0, l = 1 gives " 1. 2". A body's own block takes the body's name instead.
                std::snprintf(coupling, sizeof coupling, "%2d.%2d", k + 1, l + 1);
                const std::string body = k == l ? "BODY" + std::to_string(k + 1) : std::string(coupling);
                // Zero for coupling blocks, so the diagonal amounts passed to put raise only a
                // body's own blocks and the coupling blocks keep just their random part.
                const float own = k == l ? 1.0f : 0.0f;
                // Makes the RSMACC call for the kind before storing the values with RSMADP. The
                // count and the parameters start at zero for each matrix.
                auto put = [&](const char* kind, float frequency, float diagonal) {
                    std::int32_t count = 0;
                    float parameters[8] = {};
                    RSMACC("PUT", body, kind, text, count, parameters, status);
                    RSMADP(body, kind, frequency, 6, 6, Block(own * diagonal).data(), status);
                };
                // These four kinds do not vary with frequency and are stored once each, at
                // frequency 0. The two in the loop below are stored at each of the 200
                // frequencies, which makes 400 matrices a block and 3,600 over the nine blocks.
                put("BODYMASS", 0.0f, 20.0f);
                put("RESTORIN", 0.0f, 30.0f);
                put("ANCHORIN", 0.0f, 5.0f);
                put("VISCOUS", 0.0f, 2.0f);
                for (float w : frequencies) {
                    put("ADDMASS", w, 4.0f);
                    put("POTENTIA", w, 3.0f);
                }
            }
        }
        std::vector<float> re(kFrequencies), im(kFrequencies);
        for (int b = 0; b < kBodies; ++b) {
            MakeCurrent(2 + b);
            for (int m = 0; m < 6; ++m) {
                std::string motion = Pad("BODY-MOTION", 16), force = Pad("EXCITATION-FORCE", 16);
                std::int32_t cpx = 1;
                float depth = 0.0f;
                // A motion gets only its RSTRCC entry here and no points; BM_RunOriginal later
                // checks that the run has supplied them. The forces get their points in the loop
                // below.
                RSTRCC("PUT", kMotions[m], motion, text, cpx, depth, status);
                const std::string name = "FORCE" + std::to_string(m + 1);
                RSTRCC("PUT", name, force, text, cpx, depth, status);
                for (float d : directions) {
                    for (int p = 0; p < kFrequencies; ++p) {
                        // The real part depends on the force and direction only, for instance 1.85
                        // for the sixth force at 350. The imaginary part falls with frequency from
                        // 0.5 to -1.49.
                        re[static_cast<std::size_t>(p)] = 1.0f + 0.1f * static_cast<float>(m) + 0.001f * d;
                        im[static_cast<std::size_t>(p)] = 0.5f - 0.01f * static_cast<float>(p);
                    }
                    std::int32_t count = kFrequencies;
                    RSTRDP(name, d, 0.0f, count, frequencies.data(), re.data(), im.data(), status);
                }
            }
        }
        // The benchmarks call EQMSOL without choosing a directory, so the common one must be
        // current when the constructor ends.
        MakeCurrent(1);
    }
    ~Model() {
        std::int32_t status = 0;
        // The data base is closed before its file is removed.
        DSDBFS(0, 0, status);
        std::filesystem::remove(path);
    }
};

// Benchmark functions receive only their state, so the model reaches them through this pointer.
// main sets it before any of them runs.
Model* model = nullptr;

void BM_RunOriginal(benchmark::State& st) {
    for (auto _ : st) {
        std::int32_t status = 0;
        EQMSOL(2, nullptr, 0, model->directions.data(), kDirections, status);
    }
    // Checks outside the timed loop that the run stored its results: the last motion at the last
    // direction, in the first body's directory, must have all 200 frequencies. The count starts at
    // 0, so a read that finds nothing also fails the check. Directory 1 is made current again for
    // the next benchmark.
    MakeCurrent(2);
    std::vector<float> f(1001), re(1001), im(1001);
    std::int32_t count = 0, status = 0;
    RSTRDG("YAW", 350.0f, 0.0f, count, f.data(), re.data(), im.data(), status);
    MakeCurrent(1);
    if (count != kFrequencies) st.SkipWithError("the motions were not stored");
}

void BM_RunGiven(benchmark::State& st) {
    // The first 199 values lie halfway between neighbouring model frequencies, such as 0.055
    // between 0.05 and 0.06, so each needs interpolation. The last is the model's own highest
    // frequency, which brings the count to 200 without leaving the stored range.
    std::vector<float> given;
    for (int p = 0; p + 1 < kFrequencies; ++p)
        given.push_back(0.5f * (model->frequencies[static_cast<std::size_t>(p)] +
                                model->frequencies[static_cast<std::size_t>(p + 1)]));
    given.push_back(model->frequencies.back());
    for (auto _ : st) {
        std::int32_t status = 0;
        EQMSOL(1, given.data(), kFrequencies, model->directions.data(), kDirections, status);
    }
}

// The same solves as a plain program does them: per frequency one factorisation of a fresh copy
// of that frequency's system and all the directions' right-hand sides solved with it.
void BM_Cgesv(benchmark::State& st) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // The systems are made before timing starts, so the loop measures only copying, filling and
    // solving.
    std::vector<std::vector<std::complex<float>>> systems(kFrequencies);
    for (auto& a : systems) {
        a.resize(kOrder * kOrder);
        for (int c = 0; c < kOrder; ++c)
            for (int r = 0; r < kOrder; ++r)
                a[static_cast<std::size_t>(r + kOrder * c)] = {u(random) + (r == c ? 10.0f : 0.0f), u(random)};
    }
    std::vector<std::complex<float>> a(kOrder * kOrder), b(kOrder * kDirections);
    std::vector<int> pivots(kOrder);
    int failed = 0;
    for (auto _ : st) {
        for (int p = 0; p < kFrequencies; ++p) {
            // cgesv leaves its factors in a and the solutions in b, so both must be set anew for
            // each frequency. The sizes do not change, so the assignment needs no new storage.
            a = systems[static_cast<std::size_t>(p)];
            std::fill(b.begin(), b.end(), std::complex<float>(1.0f, 0.5f));
            // n also serves as the leading dimension of both arrays, which holds because each has
            // exactly kOrder rows.
            int n = kOrder, rhs = kDirections, info = 0;
            cgesv_(&n, &rhs, a.data(), &n, pivots.data(), b.data(), &n, &info);
            // A non-zero info means a bad argument or a zero pivot. Failures are counted here and
            // reported once after the loop.
            failed += info != 0;
            benchmark::DoNotOptimize(b.data());
        }
    }
    if (failed != 0) st.SkipWithError("a solve failed");
}

}  // namespace

// The fixed iteration count becomes part of the reported name, as in BM_RunOriginal/iterations:1.
// main looks the times up by these full names, so a changed count must be changed there too.
BENCHMARK(BM_RunOriginal)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunGiven)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgesv)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The model is built once, outside all timing, and must outlive the call below; its destructor
    // removes the file when main returns.
    Model m;
    model = &m;
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double original = runs.time("BM_RunOriginal/iterations:1");
        const double given = runs.time("BM_RunGiven/iterations:1");
        const double lapack = runs.time("BM_Cgesv/iterations:3");
        // With no usable cgesv time there is nothing to divide by, so no ratio is printed. The two
        // RUN times are tested separately, so either line can appear without the other. One
        // iteration of each benchmark covers all 200 frequencies and 36 directions, so the times
        // divide directly.
        if (lapack <= 0) return;
        if (original > 0)
            std::printf("RUN at the excitation frequencies, 3 bodies, %d x %d: %.0f ms, cgesv %.1f ms, ratio %.1f (goal <= 2)\n",
                        kDirections, kFrequencies, original, lapack, original / lapack);
        if (given > 0)
            std::printf("RUN at %d given frequencies, 3 bodies, %d directions: %.0f ms, cgesv %.1f ms, ratio %.1f (goal <= 2)\n",
                        kFrequencies, kDirections, given, lapack, given / lapack);
    });
}
