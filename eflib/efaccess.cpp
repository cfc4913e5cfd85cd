// eflib/efaccess.cpp: typed access to the environment tables: existence tests, name lists
// with a type filter, the control records of functions and directional spectra, the wave
// directions, SN curves by name, result-case labels, the tolerance search and the three-array
// sort.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {

using ef::Field;
using ef::Padded;
using ef::Resolve;
using ef::Trimmed;

namespace {

// Handles of a control-record table, resolved again when the current directory changes.
struct ControlHandles {
    // The directory the five handles belong to. Control compares it with the current one and
    // resolves all of them again when they differ.
    std::int32_t dir = -1;
    Field nam, typ, txt, scl, par;
};

// A name field resolved once per directory (only fields that exist are kept).
struct NamedField {
    std::string name;
    Field field;
};

// What this file remembers between calls. fun, dwc and named follow the current directory, while
// the fwd and snc handles are resolved once and then kept until ef::ResetAccess replaces the whole
// state.
struct AccessState {
    ControlHandles fun, dwc;
    std::int32_t named_dir = -1;
    std::vector<NamedField> named;
    bool fwd_resolved = false;
    Field fwd_dir, fwd_ang;
    bool snc_resolved = false;
    Field snc_nam, snc_typ, snc_txt, snc_opt, snc_par, snc_thi;
};
AccessState access;

// The handle of a field of the current directory, resolved at its first use there.
Field Known(std::string_view field) {
    const std::int32_t dir = ef::CurrentDirectory();
    if (dir != access.named_dir) {
        // Handles of the previous directory must not be used in this one, so the list starts empty
        // again.
        access.named.clear();
        access.named_dir = dir;
    }
    const std::string_view key = Trimmed(field);
    for (const NamedField& n : access.named)
        if (n.name == key) return n.field;
    const Field f = Resolve(field);
    // A field that does not resolve is not remembered, so one that comes to exist later in the
    // same directory is found by the next call.
    if (f.ok) access.named.push_back({std::string(key), f});
    return f;
}

// The type field of a name field: its first four characters ("FUN.") followed by "TYP".
Field TypeField(std::string_view field) {
    // "FUN.NAM" gives "FUN.TYP". This relies on table names of three letters, so that the point is
    // the fourth character.
    return Known(std::string(field.substr(0, std::min<std::size_t>(field.size(), 4))) + "TYP");
}

// Whether the stored type (read as `width` characters) begins with the type's characters up to
// its last non-blank one (at most `width`).
bool TypeMatches(const Field& typ, std::int32_t rec, std::string_view type, std::size_t width) {
    std::string stored(width, ' ');
    std::int32_t k = static_cast<std::int32_t>(width);
    DSXC1(JGET, typ.table, rec, typ.field, stored, k);
    // Cutting the stored text to the length of the wanted one makes this a prefix test: "WAV-SHA"
    // matches both "WAV-SHA-PM" and "WAV-SHA-ISSC". A blank type leaves nothing to compare and
    // matches whatever is stored.
    const std::string_view want = Trimmed(type).substr(0, std::min(Trimmed(type).size(), width));
    return std::string_view(stored).substr(0, want.size()) == want;
}

// The record at position i (from 1) in the key order of a name field.
std::int32_t AtKey(const Field& f, std::int32_t i) {
    std::int32_t rec = -1;
    DSADIX(f.table, f.field, JNONE, i, rec);
    return rec;
}

std::int32_t NumberOfRecords(const Field& f) {
    std::int32_t n = 0;
    DSNREC(f.table, n);
    return n;
}

// Callers pass the count that includes the name that did not fit, and take it back by one after
// the report.
void TooManyNames(std::string_view field, std::int32_t count, std::int32_t max_count) {
    MSGPUT("Number of names in field $$$$$$$ is greater");
    MSGFTX(Trimmed(field));
    MSGPUT("than declared array in the application");
    MSGPUT("S/R EFFLNA: NTXT= $$$$$ , MTXT= $$$$$ ");
    MSGFIN(count);
    MSGFIN(max_count);
    MSGUSE(2);
}

// Resolves the fields of one control table at the first call in a directory and returns the same
// handles until the directory changes. Unlike Known it keeps failed resolves too, which is why
// ControlRecord tests ok on each handle before use.
const ControlHandles& Control(ControlHandles& h, const char* table) {
    const std::int32_t dir = ef::CurrentDirectory();
    if (h.dir != dir) {
        const std::string t(table);
        h.nam = Resolve(t + ".NAM");
        h.typ = Resolve(t + ".TYP");
        h.txt = Resolve(t + ".TXT");
        h.scl = Resolve(t + ".SCL");
        h.par = Resolve(t + ".PAR");
        h.dir = dir;
    }
    return h;
}

// The control-record transfer shared by EFFUNC and EFDWCC; returns false when the name is not
// stored on a GET (or the table is unknown).
bool ControlRecord(ControlHandles& handles, const char* table, std::string_view action,
                   std::string_view name, std::string& type, std::string* text,
                   std::int32_t* scale, std::int32_t& npar, float* par, std::int32_t& status,
                   std::int32_t* record = nullptr) {
    status = 0;
    // Any action other than "PUT" is handled as a GET.
    const bool put = Trimmed(action) == "PUT";
    const std::int32_t op = put ? JPUT : JGET;
    const ControlHandles& h = Control(handles, table);
    if (!h.nam.ok || !h.typ.ok || !h.txt.ok || !h.scl.ok || !h.par.ok) return false;
    std::string key = Padded(name, 8);
    std::int32_t ix = 0, rec = -1;
    DSFNDC(h.nam.table, h.nam.field, key, ix, rec);
    if (rec < 0) {
        if (!put) return false;
        // The parameter field gets its length when the record is created, from the npar of this
        // first PUT. A negative npar counts as zero.
        const std::int32_t size = std::max(npar, 0);
        DSNEWV(h.nam.table, 1, &size, &h.par.field, rec, status);
        // True with a nonzero status means that the record could not be created. False is kept for
        // a missing name or table, so callers have to look at both.
        if (status != 0) return true;
        std::int32_t k = 8;
        // The name is written for a new record only; an existing one was found by this same key.
        DSXC1(JPUT, h.nam.table, rec, h.nam.field, key, k);
    }
    std::int32_t declared = 0, used = 0, ds = 0, us = 0;
    if (put) {
        // A record holds the parameters it was created for; more would overrun it.
        DSFLDL(h.nam.table, rec, h.par.field, declared, used, ds, us);
        // A record created with 4 parameters and put again with 10 stores the first 4, and the
        // caller gets npar back as 4.
        npar = std::min(npar, declared);
    }
    // A type is always put whole (16 characters, blank-padded): a shorter put would leave
    // the tail of the type it replaces.
    std::int32_t kt = put ? 16 : static_cast<std::int32_t>(type.size());
    // On a GET the length of the caller's string sets how many characters are asked for, so type
    // must have its full width before the call.
    DSXC1(op, h.nam.table, rec, h.typ.field, type, kt);
    if (!put) type = Padded(type, type.size());
    std::int32_t three = 3, k72 = 72;
    // text must point to three strings and scale, below, to two numbers, in both directions of the
    // transfer.
    DSXCA1(op, h.nam.table, rec, h.txt.field, text, 3, three, k72);
    std::int32_t two = 2;
    DSXIA1(op, h.nam.table, rec, h.scl.field, scale, 2, two);
    std::int32_t n = std::max(npar, 0);
    DSXRA1(op, h.nam.table, rec, h.par.field, par, std::max(npar, 0), n);
    // n comes back from the transfer as the number of values handled. Taking the smaller of the
    // two keeps npar within the room the caller gave.
    npar = std::min(std::max(npar, 0), n);
    if (record != nullptr) *record = rec;
    return true;
}

}  // namespace

// Needed wherever cached handles may have gone stale without a change of directory, above all for
// the fwd and snc handles, which do not compare directories.
void ef::ResetAccess() { access = AccessState{}; }

// ---------------------------------------------------------------- existence and names

bool EfRemoveRecord(std::string_view field, std::string_view name) {
    const Field nam = Known(field);
    // A blank name is turned away before the search, so it cannot select a record for deletion.
    if (!nam.ok || ef::Blank(name)) return false;
    std::int32_t ix = 0, rec = -1;
    DSFNDC(nam.table, nam.field, Padded(Trimmed(name), 80), ix, rec);
    if (rec < 0) return false;
    DSDELR(nam.table, rec);
    return true;
}

// Answers four questions by which arguments are blank. With a name it looks for that record and,
// if a type is given, checks its type; without a name it asks whether the table has a record at
// all, or one of the type. A missing name field, or a missing type field when a type is given,
// gives false.
bool EFEXIS(std::string_view field, std::string_view type, std::string_view name) {
    const Field nam = Known(field);
    if (!nam.ok) return false;
    const bool typed = !ef::Blank(type);
    Field typ;
    if (typed) {
        typ = TypeField(field);
        if (!typ.ok) return false;
    }
    if (!ef::Blank(name)) {
        std::int32_t ix = 0, rec = -1;
        DSFNDC(nam.table, nam.field, Padded(Trimmed(name), 80), ix, rec);
        if (rec < 0) return false;
        return !typed || TypeMatches(typ, rec, type, 16);
    }
    // Without a name the records are walked in key order until one has the type, so the cost grows
    // with the size of the table.
    const std::int32_t n = NumberOfRecords(nam);
    if (!typed) return n > 0;
    for (std::int32_t i = 1; i <= n; ++i)
        if (TypeMatches(typ, AtKey(nam, i), type, 16)) return true;
    return false;
}

// Collects names in the key order of the field, either into the caller's array or, when the lowest
// bit of mode is set, into the text list. On return count is the number of names stored, also when
// the room ran out. For the array, each string must already have the width wanted, because its
// length decides how many characters are read.
void EFFLNA(std::string_view field, std::string_view type, std::int32_t max_count,
            std::int32_t& count, std::string* names, std::int32_t mode) {
    count = 0;
    const Field nam = Resolve(field);
    const Field typ = TypeField(field);
    const bool typed = !ef::Blank(type);
    if (!nam.ok || (typed && !typ.ok)) {
        MSGPUT("Names in field $$$$$$$ do not exist!");
        MSGFTX(Trimmed(field));
        MSGUSE(2);
        return;
    }
    const bool to_list = (mode & 1) != 0;
    const std::int32_t n = NumberOfRecords(nam);
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t rec = AtKey(nam, i);
        if (typed && !TypeMatches(typ, rec, type, 72)) continue;
        ++count;
        if (to_list) {
            // The list is grown one name at a time as matches turn up. If it cannot grow, the
            // names found so far stay and the shortage is reported with the list's size as the
            // limit.
            if (TLSIZE() < count) {
                std::int32_t st = 0;
                TLGROW(count, st);
                if (st != 0) {
                    TooManyNames(field, count, TLSIZE());
                    --count;
                    break;
                }
            }
            // The list has a fixed element length, and the name is read at that width so that it
            // fits its element.
            std::string name(static_cast<std::size_t>(TLVIEW().elem_length), ' ');
            std::int32_t k = static_cast<std::int32_t>(name.size());
            DSXC1(JGET, nam.table, rec, nam.field, name, k);
            TlPut(count, name);
            continue;
        }
        // Tested before the string is touched, since names[count - 1] would lie past the array.
        // With room for 10, the eleventh match is reported, count goes back to 10 and the walk
        // ends.
        if (count > max_count) {
            TooManyNames(field, count, max_count);
            --count;
            break;
        }
        std::string& name = names[count - 1];
        name.assign(name.size(), ' ');
        std::int32_t k = static_cast<std::int32_t>(name.size());
        DSXC1(JGET, nam.table, rec, nam.field, name, k);
    }
    // Wave spectra are the one case that does not stay in key order: EFSRTN reorders them after
    // the collection. The type has to be exactly "WAV-SPC" here, although the filter above works
    // on prefixes.
    if (Trimmed(field) == "FUN.NAM" && Trimmed(type) == "WAV-SPC" && count > 1) {
        if (!to_list) {
            EFSRTN(count, std::span<std::string>(names, static_cast<std::size_t>(count)));
        } else {
            // EFSRTN works on strings in memory, so the list's names are copied out, sorted and
            // put back at the same positions.
            std::vector<std::string> list;
            list.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 1; i <= count; ++i) list.push_back(TlGet(i));
            EFSRTN(count, list);
            for (std::int32_t i = 1; i <= count; ++i) TlPut(i, list[static_cast<std::size_t>(i - 1)]);
        }
    }
}

// ---------------------------------------------------------------- control records

void EFFUNC(std::string_view action, std::string_view name, std::string& type, std::string* text,
            std::int32_t* scale, std::int32_t& npar, float* par, std::int32_t& status) {
    // True leaves status as ControlRecord set it, including the error of a record that could not
    // be created. After false, a PUT gives -1 without a message, while a GET reports the missing
    // function and returns npar as zero.
    if (ControlRecord(access.fun, "FUN", action, name, type, text, scale, npar, par, status)) return;
    if (Trimmed(action) == "PUT") {
        status = -1;
        return;
    }
    MSGPUT("Function named $$$$$$$$ does not exist");
    MSGFTX(Trimmed(name));
    MSGPUT("No function control data return");
    MSGUSE(2);
    npar = 0;
    status = -1;
}

// Stores the control record first and then the points, at the record number that the first step
// hands back, so the name is not searched for again. The points are left alone unless the control
// data went in with status 0.
void EfPutFunction(std::string_view name, std::string& type, std::string* text, std::int32_t* scale,
                   std::int32_t& npar, float* par, std::int32_t n, const float* x, const float* y,
                   std::int32_t& status) {
    std::int32_t rec = -1;
    if (!ControlRecord(access.fun, "FUN", "PUT", name, type, text, scale, npar, par, status, &rec)) {
        status = -1;
        return;
    }
    if (status == 0) EfPutFxyAt(rec, n, x, y, status);
}

void EFDWCC(std::string_view action, std::string_view name, std::string& type, std::string* text,
            std::int32_t* scale, std::int32_t& npar, float* par, std::int32_t& status) {
    if (ControlRecord(access.dwc, "DWC", action, name, type, text, scale, npar, par, status)) return;
    // A missing name is left to the caller: no message is given, and the status is 1 where EFFUNC
    // gives -1.
    status = 1;
}

// ---------------------------------------------------------------- wave directions, SN curves

void EFFWDL(std::int32_t max_count, std::int32_t& count, float* directions,
            std::int32_t& not_listed) {
    not_listed = 0;
    count = 0;
    if (!access.fwd_resolved) {
        access.fwd_dir = Resolve("FWD.DIR");
        access.fwd_ang = Resolve("FWD.ANG");
        access.fwd_resolved = true;
    }
    if (!access.fwd_dir.ok || !access.fwd_ang.ok) return;
    const std::int32_t n = NumberOfRecords(access.fwd_dir);
    // With 12 directions stored and room for 10, count is 10 and not_listed becomes 2. A negative
    // max_count lists none.
    count = std::max(std::min(n, max_count), 0);
    for (std::int32_t i = 1; i <= count; ++i) {
        float ang = 0.0f;
        // The position runs over the keys of FWD.DIR while the value comes from FWD.ANG, so the
        // output follows the order of the direction keys.
        DSXR1(JGET, access.fwd_ang.table, AtKey(access.fwd_dir, i), access.fwd_ang.field, ang);
        // The factor is 100 times 180/pi, which turns radians into hundredths of a degree.
        // Rounding there and dividing by 100 gives two clean decimals: 1.5707964 becomes about
        // 9000, and so 90.0 degrees.
        const float product = ang * 5729.5776f;
        float deg = static_cast<float>(std::lround(product)) / 100.0f;
        if (std::fabs(deg) < 0.001f) deg = 0.0f;
        directions[i - 1] = deg;
    }
    if (max_count < n) not_listed = n - max_count;
}

// Reads a curve into strings that keep the lengths they came with, so the caller sizes them first.
// npar is the room in par on entry and the number of values on return; with zero on entry par is
// not touched. options needs two strings and thickness three values.
void EFGSNC(std::string_view name, std::string& type, std::string& text, std::string* options,
            float* par, std::int32_t& npar, float* thickness, std::int32_t& status) {
    status = 0;
    AccessState& a = access;
    if (!a.snc_resolved) {
        a.snc_nam = Resolve("SNC.NAM");
        a.snc_typ = Resolve("SNC.TYP");
        a.snc_txt = Resolve("SNC.TXT");
        a.snc_opt = Resolve("SNC.OPT");
        a.snc_par = Resolve("SNC.PAR");
        a.snc_thi = Resolve("SNC.THI");
        a.snc_resolved = true;
    }
    std::int32_t ix = 0, rec = -1;
    // If the name field does not exist the search is skipped and rec stays -1, which leads to the
    // same report as an unknown name.
    if (a.snc_nam.ok) DSFNDC(a.snc_nam.table, a.snc_nam.field, Padded(name, 16), ix, rec);
    if (rec < 0) {
        MSGPUT("SN-curve named");
        std::string_view n = name;
        while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
        MSGATX(1, Trimmed(n));
        MSGATX(1, "does not exist. Cannot get SN-curve data");
        MSGUSE(2);
        status = -1;
        return;
    }
    const std::int32_t t = a.snc_nam.table;
    std::string v(72, ' ');
    std::int32_t k = 72;
    DSXC1(JGET, t, rec, a.snc_typ.field, v, k);
    // The text is read at 72 characters and then fitted to the caller's width, so a short string
    // from the caller does not limit the read itself.
    type = Padded(Trimmed(v), type.size());
    v.assign(72, ' ');
    DSXC1(JGET, t, rec, a.snc_txt.field, v, k);
    text = Padded(Trimmed(v), text.size());
    std::string opts[2] = {std::string(72, ' '), std::string(72, ' ')};
    std::int32_t used = 2;
    DSXCA1(JGET, t, rec, a.snc_opt.field, opts, 2, used, k);
    for (int i = 0; i < 2; ++i) options[i] = Padded(Trimmed(opts[i]), options[i].size());
    if (npar > 0) {
        std::int32_t got = 0;
        DSXRA1(JGET, t, rec, a.snc_par.field, par, npar, got);
        // The smaller value is taken so that npar never exceeds the room given, whatever count the
        // read returns.
        npar = std::min(npar, got);
    }
    std::int32_t three = 3;
    DSXRA1(JGET, t, rec, a.snc_thi.field, thickness, 3, three);
}

namespace {
constexpr std::string_view kStampHead = "SN-CURVE STAMP ";
// The multiplier of the 64-bit FNV-1a hash, which takes a byte in by exclusive or and then
// multiplies.
constexpr std::uint64_t kStampPrime = 1099511628211ULL;
std::string StampDigits(std::uint64_t hash) {
    // Sixteen digits and the closing zero. The leading zeros matter, because EfIsSnCurveStamp
    // counts on a fixed width.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(hash));
    return digits;
}
}  // namespace

// A stamp works in one of two ways. With a byte buffer it only records what it is given and leaves
// hash_ alone, for DigitsOf to hash later; without one it hashes at once. Both must see the same
// bytes in the same order to give the same digits.
void EfStamp::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (bytes_ != nullptr) return void(bytes_->append(reinterpret_cast<const char*>(p), n));
    for (std::size_t i = 0; i < n; ++i) {
        hash_ ^= p[i];
        hash_ *= kStampPrime;
    }
}
// Trailing blanks are dropped, so the same text read at 16 or at 72 characters adds the same
// bytes.
void EfStamp::Text(std::string_view text) {
    const std::string t(Trimmed(text));
    Bytes(t.data(), t.size());
    const char end = '\0';   // "AB" + "C" differs from "A" + "BC"
    Bytes(&end, 1);
}
// The bytes go in as they lie in memory, so the stamp depends on the byte order of the machine.
void EfStamp::Whole(std::int32_t v) { Bytes(&v, sizeof v); }
// Values by their bits: a value changed in its last digit is a changed object. Minus zero is zero.
namespace {
// Minus zero compares equal to zero and is replaced by plain zero, whose bits differ. A NaN is
// unequal to zero and keeps its bits.
float Stamped(float v) { return v == 0.0f ? 0.0f : v; }
}  // namespace
void EfStamp::Value(float v) {
    v = Stamped(v);
    Bytes(&v, sizeof v);
}
void EfStamp::Values(const float* v, std::size_t n) {
    if (bytes_ != nullptr) {
        // Recorded at once, as Value gives them.
        const std::size_t at = bytes_->size();
        // The buffer grows once for the whole array and is then filled in place, instead of being
        // appended to for each value.
        bytes_->resize(at + n * sizeof(float));
        for (std::size_t i = 0; i < n; ++i) {
            const float w = Stamped(v[i]);
            std::memcpy(bytes_->data() + at + i * sizeof(float), &w, sizeof w);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) Value(v[i]);
}
std::string EfStamp::Digits() const { return StampDigits(hash_); }

// Hashes recorded byte strings four at a time and returns their digits in the order of the input.
// The results must equal those of hashing each string alone through Bytes, so a change to the hash
// step there has to be made in both loops here too.
std::vector<std::string> EfStamp::DigitsOf(const std::vector<std::string>& bytes) {
    std::vector<std::string> digits;
    digits.reserve(bytes.size());
    constexpr std::size_t kSide = 4;   // as many as the loop below holds
    std::size_t r = 0;
    for (; r + kSide <= bytes.size(); r += kSide) {
        const unsigned char* p[kSide];
        std::uint64_t h[kSide];
        // The four strings advance together only as far as the shortest reaches. With lengths 40,
        // 52, 40 and 60 the joint loop covers 40 bytes, and the tails of 12 and 20 are finished
        // one by one.
        std::size_t common = bytes[r].size();
        for (std::size_t k = 0; k < kSide; ++k) {
            p[k] = reinterpret_cast<const unsigned char*>(bytes[r + k].data());
            // Each chain starts from the hash of a fresh stamp, the same start that a single stamp
            // has.
            h[k] = EfStamp().hash_;
            common = std::min(common, bytes[r + k].size());
        }
        // Four chains in four registers.
        std::uint64_t h0 = h[0], h1 = h[1], h2 = h[2], h3 = h[3];
        for (std::size_t i = 0; i < common; ++i) {
            h0 = (h0 ^ p[0][i]) * kStampPrime;
            h1 = (h1 ^ p[1][i]) * kStampPrime;
            h2 = (h2 ^ p[2][i]) * kStampPrime;
            h3 = (h3 ^ p[3][i]) * kStampPrime;
        }
        h[0] = h0;
        h[1] = h1;
        h[2] = h2;
        h[3] = h3;
        for (std::size_t k = 0; k < kSide; ++k) {
            // The tail carries on from the hash reached at common, so the bytes of a string are
            // taken in their own order without a gap.
            for (std::size_t i = common; i < bytes[r + k].size(); ++i) h[k] = (h[k] ^ p[k][i]) * kStampPrime;
            digits.push_back(StampDigits(h[k]));
        }
    }
    // Up to three strings are left over: of 6, one group takes four and this loop the other two.
    for (; r < bytes.size(); ++r) {
        EfStamp h;
        h.Bytes(bytes[r].data(), bytes[r].size());
        digits.push_back(h.Digits());
    }
    return digits;
}

// The order of the calls below is part of the result: reordering them, or adding one, changes the
// stamps of unchanged curves. The descriptive text of a curve is not among the inputs, so editing
// it leaves the stamp as it was.
std::string EfSnCurveStamp(std::string_view type, const std::string* options, const float* par,
                           std::int32_t npar, const float* thickness) {
    EfStamp h;
    h.Text(type);
    h.Text(options[0]);
    h.Text(options[1]);
    h.Whole(npar);
    h.Values(par, static_cast<std::size_t>(std::max(npar, 0)));
    h.Values(thickness, 3);
    return std::string(kStampHead) + h.Digits();
}

std::string EfSnCurveStampOf(std::string_view name) {
    const Field nam = Resolve("SNC.NAM");
    std::int32_t ix = 0, rec = -1;
    // Searching here first lets an unknown curve return an empty stamp without the message that
    // EFGSNC would give.
    if (nam.ok) DSFNDC(nam.table, nam.field, Padded(name, 16), ix, rec);
    if (rec < 0) return {};
    std::string type(16, ' '), text(72, ' '), options[2] = {std::string(20, ' '), std::string(20, ' ')};
    float par[10] = {}, thickness[3] = {};
    // Ten is the room in par; EFGSNC brings it down to the number of parameters read.
    std::int32_t npar = 10, status = 0;
    EFGSNC(name, type, text, options, par, npar, thickness, status);
    if (status != 0) return {};
    return EfSnCurveStamp(type, options, par, npar, thickness);
}

namespace {

// The values of the wave statistics' dynamic real or name list field (none when the field or the
// list is missing).
std::vector<float> StatisticsReals(const char* field, std::int32_t rec) {
    const Field f = Resolve(field);
    return f.ok ? ef::ReadReals(f, rec) : std::vector<float>{};
}
std::vector<std::string> StatisticsNames(const char* field, std::int32_t rec) {
    const Field f = Resolve(field);
    return f.ok ? ef::ReadNames(f, rec) : std::vector<std::string>{};
}

// The record of the wave statistics of the name in the current directory, -1 when there is none.
std::int32_t StatisticsRecord(std::string_view name) { return ef::Find(Resolve("WST.NAM"), name); }

}   // namespace

namespace {

// What a function's stamp is made of, given to h; false when the function cannot be read.
bool FunctionStampOf(std::string_view name, EfStamp& h) {
    const std::string key = Padded(Trimmed(name), 8);
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 10, st = 0;
    float par[10] = {};
    // The test comes before the read because EFFUNC reports a missing function, and a name found
    // only among the directional spectra is no error here.
    if (EFEXIS("FUN.NAM", " ", key)) {
        EFFUNC("GET", key, type, text, scale, npar, par, st);
        if (st != 0) return false;
        std::vector<float> x(kFunctionValues), y(kFunctionValues);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(key, n, x.data(), y.data(), ierr);
        // If the points cannot be read the function still gets a stamp, made of its control data
        // and a point count of zero. The clamp keeps n inside the two buffers.
        n = ierr == 0 ? std::clamp<std::int32_t>(n, 0, kFunctionValues) : 0;
        // The leading word keeps the two kinds apart: a function and a directional spectrum with
        // equal type and parameters get different stamps.
        h.Text("FUN");
        h.Text(type);
        h.Whole(npar);
        h.Values(par, static_cast<std::size_t>(std::clamp<std::int32_t>(npar, 0, 10)));
        h.Whole(n);
        h.Values(x.data(), static_cast<std::size_t>(n));
        h.Values(y.data(), static_cast<std::size_t>(n));
    } else {
        // A directional wave spectrum: its control record (its directions' data are not read).
        EFDWCC("GET", key, type, text, scale, npar, par, st);
        if (st != 0) return false;
        h.Text("DWC");
        h.Text(type);
        h.Whole(npar);
        h.Values(par, static_cast<std::size_t>(std::clamp<std::int32_t>(npar, 0, 10)));
    }
    return true;
}

}  // namespace

std::string EfFunctionStamp(std::string_view name) {
    EfStamp h;
    if (!FunctionStampOf(name, h)) return {};
    return std::string(kFunctionStampHead) + h.Digits();
}

// Gives for each name what EfFunctionStamp would give, at the same position. A name that cannot be
// read leaves its entry empty.
std::vector<std::string> EfFunctionStamps(const std::vector<std::string>& names) {
    std::vector<std::string> stamps(names.size());
    // A few functions at a time, their bytes held in the same room for the next few.
    constexpr std::size_t kTogether = 4;
    std::vector<std::string> bytes(kTogether);
    bool read[kTogether] = {};
    for (std::size_t first = 0; first < names.size(); first += kTogether) {
        const std::size_t count = std::min(kTogether, names.size() - first);
        // The last group may be smaller: 10 names are taken as 4, 4 and 2.
        bytes.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            bytes[k].clear();
            EfStamp h(&bytes[k]);
            read[k] = FunctionStampOf(names[first + k], h);
        }
        // Digits are made for unreadable names as well, which keeps the positions in step; the
        // read flags decide below which of them are used.
        const std::vector<std::string> digits = EfStamp::DigitsOf(bytes);
        for (std::size_t k = 0; k < count; ++k)
            if (read[k]) stamps[first + k] = std::string(kFunctionStampHead) + digits[k];
    }
    return stamps;
}

std::string EfWaveStatisticsStamp(std::string_view name) {
    const std::int32_t rec = StatisticsRecord(name);
    if (rec < 0) return {};
    EfStamp h;
    for (const char* field : {"WST.TYP", "WST.ASP", "WST.INP"}) {
        const Field f = Resolve(field);
        // A missing field still adds an empty text with its end mark, so the fields after it keep
        // their place in the stamp.
        h.Text(f.ok ? ef::ReadText(f, rec, 72) : std::string());
    }
    const Field par = Resolve("WST.PAR");
    std::vector<float> p(150, 0.0f);
    std::int32_t used = 0;
    if (par.ok) DSXRA1(JGET, par.table, rec, par.field, p.data(), 150, used);
    // The count is held within the 150 values of p before it serves as a length.
    used = std::clamp<std::int32_t>(used, 0, 150);
    h.Whole(used);
    h.Values(p.data(), static_cast<std::size_t>(used));
    for (const char* field : {"WST.HSI", "WST.TZI", "WST.PRB"}) {
        const std::vector<float> v = StatisticsReals(field, rec);
        // The length goes in before the values so that lists cannot run into each other: {1, 2}
        // followed by {3} differs from {1} followed by {2, 3}.
        h.Whole(static_cast<std::int32_t>(v.size()));
        h.Values(v.data(), v.size());
    }
    for (const char* field : {"WST.SPC", "WST.SPR"}) {
        const std::vector<std::string> v = StatisticsNames(field, rec);
        h.Whole(static_cast<std::int32_t>(v.size()));
        for (const std::string& t : v) h.Text(t);
    }
    return std::string(kStatisticsStampHead) + h.Digits();
}

// Lists the functions that the cells of a wave statistics refer to, each once and in order of
// first appearance. Both lists are emptied first, so an unknown statistics returns them empty.
void EfStatisticsFunctions(std::string_view name, std::vector<std::string>& spectra,
                           std::vector<std::string>& spreadings) {
    spectra.clear();
    spreadings.clear();
    const std::int32_t rec = StatisticsRecord(name);
    if (rec < 0) return;
    const auto distinct = [&](const char* field, std::vector<std::string>& out) {
        for (const std::string& t : StatisticsNames(field, rec)) {
            const std::string n(Trimmed(t));
            // Blank cells and the marks for no function are passed over, and so are names that FUN
            // does not hold.
            if (n.empty() || n == "NONE" || n == "$NONE" || !EFEXIS("FUN.NAM", " ", Padded(n, 8))) continue;
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
        }
    };
    distinct("WST.SPC", spectra);
    distinct("WST.SPR", spreadings);
}

bool EfIsSnCurveStamp(std::string_view text) {
    const std::string_view t = Trimmed(text);
    // The head has 15 characters and the digits 16, so a stamp is 31 long. More text may follow if
    // a blank comes directly after the digits.
    return t.substr(0, kStampHead.size()) == kStampHead &&
           (t.size() == kStampHead.size() + 16 || (t.size() > kStampHead.size() + 16 && t[kStampHead.size() + 16] == ' '));
}

// ---------------------------------------------------------------- labels, search, sort

void EFRCLB(std::int32_t kind, std::int32_t number, std::string& label, std::int32_t& status) {
    // label is input and output at once: for kind 0 its first three characters supply the prefix.
    // An unknown kind returns with the label unchanged and status 0.
    status = 0;
    std::string prefix;
    switch (kind) {
        case 0: prefix = label.substr(0, std::min<std::size_t>(label.size(), 3)); break;
        case 4: prefix = "IRC"; break;
        case 5: prefix = "IRS"; break;
        case 6: prefix = "ISR"; break;
        default: return;
    }
    std::string l = Padded(prefix, 8);
    // Five columns hold the number, right-aligned: kind 4 with 42 gives "IRC   42". Numbers
    // outside 1 to 99999 are shown as asterisks with status -1.
    if (number >= 1 && number <= 99999) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%5d", static_cast<int>(number));
        l.replace(3, 5, digits);
    } else {
        l.replace(3, 5, "*****");
        status = -1;
    }
    // The result takes the caller's length, or 8 characters if the caller gave an empty string.
    label = Padded(l, label.empty() ? 8 : label.size());
}

void EFRCNO(std::string_view label, std::int32_t& number, std::int32_t& status) {
    status = 0;
    int st = 0;
    // The number begins at the fourth character, where EFRCLB puts it. A label of three characters
    // or fewer passes an empty text on.
    number = TXTTOI(label.size() > 3 ? label.substr(3) : std::string_view{}, st);
    if (st != 0) status = -1;
}

std::int32_t EFTOLI(float value, const float* list, std::int32_t count, float tolerance) {
    for (std::int32_t i = 0; i < count; ++i)
        if (std::fabs(value - list[i]) <= tolerance) return i + 1;
    return -1;
}

void EFSRT3(int mode, int n, float* key, float* a, float* b, int* perm) {
    // perm is filled before the early return, so it is valid for a single element too.
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
    if (n < 2) return;
    const std::vector<int> order = ExchangeSortOrder(mode, n, key, mode != 1);
    const auto count = static_cast<std::size_t>(n);
    // The order refers to positions in the unsorted arrays, so the sorted values are gathered in
    // copies before any input is overwritten.
    std::vector<float> k(count), x(count), y(count);
    for (std::size_t i = 0; i < count; ++i) {
        k[i] = key[order[i]];
        x[i] = a[order[i]];
        y[i] = b[order[i]];
        // perm tells, counted from 1, where the value now at i came from: if {3, 1, 2} is put in
        // rising order, perm is {2, 3, 1}.
        perm[i] = order[i] + 1;
    }
    std::copy(k.begin(), k.end(), key);
    std::copy(x.begin(), x.end(), a);
    std::copy(y.begin(), y.end(), b);
}

bool ef::Control::get(std::string_view name, std::int32_t max) {
    std::int32_t st = 0;
    // npar serves as the room in par on the way in, so max must not be larger than that array;
    // afterwards it holds the number read.
    npar = max;
    EFFUNC("GET", name, type, text, scale, npar, par, st);
    return st == 0;
}

}  // namespace quillane
