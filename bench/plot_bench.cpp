// bench/plot_bench.cpp: PLOT of a small graph (the heave of the cylinder in examples/data at 0
// degrees, one curve over its periods) into SVG files, run by the program in line mode: 100 PLOTs
// after one DISPLAY, less the same run without them, per PLOT. Beside a plain writer of the same
// points: fopen, an SVG polyline with its axes and title by fprintf, fclose, per file. The
// program's runs in CPU time (the disk's flush times vary widely here), the writer's alike.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/bench_ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlots = 100;
const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data" / "wamit" / "cylinder";

fs::path Root() { return fs::temp_directory_path() / ("plot_bench_" + std::to_string(getpid())); }

std::string Commands(int plots) {
    std::string cmd = "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
                      "SELECT DATA-SET BODY1\n"
                      "SET PLOT FORMAT SVG\n"
                      "DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS FIRST-DIRECTION\n"
                      "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n";
    for (int k = 1; k <= plots; ++k) cmd += "SET PLOT FILE p" + std::to_string(k) + "_ heave\nPLOT\n";
    return cmd + "FILE EXIT\n";
}

void Program(benchmark::State& state) {
    const int plots = static_cast<int>(state.range(0));
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = quillane::bench::FreshFolder(Root() / "program");
        const std::string commands = Commands(plots);
        state.ResumeTiming();
        double cpu = 0;
        ok = ok && quillane::bench::RunCommands(dir, commands, &cpu);
        state.SetIterationTime(cpu);
        ok = ok && (plots == 0 || fs::exists(dir / ("p" + std::to_string(plots) + "_heave.svg")));
    }
    if (!ok) state.SkipWithError("the program's run failed or wrote no plot file");
}
BENCHMARK(Program)->Arg(0)->Arg(kPlots)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

// The graph's points: the cylinder's frequencies (its periods in the motions file), amplitude
// made up; the count is what matters.
std::vector<double> Frequencies() {
    std::set<double> periods;
    if (std::FILE* fp = std::fopen((kCylinder / "cylinder.4").c_str(), "r")) {
        double p = 0;
        char line[512];
        while (std::fgets(line, sizeof line, fp))
            if (std::sscanf(line, "%lf", &p) == 1 && p > 0) periods.insert(p);
        std::fclose(fp);
    }
    std::vector<double> w;
    for (double p : periods) w.push_back(6.283185307 / p);
    return w;
}

void PlainWriter(benchmark::State& state) {
    const std::vector<double> w = Frequencies();
    bool ok = !w.empty();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = quillane::bench::FreshFolder(Root() / "plain");
        state.ResumeTiming();
        const std::clock_t start = std::clock();
        for (int k = 1; k <= kPlots && ok; ++k) {
            std::FILE* fp = std::fopen((dir / ("p" + std::to_string(k) + "_heave.svg")).c_str(), "w");
            if (!fp) {
                ok = false;
                break;
            }
            std::fprintf(fp, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" "
                             "height=\"210mm\" viewBox=\"0 0 29700 21000\">\n");
            std::fprintf(fp, "<text x=\"14850\" y=\"800\">HEAVE  Dir=0.0</text>\n");
            for (int a = 0; a <= 10; ++a)
                std::fprintf(fp, "<line x1=\"%d\" y1=\"19000\" x2=\"%d\" y2=\"18800\"/><text x=\"%d\" y=\"19600\">%.2f</text>\n",
                             2000 + 2500 * a, 2000 + 2500 * a, 2000 + 2500 * a, 0.2 * a);
            std::fprintf(fp, "<polyline fill=\"none\" stroke=\"black\" points=\"");
            for (std::size_t i = 0; i < w.size(); ++i)
                std::fprintf(fp, "%.1f,%.1f ", 2000.0 + 10000.0 * w[i], 19000.0 - 15000.0 / (1.0 + w[i] * w[i]));
            std::fprintf(fp, "\"/>\n</svg>\n");
            ok = std::fclose(fp) == 0;
        }
        state.SetIterationTime(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    if (!ok) state.SkipWithError("no points or a file could not be written");
    state.counters["points"] = static_cast<double>(w.size());
}
BENCHMARK(PlainWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        const double with = r.time("Program/" + std::to_string(kPlots) + "/iterations:1"),
                     without = r.time("Program/0/iterations:1"), plain = r.time("PlainWriter/iterations:1");
        if (with > 0 && without > 0 && plain > 0)
            std::printf("\nPLOT of a small graph / plain SVG writer (goal <= 2): %.3f ms / %.3f ms a plot = %.2f\n",
                        (with - without) / kPlots, plain / kPlots, (with - without) / plain);
        return 0;
    });
    fs::remove_all(Root());
    return rc;
}
