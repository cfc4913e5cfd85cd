// database/ds/ds.h: the DS engine as the application sees it: start-up of the paged memory,
// the error reporter, the DATABASE file (model file) and its DIRECTORYs.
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
inline constexpr std::int32_t JSIZIA = 2097152;  // words of the DS COMMON block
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

// Symbolic codes used by the memory, file and directory routines.
inline constexpr std::int32_t JNOADR = -1;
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

// Makes the open directory (dbuni, iddir) current; (0, 0) leaves the current one unchanged.
void DSDIRC(std::int32_t dbuni, std::int32_t iddir, std::int32_t& status);

// ---------------------------------------------------------------- dump

// Writes the DS dump on unit iduni (> 0: the file dsdump.dmp opened on that unit), section
// isect (0 or less: all).
void DSDUMP(std::int32_t& iduni, std::int32_t& isect);

}  // namespace quillane
