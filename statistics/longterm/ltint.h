// statistics/longterm/ltint.h: what the files of the long-term library share. Not for other
// libraries.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "statistics/longterm/longterm.h"
#include "statistics/response/response.h"

namespace quillane::lt {

inline constexpr std::size_t kTagColumn = 60;   // text line 3, columns 61 to 72
inline constexpr std::string_view kTag = "LT-GENERATED";

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);
// Whether the function record of "Common Data" of the name, which exists, carries the generated
// tag.
bool CarriesTag(std::string_view name);
// Deletes, from the current directory, the pair spectra of kinds 1 and 2 that the last
// environment set-up stored, and with cells the per-cell spectra of its Torsethaugen pairs too.
// Newest first: the last stored are still in memory, the first ones are read back once.
void DeleteGenerated(bool cells);
// The same with "Common Data" current, the directory current on entry current again on return.
void DeleteGeneratedInCommonData(bool cells);

// What a long-term command reads at its start: the directory current on entry (the data
// set), its element of "CHAR LENGTH", "WATER DENSITY", "GRAVITY", "TOLERANCE TZ" and the first
// element of "SPEED_REDUCT".
struct RunSettings {
    std::int32_t entered = 0, speed = 0;
    float length = 0.0f, rho = 1025.0f, g = 9.81f, tolerance = 0.0f;
};
RunSettings ReadRunSettings();

// The number of names of the dialog item: false with status 1 when it cannot be read or holds
// none ("No response variable is selected.").
bool CountNames(std::string_view key, std::int32_t& count, std::int32_t& status);
// Whether the response variable is a drift force (by its control record); false when the
// record cannot be read (reported there).
bool DriftForce(const std::string& name, bool& drift);

// The lines line1 (whose value field takes the name) and line2 at severity 2.
void Say(const char* line1, std::string_view name, const char* line2);
// The real list of the dialog item (at most 99999): false with status 1 when it cannot be
// read, or when it is empty ("No wave directions selected.").
bool ReadDirections(std::string_view key, std::vector<float>& dirs, std::int32_t& status);
// Whether the response variable has a transfer function at every direction for every Froude
// number of froudes (all the variable's when empty). False when one is missing (named by the
// transfer-function read) or the variable cannot be read, with the refusal line and "Nothing is
// stored." at severity 2.
bool CoversDirections(const std::string& name, const std::vector<float>& dirs, const std::vector<float>& froudes,
                      const char* refusal);

// Spreading weights about one main direction (SPRWGT's outputs).
struct Weights {
    std::string type = std::string(16, ' ');
    std::vector<std::int32_t> rank, mirror;
    std::vector<float> w = std::vector<float>(360, 0.0f);
};

// The short-term response of one variable (its transfer-function directions dirs) in the sea
// states of one main direction and Froude number: SPRWGT once per spreading function, SEARSP
// once per (spectrum, spreading), its contributing directions' moments kept in moments (when
// given) for the other main directions of the run.
class ShortTerm {
public:
    ShortTerm(std::string name, const std::vector<float>& dirs, float theta, float froude,
              SeaMoments* moments = nullptr)
        : name_(std::move(name)), dirs_(dirs), theta_(theta), froude_(froude), moments_(moments) {}
    // The weights of the spreading function (none for "NONE" or blank); nullptr and status -1
    // when SPRWGT fails.
    const Weights* Spread(const std::string& spreading, std::int32_t& status);
    // Zero-upcrossing period and significant response; false with status -1 (weights) or 1
    // (SEARSP failed, reported there).
    bool Sea(const std::string& spectrum, const std::string& spreading, float& tz, float& sig,
             std::int32_t& status);
    // Sea for sea state c (from 1) of the direction, with its spectrum as SeaSpectrum names it
    // (that name into spectrum, when given) and own set as there. The sea states of one pair
    // spectrum and spreading function share their statistics: found again by the pair, not by
    // the spectrum's name. The first call for a direction tells moments (when given) the
    // spectra of all its sea states, so that their moments are computed together.
    bool Cell(const LtDirection& direction, std::int32_t c, float& tz, float& sig, bool& own,
              std::int32_t& status, const std::string** spectrum = nullptr);

private:
    struct PairSea {
        const std::string* spreading = nullptr;   // none yet
        const std::string* spectrum = nullptr;
        float tz = 0.0f, sig = 0.0f;
    };
    std::string name_;
    const std::vector<float>& dirs_;
    float theta_, froude_;
    SeaMoments* moments_;
    std::map<std::string, Weights> weights_;
    std::map<std::string, std::pair<float, float>> memo_;
    // Cell's start on a direction: which pairs name per-cell spectra ("HSDP"), the names the
    // others' sea states take, and the spectra of all its sea states told to moments_.
    void Prepare(const LtDirection& direction);
    const LtDirection* direction_ = nullptr;   // the direction pairs_ and own_pair_ belong to
    std::vector<PairSea> pairs_;               // by pair (from 0)
    std::vector<char> own_pair_;               // by pair (from 0): 1 for "HSDP"
    std::vector<const std::string*> canonical_;   // by pair (from 0): the name its sea states take
};

// The spectrum of a sea state c (from 1) of the direction and whether it is the sea state's
// own (kind 3, or a cell of an "HSDP" pair) rather than a unit-Hs pair spectrum. A generated
// spectrum equal to one generated before it in the run is named by that first one, so that the
// statistics of a sea state are found again rather than computed once per direction.
// The name lives as long as the environment of the run.
const std::string& SeaSpectrum(const LtDirection& direction, std::int32_t c, bool& own);
// The spreading name SEARSP takes: "NONE" for a blank one.
std::string SpreadingName(const std::string& spreading);

}  // namespace quillane::lt

namespace quillane {
void LtDistResetForTests();
void LtEnvResetForTests();
}  // namespace quillane
