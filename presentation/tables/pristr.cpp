// presentation/tables/pristr.cpp: PRISTR, the table "STRFUN" of short-term responses: in full,
// the record line and the (Tz, response) pairs of each record; in the Maximum variant no rows,
// the pairs go to the maximum lists, which print at each change of response variable and at
// the end of the table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "presentation/tables/maxima.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace {

constexpr std::string_view kTable = "STRFUN";

// The print from operation 1 to operation 3.
struct PrintState {
    std::int32_t handle = 0;
    std::int32_t pairs = 1;   // (Tz, response) pairs per row: 4 on the screen
};
PrintState print;

bool Full() { return PcPrint().full_table == 1; }

bool Begin() {
    std::int32_t orient = 2, destination = 1;
    DAGEIC("PRINT ORIENT", orient);   // read as every table does; it changes nothing here
    DAGEIC("PRINT DESTIN", destination);
    print.pairs = destination == 1 ? 4 : 1;
    std::vector<PtColumn> columns;
    for (std::int32_t p = 0; p < print.pairs; ++p) {
        columns.push_back({"Tz", "Zero upcrossing period specified", "F", 8, 3});
        columns.push_back({"Response", "Short term response as 4*sqrt(m0)", "E", 10, 3});
    }
    std::vector<std::string_view> titles = {"Short term Response"};
    if (!Full()) titles.push_back("Sorted maximum from the full prints");
    print.handle = PtStart({kTable, titles, columns});
    MaxListsStart(print.handle);
    if (!PtText(print.handle, std::vector<std::string>{" ", " "})) return false;
    return ShortTermBodyLine(print.handle);
}

// One record; false when the user stopped the print where the status is to tell it.
bool Record(std::int32_t number, bool& missing) {
    const bool full = Full();
    const std::int32_t handle = print.handle;
    std::string label(8, ' ');
    std::int32_t st = 0;
    EFRCLB(6, number, label, st);
    if (st != 0) return missing = true;
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 1;
    float par[1] = {0.0f};
    EFFUNC("GET", label, type, text, scale, npar, par, st);
    if (st != 0) return missing = true;   // reported by the environment library
    const std::string first = text[0].substr(0, std::min<std::size_t>(72, text[0].size()));
    // The response keeps the stamps of what it was made from: its values are those of the
    // objects as they were, said on its record line.
    const std::string note = RsStaleNote("FUN", label, "short term response " + std::to_string(number), "responses",
                                           "SHORT-TERM-RESPONSE");
    if (full) {
        const std::string line = "   Short Term Response number " + std::to_string(number) + ": " +
            (note.empty() ? first : pt::Trimmed(first) + note);
        if (!(note.empty() ? PtText(handle, line) : PtText(handle, pt::Wrapped(line, "   ")))) return false;
        if (!PtHeadings(handle)) return false;
    } else if (PTSTOP()) {
        return false;
    }
    std::vector<float> tz(kFunctionValues), response(kFunctionValues);
    std::int32_t stored = 0, ierr = 0;
    EFGFXY(label, stored, tz.data(), response.data(), ierr);
    if (ierr != 0) return true;
    // The pair count of the record, never more than the values stored with it.
    const std::int32_t n = std::clamp(static_cast<std::int32_t>(std::lround(par[0])), 0, stored);
    if (n == 0) return full ? PtText(handle, " ") : true;
    const std::int32_t rows = (n - 1) / print.pairs + 1;
    if (full) {
        int ps = 0;
        PTSKIP(handle, rows, 1, ps);
        if (PTSTOP()) return true;   // the status stays: nothing of the record was printed
        for (std::int32_t r = 0; r < rows; ++r) {
            const std::int32_t h = r * print.pairs;
            const std::int32_t k = std::min(print.pairs, n - h);
            for (std::int32_t j = 0; j < k; ++j) {
                PtPut(handle, 2 * j + 1, tz[static_cast<std::size_t>(h + j)]);
                PtPut(handle, 2 * j + 2, response[static_cast<std::size_t>(h + j)]);
            }
            if (!PtRow(handle)) return false;
        }
        return PtText(handle, " ");
    }
    for (std::int32_t t = 0; t < n; ++t) MAXRDW(number, first, response[static_cast<std::size_t>(t)], t + 1, -1.0f, n);
    return !PTSTOP();
}

}  // namespace

void PRISTR(std::int32_t operation, std::int32_t number, std::int32_t& status) {
    bool going = true, missing = false;
    switch (operation) {
    case 1: going = Begin(); break;
    case 2: going = Record(number, missing); break;
    case 3:
        if (!Full()) MAXPRT(print.handle, -1.0f);
        PtDelete(kTable);
        break;
    default: going = false; break;
    }
    if (!going) status = -1;
    else if (missing) status = 1;   // the response is not stored: said, the others print
}

}  // namespace quillane
