// bench/bench_program.h: the program run in line mode on a command file, as a user runs it (a new
// model file, the commands, FILE EXIT), for the benchmarks that time whole commands.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillane::bench {

// Runs QUILLANE_EXE on the commands in dir (its console output into dir/console.txt); false
// unless it ends with exit code 0 (a command it cannot take ends a command-file run with exit
// code 1).
inline bool RunCommands(const std::filesystem::path& dir, const std::string& commands) {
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
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new empty folder.
inline std::filesystem::path FreshFolder(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace quillane::bench
