// support/auxlib/tests/stopped.h: a stop caught in a test. Installed with SetStopHandler,
// ThrowingStop turns PRSTOP's end of the process into an exception that carries the stop's code.
// Shared by the tests, fuzz harnesses and benchmarks of every library; it needs nothing linked.
#pragma once

#include <cstdint>

namespace quillane::testsupport {

struct Stopped {
    std::int32_t code;
};

inline void ThrowingStop(std::int32_t code) { throw Stopped{code}; }

}  // namespace quillane::testsupport
