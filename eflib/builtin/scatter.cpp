// eflib/builtin/scatter.cpp: the built-in scatter diagrams "ZEV-NA" and "ZEV-WW" with their
// spectrum shape "PDPM1" (WSSNEW), and the writing of a scatter diagram's WST record that the
// transfer from an interface file shares.
#include <cmath>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/builtin/fields.h"
#include "eflib/builtin/scatter.h"
#include "support/messag/messag.h"

namespace quillane {

namespace efb {

namespace {

// "ZEV-NA": occurrences per 100000 sea states; rows Hs 0.5 to 16.5 m, columns Tz 3.5 to 18.5 s;
// 0 is no cell. The columns add up to 1.3, 165.4, 2091.2, 9279.9, 19921.8, 24878.8, 20869.9,
// 12898.4, 6244.9, 2479.0, 836.7, 247.3, 65.8, 15.8, 3.4, 0.7 (100000.3 in all).
constexpr float kNorthAtlantic[17][16] = {
    {1.3f, 133.7f, 865.6f, 1186.0f, 634.2f, 186.3f, 36.9f, 5.6f, 0.7f, 0.1f, 0, 0, 0, 0, 0, 0},  // Hs 0.5
    {0, 29.3f, 986.0f, 4976.0f, 7738.0f, 5569.7f, 2375.7f, 703.5f, 160.7f, 30.5f, 5.1f, 0.8f, 0.1f, 0, 0, 0},  // Hs 1.5
    {0, 2.2f, 197.5f, 2158.8f, 6230.0f, 7449.5f, 4860.4f, 2066.0f, 644.5f, 160.2f, 33.7f, 6.3f, 1.1f, 0.2f, 0, 0},  // Hs 2.5
    {0, 0.2f, 34.9f, 695.5f, 3226.5f, 5675.0f, 5099.1f, 2838.0f, 1114.4f, 337.7f, 84.3f, 18.2f, 3.5f, 0.6f, 0.1f, 0},  // Hs 3.5
    {0, 0, 6.0f, 196.1f, 1354.3f, 3288.5f, 3857.5f, 2685.5f, 1275.2f, 455.1f, 130.9f, 31.9f, 6.9f, 1.3f, 0.2f, 0},  // Hs 4.5
    {0, 0, 1.0f, 51.0f, 498.4f, 1602.9f, 2372.7f, 2008.3f, 1126.0f, 463.6f, 150.9f, 41.0f, 9.7f, 2.1f, 0.4f, 0.1f},  // Hs 5.5
    {0, 0, 0.2f, 12.6f, 167.0f, 690.3f, 1257.9f, 1268.6f, 825.9f, 386.8f, 140.8f, 42.2f, 10.9f, 2.5f, 0.5f, 0.1f},  // Hs 6.5
    {0, 0, 0, 3.0f, 52.1f, 270.1f, 594.4f, 703.2f, 524.9f, 276.7f, 111.7f, 36.7f, 10.2f, 2.5f, 0.6f, 0.1f},  // Hs 7.5
    {0, 0, 0, 0.7f, 15.4f, 97.9f, 255.9f, 350.6f, 296.9f, 174.6f, 77.6f, 27.7f, 8.4f, 2.2f, 0.5f, 0.1f},  // Hs 8.5
    {0, 0, 0, 0.2f, 4.3f, 33.2f, 101.9f, 159.9f, 152.2f, 99.2f, 48.3f, 18.7f, 6.1f, 1.7f, 0.4f, 0.1f},  // Hs 9.5
    {0, 0, 0, 0, 1.2f, 10.7f, 37.9f, 67.5f, 71.7f, 51.5f, 27.3f, 11.4f, 4.0f, 1.2f, 0.3f, 0.1f},  // Hs 10.5
    {0, 0, 0, 0, 0.3f, 3.3f, 13.3f, 26.6f, 31.4f, 24.7f, 14.2f, 6.4f, 2.4f, 0.7f, 0.2f, 0.1f},  // Hs 11.5
    {0, 0, 0, 0, 0.1f, 1.0f, 4.4f, 9.9f, 12.8f, 11.0f, 6.8f, 3.3f, 1.3f, 0.4f, 0.1f, 0},  // Hs 12.5
    {0, 0, 0, 0, 0, 0.3f, 1.4f, 3.5f, 5.0f, 4.6f, 3.1f, 1.6f, 0.7f, 0.2f, 0.1f, 0},  // Hs 13.5
    {0, 0, 0, 0, 0, 0.1f, 0.4f, 1.2f, 1.8f, 1.8f, 1.3f, 0.7f, 0.3f, 0.1f, 0, 0},  // Hs 14.5
    {0, 0, 0, 0, 0, 0, 0.1f, 0.4f, 0.6f, 0.7f, 0.5f, 0.3f, 0.1f, 0.1f, 0, 0},  // Hs 15.5
    {0, 0, 0, 0, 0, 0, 0, 0.1f, 0.2f, 0.2f, 0.2f, 0.1f, 0.1f, 0, 0, 0},  // Hs 16.5
};

// "ZEV-WW": probabilities x 100000; rows Hs 1 to 14 m, columns Tz 3.5 to 16.5 s; 0 is no cell.
// The columns add up to 331, 3559, 11937, 20795, 23321, 18763, 11611, 5827, 2480, 926, 313, 99,
// 29, 9 (100000 in all).
constexpr int kWorldWide[14][14] = {
    {311, 2734, 6402, 7132, 5071, 2711, 1202, 470, 169, 57, 19, 6, 2, 1},  // Hs 1
    {20, 764, 4453, 8841, 9045, 6020, 3000, 1225, 435, 140, 42, 12, 3, 1},  // Hs 2
    {0, 57, 902, 3474, 5549, 4973, 3004, 1377, 518, 169, 50, 14, 4, 1},  // Hs 3
    {0, 4, 150, 1007, 2401, 2881, 2156, 1154, 485, 171, 53, 15, 4, 1},  // Hs 4
    {0, 0, 25, 258, 859, 1338, 1230, 776, 372, 146, 49, 15, 4, 1},  // Hs 5
    {0, 0, 4, 63, 277, 540, 597, 440, 240, 105, 39, 13, 4, 1},  // Hs 6
    {0, 0, 1, 15, 84, 198, 258, 219, 136, 66, 27, 10, 3, 1},  // Hs 7
    {0, 0, 0, 4, 25, 69, 103, 99, 69, 37, 17, 6, 2, 1},  // Hs 8
    {0, 0, 0, 1, 7, 23, 39, 42, 32, 19, 9, 4, 1, 1},  // Hs 9
    {0, 0, 0, 0, 2, 7, 14, 16, 14, 9, 5, 2, 1, 0},  // Hs 10
    {0, 0, 0, 0, 1, 2, 5, 6, 6, 4, 2, 1, 1, 0},  // Hs 11
    {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 1, 1, 0, 0},  // Hs 12
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0},  // Hs 13
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},  // Hs 14
};

// The field handles, resolved on the first call of a run.
struct ScatterFields {
    bool resolved = false;
    std::int32_t wst = 0, nam = 0, txt = 0, typ = 0, par = 0, hsi = 0, tzi = 0, prb = 0, spc = 0,
                 spr = 0;
    std::int32_t fun = 0, fnam = 0, fpar = 0, ftyp = 0;
};
// Shared by the routines below. ScatterExists, WriteScatter and EnsureSpectrumShape use these
// handles without a check, so ResolveScatterFields must have returned true before any of them is
// called.
ScatterFields sf;

// A built-in diagram's cells in their order: by Tz, and by Hs within one Tz.
Scatter NorthAtlantic() {
    Scatter s;
    // The column loop is the outer one, which gives the order by Tz. The first cell is 1.3 at Hs
    // 0.5, Tz 3.5 (probability 0.000013); the rest of that column is 0 and is skipped, so the next
    // is 133.7 at Hs 0.5, Tz 4.5, then 29.3 at Hs 1.5, Tz 4.5.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 17; ++i)
            if (kNorthAtlantic[i][j] != 0.0f) {
                // Hs and Tz come from the indices alone, in steps of 1: row 16 gives 16.5 m and
                // column 15 gives 18.5 s. A change to the table's first row or column must change
                // these offsets too.
                s.hs.push_back(0.5f + static_cast<float>(i));
                s.tz.push_back(3.5f + static_cast<float>(j));
                s.probability.push_back(kNorthAtlantic[i][j] / 100000.0f);
            }
    return s;
}

Scatter WorldWide() {
    Scatter s;
    // Same order as the North Atlantic cells, but Hs starts at 1.0 here: 311 becomes Hs 1, Tz 3.5,
    // probability 0.00311, and the 20 below it Hs 2, Tz 3.5, probability 0.0002.
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 14; ++i)
            if (kWorldWide[i][j] != 0) {
                s.hs.push_back(1.0f + static_cast<float>(i));
                s.tz.push_back(3.5f + static_cast<float>(j));
                s.probability.push_back(static_cast<float>(kWorldWide[i][j]) / 100000.0f);
            }
    return s;
}

}  // namespace

// Clears the resolved flag together with the handles, so the next ResolveScatterFields looks all
// of them up again.
void ResetScatterFields() { sf = ScatterFields{}; }

bool ResolveScatterFields() {
    if (sf.resolved) return true;
    // Filled in a local and copied to sf only when every key is found. A failure therefore leaves
    // sf unresolved, and the next call tries again and warns again.
    ScatterFields f;
    const struct {
        const char* key;
        std::int32_t* table;
        std::int32_t* id;
    } keys[] = {{"WST.NAM", &f.wst, &f.nam}, {"WST.TXT", &f.wst, &f.txt}, {"WST.TYP", &f.wst, &f.typ},
                {"WST.PAR", &f.wst, &f.par}, {"WST.HSI", &f.wst, &f.hsi}, {"WST.TZI", &f.wst, &f.tzi},
                {"WST.PRB", &f.wst, &f.prb}, {"WST.SPC", &f.wst, &f.spc}, {"WST.SPR", &f.wst, &f.spr},
                {"FUN.NAM", &f.fun, &f.fnam}, {"FUN.PAR", &f.fun, &f.fpar}, {"FUN.TYP", &f.fun, &f.ftyp}};
    // The nine WST rows share one table pointer and the three FUN rows another. The first row of
    // each group sets the table from 0, and ResolveField then refuses a key that lands in a
    // different one.
    for (const auto& k : keys)
        if (!ResolveField(k.key, *k.table, *k.id)) {
            MSGPUT("Cannot establish wave statistics: the tables WST and FUN are not defined");
            MSGUSE(2);
            return false;
        }
    f.resolved = true;
    sf = f;
    return true;
}

// Compares each value with the ones already counted, so the result can depend on the order: 1.0,
// 1.0008, 1.0016 gives 2, because 1.0008 is dropped and 1.0016 is then compared with 1.0 only. An
// empty list gives 0.
std::int32_t CountDistinct(const std::vector<float>& values) {
    std::vector<float> counted;
    for (const float v : values) {
        bool fresh = true;
        // The negated test makes a NaN equal to whatever is counted already: it adds nothing after
        // the first value, and as the first value it absorbs all later ones.
        for (const float c : counted)
            if (!(std::fabs(v - c) > 0.001f)) {
                fresh = false;
                break;
            }
        if (fresh) counted.push_back(v);
    }
    return static_cast<std::int32_t>(counted.size());
}

bool ScatterExists(std::string_view name) {
    std::int32_t ixkey = 0, rec = -1;
    // Padded to 8 characters, the form in which WriteScatter stores the name. Only a positive
    // record number counts as found.
    DSFNDC(sf.wst, sf.nam, Pad(name, 8), ixkey, rec);
    return rec > 0;
}

void SayScatterExists(std::string_view name) {
    MSGPUT(FillText("Wave statistics $$$$$$$$$$$$ already exists", Trim(name)));
    MSGUSE(2);
}

// Does not look for an existing record of the name: callers ask ScatterExists first. The three
// vectors of s must have the same length, since entry i of each belongs to the same sea state.
std::int32_t WriteScatter(std::string_view name, std::string_view text, const Scatter& s,
                          std::int32_t distinct_hs, std::int32_t distinct_tz, float total) {
    const std::int32_t t = sf.wst, three = 3;
    std::int32_t rec = -1, status = 0;
    // The record is created with a length of 3 for PAR, matching the three values put there below.
    DSNEWV(t, 1, &three, &sf.par, rec, status);
    // A status of 0 without a positive record number is a failure too. It is returned as -1, so
    // that callers testing against 0 notice it.
    if (status != 0 || rec <= 0) {
        // FillText fills only the first "$" field, with the name; the second one stays in the
        // template for the status that MSGFIN supplies.
        MSGPUT(FillText("Cannot establish wave statistics $$$$$$$$ status $$$$$$$$", Trim(name)));
        MSGFIN(status != 0 ? status : -1);
        MSGUSE(2);
        return status != 0 ? status : -1;
    }
    std::string nam = Pad(name, 8), txt = Pad(text, 72), typ = Pad("SCATTER", 72);
    std::int32_t n8 = 8, n72 = 72, n72b = 72;
    DSXC1(JPUT, t, rec, sf.nam, nam, n8);
    DSXC1(JPUT, t, rec, sf.txt, txt, n72);
    DSXC1(JPUT, t, rec, sf.typ, typ, n72b);
    // The order is distinct Hs, distinct Tz, total: for "ZEV-NA" 17, 16 and about 1.0, for
    // "ZEV-WW" 14, 14 and about 1.0. The counts are not the number of cells, which is smaller than
    // their product because empty cells are left out.
    float par[3] = {static_cast<float>(distinct_hs), static_cast<float>(distinct_tz), total};
    std::int32_t used = 3;
    DSXRA1(JPUT, t, rec, sf.par, par, 3, used);
    std::vector<float> hs = s.hs, tz = s.tz, prob = s.probability;
    std::int32_t n = static_cast<std::int32_t>(hs.size());
    // The five lists HSI, TZI, PRB, SPC and SPR are written from element 1 with one entry per
    // cell, so the same position in each describes the same sea state.
    DEDYAR(JPUT, t, rec, sf.hsi, 1, n, hs.data());
    n = static_cast<std::int32_t>(tz.size());
    DEDYAR(JPUT, t, rec, sf.tzi, 1, n, tz.data());
    n = static_cast<std::int32_t>(prob.size());
    DEDYAR(JPUT, t, rec, sf.prb, 1, n, prob.data());
    // One spectrum shape and one spreading entry per sea state.
    std::vector<std::string> shapes(hs.size(), Pad("PDPM1", 8)), spreads(hs.size(), Pad("NONE", 8));
    n = static_cast<std::int32_t>(shapes.size());
    DEDYAC(JPUT, t, rec, sf.spc, 1, n, shapes.data());
    n = static_cast<std::int32_t>(spreads.size());
    DEDYAC(JPUT, t, rec, sf.spr, 1, n, spreads.data());
    return 0;
}

std::int32_t EnsureSpectrumShape() {
    std::int32_t ixkey = 0, rec = -1;
    const std::string name = Pad("PDPM1", 8);
    // Looked up first, so that a shape left by an earlier diagram is kept as it is and repeated
    // calls create no second record.
    DSFNDC(sf.fun, sf.fnam, name, ixkey, rec);
    if (rec > 0) return 0;
    const std::int32_t four = 4;
    std::int32_t status = 0;
    DSNEWV(sf.fun, 1, &four, &sf.fpar, rec, status);
    // As in WriteScatter, a missing record number with status 0 is turned into -1.
    if (status != 0 || rec <= 0) {
        MSGPUT(FillText("Cannot establish spectrum shape $$$$$$$$ status $$$$$$$$", "PDPM1"));
        MSGFIN(status != 0 ? status : -1);
        MSGUSE(2);
        return status != 0 ? status : -1;
    }
    std::string nam = name, typ = Pad("WAV-SHA-PM", 16);
    std::int32_t n8 = 8, n16 = 16;
    DSXC1(JPUT, sf.fun, rec, sf.fnam, nam, n8);
    DSXC1(JPUT, sf.fun, rec, sf.ftyp, typ, n16);
    return 0;
}

}  // namespace efb

void WSSNEW(std::int32_t& status) {
    using namespace efb;
    status = 0;
    // Has to come before the loop, which needs the WST handles. Missing tables end in status 1,
    // like a refused record.
    if (!ResolveScatterFields()) {
        status = 1;
        return;
    }
    const struct {
        const char* name;
        const char* text;
        Scatter (*cells)();
    } diagrams[] = {{"ZEV-NA", "ZEV North Atlantic", NorthAtlantic}, {"ZEV-WW", "ZEV World Wide trade", WorldWide}};
    // Each diagram is checked and written before the next is looked at. When "ZEV-WW" exists
    // already, "ZEV-NA" stays stored and the routine ends before the spectrum shape.
    for (const auto& d : diagrams) {
        const Scatter s = d.cells();
        if (ScatterExists(d.name)) {
            SayScatterExists(d.name);
            status = 1;
            return;
        }
        float total = 0.0f;
        // Summed in single precision from the divided cells. The same total is reported and stored
        // as the third parameter; it is not used to rescale the cells.
        for (const float p : s.probability) total += p;
        MSGPUT("Total probability of the scatter diagram is: $$$$$$G$$$");
        MSGFRE(total);
        MSGUSE(0);
        // The counts are taken from the cells and not from the table sizes, so a row or column of
        // zeros would not be counted.
        if (WriteScatter(d.name, d.text, s, CountDistinct(s.hs), CountDistinct(s.tz), total) != 0) {
            status = 1;
            return;
        }
    }
    // Runs last, once both diagrams are in. They refer to the shape only by its name "PDPM1", so
    // they can be written before its record exists. Any engine status becomes 1.
    if (EnsureSpectrumShape() != 0) status = 1;
}

}  // namespace quillane
