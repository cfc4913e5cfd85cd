// Fuzz harness: one line typed at line mode's prompt (the input's first line), then the end of
// input, on a menu of every item type.
#include "wendix/linemode/tests/fuzz/session.h"

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartSession("linemode_line");
    if (size > 2048 || !fuzz::StaysInScratch(fuzz::Text(data, size))) return 0;
    auto [line, rest] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    fuzz::ConsoleLines() = {std::string(line)};
    fuzz::RunToEndOfInput();
    return 0;
}
