// wendix/windows/tests/witest.h: what the window front end's tests share: the folder of their
// golden files, reading a file whole, and the exception their stop handlers throw.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/auxlib/tests/stopped.h"

namespace quillane::witest {

inline const std::filesystem::path kData = std::filesystem::path(QUILLANE_SOURCE_DIR) / "wendix/windows/tests/data";

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Thrown by a test's stop handler with the stop code.
using testsupport::Stopped;

}  // namespace quillane::witest
