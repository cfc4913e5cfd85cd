// interface_file/storage/pages.cpp: the page system of the storage system: a pool of page
// buffers in the work area, found through a hashing table and chained in rings per file.
//
// Layout (words of the work area W, indexed from 1):
//   buffer k:  k-2 link towards the newer end, k-1 link towards the older end, k page address
//              (0-based word offset of the page on its file), k+1 owner (+P modified, -P clean,
//              0 empty; P the owning packet index), k+2 use stamp, k+3 .. k+2+NWR the words.
//   anchor H:  H-2/H-1 links of the free ring, H first buffer of the extended area, H+1 table
//              size S (prime), H+3 .. H+2+S the slots. Slot of (P, a) = H+3 + (P + a) mod S;
//              a slot holds 0, the one buffer whose key falls there, or -n when n buffers
//              share it (they are then found through their file's ring).
//   rings:     a packet P (words 17/18) and each CD-array ring head are ring heads: the head's
//              older link is the most recently used buffer, its newer link the least.
// Invariants:
//   1. Every buffer is in exactly one ring: the free ring (owner 0) or the ring of its owner.
//   2. Every buffer with an owner is counted in the slot of its key.
//   3. A modified buffer's words are newer than the file's; a clean buffer's equal them.
//   4. MRC of a packet covers every word written through the page writer.
// Asynchronous transfers complete at once here, so no buffer is ever out of its ring. A stolen
// modified buffer goes out together with the modified pages of its file that follow its page
// (`WriteBackRun`); they stay in their rings, clean.
#include <algorithm>
#include <cstring>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

i64 IoIndexOf(i64 P) { return PK(P, kIoIndex); }

void CopyWords(i64* to, const i64* from, i64 n) {
    std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(i64));
}

i64* Data(i64 k) { return &WD(k + 3); }

// Whether k is a buffer of the pool (not a ring head).
bool IsBuffer(i64 k) {
    const State& s = S();
    const i64 stride = s.NWR + 5;
    auto in = [&](i64 first, i64 count) { return k >= first && k < first + count * stride && (k - first) % stride == 0; };
    return in(s.first_buffer, s.main_buffers) || (s.ext_count > 0 && in(s.ext_first, s.ext_count));
}

// Empties a buffer and puts it into the free ring.
bool DropBuffer(i64 k) {
    if (!HashRemove(k)) return false;
    RingUnlink(k);
    WD(k) = WD(k + 1) = WD(k + 2) = 0;
    RingLinkNewest(S().hash, k);
    return true;
}

// With write-behind on, writes the least recently used modified page of P ahead of time
// (transfers complete at once, so the page simply becomes clean).
i64 WriteBehind(i64 P) {
    State& s = S();
    if (!s.LASY || P < 1) return 0;
    i64 k = Newer(P);
    if (k == P || Older(P) == k) return 0;  // fewer than two buffers
    if (WD(k + 1) != P) return 0;
    i64 r = IOUT00(IoIndexOf(P), s.NWR, Data(k), WD(k), IoIndexOf(P));
    if (r != s.NWR) {
        Print("     Error from finish of asyncronous transfer.");
        return -12;
    }
    WD(k + 1) = -P;
    return 0;
}

// Longest write-back run in words (2 MB of 8-byte words): long enough that the file system
// takes the pages at the rate of large writes.
constexpr i64 kRunWords = 262144;

}  // namespace

namespace dhs {

i64 FindBuffer(i64 P, i64 page) {
    State& s = S();
    i64 v = WD(HashSlot(P, page));
    if (v > 0) return (WD(v) == page && (WD(v + 1) == P || WD(v + 1) == -P)) ? v : 0;
    if (v == 0) return 0;
    i64 n = 0;
    for (i64 k = Older(P); k != P && k > 0; k = Older(k)) {
        if (++n > s.nbuf) return 0;
        if (WD(k) == page) return k;
    }
    return 0;
}

i64 PageRead(i64 P, i64 nw, i64* data, i64& ip) {
    State& s = S();
    s.transfer_mark = 2;
    const i64 nwr = s.NWR;
    if (ip - 1 + nw > PK(P, kMrc) + 1) return -20;
    if (nw < 0) return -4;
    i64 cur = ip - 1, rem = nw, last = 0;
    const i64 first = ip;
    i64* out = data;
    const i64 io = IoIndexOf(P);
    while (rem > 0) {
        const i64 o = cur % nwr, a = cur - o;
        i64 q = rem;
        i64 k = IBTS02(P, cur, 0, q);
        if (s.IERR < 0) return -2;
        if (k <= 0) {
            const i64 mode = PK(P, kMode);
            bool done = false;
            if (rem >= s.DIRTRA && rem >= nwr && o == 0 && (mode <= 1 || cur % mode == 0)) {
                const i64 span = rem / nwr * nwr;
                const i64 r = IINP00(io, span, out, cur, io);
                if (r != -3) {
                    if (r < 0) return -1;
                    const i64 got = r / nwr * nwr;
                    if (got > 0) {
                        for (i64 b = cur; b < cur + got; b += nwr) {
                            i64 kb = FindBuffer(P, b);
                            if (kb > 0 && WD(kb + 1) > 0) CopyWords(out + (b - cur), Data(kb), nwr);
                        }
                        cur += got;
                        rem -= got;
                        out += got;
                        done = true;
                    }
                }
            }
            if (done) continue;
            i64 k0 = 0;
            k = IBGT02(P, a, 0, k0);
            if (k < 0) {
                if (k == -7) {
                    Print("     Unable to extend file size.");
                    return -7;
                }
                return -6;
            }
            WD(k) = a;
            WD(k + 1) = -P;
            HashInsert(HashSlot(P, a), k);
            const i64 r = IINP00(io, nwr, Data(k), a, io);
            if (r == -3) {
                std::fill(Data(k), Data(k) + nwr, s.IZERO);
            } else if (r > 0 && r <= nwr) {
                std::fill(Data(k) + r, Data(k) + nwr, s.IZERO);
            } else {
                return -3;
            }
        }
        const i64 n = std::min(nwr - o, rem);
        CopyWords(out, Data(k) + o, n);
        WD(k + 2) = ++s.use_counter;
        last = k;
        cur += n;
        rem -= n;
        out += n;
    }
    ip = cur + 1;
    Trace(2, P, nw, first, last, nw);
    return WriteBehind(P) < 0 ? -12 : nw;
}

i64 PageWrite(i64 P, i64 nw, const i64* data, i64& ip) {
    State& s = S();
    s.transfer_mark = 1;
    const i64 nwr = s.NWR;
    if (nw < 0) return -4;
    i64 cur = ip - 1, rem = nw, last = 0;
    const i64 first = ip;
    const i64* in = data;
    const i64 io = IoIndexOf(P);
    while (rem > 0) {
        const i64 o = cur % nwr, a = cur - o;
        i64 q = rem;
        i64 k = IBTS02(P, cur, 0, q);
        if (s.IERR < 0) return -2;
        if (k <= 0) {
            const i64 mrc = PK(P, kMrc);
            if (mrc < 0) return -9;
            const i64 end = (mrc + nwr - 1) / nwr * nwr;
            const i64 mode = PK(P, kMode);
            if ((!s.LZERO || a <= end) && rem >= s.DIRTRA && rem >= nwr && o == 0 &&
                (mode <= 1 || cur % mode == 0)) {
                const i64 span = rem / nwr * nwr;
                for (i64 b = cur; b < cur + span; b += nwr) {
                    i64 kb = FindBuffer(P, b);
                    if (kb > 0 && !DropBuffer(kb)) {
                        Print("     Undetected error in hashing table.");
                        return -255;
                    }
                }
                const i64 r = IOUT00(io, span, const_cast<i64*>(in), cur, io);
                if (r == -7) {
                    Print("     Unable to extend file. IST=" + I(r, 6) + " INDF=" + I(io, 8) +
                          " MRC=" + I(mrc, 12));
                    return -7;
                }
                if (r != span) {
                    Print("     Error from direct transfer. IST=" + I(r, 6) + " INDF=" + I(io, 8) +
                          " IP=" + I(cur + 1, 12) + " NO=" + I(span, 10));
                    return -1;
                }
                PK(P, kMrc) = std::max(PK(P, kMrc), cur + span);
                cur += span;
                rem -= span;
                in += span;
                continue;
            }
            i64 k0 = 0;
            k = IBGT02(P, a, 0, k0);
            if (k < 0) return k == -7 ? -7 : -6;
            WD(k) = a;
            WD(k + 1) = P;
            HashInsert(HashSlot(P, a), k);
            const i64 n = std::min(nwr - o, rem);
            const bool whole = o == 0 && n == nwr;
            if (!whole) {
                i64 got = 0;
                if (a < end) {
                    got = IINP00(io, nwr, Data(k), a, io);
                    if (got == -3) got = 0;
                    else if (got < 0 || got > nwr) return -3;
                }
                std::fill(Data(k) + got, Data(k) + nwr, s.IZERO);
            }
            if (s.LZERO && a > end) {
                std::vector<i64> zeros(static_cast<std::size_t>(nwr), s.IZERO);
                for (i64 b = end; b < a; b += nwr) {
                    const i64 r = IOUT00(io, nwr, zeros.data(), b, io);
                    if (r == -7) return -7;
                    if (r != nwr) {
                        Print("     Error clearing a block on file. IST=" + I(r, 6) + " INDF=" +
                              I(io, 8) + " L=" + I(b, 12) + " NWR=" + I(nwr, 8));
                        return -2;
                    }
                }
            }
        }
        const i64 n = std::min(nwr - o, rem);
        CopyWords(Data(k) + o, in, n);
        WD(k + 1) = P;
        WD(k + 2) = ++s.use_counter;
        PK(P, kMrc) = std::max(PK(P, kMrc), cur + n);
        last = k;
        cur += n;
        rem -= n;
        in += n;
    }
    ip = cur + 1;
    Trace(1, P, nw, first, last, nw);
    return WriteBehind(P) < 0 ? -12 : nw;
}

}  // namespace dhs

std::int64_t IBTS02(std::int64_t p, std::int64_t w, std::int64_t, std::int64_t& q) {
    State& s = S();
    const i64 H = s.hash;
    if (H < 1 || WD(H + 1) < 1) {
        Print(" *** ERROR Hashing table is corrupted. IXHASH:" + I(H, 10) + " NWHASH:" +
              I(H > 0 ? WD(H + 1) : 0, 10));
        q = 0;
        return 0;
    }
    if (s.NWR < 1) {
        Print(" *** ERROR NWR is wrong: " + I(s.NWR, 10));
        q = 0;
        return 0;
    }
    const i64 nwr = s.NWR;
    const i64 o = w % nwr, a = w - o;
    const i64 slot = HashSlot(p, a);
    const i64 v = WD(slot);
    if (v > 0 && WD(v) == a && (WD(v + 1) == p || WD(v + 1) == -p)) {
        RingUnlink(v);
        RingLinkNewest(p, v);
        q = 0;
        return v;
    }
    bool shared = v < 0;
    if (!shared) {
        for (i64 b = a + nwr; b < a + o + q; b += nwr) {
            const i64 sv = WD(HashSlot(p, b));
            if (sv == 0) continue;
            if (sv < 0) {
                shared = true;
                break;
            }
            if (WD(sv) == b && (WD(sv + 1) == p || WD(sv + 1) == -p)) {
                q = b - w;
                return -sv;
            }
        }
        if (!shared) return 0;
    }
    // Shared slots: walk the file's ring from the newest end.
    i64 count = 0, remembered = 0;
    for (i64 k = Older(p); k != p; k = Older(k)) {
        if (k == 0) break;
        if (++count > s.nbuf) {
            s.IERR = -2;
            Print("     ERROR RETURN FROM IBTS02 ERROR FLAG:" + I(-2, 4));
            Print("     Chain of buffers is linked in loop. N:" + I(count, 8));
            return 0;
        }
        if (k != p && k < s.first_buffer) {
            s.IERR = -1;
            Print("     ERROR RETURN FROM IBTS02 ERROR FLAG:" + I(-1, 4));
            Print("     A buffer in front of control packet. INDX:" + I(p, 10) + " LAD:" + I(k, 10));
            return 0;
        }
        const i64 page = WD(k);
        if (page == a) {
            RingUnlink(k);
            RingLinkNewest(p, k);
            if (WD(slot) == 0 || WD(slot) == -1) WD(slot) = k;
            q = 0;
            return k;
        }
        if (page > a && page < a + o + q) {
            q = page - w;
            remembered = -k;
        }
    }
    return remembered;
}

namespace {

// Writes the modified page of buffer k (owned by packet P) back, together with the modified
// pages of the same file that buffers hold right behind it, in one transfer; those pages become
// clean and stay where they are. A file written page by page, whose oldest buffers are stolen
// in the order of their pages, so goes out in long writes instead of one write per page.
// Returns NWR when k's page is written, else the transfer's failure (no page changes state).
i64 WriteBackRun(i64 k, i64 P) {
    State& s = S();
    const i64 nwr = s.NWR, io = IoIndexOf(P), first = WD(k);
    // A run stops well short of the newest buffers, which are likely to change again.
    const i64 most = std::max<i64>(1, std::min(kRunWords / nwr, s.nbuf / 4));
    std::vector<i64>& run = s.write_run;
    run.assign(1, k);
    while (static_cast<i64>(run.size()) < most) {
        const i64 page = first + static_cast<i64>(run.size()) * nwr;
        // A file written in order took the buffer of its next page right after this one's: that
        // buffer is looked at first, the hashing table (whose shared slots walk the file's
        // ring) only when it holds something else.
        i64 kb = Newer(run.back());
        if (!IsBuffer(kb) || WD(kb) != page || WD(kb + 1) != P) kb = FindBuffer(P, page);
        if (kb <= 0 || WD(kb + 1) != P) break;
        run.push_back(kb);
    }
    const i64 pages = static_cast<i64>(run.size());
    if (pages == 1) return IOUT00(io, nwr, Data(k), first, io);
    std::vector<const i64*>& pieces = s.write_pieces;
    pieces.clear();
    for (const i64 kb : run) pieces.push_back(Data(kb));
    const i64 r = WritePages(io, first, pieces.data(), pages, nwr);
    if (r != pages * nwr) return r < 0 ? r : -1;
    for (i64 i = 1; i < pages; ++i) WD(run[static_cast<std::size_t>(i)] + 1) = -P;
    return nwr;
}

}  // namespace

std::int64_t IBGT02(std::int64_t p, std::int64_t, std::int64_t, std::int64_t& kin) {
    State& s = S();
    const i64 H = s.hash;
    i64 k = kin >= 1 ? kin : 0;
    if (k == 0) {
        if (Older(H) != H) {
            k = Older(H);
        } else {
            i64 best = 0;
            auto consider = [&](i64 c) {
                if (c < 1 || WD(c + 1) == 0) return;
                if (best == 0 || WD(c + 2) < WD(best + 2)) best = c;
            };
            consider(s.first_buffer);
            for (i64 f = 1; f <= s.NMDF; ++f) {
                const i64 P = PacketOf(f);
                if (PK(P, kMode) >= 0 && Newer(P) != P) consider(Newer(P));
            }
            if (s.master_packet) {
                for (i64 P : {s.master_packet, s.cdfile_packet})
                    if (Newer(P) != P) consider(Newer(P));
                for (std::size_t a = 1; a < s.cd_head.size(); ++a) {
                    const i64 h = s.cd_head[a];
                    if (h > 0 && Newer(h) != h) consider(Newer(h));
                }
            }
            k = best;
            if (s.IPSWMD < -3)
                Print(" IBGT02 STOLEN BUFFER: I=" + I(p, 8) + " K=" + I(k, 8) + " LAD=" +
                      I(k > 0 ? WD(k - 2) : 0, 8) + I(k > 0 ? WD(k - 1) : 0, 8));
            if (k == 0) return -6;
        }
    }
    const i64 owner = WD(k + 1);
    if (owner > 0) {
        const i64 r = WriteBackRun(k, owner);
        if (r != s.NWR) {
            Print(" *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE" + I(r, 8) + I(WD(k), 14) +
                  I(s.NWR, 8));
            if (r == -7) s.IERR = -7;
            char gb[32];
            std::snprintf(gb, sizeof gb, "%.3f",
                          static_cast<double>((WD(k) + s.NWR) / 1024 + 1) * static_cast<double>(s.NBYIN) *
                              9.5367431640625e-7);
            WriteLine("     Error writing to file" + I(owner / kPacketLength, 4) + " at pointer" +
                      I(WD(k), 14) + " length" + I(s.NWR, 8) + " file size" + gb + "GB");
            return r < 0 ? r : -1;
        }
    }
    RingUnlink(k);
    if (owner != 0 && !HashRemove(k)) {
        Print(" IBGT02 Undetected error in hashing table." + I(WD(HashSlot(owner, WD(k))), 10) +
              I(k, 10) + I(HashSlot(owner, WD(k)), 10) + I(H, 10));
        RingLinkNewest(owner < 0 ? -owner : owner, k);
        return -255;
    }
    WD(k) = WD(k + 1) = WD(k + 2) = 0;
    RingLinkNewest(p, k);
    return k;
}

std::int64_t IBRD02(std::int64_t p, std::int64_t nw, std::int64_t* data, std::int64_t& ip) {
    const i64 start = ip;
    const i64 r = PageRead(p, nw, data, ip);
    if (r < 0) {
        ErrorReturn("IBRD02", r, 0);
        Print("     INPUT ARGUMENTS : INDX=" + I(p, 8) + " NW=" + I(nw, 10) + " IP=" + I(start, 14));
    }
    return r;
}

std::int64_t IBWT02(std::int64_t p, std::int64_t nw, const std::int64_t* data, std::int64_t& ip) {
    const i64 start = ip;
    const i64 r = PageWrite(p, nw, data, ip);
    if (r < 0) {
        ErrorReturn("IBWT02", r, 0);
        Print("     Input arguments: INDX=" + I(p, 8) + " NW=" + I(nw, 10) + " IP=" + I(start, 14));
    }
    return r;
}

void CLOS02() {
    State& s = S();
    if (s.IERR < 0 || s.hash == 0) return;
    const bool trace = s.IPSWCD > 0 || s.IPSWMD > 0;
    if (trace) {
        Blank();
        Print("     ENTERING CLOS02");
    }
    s.trace_op = 6;
    const i64 stride = s.NWR + 5;
    auto visit = [&](i64 k, i64 nid) -> bool {
        const i64 owner = WD(k + 1);
        if (owner == 0) return true;
        const i64 P = owner < 0 ? -owner : owner;
        if (owner > 0) {
            const i64 r = IOUT00(IoIndexOf(P), s.NWR, Data(k), WD(k), IoIndexOf(P));
            Trace(6, P, s.NWR, WD(k) + 1, k, r);
            if (r != s.NWR) {
                s.IERR = r == -7 ? -7 : -1;
                if (r == -7) {
                    Blank();
                    Print("     Unable to extend file when writing.");
                    Print("     Buffer index" + I(k, 8) + " File address" + I(WD(k), 12) + " MRC" +
                          I(PK(P, kMrc), 12));
                    ERRHOK();
                }
                (void)nid;
                return false;
            }
        }
        RingUnlink(k);
        RingLinkOldest(s.hash, k);
        WD(k) = WD(k + 1) = WD(k + 2) = 0;
        std::fill(Data(k), Data(k) + s.NWR, 0);
        return true;
    };
    i64 nid = 0;
    for (i64 i = 0; i < s.main_buffers; ++i)
        if (!visit(s.first_buffer + i * stride, ++nid)) {
            ErrorReturn("CLOS02", s.IERR, 1);
            return;
        }
    for (i64 i = 0; i < s.ext_count; ++i)
        if (!visit(s.ext_first + i * stride, ++nid)) {
            ErrorReturn("CLOS02", s.IERR, 1);
            return;
        }
    s.use_counter = 1;
    const i64 size = WD(s.hash + 1);
    std::fill(&WD(s.hash + 3), &WD(s.hash + 3) + size, 0);
    if (trace) {
        Blank();
        Print("     LEAVING CLOS02");
    }
}

void HCHK02() {
    State& s = S();
    const i64 H = s.hash;
    if (H == 0) return;
    const i64 size = WD(H + 1);
    i64 active = 0, previous = 0, collision = 0, unused = 0;
    for (i64 i = 0; i < size; ++i) {
        const i64 v = WD(H + 3 + i);
        if (v > 0) {
            ++active;
            const i64 ic = ((WD(v + 1) < 0 ? -WD(v + 1) : WD(v + 1)) + WD(v)) % size;
            if (ic != i) {
                Print(" ERROR  HCHK02 Hash table entry is wrong.");
                Print("        IC =" + I(ic, 6) + " is not equal to  IH =" + I(i, 6));
                Print("        LAD=" + I(v, 8) + " NRBUF=" + I(WD(v + 1), 8) + " IBUF=" + I(WD(v), 12));
            }
        } else if (v == -1) {
            ++previous;
        } else if (v < -1) {
            collision += -v;
        } else {
            ++unused;
        }
    }
    Print("     Hashing table size" + I(size, 6));
    Print("     Active entries    " + I(active, 6));
    Print("     Previous collision" + I(previous, 6));
    Print("     Collision entries " + I(collision, 6));
    Print("     Unused entries    " + I(unused, 6));
    Print("     Free Buffers      " + I(s.nbuf - collision - previous - active, 6));
    if (s.nbuf < active + collision + previous) Print(" ERROR  HCHK02 Number of Entries exceed Buffers.");
    if (s.IPSWMD > 2) {
        Blank();
        Print("     ENTERING HCHK02 : IFILE=" + I(1, 5));
    }
    i64 walked = 0, last_mrc = 0;
    for (i64 f = 1; f <= s.NMDF; ++f) {
        const i64 P = PacketOf(f);
        if ((PK(P, kMrc) == 0 && PK(P, kLimit) == 0) || PK(P, kMode) < 0) continue;
        last_mrc = PK(P, kMrc);
        for (i64 k = Older(P); k != P; k = Older(k)) {
            if (++walked > s.nbuf) {
                s.IERR = -204;
                Print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(walked, 8));
                ErrorReturnSpaced("HCHK02", s.IERR);
                return;
            }
            const i64 slot = HashSlot(P, WD(k));
            const i64 v = WD(slot);
            if (v == -1) {
                WD(slot) = k;
            } else if (v != k && v >= -1) {
                s.IERR = -255;
                Print(" HCHK02 Undetected error in hashing table.");
                Print("        Hash value        " + I(slot - H - 3, 8));
                Print("        Hash table index  " + I(H, 8));
                Print("        Hash table entry L" + I(v, 8));
                Print("        Buffer index   LAD" + I(k, 8));
                Print("        NRBUF             " + I(WD(k + 1), 8));
                Print("        Record Address" + I(WD(k), 12));
                Trace(3, P, 0, WD(k) + 1, k, -255);
                Print("     Hashing table");
                for (i64 i = 0; i < size; ++i) Print("     " + I(WD(H + 3 + i), 10));
                ErrorReturnSpaced("HCHK02", s.IERR);
                return;
            }
        }
    }
    if (s.IPSWMD > 0) {
        Blank();
        Print("     LEAVING HCHK02 : NW=" + I(last_mrc, 8));
    }
}

void ITRC00(std::int64_t n) {
    State& s = S();
    const int c = s.trace_op;
    if (n < 1 || n > 9) return;
    if (c != 3) ++s.trace_calls[n];
    const i64 cd = s.IPSWCD < 0 ? -s.IPSWCD : s.IPSWCD;
    const i64 md = s.IPSWMD < 0 ? -s.IPSWMD : s.IPSWMD;
    const TraceNow& t = s.trace_now;
    static const char* names[] = {"    ", "IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
    const i64 P = t.packet;
    const bool ring = P > 0 && P < static_cast<i64>(s.W.size());
    // One line of the transfer, after the column header on every 25th line.
    auto line = [&] {
        const bool async = c > 6;
        if (s.trace_lines++ % 25 == 0) {
            if (async)
                Print(" TEXT OP UNIT INDX    N      IP   IA    INDI    IST       MRC     INDE    IPF    IPB     IPOS "
                      "NWTR      NWSI");
            else
                Print(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF "
                      "NBUF   IACCL LADASY");
        }
        const i64 mrc = ring ? WD(P) : 0;
        std::string text = std::string(" ") + names[c >= 0 && c <= 9 ? c : 0] + I(n, 3) + I(t.unit, 5) + I(P, 5) +
                           I(t.n, 5) + I(t.ip, 8) + I(t.ia, 5);
        if (async) {
            const FileEntry* e = Entry(t.unit);
            text += I(P, 8) + I(t.ist, 7) + I(mrc, 10) + I(t.unit, 9) + I(ring ? Older(P) : 0, 7) +
                    I(ring ? Newer(P) : 0, 7) + I(e ? e->lpos : 0, 9) + I(e ? e->nwcnt : 0, 5) +
                    I(e ? e->nws : 0, 10);
        } else {
            const i64 k = t.lad;
            const bool buf = k > 2 && k + 2 < static_cast<i64>(s.W.size());
            const i64 mode = P > kPacketLength ? PK(P, kMode) : 0;
            const i64 pending = P > kPacketLength ? -PK(P, kPending) : 0;
            text += I(k, 7) + I(t.ist, 8) + I(mrc, 10) + I(buf ? Older(k) : 0, 6) + I(buf ? WD(k) : 0, 10) +
                    I(mode, 8) + I(buf ? WD(k + 1) : 0, 8) + I(s.nbuf, 5) + I(buf ? WD(k + 2) : 0, 8) +
                    I(pending, 7);
        }
        Print(text);
    };
    // The buffers of the transfer's ring, most recently used first.
    auto chain = [&] {
        if (!ring) return;
        i64 count = 0;
        for (i64 k = Older(P); k != P && k > 2 && count <= s.nbuf; k = Older(k), ++count)
            Print("      BUFFER" + I(k, 10) + " NEWER" + I(Newer(k), 10) + " OLDER" + I(Older(k), 10) +
                  " OWNER" + I(WD(k + 1), 8) + " ADDRESS" + I(WD(k), 14) + " STAMP" + I(WD(k + 2), 10));
    };
    if (c == 3) {
        line();
        chain();
        return;
    }
    if (c > 6) {
        if (md < 3) return;
        line();
        if (md > 3) chain();
        return;
    }
    if (cd < 2 && md < 2) return;
    if (n == 1) {
        const i64 room = s.NWR - (t.ip > 0 ? (t.ip - 1) % s.NWR : 0);
        s.trace_words[n] += room > 0 ? t.n % room : t.n;
    } else if (n == 2 || n == 3 || n == 4 || n == 7) {
        s.trace_words[n] += s.NWR;
    } else {
        s.trace_words[n] += t.n;
    }
    if (cd < 3 && md < 3) return;
    line();
    if (cd > 3 || md > 3) chain();
}

namespace dhs {

void Trace(int op, i64 packet, i64 n, i64 ip, i64 lad, i64 ist, i64 ia) {
    State& s = S();
    if (s.IPSWMD == 0 && s.IPSWCD == 0 && op != 3) {
        // Nothing is printed: only the call is counted.
        if (op >= 1 && op <= 9) ++s.trace_calls[op];
        return;
    }
    TraceNow& t = s.trace_now;
    t.packet = packet;
    t.unit = packet > kPacketLength && packet < static_cast<i64>(s.W.size()) ? PK(packet, kIoIndex) : 0;
    t.n = n;
    t.ip = ip;
    t.lad = lad;
    t.ist = ist;
    t.ia = ia;
    s.trace_op = op;
    ITRC00(op);
}

}  // namespace dhs

}  // namespace quillane
