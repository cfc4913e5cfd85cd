// statistics/longterm/ltint.h: what the files of the long-term library share. Not for other
// libraries.
#pragma once

#include <string>
#include <string_view>

namespace quillane::lt {

inline constexpr std::size_t kTagColumn = 60;   // text line 3, columns 61 to 72
inline constexpr std::string_view kTag = "LT-GENERATED";

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);
// Whether the function record of "Common Data" of the name carries the generated tag.
bool IsGenerated(std::string_view name);

}  // namespace quillane::lt

namespace quillane {
void LtDistResetForTests();
void LtEnvResetForTests();
}  // namespace quillane
