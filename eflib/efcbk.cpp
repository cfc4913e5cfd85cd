// eflib/efcbk.cpp: registration and the six command callbacks of the library: ASSIGN (with the
// rainflow options), CREATE/CHANGE and DELETE hand over to the handler of the object code;
// DISPLAY, PRINT and the list fills talk to the data buffer, the graphs and the print tables.
// Every callback runs inside the directory bracket EFSDIR "EF" ... "RESET".
#include <algorithm>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "kestra/kestra.h"
#include "print_table/orvelt.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"
#include "wendix/model/registry.h"

namespace quillane {

using ef::Is;
using ef::Padded;
using ef::Trimmed;

namespace {

// Upper bound for a list passed through the data buffer. It also sizes the area in GetNames: with
// 16-character names that is 9999 * 16 = 159984 characters.
inline constexpr std::int32_t kMaxNames = 9999;

// The bracket of a callback: "EF" now, "RESET" on every way out.
struct Bracket {
    // The status of EFSDIR stays local here and in the destructor, so a failing directory switch
    // does not change the result of the callback.
    Bracket() {
        std::int32_t st = 0;
        EFSDIR("EF", st);
    }
    ~Bracket() {
        std::int32_t st = 0;
        EFSDIR("RESET", st);
    }
};

using Handler = void (*)(std::string_view, std::int32_t&);
// Ties an object code to the routine that takes over the whole action. The handler gets the action
// text unchanged and sets the status itself.
struct Route {
    const char* object;
    Handler handler;
};

// Hands the action code to the handler of its object code; false when none has it.
bool Dispatch(std::initializer_list<Route> routes, std::string_view action, std::int32_t& status) {
    // The first route with an equal code wins. True only says that a handler ran, not that it
    // succeeded: its outcome is in status, and callers must not go on to their own branches after
    // it.
    const std::string object = ef::ObjectCode(action);
    for (const Route& r : routes)
        if (object == r.object) {
            r.handler(action, status);
            return true;
        }
    return false;
}

// Trailing blanks of the action are ignored. The length test comes first because the unsigned
// subtraction would wrap around for an action shorter than the tail.
bool EndsWith(std::string_view action, std::string_view tail) {
    const std::string_view a = Trimmed(action);
    return a.size() >= tail.size() && a.substr(a.size() - tail.size()) == tail;
}

// Names as one area of consecutive elements for the data buffer, and back.
std::string Join(const std::vector<std::string>& names, std::int32_t n, std::size_t len) {
    // Element i starts at i * len, so names are padded to the full length before they are
    // appended. names must hold at least n elements and may hold more; only the first n are used.
    // Two names of length 8 give 16 characters.
    std::string area;
    area.reserve(static_cast<std::size_t>(std::max(n, 1)) * len);
    for (std::int32_t i = 0; i < n; ++i) area += Padded(names[static_cast<std::size_t>(i)], len);
    // An empty list still yields one blank element, so the buffer call gets an area of a full
    // element length together with the count 0.
    if (n == 0) area.assign(len, ' ');
    return area;
}

// Replaces the list under the key by the first n names and returns the data-buffer status. Callers
// pass n separately because the vectors from Names can be longer than the number of names found.
std::int32_t PutNames(std::string_view key, const std::vector<std::string>& names, std::int32_t n,
                      std::size_t len) {
    std::int32_t out = 0, st = 0;
    XSPTVC(key, Join(names, n, len), n, out, st, static_cast<std::int32_t>(len));
    return st;
}

// At most max names of `len` characters under the key; n the number got.
std::vector<std::string> GetNames(std::string_view key, std::size_t len, std::int32_t& n,
                                  std::int32_t& status) {
    // The area is made large enough for the maximum before the call, and n is zeroed so that a
    // call that delivers nothing gives an empty list.
    std::string area(static_cast<std::size_t>(kMaxNames) * len, ' ');
    n = 0;
    XSGTVC(key, area, kMaxNames, n, status, static_cast<std::int32_t>(len));
    std::vector<std::string> names;
    // Cuts by position: with len 16 the third name (i = 2) starts at character 32. The names keep
    // their trailing blanks, so use Trimmed before comparing them with a literal.
    for (std::int32_t i = 0; i < n; ++i) names.push_back(area.substr(static_cast<std::size_t>(i) * len, len));
    return names;
}

// Names of a field's records with a type filter (EFFLNA), elements of `len` characters.
std::vector<std::string> Names(std::string_view field, std::string_view type, std::int32_t max,
                               std::size_t len, std::int32_t& n) {
    // Room for the records the field holds, at most max: EFFLNA never gives more names than
    // that, and the lists are filled again after every change (9999 blank names each time).
    std::int32_t stored = 0;
    // A field that does not resolve leaves stored at 0, which makes the vector empty.
    if (const ef::Field f = ef::Resolve(field); f.ok) DSNREC(f.table, stored);
    // The size follows the stored records, not the matches. With 12 records of which 5 have the
    // wanted type, the vector has 12 elements and n becomes 5; the last 7 stay blank. Callers must
    // therefore go by n, not by size().
    std::vector<std::string> names(static_cast<std::size_t>(std::clamp(stored, 0, std::max(max, 0))),
                                   std::string(len, ' '));
    n = 0;
    EFFLNA(field, type, max, n, names.data(), 0);
    return names;
}

// The names of a field's records of a type (8 characters) under the key; data-buffer status.
std::int32_t PutList(std::string_view key, std::string_view field, std::string_view type) {
    std::int32_t n = 0;
    const auto names = Names(field, type, kMaxNames, 8, n);
    return PutNames(key, names, n, 8);
}

// Every SN-curve name in key order, at most 9999, with the message when more are stored.
std::vector<std::string> SnCurveNames(std::int32_t& n) {
    std::vector<std::string> names;
    n = 0;
    const ef::Field nam = ef::Resolve("SNC.NAM");
    if (!nam.ok) {
        MSGPUT("Names in field $$$$$$$ do not exist!");
        MSGFTX("SNC.NAM");
        MSGUSE(2);
        return names;
    }
    std::int32_t stored = 0;
    DSNREC(nam.table, stored);
    // Caps the loop, while stored keeps the true number for the message below. With 10050 curves
    // stored, 9999 names are returned and the message gives both figures.
    n = std::min(stored, kMaxNames);
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t rec = -1;
        // Goes through the index of the name field by position, starting at 1, which gives the key
        // order; rec receives the record to read the name from.
        DSADIX(nam.table, nam.field, JNONE, i, rec);
        std::string name(16, ' ');
        std::int32_t k = 16;
        DSXC1(JGET, nam.table, rec, nam.field, name, k);
        // Trimmed and padded again so that the element is exactly 16 characters, the length the
        // callers give to PutNames.
        names.push_back(Padded(Trimmed(name), 16));
    }
    if (stored > kMaxNames) {
        MSGPUT("Maximum number of SN-curve names which");
        MSGPUT("may be transferred are ........: $$$$$");
        MSGFIN(kMaxNames);
        MSGPUT("Number of SN-curves stored are.: $$$$$");
        MSGFIN(stored);
        MSGUSE(2);
    }
    return names;
}

// "Nothing selected": the message, a blank line, severity 2, a new try; status 1.
void NothingSelected(std::string_view text, std::int32_t& status) {
    MSGPUT(text);
    MSGPUT(" ");
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}

// State that lives between callbacks. It is shared by the display and print actions for sorted SN
// curves, both of which reach it through SocietyKey.
struct CallbackState {
    std::string group = "Older";   // the SN-curve group last got (before any: "Older")
};
CallbackState callbacks;

// The society of the "SN Curve Sorted" dialogs: the key of its name list; the society and
// group are stored as settings.
std::string SocietyKey() {
    // Reads the chosen society from the dialog. Only for "ZEV" is the group read too, and two of
    // its groups have a name list of their own: group "CN-12.4-2010" gives the key
    // "NameCN-12.4-2010", any other group gives "NameZEV".
    std::string society(20, ' ');
    std::int32_t st = 0;
    XSGTXT("SNSoc", society, st);
    if (Trimmed(society) == "ZEV") {
        std::string group(20, ' ');
        XSGTXT("SNGrpZEV", group, st);
        callbacks.group = std::string(Trimmed(group));
        if (callbacks.group == "RP-F118-2010" || callbacks.group == "CN-12.4-2010")
            society = Padded(callbacks.group, 20);
    }
    // For the two special groups society has been overwritten by then, so the group name is what
    // is stored as the society. For a society other than "ZEV" the stored group is the one
    // remembered from an earlier call. Both settings are written before the caller knows whether
    // the list holds any names.
    DACHTC("SN CURVE SOCIETY", Trimmed(society));
    DACHTC("SN CURVE GROUP", callbacks.group);
    return "Name" + std::string(Trimmed(society));
}

// The SN curves of the list that exist (SFCADR finds them).
std::vector<std::string> ExistingCurves(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& n : names) {
        // The address starts at -1 and only a positive one counts as found. Names without a curve
        // are dropped without a message, and the order of the rest is kept.
        std::int32_t dir = 0, address = -1, st = 0;
        SFCADR("SNC", n, dir, address, st);
        if (address > 0) kept.push_back(n);
    }
    return kept;
}

// Stores the names shown under "DISPLAY ID Mname" (names keep their full length).
void RecordNames(const std::vector<std::string>& names, std::size_t len) {
    // Runs before the test for an empty list, so the old entry is dealt with even when there are
    // no new names to store.
    DADLTA("DISPLAY ID Mname");
    if (names.empty()) return;
    std::vector<std::string> padded;
    for (const std::string& n : names) padded.push_back(Padded(n, len));
    std::int32_t st = 0;
    DAPUTA("DISPLAY ID Mname", static_cast<std::int32_t>(padded.size()), padded.data(), 1, st);
}

// The FUN type of a named spreading function ("There is no Wave Spreading Function called"
// and a new try when absent); false when absent.
bool SpreadingType(std::string_view name, std::string& type, std::int32_t& status) {
    std::int32_t st = 0;
    // Filled with 16 blanks before the call, so callers need not prepare the text; they compare it
    // through Trimmed.
    type.assign(16, ' ');
    EFGTYP("FUN", name, type, st);
    if (st == 0) return true;
    MSGPUT("There is no Wave Spreading Function called");
    MSGATX(1, Trimmed(name));
    MSGPUT(" ");
    MSGUSE(2);
    AINTRY(1);
    status = 1;
    return false;
}

}  // namespace

// Assigns a fresh object instead of resetting single members, so a member added later goes back to
// its initial value as well.
void ef::ResetCallbacks() { callbacks = CallbackState{}; }

// ---------------------------------------------------------------- registration

void EFREGI() {
    // Each callback is registered under its own name as text, wrapped by WdRoutine. A new callback
    // needs a line here as well as its definition.
    AIRGCB(1, WdRoutine(EFCASS), "EFCASS");
    AIRGCB(1, WdRoutine(EFCCRE), "EFCCRE");
    AIRGCB(1, WdRoutine(EFCDEL), "EFCDEL");
    AIRGCB(1, WdRoutine(EFCDIS), "EFCDIS");
    AIRGCB(1, WdRoutine(EFCPRI), "EFCPRI");
    AIRGCB(1, WdRoutine(EFCLST), "EFCLST");
    // Not a command callback: this hands the sort routine EFSRT3 to the wavespec library.
    SetWavespecSort3(EFSRT3);
}

// ---------------------------------------------------------------- ASSIGN, CREATE, DELETE

void EFCASS(std::string_view action, std::int32_t& status) {
    status = 0;
    Bracket bracket;
    // Actions on these objects are finished here, also when the handler fails. Only an action
    // whose object code is not in the table goes on to the rainflow branches.
    if (Dispatch({{"EqD", EFAEQD}, {"EqS", EFAEQS}, {"IWa", EFAINW}, {"SNT", EFASNT},
                  {"WDP", EFAWDP}, {"WSF", EFAWSF}, {"WSS", EFAWSS}, {"WSt", EFAWST}},
                 action, status))
        return;
    // The rainflow options; any failing data-buffer call makes the status 1.
    std::int32_t st = 0;
    // st is overwritten by the next call, so it must be noted after each one. status is only ever
    // raised here, so a later success does not hide an earlier failure.
    auto note = [&] {
        if (st != 0) status = 1;
    };
    // Update copies the stored settings into the dialog fields, accept copies the fields back into
    // the settings. Both branches must use the same field and setting names.
    if (Is(action, "Def+RFC+Upd") || Is(action, "+RFC+Upd")) {
        std::int32_t option = 0, steps = 0, seed = 0;
        float time_step = 0.0f;
        DAGEIC("RAINFLOW OPTION", option);
        XSPTXT("RFOpt", Padded(option != 0 ? "On" : "Off", 18), st);
        note();
        DAGERC("RAINFLOW TIME STEPS", time_step);
        XSPREA("TimStp", time_step, st);
        note();
        DAGEIC("RAINFLOW NOF STEPS", steps);
        XSPINT("StpNum", steps, st);
        note();
        DAGEIC("RAINFLOW SEED", seed);
        XSPINT("Seed", seed, st);
        note();
    } else if (Is(action, "Def+RFC+Acc") || Is(action, "+RFC+Acc")) {
        // Without the option text nothing is stored. The length of 18 is the one the update branch
        // pads "On" and "Off" to.
        std::string text(18, ' ');
        XSGTXT("RFOpt", text, st);
        if (st != 0) {
            status = 1;
            return;
        }
        // Any text other than "Off" counts as on.
        const std::int32_t option = Trimmed(text) == "Off" ? 0 : 1;
        DACHIC("RAINFLOW OPTION", option);
        // With the option off, the time step, number of steps and seed are neither read nor
        // changed, so the earlier values are there again when it is switched on.
        if (option != 1) return;
        float time_step = 0.0f;
        XSGREA("TimStp", time_step, st);
        // The three values are stored independently. If one cannot be read, its setting keeps the
        // old value, the others are still stored, and the status becomes 1.
        if (st == 0) DACHRC("RAINFLOW TIME STEPS", time_step);
        note();
        std::int32_t value = 0;
        XSGINT("StpNum", value, st);
        if (st == 0) DACHIC("RAINFLOW NOF STEPS", value);
        note();
        XSGINT("Seed", value, st);
        if (st == 0) DACHIC("RAINFLOW SEED", value);
        note();
    } else {
        ef::Illegal("EFCASS", action);
        status = 1;
    }
}

void EFCCRE(std::string_view action, std::int32_t& status) {
    status = 0;
    Bracket bracket;
    if (Dispatch({{"EqD", EFCEQD}, {"EqS", EFCEQS}, {"WSF", EFCWSF}, {"WSt", EFCWST},
                  {"SNC", EFCSNC}},
                 action, status))
        return;
    // Reached only when no route matches; a failure inside a handler has already returned with the
    // handler's own status.
    ef::Illegal("EFCCRE", action);
    status = 1;
}

void EFCDEL(std::string_view action, std::int32_t& status) {
    status = 0;
    Bracket bracket;
    // The codes differ from those in EFCCRE: "Spr" and "WaS" stand here where creation has "WSF"
    // and "WSt". They must equal what ef::ObjectCode yields for the delete actions, so don't copy
    // one table into the other.
    if (Dispatch({{"EqD", EFDLQD}, {"EqS", EFDLQS}, {"Spr", EFDLSP}, {"WaS", EFDLWS},
                  {"SNC", EFDLSN}},
                 action, status))
        return;
    ef::Illegal("EFCDEL", action);
    status = 1;
}

// ---------------------------------------------------------------- DISPLAY

namespace {

// Tells actions apart by their last part: "Upd" prepares dialog fields, "Fil" fills name lists,
// "Acc" draws. The branch for "Dis+SNG+Upd" is empty on purpose of the chain: without it the
// action would fall through to ef::Illegal. Beginning and ending the drawing is left to EFCDIS.
void DisplayDispatch(std::string_view action, std::int32_t& status) {
    std::int32_t st = 0, n = 0;
    if (Is(action, "Dis+WSP+Upd") || Is(action, "Dis+EqS+Upd") || Is(action, "Dis+WST+Upd") ||
        Is(action, "Dis+SNC+Upd")) {
        AIUNDF("MName", st);
    } else if (Is(action, "Dis+WSF+Upd")) {
        AIUNDF("MName", st);
        AIVALD("Space", 0, st);
    } else if (Is(action, "Dis+WSF+Nam+Upd")) {
        std::string name(8, ' '), type;
        XSGTXT("Name", name, st);
        if (!SpreadingType(name, type, status)) return;
        if (Trimmed(type) == "WAV-SPR-COS") {
            // Only the cosine type works with a spacing, so the Space field is given -1 here and 0
            // for the other types, and 30 is filled in as the value to start from.
            AIVALD("Space", -1, st);
            XSPREA("Space", 30.0f, st);
        } else {
            AIVALD("Space", 0, st);
        }
    } else if (Is(action, "Dis+SNG+Upd")) {
    } else if (Is(action, "Dis+WSP+MNm+Fil") || Is(action, "Dis+EqS+MNm+Fil")) {
        const auto names = Names("FUN.NAM", Is(action, "Dis+WSP+MNm+Fil") ? "WAV-SPC" : "EQU-SPC",
                                 kMaxNames, 8, n);
        PutNames("MName", names, n, 8);
    } else if (Is(action, "Dis+WSF+Nam+Fil")) {
        PutList("Name", "FUN.NAM", "WAV-SPR");
    } else if (Is(action, "Dis+WST+Nam+Fil")) {
        PutList("MName", "WST.NAM", " ");
    } else if (Is(action, "Dis+SNC+MNm+Fil")) {
        const auto names = SnCurveNames(n);
        PutNames("MName", names, n, 16);
    } else if (Is(action, "Dis+WSP+Acc") || Is(action, "Dis+EqS+Acc")) {
        // The number of names decides, not st: GetNames sets n to 0 before it asks the buffer, so
        // a read that brings nothing ends in the message as well.
        const auto names = GetNames("MName", 8, n, st);
        if (n == 0) return NothingSelected("No wave spectra are selected", status);
        std::int32_t gs = 0;
        if (Is(action, "Dis+WSP+Acc")) EFGRWS(n, names.data(), gs);
        else EFGREQ(n, names.data(), gs);
        // For these two graph routines only a negative result is a failure. The spreading graph
        // below differs: there any nonzero value is one.
        if (gs < 0) {
            status = 1;
            return;
        }
        status = 0;
        RecordNames(names, 8);
    } else if (Is(action, "Dis+WSF+Acc")) {
        std::string name(8, ' '), type;
        XSGTXT("Name", name, st);
        if (!SpreadingType(name, type, status)) return;
        const bool cosine = Trimmed(type) == "WAV-SPR-COS";
        float spacing = 0.0f;
        // For the other types the spacing stays 0, is passed on as such, and is not recorded
        // below.
        if (cosine) XSGREA("Space", spacing, st);
        std::int32_t gs = 0;
        EFGRSP(name, spacing, gs);
        if (gs != 0) {
            status = 1;
            return;
        }
        // The name is recorded only after the graph has succeeded, so a refused display leaves the
        // settings of the previous one in place.
        DACHTC("DISPLAY ID Name", Trimmed(name));
        if (cosine) DACHRC("DISPLAY ID Space", spacing);
    } else if (Is(action, "Dis+SNC+Acc") || Is(action, "Dis+SNG+Acc")) {
        // The two actions differ only in the list they read: "SNC" takes the names chosen in
        // MName, "SNG" the prepared list of the society. SocietyKey also stores settings, so call
        // it only once per action.
        const std::string key = Is(action, "Dis+SNC+Acc") ? std::string("MName") : SocietyKey();
        const auto names = GetNames(key, 16, n, st);
        if (n == 0) return NothingSelected("No SN curves are selected", status);
        // The empty test above looks at the selected names, whereas the drawing and the recorded
        // names use only the curves found.
        const auto kept = ExistingCurves(names);
        std::int32_t gs = 0;
        EFGRSN(static_cast<std::int32_t>(kept.size()), kept.data(), gs);
        if (gs < 0) {
            status = 1;
            return;
        }
        status = 0;
        RecordNames(kept, 16);
    } else {
        ef::Illegal("EFCDIS", action);
        status = 1;
    }
}

}  // namespace

void EFCDIS(std::string_view action, std::int32_t& status) {
    status = 0;
    Bracket bracket;
    // Decides on the whole drawing frame. It goes by the ending alone, so an unknown action ending
    // in "Acc" also begins and ends a drawing around its error.
    const bool accept = EndsWith(action, "Acc");
    // Nothing to draw: refused before a drawing (and a plot file) is begun.
    if (Is(action, "Dis+WST+Acc")) {
        MSGPUT("Sorry, display of wave statistics not programmed: nothing is drawn");
        MSGUSE(2);
        status = 1;
        return;
    }
    if (accept) {
        std::int32_t st = 0;
        // A drawing that could not be begun is not ended either: this return skips DWEDIS and
        // DWEDRW.
        EFGRBG(st);
        if (st != 0) {
            status = 1;
            return;
        }
    }
    DisplayDispatch(action, status);
    // Kept for successful drawings only, and done before the drawing is closed, so these settings
    // are already written if the closing fails.
    if (status == 0 && accept) {
        DACHTC("DISPLAY ACTION", Trimmed(action));
        DACHTC("DISPLAY ORIGIN", "EFLIB");
        std::int32_t out = 0, st = 0;
        // Two elements of 12 characters in one area: "AllowPlot" fills positions 0 to 11 and
        // "Plot" starts at 12. Padding, count and element length must agree.
        XSPTVC("SetAppFlag", Padded("AllowPlot", 12) + Padded("Plot", 12), 2, out, st, 12);
    }
    if (accept) {
        // The drawing ends in every case; a failure of the dispatch stays a failure.
        std::int32_t s1 = 0, s2 = 0;
        DWEDIS(s1);
        DWEDRW(s2);
        if (status == 0 && (s1 != 0 || s2 != 0)) status = 1;
    }
    // Whatever nonzero value a routine left, the caller sees 1.
    if (status != 0) status = 1;
}

// ---------------------------------------------------------------- PRINT

namespace {

// Values read once by EFCPRI and passed down together. The initial values stay in force for any
// setting the read calls leave unwritten.
struct PrintSettings {
    std::int32_t orient = 1;
    std::int32_t destination = 1;
    float gravity = 9.81f;
    float tol_hs = 0.01f;
};

// The control record of a function: type and text lines, up to 10 parameters.
struct Control {
    std::string type = std::string(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0};
    // The array length and npar belong together: EFFUNC gets both, so a larger count needs a
    // larger array.
    float par[10] = {};
    std::int32_t npar = 10;
};
bool GetControl(std::string_view name, Control& c) {
    std::int32_t st = 0;
    // Set again before the read, so a Control used a second time does not start from the count of
    // the previous function.
    c.npar = 10;
    EFFUNC("GET", name, c.type, c.text, c.scale, c.npar, c.par, st);
    return st == 0;
}

// Prints the selected spectra grouped by type, in the order of kTypes and within a type in the
// order selected. For A (PM), B (JONSWAP) and C (PM) the first pass takes A and C, the second B. A
// type outside the table is left out. names must not be empty, since names.back() is used.
void SpectrumStatistics(const std::vector<std::string>& names, std::int32_t& status) {
    static const char* const kTypes[] = {"WAV-SPC-PM", "WAV-SPC-JONSWAP", "WAV-SPC-GAMMA",
                                         "WAV-SPC-USER", "WAV-SPC-TH", "WAV-SPC-OCHIHUBB",
                                         "WAV-SPC-ISSC"};
    for (const char* type : kTypes) {
        bool started = false;
        for (const std::string& name : names) {
            Control c;
            if (!GetControl(name, c)) {
                status = 1;
                return;
            }
            // Both sides are 16 characters long, so this is an exact match including blanks.
            // "WAV-SPC-OCHIHUBB" fills the width completely; a longer type name could not match.
            if (c.type != Padded(type, 16)) continue;
            std::int32_t st = 0;
            if (!started) {
                // Step 1 is called once per type, just before its first spectrum; step 2 follows
                // for each spectrum, step 3 after the pass over the names.
                EFPWSP(1, name, st);
                // The cast to void lets one statement set the status and leave a function that
                // returns nothing. The same form is used throughout the print code.
                if (st != 0) return void(status = 1);
                started = true;
            }
            EFPWSP(2, name, st);
            if (st != 0) return void(status = 1);
        }
        std::int32_t st = 0;
        EFPWSP(3, names.back(), st);
        if (st != 0) return void(status = 1);
    }
}

void PrintDispatch(std::string_view action, const PrintSettings& p, std::int32_t& status) {
    std::int32_t st = 0, n = 0;
    if (Is(action, "Pri+WSP+Upd")) {
        // This text is the default of the option field and is compared literally in the
        // "Pri+WSP+Acc" branch, so both places must change together.
        XSPTXT("Spec", Padded("Spectrum Statistics", 30), st);
        if (st != 0) return void(status = 1);
        AIUNDF("MName", st);
    } else if (Is(action, "Pri+WSF+Upd")) {
        AIVALD("Space", 0, st);
    } else if (Is(action, "Pri+WSF+Nam+Upd")) {
        std::string name(8, ' ');
        XSGTXT("Name", name, st);
        Control c;
        if (!GetControl(name, c)) return void(status = 1);
        if (Trimmed(c.type) == "WAV-SPR-COS") {
            AIVALD("Space", -1, st);
            XSPREA("Space", 30.0f, st);
        } else {
            AIVALD("Space", 0, st);
        }
    } else if (Is(action, "Pri+EqS+Upd") || Is(action, "Pri+EqD+Upd") ||
               Is(action, "Pri+WST+Upd") || Is(action, "Pri+SNC+Upd")) {
        AIUNDF("Name", st);
    } else if (Is(action, "Pri+SNG+Upd")) {
    } else if (Is(action, "Pri+EqS+Nam+Fil") || Is(action, "Pri+EqD+Nam+Fil") ||
               Is(action, "Pri+WSF+Nam+Fil")) {
        const char* type = Is(action, "Pri+EqS+Nam+Fil")   ? "EQU-SPC"
                           : Is(action, "Pri+EqD+Nam+Fil") ? "EQU-DMP"
                                                           : "WAV-SPR";
        PutList("Name", "FUN.NAM", type);
    } else if (Is(action, "Pri+WSP+MNm+Fil") || Is(action, "Pri+WSP+SNm+Fil")) {
        // The same list serves two fields: MName for the statistics, where several spectra may be
        // taken, and SName for printing a single one.
        const auto names = Names("FUN.NAM", "WAV-SPC", kMaxNames, 8, n);
        PutNames(Is(action, "Pri+WSP+MNm+Fil") ? "MName" : "SName", names, n, 8);
    } else if (Is(action, "Pri+WST+Nam+Fil")) {
        PutList("Name", "WST.NAM", " ");
    } else if (Is(action, "Pri+SNC+Nam+Fil")) {
        const auto names = SnCurveNames(n);
        PutNames("Name", names, n, 16);
    } else if (Is(action, "Pri+EqS+Acc")) {
        const auto names = GetNames("Name", 8, n, st);
        if (n == 0) return NothingSelected("No earthquake spectra selected", status);
        for (const std::string& name : names) {
            // The first argument is 0 for earthquake spectra and 1 for the wave spectrum further
            // down. The loop stops at the first failure; spectra handled before it are not taken
            // back.
            EFPSPC(0, p.destination, name, st);
            if (st != 0) return void(status = 1);
        }
    } else if (Is(action, "Pri+EqD+Acc")) {
        const auto names = GetNames("Name", 8, n, st);
        if (n == 0) return NothingSelected("No earthquake spectra selected", status);
        for (const std::string& name : names) {
            Control c;
            if (!GetControl(name, c)) return void(status = 1);
            // Constant damping is printed from the text and parameters of its control record; the
            // other damping types go through the same routine as the spectra.
            if (Trimmed(c.type) == "EQU-DMP-CON") EFPDMP(p.destination, name, c.text, c.par, st);
            else EFPSPC(0, p.destination, name, st);
            if (st != 0) return void(status = 1);
        }
    } else if (Is(action, "Pri+WSP+Acc")) {
        std::string option(30, ' ');
        XSGTXT("Spec", option, st);
        if (Trimmed(option) == "Spectrum Statistics") {
            const auto names = GetNames("MName", 8, n, st);
            if (n == 0) return NothingSelected("No wave spectra selected", status);
            SpectrumStatistics(names, status);
        } else {
            // Without the statistics option one spectrum is printed, and its name comes from
            // SName, not from the MName list.
            std::string name(8, ' ');
            XSGTXT("SName", name, st);
            EFPSPC(1, p.destination, name, st);
            if (st != 0) status = 1;
        }
    } else if (Is(action, "Pri+WSF+Acc")) {
        std::string name(8, ' ');
        XSGTXT("Name", name, st);
        Control c;
        if (!GetControl(name, c)) return void(status = 1);
        float spacing = 0.0f;
        if (Trimmed(c.type) == "WAV-SPR-COS") {
            XSGREA("Space", spacing, st);
            if (st != 0) return void(status = 1);
            // A finer spacing than the table holds would print it cut and wrong: refused as the
            // graph refuses it.
            if (!(spacing > ef::kFinestSpreadingSpacing)) {
                MSGPUT("Spacing too small. Max value is:");
                MSGARE(1, ef::kFinestSpreadingSpacing, "Pretty", 7);
                MSGPUT("Cannot print wave spreading function:");
                MSGATX(1, Trimmed(name));
                MSGUSE(2);
                return void(status = 1);
            }
        }
        EFPWSF(name, p.orient, spacing);
    } else if (Is(action, "Pri+WST+Acc")) {
        const auto names = GetNames("Name", 8, n, st);
        if (n == 0) return NothingSelected("No wave statistics selected", status);
        // Resolved once before the loop, as the fields are the same for all the selected names.
        const ef::Field nam = ef::Resolve("WST.NAM"), typ = ef::Resolve("WST.TYP");
        for (const std::string& name : names) {
            std::int32_t ix = 0, rec = -1;
            if (nam.ok) DSFNDC(nam.table, nam.field, Padded(name, 8), ix, rec);
            // A name without a record is passed over and does not make the print fail. rec starts
            // at -1, so a name field that did not resolve ends here too.
            if (rec < 0 || !typ.ok) continue;
            std::string type(16, ' ');
            std::int32_t k = 16;
            DSXC1(JGET, typ.table, rec, typ.field, type, k);
            const std::string_view t = Trimmed(type);
            // Cleared because a type with no print routine below makes no call that sets it;
            // otherwise a status left by GetNames would be taken for a print failure.
            st = 0;
            if (t == "NORDENSTROM") EFPNOR(name, p.gravity, st);
            else if (t == "SCATTER") EFPSCA(name, p.destination, p.tol_hs, st);
            else if (t == "ISSC-SCATTER") EFPSIS(name, p.destination, p.tol_hs, st);
            else if (t == "ALL-PARAM-SCATTE") EFPSAP(name, p.destination, p.tol_hs, st);
            else if (t == "HSTP-SCATTER") EFPSTP(name, p.destination, p.tol_hs, st);
            else if (t == "WAVSPEC-CELL") EFPSWC(name, p.destination, st);
            if (st != 0) return void(status = 1);
        }
    } else if (Is(action, "Pri+SNC+Acc") || Is(action, "Pri+SNG+Acc")) {
        const std::string key = Is(action, "Pri+SNC+Acc") ? std::string("Name") : SocietyKey();
        const auto names = GetNames(key, 16, n, st);
        if (n == 0) return NothingSelected("No SN-curves selected", status);
        // Steps 1 and 3 enclose the curves and take the first selected name, even if that curve is
        // not among the existing ones. names[0] is there because n is not 0.
        EFPSNC(1, names[0], st);
        if (st != 0) return void(status = 1);
        for (const std::string& name : ExistingCurves(names)) {
            EFPSNC(2, name, st);
            if (st != 0) return void(status = 1);
        }
        EFPSNC(3, names[0], st);
        if (st != 0) status = 1;
    } else {
        ef::Illegal("EFCPRI", action);
        status = 1;
    }
}

}  // namespace

void EFCPRI(std::string_view action, std::int32_t& status) {
    status = 0;
    PrintSettings p;
    // The settings are read before the bracket switches to "EF", so the print routines get them as
    // arguments.
    DAGEIC("PRINT ORIENT", p.orient);
    DAGEIC("PRINT DESTIN", p.destination);
    DAGERC("GRAVITY", p.gravity);
    DAGERC("TOLERANCE HS", p.tol_hs);
    Bracket bracket;
    PrintDispatch(action, p, status);
    if (PtWriteFailed()) status = 1;   // a print file that did not take every line
    if (status != 0) status = 1;
}

// ---------------------------------------------------------------- list fills

void EFCLST(std::string_view action, std::int32_t& status) {
    status = 0;
    Bracket bracket;
    // Trimmed once, so the branches can compare exactly and the key can be cut from the end of the
    // action.
    const std::string_view a = Trimmed(action);
    std::int32_t n = 0, st = 0;
    auto fun_list = [&](const char* key, const char* type) {
        st = PutList(key, "FUN.NAM", type);
    };
    if (a == "WaveSpr+Fil") {
        fun_list("WaveSpr", "WAV-SPR");
    } else if (a == "WaveSprN+Fil") {
        // Asks for one name less than the maximum to leave room for "NONE" in front: 9998 names
        // and "NONE" make 9999. The insertion shifts the names by one, hence n + 1 in the next
        // call.
        auto names = Names("FUN.NAM", "WAV-SPR", kMaxNames - 1, 8, n);
        names.insert(names.begin(), Padded("NONE", 8));
        st = PutNames("WaveSprN", names, n + 1, 8);
    } else if (a == "WaveStat+Fil") {
        st = PutList("WaveStat", "WST.NAM", " ");
    } else if (a == "WaveScat+Fil") {
        st = PutList("WaveScat", "WST.NAM", "SCATTER");
    } else if (a == "WaveDirec+Fil" || a == "WaveDirD+Fil") {
        std::vector<float> dirs(kMaxNames);
        std::int32_t rest = 0, out = 0;
        if (a == "WaveDirec+Fil") EFFWDL(kMaxNames, n, dirs.data(), rest);
        else EFDWDL(kMaxNames, n, dirs.data(), rest);
        // The key is the action without "+Fil" (4 characters): "WaveDirec+Fil" fills "WaveDirec"
        // and "WaveDirD+Fil" fills "WaveDirD".
        XSPRVC(a.substr(0, a.size() - 4), dirs.data(), n, out, st);
    } else if (a == "SNCurve+Fil") {
        auto names = Names("SNC.NAM", " ", kMaxNames, 16, n);
        if (ef::Resolve("SN2.NAM").ok && n < kMaxNames) {
            // Names sizes its result by the SNC records alone, so the vector is enlarged before
            // EFFLNA writes the SN2 names behind the first n. Without it the call would write past
            // the end.
            names.resize(kMaxNames, std::string(16, ' '));
            std::int32_t m = 0;
            EFFLNA("SN2.NAM", " ", kMaxNames - n, m, names.data() + n, 0);
            n += m;
        }
        st = PutNames("SNCurve", names, n, 16);
    } else if (a.find("SNCrv") != std::string_view::npos || a == "SNCurveNew+Fil") {
        // As for the wave directions, the key is the action without its last 4 characters, and
        // EFLSNC uses the same text to choose the curves.
        const std::string ident(a.substr(0, a.size() - 4));
        std::vector<std::string> names(kMaxNames, std::string(16, ' '));
        EFLSNC(ident, kMaxNames, n, names.data());
        st = PutNames(ident, names, n, 16);
    } else if (a == "SNCuser+Fil") {
        std::vector<std::string> names(kMaxNames, std::string(16, ' '));
        bool stochastic = false;
        for (const char* type : {"USER", "LOGA", "STOCHASTIC"}) {
            std::int32_t m = 0;
            // Each type is appended behind the names already found and may use only the room left:
            // after 40 names it starts at element 40 with at most 9959 more.
            EFFLNA("SNC.NAM", type, kMaxNames - n, m, names.data() + n, 0);
            n += m;
            if (m > 0 && std::string_view(type) == "STOCHASTIC") stochastic = true;
        }
        if (stochastic)
            for (std::int32_t i = 0; i + 1 < n; ++i)
                for (std::int32_t j = i + 1; j < n; ++j)
                    if (names[static_cast<std::size_t>(i)] > names[static_cast<std::size_t>(j)])
                        std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
        st = PutNames("SNCuser", names, n, 16);
    } else if (a == "EQDamp+Fil") {
        fun_list("EQDamp", "EQU-DMP");
    } else if (a == "EQSpec+Fil") {
        fun_list("EQSpec", "EQU-SPC");
    } else if (a == "WaveSpec+Fil") {
        auto names = Names("FUN.NAM", "WAV-SPC", kMaxNames, 8, n);
        // Cuts off the unused blank elements before more names are appended; otherwise they would
        // lie between the two groups and be counted as names.
        names.resize(static_cast<std::size_t>(n));
        if (ef::Resolve("DWC.NAM").ok) {
            std::int32_t m = 0;
            auto more = Names("DWC.NAM", " ", kMaxNames, 8, m);
            names.insert(names.end(), more.begin(), more.begin() + m);
        }
        st = PutNames("WaveSpec", names, static_cast<std::int32_t>(names.size()), 8);
    } else {
        ef::Illegal("EFCLST", action);
        status = 1;
        return;
    }
    // Here, unlike in the display and print fills, a failing data-buffer call makes the callback
    // fail.
    if (st != 0) status = 1;
}

}  // namespace quillane
