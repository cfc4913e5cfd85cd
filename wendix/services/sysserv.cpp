// wendix/services/sysserv.cpp: the system services on Linux: identification from the password
// database, the host name and the network interfaces; time; /bin/sh commands; byte streams;
// memory blocks; and the 8-byte word files of the interface-file library.
#include "wendix/services/sysserv.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// Wraps POSIX calls in routines that mostly answer through reference arguments and carry text as
// one character per 32-bit word. One static state object ties them together: pinned facts that
// replace the clock, user, host and adapter, the exit-code floor, and notes kept per descriptor
// number. SYOPNW clears a descriptor's write-failure marks, SYWRBY sets them, and the query
// functions read them before SYCLOS drops them. Word files run from CIOOPN, optionally through
// CIOSWP, to CIORDW or CIOWRV, and end at CIOCLS, which also removes temporary files.
constexpr int kSwapTableSize = 100;
// 268431360 words of 8 bytes are 2147450880 bytes, which stays below 2^31.
constexpr std::int64_t kMaxWordsPerTransfer = 268431360;

// The kernel reuses descriptor numbers, so whatever is noted under one has to be cleared when a
// file is opened or closed, or it would be applied to the next file.
struct ServiceState {
    bool fixed = false;
    SyFixedFacts facts;
    // A separate flag is needed because 0 is itself a possible start time when the clock is
    // pinned.
    bool elapsed_started = false;
    std::time_t elapsed_start = 0;
    SyExitHandler exit_handler = nullptr;
    // Starts at 0, so SYEXIT turns a negative code into 0 even when nothing has raised the floor.
    std::int32_t least_exit_code = 0;
    // Indexed by descriptor; a descriptor of 100 or more has no entry, and its data is never
    // swapped.
    std::array<std::int32_t, kSwapTableSize> swap{};
    std::map<int, std::string> temporary_files;   // descriptor -> name removed at close
    // Two sets are kept because SyWriteFailed removes its entry as it answers, while SyWriteLost
    // only looks.
    std::set<int> failed_writes;                   // descriptors a SYWRBY write failed on
    std::set<int> lost_writes;                     // the same, kept until SYCLOS or SYOPNW
    SyLostWrites lost_log;                         // failed writes and closes of files
};
ServiceState state;

// Writes the low-order byte of each word, leaving the other bytes as they were.
void put_low_bytes(std::string_view text, std::int32_t* words, std::int32_t& length) {
    // Here length keeps the value it came with, even a negative one.
    if (!words || length <= 0) {
        return;
    }
    // On entry length is the capacity in words, on return the number used. "ab" with length 5
    // fills two words and sets length to 2; ten characters with length 5 fill five words and leave
    // it at 5.
    std::int32_t n = std::min<std::int32_t>(length, static_cast<std::int32_t>(text.size()));
    for (std::int32_t i = 0; i < n; ++i) {
        // A word holding 0x20202020 that receives 'A' becomes 0x20202041, so a blank-filled word
        // stays blank-filled behind its character.
        auto* bytes = reinterpret_cast<unsigned char*>(&words[i]);
        // the low-order byte is the byte at the word's lowest address on this machine
        bytes[0] = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    }
    if (static_cast<std::int32_t>(text.size()) < length) length = static_cast<std::int32_t>(text.size());
}

// Writes whole words, the character codes sign-extended.
void put_words(std::string_view text, std::int32_t* words) {
    // There is no capacity check: the caller provides text.size() words. Byte 0xE9 is stored as
    // -23, unlike put_low_bytes, which touches one byte only.
    for (std::size_t i = 0; i < text.size(); ++i) words[i] = static_cast<signed char>(text[i]);
}

// Only trailing blanks go; tabs and leading or inner blanks stay, and an all-blank text becomes
// empty.
std::string trim_blanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// Gives fixed columns such as "Tue Mar  5 09:07:03 2024", 24 characters for a four-digit year.
// SYDATE cuts its forms out by position, so a change of layout here must be matched there.
std::string asctime_text() {
    std::tm tm = SyLocalTime();
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[64];
    // The double remainder keeps the table index in range even for a negative field: -1 becomes 6
    // for the weekday. The day is padded with blanks and the time with zeros, which holds the
    // columns steady.
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                  kDays[(tm.tm_wday % 7 + 7) % 7], kMonths[(tm.tm_mon % 12 + 12) % 12],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
    return buffer;
}

// Builds a number from the last four bytes of the first usable hardware address, or 0 when there
// is none. Each byte pair is taken low byte first: 02:00:11:22:33:44 gives high 0x2211 and low
// 0x4433, so 0x22114433.
std::int32_t adapter_identifier() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    std::int32_t id = 0;
    for (struct ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen < 6) continue;
        const unsigned char* m = ll->sll_addr;
        if (std::all_of(m, m + 6, [](unsigned char c) { return c == 0; })) continue;
        std::uint32_t high = static_cast<std::uint32_t>(m[2]) | (static_cast<std::uint32_t>(m[3]) << 8);
        std::uint32_t low = static_cast<std::uint32_t>(m[4]) | (static_cast<std::uint32_t>(m[5]) << 8);
        // The mask clears the top bit, so the identifier is never negative.
        id = static_cast<std::int32_t>(((high << 16) & 0x7fffffffu) | low);
        // Leaves the loop instead of returning, so that the list is still freed below.
        break;
    }
    freeifaddrs(list);
    return id;
}

// Expresses a block's place as a count of elements from the caller's base array. With 8-byte
// elements, base 1000 and block 1040 give 5; block 1044 is refused because 44 is no multiple of 8.
bool block_offset(const void* base, void* block, std::size_t element, std::int64_t& offset) {
    std::intptr_t diff = reinterpret_cast<std::intptr_t>(block) - reinterpret_cast<std::intptr_t>(base);
    if (diff % static_cast<std::intptr_t>(element) != 0) return false;
    // The signed cast matters: a block below the base has to give a negative offset, which
    // unsigned division would spoil.
    offset = diff / static_cast<std::intptr_t>(element);
    return true;
}

// The inverse of block_offset; both must be given the same base and element size.
void* block_address(const void* base, std::int64_t offset, std::size_t element) {
    return reinterpret_cast<void*>(reinterpret_cast<std::intptr_t>(base) +
                                   static_cast<std::intptr_t>(offset) * static_cast<std::intptr_t>(element));
}

// Reverses each 4-byte group, 01 02 03 04 becoming 04 03 02 01; the two halves of an 8-byte word
// keep their places. The size is rounded up, 6 bytes being treated as 8, so the buffer must reach
// that far.
void swap_groups(void* buffer, std::int64_t bytes) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::int64_t n = (bytes + 3) / 4 * 4;
    for (std::int64_t i = 0; i + 3 < n; i += 4) {
        std::swap(p[i], p[i + 3]);
        std::swap(p[i + 1], p[i + 2]);
    }
}

}  // namespace

// ---------------------------------------------------------------- run facts

void SySetFixedFacts(const SyFixedFacts* facts) {
    // The facts are copied, so the caller's object may go away. Each one is optional: one left
    // unset is still asked of the system. Null returns everything to the system.
    state.fixed = facts != nullptr;
    state.facts = facts ? *facts : SyFixedFacts{};
}

std::time_t SyNow() {
    if (state.fixed && state.facts.now) return *state.facts.now;
    return std::time(nullptr);
}

std::tm SyLocalTime() {
    std::time_t now = SyNow();
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

std::string SyUserName() {
    if (state.fixed && state.facts.user) return *state.facts.user;
    // The effective user counts, not the one who logged in; the login name is used only when the
    // password database has no entry.
    if (const struct passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* login = getlogin()) return login;
    return "";
}

std::string SyComputerName() {
    if (state.fixed && state.facts.computer) return *state.facts.computer;
    char buffer[50] = {};
    // One byte less than the buffer is offered, because a name that is cut off need not come back
    // terminated; the last byte stays zero.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return "";
    return buffer;
}

// ---------------------------------------------------------------- identification, environment

void SYUSER(std::int32_t* text, std::int32_t& length) {
    std::string name = SyUserName().substr(0, 256);
    // An unknown name is handed over as one blank, so a caller with room gets length 1 and not 0.
    put_low_bytes(name.empty() ? " " : name, text, length);
}

void SYCOMP(std::int32_t* text, std::int32_t& length) {
    std::string name = SyComputerName();
    put_low_bytes(name.empty() ? " " : name, text, length);
}

void SYCPUT(std::int32_t* text, std::int32_t& length) {
    struct utsname u{};
    std::string number = "0";
    if (uname(&u) == 0) {
        std::string m = u.machine;
        // The comparison below takes i386 to i686 alike as "586"; any other machine stays "0".
        if (m == "x86_64") number = "8664";
        else if (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86") number = "586";
    }
    put_low_bytes(number, text, length);
}

void SYCPID(std::int32_t& id) {
    if (state.fixed && state.facts.adapter_id) {
        id = *state.facts.adapter_id;
        return;
    }
    id = adapter_identifier();
}

void SYOSVR(std::int32_t* text, std::int32_t& length) {
    struct utsname u{};
    unsigned major = 0, minor = 0, build = 0;
    // Scanning stops at the first part that does not fit, and the rest stay 0. Release
    // "6.8.0-45-generic" gives "Linux 6.8 [0]".
    if (uname(&u) == 0) std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Linux %u.%u [%u]", major, minor, build);
    put_low_bytes(buffer, text, length);
}

void SYGENV(const std::int32_t* name, std::int32_t name_length, std::int32_t* value,
            std::int32_t& value_length) {
    // A name length outside 0 to 79 is answered like a variable that is not set, with length 0.
    if (name_length > 79 || name_length < 0) {
        value_length = 0;
        return;
    }
    std::string key = SyFromWords(name, name_length);
    const char* v = std::getenv(key.c_str());
    if (!v) {
        value_length = 0;
        return;
    }
    put_low_bytes(v, value, value_length);
}

void SYGPID(std::int32_t& id) { id = static_cast<std::int32_t>(getpid() & 0x7fffffff); }

// Must be called directly after the failing call, since any library call in between may change
// errno.
std::int32_t SYSERR() { return errno; }

void SYSTRE(std::int32_t error_number, std::string& text) {
    std::string message = std::strerror(error_number);
    // The size of text is the field width and does not change: a longer message is cut, a shorter
    // one is followed by zero bytes.
    std::size_t n = std::min(message.size(), text.size());
    std::fill(text.begin(), text.end(), '\0');
    text.replace(0, n, message, 0, n);
}

// ---------------------------------------------------------------- time

void SYDATE(std::int32_t form, std::int32_t* text, std::int32_t& length) {
    std::string full = asctime_text();
    std::string r;
    // For "Tue Mar  5 09:07:03 2024" form 3 gives "Tue Mar  5 2024", form 4 "09:07:03" and form 5
    // the whole text. Any other form sets length to 0 and leaves text alone.
    switch (form) {
        case 3: r = full.substr(0, 11) + full.substr(20, 4); break;
        case 4: r = full.substr(11, 8); break;
        case 5: r = full; break;
        default: length = 0; return;
    }
    put_words(r, text);
    // Length is only an output here. With a four-digit year, text needs room for 15, 8 or 24
    // words, depending on the form.
    length = static_cast<std::int32_t>(r.size());
}

// The value passed in is subtracted from the time since the first call: 0 asks for the total, an
// earlier result for the time since then. Seven seconds after the first call, 300 comes back as
// 400. The clock counts whole seconds, so the total moves in steps of 100.
void SYELAP(std::int32_t& value) {
    std::time_t now = SyNow();
    if (!state.elapsed_started) {
        state.elapsed_started = true;
        state.elapsed_start = now;
    }
    // Unsigned arithmetic lets a long run wrap around instead of overflowing a signed value.
    std::uint32_t hundredths = static_cast<std::uint32_t>((now - state.elapsed_start) * 100);
    value = static_cast<std::int32_t>(hundredths - static_cast<std::uint32_t>(value));
}

void SYSLEP(std::int32_t milliseconds) {
    std::uint32_t ms = static_cast<std::uint32_t>(milliseconds);
    // Zero means one second. A negative argument has become a huge unsigned number and ends at the
    // ten-second limit.
    if (ms == 0) ms = 1000;
    ms = std::min<std::uint32_t>(ms, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---------------------------------------------------------------- process

int WdSystemCommand(std::string_view command) {
    // Output still buffered here would otherwise appear after the command's own.
    std::fflush(nullptr);
    std::string c(command);
    int rc = std::system(c.c_str());
    if (rc == -1) return -1;
    // The shell reports 127 when it cannot find the command, so that counts as not run. A command
    // ended by a signal also gives -1.
    if (WIFEXITED(rc)) return WEXITSTATUS(rc) == 127 ? -1 : WEXITSTATUS(rc);
    return -1;
}

void SYCMND(std::string_view command) { WdSystemCommand(trim_blanks(command)); }

// Returns the handler it replaces, so that a caller can put it back.
SyExitHandler SySetExitHandler(SyExitHandler handler) {
    SyExitHandler previous = state.exit_handler;
    state.exit_handler = handler;
    return previous;
}

void SyRaiseExitCode(std::int32_t code) { state.least_exit_code = std::max(state.least_exit_code, code); }

// After SyRaiseExitCode(3), SYEXIT(0) ends with 3 and SYEXIT(5) with 5. The handler sees the
// adjusted code and may leave by other means; if it returns, the process exits.
void SYEXIT(std::int32_t code) {
    if (state.least_exit_code > code) code = state.least_exit_code;
    std::fflush(nullptr);
    if (state.exit_handler) state.exit_handler(code);
    std::exit(code);
}

// ---------------------------------------------------------------- byte streams

std::int32_t SYOPNW(const std::int32_t* name, std::int32_t name_length) {
    // A length of 0 or less gives an empty path, which open refuses, so the result is -1.
    std::string path = name_length > 0 ? SyFromWords(name, name_length) : std::string();
    if (path.size() > 79) {
        // Cutting the name would create or empty another file than the one asked for.
        std::fprintf(stderr, "SYOPNW: file name longer than 79 characters refused: %s\n",
                     path.c_str());
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return -1;
    state.failed_writes.erase(fd);   // a new file on a reused descriptor
    state.lost_writes.erase(fd);
    return fd;
}

namespace {

// Writes all of size bytes, again after an interruption or a partial write; false on failure.
// A socket (a pen plotter on the network) is written with send and MSG_NOSIGNAL, so that a peer
// that has gone away gives a failed write instead of a SIGPIPE that ends the program.
bool write_all(int fd, const char* bytes, std::size_t size) {
    // The kind of descriptor is found by trying: send fails with ENOTSOCK on anything else,
    // nothing has been written by then, and the same bytes go out through write.
    bool socket = true;
    while (size > 0) {
        ssize_t done = -1;
        if (socket) {
            done = ::send(fd, bytes, size, MSG_NOSIGNAL);
            if (done < 0 && errno == ENOTSOCK) {
                socket = false;
                continue;
            }
        } else {
            done = ::write(fd, bytes, size);
        }
        if (done < 0 && errno == EINTR) continue;
        // Zero progress counts as failure too; otherwise the loop might never end.
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

// Returns count even when a write fails, so callers learn of a failure from SyWriteFailed,
// SyWriteLost or the log. Descriptor 0 stands for standard output.
std::int32_t SYWRBY(std::int32_t fd, const std::int32_t* text, std::int32_t count) {
    if (count <= 0) return count;
    int out = fd == 0 ? 1 : fd;
    // Text printed through stdio must go out first, because the writes below bypass its buffer.
    if (out == 1) std::fflush(stdout);
    char chunk[80];
    std::int32_t used = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // The chunk is sent only when another character needs room, so the last one, full or not,
        // is left to the write after the loop: 200 words go out as 80, 80 and 40.
        if (used == 80) {
            if (!write_all(out, chunk, 80)) {
                SyNoteWriteLost(out);
                return count;
            }
            used = 0;
        }
        chunk[used++] = static_cast<char>(text[i] & 0xff);
    }
    if (used > 0 && !write_all(out, chunk, static_cast<std::size_t>(used)))
        SyNoteWriteLost(out);
    return count;
}

namespace {

// A failed write or close of a file (not standard output or error) goes into the log.
void LogLost(int fd, int error) {
    if (fd == 1 || fd == 2) return;
    ++state.lost_log.count;
    state.lost_log.error = error;
}

}  // namespace

SyLostWrites SyLostWriteLog() { return state.lost_log; }

// Reads errno, so it must follow the failed write with no other call in between. Descriptor 0 is
// mapped to 1, as in SYWRBY, so that marks and queries meet on the same number.
void SyNoteWriteLost(std::int32_t fd) {
    const int out = fd == 0 ? 1 : fd;
    LogLost(out, errno);
    state.failed_writes.insert(out);
    state.lost_writes.insert(out);
}

bool SyWriteLost(std::int32_t fd) { return state.lost_writes.count(fd == 0 ? 1 : fd) > 0; }

// Asking clears the mark: a second call gives false until another write fails.
bool SyWriteFailed(std::int32_t fd) {
    return state.failed_writes.erase(fd == 0 ? 1 : fd) > 0;
}

// Returns the number of characters stored, without the line feed; an empty line and the end of the
// file both give 0. Characters beyond capacity are read and dropped, so the next call starts on a
// new line.
std::int32_t SYRDLN(std::int32_t fd, std::int32_t* text, std::int32_t capacity) {
    int in = fd == 1 ? 0 : fd;
    char chunk[80];
    std::int32_t stored = 0;
    for (;;) {
        ssize_t got = ::read(in, chunk, sizeof chunk);
        if (got <= 0) return stored;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                // Give back what follows the line feed where the file allows it, so that the
                // next line is not lost.
                ssize_t rest = got - i - 1;
                // If 80 bytes were read and the line feed is at index 29, 50 bytes follow it and
                // the offset moves back by 50.
                if (rest > 0) ::lseek(in, -static_cast<off_t>(rest), SEEK_CUR);
                return stored;
            }
            if (stored < capacity) text[stored++] = static_cast<signed char>(chunk[i]);
        }
    }
}

// The marks go before the close, so SyWriteLost has to be asked first. The log outlives the close
// and also takes in a failing one.
std::int32_t SYCLOS(std::int32_t fd) {
    state.failed_writes.erase(fd);
    state.lost_writes.erase(fd);
    if (::close(fd) == 0) return 0;
    LogLost(fd, errno);
    return -1;
}

// ---------------------------------------------------------------- memory blocks

void MEMALI(std::int32_t count, const std::int32_t* base, std::int64_t& offset) {
    // Offset 0 means "no block" throughout the memory routines.
    offset = 0;
    if (count <= 0) return;
    void* block = std::malloc(static_cast<std::size_t>(count) * 4);
    if (!block) return;
    // A block that happens to lie at offset 0 could not be told from "no block", so it is given
    // back like one that is out of step with the base.
    if (!block_offset(base, block, 4, offset) || offset == 0) {
        std::free(block);
        offset = 0;
    }
}

void MEMRED(std::int32_t count, const void*, const double* base, std::int64_t& offset,
            std::int32_t& status) {
    status = 0;
    if (count <= 0) {
        MEMFRD(base, offset);
        return;
    }
    // With no earlier block, realloc gets a null pointer and simply allocates.
    void* old = offset != 0 ? block_address(base, offset, 8) : nullptr;
    void* block = std::realloc(old, static_cast<std::size_t>(count) * 8);
    if (!block) {
        // The old block is still valid after a failed realloc, so offset is left alone and the
        // data remains reachable.
        status = 9999;
        return;
    }
    std::int64_t fresh = 0;
    if (!block_offset(base, block, 8, fresh) || fresh == 0) {
        // not reachable from the base array in whole words
        std::free(block);
        // Realloc has already taken over the old block, so the old offset must not be used again.
        offset = 0;
        status = 9999;
        return;
    }
    offset = fresh;
}

void MEMFRD(const double* base, std::int64_t& offset) {
    if (offset != 0) std::free(block_address(base, offset, 8));
    // Clearing the offset makes a second call do nothing.
    offset = 0;
}

void MEMFRI(const std::int32_t* base, std::int64_t& offset) {
    if (offset != 0) std::free(block_address(base, offset, 4));
    offset = 0;
}

void SYMALC(std::int64_t bytes, std::intptr_t& address) {
    // Stays 0 for a size of 0 or less and when malloc fails; SYFREE accepts that 0.
    address = 0;
    if (bytes <= 0) return;
    address = reinterpret_cast<std::intptr_t>(std::malloc(static_cast<std::size_t>(bytes)));
}

void SYFREE(std::intptr_t address) { std::free(reinterpret_cast<void*>(address)); }

std::intptr_t SYADRS(const void* argument) { return reinterpret_cast<std::intptr_t>(argument); }

void SYCPYW(std::intptr_t base, std::int64_t offset, std::int32_t* buffer, std::int32_t count,
            std::int32_t direction) {
    if (count <= 0) return;
    // Offsets count from 1, so offset 1 is the word at base itself. Direction 0 copies from the
    // array to the buffer, any other value the other way.
    auto* array = reinterpret_cast<std::int32_t*>(base) + (offset - 1);
    if (direction == 0)
        std::memmove(buffer, array, static_cast<std::size_t>(count) * 4);
    else
        std::memmove(array, buffer, static_cast<std::size_t>(count) * 4);
}

// ---------------------------------------------------------------- word files

void CIOOPN(std::int64_t mode, std::int64_t& error, std::int64_t& fd, std::int64_t& size,
            std::string_view name) {
    error = 0;
    size = 0;
    std::string path = trim_blanks(name);
    if (path.size() > 512) {
        fd = -1;
        return;
    }
    int flags = 0;
    // Modes 1 and 5 insist on a new file, 2 and 6 on an existing one, and 3 takes either. Mode 5
    // differs from 1 only in that CIOCLS removes the file.
    switch (mode) {
        case 1: flags = O_RDWR | O_CREAT | O_EXCL; break;
        case 2: flags = O_RDWR; break;
        case 3: flags = O_RDWR | O_CREAT; break;
        case 5: flags = O_RDWR | O_CREAT | O_EXCL; break;
        case 6: flags = O_RDONLY; break;
        default:
            fd = -1;
            error = EINVAL;
            return;
    }
    int d = ::open(path.c_str(), flags, 0666);
    fd = d;
    if (d < 1) {
        error = errno;
        return;
    }
    off_t end = ::lseek(d, 0, SEEK_END);
    // The size is in whole 8-byte words: a file of 20 bytes counts as 2.
    size = end > 0 ? end / 8 : 0;
    // Clears a swap flag left by an earlier file on this number, so CIOSWP must be called after
    // the open.
    if (d < kSwapTableSize) state.swap[static_cast<std::size_t>(d)] = 0;
    // A descriptor number closed behind our back (not through CIOCLS) is handed out again: what
    // was noted for its earlier file must not remove this one at its close.
    if (mode == 5) state.temporary_files[d] = path;
    else state.temporary_files.erase(d);
}

namespace {

// Runs a transfer in steps, each given the bytes moved so far, until `bytes` have moved, the file
// has no more, or a step fails (an interrupted one is tried again): the bytes moved, or the failed
// step's result with `error` set.
template <class Step>
std::int64_t MoveBytes(std::int64_t bytes, std::int64_t& error, Step step) {
    std::int64_t moved = 0;
    while (moved < bytes) {
        const ssize_t r = step(moved);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return r;
        }
        // The end of the file is no error; the caller sees it as a count smaller than asked for.
        if (r == 0) break;
        moved += r;
    }
    return moved;
}

}  // namespace

void CIORDW(std::int64_t fd, std::int64_t direction, std::int64_t position, std::int64_t count,
            void* buffer, std::int64_t& error, std::int64_t& words) {
    error = 0;
    // Only the low 32 bits of fd count, with their sign: 0xffffffff becomes -1.
    int d = static_cast<int>(static_cast<std::int32_t>(fd & 0xffffffff));
    // A larger request is cut without an error, so callers must go by words to see how much was
    // moved.
    count = std::min(count, kMaxWordsPerTransfer);
    if (position < 0) {
        words = -1;
        error = EINVAL;
        return;
    }
    std::int64_t bytes = count > 0 ? count * 8 : 0;
    auto* p = static_cast<char*>(buffer);
    // Positioned transfers: one call each, and the file's offset is nobody's state.
    const std::int64_t moved = MoveBytes(bytes, error, [&](std::int64_t done) {
        const auto left = static_cast<std::size_t>(bytes - done);
        // Position counts 8-byte words from 0: position 10 with 16 bytes already moved continues
        // at byte 96.
        const off_t at = static_cast<off_t>(position * 8 + done);
        return direction == 1 ? ::pwrite(d, p + done, left, at) : ::pread(d, p + done, left, at);
    });
    if (moved < 0) {
        words = moved;
        return;
    }
    // Foreign-order data read from the file is turned into this machine's order. A write
    // sends the caller's words as they stand and leaves the caller's buffer untouched.
    if (direction != 1 && moved > 0 && d >= 0 && d < kSwapTableSize &&
        state.swap[static_cast<std::size_t>(d)] != 0)
        swap_groups(buffer, moved);
    words = moved / 8;
}

// Writes equally long pieces from separate places in memory as one continuous stretch of the file,
// starting at word position.
void CIOWRV(std::int64_t fd, std::int64_t position, const void* const* piece, std::int64_t pieces,
            std::int64_t piece_words, std::int64_t& error, std::int64_t& words) {
    error = 0;
    words = 0;
    int d = static_cast<int>(static_cast<std::int32_t>(fd & 0xffffffff));
    if (pieces <= 0 || piece_words <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(piece_words) * 8;
    std::vector<iovec> io(static_cast<std::size_t>(pieces));
    // The cast only satisfies the iovec type; pwritev reads the pieces and does not change them.
    for (std::size_t i = 0; i < io.size(); ++i) io[i] = {const_cast<void*>(piece[i]), bytes};
    // After a short write the list is taken up again where it stopped; at most IOV_MAX pieces
    // go in one call.
    std::size_t first = 0;
    std::int64_t consumed = 0;
    const std::int64_t moved = MoveBytes(pieces * piece_words * 8, error, [&](std::int64_t done) {
        // Skips what earlier calls wrote. With 16-byte pieces and 20 bytes done, the first piece
        // is finished and the second resumes 4 bytes in with 12 left. Both first and consumed live
        // outside the step, so the place is kept between calls.
        while (consumed < done) {
            const std::size_t take = std::min(static_cast<std::size_t>(done - consumed), io[first].iov_len);
            io[first].iov_base = static_cast<char*>(io[first].iov_base) + take;
            io[first].iov_len -= take;
            consumed += static_cast<std::int64_t>(take);
            if (io[first].iov_len == 0) ++first;
        }
        const int n = static_cast<int>(std::min<std::size_t>(io.size() - first, IOV_MAX));
        return ::pwritev(d, io.data() + first, n, static_cast<off_t>(position * 8 + done));
    });
    words = moved < 0 ? moved : moved / 8;
}

void CIOCLS(std::int64_t fd, std::int64_t& error, std::int64_t& result) {
    error = 0;
    int d = static_cast<int>(static_cast<std::int32_t>(fd & 0xffffffff));
    result = ::close(d);
    if (result < 0) error = errno;
    if (auto it = state.temporary_files.find(d); it != state.temporary_files.end()) {
        // The file is removed only after a successful close, but its entry is dropped either way,
        // as the number may soon belong to another file.
        if (result == 0) ::unlink(it->second.c_str());
        state.temporary_files.erase(it);
    }
}

void CIOCMT(std::int64_t fd, std::int64_t& error, std::int64_t& result) {
    error = 0;
    int d = static_cast<int>(static_cast<std::int32_t>(fd & 0xffffffff));
    // Waits until the file's data has been handed to the storage device; the descriptor stays
    // open.
    result = ::fsync(d);
    if (result < 0) error = errno;
}

// An existing target is replaced. A missing source gives result 1 with error 0, and an overlong
// name -17, also with error 0; -18, -16 and -1 stand for an unwritable source, a target that
// cannot be removed and a failed rename, each with errno in error.
void CIORNM(std::string_view old_name, std::string_view new_name, std::int64_t& error,
            std::int64_t& result) {
    error = 0;
    std::string from = trim_blanks(old_name), to = trim_blanks(new_name);
    if (from.size() > 512 || to.size() > 512) {
        result = -17;
        return;
    }
    if (::access(from.c_str(), F_OK) != 0) {
        result = 1;
        return;
    }
    if (::access(from.c_str(), W_OK) != 0) {
        error = errno;
        result = -18;
        return;
    }
    if (::access(to.c_str(), F_OK) == 0 && ::unlink(to.c_str()) != 0) {
        error = errno;
        result = -16;
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = errno;
        result = -1;
        return;
    }
    result = 0;
}

void CIOSWP(std::int64_t fd, std::int64_t flag) {
    int d = static_cast<int>(static_cast<std::int32_t>(fd & 0xffffffff));
    // Takes effect on later CIORDW reads; data being written is never swapped.
    if (d >= 0 && d < kSwapTableSize) state.swap[static_cast<std::size_t>(d)] = flag != 0 ? 1 : 0;
}

// ---------------------------------------------------------------- other

void SYRENM(const std::int32_t* old_name, std::int32_t old_length, const std::int32_t* new_name,
            std::int32_t new_length, std::int32_t& result) {
    // Unlike CIORNM, this one reports no errno, only the result: -2 for a name of 256 or more
    // words, 1 for a missing source, -1 for a failed rename.
    if (old_length >= 256 || new_length >= 256) {
        result = -2;
        return;
    }
    std::string from = SyFromWords(old_name, old_length);
    std::string to = SyFromWords(new_name, new_length);
    if (::access(from.c_str(), F_OK) != 0) {
        result = 1;
        return;
    }
    ::unlink(to.c_str());
    result = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

void AIWILD(std::string_view text, std::string_view pattern, std::int32_t exact,
            std::int32_t& result) {
    // The matcher takes the pattern first, the reverse of this routine's own order.
    result = WdWildMatch(WdStrFromFixed(pattern), WdStrFromFixed(text), exact != 0) ? 1 : 0;
}

std::string SyFromWords(const std::int32_t* text, std::int32_t length) {
    std::string r;
    for (std::int32_t i = 0; i < length; ++i) r += static_cast<char>(text[i] & 0xff);
    return r;
}

void SyToWords(std::string_view text, std::int32_t* words) {
    // The text's own size serves as the capacity, so all of it is written: words must have that
    // many elements, and no terminator is added.
    std::int32_t n = static_cast<std::int32_t>(text.size());
    put_low_bytes(text, words, n);
}

std::string SyBuildDate(std::string_view compiler_date) {
    std::string d(compiler_date);
    // Padding to 11 characters keeps the fixed positions below valid for a short text. "Mar  5
    // 2024" becomes "05-MAR-2024".
    d.resize(11, ' ');
    std::string month = d.substr(0, 3);
    for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A one-digit day has a blank in its first place, which becomes 0.
    const char day[2] = {d[4] == ' ' ? '0' : d[4], d[5]};
    return std::string(day, 2) + "-" + month + "-" + d.substr(7, 4);
}

}  // namespace quillane
