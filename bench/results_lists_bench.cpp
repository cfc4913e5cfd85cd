// bench/results_lists_bench.cpp: the name list of 10,000 specific points in natural order and
// the count of 10,000 transfer functions of mixed types by type, beside a plain key-order walk
// reading the same names or types; and the heading list of an interface file plus every heading's
// partner list, beside one pass of GRES73 over the same records, at two sizes (40 headings x 101
// frequencies and 80 x 201, four times the records): the totals show how the walk grows, as the
// import makes it (all partner lists from one walk) and a call per heading.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

// Each list call is timed against a plain loop that reads the same records one at a time, so the
// ratio shows what the list adds. main builds the Model before any benchmark runs, because the
// point and type benchmarks pass no handle and reach the data through the database library's
// shared state. The heading benchmarks call InterfaceFile ahead of their timing loop, and the file
// it leaves open is remembered in built for the next run. After the runs main looks the times up
// by run name, prints the ratios, and closes both files before it deletes their folder.
constexpr std::int32_t kUnit = 9;
constexpr std::int32_t kPoints = 10000;
constexpr std::int32_t kTransferFunctions = 10000;
// Five types dealt out in turn give each type 10,000 / 5 = 2,000 transfer functions. Only one
// begins with EXCITATION, and the count checks rely on both facts, so a change here must keep
// kTransferFunctions / 5 the right answer.
const char* const kTypes[] = {"BODY-MOTION", "EXCITATION-FORCE", "SECTIONAL-FORCE", "RES-VAR-USER",
                              "DRIFT-FORCE"};

fs::path Folder() {
    // The folder is made on the first call and the same path is returned afterwards. The process
    // id in its name keeps two simultaneous runs apart.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("results_lists_bench_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A model file whose directory 1 holds the points and the transfer functions.
struct Model {
    // The calls build on one another through the library's shared state: the file is opened on
    // kUnit, directory 1 on that file, and the tables are set up before RSSPPC and RSTRCC store
    // records in them.
    Model() {
        std::int32_t stars = 5, highest = 2, status = 0, nd = 50;
        MESSAG(6, stars, highest);
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        DSDBFO(kUnit, JNEW, (Folder() / "lists.MOD").string(), nd, status);
        std::string name = "Directory 1";
        // Texts are handed over blank-padded to a fixed width: 80 characters here, 16 for a type
        // and 72 for each text line below.
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
        DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        DEDIDT(status);
        DEDYDF(status);
        DADADM(status);
        DADCTB(status);
        RSTDEF(status);
        DSDIRU(kUnit, 1, 0, " ", status);
        DEDCID(status);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
        EFDPAR(status);
        // Points stored in a scrambled order, so that the natural order has work to do.
        const float xyz[3] = {0, 0, 0};
        for (std::int32_t i = 0; i < kPoints; ++i) {
            // 7919 shares no factor with 10,000, so the remainders take every value once and every
            // name from P1 to P10000 is stored exactly once: i = 0 gives P1, i = 1 gives P7920, i
            // = 2 gives P5839. The largest product, 9,999 x 7,919, is about 79 million and fits 32
            // bits.
            const std::int32_t p = 1 + (i * 7919) % kPoints;
            RSSPPC(1, "P" + std::to_string(p), "", xyz, status);
        }
        for (std::int32_t i = 0; i < kTransferFunctions; ++i) {
            std::string type = kTypes[i % 5];
            type.resize(16, ' ');
            std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
            std::int32_t cpx = 1;
            float depth = 0.0f;
            RSTRCC("PUT", "T" + std::to_string(i), type, text, cpx, depth, status);
        }
    }
    // main triggers this through model.reset(), ahead of removing the folder that holds lists.MOD.
    ~Model() {
        std::int32_t status = 0;
        DSDBFS(0, 0, status);
    }
};

void BM_NameListPoints(benchmark::State& st) {
    std::vector<std::string> names(kPoints, std::string(8, ' '));
    std::int32_t count = 0;
    for (auto _ : st) RSNAML("SPP.NAM", " ", kPoints, count, names.data());
    // The tenth name tells the orders apart: natural order puts P10 after P9, while character
    // order would put it right after P1. The check stands outside the loop, so it costs no
    // measured time and sees the last iteration's list.
    if (count != kPoints || names[9] != "P10     ") st.SkipWithError("wrong point list");
}

void BM_KeyWalkPoints(benchmark::State& st) {
    std::vector<std::string> names(kPoints, std::string(8, ' '));
    std::int32_t tab = 0, nam = 0, kind = 0, status = 0, n = 0;
    // The table and field numbers are looked up once, outside the timing; the loop measures only
    // the record count, the index steps and the reads.
    DSFLID("SPP.NAM", tab, nam, kind, status);
    for (auto _ : st) {
        DSNREC(tab, n);
        for (std::int32_t i = 1; i <= n; ++i) {
            std::int32_t rec = -1, k = 8;
            // DSADIX turns position i in the order of the name field into a record number, and
            // DSXC1 reads that record. Positions count from 1, the vector from 0.
            DSADIX(tab, nam, JNONE, i, rec);
            DSXC1(JGET, tab, rec, nam, names[static_cast<std::size_t>(i - 1)], k);
        }
    }
    if (n != kPoints) st.SkipWithError("wrong walk");
}

void BM_CountByType(benchmark::State& st) {
    std::int32_t count = 0;
    for (auto _ : st) RSNAMN("TRC.NAM", "EXCITATION", count);
    if (count != kTransferFunctions / 5) st.SkipWithError("wrong count");
}

void BM_KeyWalkTypes(benchmark::State& st) {
    std::int32_t tab = 0, nam = 0, typ = 0, kind = 0, status = 0, n = 0, count = 0;
    DSFLID("TRC.NAM", tab, nam, kind, status);
    DSFLID("TRC.TYP", tab, typ, kind, status);
    std::string type(16, ' ');
    for (auto _ : st) {
        DSNREC(tab, n);
        // Reset in each iteration, or the final check would see the sum over all ten iterations
        // instead of 2,000.
        count = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            std::int32_t rec = -1, k = 16;
            // The walk follows the name index although the type is what gets read, so it visits
            // the records in the same key order as the point walk.
            DSADIX(tab, nam, JNONE, i, rec);
            DSXC1(JGET, tab, rec, typ, type, k);
            // The comparison adds 1 or 0. Ten characters are compared, the length of EXCITATION,
            // so EXCITATION-FORCE counts.
            count += type.compare(0, 10, "EXCITATION") == 0;
        }
    }
    if (count != kTransferFunctions / 5) st.SkipWithError("wrong walk");
}

// The interface file of HEADINGS x FREQUENCIES result cases: case k = (h - 1) x FREQUENCIES + f
// pairs heading h with frequency f. Made anew when a benchmark asks for another size.
struct Size {
    std::int32_t headings = 0, frequencies = 0;
    bool operator==(const Size&) const = default;
};
// The size of the interface file now open; zero headings means none has been made, which both
// InterfaceFile and main test before calling CLOS73.
Size built;

void InterfaceFile(Size size) {
    // Runs of the same size in a row share one file. Any other size closes the old file first,
    // then resets the libraries and sets them up from the start.
    if (size == built) return;
    std::int32_t st = 0;
    if (built.headings > 0) CLOS73(0, st);
    built = size;
    recio::reset();
    DhsResetForTests();
    ToolkitResetForTests();
    ObLibraryResetForTests();
    // An empty writer swallows the lines, so they do not mix with the benchmark's own output.
    DhsSetLineWriter([](std::string_view) {});
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[1] = {12};
    VESKOL(6, -1, areas, cd, 1, md, error);
    std::int64_t v = -1;
    IDHS00("IW", v, 1);   // no messages
    MACL02(1);
    DhsSetError(0);
    std::string status = "SCRATCH";
    OPEN73(1, (Folder() / "").string(), "heads" + std::to_string(size.headings), ".kin", status);
    std::int32_t in = 1, out = 1;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    // The table is declared for all cases before the first record is written: 40 x 101 = 4,040 or
    // 80 x 201 = 16,080.
    const std::int32_t itab[3] = {size.headings * size.frequencies, 0, 0};
    PTAB73("WDRESREF", itab, 1, st);
    for (std::int32_t h = 1; h <= size.headings; ++h)
        for (std::int32_t f = 1; f <= size.frequencies; ++f) {
            const float k = static_cast<float>((h - 1) * size.frequencies + f);
            // The first word is the record's length, itself included, and must agree with n. With
            // 101 frequencies, heading 2 and frequency 3 give case 104, heading value 1 and
            // frequency value 0.03.
            float r[10] = {10, k, 1, 2, 1, float(h), float(h - 1), 2, float(f), 0.01f * float(f)};
            std::int32_t n = 10;
            PRES73("WDRESREF", n, r, n, st);
        }
}

// The order of the two arguments is the one Sizes registers: headings, then frequencies.
Size SizeOf(const benchmark::State& st) {
    return {static_cast<std::int32_t>(st.range(0)), static_cast<std::int32_t>(st.range(1))};
}

// The whole heading walk: the heading list, then every heading's partner list.
void BM_HeadingsAndPartners(benchmark::State& st) {
    const Size size = SizeOf(st);
    InterfaceFile(size);
    // One place more than expected in each list, matching the limits passed below, so a surplus
    // entry has room to show up as a wrong count.
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(size.headings) + 1),
        refs(static_cast<std::size_t>(size.frequencies) + 1);
    std::vector<float> values(numbers.size()), partners(refs.size());
    std::int32_t bad = 0;
    for (auto _ : st) {
        std::int32_t count = 0, status = 0;
        RIFHFL("HEAD", size.headings + 1, count, numbers.data(), values.data(), status);
        // The whole condition adds at most 1, and failures add up over all iterations, so one bad
        // pass is enough to reject the run.
        bad += status != 0 || count != size.headings;
        for (std::int32_t h = 0; h < count; ++h) {
            std::int32_t n = 0;
            // The partner list is asked for by the heading number that RIFHFL returned, not by the
            // loop index.
            RIFHFI("HEAD", numbers[static_cast<std::size_t>(h)], size.frequencies + 1, n, refs.data(),
                   partners.data(), status);
            bad += status != 0 || n != size.frequencies;
        }
    }
    if (bad != 0) st.SkipWithError("wrong lists");
}

// The walk the import makes: the heading list, then every heading's partner list from one
// walk over the records (RIFHFA).
void BM_HeadingsAllPartners(benchmark::State& st) {
    const Size size = SizeOf(st);
    InterfaceFile(size);
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(size.headings) + 1);
    std::vector<float> values(numbers.size());
    // Keyed by heading number; the map is kept across iterations and handed to RIFHFA again each
    // time.
    std::map<std::int32_t, RifPartners> lists;
    std::int32_t bad = 0;
    for (auto _ : st) {
        std::int32_t count = 0, status = 0;
        RIFHFL("HEAD", size.headings + 1, count, numbers.data(), values.data(), status);
        bad += status != 0 || count != size.headings;
        RIFHFA("HEAD", size.frequencies + 1, lists, status);
        // The call's status and the number of headings are checked first, then each list's own
        // status and length.
        bad += status != 0 || static_cast<std::int32_t>(lists.size()) != size.headings;
        for (const auto& [number, list] : lists)
            bad += list.status != 0 || static_cast<std::int32_t>(list.references.size()) != size.frequencies;
    }
    if (bad != 0) st.SkipWithError("wrong lists");
}

void BM_OnePass(benchmark::State& st) {
    InterfaceFile(SizeOf(st));
    std::vector<float> buffer(100000);
    double sum = 0;
    for (auto _ : st) {
        std::int32_t nrecs = 0, ndim[3] = {0, 0, 0}, nref = 0, status = 0;
        // The record count comes from the file itself, through the table's first dimension, and
        // this call is part of the measured pass.
        GNRC73("WDRESREF", nrecs, ndim, nref, status);
        for (std::int32_t k = 1; k <= ndim[0]; ++k) {
            std::int32_t n = 0;
            GRES73("WDRESREF", n, &k, 1, buffer.data(), 100000, status);
            sum += buffer[5];
        }
    }
    // The sum uses a word of every record and is kept alive here, so the compiler cannot discard
    // it as unused.
    benchmark::DoNotOptimize(sum);
}

// The smaller size must stay first: main divides the second total by the first to get the growth.
// 16,080 / 4,040 is 3.98, the "4x" of the printed text.
const Size kSizes[2] = {{40, 101}, {80, 201}};

void Sizes(benchmark::internal::Benchmark* b) {
    for (const Size& s : kSizes) b->Args({s.headings, s.frequencies});
}

}  // namespace

// The fixed iteration count becomes part of the run's name, such as
// BM_NameListPoints/iterations:3, and main looks the times up by that name. Change a count here
// and the string there together.
BENCHMARK(BM_NameListPoints)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyWalkPoints)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountByType)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyWalkTypes)->Iterations(10)->Unit(benchmark::kMillisecond);
// Each of these three benchmarks runs both sizes before the next begins, so the size changes at
// every run and the interface file is rebuilt each time, outside the timing.
BENCHMARK(BM_OnePass)->Apply(Sizes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadingsAndPartners)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadingsAllPartners)->Apply(Sizes)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Held by pointer so that it can be destroyed before the folder is removed, not at the end of
    // main.
    auto model = std::make_unique<Model>();
    const int rc = quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double nl = runs.time("BM_NameListPoints/iterations:3");
        const double wp = runs.time("BM_KeyWalkPoints/iterations:3");
        const double nn = runs.time("BM_CountByType/iterations:10");
        const double wt = runs.time("BM_KeyWalkTypes/iterations:10");
        // Both times must be positive, which also keeps the division from meeting a zero.
        if (nl > 0 && wp > 0)
            std::printf("RSNAML of %d points in natural order: %.1f ms, key-order walk %.1f ms, ratio %.2f\n",
                        kPoints, nl, wp, nl / wp);
        if (nn > 0 && wt > 0)
            std::printf("RSNAMN over %d transfer functions: %.2f ms, key-order walk %.2f ms, ratio %.2f\n",
                        kTransferFunctions, nn, wt, nn / wt);
        // A walk's totals at both sizes beside one pass, and its growth.
        auto report = [&runs](const char* bench, const char* iterations, const char* what, const char* growth) {
            double total[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                const Size s = kSizes[i];
                // Rebuilds the run name from kSizes, for example
                // BM_HeadingsAllPartners/40/101/iterations:3. The iteration suffix is a parameter
                // because the two walks are registered with different counts.
                const std::string args = "/" + std::to_string(s.headings) + "/" + std::to_string(s.frequencies);
                total[i] = runs.time(bench + args + iterations);
                const double pass = runs.time("BM_OnePass" + args + "/iterations:3");
                if (total[i] > 0 && pass > 0)
                    std::printf("%s over %d records (%d headings): total %.1f ms, one GRES73 pass %.2f ms, ratio %.2f\n",
                                what, s.headings * s.frequencies, s.headings, total[i], pass, total[i] / pass);
            }
            if (total[0] > 0 && total[1] > 0)
                std::printf("%s at 4x the records / at 1x = %.1f (%s)\n", what, total[1] / total[0], growth);
        };
        report("BM_HeadingsAllPartners", "/iterations:3", "RIFHFL + RIFHFA (the import's walk)", "goal: linear, 4");
        report("BM_HeadingsAndPartners", "/iterations:1", "RIFHFL + a RIFHFI per heading",
               "a walk per heading: 8 for twice the headings over 4x the records");
    });
    std::int32_t st = 0;
    // No interface file is open if none of the heading benchmarks ran, for instance under a
    // filter.
    if (built.headings > 0) CLOS73(0, st);
    model.reset();
    fs::remove_all(Folder());
    return rc;
}
