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
    std::size_t at = 0, size = 0;     // binary: the element's bytes, header to padding
};

// Binary encoding. NO-OPs are counted, not returned; the partitions of a partitioned element
// are joined. Faults (truncation, padding not 0) go to problems.
std::vector<Element> ReadBinary(const std::string& bytes, std::vector<std::string>& problems,
                                int* noops = nullptr);
// Character encoding, elements ended by a line feed; the separate begin and end of the defaults
// replacement are folded into one element holding the nested ones.
std::vector<Element> ReadCharacter(const std::string& bytes, std::vector<std::string>& problems);

// Clear-text encoding: an element is its name line, its parameter lines (kept in params, each
// ended by a line feed) and the " ;" line. Names of the drawing elements give class and id;
// others keep -1.
std::vector<Element> ReadClearText(const std::string& text, std::vector<std::string>& problems);

// The parameters of a picture-body element as numbers, whatever the encoding (2 character,
// 3 binary, 4 clear text): reals as reals (character-encoded point lists summed from their
// displacements), integers, colours as three numbers, interior styles as their enumerated
// values, the final flag of TEXT as 1; the encoding's own extra fields (local colour
// precision, cell representation mode) left out. A string goes to text.
struct Decoded {
    std::vector<double> values;
    std::string text;
};
Decoded Decode(const Element& e, int encoding);

// Parameter decoders.
std::int32_t BinInt(const std::string& p, std::size_t at);   // 16-bit signed
double BinReal(const std::string& p, std::size_t at);        // 32-bit fixed
// Character basic-form numbers in a parameter string: integers, or reals in 1/65536 units.
std::vector<std::int64_t> CharNumbers(const std::string& p);

}  // namespace quillane::cgmtest
