// wendix/buffers/buffers.h: named data buffers of typed keyed values. One buffer is current and
// every entry operation works on it; "DEFAULT" is created by the first operation. A failure
// leaves lines in the message buffer and sets the status record under the module "DATABUF":
// -1 no data with the key, -2 wrong type, -3 illegal index, -4 text truncated, -5 texts of a
// vector truncated, -11 output file not opened, -99 out of memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

enum BfTypeCode : std::uint32_t {
    BF_INT = 1, BF_IVC = 2, BF_REA = 3, BF_RVC = 4, BF_DBL = 5, BF_DVC = 6, BF_TXT = 7, BF_TVC = 8,
};

struct BfBuffer;   // a named buffer (opaque)
struct BfEntry;    // an entry of a buffer (opaque)

// ---------------------------------------------------------------- buffers

BfBuffer* BfAppendBuffer(std::string_view name);   // always a new buffer; nullptr when short
BfBuffer* BfFindBuffer(std::string_view name);     // case-blind name
void BfSelectBuffer(std::string_view name);        // created when missing
void BfSetExactKeys(int flag);                     // of the current buffer
void BfBufClear();
// Dump form to the path (standard output when none); appended when append is non-zero.
void BfBufDump(std::optional<std::string_view> path, int append);
// Buffer text file at the path (standard output when none).
void BfBufWrite(std::optional<std::string_view> path);
std::string BfCurrentName();   // "" when no buffer is current

// ---------------------------------------------------------------- entries

BfEntry* BfAppendEntry(std::string_view key, std::uint32_t type);
BfEntry* BfFindEntry(std::string_view key);
void BfRemoveEntry(std::string_view key);
std::int32_t BfGetNval(std::string_view key);
std::int32_t BfGetTextLength(std::string_view key);
WdText BfGetTypeName(std::string_view key);
// Iteration in list order; false (key and type untouched) at the end.
bool BfFirstEntry(std::string& key, std::uint32_t& type);
bool BfNextEntry(std::string& key, std::uint32_t& type);

// ---------------------------------------------------------------- scalars

void BfPutInt(std::string_view key, std::int32_t value);
void BfPutRea(std::string_view key, double value);   // stored in single precision
void BfPutDbl(std::string_view key, double value);
void BfPutTxt(std::string_view key, const WdText& text);
void BfGetInt(std::string_view key, std::int32_t& value);
void BfGetRea(std::string_view key, float& value);
void BfGetDbl(std::string_view key, double& value);
void BfGetTxt(std::string_view key, WdText& text);
void BfGetTv1(std::string_view key, std::int32_t index, WdText& text);  // index from 0

// ---------------------------------------------------------------- vectors

void BfPutIvc(std::string_view key, std::int32_t count, const std::int32_t* values);
void BfPutRvc(std::string_view key, std::int32_t count, const float* values);
void BfPutDvc(std::string_view key, std::int32_t count, const double* values);
void BfPutTvc(std::string_view key, std::int32_t count, const WdText* texts);
// max_count <= 0: all values from start (from 0). count 0 and values empty when nothing.
void BfGetIvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<std::int32_t>& values);
void BfGetRvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<float>& values);
void BfGetDvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<double>& values);
void BfGetTvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<WdText>& values);

// Removes every buffer (tests).
void BfResetAll();

}  // namespace quillane
