// eflib/efspread.cpp: wave spreading functions (EFCWSF): cosine powers and user-defined
// tables of directions and weights, created, loaded into the change dialog and stored as FUN
// records.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Is;
using ef::Padded;
using ef::Trimmed;

namespace {

// Each dialog action enters through EFCWSF, which picks a branch by the action text and reports
// failure as status 1. The dialog shows directions in degrees while the FUN record holds radians,
// so LoadFunction and Store convert in opposite directions. The single stored parameter has two
// uses: the power of a cosine, or the number of points of a user table. No state is kept here
// between actions; the record is found again by its name each time.
constexpr std::int32_t kMaxPoints = 360;
// Turns stored radians into the degrees shown: 1.5708 becomes 90. The inverse below is applied on
// the way into the record.
constexpr float kDegrees = static_cast<float>(180.0 / std::numbers::pi);
constexpr float kRadians = static_cast<float>(std::numbers::pi / 180.0);

void DoesNotExist(std::string_view name) {
    MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    MSGFTX(Trimmed(name));
    MSGUSE(2);
}

// A negative result means no record has the name. The search goes by name alone, so a FUN record
// of another kind, such as a spectrum shape, counts as found too.
std::int32_t FindFunction(std::string_view name) {
    return ef::FindByName(ef::Resolve("FUN.NAM"), name, 8);
}

// Fills the dialog from the record. Each put is tried only while st is 0, so the first failure
// stops the rest; nothing here restores the fields already written.
void LoadFunction(std::int32_t& status) {
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 8, st);
    if (st != 0) return void(status = 1);
    const std::int32_t rec = FindFunction(name);
    if (rec < 0) {
        DoesNotExist(name);
        return void(status = 1);
    }
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 1, fs = 0;
    float par[1] = {0.0f};
    EFFUNC("GET", name, type, text, scale, npar, par, fs);
    const std::string_view t = Trimmed(type);
    if (t == "WAV-SPR-COS") {
        XSPTXT("Type", "Cosine Power", st);
        if (st == 0) XSPINT("Power", static_cast<std::int32_t>(std::lround(par[0])), st);
        // A cosine has no table, so the fields of the other type are set undefined; otherwise a
        // table loaded before could stay beside the power.
        if (st == 0) AIUNDF("Dir", st);
        if (st == 0) AIUNDF("Weight", st);
    } else if (t == "WAV-SPR-USER") {
        std::vector<float> x(kFunctionValues), y(kFunctionValues);
        std::int32_t got = 0, ierr = 0;
        EFGFXY(name, got, x.data(), y.data(), ierr);
        // The parameter gives the point count, held to what was read: 12.0 with 10 points read
        // gives 10, and a negative value gives 0.
        const std::int32_t n = std::clamp(static_cast<std::int32_t>(std::lround(par[0])), 0, got);
        for (std::int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] *= kDegrees;
        std::int32_t out = 0;
        XSPTXT("Type", "User Defined", st);
        if (st == 0) AIUNDF("Power", st);
        if (st == 0) XSPRVC("Dir", x.data(), n, out, st);
        if (st == 0) XSPRVC("Weight", y.data(), n, out, st);
    } else {
        // The name belongs to a FUN record of a type this dialog cannot show, so that type is
        // passed to the message.
        ef::AlreadyExists(name, type);
        return void(status = 1);
    }
    if (st == 0) XSPTXT("Descr", text[0], st);
    if (st != 0) status = 1;
}

void CheckNewName(std::int32_t& status) {
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 8, st);
    if (st != 0) return void(status = 1);
    const std::int32_t rec = FindFunction(name);
    if (rec < 0) return;
    ef::AlreadyExists(name, ef::FunctionType(rec));
    status = 1;
}

// Reads the whole dialog first and writes only when every value was read: a failed read
// stores nothing, neither a new record nor a change.
void Store(bool create, std::int32_t& status) {
    std::int32_t st = 0;
    const std::string name = ef::GetText("Name", 8, st);
    if (st != 0) return void(status = 1);
    const std::string description = ef::GetText("Descr", 72, st);
    if (st != 0) return void(status = 1);
    const std::string type = ef::GetText("Type", 20, st);
    if (st != 0) return void(status = 1);
    static const std::string kChoices[2] = {"Cosine Power", "User Defined"};
    // 1 is the cosine and 2 the table; any other result ends the store with status 1.
    const std::int32_t choice = TXTMCH(Trimmed(type), kChoices, 2);
    if (choice != 1 && choice != 2) return void(status = 1);
    // Looked up again at accept, because the name check is an action of its own and this routine
    // cannot rely on it having run.
    const bool exists = FindFunction(name) >= 0;
    if (create && exists) return void(status = 1);
    if (!create && !exists) {
        DoesNotExist(name);
        return void(status = 1);
    }
    if (choice == 1) {
        std::int32_t power = 0;
        XSGINT("Power", power, st);
        if (st != 0) return void(status = 1);
        ef::StoreFunction(name, "WAV-SPR-COS", description, "Wave direction", "Density",
                          static_cast<float>(power), 0, nullptr, nullptr, st);
        if (st != 0) status = 1;
        return;
    }
    std::int32_t n = 0, nw = 0, ws = 0;
    std::vector<float> dirs = ef::GetReals("Dir", "Wave spreading function, directions", kMaxPoints, n, st);
    if (st != 0) return void(status = 1);
    std::vector<float> weights = ef::GetReals("Weight", "Wave spreading function, weights", kMaxPoints, nw, ws);
    if (ws != 0) return void(status = 1);
    if (n == 0) {
        MSGPUT("No wave directions specified");
        MSGPUT("The wave spreading function is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    // Weights that are nowhere above zero spread no sea over any direction.
    const float largest = *std::max_element(weights.begin(), weights.begin() + n);
    // Written as a negation so that a largest value of NaN is refused too; a test for largest <= 0
    // would let it through.
    if (!(largest > 0.0f)) {
        MSGPUT("No weight is above zero (the largest is");
        MSGARE(1, largest, "Pretty", 6);
        MSGATX(0, ").");
        MSGPUT("The wave spreading function is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    std::vector<int> perm(static_cast<std::size_t>(n));
    // Both arrays go into one call because a weight belongs to the direction at the same index.
    EFSRT2(1, n, dirs.data(), weights.data(), perm.data());
    for (std::int32_t i = 0; i < n; ++i) dirs[static_cast<std::size_t>(i)] *= kRadians;
    // The point count is stored as the parameter as well, and LoadFunction rounds it back to get
    // the table length.
    ef::StoreFunction(name, "WAV-SPR-USER", description, "Wave direction", "Density",
                      static_cast<float>(n), n, dirs.data(), weights.data(), st);
    if (st != 0) status = 1;
}

}  // namespace

void EFCWSF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t st = 0;
    // Must stand before the next branch, which accepts the same action and would fill in defaults
    // with no function to change.
    if (Is(action, "Cha+WSF+Upd") && !EFEXIS("FUN.NAM", "WAV-SPR", " ")) {
        ef::NothingToChange("No wave spreading functions exist", status);
    } else if (Is(action, "Cre+WSF+Upd") || Is(action, "Cha+WSF+Upd")) {
        // Create and change both start from a cosine of power 2 with no table; a change gets the
        // record's values when its name is loaded.
        XSPTXT("Type", "Cosine Power", st);
        if (st == 0) XSPINT("Power", 2, st);
        for (const char* key : {"Descr", "Dir", "Weight"})
            if (st == 0) AIUNDF(key, st);
        if (st != 0) status = 1;
    } else if (Is(action, "Cha+WSF+Nam+Fil")) {
        if (ef::PutTexts("Name", ef::FunctionNames("WAV-SPR"), 8) != 0) status = 1;
    } else if (Is(action, "Cha+WSF+Nam+Upd")) {
        LoadFunction(status);
    } else if (Is(action, "Cre+WSF+Nam+Acc")) {
        CheckNewName(status);
    } else if (Is(action, "Cre+WSF+Acc") || Is(action, "Cha+WSF+Acc")) {
        Store(Is(action, "Cre+WSF+Acc"), status);
    } else {
        ef::Illegal("EFCWSF", action);
        status = 1;
    }
}

}  // namespace quillane
