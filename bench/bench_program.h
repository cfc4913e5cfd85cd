// bench/bench_program.h: the program run in line mode on a command file, as a user runs it (a new
// model file, the commands, FILE EXIT), for the benchmarks that time whole commands.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillane::bench {

// Runs QUILLANE_EXE on the commands in dir (its console output into dir/console.txt); false
// unless it ends with exit code 0 (a command it cannot take ends a command-file run with exit
// code 1). cpu: the run's CPU seconds (user and system), which unlike the elapsed time do not
// take in the disk's flush times.
inline bool RunCommands(const std::filesystem::path& dir, const std::string& commands, double* cpu = nullptr) {
    std::ofstream(dir / "run.cmd") << commands;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!freopen("console.txt", "w", stdout) || !freopen("/dev/null", "r", stdin)) _exit(127);
        dup2(fileno(stdout), 2);
        execl(QUILLANE_EXE, QUILLANE_EXE, "-L", "/PREFIX=b_", "/NAME=run", "/STATUS=New", "/COMMAND-FILE=run.cmd",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool ended = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
    if (cpu != nullptr)
        *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new empty folder.
inline std::filesystem::path FreshFolder(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace quillane::bench
