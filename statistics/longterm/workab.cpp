// statistics/longterm/workab.cpp: workability. WORKAB finds, per wave direction, the
// probability of the sea states in which every response variable stays within its allowable
// level and stores it in WAC/WAD; CREWOR is the back end of CREATE WORKABILITY.
#include <algorithm>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltint.h"
#include "statistics/response/response.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using lt::Padded;
using lt::Trim;

constexpr std::int32_t kMostNames = 99999;

bool ReadLists(const std::string& var, std::vector<float>& dirs, std::vector<float>& froudes) {
    dirs.assign(kResponseDirections, 0.0f);
    froudes.assign(kResponseFroudes, 0.0f);
    std::int32_t nd = 0, nf = 0, st = 0;
    RSTRCL(var, nd, dirs, nf, froudes, st);
    if (st != 0) return false;
    dirs.resize(static_cast<std::size_t>(std::max(nd, 0)));
    froudes.resize(static_cast<std::size_t>(std::max(nf, 0)));
    return true;
}

// The number of values of the dialog item (at most 99999); false when unreadable.
bool Size(std::string_view key, std::int32_t& size) {
    std::int32_t longest = 0, st = 0;
    XSGSIZ(key, size, longest, st);
    if (st == 1) size = st = 0;
    size = std::clamp(size, 0, kMostNames);
    return st == 0;
}

// The texts of the dialog item (each blank-padded to length); false when unreadable.
bool TextList(std::string_view key, std::size_t length, std::vector<std::string>& out) {
    out.clear();
    std::int32_t size = 0, count = 0, st = 0;
    if (!Size(key, size)) return false;
    if (size == 0) return true;
    std::string area(static_cast<std::size_t>(size) * length, ' ');
    XSGTVC(key, area, size, count, st, static_cast<std::int32_t>(length));
    if (st < 0 && st != -4 && st != -5) return false;
    for (std::int32_t i = 0; i < std::clamp(count, 0, size); ++i)
        out.push_back(area.substr(static_cast<std::size_t>(i) * length, length));
    return true;
}

// The reals of the dialog item; false when unreadable.
bool RealList(std::string_view key, std::vector<float>& out) {
    std::int32_t size = 0, count = 0, st = 0;
    if (!Size(key, size)) return false;
    out.assign(static_cast<std::size_t>(size), 0.0f);
    if (size == 0) return true;
    XSGRVC(key, out.data(), size, count, st);
    out.resize(static_cast<std::size_t>(std::clamp(count, 0, size)));
    return st == 0;
}

// What an analysis is made from: its response variables, the wave statistics of its directions
// and the spectra and spreading functions their cells name, as they are now.
std::vector<std::string> Stamps(const std::vector<std::string>& variables, const std::vector<std::string>& statistics) {
    std::vector<std::string> lines;
    for (const std::string& v : variables) lines.push_back(RsStampLine(RsObject::kResponseVariable, Trim(v)));
    std::vector<std::string> seen;
    for (const std::string& s : statistics) {
        const std::string name(Trim(s));
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        lines.push_back(RsStampLine(RsObject::kWaveStatistics, name));
        std::vector<std::string> spectra, spreadings;
        {
            PcCommonData common;
            EfStatisticsFunctions(name, spectra, spreadings);
        }
        for (const std::string& f : spectra) lines.push_back(RsStampLine(RsObject::kWaveSpectrum, f));
        for (const std::string& f : spreadings) lines.push_back(RsStampLine(RsObject::kSpreadingFunction, f));
    }
    return lines;
}

}  // namespace

void WORKAB(std::string_view name, std::string_view text, std::int32_t nrv, const std::string* names,
            const float* allowable, std::int32_t ndir, const float* dirs, const std::string* statistics,
            const float* occurrences, std::int32_t& status) {
    status = 0;
    if (nrv < 1) return;
    SEATAB().Clear();
    auto variable = [&](std::int32_t j) { return Padded(std::string_view(names[j]).substr(0, 8), 8); };
    std::vector<float> tfdirs, froudes;
    // A failure is reported there; the command must learn of it.
    if (!ReadLists(variable(0), tfdirs, froudes)) return void(status = -1);
    const float froude = froudes.empty() ? 0.0f : froudes[0];
    const LtEnvironment& env = LTENV();
    std::vector<std::vector<char>> workable(static_cast<std::size_t>(ndir));
    for (std::int32_t d = 0; d < ndir; ++d)
        workable[static_cast<std::size_t>(d)].assign(static_cast<std::size_t>(env.dir[static_cast<std::size_t>(d)].cells), 1);
    std::vector<float> w(static_cast<std::size_t>(ndir), 0.0f);
    std::int32_t st = 0;
    // Each contributing direction's moments in a sea state serve every main direction.
    SeaMoments moments;
    for (std::int32_t j = 0; j < nrv; ++j) {
        const std::string var = variable(j);
        bool drift = false;
        if (!lt::DriftForce(var, drift)) return void(status = -1);
        if (drift) {
            MSGPUT("Cannot included drift forces in a workability analysis");
            MSGUSE(0);
            return void(status = -1);
        }
        MSGPUT("Response variable $$$$$$$$ is analysed");
        MSGFTX(Trim(var));
        MSGUSE(0);
        if (j > 0) {
            std::vector<float> unused;
            if (!ReadLists(var, tfdirs, unused)) return void(status = -1);
        }
        const float level = allowable[j];
        for (std::int32_t d = 0; d < ndir; ++d) {
            const LtDirection& D = env.dir[static_cast<std::size_t>(d)];
            lt::ShortTerm sea(var, tfdirs, dirs[d], froude, &moments);
            std::vector<char>& flags = workable[static_cast<std::size_t>(d)];
            double sum = 0.0;
            for (std::int32_t c = 1; c <= D.cells; ++c) {
                const std::size_t k = static_cast<std::size_t>(c - 1);
                bool own = false;
                float tz = 0.0f, sig = 0.0f;
                if (!sea.Cell(D, c, tz, sig, own, st)) return void(status = -1);
                // A response that is not a number is neither below nor above the level.
                if (!WsStoredFinite("Workability", name, "A significant response", std::span<const float>(&sig, 1)))
                    return void(status = -1);
                const float hs = D.cell_hs[k];
                // An own spectrum carries its Hs; a pair spectrum is for unit Hs.
                const float response = own ? sig : hs * sig;
                SEATAB().r[static_cast<std::size_t>(d) * kLtCells + k] = own ? (hs > 0.0f ? sig / hs : 0.0f) : sig;
                if (response <= level) sum += D.cell_prb[k];
                else flags[k] = 0;
            }
            w[static_cast<std::size_t>(d)] = static_cast<float>(sum);
        }
        if (j == 0) {
            std::string t = Padded(text, 72);
            std::vector<float> d(dirs, dirs + ndir), occ(occurrences, occurrences + ndir);
            std::vector<std::string> sc(statistics, statistics + ndir);
            std::int32_t count = ndir;
            RSWACC("PUT", name, t, count, d.data(), sc.data(), occ.data(), st);
            if (st != 0) return void(status = -1);
        }
        std::int32_t count = ndir;
        RSWADP(name, var, level, count, w.data(), st);
        if (st != 0) return void(status = -1);
    }
    if (nrv < 2) return;
    for (std::int32_t d = 0; d < ndir; ++d) {
        const LtDirection& D = env.dir[static_cast<std::size_t>(d)];
        double sum = 0.0;
        for (std::int32_t c = 0; c < D.cells; ++c)
            if (workable[static_cast<std::size_t>(d)][static_cast<std::size_t>(c)]) sum += D.cell_prb[static_cast<std::size_t>(c)];
        w[static_cast<std::size_t>(d)] = static_cast<float>(sum);
    }
    std::int32_t count = ndir;
    RSWADP(name, "WAA_COMB", allowable[nrv - 1], count, w.data(), st);
    if (st != 0) status = -1;
}

void CREWOR(std::string_view, std::int32_t& status) {
    status = 0;
    const lt::RunSettings run = lt::ReadRunSettings();
    std::string name(8, ' '), text(72, ' ');
    std::int32_t st = 0;
    XSGTXT("Name", name, st);
    if (st != 0 && st != -4) return void(status = 1);
    // The name's own check refuses a name in use; the back end never replaces an analysis either.
    if (EFEXIS("WAC.NAM", " ", Trim(name))) {
        lt::Say("Workability analysis named $$$$$$$$ already exists", name, "Nothing is stored.");
        return void(status = 1);
    }
    XSGTXT("Descr", text, st);
    if (st != 0 && st != -4 && st != 1) return void(status = 1);
    if (st == 1) text.assign(72, ' ');
    std::vector<std::string> names;
    if (!TextList("Resp", 72, names)) return void(status = 1);
    if (names.empty()) {
        MSGPUT("No response variables specified");
        MSGUSE(2);
        return void(status = 1);
    }
    for (std::string& n : names) {
        UPCASE(n);
        std::int32_t found = 0;
        DSRFND("TRC.NAM", 0, nullptr, Padded(Trim(n), 8), found);
        if (found != 0) {
            lt::Say("Response variable $$$$$$$$ does not exist", Padded(Trim(n), 8), "Combination terminated");
            return void(status = 1);
        }
    }
    std::vector<float> allowable, dirs;
    if (!RealList("Allow", allowable)) return void(status = 1);
    // Every variable needs its own level: a shorter column is never read past its end.
    if (allowable.size() < names.size()) {
        MSGPUT("$$$$$ allowable levels given for $$$$$ response variables.");
        MSGFIN(static_cast<std::int32_t>(allowable.size()));
        MSGFIN(static_cast<std::int32_t>(names.size()));
        MSGPUT("Each response variable needs its allowable level");
        MSGUSE(2);
        return void(status = 1);
    }
    if (!lt::ReadDirections("WavDir", dirs, status)) return;
    // Every variable is analysed at the first variable's first Froude number.
    std::vector<float> unused, froudes;
    if (!ReadLists(Padded(Trim(names[0]), 8), unused, froudes)) return void(status = 1);
    froudes.resize(1, 0.0f);
    for (const std::string& n : names)
        if (!lt::CoversDirections(Padded(Trim(n), 8), dirs, froudes, "Cannot perform workability analysis"))
            return void(status = 1);
    const std::int32_t ndir = static_cast<std::int32_t>(dirs.size());
    std::vector<std::string> statistics(static_cast<std::size_t>(ndir), std::string(8, ' '));
    std::vector<float> third(static_cast<std::size_t>(ndir), 0.0f);
    // A command that fails leaves none of the spectra of its run, and those of an earlier run that
    // it generated again come back as they were (with `earlier`).
    RsReplaced earlier("WAV-SPC");
    ENVLTS(2, ndir, dirs.data(), run.tolerance, run.g, run.length, statistics.data(), third.data(), st, &earlier);
    if (st != 0) {
        lt::DeleteGeneratedInCommonData(true);
        return void(status = 1);
    }
    WORKAB(name, text, static_cast<std::int32_t>(names.size()), names.data(), allowable.data(), ndir, dirs.data(),
           statistics.data(), third.data(), st);
    if (st != 0) {
        RSDELF(name, "WORK-ANALY", st);   // what the variables before the failing one stored
        lt::DeleteGeneratedInCommonData(true);
        return void(status = 1);
    }
    RsPutStamps("WAC", name, Stamps(names, statistics));
    // The pair spectra of the run go; the per-cell spectra of Torsethaugen pairs stay.
    PCDIRS(kCommonData, st);
    lt::DeleteGenerated(false);
    earlier.Drop();
}

}  // namespace quillane
