// interface_file/toolkit/toolkit.cpp: the toolkit's start, its area table, start counter and
// restart flag, version record and numeric-model report.
#include "interface_file/toolkit/toolkit.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "interface_file/storage/storage.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

// Starts the storage system for interface files and keeps a table of 99 areas that callers take,
// look up and give back. VESKOL fills the table, opens storage and records the MD-file units; in
// the starting state every area is not opened, so AREGET finds none. The area routines, the start
// counter and the restart flag share one file-wide state object, tk. The version records and the
// numeric report do not use that state.
struct Area {
    std::int32_t status = -2;
    std::string tag = "      ";
    std::string description;
};

struct ToolkitState {
    Area areas[100];  // 1..99
    std::int32_t found_last = 0;
    std::int32_t nmd = 0;
    std::vector<std::int32_t> md_units;
    std::int32_t starts = 0;
    bool restart = false;
};
ToolkitState tk;

// Cuts or pads to exactly n characters. Tags are stored 6 wide, so AREFND must pass its tag
// through here too before it compares whole strings.
std::string Fixed(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

void Mark(int a, std::int32_t status, std::string_view tag, std::string_view description) {
    tk.areas[a].status = status;
    tk.areas[a].tag = Fixed(tag, 6);
    tk.areas[a].description = Fixed(description, 50);
}

std::size_t TrimmedLength(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

}  // namespace

// VESKOL counts itself through this. A call made before VESKOL counts as a start too, and VESKOL
// then returns early unless the restart flag is set.
void VESINC() { ++tk.starts; }
std::int32_t VESCNT() { return tk.starts; }
// The flag lets VESKOL run again in full. VESKOL does not clear it, so it holds until it is set to
// false here or the state is reset.
void VESRST(bool flag) { tk.restart = flag; }
bool VESRSQ() { return tk.restart; }

std::int32_t VESMDU(std::int32_t file) {
    if (file < 1 || file > tk.nmd) return 0;
    return tk.md_units[static_cast<std::size_t>(file - 1)];
}

void VERSION_3(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("VESKAROD", "Tarvo Interface File Toolkit", "8.3-10", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

void VERSION_4(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("OMBRIXD", "General Finite Element Library", "8.4-02", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

void VESKOL(std::int32_t print_unit, std::int32_t message_unit, std::int32_t& area_count,
            const std::int32_t* cd_units, std::int32_t nmd, std::int32_t* md_units,
            std::int32_t& error) {
    auto report_error = [&] {
        if (error != 0) {
            MSGPUT("ERROR RETURN FROM VESKOL, ERROR FLAG = $$$$$$ ");
            MSGFIN(error);
            MSGUSE(2);
        }
    };
    if (tk.starts > 0 && !tk.restart) {
        report_error();
        return;
    }
    // Counted before the checks below, so a refused start also counts and a later attempt needs
    // the restart flag.
    VESINC();
    // Scratch folders of sessions that were killed go first.
    DhsSweepScratchFolders();
    std::int32_t u1 = 5, u2 = print_unit;
    ERRUNI(1, u1, u2);
    std::string name, description, version, update, remark, date;
    VERSION_3(name, description, version, update, remark, date);
    if (message_unit != -1) {
        MSGPUT("Veskaro    version $$$$$$$$ $$$$$$$$$$$");
        MSGFTX(version);
        MSGFTX(date);
        MSGUSE(0);
        MSGPUT(" ");
        MSGUSE(0);
    }
    if (nmd > 99) {
        MSGPUT("*****    VESKARO ACCESS IS REFUSED      *****");
        MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
        MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
        MSGFIN(nmd);
        MSGFIN(99);
        MSGUSE(0);
        error = -1;
        report_error();
        return;
    }
    error = 0;
    std::int64_t v = 0;
    if (message_unit == -1) {
        v = -1;
        for (const char* key : {"IPSWCD", "IPSWMD", "IPSWAL", "IPSWSA"}) IDHS00(key, v, 1);
        v = print_unit;
    } else {
        v = message_unit;
    }
    IDHS00("IW", v, 1);
    // area_count is a reference, so the caller sees the 30 as well.
    if (area_count == 10) area_count = 30;
    const std::int32_t n = area_count;
    // The marks are laid over each other and later ones win: all 99 not opened, then 1 to n free,
    // then the internal areas. A restart therefore also forgets areas taken before it.
    for (int a = 1; a <= 99; ++a) Mark(a, -2, "      ", "NOT OPENED");
    for (int a = 1; a <= std::min(n, 99); ++a) Mark(a, 0, "<NONE>", "FREE");
    if (n >= 50)
        for (int a = 10; a <= 50; ++a) Mark(a, 2, "OMBRIX", "INTERNAL OMBRIX ARRAY");
    // With n = 30 areas 7 to 10 are internal, leaving 1 to 6 and 11 to 30 free. With n = 60 areas
    // 10 to 50 are internal, of which 10 and 45 to 50 carry the VESKOL tag, leaving 1 to 9 and 51
    // to 60.
    const std::vector<int> own = n < 50 ? std::vector<int>{10, 7, 8, 9}
                                        : std::vector<int>{10, 45, 46, 47, 48, 49, 50};
    for (int a : own) Mark(a, 2, "VESKOL", "INTERNAL VESKARO ARRAY");
    tk.nmd = nmd;
    tk.md_units.assign(static_cast<std::size_t>(std::max(nmd, 0)), 0);
    // A negative unit is handed to OPEN00 as 0, and its absolute value is recorded only after the
    // opening: -12 gives 0 here and 12 from VESMDU afterwards.
    for (int i = 0; i < nmd; ++i) tk.md_units[static_cast<std::size_t>(i)] = md_units[i] > 0 ? md_units[i] : 0;
    // At least one element each, so that data() points at a real element even with no MD-files.
    std::vector<std::int64_t> mnws(static_cast<std::size_t>(std::max(nmd, 1)), 1);
    std::vector<std::int64_t> mmdfu(static_cast<std::size_t>(std::max(nmd, 1)), 0);
    for (int i = 0; i < nmd; ++i) mmdfu[static_cast<std::size_t>(i)] = tk.md_units[static_cast<std::size_t>(i)];
    const std::int64_t mnwsr[1] = {0}, msfu[1] = {0};
    const std::int64_t mcdfu[2] = {cd_units[0], cd_units[1]};
    std::int64_t nwr = 0;
    OPEN00(n, nmd, 0, nwr, mnwsr, mnws.data(), mcdfu, mmdfu.data(), msfu);
    // Back to the print unit; when the unit is already set (message unit -1) it is not set
    // again, which would print its confirmation a second time.
    std::int64_t iw = 0;
    IDHS00("IW", iw, 2);
    v = print_unit;
    if (iw != v) IDHS00("IW", v, 1);
    for (int i = 0; i < nmd; ++i) tk.md_units[static_cast<std::size_t>(i)] = std::abs(md_units[i]);
    if (DhsError() < 0) {
        MSGPUT("*****    VESKARO ACCESS IS REFUSED      *****");
        MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
        MSGPUT("*****        (  OMBRIX/DHS  )           *****");
        MSGUSE(0);
        error = static_cast<std::int32_t>(DhsError());
    }
    report_error();
}

void AREGET(std::string_view tag, std::string_view description, std::int32_t& area,
            std::int32_t& status) {
    // Scans upward and takes the first entry with status 0. After a start with 30 areas the first
    // six calls give 1 to 6 and the seventh gives 11.
    for (int a = 1; a <= 99; ++a) {
        if (tk.areas[a].status != 0) continue;
        Mark(a, 1, tag, description);
        area = a;
        status = 0;
        return;
    }
    status = -1;
}

void AREREL(std::int32_t area, std::int32_t& status) {
    if (area == -1) {
        for (int a = 1; a <= 99; ++a)
            if (tk.areas[a].status == 1) Mark(a, 0, "<NONE>", "FREE");
        status = 0;
        return;
    }
    if (area < 1 || area > 99) {
        status = -1;
        return;
    }
    switch (tk.areas[area].status) {
        case 1: status = 0; break;
        // Internal areas return before the Mark below, which would otherwise hand them to AREGET.
        case 2: status = -2; return;
        default: status = 1; break;
    }
    Mark(area, 0, "<NONE>", "FREE");
}

void AREFND(std::string_view tag, std::string& description, std::int32_t& area,
            std::int32_t& status) {
    const std::string t = Fixed(tag, 6);
    const std::size_t l = TrimmedLength(description);
    std::vector<int> order;
    // A valid area on entry makes the search begin at that entry itself. To go on to the next
    // match a caller passes a number outside 1 to 99, which resumes behind the last hit: with
    // found_last = 12 the order is 13 to 99, then 1 to 12.
    if (area >= 1 && area <= 99) {
        for (int a = area; a <= 99; ++a) order.push_back(a);
        for (int a = 1; a <= area; ++a) order.push_back(a);
    } else {
        for (int a = tk.found_last + 1; a <= 99; ++a) order.push_back(a);
        for (int a = 1; a <= tk.found_last; ++a) order.push_back(a);
    }
    for (int a : order) {
        const Area& e = tk.areas[a];
        if (e.status != 1 || e.tag != t) continue;
        // Only the given text without its trailing blanks is compared, so a blank description
        // finds any used area with the tag.
        if (e.description.compare(0, l, description, 0, l) != 0) continue;
        area = a;
        description = e.description;
        tk.found_last = a;
        status = 0;
        return;
    }
    status = 1;
}

void AREINF(std::int32_t area, std::int32_t& status, std::string& tag, std::string& description) {
    if (area < 1 || area > 99) {
        status = -2;
        tag = "      ";
        description = Fixed("", 50);
        return;
    }
    status = tk.areas[area].status;
    tag = tk.areas[area].tag;
    description = tk.areas[area].description;
}

namespace {

// Right-aligns to 13 characters. Two exponent digits keep the E, as in 1.19209E-07; with three the
// E is dropped, so 1.79769E+308 becomes 1.79769+308.
std::string Real13(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.5E", v);
    std::string s = b;
    std::size_t e = s.find('E');
    std::string exponent = s.substr(e + 1);  // sign and digits
    if (exponent.size() > 3) s = s.substr(0, e) + exponent;
    if (s.size() < 13) s = std::string(13 - s.size(), ' ') + s;
    return s;
}

std::string Int(long long v, int w) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    return b;
}

}  // namespace

void NUMRPT(std::int32_t unit) {
    auto put = [&](const std::string& text) { recio::write_line(unit, "     " + text); };
    auto reals = [&](const char* x, int digits, double eps, double huge, double tiny, int maxe,
                     int mine, int precision, int range, int kind) {
        put(std::string("DIGITS(") + x + ")       : " + Int(digits, 10));
        put(std::string("EPSILON(") + x + ")      : " + Real13(eps));
        put(std::string("HUGE(") + x + ")         : " + Real13(huge));
        put(std::string("TINY(") + x + ")         : " + Real13(tiny));
        put(std::string("MAXEXPONENT(") + x + ")  : " + Int(maxe, 10));
        put(std::string("MINEXPONENT(") + x + ")  : " + Int(mine, 10));
        put(std::string("PRECISION(") + x + ")    : " + Int(precision, 10));
        put(std::string("RADIX(") + x + ")        : " + Int(2, 10));
        put(std::string("RANGE(") + x + ")        : " + Int(range, 10));
        put(std::string("KIND(") + x + ")         : " + Int(kind, 10));
    };
    put("");
    put("==== Default Real (single precision) ==== ");
    reals("x", 24, std::numeric_limits<float>::epsilon(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::min(), 128, -125, 6, 37, 4);
    // Counts up until an integer no longer survives conversion to float. With 24 binary digits
    // 16777217 rounds to 16777216, so the loop stops there and reports 16777216, after some 16.8
    // million passes.
    for (long long i = 1;; ++i) {
        const float f = static_cast<float>(i);
        if (static_cast<long long>(f) != i) {
            put("Accurate int(real): " + Int(i - 1, 10));
            break;
        }
        if (std::llround(f) != i) {
            put("Accurate nint(real): " + Int(i - 1, 10));
            break;
        }
    }
    put("");
    put("===== Double Precision ===== ");
    reals("xd", 53, std::numeric_limits<double>::epsilon(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(), 1024, -1021, 15, 307, 8);
    auto ints = [&](const char* title, const char* x, int digits, long long huge, int range, int kind) {
        put("");
        put(title);
        put(std::string("DIGITS(") + x + ")      : " + Int(digits, 10));
        put(std::string("HUGE(") + x + ")" + Int(huge, 20));
        put(std::string("RANGE(") + x + ")       : " + Int(range, 10));
        put(std::string("KIND(") + x + ")        : " + Int(kind, 10));
    };
    ints("===== Single Integer ===== ", "is", 31, 2147483647LL, 9, 4);
    ints("===== Default Integer ===== ", "ik", 31, 2147483647LL, 9, 4);
    ints("===== Large  Integer ===== ", "id", 63, 9223372036854775807LL, 18, 8);
    // p is multiplied before it is printed, so the lines run from 90 to 9*10**18. That last value
    // still fits below 9223372036854775807; a nineteenth pass would overflow.
    long long p = 9;
    for (int j = 1; j <= 18; ++j) {
        p *= 10;
        put("VALUE 9*10**" + Int(j, 2) + " :" + Int(p, 20));
    }
}

// Assigning a fresh object also clears the start count, so VESKOL runs in full again. Storage
// itself is not closed here.
void ToolkitResetForTests() { tk = ToolkitState{}; }

}  // namespace quillane
