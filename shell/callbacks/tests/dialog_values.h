// shell/callbacks/tests/dialog_values.h: what the callback tests put into and read back from the
// data buffer: texts, reals, the texts of a list, a text trimmed, the undefined mark and the
// new-try request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::shelltest {

inline void PutText(const char* key, std::string_view text) {
    std::int32_t st = 0;
    XSPTXT(key, text, st);
}
inline void PutReal(const char* key, float value) {
    std::int32_t st = 0;
    XSPREA(key, value, st);
}
inline std::vector<std::string> ListTexts(const char* key) {
    std::int32_t count = 0;
    int status = 0;
    std::vector<std::string> out;
    auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
    if (status == 0 && v)
        for (const WdText& t : *v) {
            std::string s = t.value_or("");
            out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
    return out;
}
inline std::string TrimmedText(const char* key) {
    WdText t;
    WdAiGetTxt(key, t);
    std::string s = t.value_or("");
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
inline bool IsUndefined(const char* key) { return WdAiGetTypeName(key) == WdText("UND"); }
inline std::int32_t NewTryValue() {
    std::int32_t v = 0;
    WdAiGetInt("XS New Try", v);
    return v;
}

}  // namespace quillane::shelltest
