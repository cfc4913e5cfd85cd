// import/wamit/wamitint.h: what the files of the WAMIT conversion share: the conversion's state
// (lists and scaling parameters), line reading with the line number for messages, and the
// three-line failure message of the writers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio/recio.h"

namespace quillane::wamit {

struct State {
    std::vector<float> directions;    // radians, in order of first appearance
    std::vector<float> frequencies;   // rad/s, in order of first appearance
    float density = 0.0f, length = 0.0f, amplitude = 0.0f, gravity = 0.0f, volume = 0.0f;
    float initialised = 0.0f;
    // The lists in ascending order with their positions (from 1), for the matching; built
    // again whenever the lists may have changed (stale set).
    struct Sorted {
        std::vector<float> values;
        std::vector<std::int32_t> positions;
    } sorted_directions, sorted_frequencies;
    bool stale = true;
};
State& S();

// Lines of one WAMIT file, one line a read: blank lines are passed over; a line is refused,
// with a message naming the file and the line, when a value does not read as its target, when
// it holds fewer values than the read needs, when a number is not finite (or does not fit a
// single-precision real), when it holds anything after the values the read takes, and when
// it is the file's last line without a line end (its last number may be cut).
class Lines {
public:
    explicit Lines(std::int32_t unit);
    // 0, recio::kEndOfFile, or a positive status after the message (the caller then issues its
    // own failure message). minimum: the values the line must hold (0: every target).
    // count: values taken.
    int Read(std::initializer_list<recio::InTarget> targets, std::size_t* count = nullptr,
             std::size_t minimum = 0);
    std::int64_t line() const { return line_; }
    const std::string& path() const { return path_; }
    // The refusal of the line read last: text with a field for the line number ("$$$$$$$$$$"),
    // then the file; returns the positive status.
    int Refuse(std::string_view text);
private:
    std::int32_t unit_;
    std::int64_t line_ = 0;
    std::string path_;
    bool ends_with_line_end_ = true;
    bool primed_ = false;
    int ahead_status_ = 0;
    std::string ahead_;
    std::vector<recio::InTarget> all_;   // the targets of a read and one for trailing text
};

// "Error detected when transferring", what, "The operation has been aborted." at severity 2;
// the second form also sets the writer's status to -1.
void Aborted(std::string_view what);
void Aborted(std::string_view what, std::int32_t& status);
// One message per file for lines whose mode (or point) number lies outside 1..limit: said on
// the first such line.
class ModeGuard {
public:
    explicit ModeGuard(const Lines& lines, std::string_view what = "mode", std::int32_t limit = 300)
        : lines_(lines), what_(what), limit_(limit) {}
    // True when the number can be used; false (and the message, once) when not.
    bool Use(std::int32_t number);
private:
    const Lines& lines_;
    std::string_view what_;
    std::int32_t limit_;
    bool said_ = false;
};
// One message per file for lines whose period is not above 0 (WAMIT's marks of the infinite
// (-1) and zero (0) frequency), which every file but ".1" passes over.
class LimitGuard {
public:
    explicit LimitGuard(const Lines& lines) : lines_(lines) {}
    // True when the period is a limit mark (and the message, once).
    bool Limit(float period);
private:
    const Lines& lines_;
    bool said_ = false;
};
// Field points of a conversion: point numbers are keys of the scratch file's records.
inline constexpr std::int32_t kMaxPoint = 100000;

// Component group of a mode: 1 for modes whose number modulo 6 is 1, 2 or 3, else 2.
inline int Group(std::int32_t mode) {
    const int m = mode % 6;
    return m >= 1 && m <= 3 ? 1 : 2;
}

}  // namespace quillane::wamit
