// eflib/efcommon.cpp: the library's version record, the schema of its six tables, its
// settings, the directory bracket EFSDIR and the helpers its files share.
#include <cmath>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efint.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace ef {

// Returns exactly n characters. Padded("FUN.NAM", 16) is the seven characters and nine blanks, and
// a text of 20 characters loses its last four without notice. The dictionary calls are given keys
// and names in this fixed width.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

// Drops trailing blanks and NUL characters; leading ones stay. The result is a view into the
// caller's characters, so it must not outlive them. A text of nothing but blanks gives an empty
// view.
std::string_view Trimmed(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return text.substr(0, n);
}

bool Blank(std::string_view text) { return Trimmed(text).empty(); }

// Only the action is trimmed: a code written with trailing blanks would not match. Upper and lower
// case differ.
bool Is(std::string_view action, std::string_view code) { return Trimmed(action) == code; }

// Takes characters 4 to 6 of the action: "Del+EqD+Acc" gives "EqD". An action of four characters
// or fewer gives three blanks, and the size test keeps substr from throwing on a start past the
// end.
std::string ObjectCode(std::string_view action) {
    return Padded(action.size() > 4 ? action.substr(4, 3) : std::string_view{}, 3);
}

// The status starts at -1, so a lookup that leaves it untouched counts as failed. ok needs both a
// zero status and a positive field number.
Field Resolve(std::string_view name) {
    Field f;
    std::int32_t status = -1;
    DSFLID(Padded(name, 16), f.table, f.field, f.kind, status);
    f.ok = status == 0 && f.field > 0;
    return f;
}

// The unit is dropped, so the number tells directories apart only within one model file; EFSDIR
// compares unit and directory together.
std::int32_t CurrentDirectory() {
    std::int32_t unit = 0, dir = 0;
    DSDIRQ(unit, dir);
    return dir;
}

// Reports only. The handler that calls it has to set its own status, as Handle in the DELETE
// handlers does.
void Illegal(std::string_view routine, std::string_view action) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
}

}  // namespace ef

using ef::Padded;

// ---------------------------------------------------------------- version

void VERSION_2(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    // __DATE__ is filled in when this source is compiled, so the date passed on is that of its
    // last compile and not of the library's link.
    VERREC("EFLIB", "Environment and Fatigue module", "3.5-13", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

// ---------------------------------------------------------------- tables

namespace {

// One field of a table: key, kind, array length, string length, description. Key fields are
// indexed for 1000 records; dynamic fields go through the dynamic-field definition.
struct FieldDef {
    const char* key;
    std::int32_t kind;
    // Number of elements for the fixed arrays (JCAFF, JIARF, JRARF), such as 3 for the lines of
    // FUN.TXT; N for the other kinds.
    std::int32_t lafld;
    // Characters in one text; N for numeric fields. DEDYFD is given neither length, so for dynamic
    // fields both stay in this list.
    std::int32_t lsfld;
    const char* description;
};

// The field calls are given no table number, so keep DSTAB ahead of them and the fields of one
// table together. No status comes back to the caller.
void DefineTable(const char* name, const char* description, std::initializer_list<FieldDef> fields) {
    std::int32_t idtab = 0;
    DSTAB(idtab, Padded(name, 16), JINIT, Padded(description, 72));
    for (const FieldDef& f : fields) {
        std::int32_t idfld = 0;
        const bool dynamic = f.kind == JIARD || f.kind == JRARD || f.kind == JCARD;
        // A dynamic field is defined by DEDYFD alone; the continue keeps it from being defined a
        // second time by DSFLD.
        if (dynamic) {
            DEDYFD(idfld, Padded(f.key, 16), f.kind, Padded(f.description, 72));
            continue;
        }
        const bool key = f.kind == JCKEY || f.kind == JIKEY;
        // Key fields pass 0 here and 1000 records in the next call, other fields JNONE for both:
        // FUN.NAM gets 0 and 1000, FUN.TYP gets JNONE twice.
        std::int32_t iktab = key ? 0 : JNONE;
        DSFLD(idfld, Padded(f.key, 16), f.kind, iktab, key ? 1000 : JNONE, f.lafld, f.lsfld,
              Padded(f.description, 72));
    }
}

// Short for "this length does not apply", which keeps the field lists below readable.
constexpr std::int32_t N = JNONE;

}  // namespace

// status is 0 on return whatever the definitions do, because DefineTable reports nothing; the same
// holds for the other table routines below.
void EFDFUN(std::int32_t& status) {
    status = 0;
    DefineTable("FUN", "Function table name is FUN",
                {{"FUN.NAM", JCKEY, N, 8, "Function name (JCKEY)"},
                 {"FUN.TXT", JCAFF, 3, 72, "Function text (JCAFF)"},
                 {"FUN.TYP", JCVAF, N, 16, "Function type (JCVAF)"},
                 {"FUN.SCL", JIARF, 2, N, "Axes scale (JIARF)"},
                 {"FUN.PAR", JRARV, N, N, "Function parameters (JRARV)"},
                 {"FUN.FRQ", JRARD, N, N, "Function abscissa values (JRARD)"},
                 {"FUN.AMP", JRARD, N, N, "Function ordinate values (JRARD)"}});
}

// The key is an integer made by EfDirectionKey, not a name. FWD.STA has the 8 characters of
// WST.NAM, because the deletion of wave statistics compares the two to find the directions that
// use a record.
void EFDFWD(std::int32_t& status) {
    status = 0;
    DefineTable("FWD", "Frequency wave direction table name is FWD",
                {{"FWD.DIR", JIKEY, N, N, "Frequency wave direction (JIKEY)"},
                 {"FWD.TXT", JCVAF, N, 72, "Frequency wave direction text (JCVAF)"},
                 {"FWD.ANG", JRVAR, N, N, "Frequency wave direction angle (JRVAR)"},
                 {"FWD.PRB", JRVAR, N, N, "Frequency wave direction probability (JRVAR)"},
                 {"FWD.STA", JCVAF, N, 8, "Wave statistics (JCVAF)"},
                 {"FWD.OMG", JRARV, N, N, "List of angular frequencies (JRARV)"},
                 {"FWD.RES", JIARV, N, N, "List of result cases (JIARV)"}});
}

// Names here have 16 characters, where the other named tables have 8. FindCurve and the deletion
// of SN curves pad to 16, so a change of this width must be made there too.
void EFDSNC(std::int32_t& status) {
    status = 0;
    DefineTable("SNC", "S-N curve table name is SNC",
                {{"SNC.NAM", JCKEY, N, 16, "S-N curve name (JCKEY)"},
                 {"SNC.TXT", JCVAF, N, 72, "S-N curve text (JCVAF)"},
                 {"SNC.TYP", JCVAF, N, 72, "S-N curve type (JCVAF)"},
                 {"SNC.OPT", JCAFF, 2, 72, "S-N curve options (JCAFF)"},
                 {"SNC.PAR", JRARF, 10, N, "S-N curve parameters (JRARF)"},
                 {"SNC.THI", JRARF, 3, N, "S-N thickness correction parameters (JRARF)"},
                 {"SNC.UTS", JIVAR, N, N, "S-N curve units index (JIVAR)"},
                 {"SNC.SLK", JRVAR, N, N, "Standard deviation of log(K0) (JRVAR)"}});
}

// The sea states are spread over parallel dynamic fields (HSI, TZI, PRB, SPC, SPR), in which one
// index stands for one sea state.
void EFDWST(std::int32_t& status) {
    status = 0;
    DefineTable("WST", "Wave statistics table name is WST",
                {{"WST.NAM", JCKEY, N, 8, "Wave statistics name (JCKEY)"},
                 {"WST.TXT", JCVAF, N, 72, "Wave statistics text (JCVAF)"},
                 {"WST.TYP", JCVAF, N, 72, "Wave statistics type (JCVAF)"},
                 {"WST.PAR", JRARV, N, N, "Wave statistics parameters (JRARV)"},
                 {"WST.HSI", JRARD, N, N, "Hs value (JRARD)"},
                 {"WST.TZI", JRARD, N, N, "Tz value (JRARD)"},
                 {"WST.PRB", JRARD, N, N, "Probability of occurence of ith seastate (JRARD)"},
                 {"WST.SPC", JCARD, N, 8, "Spectrum shape of ith seastate (JCARD)"},
                 {"WST.SPR", JCARD, N, 8, "Spreading function of ith seastate (JCARD)"},
                 {"WST.ASP", JCVAF, N, 72, "Spectrum of all parameter scatter (JCVAF)"},
                 {"WST.INP", JCVAF, N, 72, "Input type of scatter (JCVAF)"}});
}

void EFDDWC(std::int32_t& status) {
    status = 0;
    DefineTable("DWC", "Directional wave spectrum table name is DWC",
                {{"DWC.NAM", JCKEY, N, 8, "Directional wave spectrum name (JCKEY)"},
                 {"DWC.TYP", JCVAF, N, 16, "Directional wave spectrum type (JCVAF)"},
                 {"DWC.TXT", JCAFF, 3, 72, "Directional wave spectrum text (JCAFF)"},
                 {"DWC.SCL", JIARF, 2, N, "Axes scale (JIARF)"},
                 {"DWC.PAR", JRARV, N, N, "Function parameters (JRARV)"},
                 {"DWC.DIR", JRARD, N, N, "Wave spectrum directions (JRARD)"},
                 {"DWC.WFD", JIARD, N, N, "Function data record addresses (JIARD)"}});
}

// Has no key field, so its records cannot be found by name; DWC.WFD is the list described as
// holding record addresses.
void EFDDWF(std::int32_t& status) {
    status = 0;
    DefineTable("DWF", "Directional wavespectrum data table name is DWF",
                {{"DWF.FRQ", JRARD, N, N, "Directional wavespectrum frequency values (JRARD)"},
                 {"DWF.DNS", JRARD, N, N, "Directional wavespectrum density values (JRARD)"}});
}

// Hundredths of a degree, shifted by 360 so that directions down to -360 give no negative key: 45
// gives 40500 and -90 gives 27000. Angles are not brought into one turn, so 0 and 360 have
// different keys (36000 and 72000). Rounding makes directions closer than about a hundredth share
// a key. Writers and readers of FWD.DIR must both use this function.
std::int32_t EfDirectionKey(float degrees) {
    return static_cast<std::int32_t>(std::lround((360.0f + degrees) * 100.0f));
}

// ---------------------------------------------------------------- settings

void EFDPAR(std::int32_t& status) {
    status = 0;
    const std::string reset = "     ";   // kept from session to session
    struct Text {
        const char* key;
        const char* value;
    };
    struct Int {
        const char* key;
        std::int32_t value;
    };
    struct Real {
        const char* key;
        float value;
    };
    static const Text texts[] = {
        {"DISPLAY ID Name", " "}, {"SN CURVE SOCIETY", "ZEV"}, {"SN CURVE GROUP", "Older"}};
    // "RAINFLOW NOF STEPS TIME" is the 16-character key of "RAINFLOW NOF STEPS": its definition
    // finds the setting there and changes nothing.
    static const Int ints[] = {{"ABSCISSA AXIS", 1},          {"ORDINATE VALUES", 1},
                               {"RAINFLOW OPTION", 0},        {"RAINFLOW NOF STEPS", 14},
                               {"RAINFLOW SEED", 123456},     {"RAINFLOW NOF STEPS TIME", 0},
                               {"TIME HISTORY LOAD CASES", 0}};
    static const Real reals[] = {{"RAINFLOW TIME STEPS", 0.2f}, {"GRAVITY", 9.81f},
                                 {"WATER DENSITY", 1025.0f},   {"TOLERANCE HS", 0.01f},
                                 {"TOLERANCE TZ", 0.01f},      {"TOLERANCE FR", 0.001f},
                                 {"TOLER DIR DEG", 0.005f},    {"TOLER FROUDE", 0.0005f},
                                 {"DISPLAY ID Space", 1.0f}};
    std::int32_t st = 0;
    // In this loop and the two below, the first definition that fails ends the routine with status
    // 1; the settings defined before it are not taken back.
    for (const Text& t : texts) {
        DADFTC(t.key, Padded(t.value, 80), reset, st);
        if (st != 0) return void(status = 1);
    }
    // The order of the list matters: "RAINFLOW NOF STEPS" must come with its 14 before the longer
    // name that shares its key, or the 0 would be defined first.
    for (const Int& t : ints) {
        DADFIC(t.key, t.value, reset, st);
        if (st != 0) return void(status = 1);
    }
    for (const Real& t : reals) {
        DADFRC(t.key, t.value, reset, st);
        if (st != 0) return void(status = 1);
    }
}

// ---------------------------------------------------------------- directory bracket

namespace {
struct DirectoryState {
    // Found by the first EFSDIR call with an option other than INSTALL and kept from then on.
    std::int32_t library_dir = -1;   // directory of the library's tables; -1 not yet known
    std::int32_t database = -1;      // unit of the model file holding it
    std::int32_t remembered = -1;    // current when the outermost "EF" came
    // Kept with the directory number because the same number in another model file is another
    // directory.
    std::int32_t remembered_unit = 0;
    // A flag and not a counter: after "EF", "EF", the first "RESET" closes the bracket and a
    // second one does nothing.
    bool inside = false;
};
DirectoryState dirs;
}  // namespace

// Forgets the library directory and an open bracket without changing the current directory; the
// next EFSDIR call looks the directory up again.
void ef::ResetDirectory() { dirs = DirectoryState{}; }

// "EF" remembers the current directory and changes to the library's, "RESET" goes back. status is
// 0, -1 when "EF" has no library directory to go to, or -2 for an option that is not known.
void EFSDIR(std::string_view option, std::int32_t& status) {
    status = 0;
    const std::string_view opt = ef::Trimmed(option);
    // The lookup enters the settings store's directory, notes its unit and number, and leaves it
    // again. It must be finished before "EF" below asks for the current directory, or the store's
    // directory would be remembered as the caller's.
    if (dirs.library_dir == -1 && opt != "INSTALL") {
        std::int32_t st = 0;
        DASDIR("DA", st);
        if (st != 0) {
            MSGPUT("PROGRAMMING ERROR:");
            MSGATX(1, "EFSDIR cannot be called with an option other");
            MSGATX(1, "than INSTALL before DASDIR has been");
            MSGATX(1, "called with the INSTALL option.");
            MSGSYS("EFSDIR");
        }
        DSDIRQ(dirs.database, dirs.library_dir);
        DASDIR("RESET", st);
    }
    if (opt == "EF") {
        // A nested "EF" must not reach the query below: it would overwrite the caller's directory
        // with the library's, and "RESET" would then have nowhere to go back to.
        if (dirs.inside) return;
        DSDIRQ(dirs.remembered_unit, dirs.remembered);
        dirs.inside = true;
        // Already there, so no change is needed; inside is set first so that the matching "RESET"
        // still closes the bracket.
        if (dirs.library_dir == dirs.remembered && dirs.database == dirs.remembered_unit) return;
        if (dirs.library_dir != -1) {
            std::int32_t st = 0;
            DSDIRC(dirs.database, dirs.library_dir, st);
        } else {
            status = -1;
        }
    } else if (opt == "RESET") {
        // Without an open bracket the remembered values are stale or -1, so the current directory
        // is left alone.
        if (!dirs.inside) return;
        dirs.inside = false;
        // The same comparison as in "EF": the directory is changed back only if it was not the
        // library's own to begin with.
        if (dirs.remembered != dirs.library_dir || dirs.remembered_unit != dirs.database) {
            std::int32_t st = 0;
            DSDIRC(dirs.remembered_unit, dirs.remembered, st);
        }
    } else if (opt == "INSTALL") {
        // Accepted; the library directory is always found through the settings store.
    } else {
        status = -2;
    }
}

// The state lives in variables that last as long as the process, so tests run in one process call
// this to keep a cached directory, field number or display flag from reaching the next test.
void EflibResetForTests() {
    ef::ResetDirectory();
    ef::ResetAccess();
    ef::ResetCallbacks();
    ef::ResetTextList();
    ef::ResetWaveStatistics();
    ef::ResetAssign();
    ef::ResetObjects();
    ef::ResetGraphs();
    ef::ResetFunctionPrints();
    ef::ResetScatterPrints();
    ef::ResetSnPrint();
}

}  // namespace quillane
