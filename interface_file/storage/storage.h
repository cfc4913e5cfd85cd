// interface_file/storage/storage.h: the storage system of the interface-file library (its
// messages call it DHS): control parameters, catalogued files and sector transfers, the page
// buffers, the CD-arrays, MD-files with their headers and allocation accounts, and the word
// movers that the record routines call. All words are 64-bit; "single words" are 32-bit.
//
// Every storage routine shares the error flag IERR (read and set through IDHS00): a routine
// that finds it negative does nothing, a failure sets it negative, so the first failure of a
// chain of calls reaches the caller. Messages go to the print unit IW.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- control parameters, messages

// Sets (IOP 1) or gets (IOP 2) the control parameter named CPAR; logical switches as 1/0.
void IDHS00(std::string_view cpar, std::int64_t& ipar, std::int64_t iop);
// Shorthands for the two most used parameters.
std::int64_t DhsError();
void DhsSetError(std::int64_t value);
// One note on the print unit: " ROUTINE CMSG00 CALLED:" and " " + text.
void CMSG00(std::string_view text);
// One line into the library's message log "OMBRIX.MLG" (date and time before it); onto the
// print unit when the log cannot be opened.
void OBMLOG(std::string_view line);
// The print-line writer of the print output; a hook until the page engine is linked in
// (nullptr: standard output).
using DhsLineWriter = void (*)(std::string_view line);
void DhsSetLineWriter(DhsLineWriter writer);
// Every failure path of the storage system passes through here last; does nothing.
void ERRHOK();
// Back to the state of program start (closes every file); for tests.
void DhsResetForTests();
// Removes the scratch folders (quillane-<user>-XXXXXX under $TMPDIR, else /tmp) of this user
// whose process has ended (a killed session's); a running process's folder is never touched.
// The toolkit's start calls it.
void DhsSweepScratchFolders();
// Makes the memory requests of the extended buffer area fail (true) or work; for tests.
void DhsFailMemoryForTests(bool fail);

// ---------------------------------------------------------------- catalogued files

// Catalogues a file under I/O index INDU (see the file-layer notes in files.cpp).
// ISTAT 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ; IORG 1 sequential, 2 direct access.
std::int64_t ICAT00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iuinp,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg);
// Sector transfers: INDU > 0 writes (IOUT00) / reads (IINP00); returns words moved or a status.
std::int64_t IOUT00(std::int64_t indu, std::int64_t nw, void* data, std::int64_t iadr,
                    std::int64_t indx);
std::int64_t IINP00(std::int64_t indu, std::int64_t nw, void* data, std::int64_t iadr,
                    std::int64_t indx);
std::int64_t ICNT00(std::int64_t indx);
std::int64_t IWAT00(std::int64_t indx);
std::int64_t ICHK00(std::int64_t indu, std::int64_t indx);
std::int64_t ICLS00(std::int64_t indu, std::int64_t length);
std::int64_t ICMT00(std::int64_t indu);
std::int64_t ILEN00(std::int64_t indu);
std::int64_t ITPO00(std::int64_t indu, std::int64_t* data);
std::int64_t ITPI00(std::int64_t indu, std::int64_t* data);
std::int64_t ITPR00(std::int64_t indu);
std::int64_t ITPB00(std::int64_t indu);
std::int64_t IDRW00(std::int64_t op, std::int64_t unit, std::int64_t record, std::int64_t* data,
                    std::int64_t nw);
// Moves an existing file aside to its name + ".bak" before a NEW open; 0 or -205.
std::int64_t DAOP00(std::string_view cname, std::int64_t istat);

// ---------------------------------------------------------------- start-up

// Opens the storage system (arrays of NSF, NMDF, 2, NMDF, NSF values).
void OPEN00(std::int64_t ncda, std::int64_t nmdf, std::int64_t nsf, std::int64_t& nwr,
            const std::int64_t* mnwsr, const std::int64_t* mnws, const std::int64_t* mcdfu,
            const std::int64_t* mmdfu, const std::int64_t* msfu);
// The precision tag "OMBRIX <version>/<date>/DP" (30 characters, blank-padded).
void DHSTAG(std::string& tag);

// ---------------------------------------------------------------- page buffers

std::int64_t IBTS02(std::int64_t p, std::int64_t w, std::int64_t reserved, std::int64_t& q);
std::int64_t IBGT02(std::int64_t p, std::int64_t page, std::int64_t reserved, std::int64_t& k);
std::int64_t IBRD02(std::int64_t p, std::int64_t nw, std::int64_t* data, std::int64_t& ip);
std::int64_t IBWT02(std::int64_t p, std::int64_t nw, const std::int64_t* data, std::int64_t& ip);
// Writes every modified buffer back and empties the pool.
void CLOS02();
// Checks the hashing table and the buffer rings; prints their statistics.
void HCHK02();
// Counts a storage operation and writes trace lines as the print switches ask.
void ITRC00(std::int64_t n);

// ---------------------------------------------------------------- CD-arrays

std::int64_t IWRB01(std::int64_t ia, std::int64_t jj, std::int64_t indi);
void NCDR01(std::int64_t ia, std::int64_t& ip, std::int64_t nw, std::int64_t* words);
void NCDW01(std::int64_t ia, std::int64_t& ip, std::int64_t nw, const std::int64_t* words);
std::int64_t ICDR00(std::int64_t ia, std::int64_t ip);
void CDAC01(std::int64_t iarr, std::int64_t& ip, std::int64_t nw, std::int64_t icd);
std::int64_t IACD03(std::int64_t iarr, std::int64_t nw);
void RECD03(std::int64_t iarr, std::int64_t ip, std::int64_t nw);
std::int64_t CDRM03(std::int64_t iarr, std::int64_t ip);

// ---------------------------------------------------------------- MD-files

// Opens MD-file IFILE on the path with the status word (in/out, blank-padded to its size).
void MAOP02(std::int64_t ifile, std::int64_t& nws, std::int64_t iu, std::string& path,
            std::string& status);
// Reserves MD-file EXT_FILE (not open), on I/O unit UNIT, as the extension file of MD-file
// IFILE: when the header of IFILE names an extension, MAOP02 opens it on that packet. A close
// leaves the pair reserved again. False (nothing changed) for bad numbers or an open EXT_FILE.
bool DhsReserveExtension(std::int64_t ifile, std::int64_t ext_file, std::int64_t unit);
// Closes MD-file IFILE (0: all of them); the outcome is left in IERR.
void MACL02(std::int64_t ifile);
// Reverses the text units 2..n of a text item read from a file of the other byte order; n is
// the item's unit count (its low byte), which must not exceed ROOM, the units read into ITEM.
// Returns n (0 on a native file), or -204 with nothing changed when n lies outside 1..ROOM.
std::int64_t SWTX02(std::int64_t ifile, std::int32_t* item, std::int64_t room);
// Byte-order flag of an MD-file: a non-zero value is stored, 0 asks.
std::int64_t IBYO00(std::int64_t value, std::int64_t ifile);

// ---------------------------------------------------------------- word movers

void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::int32_t* buffer);
void MARD02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, double* buffer);
void MARI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::int64_t* ival);
void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const std::int32_t* data);
void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const double* data);
void MAWI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const std::int64_t* data);
void MDCI02(std::int64_t ifile, std::int64_t& ip, std::int64_t nw, std::int64_t value);
std::int64_t MDIP02(std::int64_t ifile);
// Packs (mode 1) or unpacks (mode 2) a text item: word 1 = n * 256 + m, then 4 characters a word.
void TXTPAK(std::string& text, std::int64_t& n, std::int32_t* words, std::int64_t& m,
            std::int64_t mode);
// Restores the text items of a record of data group IDGR read from a swapped file. Returns 0,
// or -204 when an item's count runs past the NW words of the record (nothing more is changed).
std::int64_t TXTSWP(std::string_view idgr, std::int64_t ifile, std::int32_t* data, std::int64_t nw);
// Chunked allocation of the small single-precision records of a file: those of two-reference
// groups in a stream by their first reference value (IREF1), those of one-reference groups
// (IREF1 0) in a stream of their own; IFILE 0 finishes it.
void CHNK73(std::string_view idgr, std::int32_t iref1, std::int64_t nref, std::int64_t ifile,
            std::int64_t& iaddr, std::int64_t nw, std::int32_t& status);
// True when the single-word address IADDR of MD-file IFILE lies in a chunk of the chunked
// allocation in progress: such a record shares its sectors and is never released alone.
bool ChunkHolds(std::int64_t ifile, std::int64_t iaddr);

// ---------------------------------------------------------------- file-area allocation

std::int64_t IAMD03(std::int64_t& ifile, std::int64_t nw);
std::int64_t IAMS03(std::int64_t& ifile, std::int64_t nw);
std::int64_t IAMI03(std::int64_t& ifile, std::int64_t nw);
void REMD03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
void REMS03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
void REMI03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
std::int64_t NWSI02(std::int64_t ifile);
std::int64_t MDPR02(std::int64_t ifile);
void ALDU03(std::int64_t ifile);
void FRAD03(std::int64_t ifile, std::int64_t start, std::int64_t end);
void FRPR03(std::int64_t ifile);

// ---------------------------------------------------------------- pointer-table directory

// The library's directory of data groups (one for all file slots): entry b occupies the 18
// words from IND = 18 b - 17 of `words` (words[0] is unused); its 8-character name is
// names[b]. Word j of the entry at IND is words[IND + j - 1]: 1 IATAB, 2 IPTAB, 3 NWTAB,
// 4 NWALL, 5 IDSEQ, 6 IFTAB, 7 NRTAB, 8 IPSEQ, 10 header address, 13/14 keys 2/3 in use,
// 15/16 rooms of keys 2/3.
struct ObDirectory {
    std::int64_t count = 0;
    std::int64_t words[18 * 200 + 1] = {};
    std::string names[201];
    std::int64_t memo = 0;  // entry found last
};
ObDirectory& OBDIRS();
// What the directory lookup and the pointer-table header need of the file slots: the MD-file
// of the current output slot, its storage mode word, and the library's trace level.
void ObSetCurrentOutput(std::int64_t mdfile, std::string_view storage_mode);
void ObSetTraceLevel(std::int64_t level);
// The table of predefined data groups: true with the code word when the name is one of them.
using ObPredefinedLookup = bool (*)(std::string_view name, std::int64_t& code);
void ObSetPredefinedLookup(ObPredefinedLookup lookup);

// Finds data group IDGR for the current output file: status 0 (IND the entry), 7309 (a known
// group without an entry for this file) or 7331 (unknown); NREF and IREC from its code.
void LDGR73(std::string_view idgr, std::int64_t& ind, std::int64_t& nref, std::int64_t& irec,
            std::int64_t& status);
// Makes sure the pointer table of entry IND has a valid header on its MD-file: 0 or -73xx.
void PHED73(std::string_view idgr, std::int64_t ind, std::int64_t nref, std::int64_t& status);

}  // namespace quillane
