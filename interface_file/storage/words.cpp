// interface_file/storage/words.cpp: moving words between memory and MD-files: single words
// (32-bit, two to a file word, numbered from 1), double-precision items and integers, by the
// file's transfer mode (direct sectors, paged through the buffers, or core-resident); filling
// an area with one value; text items; the chunked allocation of a file's two-reference records.
// On a paged file the readers and the single-word writer go on past the file's limit into its
// extension file (the item writers stop at the limit).
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

bool BadFileNumber(i64 f) { return f < 1 || f > S().NMDF; }

const char* failure_text(i64 code) {
    switch (code) {
        case -2: return "Error in input argument.";
        case -3: return "Attempt to read outside written data.";
        case -4: return "Attempt to write outside file limit.";
        case -5: return "Pointer is not a sector boundary on direct transfer.";
        case -6: return "Error status from direct transfer routine.";
        case -8: return "Error in file control information.";
        case -9: return "Unable to convert integer data.";
        default: return "";
    }
}

// The error block of a word mover. Each routine has its own order of lines: MARS02, MARD02 and
// MARI02 put the message first, MAWS02 after the header, the item writers MAWT02 and MAWI02
// after the header that follows two empty lines; a write to a protected file (-219) shows only
// the header, the flag and the message.
void Fail(const char* name, i64 code, i64 ifile, i64 ipt, i64 nw) {
    State& s = S();
    s.IERR = code;
    const std::string routine(name);
    const bool writer = routine == "MAWS02" || routine == "MAWT02" || routine == "MAWI02";
    const bool items = routine == "MAWT02" || routine == "MAWI02";
    const i64 mrc = BadFileNumber(ifile) ? 0 : PK(PacketOf(ifile), kMrc);
    std::string message = std::string("     ") + failure_text(code);
    if (code == -218) message = "     File is not open. IFILE" + I(ifile, 4);
    if (code == -219) message = "     File is protected against writing. IFILE=" + I(ifile, 4);
    if (code == -219) {
        if (items) {
            Print("     ENTERING " + routine + ": IFILE=" + I(ifile, 4));
            Print("     ERROR FLAG =" + I(code, 6));
        } else {
            ErrorReturn(name, code, 3);
        }
        Print(message);
        return;
    }
    if (!writer) {
        Blank();
        Print(message);
        ErrorReturn(name, code, 3);
        Print("     ENTERING " + routine + " : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10));
    } else if (items) {
        if (code == -218) {
            Print("     ENTERING " + routine + ": IFILE=" + I(ifile, 4));
        } else {
            Blank(2);
            Print(" *** ERROR RETURN FROM " + routine + " ***");
        }
        Print(message);
        Print("     ERROR FLAG =" + I(code, 6));
        Print("     Input arguments: IFILE=" + I(ifile, 4) + "  IPT=" + I(ipt, 15) + "  NW=" + I(nw, 10) +
              "  MRC=" + I(mrc, 15));
    } else {
        Blank(3);
        Print(" *** ERROR RETURN FROM " + routine + " ***");
        Print(message);
        Print("     ERROR FLAG =" + I(code, 5));
        Print("     ENTERING " + routine + " : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10) +
              " MRC=" + I(mrc, 15));
    }
    TraceNow& t = s.trace_now;
    t = TraceNow{};
    t.packet = BadFileNumber(ifile) ? 0 : PacketOf(ifile);
    t.unit = t.packet ? PK(t.packet, kIoIndex) : 0;
    t.n = nw;
    t.ip = ipt;
    t.ist = code;
    s.trace_op = 3;
    ITRC00(3);
    ERRHOK();
    if (items) Print("     LEAVING " + routine + " : IPT=" + I(ipt, 15));
}

bool BadFile(i64 f) { return BadFileNumber(f); }

// A pointer and count, in items of `item` file words, whose word numbers the file's numbering can
// hold: a damaged record's pointer is refused before it is turned into a word number.
bool BadRange(i64 item, i64 ipt, i64 nw) {
    constexpr i64 kTop = std::numeric_limits<i64>::max() / 4;
    return ipt < 1 || nw < 0 || ipt > kTop / item || nw > kTop / item;
}

i64 Abs(i64 v) { return v < 0 ? -v : v; }

// Words of a paged file past its limit lie in its extension file, the first of them at the
// extension's word NWR + 1 (the words before it hold the extension's own header); a file
// reached that way may have an extension of its own.
i64 ExtensionWord(i64 P, i64 w) { return w - Abs(PK(P, kLimit)) + S().NWR; }

// Reads n words from word w (1-based) of the paged file of packet P, going on into its
// extension files; 0 or a failure code.
i64 ReadPaged(i64 P, i64 w, i64 n, i64* out) {
    State& s = S();
    for (i64 hop = 0; hop <= s.NMDF; ++hop) {
        const i64 mrc = PK(P, kMrc), limit = Abs(PK(P, kLimit)), ext = PK(P, kExt);
        if (w - 1 + n > mrc && (ext <= 0 || w - 1 + n <= limit)) return -3;
        const i64 here = w - 1 + n <= mrc ? n : std::max<i64>(0, limit - w + 1);
        if (here > 0) {
            if (w - 1 + here > mrc) return -3;
            i64 ip = w;
            const i64 r = PageRead(P, here, out, ip);
            if (r == -20) return -3;
            if (r < 0) return s.IERR < 0 ? s.IERR : -1;
            if (here == n) return 0;
            out += here;
            n -= here;
            w += here;
        }
        w = ExtensionWord(P, w);
        P = ext;
    }
    return -3;
}

// Writes n words at word w of the paged file of packet P; with `follow`, the words past its
// limit go on into its extension files. 0 or a failure code.
i64 WritePaged(i64 P, i64 w, i64 n, const i64* in, bool follow) {
    State& s = S();
    for (i64 hop = 0; hop <= s.NMDF; ++hop) {
        const i64 limit = PK(P, kLimit);
        if (limit < 0) return -219;
        if (limit == 0) return -218;
        const i64 ext = PK(P, kExt);
        const bool passes = w - 1 + n > limit;
        if (passes && (!follow || ext <= 0)) return -4;
        const i64 here = passes ? std::max<i64>(0, limit - w + 1) : n;
        if (here > 0) {
            i64 ip = w;
            const i64 r = PageWrite(P, here, in, ip);
            if (r == -7) return -7;
            if (r < 0) return -1;
            if (here == n) return 0;
            in += here;
            n -= here;
            w += here;
        }
        w = ExtensionWord(P, w);
        P = ext;
    }
    return -4;
}

// Reads n file words from word w (1-based) of MD-file f into out; 0 or a failure code.
i64 ReadFileWords(i64 f, i64 w, i64 n, i64* out) {
    State& s = S();
    const i64 P = PacketOf(f);
    const i64 mode = PK(P, kMode);
    if (n == 0) return 0;
    if (mode > 0) return ReadPaged(P, w, n, out);
    if (w - 1 + n > PK(P, kMrc)) return -3;
    if (mode == 0) {
        const i64 base = PK(P, kCore);
        std::copy(&s.core[static_cast<std::size_t>(base + w)], &s.core[static_cast<std::size_t>(base + w + n)], out);
        return 0;
    }
    const i64 sector = -mode;
    if ((w - 1) % sector != 0) return -5;
    const i64 total = (n + sector - 1) / sector * sector;
    std::vector<i64> tmp(static_cast<std::size_t>(total));
    i64 got = 0;
    while (got < n) {
        const i64 r = IINP00(PK(P, kIoIndex), total - got, tmp.data() + got, w - 1 + got, PK(P, kIoIndex));
        if (r < 1) return -6;
        got += r;
    }
    std::copy(tmp.begin(), tmp.begin() + n, out);
    return 0;
}

// Writes n file words at word w of MD-file f; 0 or a failure code. Only the single-word writer
// goes on into an extension file (`follow`); the item writers stop at the limit.
i64 WriteFileWords(i64 f, i64 w, i64 n, const i64* in, bool follow = false) {
    State& s = S();
    const i64 P = PacketOf(f);
    const i64 limit = PK(P, kLimit), mode = PK(P, kMode);
    if (n == 0) return 0;
    if (limit < 0) return -219;
    if (limit == 0) return -218;
    if (mode > 0) return WritePaged(P, w, n, in, follow);
    if (w - 1 + n > limit) return -4;
    if (mode == 0) {
        const i64 base = PK(P, kCore);
        if (static_cast<i64>(s.core.size()) < base + w + n) s.core.resize(static_cast<std::size_t>(base + w + n));
        std::copy(in, in + n, &s.core[static_cast<std::size_t>(base + w)]);
        PK(P, kMrc) = std::max(PK(P, kMrc), w + n - 1);
        return 0;
    }
    const i64 sector = -mode;
    if ((w - 1) % sector != 0) return -5;
    const i64 total = (n + sector - 1) / sector * sector;
    std::vector<i64> tmp(static_cast<std::size_t>(total), 0);
    std::copy(in, in + n, tmp.begin());
    const i64 r = IOUT00(PK(P, kIoIndex), total, tmp.data(), w - 1, PK(P, kIoIndex));
    if (r == -7) return -7;
    if (r < 1) return -6;
    PK(P, kMrc) = std::max(PK(P, kMrc), w - 1 + total);
    return 0;
}

}  // namespace

std::int64_t MDIP02(std::int64_t ifile) {
    State& s = S();
    if (s.IERR < 0) return 0;
    if (ifile > s.NMDF) {
        s.IERR = -1;
        ErrorReturnSpaced("MDIP02", -1);
        return 0;
    }
    if (ifile < 1) return 0;
    return PK(PacketOf(ifile), kPrec) / 1000;
}

void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::int32_t* buffer) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWMD >= 1)
        Print("     ENTERING MARS02 : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10));
    if (BadFile(ifile) || BadRange(1, ipt, nw)) return Fail("MARS02", -2, ifile, ipt, nw);
    if (nw == 0) return;
    const i64 first = (ipt - 1) / 2 + 1, last = (ipt + nw - 2) / 2 + 1;
    std::vector<i64> words(static_cast<std::size_t>(last - first + 1));
    const i64 r = ReadFileWords(ifile, first, last - first + 1, words.data());
    if (r < 0) return Fail("MARS02", r, ifile, ipt, nw);
    std::memcpy(buffer, reinterpret_cast<const char*>(words.data()) + ((ipt - 1) % 2) * 4,
                static_cast<std::size_t>(nw) * 4);
    ipt += nw;
    if (s.IPSWMD >= 1) Print("     LEAVING MARS02 : IPT=" + I(ipt, 15));
}

void MARD02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, double* buffer) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWMD >= 1)
        Print("     ENTERING MARD02 : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10));
    if (BadFile(ifile) || ipt < 1 || nw < 0) return Fail("MARD02", -2, ifile, ipt, nw);
    if (nw == 0) return;
    const i64 u = std::max<i64>(PK(PacketOf(ifile), kPrec) % 1000, 1);
    if (BadRange(u, ipt, nw)) return Fail("MARD02", -2, ifile, ipt, nw);
    const i64 r = ReadFileWords(ifile, u * (ipt - 1) + 1, u * nw, reinterpret_cast<i64*>(buffer));
    if (r < 0) return Fail("MARD02", r, ifile, ipt, nw);
    Trace(5, PacketOf(ifile), nw, ipt, 0, nw);
    ipt += nw;
    if (s.IPSWMD >= 1) Print("     LEAVING MARD02 : IPT=" + I(ipt, 15));
}

void MARI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::int64_t* ival) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWMD >= 1)
        Print("     ENTERING MARI02 : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10));
    if (BadFile(ifile) || nw < 0) return Fail("MARI02", -2, ifile, ipt, nw);
    if (nw == 0) return;
    const i64 prec = PK(PacketOf(ifile), kPrec);
    if (prec / 1000 == 1) {
        if (nw > 1024) return Fail("MARI02", -9, ifile, ipt, nw);
        std::int32_t work[1024];
        MARS02(ifile, ipt, nw, work);
        if (s.IERR != 0) return Fail("MARI02", s.IERR, ifile, ipt, nw);
        for (i64 i = 0; i < nw; ++i) ival[i] = work[i];
    } else {
        const i64 t = std::max<i64>(prec % 1000, 1);
        if (BadRange(t, ipt, nw)) return Fail("MARI02", -2, ifile, ipt, nw);
        const i64 w = t * (ipt - 1) + 1, g = nw * t;
        const i64 r = ReadFileWords(ifile, w, g, ival);
        if (r < 0) return Fail("MARI02", r, ifile, ipt, nw);
        const i64 mode = PK(PacketOf(ifile), kMode);
        if (mode < 0) {
            const i64 sector = -mode;
            ipt = (sector * ((w + g - 2) / sector + 1)) / t + 1;
        } else {
            ipt = (w + g - 1) / t + 1;
        }
    }
    if (s.IPSWMD >= 1) Print("     LEAVING MARI02 : IPT=" + I(ipt, 15));
}

void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const std::int32_t* data) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWMD >= 1)
        Print("     ENTERING MAWS02 : IFILE=" + I(ifile, 4) + " IPT=" + I(ipt, 15) + " NW=" + I(nw, 10));
    if (BadFile(ifile) || BadRange(1, ipt, nw)) return Fail("MAWS02", -2, ifile, ipt, nw);
    if (nw == 0) return;
    const i64 P = PacketOf(ifile);
    if (PK(P, kLimit) < 0) return Fail("MAWS02", -219, ifile, ipt, nw);
    const i64 o = (ipt - 1) / 2 + 1, q = (nw + ipt - 1) / 2 + ((nw + ipt - 1) % 2 ? 1 : 0);
    const i64 count = q - o + 1;
    std::vector<i64> words(static_cast<std::size_t>(count), 0);
    char* bytes = reinterpret_cast<char*>(words.data());
    const i64 mode = PK(P, kMode);
    // Keep the other half of a first or last word that is only half covered.
    // (a word not yet written reads as 0).
    if (mode > 0) {
        if (ipt % 2 == 0 && ReadFileWords(ifile, o, 1, words.data()) < 0) words[0] = 0;
        if ((ipt + nw) % 2 == 0 && (q != o || ipt % 2 != 0) &&
            ReadFileWords(ifile, q, 1, words.data() + count - 1) < 0)
            words[static_cast<std::size_t>(count - 1)] = 0;
    }
    std::memcpy(bytes + ((ipt - 1) % 2) * 4, data, static_cast<std::size_t>(nw) * 4);
    const i64 r = WriteFileWords(ifile, o, count, words.data(), true);
    if (r < 0) return Fail("MAWS02", r, ifile, ipt, nw);
    if (mode < 0) {
        const i64 sector = -mode, f = o + count;
        ipt = 2 * sector * ((f - 2) / sector + 1) + 1;
    } else {
        ipt += nw;
    }
    if (s.IPSWMD >= 1) Print("     LEAVING MAWS02 : IPT=" + I(ipt, 15) + " IPV=" + I(q, 15));
}

namespace {

void WriteItems(const char* name, i64 ifile, i64& ipt, i64 nw, const i64* data) {
    State& s = S();
    if (s.IERR < 0) return;
    if (s.IPSWMD >= 2)
        Print(std::string("     ENTERING ") + name + ": IFILE=" + I(ifile, 4) + "  IPT=" + I(ipt, 15) +
              "  NW=" + I(nw, 10));
    if (nw == 0) return;
    if (BadFile(ifile) || nw < 0 || ipt < 1) return Fail(name, -2, ifile, ipt, nw);
    const i64 P = PacketOf(ifile);
    const i64 h = PK(P, kPrec) % 1000;
    if (h < 1) return Fail(name, -8, ifile, ipt, nw);
    if (BadRange(h, ipt, nw)) return Fail(name, -2, ifile, ipt, nw);
    const i64 start = (ipt - 1) * h + 1, len = nw * h;
    const i64 r = WriteFileWords(ifile, start, len, data);
    if (r < 0) {
        if (r == -7)
            Print("     Unable to increase file size. IST=" + I(r, 6) + " INDF=" + I(PK(P, kIoIndex), 8) +
                  " MRC=" + I(PK(P, kMrc), 15) + " KMAX=" + I(PK(P, kLimit), 15));
        return Fail(name, r, ifile, ipt, nw);
    }
    if (std::string_view(name) == "MAWT02") Trace(4, P, nw, ipt, 0, nw);
    const i64 mode = PK(P, kMode);
    if (mode < 0) {
        const i64 sector = -mode;
        ipt = (sector * ((start + len - 2) / sector + 1)) / h + 1;
    } else {
        ipt += nw;
    }
    if (s.IPSWMD >= 2) Print(std::string("     LEAVING ") + name + " : IPT=" + I(ipt, 15));
}

}  // namespace

void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const double* data) {
    WriteItems("MAWT02", ifile, ipt, nw, reinterpret_cast<const i64*>(data));
}

void MAWI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const std::int64_t* data) {
    State& s = S();
    if (s.IERR < 0) return;
    if (!BadFile(ifile) && PK(PacketOf(ifile), kPrec) / 1000 == 1) {
        if (nw > 1024) return Fail("MAWI02", -9, ifile, ipt, nw);
        std::int32_t half[1024];
        for (i64 i = 0; i < nw; ++i) half[i] = static_cast<std::int32_t>(data[i]);
        MAWS02(ifile, ipt, nw, half);
        return;
    }
    WriteItems("MAWI02", ifile, ipt, nw, data);
}

void MDCI02(std::int64_t ifile, std::int64_t& ip, std::int64_t nw, std::int64_t value) {
    State& s = S();
    if (s.IERR < 0) return;
    const i64 ip0 = ip;
    auto entering = [&] {
        Print("     ENTERING MDCI02 : IFILE=" + I(ifile, 4) + " IP=" + I(ip0, 15) + " NW=" + I(nw, 10) +
              " I =" + I(value, 12));
    };
    if (s.IPSWMD >= 3) entering();
    const i64 sector = NWSI02(ifile);
    auto fail = [&] {
        s.IERR = -1;
        ErrorReturn("MDCI02", -1);
        entering();
    };
    // A file that is not open has no sector length to fill by.
    if (sector == 0 || s.IERR < 0) return fail();
    const i64 m = sector * (1024 / sector);
    if (m > 0 || sector > 0) {
        const i64 chunk = m > 0 ? m : 1024;
        std::vector<i64> buffer(static_cast<std::size_t>(chunk), value);
        for (i64 i = 0; i < nw / chunk; ++i) MAWI02(ifile, ip, chunk, buffer.data());
        if (nw % chunk != 0) MAWI02(ifile, ip, nw % chunk, buffer.data());
    } else {
        // A direct-transfer sector longer than 1024 items: fill sector by sector.
        const i64 g = -sector;
        std::vector<i64> buffer(static_cast<std::size_t>(g), value);
        i64 left = nw;
        while (left > 0 && s.IERR >= 0) {
            const i64 n = std::min(left, g);
            MAWI02(ifile, ip, n, buffer.data());
            left -= n;
        }
    }
    if (s.IERR < 0) return fail();
    if (s.IPSWMD > 2) Print("     LEAVING MDCI02 : IP=" + I(ip, 15));
}

void TXTPAK(std::string& text, std::int64_t& n, std::int32_t* words, std::int64_t& m,
            std::int64_t mode) {
    if (mode == 1) {
        n = std::min<i64>(static_cast<i64>(text.size()), 80);
        m = (n - 1) / 4 + 2;
        words[0] = static_cast<std::int32_t>(n * 256 + m);
        std::string padded = text.substr(0, static_cast<std::size_t>(n));
        padded.resize(132, ' ');
        std::memcpy(words + 1, padded.data(), static_cast<std::size_t>(m - 1) * 4);
    } else if (mode == 2) {
        n = words[0] / 256;
        m = words[0] % 256;
        std::string out(132, ' ');
        if (m > 1 && n > 0 && n >= m - 1 && 4 * (m - 1) >= n && m - 1 <= 33) {
            std::memcpy(out.data(), words + 1, static_cast<std::size_t>(m - 1) * 4);
        } else {
            n = 0;
        }
        out.resize(std::max(text.size(), out.size()), ' ');
        text.replace(0, text.size(), out, 0, text.size());
    }
}

std::int64_t TXTSWP(std::string_view idgr, std::int64_t ifile, std::int32_t* data, std::int64_t nw) {
    if (IBYO00(0, ifile) <= 0) return 0;
    static const char* text_groups[] = {"TDNODE", "TDELEM", "TDRESREF", "TDSERIES", "TDSUPNAM",
                                        "TDSETNAM", "TDLOAD", "TDSECT", "TDMATER", "TSLAYER",
                                        "TDSCONC", "TDFATDAM", "TSOILPRF"};
    const std::string name = Trim(idgr);
    i64 d = 0;
    if (name == "DATE" || name == "TEXT") d = 6;
    for (const char* g : text_groups)
        if (name == g) d = 5;
    if (d == 0) return 0;
    for (int guard = 0; d <= nw && guard < nw; ++guard) {
        const i64 k = data[d - 1] & 0xff;
        if (k < 1) break;
        if (SWTX02(ifile, data + d - 1, nw - d + 1) < 0) return -204;
        d += k;
    }
    return 0;
}

namespace {

// The chunked allocation in progress: the file, the chunk length (single words) and the starts
// of the chunks handed out, in order, so that a record inside one is never released alone.
struct Chunks {
    std::string name = std::string(8, ' ');
    i64 file = 0, chunk = 0, streams = 0;
    i64 next[51] = {}, left[51] = {};
    std::vector<i64> starts;
};
Chunks& C() {
    static Chunks c;
    return c;
}

}  // namespace

bool ChunkHolds(std::int64_t ifile, std::int64_t iaddr) {
    const Chunks& c = C();
    if (ifile != c.file || c.file == 0 || c.starts.empty()) return false;
    auto it = std::upper_bound(c.starts.begin(), c.starts.end(), iaddr);
    return it != c.starts.begin() && iaddr < *(it - 1) + c.chunk;
}

void CHNK73(std::string_view idgr, std::int32_t iref1, std::int64_t, std::int64_t ifile,
            std::int64_t& iaddr, std::int64_t nw, std::int32_t& status) {
    State& s = S();
    Chunks& c = C();
    std::string& name = c.name;
    i64 &file = c.file, &chunk = c.chunk, &streams = c.streams;
    i64* next = c.next;
    i64* left = c.left;
    status = 0;
    auto new_chunk = [&](i64 v) {
        i64 f = file;
        i64 a = IAMS03(f, chunk);
        if (s.IERR < 0) return;
        c.starts.insert(std::upper_bound(c.starts.begin(), c.starts.end(), a), a);
        const i64 r = a % chunk;
        if (r >= 2) {
            REMS03(file, a + chunk - (r - 1), r - 1);
            next[v] = a;
            left[v] = chunk - (r - 1);
        } else {
            next[v] = a;
            left[v] = chunk;
        }
    };
    if (ifile > 0) {
        if (Trim(name).empty() && file == 0) {
            name = Trim(idgr);
            file = ifile;
            chunk = 2 * s.NWR;
            std::fill(next, next + 51, 0);
            std::fill(left, left + 51, 0);
            streams = 0;
            c.starts.clear();
        }
        if (file != ifile) {
            if (nw > 0) {
                i64 f = ifile;
                iaddr = IAMS03(f, nw);
            }
        } else {
            // The records of groups without a first reference of their own (IREF1 0) share
            // stream 0.
            const i64 v = std::max<i64>(iref1, 0);
            for (i64 i = streams + 1; i <= std::min<i64>(v, 50); ++i) new_chunk(i);
            if (v > streams) streams = v;
            if (nw > 0 && nw < chunk && s.IERR >= 0) {
                const i64 stream = v == 0 ? 0 : streams > 50 ? (v * 50 - 50) / streams + 1 : v;
                const i64 need = nw + (nw % 2);
                if (left[stream] < need) new_chunk(stream);
                iaddr = next[stream];
                next[stream] += need;
                left[stream] -= need;
            } else if (nw >= chunk) {
                i64 f = ifile;
                iaddr = IAMS03(f, nw);
            }
        }
    } else {
        // Only whole sectors can be given back: the used part of a chunk ends inside a
        // sector, and the rest of that sector stays with the records before it.
        const i64 su = file > 0 ? 2 * std::abs(NWSI02(file)) : 0;
        for (i64 i = 0; i <= std::min<i64>(streams, 50) && su > 0; ++i) {
            if (left[i] <= 0) continue;
            const i64 first = ((next[i] - 1 + su - 1) / su) * su + 1, end = next[i] + left[i];
            if (end - first >= su) REMS03(file, first, ((end - first) / su) * su);
        }
        name.assign(8, ' ');
        file = 0;
        streams = 0;
        c.starts.clear();
    }
    if (s.IERR < 0) {
        if (s.IERR == -319) {
            status = -7319;
            s.IERR = 0;
            Print(" Writing is not allowed on this file.");
        } else {
            status = -7318;
            Print(" *** ERROR CHNK73, FLAG=" + I(-7318, 6) + " DHS ERROR FLAG=" + I(s.IERR, 6));
            Print(" Error in allocation of result file record." + Trim(idgr) + I(ifile, 4) + I(nw, 10));
        }
    }
}

}  // namespace quillane
