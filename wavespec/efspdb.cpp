// wavespec/efspdb.cpp: function values, scatter-diagram cells and directional-spectrum data
// in the model file's FUN, WST, DWC and DWF tables.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {

namespace {

// Operation code WriteReals gives DEDYAR in place of JPUT when the array already holds values.
inline constexpr std::int32_t kReplace = 5;

// Table and field number of one column. They may be used only while ok is true, which needs status
// 0 and a positive field number from the lookup.
struct Handle {
    std::int32_t table = 0, field = 0;
    bool ok = false;
};

// The name is blank-padded to 16 characters for DSFLID. The status starts at -1, so a call that
// leaves it alone counts as a failed lookup.
Handle Look(const char* name) {
    Handle h;
    std::int32_t kind = 0, status = -1;
    std::string key(name);
    key.resize(16, ' ');
    DSFLID(key, h.table, h.field, kind, status);
    h.ok = status == 0 && h.field > 0;
    return h;
}

// The handles, resolved again whenever the current directory changed.
struct Handles {
    std::int32_t unit = -1, dir = -1;
    Handle fun_nam, fun_frq, fun_amp, wst_nam, wst_hsi, wst_tzi, wst_prb, dwc_nam, dwc_dir,
        dwc_wfd, dwf_frq, dwf_dns;
};
// One cache shared by the whole file. H() returns a reference to it, so a later H() call under
// another directory changes what an earlier reference shows.
Handles handles;

// Compares the current unit and directory with those of the last lookup and resolves the fields
// again only on a difference. Failed lookups are kept too: a field that was not found stays not ok
// until the directory changes or the cache is reset.
const Handles& H() {
    std::int32_t unit = 0, dir = 0;
    DSDIRQ(unit, dir);
    if (unit != handles.unit || dir != handles.dir) {
        handles.unit = unit;
        handles.dir = dir;
        handles.fun_nam = Look("FUN.NAM");
        handles.fun_frq = Look("FUN.FRQ");
        handles.fun_amp = Look("FUN.AMP");
        handles.wst_nam = Look("WST.NAM");
        handles.wst_hsi = Look("WST.HSI");
        handles.wst_tzi = Look("WST.TZI");
        handles.wst_prb = Look("WST.PRB");
        handles.dwc_nam = Look("DWC.NAM");
        handles.dwc_dir = Look("DWC.DIR");
        handles.dwc_wfd = Look("DWC.WFD");
        handles.dwf_frq = Look("DWF.FRQ");
        handles.dwf_dns = Look("DWF.DNS");
    }
    return handles;
}

// Keys are exactly 8 characters: longer names are cut and shorter ones blank-padded, so "ABC" is
// searched with five trailing blanks. An unresolved key field gives -1, and callers take any
// negative result as not found.
std::int32_t Find(const Handle& key, std::string_view name) {
    if (!key.ok) return -1;
    std::string k(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    k.resize(8, ' ');
    std::int32_t ix = 0, rec = -1;
    DSFNDC(key.table, key.field, k, ix, rec);
    return rec;
}

std::int32_t Count(const Handle& f, std::int32_t rec) {
    std::int32_t n = 0;
    DSDYLN(f.table, rec, f.field, n);
    return std::max(n, 0);
}

// Reads at most `room` values of a real dynamic array; returns the number delivered.
std::int32_t ReadReals(const Handle& f, std::int32_t rec, std::int32_t room, float* values) {
    std::int32_t n = std::min(Count(f, rec), room);
    if (n <= 0) return 0;
    DEDYAR(JGET, f.table, rec, f.field, 1, n, values);
    return n;
}

// Puts n values into a real dynamic array, replacing what it held.
void WriteReals(const Handle& f, std::int32_t rec, std::int32_t n, const float* values) {
    // With nothing to put, the array is handed to DEDYRL; callers can therefore pass n = 0 to
    // clear a column.
    if (n <= 0) {
        DEDYRL(f.table, rec, f.field);
        return;
    }
    // A put only reads the values.
    std::int32_t m = n;
    // The operation depends on the present length: JPUT for an empty array, kReplace for one with
    // values.
    DEDYAR(Count(f, rec) == 0 ? JPUT : kReplace, f.table, rec, f.field, 1, m, const_cast<float*>(values));
}

void NoSpectrum(std::string_view name, const char* second) {
    MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
    std::string n(name);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    MSGFTX(n);
    MSGPUT(second);
    MSGUSE(2);
}

// The stored directions (degrees) and their DWF addresses of a DWC record.
void Directions(const Handles& h, std::int32_t rec, std::vector<float>& deg,
                std::vector<std::int32_t>& wfd) {
    // Capped at kSpectrumDirections, the same limit EFPDWS enforces before it appends.
    std::int32_t nd = std::min(Count(h.dwc_wfd, rec), kSpectrumDirections);
    wfd.assign(static_cast<std::size_t>(nd), 0);
    if (nd > 0) DEDYIA(JGET, h.dwc_wfd.table, rec, h.dwc_wfd.field, 1, nd, wfd.data());
    // The list is cut to nd as it stands after the fetch.
    wfd.resize(static_cast<std::size_t>(std::max(nd, 0)));
    std::vector<float> rad(static_cast<std::size_t>(kSpectrumDirections), 0.0f);
    const std::int32_t nr = ReadReals(h.dwc_dir, rec, kSpectrumDirections, rad.data());
    // Direction i belongs to address i, so both lists are cut to the shorter one: 5 directions
    // with 4 addresses leave 4 pairs.
    const std::int32_t n = std::min<std::int32_t>(nr, static_cast<std::int32_t>(wfd.size()));
    deg.resize(static_cast<std::size_t>(n));
    wfd.resize(static_cast<std::size_t>(n));
    // Directions are stored in radians, and 1.5708 becomes 90 degrees. The conversion rounds,
    // which is why Match compares with a tolerance.
    for (std::int32_t i = 0; i < n; ++i) deg[static_cast<std::size_t>(i)] = rad[static_cast<std::size_t>(i)] * 57.295776f;
}

// Returns the first stored direction within tol, or -1. The difference is not wrapped, so 0 and
// 360 count as different directions.
std::int32_t Match(const std::vector<float>& deg, float dir, float tol) {
    for (std::size_t i = 0; i < deg.size(); ++i)
        if (std::fabs(deg[i] - dir) <= tol) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

void WavespecDbResetForTests() { handles = Handles{}; }

// Both x and y need room for kFunctionValues values, whatever n turns out to be. n counts the
// frequencies; a record without any gives n = 0 with ierr = 0.
void EFGFXY(std::string_view name, std::int32_t& n, float* x, float* y, std::int32_t& ierr) {
    const Handles& h = H();
    n = 0;
    const std::int32_t rec = Find(h.fun_nam, name);
    if (rec < 0 || !h.fun_frq.ok || !h.fun_amp.ok) {
        ierr = -1;
        return;
    }
    ierr = 0;
    n = ReadReals(h.fun_frq, rec, kFunctionValues, x);
    ReadReals(h.fun_amp, rec, kFunctionValues, y);
}

// Only changes an existing function: an unknown name gives ierr = -1 and no record is created.
void EFPFXY(std::string_view name, std::int32_t n, const float* x, const float* y,
            std::int32_t& ierr) {
    const std::int32_t rec = Find(H().fun_nam, name);
    if (rec < 0) {
        ierr = -1;
        return;
    }
    EfPutFxyAt(rec, n, x, y, ierr);
}

// Takes the record number as given, for callers that already have it, and does not check it.
void EfPutFxyAt(std::int32_t rec, std::int32_t n, const float* x, const float* y, std::int32_t& ierr) {
    const Handles& h = H();
    if (!h.fun_frq.ok || !h.fun_amp.ok) {
        ierr = -1;
        return;
    }
    ierr = 0;
    WriteReals(h.fun_frq, rec, n, x);
    WriteReals(h.fun_amp, rec, n, y);
}

// Turns the stored list of cells into a table in two passes: the first collects the distinct Hs
// and Tz values, the second, after both axes are sorted, puts each probability in its place.
// Places without a stored cell are not written, so the caller must set prb beforehand.
void EFGSCT(std::string_view name, std::int32_t ld, float tolhs, float toltz, std::int32_t& nhs,
            std::span<float> hs, std::int32_t& ntz, std::span<float> tz, float* prb,
            std::int32_t& ierr) {
    nhs = 0;
    ntz = 0;
    ierr = 0;
    const Handles& h = H();
    const std::int32_t rec = Find(h.wst_nam, name);
    if (rec < 0 || !h.wst_hsi.ok) {
        ierr = -1;
        return;
    }
    std::vector<float> cell_tz(kScatterCells), cell_hs(kScatterCells), cell_p(kScatterCells);
    const std::int32_t nt = ReadReals(h.wst_tzi, rec, kScatterCells, cell_tz.data());
    const std::int32_t nh = ReadReals(h.wst_hsi, rec, kScatterCells, cell_hs.data());
    const std::int32_t np = ReadReals(h.wst_prb, rec, kScatterCells, cell_p.data());
    // A cell is one index in all three arrays, so the shortest array sets the number of cells.
    const std::int32_t cells = std::min({nt, nh, np});
    // Hs runs along the leading dimension of prb, so more than ld values would spill into the next
    // Tz column. With room for 12 and ld = 10, 10 are kept.
    const std::int32_t room_hs = std::min<std::int32_t>(static_cast<std::int32_t>(hs.size()), std::max(ld, 0));
    const std::int32_t room_tz = static_cast<std::int32_t>(tz.size());
    bool overflow = false;
    for (std::int32_t c = 0; c < cells; ++c) {
        // The first value met stands for all later ones within tol of it. With tol 0.1 the values
        // 2.0, 2.08 and 2.15 give the axis 2.0 and 2.15.
        auto within = [](float v, const float* list, std::int32_t n, float tol) {
            for (std::int32_t i = 0; i < n; ++i)
                if (std::fabs(v - list[i]) <= tol) return i;
            return -1;
        };
        const float hv = cell_hs[static_cast<std::size_t>(c)], tv = cell_tz[static_cast<std::size_t>(c)];
        if (within(hv, hs.data(), nhs, tolhs) < 0) {
            if (nhs < room_hs) hs[static_cast<std::size_t>(nhs++)] = hv;
            else overflow = true;
        }
        if (within(tv, tz.data(), ntz, toltz) < 0) {
            if (ntz < room_tz) tz[static_cast<std::size_t>(ntz++)] = tv;
            else overflow = true;
        }
    }
    // EFSRT1 must have somewhere to put its permutation, which is not used here. The size covers
    // the longer axis and the extra element keeps it from being empty.
    std::vector<int> perm(static_cast<std::size_t>(std::max(nhs, ntz)) + 1);
    EFSRT1(1, nhs, hs.data(), perm.data());
    EFSRT1(1, ntz, tz.data(), perm.data());
    for (std::int32_t c = 0; c < cells; ++c) {
        std::int32_t i = -1, j = -1;
        // The axis is ascending by now, so a cell within tolerance of two values goes to the
        // lower: 2.08 lands on 2.0, not on 2.15.
        for (std::int32_t k = 0; k < nhs && i < 0; ++k)
            if (std::fabs(hs[static_cast<std::size_t>(k)] - cell_hs[static_cast<std::size_t>(c)]) <= tolhs) i = k;
        for (std::int32_t k = 0; k < ntz && j < 0; ++k)
            if (std::fabs(tz[static_cast<std::size_t>(k)] - cell_tz[static_cast<std::size_t>(c)]) <= toltz) j = k;
        // Hs varies fastest: with ld = 10, i = 2 and j = 3 give element 32. A cell whose Hs or Tz
        // was dropped for lack of room has i or j at -1 and is skipped; if two cells share a
        // place, the later one stays.
        if (i >= 0 && j >= 0) prb[static_cast<std::size_t>(j) * static_cast<std::size_t>(ld) + static_cast<std::size_t>(i)] = cell_p[static_cast<std::size_t>(c)];
    }
    // The axes and table hold the values that did fit even when ierr is -2.
    if (overflow) {
        MSGPUT("Scatter diagram $$$$$$$$ has more Hs or Tz values than the room given:");
        std::string n(name);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        MSGFTX(n);
        MSGPUT("Hs values kept: $$$$$  Tz values kept: $$$$$");
        MSGFIN(nhs);
        MSGFIN(ntz);
        MSGUSE(2);
        ierr = -2;
    }
}

// A direction already stored keeps its DWF record and has the contents replaced; a new one gets a
// new DWF record, whose number is appended to the DWC record.
void EFPDWS(std::string_view name, std::int32_t n, float dir, const float* f, const float* d,
            std::int32_t& ierr) {
    ierr = 0;
    // Preset to 0.005 degree; Match uses what the variable holds after DAGERC.
    float tol = 0.005f;
    DAGERC("TOLER DIR DEG", tol);
    const Handles& h = H();
    const std::int32_t rec = Find(h.dwc_nam, name);
    if (rec < 0 || !h.dwc_dir.ok || !h.dwc_wfd.ok || !h.dwf_frq.ok || !h.dwf_dns.ok) {
        NoSpectrum(name, "No Directional wave spectrum data stored");
        ierr = -1;
        return;
    }
    std::vector<float> deg;
    std::vector<std::int32_t> wfd;
    Directions(h, rec, deg, wfd);
    const std::int32_t at = Match(deg, dir, tol);
    std::int32_t data = -1;
    if (at >= 0) {
        data = wfd[static_cast<std::size_t>(at)];
    } else {
        if (Count(h.dwc_wfd, rec) >= kSpectrumDirections) {
            MSGPUT("Directional wave spectrum $$$$$$$$ already holds 360 directions.");
            std::string nm(name);
            while (!nm.empty() && nm.back() == ' ') nm.pop_back();
            MSGFTX(nm);
            MSGPUT("Direction not stored:");
            MSGARE(1, dir);
            MSGUSE(2);
            ierr = -2;
            return;
        }
        std::int32_t st = 0;
        // The DWF record is created before the DWC record is touched, so a failure here leaves the
        // list of directions as it was.
        DSNEWF(h.dwf_frq.table, data, st);
        if (st != 0) {
            ierr = st;
            return;
        }
        float rad = dir * 0.017453292f;
        std::int32_t one = 1;
        // Direction and address are appended as a pair, because Directions joins them by index.
        DEDYAR(JAPP, h.dwc_dir.table, rec, h.dwc_dir.field, 1, one, &rad);
        one = 1;
        DEDYIA(JAPP, h.dwc_wfd.table, rec, h.dwc_wfd.field, 1, one, &data);
    }
    WriteReals(h.dwf_frq, data, n, f);
    WriteReals(h.dwf_dns, data, n, d);
}

// A missing spectrum is an error with a message, but a direction that is not stored only gives n =
// 0 with ierr = 0.
void EFGDWS(std::string_view name, float dir, std::int32_t& n, std::span<float> f,
            std::span<float> d, std::int32_t& ierr) {
    ierr = 0;
    n = 0;
    float tol = 0.005f;
    DAGERC("TOLER DIR DEG", tol);
    const Handles& h = H();
    const std::int32_t rec = Find(h.dwc_nam, name);
    if (rec < 0 || !h.dwc_dir.ok || !h.dwc_wfd.ok || !h.dwf_frq.ok || !h.dwf_dns.ok) {
        NoSpectrum(name, "No Directional wave spectrum data fetched");
        ierr = -1;
        return;
    }
    std::vector<float> deg;
    std::vector<std::int32_t> wfd;
    Directions(h, rec, deg, wfd);
    const std::int32_t at = Match(deg, dir, tol);
    if (at < 0) return;
    const std::int32_t data = wfd[static_cast<std::size_t>(at)];
    // One limit for both reads, so that neither span is overrun.
    const std::int32_t room = static_cast<std::int32_t>(std::min(f.size(), d.size()));
    n = ReadReals(h.dwf_frq, data, room, f.data());
    ReadReals(h.dwf_dns, data, room, d.data());
}

}  // namespace quillane
