// interface_file/library/library.h: the records layer of the interface-file library: file slots
// and library control, data groups and their directory, key-indexed access, record output and
// input in the three storage modes (direct access "OMBRIX", "FORMATTED", "UNFORMATTED"),
// pointer tables, results-set selection, release of a data group and record pieces.
//
// Every entry returns a status: 0 done, 7301..7399 a condition the caller handles, negative a
// failure (written to the library's print unit with the routine's error line). ObStatusText
// gives the message of a code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- file slots and control

// Opens MD-file IFIL on directory + name + extension with STATUS ("OLD", "NEW", "READ",
// "SCRATCH", ...). Out: "RESULTS" (an old file attached as input), "ERROR", or the status the
// open left ("EMPTY" ...). Other statuses attach the file as output.
void OPEN73(std::int32_t ifil, std::string_view directory, std::string_view name,
            std::string_view extension, std::string& status);
// Attaches, selects or detaches the current input and output files. Modes "OMBRIX",
// "FORMATTED", "UNFORMATTED", "DEFAULT" (that side unchanged), "CURRENT" (the side's file is
// returned), any other word frees that side; a negative file detaches it.
// STATUS: 0, 7341 (the MD-file holds no results), 7399 (no free slot).
void OBCDIR(std::int32_t& input_file, std::string_view input_mode, std::int32_t& output_file,
            std::string_view output_mode, std::int32_t print_level, std::int32_t& status);
// Closes the library: releases the directory, closes the direct-access files and the formatted
// units. END_FLAG negative ends the program afterwards. STATUS: 0, -7311, -7349.
void CLOS73(std::int32_t end_flag, std::int32_t& status);
// The message of an OMBRIX status code ("" for a code without one).
std::string_view ObStatusText(std::int32_t code);

// ---------------------------------------------------------------- data groups

// Finds data group IDGR for the current input file, then for the current output file.
// STATUS: 0 (IND > 0), 7309 (a predefined group without an entry; NREF and IREC from the table),
// 7331 (no data group). The precision of the group found is left in ObLastPrecision().
void FDGR73(std::string_view idgr, std::int32_t& ind, std::int32_t& nref, std::int32_t& irec,
            std::int32_t& status);
std::int32_t ObLastPrecision();
// The code word of a predefined data group: true when NAME is one of the 200 table positions.
bool ObPredefinedCode(std::string_view name, std::int64_t& code);

// ---------------------------------------------------------------- key-indexed access

// The record of IDGR at the reference values IREF(1..NIREF) of the current input file.
// DATA(1) is the record length; NDATA words returned (at most MAXDATA; 7304 when cut).
void GRES73(std::string_view idgr, std::int32_t& ndata, const std::int32_t* iref,
            std::int32_t niref, float* data, std::int32_t maxdata, std::int32_t& status);
// The text of a text data group: name lines into TEXTA (at most one), description lines into
// TEXTB (at most MAXB); each string's size on entry is its item length.
void GTXT73(std::string_view idgr, const std::int32_t* iref, std::int32_t niref,
            std::span<std::string> texta, std::int32_t& na, std::int32_t maxb,
            std::span<std::string> textb, std::int32_t& nb, std::int32_t& status);
// Number of records of IDGR and the extents of its reference values (NDIM holds 3 values).
void GNRC73(std::string_view idgr, std::int32_t& nrecs, std::int32_t* ndim, std::int32_t& nref,
            std::int32_t& status);
// Rewinds the walk of IDGR; IPOS not 0 also sets the walk order (1 or 2; 3 for three references).
void OBRWND(std::string_view idgr, std::int32_t ipos, std::int32_t& status);

// ---------------------------------------------------------------- records

// Writes the record A(1..NW) of IDGR to the current output file. NDIM: the words A holds
// (lowered when a sequential record is cut).
void PRES73(std::string_view idgr, std::int32_t nw, float* a, std::int32_t& ndim,
            std::int32_t& status);
// Reads the next record: of data group IDGR on a direct-access file; the next record of the
// file on a sequential one, whose name is returned in IDGR (8 characters).
void GREC73(std::string& idgr, std::int32_t& nw, float* a, std::int32_t& ndim,
            std::int32_t& status);
// Makes results set IREF (0: the first; returned) of the current input file the current one.
void CSEL73(std::int32_t& iref, std::int32_t& status);

// ---------------------------------------------------------------- pointer tables

// Declares IDGR on the current output file with the largest reference values ITAB(1..NREF)
// (a size below 1: a temporary table) and the code NTAB (precision*100 + type*10 + NREF).
// STATUS: 0 new, 7310 existed, 7333 shrinking ignored, or a failure.
void PTAB73(std::string_view idgr, const std::int32_t* itab, std::int32_t ntab,
            std::int32_t& status);
// Completes the temporary pointer table of IDGR. STATUS: 0, 7307 (a duplicate record left
// out), or a failure.
void PTCL73(std::string_view idgr, std::int32_t& status);
// Releases every record of IDGR, its pointer table and its directory entry.
// STATUS: 0, 7306 (some slot held no record), 7309 (nothing released), or a failure.
void DTAB73(std::string_view idgr, std::int32_t& status);

// ---------------------------------------------------------------- record pieces

// Puts NREC words of A as words IPREC.. of the record of IDGR at IREF, whose size must be NWR.
void PREM73(std::string_view idgr, std::int32_t nwr, const std::int32_t* iref, std::int32_t niref,
            std::int32_t iprec, const float* a, std::int32_t& nrec, std::int32_t& status);
// Gets up to MAXREC words of the record of IDGR at IREF from word IPREC on.
void GREM73(std::string_view idgr, std::int32_t& nrec, const std::int32_t* iref,
            std::int32_t niref, std::int32_t iprec, float* a, std::int32_t& maxrec,
            std::int32_t& status);

// Back to the state of program start (slots, directory, scratch areas); for tests.
void ObLibraryResetForTests();

}  // namespace quillane
