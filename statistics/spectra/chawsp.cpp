// statistics/spectra/chawsp.cpp: loading the change dialog of a wave spectrum: the type's
// application states, its description, type and values.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "eflib/eflib.h"
#include "statistics/spectra/spint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using spc::Trim;

// One row ties a stored record type to its list entry and its state. CHAWSP finds the row by the
// trimmed type text, and every later choice follows from that row.
struct ChangeType {
    const char* type;    // record type text
    const char* label;   // entry of the change dialog's type list
    const char* state;   // application state showing its fields
};
// In the change dialog's order (the two tabulated types before Torsethaugen).
const ChangeType kTypes[] = {
    {"WAV-SPC-GAMMA", "General Gamma", "SpcGamma"},
    {"WAV-SPC-JONSWAP", "JONSWAP", "SpcJonswap"},
    {"WAV-SPC-PM", "Pierson Moskowitz", "SpcPM"},
    {"WAV-SPC-USER", "User Specified", "SpcUser"},
    {"WAV-SPC-US2D", "2D User Specified", "SpcUS2D"},
    {"WAV-SPC-TH", "Torsethaugen", "SpcTh"},
    {"WAV-SPC-OCHIHUBB", "Ochi Hubble", "SpcOcciHubb"},
    {"WAV-SPC-ISSC", "ISSC", "SpcISSC"},
};
// Both lists fit: JONSWAP sets two names and clears eight, any other type sets three and clears
// seven.
constexpr std::int32_t kStateCount = 10;
// A longer state name would run into the next cell of the packed area.
constexpr std::int32_t kStateLength = 18;

void NotSupported(std::string_view name) {
    MSGPUT("Change wave spectrum: Wave spectrum");
    MSGATX(1, Trim(name));
    MSGPUT("does not exists or is not supported by the");
    MSGPUT("command.");
    MSGUSE(2);
    AINTRY(1);
}

// The put of one value; false (status 1) when it failed.
bool PutReal(std::string_view key, float value, std::int32_t& status) {
    // The local code keeps status sticky: a put that succeeds never resets a 1 left by an earlier
    // failure.
    std::int32_t st = 0;
    XSPREA(key, value, st);
    if (st != 0) status = 1;
    return st == 0;
}
bool PutText(std::string_view key, std::string_view text, std::int32_t& status) {
    std::int32_t st = 0;
    XSPTXT(key, text, st);
    if (st != 0) status = 1;
    return st == 0;
}
bool PutStates(std::string_view key, const std::vector<std::string>& names, std::int32_t& status) {
    // Cells are blank-padded and laid end to end, so the second name starts at offset 18 and
    // unused cells stay blank. Names beyond the tenth are dropped.
    std::string area(static_cast<std::size_t>(kStateCount * kStateLength), ' ');
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kStateCount); ++i)
        area.replace(i * kStateLength, names[i].size(), names[i]);
    std::int32_t out = 0, st = 0;
    XSPTVC(key, area, kStateCount, out, st, kStateLength);
    if (st != 0) status = 1;
    return st == 0;
}

}  // namespace

void CHAWSP(std::string_view action, std::int32_t& status) {
    status = 0;
    spc::CommonData bracket;
    // For this action the routine leaves with status 0 and puts nothing.
    if (XSTEST("UPD", action) == 0) return;
    std::string name;
    if (!spc::ReadText("Name", 8, name)) return void(status = 1);
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {1, 1}, npar = 9, st = 0;
    std::array<float, 9> par{};
    // The name may belong to a directional record or a function record. The second get runs only
    // when the first fails, with npar back at the full size of par whatever the first call left in
    // it.
    EFDWCC("GET", name, type, text, scale, npar, par.data(), st);
    if (st != 0) {
        npar = 9;
        EFFUNC("GET", name, type, text, scale, npar, par.data(), st);
    }
    // One past the last row means no match, so a failed read and an unlisted type end in the same
    // message below.
    std::size_t index = std::size(kTypes);
    if (st == 0)
        for (std::size_t i = 0; i < std::size(kTypes); ++i)
            if (Trim(type) == kTypes[i].type) index = i;
    if (index == std::size(kTypes)) {
        NotSupported(name);
        return void(status = 1);
    }
    const std::string_view t = kTypes[index].type;
    const bool jonswap = t == "WAV-SPC-JONSWAP";
    // Only a ninth parameter of exactly 1 selects the Hs and Tz form; any other value, including
    // an unfilled zero, gives alpha and peak frequency.
    const std::int32_t form = jonswap && par[8] == 1.0f ? 1 : 2;

    std::vector<std::string> set{kTypes[index].state}, clear;
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (i != index) clear.emplace_back(kTypes[i].state);
    if (jonswap) {
        set.emplace_back(form == 1 ? "JonHsTz" : "JonOmega");
        clear.emplace_back(form == 1 ? "JonOmega" : "JonHsTz");
    } else {
        set.emplace_back("JonHsTz");
        set.emplace_back("JonOmega");
    }
    // A failed put ends the loading with status 1, and whatever was put before it stays.
    if (!PutStates("SetAppState", set, status) || !PutStates("ClrAppState", clear, status)) return;
    if (!PutText("Descr", text[0], status) || !PutText("SpcTyp", kTypes[index].label, status)) return;

    // The type's values, in the order listed; the first failing put ends them.
    struct Value {
        const char* key;
        // Counted from one: position 2 reads par[1].
        int position;   // PAR(position)
    };
    auto put_values = [&](std::initializer_list<Value> values) {
        // This return leaves only the lambda, so a branch must not put more values after it
        // without testing status.
        for (const Value& v : values)
            if (!PutReal(v.key, par[static_cast<std::size_t>(v.position - 1)], status)) return;
    };
    if (t == "WAV-SPC-GAMMA") {
        put_values({{"GHs", 2}, {"GTz", 3}, {"GSL", 5}, {"GSN", 6}});
    } else if (jonswap) {
        if (!PutText("SHsAl", form == 1 ? "Hs Tz" : "Alpha OmegaP", status)) return;
        if (form == 1)
            put_values({{"JHs", 2}, {"JTz", 3}, {"JSHGam", 6}, {"JSHSiA", 7}, {"JSHSiB", 8}});
        else
            put_values({{"JAlp", 5}, {"JOmP", 4}, {"JSAGam", 6}, {"JSASiA", 7}, {"JSASiB", 8}});
    } else if (t == "WAV-SPC-PM") {
        put_values({{"PHs", 2}, {"PTz", 3}});
    } else if (t == "WAV-SPC-USER") {
        // StoreTable in creusr.cpp writes the number of points as the first parameter. A count
        // below one leaves both lists unput with status 0.
        const std::int32_t n = static_cast<std::int32_t>(par[0]);
        if (n < 1) return;
        std::vector<float> f(kSpectrumPoints), d(kSpectrumPoints);
        std::int32_t got = 0, ierr = 0, out = 0;
        EFGFXY(name, got, f.data(), d.data(), ierr);
        if (ierr != 0) return void(status = 1);
        // The smallest count wins: 50 points read with 40 in the record puts 40.
        got = std::min({got, n, kSpectrumPoints});
        XSPRVC("Freq", f.data(), got, out, st);
        if (st == 0) XSPRVC("Dens", d.data(), got, out, st);
        if (st != 0) status = 1;
    } else if (t == "WAV-SPC-US2D") {
        // Only a zero rotation is put for this type, not its table.
        PutReal("Rot", 0.0f, status);
    } else if (t == "WAV-SPC-TH") {
        if (!PutReal("THs", par[1], status) || !PutReal("TTp", par[4], status)) return;
        // A parameter other than 3 or 5 shows as a blank version.
        PutText("Version", par[5] == 3.0f ? "Full" : par[5] == 5.0f ? "Simplified" : " ", status);
    } else if (t == "WAV-SPC-OCHIHUBB") {
        put_values({{"OHHss", 4}, {"OHTps", 5}, {"OHShs", 6}, {"OHHsw", 7}, {"OHTpw", 8}, {"OHShw", 9}});
    } else {
        // ISSC is the only row left here. A type added to kTypes without its own branch would also
        // land here and show its second and third parameters under these keys.
        put_values({{"IHs", 2}, {"IT1", 3}});
    }
}

}  // namespace quillane
