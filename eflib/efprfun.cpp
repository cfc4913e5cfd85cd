// eflib/efprfun.cpp: print tables of function records: the parameters of wave spectra, one
// table a spectrum type ("WSPFUN", EFPWSP), the directions and weights of a spreading function
// ("WSFUNC", EFPWSF) and a constant earthquake damping ("EQUDAM", EFPDMP).
#include <cmath>
#include <string>
#include <vector>

#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "eflib/efprtab.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;
using ef::Control;

namespace {

// Further columns of a spectrum type: heading, format, width, decimals, description, and the
// parameter (from 1) each shows.
struct Extra {
    const char* heading;
    const char* format;
    std::int32_t width, decimals;
    const char* description;
    // Independent of the column number: the entries take columns 4, 5 and on in list order, so the
    // L-parameter of the general gamma spectrum stands in column 4 but shows parameter 5.
    std::int32_t par;
};
// What one spectrum type adds to the three columns shared by all types (name, Hs and period). An
// empty extra list, as for user-specified spectra, leaves just those three.
struct SpectrumLayout {
    const char* type;
    const char* title;
    std::vector<Extra> extra;
};
// The order of the extra entries is the order of the printed columns. Parameter numbers must stay
// within 1 to 9, the room in Control and the number EFPWSP asks for.
const SpectrumLayout kLayouts[] = {
    {"WAV-SPC-OCHIHUBB", "Ochi-Hubble Wave Spectra",
     {{"HsS", "F", 6, 3, "Significant wave height of swell-part", 4},
      {"TpS", "F", 6, 3, "Peak period of swell-part", 5},
      {"GammS", "E", 9, 3, "Shape parameter of swell-part", 6},
      {"HsW", "F", 6, 3, "Significant wave height of wind-part", 7},
      {"TpW", "F", 6, 3, "Peak period of wind-part", 8},
      {"GammW", "E", 9, 3, "Shape parameter of wind-part", 9}}},
    {"WAV-SPC-JONSWAP", "Jonswap Wave Spectra",
     {{"OmgP", "F", 6, 3, "Angular peak frequency", 4},
      {"Alhpa", "E", 9, 3, "Slope parameter", 5},
      {"Gamma", "F", 7, 3, "Peak enhancement factor", 6},
      {"SigmaA", "F", 7, 3, "Left width", 7},
      {"SigmaB", "F", 7, 3, "Right width", 8}}},
    {"WAV-SPC-PM", "Pierson-Moskowitz Wave Spectra", {{"OmgP", "F", 6, 3, "Angular peak frequency", 4}}},
    {"WAV-SPC-ISSC", "ISSC Wave Spectra", {{"OmgP", "F", 6, 3, "Angular peak frequency", 4}}},
    {"WAV-SPC-GAMMA", "General Gamma Wave Spectra",
     {{"L-para", "F", 6, 3, "L-parameter", 5}, {"N-para", "F", 6, 3, "N-parameter", 6}}},
    {"WAV-SPC-TH", "Thorsethaugen Wave Spectra",
     {{"OmgP", "F", 6, 3, "Angular peak frequency", 4}, {"Tp", "F", 6, 3, "Peak period", 5}}},
    {"WAV-SPC-USER", "User-Specified Wave Spectra", {}},
};
// The whole text must match, so the caller trims the blank-padded type first. The pointer leads
// into the constant table and stays valid for the run; nullptr means a table without a title or
// extra columns.
const SpectrumLayout* LayoutOf(std::string_view type) {
    for (const SpectrumLayout& l : kLayouts)
        if (type == l.type) return &l;
    return nullptr;
}

// State carried from one EFPWSP call to the next: mode 1 opens the table and picks the layout, and
// the mode 2 calls fill rows by it.
struct FunctionPrints {
    ef::PrintTable spectra;   // "WSPFUN" between mode 1 and mode 3
    const SpectrumLayout* layout = nullptr;
};
FunctionPrints prints;

}  // namespace

void ef::ResetFunctionPrints() { prints = FunctionPrints{}; }

// Call with mode 1 once, mode 2 for each spectrum, then mode 3. The layout comes from the spectrum
// named in mode 1, and mode 2 does not compare types, so one table should hold spectra of a single
// type. The control record is read before the mode is looked at: a name that cannot be read
// returns status 0 and leaves the table untouched in every mode.
void EFPWSP(std::int32_t mode, std::string_view name, std::int32_t& status) {
    status = 0;
    Control c;
    if (!c.get(Trimmed(name), 9)) return;
    // Parameters are numbered from 1, and one beyond the number delivered reads as 0: with npar 3,
    // par(3) is c.par[2] and par(4) is 0.
    auto par = [&](std::int32_t k) { return k <= c.npar ? c.par[k - 1] : 0.0f; };
    ef::PrintTable& t = prints.spectra;
    if (mode == 1) {
        prints.layout = LayoutOf(Trimmed(c.type));
        const bool issc = Trimmed(c.type) == "WAV-SPC-ISSC";
        t.open("WSPFUN");
        if (prints.layout) t.title(prints.layout->title);
        t.column(1, "Name", "Name of the wave spectrum", "A", 8, 0);
        t.column(2, "Hs", "Significant wave height", "E", 9, 3);
        // Only the heading depends on the type; the rows show parameter 3 either way.
        t.column(3, issc ? "T1" : "Tz", issc ? "Mean period" : "Zero upcrossing period", "F", 7, 3);
        if (prints.layout) {
            std::int32_t col = 4;
            for (const Extra& e : prints.layout->extra)
                t.column(col++, e.heading, e.description, e.format, e.width, e.decimals);
        }
        t.start();
        t.nomenclature();
        if (!t.text(" ") || !t.text(" ") || !t.page()) status = -1;
    } else if (mode == 2) {
        t.put(1, Trimmed(name));
        t.real(2, par(2));
        t.real(3, par(3));
        if (prints.layout) {
            // The numbering must repeat that of mode 1, or values would land under the wrong
            // headings.
            std::int32_t col = 4;
            for (const Extra& e : prints.layout->extra) t.real(col++, par(e.par));
        }
        if (!t.row()) status = -1;
    } else if (mode == 3) {
        // The definition stays until the next print of the table replaces it.
        prints.layout = nullptr;
    } else {
        status = -1;
    }
}

// Cosine functions are computed here at the given spacing in degrees; other types print their
// stored points and ignore the spacing. A name that is not found still gets the table head,
// without rows.
void EFPWSF(std::string_view name, std::int32_t orient, float spacing) {
    const std::string_view fname = Trimmed(name);
    Control c;
    // The look-up runs with messages of this level switched off, since a missing function is
    // handled below. The level must be switched on again straight after it, before any return.
    MSGLVL("OFF", 2);
    const bool found = c.get(fname, 3);
    MSGLVL("ON", 2);
    const bool cosine = found && Trimmed(c.type) == "WAV-SPR-COS";
    // A spacing of 0 or less gives no directions (and would divide by zero).
    if (cosine && !(spacing > 0.0f)) {
        // The negated comparison also brings a NaN spacing here. No table has been opened yet, so
        // returning needs no clean-up.
        MSGPUT("The direction spacing must be above 0.");
        MSGPUT("Cannot print wave spreading function:");
        MSGATX(1, fname);
        MSGUSE(2);
        return;
    }
    ef::PrintTable t;
    t.open("WSFUNC");
    t.title("Wave Spreading Functions");
    t.column(1, "Name", "Name of the wave spreading function", "A", 8, 0);
    t.column(2, "Direction", "Relative wave direction", "F", 9, 3);
    t.column(3, "Weight", "Weight of the wave direction", "E", 10, 3);
    t.column(4, "Description", "Description of the wave spreading function", "A", orient == 1 ? 70 : 40, 0);
    t.start();
    if (!t.text(" ") || !t.text(" ") || !t.page() || !found) return;
    std::vector<float> dir, weight;
    if (cosine) {
        const std::int32_t n = static_cast<std::int32_t>(std::lround(c.par[0]));
        const double steps = std::round(180.0 / static_cast<double>(spacing));
        // One direction more than steps: a spacing of 30 gives 6 steps and 7 directions. The limit
        // is applied while the value is still a double, so a tiny spacing cannot overflow the
        // conversion. A spacing above 360 rounds to 0 steps and leaves one direction, so dir[0]
        // exists in every case.
        const std::int32_t m = static_cast<std::int32_t>(std::min(steps + 1.0, 360.0));
        const float step = 3.1415927f * spacing / 180.0f;
        dir.assign(static_cast<std::size_t>(m), 0.0f);
        weight.assign(static_cast<std::size_t>(m), 0.0f);
        dir[0] = -1.5707964f;
        for (std::int32_t k = 1; k + 1 < m; ++k) dir[static_cast<std::size_t>(k)] = dir[static_cast<std::size_t>(k - 1)] + step;
        // The last direction is set, not accumulated, so the range ends at +90 degrees even when
        // the spacing does not divide 180. A spacing of 50 gives 4 steps: -90, -40, 10, 60 and 90.
        dir[static_cast<std::size_t>(m - 1)] = 1.5707964f;
        float total = 0.0f;
        SPRCOS(n, dir.data(), m, weight.data(), total);
    } else {
        // The buffers must have their full size before EFGFXY fills them; they are then cut to the
        // number delivered, which sets the number of rows.
        dir.assign(kFunctionValues, 0.0f);
        weight.assign(kFunctionValues, 0.0f);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(fname, n, dir.data(), weight.data(), ierr);
        if (ierr != 0) return;
        dir.resize(static_cast<std::size_t>(std::max(n, 0)));
        weight.resize(dir.size());
    }
    for (std::size_t k = 0; k < dir.size(); ++k) {
        if (k == 0) t.put(1, fname);
        // Directions are held in radians and printed in degrees: -1.5707964 becomes -90.
        t.real(2, 180.0f * dir[k] / 3.1415927f);
        t.real(3, weight[k]);
        if (k == 0) t.put(4, Trimmed(c.text[0]));
        if (!t.row()) return;
    }
}

// The result is printed as text lines; the one column is defined but gets no row. Only text[0] and
// damping[0] are read, so both arrays need at least one element. Status is 0 on every path, also
// when a line fails.
void EFPDMP(std::int32_t destination, std::string_view name, const std::string* text,
            const float* damping, std::int32_t& status) {
    status = 0;
    const std::string_view fname = Trimmed(name);
    const std::string_view line = Trimmed(text[0]);
    ef::PrintTable t;
    t.open("EQUDAM");
    t.title("Print of constant damping: " + std::string(fname));
    // The title takes at most 44 characters of the description; destination 1 also gets the full
    // line below.
    if (!line.empty()) t.title(Trimmed(text[0].substr(0, 44)));
    t.column(1, "Freq", "Dummy text string", "E", 10, 3);
    t.start();
    // Returning false at the first failing line skips the remaining lines but still lets the table
    // be removed below.
    auto print = [&]() -> bool {
        if (destination == 1) {
            if (!t.text(" ") || !t.text("Print of constant damping function: " + std::string(fname))) return false;
            if (!line.empty() && !t.text(line)) return false;
        }
        if (!t.text(" ") || !t.text(" ")) return false;
        std::string out = "Damping as fraction of critical damping: ";
        // The label is 41 characters long, so the value placed at 43 does not overwrite it.
        ef::PlaceAt(out, 43, Trimmed(ef::RealText(damping[0], "Pretty", 10, "Left", 3)));
        return t.text(out) && t.text(" ");
    };
    print();
    t.remove();
}

}  // namespace quillane
