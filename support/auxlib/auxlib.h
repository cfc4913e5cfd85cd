// support/auxlib/auxlib.h: the utility module AUXLIB: files, program environment, stop,
// walkback, clean-up and the start banner.
//
// Fixed-length texts: an output text (std::string&) keeps the size it has on entry, which is
// its declared length; the routine fills it blank-padded or cut to that size. Size the text
// before the call (std::string text(80, ' ')). Input texts are std::string_view; their
// trailing blanks are insignificant wherever the routine says "trimmed".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- stop

// Ends the program with the exit code: every unit is flushed and closed and the process exits.
// Never returns. The exit itself goes through the stop handler, which a test can replace (for
// example by one that throws) to watch a stop path without dying.
[[noreturn]] void PRSTOP(std::int32_t code);

using StopHandler = void (*)(std::int32_t code);
// Installs a stop handler and returns the previous one; nullptr restores the default (flush all
// units, then exit the process with the code). A handler that returns is treated as the default.
StopHandler SetStopHandler(StopHandler handler);

// Error units: mode 1 sets the two units, mode 2 returns them (initially 5 and 6); other modes
// do nothing. The second unit receives misuse reports, clean-up and walkback texts.
void ERRUNI(std::int32_t mode, std::int32_t& unit1, std::int32_t& unit2);
// Clean-up hook before an abnormal stop: one record on the second error unit.
void WINDUP();
// Walkback report on the second error unit.
void WALK();
// Normal end of the computational side: closes the second error unit, and the first when the
// program parameter INPFILE is set. The text is not used.
void PRGEND(std::string_view text);

// Prints the start banner on the unit (the second error unit: through the framework's message
// output as one information message). Forms: "NONE", "SHORT", "SHORT/SMALL", "NARROW",
// "NARROW/SMALL", "LONG", "WIDE"; any other: wide in batch mode, else as "SHORT".
void BANNER(std::int32_t unit, std::string_view name, std::string_view description,
            std::string_view program_id, std::string_view impl_update, std::string_view notes,
            std::string_view release_date, std::string_view form);
// Draws the text in large letters, 7 rows, each line resized to line_width characters;
// width_used receives the last column drawn (0 when nothing was drawn).
void BIGTXT(std::string_view text, char c, std::array<std::string, 7>& lines,
            std::int32_t& width_used, std::int32_t line_width);

// ---------------------------------------------------------------- files

// The joined path: trimmed directory + trimmed name + trimmed extension, cut to path's size.
void FILNAM(std::string_view directory, std::string_view name, std::string_view extension,
            std::string& path);
// Opens the unit on directory+name+extension by the status word ("OLD", "READ", "APPEND",
// "NEW", "PRINT", "SCRATCH", "UNKNOWN") and the form option ("FORMATTED", "UNFORMATTED",
// "IEEE-UNFORMATTED", optionally "=nnnn" record length). iostat: the open's I/O status. An
// unknown status word opens nothing and leaves iostat as it was. A joined path longer than
// 255 characters is refused with a message and iostat 43 (nothing is opened or moved).
void FILOPN(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat);
// As FILOPN with "OLD" read-only ("READ").
void FILOPR(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat);
// As FILOPN, formatted, with "NEW" opened as "PRINT".
void FILOPF(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat);
void FILCLS(std::int32_t unit, int& iostat);
void UNICLS(std::int32_t unit, int& iostat);
// Renames (an existing file of the new name is removed first). status: 0 done, 1 no file of
// the old name, -1 the rename failed, -2 a name longer than 255 characters (nothing done).
void FILREN(std::string_view old_name, std::string_view new_name, int& status);
// Direct-access open; record length in 4-byte words for "UNFORMATTED", in characters for
// "FORMATTED".
void DIROPN(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::int32_t record_words,
            std::string_view form, int& iostat);
// One direct-access transfer of nwords 4-byte words: mode "W" writes, "R" reads. status: the
// I/O status, -3 end of file on reading, -999 another mode letter.
void DIRRW(std::string_view mode, std::int32_t unit, std::int32_t record, std::int32_t* data,
           std::int32_t nwords, int& status);
void DIRCLS(std::int32_t unit, int& iostat);
// Opens the message log by the program parameter OUTNAME; stops the program when it fails.
void MLGOPN(std::string_view program_name, std::int32_t unit);
// Opens the file of the program parameter INPNAME for reading; stops the program on failure.
void INPOPN(std::string_view text, std::int32_t unit);
// The scratch-name prefix (directory from TMPDIR, user, four digits of the process id).
void TMPNAM(std::string& prefix);
// The value of an environment variable, blank when not set.
void ENVGET(std::string_view name, std::string& value);
// The text of an I/O status number ("    29:FILE NOT FOUND").
void IOSTXT(std::int32_t iostat, std::string& text);
// Packs 4 characters a word (7 bits each, first character highest) and back.
void CHPACK(std::int32_t* words, std::string_view text, std::int32_t nwords);
void CHUNPK(std::string& text, const std::int32_t* words, std::int32_t nwords);

// ---------------------------------------------------------------- program environment

// "PUT" stores value under name (at most 100 names); "GET" returns it, blank when not stored.
void PARSTO(std::string_view operation, std::string_view name, std::string& value);
// True in batch mode (command-line RUN-MODE, BATCH, INTERFACE, INTER or parameter BATCH);
// computed on the first call.
bool BATCHQ();
// Fills the identification table (lines of 70 characters) at start-up.
void IDTLOD(const std::vector<std::string>& lines);
// Reads the identification table: mode "GET", "GET-TAIL" or "IDENTS"; values[0..n-1] keep
// their sizes; count receives the number of values found.
void IDTGET(std::string_view mode, std::string_view key, std::string* values, std::int32_t n,
            std::int32_t& count);
// "GET": item n of line into item; "PUT": replaces item n of line.
void IDTFLD(std::string_view operation, std::string& line, std::int32_t n, std::string& item);
// Accepted and ignored: the table does not change at run time.
void IDTPUT(std::string_view operation, std::string_view key, std::string_view value1,
            std::string_view value2);
bool LETCAS();
void SYSIDS(std::string& installation, std::string& processor, std::string& os,
            std::int32_t& cpu_id, bool& upper_case);
void COMPNM(std::string& text);
void CPUTYP(std::string& text);
void OSVERS(std::string& text);
void CPUIDN(std::int32_t& id);
void USRNAM(std::string& text);
void ACCNAM(std::string& text);
void USRINF(std::string& user, std::string& account, bool& batch);
// The system identification and the access time as the banner and the program identification
// show them: the SYSIDS texts in 25 characters each, then the access time DATSTR and TIMSTR give,
// "DD-MMM-YYYY HH:MM:SS" (20 characters).
struct SystemIdentification {
    std::string installation, processor, os;
    std::int32_t cpu_id = 0;
    bool upper_case = false;
    std::string access_time;
};
SystemIdentification GatherSystemIdentification();
// DD-MMM-YYYY when the text has more than 10 characters, else blank.
void DATSTR(std::string& text);
void DATCNV(std::string_view date, std::string& text);
// HH:MM:SS.
void TIMSTR(std::string& text);
// t := processor time used in hundredths of a second minus t.
void CPUTIM(std::int32_t& t);
void SCRHGT(std::int32_t& lines);
// Position of the last character that is neither blank nor NUL; 0 when none.
std::int32_t LENSTR(std::string_view text);
std::int32_t LENTRM(std::string_view text);
// Position of the last non-blank character (NUL counts as a character).
std::int32_t LENBLK(std::string_view text);
// a-z to A-Z in place, over the first length characters (the whole text when length < 0).
void UPCASE(std::string& text, std::int32_t length = -1);
// The integer right-justified in columns first..last (1-based); '*' when it does not fit.
void INTCOL(std::string& text, std::int32_t first, std::int32_t last, std::int32_t value);
// Splits the text at each newline into lines of 125 characters; text after the last newline
// is not stored.
void LINSPL(std::string_view text, std::vector<std::string>& lines, std::int32_t& count);

// ---------------------------------------------------------------- version

// Version record of this library. Each text is filled blank-padded to its size on entry; an
// empty text receives the record's own length (20, 255, 20, 20, 100, 20).
void VERSION_16(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);

// Shared by the version routines: fills the six record texts (sizes as for VERSION_16) and
// turns the compiler's date text ("Mmm dd yyyy") into the record's build date "dd-MMM-yyyy".
void VERREC(std::string_view name_value, std::string_view description_value,
            std::string_view version_value, std::string_view compiler_date, std::string& name,
            std::string& description, std::string& version, std::string& impl_update,
            std::string& remark, std::string& build_date);

// Restores the module's state as at program start (for tests).
void AuxlibResetForTests();

}  // namespace quillane
