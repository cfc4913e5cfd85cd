// A stop of the program, caught: the stop handler throws instead of exiting, and the records
// written to unit 6 meanwhile are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillane::testing {

struct CaughtStop {
    bool stopped = false;
    std::int32_t code = 0;
    std::vector<std::string> lines;   // the records written to unit 6
};

// Runs body with a throwing stop handler and standard output captured.
CaughtStop run_to_stop(const std::function<void()>& body);

}  // namespace quillane::testing
