// eflib/efpspc.cpp: the print of a function's ordinates as the table "DMPSPC", and the
// redraw of the last environment display on the screen or to a plot file.
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "support/messag/messag.h"
#include "wavespec/wavespecdb.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;

namespace {

// Titles of a print mode: on a file or CSV destination, and the screen title line.
void Titles(std::int32_t mode, std::string_view name, std::int32_t number, std::string& file,
            std::string& screen) {
    // The name goes into the title for modes up to 3 and the number for the higher ones, mode 1
    // having its own wording. The screen line is the file title behind a small indent, so the two
    // texts cannot drift apart.
    const std::string n(Trimmed(name));
    const std::string k = std::to_string(number);
    if (mode <= 0 || mode == 2 || mode == 3) {
        file = "Print of response spectrum/function: " + n;
        screen = "    " + file;
    } else if (mode == 1) {
        file = "Print of wave spectrum: " + n;
        screen = "   " + file;
    } else if (mode == 4) {
        file = "Print of cross response spectrum: " + k;
        screen = "   " + file;
    } else if (mode == 5) {
        file = "Print of auto response spectrum: " + k;
        screen = "   " + file;
    } else {
        file = "Print of response spectrum: " + k;
        screen = "   " + file;
    }
}

}  // namespace

void EFPSPC(std::int32_t mode, std::int32_t destination, std::string_view name,
            std::int32_t& status) {
    status = 0;
    // Destination 1 gets three frequency/ordinate pairs side by side, other destinations one pair
    // per row. The same count drives the column definitions and the filling of the rows, so both
    // must use it.
    const std::int32_t pairs = destination == 1 ? 3 : 1;
    std::int32_t number = 0, st = 0;
    if (mode > 3) EFRCNO(name, number, st);
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0};
    float par[10] = {};
    std::int32_t npar = 10;
    // A failed look-up leaves here, before a table is opened, so there is nothing to close on this
    // path.
    EFFUNC("GET", name, type, text, scale, npar, par, st);
    if (st != 0) return;

    int ps = 0;
    PTPWMD();
    std::int32_t handle = 0;
    bool exists = false;
    PTOTAB("DMPSPC", 3, handle, exists, ps);
    // A table of this name may still be open from an earlier print. Each pass closes it and opens
    // again, until the open reports no existing one and the handle belongs to a fresh table.
    while (exists) {
        PTCTAB("DMPSPC", ps);
        PTOTAB("DMPSPC", 3, handle, exists, ps);
    }
    std::string file_title, screen_title;
    Titles(mode, name, number, file_title, screen_title);
    const bool described = !ef::Blank(text[0]);
    if (destination == 2 || destination == 3) {
        PTTITL(handle, file_title, ps);
        if (described) PTTITL(handle, Trimmed(text[0].substr(0, 44)), ps);
    }
    PTBCOL(handle, ps);
    // Columns count from 1 and pair p owns columns 2p+1 and 2p+2: with three pairs, p = 2 gives 5
    // and 6. The PTPREA calls below rely on the same numbering.
    for (std::int32_t p = 0; p < pairs; ++p) {
        PTDCOL(handle, 1, 2 * p + 1, "Freq", "Angular frequency", "E", ps);
        PTCWID(handle, 1, 2 * p + 1, 10, 3, ps);
        PTDCOL(handle, 1, 2 * p + 2, "Ordinate", "Spectrum/function ordinate", "E", ps);
        PTCWID(handle, 1, 2 * p + 2, 10, 3, ps);
    }
    PTLAYT(handle, ps);
    PTETAB(handle, ps);
    PTSPRT("DMPSPC", handle, ps);

    // The rows; false as soon as the user asks the print to stop.
    auto print = [&]() -> bool {
        if (destination == 1) {
            for (const std::string& line : {std::string(" "), std::string(" "), screen_title}) {
                PTTEXT(handle, line, ps);
                if (PTSTOP()) return false;
            }
            if (described) {
                PTTEXT(handle, "   " + std::string(Trimmed(text[0].substr(0, 69))), ps);
                if (PTSTOP()) return false;
            }
        }
        PTTEXT(handle, " ", ps);
        if (PTSTOP()) return false;
        std::int32_t page_mode = 2;
        PTPAGE(handle, page_mode, ps);
        if (PTSTOP()) return false;
        std::vector<float> x(kFunctionValues), y(kFunctionValues);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(name, n, x.data(), y.data(), ierr);
        // A failed read ends the print in the same way as a stop by the user: no closing blank
        // line, but the table is still closed below.
        if (ierr != 0) return false;
        // The points the function says it has, but never more than were delivered.
        const std::int32_t points =
            std::max(0, std::min(static_cast<std::int32_t>(std::lround(par[0])), n));
        // This kind gets a sentence in place of rows. It returns true because the print was not
        // stopped, so the closing blank line still follows.
        if (Trimmed(type) == "WAV-SPC-GAMMA") {
            PTTEXT(handle, "No spectrum ordinates exist for a general gamma spectrum", ps);
            PTTEXT(handle, " ", ps);
            return true;
        }
        const std::vector<std::string> blank{" "};
        MAIHDG(blank, 1, false, 1);
        SUBHDG(blank, 1, false, 1);
        TABHDG(blank, 1, 1);
        // The division rounds up: 7 points in 3 pairs give (7 - 1) / 3 + 1 = 3 rows, the last with
        // one pair, and 6 points give 2. Zero points need their own case, since (0 - 1) / 3 + 1
        // would give one row.
        const std::int32_t rows = points > 0 ? (points - 1) / pairs + 1 : 0;
        std::int32_t k = 0;
        for (std::int32_t r = 0; r < rows; ++r) {
            // k runs on across the rows, so the points read from left to right and then down. The
            // test on k leaves the unused columns of a short last row unset.
            for (std::int32_t p = 0; p < pairs && k < points; ++p, ++k) {
                PTPREA(handle, 1, 2 * p + 1, x[static_cast<std::size_t>(k)], ps);
                PTPREA(handle, 1, 2 * p + 2, y[static_cast<std::size_t>(k)], ps);
            }
            PTEROW(handle, ps);
            if (PTSTOP()) return false;
        }
        PTTEXT(handle, " ", ps);
        return true;
    };
    if (print()) PTTEXT(handle, " ", ps);
    // The table is closed whether the print ran to its end or was stopped.
    PTCTAB("DMPSPC", ps);
}

void EFCPLO(std::string_view action, std::int32_t& status) {
    std::int32_t kept = 1;
    // The destination is saved before anything can change it. Each exit below puts it back, so a
    // plot to file does not redirect later displays.
    DAGEIC("DISP DESTINA", kept);
    status = 0;
    auto fail = [&] {
        status = 1;
        DACHIC("DISP DESTINA", kept);
    };
    if (!ef::Is(action, "Plo+Acc") && !ef::Is(action, "Fil+Plo+Acc") &&
        !ef::Is(action, "Dis+Ref+Acc")) {
        ef::Illegal("EFCPLO", action);
        return fail();
    }
    std::string recorded(60, ' ');
    DAGETC("DISPLAY ACTION", recorded);
    if (ef::Blank(recorded)) {
        MSGPUT("No display has been performed");
        MSGUSE(2);
        return fail();
    }
    // Both plot actions contain "Plo+Acc" and switch to destination 2, while "Dis+Ref+Acc" redraws
    // on the destination already set.
    if (Trimmed(action).find("Plo+Acc") != std::string_view::npos) DACHIC("DISP DESTINA", 2);
    // The recorded display is replayed through the dialog buffer: it is cleared of other items,
    // then the recorded name, space and name list are put back before EFCDIS runs the recorded
    // action.
    BfBufClear();
    std::string name(8, ' ');
    float space = 1.0f;
    DAGETC("DISPLAY ID Name", name);
    DAGERC("DISPLAY ID Space", space);
    std::int32_t st = 0;
    XSPTXT("Name", name, st);
    if (st != 0) return fail();
    XSPREA("Space", space, st);
    if (st != 0) return fail();
    // SN-curve names are recorded with their 16 characters, spectrum names with 8. A display
    // of a society's curves is drawn again from the names it showed.
    std::string replay(Trimmed(recorded));
    const bool curves = replay == "Dis+SNC+Acc" || replay == "Dis+SNG+Acc";
    // Swapping the society action for the plain curve action makes EFCDIS use the recorded names.
    if (replay == "Dis+SNG+Acc") replay = "Dis+SNC+Acc";
    const std::size_t len = curves ? 16 : 8;
    std::vector<std::string> names(9999, std::string(16, ' '));
    std::int32_t n = 0;
    DAGETA("DISPLAY ID Mname", 9999, 1, n, names.data(), st);
    // A negative status counts as an empty list, which leaves "MName" undefined instead of failing
    // the redraw.
    if (st < 0) n = 0;
    if (n == 0) {
        AIUNDF("MName", st);
    } else {
        std::string area;
        // The names are joined at a fixed width, which XSPTVC is told as len. The third name
        // therefore starts at offset 16 for spectra and 32 for curves, and a wrong width would
        // split the names.
        for (std::int32_t i = 0; i < n; ++i) area += Padded(names[static_cast<std::size_t>(i)], len);
        std::int32_t out = 0;
        XSPTVC("MName", area, n, out, st, static_cast<std::int32_t>(len));
        if (st != 0) return fail();
    }
    EFCDIS(replay, status);
    DACHIC("DISP DESTINA", kept);
}

}  // namespace quillane
