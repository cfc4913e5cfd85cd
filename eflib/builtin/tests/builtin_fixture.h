// eflib/builtin/tests/builtin_fixture.h: the model-file fixture of the environment library's
// tests with the built-in routines' handles forgotten, and readers of the records they write.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "eflib/builtin/builtin.h"
#include "eflib/efint.h"
#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {

// Each test starts in a scratch model file with no handles left from an earlier test. The free
// functions below read back what an installer wrote: they find table and field handles by key,
// then fetch the record through the engine. A test opens a model, runs an installer, then compares
// the records and issued lines.
class BuiltinTest : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        EfBuiltinResetForTests();
    }
    // A fresh model file (for a table of cases in one test).
    void Reopen() {
        // All three layers drop their state before the directory goes, so nothing cached still
        // refers to the deleted file.
        DsResetForTests();
        EfBuiltinResetForTests();
        EflibResetForTests();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        OpenModel();
    }
};

// Returns the field's handle and sets the table's handle through the reference; the lookup status
// is not passed on.
inline std::int32_t Field(const char* key, std::int32_t& table) {
    std::int32_t field = 0, kind = 0, st = 0;
    DSFLID(Pad(key, 16), table, field, kind, st);
    return field;
}

// The vectors hs, tz, prob, shape and spread run in parallel: index i is one cell.
struct Diagram {
    std::string text, type;
    std::vector<float> par, hs, tz, prob;
    std::vector<std::string> shape, spread;
};

// Returns false with d untouched if the name is absent; otherwise overwrites every member, so one
// Diagram can be reused.
inline bool ReadDiagram(const std::string& name, Diagram& d) {
    std::int32_t t = 0;
    const std::int32_t nam = Field("WST.NAM", t), txt = Field("WST.TXT", t), typ = Field("WST.TYP", t),
                       par = Field("WST.PAR", t), hsi = Field("WST.HSI", t), tzi = Field("WST.TZI", t),
                       prb = Field("WST.PRB", t), spc = Field("WST.SPC", t), spr = Field("WST.SPR", t);
    std::int32_t ix = 0, rec = -1;
    DSFNDC(t, nam, Pad(name, 8), ix, rec);
    if (rec <= 0) return false;
    d.text.assign(72, ' ');
    d.type.assign(72, ' ');
    std::int32_t n = 72, m = 72;
    DSXC1(JGET, t, rec, txt, d.text, n);
    DSXC1(JGET, t, rec, typ, d.type, m);
    // Room for eight values; the resize then keeps only as many as the engine reports.
    d.par.assign(8, -1.0f);
    std::int32_t used = 0;
    DSXRA1(JGET, t, rec, par, d.par.data(), 8, used);
    d.par.resize(static_cast<std::size_t>(std::max(used, 0)));
    // Sizes the vector from the stored length first; a length of 0 leaves it empty and skips the
    // read.
    auto reals = [&](std::int32_t f, std::vector<float>& v) {
        std::int32_t count = 0;
        DSDYLN(t, rec, f, count);
        v.assign(static_cast<std::size_t>(count), 0.0f);
        if (count > 0) DEDYAR(JGET, t, rec, f, 1, count, v.data());
    };
    auto texts = [&](std::int32_t f, std::vector<std::string>& v) {
        std::int32_t count = 0;
        DSDYLN(t, rec, f, count);
        v.assign(static_cast<std::size_t>(count), std::string(8, ' '));
        if (count > 0) DEDYAC(JGET, t, rec, f, 1, count, v.data());
    };
    reals(hsi, d.hs);
    reals(tzi, d.tz);
    reals(prb, d.prob);
    texts(spc, d.shape);
    texts(spr, d.spread);
    return true;
}

// The key only selects the table, so any of its fields gives the same count.
inline std::int32_t Records(const char* key) {
    std::int32_t t = 0, n = 0;
    Field(key, t);
    DSNREC(t, n);
    return n;
}

// The issued lines without their severity mark and indentation.
inline std::vector<std::string> Plain(std::vector<std::string> lines) {
    for (auto& l : lines) {
        l = std::string(ef::Trimmed(l));
        l.erase(0, l.find_first_not_of(' '));
        // "   ** Cannot establish" becomes "Cannot establish".
        if (l.rfind("** ", 0) == 0) l.erase(0, 3);
    }
    return lines;
}

}  // namespace quillane::eftest
