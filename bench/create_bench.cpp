// bench/create_bench.cpp: a command file of CREATE WAVE-SPECTRUM commands, one spectrum each,
// run by the program in line mode as a user runs it (a new model file, the commands, FILE EXIT),
// beside SQLite storing the same spectra with their 1,001 ordinates (computed as a plain program
// computes a JONSWAP spectrum, stored as two arrays of floats as the program stores them), each
// insert in its own transaction (a rollback journal, synced at every commit, as the program
// saves every command before the next one begins), in the same folder. At 1,000, 2,000, 4,000 and 8,000 spectra:
// a command must cost the same however many spectra exist (4x the commands at most 5x the time).
// Both sides are timed in CPU time (the program's as its child's user and system time, SQLite's as
// this process's), so that a machine shared with other work and the waits for the disc weigh the
// same on both.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// The program's run; false unless it ends with exit code 0 (a command it cannot take ends the run
// from a command file with exit code 1). CPU receives the child's user and system time.
bool RunProgram(const fs::path& dir, int count, double& cpu) {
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
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
    cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each iteration in a folder of its own, made outside the timing; STORE(folder, count, cpu) false
// ends the benchmark with the error. The iteration's time is the CPU time STORE reports.
template <class Store>
void Timed(benchmark::State& st, const char* what, Store store) {
    const int count = static_cast<int>(st.range(0));
    bool ok = true;
    for (auto _ : st) {
        const fs::path dir = Folder(what);
        double cpu = 0.0;
        ok = ok && store(dir, count, cpu);
        st.SetIterationTime(cpu);
    }
    if (!ok) st.SkipWithError((std::string(what) + " failed").c_str());
}

void BM_CreateCommands(benchmark::State& st) { Timed(st, "program", RunProgram); }

// The JONSWAP spectrum of Hs 4 m, Tz 8 s, gamma 3.3, sigma 0.07 / 0.09 at 1,001 angular
// frequencies, as a plain program evaluates it (the Pierson-Moskowitz form times the peak
// enhancement, scaled to its Hs).
void Jonswap(std::vector<float>& w, std::vector<float>& s) {
    constexpr int kPoints = 1001;
    constexpr double kHs = 4.0, kTz = 8.0, kGamma = 3.3, kPi = 3.14159265358979;
    const double tp = kTz * 1.2859, wp = 2.0 * kPi / tp;
    w.resize(kPoints);
    s.resize(kPoints);
    double m0 = 0.0;
    std::vector<double> v(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double wi = 0.1 + 2.9 * i / (kPoints - 1);
        const double sigma = wi <= wp ? 0.07 : 0.09, r = (wi - wp) / (sigma * wp);
        v[static_cast<std::size_t>(i)] = std::pow(wi, -5.0) * std::exp(-1.25 * std::pow(wp / wi, 4.0)) *
                                         std::pow(kGamma, std::exp(-0.5 * r * r));
        m0 += v[static_cast<std::size_t>(i)] * 2.9 / (kPoints - 1);
        w[static_cast<std::size_t>(i)] = static_cast<float>(wi);
    }
    const double scale = kHs * kHs / 16.0 / m0;
    for (int i = 0; i < kPoints; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(v[static_cast<std::size_t>(i)] * scale);
}

double ProcessCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

bool SqliteInserts(const fs::path& dir, int count, double& cpu) {
    const double start = ProcessCpu();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((dir / "spectra.db").c_str(), &db) == SQLITE_OK;
    // The program's durability: each command's changes kept as a unit and on the disc before the
    // next command begins (a rollback journal, synced at every commit).
    ok = ok && sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    ok = ok && sqlite3_exec(db,
                            "CREATE TABLE spectrum(name TEXT PRIMARY KEY, text TEXT, kind TEXT, hs REAL, tz REAL, "
                            "gamma REAL, sigma_a REAL, sigma_b REAL, frequencies BLOB, ordinates BLOB)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO spectrum VALUES(?, ?, 'JONSWAP', 4, 8, 3.3, 0.07, 0.09, ?, ?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    std::vector<float> w, s;
    for (int i = 1; ok && i <= count; ++i) {
        const std::string name = "S" + std::to_string(i), text = "Sea " + std::to_string(i);
        Jonswap(w, s);
        const int bytes = static_cast<int>(w.size() * sizeof(float));
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, w.data(), bytes, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, s.data(), bytes, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    cpu = ProcessCpu() - start;
    return ok;
}

void BM_SqliteInserts(benchmark::State& st) { Timed(st, "sqlite", SqliteInserts); }

constexpr int kCounts[] = {1000, 2000, 4000, 8000};

}  // namespace

BENCHMARK(BM_CreateCommands)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_SqliteInserts)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) {
    const int rc = quillane::bench::run_with_ratios(argc, argv, quillane::bench::kInterleaved,
                                                    [](const quillane::bench::RatioReporter& r) {
        std::printf("\n%-44s %8s %10s %10s %8s\n", "CREATE WAVE-SPECTRUM commands / sqlite", "n", "program", "sqlite",
                    "ratio");
        auto program = [&r](int n) { return r.time("BM_CreateCommands/" + std::to_string(n) + "/iterations:1"); };
        auto sqlite = [&r](int n) { return r.time("BM_SqliteInserts/" + std::to_string(n) + "/iterations:1"); };
        for (int n : kCounts)
            if (program(n) > 0 && sqlite(n) > 0)
                std::printf("%-44s %8d %8.0f ms %8.0f ms %8.2f\n", "one spectrum a command (goal <= 2 at 4000)", n,
                            program(n), sqlite(n), program(n) / sqlite(n));
        for (int n : {1000, 2000})
            if (program(n) > 0 && program(4 * n) > 0)
                std::printf("%-44s %5d -> %5d %8.2f\n", "growth for 4x the commands (goal <= 5)", n, 4 * n,
                            program(4 * n) / program(n));
        return 0;
    });
    fs::remove_all(fs::temp_directory_path() / ("create_bench_" + std::to_string(getpid())));
    return rc;
}
