// interface_file/storage/startup.cpp: opening the storage system (OPEN00): the start-up MD-files,
// save files, CD storage on the master-file and the CD-file, the buffer pool with its hashing
// table (and the extended buffer area), the allocation accounts and the start-up headers.
//
// The work area is filled from word 1: the 19-word packets of the MD-files, of the save files,
// of the master-file and the CD-file; the 4-word ring heads of the CD-arrays; the hashing anchor
// and table; the main buffers; the top 199 words stay free. The extended buffer area, when one
// is obtained, lies behind the work area's LENGT words.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

// While set, VMALOC reports that no memory is had, so the opening goes on with the main buffers
// alone.
bool fail_memory = false;

// Memory for the extended buffer area: grows the work area's store by the words asked for and
// returns the byte offset of the new words from word 1; 0 when no memory is had.
i64 VMALOC(i64 bytes) {
    State& s = S();
    if (fail_memory || bytes <= 0) return 0;
    const i64 words = bytes / 8;
    const i64 start = static_cast<i64>(s.W.size());
    s.W.resize(static_cast<std::size_t>(start + words), 0);
    // Word 0 of the store is not counted: with 1001 words in the store the first new word is 1001
    // and the result is 8000 bytes, which BUOP01 divides back into words.
    return (start - 1) * 8;
}

// Packets are addressed by their last word: with next_free at 1 and 19 words, P is 19.
void ClearPacket(i64 P) {
    for (int n = 1; n <= kPacketLength; ++n) PK(P, n) = 0;
}

// An empty ring is a head that is its own neighbour on both sides, so linking needs no special
// case for the first member.
void EmptyRing(i64 head) { Newer(head) = Older(head) = head; }

// Lays down one packet per MD-file and settles the block size, which the later opening steps use.
// A file that fails ends the loop, and the error is reported once behind it; the caller tests for
// a negative result.
i64 MDOP00(i64 nmdf, i64& nwr, const i64* mnws, const i64* mmdfu) {
    State& s = S();
    s.NMDF = nmdf;
    s.use_counter = 1;
    bool changed = false;
    for (i64 i = 1; i <= nmdf; ++i) {
        const i64 P = s.next_free + kPacketLength - 1;
        ClearPacket(P);
        // The sign of the unit does not matter for opening; it matters in ALOP03 and ALRE03, which
        // keep allocation accounts for positive units.
        i64 v = mmdfu[i - 1] < 0 ? -mmdfu[i - 1] : mmdfu[i - 1];
        const i64 u = mnws[i - 1];
        // Unit 0 reserves the packet without opening a file. Its limit stays 0, by which SCHD03
        // and ALRE03 pass over it.
        if (v == 0) {
            PK(P, kMode) = u;
            PK(P, kAsync) = -1;
            PK(P, kPrec) = s.NIPRL;
            EmptyRing(P);
            if (s.IPSWMD >= 0)
                Print("     MD-FILE" + I(i, 3) + " RESERVED IO PACKET WITH INDEX" + I(s.next_free, 8));
        } else if (u == 0) {
            s.IERR = -6;
            Print("     *** MNWS(I)=0 I=" + I(i, 3) + " ILLEGAL FOR STANDARD VERSION ***");
            break;
        } else {
            // The length asked for is the size of u, but 1 stands for the current block size: -512
            // asks for 512, and 1 asks for 1024 once the block size is 1024.
            i64 length = u < 0 ? -u : (u == 1 ? s.NWR : u), limit = 0, unit = v;
            const i64 r = ScratchCatalogue(unit, length, limit, s.next_free);
            if (r < 0) {
                s.IERR = -1;
                Print("     *** FILE NOT ESTABLISHED. STATUS:" + I(r, 6) + " WORDS ***");
                break;
            }
            // The catalogue may answer with a length that is neither the current block size nor
            // the one asked for. The first such answer changes the block size for the whole system
            // and in the caller's nwr; a second one is an error, as the buffers share one size.
            if (length != s.NWR && u != length && u != -length) {
                if (changed) {
                    s.IERR = -5;
                    Print("     **** ERROR **** BLOCKSIZE DIFFER FROM ONE MD-FILE TO ANOTHER");
                    break;
                }
                changed = true;
                if (s.IPSWMD >= 0) Print("     BLOCKSIZE CHANGED FROM " + I(s.NWR, 6) + " TO " + I(length, 6));
                s.NWR = nwr = length;
            }
            s.block_size_fixed = true;
            PK(P, kAsync) = 0;
            PK(P, kPrec) = s.NIPRL % 1000 + 2000;
            // The mode keeps the sign of the request: the block length, its negative, or 1 for the
            // default. SCHD03 writes no header to files with a negative mode.
            PK(P, kMode) = u > 1 ? length : (u < 0 ? -length : 1);
            PK(P, kLimit) = limit;
            PK(P, kIoIndex) = s.next_free;
            EmptyRing(P);
            PK(P, kMrc) = 0;
            if (s.IPSWMD >= 0)
                Print("     MD-FILE" + I(i, 3) + " OPENED ON UNIT" + I(v, 4) + " WITH INDEX" +
                      I(s.next_free, 6) + " MAX LENGTH=" + I(limit, 14) + " WORDS AND BLOCKSIZE=" +
                      I(length, 6));
            if (limit == 1000000000) {
                s.IERR = -3;
                Print("     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
                break;
            }
        }
        s.next_free += kPacketLength;
    }
    if (s.IERR == 0) {
        // An early check that three buffers of block size plus 5 words fit: with LENGT 10000,
        // next_free 39 and blocks of 512 there is room for 9962 / 517 = 19. BUOP01 counts again
        // with the hashing table included.
        const i64 buffers = (s.LENGT - s.next_free + 1) / (s.NWR + 5);
        if (buffers < 3) {
            s.IERR = -2;
            Print("     *** BUFFER AREA" + I(s.LENGT - s.next_free + 1, 10) + " WORDS TOO SMALL FOR BUFFER SIZE" +
                  I(s.NWR + 5, 8) + " WORDS ***");
        }
    }
    if (s.IERR < 0) ErrorReturn("MDOP00", s.IERR, 1);
    s.cd_access_mark = 2;
    return s.IERR;
}

// Works like MDOP00 for the save files, but returns at the first failure and leaves the common
// block size alone. The lengths found are written back to mnwsr, so the caller must pass an array
// that may change.
i64 SAOP00(i64 nsf, i64* mnwsr, const i64* msfu) {
    State& s = S();
    s.NSF = nsf;
    for (i64 i = 1; i <= nsf; ++i) {
        const i64 P = s.next_free + kPacketLength - 1;
        ClearPacket(P);
        const i64 e = msfu[i - 1];
        if (e == 0) {
            if (s.IPSWSA >= 0)
                Print("     SAVE-FILE" + I(i, 3) + " RESERVED IO PACKET WITH INDEX" + I(s.next_free, 8));
        } else {
            i64 unit = -e, length = mnwsr[i - 1], limit = 0;
            if (ScratchCatalogue(unit, length, limit, s.next_free) < 0) {
                s.IERR = -1;
                ErrorReturn("SAOP00", -1, 1);
                return -1;
            }
            mnwsr[i - 1] = length;
            PK(P, kMode) = length;
            PK(P, kLimit) = limit;
            PK(P, kIoIndex) = s.next_free;
            if (s.IPSWSA >= 0)
                Print("     SAVE-FILE" + I(i, 3) + " OPENED ON UNIT" + I(e, 4) + " WITH INDEX" + I(-e, 6) +
                      " MAX LENGTH=" + I(limit, 14) + " WORDS AND BLOCKSIZE=" + I(length, 6) + " WORDS");
        }
        EmptyRing(P);
        s.next_free += kPacketLength;
    }
    return 0;
}

// A negative ncda marks a restart: its size is the number of CD-arrays, and its sign keeps the
// master-file from being overwritten with zeros below.
i64 CDOP00(i64 ncda, i64& nwr, const i64* mcdfu) {
    State& s = S();
    s.NCDA = ncda < 0 ? -ncda : ncda;
    // CD-arrays are numbered from 1, so the tables have one element more and element 0 is unused.
    s.cd_head.assign(static_cast<std::size_t>(s.NCDA + 1), 0);
    s.cd_high.assign(static_cast<std::size_t>(s.NCDA + 1), 0);
    s.master_pages = s.NCDA;
    s.cd_pages = 0;
    s.cd_index_walk.assign(static_cast<std::size_t>(s.NCDA + 1), {0, 0});
    auto fail = [&](i64 code) {
        s.IERR = code;
        ErrorReturn("CDOP00", code, 1);
        Print("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + I(mcdfu[0], 4) + " AND" + I(mcdfu[1], 4) +
              " FOR" + I(s.NCDA, 4) + " CD-ARRAYS WITH BLOCKSIZE " + I(s.NWR, 6));
        s.cd_access_mark = 2;
        return code;
    };
    // Without both units the room for the two packets and the ring heads is still passed over: 10
    // arrays take 2 * 19 + 40 = 78 words.
    if (mcdfu[0] == 0 || mcdfu[1] == 0) {
        s.next_free += 2 * kPacketLength + 4 * s.NCDA;
        return 0;
    }
    // CD storage in virtual memory (a negative master-file unit) is not used by the program.
    if (mcdfu[0] < 0) return fail(-6);
    i64 P[2];
    for (int f = 0; f < 2; ++f) {
        P[f] = s.next_free + kPacketLength - 1;
        ClearPacket(P[f]);
        i64 unit = mcdfu[f], length = s.NWR, limit = 0;
        if (ScratchCatalogue(unit, length, limit, s.next_free) < 0) return fail(-1);
        if (limit == 1000000000) return fail(-4);
        PK(P[f], kPrec) = length;
        PK(P[f], kMode) = 1;
        PK(P[f], kLimit) = limit;
        PK(P[f], kIoIndex) = s.next_free;
        EmptyRing(P[f]);
        s.next_free += kPacketLength;
    }
    s.master_packet = P[0];
    s.cdfile_packet = P[1];
    s.NCDF = 2;
    for (i64 a = 1; a <= s.NCDA; ++a) {
        const i64 q = s.next_free;
        WD(q) = PK(P[1], kIoIndex);
        // The ring head is the last of the array's four words, and the first holds the I/O index
        // of the CD-file. With next_free at 100 the head is 103 and the next array starts at 104.
        s.cd_head[static_cast<std::size_t>(a)] = q + 3;
        EmptyRing(q + 3);
        if (s.IPSWCD > 0) Print("     CD-ARRAY" + I(a, 4) + " INDX=" + I(q + 3, 8));
        s.next_free += 4;
    }
    // A fresh start clears one master-file block per CD-array in a single transfer, and a short
    // count is an error. On a restart the blocks on file are left as they are.
    if (ncda > 0) {
        std::vector<i64> zeros(static_cast<std::size_t>(s.NWR * s.NCDA), 0);
        const i64 io = PK(P[0], kIoIndex);
        if (IOUT00(io, s.NWR * s.NCDA, zeros.data(), 0, io) != s.NWR * s.NCDA) return fail(-7);
    }
    PK(P[0], kMrc) = s.NWR * s.NCDA;
    const i64 buffers = (s.LENGT - s.next_free - 3) / (s.NWR + 5);
    if (buffers <= 2) return fail(-2);
    if (s.IPSWCD >= 0)
        Print("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + I(mcdfu[0], 4) + " AND" + I(mcdfu[1], 4) +
              " FOR" + I(s.NCDA, 4) + " CD-ARRAYS WITH BLOCKSIZE " + I(s.NWR, 6));
    (void)nwr;
    s.cd_access_mark = 2;
    return 0;
}

// Tries odd divisors alone, so n must be odd. BUOP01 passes at least 11, because it goes on only
// with three or more main buffers.
bool OddPrime(i64 n) {
    const i64 root = std::llround(std::sqrt(static_cast<double>(n))) + 1;
    for (i64 d = 3; d <= root; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Divides the rest of the work area into ring anchor, hashing table and buffers, and links the
// buffers into one ring. It must run after the packets and ring heads are laid down, as it starts
// at next_free and takes what remains.
i64 BUOP01() {
    State& s = S();
    if (s.IPSWAL > 1) Print("     ENTERING BUOP01");
    s.use_counter = 1;
    const i64 stride = s.NWR + 5;
    i64 m = 0;
    // The extended area is asked for once per program run, whether or not it is granted; later
    // openings reuse what was found or do without.
    if (!s.ext_tried) {
        s.ext_tried = true;
        if (s.LENEXT > s.NWR) {
            const i64 bytes = s.NBYIN * s.LENEXT;
            const i64 g = VMALOC(bytes);
            if (g > 0) {
                // The first buffer index lies two words behind the start of the new area, as in
                // the main area: 8000 bytes give 1000 + 3 = 1003, where the new words start at
                // 1001.
                const i64 first = g / s.NBYIN + 3;
                m = ((g + bytes) / s.NBYIN - first) / stride;
                if (m < 1) {
                    Print("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
                    Print("     REQUESTED BYTES:" + I(bytes, 14) + "  GRANTED BYTES:" + I(bytes, 14));
                    m = 0;
                } else {
                    s.ext_first = first;
                    s.ext_bytes = bytes;
                }
            }
        }
    } else if (s.ext_first > 0) {
        // The area found the first time is used again.
        const i64 words = s.ext_bytes / s.NBYIN;
        if (static_cast<i64>(s.W.size()) < s.ext_first - 3 + words)
            s.W.resize(static_cast<std::size_t>(s.ext_first - 3 + words + 1), 0);
        // Gives the same count as the first time: 2000 words and a stride of 517 make (2000 - 3) /
        // 517 = 3 buffers.
        m = (words - 3) / stride;
    }
    const i64 H = s.next_free + 2;
    s.hash = H;
    EmptyRing(H);
    // A first estimate of the main buffers. One costs its stride and three table entries, hence
    // block size plus 8; extended buffers lie elsewhere, but their three entries each come out of
    // the main area too. The 199 top words are held back.
    const i64 o = (s.LENGT - (s.next_free + 3) - 3 * m - 199) / (s.NWR + 8);
    if (o <= 2) {
        s.IERR = -5;
        Print(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + I(-5, 4));
        Print("     Insufficient buffer area: LENGTH=" + I(s.LENGT, 10) + " NEXT=" + I(s.next_free, 10) +
              " LNGTBF=" + I(stride, 8));
        Print("     LEAVING BUOP01");
        return -5;
    }
    // The table gets at least three entries per buffer and is raised to an odd size without odd
    // divisors. For m = 3 and o = 17, 60 becomes 61, then 63 and 65 are rejected and 67 is taken.
    i64 t = 3 * (m + o);
    if (t % 2 == 0) ++t;
    i64 size = t + 2;
    while (!OddPrime(size)) size += 2;
    // The anchor keeps the start of the extended area, 0 if there is none, and the table size; the
    // entries begin three words behind it.
    WD(H) = s.ext_first;
    WD(H + 1) = size;
    std::fill(&WD(H + 3), &WD(H + 3) + size, 0);
    if (s.IPSWAL >= 0) Print("      HASHING TABLE WITH " + I(size, 8) + " ENTRIES AT INDEX" + I(H, 8));
    s.first_buffer = H + size + 5;
    // The buffers are counted again from the real table size, since the search for a prime may
    // have used up room the estimate gave to buffers.
    const i64 e = (s.LENGT - (H + size + 3) - 199) / stride;
    for (i64 i = 0; i < e; ++i) {
        const i64 k = s.first_buffer + i * stride;
        WD(k) = WD(k + 1) = WD(k + 2) = 0;
        RingLinkOldest(H, k);
    }
    s.main_buffers = e;
    if (s.IPSWAL >= 0)
        Print("      BUFFER AREA=" + I(e * stride, 10) + " BUFFER SIZE=" + I(s.NWR, 6) + " NUMBER OF BUFFERS=" + I(e, 6));
    // Fewer than three extended buffers are not linked, and ext_count is then 0, though the table
    // was sized with them.
    if (m >= 3) {
        for (i64 i = 0; i < m; ++i) {
            const i64 k = s.ext_first + i * stride;
            WD(k) = WD(k + 1) = WD(k + 2) = 0;
            RingLinkOldest(H, k);
        }
        s.ext_count = m;
        if (s.IPSWAL >= 0)
            Print("      EXTENDED BUFFER AREA=" + I(s.ext_first + m * stride, 12) + " BUFFER SIZE=" + I(s.NWR, 6) +
                  " NUMBER OF BUFFERS=" + I(m, 6));
    } else {
        s.ext_count = 0;
    }
    s.nbuf = e + s.ext_count;
    if (s.IPSWAL >= 2) Print("     LEAVING BUOP01");
    s.next_free = s.first_buffer;
    return 0;
}

// Builds the accounts in CD-array 10: ten words of general data, ten words per MD-file from 10 * f
// + 1, and from D one word per CD-array. Behind these, from a page boundary, each MD-file with a
// positive unit gets a page of B words.
i64 ALOP03(const i64* mmdfu) {
    State& s = S();
    const i64 D = 10 * s.NMDF + 11, B = s.NWR - 3;
    // Rounds up to the first word of the next page. With blocks of 512, 40 arrays and 2 files, B
    // is 509 and D is 31, so k0 is 510; the files' pages start at 510 and 1019.
    const i64 k0 = B * ((s.NCDA + D - 2) / B + 1) + 1;
    i64 head[10] = {s.NWR, B, 0, 0, 0, 0, 0, 0, 0, D};
    i64 ip = 1;
    NCDW01(10, ip, 10, head);
    i64 k = k0;
    for (i64 f = 1; f <= s.NMDF; ++f) {
        const i64 P = PacketOf(f);
        i64 account[10] = {};
        if (mmdfu[f - 1] > 0) {
            account[0] = 1;
            account[7] = k;
            k += B;
        }
        account[4] = account[6] = s.NWR + 1;
        account[5] = PK(P, kLimit) + 1;
        ip = 10 * f + 1;
        NCDW01(10, ip, 10, account);
    }
    ip = D;
    CDAC01(10, ip, s.NCDA, 1);
    ip = k0;
    if (k > k0) CDAC01(10, ip, k - k0, 0);
    // Word D + 9 is the entry of CD-array 10 itself, which must tell that the accounts already
    // fill it up to k - 1. It is written after the run of ones from D, which would otherwise
    // overwrite it.
    ip = D + 9;
    NCDW01(10, ip, 1, &k);
    if (s.IERR < 0) {
        s.IERR = -1;
        ErrorReturn("ALOP03", -1, 1);
        return -1;
    }
    if (s.IPSWAL >= 0) {
        Print("     ALLOCATION ACCOUNT OPENED FOR" + I(s.NCDA, 4) + " CD-ARRAYS");
        for (i64 f = 1; f <= s.NMDF; ++f)
            if (mmdfu[f - 1] > 0) Print("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + I(f, 3));
    }
    return 0;
}

// On a restart the accounts on file are kept; just the page size in word 2 and the limits of the
// MD-files are renewed, as block size and file limits may differ from the earlier run.
i64 ALRE03(const i64* mmdfu) {
    State& s = S();
    if (s.NCDA < 10) return 0;
    i64 b = s.NWR - 3, ip = 2;
    NCDW01(10, ip, 1, &b);
    for (i64 f = 1; f <= s.NMDF; ++f) {
        const i64 P = PacketOf(f);
        if (mmdfu[f - 1] <= 0 || PK(P, kLimit) <= 0) continue;
        // Word 10 * f + 6 is the slot ALOP03 fills with the limit plus 1. Here the limit is first
        // divided by the value of MDPR02, held at 1 or more against division by zero: 1000000 and
        // 2 give 500001.
        i64 v = PK(P, kLimit) / std::max<i64>(MDPR02(f), 1) + 1;
        ip = 10 * f + 6;
        NCDW01(10, ip, 1, &v);
        if (s.IPSWAL >= 0) Print("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + I(f, 3));
    }
    if (s.IERR < 0) {
        s.IERR = -1;
        ErrorReturn("ALRE03", -1, 1);
        return -1;
    }
    return 0;
}

}  // namespace

// Must be set before the first opening that tries for the extended area, since the attempt is not
// repeated.
void DhsFailMemoryForTests(bool fail) { fail_memory = fail; }

// Packs an 8-character record name as a text item of three units.
void DhsNameItem(std::string_view name, std::int32_t* units);

namespace {

// Writes the start-up records to word 1 onward of the MD-files. A record is a name of three units
// followed by a body whose first unit is its own length, so a header has 9 + 8 = 17 units, or 41
// with the ALLOCATE record.
i64 SCHD03() {
    State& s = S();
    for (i64 f = 1; f <= s.NMDF; ++f) {
        const i64 P = PacketOf(f);
        if (PK(P, kLimit) == 0 || PK(P, kMode) < 0) continue;
        std::vector<std::int32_t> u;
        std::int32_t item[3];
        DhsNameItem("SCRATCH", item);
        u.insert(u.end(), item, item + 3);
        const std::int32_t body[6] = {6, static_cast<std::int32_t>(PK(P, kMrc)),
                                      static_cast<std::int32_t>(PK(P, kPrec)), 2, 0, 0};
        u.insert(u.end(), body, body + 6);
        // The first account word is 1 where ALOP03 opened an account, so the accounts must be
        // written before this runs.
        if (s.NCDA >= 10 && ICDR00(10, 10 * f + 1) > 0) {
            DhsNameItem("ALLOCATE", item);
            u.insert(u.end(), item, item + 3);
            u.push_back(21);
            i64 account[10];
            i64 ip = 10 * f + 1;
            NCDR01(10, ip, 10, account);
            // Account words are 64 bits wide and the units 32, so each is split, low half first:
            // 4294967301 becomes 5 and 1.
            for (i64 w : account) {
                u.push_back(static_cast<std::int32_t>(w & 0xffffffff));
                u.push_back(static_cast<std::int32_t>(w >> 32));
            }
        }
        DhsNameItem("IEND", item);
        u.insert(u.end(), item, item + 3);
        const std::int32_t end[5] = {5, 0, 0, 0, 0};
        u.insert(u.end(), end, end + 5);
        i64 ipt = 1;
        MAWS02(f, ipt, static_cast<i64>(u.size()), u.data());
        if (s.IERR < 0) return s.IERR;
    }
    return s.NMDF + 1;
}

}  // namespace

// Checks the arguments, then opens the parts in the order of the work area, each taking its words
// from next_free. A failing step sets flag, which skips the later ones and leads to the printout
// of the arguments at the end.
void OPEN00(std::int64_t ncda, std::int64_t nmdf, std::int64_t nsf, std::int64_t& nwr,
            const std::int64_t* mnwsr, const std::int64_t* mnws, const std::int64_t* mcdfu,
            const std::int64_t* mmdfu, const std::int64_t* msfu) {
    State& s = S();
    s.IERR = 0;
    std::string tag;
    DHSTAG(tag);
    // A negative nsf asks for a restart; the sign is removed at once so that the checks and loops
    // see the plain count.
    const bool restart = nsf < 0;
    if (restart) nsf = -nsf;
    s.restart = restart;
    if (s.IPSWAL >= 0) {
        Print("1    CONTROL INFORMATION FROM OMBRIX DATA HANDLING SYSTEM.");
        Print("     " + std::string(53, '*'));
        Print("");
        Print("     Subroutine library version : " + tag);
    }
    s.NCDA = ncda;
    s.NMDF = nmdf;
    s.NSF = nsf;
    // A block size below 2 takes the current one and hands it back to the caller; a larger one
    // becomes the current one.
    if (nwr < 2) nwr = s.NWR;
    else s.NWR = nwr;
    i64 flag = 0;
    if (ncda < 0 || ncda > 200) flag = -2;
    else if (nmdf < 0 || nmdf > 25) flag = -3;
    else if (nsf < 0 || nsf > 25) flag = -4;
    else if (ncda > 0 && (s.NWR < 1 || s.NWR > s.LENGT - 1)) flag = -5;
    else {
        // A save file's length must be positive, and twice the length plus 111 must fit in NIWORK:
        // 512 needs 1135.
        for (i64 i = 0; i < nsf && flag == 0; ++i)
            if (mnwsr[i] < 1 || 2 * mnwsr[i] + 111 > s.NIWORK) flag = -6;
        if (flag == 0 && ncda > 0 && (mcdfu[0] < 0 || mcdfu[1] < 0)) flag = -8;
        // Allocation accounts live in CD-array 10, so an MD-file with a positive unit needs at
        // least ten CD-arrays.
        for (i64 j = 0; j < nmdf && flag == 0; ++j)
            if (mmdfu[j] > 0 && ncda < 10) flag = -2;
    }
    if (flag == 0) {
        // Files left from an earlier opening are closed before the work area with their packets is
        // cleared.
        for (std::size_t i = 1; i < s.files.size(); ++i)
            if (s.files[i].used) ICLS00(static_cast<std::int64_t>(i), 0);
        s.W.assign(static_cast<std::size_t>(s.LENGT + 1), 0);
        // The reset has cut the store back to the main area, so the room of an extended area found
        // earlier is added again for BUOP01 to reuse.
        if (s.ext_first > 0) s.W.resize(static_cast<std::size_t>(s.ext_first - 3 + s.ext_bytes / 8 + 1), 0);
        s.next_free = 1;
        s.hash = 0;
        s.master_packet = s.cdfile_packet = 0;
        s.block_size_fixed = false;
        // SAOP00 writes the lengths it finds into its array, so it gets a copy and the caller's
        // values stay unchanged.
        std::vector<i64> sector(mnwsr, mnwsr + nsf);
        // The MD-files come first because they can change the block size, on which the CD files
        // and the buffers depend.
        if (nmdf > 0 && MDOP00(nmdf, nwr, mnws, mmdfu) < 0) flag = -1;
        if (s.IPSWAL >= 0) Print("");
        if (flag == 0 && nsf > 0 && SAOP00(nsf, sector.data(), msfu) < 0) flag = -1;
        if (flag == 0 && ncda > 0 && CDOP00(restart ? -ncda : ncda, nwr, mcdfu) < 0) flag = -1;
        if (flag == 0 && BUOP01() < 0) flag = -1;
        if (flag == 0 && ncda > 0 && mcdfu[0] > 0 && mcdfu[1] > 0) {
            if ((restart ? ALRE03(mmdfu) : ALOP03(mmdfu)) < 0) flag = -1;
            if (s.IPSWAL >= 0) Print("");
        }
        // Headers are written on a fresh start alone; on a restart they would overwrite the start
        // of MD-files already in use.
        if (flag == 0 && ncda > 0 && !restart) {
            if (SCHD03() < 0) flag = -1;
            if (s.IPSWAL >= 0) Print("");
        }
        if (flag == 0) {
            if (s.IPSWAL >= 3) Print("     LEAVING OPEN00");
            return;
        }
    }
    // A failed step leaves -1 here in place of its own code, which it has already printed.
    s.IERR = flag;
    Blank(3);
    Print(" *** ERROR RETURN FROM OPEN00 ***");
    Print("     ERROR FLAG =" + I(flag, 6));
    Print("     ENTERING OPEN00 : NCDA=" + I(ncda, 6) + " NMDF=" + I(nmdf, 6) + " NSF=" + I(nsf, 6) +
          " NWR=" + I(nwr, 8));
    // Prints twenty values to a line, so 25 values make a line of 20 and one of 5.
    auto list = [&](const char* label, const i64* v, i64 n) {
        Print(label);
        std::string line;
        for (i64 i = 0; i < n; ++i) {
            line += I(v[i], 6);
            if ((i + 1) % 20 == 0) Print(line), line.clear();
        }
        if (!line.empty()) Print(line);
    };
    // The counts may be the very arguments that failed, so they are held to 0 to 25 before the
    // arrays are read.
    const i64 nmd = std::clamp<i64>(nmdf, 0, 25), ns = std::clamp<i64>(nsf, 0, 25);
    list(" MNWSR=", mnwsr, ns);
    list(" MNWS=", mnws, nmd);
    list(" MCDFU=", mcdfu, 2);
    list(" MMDFU=", mmdfu, nmd);
    list(" MSFU=", msfu, ns);
}

}  // namespace quillane
