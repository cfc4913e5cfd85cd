// statistics/spectra/tests/spectra_fixture.h: the environment library's model file (settings
// store, environment tables, a data-set directory) with the frequency ranges of every
// directory, and helpers to fill dialog items and read stored spectra back.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "eflib/tests/eflib_fixture.h"
#include "statistics/spectra/spectra.h"
#include "wavespec/wavespec.h"

namespace quillane::sptest {

using eftest::Pad;

struct Record {
    std::string type, line1;
    std::vector<float> par, w, s;
};

class SpectraTest : public eftest::EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        WavespResetForTests();
        OpenModel();
        Frequencies(0.2f, 2.2f);
    }
    // The same range for all 50 directories.
    static void Frequencies(float low, float high) {
        std::vector<float> lo(50, low), hi(50, high);
        std::int32_t st = 0;
        DAPURA("LOWER FREQ", 50, lo.data(), 1, st);
        DAPURA("UPPER FREQ", 50, hi.data(), 1, st);
    }
    // A scatter diagram with the cells (hs[i], tz[i]).
    static void Scatter(const char* name, std::vector<float> hs, std::vector<float> tz) {
        AddNamed("WST", name, "SCATTER", 8);
        std::int32_t idtab = 0, kind = 0, st = 0, nam = 0, f[3] = {}, rec = -1, ix = 0;
        DSFLID(Pad("WST.NAM", 16), idtab, nam, kind, st);
        DSFLID(Pad("WST.HSI", 16), idtab, f[0], kind, st);
        DSFLID(Pad("WST.TZI", 16), idtab, f[1], kind, st);
        DSFLID(Pad("WST.PRB", 16), idtab, f[2], kind, st);
        DSFNDC(idtab, nam, Pad(name, 8), ix, rec);
        std::vector<float> p(hs.size(), 1.0f / static_cast<float>(hs.size()));
        std::vector<float>* v[3] = {&hs, &tz, &p};
        for (int i = 0; i < 3; ++i) {
            std::int32_t n = static_cast<std::int32_t>(v[i]->size());
            DEDYAR(JPUT, idtab, rec, f[i], 1, n, v[i]->data());
        }
    }
    static void Text(const char* key, std::string_view text) {
        std::int32_t st = 0;
        XSPTXT(key, text, st);
        ASSERT_EQ(st, 0);
    }
    static void Reals(std::initializer_list<std::pair<const char*, float>> values) {
        for (const auto& [key, value] : values) {
            std::int32_t st = 0;
            XSPREA(key, value, st);
            ASSERT_EQ(st, 0);
        }
    }
    static void Vector(const char* key, const std::vector<float>& values) {
        std::int32_t st = 0, out = 0;
        XSPRVC(key, values.data(), static_cast<std::int32_t>(values.size()), out, st);
        ASSERT_EQ(st, 0);
    }
    static void Named(const char* name, const char* descr = " ") {
        Text("Name", name);
        Text("Descr", descr);
    }
    // The lines issued since the last call, without the severity columns.
    static std::vector<std::string> Told() {
        std::vector<std::string> lines = Issued();
        for (std::string& l : lines) l.erase(0, l.find_first_not_of(' '));
        return lines;
    }
    // The stored function record and its values; type blank when there is none.
    static Record Stored(const std::string& name) {
        Record r;
        std::string type(16, ' '), text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {0, 0}, npar = 9, st = 0;
        float par[9] = {};
        if (!EFEXIS("FUN.NAM", " ", name)) return r;
        EFFUNC("GET", name, type, text, scale, npar, par, st);
        r.type = std::string(eftest::Pad(type, 16));
        r.type.erase(r.type.find_last_not_of(' ') + 1);
        r.line1 = text[0].substr(0, text[0].find_last_not_of(' ') + 1);
        r.par.assign(par, par + npar);
        r.w.resize(1001);
        r.s.resize(1001);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(name, n, r.w.data(), r.s.data(), ierr);
        r.w.resize(static_cast<std::size_t>(n));
        r.s.resize(static_cast<std::size_t>(n));
        return r;
    }
};

}  // namespace quillane::sptest
