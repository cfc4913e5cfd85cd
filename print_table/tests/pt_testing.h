// print_table/tests/pt_testing.h: what both print-table test programs need: a stop that throws,
// the print-window lines captured, and the fixed moment 15-DEC-2026 14:30:45 UTC.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/auxlib/tests/stopped.h"

namespace quillane::pt_testing {

using testsupport::Stopped;
using testsupport::ThrowingStop;

// Lines that reached the print window, without their line ends.
inline std::vector<std::string> screen;
inline void CaptureScreen(const std::string& line) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    screen.push_back(l);
}

// The fixed moment of the golden files, with the process's time zone set to UTC.
inline std::time_t FixedNow() {
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 45;
    return timegm(&t);
}

}  // namespace quillane::pt_testing
