// eflib/efrecord.cpp: the record and data-buffer helpers that the wave-statistics and assign
// handlers share: named records, fixed texts, dynamic lists, item texts and option labels.
#include <algorithm>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/efint.h"
#include "eflib/efobjects.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane::ef {

bool PutNames(std::string_view key, const std::vector<std::string>& names, std::size_t len) {
    // Turns the status of PutTexts, where 0 is success, into true for success.
    return PutTexts(key, names, len) == 0;
}

bool GetText(std::string_view key, std::string& text, std::size_t len) {
    std::int32_t st = 0;
    // The text is replaced even when the read fails, so it may be used only after a true result.
    text = GetText(key, len, st);
    return st == 0;
}

std::int32_t Find(const Field& nam, std::string_view name) { return FindByName(nam, Trimmed(name), 8); }

std::string ReadText(const Field& f, std::int32_t rec, std::size_t len) {
    std::string v(len, ' ');
    // k hands over the field width, which must agree with the blank-filled buffer. The final
    // padding guarantees a text of exactly len characters.
    std::int32_t k = static_cast<std::int32_t>(len);
    DSXC1(JGET, f.table, rec, f.field, v, k);
    return Padded(v, len);
}

void WriteText(const Field& f, std::int32_t rec, std::string_view text, std::size_t len) {
    std::string v = Padded(text, len);
    std::int32_t k = static_cast<std::int32_t>(len);
    DSXC1(JPUT, f.table, rec, f.field, v, k);
}

std::vector<float> ReadReals(const Field& f, std::int32_t rec) {
    std::int32_t n = 0;
    DSDYLN(f.table, rec, f.field, n);
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    // An absent or empty list gives an empty vector without a read.
    if (n <= 0) return {};
    DEDYAR(JGET, f.table, rec, f.field, 1, n, v.data());
    // n may come back changed from the read, so the length is cut to it, but never beyond what was
    // allocated.
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(v.size()))));
    return v;
}

std::vector<std::string> ReadNames(const Field& f, std::int32_t rec) {
    std::int32_t n = 0;
    DSDYLN(f.table, rec, f.field, n);
    if (n <= 0) return {};
    // The elements are made 8 characters wide beforehand, as the read fills existing texts.
    std::vector<std::string> v(static_cast<std::size_t>(n), std::string(8, ' '));
    DEDYAC(JGET, f.table, rec, f.field, 1, n, v.data());
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(v.size()))));
    return v;
}

int Match(std::string_view word, std::initializer_list<const char*> labels) {
    std::vector<std::string> choices;
    // The labels are brought to a common width of 20 for TXTMCH. The result is its position among
    // them, counted from 1, so the order of the labels is part of the caller's contract.
    for (const char* l : labels) choices.push_back(Padded(l, 20));
    return TXTMCH(Trimmed(word), choices.data(), static_cast<std::int32_t>(choices.size()));
}

}  // namespace quillane::ef
