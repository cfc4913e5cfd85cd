// bench/plot_bench.cpp: PLOT of a small graph (the heave of the cylinder in examples/data at 0
// degrees, one curve over its periods) into SVG files, run by the program in line mode: 1,000 PLOTs
// (each with the SET PLOT FILE that names its file) after one DISPLAY, less the same run without
// them, per PLOT. Beside a plain writer of the same picture: fopen, the same SVG elements (head,
// axes with ticks and numbers, grids, titles, the curve with its markers, legend, frame and title
// block) by fprintf, fclose, per file. The program's runs in CPU time (the disk's flush times
// vary widely here), the writer's alike. The same PLOTs into PostScript files, beside the SVG ones
// and beside writing the bytes of the program's own PostScript file of the graph, fopen, fwrite
// and fclose per file. Each writer again, storing before each file the name its SET PLOT FILE
// gives, as the program keeps that setting: SQLite, one transaction a file with a rollback
// journal and synchronous=FULL (on the disc before the next file, as the program saves every
// command before the next line).
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/bench_ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlots = 1000;   // enough that the PLOTs outweigh the spread of the start-up
const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data" / "wamit" / "cylinder";

fs::path Root() { return fs::temp_directory_path() / ("plot_bench_" + std::to_string(getpid())); }

constexpr const char* kFormats[] = {"SVG", "POSTSCRIPT"};

std::string Commands(int plots, int format = 0) {
    std::string cmd = "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
                      "SELECT DATA-SET BODY1\n"
                      "SET PLOT FORMAT " + std::string(kFormats[format]) + "\n"
                      "DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS FIRST-DIRECTION\n"
                      "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n";
    for (int k = 1; k <= plots; ++k) cmd += "SET PLOT FILE p" + std::to_string(k) + "_ heave\nPLOT\n";
    return cmd + "FILE EXIT\n";
}

// The plot file the program wrote last in dir (the PLOT of number plots), or an empty path.
fs::path LastPlot(const fs::path& dir, int plots) {
    const std::string stem = "p" + std::to_string(plots) + "_heave.";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(stem, 0) == 0) return e.path();
    return {};
}

void Program(benchmark::State& state) {
    const int plots = static_cast<int>(state.range(0)), format = static_cast<int>(state.range(1));
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = quillane::bench::FreshFolder(Root() / "program");
        const std::string commands = Commands(plots, format);
        state.ResumeTiming();
        double cpu = 0;
        ok = ok && quillane::bench::RunCommands(dir, commands, &cpu);
        state.SetIterationTime(cpu);
        ok = ok && (plots == 0 || !LastPlot(dir, plots).empty());
    }
    if (!ok) state.SkipWithError("the program's run failed or wrote no plot file");
}
BENCHMARK(Program)->Args({0, 0})->Args({kPlots, 0})->Args({kPlots, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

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

// One text as the program's SVG holds it: a group placing it, the text element with its font.
void Text(std::FILE* fp, int x, int y, int size, const char* anchor, const char* text) {
    std::fprintf(fp,
                 "<g transform=\"translate(%d,%d)\" >\n<text x=\"0\" y=\"0\" font-family=\"Courier New, Courier\"\n"
                 "font-size=\"%d\"%s\nfill=\"#000000\" >\n%s\n</text>\n</g>\n",
                 x, y, size, anchor, text);
}

// The picture the program draws, element by element: the document head with its background,
// the x title and axis (a line, 6 ticks, 6 numbers), the vertical grid, the y axis (7 ticks and
// numbers) and title, the horizontal grid, the curve through the points with a marker every
// eighth point, the legend with its text and box, the frame, the title block (two texts, a
// line). Paths in relative moves and integer device units, as the program writes them.
void WritePicture(std::FILE* fp, const std::vector<double>& w) {
    std::fprintf(fp, "<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
                     "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                     "<svg width=\"282mm\" height=\"195mm\" version=\"1.1\"\n"
                     "     viewBox=\"0 0 11845 8191\" preserveAspectRatio=\"none\"\n"
                     "     xmlns=\"http://www.w3.org/2000/svg\">\n<title>QUILLANE 7.3-03</title>\n"
                     "<rect x=\"0\" y=\"0\" width=\"11845\" height=\"8191\" fill=\"#ffffff\" />\n"
                     "<g id=\"g1\" stroke-width=\"8.4\">\n</g>\n<g id=\"g2\" stroke-width=\"8.4\">\n");
    Text(fp, 4525, 1162, 153, "", "Amplitude of Response Variable");
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" d=\"M9277 7051h-6485m0 0v74");
    for (int a = 1; a <= 5; ++a) std::fprintf(fp, "m1297 -74v74");
    std::fprintf(fp, "\" />\n");
    char number[16];
    for (int a = 0; a <= 5; ++a) {
        std::snprintf(number, sizeof number, "%d", a);
        Text(fp, 2792 + 1297 * a, 7238, 122, " text-anchor=\"middle\"", number);
    }
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"8,76\" d=\"M2792 1479v5572");
    for (int a = 1; a <= 5; ++a) std::fprintf(fp, "m1297 -5572v5572");
    std::fprintf(fp, "\" />\n");
    Text(fp, 6034, 7500, 153, " text-anchor=\"middle\"", "Angular Frequency (rad/s)");
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" d=\"M2792 1479v5572m0 0h-74");
    for (int a = 1; a <= 6; ++a) std::fprintf(fp, "m74 -929h-74");
    std::fprintf(fp, "\" />\n");
    for (int a = 0; a <= 6; ++a) {
        std::snprintf(number, sizeof number, "%d", a);
        Text(fp, 2700, 7051 - 929 * a, 122, " text-anchor=\"end\"", number);
    }
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"8,76\" d=\"M9277 7051h-6485");
    for (int a = 1; a <= 6; ++a) std::fprintf(fp, "m6485 -929h-6485");
    std::fprintf(fp, "\" />\n");
    Text(fp, 2300, 4265, 153, " text-anchor=\"middle\"", "Amplitude");
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" d=\"");
    int x0 = 0, y0 = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const int x = 2792 + static_cast<int>(1297.0 * w[i]);
        const int y = 7051 - static_cast<int>(5572.0 / (1.0 + 10.0 * (w[i] - 1.0) * (w[i] - 1.0)));
        if (i == 0) std::fprintf(fp, "M%d %d", x, 8191 - y);
        else std::fprintf(fp, "l%d %d", x - x0, y0 - y);
        if (i % 8 == 0) std::fprintf(fp, "m-36 0h72l-36 -63l-36 63m36 0");
        x0 = x;
        y0 = y;
    }
    std::fprintf(fp, "\" />\n");
    Text(fp, 3900, 7800, 122, "", "HEAVE  Dir=0.0");
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" d=\"M3090 7800h746v-227h-1491v227\nh745\" />\n</g>\n");
    std::fprintf(fp, "<g id=\"g3\" stroke-width=\"8.4\">\n<path fill=\"none\" stroke=\"#000000\" "
                     "d=\"M2196 7945h7454v-7454h-7454\nv7454\" />\n");
    Text(fp, 2300, 650, 122, "", "TARVO QUILLANE 7.3-03");
    Text(fp, 9550, 650, 122, " text-anchor=\"end\"", "18 DEC 2026");
    std::fprintf(fp, "<path fill=\"none\" stroke=\"#000000\" d=\"M2196 715h7454\" />\n</g>\n</svg>\n");
}

// The plot-file setting kept as the program keeps it: a table of one row in SQLite, each change
// a transaction of its own, synced at its commit.
class DurableSetting {
public:
    explicit DurableSetting(const fs::path& dir) {
        ok_ = sqlite3_open((dir / "settings.db").c_str(), &db_) == SQLITE_OK &&
              Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL") &&
              Exec("CREATE TABLE setting(name TEXT PRIMARY KEY, value TEXT); INSERT INTO setting VALUES('PLOT FILE', '')") &&
              sqlite3_prepare_v2(db_, "UPDATE setting SET value = ? WHERE name = 'PLOT FILE'", -1, &update_, nullptr) ==
                  SQLITE_OK;
    }
    ~DurableSetting() {
        sqlite3_finalize(update_);
        sqlite3_close(db_);
    }
    DurableSetting(const DurableSetting&) = delete;
    DurableSetting& operator=(const DurableSetting&) = delete;

    bool Put(const std::string& value) {
        ok_ = ok_ && Exec("BEGIN");
        ok_ = ok_ && sqlite3_bind_text(update_, 1, value.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(update_) == SQLITE_DONE;
        if (update_) sqlite3_reset(update_);
        return ok_ = ok_ && Exec("COMMIT");
    }

private:
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    bool ok_ = false;
};

// Writes kPlots files p<k>_heave.<extension> into a new folder by write(fp) (false: it failed),
// each opened, written and closed, as the iteration's CPU time; false when one failed. durable:
// the file's name stored first, as a SET PLOT FILE stores it.
template <class Write>
bool TimedFiles(benchmark::State& state, const char* folder, const char* extension, bool durable, Write write) {
    state.PauseTiming();
    const fs::path dir = quillane::bench::FreshFolder(Root() / folder);
    state.ResumeTiming();
    bool ok = true;
    const std::clock_t start = std::clock();
    {
        std::optional<DurableSetting> setting;
        if (durable) setting.emplace(dir);
        for (int k = 1; k <= kPlots && ok; ++k) {
            const std::string stem = "p" + std::to_string(k) + "_heave";
            ok = !setting || setting->Put(stem);
            std::FILE* fp = ok ? std::fopen((dir / (stem + "." + extension)).c_str(), "w") : nullptr;
            ok = fp != nullptr && write(fp);
            if (fp) ok = std::fclose(fp) == 0 && ok;
        }
    }
    state.SetIterationTime(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    return ok;
}

void PlainWriter(benchmark::State& state) {
    const std::vector<double> w = Frequencies();
    const bool durable = state.range(0) != 0;
    bool ok = !w.empty();
    for (auto _ : state)
        ok = ok && TimedFiles(state, durable ? "durable" : "plain", "svg", durable, [&w](std::FILE* fp) {
                 WritePicture(fp, w);
                 return true;
             });
    if (!ok) state.SkipWithError("no points or a file could not be written");
    state.counters["points"] = static_cast<double>(w.size());
}
BENCHMARK(PlainWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

// The bytes of the program's PostScript file of the graph, made once by a run of one PLOT.
const std::string& PostScriptPicture() {
    static const std::string bytes = [] {
        const fs::path dir = quillane::bench::FreshFolder(Root() / "picture");
        std::string b;
        if (!quillane::bench::RunCommands(dir, Commands(1, 1))) return b;
        const fs::path file = LastPlot(dir, 1);
        if (std::FILE* fp = file.empty() ? nullptr : std::fopen(file.c_str(), "rb")) {
            char chunk[65536];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, fp)) > 0;) b.append(chunk, n);
            std::fclose(fp);
        }
        return b;
    }();
    return bytes;
}

void PlainPostScriptWriter(benchmark::State& state) {
    const std::string& bytes = PostScriptPicture();
    const bool durable = state.range(0) != 0;
    bool ok = !bytes.empty();
    for (auto _ : state)
        ok = ok && TimedFiles(state, durable ? "durableps" : "plainps", "ps", durable, [&bytes](std::FILE* fp) {
                 return std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
             });
    if (!ok) state.SkipWithError("no picture or a file could not be written");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(PlainPostScriptWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        const double with = r.time("Program/" + std::to_string(kPlots) + "/0/iterations:1"),
                     ps = r.time("Program/" + std::to_string(kPlots) + "/1/iterations:1"),
                     without = r.time("Program/0/0/iterations:1");
        const double plain = r.time("PlainWriter/0/iterations:1"), plain_ps = r.time("PlainPostScriptWriter/0/iterations:1"),
                     durable = r.time("PlainWriter/1/iterations:1"),
                     durable_ps = r.time("PlainPostScriptWriter/1/iterations:1");
        if (without <= 0 || with <= without) return 0;
        const double svg_plot = (with - without) / kPlots, ps_plot = (ps - without) / kPlots;
        // A PLOT with the SET PLOT FILE before it, against a writer that stores the file's name as
        // durably (the goal), and against one that stores nothing.
        if (durable > 0)
            std::printf("\nSET PLOT FILE and PLOT / plain SVG writer storing the name as durably (goal <= 2): "
                        "%.3f ms / %.3f ms a plot = %.2f\n",
                        svg_plot, durable / kPlots, svg_plot * kPlots / durable);
        if (ps > without && durable_ps > 0)
            std::printf("SET PLOT FILE and PLOT into PostScript / the file's bytes written plainly, the name stored as "
                        "durably (goal <= 2): %.3f ms / %.3f ms a plot = %.2f\n",
                        ps_plot, durable_ps / kPlots, ps_plot * kPlots / durable_ps);
        if (plain > 0)
            std::printf("SET PLOT FILE and PLOT / plain SVG writer storing nothing: %.3f ms / %.3f ms a plot = %.2f\n",
                        svg_plot, plain / kPlots, svg_plot * kPlots / plain);
        if (ps > without && plain_ps > 0)
            std::printf("SET PLOT FILE and PLOT into PostScript / the file's bytes written plainly, storing nothing: "
                        "%.3f ms / %.3f ms a plot = %.2f; PostScript / SVG PLOT %.2f\n",
                        ps_plot, plain_ps / kPlots, ps_plot * kPlots / plain_ps, ps_plot / svg_plot);
        return 0;
    });
    fs::remove_all(Root());
    return rc;
}
