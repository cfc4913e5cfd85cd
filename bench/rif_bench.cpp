// bench/rif_bench.cpp: FILE READ of synthetic results interface files (KIN) of 36 and 360 headings x
// 100 frequencies, 6 modes and N panels (excitation forces, motions, panel pressures, and the
// second-order forces of one heading pair over all 100 x 100 frequency pairs) into a new model
// file, beside reading the same records with GRES73 alone; prints the ratio and the peak memory
// of the second-order work data. QUILLANE_RIF_BENCH_PANELS sets the panel count: 100 by default,
// since the interface-file library's KIN file of three-key panel records grows much faster than
// its records (500 panels passed 14 GB while being written; 2000 filled the disk at 54 GB).
//
// Then the import of a plain first-order file, one body with mass, restoring, added mass and damping
// per frequency, forces and motions, written as KIF, KIU and KIN in key order through tables of
// the import's own sizes (so that the records grow them), at 36 headings x 250 / 1,000
// frequencies (the most a heading may have less one) and 360 headings x 25 / 100 frequencies,
// beside a plain C parse of the KIF text storing every record in SQLite in one transaction. CPU
// time of the process.
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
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
#include "platform/recio/recio.h"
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

// The gravity and density, and one body of kModes modes.
bool PutBody() {
    std::vector<float> wbody = {1, 100.0f};
    for (int k = 4; k <= 32; ++k) wbody.push_back(1.0f);
    wbody.push_back(kModes);
    return Put("WGLOBDEF", {9.81f, 1025.0f, 0, 0}) && Put("WBODCON", {1, 1, 1, 1, 1, 0}) && Put("WBODY", wbody);
}

// The forces and the motions of reference r, frequency number f.
bool PutForcesAndMotions(float r, int f) {
    std::vector<float> ex = {1, r, 0}, mo = {1, r, 1};
    for (int j = 1; j <= kModes; ++j) {
        ex.push_back(static_cast<float>(j * f));
        mo.push_back(static_cast<float>(j));
        mo.push_back(static_cast<float>(-f));
    }
    return Put("W1EXFORC", ex) && Put("W1MOTION", mo);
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
    bool ok = PutBody();
    for (int h = 1; h <= heading_count; ++h)
        for (int f = 1; f <= kFrequencies; ++f) {
            const float r = static_cast<float>(Ref(h, f));
            ok = ok && Put("WDRESREF", {r, 1, 2, 1, static_cast<float>(h), 6.2831853f * static_cast<float>(h - 1) / static_cast<float>(heading_count), 2,
                                        static_cast<float>(f), 0.05f * static_cast<float>(f)});
            ok = ok && PutForcesAndMotions(r, f);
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

// ---------------------------------------------------------------- import of a first-order file

constexpr std::int32_t kSeqUnit = 15;
constexpr const char* kKinds[] = {"KIF", "KIU", "KIN"};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string ImportName(int headings, int frequencies) {
    return "imp" + std::to_string(headings) + "x" + std::to_string(frequencies);
}

// One body: mass and restoring once, added mass and damping per frequency, a reference, the
// forces and the motions per heading and frequency; the tables declared at the import's sizes.
bool WriteImportFile(const char* kind, int headings, int frequencies) {
    std::int32_t st = 0, none = 0;
    const std::string k(kind), name = ImportName(headings, frequencies);
    if (k == "KIN") {
        std::string status = "NEW";
        OPEN73(1, "", name, ".KIN", status);
        std::int32_t out = 1;
        OBCDIR(none, "DEFAULT", out, "OMBRIX", 0, st);
    } else {
        recio::OpenOptions o;
        o.file = name + "." + k;
        o.status = "REPLACE";
        o.form = k == "KIF" ? "FORMATTED" : "UNFORMATTED";
        if (recio::open(kSeqUnit, o) != 0) return false;
        std::int32_t out = kSeqUnit;
        OBCDIR(none, "DEFAULT", out, o.form, 0, st);
        std::vector<float> size = {2, 1000};
        std::int32_t n = 2;
        PRES73("IRECSIZE", 2, size.data(), n, st);
    }
    RIFDEF(st);
    if (st < 0) return false;
    bool ok = PutBody();
    int matrix = 0;
    auto put_matrix = [&](float ref, int code, float scale) {
        std::vector<float> w = {static_cast<float>(++matrix), 1, 1, ref, static_cast<float>(code)};
        for (int e = 0; e < kModes * kModes; ++e) w.push_back(scale + static_cast<float>(e));
        return Put("W1MATRIX", w);
    };
    ok = ok && put_matrix(0, 11, 1000) && put_matrix(0, 31, 7);
    for (int h = 1; h <= headings && ok; ++h)
        for (int f = 1; f <= frequencies && ok; ++f) {
            const float r = static_cast<float>((h - 1) * frequencies + f);
            ok = Put("WDRESREF", {r, 1, 2, 1, static_cast<float>(h),
                                  6.2831853f * static_cast<float>(h - 1) / static_cast<float>(headings), 2,
                                  static_cast<float>(f), 0.05f + 0.002f * static_cast<float>(f)});
            if (h == 1) ok = ok && put_matrix(r, 12, 200.0f + static_cast<float>(f)) && put_matrix(r, 21, 10.0f + static_cast<float>(f));
            ok = ok && PutForcesAndMotions(r, f);
        }
    if (k == "KIN") {
        CLOS73(0, st);
        return ok && st == 0;
    }
    std::vector<float> end = {0};
    std::int32_t n = 1;
    PRES73("IEND", 1, end.data(), n, st);
    std::int32_t f = -kSeqUnit;
    OBCDIR(none, "DEFAULT", f, k == "KIF" ? "FORMATTED" : "UNFORMATTED", 0, st);
    recio::close(kSeqUnit);
    ObLibraryResetForTests();
    return ok;
}

// FILE READ of the file; its CPU time as the iteration's time.
void BM_Import(benchmark::State& state) {
    const char* kind = kKinds[state.range(0)];
    const int headings = static_cast<int>(state.range(1)), frequencies = static_cast<int>(state.range(2));
    for (auto _ : state) {
        Fresh();
        if (!Start()) return state.SkipWithError("the session did not start");
        std::int32_t st = 0, status = -1;
        XSPTXT("Format", kind, st);
        XSPTXT("Prefix", "", st);
        XSPTXT("Name", ImportName(headings, frequencies), st);
        const double t0 = CpuSeconds();
        PCREAD("Fil+Rea+Acc", status);
        state.SetIterationTime(CpuSeconds() - t0);
        End();
        if (status != 0) return state.SkipWithError("FILE READ failed");
    }
}

// A plain reader of the KIF text: a record is a line with its name in columns 1 to 8 and the
// lines below it with blank names, each holding values in fields of 16 columns; every record is
// stored as one row (its name and its values) in one transaction.
void BM_ParseAndStore(benchmark::State& state) {
    const int headings = static_cast<int>(state.range(0)), frequencies = static_cast<int>(state.range(1));
    const std::string file = ImportName(headings, frequencies) + ".KIF";
    for (auto _ : state) {
        std::remove("plain.db");
        const double t0 = CpuSeconds();
        sqlite3* db = nullptr;
        bool ok = sqlite3_open("plain.db", &db) == SQLITE_OK &&
                  sqlite3_exec(db, "CREATE TABLE record(type TEXT, words BLOB); BEGIN", nullptr, nullptr, nullptr) ==
                      SQLITE_OK;
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO record VALUES(?, ?)", -1, &insert, nullptr) == SQLITE_OK;
        std::FILE* in = std::fopen(file.c_str(), "r");
        ok = ok && in != nullptr;
        std::string type;
        std::vector<float> words;
        std::int64_t records = 0;
        auto store = [&] {
            if (type.empty()) return;
            sqlite3_bind_text(insert, 1, type.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, words.data(), static_cast<int>(words.size() * sizeof(float)), SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            ++records;
        };
        char line[512];
        while (ok && std::fgets(line, sizeof line, in)) {
            const std::size_t len = std::strcspn(line, "\r\n");
            line[len] = 0;
            if (len >= 8 && std::strncmp(line, "        ", 8) != 0) {
                store();
                type.assign(line, 8);
                words.clear();
            }
            for (std::size_t at = 8; at < len; at += 16) {
                char field[17] = {};
                std::memcpy(field, line + at, std::min<std::size_t>(16, len - at));
                char* end = nullptr;
                const float v = std::strtof(field, &end);
                if (end != field) words.push_back(v);
            }
        }
        store();
        if (in) std::fclose(in);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.SetIterationTime(CpuSeconds() - t0);
        state.counters["records"] = static_cast<double>(records);
        if (!ok) return state.SkipWithError("the plain store failed");
    }
}

struct ImportSize {
    int headings, frequencies;
};
constexpr ImportSize kImportSizes[] = {{36, 250}, {36, 1001}, {360, 25}, {360, 100}};

}  // namespace

BENCHMARK(BM_FileRead)->Arg(36)->Arg(kWideHeadings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gres73Alone)->Arg(36)->Arg(kWideHeadings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->ArgsProduct({{0, 1, 2}, {36}, {250, 1001}})
    ->ArgsProduct({{0, 1, 2}, {360}, {25, 100}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndStore)
    ->Args({36, 250})
    ->Args({36, 1001})
    ->Args({360, 25})
    ->Args({360, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    for (const ImportSize& z : kImportSizes)
        for (const char* kind : kKinds) {
            Fresh();
            made = made && Start() && WriteImportFile(kind, z.headings, z.frequencies);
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
            for (int kind = 0; kind < 3; ++kind)
                for (int pair = 0; pair < 2; ++pair) {
                    const ImportSize small = kImportSizes[2 * pair], large = kImportSizes[2 * pair + 1];
                    double ratio[2] = {0, 0}, time[2] = {0, 0};
                    for (int big = 0; big < 2; ++big) {
                        const ImportSize z = big ? large : small;
                        const std::string args = std::to_string(z.headings) + "/" + std::to_string(z.frequencies) +
                                                 "/iterations:1/manual_time";
                        time[big] = runs.time("BM_Import/" + std::to_string(kind) + "/" + args);
                        const double plain = runs.time("BM_ParseAndStore/" + args);
                        ratio[big] = plain > 0 ? time[big] / plain : 0;
                    }
                    if (time[0] > 0 && time[1] > 0)
                        std::printf("%s import of %d headings x %d / %d frequencies: %.0f / %.0f ms CPU; ratio to a "
                                    "plain parse and store %.2f / %.2f; growth %.2f for 4x the records\n",
                                    kKinds[kind], small.headings, small.frequencies, large.frequencies, time[0],
                                    time[1], ratio[0], ratio[1], time[1] / time[0]);
                }
        });
    } else {
        std::fprintf(stderr, "rif_bench: the interface file could not be written\n");
    }
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    return rc;
}
