// dismat_bench: DISMAT of 36 elements (the first six rows and columns) of a 12 x 12 added-mass
// matrix stored at 1,001 frequencies, drawn into a driver that drops its input, beside the
// baseline of reading each stored matrix once per frequency (RSMADG 1,001 times) in the same run
// (goal: at most 1.5).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/bench_ratio.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"

namespace {

using namespace quillane;

// RsElementCode and both matrix buffers use kModes as the matrix side, so a stored matrix has 12 *
// 12 = 144 floats.
constexpr int kModes = 12, kFreqs = 1001;
constexpr std::int32_t kPrinterCode = 6;

// Gives 0.05 for k = 0, 0.35 for k = 100 and 3.05 for k = 1000. The matrices are stored and read
// back under this same expression, so the float passed to RSMADG equals the stored one bit for
// bit.
float Frequency(int k) { return 0.05f + 0.003f * static_cast<float>(k); }

struct Model {
    bench::ScratchModel scratch{"dismat_bench"};
    std::vector<std::int32_t> codes;
    Model() {
        std::int32_t stars = 5, highest = 5, status = 0;
        MESSAG(6, stars, highest);
        WdMsgStart("dismat_bench", 1);
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
        MSGLVL("OFF", 4);
        scratch.DataSet(2, 67108864);
        RsImport().modes = kModes;
        std::string text[2] = {"Added mass", "kg"};
        text[0].resize(72, ' ');
        text[1].resize(72, ' ');
        float par[8] = {};
        std::int32_t count = 8;
        RSMACC("PUT", "BODY1", "ADDMASS", text, count, par, status);
        std::vector<float> m(kModes * kModes);
        for (int k = 0; k < kFreqs; ++k) {
            // The value depends on both element and frequency, so no curve is flat: element 13
            // runs from 13.0 at k = 0 to 14.0 at k = 1000.
            for (int e = 0; e < kModes * kModes; ++e) m[e] = static_cast<float>(e) + 0.001f * static_cast<float>(k);
            RSMADP("BODY1", "ADDMASS", Frequency(k), kModes, kModes, m.data(), status);
        }
        // Codes are collected row by row: codes[0] is element (1,1), codes[5] is (1,6) and
        // codes[6] is (2,1), 36 in total. The vector's size is later the element count given to
        // DISMAT.
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) codes.push_back(RsElementCode(kModes, i, j));

        KestraResetForTests();
        VxResetForTests();
        capture::Reset();
        // The driver installed, the capture record filled in below and the device chosen with
        // DWSDEV all go by kPrinterCode. They must agree, or the drawing would not reach the
        // driver that drops its input.
        VxInstallDriver(VxDriverNumber(kPrinterCode), capture::DROPDRV);
        capture::For(VxDriverNumber(kPrinterCode)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
        DWINIT("BENCH", "1.0", "", 18, status);
        DWSDEV(kPrinterCode, status);
        DWNDIS("GRAPH", "QUILLANE GRAPH", status);
    }
};

Model& TheModel() {
    // The static is built on the first call and shared by both benchmarks and their repetitions.
    // Both call this before their timing loop, so storing the matrices is not part of a measured
    // iteration.
    static Model model;
    return model;
}

void BM_Dismat(benchmark::State& state) {
    Model& m = TheModel();
    for (auto _ : state) {
        std::int32_t st = 0;
        DWKCUR(-1);
        DWKVEC(-1);
        // The drawing and display are opened and closed again within the iteration, so their cost
        // is part of the DISMAT time. The two names must be those given to DWNDIS in the Model
        // constructor.
        DWIDIS("GRAPH", "QUILLANE GRAPH", st);
        DWBDRW(st);
        DWBDIS("GRAPH", "QUILLANE GRAPH", st);
        std::string adjust = "Adjust";
        DWOGAD("PUT", adjust);
        std::int32_t status = 0;
        DISMAT(0, nullptr, "ADDMASS", static_cast<std::int32_t>(m.codes.size()), m.codes.data(), status);
        DWEDIS(st);
        DWEDRW(st);
        // Only the status of DISMAT decides failure; the display calls report into st.
        if (status != 0) state.SkipWithError("DISMAT failed");
    }
}
BENCHMARK(BM_Dismat)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_ReadEachMatrixOnce(benchmark::State& state) {
    TheModel();
    std::vector<float> values(kModes * kModes);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int k = 0; k < kFreqs; ++k) {
            std::int32_t rows = kModes, columns = kModes, st = 0;
            RSMADG("BODY1", "ADDMASS", Frequency(k), rows, columns, values.data(), st);
            // One element per matrix goes into the sum, and DoNotOptimize below keeps that sum, so
            // the reads have a result in use. Index 13 is 12 + 1, the second element of the second
            // group of twelve.
            sum += values[13];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadEachMatrixOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                            [](const quillane::bench::RatioReporter& r) {
        // The names must match the registered benchmarks, including the suffix that Iterations(1)
        // adds. A time that is zero or less drops the line and also avoids a division by zero.
        const double d = r.time("BM_Dismat/iterations:1"), b = r.time("BM_ReadEachMatrixOnce/iterations:1");
        if (d <= 0 || b <= 0) return;
        std::printf("DISMAT %8.1f ms, each matrix read once %8.1f ms, DISMAT / reads: %.2f (goal <= 1.5)\n", d, b,
                    d / b);
    });
}
