// interface_file/library/access.cpp: key-indexed reading of the current input file in the
// direct-access mode: a record by its reference values (GRES73), the text of a text group
// (GTXT73), the number of records of a group (GNRC73) and the rewind of a group's walk (OBRWND).
#include <algorithm>
#include <cstring>

#include "interface_file/library/libint.h"

namespace quillane {
using namespace oblib;

namespace {

// Each value takes a field eight wide. The callers pass a count of at least 1, so iref must point
// to one readable value even when niref is 0.
std::string Refs(const std::int32_t* iref, i64 n) {
    std::string s;
    for (i64 k = 0; k < n; ++k) s += I(iref[k], 8);
    return s;
}

// On success status is left as it was; on failure it is set here and the error has already gone
// through ErrorReturn, so callers just return. With no input slot the mode is printed as blanks.
bool InputIsKin(const char* routine, std::int32_t& status) {
    Slot* s = In();
    if (s && s->mode == "OMBRIX") return true;
    status = -7308;
    std::string mode = s ? s->mode : std::string();
    mode.resize(11, ' ');
    P("     Impossible file type for operation." + mode);
    ErrorReturn(routine, status);
    return false;
}

}  // namespace

// The table entry found from iref gives the record's address, and the record's own words are then
// checked against iref. Positive statuses are ordinary outcomes such as a missing table or record,
// or a cut read; negative ones are errors and go through ErrorReturn. iref must hold at least one
// value, and ndata stays 0 until words have been read.
void GRES73(std::string_view idgr, std::int32_t& ndata, const std::int32_t* iref,
            std::int32_t niref, float* data, std::int32_t maxdata, std::int32_t& status) {
    Start();
    status = 0;
    ndata = 0;
    if (!InputIsKin("GRES73", status)) return;
    const std::string name = N8(idgr);
    const i64 lvl = L().print;
    if (lvl >= 4) P("     GRES73, IDGR: " + name + Refs(iref, std::max(niref, 1)));
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (ind == 0) {
        status = 7309;
        if (lvl >= 1) P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    const i64 prec = L().precision;
    // A mismatch alone is only reported: surplus values are ignored and the read goes on, while
    // too few are refused by the next test. Groups with nref 0 take an index without this message.
    if (niref != nref && nref > 0)
        P("     Wrong number of Reference values. IDGR:" + name + " NIREF:" + I(niref, 4) + " NREF:" + I(nref, 4));
    if (nref < 0 || nref > 3 || niref < nref) {
        // The table wants more reference values than the caller passed (or a number no table
        // has): they are not read from beyond the caller's array.
        status = -7337;
        P("     Pointer table is empty or corrupted, IDGR:" + name + " NREF:" + I(nref, 4));
        return ErrorReturn("GRES73", status);
    }
    const i64 i1 = iref[0], i2 = nref >= 2 ? iref[1] : 0, i3 = nref >= 3 ? iref[2] : 0;
    i64 pos = 0;
    bool ok = false;
    // Groups with nref 0 or 1 share this branch, so for nref 0 the first value is simply the
    // record's index in the table. The bound here is kNWTAB, while the deeper tables are bounded
    // by the kNWALL words that also set their strides.
    if (nref <= 1) {
        ok = W(ind, kNWTAB) != 0 && i1 >= 1 && i1 <= W(ind, kNWTAB);
        if (ok) pos = W(ind, kIPTAB) + i1, W(ind, kIDSEQ) = i1;
    } else if (nref == 2) {
        ok = W(ind, kNWALL) >= 1 && i1 >= 1 && i1 <= W(ind, kNWALL) && i2 >= 1 && i2 <= W(ind, kNWALL2);
        if (ok) {
            // The table is stored row by row, kNWALL2 entries to a row. With kNWALL2 = 10,
            // references (3, 4) give 10 * 2 + 4 = 24 entries past kIPTAB.
            pos = W(ind, kIPTAB) + W(ind, kNWALL2) * (i1 - 1) + i2;
            W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2;
        }
    } else {
        ok = W(ind, kNWALL) >= 1 && i1 >= 1 && i1 <= W(ind, kNWALL) && i2 >= 1 && i2 <= W(ind, kNWALL2) &&
             i3 >= 1 && i3 <= W(ind, kNWALL3);
        if (ok) {
            // The last reference varies fastest. With kNWALL2 = 10 and kNWALL3 = 5, references (2,
            // 3, 4) give 5 * (10 * 1 + 3 - 1) + 4 = 64. The kIDSEQ words are set before the
            // pointer is read, so they change even when no record turns out to exist there.
            pos = W(ind, kIPTAB) + W(ind, kNWALL3) * (W(ind, kNWALL2) * (i1 - 1) + i2 - 1) + i3;
            W(ind, kIDSEQ) = i1, W(ind, kIDSEQ2) = i2, W(ind, kIDSEQ3) = i3;
        }
    }
    // Made only for a message: a read that finds its record formats nothing.
    const auto where = [&] { return " IDGR:" + name + " NREF:" + I(nref, 4) + " IREF:" + Refs(iref, std::max(nref, 1)); };
    if (!ok) {
        status = 7305;
        if (lvl >= 1) P("     Reference outside pointer table." + where());
        return;
    }
    const i64 addr = ReadPtr(ind, pos);
    if (Err() < 0) {
        status = -7324;
        P("     Error reading from pointer table.");
        return ErrorReturn("GRES73", status);
    }
    // An entry below 1 marks a reference that lies inside the table but has no record, which is
    // told apart from 7305, a reference outside it.
    if (addr < 1) {
        status = 7306;
        if (lvl >= 1) P("     Record does not exist." + where());
        return;
    }
    const i64 file = W(ind, kIFTAB);
    status = 0;
    // Records of type 5 are chained: kIPSEQ keeps the address of the next one, and the status says
    // whether there is one (7351) or this is the last (7352).
    if (irec == 5) {
        W(ind, kIPSEQ) = ReadLink(file, prec, addr);
        status = W(ind, kIPSEQ) >= 1 ? 7351 : 7352;
    }
    // The record's first word is its own length in words, stored as a real, hence the rounding.
    const i64 nwg = Rnd(ReadWord1(file, prec, addr));
    i64 n = std::min<i64>(nwg, maxdata);
    // This replaces 7351 or 7352, so after a cut read of a chained record only kIPSEQ still tells
    // whether another follows.
    if (nwg > maxdata) status = 7304;
    if (n >= 1) ReadWords(file, prec, addr, n, data);
    // One test covers the link, the length and the data reads above, so nothing from them may be
    // trusted before it.
    if (Err() < 0) {
        status = -7325;
        P("     Error reading from results file.");
        return ErrorReturn("GRES73", status);
    }
    ndata = static_cast<std::int32_t>(std::max<i64>(n, 0));
    // A maxdata below 1 also ends as a damaged record, so the caller must give room for at least
    // one word.
    bool damaged = nwg < 1 || n < 1;
    if (!damaged && nref >= 1) {
        // The record repeats its reference values, and a mismatch means the pointer led to the
        // wrong place. Words are counted from 1, and a word beyond n is not compared because a cut
        // read did not fetch it. Which word holds a reference depends on the type: with one
        // reference it is word 3 for type 3 and word 2 otherwise, and with two the second is word
        // 6 for type 5 and word 3 otherwise.
        auto differs = [&](i64 word, i64 want) { return word <= n && Rnd(data[word - 1]) != want; };
        if (nref == 1) damaged = differs(irec == 3 ? 3 : 2, i1);
        else if (nref == 2) damaged = differs(2, i1) || differs(irec == 5 ? 6 : 3, i2);
        else damaged = differs(2, i1) || differs(3, i2) || differs(4, i3);
    }
    if (damaged) {
        status = -7356;
        P("     Record is empty or destroyed. IDGR:" + name);
        P("     POINTER:" + I(addr, 12) + " NWG:" + I(nwg, 8));
        P("     NREF:" + I(nref, 4) + " IREF:" + Refs(iref, std::max(nref, 1)));
        return ErrorReturn("GRES73", status);
    }
    if (TXTSWP(name, file, reinterpret_cast<std::int32_t*>(data), n) < 0) {
        status = -7356;
        P("     Record is empty or destroyed. IDGR:" + name);
        return ErrorReturn("GRES73", status);
    }
    if (lvl >= 3) {
        std::string line(19, ' ');
        line += name;
        char b[32];
        for (i64 k = 0; k < std::min<i64>(4, n); ++k) {
            std::snprintf(b, sizeof b, "%16.8E", static_cast<double>(data[k]));
            line += b;
        }
        P(line);
    }
}

// GRES73 fetches the whole record into a local buffer, then the text items are unpacked one after
// another. The caller's string sizes set the length of each unpacked text, so the strings must be
// sized beforehand.
void GTXT73(std::string_view idgr, const std::int32_t* iref, std::int32_t niref,
            std::span<std::string> texta, std::int32_t& na, std::int32_t maxb,
            std::span<std::string> textb, std::int32_t& nb, std::int32_t& status) {
    Start();
    status = 0;
    na = nb = 0;
    if (!InputIsKin("GTXT73", status)) return;
    const std::string name = N8(idgr);
    if (L().print >= 4) P("     GTXT73, IDGR: " + name + Refs(iref, std::max(niref, 1)));
    // The buffer starts as zeros, so header words beyond a short record read as 0. A record over
    // 1024 words comes back cut with 7304, which is let through; an item reaching past the cut is
    // then refused by unpack.
    std::vector<float> buf(1024);
    std::int32_t nd = 0;
    GRES73(name, nd, iref, niref, buf.data(), 1024, status);
    if (status < 0) return ErrorReturn("GTXT73", status);
    // These outcomes return with na and nb at 0. The other positive statuses still delivered data
    // and are cleared further down.
    if (status == 7305 || status == 7306 || status == 7309) return;
    std::int32_t ind = 0, nref = 0, irec = 0, st = 0;
    FDGR73(name, ind, nref, irec, st);
    if (ind == 0) {
        status = 7309;
        if (L().print >= 1) P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    if (irec != 4) {
        status = -7301;
        P("     Impossible data group type.");
        return ErrorReturn("GTXT73", status);
    }
    status = 0;
    const auto* words = reinterpret_cast<const std::int32_t*>(buf.data());
    i64 p = 0;  // next item, 1-based word
    bool bad = false;
    // The low byte of an item's first word is its length in words, and the item must end within
    // the nd words read. At p = 6 a length of 20 covers words 6 to 25, so nd must be at least 25.
    // A negative first word fails the test for 2 as well.
    auto unpack = [&](std::string& out, i64 length) {
        if (p < 1 || p > nd || (words[p - 1] % 256) < 2 || p + words[p - 1] % 256 - 1 > nd) {
            bad = true;
            return;
        }
        std::string t(static_cast<std::size_t>(length), ' ');
        i64 n = 0, m = 0;
        TXTPAK(t, n, const_cast<std::int32_t*>(words + p - 1), m, 2);
        out.assign(static_cast<std::size_t>(length), ' ');
        out.replace(0, static_cast<std::size_t>(length), t);
        p += m;
    };
    auto cut_note = [&] {
        if (L().print >= 3) P("     Data group longer than buffer.");
    };
    // Without references the record holds a line count in word 4, the item length in word 5 and
    // the lines from word 6 on.
    if (nref == 0) {
        i64 lines = Rnd(buf[3]);
        const i64 h = Rnd(buf[4]);
        const i64 item = textb.empty() ? 0 : static_cast<i64>(textb[0].size());
        if (h > item || lines > maxb) cut_note();
        lines = std::clamp<i64>(lines, 0, std::min<i64>(maxb, static_cast<i64>(textb.size())));
        p = 6;
        for (i64 l = 0; l < lines && !bad; ++l) {
            const std::size_t len = textb[static_cast<std::size_t>(l)].size();
            unpack(textb[static_cast<std::size_t>(l)], static_cast<i64>(len));
            if (L().print >= 3 && !bad) P(textb[static_cast<std::size_t>(l)].substr(0, 72));
        }
        nb = static_cast<std::int32_t>(lines);
    } else if (nref == 1) {
        // The item counts are the hundreds of words 3 and 4: a value of 180 means one item, and
        // the remainder is not used here.
        const i64 la = Rnd(buf[2]) / 100, lb = Rnd(buf[3]) / 100;
        for (std::string& t : texta) t.assign(t.size(), ' ');
        p = 5;
        const i64 take_a = std::min<i64>({la, 1, static_cast<i64>(texta.size())});
        if (la > take_a) cut_note();
        // All la items must be unpacked even though at most one is kept, because the second set
        // starts where the last of them ends. The surplus goes into a throwaway string just to
        // move p.
        for (i64 l = 0; l < la && !bad; ++l) {
            std::string skip;
            if (l < take_a) unpack(texta[static_cast<std::size_t>(l)], static_cast<i64>(texta[static_cast<std::size_t>(l)].size()));
            else unpack(skip, 80);
        }
        na = static_cast<std::int32_t>(take_a);
        const i64 take_b = std::min<i64>({lb, std::max(maxb, 0), static_cast<i64>(textb.size())});
        if (lb > take_b) cut_note();
        if (maxb > 0 && lb == 0 && !textb.empty()) textb[0].assign(textb[0].size(), ' ');
        for (i64 l = 0; l < take_b && !bad; ++l)
            unpack(textb[static_cast<std::size_t>(l)], static_cast<i64>(textb[static_cast<std::size_t>(l)].size()));
        nb = static_cast<std::int32_t>(take_b);
    }
    if (bad) {
        status = -7335;
        P("     Error decoding Text record, IDGR:" + name);
        P("     IPB" + I(p, 8) + " NWR" + I(nd, 8));
        return ErrorReturn("GTXT73", status);
    }
}

// ndim receives one extent per reference value, so it needs room for nref values and at least one.
// Failures are printed here directly instead of through ErrorReturn.
void GNRC73(std::string_view idgr, std::int32_t& nrecs, std::int32_t* ndim, std::int32_t& nref,
            std::int32_t& status) {
    Start();
    status = 0;
    nrecs = 0;
    Slot* s = In();
    if (!s || s->mode != "OMBRIX") {
        status = -7308;
        P(" *** ERROR GNRC73, FLAG=" + I(status, 6) + " Impossible file type for operation.");
        return;
    }
    const std::string name = N8(idgr);
    std::int32_t ind = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (status == 7309) {
        for (int k = 0; k < std::max(nref, 1) && k < 3; ++k) ndim[k] = 0;
        if (L().print >= 1) P(" No records of type " + name);
        return;
    }
    if (status == 7331) {
        ndim[0] = 0;
        if (L().print >= 1) P(" Unknown data group type " + name);
        return;
    }
    const i64 prec = L().precision, file = W(ind, kIFTAB);
    const i64 n1 = W(ind, kNWTAB), n2 = W(ind, kNWTAB2), n3 = W(ind, kNWTAB3);
    const i64 a1 = W(ind, kNWALL), a2 = W(ind, kNWALL2), a3 = W(ind, kNWALL3);
    i64 count = 0;
    std::vector<i64> row;
    // Reads n pointers in one go from pos. Entries of 0 or less are unused places and do not
    // count; for type 5 each head also adds the records its links lead to.
    auto count_row = [&](i64 pos, i64 n) {
        row.assign(static_cast<std::size_t>(n), 0);
        ReadPtrs(ind, pos, n, row.data());
        for (i64 addr : row) {
            if (addr <= 0) continue;
            ++count;
            if (irec != 5) continue;
            // Every record of a chain counts; a chain cannot hold more records than its file
            // has words, so a damaged link ends the count.
            i64 next = ReadLink(file, prec, addr);
            for (i64 guard = FileExtent(file); next > 0 && guard > 0 && Err() >= 0; --guard) {
                ++count;
                next = ReadLink(file, prec, next);
            }
        }
    };
    if (nref <= 1) {
        ndim[0] = static_cast<std::int32_t>(n1);
        // With no references the extent itself is the count, and no pointer is read.
        if (nref == 0) count = n1;
        else if (n1 > 0) count_row(W(ind, kIPTAB) + 1, n1);
    } else if (nref == 2) {
        ndim[0] = static_cast<std::int32_t>(n1), ndim[1] = static_cast<std::int32_t>(n2);
        // Rows lie a2 entries apart though only n2 are read from each: with a2 = 10 and n2 = 4 the
        // third row covers entries 21 to 24 past kIPTAB. This must stay in step with the position
        // formula in GRES73.
        if (n1 && n2 && a1 && a2)
            for (i64 k = 1; k <= n1 && Err() >= 0; ++k) count_row(W(ind, kIPTAB) + (k - 1) * a2 + 1, n2);
    } else {
        ndim[0] = static_cast<std::int32_t>(n1), ndim[1] = static_cast<std::int32_t>(n2);
        ndim[2] = static_cast<std::int32_t>(n3);
        if (n1 && n2 && n3 && a1 && a2 && a3)
            for (i64 k = 1; k <= n1 && Err() >= 0; ++k)
                for (i64 j = 1; j <= n2 && Err() >= 0; ++j)
                    count_row(W(ind, kIPTAB) + a3 * (a2 * (k - 1) + j - 1) + 1, n3);
    }
    // nrecs is still 0 on this path, since a partial count would mislead, but ndim has already
    // been filled.
    if (Err() < 0) {
        status = -7324;
        P(" *** ERROR GNRC73, FLAG=" + I(status, 6) + "     Error reading pointer table.");
        return;
    }
    nrecs = static_cast<std::int32_t>(count);
    if (L().print >= 4) P("     GNRC73, IDGR: " + name + " NREC:" + I(nrecs, 8) + " IREF:" + I(n1, 8));
}

// Clears the position words that GRES73 sets, for one group only. An input that is not in the
// right mode is passed over silently with status 0.
void OBRWND(std::string_view idgr, std::int32_t ipos, std::int32_t& status) {
    Start();
    status = 0;
    Slot* s = In();
    if (!s || s->mode != "OMBRIX") return;
    // A nonzero ipos is stored for the library before the group is looked up, so it takes effect
    // even if the group has no table; once found, the group gets its own copy in kIPSET.
    if (ipos != 0) L().position = ipos;
    const std::string name = N8(idgr);
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (ind == 0) {
        status = 7309;
        if (L().print >= 1) P("     Pointer table does not exist, IDGR:" + name);
        return;
    }
    status = 0;
    if (ipos != 0) W(ind, kIPSET) = ipos;
    // An empty group returns here with its position words untouched.
    if (W(ind, kNWTAB) == 0) {
        status = 7303;
        if (L().print >= 1) P("     End of data group type." + name);
        return;
    }
    W(ind, kIDSEQ) = 0;
    W(ind, kIPSEQ) = 0;
    W(ind, kSTEPS) = 0;
    if (nref >= 2) W(ind, kIDSEQ2) = 0;
    if (nref >= 3) W(ind, kIDSEQ3) = 0;
}

}  // namespace quillane
