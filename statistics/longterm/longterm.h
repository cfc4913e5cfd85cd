// statistics/longterm/longterm.h: long-term response. The environment of a long-term run
// (ENVLTS fills LTENV and stores unit-Hs spectra per period and shape), the short-term
// distributions of its sea states, the long-term Weibull distribution and its levels, the
// tabulated long-term distribution, the sea-state probabilities of the parametric visual-wave
// model, the per-variable drivers LTRESP (Weibull fit) and LTRSPR (tabulated), and CRELTR, the
// back end of CREATE and CHANGE LONG TERM RESPONSE; long-term fatigue (FATWEI, LTFATG, CRELTF)
// and workability (WORKAB, CREWOR).
//
// Texts: inputs std::string_view (blank-padded names); fixed-length outputs std::string& sized
// on entry. Indices given to the routines (directions, sea states) count from 1.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

inline constexpr std::int32_t kLtDirections = 36;
inline constexpr std::int32_t kLtCells = 2500;
inline constexpr std::int32_t kLtPairs = 2500;
inline constexpr std::int32_t kLtRows = 100;       // Nordenstrom weather-data rows
inline constexpr std::int32_t kLtTzValues = 100;   // Nordenstrom Tz values
inline constexpr std::int32_t kLtPrsCells = 625;   // PRSEAS's cell table

// The environment of one long-term run, per direction j (index j - 1). Texts are 8 characters.
struct LtDirection {
    float direction = std::numeric_limits<float>::quiet_NaN();   // degrees, as set up
    std::int32_t kind = 0;      // DIRKND: 1 Nordenstrom, 2 scatter, 3 spectrum per cell
    float probability = 0;      // DIRPRB
    float hs_max = 0;           // DIRHSX
    std::int32_t cells = 0;     // DIRNCL
    std::int32_t pairs = 0;     // DIRNPR
    std::string spreading;      // DIRSPR
    std::int32_t iswltd = 0, iswstd = 0, norpa1 = 0;
    std::int32_t rows = 0, nhs = 0, ntz = 0;   // NORROW, NORNHS, NORNTZ
    float ah = 0, bh = 0;                      // NORAH, NORBH
    std::vector<float> ptv, h0, hch, gam;      // NORPTV, NORH0, NORHCH, NORGAM (rows)
    std::vector<float> limit;                  // NORLIM (Tz values)
    std::vector<float> cpt;                    // NORCPT (NORDPR's table, 25 x 25 used)
    std::vector<float> cell_hs, cell_prb;      // CELHS, CELPRB
    std::vector<std::int32_t> cell_pair;       // CELPAI (from 1)
    std::vector<std::string> cell_spr, cell_spc;   // CELSPR, CELSPC
    std::vector<float> pair_period;            // the pairs' periods
    std::vector<std::string> pair_shape;       // the pairs' shape names
    std::vector<std::string> pair_name;        // PAIRNM (kind 3: per cell)
    std::vector<std::vector<std::int32_t>> pair_cells;   // PAIRCL (from 1); PAIRNC = size
};
struct LtEnvironment {
    std::int32_t alldir = 0;   // ALLDIR
    std::int32_t count = 0;    // directions set up by the last call
    std::array<LtDirection, kLtDirections> dir;
    // Each generated spectrum whose record (type, texts, parameters and ordinates) equals that of
    // one generated before it in the same call, by its name, with the name of that first one.
    std::map<std::string, std::string> twin;
    // The name of the first generated spectrum equal to the one named (the name itself otherwise).
    const std::string& Canonical(const std::string& name) const {
        auto it = twin.find(name);
        return it == twin.end() ? name : it->second;
    }
    // The names of the spectra the call generated and stored (each tagged as generated).
    std::set<std::string> generated;
};
// LTENV, the record of the last ENVLTS call.
LtEnvironment& LTENV();

// The per-sea-state tables of the long-term drivers (R, T and V; index (d - 1) x 2500 + s - 1):
// significant response per unit Hs (normalised), nondimensional mean period, and the relative
// velocity counterpart of R for slamming. The speed-reduction companions R', T', V' are 0.
struct LtSeaTables {
    std::vector<float> r, t, v, r2, t2, v2;
    LtSeaTables();
    void Clear();
};
LtSeaTables& SEATAB();

// The generated name of a pair (or cell) spectrum: "L_", direction, "_", number, blank-padded to
// 8; empty when it does not fit in 8 characters.
std::string LtPairName(std::int32_t direction, std::int32_t number);

// The environment of the selected directions (degrees): mode 1 long-term response, 2 workability,
// 3 long-term fatigue (as 2, worded for fatigue). statistics receives n names of 8, third n values (WST.PAR(3)). status 0; 1 a
// missing cell spectrum; -1 every other refusal (reported).
void ENVLTS(std::int32_t mode, std::int32_t n, const float* directions, float tolerance,
            float gravity, float length, std::string* statistics, float* third,
            std::int32_t& status);

// ---------------------------------------------------------------- short-term distributions

// Levels for direction idir (1..36) from SEATAB; cs and z0 are indexed by islam (from 1).
void INIRSP(std::int32_t islam, std::int32_t isr, std::int32_t idir, std::int32_t iswstd,
            std::int32_t nr, float g, float hsmax, float length, float factor, float v0,
            const float* cs, float* rsplev, std::int32_t& ierr);
void STDPAR(std::int32_t islam, std::int32_t isr, std::int32_t idir, std::int32_t isea,
            std::int32_t iswstd, float g, float v0, float hs, float length, const float* cs,
            const float* z0, float& t, float* parstd);
float CDFSTD(float x, const float* parstd, std::int32_t iswstd);
// CDFSTD's exceedance of level x >= 0 under the Rayleigh distribution (iswstd 1) of scale
// p > eps, eps the machine constant; the long-term sums take the same values many levels at a
// time (ltexceed.h).
float RayleighExceedance(float x, float p, float eps);
void CHCKPR(const float* rsplev, const double* qlong, std::int32_t nr, float xlimit,
            std::int32_t iswltd, float qlow, float qhigh, float& factor, bool& retry,
            std::int32_t& ierr);

// ---------------------------------------------------------------- Weibull distribution

void FITLTD(const float* rsplev, const double* qlong, std::int32_t nr, float xlimit,
            std::int32_t iswltd, float* dstpar);
void LSFIT(const float* x, const float* y, const float* w, std::int32_t k1, std::int32_t n,
           float& slope, float& intercept, float& resid, std::int32_t& ierr);
float CDFLTD(float x, const float* dstpar, std::int32_t iswdst);
// dstpar: 4 values a case; the cases share iswltd.
void FITALL(const float* dstpar, const float* periods, const float* probabilities,
            std::int32_t nc, float xmax, std::int32_t nr, std::int32_t iswltd,
            std::int32_t iswfit, float* out, float& period);
// levels: 10 a case.
void GETRSP(const float* dstpar, const float* periods, std::int32_t nc, const float* values,
            std::int32_t nl, std::int32_t iswxr, const std::int32_t* iswltd, float scale,
            float* levels);

// ---------------------------------------------------------------- tabulated distribution

// x: nc + 1 rows of nr levels (the last receives the combined levels: slots 1..npr at the
// exponents, 6..5 + npr at the return-period targets); y: nc rows of -log10 Q.
void LTDTAB(float* x, const float* y, const float* periods, const float* probabilities,
            std::int32_t nc, float xmax, std::int32_t nr, const std::int32_t* exponents,
            const float* targets, std::int32_t npr, float& period);
void INTNEA(const float* x, const float* y, std::int32_t n, const float* targets, float* results,
            std::int32_t m, std::int32_t& status);

// ---------------------------------------------------------------- parametric sea states

// Probability of cell isea of direction idir. ctv: NORDPR's table (CTV(i, k) = P(k, i)).
float PRSEAS(std::int32_t idir, std::int32_t isea, std::int32_t iswsea, float lf, const float* tzl,
             const float* ctv, std::int32_t ntv, const float* ptv, const float* h0,
             const float* hch, const float* gam, std::int32_t nhs, float hsmax, float ahv,
             float bhv, std::int32_t ntz);
// Forgets the cached table (ENVLTS calls it).
void PrseasClear();
std::int32_t PrseasBuildsForTests();

// ---------------------------------------------------------------- drivers and back end

void LTRESP(std::string_view name, std::int32_t ndir, std::int32_t slamming, std::int32_t speed,
            float rho, float g, float length, float threshold, const float* dirs, float pressure,
            float draft, std::int32_t& status);
void LTRSPR(std::string_view name, std::int32_t ndir, std::int32_t slamming, std::int32_t speed,
            float rho, float g, float length, float threshold, const float* dirs, float pressure,
            float draft, std::int32_t& status);
// CREATE ("Cre+LTR") and CHANGE ("Cha+LTR") LONG TERM RESPONSE. status 0 or 1.
void CRELTR(std::string_view action, std::int32_t& status);

// ---------------------------------------------------------------- fatigue and workability

// The kind of an SN curve by its two segment options (second and third segment; the first
// three characters count, case-sensitive: "Ali" aligned, "Hor" horizontal).
inline constexpr std::int32_t kSnUnsupported = 0, kSnOneSlope = 1, kSnHorizontalTail = 2, kSnTwoSlopes = 3;
std::int32_t SnCurveKind(const std::string* options);
// Fatigue damage per unit time of stress ranges Weibull-distributed with scale a and shape b at
// rate cycles per unit time, under the SN curve's parameters (1 m1, 2 S0, 4 log10 a1, 5 m2,
// 8 log10 a2) and its two options. status 0 (damage 0 for a <= 0); 1 for options of no kind,
// damage untouched.
void FATWEI(float a, float b, float rate, const float* par, const std::string* options, float& damage,
            std::int32_t& status);
// Long-term fatigue of the response variable with the SN curve (16) over the ndir directions
// of the last ENVLTS (statistics: their wave-statistics names), stored in FAC/FAD: one total
// damage per Froude number, or one with speed reduction (speed 1). status 0; 1 an SN curve
// whose options give no kind (reported, nothing stored) or a short-term routine that stopped the
// run (reported there; what was stored before is left to the caller), -1 refused.
void LTFATG(std::string_view text, std::string_view name, std::string_view curve, std::int32_t ndir,
            const float* dirs, const std::string* statistics, std::int32_t speed, std::int32_t& status);
// CREATE ("Cre+LTF") and CHANGE ("Cha+LTF") LONG-TERM-FATIGUE. status 0 or 1.
void CRELTF(std::string_view action, std::int32_t& status);

// Workability of the nrv response variables (names of 8 or more, the first 8 count) with their
// allowable levels over the ndir directions of the last ENVLTS, stored in WAC/WAD with the
// combination "WAA_COMB" for two or more variables. status 0, -1 failure (reported).
void WORKAB(std::string_view name, std::string_view text, std::int32_t nrv, const std::string* names,
            const float* allowable, std::int32_t ndir, const float* dirs, const std::string* statistics,
            const float* occurrences, std::int32_t& status);
// CREATE WORKABILITY ("Cre+Wor"). status 0 or 1; ends in "Common Data" after a run.
void CREWOR(std::string_view action, std::int32_t& status);

void LongtermResetForTests();

}  // namespace quillane
