// statistics/longterm/creltr.cpp: CREATE and CHANGE LONG TERM RESPONSE: the dialog's values,
// the environment of the run, the long-term response of each selected variable (or of
// slamming at a station), and the clean-up of the spectra generated for the run.
#include <algorithm>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/longterm/longterm.h"
#include "statistics/longterm/ltint.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using lt::Padded;
using lt::Say;
using lt::ReadDirections;
using lt::Trim;

// Upper bound on the direction count that ReadDirections accepts from the dialog, and so on the
// size of its buffer.
constexpr std::int32_t kMostDirections = 99999;

// A run that failed: the command fails, and says that the results it was to replace are kept.
void Unchanged(bool create, std::int32_t& status) {
    // Reports the outcome and sets the status; the caller must delete partial results itself.
    MSGPUT(create ? "Nothing is stored." : "Nothing is changed.");
    MSGUSE(2);
    status = 1;
}

}  // namespace

namespace lt {

// The deletion works in the common data directory, so the directory entered before is remembered
// and entered again afterwards. With none entered (0 or less) there is nothing to go back to.
void DeleteGeneratedInCommonData(bool cells) {
    std::int32_t entered = 0, st = 0;
    PCDIRG(entered);
    PCDIRS(kCommonData, st);
    DeleteGenerated(cells);
    if (entered > 0) PCDIRS(entered, st);
}

RunSettings ReadRunSettings() {
    RunSettings r;
    std::int32_t st = 0, got = 0;
    PCDIRG(r.entered);
    std::vector<float> chars(50, 0.0f);
    DAGERA("CHAR LENGTH", 50, 1, got, chars.data(), st);
    // CHAR LENGTH is indexed by the entered directory counted from 1, clamped to the 50 values
    // read: directory 3 takes the third value, 0 takes the first and 70 the last.
    r.length = chars[static_cast<std::size_t>(std::clamp(r.entered, 1, 50) - 1)];
    DAGERC("WATER DENSITY", r.rho);
    DAGERC("GRAVITY", r.g);
    DAGERC("TOLERANCE TZ", r.tolerance);
    DAGEIA("SPEED_REDUCT", 1, 1, got, &r.speed, st);
    return r;
}

// Status 1 counts as an empty selection and gets the message below; another nonzero status fails
// without one. In both cases status is already set when false is returned.
bool CountNames(std::string_view key, std::int32_t& count, std::int32_t& status) {
    std::int32_t longest = 0, st = 0;
    XSGSIZ(key, count, longest, st);
    if (st == 1) count = 0;
    else if (st != 0) return void(status = 1), false;
    if (count < 1) {
        MSGPUT("No response variable is selected.");
        MSGUSE(2);
        return void(status = 1), false;
    }
    return true;
}

// The result tells whether the control data could be read; drift means something only when it is
// true.
bool DriftForce(const std::string& name, bool& drift) {
    std::string type(16, ' '), text[3] = {Padded("", 72), Padded("", 72), Padded("", 72)};
    std::int32_t cpx = 0, st = 0;
    float depth = 0.0f;
    RSTRCC("GET", name, type, text, cpx, depth, st);
    drift = Trim(type) == "DRIFT-FORCE" || Trim(type) == "MEAN-DRIFT-FORCE";
    return st == 0;
}

// line1 must contain the $ field that the trimmed name fills.
void Say(const char* line1, std::string_view name, const char* line2) {
    MSGPUT(line1);
    MSGFTX(Trim(name));
    MSGPUT(line2);
    MSGUSE(2);
}

bool ReadDirections(std::string_view key, std::vector<float>& dirs, std::int32_t& status) {
    std::int32_t count = 0, length = 0, st = 0;
    XSGSIZ(key, count, length, st);
    // st is cleared along with count because it is tested again after the read that an empty
    // selection skips; left at 1, it would end the function before the message.
    if (st == 1) count = st = 0;   // nothing selected
    else if (st != 0) return void(status = 1), false;
    count = std::clamp(count, 0, kMostDirections);
    // At least one element is allocated, even for an empty selection.
    dirs.assign(static_cast<std::size_t>(std::max(count, 1)), 0.0f);
    if (count > 0) XSGRVC(key, dirs.data(), count, count, st);
    if (st != 0) return void(status = 1), false;
    if (count < 1) {
        MSGPUT("No wave directions selected.");
        MSGUSE(2);
        status = 1;
        return false;
    }
    // The read can return a count other than the one asked for, so the vector is cut to the
    // directions actually delivered.
    dirs.resize(static_cast<std::size_t>(count));
    return true;
}

// Tries to read the transfer function for each pair of direction and Froude number, and keeps just
// the status. Three directions and two Froude numbers mean six reads, ending at the first that
// fails. It has no status argument, so the caller must set its own on false.
bool CoversDirections(const std::string& name, const std::vector<float>& dirs, const std::vector<float>& froudes,
                      const char* refusal) {
    std::vector<float> of_variable(kResponseDirections), fr(kResponseFroudes);
    std::int32_t nd = 0, nf = 0, st = 0;
    bool covered = true;
    // An empty list stands for the variable's own Froude numbers, and a variable without any is
    // not covered.
    if (froudes.empty()) {
        RSTRCL(Padded(name, 8), nd, of_variable, nf, fr, st);
        covered = st == 0 && nf > 0;
        fr.resize(static_cast<std::size_t>(std::clamp(nf, 0, kResponseFroudes)));
    } else {
        fr = froudes;
    }
    std::vector<float> w(1001), re(1001), im(1001);
    for (std::size_t f = 0; covered && f < fr.size(); ++f)
        for (std::size_t d = 0; covered && d < dirs.size(); ++d) {
            std::int32_t count = 0;
            RSTRDG(Padded(name, 8), dirs[d], fr[f], count, w.data(), re.data(), im.data(), st);
            covered = st == 0;
        }
    if (covered) return true;
    MSGPUT(refusal);
    MSGPUT("Nothing is stored.");
    MSGUSE(2);
    return false;
}

}  // namespace lt

void CRELTR(std::string_view action, std::int32_t& status) {
    status = 0;
    // Anything that does not begin with "Cre" is handled as a change.
    const bool create = action.substr(0, 3) == "Cre";
    const lt::RunSettings run = lt::ReadRunSettings();
    const float length = run.length, rho = run.rho, g = run.g, tol = run.tolerance;
    const std::int32_t speed = run.speed;
    std::int32_t st = 0;
    std::string kind(20, ' ');
    XSGSTR("LTRTyp", kind, st);
    if (st != 0) return void(status = 1);
    const std::string_view k = Trim(kind);
    // k is a view into kind, which must stay unaltered while k is used. A type that is neither of
    // these two takes the slamming branch.
    const bool fit = k == "Response Variable", table = k == "No Weibull-fit";
    std::vector<float> dirs;
    if (!ReadDirections(fit ? "WavDi1" : table ? "WavDi1NW" : "WavDi2", dirs, status)) return;
    const std::int32_t ndir = static_cast<std::int32_t>(dirs.size());
    std::vector<std::string> names(static_cast<std::size_t>(ndir), std::string(8, ' '));
    std::vector<float> third(static_cast<std::size_t>(ndir), 0.0f);
    // The spectra the set-up stores go when the command ends, whether it succeeded or not: a
    // refused variable leaves none of them in the model file. Those of an earlier run (a long-term
    // fatigue's) that the set-up generated again come back after a command that fails.
    RsReplaced earlier("WAV-SPC");
    // Declared after earlier on purpose: destructors run in reverse order, so the generated
    // spectra are deleted first and the set-aside ones come back afterwards. In the other order
    // the deletion could reach the spectra just restored.
    struct Generated {
        ~Generated() { lt::DeleteGeneratedInCommonData(true); }
    } generated;
    // Leaves its result in the shared st. It is handed earlier so that spectra of a previous run
    // can be set aside before new ones are stored.
    auto environment = [&] {
        ENVLTS(1, ndir, dirs.data(), tol, g, length, names.data(), third.data(), st, &earlier);
        return st == 0;
    };

    if (fit || table) {
        const char* key = fit ? "ResNam" : "ResNamNW";
        std::int32_t count = 0;
        if (!lt::CountNames(key, count, status)) return;
        // A name that cannot be created (or changed) refuses the command before any is, and
        // before the environment stores the run's pair spectra.
        std::vector<std::string> chosen;
        for (std::int32_t i = 1; i <= count; ++i) {
            std::string name(8, ' ');
            XSGTV1(key, i, name, st);
            // A name read with a status other than 0 or -4 is passed over without failing the
            // command.
            if (st != 0 && st != -4) continue;
            const bool exists = EFEXIS("LTC.NAM", " ", Trim(name));
            // CREATE requires that the long-term response is absent and CHANGE that it is present,
            // so neither does the work of the other.
            if (create && exists) {
                Say("Long term response already exist for $$$$$$$$ ", name, "It can be modified by use of the CHANGE command");
                return void(status = 1);
            }
            if (!create && !exists) {
                Say("Long term response does not exist for $$$$$$$$ ", name, "It can be created by use of the CREATE command");
                return void(status = 1);
            }
            if (!EFEXIS("TRC.NAM", " ", Trim(name))) {
                Say("Transfer function named $$$$$$$$ does not exist", name, "Cannot create long term response");
                return void(status = 1);
            }
            // The empty list makes the check cover the Froude numbers stored for the variable
            // itself.
            if (!lt::CoversDirections(name, dirs, {}, "Cannot calculate long term response")) return void(status = 1);
            chosen.push_back(name);
        }
        if (!environment()) return void(status = 1);
        // A variable that fails takes with it what it stored and what the command stored before it;
        // the responses a CHANGE replaces come back as they were (with `replaced`).
        RsReplaced replaced("RESPONSE");
        for (std::size_t done = 0; done < chosen.size(); ++done) {
            const std::string& name = chosen[done];
            // Set aside one variable at a time, just before its own run, so variables not yet
            // reached keep their stored response in place.
            if (!create) replaced.SetAside(name, st);
            MSGPUT("Creating long term response for variable $$$$$$$$ ");
            MSGFTX(Trim(name));
            MSGUSE(0);
            (table ? LTRSPR : LTRESP)(name, ndir, 0, speed, rho, g, length, 0.0f, dirs.data(), 0.0f, 0.0f, st);
            if (st != 0) {
                // The failing variable is included, since it may have stored part of its response:
                // a failure at index 2 deletes 0, 1 and 2. The old responses return when replaced
                // is destroyed at the return, after these deletions.
                for (std::size_t i = 0; i <= done; ++i) RSDELF(chosen[i], "RESPONSE", st);
                return Unchanged(create, status);   // the generated spectra go with `generated`
            }
        }
        // Success gives up the set-aside data; without the two drops the destructors would bring
        // the old results back over the new ones. The spectra generated for the run still go with
        // generated.
        replaced.Drop();
        earlier.Drop();
    } else {
        // Here the environment is set up before the station is checked; the refusals below rely on
        // the destructors to remove its spectra.
        if (!environment()) return void(status = 1);
        std::string point(8, ' ');
        XSGTXT("PoiNam", point, st);
        if (st != 0) return void(status = 1);
        const bool exists = EFEXIS("LTC.NAM", " ", Trim(point));
        if (!create && !exists) {
            Say("Long term slamming does not exist in $$$$$$$$ ", point, "It can be created by use of the CREATE command");
            return void(status = 1);
        }
        if (create && exists) {
            Say("Long term slamming already exist in $$$$$$$$ ", point, "It can be modified by use of the CHANGE command");
            return void(status = 1);
        }
        RsReplaced replaced("SLAMMING");
        // From here on each early return also restores the old slamming response through replaced.
        if (!create) replaced.SetAside(point, st);
        float pressure = 0.0f, threshold = 0.0f;
        XSGREA("Slam", pressure, st);
        if (st != 0) return void(status = 1);
        XSGREA("Thres", threshold, st);
        if (st != 0) return void(status = 1);
        const std::string dof[6] = {Padded("SURGE", 8), Padded("SWAY", 8), Padded("HEAVE", 8),
                                    Padded("ROLL", 8), Padded("PITCH", 8), Padded("YAW", 8)};
        float z = 0.0f;
        std::int32_t ps = 0;
        // Stores the relative motion under a temporary name that LTRESP is not given here, and
        // returns in z the value used for the last but one argument of the run.
        SPPMOT("SLAM__RM", Padded("Internal relative motion in point:" + std::string(Trim(point)), 72), point, dof, 6, 2,
               2, 3, true, z, ps);
        if (ps != 0) return void(status = 1);
        float z2 = 0.0f;
        SPPMOT("SLAM__RV", Padded("Internal relative velocity in point:" + std::string(Trim(point)), 72), point, dof, 6,
               3, 2, 3, true, z2, ps);
        if (ps != 0) {
            // The motion was already stored when the velocity failed, so it has to be removed
            // here.
            RSDELF("SLAM__RM", "RES-VAR", st);
            return void(status = 1);
        }
        MSGPUT("Creating long term slamming in station $$$$$$$$ ");
        MSGFTX(Trim(point));
        MSGUSE(0);
        // Hides the settings of the same name, whose values were copied to locals at the start. A
        // separate status is needed because the two deletions after the run overwrite st.
        std::int32_t run = 0;
        // The height enters with its sign reversed and divided by the characteristic length: z =
        // -5 with length 100 gives 0.05.
        LTRESP(point, ndir, 1, 0, rho, g, length, threshold, dirs.data(), pressure, -z / length, run);
        // the internal relative motion and velocity go whether the run succeeded or not
        RSDELF("SLAM__RM", "RES-VAR", st);
        RSDELF("SLAM__RV", "RES-VAR", st);
        if (run != 0) {
            // Removes the partial result before replaced puts the old one back on return.
            RSDELF(point, "SLAMMING", st);   // what the run stored before it failed
            return Unchanged(create, status);
        }
        replaced.Drop();
        earlier.Drop();
    }
}

// One call resets both the distribution and the environment parts, so a test need not know them
// separately.
void LongtermResetForTests() {
    LtDistResetForTests();
    LtEnvResetForTests();
}

}  // namespace quillane
