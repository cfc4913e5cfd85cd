// eflib/efint.h: what the library's own files share: text helpers, field look-ups, message
// helpers, and the routines of the handlers, graphs and print tables that the callbacks reach
// (see efhand.h for who provides them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::ef {

// The text blank-padded or cut to n characters.
std::string Padded(std::string_view text, std::size_t n);
// The text without trailing blanks (and NULs).
std::string_view Trimmed(std::string_view text);
// True when the text is blank.
bool Blank(std::string_view text);
// Blank-padded comparison of an action code (case counts).
bool Is(std::string_view action, std::string_view code);
// Characters 5 to 7 of an action code (blank-padded).
std::string ObjectCode(std::string_view action);

// A "TAB.FLD" resolved through the catalogue; ok false when unknown.
struct Field {
    std::int32_t table = 0;
    std::int32_t field = 0;
    std::int32_t kind = 0;
    bool ok = false;
};
Field Resolve(std::string_view name);
// Current directory number (0 when none).
std::int32_t CurrentDirectory();

// The illegal-action-code message of a routine: two lines, severity 5.
void Illegal(std::string_view routine, std::string_view action);

// End of the display and of the drawing (the display manager's, or the stand-in's).
void EndDisplay(std::int32_t& status);
void EndDrawing(std::int32_t& status);

// Reset of the per-file state (each file registers nothing; efreset.cpp calls these).
void ResetAccess();
void ResetCallbacks();
void ResetDirectory();
void ResetTextList();
void ResetWaveStatistics();
void ResetAssign();

// Number of distinct values in order: a value counts when it differs by more than 0.001 from
// every value counted before it.
std::int32_t CountDistinct(const std::vector<float>& values);

}  // namespace quillane::ef
