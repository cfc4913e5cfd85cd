/*
 * Runs a test body under a stop handler that throws, so a stop unwinds back here instead of ending
 * the process, and returns its code together with the lines captured from standard output.
 */
#include "support/nalib/tests/stop_capture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane::testing {

namespace {
struct StopSignal {
    std::int32_t code;
};
void throwing_handler(std::int32_t code) { throw StopSignal{code}; }
}  // namespace

CaughtStop run_to_stop(const std::function<void()>& body) {
    CaughtStop result;
    const StopHandler previous = SetStopHandler(throwing_handler);
    // Pushes out earlier buffered records first, so they don't land in the capture.
    recio::flush_all();
    ::testing::internal::CaptureStdout();
    try {
        body();
    } catch (const StopSignal& stop) {
        result.stopped = true;
        result.code = stop.code;
    }
    // Records still buffered must reach standard output before the capture ends, or their lines
    // would be lost.
    recio::flush_all();
    const std::string out = ::testing::internal::GetCapturedStdout();
    SetStopHandler(previous);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
}

}  // namespace quillane::testing
