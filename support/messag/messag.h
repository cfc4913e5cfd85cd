// support/messag/messag.h: the message module MESSAG (message buffer with "$$" fields,
// severity levels, issuing through the framework's message output, misuse reports) and the
// status record with its trace lines.
//
// Fixed-length texts: an output text (std::string&) keeps the size it has on entry (its
// declared length) and is filled blank-padded or cut to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- set-up and settings

// Initialises the module: log unit (used by MSGLOG only), star columns and highest level;
// both may be corrected in place (highest level at most 10, star columns at least the level).
void MESSAG(std::int32_t log_unit, std::int32_t& nstars, std::int32_t& mstaru);
// Default level for ISEV -1 and 99.
void MSGDSU(std::int32_t level);
// Error and warning thresholds (iwar must be below ierr).
void MSGSEV(std::int32_t ierr, std::int32_t iwar);
// "OFF" / "ON" levels 0..level (counters nest); "RESET" all levels on.
void MSGLVL(std::string_view option, std::int32_t level);
// 0 marks the module initialised; any other value checks that it is (stops when not).
void MSGICK(std::int32_t flag);

// ---------------------------------------------------------------- composing

// Adds the text as a new line (continuation lines "... &" / "& ..." when longer than 80).
void MSGPUT(std::string_view text);
// Appends to the last line after n blanks (new line(s) when it does not fit).
void MSGATX(std::int32_t n, std::string_view text);
void MSGAIN(std::int32_t n, std::int32_t value);
// Appends the value after n blanks, written left-justified in the form ("Pretty", or a
// run-time format such as "(F7.2)") with the digits of the text library (0: default).
void MSGARE(std::int32_t n, float value, std::string_view form = "Pretty", std::int32_t digits = 0);
void MSGADP(std::int32_t n, double value, std::string_view form = "Pretty", std::int32_t digits = 0);
// Fill the next "$$" field (or append after one blank when none is left).
void MSGFTX(std::string_view text);
void MSGFIN(std::int32_t value);
void MSGFRE(float value);
void MSGFDP(double value);
// The next field from the cursor: line, first column, width, decimals, letter ('I', 'F', 'E',
// 'G'; blank when no field is left).
void FINDLC(std::int32_t& line, std::int32_t& column, std::int32_t& width, std::int32_t& decimals,
            char& letter);
// Adds the text of an I/O status number as a new line.
void MSGOPR(std::int32_t iostat);

// ---------------------------------------------------------------- issuing

// Issues the buffer with the severity (0..98 level, 100.. box variant, -1/99 default level,
// -100 neutral) and empties it.
void MSGUSE(std::int32_t isev);
void MSGCLR();
// Takes line 1 out of the buffer; length -1 when the buffer is empty.
void MSGGET(std::string& text, std::int32_t& length);
// Issues the buffer as a system error of the routine and stops the program (exit code 1).
[[noreturn]] void MSGSYS(std::string_view routine);
// Writes a text (split at newlines) to the message log unit.
void MSGLOG(std::string_view text);
// The misuse report; routine "NO ABORT" switches the stop off for the next report only.
void MSGERR(std::string_view routine, std::string_view text, std::int32_t value);

// Thresholds and levels, for the status record and tests.
std::int32_t MsgErrorLevel();    // IERR
std::int32_t MsgWarningLevel();  // IWAR

// ---------------------------------------------------------------- status record

void STASET(std::string_view in_routine, std::string_view set_by, std::int32_t value,
            std::int32_t kind);
void STAGET(std::int32_t& value, std::int32_t& kind);
// The two names, each cut or padded to its size on entry (40 characters in the record).
void STANAM(std::string& in_routine, std::string& set_by);
void STACLR();
bool STAERR();
// Issues the buffered message with a severity taken from the status kind, then clears it.
void STAUSE(std::int32_t mode);
void STATRC(std::string_view in_routine, std::string_view set_by, std::string_view text);
// Option "S" (either case): the trace switch.
void STASOP(std::string_view option, std::int32_t value);
void STAGOP(std::string_view option, std::int32_t& value);

// ---------------------------------------------------------------- version

// A version routine: module name (20), description (255), version (20), implementation
// update (20), remark (100), build date (20). Each text is filled blank-padded to its size on
// entry; an empty text receives the record's own length.
using VersionRoutine = void (*)(std::string& name, std::string& description,
                                std::string& version, std::string& impl_update,
                                std::string& remark, std::string& build_date);
void VERSION_14(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);

// Restores the module (buffer, settings, status record) as at program start (for tests).
void MessagResetForTests();

}  // namespace quillane
