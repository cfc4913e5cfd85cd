// database/ds/ds.cpp: the DS COMMON block, its frames and the paging between memory and the
// DATABASE file: start-up (DSINIT), address translation (DSIADR), the frame search (DSIPAL),
// frame bookkeeping (DSPAGE, DSIFRE), the directory switch (DSISEL) and page transfers.
//
// ---------------------------------------------------------------------------------------------
// The engine's state: the DS COMMON block (DsState::mem, word i = w(i)) and, beside it, the
// error reporter's lines and recursion flag and the table of units holding a DATABASE file.
//
// Layout: words 1-48 control table; the frame columns ALPAG, FXPAG, CDPAG, TMPAG (one word per
// frame); the per-slot columns UNDIR .. LSTRC; all of it in frames owned by -(MCDIR+1). Every
// open directory has a control area in frames owned by -slot: directory control table, table
// and field descriptors, record access table (SZDDT words), file page map and memory page map
// (SZPAV words each). Its data pages lie in frames owned by +slot.
//
// Invariants (between calls of the engine's routines):
//  0. No word read from a file is used as an address, offset, length, count or id before it
//     is checked: the header and directory entries at DSDBFO, the control area, every table and
//     field descriptor, the record access table and the page map at DSDIRO, block lengths at
//     DSIADR, and the journal's header, record numbers and checksums before a restore.
//  1. A frame is free exactly when its four column words are 0; NOPAG counts the frames whose
//     owner is not 0.
//  2. For an open directory, memory page map entry b is either the absent marker or 4096*j+1
//     for a frame j owned by that directory with TMPAG(j) > 0, holding the block that begins on
//     virtual page b; the further pages of a multi-page block lie in frames j+1.. with negative
//     TMPAG.
//  3. A frame whose fix count is above 0, or whose owner is negative, is never taken by the
//     frame search.
// 12. Once built, the frame search's index (DsState::pool) agrees with the columns: a frame's
//     free bit is set exactly when its owner is 0, and the frames linked are exactly those with
//     owner > 0 and stamp > 0, in the order their stamps were given (oldest first). Every write
//     of an owner or a stamp is followed by DsTouchFrame (or Sync here).
//  4. A dirty frame (CDPAG -1) of a directory with a file holds words not yet on the file. They
//     reach it only when the frame search throws the block out (DSIPAL) or the directory is
//     saved (DSDIRS, which marks the frame clean); closing without saving drops them, and the
//     journal then puts back what the frame search had written (DSDIRS 3).
//  5. A control area never leaves memory while its directory is open. On the file it is
//     written at creation and at each successful save; a save that fails while writing pages
//     leaves the control area and entry of the previous save on the file.
//  6. The file header counts opens (word 5) and clean closes (word 6). They are equal on disc
//     only after a close in which every save of the file's directories succeeded and which was
//     not the fatal path's (that close saves but is not counted clean).
//  7. DSIADR never returns an index that is not a word of the block: a page it cannot bring in
//     ends the program through the fatal path, or through the damaged-file stop (DsDamaged)
//     when its words were read but fail the checks.
//  8. While a DATABASE file is open on a unit, the engine holds an exclusive advisory lock on
//     it; a second open of the same file, by this process or another, is refused. The lock
//     covers the journal: only its holder creates, applies or deletes "<file>-journal".
//  9. CCDIR is 0 and words 30-35 hold the absent marker exactly when no directory is current.
// 10. Write-ahead of the rollback journal (dsjournal.cpp): a file record that existed at the
//     last commit is overwritten only after its old image is in the journal and the journal is
//     flushed to disc (fsync), and at most once journaled between commits. Records appended
//     since the commit are written without it.
// 11. A commit is: every write of the save done, the model file flushed to disc, then the
//     journal entries of the saved directory and of the header records dropped (the journal's
//     empty header written and flushed when none remain, else the journal replaced by one
//     rename and the directory flushed). The empty journal stays for the next save to write
//     over in place; the unit's close deletes it.
//     Hence the file on disc plus its journal always give back the last commit of each
//     directory: a reopen that finds a live journal copies its whole, checksummed entries back,
//     cuts the file to its committed length and deletes the journal before the header is read
//     (an empty one is only deleted). A directory's creation and the deletion of its entry are
//     never committed on their own: they reach the file with its next save, so a list that
//     names the directory (the data-set list of Common Data) and the directory are on the file
//     together or not at all. DSDBFS(u, 0..2) commits each file once, after all its directories.
//
// States of the engine and the routines that move it:
//
//   not started --DSINIT--> ready --DSDBFO--> file open --DSDIRO--> directory open
//        ready --DSDBFO(JOLD) finding a journal--> (restore, "restored to its last save",
//                 -19) file open
//        directory open --DSDIRS(2)--> directory open (file holds this save: committed)
//        directory open --DSDIRS(0,1)--> file open (saved, committed, frames freed)
//        directory open --DSDIRS(3) / DSDIRU(errors)--> file open (journal rolled back for the
//                 directory: the file holds its last save; frames freed)
//        directory open --DSDIRS(5)--> file open (entry deleted; committed by the file's next
//                 save, like a created directory's entry, with the lists that name it)
//        file open --DSDBFS(1,3,5) / DSDBFS(0,0)--> ready (close counted, journal gone, lock
//                 released)
//
//   A file record: committed --first overwrite after a commit--> journaled (old image in the
//                  flushed journal) and overwritten --commit--> committed
//                  journaled --crash, then DSDBFO--> committed (old image copied back)
//                  journaled --DSDIRS(3) / unit closed unsaved--> committed (copied back)
//
//   A data page:   on file --DSIADR miss--> resident clean --JPDT/JPRDT--> resident dirty
//                  resident dirty --DSIPAL throw-out--> on file (journaled first)
//                  resident dirty --DSDIRS save--> on file and still resident, clean
//                  resident --DSDIRS close--> on file as last saved
//
//   Any fatal report (DSERRO class 4 or 5): dump, DSDBFS(0,0) saving and committing every
//   directory without counting the close, walkback, PRSTOP(1).
//   Words of a file that fail their checks when first used (DsDamaged): the file named as
//   damaged with the page or RECORD, every file closed unsaved (journal rolled back, this
//   session's open taken off the header: the file as its last save left it), PRSTOP(1).
// ---------------------------------------------------------------------------------------------

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/ds/dsint.h"
#include "database/ds/dsmark.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {
DsState state;

constexpr std::int32_t kPage = JLNPAG;

// Next use stamp.
std::int32_t NewStamp(DsState& S) {
    S.TIMEC() = S.TIMEC() >= JMXINT ? 1 : S.TIMEC() + 1;
    return S.TIMEC();
}

void CountUp(std::int32_t& counter) {
    if (counter < JMXINT) ++counter;
}

// Asks once that the block be backed by huge pages where the system allows it: its frames are
// handed out in turn, and each first touch of a small page costs more than the work done on it.
// Only a hint: without it the block is served by small pages as before.
void AdviseHugePages(DsState& S) {
    static bool advised = false;
    if (advised) return;
    advised = true;
    constexpr std::uintptr_t kHuge = std::uintptr_t(1) << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(S.mem);
    const std::uintptr_t start = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (begin + sizeof S.mem) & ~(kHuge - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
// ---------------------------------------------------------------- the frame search's index

constexpr std::int32_t kUnlinked = -2;

bool Linked(const DsState::FramePool& P, std::int32_t j) { return P.prev[j] != kUnlinked; }

void Unlink(DsState::FramePool& P, std::int32_t j) {
    if (!Linked(P, j)) return;
    const std::int32_t before = P.prev[j], after = P.next[j];
    (before >= 0 ? P.next[before] : P.head) = after;
    (after >= 0 ? P.prev[after] : P.tail) = before;
    P.prev[j] = P.next[j] = kUnlinked;
}

void Append(DsState::FramePool& P, std::int32_t j) {
    P.prev[j] = P.tail;
    P.next[j] = -1;
    (P.tail >= 0 ? P.next[P.tail] : P.head) = j;
    P.tail = j;
}

void SetFreeBit(DsState::FramePool& P, std::int32_t j, bool free) {
    const std::uint64_t bit = std::uint64_t(1) << (j % 64);
    std::uint64_t& word = P.free_bits[static_cast<std::size_t>(j / 64)];
    word = free ? word | bit : word & ~bit;
}

// A frame takes its place from its columns: free, or the newest in the order when it begins a
// block of a directory, or outside the order.
void Sync(DsState& S, std::int32_t j) {
    DsState::FramePool& P = S.pool;
    Unlink(P, j);
    SetFreeBit(P, j, S.ALPAG(j) == 0);
    if (S.ALPAG(j) > 0 && S.TMPAG(j) > 0) Append(P, j);
}

// Age of a stamp on the use clock (the clock may have wrapped once since).
std::int64_t Age(DsState& S, std::int32_t stamp) {
    std::int64_t age = std::int64_t(S.TIMEC()) - stamp;
    return S.TIMEC() < stamp ? age + JMXINT : age;
}

void BuildPool(DsState& S) {
    DsState::FramePool& P = S.pool;
    const std::int32_t g = S.MXPAG();
    P.prev.assign(static_cast<std::size_t>(g), kUnlinked);
    P.next.assign(static_cast<std::size_t>(g), kUnlinked);
    P.head = P.tail = -1;
    P.free_bits.assign(static_cast<std::size_t>(g / 64 + 1), 0);
    std::vector<std::int32_t> blocks;
    for (std::int32_t j = 0; j < g; ++j) {
        SetFreeBit(P, j, S.ALPAG(j) == 0);
        if (S.ALPAG(j) > 0 && S.TMPAG(j) > 0) blocks.push_back(j);
    }
    std::stable_sort(blocks.begin(), blocks.end(), [&S](std::int32_t a, std::int32_t b) {
        return Age(S, S.TMPAG(a)) > Age(S, S.TMPAG(b));
    });
    for (std::int32_t j : blocks) Append(P, j);
    P.built = true;
}

// The first free frame at or after frame `from` going round, or -1.
std::int32_t NextFree(const DsState::FramePool& P, std::int32_t from, std::int32_t g) {
    const std::size_t words = P.free_bits.size();
    auto scan = [&P, words](std::int32_t start, std::int32_t end) -> std::int32_t {
        for (std::size_t w = static_cast<std::size_t>(start / 64); w < words; ++w) {
            std::uint64_t bits = P.free_bits[w];
            if (w == static_cast<std::size_t>(start / 64)) bits &= ~std::uint64_t(0) << (start % 64);
            if (bits == 0) continue;
            const std::int32_t j = static_cast<std::int32_t>(w * 64) + __builtin_ctzll(bits);
            return j < end ? j : -1;
        }
        return -1;
    };
    std::int32_t j = from < g ? scan(from, g) : -1;
    return j >= 0 ? j : scan(0, g);
}

// One frame for a page miss without walking the columns: a free frame (the first from the
// rover on), else the frame of the oldest block that is not fixed. -1 when the index has none
// (every block fixed); the walk then decides.
std::int32_t TakeOne(DsState& S) {
    DsState::FramePool& P = S.pool;
    const std::int32_t g = S.MXPAG();
    if (S.NOPAG() < g) {
        const std::int32_t j = NextFree(P, S.RBPAG(), g);
        if (j >= 0 && S.ALPAG(j) == 0) return j;
        return -1;
    }
    for (std::int32_t j = P.head; j >= 0;) {
        const std::int32_t after = P.next[j];
        if (S.ALPAG(j) <= 0 || S.TMPAG(j) <= 0) Sync(S, j);   // changed behind the index
        else if (S.FXPAG(j) == 0) return j;
        j = after;
    }
    return -1;
}

// The walk over the frame columns from the rover: the first run of n free frames, else the
// oldest run of n frames that are free or hold unfixed pages of directories; -1 when none.
std::int32_t WalkForRun(DsState& S, std::int32_t n) {
    const std::int32_t g = S.MXPAG();
    std::int32_t j, stop;
    if (S.RBPAG() < g) {
        j = S.RBPAG();
        stop = -1;
    } else {
        j = 0;
        stop = g - 1;
    }
    std::int64_t best_age = -1;
    std::int32_t candidate = -1;
    std::int32_t free_run = 0, usable_run = 0;
    if (n < 1 || n > g) return -1;
    for (;;) {
        std::int32_t owner_j = S.ALPAG(j), fix = S.FXPAG(j);
        if (owner_j == 0) {
            ++free_run;
            ++usable_run;
        } else if (owner_j > 0 && fix == 0) {
            free_run = 0;
            ++usable_run;
        } else if (owner_j < 0 || fix > 0) {
            free_run = usable_run = 0;
            if (stop < 0) stop = j - 1;
        }
        if (free_run >= n) return j - n + 1;
        if (usable_run >= n) {
            std::int32_t u = j - n + 1;
            std::int32_t stamp = S.TMPAG(u);
            if (stamp > 0 && Age(S, stamp) > best_age) {
                best_age = Age(S, stamp);
                candidate = u;
            }
        }
        if (j == stop) return candidate;
        if (++j == g) {
            j = 0;
            free_run = usable_run = 0;
            if (stop < 0) stop = g - 1;
        }
    }
}
}  // namespace

void DsTouchFrame(std::int32_t j) {
    DsState& S = state;
    if (S.pool.built && j >= 0 && j < S.MXPAG()) Sync(S, j);
}

DsState& DsMem() { return state; }

// ---------------------------------------------------------------- start-up

void DSINIT(std::int32_t mcdir, std::int32_t nbyin, std::int32_t nbyre, std::int32_t nbydp,
            std::int32_t check_level, std::int32_t ieuni, std::int32_t iduni, std::int32_t size) {
    DsState& S = state;
    AdviseHugePages(S);
    DsLayoutChanged(S);
    S.all_changed = S.changes;
    S.saved_areas.clear();
    if (nbyin != JNBYIN) DsErr(-21, "DSINIT", {nbyin, JNBYIN});
    if (nbyre != JNBYRE) DsErr(-22, "DSINIT", {nbyre, JNBYRE});
    if (nbydp != JNBYDP) DsErr(-23, "DSINIT", {nbydp, JNBYDP});
    if (mcdir < 1) DsErr(-24, "DSINIT", {mcdir});

    // The block never grows beyond the storage reserved for it (JSIZMX words).
    std::int32_t sizia = size <= 0 ? JSIZIA : (size > JSIZMX ? JSIZMX : size);
    std::int32_t g = sizia / kPage;
    std::int64_t e = mcdir;
    std::int64_t need = 31 * e + 4 * std::int64_t(g) + 154;
    std::int32_t required = need > JMXINT ? JMXINT : static_cast<std::int32_t>(need);

    S.laid_out = std::max(S.laid_out, sizia);
    S.pool.built = false;
    std::memset(S.mem, 0, 48 * sizeof(std::int32_t));
    S.dynkind.fill(-1);
    S.w(1) = sizia;
    S.w(2) = g;
    S.w(7) = 49;
    S.w(8) = g + 49;
    S.w(9) = 2 * g + 49;
    S.w(10) = 3 * g + 49;
    S.w(11) = 1;
    S.w(12) = check_level < 1 ? 1 : (check_level > 5 ? 5 : check_level);
    S.w(13) = ieuni;
    S.w(14) = iduni;
    S.w(20) = 1;
    for (int k = 0; k < 5; ++k) S.w(22 + k) = 4 * g + 48 + k;
    S.w(27) = mcdir;
    DSISEL(0);
    if (need > sizia) {
        DsErr(-25, "DSINIT", {mcdir, required, sizia});
        return;
    }
    std::int32_t base = 4 * g + 53;
    // UNDIR .. NEDIR one word a slot, TXDIR twenty, CMDIR .. LSTRC one again.
    for (int k = 0; k < 12; ++k) {
        std::int64_t offset = (k <= 6 ? k : k + 19) * e;
        S.w(36 + k) = static_cast<std::int32_t>(base + offset);
    }
    S.w(48) = static_cast<std::int32_t>(4 * std::int64_t(g) + 54 + 31 * e);
    std::memset(&S.w(49), 0, static_cast<std::size_t>(need - 49) * sizeof(std::int32_t));

    std::int32_t memory_index = 0, status = 0;
    DSIPAL(true, static_cast<std::int32_t>((need - 2) / kPage + 1), -(mcdir + 1), 1, -1,
           memory_index, status);
    if (status != 0 || memory_index != 1) DsErr(-2, "DSINIT", {});
}

// ---------------------------------------------------------------- directory switch

void DSISEL(std::int32_t slot) {
    DsState& S = state;
    if (slot <= 0) {
        S.CCDIR() = 0;
        for (int k = 30; k <= 35; ++k) S.w(k) = DS_ABSENT;
        return;
    }
    S.CCDIR() = slot;
    if (!S.watches.empty())
        S.watches.back().slots |= std::uint64_t{1} << (S.aside ? kDsAsideIndex : DsSlotIndex(slot));
    std::int32_t p = S.CMDIR(slot);
    std::int32_t mxtab = S.w(p);
    std::int32_t mxfld = S.w(p + 1);
    std::int32_t szpav = DsPages(S.MSDIR(slot));
    S.OFDCT() = p;
    S.OFTAB() = p + 1;
    S.OFFLD() = p + 29 * mxtab - 1;
    S.OFRCA() = S.OFFLD() + 31 * mxfld + 21;
    S.OFDBA() = S.OFRCA() + 10 * mxtab + 10;
    S.OFCMA() = S.OFDBA() + szpav;
}

// ---------------------------------------------------------------- frames

void DSIFRE(std::int32_t n, std::int32_t slot, std::int32_t memory_index) {
    DsState& S = state;
    DsLayoutChanged(S);
    auto free_frame = [&S](std::int32_t j) {
        if (S.ALPAG(j) != 0) --S.NOPAG();
        S.ALPAG(j) = S.FXPAG(j) = S.CDPAG(j) = S.TMPAG(j) = 0;
        DsTouchFrame(j);
    };
    if (n > 0) {
        std::int32_t first = (memory_index - 1) / kPage;
        for (std::int32_t j = first; j < first + n && j < S.MXPAG(); ++j)
            if (j >= 0) free_frame(j);
    } else if (n == 0) {
        for (std::int32_t j = 0; j < S.MXPAG(); ++j)
            if (S.ALPAG(j) != 0 && (S.ALPAG(j) == slot || S.ALPAG(j) == -slot)) free_frame(j);
    }
}

void DSIPAL(bool report, std::int32_t n, std::int32_t owner, std::int32_t frame_state,
            std::int32_t /*page*/, std::int32_t& memory_index, std::int32_t& status) {
    DsState& S = state;
    DsLayoutChanged(S);
    const std::int32_t g = S.MXPAG();
    if (!S.pool.built || static_cast<std::int32_t>(S.pool.prev.size()) != g) BuildPool(S);
    // One frame (every page miss of a block of one page) comes from the index; a run of
    // several, or a request the index cannot serve, from the walk over the columns.
    std::int32_t first = n == 1 ? TakeOne(S) : -1;
    if (first < 0) first = WalkForRun(S, n);
    if (first < 0) {
        status = -10;
        if (report) {
            std::int32_t unit = S.IDUNI(), section = 0;
            DSDUMP(unit, section);
            DsErr(-10, "DSIPAL", {n * kPage});
        }
        return;
    }

    const std::int32_t entry_slot = S.CCDIR();
    const std::int32_t last = first + n - 1;
    S.RBPAG() = last + 1;
    for (std::int32_t k = first; k <= last; ++k) {
        if (S.ALPAG(k) != 0) {
            --S.NOPAG();
            if (S.TMPAG(k) >= 1) {
                // Throw out the block that begins in this frame.
                std::int32_t block_owner = S.ALPAG(k);
                DSISEL(block_owner);
                std::int32_t a = std::abs(S.w(std::int64_t(kPage) * k + 1));
                std::int32_t c = a / 32768;
                std::int32_t length = S.w(std::int64_t(kPage) * k + 5);
                if (S.CDPAG(k) < 0) {
                    std::int32_t pages = (length - 1) / kPage + 1;
                    if (pages < 1 || k + pages > g) pages = 1;
                    std::int32_t st = 0;
                    DsOwnerScope owner_scope(S.IDDIR(block_owner));
                    DSIFWR(S.UNDIR(block_owner), kPage, S.FMAP(c), pages, kPage * k + 1, S.mem,
                           st);
                    if (st != 0) {
                        // Leave every frame as a consistent owner: the failing block stays
                        // resident and dirty, the frames already emptied become free.
                        ++S.NOPAG();
                        for (std::int32_t f = first; f < k; ++f) {
                            S.ALPAG(f) = S.FXPAG(f) = S.CDPAG(f) = S.TMPAG(f) = 0;
                            Sync(S, f);
                        }
                        DSISEL(entry_slot);
                        status = st;
                        return;
                    }
                }
                S.MMAP(c) = DS_ABSENT;
            }
        }
        S.ALPAG(k) = owner;
        S.FXPAG(k) = 0;
        S.CDPAG(k) = frame_state;
        S.TMPAG(k) = k == first ? S.TIMEC() : -S.TIMEC();
        Sync(S, k);
    }
    // The rest of a block thrown out beyond the run.
    for (std::int32_t k = last + 1; k < g && S.TMPAG(k) < 0; ++k) {
        if (S.ALPAG(k) != 0) --S.NOPAG();
        S.ALPAG(k) = S.FXPAG(k) = S.CDPAG(k) = S.TMPAG(k) = 0;
        Sync(S, k);
    }
    DSISEL(entry_slot);
    S.NOPAG() += n;
    memory_index = kPage * first + 1;
    status = 0;
}

// ---------------------------------------------------------------- translation

std::int32_t DSIADR(std::int32_t& address, std::int32_t hint, std::int32_t /*unused*/) {
    DsState& S = state;
    bool check_length = true;
    if (address < 0) {
        address = address == INT32_MIN ? JMXINT : -address;
        check_length = false;
    }
    CountUp(S.ACPAG());
    const std::int32_t slot = S.CCDIR();
    if (slot <= 0) {
        DsErr(-71, "DSIADR", {});
        return DS_ABSENT;
    }
    const std::int32_t b = address / 32768;
    const std::int32_t o = (address / 8) % kPage;
    const std::int32_t msdir = S.MSDIR(slot);
    if (b >= DsPages(msdir)) {
        DsErr(-72, "DSIADR", {address});
        return DS_ABSENT;
    }
    if (S.MMAP(b) + o >= 0) return S.MMAP(b) + o;

    CountUp(S.FLPAG());
    std::int32_t n = hint < 1 ? 1 : (hint - 1) / kPage + 1;
    for (;;) {
        std::int32_t frame = 0, st = 0;
        DSIPAL(true, n, slot, 1, b, frame, st);
        if (st != 0) {
            DsErr(-3, "DSIADR", {address, st});
            return DS_ABSENT;
        }
        DSIFRR(S.UNDIR(slot), kPage, S.FMAP(b), n, frame, S.mem, st);
        if (st != 0) {
            DSIFRE(n, slot, frame);
            DsErr(-3, "DSIADR", {address, st});
            return DS_ABSENT;
        }
        // A page of blocks begins with a block: its first word is that block's own address
        // (negated once released), which names this page and a generation of 1 to 7. The save finds the page's file
        // record through that word, so a page that does not hold it is not taken in.
        const std::int32_t own = S.w(frame);
        const std::int32_t first = own == INT32_MIN ? 0 : std::abs(own);
        if (first / 32768 != b || (first / 8) % kPage != 0 || first % 8 == 0) {
            DSIFRE(n, slot, frame);
            if (S.UNDIR(slot) > 0)
                DsDamaged("DSIADR", address, "The page begins with a block at " + std::to_string(own));
            DsErr(-3, "DSIADR", {address, 605});
            return DS_ABSENT;
        }
        S.MMAP(b) = frame;
        std::int32_t result = frame + o;
        if (!check_length) return result;

        // The block's length decides how many pages it spans; a length that does not fit the
        // directory or the file is a damaged page, never a count of frames to take.
        std::int32_t length = S.w(result + 4);
        std::int64_t word = address / 8;
        std::int32_t records = 0;
        bool sound = length >= 1 && word + length <= msdir;
        if (sound) {
            records = (length - 1) / kPage + 1;
            sound = (records == 1 || o == 0) &&
                    (S.UNDIR(slot) == 0 || std::int64_t(S.FMAP(b)) + records - 1 <= S.LSTRC(slot));
        }
        if (!sound) {
            DSIFRE(n, slot, frame);
            S.MMAP(b) = DS_ABSENT;
            // The words were just read from the file: the file is damaged, not the program.
            if (S.UNDIR(slot) > 0)
                DsDamaged("DSIADR", address, "The block has length " + std::to_string(length));
            DsErr(-3, "DSIADR", {address, 605});
            return DS_ABSENT;
        }
        if (records < n) {
            DSIFRE(n - records, slot, frame + kPage * records);
            return result;
        }
        if (records > n) {
            DSIFRE(n, slot, frame);
            S.MMAP(b) = DS_ABSENT;
            n = records;
            continue;
        }
        return result;
    }
}

std::uint64_t DsChangeCount() { return state.changes; }

DsRecordPlace DsRecordWhere(std::int32_t iarec) {
    DsState& S = state;
    const std::int32_t m = DsLocate(iarec < 0 ? -iarec : iarec);
    std::int32_t j = (m - 1) / kPage;
    while (j > 0 && S.TMPAG(j) < 0) --j;   // the further pages of a block have negative stamps
    return {j, (m - 1) / kDsGranule};
}

bool DsRecordUnchanged(const DsRecordPlace& place, std::uint64_t since) {
    const DsState& S = state;
    if (S.layout_changed > since || place.block < 0 || place.granule < 0) return false;
    auto after = [since](const std::vector<std::uint64_t>& stamps, std::int32_t i) {
        const auto k = static_cast<std::size_t>(i);
        return k < stamps.size() && stamps[k] > since;
    };
    return !after(S.frame_changed, place.block) && !after(S.granule_changed, place.granule);
}

void DsWatchBegin() {
    DsState& S = state;
    const std::int32_t current = S.CCDIR();
    S.watches.push_back({std::uint64_t{1} << DsSlotIndex(current), current});
}

DsReadMark DsWatchEnd() {
    DsState& S = state;
    if (S.watches.empty()) return {S.changes, ~std::uint64_t{0}, S.CCDIR()};
    const DsState::Watch w = S.watches.back();
    S.watches.pop_back();
    if (!S.watches.empty()) S.watches.back().slots |= w.slots;
    return {S.changes, w.slots, w.current};
}

bool DsChangedSince(const DsReadMark& mark) {
    DsState& S = state;
    if (S.all_changed > mark.at || S.CCDIR() != mark.current) return true;
    for (std::size_t k = 0; k < S.slot_changed.size(); ++k)
        if ((mark.slots >> k & 1) && S.slot_changed[k] > mark.at) return true;
    return false;
}

bool DsSetAside(bool on) {
    DsState& S = state;
    const bool was = S.aside;
    S.aside = on;
    if (on) DsNoteAsideRead();
    return was;
}

void DsNoteAsideRead() {
    DsState& S = state;
    if (!S.watches.empty()) S.watches.back().slots |= std::uint64_t{1} << kDsAsideIndex;
}

std::int32_t DsPageUse(std::int32_t op, std::int32_t address) {
    DsState& S = state;
    if (op == JPDT || op == JPRDT) ++S.changes;
    if (S.CCDIR() <= 0) {
        DsErr(-71, "DSPAGE", {});
        return -1;
    }
    std::int32_t a = address < 0 ? -address : address;
    std::int32_t b = a / 32768;
    bool resident = b < DsPages(S.MSDIR(S.CCDIR())) && S.MMAP(b) > 0;
    if (!resident) {
        if (S.ICHCK() >= 3) DsErr(-40, "DSPAGE", {address, b});
        return -1;
    }
    std::int32_t j = (S.MMAP(b) - 1) / kPage;
    if (op == JPDT || op == JPRDT) DsSlotChanged(S, S.CCDIR());
    switch (op) {
        case JPF: ++S.FXPAG(j); break;
        case JPRT: --S.FXPAG(j); S.TMPAG(j) = NewStamp(S); break;
        case JPRDT: --S.FXPAG(j); S.CDPAG(j) = -1; S.TMPAG(j) = NewStamp(S); break;
        case JPDT: S.CDPAG(j) = -1; S.TMPAG(j) = NewStamp(S); break;
        case JPT: S.TMPAG(j) = NewStamp(S); break;
        default: DsErr(-27, "DSPAGE", {op}); return -1;
    }
    if (op != JPF) DsTouchFrame(j);
    return j;
}

// A caller's mark of a changed page names no RECORD: the whole block is taken as changed.
void DSPAGE(std::int32_t op, std::int32_t address) {
    const std::int32_t j = DsPageUse(op, address);
    if (j >= 0 && (op == JPDT || op == JPRDT)) DsStamp(state.frame_changed, j, state.changes);
}

// ---------------------------------------------------------------- page transfers

namespace {
void Transfer(std::string_view mode, std::int32_t unit, std::int32_t reclen,
              std::int32_t first_record, std::int32_t count, std::int32_t first_word,
              std::int32_t* memory, std::int32_t& status) {
    for (std::int32_t r = 0; r < count; ++r) {
        int st = 0;
        DIRRW(mode, unit, first_record + r, memory + (first_word - 1) + std::int64_t(r) * reclen,
              reclen, st);
        status = st;
        if (st != 0) return;
    }
}
}  // namespace

void DSIFRR(std::int32_t unit, std::int32_t reclen, std::int32_t first_record, std::int32_t count,
            std::int32_t first_word, std::int32_t* memory, std::int32_t& status) {
    if (reclen != kPage) return Transfer("R", unit, reclen, first_record, count, first_word, memory, status);
    if (count < 1) return;
    status = DsReadRecords(unit, first_record, count, memory + (first_word - 1));
}

void DSIFWR(std::int32_t unit, std::int32_t /*reclen*/, std::int32_t first_record, std::int32_t count,
            std::int32_t first_word, std::int32_t* memory, std::int32_t& status) {
    if (count < 1) return;
    status = DsPutRecords(unit, first_record, count, memory + (first_word - 1));
}

// ---------------------------------------------------------------- time stamp and version

std::string DsTimeStamp() {
    std::string date(11, ' '), time(8, ' ');
    DATSTR(date);
    TIMSTR(time);
    std::string stamp = date.substr(0, 7) + date.substr(9, 2) + " " + time.substr(0, 8);
    stamp.resize(18, ' ');
    return stamp;
}

void VERSION_11(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("DS", " ", "6.5-09", __DATE__, name, description, version, impl_update, remark,
           build_date);
}

// ---------------------------------------------------------------- tests

void DsResetForTests() {
    DsState& S = state;
    for (std::int32_t u = 1; u < static_cast<std::int32_t>(S.units.size()); ++u) {
        if (S.units[u].open) {
            std::int32_t st = 0;
            DSIFCL(u, kPage, 0, "keep", st);
        }
    }
    std::memset(S.mem, 0, static_cast<std::size_t>(S.laid_out) * sizeof(std::int32_t));
    S.laid_out = 0;
    S.pool = {};
    S.dynkind.fill(-1);
    S.catalogue = {};
    S.names = {};
    DsLayoutChanged(S);
    S.all_changed = S.changes;
    S.watches.clear();
    S.aside = false;
    S.known_names = {};
    S.known_next = 0;
    S.first_fields.clear();
    for (auto& line : S.lines) line.clear();
    S.nlines = 0;
    S.recursion = false;
    S.fatal_close = false;
    S.journal_owner = 0;
    S.saved_areas.clear();
}

}  // namespace quillane
