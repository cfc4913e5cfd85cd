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
};
State& S();

// Lines of one WAMIT file: every read starts on a new line and skips the rest of the last line
// it touched.
class Lines {
public:
    explicit Lines(std::int32_t unit);
    // 0, recio::kEndOfFile, or a failure after the message naming the file and the line
    // (the caller then issues its own failure message). count: values taken.
    int Read(std::initializer_list<recio::InTarget> targets, std::size_t* count = nullptr);
    // Back to the start of the last line read.
    void Back();
    std::int64_t line() const { return line_; }
    // Records the last read touched.
    std::size_t touched() const { return touched_; }
    const std::string& path() const { return path_; }
private:
    std::int32_t unit_;
    std::int64_t line_ = 0;
    std::size_t touched_ = 0;
    std::string path_;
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
// Field points of a conversion: point numbers are keys of the scratch file's records.
inline constexpr std::int32_t kMaxPoint = 100000;

// Component group of a mode: 1 for modes whose number modulo 6 is 1, 2 or 3, else 2.
inline int Group(std::int32_t mode) {
    const int m = mode % 6;
    return m >= 1 && m <= 3 ? 1 : 2;
}

}  // namespace quillane::wamit
