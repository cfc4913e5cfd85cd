// interface_file/storage/alloc.cpp: the allocation accounts of the MD-files: areas of whole
// sectors are handed out first fit from the internal free area, then from the free list, then
// at the end of the allocated part, and given back with their neighbours merged.
//
// Account of MD-file F in CD-array 10, words 10F+1..10F+8: state (<=0 no allocation, 3
// protected, else open), ISAV, IPSL1/IPSL2 (internal free area, start and first word after),
// IPL1 (first word never allocated), IPL2 (limit), IPLU (lowest word that may be allocated),
// IPRFI (first free-list block). Free-list blocks of L words (CD-array 10 word 2): link to the
// next block, number of pairs in use, then (start, end) pairs; (0, 0) is an empty entry.
#include <algorithm>
#include <vector>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

// Ends the walk when damaged links form a loop; the walk then stops quietly, as if it had reached
// the end of the chain.
constexpr int kMaxBlocks = 100000;  // bound on a free-list walk

// A working copy of one file's account. Code loads it, changes it in memory and must call Store
// for the change to last, whereas the free-list pairs it points to are written to CD-array 10 at
// once.
struct Account {
    i64 w[8] = {};
    i64& state() { return w[0]; }
    i64& isav() { return w[1]; }
    i64& psl1() { return w[2]; }
    i64& psl2() { return w[3]; }
    i64& pl1() { return w[4]; }
    i64& pl2() { return w[5]; }
    i64& plu() { return w[6]; }
    i64& prfi() { return w[7]; }
    // Areas are half open, so an end equal to the start holds nothing. Code that uses up the
    // internal area sets both words to 0.
    bool internal_empty() { return psl1() <= 0 || psl2() <= psl1(); }
};

// False when the error flag is negative, also when it was so on entry, because NCDR01 then returns
// without reading. The address is a local because NCDR01 moves it past the words read.
bool Load(i64 f, Account& a) {
    i64 ip = 10 * f + 1;
    NCDR01(10, ip, 8, a.w);
    return S().IERR >= 0;
}

bool Store(i64 f, Account& a) {
    i64 ip = 10 * f + 1;
    NCDW01(10, ip, 8, a.w);
    return S().IERR >= 0;
}

i64 BlockLength() { return ICDR00(10, 2); }

// Visits the pairs of the free list: fn(block, pair index, start, end) returns true to stop.
template <typename Fn>
bool WalkPairs(Account& a, Fn fn) {
    // The count of a block is read once before its pairs, so a callback that clears a pair must
    // return true and end the walk. A false result can also mean that a read failed, not just that
    // no callback stopped it.
    i64 block = a.prfi();
    for (int n = 0; block > 0 && n < kMaxBlocks; ++n) {
        const i64 count = ICDR00(10, block + 1);
        for (i64 i = 0; i < count; ++i) {
            const i64 st = ICDR00(10, block + 2 + 2 * i), en = ICDR00(10, block + 3 + 2 * i);
            if (S().IERR < 0) return false;
            if (fn(block, i, st, en)) return true;
        }
        block = ICDR00(10, block);
    }
    return false;
}

void SetPair(i64 block, i64 i, i64 st, i64 en) {
    i64 v[2] = {st, en};
    i64 ip = block + 2 + 2 * i;
    NCDW01(10, ip, 2, v);
}

// Clears a pair; when it was the last of its block, the count drops past it and past any
// empty pairs before it.
void ClearPair(i64 block, i64 i) {
    SetPair(block, i, 0, 0);
    // Indexes of the other pairs must not shift, so a hole in the middle stays as (0, 0) and only
    // the tail is cut. With pairs (10,20), (0,0), (50,60), clearing index 2 lowers the count from
    // 3 to 1.
    i64 count = ICDR00(10, block + 1);
    if (i != count - 1) return;
    while (count > 0 && ICDR00(10, block + 2 + 2 * (count - 1)) <= 0) --count;
    i64 ip = block + 1;
    NCDW01(10, ip, 1, &count);
}

// Records a free area in the first place that can take it: the internal area when empty, an empty
// pair, a block with room behind its pairs, or a new block at the end of the chain. It neither
// merges nor checks for overlap. The caller must store the account afterwards, since the internal
// area or IPRFI may have changed.
void AddFree(Account& a, i64 st, i64 en) {
    if (a.internal_empty()) {
        a.psl1() = st;
        a.psl2() = en;
        return;
    }
    // Two words of each block go to the link and the count, so L = 20 leaves room for 9 pairs.
    const i64 l = BlockLength(), room = (l - 2) / 2;
    bool placed = WalkPairs(a, [&](i64 block, i64 i, i64 s0, i64) {
        if (s0 > 0) return false;
        SetPair(block, i, st, en);
        return true;
    });
    if (placed) return;
    // When no block has room, `last` ends as the final block of the chain, or 0 when there is no
    // chain yet.
    i64 block = a.prfi(), last = 0;
    for (int n = 0; block > 0 && n < kMaxBlocks; ++n) {
        const i64 count = ICDR00(10, block + 1);
        if (count < room) {
            SetPair(block, count, st, en);
            i64 c = count + 1, ip = block + 1;
            NCDW01(10, ip, 1, &c);
            return;
        }
        last = block;
        block = ICDR00(10, block);
    }
    const i64 fresh = IACD03(10, l);
    if (S().IERR < 0 || fresh == 0) return;
    // The link stays 0, which marks the end of the chain. The block is written before anything
    // points to it, so the chain does not lead to unfilled words.
    std::vector<i64> words(static_cast<std::size_t>(l), 0);
    words[1] = 1;
    words[2] = st;
    words[3] = en;
    i64 ip = fresh;
    NCDW01(10, ip, l, words.data());
    if (last > 0) {
        ip = last;
        NCDW01(10, ip, 1, &fresh);
    } else {
        a.prfi() = fresh;
    }
}

// Moves the free pair with the highest start into the internal area and overwrites what that held.
// With no pair left the area becomes (0, 0), that is, empty.
void RefillInternal(Account& a) {
    i64 best_block = 0, best_i = 0, best_st = 0, best_en = 0;
    WalkPairs(a, [&](i64 block, i64 i, i64 st, i64 en) {
        // Starting from 0, the strict comparison also passes over empty entries. The pair is
        // cleared only after the walk, as clearing may change the count the walk relies on.
        if (st > best_st) best_block = block, best_i = i, best_st = st, best_en = en;
        return false;
    });
    if (best_block > 0) ClearPair(best_block, best_i);
    a.psl1() = best_st;
    a.psl2() = best_en;
}

enum Kind { kDouble = 0, kSingle = 1, kInteger = 2 };
const char* const kNames[] = {"IAMD03", "IAMS03", "IAMI03"};
const char* const kRemNames[] = {"REMD03", "REMS03", "REMI03"};

// Rounds a request up to whole sectors of s words; nw must be at least 1. With s = 512, 300 items
// of m = 2 need 600 words and get 1024. Singles lie two to a word, so 1024 of them get 512 words
// and 1025 get 1024.
i64 Request(Kind kind, i64 s, i64 m, i64 nw) {
    switch (kind) {
        case kDouble: return s * ((m * nw - 1) / s + 1);
        case kSingle: return s * ((nw - 1) / 2 / s + 1);
        default: return s * ((nw - 1) / s + 1);
    }
}

// Takes r words from file f's account; 0 when there is no room, -1 when protected.
i64 TakeFrom(i64 f, i64 r, bool four_fifths, bool full_only_at_end) {
    Account a;
    if (!Load(f, a)) return 0;
    if (a.state() <= 0) return 0;
    if (a.state() == 3 || a.pl2() < 0) return -1;
    if (S().IPSWAL > 3) ALDU03(f);
    // The division comes first, so IPL2 = 1005 gives a limit of 800. This limit governs only
    // growth at the end, not the reuse of free areas.
    const i64 limit = four_fifths ? a.pl2() / 10 * 8 : a.pl2();
    i64 start = 0;
    if (!full_only_at_end) {
        if (!a.internal_empty() && a.psl2() - r >= a.psl1()) {
            // Nothing may start below IPLU. An area that begins under it can still serve from its
            // upper end, if the last r words lie at or above IPLU.
            if (a.psl1() >= a.plu()) {
                start = a.psl1();
                a.psl1() += r;
            } else if (a.psl2() - r >= a.plu()) {
                start = a.psl2() - r;
                a.psl2() -= r;
            }
            if (start > 0 && a.internal_empty()) {
                a.psl1() = a.psl2() = 0;
                RefillInternal(a);
            }
        } else if (a.internal_empty() || a.psl1() > a.plu()) {
            // The first pair that fits is cut at its front, or at its back when it begins below
            // IPLU. What remains is written back in place, and a pair used up is cleared.
            WalkPairs(a, [&](i64 block, i64 i, i64 st, i64 en) {
                if (st <= 0 || en - r < st) return false;
                if (st >= a.plu()) {
                    start = st;
                    st += r;
                } else if (en - r >= a.plu()) {
                    start = en - r;
                    en -= r;
                } else {
                    return false;
                }
                if (st >= en) ClearPair(block, i);
                else SetPair(block, i, st, en);
                return true;
            });
        }
    }
    if (start == 0 && limit - r >= a.pl1()) {
        if (a.pl1() >= a.plu()) {
            start = a.pl1();
            a.pl1() += r;
        } else if (limit - r >= a.plu()) {
            // IPL1 lies below IPLU, so the words between become the internal area and the request
            // starts at IPLU. The old internal area must go to the list first, while it still
            // counts as filled, or AddFree would put it back in the same place. With IPL1 = 513,
            // IPLU = 1025 and r = 512, the area 513 to 1025 becomes free and IPL1 moves to 1537.
            if (!a.internal_empty()) AddFree(a, a.psl1(), a.psl2());
            a.psl1() = a.pl1();
            a.psl2() = a.plu();
            start = a.plu();
            a.pl1() = a.plu() + r;
        }
    }
    if (start > 0 && !Store(f, a)) return 0;
    return start;
}

// A positive ifile asks for space in that file alone. A negative one starts at file -ifile and may
// move on to later files, each filled at the end only to four fifths of its limit. On return from
// the search ifile holds the positive number of the file used, so the caller must read it back.
i64 Allocate(Kind kind, i64& ifile, i64 nw) {
    State& s = S();
    if (s.IERR < 0) return 0;
    if (s.IERR > 0) s.IERR = 0;
    const char* name = kNames[kind];
    if (s.IPSWAL >= 3) Print(std::string("     ENTERING ") + name + " : IFILE=" + I(ifile, 4) + " NW=" + I(nw, 12));
    const i64 f0 = ifile < 0 ? -ifile : ifile;
    auto plain_fail = [&](i64 code) -> i64 {
        s.IERR = code;
        ErrorReturn(name, code);
        Print("     ERROR FLAG =" + I(code, 6) + "  IFILE=" + I(ifile, 4) + "  NW=" + I(nw, 12));
        return 0;
    };
    if (ifile == 0 || f0 > s.NMDF || nw < 1) return plain_fail(-2);
    if (kind == kInteger && MDIP02(f0) == 1) return IAMS03(ifile, nw);
    const i64 sector = std::abs(NWSI02(f0)), m = std::max<i64>(MDPR02(f0), 1);
    if (sector == 0) return plain_fail(-2);
    // The accounts live in CD-array 10, so without that array nothing can be allocated.
    if (s.NCDA < 10) {
        s.IERR = -3;
        if (s.IPSWAL >= 0) ErrorReturn(name, -3);
        return 0;
    }
    i64 r = Request(kind, sector, m, nw);
    i64 f = f0, start = TakeFrom(f, r, ifile < 0, false);
    if (start == 0 && ifile < 0) {
        for (i64 g = f0 + 1; g <= s.NMDF && start == 0; ++g) {
            // The request size and the final pointer are computed with the first file's sector and
            // precision, so only files that agree in both can stand in for it.
            if (std::abs(NWSI02(g)) != sector || MDPR02(g) != m) continue;
            start = TakeFrom(g, r, true, false);
            if (start > 0) f = g;
        }
        if (start == 0) {
            // The warning comes once for each kind of request, as the flags are kept in the shared
            // state.
            bool& warned = kind == kDouble ? s.warned_d : (kind == kSingle ? s.warned_s : s.warned_i);
            if (!warned) {
                warned = true;
                Print(kind == kSingle ? "   * WARNING from IAMS03 *" : std::string("   * WARNING from ") + name + " * ");
                Print("     Remaining space in MD-file" + I(f0, 4) + " is small.");
            }
            f = f0;
            // The free areas of this file were already searched, and the limit plays no part
            // there, so only the end is tried again, now up to the full IPL2. Success is marked by
            // the positive flag 3, which is no error.
            start = TakeFrom(f0, r, false, true);
            if (start > 0) s.IERR = 3;
        }
    }
    ifile = f;
    // TakeFrom returns 0 for a file without allocation before it looks at IPL2, so the account is
    // read again to report a negative limit there as protection too.
    if (start == -1 || (start == 0 && s.IERR >= 0 && [&] {
            Account a;
            return Load(f, a) && (a.state() == 3 || a.pl2() < 0);
        }())) {
        s.IERR = -319;
        ErrorReturn(name, -319);
        Print("     File is protected against writing. IFILE=" + I(f, 4));
        WriteLine("     File is protected against writing. IFILE=" + I(f, 4));
        return 0;
    }
    if (start <= 0) {
        if (s.IERR < 0 && s.IERR != -3) return plain_fail(-1);
        s.IERR = -3;
        if (s.IPSWAL < 0) return 0;
        ErrorReturn(name, -3);
        Print("     ERROR FLAG =" + I(-3, 6) + "  IFILE=" + I(f, 4) + "  NW=" + I(nw, 12));
        Print("     Allocation not possible or space not available in file" + I(f, 5));
        WriteLine("");
        WriteLine(" *** Error in DHS file area allocation.");
        WriteLine("     Allocation not possible or space not available in file" + I(f, 5));
        // The CD-array readers do nothing while the flag is negative, so it is cleared to read the
        // account and again for the dump, then set back to -3 for the caller.
        s.IERR = 0;
        Account a;
        Load(f, a);
        s.IERR = -3;
        if (a.pl2() - r < a.plu() || a.pl2() - r < a.pl1()) {
            char gb[32];
            std::snprintf(gb, sizeof gb, "%10.3f",
                          static_cast<double>((a.pl2() / 1024 + 1) / 1048576) * static_cast<double>(s.NBYIN));
            WriteLine("     Previous allocation plus the present request will exceed");
            WriteLine("     allocation limit" + I(a.pl2(), 20) + " corresponding to" + gb +
                      (kind == kSingle ? "GByte file size." : "GB file size."));
            WriteLine("     Largest integer pointer is" + I(9223372036854775807LL, 20) +
                      (kind == kSingle ? " on the current version." : " on the current processor."));
        }
        Print("     Dump of allocation account of file" + I(f, 4) + " is attempted");
        s.IERR = 0;
        ALDU03(f);
        s.IERR = -3;
        return 0;
    }
    // Turns the word address into a pointer counted in items of the kind. Start 1025 gives 513 for
    // doubles with m = 2, 2049 for singles and 1025 for integers; Release does the reverse.
    i64 result = kind == kDouble ? (start - 1) / m + 1 : (kind == kSingle ? 2 * start - 1 : start);
    if (s.IPSWAL > 3) ALDU03(f);
    if (s.IPSWAL >= 3) Print(std::string("     LEAVING ") + name + " : " + name + "=" + I(result, 14) + " IFILE=" + I(f, 4));
    return result;
}

// Checks everything before it changes anything, then merges the area with its free neighbours and
// files the result. The length is rounded to sectors as in Request, so nw should be the one used
// for the allocation; a smaller one may free fewer sectors.
void Release(Kind kind, i64 ifile, i64 ip, i64 nw) {
    State& s = S();
    if (s.IERR < 0) return;
    s.IERR = 0;
    const char* name = kRemNames[kind];
    if (s.IPSWAL > 2)
        Print(std::string("     ENTERING ") + name + " : IFILE=" + I(ifile, 4) + " IP=" + I(ip, 14) + " NW=" + I(nw, 12));
    auto fail = [&](i64 code) {
        s.IERR = code;
        ErrorReturn(name, code);
        Print("     ERROR FLAG =" + I(code, 6) + " IFILE=" + I(ifile, 4) + " IP=" + I(ip, 14) + " NW=" + I(nw, 12));
    };
    if (ifile < 1 || ifile > s.NMDF) return fail(-2);
    if (kind == kInteger && MDIP02(ifile) == 1) return REMS03(ifile, ip, nw);
    const i64 sector = std::abs(NWSI02(ifile)), m = std::max<i64>(MDPR02(ifile), 1);
    if (sector == 0) {
        if (kind != kDouble) return fail(-2);
        Print(" *** WARNING FROM REMD03 ***");
        Print("     Attempt to release area on file that was not open.");
        Print("     STATUS FLAG =" + I(0, 6) + " IFILE=" + I(ifile, 4) + " IP=" + I(ip, 14) + " NW=" + I(nw, 12));
        return;
    }
    if (ip < 1 || nw < 1) return fail(-2);
    i64 t = 0, v = 0;
    bool on_sector = false;
    switch (kind) {
        // t is the first word of the area and v the first word after it. For singles with sector
        // 512, ip = 2049 and nw = 1025 give t = 1025 and v = 2049.
        case kDouble: t = (ip - 1) * m + 1, v = sector * ((nw * m - 1) / sector + 1) + t, on_sector = ((ip - 1) * m) % sector == 0; break;
        case kSingle: t = ip / 2 + 1, v = sector * ((nw - 1) / 2 / sector + 1) + t, on_sector = (ip / 2) % sector == 0; break;
        default: t = ip, v = sector * ((nw - 1) / sector + 1) + t, on_sector = (ip - 1) % sector == 0; break;
    }
    if (!on_sector) return fail(-2);
    Account a;
    if (!Load(ifile, a)) return fail(-1);
    if (a.state() <= 0) {
        if (kind == kDouble && a.state() == 0) {
            Print(" *** WARNING FROM REMD03 ***");
            Print("     Attempt to release area on file without allocation.");
            Print("     STATUS FLAG =" + I(2, 6) + " IFILE=" + I(ifile, 4) + " IP=" + I(ip, 14) + " NW=" + I(nw, 12));
            s.IERR = 2;
            return;
        }
        return fail(-2);
    }
    if (s.IPSWAL > 3) ALDU03(ifile);
    // Refusal is a warning with flag 1, and the account stays as it was.
    auto refuse = [&] {
        s.IERR = 1;
        if (s.IPSWAL < 0) return;
        Print(std::string(" *** WARNING FROM ") + name + " ***");
        Print("     Attempt to release area that was not allocated.");
        Print("     ERROR FLAG =" + I(1, 6) + " IFILE=" + I(ifile, 4) + " IP=" + I(ip, 14) + " NW=" + I(nw, 12));
    };
    // The area must lie below IPL1 and overlap neither the internal area nor a free pair.
    if (t < a.plu() || v > a.pl1()) return refuse();
    // Strict comparisons let areas that merely touch pass; those are merged below.
    if (!a.internal_empty() && t < a.psl2() && v > a.psl1()) return refuse();
    bool overlap = false;
    WalkPairs(a, [&](i64, i64, i64 st, i64 en) {
        if (st > 0 && t < en && v > st) overlap = true;
        return overlap;
    });
    if (overlap) return refuse();
    // Merge the free pairs that touch the area.
    for (bool merged = true; merged;) {
        merged = false;
        // Each merge widens the area and ends the walk, and a new walk looks for pairs touching
        // the wider area, until one finds none. Freeing 1025 to 2049 beside the pair (2049, 2561)
        // gives 1025 to 2561.
        WalkPairs(a, [&](i64 block, i64 i, i64 st, i64 en) {
            if (st <= 0 || (st != v && en != t)) return false;
            t = std::min(t, st);
            v = std::max(v, en);
            ClearPair(block, i);
            merged = true;
            return true;
        });
    }
    if (!a.internal_empty() && (a.psl1() == v || a.psl2() == t)) {
        t = std::min(t, a.psl1());
        v = std::max(v, a.psl2());
        // Emptied so that the steps below can fill it anew and do not count these words twice.
        a.psl1() = a.psl2() = 0;
    }
    // Tested after the merging, which may have carried v up to IPL1. Such an area returns to the
    // never allocated part by lowering IPL1 and needs no free entry.
    if (v == a.pl1()) {
        a.pl1() = t;
        if (a.internal_empty()) RefillInternal(a);
    } else if (a.internal_empty()) {
        a.psl1() = t;
        a.psl2() = v;
    } else {
        AddFree(a, t, v);
    }
    if (!Store(ifile, a)) return fail(-1);
    if (s.IPSWAL > 3) ALDU03(ifile);
    if (s.IPSWAL >= 3) Print(std::string("     LEAVING ") + name);
}

}  // namespace

std::int64_t IAMD03(std::int64_t& ifile, std::int64_t nw) { return Allocate(kDouble, ifile, nw); }
std::int64_t IAMS03(std::int64_t& ifile, std::int64_t nw) { return Allocate(kSingle, ifile, nw); }
std::int64_t IAMI03(std::int64_t& ifile, std::int64_t nw) { return Allocate(kInteger, ifile, nw); }
void REMD03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { Release(kDouble, ifile, ip, nw); }
void REMS03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { Release(kSingle, ifile, ip, nw); }
void REMI03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { Release(kInteger, ifile, ip, nw); }

// Returns 0 when the packet's limit is 0, which callers take as a file that is not open. Otherwise
// it is the mode divided by the precision, at least 1 in size: mode 1 stands for NWR, so NWR = 512
// and precision 2 give 256. A negative mode gives a negative result, hence the absolute values
// taken by callers.
std::int64_t NWSI02(std::int64_t ifile) {
    State& s = S();
    if (ifile < 1 || ifile > s.NMDF) {
        s.IERR = -1;
        ErrorReturn("NWSI02", -1);
        Print("     ERROR FLAG =" + I(-1, 6) + " IFILE=" + I(ifile, 4));
        return 0;
    }
    const i64 P = PacketOf(ifile);
    if (PK(P, kLimit) == 0) return 0;
    const i64 m = std::max<i64>(PK(P, kPrec) % 1000, 1);
    i64 mode = PK(P, kMode);
    if (mode == 1) mode = s.NWR;
    const i64 q = mode / m;
    return q == 0 ? 1 : q;
}

std::int64_t MDPR02(std::int64_t ifile) {
    State& s = S();
    if (ifile < 1 || ifile > s.NMDF) {
        s.IERR = -1;
        ErrorReturn("MDPR02", -1);
        return 0;
    }
    // Only the last three decimal digits count. The result may be 0, so callers that divide by it
    // raise it to 1.
    return PK(PacketOf(ifile), kPrec) % 1000;
}

void ALDU03(std::int64_t ifile) {
    State& s = S();
    Blank();
    Print("     Dump of allocation account of file" + I(ifile, 3));
    if (s.IERR < 0) {
        Print("     Dump is prohibited by the error flag");
        return;
    }
    Account a;
    if (!Load(ifile, a)) return;
    if (a.state() <= 0) {
        Print("     This is a Non-Allocation file");
        return;
    }
    Print("     Main parameters: ISAV=" + I(a.isav(), 12) + " IPSL1=" + I(a.psl1(), 12) + " IPSL2=" + I(a.psl2(), 12));
    Print("      IPL1 =" + I(a.pl1(), 12) + " IPL2 =" + I(a.pl2(), 12));
    Print("      IPLU=" + I(a.plu(), 12) + " IPRFI=" + I(a.prfi(), 12));
    Print("     Internal free areas:   START      LENGTH    DISTANCE");
    if (!a.internal_empty()) Print("     " + I(a.psl1(), 12) + I(a.psl2() - a.psl1(), 12));
    // `before` holds the end of the area listed last, beginning with the internal one, so DISTANCE
    // is the gap to it and turns negative when the next area lies lower.
    i64 total = a.internal_empty() ? 0 : a.psl2() - a.psl1(), empty = 0, rows = 0, before = a.psl2();
    bool any = false;
    WalkPairs(a, [&](i64, i64, i64 st, i64 en) {
        any = true;
        if (en - st < 1) {
            ++empty;
            return false;
        }
        // Rows beyond 999 are left out unless IPSWAL is above 2, but they still count in the
        // total.
        if (++rows <= 999 || s.IPSWAL > 2) Print("     " + I(st, 12) + I(en - st, 12) + I(st - before, 12));
        before = en;
        total += en - st;
        return false;
    });
    if (any) {
        Print("     Internal free areas total length:" + I(total, 14));
        Print("     Number of empty entries" + I(empty, 8));
    } else {
        Print("     None");
    }
}

// Enters the area as given, without the overlap test and merging that Release does, so the caller
// must know that it is not free already.
void FRAD03(std::int64_t ifile, std::int64_t start, std::int64_t end) {
    Account a;
    if (!Load(ifile, a)) return;
    AddFree(a, start, end);
    Store(ifile, a);
}

void FRPR03(std::int64_t ifile) {
    Account a;
    if (!Load(ifile, a)) return;
    RefillInternal(a);
    Store(ifile, a);
}

}  // namespace quillane
