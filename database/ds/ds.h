// database/ds/ds.h: the DS engine as the application sees it: start-up of the paged memory,
// the error reporter, the DATABASE file (model file) and its DIRECTORYs, their TABLEs and
// FIELDs, RECORDs, and the finds through key indexes.
//
// Every routine reports through a status argument: 0 done, a negative DS error code (reported
// through DSERRO where it arises), or the I/O status of a failed file transfer. Codes of the
// programming and internal classes end the program through PRSTOP after the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- parameters and codes

inline constexpr std::int32_t JNBYIN = 4;        // bytes of an integer
inline constexpr std::int32_t JNBYRE = 4;        // bytes of a real
inline constexpr std::int32_t JNBYDP = 8;        // bytes of a double
inline constexpr std::int32_t JNALLO = 2;        // allocation unit in words
inline constexpr std::int32_t JNGBTS = 3;        // generation bits below the word number
inline constexpr std::int32_t JMXCKY = 80;       // longest character key
inline constexpr std::int32_t JCODEW = -13579;   // first word of a DATABASE file
inline constexpr std::int32_t JDSVNO = 941101;   // DS version
inline constexpr std::int32_t JMXPAG = 512;      // default number of frames
inline constexpr std::int32_t JLNPAG = 4096;     // words of a page
inline constexpr std::int32_t JLNFRC = 4096;     // words of a file record
inline constexpr std::int32_t JSIZIA = 2097152;  // words of the DS COMMON block (default size)
// The largest DS COMMON block: the default one and the control areas of 49 more directories of
// 2^28 words (96 tables, 288 fields: 36 frames each), so that all 50 directories of a model
// file can be open at once beside the default room for data pages.
inline constexpr std::int32_t JSIZMX = JSIZIA + 49 * 36 * JLNPAG;
inline constexpr std::int32_t JMXINT = 2147483647;
inline constexpr std::int32_t WDBCT = 28;        // words of the file header
inline constexpr std::int32_t WDBDR = 23;        // words of a directory entry
inline constexpr std::int32_t WCBCT = 48;        // words of the memory control table
inline constexpr std::int32_t WDDCT = 30;        // words of the directory control table
inline constexpr std::int32_t WWTAB = 29;        // words of a table descriptor
inline constexpr std::int32_t WWFLD = 31;        // words of a field descriptor
inline constexpr std::int32_t WWRCA = 10;        // words of a record access entry
inline constexpr std::int32_t WWHED = 5;         // words of a block header
inline constexpr std::int32_t WWTAL = 1;         // words of a block tail

// The value of a page map entry, and of the current-directory bases, that names nothing.
inline constexpr std::int32_t DS_ABSENT = -2147483647;

// Symbolic codes (DSJCOD serves them by name).
inline constexpr std::int32_t JNONE = -2;    // no value: LAFLD, LSFLD, IKTAB, LBLCK, INIST
inline constexpr std::int32_t JNOADR = -1;   // no RECORD address
inline constexpr std::int32_t JPUT = 1;
inline constexpr std::int32_t JGET = 2;
inline constexpr std::int32_t JINS = 3;
inline constexpr std::int32_t JREM = 4;
inline constexpr std::int32_t JAPP = 6;
inline constexpr std::int32_t JIARR = 1;
inline constexpr std::int32_t JRARR = 2;
inline constexpr std::int32_t JDARR = 3;
inline constexpr std::int32_t JALLNX = 11;   // next RECORD of a TABLE
inline constexpr std::int32_t JALLPV = 12;   // previous RECORD
inline constexpr std::int32_t JINIT = 21;    // clear new RECORDs
inline constexpr std::int32_t JAPPL = 22;    // a TABLE defined by DSTAB
inline constexpr std::int32_t JSTOFF = 31;
inline constexpr std::int32_t JSTON = 32;
inline constexpr std::int32_t JSTONL = 33;
inline constexpr std::int32_t JSTONR = 34;
inline constexpr std::int32_t JFORWD = 35;   // key order forward
inline constexpr std::int32_t JREVER = 36;   // key order reverse (last element most significant)
inline constexpr std::int32_t JICHCK = 61;
inline constexpr std::int32_t JIEUNI = 62;
inline constexpr std::int32_t JIDUNI = 63;
inline constexpr std::int32_t JFALMD = 64;
inline constexpr std::int32_t JFIOMD = 65;
inline constexpr std::int32_t JFSWMD = 66;
inline constexpr std::int32_t JFIODP = 67;
inline constexpr std::int32_t JFSWDP = 68;
inline constexpr std::int32_t JPF = 41;      // fix a frame
inline constexpr std::int32_t JPRT = 42;     // release a fix, new stamp
inline constexpr std::int32_t JPRDT = 43;    // release a fix, mark dirty, new stamp
inline constexpr std::int32_t JPDT = 44;     // mark dirty, new stamp
inline constexpr std::int32_t JPT = 45;      // new stamp
inline constexpr std::int32_t JCOMON = 51;   // DS assigns slot numbers
inline constexpr std::int32_t JPARAM = 52;   // the caller fixes slot numbers
inline constexpr std::int32_t JNEW = 53;     // create a DATABASE file
inline constexpr std::int32_t JOLD = 54;     // open an existing DATABASE file
inline constexpr std::int32_t JNEWRW = 55;   // new directory, read-write
inline constexpr std::int32_t JOLDRW = 56;   // existing directory, read-write
inline constexpr std::int32_t JOLDR = 57;    // existing directory, read only
inline constexpr std::int32_t JSCR = 58;     // create a scratch DATABASE file

// Field kinds (KDFLD).
inline constexpr std::int32_t JIVAR = 101;   // integer
inline constexpr std::int32_t JIARF = 102;   // integer array of LAFLD
inline constexpr std::int32_t JIARV = 103;   // integer array of variable length
inline constexpr std::int32_t JIARD = 104;   // integer dynamic array
inline constexpr std::int32_t JIKEY = 105;   // integer KEY
inline constexpr std::int32_t JIAKY = 106;   // integer array KEY
inline constexpr std::int32_t JIAK2 = 107;   // integer array KEY with forward and reverse index
inline constexpr std::int32_t JAVAR = 108;   // RECORD address
inline constexpr std::int32_t JAARF = 109;
inline constexpr std::int32_t JAARV = 110;
inline constexpr std::int32_t JAARD = 111;
inline constexpr std::int32_t JAKEY = 112;
inline constexpr std::int32_t JAAKY = 113;
inline constexpr std::int32_t JAAK2 = 114;
inline constexpr std::int32_t JRVAR = 115;   // real
inline constexpr std::int32_t JRARF = 116;
inline constexpr std::int32_t JRARV = 117;
inline constexpr std::int32_t JRARD = 118;
inline constexpr std::int32_t JDVAR = 119;   // double precision
inline constexpr std::int32_t JDARF = 120;
inline constexpr std::int32_t JDARV = 121;
inline constexpr std::int32_t JDARD = 122;
inline constexpr std::int32_t JCVAF = 123;   // text of LSFLD characters
inline constexpr std::int32_t JCVAV = 124;   // text of variable length
inline constexpr std::int32_t JCAFF = 125;   // LAFLD texts of LSFLD characters
inline constexpr std::int32_t JCAVF = 126;   // variable number of texts of LSFLD characters
inline constexpr std::int32_t JCKEY = 127;   // text KEY of LSFLD (1..80) characters
inline constexpr std::int32_t JCARD = 128;   // dynamic array of texts

// ---------------------------------------------------------------- memory

// Starts the DS COMMON block: mcdir directory slots, the word sizes (4, 4, 8), check level
// 1..5, the unit for a failed dump write, the dump unit, and the size in words (0 or less:
// 2,097,152; never more than that). Wrong word sizes, mcdir < 1 or a block too small for its
// control table are fatal.
void DSINIT(std::int32_t mcdir, std::int32_t nbyin, std::int32_t nbyre, std::int32_t nbydp,
            std::int32_t check_level, std::int32_t ieuni, std::int32_t iduni, std::int32_t size);

// Fix count, dirty state and use stamp of the frame holding the address's page: op is JPF,
// JPRT, JPRDT, JPDT or JPT. A page not in memory (check level >= 3) or another op is fatal.
void DSPAGE(std::int32_t op, std::int32_t address);

// Version record of the DS engine.
void VERSION_11(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);

// ---------------------------------------------------------------- error reporting

// Reports DS error code iercod of routine subnam with the values ivals[0..] for its "$"
// fields and text (a file or parameter name; " " otherwise). Returns for the information and
// description classes; the programming and internal classes write the dump, close every
// DIRECTORY and DATABASE file, print a walkback and stop with exit code 1. For a code not in
// the table ivals[0] receives the code.
void DSERRO(std::int32_t iercod, std::string_view subnam, std::int32_t nval, std::int32_t* ivals,
            std::string_view text);

// ---------------------------------------------------------------- DATABASE file

// Opens a DATABASE file on unit dbuni: JNEW creates it with mxdir directory entries, JSCR
// creates a scratch file, JOLD opens an existing one (mxdir returned). An existing file is
// checked before use and refused (reported, status < 0) when damaged; one that was not closed
// properly is reported (-19), its record count recovered, and opened (status 0). A file that
// another open already holds is refused.
void DSDBFO(std::int32_t dbuni, std::int32_t mode, std::string_view file_name, std::int32_t& mxdir,
            std::int32_t& status);

// Saves and closes. close_status 0: every directory and file; 1: save and close the
// directories of dbuni and close the file; 2: save them, keep everything open; 3: close them
// without saving and close the file; 5: close them, delete their entries, delete the file.
// A file is counted as closed in its header only when every save of its directories succeeded.
// status: 0, or the first failure.
void DSDBFS(std::int32_t dbuni, std::int32_t close_status, std::int32_t& status);

// ---------------------------------------------------------------- directories

// Opens directory iddir of the file on dbuni (0: a directory in memory only) and makes it
// current. JNEWRW creates it: name (80 characters), mxtab, mxfld and msdir are inputs,
// defaults applied and returned (48, 144, 16,777,216; msdir rounded up to whole pages).
// JOLDRW / JOLDR open an existing one and return them. kind is JCOMON or JPARAM.
void DSDIRO(std::int32_t dbuni, std::int32_t iddir, std::int32_t mode, std::int32_t xxuni,
            std::int32_t kind, std::string& name, std::int32_t& mxtab, std::int32_t& mxfld,
            std::int32_t& msdir, std::int32_t& status);

// Ends the description phase of the directory; -60 (directory closed unsaved) when table or
// field description errors were counted.
void DSDIRU(std::int32_t dbuni, std::int32_t iddir, std::int32_t use_status, std::string_view text,
            std::int32_t& status);

// Saves and/or closes one directory: close_status 0 or 1 save and close, 2 save, 3 close,
// 5 close and delete its entry. A directory without a file takes only 3 and 5. A failed save
// leaves the directory open and its earlier saved state on the file, and returns the failure.
void DSDIRS(std::int32_t& dbuni, std::int32_t& iddir, std::int32_t close_status,
            std::int32_t& status);

// The current directory's unit and number, (0, 0) when none is current.
void DSDIRQ(std::int32_t& dbuni, std::int32_t& iddir);

// A count that moves with every change to the engine's memory that could alter what a read
// returns: stored values, new and deleted RECORDs, pages brought in or given up, directories
// opened or closed, the block laid out again. A reader may keep what it read from a RECORD
// while the count (and the current unit and directory) stay as they were.
std::uint64_t DsChangeCount();
// What a reader of several directories read, so that it can tell later whether any of it may
// have changed: the directories made current between DsWatchBegin and DsWatchEnd (and those
// whose RECORDs it noted with DsNoteRead), the directory current at DsWatchBegin, and the
// change count at DsWatchEnd. Watches nest: an inner one's directories count for the outer.
struct DsReadMark {
    std::uint64_t at = 0;
    std::uint64_t slots = 0;     // one bit a directory slot; the last bit stands for all above
    std::int32_t current = 0;    // the slot current at the start
};
void DsWatchBegin();
DsReadMark DsWatchEnd();
// True when, since the mark, a store, an open or close, a roll-back or a new layout may have
// changed a directory the reader read, or another directory is current than at its start (what
// the same reading would read now may differ). A store into any other directory leaves it false.
bool DsChangedSince(const DsReadMark& mark);
// A part of a directory set aside by its owner: stores while it is on count as changes to the
// part (one bit of a read mark of its own), not to the directory, and a watching reader that
// turns it on, or takes what it read of it from a copy of its own (DsNoteAsideRead), reads it.
// The settings store, whose tables share a directory with the libraries of objects, is the
// part: its frequent stores leave a reader of the libraries' objects as it was. Returns whether
// it was on.
bool DsSetAside(bool on);
void DsNoteAsideRead();
// Failed writes to a DATABASE file or its journal since the start (a full disk, say). A command
// during which the count moves has lost work: the file keeps what its last save holds.
std::uint64_t DsWriteFailures();
// Allocations refused since the start because a directory had reached its maximum size (its
// msdir): a command during which the count moves found its data set full.
std::uint64_t DsDirectoryFullCount();
// The current directory's words in use (deleted areas not counted) and its maximum size;
// false (both 0) when no directory is current.
bool DsDirectoryRoom(std::int64_t& used, std::int64_t& size);

// True when memory holds changes that the DATABASE file open on dbuni does not hold as its
// last save: a directory of it with a changed page or control area, a directory created or
// deleted, or a record of the file written or added since its last commit.
bool DsUnsaved(std::int32_t dbuni);
// Saves the file on dbuni as DSDBFS(dbuni, 2) does, one commit for the whole file, but
// rewrites only the directories that changed since their last save. Nothing to save: status 0
// and nothing written. status 0 or the first failure's (the file then keeps its last save).
void DsSaveChanged(std::int32_t dbuni, std::int32_t& status);

// Makes the open directory (dbuni, iddir) current; (0, 0) leaves the current one unchanged.
void DSDIRC(std::int32_t dbuni, std::int32_t iddir, std::int32_t& status);

// True when the directory (dbuni, iddir) is open. Reports nothing: callers that keep a
// directory's number across commands ask before they switch to it.
bool DsDirectoryIsOpen(std::int32_t dbuni, std::int32_t iddir);

// True when the DATABASE file open on dbuni holds directory iddir (it was saved there at least
// once). Reports nothing: a caller asks before it opens a directory that a file may lack.
bool DsDirectoryOnFile(std::int32_t dbuni, std::int32_t iddir);

// ---------------------------------------------------------------- tables and fields

// Defines (new name) or verifies (stored name) a TABLE of the current directory and makes it
// the current TABLE. idtab 0 in a JCOMON directory: the slot is chosen and returned. inist
// JINIT clears new RECORDs, JNONE leaves them. Differences and bad values are reported as
// description errors and counted for DSDIRU.
void DSTAB(std::int32_t& idtab, std::string_view nmtab, std::int32_t inist, std::string_view txtab);

// Defines or verifies a FIELD of the current TABLE: kind, key sub-table (KEY and dynamic
// kinds: iktab 0 lets DS choose it and returns it), block length of its index, array length,
// string length, description. Parameters that do not apply are JNONE.
void DSFLD(std::int32_t& idfld, std::string_view nmfld, std::int32_t kdfld, std::int32_t& iktab,
           std::int32_t lblck, std::int32_t lafld, std::int32_t lsfld, std::string_view txfld);

// Declares a dynamic-array FIELD: a JIARF FIELD of 6 words holding its descriptor, with the
// dynamic kind recorded for the FIELD id.
void DEDYFD(std::int32_t& idfld, std::string_view nmfld, std::int32_t dynamic_kind,
            std::string_view txfld);

// The value of a symbolic code by name (case counts, trailing blanks ignored); 0 when unknown.
void DSJCOD(std::string_view name, std::int32_t& value);

// DS version, bytes of integer, real and double, longest character key, pages of the memory
// (at least 512), page length.
void DSPARQ(std::int32_t& version, std::int32_t& nbyin, std::int32_t& nbyre, std::int32_t& nbydp,
            std::int32_t& mxcky, std::int32_t& pages, std::int32_t& page_length);

// ---------------------------------------------------------------- records

// A new RECORD at the end of the TABLE's chain (fixed-length TABLE). status 0, or an
// allocation status (-9 directory full, -10 no frames, -12 no disc space) with iarec -1.
void DSRECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status);

// A new RECORD of a variable-length TABLE: aidfld lists its nvfld variable-length FIELDs in
// the order their data follow the fixed part, aszfld their declared lengths.
void DSRECV(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
            const std::int32_t* aidfld, std::int32_t& iarec, std::int32_t& status);

// Deletes the RECORD (and its entries in the TABLE's key indexes).
void DSRECD(std::int32_t idtab, std::int32_t iarec);

// Number of RECORDs of the TABLE.
void DSNREC(std::int32_t idtab, std::int32_t& n);

// Next (JALLNX) or previous (JALLPV) RECORD in creation order; from -1 the first / last;
// -1 past the end.
void DSADAD(std::int32_t idtab, std::int32_t jdirct, std::int32_t& iarec);

// True when iarec is a live RECORD (of idtab when idtab > 0). Reports nothing.
bool DSADCK(std::int32_t iarec, std::int32_t idtab);

// Declared and used array length, declared and used string length of a FIELD of a RECORD;
// JNONE where a length does not apply.
void DSFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& declared_array,
            std::int32_t& used_array, std::int32_t& declared_string, std::int32_t& used_string);

// Calls routine(operation, idtab, iarec, status) with operation 1 before the first RECORD, 2
// for each RECORD (in creation order when idfld is JNONE, else in the order of that KEY field's
// index jksign), 3 after the last; the routine stops the walk by setting status -1, which is
// then returned.
using DsEachRoutine = void (*)(std::int32_t operation, std::int32_t idtab, std::int32_t iarec,
                               std::int32_t& status);
void DSEACH(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t jdirct,
            DsEachRoutine routine, std::int32_t& status);

// ---------------------------------------------------------------- key search

// The first RECORD in key order whose key equals the text (JCKEY field) / the value (JIKEY or
// JAKEY field) / the first LAFLD elements of the array (array KEY field, index jksign: JFORWD
// or JREVER for the two-index kinds, JNONE otherwise; nw elements supplied). When none
// matches, iarec is -1 and ixkey the position where the key would be inserted.
void DSFNDC(std::int32_t idtab, std::int32_t idfld, std::string_view key, std::int32_t& ixkey,
            std::int32_t& iarec);
void DSFNDI(std::int32_t idtab, std::int32_t idfld, std::int32_t key, std::int32_t& ixkey,
            std::int32_t& iarec);
void DSKIA1(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, const std::int32_t* key,
            std::int32_t nw, std::int32_t& ixkey, std::int32_t& iarec);

// The RECORD at position ixkey (1..NOREC) of the KEY field's index jksign.
void DSADIX(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t ixkey,
            std::int32_t& iarec);

// ---------------------------------------------------------------- record access

// The 73 record access entries move one to six FIELD values of one RECORD. Every entry takes
// the operation jxxx (JPUT stores the caller's values; any other value reads them back), the
// TABLE id and the RECORD address, then for each field position its FIELD id (JNONE skips the
// position untouched) followed by the value arguments of the position's value group:
//   I   integer scalar   std::int32_t& value
//   IA  integer array    std::int32_t* values, std::int32_t declared, std::int32_t& used
//   R   real scalar      float& value
//   RA  real array       float* values, std::int32_t declared, std::int32_t& used
//   D   double scalar    double& value
//   DA  double array     double* values, std::int32_t declared, std::int32_t& used
//   T   text             std::string& text (its size is its length), std::int32_t& count
//   TA  text array       std::string* texts (all of one length), std::int32_t declared,
//                        std::int32_t& used, std::int32_t& count
// JPUT stores the first min(used, declared) elements of an array (a KEY array: its LAFLD
// elements, refused when declared is shorter), the first count characters of a text (the
// field's later characters stay), the first count characters of each of the first
// min(used, declared) texts. JGET returns at most declared elements or texts and sets used to
// the stored count and count to the stored length. A changed KEY value moves its index entry.
// The entries have no status: every failure is a fatal DS error of "DSXXXX".
#define QDSX_ARGS_I(n) std::int32_t idfld##n, std::int32_t& v##n
#define QDSX_ARGS_IA(n) std::int32_t idfld##n, std::int32_t* v##n, std::int32_t d##n, std::int32_t& u##n
#define QDSX_ARGS_R(n) std::int32_t idfld##n, float& v##n
#define QDSX_ARGS_RA(n) std::int32_t idfld##n, float* v##n, std::int32_t d##n, std::int32_t& u##n
#define QDSX_ARGS_D(n) std::int32_t idfld##n, double& v##n
#define QDSX_ARGS_DA(n) std::int32_t idfld##n, double* v##n, std::int32_t d##n, std::int32_t& u##n
#define QDSX_ARGS_T(n) std::int32_t idfld##n, std::string& v##n, std::int32_t& k##n
#define QDSX_ARGS_TA(n) \
    std::int32_t idfld##n, std::string* v##n, std::int32_t d##n, std::int32_t& u##n, std::int32_t& k##n

#define QDSX_CAT(a, b) QDSX_CAT_(a, b)
#define QDSX_CAT_(a, b) a##b
#define QDSX_LIST1(M, a) M(a, 1)
#define QDSX_LIST2(M, a, b) M(a, 1), M(b, 2)
#define QDSX_LIST3(M, a, b, c) M(a, 1), M(b, 2), M(c, 3)
#define QDSX_LIST4(M, a, b, c, d) M(a, 1), M(b, 2), M(c, 3), M(d, 4)
#define QDSX_LIST5(M, a, b, c, d, e) M(a, 1), M(b, 2), M(c, 3), M(d, 4), M(e, 5)
#define QDSX_LIST6(M, a, b, c, d, e, f) M(a, 1), M(b, 2), M(c, 3), M(d, 4), M(e, 5), M(f, 6)
#define QDSX_PARAM(g, n) QDSX_ARGS_##g(n)
#define QDSX_PARAMS(n, ...) \
    std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, \
        QDSX_CAT(QDSX_LIST, n)(QDSX_PARAM, __VA_ARGS__)

// The entries: name, entry number, number of fields, value group of each field.
#define QDSX_ENTRIES(X)                                                                          \
    X(DSXI1, 1, 1, I) X(DSXI2, 2, 2, I, I) X(DSXI3, 3, 3, I, I, I) X(DSXI4, 4, 4, I, I, I, I)    \
    X(DSXI5, 5, 5, I, I, I, I, I) X(DSXI6, 6, 6, I, I, I, I, I, I)                              \
    X(DSXIA1, 7, 1, IA) X(DSXIA2, 8, 2, IA, IA) X(DSXIA3, 9, 3, IA, IA, IA)                     \
    X(DSXIA4, 10, 4, IA, IA, IA, IA) X(DSXIA5, 11, 5, IA, IA, IA, IA, IA)                       \
    X(DSXIA6, 12, 6, IA, IA, IA, IA, IA, IA)                                                    \
    X(DSXR1, 13, 1, R) X(DSXR2, 14, 2, R, R) X(DSXR3, 15, 3, R, R, R)                           \
    X(DSXR4, 16, 4, R, R, R, R) X(DSXR5, 17, 5, R, R, R, R, R) X(DSXR6, 18, 6, R, R, R, R, R, R) \
    X(DSXRA1, 19, 1, RA) X(DSXRA2, 20, 2, RA, RA) X(DSXRA3, 21, 3, RA, RA, RA)                  \
    X(DSXRA4, 22, 4, RA, RA, RA, RA) X(DSXRA5, 23, 5, RA, RA, RA, RA, RA)                       \
    X(DSXRA6, 24, 6, RA, RA, RA, RA, RA, RA)                                                    \
    X(DSXC1, 25, 1, T) X(DSXC2, 26, 2, T, T) X(DSXC3, 27, 3, T, T, T)                           \
    X(DSXC4, 28, 4, T, T, T, T) X(DSXC5, 29, 5, T, T, T, T, T) X(DSXC6, 30, 6, T, T, T, T, T, T) \
    X(DSXCA1, 31, 1, TA) X(DSXCA2, 32, 2, TA, TA) X(DSXCA3, 33, 3, TA, TA, TA)                  \
    X(DSXCA4, 34, 4, TA, TA, TA, TA) X(DSXCA5, 35, 5, TA, TA, TA, TA, TA)                       \
    X(DSXCA6, 36, 6, TA, TA, TA, TA, TA, TA)                                                    \
    X(DSXD1, 37, 1, D) X(DSXD2, 38, 2, D, D) X(DSXD3, 39, 3, D, D, D)                           \
    X(DSXD4, 40, 4, D, D, D, D) X(DSXD5, 41, 5, D, D, D, D, D) X(DSXD6, 42, 6, D, D, D, D, D, D) \
    X(DSXDA1, 43, 1, DA) X(DSXDA2, 44, 2, DA, DA) X(DSXDA3, 45, 3, DA, DA, DA)                  \
    X(DSXDA4, 46, 4, DA, DA, DA, DA) X(DSXDA5, 47, 5, DA, DA, DA, DA, DA)                       \
    X(DSXDA6, 48, 6, DA, DA, DA, DA, DA, DA)                                                    \
    X(DSXM49, 49, 4, I, I, I, IA) X(DSXM50, 50, 6, I, I, I, R, R, R)                            \
    X(DSXM51, 51, 4, I, I, I, RA) X(DSXM52, 52, 5, I, I, I, T, T)                               \
    X(DSXM53, 53, 4, IA, R, R, R) X(DSXM54, 54, 2, IA, RA) X(DSXM55, 55, 3, IA, T, T)           \
    X(DSXM56, 56, 4, R, R, R, RA) X(DSXM57, 57, 5, R, R, R, T, T) X(DSXM58, 58, 3, RA, T, T)    \
    X(DSXM59, 59, 4, I, I, IA, R) X(DSXM60, 60, 4, I, I, IA, RA) X(DSXM61, 61, 4, I, I, IA, T)  \
    X(DSXM62, 62, 4, I, I, R, RA) X(DSXM63, 63, 4, I, I, R, T) X(DSXM64, 64, 4, I, I, RA, T)    \
    X(DSXM65, 65, 3, IA, R, RA) X(DSXM66, 66, 3, IA, R, T) X(DSXM67, 67, 3, IA, RA, T)          \
    X(DSXM68, 68, 3, R, RA, T) X(DSXM69, 69, 4, I, IA, R, RA) X(DSXM70, 70, 4, I, IA, R, T)     \
    X(DSXM71, 71, 4, I, IA, RA, T) X(DSXM72, 72, 4, I, R, RA, T) X(DSXM73, 73, 4, IA, R, RA, T)

#define QDSX_DECLARE(name, e, n, ...) void name(QDSX_PARAMS(n, __VA_ARGS__));
QDSX_ENTRIES(QDSX_DECLARE)
#undef QDSX_DECLARE

// ---------------------------------------------------------------- ID catalogue

// Declares the catalogue TABLE "ID" (FIELDs "ID.KEY" and "ID.TBL") as the first TABLE of the
// current directory; status 0.
void DEDIDT(std::int32_t& status);
// Enters every TABLE and FIELD of the current directory not yet in the catalogue; status 0,
// or -1 when a RECORD could not be created (the names entered before stay).
void DEDCID(std::int32_t& status);
// Resolves a "TAB.FLD" (or TABLE) name through the catalogue: status 0 with (IDTAB, IDFLD,
// dynamic kind), (IDTAB, -1, 0) for a TABLE; status -1 and the outputs untouched when the name
// is not there. Only the first 16 characters count; case counts.
void DSFLID(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kdfld,
            std::int32_t& status);
// A new RECORD of a fixed-length (DSNEWF) or variable-length (DSNEWV) TABLE with the
// descriptor of every dynamic-array FIELD initialised; status that of DSRECN / DSRECV.
void DSNEWF(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status);
void DSNEWV(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
            const std::int32_t* aidfld, std::int32_t& iarec, std::int32_t& status);
// Releases the dynamic arrays of the RECORD, then deletes it.
void DSDELR(std::int32_t idtab, std::int32_t iarec);
// The first catalogue RECORD that describes a FIELD of the TABLE; -1 when none.
void DEDIFT(std::int32_t idtab, std::int32_t& iarec);
// The first RECORD in key order whose KEY field (named "TAB.FLD") holds the key: mode 1 the
// integer ikey[0], 0 or less the text, 2 or more the array ikey[0..mode-1] in the index the
// text names ("FORWARD", "REVERSE"; anything else none). status 0 found, 1 not found, 2 name
// unknown; the result is -1 unless found.
std::int32_t DSRFND(std::string_view name, std::int32_t mode, const std::int32_t* ikey,
                    std::string_view text, std::int32_t& status);

// ---------------------------------------------------------------- dynamic-array fields

// Declares the TABLE "VAR" that holds the values of dynamic arrays, and clears the table of
// dynamic kinds; status 0. More than 576 FIELD slots in the directory stops the program.
void DEDYDF(std::int32_t& status);
// Writes the empty descriptor of dynamic-array FIELD idfld (kind JIARD, JRARD, JDARD, JCARD)
// of the RECORD.
void DEDYIF(std::int32_t idtab, std::int32_t idfld, std::int32_t iarec, std::int32_t kind);
// Transfer n values from position ipos (from 1) of an integer (DEDYIA), real (DEDYAR) or text
// (DEDYAC, texts of one length) dynamic array: JPUT writes over stored values (on an empty
// array: appends from ipos 1), JGET reads (ipos 0: all values; n 0: to the end; n returns the
// number delivered), JAPP appends, 5 replaces everything. Failures are messages of severity 2
// that end the call with nothing more done.
void DEDYIA(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, std::int32_t* values);
void DEDYAR(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, float* values);
void DEDYAC(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, std::string* texts);
// Number of values of a dynamic-array FIELD.
void DSDYLN(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& count);
// The lengths of DSFLDL; for a dynamic-array FIELD the number of values as declared and used
// length (0 and -1 while empty).
void DSFLEN(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& declared_array,
            std::int32_t& used_array, std::int32_t& declared_string, std::int32_t& used_string);
// Deletes the values of a dynamic-array FIELD and empties its descriptor.
void DEDYRL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld);

// ---------------------------------------------------------------- dump

// Writes the DS dump: iduni > 0 opens the file "dsdump.dmp" on that unit and closes it after,
// 0 or less writes on the open unit |iduni|; isect 0 or less writes the whole dump, 1 to 8
// that section only (2 to 8 need a current directory).
void DSDUMP(std::int32_t& iduni, std::int32_t& isect);

}  // namespace quillane
