// interface_file/storage/dhs_state.h: the common data of the storage system, shared by its
// source files only (not part of the library's public header): the control block, the work
// area with the file control packets, the buffer pool and its hashing table, the catalogued
// file entries and the CD-array bookkeeping.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::dhs {

using i64 = std::int64_t;

// Words of a file control packet, by position 1..19; the packet is named by the index P of
// its word 19, so word n of packet P is W(P - 19 + n).
inline constexpr int kPacketLength = 19;
enum PacketWord : int {
    kExt = 9,       // extension link
    kCore = 10,     // core-resident file: offset of its word 0 in the core store
    kAsync = 11,    // asynchronous-transfer word (NWPEND)
    kPending = 12,  // buffer with a pending page write, as minus its index
    kPrec = 13,     // precision code
    kMode = 14,     // transfer mode
    kLimit = 15,    // limit
    kIoIndex = 16,  // I/O index of the catalogued file
    kLru = 17,      // ring link towards the least recently used buffer (buffer link k-2)
    kMru = 18,      // ring link towards the most recently used buffer (buffer link k-1)
    kMrc = 19,      // highest word written
};

// One catalogued physical file (the seven words of a file entry).
struct FileEntry {
    i64 lend = 0, lpos = 1, iuinp = 0, nws = 0, iorg = 0, nwcnt = -1, iuidnt = 0;
    bool used = false;
    bool read_only = false;  // opened "READ": never written, truncated or removed by this program
    std::string scratch;  // path of a scratch file, removed when it is closed ("" for others)
};

// The transfer that the trace of ITRC00 shows: set by the caller before the call.
struct TraceNow {
    i64 packet = 0;  // file control packet (or CD-array ring head) of the transfer
    i64 unit = 0;    // I/O index of the catalogued file
    i64 n = 0;       // words of the transfer
    i64 ip = 0;      // word address (1-based)
    i64 ia = 0;      // CD-array, 0 for an MD-file
    i64 lad = 0;     // buffer of the transfer (0: none)
    i64 ist = 0;     // status of the transfer
};

struct State {
    // ---- control parameters (steered by name through IDHS00)
    i64 IERR = 0, IW = 6, MAXSUB = 36, NWORK = 1000000, NIWORK = 1000000;
    i64 IPSW[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    i64 IPSWCD = 0, IPSWMD = 0, IPSWAL = 0, IPSWSA = 0;
    i64 LENGT = 1000000, NWR = 1024, NMDF = 0, NSF = 0, NCDF = 0, NCDA = 0, NWS = 64;
    i64 NIPRL = 1, LENEXT = 0, NBYIN = 8;
    bool LMASY = false, LASY = false, LZERO = true;
    i64 IZERO = 0, DIRTRA = 16000;
    i64 FSAVE = 0, MEMA = 0, MEMH = 0, MEMR = 0, MEMP = 0, MEMV = 0;

    // ---- work area (indexed from 1; W[0] unused), extended buffer area appended behind it
    std::vector<i64> W;
    i64 next_free = 1;   // next free word of the start-up fill; then the first main buffer
    i64 hash = 0;        // hashing anchor H (0 before the buffer set-up)
    i64 nbuf = 0;        // number of buffers
    i64 first_buffer = 0;
    i64 main_buffers = 0;
    i64 ext_first = 0, ext_count = 0;  // extended area: first buffer index and count
    i64 ext_bytes = 0;                  // bytes obtained for it (kept for the run)
    bool ext_tried = false;
    i64 use_counter = 1;
    int transfer_mark = 2;     // 2 reading, 1 writing (page system)
    int cd_access_mark = 2;    // 1 while NCDW01 writes, 2 otherwise
    i64 cur_buffer = 0;        // buffer left behind by the CD-array block lookup
    std::vector<i64> write_run;            // the buffers of one write-back run (page system)
    std::vector<const i64*> write_pieces;  // their pages' words, for the gathered write

    // ---- CD storage
    i64 master_packet = 0, cdfile_packet = 0;  // packet indexes, 0 when no CD-files
    std::vector<i64> cd_head;   // ring head index of each CD-array (1-based)
    std::vector<i64> cd_high;   // highest word written in each CD-array
    i64 master_pages = 0, cd_pages = 0;
    // Per CD-array: the index page reached last (its number in the array's chain, its address),
    // where the next walk along the chain starts when it goes further. Chains only grow.
    std::vector<std::pair<i64, i64>> cd_index_walk;
    bool restart = false;
    bool block_size_fixed = false;

    // ---- catalogued files, by I/O index
    std::vector<FileEntry> files;
    i64 icat_last = 0;

    // ---- byte-order switches of MD-files 1..100
    i64 byte_order[101] = {};

    // ---- the core store of core-resident MD-files
    std::vector<i64> core;

    // ---- trace statistics
    i64 trace_calls[10] = {}, trace_words[10] = {}, trace_lines = 0;
    int trace_op = 0;
    TraceNow trace_now;

    // ---- allocation statics
    bool warned_d = false, warned_s = false, warned_i = false;

    // ---- the library message log
    std::FILE* mlog = nullptr;
    bool mlog_tried = false;
};

// The storage system's one state (control.cpp). Reached inline: the page system touches it at
// every word it moves.
extern State state;
inline State& S() { return state; }

// Word n of packet P.
inline i64& PK(i64 P, int n) { return S().W[static_cast<std::size_t>(P - kPacketLength + n)]; }
inline i64& WD(i64 k) { return S().W[static_cast<std::size_t>(k)]; }
inline i64 PacketOf(i64 file) { return kPacketLength * file; }
FileEntry* Entry(i64 indu);

// Output to the print unit IW (nothing when IW is not a valid unit).
void Print(std::string_view line);
void Blank(int n = 1);
// An integer right-justified in w columns (wider when it does not fit).
std::string I(i64 v, int w);
std::string Trim(std::string_view s);
// "ERROR FLAG =" line and the " *** ERROR RETURN FROM name ***" header.
void ErrorReturn(std::string_view name, i64 flag, int blank_lines = 3);
// The same with an empty line between the header and the "ERROR FLAG =" line.
void ErrorReturnSpaced(std::string_view name, i64 flag);

// The line writer of the print output (a hook until the page engine is linked in).
void WriteLine(std::string_view line);

// Ring operations on the buffer pool.
inline i64& Newer(i64 k) { return WD(k - 2); }
inline i64& Older(i64 k) { return WD(k - 1); }
inline void RingUnlink(i64 k) {
    const i64 n = Newer(k), o = Older(k);
    Older(n) = o;
    Newer(o) = n;
}
// Links k into a ring between n and the buffer (or head) o right older than n.
inline void RingLinkBetween(i64 n, i64 o, i64 k) {
    Older(n) = k;
    Newer(k) = n;
    Older(k) = o;
    Newer(o) = k;
}
inline void RingLinkNewest(i64 head, i64 k) { RingLinkBetween(head, Older(head), k); }
inline void RingLinkOldest(i64 head, i64 k) { RingLinkBetween(Newer(head), head, k); }
inline i64 HashSlot(i64 owner, i64 page) {
    const i64 size = WD(state.hash + 1);
    const i64 key = (owner < 0 ? -owner : owner) + page;
    return state.hash + 3 + key % size;
}
inline void HashInsert(i64 slot, i64 k) {
    i64& v = WD(slot);
    if (v == 0) v = k;
    else if (v > 0) v = -2;
    else v -= 1;
}
// False: the slot held another buffer.
inline bool HashRemove(i64 k) {
    i64& v = WD(HashSlot(WD(k + 1), WD(k)));
    if (v == k) v = 0;
    else if (v < 0) v += 1;
    else return false;
    return true;
}

// Internal steps shared between the source files.
i64 ScratchCatalogue(i64& unit, i64& nws, i64& mxphys, i64 indu);
// Whether the catalogued file INDU is a scratch file that its close removes: what its buffers
// hold at the close need not reach it.
bool RemovedAtClose(i64 indu);
// Writes `count` pages of page_words words, taken from `pages`, to file indu from word offset
// iadr on in one transfer (as IOUT00 would write them joined); returns the words written or a
// status.
i64 WritePages(i64 indu, i64 iadr, const i64* const* pages, i64 count, i64 page_words);
i64 PageRead(i64 P, i64 nw, i64* data, i64& ip);
i64 PageWrite(i64 P, i64 nw, const i64* data, i64& ip);
i64 FindBuffer(i64 P, i64 page);
// Sets the transfer that ITRC00 shows and calls it with operation OP (1 IBWT, 2 IBRD, 3 IERR,
// 4 MAWT, 5 MARD, 6 FLSH).
void Trace(int op, i64 packet, i64 n, i64 ip, i64 lad, i64 ist, i64 ia = 0);  // buffer holding the page of P (no reordering), 0 when none

}  // namespace quillane::dhs
