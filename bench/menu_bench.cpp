// menu_bench: loads and builds a menu description of 5,000 lines (menus merged by title, dialogs
// reached through copy references, labels, push buttons, final buttons, layout variables), beside
// reading the same file character by character in the same run. Prints the ratio load/read and
// the load time (the goal: well under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_ratio.h"
#include "wendix/items/menutypes.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/items.h"
#include "wendix/services/cmdline.h"

namespace {

// Sets how much text MenuFile() generates. One temporary file feeds both benchmarks: BM_LoadMenu
// builds the item tree from it, BM_ReadFile only counts its newlines, and main divides the first
// time by the second. The count is a lower bound, since whole entries are written.
constexpr int kLines = 5000;

const std::string& MenuFile() {
    // The lambda runs once per process, on the first call; later calls return the stored path. The
    // stream closes as the lambda returns, so the text is complete before a caller can open it.
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "menu_bench.men").string();
        std::ofstream out(p);
        out << "QUILLANE:\n";
        int lines = 1;
        for (int i = 0; lines < kLines; ++i) {
            // Only 20 titles occur, so entries 0, 20, 40 and so on name the same menu and exercise
            // merging.
            out << "MenuBar\n{ PullDownMenu \"Menu" << i % 20 << "\"\n"
                << "  { MenuButton \"Entry " << i << "\" ActTxt \"E" << i << "\" CbkAcc CBKMsgOK Nolog\n"
                << "    RefCopy DialogBox D" << i << "   PosGlob (100,145)\n"
                << "  }\n}\n"
                << "D" << i << ":\n"
                << "{ DialogBox \"Dialog " << i << "\" ActTxt \"D" << i << "\" CbkUpd CBKMsgOK\n"
                << "  { y = 1\n"
                << "    Label \"Text of dialog " << i << "\"   PosLab(1,y)   % a comment\n"
                << "    y = y + htb\n"
                << "    PushButton \"Go\" PosLab(1,y) Tip \"Go on\"\n"
                << "    FinalButtons CbkAcc CBKMsgOK Action (\"OK\",\"Apply\",\"Cancel\")\n"
                << "      PosLab(1, y + 1.4)\n"
                << "  }\n}\n";
            // Each pass writes 16 newlines. Starting from 1, the pass with i = 312 begins at 4993
            // and ends at 5009, giving 313 entries.
            lines += 16;
        }
        return p;
    }();
    return path;
}

void BM_LoadMenu(benchmark::State& state) {
    quillane::SetKnownArg("MENUFILE", MenuFile());
    for (auto _ : state) {
        // The resets and the root creation run with the timer on, so the load time includes them.
        quillane::WdItemsResetForTests();
        quillane::WdMenuTypesResetForTests();
        quillane::WdCreateRoot();
        quillane::WdMenuItem* bar = quillane::WdLoadMenuDescription(quillane::WdMainItem());
        benchmark::DoNotOptimize(bar);
    }
}

void BM_ReadFile(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* f = std::fopen(MenuFile().c_str(), "r");
        long count = 0;
        // c is an int so that EOF stays distinct from every byte value.
        for (int c = std::getc(f); c != EOF; c = std::getc(f)) count += c == '\n';
        std::fclose(f);
        benchmark::DoNotOptimize(count);
    }
}

// The fixed iteration count becomes part of the benchmark's name, so changing it means changing
// the lookup strings in main.
BENCHMARK(BM_LoadMenu)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const double load = times.time("BM_LoadMenu/iterations:10");
        const double base = times.time("BM_ReadFile/iterations:10");
        // Without a positive divisor neither line is printed, not even the load time.
        if (base <= 0) return;
        std::printf("load 5,000 lines / read them:  %.1f\n", load / base);
        std::printf("load 5,000 lines:              %.2f ms (goal: well under 100 ms)\n", load);
    });
}
