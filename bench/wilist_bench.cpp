// wilist_bench: list boxes of the window front end, headless. Case 1: a ListBox of 10,000 names
// filled through a mask that keeps half of them (show list: fill, size, select). Case 2: a row
// wider than its column included into a Matrix of 1,000 rows of three columns, so that all 1,001
// lines are rebuilt. Baselines in the same run: a plain loop that builds the same strings into a
// vector. Prints the ratios (goal: at most 4 each).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/wilist.h"

namespace {

using namespace quillane;

// The fixture looks up "Dlg", "One" and "Table" by these exact spellings and uses the results
// without a null test, so a label changed here must be changed there too.
const char* const kMenu =
    "PROG:\n"
    "MenuBar\n{ PullDownMenu \"Tools\" { RefCopy DialogBox Dlg } }\n"
    "Dlg:\n{ DialogBox \"Lists\"\n"
    "  { ListBox \"One\" Ident \"One\" PosLab (1, 1) Height 6\n"
    "    Matrix (\"Table\", \"A\", \"B\", \"C\") Ident (\"As\", \"Bs\", \"Cs\") PosLab (1, 10) Height 6\n"
    "  }\n}\n";

// Plain pointers into the item tree that the menu description creates; nothing here owns or frees
// them.
struct Fixture {
    WdMenuItem* dialog = nullptr;
    WdMenuItem* list = nullptr;
    WdMenuItem* matrix = nullptr;
};

// Depth-first search below from, which is itself not compared. A child is tested before its own
// subtree, and the subtree before the next sibling, so the first match in description order wins.
// A null from gives nullptr.
WdMenuItem* find(WdMenuItem* from, std::string_view label) {
    for (WdMenuItem* c = from ? from->child : nullptr; c; c = c->next) {
        if (c->Label() && *c->Label() == label) return c;
        if (WdMenuItem* f = find(c, label)) return f;
    }
    return nullptr;
}

// Built on the first call and then shared by the benchmarks that need windows. They call it ahead
// of their timing loops, so the setup is not measured, but changes to the items carry over from
// one benchmark to the next.
Fixture& fixture() {
    static Fixture f = [] {
        Fixture x;
        std::int32_t stars = 5, levels = 2;
        MESSAG(6, stars, levels);
        WdCondInit();
        WdSelTypesRegister();
        WdCreateRoot();
        WdSetProgramName(std::string("QUILLANE"));
        AICLBF();
        WdSetItemWindowHook(&WiItemWindowOps);
        // The process id keeps simultaneous runs from overwriting each other's menu file.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("wilist_bench_" + std::to_string(::getpid()) + ".men");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded below.
        std::ofstream(file) << kMenu;
        SetKnownArg("MENUFILE", file.string());
        WdLoadMenuDescription(WdMainItem());
        std::filesystem::remove(file);
        WiStart("QUILLANE", std::string("QUILLANE"));
        WiBuildContents();
        x.dialog = WdDialogFind("Dlg");
        x.list = find(x.dialog, "One");
        x.matrix = find(x.dialog, "Table");
        WiOpenDialog(x.dialog);
        auto& alts = x.list->Data<WdListBoxData>()->list.alternatives;
        // Odd i gives "ODD-1", "ODD-3" up to "ODD-9999", even i gives "EVEN-0" up to "EVEN-9998":
        // 5,000 of each, so the mask "ODD*" keeps half. The value set below is the last entry that
        // passes it.
        for (int i = 0; i < 10000; ++i) alts.push_back((i % 2 ? "ODD-" : "EVEN-") + std::to_string(i));
        x.list->Data<WdListBoxData>()->list.prepared = 1;
        x.list->Data<WdListBoxData>()->list.mask = std::string("ODD*");
        x.list->Data<WdListBoxData>()->value = std::string("ODD-9999");
        return x;
    }();
    return f;
}

void ListFill(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.list->ops.show_list(f.list);
        benchmark::DoNotOptimize(win::ListCount(static_cast<win::Handle>(f.list->window)));
    }
}

// Uses the fixture's own alternatives and mask test, so both sides of the ratio filter the same
// 10,000 strings.
void ListFillBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    const WdListPart& part = f.list->Data<WdListBoxData>()->list;
    for (auto _ : state) {
        std::vector<std::string> shown;
        for (const std::string& e : part.alternatives)
            if (WdListPartMaskTest(part, e)) shown.push_back(e);
        benchmark::DoNotOptimize(shown.data());
    }
}

// Cell (r, c) holds 3r + c, so the last row reads 2997, 2998, 2999. Clearing first undoes the row
// added by the previous iteration; rows must agree with the column lengths.
void set_rows(WdMatrixData& d) {
    for (int c = 0; c < 3; ++c) {
        d.values[c].clear();
        for (int r = 0; r < 1000; ++r) d.values[c].push_back(std::to_string(r * 3 + c));
    }
    d.rows = 1000;
}

// The reset to 1,000 rows and the filling of the three entry fields happen with the clock stopped;
// only the button click is timed.
void MatrixInclude(benchmark::State& state) {
    Fixture& f = fixture();
    auto& d = *f.matrix->Data<WdMatrixData>();
    WdMenuItem* include = WiMatrixButtonItem(f.matrix, kWiMxInclude);
    const win::Handle dialog = static_cast<win::Handle>(f.dialog->window);
    const win::Handle button = static_cast<win::Handle>(include->window);
    for (auto _ : state) {
        state.PauseTiming();
        set_rows(d);
        f.matrix->ops.show_value(f.matrix);
        for (int c = 0; c < 3; ++c)
            win::SetText(static_cast<win::Handle>(d.fields[c]->window), "wider-than-the-column");
        state.ResumeTiming();
        win::Send(dialog, win::kCommand, win::CommandParam(static_cast<int>(win::IdOf(button)), win::kNotifyClicked),
                  static_cast<std::intptr_t>(button));
    }
}

void MatrixIncludeBaseline(benchmark::State& state) {
    WdMatrixData d;
    for (auto _ : state) {
        state.PauseTiming();
        set_rows(d);
        state.ResumeTiming();
        for (int c = 0; c < 3; ++c) d.values[c].push_back("wider-than-the-column");
        ++d.rows;
        std::vector<int> widths;
        // Widths are taken after the append, so the new 21-character text counts beside numbers of
        // at most four digits.
        for (int c = 0; c < 3; ++c) widths.push_back(WiColumnWidth(d.values[c]));
        std::vector<std::string> lines;
        for (int r = 0; r < d.rows; ++r) lines.push_back(WiRowText({d.values[0][r], d.values[1][r], d.values[2][r]}, widths));
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK(ListFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListFillBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(MatrixInclude)->Unit(benchmark::kMicrosecond);
BENCHMARK(MatrixIncludeBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& r) {
        // The names must match the registered benchmarks, as times are looked up by name. Without
        // a positive baseline time no line is printed, which also avoids dividing by zero.
        auto ratio = [&](const char* a, const char* b) {
            const double base = r.time(b);
            if (base > 0) std::printf("%s / %s: %.2f (goal: at most 4)\n", a, b, r.time(a) / base);
        };
        ratio("ListFill", "ListFillBaseline");
        ratio("MatrixInclude", "MatrixIncludeBaseline");
    });
}
