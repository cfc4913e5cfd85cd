// database/ds/dsmark.h: what a cache over single RECORDs needs to know whether a RECORD it read
// may have changed since, finer than DsChangeCount (database/ds/ds.h), which any store moves.
#pragma once

#include <cstdint>

namespace quillane {

// Where the RECORD at iarec of the current directory lies in memory (brought in when it is
// not), to be handed to DsRecordUnchanged.
struct DsRecordPlace {
    std::int32_t block = -1;     // the frame that begins its block
    std::int32_t granule = -1;   // the stretch of memory holding its first word
};
DsRecordPlace DsRecordWhere(std::int32_t iarec);

// True when, since DsChangeCount() read `since`, nothing may have altered the words of the
// RECORD at `place`: no store into it (the engine's own stores are marked at the RECORD, a
// caller's DSPAGE mark of a changed page at its block), no frame given up or taken (a page
// brought in, a directory opened or closed, a file reopened), the memory not laid out again.
bool DsRecordUnchanged(const DsRecordPlace& place, std::uint64_t since);

}  // namespace quillane
