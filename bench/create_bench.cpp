// bench/create_bench.cpp: a command file of CREATE WAVE-SPECTRUM commands, one spectrum each,
// run by the program in line mode as a user runs it (a new model file, the commands, FILE EXIT),
// beside SQLite storing the same spectra as rows, each insert in its own transaction, in the same
// folder. At 500 and 2,000 spectra, so the growth shows: after each creation the dialog's list of
// spectra is read and sorted again.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_ratio.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& what) {
    fs::path d = fs::temp_directory_path() / ("create_bench_" + std::to_string(getpid())) / what;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The spectrum of row i: a JONSWAP spectrum of Hs 4 m and Tz 8 s, as the command gives it.
std::string Command(int i) {
    return "CREATE WAVE-SPECTRUM S" + std::to_string(i) + " 'Sea " + std::to_string(i) +
           "' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09";
}

// The program's run; false unless it ends with exit code 0 (a command it cannot take ends the run
// from a command file with exit code 1).
bool RunProgram(const fs::path& dir, int count) {
    {
        std::ofstream cmd(dir / "create.cmd");
        for (int i = 1; i <= count; ++i) cmd << Command(i) << '\n';
        cmd << "FILE EXIT\n";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!freopen("console.txt", "w", stdout) || !freopen("/dev/null", "r", stdin)) _exit(127);
        dup2(fileno(stdout), 2);
        execl(QUILLANE_EXE, QUILLANE_EXE, "-L", "/PREFIX=b_", "/NAME=create", "/STATUS=New",
              "/COMMAND-FILE=create.cmd", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each iteration in a folder of its own, made outside the timing; STORE(folder, count) false
// ends the benchmark with the error.
template <class Store>
void Timed(benchmark::State& st, const char* what, Store store) {
    const int count = static_cast<int>(st.range(0));
    bool ok = true;
    for (auto _ : st) {
        st.PauseTiming();
        const fs::path dir = Folder(what);
        st.ResumeTiming();
        ok = ok && store(dir, count);
    }
    if (!ok) st.SkipWithError((std::string(what) + " failed").c_str());
}

void BM_CreateCommands(benchmark::State& st) { Timed(st, "program", RunProgram); }

bool SqliteInserts(const fs::path& dir, int count) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((dir / "spectra.db").c_str(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db,
                            "CREATE TABLE spectrum(name TEXT PRIMARY KEY, text TEXT, kind TEXT, hs REAL, tz REAL, "
                            "gamma REAL, sigma_a REAL, sigma_b REAL)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO spectrum VALUES(?, ?, 'JONSWAP', 4, 8, 3.3, 0.07, 0.09)", -1,
                                  &insert, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= count; ++i) {
        const std::string name = "S" + std::to_string(i), text = "Sea " + std::to_string(i);
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

void BM_SqliteInserts(benchmark::State& st) { Timed(st, "sqlite", SqliteInserts); }

constexpr int kCounts[] = {500, 2000};

}  // namespace

BENCHMARK(BM_CreateCommands)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_SqliteInserts)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        std::printf("\n%-44s %8s %10s %10s %8s\n", "CREATE WAVE-SPECTRUM commands / sqlite", "n", "program", "sqlite",
                    "ratio");
        for (int n : kCounts) {
            const std::string arg = "/" + std::to_string(n) + "/iterations:1";
            const double program = r.time("BM_CreateCommands" + arg), sqlite = r.time("BM_SqliteInserts" + arg);
            if (program > 0 && sqlite > 0)
                std::printf("%-44s %8d %8.0f ms %8.0f ms %8.2f\n", "one spectrum a command (goal <= 2)", n, program,
                            sqlite, program / sqlite);
        }
        return 0;
    });
    fs::remove_all(fs::temp_directory_path() / ("create_bench_" + std::to_string(getpid())));
    return rc;
}
