// statistics/spectra/spcommon.cpp: the directory bracket, dialog reads, the settings grid, the
// work area and the spectral values of a table, shared by the create and change routines.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "statistics/spectra/spint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"

namespace quillane::spc {
namespace {

// Supports one spectrum at a time: a routine opens a CommonData bracket, reads its dialog items,
// and hands the bracket's entered() number to SettingsGrid, which fills the grid in the shared
// work area. Evaluation then fills the ordinates beside that grid, and storing reads both arrays.
// There is one such area for the program, so a spectrum has to be stored before the next one is
// evaluated over it.
Work work;

// Settings arrays hold one frequency range per directory.
constexpr std::int32_t kDirectories = 50;

}  // namespace

CommonData::CommonData() {
    PCDIRG(entered_);
    std::int32_t st = 0;
    if (entered_ > 0) PCDIRS(kCommonData, st);
}

// Runs on every return path of the routine holding the bracket, so early refusals also restore the
// directory.
CommonData::~CommonData() {
    std::int32_t st = 0;
    if (entered_ > 0) PCDIRS(entered_, st);
}

bool ReadText(std::string_view key, std::size_t length, std::string& text) {
    // The text goes in already sized to the item's length in blanks, and is padded again after the
    // read so that callers can rely on exactly that length.
    text.assign(length, ' ');
    std::int32_t st = 0;
    XSGTXT(key, text, st);
    // A text cut to its length (-4) is the dialog's own length limit, not a failure.
    if (st != 0 && st != -4) return false;
    text = Padded(text, length);
    return true;
}

bool ReadReal(std::string_view key, float& value) {
    std::int32_t st = 0;
    XSGREA(key, value, st);
    return st == 0;
}

std::string_view Trim(std::string_view text) {
    // Only trailing blanks go; leading ones stay. The result is a view into the caller's text,
    // which must outlive it.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string Padded(std::string_view text, std::size_t length) {
    std::string t(text.substr(0, std::min(text.size(), length)));
    t.resize(length, ' ');
    return t;
}

bool SettingsGrid(std::int32_t directory, float* w) {
    if (directory < 1 || directory > kDirectories) {
        MSGPUT("Wave spectrum not created: no frequency range for directory");
        MSGAIN(1, directory);
        MSGPUT("(LOWER FREQ and UPPER FREQ hold directories 1 to 50)");
        MSGUSE(2);
        return false;
    }
    std::array<float, kDirectories> low{}, high{};
    std::int32_t nl = kDirectories, nh = kDirectories, sl = 0, sh = 0;
    DAGERA("LOWER FREQ", kDirectories, 1, nl, low.data(), sl);
    DAGERA("UPPER FREQ", kDirectories, 1, nh, high.data(), sh);
    // The counts go in as the array capacity and are then compared with the directory number:
    // directory 3 needs at least 3 elements in both settings and uses index 2.
    if (sl < 0 || sh < 0 || nl < directory || nh < directory) {
        MSGPUT("Wave spectrum not created: LOWER FREQ or UPPER FREQ has no element");
        MSGAIN(1, directory);
        MSGUSE(2);
        return false;
    }
    // EFLINS takes the end value before the start value, so the upper frequency comes first.
    EFLINS(high[directory - 1], low[directory - 1], w, kSpectrumPoints);
    return true;
}

Work& WorkArea() { return work; }

void FixedLines(std::string* text) {
    text[1] = Padded(kLine2, 72);
    text[2] = Padded(kLine3, 72);
}

void NameUsed(std::string_view name) {
    MSGPUT("Cannot create wave spectrum $$$$$$$$");
    MSGFTX(Trim(name));
    MSGPUT("The name has already been used.");
    MSGUSE(2);
}

void NotStored(std::string_view name, std::string_view what) {
    MSGPUT("Wave spectrum $$$$$$$$ not stored:");
    MSGFTX(Trim(name));
    MSGATX(1, what);
    MSGUSE(2);
}

// The count is a double because a caller may pass an estimate too large for a 32-bit integer; the
// message caps it at 2.0e9 before converting.
bool RoomForSpectra(double n) {
    std::int32_t st = 0, stored = 0;
    // A record of the table is at most one spectrum: while the records leave room, the spectra
    // need not be counted (which reads every record, at every creation).
    std::int32_t idtab = 0, idfld = 0, kind = 0, records = 0;
    DSFLID("FUN.NAM", idtab, idfld, kind, st);
    if (st == 0) {
        DSNREC(idtab, records);
        // With 9000 records, up to 999 new spectra pass here; 1000 goes on to the exact count.
        if (n <= kMostSpectra - records) return true;
    }
    st = 0;
    TLOPEN(8, st);
    if (st != 0) return false;
    EFFLNA("FUN.NAM", "WAV-SPC", kMostSpectra, stored, nullptr, 1);
    const std::int32_t room = kMostSpectra - std::min(stored, kMostSpectra);
    if (n <= room) return true;
    MSGPUT("Too many spectra:");
    MSGAIN(1, static_cast<std::int32_t>(std::min(n, 2.0e9)));
    MSGATX(1, "asked for, more than the limit of");
    MSGAIN(1, kMostSpectra);
    MSGATX(1, "wave spectra");
    if (stored > 0) MSGATX(1, "(" + std::to_string(stored) + " stored, room for " + std::to_string(room) + ")");
    MSGATX(0, ". Nothing is stored.");
    MSGUSE(2);
    return false;
}

void TableValues(std::int32_t m, const float* w, const float* s, float& hs, float& tz) {
    std::vector<float> grid(kSpectrumPoints), unit(kSpectrumPoints, 1.0f), r(kSpectrumPoints);
    // Needs m of at least 1, since both end frequencies are read from the table.
    EFLINS(w[m - 1], w[0], grid.data(), kSpectrumPoints);
    RESSPC(m, w, s, kSpectrumPoints, grid.data(), unit.data(), r.data());
    for (float& v : r) v = std::sqrt(v);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, eps = 0;
    hs = 0.0f;
    tz = 0.0f;
    SPCINT(kSpectrumPoints, grid.data(), grid.data(), r.data(), m0, m1, m2, m4, hs, tz, eps);
    // A zero-width table has no moments.
    if (!(m0 > 0.0f) || !(m2 > 0.0f)) {
        hs = 0.0f;
        tz = 0.0f;
    }
}

}  // namespace quillane::spc
