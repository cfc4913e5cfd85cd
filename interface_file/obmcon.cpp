// interface_file/obmcon.cpp: the fixed table of single-precision machine constants.
#include "interface_file/obmcon.h"

#include <bit>

namespace quillane {

float OBMCON(std::int32_t i) {
    static constexpr float kTable[5] = {
        std::bit_cast<float>(0x00800001u),  // 1.1754945E-38
        std::bit_cast<float>(0x7F000000u),  // 2^127 = 1.7014118E+38
        std::bit_cast<float>(0x33800000u),  // 2^-24 = 5.9604645E-08
        std::bit_cast<float>(0x34000000u),  // 2^-23 = 1.1920929E-07
        std::bit_cast<float>(0x3E9A2099u),  // log10 2, as the table holds it (0.30102998)
    };
    if (i < 1 || i > 5) return 0.0f;
    return kTable[i - 1];
}

}  // namespace quillane
