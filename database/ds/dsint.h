// database/ds/dsint.h: the DS engine's inside, shared by the engine's own source files only:
// the DS COMMON block with its control table, frame columns and slot columns, and the internal
// routines for paging, file transfers and directory slots. Nothing outside database/ds
// includes this header.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "database/ds/ds.h"

namespace quillane {

// The engine's whole static data area. The DS COMMON block `mem` is read word by word through
// w(i), i = 1 .. SIZIA; the invariants are written at the head of ds.cpp.
struct DsState {
    alignas(8) std::int32_t mem[JSIZMX];
    // The change count (DsChangeCount); the count at the last change that may alter any RECORD
    // (a frame given or taken, the memory laid out again); for each frame the count at which
    // DSPAGE last marked the block it begins changed; for each granule of kDsGranule words of
    // memory the count at the last store marked at a word of it (DsMark, a record access entry's
    // store: a RECORD's stores are marked at its first word). DsRecordUnchanged reads them.
    std::uint64_t changes = 0;
    std::uint64_t layout_changed = 0;
    std::vector<std::uint64_t> frame_changed;
    std::vector<std::uint64_t> granule_changed;
    // For each directory slot (DsSlotIndex: entry 62 the part set aside, 63 every slot above 61
    // and the engine's own frames) the count at the last change to what it holds: a store into
    // one of its frames, the directory opened or closed; the count at the last change that may
    // alter every directory (the block laid out anew, a file rolled back). Whether stores count
    // for the part set aside (DsSetAside). The watches begun and not ended (DsWatchBegin): the
    // slots made current, the one current at the start.
    std::array<std::uint64_t, 64> slot_changed{};
    std::uint64_t all_changed = 0;
    bool aside = false;
    struct Watch {
        std::uint64_t slots = 0;
        std::int32_t current = 0;
    };
    std::vector<Watch> watches;
    // The most words any DSINIT laid out since the last reset (only they can be in use).
    std::int32_t laid_out = 0;

    // Error reporter: the lines of the report being built or last issued, its line count and
    // the recursion flag of the fatal path.
    std::array<std::string, 7> lines;
    int nlines = 0;
    bool recursion = false;

    // The rollback journal of a DATABASE file (dsjournal.cpp): its path, the open journal
    // file (-1 none yet), the records the file held at the last commit (only those are
    // journaled), and for each journaled record its owner (directory number, 0 the header
    // records) and its entry number in the journal.
    struct Journal {
        struct Entry {
            std::int32_t owner = 0;
            std::int64_t index = 0;
        };
        std::string path;
        int fd = -1;
        std::int64_t base = 0;
        std::uint32_t nonce = 0;
        std::int64_t count = 0;
        std::unordered_map<std::int32_t, Entry> entries;
    };

    // Units on which a DATABASE file is open: its path (to delete it), whether it is a scratch
    // file, the descriptor that holds the exclusive lock on it (-1 none) and its journal.
    struct Unit {
        bool open = false;
        bool scratch = false;
        std::string path;
        int lock_fd = -1;
        Journal journal;
        // The descriptor every record of the file is read and written through (pread,
        // pwrite: no stream buffer, no seek); -1 for a scratch file, whose records go
        // through the unit.
        int io_fd = -1;
        // Header words 5 and 6 (opens, clean closes) as found by the open, before it counted
        // itself: a close without a save puts them back.
        std::int32_t counts_at_open[2] = {0, 0};
        // A directory of the file saved by this session; one refused at its open or its
        // description check. A file with a refused directory and no save is closed as found.
        bool saved = false, refused_damaged = false;
    };
    std::array<Unit, 100> units;

    // Owner (directory number, 0 the file's header records) of the records being written, for
    // the journal; set by the routine that writes them.
    std::int32_t journal_owner = 0;
    // True while the fatal path closes the files: that close is not counted as clean.
    bool fatal_close = false;
    // True while a saving close writes every directory of its files: DSDIRS then leaves the
    // commit to the close, which makes one commit per file.
    bool defer_commit = false;
    // Writes to a DATABASE file or its journal that failed since the start (DsWriteFailures).
    std::uint64_t write_failures = 0;
    // Allocations refused because a directory reached its maximum size (DsDirectoryFullCount).
    std::uint64_t directory_full = 0;
    // For each directory slot, the control area and file page map as the file holds them
    // (written at creation, read at open, written by the last save); empty when not known. A
    // save writes only the records of the control area that differ from it.
    std::vector<std::vector<std::int32_t>> saved_areas;

    // Dynamic kind of each FIELD id (-1 an ordinary FIELD), filled by the declarations of the
    // current run; entry 0 unused.
    std::array<std::int32_t, 577> dynkind{};

    // The ids of the catalogue TABLE "ID" and its FIELDs, set by the first DEDIDT of the run
    // and passed again to every later directory's DEDIDT.
    struct Catalogue {
        std::int32_t idtab = 0, key = 0, keytab = 0, tbl = 0, lblck = 100;
    };
    Catalogue catalogue;

    // Ids looked up by name, valid for the directory number iddir (-1: not looked up).
    struct Names {
        std::int32_t iddir = -1, unit = 0;
        std::int32_t id_tab = 0, id_tbl = 0;
        std::int32_t var_tab = 0, var_point = 0, var_int = 0, var_rea = 0, var_dbl = 0,
                     var_chr = 0;
    };
    Names names;
    // The ids found for the directories visited last (by unit and directory number), taken
    // again on a switch back once the directory's FIELDs still carry those names.
    std::array<Names, 8> known_names{};
    std::int32_t known_next = 0;

    // First catalogue RECORD describing a FIELD of TABLE t = 1..256 (-1 none), the largest
    // such t, and the directory number it was built for.
    // With them, once looked up, the dynamic-array FIELDs of each such TABLE (id, kind), valid
    // while the catalogue holds the same RECORDs (count and last address as when listed).
    struct FirstFields {
        std::int32_t iddir = -1, unit = -1;
        std::array<std::int32_t, 3> catalogue{};  // the catalogue the table was made from
        std::int32_t largest = 0;
        std::array<std::int32_t, 257> first{};
        std::array<std::array<std::int32_t, 3>, 257> listed{};
        std::array<std::vector<std::array<std::int32_t, 2>>, 257> dynamic;
    };
    std::vector<FirstFields> first_fields;  // one a directory slot (dsid.cpp)

    // The frame search's index over the frame columns (ds.cpp), so that a page miss takes a
    // frame without walking them: the frames that begin a block of a directory (owner > 0,
    // stamp > 0) linked in the order of their stamps, oldest first, and a bit per free frame.
    // Built from the columns by the first search after DSINIT or a reset; every change of a
    // frame's owner or stamp afterwards goes through DsTouchFrame. Fix counts and dirty marks
    // are read from the columns when a frame is chosen.
    struct FramePool {
        bool built = false;
        std::vector<std::int32_t> prev, next;    // -2: not linked
        std::int32_t head = -1, tail = -1;
        std::vector<std::uint64_t> free_bits;
    };
    FramePool pool;

    std::int32_t& w(std::int64_t i) { return mem[i - 1]; }

    // Control table.
    std::int32_t& SIZIA() { return mem[0]; }
    std::int32_t& MXPAG() { return mem[1]; }
    std::int32_t& NOPAG() { return mem[2]; }
    std::int32_t& RBPAG() { return mem[3]; }
    std::int32_t& ACPAG() { return mem[4]; }
    std::int32_t& FLPAG() { return mem[5]; }
    std::int32_t& TIMEC() { return mem[10]; }
    std::int32_t& ICHCK() { return mem[11]; }
    std::int32_t& IEUNI() { return mem[12]; }
    std::int32_t& IDUNI() { return mem[13]; }
    std::int32_t& MCDIR() { return mem[26]; }
    std::int32_t& NODIR() { return mem[27]; }
    std::int32_t& CCDIR() { return mem[28]; }
    std::int32_t& OFDCT() { return mem[29]; }
    std::int32_t& OFTAB() { return mem[30]; }
    std::int32_t& OFFLD() { return mem[31]; }
    std::int32_t& OFRCA() { return mem[32]; }
    std::int32_t& OFDBA() { return mem[33]; }
    std::int32_t& OFCMA() { return mem[34]; }

    // Frame columns, frame j = 0 .. MXPAG-1.
    std::int32_t& ALPAG(std::int32_t j) { return w(std::int64_t(mem[6]) + j); }
    std::int32_t& FXPAG(std::int32_t j) { return w(std::int64_t(mem[7]) + j); }
    std::int32_t& CDPAG(std::int32_t j) { return w(std::int64_t(mem[8]) + j); }
    std::int32_t& TMPAG(std::int32_t j) { return w(std::int64_t(mem[9]) + j); }

    // Slot columns, slot i = 1 .. MCDIR.
    std::int32_t& UNDIR(std::int32_t i) { return w(std::int64_t(mem[35]) + i); }
    std::int32_t& IDDIR(std::int32_t i) { return w(std::int64_t(mem[36]) + i); }
    std::int32_t& DOSTA(std::int32_t i) { return w(std::int64_t(mem[37]) + i); }
    std::int32_t& XXUNI(std::int32_t i) { return w(std::int64_t(mem[38]) + i); }
    std::int32_t& PMDIR(std::int32_t i) { return w(std::int64_t(mem[39]) + i); }
    std::int32_t& NEDIR(std::int32_t i) { return w(std::int64_t(mem[40]) + i); }
    std::int32_t* TXDIR(std::int32_t i) { return &w(std::int64_t(mem[41]) + 20 * (i - 1) + 1); }
    std::int32_t& CMDIR(std::int32_t i) { return w(std::int64_t(mem[42]) + i); }
    std::int32_t& DBDIR(std::int32_t i) { return w(std::int64_t(mem[43]) + i); }
    std::int32_t& SZDDT(std::int32_t i) { return w(std::int64_t(mem[44]) + i); }
    std::int32_t& MSDIR(std::int32_t i) { return w(std::int64_t(mem[45]) + i); }
    std::int32_t& LSTRC(std::int32_t i) { return w(std::int64_t(mem[46]) + i); }

    // Page maps of the current directory, virtual page b.
    std::int32_t& FMAP(std::int32_t b) { return w(std::int64_t(OFDBA()) + b); }
    std::int32_t& MMAP(std::int32_t b) { return w(std::int64_t(OFCMA()) + b); }

    // The current directory's control table (word k, 0-based), table descriptor t, field
    // descriptor f and record access entry t (word k, 0-based; names in DsWord below).
    std::int32_t& DCT(int k) { return w(std::int64_t(OFDCT()) + k); }
    std::int32_t& TAB(std::int32_t t, int k) { return w(std::int64_t(OFTAB()) + 29LL * t + k); }
    std::int32_t& FLD(std::int32_t f, int k) { return w(std::int64_t(OFFLD()) + 31LL * f + k); }
    std::int32_t& RCA(std::int32_t t, int k) { return w(std::int64_t(OFRCA()) + 10LL * t + k); }
};

// Word numbers (0-based) inside the directory control table, a table descriptor, a field
// descriptor and a record access entry.
namespace dsw {
inline constexpr int MXTAB = 0, MXFLD = 1, IDTBC = 2, IDFLC = 3, SZDIR = 4, IADEL = 5, SDDIR = 6,
                     NDDIR = 7, MXDEL = 8, SZMIN = 9;
inline constexpr int INIST = 0, ICODE = 1, ILTAB = 2, IFFLD = 3, IVFLD = 4, NOKEY = 5, IFKEY = 6,
                     NMTAB = 7, TXTAB = 11;
inline constexpr int KDFLD = 0, IOFLD = 1, IPFLD = 2, INFLD = 3, IDTBF = 4, LAFLD = 5, LSFLD = 6,
                     IKTAB = 7, LBLCK = 8, NMFLD = 9, TXFLD = 13;
inline constexpr int NOREC = 0, IAFST = 1, IALST = 2, SZREC = 3, NDREC = 4, NAREC = 5, ISKEY = 6,
                     NLEVL = 7, IATBL = 8, IATB2 = 9;
}  // namespace dsw

// The one instance (defined in ds.cpp).
DsState& DsMem();

// DSRECV, except that the data area of FIELD number filled (0-based in aidfld; -1 none) is not
// cleared in a TABLE that clears its RECORDs: the caller writes every word of it at once.
void DsNewVariableRecord(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
                         const std::int32_t* aidfld, std::int32_t filled, std::int32_t& iarec,
                         std::int32_t& status);

// Room for n values of T: on the stack up to N of them, else on the heap.
template <typename T, std::size_t N>
class DsScratch {
public:
    explicit DsScratch(std::int64_t n) {
        if (n > static_cast<std::int64_t>(N)) large_.resize(static_cast<std::size_t>(n));
    }
    T* data() { return large_.empty() ? small_ : large_.data(); }

private:
    T small_[N];
    std::vector<T> large_;
};

// Pages of a directory of msdir words.
inline std::int32_t DsPages(std::int32_t msdir) { return (msdir - 1) / JLNPAG + 1; }

// ---------------------------------------------------------------- memory and paging

// Memory index of the word the address names; pages are brought in on a miss (hint: words
// wanted). A negative address is made positive and only its page is brought in. A page that
// cannot be had (no frames, a failed read, a damaged block) is a fatal addressing error: the
// routine never hands back an unusable index.
std::int32_t DSIADR(std::int32_t& address, std::int32_t hint, std::int32_t unused);
// Takes n consecutive frames for owner with state +1 clean / -1 dirty; memory index of the
// first. status 0, -10 no run of n frames (reported when report is true), or the I/O status of
// a failed write-back (the frames are then left as they were and the entry directory current).
void DSIPAL(bool report, std::int32_t n, std::int32_t owner, std::int32_t state, std::int32_t page,
            std::int32_t& memory_index, std::int32_t& status);
// Frees n frames from the frame of memory_index (n = 0: every frame of slot, + or -).
void DSIFRE(std::int32_t n, std::int32_t slot, std::int32_t memory_index);
// Frame j got a new owner or a new stamp (the clock's value): the frame search's index follows.
void DsTouchFrame(std::int32_t j);
// DSPAGE without the mark of its block as changed (the record access entries mark the RECORD
// they store into); the frame of the block, -1 when there is none.
std::int32_t DsPageUse(std::int32_t op, std::int32_t address);
// Makes slot current (0 or less: none).
void DSISEL(std::int32_t slot);
// Moves count records of reclen words between the file on unit and memory[first_word-1 ..]
// (memory points at word 1). status untouched when count < 1.
void DSIFRR(std::int32_t unit, std::int32_t reclen, std::int32_t first_record, std::int32_t count,
            std::int32_t first_word, std::int32_t* memory, std::int32_t& status);
void DSIFWR(std::int32_t unit, std::int32_t reclen, std::int32_t first_record, std::int32_t count,
            std::int32_t first_word, std::int32_t* memory, std::int32_t& status);
// The DS time stamp DD-MMM-YY HH:MM:SS (18 characters).
std::string DsTimeStamp();

// Memory index of the word an address of the current directory names. The page is brought in
// through the block that begins it, so an address whose own words are not a block header (a
// stale or foreign address) still translates safely. An address that names no page of the
// current directory (one read from a damaged file) is reported (-71, -72: fatal) before any
// table is indexed with it.
inline std::int32_t DsLocate(std::int32_t address) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    if (address < 1 || slot <= 0 || address / 32768 >= DsPages(S.MSDIR(slot))) {
        std::int32_t reported[12] = {address};
        if (address < 1) DSERRO(-72, "DSIADR", 12, reported, " ");
        else DSIADR(reported[0], 0, 0);
        return 1;   // not reached: the report stops the program
    }
    const std::int32_t b = address / 32768, o = (address / 8) % JLNPAG;
    const std::int32_t index = S.MMAP(b) + o;
    if (index >= 0) return index;
    std::int32_t first = 32768 * b + 1;
    DSIADR(first, 0, 0);
    return S.MMAP(b) + o;
}

// Fix and release the frame holding the block whose first word is at memory index m; a block
// of several pages is held through its first frame. DsMark marks that frame changed.
inline void DsFix(std::int32_t m) { ++DsMem().FXPAG((m - 1) / JLNPAG); }
constexpr std::int32_t kDsGranule = 16;
inline void DsStamp(std::vector<std::uint64_t>& stamps, std::int32_t i, std::uint64_t count) {
    const auto k = static_cast<std::size_t>(i);
    if (k >= stamps.size()) stamps.resize(std::max<std::size_t>(k + 1, 2 * stamps.size()));
    stamps[k] = count;
}
// A store at memory index m (the first word of a RECORD for a RECORD's stores).
inline void DsStoredAt(DsState& S, std::int32_t m) { DsStamp(S.granule_changed, (m - 1) / kDsGranule, S.changes); }
// Anything that may alter the words of any RECORD but a marked store.
inline void DsLayoutChanged(DsState& S) { S.layout_changed = ++S.changes; }
// The bit and stamp index of a directory slot, or of a frame's owner (negative for a control
// area, mcdir + 1 the engine's own tables); the part set aside has its own.
constexpr std::size_t kDsAsideIndex = 62;
inline std::size_t DsSlotIndex(std::int32_t owner) {
    const std::int32_t k = owner < 0 ? -owner : owner;
    return static_cast<std::size_t>(k < 62 ? k : 63);
}
// A store into a frame of the owner: a change to the owner's directory, or to the part set
// aside while that is on.
inline void DsSlotChanged(DsState& S, std::int32_t owner) {
    S.slot_changed[S.aside ? kDsAsideIndex : DsSlotIndex(owner)] = S.changes;
}
inline void DsMark(std::int32_t m) {
    DsState& S = DsMem();
    const std::int32_t j = (m - 1) / JLNPAG;
    ++S.changes;
    DsStoredAt(S, m);
    DsSlotChanged(S, S.ALPAG(j));
    S.CDPAG(j) = -1;
    S.TIMEC() = S.TIMEC() >= JMXINT ? 1 : S.TIMEC() + 1;
    if (S.TMPAG(j) > 0) {
        S.TMPAG(j) = S.TIMEC();
        DsTouchFrame(j);
    }
}
inline void DsRelease(std::int32_t m, bool changed) {
    DsState& S = DsMem();
    const std::int32_t j = (m - 1) / JLNPAG;
    if (S.FXPAG(j) > 0) --S.FXPAG(j);
    if (changed) DsMark(m);
}

// ---------------------------------------------------------------- tables and fields

// Id checks: mode 1 (record routines, fatal codes), 2 in use, 3 in range, 4 free (schema
// checks, description codes). status 0 or the code reported.
void DSICTB(std::int32_t mode, std::int32_t idtab, std::int32_t& status);
void DSICFL(std::int32_t mode, std::int32_t idfld, std::int32_t& status);
// Bytes a FIELD of the kind takes in the fixed part of a RECORD (negative: a variable-length
// slot) and the unit of its IOFLD.
void DsKindSize(std::int32_t kind, std::int32_t lafld, std::int32_t lsfld, std::int32_t& bytes,
                std::int32_t& align);
// Kind classes.
bool DsIsKeyKind(std::int32_t kind);
bool DsIsDynamicKind(std::int32_t kind);
bool DsIsVariableKind(std::int32_t kind);
// Dynamic kind of FIELD idfld (the table the dynamic-array FIELD declarations fill); ids
// outside 1..576 read as an ordinary FIELD and are not stored.
std::int32_t DsDynKind(std::int32_t idfld);
void DsSetDynKind(std::int32_t idfld, std::int32_t kind);

// ---------------------------------------------------------------- space allocation

// A block of at least length words in the current directory (length returns the real length);
// memory index of its first word and its address. status 0, -9, -10 or -12 (address -1).
void DSIDAL(std::int32_t idtab, std::int32_t& length, std::int32_t& memory_index,
            std::int32_t& address, std::int32_t& status);
// Returns the block at memory_index with that address to the deleted-area list.
void DSIDLB(std::int32_t memory_index, std::int32_t address);

// ---------------------------------------------------------------- records

// Fatal unless address is a live RECORD of the current directory (status 0).
void DSICAD(std::int32_t idtab, std::int32_t address, std::int32_t& status);
// Frames the block at memory_index as the last RECORD of idtab; takes it out of the chain.
void DSIRCA(std::int32_t idtab, std::int32_t length, std::int32_t memory_index, std::int32_t address);
void DSIRCD(std::int32_t idtab, std::int32_t memory_index, std::int32_t address);
// Sets the record-address fields of a new RECORD to -1.
void DSIRAI(std::int32_t idtab, std::int32_t memory_index);

// One chunk (VAR RECORD) of a dynamic-array chain in a single pass, for the chain walks: its
// next RECORD (VAR.POINT, FIELD point) and the used length of its integer or real value FIELD
// (value), and the move of up to count values between values[0..) and the chunk's elements
// from+1 .. (0-based from; nothing moves when from lies outside the used length). put writes
// the values, which only ever covers elements already used; reals tells the values' kind. The
// checks and page bookkeeping are those of a record access naming the two FIELDs.
struct DsChunk {
    std::int32_t next = -1, used = 0, moved = 0;
};
DsChunk DsChunkAccess(bool put, bool reals, std::int32_t vtab, std::int32_t rec, std::int32_t point,
                      std::int32_t value, std::int32_t from, std::int32_t count, void* values);

// ---------------------------------------------------------------- key indexes

// Appends a new RECORD (position n = NOREC) to every key index of its TABLE and gives its KEY
// fields values that sort last. status 0, or an allocation status with every index unchanged.
void DSIKYA(std::int32_t nokey, std::int32_t idtab, std::int32_t n, std::int32_t memory_index,
            std::int32_t address, std::int32_t& status);
// The leaf holding position p of the index jksign of KEY field idfld: first and last positions
// it can hold, base (word base+q is the slot of position q) and the leaf's address.
void DSIKYL(std::int32_t idfld, std::int32_t jksign, std::int32_t p, std::int32_t& first,
            std::int32_t& last, std::int32_t& base, std::int32_t& leaf);
// Argument checks of a key search: cls 0 any KEY, 1 integer, 2 character, 3 array key.
void DSICKY(std::int32_t idtab, std::int32_t idfld, std::int32_t cls, bool need_index,
            std::int32_t nw, std::int32_t& status);
// The search: mode 1 first equal entry (else the insertion place), 2 last equal entry, 3 the
// entry of RECORD address among equal keys (else position 0); entries 1..n, key of l words.
void DSIFND(std::int32_t mode, std::int32_t idtab, std::int32_t idfld, std::int32_t direction,
            std::int32_t n, std::int32_t l, const std::int32_t* key, std::int32_t& address,
            std::int32_t& ixkey);
// Moves the entries of RECORD address to the places of the new key words (before they are
// stored at key_index, the memory index of the stored key value).
void DSIKYX(std::int32_t idtab, std::int32_t address, std::int32_t key_index, std::int32_t idfld,
            std::int32_t l, const std::int32_t* new_key, std::int32_t flag, std::int32_t& unused);
// Moves the entry at position from to position to.
void DSIKYM(std::int32_t idfld, std::int32_t direction, std::int32_t from, std::int32_t to);
// Removes RECORD address from every key index of its TABLE (n = NOREC before the deletion);
// search -1 finds its entries first, 0 takes them to be at position n.
void DSIKYD(std::int32_t search, std::int32_t nokey, std::int32_t idtab, std::int32_t n,
            std::int32_t address);

// ---------------------------------------------------------------- DATABASE file

void DSIFOP(std::int32_t unit, std::string_view open_status, std::int32_t reclen,
            std::string_view file_name, std::int32_t& status);
void DSIFA1(std::int32_t unit, std::int32_t reclen, std::int32_t first_record, std::int32_t count,
            std::int32_t& status);
void DSIFCL(std::int32_t unit, std::int32_t reclen, std::int32_t unused, std::string_view disposition,
            std::int32_t& status);
// array points at ARRAY(1); ARRAY(j) is stream word (irec-1)*4096 + 1 + (j - iwrd).
void DSIFRW(std::int32_t unit, std::int32_t reclen, std::int32_t irec, std::int32_t iwrd,
            std::int32_t ifirst, std::int32_t ilast, std::int32_t* array, std::int32_t& status);
void DSIFWW(std::int32_t unit, std::int32_t reclen, std::int32_t irec, std::int32_t iwrd,
            std::int32_t ifirst, std::int32_t ilast, std::int32_t* array, std::int32_t& status);
// mode 1 reads directory entry d, mode 2 writes it; status -62 when d is not an entry.
void DSIDEN(std::int32_t mode, std::int32_t unit, std::int32_t d, std::string& name,
            std::int32_t& dbdir, std::int32_t& szddt, std::int32_t& msdir, std::int32_t& status);
// Appends count records to the file of unit; first receives the number of the first.
void DSIFAP(std::int32_t unit, std::int32_t count, bool write, std::int32_t& first,
            std::int32_t& status);
// Records taken by the header and a directory table of nd entries.
inline std::int32_t DsHeaderRecords(std::int64_t nd) {
    return static_cast<std::int32_t>((23 * nd + 27) / JLNFRC + 1);
}
// Reports a model file that fails the checks made before its words are used: code -13 with
// the I/O status of an illegal file structure, the file named as damaged, where (when given)
// and what is wrong.
void DsReportDamaged(std::string_view routine, std::string_view file_name, std::string_view what,
                     std::string_view where = {});
// The file name the unit was opened with (blank when the engine does not hold it).
std::string DsUnitPath(std::int32_t unit);

// ---------------------------------------------------------------- rollback journal

// The journal's name beside the model file.
std::string DsJournalPath(const std::string& model_path);
// Starts the journal of the file just opened on unit: nothing journaled, the file's present
// records are the committed ones.
void DsJournalStart(std::int32_t unit);
// Writes count records from words to the file on unit, first journaling the old image of
// every record that held committed data (with every other dirty block of the unit's
// directories, in one flush). status 0 or an I/O status.
int DsPutRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count,
                 const std::int32_t* words);
// Reads count consecutive records from first_record on into words, or writes them (without
// the journal: DsPutRecords is the writer of committed records), through the unit's own
// descriptor, else through the unit. status 0, -3 reading past the end, or an I/O status.
int DsReadRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count, std::int32_t* words);
int DsWriteRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count,
                   const std::int32_t* words);
// Records first .. last of the file, owned by owner (directory number, 0 the header records).
struct DsJournalRange {
    std::int32_t first = 0, last = -1, owner = 0;
};
// Journals, in one flush, the old images of the records a save is about to overwrite: the
// ranges given (control area, header records) and every dirty block of the unit's directories.
// status 0 or an I/O status.
int DsJournalAhead(std::int32_t unit, const std::vector<DsJournalRange>& ranges);
// The commit: flushes the model file to disc and drops the journal entries of the owners
// (all: every entry); when none remain the journal gets its empty header (kept for the next
// save to write over). status 0 or I/O status.
int DsJournalCommit(std::int32_t unit, std::initializer_list<std::int32_t> owners, bool all = false);
// Copies the old images of owner's records (all: every record) back and drops their entries.
int DsJournalRollback(std::int32_t unit, std::int32_t owner, bool all = false);
// Applies a hot journal beside the model file (not open on a unit, lock held by the caller):
// found tells whether there was one, restored how many records came back. status 0, an I/O
// status or kJournalNotWritable (the journal then stays), or kJournalDamaged (its header is
// damaged: nothing applied, the journal renamed to "<journal>.bad").
constexpr int kJournalNotWritable = -1001;
constexpr int kJournalDamaged = -1002;
int DsJournalRecover(const std::string& model_path, bool& found, std::int32_t& restored);
// Whether the file on unit was written or grown since its last commit.
bool DsJournalPending(std::int32_t unit);
// Whether the dirty blocks in memory of the directories on unit all hold the words the file
// holds for them (a command that changed a value and put it back); they are then marked clean.
// False, and nothing marked, when one differs, has no record on the file, or cannot be read.
// Only meaningful while the file is as its last commit left it (no journal pending).
bool DsDirtyBlocksAsOnFile(std::int32_t unit);
// Forgets the unit's journal; remove deletes the journal file.
void DsJournalClose(std::int32_t unit, bool remove);
#ifdef DS_JOURNAL_SWITCH
// Benchmark builds only: switches journaling off and on.
void DsJournalSwitch(bool on);
#endif

// Sets the journal owner of the writes in its scope.
struct DsOwnerScope {
    explicit DsOwnerScope(std::int32_t owner) : saved(DsMem().journal_owner) {
        DsMem().journal_owner = owner;
    }
    ~DsOwnerScope() { DsMem().journal_owner = saved; }
    std::int32_t saved;
};

// ---------------------------------------------------------------- directories

// The control area of slot as the file now holds it (after its creation, open or save), or
// forgotten (the next save writes it whole).
void DsKeepSavedArea(std::int32_t slot);
// The same after a save that wrote only the records given (from 0) of the control area, which
// were all that differed from the copy kept: only they are taken again.
void DsKeepSavedRecords(std::int32_t slot, const std::vector<std::int32_t>& records);
void DsForgetSavedArea(std::int32_t slot);
// Whether record k (from 0) of slot's control area differs from what the file holds (true
// when that is not known). but_counts leaves out the TABLEs' access counts (NAREC), which
// every read at the higher check levels moves: a command that only read changes nothing else.
bool DsAreaRecordChanged(std::int32_t slot, std::int64_t k, bool but_counts = false);
// Whether the directory in slot holds a dirty page or a control area the file does not hold
// (but_counts: other than in its access counts).
bool DsDirectoryChanged(std::int32_t slot, bool but_counts = false);

// mode 0: slot of the open directory (u, d); modes 55..57: -(free slot) for opening it.
void DSIDRL(std::int32_t mode, std::int32_t u, std::int32_t d, std::int32_t& slot,
            std::int32_t& status);

// ---------------------------------------------------------------- error reporter

// Shorthand for a report with up to six values.
void DsErr(std::int32_t code, std::string_view routine, std::vector<std::int32_t> values,
           std::string_view text = " ");
// The lines of the last report (for tests).
std::vector<std::string> DsLastReport();
// A damaged model file, not a fault of the program: the word at the memory index (in a block of
// the current directory, or in its control area) is the word its DATABASE file holds there.
// Reads the file: for the error paths only.
bool DsAsOnFile(std::int32_t index);
// The end for words of a DATABASE file that fail their checks when first used: the report
// names the file as damaged, the page of the address with its file record, and what is wrong; every file the engine holds
// is then closed without a save (each keeps its last save, and this session's open is taken
// back off its header), with no dump and no walkback; exit code 1.
[[noreturn]] void DsDamaged(std::string_view routine, std::int32_t address, const std::string& what);
// The same for a word of the current directory's control area at memory index `index` (the
// report names the area and the word's file record).
[[noreturn]] void DsDamagedArea(std::string_view routine, std::int32_t index, const std::string& what);
// The RECORD address at memory index `index`, read from the block at address holder (a chain
// link, an index entry) or from the control area (a chain's first or last RECORD, an index
// root; holder unused): one on a page of the directory that holds blocks (or -1, the chain's
// end, when end is true) is returned; one that is not, as the file holds it, is a damaged file
// (DsDamaged, DsDamagedArea). Whether a RECORD begins at the address is DSICAD's check.
std::int32_t DsStoredAddress(std::string_view routine, std::int32_t holder, std::int32_t index, bool end);
// Closes every DATABASE file the engine holds without saving (DsDamaged's close).
void DsCloseUnsaved();
// Closes the DATABASE file on unit without saving: what no save committed is rolled back and
// this session's open taken back off the header, so the file is as its last save left it.
void DsCloseUnitUnsaved(std::int32_t unit);

// The engine's view of the catalogue and the VAR TABLE in the current directory: refreshes
// the ids looked up by name when the directory number changed.
void DsRefreshNames();

// Puts the engine back to its state at program start: every unit the engine opened is closed
// (locks released), the block cleared, the recursion flag dropped. For tests.
void DsResetForTests();

}  // namespace quillane
