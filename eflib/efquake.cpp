// eflib/efquake.cpp: earthquake damping functions and spectra (EFCEQD, EFCEQS) as FUN
// records, and their assignment to a direction text in the table EQD (EFAEQD, EFAEQS). The
// program defines no EQD table: without its fields the assignments are refused.
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Field;
using ef::Is;
using ef::Padded;
using ef::Trimmed;

namespace {

// Exactly 8 characters, the width of the name fields it is written to.
constexpr const char* kUndefined = "UNDEFINE";

// "Function ... already exists" when the typed name is one of the FUN records; status 1.
void CheckNewName(std::int32_t& status) {
    // The name is looked up as soon as it is entered, so the user hears of a duplicate before
    // filling in the rest. EFINDX gives a position from 1, or -1 when the name is new, and then
    // status keeps the 0 set by CreateHandler.
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 8, st);
    if (st != 0) return void(status = 1);
    std::vector<std::string> all = ef::FunctionNames(" ");
    if (EFINDX(name, all.data(), static_cast<std::int32_t>(all.size())) < 0) return;
    ef::AlreadyExists(name, ef::FunctionType(ef::FindByName(ef::Resolve("FUN.NAM"), name, 8)));
    status = 1;
}

// What differs between the two dialogs, so that one set of routines serves both. Create recognises
// the kind by the address of the constant, so a copy of kDamping would be handled as a spectrum.
struct QuakeKind {
    const char* routine;       // for the illegal-code report
    const char* code;          // "EqD" or "EqS"
    const char* first_type;    // the type shown by the Upd event
    const char* what;          // the object in messages
    const char* not_stored;    // second line of the no-points report
};
constexpr QuakeKind kDamping{"EFCEQD", "EqD", "Constant", "Earthquake DAMPING function",
                             "earthquake damping function is not stored"};
constexpr QuakeKind kSpectrum{"EFCEQS", "EqS", "Acceleration", "Earthquake spectrum function",
                              "earthquake spectrum is not stored"};

void Create(const QuakeKind& kind, std::int32_t& status) {
    const bool damping = &kind == &kDamping;
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 8, st);
    if (st != 0) return void(status = 1);
    // The name is checked again because the acceptance is a separate event from the name check.
    // Nothing is printed here; CheckNewName gives the message.
    if (ef::FindByName(ef::Resolve("FUN.NAM"), name, 8) >= 0) return void(status = 1);
    const std::string description = ef::GetText("Descr", 72, st);
    if (st != 0) return void(status = 1);
    const std::string type_text = ef::GetText("Type", 20, st);
    if (st != 0) return void(status = 1);
    static const std::string kDampingTypes[2] = {"Constant", "Frequency Dependent"};
    static const std::string kSpectrumTypes[3] = {"Acceleration", "Displacement", "Velocity"};
    static const char* const kTypes[2][3] = {{"EQU-DMP-CON", "EQU-DMP-FRQ", ""},
                                             {"EQU-SPC-ACC", "EQU-SPC-DIS", "EQU-SPC-VEL"}};
    const std::int32_t choice = damping ? TXTMCH(Trimmed(type_text), kDampingTypes, 2)
                                        : TXTMCH(Trimmed(type_text), kSpectrumTypes, 3);
    // The choice counts from 1, so a smaller value means no match and must be refused before it is
    // used as an index. For a spectrum, "Velocity" is choice 3 and picks kTypes[1][2],
    // "EQU-SPC-VEL". The order of the labels must follow that of the type codes.
    if (choice < 1) return void(status = 1);
    const char* type = kTypes[damping ? 0 : 1][choice - 1];
    // A constant damping has no table: the coefficient takes the argument that carries the number
    // of points for the tabulated kinds, with a count of 0 and null arrays.
    if (damping && choice == 1) {
        float coefficient = 0.0f;
        XSGREA("Coeff", coefficient, st);
        if (st != 0) return void(status = 1);
        ef::StoreFunction(name, type, description, "Angular frequency", "Density", coefficient, 0,
                          nullptr, nullptr, st);
    } else {
        std::int32_t n = 0, nv = 0, vs = 0;
        std::vector<float> freq = ef::GetReals("Freq", "Frequencies", kFunctionValues, n, st);
        // The second read has its own status, so a failure of the first is not overwritten before
        // both are tested.
        std::vector<float> value = ef::GetReals("Value", "Values", kFunctionValues, nv, vs);
        if (st != 0 || vs != 0) return void(status = 1);
        if (n != nv) {
            // Unequal columns would pair frequencies with values never given.
            MSGPUT("The number of frequencies ($$$$) and of values ($$$$) differ. The");
            MSGFIN(n);
            MSGFIN(nv);
            MSGPUT(kind.not_stored);
            MSGUSE(2);
            return void(status = 1);
        }
        // The counts are equal at this point, so this catches two empty columns. One empty column
        // beside a filled one has already been reported as a difference.
        if (n == 0) {
            MSGPUT("No wave frequencies specified. The");
            MSGPUT(kind.not_stored);
            MSGUSE(2);
            return void(status = 1);
        }
        std::vector<int> perm(static_cast<std::size_t>(n));
        // Both columns go through the sort together, because each value must stay with its
        // frequency when the order changes. The number of points is then stored as the function's
        // parameter as well as passed as the count.
        EFSRT2(1, n, freq.data(), value.data(), perm.data());
        ef::StoreFunction(name, type, description, "Angular frequency", "Density",
                          static_cast<float>(n), n, freq.data(), value.data(), st);
    }
    if (st != 0) return void(status = 1);
    MSGPUT(std::string(kind.what) + " " + std::string(Trimmed(name)) + " is created.");
    MSGUSE(0);
}

void CreateHandler(const QuakeKind& kind, std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string code = std::string("Cre+") + kind.code;
    std::int32_t st = 0;
    // The update event fills in the first type and clears both columns. Each step runs only while
    // st is 0, so the first failure is the one that sets status.
    if (Is(action, code + "+Upd")) {
        XSPTXT("Type", kind.first_type, st);
        if (st == 0) AIUNDF("Freq", st);
        if (st == 0) AIUNDF("Value", st);
        if (st != 0) status = 1;
    } else if (Is(action, code + "+Nam+Acc")) {
        CheckNewName(status);
    } else if (Is(action, code + "+Acc")) {
        Create(kind, status);
    } else {
        ef::Illegal(kind.routine, action);
        status = 1;
    }
}

// ---------------------------------------------------------------- assignments

struct EqdFields {
    Field nam, dmp, spc, scl;
    bool ok() const { return nam.ok && dmp.ok && spc.ok && scl.ok; }
};

// The fields of EQD; false, reported, when the table is not there.
bool Eqd(EqdFields& f) {
    // The fields are looked up at each call and nothing is kept between calls, so a table that
    // appears later is found.
    f.nam = ef::Resolve("EQD.NAM");
    f.dmp = ef::Resolve("EQD.DMP");
    f.spc = ef::Resolve("EQD.SPC");
    f.scl = ef::Resolve("EQD.SCL");
    if (f.ok()) return true;
    MSGPUT("The earthquake assignment table EQD is not available");
    MSGUSE(2);
    return false;
}

// The direction's EQD record, created with both names "UNDEFINE" and the scale 1.0 when
// missing; -1 when it cannot be made.
std::int32_t DirectionRecord(const EqdFields& f, std::string_view direction) {
    // An existing record is returned untouched, so assigning a damping keeps the direction's
    // spectrum and scale, and the other way round.
    std::int32_t rec = ef::FindByName(f.nam, direction, 8);
    if (rec >= 0) return rec;
    std::int32_t st = 0;
    DSNEWF(f.nam.table, rec, st);
    if (st != 0) return -1;
    std::string key = Padded(direction, 8), undefined = Padded(kUndefined, 8);
    float one = 1.0f;
    std::int32_t k = 8, k2 = 8, k3 = 8;
    // Key, damping and spectrum are written in one call, and the scale follows. The caller then
    // overwrites only what it assigns, so the other entries of a new record hold defined values.
    DSXC3(JPUT, f.nam.table, rec, f.nam.field, key, k, f.dmp.field, undefined, k2, f.spc.field,
          undefined, k3);
    DSXR1(JPUT, f.nam.table, rec, f.scl.field, one);
    return rec;
}

void Assigned(const char* what, std::string_view name, std::string_view direction) {
    MSGPUT(std::string(what) + " " + std::string(Trimmed(name)) + " has been assigned at direction " +
           std::string(Trimmed(direction)));
    MSGUSE(0);
}

}  // namespace

void EFCEQD(std::string_view action, std::int32_t& status) { CreateHandler(kDamping, action, status); }
void EFCEQS(std::string_view action, std::int32_t& status) { CreateHandler(kSpectrum, action, status); }

void EFAEQD(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t st = 0;
    if (Is(action, "Ass+EqD+Nam+Fil")) {
        if (ef::PutTexts("DmpNam", ef::FunctionNames("EQU-DMP"), 8) != 0) status = 1;
    } else if (Is(action, "Ass+EqD+Acc")) {
        const std::string direction = ef::GetText("GloDir", 8, st);
        const std::string damping = st == 0 ? ef::GetText("DmpNam", 8, st) : std::string();
        EqdFields f;
        // The table is looked up only when both texts were read, so a failed read does not also
        // bring the message about a missing table.
        if (st != 0 || !Eqd(f)) return void(status = 1);
        const std::int32_t rec = DirectionRecord(f, direction);
        if (rec < 0) return void(status = 1);
        // DSXC1 reads or writes through its text argument depending on the access code, so it is
        // given a modifiable copy.
        std::string value = damping;
        std::int32_t k = 8;
        DSXC1(JPUT, f.nam.table, rec, f.dmp.field, value, k);
        Assigned("Earthquake DAMPING function", damping, direction);
    } else {
        ef::Illegal("EFAEQD", action);
        status = 1;
    }
}

void EFAEQS(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t st = 0;
    if (Is(action, "Ass+EqS+Nam+Fil")) {
        if (ef::PutTexts("SpcNam", ef::FunctionNames("EQU-SPC"), 8) != 0) status = 1;
    } else if (Is(action, "Ass+EqS+Nam+Upd")) {
        const std::string direction = ef::GetText("GloDir", 8, st);
        EqdFields f;
        if (st != 0 || !Eqd(f)) return void(status = 1);
        float scale = 1.0f;
        // Showing the scale must not create a record: a direction without one simply shows 1.0.
        // The record is made only at acceptance, through DirectionRecord.
        const std::int32_t rec = ef::FindByName(f.nam, direction, 8);
        if (rec >= 0) DSXR1(JGET, f.nam.table, rec, f.scl.field, scale);
        XSPREA("Scale", scale, st);
        if (st != 0) status = 1;
    } else if (Is(action, "Ass+EqS+Acc")) {
        const std::string direction = ef::GetText("GloDir", 8, st);
        const std::string spectrum = st == 0 ? ef::GetText("SpcNam", 8, st) : std::string();
        float scale = 1.0f;
        if (st == 0) XSGREA("Scale", scale, st);
        EqdFields f;
        if (st != 0 || !Eqd(f)) return void(status = 1);
        const std::int32_t rec = DirectionRecord(f, direction);
        if (rec < 0) return void(status = 1);
        std::string value = spectrum;
        std::int32_t k = 8;
        // Spectrum and scale are assigned together, and the damping name of the record is left as
        // it was.
        DSXC1(JPUT, f.nam.table, rec, f.spc.field, value, k);
        DSXR1(JPUT, f.nam.table, rec, f.scl.field, scale);
        Assigned("Earthquake spectrum function", spectrum, direction);
    } else {
        ef::Illegal("EFAEQS", action);
        status = 1;
    }
}

}  // namespace quillane
