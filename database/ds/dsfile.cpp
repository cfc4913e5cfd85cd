// database/ds/dsfile.cpp: the DATABASE file: opening, checking and closing it (DSDBFO,
// DSDBFS), the unit open and close with its lock, record allocation, word-range transfers and
// the directory entries of the file's header.
//
// The rule of this layer (invariant 0 at the head of ds.cpp): no word read from the file is
// used as an address, offset, length or count before it is checked. Every overwrite of a
// committed record goes through the rollback journal (dsjournal.cpp, invariants 10 and 11).

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/ds/dsint.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

constexpr std::int32_t kRec = JLNFRC;
// I/O status for a file held by another open ("FILE READ-ONLY OR LOCKED AGAINST WRITING").
constexpr int kLocked = 607;
// I/O status for a file whose words fail the checks ("ILLEGAL STRUCTURE FOR UNFORMATTED FILE").
constexpr int kBadStructure = 605;

std::string Basename(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Header words other than the counters that every DATABASE file carries (word number, value).
constexpr std::int32_t kLayout[][2] = {{3, WDBCT}, {4, WDBDR}, {7, JLNFRC}, {17, WDDCT},
                                       {18, 16},   {19, 72},   {20, WWTAB},  {21, 16},
                                       {22, 72},   {23, WWFLD}, {24, WWRCA}, {25, WWHED},
                                       {26, WWTAL}};

std::string Trimmed(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The path the open builds from a blank directory, the name and a blank extension.
std::string PathOf(std::string_view name) {
    std::string path(255, ' ');
    FILNAM(" ", name, " ", path);
    return Trimmed(path);
}

// "DS FILE UNIT   9": the text reported in place of a file name for a unit.
std::string UnitText(std::int32_t unit) {
    std::string text = "DS FILE UNIT    ";
    INTCOL(text, 14, 16, unit);
    return text;
}

// An exclusive advisory lock on the file, without waiting; -1 when another open holds it.
int Lock(const std::string& path, bool& held_elsewhere) {
    held_elsewhere = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        held_elsewhere = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReportLocked(std::string_view name) {
    std::int32_t values[1] = {kLocked};
    DSERRO(-11, "DSIFOP", 1, values, name);
    MSGPUT("                  The file is in use by another session");
    MSGUSE(0);
}

void ReadHeader(std::int32_t unit, std::int32_t* header, std::int32_t& status) {
    DSIFRW(unit, kRec, 1, 1, 1, WDBCT, header, status);
}

void WriteHeader(std::int32_t unit, std::int32_t* header, std::int32_t& status) {
    DSIFWW(unit, kRec, 1, 1, 1, WDBCT, header, status);
}

// Adds one close to the header of the unit. status: 0 or the transfer's.
void CountClose(std::int32_t unit, std::int32_t& status) {
    std::int32_t header[WDBCT];
    ReadHeader(unit, header, status);
    if (status != 0) return;
    header[5] += 1;
    WriteHeader(unit, header, status);
}

// The checks an existing file must pass before any of its words is used as a count, a size or
// a record number: first the header alone, then (with the file's true record count) the
// directory entries. Each returns an empty text when sound, else what is wrong.
std::string CheckHeader(const std::int32_t* header) {
    for (const auto& [word, value] : kLayout)
        if (header[word - 1] != value)
            return "Header word " + std::to_string(word) + " is " + std::to_string(header[word - 1]) +
                   ", not " + std::to_string(value);
    const std::int32_t nd = header[26], nr = header[27];
    if (nd < 1) return "Number of directory entries " + std::to_string(nd) + " is not positive";
    if (nd > (JMXINT - 27) / 23) return "Number of directory entries " + std::to_string(nd) + " is too large";
    const std::int32_t table_records = DsHeaderRecords(nd);
    if (nr < table_records)
        return "Number of records " + std::to_string(nr) + " is below " +
               std::to_string(table_records);
    return {};
}

std::string CheckEntries(std::int32_t unit, const std::int32_t* header) {
    const std::int32_t nd = header[26], nr = header[27];
    const std::int32_t table_records = DsHeaderRecords(nd);
    for (std::int32_t d = 1; d <= nd; ++d) {
        std::string name(80, ' ');
        std::int32_t dbdir = 0, szddt = 0, msdir = 0, status = 0;
        DSIDEN(1, unit, d, name, dbdir, szddt, msdir, status);
        if (status != 0) return "Directory entry " + std::to_string(d) + " cannot be read";
        if (dbdir <= 0) continue;
        const std::string entry = "Directory entry " + std::to_string(d);
        if (dbdir <= table_records || dbdir > nr)
            return entry + " starts at record " + std::to_string(dbdir) + " outside the file";
        if (szddt < WDDCT + 39 + 31) return entry + " has a control area of " + std::to_string(szddt) + " words";
        if (msdir < JLNPAG || msdir > (1 << 28) || msdir % JLNPAG != 0)
            return entry + " has a directory size of " + std::to_string(msdir) + " words";
        std::int64_t records = (std::int64_t(szddt) + DsPages(msdir) - 1) / kRec + 1;
        if (dbdir + records - 1 > nr)
            return entry + " runs past the file's " + std::to_string(nr) + " records";
    }
    return {};
}

}  // namespace

void DsReportDamaged(std::string_view routine, std::string_view file_name, std::string_view what,
                     std::string_view where) {
    std::int32_t values[1] = {kBadStructure};
    DSERRO(-13, routine, 1, values, file_name);
    const std::string indent(18, ' ');
    MSGPUT(indent + "The model file is damaged: " + std::string(file_name));
    if (!where.empty()) MSGPUT(indent + std::string(where));
    MSGPUT(indent + std::string(what.substr(0, 61)));
    MSGUSE(0);
}

std::string DsUnitPath(std::int32_t unit) {
    DsState& S = DsMem();
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size())) return " ";
    return S.units[unit].path.empty() ? std::string(" ") : S.units[unit].path;
}

// ---------------------------------------------------------------- unit open and close

void DSIFOP(std::int32_t unit, std::string_view open_status, std::int32_t reclen,
            std::string_view file_name, std::int32_t& status) {
    DsState& S = DsMem();
    const bool scratch = Trimmed(open_status) == "SCRATCH";
    const bool replace = Trimmed(open_status) == "NEW";
    const std::string path = scratch ? std::string() : PathOf(file_name);
    bool held = false;
    int lock_fd = -1;
    if (!scratch) {
        // The file must not be held by another open, in this process or another one: a
        // replacement would move it aside under its user, a second unit would write beside
        // the first.
        recio::Inquiry inquiry;
        recio::inquire_file(path, inquiry);
        lock_fd = inquiry.opened ? -1 : Lock(path, held);
        if (inquiry.opened || held) {
            ReportLocked(file_name);
            status = -11;
            return;
        }
        // The lock is ours, so a journal beside the file was left by a session that is gone:
        // the file goes back to its last save before anything reads it.
        // A journal beside a file that does not exist would be applied to the new file of
        // that name: for NEW it goes (inside DsJournalRecover). One beside a file we cannot
        // lock or open stays for the open that can.
        bool found = false;
        std::int32_t restored = 0;
        const bool absent = ::access(path.c_str(), F_OK) != 0;
        const int st = (lock_fd >= 0 || (replace && absent)) ? DsJournalRecover(path, found, restored) : 0;
        if (found && lock_fd >= 0 && st == kJournalDamaged) {
            MSGPUT("%DS--------WARNING: the journal beside the DATABASE file is damaged and was");
            MSGPUT("                  not applied: the file may hold changes its last save did not");
            MSGPUT("                  " + std::string(file_name.substr(0, 61)));
            MSGPUT("                  The journal is kept as " + Basename(DsJournalPath(path)) + ".bad");
            MSGUSE(1);
        } else if (found && lock_fd >= 0) {
            if (st != 0) {
                std::int32_t values[1] = {st == kJournalNotWritable ? recio::kAccessNotAllowed : st};
                DSERRO(-14, "DSIFOP", 1, values, file_name);
                MSGPUT("                  The journal " + Basename(DsJournalPath(path)) + " was not applied:");
                MSGPUT(st == kJournalNotWritable
                           ? "                  the file cannot be written (read-only). The journal stays."
                           : "                  it could not be copied back. The journal stays.");
                MSGUSE(0);
                ::close(lock_fd);
                status = -14;
                return;
            }
            std::string name(file_name.substr(0, 61));
            MSGPUT("%DS--------INFO:   DATABASE file restored to its last save");
            MSGPUT("                  " + name);
            MSGPUT("                  " + std::to_string(restored) +
                   " records copied back from the journal the session left");
            MSGUSE(0);
        }
        if (replace && lock_fd >= 0) {
            ::close(lock_fd);
            lock_fd = -1;
        }
    }
    // A session writes its model file: one it may only read is refused here, by name, not at
    // its first write.
    if (!scratch && !replace && ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        const bool disk = errno == EROFS;
        if (lock_fd >= 0) ::close(lock_fd);
        std::int32_t values[1] = {recio::kAccessNotAllowed};
        DSERRO(-11, "DSIFOP", 1, values, file_name);
        MSGPUT(disk ? "                  The file is on a read-only disk: a session must write it"
                    : "                  The file is read-only: a session must write it");
        MSGUSE(0);
        status = -11;
        return;
    }
    int iostat = 0;
    DIROPN(unit, " ", file_name, " ", open_status, reclen, "UNFORMATTED", iostat);
    if (iostat != 0) {
        if (lock_fd >= 0) ::close(lock_fd);
        std::int32_t values[1] = {iostat};
        DSERRO(-11, "DSIFOP", 1, values, file_name);
        status = -11;
        return;
    }
    if (!scratch && lock_fd < 0) {
        lock_fd = Lock(path, held);
        if (lock_fd < 0 && held) {
            int ignored = 0;
            DIRCLS(unit, ignored);
            ReportLocked(file_name);
            status = -11;
            return;
        }
    }
    if (unit >= 1 && unit < static_cast<std::int32_t>(S.units.size())) {
        S.units[unit] = DsState::Unit{true, scratch, path, lock_fd, {}};
        if (!scratch) S.units[unit].io_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        DsJournalStart(unit);
    } else if (lock_fd >= 0) {
        ::close(lock_fd);
    }
    status = 0;
}

void DSIFA1(std::int32_t unit, std::int32_t reclen, std::int32_t first_record, std::int32_t count,
            std::int32_t& status) {
    (void)reclen;  // records are always 4096 words
    std::vector<std::int32_t> zeros(static_cast<std::size_t>(kRec), 0);
    status = 0;
    for (std::int32_t r = 0; r < count; ++r) {
        const int st = DsPutRecords(unit, first_record + r, 1, zeros.data());
        if (st != 0) {
            std::int32_t values[1] = {st};
            DSERRO(-12, "DSIFA1", 1, values, UnitText(unit));
            status = -12;
            return;
        }
    }
}

void DSIFCL(std::int32_t unit, std::int32_t /*reclen*/, std::int32_t /*unused*/,
            std::string_view disposition, std::int32_t& status) {
    DsState& S = DsMem();
    // Overwrites no save has committed are undone first: the file keeps its last save.
    if (Trimmed(disposition) != "delete") DsJournalRollback(unit, 0, true);
    int iostat = 0;
    DIRCLS(unit, iostat);
    status = 0;
    if (iostat != 0) {
        std::int32_t values[1] = {-1};
        DSERRO(-15, "DSIFCL", 1, values, UnitText(unit));
        status = -1;
    }
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size())) return;
    DsState::Unit& u = S.units[unit];
    const bool remove = u.open && !u.scratch && Trimmed(disposition) == "delete" && !u.path.empty();
    if (remove) std::remove(u.path.c_str());
    DsJournalClose(unit, true);
    if (u.io_fd >= 0) ::close(u.io_fd);
    if (u.lock_fd >= 0) ::close(u.lock_fd);
    u = DsState::Unit{};
}

// ---------------------------------------------------------------- record transfers

namespace {
int IoFd(std::int32_t unit) {
    DsState& S = DsMem();
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size()) || !S.units[unit].open) return -1;
    return S.units[unit].io_fd;
}
}  // namespace

int DsReadRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count, std::int32_t* words) {
    const int fd = IoFd(unit);
    if (fd < 0 || first_record < 1) {
        for (std::int32_t r = 0; r < count; ++r) {
            int st = 0;
            DIRRW("R", unit, first_record + r, words + std::int64_t(r) * kRec, kRec, st);
            if (st != 0) return st;
        }
        return 0;
    }
    // A record the file does not hold whole is read past the end, as the unit reports it.
    char* p = reinterpret_cast<char*>(words);
    std::size_t bytes = std::size_t(4) * kRec * static_cast<std::size_t>(count > 0 ? count : 0);
    off_t at = static_cast<off_t>(first_record - 1) * 4 * kRec;
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, p, bytes, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return recio::kReadError;
        if (got == 0) return -3;
        p += got;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return 0;
}

int DsWriteRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count,
                   const std::int32_t* words) {
    const int fd = IoFd(unit);
    if (fd < 0 || first_record < 1) {
        for (std::int32_t r = 0; r < count; ++r) {
            int st = 0;
            DIRRW("W", unit, first_record + r, const_cast<std::int32_t*>(words) + std::int64_t(r) * kRec,
                  kRec, st);
            if (st != 0) return st;
        }
        return 0;
    }
    const char* p = reinterpret_cast<const char*>(words);
    std::size_t bytes = std::size_t(4) * kRec * static_cast<std::size_t>(count > 0 ? count : 0);
    off_t at = static_cast<off_t>(first_record - 1) * 4 * kRec;
    while (bytes > 0) {
        const ssize_t put = ::pwrite(fd, p, bytes, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 && errno == ENOSPC ? recio::kNoSpaceLeft : recio::kWriteError;
        p += put;
        at += put;
        bytes -= static_cast<std::size_t>(put);
    }
    return 0;
}

// ---------------------------------------------------------------- word ranges

namespace {
void WordRange(bool write, std::int32_t unit, std::int32_t irec, std::int32_t iwrd,
               std::int32_t ifirst, std::int32_t ilast, std::int32_t* array, std::int32_t& status) {
    status = 0;
    if (ilast < ifirst) return;
    const std::int64_t b = (std::int64_t(irec) - 1) * kRec;
    const std::int64_t r1 = (ifirst + b - iwrd) / kRec + 1;
    const std::int64_t r2 = (ilast + b - iwrd) / kRec + 1;
    std::unique_ptr<std::int32_t[]> buffer;   // a record read whole (or the read fails), so left unset
    for (std::int64_t r = r1; r <= r2; ++r) {
        const std::int64_t j1 = (r - 1) * kRec - b + iwrd;
        const std::int64_t j2 = j1 + kRec - 1;
        int st = 0;
        const std::int32_t record = static_cast<std::int32_t>(r);
        if (ifirst <= j1 && j2 <= ilast) {
            if (write)
                st = DsPutRecords(unit, record, 1, array + (j1 - 1));
            else
                st = DsReadRecords(unit, record, 1, array + (j1 - 1));
        } else {
            if (!buffer) buffer.reset(new std::int32_t[kRec]);
            st = DsReadRecords(unit, record, 1, buffer.get());
            if (st == 0) {
                const std::int64_t lo = std::max<std::int64_t>(ifirst, j1);
                const std::int64_t hi = std::min<std::int64_t>(ilast, j2);
                for (std::int64_t j = lo; j <= hi; ++j) {
                    if (write)
                        buffer[j - j1] = array[j - 1];
                    else
                        array[j - 1] = buffer[j - j1];
                }
                if (write) st = DsPutRecords(unit, record, 1, buffer.get());
            }
        }
        if (st != 0) {
            status = st;
            return;
        }
    }
}
}  // namespace

void DSIFRW(std::int32_t unit, std::int32_t /*reclen*/, std::int32_t irec, std::int32_t iwrd,
            std::int32_t ifirst, std::int32_t ilast, std::int32_t* array, std::int32_t& status) {
    WordRange(false, unit, irec, iwrd, ifirst, ilast, array, status);
}

void DSIFWW(std::int32_t unit, std::int32_t /*reclen*/, std::int32_t irec, std::int32_t iwrd,
            std::int32_t ifirst, std::int32_t ilast, std::int32_t* array, std::int32_t& status) {
    WordRange(true, unit, irec, iwrd, ifirst, ilast, array, status);
}

// ---------------------------------------------------------------- directory entries

void DSIDEN(std::int32_t mode, std::int32_t unit, std::int32_t d, std::string& name,
            std::int32_t& dbdir, std::int32_t& szddt, std::int32_t& msdir, std::int32_t& status) {
    std::int32_t header[WDBCT];
    ReadHeader(unit, header, status);
    if (status != 0) return;
    if (d < 1 || d > header[26]) {
        status = -62;
        return;
    }
    const std::int64_t start = std::int64_t(header[2]) + std::int64_t(header[3]) * (d - 1) + 1;
    // ARRAY(1) is stream word start.
    const std::int32_t iwrd = static_cast<std::int32_t>(2 - start);
    std::int32_t entry[WDBDR] = {};
    if (mode == 1) {
        DSIFRW(unit, kRec, 1, iwrd, 1, WDBDR, entry, status);
        if (status != 0) return;
        dbdir = entry[0];
        szddt = entry[1];
        msdir = entry[2];
        name.assign(80, ' ');
        CHUNPK(name, entry + 3, 20);
    } else if (mode == 2) {
        entry[0] = dbdir;
        entry[1] = szddt;
        entry[2] = msdir;
        CHPACK(entry + 3, name, 20);
        DSIFWW(unit, kRec, 1, iwrd, 1, WDBDR, entry, status);
    }
}

// ---------------------------------------------------------------- record allocation

void DSIFAP(std::int32_t unit, std::int32_t count, bool write, std::int32_t& first,
            std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    std::int32_t slot = 0;
    for (std::int32_t i = 1; i <= S.MCDIR(); ++i) {
        if (S.IDDIR(i) != 0 && S.UNDIR(i) == unit) {
            slot = i;
            break;
        }
    }
    std::int32_t header[WDBCT];
    std::int32_t last;
    if (slot > 0) {
        last = S.LSTRC(slot);
    } else {
        ReadHeader(unit, header, status);
        if (status != 0) return;
        last = header[27];
    }
    first = last + 1;
    if (write) {
        DSIFA1(unit, kRec, first, count, status);
        if (status != 0) {
            first = 0;
            return;
        }
    }
    const std::int32_t new_last = last + count;
    if (slot > 0) {
        for (std::int32_t i = 1; i <= S.MCDIR(); ++i)
            if (S.IDDIR(i) != 0 && S.UNDIR(i) == unit) S.LSTRC(i) = new_last;
    } else {
        header[27] = new_last;
        WriteHeader(unit, header, status);
    }
}

// ---------------------------------------------------------------- open

void DSDBFO(std::int32_t dbuni, std::int32_t mode, std::string_view file_name, std::int32_t& mxdir,
            std::int32_t& status) {
    if (dbuni <= 0) {
        DsErr(-28, "DSDBFO", {dbuni});
        return;
    }
    recio::Inquiry inquiry;
    recio::inquire_unit(dbuni, inquiry);
    if (inquiry.opened) {
        DsErr(-29, "DSDBFO", {dbuni});
        return;
    }
    std::string_view open_status;
    if (mode == JNEW) {
        if (mxdir <= 0) {
            DsErr(-26, "DSDBFO", {mxdir});
            return;
        }
        open_status = "NEW";
    } else if (mode == JSCR) {
        open_status = "SCRATCH";
    } else if (mode == JOLD) {
        open_status = "OLD";
    } else {
        DsErr(-27, "DSDBFO", {mode});
        return;
    }

    DSIFOP(dbuni, open_status, kRec, file_name, status);
    if (status != 0) return;

    std::int32_t header[WDBCT] = {};
    if (mode != JOLD) {
        const std::int32_t n = DsHeaderRecords(mxdir < 0 ? 0 : mxdir);
        DSIFA1(dbuni, kRec, 1, n, status);
        if (status != 0) return;
        header[0] = JCODEW;
        header[1] = JDSVNO;
        header[4] = 1;
        header[10] = JNBYIN;
        header[11] = JNBYRE;
        header[12] = JNBYDP;
        header[13] = JNALLO;
        header[14] = JNGBTS;
        header[15] = JLNPAG;
        for (const auto& [word, value] : kLayout) header[word - 1] = value;
        header[26] = mxdir;
        header[27] = n;
        WriteHeader(dbuni, header, status);
        if (status == 0) status = DsJournalCommit(dbuni, {}, true);
        if (status != 0) {
            std::int32_t ignored = 0;
            DSIFCL(dbuni, kRec, 0, "delete", ignored);
        }
        return;
    }

    mxdir = 0;
    ReadHeader(dbuni, header, status);
    if (status != 0) {
        // An empty file has no header to read.
        std::int32_t values[1] = {status == -3 ? -1 : status};
        DSERRO(-13, "DSDBFO", 1, values, file_name);
        std::int32_t ignored = 0;
        DSIFCL(dbuni, kRec, 0, "keep", ignored);
        status = -13;
        return;
    }
    auto refuse = [&](std::int32_t code) {
        std::int32_t ignored = 0;
        DSIFCL(dbuni, kRec, 0, "keep", ignored);
        status = code;
    };
    if (header[0] != JCODEW) {
        DsErr(-16, "DSDBFO", {}, file_name);
        return refuse(-16);
    }
    if (header[1] <= 870122) {
        DsErr(-17, "DSDBFO", {header[1], JDSVNO}, file_name);
        return refuse(-17);
    }
    const std::int32_t required[6] = {JNBYIN, JNBYRE, JNBYDP, JNALLO, JNGBTS, JLNPAG};
    for (int k = 0; k < 6; ++k) {
        if (header[10 + k] != required[k]) {
            std::vector<std::int32_t> values(header + 10, header + 16);
            values.insert(values.end(), required, required + 6);
            DsErr(-18, "DSDBFO", values, file_name);
            return refuse(-18);
        }
    }
    std::string damage = CheckHeader(header);
    if (!damage.empty()) {
        DsReportDamaged("DSDBFO", file_name, damage);
        return refuse(-13);
    }

    if (dbuni < static_cast<std::int32_t>(DsMem().units.size())) {
        std::int32_t* counts = DsMem().units[dbuni].counts_at_open;
        counts[0] = header[4];
        counts[1] = header[5];
    }
    if (header[4] != header[5]) {
        DsErr(-19, "DSDBFO", {header[4], header[5]}, file_name);
        // Records appended after the last save are still on the file: count them.
        std::vector<std::int32_t> record(kRec);
        for (;;) {
            if (DsReadRecords(dbuni, header[27] + 1, 1, record.data()) != 0) break;
            header[27] += 1;
        }
        // The warning is given once: from here on a clean close makes the counts agree again.
        header[5] = header[4];
    }
    // Every record the header counts must be there.
    {
        std::vector<std::int32_t> record(kRec);
        if (DsReadRecords(dbuni, header[27], 1, record.data()) != 0) {
            std::int32_t values[1] = {-1};
            DSERRO(-13, "DSDBFO", 1, values, file_name);
            MSGPUT("                  The file holds fewer than its " + std::to_string(header[27]) +
                   " records");
            MSGUSE(0);
            return refuse(-13);
        }
    }
    damage = CheckEntries(dbuni, header);
    if (!damage.empty()) {
        DsReportDamaged("DSDBFO", file_name, damage);
        return refuse(-13);
    }

    header[4] += 1;
    WriteHeader(dbuni, header, status);
    // The counted open is committed at once: a session that dies leaves it on the file, so the
    // next open hears of the unclean end.
    if (status == 0) status = DsJournalCommit(dbuni, {0});
    if (status != 0) {
        std::int32_t ignored = 0;
        DSIFCL(dbuni, kRec, 0, "keep", ignored);
        return;
    }
    if (dbuni < static_cast<std::int32_t>(DsMem().units.size())) {
        DsState::Unit& u = DsMem().units[dbuni];
        u.saved = u.refused_damaged = false;
    }
    mxdir = header[26];
    status = 0;
}

// ---------------------------------------------------------------- save and close

namespace {

// Writes every open directory of the file on dbuni (0: of every file; only_changed: only those
// that changed since their last save) and commits each file whose directories were all
// written. The first failure lands in status; failed marks its unit.
void SaveFiles(std::int32_t dbuni, bool only_changed, std::int32_t& status, std::vector<bool>& failed,
               const std::vector<bool>& left = {}) {
    DsState& S = DsMem();
    auto note = [&](std::int32_t unit, std::int32_t st) {
        if (st == 0) return;
        if (status == 0) status = st;
        if (unit > 0 && unit < static_cast<std::int32_t>(failed.size())) failed[unit] = true;
    };
    S.defer_commit = true;
    const std::int32_t open = S.NODIR();
    std::int32_t seen = 0;
    for (std::int32_t i = 1; i <= S.MCDIR() && seen < open; ++i) {
        if (S.IDDIR(i) <= 0) continue;
        ++seen;
        if (S.UNDIR(i) <= 0) continue;
        if (dbuni != 0 && S.UNDIR(i) != dbuni) continue;
        // A directory whose only change is its access counts waits for a save that writes it
        // for more, or for the close.
        if (only_changed && !DsDirectoryChanged(i, true)) continue;
        if (static_cast<std::size_t>(S.UNDIR(i)) < left.size() && left[S.UNDIR(i)]) continue;
        std::int32_t u = S.UNDIR(i), d = S.IDDIR(i), st = 0;
        DSDIRS(u, d, 2, st);
        note(u, st);
    }
    S.defer_commit = false;
    for (std::int32_t u = 1; u < static_cast<std::int32_t>(S.units.size()); ++u)
        if (S.units[u].open && !failed[u] && (dbuni == 0 || u == dbuni) &&
            (static_cast<std::size_t>(u) >= left.size() || !left[u]))
            note(u, DsJournalCommit(u, {}, true));
}

}  // namespace

bool DsUnsaved(std::int32_t dbuni) {
    DsState& S = DsMem();
    if (dbuni < 1 || dbuni >= static_cast<std::int32_t>(S.units.size()) || !S.units[dbuni].open) return false;
    if (DsJournalPending(dbuni)) return true;
    for (std::int32_t i = 1; i <= S.MCDIR(); ++i) {
        if (S.IDDIR(i) <= 0 || S.UNDIR(i) != dbuni) continue;
        const std::int64_t words = std::int64_t(S.SZDDT(i)) + DsPages(S.MSDIR(i));
        for (std::int64_t k = 0; k <= (words - 1) / JLNFRC; ++k)
            if (DsAreaRecordChanged(i, k, true)) return true;
    }
    // One walk over the frames for the dirty pages of all the file's directories.
    bool dirty = false;
    for (std::int32_t k = 0; k < S.MXPAG() && !dirty; ++k) {
        const std::int32_t owner = S.ALPAG(k);
        dirty = owner > 0 && owner <= S.MCDIR() && S.UNDIR(owner) == dbuni && S.TMPAG(k) > 0 && S.CDPAG(k) < 0;
    }
    // Pages written and put back as they were (a value changed for the length of a command and
    // restored) leave nothing to save: the file, unchanged since its last commit, holds them.
    return dirty && !DsDirtyBlocksAsOnFile(dbuni);
}

void DsSaveChanged(std::int32_t dbuni, std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    if (!DsUnsaved(dbuni)) return;
    std::vector<bool> failed(S.units.size(), false);
    SaveFiles(dbuni, true, status, failed);
}

void DSDBFS(std::int32_t dbuni, std::int32_t close_status, std::int32_t& status) {
    DsState& S = DsMem();
    const std::int32_t s = close_status;
    if (s < 0 || s == 4 || s > 5) {
        DsErr(-27, "DSDBFS", {s});
        return;
    }
    if (dbuni < 0 || (dbuni == 0 && s != 0)) {
        DsErr(-28, "DSDBFS", {dbuni});
        return;
    }
    status = 0;
    std::vector<bool> failed(S.units.size(), false);
    auto note = [&](std::int32_t unit, std::int32_t st) {
        if (st == 0) return;
        if (status == 0) status = st;
        if (unit > 0 && unit < static_cast<std::int32_t>(failed.size())) failed[unit] = true;
    };

    // A save (0, 1, 2) is one commit per file: every directory of the file is written first,
    // and the file is committed only when all of them were. Otherwise each directory goes back
    // to its last save (at the close), so the file never holds this save of some directories
    // (the data-set list of Common Data, say) beside the last save of others.
    const bool saving = s <= 2;
    // A file whose directory was refused as damaged, and of which this session saved nothing,
    // is closed as it was found (below): a closing save does not write its other directories.
    std::vector<bool> left(S.units.size(), false);
    for (std::size_t u = 1; u < S.units.size(); ++u)
        left[u] = s <= 1 && S.units[u].open && S.units[u].refused_damaged && !S.units[u].saved && !S.units[u].scratch;
    if (saving) SaveFiles(s == 0 ? 0 : dbuni, false, status, failed, left);
    if (s == 2) {
        bool any = false;
        for (std::int32_t i = 1; i <= S.MCDIR() && !any; ++i) any = S.IDDIR(i) > 0 && S.UNDIR(i) == dbuni;
        if (!any) DsErr(-65, "DSDBFS", {dbuni});
        return;
    }

    // Close the directories (a saving close has written them above); a failed save does not
    // stop the others.
    const std::int32_t open_at_start = S.NODIR();
    std::int32_t taken = 0;
    for (std::int32_t i = 1; i <= S.MCDIR() && taken < open_at_start; ++i) {
        if (S.IDDIR(i) <= 0) continue;
        if (s != 0 && S.UNDIR(i) != dbuni) continue;
        std::int32_t u = S.UNDIR(i), d = S.IDDIR(i);
        std::int32_t mode = (saving || u == 0) ? 3 : s;
        std::int32_t st = 0;
        DSDIRS(u, d, mode, st);
        if (st != 0) {
            note(u, st);
            // The file is about to be closed: the directory goes with it, unsaved.
            if (mode <= 1 && S.IDDIR(i) != 0) {
                std::int32_t u2 = S.UNDIR(i), d2 = S.IDDIR(i), ignored = 0;
                DSDIRS(u2, d2, 3, ignored);
            }
        }
        ++taken;
    }
    if (s != 0 && taken == 0) {
        DsErr(-65, "DSDBFS", {dbuni});
        return;
    }
    if (s == 2) return;

    auto close_file = [&](std::int32_t unit, std::string_view disposition, bool count) {
        // A file whose directory was refused, and of which this session saved nothing, is
        // left as it was found.
        const DsState::Unit& file = S.units[unit];
        if (count && file.refused_damaged && !file.saved && !file.scratch) {
            DsCloseUnitUnsaved(unit);
            return;
        }
        // The fatal path saves the user's work but its close is not a clean one.
        if (count && !failed[unit] && !S.fatal_close) {
            std::int32_t st = 0;
            CountClose(unit, st);
            if (st == 0) st = DsJournalCommit(unit, {}, true);
            if (st != 0) {
                note(unit, st);
                return;  // the file stays open
            }
        }
        std::int32_t st = 0;
        DSIFCL(unit, kRec, 0, disposition, st);
        note(unit, st);
    };

    if (s == 5) {
        close_file(dbuni, "delete", false);
    } else if (s == 1 || s == 3) {
        close_file(dbuni, "keep", true);
    } else {
        // Every DATABASE file the engine holds, also one without an open directory.
        for (std::int32_t u = 1; u < static_cast<std::int32_t>(S.units.size()); ++u)
            if (S.units[u].open) close_file(u, "keep", true);
        for (std::int32_t i = 1; i <= S.MCDIR(); ++i)
            if (S.IDDIR(i) == 0 && S.UNDIR(i) > 0 &&
                S.UNDIR(i) < static_cast<std::int32_t>(S.units.size()) && !S.units[S.UNDIR(i)].open)
                S.UNDIR(i) = 0;
    }
}

void DsCloseUnitUnsaved(std::int32_t u) {
    DsState& S = DsMem();
    // What no save committed goes back first; then the open of this session comes off the
    // header, so the file is as its last save left it.
    DsJournalRollback(u, 0, true);
    std::int32_t header[WDBCT], st = 0;
    if (!S.units[u].scratch) ReadHeader(u, header, st);
    if (!S.units[u].scratch && st == 0 && header[4] == S.units[u].counts_at_open[0] + 1) {
        header[4] = S.units[u].counts_at_open[0];
        header[5] = S.units[u].counts_at_open[1];
        S.journal_owner = 0;
        WriteHeader(u, header, st);
        if (st == 0) DsJournalCommit(u, {0});
    }
    DSIFCL(u, kRec, 0, "keep", st);
}

void DsCloseUnsaved() {
    DsState& S = DsMem();
    for (std::int32_t u = 1; u < static_cast<std::int32_t>(S.units.size()); ++u)
        if (S.units[u].open) DsCloseUnitUnsaved(u);
}

}  // namespace quillane
