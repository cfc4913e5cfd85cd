// import/wamit/tests/fuzz/library_start.h: the interface-file library started afresh for one
// conversion (the WAMIT harnesses and the benchmark), with the converter's own state reset too.
#pragma once

#include <cstdint>
#include <filesystem>

#include "import/wamit/wamit.h"
#include "interface_file/library/tests/library_start.h"

namespace quillane::wamit_testing {

inline void StartLibrary(const std::filesystem::path& folder, std::int64_t length) {
    WamitResetForTests();
    ombrix_testing::StartLibrary(folder, length);
}

}  // namespace quillane::wamit_testing
