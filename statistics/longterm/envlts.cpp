// statistics/longterm/envlts.cpp: the environment of a long-term run (LTENV) and the unit-Hs
// spectra of its (period, shape) pairs.
//
// Spectra generated here carry the tag "LT-GENERATED" in columns 61 to 72 of their third text
// line. A later run replaces a tagged spectrum of the same name; an untagged one is the user's,
// and the run is refused rather than overwriting it (the clean-up would then delete it).
#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace lt {

std::string_view Trim(std::string_view text) {
    const auto last = text.find_last_not_of(" \0", std::string_view::npos, 2);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}
std::string Padded(std::string_view text, std::size_t length) {
    std::string t(text.substr(0, std::min(length, text.size())));
    t.resize(length, ' ');
    return t;
}

bool CarriesTag(std::string_view name) {
    std::string type(16, ' '), text[3] = {Padded("", 72), Padded("", 72), Padded("", 72)};
    std::int32_t scale[2] = {}, npar = 0, st = 0;
    EFFUNC("GET", name, type, text, scale, npar, nullptr, st);
    return st == 0 && text[2].size() >= kTagColumn + kTag.size() && text[2].substr(kTagColumn, kTag.size()) == kTag;
}

void DeleteGenerated(bool cells) {
    const LtEnvironment& env = LTENV();
    std::int32_t st = 0;
    for (std::int32_t j = env.count - 1; j >= 0; --j) {
        const LtDirection& D = env.dir[static_cast<std::size_t>(j)];
        if (D.kind != 1 && D.kind != 2) continue;
        for (std::int32_t k = D.pairs - 1; k >= 0; --k) {
            const std::string& name = D.pair_name[static_cast<std::size_t>(k)];
            if (Trim(name) != "HSDP") {
                if (env.generated.contains(name)) RSDELF(name, "WAV-SPC", st);
                continue;
            }
            if (!cells) continue;
            const std::vector<std::int32_t>& of_pair = D.pair_cells[static_cast<std::size_t>(k)];
            for (auto c = of_pair.rbegin(); c != of_pair.rend(); ++c)
                if (env.generated.contains(D.cell_spc[static_cast<std::size_t>(*c - 1)]))
                    RSDELF(D.cell_spc[static_cast<std::size_t>(*c - 1)], "WAV-SPC", st);
        }
    }
}

}  // namespace lt

namespace {

using lt::Padded;
using lt::Trim;

constexpr std::int32_t kGrid = 1001;
constexpr float kPmPeak = 1.4077158f;

LtEnvironment env;

struct Fields {
    std::int32_t table = 0, nam = 0, typ = 0, par = 0, hsi = 0, tzi = 0, prb = 0, spc = 0, spr = 0;
    bool ok = false;
};
Fields wst;

void Resolve() {
    std::int32_t kind = 0, st = 0, t = 0;
    bool ok = true;
    auto one = [&](const char* name, std::int32_t& field) {
        DSFLID(Padded(name, 16), t, field, kind, st);
        ok = ok && st == 0 && field > 0;
        if (st == 0) wst.table = t;
    };
    one("WST.NAM", wst.nam);
    one("WST.TYP", wst.typ);
    one("WST.PAR", wst.par);
    one("WST.HSI", wst.hsi);
    one("WST.TZI", wst.tzi);
    one("WST.PRB", wst.prb);
    one("WST.SPC", wst.spc);
    one("WST.SPR", wst.spr);
    wst.ok = ok;
}

std::vector<float> Reals(std::int32_t rec, std::int32_t field, std::int32_t most) {
    std::int32_t n = 0;
    DSDYLN(wst.table, rec, field, n);
    n = std::min(n, most);
    if (n <= 0) return {};
    std::vector<float> v(static_cast<std::size_t>(n));
    DEDYAR(JGET, wst.table, rec, field, 1, n, v.data());
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(v.size()))));
    return v;
}
std::vector<std::string> Names(std::int32_t rec, std::int32_t field, std::int32_t most) {
    std::int32_t n = 0;
    DSDYLN(wst.table, rec, field, n);
    n = std::min(n, most);
    if (n <= 0) return {};
    std::vector<std::string> v(static_cast<std::size_t>(n), std::string(8, ' '));
    DEDYAC(JGET, wst.table, rec, field, 1, n, v.data());
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(v.size()))));
    return v;
}

// Refusal: the lines (the first holding the value fields), then the mode's failure line.
void Failure(std::int32_t mode) {
    MSGPUT(mode == 1   ? "Cannot calculate long term response"
           : mode == 3 ? "Cannot calculate long term fatigue"
                       : "Cannot perform workability analysis");
    MSGUSE(2);
}

// Refusal of the statistics sname that direction d names: the line (its value field takes the
// name), the direction, then the mode's failure line.
void RefusedStatistics(const char* line, const std::string& sname, float d, std::int32_t mode) {
    MSGPUT(line);
    MSGFTX(sname);
    MSGPUT("but is referred from direction $$$$$$$$E$$$");
    MSGFRE(d);
    Failure(mode);
}

// A spectrum shape of "Common Data".
struct Shape {
    std::string type = std::string(16, ' ');
    std::string text[3] = {Padded("", 72), Padded("", 72), Padded("", 72)};
    std::int32_t scale[2] = {0, 0};
    std::vector<float> par = std::vector<float>(150, 0.0f);
    bool missing = false;
};

// A spectrum to be written: a pair's unit-Hs spectrum or a Torsethaugen cell's own.
struct Plan {
    std::int32_t direction = 0;
    std::string name;
    const Shape* shape = nullptr;
    float period = 0.0f, hs = 1.0f;
    bool peak = false;   // the statistics give peak periods
};

std::string Kind(const Shape& s) { return std::string(Trim(s.type)); }

bool Supported(const std::string& kind) {
    return kind == "WAV-SHA-TORS" || kind == "WAV-SHA-JONSWAP" || kind == "WAV-SHA-ISSC" ||
           kind == "WAV-SHA-PM" || kind == "WAV-SHA-GAMMA";
}

// The record of a generated spectrum: what EFFUNC and EFPFXY store.
struct Record {
    std::string type;
    std::string text[3];
    std::int32_t scale[2] = {0, 0};
    std::vector<float> par, ord;
    bool curve = true;
};

Record Build(const Plan& p, const std::vector<float>& w, float g) {
    const Shape& s = *p.shape;
    const std::string kind = Kind(s);
    Record r;
    r.text[0] = s.text[0];
    r.text[1] = s.text[1];
    r.text[2] = Padded(s.text[2], 72);
    r.text[2].replace(lt::kTagColumn, lt::kTag.size(), lt::kTag);
    r.scale[0] = s.scale[0];
    r.scale[1] = s.scale[1];
    r.ord.assign(kGrid, 0.0f);
    float hs = p.hs, period = p.period, alpha = 0.0f, wp = 0.0f;
    std::int32_t ierr = 0;
    if (kind == "WAV-SHA-TORS") {
        const std::int32_t code = Trim(s.text[0]).substr(0, 4) == "Full" ? 3 : 5;
        wp = 6.2831853f / p.period;
        WAVESP(code, kGrid, w.data(), r.ord.data(), hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, g, ierr);
        r.type = "WAV-SPC-TH";   // a spectrum, listed and deleted as one (not as a shape)
        r.par = {static_cast<float>(kGrid), hs, period, wp, p.period, static_cast<float>(code)};
    } else if (kind == "WAV-SHA-GAMMA") {
        r.type = "WAV-SPC-GAMMA";
        const float l = s.missing ? 5.0f : s.par[1], n = s.missing ? 4.0f : s.par[2];
        r.par = {0.0f, 1.0f, p.period, 0.0f, l, n};
        r.curve = false;
    } else {
        std::int32_t code = kind == "WAV-SHA-JONSWAP" ? 2 : kind == "WAV-SHA-ISSC" ? 4 : 1;
        if (p.peak && code == 1) period /= kPmPeak;
        if (p.peak && code == 2) code = 22;
        const float gamma = code == 1 || code == 4 ? 0.0f : s.par[1];
        const float sa = code == 1 || code == 4 ? 0.0f : s.par[2];
        const float sb = code == 1 || code == 4 ? 0.0f : s.par[3];
        hs = 1.0f;
        WAVESP(code, kGrid, w.data(), r.ord.data(), hs, period, alpha, wp, 0.0f, gamma, sa, sb, g, ierr);
        r.type = "WAV-SPC-" + kind.substr(8);
        r.par = {static_cast<float>(kGrid), 1.0f, period, wp};
        if (code == 2 || code == 22) r.par.insert(r.par.end(), {alpha, gamma, sa, sb, 1.0f});
    }
    r.type = Padded(r.type, 16);
    return r;
}

// exists: a spectrum of the name is stored (a generated one: checked before). fresh: the record
// is written for the first time in the run (its values are checked then, not again for its twins).
void Write(const Plan& p, const Record& r, const std::vector<float>& w, bool exists, bool fresh, RsReplaced* replaced,
           std::int32_t& status) {
    if (fresh && (!WsStoredFinite("Wave spectrum", p.name, "A parameter", r.par) ||
                  (r.curve && !WsStoredFinite("Wave spectrum", p.name, "An ordinate", r.ord))))
        return void(status = -1);
    if (exists) {
        // a generated one (checked before): its size may differ
        std::int32_t st = 0;
        if (replaced != nullptr) replaced->SetAside(p.name, st);
        else RSDELF(p.name, "WAV-SPC", st);
    }
    std::string type = r.type, text[3] = {r.text[0], r.text[1], r.text[2]};
    std::int32_t scale[2] = {r.scale[0], r.scale[1]};
    std::vector<float> par = r.par;   // EFFUNC may write its arguments back
    std::int32_t npar = static_cast<std::int32_t>(par.size()), st = 0;
    if (r.curve) EfPutFunction(p.name, type, text, scale, npar, par.data(), kGrid, w.data(), r.ord.data(), st);
    else EFFUNC("PUT", p.name, type, text, scale, npar, par.data(), st);
    if (st != 0) status = -1;
}

// The cell arrays of a wave statistics record.
struct CellArrays {
    std::vector<float> hs, tz, pr;
    std::vector<std::string> spc, spr;
    // Per cell (as many as hs): the shape name and the spreading name ("NONE" when missing) on 8
    // characters, as the pairs and the sea states take them.
    std::vector<std::string> shape8, spr8;
};

template <typename V, typename F>
auto At(const V& v, std::size_t i, F fallback) {
    return i < v.size() ? v[i] : fallback;
}

// The number of sea states a wave statistics record holds: a spectrum-cell record keeps no Hs
// or period of its own, so its probabilities count its cells.
std::size_t CellCount(const CellArrays& cells, bool spectrum_cells) {
    return spectrum_cells ? cells.pr.size() : cells.hs.size();
}

// A direction whose wave statistics `sname` names a spectrum for each cell (kind 3): each cell
// its own spectrum and Hs. False, with the message naming the cell, the statistics and the
// direction d, when a cell's spectrum does not exist (or names no wave spectrum).
bool SetUpSpectrumCells(LtDirection& D, const CellArrays& cells, const std::string& sname, float d) {
    D.kind = 3;
    const std::size_t nc = CellCount(cells, true);
    for (std::size_t c = 0; c < nc; ++c) {
        const std::string a = At(cells.spc, c, Padded("", 8));
        Shape s;
        std::int32_t np = 9, gs = 0;
        if (EFEXIS("FUN.NAM", " ", Trim(a))) EFFUNC("GET", a, s.type, s.text, s.scale, np, s.par.data(), gs);
        else gs = -1;
        if (gs == 0 && Trim(s.type).substr(0, 7) != "WAV-SPC") gs = -1;
        if (gs != 0) {
            MSGPUT("Wave spectrum $$$$$$$$ does not exist");
            MSGFTX(Trim(a));
            MSGPUT("but is named by cell $$$$$ of wave statistics $$$$$$$$");
            MSGFIN(static_cast<std::int32_t>(c + 1));
            MSGFTX(sname);
            MSGPUT("referred from direction $$$$$$$$E$$$");
            MSGFRE(d);
            return false;
        }
        D.cell_hs.push_back(s.par[1]);
        D.cell_prb.push_back(At(cells.pr, c, 0.0f));
        D.cell_spc.push_back(Padded(a, 8));
        D.cell_spr.push_back(Padded(At(cells.spr, c, std::string("NONE")), 8));
        D.cell_pair.push_back(0);
        D.pair_name.push_back(Padded(Trim(s.type) == "WAV-SPC-TH" ? "HSDP" : "", 8));
        D.hs_max = std::max(D.hs_max, s.par[1]);
    }
    D.cells = static_cast<std::int32_t>(nc);
    return true;
}

// Whether every spreading function the sea states of direction d name (other than "NONE")
// exists; false, with the message naming the statistics and the direction, when one does not.
// Checked before any spectrum of the run is stored.
bool SpreadingExists(const LtDirection& D, const std::string& sname, float d) {
    std::set<std::string> checked;
    for (const std::string& spreading : D.cell_spr) {
        const std::string name(Trim(spreading));
        if (name.empty() || name == "NONE" || !checked.insert(name).second) continue;
        if (EFEXIS("FUN.NAM", "WAV-SPR", name)) continue;
        MSGPUT("Wave spreading function $$$$$$$$ does not exist");
        MSGFTX(name);
        MSGPUT("but is named by wave statistics $$$$$$$$");
        MSGFTX(sname);
        MSGPUT("referred from direction $$$$$$$$E$$$");
        MSGFRE(d);
        return false;
    }
    return true;
}

// A direction whose wave statistics is a scatter diagram (kind 2): its cells grouped into pairs by
// period within the tolerance and the same shape name; a sorted index by period keeps the search
// short, and the first match in pair order still wins. False, with the message, when there are
// more pairs than a run takes.
bool GroupPairs(LtDirection& D, const CellArrays& cells, float tolerance) {
    D.kind = 2;
    const std::size_t nc = cells.hs.size();
    std::multimap<float, std::int32_t> by_period;
    D.cell_pair.reserve(nc);
    D.cell_prb.reserve(nc);
    for (std::size_t c = 0; c < nc; ++c) {
        const float t = At(cells.tz, c, 0.0f);
        const std::string& a = cells.shape8[c];
        std::int32_t found = 0;
        for (auto it = by_period.lower_bound(t - 2.0f * tolerance);
             it != by_period.end() && it->first <= t + 2.0f * tolerance; ++it) {
            const std::int32_t k = it->second;
            if (std::fabs(t - D.pair_period[k - 1]) < tolerance && D.pair_shape[k - 1] == a && (found == 0 || k < found))
                found = k;
        }
        if (found == 0) {
            if (static_cast<std::int32_t>(D.pair_period.size()) >= kLtPairs) {
                MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
                MSGPUT("Number of different pairs values must be less than $$$$$");
                MSGFIN(kLtPairs);
                return false;
            }
            D.pair_period.push_back(t);
            D.pair_shape.push_back(a);
            found = static_cast<std::int32_t>(D.pair_period.size());
            by_period.emplace(t, found);
        }
        D.cell_pair.push_back(found);
        D.cell_prb.push_back(At(cells.pr, c, 0.0f));
        D.hs_max = std::max(D.hs_max, cells.hs[c]);
    }
    D.cell_hs = cells.hs;
    D.cell_spr = cells.spr8;
    D.cell_spc.assign(nc, Padded("", 8));
    if (!cells.spr.empty()) D.spreading = Padded(cells.spr.back(), 8);
    return true;
}

// The shapes of the pair spectra by name, each read once; a shape that does not exist is the
// General Gamma shape, said once. The shapes stay where they are while the cache lives.
class ShapeCache {
public:
    const Shape* Get(const std::string& name) {
        const std::string key = Padded(name, 8);
        auto it = at_.find(key);
        if (it != at_.end()) return &shapes_[it->second];
        Shape s;
        if (EFEXIS("FUN.NAM", " ", Trim(key))) {
            std::int32_t np = 150, gs = 0;
            EFFUNC("GET", key, s.type, s.text, s.scale, np, s.par.data(), gs);
        } else {
            MSGPUT("Wave spectrum shape with name $$$$$$$$ does not exist");
            MSGFTX(Trim(key));
            MSGPUT("General Gamma shape assumed");
            MSGUSE(1);
            s.type = Padded("WAV-SHA-GAMMA", 16);
            s.missing = true;
        }
        shapes_.push_back(std::move(s));
        at_[key] = shapes_.size() - 1;
        return &shapes_.back();
    }

private:
    std::deque<Shape> shapes_;
    std::map<std::string, std::size_t> at_;
};

// Kinds 1 and 2: the cells of each pair of direction j (D) and the spectra the run generates for
// them: one a pair (of unit Hs), or one a cell for a Torsethaugen shape. False, with the message,
// when a pair's shape cannot be used in a long-term run.
bool PlanPairSpectra(LtDirection& D, std::int32_t j, bool peak, ShapeCache& shapes, std::vector<Plan>& plans) {
    D.cells = static_cast<std::int32_t>(D.cell_hs.size());
    D.pairs = static_cast<std::int32_t>(D.pair_period.size());
    D.pair_cells.assign(static_cast<std::size_t>(D.pairs), {});
    for (std::int32_t c = 1; c <= D.cells; ++c) D.pair_cells[D.cell_pair[c - 1] - 1].push_back(c);
    for (std::int32_t k = 1; k <= D.pairs; ++k) {
        const Shape* s = shapes.Get(D.pair_shape[k - 1]);
        const std::string kind = Kind(*s);
        if (!Supported(kind)) {
            MSGPUT("Spectrum shape $$$$$$$$ of type $$$$$$$$$$$$$$$$ cannot be used");
            MSGFTX(Trim(D.pair_shape[k - 1]));
            MSGFTX(kind);
            MSGPUT("in a long term run");
            return false;
        }
        if (kind == "WAV-SHA-TORS") {
            D.pair_name.push_back(Padded("HSDP", 8));
            for (std::int32_t c : D.pair_cells[k - 1]) {
                D.cell_spc[c - 1] = LtPairName(j, c);
                plans.push_back({j, D.cell_spc[c - 1], s, D.pair_period[k - 1], D.cell_hs[c - 1], peak});
            }
        } else {
            D.pair_name.push_back(LtPairName(j, k));
            plans.push_back({j, D.pair_name.back(), s, D.pair_period[k - 1], 1.0f, peak});
        }
    }
    return true;
}

// 1 when the probabilities of the directions set up sum to 1 (within 0.001), so that the response
// over all directions can be computed; else 0, said at level 1.
std::int32_t AllDirections(double sum) {
    if (sum < 0.001) {
        MSGPUT("Sum of wave direction probabilities is zero. Cannot");
        MSGPUT("calculate long term response for all directions included");
        MSGUSE(1);
        return 0;
    }
    if (std::fabs(sum - 1.0) > 0.001) {
        MSGPUT("Sum of wave direction probabilities is $$$$$F$$$$ Cannot");
        MSGFRE(static_cast<float>(sum));
        MSGPUT("calculate long term response for all directions included");
        MSGUSE(1);
        return 0;
    }
    return 1;
}

// The frequencies of the generated spectra: kGrid points over the frequency range of data set
// `entered` (its "LOWER FREQ" and "UPPER FREQ").
std::vector<float> FrequencyGrid(std::int32_t entered) {
    std::vector<float> lower(50, 0.0f), upper(50, 0.0f);
    std::int32_t got = 0, st = 0;
    DAGERA("LOWER FREQ", 50, 1, got, lower.data(), st);
    DAGERA("UPPER FREQ", 50, 1, got, upper.data(), st);
    const std::size_t set = static_cast<std::size_t>(std::clamp(entered, 1, 50) - 1);
    std::vector<float> w(kGrid);
    for (std::int32_t i = 0; i < kGrid; ++i)
        w[i] = lower[set] + static_cast<float>(i) / 1000.0f * (upper[set] - lower[set]);
    return w;
}

// A direction whose wave statistics `sname` (record rec, parameters par) is a Nordenstrom model:
// its rows, the Tz values and their probabilities, one pair a Tz value and its cells. False, with
// the message, when the model is larger than a run takes.
bool SetUpNordenstrom(LtDirection& D, const std::vector<float>& par, std::int32_t rec, float gravity, float length,
                      const std::string& sname) {
    const std::int32_t rows = static_cast<std::int32_t>(std::lround(par[3]));
    const std::int32_t nh = static_cast<std::int32_t>(std::lround(par[4]));
    const std::int32_t nt = static_cast<std::int32_t>(std::lround(par[5]));
    if (nt > kLtTzValues || nh * nt > kLtPrsCells || rows > 25 || rows < 1 || nh < 1 || nt < 1) {
        MSGPUT("Wave statistics with name $$$$$$$$ is too large a Nordenstroems");
        MSGFTX(sname);
        MSGPUT("model: at most 625 cells, 100 Tz values and 25 rows");
        return false;
    }
    D.kind = 1;
    D.norpa1 = static_cast<std::int32_t>(par[0]);
    D.iswltd = static_cast<std::int32_t>(par[1]);
    D.iswstd = static_cast<std::int32_t>(par[2]);
    D.rows = rows;
    D.nhs = nh;
    D.ntz = nt;
    D.hs_max = par[8];
    D.ah = par[9];
    D.bh = par[10];
    std::vector<float> tv(static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* row = &par[static_cast<std::size_t>(15 + 5 * r)];
        tv[r] = row[0];
        D.ptv.push_back(row[1]);
        D.h0.push_back(row[2]);
        D.hch.push_back(row[3]);
        D.gam.push_back(row[4]);
    }
    std::vector<float> tz(kLtTzValues, 0.0f);
    D.limit.assign(kLtTzValues, 0.0f);
    D.cpt.assign(10000, 0.0f);
    float dln = 0.0f;
    const std::int32_t tzdis = static_cast<std::int32_t>(std::lround(par[6]));
    NORDTZ(nt, rows, tzdis, par[7], length, par[14], par[11], gravity, par[12], par[13], tv.data(), dln,
           tz.data(), D.limit.data());
    NORDPR(tz.data(), dln, nt, tv.data(), rows, par[12], par[13], par[14], gravity, tzdis, length, 1e-5f,
           D.cpt.data());
    const std::vector<std::string> spc = Names(rec, wst.spc, 1), spr = Names(rec, wst.spr, 1);
    const std::string first_shape = spc.empty() ? Padded("", 8) : spc[0];
    D.spreading = spr.empty() ? Padded("NONE", 8) : spr[0];
    for (std::int32_t k = 0; k < nt; ++k) {
        D.pair_period.push_back(std::sqrt(length / gravity) * tz[k]);
        D.pair_shape.push_back(first_shape);
    }
    for (std::int32_t t = 1; t <= nt; ++t)
        for (std::int32_t i = 1; i <= nh; ++i) {
            D.cell_hs.push_back((static_cast<float>(i) - 0.5f) * D.hs_max / static_cast<float>(nh));
            D.cell_pair.push_back(t);
            D.cell_prb.push_back(0.0f);
            D.cell_spr.push_back(D.spreading);
            D.cell_spc.push_back(Padded("", 8));
        }
    return true;
}

// Every planned name must fit, must not be a spectrum of the user's, and must serve one spectrum
// only: a pair and a Torsethaugen sea state of the same number would share it. False, with the
// message, when one does not; `present` receives the names that exist (generated by an earlier run).
bool CheckPlannedNames(const std::vector<Plan>& plans, std::set<std::string>& present) {
    std::map<std::string, std::int32_t> planned;
    for (const Plan& p : plans) {
        if (!p.name.empty() && ++planned[p.name] == 2) {
            MSGPUT("Wave direction $$$ mixes Torsethaugen sea states with other shapes, and the");
            MSGFIN(p.direction);
            MSGPUT("spectrum $$$$$$$$ generated for the run would serve a pair and a sea state");
            MSGFTX(Trim(p.name));
            return false;
        }
        if (p.name.empty()) {
            MSGPUT("Too many pairs in wave direction $$$ for the names of the");
            MSGFIN(p.direction);
            MSGPUT("generated spectra (L_, direction, _, number: 8 characters)");
            return false;
        }
        if (!EFEXIS("FUN.NAM", " ", Trim(p.name))) continue;
        present.insert(p.name);
        if (!lt::CarriesTag(p.name)) {
            MSGPUT("Wave spectrum $$$$$$$$ exists and would be replaced by a spectrum");
            MSGFTX(Trim(p.name));
            MSGPUT("generated for the run. Rename or delete it first");
            return false;
        }
    }
    return true;
}

}  // namespace

LtEnvironment& LTENV() { return env; }

std::string LtPairName(std::int32_t direction, std::int32_t number) {
    std::string name = "L_" + std::to_string(direction) + "_" + std::to_string(number);
    if (name.size() > 8) return {};
    return Padded(name, 8);
}

void ENVLTS(std::int32_t mode, std::int32_t n, const float* directions, float tolerance, float gravity, float length,
            std::string* statistics, float* third, std::int32_t& status, RsReplaced* replaced) {
    status = 0;
    PrseasClear();
    std::int32_t entered = 0, st = 0;
    PCDIRG(entered);
    struct Restore {
        std::int32_t dir;
        ~Restore() {
            std::int32_t s = 0;
            if (dir > 0) PCDIRS(dir, s);
        }
    } restore{entered};
    const std::vector<float> w = FrequencyGrid(entered);   // before switching to "Common Data"
    PCDIRS(kCommonData, st);
    Resolve();

    // A refused set-up leaves no environment of an earlier run, whose spectra a clean-up would
    // take for its own.
    env = LtEnvironment{};
    MSGPUT("Establishing environmental data for $$ wave directions");
    MSGFIN(n);
    MSGUSE(0);
    if (n > kLtDirections) {
        MSGPUT("Too many wave directions: $$$$$");
        MSGFIN(n);
        MSGPUT("At most 36 wave directions can be used in one run");
        Failure(mode);
        status = -1;
        return;
    }
    env.count = n;
    double sum = 0.0;
    std::int32_t performed = 0;   // directions set up (mode 1 leaves out those of probability 0)
    ShapeCache shapes;   // the plans point into it
    std::vector<Plan> plans;
    // The cell arrays of each wave statistics read, by record: directions that share one
    // statistics read it once.
    std::map<std::int32_t, CellArrays> cell_arrays;

    for (std::int32_t j = 1; j <= n; ++j) {
        LtDirection& D = env.dir[static_cast<std::size_t>(j - 1)];
        const float d = directions[j - 1];
        D.direction = d;
        std::string text(72, ' '), stat(8, ' ');
        float p = 0.0f;
        RSFWDG("GET", d, text, p, stat, st);
        if (st != 0) {
            MSGPUT("No wave direction record for direction $$$$$$F$$");
            MSGFRE(d);
            Failure(mode);
            status = -1;
            return;
        }
        statistics[j - 1] = Padded(stat, statistics[j - 1].size());
        if (mode == 1 && p == 0.0f) {
            MSGPUT("Direction probability is set to zero. Long term");
            MSGPUT("response is not performed for wave direction $$$$$$F$$");
            MSGFRE(d);
            MSGUSE(1);
            continue;
        }
        const std::string sname(Trim(stat));
        if (sname == "NONE" || sname == "$NONE" || sname.empty()) {
            MSGPUT("Wave statistics have not been assigned to wave direction $$$$$F$$");
            MSGFRE(d);
            Failure(mode);
            status = -1;
            return;
        }
        std::int32_t ix = 0, rec = -1;
        if (wst.ok) DSFNDC(wst.table, wst.nam, Padded(stat, 8), ix, rec);
        if (rec < 0) {
            RefusedStatistics("Wave statistics with name $$$$$$$$ does not exist", sname, d, mode);
            status = -1;
            return;
        }
        std::string type(16, ' ');
        std::int32_t k16 = 16;
        DSXC1(JGET, wst.table, rec, wst.typ, type, k16);
        type = Padded(type, 16);
        D.probability = p;
        sum += p;
        ++performed;
        std::vector<float> par(150, 0.0f);
        {
            std::int32_t used = 0;
            DSXRA1(JGET, wst.table, rec, wst.par, par.data(), 150, used);
        }
        third[j - 1] = par[2];
        auto refuse = [&](const char* l1, const char* l2) {
            MSGPUT(l1);
            MSGFTX(sname);
            MSGPUT(l2);
            MSGUSE(2);
            status = -1;
        };
        const std::string ty(Trim(type));
        if (ty == "ALL-PARAM-SCATTE") {
            refuse("Wave statistics with name $$$$$$$$ is an All-Parameter", "scatter diagram. This is not handled in Quillane");
            return;
        }
        const bool peak = ty == "HSTP-SCATTER";
        D.iswltd = D.iswstd = 1;
        if (ty == "NORDENSTROM") {
            if (mode != 1) {
                refuse("Wave statistics with name $$$$$$$$ is a Nordenstroems",
                       mode == 3 ? "model. It cannot be used in a long term fatigue analysis"
                                 : "model. It cannot be used in a workability analysis");
                return;
            }
            if (!SetUpNordenstrom(D, par, rec, gravity, length, sname)) {
                Failure(mode);
                status = -1;
                return;
            }
        } else {
            auto known = cell_arrays.find(rec);
            if (known == cell_arrays.end()) {
                known = cell_arrays.emplace(rec, CellArrays{Reals(rec, wst.hsi, kLtCells), Reals(rec, wst.tzi, kLtCells),
                                                            Reals(rec, wst.prb, kLtCells), Names(rec, wst.spc, kLtCells),
                                                            Names(rec, wst.spr, kLtCells), {}, {}}).first;
                CellArrays& fresh = known->second;
                for (std::size_t c = 0; c < fresh.hs.size(); ++c) {
                    fresh.shape8.push_back(Padded(At(fresh.spc, c, std::string()), 8));
                    fresh.spr8.push_back(Padded(At(fresh.spr, c, std::string("NONE")), 8));
                }
            }
            // A statistics without cells would give a run of zeros: refused, as is one whose
            // cells name spectra or spreading functions that are gone.
            if (CellCount(known->second, ty == "WAVSPEC-CELL") == 0) {
                RefusedStatistics("Wave statistics with name $$$$$$$$ holds no cells", sname, d, mode);
                status = -1;
                return;
            }
            if (ty == "WAVSPEC-CELL") {
                if (!SetUpSpectrumCells(D, known->second, sname, d) || !SpreadingExists(D, sname, d)) {
                    Failure(mode);
                    status = 1;
                    return;
                }
                continue;
            }
            if (!GroupPairs(D, known->second, tolerance)) {
                Failure(mode);
                status = -1;
                return;
            }
        }
        if (!SpreadingExists(D, sname, d)) {
            Failure(mode);
            status = -1;
            return;
        }
        if (!PlanPairSpectra(D, j, peak, shapes, plans)) {
            Failure(mode);
            status = -1;
            return;
        }
    }
    std::set<std::string> present;   // the names that exist (generated by an earlier run)
    if (!CheckPlannedNames(plans, present)) {
        Failure(mode);
        status = -1;
        return;
    }
    // Equal inputs give equal records: each is built once, and the later names of one record are
    // noted as twins of its first, so that the run's statistics of the first serve them all.
    const float g = [] {
        float v = 9.81f;
        DAGERC("GRAVITY", v);
        return v;
    }();
    std::map<std::tuple<const Shape*, std::uint32_t, std::uint32_t, bool>, std::pair<Record, std::string>> built;
    for (const Plan& p : plans) {
        const auto key = std::make_tuple(p.shape, std::bit_cast<std::uint32_t>(p.period), std::bit_cast<std::uint32_t>(p.hs), p.peak);
        auto it = built.find(key);
        const bool fresh = it == built.end();
        if (fresh) it = built.emplace(key, std::make_pair(Build(p, w, g), p.name)).first;
        else env.twin[p.name] = it->second.second;
        Write(p, it->second.first, w, present.contains(p.name), fresh, replaced, status);
        if (status != 0) return;
        env.generated.insert(p.name);
    }
    if (mode == 1 && performed == 0) {
        // Every chosen direction was left out: a response of nothing but zeros is not created.
        MSGPUT("No chosen wave direction has a probability above zero:");
        MSGPUT("Cannot calculate long term response");
        MSGUSE(2);
        status = -1;
        return;
    }
    if (mode == 1) env.alldir = AllDirections(sum);
}

void LtEnvResetForTests() { env = LtEnvironment{}; }

}  // namespace quillane
