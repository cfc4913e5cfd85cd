// shell/results/rsfamily.cpp: the result tables indexed by (wave direction, Froude number):
// first- and second-order transfer functions, long-term response and long-term fatigue. Each
// table is one row of descriptions below; the control-record, store, fetch, value and list
// routines of every table are the same five operations over its row.
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using rs::FieldSet;
using rs::Tolerances;

// What went wrong, for the family's message.
enum class Why {
    kControlGet,   // control record unknown when reading it
    kStoreName,    // store to an unknown name
    kReadName,     // fetch or value from an unknown name
    kNoPair,       // no stored pair matches
    kListName,     // list of an unknown name
    kListFull,     // distinct list longer than the caller's arrays
    kFull,         // a store that would add pair 361
};

// One table family. Field names are "TAB.FLD"; an absent one is nullptr.
struct Family {
    const char* noun;    // "Transfer function"
    const char* lower;   // "transfer function": the "No ... data" lines
    bool second_order;
    bool readers_lower;  // the readers' "named" line begins in lower case
    // Control record.
    const char* nam;
    // Null in the fatigue row. Control reads and writes the type without a test for that, so a
    // table without one needs a control routine of its own, as RSFACC is.
    const char* typ;
    const char* txt;
    // Control passes this to the engine as the number of strings behind its text pointer, so a
    // caller's array must hold that many: 3 in the rows that go through Control.
    std::int32_t txt_lines;
    const char* cpx;
    const char* dep;
    // Pair index.
    const char* dir1;
    // Null in the tables with a single wave direction. The code tests this pointer before it
    // reads, appends or compares a second direction.
    const char* dir2;
    const char* fws;
    const char* adr;
    // Data record arrays, in the order they are written and read.
    std::vector<const char*> data;
    // Further per-pair lists of the control record (appended with a new pair).
    std::vector<const char*> extras;
};

// Fields of the pair routines: 0 name, 1 direction 1, 2 direction 2, 3 Froude numbers,
// 4 addresses, 5.. data arrays, then the extras.
constexpr std::size_t kNam = 0, kDir1 = 1, kDir2 = 2, kFws = 3, kAdr = 4, kData = 5;

// The positions must agree with kNam to kData. A table without a second direction gets its first
// one again in slot 2, which keeps the later slots in place; the f.dir2 tests keep that slot from
// being used as a second list. Data array i is then at kData + i and extra e at kData +
// data.size() + e: with the four fatigue arrays the extras are slots 9, 10 and 11.
std::vector<std::string> PairFields(const Family& f) {
    std::vector<std::string> n = {f.nam, f.dir1, f.dir2 ? f.dir2 : f.dir1, f.fws, f.adr};
    for (const char* d : f.data) n.emplace_back(d);
    for (const char* e : f.extras) n.emplace_back(e);
    return n;
}

// Slots are 0 name, 1 type, 2 text, 3 complex flag and 4 depth. An absent field is filled with the
// name field only to hold its place, so slots 3 and 4 may be used only after testing f.cpx and
// f.dep, as Control does; otherwise a number would be written over the name.
std::vector<std::string> ControlFields(const Family& f) {
    std::vector<std::string> n = {f.nam, f.typ ? f.typ : f.nam, f.txt, f.cpx ? f.cpx : f.nam,
                                  f.dep ? f.dep : f.nam};
    return n;
}

// The pair index read last, with where it came from: it serves the next read of the same
// record while the engine's change count, the directory and the handles are the same. The
// readers of a family (fetch, value, list) share one, so the list of a variable serves the
// reads of its pairs that follow it; an index kept without the addresses gets them on the
// first read that wants them.
struct IndexCache {
    bool valid = false;
    std::uint64_t changes = 0;
    // The Froude capacity is part of the key because a list read with a smaller limit may be cut
    // short and could not serve a reader that wants more.
    std::int32_t unit = 0, dir = 0, rec = -1, froude_capacity = 0;
    // False while the index was read for a list, which needs no addresses. ReadIndex turns it true
    // when a later reader makes it fetch them.
    bool addresses = false;
    // Table and field handles of the two direction lists, the Froude list and the address list, in
    // the order ReadIndex builds its own array for the comparison.
    std::int32_t handles[8] = {};
    rs::PairIndex index;
    std::vector<float> dir1, dir2, froude;
    std::vector<std::int32_t> address;
};

// A routine's own handles, last tolerances and the pair index it reads through.
struct Routine {
    FieldSet fields;
    Tolerances tol;
    IndexCache own;
    // Points at the object's own cache until FamilyState redirects it. A copied Routine would keep
    // pointing into the one it was copied from, which is why copying is deleted.
    IndexCache* cache = &own;
    explicit Routine(std::vector<std::string> names) : fields(std::move(names)) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
};

// The pair indexes of the records the family's stores wrote, by control record, each as a
// fresh read would give it (the lists cut at the store's capacities), kept up to date with the
// pairs the stores append: an import stores every variable of a heading in turn, so that one
// index kept would be read again at every store. They hold while nothing but these stores has
// changed the model file (the change count is the one the last store left) and the directory
// and handles are the same; anything else forgets them all.
struct StoreIndexes {
    struct Entry {
        std::vector<float> dir1, dir2, froude;
        std::vector<std::int32_t> address;
    };
    static constexpr std::size_t kMost = 1024;   // records kept before starting afresh
    bool valid = false;
    std::uint64_t changes = 0;
    std::int32_t unit = 0, dir = 0;
    std::int32_t handles[8] = {};
    // References to the entries survive the insertion of others, so Store can hold one while it
    // works, but they end when the entry is erased or the map is cleared.
    std::unordered_map<std::int32_t, Entry> by_record;
};

struct FamilyState {
    const Family& family;
    Routine control, store, fetch, value, list;
    IndexCache readers;
    StoreIndexes stored;
    explicit FamilyState(const Family& f)
        : family(f), control(ControlFields(f)), store(PairFields(f)), fetch(PairFields(f)),
          value(PairFields(f)), list(PairFields(f)) {
        // The three readers resolve their own handles but share one index. The control routine
        // reads no pair index, and the store keeps its own in stored, because an import moves from
        // record to record and would keep replacing a single shared one.
        fetch.cache = value.cache = list.cache = &readers;
    }
};

// ---------------------------------------------------------------- messages

void SecondOrderNamed(std::string_view name, std::string_view tail) {
    MSGPUT("Second order transfer function named");
    MSGATX(1, rs::Trim(rs::KeyText(name)));
    MSGATX(1, tail);
}

// Builds the message in the wording of the family. The numbers matter only for kNoPair: a
// second-order table shows both directions, the others show the first direction and the Froude
// number. The remaining reasons use the name alone, so their callers leave the numbers at zero.
void Report(const Family& f, Why why, std::string_view name, float d1 = 0, float d2 = 0,
            float fr = 0) {
    const std::string noun = f.noun, lower = f.lower;
    if (f.second_order) {
        switch (why) {
            case Why::kControlGet:
                SecondOrderNamed(name, "does not exist.");
                MSGPUT("No transfer function control data returned");
                break;
            case Why::kStoreName:
                SecondOrderNamed(name, "does not exist.");
                MSGATX(1, "No transfer function data stored");
                break;
            case Why::kReadName:
            case Why::kListName:
                SecondOrderNamed(name, "does not exist.");
                MSGPUT("No transfer function data returned");
                break;
            case Why::kNoPair:
                MSGPUT("Second order transfer function");
                MSGATX(1, rs::Trim(rs::KeyText(name)));
                MSGATX(1, "for wave directions $$$$G$$$ $$$$G$$$");
                MSGFRE(d1);
                MSGFRE(d2);
                MSGATX(1, "does not exist.");
                MSGPUT("No transfer function data returned");
                break;
            case Why::kListFull:
                SecondOrderNamed(name, "has more directions than the list can hold.");
                break;
            case Why::kFull:
                SecondOrderNamed(name, "holds 360 direction pairs, the most a record can hold.");
                MSGATX(1, "No transfer function data stored");
                break;
        }
        MSGUSE(2);
        return;
    }
    const std::string named = noun + " named $$$$$$$$ does not exist";
    switch (why) {
        case Why::kControlGet:
            rs::Say({named, "No " + lower + " control data returned"}, name);
            break;
        case Why::kStoreName:
            rs::Say({named, "No " + lower + " data stored"}, name);
            break;
        case Why::kReadName:
            // Only this reason looks at readers_lower; storing to an unknown name or listing one
            // begins with the capitalised noun in each first-order style table.
            rs::Say({f.readers_lower ? lower + " named $$$$$$$$ does not exist" : named,
                     "No " + lower + " data returned"},
                    name);
            break;
        case Why::kNoPair:
            rs::Say({noun + " $$$$$$$$, for wave direction $$$$G$$$",
                     "and Froude number $$$$G$$$ does not exist.", "No " + lower + " data returned"},
                    name, {d1, fr});
            break;
        case Why::kListName:
            rs::Say({named}, name);
            break;
        case Why::kListFull:
            rs::Say({noun + " named $$$$$$$$ has more directions",
                     "or Froude numbers than the list can hold"},
                    name);
            break;
        case Why::kFull:
            rs::Say({noun + " named $$$$$$$$ holds 360 pairs of wave direction and",
                     "Froude number, the most a record can hold. No " + lower + " data stored"},
                    name);
            break;
    }
}

// ---------------------------------------------------------------- the five operations

// Control record: "PUT" writes (creating the record for a new name), anything else reads.
// cpx and dep may be null (tables without them). Returns the record, -1 when unknown.
std::int32_t Control(FamilyState& s, std::string_view mode, std::string_view name, std::string& type,
                     std::string* text, std::int32_t* cpx, float* dep, std::int32_t& status) {
    // Control finds the record first, creates it only for a PUT, then moves type, text, flag and
    // depth in the same direction with one operation code. The optional values are skipped when
    // either the table or the caller lacks them.
    status = 0;
    const Family& f = s.family;
    FieldSet& h = s.control.fields;
    h.Resolve();
    const bool put = rs::ModeIs(mode, "PUT");
    const std::int32_t op = put ? JPUT : JGET;
    std::int32_t rec = rs::FindByName(h[kNam], name);
    if (rec < 0) {
        // A new name gets its record here, before the pair stores can use it: Store refuses a name
        // that has no control record. When creation fails the status is -1 and this routine adds
        // no message, since the message below is for reads.
        if (put) rec = rs::CreateNamed(h[kNam], name);
        if (rec < 0) {
            if (!put) Report(f, Why::kControlGet, name);
            status = -1;
            return -1;
        }
    }
    const std::int32_t table = h.Table(kNam);
    if (put) {
        // The type is written whole: a shorter text would leave the end of the type it replaces.
        std::string whole = rs::KeyText(type, 16);
        std::int32_t k = 16;
        DSXC1(JPUT, table, rec, h.Field(1), whole, k);
    } else {
        // The buffer is at least 16 characters even if the caller's string is shorter, and the
        // result is then cut to the caller's length. The size of type on entry therefore decides
        // how much comes back, and it must be set before a read.
        std::string got(std::max<std::size_t>(type.size(), 16), ' ');
        std::int32_t k = static_cast<std::int32_t>(got.size());
        DSXC1(JGET, table, rec, h.Field(1), got, k);
        type = rs::KeyText(got, type.size());
    }
    if (text != nullptr) {
        // The length of the first string stands for all the lines, so the caller must give them
        // equal length, and for a read must size them beforehand.
        std::int32_t used = f.txt_lines, length = static_cast<std::int32_t>(text[0].size());
        DSXCA1(op, table, rec, h.Field(2), text, f.txt_lines, used, length);
    }
    if (f.cpx != nullptr && cpx != nullptr) DSXI1(op, table, rec, h.Field(3), *cpx);
    if (f.dep != nullptr && dep != nullptr) DSXR1(op, table, rec, h.Field(4), *dep);
    return rec;
}

// Reads the pair index of the record: the direction list(s) in degrees, the Froude numbers
// (up to froude_capacity) and the addresses (when wanted).
rs::PairIndex ReadIndex(Routine& r, const Family& f, std::int32_t rec, std::int32_t froude_capacity,
                        bool addresses) {
    // ReadIndex leaves the lists in the shared scratch area and returns only their lengths, on a
    // cache hit as on a fresh read. FindPair is handed no arrays, so the scratch lists must stay
    // untouched between this call and the search.
    const FieldSet& h = r.fields;
    rs::Scratch& w = rs::Work();
    IndexCache& c = *r.cache;
    std::int32_t unit = 0, dir = 0;
    // The current unit and directory belong to the key, because the same record number under
    // another directory is a different record.
    DSDIRQ(unit, dir);
    const std::int32_t handles[8] = {h.Table(kDir1), h.Field(kDir1), h.Table(kDir2), h.Field(kDir2),
                                     h.Table(kFws),  h.Field(kFws),  h.Table(kAdr),  h.Field(kAdr)};
    // A negative length is treated as an empty list, so it never becomes a huge unsigned copy
    // count.
    const auto n = [](std::int32_t k) { return static_cast<std::size_t>(std::max(k, 0)); };
    // One difference is enough to force a fresh read. The change count catches writes by the
    // stores and by others, while the handles catch fields that have been resolved differently
    // since.
    if (c.valid && c.changes == DsChangeCount() && c.unit == unit && c.dir == dir && c.rec == rec &&
        c.froude_capacity == froude_capacity && std::equal(handles, handles + 8, c.handles)) {
        std::copy_n(c.dir1.begin(), n(c.index.directions), w.dir1.begin());
        std::copy_n(c.dir2.begin(), n(c.index.directions2), w.dir2.begin());
        std::copy_n(c.froude.begin(), n(c.index.froudes), w.froude.begin());
        rs::PairIndex index = c.index;
        if (!addresses) {
            // Only the returned copy loses the count. The kept index still has its addresses, so a
            // list between two fetches does not cost the second fetch another read.
            index.addresses = 0;
        } else if (c.addresses) {
            std::copy_n(c.address.begin(), n(c.index.addresses), w.address.begin());
        } else {
            // The lists were kept by a reader that did not want addresses. Only the missing list
            // is read, and both the count and the values are added to the cache, so a list
            // followed by fetches of its pairs reads the addresses once.
            index.addresses = c.index.addresses = rs::ReadInts(h[kAdr], rec, rs::kMaxList, w.address.data());
            c.address.assign(w.address.begin(), w.address.begin() + n(index.addresses));
            c.addresses = true;
        }
        return index;
    }
    rs::PairIndex index;
    index.directions = rs::ReadDirections(h[kDir1], rec, w.dir1.data());
    if (f.dir2 != nullptr) index.directions2 = rs::ReadDirections(h[kDir2], rec, w.dir2.data());
    index.froudes = rs::ReadReals(h[kFws], rec, froude_capacity, w.froude.data());
    if (addresses) index.addresses = rs::ReadInts(h[kAdr], rec, rs::kMaxList, w.address.data());
    c.valid = true;
    // The remaining members are filled from the scratch area after the engine has been read, so
    // the cache holds what the caller is about to use. The address list is kept empty when
    // addresses were not wanted, and the flag tells that apart from a record without pairs.
    c.changes = DsChangeCount();
    c.unit = unit;
    c.dir = dir;
    c.rec = rec;
    c.froude_capacity = froude_capacity;
    c.addresses = addresses;
    std::copy(handles, handles + 8, c.handles);
    c.index = index;
    c.dir1.assign(w.dir1.begin(), w.dir1.begin() + n(index.directions));
    c.dir2.assign(w.dir2.begin(), w.dir2.begin() + n(index.directions2));
    c.froude.assign(w.froude.begin(), w.froude.begin() + n(index.froudes));
    c.address.assign(w.address.begin(), w.address.begin() + n(index.addresses));
    return index;
}

// The store's pair index of the control record: the one kept, or read and kept.
StoreIndexes::Entry& KeptIndex(FamilyState& s, std::int32_t rec) {
    // Returns a reference into the map, read from the file only when the record is not there yet.
    // Store must be finished with it before the entry is erased by KeepAppended or the map is
    // cleared by a later call.
    const FieldSet& h = s.store.fields;
    StoreIndexes& kept = s.stored;
    std::int32_t unit = 0, dir = 0;
    DSDIRQ(unit, dir);
    const std::int32_t handles[8] = {h.Table(kDir1), h.Field(kDir1), h.Table(kDir2), h.Field(kDir2),
                                     h.Table(kFws),  h.Field(kFws),  h.Table(kAdr),  h.Field(kAdr)};
    // Anything that changed the file since the last store makes the kept entries doubtful, and it
    // is not known which, so all go. Reaching kMost clears too, which bounds the memory: with 1024
    // records kept, the next call starts again with just the one it asks for.
    if (!kept.valid || kept.changes != DsChangeCount() || kept.unit != unit || kept.dir != dir ||
        !std::equal(handles, handles + 8, kept.handles) || kept.by_record.size() >= StoreIndexes::kMost) {
        kept.by_record.clear();
        kept.valid = true;
        kept.changes = DsChangeCount();
        kept.unit = unit;
        kept.dir = dir;
        std::copy(handles, handles + 8, kept.handles);
    }
    // An entry that was already there is returned as it is. A new one starts empty and is filled
    // below, in the same step that makes it findable for the next store.
    const auto [at, added] = kept.by_record.try_emplace(rec);
    StoreIndexes::Entry& e = at->second;
    if (!added) return e;
    rs::Scratch& w = rs::Work();
    const auto take = [](auto& list, const auto& from, std::int32_t count) {
        list.assign(from.begin(), from.begin() + std::max(count, 0));
    };
    // The addresses come first because their number is the store's pair count. Without any there
    // is nothing to match, so the other lists stay unread and KeepAppended deals with that case
    // when the first pair arrives.
    take(e.address, w.address, rs::ReadInts(h[kAdr], rec, rs::kMaxList, w.address.data()));
    if (e.address.empty()) return e;
    take(e.dir1, w.dir1, rs::ReadDirections(h[kDir1], rec, w.dir1.data()));
    if (s.family.dir2 != nullptr) take(e.dir2, w.dir2, rs::ReadDirections(h[kDir2], rec, w.dir2.data()));
    // The Froude list is cut at the store's own capacity, which need not be that of the readers;
    // KeepAppended has to stop at the same limit.
    take(e.froude, w.froude, rs::ReadReals(h[kFws], rec, rs::kMaxStoreFroude, w.froude.data()));
    return e;
}

// The kept index after a new pair was appended to the record's lists, as a read would give it;
// forgotten when a list does not hold what was appended. A record without pairs had its lists
// not read: each now holds the one entry, or the record is forgotten.
void KeepAppended(FamilyState& s, std::int32_t rec, StoreIndexes::Entry& e, float d1, float d2, float fr,
                  std::int32_t data) {
    const FieldSet& h = s.store.fields;
    // Taken before anything is appended, because the address list itself grows below and would no
    // longer show that the record had no pairs.
    const bool first = e.address.empty();
    bool held = true;
    const auto append = [&](std::size_t field, auto& list, auto value, std::int32_t capacity) {
        // The lists of a record without addresses were never read. Starting from nothing, the
        // stored length must now be 1; if an older direction was still in the record it would be
        // 2, the check fails and the entry is forgotten.
        if (first) list.clear();
        if (list.size() >= static_cast<std::size_t>(capacity)) return;   // a read stops there
        // The stored list must be exactly one longer than the kept one. With 3 directions kept, a
        // stored length of 4 confirms the append; 3 means it did not take and 5 that the kept list
        // was not the whole, and either way the next store reads the record again.
        held = held && rs::StoredLength(h[field], rec) == static_cast<std::int32_t>(list.size() + 1);
        list.push_back(value);
    };
    // The file holds radians and a read gives degrees, so the kept value is the one that comes
    // back from the file, not d1 itself. Otherwise a later comparison could differ between a kept
    // and a fresh index.
    append(kDir1, e.dir1, rs::StoredDirection(d1), rs::kMaxPairs);
    if (s.family.dir2 != nullptr) append(kDir2, e.dir2, rs::StoredDirection(d2), rs::kMaxPairs);
    append(kFws, e.froude, fr, rs::kMaxStoreFroude);
    append(kAdr, e.address, data, rs::kMaxList);
    // Erasing ends the life of e, so the caller must not touch its entry after this routine
    // returns.
    if (!held) s.stored.by_record.erase(rec);
}

// One value of a further per-pair list, appended with a new pair.
struct Extra {
    float real = 0.0f;
    std::string_view text;
    bool is_text = false;
};

// Store of one pair's data arrays (values[i], counts[i] for data array i); a new pair is
// appended with the extras. Returns 0 done, -1 unknown name, 1 refused (the record is full).
std::int32_t Store(FamilyState& s, std::string_view name, float d1, float d2, float fr,
                   std::span<const float* const> values, std::span<const std::int32_t> counts,
                   std::span<const Extra> extras) {
    // Store looks for the pair among the kept lists. A match gives the existing data record, whose
    // arrays are overwritten; otherwise a new data record is made and its address and keys are
    // appended to the control record. Both paths then write the arrays and take over the new
    // change count.
    const Family& f = s.family;
    Routine& r = s.store;
    r.tol.Read(false);
    FieldSet& h = r.fields;
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[kNam], name);
    if (rec < 0) {
        Report(f, Why::kStoreName, name);
        return -1;
    }
    StoreIndexes::Entry& e = KeptIndex(s, rec);
    const std::int32_t n = static_cast<std::int32_t>(e.address.size());
    std::int32_t k = 0;
    if (n > 0) {
        rs::Scratch& w = rs::Work();
        // FindPair works from the scratch area, so the kept lists are put there first, as
        // ReadIndex does for the readers.
        std::copy(e.dir1.begin(), e.dir1.end(), w.dir1.begin());
        std::copy(e.dir2.begin(), e.dir2.end(), w.dir2.begin());
        std::copy(e.froude.begin(), e.froude.end(), w.froude.begin());
        rs::PairIndex index;
        index.directions = static_cast<std::int32_t>(e.dir1.size());
        index.directions2 = static_cast<std::int32_t>(e.dir2.size());
        index.froudes = static_cast<std::int32_t>(e.froude.size());
        index.addresses = n;
        // The result is a pair number from 1, with 0 for no match. Matching uses the tolerances
        // read above, so a direction that differs by less than the tolerance replaces the stored
        // pair and adds no new one.
        k = rs::FindPair(index, n, d1, d2, f.dir2 != nullptr, fr, r.tol);
    }
    std::int32_t data = -1;
    if (k > 0) {
        data = e.address[static_cast<std::size_t>(k - 1)];
    } else {
        // The limit applies to new pairs only. A full record still accepts new values for a pair
        // it already holds, because that adds nothing to the lists.
        if (n >= rs::kMaxPairs) {
            Report(f, Why::kFull, name);
            return 1;
        }
        std::int32_t st = 0;
        // The data record is made before any list is touched, so a failure here leaves the control
        // record's lists as they were.
        DSNEWF(h.Table(kData), data, st);
        if (st != 0 || data < 0) {
            // Leaving here skips the update of the change count at the end, so the kept indexes
            // are dropped and the next store reads afresh.
            s.stored.valid = false;
            return 1;
        }
        // Directions arrive in degrees and are stored in radians: 180 becomes about 3.14159.
        // ReadDirections gives degrees back, so the conversion stays between the append and the
        // read.
        rs::AppendReal(h[kDir1], rec, d1 * rs::kDegToRad);
        if (f.dir2 != nullptr) rs::AppendReal(h[kDir2], rec, d2 * rs::kDegToRad);
        rs::AppendReal(h[kFws], rec, fr);
        // The extras stand at the same position in their lists as the pair in the direction and
        // address lists. That is what lets RSFADG fetch them by pair number.
        for (std::size_t e = 0; e < extras.size(); ++e) {
            const rs::Handle& x = h[kData + f.data.size() + e];
            if (extras[e].is_text) rs::AppendText(x, rec, extras[e].text);
            else rs::AppendReal(x, rec, extras[e].real);
        }
        // The address goes in last. Store counts pairs by this list and FindForReading by the
        // shorter of this and the Froude list, so a pair cannot be found until its other entries
        // are in place.
        rs::AppendInt(h[kAdr], rec, data);
        KeepAppended(s, rec, e, d1, d2, fr, data);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        rs::WriteReals(h[kData + i], data, counts[i], values[i]);
    // The writes above have changed the file, so the count is taken after the last of them. Taken
    // earlier, the next KeptIndex would see a foreign change and forget all the records, and an
    // import would read an index at every store.
    s.stored.changes = DsChangeCount();
    return 0;
}

// Finds the pair of the name for a reader: the data record and the pair number, or -1 with
// the message of the failure (unknown name or no pair).
std::int32_t FindForReading(Routine& r, const Family& f, std::string_view name, float d1, float d2,
                            float fr, bool with_frequency, std::int32_t& pair) {
    // The order matters: tolerances and handles first, then the record, then its index into the
    // scratch area, then the search there. The caller may use r.fields afterwards because they are
    // resolved here.
    r.tol.Read(with_frequency);
    FieldSet& h = r.fields;
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[kNam], name);
    if (rec < 0) {
        Report(f, Why::kReadName, name);
        return -1;
    }
    const rs::PairIndex index = ReadIndex(r, f, rec, rs::kMaxList, true);
    // Only pairs that have both a Froude number and an address count: with 5 Froude numbers and 4
    // addresses the search covers 4.
    pair = rs::FindPair(index, std::min(index.froudes, index.addresses), d1, d2, f.dir2 != nullptr,
                        fr, r.tol);
    if (pair == 0) {
        Report(f, Why::kNoPair, name, d1, d2, fr);
        return -1;
    }
    // The address is taken from the scratch list that ReadIndex has just filled; pair counts from
    // 1, the list from 0.
    return rs::Work().address[static_cast<std::size_t>(pair - 1)];
}

// The control record of a found pair, for the extras of a fetch.
std::int32_t ControlRecordOf(Routine& r, std::string_view name) {
    // Relies on FindForReading having resolved the handles of the same routine and found the name.
    // The record is looked up again because that function returns the data record, not the control
    // record.
    return rs::FindByName(r.fields[kNam], name);
}

// Distinct directions and Froude numbers of the name; status 0, -1 unknown, 1 list full.
void List(FamilyState& s, std::string_view name, std::int32_t& ndir, std::span<float> dirs,
          std::int32_t& nfr, std::span<float> frs, std::int32_t& status) {
    // List walks the pairs and collects each value once, within the tolerance. Four pairs (0,
    // 0.1), (0, 0.2), (90, 0.1), (90, 0.2) give the directions 0 and 90 and the Froude numbers 0.1
    // and 0.2. The two lists do not tell which combinations exist.
    status = 0;
    ndir = 0;
    nfr = 0;
    const Family& f = s.family;
    Routine& r = s.list;
    r.tol.Read(false);
    FieldSet& h = r.fields;
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[kNam], name);
    if (rec < 0) {
        Report(f, Why::kListName, name);
        status = -1;
        return;
    }
    // Addresses are not asked for, but the index is kept in the cache the fetch and value routines
    // share, so they can go on from it.
    const rs::PairIndex index = ReadIndex(r, f, rec, rs::kMaxList, false);
    const rs::Scratch& w = rs::Work();
    for (std::int32_t k = 0; k < std::min(index.froudes, index.directions); ++k) {
        // The sizes of the caller's spans are the limits. When one is full the walk stops with
        // status 1, and the lists keep what was gathered before.
        if (!rs::AddDistinct(w.dir1[static_cast<std::size_t>(k)], r.tol.direction, dirs, ndir) ||
            !rs::AddDistinct(w.froude[static_cast<std::size_t>(k)], r.tol.froude, frs, nfr)) {
            Report(f, Why::kListFull, name);
            status = 1;
            return;
        }
    }
}

// ---------------------------------------------------------------- the table rows

const Family kTrc{"Transfer function", "transfer function", false, false,
                  "TRC.NAM", "TRC.TYP", "TRC.TXT", 3, "TRC.CPX", "TRC.DEP",
                  "TRC.DIR", nullptr, "TRC.FWS", "TRC.TFD",
                  {"TRD.FRQ", "TRD.REA", "TRD.IMA"}, {}};
// The order of the data fields is the order of the pointers in RS2TDP and of the reads in RS2TDG;
// changing one means changing all three. This is the row that turns on the two-direction search
// and the second-order messages.
const Family k2tc{"Second order transfer function", "transfer function", true, false,
                  "2TC.NAM", "2TC.TYP", "2TC.TXT", 3, "2TC.CPX", "2TC.DEP",
                  "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD",
                  {"2TD.FR1", "2TD.FR2", "2TD.REA", "2TD.IMA"}, {}};
// The parameters come first in the data record, ahead of the levels and values, and RSLTDP orders
// its arrays to match. Without a complex flag and a depth, Control is called with null for both.
const Family kLtc{"Long term response", "long term response", false, true,
                  "LTC.NAM", "LTC.TYP", "LTC.TXT", 3, nullptr, nullptr,
                  "LTC.DIR", nullptr, "LTC.FWS", "LTC.LTD",
                  {"LTD.PAR", "LTD.QJF", "LTD.XDM"}, {}};
// The extras hold one text and two numbers per pair, and RSFADP fills its three Extra items in
// this order. Unlike the data arrays they live in the control record.
const Family kFac{"Long term fatigue", "long term fatigue", false, false,
                  "FAC.NAM", nullptr, "FAC.TXT", 1, nullptr, nullptr,
                  "FAC.DIR", nullptr, "FAC.FWS", "FAC.FAD",
                  {"FAD.HSV", "FAD.TZV", "FAD.OCC", "FAD.PDM"}, {"FAC.SCA", "FAC.PRO", "FAC.SDM"}};

// The state is built on the first call and lives until the program ends, so handles, tolerances
// and kept indexes carry over from one call to the next.
FamilyState& Trc() {
    static FamilyState s(kTrc);
    return s;
}
FamilyState& Second() {
    static FamilyState s(k2tc);
    return s;
}
FamilyState& Ltc() {
    static FamilyState s(kLtc);
    return s;
}
FamilyState& Fac() {
    static FamilyState s(kFac);
    return s;
}

constexpr std::int32_t kFirstOrderValues = 1001;
constexpr std::int32_t kSecondOrderValues = 40000;
constexpr std::int32_t kLevels = 10;
constexpr float kLevelTolerance = 0.0001f;

}  // namespace

// ---------------------------------------------------------------- first-order transfer functions

void RSTRCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& complex_flag, float& depth, std::int32_t& status) {
    Control(Trc(), mode, name, type, text, &complex_flag, &depth, status);
}

void RSTRDP(std::string_view name, float direction, float froude, std::int32_t& count,
            const float* frequencies, const float* real, const float* imag, std::int32_t& status) {
    // The order follows the data fields of kTrc. The single direction is passed as the first one,
    // and the zero for the second is ignored because the row has none.
    const float* v[] = {frequencies, real, imag};
    const std::int32_t n[] = {count, count, count};
    status = Store(Trc(), name, direction, 0.0f, froude, v, n, {});
    // Only an unknown name clears the caller's count. A refused store returns status 1 and leaves
    // it.
    if (status == -1) count = 0;
}

void RSTRDG(std::string_view name, float direction, float froude, std::int32_t& count,
            float* frequencies, float* real, float* imag, std::int32_t& status) {
    status = 0;
    count = 0;
    Routine& r = Trc().fetch;
    std::int32_t pair = 0;
    const std::int32_t data = FindForReading(r, kTrc, name, direction, 0.0f, froude, false, pair);
    if (data < 0) {
        status = -1;
        return;
    }
    // The caller's three arrays must each have room for kFirstOrderValues, as no size is passed
    // in. The count returned is that of the frequencies; the lengths of the other two reads are
    // not looked at.
    count = rs::ReadReals(r.fields[kData], data, kFirstOrderValues, frequencies);
    rs::ReadReals(r.fields[kData + 1], data, kFirstOrderValues, real);
    rs::ReadReals(r.fields[kData + 2], data, kFirstOrderValues, imag);
}

void RSTRDV(std::string_view name, float direction, float froude, float frequency, float& real,
            float& imag, std::int32_t& status) {
    status = 0;
    Routine& r = Trc().value;
    std::int32_t pair = 0;
    // The one reader that asks for the frequency tolerance, since it also has to match a frequency
    // within the pair.
    const std::int32_t data = FindForReading(r, kTrc, name, direction, 0.0f, froude, true, pair);
    if (data < 0) {
        status = -1;
        return;
    }
    float* buffer = rs::Work().buffer.data();
    const std::int32_t n = rs::ReadReals(r.fields[kData], data, rs::kMaxList, buffer);
    // The index counts from 1, and anything lower means no stored frequency lies within the
    // tolerance. There is no interpolation: the caller gets status -2, and real and imag keep
    // their old values.
    const std::int32_t i = EFTOLI(frequency, buffer, n, r.tol.frequency);
    if (i < 1) {
        status = -2;
        return;
    }
    // Single elements are read at the position of the frequency, so the two arrays need not be
    // loaded. The count is passed as a variable and is set again before the second call.
    std::int32_t one = 1;
    DEDYAR(JGET, r.fields.Table(kData + 1), data, r.fields.Field(kData + 1), i, one, &real);
    one = 1;
    DEDYAR(JGET, r.fields.Table(kData + 2), data, r.fields.Field(kData + 2), i, one, &imag);
}

void RSTRCL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status) {
    List(Trc(), name, direction_count, directions, froude_count, froudes, status);
}

std::string RsTransferStamp(std::string_view name) {
    // Asks first whether the name exists, because RSTRCC would put out a message for an unknown
    // one. An empty result means that no stamp could be made.
    if (!EFEXIS("TRC.NAM", " ", name)) return {};
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0, st = 0;
    float depth = 0.0f;
    RSTRCC("GET", name, type, text, complex_flag, depth, st);
    if (st != 0) return {};
    std::vector<float> directions(360), froudes(360);
    std::int32_t nd = 0, nf = 0;
    RSTRCL(name, nd, directions, nf, froudes, st);
    if (st != 0) return {};
    nd = std::clamp<std::int32_t>(nd, 0, 360);
    nf = std::clamp<std::int32_t>(nf, 0, 360);
    // What the variable computes with: its type, depth and every value, not its description.
    EfStamp h;
    h.Text(type);
    // Each count goes in ahead of its values, so that the same numbers divided differently between
    // the lists do not feed the same sequence to the stamp.
    h.Whole(complex_flag);
    h.Value(depth);
    h.Whole(nd);
    h.Values(directions.data(), static_cast<std::size_t>(nd));
    h.Whole(nf);
    h.Values(froudes.data(), static_cast<std::size_t>(nf));
    std::vector<float> w(kFirstOrderValues), re(kFirstOrderValues), im(kFirstOrderValues);
    // Goes through every combination of the distinct values, in the order the list gave them: 2
    // directions and 3 Froude numbers make 6 fetches, even if fewer pairs are stored.
    for (std::int32_t d = 0; d < nd; ++d)
        for (std::int32_t f = 0; f < nf; ++f) {
            std::int32_t n = 0;
            RSTRDG(name, directions[static_cast<std::size_t>(d)], froudes[static_cast<std::size_t>(f)], n, w.data(),
                   re.data(), im.data(), st);
            // A combination that cannot be fetched is stamped as -1 and one without values as 0,
            // so adding an empty pair still changes the stamp. The inner maximum below turns the
            // -1 into no values.
            n = st == 0 ? std::clamp<std::int32_t>(n, 0, kFirstOrderValues) : -1;
            h.Whole(n);
            for (const auto* v : {&w, &re, &im}) h.Values(v->data(), static_cast<std::size_t>(std::max(n, 0)));
        }
    return std::string(kTransferStampHead) + h.Digits();
}

std::string RsLineWithStamp(std::string_view line, std::string_view stamp) {
    // Text beyond the stamp column is cut and shorter text is padded, so the stamp begins at a
    // fixed column where RsStampOfLine finds it. The line always ends up 72 characters long, which
    // would also cut a stamp that ran past that.
    std::string text(line.substr(0, std::min(line.size(), kStampColumn)));
    text.resize(kStampColumn, ' ');
    text += stamp;
    text.resize(72, ' ');
    return text;
}

std::string RsStampOfLine(std::string_view line) {
    // The length is tested first, because substr throws when its start lies beyond the end of the
    // line. A line without the head at that column, such as an ordinary description, gives an
    // empty stamp.
    if (line.size() < kStampColumn + kTransferStampHead.size() + 16 ||
        line.substr(kStampColumn, kTransferStampHead.size()) != kTransferStampHead)
        return {};
    // Takes the head and the 16 characters after it, without the blanks that pad the line, so the
    // result can be compared directly with a newly made stamp.
    return std::string(line.substr(kStampColumn, kTransferStampHead.size() + 16));
}

std::string RsPointStamp(std::string_view name, const float* coordinates) {
    EfStamp h;
    // Only the three coordinates enter the digits. The name stands beside them as plain text of
    // exactly 8 characters, cut or padded, so a moved point and a renamed one change different
    // parts of the stamp.
    h.Values(coordinates, 3);
    std::string named(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    named.resize(8, ' ');
    return std::string(kPointStampHead) + named + " " + h.Digits();
}

// ---------------------------------------------------------------- second-order transfer functions

void RS2TCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& complex_flag, float& depth, std::int32_t& status) {
    Control(Second(), mode, name, type, text, &complex_flag, &depth, status);
}

void RS2TDP(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t& count, const float* frequencies1, const float* frequencies2,
            const float* real, const float* imag, std::int32_t& status) {
    // The arrays share one count: element i of each belongs to the same pair of frequencies.
    const float* v[] = {frequencies1, frequencies2, real, imag};
    const std::int32_t n[] = {count, count, count, count};
    status = Store(Second(), name, direction1, direction2, froude, v, n, {});
    if (status == -1) count = 0;
}

void RS2TDG(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t& count, float* frequencies1, float* frequencies2, float* real, float* imag,
            std::int32_t& status) {
    status = 0;
    count = 0;
    Routine& r = Second().fetch;
    std::int32_t pair = 0;
    const std::int32_t data =
        FindForReading(r, k2tc, name, direction1, direction2, froude, false, pair);
    if (data < 0) {
        status = -1;
        return;
    }
    // Each of the caller's four arrays must have room for kSecondOrderValues. The count comes from
    // the first frequency array.
    count = rs::ReadReals(r.fields[kData], data, kSecondOrderValues, frequencies1);
    rs::ReadReals(r.fields[kData + 1], data, kSecondOrderValues, frequencies2);
    rs::ReadReals(r.fields[kData + 2], data, kSecondOrderValues, real);
    rs::ReadReals(r.fields[kData + 3], data, kSecondOrderValues, imag);
}

void RS2TCL(std::string_view name, std::int32_t& count, std::span<float> directions,
            std::int32_t& status) {
    status = 0;
    count = 0;
    Routine& r = Second().list;
    r.tol.Read(false);
    r.fields.Resolve();
    const std::int32_t rec = rs::FindByName(r.fields[kNam], name);
    if (rec < 0) {
        Report(k2tc, Why::kListName, name);
        status = -1;
        return;
    }
    // Reads the first direction list straight into the scratch area, past the shared index cache,
    // and so leaves that cache as it was.
    float* d = rs::Work().dir1.data();
    const std::int32_t n = rs::ReadDirections(r.fields[kDir1], rec, d);
    for (std::int32_t k = 0; k < n; ++k) {
        if (!rs::AddDistinct(d[k], r.tol.direction, directions, count)) {
            Report(k2tc, Why::kListFull, name);
            status = 1;
            return;
        }
    }
}

// ---------------------------------------------------------------- long-term response

void RSLTCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& status) {
    Control(Ltc(), mode, name, type, text, nullptr, nullptr, status);
}

void RSLTDP(std::string_view name, float direction, float froude, std::int32_t& level_count,
            const float* levels, const float* values, std::int32_t parameter_count,
            const float* parameters, std::int32_t& status) {
    // The order is that of the kLtc data fields, not of the arguments. The parameters have their
    // own count, while levels and values share the other.
    const float* v[] = {parameters, levels, values};
    const std::int32_t n[] = {parameter_count, level_count, level_count};
    status = Store(Ltc(), name, direction, 0.0f, froude, v, n, {});
    if (status == -1) level_count = 0;
}

void RSLTDG(std::string_view name, float direction, float froude, std::int32_t& level_count,
            float* levels, float* values, std::int32_t& parameter_count, float* parameters,
            std::int32_t& status) {
    status = 0;
    Routine& r = Ltc().fetch;
    std::int32_t pair = 0;
    const std::int32_t data = FindForReading(r, kLtc, name, direction, 0.0f, froude, false, pair);
    if (data < 0) {
        // For an unknown name or pair only the level count is cleared; parameter_count keeps the
        // capacity the caller put in.
        level_count = 0;
        status = -1;
        return;
    }
    // On entry parameter_count is the room in the caller's parameter array, and on return the
    // number read. The levels and values have no such argument, so their arrays must each hold
    // kLevels.
    parameter_count = rs::ReadReals(r.fields[kData], data, parameter_count, parameters);
    level_count = rs::ReadReals(r.fields[kData + 1], data, kLevels, levels);
    rs::ReadReals(r.fields[kData + 2], data, kLevels, values);
}

void RSLTDQ(std::string_view name, float direction, float froude, float level, float& value,
            std::int32_t& status) {
    status = 0;
    Routine& r = Ltc().value;
    std::int32_t pair = 0;
    const std::int32_t data = FindForReading(r, kLtc, name, direction, 0.0f, froude, false, pair);
    if (data < 0) {
        status = -1;
        return;
    }
    float levels[kLevels];
    const std::int32_t n = rs::ReadReals(r.fields[kData + 1], data, kLevels, levels);
    // The level must match a stored one within kLevelTolerance; otherwise the status is -2 and
    // value is left alone. This tolerance is fixed and does not come from the ones read for
    // directions and Froude numbers.
    const std::int32_t i = EFTOLI(level, levels, n, kLevelTolerance);
    if (i < 1) {
        status = -2;
        return;
    }
    // Set to zero first, so that a level whose value is missing from a shorter value list gives 0
    // and not an undefined number.
    float values[kLevels] = {};
    rs::ReadReals(r.fields[kData + 2], data, kLevels, values);
    value = values[i - 1];
}

void RSLTCL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status) {
    List(Ltc(), name, direction_count, directions, froude_count, froudes, status);
}

// ---------------------------------------------------------------- long-term fatigue

void RSFACC(std::string_view mode, std::string_view name, std::string& text,
            std::string& sn_curve, std::int32_t& count, float* total_damage, std::int32_t& status) {
    status = 0;
    FamilyState& s = Fac();
    FieldSet& h = s.control.fields;
    h.Resolve();
    // Here any mode but GET writes, and creates the record for a new name. In Control it is the
    // other way round: any mode but PUT reads.
    const bool get = rs::ModeIs(mode, "GET");
    const std::int32_t op = get ? JGET : JPUT;
    std::int32_t rec = rs::FindByName(h[kNam], name);
    if (rec < 0) {
        if (!get) rec = rs::CreateNamed(h[kNam], name);
        if (rec < 0) {
            if (get) Report(kFac, Why::kControlGet, name);
            status = -1;
            return;
        }
    }
    // These two fields are outside the Family row because no other table has them, so they have
    // their own set, resolved at each call like the rest.
    static FieldSet more{"FAC.SNC", "FAC.TDM"};
    more.Resolve();
    const std::int32_t table = h.Table(kNam);
    // GET reads the text, the curve and the damages. PUT writes text and curve and leaves the
    // damages; TDM writes the damages and leaves text and curve. That lets the totals be stored
    // later without giving the descriptions again.
    if (!rs::ModeIs(mode, "TDM")) {
        std::int32_t k = static_cast<std::int32_t>(text.size());
        DSXC1(op, table, rec, h.Field(2), text, k);
        std::int32_t ks = static_cast<std::int32_t>(sn_curve.size());
        DSXC1(op, table, rec, more.Field(0), sn_curve, ks);
    }
    if (!rs::ModeIs(mode, "PUT")) {
        // For GET, count enters as the room in total_damage and returns as the number read; for a
        // write it is the number of values to store.
        if (get) count = rs::ReadReals(more[1], rec, count, total_damage);
        else rs::WriteReals(more[1], rec, count, total_damage);
    }
}

void RSFADP(std::string_view name, float direction, float froude, std::string_view scatter,
            float probability, float damage, std::int32_t count, const float* heights,
            const float* periods, const float* occurrences, const float* partial_damages,
            std::int32_t& status) {
    const float* v[] = {heights, periods, occurrences, partial_damages};
    const std::int32_t n[] = {count, count, count, count};
    // Order as in the extras of kFac: the text first, then the two numbers. Store tells them apart
    // by is_text and reads only the member that applies.
    Extra e[3];
    e[0].is_text = true;
    e[0].text = scatter;
    e[1].real = probability;
    e[2].real = damage;
    status = Store(Fac(), name, direction, 0.0f, froude, v, n, e);
}

void RSFADG(std::string_view name, float direction, float froude, std::string& scatter,
            float& probability, float& damage, std::int32_t& count, float* heights, float* periods,
            float* occurrences, float* partial_damages, std::int32_t& status) {
    status = 0;
    // Cleared before the search, so a failed fetch returns zero damage and a zero count; scatter
    // and probability are left as they came.
    damage = 0.0f;
    Routine& r = Fac().fetch;
    std::int32_t pair = 0;
    const std::int32_t data = FindForReading(r, kFac, name, direction, 0.0f, froude, false, pair);
    if (data < 0) {
        count = 0;
        status = -1;
        return;
    }
    const std::int32_t rec = ControlRecordOf(r, name);
    const FieldSet& h = r.fields;
    // The first extra follows the four data arrays, which makes it slot 9; the two numbers are
    // slots 10 and 11.
    const std::size_t x = kData + kFac.data.size();
    std::string got(std::max<std::size_t>(scatter.size(), 80), ' ');
    std::int32_t one = 1;
    // The extras are read from the control record at element pair, the data arrays further down
    // from the data record. Mixing up rec and data would address another table's record.
    DEDYAC(JGET, h.Table(x), rec, h.Field(x), pair, one, &got);
    scatter = rs::KeyText(got, scatter.size());
    one = 1;
    DEDYAR(JGET, h.Table(x + 1), rec, h.Field(x + 1), pair, one, &probability);
    one = 1;
    DEDYAR(JGET, h.Table(x + 2), rec, h.Field(x + 2), pair, one, &damage);
    // Saved because the next line replaces count by the number of heights read, while the
    // remaining reads are limited by the room in the caller's arrays.
    const std::int32_t capacity = count;
    count = rs::ReadReals(h[kData], data, capacity, heights);
    rs::ReadReals(h[kData + 1], data, capacity, periods);
    rs::ReadReals(h[kData + 2], data, capacity, occurrences);
    rs::ReadReals(h[kData + 3], data, capacity, partial_damages);
}

void RSFACL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status) {
    List(Fac(), name, direction_count, directions, froude_count, froudes, status);
}

}  // namespace quillane
