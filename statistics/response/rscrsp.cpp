// statistics/response/rscrsp.cpp: response spectra and co-spectra (RSCRSP): per Froude number,
// wave spectrum and main direction, the spectrum of one direction or the weighted sum over
// every direction (spreading, directional wave spectra), stored as numbered results.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using namespace rsp;

// Scratch shared by CoMoments and RSCRSP: each direction overwrites curve, and RSCRSP adds it into
// sum before the next one. comp holds four columns of kResponseGrid values each, so column c
// starts at c * kResponseGrid. As there is one instance, only one result can be in progress at a
// time.
struct Work {
    Grid grid;
    std::array<float, kResponseGrid> curve{}, sum{}, q1{}, q2{}, qc{}, r1{}, r2{}, we{};
    std::array<float, 4 * kResponseGrid> comp{};
    std::array<float, kResponseDirections> rad{}, weights{};
};
Work work;

// The co-spectrum moments of one direction: (NG, m0 co, correlation, m0 1, m0 2, 0, 0, 0, depth).
bool CoMoments(std::string_view name, const Transfer& a, const Transfer& b, std::int32_t kind,
               const FunctionRecord& spectrum, float froude, float heading, float depth, Moments& out) {
    Work& w = work;
    // The shorter of the two functions sets the length, and both are read against the frequencies
    // of a; b must therefore be tabulated on the same frequencies in the same order.
    const std::int32_t n = std::min(a.n, b.n);
    const Grid& g = w.grid;
    float* v = out.v;
    std::fill(v, v + 9, 0.0f);
    v[8] = depth;
    if (kind == kGammaKind) {
        // A refusal leaves all of out zero except the depth; the caller drops the whole main
        // direction then, so these zeros are not summed.
        if (!GammaFits(name, n)) return false;
        v[0] = static_cast<float>(n);
        for (std::int32_t i = 0; i < n; ++i) {
            w.q1[i] = a.re[i] * a.re[i] + a.im[i] * a.im[i];
            w.q2[i] = b.re[i] * b.re[i] + b.im[i] * b.im[i];
            // The product keeps the sign of the phase relation, while the two squares cannot be
            // negative. With re 1, im 2 for a and re 3, im 4 for b, q1 is 5, q2 is 25 and qc is
            // 1*3 + 2*4 = 11.
            w.qc[i] = a.re[i] * b.re[i] + a.im[i] * b.im[i];
        }
        // The co product goes first, so that m0[0] lands in slot 1 and the two variances in slots
        // 3 and 4, the same slots the branch with a grid fills.
        const float* qs[3] = {w.qc.data(), w.q1.data(), w.q2.data()};
        float m0[3] = {};
        for (int k = 0; k < 3; ++k) {
            float m[3] = {0.0f, 0.0f, 0.0f};
            int ierr = 0;
            SPMOMG(n, a.w.data(), qs[k], spectrum.par[1], spectrum.par[2], spectrum.par[4],
                   spectrum.par[5], m, ierr);
            m0[k] = m[0];
        }
        v[1] = m0[0];
        v[3] = m0[1];
        v[4] = m0[2];
    } else {
        v[0] = static_cast<float>(g.n);
        // Both functions are brought to the spectrum grid in one call, since the product below
        // needs them at the same frequencies; the columns of comp then hold the two parts of a
        // followed by the two parts of b.
        TFAMPL(n, g.n, 0, 0, kind, false, a.w.data(), g.w.data(), a.re.data(), a.im.data(),
               b.re.data(), b.im.data(), kResponseGrid, w.q1.data(), w.comp.data());
        const float* c = w.comp.data();
        // This curve is the co-spectrum that RSCRSP stores or sums, and its ordinates can be
        // negative. The two auto spectra made below serve only for the variances in slots 3 and 4.
        for (std::int32_t k = 0; k < g.n; ++k)
            w.curve[k] = (c[k] * c[2 * kResponseGrid + k] + c[kResponseGrid + k] * c[3 * kResponseGrid + k]) * g.s[k];
        TFAMPL(n, g.n, 0, 0, kind, true, a.w.data(), g.w.data(), b.re.data(), b.im.data(), nullptr,
               nullptr, 0, w.q2.data(), nullptr);
        RESSPC(n, a.w.data(), w.q1.data(), g.n, g.w.data(), g.s.data(), w.r1.data());
        RESSPC(n, a.w.data(), w.q2.data(), g.n, g.w.data(), g.s.data(), w.r2.data());
        // The encounter frequencies are made in a copy because ENCFRQ works in place: the grid may
        // be held for the next main direction, and its own frequencies are stored with the result.
        std::copy(g.w.begin(), g.w.begin() + g.n, w.we.begin());
        ENCFRQ(g.n, froude, heading, w.we.data());
        float m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
        // Only the zeroth moment of each curve is kept; the other outputs are overwritten by the
        // next call and then dropped.
        SPCINT(g.n, g.w.data(), w.we.data(), w.curve.data(), v[1], m1, m2, m4, hs, tz, eps);
        SPCINT(g.n, g.w.data(), w.we.data(), w.r1.data(), v[3], m1, m2, m4, hs, tz, eps);
        SPCINT(g.n, g.w.data(), w.we.data(), w.r2.data(), v[4], m1, m2, m4, hs, tz, eps);
    }
    // The floor avoids a division by zero when either response vanishes. For moments 11, 5 and 25
    // the correlation is 11 / sqrt(125), about 0.98; it is negative when the co moment is.
    v[2] = v[3] * v[4] > kMomentFloor ? v[1] / std::sqrt(v[3] * v[4]) : 0.0f;
    return true;
}

// Trapezoid shares of the circle over the directions (degrees), in list order; one direction
// takes the whole circle.
void TrapezoidWeights(std::int32_t n, const float* theta, float* weights) {
    // A single direction has no neighbour, and the general formula would read theta[1] past the
    // end of the list.
    if (n == 1) {
        weights[0] = 1.0f;
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Each direction gets half the arc between its neighbours, with 360 added where the list
        // wraps. For 0, 90, 180 and 270 the first is (90 + 360 - 270) / 720 = 0.25, as are the
        // others. The weights add up to 1, but the list must ascend within one turn for each to be
        // a true share; two directions get one half each.
        if (i == 0)
            weights[i] = (theta[1] + 360.0f - theta[n - 1]) / 720.0f;
        else if (i == n - 1)
            weights[i] = (theta[0] + 360.0f - theta[n - 2]) / 720.0f;
        else
            weights[i] = (theta[i + 1] - theta[i - 1]) / 720.0f;
    }
}

// The lists are compared position by position, not as sets, because RSCRSP uses one direction
// index and one Froude number for both variables.
bool CompatibleLists(const Lists& a, const Lists& b, const Tolerances& tol) {
    if (a.ndir != b.ndir || a.nfr != b.nfr) return false;
    for (std::int32_t i = 0; i < a.ndir; ++i)
        if (std::fabs(a.dir[i] - b.dir[i]) > tol.direction) return false;
    for (std::int32_t i = 0; i < a.nfr; ++i)
        if (std::fabs(a.fr[i] - b.fr[i]) > tol.froude) return false;
    return true;
}

// The transfer functions of one variable at one Froude number, by direction index, read once in
// a call. A read that fails is not kept, so a second attempt reports again.
class TransferCache {
public:
    // Must run before the first Get of each Froude number, since an entry is known by its
    // direction index alone and would otherwise be handed out for the wrong speed. The items only
    // grow in number; clearing the flags is what discards the old contents.
    void Reset(std::int32_t n) {
        if (items_.size() < static_cast<std::size_t>(n)) items_.resize(static_cast<std::size_t>(n));
        valid_.assign(static_cast<std::size_t>(n), 0);
    }
    // The index must lie below the count given to Reset. The pointer stays good until the next
    // Reset, as nothing here resizes the items, so one function can be held while others are read.
    const Transfer* Get(std::string_view name, std::int32_t index, float direction, float froude) {
        if (valid_[index] == 0) {
            if (!ReadTransfer(name, direction, froude, items_[index])) return nullptr;
            valid_[index] = 1;
        }
        return &items_[index];
    }

private:
    std::vector<Transfer> items_;
    std::vector<char> valid_;
};
// One cache per variable, because both use the same direction indices. They outlive the call, and
// the Reset at each Froude number keeps an earlier variable's functions from being used.
TransferCache cache1, cache2;

}  // namespace

// Works in three nested loops: Froude number, wave spectrum, main direction. Each innermost pass
// gathers one direction or a weighted sum over the list, then checks, numbers and stores it. A
// problem with one combination mostly sets status and moves on, while a full directory, a failed
// write or exhausted numbers end the call.
void RSCRSP(std::int32_t option, std::string_view name1, std::string_view name2,
            std::int32_t ndir, std::int32_t nspec, const float* directions,
            const std::string* spectra, std::string_view spreading, std::int32_t& status) {
    status = 0;
    const bool spread = !IsNone(spreading);
    if (option != 1 && option != 2) {
        MSGPUT("RSCRSP called with illegal IOPT:");
        MSGAIN(1, option);
        status = -1;
        return;
    }
    const bool co = option == 2;
    const std::string_view result_type = co ? "RES-SPC-CROSS" : "RES-SPC-AUTO";
    const std::int32_t label_kind = co ? 4 : 5;
    Counter counter;
    // Auto and co-spectra are numbered separately. The counter is raised in memory, so each way
    // out after a number has been taken has to write it back.
    counter.Read(co ? "MAX_CO_SPEC" : "MAX_RE_SPEC");
    const Tolerances tol = ReadTolerances();

    FunctionRecord spreading_rec;
    if (spread && !ReadFunction(spreading, spreading_rec)) {
        status = -1;
        return;
    }
    Variable var1, var2;
    if (!ReadVariable(name1, var1)) return void(status = -1);
    if (var1.drift()) return RefuseDrift();
    if (co) {
        if (!ReadVariable(name2, var2)) return void(status = -1);
        if (var2.drift()) return RefuseDrift();
    }
    const float depth = co ? var2.depth : var1.depth;
    std::int32_t st = 0;

    static Lists lists1, lists2;
    if (!ReadLists(name1, lists1)) return void(status = -1);
    const std::int32_t n = lists1.ndir;
    const std::int32_t expected = ExpectedHeadings(n, lists1.dir.data());
    if (co) {
        if (!ReadLists(name2, lists2)) return void(status = -1);
        if (!CompatibleLists(lists1, lists2, tol)) {
            MSGPUT("Directions and Froude numbers must be");
            MSGATX(1, "identical for the two response variables.");
            MSGATX(1, "Cannot create response co-spectrum from");
            MSGATX(1, Trim(name1));
            MSGATX(1, "and");
            MSGATX(1, Trim(name2));
            MSGUSE(2);
            return void(status = -1);
        }
    }
    Work& w = work;
    for (std::int32_t i = 0; i < n; ++i) w.rad[i] = lists1.dir[i] * kDegToRad;

    bool first = true;
    // Both counts are taken before anything is stored; a later difference shows that the trouble
    // arose during this call.
    const std::uint64_t full_before = DsDirectoryFullCount();
    const std::uint64_t writes_failed = DsWriteFailures();
    std::int32_t created = 0;
    std::int32_t requested = 0;
    // Directions the variable does not have are left out, as the main loop skips them too. With
    // three directions of which two match, four spectra and two Froude numbers, the count is 2 * 4
    // * 2 = 16.
    for (std::int32_t m = 0; m < ndir; ++m)
        if (EFTOLI(directions[m], lists1.dir.data(), n, tol.direction) > 0) ++requested;
    requested *= nspec * lists1.nfr;
    EncounterScope held;
    const Transfer *t1 = nullptr, *t2 = nullptr;
    // Points t1, and for a co-spectrum t2, at the same direction. After a false return the
    // pointers must not be used: t1 may be null, or t2 may be null beside a new t1.
    auto read_pair = [&](std::int32_t index, float direction, float froude) {
        t1 = cache1.Get(name1, index, direction, froude);
        if (t1 == nullptr) return false;
        if (!co) return true;
        t2 = cache2.Get(name2, index, direction, froude);
        return t2 != nullptr;
    };
    // The spectra whose range this call has named: each once, not once per direction.
    std::set<std::string, std::less<>> range_named;
    // What every result of the call is made from, kept with each: the variables and the spreading
    // function, and the wave spectrum of the result.
    const std::vector<std::string> made_from =
        StampsOf({name1, co ? name2 : std::string_view()}, {}, {std::string(spreading)});
    // The Froude number is outermost so that the caches serve all spectra and main directions at
    // that speed. With 12 directions, 12 main directions and 3 spread spectra, 12 successful reads
    // per variable replace 432.
    for (std::int32_t f = 0; f < lists1.nfr; ++f) {
        const float froude = lists1.fr[f];
        cache1.Reset(n);
        cache2.Reset(n);
        for (std::int32_t s = 0; s < nspec; ++s) {
            const std::string_view spectrum = Trim(spectra[s]).substr(0, 8);
            std::vector<std::string> stamps = made_from;
            stamps.push_back(RsStampLine(RsObject::kWaveSpectrum, spectrum));
            bool grid_held = false;   // the curve of a spectrum that is the same in every direction
            for (std::int32_t m = 0; m < ndir; ++m) {
                const float beta = directions[m];
                // EFTOLI counts positions from 1 and gives 0 for no match, so a missing direction
                // becomes -1 and is passed over without touching status.
                const std::int32_t main_index = EFTOLI(beta, lists1.dir.data(), n, tol.direction) - 1;
                if (main_index < 0) continue;
                FunctionRecord spec_rec;
                const bool directional = ReadDirectional(spectrum, spec_rec) && spec_rec.Type() == "WAV-SPC-US2D";
                const bool summed = spread || directional;
                if (spread) {
                    FullCircleWeights(spreading_rec, spreading, beta * kDegToRad, n, w.rad.data(),
                                      tol.direction, w.weights.data());
                    CheckHeadings(n, w.weights.data(), expected);
                }
                // This comes after the spreading weights and replaces them: a spectrum given per
                // direction already holds its own distribution, so the spreading function has no
                // part in the sum.
                if (directional) TrapezoidWeights(n, lists1.dir.data(), w.weights.data());
                // The main direction must have a transfer function even for a sum. It is cached
                // under its list index, so the loop below reuses it when it reaches that index.
                if (!read_pair(main_index, beta, froude)) {
                    status = -1;
                    continue;
                }
                if (!directional && !ReadFunction(spectrum, spec_rec)) {
                    status = -1;
                    continue;
                }
                const std::int32_t kind = spec_rec.Type() == "WAV-SPC-GAMMA" ? kGammaKind : 1;
                // A sum takes every listed direction of the variable, not just the requested main
                // ones; those only steer the spreading weights.
                const std::int32_t contributing = summed ? n : 1;
                float sums[9] = {};
                Moments one;
                bool skip_direction = false, skip_spectrum = false;
                std::fill(w.sum.begin(), w.sum.end(), 0.0f);
                for (std::int32_t j = 0; j < contributing; ++j) {
                    const float theta = summed ? lists1.dir[j] : beta;
                    if (summed && !read_pair(j, theta, froude)) {
                        skip_direction = true;
                        break;
                    }
                    // A spectrum that does not depend on direction is fetched once and held over
                    // the remaining main directions; a directional one has to be fetched again for
                    // each theta.
                    if (!grid_held || directional) {
                        if (!FetchGrid(spectrum, spec_rec.type, theta, w.grid)) {
                            // A grid that cannot be fetched ends this spectrum for all remaining
                            // main directions, whereas a failed transfer function or moment costs
                            // only the current one.
                            skip_spectrum = true;
                            break;
                        }
                        grid_held = !directional;
                    }
                    if (kind != kGammaKind && !range_named.contains(spectrum) &&
                        WarnRangeMismatch(spectrum, w.grid, *t1))
                        range_named.emplace(spectrum);
                    // The heading is that of the contributing direction, not the main one, because
                    // the encounter frequency differs for each wave component.
                    const float heading = theta * kDegToRad;
                    const bool ok = co ? CoMoments(name1, *t1, *t2, kind, spec_rec, froude, heading, depth, one)
                                       : AutoMoments(name1, *t1, 0, kind, w.grid, spec_rec, froude,
                                                     heading, depth, one, w.curve.data());
                    if (!ok) {
                        skip_direction = true;
                        break;
                    }
                    // Without a sum, the moments in one and the ordinates in curve are already the
                    // result and are taken from there below.
                    if (!summed) break;
                    const float wj = w.weights[j];
                    // Slots 0 and 8, the point count and the depth, are not quantities to add and
                    // are filled in separately.
                    for (int i = 1; i < 8; ++i) sums[i] += one.v[i] * wj;
                    // Correlations cannot be averaged, so slot 2 is formed anew from the sums.
                    // With weights 0.5, co moments 4 and 0, and variances 4, 4 and 4, 16, it
                    // becomes 2 / sqrt(4 * 10), about 0.32, not the mean 0.5.
                    if (co) sums[2] = sums[3] * sums[4] > kMomentFloor ? sums[1] / std::sqrt(sums[3] * sums[4]) : 0.0f;
                    if (kind != kGammaKind)
                        for (std::int32_t k = 0; k < w.grid.n; ++k) w.sum[k] += wj * w.curve[k];
                }
                if (skip_spectrum) {
                    status = -1;
                    break;
                }
                if (skip_direction) {
                    status = -1;
                    continue;
                }
                float par[10] = {};
                if (summed) {
                    par[0] = one.v[0];
                    for (int i = 1; i < 5; ++i) par[i] = sums[i];
                    // Slots 5 to 7 are worked out from the summed slots 1 to 3 instead of taken
                    // from the weighted sums; for a co-spectrum they stay zero.
                    if (!co) DerivedFromSums(sums[1], sums[2], sums[3], par[5], par[6], par[7]);
                    par[8] = depth;
                } else {
                    std::copy(one.v, one.v + 9, par);
                }
                std::string description(46, ' ');
                RESTXT(name1, co ? name2 : " ", beta, spectrum, " ", spreading, froude, description);
                // The check comes before the counter is raised, so a rejected result uses up no
                // number. A gamma spectrum has no ordinates, hence the count of 0.
                if (!FiniteResult(co ? "Response co spectrum" : "Response spectrum", description, 9, par,
                                  "A moment", kind == kGammaKind ? 0 : w.grid.n,
                                  summed ? w.sum.data() : w.curve.data(), "An ordinate")) {
                    status = -1;
                    continue;
                }
                ++counter.value;
                if (counter.value > 99999) {
                    TooMany("response spectrum", co ? "Response co spectrum" : "Response spectrum", description);
                    // Put back to the highest number allowed, so the stored counter never passes
                    // 99999 and a later call meets the same limit.
                    counter.value = 99999;
                    counter.Write();
                    status = -1;
                    return;
                }
                std::string label(8, ' ');
                EFRCLB(label_kind, counter.value, label, st);
                // Added after the check, which covers the first nine values; ten are stored.
                par[9] = froude;
                bool record_ok = false;
                const float* ordinates = summed ? w.sum.data() : w.curve.data();
                const bool stored = StoreResult(
                    label, result_type, description, "Angular Frequency (rad/s)", "Energy density ((l**2)*s)", 10, par,
                    kind == kGammaKind ? -1 : w.grid.n, w.grid.w.data(), ordinates, record_ok, stamps);
                // Tested before the write failures and before record_ok, because only here is the
                // number given back.
                if (DataSetFull(full_before, label, co ? "response co spectra" : "response spectra", created,
                                requested)) {
                    --counter.value;   // the number is not used
                    counter.Write();
                    status = -1;
                    return;
                }
                // A write of the model file that failed (its disk full) ends the command here:
                // no later spectrum is reported created; the command says it could not finish.
                if (DsWriteFailures() != writes_failed) {
                    counter.Write();
                    status = -1;
                    return;
                }
                if (!record_ok) {
                    status = -1;
                    break;
                }
                status = 0;
                // A result that was not stored although its record is good is neither announced
                // nor counted as created.
                if (!stored) continue;
                Created(first, co ? "response co spectrum" : "response spectrum", counter.value, description);
                first = false;
                ++created;
            }
        }
    }
    counter.Write();
}

}  // namespace quillane
