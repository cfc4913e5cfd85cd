// interface_file/library/libint.h: the records layer's common data (file slots, print level,
// scratch areas) and the helpers its source files share; not part of the public header.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interface_file/library/library.h"
#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane::oblib {

using i64 = std::int64_t;
using i32 = std::int32_t;

// Words of a directory entry, as offsets from its index IND (w0..w17).
enum EntryWord : int {
    kIATAB = 0, kIPTAB, kNWTAB, kNWALL, kIDSEQ, kIFTAB, kNRTAB, kIPSEQ, kIPSET, kIAREA, kIPLNK,
    kSTEPS,  // w11: records followed along the current chain (guard against damaged links)
    kNWTAB2, kNWTAB3, kNWALL2, kNWALL3, kIDSEQ2, kIDSEQ3,
};

struct Slot {
    std::string mode;               // "OMBRIX", "FORMATTED", "UNFORMATTED"; "" when free
    i64 file = 0;                   // MD-file or I/O unit; 0 when free
    std::string look_name = "        ";
    float look[4] = {};             // single-precision look-ahead values
    double look_d[4] = {};          // double-precision look-ahead values (width 24)
    i64 undelivered = 0;            // words of a cut counted record not yet delivered
    i64 text_next = 0, text_last = 0;  // continuation state of a cut text record
    i64 result_set = -1;
    i64 ptab_pos = 0;               // file position of the selected set's "PTAB" record
    i64 width = 0;                  // value width: 0/16 or 24
    i64 recsize = 0;                // IRECSIZE
    std::string name_word = "        ";
};

struct Scratch {
    i64 area = 0;   // negative while in use
    i64 entry = 0;  // directory entry it serves
};

struct Lib {
    bool started = false;
    Slot slots[11];
    int in = 0, out = 0;
    i64 print = 0;
    i64 first_scratch = 0;       // 0 until the directory is started
    std::vector<Scratch> scratch;
    i64 position = 1;            // the library's position setting (default walk order)
    i64 precision = 1;           // precision of the group found last by FDGR73
};
Lib& L();

// Installs the predefined-name lookup in the storage layer once.
void Start();

inline i64& W(i64 ind, int k) { return OBDIRS().words[ind + k]; }
inline i64 EntryOf(i64 ind) { return (ind + 17) / 18; }

Slot* In();
Slot* Out();
i64 InFile();
i64 OutFile();
void SyncOutput();  // tells the storage layer the current output file and mode

std::string N8(std::string_view s);
void P(std::string_view line);
inline std::string I(i64 v, int w) { return dhs::I(v, w); }
inline std::string Trim(std::string_view s) { return dhs::Trim(s); }
void ErrorReturn(std::string_view routine, i64 status);  // " *** ERROR RETURN FROM X, ERROR FLAG ="

// A stored real taken as a whole number: nearest, halves away from zero; NaN gives 0 and
// values beyond the 32-bit range are clamped, so damaged records cannot overflow.
inline i64 Rnd(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483647.0) return -2147483647;
    return static_cast<i64>(std::llround(v));
}

inline i64 Err() { return dhs::S().IERR; }
inline void SetErr(i64 v) { dhs::S().IERR = v; }
i64 FileExtent(i64 file);  // highest word written on an MD-file (0 when not open)

// Pointer words of entry IND at table position POS (area IATAB or MD-file IFTAB).
i64 ReadPtr(i64 ind, i64 pos);
void WritePtr(i64 ind, i64 pos, i64 value);
void ReadPtrs(i64 ind, i64 pos, i64 n, i64* out);  // in pieces of at most 300

// Record words of precision PREC (1 single, 2+ double) at ADDR of FILE.
void ReadWords(i64 file, i64 prec, i64 addr, i64 n, float* out);
void WriteWords(i64 file, i64 prec, i64 addr, i64 n, const float* in);
double ReadWord1(i64 file, i64 prec, i64 addr);
// The link in front of a chained record (8 bytes: two single words, or one double word).
i64 ReadLink(i64 file, i64 prec, i64 addr);
void WriteLink(i64 file, i64 prec, i64 addr, i64 value);
// Room for a record of N words (plus its link when CHAINED); returns the record address.
i64 AllocRecord(i64 file, i64 prec, i64 n, bool chained);
void ReleaseRecord(i64 file, i64 prec, i64 addr, i64 n, bool chained);

i64 Precision(i64 code);  // max(code div 100, 1)

// Header chain of a direct-access file (32-bit units from 1): name and length at position A.
struct Header {
    std::string name;  // 8 characters
    i64 length = 0;    // L
    i64 items = 0;     // units of the name item
    std::int32_t units[6] = {};
};
bool ReadHeader(i64 file, i64 at, Header& h);

// Sequential branches (sequential.cpp).
void SeqWrite(Slot& s, std::string_view idgr, i32 nw, float* a, i32& ndim, i32& status);
void SeqRead(Slot& s, std::string& idgr, i32& nw, float* a, i32& ndim, i32& status);
void SeqPutPiece(Slot& s, std::string_view idgr, i32 nwr, const float* a, i32& nrec, i32& status);
void SeqGetPiece(Slot& s, std::string_view idgr, i32& nrec, i32 iprec, float* a, i32& maxrec,
                 i32& status);
void WriteDeclaration(Slot& s, std::string_view idgr, const i32* itab, i32 ntab, i64 nref);

// The most slots a table may be given from a file's contents (a declaration read from it, or a
// record's reference value): 4,194,304, or 64 per byte of the sequential file of slot S when
// that is more (a sequential file cannot fill a larger table; each slot is zero-filled).
i64 SlotBound(const Slot* s);

// Temporary tables (ptables.cpp): gives a temporary table's area back; false on failure.
bool GiveAreaBack(i64 area);

}  // namespace quillane::oblib
