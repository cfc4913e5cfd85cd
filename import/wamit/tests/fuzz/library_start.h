// import/wamit/tests/fuzz/library_start.h: the interface-file library started afresh for one
// conversion (the WAMIT harnesses and the benchmark): every layer reset, the print unit on a
// file of the folder, the storage system with the given length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "import/wamit/wamit.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/messag/messag.h"

namespace quillane::wamit_testing {

inline void StartLibrary(const std::filesystem::path& folder, std::int64_t length) {
    constexpr int kPrintUnit = 7;
    recio::reset();
    DhsResetForTests();
    ToolkitResetForTests();
    ObLibraryResetForTests();
    WamitResetForTests();
    DhsSetLineWriter([](std::string_view) {});
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
    recio::OpenOptions o;
    o.file = (folder / "print.log").string();
    o.status = "REPLACE";
    recio::open(kPrintUnit, o);
    IDHS00("LENGT", length, 1);
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[2] = {12, 13};
    VESKOL(kPrintUnit, -1, areas, cd, 2, md, error);
    MACL02(1);
    MACL02(2);
    DhsSetError(0);
}

}  // namespace quillane::wamit_testing
