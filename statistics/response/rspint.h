// statistics/response/rspint.h: what the routines of the response library share: the
// directory bracket around environment reads, settings, the work area, wave-spectrum records
// and grids, the per-direction moments and the numbered result records. Not for other
// libraries.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/response/response.h"

namespace quillane::rsp {

inline constexpr float kTiny = 1.1754944e-38f;   // smallest positive normal single
inline constexpr float kMomentFloor = 1e-15f;
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr int kGammaKind = 4;
inline constexpr int kGammaMaxFrequencies = 60;   // the General Gamma method's limit

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);
bool IsNone(std::string_view name);
bool IsDrift(std::string_view type);

// Remembers the current directory and makes "Common Data" current until destroyed. Without a
// current directory nothing is switched.
class CommonData {
public:
    CommonData();
    ~CommonData();
    CommonData(const CommonData&) = delete;
    CommonData& operator=(const CommonData&) = delete;

private:
    std::int32_t entered_ = 0;
};

using quillane::EncounterScope;

struct Tolerances {
    float direction = 0.0f;   // "TOLER DIR DEG"
    float froude = 0.0f;      // "TOLER FROUDE"
};
Tolerances ReadTolerances();
std::int32_t CurrentDirectory();

// A transfer function at one (direction, Froude number).
struct Transfer {
    std::int32_t n = 0;
    std::array<float, kResponseGrid> w{}, re{}, im{};
};
// RSTRDG; false (the reading routine has reported) when it cannot be read.
bool ReadTransfer(std::string_view name, float direction, float froude, Transfer& t);

// The control record of a function (wave spectrum or spreading function), in "Common Data".
struct FunctionRecord {
    std::string type = std::string(16, ' ');
    std::int32_t npar = 0;
    std::array<float, 9> par{};
    std::string_view Type() const { return Trim(type); }
};
bool ReadFunction(std::string_view name, FunctionRecord& rec);
// The directional wave-spectrum record; false when there is none (silent).
bool ReadDirectional(std::string_view name, FunctionRecord& rec);

// A wave spectrum on its integration grid.
struct Grid {
    std::int32_t n = 0;
    std::array<float, kResponseGrid> w{}, s{};
};
// Fetches the spectrum of the type on its grid, in "Common Data": "WAV-SPC-USER" resampled
// onto 1001 frequencies, "WAV-SPC-US2D" at the direction, otherwise the tabulated curve. On
// failure "Cannot find wavespectrum:" and the name (severity 1) and false.
bool FetchGrid(std::string_view name, std::string_view type, float direction, Grid& g);
// The warning (severity 1) when the spectrum's grid and the transfer function do not end at
// the same frequencies (within 0.01 rad/s): what lies outside the grid is not in the response.
// true when it warned.
bool WarnRangeMismatch(std::string_view spectrum, const Grid& g, const Transfer& t);
// The same for a spectrum whose grid runs from first to last.
bool WarnRangeMismatch(std::string_view spectrum, float first, float last, const Transfer& t);

// The General Gamma method's frequency limit: false with the refusal (severity 2) when the
// transfer function has more frequencies than it takes.
bool GammaFits(std::string_view name, std::int32_t n);

// The moments of one contributing direction of a response spectrum.
struct Moments {
    float v[9] = {};   // NG, m0, m1, m2, m4, significant response, period, bandwidth, depth
};
// The response spectrum of the transfer function under the spectrum: tabulated (kind 1: the
// curve on the grid, encounter frequencies at froude and heading in radians, with drift the
// coefficient unsquared) or General Gamma (kind 4, spectrum parameters par, no curve).
// false (refused, reported) when the General Gamma method cannot take the transfer function.
// encountered: the grid's frequencies at encounter at froude and heading, when the caller has
// them (else computed here).
bool AutoMoments(std::string_view name, const Transfer& t, std::int32_t drift, std::int32_t kind,
                 const Grid& g, const FunctionRecord& spectrum, float froude, float heading,
                 float depth, Moments& out, float* curve, const float* encountered = nullptr);
// Significant response, period and bandwidth from summed moments (the General Gamma rule).
void DerivedFromSums(float m0, float m1, float m2, float& hs, float& tz, float& eps);

// Numbered results: the counter element of the current directory, the label, the messages.
struct Counter {
    std::string key;
    std::int32_t directory = 0;
    std::int32_t value = 0;
    void Read(std::string_view key_name);
    void Write() const;
};
// The refusal above 99999: "Warning: Total number of <what> " / "cannot be more than 99999"
// (2), "<noun> using: <description>" (0), "is not created" (0).
void TooMany(std::string_view what, std::string_view noun, std::string_view description);
// "Created <what>" (first result only) and "  Number: $$$$$  using: <description>", severity 0.
void Created(bool first, std::string_view what, std::int32_t number, std::string_view description);
// True when the npar parameters and the npts ordinates (none for npts < 0) of a result are
// finite numbers; otherwise "<noun> using: <description> is not stored:" with the quantity that
// is not (severity 2), and false: nothing of the result is stored or numbered.
bool FiniteResult(std::string_view noun, std::string_view description, std::int32_t npar,
                  const float* par, std::string_view par_quantity, std::int32_t npts, const float* y,
                  std::string_view curve_quantity);
// Whether the data set filled up (an allocation was refused for its size) since the count
// `since` of DsDirectoryFullCount. When it did: removes the result record of the label when
// one was left without its curve, and says once, in words, that the data set is full, how many
// of the requested results (noun, plural) were created, and what gives more room.
bool DataSetFull(std::uint64_t since, std::string_view label, std::string_view noun,
                 std::int32_t created, std::int32_t requested);
// Stores a result record (type, description, lines 2 and 3, scale 1 1, parameters) and, when
// npts >= 0, its curve. record_ok false when the record could not be stored; returns true when
// both were stored, and then the result keeps the stamps (RsPutStamps) of what it was made
// from; otherwise it keeps none.
bool StoreResult(std::string_view label, std::string_view type, std::string_view description, std::string_view line2,
                 std::string_view line3, std::int32_t npar, const float* par, std::int32_t npts, const float* x,
                 const float* y, bool& record_ok, const std::vector<std::string>& stamps);
// The stamp lines of a result made from the response variables, the wave spectra and the
// spreading functions (each "NONE" left out), as they are now.
std::vector<std::string> StampsOf(std::initializer_list<std::string_view> variables,
                                  const std::vector<std::string>& spectra, const std::vector<std::string>& spreadings);

// Spreading: the record and weights of DIRMAT over all directions of a variable (full-circle
// rule): directions and main direction moved into [0, 2 pi). false when the curve of a
// tabulated spreading function cannot be read.
void FullCircleWeights(const FunctionRecord& spreading, std::string_view spreading_name,
                       float main_rad, std::int32_t n, const float* dirs_rad, float tol_deg,
                       float* weights);
// The warning when fewer weights are positive than headings are expected (severity 1).
void CheckHeadings(std::int32_t n, const float* weights, std::int32_t expected);
// NINT(180 / step) of the directions; 0 for a single direction.
std::int32_t ExpectedHeadings(std::int32_t n, const float* directions);

// The control record of a response variable (RSTRCC "GET"): its type and water depth. false
// when it cannot be read (reported by the reading routine).
struct Variable {
    std::string type = std::string(16, ' ');
    float depth = 0.0f;
    bool drift() const { return IsDrift(type); }
};
bool ReadVariable(std::string_view name, Variable& v);
// "Cannot create response spectrum for drift forces", severity 0.
void RefuseDrift();

// Reads the directions and Froude numbers of the variable (RSTRCL); false on failure.
struct Lists {
    std::int32_t ndir = 0, nfr = 0;
    std::array<float, kResponseDirections> dir{};
    std::array<float, kResponseFroudes> fr{};
};
bool ReadLists(std::string_view name, Lists& l);

}  // namespace quillane::rsp
