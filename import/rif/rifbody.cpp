// import/rif/rifbody.cpp: the transfer of one body or sub-body of the current results interface
// file into the current data set: the body record, the body's settings, the wave directions,
// every first-order transfer function per condition and wave direction, and the preparation of
// the second-order work data.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "interface_file/library/library.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using rif::Named;
using rif::Record;

// The refusal messages in Run write these two limits out as 360 and 1001, so those texts have to
// follow any change made here.
constexpr std::int32_t kMaxHeadings = kRifMaxHeadings;
constexpr std::int32_t kMaxFrequencies = kRifMaxFrequencies;
constexpr std::int32_t kMaxDefinitions = 1000000;   // guards a definition walk
constexpr std::int32_t kParameters = 31;

// The record types of the transfer, in the order they are transferred; kSubExcitation is the
// sub-body's only one.
enum class Kind { kSection, kExcitation, kMotion, kFarDrift, kMeanDrift, kFluid, kGeneral, kPanel, kRelative, kSubExcitation };

// Says where a result record keeps its numbers. Words count from 1. If the flag word is non-zero,
// the components are real and imaginary pairs from first_word on; if it is zero, they are single
// real values. With flag word 4 and first word 5, the second component is in words 7 and 8 as a
// pair, or in word 6 alone.
struct Layout {
    Kind kind;
    const char* record;
    const char* trc_type;
    std::int32_t flag_word;   // 0: always real
    std::int32_t first_word;
    std::int32_t components;  // 0: one per mode
};
// Run walks this table from top to bottom, so its order is the order of storing. The record name
// here only serves the test for presence in Run. ReadResult names the records again for itself, so
// a renamed or added record type must be changed in both places.
constexpr Layout kLayouts[] = {
    {Kind::kSection, "W1SFORCE", "SECTIONAL-FORCE", 5, 6, 6},
    {Kind::kExcitation, "W1EXFORC", "EXCITATION-FORCE", 4, 5, 0},
    {Kind::kMotion, "W1MOTION", "BODY-MOTION", 4, 5, 0},
    {Kind::kFarDrift, "W2HDRIFT", "DRIFT-FORCE", 0, 4, 3},
    {Kind::kMeanDrift, "W2MDRIFT", "MEAN-DRIFT-FORCE", 0, 4, 6},
    {Kind::kFluid, "WFLUIDKN", "SEA-SURFACE-ELEV", 4, 5, 4},
    {Kind::kGeneral, "WGRESPON", "GENERAL-RESPONSE", 5, 10, 1},
    {Kind::kPanel, "W1PANPRE", "PANEL-PRESSURE", 6, 7, 1},
    {Kind::kRelative, "W1RELMOT", "RELATIVE-MOTION", 5, 6, 1},
};
// The sub-body number is an extra part of this record's key, and the flag and the values sit one
// word later than in W1EXFORC.
constexpr Layout kSubLayout = {Kind::kSubExcitation, "W1SEXFRC", "EXCITATION-FORCE", 5, 6, 0};

// The order is that of the parameters array in Run, where word k of WBODY lands in entry k - 2:
// word 3 is CLENG in entry 1 and word 32 is T44 in entry 30. Names and values are stored as two
// parallel rows, so moving a name means moving its value too.
const char* const kParameterNames[kParameters] = {
    "BODY NUM", "CLENG", "BMASS", "WSAREA", "WPAREA", "VOL", "XCG", "YCG", "ZCG", "XCB", "YCB",
    "ZCB", "XRB", "YRB", "ZRB", "T11", "T21", "T31", "T41", "T12", "T22", "T32", "T42", "T13",
    "T23", "T33", "T43", "T14", "T24", "T34", "T44"};

// The divisor is a quarter of pi, the radians in 45 degrees, so 1.5707964 comes out as 90.
float Degrees(float radians) { return radians * 45.0f / 0.7853982f; }

// What one definition record gives the names of its components.
struct Definition {
    std::int32_t index = 0;          // section, point, variable or panel index
    std::int32_t section = 0;        // section number
    std::string point;               // SPP or RMP name
    float z = 0.0f;                  // field point z
    std::string general;             // general response description
    // Taken from the pressure record itself. Panel names are built from these two and not from
    // index, which is only the running number of the walk.
    std::int32_t panel = 0, part = 0;
};

// Counts j from 1 and does not check it, so j must stay within 3 for the far field and 6 for the
// mean drift, as the component counts in kLayouts ensure. The third far field component is the
// moment about z, which is why its name ends in 6.
Named Drift(bool far, std::int32_t j) {
    static const Named kFar[3] = {
        {"HDRFT1", "Far field mean drift force in x-direction", "Force"},
        {"HDRFT2", "Far field mean drift force in y-direction", "Force"},
        {"HDRFT6", "Far field mean drift moment about z-axis", "Moment"}};
    static const Named kMean[6] = {
        {"DRIFT1", "Second order mean drift force in x-direction", "Force"},
        {"DRIFT2", "Second order mean drift force in y-direction", "Force"},
        {"DRIFT3", "Second order mean drift force in z-direction", "Force"},
        {"DRIFT4", "Second order mean drift moment about x-axis", "Moment"},
        {"DRIFT5", "Second order mean drift moment about y-axis", "Moment"},
        {"DRIFT6", "Second order mean drift moment about z-axis", "Moment"}};
    return far ? kFar[j - 1] : kMean[j - 1];
}

// The name, description and quantity of component j (from 1) of the kind for the definition.
Named ComponentName(Kind kind, std::int32_t j, const Definition& d) {
    using rif::Digits;
    using rif::Fixed;
    switch (kind) {
        // Components 1 to 3 are forces and 4 to 6 moments. Section 123 with component 5 gives
        // SECL1235, a moment; the eight characters fill the name length Store uses.
        case Kind::kSection: {
            const bool force = j <= 3;
            return {"SECL" + Digits(d.section, 3) + Digits(j, 1),
                    Fixed(force ? "Sectional force in section" : "Sectional moment in section", 28) +
                        Digits(d.section),
                    force ? "Force" : "Moment"};
        }
        case Kind::kExcitation:
        case Kind::kSubExcitation: return rif::ExcitationName(j);
        case Kind::kMotion: return rif::MotionName(j);
        case Kind::kFarDrift: return Drift(true, j);
        case Kind::kMeanDrift: return Drift(false, j);
        // Component 1 is the pressure and 2 to 4 are the velocities, numbered 1 to 3 in the name:
        // component 3 in point 1234 is PVE12342. TransferDefinition cuts the first four characters
        // off the pressure name to build the elevation name, so that prefix must keep its length.
        case Kind::kFluid:
            if (j == 1) return {"PRES" + Digits(d.index, 4), Fixed("Pressure calculated in point", 31) + d.point, "Pressure"};
            return {"PVE" + Digits(d.index, 4) + Digits(j - 1, 1), Fixed("Particle velocity in point", 31) + d.point,
                    "Velocity"};
        // The description was put together by ReadDefinition; no quantity is known for such a
        // response, so it is left blank.
        case Kind::kGeneral: return {"GRES" + Digits(d.index, 3), d.general, " "};
        case Kind::kPanel:
            // Both forms fill exactly eight characters. Part 12 with panel 345 gives PS12P345;
            // from panel 1000 on, the part gives up a digit so that five are left for the panel,
            // as in P1P12345.
            if (d.panel < 1000)
                return {"PS" + Digits(d.part, 2) + "P" + Digits(d.panel, 3),
                        "Pressure on panel " + Digits(d.panel, 3) + " on symmetry part " + Digits(d.part, 2),
                        "Pressure"};
            return {"P" + Digits(d.part, 1) + "P" + Digits(d.panel, 5),
                    "Pressure on panel " + Digits(d.panel, 5) + " on symmetry part " + Digits(d.part, 2),
                    "Pressure"};
        case Kind::kRelative:
            return {"RM-Z" + Digits(d.index, 3), Fixed("Relative motion in Z calculated in point", 41) + d.point,
                    "Relative motion-z"};
    }
    return {};
}

// Creates the control record when the name has none yet, then stores the rows for the pair.
void Store(const Named& n, const char* type, std::int32_t complex_flag, float depth, float direction,
           float froude, const std::vector<float>& f, const std::vector<float>& re,
           const std::vector<float>& im) {
    // Both the search and the store use this eight-character form, so two names that differ only
    // after the eighth character would share one record.
    const std::string name = rif::Fixed(n.name, 8);
    std::int32_t st = 0;
    // The same name comes back for each heading and condition. Only the first call writes the
    // type, texts, complex flag and depth; later ones just add rows to the record.
    if (!EFEXIS("TRC.NAM", " ", name)) {
        std::string t = rif::Fixed(type, 16);
        std::string text[3] = {rif::Fixed(n.text, 72), rif::Fixed("Angular Frequency (rad/s)", 72),
                               rif::Fixed(n.quantity, 72)};
        float dep = depth;
        std::int32_t cpx = complex_flag;
        RSTRCC("PUT", name, t, text, cpx, dep, st);
    }
    // The row count comes from f alone, so re and im must be as long as f.
    std::int32_t count = static_cast<std::int32_t>(f.size());
    RSTRDP(name, direction, froude, count, f.data(), re.data(), im.data(), st);
}

// The per-call state of a body or sub-body transfer.
struct Transfer {
    // Failed writes of the model file before the transfer: one more (a full disk) ends it, so
    // that nothing more is read for a store that cannot keep it.
    std::uint64_t writes_failed = DsWriteFailures();
    // Compares with the count taken when the Transfer was built, so the object has to exist before
    // the first write of the transfer. Run creates it ahead of any store.
    bool WriteFailed() const { return DsWriteFailures() != writes_failed; }
    bool sub = false;
    std::int32_t body = 0;                 // body number, or sub-body number
    // Stays at 6 when WBODY is absent or shorter than 33 words. It is the number of components for
    // the layouts that give 0.
    std::int32_t modes = 6;
    std::int32_t directory = 0;
    float gravity = 0, density = 0, depth = 0;
    // This list, head_values and lists run in parallel: the same position in each belongs to the
    // same heading, in file order.
    std::vector<std::int32_t> head_numbers;
    std::vector<float> head_values;       // radians, file order
    // Positions count from 1, so users subtract 1 before indexing. Headings of 90, 0 and 45
    // degrees in the file give 2, 3, 1.
    std::vector<std::int32_t> order;       // positions in ascending order of heading
    // The frequency list of each heading (position in file order), asked for once per call.
    struct FrequencyList {
        // A heading without any frequencies still counts as ok, with empty lists; ok is false only
        // when its list could not be had.
        bool asked = false, ok = false;
        std::vector<std::int32_t> refs;
        std::vector<float> freqs;
    };
    std::vector<FrequencyList> lists;
    bool lists_asked = false;
    bool overflow = false;                 // a direction with more frequencies than a list takes
    // The starting values lie so far out that the first frequency with a result replaces both.
    // Frequencies without a result record do not widen the range.
    float lowest = 1.0e8f, highest = 0.0f;
    // Number of frequencies of the heading TransferType handled last, which is the one with the
    // largest direction when the walk runs to its end. Finish bases its test for second-order data
    // on it.
    std::int32_t last_frequencies = 0;
    // One buffer shared by every read of the transfer. Each ReadRecord overwrites it, so
    // ReadDefinition copies what it needs into the Definition before ReadResult runs.
    Record record;
};

// The frequencies of the heading: their reference numbers and values; false when the list
// cannot be had.
bool Frequencies(std::int32_t heading, std::vector<std::int32_t>& refs, std::vector<float>& freqs) {
    // RIFHFI fills these through bare pointers, so they get their full size before the call and
    // are cut to the number found after it.
    refs.assign(kMaxFrequencies, 0);
    freqs.assign(kMaxFrequencies, 0.0f);
    std::int32_t n = 0, st = 0;
    RIFHFI("HEAD", heading, kMaxFrequencies, n, refs.data(), freqs.data(), st);
    if (st != 0) return false;
    n = std::clamp(n, 0, kMaxFrequencies);
    refs.resize(static_cast<std::size_t>(n));
    freqs.resize(static_cast<std::size_t>(n));
    return true;
}

// Every heading's frequency list, from one walk over the records at the first need: a walk per
// heading would read the records once per heading.
void AskFrequencies(Transfer& t) {
    // Run asks first, to find an overflow early; the calls from TransferType then return here at
    // once.
    if (t.lists_asked) return;
    t.lists_asked = true;
    std::map<std::int32_t, RifPartners> all;
    std::int32_t st = 0;
    RIFHFA("HEAD", kMaxFrequencies, all, st);
    // Done even after a failed walk, so that lists has an entry for each heading and can be
    // indexed by position; ok then tells that the entry is of no use.
    t.lists.assign(t.head_numbers.size(), {});
    for (std::size_t h = 0; h < t.head_numbers.size(); ++h) {
        Transfer::FrequencyList& list = t.lists[h];
        list.asked = true;
        const auto it = all.find(t.head_numbers[h]);
        // A heading missing from the map simply has no frequencies and is ok with empty lists. A
        // failed walk makes all headings not ok, and a status on one heading only that one; status
        // 1 also marks the overflow that makes Run refuse the file.
        list.ok = st == 0 && (it == all.end() || it->second.status == 0);
        if (st == 0 && it != all.end() && it->second.status == 1) t.overflow = true;
        if (!list.ok || it == all.end()) continue;
        list.refs = std::move(it->second.references);
        list.freqs = std::move(it->second.values);
    }
}

// Reads definition number index of the kind; false when there is none.
bool ReadDefinition(Transfer& t, Kind kind, std::int32_t condition, std::int32_t first_reference,
                    std::int32_t index, Definition& d) {
    Record& r = t.record;
    // Clears what the previous index left, so that no point name or description is carried over.
    d = Definition{};
    d.index = index;
    switch (kind) {
        case Kind::kSection:
            // A missing record ends the caller's walk over the definitions, so they are found only
            // as far as they are numbered from 1 without a gap.
            if (!rif::ReadRecord("WSECTION", {t.body, index}, r)) return false;
            d.section = r.Int(5);
            return true;
        case Kind::kFluid: {
            if (!rif::ReadRecord("WFKPOINT", {index}, r)) return false;
            const float xyz[3] = {r.At(3), r.At(4), r.At(5)};
            d.z = xyz[2];
            d.point = "FKPT" + rif::Digits(index, 4);
            // A field point is recorded once, in "Common Data"; a recorded one is left as it is.
            const std::int32_t here = rs::CurrentDirectory();
            // Directory 1 is where the common data is kept, so the search and the store both have
            // to happen after this switch.
            rs::SwitchDirectory(1);
            if (!EFEXIS("SPP.NAM", " ", rif::Fixed(d.point, 8))) {
                std::int32_t st = 0;
                RSSPPC(1, d.point, "Fluid kinematics reference point", xyz, st);
            }
            // Goes back to the directory that was current on entry, before the caller stores the
            // transfer functions.
            rs::SwitchDirectory(here);
            return true;
        }
        case Kind::kRelative: {
            if (!rif::ReadRecord("WRMPOINT", {t.body, index}, r)) return false;
            float xyz[3] = {r.At(4), r.At(5), r.At(6)};
            d.point = "RMPT" + rif::Digits(index, 3);
            static rs::FieldSet h{"RMP.NAM", "RMP.TXT", "RMP.PAR"};
            h.Resolve();
            // A point of this name is left as it is. Unlike the fluid points, these are looked up
            // and created in the current directory.
            if (h.AllOk() && rs::FindByName(h[0], d.point) < 0) {
                const std::int32_t rec = rs::CreateNamed(h[0], d.point);
                if (rec >= 0) {
                    std::string text = rif::Fixed("Relative motion point", 72);
                    std::int32_t k = 72, used = 3;
                    DSXC1(JPUT, h.Table(1), rec, h.Field(1), text, k);
                    DSXRA1(JPUT, h.Table(2), rec, h.Field(2), xyz, 3, used);
                }
            }
            return true;
        }
        case Kind::kGeneral: {
            // There is no separate definition record: the result record at the heading's first
            // frequency describes the response. A response without a record at that frequency
            // therefore ends the walk for this heading.
            if (!rif::ReadRecord("WGRESPON", {condition, index, first_reference}, r)) return false;
            // RIFRVN gets a full line of 72 blanks to write the description into.
            d.general = std::string(72, ' ');
            RIFRVN(r.Int(7), r.Int(8), r.Int(6), r.Int(9), d.general);
            return true;
        }
        case Kind::kPanel:
            // The pressures may be in either record type. W1PANPRE is tried first, in the same
            // order as in ReadResult, and the panel and part numbers are in words 9 and 10 of
            // both.
            if (!rif::ReadRecord("W1PANPRE", {condition, first_reference, index}, r) &&
                !rif::ReadRecord("WPANPRE", {condition, first_reference, index}, r))
                return false;
            d.panel = r.Int(9);
            d.part = r.Int(10);
            return true;
        default: return index == 1;   // the types without definitions make one pass
    }
}

// Leaves the record found in t.record. The key order differs between the types: sections and
// general responses put the index before the frequency reference, panels and relative motion after
// it.
bool ReadResult(Transfer& t, Kind kind, std::int32_t condition, std::int32_t reference, std::int32_t index) {
    Record& r = t.record;
    switch (kind) {
        case Kind::kSection: return rif::ReadRecord("W1SFORCE", {condition, index, reference}, r);
        case Kind::kGeneral: return rif::ReadRecord("WGRESPON", {condition, index, reference}, r);
        // The key has no condition, so each condition reads the same values and stores them with
        // its own Froude number.
        case Kind::kFluid: return rif::ReadRecord("WFLUIDKN", {reference, index}, r);
        case Kind::kPanel:
            return rif::ReadRecord("W1PANPRE", {condition, reference, index}, r) ||
                   rif::ReadRecord("WPANPRE", {condition, reference, index}, r);
        case Kind::kRelative: return rif::ReadRecord("W1RELMOT", {condition, reference, index}, r);
        // For a sub-body transfer t.body holds the sub-body number, which is part of this key.
        case Kind::kSubExcitation: return rif::ReadRecord("W1SEXFRC", {condition, t.body, reference}, r);
        case Kind::kExcitation: return rif::ReadRecord("W1EXFORC", {condition, reference}, r);
        case Kind::kMotion: return rif::ReadRecord("W1MOTION", {condition, reference}, r);
        case Kind::kFarDrift: return rif::ReadRecord("W2HDRIFT", {condition, reference}, r);
        case Kind::kMeanDrift: return rif::ReadRecord("W2MDRIFT", {condition, reference}, r);
    }
    return false;
}

// One definition at one heading of one condition: reads the results at every frequency and
// stores each component's transfer function.
void TransferDefinition(Transfer& t, const Layout& layout, const Definition& def, std::int32_t condition,
                        float direction, float froude, const std::vector<std::int32_t>& refs,
                        const std::vector<float>& freqs) {
    const std::int32_t n = layout.components > 0 ? layout.components : t.modes;
    std::vector<float> f;
    std::vector<std::vector<float>> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
    std::int32_t complex_flag = 0;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // A frequency without a record is left out of f and of every component alike, so the rows
        // stay the same length. Three frequencies with the middle one missing give two rows.
        if (!ReadResult(t, layout.kind, condition, refs[i], def.index)) continue;
        const Record& r = t.record;
        complex_flag = layout.flag_word > 0 ? r.Int(layout.flag_word) : 0;
        t.lowest = std::min(t.lowest, freqs[i]);
        t.highest = std::max(t.highest, freqs[i]);
        f.push_back(freqs[i]);
        for (std::int32_t j = 0; j < n; ++j) {
            const bool pairs = complex_flag != 0;
            // With first word 6, the third component (j = 2) is in words 10 and 11 when the values
            // are pairs, and in word 8 when they are single.
            const std::int32_t w = layout.first_word + (pairs ? 2 * j : j);
            re[static_cast<std::size_t>(j)].push_back(r.At(w));
            // Real results get an explicit zero imaginary part, so that im stays as long as f.
            im[static_cast<std::size_t>(j)].push_back(pairs ? r.At(w + 1) : 0.0f);
        }
    }
    // Returning here keeps a definition without results at this heading from creating an empty
    // control record.
    if (f.empty()) return;
    // Ascending frequency, every component carried along.
    std::vector<std::size_t> order(f.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions instead of values, so one order serves f and all the components. Frequencies
    // 0.8, 0.2, 0.5 give the order 1, 2, 0, and equal frequencies keep the order they were read
    // in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
    auto sorted = [&](const std::vector<float>& v) {
        std::vector<float> s(v.size());
        for (std::size_t k = 0; k < v.size(); ++k) s[k] = v[order[k]];
        return s;
    };
    const std::vector<float> fs = sorted(f);
    const bool kinematics = RsFileRead().include_kinematics != 0;
    for (std::int32_t j = 1; j <= n; ++j) {
        const std::vector<float> rj = sorted(re[static_cast<std::size_t>(j - 1)]);
        const std::vector<float> ij = sorted(im[static_cast<std::size_t>(j - 1)]);
        const Named named = ComponentName(layout.kind, j, def);
        // With kinematics switched off, a fluid point keeps only its pressure, and only if it lies
        // below z = 0. A point at z = -10 stores PRES but no velocities; a point at z = 0 stores
        // neither, but still gets its elevation below.
        const bool skip = layout.kind == Kind::kFluid && !kinematics && (j > 1 || def.z >= 0.0f);
        if (!skip) Store(named, layout.trc_type, complex_flag, t.depth, direction, froude, fs, rj, ij);
        // At or above z = 0 the pressure is turned into a surface elevation by dividing by density
        // times gravity. With 1025 and 9.81 the divisor is 10055.25, so a pressure of that size
        // becomes an elevation of 1. A zero product would divide by zero, so no elevation is
        // stored then.
        if (layout.kind == Kind::kFluid && j == 1 && def.z >= 0.0f && t.gravity * t.density != 0.0f) {
            std::vector<float> er(rj), ei(ij);
            const float scale = t.gravity * t.density;
            for (std::size_t k = 0; k < er.size(); ++k) {
                er[k] /= scale;
                ei[k] /= scale;
            }
            // Replaces the four characters PRES by ELEV and keeps the point number: PRES1234
            // becomes ELEV1234.
            const Named elevation{"ELEV" + named.name.substr(4), "Sea surface elevation in point " + def.point,
                                  "Elevation"};
            Store(elevation, "SEA-SURFACE-ELEV", complex_flag, t.depth, direction, froude, fs, er, ei);
        }
    }
}

// Step 8 for one record type: every condition, heading (ascending) and definition.
void TransferType(Transfer& t, const Layout& layout, std::int32_t count, const float* speeds,
                  const std::int32_t* conditions, float length) {
    AskFrequencies(t);
    for (std::int32_t c = 0; c < count; ++c) {
        const float lg = length * t.gravity;
        // Speed over the root of length times gravity: speed 10, length 100 and gravity 9.81 give
        // about 0.319. A length or gravity of zero would make the root useless as a divisor, so
        // the Froude number is 0 then. Finish uses the same formula, and the two must agree for
        // first and second-order results to carry the same number.
        const float froude = lg > 0.0f ? speeds[c] / std::sqrt(lg) : 0.0f;
        for (std::int32_t position : t.order) {
            // Tested before each heading, so a store that can no longer keep anything stops the
            // reading early; Run tests again and sets the status.
            if (t.WriteFailed()) return;
            const std::size_t h = static_cast<std::size_t>(position - 1);
            const Transfer::FrequencyList& list = t.lists[h];
            // A heading whose list could not be had ends the headings of this condition, and the
            // loop goes on with the next condition.
            if (!list.ok) break;
            const std::vector<std::int32_t>& refs = list.refs;
            const std::vector<float>& freqs = list.freqs;
            t.last_frequencies = static_cast<std::int32_t>(refs.size());
            const float direction = Degrees(t.head_values[h]);
            // The reference under which general responses and panels look up their definitions; 0
            // when the heading has no frequencies.
            const std::int32_t first_reference = refs.empty() ? 0 : refs[0];
            Definition def;
            // Normally ends at the first index without a definition. The walk is repeated for each
            // heading and condition because some definitions are read under the condition and the
            // heading's first frequency.
            for (std::int32_t index = 1; index <= kMaxDefinitions; ++index) {
                if (!ReadDefinition(t, layout.kind, conditions[c], first_reference, index, def)) break;
                TransferDefinition(t, layout, def, conditions[c], direction, froude, refs, freqs);
            }
        }
    }
}

void Say(std::string_view text, std::int32_t value) {
    MSGPUT(text);
    MSGAIN(1, value);
}

// Steps 9 to 11 of a body: the second-order work data, the frequency range and the report.
void Finish(Transfer& t, std::int32_t count, const float* speeds, const std::int32_t* conditions,
            float length, std::int32_t& status) {
    bool second = false;
    std::int32_t extent = 0;
    const std::int32_t references = rif::RecordCount("WDRESREF", &extent);
    // Second-order data is tried only if WDRESREF holds at least two records more than one per
    // heading and frequency: 3 headings with 20 frequencies ask for 62.
    const std::int64_t needed = static_cast<std::int64_t>(t.head_values.size()) * t.last_frequencies + 2;
    if (!t.head_values.empty() && references >= needed) {
        {
            rif::SecondOrder& w = rif::Work2();
            // The headings are appended to work data shared with RIFQIX and RIFQTF, so anything
            // left from an earlier body has to go first.
            rif::ReleaseSecondOrder();
            // Kept in file order, not ascending, because the heading indices RIFQIX stores count
            // from 1 in this list.
            for (float h : t.head_values) w.headings.push_back(Degrees(h));
            std::vector<std::int32_t> refs;
            std::vector<float> freqs;
            if (!t.order.empty()) {
                // The frequencies come from the heading with the largest direction, the last in
                // ascending order. If its list from the common walk is not usable, it is asked for
                // once more on its own.
                const std::size_t last = static_cast<std::size_t>(t.order.back() - 1);
                if (last < t.lists.size() && t.lists[last].ok) w.frequencies = t.lists[last].freqs;
                else if (Frequencies(t.head_numbers[last], refs, freqs)) w.frequencies = freqs;
            }
            std::int32_t st = 0;
            // Needs the headings and frequencies set above, since it checks each index against
            // them. The grid can be compacted only after it, because that works on the indices
            // found here.
            rif::RIFQIX(std::max(extent, references), st);
            const bool indexed = st == 0;
            const bool fits = indexed && rif::CompactSecondOrderGrid();
            if (!indexed) {
                MSGPUT("Error when processing WDRESREF cards for QTFs.");
                MSGATX(1, "Indices not consistent to first order cards..");
                MSGUSE(1);
            } else if (!fits) {
                MSGPUT("Second order responses are not transferred: their frequency grid holds more");
                MSGATX(1, "than the 200 x 200 pairs a second-order transfer function can take.");
                MSGUSE(2);
            }
            // On either failure the work data is released and the body ends with -1, before the
            // frequency range and the report are written. First-order results already stored stay.
            if (!fits) {
                rif::ReleaseSecondOrder();
                status = -1;
                return;
            }
            w.ready = true;
            second = true;
            for (std::int32_t c = 0; c < count; ++c) {
                const float lg = length * t.gravity;
                const float froude = lg > 0.0f ? speeds[c] / std::sqrt(lg) : 0.0f;
                std::int32_t ignored = 0;   // the second-order transfer reports its own failures
                RIFQTF(froude, conditions[c], t.depth, ignored);
            }
        }
    }
    std::int32_t st = 0;
    DAPURA("LOWER FREQ", 1, &t.lowest, t.directory, st);
    DAPURA("UPPER FREQ", 1, &t.highest, t.directory, st);

    Say("Number of wave directions found ..... :", static_cast<std::int32_t>(t.head_values.size()));
    Say("Number of wave frequencies found .... :", t.last_frequencies);
    MSGPUT("Minimum frequency found is  ......... :");
    MSGARE(1, t.lowest, "(F10.6)");
    MSGUSE(0);
    MSGPUT("Maximum frequency found is  ......... :");
    MSGARE(1, t.highest, "(F10.6)");
    MSGUSE(0);
    if (second) {
        MSGPUT("2nd order responses found ...");
        MSGUSE(0);
        // Released only now, after the RIFQTF calls have used the headings, frequencies and
        // references.
        rif::ReleaseSecondOrder();
    }
    MSGPUT("Use 'Print > Overview > All' for details.");
    MSGUSE(0);
}

// Steps 1 to 12 of a body (sub = false) or sub-body transfer.
void Run(bool sub, std::string_view name, std::string_view text, std::int32_t number, std::int32_t count,
         const float* speeds, const std::int32_t* conditions, float gravity, float density, float depth,
         std::int32_t& status) {
    status = 0;
    Transfer t;
    t.sub = sub;
    t.body = number;
    t.gravity = gravity;
    t.density = density;
    t.depth = depth;
    t.directory = rs::CurrentDirectory();
    // A negative count is treated as none, so the arrays of speeds and conditions are not read at
    // all.
    count = std::max(count, 0);

    // The body parameters from WBODY, read by the first condition.
    float parameters[kParameters] = {};
    parameters[0] = sub ? 0.0f : static_cast<float>(number);
    Record& r = t.record;
    if (count > 0 && rif::ReadRecord("WBODY", {conditions[0]}, r)) {
        // A short record leaves the remaining parameters at zero. Word 33 is not a parameter but
        // the number of modes, handled below.
        for (std::int32_t k = 3; k <= std::min(r.count, 32); ++k) parameters[k - 2] = r.At(k);
        if (r.count >= 33) {
            const float m = r.At(33);
            const double rounded = std::round(static_cast<double>(m));
            // Written as a negated range so that a value that is not a number is refused as well.
            // 99.4 rounds to 99 and passes, while 0.4 rounds to 0 and is refused. This return
            // comes before anything is stored in the data set.
            if (!(rounded >= 1.0 && rounded <= 99.0)) {
                MSGPUT("Error when reading WBODY card");
                MSGATX(1, rounded >= 1.0 ? "Number of modes cannot be larger than 99 ..."
                                         : "Number of modes cannot be smaller than 1 ...");
                MSGUSE(1);
                status = -1;
                return;
            }
            t.modes = static_cast<std::int32_t>(rounded);
        }
    } else {
        // Without a WBODY record, or without any condition to read it by, the characteristic
        // length is 1.
        parameters[1] = 1.0f;
    }
    RsImport().modes = t.modes;
    const float length = parameters[1];

    std::int32_t st = 0;
    DAPURA("CHAR LENGTH", 1, &parameters[1], t.directory, st);
    // A single condition at zero speed is recorded as -1. Otherwise the count is recorded: one
    // condition at speed 5 gives 1 and three conditions give 3. The test of count comes first
    // because speeds[0] may not exist.
    const std::int32_t speeds_setting = count == 1 && speeds[0] == 0.0f ? -1 : count;
    DAPUIA("FORWARD SPEED", 1, &speeds_setting, t.directory, st);

    // The body record, with the file's DATE and first four TEXT lines.
    static rs::FieldSet h{"BOD.NAM", "BOD.TXT", "BOD.DAT", "BOD.TEX", "BOD.PNM", "BOD.PAR"};
    h.Resolve();
    // If a field or the record cannot be had, rec is negative and only the body record is skipped;
    // the directions and transfer functions still follow.
    const std::int32_t rec = h.AllOk() ? rs::CreateNamed(h[0], name, 16) : -1;
    if (rec >= 0) {
        std::string body_text = rif::Fixed(text, 72);
        std::int32_t k = 72;
        DSXC1(JPUT, h.Table(1), rec, h.Field(1), body_text, k);
        const std::int32_t one = 1;
        for (auto [type, field, most] : {std::tuple{"DATE", 2, 4}, std::tuple{"TEXT", 3, 15}}) {
            std::vector<std::string> lines(static_cast<std::size_t>(most), std::string(72, ' '));
            std::vector<std::string> none;
            std::int32_t na = 0, nb = 0, ts = 0;
            GTXT73(type, &one, 1, none, na, most, lines, nb, ts);
            // Up to 15 TEXT lines are read but at most four are stored, and none when the read
            // reports a failure.
            nb = ts == 0 ? std::clamp(nb, 0, 4) : 0;
            if (nb > 0) {
                std::int32_t used = nb, width = 72;
                DSXCA1(JPUT, h.Table(static_cast<std::size_t>(field)), rec, h.Field(static_cast<std::size_t>(field)),
                       lines.data(), nb, used, width);
            }
        }
        std::vector<std::string> names;
        for (const char* p : kParameterNames) names.push_back(rif::Fixed(p, 8));
        std::int32_t used = kParameters, width = 8;
        DSXCA1(JPUT, h.Table(4), rec, h.Field(4), names.data(), kParameters, used, width);
        used = kParameters;
        DSXRA1(JPUT, h.Table(5), rec, h.Field(5), parameters, kParameters, used);
    }

    // The wave directions, ascending.
    t.head_numbers.assign(kMaxHeadings + 1, 0);
    t.head_values.assign(kMaxHeadings + 1, 0.0f);
    std::int32_t n_h = 0;
    // Asks for one heading more than the limit, so that a file with 361 is seen as too large
    // instead of being cut to 360 unnoticed.
    RIFHFL("HEAD", kMaxHeadings + 1, n_h, t.head_numbers.data(), t.head_values.data(), st);
    if (st == 1 || n_h > kMaxHeadings) {
        // Storing only some of them would leave the body without the rest of its results.
        MSGPUT("The results interface file holds more wave directions than");
        MSGATX(1, "the 360 a body can take.");
        MSGUSE(2);
        status = -1;
        return;
    }
    if (st != 0) return;
    n_h = std::max(n_h, 0);
    t.head_numbers.resize(static_cast<std::size_t>(n_h));
    t.head_values.resize(static_cast<std::size_t>(n_h));
    // Asked here, ahead of the wave directions and transfer functions, so that a heading with too
    // many frequencies is refused before any of them is stored.
    AskFrequencies(t);
    if (t.overflow) {
        MSGPUT("The results interface file holds more wave frequencies for one wave direction");
        MSGATX(1, "than the 1001 a transfer function can take.");
        MSGUSE(2);
        status = -1;
        return;
    }
    t.order.resize(static_cast<std::size_t>(n_h));
    std::iota(t.order.begin(), t.order.end(), 1);
    // Ascending; equal headings keep the file's order.
    std::stable_sort(t.order.begin(), t.order.end(), [&](std::int32_t a, std::int32_t b) {
        return t.head_values[static_cast<std::size_t>(a - 1)] < t.head_values[static_cast<std::size_t>(b - 1)];
    });
    // A direction the model holds already keeps the statistics and probability given to it.
    std::vector<float> added;
    // Directions are added in ascending order. Only those newly created are collected, so that
    // they can be reported together after the loop.
    for (std::int32_t position : t.order) {
        const float degrees = Degrees(t.head_values[static_cast<std::size_t>(position - 1)]);
        bool created = false;
        RSFWDN(degrees, created, st);
        if (created) added.push_back(degrees);
    }
    RsSayNewDirections(std::move(added));

    if (sub) {
        TransferType(t, kSubLayout, count, speeds, conditions, length);
        if (t.WriteFailed()) return void(status = -1);
        const auto& sections = RsImport().subbody_sections;
        // Sub-body numbers count from 1; a number outside the list is reported with section 0.
        const std::int32_t section =
            number >= 1 && number <= static_cast<std::int32_t>(sections.size()) ? sections[static_cast<std::size_t>(number - 1)] : 0;
        MSGPUT("Sub-body read in as " + std::string(rif::Trim(name)) + "  with cross-section no.: " +
               std::to_string(section));
        return;
    }

    // Pressures in WPANPRE alone would fail the count of W1PANPRE, so their presence lets the
    // panel type through. It lets the other counted types through too, and those without records
    // then store nothing.
    const bool panels = rif::RecordCount("WPANPRE") > 0;
    for (const Layout& layout : kLayouts) {
        // General responses are always tried. Sections depend on their definitions in WSECTION
        // rather than on result records.
        bool tried = true;
        if (layout.kind == Kind::kSection) tried = rif::RecordCount("WSECTION") > 0;
        else if (layout.kind != Kind::kGeneral) tried = rif::RecordCount(layout.record) > 0 || panels;
        if (tried) TransferType(t, layout, count, speeds, conditions, length);
        if (t.WriteFailed()) return void(status = -1);
    }
    // Has to come last: it uses the frequency range and the frequency count that the TransferType
    // calls have gathered.
    Finish(t, count, speeds, conditions, length, status);
}

}  // namespace

// Both speeds and conditions must hold count entries, matched by position. The status is 0 at the
// start and becomes -1 when the file is refused or a write fails.
void RIFBOD(std::string_view name, std::string_view text, std::int32_t body, std::int32_t count,
            const float* speeds, const std::int32_t* conditions, float gravity, float density,
            float depth, std::int32_t& status) {
    Run(false, name, text, body, count, speeds, conditions, gravity, density, depth, status);
}

// Takes the same path as a body but transfers the excitation force only, with no second-order part
// and no frequency range. The sub-body number is also the position, from 1, at which its section
// is looked up.
void RIFSBD(std::string_view name, std::string_view text, std::int32_t subbody, std::int32_t count,
            const float* speeds, const std::int32_t* conditions, float gravity, float density,
            float depth, std::int32_t& status) {
    Run(true, name, text, subbody, count, speeds, conditions, gravity, density, depth, status);
}

namespace rif {

// Fills the shared references from the WDRESREF records numbered 1 to extent. The headings and
// frequencies must be in the work data beforehand, because the indices are checked against their
// sizes.
void RIFQIX(std::int32_t extent, std::int32_t& status) {
    status = 0;
    SecondOrder& w = Work2();
    const std::int32_t n_h = static_cast<std::int32_t>(w.headings.size());
    const std::int32_t n_f = static_cast<std::int32_t>(w.frequencies.size());
    Record r;
    for (std::int32_t k = 1; k <= extent; ++k) {
        std::int32_t st = 0, n = 0;
        r.words.resize(100);
        GRES73("WDRESREF", n, &k, 1, r.words.data(), 100, st);
        // This status skips a single number and the walk goes on, while 7305 ends the walk with
        // status 0. Other failures are passed to the caller.
        if (st == 7306) continue;
        if (st == 7305) return;
        if (st != 0) {
            status = st;
            return;
        }
        r.count = std::clamp(n, 0, 100);
        if (r.Int(3) != 2) continue;
        // Two heading indices followed by two frequency indices, all counting from 1 in the lists
        // of the work data.
        const std::array<std::int32_t, 4> idx = {r.Int(6), r.Int(8), r.Int(11), r.Int(13)};
        if (idx[0] < 1 || idx[0] > n_h || idx[1] < 1 || idx[1] > n_h || idx[2] < 1 || idx[2] > n_f ||
            idx[3] < 1 || idx[3] > n_f) {
            // Entries stored before the bad one stay in the work data; Finish releases them when
            // it sees the status.
            status = -10;
            return;
        }
        // Keyed by the reference number in word 2, so a later record with the same number replaces
        // the earlier one.
        w.references[r.Int(2)] = idx;
    }
}

// Drops the frequencies that no second-order pair uses and renumbers the pairs to match, so that
// only the used ones count towards the limit. Heading indices are left alone.
bool CompactSecondOrderGrid() {
    SecondOrder& w = Work2();
    std::vector<std::int32_t> used;
    for (const auto& [ref, idx] : w.references) {
        used.push_back(idx[2]);
        used.push_back(idx[3]);
    }
    // The sorting is needed twice: unique removes only neighbouring duplicates, and lower_bound
    // below searches a sorted list.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // Tested before anything is changed, so a refused grid leaves the work data as it was.
    if (static_cast<std::int32_t>(used.size()) > kMaxSecondOrderFrequencies) return false;
    auto position = [&](std::int32_t number) {
        // Gives the new number, again counting from 1. With 3, 7 and 12 in use, frequency 7
        // becomes 2 and 12 becomes 3.
        return static_cast<std::int32_t>(std::lower_bound(used.begin(), used.end(), number) - used.begin()) + 1;
    };
    for (auto& [ref, idx] : w.references) {
        idx[2] = position(idx[2]);
        idx[3] = position(idx[3]);
    }
    std::vector<float> grid;
    // Reads the old list by the old numbers, so the list may be replaced only after this loop.
    // RIFQIX has already checked that each number lies within it.
    for (std::int32_t number : used) grid.push_back(w.frequencies[static_cast<std::size_t>(number - 1)]);
    w.frequencies = std::move(grid);
    return true;
}

}  // namespace rif
}  // namespace quillane
