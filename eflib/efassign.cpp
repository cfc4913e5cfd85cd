// eflib/efassign.cpp: the ASSIGN handlers of sea-state attributes: the probability (EFAWDP) and
// the wave statistics (EFAWST) of a wave direction, and the spectrum shape (EFAWSS) and the
// spreading function (EFAWSF) of all cells of a wave statistics or of those inside Hs and
// period bounds. EFAWSS finds or creates the spectrum-shape function in FUN. The checks of a
// typed sea-state duration and probability that the print commands share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "eflib/eftyped.h"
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

// The most names or directions a fill action gathers, and the size of the arrays made for them.
constexpr std::int32_t kMaxNames = 9999;

// Handles of the three tables that the ASSIGN commands use, all from the directory in dir. A field
// that does not exist stays here with ok false, so optional ones are tested where they are used.
struct AssignHandles {
    std::int32_t dir = -1;
    ef::Field fwd_dir, fwd_prb, fwd_sta;
    ef::Field wst_nam, wst_typ, wst_hsi, wst_tzi, wst_spc, wst_spr;
    ef::Field fun_nam, fun_typ, fun_par, fun_txt;
};
AssignHandles ah;

// Gives access to the shared handles after bringing them up to date with the current directory.
// Callers hold a reference to the one global object, so a later call made in another directory
// changes what they see.
const AssignHandles& A() {
    const std::int32_t dir = ef::CurrentDirectory();
    if (ah.dir != dir) {
        ah.dir = dir;
        ah.fwd_dir = ef::Resolve("FWD.DIR");
        ah.fwd_prb = ef::Resolve("FWD.PRB");
        ah.fwd_sta = ef::Resolve("FWD.STA");
        ah.wst_nam = ef::Resolve("WST.NAM");
        ah.wst_typ = ef::Resolve("WST.TYP");
        ah.wst_hsi = ef::Resolve("WST.HSI");
        ah.wst_tzi = ef::Resolve("WST.TZI");
        ah.wst_spc = ef::Resolve("WST.SPC");
        ah.wst_spr = ef::Resolve("WST.SPR");
        ah.fun_nam = ef::Resolve("FUN.NAM");
        ah.fun_typ = ef::Resolve("FUN.TYP");
        ah.fun_par = ef::Resolve("FUN.PAR");
        ah.fun_txt = ef::Resolve("FUN.TXT");
    }
    return ah;
}

bool GetReal(std::string_view key, float& value) {
    std::int32_t st = 0;
    XSGREA(key, value, st);
    return st == 0;
}
std::vector<std::string> Names(std::string_view field, std::string_view type) {
    // EFFLNA reads as many characters as each string holds, so the strings are made 8 wide
    // beforehand. The vector is cut to the number found afterwards.
    std::vector<std::string> names(kMaxNames, std::string(8, ' '));
    std::int32_t n = 0;
    EFFLNA(field, type, kMaxNames, n, names.data(), 0);
    names.resize(static_cast<std::size_t>(std::max(n, 0)));
    return names;
}


// The FWD record of the direction in "WavDir": -1 when FWD has none (or the get fails: then
// ok is false).
std::int32_t Direction(float& degrees, bool& ok) {
    const AssignHandles& h = A();
    // The two failures are kept apart: ok false means the field could not be read and the command
    // fails, whereas -1 with ok true lets the callers return quietly.
    ok = GetReal("WavDir", degrees);
    if (!ok || !h.fwd_dir.ok) return -1;
    std::int32_t ix = 0, rec = -1;
    // Directions are searched by an integer key made from the degrees, not by comparing real
    // numbers.
    DSFNDI(h.fwd_dir.table, h.fwd_dir.field, EfDirectionKey(degrees), ix, rec);
    return rec;
}

// Sets the status itself, so a handler can end with it in one return statement.
void StatisticsGone(std::string_view name, std::int32_t& status) {
    MSGPUT("Wave statistics $$$$$$$$$$$$ does not exist");
    MSGFTX(Trimmed(name));
    MSGPUT("It may have been deleted by another command");
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}


// The sea-state choice: 1 all cells, 2 the cells inside the bounds (read then); 0 no match or
// a failed get.
struct Bounds {
    // Element 0 is the lower bound and element 1 the upper. They stay zero unless "Part" is
    // chosen.
    float hs[2] = {0.0f, 0.0f};
    float tz[2] = {0.0f, 0.0f};
};
int SeaStates(Bounds& b) {
    std::string which;
    if (!GetText("SeaSta", which, 20)) return 0;
    const int m = Match(which, {"All", "Part"});
    if (m != 1 && m != 2) return 0;
    // The gets run from left to right and stop at the first that fails, so on a return of 0 the
    // bounds may be filled in part.
    if (m == 2 && !(GetReal("LowHs", b.hs[0]) && GetReal("UppHs", b.hs[1]) && GetReal("LowTz", b.tz[0]) &&
                    GetReal("UppTz", b.tz[1])))
        return 0;
    return m;
}

// The cells of a list that the choice takes: every cell, or those whose Hs and period lie
// inside the bounds (ends included; a cell without them is outside).
std::vector<bool> Chosen(int which, const Bounds& b, std::int32_t rec, std::size_t n) {
    // For "All" this is already the answer. For "Part" the list starts as all false and each cell
    // is decided below.
    std::vector<bool> take(n, which == 1);
    if (which != 2) return take;
    const AssignHandles& h = A();
    // These lists can be shorter than the list of names, so the lengths are tested before the
    // values. With Hs from 2 to 4 and period from 6 to 8, a cell at 4 and 8 is taken and one at
    // 4.5 and 8 is not.
    const std::vector<float> hs = ReadReals(h.wst_hsi, rec), tz = ReadReals(h.wst_tzi, rec);
    for (std::size_t c = 0; c < n; ++c)
        take[c] = c < hs.size() && c < tz.size() && b.hs[0] <= hs[c] && hs[c] <= b.hs[1] &&
                  b.tz[0] <= tz[c] && tz[c] <= b.tz[1];
    return take;
}

// Changes the chosen cells in its own copy of the list and puts the whole list back, so the other
// cells keep their names. take must be at least as long as names.
void WriteChosen(const ef::Field& f, std::int32_t rec, std::vector<std::string> names,
                 const std::vector<bool>& take, std::string_view value) {
    bool any = false;
    for (std::size_t c = 0; c < names.size(); ++c)
        if (take[c]) {
            names[c] = Padded(value, 8);
            any = true;
        }
    // With no cell chosen the stored list is not written at all.
    if (!any) return;
    std::int32_t n = static_cast<std::int32_t>(names.size());
    DEDYAC(JPUT, f.table, rec, f.field, 1, n, names.data());
}

// ------------------------------------------------------------ spectrum shapes

constexpr const char* kSpectra[5] = {"Pierson Moskowitz", "Jonswap", "General Gamma", "ISSC", "Torsethaugen"};
// The values are the positions that Match returns for kSpectra, counted from 1, so both must keep
// the same order; the name of a spectrum is kSpectra[spectrum - 1].
enum Spectrum { kPM = 1, kJonswap = 2, kGamma = 3, kIssc = 4, kTors = 5 };

// AssignShape fills all of these whichever spectrum is chosen, and Shape picks what it needs:
// gamma and the sigmas for Jonswap, l and n for General Gamma, version for Torsethaugen.
struct ShapeInput {
    float gamma = 0.0f, sigma_a = 0.0f, sigma_b = 0.0f, l = 0.0f, n = 0.0f;
    std::string version;
};

// The type checks of a spectrum against the statistics' type; false (reported) on a conflict.
bool TypeFits(int spectrum, std::string_view name, std::string_view stored) {
    const std::string nm(Trimmed(name));
    const std::string_view type = Trimmed(stored);
    // The first comparison covers 16 characters, so a longer stored type with this beginning is
    // caught as well.
    if (stored.substr(0, 16) == "ALL-PARAM-SCATTE" || type == "WAVSPEC-CELL") {
        MSGPUT("Wave statistics $$$$$$$$ is of type " + std::string(type) + ",");
        MSGFTX(nm);
        MSGPUT("hence a spectrum shape cannot be assigned.");
        MSGUSE(2);
        return false;
    }
    // The scatter type decides both ways: ISSC-SCATTER is refused for these three spectra, and the
    // next test demands it for ISSC.
    if ((spectrum == kPM || spectrum == kJonswap || spectrum == kGamma) && type == "ISSC-SCATTER") {
        MSGPUT("Wave statistics " + nm + " is of type ISSC-SCATTER and can not be");
        MSGPUT(std::string("assiged to ") + kSpectra[spectrum - 1] + " spectrum.");
        MSGUSE(2);
        return false;
    }
    if (spectrum == kIssc && type != "ISSC-SCATTER") {
        MSGPUT("Wave statistics " + nm + " is not of type ISSC-SCATTER. Assign wave");
        MSGPUT("statistics of correct type for the ISSC");
        MSGPUT("spectrum.");
        MSGUSE(2);
        return false;
    }
    if (spectrum == kTors && type != "HSTP-SCATTER") {
        MSGPUT("Wave statistics " + nm + " is not of type HSTP-SCATTER. Assign wave");
        MSGPUT("statistics of correct type for the ");
        MSGPUT("Torsethaugen spectrum.");
        MSGUSE(2);
        return false;
    }
    return true;
}

// A new FUN record of a shape with its name, type and parameters; -1 when refused.
std::int32_t NewShape(std::string_view name, std::string_view type, std::vector<float> par) {
    const AssignHandles& h = A();
    std::int32_t rec = -1, st = 0, npar = static_cast<std::int32_t>(par.size());
    // The parameter field is created with exactly the length of par, which therefore has to be
    // complete at this point.
    DSNEWV(h.fun_nam.table, 1, &npar, &h.fun_par.field, rec, st);
    if (st != 0 || rec <= 0) return -1;
    // The name is what later searches go by, so it is stored along with the parameters before the
    // shape is handed out.
    WriteText(h.fun_nam, rec, name, 8);
    DSXRA1(JPUT, h.fun_nam.table, rec, h.fun_par.field, par.data(), npar, npar);
    WriteText(h.fun_typ, rec, type, 16);
    return rec;
}

// The numbered shape ("PDJO" or "PDGM" and n) whose parameters 2.. equal the values within
// 1e-5, or a new one numbered one above the largest; its name (blank when refused).
std::string NumberedShape(std::string_view prefix, std::string_view type, const std::vector<float>& values) {
    const AssignHandles& h = A();
    std::int32_t largest = 0;
    // One more than the values, because the first parameter holds the number of the shape.
    const std::int32_t npar = static_cast<std::int32_t>(values.size()) + 1;
    for (const std::string& name : Names("FUN.NAM", type)) {
        const std::int32_t rec = Find(h.fun_nam, name);
        if (rec < 0) continue;
        std::vector<float> par(static_cast<std::size_t>(npar), 0.0f);
        std::int32_t used = 0;
        DSXRA1(JGET, h.fun_nam.table, rec, h.fun_par.field, par.data(), npar, used);
        // A record with fewer parameters than needed is never a match, even if the zeros that fill
        // the rest would agree.
        bool same = used >= npar;
        // par[0] is left out of the comparison: two shapes with equal values are the same shape
        // whatever their numbers.
        for (std::size_t j = 0; same && j < values.size(); ++j)
            same = std::fabs(par[j + 1] - values[j]) < 1e-5f;
        if (same) return name;
        // The number is taken from the first parameter and not from the name. If the stored shapes
        // are numbered 1 and 2 and neither fits, the new one gets 3, for instance "PDJO3".
        largest = std::max(largest, static_cast<std::int32_t>(std::lround(par[0])));
    }
    const std::int32_t n = largest + 1;
    const std::string name = Padded(std::string(prefix) + std::to_string(n), 8);
    std::vector<float> par{static_cast<float>(n)};
    par.insert(par.end(), values.begin(), values.end());
    return NewShape(name, type, par) > 0 ? name : std::string();
}

// The shape function of the spectrum, found or created; blank when the engine refused.
std::string Shape(int spectrum, const ShapeInput& in) {
    const AssignHandles& h = A();
    // Name and type of the shapes that exist once, indexed by spectrum - 1. The empty rows belong
    // to Jonswap and General Gamma, which return before the table is used.
    static const char* const kFixed[5][2] = {{"PDPM1", "WAV-SHA-PM"}, {"", ""}, {"", ""},
                                             {"PDIS", "WAV-SHA-ISSC"}, {"PDTS", "WAV-SHA-TORS"}};
    if (spectrum == kJonswap) return NumberedShape("PDJO", "WAV-SHA-JONSWAP", {in.gamma, in.sigma_a, in.sigma_b});
    if (spectrum == kGamma) return NumberedShape("PDGM", "WAV-SHA-GAMMA", {in.l, in.n});
    const std::string name = Padded(kFixed[spectrum - 1][0], 8);
    std::int32_t rec = Find(h.fun_nam, name);
    // A fixed shape is created at its first use with four zero parameters and found by its name
    // from then on.
    if (rec < 0) rec = NewShape(name, kFixed[spectrum - 1][1], {0.0f, 0.0f, 0.0f, 0.0f});
    if (rec < 0) return std::string();
    // The version is written even when the record already existed, so the shape holds the version
    // of the latest assignment.
    if (spectrum == kTors) {
        std::string lines[3] = {Padded(in.version, 72), Padded(" ", 72), Padded(" ", 72)};
        std::int32_t three = 3, k = 72;
        DSXCA1(JPUT, h.fun_nam.table, rec, h.fun_txt.field, lines, 3, three, k);
    }
    return name;
}

// Reads the inputs and runs the checks of type, unit and factors before Shape is called, because
// Shape may add a record to FUN; a request refused by these checks therefore leaves FUN unchanged.
// After that the chosen cells of the statistics are pointed to the shape.
void AssignShape(std::int32_t& status) {
    const AssignHandles& h = A();
    std::string name, type;
    if (!GetText("StaNam", name, 8) || !GetText("SpcTyp", type, 20)) return void(status = 1);
    const int spectrum = Match(type, {kSpectra[0], kSpectra[1], kSpectra[2], kSpectra[3], kSpectra[4]});
    if (spectrum < 1 || spectrum > 5) return void(status = 1);
    Bounds b;
    std::string which;
    if (!GetText("SeaSta", which, 20)) return void(status = 1);
    const int all_or_part = Match(which, {"All", "Part"});
    if (all_or_part != 1 && all_or_part != 2) return void(status = 1);
    ShapeInput in;
    if (!GetReal("Gamma", in.gamma) || !GetReal("SigmaA", in.sigma_a) || !GetReal("SigmaB", in.sigma_b) ||
        !GetReal("LFac", in.l) || !GetReal("NFac", in.n) || !GetText("Version", in.version, 10))
        return void(status = 1);
    if (all_or_part == 2 && !(GetReal("LowHs", b.hs[0]) && GetReal("UppHs", b.hs[1]) &&
                              GetReal("LowTz", b.tz[0]) && GetReal("UppTz", b.tz[1])))
        return void(status = 1);
    const std::int32_t rec = Find(h.wst_nam, name);
    // A statistics that is not found has no type to check here; the second search below reports
    // it.
    if (rec > 0 && !TypeFits(spectrum, name, ReadText(h.wst_typ, rec, 72))) return void(status = 1);
    if (spectrum == kTors) {
        float gravity = 0.0f;
        DAGERC("GRAVITY", gravity);
        // Gravity reveals the length unit: 9.81 in metres passes, while 32.2 in feet or 9810 in
        // millimetres does not. Written as a negated range, the test turns away a NaN too.
        if (!(gravity >= 8.0f && gravity <= 12.0f)) {
            MSGPUT("Length unit is detected not being Meter! ");
            MSGPUT("Thorsethaugen spectrum can only be used when SI units is used!");
            MSGPUT("Wave spectrum shape cannot be assigned!");
            MSGUSE(2);
            return void(status = 1);
        }
    }
    // The General Gamma model is defined for L above 3 and N above 0 only.
    if (spectrum == kGamma && !(in.l > 3.0f && in.n > 0.0f)) {
        MSGPUT("The General Gamma spectrum needs the factor L above 3 and the");
        MSGPUT("factor N above 0. Wave spectrum shape cannot be assigned!");
        MSGUSE(2);
        return void(status = 1);
    }
    const std::string shape = Shape(spectrum, in);
    if (shape.empty()) return void(status = 1);
    // The statistics is searched for again after Shape, and the cells are read and written through
    // this fresh record number.
    const std::int32_t again = Find(h.wst_nam, name);
    if (again < 0) return StatisticsGone(name, status);
    const std::vector<std::string> cells = ReadNames(h.wst_spc, again);
    // The choice is made for as many cells as the name list has, so both lists run in step inside
    // WriteChosen.
    WriteChosen(h.wst_spc, again, cells, Chosen(all_or_part, b, again, cells.size()), shape);
    MSGPUT("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS $$$$$$$$$$$$ ");
    MSGFTX(Trimmed(name));
    MSGUSE(0);
}

void AssignSpreading(std::int32_t& status) {
    const AssignHandles& h = A();
    std::string name, spreading;
    if (!GetText("StaNam", name, 8) || !GetText("SprNam", spreading, 8)) return void(status = 1);
    const std::int32_t rec = Find(h.wst_nam, name);
    if (rec < 0) return StatisticsGone(name, status);
    Bounds b;
    const int which = SeaStates(b);
    if (which == 0) return void(status = 1);
    const std::vector<std::string> cells = ReadNames(h.wst_spr, rec);
    // The spreading name is written as it was chosen, so "NONE" from the fill action ends up in
    // the cells like any other name.
    WriteChosen(h.wst_spr, rec, cells, Chosen(which, b, rec, cells.size()), spreading);
}

}  // namespace

// The fresh state has directory -1 and handles that are not resolved, so they are looked up again
// when the next command calls A.
void ef::ResetAssign() { ah = AssignHandles{}; }

// Serves three steps of one dialog: filling the list of directions, showing the stored probability
// of the selected one, and storing the typed one. The last two share the search for the direction.
void EFAWDP(std::string_view action, std::int32_t& status) {
    status = 0;
    const AssignHandles& h = A();
    const std::string_view a = Trimmed(action);
    if (a == "Ass+WDP+Dir+Fil") {
        std::vector<float> dirs(kMaxNames, 0.0f);
        std::int32_t n = 0, rest = 0, out = 0, st = 0;
        EFFWDL(kMaxNames, n, dirs.data(), rest);
        XSPRVC("WavDir", dirs.data(), n, out, st);
        if (st != 0) status = 1;
    } else if (a == "Ass+WDP+Dir+Upd" || a == "Ass+WDP+Acc") {
        float degrees = 0.0f;
        bool ok = true;
        const std::int32_t rec = Direction(degrees, ok);
        if (!ok) return void(status = 1);
        // A direction without a record, or a table without the probability field, ends the step
        // with status 0 and nothing shown or stored.
        if (rec < 0 || !h.fwd_prb.ok) return;
        float p = 0.0f;
        std::int32_t st = 0;
        if (a == "Ass+WDP+Dir+Upd") {
            DSXR1(JGET, h.fwd_prb.table, rec, h.fwd_prb.field, p);
            XSPREA("Prob", p, st);
            if (st != 0) status = 1;
            return;
        }
        if (!GetReal("Prob", p)) return void(status = 1);
        // The check prints its own refusal, so only the status is left to set. It stands before
        // the write so that a refused value never reaches the table.
        if (!EfProbabilityTaken(p)) return void(status = 1);
        DSXR1(JPUT, h.fwd_prb.table, rec, h.fwd_prb.field, p);
        MSGPUT("WAVE DIRECTION PROBABILITY OF $$$$$$$F$$ UPDATED");
        MSGFRE(degrees);
        MSGUSE(0);
    } else {
        ef::Illegal("EFAWDP", action);
        status = 1;
    }
}

void EFAWST(std::string_view action, std::int32_t& status) {
    status = 0;
    const AssignHandles& h = A();
    const std::string_view a = Trimmed(action);
    // The action is checked before any field is read, so the code below can treat whatever is not
    // the update as the accept step.
    if (a != "Ass+WSt+Dir+Upd" && a != "Ass+WSt+Acc") {
        ef::Illegal("EFAWST", action);
        status = 1;
        return;
    }
    float degrees = 0.0f;
    bool ok = true;
    const std::int32_t rec = Direction(degrees, ok);
    if (!ok) return void(status = 1);
    if (rec < 0 || !h.fwd_sta.ok) return;
    std::int32_t st = 0;
    if (a == "Ass+WSt+Dir+Upd") {
        const std::string sta = ReadText(h.fwd_sta, rec, 8);
        // Both texts stand for a direction without statistics. The field is then set to undefined
        // instead of showing the mark as if it were a name.
        if (Trimmed(sta) == "$NONE" || Trimmed(sta) == "UNDEFINE") AIUNDF("StaNam", st);
        else XSPTXT("StaNam", sta, st);
        if (st != 0) status = 1;
        return;
    }
    std::string name;
    if (!GetText("StaNam", name, 8)) return void(status = 1);
    WriteText(h.fwd_sta, rec, name, 8);
    MSGPUT("WAVE STATISTICS OF DIRECTION $$$$$$F$$ UPDATED");
    MSGFRE(degrees);
    MSGUSE(0);
}

void EFAWSS(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = Trimmed(action);
    if (a == "Ass+WSS+Nam+Fil") {
        if (!PutNames("StaNam", Names("WST.NAM", " "))) status = 1;
    } else if (a == "Ass+WSS+Upd") {
        // The update step proposes fixed defaults and does not look at the selected statistics, so
        // it shows the same values for each of them.
        std::int32_t st = 0;
        // st is captured by reference, so each call tests the result of the latest put.
        auto fail = [&] { return st != 0; };
        // The text has to agree with an entry of kSpectra, since AssignShape reads this field back
        // and matches it. The width of 20 is the one used there.
        XSPTXT("SpcTyp", Padded("Pierson Moskowitz", 20), st);
        if (fail()) return void(status = 1);
        XSPTXT("SeaSta", Padded("All", 20), st);
        if (fail()) return void(status = 1);
        // The keys are those that AssignShape reads back; a key changed here must be changed there
        // too.
        const struct {
            const char* key;
            float value;
        } reals[] = {{"Gamma", 3.3f}, {"SigmaA", 0.07f}, {"SigmaB", 0.09f}, {"LFac", 5.0f}, {"NFac", 4.0f}};
        for (const auto& r : reals) {
            XSPREA(r.key, r.value, st);
            if (fail()) return void(status = 1);
        }
        XSPTXT("Version", Padded("FULL", 10), st);
        if (fail()) status = 1;
    } else if (a == "Ass+WSS+Acc") {
        AssignShape(status);
    } else {
        ef::Illegal("EFAWSS", action);
        status = 1;
    }
}

void EFAWSF(std::string_view action, std::int32_t& status) {
    status = 0;
    const AssignHandles& h = A();
    const std::string_view a = Trimmed(action);
    if (a == "Ass+WSF+Sta+Fil") {
        if (!PutNames("StaNam", Names("WST.NAM", " "))) status = 1;
    } else if (a == "Ass+WSF+Spr+Fil") {
        std::vector<std::string> names = Names("FUN.NAM", "WAV-SPR");
        // Keeps one place free for "NONE": a full list of 9999 is cut to 9998, so that the total
        // stays at kMaxNames.
        if (names.size() >= static_cast<std::size_t>(kMaxNames)) names.resize(kMaxNames - 1);
        names.push_back("NONE");
        if (!PutNames("SprNam", names)) status = 1;
    } else if (a == "Ass+WSF+Sta+Upd") {
        std::string name;
        if (!GetText("StaNam", name, 8)) return void(status = 1);
        const std::int32_t rec = Find(h.wst_nam, name);
        if (rec < 0) return StatisticsGone(name, status);
        const std::vector<std::string> spr = ReadNames(h.wst_spr, rec);
        // Without cells there is nothing to propose, and the field is left as it is with status 0.
        if (spr.empty()) return;
        std::int32_t st = 0;
        // The spreading of the first cell stands for the whole statistics here, although the cells
        // may differ.
        XSPTXT("SprNam", spr[0], st);
        if (st != 0) status = 1;
    } else if (a == "Ass+WSF+Acc") {
        AssignSpreading(status);
    } else {
        ef::Illegal("EFAWSF", action);
        status = 1;
    }
}

namespace {

// The refusal of a typed value: what it is, the value, why.
bool Refused(std::string_view what, float value, std::string_view why) {
    MSGPUT(what);
    MSGARE(1, value);
    MSGATX(1, why);
    MSGPUT("Operation terminated");
    MSGUSE(2);
    return false;
}

}  // namespace

bool EfDurationTaken(float seconds) {
    // A NaN fails the first comparison, and infinity passes it but is stopped by isfinite. Zero is
    // refused.
    return seconds > 0.0f && std::isfinite(seconds) ? true
                                                    : Refused("The sea state duration", seconds, "is not above 0: it is refused.");
}

bool EfProbabilityTaken(float probability) {
    // Both ends are allowed. A NaN fails the comparisons and is refused like a value out of range.
    return probability >= 0.0f && probability <= 1.0f
               ? true
               : Refused("The probability", probability, "lies outside 0 to 1: it is refused.");
}

}  // namespace quillane
