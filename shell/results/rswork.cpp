// shell/results/rswork.cpp: workability analyses: per analysis the directions, scatter
// diagrams and occurrences, and per response variable its allowable level and values.
#include <algorithm>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"

namespace quillane {
namespace {

using rs::FieldSet;

// The eight $ signs are the place of the name, which Say fills in after the lines have been put.
constexpr std::string_view kNamed = "Workability analysis named $$$$$$$$ does not exist";

// 0 WAC.NAM, 1 WAC.TXT, 2 WAC.DIR, 3 WAC.SCA, 4 WAC.OCC, 5 WAC.RVA, 6 WAC.RMS, 7 WAC.WAD,
// 8 WAD.WAM.
FieldSet& Fields(int which) {
    // One set for each of the four routines below, so each keeps its own handles and resolves them
    // itself. The position of a name in its list is the number used in h[...], so the four lists
    // must stay alike and new names belong at the end.
    static FieldSet f[4] = {
        {"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD", "WAD.WAM"},
        {"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD", "WAD.WAM"},
        {"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD", "WAD.WAM"},
        {"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD", "WAD.WAM"}};
    return f[which];
}

// Position (from 1) of the response variable among the stored ones (compared on 8
// characters), 0 when absent; n receives the number of data addresses.
std::int32_t FindVariable(const FieldSet& h, std::int32_t rec, std::string_view variable,
                          std::int32_t& n) {
    rs::Scratch& w = rs::Work();
    // Leaves the data addresses in the shared work area, where RSWADG and RSWADP pick up entry i -
    // 1 straight after the call.
    n = rs::ReadInts(h[7], rec, rs::kMaxList, w.address.data());
    if (n < 1) return 0;
    std::vector<std::string> names(static_cast<std::size_t>(n), std::string(80, ' '));
    std::int32_t got = n;
    DEDYAC(JGET, h.Table(5), rec, h.Field(5), 1, got, names.data());
    const std::string want = rs::KeyText(variable);
    // The bound is the shorter of the two lists, so a position returned here has both a name and
    // an address.
    for (std::int32_t i = 0; i < std::min(got, n); ++i)
        if (rs::KeyText(names[static_cast<std::size_t>(i)]) == want) return i + 1;
    return 0;
}

// Like rs::WriteReals for texts, except that with no texts it returns before touching the stored
// array.
void WriteTexts(const rs::Handle& f, std::int32_t rec, std::int32_t n, std::string* texts) {
    if (n < 1) return;
    const std::int32_t op = rs::StoredLength(f, rec) > 0 ? rs::kReplace : JPUT;
    DEDYAC(op, f.table, rec, f.field, 1, n, texts);
}

}  // namespace

// PUT stores the control data and creates the analysis if it is new; other modes read it. On
// reading, count comes in as the room in the arrays and goes out as the number of occurrences
// read.
void RSWACC(std::string_view mode, std::string_view name, std::string& text, std::int32_t& count,
            float* directions, std::string* scatter, float* occurrences, std::int32_t& status) {
    status = 0;
    FieldSet& h = Fields(0);
    h.Resolve();
    const bool put = rs::ModeIs(mode, "PUT");
    std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0 && put) rec = rs::CreateNamed(h[0], name);
    if (rec < 0) {
        if (!put) rs::Say({kNamed, "No workability analysis control data returned"}, name);
        status = -1;
        return;
    }
    const std::int32_t table = h.Table(0);
    std::int32_t k = static_cast<std::int32_t>(text.size());
    if (put) {
        const std::int32_t n = std::max(count, 0);
        // The caller's own array is turned into radians for storing and back into degrees
        // afterwards, so both calls must stay around the write. The values returned may differ by
        // rounding.
        SCALEV(n, rs::kDegToRad, directions, 1);
        DSXC1(JPUT, table, rec, h.Field(1), text, k);
        rs::WriteReals(h[2], rec, n, directions);
        SCALEV(n, rs::kRadToDeg, directions, 1);
        WriteTexts(h[3], rec, n, scatter);
        rs::WriteReals(h[4], rec, n, occurrences);
        count = n;
        return;
    }
    DSXC1(JGET, table, rec, h.Field(1), text, k);
    const std::int32_t nd = rs::ReadReals(h[2], rec, count, directions);
    SCALEV(nd, rs::kRadToDeg, directions, 1);
    // The room is passed in a separate variable, so count still holds the capacity when the
    // occurrences are read below.
    if (count > 0) {
        std::int32_t ns = count;
        DEDYAC(JGET, h.Table(3), rec, h.Field(3), 1, ns, scatter);
    }
    count = rs::ReadReals(h[4], rec, count, occurrences);
}

// Lists the response variables of an analysis, at most count of them. Without room it returns a
// count of 0 and does not treat that as an error.
void RSWACR(std::string_view name, std::int32_t& count, std::string* variables, std::int32_t& status) {
    status = 0;
    FieldSet& h = Fields(1);
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        rs::Say({kNamed}, name);
        status = -1;
        return;
    }
    if (count < 1) {
        count = 0;
        return;
    }
    std::int32_t n = count;
    DEDYAC(JGET, h.Table(5), rec, h.Field(5), 1, n, variables);
    count = std::clamp(n, 0, count);
}

void RSWADG(std::string_view name, std::string_view variable, float& allowable, std::int32_t& count,
            float* values, std::int32_t& status) {
    status = 0;
    FieldSet& h = Fields(2);
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        rs::Say({kNamed, "No workability analysis data returned"}, name);
        count = 0;
        status = -1;
        return;
    }
    std::int32_t n = 0;
    const std::int32_t i = FindVariable(h, rec, variable, n);
    if (i == 0) {
        // Put together here and not through Say, which fills in just one name. The two names must
        // follow in the order of their places in the text.
        MSGPUT("Workability analysis named $$$$$$$$ for response");
        MSGPUT("variable $$$$$$$$ does not exist");
        MSGPUT("No workability analysis data returned");
        MSGFTX(rs::KeyText(name));
        MSGFTX(rs::KeyText(variable));
        MSGUSE(2);
        count = 0;
        status = -1;
        return;
    }
    // Positions count from 1 and the work area from 0: the variable at position 3 has its address
    // in element 2.
    const std::int32_t data = rs::Work().address[static_cast<std::size_t>(i - 1)];
    std::int32_t one = 1;
    DEDYAR(JGET, h.Table(6), rec, h.Field(6), i, one, &allowable);
    count = rs::ReadReals(h[8], data, count, values);
}

void RSWADP(std::string_view name, std::string_view variable, float allowable, std::int32_t& count,
            const float* values, std::int32_t& status) {
    status = 0;
    FieldSet& h = Fields(3);
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        rs::Say({kNamed, "No workability analysis data stored"}, name);
        count = 0;
        status = -1;
        return;
    }
    std::int32_t n = 0;
    const std::int32_t i = FindVariable(h, rec, variable, n);
    std::int32_t data = -1;
    if (i > 0) {
        data = rs::Work().address[static_cast<std::size_t>(i - 1)];
    } else {
        std::int32_t st = 0;
        // The data record is obtained before the lists are touched, so a failure here leaves the
        // analysis as it was, with status 1.
        DSNEWF(h.Table(8), data, st);
        if (st != 0 || data < 0) {
            status = 1;
            return;
        }
        // The three appends belong together: each adds one entry at the end, and the name, level
        // and address of a variable are later found by the same position.
        rs::AppendText(h[5], rec, rs::KeyText(variable));
        rs::AppendReal(h[6], rec, allowable);
        rs::AppendInt(h[7], rec, data);
    }
    rs::WriteReals(h[8], data, count, values);
}

}  // namespace quillane
