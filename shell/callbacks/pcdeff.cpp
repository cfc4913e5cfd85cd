// shell/callbacks/pcdeff.cpp: the ASSIGN callback (a speed-reduction curve tied to a wave
// direction) and the DEFINE callback, whose seven dialogs show and store settings: constants
// and tolerances, the frequency range of the current data set, long-term probability levels,
// presentation options, return periods, speed reduction and the structure orientation.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Width of one curve name in the joined text given to XSPTVC. The same number is passed there as
// the slot length.
constexpr std::size_t kNameSlot = 72;

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks:
// "Single" with n 20 becomes six letters and 14 blanks.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

// ---------------------------------------------------------------- ASSIGN

void AssignDirection(std::string_view, std::int32_t& status) {
    // Only the status of the read matters here. The direction itself is dropped, and AssignAccept
    // reads it again when the assignment is made.
    float direction = 0.0f;
    std::int32_t st = 0;
    XSGREA("WavDir", direction, st);
    PcBufferFailed(st, status);
}

void AssignCurveNames(std::string_view, std::int32_t& status) {
    std::int32_t records = 0, count = 0, st = 0;
    RSNAMN("SPD.NAM", " ", records);
    // At least one slot is made, even for zero records, and never more than 99999. RSNAML is told
    // this size, not the record count.
    std::vector<std::string> names(static_cast<std::size_t>(std::clamp(records, 1, 99999)),
                                   std::string(kNameSlot, ' '));
    if (records > 0) RSNAML("SPD.NAM", " ", static_cast<std::int32_t>(names.size()), count, names.data());
    // Without records RSNAML is not called and count is still 0, so an empty table and an empty
    // list end in the same message.
    if (count <= 0) {
        MSGPUT("No");
        MSGATX(1, "Speed-reduction curve");
        MSGATX(1, "exist");
        MSGUSE(2);
        status = 1;
        return;
    }
    std::string texts;
    // The slots are joined without separators: name i begins at character 72 * i, so the third
    // begins at 144. Each string must therefore keep its full width.
    for (std::int32_t i = 0; i < count; ++i) texts += names[static_cast<std::size_t>(i)];
    std::int32_t out = 0;
    XSPTVC("SpcNam", texts, count, out, st, static_cast<std::int32_t>(kNameSlot));
    PcBufferFailed(st, status);
}

// Both items are read before anything is assigned, and the name only if the direction could be
// read. A failure of either leaves the curves alone.
void AssignAccept(std::string_view, std::int32_t& status) {
    float direction = 0.0f;
    std::string name(8, ' ');
    std::int32_t st = 0;
    XSGREA("WavDir", direction, st);
    if (st == 0) XSGTXT("SpcNam", name, st);
    if (PcBufferFailed(st, status)) return;
    // The assignment reports nothing of its own, and its status is not the callback's.
    std::int32_t count = 1, assigned = 0;
    RSSPCC("PUT", name, count, &direction, assigned);
}

// The handlers above are reached through this table alone, which PCASSC hands to PcFrame. A new
// ASSIGN action needs its own row.
const PcBranch kAssign[] = {
    {"Ass+SPC+Dir+Upd", true, &AssignDirection},
    {"Ass+SPC+ScNm+Fil", true, &AssignCurveNames},
    {"Ass+SPC+Acc", true, &AssignAccept},
};

// ---------------------------------------------------------------- DEFINE

// One step of a DEFINE branch: false (and status 1) at the first failure.
class Define {
public:
    // Unlike Items in the CREATE callback, this does not hold back later calls. Each caller has to
    // test the result and return.
    explicit Define(std::int32_t& status) : status_(status) {}
    bool operator()(std::int32_t st) {
        if (st != 0) status_ = 1;
        return st == 0;
    }

private:
    std::int32_t& status_;
};

// Ties a dialog item to the key of its setting and to the texts it may take. The position of a
// text in the list is its index, counted from 1.
struct Option {
    const char* field;
    const char* key;
    std::vector<std::string> alternatives;
};
std::vector<std::string> Alternatives(std::initializer_list<const char*> texts) {
    std::vector<std::string> v;
    // The longest text in use, "Encounter Frequency", has 19 characters and fits the 20. A longer
    // one would be cut without notice.
    for (const char* t : texts) v.push_back(Padded(t, 20));
    return v;
}
// Built once, at the first call, and shared afterwards. SimBod has to stay the first entry, with
// "Single" before "All": storing the presentation options takes the first option for the body
// choice and reads index 1 as a single body.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = [] {
        const auto second = Alternatives({"First Direction", "Second Direction", "Difference", "Sum"});
        return std::vector<Option>{
            {"SimBod", "BODY ON PLOT", Alternatives({"Single", "All"})},
            {"AbsAxi", "ABSCISSA AXIS",
             Alternatives({"Angular Frequency", "Period", "Wave Length", "Encounter Frequency",
                           "Ordinary Frequency"})},
            {"OrdVal", "ORDINATE VALUES", Alternatives({"Amplitude", "Phase Amplitude", "Real Imaginary"})},
            {"OrdUni", "ORDINATE UNITS", Alternatives({"Radians", "Degrees"})},
            {"SOFixed", "SECOND ORDER FIXED", second},
            {"SOSumX", "SECOND ORDER SUMX", second},
            {"SODifX", "SECOND ORDER DIFX", second},
        };
    }();
    return options;
}
struct RealField {
    const char* field;
    const char* key;
};
// Gravity is not in this table because accepting it also needs the old and the new value, to
// decide on rescaling.
const RealField kConstants[] = {{"Dens", "WATER DENSITY"}, {"HsTol", "TOLERANCE HS"},
                                {"TzTol", "TOLERANCE TZ"}, {"FrTol", "TOLERANCE FR"}};
const RealField kContours[] = {{"ConLow", "RVAR CONTOUR LOW"}, {"ConHigh", "RVAR CONTOUR HIGH"},
                               {"ConStep", "RVAR CONTOUR STEP"}};

// The X axis of a fixing not chosen and the contour levels (offered only in some states) may be
// absent or hold no value: their settings are then kept.
bool Untouched(std::string_view field, std::int32_t st) {
    // For these five fields -1 and 1 are no failure; another nonzero status still is. ConLow with
    // 1 gives true, Dens with 1 gives false, and ConLow with 2 gives false.
    const bool optional = field == "SOSumX" || field == "SODifX" || field == "ConLow" ||
                          field == "ConHigh" || field == "ConStep";
    return optional && (st == -1 || st == 1);
}

std::int32_t ShowReal(const char* field, const char* key) {
    std::int32_t st = 0;
    DAUPDR(field, key, st);
    return st;
}
// The value read is dropped, as the callers need only the status. Def+Con+Acc calls DAACCR itself
// for gravity, where the value matters.
std::int32_t StoreReal(const char* field, const char* key) {
    float value = 0.0f;
    std::int32_t st = 0;
    DAACCR(field, key, value, st);
    return st;
}

std::int32_t CurrentDirectory() {
    std::int32_t d = 0;
    PCDIRG(d);
    return d;
}

// Puts the leading values that are not zero under the field; undefines it when there are none.
template <typename T, typename Get, typename Put>
std::int32_t ShowLeading(const char* key, const char* field, Get get, Put put) {
    std::array<T, 50> values{};
    std::int32_t n = 0, st = 0;
    get(key, 50, 1, n, values.data(), st);
    // A zero marks the end, since the accept branches store five values with zeros in the unused
    // places. Stored values 10, 100, 0, 0, 0 give two to show. Whatever follows the first zero is
    // not shown.
    const auto end = std::find(values.begin(), values.begin() + std::clamp(n, 0, 50), T{0});
    const std::int32_t leading = static_cast<std::int32_t>(end - values.begin());
    std::int32_t out = 0;
    // The status of the read is not kept: if it delivered nothing, the array still holds zeros,
    // and the field is undefined instead of the command failing.
    st = 0;
    if (leading > 0) put(field, values.data(), leading, out, st);
    else AIUNDF(field, st);
    return st;
}

// Reads up to five values of the vector; more are refused whole, naming the limit (st 1).
template <typename T, typename Get>
void FiveValues(const char* field, Get get, const char* what, std::array<T, 5>& values, std::int32_t& st) {
    // Places the user left empty must be zero, because the callers store all five and ShowLeading
    // takes the first zero as the end.
    values.fill(T{0});
    // The size is checked before reading, so a sixth value is refused and not silently cut off.
    // The caller sees st 1 and stores nothing.
    if (!WdVectorFits(field, 5, what)) return void(st = 1);
    std::int32_t count = 0;
    get(field, values.data(), 5, count, st);
}

// Runs the one branch whose code matches: the Upd branches carry settings to the dialog, the Acc
// branches carry the dialog to the settings. A branch ends at its first failed step, and what it
// did before that stays done.
void DefineWork(std::string_view action, std::int32_t& status) {
    Define step(status);
    std::int32_t st = 0;
    if (PcCodeIs(action, "Def+Con+Upd")) {
        if (!step(ShowReal("Grav", "GRAVITY"))) return;
        for (const RealField& f : kConstants)
            if (!step(ShowReal(f.field, f.key))) return;
    } else if (PcCodeIs(action, "Def+Frq+Upd")) {
        // The two frequency settings hold one value per data set, and the directory number,
        // counted from 1, picks the value.
        const std::int32_t d = CurrentDirectory();
        for (const RealField& f : {RealField{"Low", "LOWER FREQ"}, RealField{"Upp", "UPPER FREQ"}}) {
            std::array<float, 50> values{};
            std::int32_t n = 0;
            DAGERA(f.key, 50, 1, n, values.data(), st);
            // Guards the index below. With d 3 and n 5 the value used is values[2]; with d 0, or d
            // above n, the step fails before the array is touched.
            if (!step(st) || !step(d >= 1 && d <= n ? 0 : 1)) return;
            XSPREA(f.field, values[static_cast<std::size_t>(d - 1)], st);
            if (!step(st)) return;
        }
    } else if (PcCodeIs(action, "Def+LTP+Upd")) {
        step(ShowLeading<std::int32_t>("L_T_PROBABILITY", "Prob", &DAGEIA, &XSPIVC));
    } else if (PcCodeIs(action, "Def+Pre+Upd")) {
        for (const Option& o : Options()) {
            DAPALT(o.field, o.key, 0, static_cast<std::int32_t>(o.alternatives.size()), o.alternatives.data(), st);
            if (!step(st)) return;
        }
        for (const RealField& f : kContours)
            if (!step(ShowReal(f.field, f.key))) return;
    } else if (PcCodeIs(action, "Def+ReP+Upd")) {
        step(ShowLeading<float>("RETURN PERIOD", "Period", &DAGERA, &XSPRVC));
    } else if (PcCodeIs(action, "Def+SpR+Upd")) {
        std::array<std::int32_t, 1> on{};
        std::int32_t n = 0;
        DAGEIA("SPEED_REDUCT", 1, 1, n, on.data(), st);
        if (!step(st)) return;
        // A nonzero setting is shown as 1. If nothing was read, the zero put in at the start shows
        // as off.
        XSPLOG("SpRed", on[0] != 0 ? 1 : 0, st);
        step(st);
    } else if (PcCodeIs(action, "Def+SOr+Upd")) {
        step(ShowReal("StrOri", "STRUCT ORIENT"));
    } else if (PcCodeIs(action, "Def+Con+Acc")) {
        float old = 0.0f, gravity = 0.0f;
        // The old gravity has to be fetched first, since the next call takes the new value for the
        // same setting.
        DAGERC("GRAVITY", old);
        DAACCR("Grav", "GRAVITY", gravity, st);
        if (!step(st)) return;
        // An old value of zero gives no ratio, so the division is left out.
        if (old != 0.0f) {
            const float ratio = gravity / old;
            // Only a large change is passed on. From 9.81 to 32.2 the ratio is about 3.28 and
            // RSWSTG is called; from 9.81 to 9.80 it is about 0.999 and nothing more happens.
            // Exactly 0.5 or 2.0 does not call it either.
            if (ratio < 0.5f || ratio > 2.0f) RSWSTG(ratio);
        }
        for (const RealField& f : kConstants)
            if (!step(StoreReal(f.field, f.key))) return;
    } else if (PcCodeIs(action, "Def+Frq+Acc")) {
        const std::int32_t d = CurrentDirectory();
        float range[2] = {0.0f, 0.0f};
        // Both ends are read and compared before either is stored, so a bad upper value cannot
        // leave a new lower one behind.
        XSGREA("Low", range[0], st);
        if (!step(st)) return;
        XSGREA("Upp", range[1], st);
        if (!step(st)) return;
        // Every spectrum made over the range gets its grid from it: a range without width
        // would put all its points on one frequency.
        if (!(range[0] < range[1])) {
            // Equal ends come here too, as does a value that is not a number, because the test is
            // a negated "less than".
            MSGPUT("Lower frequency");
            MSGARE(1, range[0]);
            MSGATX(1, "is not below upper frequency");
            MSGARE(1, range[1]);
            MSGPUT("The frequency range is not changed");
            MSGUSE(2);
            return void(status = 1);
        }
        // Writes one value at position d, the place the Upd branch reads it from; the values of
        // the other data sets are left alone.
        DAPURA("LOWER FREQ", 1, &range[0], d, st);
        if (!step(st)) return;
        DAPURA("UPPER FREQ", 1, &range[1], d, st);
        if (!step(st)) return;
    } else if (PcCodeIs(action, "Def+LTP+Acc")) {
        std::array<std::int32_t, 5> levels{};
        FiveValues("Prob", &XSGIVC, "Probability levels", levels, st);
        // All five places are written, zeros included, so a shorter list fully replaces a longer
        // one: two levels after four leave nothing of the old third and fourth.
        if (step(st)) DAPUIA("L_T_PROBABILITY", 5, levels.data(), 1, st), step(st);
    } else if (PcCodeIs(action, "Def+Pre+Acc")) {
        bool first = true;
        for (const Option& o : Options()) {
            std::int32_t index = 0;
            DAACCA(o.field, o.key, 0, static_cast<std::int32_t>(o.alternatives.size()), o.alternatives.data(),
                   index, st);
            // Has to come before step, which would otherwise fail the whole command over an axis
            // that was not offered.
            if (Untouched(o.field, st)) continue;
            if (!step(st)) return;
            // Runs once, for SimBod, which is not among the optional fields and so cannot be
            // skipped above.
            if (first) {
                // The user's choice, which a further FILE READ keeps.
                DADFIC(kBodyOptionChosen, 1, " ", st);
                if (!step(st)) return;
                // Several bodies on one graph, or a single one.
                const std::string_view off = index == 1 ? "MBody" : "SBody";
                const std::string_view on = index == 1 ? "SBody" : "MBody";
                std::int32_t out = 0;
                XSPTVC("ClrAppState", off, 1, out, st, 5);
                if (!step(st)) return;
                XSPTVC("SetAppState", on, 1, out, st, 5);
                if (!step(st)) return;
                first = false;
            }
        }
        for (const RealField& f : kContours) {
            // The status is kept in a variable because two tests need it: an absent contour level
            // is passed over, another failure ends the branch.
            const std::int32_t stored = StoreReal(f.field, f.key);
            if (!Untouched(f.field, stored) && !step(stored)) return;
        }
    } else if (PcCodeIs(action, "Def+ReP+Acc")) {
        std::array<float, 5> periods{};
        FiveValues("Period", &XSGRVC, "Return periods", periods, st);
        if (step(st)) DAPURA("RETURN PERIOD", 5, periods.data(), 1, st), step(st);
    } else if (PcCodeIs(action, "Def+SpR+Acc")) {
        std::int32_t logical = 0;
        XSGLOG("SpRed", logical, st);
        if (!step(st)) return;
        // Only the lowest bit decides, so 1 and -1 both count as on and are stored as 1.
        const std::int32_t on = (logical & 1) != 0 ? 1 : 0;
        DAPUIA("SPEED_REDUCT", 1, &on, 1, st);
        step(st);
    } else if (PcCodeIs(action, "Def+SOr+Acc")) {
        float orientation = 0.0f;
        XSGREA("StrOri", orientation, st);
        if (!step(st)) return;
        DACHRC("STRUCT ORIENT", orientation);
    } else {
        PcIllegalCode("PCDEFF", action, status);
    }
}

}  // namespace

void PCASSC(std::string_view action, std::int32_t& status) {
    PcFrame("PCASSC", action, status, kAssign, PcBracket::kAlways);
}

// DEFINE works on the settings store alone, which reaches its own directory: no switch.
void PCDEFF(std::string_view action, std::int32_t& status) {
    // Needed because Define only ever sets status to 1; without it a failure left by an earlier
    // command would remain.
    status = 0;
    DefineWork(action, status);
}

}  // namespace quillane
