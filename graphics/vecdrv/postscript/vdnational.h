// graphics/vecdrv/postscript/vdnational.h: the national character sets the vector-file drivers
// share: sets 2-11 put other codes in place of twelve characters of the 7-bit code.
#pragma once

#include <cstdint>

namespace quillane {

// The code character set `charset` puts in place of `code`; 0 where it keeps the code (every
// code in sets 0 and 1, and in sets outside 0-11).
std::int32_t VdNationalCode(std::int32_t charset, std::int32_t code);

}  // namespace quillane
