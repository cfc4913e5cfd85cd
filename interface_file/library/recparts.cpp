// interface_file/library/recparts.cpp: parts of one record by data group and reference values:
// PREM73 puts words into a record (creating it, or moving it to a larger place), GREM73 gets
// words of it. The sequential branches are in sequential.cpp.
#include <algorithm>
#include <vector>

#include "interface_file/library/libint.h"

namespace quillane {
using namespace oblib;

namespace {

// Shows at least one value and at most three, whatever n is. The array must therefore have one
// entry even when no reference is given.
std::string Refs(const std::int32_t* iref, std::int32_t n) {
    std::string s;
    for (int k = 0; k < std::max(n, 1) && k < 3; ++k) s += I(iref[k], 8);
    return s;
}

// Finds the slot from the references, reads its pointer, makes the record at least nwr words long,
// then writes the caller's words from word iprec, counted from one. A missing record and one that
// is too short take the same path: both get a new place of nwr words. A missing table is not
// declared here, as PRES73 would do, but returned as 7309.
void PremKin(const std::string& name, std::int32_t nwr, const std::int32_t* iref, std::int32_t niref,
             std::int32_t iprec, const float* a, std::int32_t& nrec, std::int32_t& status) {
    Lib& l = L();
    auto closing = [&] { ErrorReturn("PREM73", status); };
    std::int64_t ind = 0, nref = 0, irec = 0, st = 0;
    LDGR73(name, ind, nref, irec, st);
    if (ind == 0) {
        status = 7309;
        P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    const std::string where = " IDGR:" + name + " NIREF:" + I(niref, 4) + " IREF:" + Refs(iref, niref);
    // A notice that ends the call without the error lines, unlike the negative reference below,
    // which is an error.
    auto outside = [&] {
        status = 7305;
        if (l.print >= 1) P("     Reference outside pointer table." + where);
    };
    auto negative = [&] {
        status = -7336;
        P("     Reference is zero or negative. IDGR:" + name + "  NREF:" + I(niref, 8) + "  IREF:" + Refs(iref, niref));
        closing();
    };
    const i64 i1 = iref[0];
    i64 pos = 0;
    // A temporary table can be addressed directly by one reference only. No reference means the
    // current slot number, and two or three mean the slot PRES73 filled last, whatever their
    // values are.
    if (W(ind, kNWALL) == -1) {
        if (niref == 1) {
            if (i1 < 1 || i1 > W(ind, kNWTAB)) return outside();
            pos = W(ind, kIPTAB) + i1;
            W(ind, kIDSEQ) = i1;
        } else if (niref == 0) {
            pos = W(ind, kIPTAB) + W(ind, kIDSEQ);
        } else {
            pos = W(ind, kIPSEQ);
        }
    } else if (W(ind, kNWALL) == 0) {
        return outside();
    } else if (niref <= 1) {
        if (W(ind, kNWTAB) == 0 || W(ind, kNWTAB) < i1) return outside();
        if (i1 < (niref == 0 ? 0 : 1)) return negative();
        // With niref 0 an iref[0] of zero stands for the current record, while a positive value
        // still selects that record. With niref 1 zero has already been refused.
        const i64 k = i1 > 0 ? i1 : W(ind, kIDSEQ);
        pos = W(ind, kIPTAB) + k;
        W(ind, kIDSEQ) = k;
    } else if (niref == 2) {
        const i64 i2 = iref[1];
        if (i1 < 1 || i2 < 1) return negative();
        // A reference past a two-dimensional table enlarges it to just the size needed, never
        // below its present sizes. The notice 7305 stays in status while the write goes on. With
        // three references the same case ends the call instead.
        if (i1 > W(ind, kNWALL) || i2 > W(ind, kNWALL2)) {
            const std::int32_t sizes[3] = {static_cast<std::int32_t>(std::max(W(ind, kNWALL), i1)),
                                           static_cast<std::int32_t>(std::max(W(ind, kNWALL2), i2)), 0};
            std::int32_t ps = 0;
            PTAB73(name, sizes, niref, ps);
            if (ps < 0 || Err() < 0) {
                status = ps < 0 ? ps : -7313;
                return closing();
            }
            status = 7305;
            if (l.print >= 1) P("     Reference outside pointer table." + where);
        }
        // The allocated sizes may already cover the reference while the used counts do not, so
        // this is tested separately from the extension.
        if (i1 > W(ind, kNWTAB) || i2 > W(ind, kNWTAB2)) {
            W(ind, kNWTAB) = std::max(W(ind, kNWTAB), i1);
            W(ind, kNWTAB2) = std::max(W(ind, kNWTAB2), i2);
            std::int64_t hs = 0;
            PHED73(name, ind, 2, hs);
            if (hs < 0 || Err() < 0) {
                status = hs < 0 ? static_cast<std::int32_t>(hs) : -7314;
                return closing();
            }
        }
        // Computed after the extension because the second size is the row length: (2, 3) is slot 5
        // * 1 + 3 = 8 while that size is 5, but slot 11 once it is 8.
        pos = W(ind, kIPTAB) + W(ind, kNWALL2) * (i1 - 1) + i2;
        W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2;
    } else if (niref == 3) {
        const i64 i2 = iref[1], i3 = iref[2];
        if (i1 < 1 || i2 < 1 || i3 < 1) return negative();
        if (i1 > W(ind, kNWALL) || i2 > W(ind, kNWALL2) || i3 > W(ind, kNWALL3)) return outside();
        pos = W(ind, kIPTAB) + W(ind, kNWALL3) * (W(ind, kNWALL2) * (i1 - 1) + i2 - 1) + i3;
        W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2, W(ind, kIDSEQ3) = i3;
    } else {
        return outside();
    }
    const i64 file = W(ind, kIFTAB), prec = Precision(W(ind, kNRTAB));
    const i64 ptr = ReadPtr(ind, pos);
    if (Err() < 0) {
        status = -7324;
        P("     Error reading from pointer table.");
        return closing();
    }
    if (ptr < 0) {
        status = 7306;
        if (l.print >= 1) P("     Record does not exist." + where);
        return;
    }
    // A zero pointer is an empty slot. Its length stays 0, so any positive nwr leads to the
    // allocation below and creates the record.
    i64 g = 0, at = ptr;
    if (ptr > 0) {
        g = Rnd(ReadWord1(file, prec, ptr));
        if (Err() < 0) {
            status = -7325;
            P("     Error reading from results file.");
            return closing();
        }
    }
    // A record of 100 words with nwr 250 is moved to a place of 250. One that already has nwr
    // words or more keeps its place and its length.
    if (g < nwr) {
        // Records of type 5 are reached through links as well as through the table, and the move
        // below rewrites only the table's pointer.
        if (irec == 5) {
            status = -7353;
            P("     Data group type 5. IDGR: " + name + " cannot be extended by PREM73");
            P(std::string(24, ' ') + "NWR: " + I(nwr, 8) + " NWG: " + I(g, 8));
            return closing();
        }
        const i64 q = AllocRecord(file, prec, nwr, false);
        if (Err() < 0 || q <= 0) {
            // A refused allocation clears the storage error and leaves -7319 as the only sign of
            // it; other failures keep the error for the closing lines.
            if (Err() == -319) SetErr(0), status = -7319;
            else status = -7318;
            P(status == -7319 ? "     Writing is not allowed on this file."
                              : "     Error in allocation of result file record.");
            return closing();
        }
        // The record is copied to its new place before the pointer moves to it and the old place
        // is given back, so a failed copy leaves the old record where it was.
        if (ptr >= 1 && g >= 1) {
            // The new length goes in as word 1, and the copy starts at word 2 so that the old
            // length does not overwrite it. For a record just created this block is skipped, and
            // the caller's a[0] becomes word 1 only when iprec is 1.
            const float length = static_cast<float>(nwr);
            WriteWords(file, prec, q, 1, &length);
            std::vector<float> buf(300);
            // Copies through a buffer of 300 words. A length of 700 gives words 2 to 301, 302 to
            // 601 and 602 to 700, the last pass being 99 words.
            for (i64 w = 2; w <= g && Err() >= 0; w += 300) {
                const i64 k = std::min<i64>(300, g - w + 1);
                ReadWords(file, prec, ptr + w - 1, k, buf.data());
                if (Err() < 0) {
                    status = -7325;
                    P("     Error reading from results file.");
                    return closing();
                }
                WriteWords(file, prec, q + w - 1, k, buf.data());
            }
            if (Err() < 0) {
                status = -7315;
                P("     Error writing to addressable results file.");
                return closing();
            }
        }
        WritePtr(ind, pos, q);
        if (Err() < 0) {
            status = -7314;
            P("     Error writing to pointer table.");
            return closing();
        }
        if (ptr >= 1 && g >= 1) {
            ReleaseRecord(file, prec, ptr, g, false);
            // A positive code from the release is only a notice and is cleared, so that it does
            // not remain as the result of the whole call. The record already stands in its new
            // place.
            if (Err() > 0) SetErr(0);
        }
        // From here on the length and address are those of the new place, so the range test and
        // the write below apply to it.
        g = nwr;
        at = q;
    }
    if (iprec > g || iprec < 1) {
        status = 7332;
        if (l.print >= 1) {
            P("     Pointer is outside record size." + where);
            P(std::string(36, ' ') + " IPREC:" + I(iprec, 8) + " NREC:" + I(nrec, 8) + " NWR: " + I(g, 8));
        }
        return;
    }
    // The words from iprec to the end of the record. With length 250 and iprec 201 the room is 50:
    // an nrec of 30 writes 30 words and gives 7304, an nrec of 50 writes all 50. The write never
    // runs past the record's end.
    const i64 room = g - iprec + 1;
    i64 n = room;
    if (nrec < room) {
        status = 7304;
        n = nrec;
    }
    WriteWords(file, prec, at + iprec - 1, n, a);
    if (Err() < 0) {
        if (Err() == -219) SetErr(0), status = -7319;
        else status = -7315;
        P(status == -7319 ? "     Writing is not allowed on this file."
                          : "     Error writing to addressable results file.");
        return closing();
    }
}

// Reads words of one record, from word iprec on, and returns in nrec how many were delivered. It
// finds the slot much as PREM73 does, but it never extends a table or raises its counts, so a
// reference past the sizes only gives 7305.
void GremKin(const std::string& name, std::int32_t& nrec, const std::int32_t* iref, std::int32_t niref,
             std::int32_t iprec, float* a, std::int32_t maxrec, std::int32_t& status) {
    Lib& l = L();
    auto closing = [&] { ErrorReturn("GREM73", status); };
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (l.print >= 4) P("     GREM73, IDGR: " + name + Refs(iref, niref));
    if (ind == 0) {
        status = 7309;
        if (l.print >= 1) P("     Pointer table does not exist, IDGR: " + name);
        return;
    }
    status = 0;
    const std::string where = " IDGR: " + name + " NREF:" + I(niref, 4) + " IREF:" + Refs(iref, niref);
    auto outside = [&] {
        status = 7305;
        if (l.print >= 1) P("     Reference outside pointer table." + where);
    };
    const i64 i1 = iref[0];
    i64 pos = 0;
    if (niref <= 1) {
        // Tests the used count and not the allocated size, so one reference also works on a
        // temporary table. Zero does not stand for the current record here, as it may in PREM73.
        if (W(ind, kNWTAB) == 0 || W(ind, kNWTAB) < i1 || i1 < 1) return outside();
        pos = W(ind, kIPTAB) + i1;
        // GREC73 walks from this same position. After word access to record 5 of a group with one
        // reference, its next slot is 6.
        W(ind, kIDSEQ) = i1;
    } else if (niref == 2) {
        if (W(ind, kNWALL) < 1) {
            status = 7321;
            if (l.print >= 1) P("     Pointer table is temporary and not completed." + name);
            return;
        }
        const i64 i2 = iref[1];
        if (i1 < 1 || i1 > W(ind, kNWALL) || i2 < 1 || i2 > W(ind, kNWALL2)) return outside();
        pos = W(ind, kIPTAB) + W(ind, kNWALL2) * (i1 - 1) + i2;
        W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2;
    } else {
        const i64 i2 = iref[1], i3 = niref >= 3 ? iref[2] : 1;
        // A temporary table ends here as outside the table, while the case of two references
        // reports it separately as 7321.
        if (W(ind, kNWALL) < 1 || i1 < 1 || i1 > W(ind, kNWALL) || i2 < 1 || i2 > W(ind, kNWALL2) || i3 < 1 ||
            i3 > W(ind, kNWALL3))
            return outside();
        pos = W(ind, kIPTAB) + W(ind, kNWALL3) * (W(ind, kNWALL2) * (i1 - 1) + i2 - 1) + i3;
        W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2, W(ind, kIDSEQ3) = i3;
    }
    // The pointer leads to the record in the slot itself. For type 5 that is the head of the
    // chain, and the links are not followed.
    const i64 ptr = ReadPtr(ind, pos);
    if (Err() < 0) {
        status = -7324;
        P("     Error reading from pointer table. IDGR: " + name);
        return closing();
    }
    if (ptr < 1) {
        status = 7306;
        if (l.print >= 1) P("     Record does not exist." + where);
        return;
    }
    const i64 file = W(ind, kIFTAB), prec = L().precision;
    const i64 nwg = Rnd(ReadWord1(file, prec, ptr));
    if (Err() < 0) {
        status = -7325;
        P("     Error reading from results file. IDGR: " + name + I(iprec, 8) + I(maxrec, 8));
        return closing();
    }
    if (nwg < 1) {
        // The length found is handed back even on this error, so the caller sees what the record's
        // first word held.
        nrec = static_cast<std::int32_t>(nwg);
        status = -7356;
        P("     Record is empty or destroyed. IDGR:" + name);
        P("     POINTER:" + I(ptr, 12) + " NWG:" + I(nwg, 8));
        P("     NREF:" + I(niref, 4) + " IREF:" + Refs(iref, niref));
        return closing();
    }
    if (nwg < iprec || iprec < 1) {
        // Returns the record's full length instead of a word count, so the caller can choose a
        // valid iprec and call again.
        nrec = static_cast<std::int32_t>(nwg);
        status = 7332;
        if (l.print >= 1) P("     Pointer is outside record size. " + name + I(i1, 8) + I(iprec, 8));
        return;
    }
    // With length 250 and iprec 201 there are 50 words left. A maxrec of 40 cuts nrec to 40 and
    // gives 7304; a maxrec of 50 or more delivers all 50 without a notice.
    const i64 n = nwg - iprec + 1;
    nrec = static_cast<std::int32_t>(n);
    if (maxrec < n) {
        nrec = maxrec;
        status = 7304;
    }
    ReadWords(file, prec, ptr + iprec - 1, nrec, a);
    if (Err() < 0) {
        status = -7325;
        P("     Error reading from results file. IDGR: " + name + I(iprec, 8) + I(maxrec, 8));
        return closing();
    }
}

}  // namespace

// Writes to the current output file, with the branch chosen by its mode. The sequential branch is
// given neither the references nor iprec, so these have an effect on direct-access files only.
void PREM73(std::string_view idgr, std::int32_t nwr, const std::int32_t* iref, std::int32_t niref,
            std::int32_t iprec, const float* a, std::int32_t& nrec, std::int32_t& status) {
    Start();
    status = 0;
    Slot* s = Out();
    const std::string mode = s ? s->mode : std::string();
    const std::string name = N8(idgr);
    if (mode == "OMBRIX") return PremKin(name, nwr, iref, niref, iprec, a, nrec, status);
    if (mode == "FORMATTED" || mode == "UNFORMATTED") return SeqPutPiece(*s, name, nwr, a, nrec, status);
    status = -7308;
    std::string m = mode;
    m.resize(11, ' ');
    P("     Impossible file type for operation." + m);
    ErrorReturn("PREM73", status);
}

// Reads from the current input file. The sequential branch gets iprec but not the references, so
// on such files they do not select the record.
void GREM73(std::string_view idgr, std::int32_t& nrec, const std::int32_t* iref,
            std::int32_t niref, std::int32_t iprec, float* a, std::int32_t& maxrec,
            std::int32_t& status) {
    Start();
    status = 0;
    Slot* s = In();
    const std::string mode = s ? s->mode : std::string();
    const std::string name = N8(idgr);
    if (mode == "OMBRIX") return GremKin(name, nrec, iref, niref, iprec, a, maxrec, status);
    if (mode == "FORMATTED" || mode == "UNFORMATTED") return SeqGetPiece(*s, name, nrec, iprec, a, maxrec, status);
    status = -7308;
    std::string m = mode;
    m.resize(11, ' ');
    P("     Impossible file type for operation. " + m);
    ErrorReturn("GREM73", status);
}

}  // namespace quillane
