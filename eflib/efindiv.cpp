// eflib/efindiv.cpp: individual (deterministic) waves: the directions of the table DWD
// (EFDWDL) and the long-term distribution of wave heights assigned to one of them (EFAINW).
// The program defines no DWD table; without its fields the table counts as empty.
#include <algorithm>
#include <cmath>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Field;
using ef::Is;
using ef::Padded;
using ef::Trimmed;

namespace {

// Size of each height and occurrence buffer here, and the capacity passed to the database for both
// arrays.
constexpr std::int32_t kMaxHeights = 100;

// Handles of the DWD fields. DIR holds the search key in whole hundredths of a degree plus 36000,
// ANG the angle in radians; HGT and OCC run in parallel, entry i of OCC belonging to entry i of
// HGT.
struct DwdFields {
    Field dir, ang, dis, hgt, occ;
};

struct IndividualState {
    std::int32_t directory = -1;   // where the handles were resolved
    DwdFields f;
};
IndividualState iw;

// Resolves the handles again when the current directory changes, and on each call for as long as
// DWD.DIR cannot be resolved. The other four are not retried on their own, so each of them needs
// its ok flag tested before use. The reference points into iw, so a later call or a reset can
// change what it shows.
const DwdFields& Dwd() {
    const std::int32_t dir = ef::CurrentDirectory();
    if (iw.directory != dir || !iw.f.dir.ok) {
        iw.f.dir = ef::Resolve("DWD.DIR");
        iw.f.ang = ef::Resolve("DWD.ANG");
        iw.f.dis = ef::Resolve("DWD.DIS");
        iw.f.hgt = ef::Resolve("DWD.HGT");
        iw.f.occ = ef::Resolve("DWD.OCC");
        iw.directory = dir;
    }
    return iw.f;
}

// Counts 0 unless both DIR and ANG resolve, so a caller that gets a positive count may use these
// two handles without testing them again.
std::int32_t NumberOfDirections() {
    const DwdFields& f = Dwd();
    if (!f.dir.ok || !f.ang.ok) return 0;
    std::int32_t n = 0;
    DSNREC(f.dir.table, n);
    return n;
}

void NoDirections() {
    MSGPUT("No deterministic wave directions exist");
    MSGUSE(2);
}

// The DWD record of the direction in "WavDir"; -1, reported, when there is none.
std::int32_t PickedDirection(float& degrees, std::int32_t& status) {
    if (NumberOfDirections() == 0) {
        NoDirections();
        status = 1;
        return -1;
    }
    std::int32_t st = 0;
    degrees = 0.0f;
    XSGREA("WavDir", degrees, st);
    if (st != 0) {
        status = 1;
        return -1;
    }
    const DwdFields& f = Dwd();
    // The key is built by rounding to hundredths and shifting by 360 degrees: 45.5 gives 4550 +
    // 36000 = 40550, and -90 gives 27000. Rounding lets a float that is slightly off still match
    // its record.
    const std::int32_t key = static_cast<std::int32_t>(std::lround(100.0f * degrees)) + 36000;
    std::int32_t ix = 0, rec = -1;
    DSFNDI(f.dir.table, f.dir.field, key, ix, rec);
    if (rec < 0) {
        MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
        MSGFRE(degrees);
        MSGUSE(2);
        status = 1;
    }
    return rec;
}

// The vector has 100 elements whatever n is, so element 0 can be read even when the field is
// missing or empty. The clamp keeps n usable as a loop bound over it.
std::vector<float> Reals(const Field& field, std::int32_t rec, std::int32_t& n) {
    std::vector<float> values(kMaxHeights, 0.0f);
    n = 0;
    if (field.ok) DSXRA1(JGET, field.table, rec, field.field, values.data(), kMaxHeights, n);
    n = std::clamp(n, 0, kMaxHeights);
    return values;
}

void Load(std::int32_t rec, std::int32_t& status) {
    const DwdFields& f = Dwd();
    std::int32_t st = 0;
    AIVALD("OccVec", -1, st);
    std::string dis(72, ' ');
    std::int32_t k = 72;
    if (f.dis.ok) DSXC1(JGET, f.dis.table, rec, f.dis.field, dis, k);
    XSPTXT("Distr", dis, st);
    if (st != 0) return void(status = 1);
    std::int32_t n = 0, out = 0;
    const std::vector<float> occ = Reals(f.occ, rec, n);
    // The first occurrence doubles as the total, since it belongs to the first height. When it is
    // not positive, nothing has been assigned yet and both inputs are shown as undefined instead
    // of as zeros.
    if (n > 0 && occ[0] > 0.0f) {
        XSPREA("Total", occ[0], st);
        if (st == 0) XSPRVC("OccVec", occ.data(), n, out, st);
    } else {
        AIUNDF("Total", st);
        if (st == 0) AIUNDF("OccVec", st);
    }
    if (st != 0) status = 1;
}

void Labels(std::int32_t rec, std::int32_t& status) {
    std::int32_t n = 0;
    const std::vector<float> h = Reals(Dwd().hgt, rec, n);
    std::vector<std::string> labels;
    for (std::int32_t i = 0; i < n; ++i) {
        std::string number(10, ' ');
        std::int32_t len = 0;
        RTOTXT(h[static_cast<std::size_t>(i)], "Left", "Pretty", 3, number, 10, len);
        // The fixed text takes 26 characters and the number 10, which fills the width of 36
        // exactly. Changing either means changing the width here and in PutTexts.
        labels.push_back(Padded("Number of waves with H <= " + number, 36));
    }
    if (ef::PutTexts("OccVec", labels, 36) != 0) status = 1;
}

// All checks come before the two database writes, so a rejected input leaves the record as it was.
void Store(std::int32_t rec, float degrees, std::int32_t& status) {
    const DwdFields& f = Dwd();
    std::int32_t n = 0, st = 0;
    const std::vector<float> h = Reals(f.hgt, rec, n);
    std::string distribution = ef::GetText("Distr", 72, st);
    if (st != 0) return void(status = 1);
    for (char& c : distribution) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<float> occ(kMaxHeights, 0.0f);
    bool rising = false;
    if (Trimmed(distribution) == "LINEAR") {
        float total = 0.0f;
        XSGREA("Total", total, st);
        if (st != 0) return void(status = 1);
        // With a total below 1, or no heights, the occurrences stay zero, and Load later shows
        // such a record as undefined.
        if (total >= 1.0f && n > 0) {
            occ[0] = total;
            // The number of waves above a height falls linearly on a logarithmic scale, from the
            // total at height 0 to one at h[0]. With a total of 10000 and heights 20 and 10, the
            // second exponent is (1 - 10/20) * 4 = 2, so 10000 - 100 = 9900 waves stay at or below
            // 10.
            const float log_total = std::log10(total);
            for (std::int32_t i = 1; i < n; ++i)
                occ[static_cast<std::size_t>(i)] =
                    total - std::pow(10.0f, (1.0f - h[static_cast<std::size_t>(i)] / h[0]) * log_total);
        }
    } else if (Trimmed(distribution) == "PIECEWISE") {
        std::int32_t given = 0;
        occ = ef::GetReals("OccVec", "Cumulative numbers of waves", kMaxHeights, given, st);
        if (st != 0) return void(status = 1);
        if (given > n) {
            // A count above the stored heights would name heights that do not exist.
            MSGPUT("$$$ cumulative numbers of waves given for $$$ wave heights;");
            MSGFIN(given);
            MSGFIN(n);
            MSGPUT("the distribution is not stored");
            MSGUSE(2);
            return void(status = 1);
        }
        // Fewer numbers than heights are accepted; only the given ones are checked and counted in
        // the record.
        n = given;
        for (std::int32_t i = 1; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            // Equal neighbours pass. The loop goes on after a violation so that each rising pair
            // is reported before the input is refused.
            if (occ[u] <= occ[u - 1]) continue;
            MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$ is greater than");
            MSGFRE(h[u]);
            MSGFRE(occ[u]);
            MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$");
            MSGFRE(h[u - 1]);
            MSGFRE(occ[u - 1]);
            MSGUSE(2);
            rising = true;
        }
    }
    if (rising) {
        MSGPUT("Wave direction $$$$$F$$ is NOT updated since occurrences not descending.");
        MSGFRE(degrees);
        MSGPUT("Cumulative distribution must be specified.");
        MSGUSE(1);
        return void(status = 1);
    }
    // On entry to the array write, used carries the number of valid occurrences, which can be less
    // than the buffer capacity.
    std::int32_t k = 72, used = n;
    if (f.dis.ok) DSXC1(JPUT, f.dis.table, rec, f.dis.field, distribution, k);
    if (f.occ.ok) DSXRA1(JPUT, f.occ.table, rec, f.occ.field, occ.data(), kMaxHeights, used);
    MSGPUT("Wave direction $$$$$$$F$$ updated");
    MSGFRE(degrees);
    MSGUSE(0);
}

}  // namespace

// Forgets the cached handles, so the next Dwd call resolves them anew.
void ef::ResetIndividualWaves() { iw = IndividualState{}; }

void EFDWDL(std::int32_t capacity, std::int32_t& count, float* values, std::int32_t& overflow) {
    const std::int32_t n = NumberOfDirections();
    // A negative capacity counts as 0. With 12 directions and room for 10, count is 10 and
    // overflow 2.
    count = std::clamp(n, 0, std::max(capacity, 0));
    overflow = n - count;
    const DwdFields& f = Dwd();
    for (std::int32_t i = 1; i <= count; ++i) {
        std::int32_t rec = -1;
        DSADIX(f.dir.table, f.dir.field, JNONE, i, rec);
        float ang = 0.0f;
        DSXR1(JGET, f.ang.table, rec, f.ang.field, ang);
        // 5729.5776 is 100 * 180 / pi, turning radians into hundredths of a degree. Rounding to
        // the same step as the key in PickedDirection lets a listed direction be found again when
        // it is picked.
        const std::int32_t hundredths = static_cast<std::int32_t>(std::lround(ang * 5729.5776f));
        float deg = static_cast<float>(hundredths + 36000) / 100.0f - 360.0f;
        if (std::fabs(deg) < 0.001f) deg = 0.0f;
        values[i - 1] = deg;
    }
}

void EFAINW(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t st = 0;
    if (Is(action, "Ass+IWa+Upd")) {
        if (AIVALD("OccVec", 0, st) != 0) status = 1;
        return;
    }
    if (Is(action, "Ass+IWa+Dir+Fil")) {
        const std::int32_t n = NumberOfDirections();
        if (n == 0) {
            NoDirections();
            return void(status = 1);
        }
        // The buffer is sized by the full count, so EFDWDL has room for each direction and rest
        // needs no check.
        std::vector<float> dirs(static_cast<std::size_t>(n));
        std::int32_t count = 0, rest = 0, out = 0;
        EFDWDL(n, count, dirs.data(), rest);
        XSPRVC("WavDir", dirs.data(), count, out, st);
        if (st != 0) status = 1;
        return;
    }
    // These three actions work on the direction currently picked, so they share the lookup below;
    // an unknown action is refused before the lookup can report anything.
    const bool load = Is(action, "Ass+IWa+Dir+Upd"), labels = Is(action, "Ass+IWa+Occ+Fil"),
               store = Is(action, "Ass+IWa+Acc");
    if (!load && !labels && !store) {
        ef::Illegal("EFAINW", action);
        return void(status = 1);
    }
    float degrees = 0.0f;
    const std::int32_t rec = PickedDirection(degrees, status);
    // PickedDirection has already set the status and reported a missing direction.
    if (rec < 0) return;
    if (load) Load(rec, status);
    else if (labels) Labels(rec, status);
    else Store(rec, degrees, status);
}

}  // namespace quillane
