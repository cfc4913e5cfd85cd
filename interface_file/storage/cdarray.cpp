// interface_file/storage/cdarray.cpp: the CD-arrays of the storage system: numbered arrays of
// words kept in blocks of one page on the CD-file and indexed on the master-file, reached
// through the page buffers; their word movers and the stack-like allocation at their top.
//
// A block: word 1 the array index of its first data word, word 2 the CD-file address of the
// previous block, word 3 that of the next one, words 4..NWR the NWR-3 data words. Page IA of
// the master-file is array IA's first index page: word 2/3 previous/next index page, words
// 4..NWR the CD-file addresses of NWR-3 consecutive blocks (0: not made yet). An array's
// blocks exist without gaps from block 0 up to its highest one.
#include <algorithm>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

// Moves every buffer of ring `from` to the newest end of ring `to`, keeping their order: the
// whole chain is spliced in at once, so that lending an array's ring costs the same however
// many buffers it holds.
void MoveRing(i64 from, i64 to) {
    const i64 oldest = Newer(from), newest = Older(from);
    if (oldest == from) return;
    const i64 top = Older(to);
    Newer(top) = oldest;
    Older(oldest) = top;
    Older(to) = newest;
    Newer(newest) = to;
    Newer(from) = Older(from) = from;
}

i64 ReadWord(i64 P, i64 address, i64& status) {
    i64 v = 0, ip = address;
    const i64 r = PageRead(P, 1, &v, ip);
    if (r < 0) status = r;
    return v;
}

bool WriteWords(i64 P, i64 address, const i64* v, i64 n) {
    i64 ip = address;
    return PageWrite(P, n, v, ip) >= 0;
}

// Master-file address of the index entry of block j of array ia; missing index pages are made
// at the end of the master-file. 0 on failure.
i64 EntryAddress(i64 ia, i64 j, i64& status) {
    State& s = S();
    const i64 nwr = s.NWR, per = nwr - 3;
    i64 page = (ia - 1) * nwr + 1, from = 0;
    // Walks along the chain start at the page reached last when it lies on the way, so that
    // an array written from its start to its end walks its chain once.
    if (ia >= 1 && static_cast<std::size_t>(ia) < s.cd_index_walk.size()) {
        const auto [number, address] = s.cd_index_walk[static_cast<std::size_t>(ia)];
        if (address > 0 && number <= j / per) from = number, page = address;
    }
    for (i64 i = from; i < j / per; ++i) {
        i64 next = ReadWord(s.master_packet, page + 2, status);
        if (status < 0) return 0;
        if (next == 0) {
            next = s.master_pages * nwr + 1;
            ++s.master_pages;
            std::vector<i64> fresh(static_cast<std::size_t>(nwr), 0);
            fresh[1] = page;
            if (!WriteWords(s.master_packet, next, fresh.data(), nwr) ||
                !WriteWords(s.master_packet, page + 2, &next, 1)) {
                status = -3;
                return 0;
            }
        }
        page = next;
    }
    if (ia >= 1 && static_cast<std::size_t>(ia) < s.cd_index_walk.size())
        s.cd_index_walk[static_cast<std::size_t>(ia)] = {j / per, page};
    return page + 3 + j % per;
}

}  // namespace

namespace {

// Outcome of one search for the block of a word: the buffer that holds it, or a failure.
struct Found {
    i64 buffer = 0;  // above 0: found
    i64 code = 0;    // failure code of IWRB01 (0: none)
    i64 status = 0;  // status of the transfer that failed (-20: read past the written data)
    std::string text;
};

// The buffer of the CD-file that holds the block at CD-file address `address`, read in when
// needed; 0 with `status` set when the read fails.
i64 BlockBuffer(i64 address, i64& status) {
    const i64 Pc = S().cdfile_packet;
    ReadWord(Pc, address, status);
    return status < 0 ? 0 : FindBuffer(Pc, address - 1);
}

bool Holds(i64 k, i64 jj) {
    const i64 first = WD(k + 3), per = S().NWR - 3;
    return k > 0 && WD(k + 1) != 0 && first >= 1 && jj >= first && jj < first + per;
}

// The buffers of the array (lent to the CD-file's ring): one that holds JJ, or a neighbour
// whose link leads to the block of JJ. `to_index` asks the caller to go through the index.
Found SearchBuffers(i64 jj, bool& to_index) {
    State& s = S();
    const i64 Pc = s.cdfile_packet, per = s.NWR - 3;
    Found out;
    i64 count = 0, next_from = 0, prev_from = 0;
    for (i64 k = Older(Pc); k != Pc; k = Older(k)) {
        if (++count > s.nbuf || k < s.first_buffer) {
            out.code = -1;
            out.text = "     A buffer pointer has an impossible value.";
            return out;
        }
        if (Holds(k, jj)) {
            out.buffer = k;
            return out;
        }
        const i64 first = WD(k + 1) != 0 ? WD(k + 3) : 0;
        if (first < 1) continue;
        if (next_from == 0 && jj >= first + per && jj < first + 2 * per) next_from = k;
        if (prev_from == 0 && jj < first && jj >= first - per) prev_from = k;
        // The first neighbour ends the search: its link leads to JJ's block, and the page
        // reader finds that block's buffer through the hashing table when one holds it. So an
        // array that grows block by block never scans its whole ring for each new block.
        if (next_from != 0 || prev_from != 0) break;
    }
    if (next_from == 0 && prev_from == 0) {
        to_index = true;
        return out;
    }
    i64 link = 0;
    if (next_from != 0) {
        link = WD(next_from + 5);
        if (link == 0) {
            to_index = true;
            return out;
        }
    } else {
        link = WD(prev_from + 4);
        if (link == 0) {
            out.code = -2;
            out.text = "     Error reading from CD-file. ISTUS=" + I(0, 6);
            return out;
        }
    }
    i64 status = 0;
    const i64 k = BlockBuffer(link, status);
    if (status < 0) {
        out.status = status;
        out.code = -2;
        out.text = "     Error reading from CD-file. ISTUS=" + I(status, 6);
        return out;
    }
    if (Holds(k, jj)) out.buffer = k;
    else to_index = true;  // a link that does not lead there: the index knows better
    return out;
}

// The block of JJ through the array's index on the master-file; missing blocks and index
// pages are made.
Found SearchIndex(i64 ia, i64 jj) {
    State& s = S();
    const i64 Pc = s.cdfile_packet, Pm = s.master_packet;
    const i64 nwr = s.NWR, per = nwr - 3;
    Found out;
    auto master = [&](i64 status) {
        out.status = status;
        out.code = -3;
        out.text = "     Error reading from Master-file. ISTUS=" + I(status, 6);
        return out;
    };
    const i64 b = (jj - 1) / per;
    i64 status = 0;
    const i64 entry = EntryAddress(ia, b, status);
    if (entry == 0) return master(status);
    i64 address = ReadWord(Pm, entry, status);
    if (status < 0) return master(status);
    if (address == 0) {
        // Make the missing blocks, from the highest one that exists up to block b. Blocks are
        // made in order, so that one is found looking down from b (at once when the array
        // grows from its end).
        i64 prev = 0, prev_first = 0, j0 = 0;
        for (i64 j = b - 1; j >= 0 && j0 == 0; --j) {
            const i64 e = EntryAddress(ia, j, status);
            if (e == 0) return master(status);
            const i64 a = ReadWord(Pm, e, status);
            if (status < 0) return master(status);
            if (a != 0) j0 = j;
            if (j == 0) break;
        }
        for (i64 j = j0; j <= b; ++j) {
            const i64 e = j == b ? entry : EntryAddress(ia, j, status);
            if (e == 0) return master(status);
            i64 a = ReadWord(Pm, e, status);
            if (status < 0) return master(status);
            if (a == 0) {
                a = s.cd_pages * nwr + 1;
                ++s.cd_pages;
                const i64 first = j == 0 ? 1 : prev_first + per;
                const i64 head[3] = {first, prev, 0};
                if (!WriteWords(Pc, a, head, 3)) {
                    out.code = -4;
                    out.text = "     Error reading from CD-file. ISTUS=" + I(-20, 6);
                    return out;
                }
                if (prev != 0 && !WriteWords(Pc, prev + 2, &a, 1)) return master(-1);
                if (!WriteWords(Pm, e, &a, 1)) return master(-1);
                prev_first = first;
            } else {
                prev_first = ReadWord(Pc, a, status);
                if (status < 0) {
                    out.status = status;
                    out.code = -2;
                    out.text = "     Error reading from CD-file. ISTUS=" + I(status, 6);
                    return out;
                }
            }
            prev = a;
        }
        address = prev;
    }
    const i64 k = BlockBuffer(address, status);
    if (k == 0) {
        out.status = status;
        out.code = -2;
        out.text = "     Error reading from CD-file. ISTUS=" + I(status < 0 ? status : -1, 6);
        return out;
    }
    out.buffer = k;
    return out;
}

}  // namespace

std::int64_t IWRB01(std::int64_t ia, std::int64_t jj, std::int64_t indi) {
    State& s = S();
    const i64 Pc = s.cdfile_packet;
    auto input = [&] {
        Print("     INPUT ARGUMENTS : IA=" + I(ia, 4) + " JJ=" + I(jj, 12) + " INDI=" + I(indi, 10));
    };
    auto fail = [&](i64 code, const std::string& line) -> i64 {
        if (Pc != 0 && indi >= 1) MoveRing(Pc, indi);
        Print(line);
        ErrorReturn("IWRB01", code, 0);
        input();
        return code;
    };
    if (Pc == 0 || indi < 1 || jj < 1)
        return fail(-1, "     A buffer pointer has an impossible value. INDX=" + I(Pc, 8) + " INDI=" +
                            I(indi, 8) + " LAD =" + I(0, 8));
    // The array's buffers are lent to the CD-file's ring for the call, so that the page reader
    // and writer of the CD-file see them.
    MoveRing(indi, Pc);
    bool by_index = false;
    for (i64 flag = -20;; flag -= 20) {
        bool to_index = by_index;
        Found found;
        if (!by_index) found = SearchBuffers(jj, to_index);
        if (found.buffer == 0 && found.code == 0 && to_index) found = SearchIndex(ia, jj);
        if (found.buffer > 0) {
            const i64 k = found.buffer;
            RingUnlink(k);
            RingLinkNewest(Pc, k);
            MoveRing(Pc, indi);
            s.cur_buffer = k;
            return jj - WD(k + 3);
        }
        if (found.status != -20) return fail(found.code, found.text);
        // A read past the CD-file's written data: a damaged link or entry. Try again through
        // the index, a bounded number of times.
        if (flag < -1000) return fail(-2, "     Error reading from CD-file. ISTUS=" + I(-20, 6));
        if (s.IERR < 0) s.IERR = 0;
        Print(" *** WARNING FROM IWRB01 ***");
        Print("     FLAG =" + I(flag, 6));
        input();
        by_index = true;
    }
}

void NCDR01(std::int64_t ia, std::int64_t& ip, std::int64_t nw, std::int64_t* words) {
    State& s = S();
    const bool writing = s.cd_access_mark == 1;
    s.cd_access_mark = 2;
    if (s.IERR < 0) return;
    const i64 entry_ip = ip;
    auto entering = [&] {
        Print("     ENTERING NCDR01 : IA=" + I(ia, 4) + " IP=" + I(entry_ip, 12) + " NW=" + I(nw, 10));
    };
    if (s.IPSWCD > 1 || s.IERR > 0) entering();
    i64 flag = 0;
    std::string text;
    if (ia < 1 || ia > s.NCDA || ip < 1 || nw < 0) {
        flag = -2, text = "*** Input argument in error.";
    } else if (nw > 0) {
        if (!writing && ip + nw - 1 > s.cd_high[static_cast<std::size_t>(ia)]) {
            flag = -3, text = "*** Attempt to read outside written data.";
        } else {
            const i64 per = s.NWR - 3;
            i64 pos = ip, done = 0;
            while (done < nw) {
                const i64 off = IWRB01(ia, pos, s.cd_head[static_cast<std::size_t>(ia)]);
                if (off < 0) {
                    if (off == -4) flag = -4, text = "*** Attempt to write outside file limit.";
                    else flag = -1;
                    break;
                }
                const i64 k = s.cur_buffer;
                const i64 n = std::min(per - off, nw - done);
                i64* data = &WD(k + 6 + off);
                if (writing) {
                    std::copy(words + done, words + done + n, data);
                    WD(k + 1) = s.cdfile_packet;
                    PK(s.cdfile_packet, kMrc) = std::max(PK(s.cdfile_packet, kMrc), WD(k) + s.NWR);
                } else {
                    std::copy(data, data + n, words + done);
                }
                WD(k + 2) = ++s.use_counter;
                pos += n;
                done += n;
            }
            if (flag == 0 && writing) {
                i64& high = s.cd_high[static_cast<std::size_t>(ia)];
                high = std::max(high, ip + nw - 1);
            }
        }
    }
    if (flag != 0) {
        s.IERR = flag;
        if (!text.empty()) Print("     " + text);
        ErrorReturn("NCDR01", flag, 0);
        entering();
        return;
    }
    ip += nw;
    if (s.IPSWCD > 1) Print("     LEAVING NCDR01 : IP=" + I(ip, 12));
}

void NCDW01(std::int64_t ia, std::int64_t& ip, std::int64_t nw, const std::int64_t* words) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWCD > 1) Print("     ENTERING NCDW01 : IA=" + I(ia, 4) + " IP=" + I(ip, 12) + " NW=" + I(nw, 10));
    s.cd_access_mark = 1;
    NCDR01(ia, ip, nw, const_cast<std::int64_t*>(words));
    if (s.IERR < 0) {
        Blank(3);
        Print(" *** ERROR RETURN FROM NCDW01 ***");
    }
    if (s.IPSWCD > 1 || s.IERR > 0) Print("     LEAVING NCDW01 : IP=" + I(ip, 12));
}

std::int64_t ICDR00(std::int64_t ia, std::int64_t ip) {
    State& s = S();
    if (s.IERR < 0) return 0;
    if (s.IPSWCD > 0) {
        Blank();
        Print("     ENTERING ICDR00 : IA=" + I(ia, 4) + " IP=" + I(ip, 15));
    }
    i64 flag = 0, value = 0;
    if (ia < 1 || ia > s.NCDA || ip < 1) flag = -2;
    else if (ip > s.cd_high[static_cast<std::size_t>(ia)]) flag = -3;
    else {
        const i64 off = IWRB01(ia, ip, s.cd_head[static_cast<std::size_t>(ia)]);
        if (off < 0) flag = -1;
        else {
            const i64 k = s.cur_buffer;
            if (WD(k + 2) != s.use_counter) WD(k + 2) = ++s.use_counter;
            value = WD(k + 6 + off);
        }
    }
    if (flag != 0) {
        s.IERR = flag;
        ErrorReturn("ICDR00", flag);
        Print("     ENTERING ICDR00 : IA=" + I(ia, 4) + " IP=" + I(ip, 15));
        return 0;
    }
    if (s.IPSWCD > 0) {
        Blank();
        Print("     LEAVING ICDR00 : ICDR00=" + I(value, 8));
    }
    return value;
}

void CDAC01(std::int64_t iarr, std::int64_t& ip, std::int64_t nw, std::int64_t icd) {
    State& s = S();
    if (s.IERR < 0) return;
    const i64 ip0 = ip;
    if (s.IPSWCD > 0)
        Print("     ENTERING CDAC01 : IARR=" + I(iarr, 4) + " IP=" + I(ip, 12) + " NW=" + I(nw, 10) +
              " ICD=" + I(icd, 12));
    i64 buffer[300];
    std::fill(buffer, buffer + 300, icd);
    if (nw <= 300) {
        NCDW01(iarr, ip, nw, buffer);
    } else {
        for (i64 i = 0; i < nw / 300; ++i) NCDW01(iarr, ip, 300, buffer);
        if (nw % 300 != 0) NCDW01(iarr, ip, nw % 300, buffer);
    }
    if (s.IERR < 0) {
        s.IERR = -1;
        ErrorReturn("CDAC01", -1);
        Print("     ENTERING CDAC01 : IARR=" + I(iarr, 4) + " IP=" + I(ip0, 12) + " NW=" + I(nw, 10) +
              " ICD=" + I(icd, 12));
    }
    if (s.IPSWCD > 0) Print("     LEAVING CDAC01 : IP=" + I(ip, 12));
}

std::int64_t CDRM03(std::int64_t iarr, std::int64_t ip) {
    State& s = S();
    const i64 Pc = s.cdfile_packet;
    if (Pc == 0 || iarr < 1 || iarr > s.NCDA) return 0;
    i64 limit = PK(Pc, kLimit);
    if (limit < 0) limit = -limit;
    return (limit - PK(Pc, kMrc) - 1) / s.NWR * (s.NWR - 3) + s.cd_high[static_cast<std::size_t>(iarr)] -
           ip + 1;
}

std::int64_t IACD03(std::int64_t iarr, std::int64_t nw) {
    State& s = S();
    static i64 last = 0;
    if (s.IERR < 0) return last;
    auto entering = [&] { Print("     ENTERING IACD03 : IARR=" + I(iarr, 4) + " NW=" + I(nw, 10)); };
    if (s.IPSWAL > 2) entering();
    i64 flag = 0, p = 0;
    if (iarr > s.NCDA || iarr < 1 || nw < 0) {
        flag = -2;
    } else {
        const i64 base = ICDR00(10, 10);
        const i64 at = base + iarr - 1;
        p = ICDR00(10, at);
        if (s.IERR < 0) {
            s.IERR = 0;
            flag = -1;
        } else if (nw == 0) {
            last = p;
            return p;
        } else {
            if (p < 1) {
                entering();
                Print(" *** WARNING FROM IACD03 *** FLAG =" + I(2, 4) + " ALLOCATION POINTER IS NEGATIVE." +
                      " IP=" + I(p, 10));
                p = 1;
            }
            if (CDRM03(iarr, p) < nw) {
                flag = -3;
            } else {
                i64 top = p + nw, w = at;
                NCDW01(10, w, 1, &top);
                if (s.IERR < 0) {
                    s.IERR = 0;
                    flag = -1;
                }
            }
        }
    }
    if (flag != 0) {
        s.IERR = flag;
        ErrorReturn("IACD03", flag, 0);
        entering();
        last = 0;
        return 0;
    }
    if (s.IPSWAL > 2) Print("     LEAVING IACD03 : IP=" + I(p, 10));
    last = p;
    return p;
}

void RECD03(std::int64_t iarr, std::int64_t ip, std::int64_t nw) {
    State& s = S();
    if (s.IERR < 0) return;
    auto entering = [&] {
        Print("     ENTERING RECD03 : IARR=" + I(iarr, 4) + " IP=" + I(ip, 10) + " NW=" + I(nw, 10));
    };
    if (s.IPSWAL >= 3) entering();
    i64 flag = 0, f = 0;
    if (iarr > s.NCDA || iarr < 1 || ip < 1 || nw < 1) {
        flag = -2;
    } else {
        const i64 at = ICDR00(10, 10) + iarr - 1;
        f = ICDR00(10, at);
        if (s.IERR < 0) {
            s.IERR = 0;
            flag = -1;
        } else if (ip + nw == f) {
            i64 w = at, v = ip;
            NCDW01(10, w, 1, &v);
            if (s.IERR < 0) {
                s.IERR = 0;
                flag = -1;
            }
        } else if (ip + nw > f) {
            flag = -3;
        }
    }
    if (flag != 0) {
        s.IERR = flag;
        ErrorReturn("RECD03", flag, 0);
        entering();
        if (flag == -3) Print("     FIRST FREE ELEMENT IN CD-ARRAY:" + I(f, 10));
        return;
    }
    if (s.IPSWAL >= 3) Print("     LEAVING RECD03");
}

}  // namespace quillane
