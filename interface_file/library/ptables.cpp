// interface_file/library/ptables.cpp: pointer tables of data groups: declaring, extending and
// completing them (PTAB73, PTCL73), and releasing a data group with its records (DTAB73).
//
// A table is permanent (NWALL >= 1, on the MD-file after its header) or temporary (NWALL -1, in
// a common-data area of its own): one reference value indexes it directly, two or three collect
// the record addresses in the order written until PTCL73 sorts them into a permanent table.
#include <algorithm>
#include <vector>

#include "interface_file/library/libint.h"
#include "interface_file/toolkit/toolkit.h"

namespace quillane {
using namespace oblib;

namespace oblib {

// Builds, enlarges, completes and releases the tables that map reference values to record
// addresses. PTAB73 writes a declaration for sequential output and hands direct-access output to
// PtabKin, which fills a directory entry, has Create set up the table and, for an existing group,
// moves the old slots before releasing their space. Temporary tables get their area from TakeArea,
// which may run PTCL73 on another group to free one. PTCL73 makes a temporary table permanent, and
// DTAB73 runs it before releasing a temporary group with several references. All of them share the
// directory words and the storage error word behind Err().
bool GiveAreaBack(i64 area) {
    for (Scratch& s : L().scratch)
        if (std::abs(s.area) == area) {
            s.area = area;
            s.entry = 0;
            return true;
        }
    std::int32_t st = 0;
    AREREL(static_cast<std::int32_t>(area), st);
    return st >= 0;
}

}  // namespace oblib

namespace {

// Upper limit for the number of slots in one table, just under the 32-bit maximum of 2147483647.
constexpr i64 kMaxProduct = 2147300000;

// Number of slots for the given sizes: {10, 5} with two references gives 50. A negative size
// counts as 0, so a temporary declaration yields 0 and passes the limit test. NREF 0 is treated as
// one reference.
i64 Product(i64 nref, const i64* sizes) {
    i64 p = 1;
    for (i64 k = 0; k < std::max<i64>(nref, 1); ++k) p *= std::max<i64>(sizes[k], 0);
    return p;
}

// Moves N pointer words between a table in area AREA (or on MD-file FILE when AREA is 0).
void MovePtrs(i64 from_area, i64 from_file, i64 from, i64 to_area, i64 to_file, i64 to, i64 n) {
    std::vector<i64> buf(300);
    // Copies in pieces of at most 300 words, the size of the buffer: 700 words go as 300, 300 and
    // 100. A negative error word ends the loop with the copy incomplete, so callers must test
    // Err() before they rely on the target or release the source.
    for (i64 done = 0; done < n && Err() >= 0;) {
        const i64 k = std::min<i64>(300, n - done);
        i64 ip = from + done;
        if (from_area > 0) NCDR01(from_area, ip, k, buf.data());
        else MARI02(from_file, ip, k, buf.data());
        ip = to + done;
        if (to_area > 0) NCDW01(to_area, ip, k, buf.data());
        else MAWI02(to_file, ip, k, buf.data());
        done += k;
    }
}

// Takes a common-data area for a temporary table of NAME; 0 and -7311 when none can be freed.
i64 TakeArea(const std::string& name, std::int32_t& status) {
    // When no area can be had, another temporary table is completed onto its file to free its
    // area, and the request is repeated. The number of attempts is bounded so that the loop ends
    // even if completing tables never helps.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::int32_t area = 0, st = 0;
        AREGET("PTAB73", "POINTER TABLE " + name, area, st);
        if (st == 0) return area;
        std::string description = "POINTER TABLE";
        std::int32_t other = 0, fs = 0;
        AREFND("PTAB73", description, other, fs);
        // PTCL73 returns without setting its status when it has nothing to complete. Starting from
        // -1 makes that case, and a description too short to hold a name, end the search.
        std::int32_t cs = -1;
        // "POINTER TABLE " takes 14 characters and the group name the next 8, hence the offset 14
        // and the minimum length 22. This must match the text given to AREGET above.
        if (fs == 0 && description.size() >= 22) PTCL73(description.substr(14, 8), cs);
        if (fs != 0 || cs < 0) break;
    }
    status = -7311;
    P(" *** ERROR PTAB73, FLAG=" + I(-7311, 6) + " Scratch array not available.");
    return 0;
}

// Creates the table of entry IND (step 5 of a declaration). False on failure (status set).
bool Create(i64 ind, const std::string& name, i64 nref, i64 irec, i64 prec, const i64* itab,
            std::int32_t& status) {
    Lib& l = L();
    const i64 file = OutFile();
    // The entry is written before the checks below, so a failed call leaves it changed.
    W(ind, kIFTAB) = file;
    W(ind, kNRTAB) = prec * 100 + irec * 10 + nref;
    if (nref > 3 || nref < 0 || irec < 0) {  // a negative code has no reference count
        status = -7312;
        P(" *** ERROR PTAB73, FLAG=" + I(-7312, 6) + " Failure to create pointer table. IDGR: " + name);
        P(I(W(ind, kNRTAB), 8) + I(itab[0], 8) + I(itab[1], 8) + I(itab[2], 8));
        return false;
    }
    if (Product(nref, itab) > kMaxProduct) {
        status = -7335;
        P(" *** ERROR PTAB73, ERROR FLAG=" + I(-7335, 6));
        P("     Maximum reference value exceeded. IDGR: " + name + " NTAB:" + I(W(ind, kNRTAB), 4) + " ITAB:" +
          I(itab[0], 6) + I(itab[1], 6) + I(itab[2], 6));
        return false;
    }
    // One size below 1 among the references in use makes the whole table temporary: {10, 0} with
    // two references is temporary, while with one reference only the 10 counts.
    const bool temporary = itab[0] < 1 || (nref >= 2 && itab[1] < 1) || (nref == 3 && itab[2] < 1);
    // Clears what the previous table left in the entry. kIPLNK is not in the list because the link
    // word must survive a redeclaration; PtabKin uses it at its end.
    for (int k : {kIATAB, kIPTAB, kIAREA, kNWTAB, kNWTAB2, kNWTAB3, kIPSEQ, kIDSEQ, kIDSEQ2, kIDSEQ3,
                  kNWALL2, kNWALL3, kSTEPS})
        W(ind, k) = 0;
    if (!(temporary && nref <= 1)) W(ind, kIPSET) = l.position;
    if (temporary) {
        const i64 area = TakeArea(name, status);
        if (area == 0) return false;
        W(ind, kIATAB) = area;
        W(ind, kIPTAB) = IACD03(area, 0);
        // -1 is the mark of a temporary table. PtabKin, PTCL73 and DTAB73 all recognise one by a
        // negative kNWALL.
        W(ind, kNWALL) = -1;
        // A table has one leading word at position kIPTAB, and its slots start at kIPTAB + 1. With
        // one reference the area is itself the table, so the leading word is cleared here.
        if (nref <= 1) {
            i64 ip = W(ind, kIPTAB), zero = 0;
            NCDW01(area, ip, 1, &zero);
        }
        if (Err() < 0) {
            status = -7313;
            P(" *** ERROR PTAB73, FLAG=" + I(-7313, 6) + " DHS ERROR FLAG=" + I(Err(), 6));
            P("     Error in allocation of pointer table." + I(ind, 8) + I(area, 8));
            return false;
        }
        return true;
    }
    W(ind, kNWALL) = itab[0];
    if (nref >= 2) W(ind, kNWALL2) = itab[1];
    if (nref == 3) W(ind, kNWALL3) = itab[2];
    if (nref == 2) W(ind, kIDSEQ) = 1;
    std::int64_t hs = 0;
    // kIPTAB was zeroed above and is read right after this call, so the header must be made before
    // the slots can be placed.
    PHED73(name, ind, std::max<i64>(nref, 1), hs);
    if (hs != 0) {
        status = static_cast<std::int32_t>(hs);
        return false;
    }
    i64 ip = W(ind, kIPTAB);
    // Slots start at 0, which PTCL73 takes as free and DTAB73 as holding no record. The extra word
    // is the leading one: sizes 10 and 5 need 51 words.
    MDCI02(file, ip, Product(nref, itab) + 1, 0);
    if (Err() < 0) {
        // These two codes are handled as a file that may not be written. That error is cleared so
        // later storage calls are not stopped by it; other errors stay set.
        const bool ro = Err() == -219 || Err() == -319;
        status = ro ? -7319 : -7313;
        if (ro) {
            SetErr(0);
            P("     Writing is not allowed on this file.");
        } else {
            P(" *** ERROR PTAB73, FLAG=" + I(-7313, 6) + " DHS ERROR FLAG=" + I(Err(), 6));
            P("     Error in allocation of pointer table." + I(ind, 8) + I(W(ind, 0), 8) + I(W(ind, 1), 8));
        }
        return false;
    }
    // Applies to code 102 alone, that is two references, type 0 and single precision; 152 and 202
    // pass by.
    if (nref == 2 && irec == 0 && prec == 1) {
        std::int64_t addr = 0;
        std::int32_t cs = 0;
        CHNK73(name, static_cast<std::int32_t>(itab[0]), nref, file, addr, 0, cs);
        if (cs < 0) {
            status = cs;
            return false;
        }
    }
    if (l.print >= 2)
        P("     Pointer table created. IDGR: " + name + " IND:" + I(ind, 8) + " NREF:" + I(nref, 8) + " ITAB:" +
          I(itab[0], 8) + I(itab[1], 8) + I(itab[2], 8));
    return true;
}

// Works on an existing entry or appends a new one, then lets Create make the table. For an
// existing group the reference count and type come from the lookup and the precision from its
// entry, or 1 for type 4, so NTAB has no effect there.
void PtabKin(const std::string& name, const std::int32_t* itab_in, std::int32_t ntab,
             std::int32_t& status) {
    Lib& l = L();
    ObDirectory& d = OBDIRS();
    std::int64_t ind = 0, nref = 0, irec = 0, st = 0;
    LDGR73(name, ind, nref, irec, st);
    status = static_cast<std::int32_t>(st);
    i64 itab[3] = {0, 0, 0};
    i64 prec = 1;
    i64 old[18] = {};
    bool redeclare = false;
    if (ind > 0) {
        prec = irec == 4 ? 1 : Precision(W(ind, kNRTAB));
        for (int k = 0; k < std::max<int>(static_cast<int>(nref), 1) && k < 3; ++k) itab[k] = itab_in[k];
        // A temporary table is completed first, so that the sizes and counts compared below are
        // those of a permanent one.
        if (W(ind, kNWALL) < 0) {
            std::int32_t cs = 0;
            PTCL73(name, cs);
            if (cs < 0) {
                status = cs;
                return;
            }
        }
        // The snapshot must follow PTCL73, which rewrites these words, and precede Create, which
        // overwrites them. It is then the sole record of where the old table lies.
        for (int k = 0; k < 18; ++k) old[k] = W(ind, k);
        status = 7310;
        if (l.print >= 1) P(" Pointer table already exists. IDGR: " + name);
        const i64 in_use[3] = {old[kNWTAB], old[kNWTAB2], old[kNWTAB3]};
        const i64 alloc[3] = {old[kNWALL], old[kNWALL2], old[kNWALL3]};
        const int n = static_cast<int>(std::max<i64>(nref, 1));
        bool shrink = false, same = true;
        for (int k = 0; k < n && k < 3; ++k) {
            // Shrinking is judged by the counts in use, not by the allocated size. With 100 slots
            // allocated and 40 in use, a request for 60 rebuilds the table, one for 30 gives 7333,
            // and one for 100 changes nothing. A size below 1 asks for a temporary table and is
            // not a shrink.
            if (itab[k] >= 1 && itab[k] < in_use[k]) shrink = true;
            if (itab[k] != alloc[k]) same = false;
        }
        if (shrink) {
            status = 7333;
            if (l.print >= 0) {
                P("     WARNING PTAB73, IDGR: " + name);
                P("     Attempt to reduce pointer table size is ignored.");
            }
            return;
        }
        if (same) {
            if (l.print >= 1) P("     Pointer table already has requested size. IDGR: " + name);
            return;
        }
        redeclare = true;
    } else {
        // For a predefined group the table's reference count and type win over the caller's, and
        // only the precision is taken from NTAB. Otherwise NTAB is split in full: 152 gives NREF
        // 2, IREC 5, precision 1.
        if (st == 7309) {
            prec = Precision(ntab);
        } else {
            nref = ntab % 10;
            irec = (ntab % 100) / 10;
            prec = Precision(ntab);
        }
        for (int k = 0; k < std::max<int>(static_cast<int>(nref), 1) && k < 3; ++k) itab[k] = itab_in[k];
        // The directory holds at most 200 entries; the test comes before the count is raised.
        if (d.count >= 200) {
            status = -7334;
            P(" *** ERROR PTAB73, ERROR FLAG=" + I(-7334, 6) + " NGROUP:" + I(201, 4));
            P("     Too many pointer tables. IDGR: " + name);
            return;
        }
        status = 0;
        const i64 b = ++d.count;
        d.names[b] = name;
        ind = 18 * b - 17;
        for (int k = 0; k < 18; ++k) W(ind, k) = 0;
        if (l.print >= 3)
            P("     Pointer table to be created. IDGR: " + name + " IND:" + I(ind, 8) + "     NTAB:" + I(ntab, 8) +
              " NREF:" + I(nref, 8) + " IREC:" + I(irec, 8) + " ITAB:" + I(itab[0], 8));
    }
    // Create sets its status on failure only, so 7310 or 0 stands when it succeeds.
    std::int32_t cs = status;
    if (!Create(ind, name, nref, irec, prec, itab, cs)) {
        status = cs;
        return;
    }
    if (redeclare) {
        const i64 oa = old[kIATAB], of = old[kIFTAB], op = old[kIPTAB];
        const i64 na = W(ind, kIATAB), nf = W(ind, kIFTAB), np = W(ind, kIPTAB);
        if (nref <= 1) {
            // With one reference the slots keep their positions, so the leading word and the slots
            // in use move as one block.
            MovePtrs(oa, of, op, na, nf, np, old[kNWTAB] + 1);
        } else if (nref == 2) {
            // Rows must move one by one because their spacing changes. Growing the second size
            // from 5 to 8 moves the start of row 2 from position 6 to position 9; a block copy
            // would put addresses under wrong reference values.
            for (i64 r = 1; r <= old[kNWTAB]; ++r)
                MovePtrs(oa, of, op + (r - 1) * old[kNWALL2] + 1, na, nf, np + (r - 1) * W(ind, kNWALL2) + 1,
                         old[kNWTAB2]);
        } else {
            for (i64 r = 1; r <= old[kNWTAB]; ++r)
                for (i64 c = 1; c <= old[kNWTAB2]; ++c)
                    MovePtrs(oa, of, op + old[kNWALL3] * (old[kNWALL2] * (r - 1) + c - 1) + 1, na, nf,
                             np + W(ind, kNWALL3) * (W(ind, kNWALL2) * (r - 1) + c - 1) + 1, old[kNWTAB3]);
        }
        if (Err() < 0) {
            status = -7314;
            P(" *** ERROR PTAB73, ERROR FLAG=" + I(-7314, 6));
            P("     Error writing to pointer table.");
            return;
        }
        // Create zeroed the counts and set the walk order to the library's default, so the group's
        // own values are put back.
        for (int k : {kNWTAB, kNWTAB2, kNWTAB3, kIDSEQ, kIDSEQ2, kIDSEQ3, kIPSET}) W(ind, k) = old[k];
        if (W(ind, kNWALL) >= 1) {
            std::int64_t hs = 0;
            PHED73(name, ind, std::max<i64>(nref, 1), hs);  // the counts in use on the new header
        }
        // The release covers the allocated slots, not just those in use. It comes after the copy
        // and its error test, so a failed copy leaves the old table in place.
        const i64 count = nref <= 1 ? old[kNWALL] : old[kNWALL] * old[kNWALL2] * (nref == 3 ? old[kNWALL3] : 1);
        if (oa > 0) {
            if (old[kNWALL] < 0 && !GiveAreaBack(oa)) {
                status = -7311;
                P(" *** ERROR PTAB73, FLAG=" + I(-7311, 6) + " Scratch array not available.");
                return;
            }
            if (old[kNWALL] >= 0) RECD03(oa, op, count + 1);
        } else if (old[kIAREA] > 0) {
            // Covers the header and the table together. With the header at 1000, the table at 1010
            // and 50 slots, 1010+50-1000+1 = 61 words go, from 1000 to 1060.
            REMI03(of, old[kIAREA], op + count - old[kIAREA] + 1);
        }
        if (Err() < 0) {
            status = -7322;
            P(" *** ERROR PTAB73, ERROR FLAG=" + I(-7322, 6));
            P("     Error releasing pointer table.");
            return;
        }
        if (Err() > 0) SetErr(0);
    }
    // For this group, the word at kIPLNK holds the position of the table's header and must follow
    // whenever the table is placed anew. A table in common data has no header on the file and is
    // entered as 0.
    if (d.names[EntryOf(ind)] == "PTAB    " && W(ind, kIPLNK) > 0) {
        i64 ip = W(ind, kIPLNK), v = W(ind, kIATAB) == 0 ? W(ind, kIAREA) : 0;
        MAWI02(W(ind, kIFTAB), ip, 1, &v);
    }
}

}  // namespace

void PTAB73(std::string_view idgr, const std::int32_t* itab, std::int32_t ntab,
            std::int32_t& status) {
    Start();
    Slot* s = Out();
    const std::string name = N8(idgr);
    if (!s) return;
    if (s->mode == "FORMATTED" || s->mode == "UNFORMATTED") {
        std::int64_t code = 0;
        const i64 prec = Precision(ntab);
        // A predefined group in single precision needs no declaration, since its code can be had
        // from the table by name. The blank test is needed because a blank name also matches a
        // table position.
        if (prec == 1 && ObPredefinedCode(name, code) && !Trim(name).empty()) return;
        WriteDeclaration(*s, name, itab, ntab, ntab % 10);
        if (L().print >= 2) {
            std::string line = "     Pointer table information stored. IDGR: " + name + I(ntab, 8);
            for (int k = 0; k < std::max(ntab % 10, 1) && k < 3; ++k) line += I(itab[k], 8);
            P(line);
        }
        return;
    }
    if (s->mode != "OMBRIX") return;
    PtabKin(name, itab, ntab, status);
}

void PTCL73(std::string_view idgr, std::int32_t& status) {
    Start();
    Lib& l = L();
    Slot* s = Out();
    if (!s || s->mode != "OMBRIX") return;
    const std::string name = N8(idgr);
    std::int64_t ind = 0, nref = 0, irec = 0, st = 0;
    LDGR73(name, ind, nref, irec, st);
    if (ind == 0) {
        status = static_cast<std::int32_t>(st);
        return;
    }
    // A permanent table needs no completion, and status is left as it was; TakeArea relies on
    // this.
    if (W(ind, kNWALL) >= 0) return;
    status = 0;
    // The area and the list position are kept in locals because the entry words are cleared next,
    // ahead of the new header.
    const i64 area = W(ind, kIATAB), list = W(ind, kIPTAB), file = OutFile();
    const i64 prec = Precision(W(ind, kNRTAB));
    auto alloc_fail = [&] {
        // The error word is read before it is cleared, because the status depends on it.
        const bool ro = Err() == -219 || Err() == -319;
        if (ro) SetErr(0);
        status = ro ? -7319 : -7313;
        P(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(status, 6));
        P("     Error in allocation of pointer table." + I(ind, 8) + I(W(ind, 0), 8) + I(W(ind, 1), 8));
    };
    W(ind, kIPTAB) = 0;
    W(ind, kIAREA) = 0;
    W(ind, kIFTAB) = file;
    W(ind, kIATAB) = 0;
    std::int64_t hs = 0;
    if (nref <= 1) {
        // The permanent table gets exactly as many slots as are in use.
        W(ind, kNWALL) = W(ind, kNWTAB);
        PHED73(name, ind, 1, hs);
        if (hs != 0 || Err() < 0) return alloc_fail();
        MovePtrs(area, 0, list, 0, file, W(ind, kIPTAB), W(ind, kNWTAB) + 1);
        if (Err() < 0) {
            status = -7314;
            P(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(status, 6));
            return P("     Error writing to pointer table.");
        }
    } else {
        W(ind, kNWALL) = W(ind, kNWTAB);
        W(ind, kNWALL2) = W(ind, kNWTAB2);
        if (nref == 3) W(ind, kNWALL3) = W(ind, kNWTAB3);
        const i64 n1 = W(ind, kNWALL), n2 = W(ind, kNWALL2), n3 = nref == 3 ? W(ind, kNWALL3) : 1;
        PHED73(name, ind, nref, hs);
        if (hs != 0 || Err() < 0) return alloc_fail();
        i64 ip = W(ind, kIPTAB);
        MDCI02(file, ip, n1 * n2 * n3 + 1, 0);
        if (Err() < 0) return alloc_fail();
        // While a table with several references is temporary, kIDSEQ counts the addresses
        // collected in its area.
        const i64 count = W(ind, kIDSEQ);
        std::vector<i64> addrs(static_cast<std::size_t>(std::max<i64>(count, 0)));
        for (i64 done = 0; done < count && Err() >= 0;) {
            const i64 k = std::min<i64>(300, count - done);
            i64 at = list + 1 + done;
            NCDR01(area, at, k, addrs.data() + done);
            done += k;
        }
        // The record's first word is its length and the reference values follow, so the highest
        // word needed is NREF or, for type 5, word 5. A group with code 52 reads 6 words.
        const i64 head = std::max<i64>(nref, irec) + 1;
        std::vector<float> rec(static_cast<std::size_t>(head));
        for (i64 k = 0; k < count && Err() >= 0; ++k) {
            const i64 addr = addrs[static_cast<std::size_t>(k)];
            if (addr == 0) continue;
            ReadWords(file, prec, addr, head, rec.data());
            // Type 5 keeps its second reference value in word 5 instead of word 2.
            const i64 i1 = Rnd(rec[1]), i2 = Rnd(rec[irec == 5 && head > 5 ? 5 : 2]), i3 = nref == 3 ? Rnd(rec[3]) : 1;
            if (Err() < 0) break;
            if (i1 < 1 || i1 > n1 || i2 < 1 || i2 > n2 || i3 < 1 || i3 > n3) continue;  // damaged record
            // The last reference varies fastest. With sizes 2, 3 and 4, the values (2, 1, 3) give
            // 4*(3*1+0)+3 = 15, the fifteenth slot after the leading word.
            const i64 slot = W(ind, kIPTAB) + n3 * (n2 * (i1 - 1) + i2 - 1) + i3;
            const i64 found = ReadPtr(ind, slot);
            if (found == 0) {
                WritePtr(ind, slot, addr);
                W(ind, kIPSEQ) = slot;
            } else if (irec == 5 && nref == 2) {
                // Type 5 with two references allows several records under the same values, linked
                // from the slot. The new record goes to the end of the chain, so the order of
                // writing is kept.
                i64 last = found, next = ReadLink(file, prec, last);
                for (i64 guard = FileExtent(file); next > 0 && Err() >= 0; next = ReadLink(file, prec, last)) {
                    // The extent of the file bounds the walk, so links that run in a circle cannot
                    // loop for ever. Meeting the address itself means the record is already
                    // linked, and adding it again would close such a circle.
                    if (--guard < 0 || next == addr) {
                        status = -7399;
                        P(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(-7399, 6));
                        P("     Error in chaining of records. IDGR:" + name);
                        return;
                    }
                    last = next;
                }
                WriteLink(file, prec, last, addr);
                // The new last record gets link 0, which ends the chain for later walks.
                WriteLink(file, prec, addr, 0);
                W(ind, kIPSEQ) = last;
            } else {
                // The record listed first keeps the slot; a later one with the same values gets no
                // pointer.
                status = 7307;
                if (l.print >= 1) {
                    P("     Record is already established. IDGR:" + name + I(nref, 8) + I(i1, 8) + I(i2, 8));
                    P(std::string(20, ' ') + I(ind, 8) + I(area, 8) + I(file, 8) + I(slot, 8) + I(found, 8));
                }
            }
        }
        if (Err() < 0) {
            status = -7324;
            P(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(status, 6));
            return P("     Error reading from pointer table.");
        }
    }
    W(ind, kIDSEQ) = 0;
    // The area is given back only now, after its addresses have been copied out.
    if (!GiveAreaBack(area)) {
        status = -7311;
        P(" *** ERROR PTCL73, FLAG=" + I(-7311, 6) + " Scratch array not available.");
    }
    if (name == "PTAB    " && W(ind, kIPLNK) > 0) {
        i64 ip = W(ind, kIPLNK), v = W(ind, kIAREA);
        MAWI02(file, ip, 1, &v);
    }
    if (l.print >= 2) P("     Pointer table completed. IDGR: " + name + I(W(ind, kNWTAB), 8));
}

void DTAB73(std::string_view idgr, std::int32_t& status) {
    Start();
    Lib& l = L();
    status = 0;
    Slot* s = Out();
    auto closing = [&] { ErrorReturn("DTAB73", status); };
    if (!s || s->mode != "OMBRIX") {
        status = -7308;
        std::string m = s ? s->mode : std::string();
        m.resize(11, ' ');
        P("     Impossible file type for operation." + m);
        return closing();
    }
    const std::string name = N8(idgr);
    std::int32_t ind = 0, nref = 0, irec = 0;
    // The lookup prefers the input file, so the group released may lie there; file positions below
    // therefore use the entry's own file word.
    FDGR73(name, ind, nref, irec, status);
    if (ind == 0) {
        status = 7309;
        if (l.print >= 1) P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    status = 0;
    if (name == "HIERARCH" || name == "HSUPTRAN") return;
    if (nref >= 2 && W(ind, kNWALL) < 0) {
        std::int32_t cs = 0;  // a temporary list is sorted into its table first
        PTCL73(name, cs);
    }
    if (l.print >= 3)
        P("     DTAB73, Release of data group, IDGR: " + name + I(nref, 8) + I(ind, 8) + I(W(ind, kNWALL), 8));
    // Without slots in use the entry and its table stay as they are.
    if (W(ind, kNWTAB) == 0) {
        status = 7309;
        if (l.print >= 1) P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    const i64 prec = L().precision, file = W(ind, kIFTAB);
    const i64 n1 = W(ind, kNWALL), n2 = W(ind, kNWALL2), n3 = W(ind, kNWALL3);
    const i64 number = nref <= 1 ? n1 : (nref == 2 ? n1 * n2 : n1 * n2 * n3);
    const bool temp1 = nref <= 1 && n1 == -1;
    std::vector<i64> slots;
    // One reference lists the slots in use. Two or three list the full grid, so a combination
    // never written later gives 7306.
    if (nref <= 1) {
        for (i64 k = 1; k <= W(ind, kNWTAB); ++k) slots.push_back(W(ind, kIPTAB) + k);
    } else if (nref == 2) {
        for (i64 a = 1; a <= n1; ++a)
            for (i64 b = 1; b <= n2; ++b) slots.push_back(W(ind, kIPTAB) + n2 * (a - 1) + b);
    } else {
        for (i64 a = 1; a <= n1; ++a)
            for (i64 b = 1; b <= n2; ++b)
                for (i64 c = 1; c <= n3; ++c) slots.push_back(W(ind, kIPTAB) + n3 * (n2 * (a - 1) + b - 1) + c);
    }
    std::vector<i64> ptrs(slots.size());
    // The addresses are read into memory first, because the table is released before the records
    // it points to.
    for (std::size_t k = 0; k < slots.size(); ++k) {
        ptrs[k] = ReadPtr(ind, slots[k]);
        if (Err() < 0) {
            status = -7324;
            P("     Error reading pointer table.");
            return closing();
        }
    }
    // A temporary table with one reference lives in a scratch area, which is given back after the
    // records.
    if (!temp1) {
        if (W(ind, kIATAB) >= 1) RECD03(W(ind, kIATAB), W(ind, kIPTAB), number + 1);
        else if (file >= 1 && W(ind, kIAREA) > 0)
            REMI03(file, W(ind, kIAREA), W(ind, kIPTAB) + number - W(ind, kIAREA) + 1);
        if (Err() < 0) {
            status = -7322;
            P("     Failure to release pointer table." + name);
            SetErr(0);
            return closing();
        }
        if (Err() > 0) SetErr(0);
    }
    bool stop = false;
    for (std::size_t k = 0; k < slots.size() && !stop; ++k) {
        i64 ptr = ptrs[k];
        if (ptr <= 0) {
            status = 7306;
            if (l.print >= 2) P("     Record does not exist, IDGR: " + name + " IREF:" + I(static_cast<i64>(k) + 1, 8));
            continue;
        }
        // Follows the chain of a type 5 slot, or runs once for other types. The file extent limits
        // the steps in case damaged links form a circle.
        for (i64 guard = FileExtent(file); ptr > 0 && guard > 0; --guard) {
            const i64 g = Rnd(ReadWord1(file, prec, ptr));
            if (Err() < 0) {
                status = -7328;
                P("     Failure to release record.");
                SetErr(0);
                return closing();
            }
            // The first word of a record is its length; below 1 there is nothing to release, and
            // the rest of this chain is left.
            if (g < 1) {
                status = 7306;
                if (l.print >= 1) P("     Record does not exist, IDGR: " + name + " IREF:" + I(static_cast<i64>(k) + 1, 8));
                break;
            }
            if (l.print >= 3)
                P("     DTAB73, Release of data group, IDGR: " + name + I(ind, 8) + I(file, 8) + I(ptr, 8) + I(g, 8));
            // The link must be read before the release, which gives up the link words along with
            // the record.
            const i64 next = irec == 5 ? ReadLink(file, prec, ptr) : 0;
            ReleaseRecord(file, prec, ptr, g, irec == 5);
            if (Err() < 0) {
                status = -7328;
                P("     Failure to release record.");
                SetErr(0);
                return closing();
            }
            // A positive error word after a release is cleared and ends the work on all remaining
            // slots, while the entry is still removed below.
            if (Err() > 0) {
                SetErr(0);
                stop = true;
                break;
            }
            ptr = next;
        }
    }
    if (nref >= 2 && l.print >= 1) P("     End of data group type." + name);
    if (temp1 && W(ind, kIATAB) > 0) GiveAreaBack(W(ind, kIATAB));
    // The word that led to this group's table is zeroed, so it no longer points into released
    // space.
    if (name == "PTAB    " && W(ind, kIPLNK) >= 1) {
        i64 ip = W(ind, kIPLNK), zero = 0;
        MAWI02(file, ip, 1, &zero);
    }
    ObDirectory& d = OBDIRS();
    const i64 b = EntryOf(ind);
    for (int k = 0; k < 18; ++k) W(ind, k) = 0;
    d.names[b] = "        ";
    // The count drops only when the last entry goes. An entry in the middle stays as a blank gap,
    // because moving later entries would change their index IND.
    if (b == d.count) d.count = b - 1;
    // Forgets the remembered entry, so the next FDGR73 scans the directory afresh.
    d.memo = 0;
}

}  // namespace quillane
