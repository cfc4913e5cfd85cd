// prndrv_bench: one A4 page at 300 dots per inch with 50 polylines of 1,001 points and 20
// filled areas sent through PRNDRV (one command a call, as the graphics core sends them) and
// written as a document in each form (PostScript, PDF, PNG) into a folder, beside the baseline:
// the finished page's bytes compressed with zlib's compress2 and written with plain write.
// Prints each form's ratio to the baseline (goal: at most 1.5) and the peak memory.
//
// Each form is timed on printouts after a first one, as a program prints: the page's raster (35
// MB at 300 dots per inch) is made for the first printout and kept for the next. The first
// printout of a program, raster made, is timed on its own for PDF and shown without a goal.
// Every run is repeated, the repetitions of all interleaved, and the medians taken: the machines
// this runs on are shared, and single runs of a few pages each varied by half.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/voxa.h"
#include "graphics/devices/windows/prndrv.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/printer.h"
#include "platform/win/win.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

constexpr int kLines = 50;
constexpr int kPoints = 1001;
constexpr int kAreas = 20;

const fs::path& Folder() {
    static const fs::path p = [] {
        fs::path f = fs::temp_directory_path() / ("prndrv_bench_" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return p;
}

void Send(std::initializer_list<std::int32_t> words) {
    std::int32_t* b = VxBuffer();
    b[0] = static_cast<std::int32_t>(words.size());
    std::int32_t i = 1;
    for (std::int32_t w : words) b[i++] = w;
    std::int32_t op = 2;
    PRNDRV(op);
}

void Control(std::int32_t word) {
    VxControl().control_word = word;
    std::int32_t op = 4;
    PRNDRV(op);
}

// A fresh program with the printer set up for FORM.
void Start(const char* form) {
    VxResetForTests();
    win::ResetForTests();
    WsResetForTests();
    WinDriverResetForTests();
    PrinterDriverResetForTests();
    win::ResetPrinterForTests();
    win::SetProfilePath((Folder() / "profile.ini").string());
    std::string error;
    win::WriteProfileString("windows", "device", std::string("bench,") + form + "," + (Folder() / "out").string(), error);
}

// Opens the device (control code 0) and starts a picture.
void Open() {
    fs::create_directories(Folder() / "out");
    VxControl().param.fill(0);
    VxControl().param[2] = 6 * 256 + 2;
    Control(16 * 256);
    Send({10 + 16});   // picture start
}

// The page's drawing; the release (operation 3) writes the document.
void DrawPage() {
    for (int l = 0; l < kLines; ++l) {
        Send({11, 2 + l % 10});
        for (int i = 0; i < kPoints; ++i) {
            const float t = static_cast<float>(i) / (kPoints - 1);
            const float x = 0.02f + 0.95f * t;
            const float y = 0.05f + 0.02f * static_cast<float>(l) + 0.01f * std::sin(40.0f * t + l);
            Send({5 + 16 * (i == 0 ? 0 : 3), VxRealWord(x), VxRealWord(y), 0});
        }
    }
    for (int a = 0; a < kAreas; ++a) {
        const float x0 = 0.05f + 0.045f * static_cast<float>(a), y0 = 1.1f;
        Send({11, 2 + a % 10});
        Send({8 + 16 * 11 + 256});
        Send({5, VxRealWord(x0), VxRealWord(y0), 0});
        Send({5 + 48, VxRealWord(x0 + 0.04f), VxRealWord(y0), 0});
        Send({5 + 48, VxRealWord(x0 + 0.04f), VxRealWord(y0 + 0.2f), 0});
        Send({5 + 48, VxRealWord(x0), VxRealWord(y0 + 0.2f), 0});
        Send({8 + 16 * 11});
    }
}

void Release() {
    std::int32_t op = 3;
    PRNDRV(op);
    fs::remove_all(Folder() / "out");
}

void BM_Print(benchmark::State& state, const char* form) {
    Start(form);
    Open();   // the first printout, untimed: its raster is kept for the next
    DrawPage();
    Release();
    for (auto _ : state) {
        Open();
        DrawPage();
        Release();
    }
}

void BM_FirstPrint(benchmark::State& state, const char* form) {
    for (auto _ : state) {
        state.PauseTiming();
        Start(form);
        state.ResumeTiming();
        Open();
        DrawPage();
        Release();
    }
}

// The finished page as 8-bit RGB, drawn once outside the timing.
const std::vector<unsigned char>& PageBytes() {
    static const std::vector<unsigned char> bytes = [] {
        Start("PNG");
        Open();
        DrawPage();
        const win::Raster& r = *WpPageRaster();
        std::vector<unsigned char> b;
        b.reserve(r.pixels.size() * 3);
        for (std::uint32_t p : r.pixels) {
            b.push_back(static_cast<unsigned char>(p >> 16));
            b.push_back(static_cast<unsigned char>(p >> 8));
            b.push_back(static_cast<unsigned char>(p));
        }
        Release();
        return b;
    }();
    return bytes;
}

void BM_Baseline(benchmark::State& state) {
    const std::vector<unsigned char>& page = PageBytes();
    std::vector<unsigned char> out(compressBound(page.size()));
    const std::string file = (Folder() / "baseline.bin").string();
    for (auto _ : state) {
        uLongf size = out.size();
        compress2(out.data(), &size, page.data(), page.size(), Z_DEFAULT_COMPRESSION);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, out.data(), size) < 0) state.SkipWithError("write failed");
        ::close(fd);
    }
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Print, PostScript, "PostScript")
    ->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Print, PDF, "PDF")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Print, PNG, "PNG")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_FirstPrint, PDF, "PDF")
    ->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_Baseline");
        if (base > 0)
            for (const char* form : {"PostScript", "PDF", "PNG"})
                std::printf("%s / compress2 + write: %.2f (goal: at most 1.5)\n", form,
                            times.time(std::string("BM_Print/") + form) / base);
        if (base > 0)
            std::printf("first PDF printout, raster made / compress2 + write: %.2f\n",
                        times.time("BM_FirstPrint/PDF") / base);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    });
    fs::remove_all(Folder());
    return rc;
}
