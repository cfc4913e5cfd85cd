// eflib/builtin/sninstall.cpp: the four SN-curve library installers: one SNC record a curve of
// the library, in its order, with the existence check and each installer's own warnings.
#include <algorithm>
#include <string>
#include <string_view>

#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/builtin/fields.h"
#include "eflib/builtin/snlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

using efb::CurveRecord;

// The SNC field handles, resolved on the first call of a run.
struct SncFields {
    bool resolved = false;
    std::int32_t table = 0;
    std::int32_t nam = 0, txt = 0, typ = 0, par = 0, opt = 0, thi = 0, uts = 0, slk = 0;
};
// Install reads these handles only after ResolveSnc has returned true.
SncFields snc;

bool ResolveSnc() {
    if (snc.resolved) return true;
    // Collected in a local, so a key that fails leaves snc unresolved and the next installer
    // repeats the look-up.
    SncFields f;
    const struct {
        const char* key;
        std::int32_t* id;
    } keys[] = {{"SNC.NAM", &f.nam}, {"SNC.TXT", &f.txt}, {"SNC.TYP", &f.typ}, {"SNC.PAR", &f.par},
                {"SNC.OPT", &f.opt}, {"SNC.THI", &f.thi}, {"SNC.UTS", &f.uts}, {"SNC.SLK", &f.slk}};
    for (const auto& k : keys) {
        // All eight keys pass the same table variable: the first sets it and the others must
        // resolve to the same table.
        if (!efb::ResolveField(k.key, f.table, *k.id)) {
            MSGPUT("Cannot establish SN-curves: the table SNC is not defined");
            MSGUSE(2);
            return false;
        }
    }
    f.resolved = true;
    snc = f;
    return true;
}

// The installers' wordings of the two warnings.
enum class Wording { kOld, kStandards, kJoined };

// The cases only put the text together; the MSGUSE after the switch closes the warning for all
// three wordings. Name and type are expected without trailing blanks, as kJoined places them in
// the middle of a sentence.
void SayExists(Wording w, std::string_view name, std::string_view type) {
    switch (w) {
        case Wording::kOld:
            MSGPUT(efb::FillText("SN-curve $$$$$$$$ already exists", name));
            MSGPUT("of type:");
            MSGATX(1, type);
            break;
        case Wording::kStandards:
            MSGPUT(efb::FillText("SN-curve $$$$$$$$$$$$ already exists", name));
            MSGPUT(efb::FillText("of type: $$$$$$$$$$$$$$$$", type));
            break;
        case Wording::kJoined:
            MSGPUT("SN-curve " + std::string(name) + " already exists of type: " + std::string(type));
            break;
    }
    MSGUSE(2);
}

void SayCannot(Wording w, std::string_view name, std::int32_t status) {
    switch (w) {
        case Wording::kOld:
            MSGPUT(efb::FillText("Cannot establish SN-curve $$$$$$$$", name));
            MSGATX(1, "status");
            MSGAIN(1, status);
            break;
        case Wording::kStandards:
            // Only the name's field is filled here; the second "$" field is left for MSGFIN.
            MSGPUT(efb::FillText("Cannot establish SN-curve $$$$$$$$$$$$$$$ status $$$$$$$$", name));
            MSGFIN(status);
            break;
        case Wording::kJoined:
            MSGPUT("Cannot establish SN-curve " + std::string(name) + " status");
            MSGAIN(1, status);
            break;
    }
    MSGUSE(2);
}

// Installs the curves in order; 0, or -1 at the first that exists already or cannot be placed.
std::int32_t Install(const std::vector<CurveRecord>& curves, Wording wording) {
    // Missing fields give the same -1 as a refused curve; only the warning tells them apart.
    if (!ResolveSnc()) return -1;
    const std::int32_t t = snc.table;
    for (const CurveRecord& c : curves) {
        std::int32_t ixkey = 0, rec = -1;
        // The name is used unpadded because a CurveRecord already carries it at its full 16
        // characters. As curves are stored one by one, a repeated installation stops at the first
        // curve with -1.
        DSFNDC(t, snc.nam, c.name, ixkey, rec);
        if (rec > 0) {
            // A 72-character buffer for the type of the curve found, which may differ from the
            // type of the one being installed; the warning shows the stored one.
            std::string type(72, ' ');
            std::int32_t n = 72;
            DSXC1(JGET, t, rec, snc.typ, type, n);
            SayExists(wording, efb::Trim(c.name), efb::Trim(type));
            return -1;
        }
        std::int32_t status = 0;
        DSRECN(t, rec, status);
        // Without a positive record number there is nothing to write to, even with status 0; the
        // warning then shows -1.
        if (status != 0 || rec <= 0) {
            SayCannot(wording, efb::Trim(c.name), status != 0 ? status : -1);
            return -1;
        }
        std::string name = c.name, text = c.text, type = c.type;
        std::int32_t n16 = 16, n72 = 72, n72b = 72, nopt = 72, used_opt = 2;
        DSXC1(JPUT, t, rec, snc.nam, name, n16);
        DSXC1(JPUT, t, rec, snc.txt, text, n72);
        DSXC1(JPUT, t, rec, snc.typ, type, n72b);
        // Two entries of 72 characters: the curve's own tail first, then a fixed text that is the
        // same for every curve.
        std::string options[2] = {efb::Pad(c.tail, 72), efb::Pad("Aligned with second", 72)};
        DSXCA1(JPUT, t, rec, snc.opt, options, 2, used_opt, nopt);
        // The copies below run to the end of the record's arrays, so these sizes, and the 10 and 3
        // passed on, must follow CurveRecord::par and CurveRecord::thickness when those change.
        float par[10], thi[3];
        std::copy(c.par.begin(), c.par.end(), par);
        std::copy(c.thickness.begin(), c.thickness.end(), thi);
        std::int32_t used_par = 10, used_thi = 3;
        DSXRA1(JPUT, t, rec, snc.par, par, 10, used_par);
        DSXRA1(JPUT, t, rec, snc.thi, thi, 3, used_thi);
        // Written for each curve; one whose derivation sets no value stores the default 0.
        float slk = c.slk;
        DSXR1(JPUT, t, rec, snc.slk, slk);
    }
    return 0;
}

}  // namespace

namespace efb {
// Makes the next installer resolve the fields again, as needed when another model file is opened.
void ResetSncFields() { snc = SncFields{}; }
}  // namespace efb

void EFSNLO(std::int32_t& status) {
    status = 0;
    // The list is a temporary that lives until Install returns, and Install's 0 or -1 is the
    // status; the other three installers differ only in list and wording.
    status = Install(efb::OldZevCurves(), Wording::kOld);
}

void EFSNLS(std::int32_t& status) {
    status = 0;
    status = Install(efb::StandardsCurves(), Wording::kStandards);
}

void EFSNLC(std::int32_t& status) {
    status = 0;
    status = Install(efb::ClassNoteCurves(), Wording::kJoined);
}

void EFSNLR(std::int32_t& status) {
    status = 0;
    status = Install(efb::PracticeCurves(), Wording::kJoined);
}

}  // namespace quillane
