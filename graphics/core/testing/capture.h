// graphics/core/testing/capture.h: a driver for tests, installable under any driver number
// (VxInstallDriver(n, capture::CAPDRV)). Every call adds one line to the log, prefixed with the
// current driver number in brackets:
//   prepare | release
//   execute <opcode>/<sub-type>/<value> [: operands]   (opcode 4 and 5 operands as reals)
//   execute empty                                      (the driver inquiry's empty command)
//   control <code>/<value> status <s> [params p1 .. last non-zero (codes 64, 65, 66, 74)]
//           [address]
// It answers what the test sets for that driver number.
// DROPDRV is the same driver without the log, for benchmarks: it answers the control requests
// as CAPDRV does (and signals error_on_release) but throws every command away unanswered.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillane::capture {

struct Answers {
    std::int32_t device_class = 0;
    std::int32_t text_caps = 0;
    std::int32_t area_caps = 1;
    std::vector<std::int32_t> describe_words;   // integer description words 1..
    std::vector<float> describe_reals;          // reals 1.. (the rest are left as the kernel set them)
    std::map<std::int32_t, std::int32_t> status_by_code;   // control code -> driver status
    std::map<int, std::int32_t> answer_for_command;        // n-th non-empty command -> answer word
    std::optional<std::array<float, 4>> baseline;          // parameters 1..4 of code 74
    std::int32_t error_on_release = 0;          // a graphics error code signalled on release
};

void CAPDRV(std::int32_t& operation);
void DROPDRV(std::int32_t& operation);
// Answers for a driver number (created with the defaults on first use).
Answers& For(std::int32_t driver_number);
// Forgets the log, the answers and the command counts.
void Reset();
// A line of the test's own, to mark a step in the log.
void Note(const std::string& line);
const std::vector<std::string>& Log();
std::string Text();   // the log, one line per entry, each ended by a line feed
// The log lines from position mark on, without the driver prefix; mark moves to the end.
std::vector<std::string> Since(std::size_t& mark);

}  // namespace quillane::capture
