// import/rif/rifint.h: what the import's files share: the record buffer, the rounding of a
// stored real to an integer, record reads by key, the presence of a record type, the names of
// the transfer functions, and the second-order work data that the body transfer prepares for
// the second-order transfer.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillane::rif {

// Words of the record buffer (the work area of FILE READ).
inline constexpr std::int32_t kBufferWords = 100000;

// The nearest integer of a stored real, halves away from zero; `fallback` for a value that is
// not a number or lies outside the integer range.
std::int32_t Nint(float value, std::int32_t fallback = 0);
std::string Fixed(std::string_view text, std::size_t n);
std::string_view Trim(std::string_view text);
// The integer written left-justified without blanks, cut to its leading `room` digits.
std::string Digits(std::int64_t value, std::size_t room = 11);

// One record as read: word k (from 1) is At(k); words past those delivered read as 0.
struct Record {
    std::vector<float> words;
    std::int32_t count = 0;   // words delivered
    float At(std::int32_t k) const { return k >= 1 && k <= count ? words[static_cast<std::size_t>(k - 1)] : 0.0f; }
    std::int32_t Int(std::int32_t k) const { return Nint(At(k)); }
};
// Reads the record of the type at the key indices into the record (capacity words). True when
// it was read: status 0, or 7304 (cut to the capacity) when `cut_ok`.
bool ReadRecord(std::string_view type, std::initializer_list<std::int32_t> keys, Record& record,
                std::int32_t capacity = kBufferWords, bool cut_ok = true);
// The number of records of the type on the input file (0 when it has none or the inquiry
// fails); extent receives the largest first key index.
std::int32_t RecordCount(std::string_view type, std::int32_t* extent = nullptr);

// The name, description and quantity of one transfer function.
struct Named {
    std::string name, text, quantity;
};
// Excitation force (column 2) and motion (column 3) of mode j, j from 1.
Named ExcitationName(std::int32_t j);
Named MotionName(std::int32_t j);

// The second-order work data of the body being transferred.
struct SecondOrder {
    bool ready = false;
    std::vector<float> headings;      // degrees, file order
    std::vector<float> frequencies;   // rad/s, those of the last heading read
    // WDRESREF record number -> first heading, second heading, first frequency, second frequency.
    std::unordered_map<std::int32_t, std::array<std::int32_t, 4>> references;
};
SecondOrder& Work2();
// Releases the second-order work data.
void ReleaseSecondOrder();
// Builds the reference table from the WDRESREF records (key indices 1..extent): status 0, -10
// for a heading or frequency number outside the lists, or the library status that stopped.
void RIFQIX(std::int32_t extent, std::int32_t& status);
// The most frequencies the second-order lists can take (n x n entries each, at most 40000).
inline constexpr std::int32_t kMaxSecondOrderFrequencies = 200;
// Narrows the second-order frequency list to the frequencies the reference table names (in the
// list's order) and renumbers the table to match; false (nothing changed) when they are more
// than kMaxSecondOrderFrequencies.
bool CompactSecondOrderGrid();

}  // namespace quillane::rif
