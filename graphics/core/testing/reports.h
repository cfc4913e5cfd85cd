// graphics/core/testing/reports.h: stops and error reports in graphics tests: a stop handler
// that throws (install it with SetStopHandler), the exit code of a stop inside a call, and the
// error reports sent to a file instead of standard output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane::reports {

using testsupport::Stopped;
using testsupport::ThrowingStop;

// The exit code of a stop inside f, or -1 when f returns.
inline int StopCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const Stopped& s) {
        return s.code;
    }
    return -1;
}

// Opens file anew on unit and makes it the second error unit, which receives the reports;
// false when it cannot be opened.
inline bool SendReportsTo(std::int32_t unit, const std::string& file) {
    recio::OpenOptions options;
    options.file = file;
    options.status = "REPLACE";
    if (recio::open(unit, options) != 0) return false;
    std::int32_t u1 = 5, u2 = unit;
    ERRUNI(1, u1, u2);
    return true;
}

// Closes unit and sends the reports to standard output again.
inline void RestoreReports(std::int32_t unit) {
    recio::close(unit);
    std::int32_t u1 = 5, u2 = 6;
    ERRUNI(1, u1, u2);
}

}  // namespace quillane::reports
