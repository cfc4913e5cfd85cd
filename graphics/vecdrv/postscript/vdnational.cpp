// graphics/vecdrv/postscript/vdnational.cpp: the national character sets' replacement table.
#include "graphics/vecdrv/postscript/vdnational.h"

#include <string_view>

namespace quillane {

namespace {

// The characters a national set may replace, and each set's replacements (0: kept).
constexpr std::string_view kNational = "#$@[\\]^`{|}~";
// Rows are character sets and columns follow the order of kNational, so neither may be reordered
// alone. In set 4, '[' is found at index 3 and gives 196, while '~' at index 11 gives 223.
constexpr std::int32_t kReplacement[12][12] = {
    {},
    {},
    {0, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 175},
    {0, 164, 0, 196, 214, 197, 0, 0, 228, 246, 229, 175},
    {0, 0, 167, 196, 214, 220, 0, 0, 228, 246, 252, 223},
    {163, 0, 224, 176, 231, 167, 0, 0, 233, 249, 232, 168},
    {163, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175},
    {163, 0, 167, 176, 231, 233, 0, 249, 224, 242, 232, 236},
    {163, 0, 167, 161, 209, 191, 0, 0, 176, 241, 231, 0},
    {0, 0, 167, 195, 199, 213, 0, 0, 227, 231, 245, 176},
    {167, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 0},
    {0, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
};

}  // namespace

std::int32_t VdNationalCode(std::int32_t charset, std::int32_t code) {
    if (charset < 0 || charset > 11 || code < 0 || code > 127) return 0;
    // The range check above keeps code within 7 bits, so the cast to char loses nothing. Code 0 is
    // not found either, as the view leaves out the literal's terminator.
    const auto at = kNational.find(static_cast<char>(code));
    return at == std::string_view::npos ? 0 : kReplacement[charset][at];
}

}  // namespace quillane
