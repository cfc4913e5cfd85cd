// A small reader of metafiles in the binary and character encodings, written from the encoding
// rules alone, for the driver's tests: it splits a file into elements and checks the framing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillane::cgmtest {

struct Element {
    int cls = -1;
    int id = -1;
    std::string params;               // raw parameter bytes
    std::vector<Element> nested;      // defaults replacement
};

// Binary encoding. NO-OPs are counted, not returned. Faults (truncation, padding not 0,
// partitioned lists) go to problems.
std::vector<Element> ReadBinary(const std::string& bytes, std::vector<std::string>& problems,
                                int* noops = nullptr);
// Character encoding, elements ended by a line feed; the separate begin and end of the defaults
// replacement are folded into one element holding the nested ones.
std::vector<Element> ReadCharacter(const std::string& bytes, std::vector<std::string>& problems);

// Parameter decoders.
std::int32_t BinInt(const std::string& p, std::size_t at);   // 16-bit signed
double BinReal(const std::string& p, std::size_t at);        // 32-bit fixed
// Character basic-form numbers in a parameter string: integers, or reals in 1/65536 units.
std::vector<std::int64_t> CharNumbers(const std::string& p);

}  // namespace quillane::cgmtest
