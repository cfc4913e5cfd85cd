// eflib/efwst.cpp: EFCWST, the CREATE and CHANGE back end of wave statistics: the create
// dialog's defaults, the load of a record for change with the application states that pick
// its page, the name check and list, and the store of the six kinds (scatter diagrams by Hs
// and Tz, T1 or Tp, all-parameter diagrams with one Ochi-Hubble shape a cell, wave-spectrum
// cells and the Nordenstrom model).
//
// Between a load for change and its accept the routine remembers the loaded record: its name
// and address, its number of cells and its input kind. An accept whose name is not the one
// remembered (another statistics loaded in between, or none) first remembers the record of the
// accepted name, so a change never deletes a foreign record and never leaves two of one name.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "support/callit/callit.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;
using ef::Find;
using ef::GetText;
using ef::Match;
using ef::PutNames;
using ef::ReadNames;
using ef::ReadReals;
using ef::ReadText;
using ef::WriteText;

namespace {

constexpr std::int32_t kMaxCells = 2500;
constexpr std::int32_t kMaxRows = 20;
constexpr std::int32_t kNordenstromPar = 215;

// The kinds in the order of the "Type" option.
enum Kind { kScatter = 1, kIssc = 2, kNordenstrom = 3, kAllParam = 4, kHsTp = 5, kSpecCell = 6 };
struct KindRow {
    const char* label;   // "Type" option text
    const char* type;    // WST.TYP
    const char* state;   // application state of the change dialog's page
    const char* shape;   // default spectrum shape of the cells
};
constexpr KindRow kKinds[6] = {
    {"Scatter Diagram", "SCATTER", "ScatDia", "PDPM1"},
    {"ISSC Scatter Diagram", "ISSC-SCATTER", "IsscScat", "PDIS"},
    {"Nordenstrom", "NORDENSTROM", "NordS", "PDPM1"},
    {"All Param Scatter", "ALL-PARAM-SCATTER", "AllParScat", ""},
    {"Hs-Tp Scatter", "HSTP-SCATTER", "TpSca", "PDTS"},
    {"Wave Spectrum Cells", "WAVSPEC-CELL", "SpeCel", ""},
};
const KindRow& Row(int kind) { return kKinds[kind - 1]; }

// Input kinds: 1 probability, 2 occurrence, 3 percentage.
constexpr const char* kInputs[3] = {"Probability", "Occurence", "Percentage"};
constexpr const char* kInputStates[3] = {"InpProb", "InpOccu", "InpPcnt"};

// The matrix columns of the cell pages, by input kind; the last column is the probability,
// occurrence or percentage.
struct CellPage {
    const char* option;             // the create page's input option
    const char* columns[3][7];      // [input kind][column]
    int ncol;
};
const CellPage& Page(int kind) {
    static const CellPage scatter{"Input",
                                  {{"ProHs", "ProTz", "Prob"},
                                   {"OccHs", "OccTz", "Occur"},
                                   {"ProHs1", "ProTz1", "ProbPct"}},
                                  3};
    static const CellPage issc{"IInput",
                               {{"IProHs", "IProT1", "IProb"},
                                {"IOccHs", "IOccT1", "IOccur"},
                                {"IPctHs", "IPctT1", "IPcnt"}},
                               3};
    static const CellPage hstp{"InpTp",
                               {{"TpProHs", "TpProTp", "TpProb"},
                                {"TpOccHs", "TpOccTp", "TpOccur"},
                                {"TpProHs1", "TpProTp1", "TpProbPct"}},
                               3};
    static const CellPage allparam{"InpSpc",
                                   {{"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw", "AProb"},
                                    {"OHss", "OTps", "OShs", "OHsw", "OTpw", "OShw", "AOcc"},
                                    {"PHss1", "PTps1", "PShs1", "PHsw1", "PTpw1", "PShw1", "APcnt"}},
                                   7};
    // Wave-spectrum names, spreading names, probability.
    static const CellPage speccell{"InpSC",
                                   {{"WSiCPb", "SFiCPb", "CeProb"},
                                    {"WSiCOc", "SFiCOc", "CeOccur"},
                                    {"WSiCPc", "SFiCPc", "CeProbPct"}},
                                   3};
    switch (kind) {
        case kIssc: return issc;
        case kHsTp: return hstp;
        case kAllParam: return allparam;
        case kSpecCell: return speccell;
        default: return scatter;
    }
}

// The Nordenstrom page: weather-data columns, integers and reals with their PAR positions.
constexpr const char* kWeather[5] = {"Tv", "ProTv", "H0", "HcH0", "Gamma"};
struct ParItem {
    const char* key;
    int pos;   // PAR position (from 1)
};
constexpr ParItem kNorInts[3] = {{"NTz", 6}, {"NSD", 8}, {"NHs", 5}};
constexpr ParItem kNorReals[7] = {{"AT", 13}, {"BT", 14}, {"Cond", 15}, {"MaxHs", 9},
                                  {"AH", 10}, {"BH", 11}, {"Steep", 12}};
constexpr const char* kDistributions[2] = {"Normal", "Log Normal"};

struct Handles {
    std::int32_t dir = -1;
    ef::Field nam, txt, typ, par, hsi, tzi, prb, spc, spr, asp, inp;
    ef::Field fnam, fpar, ftyp, ftxt;
    bool ok = false;
};

struct WstState {
    Handles h;
    std::string name;                  // remembered record: its name ...
    std::int32_t rec = -1;             // ... its address (-1 none)
    std::int32_t cells = 0;            // ... its number of cells
    std::string input = Padded("Probability", 20);   // ... its input kind
};
WstState ws;

const Handles& H() {
    const std::int32_t dir = ef::CurrentDirectory();
    if (ws.h.dir != dir || !ws.h.ok) {
        Handles h;
        h.dir = dir;
        h.nam = ef::Resolve("WST.NAM");
        h.txt = ef::Resolve("WST.TXT");
        h.typ = ef::Resolve("WST.TYP");
        h.par = ef::Resolve("WST.PAR");
        h.hsi = ef::Resolve("WST.HSI");
        h.tzi = ef::Resolve("WST.TZI");
        h.prb = ef::Resolve("WST.PRB");
        h.spc = ef::Resolve("WST.SPC");
        h.spr = ef::Resolve("WST.SPR");
        h.asp = ef::Resolve("WST.ASP");
        h.inp = ef::Resolve("WST.INP");
        h.fnam = ef::Resolve("FUN.NAM");
        h.fpar = ef::Resolve("FUN.PAR");
        h.ftyp = ef::Resolve("FUN.TYP");
        h.ftxt = ef::Resolve("FUN.TXT");
        h.ok = h.nam.ok && h.txt.ok && h.typ.ok && h.par.ok && h.hsi.ok && h.tzi.ok && h.prb.ok &&
               h.spc.ok && h.spr.ok && h.asp.ok && h.inp.ok && h.fnam.ok && h.fpar.ok && h.ftyp.ok;
        ws.h = h;
    }
    return ws.h;
}

// A get of the data buffer that delivered all its values.
bool Got(std::int32_t st) { return st == 0; }

// A column longer than the record holds is refused whole, naming the limit, before it is read.
// An empty one ("( )") holds no entry: true with empty set, its values none.
bool Fits(std::string_view key, std::int32_t max, bool& empty) {
    std::int32_t n = 0, longest = 0, st = 0;
    empty = XSGSIZ(key, n, longest, st) == 1;
    return WdVectorFits(key, max, "Wave statistics cells, column " + std::string(Trimmed(key)));
}

// ------------------------------------------------------------ data-buffer helpers

bool PutReals(std::string_view key, const std::vector<float>& v) {
    std::int32_t out = 0, st = 0;
    XSPRVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    return st == 0;
}
bool PutInts(std::string_view key, const std::vector<std::int32_t>& v) {
    std::int32_t out = 0, st = 0;
    XSPIVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    return st == 0;
}
bool PutText(std::string_view key, std::string_view text, std::size_t len) {
    std::int32_t st = 0;
    XSPTXT(key, Padded(text, len), st);
    return st == 0;
}
bool GetReals(std::string_view key, std::vector<float>& v, std::int32_t max) {
    bool empty = false;
    if (!Fits(key, max, empty)) return false;
    if (empty) return v.clear(), true;
    v.assign(static_cast<std::size_t>(max), 0.0f);
    std::int32_t n = 0, st = 0;
    XSGRVC(key, v.data(), max, n, st);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, max)));
    return Got(st);
}
bool GetInts(std::string_view key, std::vector<std::int32_t>& v, std::int32_t max) {
    bool empty = false;
    if (!Fits(key, max, empty)) return false;
    if (empty) return v.clear(), true;
    v.assign(static_cast<std::size_t>(max), 0);
    std::int32_t n = 0, st = 0;
    XSGIVC(key, v.data(), max, n, st);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, max)));
    return Got(st);
}
bool GetNames(std::string_view key, std::vector<std::string>& names, std::int32_t max) {
    bool empty = false;
    if (!Fits(key, max, empty)) return false;
    names.clear();
    if (empty) return true;
    std::string area(static_cast<std::size_t>(max) * 8, ' ');
    std::int32_t n = 0, st = 0;
    XSGTVC(key, area, max, n, st, 8);
    n = std::clamp(n, 0, max);
    names.clear();
    for (std::int32_t i = 0; i < n; ++i) names.push_back(area.substr(static_cast<std::size_t>(i) * 8, 8));
    return Got(st);
}

// Sets the states first, then clears the others.
bool PutStates(const std::vector<std::string>& set, const std::vector<std::string>& clear) {
    return PutNames("SetAppState", set, 18) && PutNames("ClrAppState", clear, 18);
}

// ------------------------------------------------------------ record helpers


std::vector<float> ReadPar(const ef::Field& f, std::int32_t rec, std::int32_t max) {
    std::vector<float> par(static_cast<std::size_t>(max), 0.0f);
    std::int32_t used = 0;
    DSXRA1(JGET, f.table, rec, f.field, par.data(), max, used);
    par.resize(static_cast<std::size_t>(std::clamp(used, 0, max)));
    return par;
}
void WritePar(const ef::Field& f, std::int32_t rec, std::vector<float> par) {
    std::int32_t used = static_cast<std::int32_t>(par.size());
    DSXRA1(JPUT, f.table, rec, f.field, par.data(), used, used);
}
std::int32_t DeclaredPar(const ef::Field& f, std::int32_t rec) {
    std::int32_t declared = 0, used = 0, ds = 0, us = 0;
    DSFLDL(f.table, rec, f.field, declared, used, ds, us);
    return declared;
}
// Replaces the whole list by the values.
void WriteReals(const ef::Field& f, std::int32_t rec, std::vector<float> v) {
    std::int32_t n = static_cast<std::int32_t>(v.size());
    DEDYAR(5, f.table, rec, f.field, 1, n, v.data());
}
void WriteNames(const ef::Field& f, std::int32_t rec, const std::vector<std::string>& names) {
    std::vector<std::string> v;
    v.reserve(names.size());
    for (const std::string& n : names) v.push_back(Padded(n, 8));
    std::int32_t n = static_cast<std::int32_t>(v.size());
    DEDYAC(5, f.table, rec, f.field, 1, n, v.data());
}

// A new WST record whose PAR holds npar values; -1 (reported) when the engine refuses.
std::int32_t NewRecord(const ef::Field& t, const ef::Field& par, std::int32_t npar,
                       std::string_view name) {
    std::int32_t rec = -1, st = 0;
    DSNEWV(t.table, 1, &npar, &par.field, rec, st);
    if (st != 0 || rec <= 0) {
        MSGPUT("Cannot store wave statistics $$$$$$$$, status $$$$$$");
        MSGFTX(Trimmed(name));
        MSGFIN(st);
        MSGUSE(2);
        return -1;
    }
    return rec;
}

// Creates the FUN record of a spectrum shape with npar parameters unless it exists; its record.
std::int32_t EnsureShape(std::string_view name, std::string_view type, std::int32_t npar) {
    const Handles& h = H();
    std::int32_t rec = Find(h.fnam, name);
    if (rec > 0) return rec;
    std::int32_t st = 0;
    DSNEWV(h.fnam.table, 1, &npar, &h.fpar.field, rec, st);
    if (st != 0 || rec <= 0) return -1;
    WriteText(h.fnam, rec, name, 8);
    WriteText(h.ftyp, rec, type, 16);
    return rec;
}

bool IsBuiltIn(std::string_view name) {
    const std::string_view n = Trimmed(name);
    return n == "ZEV-NA" || n == "ZEV-WW";
}
void SayBuiltIn(std::string_view name) {
    MSGPUT(Trimmed(name));
    MSGATX(1, "scatter can not be changed.");
    MSGUSE(2);
}

int KindOfType(std::string_view type) {
    const std::string_view t = Trimmed(type);
    for (int k = 1; k <= 6; ++k)
        if (t == Row(k).type) return k;
    return 0;
}
int InputOfText(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (t == kInputs[1]) return 2;
    if (t == kInputs[2]) return 3;
    return 1;
}

std::int32_t Nint(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// The probability column as the input kind shows it.
bool PutProbabilities(std::string_view key, int input, const std::vector<float>& prb, float total) {
    if (input == 2) {
        std::vector<std::int32_t> occ;
        for (float p : prb) occ.push_back(Nint(p * total));
        return PutInts(key, occ);
    }
    std::vector<float> v = prb;
    if (input == 3)
        for (float& p : v) p *= 100.0f;
    return PutReals(key, v);
}

// The application states of a loaded kind: its page and, for the cell kinds, its input kind.
bool PutKindStates(int kind, int input) {
    std::vector<std::string> set{Row(kind).state}, clear;
    for (int k = 1; k <= 6; ++k)
        if (k != kind) clear.push_back(Row(k).state);
    if (kind != kNordenstrom) {
        set.push_back(kInputStates[input - 1]);
        for (int i = 1; i <= 3; ++i)
            if (i != input) clear.push_back(kInputStates[i - 1]);
    }
    return PutStates(set, clear);
}

// ------------------------------------------------------------ create dialog defaults

bool UndefineAll(const CellPage& p) {
    std::int32_t st = 0;
    for (const auto& cols : p.columns)
        for (int c = 0; c < p.ncol; ++c) {
            AIUNDF(cols[c], st);
            if (st != 0) return false;
        }
    return true;
}

bool PutNordenstromDefaults() {
    std::int32_t st = 0;
    auto ok = [&] { return st == 0; };
    XSPINT("NTz", 20, st);
    if (!ok()) return false;
    if (!PutText("TzDis", "Normal", 20)) return false;
    XSPINT("NSD", 3, st);
    if (!ok()) return false;
    const ParItem reals[] = {{"AT", 0}, {"BT", 0}, {"Cond", 0}};
    const float values[] = {2.83f, 0.44f, 0.12f};
    for (int i = 0; i < 3; ++i) {
        XSPREA(reals[i].key, values[i], st);
        if (!ok()) return false;
    }
    XSPINT("NHs", 11, st);
    if (!ok()) return false;
    const char* more[] = {"MaxHs", "AH", "BH", "Steep"};
    const float mv[] = {21.0f, 1.68f, 0.75f, 0.143f};
    for (int i = 0; i < 4; ++i) {
        XSPREA(more[i], mv[i], st);
        if (!ok()) return false;
    }
    return true;
}

void CreateDefaults(std::int32_t& status) {
    std::int32_t st = 0;
    if (!PutText("Type", "Scatter Diagram", 20) || !PutText("Input", "Probability", 20) ||
        !UndefineAll(Page(kScatter)) || !UndefineAll(Page(kIssc)) || !UndefineAll(Page(kHsTp)))
        return void(status = 1);
    for (const char* key : kWeather) {
        AIUNDF(key, st);
        if (st != 0) return void(status = 1);
    }
    if (!PutNordenstromDefaults() || !UndefineAll(Page(kAllParam)) || !UndefineAll(Page(kSpecCell)))
        status = 1;
}

// ------------------------------------------------------------ load for change

// The record's cells as the change dialog shows them.
bool LoadCells(int kind, std::int32_t rec, const std::vector<float>& par) {
    const Handles& h = H();
    const int input = InputOfText(ws.input);
    ws.input = Padded(kInputs[input - 1], 20);
    const float total = par.size() >= 3 ? par[2] : 0.0f;
    const CellPage& p = Page(kind);
    const auto& cols = p.columns[input - 1];
    const std::vector<float> prb = ReadReals(h.prb, rec);
    ws.cells = static_cast<std::int32_t>(prb.size());
    if (kind == kSpecCell) {
        std::vector<std::string> spc = ReadNames(h.spc, rec), spr = ReadNames(h.spr, rec);
        spc.resize(prb.size(), Padded(" ", 8));
        spr.resize(prb.size(), Padded(" ", 8));
        return PutNames(cols[0], spc) && PutNames(cols[1], spr) &&
               PutProbabilities(cols[2], input, prb, total);
    }
    std::vector<float> hs = ReadReals(h.hsi, rec), tz = ReadReals(h.tzi, rec);
    hs.resize(prb.size(), 0.0f);
    tz.resize(prb.size(), 0.0f);
    if (!PutReals(cols[0], hs) || !PutReals(cols[1], tz)) return false;
    if (kind == kAllParam) {
        // The four other parameters of each cell from its Ochi-Hubble shape.
        std::vector<std::string> spc = ReadNames(h.spc, rec);
        std::vector<std::vector<float>> shape(4, std::vector<float>(prb.size(), 0.0f));
        for (std::size_t i = 0; i < prb.size(); ++i) {
            const std::string name = i < spc.size() ? spc[i] : std::string(8, ' ');
            const std::int32_t frec = Find(h.fnam, name);
            if (frec < 0) {
                MSGPUT("The spectrum shape $$$$$$$$ of cell $$$$$ of wave statistics $$$$$$$$");
                MSGFTX(Trimmed(name));
                MSGFIN(static_cast<std::int32_t>(i + 1));
                MSGFTX(Trimmed(ws.name));
                MSGPUT("does not exist; its parameters are shown as 0.");
                MSGUSE(1);
                continue;
            }
            const std::vector<float> fp = ReadPar(h.fpar, frec, 5);
            for (std::size_t j = 1; j < 5 && j < fp.size(); ++j) shape[j - 1][i] = fp[j];
        }
        for (int j = 0; j < 4; ++j)
            if (!PutReals(cols[2 + j], shape[static_cast<std::size_t>(j)])) return false;
        return PutProbabilities(cols[6], input, prb, total);
    }
    return PutProbabilities(cols[2], input, prb, total);
}

bool LoadNordenstrom(const std::vector<float>& par) {
    std::vector<float> p = par;
    p.resize(kNordenstromPar, 0.0f);
    const std::int32_t m = std::clamp(Nint(p[3]), 0, kMaxRows);
    for (int c = 0; c < 5; ++c) {
        std::vector<float> col;
        for (std::int32_t j = 0; j < m; ++j) col.push_back(p[static_cast<std::size_t>(15 + 5 * j + c)]);
        if (!PutReals(kWeather[c], col)) return false;
    }
    std::int32_t st = 0;
    XSPINT("NTz", Nint(p[5]), st);
    if (st != 0) return false;
    if (!PutText("TzDis", kDistributions[Nint(p[6]) == 1 ? 1 : 0], 20)) return false;
    XSPINT("NSD", Nint(p[7]), st);
    if (st != 0) return false;
    for (const char* key : {"AT", "BT", "Cond"}) {
        const ParItem* it = std::find_if(std::begin(kNorReals), std::end(kNorReals),
                                         [&](const ParItem& r) { return std::string_view(r.key) == key; });
        XSPREA(key, p[static_cast<std::size_t>(it->pos - 1)], st);
        if (st != 0) return false;
    }
    XSPINT("NHs", Nint(p[4]), st);
    if (st != 0) return false;
    for (const char* key : {"MaxHs", "AH", "BH", "Steep"}) {
        const ParItem* it = std::find_if(std::begin(kNorReals), std::end(kNorReals),
                                         [&](const ParItem& r) { return std::string_view(r.key) == key; });
        XSPREA(key, p[static_cast<std::size_t>(it->pos - 1)], st);
        if (st != 0) return false;
    }
    return true;
}

// Remembers the record of the name for a change: address, number of cells, input kind.
void Remember(std::string_view name, std::int32_t rec, int kind) {
    const Handles& h = H();
    ws.name = Padded(Trimmed(name), 8);
    ws.rec = rec;
    ws.cells = 0;
    ws.input = Padded("Probability", 20);
    if (kind != kNordenstrom) {
        ws.input = ReadText(h.inp, rec, 20);
        std::int32_t n = 0;
        DSDYLN(h.prb.table, rec, h.prb.field, n);
        ws.cells = std::max(n, 0);
    }
}

void LoadForChange(std::int32_t& status) {
    const Handles& h = H();
    std::string name;
    if (!GetText("Name", name, 8)) return void(status = 1);
    const std::int32_t rec = Find(h.nam, name);
    if (rec < 0) {
        MSGPUT("Wave statistics");
        MSGATX(1, Trimmed(name));
        MSGATX(1, "does not exists");
        MSGUSE(2);
        AINTRY(1);
        return void(status = 1);
    }
    const std::string text = ReadText(h.txt, rec, 72);
    const std::vector<float> par = ReadPar(h.par, rec, kNordenstromPar);
    const std::string type = ReadText(h.typ, rec, 17);
    if (IsBuiltIn(name)) {
        SayBuiltIn(name);
        return void(status = 1);
    }
    const int kind = KindOfType(type);
    if (kind == 0) {
        MSGPUT("Wave statistics $$$$$$$$ is of an unknown type:");
        MSGFTX(Trimmed(name));
        MSGATX(1, Trimmed(type));
        MSGUSE(2);
        return void(status = 1);
    }
    Remember(name, rec, kind);
    if (!PutText("Name", name, 8) || !PutText("Descr", text, 72) || !PutText("Type", Row(kind).label, 20))
        return void(status = 1);
    const bool put = kind == kNordenstrom ? LoadNordenstrom(par) : LoadCells(kind, rec, par);
    if (!put) return void(status = 1);
    // the page's input kind, as its one promptable button shows it
    if (kind != kNordenstrom && !PutText(Page(kind).option, ws.input, 20)) return void(status = 1);
    if (!PutKindStates(kind, InputOfText(ws.input))) status = 1;
}

// ------------------------------------------------------------ store

// What the store of one kind needs from the frame.
struct Store {
    bool create = false;
    std::string name;      // 8 characters
    std::string text;      // 72 characters
    std::int32_t found = -1;   // the record of the name (change)
};

// The input kind of a cell page: from its option on create, remembered on change; 0 no match.
int InputKind(const Store& s, int kind, std::string& input) {
    if (!s.create) {
        const int k = InputOfText(ws.input);
        input = Padded(kInputs[k - 1], 20);
        return k;
    }
    if (!GetText(Page(kind).option, input, 20)) return 0;
    const int k = Match(input, {kInputs[0], kInputs[1], kInputs[2]});
    input = Padded(Trimmed(input), 20);
    return k >= 1 && k <= 3 ? k : 0;
}

// Probabilities of the cells from the last column, and the total of the input. The message
// names the diagram kind ("scatter diagram", "all parameter scatter"); no message for an
// occurrence input when occurrence_message is false, nor for any input when quiet.
struct Totals {
    std::vector<float> prb;
    float total = 0.0f;
};
Totals Convert(int input, const std::vector<float>& values, const std::vector<std::int32_t>& occ,
               std::size_t n, std::string_view what, std::string_view name, bool occurrence_message) {
    Totals t;
    t.prb.assign(n, 0.0f);
    const std::string nm(Trimmed(name));
    if (input == 2) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += i < occ.size() ? occ[i] : 0;
        t.total = static_cast<float>(sum);
        // A total of 0 would give 0/0: the cells keep probability 0.
        if (n >= 1 && t.total != 0.0f)
            for (std::size_t i = 0; i < n; ++i) t.prb[i] = static_cast<float>(i < occ.size() ? occ[i] : 0) / t.total;
        if (occurrence_message) {
            MSGPUT("Total Occurence of scatter diagram " + nm + " is: $$$$$$$$$.$");
            MSGFRE(t.total);
            MSGUSE(0);
        }
        return t;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float v = i < values.size() ? values[i] : 0.0f;
        t.total += v;
        t.prb[i] = input == 3 ? v * 0.01f : v;
    }
    if (input == 3) MSGPUT("Total Percentage of " + std::string(what) + " " + nm + " is: $$$$$$G$$$ %");
    else MSGPUT("Total probability of " + std::string(what) + " " + nm + " is: $$$$$$G$$$");
    MSGFRE(t.total);
    MSGUSE(0);
    return t;
}

// No cells, or cells that together hold nothing (every occurrence or probability 0): refused.
bool NoCells(std::size_t n, const Totals& t, std::string_view name) {
    if (n > 0 && t.total > 0.0f) return false;
    if (n > 0) {
        MSGPUT("The total of the cells of " + std::string(Trimmed(name)) + " is");
        MSGARE(1, t.total, "Pretty", 6);
        MSGATX(0, ": no sea state has a probability. The scatter diagram is not stored");
    } else {
        MSGPUT("No cells in the diagram specified. The");
        MSGPUT("scatter diagram is not stored");
    }
    MSGUSE(2);
    return true;
}

// The record the cells go to: a new one on create and when the number of cells changes, else
// the record of the name. -1 when the engine refuses a new one.
std::int32_t CellRecord(const Store& s, std::size_t n, bool& replaced) {
    const Handles& h = H();
    replaced = !s.create && static_cast<std::int32_t>(n) != ws.cells;
    if (!s.create && !replaced) return s.found;
    return NewRecord(h.nam, h.par, 3, s.name);
}

// The names of a name column of the cells (spreading functions, spectrum shapes): `fallback` on
// create; on change carried over from the remembered record by position (every cell the first
// one's when the diagram grew).
std::vector<std::string> Carried(const Store& s, std::size_t n, const ef::Field& column, std::string_view fallback) {
    std::vector<std::string> names(n, Padded(fallback, 8));
    if (s.create || ws.rec < 0 || n == 0) return names;
    const std::vector<std::string> old = ReadNames(column, ws.rec);
    if (old.empty()) return names;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || static_cast<std::size_t>(ws.cells) < n) names[i] = old[0];
        else if (i < old.size()) names[i] = old[i];
    }
    return names;
}
std::vector<std::string> Spreading(const Store& s, std::size_t n) { return Carried(s, n, H().spr, "NONE"); }

// The spectrum shapes of the cells of a scatter kind: the kind's default on create, and on a
// change to another kind (whose shapes differ); else carried over as the spreading is, so that a
// change of the numbers keeps the shapes the user assigned.
std::vector<std::string> Shapes(const Store& s, std::size_t n, int kind) {
    const bool same_kind = !s.create && ws.rec > 0 && KindOfType(ReadText(H().typ, ws.rec, 17)) == kind;
    if (!same_kind) return std::vector<std::string>(n, Padded(Row(kind).shape, 8));
    return Carried(s, n, H().spc, Row(kind).shape);
}

void WriteHead(std::int32_t rec, const Store& s, int kind, std::string_view input) {
    const Handles& h = H();
    WriteText(h.nam, rec, s.name, 8);
    WriteText(h.txt, rec, s.text, 72);
    WriteText(h.typ, rec, Row(kind).type, 72);
    if (kind != kNordenstrom) WriteText(h.inp, rec, input, 72);
}

// On a change that replaced the record: the old one goes, the new one is remembered. With
// shapes, the cells' spectrum shapes were carried over too, and said so.
void Superseded(const Store& s, std::int32_t rec, bool replaced, bool say, bool shapes = false) {
    if (replaced && ws.rec > 0) {
        DSDELR(H().nam.table, ws.rec);
        if (say) {
            MSGPUT("The number of wave statistics data for " + std::string(Trimmed(s.name)) +
                   " has changed. Check assigned wave spreading.");
            if (shapes) MSGPUT("Check the assigned wave spectrum shapes too.");
            MSGUSE(0);
        }
    }
    if (!s.create) ws.rec = rec;
}

void Notify(const Store& s) {
    std::string name = s.name;
    CALLSB("WSSNEW", name, nullptr);
}

// SCATTER, ISSC-SCATTER, HSTP-SCATTER.
bool StorePlain(const Store& s, int kind) {
    const Handles& h = H();
    std::string input;
    const int ik = InputKind(s, kind, input);
    if (ik == 0) return false;
    const auto& cols = Page(kind).columns[ik - 1];
    std::vector<float> hs, tz, values;
    std::vector<std::int32_t> occ;
    if (!GetReals(cols[0], hs, kMaxCells) || !GetReals(cols[1], tz, kMaxCells)) return false;
    if (ik == 2 ? !GetInts(cols[2], occ, kMaxCells) : !GetReals(cols[2], values, kMaxCells)) return false;
    const std::size_t n = ik == 2 ? occ.size() : values.size();
    const Totals t = Convert(ik, values, occ, n, "scatter diagram", s.name, kind != kHsTp);
    if (NoCells(n, t, s.name)) return false;
    hs.resize(n, 0.0f);
    tz.resize(n, 0.0f);
    bool replaced = false;
    const std::int32_t rec = CellRecord(s, n, replaced);
    if (rec < 0) return false;
    const std::vector<std::string> spr = Spreading(s, n), shapes = Shapes(s, n, kind);
    WriteHead(rec, s, kind, input);
    WritePar(h.par, rec, {static_cast<float>(ef::CountDistinct(hs)), static_cast<float>(ef::CountDistinct(tz)), t.total});
    WriteReals(h.hsi, rec, hs);
    WriteReals(h.tzi, rec, tz);
    WriteReals(h.prb, rec, t.prb);
    WriteNames(h.spc, rec, shapes);
    WriteNames(h.spr, rec, spr);
    Superseded(s, rec, replaced, true, true);
    ws.cells = static_cast<std::int32_t>(n);
    Notify(s);
    return true;
}

// The numbers of the Ochi-Hubble shapes of n new cells: Z + i, or the next number whose name
// is free in FUN (numbers wrap within 1..9999). False when no free number is left.
bool ShapeNumbers(std::int32_t z, std::size_t n, std::vector<std::int32_t>& numbers) {
    const Handles& h = H();
    std::vector<bool> used(10000, false);
    std::int32_t k = z;
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t tries = 0;
        do {
            k = k % 9999 + 1;
            if (++tries > 9999) return false;
        } while (used[static_cast<std::size_t>(k)] || Find(h.fnam, "PDOH" + std::to_string(k)) > 0);
        used[static_cast<std::size_t>(k)] = true;
        numbers.push_back(k);
    }
    return true;
}

// ALL-PARAM-SCATTER.
bool StoreAllParam(const Store& s) {
    const Handles& h = H();
    std::string spectrum;
    if (!GetText("SpcTyp", spectrum, 20)) return false;
    std::string input;
    const int ik = InputKind(s, kAllParam, input);
    if (ik == 0) return false;
    if (Match(spectrum, {"Ochi Hubble"}) != 1) return false;
    const auto& cols = Page(kAllParam).columns[ik - 1];
    std::array<std::vector<float>, 6> p;
    for (int c = 0; c < 6; ++c)
        if (!GetReals(cols[c], p[static_cast<std::size_t>(c)], kMaxCells)) return false;
    std::vector<float> values;
    std::vector<std::int32_t> occ;
    if (ik == 2 ? !GetInts(cols[6], occ, kMaxCells) : !GetReals(cols[6], values, kMaxCells)) return false;
    const std::size_t n = ik == 2 ? occ.size() : values.size();
    const Totals t = Convert(ik, values, occ, n, "all parameter scatter", s.name, true);
    if (NoCells(n, t, s.name)) return false;
    for (auto& col : p) col.resize(n, 0.0f);
    // The shared list is opened before anything is written or deleted.
    std::int32_t st = 0;
    TLOPEN(8, st);
    if (st != 0) return false;
    std::int32_t z = 0;
    EFFLNA("FUN.NAM", "WAV-SHA-OCHIHUBB", 9999, z, nullptr, 1);
    const bool grows = !s.create && static_cast<std::int32_t>(n) != ws.cells;
    if ((s.create || grows) && z + static_cast<std::int32_t>(n) > 9999) {
        MSGPUT("No free names are left for the Ochi-Hubble spectrum shapes of $$$$$$$$");
        MSGFTX(Trimmed(s.name));
        MSGUSE(2);
        return false;
    }
    if (grows) {
        for (const std::string& shape : ReadNames(h.spc, s.found)) {
            const std::int32_t frec = Find(h.fnam, shape);
            if (frec > 0) DSDELR(h.fnam.table, frec);
        }
    }
    bool replaced = false;
    const std::int32_t rec = CellRecord(s, n, replaced);
    if (rec < 0) return false;
    const std::vector<std::string> spr = Spreading(s, n);
    const std::vector<std::string> old = replaced || s.create ? std::vector<std::string>{} : ReadNames(h.spc, rec);
    WriteHead(rec, s, kAllParam, input);
    WriteText(h.asp, rec, spectrum, 72);
    WritePar(h.par, rec, {static_cast<float>(ef::CountDistinct(p[0])), static_cast<float>(ef::CountDistinct(p[1])), t.total});
    WriteReals(h.hsi, rec, p[0]);
    WriteReals(h.tzi, rec, p[1]);
    WriteReals(h.prb, rec, t.prb);
    // One shape a cell: new ones numbered from Z + 1, or the cell's own on an unchanged count.
    EFFLNA("FUN.NAM", "WAV-SHA-OCHIHUBB", 9999, z, nullptr, 1);
    std::vector<std::int32_t> numbers;
    const bool fresh = s.create || replaced;
    if (fresh && !ShapeNumbers(z, n, numbers)) {
        MSGPUT("No free names are left for the Ochi-Hubble spectrum shapes of $$$$$$$$");
        MSGFTX(Trimmed(s.name));
        MSGUSE(2);
        return false;
    }
    std::vector<std::string> names(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t k = fresh ? numbers[i] : z + static_cast<std::int32_t>(i + 1);
        names[i] = fresh || i >= old.size() || ef::Blank(old[i]) ? Padded("PDOH" + std::to_string(k), 8) : old[i];
        std::int32_t frec = fresh ? -1 : Find(h.fnam, names[i]);
        if (frec < 0) {
            const std::int32_t five = 5;
            DSNEWV(h.fnam.table, 1, &five, &h.fpar.field, frec, st);
            if (st != 0 || frec <= 0) return false;
        }
        WriteText(h.fnam, frec, names[i], 8);
        WritePar(h.fpar, frec, {static_cast<float>(k), p[2][i], p[3][i], p[4][i], p[5][i]});
        WriteText(h.ftyp, frec, "WAV-SHA-OCHIHUBB", 16);
    }
    WriteNames(h.spc, rec, names);
    WriteNames(h.spr, rec, spr);
    Superseded(s, rec, replaced, true);
    ws.cells = static_cast<std::int32_t>(n);
    Notify(s);
    return true;
}

// WAVSPEC-CELL.
bool StoreSpecCell(const Store& s) {
    const Handles& h = H();
    std::string input;
    const int ik = InputKind(s, kSpecCell, input);
    if (ik == 0) return false;
    const auto& cols = Page(kSpecCell).columns[ik - 1];
    std::vector<float> values;
    std::vector<std::int32_t> occ;
    std::vector<std::string> spectra, spreading;
    if (ik == 2 ? !GetInts(cols[2], occ, kMaxCells) : !GetReals(cols[2], values, kMaxCells)) return false;
    if (!GetNames(cols[0], spectra, kMaxCells) || !GetNames(cols[1], spreading, kMaxCells)) return false;
    const std::size_t n = spreading.size();
    spectra.resize(n, Padded(" ", 8));
    if (ik == 2) occ.resize(n, 0);
    else values.resize(n, 0.0f);
    const Totals t = Convert(ik, values, occ, n, "scatter diagram", s.name, false);
    if (NoCells(n, t, s.name)) return false;
    bool replaced = false;
    const std::int32_t rec = CellRecord(s, n, replaced);
    if (rec < 0) return false;
    WriteHead(rec, s, kSpecCell, input);
    WritePar(h.par, rec, {static_cast<float>(n), 0.0f, t.total});
    WriteReals(h.prb, rec, t.prb);
    WriteNames(h.spc, rec, spectra);
    WriteNames(h.spr, rec, spreading);
    Superseded(s, rec, replaced, false);
    ws.cells = static_cast<std::int32_t>(n);
    Notify(s);
    return true;
}

// NORDENSTROM.
bool StoreNordenstrom(const Store& s) {
    const Handles& h = H();
    std::vector<float> par(kNordenstromPar, 0.0f);
    par[0] = par[1] = par[2] = 1.0f;
    std::array<std::vector<float>, 5> rows;
    for (int c = 0; c < 5; ++c)
        if (!GetReals(kWeather[c], rows[static_cast<std::size_t>(c)], kMaxRows)) return false;
    const std::size_t m = rows[4].size();
    if (m == 0) {
        MSGPUT("No weather rows specified. The wave statistics is not stored");
        MSGUSE(2);
        return false;
    }
    par[3] = static_cast<float>(m);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t c = 0; c < 5; ++c)
            par[15 + 5 * j + c] = j < rows[c].size() ? rows[c][j] : 0.0f;
    std::int32_t st = 0, iv = 0;
    float rv = 0.0f;
    XSGINT("NTz", iv, st);
    if (st != 0) return false;
    par[5] = static_cast<float>(iv);
    std::string dist(20, ' ');
    XSGSTR("TzDis", dist, st);
    if (st != 0) return false;
    const int d = Match(dist, {kDistributions[0], kDistributions[1]});
    if (d < 1 || d > 2) return false;
    par[6] = static_cast<float>(d - 1);
    XSGINT("NSD", iv, st);
    if (st != 0) return false;
    par[7] = static_cast<float>(iv);
    for (const char* key : {"AT", "BT", "Cond"}) {
        XSGREA(key, rv, st);
        if (st != 0) return false;
        for (const ParItem& r : kNorReals)
            if (std::string_view(r.key) == key) par[static_cast<std::size_t>(r.pos - 1)] = rv;
    }
    XSGINT("NHs", iv, st);
    if (st != 0) return false;
    par[4] = static_cast<float>(iv);
    for (const char* key : {"MaxHs", "AH", "BH", "Steep"}) {
        XSGREA(key, rv, st);
        if (st != 0) return false;
        for (const ParItem& r : kNorReals)
            if (std::string_view(r.key) == key) par[static_cast<std::size_t>(r.pos - 1)] = rv;
    }
    // A change keeps its record, unless that record cannot hold the 215 values (it was of a
    // cell kind): then a new one replaces it.
    std::int32_t rec = s.found;
    const bool replaced = !s.create && DeclaredPar(h.par, s.found) < kNordenstromPar;
    std::string spread = Padded("NONE", 8);
    if (!s.create) {
        const std::vector<std::string> old = ReadNames(h.spr, s.found);
        if (!old.empty()) spread = old[0];
    }
    if (s.create || replaced) rec = NewRecord(h.nam, h.par, kNordenstromPar, s.name);
    if (rec < 0) return false;
    WriteHead(rec, s, kNordenstrom, "");
    WritePar(h.par, rec, par);
    WriteNames(h.spc, rec, {"PDPM1"});
    WriteNames(h.spr, rec, {spread});
    if (replaced) DSDELR(h.nam.table, s.found);
    if (!s.create) {
        ws.rec = rec;
        ws.cells = 0;
    }
    if (s.create) Notify(s);
    return true;
}

void Accept(std::string_view action, std::int32_t& status) {
    const Handles& h = H();
    Store s;
    s.create = Trimmed(action).substr(0, 3) == "Cre";
    if (!GetText("Name", s.name, 8)) return void(status = 1);
    if (IsBuiltIn(s.name)) {
        SayBuiltIn(s.name);
        return void(status = 1);
    }
    s.found = Find(h.nam, s.name);
    if ((s.create && s.found > 0) || (!s.create && s.found < 0)) return void(status = 1);
    std::string type;
    if (!GetText("Descr", s.text, 72) || !GetText("Type", type, 20)) return void(status = 1);
    const int kind = Match(type, {kKinds[0].label, kKinds[1].label, kKinds[2].label, kKinds[3].label,
                                  kKinds[4].label, kKinds[5].label});
    if (kind < 1 || kind > 6) return void(status = 1);
    if (!s.create && (ws.rec != s.found || Trimmed(ws.name) != Trimmed(s.name))) {
        // Not the record loaded last: remember this one, as its load would.
        std::string stored = ReadText(h.typ, s.found, 17);
        Remember(s.name, s.found, KindOfType(stored) == 0 ? kScatter : KindOfType(stored));
    }
    bool ok = false;
    switch (kind) {
        case kNordenstrom: ok = StoreNordenstrom(s); break;
        case kAllParam: ok = StoreAllParam(s); break;
        case kSpecCell: ok = StoreSpecCell(s); break;
        default: ok = StorePlain(s, kind); break;
    }
    if (!ok) return void(status = 1);
    EnsureShape("PDPM1", "WAV-SHA-PM", 4);
    EnsureShape("PDTS", "WAV-SHA-TORS", 4);
}

void NameCheck(std::int32_t& status) {
    std::string name;
    if (!GetText("Name", name, 8)) return void(status = 1);
    if (Find(H().nam, name) < 0) return;
    MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
    MSGFTX(Trimmed(name));
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}

void NameList(std::int32_t& status) {
    std::int32_t st = 0;
    TLOPEN(8, st);
    if (st != 0) return void(status = 1);
    std::int32_t n = 0;
    EFFLNA("WST.NAM", " ", 9999, n, nullptr, 1);
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= n; ++i) names.push_back(Padded(Trimmed(TlGet(i)), 8));
    if (!PutNames("Name", names)) status = 1;
}

bool Contains(std::string_view a, std::string_view part) { return a.find(part) != std::string_view::npos; }

}  // namespace

namespace ef {

std::int32_t CountDistinct(const std::vector<float>& values) {
    std::vector<float> seen;
    for (const float v : values)
        if (std::none_of(seen.begin(), seen.end(), [&](float c) { return !(std::fabs(v - c) > 0.001f); }))
            seen.push_back(v);
    return static_cast<std::int32_t>(seen.size());
}

void ResetWaveStatistics() { ws = WstState{}; }

}  // namespace ef

void EFCWST(std::string_view action, std::int32_t& status) {
    status = 0;
    if (!H().ok) {
        MSGPUT("The wave statistics tables are not defined");
        MSGUSE(2);
        status = 1;
        return;
    }
    const std::string_view a = Trimmed(action);
    if (a == "Cre+WSt+Upd") CreateDefaults(status);
    else if (a == "Cha+WSt+Upd") return;
    else if (a == "Cha+WSt+Nam+Upd") LoadForChange(status);
    else if (a == "Cre+WSt+Nam+Acc") NameCheck(status);
    else if (a == "Cha+WSt+Nam+Fil") NameList(status);
    else if ((Contains(a, "Cre+WSt") || Contains(a, "Cha+WSt")) && Contains(a, "Acc")) Accept(a, status);
    else {
        ef::Illegal("EFCWST", action);
        status = 1;
    }
}

}  // namespace quillane
