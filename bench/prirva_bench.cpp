// prirva_bench: PRIRVA of 100 response variables x 36 wave directions x 1,001 frequencies (one
// Froude number) printed portrait to a print file ("FILE") and to a CSV file ("CSVFILE"), each
// beside the table writer alone putting the same rows: the same table declared and started, the
// same cells put row by row with the stop test after each, from values read and converted once
// before the timing. Seven runs of each in a random interleaving; the ratios are of the medians.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/bench_ratio.h"
#include "platform/recio/recio.h"
#include "presentation/tables/tables.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace {

namespace fs = std::filesystem;
using namespace quillane;

constexpr int kVariables = 100, kDirs = 36, kFreqs = 1001;
constexpr int kFileUnit = 21, kCsvUnit = 22;
constexpr float kPi = 3.1415927f;

float Dir(int i) { return 10.0f * static_cast<float>(i); }
std::string Name(int v) { return "RV" + std::to_string(v + 1); }

fs::path Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("quillane_prirva_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// One block as the writer alone prints it: the values PRIRVA puts in columns 4 to 8 with the
// default settings (wave length, real and imaginary parts, amplitude, phase).
struct Block {
    std::string name;
    float direction = 0.0f;
    std::vector<float> cells;   // 5 per row
};

// The model (built once per run), the print destinations, and the rows for the writer alone.
struct Model {
    bench::ScratchModel scratch{"prirva_bench"};
    std::vector<Block> blocks;
    Model() {
        MSGLVL("OFF", 0);
        std::int32_t status = 0;
        PCSETI(14, status);
        DADFIC("PRINT ORIENT", 2, "NORESET", status);
        DACHIC("PRINT ORIENT", 2);
        DACHIC("ABSCISSA AXIS", 3);   // wave length first, as the writer alone prints it
        // Directory 2 with room for every variable (about 45 MB of transfer functions).
        scratch.DataSet(2, 268435456);

        std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs);
        for (int k = 0; k < kFreqs; ++k) w[k] = 0.1f + 0.002f * static_cast<float>(k);
        for (int v = 0; v < kVariables; ++v) {
            std::string type = "BODY-MOTION     ";
            std::int32_t cpx = 1;
            float depth = 0.0f;
            RSTRCC("PUT", Name(v), type, nullptr, cpx, depth, status);
            for (int d = 0; d < kDirs; ++d) {
                const float scale = 1.0f + 0.1f * static_cast<float>(v);
                for (int k = 0; k < kFreqs; ++k) {
                    re[k] = scale / (1.0f + w[k] * w[k]) - 0.01f * static_cast<float>(d);
                    im[k] = scale * w[k] * std::sin(0.1f * static_cast<float>(d + k));
                }
                std::int32_t n = kFreqs;
                RSTRDP(Name(v), Dir(d), 0.0f, n, w.data(), re.data(), im.data(), status);
                Block b{Name(v), Dir(d), {}};
                b.cells.reserve(5 * kFreqs);
                for (int k = 0; k < kFreqs; ++k) {
                    const float amplitude = std::sqrt(re[k] * re[k] + im[k] * im[k]);
                    const float phase = amplitude > 0.0f ? std::atan2(im[k], re[k]) * 180.0f / kPi : 0.0f;
                    b.cells.insert(b.cells.end(), {ABSVAL(3, w[k], 0.0f), re[k], im[k], amplitude, phase});
                }
                blocks.push_back(std::move(b));
            }
        }

        INISET();
        int ps = 0;
        std::int32_t pos = 0;
        PTINIT(29, ps);
        const std::vector<std::string> titles;
        PTPRID("QLSYS", "QUILLANE", "Post-processor", "V1", " ", " ", "01-JAN-2026", 0, titles, ps);
        PTDDST("FILE", kFileUnit, 0, pos, ps);
        PTDDST("SCREEN", 6, 1, pos, ps);
        PTDDST("CSVFILE", kCsvUnit, 2, pos, ps);
    }
};

Model& TheModel() {
    static Model model;
    return model;
}

// Opens the destination anew (portrait: 79 columns, 60 lines) under NAME.
void Open(const char* destination, const std::string& name) {
    int ps = 0;
    std::int32_t pos = 0;
    PTCDST(1, 0, ps);
    PTODST(destination, Folder().string() + "/", name, ps);
    PTSDST(destination, pos, ps);
    PTDSIZ(pos, 60, 79, ps);
}

// Closes the destination; the size of the file written. A file that did not take every line
// (a full disk) fails the run rather than giving a figure of a short file.
std::uintmax_t Close(benchmark::State& state, const char* destination, const std::string& name) {
    const int iostat = PtWriteOutcome();
    int ps = 0;
    PTCDST(1, 0, ps);
    if (iostat != 0 || ps != 0) {
        state.SkipWithError(("writing " + name + " failed: " + std::string(recio::iostat_text(iostat)) +
                             (ps != 0 ? " (close status " + std::to_string(ps) + ")" : ""))
                                .c_str());
    }
    const std::string ext = std::string(destination) == "CSVFILE" ? ".csv" : ".LIS";
    return fs::file_size(Folder() / (name + ext));
}

void Prirva(benchmark::State& state, const char* destination) {
    TheModel();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        Open(destination, "prirva");
        std::int32_t status = 0;
        PRIRVA(1, " ", 0.0f, 0.0f, status);
        for (int v = 0; v < kVariables; ++v)
            for (int d = 0; d < kDirs; ++d) PRIRVA(2, Name(v), Dir(d), 0.0f, status);
        PRIRVA(3, " ", 0.0f, 0.0f, status);
        bytes = Close(state, destination, "prirva");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The writer alone: the table declared and started through the frame as PRIRVA does, then the
// writer's own cell, row and stop routines over the prepared values.
void Writer(benchmark::State& state, const char* destination) {
    const Model& model = TheModel();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        Open(destination, "writer");
        const std::vector<PtColumn> columns = {
            {"Name", "Name of the response variable", "A", 8, 0},
            {"WaveDir", "Global wave direction, in degrees", "F", 7, 2},
            {"Froude", "Froude number", "F", 7, 3},
            {"WaveLen", "Wave length", "F", 8, 3},
            {"RealVal", "Real value of the response variable", "E", 10, 3},
            {"ImagVal", "Imaginary value of the response variable", "E", 10, 3},
            {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
            {"Phase", "Phase angle in degrees", "F", 8, 3},
        };
        const std::string_view titles[] = {"Response Variable"};
        const std::int32_t h = PtStart({"RESVAR", titles, columns});
        PtNomenclature(h);
        PtText(h, std::vector<std::string>{" ", " "});
        PtHeadings(h);
        int st = 0;
        const std::string blank(72, ' ');
        const std::vector<std::string> none;
        for (const Block& b : model.blocks) {
            MAIHDG(none, 0, false, 0);
            SUBHDG(none, 0, false, 0);
            TABHDG(none, 0, 0);
            PTPTXT(h, 1, 1, b.name, st);
            PTPREA(h, 1, 2, b.direction, st);
            PTPREA(h, 1, 3, 0.0f, st);
            for (std::size_t k = 0; k < b.cells.size(); k += 5) {
                for (std::int32_t c = 0; c < 5; ++c) PTPREA(h, 1, 4 + c, b.cells[k + static_cast<std::size_t>(c)], st);
                PTEROW(h, st);
                if (PTSTOP()) break;
            }
            PTTEXT(h, blank, st);
            if (PTSTOP()) break;
        }
        PTCTAB("RESVAR", st);
        bytes = Close(state, destination, "writer");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PrirvaFile(benchmark::State& state) { Prirva(state, "FILE"); }
void BM_WriterFile(benchmark::State& state) { Writer(state, "FILE"); }
void BM_PrirvaCsv(benchmark::State& state) { Prirva(state, "CSVFILE"); }
void BM_WriterCsv(benchmark::State& state) { Writer(state, "CSVFILE"); }

BENCHMARK(BM_PrirvaFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriterFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PrirvaCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriterCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        auto report = [&](const char* what, const char* prirva, const char* writer, const char* a, const char* b) {
            const double tp = r.time(prirva), tw = r.time(writer);
            if (tp <= 0 || tw <= 0) return;
            // The two prints should be the same bytes from the first page on.
            const bool same = fs::exists(Folder() / a) && fs::file_size(Folder() / a) == fs::file_size(Folder() / b);
            std::printf("%-8s PRIRVA %8.1f ms, writer alone %8.1f ms, PRIRVA / writer: %.2f (goal <= 1.5)%s\n", what,
                        tp, tw, tp / tw, same ? "" : "  [file sizes differ]");
        };
        report("FILE", "BM_PrirvaFile/iterations:1", "BM_WriterFile/iterations:1", "prirva.LIS", "writer.LIS");
        report("CSVFILE", "BM_PrirvaCsv/iterations:1", "BM_WriterCsv/iterations:1", "prirva.csv", "writer.csv");
    });
    recio::reset();
    if (!std::getenv("PRIRVA_BENCH_KEEP")) fs::remove_all(Folder());
    return rc;
}
