// statistics/response/response.h: response spectra and co-spectra of the transfer functions
// under wave spectra, the short-term response of one sea state and its curves, the frequency
// of encounter, speed reduction in a sea state, and the CREATE back ends of response spectra
// and short-term responses. The long-term, fatigue and workability computations call
// SPRWGT, SEARSP, SPDRSP and ENCFRQ from here.
//
// Texts: inputs are std::string_view (blank-padded names; trailing blanks do not count);
// fixed-length outputs are std::string& whose size on entry is the declared length. Statuses:
// 0 done; -1 failure (the routine that failed has reported it); positive values as stated.
// Directions are in degrees unless a routine says radians. Results are stored in the current
// data-storage directory; wave spectra and spreading functions are read in "Common Data".
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillane {

// Sizes of the work areas: frequencies of a transfer function or spectrum grid, directions of
// a transfer function, Froude numbers of a response variable.
inline constexpr std::int32_t kResponseGrid = 1001;
inline constexpr std::int32_t kResponseDirections = 360;
inline constexpr std::int32_t kResponseFroudes = 10;

// ---------------------------------------------------------------- frequency of encounter

// Replaces the n angular frequencies w by their frequencies of encounter for the Froude number
// and the heading (radians), with "GRAVITY", "WATER DEPTH" (0 or less: deep water) and the
// current directory's element of "CHAR LENGTH". Nothing happens for n < 1. A zero frequency
// stays zero.
void ENCFRQ(std::int32_t n, float froude, float heading, float* w);
// Holds the settings ENCFRQ reads for the routine that opens it, which calls ENCFRQ many times
// while they cannot change; an inner scope changes nothing.
class EncounterScope {
public:
    EncounterScope();
    ~EncounterScope();
    EncounterScope(const EncounterScope&) = delete;
    EncounterScope& operator=(const EncounterScope&) = delete;

private:
    bool owner_ = false;
};
// The wave number of angular frequency w in water of the depth for gravity g (finite depth).
float WAVKFD(float w, float depth, float gravity);

// ---------------------------------------------------------------- shared pieces

// Prepares the quantity integrated with a wave spectrum from the transfer function
// (re1, im1 at tf_w(1..n)): re1 for a drift force (drift 1), else re^2 + im^2 for kind 4
// (General Gamma) and |H| for any other kind; reversed with reverse set. For a co-spectrum
// (auto false) the four components re1, im1, re2, im2 go into comp(4 x ld, column major):
// copied for kind 4, interpolated onto the ng grid frequencies otherwise. n < 1: nothing.
void TFAMPL(std::int32_t n, std::int32_t ng, std::int32_t reverse, std::int32_t drift,
            std::int32_t kind, bool auto_spectrum, const float* tf_w, const float* grid_w,
            const float* re1, const float* im1, const float* re2, const float* im2,
            std::int32_t ld, float* q, float* comp);

// The one-line description of a result: "NAME1-NAME2  Dir=90.0  Fro=0.20  SPEC1-SPEC2  SPREAD"
// ("Fro=" only when the current directory's "FORWARD SPEED" element is above 0, the spreading
// name only when it is not "NONE"); description receives the first 46 characters,
// blank-padded to its size. Uses the message buffer, which it leaves empty.
void RESTXT(std::string_view name1, std::string_view name2, float direction,
            std::string_view first_spectrum, std::string_view last_spectrum,
            std::string_view spreading, float froude, std::string& description);

// ---------------------------------------------------------------- response spectra

// Response spectra (option 1) or the co-spectrum of name1 and name2 (option 2) for every
// Froude number of name1, every wave spectrum and every main direction (loops in that order),
// stored as "IRS" / "IRC" records numbered by "MAX_RE_SPEC" / "MAX_CO_SPEC". spectra: nspec
// names, each the size of its string. status 0, or that of the last combination; drift forces
// are refused with a message and status 0.
void RSCRSP(std::int32_t option, std::string_view name1, std::string_view name2,
            std::int32_t ndir, std::int32_t nspec, const float* directions,
            const std::string* spectra, std::string_view spreading, std::int32_t& status);

// One response spectrum of the variable over the main wave system and n further systems
// (direction, spectrum, spreading each), summed and stored as one "IRS" record. status 0
// stored or refused with an information message, -1 failure (nothing stored).
void RSMSPC(std::string_view name, float main_direction, std::string_view main_spectrum,
            std::string_view main_spreading, std::int32_t n, const float* directions,
            const std::string* spectra, const std::string* spreadings, std::int32_t& status);

// Short-term response curves ("ISR", counter "MAX_ST_RESP"): per main direction and Froude
// number the significant response (2 m0 for a drift force) against the period parameter of
// each wave spectrum. A spectrum that cannot be evaluated leaves out its point; a curve with
// no point is not stored (status -1). status: that of the last store.
// moments: kept for the calls of one command (see SeaMoments), so that its response variables
// read each spectrum once; none keeps them for this call only.
class SeaMoments;
void STRESP(std::string_view name, std::int32_t ndir, std::int32_t nspec, const float* directions,
            const std::string* spectra, std::string_view spreading, std::int32_t& status,
            SeaMoments* moments = nullptr);

// ---------------------------------------------------------------- one sea state

// Spreading weights about the main direction for the n transfer-function directions, prepared
// once per main direction for SEARSP. type: the spreading function's type (16). rank (2n) and
// mirror (n) are filled for a half-circle set (directions spanning at most 180 degrees) with
// cosine-power spreading. status 0, the reading routine's status, or -1 when more candidates
// are selected than weights has room for.
void SPRWGT(float main_direction, std::int32_t n, const float* directions,
            std::string_view spreading, std::string& type, std::span<std::int32_t> rank,
            std::span<std::int32_t> mirror, std::span<float> weights, std::int32_t& status);

// Short-term response of the variable in one sea state: period parameter of the spectrum
// (its third parameter), zero-upcrossing period and significant response (2 m0 with drift 1).
// spreading "NONE": the main direction alone; otherwise the weights of SPRWGT over all n
// directions. status 0; -1 with the outputs unchanged when a transfer function or the
// spectrum cannot be read.
// moments: where the moments of each contributing direction are kept and found again (see
// SeaMoments); none computes them every time. resolved (with moments, no spreading): what an
// earlier call of the same variable found for this spectrum (see ResolvedSea), so that its next
// main directions are a look-up of their moments alone.
class SeaMoments;
struct ResolvedSea;
void SEARSP(std::string_view name, float main_direction, float froude, std::int32_t n,
            const float* directions, std::string_view spectrum, std::string_view spreading,
            std::string_view type, const float* weights, const std::int32_t* rank,
            const std::int32_t* mirror, std::int32_t drift, float& period_parameter,
            float& tz, float& significant, std::int32_t& status, SeaMoments* moments = nullptr,
            ResolvedSea* resolved = nullptr);

// The moments SEARSP computed for each contributing direction of a sea state, by variable,
// direction, Froude number, drift flag, spectrum parameters and the spectrum's ordinates (not its
// name: a run's sea states of different main directions may name equal spectra differently).
// They do not depend on the main direction nor on the sea state's Hs, so a run over many main
// directions and cells computes each once. Holds only while the transfer functions, the
// spectra and the settings it was filled from are unchanged: one command's run keeps one and
// drops it at its end.
class SeaMoments {
public:
    // Names hashed as they come (a string or a view), so that a look-up by view makes no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
    // Reals by their bits, so that every value (a NaN too) compares. A key names everything but
    // the direction: the moments of all the directions of one sea state are found by one key.
    using Key = std::tuple<std::string, std::uint32_t, std::int32_t, std::int32_t, std::array<std::uint32_t, 9>,
                           std::int32_t>;
    static Key KeyOf(std::string_view name, float froude, std::int32_t drift, std::int32_t kind,
                     const std::array<float, 9>& parameters, std::int32_t grid);
    // The moments Batch computed for the expected spectra on one group's frequencies, for one
    // variable and Froude number: by direction (the bits of its angle in degrees, in the order
    // computed), WsBatchMoments' seven words a lane, so that a direction's moments of all the
    // spectra are one table written at once and read in the order of the spectra.
    class Sheet {
    public:
        Sheet(std::int32_t n, std::size_t lanes);
        bool Has(std::uint32_t key) const { return Index(key) < keys_.size(); }
        // A copy of the direction's words, 7 a lane.
        void Add(std::uint32_t key, const float* words);
        // The lane's seven kept words at the direction (as Directions keeps them: the number of
        // frequencies, then m0, m1, m2, m4, hs and tz) when its moments there are finite.
        bool Find(std::uint32_t key, std::int32_t lane, std::array<float, 7>& words) const;
        const std::vector<std::uint32_t>& Keys() const { return keys_; }

    private:
        // Where key is, or the number of keys; the last one found first, as a series' sea states
        // ask for one direction in turn.
        std::size_t Index(std::uint32_t key) const {
            if (last_ < keys_.size() && keys_[last_] == key) return last_;
            const auto at = std::find(keys_.begin(), keys_.end(), key);
            if (at != keys_.end()) last_ = static_cast<std::size_t>(at - keys_.begin());
            return static_cast<std::size_t>(at - keys_.begin());
        }
        float n_;
        std::size_t width_;                  // words a direction
        std::size_t per_chunk_, chunk_bytes_, used_ = 0;   // directions a chunk, in the last one
        std::vector<std::uint32_t> keys_;
        std::vector<const float*> words_;    // by key
        struct Free {
            void operator()(float* p) const;
        };
        // The words, several directions a chunk: a large one asked to be backed by huge pages, so
        // that a run's megabytes of moments take few page faults.
        std::vector<std::unique_ptr<float[], Free>> chunks_;
        mutable std::size_t last_ = 0;
    };
    // The seven moment words kept for each direction (by the bits of its angle in degrees):
    // those SEARSP computed alone, a flat list in order of the bits, since a sea state has few
    // directions and a run many sea states (a node per direction cost more than the moments),
    // and the lane of a sheet for those Batch computed.
    class Directions {
    public:
        // The words at the direction into words; false when there are none.
        bool Find(std::uint32_t key, std::array<float, 7>& words) const {
            const auto at = Place(key);
            if (at != v_.end() && at->first == key) {
                words = at->second;
                return true;
            }
            return sheet_ != nullptr && sheet_->Find(key, lane_, words);
        }
        // The words of the direction in the own list, made (zero) when it has none yet.
        std::array<float, 7>& operator[](std::uint32_t key) {
            // Room at once for the directions of a usual set (36, 72 or 73 of them).
            if (v_.empty()) v_.reserve(80);
            const auto at = v_.begin() + (Place(key) - v_.cbegin());
            return at != v_.end() && at->first == key ? at->second : v_.insert(at, {key, {}})->second;
        }
        // The directions with words, ascending.
        std::vector<std::uint32_t> Keys() const;
        std::size_t size() const { return Keys().size(); }
        // The moments of the spectrum in lane of the sheet, which stays where it is while this
        // object lives. Those of another sheet it took before are copied into the own list.
        void Share(const Sheet* sheet, std::int32_t lane);

    private:
        using value_type = std::pair<std::uint32_t, std::array<float, 7>>;
        // Where key is or goes; the last place first, where a run's directions in ascending order go.
        std::vector<value_type>::const_iterator Place(std::uint32_t key) const {
            if (v_.empty() || v_.back().first < key) return v_.end();
            if (v_.back().first == key) return v_.end() - 1;
            return std::lower_bound(v_.begin(), v_.end(), key,
                                    [](const value_type& e, std::uint32_t k) { return e.first < k; });
        }
        std::vector<value_type> v_;
        const Sheet* sheet_ = nullptr;
        std::int32_t lane_ = 0;
    };
    // The number of the grid of n frequencies w and ordinates s among those seen (equal grids,
    // equal numbers).
    std::int32_t GridId(std::int32_t n, const float* w, const float* s);
    // The first and last frequency of the grid of that number (0 and 0 for an empty one).
    void GridEnds(std::int32_t id, float& first, float& last) const;
    // The moments kept for the key, by direction (empty at first; it stays where it is while
    // this object lives).
    Directions& Kept(const Key& key) { return entries_[key]; }

    // A spectrum as read once in the run: its type, parameters and the number of its grid (a
    // spectrum whose grid depends on the direction is not kept).
    struct Spectrum {
        std::string type;
        std::int32_t npar = 0;
        std::array<float, 9> par{};
        std::int32_t grid = -1;
    };
    const Spectrum* Known(std::string_view name) const;
    void Know(std::string_view name, Spectrum spectrum);
    // The stamp lines of the spectra and spreading function the run names (see StampsOf), made
    // once for all its variables: for those names, empty until made.
    std::vector<std::string> stamped_names, stamps;

    // Whether the run has already warned that the spectrum's frequency range differs from a
    // transfer function's, and noting that it has: each such spectrum is named once a run.
    bool RangeWarned(std::string_view spectrum) const;
    void NoteRangeWarned(std::string_view spectrum);

    // A transfer function as read once in the run, by variable, direction and Froude number
    // (their bits): its n frequencies, then the n real and the n imaginary parts. Empty until
    // filled.
    std::vector<float>& Transfer(std::string_view name, float direction, float froude);
    // The n frequencies w at encounter with the Froude number and heading (radians), computed
    // once by the encounter function, under the settings held by the caller.
    const float* Encountered(std::int32_t n, const float* w, float froude, float heading);

    // The spectra the sea states evaluated next name (a long-term direction's cells), in any
    // order. Each not known yet is read now, silently: one that cannot be read is left to
    // SEARSP, which reports it. When SEARSP then computes a direction's moments for one of them,
    // Batch computes them for all those on the same frequencies at once and keeps each whose
    // moments are finite. Which spectra are expected changes no value, only how many are
    // computed together.
    void Expect(const std::vector<std::string>& spectra);
    // The moments at direction theta (degrees; heading in radians) of the variable at the Froude
    // number under the expected tabulated spectra on the frequencies of grid, the transfer
    // function's nt frequencies tw and amplitudes tq (|H|, as TFAMPL gives them): into v the nine
    // words AutoMoments gives for grid's spectrum (none kept for it here), the others' kept.
    // false (nothing done) when grid belongs to no expected spectrum.
    bool Batch(std::string_view name, float froude, float theta, float heading, std::int32_t nt, const float* tw,
               const float* tq, std::int32_t grid, float* v);
    // Whether Batch would take grid (it belongs to an expected spectrum's group).
    bool Batches(std::int32_t grid) const { return GroupOf(grid) != nullptr; }
    // The main directions (degrees) the sea states evaluated next take in turn, without
    // spreading; none: each direction by itself. When Batch computes a direction's moments it
    // computes those of the next planned directions not kept yet with them (their transfer
    // functions read as SEARSP reads them), so that the spectra are read from memory once for
    // several directions. Which directions are planned changes no value.
    void Plan(std::vector<float> directions) { planned_ = std::move(directions); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, Directions, KeyHash> entries_;
    std::vector<std::vector<float>> grids_;
    std::unordered_multimap<std::uint64_t, std::int32_t> grid_ids_;
    std::unordered_map<std::string, Spectrum, NameHash, std::equal_to<>> spectra_;
    NameSet range_warned_;
    using Transfers = std::unordered_map<std::uint64_t, std::vector<float>>;
    std::map<std::string, Transfers, std::less<>> transfers_;
    // Frequencies and their values at encounter, by the bits of the Froude number and heading.
    struct Encounter {
        std::vector<float> w, we;
    };
    std::unordered_map<std::uint64_t, std::vector<Encounter>> encountered_;
    // Expected spectra on the same frequencies: their distinct grids side by side
    // (WsSpectrumLanes) and, for each spectrum, its lane, parameters and grid.
    struct Group {
        std::int32_t n = 0;
        std::vector<std::int32_t> grids;   // by lane
        struct Member {
            std::int32_t lane = 0, grid = -1;
            std::array<float, 9> par{};
        };
        std::vector<Member> members;
        std::string kept_name;
        std::uint32_t kept_froude = 0;
        Sheet* sheet = nullptr;   // the moments under kept_name and kept_froude
        std::vector<float> lanes;
    };
    // The sheets by variable, Froude number and the grids of the group by lane.
    std::map<std::tuple<std::string, std::uint32_t, std::vector<std::int32_t>>, Sheet> sheets_;
    std::map<std::vector<std::string>, std::vector<Group>> expected_;   // by the spectra named
    std::vector<Group>* groups_ = nullptr;                              // those expected now
    Group* GroupOf(std::int32_t grid) const;                            // in groups_, or none
    std::size_t grid_words_ = 0, lane_words_ = 0;                       // in grids_ and expected_
    // Batch's work: each direction's values are needed once per group, so they are not kept.
    struct Along {
        float theta = 0.0f;
        std::vector<float> squares, factors, batch;
        int first = 0, last = 0;
    };
    std::vector<Along> along_;
    std::vector<float> planned_, encountered_words_;
    // Batch's words of the group at theta (heading in radians) under the transfer function's nt
    // frequencies tw and amplitudes tq, into one's words.
    void Prepare(const Group& e, const float* w, float froude, float theta, float heading, std::int32_t nt,
                 const float* tw, const float* tq, Along& one);
    void Keep(Group& e, const Along& one);
};

// A spectrum of a series of sea states as SEARSP resolved it for one variable without spreading:
// where its moments are kept (none until a call has read the spectrum and compared its range
// with the variable's), for the Froude number of those bits, and its period parameter. One is
// kept per spectrum of the series while the variable's curves are made, with the SeaMoments
// it points into.
struct ResolvedSea {
    SeaMoments::Directions* kept = nullptr;
    std::uint32_t froude = 0;
    float period_parameter = 0.0f;
};

// ---------------------------------------------------------------- speed reduction

// The Froude numbers that bracket the speed the ship keeps at the significant wave height in
// the direction, by the speed-reduction curve assigned to the direction: lower, upper, the
// interpolation factor and beyond -1 when the height lies above the curve (else 0). A
// direction without a curve gets no reduction: both Froude numbers the highest, factor 0,
// with a warning once per direction until SpeedReductionNewCommand. status 0.
void SPDFRO(float direction, float hs, const float* froudes, std::int32_t nf, float& lower,
            float& upper, float& factor, std::int32_t& beyond, std::int32_t& status);
// Starts a new command for SPDFRO's warnings about directions without a curve.
void SpeedReductionNewCommand();

// Short-term response with speed reduction: SEARSP at the two Froude numbers of SPDFRO,
// interpolated; zeros beyond the curve. status 0, or -1 (outputs 0) when SEARSP failed.
// moments: handed to SEARSP (see SeaMoments).
void SPDRSP(float direction, float hs, const float* froudes, std::int32_t nf,
            std::string_view name, std::int32_t n, const float* directions,
            std::string_view spectrum, std::string_view spreading, std::string_view type,
            const float* weights, const std::int32_t* rank, const std::int32_t* mirror,
            std::int32_t drift, float& tz, float& significant, std::int32_t& status,
            SeaMoments* moments = nullptr);

// Checks its inputs and reports them ("ERROR IN INPUT TO S/R REDSPD"); computes no reduction:
// results 0, status 0.
void REDSPD(std::int32_t ihdg, std::int32_t iwper, std::int32_t npar, float actlpp, float hsg,
            float, float, float, float, float* results, std::int32_t& status);

// ---------------------------------------------------------------- CREATE back ends

// CREATE RESPONSE-SPECTRUM ("Cre+RSp"), RESPONSE-CO-SPECTRUM ("Cre+RCS") and the multi wave
// system form ("Cre+RSM"): the dialog's choices checked and handed on. status 0 or 1 refused.
void CRERSP(std::string_view action, std::int32_t& status);
// CREATE SHORT-TERM-RESPONSE ("Cre+STR"). status 0 or 1 refused.
void CRESTR(std::string_view action, std::int32_t& status);

// CREATE SPEED-REDUCTION-CURVE ("Cre+SPR"): the curve of the dialog's columns "UHs" and "UFro"
// (at most 10 points, as given; the Froude column's count is the number of points) stored
// under the name (8), replacing a curve of that name. status 0 or 1 refused (nothing stored).
void CRESPR(std::string_view name, std::string_view text, std::int32_t& status);

// Forgets the work areas and SPDFRO's memory (tests).
void ResponseResetForTests();

}  // namespace quillane
