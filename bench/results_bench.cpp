// bench/results_bench.cpp: first-order transfer functions stored and fetched through the result
// access routines (200 names x 36 directions x 5 Froude numbers x 200 frequencies, the data set
// switched every 10 calls) beside the same arrays moved by record address through the engine's
// dynamic-array routines; and the grid check of a 200 x 200 second-order record beside reading
// its two frequency arrays by address.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;
constexpr std::int32_t kNames = 200, kDirections = 36, kFroudes = 5, kFrequencies = 200;
// 200 * 36 * 5 = 36,000 calls, each with three arrays of 200 values.
constexpr std::int32_t kCalls = kNames * kDirections * kFroudes;
constexpr std::int32_t kSwitchEvery = 10;
constexpr std::int32_t kGrid = 200;

// Names are padded with blanks to 8 characters, so "TF7" becomes "TF7" and five blanks.
std::string NameOf(std::int32_t n) {
    std::string s = "TF" + std::to_string(n);
    s.resize(8, ' ');
    return s;
}

struct Call {
    std::int32_t name, direction, froude;
};
// Splits the call number with the Froude number running fastest, then the direction, then the
// name. Call 1234 is name 6, direction 30, Froude number 4, since 6 * 180 + 30 * 5 + 4 = 1234. The
// data set also follows from the call number alone, so a fetch looks where the store put the pair.
Call CallOf(std::int32_t i) {
    return {i / (kDirections * kFroudes), (i / kFroudes) % kDirections, i % kFroudes};
}
// Data sets a and a + 1 take turns every kSwitchEvery calls.
std::int32_t DataSetOf(std::int32_t i, std::int32_t a) { return a + (i / kSwitchEvery) % 2; }

void MakeCurrent(std::int32_t d) {
    std::int32_t status = 0;
    DSDIRC(kUnit, d, status);
}

// A model file: directory 1 with the settings and the result tables, directories 2 and 3 for
// the access routines and 4 and 5 for the baseline, each with the result tables.
struct Model {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("results_bench_" + std::to_string(::getpid()) + ".MOD"))
                           .string();
    // The one set of values that every store writes, through the access routines and by address
    // alike: frequencies 0.01 to 2.00, and imaginary parts that are the negative of the real ones.
    std::vector<float> f, re, im;
    Model() : f(kFrequencies), re(kFrequencies), im(kFrequencies) {
        for (std::int32_t k = 0; k < kFrequencies; ++k) {
            f[static_cast<std::size_t>(k)] = 0.01f * static_cast<float>(k + 1);
            re[static_cast<std::size_t>(k)] = static_cast<float>(k);
            im[static_cast<std::size_t>(k)] = -static_cast<float>(k);
        }
        std::int32_t stars = 5, highest = 2, status = 0, nd = 50;
        MESSAG(6, stars, highest);
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        DSDBFO(kUnit, JNEW, path, nd, status);
        // Directory 1 comes first and gets more than the others: its extra tables before RSTDEF,
        // and the install step and EFDPAR at the end of its pass, before directory 2 is opened.
        for (std::int32_t d = 1; d <= 5; ++d) {
            std::string name = "Directory " + std::to_string(d);
            // Directory names are padded with blanks to 80 characters.
            name.resize(80, ' ');
            std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
            DSDIRO(kUnit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
            DEDIDT(status);
            DEDYDF(status);
            if (d == 1) {
                DADADM(status);
                DADCTB(status);
            }
            RSTDEF(status);
            DSDIRU(kUnit, d, 0, " ", status);
            DEDCID(status);
            if (d == 1) {
                std::int32_t one = 1;
                DASDIR("INSTALL", one);
                EFDPAR(status);
            }
        }
        // Only directories 2 and 3 need the names, because the baseline in 4 and 5 finds its
        // records by address. Both get all 200: the 180 calls of a name fall into 18 blocks of 10
        // that take turns between the two.
        for (std::int32_t d : {2, 3}) {
            MakeCurrent(d);
            for (std::int32_t n = 0; n < kNames; ++n) {
                std::string type = "BODY-MOTION     ";
                std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
                std::int32_t cpx = 1;
                float depth = 0.0f;
                RSTRCC("PUT", NameOf(n), type, text, cpx, depth, status);
            }
        }
    }
    // The database is dealt with before its file is removed. The object lives in main, so this
    // happens after the benchmarks and their report.
    ~Model() {
        std::int32_t status = 0;
        DSDBFS(0, 0, status);
        std::filesystem::remove(path);
    }
};

// Set by main, because a benchmark function gets nothing but its State. It points to main's local
// object and is valid only while main runs.
Model* model = nullptr;
// Filled by BM_AddressStore and read by BM_AddressFetch, so the store has to run first.
std::vector<std::int32_t> addresses;   // the baseline's data records, one per call

void BM_AccessStore(benchmark::State& st) {
    std::int32_t failed = 0;
    for (auto _ : st) {
        for (std::int32_t i = 0; i < kCalls; ++i) {
            // The switch is part of the timed work on both sides: 3,600 of them in one pass over
            // the calls.
            if (i % kSwitchEvery == 0) MakeCurrent(DataSetOf(i, 2));
            const Call c = CallOf(i);
            std::int32_t count = kFrequencies, status = 0;
            RSTRDP(NameOf(c.name), 10.0f * static_cast<float>(c.direction), 0.05f * static_cast<float>(c.froude),
                   count, model->f.data(), model->re.data(), model->im.data(), status);
            // Failures are only counted in the loop and reported once after it.
            failed += status != 0;
        }
    }
    if (failed != 0) st.SkipWithError("a store failed");
}

void BM_AddressStore(benchmark::State& st) {
    // Sized before the timed loop, so the baseline's time holds no allocation for this list.
    addresses.assign(static_cast<std::size_t>(kCalls), -1);
    for (auto _ : st) {
        std::int32_t tab = 0, frq = 0, rea = 0, ima = 0, kind = 0, status = 0;
        for (std::int32_t i = 0; i < kCalls; ++i) {
            // The table and field numbers are asked for again after each switch, since they are
            // looked up by name in the data set that is current. These three lookups per ten calls
            // are the only ones the baseline makes; the access routines get a name, direction and
            // Froude number at each call.
            if (i % kSwitchEvery == 0) {
                MakeCurrent(DataSetOf(i, 4));
                DSFLID("TRD.FRQ", tab, frq, kind, status);
                DSFLID("TRD.REA", tab, rea, kind, status);
                DSFLID("TRD.IMA", tab, ima, kind, status);
            }
            // A reference, so the address that DSNEWF hands back lands in the list itself, ready
            // for BM_AddressFetch.
            std::int32_t& rec = addresses[static_cast<std::size_t>(i)];
            DSNEWF(tab, rec, status);
            for (auto [fld, values] : {std::pair{frq, model->f.data()}, {rea, model->re.data()},
                                       {ima, model->im.data()}}) {
                DEDYRL(tab, rec, fld);
                // Set anew for each of the three arrays, as DEDYAR takes the count as a variable
                // it can change.
                std::int32_t n = kFrequencies;
                DEDYAR(JPUT, tab, rec, fld, 1, n, values);
            }
        }
    }
}

void BM_AccessFetch(benchmark::State& st) {
    // Room for 1,001 values where 200 are stored, so the count that comes back shows how much was
    // really found.
    std::vector<float> f(1001), re(1001), im(1001);
    std::int32_t failed = 0;
    for (auto _ : st) {
        for (std::int32_t i = 0; i < kCalls; ++i) {
            if (i % kSwitchEvery == 0) MakeCurrent(DataSetOf(i, 2));
            const Call c = CallOf(i);
            std::int32_t count = 0, status = 0;
            RSTRDG(NameOf(c.name), 10.0f * static_cast<float>(c.direction), 0.05f * static_cast<float>(c.froude),
                   count, f.data(), re.data(), im.data(), status);
            // The comparison is worked out before the addition, so a call counts as one failure
            // even when both the status and the count are wrong.
            failed += status != 0 || count != kFrequencies;
        }
    }
    if (failed != 0) st.SkipWithError("a fetch failed");
}

void BM_AddressFetch(benchmark::State& st) {
    std::vector<float> f(1001), re(1001), im(1001);
    for (auto _ : st) {
        std::int32_t tab = 0, frq = 0, rea = 0, ima = 0, kind = 0, status = 0;
        for (std::int32_t i = 0; i < kCalls; ++i) {
            if (i % kSwitchEvery == 0) {
                MakeCurrent(DataSetOf(i, 4));
                DSFLID("TRD.FRQ", tab, frq, kind, status);
                DSFLID("TRD.REA", tab, rea, kind, status);
                DSFLID("TRD.IMA", tab, ima, kind, status);
            }
            const std::int32_t rec = addresses[static_cast<std::size_t>(i)];
            for (auto [fld, values] : {std::pair{frq, f.data()}, {rea, re.data()}, {ima, im.data()}}) {
                // Goes in as the room in the array and comes back as the number of values read, so
                // it has to be set again before each read. The check at the end of BM_GridRead
                // rests on the same rule.
                std::int32_t n = 1001;
                DEDYAR(JGET, tab, rec, fld, 1, n, values);
            }
        }
    }
}

// The 200 x 200 grid, stored once in data set 2 under "QTF".
std::int32_t grid_record = -1;

// Stores the grid through the access routines, then finds the address of its data record, so that
// BM_GridRead can read the same record directly.
void StoreGrid() {
    MakeCurrent(2);
    std::string type = "QTF-DIF-GENERAL ";
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t cpx = 1, status = 0;
    float depth = 0.0f;
    RS2TCC("PUT", "QTF", type, text, cpx, depth, status);
    std::vector<float> f1, f2, v;
    // The first frequency runs fastest: entry 200 is the pair (0.01, 0.02). Both axes use the same
    // 200 frequencies, which makes 40,000 pairs.
    for (std::int32_t b = 0; b < kGrid; ++b)
        for (std::int32_t j = 0; j < kGrid; ++j) {
            f1.push_back(0.01f * static_cast<float>(j + 1));
            f2.push_back(0.01f * static_cast<float>(b + 1));
            v.push_back(1.0f);
        }
    std::int32_t count = kGrid * kGrid;
    RS2TDP("QTF", 0.0f, 0.0f, 0.0f, count, f1.data(), f2.data(), v.data(), v.data(), status);
    std::int32_t idtab = 0, idfld = 0, kind = 0, ix = 0, rec = -1;
    DSFLID("2TC.NAM", idtab, idfld, kind, status);
    // The key is padded to 8 characters, like the names from NameOf. The search gives the row of
    // "QTF" in the table of definitions.
    DSFNDC(idtab, idfld, "QTF     ", ix, rec);
    std::int32_t adr = 0, n = 1, tfd = 0;
    DSFLID("2TC.TFD", idtab, tfd, kind, status);
    // Reads one element from the TFD field of that row: the address of the record that holds the
    // frequency arrays.
    DEDYIA(JGET, idtab, rec, tfd, 1, n, &adr);
    grid_record = adr;
}

void BM_GridCheck(benchmark::State& st) {
    // Needed because the benchmarks before this one leave another data set current;
    // BM_AddressFetch ends in 5.
    MakeCurrent(2);
    std::vector<float> freqs(kGrid);
    std::int32_t count = 0, status = 0;
    for (auto _ : st) RS2TDF("QTF", 0.0f, 0.0f, 0.0f, kGrid, count, freqs.data(), status);
    // The record holds 40,000 pairs, but the answer must be the 200 frequencies of one axis.
    if (status != 0 || count != kGrid) st.SkipWithError("grid check failed");
}

void BM_GridRead(benchmark::State& st) {
    MakeCurrent(2);
    // Room for both arrays, one behind the other: the first from 0, the second from 40,000.
    std::vector<float> fr(2 * kGrid * kGrid);
    std::int32_t tab = 0, fr1 = 0, fr2 = 0, kind = 0, status = 0;
    // Looked up once before the timed loop, since the data set doesn't change here; the time is
    // that of the two reads alone.
    DSFLID("2TD.FR1", tab, fr1, kind, status);
    DSFLID("2TD.FR2", tab, fr2, kind, status);
    for (auto _ : st) {
        std::int32_t n = kGrid * kGrid;
        DEDYAR(JGET, tab, grid_record, fr1, 1, n, fr.data());
        // The first read may have changed n, so it is set again for the second.
        n = kGrid * kGrid;
        DEDYAR(JGET, tab, grid_record, fr2, 1, n, fr.data() + kGrid * kGrid);
        benchmark::DoNotOptimize(fr.data());
        if (n != kGrid * kGrid) st.SkipWithError("grid read failed");
    }
}

}  // namespace

// The order of these lines is the order of the runs: each store comes before the fetch that needs
// its data. A single iteration also keeps the baseline to one record per call, as each pass of
// BM_AddressStore makes new records and writes their addresses over the old ones.
BENCHMARK(BM_AccessStore)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressStore)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessFetch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressFetch)->Iterations(1)->Unit(benchmark::kMillisecond);
// The count of 200 is part of the name that main looks up, so the two must change together.
BENCHMARK(BM_GridCheck)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRead)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The file must exist, and the grid be stored, before any benchmark runs: StoreGrid sets
    // grid_record, and the benchmarks reach the arrays through model.
    Model m;
    model = &m;
    StoreGrid();
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double as = runs.time("BM_AccessStore/iterations:1");
        const double bs = runs.time("BM_AddressStore/iterations:1");
        const double af = runs.time("BM_AccessFetch/iterations:1");
        const double bf = runs.time("BM_AddressFetch/iterations:1");
        const double gc = runs.time("BM_GridCheck/iterations:200");
        const double gr = runs.time("BM_GridRead/iterations:200");
        // Each line is printed only when both of its times are there, so a filtered run leaves out
        // what it didn't measure. A ratio above 1 means the access routines took longer: 300 ms
        // against 200 ms gives 1.50.
        if (as > 0 && bs > 0)
            std::printf("store of %d pairs x %d frequencies: access %.0f ms, by address %.0f ms, ratio %.2f\n",
                        kCalls, kFrequencies, as, bs, as / bs);
        if (af > 0 && bf > 0)
            std::printf("fetch of the same: access %.0f ms, by address %.0f ms, ratio %.2f\n", af, bf,
                        af / bf);
        if (gc > 0 && gr > 0)
            std::printf("RS2TDF on a %d x %d grid: %.2f ms, reading its two arrays %.2f ms, ratio %.2f\n",
                        kGrid, kGrid, gc, gr, gc / gr);
    });
}
