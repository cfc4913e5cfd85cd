// eflib/efprsnc.cpp: the print table of SN curves ("SNCURV", EFPSNC): begun once, a block of
// rows a curve (its branches by the two tails, the stochastic capacity when stochastic curves
// are on, the thickness correction), ended once.
#include <cmath>
#include <string>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "eflib/efprtab.h"
#include "support/messag/messag.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;

namespace {

// Prints a table of SN curves over several calls of EFPSNC: mode 1 opens the table and defines its
// columns, mode 2 adds the block of one curve, and mode 3 deletes the table. Because the calls are
// separate, the open table, the stochastic switch and the resolved fields live in one shared
// object between them. Mode 1 must therefore come first, and PrintCurve relies on the columns it
// defined. A stop by the user comes back as status -1.
struct SnPrint {
    ef::PrintTable table;
    // Read once in mode 1 and kept for the whole table. Columns 7 to 9 exist only when it is 1, so
    // the rows must go by the same value as the heading.
    std::int32_t flag = 0;
    bool resolved = false;
    ef::Field nam, slk;
};
SnPrint sn;

// Only the leading characters count, and a text shorter than the head is simply no match: "Ho"
// does not begin with "Hor".
bool Begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Mode 2: the block of one curve; false when the user stopped the print.
bool PrintCurve(std::string_view name) {
    ef::PrintTable& t = sn.table;
    // The record number starts at -1, so a name field that could not be resolved is handled like a
    // curve that was not found.
    std::int32_t ix = 0, rec = -1;
    if (sn.nam.ok) DSFNDC(sn.nam.table, sn.nam.field, Padded(name, 16), ix, rec);
    if (rec < 0) {
        // Names of 16 characters do not fit the message's 8-character field: written whole.
        const ef::Field member = ef::Resolve("SN2.NAM");
        std::int32_t rec2 = -1;
        if (member.ok) DSFNDC(member.table, member.field, Padded(name, 16), ix, rec2);
        MSGPUT("SN curve");
        MSGATX(1, Trimmed(name));
        if (rec2 >= 0) {
            MSGATX(1, "belongs to the elevation");
            MSGPUT("dependent type that is not supported ");
            MSGPUT("in PRINT feature.");
        } else {
            MSGATX(1, "does not exist.");
        }
        MSGUSE(1);
        // A curve that cannot be printed is no reason to stop, so the caller can go on with the
        // next name.
        return true;
    }
    std::string type(72, ' '), text(72, ' ');
    std::string opt[2] = {std::string(20, ' '), std::string(20, ' ')};
    // Parameters 0 to 3 are m, S, LogN and LogA of the first branch, 4 to 7 the same for the
    // second, and 8 and 9 are m and LogA of the third.
    float par[10] = {}, thi[3] = {};
    std::int32_t npar = 10, st = 0;
    EFGSNC(name, type, text, opt, par, npar, thi, st);
    if (st != 0) return true;
    float s = 0.0f;
    if (sn.flag == 1 && sn.slk.ok) DSXR1(JGET, sn.slk.table, rec, sn.slk.field, s);
    // The mean is taken two standard deviations above LogA: 12.164 with a deviation of 0.2 gives
    // 12.564. Without a deviation the two are equal.
    const float logk0 = par[3] + 2.0f * s;

    t.skip(5);
    if (!t.text(Padded(name, 16) + " " + std::string(Trimmed(text))) || !t.row()) return false;
    t.put(2, "First");
    t.real(3, par[0]);
    t.real(4, par[1]);
    t.real(5, par[2]);
    t.real(6, par[3]);
    if (sn.flag == 1) {
        t.real(7, logk0);
        if (s > 0.0f) t.real(8, s);
        else t.note(8, " None", 1);
        t.put(9, " ");
    }
    if (!t.row()) return false;
    const std::string_view tail1 = Trimmed(opt[0]), tail2 = Trimmed(opt[1]);
    t.put(2, "Second");
    // The tail options decide the second row. A horizontal first tail with an aligned second one
    // has no slope to show, so its name replaces the numbers. An aligned second tail alone means
    // no further branch, so S and LogN at the intersection are left out. Otherwise all four values
    // are printed.
    if (Begins(tail1, "Hor") && Begins(tail2, "Ali")) {
        t.note(3, "  " + std::string(tail1), 2);
    } else if (Begins(tail2, "Ali")) {
        t.real(3, par[4]);
        t.real(6, par[7]);
    } else {
        t.real(3, par[4]);
        t.real(4, par[5]);
        t.real(5, par[6]);
        t.real(6, par[7]);
    }
    if (!t.row()) return false;
    // A third branch is printed only for a horizontal or arbitrary second tail; the horizontal one
    // again shows its name in place of numbers.
    if (Begins(tail2, "Hor") || Begins(tail2, "Arb")) {
        t.put(2, "Third");
        if (Begins(tail2, "Hor")) {
            t.note(3, "  " + std::string(tail2), 2);
        } else {
            t.real(3, par[8]);
            t.real(6, par[9]);
        }
        if (!t.row()) return false;
    }
    if (!t.row()) return false;
    const std::string lead = "                 Thickness correction:";
    // The third value is the thickness exponent; below 0.001 the correction has no real effect and
    // is shown as None.
    if (thi[2] < 0.001f) {
        if (!t.text(lead + " None")) return false;
    } else {
        // Standard means an exponent of 0.25 and a cut-off equal to the reference thickness within
        // a thousandth. For a reference of 25 the tolerance is 0.025, so 25.02 still counts as
        // equal and 25.03 does not. With both at 0 the strict comparison fails and the curve is
        // called arbitrary.
        const bool standard = std::fabs(thi[2] - 0.25f) < 0.001f && std::fabs(thi[0] - thi[1]) < 0.001f * thi[0];
        // The 14 characters of the arbitrary case bring ThickRef to column 55, in line with
        // ThickCut and Exponent, which follow 54 blanks.
        const std::string kind = standard ? Padded("Standard T curve", 16) : Padded("Arbitrary", 14);
        auto value_line = [](std::string line, float v) {
            // Fixing the label part at 65 characters makes each value start at column 66, whatever
            // the length of its label.
            line.resize(65, ' ');
            return line + std::string(Trimmed(ef::RealText(v, "Pretty", 13, "Left", 4)));
        };
        if (!t.text(value_line(lead + " " + kind + " ThickRef    ", thi[0]))) return false;
        if (!standard) {
            if (!t.text(value_line(std::string(54, ' ') + "ThickCut    ", thi[1]))) return false;
            if (!t.text(value_line(std::string(54, ' ') + "Exponent    ", thi[2]))) return false;
        }
    }
    return t.row();
}

}  // namespace

// Drops the handle, the switch and the resolved fields together, so the next print has to begin
// with mode 1 again.
void ef::ResetSnPrint() { sn = SnPrint{}; }

// Status is 0 when all went well, 1 when the table writer's last status was not 0, and -1 for a
// stop by the user or an unknown mode.
void EFPSNC(std::int32_t mode, std::string_view name, std::int32_t& status) {
    status = 0;
    ef::PrintTable& t = sn.table;
    // The table object outlives the call, so an old writer status is cleared here; otherwise it
    // could be reported again by a call that makes no use of the writer.
    t.ps = 0;
    if (mode == 1) {
        EFSTOC("GET", sn.flag);
        // The fields are resolved once and kept for later tables, while the switch above is read
        // again for each table.
        if (!sn.resolved) {
            sn.nam = ef::Resolve("SNC.NAM");
            sn.slk = ef::Resolve("SNC.SLK");
            sn.resolved = true;
        }
        t.open("SNCURV");
        t.title("SN Curve");
        t.column(1, "Name", "Name of the SN curve", "A", 16, 0);
        t.column(2, "Branch", "Current branch of the curve", "A", 8, 0);
        t.column(3, "m", "Inverse slope of the current branch of the curve", "F", 7, 3);
        t.column(4, "S", "Stress range at intersection with next branch", "E", 10, 3);
        t.column(5, " LogN", "Logarithm of number of cycles at branch intersection", "F", 7, 3);
        t.column(6, "LogA", "Logarithm of number of cycles for stress range = 1.0", "F", 7, 3);
        if (sn.flag == 1) {
            t.column(7, "logK", "Mean of log capacity (log(K0))", "F", 7, 3);
            t.column(8, " Std(lK)", "Stdv of log capacity (log(K0))", "F", 7, 4);
            t.column(9, " ", " ", "A", 1, 0);
        }
        t.start();
        t.nomenclature();
        if (!t.text(" ") || !t.text(" ") || !t.page()) return void(status = -1);
    } else if (mode == 2) {
        if (!PrintCurve(Trimmed(name))) return void(status = -1);
    } else if (mode == 3) {
        // Deletes the table by its name, which must be the one opened in mode 1, and passes the
        // result on through ps to the common test at the end.
        int st = 0;
        PTCTAB("SNCURV", st);
        t.ps = st;
    } else {
        status = -1;
        return;
    }
    if (t.ps != 0) status = 1;
}

}  // namespace quillane
