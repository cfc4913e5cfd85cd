// eflib/efsncrv.cpp: user-defined SN curves: the create and change dialogs (EFCSNC) with
// their consistency checks and derived entries, the thickness-correction dialog (EFASNT) and
// its record access (EFTSNC), the stochastic SN-curve flag (EFSTOC), and the lists of the
// built-in SN-curve libraries (EFLSNC).
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/callit/callit.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Field;
using ef::Holds;
using ef::Is;
using ef::Padded;
using ef::Resolve;
using ef::Trimmed;

namespace {

// Positions in the SN-curve parameter vector.
enum : int { kM0 = 0, kS0, kLogN0, kLogA0, kM1, kS1, kLogN1, kLogA1, kM2, kLogA2 };
// The names stand in the order of the enum, which indexes both this list and the parameter vector,
// so a change to one needs the same change to the other. S1, logA1 and logA2 are not dialog
// entries; Accept derives them.
constexpr const char* kEntryName[10] = {"M0", "S0", "logN0", "logA0", "M1",
                                        "S1", "logN1", "logA1", "M2", "logA2"};
// The entries that dialogs carry.
constexpr int kShown[] = {kM0, kS0, kLogN0, kLogA0, kM1, kLogN1, kM2};

// Table and field handles of the SNC entries. SLK may be missing, so its ok flag is tested before
// each access.
struct SnHandles {
    bool resolved = false;
    Field nam, txt, typ, opt, par, thi, slk;
};

// What a loaded dialog holds until its acceptance.
struct SnDialog {
    std::string description = Padded("NONE", 72);
    std::string kind = Padded("USER", 72);
    std::string option2 = Padded("Arbitrary tail", 20);
    std::string option3 = Padded("Aligned with second", 20);
    // A new curve starts with M0 = 3, logN0 = 7 and M1 = 5. The zeros mean "not given" and are
    // shown as undefined items.
    float par[10] = {3.0f, 0, 7.0f, 0, 5.0f, 0, 0, 0, 0, 0};
    float thi[3] = {0, 0, 0};
    float slk = 0.0f;
};

// State that lives between dialog events. LoadDialog fills the dialog part and Accept starts from
// it, so entries that the dialog does not carry, such as the thickness values, survive a change of
// the curve.
struct SnState {
    SnHandles h;
    SnDialog dialog;
    std::int32_t stochastic = 1;   // the stochastic SN-curve flag
    // An item that EFLSNC does not recognise lists again with this prefix.
    std::string prefix = std::string(72, ' ');   // the prefix of the last library list
    bool thi_resolved = false;
    Field snc_nam, snc_thi, sn2_nam, sn2_thi;
};
SnState sn;

const SnHandles& Handles() {
    // The fields are looked up once and then kept until ResetSnCurves clears the state.
    if (!sn.h.resolved) {
        sn.h.nam = Resolve("SNC.NAM");
        sn.h.txt = Resolve("SNC.TXT");
        sn.h.typ = Resolve("SNC.TYP");
        sn.h.opt = Resolve("SNC.OPT");
        sn.h.par = Resolve("SNC.PAR");
        sn.h.thi = Resolve("SNC.THI");
        sn.h.slk = Resolve("SNC.SLK");
        sn.h.resolved = true;
    }
    return sn.h;
}

bool StochasticAvailable() {
    std::int32_t flag = 0;
    EFSTOC("GET", flag);
    // The flag alone is not enough: without the SLK field the spread of a stochastic curve could
    // not be stored.
    return flag != 0 && Handles().slk.ok;
}

// The smallest normal positive float. Comparing with it makes zero and negative entries count as
// not given.
float Tiny() { return FLT_MIN; }

// The key prefix of a kind's dialog items: "" for "USER", "A" for "LOGA", "S" for
// "STOCHASTIC" (any other kind reads the "User" items).
std::string KeyPrefix(std::string_view kind) {
    // The comparison is exact, so the kind must arrive trimmed and in upper case, as Accept passes
    // it.
    if (kind == "LOGA") return "A";
    if (kind == "STOCHASTIC") return "S";
    return "";
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Loads the named curve into the dialog state; false when it is not stored.
bool LoadCurve(std::string_view name) {
    const SnHandles& h = Handles();
    const std::int32_t rec = ef::FindByName(h.nam, name, 16);
    if (rec < 0) return false;
    // The curve is read into a local copy, and the shared state is replaced only at the end. A
    // name that is not found leaves the loaded dialog as it was.
    SnDialog d;
    std::int32_t k = 72;
    DSXC1(JGET, h.nam.table, rec, h.txt.field, d.description, k);
    DSXC1(JGET, h.nam.table, rec, h.typ.field, d.kind, k);
    std::string opts[2] = {std::string(72, ' '), std::string(72, ' ')};
    std::int32_t used = 2;
    DSXCA1(JGET, h.nam.table, rec, h.opt.field, opts, 2, used, k);
    // The options are stored 72 characters wide but handled as 20 in the dialog; Accept widens
    // them again before writing.
    d.option2 = Padded(opts[0], 20);
    d.option3 = Padded(opts[1], 20);
    std::int32_t n = 10;
    DSXRA1(JGET, h.nam.table, rec, h.par.field, d.par, 10, n);
    n = 3;
    DSXRA1(JGET, h.nam.table, rec, h.thi.field, d.thi, 3, n);
    d.slk = 0.0f;
    if (h.slk.ok) DSXR1(JGET, h.nam.table, rec, h.slk.field, d.slk);
    sn.dialog = d;
    return true;
}

// Steps 3 to 7 of loading: the dialog items from the dialog state; false at a failed put.
bool ShowDialog(bool stochastic) {
    const SnDialog& d = sn.dialog;
    std::int32_t st = 0;
    auto put_real = [&](const std::string& key, float value) {
        // Zero or less becomes an undefined item, so an optional entry that was never given does
        // not appear as a typed 0.
        if (value > Tiny()) XSPREA(key, value, st);
        else AIUNDF(key, st);
        return st == 0;
    };
    for (const char* key : {"Stochastic", "Uncertainty"})
        if (Holds(key) && AIVALD(key, stochastic ? -1 : 0, st) != 0) return false;
    XSPTXT("Descr", d.description, st);
    if (st != 0) return false;
    if (stochastic) {
        XSPTXT("SDescr", d.description, st);
        if (st != 0) return false;
    }
    std::string kind(Trimmed(d.kind));
    // Accept stores the kind in upper case. Such a kind is adjusted for display, while one that
    // already has small letters is shown unchanged.
    if (kind.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) TXTADJ(kind, "Initial");
    XSPTXT("Curvtype", kind, st);
    if (st != 0) return false;
    std::vector<std::string> prefixes = {"", "A"};
    if (stochastic) prefixes.push_back("S");
    // The tail options go to the items of each kind, not just the current one, so they are already
    // there when the user switches the curve type.
    for (const std::string& p : prefixes) {
        XSPTXT(p + "Dir2segm", d.option2, st);
        if (st != 0) return false;
        XSPTXT(p + "Dir3segm", d.option3, st);
        if (st != 0) return false;
    }
    for (int e : kShown) {
        for (const char* p : {"", "A"}) {
            const std::string key = std::string(p) + kEntryName[e];
            if (Holds(key) && !put_real(key, d.par[e])) return false;
        }
        if (!stochastic) continue;
        if (e == kS0) {
            // A stochastic curve shows log K0 in place of S0. It lies two SLK above the stored
            // logA0: 12.0 with SLK 0.2 shows 12.4. Accept takes the same amount off again, so the
            // two formulas must change together.
            if (!put_real("SlogK0", d.par[kLogA0] + 2.0f * d.slk)) return false;
        } else if (!put_real(std::string("S") + kEntryName[e], d.par[e])) {
            return false;
        }
    }
    // logN1 also fills the separate item for a horizontal third segment, which Accept reads when
    // that tail is chosen.
    if (!put_real("logN1h", d.par[kLogN1]) || !put_real("AlogN1h", d.par[kLogN1])) return false;
    if (stochastic) {
        if (!put_real("SlogN1h", d.par[kLogN1])) return false;
        // These two are put directly and not through put_real, so a zero spread shows as 0 and not
        // as undefined.
        XSPREA("SSdlK0", d.slk, st);
        if (st != 0) return false;
        XSPREA("USdlK0", d.slk, st);
        if (st != 0) return false;
    }
    return true;
}

void LoadDialog(std::string_view action, std::int32_t& status) {
    const bool stochastic = StochasticAvailable();
    if (Is(action, "Cre+SNC+Upd")) {
        // Creation starts from fresh defaults, so nothing of a curve loaded earlier leaks into the
        // new one.
        sn.dialog = SnDialog{};
        if (stochastic) sn.dialog.kind = Padded("STOCHASTIC", 72);
    } else {
        std::int32_t st = 0;
        const std::string name = ef::GetText("Name", 16, st);
        // Status 1 from the name read is not an error: the two switches are set, the other items
        // stay as they are, and status remains 0. Any other failure, or a name without a record,
        // is refused.
        if (st == 1) {
            for (const char* key : {"Stochastic", "Uncertainty"})
                if (Holds(key)) AIVALD(key, stochastic ? -1 : 0, st);
            return;
        }
        if (st != 0 || !LoadCurve(name)) {
            status = 1;
            return;
        }
    }
    if (!ShowDialog(stochastic)) status = 1;
}

void NotConsistent(std::string_view format, int entry, float value) {
    MSGPUT(format);
    // The format decides the arguments. An entry of -1 means that the format names the value
    // itself and has no text field to fill.
    if (entry >= 0) MSGFTX(kEntryName[entry]);
    MSGFRE(value);
}

void Accept(std::string_view action, std::int32_t& status) {
    const bool create = Is(action, "Cre+SNC+Acc");
    const SnHandles& h = Handles();
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 16, st);
    if (st != 0) {
        status = 1;
        return;
    }
    // Upper case makes the dialog's wording comparable with the stored kinds.
    const std::string kind = Upper(std::string(Trimmed(ef::GetText("Curvtype", 72, st))));
    const std::string trimmed_name(Trimmed(name));
    const std::int32_t rec = ef::FindByName(h.nam, name, 16);
    if (create && rec >= 0) {
        std::string stored(72, ' ');
        std::int32_t k = 72;
        DSXC1(JGET, h.nam.table, rec, h.typ.field, stored, k);
        const std::string_view t = Trimmed(stored);
        // Only the user's own kinds are reported here. A curve of another kind with this name
        // passes on and is refused further down, when no new record can be made for it.
        if (t == "USER" || t == "LOGA" || t == "STOCHASTIC") {
            MSGPUT("SN curve " + trimmed_name + " exists. Names must be unique. SN curve is NOT created.");
            MSGUSE(2);
            status = 1;
            return;
        }
    }
    std::int32_t flag = 0;
    EFSTOC("GET", flag);
    if ((kind == "STOCHASTIC" || kind == "UNCERTAINTY") && flag == 0) {
        MSGPUT("Stochastic curves are currently not allowed");
        MSGUSE(2);
        AINTRY(1);
        status = 1;
        return;
    }
    const std::string done = create ? "created" : "modified";
    // The common end of both successful paths. A change also calls "SNMCSN" with the curve name,
    // which a creation does not need to do.
    auto finish = [&] {
        MSGPUT("SN-curve " + trimmed_name + " " + done);
        MSGUSE(0);
        if (!create) {
            std::string text = name;
            CALLFN("SNMCSN", text);
        }
        XSPINT("SDVunc", 1, st);
        status = 0;
    };
    // This choice changes only the spread of a stored curve and makes its kind "STOCHASTIC".
    // Parameters, options and description stay as they are, so it needs an existing record and
    // skips the checks below.
    if (kind == "UNCERTAINTY") {
        float slk = 0.0f;
        XSGREA("USdlK0", slk, st);
        if (st != 0 || rec < 0) {
            status = 1;
            return;
        }
        std::string stochastic = Padded("STOCHASTIC", 72);
        std::int32_t k = 72;
        DSXC1(JPUT, h.nam.table, rec, h.typ.field, stochastic, k);
        if (h.slk.ok) DSXR1(JPUT, h.nam.table, rec, h.slk.field, slk);
        finish();
        return;
    }
    // The work is done on a copy, so a refused acceptance leaves the loaded dialog unchanged for
    // another try.
    SnDialog d = sn.dialog;
    d.kind = Padded(kind, 72);
    const bool stoch = kind == "STOCHASTIC";
    d.description = ef::GetText(stoch || kind == "LOGA" ? "SDescr" : "Descr", 72, st);
    if (st != 0) d.description.assign(72, ' ');
    const std::string p = KeyPrefix(kind);
    d.option2 = ef::GetText(p + "Dir2segm", 20, st);
    d.option3 = ef::GetText(p + "Dir3segm", 20, st);
    if (kind.rfind("LIBRARY", 0) == 0) {
        MSGPUT("Library curves may not be created by the user");
        MSGUSE(2);
        AINTRY(1);
        status = 1;
        return;
    }
    auto read_real = [&](const std::string& key, float& value) {
        // An item the dialog does not hold keeps the loaded value, whereas one that is held but
        // cannot be read becomes 0, meaning not given.
        if (!Holds(key)) return;
        if (XSGREA(key, value, st) != 0) value = 0.0f;
    };
    // The starting value uses the loaded spread, so it must be formed before d.slk is reset and
    // read again below.
    float log_k0 = d.par[kLogA0] + 2.0f * d.slk;
    for (int e : kShown) {
        if (stoch && e == kS0) read_real("SlogK0", log_k0);
        else read_real(p + kEntryName[e], d.par[e]);
    }
    const std::string_view option2 = Trimmed(d.option2), option3 = Trimmed(d.option3);
    // With a horizontal third segment the knee comes from its own item. This runs after the loop
    // because it replaces the logN1 read there.
    if (option3 == "Horisontal tail") {
        d.par[kLogN1] = 0.0f;
        if (XSGREA(p + "logN1h", d.par[kLogN1], st) != 0) d.par[kLogN1] = 0.0f;
    }
    d.slk = 0.0f;
    if (stoch && XSGREA("SSdlK0", d.slk, st) != 0) d.slk = 0.0f;

    float* v = d.par;
    // The second segment's option decides first. "Default tail" sets m1 = 2 m0 - 1, so m0 = 3
    // gives 5. The first three options clear logN1 and m2, leaving no third segment, and only
    // "Arbitrary tail" looks at the third segment's option.
    if (option2 == "Default tail") {
        v[kM1] = 2.0f * v[kM0] - 1.0f, v[kLogN1] = 0.0f, v[kM2] = 0.0f;
    } else if (option2 == "Aligned with first") {
        v[kM1] = v[kM0], v[kLogN1] = 0.0f, v[kM2] = 0.0f;
    } else if (option2 == "Horisontal tail") {
        v[kM1] = 0.0f, v[kLogN1] = 0.0f, v[kM2] = 0.0f;
    } else if (option2 == "Arbitrary tail") {
        if (option3 == "Aligned with second") v[kM2] = v[kM1];
        else if (option3 == "Horisontal tail") v[kM2] = 0.0f;
    }

    // Every check is made; each failure is one line of the message.
    bool failed = false;
    auto fail = [&](std::string_view format, int entry, float value) {
        NotConsistent(format, entry, value);
        failed = true;
    };
    constexpr const char* kPlain = "Non-consistent value of $$$$$$$$ = $$$$$$G$$$";
    if (stoch && log_k0 <= 0.0f) fail("Non-consistent value of  log(K0) = $$$$$$G$$$", -1, log_k0);
    // A LOGA curve is given by logA0, and S0 follows from it: logA0 = 13, logN0 = 7 and m0 = 3
    // give 10^(6/3) = 100. The test on m0 avoids a division by zero. S0 must be set before the
    // check on it below.
    if (kind == "LOGA") {
        if (v[kLogA0] <= 0.0f) fail(kPlain, kLogA0, v[kLogA0]);
        else if (v[kM0] > 0.0f)
            v[kS0] = std::pow(10.0f, (v[kLogA0] - v[kLogN0]) / v[kM0]);
    }
    if ((kind == "USER" || kind == "LOGA") && v[kS0] <= 0.0f) fail(kPlain, kS0, v[kS0]);
    if (v[kLogN0] <= 0.0f) fail(kPlain, kLogN0, v[kLogN0]);
    // Zero means that there is no second knee, so the order is tested only for a positive logN1.
    // It must lie strictly beyond logN0.
    if (v[kLogN1] > 0.0f && v[kLogN1] <= v[kLogN0])
        fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= logN0", kLogN1, v[kLogN1]);
    // Equal slopes pass, which "Aligned with first" depends on because it sets m1 = m0. The test
    // on m2 does the same for "Aligned with second".
    if (v[kM1] > 0.0f && v[kM1] < v[kM0])
        fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= m0", kM1, v[kM1]);
    if (v[kM2] > 0.0f && v[kM2] < v[kM1])
        fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= m1", kM2, v[kM2]);
    if (failed) {
        MSGPUT("SN-curve " + trimmed_name + (create ? " is NOT created" : " is NOT modified"));
        MSGUSE(2);
        status = 1;
        return;
    }

    if (stoch) {
        // The reverse of what ShowDialog does: log K0 = 12.4 with SLK 0.2 stores logA0 = 12.0.
        // With logN0 = 7 and m0 = 3, S0 becomes 10^(5/3), about 46.4.
        v[kLogA0] = log_k0 - 2.0f * d.slk;
        v[kS0] = std::pow(10.0f, (v[kLogA0] - v[kLogN0]) / v[kM0]);
    } else {
        // The first segment passes through S0 at logN0: S0 = 100, m0 = 3 and logN0 = 7 give 3 * 2
        // + 7 = 13. For LOGA this returns the logA0 that was entered.
        v[kLogA0] = v[kM0] * std::log10(v[kS0]) + v[kLogN0];
    }
    // The second segment must meet the first at S0. With logA0 = 13, m0 = 3, m1 = 5 and S0 = 100
    // it becomes 13 + 2 * 2 = 17, and 17 - 5 * 2 is again logN0 = 7.
    v[kLogA1] = v[kM1] > 0.0f && v[kS0] > 0.0f ? v[kLogA0] + (v[kM1] - v[kM0]) * std::log10(v[kS0]) : 0.0f;
    // The stress at the second knee, found by following the second segment from logN0 to logN1.
    // Continuing the example, logN1 = 8 gives a logarithm of 2 - 1/5 = 1.8, so S1 is about 63.1.
    // It stays 0 without a knee or with a horizontal tail.
    v[kS1] = v[kLogN1] > 0.0f && v[kS0] > 0.0f && v[kM1] > 0.0f
                 ? std::pow(10.0f, std::log10(v[kS0]) - (v[kLogN1] - v[kLogN0]) / v[kM1])
                 : 0.0f;
    // The third segment joins at S1, so S1 and logA1 must be ready. An m2 of 7 gives 17 + 2 * 1.8
    // = 20.6, and 20.6 - 7 * 1.8 returns logN1 = 8.
    v[kLogA2] = v[kM2] > 0.0f && v[kS1] > 0.0f ? v[kLogA1] + (v[kM2] - v[kM1]) * std::log10(v[kS1]) : 0.0f;

    std::int32_t target = rec;
    // The record is made only after the checks have passed, so a refused curve leaves no empty
    // record behind. The key is written here alone, as a change keeps the name.
    if (create && rec < 0) {
        DSNEWF(h.nam.table, target, st);
        if (st != 0) {
            MSGPUT("Cannot establish SN-curve " + trimmed_name + " status");
            MSGAIN(1, st);
            MSGUSE(2);
            status = 1;
            return;
        }
        std::string key = Padded(name, 16);
        std::int32_t k = 16;
        DSXC1(JPUT, h.nam.table, target, h.nam.field, key, k);
    } else if (create || rec < 0) {
        status = 1;   // a library curve's name, or a curve deleted meanwhile
        return;
    }
    const std::int32_t t = h.nam.table;
    std::int32_t k72 = 72, two = 2, ten = 10, three = 3;
    DSXC1(JPUT, t, target, h.txt.field, d.description, k72);
    DSXC1(JPUT, t, target, h.typ.field, d.kind, k72);
    std::string opts[2] = {Padded(d.option2, 72), Padded(d.option3, 72)};
    DSXCA1(JPUT, t, target, h.opt.field, opts, 2, two, k72);
    DSXRA1(JPUT, t, target, h.par.field, d.par, 10, ten);
    // The thickness values come from the loaded dialog: zeros for a new curve, the stored ones for
    // a changed curve.
    DSXRA1(JPUT, t, target, h.thi.field, d.thi, 3, three);
    if (h.slk.ok) DSXR1(JPUT, t, target, h.slk.field, d.slk);
    finish();
}

// The SNC or SN2 record of a curve name, with the handles of its THI field; -1 when neither.
std::int32_t ThicknessRecord(std::string_view name, Field& thi) {
    // The handles are kept only once both SNC fields are found; until then each call looks them up
    // again. SN2 may be missing, and the loop then skips it.
    if (!sn.thi_resolved) {
        sn.snc_nam = Resolve("SNC.NAM");
        sn.snc_thi = Resolve("SNC.THI");
        sn.sn2_nam = Resolve("SN2.NAM");
        sn.sn2_thi = Resolve("SN2.THI");
        sn.thi_resolved = sn.snc_nam.ok && sn.snc_thi.ok;
    }
    const std::pair<const Field*, const Field*> tables[] = {{&sn.snc_nam, &sn.snc_thi},
                                                           {&sn.sn2_nam, &sn.sn2_thi}};
    for (const auto& [nam, th] : tables) {
        if (!nam->ok || !th->ok) continue;
        const std::int32_t rec = ef::FindByName(*nam, name, 16);
        // A record found by name is used only if DSADCK accepts its address in that table;
        // otherwise the next table is tried.
        if (rec >= 0 && DSADCK(rec, nam->table)) {
            thi = *th;
            return rec;
        }
    }
    return -1;
}

// Whether a curve of the user's own (the curves Change offers) exists.
bool UserCurvesExist() {
    for (const char* type : {"USER", "LOGA", "STOCHASTIC"})
        if (EFEXIS("SNC.NAM", type, " ")) return true;
    return false;
}

}  // namespace

// Drops the cached handles, the loaded dialog and the list prefix, and sets the stochastic flag
// back to 1.
void ef::ResetSnCurves() { sn = SnState{}; }

void EFCSNC(std::string_view action, std::int32_t& status) {
    status = 0;
    // This case stands first because the same action goes on to LoadDialog when there is a curve
    // to change.
    if (Is(action, "Cha+SNC+Upd") && !UserCurvesExist()) {
        ef::NothingToChange("No user defined SN curves exist", status);
    } else if (Is(action, "Cre+SNC+Upd") || Is(action, "Cha+SNC+Upd") || Is(action, "Cha+SNC+Nam+Upd")) {
        LoadDialog(action, status);
    } else if (Is(action, "Cre+SNC+Acc") || Is(action, "Cha+SNC+Acc")) {
        Accept(action, status);
    } else {
        ef::Illegal("EFCSNC", action);   // the status stays 0
    }
}

void EFSTOC(std::string_view action, std::int32_t& flag) {
    // Anything other than "GET" sets the flag, and a nonzero value is stored as 1.
    if (Trimmed(action) == "GET") flag = sn.stochastic;
    else sn.stochastic = flag != 0 ? 1 : 0;
}

void EFTSNC(std::string_view action, std::string_view name, float* values, std::int32_t& status) {
    status = 0;
    const std::string trimmed(Trimmed(name));
    const std::string_view act = Trimmed(action);
    // The action is checked before the record look-up, so a wrong call gives -2 and an unknown
    // curve -1. The caller's array must hold three values: reference thickness, cut-off and
    // exponent.
    if (act != "GET" && act != "PUT") {
        MSGPUT("PROGRAMMING ERROR: Illegal ACTION in EFTSNC");
        MSGPUT("EFTSNC called with ACTION: " + std::string(act) + ", SNCNAM: " + trimmed);
        MSGPUT("Cannot access thickness correction for " + trimmed);
        MSGUSE(2);
        status = -2;
        return;
    }
    Field thi;
    const std::int32_t rec = ThicknessRecord(name, thi);
    if (rec < 0) {
        MSGPUT(trimmed + " is not an SN curve");
        MSGPUT("Cannot access thickness correction for " + trimmed);
        MSGUSE(2);
        status = -1;
        return;
    }
    std::int32_t three = 3;
    if (act == "GET") {
        DSXRA1(JGET, thi.table, rec, thi.field, values, 3, three);
        return;
    }
    float stored[3] = {0.0f, 0.0f, 0.0f};
    // A reference thickness of zero or less stores three zeros, whatever the other two values are.
    // This is how a correction is removed.
    if (values[0] > 0.0f) std::copy(values, values + 3, stored);
    DSXRA1(JPUT, thi.table, rec, thi.field, stored, 3, three);
}

void EFASNT(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t st = 0;
    if (Is(action, "Ass+SNT+Upd")) {
        const std::string name = ef::GetText("Name", 16, st);
        // Only a negative status is a failure here. A positive one goes on with zeros, so the
        // dialog shows "None" and undefined items.
        if (st < 0) {
            status = 1;
            return;
        }
        float v[3] = {0.0f, 0.0f, 0.0f};
        if (st == 0) {
            std::int32_t ts = 0;
            EFTSNC("GET", name, v, ts);
            if (ts != 0) {
                status = 1;
                return;
            }
        }
        const float r = v[0], c = v[1], e = v[2];
        // The kind is not stored but recognised from the values. 25, 25 and 0.25 make a standard
        // curve, while 25, 30 and 0.25 are arbitrary because cut-off and reference differ by more
        // than 0.001 of the reference. The exponent is tested first, as zero means no correction.
        const char* kind = std::fabs(e) < 0.001f                                        ? "None"
                           : std::fabs(e - 0.25f) < 0.001f && std::fabs(r - c) < 0.001f * r ? "Standard T curve"
                                                                                            : "Arbitrary";
        XSPTXT("Tcorr", Padded(kind, 20), st);
        if (st != 0) return void(status = 1);
        const std::pair<const char*, float> items[] = {
            {"ThickRef", r}, {"ThickCut", c}, {"Exponent", e}, {"ThickRefStdT", r}};
        for (const auto& [key, value] : items) {
            if (value > 0.0f) XSPREA(key, value, st);
            else AIUNDF(key, st);
            if (st != 0) return void(status = 1);
        }
    } else if (Is(action, "Ass+SNT+Acc")) {
        const std::string name = ef::GetText("Name", 16, st);
        if (st != 0) return void(status = 1);
        const std::string kind(Trimmed(ef::GetText("Tcorr", 20, st)));
        if (st != 0) return void(status = 1);
        float v[3] = {0.0f, 0.0f, 0.0f};
        if (kind == "Standard T curve") {
            XSGREA("ThickRefStdT", v[0], st);
            // The standard curve asks for one thickness and uses it for both reference and
            // cut-off, with exponent 0.25. These are the values the update event recognises, so
            // both places must agree.
            v[1] = v[0];
            v[2] = 0.25f;
        } else if (kind != "None") {
            const char* keys[3] = {"ThickRef", "ThickCut", "Exponent"};
            // The loop stops at the first failed read, so st still holds that failure at the test
            // below.
            for (int i = 0; i < 3 && st == 0; ++i) XSGREA(keys[i], v[i], st);
        }
        if (st != 0) return void(status = 1);
        std::int32_t ts = 0;
        // For "None" the values are still zero, and EFTSNC then clears the stored correction.
        EFTSNC("PUT", name, v, ts);
        if (ts != 0) return void(status = 1);
        MSGPUT(std::string(kind == "None" ? "No thickness correction" : "Thickness correction") +
               " assigned to SN-curve " + std::string(Trimmed(name)));
        MSGUSE(0);
    } else {
        ef::Illegal("EFASNT", action);
        status = 1;
    }
}

void EFLSNC(std::string_view item, std::int32_t capacity, std::int32_t& count, std::string* names) {
    static constexpr std::pair<const char*, const char*> kItems[] = {
        {"SNCrvABS", "LIBRARY-ABS"},
        {"SNCrvAPI", "LIBRARY-API"},
        {"SNCrvZEVOld", "LIBRARY-ZEVOLD"},
        {"SNCrvZEV2010F118", "LIBRARY-ZEVRPF118-2010"},
        {"SNCrvZEV2010N124", "LIBRARY-ZEVCN12.4-2010"},
        {"SNCrvDOE", "LIBRARY-DOE"},
        {"SNCrvHSE", "LIBRARY-HSE"},
        {"SNCrvISO", "LIBRARY-ISO19902"},
        {"SNCrvNO", "LIBRARY-NORSOK"},
        {"SNCrvNS", "LIBRARY-NS"},
        {"SNCrvAll", " "}};
    static constexpr std::pair<const char*, const char*> kSocieties[] = {
        {"ZEV", "LIBRARY-ZEVOLD"},
        {"ABS", "LIBRARY-ABS"},
        {"API", "LIBRARY-API"},
        {"DOE", "LIBRARY-DOE"},
        {"HSE", "LIBRARY-HSE"},
        {"NS", "LIBRARY-NS"},
        {"NORSOK", "LIBRARY-NORSOK"},
        {"CN-12.4-2010", "LIBRARY-ZEVCN12.4-2010"},
        {"RP-F118-2010", "LIBRARY-ZEVRPF118-2010"},
        {"ALL", " "}};
    const std::string_view it = Trimmed(item.substr(0, std::min<std::size_t>(item.size(), 20)));
    if (it == "SNCurveNew") {
        std::string society(16, ' '), group(16, ' ');
        DAGETC("SN CURVE SOCIETY", society);
        DAGETC("SN CURVE GROUP", group);
        // Unset choices fall back to "ZEV" and "Older". The padding to 16 matters because the
        // table search below compares padded texts.
        society = Padded(ef::Blank(society) ? "ZEV" : Trimmed(society), 16);
        group = Padded(ef::Blank(group) ? "Older" : Trimmed(group), 16);
        // User curves are in no library, so this returns with count and names as the caller passed
        // them.
        if (Trimmed(society) == "User") return;
        // Two groups of this society have rows of their own in the table, so the group name takes
        // the society's place. "Older" or another group keeps "ZEV" and lists "LIBRARY-ZEVOLD".
        if (Trimmed(society) == "ZEV" &&
            (Trimmed(group) == "RP-F118-2010" || Trimmed(group) == "CN-12.4-2010"))
            society = group;
        for (const auto& [soc, prefix] : kSocieties)
            if (Padded(soc, 16) == society) {
                sn.prefix = Padded(prefix, 72);
                break;
            }
    } else {
        for (const auto& [ident, prefix] : kItems)
            if (it == ident) {
                sn.prefix = Padded(prefix, 72);
                break;
            }
    }
    // The search uses the kept prefix, so a name that matched no row above repeats the previous
    // selection.
    EFFLNA("SNC.NAM", Trimmed(sn.prefix), capacity, count, names, 0);
}

}  // namespace quillane
