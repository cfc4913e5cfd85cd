// import/wamit/rwscale.cpp: the state of one WAMIT conversion, the scaling between WAMIT's
// non-dimensional values, dimensional values and the other program's non-dimensional form
// (RWDIMI, RWDIMF), the matching of a direction and frequency to a result reference number
// (RWMTCH), and the line reading and messages the writers share.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "import/wamit/wamit.h"
#include "import/wamit/wamitint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace wamit {
namespace {

// One state for the whole program. A new conversion overwrites the lists and scaling values of the
// one before, so two conversions cannot run side by side.
State state;

// The values a factor is made of: the scaling parameters, the unit length s, r = s / L, the
// angular frequency and the factors already set in the row.
struct P {
    // f1 and f2 are 0 until RWDIMF fills them in, so a formula may use only the factors that come
    // before its own.
    float rho, L, A, g, V, s, r, w, f1, f2;
};
using Fn = float (*)(const P&);

// The first entry must be set in every row, because RWDIMF calls it without a test. The other two
// are tested.
struct Row {
    const char* conversion;
    const char* quantity;
    Fn f[3];   // nullptr: the entry is not set
};

// The four conversions as one table; a quantity row holds f(1), f(2), f(3).
const Row kRows[] = {
    {"WAMIT-TO-DIM", "ADDED-MASS", {[](const P& p) { return p.rho * p.s * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "ADDED-DAMP", {[](const P& p) { return p.rho * p.w * p.s * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "RESTORING", {[](const P& p) { return p.rho * p.g * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "FORCE", {[](const P& p) { return p.rho * p.g * p.A * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "PRESSURE", {[](const P& p) { return p.rho * p.g * p.A; }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "MOTION", {[](const P& p) { return p.A; }, [](const P& p) { return p.A / p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "VELOCITY", {[](const P& p) { return p.g * p.A / (p.s * p.w); }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "DRIFT", {[](const P& p) { return p.rho * p.g * p.s * p.A * p.A; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "FORCE2", {[](const P& p) { return p.rho * p.g * p.s * p.A * p.A; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "MOTION2", {[](const P& p) { return p.A * p.A / p.s; }, [](const P& p) { return p.f1 / p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "PRESS2", {[](const P& p) { return p.rho * p.g * p.A * p.A / p.s; }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "ELEV2", {[](const P& p) { return p.A * p.A / p.s; }, nullptr, nullptr}},

    {"WAMIT-TO-ULVEX", "ADDED-MASS", {[](const P& p) { return p.s * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "ADDED-DAMP", {[](const P& p) { return p.w * std::sqrt(p.L / p.g) * p.s * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "RESTORING", {[](const P& p) { return p.L * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "FORCE", {[](const P& p) { return p.L * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "PRESSURE", {[](const P&) { return 1.0f; }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "MOTION", {[](const P&) { return 1.0f; }, [](const P& p) { return 1.0f / p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "VELOCITY", {[](const P& p) { return std::sqrt(p.g * p.L) / (p.w * p.s); }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "DRIFT", {[](const P& p) { return p.r; }, [](const P& p) { return p.r * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "FORCE2", {[](const P& p) { return p.r; }, [](const P& p) { return p.r * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "MOTION2", {[](const P& p) { return 1.0f / p.r; }, [](const P& p) { return 1.0f / (p.r * p.r); }, nullptr}},
    {"WAMIT-TO-ULVEX", "PRESS2", {[](const P& p) { return 1.0f / p.r; }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "ELEV2", {[](const P& p) { return 1.0f / p.r; }, nullptr, nullptr}},

    {"DIM-TO-ULVEX", "ADDED-MASS", {[](const P& p) { return 1.0f / (p.rho * p.V); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "ADDED-DAMP", {[](const P& p) { return 1.0f / (p.rho * p.V * std::sqrt(p.g / p.L)); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "RESTORING", {[](const P& p) { return p.L / (p.rho * p.V * p.g); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "FORCE", {[](const P& p) { return p.L / (p.rho * p.V * p.g * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "PRESSURE", {[](const P& p) { return 1.0f / (p.rho * p.g * p.A); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "MOTION", {[](const P& p) { return 1.0f / p.A; }, [](const P& p) { return p.L / p.A; }, nullptr}},
    {"DIM-TO-ULVEX", "VELOCITY", {[](const P& p) { return 1.0f / (p.A * std::sqrt(p.g / p.L)); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "DRIFT", {[](const P& p) { return 1.0f / (p.rho * p.g * p.L * p.A * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "FORCE2", {[](const P& p) { return 1.0f / (p.rho * p.g * p.L * p.A * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "MOTION2", {[](const P& p) { return p.L / (p.A * p.A); }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "PRESS2", {[](const P& p) { return p.L / (p.rho * p.g * p.A * p.A); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "ELEV2", {[](const P& p) { return p.L / (p.A * p.A); }, nullptr, nullptr}},

    {"ULVEX-TO-DIM", "ADDED-MASS", {[](const P& p) { return p.rho * p.V; }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "ADDED-DAMP", {[](const P& p) { return p.rho * p.V * std::sqrt(p.g / p.L); }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "RESTORING", {[](const P& p) { return p.rho * p.V * p.g / p.L; }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "FORCE", {[](const P& p) { return p.rho * p.V * p.g * p.A / p.L; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "PRESSURE", {[](const P& p) { return p.rho * p.g * p.A; }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "MOTION", {[](const P& p) { return p.A; }, [](const P& p) { return p.A / p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "VELOCITY", {[](const P& p) { return p.A * std::sqrt(p.g / p.L); }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "DRIFT", {[](const P& p) { return p.rho * p.g * p.L * p.A * p.A; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "FORCE2", {[](const P& p) { return p.rho * p.g * p.L * p.A * p.A; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "MOTION2", {[](const P& p) { return p.A * p.A / p.L; }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "PRESS2", {[](const P& p) { return p.rho * p.g * p.A * p.A / p.L; }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "ELEV2", {[](const P& p) { return p.A * p.A / p.L; }, nullptr, nullptr}},
};

// The name blank-padded (or cut) to 16 characters.
std::string Pad16(std::string_view text) {
    // Padding lets a name match whether or not the caller fills it with trailing blanks. Names
    // that differ only after the 16th character would count as the same, so table names have to be
    // distinct within that length.
    std::string s(text.substr(0, 16));
    s.resize(16, ' ');
    return s;
}

// The list in ascending order with the positions of its values.
void SortList(const std::vector<float>& list, State::Sorted& sorted) {
    const std::size_t n = list.size();
    sorted.positions.resize(n);
    // Positions count from 1, since 0 is the answer for no match.
    for (std::size_t k = 0; k < n; ++k) sorted.positions[k] = static_cast<std::int32_t>(k + 1);
    // The positions are sorted and the list itself is left alone, because its order decides the
    // reference numbers. Being stable, the sort keeps equal values in list order.
    std::stable_sort(sorted.positions.begin(), sorted.positions.end(), [&](std::int32_t a, std::int32_t b) {
        return list[static_cast<std::size_t>(a - 1)] < list[static_cast<std::size_t>(b - 1)];
    });
    sorted.values.resize(n);
    // For the list 0.9, 0.3, 0.6 the positions become 2, 3, 1 and the values 0.3, 0.6, 0.9.
    for (std::size_t k = 0; k < n; ++k) sorted.values[k] = list[static_cast<std::size_t>(sorted.positions[k] - 1)];
}

// The position (from 1) of the listed value nearest to x, when it lies closer than t
// (strictly); else 0. The list may be in any order: the search runs over its sorted copy.
std::int32_t Search(const State::Sorted& sorted, float x, float t) {
    const std::vector<float>& v = sorted.values;
    // The second test is true only for a NaN, which has no nearest value.
    if (v.empty() || !(x == x)) return 0;
    // The first value not below x; the nearest one is either this or the one before it. For 0.3,
    // 0.6, 0.9 and x = 0.65, k is 2, so 0.6 and 0.9 are compared at distances 0.05 and 0.25.
    const std::size_t k = static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
    // An index past the end stands for no candidate yet.
    std::size_t best = v.size();
    float distance = 0.0f;
    for (std::size_t c : {k - 1, k}) {   // the neighbours below and above x (k - 1 wraps when k is 0)
        if (c >= v.size()) continue;
        const float d = std::fabs(x - v[c]);
        // On equal distances the lower value is kept, as it is looked at first.
        if (best == v.size() || d < distance) {
            best = c;
            distance = d;
        }
    }
    // Gives the place in the unsorted list and not in the sorted copy, since reference numbers are
    // built from list order.
    return best < v.size() && distance < t ? sorted.positions[best] : 0;
}

// Rebuilds the sorted copies only after a change of the lists, so the many RWMTCH calls of one
// conversion share one sort. Code that changes the lists must set stale.
void Sort(State& s) {
    if (!s.stale) return;
    SortList(s.directions, s.sorted_directions);
    SortList(s.frequencies, s.sorted_frequencies);
    s.stale = false;
}

}  // namespace

State& S() { return state; }

// Looks at the file's last byte through a separate stream, so the position of the unit itself is
// not moved.
Lines::Lines(std::int32_t unit) : unit_(unit) {
    recio::Inquiry q;
    // When the inquiry fails the path stays empty, and the stream below does not open either.
    if (recio::inquire_unit(unit, q) == 0) path_ = q.name;
    // Whether the file ends with a line end: its last line is otherwise taken as possibly cut.
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    // Opened at the end, the stream's position is the file size. An empty file is left out because
    // it has no last byte to step back to.
    if (in && in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        ends_with_line_end_ = in.get() == '\n';
    }
}

// Puts out the one message for a bad line and hands back the error code, so that Read can return
// it directly. The text must hold one $ field for the line number.
int Lines::Refuse(std::string_view text) {
    MSGPUT(text);
    // The line counter is wider than the message field's integer, so it is held at the largest
    // value that fits.
    MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(line_, INT32_MAX)));
    std::string p = path_;
    p.resize(90, ' ');
    MSGPUT(p);
    MSGUSE(2);
    return recio::kInputConversionError;
}

// Returns 0 with the targets filled, the end-of-file code, or an error after its message has been
// put out. One line is always held ahead, so that the last line is known as such when it is
// decoded. On an error some targets may already be overwritten, so callers must not use them.
int Lines::Read(std::initializer_list<recio::InTarget> targets, std::size_t* count, std::size_t minimum) {
    // A minimum of 0, or one above the number of targets, means that every target must be filled.
    if (minimum == 0 || minimum > targets.size()) minimum = targets.size();
    // The first line is fetched on the first call; each later line is fetched while the one before
    // it is handled.
    if (!primed_) {
        ahead_status_ = recio::read_line(unit_, ahead_);
        primed_ = true;
    }
    for (;;) {
        if (ahead_status_ == recio::kEndOfFile) return recio::kEndOfFile;
        // Blank lines are counted too, so the number in a message is the line's real place in the
        // file.
        ++line_;
        if (ahead_status_ != 0) return Refuse("Line $$$$$$$$$$ cannot be read, in file:");
        const std::string text = std::move(ahead_);
        ahead_status_ = recio::read_line(unit_, ahead_);
        // Only the last line can be cut, and its values alone would not show it: 1.25E-01 cut to
        // 1.25 still reads as a number.
        const bool cut = ahead_status_ == recio::kEndOfFile && !ends_with_line_end_;
        // Tested before the cut test, so trailing blanks without a line end are passed over and
        // not refused.
        if (text.find_first_not_of(" \t\r\f\v") == std::string::npos) continue;
        if (cut) return Refuse("Line $$$$$$$$$$ has no line end (it may be cut short), in file:");
        // One target more than the line needs: a value (or any text) it takes is trailing junk.
        all_.assign(targets.begin(), targets.end());
        std::string rest;
        all_.emplace_back(rest, 1);
        std::size_t used = 0, taken = 0;
        const int st = recio::decode_list(std::span<const std::string>(&text, 1), all_, used, &taken);
        // The extra target is left out of the count, so callers never see more values than they
        // asked for.
        if (count) *count = std::min(taken, targets.size());
        if (st > 0) return Refuse("Line $$$$$$$$$$ does not read as the numbers it should hold, in file:");
        // The added text target was filled, which means that something stood after the last
        // expected value.
        if (taken > targets.size()) return Refuse("Line $$$$$$$$$$ holds more than the values it should, in file:");
        if (taken < minimum) return Refuse("Line $$$$$$$$$$ holds fewer values than it should, in file:");
        // Only the targets that this line filled are tested; those beyond taken still hold
        // whatever the caller put there.
        std::size_t k = 0;
        for (const recio::InTarget& t : targets) {
            if (k++ >= taken) break;
            const bool finite = t.kind == recio::InTarget::kReal     ? std::isfinite(*static_cast<float*>(t.p))
                                : t.kind == recio::InTarget::kDouble ? std::isfinite(*static_cast<double*>(t.p))
                                                                    : true;
            if (!finite) return Refuse("Line $$$$$$$$$$ holds a number that is not finite, in file:");
        }
        return 0;
    }
}

// Puts out the message only. The other form also sets the caller's status to -1.
void Aborted(std::string_view what) {
    MSGPUT("Error detected when transferring");
    MSGPUT(what);
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
}

void Aborted(std::string_view what, std::int32_t& status) {
    Aborted(what);
    status = -1;
}

// True for a number the caller can use as an index from 1 to the limit. The first number outside
// gives one warning, and later ones are passed over silently for as long as the guard lives.
bool ModeGuard::Use(std::int32_t number) {
    if (number >= 1 && number <= limit_) return true;
    if (!said_) {
        said_ = true;
        MSGPUT("Lines with a " + std::string(what_) + " number outside 1 to " + std::to_string(limit_) +
               " are passed over in file:");
        std::string p = lines_.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(1);
    }
    return false;
}

// True means the caller should skip the line. The test takes in every period that is not above 0,
// not just the marks -1 and 0, so a caller may divide by a period that gets through. The warning
// is given once per guard.
bool LimitGuard::Limit(float period) {
    if (period > 0.0f) return false;
    if (!said_) {
        said_ = true;
        MSGPUT("Lines with the period -1 or 0 (the infinite- and zero-frequency");
        MSGPUT("marks) are passed over in file:");
        std::string p = lines_.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(1);
    }
    return true;
}

}  // namespace wamit

using wamit::S;

// The caller may change the list through the reference, so the sorted copies are marked out of
// date beforehand. A reference kept beyond the next RWMTCH call no longer has this effect: call
// again before each change.
std::vector<float>& RwDirections() {
    S().stale = true;
    return S().directions;
}
// Marks both sorted copies out of date, under the same rule as RwDirections.
std::vector<float>& RwFrequencies() {
    S().stale = true;
    return S().frequencies;
}
// Puts back the starting values of the whole state: lists, sorted copies and scaling. RWDIMI has
// to be called again before RWDIMF.
void WamitResetForTests() { S() = wamit::State{}; }

// Only stores the values; RWDIMF works out the factors from them at each call. It may be called
// again at any time, and the last values hold.
void RWDIMI(float density, float length, float amplitude, float gravity, float volume) {
    wamit::State& s = S();
    s.density = density;
    s.length = length;
    s.amplitude = amplitude;
    s.gravity = gravity;
    s.volume = volume;
    s.initialised = 1.0f;
}

// Gives up to three factors for one conversion and quantity; f must have room for three values.
// Omega counts only for ADDED-DAMP and VELOCITY in the two conversions from WAMIT, and there
// VELOCITY divides by it, so it must not be 0.
void RWDIMF(std::string_view conversion, std::string_view quantity, float omega, float* f) {
    // This mark stays in place when the scaling is not set up or the pair of names is not in the
    // table. The second case gives no message, so callers have to look at it.
    f[0] = -999999.0f;
    const wamit::State& s = S();
    if (s.initialised == 0.0f) {
        MSGPUT("The ULVEX-WAMIT scaling sub-system");
        MSGPUT("has not been properly initialised.");
        MSGPUT("Include the entry RWDIMI prior to ");
        MSGPUT("this entry point (RWDIMF)");
        MSGUSE(2);
        return;
    }
    const std::string c = wamit::Pad16(conversion), q = wamit::Pad16(quantity);
    for (const wamit::Row& row : wamit::kRows) {
        if (wamit::Pad16(row.conversion) != c || wamit::Pad16(row.quantity) != q) continue;
        constexpr float kUnit = 1.0f;
        // The values follow the order of the fields in P. The unit length is 1, so r is 1 / L:
        // 0.01 for a length of 100.
        wamit::P p{s.density, s.length, s.amplitude, s.gravity, s.volume, kUnit, kUnit / s.length, omega, 0.0f, 0.0f};
        // With density 1025, gravity 9.81 and amplitude 1, FORCE in WAMIT-TO-DIM gives 1025 * 9.81
        // = 10055.25. With L = 100 and V = 1, WAMIT-TO-ULVEX gives 100 for the first factor and
        // 100 * 0.01 = 1 for the second.
        f[0] = row.f[0](p);
        p.f1 = f[0];
        if (row.f[1]) f[1] = row.f[1](p);
        p.f2 = f[1];
        if (row.f[2]) f[2] = row.f[2](p);
        return;
    }
}

// Turns a direction in radians and a frequency into the number RWRREF gave that pair. Mode 2
// matches the frequency alone and answers with its number under the first direction. A failed
// match gives a message, reference 0 and status -1.
void RWMTCH(std::int32_t mode, float direction, float omega, std::int32_t& reference,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status) {
    wamit::State& s = S();
    // Has to come first, as both searches below run on the sorted copies.
    wamit::Sort(s);
    status = 0;
    reference = 0;
    const std::int32_t nd = static_cast<std::int32_t>(s.directions.size());
    const std::int32_t nf = static_cast<std::int32_t>(s.frequencies.size());
    // Column j of direction i; the limit slots NF + 1 and NF + 2 follow the whole table.
    auto number = [&](std::int32_t i, std::int32_t j) { return j > nf ? nd * nf + (j - nf) : (i - 1) * nf + j; };
    if (mode == 2) {
        std::int32_t j = 0;
        // Frequencies below the tolerance are limits and are not searched for. With a tolerance of
        // 0.01, an omega of 0.005 takes slot nf + 1 and an omega of -1 takes slot nf + 2.
        if (frequency_tolerance < 0.0f) j = nf + 2;
        else if (omega < frequency_tolerance) j = omega >= 0.0f ? nf + 1 : nf + 2;
        else j = wamit::Search(s.sorted_frequencies, omega, frequency_tolerance);
        // Without directions the table is empty, and a limit slot would get a number although
        // there is nothing for it to follow; that counts as no match too.
        if (j == 0 || (j > nf && nd < 1)) {
            MSGPUT("Error detected when matching frequencies. No");
            MSGPUT("match found for wave frequency: $$$$$$G$$$");
            MSGFRE(omega);
            MSGUSE(2);
            status = -1;
            return;
        }
        reference = number(1, j);
        return;
    }
    // The tolerance comes in degrees and the list is in radians, so it is scaled by pi / 180: 2
    // degrees become about 0.0349.
    const std::int32_t i = wamit::Search(s.sorted_directions, direction, direction_tolerance * 0.017453292f);
    std::int32_t j = 0;
    // The frequency is looked up only once the direction has matched, so j stays 0 as well when
    // the direction fails.
    if (i > 0) {
        if (omega >= frequency_tolerance) j = wamit::Search(s.sorted_frequencies, omega, frequency_tolerance);
        else j = omega >= 0.0f ? nf + 1 : nf + 2;
    }
    if (i == 0 || j == 0) {
        MSGPUT("Error detected when matching directions and");
        MSGPUT("frequencies. No match found for direction:");
        MSGPUT("$$$$$$G$$$ and frequency: $$$$$$G$$$");
        MSGFRE(direction);
        MSGFRE(omega);
        MSGUSE(2);
        status = -1;
        return;
    }
    // With 3 directions and 20 frequencies, direction 2 and frequency 3 give 23. The limit slots
    // give 61 and 62 whatever the direction, so all directions share them.
    reference = number(i, j);
}

}  // namespace quillane
