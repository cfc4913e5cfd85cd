// bench/efobjects_bench.cpp: the environment library's object handlers on large selections:
// EFDLSP deleting 5,000 spreading functions chosen at once beside the engine finding and
// deleting the same records directly, and EFLSNC listing 9,999 SN curves by their library prefix
// beside a plain key-order walk that reads the same names and types.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/eflib_model.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
constexpr std::int32_t kSpreading = 5000;
constexpr std::int32_t kCurves = 9999;

// Fills up with blanks to exactly n characters, and cuts a longer text to n. Pad("", 72) gives a
// blank line of text.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Holds the curves for the two listing benchmarks. The spreading functions are not made here,
// because the delete benchmarks use them up and need new ones per iteration.
struct Model {
    std::string path;
    Model() {
        std::int32_t status = 0;
        path = quillane::bench::NewEflibModel("efobjects_bench", kUnit, false, status);
        // SN curves of three library sets, in an order that is not key order.
        std::int32_t idtab = 0, nam = 0, typ = 0, kind = 0;
        DSFLID(Pad("SNC.NAM", 16), idtab, nam, kind, status);
        DSFLID(Pad("SNC.TYP", 16), idtab, typ, kind, status);
        static const char* const kTypes[] = {"LIBRARY-API_NONE", "LIBRARY-API20th_THCK", "LIBRARY-ABS_NONE"};
        for (std::int32_t i = 0; i < kCurves; ++i) {
            // The step 7919 shares no factor with 9999, so k takes each value from 1 to 9999 once:
            // first 1, then 7920, then 5840.
            const std::int32_t k = (i * 7919) % kCurves + 1;
            std::int32_t rec = -1, k16 = 16, k72 = 72;
            DSNEWF(idtab, rec, status);
            // k % 3 picks the type, and each remainder occurs 3333 times. Remainders 0 and 1 give
            // the two types that start with "LIBRARY-API", so 6666 curves match that prefix;
            // CURVE-7920 has remainder 0 and is one of them.
            std::string n = Pad("CURVE-" + std::to_string(k), 16), t = Pad(kTypes[k % 3], 72);
            DSXC2(JPUT, idtab, rec, nam, n, k16, typ, t, k72);
        }
    }
    ~Model() {
        std::int32_t status = 0;
        DSDBFS(kUnit, 3, status);
        DsResetForTests();
        std::filesystem::remove(path);
    }
};

// The longest name, SP5000, has six characters, so the width of 8 cuts nothing off and the names
// stay distinct.
std::string SpreadingName(std::int32_t i) { return Pad("SP" + std::to_string(i), 8); }

// Makes the spreading functions anew and selects them all under "Name".
void MakeSpreading() {
    // area becomes one string of 5000 names, 8 characters each, 40,000 in total; SP3 starts at
    // offset 16. XSPTVC is told the same count and width, so the padding in SpreadingName must
    // stay at 8.
    std::string type = Pad("WAV-SPR-COS", 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)}, area;
    std::int32_t scale[2] = {1, 1}, status = 0;
    float par[1] = {2.0f};
    for (std::int32_t i = 1; i <= kSpreading; ++i) {
        std::int32_t n = 1;
        EFFUNC("PUT", SpreadingName(i), type, text, scale, n, par, status);
        area += SpreadingName(i);
    }
    std::int32_t out = 0;
    XSPTVC("Name", area, kSpreading, out, status, 8);
}

void BM_DeleteSpreadingHandler(benchmark::State& st) {
    for (auto _ : st) {
        // An iteration deletes what it works on, so the functions are made again before the next
        // one, outside the measured time.
        st.PauseTiming();
        MakeSpreading();
        st.ResumeTiming();
        std::int32_t status = 0;
        // The handler gets no names here; the selection it works on is the one MakeSpreading
        // stored under "Name".
        EFDLSP("Del+Spr+Acc", status);
        if (status != 0) st.SkipWithError("EFDLSP failed");
    }
}

void BM_DeleteSpreadingEngine(benchmark::State& st) {
    std::int32_t idtab = 0, nam = 0, kind = 0, status = 0;
    // The field number stays valid across iterations, because only records are deleted and the
    // table remains.
    DSFLID(Pad("FUN.NAM", 16), idtab, nam, kind, status);
    for (auto _ : st) {
        st.PauseTiming();
        // The same set-up as for the handler, including the selection that this loop does not
        // read, so both start from an equal model.
        MakeSpreading();
        st.ResumeTiming();
        for (std::int32_t i = 1; i <= kSpreading; ++i) {
            std::int32_t ix = 0, rec = -1;
            DSFNDC(idtab, nam, SpreadingName(i), ix, rec);
            // rec stays at -1 when the name is not found, and DSDELR is then skipped.
            if (rec >= 0) DSDELR(idtab, rec);
        }
    }
}

void BM_ListByPrefix(benchmark::State& st) {
    std::vector<std::string> names(kCurves, std::string(16, ' '));
    std::int32_t n = 0;
    for (auto _ : st) {
        EFLSNC("SNCrvAPI", kCurves, n, names.data());
        benchmark::DoNotOptimize(names.data());
    }
    // Two of the three type groups carry the prefix, 2 * 3333 = 6666. n keeps the value of the
    // last iteration, so the check costs no measured time.
    if (n != 6666) st.SkipWithError("wrong list");
}

void BM_ListByPrefixWalk(benchmark::State& st) {
    std::vector<std::string> names(kCurves, std::string(16, ' '));
    std::int32_t idtab = 0, nam = 0, typ = 0, kind = 0, status = 0;
    DSFLID(Pad("SNC.NAM", 16), idtab, nam, kind, status);
    DSFLID(Pad("SNC.TYP", 16), idtab, typ, kind, status);
    for (auto _ : st) {
        std::int32_t count = 0, n = 0;
        DSNREC(idtab, count);
        for (std::int32_t i = 1; i <= count; ++i) {
            std::int32_t rec = -1, k = 72;
            DSADIX(idtab, nam, JNONE, i, rec);
            std::string type(72, ' ');
            DSXC1(JGET, idtab, rec, typ, type, k);
            // "LIBRARY-API" has 11 characters. "LIBRARY-API20th_THCK" passes the test, while
            // "LIBRARY-ABS_NONE" differs at the tenth character and is skipped before its name is
            // read.
            if (type.compare(0, 11, "LIBRARY-API") != 0) continue;
            k = 16;
            // n moves on only for a match, so the names are packed without gaps, in key order. k
            // was 72 for the type and has to be 16 for the name.
            DSXC1(JGET, idtab, rec, nam, names[static_cast<std::size_t>(n++)], k);
        }
        benchmark::DoNotOptimize(names.data());
    }
}

}  // namespace

// The counts set here appear in the names that main asks for, "/iterations:3" for deleting and
// "/iterations:5" for listing, and must be changed together with them.
BENCHMARK(BM_DeleteSpreadingHandler)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSpreadingEngine)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByPrefix)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByPrefixWalk)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Built before the benchmarks start and destroyed after the ratios are printed, so the file
    // and the open engine are there for all four.
    Model m;
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double del = runs.time("BM_DeleteSpreadingHandler/iterations:3");
        const double del0 = runs.time("BM_DeleteSpreadingEngine/iterations:3");
        const double list = runs.time("BM_ListByPrefix/iterations:5");
        const double walk = runs.time("BM_ListByPrefixWalk/iterations:5");
        if (del > 0 && del0 > 0)
            std::printf("EFDLSP deleting 5000 spreading functions: %.1f ms, engine directly: %.1f ms, "
                        "ratio %.2f\n", del, del0, del / del0);
        // The two pairs are reported separately, so a run that measured only the deletions or only
        // the listings still prints its own line.
        if (list > 0 && walk > 0)
            std::printf("EFLSNC listing 6666 of 9999 SN curves by prefix: %.1f ms, key-order walk: "
                        "%.1f ms, ratio %.2f\n", list, walk, list / walk);
    });
}
