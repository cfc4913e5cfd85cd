// Fuzz harness: a test script from outside, run headless against a small window tree. Every input
// must end (no wait, no hang) and leave no fault behind.
#include <cstddef>
#include <cstdint>

#include "platform/win/tests/fuzz/script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    quillane::win::fuzz::RunScriptInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
