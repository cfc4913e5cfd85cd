// cmake/fuzz/harness.h: what every fuzz harness shares: the stop and exit handlers that throw,
// a scratch folder of its own, the verdict on a stop, and the entry points a harness defines.
//
// A harness defines LLVMFuzzerTestOneInput (one input, any bytes) and, where its reader takes
// files that the project's own writers make, QuillaneFuzzSeeds (writes small valid files into a
// folder; the replayer and scripts/fuzz add them to the corpus).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/auxlib/tests/stopped.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void QuillaneFuzzSeeds(const char* dir) __attribute__((weak));

namespace quillane::fuzz {

// What PRSTOP's handler throws in a harness.
using testsupport::Stopped;
// What SYEXIT's handler throws in a harness.
struct Exited {
    std::int32_t code;
};

// Installs both throwing handlers, makes this process's scratch folder and moves into it (files a
// reader leaves behind land there, and it is removed at exit). Call at the top of every input; the
// work is done once.
void Start(const char* harness);
const std::filesystem::path& Scratch();

// Writes the bytes to a file in the scratch folder; returns its full path.
std::string WriteScratch(const std::string& name, std::string_view bytes);
std::string WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

// A stop or exit where the reader should have answered with a status: reported, then the process
// aborts so that the fuzzer keeps the input.
[[noreturn]] void Finding(const char* what, std::int32_t code);

// The input as text, and split into the text before the first line feed and the rest.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::pair<std::string_view, std::string_view> SplitFirstLine(std::string_view text) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {text, {}};
    return {text.substr(0, nl), text.substr(nl + 1)};
}

// Counts how many times a system command was asked for; harnesses never run one.
int SystemCommandsRefused();

}  // namespace quillane::fuzz
