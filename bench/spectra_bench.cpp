// bench/spectra_bench.cpp: creating wave spectra. A JONSWAP full range of 1,000 spectra,
// evaluated and stored, beside WAVESP alone evaluating the same 1,000 spectra on the same grid;
// a directional spectrum of 360 headings x 1,001 frequencies (CREU2D: sort, spectral values and
// store) beside the plain work of storing the same table: the rows sorted and each heading's
// control record and values written straight to the model file.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/eflib_model.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "statistics/spectra/spectra.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane {
// Times two library commands that create spectra, each against a baseline that does the core of
// the same work, and prints both ratios. The commands read their input from named fields, which
// are filled before the timed loop; inside it only the name changes. The baselines pass the same
// values as plain arguments. All four runs share the process, and those that store write to the
// single model file that main's Model opens first and closes after the report, so each stored
// family or table needs a name of its own.
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
constexpr int kFamily = 1000;
constexpr int kHeadings = 360;
constexpr int kFrequencies = 1001;

// A model file whose "Common Data" holds the settings store and the environment tables.
struct Model {
    std::string path;
    Model() {
        std::int32_t status = 0;
        path = quillane::bench::NewEflibModel("spectra_bench", kUnit, true, status);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
        EFDPAR(status);
        // These limits, 0.2 and 2.2, are the ends of the grid that BM_WavespAlone builds for
        // itself; change both together, or the two sides no longer evaluate on the same
        // frequencies.
        std::vector<float> lo(50, 0.2f), hi(50, 2.2f);
        DAPURA("LOWER FREQ", 50, lo.data(), 1, status);
        DAPURA("UPPER FREQ", 50, hi.data(), 1, status);
    }
    ~Model() {
        std::int32_t status = 0;
        // The file is closed and the engine reset before the file is deleted.
        DSDBFS(kUnit, 3, status);
        DsResetForTests();
        std::filesystem::remove(path);
    }
};

void Text(const char* key, const std::string& text) {
    std::int32_t st = 0;
    XSPTXT(key, text, st);
}
void Real(const char* key, float value) {
    std::int32_t st = 0;
    XSPREA(key, value, st);
}

// Each run creates its family under a new prefix: a used name would be skipped.
std::string NextName(char kind) {
    static int run = 0;
    ++run;
    return std::string(1, kind) + static_cast<char>('A' + run / 26 % 26) + static_cast<char>('A' + run % 26);
}

void BM_CreateJonswapRange(benchmark::State& st) {
    Real("JTzMin", 3.0f);
    // The range runs from 3.00 to 12.99 in steps of 0.01, both ends included, which makes exactly
    // kFamily spectra.
    Real("JTzMax", 3.0f + 0.01f * (kFamily - 1));
    Real("JTInc", 0.01f);
    for (const auto& [k, v] : {std::pair{"JFHGam", 3.3f}, {"JFHSiA", 0.07f}, {"JFHSiB", 0.09f}}) Real(k, v);
    Text("Descr", "Bench");
    std::int32_t status = 0;
    for (auto _ : st) {
        const std::string prefix = NextName('J');
        Text("Name", prefix);
        CREJON(1, 1, status);
        // The name ending in 1000 belongs to the last member of the family, so a range that
        // stopped early fails here even with a zero status. The suffix is tied to kFamily.
        if (status != 0 || !EFEXIS("FUN.NAM", " ", prefix + "1000")) st.SkipWithError("not stored");
    }
}

void BM_WavespAlone(benchmark::State& st) {
    std::vector<float> w(kFrequencies), s(kFrequencies);
    EFLINS(2.2f, 0.2f, w.data(), kFrequencies);
    for (auto _ : st) {
        for (int k = 0; k < kFamily; ++k) {
            // The same Tz values as the range above, 3.00 to 12.99, with the same 3.3, 0.07 and
            // 0.09 in the call. The variables are set afresh for each spectrum, so nothing written
            // to them by one call can reach the next.
            float hs = 1, tz = 3.0f + 0.01f * static_cast<float>(k), alpha = 1, wp = 0;
            std::int32_t ierr = 0;
            WAVESP(2, kFrequencies, w.data(), s.data(), hs, tz, alpha, wp, 0, 3.3f, 0.07f, 0.09f, 9.81f, ierr);
            // Nothing reads the ordinates, so this keeps the compiler from dropping the work.
            benchmark::DoNotOptimize(s.data());
        }
    }
}

// Rows in a scrambled order: every heading's frequencies, headings and frequencies interleaved.
struct Rows {
    std::vector<float> head, freq, dens;
    Rows() {
        const int n = kHeadings * kFrequencies;
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // Swaps only reorder the indices, so each row still occurs exactly once, and the order is
        // the same on every run. The factor is a long because 360359 * 7919 is about 2.85 billion,
        // more than a 32-bit int holds.
        for (int i = 0; i < n; ++i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>((i * 7919L) % n)]);
        // The index gives the whole row: the quotient by 1001 is the heading, from -179 to 180,
        // and the remainder is the frequency step. Index 1002 becomes heading -178, frequency
        // 0.102 and density 2.
        for (int i : order) {
            head.push_back(static_cast<float>(i / kFrequencies) - 179.0f);
            freq.push_back(0.1f + 0.002f * static_cast<float>(i % kFrequencies));
            dens.push_back(1.0f + static_cast<float>(i % 13));
        }
    }
};

// Building the rows and handing them to the fields happens once, outside the loop, so the time
// covers naming the table and CREU2D itself. CREU2D gets the rows unsorted.
void BM_CreateDirectional(benchmark::State& st) {
    static const Rows rows;
    std::int32_t out = 0, status = 0;
    const std::int32_t n = static_cast<std::int32_t>(rows.head.size());
    XSPRVC("Head", rows.head.data(), n, out, status);
    XSPRVC("Freq-2D", rows.freq.data(), n, out, status);
    XSPRVC("Dens-2D", rows.dens.data(), n, out, status);
    Text("Descr", "Bench");
    for (auto _ : st) {
        const std::string name = NextName('D');
        Text("Name", name);
        CREU2D(status);
        if (status != 0) st.SkipWithError("not stored");
    }
}

void BM_StoreTable(benchmark::State& st) {
    static const Rows rows;
    struct Row {
        float h, f, d;
    };
    std::int32_t status = 0;
    for (auto _ : st) {
        // The rows are copied anew in each pass, inside the timing, so that every pass sorts the
        // scrambled order and not an already sorted table.
        std::vector<Row> r(rows.head.size());
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = {rows.head[i], rows.freq[i], rows.dens[i]};
        // Heading comes first in the order because the loop below finds a heading's rows by their
        // being adjacent; frequency then rises within each heading.
        std::sort(r.begin(), r.end(), [](const Row& a, const Row& b) { return a.h != b.h ? a.h < b.h : a.f < b.f; });
        const std::string name = NextName('P');
        std::string type = "WAV-SPC-US2D    ";
        std::string text[3] = {"Bench", "", ""};
        std::vector<float> f, d;
        for (std::size_t i = 0; i < r.size();) {
            std::size_t j = i;
            f.clear();
            d.clear();
            // Collects the run of rows from i that share one heading. Exact comparison of floats
            // works because equal headings come from the same calculation. Row i matches itself,
            // so j always moves on and the outer loop ends, after 360 groups of 1001 rows.
            for (; j < r.size() && r[j].h == r[i].h; ++j) {
                f.push_back(r[j].f);
                d.push_back(r[j].d);
            }
            const auto m = static_cast<std::int32_t>(f.size());
            // The first parameter is the number of frequencies in this heading's group, the same
            // count that EFPDWS receives with the values.
            float par[3] = {static_cast<float>(m), 0.0f, 0.0f};
            std::int32_t scale[2] = {1, 1}, npar = 3;
            EFDWCC("PUT", name, type, text, scale, npar, par, status);
            EFPDWS(name, m, r[i].h, f.data(), d.data(), status);
            i = j;
        }
        if (status != 0) st.SkipWithError("not stored");
    }
}

}  // namespace

// The counts here appear in the run names that main looks up, such as "/iterations:3", so both
// places change together.
BENCHMARK(BM_CreateJonswapRange)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavespAlone)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateDirectional)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreTable)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Declared before the runs start and destroyed only when main returns, so the model file stays
    // open for all the benchmarks and for the report.
    Model m;
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double family = runs.time("BM_CreateJonswapRange/iterations:3");
        const double wavesp = runs.time("BM_WavespAlone/iterations:3");
        const double directional = runs.time("BM_CreateDirectional/iterations:2");
        const double store = runs.time("BM_StoreTable/iterations:2");
        // A ratio is printed only when both of its runs have a positive time, which also rules out
        // a division by zero.
        if (family > 0 && wavesp > 0)
            std::printf("JONSWAP range of 1000 spectra stored: %.1f ms, WAVESP alone: %.1f ms, ratio %.2f\n",
                        family, wavesp, family / wavesp);
        if (directional > 0 && store > 0)
            std::printf("CREU2D of 360 x 1001 rows: %.1f ms, sorting and storing the same table: %.1f ms, "
                        "ratio %.2f\n",
                        directional, store, directional / store);
    });
}
