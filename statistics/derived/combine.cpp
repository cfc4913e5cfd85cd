// statistics/derived/combine.cpp: new variables made from stored ones: the first and second
// time derivatives (DR1RVA, DR2RVA) and weighted sums of first-order (CMBRVA) and second-order
// (CMBRV2) variables. A combination is summed in memory and stored once per pair.
#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using namespace dv;

// The twin derivatives: order 1 multiplies by i we, order 2 by -we^2.
void Derivative(int order, std::string_view name, std::string_view description, std::string_view source,
                std::int32_t& status) {
    status = 0;
    Control control;
    if (!GetControl(false, source, control)) return void(status = 1);
    static Lists lists;
    if (!ReadLists(source, lists)) return void(status = 1);
    // Every pair is read first, then the new control record put and the pairs stored: reads and
    // stores of two records interleaved cost the result store far more than each in one run, and
    // the pairs are found through the index the list was read from, which no store has changed
    // yet. The data sets are kept from call to call: memory fresh from the system costs a page
    // fault at each first touch.
    const std::size_t nd = static_cast<std::size_t>(lists.ndir);
    // Pair p stands for direction p % nd and Froude number p / nd, so directions run fastest: with
    // 3 directions, p = 7 is direction index 1 at Froude index 2.
    const std::size_t pairs = nd * static_cast<std::size_t>(lists.nfr);
    static std::vector<DataSet> sets;
    // The vector only grows, so after a larger earlier call it still holds that call's data beyond
    // the pairs used now, and also where a read fails. The read flags, fresh on each call, keep
    // such leftovers from being stored.
    if (sets.size() < pairs) sets.resize(pairs);
    std::vector<char> read(pairs, 0);
    for (std::size_t p = 0; p < pairs; ++p) {
        if (Read(source, lists.dir[p % nd], lists.fr[p / nd], sets[p])) read[p] = 1;
        else status = 1;
    }
    // The source's control record serves as the template for the new variable; its type,
    // description and label are replaced before it is put under the new name.
    control.type = Padded(order == 1 ? "RES-VAR-FIR-DER" : "RES-VAR-SEC-DER", 16);
    control.Describe(description, order == 1 ? "Angular frequency (rad/s)" : kFrequencyLabel);
    if (!PutControl(false, name, control)) status = 1;
    const EncounterScope encounter;   // the settings of ENCFRQ, read once for every pair
    std::vector<float> we(kGrid);
    for (std::size_t p = 0; p < pairs; ++p) {
        if (!read[p]) continue;
        DataSet& d = sets[p];
        const float dir = lists.dir[p % nd], fr = lists.fr[p / nd];
        // ENCFRQ works in place, so it gets a copy: d.w must keep the source's own frequencies
        // because d is stored again with them. The factor 0.7853982 / 45 is pi / 180, turning a
        // direction of 90 degrees into about 1.5708 radians.
        std::copy(d.w.begin(), d.w.begin() + d.n, we.begin());
        ENCFRQ(d.n, fr, dir * 0.7853982f / 45.0f, we.data());
        for (std::int32_t j = 0; j < d.n; ++j) {
            const std::size_t k = static_cast<std::size_t>(j);
            // Both parts are taken out before either is overwritten, since the first derivative
            // swaps them: i e (re + i im) = -e im + i e re. With e = 2, re = 3, im = 4 the first
            // order gives -8 and 6, the second -12 and -16.
            const float e = we[k], re = d.re[k], im = d.im[k];
            if (order == 1) {
                d.re[k] = -e * im;
                d.im[k] = e * re;
            } else {
                d.re[k] = -(e * e) * re;
                d.im[k] = -(e * e) * im;
            }
        }
        if (!Store(name, dir, fr, d)) status = 1;
    }
}

// Shared by both combinations. The values must be supplied in the order in which the $ fields
// appear in the lines.
void WarnDirections(std::int32_t n, std::string_view variable, std::int32_t first_n) {
    MSGPUT("Number of wave direction: $$$ for variable $$$$$$$$");
    MSGFIN(n);
    MSGFTX(Padded(variable, 8));
    MSGPUT("is different from the rest of variables: $$$");
    MSGFIN(first_n);
    MSGPUT("The variable is not included in the combination");
    MSGUSE(2);
}

// True when every value of the list lies within tol of one of the reference list.
bool SameValues(const float* list, std::int32_t n, const float* reference, std::int32_t nref, float tol) {
    // The test runs one way only and does not compare the counts; the callers compare those
    // themselves. The order of the values is free, which is why the combinations look up each
    // index with Find afterwards.
    for (std::int32_t i = 0; i < n; ++i)
        if (Find(list[i], reference, nref, tol) < 0) return false;
    return true;
}

// The running sum of one pair: absent until the first variable's values were read for it.
struct Sum {
    bool present = false;
    DataSet data;
};

}  // namespace

void DR1RVA(std::string_view name, std::string_view description, std::string_view source,
            std::int32_t& status) {
    Derivative(1, name, description, source, status);
}
void DR2RVA(std::string_view name, std::string_view description, std::string_view source,
            std::int32_t& status) {
    Derivative(2, name, description, source, status);
}

// The first variable fixes the grid of directions and Froude numbers and supplies the control
// record; the others are added onto it. names and factors must both hold count entries. A status
// of 1 does not mean that nothing was stored: once the first list has been read, the control
// record and the sums that exist are still written.
void CMBRVA(std::string_view name, std::string_view description, const std::string* names,
            const float* factors, std::int32_t count, std::int32_t& status) {
    status = 0;
    if (count < 1) return void(status = 1);
    Control control;
    if (!GetControl(false, names[0], control)) return void(status = 1);
    static Lists first;
    if (!ReadLists(names[0], first)) return void(status = 1);
    control.type = Padded("RES-VAR-GENERAL", 16);
    control.Describe(description, kFrequencyLabel);

    // Sums by (Froude number, direction) of the first variable, stored in that order at the end,
    // after the new control record: until then no store changes the index a variable's list was
    // read from, and its pairs are found through it. The sums are kept from call to call, as the
    // derivatives' data sets are.
    const std::size_t nd = static_cast<std::size_t>(first.ndir);
    const std::size_t pairs = nd * static_cast<std::size_t>(first.nfr);
    static std::vector<Sum> sums;
    if (sums.size() < pairs) sums.resize(pairs);
    // Sums kept from an earlier call may still be marked present, so the flags of the pairs in use
    // are cleared before any reading. Otherwise a failed read would leave an old sum to be stored
    // under the new name.
    for (std::size_t p = 0; p < pairs; ++p) sums[p].present = false;
    auto flush = [&] {
        for (std::int32_t jf = 0; jf < first.nfr; ++jf)
            for (std::int32_t id = 0; id < first.ndir; ++id) {
                const Sum& s = sums[static_cast<std::size_t>(jf) * nd + static_cast<std::size_t>(id)];
                if (s.present && !Store(name, first.dir[static_cast<std::size_t>(id)],
                                        first.fr[static_cast<std::size_t>(jf)], s.data))
                    status = 1;
            }
    };
    for (std::int32_t jf = 0; jf < first.nfr; ++jf)
        for (std::int32_t id = 0; id < first.ndir; ++id) {
            Sum& s = sums[static_cast<std::size_t>(jf) * nd + static_cast<std::size_t>(id)];
            if (!Read(names[0], first.dir[static_cast<std::size_t>(id)], first.fr[static_cast<std::size_t>(jf)], s.data)) {
                status = 1;
                continue;
            }
            s.present = true;
            // The first factor is applied in place, so the pair's data set itself becomes the
            // running sum and keeps the frequencies of the first variable.
            for (std::int32_t j = 0; j < s.data.n; ++j) {
                s.data.re[static_cast<std::size_t>(j)] *= factors[0];
                s.data.im[static_cast<std::size_t>(j)] *= factors[0];
            }
        }

    const Tolerances tol = ReadTolerances();
    static Lists lists;
    static DataSet d;
    for (std::int32_t v = 1; v < count; ++v) {
        if (!ReadLists(names[v], lists)) {
            status = 1;
            // Leaving the loop still reaches the control record and the flush below, so the
            // variables summed so far are stored, with status 1.
            break;
        }
        // The Froude values are compared here only when their counts agree; a differing count
        // falls through to the next test, which has its own message. A variable left out by either
        // test does not change status.
        if (lists.ndir != first.ndir ||
            !SameValues(lists.dir.data(), lists.ndir, first.dir.data(), first.ndir, tol.direction) ||
            (lists.nfr == first.nfr &&
             !SameValues(lists.fr.data(), lists.nfr, first.fr.data(), first.nfr, tol.froude))) {
            WarnDirections(lists.ndir, names[v], first.ndir);
            continue;
        }
        if (lists.nfr != first.nfr) {
            MSGPUT("Number of Froude numbers: $$$ for variable $$$$$$$$");
            MSGFIN(lists.nfr);
            MSGFTX(Padded(names[v], 8));
            MSGPUT("is different from the rest of variables: $$$");
            MSGFIN(first.nfr);
            MSGPUT("The variable is not included in the combination");
            MSGUSE(2);
            continue;
        }
        for (std::int32_t jf = 0; jf < lists.nfr; ++jf)
            for (std::int32_t id = 0; id < lists.ndir; ++id) {
                const float dir = lists.dir[static_cast<std::size_t>(id)], fr = lists.fr[static_cast<std::size_t>(jf)];
                // Neither index can be negative, because SameValues has just found every value
                // with the same lists and tolerances. The lists may differ in order: if the first
                // has 0, 45, 90 and this one 90, 0, 45, then its first direction goes to index 2.
                const std::int32_t fd = Find(dir, first.dir.data(), first.ndir, tol.direction);
                const std::int32_t ff = Find(fr, first.fr.data(), first.nfr, tol.froude);
                Sum& s = sums[static_cast<std::size_t>(ff) * nd + static_cast<std::size_t>(fd)];
                // A pair the first variable lacks is not even read. When the read itself fails,
                // the pair keeps the sum it had, without this variable, and the remaining pairs go
                // on.
                if (!s.present || !Read(names[v], dir, fr, d)) {
                    status = 1;
                    continue;
                }
                // The values are added index by index, so the frequency counts must agree. Only
                // this pair goes without the variable; its other pairs are still added.
                if (d.n != s.data.n) {
                    MSGPUT("Number of Frequencies: $$$ for variable $$$$$$$$");
                    MSGFIN(d.n);
                    MSGFTX(Padded(names[v], 8));
                    MSGPUT("wave direction: $$$.$$ and Froude number: $$.$$$$$");
                    MSGFRE(dir);
                    MSGFRE(fr);
                    MSGPUT("is different from the rest of variables: $$$");
                    MSGFIN(s.data.n);
                    MSGPUT("The variable is not included in the combination");
                    MSGUSE(2);
                    continue;
                }
                const float f = factors[v];
                for (std::int32_t j = 0; j < d.n; ++j) {
                    s.data.re[static_cast<std::size_t>(j)] += f * d.re[static_cast<std::size_t>(j)];
                    s.data.im[static_cast<std::size_t>(j)] += f * d.im[static_cast<std::size_t>(j)];
                }
            }
    }
    if (!PutControl(false, name, control)) status = 1;
    flush();
}

// kind is the order found by RVORDL: 2 for difference and 3 for sum frequencies. Any other kind
// keeps the type of the first variable's control record.
void CMBRV2(std::string_view name, std::string_view description, const std::string* names,
            const float* factors, std::int32_t count, std::int32_t kind, std::int32_t& status) {
    status = 0;
    if (count < 1) return void(status = 1);
    Control control;
    if (!GetControl(true, names[0], control)) return void(status = 1);
    std::vector<float> dirs(kPairs), other(kPairs);
    std::int32_t ndir = 0, st = 0;
    RS2TCL(names[0], ndir, dirs, st);
    if (st != 0) return void(status = 1);
    // The direction arrays hold kPairs values, so the reported count is limited to that before it
    // is used as an index bound.
    ndir = std::clamp(ndir, 0, kPairs);
    if (kind == 2) control.type = Padded("QTF-DIF-GENERAL", 16);
    else if (kind == 3) control.type = Padded("QTF-SUM-GENERAL", 16);
    control.Describe(description, kFrequencyLabel);
    // Here the control record is put before the data are read, unlike in CMBRVA, so each early
    // return further down needs only to flush the sums.
    if (!PutControl(true, name, control)) status = 1;

    // Running sums per ordered pair (a outer), the frequency pairs of the first read.
    const std::size_t nd = static_cast<std::size_t>(ndir);
    // Pair p is direction a = p / nd with direction b = p % nd, and (a, b) is kept apart from (b,
    // a): with 3 directions, p = 5 is a = 1, b = 2.
    std::vector<std::vector<float>> sre(nd * nd), sim(nd * nd);
    std::vector<char> present(nd * nd, 0);
    std::vector<float> f1(kGrid2), f2(kGrid2), re(kGrid2), im(kGrid2), held1, held2;
    // A negative count means that no pair has been read yet. The first successful read sets it and
    // fills held1 and held2, with which every sum is later stored.
    std::int32_t pairs = -1;
    // Stores just the pairs marked present, so it can be called at any point after a failure, even
    // before held1 and held2 have been filled.
    auto flush = [&] {
        for (std::size_t p = 0; p < nd * nd; ++p) {
            if (!present[p]) continue;
            std::int32_t n = pairs, s = 0;
            RS2TDP(name, dirs[p / nd], dirs[p % nd], 0.0f, n, held1.data(), held2.data(), sre[p].data(),
                   sim[p].data(), s);
            if (s != 0) status = 1;
        }
    };
    auto element_warning = [&](std::int32_t n, std::string_view variable, float a, float b) {
        MSGPUT("Number of elements: $$$ for variable $$$$$$$$");
        MSGFIN(n);
        MSGFTX(Padded(variable, 8));
        MSGPUT("wave direction1: $$$.$$ and direction2: $$.$$$$$");
        MSGFRE(a);
        MSGFRE(b);
        MSGPUT("is different from the rest of variables: $$$");
        MSGFIN(pairs);
        MSGPUT("The variable is not included in the combination");
        MSGUSE(2);
    };
    for (std::size_t p = 0; p < nd * nd; ++p) {
        std::int32_t n = 0;
        RS2TDG(names[0], dirs[p / nd], dirs[p % nd], 0.0f, n, f1.data(), f2.data(), re.data(), im.data(), st);
        if (st != 0) {
            status = 1;
            // The pairs already scaled are stored and the rest stay absent; no further variable is
            // added.
            return flush();
        }
        n = std::clamp(n, 0, kGrid2);
        if (pairs < 0) {
            pairs = n;
            held1.assign(f1.begin(), f1.begin() + n);
            held2.assign(f2.begin(), f2.begin() + n);
        } else if (n != pairs) {
            // The pair stays unmarked, so later variables skip it too and nothing is stored for
            // it.
            element_warning(n, names[0], dirs[p / nd], dirs[p % nd]);
            continue;
        }
        present[p] = 1;
        sre[p].resize(static_cast<std::size_t>(n));
        sim[p].resize(static_cast<std::size_t>(n));
        for (std::int32_t j = 0; j < n; ++j) {
            sre[p][static_cast<std::size_t>(j)] = factors[0] * re[static_cast<std::size_t>(j)];
            sim[p][static_cast<std::size_t>(j)] = factors[0] * im[static_cast<std::size_t>(j)];
        }
    }
    const float tol = ReadTolerances().direction;
    for (std::int32_t v = 1; v < count; ++v) {
        std::int32_t nother = 0;
        RS2TCL(names[v], nother, other, st);
        if (st != 0) {
            status = 1;
            // What has been summed up to here is stored with status 1, and the remaining variables
            // are not tried.
            return flush();
        }
        nother = std::clamp(nother, 0, kPairs);
        if (nother != ndir || !SameValues(other.data(), nother, dirs.data(), ndir, tol)) {
            WarnDirections(nother, names[v], ndir);
            continue;
        }
        for (std::int32_t a = 0; a < nother; ++a)
            for (std::int32_t b = 0; b < nother; ++b) {
                const float da = other[static_cast<std::size_t>(a)], db = other[static_cast<std::size_t>(b)];
                std::int32_t n = 0;
                RS2TDG(names[v], da, db, 0.0f, n, f1.data(), f2.data(), re.data(), im.data(), st);
                if (st != 0) {
                    status = 1;
                    // Pairs handled earlier in this loop already include this variable, while the
                    // later ones hold only the variables before it; all are stored as they stand.
                    return flush();
                }
                if (n != pairs) {
                    element_warning(n, names[v], da, db);
                    continue;
                }
                // Both lookups succeed because SameValues has passed with the same tolerance. For
                // directions 0 and 90 in the first variable, da = 90 and db = 0 give 1 * 2 + 0 =
                // 2, whatever the order in this variable's own list.
                const std::size_t p = static_cast<std::size_t>(Find(da, dirs.data(), ndir, tol)) * nd +
                                      static_cast<std::size_t>(Find(db, dirs.data(), ndir, tol));
                if (!present[p]) continue;   // the first variable left it out with its warning
                for (std::int32_t j = 0; j < n; ++j) {
                    sre[p][static_cast<std::size_t>(j)] += factors[v] * re[static_cast<std::size_t>(j)];
                    sim[p][static_cast<std::size_t>(j)] += factors[v] * im[static_cast<std::size_t>(j)];
                }
            }
    }
    flush();
}

}  // namespace quillane
