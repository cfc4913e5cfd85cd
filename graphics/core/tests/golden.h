// graphics/core/tests/golden.h: golden-file comparison of captured driver logs, shared by the
// graphics tests (QUILLANE_UPDATE_GOLDEN=1 writes the files anew).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillane::coretest {

// The golden file name in folder (relative to the project root).
inline void ExpectGoldenIn(const std::string& folder, const std::string& name,
                           const std::string& actual) {
    const std::filesystem::path path = std::filesystem::path(QUILLANE_SOURCE_DIR) / folder / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path) << actual;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "golden file " << name;
}

inline void ExpectGolden(const std::string& name, const std::string& actual) {
    ExpectGoldenIn("graphics/core/tests/data", name, actual);
}

// The lines, each ended by a newline.
inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

}  // namespace quillane::coretest
