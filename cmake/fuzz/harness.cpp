// cmake/fuzz/harness.cpp: the support every fuzz harness links: throwing stop and exit handlers,
// a scratch folder of its own, and a stand-in for the C library's system() so that an input can
// never run a command on this machine.
#include "cmake/fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane::fuzz {
namespace {

struct HarnessState {
    bool started = false;
    std::filesystem::path scratch;
    int system_calls = 0;
    std::string name;
};
HarnessState state;

void RemoveScratch() {
    std::error_code ec;
    if (!state.scratch.empty()) {
        std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
        std::filesystem::remove_all(state.scratch, ec);
    }
}

}  // namespace

void Start(const char* harness) {
    SetStopHandler([](std::int32_t code) { throw Stopped{code}; });
    SySetExitHandler([](std::int32_t code) { throw Exited{code}; });
    if (state.started) return;
    state.started = true;
    state.name = harness;
    std::error_code ec;
    state.scratch = std::filesystem::temp_directory_path(ec) /
                    ("quillane-fuzz-" + state.name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(state.scratch, ec);
    std::filesystem::create_directories(state.scratch, ec);
    std::filesystem::current_path(state.scratch, ec);
    std::atexit(&RemoveScratch);
}

const std::filesystem::path& Scratch() { return state.scratch; }

std::string WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    return WriteFile(state.scratch / name, bytes);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Finding(const char* what, std::int32_t code) {
    std::fprintf(stderr, "\n*** fuzz harness %s: %s (code %d)\n", state.name.c_str(), what, code);
    std::fflush(stderr);
    std::abort();
}

int SystemCommandsRefused() { return state.system_calls; }

}  // namespace quillane::fuzz

// No input may run a command on this machine: the harness's own system() answers "could not run"
// (the program's services call the C library's system(); the executable's definition wins).
extern "C" int system(const char* command) {
    ++quillane::fuzz::state.system_calls;
    return command == nullptr ? 0 : -1;
}
