// database/ds/dsrec.cpp: RECORDs: creation in fixed- and variable-length TABLEs (DSRECN,
// DSRECV, DsNewVariableRecord), deletion (DSRECD), the chain of a TABLE's RECORDs in creation order (DSIRCA, DSIRCD,
// DSADAD, DSEACH), counts (DSNREC), address checks (DSICAD, DSADCK) and field lengths (DSFLDL).
//
// Chain invariants: from IAFST, word 3 visits NOREC RECORDs and ends at IALST; word 2 leads
// back; SZREC is the sum of their lengths. A new RECORD joins the chain at its end and, when its
// TABLE has KEY fields, the end of every key index (DSIKYA).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/ds/dsint.h"

namespace quillane {

namespace {

using namespace dsw;

// Creates, deletes, counts, walks and checks RECORDs of the current directory, all on the shared
// state behind DsMem(). Creation runs in a fixed order: DSIDAL supplies a block with its memory
// index m and its address, DSIRCA links it into the TABLE's chain, the content is prepared, and
// DSIKYA enters it in the key indexes; when these refuse, Withdraw undoes the earlier steps.
// Deletion goes the other way, keys first, then chain, then block. Addresses passed between calls
// are turned into memory indexes by DsLocate, and a RECORD still needed while another is located
// is held with DsFix until DsRelease.
constexpr std::int32_t kPage = JLNPAG;
constexpr std::int64_t kMaxDirectory = 268435456;

float ReadReal(std::int32_t index) {
    // Directory words are 32-bit integers, so a real is copied out bit by bit with memcpy; reading
    // the word through a float pointer would break the language's aliasing rules.
    float value;
    std::memcpy(&value, &DsMem().w(index), sizeof value);
    return value;
}
void WriteReal(std::int32_t index, float value) { std::memcpy(&DsMem().w(index), &value, sizeof value); }
double ReadDouble(std::int32_t index) {
    // Takes two consecutive words. memcpy also puts no demand on the alignment of the word at
    // index, which a double pointer would.
    double value;
    std::memcpy(&value, &DsMem().w(index), sizeof value);
    return value;
}
void WriteDouble(std::int32_t index, double value) {
    std::memcpy(&DsMem().w(index), &value, sizeof value);
}

// Memory index of the first word of a FIELD's slot in the RECORD at memory index m.
std::int32_t SlotIndex(std::int32_t m, std::int32_t idfld) {
    DsState& S = DsMem();
    // IOFLD counts in units of the FIELD's alignment, as DSFLD stored it: 8 bytes for the double
    // kinds, 4 for the others. A double at byte 24 has IOFLD 3 and lies at m + 6; an integer at
    // byte 24 has IOFLD 6 and lies at m + 6 as well.
    const std::int32_t kind = S.FLD(idfld, KDFLD);
    const std::int32_t io = S.FLD(idfld, IOFLD);
    return (kind == JDVAR || kind == JDARF || kind == JDARV) ? m + 2 * io : m + io;
}

// Words of the data area of a variable-length FIELD with n elements, and its bytes as laid out.
std::int64_t AreaWords(std::int32_t kind, std::int64_t n, std::int32_t lsfld) {
    // Division truncates toward zero, so with n = 0 the JRARV, JDARV and JCVAV formulas give (-1)
    // / 4 + 1 = 1 word, while JIARV, JAARV and JCAVF give 0. A JCAVF element takes whole words:
    // with lsfld 10 it needs (10 - 1) / 4 + 1 = 3, so four elements need 12.
    switch (kind) {
        case JIARV: case JAARV: return n;
        case JRARV: return (4 * n - 1) / 4 + 1;
        case JDARV: return (8 * n - 1) / 4 + 1;
        case JCVAV: return (n - 1) / 4 + 1;
        case JCAVF: return n * ((lsfld - 1) / 4 + 1);
        default: return 0;
    }
}
std::int64_t AreaBytes(std::int32_t kind, std::int64_t n, std::int32_t lsfld) {
    // Moves the byte offset in DsNewVariableRecord, while AreaWords counts the length; a new kind
    // has to be added to both. Text is rounded up to whole words, so a JCVAV of 5 characters takes
    // 8 bytes.
    switch (kind) {
        case JIARV: case JAARV: case JRARV: return 4 * n;
        case JDARV: return 8 * n;
        case JCVAV: return 4 * ((n - 1) / 4 + 1);
        case JCAVF: return 4 * n * ((lsfld - 1) / 4 + 1);
        default: return 0;
    }
}

// The checks of a record routine by check level: TABLE id at level 5, address from level 2.
void CheckRecord(std::string_view routine, std::int32_t idtab, std::int32_t iarec, bool address) {
    // Level 1 skips everything, levels 2 to 4 leave out the TABLE id, and a level outside 1 to 5
    // is reported as -2 and counts as full. Callers pass address = false when iarec holds no
    // RECORD yet, as DSADAD does at the start of a walk.
    const std::int32_t level = DsMem().ICHCK();
    if (level == 1) return;
    const bool full = level < 1 || level > 4;
    if (level < 1 || level > 5) DsErr(-2, routine, {});
    std::int32_t st = 0;
    if (full) DSICTB(1, idtab, st);
    if (address) DSICAD(idtab, iarec, st);
}

// Clears words 6 .. L-1 of a new RECORD of length L, but those from keep_from up to keep_to
// (offsets from the RECORD's first word), which the caller fills at once.
void Clear(std::int32_t m, std::int64_t length, std::int64_t keep_from = 0, std::int64_t keep_to = 0) {
    std::int32_t* base = &DsMem().w(m);
    // The last word of the RECORD repeats its address and the first five are the chain words, both
    // written by DSIRCA beforehand, so they stay out of the range. With length 10, offsets 5 to 8
    // are cleared; with 6 to 8 kept, only offsets 5 and 8 are. The clamps hold the kept range
    // inside these bounds.
    const std::int64_t end = std::max<std::int64_t>(length - 1, 5);
    const bool keep = keep_to > keep_from;
    std::fill(base + 5, base + std::clamp<std::int64_t>(keep ? keep_from : end, 5, end), 0);
    if (keep) std::fill(base + std::clamp<std::int64_t>(keep_to, 5, end), base + end, 0);
}

// Takes a new RECORD out again after its key indexes refused it.
void Withdraw(std::int32_t idtab, std::int32_t m, std::int32_t iarec) {
    // The RECORD is fixed first because unlinking it locates its neighbours. The chain step reads
    // the link words at m, so it comes before the block is given back. DSIRCD also raises NDREC,
    // so a refused RECORD counts there as a deleted one.
    DsFix(m);
    DSIRCD(idtab, m, iarec);
    DSIDLB(m, iarec);
    DsRelease(m, true);
}

}  // namespace

// ---------------------------------------------------------------- chain

void DSIRCA(std::int32_t idtab, std::int32_t length, std::int32_t m, std::int32_t address) {
    // Fills the five leading words (own address, previous, next, TABLE, length) and repeats the
    // address in the last word. In an empty TABLE the first RECORD A becomes both IAFST and IALST;
    // when B follows, B's previous is A, A's next becomes B, and only IALST moves.
    DsState& S = DsMem();
    const std::int32_t last = S.RCA(idtab, IALST);
    S.w(m) = address;
    S.w(m + 1) = last;
    S.w(m + 2) = -1;
    S.w(m + 3) = idtab;
    S.w(m + 4) = length;
    S.w(std::int64_t(m) + length - 1) = address;
    DsMark(m);
    if (last != -1) {
        // Locating the old last RECORD may bring in another page, so the new one is fixed to keep
        // m valid meanwhile.
        DsFix(m);
        const std::int32_t k = DsLocate(last);
        S.w(k + 2) = address;
        DsMark(k);
        DsRelease(m, false);
    }
    S.RCA(idtab, IALST) = address;
    // Has to test NOREC before the next line raises it: zero here means that this RECORD is the
    // first of the chain.
    if (S.RCA(idtab, NOREC) == 0) S.RCA(idtab, IAFST) = address;
    S.RCA(idtab, NOREC) += 1;
    S.RCA(idtab, SZREC) += length;
}

// Only unlinks: the block and the key entries are left to the caller. The TABLE number stored in
// the RECORD must match idtab, or the counts and chain ends of the wrong TABLE would change.
// Removing B from A, B, C makes A's next C and C's previous A, with both ends unchanged.
void DSIRCD(std::int32_t idtab, std::int32_t m, std::int32_t address) {
    DsState& S = DsMem();
    if (S.w(m + 3) != idtab) return DsErr(-76, "DSIRCD", {idtab, address, S.w(m + 3)});
    const std::int32_t prev = S.w(m + 1), next = S.w(m + 2);
    S.RCA(idtab, NOREC) -= 1;
    S.RCA(idtab, SZREC) -= S.w(m + 4);
    S.RCA(idtab, NDREC) += 1;
    // NOREC has already been lowered. The last remaining RECORD is both first and last, so this
    // case is tested ahead of the two end cases and resets both ends to -1.
    if (S.RCA(idtab, NOREC) == 0) {
        S.RCA(idtab, IAFST) = S.RCA(idtab, IALST) = -1;
    } else if (address == S.RCA(idtab, IAFST)) {
        S.RCA(idtab, IAFST) = next;
    } else if (address == S.RCA(idtab, IALST)) {
        S.RCA(idtab, IALST) = prev;
    }
    DsFix(m);
    if (prev != -1) {
        const std::int32_t k = DsLocate(prev);
        S.w(k + 2) = next;
        DsMark(k);
    }
    if (next != -1) {
        const std::int32_t k = DsLocate(next);
        S.w(k + 1) = prev;
        DsMark(k);
    }
    DsRelease(m, false);
}

// Gives the address kinds JAVAR, JAARF and JAARV their "no address" value -1, since a cleared word
// would hold 0. For JAARV it reads the declared length and the area offset from the slot, so in a
// variable-length RECORD it may run only after those have been written.
void DSIRAI(std::int32_t idtab, std::int32_t m) {
    DsState& S = DsMem();
    for (std::int32_t f = S.TAB(idtab, IFFLD); f != 0; f = S.FLD(f, INFLD)) {
        const std::int32_t kind = S.FLD(f, KDFLD);
        const std::int32_t slot = SlotIndex(m, f);
        if (kind == JAVAR) {
            S.w(slot) = -1;
        } else if (kind == JAARF) {
            for (std::int32_t k = 0; k < S.FLD(f, LAFLD); ++k) S.w(std::int64_t(slot) + k) = -1;
        } else if (kind == JAARV) {
            const std::int32_t declared = S.w(slot);
            const std::int64_t data = std::int64_t(slot) + S.w(slot + 2);
            for (std::int32_t k = 0; k < declared; ++k) S.w(data + k) = -1;
        }
    }
}

// ---------------------------------------------------------------- creation and deletion

void DSRECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status) {
    DsState& S = DsMem();
    // Set before anything can fail, so the caller gets -1 on each path that creates no RECORD.
    iarec = -1;
    status = 0;
    if (S.ICHCK() == 5) {
        std::int32_t st = 0;
        DSICTB(1, idtab, st);
        if (S.TAB(idtab, ILTAB) <= 0) return DsErr(-81, "DSRECN", {idtab});
    }
    // ILTAB is the fixed part in bytes; it is rounded up to words and one more word is added for
    // the repeated address. ILTAB 20 gives 19 / 4 + 2 = 6 words, ILTAB 24 gives 7.
    std::int32_t length = (S.TAB(idtab, ILTAB) - 1) / 4 + 2;
    std::int32_t m = 0, address = -1;
    DSIDAL(idtab, length, m, address, status);
    if (status != 0) return;
    DSIRCA(idtab, length, m, address);
    if (S.TAB(idtab, INIST) == JINIT) {
        Clear(m, length);
        DSIRAI(idtab, m);
        // DSIRCA marked the RECORD before it was cleared, so these later stores need a mark of
        // their own.
        DsMark(m);
    }
    const std::int32_t nokey = S.TAB(idtab, NOKEY);
    if (nokey > 0) {
        // NOREC already includes the new RECORD here, because DSIRCA has run. On a refusal iarec
        // keeps its -1 and status carries the reason.
        DSIKYA(nokey, idtab, S.RCA(idtab, NOREC), m, address, status);
        if (status != 0) return Withdraw(idtab, m, address);
    }
    iarec = address;
}

void DSRECV(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
            const std::int32_t* aidfld, std::int32_t& iarec, std::int32_t& status) {
    DsNewVariableRecord(idtab, nvfld, aszfld, aidfld, -1, iarec, status);
}

// aszfld[i] is the number of elements (characters for JCVAV) for FIELD aidfld[i]. filled is the
// position in these lists of the one area the caller will write itself, or -1 for none, as DSRECV
// passes. The area order in the RECORD follows the lists, not the schema.
void DsNewVariableRecord(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
                         const std::int32_t* aidfld, std::int32_t filled, std::int32_t& iarec,
                         std::int32_t& status) {
    DsState& S = DsMem();
    iarec = -1;
    status = 0;
    if (S.ICHCK() == 5) {
        std::int32_t st = 0;
        DSICTB(1, idtab, st);
        if (S.TAB(idtab, ILTAB) > 0) return DsErr(-82, "DSRECV", {idtab});
        for (std::int32_t i = 0; i < nvfld; ++i) {
            const std::int32_t f = aidfld[i];
            DSICFL(1, f, st);
            if (!DsIsVariableKind(S.FLD(f, KDFLD))) return DsErr(-83, "DSRECV", {f});
            if (S.FLD(f, IDTBF) != idtab) return DsErr(-84, "DSRECV", {f, idtab});
            if (aszfld[i] < 0) return DsErr(-85, "DSRECV", {i + 1, aszfld[i], f});
        }
        if (nvfld != S.TAB(idtab, IVFLD)) return DsErr(-86, "DSRECV", {nvfld, S.TAB(idtab, IVFLD)});
        // Together with the count check above, distinct ids mean that each variable-length FIELD
        // of the TABLE has exactly one size. Without that, some slot would be written twice and
        // another left without a length or offset.
        for (std::int32_t i = 0; i < nvfld; ++i)
            for (std::int32_t j = i + 1; j < nvfld; ++j)
                if (aidfld[i] == aidfld[j]) return DsErr(-87, "DSRECV", {aidfld[i], i + 1, j + 1});
    }

    // Lay the data areas out after the fixed part; count the words and the filler words.
    const std::int32_t fixed = std::abs(S.TAB(idtab, ILTAB));
    // ILTAB is negative for a variable-length TABLE, hence the absolute value. words is the RECORD
    // length including the repeated address at its end; d is the byte offset at which the next
    // data area may begin.
    std::int64_t words = (fixed - 1) / 4 + 2;
    std::int64_t d = fixed;
    DsScratch<std::int64_t, 16> offsets(nvfld);
    std::int64_t* start = offsets.data();
    for (std::int32_t i = 0; i < nvfld; ++i) {
        const std::int32_t f = aidfld[i], kind = S.FLD(f, KDFLD), ls = S.FLD(f, LSFLD);
        const std::int64_t n = aszfld[i];
        d = (d + 3) / 4 * 4;
        // Doubles start on an 8-byte boundary. An area that would begin at byte 44 moves to 48,
        // and the skipped word is added to words, or the RECORD would come out one word short.
        if (kind == JDARV && d % 8 != 0) {
            d += 4;
            ++words;
        }
        start[i] = d;
        d += AreaBytes(kind, n, ls);
        words += AreaWords(kind, n, ls);
    }
    // A size the directory cannot hold is refused by the allocator, never wrapped around.
    if (words > kMaxDirectory) words = kMaxDirectory + kPage;
    std::int32_t length = static_cast<std::int32_t>(words);
    std::int32_t m = 0, address = -1;
    DSIDAL(idtab, length, m, address, status);
    if (status != 0) return;
    DSIRCA(idtab, length, m, address);
    const bool init = S.TAB(idtab, INIST) == JINIT;
    if (init) {
        // The data area the caller fills at once is left out; every other word is cleared.
        if (filled >= 0 && filled < nvfld) {
            // Byte offset to word offset, as Clear counts from the RECORD's first word.
            const std::int64_t from = start[filled] / 4;
            Clear(m, length, from,
                  from + AreaWords(S.FLD(aidfld[filled], KDFLD), aszfld[filled], S.FLD(aidfld[filled], LSFLD)));
        } else {
            Clear(m, length);
        }
        DsMark(m);
    }
    // Each slot is a header of three values in the FIELD's own element type: declared length, used
    // length (-1 until set) and the distance from the slot to its data area in elements. With
    // IOFLD 5 and an area at byte 32 the distance is 32 / 4 - 5 = 3, just past the header; for a
    // JDARV with IOFLD 3 and an area at byte 48 it is 48 / 8 - 3 = 3 doubles.
    for (std::int32_t i = 0; i < nvfld; ++i) {
        const std::int32_t f = aidfld[i], kind = S.FLD(f, KDFLD), io = S.FLD(f, IOFLD);
        const std::int32_t slot = SlotIndex(m, f);
        if (kind == JDARV) {
            WriteDouble(slot, aszfld[i]);
            WriteDouble(slot + 2, -1.0);
            WriteDouble(slot + 4, static_cast<double>(start[i] / 8 - io));
        } else if (kind == JRARV) {
            WriteReal(slot, static_cast<float>(aszfld[i]));
            WriteReal(slot + 1, -1.0f);
            WriteReal(slot + 2, static_cast<float>(start[i] / 4 - io));
        } else {
            S.w(slot) = aszfld[i];
            S.w(slot + 1) = -1;
            S.w(slot + 2) = static_cast<std::int32_t>(start[i] / 4 - io);
        }
    }
    DsMark(m);
    // Runs after the loop because it finds the JAARV areas through the headers just written.
    if (init) DSIRAI(idtab, m);
    const std::int32_t nokey = S.TAB(idtab, NOKEY);
    if (nokey > 0) {
        DSIKYA(nokey, idtab, S.RCA(idtab, NOREC), m, address, status);
        if (status != 0) return Withdraw(idtab, m, address);
    }
    iarec = address;
}

void DSRECD(std::int32_t idtab, std::int32_t iarec) {
    DsState& S = DsMem();
    CheckRecord("DSRECD", idtab, iarec, true);
    const std::int32_t m = DsLocate(iarec);
    // Removing the key entries and relinking the neighbours can bring in other pages; m must still
    // be valid for DSIDLB afterwards.
    DsFix(m);
    const std::int32_t nokey = S.TAB(idtab, NOKEY);
    // The keys go first, while NOREC still counts this RECORD; DSIRCD lowers it next.
    if (nokey > 0) DSIKYD(-1, nokey, idtab, S.RCA(idtab, NOREC), iarec);
    DSIRCD(idtab, m, iarec);
    DSIDLB(m, iarec);
    DsRelease(m, true);
}

// ---------------------------------------------------------------- counts and walks

void DSNREC(std::int32_t idtab, std::int32_t& n) {
    DsState& S = DsMem();
    if (S.ICHCK() == 5) {
        std::int32_t st = 0;
        DSICTB(1, idtab, st);
    }
    n = S.RCA(idtab, NOREC);
}

// Advances iarec by one step. -1 on entry asks for the first or last RECORD, and -1 on return says
// the chain has ended, so a caller starts with -1 and repeats until -1 comes back.
void DSADAD(std::int32_t idtab, std::int32_t jdirct, std::int32_t& iarec) {
    DsState& S = DsMem();
    CheckRecord("DSADAD", idtab, iarec, iarec != -1);
    // The chain's end from the control area, or the link of the RECORD.
    auto end = [&](int k) { return DsStoredAddress("DSADAD", 0, S.OFRCA() + 10 * idtab + k, true); };
    if (jdirct == JALLNX) {
        iarec = iarec == -1 ? end(IAFST) : DsStoredAddress("DSADAD", iarec, DsLocate(iarec) + 2, true);
    } else if (jdirct == JALLPV) {
        iarec = iarec == -1 ? end(IALST) : DsStoredAddress("DSADAD", iarec, DsLocate(iarec) + 1, true);
    } else {
        DsErr(-89, "DSADAD", {jdirct});
    }
}

// Calls routine with 1 before the walk, 2 for each RECORD and 3 after it. Setting st to -1 in the
// first or second phase ends the visits, yet the call with 3 is still made and receives that -1.
// With idfld JNONE the order is that of the chain, otherwise that of the key index.
void DSEACH(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t jdirct,
            DsEachRoutine routine, std::int32_t& status) {
    std::int32_t st = 0;
    routine(1, idtab, -1, st);
    if (st != -1) {
        if (idfld == JNONE) {
            std::int32_t iarec = -1;
            DSADAD(idtab, jdirct, iarec);
            while (iarec != -1) {
                st = 0;
                routine(2, idtab, iarec, st);
                if (st == -1) break;
                // The link is read from the RECORD just visited, so the routine must not delete
                // that RECORD during a chain walk.
                DSADAD(idtab, jdirct, iarec);
            }
        } else {
            std::int32_t n = 0;
            DSNREC(idtab, n);
            const bool forward = jdirct != JALLPV;
            // n is read once before the loop, so positions do not follow RECORDs added or deleted
            // by the routine. Going back with n = 3, n + 1 - i visits 3, 2, 1.
            for (std::int32_t i = 1; i <= n; ++i) {
                std::int32_t iarec = -1;
                DSADIX(idtab, idfld, jksign, forward ? i : n + 1 - i, iarec);
                st = 0;
                routine(2, idtab, iarec, st);
                if (st == -1) break;
            }
        }
    }
    // Noted before the closing call, so what routine leaves in st there has no effect on status.
    const bool stopped = st == -1;
    st = stopped ? -1 : 0;
    routine(3, idtab, -1, st);
    status = stopped ? -1 : 0;
}

// ---------------------------------------------------------------- address checks

namespace {
// 0 when address is a live RECORD of the current directory (its first word at index), -74 for
// a deleted one, -75 for no RECORD at all.
std::int32_t Probe(std::int32_t address, std::int32_t& index) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    index = 0;
    if (address <= 0) return -75;
    // Addresses count eight to a word and 32768 to a page of 4096 words: 40000 is word 5000, on
    // page 1. Both are held against the directory's size before page is used to index the maps.
    const std::int32_t word = address / 8, page = address / 32768;
    if (word >= S.DCT(SZDIR) || page >= DsPages(S.MSDIR(slot))) return -75;
    // A page that no block begins has no map entry: the address is inside a larger block.
    if (S.MMAP(page) == DS_ABSENT && (S.UNDIR(slot) <= 0 || S.FMAP(page) == DS_ABSENT)) return -75;
    index = DsLocate(address);
    // A live RECORD begins with its own address and a deleted one with the negated address, so an
    // address pointing into the middle of a RECORD normally fails here with -75.
    if (S.w(index) == address) return 0;
    return S.w(index) == -address ? -74 : -75;
}
}  // namespace

// Reports through DsErr as well as status. idtab only goes into the message: that the RECORD
// belongs to this TABLE is not tested here, unlike in DSADCK.
void DSICAD(std::int32_t idtab, std::int32_t iarec, std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    if (S.CCDIR() <= 0) {
        status = -71;
        return DsErr(-71, "DSICAD", {});
    }
    std::int32_t index = 0;
    status = Probe(iarec, index);
    if (status == 0) return;
    // The word at the address is the file's own: the file is damaged.
    if (index > 0 && DsAsOnFile(index))
        DsDamaged("DSICAD", iarec, "RECORD " + std::to_string(iarec) +
                                       (status == -74 ? " is a deleted RECORD" : " is no RECORD"));
    DsErr(status, "DSICAD", {idtab, iarec});
}

// The quiet counterpart of DSICAD, answering without reporting a bad address. At level 1 anything
// but -1 is accepted unseen. With idtab 0 or less a live RECORD of whichever TABLE will do.
bool DSADCK(std::int32_t iarec, std::int32_t idtab) {
    DsState& S = DsMem();
    if (iarec == -1) return false;
    if (S.ICHCK() == 1) return true;
    if (S.ICHCK() < 1 || S.ICHCK() > 5) return false;
    if (S.CCDIR() <= 0) return false;
    std::int32_t index = 0;
    if (Probe(iarec, index) != 0) return false;
    return idtab <= 0 || S.w(index + 3) == idtab;
}

// ---------------------------------------------------------------- field lengths

void DSFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& declared_array,
            std::int32_t& used_array, std::int32_t& declared_string, std::int32_t& used_string) {
    DsState& S = DsMem();
    const std::int32_t level = S.ICHCK();
    std::int32_t st = 0;
    if (level < 1 || level > 5) DsErr(-2, "DSFLDL", {});
    if (level < 1 || level > 4) {
        DSICTB(1, idtab, st);
        DSICFL(1, idfld, st);
    }
    if (level != 1) DSICAD(idtab, iarec, st);
    // A length that does not apply to the kind stays JNONE, so a plain variable returns JNONE in
    // all four.
    declared_array = used_array = declared_string = used_string = JNONE;
    const std::int32_t kind = S.FLD(idfld, KDFLD);
    const std::int32_t la = S.FLD(idfld, LAFLD), ls = S.FLD(idfld, LSFLD);
    const std::int32_t slot = SlotIndex(DsLocate(iarec), idfld);
    switch (kind) {
        case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: case JDVAR:
            break;
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF:
        case JDARF:
            declared_array = used_array = la;
            break;
        case JIARV: case JAARV:
            declared_array = S.w(slot);
            used_array = S.w(slot + 1);
            break;
        case JRARV:
            // The header of a real or double array holds its counts as floating values, so they
            // are rounded back to integers. For JDARV the used length is two words on, as each
            // value fills two.
            declared_array = static_cast<std::int32_t>(std::lround(ReadReal(slot)));
            used_array = static_cast<std::int32_t>(std::lround(ReadReal(slot + 1)));
            break;
        case JDARV:
            declared_array = static_cast<std::int32_t>(std::lround(ReadDouble(slot)));
            used_array = static_cast<std::int32_t>(std::lround(ReadDouble(slot + 2)));
            break;
        case JCVAF: case JCKEY:
            declared_string = used_string = ls;
            break;
        case JCVAV:
            declared_string = S.w(slot);
            used_string = S.w(slot + 1);
            break;
        case JCAFF:
            declared_array = used_array = la;
            declared_string = used_string = ls;
            break;
        case JCAVF:
            // The element count varies by RECORD and comes from the slot, while the string length
            // is fixed in the FIELD's descriptor.
            declared_array = S.w(slot);
            used_array = S.w(slot + 1);
            declared_string = used_string = ls;
            break;
        case JIARD: case JAARD: case JRARD: case JDARD:
            DsErr(-110, "DSFLDL", {kind, idfld});
            break;
        default:
            DsErr(-2, "DSFLDL", {});
            break;
    }
}

}  // namespace quillane
