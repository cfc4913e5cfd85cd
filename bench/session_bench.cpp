// bench/session_bench.cpp: the start of a session on an existing model file with 50 data sets,
// as many as FILE READ stores (the start-up dialog's accept: storage, toolkit, every directory
// opened with its schema, the settings reset, print destinations, display device; then the end
// that saves and closes) beside opening and closing the same 50 directories with the DS engine
// alone, in a block of the same size.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_ratio.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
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
// Makes one model file in a scratch folder, then times whole sessions on it against the DS engine
// opening the same directories, and prints the ratio. Start fills the dialog's fields and accepts
// it, End closes the session, and MakeModel goes through the same two, so the timed runs reopen a
// file that a session wrote. main must enter the scratch folder, install the stop handler and make
// the model before the benchmarks run, because they find the file by a relative name.
void DsResetForTests();
}

namespace {

using namespace quillane;

constexpr std::int32_t kDataSets = 50;   // COMMON and 49 bodies

using testsupport::Stopped;

// Clears what an earlier session left behind in this process, since many sessions run one after
// another here. It comes before each Start, and in BM_SessionStart its cost falls inside the timed
// loop.
void Fresh() {
    DsResetForTests();
    DaResetForTests();
    RsResetForTests();
    EfBuiltinResetForTests();
    PcSessionResetForTests();
    ToolkitResetForTests();
    DhsResetForTests();
    OrveltResetForTests();
    OrvaneResetForTests();
    BfResetAll();
}

// Accepts the start-up dialog; true when the session started.
bool Start(const char* state) {
    // The status starts at -1, so a PCINIT that returns without setting it counts as a failed
    // start.
    std::int32_t st = 0, status = -1;
    XSPTXT("Prefix", "", st);
    XSPTXT("Model", "session_bench_" + std::to_string(::getpid()), st);
    XSPTXT("Status", state, st);
    XSPTXT("Device", "Unknown", st);
    try {
        // A stop raised during the start arrives here as the exception Stopped, through the
        // handler main installs, and becomes a false result instead of ending the benchmark.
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

// The name repeats the one Start types into the Model field, with .MOD added; the two must change
// together or the engine's run looks for another file. It is relative, so it holds only while the
// scratch folder is current.
std::string Path() { return "session_bench_" + std::to_string(::getpid()) + ".MOD"; }

// A model file with 49 data sets besides COMMON, made as a session makes them.
bool MakeModel() {
    Fresh();
    if (!Start("New")) return false;
    // Directory 1 is COMMON, which the new session has already made, so the loop runs from 2 to 50
    // and adds 49.
    for (std::int32_t d = 2; d <= kDataSets; ++d) {
        std::string name = "Directory " + std::to_string(d);
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, status = 0;
        DSDIRO(9, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        if (status != 0) {
            std::fprintf(stderr, "session_bench: directory %d could not be created (status %d)\n", d, status);
            End();
            return false;
        }
        DEDIDT(status);
        DEDYDF(status);
        RSTDEF(status);
        DSDIRU(9, d, 0, " ", status);
        DEDCID(status);
        PCDIRS(1, status);
        // Body numbers trail directory numbers by one: directory 2 holds BODY1 and directory 50
        // holds BODY49.
        RSSUPP("BODY" + std::to_string(d - 1), 1, d - 1, "A body", 0, d, "01-JAN-2024", 1, status);
        if (status != 0) return false;
    }
    End();
    return true;
}

void BM_SessionStart(benchmark::State& state) {
    for (auto _ : state) {
        Fresh();
        if (!Start("Old")) {
            state.SkipWithError("the session did not start");
            return;
        }
        End();
    }
}

void BM_EngineAlone(benchmark::State& state) {
    for (auto _ : state) {
        DsResetForTests();
        std::int32_t nd = 0, status = 0;
        DSINIT(51, 4, 4, 8, 5, 6, 6, JSIZMX);
        DSDBFO(9, JOLD, Path(), nd, status);
        // Directory 1 is opened here too, which makes 50. The first status other than zero skips
        // the remaining steps and ends the loop, and the test below reports it.
        for (std::int32_t d = 1; d <= kDataSets && status == 0; ++d) {
            std::string name(80, ' ');
            std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
            DSDIRO(9, d, JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
            if (status == 0) DEDIDT(status);
            if (status == 0) DEDYDF(status);
        }
        if (status != 0) {
            state.SkipWithError("the engine could not open the directories");
            return;
        }
        DSDBFS(0, 0, status);
    }
}

}  // namespace

// The iteration count becomes part of the run's name, and main looks the times up under
// "/iterations:10"; a new count has to be changed there as well.
BENCHMARK(BM_SessionStart)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAlone)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("session_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
    WdMsgSetLogWriter([](std::string_view) {});   // the sessions' messages are not shown
    // Installed before MakeModel, because Start and End rely on a stop being thrown.
    SetStopHandler(testsupport::ThrowingStop);
    const bool made = MakeModel();
    const int rc = made ? quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& runs) {
        const double start = runs.time("BM_SessionStart/iterations:10");
        const double alone = runs.time("BM_EngineAlone/iterations:10");
        if (start > 0 && alone > 0)
            std::printf("Session start and end on a model file with %d data sets: %.1f ms; the same "
                        "directories opened and closed by the engine alone: %.1f ms; ratio %.1f\n",
                        kDataSets, start, alone, start / alone);
    })
                        : 1;
    if (!made) std::fprintf(stderr, "session_bench: the model file could not be made\n");
    // The old folder is made current again before the scratch folder, which was current until now,
    // is removed with the model file in it.
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    return rc;
}
