// bench/shortterm_bench.cpp: CREATE SHORT-TERM-RESPONSE of the six motions x 73 headings of a
// synthetic WAMIT set (120 periods) over a scatter of 1,000 and 4,000 Pierson-Moskowitz sea states
// of 1,001 ordinates, no spreading, run by the program in line mode as a user runs it: a command
// file that reads the set, creates the spectra (one FULL-RANGE command) and, in the second run
// only, the short-term responses. The command's cost is the difference of the two runs. Beside
// numpy and SQLite doing the same (bench/shortterm_numpy.py): parsing and storing the set and the
// spectra, then the moments of every mode, heading and sea state and their curves stored.
// All in CPU time (the program's run from the kernel, numpy's by time.process_time): the disk's
// flush times, which vary widely here, are left out of both. Prints the command's ratio, the
// end-to-end ratio and the command's growth with the sea states.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_program.h"
#include "bench/bench_ratio.h"
#include "bench/wamit_synthetic.h"

#ifndef SHORTTERM_PYTHON3
#define SHORTTERM_PYTHON3 "python3"
#endif
#ifndef SHORTTERM_NUMPY_SCRIPT
#define SHORTTERM_NUMPY_SCRIPT "bench/shortterm_numpy.py"
#endif
#ifndef SHORTTERM_BLAS_DIR
#define SHORTTERM_BLAS_DIR ""
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kHeadings = 73, kPeriods = 120;
constexpr int kSeaStates[] = {1000, 4000};
const char* const kName = "scatter";

fs::path Root() { return fs::temp_directory_path() / ("shortterm_bench_" + std::to_string(getpid())); }

// The synthetic set, written once.
fs::path SetFolder() {
    static const fs::path folder = [] {
        fs::path d = Root() / "set";
        fs::create_directories(d);
        quillane::bench::WamitSynthetic(d, kName, kHeadings, kPeriods);
        return d;
    }();
    return folder;
}

// The command file: the set read, the sea states SEA1 .. SEAn (Tz 4 s on in steps of 0.01 s) and,
// with responses, the short-term responses of every motion at every heading.
std::string Commands(int seastates, bool responses) {
    char range[64];
    std::snprintf(range, sizeof range, "4 %.2f 0.01", 4.0 + 0.01 * (seastates - 1));
    std::string cmd = "FILE READ WAMIT-RESULTS " + SetFolder().string() + "/ " + kName + "\n" +
                      "SELECT DATA-SET COMMON\n"
                      "CREATE WAVE-SPECTRUM SEA 'Scatter' PIERSON-MOSKOWITZ FULL-RANGE " + range + "\n";
    if (responses) {
        cmd += "SELECT DATA-SET BODY1\nCREATE SHORT-TERM-RESPONSE ( ONLY SURGE SWAY HEAVE ROLL PITCH YAW ) ( ONLY";
        for (int h = 0; h < kHeadings; ++h) {
            char d[16];
            std::snprintf(d, sizeof d, " %g", 180.0 * h / (kHeadings - 1));
            cmd += d;
        }
        cmd += " ) SEA 1 " + std::to_string(seastates) + " NONE\n";
    }
    return cmd + "FILE EXIT\n";
}

// One run of the program in a folder of its own (made outside the timing).
void RunProgram(benchmark::State& state, bool responses) {
    const int seastates = static_cast<int>(state.range(0));
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = quillane::bench::FreshFolder(Root() / (responses ? "full" : "prep"));
        const std::string commands = Commands(seastates, responses);
        state.ResumeTiming();
        double cpu = 0;
        ok = ok && quillane::bench::RunCommands(dir, commands, &cpu);
        state.SetIterationTime(cpu);
    }
    if (!ok) state.SkipWithError("the program's run failed (see console.txt under the bench's folder)");
}

void BM_Prepare(benchmark::State& state) { RunProgram(state, false); }
void BM_ShortTerm(benchmark::State& state) { RunProgram(state, true); }

// numpy's own medians of its phases, by the number of sea states; empty output: not measured.
struct NumpyTimes {
    double prep = 0, command = 0, check = 0;
    std::string missing;
};
NumpyTimes numpy[2];

void BM_Numpy(benchmark::State& state) {
    const int seastates = static_cast<int>(state.range(0));
    NumpyTimes& t = numpy[seastates == kSeaStates[0] ? 0 : 1];
    // numpy's BLAS is the program's: the serial OpenBLAS's folder first on the library path.
    const std::string blas = SHORTTERM_BLAS_DIR;
    const std::string command = (blas.empty() ? "" : "LD_LIBRARY_PATH='" + blas + "' ") + "'" SHORTTERM_PYTHON3 "' '" +
                                SHORTTERM_NUMPY_SCRIPT + "' --folder '" + SetFolder().string() + "' --name " + kName +
                                " --seastates " + std::to_string(seastates) + " 2>&1";
    for (auto _ : state) {
        std::string output;
        if (std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose); pipe) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, pipe.get()) != nullptr) output += buf;
        }
        const auto at = output.find("numpy prep_ms=");
        if (at == std::string::npos || std::sscanf(output.c_str() + at, "numpy prep_ms=%lf command_ms=%lf check=%lf",
                                                   &t.prep, &t.command, &t.check) != 3) {
            t.missing = output.empty() ? "no output from " SHORTTERM_PYTHON3 : output.substr(0, output.find('\n'));
            state.SetIterationTime(0);
            continue;
        }
        t.missing.clear();
        state.SetIterationTime((t.prep + t.command) / 1000.0);
    }
}

}  // namespace

BENCHMARK(BM_Prepare)->Arg(kSeaStates[0])->Arg(kSeaStates[1])->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(BM_ShortTerm)->Arg(kSeaStates[0])->Arg(kSeaStates[1])->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(BM_Numpy)->Arg(kSeaStates[0])->Arg(kSeaStates[1])->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        std::printf("\n%-52s %6s %10s %10s %10s %8s\n", "CREATE SHORT-TERM-RESPONSE 6 x 73 / numpy + SQLite",
                    "seas", "program", "numpy", "", "ratio");
        double command_ms[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const int n = kSeaStates[i];
            const std::string arg = "/" + std::to_string(n) + "/iterations:1";
            const double prep = r.time("BM_Prepare" + arg), full = r.time("BM_ShortTerm" + arg);
            command_ms[i] = full - prep;
            if (!numpy[i].missing.empty() || numpy[i].command <= 0) {
                std::printf("%-52s %6d not measured (%s)\n", "numpy", n,
                            numpy[i].missing.empty() ? "not run" : numpy[i].missing.c_str());
                continue;
            }
            if (prep <= 0 || full <= 0) continue;
            std::printf("%-52s %6d %8.0f ms %8.0f ms %10s %8.2f\n", "the command alone (goal <= 2)", n, command_ms[i],
                        numpy[i].command, "", command_ms[i] / numpy[i].command);
            std::printf("%-52s %6d %8.0f ms %8.0f ms %10s %8.2f\n", "end to end: import, spectra, command", n, full,
                        numpy[i].prep + numpy[i].command, "", full / (numpy[i].prep + numpy[i].command));
        }
        if (command_ms[0] > 0 && command_ms[1] > 0)
            std::printf("%-52s %6s %8.2f (linear: %.2f)\n", "the command's growth, 1,000 -> 4,000 sea states", "",
                        command_ms[1] / command_ms[0], static_cast<double>(kSeaStates[1]) / kSeaStates[0]);
        return 0;
    });
    fs::remove_all(Root());
    return rc;
}
