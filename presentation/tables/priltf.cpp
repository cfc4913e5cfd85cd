// presentation/tables/priltf.cpp: the long-term fatigue tables. PRILTW ("LOTFAT") computes
// the damage of each wave direction from the long-term Weibull distribution of a long-term
// response and an SN curve; PRILTY ("LTFRAY") prints the damage rates a long-term fatigue
// result holds, as a summary per direction and, in full, per sea state. One table per Froude
// number; every row is repeated for each sea-state duration (damage = rate x duration).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eflib/eflib.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using pt::kAllDirections;
using pt::Lists;
using pt::PutDirection;
using pt::ReadLists;
using pt::Trimmed;

constexpr std::int32_t kParameters = 20;       // room for a long-term parameter list
constexpr std::int32_t kCells = 2500;          // sea states of one direction

constexpr PtColumn kHeading{"HEADING", "Wave direction in degrees", "F", 9, 0};
constexpr PtColumn kProbability{"Prob", "Probability of wave direction", "F", 9, 3};
constexpr PtColumn kDuration{"Duration", "Sea state duration", "E", 10, 3};

// The lines before the rows of a fatigue table: two blank lines, the name, SN-curve and Froude
// lines (a summary only), a blank line and the column headings. False on the user's stop.
bool Head(std::int32_t handle, std::string_view name, std::string_view sn_curve, float froude,
          bool summary, std::string_view curve_note = {}, std::string_view variable_note = {}) {
    if (!PtText(handle, std::vector<std::string>{" ", " "})) return false;
    if (summary) {
        if (!PtText(handle, "Long term fatigue for: " + Trimmed(name) + std::string(variable_note))) return false;
        if (!PtText(handle, std::vector<std::string>{
                                "SN-curve             : " + Trimmed(sn_curve) + std::string(curve_note),
                                "Froude number        : " + pt::LeftFixed(froude, 7, 3)}))
            return false;
    }
    return PtText(handle, " ") && PtHeadings(handle);
}

// The warning that what a result was computed from is gone (the lines of gone) or has changed
// (those of changed).
void Warn(bool gone, const std::vector<std::string>& gone_lines, const std::vector<std::string>& changed_lines) {
    for (const std::string& line : gone ? gone_lines : changed_lines) MSGPUT(line);
    MSGUSE(1);
}

// What a fatigue result's SN-curve line adds when the curve it was computed with has changed or
// gone since (the result keeps the curve's stamp in its text; one without a stamp cannot tell),
// said as a warning too: the damages printed are those of the curve as it was.
std::string CurveNote(std::string_view name, std::string_view sn_curve, std::string_view text) {
    if (!EfIsSnCurveStamp(text)) return {};
    std::string now;
    {
        PcCommonData common;
        now = EfSnCurveStampOf(sn_curve);
    }
    if (!now.empty() && now == Trimmed(text).substr(0, now.size())) return {};
    const std::string curve = Trimmed(sn_curve), result = Trimmed(name);
    Warn(now.empty(),
         {"SN-curve " + curve + " no longer exists: the long term fatigue of " + result,
          "was computed with it. Its damages are those of the deleted curve."},
         {"SN-curve " + curve + " has changed since the long term fatigue of " + result,
          "was computed. Its damages are those of the curve as it was; CHANGE",
          "LONG-TERM-FATIGUE computes them with the curve as it is now."});
    return now.empty() ? " (deleted since these damages were computed)"
                       : " (changed since these damages were computed)";
}

// What a fatigue result's name line adds when the response variable it was computed from (of
// its name) has been changed, deleted or recreated since (the result keeps the variable's stamp
// in its text after the curve's; one without it cannot tell).
std::string VariableNote(std::string_view name, std::string_view text) {
    const std::size_t at = text.find(std::string(" ") + std::string(kTransferStampHead));
    if (!EfIsSnCurveStamp(text) || at == std::string_view::npos) return {};
    return pt::VariableNote(name, text.substr(at + 1, kTransferStampHead.size() + 16), "long term fatigue", "damages",
                            "LONG-TERM-FATIGUE");
}

// Keeps the rows of one direction (one per duration) together on a page. False on a stop.
bool KeepTogether(std::int32_t handle, std::int32_t duration_count) {
    int st = 0;
    PTSKIP(handle, duration_count + 1, 1, st);
    return !PTSTOP();
}

}  // namespace

void PRILTW(std::string_view name, std::string_view sn_curve, std::int32_t duration_count,
            const float* durations, std::int32_t& status) {
    status = 0;
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t st = 0;
    RSLTCC("GET", name, type, text, st);
    Lists lists;
    if (st != 0 || !ReadLists(RSLTCL, name, lists)) return void(status = -1);
    // The long-term response keeps the stamp of its variable: its damages follow from the
    // variable as it was.
    const std::string variable_note =
        Trimmed(type) == "RESPONSE"
            ? pt::VariableNote(name, RsStampOfLine(text[2]), "long term response", "levels", "LONG-TERM-RESPONSE")
            : std::string();

    std::string sn_type(16, ' '), sn_text(72, ' '), options[2] = {std::string(20, ' '), std::string(20, ' ')};
    float sn[10] = {}, thickness[3] = {};
    {
        std::int32_t npar = 10;
        PcCommonData common;
        EFGSNC(sn_curve.substr(0, std::min<std::size_t>(sn_curve.size(), 16)), sn_type, sn_text, options, sn,
               npar, thickness, st);
        if (st != 0) return void(status = -1);
    }

    static const PtColumn columns[] = {
        kHeading,
        kProbability,
        {"Mean-rate", "Long term mean rate (1/Td) for the response", "E", 10, 3},
        kDuration,
        {"Damage", "Expected fatigue damage", "E", 10, 3},
    };
    const std::string_view titles[] = {"Long term fatigue, Weibull distribution"};
    constexpr std::string_view kTable = "LOTFAT";
    const std::int32_t n = std::max(duration_count, 0);
    PtPageWidth();
    for (const float froude : lists.froudes) {
        const std::int32_t handle = PtStart({kTable, titles, columns}, false);
        if (!PtNomenclature(handle) || !Head(handle, name, sn_curve, froude, true, {}, variable_note)) return void(status = -1);
        for (const float direction : lists.directions) {
            float levels[10], values[10], p[kParameters] = {};
            std::int32_t nlev = 10, npar = kParameters;
            RSLTDG(name, direction, froude, nlev, levels, values, npar, p, st);
            if (st != 0) continue;   // reported by the access routine
            if (npar < 6) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(direction));
                MSGPUT("Long term response " + Trimmed(name) + " holds no Weibull parameters for wave");
                MSGPUT("direction " + std::string(shown) + ": the direction is left out");
                MSGUSE(1);
                continue;
            }
            // A distribution without a period has no cycles.
            const float rate = p[3] > 0.0f ? 1.0f / p[3] : 0.0f;
            float damage = 0.0f;
            std::int32_t fst = 0;
            FATWEI(2.0f * p[4], p[5], rate, sn, options, damage, fst);
            if (fst != 0) return void(status = fst);
            if (!KeepTogether(handle, n)) return void(status = -1);
            for (std::int32_t k = 0; k < n; ++k) {
                PutDirection(handle, direction, p[1], true);
                PtPut(handle, 3, rate);
                PtPut(handle, 4, durations[k]);
                PtPut(handle, 5, damage * durations[k]);
                if (!PtRow(handle)) return void(status = -1);
            }
        }
        PtDelete(kTable);
    }
}

void PRILTY(std::string_view format, std::string_view name, std::int32_t duration_count,
            const float* durations, std::int32_t& status) {
    status = 0;
    PtPageWidth();
    std::string text(72, ' '), sn_curve(16, ' ');
    std::vector<float> totals(kResponseFroudes, 0.0f);
    std::int32_t ntot = kResponseFroudes, st = 0;
    RSFACC("GET", name, text, sn_curve, ntot, totals.data(), st);
    Lists lists;
    if (st != 0 || !ReadLists(RSFACL, name, lists)) return void(status = -1);
    const std::string curve_note = CurveNote(name, sn_curve, text), variable_note = VariableNote(name, text);
    totals.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(ntot, 0, kResponseFroudes)));

    static const PtColumn summary[] = {
        kHeading,
        kProbability,
        {"Scatter", "Name of scatter diagram", "A", 10, 0},
        {"Durat", "Sea state duration", "E", 10, 3},
        {"Damage", "Expected total fatigue damage", "E", 10, 3},
    };
    static const PtColumn partial[] = {
        kHeading,
        {"Hs", "Significant wave height", "E", 10, 3},
        {"Tz", "Mean zero upcrossing period of the waves", "E", 10, 3},
        {"Cell-prob", "Probability of seastate", "F", 10, 3},
        {"Pdam", "Expected partial fatigue damage", "E", 10, 3},
    };
    const std::string_view summary_title[] = {"Long term fatigue, Rayleigh distributions"};
    const std::string_view partial_title[] = {"Fatigue, partial results"};
    constexpr std::string_view kTable = "LTFRAY";
    const std::int32_t n = std::max(duration_count, 0);
    const bool full = Trimmed(format) == "Full";

    std::string scatter(72, ' ');
    std::vector<float> hs(kCells), tz(kCells), cell(kCells), pdam(kCells);
    for (std::size_t i = 0; i < lists.froudes.size(); ++i) {
        const float froude = lists.froudes[i];
        for (const bool whole : {true, false}) {
            if (!whole && !full) break;
            const std::int32_t handle =
                PtStart(whole ? PtDefinition{kTable, summary_title, summary} : PtDefinition{kTable, partial_title, partial},
                        false);
            if (!PtNomenclature(handle) || !Head(handle, name, sn_curve, froude, whole, curve_note, variable_note))
                return void(status = -1);
            for (const float direction : lists.directions) {
                float probability = 0.0f, damage = 0.0f;
                std::int32_t cells = kCells;
                RSFADG(name, direction, froude, scatter, probability, damage, cells, hs.data(), tz.data(),
                       cell.data(), pdam.data(), st);
                if (st != 0) continue;   // reported by the access routine
                cells = std::clamp(cells, 0, kCells);
                if (!KeepTogether(handle, n)) return void(status = -1);
                for (std::int32_t k = 0; k < n; ++k) {
                    const float t = durations[k];
                    if (whole) {
                        PutDirection(handle, direction, probability, true);
                        PtPut(handle, 3, std::string_view(scatter));
                        PtPut(handle, 4, t);
                        PtPut(handle, 5, damage * t);
                        if (!PtRow(handle)) return void(status = -1);
                        continue;
                    }
                    for (std::size_t c = 0; c < static_cast<std::size_t>(cells); ++c) {
                        PutDirection(handle, direction, 0.0f, false);
                        PtPut(handle, 2, hs[c]);
                        PtPut(handle, 3, tz[c]);
                        PtPut(handle, 4, cell[c]);
                        PtPut(handle, 5, pdam[c] * t);
                        if (!PtRow(handle)) return void(status = -1);
                    }
                }
            }
            if (whole) {
                const float total = i < totals.size() ? totals[i] : 0.0f;
                for (std::int32_t k = 0; k < n; ++k) {
                    PutDirection(handle, static_cast<float>(kAllDirections), 0.0f, false);
                    PtPut(handle, 5, total * durations[k]);
                    if (!PtRow(handle)) return void(status = -1);
                }
            }
            PtDelete(kTable);
        }
    }
}

}  // namespace quillane
