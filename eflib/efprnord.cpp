// eflib/efprnord.cpp: the print of a Nordenstrom wave statistics ("NORMOD", EFPNOR): a heading
// block of the table writer with the record's name and text, then fixed-layout lines of the
// visual-height distributions, the Tz relation, the Hs relation and the Tz values with their
// limiting significant wave heights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "eflib/efprtab.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {

using ef::PlaceAt;
using ef::Trimmed;

namespace {

// Prints one wave statistics record as text lines: it gets a characteristic length, finds the
// record by name, reads its parameter array and writes four blocks from it. The length comes first
// because the lookup leaves the library's directory and must return to it before the record's
// fields are resolved. The parameter array drives the rest: its counts size the loops, and the
// periods gathered while printing the first block are input to the Tz calculation of the last. All
// output goes through one local PrintTable, whose calls report a user's stop.
constexpr std::int32_t kMostPeriods = 32;   // visual periods and Tz values this print holds
constexpr std::int32_t kDirectories = 50;   // elements of "CHAR LENGTH"

std::string F73(float v) { return ef::RealText(v, "(F7.3)", 7); }

// The characteristic length of the data set current outside the library's directory; false
// (reported) when that directory has no element of the setting.
bool CharacteristicLength(std::string_view name, float& length) {
    // The element index is the directory number of the data set that is current after RESET, so
    // the query must come between the two EFSDIR calls. EFSDIR with EF runs on success and failure
    // alike, since the caller resolves its WST fields straight after this.
    std::int32_t st = 0;
    EFSDIR("RESET", st);
    std::int32_t unit = 0, dir = 0;
    DSDIRQ(unit, dir);
    // A directory number outside 1 to 50 skips the read, and ok then stays false, which leads to
    // the message below.
    bool ok = dir >= 1 && dir <= kDirectories;
    if (ok) {
        std::int32_t n = 1;
        DAGERA("CHAR LENGTH", 1, dir, n, &length, st);
        // Exactly one value must come back; a count of 0 counts as no length even when the status
        // is not negative.
        ok = st >= 0 && n == 1;
    }
    EFSDIR("EF", st);
    if (!ok) {
        MSGPUT("No characteristic length for the current data set. Cannot print");
        MSGPUT("wave statistics");
        MSGATX(1, Trimmed(name));
        MSGUSE(2);
    }
    return ok;
}

}  // namespace

// Status is -1 only when the user stops the print. A missing length, an unknown name or a record
// with too many periods prints no table and leaves status 0, so 0 does not tell the caller that
// something was printed.
void EFPNOR(std::string_view name, float gravity, std::int32_t& status) {
    status = 0;
    const std::string fname(Trimmed(name));
    float length = 0.0f;
    if (!CharacteristicLength(fname, length)) return;
    const ef::Field nam = ef::Resolve("WST.NAM"), txt = ef::Resolve("WST.TXT"), pf = ef::Resolve("WST.PAR");
    const std::int32_t rec = ef::Find(nam, fname);
    if (rec < 0 || !pf.ok) return;
    const std::string text = ef::ReadText(txt, rec, 72);
    std::vector<float> par(215, 0.0f);
    std::int32_t used = 0;
    DSXRA1(JGET, pf.table, rec, pf.field, par.data(), 215, used);
    par.resize(215, 0.0f);
    // Parameter positions are 1-based here, so p(4) reads par[3]. The array is held at 215 values,
    // and positions the read did not fill give 0.
    auto p = [&](std::int32_t k) { return par[static_cast<std::size_t>(k - 1)]; };
    // Counts and switches are stored as reals; rounding to the nearest keeps a stored 4.9999 from
    // becoming 4.
    auto whole = [&](std::int32_t k) { return static_cast<std::int32_t>(std::lround(p(k))); };
    const std::int32_t classes = whole(4), nhs = whole(5), ntz = whole(6), sds = whole(8);
    const bool lognormal = whole(7) != 0;
    // Checked before the table is opened, so a refused record leaves no half-written page. With
    // the full 32 periods the last group starts at 16 + 5 * 31 = 171 and ends at 175, still inside
    // the 215 values.
    if (classes > kMostPeriods || ntz > kMostPeriods || classes < 0 || ntz < 0) {
        MSGPUT("Wave statistics");
        MSGATX(1, fname);
        MSGATX(1, "has more visual periods or Tz values than the print holds.");
        MSGPUT("At most $$ of each are printed. The record is not printed.");
        MSGFIN(kMostPeriods);
        MSGUSE(2);
        return;
    }

    ef::PrintTable t;
    t.open("NORMOD");
    t.title("Wave statistic using");
    t.title("Nordenstroems model");
    // The two column headings carry the record's name and text; no table row is ever filled, and
    // everything below is free text. The second column takes the width of the text, but at least 1
    // when the text is blank.
    t.column(1, ef::Padded(fname + " :", 10), " ", "A", 10, 0);
    t.column(2, Trimmed(text), " ", "A", std::max<std::int32_t>(1, static_cast<std::int32_t>(Trimmed(text).size())), 0);
    t.start();
    if (!t.text(" ") || !t.page()) return void(status = -1);
    t.text(" ");
    t.skip(5);

    for (const char* line : {"Parameters of Distributions of Visual Wave Heigths (Hv):",
                             "========================================================",
                             " Period Tv    Prob(Tv)      H0       HC-H0      Gamma",
                             "-----------  ----------  --------  ---------  ---------"})
        t.text(line);
    // Kept for NORDTZ further down, which takes the visual periods as one array in class order.
    std::vector<float> tv;
    for (std::int32_t j = 1; j <= classes; ++j) {
        // Each visual period owns five consecutive parameters from position 16: Tv, probability,
        // H0, HC-H0 and Gamma. The third period, for example, starts at 16 + 5 * 2 = 26 and ends
        // at 30.
        const std::int32_t base = 16 + 5 * (j - 1);
        tv.push_back(p(base));
        std::string line;
        PlaceAt(line, 3, F73(p(base)));
        const float prob = p(base + 1);
        // A small probability would lose its digits in F7.3: 0.0004 would show as 0.000. Up to
        // 0.001 it is therefore written with an exponent, and that text is 10 wide, so it starts
        // at column 14 to fill the heading's columns 14 to 23.
        if (prob > 0.001f) PlaceAt(line, 15, F73(prob));
        else PlaceAt(line, 14, ef::RealText(prob, "(1PE10.3)", 10));
        PlaceAt(line, 26, F73(p(base + 2)));
        PlaceAt(line, 37, F73(p(base + 3)));
        PlaceAt(line, 48, F73(p(base + 4)));
        if (!t.text(line)) return void(status = -1);
    }

    // The number is the length of the block that follows: 5 heading lines, 2 for the log-normal
    // case, a blank, 2 column headings and 1 line of values make 11. Change it together with the
    // block; the normal case writes one line less.
    t.skip(11);
    for (const char* line : {" ", " ", "Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):",
                             "===============================================================", " "})
        t.text(line);
    if (lognormal) {
        t.text("     Probability Distribution of Tz: Log-Normal");
        t.text("     Standard Formula Used         : Tz = AT * Tv**BT");
    } else {
        t.text("     Probability Distribution of Tz is Normal");
    }
    t.text(" ");
    t.text("NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT");
    t.text("---------  ---------  ----------  --------  --------");
    std::string line;
    PlaceAt(line, 1, ef::IntText(ntz, "Center", 9));
    PlaceAt(line, 12, ef::IntText(sds, "Center", 9));
    PlaceAt(line, 24, F73(p(15)));
    PlaceAt(line, 35, F73(p(13)));
    PlaceAt(line, 45, F73(p(14)));
    t.text(line);

    // Nine heading lines and one line of values.
    t.skip(10);
    for (const char* l : {" ", " ", "Significant Wave Heights (Hs) and Wave Height Limitation:",
                          "=========================================================", " ",
                          "     Standard Formula Used: Hs = AH * Hv**BH", " ",
                          "NumbOf Hs  Max Value  Steepness     AH        BH",
                          "---------  ---------  ---------  --------  --------"})
        t.text(l);
    line.clear();
    PlaceAt(line, 1, ef::IntText(nhs, "Center", 9));
    PlaceAt(line, 13, F73(p(9)));
    PlaceAt(line, 24, F73(p(12)));
    PlaceAt(line, 34, F73(p(10)));
    PlaceAt(line, 44, F73(p(11)));
    t.text(line);

    // The model needs a visual period and a Tz value at least; without them no Tz table.
    std::vector<float> tz(static_cast<std::size_t>(std::max(ntz, 1)), 0.0f), limit(tz.size(), 0.0f);
    // Length and gravity must both be positive because they are divided and put under a square
    // root below. When the test fails, the headings of the last block are still printed, without
    // rows.
    const bool computed = classes >= 1 && ntz >= 1 && length > 0.0f && gravity > 0.0f;
    if (computed) {
        float step = 0.0f;
        NORDTZ(ntz, classes, lognormal ? 1 : 0, static_cast<float>(sds), length, p(15), p(12), gravity, p(13),
               p(14), tv.data(), step, tz.data(), limit.data());
    }
    // Seven heading lines plus one line for each Tz value, or the headings alone when nothing was
    // computed.
    t.skip((computed ? ntz : 0) + 7);
    for (const char* l : {" ", " ", "Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:",
                          "=============================================================", " ",
                          "Period Tz    Limit Of Hs", "---------    -----------"})
        t.text(l);
    if (!computed) return;
    // The calculated values are dimensionless: periods are scaled by the square root of length
    // over gravity, wave heights by the length. With length 100 and gravity 9.81 the scale is
    // 3.193, so a value of 2 prints as 6.386, and a limit of 0.05 prints as 5.000.
    const float scale = std::sqrt(length / gravity);
    for (std::int32_t i = 0; i < ntz; ++i) {
        line.clear();
        PlaceAt(line, 2, F73(tz[static_cast<std::size_t>(i)] * scale));
        PlaceAt(line, 16, F73(length * limit[static_cast<std::size_t>(i)]));
        if (!t.text(line)) return void(status = -1);
    }
}

}  // namespace quillane
