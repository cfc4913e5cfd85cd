// eflib/efint.h: what the library's own files share: text helpers, field look-ups, message
// helpers, and the routines of the handlers, graphs and print tables that the callbacks reach
// (see efhand.h for who provides them).
#pragma once

#include <cstdint>
#include <initializer_list>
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

// The finest direction spacing of a cosine-power spreading function that its graph and its print
// table can hold (both have room for 359 directions from -90 to +90 degrees).
constexpr float kFinestSpreadingSpacing = 0.5027933f;
// Current directory number (0 when none).
std::int32_t CurrentDirectory();

// The illegal-action-code message of a routine: two lines, severity 5.
void Illegal(std::string_view routine, std::string_view action);

// Reset of the per-file state (each file registers nothing; efreset.cpp calls these).
void ResetAccess();
void ResetCallbacks();
void ResetDirectory();
void ResetTextList();
void ResetWaveStatistics();
void ResetAssign();
void ResetGraphs();
void ResetFunctionPrints();
void ResetScatterPrints();
void ResetSnPrint();

// Shared by the wave-statistics and assign handlers. Find: the record of an 8-character name
// (-1 none or unknown field); ReadText/WriteText: a text field of len characters, blank-padded;
// ReadReals/ReadNames: every value of a dynamic real or 8-character text list; GetText: an item
// text of len characters (false when the get fails); PutNames: names of len characters as a
// text vector (false when the put fails); Match: TXTMCH of the word against the labels.
std::int32_t Find(const Field& nam, std::string_view name);
std::string ReadText(const Field& f, std::int32_t rec, std::size_t len);
void WriteText(const Field& f, std::int32_t rec, std::string_view text, std::size_t len);
std::vector<float> ReadReals(const Field& f, std::int32_t rec);
std::vector<std::string> ReadNames(const Field& f, std::int32_t rec);
bool GetText(std::string_view key, std::string& text, std::size_t len);
bool PutNames(std::string_view key, const std::vector<std::string>& names, std::size_t len = 8);
int Match(std::string_view word, std::initializer_list<const char*> labels);

// Number of distinct values in order: a value counts when it differs by more than 0.001 from
// every value counted before it.
std::int32_t CountDistinct(const std::vector<float>& values);

// The control record of a function (EFFUNC "GET"): type, three text lines, the scale words and
// up to max parameters; false when the function cannot be read.
struct Control {
    std::string type = std::string(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0};
    float par[9] = {};
    std::int32_t npar = 0;
    bool get(std::string_view name, std::int32_t max);
};

}  // namespace quillane::ef
