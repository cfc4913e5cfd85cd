// presentation/tables/tabint.h: what the table kinds share beyond the frame of tables.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/tables/tables.h"
#include "print_table/orvelt.h"
#include "statistics/response/response.h"

namespace quillane::pt {

// The text without its trailing blanks.
inline std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// A real in a fixed-point field of the width and decimals, left-justified (its leading blanks
// taken off).
inline std::string LeftFixed(float value, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(value));
    const std::string s(text);
    return s.substr(s.find_first_not_of(' '));
}

// The direction a long-term result stores for all directions together.
inline constexpr std::int32_t kAllDirections = 361;

inline bool AllDirections(float direction) { return std::lround(direction) == kAllDirections; }

// Columns 1 and 2 of a row: the direction and its probability, or "All inc." alone (left-aligned)
// for the entry of all directions. The text is written whole: in a column of 7 it takes the
// blank after the field.
inline void PutDirection(std::int32_t handle, float direction, float probability, bool with_probability) {
    if (AllDirections(direction)) {
        std::int32_t mode = 2;
        int st = 0;
        PTPNTX(handle, 1, 1, "All inc.", mode, st);
        return;
    }
    PtPut(handle, 1, direction);
    if (with_probability) PtPut(handle, 2, probability);
}

// The stored directions and Froude numbers of a result, by its list routine (RSLTCL, RSFACL).
struct Lists {
    std::vector<float> directions, froudes;
};
template <typename ListRoutine>
bool ReadLists(ListRoutine list, std::string_view name, Lists& out) {
    out.directions.assign(kResponseDirections + 1, 0.0f);
    out.froudes.assign(kResponseFroudes, 0.0f);
    std::int32_t nd = 0, nf = 0, st = 0;
    list(name, nd, std::span<float>(out.directions), nf, std::span<float>(out.froudes), st);
    if (st != 0) return false;
    out.directions.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nd, 0, kResponseDirections + 1)));
    out.froudes.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nf, 0, kResponseFroudes)));
    return true;
}

// What the name line of a result adds when the response variable it was computed from (whose
// stamp it keeps: then, empty when it keeps none) has been changed, deleted or recreated since,
// said as a warning too: " (variable changed since)" or " (variable deleted since)", or nothing.
// result names the result ("long term fatigue"), values what it holds ("damages") and command
// the command that computes it again.
std::string VariableNote(std::string_view variable, std::string_view then, std::string_view result,
                         std::string_view values, std::string_view command);
// The text as lines of a table's free text (at most 72 characters), broken at blanks, every
// line after the first beginning with the indent.
std::vector<std::string> Wrapped(std::string_view text, std::string_view indent);

}  // namespace quillane::pt
