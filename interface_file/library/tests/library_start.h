// interface_file/library/tests/library_start.h: the interface-file library started afresh, as a
// test, harness or benchmark needs it before each input: every layer reset, the print unit on a
// file of the given folder, the storage system with the given length and words a record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/messag/messag.h"

namespace quillane::ombrix_testing {

inline constexpr int kPrintUnit = 7;

// A `length` or `words_per_record` of 0 keeps the storage system's own. Returns the print file's
// open status where it is not 0, else the storage system's start error.
inline std::int32_t StartLibrary(const std::filesystem::path& folder, std::int64_t length,
                         std::int64_t words_per_record = 0) {
    recio::reset();
    DhsResetForTests();
    ToolkitResetForTests();
    ObLibraryResetForTests();
    DhsSetLineWriter([](std::string_view) {});
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
    recio::OpenOptions o;
    o.file = (folder / "print.log").string();
    o.status = "REPLACE";
    const int opened = recio::open(kPrintUnit, o);
    if (length != 0) IDHS00("LENGT", length, 1);
    if (words_per_record != 0) IDHS00("NWR", words_per_record, 1);
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[2] = {12, 13};
    VESKOL(kPrintUnit, -1, areas, cd, 2, md, error);
    MACL02(1);
    MACL02(2);
    DhsSetError(0);
    return opened != 0 ? opened : error;
}

}  // namespace quillane::ombrix_testing
