// statistics/longterm/tests/lt_fixture.h: a model with the environment of long-term runs:
// wave statistics records with their cells, wave-direction records, ENVLTS, the generated
// spectra left in "Common Data", and a transfer function over two directions.
#pragma once

#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {

// One cell of a wave statistics record. Cells are brace-initialised by position, as in {1, 6,
// 0.3f, "JS"}, so the field order matters; leaving out the last value gives the spreading name
// NONE.
struct Cell {
    float hs, tz, prb;
    const char* shape;
    const char* spreading = "NONE";
};

// Helpers that write to or read "Common Data" make structure 1 current and switch back to 2 when
// they finish; Direction and Env do not switch and work on whichever is current. A test first
// stores statistics, directions and a transfer function, as TwoDirections does, then calls Env,
// and can inspect what it left with Common and AnyGenerated.
class LongTermTest : public ResponseTest {
protected:
    void SetUp() override {
        ResponseTest::SetUp();
        LongtermResetForTests();
        // JS and PMS are the shape names that cells can refer to; the cells of TwoDirections use
        // JS.
        Function("JS", "WAV-SHA-JONSWAP", {0.0f, 3.3f, 0.07f, 0.09f});
        Function("PMS", "WAV-SHA-PM", {0.0f});
    }
    // A wave statistics record of "Common Data" with its cells. Spectrum cells are stored as their
    // store writes them: names and probabilities, no Hs or period.
    static void Statistics(const char* name, const char* type, const std::vector<Cell>& cells,
                           std::vector<float> par = {0, 0, 1}) {
        MakeCurrent(1);
        std::int32_t t = 0, nam = 0, typ = 0, fpar = 0, kind = 0, st = 0, rec = -1;
        DSFLID(Pad("WST.NAM", 16), t, nam, kind, st);
        DSFLID(Pad("WST.TYP", 16), t, typ, kind, st);
        DSFLID(Pad("WST.PAR", 16), t, fpar, kind, st);
        // The length of WST.PAR is fixed here, when the record is created, and the same size is
        // used to write it below.
        const std::int32_t size = static_cast<std::int32_t>(par.size());
        DSNEWV(t, 1, &size, &fpar, rec, st);
        ASSERT_EQ(st, 0);
        std::string n = Pad(name, 8), ty = Pad(type, 72);
        std::int32_t k8 = 8, k72 = 72, used = size;
        DSXC2(JPUT, t, rec, nam, n, k8, typ, ty, k72);
        DSXRA1(JPUT, t, rec, fpar, par.data(), size, used);
        std::vector<float> v[3];
        std::vector<std::string> s[2];
        for (const Cell& c : cells) {
            v[0].push_back(c.hs);
            v[1].push_back(c.tz);
            v[2].push_back(c.prb);
            s[0].push_back(Pad(c.shape, 8));
            s[1].push_back(Pad(c.spreading, 8));
        }
        // The order must match the filling loop above: v[0], v[1] and v[2] go to WST.HSI, WST.TZI
        // and WST.PRB, s[0] and s[1] to WST.SPC and WST.SPR.
        const char* rf[3] = {"WST.HSI", "WST.TZI", "WST.PRB"};
        const char* cf[2] = {"WST.SPC", "WST.SPR"};
        std::int32_t nc = static_cast<std::int32_t>(cells.size());
        // The unpadded argument is compared, so a type passed with trailing blanks would be stored
        // as an ordinary diagram. For spectrum cells the loop starts at 2 and writes WST.PRB
        // alone.
        const bool spectrum_cells = std::string_view(type) == "WAVSPEC-CELL";
        for (int i = spectrum_cells ? 2 : 0; i < 3; ++i) {
            std::int32_t f = 0, c = nc;
            DSFLID(Pad(rf[i], 16), t, f, kind, st);
            // With no cells nothing is written, which gives a record without cell data.
            if (c > 0) DEDYAR(JPUT, t, rec, f, 1, c, v[i].data());
        }
        for (int i = 0; i < 2; ++i) {
            std::int32_t f = 0, c = nc;
            DSFLID(Pad(cf[i], 16), t, f, kind, st);
            if (c > 0) DEDYAC(JPUT, t, rec, f, 1, c, s[i].data());
        }
        MakeCurrent(2);
    }
    static void Direction(float d, float p, const char* statistics) {
        // The name is padded to 8 characters, as Statistics pads it, so that both spell the record
        // alike.
        std::string text = Pad("", 72), stat = Pad(statistics, 8);
        float prob = p;
        std::int32_t st = 0;
        RSFWDG("PUT", d, text, prob, stat, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Env(const std::vector<float>& dirs, float tolerance = 0.5f, std::int32_t mode = 1) {
        std::vector<std::string> names(dirs.size(), std::string(8, ' '));
        std::vector<float> third(dirs.size());
        // A returned -9 means that ENVLTS never set the status.
        std::int32_t st = -9;
        ENVLTS(mode, static_cast<std::int32_t>(dirs.size()), dirs.data(), tolerance, 9.81f, 1.0f, names.data(),
               third.data(), st);
        return st;
    }
    static Result Common(const std::string& name) {
        MakeCurrent(1);
        // The result is held in a local, so the switch back to 2 comes after the read.
        Result r = Stored(name);
        MakeCurrent(2);
        return r;
    }
    // Any generated spectrum left in "Common Data".
    static bool AnyGenerated() {
        MakeCurrent(1);
        std::vector<std::string> names(200, std::string(8, ' '));
        std::int32_t count = 0;
        EFFLNA("FUN.NAM", " ", 200, count, names.data(), 0);
        MakeCurrent(2);
        // Only names that begin with L_ count; rfind from position 0 does not match it further in.
        for (std::int32_t i = 0; i < count; ++i)
            if (names[i].rfind("L_", 0) == 0) return true;
        return false;
    }
    // A Torsethaugen spectrum shape (full model) of "Common Data".
    static void TorsethaugenShape(const char* name) {
        std::string text[3] = {Pad("Full model", 72), Pad("", 72), Pad("", 72)};
        MakeCurrent(1);
        std::string type = Pad("WAV-SHA-TORS", 16);
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float p = 0;
        EFFUNC("PUT", name, type, text, scale, n, &p, st);
        MakeCurrent(2);
    }
    // Two directions with one scatter diagram of JONSWAP cells and a unit heave.
    void TwoDirections(float p0 = 0.5f, float p90 = 0.5f) {
        // The probabilities add up to 1. The third cell names COS2 before the next line creates
        // it, as the record holds just the name.
        Statistics("SC1", "SCATTER", {{1, 6, 0.3f, "JS"}, {2, 8, 0.4f, "JS"}, {3, 10, 0.3f, "JS", "COS2"}});
        CosineSpreading("COS2", 2);
        Direction(0, p0, "SC1");
        Direction(90, p90, "SC1");
        std::vector<float> dirs;
        // Seven headings, 0 to 180 in steps of 30, so both wave directions, 0 and 90, fall on a
        // tabulated one.
        for (int d = 0; d <= 180; d += 30) dirs.push_back(static_cast<float>(d));
        Transfer("HEAVE", dirs, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), Unit);
    }
};

}  // namespace quillane::rsptest
