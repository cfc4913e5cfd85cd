// interface_file/obmcon.h: the single-precision machine constants of the interface-file library.
#pragma once

#include <cstdint>

namespace quillane {

// The machine constant with index i from a fixed table: 1 one unit above the smallest positive
// normal value, 2 the value 2^127, 3 the smallest relative spacing 2^-24, 4 the largest relative
// spacing 2^-23, 5 log10 of 2. Callers pass 1 to 5; any other index gives 0.
float OBMCON(std::int32_t i);

}  // namespace quillane
