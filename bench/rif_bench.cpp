// bench/rif_bench.cpp: FILE READ of synthetic results interface files (KIN) of 36 and 360 headings x
// 100 frequencies, 6 modes and N panels (excitation forces, motions, panel pressures, and the
// second-order forces of one heading pair over all 100 x 100 frequency pairs) into a new model
// file, beside reading the same records with GRES73 alone; prints the ratio and the peak memory
// of the second-order work data. QUILLANE_RIF_BENCH_PANELS sets the panel count: 100 by default,
// since the interface-file library's KIN file of three-key panel records grows much faster than
// its records (500 panels passed 14 GB while being written; 2000 filled the disk at 54 GB).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "import/rif/rif.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/bridge.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr int kFrequencies = 100, kModes = 6;
// The file of a run: 36 headings with the panels, and 360 headings with two panels (the heading
// walk's growth hides at 36 headings; the panel records would fill the disk at 360). The headings
// go once round the circle in equal steps.
int heading_count = 36, panels = 100;
constexpr int kWidePanels = 2;
constexpr int kWideHeadings = 360;
int panels_36 = 100;
std::string FileName() { return "bench" + std::to_string(heading_count); }
void Select(int headings) {
    heading_count = headings;
    panels = headings == kWideHeadings ? kWidePanels : panels_36;
}

using testsupport::Stopped;

void Fresh() {
    DsResetForTests();
    DaResetForTests();
    RsResetForTests();
    EfBuiltinResetForTests();
    PcSessionResetForTests();
    ToolkitResetForTests();
    DhsResetForTests();
    ObLibraryResetForTests();
    OrveltResetForTests();
    OrvaneResetForTests();
    BfResetAll();
}

bool Start() {
    std::int32_t st = 0, status = -1;
    XSPTXT("Prefix", "", st);
    XSPTXT("Model", "rif_bench", st);
    XSPTXT("Status", "New", st);
    XSPTXT("Device", "Unknown", st);
    try {
        PCINIT("Initiate+Acc", status);
    } catch (const Stopped&) {
        return false;
    }
    return status == 0;
}
void End() {
    try {
        PCTERM(0);
    } catch (const Stopped&) {
    }
}

int Ref(int h, int f) { return (h - 1) * kFrequencies + f; }

bool Put(const char* type, std::vector<float> words) {
    words.insert(words.begin(), static_cast<float>(words.size() + 1));
    std::int32_t n = static_cast<std::int32_t>(words.size()), st = 0;
    PRES73(type, n, words.data(), n, st);
    return st >= 0;
}

// The file: every record keyed as the import reads it. Panels 1..half are W1PANPRE records,
// the rest WPANPRE records (the other name of the same layout).
bool WriteFile() {
    std::string status = "NEW";
    OPEN73(1, "", FileName(), ".KIN", status);
    std::int32_t none = 0, out = 1, st = 0;
    OBCDIR(none, "DEFAULT", out, "OMBRIX", 0, st);
    const int half = panels / 2;
    const std::int32_t refs = heading_count * kFrequencies, all = refs + kFrequencies * kFrequencies;
    RIFDEF(st);
    if (st < 0) return false;
    // Every table at its final size at once, so that no record has to grow one.
    struct Size {
        const char* type;
        std::int32_t keys[3];
        std::int32_t count;
    };
    const Size sizes[] = {{"WDRESREF", {all, 0, 0}, 1},  {"W1EXFORC", {1, refs, 0}, 2},
                          {"W1MOTION", {1, refs, 0}, 2}, {"W2EXFDIF", {1, all, 0}, 2},
                          {"W1PANPRE", {1, refs, half}, 3}, {"WPANPRE", {1, refs, panels}, 3}};
    for (const Size& z : sizes) {
        PTAB73(z.type, z.keys, z.count, st);
        if (st < 0) return false;
    }
    bool ok = Put("WGLOBDEF", {9.81f, 1025.0f, 0, 0}) && Put("WBODCON", {1, 1, 1, 1, 1, 0});
    std::vector<float> wbody = {1, 100.0f};
    for (int k = 4; k <= 32; ++k) wbody.push_back(1.0f);
    wbody.push_back(kModes);
    ok = ok && Put("WBODY", wbody);
    for (int h = 1; h <= heading_count; ++h)
        for (int f = 1; f <= kFrequencies; ++f) {
            const float r = static_cast<float>(Ref(h, f));
            ok = ok && Put("WDRESREF", {r, 1, 2, 1, static_cast<float>(h), 6.2831853f * static_cast<float>(h - 1) / static_cast<float>(heading_count), 2,
                                        static_cast<float>(f), 0.05f * static_cast<float>(f)});
            std::vector<float> ex = {1, r, 0}, mo = {1, r, 1};
            for (int j = 1; j <= kModes; ++j) {
                ex.push_back(static_cast<float>(j * f));
                mo.push_back(static_cast<float>(j));
                mo.push_back(static_cast<float>(-f));
            }
            ok = ok && Put("W1EXFORC", ex) && Put("W1MOTION", mo);
            for (int p = 1; p <= panels && ok; ++p)
                ok = Put(p <= half ? "W1PANPRE" : "WPANPRE",
                         {1, r, static_cast<float>(p), 0, 0, static_cast<float>(p + f), 0, static_cast<float>(p), 1});
        }
    int ref = refs;
    for (int k = 1; k <= kFrequencies; ++k)
        for (int l = 1; l <= kFrequencies; ++l) {
            ++ref;
            ok = ok && Put("WDRESREF", {static_cast<float>(ref), 2, 4, 1, 1, 0, 1, 0, 0, static_cast<float>(k), 0,
                                        static_cast<float>(l), 0, 0, 0});
            std::vector<float> q = {1, static_cast<float>(ref), 1};
            for (int c = 1; c <= 6; ++c) {
                q.push_back(static_cast<float>(k + l + c));
                q.push_back(1.0f);
            }
            ok = ok && Put("W2EXFDIF", q);
        }
    CLOS73(0, st);
    return ok && st == 0;
}

// A new session on a new model file, outside the timing; false (the run skipped) when it failed.
bool NewSession(benchmark::State& state) {
    state.PauseTiming();
    Fresh();
    if (!Start()) {
        state.SkipWithError("the session did not start");
        return false;
    }
    return true;
}

void BM_FileRead(benchmark::State& state) {
    Select(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!NewSession(state)) return;
        RifResetPeakForTests();
        std::int32_t st = 0, status = -1;
        XSPTXT("Format", "KIN Direct Access", st);
        XSPTXT("Prefix", "", st);
        XSPTXT("Name", FileName(), st);
        state.ResumeTiming();
        PCREAD("Fil+Rea+Acc", status);
        state.PauseTiming();
        state.counters["peak_bytes"] = static_cast<double>(RifSecondOrderPeakBytes());
        End();
        state.ResumeTiming();
        if (status != 0) {
            state.SkipWithError("FILE READ failed");
            return;
        }
    }
}

// Every record of the file read once by its keys.
void BM_Gres73Alone(benchmark::State& state) {
    Select(static_cast<int>(state.range(0)));
    std::vector<float> buffer(100000);
    for (auto _ : state) {
        if (!NewSession(state)) return;
        state.ResumeTiming();
        std::string word = "OLD";
        OPEN73(1, "", FileName(), ".KIN", word);
        std::int32_t set = 0, st = 0, in = 1, out = 1;
        CSEL73(set, st);
        OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
        std::int64_t read = 0;
        auto get = [&](const char* type, std::initializer_list<std::int32_t> keys) {
            std::int32_t n = 0, s = 0;
            GRES73(type, n, keys.begin(), static_cast<std::int32_t>(keys.size()), buffer.data(), 100000, s);
            read += s == 0;
        };
        get("WGLOBDEF", {1});
        get("WBODCON", {1});
        get("WBODY", {1});
        const int refs = heading_count * kFrequencies;
        for (int r = 1; r <= refs + kFrequencies * kFrequencies; ++r) get("WDRESREF", {r});
        for (int r = 1; r <= refs; ++r) {
            get("W1EXFORC", {1, r});
            get("W1MOTION", {1, r});
            for (int p = 1; p <= panels; ++p) get(p <= panels / 2 ? "W1PANPRE" : "WPANPRE", {1, r, p});
        }
        for (int r = refs + 1; r <= refs + kFrequencies * kFrequencies; ++r) get("W2EXFDIF", {1, r});
        CLOS73(0, st);
        state.counters["records"] = static_cast<double>(read);
        state.PauseTiming();
        End();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_FileRead)->Arg(36)->Arg(kWideHeadings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gres73Alone)->Arg(36)->Arg(kWideHeadings)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (const char* p = std::getenv("QUILLANE_RIF_BENCH_PANELS")) panels_36 = std::max(2, std::atoi(p));
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rif_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
    WdMsgSetLogWriter([](std::string_view) {});
    SetStopHandler(testsupport::ThrowingStop);
    Fresh();
    bool made = true;
    for (int headings : {36, kWideHeadings}) {
        Select(headings);
        Fresh();
        made = made && Start() && WriteFile();
        End();
    }
    int rc = 1;
    if (made) {
        rc = quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
            for (int headings : {36, kWideHeadings}) {
                Select(headings);
                const std::string arg = "/" + std::to_string(headings) + "/iterations:1";
                const double read = runs.time("BM_FileRead" + arg);
                const double alone = runs.time("BM_Gres73Alone" + arg);
                if (read > 0 && alone > 0)
                    std::printf("FILE READ of %d headings x %d frequencies, %d modes, %d panels: %.0f ms; the same "
                                "records read with GRES73 alone: %.0f ms; ratio %.2f\n",
                                heading_count, kFrequencies, kModes, panels, read, alone, read / alone);
            }
            std::printf("second-order work data peak %.1f MB\n", runs.counter("peak_bytes") / 1048576.0);
        });
    } else {
        std::fprintf(stderr, "rif_bench: the interface file could not be written\n");
    }
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    return rc;
}
