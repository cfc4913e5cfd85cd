// witextw_bench: 10,000 lines of 80 characters appended to the print window with trimming on
// (limit 30000), beside a plain loop that keeps the same text in a string by the same rule (line
// feeds get a carriage return, the old text is cut at the first line feed at or after its middle
// when the limit would be passed). Prints the ratio print window / plain loop (goal: at most 3).
// Each side runs for the library's minimum time, seven times, the repetitions of the two
// interleaved, and the medians are compared: the plain loop takes about a millisecond, and five
// single runs of each on a shared machine gave ratios from 4 to 12.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/win/testhooks.h"
#include "platform/win/win.h"
#include "wendix/windows/witextw.h"

namespace {

constexpr int kLines = 10000;
constexpr std::size_t kLimit = 30000;

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kLines; ++i) {
            std::string l = "line " + std::to_string(i) + " ";
            l.resize(80, static_cast<char>('a' + i % 26));
            v.push_back(l);
        }
        return v;
    }();
    return lines;
}

void BM_PrintWindow(benchmark::State& state) {
    using namespace quillane;
    for (auto _ : state) {
        state.PauseTiming();
        win::ResetForTests();
        WiTextWinResetForTests();
        win::CreateInfo ci;
        ci.class_name = "static";
        ci.style = win::kOverlappedWindow | win::kVisible;
        ci.rect = {0, 0, 600, 350};
        win::Handle main = win::Create(ci);
        WiPrintWinOpen("Bench", main);
        WiPrintWinReset();
        state.ResumeTiming();
        for (const std::string& l : Lines()) WiPrintWinLine(l);
        benchmark::DoNotOptimize(win::Text(WiPrintWin()->edit).size());
    }
}

void BM_PlainLoop(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        for (const std::string& l : Lines()) {
            std::string add;
            add.reserve(l.size() + 2);
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (l[i] == '\n' && (i == 0 || l[i - 1] != '\r')) add += '\r';
                add += l[i];
            }
            add += "\r\n";
            if (text.empty() || add.size() >= kLimit) {
                text = add;
                continue;
            }
            std::size_t cut = 0;
            while (text.size() - cut + add.size() > kLimit) {
                std::size_t middle = cut + (text.size() - cut) / 2;
                std::size_t lf = text.find('\n', middle);
                cut = lf == std::string::npos ? std::max(middle, cut + 1) : lf + 1;
            }
            text.erase(0, cut);
            text += add;
        }
        benchmark::DoNotOptimize(text.size());
    }
}

BENCHMARK(BM_PrintWindow)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved, [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_PlainLoop");
        if (base <= 0) return;
        std::printf("print window / plain loop:  %.2f  (goal <= 3)\n", times.time("BM_PrintWindow") / base);
    });
}
