// statistics/longterm/ltfatg.cpp: long-term fatigue. LTFATG computes, per Froude number, the
// expected fatigue damage per unit time of one response variable over the sea states of every
// direction of the run (Rayleigh stress ranges per sea state, FATWEI with the SN curve) and
// stores it in FAC/FAD; CRELTF is the back end of CREATE and CHANGE LONG-TERM-FATIGUE.
#include <array>
#include <map>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltint.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using lt::Padded;
using lt::Trim;

constexpr float kRangeScale = 0.70710677f;   // stress-range scale per significant response

// The parameters of a spectrum of "Common Data", read once per name in a run.
class SpectrumPeriods {
public:
    // Parameter 5 (hs_dependent) or 3 of the spectrum; 0 when it cannot be read.
    float Period(const std::string& spectrum, bool hs_dependent) {
        auto it = par_.find(spectrum);
        if (it == par_.end()) {
            std::array<float, 9> p{};
            std::string type(16, ' '), text[3] = {Padded("", 72), Padded("", 72), Padded("", 72)};
            std::int32_t scale[2] = {0, 0}, n = 9, st = 0;
            PcCommonData common;
            if (EFEXIS("FUN.NAM", " ", Trim(spectrum))) EFFUNC("GET", spectrum, type, text, scale, n, p.data(), st);
            it = par_.emplace(spectrum, p).first;
        }
        return it->second[hs_dependent ? 4 : 2];
    }

private:
    std::map<std::string, std::array<float, 9>> par_;
};

struct Cells {
    std::vector<float> hs, period, occurrence, damage;
};

}  // namespace

void LTFATG(std::string_view text, std::string_view name, std::string_view curve, std::int32_t ndir,
            const float* dirs, const std::string* statistics, std::int32_t speed, std::int32_t& status) {
    status = 0;
    const std::string var = Padded(name, 8);
    float tolerance = 0.0f;
    DAGERC("TOLERANCE TZ", tolerance);
    std::string sn_type(16, ' '), sn_text(72, ' '), options[2] = {std::string(20, ' '), std::string(20, ' ')};
    float par[10] = {}, thickness[3] = {};
    std::string stamp;
    {
        std::int32_t npar = 10;
        PcCommonData common;
        EFGSNC(curve, sn_type, sn_text, options, par, npar, thickness, status);
        if (status != 0) return;
        stamp = EfSnCurveStamp(sn_type, options, par, npar, thickness);
    }
    // The curve's kind depends on its options alone: an unusable pair refuses the variable before
    // anything is stored, rather than leaving every cell without a damage.
    if (SnCurveKind(options) == kSnUnsupported) {
        std::string_view shown = Trim(curve);
        while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
        MSGPUT("SN-curve");
        MSGATX(1, shown);
        MSGATX(1, "has segment options that the fatigue damage cannot use.");
        MSGPUT("Long term fatigue is not calculated for $$$$$$$$");
        MSGFTX(Trim(var));
        MSGUSE(2);
        status = 1;
        return;
    }
    std::vector<float> tfdirs(kResponseDirections), froudes(kResponseFroudes);
    std::int32_t nd = 0, nf = 0;
    RSTRCL(var, nd, tfdirs, nf, froudes, status);
    if (status != 0) return;
    tfdirs.resize(static_cast<std::size_t>(std::max(nd, 0)));
    froudes.resize(static_cast<std::size_t>(std::max(nf, 0)));
    const std::int32_t passes = nf < 1 ? 0 : speed == 1 ? 1 : nf;
    std::vector<float> total(static_cast<std::size_t>(std::max(passes, 1)), 0.0f);
    // A result without a text of its own keeps the stamps of the curve and of the variable it was
    // computed with: a print tells from them that either has changed since.
    const std::string variable_stamp = RsTransferStamp(var);
    if (!variable_stamp.empty()) stamp += " " + variable_stamp;
    std::string record_text = Padded(Trim(text).empty() ? std::string_view(stamp) : text, 72),
                sn_name = Padded(curve, 16);
    SpectrumPeriods periods;
    // Each contributing direction's moments in a sea state serve every main direction.
    SeaMoments moments;
    for (std::int32_t i = 0; i < passes; ++i) {
        const float froude = froudes[static_cast<std::size_t>(i)];
        double sum = 0.0;
        std::int32_t st = 0;
        bool drift = false;
        if (!lt::DriftForce(var, drift)) return void(status = -1);
        if (drift) {
            MSGPUT("Cannot include drift forces in a fatigue analysis");
            MSGUSE(0);
            return void(status = -1);
        }
        MSGPUT("Response variable $$$$$$$$ is analysed");
        MSGFTX(Trim(var));
        MSGUSE(0);
        std::int32_t none = 0;
        RSFACC("PUT", var, record_text, sn_name, none, nullptr, st);
        if (st != 0) return void(status = -1);
        for (std::int32_t j = 1; j <= ndir; ++j) {
            const LtDirection& D = LTENV().dir[static_cast<std::size_t>(j - 1)];
            const float theta = dirs[j - 1];
            lt::ShortTerm sea(var, tfdirs, theta, froude, &moments);
            Cells cells;
            double damage = 0.0;
            for (std::int32_t c = 1; c <= D.cells; ++c) {
                const std::size_t k = static_cast<std::size_t>(c - 1);
                const std::string& spreading = D.cell_spr[k];
                bool own = false;
                const std::string* spectrum = nullptr;
                const float hs = D.cell_hs[k];
                float tz = 0.0f, sig = 0.0f;
                if (speed == 1) {
                    std::int32_t ws = 0;
                    const lt::Weights* w = sea.Spread(spreading, ws);
                    if (w == nullptr) return void(status = -1);
                    spectrum = &lt::SeaSpectrum(D, c, own);
                    SPDRSP(theta, hs, froudes.data(), nf, var, nd, tfdirs.data(), *spectrum,
                           lt::SpreadingName(spreading), w->type, w->w.data(), w->rank.data(), w->mirror.data(), 0, tz,
                           sig, st, &moments);
                    if (st != 0) return void(status = 1);   // reported by the short-term routine
                } else if (!sea.Cell(D, c, tz, sig, own, st, &spectrum)) {
                    return void(status = st == -1 ? -1 : 1);   // reported by the short-term routine
                }
                // Parameter 5 holds the period of a Torsethaugen spectrum; a cell's own spectrum
                // carries its Hs, a pair spectrum has unit Hs.
                const bool hs_dependent = D.kind == 3 ? Trim(D.pair_name[k]) == "HSDP" : own;
                const float scale = sig * kRangeScale * (own ? 1.0f : hs);
                const float rate = tz >= tolerance && tz > 0.0f ? 1.0f / tz : 0.0f;
                float rate_damage = 0.0f;
                std::int32_t fs = 0;
                FATWEI(scale, 2.0f, rate, par, options, rate_damage, fs);
                if (fs != 0) return void(status = fs);
                const double cell = static_cast<double>(rate_damage) * D.cell_prb[k];
                damage += cell;
                cells.hs.push_back(hs);
                cells.period.push_back(periods.Period(*spectrum, hs_dependent));
                cells.occurrence.push_back(D.cell_prb[k]);
                cells.damage.push_back(static_cast<float>(cell));
            }
            const float direction_damage = static_cast<float>(damage);
            if (!WsStoredFinite("Long term fatigue of", var, "A damage",
                                std::span<const float>(&direction_damage, 1)) ||
                !WsStoredFinite("Long term fatigue of", var, "A damage", cells.damage))
                return void(status = -1);
            RSFADP(var, theta, froude, statistics[j - 1], D.probability, static_cast<float>(damage), D.cells,
                   cells.hs.data(), cells.period.data(), cells.occurrence.data(), cells.damage.data(), st);
            if (st != 0) return void(status = -1);
            sum += static_cast<double>(D.probability) * damage;
        }
        total[static_cast<std::size_t>(i)] = static_cast<float>(sum);
    }
    std::int32_t count = passes, st = 0;
    RSFACC("TDM", var, record_text, sn_name, count, total.data(), st);
    if (st != 0) status = -1;
}

void CRELTF(std::string_view action, std::int32_t& status) {
    status = 0;
    const bool create = action.substr(0, 3) == "Cre";
    const lt::RunSettings run = lt::ReadRunSettings();
    struct Restore {
        std::int32_t dir;
        ~Restore() {
            std::int32_t s = 0;
            if (dir > 0) PCDIRS(dir, s);
        }
    } restore{run.entered};
    std::vector<float> dirs;
    if (!lt::ReadDirections("WavDi1", dirs, status)) return;
    const std::int32_t ndir = static_cast<std::int32_t>(dirs.size());
    std::vector<std::string> statistics(static_cast<std::size_t>(ndir), std::string(8, ' '));
    std::vector<float> third(static_cast<std::size_t>(ndir), 0.0f);
    std::int32_t st = 0;
    std::int32_t count = 0;
    if (!lt::CountNames("ResNam", count, status)) return;
    // A name that cannot be created (or changed) refuses the command before any is, and before
    // the environment stores the run's pair spectra: a refused command leaves the model file as
    // it was.
    std::vector<std::string> chosen;
    for (std::int32_t i = 1; i <= count; ++i) {
        std::string name(8, ' ');
        XSGTV1("ResNam", i, name, st);
        if (st != 0 && st != -4) continue;
        const bool exists = EFEXIS("FAC.NAM", " ", Trim(name));
        if (create && exists) {
            lt::Say("Long term fatigue already exist for $$$$$$$$ ", name, "It can be modified by use of the CHANGE command");
            return void(status = 1);
        }
        if (!create && !exists) {
            lt::Say("Long term fatigue does not exist for $$$$$$$$ ", name, "It can be created by use of the CREATE command");
            return void(status = 1);
        }
        if (!lt::CoversDirections(name, dirs, {}, "Cannot calculate long term fatigue")) return void(status = 1);
        chosen.push_back(name);
    }
    if (chosen.empty()) return;
    // The spectra of a run stay in the model file; those of a command that fails do not, and
    // those of an earlier run that it generated again come back as they were (with `earlier`).
    RsReplaced earlier("WAV-SPC");
    ENVLTS(3, ndir, dirs.data(), run.tolerance, run.g, run.length, statistics.data(), third.data(), st, &earlier);
    if (st != 0) {
        lt::DeleteGeneratedInCommonData(true);
        return void(status = 1);
    }
    SpeedReductionNewCommand();
    // A variable that fails takes with it what it stored and what the command stored before it;
    // the results a CHANGE replaces come back as they were (with `replaced`).
    RsReplaced replaced("FAT-CALC");
    std::size_t done = 0;
    auto refuse = [&] {
        for (std::size_t i = 0; i <= done && i < chosen.size(); ++i) RSDELF(chosen[i], "FAT-CALC", st);
        lt::DeleteGeneratedInCommonData(true);
        MSGPUT(create ? "Nothing is stored." : "Nothing is changed.");
        MSGUSE(2);
        status = 1;
    };
    for (; done < chosen.size(); ++done) {
        const std::string& name = chosen[done];
        if (!create) replaced.SetAside(name, st);
        std::string curve(16, ' ');
        XSGTXT("SncD", curve, st);
        if (st != 0 && st != -4) return refuse();
        MSGPUT("Creating long term fatigue for variable $$$$$$$$ ");
        MSGFTX(Trim(name));
        MSGUSE(0);
        LTFATG(" ", name, curve, ndir, dirs.data(), statistics.data(), run.speed, st);
        if (st != 0) return refuse();
    }
    replaced.Drop();
    earlier.Drop();
}

}  // namespace quillane
