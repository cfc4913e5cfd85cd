// graphics/vecdrv/postscript/vdwrite.h: the vector-file drivers' byte output: one character per
// word, written in order to a descriptor (0 and 1 are standard output), telling whether every
// byte reached it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillane {

// Writes the low-order byte of each of count words to fd; false when any of them could not be
// written (the rest of the call is dropped then).
bool VdWriteWords(std::int32_t fd, const std::int32_t* words, std::int32_t count);

// The same for bytes held as bytes.
bool VdWriteBytes(std::int32_t fd, const char* bytes, std::size_t count);

}  // namespace quillane
