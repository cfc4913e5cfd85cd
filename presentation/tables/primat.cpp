// presentation/tables/primat.cpp: the matrix table "PRIMAT" (PRIMAT: a 6 x 6 block of a body's
// or coupling's matrix at one frequency, or one element at every stored frequency) and the
// table "RSPFUN" of response spectrum statistics (PRIRSP: one row per spectrum or cross
// spectrum).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using pt::Trimmed;

// Both the start and the deletion of the table in PRIMAT use this name, so the two always speak of
// the same table.
constexpr std::string_view kMatrixTable = "PRIMAT";
// Room in the list that RSMACF fills; the count that comes back is clamped to it before the rows
// are printed.
constexpr std::int32_t kFrequencies = 1001;
constexpr std::int32_t kBlock = 6;
// Frequencies from 0 up to this are taken as zero, which has no finite period or wave length to
// work out.
constexpr float kZeroFrequency = 1.0e-6f;

// Gives exactly n characters: longer text is cut, shorter text is filled with blanks.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

// A coupling is known by a point as its third character, so "AB.CD" is one and "AB" is not; the
// size test keeps body[2] in range.
bool Coupling(std::string_view body) { return body.size() > 2 && body[2] == '.'; }

// The titles of the matrix table.
std::vector<std::string> MatrixTitles(std::string_view body, bool full, std::string_view kind,
                                      std::string_view text, std::int32_t element) {
    std::vector<std::string> titles = {"Print of matrix: " + std::string(kind)};
    // A blank description adds no title line; a longer one is cut to 44 characters.
    if (!Trimmed(text).empty()) titles.push_back(Trimmed(text).substr(0, 44));
    const std::string qualifier = Trimmed(body);
    if (full) {
        if (!qualifier.empty())
            titles.push_back((Coupling(body) ? "Coupling identification: " : "Current body: ") + std::string(body));
        return titles;
    }
    std::string line = "Element number: " + std::to_string(element);
    // The fixed text takes 16 characters, so element 8 gives 17 and is filled to 18. With a body
    // named it is filled to 20, and a number that already reaches 20, such as 1296, gets a single
    // blank instead.
    if (line.size() < 18) line.resize(18, ' ');
    if (!qualifier.empty()) {
        if (line.size() < 20) line.resize(20, ' ');
        else line += ' ';
        line += (Coupling(body) ? "for coupling: " : "for body ") + std::string(body);
    }
    titles.push_back(line);
    return titles;
}

// The start of the block of the full matrix (r0 or c0): the typed start less one when the
// block option is on, clamped to 0..n - 6.
std::int32_t BlockStart(std::int32_t typed, std::int32_t n) {
    if (PcPrint().matrix_block != 1) return 0;
    // With n = 12 a typed start of 9 becomes min(8, 6) = 6, so rows 7 to 12 are shown and the
    // block never runs past the matrix. The inner max keeps the upper bound at 0 when n is below
    // 6, as clamp needs bounds in order.
    return std::clamp(typed - 1, 0, std::max(n - kBlock, 0));
}

// The free lines, headings and empty row ahead of the rows; false on a stop.
bool MatrixHead(std::int32_t handle, bool full, std::string_view kind, float frequency) {
    if (!PtText(handle, std::vector<std::string>{" ", " "})) return false;
    const std::string_view k3 = kind.substr(0, std::min<std::size_t>(3, kind.size()));
    // The full matrix names its frequency here, except for kinds beginning with BOD or RES; a
    // single element has its frequencies in the first column instead.
    if (full && k3 != "BOD" && k3 != "RES") {
        std::string number(7, ' ');
        std::int32_t length = 0;
        RTOTXT(frequency, "Right", "(F7.3)", 0, number, 7, length);
        if (!PtText(handle, "Matrix given for frequency: " + Padded(number, 7))) return false;
        if (!PtText(handle, " ")) return false;
    }
    if (!PtHeadings(handle)) return false;
    return PtRow(handle);
}

// The table's body (the full matrix read already); false on a stop.
bool MatrixRows(std::int32_t handle, std::string_view body, bool full, std::string_view kind, std::int32_t n,
                std::int32_t r0, std::int32_t c0, std::int32_t i, std::int32_t j, float depth, std::vector<float>& matrix) {
    // Row and column count from 1 and the matrix lies column by column: with n = 6, row 2 of
    // column 3 is at 2 * 6 + 1 = 13. The lambda refers to the caller's buffer, so after each read
    // in the loop below it sees the new values.
    const auto at = [&](std::int32_t row, std::int32_t column) {
        return matrix[static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(n) +
                      static_cast<std::size_t>(row - 1)];
    };
    std::int32_t rows = n, columns = n, st = 0;
    if (full) {
        for (std::int32_t r = 1; r <= std::min(kBlock, n); ++r) {
            PtPut(handle, 1, r0 + r);
            for (std::int32_t c = 1; c <= std::min(kBlock, n); ++c) PtPut(handle, c + 1, at(r0 + r, c0 + c));
            if (!PtRow(handle)) return false;
        }
        return true;
    }
    std::vector<float> frequencies(kFrequencies);
    std::int32_t count = kFrequencies;
    RSMACF(body, kind, count, frequencies.data(), st);
    // A list of frequencies that can't be read leaves the table without rows but isn't a stop:
    // true lets PRIMAT close the table and report status 0.
    if (st != 0) return true;
    for (std::int32_t k = 0; k < std::clamp(count, 0, kFrequencies); ++k) {
        const float w = frequencies[static_cast<std::size_t>(k)];
        float period = 0.0f, length = 0.0f;
        if (w >= 0.0f && w < kZeroFrequency) {
            // Zero frequency shows -1 in both columns, while a negative frequency passes both
            // branches and shows 0.
            period = length = -1.0f;
        } else if (w > 0.0f) {
            period = ABSVAL(2, w, depth);
            length = ABSVAL(3, w, depth);
        }
        // The extents go in as n for each frequency, whatever an earlier read may have left in
        // them.
        rows = columns = n;
        // The whole matrix is read for each frequency although one element is printed, so the
        // buffer must hold n * n values here too.
        RSMADG(body, kind, w, rows, columns, matrix.data(), st);
        if (st != 0) return true;   // reported by the access routine: the rows end here
        PtPut(handle, 1, w);
        PtPut(handle, 2, at(i, j));
        PtPut(handle, 3, period);
        PtPut(handle, 4, length);
        if (!PtRow(handle)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- response spectra

struct SpectrumPrint {
    std::int32_t handle = 0;
    std::int32_t orient = 2;
};
// Kept between the calls of PRIRSP: SpectraBegin sets it and each SpectraRow prints with it, so
// the start must come before the rows and only one such table can be under way at a time.
SpectrumPrint spectra;

bool SpectraBegin(std::int32_t kind) {
    // Set before the setting is read, so that the orientation of an earlier table is not carried
    // over.
    spectra.orient = 2;
    DAGEIC("PRINT ORIENT", spectra.orient);
    const bool cross = kind == 2;
    const std::string_view titles[] = {cross ? "Response Cross Spectra" : "Response Spectra"};
    std::vector<PtColumn> columns = {
        {"Number", cross ? "Response Cross spectrum number" : "Response spectrum number", "I", 6, 0}};
    // The columns must stand in the order in which SpectraRow fills them: 2 to 5 for a cross
    // spectrum, 2 to 7 for a spectrum, and the description, if wanted, right after.
    if (cross) {
        columns.insert(columns.end(), {{"CoVariance", "Covariance of the response variables", "E", 10, 3},
                                       {"CorCoeff", "Correlation coeffient", "E", 10, 3},
                                       {"Moment01", "Zero spectrum moment for the first variable", "E", 10, 3},
                                       {"Moment02", "Zero spectrum moment for the second variable", "E", 10, 3}});
    } else {
        columns.insert(columns.end(), {{"Response", "Significant response", "E", 10, 3},
                                       {"RespTz", "Zero upcrossing period for the response spectrum", "F", 7, 3},
                                       {"Moment0", "Zero spectrum moment", "E", 10, 3},
                                       {"Moment1", "First spectrum moment", "E", 10, 3},
                                       {"Moment2", "Second spectrum moment", "E", 10, 3},
                                       {"Moment4", "Fourth spectrum moment", "E", 10, 3}});
    }
    // Only orientation 1 has the description column; SpectraRow tests the same value and cuts the
    // text to the same 50 characters.
    if (spectra.orient == 1)
        columns.push_back({"Description", cross ? "Description of the cross spectrum" : "Description of the response spectrum",
                           "A", 50, 0});
    spectra.handle = PtStart({"RSPFUN", titles, columns});
    if (!PtNomenclature(spectra.handle)) return false;
    if (!PtText(spectra.handle, std::vector<std::string>{" ", " "})) return false;
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0) {
        std::string body(8, ' ');
        DAGETC("BODY NAME", body);
        if (!PtText(spectra.handle, std::vector<std::string>{"Current body: " + Trimmed(body), " "})) return false;
    }
    return PtHeadings(spectra.handle);
}

// One spectrum's row; false on a stop. missing: the spectrum of the number is not stored (said).
bool SpectraRow(std::int32_t kind, std::int32_t number, bool& missing) {
    PtNoPageHeadings();
    std::string label(8, ' ');
    std::int32_t st = 0;
    EFRCLB(kind == 2 ? 4 : 5, number, label, st);
    // The assignment also yields the return value true: a missing spectrum is no stop, so PRIRSP
    // reports 1 rather than -1 and no row is written.
    if (st != 0) return missing = true;
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 9;
    std::array<float, 10> par{};
    EFFUNC("GET", label, type, text, scale, npar, par.data(), st);
    if (st != 0) return missing = true;   // reported by the environment library
    const std::int32_t handle = spectra.handle;
    PtPut(handle, 1, number);
    std::int32_t column = 2;
    if (kind != 2) {
        const float m0 = par[1];
        // The significant response is four times the root of the zero moment: 0.25 gives 2.0. A
        // zero, tiny or negative moment gives 0, which also keeps the root from a negative
        // argument.
        PtPut(handle, column++, m0 > 1.0e-30f ? 4.0f * std::sqrt(m0) : 0.0f);
        PtPut(handle, column++, par[6]);
    }
    // The same four parameters serve both kinds: moments 0, 1, 2 and 4 of a spectrum, or
    // covariance, correlation coefficient and the two zero moments of a cross spectrum. The
    // running column number takes up the two extra columns of a spectrum.
    for (std::size_t p = 1; p <= 4; ++p) PtPut(handle, column++, par[p]);
    if (spectra.orient == 1) PtPut(handle, column, std::string_view(text[0]).substr(0, 50));
    // A spectrum keeps the stamps of what it was made from: its moments are those of the objects
    // as they were, said under its row.
    const std::string noun =
        std::string(kind == 2 ? "response co spectrum " : "response spectrum ") + std::to_string(number);
    const std::string note =
        RsStaleNote("FUN", label, noun, "moments", kind == 2 ? "RESPONSE-CO-SPECTRUM" : "RESPONSE-SPECTRUM");
    if (!PtRow(handle)) return false;
    if (note.empty()) return true;
    std::string line = "   " + noun + note;
    // The noun starts after three blanks, so this makes its first letter a capital: "   response
    // spectrum 3" becomes "   Response spectrum 3".
    line[3] = 'R';
    return PtText(handle, pt::Wrapped(line, "   "));
}

}  // namespace

void PRIMAT(std::string_view body, bool full, std::string_view kind, float frequency,
            std::int32_t element, std::int32_t& status) {
    // Failure is assumed from the start, so each early return reports -1; only a table printed to
    // its end without a stop sets 0.
    status = -1;
    const std::int32_t n = RsImport().modes;
    // At least one element is allotted, so a mode count of zero or less gives neither an empty
    // buffer nor a huge size.
    std::vector<float> matrix(static_cast<std::size_t>(std::max(n, 1)) * static_cast<std::size_t>(std::max(n, 1)));
    std::string text[2] = {std::string(72, ' '), std::string(72, ' ')};
    float parameters[8] = {};
    std::int32_t count = 8, st = 0;
    RSMACC("GET", body, kind, text, count, parameters, st);
    if (st != 0) return;   // reported by the access routine
    std::int32_t i = 0, j = 0;
    // The element number is turned into its row i and column j before the table starts, so a
    // number outside the matrix leaves no half-made table behind.
    if (!full && !RsElementOf(n, element, i, j)) {
        MSGPUT("Element code");
        MSGAIN(1, element);
        MSGATX(1, "names no element of a matrix of");
        MSGAIN(1, n);
        MSGATX(1, "modes:");
        MSGPUT("it is not printed");
        MSGUSE(1);
        return;
    }
    if (full) {
        // A frequency the body's matrix is not stored for is refused before the table starts.
        std::int32_t rows = n, columns = n;
        RSMADG(body, kind, frequency, rows, columns, matrix.data(), st);
        if (st != 0) return;   // reported by the access routine
    }
    const PcPrintOptions& o = PcPrint();
    const std::int32_t r0 = BlockStart(o.block_row, n), c0 = BlockStart(o.block_column, n);

    std::vector<std::string> headings, descriptions;
    std::vector<PtColumn> columns;
    if (full) {
        headings.reserve(kBlock);
        descriptions.reserve(kBlock);
        columns.push_back({"Row", "Element row number", "I", 3, 0});
        for (std::int32_t c = 1; c <= std::min(kBlock, n); ++c) {
            headings.push_back("Col-" + std::to_string(c0 + c));
            descriptions.push_back("Column number " + std::to_string(c0 + c));
        }
        // A second loop, run once both lists have stopped growing: the columns refer to the
        // strings' text, so the strings must stay in place until the table is started.
        for (std::size_t c = 0; c < headings.size(); ++c) columns.push_back({headings[c], descriptions[c], "E", 10, 3});
    } else {
        columns = {{"Frequency", "Angular frequency", "F", 10, 3},
                   {"Value", "Element value", "E", 10, 3},
                   {"Period", "Wave period", "E", 10, 3},
                   {"WaveLen", "Wave length", "E", 10, 3}};
    }
    const std::string name = Padded(Trimmed(kind), 8);
    const std::vector<std::string> title_lines = MatrixTitles(body, full, name, text[0], element);
    // These are views into title_lines, which must therefore outlive the start of the table.
    const std::vector<std::string_view> titles(title_lines.begin(), title_lines.end());
    const std::int32_t handle = PtStart({kMatrixTable, titles, columns});
    // The chain ends at the first stop, and the deletion below it runs either way. The first
    // stored parameter goes along as the water depth for the wave period and length.
    const bool done = MatrixHead(handle, full, kind, frequency) &&
                      MatrixRows(handle, body, full, kind, n, r0, c0, i, j, parameters[0], matrix) &&
                      PtText(handle, " ");
    PtDelete(kMatrixTable);
    if (done) status = 0;
}

// One table takes several calls: operation 1 starts it, 2 adds the row of one number and 3 deletes
// it. The status becomes -1 on a stop or an unknown operation and 1 for a missing spectrum;
// otherwise it is left as the caller set it.
void PRIRSP(std::int32_t operation, std::int32_t kind, std::int32_t number, std::int32_t& status) {
    bool going = true, missing = false;
    switch (operation) {
    case 1: going = SpectraBegin(kind); break;
    case 2: going = SpectraRow(kind, number, missing); break;
    case 3: PtDelete("RSPFUN"); break;
    default: going = false; break;
    }
    if (!going) status = -1;
    else if (missing) status = 1;
}

}  // namespace quillane
