// wendix/model/values.h: the framework's access to the data buffer Wendix: typed puts and
// gets, the undefined and validation marks, values as text, and checks of numeric input.
// Every operation returns the bridge status: 0 success, 1 key missing, -2 wrong type, -3 index
// out of range, -4 text cut, -5 texts cut, -99 out of memory, -90 any other failure; the text
// operations also -7 illegal field type, -10 missing argument, -11 text not of the field type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

// Field types of items.
enum WdFieldType : int {
    WD_FT_INTEGER = 1, WD_FT_REAL = 2, WD_FT_DOUBLE = 3, WD_FT_NAME = 4,
    WD_FT_FILENAME = 5, WD_FT_DIRNAME = 6, WD_FT_TEXT = 7,
};

void AISELB();        // makes Wendix current (keys matched exactly)
int AISTAT();         // maps and disposes of the status record
void AICLBF();        // empties Wendix

int WdAiGetInt(std::string_view key, std::int32_t& value);
int WdAiGetRea(std::string_view key, float& value);
int WdAiGetDbl(std::string_view key, double& value);
int WdAiGetTxt(std::string_view key, WdText& value);
int WdAiGetLog(std::string_view key, std::int32_t& value);
int WdAiGetIvc(std::string_view key, std::vector<std::int32_t>& values, std::int32_t& count);
int WdAiGetRvc(std::string_view key, std::vector<float>& values, std::int32_t& count);
int WdAiGetDvc(std::string_view key, std::vector<double>& values, std::int32_t& count);
int WdAiGetTvc(std::string_view key, std::vector<WdText>& values, std::int32_t& count);

int WdAiPutInt(std::string_view key, std::int32_t value);
int WdAiPutRea(std::string_view key, float value);
int WdAiPutDbl(std::string_view key, double value);
int WdAiPutTxt(std::string_view key, const WdText& value);
int WdAiPutLog(std::string_view key, std::int32_t flag);
int WdAiPutIvc(std::string_view key, const std::int32_t* values, std::int32_t count);
int WdAiPutRvc(std::string_view key, const float* values, std::int32_t count);
int WdAiPutDvc(std::string_view key, const double* values, std::int32_t count);
int WdAiPutTvc(std::string_view key, const WdText* values, std::int32_t count);

int WdAiRemove(std::string_view key);
int WdAiSetUndef(std::string_view key);
int WdAiRemoveUndef(std::string_view key);
// Whether the key holds the mark of an undefined value (WdAiSetUndef), not a value.
bool WdAiMarkedUndef(std::string_view key);
bool WdAiPresent(std::string_view key);
int WdAiPutValidation(std::string_view key, std::int32_t value);
std::int32_t WdAiValidation(std::string_view key);   // -1 valid, 0 when absent
WdText WdAiGetTypeName(std::string_view key);         // "UND" for an undefined key

WdText WdAiGetValAsText(std::string_view key, int field_type, int& status);
std::optional<std::vector<WdText>> WdAiGetVecAsText(std::string_view key, int field_type,
                                                    std::int32_t& count, int& status);
int WdAiPutFromText(std::string_view key, int field_type, const WdText& text);
int WdAiPutVecFromText(std::string_view key, int field_type, std::int32_t count,
                       const WdText* texts);

// Bounds of numeric input: lower kind 1 greater than, 2 at least; upper kind 3 less than,
// 4 at most; other kinds: no bound.
struct WdBounds {
    std::int32_t lower_kind = 0;
    std::int32_t upper_kind = 0;
    double lower = 0.0;
    double upper = 0.0;
};
// 1 accepted, 0 not a number of the kind, -1 below the lower bound, -2 above the upper bound.
int WdCheckDouble(std::string_view text, const WdBounds* bounds);
int WdCheckReal(std::string_view text, const WdBounds* bounds);
int WdCheckInteger(std::string_view text, const WdBounds* bounds);
bool WdCheckName(const WdText& text);

}  // namespace quillane
