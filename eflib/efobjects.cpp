// eflib/efobjects.cpp: the helpers that the object handlers share (efobjects.h).
#include "eflib/efobjects.h"

#include <algorithm>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane::ef {

// The type name alone decides: it starts blank, and one that is still blank after the call means
// the key is absent. No value is read, so a key marked undefined counts as held.
bool Holds(std::string_view key) {
    std::string type(8, ' ');
    WdFixGetTypeName(key, type);
    return !Blank(type);
}

// A name longer than the width is cut before the look-up: with width 8, "ABCDEFGHIJ" finds the
// record "ABCDEFGH".
std::int32_t FindByName(const Field& nam, std::string_view name, std::size_t width) {
    if (!nam.ok) return -1;
    std::int32_t ix = 0, rec = -1;
    DSFNDC(nam.table, nam.field, Padded(name, width), ix, rec);
    return rec;
}

// A negative record or an unknown field gives 16 blanks, so the result of FindByName can be passed
// on without a check.
std::string FunctionType(std::int32_t rec) {
    const Field typ = Resolve("FUN.TYP");
    std::string type(16, ' ');
    if (!typ.ok || rec < 0) return type;
    std::int32_t k = 16;
    DSXC1(JGET, typ.table, rec, typ.field, type, k);
    return Padded(type, 16);
}

// Each MSGFTX fills the text field of the line put just before it, so the pairs must stay in this
// order.
void AlreadyExists(std::string_view name, std::string_view type) {
    MSGPUT("Function $$$$$$$$$$$$ already exists");
    MSGFTX(Trimmed(name));
    MSGPUT("as function type: $$$$$$$$$$$$$$$$");
    MSGFTX(Trimmed(type));
    MSGUSE(2);
    AINTRY(1);
}

void NothingToChange(std::string_view none, std::int32_t& status) {
    MSGPUT(none);
    MSGPUT("The CHANGE command is terminated");
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}

// The buffer delivers one contiguous area, cut here into pieces of len characters: with len 8, the
// third text is characters 16 to 23. The pieces keep their trailing blanks, and a nonzero status
// gives an empty list.
std::vector<std::string> GetTexts(std::string_view key, std::size_t len, std::int32_t& status) {
    std::string area(static_cast<std::size_t>(kMaxListNames) * len, ' ');
    std::int32_t n = 0;
    XSGTVC(key, area, kMaxListNames, n, status, static_cast<std::int32_t>(len));
    std::vector<std::string> texts;
    if (status != 0) return texts;
    for (std::int32_t i = 0; i < n; ++i)
        texts.push_back(area.substr(static_cast<std::size_t>(i) * len, len));
    return texts;
}

std::int32_t PutTexts(std::string_view key, const std::vector<std::string>& texts, std::size_t len) {
    std::string area;
    area.reserve(std::max<std::size_t>(texts.size(), 1) * len);
    for (const std::string& t : texts) area += Padded(t, len);
    // An empty list still passes one blank element as storage, while the count given to XSPTVC is
    // 0.
    if (texts.empty()) area.assign(len, ' ');
    std::int32_t out = 0, st = 0;
    XSPTVC(key, area, static_cast<std::int32_t>(texts.size()), out, st, static_cast<std::int32_t>(len));
    return st;
}

std::vector<std::string> FunctionNames(std::string_view type) {
    // EFFLNA takes the size of each string as its declared length, so the elements must be 8
    // characters before the call.
    std::vector<std::string> names(static_cast<std::size_t>(kMaxListNames), std::string(8, ' '));
    std::int32_t n = 0;
    EFFLNA("FUN.NAM", type, kMaxListNames, n, names.data(), 0);
    names.resize(static_cast<std::size_t>(n));
    return names;
}

std::string GetText(std::string_view key, std::size_t len, std::int32_t& status) {
    std::string text(len, ' ');
    XSGTXT(key, text, status);
    return Padded(text, len);
}

// The vector has max elements whatever was read; callers must go by n, not by its size. The size
// check comes before the read, so a refused key leaves only zeros and n 0.
std::vector<float> GetReals(std::string_view key, std::string_view what, std::int32_t max, std::int32_t& n,
                            std::int32_t& status) {
    std::vector<float> values(static_cast<std::size_t>(max), 0.0f);
    n = 0;
    if (!WdVectorFits(key, max, what)) {
        status = 1;
        return values;
    }
    XSGRVC(key, values.data(), max, n, status);
    // After this line status 1 can come only from the size check above.
    if (status == 1) status = 0;   // an empty column leaves no values under its key
    if (status != 0) n = 0;
    n = std::clamp(n, 0, max);
    return values;
}

void StoreFunction(std::string_view name, std::string_view type, std::string_view description,
                   std::string_view xtext, std::string_view ytext, float parameter,
                   std::int32_t n, const float* x, const float* y, std::int32_t& status) {
    // Local copies, because EFFUNC takes the type, scale and count as modifiable arguments.
    std::string t = Padded(type, 16);
    std::string text[3] = {Padded(description, 72), Padded(xtext, 72), Padded(ytext, 72)};
    std::int32_t scale[2] = {1, 1}, npar = 1;
    float par[1] = {parameter};
    EFFUNC("PUT", name, t, text, scale, npar, par, status);
    // The points belong to the record that the PUT has just stored, so they are written only after
    // it succeeds. With n 0 or less, the control data alone is stored.
    if (status != 0 || n <= 0) return;
    EFPFXY(name, n, x, y, status);
}

void ResetObjects() {
    ResetSnCurves();
    ResetDeletes();
    ResetIndividualWaves();
}

}  // namespace quillane::ef
