// database/ds/dsmark.h: what a cache over single RECORDs needs to know whether a RECORD it read
// may have changed since, finer than DsChangeCount (database/ds/ds.h), which any store moves.
#pragma once

#include <cstdint>

namespace quillane {

// The block in memory that holds the RECORD at iarec of the current directory (brought in when
// it is not), to be handed to DsRecordUnchanged.
std::int32_t DsRecordBlock(std::int32_t iarec);

// True when, since DsChangeCount() read `since`, nothing may have altered the words of the
// block DsRecordBlock gave: no store into it, no frame given up or taken (a page brought in,
// a directory opened or closed, a file reopened), the memory not laid out again.
bool DsRecordUnchanged(std::int32_t block, std::uint64_t since);

}  // namespace quillane
