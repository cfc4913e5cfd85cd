// bench/eflib_bench.cpp: EFFLNA listing 9,999 wave spectra in natural order (type filter, key
// walk, natural sort) beside a plain key-order walk that reads the same names.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/eflib_model.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"

namespace quillane {
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
constexpr std::int32_t kSpectra = 9999;

// Its life spans the whole benchmark run: the constructor fills the file once, and the destructor
// ends the engine's use of the file before deleting it.
struct Model {
    std::string path;
    Model() {
        std::int32_t status = 0;
        path = quillane::bench::NewEflibModel("eflib_bench", kUnit, false, status);
        std::string type = "WAV-SPC-JONSWAP ";
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t scale[2] = {1, 1};
        float par[5] = {1001, 3, 8, 0.5f, 3.3f};
        // Created in an order that is neither key nor natural order.
        for (std::int32_t i = 0; i < kSpectra; ++i) {
            // 7919 has no common factor with 9999, so the step visits each number from 1 to 9999
            // exactly once: i = 0, 1, 2 gives WS1, WS7920, WS5840. Another count needs this
            // property too, or names would repeat and the list would come out short.
            const std::int32_t k = (i * 7919) % kSpectra + 1;
            std::int32_t n = 5;
            EFFUNC("PUT", "WS" + std::to_string(k), type, text, scale, n, par, status);
        }
    }
    ~Model() {
        std::int32_t status = 0;
        DSDBFS(kUnit, 3, status);
        DsResetForTests();
        std::filesystem::remove(path);
    }
};

Model* model = nullptr;

void BM_EfflnaNatural(benchmark::State& st) {
    std::vector<std::string> names(kSpectra, std::string(8, ' '));
    std::int32_t n = 0;
    for (auto _ : st) {
        EFFLNA("FUN.NAM", "WAV-SPC", kSpectra, n, names.data(), 0);
        benchmark::DoNotOptimize(names.data());
    }
    // names[9] tells the two orders apart. In natural order the tenth name is WS10; in key order
    // WS10 is second and the tenth is WS1006, after WS1, WS10, WS100 and WS1000 to WS1005.
    if (n != kSpectra || names[9] != "WS10    ") st.SkipWithError("wrong list");
}

// The same list without the natural sort (a type other than "WAV-SPC" keeps key order).
void BM_EfflnaKeyOrder(benchmark::State& st) {
    std::vector<std::string> names(kSpectra, std::string(8, ' '));
    std::int32_t n = 0;
    for (auto _ : st) {
        // The longer type still covers the whole set, since the model creates its spectra with
        // just this type. The difference from the natural-order time is therefore the price of
        // sorting.
        EFFLNA("FUN.NAM", "WAV-SPC-JONSWAP", kSpectra, n, names.data(), 0);
        benchmark::DoNotOptimize(names.data());
    }
}

void BM_KeyOrderWalk(benchmark::State& st) {
    std::vector<std::string> names(kSpectra, std::string(8, ' '));
    std::int32_t idtab = 0, idfld = 0, kind = 0, status = 0;
    // The look-up is done once before the loop, so the walk measures only the key index and the
    // reading of names.
    DSFLID("FUN.NAM         ", idtab, idfld, kind, status);
    for (auto _ : st) {
        std::int32_t count = 0;
        DSNREC(idtab, count);
        // Index positions count from 1 and the vector from 0, hence i - 1 below. names has room
        // for kSpectra entries, so the table may not hold more records than that.
        for (std::int32_t i = 1; i <= count; ++i) {
            // Both are set anew for each record, so the walk carries neither a record number nor a
            // length over from the previous step.
            std::int32_t rec = -1, k = 8;
            DSADIX(idtab, idfld, JNONE, i, rec);
            DSXC1(JGET, idtab, rec, idfld, names[static_cast<std::size_t>(i - 1)], k);
        }
        benchmark::DoNotOptimize(names.data());
    }
}

}  // namespace

BENCHMARK(BM_EfflnaNatural)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EfflnaKeyOrder)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyOrderWalk)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // m is a local of main, so it is destroyed only after run_with_ratios has returned and the
    // last benchmark is done with the file.
    Model m;
    model = &m;
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double list = runs.time("BM_EfflnaNatural/iterations:5");
        const double plain = runs.time("BM_EfflnaKeyOrder/iterations:5");
        const double walk = runs.time("BM_KeyOrderWalk/iterations:5");
        // The first ratio includes sorting and the second does not; both are against the bare
        // walk. With 30 ms, 20 ms and 10 ms the line would show 3.0 and 2.0.
        if (list > 0 && walk > 0)
            std::printf("EFFLNA of 9999 wave spectra: %.1f ms (%.1f ms without the natural sort), "
                        "key-order walk: %.1f ms, ratios %.1f and %.1f\n",
                        list, plain, walk, list / walk, plain / walk);
    });
}
