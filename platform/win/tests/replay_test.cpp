// The fuzz corpus of test scripts, replayed: every script ends, headless, without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/tests/fuzz/script_input.h"

namespace quillane::win {
namespace {

TEST(ScriptCorpus, EveryScriptEnds) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(QUILLANE_SOURCE_DIR) / "platform/win/tests/fuzz/corpus/win_script";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string dump = fuzz::RunScriptInput(text.str());
        EXPECT_FALSE(dump.empty() && entry.path().filename() == "basic");
        ++count;
    }
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace quillane::win
