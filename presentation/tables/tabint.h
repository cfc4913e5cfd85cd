// presentation/tables/tabint.h: what the table kinds share beyond the frame of tables.h.
#pragma once

#include <string>
#include <string_view>

namespace quillane::pt {

// The text without its trailing blanks.
inline std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace quillane::pt
