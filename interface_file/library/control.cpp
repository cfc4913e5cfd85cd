// interface_file/library/control.cpp: the file slots and the library control (OPEN73, OBCDIR,
// CLOS73), the status-code texts, and the helpers the records layer shares: pointer words,
// record words and links, the header chain of a direct-access file.
//
// States of the library:
//  1. Unstarted: no OBCDIR yet; every slot free, the directory untouched.
//  2. Started (first OBCDIR): ten slots, a current input and a current output slot (0: none).
//  3. Directory started (first "OMBRIX" attachment): the directory holds the data groups of
//     every attached direct-access file; entries come from PTAB73 and CSEL73 and go with
//     DTAB73 and CLOS73. A temporary pointer table lives in a common-data area until PTCL73
//     writes it to the MD-file.
//  4. CLOS73 releases the directory, closes the direct-access files and the formatted units
//     and frees their slots; unformatted slots stay attached.
#include <algorithm>
#include <cstring>

#include "interface_file/library/libint.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {
namespace oblib {

namespace {
Lib lib;
}  // namespace

Lib& L() { return lib; }

void Start() {
    if (lib.started) return;
    lib.started = true;
    ObSetPredefinedLookup(&ObPredefinedCode);
    for (Slot& s : lib.slots) s = Slot{};
}

Slot* In() { return lib.in > 0 ? &lib.slots[lib.in] : nullptr; }
Slot* Out() { return lib.out > 0 ? &lib.slots[lib.out] : nullptr; }
i64 InFile() { return lib.in > 0 ? lib.slots[lib.in].file : 0; }
i64 OutFile() { return lib.out > 0 ? lib.slots[lib.out].file : 0; }

void SyncOutput() {
    Slot* o = Out();
    ObSetCurrentOutput(o ? o->file : 0, o ? o->mode : std::string());
}

std::string N8(std::string_view s) {
    std::string r(s.substr(0, std::min<std::size_t>(8, s.size())));
    r.resize(8, ' ');
    return r;
}

void P(std::string_view line) { dhs::Print(line); }

void ErrorReturn(std::string_view routine, i64 status) {
    P(" *** ERROR RETURN FROM " + std::string(routine) + ", ERROR FLAG =" + I(status, 6));
}

i64 FileExtent(i64 file) {
    if (file < 1 || file > dhs::S().NMDF) return 0;
    return dhs::PK(dhs::PacketOf(file), dhs::kMrc);
}

i64 Precision(i64 code) { return std::max<i64>(code / 100, 1); }

i64 ReadPtr(i64 ind, i64 pos) {
    i64 v = 0;
    ReadPtrs(ind, pos, 1, &v);
    return v;
}

void ReadPtrs(i64 ind, i64 pos, i64 n, i64* out) {
    const i64 area = W(ind, kIATAB), file = W(ind, kIFTAB);
    for (i64 done = 0; done < n && Err() >= 0;) {
        const i64 k = std::min<i64>(300, n - done);
        i64 ip = pos + done;
        if (area > 0) NCDR01(area, ip, k, out + done);
        else MARI02(file, ip, k, out + done);
        done += k;
    }
}

void WritePtr(i64 ind, i64 pos, i64 value) {
    i64 ip = pos;
    if (W(ind, kIATAB) > 0) NCDW01(W(ind, kIATAB), ip, 1, &value);
    else MAWI02(W(ind, kIFTAB), ip, 1, &value);
}

void ReadWords(i64 file, i64 prec, i64 addr, i64 n, float* out) {
    if (n <= 0) return;
    i64 ip = addr;
    if (prec < 2) {
        MARS02(file, ip, n, reinterpret_cast<std::int32_t*>(out));
    } else {
        std::vector<double> d(static_cast<std::size_t>(n));
        MARD02(file, ip, n, d.data());
        for (i64 i = 0; i < n; ++i) out[i] = static_cast<float>(d[static_cast<std::size_t>(i)]);
    }
}

void WriteWords(i64 file, i64 prec, i64 addr, i64 n, const float* in) {
    if (n <= 0) return;
    i64 ip = addr;
    if (prec < 2) {
        MAWS02(file, ip, n, reinterpret_cast<const std::int32_t*>(in));
    } else {
        std::vector<double> d(in, in + n);
        MAWT02(file, ip, n, d.data());
    }
}

double ReadWord1(i64 file, i64 prec, i64 addr) {
    float v = 0;
    ReadWords(file, prec, addr, 1, &v);
    return v;
}

i64 ReadLink(i64 file, i64 prec, i64 addr) {
    i64 v = 0;
    if (prec < 2) {
        std::int32_t u[2] = {};
        i64 ip = addr - 2;
        if (ip < 1) return 0;
        MARS02(file, ip, 2, u);
        std::memcpy(&v, u, 8);
    } else {
        double d = 0;
        i64 ip = addr - 1;
        if (ip < 1) return 0;
        MARD02(file, ip, 1, &d);
        std::memcpy(&v, &d, 8);
    }
    return v;
}

void WriteLink(i64 file, i64 prec, i64 addr, i64 value) {
    if (prec < 2) {
        std::int32_t u[2];
        std::memcpy(u, &value, 8);
        i64 ip = addr - 2;
        MAWS02(file, ip, 2, u);
    } else {
        double d;
        std::memcpy(&d, &value, 8);
        i64 ip = addr - 1;
        MAWT02(file, ip, 1, &d);
    }
}

i64 AllocRecord(i64 file, i64 prec, i64 n, bool chained) {
    i64 f = file;
    if (prec < 2) {
        const i64 a = IAMS03(f, n + (chained ? 2 : 0));
        return a > 0 && chained ? a + 2 : a;
    }
    const i64 a = IAMD03(f, n + (chained ? 1 : 0));
    return a > 0 && chained ? a + 1 : a;
}

void ReleaseRecord(i64 file, i64 prec, i64 addr, i64 n, bool chained) {
    // Space is given back in whole sectors; a record placed in a chunk (CHNK73) shares its
    // sectors with the records around it and stays where it is.
    const i64 sector = std::abs(NWSI02(file));
    const i64 start = prec < 2 ? (chained ? addr - 2 : addr) : (chained ? addr - 1 : addr);
    const i64 offset = prec < 2 ? start / 2 : (start - 1) * std::max<i64>(MDPR02(file), 1);
    if (sector == 0 || offset % sector != 0) return;
    if (prec < 2 && ChunkHolds(file, start)) return;
    if (prec < 2) REMS03(file, chained ? addr - 2 : addr, n + (chained ? 2 : 0));
    else REMD03(file, chained ? addr - 1 : addr, n + (chained ? 1 : 0));
}

bool ReadHeader(i64 file, i64 at, Header& h) {
    i64 ip = at;
    MARS02(file, ip, 6, h.units);
    if (Err() < 0) return false;
    // The item's own count says how many units it holds; a name item has 2 to 5 of them, all
    // within the six read here. Any other count is no header (and is never used to copy).
    const i64 count = h.units[0] % 256;
    if (count < 2 || count > 5 || SWTX02(file, h.units, 6) < 0) {
        h.name = "        ";
        h.items = 3;
        h.length = 0;
        return true;
    }
    std::string name(8, ' ');
    i64 n = 0, m = 0;
    TXTPAK(name, n, h.units, m, 2);
    h.name = N8(name);
    h.items = m;
    h.length = h.units[m];
    return true;
}

}  // namespace oblib

using namespace oblib;

namespace {

struct Code {
    std::int32_t code;
    const char* text;
};
constexpr Code kCodes[] = {
    {7301, "     End of result file data."},
    {7302, "     End of superelement results."},
    {7303, "     End of data group type."},
    {7305, "     Reference outside pointer table."},
    {7306, "     Record does not exist."},
    {7307, "     Record is already established. IDGR:"},
    {7309, "     Pointer table does not exist, IDGR:"},
    {7310, " Pointer table already exists. IDGR: "},
    {7321, "     Pointer table is temporary and not completed."},
    {7331, "     Unknown data group type, IDGR: "},
    {7332, "     Pointer is outside record size."},
    {7333, "     Attempt to reduce pointer table size is ignored."},
    {7337, " *** Pointer table header is empty or destroyed."},
    {7341, "     MD-file: is empty."},
    {7345, "     Specified Reference not found. IREF:"},
    {-7301, "     End of result file data."},
    {-7304, "     Record is too long to fit in record array."},
    {-7308, "     Impossible file type for operation."},
    {-7311, " Scratch array not located."},
    {-7312, " Failure to create pointer table. IDGR: "},
    {-7313, "     Error in allocation of pointer table."},
    {-7314, "     Error writing to pointer table."},
    {-7315, "     Error writing to addressable results file."},
    {-7316, "     Error writing to formatted results file."},
    {-7317, "     Error writing to unformatted results file."},
    {-7318, "     Error in allocation of result file record."},
    {-7319, "     Writing is not allowed on this file."},
    {-7322, "     Error releasing pointer table."},
    {-7324, "     Error reading from pointer table."},
    {-7325, "     Error reading from results file."},
    {-7326, "     Error reading formatted results file."},
    {-7327, "     Error reading unformatted results file."},
    {-7328, "     Failure to release record."},
    {-7334, "     Too many pointer tables. IDGR: "},
    {-7335, "     Maximum reference value exceeded. IDGR: "},
    {-7336, "     Reference is zero or negative. IDGR:"},
    {-7337, "     Pointer table is empty or corrupted, IDGR:"},
    {-7339, "     Impossible data group type. IDGR: "},
    {-7346, "     Superelement result data not found. IREF:"},
    {-7347, "     Unknown walk order. IDGR: "},
    {-7349, " Error closing result file."},
    {-7353, "     Data group type 5. IDGR: "},
    {-7356, "     Record is empty or destroyed."},
    {-7399, "     Error in chaining of records. IDGR:"},
};

std::string Word(std::string_view mode) {
    std::string m = Trim(mode);
    while (!m.empty() && m.front() == ' ') m.erase(m.begin());
    return m;
}

void FreeSlot(Slot& s) {
    s = Slot{};
}

// Starts the directory at the first "OMBRIX" attachment of the run.
void StartDirectory() {
    Lib& l = L();
    if (l.first_scratch != 0) return;
    ObDirectory& d = OBDIRS();
    d.count = 0;
    d.memo = 0;
    d.names[0] = "        ";
    l.position = 1;
    l.scratch.clear();
    if (dhs::S().NCDA < 50) {
        for (i64 a : {7, 8, 9}) l.scratch.push_back({a, 0});
    } else {
        for (i64 a = 45; a <= 50; ++a) l.scratch.push_back({a, 0});
    }
    l.first_scratch = l.scratch.front().area;
}

// Walks the header chain of MD-file FILE; true when it holds results. Each header is read once
// at most 10000 times in all, so a chain that loops back ends as "empty".
bool WalkHeader(i64 file, bool input, std::int32_t& status) {
    Lib& l = L();
    i64 at = 1, address_size = 1;
    for (int guard = 0; guard < 10000; ++guard) {
        Header h;
        if (!ReadHeader(file, at, h)) {
            SetErr(0);
            break;
        }
        const std::string name = Trim(h.name);
        if (input && (h.length < 1 || h.length > 100)) {
            status = 7341;
            if (l.print >= 1) P("     MD-file:" + I(file, 4) + " is empty.");
            SetErr(0);
            return false;
        }
        if (!input && (h.length < 1 || h.length > 100)) break;
        if (name == "OMBRIX") {
            if (h.length > 3) {
                std::int32_t body[4] = {};
                i64 ip = at + h.items;
                MARS02(file, ip, 4, body);
                if (Err() < 0) { SetErr(0); break; }
                address_size = body[3] == 2 ? 2 : 1;
            }
        } else if (name == "SCRATCH" || name == "ALLOCATE" ||
                   (input && (name == "EXTEND" || name == "FILENAME"))) {
        } else if (name == "IEXT") {
            std::int32_t body[4] = {};
            i64 ip = at + h.items;
            MARS02(file, ip, 4, body);
            if (Err() < 0) { SetErr(0); break; }
            i64 next = static_cast<std::uint32_t>(body[2]);
            if (address_size == 2) next |= static_cast<i64>(static_cast<std::uint32_t>(body[3])) << 32;
            if (next < 1) break;
            at = next;
            continue;
        } else if (name == "RESULTS") {
            if (l.print >= 1) P("     MD-file:" + I(file, 4) + " is direct access Results file.");
            return true;
        } else {
            if (input) {
                status = 7341;
                if (l.print >= 1) P("     MD-file:" + I(file, 4) + " is empty.");
            }
            return false;
        }
        at += h.items + h.length;
    }
    if (input) {
        status = 7341;
        if (l.print >= 1) P("     MD-file:" + I(file, 4) + " is empty.");
    }
    return false;
}

// One side of OBCDIR. Returns false when the call must end (7399, or the output side is done).
bool AttachSide(bool input, std::int32_t& file, std::string_view mode_in, std::int32_t& status) {
    Lib& l = L();
    int& cur = input ? l.in : l.out;
    const std::string mode = Word(mode_in);
    if (cur > 0 && l.slots[cur].mode == mode && l.slots[cur].file == file) return true;
    int match = 0, free_slot = 0;
    for (int s = 1; s <= 10; ++s) {
        Slot& sl = l.slots[s];
        if (!sl.mode.empty() && sl.mode == mode && sl.file == std::abs(file)) {
            match = s;
            break;
        }
        if (free_slot == 0 && sl.mode.empty() && sl.file == 0) free_slot = s;
    }
    if (match > 0) {
        if (file >= 0) {
            cur = match;
        } else {
            FreeSlot(l.slots[match]);
            if (l.in == match) l.in = 0;
            if (l.out == match) l.out = 0;
        }
        return true;
    }
    if (mode == "DEFAULT") return true;
    if (mode == "CURRENT") {
        file = static_cast<std::int32_t>(cur > 0 ? l.slots[cur].file : 0);
        return true;
    }
    const bool known = mode == "FORMATTED" || mode == "UNFORMATTED" || mode == "OMBRIX";
    if (!known || file < 0) {
        cur = 0;
        return true;
    }
    if (free_slot == 0) {
        status = 7399;
        return false;
    }
    Slot& s = l.slots[free_slot];
    cur = free_slot;
    s = Slot{};
    s.mode = mode;
    s.file = file;
    if (!input && mode == "UNFORMATTED") s.recsize = 1024;
    const char* side = input ? "     Input  result file is " : "     Output result file is ";
    if (mode == "OMBRIX") {
        StartDirectory();
        WalkHeader(file, input, status);
        if (l.print >= 1) P(side + mode + " MD-file" + I(file, 4));
    } else if (l.print >= 1) {
        P(side + mode + " unit" + I(file, 4));
    }
    return true;
}

// Completes the temporary pointer tables of FILE (before it is read as input).
void CompleteTemporaryTables(i64 file) {
    ObDirectory& d = OBDIRS();
    for (i64 b = 1; b <= d.count; ++b) {
        const i64 ind = 18 * b - 17;
        if (W(ind, kNWALL) < 0 && W(ind, kIFTAB) == file && !Trim(d.names[b]).empty()) {
            std::int32_t st = 0;
            PTCL73(d.names[b], st);
        }
    }
}

// A name item of three units followed by the block BODY (its first unit the length L).
std::vector<std::int32_t> HeaderRecord(std::string_view name, std::initializer_list<std::int64_t> body) {
    std::vector<std::int32_t> u(3, 0);
    const std::string text = N8(name);
    u[0] = 8 * 256 + 3;
    std::memcpy(u.data() + 1, text.data(), 8);
    for (i64 v : body) u.push_back(static_cast<std::int32_t>(v));
    return u;
}

// Gives a file the library wrote a "RESULTS" header with results set 1 and the "PTAB" list of
// its pointer tables, so that a later session can open it "OLD" and select the set. The chain's
// "IEND" becomes an "IEXT" to the new records ("RESULTS", "IEND", then the "PTAB" record);
// positions in the chain are 32-bit units, in the list words of the file's integer width (two
// units each on a file with 8-byte words, K = 2). A file whose chain already holds "RESULTS",
// or that holds no table, is left as it is. False when the file could not be written.
bool WriteResultsHeader(i64 file) {
    auto unit_at = [&](i64 at) {
        std::int32_t u = 0;
        i64 ip = at;
        MARS02(file, ip, 1, &u);
        return static_cast<i64>(u);
    };
    i64 at = 1, k = 1, iend = 0;
    for (int guard = 0; guard < 10000 && iend == 0; ++guard) {
        Header h;
        if (!ReadHeader(file, at, h) || h.length < 1 || h.length > 100) {
            SetErr(0);
            return true;  // not a chain this library reads back: nothing is added
        }
        const std::string name = Trim(h.name);
        const i64 body = at + h.items;
        if (name == "RESULTS") return true;
        if (name == "IEND") {
            if (h.items != 3 || h.length < 5) return true;
            iend = at;
            break;
        }
        if ((name == "OMBRIX" || name == "SCRATCH") && h.length > 3) k = unit_at(body + 3) == 2 ? 2 : 1;
        if (name == "IEXT") {
            const i64 next = (unit_at(body + 2) & 0xffffffff) | (k == 2 ? unit_at(body + 3) << 32 : 0);
            if (next <= at) return true;
            at = next;
            continue;
        }
        at = body + h.length;
    }
    if (iend == 0 || Err() < 0) {
        SetErr(0);
        return true;
    }
    std::vector<i64> tables;
    const ObDirectory& d = OBDIRS();
    for (i64 b = 1; b <= d.count && b <= 200; ++b) {
        const i64 ind = 18 * b - 17;
        if (!Trim(d.names[b]).empty() && W(ind, kIFTAB) == file && W(ind, kIAREA) > 0 && W(ind, kNWALL) >= 1)
            tables.push_back(W(ind, kIAREA));
    }
    if (tables.empty()) return true;
    const i64 per = k == 2 ? 2 : 1, nt = static_cast<i64>(tables.size());
    const i64 total = 8 + 8 + 3 + 4 + 1 + per * nt;
    i64 f = file;
    const i64 base = IAMS03(f, total);
    if (Err() < 0 || base < 1) return false;
    const i64 ptab = base + 16;
    std::vector<std::int32_t> u = HeaderRecord("RESULTS", {5, 1, ptab & 0xffffffff, ptab >> 32, 0});
    for (const auto& r : {HeaderRecord("IEND", {5, 0, 0, 0, 0}), HeaderRecord("PTAB", {4, 0, 0, nt, 0})})
        u.insert(u.end(), r.begin(), r.end());
    for (i64 t : tables) {
        u.push_back(static_cast<std::int32_t>(t & 0xffffffff));
        if (per == 2) u.push_back(static_cast<std::int32_t>(t >> 32));
    }
    i64 ip = base;
    MAWS02(file, ip, total, u.data());
    const std::vector<std::int32_t> ext = HeaderRecord("IEXT", {5, 0, base & 0xffffffff, base >> 32, 0});
    ip = iend;
    MAWS02(file, ip, 8, ext.data());
    return Err() >= 0;
}

}  // namespace

std::string_view ObStatusText(std::int32_t code) {
    for (const Code& c : kCodes)
        if (c.code == code) return c.text;
    return "";
}

void OPEN73(std::int32_t ifil, std::string_view directory, std::string_view name,
            std::string_view extension, std::string& status) {
    Start();
    const std::size_t size = std::max<std::size_t>(status.size(), 7);
    std::string path = Trim(directory) + Trim(name) + Trim(extension);
    if (path.size() > 512) path.resize(512);
    const std::string asked = Word(status);
    auto set = [&](std::string_view v) {
        status.assign(size, ' ');
        status.replace(0, std::min(size, v.size()), v.substr(0, std::min(size, v.size())));
    };
    if (ifil < 1 || ifil > dhs::S().NMDF) {
        P(" Error from OPEN73: Could not open file.");
        P(" File name: " + path);
        P(" Illegal MD-file number=" + I(ifil, 5));
        return set("ERROR");
    }
    MACL02(ifil);
    if (Err() > 0) SetErr(0);
    std::string p512 = path;
    p512.resize(512, ' ');
    std::string st = N8(asked);
    std::int64_t nws = 1;
    MAOP02(ifil, nws, VESMDU(ifil), p512, st);
    if (Err() < 0) {
        P(" Error from OPEN73: Could not open file.");
        P(" File name: " + path);
        SetErr(0);
        return set("ERROR");
    }
    const std::string got = Word(st);
    if ((asked == "OLD" || asked == "READ") && got == "EMPTY") {
        P(" Warning from OPEN73: Old file is empty.");
        P(" File name: " + path);
    }
    std::int32_t in = 0, out = 0, ost = 0;
    if (asked == "OLD" || asked == "READ") {
        in = ifil;
        OBCDIR(in, "OMBRIX", out, "DEFAULT", 0, ost);
        set("RESULTS");
    } else {
        out = ifil;
        OBCDIR(in, "DEFAULT", out, "OMBRIX", 0, ost);
        set(got);
    }
}

void OBCDIR(std::int32_t& input_file, std::string_view input_mode, std::int32_t& output_file,
            std::string_view output_mode, std::int32_t print_level, std::int32_t& status) {
    Start();
    Lib& l = L();
    status = 0;
    l.print = print_level;
    ObSetTraceLevel(print_level);
    if (l.print >= 3) {
        P("     OBCDIR, message unit" + I(dhs::S().IW, 4) + " print level" + I(print_level, 4));
        P("     Input  mode " + Word(input_mode) + " file" + I(input_file, 6));
        P("     Output mode " + Word(output_mode) + " file" + I(output_file, 6));
    }
    const bool go_on = AttachSide(true, input_file, input_mode, status);
    SyncOutput();
    if (!go_on) return;
    // A file read and written through one slot: its temporary tables are completed first.
    if (l.in > 0 && l.out > 0 && l.slots[l.in].mode == "OMBRIX" && l.slots[l.out].mode == "OMBRIX" &&
        l.slots[l.in].file == l.slots[l.out].file && Word(input_mode) == "OMBRIX")
        CompleteTemporaryTables(l.slots[l.in].file);
    AttachSide(false, output_file, output_mode, status);
    SyncOutput();
}

void CLOS73(std::int32_t end_flag, std::int32_t& status) {
    Start();
    Lib& l = L();
    status = 0;
    Slot* in = In();
    Slot* out = Out();
    const bool in_kin = in && in->mode == "OMBRIX", out_kin = out && out->mode == "OMBRIX";
    if (in_kin || out_kin) {
        std::int64_t addr = 0;
        std::int32_t st = 0;
        CHNK73("        ", 0, 0, 0, addr, 0, st);
        if (st < 0) status = st;
        // A file written here reads back "OLD": its tables are completed and listed under a
        // results set of its own.
        if (out_kin && status >= 0) {
            CompleteTemporaryTables(out->file);
            if (!WriteResultsHeader(out->file)) status = -7315;
        }
        ObDirectory& d = OBDIRS();
        for (i64 b = d.count; b >= 1; --b) {
            const i64 ind = 18 * b - 17;
            if (l.print >= 3)
                P("     CLOS73, Release of data group, IDGR: " + N8(d.names[b]) + I(W(ind, kNRTAB) % 10, 8) +
                  I(ind, 8) + I(W(ind, kNWALL), 8));
            if (W(ind, kNWALL) < 0 && W(ind, kIATAB) > 0 && !GiveAreaBack(W(ind, kIATAB))) {
                status = -7311;
                P(" *** ERROR CLOS73, FLAG=" + I(-7311, 6) + " Scratch array not located.");
                return;
            }
            for (int k = 0; k < 18; ++k) W(ind, k) = 0;
            d.names[b] = "        ";
            d.count = b - 1;
            d.memo = 0;
        }
        auto close_kin = [&](Slot* s) {
            if (!s || s->mode != "OMBRIX") return;
            MACL02(s->file);
            if (Err() > 0) SetErr(0);
            if (Err() < 0 && status >= 0) status = static_cast<std::int32_t>(Err());
            FreeSlot(*s);
        };
        if (in_kin && out_kin && in->file == out->file) {
            close_kin(out);
            FreeSlot(*in);
        } else {
            close_kin(out);
            close_kin(in);
        }
        if (in_kin) l.in = 0;
        if (out_kin) l.out = 0;
        if (status < 0) {
            SetErr(0);
            status = -7349;
            P(" *** ERROR CLOS73, FLAG=" + I(-7349, 6) + " Error closing result file.");
            SyncOutput();
            return;
        }
    }
    for (int* cur : {&l.out, &l.in}) {
        if (*cur > 0 && l.slots[*cur].mode == "FORMATTED") {
            recio::close(static_cast<int>(l.slots[*cur].file));
            FreeSlot(l.slots[*cur]);
            *cur = 0;
        }
    }
    SyncOutput();
    if (end_flag < 0) {
        std::string name, description, version, update, remark, date;
        VERSION_3(name, description, version, update, remark, date);
        PRGEND(name.substr(0, 7));
    }
}

void ObLibraryResetForTests() {
    Lib& l = L();
    l = Lib{};
    OBDIRS() = ObDirectory{};
    ObSetCurrentOutput(0, "");
    ObSetTraceLevel(0);
}

}  // namespace quillane
