// eflib/builtin/bench/efbuiltin_bench.cpp: the five built-in installers (201 SN curves, two
// scatter diagrams and their spectrum shape) into a fresh model file, beside the same records
// written through the engine's record-access entries directly (no look-ups, no messages).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/builtin/snlib.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"

namespace quillane {
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kUnit = 9;

// The process number keeps two runs at the same time apart, while Open and Close of one process
// get the same path.
std::string Path() {
    return (std::filesystem::temp_directory_path() / ("efbuiltin_bench_" + std::to_string(::getpid()) + ".MOD"))
        .string();
}

// A new model file whose directory 1 holds the environment tables.
void Open() {
    // The order matters: the engine is initialised, then the file and directory 1 are opened, and
    // only then are the tables defined in that directory. The reset of the built-in library comes
    // last, so an iteration does not start with state from the previous file.
    std::int32_t stars = 5, highest = 2, status = 0, nd = 5;
    MESSAG(6, stars, highest);
    MSGLVL("OFF", 2);
    DSINIT(51, 4, 4, 8, 1, 6, 6, 0);
    DSDBFO(kUnit, JNEW, Path(), nd, status);
    std::string name(80, ' ');
    std::int32_t mxtab = 48, mxfld = 144, msdir = 0;
    DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    DEDIDT(status);
    DEDYDF(status);
    for (auto define : {EFDFUN, EFDFWD, EFDSNC, EFDWST, EFDDWC, EFDDWF}) define(status);
    DSDIRU(kUnit, 1, 0, " ", status);
    DEDCID(status);
    EfBuiltinResetForTests();
}

void Close() {
    std::int32_t status = 0;
    // The engine finishes with the file before the file is removed, and it is reset in between so
    // that the next Open can initialise it afresh.
    DSDBFS(kUnit, 3, status);
    DsResetForTests();
    std::filesystem::remove(Path());
}

// Pads the key to 16 characters for DSFLID, returns the field number and leaves the table number
// in table. Calls for fields of one table can therefore share one variable, as t, w and f do in
// BM_DirectWrites.
std::int32_t Id(const char* key, std::int32_t& table) {
    std::int32_t field = 0, kind = 0, status = 0;
    std::string k(key);
    k.resize(16, ' ');
    DSFLID(k, table, field, kind, status);
    return field;
}

void BM_Installers(benchmark::State& st) {
    // Counts failed installer calls over the whole run. It is tested after the loop, so a failure
    // does not cut the timing short.
    std::int32_t bad = 0;
    for (auto _ : st) {
        // Creating and removing the model file is kept out of the measured time; only the five
        // installers count.
        st.PauseTiming();
        Open();
        st.ResumeTiming();
        std::int32_t status = 0;
        for (auto install : {EFSNLO, EFSNLS, EFSNLC, EFSNLR, WSSNEW}) {
            install(status);
            bad += status != 0;
        }
        st.PauseTiming();
        Close();
        st.ResumeTiming();
    }
    if (bad != 0) st.SkipWithError("an installer failed");
}

// The same records, written straight through the record-access entries.
void BM_DirectWrites(benchmark::State& st) {
    std::vector<efb::CurveRecord> curves;
    // The curves are gathered before the loop, so building this list is not measured.
    for (auto part : {efb::OldZevCurves(), efb::StandardsCurves(), efb::ClassNoteCurves(), efb::PracticeCurves()})
        curves.insert(curves.end(), part.begin(), part.end());
    // The cells of both diagrams: 197 and 142 (values do not change the cost).
    const std::size_t cells[2] = {197, 142};
    for (auto _ : st) {
        st.PauseTiming();
        Open();
        st.ResumeTiming();
        std::int32_t t = 0;
        // The field numbers are looked up once per iteration and reused for all curves, so this
        // cost does not grow with the number of records.
        const std::int32_t nam = Id("SNC.NAM", t), txt = Id("SNC.TXT", t), typ = Id("SNC.TYP", t),
                           opt = Id("SNC.OPT", t), par = Id("SNC.PAR", t), thi = Id("SNC.THI", t),
                           slk = Id("SNC.SLK", t);
        for (const efb::CurveRecord& c : curves) {
            std::int32_t rec = -1, status = 0;
            DSRECN(t, rec, status);
            // The curve is const and is needed again in the next iteration, so its texts are
            // copied into locals that the calls may take by reference.
            std::string n = c.name, x = c.text, y = c.type;
            // The lengths and counts go with the buffers below: used = 2 for the two option texts,
            // np = 10 for p and nt = 3 for h. Each argument has its own variable, so a count
            // changed through one cannot affect another.
            std::int32_t k16 = 16, k72 = 72, k72b = 72, ko = 72, used = 2, np = 10, nt = 3;
            DSXC3(JPUT, t, rec, nam, n, k16, txt, x, k72, typ, y, k72b);
            std::string options[2] = {c.tail, "Aligned with second"};
            options[0].resize(72, ' ');
            options[1].resize(72, ' ');
            DSXCA1(JPUT, t, rec, opt, options, 2, used, ko);
            float p[10], h[3], s = c.slk;
            // The arrays are copied whole, so par may hold at most 10 values and thickness at most
            // 3.
            std::copy(c.par.begin(), c.par.end(), p);
            std::copy(c.thickness.begin(), c.thickness.end(), h);
            DSXRA2(JPUT, t, rec, par, p, 10, np, thi, h, 3, nt);
            DSXR1(JPUT, t, rec, slk, s);
        }
        std::int32_t w = 0;
        const std::int32_t wnam = Id("WST.NAM", w), wtxt = Id("WST.TXT", w), wtyp = Id("WST.TYP", w),
                           wpar = Id("WST.PAR", w), hsi = Id("WST.HSI", w), tzi = Id("WST.TZI", w),
                           prb = Id("WST.PRB", w), spc = Id("WST.SPC", w), spr = Id("WST.SPR", w);
        for (int d = 0; d < 2; ++d) {
            const std::int32_t three = 3;
            std::int32_t rec = -1, status = 0;
            // The count of 3 given for WST.PAR here is the same as the size of p, which is written
            // to that field below.
            DSNEWV(w, 1, &three, &wpar, rec, status);
            std::string n = d == 0 ? "ZEV-NA  " : "ZEV-WW  ", x(72, ' '), y = "SCATTER";
            y.resize(72, ' ');
            std::int32_t k8 = 8, k72 = 72, k72b = 72, used = 3;
            DSXC3(JPUT, w, rec, wnam, n, k8, wtxt, x, k72, wtyp, y, k72b);
            float p[3] = {17, 16, 1};
            DSXRA1(JPUT, w, rec, wpar, p, 3, used);
            // Filler of the right size: the first diagram writes 3 * 197 = 591 floats and 2 * 197
            // = 394 names, the second 426 floats and 284 names.
            std::vector<float> v(cells[d], 1.0f);
            std::vector<std::string> shapes(cells[d], "PDPM1   "), spreads(cells[d], "NONE    ");
            std::int32_t m = static_cast<std::int32_t>(cells[d]);
            for (std::int32_t f : {hsi, tzi, prb}) {
                // k starts from m again before each call, so that a count changed by one call
                // cannot shorten the next array.
                std::int32_t k = m;
                DEDYAR(JPUT, w, rec, f, 1, k, v.data());
            }
            std::int32_t k = m;
            DEDYAC(JPUT, w, rec, spc, 1, k, shapes.data());
            k = m;
            DEDYAC(JPUT, w, rec, spr, 1, k, spreads.data());
        }
        std::int32_t f = 0;
        const std::int32_t fnam = Id("FUN.NAM", f), fpar = Id("FUN.PAR", f), ftyp = Id("FUN.TYP", f);
        const std::int32_t four = 4;
        std::int32_t rec = -1, status = 0;
        DSNEWV(f, 1, &four, &fpar, rec, status);
        // This is the name that the cells of both diagrams were given as their spectrum shape
        // above.
        std::string n = "PDPM1   ", y = "WAV-SHA-PM      ";
        std::int32_t k8 = 8, k16 = 16;
        DSXC2(JPUT, f, rec, fnam, n, k8, ftyp, y, k16);
        st.PauseTiming();
        Close();
        st.ResumeTiming();
    }
}

}  // namespace

// The fixed count becomes part of the benchmark name. Changing 50 here also means changing the
// "/iterations:50" strings in main, or the times are not found under those names.
BENCHMARK(BM_Installers)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectWrites)->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double installers = runs.time("BM_Installers/iterations:50");
        const double direct = runs.time("BM_DirectWrites/iterations:50");
        if (installers > 0 && direct > 0)
            std::printf("Five installers into a fresh model file: %.2f ms; the same records written "
                        "directly: %.2f ms; ratio %.2f\n",
                        installers, direct, installers / direct);
    });
}
