// statistics/longterm/ltresp.cpp: the long-term response of one response variable (or of
// slamming at a station) over the environment of the run: per Froude number and wave
// direction the short-term statistics of every sea state, the long-term distribution of
// exceedance, and either the Weibull fit and its levels (LTRESP) or the levels read from the
// tabulated distribution (LTRSPR), stored in LTC/LTD.
#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "database/dalib/dalib.h"
#include "interface_file/obmcon.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltexceed.h"
#include "statistics/longterm/ltint.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using lt::Padded;
using lt::Trim;

constexpr float kRoot8 = 2.828427f;
constexpr float kLn10 = 2.3025851f;
constexpr float kYear = 3.1536e7f;
constexpr std::int32_t kSlots = kLtDirections + 1;

struct Args {
    std::string name;
    std::int32_t ndir = 0, slamming = 0, speed = 0;
    float rho = 0, g = 0, length = 0, threshold = 0, pressure = 0, draft = 0;
    const float* dirs = nullptr;
    bool table = false;
};

// A transfer function's directions and Froude numbers, type and factor K.
struct Variable {
    std::string name;
    std::vector<float> dirs, froudes;
    std::string type = std::string(16, ' ');
    float k = 1.0f;
};

bool ReadVariable(const std::string& name, const Args& a, Variable& v) {
    v.name = name;
    std::vector<float> d(kResponseDirections), f(kResponseFroudes);
    std::int32_t nd = 0, nf = 0, st = 0;
    RSTRCL(name, nd, d, nf, f, st);
    if (st != 0 || nd < 1) return false;
    v.dirs.assign(d.begin(), d.begin() + nd);
    v.froudes.assign(f.begin(), f.begin() + nf);
    std::string text[3] = {Padded("", 72), Padded("", 72), Padded("", 72)};
    std::int32_t cpx = 0;
    float depth = 0;
    RSTRCC("GET", name, v.type, text, cpx, depth, st);
    if (st != 0) return false;
    std::int32_t klass = 0;
    RVCLAS(name, v.type, a.rho, a.g, a.length, klass, v.k);
    return true;
}

// Fills SEATAB for the direction; false ends the run (status set, the failure reported).
bool FillDirection(std::int32_t j, const Variable& v, float theta, float froude, const Args& a,
                   SeaMoments& moments, std::vector<float>& r, std::vector<float>& t, std::int32_t& status) {
    const LtDirection& D = LTENV().dir[static_cast<std::size_t>(j - 1)];
    lt::ShortTerm st(v.name, v.dirs, theta, froude, &moments);
    const float time = std::sqrt(a.g / a.length);
    for (std::int32_t c = 1; c <= D.cells; ++c) {
        const std::size_t i = static_cast<std::size_t>(j - 1) * kLtCells + static_cast<std::size_t>(c - 1);
        r[i] = t[i] = 0.0f;
        bool own = false;
        float tz = 0, sig = 0;
        std::int32_t s = 0;
        if (!st.Cell(D, c, tz, sig, own, s)) return void(status = -1), false;
        const float hs = D.cell_hs[c - 1];
        r[i] = v.k * sig / (own ? (hs > 0.0f ? hs : 1.0f) : 1.0f);
        t[i] = tz * time;
    }
    return true;
}

struct Slot {
    std::vector<float> x;
    std::vector<double> q;
    float par[4] = {0, 0, 0, 0};
    float tbar = 0;
    std::int32_t passes = 0, iswltd = 1;
};

// Per sea state: parameters and period (they do not change between passes).
struct Sea {
    float par[3] = {0, 0, 0};
    float t = 0;
};

// One run: the probability levels asked for, the variable (or the slamming pair), and per wave
// direction a slot with its long-term distribution, stored per Froude number.
class Run {
public:
    Run(const Args& a, std::int32_t& status) : a(a), status(status) {}
    void Go();

private:
    bool Levels();
    bool Variables();
    bool Distribution(std::int32_t j, float froude, SeaMoments& moments);
    bool Put(float froude, const std::vector<float>& qjf, float dir, std::int32_t count, const std::vector<float>& values,
             const std::vector<float>& par);
    bool StoreFitted(float froude, float xmax, const std::vector<float>& qjf);
    bool StoreTabulated(float froude, float xmax, std::vector<float> qjf);
    bool Failed(float theta);
    bool Unreadable(const char* setting);

    const Args& a;
    std::int32_t& status;
    const float eps = OBMCON(1);
    std::vector<std::int32_t> lev = std::vector<std::int32_t>(10, 0);
    std::int32_t nprob = 0, nlev = 0, ndir = 0;
    bool slam = false, speed = false;
    Variable var, rv;
    float scale = 0, pstar = 0, phigh = 0, plow = 0;
    float cs[1] = {0}, z0[1] = {0};
    std::vector<Slot> slots = std::vector<Slot>(kSlots);
};

// The probability levels of L_T_PROBABILITY (at most five for a tabulated run).
bool Run::Levels() {
    std::int32_t nl = 0, st = 0;
    DAGEIA("L_T_PROBABILITY", 10, 1, nl, lev.data(), st);
    // more than ten values: the first ten are taken
    if (st < 0) return Unreadable("L_T_PROBABILITY");
    while (nprob < std::min(nl, 10) && lev[nprob] >= 1) ++nprob;
    if (nprob == 0) {
        MSGPUT("No probability level of at least 1 in L_T_PROBABILITY");
        MSGPUT("Cannot calculate long term response");
        MSGUSE(2);
        status = -1;
        return false;
    }
    if (a.table && nprob > 5) {
        MSGPUT("Only the first five probability levels are used for long term");
        MSGPUT("response without Weibull fit");
        MSGUSE(1);
        nprob = 5;
    }
    return true;
}

// The variable of the run: the slamming pair's relative motion and velocity, or the named
// transfer function (not a drift force).
bool Run::Variables() {
    slam = a.slamming != 0;
    if (slam) {
        if (!ReadVariable("SLAM__RM", a, var) || !ReadVariable("SLAM__RV", a, rv)) return void(status = -1), false;
        var.dirs = rv.dirs;
        var.froudes = rv.froudes;
        return true;
    }
    if (!ReadVariable(a.name, a, var)) {
        MSGPUT("Cannot create long term response for $$$$$$$$: its transfer function is not stored in the data set");
        MSGFTX(Trim(a.name));
        MSGUSE(2);
        status = -1;
        return false;
    }
    const std::string_view ty = Trim(var.type);
    if (ty == "DRIFT-FORCE" || ty == "MEAN-DRIFT-FORCE") {
        MSGPUT("Cannot create long term response for drift forces");
        MSGUSE(2);
        status = -1;
        return false;
    }
    return true;
}

// A failure met in the distribution of a direction (its routine said why): the run fails, with
// the variable and the direction named.
bool Run::Failed(float theta) {
    MSGPUT("Cannot calculate long term response for $$$$$$$$ at wave direction $$$$F$$$");
    MSGFTX(Trim(a.name));
    MSGFRE(theta);
    MSGUSE(2);
    status = -1;
    return false;
}

// A setting of the run that the settings store does not hold: the run fails.
bool Run::Unreadable(const char* setting) {
    MSGPUT("The setting $$$$$$$$$$$$$$$ cannot be read:");
    MSGFTX(setting);
    MSGPUT("Cannot calculate long term response");
    MSGUSE(2);
    status = -1;
    return false;
}

// The long-term distribution of direction j at the Froude number, into its slot: the sea
// states' short-term parameters, then the sums over the sea states, passed again with a new
// level factor while the check asks for it (at most five passes), and the Weibull fit.
bool Run::Distribution(std::int32_t j, float froude, SeaMoments& moments) {
    const LtDirection& D = LTENV().dir[static_cast<std::size_t>(j - 1)];
    const float theta = a.dirs[j - 1];
    Slot& s = slots[static_cast<std::size_t>(j - 1)];
    const std::int32_t iswltd = slam ? 2 : (D.iswltd == 0 ? 1 : D.iswltd);
    const std::int32_t iswstd = slam ? 2 : (D.iswstd == 0 ? 1 : D.iswstd);
    s.iswltd = iswltd;
    if (speed) {
        MSGPUT("Speed Reduction is inferred. Wave direction: $$$$F$$$");
        MSGFRE(theta);
    } else {
        MSGPUT("Forward speed $$$F$$$$ and wave direction $$$$F$$$");
        MSGFRE(froude);
        MSGFRE(theta);
    }
    MSGUSE(0);
    std::vector<float> probability(static_cast<std::size_t>(D.cells), 0.0f);
    for (std::int32_t c = 1; c <= D.cells; ++c)
        probability[c - 1] = D.kind == 1
            ? PRSEAS(j, c, D.norpa1, a.length, D.limit.data(), D.cpt.data(), D.rows, D.ptv.data(), D.h0.data(),
                     D.hch.data(), D.gam.data(), D.nhs, D.hs_max, D.ah, D.bh, D.ntz)
            : D.cell_prb[c - 1];
    std::vector<Sea> seas(static_cast<std::size_t>(D.cells));
    lt::ShortTerm stv(var.name, var.dirs, theta, froude);
    for (std::int32_t c = 1; c <= D.cells; ++c) {
        Sea& e = seas[c - 1];
        const float hs = D.cell_hs[c - 1];
        if (speed) {
            bool own = false;
            const std::string spectrum = lt::SeaSpectrum(D, c, own);
            std::int32_t ws = 0;
            const lt::Weights* w = stv.Spread(D.cell_spr[c - 1], ws);
            if (w == nullptr) {
                status = -1;
                return false;
            }
            float tz = 0, sig = 0;
            const std::string spr = lt::SpreadingName(D.cell_spr[c - 1]);
            SPDRSP(theta, hs, var.froudes.data(), static_cast<std::int32_t>(var.froudes.size()), var.name,
                   static_cast<std::int32_t>(var.dirs.size()), var.dirs.data(), spectrum, spr, w->type,
                   w->w.data(), w->rank.data(), w->mirror.data(), 0, tz, sig, ws, &moments);
            if (ws != 0) return void(status = -1), false;   // reported by the short-term routine
            const float per_unit = own ? (hs > 0.0f ? sig / hs : 0.0f) : sig;
            e.par[0] = var.k * per_unit * hs / (kRoot8 * a.length);
            e.par[1] = tz;
            e.t = tz > eps ? tz : 0.0f;
        } else {
            STDPAR(slam ? 1 : 0, 0, j, c, iswstd, a.g, a.threshold, hs, a.length, cs, z0, e.t, e.par);
        }
    }
    float factor = 1.0f;
    s.passes = 1;
    for (;;) {
        s.x.assign(static_cast<std::size_t>(nlev), 0.0f);
        s.q.assign(static_cast<std::size_t>(nlev), 0.0);
        std::fill(std::begin(s.par), std::end(s.par), 0.0f);
        s.tbar = 0.0f;
        std::int32_t ierr = 0;
        INIRSP(slam ? 1 : 0, 0, j, iswstd, nlev, a.g, D.hs_max, a.length, factor, a.threshold, cs, s.x.data(), ierr);
        if (ierr != 0) return Failed(theta);   // INIRSP said why
        double total = 0.0;
        // On ascending levels a sea state's exceedance, once 0, stays 0: the levels above add
        // nothing.
        const bool ascending = std::is_sorted(s.x.begin(), s.x.end());
        const bool nonnegative = std::all_of(s.x.begin(), s.x.end(), [](float x) { return x >= 0.0f; });
        // Few levels: the Rayleigh exceedances of every sea state at once (scale 1 stands in for
        // the sea states that do not take them).
        std::vector<float> values;
        if (nlev < lt::kShortLevels && iswstd == 1 && nonnegative) {
            std::vector<float> scales(static_cast<std::size_t>(D.cells), 1.0f);
            for (std::int32_t c = 0; c < D.cells; ++c)
                if (seas[c].par[0] > eps) scales[c] = seas[c].par[0];
            values.resize(static_cast<std::size_t>(D.cells) * nlev);
            lt::RayleighValues(s.x.data(), nlev, scales.data(), D.cells, eps, values.data());
        }
        for (std::int32_t c = 1; c <= D.cells; ++c) {
            const Sea& e = seas[c - 1];
            if (e.t <= eps) continue;
            const double w = static_cast<double>(probability[c - 1]) / e.t;
            const float* own = values.empty() ? nullptr : &values[static_cast<std::size_t>(c - 1)];
            const lt::SeaSum sum = lt::AddSeaState(s.x.data(), nlev, e.par, iswstd, eps, w, ascending, nonnegative,
                                                   a.table, s.q.data(), own, D.cells);
            if (sum == lt::SeaSum::kEndRun) return Failed(theta);   // CDFSTD said why
            if (sum == lt::SeaSum::kCounted) total += w;
        }
        if (total <= eps) break;
        for (double& v : s.q) v /= total;
        s.tbar = static_cast<float>(1.0 / total);
        if (s.passes > 4) break;
        bool retry = false;
        CHCKPR(s.x.data(), s.q.data(), nlev, pstar, iswltd, plow, phigh, factor, retry, ierr);
        if (ierr != 0) return Failed(theta);   // CHCKPR said why
        if (!retry) break;
        ++s.passes;
    }
    if (!a.table && s.tbar > 0.0f) FITLTD(s.x.data(), s.q.data(), nlev, pstar, iswltd, s.par);
    return true;
}

// One direction's levels and distribution parameters into LTD, refused when not finite.
bool Run::Put(float froude, const std::vector<float>& qjf, float dir, std::int32_t count,
              const std::vector<float>& values, const std::vector<float>& par) {
    if (!WsStoredFinite("Long term response", a.name, "A level",
                        std::span<const float>(values.data(), static_cast<std::size_t>(count))) ||
        !WsStoredFinite("Long term response", a.name, "A distribution parameter", par)) {
        status = -1;
        return false;
    }
    const float fstore = speed ? 0.0f : froude;
    std::int32_t c = count, rs = 0;
    RSLTDP(a.name, dir, fstore, c, qjf.data(), values.data(), static_cast<std::int32_t>(par.size()), par.data(), rs);
    if (rs != 0) status = -1;
    return rs == 0;
}

// The Weibull fits' levels of each direction, and of all directions together (direction 361)
// when the environment combines them.
bool Run::StoreFitted(float froude, float xmax, const std::vector<float>& qjf) {
    const bool alldir = LTENV().alldir == 1;
    Slot& all = slots[kLtDirections];
    all = Slot{};
    std::int32_t nslots = ndir;
    if (alldir) {
        std::vector<float> dst(static_cast<std::size_t>(4 * ndir)), per(static_cast<std::size_t>(ndir)),
            prb(static_cast<std::size_t>(ndir));
        for (std::int32_t j = 0; j < ndir; ++j) {
            std::copy(slots[j].par, slots[j].par + 4, dst.begin() + 4 * j);
            per[j] = slots[j].tbar;
            prb[j] = LTENV().dir[static_cast<std::size_t>(j)].probability;
        }
        const std::int32_t isw = slots[ndir - 1].iswltd;
        all.iswltd = isw;
        FITALL(dst.data(), per.data(), prb.data(), ndir, xmax, 10, isw, isw, all.par, all.tbar);
        if (all.tbar <= eps) std::fill(std::begin(all.par), std::end(all.par), 0.0f);
        // The combination takes the slot after the directions.
        slots[static_cast<std::size_t>(ndir)].tbar = all.tbar;
        std::copy(all.par, all.par + 4, slots[static_cast<std::size_t>(ndir)].par);
        slots[static_cast<std::size_t>(ndir)].iswltd = isw;
        nslots = ndir + 1;
    }
    std::vector<float> dst(static_cast<std::size_t>(4 * nslots)), per(static_cast<std::size_t>(nslots)),
        levels(static_cast<std::size_t>(10 * nslots), 0.0f), values;
    std::vector<std::int32_t> sw(static_cast<std::size_t>(nslots));
    for (std::int32_t i = 0; i < nslots; ++i) {
        std::copy(slots[i].par, slots[i].par + 4, dst.begin() + 4 * i);
        per[i] = slots[i].tbar;
        sw[i] = slots[i].iswltd;
    }
    for (std::int32_t i = 0; i < nprob; ++i) values.push_back(-static_cast<float>(lev[i]) * kLn10);
    GETRSP(dst.data(), per.data(), nslots, values.data(), nprob, 1, sw.data(), scale, levels.data());
    for (std::int32_t i = 0; i < nslots; ++i) {
        const Slot& s = slots[i];
        const bool combined = i == ndir;
        std::vector<float> par = {scale, combined ? 0.0f : LTENV().dir[static_cast<std::size_t>(i)].probability,
                                  combined ? 0.0f : static_cast<float>(s.passes), s.tbar, s.par[0] * scale,
                                  s.par[1], s.par[2], s.iswltd == 2 ? s.par[3] : 0.0f};
        if (!combined) par.push_back(static_cast<float>(s.iswltd));
        std::vector<float> x(levels.begin() + 10 * i, levels.begin() + 10 * i + 10);
        if (!Put(froude, qjf, combined ? 361.0f : a.dirs[i], nprob, x, par)) return false;
    }
    if (alldir) slots[static_cast<std::size_t>(ndir)] = Slot{};
    return true;
}

// Tabulated: the levels at the probability levels and at the return periods, read from each
// direction's distribution, and from all directions together when the environment combines them.
bool Run::StoreTabulated(float froude, float xmax, std::vector<float> qjf) {
    const bool alldir = LTENV().alldir == 1;
    std::vector<float> rp(5, 0.0f), xdm(10, 0.0f);
    std::int32_t nrp = 0, rst = 0;
    DAGERA("RETURN PERIOD", 5, 1, nrp, rp.data(), rst);
    if (rst < 0) return Unreadable("RETURN PERIOD");   // more than five: the first five are taken
    for (std::int32_t i = 0; i < nprob; ++i) qjf.push_back(rp[i]);
    std::vector<float> ex(static_cast<std::size_t>(nprob));
    for (std::int32_t i = 0; i < nprob; ++i) ex[i] = static_cast<float>(lev[i]);
    auto targets = [&](float tbar) {
        std::vector<float> t(static_cast<std::size_t>(nprob), 0.0f);
        if (tbar > 0.0f)
            for (std::int32_t i = 0; i < nprob; ++i) t[i] = -std::log10(tbar / (rp[i] * kYear));
        return t;
    };
    std::vector<float> ytab(static_cast<std::size_t>(nlev) * (ndir + 1), 0.0f), vtab(static_cast<std::size_t>(nlev) * ndir, 0.0f);
    std::vector<float> per(static_cast<std::size_t>(ndir)), prb(static_cast<std::size_t>(ndir));
    for (std::int32_t j = 0; j < ndir; ++j) {
        const Slot& s = slots[j];
        float* y = &ytab[static_cast<std::size_t>(j) * nlev];
        float* v = &vtab[static_cast<std::size_t>(j) * nlev];
        bool any = false;
        for (std::int32_t k = 0; k < nlev; ++k) {
            y[k] = scale * s.x[k];
            v[k] = s.q[k] > 0.0 ? static_cast<float>(-std::log10(s.q[k])) : 0.0f;
            any = any || s.q[k] > 0.0;
        }
        per[j] = s.tbar;
        prb[j] = LTENV().dir[static_cast<std::size_t>(j)].probability;
        std::fill(xdm.begin(), xdm.end(), 0.0f);
        if (any) {
            std::int32_t is = 0;
            INTNEA(v, y, nlev, ex.data(), xdm.data(), nprob, is);
            const std::vector<float> tg = targets(s.tbar);
            INTNEA(v, y, nlev, tg.data(), xdm.data() + 5, nprob, is);
        }
        const std::vector<float> par = {scale, prb[j], static_cast<float>(s.passes), s.tbar, 0, 0, 0, 0,
                                        static_cast<float>(s.iswltd)};
        if (!Put(froude, qjf, a.dirs[j], 2 * nprob, xdm, par)) return false;
    }
    if (alldir) {
        double sum = 0.0;
        for (std::int32_t j = 0; j < ndir; ++j)
            if (per[j] > eps) sum += static_cast<double>(prb[j]) / per[j];
        const float tcomb = sum > 0.0 ? static_cast<float>(1.0 / sum) : 0.0f;
        const std::vector<float> tg = targets(tcomb);
        float tout = 0.0f;
        LTDTAB(ytab.data(), vtab.data(), per.data(), prb.data(), ndir, scale * xmax, nlev, lev.data(), tg.data(),
               nprob, tout);
        std::fill(xdm.begin(), xdm.end(), 0.0f);
        if (tout > eps) {
            const float* row = &ytab[static_cast<std::size_t>(ndir) * nlev];
            std::copy(row, row + 10, xdm.begin());
        }
        const std::vector<float> par = {scale, 0, 0, tout, 0, 0, 0, 0};
        if (!Put(froude, qjf, 361.0f, 2 * nprob, xdm, par)) return false;
    }
    return true;
}

void Run::Go() {
    status = 0;
    SEATAB().Clear();
    SpeedReductionNewCommand();
    if (!Levels() || !Variables()) return;
    scale = slam ? 10000.0f * a.g : a.length / var.k;
    if (var.froudes.empty()) {
        MSGPUT("Cannot create long term response for $$$$$$$$: its transfer function has no Froude number");
        MSGFTX(Trim(a.name));
        MSGUSE(2);
        status = -1;
        return;
    }
    speed = a.speed == 1;
    const std::size_t nfro = speed ? 1 : var.froudes.size();
    nlev = a.table ? 1000 : 10;
    ndir = std::min(a.ndir, kLtDirections);
    cs[0] = a.pressure;
    z0[0] = a.draft;
    pstar = slam ? 2.0f * a.pressure * a.threshold * a.threshold * a.length * a.g : 0.0f;
    phigh = std::pow(10.0f, -static_cast<float>(lev[nprob - 1]));
    if (slam) phigh *= 100.0f;
    if (phigh >= 1.0f) phigh = 0.1f;
    plow = slam ? phigh / 10.0f : phigh / 100.0f;
    LtSeaTables& tab = SEATAB();

    // Each contributing direction's moments in a sea state serve every main direction.
    SeaMoments moments;
    for (std::size_t fi = 0; fi < nfro; ++fi) {
        const float froude = var.froudes[fi];
        // Short-term statistics of every sea state.
        for (std::int32_t j = 1; j <= ndir; ++j) {
            const float theta = a.dirs[j - 1];
            if (!FillDirection(j, var, theta, froude, a, moments, tab.r, tab.t, status)) return;
            if (slam) {
                std::vector<float> scratch(tab.t.size());
                if (!FillDirection(j, rv, theta, froude, a, moments, tab.v, scratch, status)) return;
            }
        }
        for (std::int32_t j = 1; j <= ndir; ++j)
            if (!Distribution(j, froude, moments)) return;
        float xmax = 0.0f;
        for (std::int32_t j = 0; j < ndir; ++j) xmax = std::max(xmax, slots[j].x.empty() ? 0.0f : slots[j].x.back());
        if (fi == 0) {
            std::string type = Padded(slam ? "SLAMMING" : "RESPONSE", 16);
            std::string text[3] = {
                Padded((slam ? "Long term slamming in: " : "Long term response for: ") + std::string(Trim(a.name)), 72),
                Padded("-Log(Q)", 72),
                // a response keeps the stamp of its variable: a print tells when it changed since
                slam ? Padded("Long term response", 72)
                     : RsLineWithStamp("Long term response", RsTransferStamp(a.name))};
            std::int32_t st = 0;
            RSLTCC("PUT", a.name, type, text, st);
            if (st != 0) {
                MSGPUT("Long term response $$$$$$$$ could not be stored");
                MSGFTX(Trim(a.name));
                MSGUSE(2);
                status = -1;
                return;
            }
        }
        std::vector<float> qjf;
        for (std::int32_t i = 0; i < nprob; ++i) qjf.push_back(static_cast<float>(lev[i]));
        if (!(a.table ? StoreTabulated(froude, xmax, qjf) : StoreFitted(froude, xmax, qjf))) return;
    }
}

void Drive(const Args& a, std::int32_t& status) { Run(a, status).Go(); }

}  // namespace

void LTRESP(std::string_view name, std::int32_t ndir, std::int32_t slamming, std::int32_t speed,
            float rho, float g, float length, float threshold, const float* dirs, float pressure,
            float draft, std::int32_t& status) {
    Drive({Padded(name, 8), ndir, slamming, speed, rho, g, length, threshold, pressure, draft, dirs, false}, status);
}

void LTRSPR(std::string_view name, std::int32_t ndir, std::int32_t slamming, std::int32_t speed,
            float rho, float g, float length, float threshold, const float* dirs, float pressure,
            float draft, std::int32_t& status) {
    Drive({Padded(name, 8), ndir, slamming, speed, rho, g, length, threshold, pressure, draft, dirs, true}, status);
}

}  // namespace quillane
