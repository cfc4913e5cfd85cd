// bench/wst_bench.cpp: wave statistics stored through EFCWST (a 2,500-cell SCATTER by
// occurrences, a 2,500-cell ALL-PARAM diagram with its 2,500 shape functions) and a "Part"
// spectrum-shape assignment over 2,500 cells, each beside DEDYAR/DEDYAC writing the same lists
// into a new record.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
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
constexpr std::int32_t kCells = 2500;

// The constructor builds a scratch model that the benchmarks reach through kUnit, and the
// destructor takes it down, so one Model has to live for as long as they run.
struct Model {
    std::string path;
    Model() {
        // The process id gives simultaneous runs separate files: process 4711 uses
        // wst_bench_4711.MOD.
        path = (std::filesystem::temp_directory_path() / ("wst_bench_" + std::to_string(::getpid()) + ".MOD")).string();
        std::int32_t stars = 5, highest = 2, status = 0, nd = 5;
        MESSAG(6, stars, highest);
        MSGDSU(99);
        DSINIT(51, 4, 4, 8, 1, 6, 6, 0);
        DSDBFO(kUnit, JNEW, path, nd, status);
        std::string name(80, ' ');
        std::int32_t mxtab = 48, mxfld = 144, msdir = 0;
        DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        DEDIDT(status);
        DEDYDF(status);
        for (auto define : {EFDFUN, EFDFWD, EFDSNC, EFDWST, EFDDWC, EFDDWF}) define(status);
        DSDIRU(kUnit, 1, 0, " ", status);
        DEDCID(status);
    }
    ~Model() {
        std::int32_t status = 0;
        // The database is closed and DS reset before the file they work on is removed.
        DSDBFS(kUnit, 3, status);
        DsResetForTests();
        std::filesystem::remove(path);
    }
};

// The values repeat every 100 cells: Ramp(1.0f) climbs from 1.00 to 1.99 in steps of 0.01, 25
// times over.
std::vector<float> Ramp(float from) {
    std::vector<float> v(kCells);
    for (std::int32_t i = 0; i < kCells; ++i) v[static_cast<std::size_t>(i)] = from + 0.01f * static_cast<float>(i % 100);
    return v;
}
void Put(const char* key, const std::vector<float>& v) {
    std::int32_t out = 0, st = 0;
    // The count passed is kCells, not v.size(), so v must hold at least 2,500 values.
    XSPRVC(key, v.data(), kCells, out, st);
}
void Text(const char* key, const std::string& text, std::size_t len) {
    std::int32_t st = 0;
    std::string t = text;
    // Pads with blanks or cuts to exactly len characters: "S1" with 8 gets six blanks.
    t.resize(len, ' ');
    XSPTXT(key, t, st);
}

// Both store benchmarks draw on this counter, so no name comes up twice in a process, even when a
// benchmark function is entered again.
int serial = 0;

void BM_StoreScatterOccurrences(benchmark::State& st) {
    // 3 occurrences in each of 2,500 cells make 7,500; 3 / 7,500 = 0.0004, the probability per
    // cell that the other two list benchmarks use.
    std::vector<std::int32_t> occ(kCells, 3);
    std::int32_t out = 0, s = 0;
    Put("OccHs", Ramp(1.0f));
    Put("OccTz", Ramp(4.0f));
    XSPIVC("Occur", occ.data(), kCells, out, s);
    Text("Type", "Scatter Diagram", 20);
    Text("Input", "Occurence", 20);
    Text("Descr", "bench", 72);
    for (auto _ : st) {
        // Only the name changes per pass; the loop counts on the inputs set above staying in place
        // between calls.
        Text("Name", "S" + std::to_string(++serial), 8);
        EFCWST("Cre+WSt+Acc", s);
        if (s != 0) st.SkipWithError("store refused");
    }
}

void BM_StoreAllParam(benchmark::State& st) {
    std::int32_t s = 0;
    for (const char* k : {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw"}) Put(k, Ramp(1.0f));
    // 2,500 times 0.0004 gives probabilities that add up to 1.
    Put("AProb", std::vector<float>(kCells, 0.0004f));
    Text("Type", "All Param Scatter", 20);
    Text("SpcTyp", "Ochi Hubble", 20);
    Text("InpSpc", "Probability", 20);
    for (auto _ : st) {
        Text("Name", "A" + std::to_string(++serial), 8);
        EFCWST("Cre+WSt+Acc", s);
        if (s != 0) st.SkipWithError("store refused");
    }
}

void BM_AssignPart(benchmark::State& st) {
    std::int32_t s = 0;
    // S1 is the first diagram that BM_StoreScatterOccurrences stores, so that benchmark must have
    // run earlier in the same process.
    Text("StaNam", "S1", 8);
    Text("SpcTyp", "Jonswap", 20);
    Text("SeaSta", "Part", 20);
    Text("Version", "Full", 10);
    // Keys and values pair up by index, and the loop bound 9 has to follow both lengths. With
    // Ramp's data, Hs from 1.2 to 1.8 takes in about 61 of every 100 cells, while Tz from 4 to 5
    // takes in all of them.
    const char* keys[] = {"Gamma", "SigmaA", "SigmaB", "LFac", "NFac", "LowHs", "UppHs", "LowTz", "UppTz"};
    const float values[] = {3.3f, 0.07f, 0.09f, 5.0f, 4.0f, 1.2f, 1.8f, 4.0f, 5.0f};
    for (int i = 0; i < 9; ++i) XSPREA(keys[i], values[i], s);
    for (auto _ : st) {
        EFAWSS("Ass+WSS+Acc", s);
        if (s != 0) st.SkipWithError("assign refused");
    }
}

// The baseline: a new record and the five lists of 2,500 values written directly.
void BM_DedyarLists(benchmark::State& st) {
    std::int32_t t = 0, par = 0, kind = 0, s = 0, f[5] = {};
    // Field ids are looked up once, outside the timed loop; par is the field that DSNEWV receives
    // with each new record.
    DSFLID("WST.PAR         ", t, par, kind, s);
    const char* names[] = {"WST.HSI", "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
    for (int i = 0; i < 5; ++i) {
        std::string n = names[i];
        n.resize(16, ' ');
        DSFLID(n, t, f[i], kind, s);
    }
    std::vector<float> hs = Ramp(1.0f), tz = Ramp(4.0f), prb(kCells, 0.0004f);
    std::vector<std::string> spc(kCells, "PDPM1   "), spr(kCells, "NONE    ");
    const std::int32_t three = 3;
    for (auto _ : st) {
        std::int32_t rec = -1, n = kCells;
        DSNEWV(t, 1, &three, &par, rec, s);
        DEDYAR(JPUT, t, rec, f[0], 1, n, hs.data());
        DEDYAR(JPUT, t, rec, f[1], 1, n, tz.data());
        DEDYAR(JPUT, t, rec, f[2], 1, n, prb.data());
        DEDYAC(JPUT, t, rec, f[3], 1, n, spc.data());
        DEDYAC(JPUT, t, rec, f[4], 1, n, spr.data());
    }
}

}  // namespace

// The registration order puts the scatter store, which creates S1, before the assignment. The
// iteration counts are part of the run names that main looks up, so change them in both places.
BENCHMARK(BM_StoreScatterOccurrences)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreAllParam)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignPart)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DedyarLists)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Model m;
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double scatter = runs.time("BM_StoreScatterOccurrences/iterations:10");
        const double allparam = runs.time("BM_StoreAllParam/iterations:3");
        const double assign = runs.time("BM_AssignPart/iterations:10");
        const double lists = runs.time("BM_DedyarLists/iterations:10");
        // The three ratios divide by this time, so without a positive baseline nothing is printed.
        if (lists > 0)
            std::printf("2500 cells: SCATTER by occurrences %.2f ms, ALL-PARAM %.2f ms, Part assignment "
                        "%.2f ms; DEDYAR/DEDYAC of the same lists %.2f ms; ratios %.1f, %.1f, %.1f\n",
                        scatter, allparam, assign, lists, scatter / lists, allparam / lists, assign / lists);
    });
}
