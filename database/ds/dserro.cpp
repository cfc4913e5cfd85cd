// database/ds/dserro.cpp: the DS error reporter DSERRO: the table of error codes with their
// classes and texts, the filling of "$" fields, and the fatal path (dump, close all,
// walkback, stop).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

// Special texts of the table.
constexpr const char* kText = "\x01T";       // the caller's TEXT
// Each marker begins with a control character, which the printable texts of the table do not, so
// the comparison of contents in DSERRO cannot take an ordinary text for a marker.
constexpr const char* kIoText = "\x01I";     // the I/O status text of IVALS(1)
constexpr const char* kReadText = "\x01E";   // code -13: empty file or I/O status text
constexpr const char* kIllegal = "\x01V";    // "Illegal value of " followed by TEXT

struct Code {
    std::int32_t code;
    int cls;
    int nlines;
    int nfields;
    std::vector<const char*> texts;
};

// The table is built on the first call and not changed afterwards, so the pointers Find hands out
// into it stay valid. The order of the entries does not matter to the search. A code without an
// entry, -5 for example, is reported by DSERRO as an illegal error number.
const std::vector<Code>& Codes() {
    static const std::vector<Code> table = {
        {-2, 5, 3, 0, {"Incorrect computed goto branching or", "other error which should not occur"}},
        {-3, 5, 2, 2, {"Addressing error  $$$$$$$$$$$$  $$$$$$$$$$$$"}},
        {-4, 5, 4, 4, {"Illegal value of parameter JNALLO = $$$$",
                       "JNALLO*JNBYIN is not divisible by JNBYRE and JNBYDP",
                       "JNBYIN = $$$$    JNBYRE = $$$$    JNBYDP = $$$$"}},
        {-6, 5, 3, 2, {"JLNPAG has to be dividable by JLNFRC", "JLNPAG = $$$$$$$$ and JLNFRC = $$$$$$$$"}},
        {-9, 1, 3, 2, {"Failed to ALLOCATE space", "Requested RECORD size = $$$$$$$$$$$$ would exceed",
                       "max. DIRECTORY size MSDIR = $$$$$$$$$$$$ integer words"}},
        {-10, 1, 3, 1, {"Failed to ALLOCATE space", "Insufficient contiguous FREE PAGES in DS COMMON block",
                        "Size of requested area = $$$$$$$$$$$$ integer words"}},
        {-11, 1, 3, 0, {"Failed to OPEN DATABASE file", kText, kIoText}},
        {-12, 1, 3, 0, {"Failed to ALLOCATE DISC SPACE for DATABASE file", kText, kIoText}},
        {-13, 1, 3, 0, {"Failed to READ from DATABASE file", kText, kReadText}},
        {-14, 1, 3, 0, {"Failed to WRITE to DATABASE file", kText, kIoText}},
        {-15, 1, 3, 0, {"Failed to CLOSE DATABASE file", kText, kIoText}},
        {-16, 1, 3, 0, {"Failed to OPEN DATABASE file", kText, "File is not a DATABASE file created by DS"}},
        {-17, 1, 4, 2, {"Failed to OPEN DATABASE file", kText, "DATABASE file has to be converted",
                        "DATABASE file version = $$$$$$  DS version = $$$$$$"}},
        {-18, 1, 6, 12, {"Failed to OPEN DATABASE file", kText, "Illegal parameter value in DATABASE file",
                         "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG",
                         "DATABASE:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$",
                         "Required:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$"}},
        {-19, 1, 5, 2, {"DATABASE file", kText, "has previously NOT BEEN CLOSED properly",
                        "DATABASE file may be incorrect or incomplete",
                        "No. times opened = $$$$$$ and closed = $$$$$$"}},
        {-21, 4, 3, 2, {"Number of bytes per INTEGER do not correspond",
                        "Initialization value = $$$$ and compiled value = $$$$"}},
        {-22, 4, 3, 2, {"Number of bytes per REAL do not correspond",
                        "Initialization value = $$$$ and compiled value = $$$$"}},
        {-23, 4, 3, 2, {"Number of bytes per DOUBLE PRECISION do not correspond",
                        "Initialization value = $$$$ and compiled value = $$$$"}},
        {-24, 4, 2, 1, {"MCDIR = $$$$$$$$ has to be positive"}},
        {-25, 4, 4, 3, {"MCDIR = $$$$$$$$ is too large", "Size of DS COMMON block control table = $$$$$$$$$$$$",
                        "would exceeds size of DS COMMON block = $$$$$$$$$$$$"}},
        {-26, 4, 2, 1, {"MXDIR = $$$$$$$$ has to be positive"}},
        {-27, 4, 2, 1, {"Illegal value of xxSTAT = $$$$"}},
        {-28, 4, 2, 1, {"DBUNI = $$$$$$$$ has to be positive"}},
        {-29, 4, 2, 1, {"DBUNI = $$$$$$$$ is already in use"}},
        {-30, 4, 2, 1, {"Illegal value of PARAM = $$$$"}},
        {-31, 2, 2, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
        {-32, 2, 2, 1, {"IDTAB = $$$$$$$$ has already been defined"}},
        {-33, 2, 2, 1, {"IDTAB = $$$$$$$$ is undefined"}},
        {-34, 2, 3, 2, {"Illegal value of INIST = $$$$$$$$", "IDTAB = $$$$$$$$"}},
        {-35, 2, 4, 3, {kIllegal, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDTAB = $$$$$$$$"}},
        {-36, 4, 2, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
        {-37, 4, 2, 1, {"IDTAB = $$$$$$$$ is undefined"}},
        {-38, 4, 2, 1, {"Illegal value of JSORT = $$$$$$$$"}},
        {-39, 4, 4, 3, {"Illegal value of MSDIR = $$$$$$$$$$$$", "is greater than 2**(8*JNBYIN-JNGBTS-1)",
                        "JNBYIN = $$$$    JNGBTS = $$$$"}},
        {-40, 4, 2, 2, {"Record $$$$$$$$$$ Page $$$$$$$$ is not available"}},
        {-41, 4, 2, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
        {-42, 4, 2, 1, {"IDFLD = $$$$$$$$ is undefined"}},
        {-44, 3, 2, 0, {"\"CALL DSTAB\" before \"CALL DSFLD\""}},
        {-45, 3, 3, 2, {"Illegal value of KDFLD = $$$$$$$$", "IDFLD = $$$$$$$$"}},
        {-46, 3, 3, 2, {"Illegal value of LBLCK = $$$$$$$$ < 2", "IDFLD = $$$$$$$$ is \"KEY\" or \"dynamic\" kind"}},
        {-47, 3, 3, 2, {"Illegal value of IKTAB = $$$$$$$$ =/ JNONE",
                        "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
        {-48, 3, 3, 2, {"Illegal value of LBLCK = $$$$$$$$ =/ JNONE",
                        "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
        {-49, 3, 3, 2, {"Illegal value of LAFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length array\" kind"}},
        {-50, 3, 3, 2, {"Illegal value of LAFLD = $$$$$$$$ =/ JNONE",
                        "IDFLD = $$$$$$$$ is not \"fixed length array\" kind"}},
        {-51, 3, 3, 3, {"LSFLD = $$$$$$$$ is out of range 1 to $$$$$$$$",
                        "IDFLD = $$$$$$$$ is \"character string KEY\" kind"}},
        {-52, 3, 3, 2, {"Illegal value of LSFLD = $$$$$$$$ < 1",
                        "IDFLD = $$$$$$$$ is \"fixed length character\" kind"}},
        {-53, 3, 3, 2, {"Illegal value of LSFLD = $$$$$$$$ =/ JNONE",
                        "IDFLD = $$$$$$$$ is not \"fixed length character\" kind"}},
        {-54, 3, 4, 3, {kIllegal, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDFLD = $$$$$$$$"}},
        {-55, 3, 2, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
        {-56, 3, 2, 1, {"IDFLD = $$$$$$$$ has already been defined"}},
        {-57, 3, 2, 1, {"IDFLD = $$$$$$$$ is undefined"}},
        {-59, 3, 3, 1, {"Variable length FIELD must be last in TABLE", "Detected at IDFLD = $$$$$$$$"}},
        {-60, 1, 2, 3, {"$$$$$$ TABLE and FIELD description errors detected",
                        "DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$ CLOSED"}},
        {-61, 4, 3, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
                        "DIRECTORY ALREADY defined on DATABASE file"}},
        {-62, 4, 3, 4, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
                        "IDDIR = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
        {-63, 4, 3, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
                        "DIRECTORY NOT defined on DATABASE file"}},
        {-64, 4, 3, 3, {"Creating DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
                        "Too many DIRECTORIES in COMMON maximum is $$$$$$$$"}},
        {-65, 4, 3, 1, {"No DIRECTORY to be processed", "on DATABASE file DBUNI = $$$$$$$$"}},
        {-66, 4, 3, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is already OPEN"}},
        {-67, 4, 3, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is NOT OPEN"}},
        {-69, 4, 2, 0, {"Sorry - DIRECTORY copying not implemented"}},
        {-71, 4, 3, 0, {"No current DIRECTORY", "Use \"CALL DSDIRO\" or \"CALL DSDIRC\" first"}},
        {-72, 4, 2, 1, {"IAREC = $$$$$$$$$$$$$$$$ is out of range"}},
        {-74, 4, 3, 2, {"Attempt to access deleted RECORD", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
        {-75, 4, 3, 2, {"No RECORD with this address", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
        {-76, 4, 3, 3, {"IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$ mismatch",
                        "RECORD at given address has IDTAB = $$$$$$$$"}},
        {-81, 4, 3, 1, {"Use \"CALL DSRECV\"", "IDTAB = $$$$$$$$ is \"variable length\" kind"}},
        {-82, 4, 3, 1, {"Use \"CALL DSRECN\"", "IDTAB = $$$$$$$$ is \"fixed length\" kind"}},
        {-83, 4, 2, 1, {"IDFLD = $$$$$$$$ is not \"variable length\" kind"}},
        {-84, 4, 2, 2, {"IDFLD = $$$$$$$$ does not belong to IDTAB = $$$$$$"}},
        {-85, 4, 3, 3, {"Illegal value of ASZFLD($$) = $$$$$$$$", "IDFLD = $$$$$$$$"}},
        {-86, 4, 2, 2, {"$$$$ is incorrect value of NVFLD - should be $$$$"}},
        {-87, 4, 3, 3, {"IDFLD = $$$$$$$$ is repeated", "in location $$ and $$ of AIDFLD array"}},
        {-89, 4, 2, 1, {"Illegal value of JDIRCT = $$$$$$$$"}},
        {-90, 4, 2, 1, {"Illegal value of JKSIGN = $$$$$$$$"}},
        {-91, 4, 3, 3, {"IXKEY = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDTAB = $$$$$$$$"}},
        {-92, 4, 2, 1, {"IDFLD = $$$$$$$$ is not a KEY"}},
        {-93, 4, 2, 1, {"IDFLD = $$$$$$$$ is not an integer KEY"}},
        {-94, 4, 2, 1, {"IDFLD = $$$$$$$$ is not a character KEY"}},
        {-95, 4, 2, 1, {"IDFLD = $$$$$$$$ is not an integer array KEY"}},
        {-96, 4, 4, 4, {"Length of used character KEY variable = $$$$$$$$",
                        "is less than declared character KEY length = $$$$$$$$",
                        "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
        {-97, 4, 4, 4, {"Length of used integer KEY array = $$$$$$$$ is",
                        "less than declared integer KEY array length = $$$$$$$$",
                        "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
        {-98, 4, 2, 1, {"KEY IDFLD = $$$$$$$$ is not sorted"}},
        {-101, 4, 2, 0, {"\"CALL DSXXXX\" is illegal"}},
        {-102, 4, 3, 2, {"Entry point $$$$", "Illegal value of JXXX = $$$$$$$$"}},
        {-103, 4, 3, 2, {"Argument of entry point = $$$$ is of wrong kind", "IDFLD = $$$$$$$$ cannot be accessed"}},
        {-104, 4, 4, 5, {"Illegal array length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
                         "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
        {-106, 4, 4, 5, {"Illegal character string length",
                         "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
                         "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
        {-110, 4, 3, 2, {"FIELD kind = $$$$$$$$ is not implemented", "IDFLD = $$$$$$$$ cannot be accessed"}},
    };
    return table;
}

// A linear search in which the first entry with the code wins. Null means an unknown code, and
// DSERRO tests for it.
const Code* Find(std::int32_t code) {
    for (const Code& c : Codes())
        if (c.code == code) return &c;
    return nullptr;
}

// The width of a report line: 18 columns for the prefix or indent, then the 61 columns that Put
// may fill.
constexpr int kWidth = 79;

// Writes text into the line from column 19, at most 61 characters.
void Put(std::string& line, std::string_view text) {
    if (text.size() > 61) text = text.substr(0, 61);
    // As many characters are replaced as are put in, so the line keeps its length, and whatever
    // stood after a shorter text stays. The line must already hold at least 18 characters; DSERRO
    // sees to that by filling every line with blanks first.
    line.replace(18, text.size(), text);
}

// The buffer has the 61 columns Put can take, so a status text fills the room to the right of the
// prefix and no more.
std::string IoText(std::int32_t iostat) {
    std::string text(61, ' ');
    IOSTXT(iostat, text);
    return text;
}

// Issues each line as a message of its own at level 0.
void IssueLines(const DsState& S) {
    // S.nlines must be set before this runs; DSERRO and Damaged both set it once their lines are
    // complete.
    for (int i = 0; i < S.nlines; ++i) {
        MSGPUT(S.lines[i]);
        MSGUSE(0);
    }
}

}  // namespace

// Builds the report in S.lines, where DsLastReport can still find it, then acts on the class.
// Classes 1 to 3 issue the lines and return, so the caller must set its own status and may add
// further messages. Classes 4 and 5 dump, issue the lines, save and close the files, and stop the
// run. The array ivals is not just input: an unknown code is written into its first element.
void DSERRO(std::int32_t iercod, std::string_view subnam, std::int32_t nval, std::int32_t* ivals,
            std::string_view text) {
    DsState& S = DsMem();
    // All lines are cleared, not just those this error needs: the search for "$" below runs over
    // seven rows whatever nlines is, and a "$" left from an earlier report would take a value. It
    // also brings lines that Damaged left shorter back to full width.
    for (auto& line : S.lines) line.assign(kWidth, ' ');

    const Code* entry = Find(iercod);
    // A file or parameter name goes in after the "$" fields are filled: its own "$" characters
    // are shown as they are.
    std::vector<std::pair<int, std::string>> deferred;
    int cls, nlines, nfields;
    if (entry != nullptr) {
        cls = entry->cls;
        nlines = entry->nlines;
        nfields = entry->nfields;
        int line = cls == 1 ? 0 : 1;
        for (const char* t : entry->texts) {
            std::string_view piece = t;
            if (piece == kText) {
                deferred.emplace_back(line, std::string(text));
            } else if (piece == kIoText) {
                Put(S.lines[line], IoText(nval > 0 ? ivals[0] : 0));
            } else if (piece == kReadText) {
                std::int32_t io = nval > 0 ? ivals[0] : 0;
                // Status -1 gets a text of its own because it stands for a file that ended too
                // early; DSDBFO turns the -3 of a read past the end into -1 before it reports.
                // Other values, such as 605 for a damaged structure, go through IoText.
                Put(S.lines[line], io == -1 ? "DATABASE file is empty or incomplete" : IoText(io));
            } else if (piece == kIllegal) {
                deferred.emplace_back(line, std::string("Illegal value of ").append(text));
            } else {
                Put(S.lines[line], piece);
            }
            ++line;
        }
    } else {
        // An unknown code is handled as an internal error, class 5, and so ends the run.
        cls = 5;
        nlines = 2;
        nfields = 1;
        Put(S.lines[1], "Illegal error number = $$$$");
        // The field shows the code itself. Without this the loop below would print the caller's
        // first value, since it prefers ivals to its own default.
        if (nval > 0 && ivals != nullptr) ivals[0] = iercod;
    }

    // Fill the "$" fields in order of appearance.
    int row = 0, col = 0;
    // Values go to the fields from left to right and top to bottom, so callers must pass them in
    // the order of the text. For code -18 the first six land in the "DATABASE:" row and the next
    // six in the "Required:" row.
    for (int v = 0; v < nfields; ++v) {
        // A value the caller did not pass is shown as 0, or as the code when the code is unknown.
        std::int32_t value = (v < nval && ivals != nullptr) ? ivals[v] : (entry ? 0 : iercod);
        bool found = false;
        while (row < 7) {
            std::size_t at = S.lines[row].find('$', col);
            if (at != std::string::npos) {
                col = static_cast<int>(at);
                found = true;
                break;
            }
            ++row;
            col = 0;
        }
        // With no "$" left, the remaining values have nowhere to go and are dropped.
        if (!found) break;
        int end = col;
        while (end + 1 < kWidth && S.lines[row][end + 1] == '$') ++end;
        INTCOL(S.lines[row], col + 1, end + 1, value);
        // A field that reaches the last column leaves nothing to search on its row, so the scan
        // moves to the start of the next one.
        if (end + 1 >= kWidth) {
            ++row;
            col = 0;
        } else {
            col = end + 1;
        }
    }

    for (const auto& [line, piece] : deferred) Put(S.lines[line], piece);

    // The first line: the class's prefix and the routine.
    std::string name(subnam.substr(0, 6));
    // Cut or padded to six characters, so a routine name takes the same room in each heading.
    name.resize(6, ' ');
    static const char* const kPrefix[] = {
        "", "%DS--------INFO:  ", "%DS--------ERROR: TABLE description ERROR detected in ",
        "%DS--------ERROR: FIELD description ERROR detected in ",
        "%DS--------FATAL: PROGRAMMING ERROR detected in ",
        "%DS--------FATAL: INTERNAL DS ERROR detected in "};
    if (cls == 1) {
        // This prefix is exactly 18 characters, so the text that Put placed from column 19 on the
        // same line survives. The routine name is not shown for this class.
        S.lines[0].replace(0, 18, kPrefix[1]);
    } else {
        std::string first = std::string(kPrefix[cls]) + name;
        first.resize(kWidth, ' ');
        S.lines[0] = first;
    }
    // Set before either way of issuing the lines; DsLastReport also uses it to know how many lines
    // belong to this report.
    S.nlines = nlines;

    if (cls <= 3) {
        IssueLines(S);
        return;
    }

    std::int32_t unit = S.IDUNI(), section = 0;
    // The dump comes before DSDBFS, while the directories are still open and their state in memory
    // is still there to be shown.
    DSDUMP(unit, section);
    // A fatal error raised while an earlier one is being handled, by the closing save for
    // instance, ends here. It is issued, but the files are not saved and closed a second time,
    // which could fail the same way without end.
    if (S.recursion) {
        MSGPUT("%DS--------FATAL: Recursive CALL DSERRO");
        MSGUSE(5);
        IssueLines(S);
        WALK();
        PRSTOP(1);
    }
    // Must be set before DSDBFS is called, so that a fatal error during the close takes the branch
    // above.
    S.recursion = true;
    IssueLines(S);
    std::int32_t status = 0;
    // Tells DSDBFS to save the work but not to count the close in the file headers. The number of
    // opens then stays ahead of the number of closes, and the next open of such a file reports
    // code -19.
    S.fatal_close = true;
    DSDBFS(0, 0, status);
    WALK();
    PRSTOP(1);
}

namespace {

// Word k of the current directory's control area (with its file page map) as its last save, or
// its open, left it on the file; -1 for an index outside the area.
std::int64_t AreaWord(DsState& S, std::int32_t slot, std::int32_t index) {
    // The offset is counted from zero at CMDIR, the first word of the area, and the page map
    // follows the SZDDT words directly. With CMDIR 5001, SZDDT 2000 and 8 pages, index 5001 gives
    // 0, index 7008 gives 2007, the last one valid, and index 7009 gives -1.
    const std::int64_t k = std::int64_t(index) - S.CMDIR(slot);
    return k >= 0 && k < std::int64_t(S.SZDDT(slot)) + DsPages(S.MSDIR(slot)) ? k : -1;
}

}  // namespace

// Tells whether the word at this index in memory still has the value the file holds, which
// separates a bad value that came from the file from one made in this session. Control area words
// are compared with the copy in saved_areas, others with a record read for the purpose. False also
// covers the cases where it cannot be told: no current directory, no file, an index out of range,
// a page without a file record, a failed read.
bool DsAsOnFile(std::int32_t index) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    if (slot <= 0 || S.UNDIR(slot) <= 0 || index < 1 || index > S.MXPAG() * JLNPAG) return false;
    if (const std::int64_t k = AreaWord(S, slot, index); k >= 0) {
        const auto& saved = static_cast<std::size_t>(slot) < S.saved_areas.size() ? S.saved_areas[slot]
                                                                                     : std::vector<std::int32_t>{};
        // A slot without a saved copy gives an empty vector, and the length test then answers
        // false before any element is read.
        return k < static_cast<std::int64_t>(saved.size()) && saved[static_cast<std::size_t>(k)] == S.w(index);
    }
    // The frame number counts from zero while index counts from one, hence the subtraction here
    // and in the remainder below.
    const std::int32_t j = (index - 1) / JLNPAG;
    std::int32_t first = j;   // the frame that begins the block
    while (first > 0 && S.TMPAG(first) < 0) --first;
    // A frame that begins a block has a positive TMPAG, the frames that continue it a negative
    // one. A block of another directory, or a frame that begins none, has no place in this
    // directory's page map.
    if (S.ALPAG(first) != slot || S.TMPAG(first) <= 0) return false;
    // The page the block begins on, from the memory page map, and the file record of the word.
    for (std::int32_t b = 0; b < DsPages(S.MSDIR(slot)); ++b) {
        // The memory page map holds the index of a page's first word, counted from one, which for
        // frame 2 is 2 * JLNPAG + 1.
        if (S.MMAP(b) != JLNPAG * first + 1) continue;
        if (S.FMAP(b) == DS_ABSENT) return false;
        // The pages of a block lie in consecutive records, so the word's own record is as far from
        // the block's first record as its frame is from the first frame. One page is read, however
        // long the block is.
        std::vector<std::int32_t> record(static_cast<std::size_t>(JLNPAG));
        if (DsReadRecords(S.UNDIR(slot), S.FMAP(b) + (j - first), 1, record.data()) != 0) return false;
        return record[static_cast<std::size_t>((index - 1) % JLNPAG)] == S.w(index);
    }
    return false;
}

// Reads a stored record address and checks that its page exists before the caller follows it. An
// address that leads nowhere stops the run as file damage if the file holds the same word; if the
// word was changed in memory it is returned unchanged, so a return does not prove the address
// good. holder is the address of the block the word belongs to and serves the message.
std::int32_t DsStoredAddress(std::string_view routine, std::int32_t holder, std::int32_t index, bool end) {
    DsState& S = DsMem();
    const std::int32_t address = S.w(index);
    // Where the caller allows an end mark, -1 is a proper value and not an address to look up.
    if (end && address == -1) return address;
    const std::int32_t slot = S.CCDIR(), page = address / 32768;
    // The order of the tests matters: the sign and the page number are checked before the page is
    // used as an index into the maps. Address 100000 is on page 3, which must then be in memory
    // or, if the directory has a file, have a record there.
    if (address > 0 && page < DsPages(S.MSDIR(slot)) &&
        (S.MMAP(page) != DS_ABSENT || (S.UNDIR(slot) > 0 && S.FMAP(page) != DS_ABSENT)))
        return address;
    if (DsAsOnFile(index)) {
        const std::string none = " names RECORD " + std::to_string(address) + ", which is none";
        // DsDamagedArea ends in Damaged and does not return, so the next line is reached just for
        // words outside the control area. Those are named by the block that holds them.
        if (AreaWord(S, slot, index) >= 0) DsDamagedArea(routine, index, "The control area" + none);
        DsDamaged(routine, holder, "The block at " + std::to_string(holder) + none);
    }
    return address;
}

namespace {

// The fatal path for a damaged file. Unlike DSERRO it makes no dump and does not save: writing on
// from bad contents could spoil what the last save left. It shares the lines and the recursion
// flag with DSERRO, so DsLastReport returns its text too.
[[noreturn]] void Damaged(std::string_view routine, const std::string& where, const std::string& what) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    const std::string path = slot > 0 ? DsUnitPath(S.UNDIR(slot)) : std::string(" ");
    const std::string indent(18, ' ');
    S.lines[0] = "%DS--------FATAL: DAMAGED FILE detected in " + std::string(routine.substr(0, 6));
    S.lines[1] = indent + "The model file is damaged: " + path;
    S.lines[2] = indent + where;
    S.lines[3] = indent + what;
    S.lines[4] = indent + "The file is left as its last save wrote it: nothing was saved";
    S.nlines = 5;
    // Reached when the damage turns up while another fatal error is being handled, for example
    // during the save DSERRO starts. The run then stops without a further attempt to close the
    // files.
    if (S.recursion) {
        MSGPUT("%DS--------FATAL: Recursive CALL DSERRO");
        MSGUSE(5);
        IssueLines(S);
        PRSTOP(1);
    }
    S.recursion = true;
    IssueLines(S);
    // Overwrites not yet committed are rolled back before each open file is closed, which is what
    // the last line of the report promises.
    DsCloseUnsaved();
    PRSTOP(1);
    std::abort();   // PRSTOP does not come back
}

}  // namespace

// Turns the address into a place a reader can find, such as "At page 3 (file record 57) of
// directory 2:" for address 100000. The record is left out when the page has none, and the
// directory is given as 0 when none is current.
void DsDamaged(std::string_view routine, std::int32_t address, const std::string& what) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    const std::int32_t b = address / 32768;
    std::string where = "At page " + std::to_string(b);
    // The page number is checked against the directory's size first, since a damaged address may
    // lie far outside the page map.
    if (slot > 0 && b >= 0 && b < DsPages(S.MSDIR(slot)) && S.FMAP(b) != DS_ABSENT)
        where += " (file record " + std::to_string(S.FMAP(b)) + ")";
    Damaged(routine, where + " of directory " + std::to_string(slot > 0 ? S.IDDIR(slot) : 0) + ":", what);
}

// The counterpart of DsDamaged for words of the control area, which are found by offset and not
// through the page map.
void DsDamagedArea(std::string_view routine, std::int32_t index, const std::string& what) {
    DsState& S = DsMem();
    const std::int32_t slot = S.CCDIR();
    const std::int64_t k = slot > 0 ? AreaWord(S, slot, index) : -1;
    std::string where = "In the control area";
    // DBDIR is the record in which the area starts. With 4096 words to a record, offset 5000 lies
    // in record DBDIR + 1.
    if (k >= 0) where += " (file record " + std::to_string(S.DBDIR(slot) + k / JLNFRC) + ")";
    Damaged(routine, where + " of directory " + std::to_string(slot > 0 ? S.IDDIR(slot) : 0) + ":", what);
}

// A shorthand that takes the values as a list, by value, so that the caller's own numbers stay
// untouched when DSERRO writes into the array.
void DsErr(std::int32_t code, std::string_view routine, std::vector<std::int32_t> values,
           std::string_view text) {
    // Twelve is the largest number of fields in the table, that of code -18. Shorter lists, also
    // an empty one, are filled up with zeros, so the first element exists whenever DSERRO reads or
    // sets it; values after the twelfth are dropped.
    values.resize(12, 0);
    DSERRO(code, routine, static_cast<std::int32_t>(values.size()), values.data(), text);
}

// Returns copies, so the result outlasts the next report, which overwrites S.lines. Messages that
// callers issue themselves after DSERRO returns are not in it.
std::vector<std::string> DsLastReport() {
    const DsState& S = DsMem();
    return std::vector<std::string>(S.lines.begin(), S.lines.begin() + S.nlines);
}

}  // namespace quillane
