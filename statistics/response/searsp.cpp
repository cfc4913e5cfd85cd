// statistics/response/searsp.cpp: the short-term response of one sea state (SEARSP) with the
// spreading weights prepared once per main direction (SPRWGT), and the short-term response
// curves over a series of wave spectra (STRESP).
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace {

using namespace rsp;

// Both are the nearest float values, and kTwoPi is exactly twice kPi, so OnCircle folds an angle
// of exactly kPi onto itself.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Scratch space with one shared instance, so two calls must not run at the same time. SPRWGT uses
// the angle arrays, SEARSP the transfer function, grid, amplitudes and curve, and Expect borrows
// the grid. Nothing here may be relied on after another of these methods has run.
struct Work {
    Transfer t;
    Grid grid;
    std::array<float, kResponseGrid> curve{}, amplitude{};
    std::array<float, 2 * kResponseDirections> candidates{}, rad{};
};
Work work;

// A set of directions spanning at most 180 degrees.
bool HalfCircle(std::int32_t n, const float* directions) {
    // Only the two ends are compared, so the list must be in ascending order for the answer to
    // hold: 0 to 180 passes, 0 to 330 does not. The test on n comes first because an empty list
    // has no element n - 1.
    return n > 0 && std::fabs(directions[n - 1] - directions[0]) <= 180.0f;
}

// The distance of two angles (radians) on the circle, 0 to pi.
float OnCircle(float a, float b) {
    // The difference is reduced to one turn and then taken the short way round: 6.1 and 0.1 differ
    // by 6.0, which is more than pi, so the distance is about 0.283.
    float d = std::fmod(std::fabs(a - b), kTwoPi);
    return d > kPi ? kTwoPi - d : d;
}

// The transfer function at the direction: read once in the run when moments are kept.
bool TransferAt(SeaMoments* moments, std::string_view name, float theta, float froude, Transfer& t) {
    if (moments == nullptr) return ReadTransfer(name, theta, froude, t);
    // The reference points into the store itself, so what is inserted below is what the next call
    // finds. The vector holds three blocks of equal length, first the frequencies, then the real
    // and then the imaginary parts, hence the division by 3.
    std::vector<float>& kept = moments->Transfer(name, theta, froude);
    const std::size_t n = kept.size() / 3;
    // Empty means not read yet. A failed read leaves the entry empty, so the next call tries
    // again, and so does a transfer function without points.
    if (n == 0) {
        if (!ReadTransfer(name, theta, froude, t)) return false;
        const std::size_t m = static_cast<std::size_t>(std::max(t.n, 0));
        kept.reserve(3 * m);
        for (const auto* part : {&t.w, &t.re, &t.im}) kept.insert(kept.end(), part->begin(), part->begin() + m);
        return true;
    }
    // Only the first n elements of each array are overwritten; beyond them t keeps what an
    // earlier, longer transfer function left, so readers must stay within t.n.
    t.n = static_cast<std::int32_t>(n);
    std::copy(kept.begin(), kept.begin() + n, t.w.begin());
    std::copy(kept.begin() + n, kept.begin() + 2 * n, t.re.begin());
    std::copy(kept.begin() + 2 * n, kept.end(), t.im.begin());
    return true;
}

}  // namespace

// Prepares what SEARSP needs to weight the directions, in one of two layouts. For WAV-SPR-COS over
// a half circle the weights are packed in order of selection and reached through rank; otherwise
// weights[i] belongs to directions[i], and rank and mirror stay zero. SEARSP repeats the same test
// to choose the layout, so both must be given the same directions and type.
void SPRWGT(float main_direction, std::int32_t n, const float* directions,
            std::string_view spreading, std::string& type, std::span<std::int32_t> rank,
            std::span<std::int32_t> mirror, std::span<float> weights, std::int32_t& status) {
    status = 0;
    const Tolerances tol = ReadTolerances();
    n = std::clamp(n, 0, kResponseDirections);
    const float beta = main_direction * kDegToRad;
    Work& w = work;
    for (std::int32_t i = 0; i < n; ++i) w.rad[i] = directions[i] * kDegToRad;
    FunctionRecord rec;
    if (!ReadFunction(spreading, rec)) return void(status = -1);
    // The length the caller's string came with is kept as the field width, and SEARSP trims the
    // padding before it compares the type.
    const std::size_t size = type.size();
    type = Padded(rec.Type(), size);
    // Cleared for both layouts: a zero rank means not selected, so ranks from the previous main
    // direction would make SEARSP pick up foreign weights.
    std::fill(weights.begin(), weights.end(), 0.0f);
    std::fill(rank.begin(), rank.end(), 0);
    std::fill(mirror.begin(), mirror.end(), 0);
    if (rec.Type() == "WAV-SPR-COS" && HalfCircle(n, directions)) {
        // rank has a place for each direction and for its opposite, mirror only one per direction.
        if (rank.size() < static_cast<std::size_t>(2 * n) || mirror.size() < static_cast<std::size_t>(n))
            return void(status = -1);
        for (std::int32_t i = 0; i < n; ++i) {
            w.candidates[i] = w.rad[i];
            // The opposite direction, kept within one turn: 0.5 becomes about 3.64 and 4.0 about
            // 0.86. Candidate n + i is thus the opposite of candidate i, which SEARSP relies on.
            w.candidates[n + i] = w.rad[i] < kPi ? w.rad[i] + kPi : w.rad[i] - kPi;
        }
        // Both ends of the half circle about the main direction belong to it.
        const float reach = 1.5707964f + tol.direction * kDegToRad;
        std::array<float, 2 * kResponseDirections> selected{};
        std::int32_t count = 0;
        // For directions 0 to 180 in steps of 30 and main direction 0, the candidates 0, 30, 60
        // and 90 get ranks 1 to 4. The opposites of 90, 120, 150 and 180 follow with ranks 5 to 8
        // and set mirror[3] to mirror[6]. Direction 90 is then used twice, for itself and for 270.
        for (std::int32_t c = 0; c < 2 * n; ++c) {
            if (OnCircle(w.candidates[c], beta) > reach) continue;
            selected[count] = w.candidates[c];
            // The rank counts from 1, so the weight is at rank - 1 and zero stays free for not
            // selected.
            rank[c] = ++count;
            if (c >= n) mirror[c - n] = 1;
        }
        // Checked before DIRMAT, which is handed the caller's buffer for count weights.
        if (static_cast<std::size_t>(count) > weights.size()) {
            MSGPUT("SPRWGT: more spreading directions than weights:");
            MSGAIN(1, count);
            MSGUSE(2);
            return void(status = -1);
        }
        int ierr = 0;
        // The first parameter of the spreading function goes in as an integer, rounded rather than
        // cut off, so that a stored 1.9999999 counts as 2.
        DIRMAT(0, static_cast<int>(std::lround(rec.par[0])), nullptr, nullptr, count, selected.data(),
               beta, tol.direction * kDegToRad, weights.data(), ierr);
        return;
    }
    if (weights.size() < static_cast<std::size_t>(n)) return void(status = -1);
    // Computed in an array of the full length and then copied, because the caller's span is only
    // known to hold n weights.
    std::array<float, kResponseDirections> full{};
    FullCircleWeights(rec, spreading, beta, n, w.rad.data(), tol.direction, full.data());
    std::copy(full.begin(), full.begin() + n, weights.begin());
}

namespace {
// The spectra whose frequency range the current STRESP has compared with the transfer
// function's (none outside STRESP: the long-term runs and speed reduction do not warn).
SeaMoments::NameSet* range_checked = nullptr;
}  // namespace

// Finds the seven moment words for each contributing direction, from the cheapest source that has
// them: those kept, then a batch with the other expected spectra, then AutoMoments. With spreading
// they are weighted and summed before the height and period are derived; without it the words of
// the main direction are the answer. The three results are assigned only on success, so after
// status -1 they hold what the caller put there.
void SEARSP(std::string_view name, float main_direction, float froude, std::int32_t n,
            const float* directions, std::string_view spectrum, std::string_view spreading,
            std::string_view type, const float* weights, const std::int32_t* rank,
            const std::int32_t* mirror, std::int32_t drift, float& period_parameter,
            float& tz, float& significant, std::int32_t& status, SeaMoments* moments,
            ResolvedSea* resolved) {
    status = 0;
    const bool spread = !IsNone(spreading);
    // A spectrum resolved by an earlier call: the moments at this main direction, when kept.
    if (resolved && !spread && resolved->kept && resolved->froude == std::bit_cast<std::uint32_t>(froude)) {
        std::array<float, 7> found;
        if (resolved->kept->Find(std::bit_cast<std::uint32_t>(main_direction), found)) {
            period_parameter = resolved->period_parameter;
            // The word layout used throughout: 0 the number of frequencies, 1 to 4 the moments, 5
            // the significant value and 6 the zero upcrossing period.
            tz = found[6];
            significant = found[5];
            return;
        }
    }
    n = std::clamp(n, 0, kResponseDirections);
    // Must agree with the branch SPRWGT took, since it decides whether weights is indexed through
    // rank or directly.
    const bool paired = spread && Trim(type) == "WAV-SPR-COS" && HalfCircle(n, directions);
    // Without spreading the loop runs once, at the main direction. With spreading and no
    // directions it does not run at all, and the results come out as zero with status 0.
    const std::int32_t contributing = spread ? n : 1;
    Work& w = work;
    double sum[3] = {0.0, 0.0, 0.0};
    // The settings of the frequency of encounter, read once for the moments computed here (none
    // when every direction's moments are kept).
    std::optional<EncounterScope> held;
    float single_hs = 0.0f, single_tz = 0.0f, par3 = 0.0f;
    FunctionRecord rec;
    // Kind 1 stands for every spectrum type but WAV-SPC-GAMMA, and grid -1 for a grid that has no
    // number yet.
    std::int32_t kind = 1, grid = -1;
    bool fetched = false, loaded = false;
    // A spectrum met before in the run: its record and grid number are known, and its grid is
    // fetched only when a direction's moments are not kept.
    if (const SeaMoments::Spectrum* known = moments ? moments->Known(spectrum) : nullptr) {
        rec.type = known->type;
        rec.npar = known->npar;
        rec.par = known->par;
        par3 = rec.par[2];
        kind = rec.Type() == "WAV-SPC-GAMMA" ? kGammaKind : 1;
        grid = known->grid;
        fetched = true;
    }
    // Notes in loaded whether w.grid holds this spectrum's grid. The grid is shared scratch, so
    // until this has run it may still belong to another spectrum.
    const auto fetch = [&](float theta) {
        loaded = FetchGrid(spectrum, rec.Type() == "WAV-SPC-USER" ? "WAV-SPC-USER" : "", theta, w.grid);
        return loaded;
    };
    SeaMoments::Directions* kept = nullptr;
    std::int32_t kept_grid = -1;
    for (std::int32_t i = 0; i < contributing; ++i) {
        const float theta = spread ? directions[i] : main_direction;
        // The transfer function, then the spectrum and its grid: the spectrum is read once, its
        // grid again for each direction only when it depends on the direction.
        bool transfer = false;
        // A WAV-SPC-US2D spectrum comes here for each direction, as its grid changes with theta;
        // the others come only once, and not at all if already known.
        if (!fetched || rec.Type() == "WAV-SPC-US2D") {
            if (!TransferAt(moments, name, theta, froude, w.t)) return void(status = -1);
            transfer = true;
            const bool first = !fetched;
            if (first) {
                ReadFunction(spectrum, rec);
                par3 = rec.par[2];
                kind = rec.Type() == "WAV-SPC-GAMMA" ? kGammaKind : 1;
            }
            if (!fetch(theta)) return void(status = -1);
            fetched = true;
            if (moments) {
                grid = moments->GridId(w.grid.n, w.grid.w.data(), w.grid.s.data());
                // A US2D spectrum is never recorded as known, so a known spectrum can be trusted
                // to have a single grid for all directions.
                if (first && rec.Type() != "WAV-SPC-US2D") moments->Know(spectrum, {rec.type, rec.npar, rec.par, grid});
            }
        }
        // A short-term response warns once per spectrum of its command, as a response spectrum
        // does: each variable's range is compared with the spectrum's once, and a spectrum named
        // for one variable is not named again for the next. Its grid is the one just fetched, or
        // the one known from earlier in the run.
        if (range_checked && kind != kGammaKind && !range_checked->contains(spectrum) &&
            !(moments && moments->RangeWarned(spectrum)) &&
            (transfer || TransferAt(moments, name, theta, froude, w.t))) {
            // The comparison needs the transfer function even when the moments are already kept;
            // setting the flag spares a second read further down.
            transfer = true;
            range_checked->emplace(spectrum);
            bool warned = false;
            if (loaded) warned = WarnRangeMismatch(spectrum, w.grid, w.t);
            else if (moments && grid >= 0) {
                // The grid itself was not fetched, but its first and last frequency are enough for
                // the comparison.
                float low = 0.0f, high = 0.0f;
                moments->GridEnds(grid, low, high);
                warned = WarnRangeMismatch(spectrum, low, high, w.t);
            }
            // Only spectra that did warn are noted for the run; one that fitted is compared again
            // by the next STRESP, whose variable may have another range.
            if (warned && moments) moments->NoteRangeWarned(spectrum);
        }
        Moments one;
        // The directions' moments of this spectrum, found once for all its directions (again
        // only when the grid changes with the direction).
        if (moments && (kept == nullptr || kept_grid != grid)) {
            kept = &moments->Kept(SeaMoments::KeyOf(name, froude, drift, kind, rec.par, grid));
            kept_grid = grid;
        }
        std::array<float, 7> found;
        // The direction is looked up by its bits, so only the identical float value matches,
        // without any tolerance.
        if (kept && kept->Find(std::bit_cast<std::uint32_t>(theta), found)) {
            std::copy(found.begin(), found.end(), one.v);
        } else {
            // Read at this late point because kept moments need no transfer function.
            if (!transfer && !TransferAt(moments, name, theta, froude, w.t)) return void(status = -1);
            if (!held) held.emplace();
            // Degrees to radians, as pi/4 divided by 45: 90 gives about 1.5708. Batch uses the
            // same expression in the same order, so both ways give identical bits for one
            // direction.
            const float heading = theta * 0.7853982f / 45.0f;
            // With the other expected spectra on the same frequencies, when this one is among them.
            bool batched = false;
            if (moments && kind != kGammaKind && drift == 0 && moments->Batches(grid)) {
                // Batch takes amplitudes, so they are made here from the real and imaginary parts.
                // Drift and gamma spectra are left out above because Batch files its results under
                // drift 0 and kind 1 only.
                TFAMPL(w.t.n, 0, 0, drift, kind, true, w.t.w.data(), nullptr, w.t.re.data(), w.t.im.data(), nullptr,
                       nullptr, 0, w.amplitude.data(), nullptr);
                batched = moments->Batch(name, froude, theta, heading, w.t.n, w.t.w.data(), w.amplitude.data(), grid,
                                         one.v);
            }
            if (!batched) {
                if (!loaded && !fetch(theta)) return void(status = -1);
                // The frequencies of encounter are shared by all spectra on the same frequencies
                // at this speed and heading, so they are computed once. A null pointer means there
                // is no such table for this call.
                const float* encountered = moments && kind != kGammaKind
                    ? moments->Encountered(w.grid.n, w.grid.w.data(), froude, heading) : nullptr;
                if (!AutoMoments(name, w.t, drift, kind, w.grid, rec, froude, heading, 0.0f, one, w.curve.data(),
                                 encountered))
                    return void(status = -1);
            }
            // Words 1 to 4 are checked before anything is stored in the kept directions, so that a
            // sea state that failed is evaluated, and reported, again when it is next asked for.
            const std::span<const float> words(one.v + 1, 4);
            if (!WsAllFinite(words) &&
                !WsStoredFinite("Short term response of " + std::string(Trim(name)) + " in sea state", spectrum,
                                "A moment", words))
                return void(status = -1);
            if (kept) std::copy(one.v, one.v + 7, (*kept)[std::bit_cast<std::uint32_t>(theta)].begin());
        }
        // For a single direction these are the final results; with spreading they are replaced
        // after the loop.
        single_hs = one.v[5];
        single_tz = one.v[6];
        if (!spread) break;
        float wi = 0.0f;
        if (paired) {
            // A direction outside the half circle has rank 0 and adds nothing by itself.
            if (rank[i] > 0) wi = weights[rank[i] - 1];
            // The moments of direction i also serve its opposite, whose weight stands at rank[n +
            // i]. In the example of SPRWGT, direction 90 gets weights[3] + weights[4].
            if (mirror[i] == 1 && rank[n + i] > 0) wi += weights[rank[n + i] - 1];
        } else {
            wi = weights[i];
        }
        // The product is formed in float and only the sum in double; changing either alters the
        // last digits of the results.
        for (int k = 0; k < 3; ++k) sum[k] += static_cast<double>(one.v[1 + k] * wi);
    }
    if (spread) {
        const float m0 = static_cast<float>(sum[0]), m2 = static_cast<float>(sum[2]);
        single_hs = single_tz = 0.0f;
        // When both moments are below the floor, the height and the period stay zero instead of
        // being derived from rounding noise.
        if (std::fabs(m0) >= kMomentFloor || std::fabs(m2) >= kMomentFloor) {
            // With m0 = 4 the result is 2 * 4 = 8 for drift and 4 * sqrt(4) = 8 otherwise. A
            // negative m0 would make the root undefined, so it gives 0.
            single_hs = drift == 1 ? 2.0f * m0 : (m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0));
            // The -1 marks a zero m2, so the next line returns period 0 rather than dividing by
            // zero. With m0 = 4 and m2 = 1 the period is 2 pi * 2, about 12.57.
            const float q = m2 != 0.0f ? m0 / m2 : -1.0f;
            single_tz = q < 0.0f ? 0.0f : kTwoPi * std::sqrt(q);
        }
    }
    // Resolved for the next calls once nothing but the moments' look-up is left: the range
    // compared (or not to be), the grid the same for every direction.
    if (resolved && !spread && kept && rec.Type() != "WAV-SPC-US2D" &&
        (!range_checked || kind == kGammaKind || range_checked->contains(spectrum) || moments->RangeWarned(spectrum)))
        *resolved = {kept, std::bit_cast<std::uint32_t>(froude), par3};
    period_parameter = par3;
    tz = single_tz;
    significant = single_hs;
}

// Gives equal grids the same number, whatever spectrum they came from. The hash only narrows the
// search, and the full contents decide. A new grid is copied, frequencies first and ordinates
// behind them, and its number is its index in grids_. A negative n counts as an empty grid.
std::int32_t SeaMoments::GridId(std::int32_t n, const float* w, const float* s) {
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    // A word at a time, in four chains that go side by side: the grid of a spectrum is 2002 words.
    std::uint64_t chains[4] = {1469598103934665603ULL, 1, 2, 3};
    for (const float* v : {w, s}) {
        std::size_t k = 0;
        // For 1001 points the four chains take 250 rounds and the last point goes into chain 0.
        // The chains start from different values and are folded into one below.
        for (; k + 4 <= count; k += 4)
            for (int c = 0; c < 4; ++c) chains[c] = (chains[c] ^ std::bit_cast<std::uint32_t>(v[k + c])) * 0x9E3779B97F4A7C15ULL;
        for (; k < count; ++k) chains[0] = (chains[0] ^ std::bit_cast<std::uint32_t>(v[k])) * 0x9E3779B97F4A7C15ULL;
    }
    std::uint64_t hash = chains[0];
    for (int c = 1; c < 4; ++c) hash = (hash ^ chains[c]) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
    auto [first, last] = grid_ids_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const std::vector<float>& g = grids_[static_cast<std::size_t>(it->second)];
        // Two different grids may share a hash, so the size and both halves are compared before an
        // existing number is returned.
        if (g.size() == 2 * count && std::equal(w, w + count, g.begin()) && std::equal(s, s + count, g.begin() + count))
            return it->second;
    }
    std::vector<float> g;
    g.reserve(2 * count);
    g.insert(g.end(), w, w + count);
    g.insert(g.end(), s, s + count);
    // The running total of kept floats, which Expect uses as the limit for its lanes.
    grid_words_ += g.size();
    grids_.push_back(std::move(g));
    const std::int32_t id = static_cast<std::int32_t>(grids_.size()) - 1;
    grid_ids_.emplace(hash, id);
    return id;
}

// An unknown number or an empty grid gives 0 for both ends.
void SeaMoments::GridEnds(std::int32_t id, float& first, float& last) const {
    first = last = 0.0f;
    if (id < 0 || static_cast<std::size_t>(id) >= grids_.size()) return;
    const std::vector<float>& g = grids_[static_cast<std::size_t>(id)];
    if (g.empty()) return;
    first = g.front();
    // The last of the frequencies, not of the ordinates: a grid of 1001 points has 2002 words, and
    // this is word 1000.
    last = g[g.size() / 2 - 1];
}

// The name here is that of the variable. The spectrum's name is not part of the key, so two
// spectra with the same parameters and the same grid share their moments. The direction is not
// part of it either, as it selects the entry within the kept Directions. Floats enter as bits, so
// equality is exact.
SeaMoments::Key SeaMoments::KeyOf(std::string_view name, float froude, std::int32_t drift, std::int32_t kind,
                                  const std::array<float, 9>& parameters, std::int32_t grid) {
    std::array<std::uint32_t, 9> bits{};
    std::transform(parameters.begin(), parameters.end(), bits.begin(), [](float v) { return std::bit_cast<std::uint32_t>(v); });
    return {std::string(name), std::bit_cast<std::uint32_t>(froude), drift, kind, bits, grid};
}

// Mixes in all six parts of the key. Multiplication carries differences only towards the high
// bits, so the upper half is folded into the lower one at the end.
std::size_t SeaMoments::KeyHash::operator()(const Key& key) const {
    std::uint64_t h = std::hash<std::string>{}(std::get<0>(key));
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ULL; };
    mix(std::get<1>(key));
    mix(static_cast<std::uint32_t>(std::get<2>(key)));
    mix(static_cast<std::uint32_t>(std::get<3>(key)));
    for (std::uint32_t v : std::get<4>(key)) mix(v);
    mix(static_cast<std::uint32_t>(std::get<5>(key)));
    return static_cast<std::size_t>(h ^ (h >> 32));
}

const SeaMoments::Spectrum* SeaMoments::Known(std::string_view name) const {
    auto it = spectra_.find(name);
    return it == spectra_.end() ? nullptr : &it->second;
}

void SeaMoments::Know(std::string_view name, Spectrum spectrum) {
    spectra_.insert_or_assign(std::string(name), std::move(spectrum));
}

bool SeaMoments::RangeWarned(std::string_view spectrum) const { return range_warned_.contains(spectrum); }

void SeaMoments::NoteRangeWarned(std::string_view spectrum) { range_warned_.emplace(spectrum); }

// Returns the stored vector, creating an empty one for a new combination; TransferAt takes
// emptiness as the sign to read and fill it. The string is built only when the name is new.
std::vector<float>& SeaMoments::Transfer(std::string_view name, float direction, float froude) {
    auto it = transfers_.find(name);
    if (it == transfers_.end()) it = transfers_.emplace(std::string(name), Transfers{}).first;
    // Both floats fit side by side in one 64-bit key, the direction in the upper half and the
    // Froude number in the lower.
    const std::uint64_t key = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(direction)) << 32 |
                              std::bit_cast<std::uint32_t>(froude);
    return it->second[key];
}

// Speed and heading select a short list, in which the frequency arrays are compared byte by byte.
// So grids with different ordinates but equal frequencies share one table.
const float* SeaMoments::Encountered(std::int32_t n, const float* w, float froude, float heading) {
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    const std::uint64_t key = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(froude)) << 32 |
                              std::bit_cast<std::uint32_t>(heading);
    std::vector<Encounter>& seen = encountered_[key];
    for (const Encounter& e : seen)
        if (e.w.size() == count && std::memcmp(e.w.data(), w, count * sizeof(float)) == 0) return e.we.data();
    // Both arrays start as copies of w: the first stays as the key, and ENCFRQ turns the second
    // into frequencies of encounter in place.
    Encounter e{std::vector<float>(w, w + count), std::vector<float>(w, w + count)};
    ENCFRQ(n, froude, heading, e.we.data());
    seen.push_back(std::move(e));
    return seen.back().we.data();
}

// Announces the spectra that will be asked for, so that Batch can compute those on the same
// frequencies together. Spectra not met before are read and recorded as known; each remaining one
// goes into a group by its frequencies and gets a lane for its ordinates. The same list named
// again only switches groups_ back to what was built before.
void SeaMoments::Expect(const std::vector<std::string>& spectra) {
    auto [it, added] = expected_.try_emplace(spectra);
    // Set before the early return, since a list seen before must also become the current one.
    groups_ = &it->second;
    if (!added) return;
    std::vector<Group>& groups = it->second;
    for (const std::string& name : spectra) {
        const Spectrum* known = Known(name);
        if (known == nullptr) {
            // Read as SEARSP reads a spectrum it meets first, but only one whose curve exists, so
            // that nothing is reported here.
            FunctionRecord rec;
            Grid& g = work.grid;
            std::int32_t ierr = 0;
            {
                // The common data is held only for this look-up and released before the function
                // and the grid are read.
                CommonData common;
                EFGFXY(Padded(Trim(name), 8), g.n, g.w.data(), g.s.data(), ierr);
            }
            // Such a spectrum is left out of the groups and stays unknown, so SEARSP meets it
            // first and handles it by itself. A US2D spectrum has no single grid to put in a lane.
            if (ierr != 0 || !ReadFunction(name, rec) || rec.Type() == "WAV-SPC-US2D" ||
                !FetchGrid(name, rec.Type() == "WAV-SPC-USER" ? "WAV-SPC-USER" : "", 0.0f, g))
                continue;
            Know(name, {rec.type, rec.npar, rec.par, GridId(g.n, g.w.data(), g.s.data())});
            known = Known(name);
        }
        if (Trim(known->type) == "WAV-SPC-GAMMA") continue;
        // Taken only after GridId has run for this spectrum, because adding a grid may move the
        // elements of grids_.
        const std::vector<float>& grid = grids_[static_cast<std::size_t>(known->grid)];
        const std::size_t n = grid.size() / 2;
        // The group of the spectra on the same frequencies, and the lane of this grid in it.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& e) {
            const std::vector<float>& first = grids_[static_cast<std::size_t>(e.grids.front())];
            return first.size() == grid.size() && std::memcmp(first.data(), grid.data(), n * sizeof(float)) == 0;
        });
        if (same == groups.end()) {
            same = groups.insert(groups.end(), Group{});
            same->n = static_cast<std::int32_t>(n);
        }
        // A grid not yet in the group gets the position just past the end. With grids {4, 9}, grid
        // 9 is lane 1, while grid 12 gets lane 2, which equals the size, and is appended.
        const auto lane = static_cast<std::int32_t>(std::find(same->grids.begin(), same->grids.end(), known->grid) -
                                                    same->grids.begin());
        if (lane == static_cast<std::int32_t>(same->grids.size())) same->grids.push_back(known->grid);
        // Several members may share a lane: the same grid with other parameters is computed once
        // but kept under each member's own key.
        same->members.push_back({lane, known->grid, known->par});
    }
    // A single grid gains nothing from lanes: its moments are computed as without an expectation.
    std::erase_if(groups, [](const Group& e) { return e.grids.size() < 2; });
    std::size_t words = 0;
    for (Group& e : groups) {
        std::vector<const float*> ordinates;
        // Skips the n frequencies at the front of the stored grid to reach its ordinates.
        for (std::int32_t id : e.grids) ordinates.push_back(grids_[static_cast<std::size_t>(id)].data() + e.n);
        e.lanes = WsSpectrumLanes(e.n, static_cast<int>(ordinates.size()), ordinates.data());
        words += e.lanes.size();
    }
    // The lanes of earlier expectations are kept for directions that name the same spectra again,
    // but never more of them than of the grids kept.
    if (lane_words_ + words > grid_words_) {
        // The current entry is recognised by its address and stays, so groups_ remains valid. The
        // count restarts at zero and then takes in the lanes just built.
        std::erase_if(expected_, [&](const auto& entry) { return &entry.second != groups_; });
        lane_words_ = 0;
    }
    lane_words_ += words;
}

// A grid is in at most one group, since groups differ in their frequencies. Null before the first
// Expect, and for a grid without a partner on the same frequencies.
SeaMoments::Group* SeaMoments::GroupOf(std::int32_t grid) const {
    if (groups_ == nullptr) return nullptr;
    const auto in = [grid](const Group& e) { return std::find(e.grids.begin(), e.grids.end(), grid) != e.grids.end(); };
    const auto group = std::find_if(groups_->begin(), groups_->end(), in);
    return group == groups_->end() ? nullptr : &*group;
}

// Fills one direction's share of a batch: the response squares on the group's frequencies with the
// range they cover, the moment factors, and room for seven result words per lane. Everything
// needed later is written into one, so the caller may reuse tw and tq for the next direction.
void SeaMoments::Prepare(const Group& e, const float* w, float froude, float theta, float heading, std::int32_t nt,
                         const float* tw, const float* tq, Along& one) {
    one.theta = theta;
    one.squares.resize(static_cast<std::size_t>(e.n));
    one.batch.resize(7 * e.grids.size());
    WsResponseSquares(nt, tw, tq, e.n, w, one.squares.data(), one.first, one.last);
    // One scratch array serves all directions, because it is used up by WsMomentFactors before the
    // next call.
    encountered_words_.assign(w, w + e.n);
    ENCFRQ(e.n, froude, heading, encountered_words_.data());
    one.factors.resize(4 * static_cast<std::size_t>(e.n));
    WsMomentFactors(e.n, w, encountered_words_.data(), one.factors.data());
}

// Copies the results of all lanes at this direction into the group's sheet. A direction already
// there is left alone, so each key appears once in a sheet.
void SeaMoments::Keep(Group& e, const Along& one) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(one.theta);
    if (!e.sheet->Has(key)) e.sheet->Add(key, one.batch.data());
}

// Stores one block of 7 floats per lane for each direction, several blocks to a chunk. Small
// blocks go 16 to a chunk: 10 lanes need 280 bytes each and 4480 per chunk. From 64 KiB a block
// counts as large: 3000 lanes need 84000 bytes, the chunk becomes 4 MiB and takes 49 of them.
SeaMoments::Sheet::Sheet(std::int32_t n, std::size_t lanes) : n_(static_cast<float>(n)), width_(7 * lanes) {
    constexpr std::size_t kHuge = std::size_t{2} << 20, kLarge = std::size_t{64} << 10;
    const std::size_t bytes = std::max<std::size_t>(width_, 1) * sizeof(float);
    if (bytes >= kLarge) {
        chunk_bytes_ = std::max(2 * kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
        per_chunk_ = chunk_bytes_ / bytes;
    } else {
        per_chunk_ = 16;
        // Rounded up to a multiple of 64 because aligned_alloc is called with that alignment and
        // expects a size that is a multiple of it.
        chunk_bytes_ = (per_chunk_ * bytes + 63) / 64 * 64;
    }
}

void SeaMoments::Sheet::Free::operator()(float* p) const { std::free(p); }

// Chunks are never moved or resized once allocated, so the pointers in words_ stay valid as more
// directions are added. keys_ and words_ grow in step, and an index into one serves the other.
void SeaMoments::Sheet::Add(std::uint32_t key, const float* words) {
    if (chunks_.empty() || used_ == per_chunk_) {
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        // Small chunks stay below 2 MiB, so a size that is a multiple of it identifies the large
        // kind.
        const bool huge = chunk_bytes_ % kHuge == 0;
        void* p = std::aligned_alloc(huge ? kHuge : 64, chunk_bytes_);
        if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Only a hint to the kernel: its result is not needed, as the memory works with ordinary
        // pages too.
        if (huge) madvise(p, chunk_bytes_, MADV_HUGEPAGE);
#endif
        chunks_.emplace_back(static_cast<float*>(p));
        used_ = 0;
    }
    float* to = chunks_.back().get() + used_ * width_;
    std::copy(words, words + width_, to);
    ++used_;
    keys_.push_back(key);
    words_.push_back(to);
}

// Rebuilds the seven words SEARSP expects: the number of frequencies, which is the same for the
// whole sheet, followed by the first six of the lane's seven stored words.
bool SeaMoments::Sheet::Find(std::uint32_t key, std::int32_t lane, std::array<float, 7>& words) const {
    // Index returns the number of keys when the direction is not there.
    const std::size_t at = Index(key);
    if (at == keys_.size()) return false;
    const float* b = words_[at] + 7 * static_cast<std::size_t>(lane);
    // One whose moments are not finite is left to its own sea state, which reports it.
    if (!WsAllFinite(std::span<const float>(b, 4))) return false;
    words[0] = n_;
    std::copy(b, b + 6, words.begin() + 1);
    return true;
}

// A direction can be both in the own entries and in the shared sheet, because SEARSP also stores
// what a batch gave it; hence the sort and the removal of duplicates. Only directions that Find
// would return are listed from the sheet.
std::vector<std::uint32_t> SeaMoments::Directions::Keys() const {
    std::vector<std::uint32_t> keys;
    for (const value_type& e : v_) keys.push_back(e.first);
    if (sheet_ != nullptr) {
        std::array<float, 7> words;
        for (std::uint32_t key : sheet_->Keys())
            if (sheet_->Find(key, lane_, words)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Lets these directions look into one lane of a sheet. Only one sheet can be attached, so before
// changing to another, the moments that only the old one supplied are copied into the own entries.
// An own entry is not overwritten.
void SeaMoments::Directions::Share(const Sheet* sheet, std::int32_t lane) {
    if (sheet_ != nullptr && (sheet_ != sheet || lane_ != lane)) {
        std::array<float, 7> words;
        for (std::uint32_t key : sheet_->Keys()) {
            const auto at = Place(key);
            if ((at == v_.end() || at->first != key) && sheet_->Find(key, lane_, words)) (*this)[key] = words;
        }
    }
    sheet_ = sheet;
    lane_ = lane;
}

// Computes the moments of all lanes of the grid's group at theta, and at planned directions that
// follow, and keeps them all. Returns false when the grid is in no group, and SEARSP then computes
// it alone. On success v receives nine words, so it must have room for them.
bool SeaMoments::Batch(std::string_view name, float froude, float theta, float heading, std::int32_t nt,
                       const float* tw, const float* tq, std::int32_t grid, float* v) {
    Group* group = GroupOf(grid);
    if (group == nullptr) return false;
    Group& e = *group;
    // Where each member's moments go, found once for the variable and Froude number.
    if (e.sheet == nullptr || e.kept_name != name || e.kept_froude != std::bit_cast<std::uint32_t>(froude)) {
        e.kept_name = name;
        e.kept_froude = std::bit_cast<std::uint32_t>(froude);
        // The sheets live apart from the groups, so moments already shared stay reachable when
        // Expect drops an old list. The list of grids is part of the key because it fixes the
        // meaning of the lanes.
        e.sheet = &sheets_.try_emplace({e.kept_name, e.kept_froude, e.grids}, e.n, e.grids.size()).first->second;
        for (const Group::Member& m : e.members) Kept(KeyOf(name, froude, 0, 1, m.par, m.grid)).Share(e.sheet, m.lane);
    }
    const float* w = grids_[static_cast<std::size_t>(grid)].data();
    // The directions computed together, the first `used` of along_ (kept, with their room, for
    // the next batch).
    if (along_.empty()) along_.emplace_back();
    std::size_t used = 1;
    // Entry 0 is always the direction asked for, and its results are the ones returned in v.
    Prepare(e, w, froude, theta, heading, nt, tw, tq, along_[0]);
    // The next planned directions whose moments are not kept yet, with their transfer functions.
    constexpr std::size_t kAlong = 16;
    const auto at = std::find_if(planned_.begin(), planned_.end(), [theta](float d) {
        return std::bit_cast<std::uint32_t>(d) == std::bit_cast<std::uint32_t>(theta);
    });
    // A direction that was not planned, as with spreading, is computed alone.
    if (at != planned_.end() && !e.members.empty()) {
        // One member can answer for the group, since every batch fills all lanes of the sheet.
        Directions& first = Kept(KeyOf(name, froude, 0, 1, e.members.front().par, e.members.front().grid));
        static rsp::Transfer t;
        static std::array<float, kResponseGrid> amplitude;
        // Only directions after theta are tried. With 20 planned and none kept, the first call
        // computes 16 and the call for the 17th takes the remaining 4; those in between are found
        // without a batch.
        for (auto d = at + 1; d != planned_.end() && used < kAlong; ++d) {
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(*d);
            // A direction named twice in the plan is computed only once.
            const bool taken = std::any_of(along_.begin(), along_.begin() + used, [bits](const Along& a) {
                return std::bit_cast<std::uint32_t>(a.theta) == bits;
            });
            std::array<float, 7> words;
            if (taken || first.Find(bits, words)) continue;
            if (!TransferAt(this, name, *d, froude, t)) break;   // left to SEARSP, which reports it
            TFAMPL(t.n, 0, 0, 0, 1, true, t.w.data(), nullptr, t.re.data(), t.im.data(), nullptr, nullptr, 0,
                   amplitude.data(), nullptr);
            if (used == along_.size()) along_.emplace_back();
            // The heading as SEARSP makes it of the direction.
            Prepare(e, w, froude, *d, *d * 0.7853982f / 45.0f, t.n, t.w.data(), amplitude.data(), along_[used++]);
        }
    }
    std::vector<const float*> factors, squares;
    std::vector<int> firsts, lasts;
    std::vector<float*> outs;
    // The span and the pointers are taken only now, after along_ has reached its size for this
    // batch, as adding an entry may move the others.
    const std::span<Along> together(along_.data(), used);
    for (Along& a : together) {
        factors.push_back(a.factors.data());
        squares.push_back(a.squares.data());
        firsts.push_back(a.first);
        lasts.push_back(a.last);
        outs.push_back(a.batch.data());
    }
    WsBatchMomentsOf(e.n, static_cast<int>(used), factors.data(), squares.data(), firsts.data(),
                     lasts.data(), static_cast<int>(e.grids.size()), e.lanes.data(), outs.data());
    // The lane is the position of the grid in the group, in the same order in which Expect laid
    // out the ordinates.
    const auto lane = std::find(e.grids.begin(), e.grids.end(), grid) - e.grids.begin();
    const float* b = along_[0].batch.data() + 7 * static_cast<std::size_t>(lane);
    v[0] = static_cast<float>(e.n);
    std::copy(b, b + 7, v + 1);
    v[8] = 0.0f;
    // Each entry is copied into the sheet, so the buffers in along_ are free for the next batch.
    for (Along& a : together) Keep(e, a);
    return true;
}

// ================================================================ short-term response curves

void STRESP(std::string_view name, std::int32_t ndir, std::int32_t nspec, const float* directions,
            const std::string* spectra, std::string_view spreading, std::int32_t& status,
            SeaMoments* moments) {
    // Makes one curve per main direction and Froude number, with a point for each spectrum from
    // SEARSP. Expect and Plan come before the loops, so that the first sea state without kept
    // moments already computes its neighbours too.
    status = 0;
    const bool spread = !IsNone(spreading);
    SeaMoments::NameSet checked;
    range_checked = &checked;
    // Clears the pointer on every way out, because it refers to a local set that ends with this
    // call.
    struct Unset {
        ~Unset() { range_checked = nullptr; }
    } unset;
    Counter counter;
    counter.Read("MAX_ST_RESP");
    const Tolerances tol = ReadTolerances();
    Variable var;
    if (!ReadVariable(name, var)) return void(status = -1);
    std::int32_t st = 0;
    static Lists lists;
    if (!ReadLists(name, lists)) return void(status = -1);
    const std::int32_t drift = var.drift() ? 1 : 0;
    const std::string_view line3 = drift == 1 ? "Expected value" : "Significant response";
    const std::int32_t n = lists.ndir;

    std::string spread_type(16, ' ');
    std::array<std::int32_t, 2 * kResponseDirections> rank{};
    std::array<std::int32_t, kResponseDirections> mirror{};
    std::array<float, 2 * kResponseDirections> weights{};
    std::vector<float> x(static_cast<std::size_t>(std::max(nspec, 0)));
    std::vector<float> y(x.size());
    const std::string_view first_name = nspec > 0 ? Trim(spectra[0]).substr(0, 16) : std::string_view{};
    const std::string_view last_name = nspec > 0 ? Trim(spectra[nspec - 1]).substr(0, 16) : std::string_view{};
    bool first = true;
    // Each spectrum is read once for the whole call and each direction's moments computed once,
    // for all the spectra on the same frequencies together.
    std::optional<SeaMoments> own;
    // Without a store from the caller one is made for this call alone, so the code below never
    // meets a null pointer.
    if (moments == nullptr) moments = &own.emplace();
    std::vector<std::string> names;
    names.reserve(x.size());
    // Cut to 16 characters once, and used in this form for Expect, SEARSP and the stamps, so that
    // all of them refer to the same names.
    for (std::int32_t k = 0; k < nspec; ++k) names.emplace_back(Trim(spectra[k]).substr(0, 16));
    moments->Expect(names);
    // One entry per spectrum, kept over all directions and Froude numbers. It serves only the
    // Froude number it was made for; at the next one SEARSP resolves it anew.
    std::vector<ResolvedSea> resolved(names.size());
    // What each curve is made from, kept with it: the variable, and the spectra and the spreading
    // as the run's first variable found them.
    std::vector<std::string> sea = names;
    sea.emplace_back(spreading);
    // The stamps of the spectra and the spreading do not depend on the variable, so they are made
    // again only when a name differs from those of the previous call.
    if (moments->stamped_names != sea) {
        moments->stamps = RsCompactStamps(StampsOf({}, names, {std::string(spreading)}));
        moments->stamped_names = std::move(sea);
    }
    std::vector<std::string> stamps = StampsOf({name}, {}, {});
    stamps.insert(stamps.end(), moments->stamps.begin(), moments->stamps.end());
    // Without spreading each main direction's moments come from its own transfer function: the
    // directions of the command are computed together.
    std::vector<float> plan;
    // Uses the same tolerance test as the loop below, so that no transfer function is read for a
    // direction that the loop passes over.
    if (!spread && drift == 0)
        for (std::int32_t m = 0; m < ndir; ++m)
            if (EFTOLI(directions[m], lists.dir.data(), n, tol.direction) >= 0) plan.push_back(directions[m]);
    moments->Plan(std::move(plan));
    // Takes the plan back on every way out, since a caller's store outlives this call. It is
    // declared after own and so is destroyed before it, while the store still exists.
    struct Unplan {
        SeaMoments* moments;
        ~Unplan() { moments->Plan({}); }
    } unplan{moments};
    for (std::int32_t m = 0; m < ndir; ++m) {
        const float beta = directions[m];
        // A main direction the variable was not computed for is passed over without changing the
        // status.
        if (EFTOLI(beta, lists.dir.data(), n, tol.direction) < 0) continue;
        if (spread) SPRWGT(beta, n, lists.dir.data(), spreading, spread_type, rank, mirror, weights, status);
        for (std::int32_t f = 0; f < lists.nfr && status == 0; ++f) {
            const float froude = lists.fr[f];
            std::int32_t points = 0;
            for (std::int32_t k = 0; k < nspec; ++k) {
                float par3 = 0.0f, tz = 0.0f, hs = 0.0f;
                std::int32_t sst = 0;
                SEARSP(name, beta, froude, n, lists.dir.data(), names[static_cast<std::size_t>(k)], spreading,
                       spread_type, weights.data(), rank.data(), mirror.data(), drift, par3, tz, hs, sst, moments,
                       &resolved[static_cast<std::size_t>(k)]);
                // A sea state that cannot be evaluated is left out of the curve.
                if (sst != 0) continue;
                // points advances only for a sea state that succeeded, so x and y have no gaps and
                // stay in step.
                x[points] = par3;
                y[points] = hs;
                ++points;
            }
            std::string description(46, ' ');
            RESTXT(name, " ", beta, first_name, last_name, spreading, froude, description);
            // Tested before the counter is raised, so an empty or non-finite curve uses up no
            // number. The status set here ends the Froude loop through its condition.
            if (points == 0 || !FiniteResult("Short term response", description, points, x.data(), "A period",
                                             points, y.data(), "A significant response")) {
                status = -1;
                continue;
            }
            ++counter.value;
            // At most 99999 curves can be numbered. The limit itself is written back, so the
            // counter never holds a larger value.
            if (counter.value > 99999) {
                TooMany("short term response", "Short term response", description);
                counter.value = 99999;
                counter.Write();
                status = -1;
                return;
            }
            std::string label(8, ' ');
            EFRCLB(6, counter.value, label, st);
            const float par = static_cast<float>(points);
            bool record_ok = false;
            const bool stored = StoreResult(label, "SHO-TRM-RESP", description, "Zero upcrossing period (s)", line3, 1,
                                            &par, points, x.data(), y.data(), record_ok, stamps);
            status = stored ? 0 : -1;
            if (!stored) continue;
            // first is true only for the first curve stored in this call.
            Created(first, "short term response", counter.value, description);
            first = false;
        }
    }
    // Written once for all curves of the call, so a normal end must pass through here for the
    // numbers used to be remembered.
    counter.Write();
}

}  // namespace quillane
