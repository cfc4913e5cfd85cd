// statistics/derived/mirrva.cpp: the CHANGE RESPONSE-VARIABLE back ends: mirroring variables onto
// the directions 360 - d with the sign rule of their names (MIRRVA), and replacing the
// description and the values of one direction and Froude number (CHARVV).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using namespace dv;

// kNone means that the name has no rule and the variable is skipped; the others tell whether the
// values keep or change their sign on the mirrored direction.
enum class Sign { kNone, kKeep, kNegate };

// Compares the first 20 characters, without trailing blanks, exactly and in upper case, so
// "FORCE12" matches no listed name.
Sign SignRule(std::string_view name) {
    const std::string_view n = Trim(name.substr(0, std::min<std::size_t>(20, name.size())));
    for (std::string_view keep : {"SURGE", "HEAVE", "PITCH", "FORCE1", "FORCE3", "FORCE5"})
        if (n == keep) return Sign::kKeep;
    for (std::string_view negate : {"SWAY", "ROLL", "YAW", "FORCE2", "FORCE4", "FORCE6"})
        if (n == negate) return Sign::kNegate;
    // A name starting with "SECL" goes by its last character: 1, 3 or 5 keeps the sign, any other
    // negates it. The prefix test ensures that n is not empty when its last character is taken.
    if (n.substr(0, 4) == "SECL") {
        const char last = n.back();
        return last == '1' || last == '3' || last == '5' ? Sign::kKeep : Sign::kNegate;
    }
    return Sign::kNone;
}

// A wave-direction record for the direction, created when there is none.
bool EnsureDirection(float direction) {
    bool created = false;
    std::int32_t st = 0;
    RSFWDN(direction, created, st);
    return st == 0;
}

// The lists are read once, before the first store, so directions added here are not themselves
// visited by the loops. A failure sets status and the remaining pairs are still tried; status is
// never set back to 0 here.
void Mirror(std::string_view name, Sign sign, float tolerance, std::int32_t& status) {
    static Lists lists;
    if (!ReadLists(name, lists)) return void(status = -1);
    static DataSet d;
    for (std::int32_t jf = 0; jf < lists.nfr; ++jf) {
        const float fr = lists.fr[static_cast<std::size_t>(jf)];
        for (std::int32_t id = lists.ndir - 1; id >= 0; --id) {
            const float dir = lists.dir[static_cast<std::size_t>(id)];
            // Head and following seas lie on the mirror axis: 180 would map onto itself, and 0
            // onto 360, the same heading.
            if (std::fabs(dir) < tolerance || std::fabs(dir - 180.0f) < tolerance) continue;
            if (!Read(name, dir, fr, d)) {
                status = -1;
                continue;
            }
            // For example, 30 goes to 330 and 200 to 160.
            const float mirrored = 360.0f - dir;
            if (!EnsureDirection(mirrored)) status = -1;
            if (sign == Sign::kNegate)
                for (std::int32_t j = 0; j < d.n; ++j) {
                    // Changing the sign of both parts keeps the amplitude and turns the phase by
                    // 180 degrees: (3, -4) becomes (-3, 4), amplitude 5 in both cases. The buffer
                    // is changed in place, which is harmless because each pair is read anew.
                    d.re[static_cast<std::size_t>(j)] = -d.re[static_cast<std::size_t>(j)];
                    d.im[static_cast<std::size_t>(j)] = -d.im[static_cast<std::size_t>(j)];
                }
            if (!Store(name, mirrored, fr, d)) {
                status = -1;
                continue;
            }
            MSGPUT("Response variable");
            MSGATX(1, Trim(name.substr(0, std::min<std::size_t>(20, name.size()))));
            MSGATX(1, "for Froude number: $.$$$");
            MSGFRE(fr);
            MSGATX(1, "and direction: $$$.$$");
            MSGFRE(dir);
            MSGATX(1, "is mirrored onto direction $$$.$$");
            MSGFRE(mirrored);
            MSGUSE(0);
        }
    }
}

}  // namespace

void MIRRVA(std::int32_t count, std::string& names, std::int32_t& status) {
    status = 0;
    float tolerance = 0.0f;
    DAGERC("TOLER DIR DEG", tolerance);
    // The count is limited to the whole names that the area holds: 288 characters give at most 4.
    const std::int32_t n = std::clamp(count, 0, static_cast<std::int32_t>(names.size() / kTextLength));
    for (std::int32_t i = 0; i < n; ++i) {
        // Names lie 72 characters apart, but only the first 20 of each are used.
        const std::string name = names.substr(static_cast<std::size_t>(i) * kTextLength, 20);
        const Sign sign = SignRule(name);
        if (sign != Sign::kNone) Mirror(name, sign, tolerance, status);
    }
    // Runs after failures too, so the caller has to take the outcome from status and cannot reread
    // the names.
    std::fill(names.begin(), names.end(), ' ');
}

// Nothing is stored before the last statement: each refusal on the way returns with status 1 and
// leaves the stored variable as it was.
void CHARVV(std::string_view name, std::string_view description, std::int32_t& status) {
    status = 0;
    Control control;
    if (!GetControl(false, name, control)) return void(status = 1);
    control.text[0] = Padded(description, kTextLength);
    static Lists lists;
    if (!ReadLists(name, lists)) return void(status = 1);
    // The dialog is asked for a Froude number only when the variable has at least two; a single
    // one is taken from the list, and an empty list gives 0.
    float froude = lists.nfr > 0 ? lists.fr[0] : 0.0f;
    std::int32_t st = 0;
    if (lists.nfr >= 2) {
        XSGREA("Froud", froude, st);
        if (st != 0) return void(status = 1);
    }
    float direction = 0.0f;
    XSGREA("WavDir", direction, st);
    if (st != 0) return void(status = 1);
    static DataSet d;
    std::int32_t counts[3] = {};
    const char* keys[3] = {"Freq", "RPart", "IPart"};
    float* columns[3] = {d.w.data(), d.re.data(), d.im.data()};
    // A column longer than a transfer function is refused whole before anything is read: it is
    // never cut to its first kGrid values.
    for (const char* key : keys)
        if (!WdVectorFits(key, kGrid, "Response variable table, column " + std::string(key))) return void(status = 1);
    for (int k = 0; k < 3; ++k) {
        XSGRVC(keys[k], columns[k], kGrid, counts[k], st);
        // Status 1 is no failure here; the count is set to 0 and the length check below decides.
        if (st == 1) counts[k] = 0;   // an empty column has no entry
        else if (st != 0) return void(status = 1);
        counts[k] = std::clamp(counts[k], 0, kGrid);
    }
    // IPart sets the number of rows. With 12, 10 and 10 values in Freq, RPart and IPart the first
    // 10 rows are used; with 9 in RPart the change is refused.
    d.n = counts[2];
    for (int k = 0; k < 2; ++k)
        if (counts[k] < d.n) {
            MSGPUT("Column $$$$$ holds $$$$$ values, fewer than the $$$$$ of IPart");
            MSGFTX(keys[k]);
            MSGFIN(counts[k]);
            MSGFIN(d.n);
            MSGPUT("The reponse variable is not changed");
            MSGUSE(2);
            return void(status = 1);
        }
    if (d.n < 1) {
        Tell(2, {"All values of the response variable removed", "The reponse variable is not changed"});
        return void(status = 1);
    }
    if (!PartsStorable("Response variable", name, d.n, d.re.data(), d.im.data())) return void(status = 1);
    std::vector<int> perm(static_cast<std::size_t>(d.n));
    // The three columns go through one sort, so that each frequency keeps its own real and
    // imaginary part. The permutation is not used afterwards.
    EFSRT3(1, d.n, d.w.data(), d.re.data(), d.im.data(), perm.data());
    // The control record goes first: if it fails, the values are not stored; if only the values
    // fail, the new description stays.
    if (!PutControl(false, name, control) || !Store(name, direction, froude, d)) status = 1;
}

}  // namespace quillane
