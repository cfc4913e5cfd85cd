// shell/callbacks/pcsmall.cpp: the small command callbacks: EXIT, SELECT DATA-SET, the
// Froude-number choice list and RUN (the equation solver).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/eqm/eqm.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Shared ceiling for a name list, for the directions offered by the run dialog and for the Froude
// numbers read from one record. Buffers are sized from it and the same figure is passed on as
// their capacity, so both must change together.
constexpr std::int32_t kMaxNames = 99999;
constexpr std::size_t kNameSlot = 72;
// The shell's static list of distinct Froude numbers.
constexpr std::int32_t kMaxFroude = 10;
// The work buffer of reals: directions in the first half, frequencies behind them.
constexpr std::int32_t kHalf = 49999;

// Cuts trailing blanks only; leading ones stay, and an all-blank text gives an empty view. The
// result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
bool EndsWith(std::string_view action, std::string_view tail) {
    const std::string_view t = Trim(action);
    // The size test comes first because the subtraction is unsigned and would wrap for an action
    // shorter than the tail.
    return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}
std::string Fixed(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

// Makes the remembered directory current again (none before the model file is open).
void Restore(std::int32_t remembered) {
    std::int32_t st = 0;
    if (remembered > 0) PCDIRS(remembered, st);
}

std::vector<float>& WorkReals() {
    // Static, so values of an earlier run stay in the buffer; only the counts passed along with it
    // say how much is valid. It holds 99999 reals: directions from index 0, frequencies from index
    // 49999.
    static std::vector<float> reals(2 * kHalf + 1);
    return reals;
}

// Names of a table's name field in 72-character slots, the count in count.
std::vector<std::string> NameList(std::string_view field, std::int32_t& count) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, records = 0;
    // The table is the part before the point: "SUP.NAM" looks up table "SUP", and the whole field
    // goes to RSNAML.
    const std::string table(field.substr(0, field.find('.')));
    DSFLID(table, idtab, idfld, kind, st);
    if (st == 0) DSNREC(idtab, records);
    // At least one slot is allocated even for an empty or unknown table, so names.data() points at
    // a real element; the read itself is skipped then and the list comes back empty.
    const std::int32_t room = std::clamp(records, 1, kMaxNames);
    std::vector<std::string> names(static_cast<std::size_t>(room), std::string(kNameSlot, ' '));
    count = 0;
    if (st == 0 && records > 0) RSNAML(field, " ", room, count, names.data());
    names.resize(static_cast<std::size_t>(std::max(count, 0)));
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string texts;
    // Each name is padded or cut to 72 characters, so name k starts at offset 72*k: the third one
    // at 144. The reader of the text must be given the same slot width.
    for (const std::string& n : names) texts += Fixed(n, kNameSlot);
    return texts;
}

// The name of the data set whose directory is current: the first body (in name order) of a
// data-set directory, "COMMON" in "Common Data".
std::string CurrentName(std::int32_t directory) {
    std::string name = Fixed("COMMON", 16);
    // The directory number only decides whether to look at all; the lookups below read whichever
    // directory is current, so the caller must pass the current one. A lookup that fails before
    // the name is read leaves "COMMON".
    if (directory <= kCommonData) return name;
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, n = 0;
    DSFLID("BOD.NAM", idtab, idfld, kind, st);
    if (st != 0) return name;
    DSNREC(idtab, n);
    if (n <= 0) return name;
    std::int32_t rec = -1;
    DSADIX(idtab, idfld, JNONE, 1, rec);
    if (rec < 0) return name;
    std::int32_t k = 16;
    DSXC1(JGET, idtab, rec, idfld, name, k);
    return name;
}

}  // namespace

void PCEXIT(std::string_view, std::int32_t& status) {
    status = 0;
    PCTERM(0);
}

void PCSELF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0, st = 0;
    PCDIRG(remembered);
    // Taken before any branch switches directories, since the change message of the accept branch
    // needs the old name after the new directory has become current.
    const std::string current = CurrentName(remembered);

    if (EndsWith(action, "Upd")) {
        XSPTXT("Name", current, st);
        if (st != 0) {
            status = 1;
            Restore(remembered);
        }
    } else if (EndsWith(action, "Fil")) {
        PCDIRS(kCommonData, st);
        std::int32_t count = 0;
        const std::vector<std::string> names = NameList("SUP.NAM", count);
        // Restored before the count is examined, so both the error path and the list path go on in
        // the directory found on entry.
        Restore(remembered);
        if (count <= 0) {
            MSGPUT("System error occured in S/R PCSELF");
            MSGPUT("No data sets or bodies exists");
            MSGPUT("Program execution terminated");
            MSGSYS("PCSELF");
        }
        std::int32_t out = 0;
        XSPTVC("Name", Joined(names), count, out, st, static_cast<std::int32_t>(kNameSlot));
        if (st != 0) status = 1;
    } else if (EndsWith(action, "Acc")) {
        PCDIRS(kCommonData, st);
        std::string name(16, ' ');
        XSGTXT("Name", name, st);
        if (st != 0) {
            status = 1;
            Restore(remembered);
            return;
        }
        // The upper-case form is used for the lookup and for the message, so "common" is handled
        // as "COMMON".
        UPCASE(name);
        // The lookup makes the chosen directory current and stores "BODY NAME"; an unknown
        // name is reported there and the directory found on entry is current again.
        std::int32_t directory = 0;
        // Must precede the lookup: the common directory was made current above, and a refused name
        // would otherwise leave the user there.
        Restore(remembered);
        BODDIR("SET", name, directory, status);
        if (status != 0) return;
        MSGPUT("Current data set or body changed from");
        MSGPUT("$$$$$$$$$$$$$$$$  to  $$$$$$$$$$$$$$$$");
        // The texts fill the two 16-character fields in order, old name first. No restore follows,
        // because the newly chosen directory is meant to stay current.
        MSGFTX(current);
        MSGFTX(name);
        MSGUSE(0);
        status = 0;
    } else {
        PcIllegalCode("PCSELF", action, status);
        Restore(remembered);
    }
}

void PCLSTF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0, st = 0;
    PCDIRG(remembered);
    if (!PcCodeIs(action, "Froude+Fil")) {
        PcIllegalCode("PCLSTF", action, status);
        Restore(remembered);
        return;
    }
    std::int32_t count = 0;
    const std::vector<std::string> names = NameList("TRC.NAM", count);
    float tolerance = 0.0f;
    DAGERC("TOLER FROUDE", tolerance);

    std::vector<float> distinct;
    bool left_out = false;
    std::vector<float> directions(360), froudes(kMaxNames);
    for (const std::string& name : names) {
        std::string type(16, ' ');
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t complex_flag = 0;
        float depth = 0.0f;
        RSTRCC("GET", Trim(name), type, text, complex_flag, depth, st);
        if (st != 0) continue;
        std::int32_t nd = 0, nf = 0;
        RSTRCL(Trim(name), nd, directions, nf, froudes, st);
        // Only a record whose single value is near zero is skipped. With several values, a zero
        // among them is listed like the others.
        if (nf == 1 && std::fabs(froudes[0]) < tolerance) continue;   // zero forward speed
        for (std::int32_t i = 0; i < nf; ++i) {
            const float f = froudes[static_cast<std::size_t>(i)];
            // Compared with the values already kept, so the first one met stands for its
            // neighbours. With a tolerance of 0.0005, 0.2004 after 0.2000 is dropped and 0.2010 is
            // added.
            const bool known = std::any_of(distinct.begin(), distinct.end(),
                                           [&](float d) { return std::fabs(d - f) <= tolerance; });
            if (known) continue;
            // Tested after the duplicate check, so a repeat of a listed value does not raise the
            // notice; the eleventh distinct one does. The flag lets the notice appear once, after
            // the loop.
            if (static_cast<std::int32_t>(distinct.size()) == kMaxFroude) {
                left_out = true;
                continue;
            }
            distinct.push_back(f);
        }
    }
    if (left_out) {
        MSGPUT("More than 10 different Froude numbers are stored: only the first 10 are listed.");
        MSGUSE(2);
    }
    // Sorting comes after the limit: the ten kept are the first met in name order, not the ten
    // lowest.
    std::sort(distinct.begin(), distinct.end());
    std::int32_t out = 0;
    XSPRVC("FroudeList", distinct.data(), static_cast<std::int32_t>(distinct.size()), out, st);
    if (st != 0) status = 1;
    Restore(remembered);
}

void PCRUNF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0, st = 0;
    PCDIRG(remembered);
    std::vector<float>& work = WorkReals();
    if (PcCodeIs(action, "Run+Equ+Upd")) {
        AIUNDF("WavDir", st);
        // The accept branch compares against this same text after trimming the padding, so the two
        // literals must stay identical.
        if (st == 0) XSPTXT("AltFrq", Fixed("Specified Frequency", 30), st);
        if (st == 0) AIUNDF("Freq", st);
        if (st != 0) status = 1;
    } else if (PcCodeIs(action, "Run+Equ+Dir+Fil")) {
        PCDIRS(kCommonData, st);
        std::int32_t count = 0, not_listed = 0;
        std::vector<float> directions(kMaxNames);
        EFFWDL(kMaxNames, count, directions.data(), not_listed);
        std::int32_t out = 0;
        XSPRVC("WavDir", directions.data(), count, out, st);
        if (st != 0) status = 1;
    } else if (PcCodeIs(action, "Run+Equ+Acc")) {
        // A list with nothing chosen is undefined in the buffer: said as such, not failed silently.
        std::int32_t directions = 0, frequencies = 0, mode = 2;
        // A cleared list skips the read and leaves the count at 0, which is passed on to the
        // solver.
        if (!PcCleared("WavDir")) XSGRVC("WavDir", work.data(), kHalf, directions, st);
        std::string alternative(30, ' ');
        if (st == 0) XSGTXT("AltFrq", alternative, st);
        // Any other alternative keeps mode 2 and a frequency count of 0, so old values in the
        // upper half of the buffer are not counted.
        if (st == 0 && Trim(alternative) == "Specified Frequency") {
            mode = 1;
            if (!PcCleared("Freq")) XSGRVC("Freq", work.data() + kHalf, kHalf, frequencies, st);
        }
        if (st != 0) {
            status = 1;
        } else {
            std::int32_t solver = 0;   // the solver reports its own failures
            // With 3 directions and 20 specified frequencies the call gets mode 1, the frequencies
            // at indexes 49999 to 50018 and the directions at 0 to 2.
            EQMSOL(mode, work.data() + kHalf, mode == 1 ? frequencies : 0, work.data(), directions,
                   solver);
            if (solver != 0) status = 1;   // refused, or ended before every direction was solved
        }
    } else {
        PcIllegalCode("PCRUNF", action, status);
    }
    // Reached by every branch, including the refused code, so no branch may return early after
    // switching directories.
    Restore(remembered);
}

}  // namespace quillane
