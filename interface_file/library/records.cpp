// interface_file/library/records.cpp: record output (PRES73) and record input (GREC73); the
// direct-access branches are here, the sequential ones in sequential.cpp.
#include <algorithm>

#include "interface_file/library/libint.h"

namespace quillane {
using namespace oblib;

namespace {

// The most slots a pointer table may have, as a declaration is refused past it.
constexpr i64 kMostSlots = 2147300000;

// Each value is printed in a field of eight, so the caller decides how many of the array's entries
// appear.
std::string Refs(const i64* r, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += I(r[k], 8);
    return s;
}

// Maps a storage failure after a write or an allocation to the status; true when one occurred.
bool StorageFailed(std::int32_t& status, std::int32_t code, const char* text) {
    if (Err() >= 0) return false;
    // These two codes mean the write was refused. The storage error is cleared, so the caller is
    // left with status -7319 alone. Any other error stays in Err(), where the closing lines of the
    // caller can still print it.
    if (Err() == -219 || Err() == -319) {
        SetErr(0);
        status = -7319;
        P("     Writing is not allowed on this file.");
    } else {
        status = code;
        P(text);
    }
    return true;
}

// Writes one whole record to the direct-access file. The work runs in a fixed order: find or
// declare the pointer table, turn the reference values in a[1] onwards into a slot, read the
// slot's pointer, allocate room, store the new address in the slot, then write the words. Positive
// statuses are notices and of these only 7307 stops the write; negative ones end it through fail.
void PresKin(const std::string& name, std::int32_t nw, float* a, std::int32_t& ndim,
             std::int32_t& status) {
    Lib& l = L();
    std::int64_t ind = 0, nref = 0, irec = 0, st = 0;
    i64 refs[3] = {0, 0, 0};
    // Captures by reference, so it prints status, nref and refs as they are when it is called. The
    // branches below therefore fill refs before they test the values.
    auto fail = [&] {
        P(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(status, 6) + I(Err(), 6));
        P("     Pointer table error. IDGR:" + name + I(nref, 8) + Refs(refs, 3));
    };
    LDGR73(name, ind, nref, irec, st);
    // Status 7331 leaves the group with one reference value, and the table declared just below is
    // built for that.
    if (st == 7331) nref = 1;
    if (st == 7309 || st == 7331) {
        // Packs the record type and the number of references into the one code PTAB73 takes. With
        // irec 0 or 1 it is nref itself, with irec 5 it is 50, and with irec 4 and nref 2 it is
        // 42. Other types leave -1, so no table is declared here.
        std::int32_t code = -1;
        if (irec <= 1) code = static_cast<std::int32_t>(nref);
        else if (irec == 2 || irec == 3 || irec == 5) code = static_cast<std::int32_t>(irec * 10);
        else if (irec == 4) code = static_cast<std::int32_t>(irec * 10 + nref);
        if (code >= 0) {
            const std::int32_t sizes[3] = {-1, 0, 0};
            PTAB73(name, sizes, code, status);
            if (status < 0) return fail();
            // Drops any positive notice from the declaration, which would otherwise be returned as
            // the outcome of the write.
            status = 0;
        }
        // The lookup is repeated because the declaration may have created the table: ind, nref and
        // irec must describe the table as it now stands. If there is still no table, -7312 is
        // returned unless an earlier status is already set.
        LDGR73(name, ind, nref, irec, st);
        if (Err() < 0 || ind == 0) {
            if (status == 0) status = -7312;
            return fail();
        }
    }
    const i64 prec = Precision(W(ind, kNRTAB));
    const i64 file = W(ind, kIFTAB);
    // An allocated size of -1 marks a temporary table, which grows as records arrive. A sized
    // table has a positive count here, and its header has to be rewritten when its used counts
    // rise.
    const bool temp = W(ind, kNWALL) == -1;
    if (l.print > 3) P("     PRES73, IDGR: " + name + I(Rnd(a[1]), 8) + I(Rnd(a[2]), 8) + I(Rnd(a[3]), 8));
    auto refuse = [&] {
        status = -7336;
        P("     Reference is zero or negative. IDGR:" + name + "  NREF:" + I(nref, 8) + "  IREF:" + Refs(refs, 3));
        fail();
    };
    auto corrupted = [&] {
        status = -7337;
        P("     Pointer table is empty or corrupted, IDGR:" + name);
        static const char* labels[] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
        for (int k = 0; k < 8; ++k) P(std::string("         ") + labels[k] + I(W(ind, k), 10));
        fail();
    };
    // A record's reference values may grow a table (a temporary one is zero-filled up to them,
    // a sized one extended) only as far as a declaration may size it.
    auto beyond_bound = [&](i64 slots) {
        const i64 bound = SlotBound(In());
        if (slots <= bound) return false;
        status = -7335;
        P("     Maximum reference value exceeded. IDGR: " + name + " IREF:" + Refs(refs, 3) + " LIMIT:" + I(bound, 12));
        fail();
        return true;
    };
    // Extends a sized table to hold the given sizes (status 7305) and rewrites its header. Each
    // size outgrown takes half its room again, within the bound, so that a file written in key
    // order copies its tables a few times, not once per record.
    auto extend = [&](const std::int32_t* needed) -> bool {
        const i64 have[3] = {W(ind, kNWALL), W(ind, kNWALL2), W(ind, kNWALL3)};
        // A group without reference values still has a table of one dimension, so at least one
        // size is handled.
        const int keys = static_cast<int>(std::clamp<i64>(nref, 1, 3));
        std::int32_t sizes[3] = {needed[0], needed[1], needed[2]};
        i64 slots = 1;
        for (int k = 0; k < keys; ++k) {
            // With room for 100, a need of 101 asks for 150 and a need of 400 asks for 400. A
            // dimension that is already large enough keeps the size passed in. The cap keeps the
            // result within 32 bits.
            if (needed[k] > have[k]) sizes[k] = static_cast<std::int32_t>(
                std::min<i64>(std::max<i64>(needed[k], have[k] + have[k] / 2), 2147483647));
            slots *= sizes[k];
        }
        // The extra room is a convenience only. If it would carry the product of the sizes past a
        // limit, the exact sizes needed are requested instead, which the caller has already
        // compared with the bound where a reference value set them.
        if (slots > SlotBound(In()) || slots > kMostSlots)
            for (int k = 0; k < 3; ++k) sizes[k] = needed[k];
        std::int32_t s2 = 0;
        PTAB73(name, sizes, static_cast<std::int32_t>(W(ind, kNRTAB)), s2);
        if (s2 < 0 || Err() < 0) {
            status = s2 < 0 ? s2 : -7313;
            fail();
            return false;
        }
        // A notice, not a failure: the write carries on into the enlarged table. Callers must read
        // sizes and the table's base from W again afterwards, as the code below does, since the
        // extension may have changed both.
        status = 7305;
        if (l.print >= 1) P("     Pointer table extended." + name + I(nref, 4));
        return true;
    };
    // Writes the used counts held in W to the table's header. It is called after the counts are
    // raised and before the slot is filled.
    auto header = [&]() -> bool {
        std::int64_t hs = 0;
        PHED73(name, ind, nref, hs);
        if (hs < 0) {
            status = static_cast<std::int32_t>(hs);
            fail();
            return false;
        }
        return true;
    };
    i64 pos = 0, ptr = 0;
    bool have_ptr = false;
    if (nref == 1) {
        // Type 3 records carry their single reference value in the third word, the other types in
        // the second.
        const i64 i1 = Rnd(a[irec == 3 ? 2 : 1]);
        refs[0] = i1;
        if (i1 < 1) return refuse();
        if (beyond_bound(i1)) return;
        if (temp) {
            // Slots between the old end and the new one must read as empty. With 3 slots used and
            // reference 7, slots 4 to 6 are zeroed, three words from base + 4. Slot 7 itself is
            // new, so its pointer is taken as zero without a read.
            if (i1 > W(ind, kNWTAB)) {
                i64 ip = W(ind, kIPTAB) + W(ind, kNWTAB) + 1;
                if (i1 - 1 > W(ind, kNWTAB)) CDAC01(W(ind, kIATAB), ip, i1 - 1 - W(ind, kNWTAB), 0);
                have_ptr = true;
            }
        } else {
            if (W(ind, kNWALL) < 1) return corrupted();
            // Two limits apply: the allocated size decides whether the table must be extended, and
            // the used count, tested next, decides whether the header must be rewritten.
            if (i1 > W(ind, kNWALL)) {
                const std::int32_t sizes[3] = {static_cast<std::int32_t>(i1), 0, 0};
                if (!extend(sizes)) return;
            }
            if (i1 > W(ind, kNWTAB)) {
                W(ind, kNWTAB) = i1;
                if (!header()) return;
            }
        }
        pos = W(ind, kIPTAB) + i1;
        // For a sized table the count has already been raised above; this line does the work for a
        // temporary one.
        W(ind, kNWTAB) = std::max(W(ind, kNWTAB), i1);
        W(ind, kIDSEQ) = i1;
    } else if (nref == 2 || nref == 3) {
        // Type 5 records hold the second reference value in word six. With two references i3 is
        // set to 1, so that the test for values below one can cover both cases.
        const i64 i1 = Rnd(a[1]), i2 = Rnd(a[irec == 5 ? 5 : 2]), i3 = nref == 3 ? Rnd(a[3]) : 1;
        refs[0] = i1, refs[1] = i2, refs[2] = nref == 3 ? i3 : 0;
        if (i1 < 1 || i2 < 1 || i3 < 1) return refuse();
        if (W(ind, kNWALL) == -1) {
            have_ptr = true;
            // A temporary table with two or three references has no row length yet, so its slots
            // are filled in order of arrival: kIDSEQ counts the records and gives the slot, while
            // the used counts only keep the largest value seen of each reference. Each slot is
            // new, so no pointer is read.
            pos = W(ind, kIPTAB) + ++W(ind, kIDSEQ);
            W(ind, kNWTAB) = std::max(W(ind, kNWTAB), i1);
            W(ind, kNWTAB2) = std::max(W(ind, kNWTAB2), i2);
            if (nref == 3) W(ind, kNWTAB3) = std::max(W(ind, kNWTAB3), i3);
        } else if (W(ind, kNWALL) < 1) {
            return corrupted();
        } else {
            if (i1 > W(ind, kNWALL) || i2 > W(ind, kNWALL2) || (nref == 3 && i3 > W(ind, kNWALL3))) {
                // The bound is tested on the whole grown table, not on the reference alone. For a
                // table of 10 by 20 and reference (12, 5) the product is 12 * 20 = 240 slots.
                if (beyond_bound(std::max(W(ind, kNWALL), i1) * std::max(W(ind, kNWALL2), i2) *
                                 (nref == 3 ? std::max(W(ind, kNWALL3), i3) : 1)))
                    return;
                const std::int32_t sizes[3] = {static_cast<std::int32_t>(std::max(W(ind, kNWALL), i1)),
                                               static_cast<std::int32_t>(std::max(W(ind, kNWALL2), i2)),
                                               static_cast<std::int32_t>(std::max(W(ind, kNWALL3), i3))};
                if (!extend(sizes)) return;
            }
            // The used counts rise one by one to the largest value seen in each dimension, and the
            // header is rewritten only when one of them changes.
            if (i1 > W(ind, kNWTAB) || i2 > W(ind, kNWTAB2) || (nref == 3 && i3 > W(ind, kNWTAB3))) {
                W(ind, kNWTAB) = std::max(W(ind, kNWTAB), i1);
                W(ind, kNWTAB2) = std::max(W(ind, kNWTAB2), i2);
                if (nref == 3) W(ind, kNWTAB3) = std::max(W(ind, kNWTAB3), i3);
                if (!header()) return;
            }
            // The last reference runs fastest and all values start at one. With a second size of
            // 20, (3, 5) is slot 20 * 2 + 5 = 45. With a third size of 4 as well, (3, 5, 2) is
            // slot 4 * (20 * 2 + 5 - 1) + 2 = 178. The sizes are read after any extension, because
            // they set the row length.
            pos = nref == 2 ? W(ind, kIPTAB) + W(ind, kNWALL2) * (i1 - 1) + i2
                            : W(ind, kIPTAB) + W(ind, kNWALL3) * (W(ind, kNWALL2) * (i1 - 1) + i2 - 1) + i3;
            W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2;
            if (nref == 3) W(ind, kIDSEQ3) = i3;
        }
    } else {
        // Without reference values the record takes the next number after the used count, so
        // records are numbered 1, 2, 3 in the order they are written.
        const i64 number = W(ind, kNWTAB) + 1;
        refs[0] = number;
        if (temp) {
            have_ptr = true;
        } else {
            if (W(ind, kNWALL) == 0) return corrupted();
            if (number > W(ind, kNWALL)) {
                const std::int32_t sizes[3] = {static_cast<std::int32_t>(number), 0, 0};
                if (!extend(sizes)) return;
            }
        }
        W(ind, kNWTAB) = number;
        if (!temp && !header()) return;
        W(ind, kIDSEQ) = number;
        pos = W(ind, kIPTAB) + number;
    }
    if (temp || W(ind, kNWALL) == -1) {
        // Keeps the slot just used. PREM73 goes back to it when it is given two or three
        // references for a table that is still temporary, since such a table cannot be addressed
        // by them.
        W(ind, kIPSEQ) = pos;
        if (!have_ptr) ptr = ReadPtr(ind, pos);
    } else {
        ptr = ReadPtr(ind, pos);
    }
    if (Err() < 0) {
        status = -7324;
        P("     Error reading from pointer table.");
        return fail();
    }
    // The first word of a record is its full length, which GREC73 reads back to learn how much to
    // fetch. It may exceed the nw words passed now, and room is then reserved for the whole
    // record.
    const i64 n_alloc = std::max<i64>(Rnd(a[0]), nw);
    i64 addr = 0;
    if (irec == 5 && ptr >= 0) {
        // Each type 5 record gets its own allocation with a link. The table slot holds only the
        // head of the chain, and later records with the same references hang on the last link.
        const i64 at = AllocRecord(file, prec, n_alloc, true);
        if (StorageFailed(status, -7318, "     Error in allocation of result file record.")) return fail();
        if (ptr > 0) {
            // Append at the end of the chain; a chain longer than its file has words is broken.
            i64 last = ptr, next = ReadLink(file, prec, last);
            for (i64 guard = FileExtent(file); next > 0 && Err() >= 0; next = ReadLink(file, prec, last)) {
                if (--guard < 0) {
                    status = -7399;
                    P("     Error in chaining of records. IDGR:" + name);
                    return fail();
                }
                last = next;
            }
            WriteLink(file, prec, last, at);
        } else {
            WritePtr(ind, pos, at);
        }
        // A zero link marks the end of the chain, which both the walk above and GREC73 rely on to
        // stop.
        WriteLink(file, prec, at, 0);
        if (StorageFailed(status, -7314, "     Error writing to pointer table.")) return fail();
        addr = at;
    } else if (irec == 5 && nref == 1 && ptr < 0) {
        status = 7307;
    } else if (ptr > 0) {
        // An existing record is never overwritten here. The notice 7307 goes back with the file
        // unchanged, and words of such a record can be changed through PREM73.
        status = 7307;
        P("     Record is already established. IDGR:" + name + I(nref, 8) + Refs(refs, 3));
        P(std::string(20, ' ') + I(ind, 10) + I(W(ind, kIATAB), 10) + I(file, 10) + I(pos, 10) + I(ptr, 10));
        return;
    } else if (ptr == 0) {
        if ((nref == 2 || nref == 1) && prec == 1) {
            // Small records share chunks rather than taking a whole sector each.
            std::int64_t at = 0;
            std::int32_t cs = 0;
            // The first reference value is passed along for groups with two references; groups
            // with one pass 0.
            CHNK73(name, nref == 2 ? static_cast<std::int32_t>(refs[0]) : 0, nref, file, at, n_alloc, cs);
            if (cs < 0) {
                status = cs;
                return fail();
            }
            addr = at;
        } else {
            addr = AllocRecord(file, prec, n_alloc, false);
        }
        if (StorageFailed(status, -7318, "     Error in allocation of result file record.")) return fail();
        WritePtr(ind, pos, addr);
        if (StorageFailed(status, -7314, "     Error writing to pointer table.")) return fail();
    } else {
        addr = ptr;
    }
    // Reached with 7307 only from the type 5 case above, where nothing was allocated and there is
    // no address to write to.
    if (status == 7307) return;
    // Writes no more than the caller's array holds. With nw 50 and ndim 40, 40 words go out and
    // status becomes 7304, replacing a 7305 left by an extension.
    const i64 n = std::min<i64>(nw, ndim);
    if (nw > ndim) status = 7304;
    WriteWords(file, prec, addr, n, a);
    if (StorageFailed(status, -7315, "     Error writing to addressable results file.")) return fail();
}

// Advances the walk position of a group of 2 or 3 reference values by its order; false when the
// group is exhausted.
bool Advance(i64 ind, i64 nref, i64 order, i64& pos) {
    i64 &i1 = W(ind, kIDSEQ), &i2 = W(ind, kIDSEQ2), &i3 = W(ind, kIDSEQ3);
    const i64 n1 = W(ind, kNWALL), n2 = W(ind, kNWALL2), n3 = nref == 3 ? W(ind, kNWALL3) : 1;
    if (nref == 2) {
        // Order 1 varies the second value fastest. For a table of 2 by 3 it gives (1,1), (1,2),
        // (1,3), (2,1); the other order gives (1,1), (2,1), (1,2), (2,2).
        if (order == 1) {
            if (i1 == 0) i1 = 1, i2 = 1;
            else if (++i2 > n2) i2 = 1, ++i1;
            if (i1 > n1) return false;
        } else {
            if (i2 == 0) i1 = 1, i2 = 1;
            else if (++i1 > n1) i1 = 1, ++i2;
            if (i2 > n2) return false;
        }
        pos = W(ind, kIPTAB) + n2 * (i1 - 1) + i2;
        return true;
    }
    // With three references, order 1 runs i3 fastest, then i2, then i1. Order 2 still runs i3
    // fastest but then i1, with i2 slowest. Order 3 runs i1 fastest, then i2, with i3 slowest. The
    // walk ends when the slowest value passes its size.
    if (order == 1) {
        if (i1 == 0) i1 = i2 = i3 = 1;
        else if (++i3 > n3) {
            i3 = 1;
            if (++i2 > n2) i2 = 1, ++i1;
        }
        if (i1 > n1) return false;
    } else if (order == 2) {
        if (i2 == 0) i1 = i2 = i3 = 1;
        else if (++i3 > n3) {
            i3 = 1;
            if (++i1 > n1) i1 = 1, ++i2;
        }
        if (i2 > n2) return false;
    } else {
        if (i2 == 0) i1 = i2 = i3 = 1;
        else if (++i1 > n1) {
            i1 = 1;
            if (++i2 > n2) i2 = 1, ++i3;
        }
        if (i3 > n3) return false;
    }
    pos = W(ind, kIPTAB) + n3 * (n2 * (i1 - 1) + i2 - 1) + i3;
    return true;
}

// Reads the next record of a group, one per call. The place reached is kept in W between calls:
// kIDSEQ and its companions for the slot, and kIPSEQ for the next record of a chain.
void GrecKin(std::string& idgr, std::int32_t& nw, float* a, std::int32_t& ndim, std::int32_t& status) {
    Lib& l = L();
    const std::string name = N8(idgr);
    if (l.print > 3) P("     GREC73, IDGR: " + name);
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (ind == 0) {
        status = 7309;
        if (l.print >= 1) P("     Pointer table does not exist. IDGR: " + name);
        return;
    }
    status = 0;
    const i64 prec = L().precision, file = W(ind, kIFTAB);
    i64 addr = 0;
    // A positive kIPSEQ is the address the previous call read from a link. The chain is finished
    // before the walk moves to another slot.
    if (irec == 5 && W(ind, kIPSEQ) > 0) {
        addr = W(ind, kIPSEQ);
        // A chain longer than its file has words loops: refuse it.
        if (++W(ind, kSTEPS) > FileExtent(file)) {
            status = -7399;
            P("     Error in chaining of records. IDGR:" + name);
            return ErrorReturn("GREC73", status);
        }
    } else {
        // Steps are counted from the head of each chain, so the count starts again with every new
        // slot.
        W(ind, kSTEPS) = 0;
        const i64 order = W(ind, kIPSET);
        // Slots of a temporary table are in order of arrival, so no position can be computed from
        // two or three reference values until the table has its sizes.
        if (nref >= 2 && W(ind, kNWALL) < 1) {
            status = 7321;
            if (l.print >= 1) P("     Pointer table is temporary and not completed." + name);
            return;
        }
        if (nref >= 2 && !(order == 1 || order == 2 || (nref == 3 && order == 3))) {
            status = -7347;
            P("     Unknown walk order. IDGR: " + name + " IPSET:" + I(order, 8));
            return ErrorReturn("GREC73", status);
        }
        // Passes over slots without a positive pointer until a record is found or the group ends.
        for (;;) {
            i64 pos = 0;
            bool more = false;
            if (nref <= 1) {
                const i64 next = W(ind, kIDSEQ) + 1;
                more = next <= W(ind, kNWTAB);
                if (more) W(ind, kIDSEQ) = next, pos = W(ind, kIPTAB) + next;
            } else {
                more = Advance(ind, nref, order, pos);
            }
            if (!more) {
                status = 7303;
                // Sets the walk back to its start, so the call after the one that returned 7303
                // reads the group again from its first record.
                W(ind, kIDSEQ) = W(ind, kIDSEQ2) = W(ind, kIDSEQ3) = 0;
                W(ind, kIPSEQ) = 0;
                if (l.print >= 1) P("     End of data group type." + name);
                return;
            }
            const i64 ptr = ReadPtr(ind, pos);
            if (Err() < 0) {
                status = -7324;
                P("     Error reading pointer table.");
                return ErrorReturn("GREC73", status);
            }
            if (ptr > 0) {
                addr = ptr;
                break;
            }
        }
    }
    if (irec == 5) {
        W(ind, kIPSEQ) = 0;
        W(ind, kIPSEQ) = ReadLink(file, prec, addr);
        // Status 7351 says that more records follow in this chain, 7352 that this is the last. A
        // chain of three gives 7351, 7351, 7352, and the next call goes on to the next slot. A
        // failed read of the link is caught by the error test after the length is read.
        status = W(ind, kIPSEQ) > 0 ? 7351 : 7352;
    }
    const i64 n = Rnd(ReadWord1(file, prec, addr));
    if (Err() < 0) {
        status = -7325;
        P("     Error reading addressable results file." + name + I(nref, 8) + I(irec, 8) + I(ind, 8) +
          I(W(ind, kIDSEQ), 8));
        return ErrorReturn("GREC73", status);
    }
    // The first word counts the whole record, itself included, so a length below one cannot belong
    // to a stored record.
    if (n <= 0) {
        status = -7356;
        P("     Record is empty or destroyed. IDGR:" + name);
        P("     POINTER:" + I(addr, 12) + " NWG:" + I(n, 8));
        P("     NREF:" + I(nref, 4) + " IREF:" + I(W(ind, kIDSEQ), 8) + I(W(ind, kIDSEQ2), 8) + I(W(ind, kIDSEQ3), 8));
        return ErrorReturn("GREC73", status);
    }
    if (n > ndim) {
        // Replaces the 7351 or 7352 of a chained record. The link is already kept in kIPSEQ, so
        // the next call still continues the chain.
        status = 7304;
        nw = ndim;
    } else {
        nw = static_cast<std::int32_t>(n);
    }
    ReadWords(file, prec, addr, nw, a);
    if (Err() < 0) {
        status = -7325;
        P("     Error reading addressable results file." + name);
        return ErrorReturn("GREC73", status);
    }
    // The words just read are handed over in place as 32-bit integers, which relies on float
    // having the same size.
    if (TXTSWP(name, file, reinterpret_cast<std::int32_t*>(a), nw) < 0) {
        status = -7356;
        P("     Record is empty or destroyed. IDGR:" + name);
        return ErrorReturn("GREC73", status);
    }
    if (l.print > 3) P("     GREC73, IDGR: " + name + " " + std::to_string(a[0]));
}

}  // namespace

// Start runs before anything else, then the mode of the current output file chooses the branch.
// Without an output slot the mode is empty and matches no name, so *s is reached only when there
// is a slot.
void PRES73(std::string_view idgr, std::int32_t nw, float* a, std::int32_t& ndim,
            std::int32_t& status) {
    Start();
    status = 0;
    Slot* s = Out();
    const std::string mode = s ? s->mode : std::string();
    if (mode == "OMBRIX") return PresKin(N8(idgr), nw, a, ndim, status);
    if (mode == "FORMATTED" || mode == "UNFORMATTED") return SeqWrite(*s, N8(idgr), nw, a, ndim, status);
    status = -7308;
    P("     Impossible file type.");
    P(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(status, 6) + I(Err(), 6));
}

// Works on the current input file, where PRES73 works on the output file. The sequential branch
// takes idgr itself and not the padded name.
void GREC73(std::string& idgr, std::int32_t& nw, float* a, std::int32_t& ndim,
            std::int32_t& status) {
    Start();
    status = 0;
    Slot* s = In();
    const std::string mode = s ? s->mode : std::string();
    if (mode == "OMBRIX") return GrecKin(idgr, nw, a, ndim, status);
    if (mode == "FORMATTED" || mode == "UNFORMATTED") return SeqRead(*s, idgr, nw, a, ndim, status);
    status = -7308;
    std::string m = mode;
    // Pads the mode to the length of UNFORMATTED, the longest of the names, so the message keeps
    // its width.
    m.resize(11, ' ');
    P("     Impossible file type for operation. " + m);
    ErrorReturn("GREC73", status);
}

}  // namespace quillane
