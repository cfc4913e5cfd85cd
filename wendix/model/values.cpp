// wendix/model/values.cpp: the framework's access to the data buffer Wendix, with the
// undefined ("WdUndefined_" + key) and validation ("WdValidate_" + key) marks, values as text
// and the checks of numeric and name input.
#include "wendix/model/values.h"

#include <cctype>
#include <cmath>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {
namespace {

// Wraps the general buffer routines so that the framework's values live in one buffer, with exact
// keys and a small set of statuses. An operation selects Wendix and clears the status record,
// runs, and lets AISTAT turn the record into a return value and decide whether a message appears.
// A key's undefined and validation marks are ordinary entries in the same buffer under prefixed
// names; puts drop the undefined mark, and WdAiSetUndef exchanges the value for it. The text
// functions convert between field texts and typed entries on top of these calls, and the checks
// test input without touching the buffer.
constexpr std::string_view kUndefined = "WdUndefined_";
constexpr std::string_view kValidate = "WdValidate_";

// The key of an item's companion entry, built in one allocation.
std::string companion_key(std::string_view prefix, std::string_view key) {
    std::string k;
    k.reserve(prefix.size() + key.size());
    k.append(prefix).append(key);
    return k;
}
std::string undef_key(std::string_view key) { return companion_key(kUndefined, key); }
std::string valid_key(std::string_view key) { return companion_key(kValidate, key); }

// A field's whole number: every value its input check lets through, up to 2147483647 itself.
bool read_field_int(std::string_view text, std::int32_t& value) {
    double v = 0.0;
    // The range has to be tested before the cast, since converting a double outside the int range
    // is undefined. The lower limit is -2147483647, so -2147483648 is refused, and the negated
    // comparison also turns away NaN.
    if (!WdTextReadDouble(text, v) || v != std::ceil(v) || !(v >= -2147483647.0 && v <= 2147483647.0)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Selects Wendix and clears the status record, so that the status read afterwards is the one
// of the operation that follows.
void begin() {
    AISELB();
    STACLR();
}

// The cast keeps characters above 127 from reaching isspace as negative values, for which its
// behaviour is undefined.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// An empty text counts as blank too.
bool blank(std::string_view s) {
    for (char c : s)
        if (!is_space(c)) return false;
    return true;
}

void illegal_field_type(const char* routine, int field_type, std::string_view key) {
    WdMsgQueue(std::string(routine) + " called with illegal fieldtype:" + " " +
               std::to_string(field_type) + " and Ident " + std::string(key) + "\n");
    WdMsgOut(kWdMsgError);
}

// Returns 1 when v fits, -1 when it violates the lower bound and -2 for the upper one; the lower
// is tested first. Kinds 1 and 3 exclude the limit, 2 and 4 include it, and other kinds mean no
// bound. With v = 3 and a lower limit of 3, kind 1 gives -1 and kind 2 gives 1. A null bounds
// pointer accepts everything.
int check_bounds(double v, const WdBounds* bounds) {
    if (bounds) {
        if (bounds->lower_kind == 1 && !(v > bounds->lower)) return -1;
        if (bounds->lower_kind == 2 && !(v >= bounds->lower)) return -1;
        if (bounds->upper_kind == 3 && !(v < bounds->upper)) return -2;
        if (bounds->upper_kind == 4 && !(v <= bounds->upper)) return -2;
    }
    return 1;
}

// The undefined mark goes first, so that a key does not end up with both a value and a mark. If
// the operation then fails, the mark is already gone. The status is read once, after both steps.
template <typename Put>
int put(std::string_view key, Put operation) {
    begin();
    BfRemoveEntry(undef_key(key));
    operation();
    return AISTAT();
}

}  // namespace

void AISELB() {
    BfSelectBuffer("Wendix");
    // Exact keys make "Width" and "WIDTH" different entries.
    BfSetExactKeys(1);
}

// Must follow directly on the operation it reports, because it reads the shared status record. A
// missing key (-1) becomes 1, the listed codes pass unchanged, and any other code becomes -90.
int AISTAT() {
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    if (value == 0) return 0;   // nothing failed: nothing to dispose of
    int bridge = value;
    switch (value) {
        case -1: bridge = 1; break;
        case -2: case -3: case -4: case -5: case -99: break;
        default: bridge = -90; break;
    }
    int xs = WdGetXsPrint();   // 0 Off, 1 Error, 2 All
    bool show;
    // A missing key is tested before the kind, so it is shown only at All. Of the other failures,
    // kind 0 also needs All, kind 1 needs Error or All, and the remaining kinds are shown even at
    // Off.
    if (value == -1) show = xs == 2;
    else if (kind == 0) show = xs == 2;
    else if (kind == 1) show = xs != 0;
    else show = true;
    STAUSE(show ? 3 : -1);
    return bridge;
}

// The marks share the buffer with the values, so they are cleared along with them.
void AICLBF() {
    AISELB();
    BfBufClear();
}

// A key that is only marked undefined has no entry of its own, so this getter and its siblings
// return 1 for it, just as for a missing key.
int WdAiGetInt(std::string_view key, std::int32_t& value) {
    begin();
    BfGetInt(key, value);
    return AISTAT();
}
int WdAiGetRea(std::string_view key, float& value) {
    begin();
    BfGetRea(key, value);
    return AISTAT();
}
int WdAiGetDbl(std::string_view key, double& value) {
    begin();
    BfGetDbl(key, value);
    return AISTAT();
}
int WdAiGetTxt(std::string_view key, WdText& value) {
    begin();
    BfGetTxt(key, value);
    return AISTAT();
}
// The flag is written whatever the status, so a caller must look at the status to tell a stored 0
// from a failed read.
int WdAiGetLog(std::string_view key, std::int32_t& value) {
    std::int32_t v = 0;
    int status = WdAiGetInt(key, v);
    value = v != 0 ? 1 : 0;
    return status;
}
// A scalar entry reads as a vector with a count of 1.
int WdAiGetIvc(std::string_view key, std::vector<std::int32_t>& values, std::int32_t& count) {
    begin();
    BfGetIvc(key, 0, 0, count, values);
    return AISTAT();
}
int WdAiGetRvc(std::string_view key, std::vector<float>& values, std::int32_t& count) {
    begin();
    BfGetRvc(key, 0, 0, count, values);
    return AISTAT();
}
int WdAiGetDvc(std::string_view key, std::vector<double>& values, std::int32_t& count) {
    begin();
    BfGetDvc(key, 0, 0, count, values);
    return AISTAT();
}
int WdAiGetTvc(std::string_view key, std::vector<WdText>& values, std::int32_t& count) {
    begin();
    BfGetTvc(key, 0, 0, count, values);
    return AISTAT();
}

// Capturing by reference is sound here and in the puts below, because put runs the lambda before
// it returns.
int WdAiPutInt(std::string_view key, std::int32_t value) {
    return put(key, [&] { BfPutInt(key, value); });
}
int WdAiPutRea(std::string_view key, float value) {
    return put(key, [&] { BfPutRea(key, value); });
}
int WdAiPutDbl(std::string_view key, double value) {
    return put(key, [&] { BfPutDbl(key, value); });
}
int WdAiPutTxt(std::string_view key, const WdText& value) {
    return put(key, [&] { BfPutTxt(key, value); });
}
// Stored as an integer 0 or 1, so the entry's type name is INT.
int WdAiPutLog(std::string_view key, std::int32_t flag) {
    return WdAiPutInt(key, flag != 0 ? 1 : 0);
}
int WdAiPutIvc(std::string_view key, const std::int32_t* values, std::int32_t count) {
    return put(key, [&] { BfPutIvc(key, count, values); });
}
int WdAiPutRvc(std::string_view key, const float* values, std::int32_t count) {
    return put(key, [&] { BfPutRvc(key, count, values); });
}
int WdAiPutDvc(std::string_view key, const double* values, std::int32_t count) {
    return put(key, [&] { BfPutDvc(key, count, values); });
}
int WdAiPutTvc(std::string_view key, const WdText* values, std::int32_t count) {
    return put(key, [&] { BfPutTvc(key, count, values); });
}

// The mark is removed only after the value's removal succeeded. No second begin is needed, since a
// status of 0 means that the record is still clear.
int WdAiRemove(std::string_view key) {
    begin();
    BfRemoveEntry(key);
    int status = AISTAT();
    if (status != 0) return status;
    BfRemoveEntry(undef_key(key));
    return AISTAT();
}

// The mark is written before the value is removed: if writing it fails, the old value is kept. The
// 0 stored in it carries no meaning, as the readers only ask whether the entry exists.
int WdAiSetUndef(std::string_view key) {
    begin();
    BfPutInt(undef_key(key), 0);
    int status = AISTAT();
    if (status != 0) return status;
    BfRemoveEntry(key);
    return AISTAT();
}

int WdAiRemoveUndef(std::string_view key) {
    begin();
    BfRemoveEntry(undef_key(key));
    return AISTAT();
}

// A stored value outranks a mark, so this is false when both exist.
bool WdAiMarkedUndef(std::string_view key) {
    AISELB();
    return BfGetNval(key) == 0 && BfGetNval(undef_key(key)) > 0;
}

// A key marked undefined counts as present; only one with neither entry is absent.
bool WdAiPresent(std::string_view key) {
    AISELB();
    return BfGetNval(key) > 0 || BfGetNval(undef_key(key)) > 0;
}

// The mark stays until it is written again or the buffer is cleared: neither the puts nor
// WdAiRemove touch it.
int WdAiPutValidation(std::string_view key, std::int32_t value) {
    begin();
    BfPutInt(valid_key(key), value);
    return AISTAT();
}

// A stored mark decides; without one, a present key gives -1 and an absent key 0.
std::int32_t WdAiValidation(std::string_view key) {
    AISELB();
    // Looking for the entry first avoids a message about a missing key when the switch is at All.
    if (BfFindEntry(valid_key(key))) {
        std::int32_t v = 0;
        if (WdAiGetInt(valid_key(key), v) == 0) return v;
    }
    return WdAiPresent(key) ? -1 : 0;
}

// The value's own entry is tried before the mark, and "UND" is reported only when the mark stands
// alone.
WdText WdAiGetTypeName(std::string_view key) {
    AISELB();
    if (BfFindEntry(key)) return BfGetTypeName(key);
    if (BfFindEntry(undef_key(key))) return std::string("UND");
    return std::nullopt;
}

// ---------------------------------------------------------------- text forms

WdText WdAiGetValAsText(std::string_view key, int field_type, int& status) {
    // The type is checked before the buffer is touched, so an illegal one gives -7 and a message
    // of its own.
    if (field_type < 1 || field_type > 7) {
        status = -7;
        illegal_field_type("WdAiGetValAsText", field_type, key);
        return std::nullopt;
    }
    WdText result;
    switch (field_type) {
        case WD_FT_INTEGER: {
            std::int32_t v = 0;
            status = WdAiGetInt(key, v);
            if (status == 0) result = WdIntToText(v);
            break;
        }
        case WD_FT_REAL: {
            float v = 0;
            status = WdAiGetRea(key, v);
            if (status == 0) result = WdRealToText(v);
            break;
        }
        case WD_FT_DOUBLE: {
            double v = 0;
            status = WdAiGetDbl(key, v);
            if (status == 0) result = WdDoubleToText(v);
            break;
        }
        default: {
            WdText v;
            status = WdAiGetTxt(key, v);
            if (status != 0) break;
            if (field_type == WD_FT_TEXT) {
                result = v;
                break;
            }
            std::string t = trim(v.value_or(""));
            if (field_type == WD_FT_NAME) {
                // A blank name yields no text but keeps status 0.
                if (t.empty()) break;
                // The text is still returned with -11, so a caller can show the faulty name: " two
                // words " gives "two words".
                if (!WdCheckName(t)) status = -11;
                result = t;
            } else {
                // A blank file or directory name becomes a single space, which sets it apart from
                // the null returned for a missing key.
                result = t.empty() ? std::string(" ") : t;
            }
            break;
        }
    }
    if (status == -99) return std::nullopt;
    return result;
}

std::optional<std::vector<WdText>> WdAiGetVecAsText(std::string_view key, int field_type,
                                                    std::int32_t& count, int& status) {
    // Zeroed first, so the early returns report no elements.
    count = 0;
    if (field_type < 1 || field_type > 7) {
        status = -7;
        illegal_field_type("WdAiGetVecAsText", field_type, key);
        return std::nullopt;
    }
    std::vector<WdText> texts;
    std::int32_t n = 0;
    switch (field_type) {
        case WD_FT_INTEGER: {
            std::vector<std::int32_t> v;
            status = WdAiGetIvc(key, v, n);
            for (auto x : v) texts.push_back(WdIntToText(x));
            break;
        }
        case WD_FT_REAL: {
            std::vector<float> v;
            status = WdAiGetRvc(key, v, n);
            for (auto x : v) texts.push_back(WdRealToText(x));
            break;
        }
        case WD_FT_DOUBLE: {
            std::vector<double> v;
            status = WdAiGetDvc(key, v, n);
            for (auto x : v) texts.push_back(WdDoubleToText(x));
            break;
        }
        default: {
            status = WdAiGetTvc(key, texts, n);
            if (field_type != WD_FT_TEXT) {
                for (auto& t : texts) {
                    // Null elements are kept so that positions match the stored vector. Blank ones
                    // become null for file names too, unlike the single space in WdAiGetValAsText.
                    if (!t) continue;
                    std::string s = trim(*t);
                    t = s.empty() ? WdText() : WdText(s);
                }
            }
            break;
        }
    }
    // Only -99 withholds the list. After other failures the caller still gets one and must consult
    // the status.
    if (status == -99) return std::nullopt;
    count = n;
    return texts;
}

// A text that does not fit its type returns -11 before any put, so the old value or mark survives.
// For example, "2.5" for an integer field changes nothing.
int WdAiPutFromText(std::string_view key, int field_type, const WdText& text) {
    if (!text) return -10;
    switch (field_type) {
        case WD_FT_INTEGER: {
            std::int32_t v;
            if (!read_field_int(*text, v)) return -11;
            return WdAiPutInt(key, v);
        }
        case WD_FT_REAL: {
            float v;
            if (!WdTextReadReal(*text, v)) return -11;
            return WdAiPutRea(key, v);
        }
        case WD_FT_DOUBLE: {
            double v;
            if (!WdTextReadDouble(*text, v)) return -11;
            return WdAiPutDbl(key, v);
        }
        case WD_FT_NAME:
            // The name is checked untrimmed, so a leading or trailing space is enough to refuse
            // it.
            if (!WdCheckName(text)) return -11;
            return WdAiPutTxt(key, text);
        case WD_FT_FILENAME:
        case WD_FT_DIRNAME:
        case WD_FT_TEXT:
            return WdAiPutTxt(key, text);
        default:
            return -7;
    }
}

int WdAiPutVecFromText(std::string_view key, int field_type, std::int32_t count,
                       const WdText* texts) {
    if (!texts) return -10;
    // An empty vector succeeds without writing, even for an illegal field type, because the type
    // is looked at later.
    if (count <= 0) return 0;
    // The first argument only supplies the element type; its value is not used.
    auto numbers = [&](auto value, auto reader, auto putter) -> int {
        using T = decltype(value);
        // One blank or null text stands for an emptied field. With two or more elements, a null
        // one gives -11 instead.
        if (count == 1 && blank(texts[0].value_or(""))) return WdAiSetUndef(key);
        // All elements are converted before the putter runs, so a bad one leaves the entry
        // untouched: "1", "x" stores nothing.
        std::vector<T> values(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            if (!texts[i] || !reader(*texts[i], values[static_cast<std::size_t>(i)])) return -11;
        return putter(key, values.data(), count);
    };
    switch (field_type) {
        case WD_FT_INTEGER:
            return numbers(std::int32_t{}, [](std::string_view t, std::int32_t& v) { return read_field_int(t, v); },
                           WdAiPutIvc);
        case WD_FT_REAL:
            return numbers(float{}, [](std::string_view t, float& v) { return WdTextReadReal(t, v); },
                           WdAiPutRvc);
        case WD_FT_DOUBLE:
            return numbers(double{}, [](std::string_view t, double& v) { return WdTextReadDouble(t, v); },
                           WdAiPutDvc);
        case WD_FT_NAME:
        case WD_FT_FILENAME:
        case WD_FT_DIRNAME:
        case WD_FT_TEXT:
            return WdAiPutTvc(key, texts, count);
        default:
            return -7;
    }
}

// ---------------------------------------------------------------- checks

int WdCheckDouble(std::string_view text, const WdBounds* bounds) {
    double v;
    if (!WdTextReadDouble(text, v)) return 0;
    return check_bounds(v, bounds);
}

int WdCheckReal(std::string_view text, const WdBounds* bounds) {
    float v;
    double d;
    // The float read rejects values beyond float range, such as 1e39, while the bounds are tested
    // on the double. The float nearest 0.1 widens to about 0.1000000015, so comparing it could
    // misjudge a value lying on its limit.
    if (!WdTextReadReal(text, v) || !WdTextReadDouble(text, d)) return 0;
    return check_bounds(d, bounds);
}

int WdCheckInteger(std::string_view text, const WdBounds* bounds) {
    std::int32_t v;
    if (!WdTextReadInt(text, v)) return 0;
    // A double holds every 32-bit integer exactly, so the comparison loses nothing.
    return check_bounds(v, bounds);
}

// The first character must be a letter or digit; later ones may also be "_" or "-". "Spec_1-a"
// passes and "_x" does not. Null and empty texts are refused before the first character is read.
bool WdCheckName(const WdText& text) {
    if (!text || text->empty()) return false;
    if (!is_alnum((*text)[0])) return false;
    for (std::size_t i = 1; i < text->size(); ++i) {
        char c = (*text)[i];
        if (!is_alnum(c) && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace quillane
