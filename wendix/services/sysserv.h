// wendix/services/sysserv.h: the system services of the computational code: identification,
// date and time, sleep, environment, exit, operating-system commands, byte-stream files, memory
// blocks and the binary word files of the interface-file library. None of them issues a
// message; failures show only in results and status arguments.
//
// A "word text" is an array of 32-bit words holding one character each in the word's low-order
// byte, with a separate length in characters; an output length is in/out: the room on entry,
// the number of characters stored on return.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- the one place for run facts
// Dates, times, user, computer and adapter come from here; a test can fix them.

struct SyFixedFacts {
    std::optional<std::time_t> now;          // wall-clock time (seconds since the epoch)
    std::optional<std::string> user;         // logged-on user name
    std::optional<std::string> computer;     // computer name
    std::optional<std::int32_t> adapter_id;  // SYCPID's identifier
};
// Installs fixed facts (nullptr: the real system again). The facts are copied.
void SySetFixedFacts(const SyFixedFacts* facts);
std::time_t SyNow();                  // current time
std::tm SyLocalTime();                // current local date and time
std::string SyUserName();             // "" when the system cannot tell
std::string SyComputerName();         // "" when the system cannot tell

// ---------------------------------------------------------------- identification, environment

void SYUSER(std::int32_t* text, std::int32_t& length);
void SYCOMP(std::int32_t* text, std::int32_t& length);
void SYCPUT(std::int32_t* text, std::int32_t& length);
// Identifier from the first non-loopback network interface's hardware address; 0 when none.
void SYCPID(std::int32_t& id);
void SYOSVR(std::int32_t* text, std::int32_t& length);
void SYGENV(const std::int32_t* name, std::int32_t name_length, std::int32_t* value,
            std::int32_t& value_length);
void SYGPID(std::int32_t& id);
std::int32_t SYSERR();
// The message text of an error number into text (its size is the room), rest zero bytes.
void SYSTRE(std::int32_t error_number, std::string& text);

// ---------------------------------------------------------------- time

// form 3 "Tue Dec 15 2026" (15), form 4 "hh:mm:ss" (8), form 5 the 24-character form;
// any other form: length 0. The text needs room for 24 words.
void SYDATE(std::int32_t form, std::int32_t* text, std::int32_t& length);
void SYELAP(std::int32_t& value);   // (seconds since the first call) * 100 - value
void SYSLEP(std::int32_t milliseconds);  // 0: 1000 ms; at most 10000 ms (unsigned)

// ---------------------------------------------------------------- process

// Runs the command (trailing blanks cut) through /bin/sh and waits; the outcome is not reported.
void SYCMND(std::string_view command);
// Runs the command through /bin/sh and waits; the command's exit status, -1 when it could not
// be run. The framework's own command routine.
int WdSystemCommand(std::string_view command);
// Ends the program with the code (streams flushed). A test can replace the exit.
[[noreturn]] void SYEXIT(std::int32_t code);
using SyExitHandler = void (*)(std::int32_t code);
SyExitHandler SySetExitHandler(SyExitHandler handler);  // nullptr: std::exit; returns previous
// Makes every later SYEXIT end with at least CODE: work that failed where the caller cannot
// change the code the program end will pass (a save at exit that failed).
void SyRaiseExitCode(std::int32_t code);

// ---------------------------------------------------------------- byte streams

// Opens for binary read/write, created or emptied; -1 on failure, also for a name of more than
// 79 characters (refused with a message on standard error rather than cut to another file).
std::int32_t SYOPNW(const std::int32_t* name, std::int32_t name_length);
std::int32_t SYWRBY(std::int32_t fd, const std::int32_t* text, std::int32_t count);
// Whether a SYWRBY write to fd (0 meaning 1, as there) has failed since the last ask; asking
// clears the mark, and so does SYCLOS of the descriptor. SYWRBY's own result stays the count.
bool SyWriteFailed(std::int32_t fd);
// Whether any write to fd has failed since it was opened (SYOPNW), asked or not: the owner of a
// file asks before it closes it. SYCLOS forgets it. SyNoteWriteLost marks a failed write by a
// writer of its own (both marks above).
bool SyWriteLost(std::int32_t fd);
void SyNoteWriteLost(std::int32_t fd);
// The failed writes (SYWRBY, SyNoteWriteLost) and closes (SYCLOS) of descriptors other than
// standard output and error since the start, and the system's error number of the last one: the
// owner of a file that a driver opens and closes itself compares the count before and after.
struct SyLostWrites {
    std::uint64_t count = 0;
    int error = 0;
};
SyLostWrites SyLostWriteLog();
std::int32_t SYRDLN(std::int32_t fd, std::int32_t* text, std::int32_t capacity);
std::int32_t SYCLOS(std::int32_t fd);

// ---------------------------------------------------------------- memory blocks
// A block is named by its offset from a caller's base array in that array's elements.

void MEMALI(std::int32_t count, const std::int32_t* base, std::int64_t& offset);
void MEMRED(std::int32_t count, const void* unused, const double* base, std::int64_t& offset,
            std::int32_t& status);   // status 0, or 9999 when memory is short
void MEMFRD(const double* base, std::int64_t& offset);
void MEMFRI(const std::int32_t* base, std::int64_t& offset);
void SYMALC(std::int64_t bytes, std::intptr_t& address);   // 0 when the allocation fails
void SYFREE(std::intptr_t address);
std::intptr_t SYADRS(const void* argument);
// Copies count 32-bit words between buffer and the array at base (element offset counted from
// 1): direction 0 array -> buffer, else buffer -> array.
void SYCPYW(std::intptr_t base, std::int64_t offset, std::int32_t* buffer, std::int32_t count,
            std::int32_t direction);

// ---------------------------------------------------------------- word files (8-byte words)

// mode 1 new, 2 old read/write, 3 read/write created when missing, 5 new temporary, 6 old
// read-only; size = file bytes / 8.
void CIOOPN(std::int64_t mode, std::int64_t& error, std::int64_t& fd, std::int64_t& size,
            std::string_view name);
// direction 1 writes, else reads count words at word position; words = whole words moved.
void CIORDW(std::int64_t fd, std::int64_t direction, std::int64_t position, std::int64_t count,
            void* buffer, std::int64_t& error, std::int64_t& words);
// Writes `pieces` runs of piece_words words each, one after the other, from word position on, in
// one gathered transfer; words = whole words written.
void CIOWRV(std::int64_t fd, std::int64_t position, const void* const* piece, std::int64_t pieces,
            std::int64_t piece_words, std::int64_t& error, std::int64_t& words);
void CIOCLS(std::int64_t fd, std::int64_t& error, std::int64_t& result);
void CIOCMT(std::int64_t fd, std::int64_t& error, std::int64_t& result);
void CIORNM(std::string_view old_name, std::string_view new_name, std::int64_t& error,
            std::int64_t& result);
void CIOSWP(std::int64_t fd, std::int64_t flag);

// ---------------------------------------------------------------- other

void SYRENM(const std::int32_t* old_name, std::int32_t old_length, const std::int32_t* new_name,
            std::int32_t new_length, std::int32_t& result);
void AIWILD(std::string_view text, std::string_view pattern, std::int32_t exact,
            std::int32_t& result);

// The compiler's date "Mmm dd yyyy" (pass __DATE__) as the build date of a version record:
// two-digit day, upper-case month, four-digit year, as 17-OCT-2023 or 05-DEC-2026.
std::string SyBuildDate(std::string_view compiler_date);

// Word-text helpers for callers in C++.
std::string SyFromWords(const std::int32_t* text, std::int32_t length);
void SyToWords(std::string_view text, std::int32_t* words);  // low-order byte of each word

}  // namespace quillane
