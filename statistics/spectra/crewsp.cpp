// statistics/spectra/crewsp.cpp: the six parametric wave-spectrum types: creating them singly,
// as a full range of periods or over the periods of a scatter diagram, and rewriting a stored
// one from the change dialog. One table describes the members; one frame creates and one
// changes every member.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "statistics/spectra/spint.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace {

using spc::Padded;
using spc::Trim;

enum class Kind { kGamma, kJonswap, kPM, kTorsethaugen, kOchi, kISSC };

constexpr float kTwoPi = 6.2831855f;
// Capacities of the scatter diagram's distinct values.
constexpr std::int32_t kScatterClasses = 25;

// Items of one way of entering a member's values.
struct Entry {
    std::array<const char*, 3> range{};    // minimum, maximum, increment (full range)
    const char* scatter = nullptr;          // scatter diagram name (scatter mode)
    std::array<const char*, 6> values{};   // shape parameters, or all values of a single one
};

struct Member {
    Kind kind;
    const char* type;          // record type text
    std::int32_t npar;
    const char* label;         // in "Creating full range of <label> spectra"
    const char* created;       // "Created <...> spectrum"
    const char* symbol;        // period symbol: "Tz", "Tp", "T1"
    Entry full, scatter, single;
    // JONSWAP's Alpha-OmegaP form.
    Entry full2, single2;
};

const Member kMembers[] = {
    {Kind::kGamma, "WAV-SPC-GAMMA", 6, "General Gamma", "Created General Gamma spectrum", "Tz",
     {{"GTzMin", "GTzMax", "GInc"}, nullptr, {"GFL", "GFN"}},
     {{}, "GSDNam", {"GSDL", "GSDN"}},
     {{}, nullptr, {"GHs", "GTz", "GSL", "GSN"}}, {}, {}},
    {Kind::kJonswap, "WAV-SPC-JONSWAP", 9, "Jonswap", "Created Jonswap spectrum", "Tz",
     {{"JTzMin", "JTzMax", "JTInc"}, nullptr, {"JFHGam", "JFHSiA", "JFHSiB"}},
     {{}, "JSDNam", {"JSDGam", "JSDSiA", "JSDSiB"}},
     {{}, nullptr, {"JHs", "JTz", "JSHGam", "JSHSiA", "JSHSiB"}},
     {{"JOmPMin", "JOmPMax", "JAInc"}, nullptr, {"JFAGam", "JFASiA", "JFASiB"}},
     {{}, nullptr, {"JAlp", "JOmP", "JSAGam", "JSASiA", "JSASiB"}}},
    {Kind::kPM, "WAV-SPC-PM", 4, "Pierson Moskowitz", "Created Pierson Moskowitz spectrum", "Tz",
     {{"PTzMin", "PTzMax", "PInc"}, nullptr, {}},
     {{}, "PSDNam", {}},
     {{}, nullptr, {"PHs", "PTz"}}, {}, {}},
    {Kind::kTorsethaugen, "WAV-SPC-TH", 6, "Torsethaugen", "Created Torsethaugen spectrum", "Tp",
     {{"TTpMin", "TTpMax", "TInc"}, nullptr, {}},
     {},
     {{}, nullptr, {"THs", "TTp"}}, {}, {}},
    {Kind::kOchi, "WAV-SPC-OCHIHUBB", 9, "Ochi-Hubble", "Created Ochi-Hubble spectrum", "",
     {},
     {},
     {{}, nullptr, {"OHHss", "OHTps", "OHShs", "OHHsw", "OHTpw", "OHShw"}}, {}, {}},
    {Kind::kISSC, "WAV-SPC-ISSC", 4, "ISSC", "Created ISSC spectrum", "T1",
     {{"IT1Min", "IT1Max", "IInc"}, nullptr, {}},
     {{}, "ISDNam", {}},
     {{}, nullptr, {"IHs", "IT1"}}, {}, {}},
};

const Member& Of(Kind kind) { return kMembers[static_cast<int>(kind)]; }

std::int32_t Count(const std::array<const char*, 6>& items) {
    std::int32_t n = 0;
    while (n < 6 && items[n] != nullptr) ++n;
    return n;
}

// The values of the model that one evaluation needs.
struct Model {
    float hs = 1.0f;
    float alpha = 1.0f;
    std::array<float, 6> v{};   // the shape parameters, or the single spectrum's values
    std::int32_t code = 0;       // WAVESP's spectrum type code
    std::int32_t form = 1;       // JONSWAP's parameter form
    float g = 9.81f;
};

// Evaluates the member at the period (or JONSWAP code 12: the peak frequency) on the work
// area's grid; par receives the record's parameters. false when the evaluation failed.
bool Evaluate(Kind kind, const Model& m, float value, float* par) {
    spc::Work& wk = spc::WorkArea();
    const float* w = wk.w.data();
    float* s = wk.s.data();
    std::int32_t ierr = 0;
    float hs = m.hs, period = value, alpha = m.alpha, wp = 0.0f;
    switch (kind) {
    case Kind::kGamma:
        GAMSPC(kSpectrumPoints, w, hs, value, m.v[0], m.v[1], s, ierr);
        par[0] = 0.0f, par[1] = hs, par[2] = value, par[3] = 0.0f, par[4] = m.v[0], par[5] = m.v[1];
        break;
    case Kind::kJonswap:
        if (m.code == 12) wp = value, period = 0.0f;
        WAVESP(m.code, kSpectrumPoints, w, s, hs, period, alpha, wp, 0.0f, m.v[0], m.v[1], m.v[2],
               m.g, ierr);
        par[0] = kSpectrumPoints, par[1] = hs, par[2] = period, par[3] = wp, par[4] = alpha;
        par[5] = m.v[0], par[6] = m.v[1], par[7] = m.v[2], par[8] = static_cast<float>(m.form);
        break;
    case Kind::kPM:
    case Kind::kISSC:
        WAVESP(m.code, kSpectrumPoints, w, s, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, m.g,
               ierr);
        par[0] = kSpectrumPoints, par[1] = hs, par[2] = value, par[3] = wp;
        break;
    case Kind::kTorsethaugen:
        wp = kTwoPi / value;
        WAVESP(m.code, kSpectrumPoints, w, s, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, m.g,
               ierr);
        par[0] = kSpectrumPoints, par[1] = hs, par[2] = period, par[3] = kTwoPi / value;
        par[4] = value, par[5] = static_cast<float>(m.code);
        break;
    case Kind::kOchi: {
        float tz = 0.0f;
        OCHSPC(kSpectrumPoints, w, m.v[0], m.v[1], m.v[2], m.v[3], m.v[4], m.v[5], hs, tz, s);
        par[0] = kSpectrumPoints, par[1] = hs, par[2] = tz;
        for (int i = 0; i < 6; ++i) par[3 + i] = m.v[i];
        break;
    }
    }
    if (ierr != 0) return false;
    for (int i = 0; i < kSpectrumPoints; ++i)
        if (!std::isfinite(s[i])) return false;
    return true;
}

// General Gamma's shape must have L > 3; refused with severity 2.
bool GammaShapeValid(float l) {
    if (l > 3.0f) return true;
    MSGPUT("General Gamma spectrum not stored: the L parameter must be greater than 3");
    MSGUSE(2);
    return false;
}

// Completes the model from the values read: WAVESP's type code and, for a single spectrum
// (values in the order of its items), Hs or alpha, the period (or peak frequency) into value and
// the shape parameters to the front. false (reported) for a General Gamma L of 3 or less.
bool Prepare(Kind kind, bool omega, bool single, std::string_view version, Model& m, float& value) {
    switch (kind) {
    case Kind::kGamma:
        if (single) m.hs = m.v[0], value = m.v[1], m.v[0] = m.v[2], m.v[1] = m.v[3];
        return GammaShapeValid(m.v[0]);
    case Kind::kJonswap:
        m.code = omega ? 12 : 2;
        if (single) {
            if (omega) m.alpha = m.v[0]; else m.hs = m.v[0];
            value = m.v[1];
            m.v = {m.v[2], m.v[3], m.v[4]};
        }
        return true;
    case Kind::kPM:
    case Kind::kISSC:
    case Kind::kTorsethaugen:
        m.code = kind == Kind::kPM ? 1 : kind == Kind::kISSC ? 4 : Trim(version).rfind("Full", 0) == 0 ? 3 : 5;
        if (single) m.hs = m.v[0], value = m.v[1];
        return true;
    case Kind::kOchi:
        return true;
    }
    return true;
}

// Writes the record (control record, then ordinates on the grid). false, reported, when a
// store failed.
bool Store(std::string_view name, std::string type, std::string* text, const std::int32_t* scl,
           std::int32_t npar, float* par) {
    spc::Work& wk = spc::WorkArea();
    if (!WsStoredFinite("Wave spectrum", name, "A parameter",
                        std::span<const float>(par, static_cast<std::size_t>(npar))) ||
        !WsStoredFinite("Wave spectrum", name, "An ordinate", wk.s))
        return false;
    std::int32_t scale[2] = {scl[0], scl[1]}, n = npar, st = 0;
    EFFUNC("PUT", name, type, text, scale, n, par, st);
    if (st != 0) {
        spc::NotStored(name, "the function record could not be written");
        return false;
    }
    EFPFXY(name, kSpectrumPoints, wk.w.data(), wk.s.data(), st);
    if (st != 0) {
        spc::NotStored(name, "the ordinates could not be written");
        return false;
    }
    return true;
}

// ================================================================ create

// Line 1 of a family member: the description (cut to 25) and the value in 3 digits.
std::string FamilyLine(std::string_view descr, const char* symbol, bool omega, float value) {
    const std::string_view d = Trim(Trim(descr).substr(0, 25));
    std::string line;
    if (!d.empty())
        line = Padded(std::string(d) + (omega ? ": Omega P = " : ": " + std::string(symbol) + " = "), 72);
    else
        line = Padded(omega ? std::string("Omega P = ") : std::string(symbol) + " =", 72);
    std::string number(16, ' ');
    std::int32_t len = 0;
    RTOTXT(value, "Left", "Pretty", 3, number, 16, len);
    TXTAPP(line, 1, Trim(number));
    return line;
}

// The name of family member k: the prefix and k in the remaining 8 - p characters.
std::string MemberName(std::string_view prefix, std::int32_t k) {
    std::string number(8 - prefix.size(), ' ');
    std::int32_t len = 0;
    ITOTXT(k, "Left", number, static_cast<std::int32_t>(number.size()), len);
    return Padded(std::string(prefix) + number, 8);
}

// Whether n spectra can be numbered in the 8 - p characters after a prefix of p; reported when
// they cannot.
// A family of n spectra fits the numbers after the prefix of p characters, and the room the
// model has left for wave spectra; otherwise it is refused, naming n and the limit.
bool Numberable(double n, std::size_t p) {
    const double numbers = std::pow(10.0, 8.0 - static_cast<double>(p)) - 1.0;
    if (n <= numbers) return spc::RoomForSpectra(n);
    MSGPUT("Too many spectra:");
    MSGAIN(1, static_cast<std::int32_t>(std::min(n, 2.0e9)));
    MSGATX(1, "asked for, more than the");
    MSGAIN(1, static_cast<std::int32_t>(numbers));
    MSGATX(1, "that can be numbered after the name prefix. Nothing is stored.");
    MSGUSE(2);
    return false;
}

void Create(Kind kind, std::int32_t mode, std::int32_t form, std::int32_t& status) {
    status = 0;
    const Member& mb = Of(kind);
    if (mode < 1 || mode > 3) {
        status = 1;
        return;
    }
    // JONSWAP's form: 1 or 2 for a range or a single spectrum (a scatter diagram gives 0).
    if (kind == Kind::kJonswap && mode != 2 && form != 1 && form != 2) {
        status = 1;
        return;
    }
    const bool omega = kind == Kind::kJonswap && mode != 2 && form == 2;
    const Entry& entry = mode == 1 ? (omega ? mb.full2 : mb.full)
                                   : mode == 2 ? mb.scatter : (omega ? mb.single2 : mb.single);
    // Modes the member does not offer.
    if ((mode == 1 && entry.range[0] == nullptr) || (mode == 2 && entry.scatter == nullptr) ||
        (mode == 3 && entry.values[0] == nullptr)) {
        status = 1;
        return;
    }
    spc::CommonData bracket;
    Model m;
    m.form = kind == Kind::kJonswap ? (mode == 2 ? 0 : form) : 0;
    if (kind != Kind::kGamma) DAGERC("GRAVITY", m.g);
    if (kind == Kind::kTorsethaugen && (m.g < 8.0f || m.g > 12.0f)) {
        MSGPUT("Length unit is detected not being Meter! ");
        MSGPUT("Thorsethaugen spectrum can only be created when SI units is used!");
        MSGPUT("Wave spectrum is not able to be created!");
        MSGUSE(2);
        status = 1;
        return;
    }
    float tol_hs = 0.0f, tol_tz = 0.0f;
    DAGERC("TOLERANCE HS", tol_hs);
    DAGERC("TOLERANCE TZ", tol_tz);
    spc::Work& wk = spc::WorkArea();
    wk.w.fill(0.0f);
    std::string name, descr, scatter, version;
    if (!spc::ReadText("Name", 8, name)) return void(status = 1);
    std::string prefix;
    if (mode != 3) prefix = std::string(Trim(name).substr(0, std::min<std::size_t>(4, Trim(name).size())));
    if (mode == 2 && !spc::ReadText(entry.scatter, 8, scatter)) return void(status = 1);
    if (!spc::ReadText("Descr", 72, descr)) return void(status = 1);
    if (kind == Kind::kTorsethaugen && !spc::ReadText("Version", 10, version)) return void(status = 1);
    if (!spc::SettingsGrid(bracket.entered(), wk.w.data())) return void(status = 1);

    // The values of the mode, all read before anything is stored.
    std::vector<float> values;   // the periods (peak frequencies) of the spectra
    const std::int32_t nv = Count(entry.values);
    auto read_values = [&]() {
        for (std::int32_t i = 0; i < nv; ++i)
            if (!spc::ReadReal(entry.values[i], m.v[i])) return false;
        return true;
    };
    float start = 0, end = 0, step = 1;
    if (mode == 1) {
        if (kind == Kind::kGamma && !read_values()) return void(status = 1);
        if (!spc::ReadReal(entry.range[0], start) || !spc::ReadReal(entry.range[1], end) ||
            !spc::ReadReal(entry.range[2], step))
            return void(status = 1);
        if (end < start) {
            const std::string what = omega ? "peak frequency" : std::string(mb.symbol) + " value";
            MSGPUT("Maximum " + what + " must be greater or");
            MSGPUT("equal to minimum " + what + " specified");
            MSGUSE(2);
            return void(status = 1);
        }
        if (kind != Kind::kGamma && !read_values()) return void(status = 1);
        if (!(step > 0.0f)) {
            MSGPUT("The increment of a full range must be greater than 0");
            MSGUSE(2);
            return void(status = 1);
        }
    } else if (mode == 2) {
        std::array<float, kScatterClasses> hs{}, tz{};
        std::vector<float> prb(kScatterClasses * kScatterClasses, 0.0f);
        std::int32_t nhs = 0, ntz = 0, ierr = 0;
        EFGSCT(scatter, kScatterClasses, tol_hs, tol_tz, nhs, hs, ntz, tz, prb.data(), ierr);
        if (ierr != 0 || ntz < 1) {
            MSGPUT("Scatter diagram $$$$$$$$ cannot be used:");
            MSGFTX(Trim(scatter));
            MSGATX(1, ierr == -1 ? "it does not exist"
                                 : ierr != 0 ? "it has more than 25 distinct Hs or Tz values"
                                             : "it has no cells");
            MSGUSE(2);
            return void(status = 1);
        }
        values.assign(tz.begin(), tz.begin() + ntz);
        if (!read_values()) return void(status = 1);
    } else {
        if (!read_values()) return void(status = 1);
    }

    // The model's fixed values, and the single spectrum's period.
    if (!Prepare(kind, omega, mode == 3, version, m, start)) return void(status = 1);
    if (mode == 3) {
        values.assign(1, start);
    } else if (mode == 1) {
        // value_k = min(start + (k - 1) step, end); the family ends with the first not below end.
        // The count is known to within one before the values are made.
        const double estimate = std::floor((static_cast<double>(end) - start) / step) + 1.0;
        if (estimate > spc::kMostSpectra && !Numberable(estimate, prefix.size())) return void(status = 1);
        for (std::int64_t k = 1;; ++k) {
            const float v = std::min(static_cast<float>(k - 1) * step + start, end);
            values.push_back(v);
            if (!(v < end)) break;
        }
    }
    const std::int32_t n = static_cast<std::int32_t>(values.size());
    if (!Numberable(n, prefix.size())) return void(status = 1);

    // A name in use refuses the command before anything is stored: a family is made whole or
    // not at all.
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::string sname = mode == 3 ? name : MemberName(prefix, k);
        if (EFEXIS("FUN.NAM", " ", sname)) {
            spc::NameUsed(sname);
            return void(status = 1);
        }
    }

    // Announce a family.
    const std::string open = omega ? "(OmegaP =" : "(" + std::string(mb.symbol) + " =";
    if (mode != 3) {
        MSGPUT("Creating full range of " + std::string(mb.label) + " spectra");
        if (mode == 1) {
            MSGATX(1, kind == Kind::kJonswap ? "named from" : "named");
            MSGPUT(kind == Kind::kJonswap ? "" : "from");
        } else {
            MSGATX(1, "using the scatter diagram");
            MSGATX(1, Trim(scatter));
            MSGATX(0, ". The spectra are named from");
        }
        const auto member = [&](std::int32_t k, float v, bool first) {
            if (first && kind == Kind::kJonswap && mode == 1) MSGATX(0, Trim(MemberName(prefix, k)));
            else MSGATX(1, Trim(MemberName(prefix, k)));
            MSGATX(1, open);
            MSGARE(1, v, "Pretty", 6);
            MSGATX(0, ")");
        };
        member(1, values.front(), true);
        MSGATX(0, " to");
        member(n, values.back(), false);
        MSGUSE(0);
    }

    std::string text[3];
    spc::FixedLines(text);
    float par[9] = {};
    // A member that cannot be stored takes the ones stored before it back out: a family is
    // made whole or not at all.
    const auto undo = [&](std::int32_t made) {
        for (std::int32_t j = made; j >= 1; --j)
            EfRemoveRecord("FUN.NAM", mode == 3 ? name : MemberName(prefix, j));
        status = 1;
    };
    for (std::int32_t k = 1; k <= n; ++k) {
        const float v = values[static_cast<std::size_t>(k - 1)];
        std::string sname = mode == 3 ? name : MemberName(prefix, k);
        text[0] = mode == 3 ? descr : FamilyLine(descr, mb.symbol, omega, v);
        if (!Evaluate(kind, m, v, par)) {
            spc::NotStored(sname, "its ordinates could not be evaluated");
            return undo(k - 1);
        }
        const std::int32_t scale[2] = {1, 1};
        if (!Store(sname, mb.type, text, scale, mb.npar, par)) return undo(k);
        if (mode != 3) continue;
        MSGPUT(mb.created);
        MSGATX(1, Trim(sname));
        if (kind == Kind::kOchi) {
            MSGATX(1, "with Hs swell =");
            MSGARE(1, m.v[0], "Pretty", 6);
            MSGATX(0, ", Tp swell =");
            MSGARE(1, m.v[1], "Pretty", 6);
            MSGATX(0, ", Hs wind =");
            MSGARE(1, m.v[3], "Pretty", 6);
            MSGATX(1, "and Tp wind =");
            MSGARE(1, m.v[4], "Pretty", 6);
        } else if (omega) {
            MSGATX(1, "with Alpha =");
            MSGARE(1, par[4], "Pretty", 6);
            MSGATX(1, "and OmegaP =");
            MSGARE(1, par[3], "Pretty", 6);
        } else {
            MSGATX(1, "with Hs =");
            MSGARE(1, par[1], "Pretty", 6);
            MSGATX(1, kind == Kind::kISSC ? "and T1 =" : "and Tz =");
            MSGARE(1, par[2], "Pretty", 6);
        }
        MSGUSE(0);
        if (kind == Kind::kTorsethaugen) {
            MSGPUT("Version is");
            MSGATX(1, Trim(version));
            MSGUSE(0);
        }
    }
}

// ================================================================ change

void Change(Kind kind, std::int32_t& status) {
    status = 0;
    const Member& mb = Of(kind);
    spc::CommonData bracket;
    Model m;
    if (kind != Kind::kGamma) DAGERC("GRAVITY", m.g);
    std::string name;
    if (!spc::ReadText("Name", 8, name)) return void(status = 1);
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {1, 1}, npar = kind == Kind::kJonswap || kind == Kind::kOchi ? 9
                                                : kind == Kind::kPM || kind == Kind::kISSC ? 4 : 6;
    float stored[9] = {};
    std::int32_t st = 0;
    EFFUNC("GET", name, type, text, scale, npar, stored, st);
    if (st != 0) {
        MSGPUT("Wave spectrum $$$$$$$$ does not exist");
        MSGFTX(Trim(name));
        MSGUSE(2);
        return void(status = 1);
    }
    m.form = kind == Kind::kJonswap ? static_cast<std::int32_t>(std::lround(stored[8])) : 0;
    const bool omega = kind == Kind::kJonswap && m.form != 1;
    const Entry& entry = omega ? mb.single2 : mb.single;
    spc::Work& wk = spc::WorkArea();
    wk.w.fill(0.0f);
    if (!spc::ReadText("Descr", 72, text[0])) return void(status = 1);
    if (!spc::SettingsGrid(bracket.entered(), wk.w.data())) return void(status = 1);
    const std::int32_t nv = Count(entry.values);
    for (std::int32_t i = 0; i < nv; ++i)
        if (!spc::ReadReal(entry.values[i], m.v[i])) return void(status = 1);
    std::string version;
    if (kind == Kind::kTorsethaugen && !spc::ReadText("Version", 10, version)) return void(status = 1);
    float value = 0.0f;
    if (!Prepare(kind, omega, true, version, m, value)) return void(status = 1);
    float par[9] = {};
    if (!Evaluate(kind, m, value, par)) {
        spc::NotStored(name, "its ordinates could not be evaluated");
        return void(status = 1);
    }
    if (!Store(name, type, text, scale, mb.npar, par)) status = 1;
}

}  // namespace

void CREGAM(std::int32_t mode, std::int32_t& status) { Create(Kind::kGamma, mode, 0, status); }
void CREJON(std::int32_t mode, std::int32_t form, std::int32_t& status) {
    Create(Kind::kJonswap, mode, form, status);
}
void CREPMS(std::int32_t mode, std::int32_t& status) { Create(Kind::kPM, mode, 0, status); }
void CRETOR(std::int32_t mode, std::int32_t& status) { Create(Kind::kTorsethaugen, mode, 0, status); }
void CREOCH(std::int32_t mode, std::int32_t& status) { Create(Kind::kOchi, mode, 0, status); }
void CREISS(std::int32_t mode, std::int32_t& status) { Create(Kind::kISSC, mode, 0, status); }

void CHAGAM(std::int32_t& status) { Change(Kind::kGamma, status); }
void CHAJON(std::int32_t& status) { Change(Kind::kJonswap, status); }
void CHAPMS(std::int32_t& status) { Change(Kind::kPM, status); }
void CHATOR(std::int32_t& status) { Change(Kind::kTorsethaugen, status); }
void CHAOCH(std::int32_t& status) { Change(Kind::kOchi, status); }
void CHAISS(std::int32_t& status) { Change(Kind::kISSC, status); }

}  // namespace quillane
