// database/dalib/dalib.cpp: the settings store's single settings: the eight tables, the
// directory switch DASDIR, get, change, reset, define, the existence test, the reset-all walk
// and the dialog field operations.
//
// Every table operation runs in one bracket: DASDIR "DA" (the operation stops when the switch
// fails), the identifier cache filled at the first call, the key prepared, the entry found by
// its KEY index, the work, DASDIR "RESET".
#include "database/dalib/dalib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "database/dalib/dastore.h"
#include "database/dalib/daio.h"
#include "database/ds/ds.h"
#include "database/ds/dsmark.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {

namespace {

// One row per table, from which DADCTB builds the schema and da::Ids looks the fields up again.
// Both form names such as "DIC.KEY" from it, so a changed name no longer matches model files that
// were created with the old one.
struct TableDef {
    const char* name;
    const char* description;
    std::int32_t value_kind;          // kind of DEF/CUR, or the dynamic kind of ARR
    const char* count_description;    // description of NFL
};

// The position is the numeric value of da::Table, and DAKTYP's list of type codes follows the same
// order. The first four rows are scalar tables with DEF, CUR and RES, the last four are array
// tables with ARR; the tests for i < 4 rely on that split.
constexpr std::array<TableDef, 8> kTables = {{
    {"DIC", "Integer value", JIVAR, "Number of fields in the integer value table"},
    {"DRC", "Real value", JRVAR, "Number of fields in the Real value table"},
    {"DDC", "Double precision value", JDVAR, "Number of fields in the Double prc value table"},
    {"DCC", "Text value", JCVAF, "Number of fields in the Text value table"},
    {"DIA", "Integer array", JIARD, "Number of fields in the integer array table"},
    {"DRA", "Real array", JRARD, "Number of fields in the real array table"},
    {"DDA", "Double presicion array", JDARD, "Number of fields in the double pres. array table"},
    {"DCA", "Text array", JCARD, "Number of fields in the text array table"},
}};

// The saved pair has a meaning only while inside is true. There is one pair and one flag and no
// depth count, so brackets do not nest.
struct SwitchState {
    std::int32_t settings_unit = 0;     // file of the settings directory, taken at "INSTALL"
    std::int32_t settings_dir = -1;     // -1: not installed
    std::int32_t saved_unit = -1;
    std::int32_t saved_dir = -1;
    bool inside = false;
    std::int32_t own_status = 0;        // result of the switch back
};

// Table identifiers and engine codes are looked up once and then kept; only DaResetForTests clears
// them.
struct StoreState {
    SwitchState sw;
    std::array<da::TableIds, 8> ids{};
    std::array<bool, 8> resolved{};
    da::Codes codes;
    bool codes_resolved = false;
};
StoreState store;

// Cuts as well as pads: "DISP COLOUR" at width 16 gets 5 blanks, and a key of 20 characters loses
// its last 4.
std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// The result is a view into the argument, so the text behind it must outlive it.
std::string_view Trimmed(std::string_view text) {
    return text.substr(0, static_cast<std::size_t>(LENSTR(text)));
}

std::string FieldName(const char* table, const char* field) {
    return std::string(table) + "." + field;
}

}  // namespace

namespace da {

// Asks the engine for its codes once and keeps them for later calls.
const Codes& ResolvedCodes() {
    if (!store.codes_resolved) {
        DSJCOD("JGET", store.codes.jget);
        DSJCOD("JPUT", store.codes.jput);
        DSJCOD("JNOADR", store.codes.jnoadr);
        DSJCOD("JNONE", store.codes.jnone);
        DSJCOD("JALLNX", store.codes.jallnx);
        DSJCOD("JALLPV", store.codes.jallpv);
        DSJCOD("JAPP", store.codes.japp);
        store.codes_resolved = true;
    }
    return store.codes;
}

// The first call for a table reads the catalogue of the current directory, so it has to happen
// between Enter and Leave. Later calls return the kept identifiers without a lookup. The returned
// reference points into the store and stays valid.
const TableIds& Ids(Table t) {
    const auto i = static_cast<std::size_t>(t);
    if (!store.resolved[i]) {
        ResolvedCodes();
        TableIds& ids = store.ids[i];
        const char* name = kTables[i].name;
        std::int32_t idfld = 0, kind = 0, st = 0;
        daio::FieldId(name, ids.table, idfld, kind, st);
        auto field = [&](const char* f, std::int32_t& id) {
            std::int32_t idtab = 0;
            daio::FieldId(FieldName(name, f), idtab, id, kind, st);
        };
        field("NFL", ids.nfl);
        field("KEY", ids.key);
        // Only scalar tables have a default, a current value and a reset flag; asking for them in
        // an array table would look up fields that DADCTB never creates.
        if (i < 4) {
            field("DEF", ids.def);
            field("CUR", ids.cur);
            field("RES", ids.res);
        } else {
            field("ARR", ids.arr);
        }
        store.resolved[i] = true;
    }
    return store.ids[i];
}

// Definition and lookup both go through here, which makes keys independent of case and trailing
// blanks: "disp colour" and "DISP COLOUR" give the same 16 characters. The width must be that of
// the table's KEY field, 16 for scalars and 24 for arrays.
std::string Key(std::string_view key, std::size_t width) {
    std::string k = Padded(key, width);
    UPCASE(k);
    return k;
}

// Needs the settings directory to be current and a key prepared by Key, because the stored keys
// are upper case and padded. Callers compare the result with JNOADR to learn that there is no such
// entry.
std::int32_t Find(Table t, const std::string& key) {
    const TableIds& ids = Ids(t);
    std::int32_t ixkey = 0, iarec = -1;
    DSFNDC(ids.table, ids.key, key, ixkey, iarec);
    return iarec;
}

// The settings' stores are a part of their directory of their own (DsSetAside) from the
// switch into it to the switch back.
bool Enter(std::string_view routine) {
    std::int32_t status = 0;
    DsSetAside(true);
    DASDIR("DA", status);
    if (status == 0) return true;
    MSGPUT(std::string(routine) + ": The settings directory is not available");
    MSGUSE(-1);
    // A failed "DA" can leave the bracket marked as open, and this closes it again. The failure
    // path thus cleans up after itself, and a caller that receives false must return without
    // calling Leave.
    DASDIR("RESET", status);
    DsSetAside(false);
    return false;
}

// Undoes Enter in reverse: first back to the caller's directory, then the end of the set-aside
// state. It has to run on every path after a successful Enter.
void Leave() {
    std::int32_t status = 0;
    DASDIR("RESET", status);
    DsSetAside(false);
}

}  // namespace da

using da::Table;

// ---------------------------------------------------------------- identification and schema

void VERSION_5(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    // __DATE__ is the day this source was compiled.
    VERREC("DALIB", "DS Auxiliary library", "1.5-05", __DATE__, name, description, version,
           impl_update, remark, build_date);
}

// Creates the eight tables in whichever directory is current. The sizes given here are repeated
// elsewhere and must change together: 16 and 24 for the keys in da::Key's callers, 80 for texts in
// Text80 and TextKind.
void DADCTB(std::int32_t& status) {
    status = 0;
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        const TableDef& t = kTables[i];
        std::int32_t idtab = 0;
        DSTAB(idtab, Padded(t.name, 16), JINIT, Padded(t.description, 72));
        auto fld = [&](const char* f, std::int32_t kind, std::int32_t iktab, std::int32_t lblck,
                       std::int32_t lsfld, const char* text) {
            std::int32_t idfld = 0;
            DSFLD(idfld, Padded(FieldName(t.name, f), 16), kind, iktab, lblck, JNONE, lsfld,
                  Padded(text, 72));
        };
        fld("NFL", JIVAR, JNONE, JNONE, JNONE, t.count_description);
        if (i < 4) {
            fld("KEY", JCKEY, 0, 500, 16, "Identification of value");
            // Only text fields carry a length; the numeric kinds get JNONE.
            const std::int32_t ls = t.value_kind == JCVAF ? 80 : JNONE;
            fld("DEF", t.value_kind, JNONE, JNONE, ls, "Initial value");
            fld("CUR", t.value_kind, JNONE, JNONE, ls, "Current value");
            fld("RES", JIVAR, JNONE, JNONE, JNONE, "1: Reset to default at start. 0: Keep current");
        } else {
            fld("KEY", JCKEY, 0, 500, 24, "Identification of array");
            std::int32_t idfld = 0;
            // The values of an array table live in a dynamic field, which is declared through
            // DEDYFD instead of DSFLD.
            DEDYFD(idfld, Padded(FieldName(t.name, "ARR"), 16), t.value_kind,
                   Padded("Used array", 72));
        }
    }
}

// ---------------------------------------------------------------- directory switch

void DASDIR(std::string_view option, std::int32_t& value) {
    // The role of value changes with the option. "INSTALL" reads the directory number from it,
    // "DA" and "RESET" return a status in it, and an option that is none of these returns -2 and
    // changes nothing. Trailing blanks do not matter, but case does.
    SwitchState& s = store.sw;
    const std::string_view opt = Trimmed(option);
    if (opt == "INSTALL") {
        // The settings directory lives on the file that is current now.
        std::int32_t unit = 0, dir = 0;
        DSDIRQ(unit, dir);
        // Only an open directory can be named: a later switch to a closed one would end the
        // program inside the engine.
        if (!DsDirectoryIsOpen(unit, value)) {
            MSGPUT("DASDIR: The settings directory is not available");
            MSGUSE(-1);
            // A refused installation also drops an earlier one, so every later "DA" answers -1
            // until an "INSTALL" succeeds.
            s.settings_unit = 0;
            s.settings_dir = -1;
            return;
        }
        s.settings_unit = unit;
        s.settings_dir = value;
        return;
    }
    if (opt == "DA") {
        value = 0;
        // A second "DA" must not save again: the current directory is now the settings directory,
        // and the way back to the caller's would be lost. The first "RESET" ends the bracket
        // however many times "DA" was given.
        if (s.inside) return;
        DSDIRQ(s.saved_unit, s.saved_dir);
        s.inside = true;
        // Not installed, or installed and closed since: the store is not available.
        if (s.settings_dir == -1 || !DsDirectoryIsOpen(s.settings_unit, s.settings_dir)) {
            // The bracket stays open although no switch took place, so the caller still has to
            // give "RESET", as da::Enter does.
            value = -1;
            return;
        }
        // The caller already works in the settings directory, so there is nothing to switch.
        // "RESET" makes the same comparison and leaves the directory alone too.
        if (s.settings_unit == s.saved_unit && s.settings_dir == s.saved_dir) return;
        DSDIRC(s.settings_unit, s.settings_dir, value);
        if (value != 0) s.inside = false;   // still in the directory that was current
        return;
    }
    if (opt == "RESET") {
        value = 0;
        if (!s.inside) return;
        // Cleared before the switch back, so the bracket is closed whatever that switch returns.
        // Its result goes to own_status, while value remains 0.
        s.inside = false;
        if (s.saved_unit != s.settings_unit || s.saved_dir != s.settings_dir)
            DSDIRC(s.saved_unit, s.saved_dir, s.own_status);
        return;
    }
    value = -2;
}

// ---------------------------------------------------------------- single settings

namespace {

// How each value type moves between the caller, the message fields and its table.
struct IntKind {
    using Value = std::int32_t;
    static constexpr Table table = Table::DIC;
    static constexpr const char* noun = "Integer Value";
    static void Get(std::int32_t t, std::int32_t r, std::int32_t f, Value& v) { daio::GetI(t, r, f, v); }
    static void Put(std::int32_t t, std::int32_t r, std::int32_t f, const Value& v) { daio::PutI(t, r, f, v); }
    // Fills the value field of the message line put out just before.
    static void Show(const Value& v) { MSGFIN(v); }
};
struct RealKind {
    using Value = float;
    static constexpr Table table = Table::DRC;
    static constexpr const char* noun = "Real Value";
    static void Get(std::int32_t t, std::int32_t r, std::int32_t f, Value& v) { daio::GetR(t, r, f, v); }
    static void Put(std::int32_t t, std::int32_t r, std::int32_t f, const Value& v) { daio::PutR(t, r, f, v); }
    static void Show(const Value& v) { MSGFRE(v); }
};
struct DoubleKind {
    using Value = double;
    static constexpr Table table = Table::DDC;
    static constexpr const char* noun = "Double prec. Value";
    static void Get(std::int32_t t, std::int32_t r, std::int32_t f, Value& v) { daio::GetD(t, r, f, v); }
    static void Put(std::int32_t t, std::int32_t r, std::int32_t f, const Value& v) { daio::PutD(t, r, f, v); }
    static void Show(const Value& v) { MSGFDP(v); }
};
// Texts are held in 80 characters.
struct TextKind {
    using Value = std::string;
    static constexpr Table table = Table::DCC;
    static constexpr const char* noun = "Text Value";
    static void Get(std::int32_t t, std::int32_t r, std::int32_t f, Value& v) {
        // GetC delivers as many characters as the string holds on entry, so it is brought to the
        // full 80 first.
        v.assign(80, ' ');
        daio::GetC(t, r, f, v);
    }
    static void Put(std::int32_t t, std::int32_t r, std::int32_t f, const Value& v) {
        // The count is always 80; a shorter text is stored with blanks behind it.
        daio::PutC(t, r, f, v, 80);
    }
    // Empty because Change writes a text on a message line of its own and fills that itself.
    static void Show(const Value&) {}
};

// The first two lines of the missing-key message; the key goes into the field as the caller
// wrote it. suffix extends the key line with the value's field.
void Missing(std::string_view routine, const char* verb, const char* noun, std::string_view key,
             const char* suffix = "") {
    // The order matters: MSGPUT lays out a line with its $ field, and the value that follows fills
    // it. MSGUSE is left to the caller, which may first have a value to add to the suffix or
    // another line to put out.
    const std::string r(routine);
    MSGPUT(r + ": Attempt to " + verb + " a non-existing " + noun);
    MSGPUT(r + ": Key: $$$$$$$$$$$$$$$$" + suffix);
    MSGFTX(key);
}

// The values got last, by the key as the caller wrote it, each with the place of its record and
// the change count when it was read. An entry holds while nothing could have altered that record
// since (a store into it, by this store or any other writer, a page given up or brought in, a
// directory closed or opened, a reopen); other changes of the model file (a PLOT writing other
// settings and records of its own) leave it.
template <typename K>
struct ReadCache {
    struct Entry {
        typename K::Value value;
        DsRecordPlace place;
        std::uint64_t read_at;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    // Keys are not normalised here, so two spellings of one setting occupy two entries. Both stay
    // correct, because each is checked against the record and not against the other.
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;

    // The pointer leads into the map and is good only until the map changes; Read copies the value
    // at once. An outdated entry is erased, so that Read goes to the table and stores a fresh one.
    const typename K::Value* find(std::string_view key) {
        auto it = entries.find(key);
        if (it == entries.end()) return nullptr;
        if (DsRecordUnchanged(it->second.place, it->second.read_at)) {
            DsNoteAsideRead();   // read, as far as a watching reader is concerned
            return &it->second.value;
        }
        entries.erase(it);
        return nullptr;
    }
    void keep(std::string_view key, const typename K::Value& value, const DsRecordPlace& place,
              std::uint64_t read_at) {
        // Keeps the map from growing without bound. Emptying it costs no more than reading the
        // settings from their tables again.
        if (entries.size() >= 4096) entries.clear();
        entries.insert_or_assign(std::string(key), Entry{value, place, read_at});
    }
};

template <typename K>
ReadCache<K>& CacheOf() {
    // One cache for each value type, matching the separate tables: an integer and a text under the
    // same key never meet.
    static ReadCache<K> cache;
    return cache;
}

// Reads the current value of KEY; true when it exists. Missing keys are reported every time.
template <typename K>
bool Read(std::string_view routine, std::string_view key, typename K::Value& value) {
    // The cache is asked before Enter, so a hit costs neither a directory switch nor an index
    // search.
    ReadCache<K>& cache = CacheOf<K>();
    if (const auto* hit = cache.find(key)) {
        value = *hit;
        return true;
    }
    if (!da::Enter(routine)) return false;
    const da::TableIds& ids = da::Ids(K::table);
    const std::int32_t rec = da::Find(K::table, da::Key(key, 16));
    bool found = false;
    // For a missing key, value is left as the caller set it. DAUPDR and DAPALT count on this and
    // start from zero.
    if (rec != JNOADR) {
        K::Get(ids.table, rec, ids.cur, value);
        found = true;
        // Place and change count are taken before Leave, while rec still refers to the current
        // directory, and right after the read, so that any later store into the record makes the
        // entry outdated.
        cache.keep(key, value, DsRecordWhere(rec), DsChangeCount());
    } else {
        Missing(routine, "get", K::noun, key);
        MSGUSE(-1);
    }
    da::Leave();
    return found;
}

template <typename K>
void Get(std::string_view routine, std::string_view key, typename K::Value& value) {
    Read<K>(routine, key, value);
}

// Reals compare by their stored bits, so a -0.0 that replaces 0.0 is still written.
template <typename V>
bool SameValue(const V& a, const V& b) {
    // Comparing bits also makes a NaN equal to an identical NaN, which == would not, so it isn't
    // written again and again.
    if constexpr (std::is_floating_point_v<V>) return std::memcmp(&a, &b, sizeof a) == 0;
    else return a == b;
}

template <typename K>
void Change(std::string_view routine, std::string_view key, const typename K::Value& value) {
    if (!da::Enter(routine)) return;
    const da::TableIds& ids = da::Ids(K::table);
    const std::int32_t rec = da::Find(K::table, da::Key(key, 16));
    if (rec != JNOADR) {
        // A value the entry already holds is not written again: the model file stays as its
        // last save left it, and a command that changes nothing has nothing to save.
        typename K::Value now{};
        // For texts both sides are 80 characters long, since DACHTC pads its value first. Without
        // that padding an unchanged text would look different and be written.
        K::Get(ids.table, rec, ids.cur, now);
        if (!SameValue(now, value)) K::Put(ids.table, rec, ids.cur, value);
    } else {
        // A text is too long for the key line, so it gets a second line; numbers go into a field
        // at the end of the key line.
        if constexpr (std::is_same_v<K, TextKind>) {
            Missing(routine, "change", K::noun, key);
            MSGPUT(std::string(routine) + ": Value: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
            MSGFTX(value);
        } else {
            Missing(routine, "change", K::noun, key, "   Value: $$$$$$$$$$");
            K::Show(value);
        }
        MSGUSE(-1);
    }
    da::Leave();
}

// Must run inside the bracket with a record of K's own table. It copies whatever the reset flag
// says; testing RES is left to the caller.
template <typename K>
void CopyDefault(const da::TableIds& ids, std::int32_t rec) {
    typename K::Value v{};
    K::Get(ids.table, rec, ids.def, v);
    K::Put(ids.table, rec, ids.cur, v);
}

// Taken as a command in place of a key. It is compared without a change of case, so only this
// exact spelling works.
constexpr std::string_view kResetAll = "**** RESET ****";

// With a single key the default comes back whatever RES says. The reset-all form visits every
// record of this one table and restores only those with RES 1, so resetting all types takes one
// call for each of the four.
template <typename K>
void Reset(std::string_view routine, std::string_view key) {
    if (!da::Enter(routine)) return;
    const da::TableIds& ids = da::Ids(K::table);
    if (Trimmed(key) == kResetAll) {
        std::int32_t st = 0;
        DSEACH(ids.table, JNONE, JNONE, JALLNX, &DARSRE, st);
    } else {
        const std::int32_t rec = da::Find(K::table, da::Key(key, 16));
        if (rec != JNOADR) {
            CopyDefault<K>(ids, rec);
        } else {
            Missing(routine, "reset", K::noun, key);
            MSGUSE(-1);
        }
    }
    da::Leave();
}

// An existing key is left entirely alone and status is 0, which lets DAINCD run over a model that
// already has its settings. Status -1 means that the settings directory was not available; any
// other nonzero value comes from the creation of the record, in which case no field is written.
template <typename K>
void Define(std::string_view routine, std::string_view key, const typename K::Value& value,
            std::string_view option, std::int32_t& status) {
    status = 0;
    if (!da::Enter(routine)) {
        status = -1;
        return;
    }
    const da::TableIds& ids = da::Ids(K::table);
    const std::string k = da::Key(key, 16);
    if (da::Find(K::table, k) == JNOADR) {
        std::int32_t rec = JNOADR;
        DSRECN(ids.table, rec, status);
        if (status == 0) {
            daio::PutC(ids.table, rec, ids.key, k, 16);
            // The five fields of a scalar table: NFL, KEY, DEF, CUR and RES.
            daio::PutI(ids.table, rec, ids.nfl, 5);
            daio::PutI(ids.table, rec, ids.res, Trimmed(option) == "RESET" ? 1 : 0);
            K::Put(ids.table, rec, ids.def, value);
            K::Put(ids.table, rec, ids.cur, value);
        }
    }
    da::Leave();
}

std::string Text80(std::string_view text) { return Padded(text, 80); }

}  // namespace

void DAGEIC(std::string_view key, std::int32_t& value) { Get<IntKind>("DAGEIC", key, value); }
void DAGERC(std::string_view key, float& value) { Get<RealKind>("DAGERC", key, value); }
void DAGEDC(std::string_view key, double& value) { Get<DoubleKind>("DAGEDC", key, value); }
// The caller's string keeps its length: one of 20 characters gets the first 20 of the stored 80,
// and one of 100 gets 20 blanks at the end. If the key is missing it is not touched.
void DAGETC(std::string_view key, std::string& value) {
    std::string text;
    if (Read<TextKind>("DAGETC", key, text)) value = Padded(text, value.size());
}

void DACHIC(std::string_view key, std::int32_t value) { Change<IntKind>("DACHIC", key, value); }
void DACHRC(std::string_view key, float value) { Change<RealKind>("DACHRC", key, value); }
void DACHDC(std::string_view key, double value) { Change<DoubleKind>("DACHDC", key, value); }
void DACHTC(std::string_view key, std::string_view value) {
    Change<TextKind>("DACHTC", key, Text80(value));
}

void DARSIC(std::string_view key) { Reset<IntKind>("DARSIC", key); }
void DARSRC(std::string_view key) { Reset<RealKind>("DARSRC", key); }
void DARSTC(std::string_view key) { Reset<TextKind>("DARSTC", key); }
void DARSDC(std::string_view key) { Reset<DoubleKind>("DARSDC", key); }

void DADFIC(std::string_view key, std::int32_t value, std::string_view option, std::int32_t& status) {
    Define<IntKind>("DADFIC", key, value, option, status);
}
void DADFRC(std::string_view key, float value, std::string_view option, std::int32_t& status) {
    Define<RealKind>("DADFRC", key, value, option, status);
}
void DADFDC(std::string_view key, double value, std::string_view option, std::int32_t& status) {
    Define<DoubleKind>("DADFDC", key, value, option, status);
}
void DADFTC(std::string_view key, std::string_view value, std::string_view option,
            std::int32_t& status) {
    Define<TextKind>("DADFTC", key, Text80(value), option, status);
}

// The position of the code is the table number: "IA" is at 4 and so means Table::DIA, searched
// with a key of 24 characters. Codes must be upper case. False can mean a missing key, an unknown
// code or a settings directory that is not available.
bool DAKTYP(std::string_view type_code, std::string_view key) {
    static constexpr std::array<std::string_view, 8> kCodes = {"IC", "RC", "DC", "TC",
                                                               "IA", "RA", "DA", "TA"};
    const std::string_view code = Trimmed(type_code);
    const auto it = std::find(kCodes.begin(), kCodes.end(), code);
    if (it == kCodes.end()) return false;
    const auto i = static_cast<std::size_t>(it - kCodes.begin());
    if (!da::Enter("DAKTYP")) return false;
    const Table t = static_cast<Table>(i);
    const bool found = da::Find(t, da::Key(key, i < 4 ? 16 : 24)) != JNOADR;
    da::Leave();
    return found;
}

// The callback for DSEACH, run inside the bracket that Reset opened. Mode 1 looks up the
// identifiers of the scalar tables ahead of the records, mode 2 handles one record, and other
// modes do nothing.
void DARSRE(std::int32_t mode, std::int32_t idtab, std::int32_t iarec, std::int32_t& status) {
    status = 0;
    if (mode == 1) {
        for (Table t : {Table::DIC, Table::DRC, Table::DDC, Table::DCC}) da::Ids(t);
        return;
    }
    if (mode != 2) return;
    for (Table t : {Table::DIC, Table::DRC, Table::DDC, Table::DCC}) {
        const da::TableIds& ids = da::Ids(t);
        // The engine passes only a table number, so the value type is found by comparing it with
        // the four scalar tables. Array tables match none of them and end in the message below.
        if (ids.table != idtab) continue;
        std::int32_t res = 0;
        daio::GetI(idtab, iarec, ids.res, res);
        if (res != 1) return;
        switch (t) {
            case Table::DIC: CopyDefault<IntKind>(ids, iarec); break;
            case Table::DRC: CopyDefault<RealKind>(ids, iarec); break;
            case Table::DDC: CopyDefault<DoubleKind>(ids, iarec); break;
            default: CopyDefault<TextKind>(ids, iarec); break;
        }
        return;
    }
    MSGPUT("DARSRE called with illegal table number: $$$$$$$");
    MSGFIN(idtab);
    status = -1;
}

// ---------------------------------------------------------------- dialog fields

namespace {
bool FieldExists(std::string_view field) { return XSTEST("IDENT", field) != 0; }
}  // namespace

// Copies a setting into a dialog field. Status is -1 when the field does not exist, 2 when the
// dialog refuses the value and 0 otherwise.
void DAUPDR(std::string_view field, std::string_view key, std::int32_t& status) {
    if (!FieldExists(field)) {
        status = -1;
        return;
    }
    float value = 0.0f;
    DAGERC(key, value);
    std::int32_t st = 0;
    XSPREA(field, value, st);
    status = st != 0 ? 2 : 0;
}

// The opposite direction of DAUPDR. The setting is changed only when the field delivers a valid
// number; a result of 1 from the dialog is passed on as 1, and any other failure becomes 2.
void DAACCR(std::string_view field, std::string_view key, float& value, std::int32_t& status) {
    if (!FieldExists(field)) {
        status = -1;
        return;
    }
    value = 0.0f;
    std::int32_t st = 0;
    XSGREA(field, value, st);
    if (st == 0) {
        DACHRC(key, value);
        status = 0;
    } else {
        status = st == 1 ? 1 : 2;
    }
}

void DAPALT(std::string_view field, std::string_view key, std::int32_t shift, std::int32_t count,
            const std::string* alternatives, std::int32_t& status) {
    if (!FieldExists(field)) {
        status = -1;
        return;
    }
    std::int32_t stored = 0;
    DAGEIC(key, stored);
    // index counts from 1, and shift bridges settings that count from elsewhere. A stored 0 with
    // shift 1 gives index 1 and shows alternatives[0].
    const std::int32_t index = stored + shift;
    if (index >= 1 && index <= count) {
        std::int32_t st = 0;
        XSPSTR(field, alternatives[index - 1], st);
        status = st != 0 ? 2 : 0;
        return;
    }
    // The message carries the index together with the two numbers it was formed from, so that a
    // bad setting can be told from a wrong shift. The field is left as it was, and status is 3.
    MSGPUT("Alternative index out of range in DAPALT");
    MSGPUT(" KEY:");
    MSGATX(1, Trimmed(key));
    MSGATX(5, "IALT:");
    MSGAIN(1, index);
    MSGATX(5, "Stored index:");
    MSGAIN(1, stored);
    MSGATX(5, "Shift:");
    MSGAIN(1, shift);
    MSGPUT("Alternatives:");
    MSGUSE(2);
    for (std::int32_t i = 0; i < count; ++i) {
        MSGATX(5, alternatives[i]);
        MSGUSE(0);
    }
    status = 3;
}

// The inverse of DAPALT, so both must be called with the same shift and the same list. With shift
// 1, the first alternative is index 1 and is stored as 0. Text that matches no alternative gives
// status 3 and leaves the setting unchanged.
void DAACCA(std::string_view field, std::string_view key, std::int32_t shift, std::int32_t count,
            const std::string* alternatives, std::int32_t& index, std::int32_t& status) {
    if (!FieldExists(field)) {
        status = -1;
        return;
    }
    std::string text(80, ' ');
    std::int32_t st = 0;
    XSGSTR(field, text, st);
    if (st != 0) {
        status = st == 1 ? 1 : 2;
        return;
    }
    index = TXTMCH(text, alternatives, count);
    if (index > 0) {
        DACHIC(key, index - shift);
        status = 0;
    } else {
        status = 3;
    }
}

// ---------------------------------------------------------------- tests

void DaResetForTests() {
    // Forgets the installed directory as well as the identifiers, so a test has to give "INSTALL"
    // again before it uses the store. The value caches are separate statics and need clearing on
    // their own.
    store = StoreState{};
    CacheOf<IntKind>() = {};
    CacheOf<RealKind>() = {};
    CacheOf<DoubleKind>() = {};
    CacheOf<TextKind>() = {};
    DaSetDeviceService(nullptr);
    DaSetDialogsResetForTests();
}

}  // namespace quillane
