// shell/results/rselement.h: matrix element codes, one rule for the dialogs, the graphs and the
// tables (defined in rsmatrix.cpp).
#pragma once

#include <cstdint>

namespace quillane {

// Element (row i, column j) of a matrix of n modes is 10 i + j up to 6 modes and 100 i + j from 7.
std::int32_t RsElementCode(std::int32_t modes, std::int32_t row, std::int32_t column);
// The row and column a code names; false when either lies outside 1..modes (row and column are
// set all the same, so a message can name them).
bool RsElementOf(std::int32_t modes, std::int32_t code, std::int32_t& row, std::int32_t& column);

}  // namespace quillane
