// interface_file/storage/mdfile.cpp: opening and closing MD-files: MAOP02 catalogues a file on an
// MD-file number and writes or reads its header records; ALMD03 opens the file's allocation
// account from or into its "ALLOCATE" record; MACL02 brings the header up to date, writes the
// file's modified pages back and closes it. Byte order: IBYO00 and SWTX02.
//
// The header lies at the start of the file in 32-bit units from 1: a chain of records, each a
// name item (2051 = 3 units + 256 x 8 characters, then "NAME    ") and a body whose first unit
// is its length L. Records: "OMBRIX" (L 7: 0, P, format 2, MRC low and high half, 0),
// "SCRATCH"/"UNKNOWN"/"EMPTY" (same body), "FILENAME" (the path as a text item), "ALLOCATE"
// (21, then the 10 account words as 20 units), "RESULTS", "EXTEND", "IEXT", "IEND" (5,0,0,0,0).
// Every walk over the chain is bounded: a damaged or cyclic header is refused with -204.
//
// Extension files: a file whose header holds "EXTEND" ends at the limit given there and goes
// on in the file it names, opened on the MD-file packet reserved for it beforehand
// (DhsReserveExtension: word 9 of the file's packet minus the extension's packet, word 16 of
// that packet minus its unit). The open makes word 9 positive; the close of the pair leaves
// both as reserved again.
#include <algorithm>
#include <cstring>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"
#include "support/messag/messag.h"

namespace quillane {
using namespace dhs;

namespace {

constexpr int kMaxHeaderRecords = 256;

std::string Fixed(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(n, s.size())));
    r.resize(n, ' ');
    return r;
}

std::string NameOf(const std::int32_t* item) {
    char c[8];
    std::memcpy(c, item + 1, 8);
    return std::string(c, 8);
}

void AccountToUnits(const i64* account, std::int32_t* units) {
    for (int i = 0; i < 10; ++i) {
        units[2 * i] = static_cast<std::int32_t>(account[i] & 0xffffffff);
        units[2 * i + 1] = static_cast<std::int32_t>(account[i] >> 32);
    }
}

i64 UnitsToWord(std::int32_t lo, std::int32_t hi) {
    return static_cast<i64>(static_cast<std::uint32_t>(lo)) | (static_cast<i64>(hi) << 32);
}

// Reads the record at half-word address a: name item and length; false when unreadable.
bool ReadRecordHead(i64 f, i64 a, std::string& name, i64& length) {
    std::int32_t u[4];
    i64 ip = a;
    MARS02(f, ip, 4, u);
    if (S().IERR < 0) return false;
    if (SWTX02(f, u, 4) < 0) return false;
    name = u[0] == 2051 ? NameOf(u) : std::string(8, ' ');
    length = u[3];
    return true;
}

}  // namespace

void DhsNameItem(std::string_view name, std::int32_t* units) {
    const std::string n = Fixed(name, 8);
    units[0] = 2051;
    std::memcpy(units + 1, n.data(), 8);
}

std::int64_t IBYO00(std::int64_t value, std::int64_t ifile) {
    State& s = S();
    if (ifile < 1 || ifile > 100) return 0;
    if (value != 0) s.byte_order[ifile] = value;
    return s.byte_order[ifile];
}

std::int64_t SWTX02(std::int64_t ifile, std::int32_t* item, std::int64_t room) {
    if (IBYO00(0, ifile) < 1) return 0;
    const i64 n = item[0] & 0xff;
    if (n < 1 || n > room) return -204;
    for (i64 i = 1; i < n; ++i) {
        std::uint32_t v = static_cast<std::uint32_t>(item[i]);
        v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
        item[i] = static_cast<std::int32_t>(v);
    }
    return n;
}

namespace {

void ALMD03(i64 f, i64 nwr, i64 iu, i64 limit, const std::string& status, i64& ip) {
    State& s = S();
    if (s.IERR < 0) return;
    const i64 D = 10 * s.NMDF + 11, B = nwr - 3;
    const std::string st = Trim(status);
    const i64 P = PacketOf(f);
    // Files of integer form 1 keep the account as ten 32-bit values.
    const bool half = PK(P, kPrec) / 1000 == 1;
    i64 k = 0;
    if (st == "RESTART") k = B * ((s.NCDA + D - 2) / B + 1) + 1;
    else k = ICDR00(10, 10 * s.NMDF + 20);
    i64 account[10] = {};
    bool install = false;
    auto opened = [&] {
        if (s.IPSWAL >= 0) Print("     MD-FILE" + I(f, 3) + " ALLOCATION ACCOUNT OPENED");
    };
    auto modified = [&] { Print("     MD-FILE" + I(f, 3) + " ALLOCATION ACCOUNT MODIFIED"); };
    auto write_record = [&](i64 state_value, i64 isav) {
        account[0] = state_value;
        account[1] = isav;
        account[4] = account[6] = nwr + 1;
        account[5] = limit + 1;
        std::int32_t u[24];
        DhsNameItem("ALLOCATE", u);
        u[3] = 21;
        AccountToUnits(account, u + 4);
        MAWS02(f, ip, 24, u);
    };
    // Reads the record at IP into the account: 20 units as ten words, or, on a file of
    // integer form 1 (unless `as_words`), ten 32-bit values (`convert`: half-word counts
    // become word counts and the limit follows the sixth value).
    auto read_record = [&](bool& ok, bool as_words, bool convert) {
        ok = false;
        std::string name;
        i64 length = 0;
        if (!ReadRecordHead(f, ip, name, length) || name != "ALLOCATE") return;
        std::int32_t u[20];
        i64 at = ip + 4;
        const bool narrow = half && !as_words;
        MARS02(f, at, narrow ? 10 : 20, u);
        if (s.IERR < 0) return;
        if (narrow) {
            for (int i = 0; i < 10; ++i) account[i] = u[i];
            if (convert) {
                account[2] = u[2] / 2 + 1;
                account[3] = (u[3] + 1) / 2;
                account[4] = u[4] / 2 + 1;
                account[6] = (u[6] + 1) / 2;
                limit = (u[5] - 1) / 2;
            } else {
                limit = u[5] - 1;
            }
        } else {
            for (int i = 0; i < 10; ++i) account[i] = UnitsToWord(u[2 * i], u[2 * i + 1]);
        }
        ip = at;
        ok = true;
    };
    if (st == "SCRATCH" || st == "UNKNOWN" || st == "ANY") {
        if (iu > 0) write_record(1, 0);
        account[0] = 1;
        account[1] = 0;
        account[4] = account[6] = nwr + 1;
        account[5] = limit + 1;
        account[7] = k;
        k += B;
        install = true;
    } else if (st == "NEW" || st == "EMPTY") {
        if (iu > 0) {
            if (ip == 1) {
                std::string name;
                i64 length = 0;
                if (ReadRecordHead(f, 1, name, length)) ip = 4 + length;
            }
            write_record(2, ip + 4);
            account[7] = k;
            k += B;
            install = true;
        }
    } else if (st == "RESTART") {
        bool ok = false;
        read_record(ok, true, false);
        if (!ok || (account[0] != 1 && account[0] != 2)) {
            if (s.IERR < 0) s.IERR = 0;
            return;
        }
        i64 at = 10 * f + 1;
        if (account[0] == 1) {
            // The account kept in CD-array 10 holds; the file only gets its new limit.
            i64 ipl2 = limit + 1, w = 10 * f + 6;
            NCDW01(10, w, 1, &ipl2);
            NCDR01(10, at, 10, account);
            if (s.IERR >= 0 && account[0] != 2) PK(P, kMrc) = account[4] - 1;
        } else {
            account[5] = (limit < 0 ? -limit : limit) + 1;
            NCDW01(10, at, 10, account);
        }
        if (s.IERR < 0) {
            s.IERR = -1;
            ErrorReturn("ALMD03", -1);
            return;
        }
        modified();
        return;
    } else if (st == "OLD" || st == "READ") {
        bool ok = false;
        read_record(ok, false, st == "OLD");
        if (!ok) {
            if (s.IERR < 0) s.IERR = 0;
            if (st == "READ") {
                opened();
                return;
            }
            std::fill(account, account + 10, 0);
            install = true;
        } else if (st == "READ") {
            account[0] = 3;
            account[7] = 0;
            i64 at = 10 * f + 1;
            NCDW01(10, at, 10, account);
            opened();
            return;
        } else if (account[0] == 1) {
            opened();
            return;
        } else if (account[0] == 2) {
            account[5] = (limit < 0 ? -limit : limit) + 1;
            account[7] = k;
            k += B;
            install = true;
        } else {
            std::fill(account, account + 10, 0);
            install = true;
        }
    } else {
        s.IERR = -2;
        Print("     UNKNOWN FILE STATUS KEYWORD:" + st);
        ErrorReturn("ALMD03", -2);
        return;
    }
    if (install) {
        const i64 old_k = ICDR00(10, 10 * s.NMDF + 20);
        i64 at = 10 * f + 1;
        NCDW01(10, at, 10, account);
        if (k > old_k) {
            at = old_k;
            CDAC01(10, at, k - old_k, 0);
        }
        at = 10 * s.NMDF + 20;
        NCDW01(10, at, 1, &k);
        if (s.IERR < 0) {
            s.IERR = -1;
            ErrorReturn("ALMD03", -1);
            return;
        }
    }
    opened();
}

// The I/O unit of the file catalogued for packet P (0 when none).
i64 UnitOf(i64 P) {
    const FileEntry* e = Entry(PK(P, kIoIndex));
    return e ? e->iuinp : 0;
}

// After the close of an extension file (packet X, continuing packet P), both are left as they
// were reserved, so that the next open of P opens X again.
void Rereserve(i64 P, i64 X, i64 unit) {
    PK(P, kExt) = -X;
    PK(X, kIoIndex) = -unit;
}

// Writes the size into the first record and the allocation account into "ALLOCATE".
void UpdateHeader(i64 f) {
    State& s = S();
    const i64 P = PacketOf(f);
    i64 a = 1;
    for (int n = 0; n < kMaxHeaderRecords; ++n) {
        std::string name;
        i64 length = 0;
        if (!ReadRecordHead(f, a, name, length) || length < 1) return;
        const std::string t = Trim(name);
        if (t == "OMBRIX" || t == "SCRATCH" || t == "UNKNOWN" || t == "EMPTY") {
            std::int32_t body[7] = {};
            i64 ip = a + 3;
            const i64 nb = std::min<i64>(length, 7);
            MARS02(f, ip, nb, body);
            const i64 mrc = PK(P, kMrc);
            if (length >= 5 && body[3] == 2 && t == "OMBRIX") {
                std::int32_t ext[2] = {static_cast<std::int32_t>(mrc & 0xffffffff),
                                       static_cast<std::int32_t>(mrc >> 32)};
                ip = a + 3 + 4;
                MAWS02(f, ip, 2, ext);
            } else {
                std::int32_t size = static_cast<std::int32_t>(t == "OMBRIX" ? 2 * mrc : mrc);
                ip = a + 3 + 1;
                MAWS02(f, ip, 1, &size);
            }
        } else if (t == "ALLOCATE") {
            if (s.NCDA >= 10 && ICDR00(10, 10 * f + 1) > 0) {
                i64 account[10];
                i64 at = 10 * f + 1;
                NCDR01(10, at, 10, account);
                std::int32_t u[20];
                AccountToUnits(account, u);
                i64 ip = a + 4;
                MAWS02(f, ip, 20, u);
            }
            return;
        } else if (t != "FILENAME" && t != "RESULTS") {
            return;
        }
        a += 3 + length;
    }
}

// Writes the modified buffers of packet P back and returns its buffers to the free ring.
i64 ReleaseBuffers(i64 P) {
    State& s = S();
    i64 count = 0;
    // A scratch file's close removes it: its changed pages are dropped, not written.
    const bool removed = RemovedAtClose(PK(P, kIoIndex));
    while (Older(P) != P) {
        const i64 k = Older(P);
        if (++count > s.nbuf) {
            Print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(count, 8));
            return -204;
        }
        if (WD(k + 1) > 0 && !removed) {
            const i64 io = PK(P, kIoIndex);
            const i64 r = IOUT00(io, s.NWR, &WD(k + 3), WD(k), io);
            if (r != s.NWR) {
                Print(" *** Error writing buffer to disk. IST:" + I(r, 8));
                return -2;
            }
        }
        if (WD(k + 1) != 0 && !HashRemove(k)) {
            Print(" MACL02 Undetected error in hashing table.");
            HCHK02();
            return -255;
        }
        RingUnlink(k);
        RingLinkNewest(s.hash, k);
        WD(k) = WD(k + 1) = WD(k + 2) = 0;
    }
    return 0;
}

// The lines of a file that could not be opened: its number, unit, index and the open's status,
// its name and the status asked for.
void PrintNotOpened(i64 f, i64 unit, i64 index, i64 r, const std::string& path, const std::string& st) {
    Print(" *** MD-FILE" + I(f, 3) + " NOT OPENED. UNIT" + I(unit, 4) + " INDEX" + I(index, 6) +
          " STATUS:" + I(r, 6));
    Print("                  NAME   " + Trim(path));
    Print("                  STATUS " + st);
}

// The cause of a failed open, for the statuses that have one.
void PrintOpenFailure(i64 r) {
    static const std::pair<int, const char*> texts[] = {
        {-18, "     File is protected or read only."}, {-17, "     File name too long."},
        {-16, "     File rename failed."},             {-15, "     File protection violation."},
        {-14, "     File specification in error."},    {-13, "     File could not be created."},
        {-12, "     File already exist."},             {-11, "     File not found."},
        {-10, "     File locked by another user."},    {-7, "     File space not available."}};
    for (const auto& t : texts)
        if (t.first == r) Print(t.second);
}

// The "OMBRIX" record of an existing file's header (its `length` words in body): sets the file's
// precision word and returns the words in use the record gives, or -1 when it cannot be read.
// A restart takes the precision as stored.
i64 ReadOmbrixRecord(i64 P, const std::vector<std::int32_t>& body, i64 length, bool restart) {
    if (length < 3 || length > 10) return -1;
    const i64 p = body[2];
    i64 mrc = body[1];
    if (restart) {
        PK(P, kPrec) = p;
        if (length >= 5 && body[3] == 2) {
            PK(P, kPrec) = p + 2000;
            mrc = UnitsToWord(body[4], body[5]);
        }
    } else if (length == 3) {
        PK(P, kPrec) = p + 1000;
        mrc = (static_cast<i64>(body[1]) + 1) / 2;  // 64 bits: the unit may hold 2^31 - 1
    } else if (body[3] == 2) {
        if (length == 4) {
            PK(P, kPrec) = p;
        } else {
            PK(P, kPrec) = p + 2000;
            mrc = UnitsToWord(body[4], body[5]);
        }
    } else if (body[3] == 1) {
        PK(P, kPrec) = p + 1000;
        mrc = (static_cast<i64>(body[1]) + 1) / 2;  // 64 bits: the unit may hold 2^31 - 1
    } else {
        return -1;
    }
    return mrc < 0 ? -1 : mrc;
}

// The header of an empty file, written from word a on (a is left after it): its first record
// ("OMBRIX" for a new file, else the status's name) in double precision units, the file name of a
// new file, the allocation account where the file has a unit, and "IEND".
void WriteEmptyHeader(i64 f, i64 P, const std::string& st, const std::string& path, i64 iu, i64 limit, i64& a) {
    State& s = S();
    const i64 p = PK(P, kPrec) % 1000;
    PK(P, kPrec) = p + 2000;
    std::int32_t u[10];
    DhsNameItem(st == "NEW" ? "OMBRIX" : st, u);
    const std::int32_t body[7] = {7, 0, static_cast<std::int32_t>(p), 2, 0, 0, 0};
    std::copy(body, body + 7, u + 3);
    MAWS02(f, a, 10, u);
    if (st == "NEW") {
        std::string text = Trim(path).substr(0, std::min<std::size_t>(80, Trim(path).size()));
        std::int32_t item[24] = {};
        i64 n = 0, m = 0;
        TXTPAK(text, n, item, m, 1);
        std::int32_t head[4];
        DhsNameItem("FILENAME", head);
        head[3] = static_cast<std::int32_t>(m + 1);
        MAWS02(f, a, 4, head);
        MAWS02(f, a, m, item);
    }
    if (iu > 0) ALMD03(f, s.NWR, iu, limit, st == "NEW" ? "NEW" : st, a);
    std::int32_t end[8];
    DhsNameItem("IEND", end);
    const std::int32_t eb[5] = {5, 0, 0, 0, 0};
    std::copy(eb, eb + 5, end + 3);
    MAWS02(f, a, 8, end);
}

}  // namespace

bool DhsReserveExtension(std::int64_t ifile, std::int64_t ext_file, std::int64_t unit) {
    State& s = S();
    if (ifile < 1 || ifile > s.NMDF || ext_file < 1 || ext_file > s.NMDF || ext_file == ifile || unit < 1)
        return false;
    const i64 X = PacketOf(ext_file);
    if (PK(X, kLimit) != 0 || PK(X, kMrc) != 0) return false;
    Rereserve(PacketOf(ifile), X, unit);
    return true;
}

void MAOP02(std::int64_t ifile, std::int64_t& nws, std::int64_t iu, std::string& path,
            std::string& status) {
    State& s = S();
    if (s.IERR < 0) return;
    std::string remembered;
    i64 f = ifile % (1LL << 30);
    auto finish = [&](i64 code, bool report) {
        if (code != 0) {
            s.IERR = code;
            if (report) ErrorReturn("MAOP02", code);
        }
        s.cd_access_mark = 2;
        if (remembered == "RESULTS ") status = Fixed("RESULTS", status.size());
    };
    if (f < 1 || f > s.NMDF) {
        Blank();
        Print(" *** FILE NUMBER IS WRONG" + I(f, 6) + " MAXIMUM" + I(s.NMDF, 6));
        return finish(-202, true);
    }
    std::string st = Trim(status);
    for (int hop = 0; hop <= s.NMDF; ++hop) {
        const i64 P = PacketOf(f);
        i64 code = 0;
        if (st == "NEW") code = 1;
        else if (st == "OLD" || st == "RESTART" || st == "EXTEND") code = 2;
        else if (st == "ANY" || st == "UNKNOWN") code = 3;
        else if (st == "SCRATCH") code = 5;
        else if (st == "READ") code = 6;
        if (PK(P, kLimit) != 0 && PK(P, kMrc) != 0) {
            Print(" *** File is open, IFILE:" + I(f, 6));
            return finish(-208, true);
        }
        i64 sector = 0;
        if (nws < 0) sector = -nws;
        else if (nws == 0) {
            Print("*** NWS=0 I=" + I(f, 4) + " ILLEGAL FOR STANDARD VERSION ***");
            return finish(-206, true);
        } else sector = nws == 1 ? s.NWR : nws;
        if (st == "NEW") {
            const i64 r = DAOP00(path, 1);
            if (r < 0) {
                WriteLine("     RENAME failed, IER = " + I(r, 10));
                return finish(-205, true);
            }
        }
        const i64 index = kPacketLength * (f - 1) + 1;
        i64 limit = 0, open_code = code;
        const i64 unit = iu < 0 ? -iu : iu;
        const i64 r = code == 0 ? -3 : ICAT00(index, sector, limit, unit, path, open_code, 2);
        if (r < 0) {
            if (s.IPSWMD != -1) PrintNotOpened(f, unit, index, r, path, st);
            PrintOpenFailure(r);
            status = Fixed("ERROR", status.size());
            for (int w = 13; w <= 19; ++w) PK(P, w) = 0;
            return finish(r, false);
        }
        if (s.IPSWMD >= 0) {
            Print("     MD-FILE" + I(f, 3) + " OPENED ON UNIT" + I(unit, 4) + " WITH INDEX" + I(index, 6) +
                  " MAX LENGTH=" + I(limit, 14) + " WORDS AND BLOCKSIZE=" + I(sector, 6));
            Print("                  NAME   " + Trim(path));
            Print("                  STATUS " + st);
        }
        if (nws > 1) nws = sector;
        else if (nws < 0) nws = -sector;
        PK(P, kAsync) = -1;
        if (PK(P, kPrec) == 0) PK(P, kPrec) = s.NIPRL;
        PK(P, kIoIndex) = index;
        PK(P, kMode) = nws;
        PK(P, kLimit) = limit;
        Newer(P) = Older(P) = P;
        PK(P, kMrc) = 0;
        if (limit == 1000000000) {
            Blank();
            Print(" *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
            return finish(-203, true);
        }
        if (st == "READ" || (code == 6 && open_code != 6) || open_code == 6) {
            PK(P, kLimit) = -limit;
            if (open_code == 6 && code == 2) {
                MSGPUT("Only Reading is allowed from existing file ");
                MSGUSE(2);
            }
        }
        auto control_error = [&] {
            status = Fixed("ERROR", status.size());
            s.IERR = -204;
            ErrorReturn("MAOP02", -204);
            const std::string line = " *** Integer data type in file:" + I(f, 4) +
                                     " cannot be processed by this library version.";
            Print(line);
            WriteLine(line);
            finish(-204, false);
        };
        i64 a = 1;
        if (st == "OLD" || st == "EXTEND" || st == "READ" || st == "RESTART") {
            PK(P, kMrc) = s.NWR;
            bool ended = false, walked_out = true;
            for (int n = 0; n < kMaxHeaderRecords && !ended; ++n) {
                std::string name;
                i64 length = 0;
                if (!ReadRecordHead(f, a, name, length)) {
                    s.IERR = 0;
                    return control_error();
                }
                const std::string t = Trim(name);
                if (st == "RESTART" && t != "OMBRIX" && t != "FILENAME") {
                    // A restart takes the first records only: the account, when it follows
                    // them, is established again from the file.
                    if (t == "ALLOCATE" && iu >= 1) {
                        i64 at = a;
                        ALMD03(f, s.NWR, iu, limit, "RESTART", at);
                    }
                    if (t == "RESULTS") remembered = "RESULTS ";
                    ended = true;
                    continue;
                }
                if (t != "OMBRIX" && t != "FILENAME" && t != "ALLOCATE" && t != "RESULTS" &&
                    t != "IEXT" && t != "EXTEND") {
                    ended = true;  // "IEND" or any other name ends the walk
                    continue;
                }
                if (length < 1 || length > 4096) return control_error();
                std::vector<std::int32_t> body(static_cast<std::size_t>(length));
                i64 ip = a + 3;
                MARS02(f, ip, length, body.data());
                if (s.IERR < 0) {
                    s.IERR = 0;
                    return control_error();
                }
                const i64 next = a + 3 + length;
                if (t == "OMBRIX") {
                    const i64 mrc = ReadOmbrixRecord(P, body, length, st == "RESTART");
                    if (mrc < 0) return control_error();
                    PK(P, kMrc) = mrc;
                    if (st == "OLD" && (next >= mrc || mrc <= s.NWR)) st = "EMPTY";
                    if (st == "RESTART" && next >= mrc) st = "EMPTY";
                } else if (t == "FILENAME") {
                } else if (t == "ALLOCATE") {
                    if (iu >= 1) {
                        i64 at = a;
                        ALMD03(f, s.NWR, iu, PK(P, kLimit), Trim(status) == "READ" ? "READ" : "OLD", at);
                    }
                } else if (t == "RESULTS") {
                    remembered = "RESULTS ";
                    if (s.IPSWMD > 0) Print("     MD-FILE" + I(f, 3) + " Is Ombrix direct access Results file.");
                } else if (t == "IEXT") {
                    const i64 to = length >= 4 && body.size() >= 4 ? UnitsToWord(body[2], body[3]) : body[2];
                    if (to <= a) return control_error();  // a header that points back loops
                    a = to;
                    continue;
                } else if (t == "EXTEND") {
                    PK(P, kLimit) = (st == "READ" || code == 6) ? -body[1] : body[1];
                    std::string ext(80, ' ');
                    if (length > 5) {
                        const i64 count = body[5] % 256;
                        if (count < 1 || count > length - 5 || SWTX02(f, body.data() + 5, length - 5) < 0)
                            return control_error();
                        i64 n = 0, m = 0;
                        TXTPAK(ext, n, body.data() + 5, m, 2);
                    }
                    path = Fixed(Trim(ext), path.size());
                    if (PK(P, kExt) < 0) {
                        const i64 ep = -PK(P, kExt);
                        PK(P, kExt) = ep;
                        if (PK(ep, kMrc) != 0) {
                            Print(" *** File is open, IFILE:" + I(ep / kPacketLength, 6));
                            return finish(-208, true);
                        }
                        f = ep / kPacketLength;
                        iu = -PK(ep, kIoIndex);
                        st = "EXTEND";
                        status = Fixed("EXTEND", status.size());
                        walked_out = false;
                        break;
                    }
                    Print("     Extension file control packet not defined.");
                    Print("     Unable to open Extension file:" + Trim(path));
                    return finish(-7, true);
                } else {
                    ended = true;
                    continue;
                }
                a = next;
            }
            if (!walked_out) continue;  // open the extension file
            if (!ended) return control_error();
            // A file shorter than its header says has lost its end: refused when it is opened,
            // never read as an empty or partial file.
            if (const FileEntry* e = Entry(PK(P, kIoIndex)); e && PK(P, kMrc) > 0) {
                const i64 held = e->lend < 0 ? -e->lend : e->lend;
                if (held < PK(P, kMrc)) {
                    status = Fixed("ERROR", status.size());
                    Print(" *** MD-FILE" + I(f, 3) + " IS SHORTER THAN ITS HEADER SAYS: " + I(held, 12) +
                          " OF" + I(PK(P, kMrc), 12) + " WORDS");
                    Print("                  NAME   " + Trim(path));
                    return finish(-204, true);
                }
            }
            if (st == "EMPTY") status = Fixed("EMPTY", status.size());
            return finish(0, false);
        }
        if (st == "NEW" || st == "SCRATCH" || st == "UNKNOWN" || st == "EMPTY") {
            WriteEmptyHeader(f, P, st, path, iu, limit, a);
            status = Fixed("EMPTY", status.size());
            return finish(s.IERR < 0 ? s.IERR : 0, false);
        }
        return finish(0, false);  // "ANY": no header
    }
}

void MACL02(std::int64_t ifile) {
    State& s = S();
    const i64 f = ifile % (1LL << 30);
    if (s.IPSWMD > 2) Print("     ENTERING MACL02 : IFIL=" + I(f, 6));
    auto fail = [&](i64 code) {
        s.IERR = code;
        ErrorReturnSpaced("MACL02", code);
    };
    if (f < 0 || f > s.NMDF) {
        Print(" *** FILE NUMBER IS WRONG" + I(f, 6) + " MAXIMUM" + I(s.NMDF, 6));
        return fail(-201);
    }
    if (s.IERR < 0) return;
    i64 length = 0;
    if (f > 0) {
        i64 P = PacketOf(f), from = 0;
        for (int hop = 0; hop <= s.NMDF && P > 0; ++hop) {
            const i64 g = P / kPacketLength;
            if (PK(P, kLimit) == 0) {
                s.IERR = 209;
                if (s.IPSWMD >= 0)
                    Print(" *** MD-FILE" + I(g, 3) + " IS NOT OPEN.     NIPREA" + I(PK(P, kPrec), 6) + " MRC" +
                          I(PK(P, kMrc), 12) + " KMAX" + I(PK(P, kLimit), 12));
                break;
            }
            if (PK(P, kLimit) > 0 && PK(P, kMrc) > 5) UpdateHeader(g);
            if (s.IERR < 0) return fail(s.IERR);
            const i64 r = ReleaseBuffers(P);
            if (r < 0) return fail(r);
            length = PK(P, kLimit) < 0 ? -1 : PK(P, kMrc);
            const i64 unit = UnitOf(P);
            ICLS00(PK(P, kIoIndex), length);
            PK(P, kLimit) = PK(P, kMrc) = 0;
            if (from > 0) Rereserve(from, P, unit);
            const i64 ext = PK(P, kExt);
            from = P;
            P = ext > 0 ? ext : 0;
        }
    } else {
        for (i64 g = 1; g <= s.NMDF; ++g) {
            const i64 P = PacketOf(g);
            if (PK(P, kLimit) > 0 && PK(P, kMrc) > 0) UpdateHeader(g);
        }
        CLOS02();
        if (s.IERR < 0) return fail(s.IERR);
        std::vector<i64> units(static_cast<std::size_t>(s.NMDF + 1), 0);
        for (i64 g = 1; g <= s.NMDF; ++g) {
            const i64 P = PacketOf(g);
            if (PK(P, kLimit) == 0 && PK(P, kMrc) == 0) continue;
            length = PK(P, kLimit) < 0 ? -1 : PK(P, kMrc);
            units[static_cast<std::size_t>(g)] = UnitOf(P);
            ICLS00(PK(P, kIoIndex), length);
            PK(P, kLimit) = PK(P, kMrc) = 0;
        }
        for (i64 g = 1; g <= s.NMDF; ++g) {
            const i64 P = PacketOf(g), X = PK(P, kExt);
            if (X > 0 && X <= PacketOf(s.NMDF) && units[static_cast<std::size_t>(X / kPacketLength)] > 0)
                Rereserve(P, X, units[static_cast<std::size_t>(X / kPacketLength)]);
        }
        if (s.master_packet) {
            for (i64 P : {s.master_packet, s.cdfile_packet}) ICLS00(PK(P, kIoIndex), PK(P, kMrc));
            s.master_packet = s.cdfile_packet = 0;
        }
    }
    if (s.IPSWMD >= 1) Print("     LEAVING MACL02 : NW=" + I(length, 12));
}

}  // namespace quillane
