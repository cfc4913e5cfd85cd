// database/ds/dsdump.cpp: the DS dump: a readable picture of the DS COMMON block (parameters,
// control table, frames, directory slots) and of each open directory (control table, TABLEs,
// FIELDs, record access table, blocks, deleted-area list, names), in the file dsdump.dmp or on an
// open unit.
//
// The dump reads DS memory only. It switches the current directory slot by slot (and restores
// it), and the deleted-area section brings in the pages it walks. Every walk stays inside the
// directory's pages and the DS memory, whatever the words it meets say.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/ds/dsint.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

using namespace dsw;

// One line under construction: texts and integers placed at 1-based columns.
struct Line {
    // Columns are 1-based, so column c is s[c - 1]. The text grows with blanks as pieces are
    // placed and does not shrink.
    std::string s;
    // Pads with blanks up to the end of the piece, then overwrites in place, so a later piece
    // replaces what an earlier one left in the same columns. At(31, x) on an empty line puts 30
    // blanks before x. The column must be at least 1, because col - 1 is unsigned.
    Line& At(std::size_t col, std::string_view text) {
        if (s.size() < col - 1 + text.size()) s.resize(col - 1 + text.size(), ' ');
        s.replace(col - 1, text.size(), text);
        return *this;
    }
    // Widens the line to column last before INTCOL gets it, so that the columns first to last
    // exist in the text.
    Line& Int(std::int32_t first, std::int32_t last, std::int32_t value) {
        if (s.size() < static_cast<std::size_t>(last)) s.resize(static_cast<std::size_t>(last), ' ');
        INTCOL(s, first, last, value);
        return *this;
    }
};

// The writer of one dump: a failed write drops the rest of the section and reports once.
struct Writer {
    std::int32_t unit;
    // Once set it stays set for the life of this Writer: each later Put returns at once, and the
    // walks of Section6 and Section7 test it to stop early.
    bool failed = false;

    void Put(std::string_view text) {
        if (failed) return;
        const int st = recio::write_line(unit, text);
        if (st == 0) return;
        // Set before the report is written. The report goes straight to the error unit through
        // recio, not through Put, so a failure there is ignored and cannot start a second report.
        failed = true;
        const std::int32_t eu = DsMem().IEUNI();
        std::string io(70, ' ');
        IOSTXT(st, io);
        recio::write_line(eu, " %DS--------INFORMATION");
        recio::write_line(eu, "            Failed to write to DSDUMP file");
        recio::write_line(eu, std::string(12, ' ') + io);
    }
    void Put(const Line& line) { Put(line.s); }
    void Empty(int n = 1) {
        for (int i = 0; i < n; ++i) Put("");
    }
    // Title lines: the title, its underline, an empty line.
    void Title(std::string_view title, char under, std::size_t n) {
        Empty(2);
        Put(" " + std::string(title));
        Put(" " + std::string(n, under));
        Empty();
    }
    // Up to three labelled values: labels of 6 characters, values 12 wide.
    void Labels(std::initializer_list<std::pair<const char*, std::int32_t>> items) {
        Line l;
        // Three columns of values, so a list may hold at most three items; a fourth would index
        // past these arrays. The first label fills columns 2-7 and its value 8-19. The later
        // labels carry five leading blanks, so the second runs from 20 to 30 and its value from 31
        // to 42.
        static const std::int32_t kLabel[] = {2, 20, 43}, kFirst[] = {8, 31, 54}, kLast[] = {19, 42, 65};
        int i = 0;
        for (const auto& [label, value] : items) {
            l.At(kLabel[i], i == 0 ? std::string(label) : "     " + std::string(label));
            l.Int(kFirst[i], kLast[i], value);
            ++i;
        }
        Put(l);
    }
};

// Four characters are packed in a word, and the word count is rounded up: 18 characters take (18 +
// 3) / 4 = 5 words. The words must be readable to that count.
std::string Unpacked(const std::int32_t* words, std::size_t chars) {
    std::string text(chars, ' ');
    CHUNPK(text, words, static_cast<std::int32_t>((chars + 3) / 4));
    return text;
}

// The name of TABLE t of the current directory in n characters ("######" outside the slots).
std::string TableName(std::int32_t t, std::size_t n) {
    DsState& S = DsMem();
    // The range test comes before TAB is indexed, because t often comes from a block or a FIELD
    // entry that may hold anything. The substitute is padded to n like a real name: n = 12 gives
    // six marks and six blanks.
    if (t < 1 || t > S.DCT(MXTAB)) return std::string("######").append(n > 6 ? n - 6 : 0, ' ').substr(0, n);
    // Reads the whole 16-character name and cuts it, so an n above 16 still gives 16 characters.
    return Unpacked(&S.TAB(t, NMTAB), 16).substr(0, n);
}

// Memory index of address a by the page map alone (0 or less: not in memory or not in the
// directory).
std::int64_t Translate(std::int32_t a) {
    DsState& S = DsMem();
    if (a <= 0) return 0;
    // A page spans 32768 addresses, which is 4096 words of 8 addresses each. Division finds the
    // page of the directory that holds a.
    const std::int32_t b = a / 32768;
    // Keeps b inside the pages of the current directory before it indexes the page map, so a wild
    // address read from a damaged block yields 0 instead of a stray lookup.
    if (b >= DsPages(S.MSDIR(S.CCDIR()))) return 0;
    const std::int32_t entry = S.MMAP(b);
    if (entry <= 0) return 0;
    // The map entry is the memory index of the page's first word, to which the word offset within
    // the page is added. With a = 32777, b = 1 and an entry of 8193 the result is 8193 + 4097 -
    // 4096 = 8194. The low three bits of a drop out in a / 8, so the eight addresses of a word
    // give the same index.
    return std::int64_t(entry) + a / 8 - 4096LL * b;
}

// The error text of the block at memory index m; fits is false when the block cannot be
// followed (too short, or reaching past the DS memory).
std::string BlockError(std::int64_t m, bool& fits) {
    DsState& S = DsMem();
    // Reads words m and m + 4, so the caller must have checked that m is positive and m + 4 lies
    // within SIZIA.
    const std::int32_t first = S.w(m), length = S.w(m + 4);
    // The sign of the head word is not part of the address. INT32_MIN has no positive counterpart
    // in 32 bits, so std::abs on it would overflow; JMXINT takes its place.
    const std::int32_t head = first == INT32_MIN ? JMXINT : std::abs(first);
    // The five leading words and the tail word make 6 the smallest length. It is set before any
    // return, so a block with a bad head address can still be stepped over by its length. The sum
    // is taken in 64 bits and cannot wrap.
    fits = length >= 6 && m + length - 1 <= S.SIZIA();
    // The head word must lead back to the block it stands in. This is tested first, so HEAD-ADR
    // hides a length or tail error of the same block.
    if (Translate(head) != m) return "HEAD-ADR";
    if (!fits) return "ALLO-LEN";
    // The tail word repeats the head word with its sign. It may be read here because the length
    // has just been found to fit.
    if (first != S.w(m + length - 1)) return "TAIL-ADR";
    return "";
}

// ---------------------------------------------------------------- sections

void Section1(Writer& out) {
    DsState& S = DsMem();
    out.Empty(2);
    out.Put(Line().At(2, "DATA STRUCTURE SYSTEM (DS)   ").At(31, DsTimeStamp()));
    out.Put(" " + std::string(47, '#'));
    out.Empty(2);
    out.Put(" DS PARAMETER TABLE");
    out.Put(" ******************");
    out.Empty();
    out.Put(Line().At(2, "JMXINT=").Int(9, 42, JMXINT));
    struct P {
        const char* name;
        std::int32_t value;
    };
    // One inner list is one printed line, with at most three entries to match the column arrays
    // below.
    const std::initializer_list<P> rows[] = {
        {{"JNBYIN=", JNBYIN}, {"JNBYRE=", JNBYRE}, {"JNBYDP=", JNBYDP}},
        {{"JNALLO=", JNALLO}, {"JNGBTS=", JNGBTS}, {"JMXCKY=", JMXCKY}},
        {{"JCODEW=", JCODEW}, {"JDSVNO=", JDSVNO}},
        {{"JMXPAG=", JMXPAG}, {"JLNPAG=", JLNPAG}, {"JLNFRC=", JLNFRC}},
        {{"JSIZIA=", JSIZIA}, {"JSIZRA=", 2097152}, {"JSIZDA=", 1048576}},
        {{"MTDIR =", 80}, {"WDBCT =", WDBCT}, {"WDBDR =", WDBDR}},
        {{"WCBCT =", WCBCT}, {"WDDCT =", WDDCT}},
        {{"WWTAB =", WWTAB}, {"WWFLD =", WWFLD}, {"WWRCA =", WWRCA}},
        {{"WWHED =", WWHED}, {"WWTAL =", WWTAL}},
    };
    // These labels are seven characters long, one more than those of Writer::Labels, so each value
    // starts one column later while the right edges stay at 19, 42 and 65.
    static const std::int32_t kLabel[] = {2, 20, 43}, kFirst[] = {9, 32, 55}, kLast[] = {19, 42, 65};
    for (const auto& row : rows) {
        Line l;
        int i = 0;
        for (const P& p : row) {
            l.At(kLabel[i], i == 0 ? std::string(p.name) : "     " + std::string(p.name));
            l.Int(kFirst[i], kLast[i], p.value);
            ++i;
        }
        out.Put(l);
    }
    out.Empty(2);
    out.Put(" COMMON BLOCK CONTROL TABLE");
    out.Put(" " + std::string(26, '*'));
    out.Empty();
    out.Labels({{"SIZIA=", S.SIZIA()}});
    out.Labels({{"MXPAG=", S.MXPAG()}, {"NOPAG=", S.NOPAG()}, {"RBPAG=", S.RBPAG()}});
    out.Labels({{"ACPAG=", S.ACPAG()}, {"FLPAG=", S.FLPAG()}, {"TIMEC=", S.TIMEC()}});
    out.Labels({{"ICHCK=", S.ICHCK()}, {"IEUNI=", S.IEUNI()}, {"IDUNI=", S.IDUNI()}});
    out.Labels({{"MCDIR=", S.MCDIR()}, {"NODIR=", S.NODIR()}, {"CCDIR=", S.CCDIR()}});
    out.Labels({{"OFDCT=", S.OFDCT()}, {"OFTAB=", S.OFTAB()}, {"OFFLD=", S.OFFLD()}});
    out.Labels({{"OFRCA=", S.OFRCA()}, {"OFDBA=", S.OFDBA()}, {"OFCMA=", S.OFCMA()}});

    out.Empty();
    out.Put(" PAGES IN COMMON BLOCK");
    out.Put(" " + std::string(21, '='));
    out.Empty();
    out.Put(Line().At(2, "IDPAG  ALPAG                   ").At(33, "CDPAG        FXPAG  TMPAG      "));
    out.Put(Line().At(2, "-----  ----------------------  ").At(33, "-----------  -----  ------------"));
    const std::int32_t mcdir = S.MCDIR();
    for (std::int32_t p = 0; p < S.MXPAG(); ++p) {
        std::int32_t owner = S.ALPAG(p), number = 0;
        std::string text;
        // ALPAG tells the owner by range. With MCDIR at 80, a positive value is a data page of
        // that slot, -1 to -80 an administration page of slot 1 to 80, -81 the common block
        // itself, 0 a free page, and -82 or below scratch.
        const bool scratch = owner < -mcdir - 1;
        // Free and scratch pages are left out, except that the last page is printed whatever its
        // owner, so the table shows where the pages end.
        if ((owner == 0 || scratch) && p != S.MXPAG() - 1) continue;
        if (owner > 0) {
            text = "DATA ICDIR=";
            number = owner;
        } else if (owner < 0 && owner >= -mcdir) {
            text = "ADM. ICDIR=";
            number = -owner;
        } else if (owner == -mcdir - 1) {
            text = "ADM. COMMON";
            number = mcdir + 1;
        } else if (owner == 0) {
            text = "FREE       ";
        } else {
            text = "SCRATCH    ";
            // The owner column shows 0 for a scratch page instead of its marker value.
            owner = 0;
        }
        // The sign carries the state: positive prints as CLEAN, negative as DIRTY and zero as
        // FREE. The number itself is printed beside the word.
        const std::int32_t cd = S.CDPAG(p);
        out.Put(Line()
                    .Int(2, 6, p)
                    .Int(7, 13, owner)
                    .At(15, text)
                    .Int(26, 30, number)
                    .Int(31, 37, cd)
                    .At(39, cd > 0 ? "CLEAN" : cd < 0 ? "DIRTY" : "FREE ")
                    .Int(44, 50, S.FXPAG(p))
                    .Int(51, 64, S.TMPAG(p)));
    }

    out.Empty();
    out.Put(" DIRECTORIES IN COMMON BLOCK");
    out.Put(" " + std::string(27, '='));
    out.Empty();
    out.Put(Line().At(2, "ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR ").At(55, " TXDIR"));
    out.Put(Line()
                .At(2, "----- ----- ----- -------- ----- ----- ----- --------")
                .At(55, " ------------------------"));
    for (std::int32_t d = 1; d <= mcdir; ++d) {
        // A slot with IDDIR 0 is not in use; DSDUMP skips the same slots.
        if (S.IDDIR(d) == 0) continue;
        // SZPAV is not stored but worked out from MSDIR, as the number of 4096-word pages rounded
        // up: 4096 gives 1 and 4097 gives 2. The description is unpacked whole and cut to its
        // first 24 characters.
        out.Put(Line()
                    .Int(2, 6, d)
                    .Int(7, 12, S.UNDIR(d))
                    .Int(13, 18, S.IDDIR(d))
                    .Int(19, 27, S.CMDIR(d))
                    .Int(28, 33, S.DBDIR(d))
                    .Int(34, 39, S.SZDDT(d))
                    .Int(40, 45, (S.MSDIR(d) - 1) / 4096 + 1)
                    .Int(46, 54, S.MSDIR(d))
                    .At(56, Unpacked(S.TXDIR(d), 80).substr(0, 24)));
    }
}

void Section2(Writer& out) {
    DsState& S = DsMem();
    // The sections from here on describe the current directory, which must be selected before they
    // run, since DCT, TAB, FLD and RCA take no slot number.
    const std::int32_t d = S.CCDIR();
    out.Title("DIRECTORY", '*', 9);
    out.Labels({{"ICDIR=", d}, {"UNDIR=", S.UNDIR(d)}, {"IDDIR=", S.IDDIR(d)}});
    out.Labels({{"DOSTA=", S.DOSTA(d)}, {"XXUNI=", S.XXUNI(d)}, {"PMDIR=", S.PMDIR(d)}});
    out.Labels({{"NEDIR=", S.NEDIR(d)}, {"CMDIR=", S.CMDIR(d)}, {"DBDIR=", S.DBDIR(d)}});
    out.Labels({{"SZDDT=", S.SZDDT(d)}, {"MSDIR=", S.MSDIR(d)}, {"LSTRC=", S.LSTRC(d)}});
    out.Put(" TXDIR= " + Unpacked(S.TXDIR(d), 80));
    static const char* const kStamps[] = {"ITIME= ", "CTIME= ", "WTIME= ", "RTIME= "};
    // The four stamps lie five words apart, at DCT 10, 15, 20 and 25, and 18 characters use up
    // just those five words.
    for (int i = 0; i < 4; ++i) out.Put(" " + std::string(kStamps[i]) + Unpacked(&S.DCT(10 + 5 * i), 18));
    out.Labels({{"MXTAB=", S.DCT(MXTAB)}, {"MXFLD=", S.DCT(MXFLD)}});
    out.Labels({{"IDTBC=", S.DCT(IDTBC)}, {"IDFLC=", S.DCT(IDFLC)}});
    out.Labels({{"SZDIR=", S.DCT(SZDIR)}, {"SDDIR=", S.DCT(SDDIR)}, {"NDDIR=", S.DCT(NDDIR)}});
    out.Labels({{"SZMIN=", S.DCT(SZMIN)}, {"MXDEL=", S.DCT(MXDEL)}, {"IADEL=", S.DCT(IADEL)}});
}

void Section3(Writer& out) {
    DsState& S = DsMem();
    out.Title("TABLES TABLE", '=', 12);
    out.Put(Line().At(2, "IDTAB NMTAB        INIST ICODE ILTAB IFFLD ").At(45, "IVFLD NOKEY IFKEY"));
    out.Put(Line().At(2, "----- ------------ ----- ----- ----- ----- ").At(45, "----- ----- -----"));
    for (std::int32_t t = 1; t <= S.DCT(MXTAB); ++t) {
        // INIST 0 marks an unused TABLE entry; Section5 skips by the same test.
        if (S.TAB(t, INIST) == 0) continue;
        Line l;
        l.Int(2, 6, t).At(8, TableName(t, 12));
        const int words[] = {INIST, ICODE, ILTAB, IFFLD, IVFLD, NOKEY, IFKEY};
        // Seven columns of width 6 follow the name: the first spans 20-25, the last 56-61. The
        // order of words must match the heading above.
        for (int i = 0; i < 7; ++i) l.Int(20 + 6 * i, 25 + 6 * i, S.TAB(t, words[i]));
        out.Put(l);
    }
}

void Section4(Writer& out) {
    DsState& S = DsMem();
    out.Title("FIELDS TABLE", '=', 12);
    out.Put(Line().At(2, "IDFLD NMFLD        KDFLD IOFLD IPFLD INFLD ").At(45, "IDTBF LAFLD LSFLD IKTAB LBLCK"));
    out.Put(Line().At(2, "----- ------------ ----- ----- ----- ----- ").At(45, "----- ----- ----- ----- -----"));
    for (std::int32_t f = 1; f <= S.DCT(MXFLD); ++f) {
        // KDFLD 0 marks an unused FIELD entry, here and in Section8.
        if (S.FLD(f, KDFLD) == 0) continue;
        Line l;
        l.Int(2, 6, f).At(8, Unpacked(&S.FLD(f, NMFLD), 16).substr(0, 12));
        const int words[] = {KDFLD, IOFLD, IPFLD, INFLD, IDTBF, LAFLD, LSFLD, IKTAB, LBLCK};
        for (int i = 0; i < 9; ++i) l.Int(20 + 6 * i, 25 + 6 * i, S.FLD(f, words[i]));
        out.Put(l);
    }
}

void Section5(Writer& out) {
    DsState& S = DsMem();
    const std::int32_t mxtab = S.DCT(MXTAB);
    out.Title("RECORD ACCESS TABLE", '=', 19);
    out.Put(Line().At(2, "IDTAB   NMTAB         NOREC    IAFST     IALST   ").At(51, "  SZREC     NDREC     NAREC"));
    out.Put(Line().At(2, "-----  ------------  ------  --------  --------  ").At(51, "--------  --------  --------"));
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (S.TAB(t, INIST) == 0) continue;
        Line l;
        l.Int(2, 6, t).At(9, TableName(t, 12)).Int(21, 28, S.RCA(t, NOREC));
        const int words[] = {IAFST, IALST, SZREC, NDREC, NAREC};
        // Columns of width 10, from 29-38 for IAFST to 69-78 for NAREC, in the order of the
        // heading.
        for (int i = 0; i < 5; ++i) l.Int(29 + 10 * i, 38 + 10 * i, S.RCA(t, words[i]));
        out.Put(l);
    }
    out.Title("RECORD ACCESS TABLE  -  KEY INFORMATION", '=', 39);
    out.Put(Line().At(2, "IDTAB   NMTAB      ").At(21, "   ISKEY   NLEVL    IATBL     IATB2 "));
    out.Put(Line().At(2, "-----  ------------").At(21, "  ------  ------  --------  --------"));
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        // ISKEY is -1 for a TABLE without key information, which then appears in the first table
        // but not in this one.
        if (S.TAB(t, INIST) == 0 || S.RCA(t, ISKEY) == -1) continue;
        out.Put(Line()
                    .Int(2, 6, t)
                    .At(9, TableName(t, 12))
                    .Int(21, 28, S.RCA(t, ISKEY))
                    .Int(29, 36, S.RCA(t, NLEVL))
                    .Int(37, 46, S.RCA(t, IATBL))
                    .Int(47, 56, S.RCA(t, IATB2)));
    }
}

void Section6(Writer& out) {
    DsState& S = DsMem();
    out.Title("VIRTUAL DATA ARRAY", '=', 18);
    out.Put(Line().At(2, "VIRTUAL   IARR                  ALLOC.    ").At(44, "        PREV.     NEXT      ERROR"));
    out.Put(Line().At(2, "INDEX     INDEX     ADDRESS  G  LENGTH    ").At(44, "TABLE   ADDRESS   ADDRESS   TEXT"));
    out.Put(Line().At(2, "--------  --------  -------- -  --------  ").At(44, "------  --------  --------  --------"));
    const std::int64_t limit = std::int64_t(S.DCT(SZDIR)) - 1;
    // v counts words of the directory from 0, and the walk steps from block to block by the
    // allocated length found in each.
    for (std::int64_t v = 0; v < limit && !out.failed;) {
        // Bounds v so that 8 * v + 1 still fits in the 32-bit address passed to Translate.
        if (v > JMXINT / 8) break;
        const std::int64_t m = Translate(static_cast<std::int32_t>(8 * v + 1));
        if (m <= 0 || m + 4 > S.SIZIA()) {
            // A page outside memory is not brought in here; the walk moves on by one page of
            // words, keeping its offset within the page. This also guarantees progress when
            // nothing can be read.
            v += 4096;
            continue;
        }
        bool fits = false;
        const std::string error = BlockError(m, fits);
        const std::int32_t first = S.w(m), length = S.w(m + 4);
        const std::int32_t head = first == INT32_MIN ? JMXINT : std::abs(first);
        // The line is written before the fit is judged, so the block that ends the walk is still
        // shown with its error. Column G holds the low three bits of the head address, which
        // Translate ignores. A block with a negative head word prints marks in place of a TABLE
        // name.
        out.Put(Line()
                    .Int(2, 9, static_cast<std::int32_t>(v))
                    .Int(10, 19, static_cast<std::int32_t>(m))
                    .Int(20, 29, head)
                    .Int(30, 31, head % 8)
                    .Int(32, 41, length)
                    .At(44, first < 0 ? std::string("######") : TableName(S.w(m + 3), 6))
                    .Int(50, 59, S.w(m + 1))
                    .Int(60, 69, S.w(m + 2))
                    .At(72, error));
        // Without a believable length there is no way to find the next block. When the block fits,
        // its length is at least 6, so v moves forward on each round.
        if (!fits) break;
        v += length;
    }
}

void Section7(Writer& out) {
    DsState& S = DsMem();
    out.Title("DELETED AREA LIST", '=', 17);
    out.Labels({{"IADEL=", S.DCT(IADEL)}, {"SDDIR=", S.DCT(SDDIR)}, {"NDDIR=", S.DCT(NDDIR)}});
    out.Labels({{"MXDEL=", S.DCT(MXDEL)}});
    out.Empty();
    out.Put(Line().At(2, "HEAD      PREC.     SUCC.     TABLE         ").At(46, "ALLOC.    TAIL      ERROR"));
    out.Put(Line().At(2, "ADDRESS   ADDRESS   ADDRESS   IDENT.        ").At(46, "LENGTH    ADDRESS   TEXT "));
    out.Put(Line().At(2, "--------  --------  --------  ------------  ").At(46, "--------  --------  --------"));
    const std::int32_t start = S.DCT(IADEL);
    // An IADEL of -1 means an empty list, so only the headings are printed.
    if (start == -1) return;
    std::int32_t counter = S.DCT(NDDIR);
    // However the counts read, the walk ends after as many blocks as the directory can hold.
    std::int64_t guard = S.DCT(SZDIR) / 6 + 1;
    const std::int32_t pages = DsPages(S.MSDIR(S.CCDIR()));
    for (std::int32_t a = start; !out.failed && guard-- > 0;) {
        // Checked before DSIADR is called, so a link that leaves the directory ends the walk
        // instead of asking for a page that does not exist.
        if (a <= 0 || a / 32768 >= pages) break;
        // The page map is tried first, and DSIADR is called just for a page that is not in memory.
        // It gets a copy of the address, so a stays the walk's own value.
        std::int64_t m = Translate(a);
        if (m <= 0) {
            std::int32_t address = a;
            m = DSIADR(address, 0, 0);
        }
        if (m <= 0 || m + 4 > S.SIZIA()) break;
        bool fits = false;
        const std::string error = BlockError(m, fits);
        const std::int32_t length = S.w(m + 4);
        Line l;
        l.Int(2, 9, S.w(m)).Int(10, 19, S.w(m + 1)).Int(20, 29, S.w(m + 2)).At(32, TableName(S.w(m + 3), 12));
        l.Int(44, 53, length);
        // The tail column stays blank for a block that does not fit, because its tail word could
        // lie outside the memory.
        if (fits) l.Int(54, 63, S.w(m + length - 1));
        out.Put(l.At(66, error));
        if (!fits) break;
        // The successor link may carry a sign, which is dropped as for the head word, with JMXINT
        // again standing in for INT32_MIN.
        const std::int32_t next = S.w(m + 2) == INT32_MIN ? JMXINT : std::abs(S.w(m + 2));
        // The list is a ring: it ends when the successor is the first block again, or earlier when
        // NDDIR blocks have been printed. If NDDIR is 0 or negative the count does not stop the
        // walk, and the ring or the guard does.
        if (--counter == 0 || next == start) break;
        a = next;
    }
}

void Section8(Writer& out) {
    DsState& S = DsMem();
    out.Empty(2);
    out.Put(" NAME and DESCRIPTION ");
    out.Put(" ============");
    out.Empty();
    out.Put(" NMTAB            TXTAB ");
    out.Put("     NMFLD        TXFLD ");
    out.Put(Line().At(2, "--- ------------ ------------------------").At(43, "-----------------------------"));
    std::int32_t last = 0;
    const std::int32_t mxtab = S.DCT(MXTAB);
    for (std::int32_t f = 1; f <= S.DCT(MXFLD); ++f) {
        if (S.FLD(f, KDFLD) == 0) continue;
        const std::int32_t t = S.FLD(f, IDTBF);
        // A heading is written when the owning TABLE differs from that of the FIELD before, so a
        // TABLE whose FIELDs are not adjacent gets one for each run. The test on 0 gives the first
        // FIELD a heading even if its own IDTBF is 0.
        if (t != last || last == 0) {
            out.Empty();
            // IDTBF is checked against MXTAB before TAB is indexed; a FIELD with an owner out of
            // range is still listed, under marks.
            if (t >= 1 && t <= mxtab)
                out.Put(Line().At(2, Unpacked(&S.TAB(t, NMTAB), 16)).At(19, Unpacked(&S.TAB(t, TXTAB), 72)));
            else
                out.Put(Line().At(2, "######"));
            last = t;
        }
        out.Put(Line().At(2, Unpacked(&S.FLD(f, NMFLD), 16)).At(19, Unpacked(&S.FLD(f, TXFLD), 72)));
    }
}

using SectionFn = void (*)(Writer&);
// Indexed by the section number itself, with an empty place at 0. Callers must pass 1 to 8.
constexpr SectionFn kSections[] = {nullptr,  Section1, Section2, Section3, Section4,
                                   Section5, Section6, Section7, Section8};

// A section on its own: a failed write drops only the rest of this section.
void Write(std::int32_t unit, int section) {
    Writer out{unit};
    kSections[section](out);
}

}  // namespace

void DSDUMP(std::int32_t& iduni, std::int32_t& isect) {
    DsState& S = DsMem();
    // The sign of iduni decides who owns the unit: a positive one is opened and closed here, a
    // negative one must already be open and is left open.
    const std::int32_t unit = iduni > 0 ? iduni : -iduni;
    if (iduni > 0) {
        int iostat = 0;
        FILOPN(unit, "", "dsdump", ".dmp", "NEW", "FORMATTED", iostat);
        if (iostat != 0) {
            // If the file cannot be opened, the unit is released and nothing is dumped.
            FILCLS(unit, iostat);
            return;
        }
    }
    if (isect <= 0) {
        Write(unit, 1);
        const std::int32_t current = S.CCDIR();
        std::int32_t dumped = 0;
        // The loop ends as soon as NODIR used slots have been dumped, without looking at the slots
        // after them.
        for (std::int32_t d = 1; d <= S.MCDIR() && dumped < S.NODIR(); ++d) {
            if (S.IDDIR(d) == 0) continue;
            // The selection must come before the sections, which all read the current directory.
            DSISEL(d);
            // The deleted-area list, section 7, is left out of the full dump and must be asked for
            // by number.
            for (int section : {2, 3, 4, 5, 6, 8}) Write(unit, section);
            ++dumped;
        }
        DSISEL(current);
    } else if (isect == 1 || (isect <= 8 && S.CCDIR() > 0)) {
        Write(unit, isect);
    }
    if (iduni > 0) {
        int iostat = 0;
        FILCLS(unit, iostat);
    }
}

}  // namespace quillane
