// statistics/derived/usrrva.cpp: a response variable typed in by the user (USRRVA): the rows
// read from the data buffer, ordered, cut into data sets per Froude number and direction and
// stored, each direction registered; and the run sort it uses (SRTRUN).
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/dalib/dalib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using namespace dv;

// Longest column XSGRVC is asked for; the column buffers are given this size before the read, and
// the returned count is clamped to it.
constexpr std::int32_t kMostRows = 21600;
// Directions closer than this count as the same, both when the rows are ordered and when the sets
// are cut; the cut applies it to Froude numbers as well.
constexpr float kCut = 0.01f;
constexpr std::int32_t kMaxFrequencies = 1001;   // the values RSTRDG reads of a transfer function

// Parallel columns: entry k of the five vectors makes up row k, so a reordering has to reach each
// of them. After a read the vectors can be longer than n, and just the first n entries are rows.
struct Rows {
    std::int32_t n = 0;
    std::vector<float> fr, dir, w, re, im;
};

// Reads the columns in order; the last read gives the number of rows, and every column read
// before it must hold that many. false: status 1 (and the message for a short column).
bool ReadColumns(std::initializer_list<const char*> keys, std::initializer_list<std::vector<float>*> columns,
                 std::int32_t& n) {
    std::vector<std::int32_t> counts;
    auto column = columns.begin();
    for (const char* key : keys) {
        std::vector<float>& v = **column++;
        v.assign(kMostRows, 0.0f);
        std::int32_t count = 0, st = 0;
        XSGRVC(key, v.data(), kMostRows, count, st);
        // Status 1 becomes a count of 0 and goes on to the length check below; another nonzero
        // status ends the read without a message.
        if (st == 1) count = 0;   // an empty column has no entry
        else if (st != 0) return false;
        counts.push_back(std::clamp(count, 0, kMostRows));
    }
    n = counts.back();
    std::size_t i = 0;
    for (const char* key : keys) {
        // A column longer than n passes and its surplus is ignored: with 40 values in the last
        // column, a column of 45 is used up to its 40th value, while one of 38 refuses the
        // variable.
        if (counts[i] < n) {
            MSGPUT("Column $$$$$$ holds $$$$$ values, fewer than the $$$$$ rows given");
            MSGFTX(key);
            MSGFIN(counts[i]);
            MSGFIN(n);
            MSGPUT("The variable is not stored");
            MSGUSE(2);
            return false;
        }
        ++i;
    }
    return true;
}

// Reorders v by the permutation (from 1) of the first n entries.
void Permute(std::vector<float>& v, const std::int32_t* perm, std::int32_t n, std::size_t offset = 0) {
    // The copy is needed because entries are overwritten while later ones still have to be read.
    // perm counts from 1 relative to offset: {3, 1, 2} turns a, b, c into c, a, b.
    std::vector<float> copy(v.begin() + static_cast<std::ptrdiff_t>(offset),
                            v.begin() + static_cast<std::ptrdiff_t>(offset) + n);
    for (std::int32_t k = 0; k < n; ++k) v[offset + static_cast<std::size_t>(k)] = copy[static_cast<std::size_t>(perm[k] - 1)];
}

// Puts rows of the same Froude number and direction next to each other, which the set cutting in
// USRRVA relies on. EFSRTG takes three columns, so the columns left over follow through perm: im
// alone at zero speed, re and im with speed.
void Order(bool speed, Rows& r) {
    const std::int32_t n = r.n;
    std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
    if (!speed) {
        EFSRTG(1, kCut, n, r.dir.data(), r.w.data(), r.re.data(), perm.data());
        Permute(r.im, perm.data(), n);
        return;
    }
    EFSRTG(1, 0.0001f, n, r.fr.data(), r.dir.data(), r.w.data(), perm.data());
    Permute(r.re, perm.data(), n);
    Permute(r.im, perm.data(), n);
    std::int32_t first = 0;
    // Within each run of equal Froude number, SRTRUN orders the frequencies of each direction, and
    // perm is reused with positions counted from the start of the run. Permute therefore needs the
    // offset, or it would shuffle rows of the first Froude number.
    while (first < n) {
        std::int32_t end = first + 1;
        while (end < n && std::fabs(r.fr[static_cast<std::size_t>(end)] - r.fr[static_cast<std::size_t>(end - 1)]) <= 0.0001f)
            ++end;
        const std::size_t at = static_cast<std::size_t>(first);
        SRTRUN(1, kCut, end - first, r.dir.data() + at, r.w.data() + at, perm.data());
        Permute(r.re, perm.data(), end - first, at);
        Permute(r.im, perm.data(), end - first, at);
        first = end;
    }
}

}  // namespace

// Sorts second inside each run of neighbouring keys that differ by at most tol, upwards for order
// 1 and downwards otherwise. The keys stay put, so equal keys must already be adjacent. With keys
// 0, 0, 0, 90 and second 0.8, 0.4, 0.6, 0.5, order 1 gives 0.4, 0.6, 0.8, 0.5 and perm 2, 3, 1, 4.
void SRTRUN(std::int32_t order, float tol, std::int32_t n, const float* keys, float* second,
            std::int32_t* perm) {
    // Filled before the early return, so that a run of one row still gives the caller a valid
    // permutation.
    for (std::int32_t k = 0; k < n; ++k) perm[k] = k + 1;
    if (n < 2) return;
    std::int32_t first = 0;
    while (first < n) {
        // Neighbours are compared, not the first key of the run: 0, 0.008 and 0.016 form one run
        // at tolerance 0.01.
        std::int32_t end = first + 1;
        while (end < n && std::fabs(keys[end] - keys[end - 1]) <= tol) ++end;
        for (std::int32_t i = first; i < end - 1; ++i)
            for (std::int32_t j = i + 1; j < end; ++j) {
                const bool swap = order == 1 ? second[i] > second[j] : second[i] < second[j];
                if (swap) {
                    std::swap(second[i], second[j]);
                    std::swap(perm[i], perm[j]);
                }
            }
        first = end;
    }
}

void USRRVA(std::string_view name, std::string_view description, float depth,
            std::string_view speed_option, std::int32_t& status) {
    status = 0;
    Control control;
    control.complex_flag = 1;
    control.depth = depth;
    control.Describe(description, kFrequencyLabel);
    const std::string choices[2] = {Padded("Zero-speed", 20), Padded("Speed-included", 20)};
    // Just a match with the second choice selects the speed columns; another result takes the
    // zero-speed path.
    const bool speed = TXTMCH(speed_option, choices, 2) == 2;

    // Static, so the large buffers are kept between calls; their contents are refilled on each
    // call before use.
    static Rows rows;
    if (speed) {
        if (!ReadColumns({"SFronu", "SUDir", "SUFreq", "SReal", "SImag"},
                         {&rows.fr, &rows.dir, &rows.w, &rows.re, &rows.im}, rows.n))
            return void(status = 1);
    } else {
        if (!ReadColumns({"UDir", "UFreq", "Real", "Imag"}, {&rows.dir, &rows.w, &rows.re, &rows.im}, rows.n))
            return void(status = 1);
        // Without speed the rows share Froude number 0, so the cutting below works the same way
        // for both options.
        rows.fr.assign(static_cast<std::size_t>(rows.n), 0.0f);
    }
    if (rows.n < 1) {
        Tell(2, {"No values for a user specifed response", "variable given. The variable is not stored"});
        return void(status = 1);
    }
    if (!PartsStorable("Response variable", name, rows.n, rows.re.data(), rows.im.data())) return void(status = 1);
    Order(speed, rows);

    // The data sets: runs of rows within 0.01 of the Froude number and direction of their first.
    struct Set {
        std::int32_t first, end;
        float froude, direction;
    };
    std::vector<Set> sets;
    // Start values far from ordinary input, so the first row opens both a new Froude number and a
    // new direction.
    float froude = -500.0f, direction = -400.0f;
    std::int32_t froudes = 0;
    std::int32_t i = 0;
    while (i < rows.n) {
        const std::size_t at = static_cast<std::size_t>(i);
        const bool new_froude = std::fabs(rows.fr[at] - froude) > kCut;
        const bool new_direction = std::fabs(rows.dir[at] - direction) > kCut;
        if (!new_froude && !new_direction) {   // only the first row can be here: no set before it
            ++i;
            continue;
        }
        // A change of either value opens a set. Rows (0, 0), (0, 0), (0, 90), (0.2, 90) give the
        // sets 0 to 2, 2 to 3 and 3 to 4, end excluded, and froudes becomes 2; the last set opens
        // although its direction is unchanged.
        if (new_froude) {
            ++froudes;
            froude = rows.fr[at];
        }
        if (new_direction) direction = rows.dir[at];
        std::int32_t end = i + 1;
        while (end < rows.n && std::fabs(rows.fr[static_cast<std::size_t>(end)] - froude) <= kCut &&
               std::fabs(rows.dir[static_cast<std::size_t>(end)] - direction) <= kCut)
            ++end;
        sets.push_back({i, end, froude, direction});
        i = end;
    }
    // A transfer function holds at most kMaxFrequencies values: a longer set would be read back cut.
    for (const Set& set : sets) {
        // Checked for all sets before PutControl, so a set that is too long refuses the variable
        // while nothing is stored: 1001 rows pass, 1002 do not.
        if (set.end - set.first <= kMaxFrequencies) continue;
        MSGPUT("The values of direction $$$$$$F$$ and Froude number $$$$$F$$$$ hold");
        MSGPUT("$$$$$$$$$$ frequencies, more than the 1001 a transfer function can hold.");
        MSGPUT("The variable is not stored");
        MSGFRE(set.direction);
        MSGFRE(set.froude);
        MSGFIN(set.end - set.first);
        MSGUSE(2);
        return void(status = 1);
    }

    control.type = Padded(speed ? "RES-VAR-USER-FWS" : "RES-VAR-USER", 16);
    if (!PutControl(false, name, control)) status = 1;
    std::vector<float> added;
    for (const Set& set : sets) {
        const std::size_t at = static_cast<std::size_t>(set.first);
        std::int32_t count = set.end - set.first, st = 0;
        RSTRDP(name, set.direction, set.froude, count, rows.w.data() + at, rows.re.data() + at, rows.im.data() + at, st);
        bool created = false;
        // A direction is registered after its data set has been stored without error. It can recur
        // under several Froude numbers, hence the search that keeps it once in the message list.
        if (st == 0) RSFWDN(set.direction, created, st);
        if (created && std::find(added.begin(), added.end(), set.direction) == added.end())
            added.push_back(set.direction);
        if (st != 0) status = 1;
    }
    RsSayNewDirections(std::move(added));
    if (speed) {
        // The number of Froude numbers counted during the cutting goes to the directory entered at
        // this moment.
        std::int32_t directory = 0, st = 0;
        PCDIRG(directory);
        DAPUIA("FORWARD SPEED", 1, &froudes, directory, st);
        if (st != 0) status = 1;
    }
}

}  // namespace quillane
