// interface_file/storage/files.cpp: the physical file layer of the storage system: the file
// catalogue (ICAT00), whole-sector transfers of direct-access files (IOUT00/IINP00) with their
// transfer counting, close, commit and extent, the sequential and run-time direct record
// transfers, and the backup rename before a file is created anew (DAOP00).
//
// A catalogued file is known by its I/O index INDU; its entry holds LEND (end of data in words;
// negative: not enforced on reads, its magnitude growing with the highest address moved), LPOS,
// IUINP, NWS (sector length), IORG (1 sequential, 2 direct), NWCNT (-1 counting off) and
// IUIDNT (descriptor or unit). Direct-access files are plain sequences of 8-byte words.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane {
using namespace dhs;

namespace {

constexpr i64 kMaxDirect = 137438952960LL;  // 2^37 - 512 words
constexpr i64 kMaxSequential = 1000000000LL;

// Hands a composed line to the message log and the line writer.
void Report(std::string_view line) {
    OBMLOG(line);
    WriteLine(line);
}

// Reports a line of the system's text for an error number (five blanks, then the text).
void ReportSystemText(std::int64_t error_number) {
    std::string text(126, '\0');
    SYSTRE(static_cast<std::int32_t>(error_number), text);
    std::size_t n = text.find('\0');
    Report("     " + text.substr(0, n));
}

std::string FixedName(std::string_view name, std::size_t n) {
    std::string s(name.substr(0, std::min(n, name.size())));
    s.resize(n, ' ');
    return s;
}

bool EndsWithKin(std::string name) {
    UPCASE(name);
    name = Trim(name);
    return name.size() >= 5 && name.compare(name.size() - 4, 4, ".KIN") == 0;
}

std::uint32_t Swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Scratch files still open: removed when the program ends normally or through a stop.
std::vector<std::string>& OpenScratch() {
    static auto* paths = new std::vector<std::string>;  // outlives every exit handler
    return *paths;
}

// ---- the private scratch folder
// Scratch files live in one folder per process, "quillane-<user>-XXXXXX" under $TMPDIR (else
// /tmp), made by mkdtemp (mode 0700), so no other user can read them or plant a name there.
// Its file "owner" holds the process id and the process's start time (field 22 of
// /proc/<pid>/stat); a later start removes the folders whose owner is gone.
constexpr const char* kOwnerFile = "owner";

std::string& FolderPath() {
    static auto* path = new std::string;  // outlives every exit handler
    return *path;
}

std::string TempRoot() {
    const char* t = std::getenv("TMPDIR");
    std::string root = t && *t ? t : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string FolderStem() {
    std::string user(20, ' ');
    USRNAM(user);
    std::string u(Trim(user));
    for (char& c : u)
        if (c == '/' || c == ' ') c = '_';
    return "quillane-" + (u.empty() ? std::string("TMP") : u) + "-";
}

// The start time of a running process ("" when there is none of that id).
std::string StartTimeOf(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return std::string();
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return std::string();
    std::size_t at = close + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) {
        at = text.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find(' ', at) - at);
}

// Removes the files of a folder (no sub-folders are followed) and the folder.
void RemoveFolder(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") ::unlinkat(::dirfd(d), n.c_str(), 0);
        }
        ::closedir(d);
    }
    ::rmdir(path.c_str());
}

void RemoveOpenScratch() {
    for (const std::string& p : OpenScratch()) ::unlink(p.c_str());
    OpenScratch().clear();
    if (!FolderPath().empty()) {
        RemoveFolder(FolderPath());
        FolderPath().clear();
    }
}

// The folder, made at the first call ("" when it cannot be made).
const std::string& ScratchFolder() {
    std::string& path = FolderPath();
    if (!path.empty()) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path;
        path.clear();
    }
    std::string templ = TempRoot() + "/" + FolderStem() + "XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) return path;
    const long pid = static_cast<long>(::getpid());
    const std::string owner = templ + "/" + kOwnerFile;
    const int fd = ::open(owner.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        const std::string text = std::to_string(pid) + " " + StartTimeOf(pid) + "\n";
        const ssize_t put = ::write(fd, text.data(), text.size());
        (void)put;
        ::close(fd);
    }
    static const bool registered = std::atexit(RemoveOpenScratch) == 0;
    (void)registered;
    path = templ;
    return path;
}

void KeepScratch(const std::string& path) {
    static const bool registered = std::atexit(RemoveOpenScratch) == 0;
    (void)registered;
    OpenScratch().push_back(path);
}

}  // namespace

void DhsSweepScratchFolders() {
    const std::string root = TempRoot(), stem = FolderStem();
    DIR* d = ::opendir(root.c_str());
    if (!d) return;
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() != stem.size() + 6 || n.compare(0, stem.size(), stem) != 0) continue;
        const std::string folder = root + "/" + n;
        if (folder == FolderPath()) continue;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::ifstream in(folder + "/" + kOwnerFile);
        long pid = 0;
        std::string started;
        // A folder without a readable owner may be one being made this moment: left alone.
        if (!(in >> pid >> started) || pid <= 0) continue;
        const bool alive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (alive && StartTimeOf(pid) == started) continue;
        gone.push_back(folder);
    }
    ::closedir(d);
    for (const std::string& folder : gone) RemoveFolder(folder);
}

namespace {

void ForgetScratch(FileEntry& e, bool remove) {
    if (e.scratch.empty() || e.read_only) return;
    auto& v = OpenScratch();
    if (auto it = std::find(v.begin(), v.end(), e.scratch); it != v.end()) v.erase(it);
    if (remove) ::unlink(e.scratch.c_str());
    e.scratch.clear();
}

}  // namespace

std::int64_t ICAT00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iuinp,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg) {
    State& s = S();
    std::string line;
    i64 status = 0;
    if (indu < 1) line = "     INDU less equal 0 " + I(indu, 10), status = -1;
    else if (nws < 1) line = "     NWS less equal 0 " + I(nws, 10), status = -2;
    else if (istat < 1 || istat > 6 || istat == 4) line = "     Illegal ISTAT :" + I(istat, 10), status = -3;
    else if (iorg != 1 && iorg != 2) line = "     Illegal IORG : " + I(iorg, 10), status = -4;
    else if (iuinp < 0) line = "     Negative unit number :" + I(iuinp, 10), status = -5;
    if (status != 0) {
        Print("  ** ERROR **, ICAT00 has detected an error ");
        Report(line);
        s.icat_last = status;
        return status;
    }
    const i64 istat_in = istat;
    static const char* texts[] = {"", "NEW", "OLD", "UNKNOWN", "", "SCRATCH", "READ"};
    std::string stext = texts[istat];
    std::string name = FixedName(cname, 260);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(iuinp % 10000));
    // A file made without a name (SCRnnnn, DHSnnnn) is a scratch file, like one opened "SCRATCH"
    // without a folder: made in $TMPDIR, else /tmp, and removed at its close or the program's
    // end. (An existing file asked for without a name keeps its old place and is never removed.)
    const bool unnamed = Trim(name).empty() && stext != "OLD" && stext != "READ";
    if (Trim(name).empty()) name = FixedName((stext == "SCRATCH" ? "SCR" : "DHS") + std::string(digits), 260);
    const bool scratch = (stext == "SCRATCH" || unnamed) && cname.find_first_of("/\\:") == std::string_view::npos;
    if (scratch) {
        std::string joined = ScratchFolder() + "/";
        if (VESRSQ()) {
            joined += Trim(name) + std::to_string(VESCNT());
        } else {
            joined += Trim(name);
        }
        name = FixedName(joined, 260);
    }
    FileEntry e;
    e.used = true;
    e.lpos = 1;
    e.iuinp = iuinp;
    e.nws = nws;
    e.iorg = iorg;
    e.nwcnt = -1;
    if (iorg == 2) {
        i64 error = 0, fd = 0, size = 0;
        // A scratch file is always a new file of its own (never one already there, nor what a
        // planted link points to).
        const i64 open_status = scratch && istat != 5 ? 1 : istat;
        CIOOPN(open_status, error, fd, size, Trim(name));
        // A scratch name is the user and the last digits of the process id: a file of that name
        // left by a session that was killed, or one of another running session, is never taken
        // over; the next free name with a suffix serves.
        const std::string base(Trim(name));
        for (int k = 1; scratch && fd < 0 && error == EEXIST && k <= 999; ++k) {
            name = FixedName(base + "_" + std::to_string(k), 260);
            CIOOPN(open_status, error, fd, size, Trim(name));
        }
        if (scratch && fd >= 0) ::fchmod(static_cast<int>(fd), 0600);
        if (fd < 0) {
            status = fd;
            Print(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
            Report("     Direct access CIO OPEN failed, IOSTAT = " + I(status, 10));
            ReportSystemText(error);
            s.icat_last = status < 0 ? status : -status;
            return s.icat_last;
        }
        CIOSWP(fd, 0);
        e.iuidnt = fd;
        e.lend = size;
        if (stext != "SCRATCH") istat = size > 0 ? 3 : 4;
        if ((stext == "OLD" || stext == "READ") && size == 0) {
            istat = 0;
            e.lend = -1;
        }
        mxphys = kMaxDirect;
        if (s.IPSWMD >= 0) {
            Print(" Direct file opened: " + Trim(name));
            Print(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : " + I(iuinp, 6) + I(nws, 8) + I(fd, 6) +
                  I(mxphys, 14) + " " + stext);
        }
    } else {
        recio::OpenOptions o;
        o.form = "UNFORMATTED";
        if (stext == "SCRATCH") {
            o.status = "SCRATCH";
        } else {
            if (stext == "READ") {
                stext = "OLD";
                o.action = "READ";
            } else if (stext == "NEW" && !Trim(name).empty()) {
                int ignored = 0;
                FILREN(Trim(name), Trim(name) + ".bak", ignored);
            }
            o.file = Trim(name);
            o.status = stext;
        }
        int ios = recio::open(static_cast<int>(iuinp), o);
        if (ios != 0) {
            Print(" *** ERROR *** ICAT00 has detected a run-time I/O error");
            Report("     Sequential open failed, IOSTAT = " + I(ios, 10));
            std::string text(126, ' ');
            IOSTXT(ios, text);
            Report("     " + Trim(text));
            s.icat_last = -ios;
            return -ios;
        }
        if (stext != "SCRATCH") istat = 0;
        else istat = 5;
        e.iuidnt = iuinp;
        e.lend = stext == "OLD" ? -1 : 0;
        mxphys = kMaxSequential;
        if (s.IPSWSA >= 0)
            Print(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + Trim(name) + I(iuinp, 6) +
                  I(nws, 8) + " " + stext);
    }
    // Byte order of an MD-file's KIN file.
    i64 file = (indu + kPacketLength - 1) / kPacketLength;
    if (file >= 1 && file <= 100) {
        i64 sw = IBYO00(0, file);
        if (sw == 2 || sw == 0) sw = IBYO00(-2, file);
        if (iorg == 2 && (stext == "READ" || stext == "OLD") && sw == -2 && EndsWithKin(name)) {
            unsigned char head[16] = {};
            i64 error = 0, words = 0;
            CIORDW(e.iuidnt, 0, 0, 2, head, error, words);
            std::uint32_t first = 0;
            std::memcpy(&first, head, 4);
            // A header begins with the name item of its first record: 2051 (8 characters in
            // three units) and "OMBRIX  ". Written in the other byte order, the count's bytes
            // come reversed while the characters do not.
            if (words == 2 && std::memcmp(head + 4, "OMBRIX  ", 8) == 0 && first != 2051u &&
                Swap32(first) == 2051u) {
                IBYO00(2, file);
                CIOSWP(e.iuidnt, 1);
                if (stext == "OLD") {
                    istat = 6;
                    Print(" File is swapped, only read access is allowed.");
                }
            }
        }
        if (s.IPSWMD >= 0)
            Print(IBYO00(0, file) == 2 ? " File is swapped (autodetect)" : " File is native");
    }
    e.read_only = istat_in == 6;
    if ((stext == "SCRATCH" || unnamed) && !e.read_only) e.scratch = Trim(name);
    if (static_cast<i64>(s.files.size()) <= indu) s.files.resize(static_cast<std::size_t>(indu + 1));
    if (!e.scratch.empty()) KeepScratch(e.scratch);
    s.files[static_cast<std::size_t>(indu)] = e;
    s.icat_last = 0;
    return 0;
}

namespace dhs {
bool RemovedAtClose(i64 indu) {
    const FileEntry* e = Entry(indu < 0 ? -indu : indu);
    return e && e->used && !e->scratch.empty() && !e->read_only;
}

i64 ScratchCatalogue(i64& unit, i64& nws, i64& mxphys, i64 indu) {
    i64 iorg = unit < 0 ? 1 : 2;
    if (unit < 0) unit = -unit;
    // The scratch form makes no status or organisation check of its own.
    i64 istat = 5;
    i64 r = ICAT00(indu, nws, mxphys, unit, "", istat, iorg);
    if (r == 0) unit = indu;
    return r;
}
}  // namespace dhs

namespace {

// A write whose words lie in `pages` pieces of page_words words (data unused) gathers them in one
// transfer.
i64 Transfer(bool write, bool named_iinp, i64 indu, i64 nw, void* data, i64 iadr, i64 indx,
             const i64* const* pages = nullptr, i64 page_words = 0) {
    const i64 index = indu < 0 ? -indu : indu;
    const std::string head = write ? " ** ERROR ** : Error detected in IOUT00 "
                                   : " ** ERROR ** : Error detected in IOUT00( module IINP00) ";
    auto refuse = [&](const std::string& line) {
        Print(index == 0 ? " ** ERROR ** : Error detected in IOUT00 " : head);
        OBMLOG(line);
        WriteLine(" *** " + line.substr(std::min<std::size_t>(5, line.size())));
    };
    (void)named_iinp;
    FileEntry* e = Entry(index);
    if (index == 0 || !e) {
        refuse("     INDU equal 0 " + I(index, 10));
        return -1;
    }
    if (iadr % e->nws != 0) {
        refuse("     Transfer address not at start of sector : " + I(iadr, 10));
        return -1;
    }
    if (nw == 0) {
        refuse("     Warning: Called with zero words");
        return 0;
    }
    i64 count = nw;
    if (write) {
        if (count % e->nws != 0) count = (count / e->nws + 1) * e->nws;
    } else {
        if (!(e->lend < 0 || iadr + nw <= e->lend)) count = e->lend - iadr;
        if (count <= 0) return -3;
    }
    i64 error = 0, moved = 0;
    std::vector<i64> joined;
    if (pages != nullptr && count != nw) {
        // Not whole sectors: the pieces are joined and the last sector filled up with zeros.
        joined.assign(static_cast<std::size_t>(count), 0);
        for (i64 i = 0; i < nw / page_words; ++i)
            std::copy(pages[i], pages[i] + page_words, joined.begin() + i * page_words);
        data = joined.data();
        pages = nullptr;
    }
    if (pages != nullptr)
        CIOWRV(e->iuidnt, iadr, reinterpret_cast<const void* const*>(pages), nw / page_words, page_words, error,
               moved);
    else
        CIORDW(e->iuidnt, write ? 1 : 2, iadr, count, data, error, moved);
    if ((!write && moved < 0) || (write && moved <= 0)) {
        i64 st = write && moved == 0 ? -100 : moved;
        Print(write ? " *** ERROR ***  Error detected in IOUT00 "
                    : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
        std::string line = std::string("     Error status from direct access CIO ") +
                           (write ? "write:" : "read:") + I(moved, 5) + " File" +
                           I(e->iuidnt, write ? 10 : 5) + " Pointer" + I(iadr, 15) + " Length" +
                           I(count, 10) + " Errno:" + I(error, 10);
        OBMLOG(line);
        WriteLine(" *** " + line.substr(5));
        ReportSystemText(error);
        // A scratch file: the folder is named, for its disk (TMPDIR) is the one to see to.
        if (!e->scratch.empty())
            Report("     The file is a scratch file in " + TempRoot() + " (TMPDIR, else /tmp)" +
                   (error == 28 ? ": that disk is full." : "."));
        if (error == 28) {
            S().IERR = -7;
            return -7;
        }
        return st;
    }
    if (moved == 0) return -3;
    if (FileEntry* c = Entry(indx); c && c->nwcnt >= 0) c->nwcnt += moved;
    i64 end = iadr + moved;
    if (e->lend < 0 && -e->lend < end) e->lend = -end;
    else if (e->lend >= 0 && write && e->lend < end) e->lend = end;
    return moved;
}

}  // namespace

namespace dhs {
i64 WritePages(i64 indu, i64 iadr, const i64* const* pages, i64 count, i64 page_words) {
    return Transfer(true, false, indu, count * page_words, nullptr, iadr, indu, pages, page_words);
}
}  // namespace dhs

std::int64_t IOUT00(std::int64_t indu, std::int64_t nw, void* data, std::int64_t iadr,
                    std::int64_t indx) {
    return Transfer(indu > 0, false, indu, nw, data, iadr, indx);
}

std::int64_t IINP00(std::int64_t indu, std::int64_t nw, void* data, std::int64_t iadr,
                    std::int64_t indx) {
    return Transfer(indu < 0, true, indu, nw, data, iadr, indx);
}

std::int64_t ICNT00(std::int64_t indx) {
    if (FileEntry* e = Entry(indx)) e->nwcnt = 0;
    return 0;
}

std::int64_t IWAT00(std::int64_t indx) {
    if (FileEntry* e = Entry(indx)) e->nwcnt = -1;
    return 0;
}

std::int64_t ICHK00(std::int64_t indu, std::int64_t indx) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e || e->nwcnt < 0) return 0;
    FileEntry* c = Entry(indx);
    if (!c) return 0;
    i64 n = c->nwcnt;
    c->nwcnt = 0;
    return n;
}

std::int64_t ICLS00(std::int64_t indu, std::int64_t /*length*/) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    // A closed entry's descriptor may belong to another file by now: it is never closed again.
    if (!e || !e->used) return 0;
    if (e->iorg == 1) {
        recio::close(static_cast<int>(e->iuidnt));
    } else {
        i64 error = 0, result = 0;
        CIOCLS(e->iuidnt, error, result);
    }
    e->used = false;
    ForgetScratch(*e, true);
    return 0;
}

std::int64_t ICMT00(std::int64_t indu) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e || e->iorg != 2) return 0;
    i64 error = 0, result = 0;
    CIOCMT(e->iuidnt, error, result);
    return result;
}

std::int64_t ILEN00(std::int64_t indu) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e) return 0;
    if (e->nwcnt >= 0) e->nwcnt = 0;
    return e->lend < 0 ? -e->lend : e->lend;
}

namespace {

i64 SequentialRecord(bool write, i64 indu, i64* data) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e) return -48;
    const i64 words = std::max<i64>(e->nws, 0);
    int ios = 0;
    if (write) {
        ios = recio::write_record(static_cast<int>(e->iuinp), data, static_cast<std::size_t>(words * 8));
    } else {
        std::size_t length = 0;
        ios = recio::read_record_into(static_cast<int>(e->iuinp), data,
                                      static_cast<std::size_t>(words * 8), length);
    }
    if (ios > 0) {
        std::string line = write ? "     Error writing on unit : " + I(e->iuinp, 10) +
                                       ". Status is :" + I(ios, 10)
                                 : "     Error reading on unit:" + I(e->iuinp, 10) +
                                       ". Status is:" + I(ios, 10);
        Print(write ? " *** ERROR ***  Error detected in ITPO00" : " *** ERROR ***  Error detected in ITPI00");
        OBMLOG(line);
        WriteLine(" *** " + line.substr(5));
        std::string text(126, ' ');
        IOSTXT(ios, text);
        Report("     " + Trim(text));
        return -ios;
    }
    if (ios < 0) return ios;
    if (e->nwcnt >= 0) e->nwcnt += e->nws;
    if (write) {
        e->lend = e->lpos + e->nws - 1;
        e->lpos += e->nws;
    } else {
        i64 p = e->lpos + e->nws;
        if (e->lend < 0 && -e->lend < p - 1) e->lend = 1 - p;
        e->lpos = p;
    }
    return e->nws;
}

}  // namespace

std::int64_t ITPO00(std::int64_t indu, std::int64_t* data) { return SequentialRecord(indu > 0, indu, data); }
std::int64_t ITPI00(std::int64_t indu, std::int64_t* data) { return SequentialRecord(indu < 0, indu, data); }

std::int64_t ITPR00(std::int64_t indu) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e) return -48;
    int ios = recio::rewind(static_cast<int>(e->iuinp));
    if (ios != 0) {
        Print("  ** ERROR **   Error detected in ITPR00");
        Report(" *** Error rewinding unit:" + I(e->iuinp, 10) + ". Status is:" + I(ios, 10));
        std::string text(126, ' ');
        IOSTXT(ios, text);
        Report("     " + text);
        return -ios;
    }
    e->lpos = 1;
    return 0;
}

std::int64_t ITPB00(std::int64_t indu) {
    FileEntry* e = Entry(indu < 0 ? -indu : indu);
    if (!e) return -48;
    int ios = recio::backspace(static_cast<int>(e->iuinp));
    if (ios != 0) {
        Print("  ** ERROR **  Error detected in ITPB00");
        Report("     Error backspaceing unit:" + I(e->iuinp, 10) + ". Status is:" + I(ios, 10));
        std::string text(126, ' ');
        IOSTXT(ios, text);
        Report("     " + text);
        return -ios;
    }
    e->lpos = std::max<i64>(e->lpos - e->nws, 1);
    return 0;
}

std::int64_t IDRW00(std::int64_t op, std::int64_t unit, std::int64_t record, std::int64_t* data,
                    std::int64_t nw) {
    const std::size_t bytes = static_cast<std::size_t>(std::max<std::int64_t>(nw, 0) * 8);
    int ios;
    if (op == 1) {
        ios = recio::write_direct(static_cast<int>(unit), static_cast<int>(record), data, bytes);
    } else if (op == 2) {
        ios = recio::read_direct(static_cast<int>(unit), static_cast<int>(record), data, bytes);
        if (ios == -1 || ios == 36) return -3;
    } else {
        return -999;
    }
    return ios;
}

std::int64_t DAOP00(std::string_view cname, std::int64_t istat) {
    if (istat != 1) return 0;
    const std::string name = Trim(cname);
    if (name.empty()) return 0;
    i64 error = 0, result = 0;
    CIORNM(name, name + ".bak", error, result);
    if (result >= 0) return 0;
    Report(" *** ERROR ***, DAOP00 has detected CIO Rename  error:");
    ReportSystemText(error);
    return -205;
}

}  // namespace quillane
