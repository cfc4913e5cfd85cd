// statistics/response/rsmspc.cpp: one response spectrum over several wave systems (RSMSPC):
// the contributions of the main system and the further systems, each with its own direction,
// wave spectrum and spreading, summed into one stored result.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using namespace rsp;

// One wave system. The main one is always element 0 of the list, and the description of the result
// takes its names from there.
struct System {
    float direction;
    std::string spectrum, spreading;
};

// The curve and the weights are overwritten as the sum proceeds, while sum gathers over all
// directions of all systems. The grid left by the last fetch supplies the frequencies of the
// stored result.
struct Work {
    Transfer t;
    Grid grid;
    std::array<float, kResponseGrid> curve{}, sum{};
    std::array<float, kResponseDirections> rad{}, weights{};
};
Work work;

// What the spectrum is made from: the variable and every system's spectrum and spreading.
std::vector<std::string> Stamps(std::string_view name, const std::vector<System>& systems) {
    std::vector<std::string> spectra, spreadings;
    // The two lists run parallel to the systems, main system first, so a further system leaves its
    // mark on the stamps even though the description does not name it.
    for (const System& sys : systems) {
        spectra.push_back(sys.spectrum);
        spreadings.push_back(sys.spreading);
    }
    return StampsOf({name}, spectra, spreadings);
}

}  // namespace

// Yields one result or none: each system is added into the same sums, and any failure on the way
// returns -1 before the store, so a partial sum is never kept.
void RSMSPC(std::string_view name, float main_direction, std::string_view main_spectrum,
            std::string_view main_spreading, std::int32_t n, const float* directions,
            const std::string* spectra, const std::string* spreadings, std::int32_t& status) {
    status = 0;
    Counter counter;
    // The same counter that RSCRSP uses for auto spectra, with the same label kind and result
    // type, so both draw from one series of numbers.
    counter.Read("MAX_RE_SPEC");
    const Tolerances tol = ReadTolerances();
    Variable var;
    if (!ReadVariable(name, var)) return void(status = -1);
    if (var.drift()) return RefuseDrift();
    const float depth = var.depth;
    std::int32_t st = 0;
    static Lists lists;
    if (!ReadLists(name, lists)) return void(status = -1);
    if (lists.nfr > 1) {
        // Nothing is stored: a refusal, not a quiet end.
        MSGPUT("No. of Froude number larger than 1, which is not allowed");
        MSGPUT("Response variable");
        MSGATX(1, Trim(name));
        MSGATX(1, "has transfer functions at " + std::to_string(lists.nfr) +
                      " Froude numbers; a spectrum from several wave spectra takes one");
        MSGUSE(2);
        return void(status = -1);
    }
    // Has to come before fr[0] is read, as an empty list has no first Froude number.
    if (lists.nfr < 1) {
        MSGPUT("No transfer function stored for");
        MSGATX(1, Trim(name));
        MSGUSE(2);
        return void(status = -1);
    }
    const float froude = lists.fr[0];
    const std::int32_t nd = lists.ndir;
    const std::int32_t expected = ExpectedHeadings(nd, lists.dir.data());
    Work& w = work;
    for (std::int32_t i = 0; i < nd; ++i) w.rad[i] = lists.dir[i] * kDegToRad;

    std::vector<System> systems;
    // The names are trimmed and cut to eight characters here, once, so that the lookups, messages,
    // stamps and description all use the same form.
    systems.push_back({main_direction, std::string(Trim(main_spectrum).substr(0, 8)),
                       std::string(Trim(main_spreading).substr(0, 8))});
    for (std::int32_t k = 0; k < n; ++k)
        systems.push_back({directions[k], std::string(Trim(spectra[k]).substr(0, 8)),
                           std::string(Trim(spreadings[k]).substr(0, 8))});

    // Cleared once, before the loop over the systems; clearing inside it would lose the earlier
    // systems.
    float sums[9] = {};
    std::fill(w.sum.begin(), w.sum.end(), 0.0f);
    EncounterScope held;
    std::int32_t last_grid = 0;
    for (const System& sys : systems) {
        const bool spread = !IsNone(sys.spreading);
        FunctionRecord spec_rec;
        // A record found here is kept unless it is the two-dimensional type, which is refused;
        // ReadFunction is tried only when nothing was found.
        if (ReadDirectional(sys.spectrum, spec_rec)) {
            if (spec_rec.Type() == "WAV-SPC-US2D") {
                MSGPUT("Cannot use 2D User Specified wave spectrum");
                MSGATX(1, sys.spectrum);
                MSGUSE(2);
                return void(status = -1);
            }
        } else if (!ReadFunction(sys.spectrum, spec_rec)) {
            return void(status = -1);
        }
        FunctionRecord spreading_rec;
        if (spread && !ReadFunction(sys.spreading, spreading_rec)) return void(status = -1);
        if (spread) {
            // The weights belong to this system's own direction and spreading and replace those of
            // the system before, so they must be used up before the loop moves on.
            FullCircleWeights(spreading_rec, sys.spreading, sys.direction * kDegToRad, nd, w.rad.data(),
                              tol.direction, w.weights.data());
            CheckHeadings(nd, w.weights.data(), expected);
        }
        // Without spreading this is the function that is used. With spreading the loop below reads
        // over it, but a main direction lacking a transfer function still refuses the whole sum.
        if (!ReadTransfer(name, sys.direction, froude, w.t)) return void(status = -1);
        const std::int32_t kind = spec_rec.Type() == "WAV-SPC-GAMMA" ? kGammaKind : 1;
        const std::int32_t contributing = spread ? nd : 1;
        for (std::int32_t j = 0; j < contributing; ++j) {
            const float theta = spread ? lists.dir[j] : sys.direction;
            if (spread && !ReadTransfer(name, theta, froude, w.t)) return void(status = -1);
            // Fetched for every contributing direction, unlike in RSCRSP, where a grid can be
            // held.
            if (!FetchGrid(sys.spectrum, spec_rec.type, theta, w.grid)) return void(status = -1);
            // Only the two ends are compared. A spectrum from 0.20 to 2.00 against a function from
            // 0.20 to 1.95 differs by 0.05 at the top and is refused; a difference of 0.005
            // passes. The counts are tested first because n - 1 is used as an index.
            if (kind != kGammaKind && w.t.n > 0 && w.grid.n > 0 &&
                (std::fabs(w.grid.w[0] - w.t.w[0]) > 0.01f ||
                 std::fabs(w.grid.w[w.grid.n - 1] - w.t.w[w.t.n - 1]) > 0.01f)) {
                MSGPUT("Frequency range of wavespectrum:");
                MSGATX(1, sys.spectrum);
                MSGATX(1, " is not consistent with frequency range");
                MSGATX(1, "of transfer function");
                // Here the mismatch refuses the sum, where a single spectrum only warns: the
                // refusal says so, with the two ranges.
                char ranges[160];
                std::snprintf(ranges, sizeof ranges,
                              "Spectrum %.3f to %.3f rad/s, transfer function %.3f to %.3f rad/s:",
                              static_cast<double>(w.grid.w[0]), static_cast<double>(w.grid.w[w.grid.n - 1]),
                              static_cast<double>(w.t.w[0]), static_cast<double>(w.t.w[w.t.n - 1]));
                MSGPUT(ranges);
                MSGPUT("several wave spectra are summed only on one range. Nothing is stored.");
                MSGUSE(2);
                return void(status = -1);
            }
            Moments one;
            if (!AutoMoments(name, w.t, 0, kind, w.grid, spec_rec, froude, theta * kDegToRad, depth, one,
                             w.curve.data()))
                return void(status = -1);
            // A system without spreading counts in full, so its moments and ordinates are added
            // unscaled. Two such systems with values 2.0 and 1.0 in slot 1 give 3.0.
            const float wj = spread ? w.weights[j] : 1.0f;
            for (int i = 1; i < 8; ++i) sums[i] += one.v[i] * wj;
            last_grid = w.grid.n;
            if (kind != kGammaKind)
                for (std::int32_t k = 0; k < w.grid.n; ++k) w.sum[k] += wj * w.curve[k];
        }
    }

    float par[10] = {};
    par[0] = static_cast<float>(last_grid);
    // Slots 1 to 4 add up across systems; 5 to 7 are then derived from the totals, not from the
    // values of the single systems.
    for (int i = 1; i < 5; ++i) par[i] = sums[i];
    DerivedFromSums(sums[1], sums[2], sums[3], par[5], par[6], par[7]);
    par[8] = depth;
    par[9] = froude;
    std::string description(46, ' ');
    RESTXT(name, " ", main_direction, systems[0].spectrum, " ", systems[0].spreading, froude, description);
    // The description has room for the main system only, so the suffix marks that there are more.
    // From 46 characters the 13 added give at most 59, and the line is padded to 72.
    std::string line = std::string(Trim(description)) + " &other WS...";
    line.resize(72, ' ');
    // Done before a number is taken, so a sum that is not finite leaves the counter as it was.
    if (!FiniteResult("Response spectrum", line, 9, par, "A moment", last_grid, w.sum.data(),
                      "An ordinate"))
        return void(status = -1);
    ++counter.value;
    if (counter.value > 99999) {
        TooMany("response spectrum", "Response spectrum", line);
        counter.value = 99999;
        counter.Write();
        return void(status = -1);
    }
    std::string label(8, ' ');
    EFRCLB(5, counter.value, label, st);
    bool record_ok = false;
    const bool stored =
        StoreResult(label, "RES-SPC-AUTO", line, "Angular Frequency (rad/s)", "Energy density ((l**2)*s)", 10, par,
                    last_grid, w.grid.w.data(), w.sum.data(), record_ok, Stamps(name, systems));
    // Returns before the counter is written, so the number raised above is not recorded as used.
    if (!record_ok) return void(status = -1);
    // The message depends on stored, but the counter is written either way once the record is
    // good.
    if (stored) Created(true, "response spectrum", counter.value, line);
    counter.Write();
}

}  // namespace quillane
