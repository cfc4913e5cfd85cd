// shell/results/rsrule.cpp: the shared rule of the result access routines: handles per
// directory, names on the key width, tolerances, the pair index and its lookup, the dynamic
// array transfers the families use, and their messages.
#include <algorithm>
#include <cmath>
#include <utility>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"

namespace quillane::rs {

// The names are copied into strings, so the list passed in need not outlive the set. The handles
// get the same length, which keeps handle i paired with name i; they hold nothing usable until
// Resolve has run.
FieldSet::FieldSet(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) names_.emplace_back(n);
    handles_.resize(names_.size());
}

FieldSet::FieldSet(std::vector<std::string> names) : names_(std::move(names)) {
    handles_.resize(names_.size());
}

namespace {
// Resolve compares this count with the one each set noted, so raising it makes all sets stale
// without a list of them.
std::int32_t handle_generation = 1;
}  // namespace

void ForgetHandles() { ++handle_generation; }

// Looks all names up again when the current directory or the generation differs from the last
// lookup, and otherwise returns at once. Call it before using a handle: table and field numbers
// found in one directory are not reused in another.
void FieldSet::Resolve() {
    const std::int32_t dir = CurrentDirectory();
    if (dir == directory_ && generation_ == handle_generation) return;
    generation_ = handle_generation;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        Handle h;
        std::int32_t kind = 0, status = 0;
        DSFLID(names_[i], h.table, h.field, kind, status);
        // A name that is not found leaves its handle marked not ok, which FindByName and
        // CreateNamed turn into -1; Resolve itself reports nothing.
        h.ok = status == 0 && h.table > 0 && h.field > 0;
        handles_[i] = h;
    }
    directory_ = dir;
}

bool FieldSet::AllOk() const {
    return std::all_of(handles_.begin(), handles_.end(), [](const Handle& h) { return h.ok; });
}

// Cuts or pads to exactly the key width. With width 8, "HEAVE" gains three blanks and a ten-letter
// name loses its last two, so names alike in their first eight letters give one key.
std::string KeyText(std::string_view name, std::size_t width) {
    std::string s(name.substr(0, std::min(name.size(), width)));
    s.resize(width, ' ');
    return s;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool ModeIs(std::string_view mode, std::string_view word) { return Trim(mode) == word; }

// Returns a negative record number when the handle is not ok or the name is not found; rec starts
// at -1 for that case.
std::int32_t FindByName(const Handle& key, std::string_view name, std::size_t width) {
    if (!key.ok) return -1;
    std::int32_t ix = 0, rec = -1;
    DSFNDC(key.table, key.field, KeyText(name, width), ix, rec);
    return rec;
}

// Does not look for an existing record of the name, so call FindByName first, as RSWACC does.
std::int32_t CreateNamed(const Handle& key, std::string_view name, std::size_t width) {
    if (!key.ok) return -1;
    std::int32_t rec = -1, status = 0;
    DSNEWF(key.table, rec, status);
    if (status != 0 || rec < 0) return -1;
    std::string text = KeyText(name, width);
    std::int32_t k = static_cast<std::int32_t>(width);
    DSXC1(JPUT, key.table, rec, key.field, text, k);
    return rec;
}

void Tolerances::Read(bool with_frequency) {
    DAGERC("TOLER DIR DEG", direction);
    DAGERC("TOLER FROUDE", froude);
    if (with_frequency) DAGERC("TOLERANCE FR", frequency);
}

namespace {
// One work area shared by the access routines: what one call leaves here stands until another call
// overwrites it, so take results out before reading the next list.
Scratch scratch;
}  // namespace

Scratch& Work() { return scratch; }

std::int32_t ReadReals(const Handle& f, std::int32_t rec, std::int32_t capacity, float* values) {
    if (capacity < 1) return 0;
    std::int32_t n = capacity;
    DEDYAR(JGET, f.table, rec, f.field, 1, n, values);
    // The count that comes back is held between 0 and the capacity, so callers can use it as a
    // loop bound on their own array.
    return std::clamp(n, 0, capacity);
}

std::int32_t ReadInts(const Handle& f, std::int32_t rec, std::int32_t capacity, std::int32_t* values) {
    if (capacity < 1) return 0;
    std::int32_t n = capacity;
    DEDYIA(JGET, f.table, rec, f.field, 1, n, values);
    return std::clamp(n, 0, capacity);
}

// The file holds radians and callers work in degrees. The array must have room for kMaxPairs
// values, since no capacity is passed in.
std::int32_t ReadDirections(const Handle& f, std::int32_t rec, float* values) {
    const std::int32_t n = ReadReals(f, rec, kMaxPairs, values);
    SCALEV(n, kRadToDeg, values, 1);
    return n;
}

// Takes a direction through the same conversion to radians and back that a stored one goes
// through, so both carry the same rounding when compared.
float StoredDirection(float degrees) {
    float value = degrees * kDegToRad;
    SCALEV(1, kRadToDeg, &value, 1);
    return value;
}

std::int32_t StoredLength(const Handle& f, std::int32_t rec) {
    std::int32_t n = 0;
    DSDYLN(f.table, rec, f.field, n);
    return n;
}

void WriteReals(const Handle& f, std::int32_t rec, std::int32_t n, const float* values) {
    n = std::max(n, 0);
    // An array that already has elements is replaced; an empty one is put for the first time.
    const std::int32_t op = StoredLength(f, rec) > 0 ? kReplace : JPUT;
    DEDYAR(op, f.table, rec, f.field, 1, n, const_cast<float*>(values));
}

void AppendReal(const Handle& f, std::int32_t rec, float value) {
    std::int32_t one = 1;
    DEDYAR(JAPP, f.table, rec, f.field, 1, one, &value);
}

void AppendInt(const Handle& f, std::int32_t rec, std::int32_t value) {
    std::int32_t one = 1;
    DEDYIA(JAPP, f.table, rec, f.field, 1, one, &value);
}

void AppendText(const Handle& f, std::int32_t rec, std::string_view text) {
    std::string t(text);
    std::int32_t one = 1;
    DEDYAC(JAPP, f.table, rec, f.field, 1, one, &t);
}

// Returns the position, from 1, of the first pair within tolerance, or 0. With a direction
// tolerance of 0.5, asking for 30 accepts a stored 30.5; if that is entry k = 2 and its Froude
// number agrees, the result is 3.
std::int32_t FindPair(const PairIndex& index, std::int32_t limit, float direction1, float direction2,
                      bool two_directions, float froude, const Tolerances& tol) {
    const Scratch& w = Work();
    // Pairs beyond a list that was read cannot match: their entries were never seen.
    limit = std::min({limit, index.directions, index.froudes});
    if (two_directions) limit = std::min(limit, index.directions2);
    for (std::int32_t k = 0; k < limit; ++k) {
        // Written as a negated >= so that a difference equal to the tolerance matches and a NaN
        // does not.
        if (!(tol.direction >= std::fabs(direction1 - w.dir1[k]))) continue;
        if (two_directions && !(tol.direction >= std::fabs(direction2 - w.dir2[k]))) continue;
        if (tol.froude >= std::fabs(froude - w.froude[k])) return k + 1;
    }
    return 0;
}

// True means the value is represented in the list, whether added now or already there within
// tolerance. With tolerance 0.5 and a list of 0 and 30, the value 30.25 returns true and leaves
// count at 2.
bool AddDistinct(float value, float tolerance, std::span<float> out, std::int32_t& count) {
    for (std::int32_t i = 0; i < count; ++i)
        if (tolerance >= std::fabs(value - out[static_cast<std::size_t>(i)])) return true;
    // Tested after the search, so a full list still accepts a value it already holds.
    if (count >= static_cast<std::int32_t>(out.size())) return false;
    out[static_cast<std::size_t>(count++)] = value;
    return true;
}

void Say(std::initializer_list<std::string_view> lines, std::string_view name,
         std::initializer_list<float> reals, std::int32_t severity) {
    for (std::string_view line : lines) MSGPUT(line);
    if (!name.empty()) MSGFTX(KeyText(name));
    for (float r : reals) MSGFRE(r);
    MSGUSE(severity);
}

std::int32_t CurrentDirectory() {
    std::int32_t unit = 0, dir = 0;
    DSDIRQ(unit, dir);
    return dir;
}

// Does nothing when the directory is already current, no unit is open or the number is below 1.
// Field sets notice a switch at their next Resolve.
void SwitchDirectory(std::int32_t directory) {
    std::int32_t unit = 0, dir = 0, status = 0;
    DSDIRQ(unit, dir);
    if (dir == directory || unit == 0 || directory < 1) return;
    DSDIRC(unit, directory, status);
}

}  // namespace quillane::rs

namespace quillane {
void RsResetForTests() {
    rs::ForgetHandles();
    RsForgetStampsForTests();
}
}  // namespace quillane
