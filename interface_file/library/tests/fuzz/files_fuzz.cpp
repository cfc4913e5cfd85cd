// Fuzz harness: an interface file from outside. The first byte chooses its kind, the rest is the
// file: 0 a direct-access file opened "READ" (3: "OLD") through the storage layer, whose results
// sets and data groups are then read in every way the records layer offers; 1 a formatted and 2
// an unformatted sequential file, whose records are read one by one (declarations, counted and
// text records, control records) and copied into a scratch direct-access file, then read back.
// A file opened "READ" must come out unchanged.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "interface_file/library/library.h"
#include "interface_file/library/tests/library_start.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"

using namespace quillane;

namespace {

// The recio unit for the sequential file, apart from unit 1 on which the scratch copy and the
// direct-access seed are opened. Its negative goes to OBCDIR once the last record has been dealt
// with.
constexpr int kSeqUnit = 20;
// The seeds write no NOSUCH group, so reading them also takes the path for a name that isn't
// there.
const char* const kGroups[] = {"WTAB2", "WRECA", "WGLOBDEF", "IDENT", "TEXT", "WMOTION2",
                               "W2EXFSUM", "WDRIFT", "IEND", "NOSUCH"};

// Must run before each input or seed, since it resets every layer and so keeps state from an
// earlier one out.
void Library() { ombrix_testing::StartLibrary(fuzz::Scratch(), 40000, 256); }

// Every way of reading a data group of the current input file.
void ReadGroups() {
    std::vector<float> a(512);
    for (const char* g : kGroups) {
        std::int32_t nrecs = 0, ndim[3] = {0, 0, 0}, nref = 0, st = 0;
        GNRC73(g, nrecs, ndim, nref, st);
        // The dimensions come from the input, so they are held to 0 to 6 before they steer the
        // loops. The first reference also runs one past its limit and both start at 0, so
        // references outside the table are asked for too. With dimensions 2 and 3, i and j each
        // run from 0 to 3, giving 16 reads; the most possible is 8 times 7, or 56.
        const std::int32_t n1 = std::clamp(ndim[0], 0, 6), n2 = std::clamp(ndim[1], 0, 6);
        for (std::int32_t i = 0; i <= n1 + 1; ++i)
            for (std::int32_t j = 0; j <= std::max(n2, 1); ++j) {
                const std::int32_t iref[3] = {i, j, 1};
                std::int32_t nd = 0;
                // The status isn't looked at, because a refused reference is an acceptable answer
                // here. The clamp keeps the reference count within the three entries of iref.
                GRES73(g, nd, iref, std::clamp(nref, 1, 3), a.data(), 512, st);
            }
        std::vector<std::string> texta(1, std::string(72, ' ')), textb(4, std::string(72, ' '));
        std::int32_t na = 0, nb = 0;
        const std::int32_t iref[3] = {1, 1, 1};
        GTXT73(g, iref, 1, texta, na, 4, textb, nb, st);
        for (std::int32_t order : {1, 2}) {
            OBRWND(g, order, st);
            std::string name(g);
            name.resize(8, ' ');
            // The cap ends the reading even if the input makes the records seem endless. Any
            // status but 0 ends it sooner.
            for (int k = 0; k < 64; ++k) {
                // Both are set anew for each read, so nothing left by the previous call carries
                // over.
                std::int32_t nw = 0, nd = 512;
                GREC73(name, nw, a.data(), nd, st);
                if (st != 0) break;
            }
        }
        std::vector<float> piece(16);
        std::int32_t nrec = 0, maxrec = 16;
        GREM73(g, nrec, iref, 1, 2, piece.data(), maxrec, st);
    }
}

void DirectAccess(std::string_view bytes, bool read_only) {
    const std::string path = fuzz::WriteScratch("in.kin", bytes);
    std::string status = read_only ? "READ" : "OLD";
    OPEN73(2, fuzz::Scratch().string() + "/", "in", ".kin", status);
    // The string went in as READ or OLD, so only OPEN73 can have made it RESULTS. For other files
    // the groups aren't read, and just opening and closing are tried.
    if (status == "RESULTS") {
        for (std::int32_t want : {0, 1, 3}) {
            std::int32_t iref = want, st = 0;
            CSEL73(iref, st);
            ReadGroups();
        }
    }
    std::int32_t st = 0;
    // Closing comes before the file is read again, so that a write held back until the close would
    // show in the comparison.
    CLOS73(0, st);
    recio::reset();
    const std::string after = fuzz::ReadFile(path);
    if (read_only && after != bytes) {
        // Stops at the first differing byte, or at the shorter length if one content begins the
        // other: ABCD against ABXD gives 2, and ABCD against ABCDE gives 4.
        std::size_t at = 0;
        while (at < after.size() && at < bytes.size() && after[at] == bytes[at]) ++at;
        std::fprintf(stderr, "%zu bytes before, %zu after, first change at byte %zu\n", bytes.size(),
                     after.size(), at);
        fuzz::Finding("a file opened to be read was changed", 0);
    }
}

void Sequential(std::string_view bytes, bool formatted) {
    const std::string path = fuzz::WriteScratch(formatted ? "in.kif" : "in.kiu", bytes);
    std::string status = "SCRATCH";
    // The scratch file is opened first and closed at the end whether or not the sequential file
    // opens.
    OPEN73(1, fuzz::Scratch().string() + "/", "copy", ".kin", status);
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    o.action = "READ";
    o.form = formatted ? "FORMATTED" : "UNFORMATTED";
    if (recio::open(kSeqUnit, o) == 0) {
        const char* mode = formatted ? "FORMATTED" : "UNFORMATTED";
        std::int32_t in = kSeqUnit, none = 0, st = 0;
        OBCDIR(in, mode, none, "DEFAULT", 0, st);
        std::int32_t out = 1;
        // Set back so that the second call passes 0 for the input side, whatever the first call
        // left in the variable.
        none = 0;
        OBCDIR(none, "DEFAULT", out, "OMBRIX", 0, st);
        std::vector<float> a(4096);
        std::string name(8, ' ');
        for (int k = 0; k < 256; ++k) {
            std::int32_t nw = 0, ndim = 4096;
            GREC73(name, nw, a.data(), ndim, st);
            // A negative status or 7301 ends the loop. Any other status but 0 only skips the
            // copying of that record, and reading goes on with the next.
            if (st < 0 || st == 7301) break;
            std::int32_t ps = 0;
            // The count is cut to the buffer, so a record reported as 5000 words is copied as
            // 4096. The write has its own status, so a failed write doesn't end the reading.
            if (st == 0 && nw > 0) PRES73(name, std::min(nw, ndim), a.data(), ndim, ps);
        }
        // Input and output both move to the scratch file, so ReadGroups reads back the copy and
        // not the sequential file.
        std::int32_t kin = 1;
        OBCDIR(kin, "OMBRIX", kin, "OMBRIX", 0, st);
        ReadGroups();
        std::int32_t f = -kSeqUnit;
        OBCDIR(f, mode, f, mode, 0, st);
    }
    std::int32_t st = 0;
    CLOS73(0, st);
    recio::reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("ombrix_files");
    if (size < 1) return 0;
    try {
        Library();
        const std::string_view bytes = fuzz::Text(data + 1, size - 1);
        // The remainder gives every byte value a kind: 7, for instance, gives 3 and opens the file
        // as OLD.
        switch (data[0] % 4) {
            case 0: DirectAccess(bytes, true); break;
            case 1: Sequential(bytes, true); break;
            case 2: Sequential(bytes, false); break;
            default: DirectAccess(bytes, false); break;
        }
    } catch (const fuzz::Stopped& s) {
        fuzz::Finding("the interface-file library stopped the program", s.code);
    }
    // A stop leaves DirectAccess or Sequential before their own closing steps, so the state is
    // also cleared here, on both paths.
    DhsResetForTests();
    recio::reset();
    return 0;
}

namespace {

// The vector is the whole record: its size serves as both the word count and the dimension.
std::int32_t Put(std::string_view name, std::vector<float> a) {
    std::int32_t ndim = static_cast<std::int32_t>(a.size()), st = -1;
    PRES73(name, ndim, a.data(), ndim, st);
    return st;
}
std::int32_t Declare(std::string_view name, std::int32_t code, std::int32_t i1, std::int32_t i2 = 0) {
    const std::int32_t itab[3] = {i1, i2, 0};
    std::int32_t st = 0;
    PTAB73(name, itab, code, st);
    return st;
}
// The records every seed holds: a two-reference and a one-reference table, a global record, an
// uncounted record, a text record and (on a sequential file) the end.
void PutRecords(bool sequential) {
    Declare("WMOTION2", 2, 2, 3);
    // Fills all of the declared 2 by 3 table, six records of six words, each starting with its own
    // length and two references. For i = 2 and j = 3 the record is 6, 2, 3, 1, -3.75, 1e-7.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) Put("WMOTION2", {6, float(i), float(j), 0.5f * i, -1.25f * j, 1e-7f});
    Declare("WRECA", 1, 5);
    Put("WRECA", {4, 2, 7, 8});
    Put("WRECA", {4, 4, -1, 0.25f});
    Put("WGLOBDEF", {5, 1, 2.5f, -3, 0.125f});
    Put("IDENT", {7, 1, 2, 3, 4, 5, 6});
    // Five leading words and 72 characters at four to a word need 5 + 18 = 23 words, so the text
    // fits in the 24.
    std::vector<float> text(24);
    text[0] = 24, text[1] = 1, text[2] = 0, text[3] = 1, text[4] = 72;
    std::string line = "A results file";
    std::int64_t n = 0, m = 0;
    TXTPAK(line, n, reinterpret_cast<std::int32_t*>(text.data() + 5), m, 1);
    Put("TEXT", text);
    if (sequential) Put("IEND", {1, 0});
}

}  // namespace

// Seeds made by the library's own writers (formatted and unformatted sequential files, and a
// direct-access file written in a session), and a direct-access file holding a results set.
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    fuzz::Start("ombrix_files");
    const std::string base(dir);
    for (bool formatted : {true, false}) {
        Library();
        recio::OpenOptions o;
        o.file = (fuzz::Scratch() / "seed.seq").string();
        o.status = "REPLACE";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        recio::open(kSeqUnit, o);
        std::int32_t out = kSeqUnit, none = 0, st = 0;
        OBCDIR(none, "DEFAULT", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, st);
        Put("IRECSIZE", {2, 5});
        PutRecords(true);
        std::int32_t f = -kSeqUnit;
        OBCDIR(f, o.form, f, o.form, 0, st);
        recio::close(kSeqUnit);
        CLOS73(0, st);
        // The leading byte is the kind that LLVMFuzzerTestOneInput takes off again, so it must
        // agree with the form the file was written in. The file is read only after the unit has
        // been closed.
        fuzz::WriteFile(base + (formatted ? "/written.kif" : "/written.kiu"),
                        std::string(1, formatted ? '\1' : '\2') + fuzz::ReadFile(o.file));
    }
    {
        Library();
        // The file is opened as NEW below, so one left by an earlier run has to go first.
        std::filesystem::remove(fuzz::Scratch() / "seed.kin");
        std::string status = "NEW";
        OPEN73(1, fuzz::Scratch().string() + "/", "seed", ".kin", status);
        std::int32_t one = 1, st = 0;
        OBCDIR(one, "OMBRIX", one, "OMBRIX", 0, st);
        PutRecords(false);
        CLOS73(0, st);
        recio::reset();
        fuzz::WriteFile(base + "/written.kin", std::string(1, '\0') + fuzz::ReadFile(fuzz::Scratch() / "seed.kin"));
    }
    {
        // A results set: the header, the pointer table and one two-reference table of one record.
        std::vector<std::int32_t> u(2048, 0);
        // Units count from 1, so at(1) is the first word of the vector.
        auto at = [&](int unit) -> std::int32_t& { return u[static_cast<std::size_t>(unit - 1)]; };
        // Fills three words: the tag 2051, then the name padded with blanks to eight characters. A
        // name at unit 7 thus takes 7 to 9 and its values start at 10. The text must not be longer
        // than eight characters.
        auto name = [&](int unit, const char* text) {
            at(unit) = 2051;
            char b[8];
            std::memset(b, ' ', 8);
            std::memcpy(b, text, std::strlen(text));
            std::memcpy(&at(unit + 1), b, 8);
        };
        name(1, "OMBRIX"), at(4) = 3, at(5) = 2048, at(6) = 1;
        // The units form a chain that must stay in step if anything is moved: unit 12 holds 100,
        // where PTAB starts; 108 holds 200, where WTAB2 starts; 205 holds 300, and 301 just after
        // it holds 400, where the record lies.
        name(7, "RESULTS"), at(10) = 3, at(11) = 3, at(12) = 100;
        name(13, "IEND"), at(16) = 5;
        name(100, "PTAB"), at(103) = 4, at(106) = 1, at(108) = 200;
        name(200, "WTAB2"), at(203) = 5, at(204) = 2, at(205) = 300, at(206) = 200003, at(207) = 200003;
        at(301) = 400;
        const float record[4] = {4, 1, 1, 42};
        std::memcpy(&at(400), record, sizeof record);
        std::string bytes(1, '\0');
        bytes.append(reinterpret_cast<const char*>(u.data()), u.size() * 4);
        fuzz::WriteFile(base + "/results.kin", bytes);
    }
    DhsResetForTests();
    recio::reset();
}
