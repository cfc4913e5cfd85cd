// eflib/efgraph.cpp: the library's graphs in its own graph display "EFLIB GRAPH": the begin of
// every display action (EFGRBG), the stored curves of wave spectra (EFGRWS) and earthquake
// spectra (EFGREQ) with their parameter legend, a spreading function (EFGRSP: cosine-power
// weights computed here, a user's table as stored) and SN curves from their corner points
// (EFGRSN). The routines fill data vectors, curves and graph options of the display manager and
// draw with DWDGRA; the callback ends the display and the drawing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "interface_file/obmcon.h"
#include "kestra/kestra.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;

namespace {

using ef::Control;

constexpr const char* kGraph = "EFLIB GRAPH";
// Created and prepared along with the graph display in EFGRBG, which begins only the graph
// display.
constexpr const char* kPhase = "EFLIB PHASE";
// Legend cuts a longer list to this many lines; the longest list built here, for a single SN
// curve, has 13.
constexpr std::int32_t kLegendLines = 20;
// Fits a label of 8 characters and the 12 of Value12; SN curves use 7 and 12.
constexpr std::int32_t kLegendLength = 20;
// The finest spacing of a cosine-power graph: 359 points over the half circle.
constexpr float kFinestSpacing = ef::kFinestSpreadingSpacing;
// Counts both end points. The loop in EFGRSP stops at 358 points, so that the one at +90 still
// fits.
constexpr std::int32_t kCosinePoints = 359;

struct GraphState {
    bool created = false;          // both displays exist (never cleared in a run)
    bool drawing_begun = false;    // cleared at every begin
    bool display_begun = false;
};
GraphState graphs;

// ---------------------------------------------------------------- display-manager helpers

void PutOption(void (*put)(std::string_view, std::string&), std::string_view value) {
    // The display manager's option routines take a string they may change, so the text is copied;
    // the small helpers below do the same.
    std::string v(value);
    put("PUT", v);
}
void AxisTitle(std::string_view axis, std::string_view title) {
    std::string t(Trimmed(title));
    DWOATI("PUT", axis, t);
}
void Title(std::int32_t line, std::string_view text) {
    std::string t(Trimmed(text));
    DWOTIT("PUT", line, t);
}
// For earthquake spectra and SN curves. A logarithmic axis has no place for zero or negative
// values, which is why CornerPoints refuses them.
void LogAxes() {
    std::string log = "LOG";
    DWOASP("PUT", "X", log);
    DWOASP("PUT", "Y", log);
}
void CurveType(std::string_view object, std::int32_t curve, std::string_view value) {
    std::string v(value);
    DWOTYP("PUT", object, curve, v);
}
// The lines as the graph's text block (nothing for none).
void Legend(std::vector<std::string> lines) {
    if (lines.empty()) return;
    if (lines.size() > static_cast<std::size_t>(kLegendLines)) lines.resize(kLegendLines);
    // DWOPTX is told one length for the whole block, so each line must have exactly that length.
    for (std::string& l : lines) l = Padded(l, kLegendLength);
    std::int32_t n = static_cast<std::int32_t>(lines.size());
    DWOPTX("PUT", n, lines.data(), kLegendLength);
}
// A value right-justified in 12 characters, 5 significant digits.
std::string Value12(float v) {
    // The buffer has its 12 characters before the call, because RTOTXT is told that width.
    std::string text(12, ' ');
    std::int32_t len = 0;
    RTOTXT(v, "Right", "Pretty", 5, text, 12, len);
    return text;
}

// Two data vectors, a curve over them and its slot in the graph; the curve id, -1 on failure.
std::int32_t AddCurve(std::int32_t n, const float* x, const float* y, std::string_view legend,
                      std::string_view type, std::int32_t* x_id_out = nullptr) {
    // The two vectors come first because the curve is made from their ids, and DWOCUR then puts
    // the curve into the graph. The first step that fails ends the function with -1.
    std::int32_t xid = -1, yid = -1, st = 0;
    DWNVEC(xid, n, x, st);
    if (st != 0) return -1;
    DWNVEC(yid, n, y, st);
    if (st != 0) return -1;
    std::int32_t curve = -1;
    DWNCUR(xid, yid, 0, 0, legend, curve, st);
    if (st != 0 || curve < 0) return -1;
    DWOCUR("ADD", curve, type, st);
    if (st != 0) return -1;
    // Set only on success; EFGRSP uses it to lay its histogram over the same abscissa vector.
    if (x_id_out) *x_id_out = xid;
    return curve;
}

// A choice of more names than a graph holds curves is refused before anything is drawn, naming
// the count and the limit.
bool FitsOneGraph(std::int32_t count, std::string_view what) {
    // A count equal to the limit still passes. EFGRSN may draw two curves for one name, but only
    // when a single name was chosen.
    if (count <= kGraphCurves) return true;
    MSGPUT("Too many curves: " + std::to_string(count) + " " + std::string(what) + " were chosen, and a graph holds at most " +
           std::to_string(kGraphCurves) + ".");
    MSGPUT("Nothing is displayed.");
    MSGUSE(2);
    return false;
}

// "<what> $$$$$$$$ <tail>" with the name in the field, severity 1.
void NameMessage(std::string_view text, std::string_view name) {
    // The text with the $ field has to come before MSGFTX, which supplies the name, and MSGUSE
    // closes the message.
    MSGPUT(text);
    MSGFTX(Trimmed(name));
    MSGUSE(1);
}

// ---------------------------------------------------------------- parameter legend

// The parameter list a spectrum shows, by its type, and the label of each position (from 1).
std::vector<float> ShownParameters(std::string_view type, const float* par, std::int32_t npar) {
    // Positions count from 1 as in the labels; one past npar reads as 0 instead of running off the
    // array.
    auto at = [&](std::int32_t k) { return k <= npar ? par[k - 1] : 0.0f; };
    if (type == "WAV-SPC-TH") return {at(1), at(2), at(4)};
    // Leaves out parameters 2 and 3, so that list positions 1 to 6 are parameters 4 to 9 and line
    // up with the six labels of kOchi.
    if (type == "WAV-SPC-OCHIHUBB") return {at(1), at(4), at(5), at(6), at(7), at(8), at(9)};
    // At most nine values; a negative npar gives an empty list.
    return std::vector<float>(par, par + std::max(0, std::min(npar, 9)));
}
// Position 0 and positions past the end of a type's labels give "", which legend() takes as "do
// not show". For WAV-SPC-GAMMA position 4 is "l" and position 6 is "".
const char* Label(std::string_view type, std::size_t position) {
    static const char* const kGamma[] = {"", "Hs", "Tz", "Omega-P", "l", "n"};
    static const char* const kTh[] = {"", "Hs", "Omega-P"};
    static const char* const kOchi[] = {"", "Hs swell", "Tp swell", "Sh swell", "Hs wind", "Tp wind", "Sh wind"};
    static const char* const kIssc[] = {"", "Hs", "T1", "Omega-P"};
    static const char* const kOther[] = {"", "Hs", "Tz", "Omega-P", "Alpha", "Gamma", "Sigma-A", "Sigma-B"};
    auto pick = [&](const char* const* labels, std::size_t n) { return position < n ? labels[position] : ""; };
    if (type == "WAV-SPC-GAMMA") return pick(kGamma, std::size(kGamma));
    if (type == "WAV-SPC-TH") return pick(kTh, std::size(kTh));
    if (type == "WAV-SPC-OCHIHUBB") return pick(kOchi, std::size(kOchi));
    if (type == "WAV-SPC-ISSC") return pick(kIssc, std::size(kIssc));
    return pick(kOther, std::size(kOther));
}
// Compares by ratio, to one part in a million. When either value is practically zero the ratio
// would be useless or a division by zero, so the difference is taken instead: 0 and 5e-7 agree, 10
// and 10.1 do not.
bool Agree(float a, float b) {
    if (std::fabs(a) <= 1e-9f || std::fabs(b) <= 1e-9f) return std::fabs(a - b) <= 1e-6f;
    return std::fabs(a / b - 1.0f) <= 1e-6f;
}

// The reference list of the curves drawn and which positions agree among them.
struct Reference {
    std::int32_t curves = 0;
    std::string type;
    // The latest curve's type; legend() takes its labels from this one, while type stays that of
    // the first curve.
    std::string last_type;
    std::vector<float> values;
    // Starts true for each position; once false it stays false for the rest of the graph.
    std::vector<bool> same;

    // The first curve becomes the reference and each later one is compared with it. Lists {0, 3,
    // 8} and {0, 3, 9} leave position 1 marked as the same and position 2 as different.
    void add(std::string_view type_now, const std::vector<float>& list) {
        last_type = std::string(type_now);
        if (++curves == 1) {
            type = last_type;
            values = list;
            same.assign(list.size(), true);
            return;
        }
        const std::size_t n = std::min(values.size(), list.size());
        // The reference shrinks to the shorter list, so a position that one curve lacks is gone
        // for good and cannot be shown as identical.
        values.resize(n);
        same.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            if (!Agree(values[k], list[k])) same[k] = false;
        // l and n of a General Gamma spectrum have no counterpart in another type.
        if ((type == "WAV-SPC-GAMMA") != (type_now == "WAV-SPC-GAMMA"))
            for (std::size_t k = 4; k < std::min<std::size_t>(6, n); ++k) same[k] = false;
    }
    std::vector<std::string> legend() const {
        std::vector<std::string> lines{curves == 1 ? "Parameter values" : "Identical parameters"};
        // Starts at 1 because position 0 has no label in any of the lists.
        for (std::size_t k = 1; k < values.size(); ++k) {
            const char* label = Label(last_type, k);
            if (!same[k] || *label == '\0') continue;
            lines.push_back(Padded(label, 8) + Value12(values[k]));
        }
        // A heading with no values under it is dropped, and Legend then draws nothing.
        if (lines.size() == 1) lines.clear();
        return lines;
    }
};


// The stored curves of spectra: wave spectra (with the legend and the abscissa setting) or
// earthquake spectra. The number of names left out, -1 when nothing was drawn.
void SpectrumGraph(bool wave, std::int32_t count, const std::string* names, std::int32_t& status) {
    const char* const what = wave ? "Wave spectrum" : "Earthquake spectrum";
    if (!FitsOneGraph(count, wave ? "wave spectra" : "earthquake spectra")) {
        status = -1;
        return;
    }
    // 1 keeps the stored abscissa, 2 is wave period and 3 wave length. Earthquake spectra do not
    // read the setting and stay at 1.
    std::int32_t kind = 1;
    if (wave) DAGEIC("ABSCISSA AXIS", kind);
    else LogAxes();
    std::int32_t failures = 0, drawn = 0;
    Reference ref;
    Control last;
    std::vector<float> x(kFunctionValues), y(kFunctionValues);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view name = Trimmed(names[i]);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(name, n, x.data(), y.data(), ierr);
        // A name that cannot be drawn is reported and counted, and the loop goes on with the next
        // one.
        if (ierr != 0) {
            NameMessage(std::string(what) + " $$$$$$$$ does not exist.", name);
            ++failures;
            continue;
        }
        if (n <= 0) {
            NameMessage(std::string(what) + " $$$$$$$$ has not been calculated.", name);
            ++failures;
            continue;
        }
        // Converts x and y in place, so it must run before AddCurve is given them; the next name
        // fills the buffers anew.
        if (wave && (kind == 2 || kind == 3)) ABSCNV(kind, 0.0f, n, x.data(), y.data());
        if (AddCurve(n, x.data(), y.data(), name, "Points") < 0) {
            NameMessage("Too many curves. Display of $$$$$$$$ ignored.", name);
            ++failures;
            continue;
        }
        ++drawn;
        Control c;
        // The curve is already in the graph at this point. Without its control data it still
        // counts as drawn, but adds nothing to the legend or the axis titles.
        if (!c.get(name, wave ? 9 : 8)) continue;
        if (wave) ref.add(Trimmed(c.type), ShownParameters(Trimmed(c.type), c.par, c.npar));
        else ++ref.curves;
        // The axis titles below come from the last curve whose control data could be read.
        last = c;
    }
    if (drawn == 0) {
        MSGPUT(wave ? "No wave spectrum is displayed" : "No Earthquake spectrum is displayed");
        MSGUSE(2);
        status = -1;
        return;
    }
    if (wave) Legend(ref.legend());
    AxisTitle("X", wave && kind == 2   ? std::string_view("Wave period (seconds)")
                   : wave && kind == 3 ? std::string_view("Wave length (m)")
                                       : std::string_view(last.text[1]));
    AxisTitle("Y", last.text[2]);
    Title(5, wave ? "Wave Spectrum" : "Earthquake Spectrum");
    std::int32_t st = 0;
    DWDGRA(st);
    // With five names of which two could not be drawn the status is 2; -1 means that no graph was
    // drawn.
    status = st != 0 ? -1 : failures;
}

// ---------------------------------------------------------------- SN curves

struct SnFields {
    bool resolved = false;
    ef::Field nam, slk, sn2;
};
SnFields sn_fields;

// The record of an SN curve in SNC; -1 when absent (sn2 true when the member table holds it).
std::int32_t FindCurve(std::string_view name, bool& in_sn2) {
    // The SNC fields are resolved once and kept until ResetGraphs, while SN2.NAM is resolved on
    // each call, so a member table that appears later in the run is still noticed.
    SnFields& f = sn_fields;
    if (!f.resolved) {
        f.nam = ef::Resolve("SNC.NAM");
        f.slk = ef::Resolve("SNC.SLK");
        f.resolved = true;
    }
    f.sn2 = ef::Resolve("SN2.NAM");
    in_sn2 = false;
    std::int32_t ix = 0, rec = -1;
    if (f.nam.ok) DSFNDC(f.nam.table, f.nam.field, Padded(name, 16), ix, rec);
    // SNC goes first: a name held in both tables is drawn from SNC, and in_sn2 then stays false.
    if (rec >= 0) return rec;
    if (f.sn2.ok) {
        std::int32_t rec2 = -1;
        DSFNDC(f.sn2.table, f.sn2.field, Padded(name, 16), ix, rec2);
        in_sn2 = rec2 >= 0;
    }
    return -1;
}

// "<head> <name> <tail>": names of 16 characters do not fit the message's 8-character field.
void CurveMessage(std::string_view head, std::string_view name, std::string_view tail) {
    MSGPUT(head);
    MSGATX(1, Trimmed(name));
    MSGATX(1, tail);
}

// The corner points of a curve from its parameters; false when they are not finite numbers.
bool CornerPoints(const float* p, std::vector<float>& x, std::vector<float>& y) {
    // Below this threshold a slope or S1 counts as not given.
    const float eps = OBMCON(1);
    // The order of the ten parameters is that of kLabels in EFGRSN. They are widened to double
    // because powers of ten are formed from them.
    const double m0 = p[0], s0 = p[1], logn0 = p[2], loga0 = p[3], m1 = p[4], s1 = p[5],
                 logn1 = p[6], loga1 = p[7], m2 = p[8], loga2 = p[9];
    // Written as a negation so that a NaN is refused as well; the logarithm below needs a positive
    // stress.
    if (!(s0 > 0.0)) return false;
    std::vector<double> cx, cy;
    // The curve starts one decade of stress above S0, on the line logN = logA0 - M0 * log10(S).
    // With M0 3, logA0 12 and S0 100 the stress is 1000 and logN is 12 - 9 = 3, so 1000 cycles.
    // The next point is the corner (N0, S0).
    cy.push_back(10.0 * s0);
    cx.push_back(std::pow(10.0, loga0 - m0 * std::log10(10.0 * s0)));
    cy.push_back(s0);
    cx.push_back(std::pow(10.0, logn0));
    // No second corner: the curve has three points and ends either flat or one decade below S0
    // along slope M1.
    if (s1 < eps) {
        if (m1 < eps) {
            cy.push_back(s0);
            // A flat tail ends on a whole decade: logN0 6.3 gives trunc(8.3) = 8, so the line runs
            // to 1e8 cycles.
            cx.push_back(std::pow(10.0, std::trunc(logn0 + 2.0)));
        } else {
            cy.push_back(0.1 * s0);
            cx.push_back(std::pow(10.0, loga1 - m1 * std::log10(0.1 * s0)));
        }
    } else {
        // With a second corner the curve has four points; the tail follows the same two rules, now
        // with S1, logN1, M2 and logA2.
        cy.push_back(s1);
        cx.push_back(std::pow(10.0, logn1));
        if (m2 < eps) {
            cy.push_back(s1);
            cx.push_back(std::pow(10.0, std::trunc(logn1 + 2.0)));
        } else {
            cy.push_back(0.1 * s1);
            cx.push_back(std::pow(10.0, loga2 - m2 * std::log10(0.1 * s1)));
        }
    }
    x.clear();
    y.clear();
    for (std::size_t k = 0; k < cx.size(); ++k) {
        const float fx = static_cast<float>(cx[k]), fy = static_cast<float>(cy[k]);
        // Tested after narrowing to float, since a power that fits a double can be too large or
        // too small for a float. On false, x and y may hold the points before the bad one, so the
        // caller must not use them.
        if (!std::isfinite(fx) || !std::isfinite(fy) || fx <= 0.0f || fy <= 0.0f) return false;
        x.push_back(fx);
        y.push_back(fy);
    }
    return true;
}

}  // namespace

// Clears created as well, so the next EFGRBG creates both displays again.
void ef::ResetGraphs() {
    graphs = GraphState{};
    sn_fields = SnFields{};
}

// ---------------------------------------------------------------- the routines

void EFGRBG(std::int32_t& status) {
    status = 0;
    graphs.drawing_begun = false;
    graphs.display_begun = false;
    std::int32_t st = 0;
    // created is set only after both displays exist; a failure on either leaves it false, and the
    // next begin tries both again.
    if (!graphs.created) {
        DWNDIS("GRAPH", kGraph, st);
        if (st != 0) return void(status = 1);
        DWNDIS("GRAPH", kPhase, st);
        if (st != 0) return void(status = 1);
        graphs.created = true;
    }
    // Runs for both displays at each begin, ahead of the drawing; a status from DWIDIS does not
    // stop the routine.
    for (const char* display : {kGraph, kPhase}) {
        DWKCUR(-1);
        DWKVEC(-1);
        st = 0;
        DWIDIS("GRAPH", display, st);
    }
    st = 0;
    DWGSET(st);
    if (st != 0) return void(status = 1);
    DWBDRW(st);
    if (st != 0) return void(status = 1);
    graphs.drawing_begun = true;
    DWBDIS("GRAPH", kGraph, st);
    if (st != 0) {
        // The drawing has begun but its display has not, so the drawing is ended here to keep
        // begin and end paired. Its status goes into a variable of its own and the result stays 1.
        std::int32_t end = 0;
        DWEDRW(end);
        graphs.drawing_begun = false;
        return void(status = 1);
    }
    graphs.display_begun = true;
    PutOption(DWOGAD, "Adjust");
}

void EFGRWS(std::int32_t count, const std::string* names, std::int32_t& status) {
    SpectrumGraph(true, count, names, status);
}

// Differs from the wave spectra in its logarithmic axes, in having no legend and in ignoring the
// abscissa setting.
void EFGREQ(std::int32_t count, const std::string* names, std::int32_t& status) {
    SpectrumGraph(false, count, names, status);
}

void EFGRSP(std::string_view name, float spacing, std::int32_t& status) {
    status = 0;
    const std::string_view fname = Trimmed(name);
    Control c;
    // Silences messages around the lookup only, because the missing function gets its own text
    // below; they must be on again before that text is built.
    MSGLVL("OFF", 2);
    const bool found = c.get(fname, 1);
    MSGLVL("ON", 2);
    if (!found) {
        MSGPUT("Wave spreading function");
        MSGATX(1, fname);
        MSGATX(1, "does not exist.");
        MSGUSE(2);
        status = -1;
        return;
    }
    const std::string type(Trimmed(c.type));
    std::vector<float> x, y;
    std::int32_t exponent = 0;
    if (type == "WAV-SPR-USER") {
        x.resize(kFunctionValues);
        y.resize(kFunctionValues);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(fname, n, x.data(), y.data(), ierr);
        if (ierr != 0 || n <= 0) {
            MSGPUT("No points specified for wave spreading function");
            MSGATX(1, fname);
            MSGUSE(2);
            status = -1;
            return;
        }
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
        // The stored abscissas are in radians, the graph is in degrees: 1.5708 becomes 90.
        for (float& d : x) d *= 57.29578f;
    } else {
        // A spacing of 0 or less would never reach +90: refused like any too fine one.
        if (!(spacing > kFinestSpacing)) {
            MSGPUT("Spacing too small. Max value is:");
            MSGARE(1, kFinestSpacing, "Pretty", 7);
            MSGPUT("Cannot display wave spreading function:");
            MSGATX(1, fname);
            MSGUSE(2);
            status = -1;
            return;
        }
        // The exponent is stored as a real number; rounding keeps 1.9999 from being cut down to 1.
        exponent = static_cast<std::int32_t>(std::lround(c.par[0]));
        x.push_back(-90.0f);
        y.push_back(0.0f);
        float sum = 0.0f;
        // Inner points only; the ends at -90 and +90 get weight 0 without being computed. Spacing
        // 30 with exponent 2 gives the directions -60, -30, 0, 30, 60 with weights 0.25, 0.75, 1,
        // 0.75, 0.25. Their sum is 3, and after the division below the middle one is 0.333.
        for (float d = -90.0f + spacing; d < 90.0f && static_cast<std::int32_t>(x.size()) < kCosinePoints - 1;
             d += spacing) {
            float w = 1.0f;
            const float cosine = std::cos(3.1415927f * d / 180.0f);
            for (std::int32_t k = 0; k < exponent; ++k) w *= cosine;
            // Close to 90 degrees rounding can turn the cosine slightly negative, and an odd
            // exponent would keep that sign.
            w = std::fabs(w);
            x.push_back(d);
            y.push_back(w);
            sum += w;
        }
        // Makes the weights add up to 1. The test avoids dividing by zero when the spacing is so
        // wide that no inner point exists.
        if (sum > 0.0f)
            for (std::size_t k = 1; k < y.size(); ++k) y[k] /= sum;
        x.push_back(90.0f);
        y.push_back(0.0f);
    }
    const std::int32_t n = static_cast<std::int32_t>(x.size());
    std::int32_t xid = -1;
    const std::int32_t curve = AddCurve(n, x.data(), y.data(), " ", "Points", &xid);
    if (curve < 0) return void(status = -1);
    CurveType("Curve-Line", curve, "Solid");
    CurveType("Curve-Marker", curve, "None");
    // Other types that are not WAV-SPR-USER also get the computed line, but no histogram and no
    // exponent in the title.
    const bool cosine = type == "WAV-SPR-COS";
    if (cosine) {
        // SPRCOS gets the directions in radians and refills y. This comes after AddCurve was given
        // the normalized weights, so the line shows those and the histogram the values of SPRCOS.
        for (float& d : x) d *= 0.017453292f;
        float total = 0.0f;
        SPRCOS(exponent, x.data(), n, y.data(), total);
        for (float& d : x) d *= 57.295776f;
        std::int32_t yid = -1, st = 0, hist = -1;
        DWNVEC(yid, n, y.data(), st);
        if (st != 0) return void(status = -1);
        DWNCUR(xid, yid, 0, 0, " ", hist, st);
        if (st != 0 || hist < 0) return void(status = -1);
        DWOCUR("ADD", hist, "Histogram", st);
        if (st != 0) return void(status = -1);
        CurveType("Curve-Fill", hist, "Hatched");
    }
    AxisTitle("X", "Relative wave direction (Deg)");
    AxisTitle("Y", "Weight");
    // The title is put together in the message buffer, which formats the exponent as well. MSGGET
    // fetches the text and MSGCLR empties the buffer, so that it does not turn up in the next
    // message.
    MSGPUT("Wave Spreading function:");
    MSGATX(1, fname);
    if (cosine) {
        MSGATX(0, ", Cos**");
        MSGAIN(0, exponent);
    }
    std::string title(120, ' ');
    std::int32_t len = 0;
    MSGGET(title, len);
    MSGCLR();
    // The clamp keeps a negative length from becoming a huge unsigned count.
    Title(5, title.substr(0, static_cast<std::size_t>(std::max(len, 0))));
    Title(6, c.text[0]);
    std::int32_t st = 0;
    DWDGRA(st);
    if (st != 0) status = -1;
}

void EFGRSN(std::int32_t count, const std::string* names, std::int32_t& status) {
    status = 0;
    if (!FitsOneGraph(count, "SN curves")) {
        status = -1;
        return;
    }
    // Stays 0 unless EFSTOC changes it; 1 asks for the stochastic curve too.
    std::int32_t flag = 0;
    EFSTOC("GET", flag);
    LogAxes();
    std::int32_t failures = 0, drawn = 0;
    float shown_par[10] = {};
    float shown_s = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name(Trimmed(names[i]));
        bool in_sn2 = false;
        const std::int32_t rec = FindCurve(name, in_sn2);
        if (rec < 0) {
            if (in_sn2) {
                CurveMessage("SN curve", name, "belongs to the elevation");
                MSGPUT("dependent type that is not supported ");
                MSGPUT("in Display feature.");
            } else {
                CurveMessage("SN curve", name, "does not exist.");
            }
            MSGUSE(1);
            ++failures;
            continue;
        }
        std::string type(72, ' '), text(72, ' ');
        std::string options[2] = {std::string(20, ' '), std::string(20, ' ')};
        float par[10] = {}, thickness[3] = {};
        std::int32_t npar = 10, st = 0;
        EFGSNC(name, type, text, options, par, npar, thickness, st);
        float s = 0.0f;
        // The deviation is read only when a single name was chosen; otherwise s stays 0 and only
        // the deterministic curve is drawn.
        if (flag == 1 && count == 1 && sn_fields.slk.ok) DSXR1(JGET, sn_fields.slk.table, rec, sn_fields.slk.field, s);
        std::vector<float> x, y;
        const bool stochastic = flag == 1 && s > 0.0f;
        // Raising logA0 by two deviations at a fixed number of cycles raises log10(S) by 2s / M0.
        // With s 0.2 and M0 4 that is 0.1, a factor of 1.259 on the stresses. A zero M0 makes the
        // factor infinite, which the next test refuses.
        const float lift = stochastic ? static_cast<float>(std::pow(10.0, 2.0 * s / par[0])) : 1.0f;
        if (st != 0 || !CornerPoints(par, x, y) || !std::isfinite(lift)) {
            CurveMessage("Too many curves. Display of", name, "ignored.");
            MSGUSE(1);
            ++failures;
            continue;
        }
        const std::int32_t n = static_cast<std::int32_t>(x.size());
        std::int32_t xid = 0, yid = 0, cid = 0;
        DWACUR(n, x.data(), y.data(), Padded(name + (stochastic ? ", Deterministic" : ""), 40), "Points", xid,
               yid, cid, st);
        if (st == 0 && stochastic) {
            // Scales the stresses in place, so the deterministic curve must be added first; the
            // cycles are shared by both.
            SCALEV(n, lift, y.data(), 1);
            DWACUR(n, x.data(), y.data(), Padded(name + ", Stochastic mean", 40), "Points", xid, yid, cid, st);
        }
        if (st != 0) {
            CurveMessage("Too many curves. Display of", name, "ignored.");
            MSGUSE(1);
            ++failures;
            continue;
        }
        ++drawn;
        // Overwritten by each curve drawn, which does no harm because the legend uses it only when
        // exactly one was drawn.
        std::copy(par, par + 10, shown_par);
        shown_s = s;
    }
    if (drawn == 0) {
        MSGPUT("No SN curve is displayed");
        MSGUSE(2);
        status = -1;
        return;
    }
    if (drawn == 1) {
        static const char* const kLabels[10] = {"M0", "S0", "logN0", "logA0", "M1",
                                                "S1", "logN1", "logA1", "M2", "logA2"};
        std::vector<std::string> lines{"Parameter values"};
        // Parameters that are zero or negative are left out of the legend.
        for (int k = 0; k < 10; ++k)
            if (shown_par[k] > 0.0f) lines.push_back(Padded(kLabels[k], 7) + Value12(shown_par[k]));
        if (flag == 1) {
            // The mean lies two deviations above the stored curve: logA0 12 with deviation 0.2
            // shows 12.4.
            lines.push_back(Padded("logK0", 7) + Value12(shown_par[3] + 2.0f * shown_s));
            lines.push_back(Padded("S(lK0)", 7) + Value12(shown_s));
        }
        Legend(lines);
    }
    AxisTitle("X", "Number of cycles");
    AxisTitle("Y", "Stress");
    Title(5, "SN curve");
    std::int32_t st = 0;
    DWDGRA(st);
    // As for the spectra: the number of names left out, or -1 when the drawing failed.
    status = st != 0 ? -1 : failures;
}

}  // namespace quillane
