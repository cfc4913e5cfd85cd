// presentation/tables/prists.cpp: the short-term tables of response spectra in a sea state:
// PRISTS, statistics of the response maxima by the Rayleigh or the Rice distribution for given
// levels, probabilities, durations or duration and probability pairs (table "RSPFUN", or the
// maximum lists in the Maximum variant), and PRISTF, the expected fatigue damage for given
// durations with an SN curve (table "STHFAT").
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "presentation/tables/maxima.h"
#include "presentation/tables/tables.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "statistics/longterm/longterm.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

// Evaluate tests divisors, bandwidth and probabilities against this before dividing or taking
// logarithms, and FatigueSpectrum tests Tz against it before forming 1/Tz.
constexpr float kTiny = 1.0e-30f;       // a quantity not above it counts as zero
// Finite on purpose of use: a level of 1e30 passes the finiteness check in StatsSpectrum, so the
// row of a zero probability is still printed.
constexpr float kInfinite = 1.0e30f;    // the level of a zero probability
// Handed to the maximum lists for the kinds other than 4. It agrees with 1 - 1/e, the limit of 1 -
// (1 - 1/n)^n, which is the chance that the largest of n maxima exceeds a level whose single
// exceedance is 1/n.
constexpr float kMostProbable = 0.632121f;
constexpr float kRiceStep = 0.1f;       // level step of the Rice evaluation, in sigmas
// With steps of 0.1 sigma, 60 levels span 6 sigmas. The count must stay within the 200 elements of
// the work arrays in Rice.
constexpr int kRiceLevels = 60;
constexpr int kRiceUnit = 6;            // RICEST's own messages
constexpr std::size_t kText = 72;

// A response spectrum record: its first text line and the parameters the tables read.
struct Spectrum {
    std::string text;
    float m0 = 0.0f, tz = 0.0f, epsilon = 0.0f;
};
// The record of the reference number; false when it cannot be read (reported by the
// environment library).
bool ReadSpectrum(std::int32_t number, Spectrum& s) {
    std::string label(8, ' ');
    std::int32_t st = 0;
    // The reference number is first turned into a label, which EFFUNC then needs to fetch the
    // record. A failure of either step leaves the caller's Spectrum unchanged.
    EFRCLB(5, number, label, st);
    if (st != 0) return false;
    std::string type(16, ' ');
    std::string text[3] = {std::string(kText, ' '), std::string(kText, ' '), std::string(kText, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 9;
    std::array<float, 10> par{};
    EFFUNC("GET", label, type, text, scale, npar, par.data(), st);
    if (st != 0) return false;
    s.text = text[0].substr(0, std::min(kText, text[0].size()));
    // The positions in the parameter array are fixed by the record: 1, 6 and 7. The array starts
    // as zeros, so a parameter that is not filled in reads as 0, which the later kTiny tests
    // handle.
    s.m0 = par[1];
    s.tz = par[6];
    s.epsilon = par[7];
    return true;
}

// MSGFIN fills the $$$$$ field, so it follows the line holding that field and comes before the
// reason is added.
void Skipped(std::int32_t number, std::string_view why) {
    MSGPUT("Response spectrum $$$$$: a row is left out,");
    MSGFIN(number);
    MSGPUT(why);
    MSGUSE(1);
}

// ---------------------------------------------------------------- statistics

struct StatsPrint {
    std::int32_t handle = 0;
    std::int32_t orient = 2;
};
// Set by StatsBegin in operation 1 and used by operations 2 and 3, so only one statistics table
// can be in progress at a time.
StatsPrint stats;

// Rows are printed unless the Maximum variant collects the levels of a duration kind.
bool RowPrinting(std::int32_t kind) { return PcPrint().full_table == 1 || kind == 1 || kind == 2; }

// Option 5 takes a level and returns its exceedance; option 6 takes an exceedance in percent and
// returns its level. The argument the option does not use is passed as 0. Callers holding a
// fraction multiply by 100, so 0.01 goes in as 1.
float Rice(std::int32_t option, const Spectrum& s, float level, float percent) {
    std::array<float, 200> prob{}, mid{};
    float exceedance = 0.0f, found = 0.0f;
    int mode = option;
    RICEST(kRiceStep * std::sqrt(s.m0), kRiceLevels, s.m0, s.epsilon, mode, level, percent,
           prob.data(), mid.data(), exceedance, found, kRiceUnit);
    return option == 5 ? exceedance : found;
}

// The columns from the third on must keep the order in which Evaluate fills its cells for the same
// kind, because StatsSpectrum places the cells by position alone. False means the user stopped the
// print.
bool StatsBegin(std::int32_t distribution, std::int32_t kind, std::int32_t value_count) {
    // Reset first, so that the orientation of an earlier print does not linger if the setting is
    // not supplied.
    stats.orient = 2;
    DAGEIC("PRINT ORIENT", stats.orient);
    const bool rows = RowPrinting(kind), rayleigh = distribution == 1;
    std::vector<std::string_view> titles = {rayleigh ? "Short Term Statistics, Rayleigh distribution"
                                                     : "Short Term Statistics, Rice distribution"};
    titles.push_back(kind == 1 ? "Probability of exceedance for a random wave"
                     : kind == 3 ? "Estimate of the most probable largest level"
                                 : "Response level corresponding to given Q(x)");
    if (!rows) titles.push_back("Sorted maximum from the full prints");
    constexpr PtColumn kLevel{"RespLevel", "Response level in the distribution", "E", 10, 3};
    constexpr PtColumn kProb{"Prob-Q(x)", "Probability of exceedance in the distribution", "E", 10, 3};
    constexpr PtColumn kEpsilon{"Epsilon", "Epsilon parameter in the response spectrum", "E", 10, 3};
    std::vector<PtColumn> columns = {
        {"Number", "Response spectrum reference number", "I", 8, 0},
        {"StandDev", "Standard deviation in the response spectrum", "E", 10, 3}};
    if (kind == 1) columns.insert(columns.end(), {kLevel, kProb, kEpsilon});
    else if (kind == 2) columns.insert(columns.end(), {kProb, kLevel, kEpsilon});
    else
        columns.insert(columns.end(),
                       {{"Duration", "Sea state duration", "E", 10, 3},
                        {"RespLevel", rayleigh ? "Response level in the Rayleigh distribution"
                                               : "Response level in the Rice distribution", "E", 10, 3},
                        {"Prob-Q(x)", rayleigh ? "Probability of exceedance in the Rayleigh distribution"
                                               : "Probability of exceedance in the Rice distribution", "E", 10, 3},
                        {"NumberTz", "Number of zero upcrossing periods", "E", 10, 3},
                        kEpsilon});
    if (stats.orient == 1) columns.push_back({"Description", "Description of the response spectrum", "A", 50, 0});
    stats.handle = PtStart({"RSPFUN", titles, columns});
    MaxListsStart(stats.handle);
    // Only a notice: StatsSpectrum applies the same test and adds nothing to the lists for such a
    // call.
    if (!rows && value_count > 1) {
        MSGPUT("The Maximum option takes one sea state duration per response spectrum:");
        MSGPUT("no maximum lists are printed for $$$$$ values");
        MSGFIN(value_count);
        MSGUSE(1);
    }
    if (rows && !PtNomenclature(stats.handle)) return false;
    if (!PtText(stats.handle, std::vector<std::string>{" ", " "})) return false;
    if (!ShortTermBodyLine(stats.handle)) return false;
    return rows ? PtHeadings(stats.handle) : true;
}

// One value's row: columns from 3 on, or the reason the row is left out.
struct StatsRow {
    // The response level is the second cell for kinds 3 and 4, even in the short two-cell form;
    // the Maximum variant relies on that.
    std::vector<float> cells;
    const char* skipped = nullptr;
};

// Value is a level for kind 1, a probability for kinds 2 and 4, and a duration for kind 3.
// Duration is used by kind 4 only.
StatsRow Evaluate(std::int32_t distribution, std::int32_t kind, const Spectrum& s, float sigma,
                  float value, float duration) {
    const bool rayleigh = distribution == 1;
    if (kind == 1) {
        const float x = value;
        float q = 0.0f;
        // Rayleigh exceedance Q = exp(-x²/(2 sigma²)): a level of 2 sigma gives exp(-2), about
        // 0.135. A spectrum without Tz or deviation keeps Q at 0, which also avoids dividing by
        // zero.
        if (s.tz > kTiny && sigma > kTiny) q = rayleigh ? std::exp(-0.5f * (x / sigma) * (x / sigma)) : Rice(5, s, x, 0.0f);
        return {{x, q, s.epsilon}};
    }
    // A probability of 0 still gives the infinite level of kind 2; outside [0, 1] none is defined.
    if ((kind == 2 || kind == 4) && (value < 0.0f || value > 1.0f || (kind == 4 && value <= 0.0f)))
        return {{}, "its probability of exceedance is not above 0 and at most 1"};
    if (kind == 2) {
        const float q = value;
        float level = kInfinite;
        // The inverse of the kind 1 formula: Q of 0.1353 leads back to 2 sigma.
        if (q > kTiny) level = rayleigh ? sigma * std::sqrt(2.0f * std::log(1.0f / q)) : Rice(6, s, 0.0f, 100.0f * q);
        return {{q, level, s.epsilon}};
    }
    float d = kind == 3 ? value : duration;
    float q = 0.0f, level = 0.0f, n = 0.0f;
    // Without a duration or Tz the level, probability and count stay 0, and the row is still
    // returned.
    if (d > kTiny && s.tz > kTiny) {
        if (rayleigh) {
            // Below one period log(d / Tz) would be negative and its square root undefined.
            // Raising d to Tz gives n = 1, hence a kind 3 level of 0, and the raised duration is
            // the one shown in the row.
            if (s.tz > d) {
                MSGPUT("Sea state duration is less than Tz for the spectrum");
                MSGPUT("The duration is set equal to Tz");
                MSGUSE(2);
                d = s.tz;
            }
            n = d / s.tz;
            if (kind == 3) {
                // The level exceeded once on average in n periods, Q = 1/n. With d = 10800 and Tz
                // = 10, n is 1080, Q about 0.000926 and the level about 3.74 sigma.
                q = s.tz / d;
                level = sigma * std::sqrt(2.0f * std::log(d / s.tz));
            } else {
                // Solves 1 - (1 - Q)^n = value for Q, where value is the chance that the largest
                // of n maxima exceeds the level. For value 0.1 and n = 1000, Q is about 0.000105
                // and the level about 4.28 sigma.
                q = 1.0f - std::pow(1.0f - value, 1.0f / n);
                level = sigma * std::sqrt(2.0f * std::log(1.0f / q));
            }
        } else {
            // A wider band has more maxima per upcrossing, so the period is shortened by sqrt(1 -
            // epsilon²). Epsilon 0.6 gives the factor 0.8: with Tz = 10 and d = 3600, n is 450
            // instead of 360. Epsilon 0 gives the Rayleigh count.
            const float r = 1.0f - s.epsilon * s.epsilon;
            // Written as a negated comparison so that an epsilon that is not a number is refused
            // too.
            if (!(r > kTiny)) return {{}, "its bandwidth parameter epsilon is 1 or more"};
            const float root = std::sqrt(r);
            n = d / (root * s.tz);
            q = kind == 3 ? s.tz / d * root : 1.0f - std::pow(1.0f - value, 1.0f / n);
            level = Rice(6, s, 0.0f, 100.0f * q);
        }
    }
    // For a spectrum with no energy only duration and level are returned, which leaves the
    // remaining columns blank.
    if (s.m0 > kTiny) return {{d, level, q, n, s.epsilon}};
    return {{d, level}};
}

bool StatsSpectrum(std::int32_t distribution, std::int32_t kind, std::int32_t number,
                   std::int32_t value_count, const float* values, const float* durations,
                   float probability, bool& read) {
    Spectrum s;
    read = ReadSpectrum(number, s);
    // Returns true because the user did not stop; PRISTS turns the cleared read flag into the
    // failure status.
    if (!read) return true;
    const bool rows = RowPrinting(kind);
    if (!rows && value_count != 1) return true;   // the Maximum variant takes one value
    const std::int32_t handle = stats.handle;
    if (rows) {
        int ps = 0;
        PTSKIP(handle, value_count + 1, 1, ps);
        // A stop at this point leaves the status as it was, unlike a stop while rows are being
        // printed.
        if (PTSTOP()) return true;
    }
    const float sigma = std::sqrt(std::max(s.m0, 0.0f));
    // Column of the description, right after the cells: two leading columns plus three cells for
    // kinds 1 and 2, or plus five for the others. It must follow any change of the columns in
    // StatsBegin.
    const std::int32_t described = kind <= 2 ? 6 : 8;
    bool first = true;
    for (std::int32_t i = 0; i < value_count; ++i) {
        // Durations is read for kind 4 alone and needs one element per value there.
        StatsRow row = Evaluate(distribution, kind, s, sigma, values[i], kind == 4 ? durations[i] : 0.0f);
        for (float c : row.cells)
            if (!row.skipped && !std::isfinite(c)) row.skipped = "its values are not finite numbers";
        // Must come before any use of the cells, since a refused row may have none.
        if (row.skipped) {
            Skipped(number, row.skipped);
            continue;
        }
        if (!rows) {
            MAXRDW(number, s.text, row.cells[1], 0, probability);
            continue;
        }
        // Tied to the first row actually printed, not to the first value, so the number still
        // appears when the leading values are left out.
        if (first) {   // the spectrum's number and deviation on its first row
            PtPut(handle, 1, number);
            PtPut(handle, 2, sigma);
            if (stats.orient == 1) PtPut(handle, described, std::string_view(s.text));
            first = false;
        }
        for (std::size_t c = 0; c < row.cells.size(); ++c) PtPut(handle, static_cast<std::int32_t>(c) + 3, row.cells[c]);
        if (!PtRow(handle)) return false;
    }
    // A row with nothing put in it separates the spectra when each has several rows.
    if (value_count > 1 && rows && !PtRow(handle)) return false;
    return !PTSTOP();
}

// ---------------------------------------------------------------- fatigue

struct FatiguePrint {
    std::int32_t handle = 0;
};
FatiguePrint fatigue;

// Operation 2: 0, 1 stopped, -1 a called routine failed.
std::int32_t FatigueSpectrum(std::string_view curve, std::int32_t number, std::int32_t count,
                             const float* durations, std::int32_t directory) {
    PtNoPageHeadings();
    Spectrum s;
    if (!ReadSpectrum(number, s)) return -1;
    // The mean rate 1/Tz needs a positive Tz. Returning 0 lets the caller go on with its other
    // spectra.
    if (!(s.tz > kTiny)) {
        Skipped(number, "its zero up-crossing period Tz is 0");
        return 0;
    }
    std::int32_t st = 0;
    // The SN curve is read from the common data directory, so the current directory is switched
    // here and put back below.
    PCDIRS(kCommonData, st);
    if (st != 0) return -1;
    std::string type(16, ' '), text(kText, ' ');
    std::string options[2] = {std::string(16, ' '), std::string(16, ' ')};
    std::array<float, 10> par{};
    std::array<float, 3> thickness{};
    std::int32_t npar = 10;
    const std::string name(curve.substr(0, std::min<std::size_t>(16, curve.size())));
    EFGSNC(name, type, text, options, par.data(), npar, thickness.data(), st);
    float rate = 0.0f;
    std::int32_t fst = 0;
    // Stress ranges are twice the amplitudes, so a Rayleigh distribution of variance m0 becomes a
    // Weibull one with scale sqrt(8 m0) and shape 2; m0 = 2 gives a scale of 4. The result is
    // damage per unit of time.
    if (st == 0) FATWEI(std::sqrt(8.0f * std::max(s.m0, 0.0f)), 2.0f, 1.0f / s.tz, par.data(), options, rate, fst);
    std::int32_t back = 0;
    // Put back before the errors are examined, so that a failed curve or damage calculation does
    // not leave the common directory selected.
    if (directory > 0) PCDIRS(directory, back);
    if (st != 0 || fst != 0 || back != 0) return -1;

    const std::int32_t handle = fatigue.handle;
    int ps = 0;
    PTSKIP(handle, count + 1, 1, ps);
    if (PTSTOP()) return 1;
    for (std::int32_t i = 0; i < count; ++i) {
        PtPut(handle, 1, number);
        PtPut(handle, 2, std::string_view(name));
        PtPut(handle, 3, durations[i]);
        PtPut(handle, 4, 1.0f / s.tz);
        // Damage grows linearly with time, so one rate serves all the durations: 1e-6 over 10800
        // gives 0.0108.
        PtPut(handle, 5, rate * durations[i]);
        if (!PtRow(handle) || !PtText(handle, " ")) return 1;
    }
    return 0;
}

}  // namespace

// Call with operation 1, then 2 for each spectrum, then 3. Status is written only on a stop or
// failure, so the caller must set it beforehand.
void PRISTS(std::int32_t operation, std::int32_t distribution, std::int32_t kind,
            std::int32_t number, std::int32_t value_count, const float* values,
            const float* durations, std::int32_t& status) {
    // Worked out anew on each call, so operation 3 needs the same kind and values as operation 2
    // for the lists to be printed with the probability they were collected with.
    const float probability = kind == 4 && value_count > 0 ? values[0] : kMostProbable;
    bool going = true, read = true;
    switch (operation) {
    case 1: going = StatsBegin(distribution, kind, value_count); break;
    case 2:
        going = StatsSpectrum(distribution, kind, number, value_count, values, durations, probability, read);
        break;
    case 3:
        // The lists print through the table's handle, so this has to precede the deletion.
        if ((kind == 3 || kind == 4) && PcPrint().full_table == 0) MAXPRT(stats.handle, probability);
        PtDelete("RSPFUN");
        break;
    default: going = false; break;
    }
    if (!going || !read) status = -1;
}

// Same order of operations as PRISTS, but status is cleared on entry, and a stop by the user gives
// 1 while a failure gives -1.
void PRISTF(std::int32_t operation, std::string_view sn_curve, std::int32_t number,
            std::int32_t duration_count, const float* durations, std::int32_t& status) {
    status = 0;
    std::int32_t directory = 0;
    // Remembers the caller's directory, which FatigueSpectrum restores after reading the curve.
    PCDIRG(directory);
    switch (operation) {
    case 1: {
        const std::string_view titles[] = {"Short term fatigue, Rayleigh distribution"};
        const PtColumn columns[] = {
            {"Number", "Response spectrum used", "I", 6, 3},
            {"SN-curve", "Name of the SN curve", "A", 16, 0},
            {"Duration", "Sea state duration", "E", 10, 0},
            {"Mean-rate", "Mean rate (1/TZ) for the response", "E", 10, 3},
            {"Damage", "Expected fatigue damage", "E", 10, 3},
        };
        fatigue.handle = PtStart({"STHFAT", titles, columns});
        PtNomenclature(fatigue.handle);
        if (!PtText(fatigue.handle, std::vector<std::string>{" ", " "}) || !PtHeadings(fatigue.handle))
            status = 1;
        break;
    }
    case 2: status = FatigueSpectrum(sn_curve, number, duration_count, durations, directory); break;
    case 3: PtDelete("STHFAT"); break;
    default: status = -1; break;
    }
}

}  // namespace quillane
