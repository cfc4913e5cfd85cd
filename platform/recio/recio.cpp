// platform/recio/recio.cpp: the unit table, OPEN/CLOSE/INQUIRE/REWIND/BACKSPACE, formatted,
// unformatted sequential and direct-access records, and the table of I/O status texts.
//
// A unit is in one of these states:
//   CLOSED      no file; every transfer gives kOpenRequired. open() moves it to OPEN.
//   OPEN        a stdio stream on the file with our own buffer. The stream's position is the
//               unit's position; buffered writes exist only in memory until flush()/close()/
//               flush_all() (the last also runs at normal program exit).
//   OPEN+TRUNC  a sequential unit positioned inside its file (after open, rewind, backspace or
//               a read): the next write first cuts the file at the position, since a record
//               written to a sequential file is its last record.
//   OPEN+EOF    a read met the end of the file; backspace() then only clears the mark.
// close() moves any of the OPEN states to CLOSED (units 5 and 6 go back to the standard
// streams). Invariants: (1) a direct unit is never cut; (2) the stream never holds buffered
// input when it is written, nor unwritten output when it is read or repositioned (last_op
// tells which fseek/fflush the switch needs); (3) scratch files are unlinked at open.
#include "platform/recio/recio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillane::recio {

namespace {

// Units are indexed by their own number, so slot 0 exists but stays unused; the range checks
// accept 1 to 99 only.
constexpr int kUnits = 100;
// This is 2^31 - 9: a subrecord of this length plus its two 4-byte markers comes to 2147483647
// bytes, the largest signed 32-bit value.
constexpr std::size_t kDefaultSubrecord = 2147483639;
constexpr std::size_t kStreamBuffer = 1 << 18;

// A default-constructed Unit is the CLOSED state. The destructor does not close fp, so a Unit may
// be overwritten only when its stream is closed or is a standard one. close() and open() keep to
// this.
struct Unit {
    std::FILE* fp = nullptr;
    bool standard = false;  // connected to stdin/stdout: never closed or cut
    bool formatted = true;
    bool direct = false;
    bool can_read = true;
    bool can_write = true;
    bool scratch = false;
    // Set by open, rewind, backspace and reads on sequential units, and consumed by begin_write.
    // Setting it costs nothing, and a file that is only read is never cut.
    bool truncate_pending = false;
    bool at_eof = false;
    enum LastOp { kNone, kRead, kWrite } last = kNone;
    // Bytes per record on a direct unit, where it is above zero. On a formatted sequential unit it
    // is the longest line allowed, without the line end, and 0 means no limit.
    int recl = 0;
    // Device and inode identify the file itself, so open() and inquire_file() recognise it under
    // another path or through a link.
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;
    // Handed to setvbuf, so it must outlive fp: close() calls fclose before it resets the Unit.
    std::unique_ptr<char[]> buffer;
};

struct RecioState {
    bool started = false;
    std::array<Unit, kUnits> units;
    std::size_t max_subrecord = kDefaultSubrecord;
    std::vector<char> scratch;  // staging of direct-access records
    // getdelim allocates and enlarges this with malloc, and it is kept between calls so that
    // reading many lines does not allocate for each. It must not be replaced by memory from new.
    char* line = nullptr;       // line buffer of read_line (getdelim's)
    std::size_t line_cap = 0;
};
RecioState state;

// Resets the slot without closing anything, so the caller must have closed a file opened there.
// Any n other than 5 gets stdout.
void connect_standard(int n) {
    Unit& u = state.units[n];
    u = Unit{};
    u.standard = true;
    if (n == 5) {
        u.fp = stdin;
        u.can_write = false;
        u.name = "/dev/stdin";
    } else {
        u.fp = stdout;
        u.can_read = false;
        u.name = "/dev/stdout";
    }
}

void at_exit_flush() { flush_all(); }

// Runs on first use from find() and the other entry points, so callers need no set-up call. The
// flag keeps the exit handler from being registered twice and a reopened unit 5 or 6 from being
// reconnected.
void start() {
    if (state.started) return;
    state.started = true;
    connect_standard(5);
    connect_standard(6);
    std::atexit(at_exit_flush);
}

// The open unit n, or a status: kInvalidUnit, kOpenRequired.
int find(int n, Unit*& u) {
    start();
    if (n < 1 || n > 99) return kInvalidUnit;
    u = &state.units[n];
    return u->fp ? kDone : kOpenRequired;
}

// A word of OPEN or CLOSE: upper case, trailing blanks dropped.
std::string word(std::string_view s) {
    // Blanks are dropped at both ends and kept inside, so " old " becomes "OLD" and an all-blank
    // word becomes empty. Only a to z are changed, whatever the locale.
    std::string w;
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    for (std::size_t i = b; i < e; ++i) {
        char c = s[i];
        w.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    return w;
}

// The caller passes errno at once, before another library call can change it. Causes without a
// status of their own give the caller's fallback.
int errno_status(int err, int fallback) {
    switch (err) {
        case ENOENT: return kFileNotFound;
        case EEXIST: return kFileAlreadyExists;
        case EACCES:
        case EPERM:
        case EROFS: return kAccessNotAllowed;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case ENOSPC:
        case EDQUOT: return kNoSpaceLeft;
        case ENAMETOOLONG: return kFileNameError;
        default: return fallback;
    }
}

// realpath resolves links and relative parts but needs an existing file. For a missing one the
// path is only made absolute by prefixing the working directory, so parts such as ".." stay in the
// name.
std::string full_name(const std::string& path) {
    if (char* r = ::realpath(path.c_str(), nullptr)) {
        std::string s(r);
        std::free(r);
        return s;
    }
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) return std::string(cwd) + "/" + path;
    return path;
}

// Prepares the stream of u for a read: no unwritten output may stay in front of it.
int begin_read(Unit& u) {
    if (!u.can_read) return u.standard ? kReadError : kNotOpenForReading;
    // C requires a flush or a reposition between output and input on one stream. The flush also
    // puts the data in the file, where fstat and pread can see it.
    if (u.last == Unit::kWrite && std::fflush(u.fp) != 0) return kWriteError;
    u.last = Unit::kRead;
    // After a read the unit stands inside its file, so a write that follows must drop the later
    // records. Direct units are exempt because their other records have to survive.
    if (!u.direct && !u.standard) u.truncate_pending = true;
    return kDone;
}

// Prepares the stream of u for a write; a sequential unit inside its file is cut first.
int begin_write(Unit& u) {
    if (!u.can_write) return kWriteToReadOnly;
    u.at_eof = false;
    // Seeking to the current position discards the read-ahead, which C requires before output may
    // follow input. Standard streams are left out because they may be pipes or terminals that
    // cannot seek.
    if (u.last == Unit::kRead && !u.standard) {
        if (::fseeko(u.fp, ::ftello(u.fp), SEEK_SET) != 0) return kWriteError;
    }
    if (u.truncate_pending) {
        u.truncate_pending = false;
        // ftello gives the logical position, not how far the buffer has read ahead. With three
        // 10-byte lines, rewind, one read and a write, pos is 10: the file is cut to 10 bytes and
        // the new line becomes the second and last.
        off_t pos = ::ftello(u.fp);
        if (pos < 0 || std::fflush(u.fp) != 0 || ::ftruncate(::fileno(u.fp), pos) != 0)
            return kWriteError;
    }
    u.last = Unit::kWrite;
    return kDone;
}

// Call this directly after the failed write, because errno is examined here. The error mark is
// cleared so that it does not make a later transfer on the unit look failed.
int write_status(Unit& u) {
    if (!std::ferror(u.fp)) return kDone;
    std::clearerr(u.fp);
    return errno == ENOSPC ? kNoSpaceLeft : kWriteError;
}

// Moves the stream of u to pos (after writing out what is buffered).
int seek(Unit& u, off_t pos) {
    if (u.last == Unit::kWrite && std::fflush(u.fp) != 0) return kWriteError;
    if (::fseeko(u.fp, pos, SEEK_SET) != 0) return kReadError;
    // A successful fseeko allows either a read or a write next, so no direction is remembered.
    // truncate_pending is left to the caller, since direct units use this function too.
    u.last = Unit::kNone;
    return kDone;
}

bool read_exact(Unit& u, void* p, std::size_t n) {
    // The unlocked calls skip the stream's lock, so two threads must not work on the same unit at
    // once.
    return ::fread_unlocked(p, 1, n, u.fp) == n;
}

bool write_exact(Unit& u, const void* p, std::size_t n) {
    return ::fwrite_unlocked(p, 1, n, u.fp) == n;
}

// Markers are stored low byte first whatever the host's byte order: 10 becomes 0A 00 00 00 and -5
// becomes FB FF FF FF.
void put_marker(unsigned char* b, std::int32_t v) {
    auto x = static_cast<std::uint32_t>(v);
    b[0] = static_cast<unsigned char>(x);
    b[1] = static_cast<unsigned char>(x >> 8);
    b[2] = static_cast<unsigned char>(x >> 16);
    b[3] = static_cast<unsigned char>(x >> 24);
}

std::int32_t get_marker(const unsigned char* b) {
    // Each byte is widened to unsigned before the shift, so a high bit in b[3] does not get
    // shifted into the sign of an int.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 |
                                     static_cast<std::uint32_t>(b[3]) << 24);
}

// Bytes between the position of u and the end of its file (for checking a length marker
// before trusting it); -1 when unknown.
long long bytes_left(Unit& u) {
    struct stat st {};
    // Pipes and devices have no meaningful size, so they report unknown and the length check is
    // skipped for them.
    if (::fstat(::fileno(u.fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    off_t pos = ::ftello(u.fp);
    return pos < 0 ? -1 : static_cast<long long>(st.st_size - pos);
}

// Reads one logical unformatted record: `sink(data, n)` receives its data piece by piece;
// `length` the whole record's length.
template <class Sink>
int read_unformatted(int n, std::size_t& length, Sink sink) {
    length = 0;
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (u->formatted || u->direct) return kMixedAccess;
    if (int st = begin_read(*u); st != kDone) return st;
    bool first = true;
    for (;;) {
        unsigned char m[4];
        std::size_t got = ::fread_unlocked(m, 1, 4, u->fp);
        // Only an end of file exactly at the start of a record is a normal end. One inside a
        // marker, or where a continuation was announced, is a format error.
        if (got == 0 && first && std::feof(u->fp)) {
            std::clearerr(u->fp);
            u->at_eof = true;
            return kEndOfFile;
        }
        if (got != 4) {
            std::clearerr(u->fp);
            return kSegmentedRecordError;
        }
        std::int32_t head = get_marker(m);
        // The magnitude of INT32_MIN does not fit in 32 bits, and write_record cannot produce it,
        // so it is refused as a length.
        if (head == INT32_MIN) return kSegmentedRecordError;
        std::size_t len = static_cast<std::size_t>(head < 0 ? -static_cast<long long>(head) : head);
        // Long lengths are compared with the file before any data is delivered: 100000 with 50000
        // bytes left fails at once, since 100004 are needed. Up to 65536 the fstat call is saved,
        // and a false length shows up as a short read.
        if (len > (1u << 16)) {
            long long left = bytes_left(*u);
            if (left >= 0 && static_cast<long long>(len) + 4 > left) return kSegmentedRecordError;
        }
        char chunk[1 << 14];
        std::size_t done = 0;
        while (done < len) {
            std::size_t step = std::min(len - done, sizeof chunk);
            if (!read_exact(*u, chunk, step)) {
                std::clearerr(u->fp);
                return kSegmentedRecordError;
            }
            sink(chunk, step);
            done += step;
        }
        if (!read_exact(*u, m, 4)) {
            std::clearerr(u->fp);
            return kSegmentedRecordError;
        }
        // Only the size has to agree with the front marker. The sign of the rear marker says
        // whether a subrecord precedes this one, which matters to backspace() and not to forward
        // reading.
        std::int32_t tail = get_marker(m);
        std::size_t tlen = static_cast<std::size_t>(tail < 0 ? -static_cast<long long>(tail) : tail);
        if (tail == INT32_MIN || tlen != len) return kSegmentedRecordError;
        length += len;
        first = false;
        if (head >= 0) return kDone;
    }
}

}  // namespace

// ---------------------------------------------------------------- status texts

std::string_view iostat_text(int iostat) {
    struct Entry {
        int n;
        const char* text;
    };
    // The table has static storage, so the returned view stays valid. Numbers without an entry,
    // such as 58, give an empty view.
    static constexpr Entry table[] = {
        {21, "DUPLICATE FILE SPECIFICATIONS"},
        {22, "INPUT RECORD TOO LONG"},
        {23, "BACKSPACE ERROR"},
        {24, "END-OF-FILE DURING READ"},
        {25, "RECORD NUMBER OUTSIDE RANGE"},
        {26, "OPEN OR DEFINE FILE REQUIRED"},
        {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
        {28, "CLOSE ERROR"},
        {29, "FILE NOT FOUND"},
        {30, "OPEN FAILURE"},
        {31, "MIXED FILE ACCESS MODE"},
        {32, "INVALID LOGICAL UNIT NUMBER"},
        {33, "ENDFILE ERROR"},
        {34, "UNIT ALREADY OPEN"},
        {35, "SEGMENTED RECORD FORMAT ERROR"},
        {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
        {37, "INCONSISTENT RECORD LENGTH"},
        {38, "ERROR DURING WRITE"},
        {39, "ERROR DURING READ"},
        {40, "RECURSIVE I/O OPERATION"},
        {41, "INSUFFICIENT VIRTUAL MEMORY"},
        {42, "NO SUCH DEVICE"},
        {43, "FILE NAME SPECIFICATION ERROR"},
        {44, "INCONSISTENT RECORD TYPE"},
        {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
        {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
        {47, "WRITE TO READONLY FILE"},
        {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
        {49, "INVALID KEY SPECIFICATION"},
        {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
        {51, "INCONSISTENT FILE ORGANIZATION"},
        {52, "SPECIFIED RECORD LOCKED"},
        {53, "NO CURRENT RECORD"},
        {54, "REWRITE ERROR"},
        {55, "DELETE ERROR"},
        {56, "UNLOCK ERROR"},
        {57, "FIND ERROR"},
        {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
        {60, "INFINITE FORMAT LOOP"},
        {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
        {62, "SYNTAX ERROR IN FORMAT"},
        {63, "OUTPUT CONVERSION ERROR"},
        {64, "INPUT CONVERSION ERROR"},
        {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
        {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
        {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
        {600, "ACCESS NOT ALLOWED"},
        {601, "FILE ALREADY EXISTS"},
        {602, "FILE NOT FOUND"},
        {603, "TOO MANY OPEN FILES"},
        {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
        {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
        {608, "NO SPACE LEFT ON DEVICE"},
        {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
        {613, "END OF FILE ENCOUNTERED"},
        {616, "INVALID NUMBER IN INPUT"},
    };
    for (const Entry& e : table)
        if (e.n == iostat) return e.text;
    return {};
}

// ---------------------------------------------------------------- units

int open(int n, const OpenOptions& o) {
    start();
    if (n < 1 || n > 99) return kInvalidUnit;
    // Every keyword is checked before the file system is touched, so a misspelt word cannot create
    // or empty a file.
    const std::string status = word(o.status), form = word(o.form), access = word(o.access),
                      action = word(o.action), position = word(o.position);
    if (status != "NEW" && status != "OLD" && status != "UNKNOWN" && status != "SCRATCH" &&
        status != "REPLACE")
        return kKeywordValueError;
    if (form != "FORMATTED" && form != "UNFORMATTED") return kKeywordValueError;
    if (access != "SEQUENTIAL" && access != "DIRECT") return kKeywordValueError;
    if (action != "READ" && action != "WRITE" && action != "READWRITE") return kKeywordValueError;
    if (position != "ASIS" && position != "REWIND" && position != "APPEND") return kKeywordValueError;
    const bool direct = access == "DIRECT";
    // A direct unit needs a record length because the offset of a record is computed from it. A
    // sequential one may leave it at 0.
    if (direct && o.recl <= 0) return kInconsistentOpenClose;
    if (o.recl < 0) return kInconsistentOpenClose;
    if (status == "SCRATCH" && action == "READ") return kInconsistentOpenClose;

    std::string path = status == "SCRATCH" ? std::string() : o.file;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    // A blank name falls back to one made from the unit number: unit 12 gets "fort.12" in the
    // working directory.
    if (status != "SCRATCH" && path.empty()) path = "fort." + std::to_string(n);

    Unit& u = state.units[n];
    struct stat st {};
    const bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
    if (exists) {
        // The same file on another unit is refused; on this unit the connection stays, and
        // only its position follows the new position word.
        for (int i = 1; i < kUnits; ++i) {
            const Unit& v = state.units[i];
            if (!v.fp || v.standard || v.dev != st.st_dev || v.ino != st.st_ino) continue;
            if (i != n) return kUnitAlreadyOpen;
            if (v.formatted != (form == "FORMATTED") || v.direct != direct) return kUnitAlreadyOpen;
            if (position == "APPEND") {
                // The seek to 0 is there for its side effects: it writes out pending output and
                // resets the direction before the move to the end. At the end nothing is left to
                // cut, so the mark is cleared.
                if (int s = seek(u, 0); s != kDone) return s;
                if (::fseeko(u.fp, 0, SEEK_END) != 0) return kOpenFailure;
                u.truncate_pending = false;
            } else if (position == "REWIND") {
                return rewind(n);
            }
            return kDone;
        }
    }
    // Reached when the file is not connected here already. A unit holding another file must be
    // closed first, while standard units 5 and 6 may be taken over.
    if (u.fp && !u.standard) return kUnitAlreadyOpen;
    if (status == "NEW" && exists) return kFileAlreadyExists;
    if (status == "OLD" && !exists) return kFileNotFound;

    int fd = -1;
    int access_mode = action == "READ" ? O_RDONLY : action == "WRITE" ? O_WRONLY : O_RDWR;
    bool read_only_fallback = false;
    if (status == "SCRATCH") {
        const char* dir = std::getenv("TMPDIR");
        std::string templ = std::string(dir && *dir ? dir : "/tmp") + "/recioXXXXXX";
        // mkstemp fills in the X characters in place, so it needs the writable string and not a
        // constant. The file is created and opened in one step, so its name cannot clash with
        // another program's.
        fd = ::mkstemp(templ.data());
        if (fd < 0) return errno_status(errno, kOpenFailure);
        ::unlink(templ.c_str());
        path = templ;
    } else {
        int flags = access_mode | O_CLOEXEC;
        if (status == "NEW") flags |= O_CREAT | O_EXCL;
        if (status == "UNKNOWN") flags |= O_CREAT;
        if (status == "REPLACE") flags |= O_CREAT | O_TRUNC;
        // Opening for READ neither creates nor empties a file, so UNKNOWN with READ on a missing
        // file ends as kFileNotFound.
        if (access_mode == O_RDONLY) flags &= ~(O_CREAT | O_EXCL | O_TRUNC);
        fd = ::open(path.c_str(), flags, 0666);
        // Only READWRITE may fall back to reading. REPLACE is excluded because a read-only open
        // would leave the old contents in place.
        if (fd < 0 && (errno == EACCES || errno == EROFS) && access_mode == O_RDWR &&
            status != "REPLACE") {
            // As the run-time library does for a file it may only read: open it read-only;
            // writes then report kWriteToReadOnly.
            const int refused = errno;
            fd = ::open(path.c_str(), (flags & ~(O_RDWR | O_CREAT | O_EXCL)) | O_RDONLY);
            read_only_fallback = fd >= 0;
            // No file to read either: the cause is the refused write (a read-only folder, say),
            // not that the file is not there.
            if (fd < 0) errno = refused;
        }
        if (fd < 0) return errno_status(errno, kOpenFailure);
        // A read-only open succeeds on a directory, so that case has to be caught here.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return kOpenFailure;
        }
    }
    const bool may_read = access_mode != O_WRONLY;
    const bool may_write = access_mode != O_RDONLY && !read_only_fallback;
    // Unlike with fopen, "w" in fdopen does not empty the file, so the contents depend only on the
    // flags given to open().
    std::FILE* fp = ::fdopen(fd, may_read && may_write ? "r+" : may_write ? "w" : "r");
    if (!fp) {
        ::close(fd);
        return kOpenFailure;
    }
    Unit nu;
    nu.fp = fp;
    nu.formatted = form == "FORMATTED";
    nu.direct = direct;
    nu.can_read = may_read;
    nu.can_write = may_write;
    nu.scratch = status == "SCRATCH";
    nu.recl = o.recl;
    nu.name = nu.scratch ? path : full_name(path);
    if (::fstat(fd, &st) == 0) {
        nu.dev = st.st_dev;
        nu.ino = st.st_ino;
    }
    // A direct unit is read and written a record at a time after a seek: a buffer of one record
    // (at least a page) keeps each transfer to one system call of the record's size.
    const std::size_t buffer_size =
        direct ? std::max<std::size_t>(static_cast<std::size_t>(o.recl), 4096) : kStreamBuffer;
    nu.buffer.reset(new char[buffer_size]);
    // setvbuf has to come before any other operation on the stream. Moving nu into the table later
    // hands over the unique_ptr but leaves the memory where it is, so the pointer held by stdio
    // stays valid.
    std::setvbuf(fp, nu.buffer.get(), _IOFBF, buffer_size);
    if (position == "APPEND" && !direct) {
        ::fseeko(fp, 0, SEEK_END);
    } else if (!direct) {
        // ASIS and REWIND both start at offset 0, so the first write to an existing sequential
        // file discards its old contents. Reading first moves the cut to behind the records read.
        nu.truncate_pending = true;
    }
    // The slot is about to lose its link to stdout, so text already written there is pushed out
    // first.
    if (u.standard && u.last == Unit::kWrite) std::fflush(u.fp);
    u = std::move(nu);
    return kDone;
}

int close(int n, std::string_view status) {
    start();
    if (n < 1 || n > 99) return kInvalidUnit;
    Unit& u = state.units[n];
    if (!u.fp) return kDone;
    const std::string disp = word(status);
    if (disp != "KEEP" && disp != "DELETE" && !disp.empty()) return kKeywordValueError;
    // A standard unit stays connected after close, whatever the status word, and later writes to
    // it still work.
    if (u.standard) {
        std::fflush(u.fp);
        return kDone;
    }
    int st = kDone;
    // fclose writes out the buffer and releases the stream even when it fails. The slot is
    // therefore cleared in either case, and the failure survives only in the returned status.
    if (std::fclose(u.fp) != 0) st = kCloseError;
    // A scratch file lost its name at open, so there is nothing to unlink. An earlier fclose
    // failure already has its status in st.
    if (disp == "DELETE" && !u.scratch && ::unlink(u.name.c_str()) != 0 && st == kDone) st = kCloseError;
    u = Unit{};
    if (n == 5 || n == 6) connect_standard(n);
    return st;
}

void reset() {
    start();
    // Statuses are ignored so that one failing unit does not keep the rest open. The standard
    // units are only flushed here, and the calls below then clear their direction and end-of-file
    // marks.
    for (int n = 1; n < kUnits; ++n) close(n, "KEEP");
    connect_standard(5);
    connect_standard(6);
    state.max_subrecord = kDefaultSubrecord;
}

void set_max_subrecord_length(std::size_t bytes) {
    // The upper limit keeps each subrecord length within a signed 32-bit marker, and 0 restores
    // the default. A small value lets split records be produced from little data.
    state.max_subrecord = bytes == 0 ? kDefaultSubrecord : std::min(bytes, kDefaultSubrecord);
}

int rewind(int n) {
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (u->standard) return kDone;
    if (int st = seek(*u, 0); st != kDone) return st;
    u->at_eof = false;
    // A write straight after rewind starts the file afresh. A direct unit only moves.
    u->truncate_pending = !u->direct;
    return kDone;
}

int backspace(int n) {
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (u->direct || u->standard) return kBackspaceError;
    // The end of file counts as a record of its own: after a read hits it, the first backspace
    // steps back over that mark and the second over the last data record.
    if (u->at_eof) {
        u->at_eof = false;
        return kDone;
    }
    // The search below uses pread on the descriptor, which sees the file and not the stream's
    // buffer, so pending output has to be written first.
    if (u->last == Unit::kWrite && std::fflush(u->fp) != 0) return kWriteError;
    off_t pos = ::ftello(u->fp);
    if (pos < 0) return kBackspaceError;
    const int fd = ::fileno(u->fp);
    off_t target = 0;
    if (pos > 0 && !u->formatted) {
        // Step back over the subrecords of the record that ends here.
        off_t p = pos;
        // A negative rear marker means an earlier subrecord belongs to the same record. With
        // subrecords of 10 and 4 bytes ending at offset 30, the marker -4 moves p to 30 - 12 = 18,
        // then +10 moves it to 18 - 18 = 0 and ends the loop.
        for (;;) {
            unsigned char m[4];
            // Even an empty subrecord takes 8 bytes for its two markers, so fewer than 8 in front
            // of p cannot hold one.
            if (p < 8 || ::pread(fd, m, 4, p - 4) != 4) return kBackspaceError;
            std::int32_t tail = get_marker(m);
            if (tail == INT32_MIN) return kBackspaceError;
            off_t len = tail < 0 ? -static_cast<off_t>(tail) : tail;
            p -= len + 8;
            if (p < 0) return kBackspaceError;
            if (tail >= 0) break;
        }
        target = p;
    } else if (pos > 0) {
        // The previous line starts after the line end before the one that ends it.
        off_t p = pos;
        char c;
        // The line end that closes the line being stepped over must not be found by the search.
        // For "ab\ncd\n" at offset 6, p becomes 5, the search finds offset 2 and the target is 3.
        // A last line without a line end leaves p as it is.
        if (::pread(fd, &c, 1, p - 1) == 1 && c == '\n') --p;
        char buf[4096];
        target = 0;
        while (p > 0) {
            // The file is searched backwards in blocks of up to 4096 bytes, so long lines need no
            // extra memory. If no line end turns up, the target stays 0, the start of the first
            // line.
            off_t from = p > static_cast<off_t>(sizeof buf) ? p - static_cast<off_t>(sizeof buf) : 0;
            ssize_t got = ::pread(fd, buf, static_cast<std::size_t>(p - from), from);
            if (got != p - from) return kBackspaceError;
            const void* hit = ::memrchr(buf, '\n', static_cast<std::size_t>(got));
            if (hit) {
                target = from + (static_cast<const char*>(hit) - buf) + 1;
                break;
            }
            p = from;
        }
    }
    if (int st = seek(*u, target); st != kDone) return kBackspaceError;
    // A write now replaces the record just stepped over and drops everything behind it.
    u->truncate_pending = true;
    return kDone;
}

void flush_all() {
    // Without a start no unit can be open. Errors are not reported from here; a caller that needs
    // the status of one unit uses flush().
    if (!state.started) return;
    for (Unit& u : state.units)
        if (u.fp) std::fflush(u.fp);
}

int flush(int n) {
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    return std::fflush(u->fp) == 0 ? kDone : kWriteError;
}

int inquire_unit(int n, Inquiry& r) {
    start();
    r = Inquiry{};
    if (n < 1 || n > 99) return kDone;
    // A unit number in range exists even when nothing is connected to it, while one outside leaves
    // the cleared answer and still returns kDone.
    r.exists = true;
    const Unit& u = state.units[n];
    if (!u.fp) return kDone;
    r.opened = true;
    r.unit = n;
    r.name = u.name;
    r.form = u.formatted ? "FORMATTED" : "UNFORMATTED";
    r.access = u.direct ? "DIRECT" : "SEQUENTIAL";
    r.recl = u.recl;
    return kDone;
}

bool is_standard(int n) {
    start();
    if (n < 1 || n > 99) return false;
    const Unit& u = state.units[n];
    // Opening a file on unit 5 or 6 makes this false, and closing that file makes it true again.
    return u.fp && u.standard;
}

int inquire_file(std::string_view path_in, Inquiry& r) {
    start();
    r = Inquiry{};
    std::string path(path_in);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.empty()) return kFileNameError;
    struct stat st {};
    r.exists = ::stat(path.c_str(), &st) == 0;
    // The name is filled in even when the file does not exist, in which case it is only the path
    // made absolute.
    r.name = full_name(path);
    if (!r.exists) return kDone;
    for (int i = 1; i < kUnits; ++i) {
        const Unit& u = state.units[i];
        // Scratch units are passed over because their file no longer has a name to ask for. The
        // comparison is by device and inode, so another spelling of the path finds the unit too.
        if (!u.fp || u.standard || u.scratch || u.dev != st.st_dev || u.ino != st.st_ino) continue;
        r.opened = true;
        r.unit = i;
        r.form = u.formatted ? "FORMATTED" : "UNFORMATTED";
        r.access = u.direct ? "DIRECT" : "SEQUENTIAL";
        r.recl = u.recl;
        break;
    }
    return kDone;
}

// ---------------------------------------------------------------- formatted sequential

int write_line(int n, std::string_view record) {
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (!u->formatted || u->direct) return kMixedAccess;
    // Checked before begin_write, so a line that is too long neither cuts the file nor leaves a
    // partial record.
    if (u->recl > 0 && record.size() > static_cast<std::size_t>(u->recl)) return kOutputOverflowsRecord;
    if (int st = begin_write(*u); st != kDone) return st;
    if (!write_exact(*u, record.data(), record.size()) || ::putc_unlocked('\n', u->fp) == EOF)
        return write_status(*u);
    return kDone;
}

int read_line(int n, std::string& record) {
    record.clear();
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (!u->formatted || u->direct) return kMixedAccess;
    if (int st = begin_read(*u); st != kDone) return st;
    std::FILE* fp = u->fp;
    ssize_t got = ::getdelim(&state.line, &state.line_cap, '\n', fp);
    if (got < 0) {
        // getdelim returns -1 both for an error and for the end of file, so the error mark has to
        // be read before clearerr wipes it.
        bool failed = std::ferror(fp);
        std::clearerr(fp);
        if (failed) return kReadError;
        u->at_eof = true;
        return kEndOfFile;
    }
    std::size_t len = static_cast<std::size_t>(got);
    if (len > 0 && state.line[len - 1] == '\n') {
        --len;
    } else {
        std::clearerr(fp);  // a last line without its line end
    }
    record.assign(state.line, len);
    // One carriage return before the line end is dropped, so files with CR LF line ends give the
    // same text. This comes before the length check, so it does not count against recl.
    if (!record.empty() && record.back() == '\r') record.pop_back();
    // The line has been consumed at this point and its full text is in record, so the next read
    // continues with the following line.
    if (u->recl > 0 && record.size() > static_cast<std::size_t>(u->recl)) return kInputRecordTooLong;
    return kDone;
}

// ---------------------------------------------------------------- unformatted sequential

int write_record(int n, const void* data, std::size_t bytes) {
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    if (u->formatted || u->direct) return kMixedAccess;
    if (bytes > 0 && !data) return kInvalidArgument;
    if (int st = begin_write(*u); st != kDone) return st;
    const auto* p = static_cast<const unsigned char*>(data);
    const std::size_t max = state.max_subrecord;
    std::size_t left = bytes;
    bool first = true;
    // With a maximum of 10, a 25-byte record becomes subrecords of 10, 10 and 5 with front markers
    // -10, -10, 5 and rear markers 10, -10, -5. The front sign announces a successor and the rear
    // sign a predecessor. The loop runs at least once, so an empty record is written as two zero
    // markers.
    do {
        std::size_t len = std::min(left, max);
        bool more = left > len;
        unsigned char m[4];
        put_marker(m, more ? -static_cast<std::int32_t>(len) : static_cast<std::int32_t>(len));
        if (!write_exact(*u, m, 4)) return write_status(*u);
        if (len > 0 && !write_exact(*u, p, len)) return write_status(*u);
        put_marker(m, first ? static_cast<std::int32_t>(len) : -static_cast<std::int32_t>(len));
        if (!write_exact(*u, m, 4)) return write_status(*u);
        p += len;
        left -= len;
        first = false;
    } while (left > 0);
    return kDone;
}

int read_record(int n, std::vector<std::byte>& record) {
    record.clear();
    std::size_t length = 0;
    // The record grows piece by piece as data arrives, so a false length marker cannot cause one
    // huge allocation. After an error it holds the pieces delivered so far.
    return read_unformatted(n, length, [&](const char* d, std::size_t k) {
        const auto* b = reinterpret_cast<const std::byte*>(d);
        record.insert(record.end(), b, b + k);
    });
}

int read_record_into(int n, void* data, std::size_t capacity, std::size_t& length) {
    if (capacity > 0 && !data) return kInvalidArgument;
    auto* out = static_cast<char*>(data);
    std::size_t filled = 0;
    // Fast path: one record that fits, read straight into the caller's memory.
    Unit* u = nullptr;
    if (int st = find(n, u); st != kDone) return st;
    // This path skips begin_read and its flush, so it is barred when the last operation was a
    // write. The two assignments below do the rest of what begin_read does.
    if (!u->formatted && !u->direct && u->can_read && u->last != Unit::kWrite) {
        unsigned char m[4];
        u->last = Unit::kRead;
        u->truncate_pending = true;
        std::size_t got = ::fread_unlocked(m, 1, 4, u->fp);
        if (got == 4) {
            std::int32_t head = get_marker(m);
            // A negative head means a split record, and a large or oversized one needs the length
            // check or the truncation of the general path. These cases fall through to it.
            if (head >= 0 && static_cast<std::size_t>(head) <= capacity &&
                static_cast<std::size_t>(head) <= (1u << 16)) {
                length = static_cast<std::size_t>(head);
                if (!read_exact(*u, out, length) || !read_exact(*u, m, 4)) {
                    std::clearerr(u->fp);
                    return kSegmentedRecordError;
                }
                return get_marker(m) == head ? kDone : kSegmentedRecordError;
            }
        }
        // Not the simple case: step back and take the general path.
        if (got > 0 && ::fseeko(u->fp, -static_cast<off_t>(got), SEEK_CUR) != 0) return kReadError;
        std::clearerr(u->fp);
    }
    return read_unformatted(n, length, [&](const char* d, std::size_t k) {
        // Data beyond capacity is read but not stored, so the unit still ends up behind the
        // record. length then exceeds capacity, which tells the caller that the record was cut
        // short.
        if (filled < capacity) {
            std::size_t take = std::min(k, capacity - filled);
            std::memcpy(out + filled, d, take);
            filled += take;
        }
    });
}

// ---------------------------------------------------------------- direct access

namespace {

// The unit n as an open direct unit of the given form, positioned at record `record`.
int direct_unit(int n, int record, bool formatted, Unit*& u) {
    if (int st = find(n, u); st != kDone) return st;
    if (!u->direct || u->formatted != formatted) return kMixedAccess;
    if (record < 1) return kNonExistentRecord;
    // Records count from 1: record 3 with recl 80 starts at 160. The cast comes before the
    // multiplication, so large files do not overflow an int. The seek also writes out the previous
    // record if the last operation was a write.
    return seek(*u, static_cast<off_t>(record - 1) * u->recl);
}

int direct_write(Unit& u, const void* data, std::size_t bytes, char pad) {
    if (bytes > static_cast<std::size_t>(u.recl)) return kOutputOverflowsRecord;
    if (int st = begin_write(u); st != kDone) return st;
    std::vector<char>& rec = state.scratch;
    // The file holds full records only: 3 bytes with recl 8 are followed by 5 pad characters, and
    // an empty one is all padding. The staging vector is shared by all units and keeps its memory
    // between calls.
    rec.assign(static_cast<std::size_t>(u.recl), pad);
    if (bytes > 0) std::memcpy(rec.data(), data, bytes);
    if (!write_exact(u, rec.data(), rec.size())) return write_status(u);
    return kDone;
}

int direct_read(Unit& u, void* data, std::size_t bytes) {
    if (int st = begin_read(u); st != kDone) return st;
    std::vector<char>& rec = state.scratch;
    rec.resize(static_cast<std::size_t>(u.recl));
    // The whole record must be present. A shorter piece at the end of the file gives kEndOfFile
    // and leaves the caller's memory unchanged.
    if (!read_exact(u, rec.data(), rec.size())) {
        bool eof = std::feof(u.fp);
        std::clearerr(u.fp);
        return eof ? kEndOfFile : kReadError;
    }
    // bytes must not exceed recl; read_direct checks this, and read_direct_line passes recl
    // itself.
    if (bytes > 0) std::memcpy(data, rec.data(), bytes);
    return kDone;
}

}  // namespace

int write_direct(int n, int record, const void* data, std::size_t bytes) {
    Unit* u = nullptr;
    if (int st = direct_unit(n, record, false, u); st != kDone) return st;
    if (bytes > 0 && !data) return kInvalidArgument;
    return direct_write(*u, data, bytes, '\0');
}

int read_direct(int n, int record, void* data, std::size_t bytes) {
    Unit* u = nullptr;
    if (int st = direct_unit(n, record, false, u); st != kDone) return st;
    if (bytes > 0 && !data) return kInvalidArgument;
    // Asking for less than a record is allowed and gives its first bytes; asking for more is
    // refused before anything is read.
    if (bytes > static_cast<std::size_t>(u->recl)) return kInputRequiresTooMuchData;
    return direct_read(*u, data, bytes);
}

int write_direct_line(int n, int record, std::string_view text) {
    Unit* u = nullptr;
    if (int st = direct_unit(n, record, true, u); st != kDone) return st;
    return direct_write(*u, text.data(), text.size(), ' ');
}

int read_direct_line(int n, int record, std::string& text) {
    text.clear();
    Unit* u = nullptr;
    if (int st = direct_unit(n, record, true, u); st != kDone) return st;
    // The text comes back recl characters long, with the blanks that write_direct_line added still
    // in place.
    text.resize(static_cast<std::size_t>(u->recl));
    int st = direct_read(*u, text.data(), text.size());
    if (st != kDone) text.clear();
    return st;
}

}  // namespace quillane::recio
