// database/ds/dsjournal.cpp: the rollback journal of a DATABASE file. Every overwrite of a
// file record that existed at the last commit goes through here: the record's old image is
// appended to "<model file>-journal" and flushed to disc before the record is written. A save
// commits (model file flushed, then the journal's empty header written and flushed); the
// session keeps the empty journal for its next save to write over, and its close deletes it.
// An open that finds a live journal copies the old images back, so the file holds its last
// save, whole.
//
// Journal layout (little-endian 32-bit words):
//   header, 8 words: "QLNJRNL1" (2 words), nonce (0: an empty journal, kept after a commit for
//                    the next save to write over), records on the model file at the last commit
//                    (the size the file is cut back to), record length in words (4096),
//                    reserved (2 words), checksum of words 1-7
//   entry, 4099 words: record number, owner (directory number; 0 the header records), the
//                    record's 4096 words, checksum of the entry's first 4098 words and the nonce
// Entries are only appended. A cut or damaged entry, and every entry after it, is ignored:
// its writer had not flushed it, so the record it names was not yet overwritten.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
constexpr std::size_t kRecBytes = 4u * kRec;
constexpr std::size_t kHeaderWords = 8;
constexpr std::size_t kEntryWords = 2 + kRec + 1;
constexpr std::uint32_t kMagic1 = 0x4a4e4c51u;  // "QLNJ" read as a little-endian word
constexpr std::uint32_t kMagic2 = 0x314c4e52u;  // "RNL1"

#ifdef DS_JOURNAL_SWITCH
bool journal_enabled = true;
#else
constexpr bool journal_enabled = true;
#endif

// Two running sums, each feeding the other (so order and position count), over every word.
std::uint32_t Checksum(const std::uint32_t* words, std::size_t n, std::uint32_t seed) {
    std::uint32_t s0 = seed ^ 0x9e3779b9u, s1 = 0x7f4a7c15u;
    std::size_t k = 0;
    for (; k + 1 < n; k += 2) {
        s0 += words[k] + s1;
        s1 += words[k + 1] + s0;
    }
    if (k < n) s0 += words[k] + s1;
    return s0 ^ (s1 * 0x85ebca6bu);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the directory that holds path, so a created, renamed or removed name is on disc.
void SyncDirectory(const std::string& path) {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const void* data, std::size_t bytes, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t put = ::pwrite(fd, p, bytes, at);
        if (put <= 0) return false;
        p += put;
        at += put;
        bytes -= static_cast<std::size_t>(put);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t bytes, off_t at) {
    char* p = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, p, bytes, at);
        if (got <= 0) return false;
        p += got;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

// The old image of a model-file record: what the file holds, zeros past its end (a session
// killed while it grew the file can leave the last record cut). False on a read error.
bool ReadImage(int fd, void* data, std::size_t bytes, off_t at) {
    char* p = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, p, bytes, at);
        if (got < 0) return false;
        if (got == 0) {
            std::memset(p, 0, bytes);
            return true;
        }
        p += got;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t NewNonce() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32) ^ (std::uint64_t(::getpid()) << 16)) | 1u;
}

void FillHeader(std::uint32_t* header, std::uint32_t nonce, std::int64_t base) {
    std::memset(header, 0, kHeaderWords * 4);
    header[0] = kMagic1;
    header[1] = kMagic2;
    header[2] = nonce;
    header[3] = static_cast<std::uint32_t>(base);
    header[4] = kRec;
    header[7] = Checksum(header, 7, 0);
}

// Records of whole 4096-word size on the file behind fd (a last partial record counts).
std::int64_t RecordsOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
    return (static_cast<std::int64_t>(st.st_size) + kRecBytes - 1) / kRecBytes;
}

DsState::Journal* JournalOf(std::int32_t unit) {
    DsState& S = DsMem();
    if (!journal_enabled || unit < 1 || unit >= static_cast<std::int32_t>(S.units.size())) return nullptr;
    DsState::Unit& u = S.units[unit];
    if (!u.open || u.scratch || u.lock_fd < 0) return nullptr;
    return &u.journal;
}

// A dirty block held in memory for a directory on a unit: its first frame, its first record on
// the file, its pages and its owner's directory number.
struct DirtyBlock {
    std::int32_t frame = 0, record = 0, pages = 0, owner = 0;
};

// Calls each(block) for every dirty block of the directories on unit, in frame order, while it
// returns true; then false. A block whose words do not make sense (a garbage block length or
// page map entry, no record) is given with record 0.
template <typename Each>
bool EachDirtyBlock(std::int32_t unit, Each each) {
    DsState& S = DsMem();
    const std::int32_t g = S.MXPAG();
    for (std::int32_t k = 0; k < g; ++k) {
        const std::int32_t s = S.ALPAG(k);
        if (s <= 0 || s > S.MCDIR() || S.TMPAG(k) <= 0 || S.CDPAG(k) >= 0) continue;
        if (S.IDDIR(s) == 0 || S.UNDIR(s) != unit) continue;
        DirtyBlock b{k, 0, 0, S.IDDIR(s)};
        const std::int64_t first = std::int64_t(JLNPAG) * k + 1;
        const std::int32_t a = S.w(first) < 0 ? -S.w(first) : S.w(first);
        const std::int32_t length = S.w(first + 4);
        const std::int32_t c = a / 32768;
        const std::int32_t pages = length < 1 ? 0 : (length - 1) / JLNPAG + 1;
        if (S.CMDIR(s) > 0 && a > 0 && length >= 1 && c < DsPages(S.MSDIR(s)) && k + pages <= g) {
            const std::int32_t record = S.w(std::int64_t(S.CMDIR(s)) + S.SZDDT(s) + c);
            if (record >= 1) b = {k, record, pages, S.IDDIR(s)};
        }
        if (!each(b)) return false;
    }
    return true;
}

// The records of the dirty blocks held in memory for directories on unit, with the owner's
// directory number: journaled in the same batch as a record about to be overwritten, so one
// flush of the journal serves every write-back and save that follows. Words that do not make
// sense leave their block out.
void DirtyRecords(std::int32_t unit, std::vector<std::pair<std::int32_t, std::int32_t>>& out) {
    EachDirtyBlock(unit, [&out](const DirtyBlock& b) {
        for (std::int32_t r = 0; r < b.pages && b.record > 0; ++r) out.emplace_back(b.record + r, b.owner);
        return true;
    });
}

}  // namespace

bool DsDirtyBlocksAsOnFile(std::int32_t unit) {
    DsState& S = DsMem();
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size()) || !S.units[unit].open) return false;
    const int fd = S.units[unit].lock_fd;
    if (fd < 0 || recio::flush(unit) != recio::kDone) return false;
    const std::int64_t on_file = RecordsOf(fd);
    std::vector<std::int32_t> same;
    std::unique_ptr<std::uint32_t[]> image(new std::uint32_t[kRec]);
    const bool all = EachDirtyBlock(unit, [&](const DirtyBlock& b) {
        if (b.record < 1 || b.record + b.pages - 1 > on_file) return false;
        for (std::int32_t r = 0; r < b.pages; ++r) {
            const off_t at = static_cast<off_t>((b.record + r - 1) * off_t(kRecBytes));
            if (!ReadImage(fd, image.get(), kRecBytes, at)) return false;
            if (std::memcmp(image.get(), &S.w(std::int64_t(JLNPAG) * (b.frame + r) + 1), kRecBytes) != 0) return false;
        }
        same.push_back(b.frame);
        return true;
    });
    if (!all) return false;
    for (std::int32_t k : same) S.CDPAG(k) = 1;
    return !same.empty();
}

namespace {

// Appends the old images of the records (record, owner) to the journal and flushes it.
// Records beyond the last commit or already journaled are skipped. status 0 or an I/O status.
int Append(std::int32_t unit, DsState::Journal& J,
           std::vector<std::pair<std::int32_t, std::int32_t>> wanted) {
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::pair<std::int32_t, std::int32_t>> fresh;
    fresh.reserve(wanted.size());
    for (const auto& [record, owner] : wanted) {
        if (record < 1 || record > J.base || J.entries.count(record)) continue;
        if (!fresh.empty() && fresh.back().first == record) continue;
        fresh.emplace_back(record, owner);
    }
    if (fresh.empty()) return 0;
    const bool fresh_round = J.fd < 0 || J.count == 0;
    if (fresh_round) J.nonce = NewNonce();
    // One buffer for the whole batch, filled in place (no zero fill, no regrowth).
    const std::size_t words = fresh.size() * kEntryWords;
    std::unique_ptr<std::uint32_t[]> buffer(new std::uint32_t[words]);
    std::uint32_t* const batch = buffer.get();
    // The old images are read straight from the file once the unit's buffered writes are out.
    const int fd = DsMem().units[unit].lock_fd;
    if (recio::flush(unit) != recio::kDone) return recio::kWriteError;
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        std::uint32_t* e = batch + k * kEntryWords;
        e[0] = static_cast<std::uint32_t>(fresh[k].first);
        e[1] = static_cast<std::uint32_t>(fresh[k].second);
        if (!ReadImage(fd, e + 2, kRecBytes, static_cast<off_t>((fresh[k].first - 1) * off_t(kRecBytes))))
            return recio::kReadError;
        e[2 + kRec] = Checksum(e, 2 + kRec, J.nonce);
    }
    bool created = false;
    if (J.fd < 0) {
        J.fd = ::open(J.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (J.fd < 0) return recio::kWriteError;
        J.count = 0;
        created = true;
    }
    if (fresh_round) {
        // A journal kept from an earlier commit is written over in place: entries of that
        // round left beyond this one's carry its nonce and fail their checksums.
        std::uint32_t header[kHeaderWords];
        FillHeader(header, J.nonce, J.base);
        if (!WriteAll(J.fd, header, sizeof header, 0)) return recio::kWriteError;
    }
    const off_t at = static_cast<off_t>((kHeaderWords + J.count * kEntryWords) * 4);
    if (!WriteAll(J.fd, batch, words * 4, at)) return recio::kWriteError;
    if (::fdatasync(J.fd) != 0) return recio::kWriteError;
    if (created) SyncDirectory(J.path);
    for (const auto& [record, owner] : fresh) J.entries[record] = {owner, J.count++};
    return 0;
}

// Flushes the model file on unit to disc.
int SyncModel(std::int32_t unit) {
    if (recio::flush(unit) != recio::kDone) return recio::kWriteError;
    const int fd = DsMem().units[unit].lock_fd;
    if (fd >= 0 && ::fsync(fd) != 0) return recio::kWriteError;
    return 0;
}

}  // namespace

#ifdef DS_JOURNAL_SWITCH
void DsJournalSwitch(bool on) { journal_enabled = on; }
#endif

std::string DsJournalPath(const std::string& model_path) { return model_path + "-journal"; }

void DsJournalStart(std::int32_t unit) {
    DsState::Journal* J = JournalOf(unit);
    if (J == nullptr) return;
    DsState::Unit& u = DsMem().units[unit];
    J->path = DsJournalPath(u.path);
    J->fd = -1;
    J->entries.clear();
    J->count = 0;
    recio::flush(unit);
    J->base = RecordsOf(u.lock_fd);
}

int DsPutRecords(std::int32_t unit, std::int32_t first_record, std::int32_t count,
                 const std::int32_t* words) {
    if (DsState::Journal* J = JournalOf(unit)) {
        bool needed = false;
        for (std::int32_t r = first_record; r < first_record + count && !needed; ++r)
            needed = r >= 1 && r <= J->base && !J->entries.count(r);
        if (needed) {
            std::vector<std::pair<std::int32_t, std::int32_t>> wanted;
            for (std::int32_t r = first_record; r < first_record + count; ++r)
                wanted.emplace_back(r, DsMem().journal_owner);
            DirtyRecords(unit, wanted);
            if (int st = Append(unit, *J, std::move(wanted)); st != 0) {
                ++DsMem().write_failures;
                return st;
            }
        }
    }
    if (int st = DsWriteRecords(unit, first_record, count, words); st != 0) {
        ++DsMem().write_failures;
        return st;
    }
    return 0;
}

int DsJournalAhead(std::int32_t unit, const std::vector<DsJournalRange>& ranges) {
    DsState::Journal* J = JournalOf(unit);
    if (J == nullptr) return 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> wanted;
    for (const DsJournalRange& range : ranges)
        for (std::int32_t r = range.first; r <= range.last; ++r) wanted.emplace_back(r, range.owner);
    DirtyRecords(unit, wanted);
    if (int st = Append(unit, *J, std::move(wanted)); st != 0) {
        ++DsMem().write_failures;
        return st;
    }
    return 0;
}

std::uint64_t DsWriteFailures() { return DsMem().write_failures; }

bool DsJournalPending(std::int32_t unit) {
    const DsState::Journal* J = JournalOf(unit);
    return J != nullptr && (J->count > 0 || RecordsOf(DsMem().units[unit].lock_fd) > J->base);
}

int DsJournalCommit(std::int32_t unit, std::initializer_list<std::int32_t> owners, bool all) {
    DsState& S = DsMem();
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size()) || !S.units[unit].open) return 0;
    if (int st = SyncModel(unit); st != 0) return st;
    DsState::Journal* J = JournalOf(unit);
    if (J == nullptr) return 0;
    auto committed = [&](std::int32_t owner) {
        return all || std::find(owners.begin(), owners.end(), owner) != owners.end();
    };
    std::vector<std::pair<std::int32_t, DsState::Journal::Entry>> kept;
    for (const auto& [record, entry] : J->entries)
        if (!committed(entry.owner)) kept.emplace_back(record, entry);
    const std::int64_t base = RecordsOf(S.units[unit].lock_fd);
    if (J->fd >= 0 && J->count > 0 && kept.empty()) {
        // The commit: the header becomes the empty one, on disc. The file stays for the next
        // save to write over (its blocks taken, its name on disc already) until the unit closes.
        std::uint32_t header[kHeaderWords];
        FillHeader(header, 0, 0);
        if (!WriteAll(J->fd, header, sizeof header, 0) || ::fdatasync(J->fd) != 0) return recio::kWriteError;
        J->entries.clear();
        J->count = 0;
    } else if (J->fd >= 0 && kept.size() < J->entries.size()) {
        // Other directories' entries stay: a new journal holding only them replaces the old
        // one in one rename.
        const std::string fresh = J->path + "-new";
        const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return recio::kWriteError;
        const std::uint32_t nonce = NewNonce();
        std::uint32_t header[kHeaderWords];
        FillHeader(header, nonce, base);
        bool ok = WriteAll(fd, header, sizeof header, 0);
        std::vector<std::uint32_t> entry(kEntryWords);
        std::int64_t n = 0;
        std::sort(kept.begin(), kept.end(),
                  [](const auto& x, const auto& y) { return x.second.index < y.second.index; });
        for (auto& [record, e] : kept) {
            if (!ok) break;
            ok = ReadAll(J->fd, entry.data(), kEntryWords * 4,
                         static_cast<off_t>((kHeaderWords + e.index * kEntryWords) * 4));
            entry[2 + kRec] = Checksum(entry.data(), 2 + kRec, nonce);
            ok = ok && WriteAll(fd, entry.data(), kEntryWords * 4,
                                static_cast<off_t>((kHeaderWords + n * kEntryWords) * 4));
            e.index = n++;
        }
        ok = ok && ::fsync(fd) == 0 && ::rename(fresh.c_str(), J->path.c_str()) == 0;
        if (!ok) {
            ::close(fd);
            ::unlink(fresh.c_str());
            return recio::kWriteError;
        }
        SyncDirectory(J->path);
        ::close(J->fd);
        J->fd = fd;
        J->nonce = nonce;
        J->count = n;
        J->entries.clear();
        for (const auto& [record, e] : kept) J->entries[record] = e;
    }
    J->base = base;
    return 0;
}

int DsJournalRollback(std::int32_t unit, std::int32_t owner, bool all) {
    DsState::Journal* J = JournalOf(unit);
    if (J == nullptr || J->fd < 0) return 0;
    DsState& S = DsMem();
    S.all_changed = ++S.changes;   // whatever was read of the file may read otherwise now
    std::vector<std::uint32_t> entry(kEntryWords);
    int status = 0;
    for (const auto& [record, e] : J->entries) {
        if (!all && e.owner != owner) continue;
        if (!ReadAll(J->fd, entry.data(), kEntryWords * 4,
                     static_cast<off_t>((kHeaderWords + e.index * kEntryWords) * 4)) ||
            entry[0] != static_cast<std::uint32_t>(record)) {
            status = recio::kReadError;
            continue;
        }
        if (int st = DsWriteRecords(unit, record, 1, reinterpret_cast<std::int32_t*>(&entry[2])); st != 0)
            status = st;
    }
    if (status != 0) return status;
    return DsJournalCommit(unit, {owner}, all);
}

int DsJournalRecover(const std::string& model_path, bool& found, std::int32_t& restored) {
    found = false;
    restored = 0;
    const std::string path = DsJournalPath(model_path);
    ::unlink((path + "-new").c_str());  // an unfinished replacement: the journal itself holds
    const int jfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (jfd < 0) return 0;
    found = true;
    const int mfd = ::open(model_path.c_str(), O_RDWR | O_CLOEXEC);
    if (mfd < 0) {
        ::close(jfd);
        // A model file that exists but cannot be written (read-only, or on a read-only disk)
        // keeps its journal for an open that can apply it.
        if (errno != ENOENT) return kJournalNotWritable;
        // A journal without its model file restores nothing.
        ::unlink(path.c_str());
        SyncDirectory(path);
        return 0;
    }
    int status = 0;
    std::uint32_t header[kHeaderWords] = {};
    // A header cut short was never flushed, so no record was overwritten after it: nothing to
    // apply. A whole header that fails its checks is damage.
    const bool whole = ReadAll(jfd, header, sizeof header, 0);
    const bool sound = whole && header[0] == kMagic1 && header[1] == kMagic2 &&
                       header[4] == static_cast<std::uint32_t>(kRec) && header[7] == Checksum(header, 7, 0);
    if (whole && !sound) {
        // Nothing in it can be trusted: set aside, not applied, for someone to look at.
        ::close(mfd);
        ::close(jfd);
        if (::rename(path.c_str(), (path + ".bad").c_str()) != 0) return kJournalNotWritable;
        SyncDirectory(path);
        return kJournalDamaged;
    }
    if (sound && header[2] == 0) {
        // The empty journal a session keeps after a commit: nothing to apply.
        ::close(mfd);
        ::close(jfd);
        ::unlink(path.c_str());
        SyncDirectory(path);
        found = false;
        return 0;
    }
    {
        // The base and every record number are checked before they are used.
        const std::int64_t records = RecordsOf(mfd);
        const std::int64_t base = header[3];
        std::vector<std::uint32_t> entry(kEntryWords);
        for (std::int64_t k = 0; base >= 1 && base <= records; ++k) {
            if (!ReadAll(jfd, entry.data(), kEntryWords * 4,
                         static_cast<off_t>((kHeaderWords + k * kEntryWords) * 4)))
                break;
            if (entry[2 + kRec] != Checksum(entry.data(), 2 + kRec, header[2])) break;
            const std::int64_t record = static_cast<std::int32_t>(entry[0]);
            if (record < 1 || record > base) break;
            if (!WriteAll(mfd, &entry[2], kRecBytes, static_cast<off_t>((record - 1) * kRecBytes))) {
                status = recio::kWriteError;
                break;
            }
            ++restored;
        }
        // Records appended since the last commit are dropped with the rest of the session.
        if (status == 0 && base >= 1 && base < records &&
            ::ftruncate(mfd, static_cast<off_t>(base * kRecBytes)) != 0)
            status = recio::kWriteError;
    }
    if (status == 0 && ::fsync(mfd) != 0) status = recio::kWriteError;
    ::close(mfd);
    ::close(jfd);
    if (status != 0) return status;  // the journal stays for the next attempt
    ::unlink(path.c_str());
    SyncDirectory(path);
    return 0;
}

void DsJournalClose(std::int32_t unit, bool remove) {
    DsState& S = DsMem();
    if (unit < 1 || unit >= static_cast<std::int32_t>(S.units.size())) return;
    DsState::Journal& J = S.units[unit].journal;
    if (J.fd >= 0) ::close(J.fd);
    if (remove && !J.path.empty()) {
        ::unlink(J.path.c_str());
        SyncDirectory(J.path);
    }
    J = DsState::Journal{};
}

}  // namespace quillane
