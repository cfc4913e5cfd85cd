// interface_file/library/select.cpp: selection of a results set of the current input file
// (CSEL73): the file's data groups are forgotten, the header chain is walked to the "RESULTS"
// header of the set, and the set's pointer-table headers are loaded into the directory.
#include <algorithm>

#include "interface_file/library/libint.h"

namespace quillane {
using namespace oblib;

namespace {

// Reads one word of the file's word size K at 32-bit position AT (K = 2: two units, low first).
i64 ReadPosition(i64 file, i64 at, i64 k) {
    std::int32_t u[2] = {};
    i64 ip = at;
    MARS02(file, ip, k == 2 ? 2 : 1, u);
    if (k == 2) return static_cast<i64>(static_cast<std::uint32_t>(u[0])) | (static_cast<i64>(u[1]) << 32);
    return u[0];
}

void Forget(i64 file) {
    ObDirectory& d = OBDIRS();
    for (i64 b = d.count; b >= 1; --b) {
        const i64 ind = 18 * b - 17;
        const std::string name = Trim(d.names[b]);
        if (name.empty()) {
            if (b == d.count) --d.count;
            continue;
        }
        if (W(ind, kIFTAB) != file) continue;
        if (name == "HIERARCH" || name == "HSUPTRAN" || name == "HSUPSTAT") {
            if (W(ind, kNWTAB) != 0) continue;
        }
        if (W(ind, kNWTAB) != 0 && W(ind, kIATAB) > 0) {
            const i64 nref = W(ind, kNRTAB) % 10, n1 = W(ind, kNWALL);
            if (n1 >= 0) {
                const i64 n = nref <= 1 ? n1 : (nref == 2 ? n1 * W(ind, kNWALL2) : n1 * W(ind, kNWALL2) * W(ind, kNWALL3));
                RECD03(W(ind, kIATAB), W(ind, kIPTAB), n + 1);
            }
        }
        for (int k = 0; k < 18; ++k) W(ind, k) = 0;
        d.names[b] = "        ";
        if (b == d.count) --d.count;
    }
    d.memo = 0;
}

// Reads the pointer-table header at WHERE: name item and H0..H8. On a file of 8-byte words
// (K = 2 with integers of that width) the header is in integer words, as the table-header writer
// leaves it; otherwise in 32-bit units. False when it cannot be read.
bool ReadTableHeader(i64 file, i64 where, bool wide, Header& h, i64* hw) {
    if (!wide) {
        if (!ReadHeader(file, where, h)) return false;
        const i64 h0 = std::clamp<i64>(h.length, 1, 9);
        for (i64 k2 = 0; k2 < h0 && h.units[0] != 0; ++k2) hw[k2] = ReadPosition(file, where + h.items + k2, 1);
        return Err() >= 0;
    }
    i64 w[6] = {};
    i64 ip = where;
    MARI02(file, ip, 6, w);
    if (Err() < 0) return false;
    for (int i = 0; i < 6; ++i) h.units[i] = static_cast<std::int32_t>(w[i]);
    h.name = "        ", h.items = 3, h.length = 0;
    const i64 count = h.units[0] % 256;
    if (count >= 2 && count <= 5 && SWTX02(file, h.units, 6) >= 0) {
        std::string name(8, ' ');
        i64 n = 0, m = 0;
        TXTPAK(name, n, h.units, m, 2);
        h.name = N8(name), h.items = m, h.length = w[m];
    }
    if (h.units[0] == 0 || h.length < 1 || h.length > 9) return true;
    ip = where + h.items;
    MARI02(file, ip, h.length, hw);
    return Err() >= 0;
}

// The words of a table header checked against each other and the file: the form (5, or 7/9
// for two/three references in the long form), the code (NREF 0..3, type 0..5, precision 0..9),
// sizes of at least 1 for every reference, counts in use within them, and the table within the
// written part of the file (integer words: units on a file of 4-byte integers). An empty text
// when the header can be used, else what is wrong.
std::string TableHeaderFault(i64 file, i64 h0, const i64* e) {
    const i64 code = e[kNRTAB], nref = code % 10;
    if (h0 < 5 || h0 > 9) return "length word" + I(h0, 12);
    if (code < 0 || code > 999 || nref > 3 || (code / 10) % 10 > 5) return "code" + I(code, 12);
    if (h0 > 5 && h0 < 5 + 2 * (nref - 1)) return "length word" + I(h0, 12);
    const i64 alloc[3] = {e[kNWALL], nref >= 2 ? e[kNWALL2] : 1, nref >= 3 ? e[kNWALL3] : 1};
    const i64 used[3] = {e[kNWTAB], nref >= 2 ? e[kNWTAB2] : 0, nref >= 3 ? e[kNWTAB3] : 0};
    i64 size = 1;
    const i64 room = (MDIP02(file) == 1 ? 2 : 1) * FileExtent(file);
    for (int r = 0; r < 3; ++r) {
        if (alloc[r] < 1 || used[r] < 0 || used[r] > alloc[r]) return "sizes" + I(alloc[r], 12) + I(used[r], 12);
        size = std::min<i64>(size * alloc[r], room + 1);
    }
    if (e[kIPTAB] < 1 || e[kIPTAB] > room || size + 1 > room - e[kIPTAB] + 1)
        return "table at" + I(e[kIPTAB], 12) + " of" + I(size, 12) + " words beyond the file's" + I(room, 12);
    return "";
}

}  // namespace

void CSEL73(std::int32_t& iref, std::int32_t& status) {
    Start();
    Lib& l = L();
    status = 0;
    Slot* s = In();
    if (!s || s->mode != "OMBRIX") {
        if (Err() < 0) {
            status = -7325;
            P("     Error reading addressable result file.");
            ErrorReturn("CSEL73", status);
        }
        return;
    }
    const i64 file = s->file;
    s->result_set = -1;
    Forget(file);
    auto fail = [&](std::int32_t code, const std::string& line, i64 at) {
        status = code;
        P(line);
        P("     File:" + I(file, 4) + " Pointer:" + I(at, 12));
        ErrorReturn("CSEL73", status);
    };
    i64 at = 1, k = 1, ptab = 0;
    int others = 0;
    for (int guard = 0;; ++guard) {
        Header h;
        if (guard > 100000 || !ReadHeader(file, at, h) || h.length < 1) {
            SetErr(0);
            return fail(-7325, "     Error reading addressable result file.", at);
        }
        const std::string name = Trim(h.name);
        const i64 body = at + h.items;  // position of the length word
        if (name == "OMBRIX" || name == "SCRATCH") {
            k = 1;
            if (h.length > 3) {
                const i64 v = ReadPosition(file, body + 3, 1);
                k = v == 2 ? 2 : 1;
            }
        } else if (name == "ALLOCATE") {
        } else if (name == "RESULTS") {
            const i64 number = ReadPosition(file, body + 1, 1);
            const i64 where = k == 2 ? ReadPosition(file, body + 2, 2) : ReadPosition(file, body + 2, 1);
            if (l.print > 4) P("     CSEL73, Text: " + h.name + I(number, 8) + I(where, 12));
            if (iref == number || iref == 0) {
                iref = static_cast<std::int32_t>(number);
                ptab = where;
                break;
            }
        } else if (name == "IEXT") {
            const i64 next = k == 2 ? ReadPosition(file, body + 2, 2) : ReadPosition(file, body + 2, 1);
            if (Err() < 0 || next < 1) {
                SetErr(0);
                return fail(-7325, "     Error reading addressable result file.", at);
            }
            at = next;
            continue;
        } else if (name == "IEND") {
            status = 7345;
            if (l.print >= 1) P("     Specified Reference not found. IREF:" + I(iref, 8));
            return;
        } else if (++others >= 1000) {
            status = -7346;
            P("     Superelement result data not found. IREF:" + I(iref, 8));
            if (l.print >= 1) P("     CSEL73, Text: " + h.name + " Record:" + I(h.length, 8));
            return ErrorReturn("CSEL73", status);
        }
        if (Err() < 0) {
            SetErr(0);
            return fail(-7325, "     Error reading addressable result file.", at);
        }
        at += h.items + h.length;
    }
    s->ptab_pos = ptab;
    Header p;
    if (ptab < 1 || !ReadHeader(file, ptab, p) || Trim(p.name) != "PTAB" || p.length < 4) {
        SetErr(0);
        return fail(-7337, " *** Pointer table header is empty or destroyed.", ptab);
    }
    const i64 block = ptab + p.items;
    const i64 nt = ReadPosition(file, block + 3, 1) % 8192;
    const i64 list = block + p.length + 1;  // the word after the block is not used
    const bool wide = k == 2 && MDIP02(file) != 1;
    const i64 per = wide ? 2 : 1;  // units of one table position in the list
    if (Err() < 0) {
        SetErr(0);
        return fail(-7324, "     Error reading pointer table.", ptab);
    }
    ObDirectory& d = OBDIRS();
    i64 last = 0;
    for (i64 t = 1; t <= nt; ++t) {
        const i64 at_list = list + per * (t - 1);
        const i64 where = ReadPosition(file, at_list, per);
        if (Err() < 0) {
            SetErr(0);
            return fail(-7324, "     Error reading pointer table.", at_list);
        }
        if (where <= 0) continue;
        Header h;
        i64 hw[9] = {};
        if (!ReadTableHeader(file, where, wide, h, hw)) {
            SetErr(0);
            return fail(-7324, "     Error reading pointer table.", where);
        }
        if (h.units[0] == 0) {
            status = 7337;
            P(" *** Pointer table header is empty or destroyed.");
            P("     File:" + I(file, 4) + " Pointer:" + I(where, 12) + " Text:" + h.name);
            continue;
        }
        if (Trim(h.name).empty()) {
            SetErr(0);
            return fail(-7337, " *** Pointer table header is empty or destroyed.", where);
        }
        // Every word is checked before it is used (below, on the entry it fills).
        i64 fresh[18] = {};
        fresh[kNRTAB] = hw[1], fresh[kIPTAB] = hw[2], fresh[kNWTAB] = hw[3], fresh[kNWALL] = hw[4];
        const i64 r0 = hw[1] % 10;
        if (h.length > 5) {
            fresh[kNWTAB2] = hw[5], fresh[kNWALL2] = hw[6], fresh[kNWTAB3] = hw[7], fresh[kNWALL3] = hw[8];
        } else if (r0 == 2) {
            fresh[kNWTAB] = hw[3] / 100000, fresh[kNWTAB2] = hw[3] % 100000;
            fresh[kNWALL] = hw[4] / 100000, fresh[kNWALL2] = hw[4] % 100000;
        } else if (r0 == 3) {
            fresh[kNWTAB] = hw[3] / 1000000, fresh[kNWTAB2] = (hw[3] % 1000000) / 1000, fresh[kNWTAB3] = hw[3] % 1000;
            fresh[kNWALL] = hw[4] / 1000000, fresh[kNWALL2] = (hw[4] % 1000000) / 1000, fresh[kNWALL3] = hw[4] % 1000;
        }
        if (const std::string fault = TableHeaderFault(file, h.length, fresh); !fault.empty()) {
            status = -7337;
            P(" *** Pointer table header is empty or destroyed.");
            P("     File:" + I(file, 4) + " Pointer:" + I(where, 12) + " Text:" + h.name);
            P("     Header " + fault);
            return ErrorReturn("CSEL73", status);
        }
        std::int32_t ind = 0, nref = 0, irec = 0, fs = 0;
        FDGR73(h.name, ind, nref, irec, fs);
        i64 b = 0;
        if (ind > 0 && W(ind, kIFTAB) == file) {
            b = EntryOf(ind);
        } else {
            for (i64 c = last + 1; c <= 200 && b == 0; ++c)
                if ((d.names[c] == h.name && W(18 * c - 17, kIFTAB) == file) ||
                    (Trim(d.names[c]).empty() && W(18 * c - 17, kIFTAB) == 0))
                    b = c;
            if (b == 0) {
                status = -7334;
                P("     Maximum number of Pointer tables exceeded.");
                return ErrorReturn("CSEL73", status);
            }
        }
        last = b;
        d.count = std::max(d.count, b);
        d.names[b] = h.name;
        const i64 e = 18 * b - 17;
        for (int w = 0; w < 18; ++w) W(e, w) = 0;
        W(e, kIAREA) = where;
        for (int w : {kNRTAB, kIPTAB, kNWTAB, kNWALL, kNWTAB2, kNWALL2, kNWTAB3, kNWALL3}) W(e, w) = fresh[w];
        W(e, kIFTAB) = file;
        if (h.length > 5) {
            if (l.print > 2) P("     Expanded pointer table header " + h.name + " read from file.");
        } else if (r0 == 2 || r0 == 3) {
            if (l.print >= 1) P("     Pointer table header " + h.name + " expanded in memory.");
        }
        W(e, kIPSET) = l.position;
        W(e, kIPLNK) = at_list;
        if (l.print > 2)
            P("     CSEL73, Data group restored, IDGR: " + h.name + I(e, 8) + I(hw[1], 8) + I(W(e, kNWTAB), 8));
    }
    s->result_set = iref;
}

}  // namespace quillane
