// database/ds/dsdir.cpp: DIRECTORYs: the slot lookup (DSIDRL), open and create (DSDIRO), the
// end of the description phase (DSDIRU), save and close (DSDIRS), and the current directory
// (DSDIRQ, DSDIRC).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/ds/dsint.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

constexpr std::int32_t kPage = JLNPAG;
constexpr std::int32_t kMaxDirectory = 268435456;  // 2**28 words

void PackStamp(std::int32_t* words, const std::string& stamp) { CHPACK(words, stamp, 5); }

// Sets header word 28 of the unit's file to last. status: the transfer's.
void SetRecordCount(std::int32_t unit, std::int32_t last, std::int32_t& status) {
    std::int32_t header[WDBCT];
    DSIFRW(unit, JLNFRC, 1, 1, 1, WDBCT, header, status);
    if (status != 0) return;
    header[27] = last;
    DSIFWW(unit, JLNFRC, 1, 1, 1, WDBCT, header, status);
}

// What is wrong with the stored shape of a key index (sub-table k of a KEY field of the kind, with
// blocks of lblck slots, over n RECORDs), or an empty text. Every append and removal keeps the
// level count at the least height whose blocks hold the entries (0 or 1 for one entry, -1 or 0
// for none), and a root while there are entries; the form word says which indexes the kind keeps.
template <typename Rca>
std::string IndexShape(Rca rca, std::int32_t k, std::int32_t kind, std::int32_t lblck, std::int32_t n) {
    using namespace dsw;
    const bool two = kind == JIAK2 || kind == JAAK2;
    if (rca(k, ISKEY) != (two ? 3 : 1)) return " has index form " + std::to_string(rca(k, ISKEY));
    const std::int32_t levels = rca(k, NLEVL);
    const std::int64_t b = std::max<std::int32_t>(2, lblck);
    std::int64_t below = 1;   // b to the power levels - 1, or the first power past n
    for (std::int32_t h = 1; h < levels && below <= n; ++h) below *= b;
    const bool holds = levels <= 1 ? n <= (levels < 0 ? 0 : levels == 0 ? 1 : b) : below * b >= n;
    if (!holds || (levels >= 2 && below >= n) || (n == 0 && levels > 0))
        return " has an index of " + std::to_string(levels) + " levels for " + std::to_string(n) + " records";
    if (n > 0 && (rca(k, IATBL) == JNOADR || (two && rca(k, IATB2) == JNOADR)))
        return " has no index root for " + std::to_string(n) + " records";
    return {};
}

// The schema words of a directory read from a file, checked before any of them is used as an
// offset, a length, a count or an id: every TABLE in use has a sound record length and field
// links, every FIELD a known kind, a TABLE in use, counts in their ranges and a value that lies
// inside its TABLE's record, every KEY field a key sub-table that points back at it and an index
// of a shape that holds its RECORDs, and every address of the record access table lies in the
// words in use. Returns what is wrong first.
std::string CheckDescriptors(DsState& S, std::int32_t p, std::int32_t mxtab, std::int32_t mxfld,
                             std::int32_t msdir) {
    using namespace dsw;
    const std::int64_t oftab = std::int64_t(p) + 1;
    const std::int64_t offld = std::int64_t(p) + 29LL * mxtab - 1;
    const std::int64_t ofrca = offld + 31LL * mxfld + 21;
    auto tab = [&](std::int32_t t, int k) { return S.w(oftab + 29LL * t + k); };
    auto fld = [&](std::int32_t f, int k) { return S.w(offld + 31LL * f + k); };
    auto rca = [&](std::int32_t t, int k) { return S.w(ofrca + 10LL * t + k); };
    const std::int64_t max_bytes = 4LL * msdir;
    // Blocks lie within the words in use (checked against the directory's size before).
    const std::int64_t max_address = 8LL * S.w(p + SZDIR);
    auto in = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; };
    auto field_ref = [&](std::int32_t v) { return in(v, 0, mxfld); };
    auto address = [&](std::int32_t a) { return a == JNOADR || in(a, 1, max_address - 1); };
    const std::string T = "Table ", F = "Field ";
    auto word = [](std::string_view name, std::int32_t v) {
        return std::string(name) + " " + std::to_string(v);
    };

    if (!in(S.w(p + IDTBC), 0, mxtab)) return word("Current table", S.w(p + IDTBC)) + " out of range";
    if (!field_ref(S.w(p + IDFLC))) return word("Current field", S.w(p + IDFLC)) + " out of range";
    if (!address(S.w(p + IADEL))) return word("Deleted-list head", S.w(p + IADEL)) + " beyond the words in use";
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        const std::int32_t code = tab(t, ICODE);
        if (code == 0) continue;
        const std::string at = T + std::to_string(t);
        if (code != JAPPL && !DsIsKeyKind(code) && !DsIsDynamicKind(code))
            return at + " has code " + std::to_string(code);
        const std::int64_t length = std::abs(std::int64_t(tab(t, ILTAB)));
        if (!in(length, 20, max_bytes)) return at + " has record length " + std::to_string(tab(t, ILTAB));
        if (!field_ref(tab(t, IFFLD)) || !field_ref(tab(t, IVFLD)) || !field_ref(tab(t, NOKEY)) ||
            !field_ref(tab(t, IFKEY)))
            return at + " has a field link or count out of range";
        if (rca(t, NOREC) < 0 || rca(t, SZREC) < 0 || rca(t, NDREC) < 0 || rca(t, NAREC) < 0 ||
            !in(rca(t, NLEVL), -1, 64))
            return at + " has a record count out of range";
        if ((rca(t, NOREC) == 0) != (rca(t, IAFST) == JNOADR) || (rca(t, NOREC) == 0) != (rca(t, IALST) == JNOADR))
            return at + " has a chain of RECORDs that does not match its count " + std::to_string(rca(t, NOREC));
        for (int k : {IAFST, IALST, IATBL, IATB2})
            if (!address(rca(t, k)))
                return at + " has address " + std::to_string(rca(t, k)) + " beyond the words in use";
    }
    for (std::int32_t f = 1; f <= mxfld; ++f) {
        const std::int32_t kind = fld(f, KDFLD);
        if (kind == 0) continue;
        const std::string at = F + std::to_string(f);
        if (!in(kind, JIVAR, JCARD)) return at + " has kind " + std::to_string(kind);
        const std::int32_t t = fld(f, IDTBF);
        if (!in(t, 1, mxtab) || tab(t, ICODE) != JAPPL) return at + " belongs to table " + std::to_string(t);
        if (!field_ref(fld(f, IPFLD)) || !field_ref(fld(f, INFLD)))
            return at + " has a field link out of range";
        const std::int32_t la = fld(f, LAFLD), ls = fld(f, LSFLD);
        std::int32_t bytes = 0, align = 4;
        DsKindSize(kind, la, ls, bytes, align);
        const bool array = bytes >= 0 && (kind == JIARF || kind == JIAKY || kind == JIAK2 ||
                                          kind == JAARF || kind == JAAKY || kind == JAAK2 ||
                                          kind == JRARF || kind == JDARF || kind == JCAFF);
        if (array && !in(la, 1, max_bytes)) return at + " has array length " + std::to_string(la);
        const bool text = kind == JCVAF || kind == JCAFF || kind == JCAVF || kind == JCKEY;
        if (text && !in(ls, 1, kind == JCKEY ? JMXCKY : max_bytes))
            return at + " has string length " + std::to_string(ls);
        const std::int64_t offset = std::int64_t(fld(f, IOFLD)) * align;
        const std::int64_t end = offset + std::abs(std::int64_t(bytes));
        if (offset < 20 || end > std::abs(std::int64_t(tab(t, ILTAB))))
            return at + " lies at byte " + std::to_string(offset) + " outside its record";
        if (DsIsKeyKind(kind) || DsIsDynamicKind(kind)) {
            const std::int32_t k = fld(f, IKTAB);
            if (!in(k, 1, mxtab) || tab(k, ICODE) != kind || tab(k, IFFLD) != f)
                return at + " has key sub-table " + std::to_string(k);
        }
        if (DsIsKeyKind(kind) && fld(f, LBLCK) > msdir)
            return at + " has index block length " + std::to_string(fld(f, LBLCK));
        if (DsIsKeyKind(kind)) {
            const std::string shape = IndexShape(rca, fld(f, IKTAB), kind, fld(f, LBLCK), rca(t, NOREC));
            if (!shape.empty()) return at + shape;
        }
    }
    // Every walk over a table's fields follows these links: each chain ends, within the
    // table's own fields.
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (tab(t, ICODE) != JAPPL) continue;
        std::int32_t steps = 0;
        for (std::int32_t f = tab(t, IFFLD); f != 0; f = fld(f, INFLD))
            if (++steps > mxfld || fld(f, KDFLD) == 0 || fld(f, IDTBF) != t)
                return T + std::to_string(t) + " has a field chain that does not end in its fields";
    }
    return {};
}

// The checks an existing directory's control area and file page map must pass before their
// words are used: returns what is wrong, or an empty text.
std::string CheckControlArea(DsState& S, std::int32_t p, std::int32_t szddt, std::int32_t msdir,
                             std::int32_t first_page_record, std::int32_t last_record) {
    const std::int32_t mxtab = S.w(p), mxfld = S.w(p + 1);
    if (mxtab < 1 || mxfld < 1 || 39LL * mxtab + 31LL * mxfld + 30 != szddt)
        return "Control area does not hold " + std::to_string(mxtab) + " tables, " +
               std::to_string(mxfld) + " fields";
    const std::int32_t szdir = S.w(p + 4);
    if (szdir < 0 || szdir > msdir)
        return "Words in use " + std::to_string(szdir) + " exceed the directory's " +
               std::to_string(msdir);
    const std::string descriptors = CheckDescriptors(S, p, mxtab, mxfld, msdir);
    if (!descriptors.empty()) return descriptors;
    const std::int32_t pages = DsPages(msdir);
    for (std::int32_t b = 0; b < pages; ++b) {
        const std::int32_t record = S.w(std::int64_t(p) + szddt + b);
        if (record == DS_ABSENT) continue;
        if (record < first_page_record || record > last_record)
            return "Page " + std::to_string(b) + " is mapped to record " + std::to_string(record) +
                   " outside the file";
    }
    return {};
}

// Words of a slot's control area that are on the file: the control area and its file page map.
std::int64_t AreaWords(DsState& S, std::int32_t slot) {
    return std::int64_t(S.SZDDT(slot)) + DsPages(S.MSDIR(slot));
}

}  // namespace

void DsKeepSavedArea(std::int32_t slot) {
    DsState& S = DsMem();
    if (slot < 1) return;
    if (S.saved_areas.size() <= static_cast<std::size_t>(slot)) S.saved_areas.resize(slot + 1);
    const std::int32_t* from = &S.w(S.CMDIR(slot));
    S.saved_areas[slot].assign(from, from + AreaWords(S, slot));
}

void DsKeepSavedRecords(std::int32_t slot, const std::vector<std::int32_t>& records) {
    DsState& S = DsMem();
    const std::int64_t words = AreaWords(S, slot);
    if (slot < 1 || static_cast<std::size_t>(slot) >= S.saved_areas.size() ||
        static_cast<std::int64_t>(S.saved_areas[slot].size()) != words)
        return DsKeepSavedArea(slot);
    const std::int32_t* now = &S.w(S.CMDIR(slot));
    std::int32_t* kept = S.saved_areas[slot].data();
    for (std::int32_t k : records) {
        const std::int64_t first = std::int64_t(k) * JLNFRC, last = std::min<std::int64_t>(words, first + JLNFRC);
        std::copy(now + first, now + last, kept + first);
    }
}

void DsForgetSavedArea(std::int32_t slot) {
    DsState& S = DsMem();
    if (slot >= 1 && static_cast<std::size_t>(slot) < S.saved_areas.size()) S.saved_areas[slot].clear();
}

// Whether record k (from 0) of slot's control area differs from what its last save wrote.
bool DsAreaRecordChanged(std::int32_t slot, std::int64_t k, bool but_counts) {
    DsState& S = DsMem();
    const std::int64_t words = AreaWords(S, slot);
    if (static_cast<std::size_t>(slot) >= S.saved_areas.size() ||
        static_cast<std::int64_t>(S.saved_areas[slot].size()) != words)
        return true;
    const std::int64_t first = k * JLNFRC, last = std::min<std::int64_t>(words, first + JLNFRC);
    const std::int32_t* now = &S.w(S.CMDIR(slot));
    const std::int32_t* then = S.saved_areas[slot].data();
    if (std::equal(now + first, now + last, then + first)) return false;
    if (!but_counts) return true;
    // The record access entries (10 words a TABLE, from TABLE 1) lie after the control table,
    // the TABLE descriptors and the FIELD descriptors, as DSISEL places them.
    const std::int64_t mxtab = now[dsw::MXTAB], mxfld = now[dsw::MXFLD];
    const std::int64_t rca = 29 * mxtab - 1 + 31 * mxfld + 21;
    constexpr std::int64_t kRun = 64;   // words compared at once; only a run that differs is walked
    for (std::int64_t from = first; from < last; from += kRun) {
        const std::int64_t to = std::min(last, from + kRun);
        if (std::equal(now + from, now + to, then + from)) continue;
        for (std::int64_t q = from; q < to; ++q) {
            if (now[q] == then[q]) continue;
            const std::int64_t entry = q - rca;
            if (entry < 10 || entry >= 10 * (mxtab + 1) || entry % 10 != dsw::NAREC) return true;
        }
    }
    return false;
}

bool DsDirectoryChanged(std::int32_t slot, bool but_counts) {
    DsState& S = DsMem();
    for (std::int32_t k = 0; k < S.MXPAG(); ++k)
        if (S.ALPAG(k) == slot && S.TMPAG(k) > 0 && S.CDPAG(k) < 0) return true;
    const std::int64_t records = (AreaWords(S, slot) - 1) / JLNFRC + 1;
    for (std::int64_t k = 0; k < records; ++k)
        if (DsAreaRecordChanged(slot, k, but_counts)) return true;
    return false;
}

// ---------------------------------------------------------------- slot lookup

void DSIDRL(std::int32_t mode, std::int32_t u, std::int32_t d, std::int32_t& slot,
            std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    if (mode != 0 && S.NODIR() >= S.MCDIR()) {
        DsErr(-64, "DSIDRL", {u, d, S.MCDIR()});
        status = -64;
        return;
    }
    if (mode == 0 && S.NODIR() <= 0) {
        DsErr(-67, "DSIDRL", {u, d});
        status = -67;
        return;
    }
    std::int32_t used = 0, free_slot = 0;
    for (std::int32_t i = 1; i <= S.MCDIR(); ++i) {
        if (S.IDDIR(i) != 0 && S.UNDIR(i) == u && S.IDDIR(i) == d) {
            if (mode == 0) {
                slot = i;
            } else {
                DsErr(-66, "DSIDRL", {u, d});
                status = -66;
            }
            return;
        }
        if (S.IDDIR(i) != 0) {
            if (++used >= S.NODIR()) break;
        } else if (free_slot == 0) {
            free_slot = i;
        }
    }
    if (mode == 0) {
        DsErr(-67, "DSIDRL", {u, d});
        status = -67;
        return;
    }
    if (free_slot == 0) free_slot = used + 1;
    if (u <= 0) {
        slot = -free_slot;
        return;
    }
    std::string name(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0;
    DSIDEN(1, u, d, name, dbdir, szddt, msdir, status);
    if (status == -62) {
        std::int32_t header[WDBCT] = {}, st = 0;
        DSIFRW(u, JLNFRC, 1, 1, 1, WDBCT, header, st);
        DsErr(-62, "DSIDRL", {u, d, d, header[26]});
        return;
    }
    if (status != 0) return;
    if (dbdir > 0) {
        if (mode == JNEWRW) {
            DsErr(-61, "DSIDRL", {u, d});
            status = -61;
            return;
        }
    } else if (mode != JNEWRW) {
        DsErr(-63, "DSIDRL", {u, d});
        status = -63;
        return;
    }
    slot = -free_slot;
}

// ---------------------------------------------------------------- open

void DSDIRO(std::int32_t dbuni, std::int32_t iddir, std::int32_t mode, std::int32_t xxuni,
            std::int32_t kind, std::string& name, std::int32_t& mxtab, std::int32_t& mxfld,
            std::int32_t& msdir, std::int32_t& status) {
    DsState& S = DsMem();
    if (dbuni < 0) return DsErr(-28, "DSDIRO", {dbuni});
    if (mode != JNEWRW && mode != JOLDRW && mode != JOLDR) return DsErr(-27, "DSDIRO", {mode});
    if (mode != JNEWRW && dbuni == 0) return DsErr(-27, "DSDIRO", {mode});
    if (xxuni < 0) return DsErr(-28, "DSDIRO", {xxuni});
    if (xxuni >= 1) {
        recio::Inquiry inquiry;
        recio::inquire_unit(xxuni, inquiry);
        if (inquiry.opened) return DsErr(-29, "DSDIRO", {xxuni});
    }
    status = 0;
    if (kind != JCOMON && kind != JPARAM) return DsErr(-30, "DSDIRO", {kind});

    std::int32_t slot = 0;
    if (mode == JNEWRW) {
        if (msdir > kMaxDirectory) return DsErr(-39, "DSDIRO", {msdir, JNBYIN, JNGBTS});
        DSIDRL(JNEWRW, dbuni, iddir, slot, status);
        if (status != 0) return;
        slot = -slot;
        if (mxtab < 1) mxtab = 48;
        if (mxfld < 1) mxfld = 144;
        if (msdir < 1)
            msdir = 16777216;
        else
            msdir = (msdir + kPage - 1) / kPage * kPage;
        std::int32_t szddt = 39 * mxtab + 31 * mxfld + 30;
        const std::int32_t n = DsPages(msdir);
        std::int32_t p = 0;
        DSIPAL(true, (szddt + 2 * n - 1) / kPage + 1, -slot, -1, -1, p, status);
        if (status != 0) return;
        std::int32_t dbdir = 0, records = 0;
        if (dbuni > 0) {
            records = (szddt + n - 1) / JLNFRC + 1;
            DSIFAP(dbuni, records, true, dbdir, status);
            if (status != 0) {
                DSIFRE(0, slot, 0);
                return;
            }
        }
        S.NODIR() += 1;
        S.slot_changed[DsSlotIndex(slot)] = ++S.changes;
        S.UNDIR(slot) = dbuni;
        S.IDDIR(slot) = iddir;
        S.DOSTA(slot) = JNEWRW;
        S.XXUNI(slot) = xxuni;
        S.PMDIR(slot) = kind;
        S.NEDIR(slot) = 0;
        CHPACK(S.TXDIR(slot), name, 20);
        S.CMDIR(slot) = p;
        S.DBDIR(slot) = dbuni > 0 ? dbdir : 0;
        S.SZDDT(slot) = szddt;
        S.MSDIR(slot) = msdir;
        S.LSTRC(slot) = dbuni > 0 ? dbdir + records - 1 : 0;
        if (dbuni > 0)
            for (std::int32_t i = 1; i <= S.MCDIR(); ++i)
                if (S.IDDIR(i) != 0 && S.UNDIR(i) == dbuni) S.LSTRC(i) = S.LSTRC(slot);
        for (std::int32_t k = 0; k < szddt; ++k) S.w(p + k) = 0;
        for (std::int32_t k = 0; k < 2 * n; ++k) S.w(std::int64_t(p) + szddt + k) = DS_ABSENT;
        S.w(p) = mxtab;
        S.w(p + 1) = mxfld;
        S.w(p + 5) = -1;
        DSISEL(slot);
        if (dbuni == 0) return;

        PackStamp(&S.w(p + 10), DsTimeStamp());
        const std::string blanks(18, ' ');
        PackStamp(&S.w(p + 15), blanks);
        PackStamp(&S.w(p + 20), blanks);
        PackStamp(&S.w(p + 25), blanks);
        {
            DsOwnerScope owner_scope(iddir);
            DSIFWW(dbuni, JLNFRC, dbdir, p, p, p + szddt + n - 1, S.mem, status);
        }
        if (status != 0) return;
        DsKeepSavedArea(slot);
        std::string entry_name(name);
        entry_name.resize(80, ' ');
        // The entry is a change of the header records like any other: the file's next save
        // commits it together with whatever names the directory (the data-set list of Common
        // Data, say); a session that ends before that leaves neither on the file.
        DsOwnerScope header_scope(0);
        DSIDEN(2, dbuni, iddir, entry_name, dbdir, szddt, msdir, status);
        return;
    }

    // An existing directory.
    name.assign(80, ' ');
    mxtab = mxfld = msdir = 0;
    DSIDRL(mode, dbuni, iddir, slot, status);
    if (status != 0) return;
    slot = -slot;
    std::int32_t dbdir = 0, szddt = 0;
    DSIDEN(1, dbuni, iddir, name, dbdir, szddt, msdir, status);
    if (status != 0) return;

    // The entry's words become frame counts and record numbers: check them first.
    std::int32_t header[WDBCT] = {};
    DSIFRW(dbuni, JLNFRC, 1, 1, 1, WDBCT, header, status);
    if (status != 0) return;
    std::int32_t last_record = header[27];
    for (std::int32_t i = 1; i <= S.MCDIR(); ++i)
        if (S.IDDIR(i) != 0 && S.UNDIR(i) == dbuni && S.LSTRC(i) > 0) {
            last_record = S.LSTRC(i);
            break;
        }
    const std::int32_t first_page_record = DsHeaderRecords(header[26]) + 1;
    const std::string file_name = DsUnitPath(dbuni);
    if (szddt < WDDCT + 39 + 31 || msdir < kPage || msdir > kMaxDirectory || msdir % kPage != 0 ||
        dbdir < first_page_record ||
        std::int64_t(dbdir) + (std::int64_t(szddt) + DsPages(msdir) - 1) / JLNFRC > last_record) {
        S.units[dbuni].refused_damaged = true;
        DsReportDamaged("DSDIRO", file_name,
                        "Directory entry " + std::to_string(iddir) + " does not fit the file");
        status = -13;
        return;
    }
    const std::int32_t n = DsPages(msdir);
    std::int32_t p = 0;
    DSIPAL(true, (szddt + 2 * n - 1) / kPage + 1, -slot, 1, -1, p, status);
    if (status != 0) return;
    DSIFRW(dbuni, JLNFRC, dbdir, p, p, p + szddt + n - 1, S.mem, status);
    if (status != 0) {
        DSIFRE(0, slot, 0);
        return;
    }
    std::string damage = CheckControlArea(S, p, szddt, msdir, first_page_record, last_record);
    if (!damage.empty()) {
        DSIFRE(0, slot, 0);
        S.units[dbuni].refused_damaged = true;
        DsReportDamaged("DSDIRO", file_name, damage,
                        "In the control area of directory " + std::to_string(iddir) + " (file records " +
                            std::to_string(dbdir) + " to " +
                            std::to_string(dbdir + (std::int64_t(szddt) + n - 1) / JLNFRC) + "):");
        status = -13;
        return;
    }
    for (std::int32_t k = 0; k < n; ++k) S.w(std::int64_t(p) + szddt + n + k) = DS_ABSENT;
    S.NODIR() += 1;
    S.slot_changed[DsSlotIndex(slot)] = ++S.changes;
    S.UNDIR(slot) = dbuni;
    S.IDDIR(slot) = iddir;
    S.DOSTA(slot) = mode;
    S.XXUNI(slot) = xxuni;
    S.PMDIR(slot) = kind;
    S.NEDIR(slot) = 0;
    CHPACK(S.TXDIR(slot), name, 20);
    S.CMDIR(slot) = p;
    S.DBDIR(slot) = dbdir;
    S.SZDDT(slot) = szddt;
    S.MSDIR(slot) = msdir;
    S.LSTRC(slot) = last_record;
    DSISEL(slot);
    PackStamp(&S.w(p + 25), DsTimeStamp());
    DsOwnerScope owner_scope(iddir);
    DSIFWW(dbuni, JLNFRC, dbdir, p, p, p + WDDCT - 1, S.mem, status);
    if (status == 0) DsKeepSavedArea(slot);
    mxtab = S.w(p);
    mxfld = S.w(p + 1);
}

// ---------------------------------------------------------------- description phase

void DSDIRU(std::int32_t dbuni, std::int32_t iddir, std::int32_t use_status,
            std::string_view /*text*/, std::int32_t& status) {
    DsState& S = DsMem();
    if (dbuni < 0) return DsErr(-28, "DSDIRU", {dbuni});
    if (use_status != 0) return DsErr(-27, "DSDIRU", {use_status});
    std::int32_t slot = 0;
    DSIDRL(0, dbuni, iddir, slot, status);
    if (status != 0) return;
    if (S.NEDIR(slot) > 0) {
        DsErr(-60, "DSDIRU", {S.NEDIR(slot), dbuni, iddir});
        if (dbuni > 0) {
            MSGPUT("                  " + DsUnitPath(dbuni).substr(0, 61));
            MSGUSE(0);
        }
        status = -60;
        if (dbuni > 0 && dbuni < static_cast<std::int32_t>(S.units.size()) && S.DOSTA(slot) != JNEWRW)
            S.units[dbuni].refused_damaged = true;
        std::int32_t u = dbuni, d = iddir, ignored = 0;
        DSDIRS(u, d, 3, ignored);
    }
}

// ---------------------------------------------------------------- save and close

void DSDIRS(std::int32_t& dbuni, std::int32_t& iddir, std::int32_t close_status,
            std::int32_t& status) {
    DsState& S = DsMem();
    const std::int32_t s = close_status;
    if (s < 0 || s == 4 || s > 5) return DsErr(-27, "DSDIRS", {s});
    if (dbuni < 0 || (dbuni == 0 && s <= 2)) return DsErr(-28, "DSDIRS", {dbuni});
    status = 0;
    const std::int32_t entry_slot = S.CCDIR();
    std::int32_t c = 0;
    DSIDRL(0, dbuni, iddir, c, status);
    if (status != 0) return;
    DSISEL(c);
    auto restore = [&] {
        if (entry_slot > 0 && S.IDDIR(entry_slot) != 0) DSISEL(entry_slot);
    };
    const std::int32_t unit = S.UNDIR(c);
    const std::int32_t p = S.CMDIR(c);
    const std::int32_t g = S.MXPAG();

    const std::int32_t number = S.IDDIR(c);
    if (s <= 2) {
        // Pages first; the control area is written only once every page is on the file, so a
        // failed save leaves the previous save intact and the directory open. The commit
        // (the model file on disc, then the journal's entries of this directory and of the
        // header records dropped) makes this save the one a reopen finds. A page written is
        // clean from then on: the next save writes only what changed after this one, and of
        // the control area only the records that differ from what the file holds.
        DsOwnerScope owner_scope(number);
        PackStamp(&S.w(p + 20), DsTimeStamp());
        const std::int64_t area_records = (AreaWords(S, c) - 1) / JLNFRC + 1;
        std::vector<std::int32_t> changed;
        for (std::int64_t k = 0; k < area_records; ++k)
            if (DsAreaRecordChanged(c, k)) changed.push_back(static_cast<std::int32_t>(k));
        // Everything the save overwrites is journaled in one flush, before the first write:
        // the dirty pages, the changed records of the control area and the header records (the
        // directory's entry and the record count).
        {
            const std::int32_t entry_last =
                static_cast<std::int32_t>((WDBCT + std::int64_t(WDBDR) * iddir - 1) / JLNFRC + 1);
            std::vector<DsJournalRange> ranges{{1, entry_last, 0}};
            for (std::int32_t k : changed) ranges.push_back({S.DBDIR(c) + k, S.DBDIR(c) + k, number});
            status = DsJournalAhead(unit, ranges);
            if (status != 0) return restore();
        }
        for (std::int32_t k = 0; k < g; ++k) {
            if (S.ALPAG(k) != c || S.TMPAG(k) <= 0 || S.CDPAG(k) >= 0) continue;
            const std::int32_t a = std::abs(S.w(std::int64_t(kPage) * k + 1));
            const std::int32_t length = S.w(std::int64_t(kPage) * k + 5);
            std::int32_t pages = (length - 1) / kPage + 1;
            if (pages < 1 || k + pages > g) pages = 1;
            std::int32_t st = 0;
            DSIFWR(unit, kPage, S.FMAP(a / 32768), pages, kPage * k + 1, S.mem, st);
            if (st != 0) {
                status = st;
                restore();
                return;
            }
            S.CDPAG(k) = 1;
        }
        const std::int64_t area_end = std::int64_t(p) + AreaWords(S, c) - 1;
        for (std::size_t i = 0; i < changed.size() && status == 0;) {
            // A run of consecutive changed records in one write.
            std::size_t j = i + 1;
            while (j < changed.size() && changed[j] == changed[j - 1] + 1) ++j;
            const std::int64_t first = std::int64_t(p) + std::int64_t(changed[i]) * JLNFRC;
            const std::int64_t last = std::min(area_end, std::int64_t(p) + std::int64_t(changed[j - 1] + 1) * JLNFRC - 1);
            DSIFWW(unit, JLNFRC, S.DBDIR(c), p, static_cast<std::int32_t>(first), static_cast<std::int32_t>(last),
                   S.mem, status);
            i = j;
        }
        if (status != 0) {
            DsForgetSavedArea(c);
            return restore();
        }
        DsKeepSavedRecords(c, changed);   // the others are as the file holds them already
        if (unit > 0 && unit < static_cast<std::int32_t>(S.units.size())) S.units[unit].saved = true;
        std::string name(80, ' ');
        CHUNPK(name, S.TXDIR(c), 20);
        std::int32_t dbdir = S.DBDIR(c), szddt = S.SZDDT(c), msdir = S.MSDIR(c);
        DsOwnerScope header_scope(0);
        DSIDEN(2, unit, iddir, name, dbdir, szddt, msdir, status);
        if (status != 0) return restore();
        SetRecordCount(unit, S.LSTRC(c), status);
        if (status == 0 && !S.defer_commit) status = DsJournalCommit(unit, {number, 0});
    } else if (unit > 0 && s == 3) {
        // Closed without saving: pages the frame search wrote back go back to the last save.
        status = DsJournalRollback(unit, number);
    }

    if (s != 2) {
        for (std::int32_t k = 0; k < g; ++k) {
            if (S.ALPAG(k) != c || S.TMPAG(k) <= 0) continue;
            const std::int32_t a = std::abs(S.w(std::int64_t(kPage) * k + 1));
            const std::int32_t b = a / 32768;
            if (b < DsPages(S.MSDIR(c))) S.MMAP(b) = DS_ABSENT;
        }
        if (s != 0) S.UNDIR(c) = 0;
        S.slot_changed[DsSlotIndex(c)] = ++S.changes;
        S.IDDIR(c) = 0;
        S.CMDIR(c) = 0;
        S.DBDIR(c) = 0;
        S.SZDDT(c) = 0;
        S.MSDIR(c) = 0;
        S.LSTRC(c) = 0;
        S.NODIR() -= 1;
        DsForgetSavedArea(c);
        DSISEL(0);
        DSIFRE(0, c, 0);
    }
    if (s == 5) {
        // The deleted entry reaches the file with its next save, in one commit with whatever
        // stopped naming the directory.
        std::string blank(80, ' ');
        std::int32_t zero1 = 0, zero2 = 0, zero3 = 0;
        DsOwnerScope header_scope(0);
        DSIDEN(2, dbuni, iddir, blank, zero1, zero2, zero3, status);
    }
    restore();
}

// ---------------------------------------------------------------- current directory

void DSDIRQ(std::int32_t& dbuni, std::int32_t& iddir) {
    DsState& S = DsMem();
    if (S.CCDIR() <= 0) {
        dbuni = iddir = 0;
        return;
    }
    dbuni = S.UNDIR(S.CCDIR());
    iddir = S.IDDIR(S.CCDIR());
}

void DSDIRC(std::int32_t dbuni, std::int32_t iddir, std::int32_t& status) {
    status = 0;
    if (dbuni == 0 && iddir == 0) return;
    std::int32_t slot = 0;
    DSIDRL(0, dbuni, iddir, slot, status);
    if (status == 0) DSISEL(slot);
}

bool DsDirectoryIsOpen(std::int32_t dbuni, std::int32_t iddir) {
    DsState& S = DsMem();
    if (iddir <= 0) return false;
    for (std::int32_t i = 1; i <= S.MCDIR(); ++i)
        if (S.IDDIR(i) == iddir && S.UNDIR(i) == dbuni) return true;
    return false;
}

bool DsDirectoryOnFile(std::int32_t dbuni, std::int32_t iddir) {
    if (dbuni <= 0) return false;
    std::string name(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, status = 0;
    DSIDEN(1, dbuni, iddir, name, dbdir, szddt, msdir, status);
    return status == 0 && dbdir > 0;
}

}  // namespace quillane
