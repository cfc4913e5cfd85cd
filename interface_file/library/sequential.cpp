// interface_file/library/sequential.cpp: records of the sequential interface files: the
// formatted kind (one line a record line: an 8-character name, then four 16- or 24-character
// exponent fields) and the unformatted kind (length-marked records of 8 characters and four
// single- or double-precision values). Writing and reading whole records (the sequential
// branches of PRES73 and GREC73), record pieces (PREM73, GREM73) and declaration records.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "interface_file/library/libint.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {
namespace oblib {

namespace {

// A pointer table declared or grown by what a sequential file says may hold 64 slots per byte
// of that file (at least kFileFloor): the file cannot fill a larger one, and the table is
// zero-filled on the direct-access file whenever it is made or grown, so a few damaged bytes
// must not claim gigabytes of scratch space. Without such a file the program's own writers
// declare up to kDeclarationFloor slots.
constexpr i64 kDeclarationFloor = 4194304;
// The floor governs files below 1024 bytes, where 64 slots per byte come to less than 65536. A
// 100-byte file would earn 6400 slots but is still allowed 65536, so a short file can declare a
// modest table.
constexpr i64 kFileFloor = 65536;
constexpr i64 kDeclarationPerByte = 64;

// A slot with any other mode is handled as unformatted by the branches below, so callers must have
// picked out the sequential slots beforehand.
bool Kif(const Slot& s) { return s.mode == "FORMATTED"; }
int Unit(const Slot& s) { return static_cast<int>(s.file); }
// The width word can come straight from file data, so everything but 24 falls back to 16. Field
// offsets and record lengths are computed from this result and therefore have just two forms.
int Width(const Slot& s) { return s.width == 24 ? 24 : 16; }
bool IsFormat(std::string_view name) { return name.substr(0, 6) == "FORMAT"; }

// One value in a Fortran 1PEw.d field (w 16 or 24): one digit before the point.
void PutE(std::string& line, double v, int w) {
    char b[48];
    // The decimals leave room for sign, point and exponent: 1.5 becomes "1.50000000E+00", 14
    // characters in a field of 16, and with 16 decimals it takes 22 characters of 24.
    const int d = w == 24 ? 16 : 8;
    std::snprintf(b, sizeof b, "%.*E", d, v);
    std::string t = b;
    const std::size_t e = t.find('E');
    // The mark is measured from the E to the end: "E+00" has 4 characters and stays, "E+100" has 5
    // and loses its letter. GetField puts the letter back on reading.
    if (e != std::string::npos && t.size() - e > 4) t.erase(e, 1);  // a three-digit exponent: "+100"
    // Filling an oversized field with stars keeps the columns after it in place, and it keeps the
    // unsigned subtraction on the next line from wrapping round.
    if (static_cast<int>(t.size()) > w) t.assign(static_cast<std::size_t>(w), '*');
    line.append(static_cast<std::size_t>(w) - t.size(), ' ');
    line += t;
}

// Writes a 16-column field with two decimals, the form SeqWrite uses for IEND and FORMAT lines. A
// longer number turns into 16 stars so that the line keeps its columns.
void PutF(std::string& line, double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%16.2f", v);
    std::string t = b;
    if (t.size() > 16) t.assign(16, '*');
    line += t;
}

// A plain decimal number (an optional sign, digits and point, an exponent with its letter E)
// from first to last, through from_chars, which rounds as strtod does and is several times
// faster. False, v untouched, for anything else, or a value out of range: strtod reads those.
bool Decimal(const char* first, const char* last, double& v) {
    const char* digits = first < last && (*first == '+' || *first == '-') ? first + 1 : first;
    // Requiring a digit or a point here keeps out the words "inf" and "nan", which from_chars
    // would accept, and also a doubled sign such as "+-5" once the plus has been skipped.
    if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return false;
    if (*first == '+') ++first;  // from_chars takes a minus sign only
    double d = 0;
    const auto [at, ec] = std::from_chars(first, last, d);
    // The number must use up the whole range. A partial match such as "12x" is refused, and v is
    // assigned only after both tests have passed.
    if (ec != std::errc() || at != last) return false;
    v = d;
    return true;
}

// A value field read at its face value; an all-blank field is 0. False for a field that is no
// number.
bool GetField(std::string_view f, double& v) {
    // The usual field, a number between blanks with its exponent's letter E (if any) and no
    // blank inside, is read where it stands; any other goes through the copy below.
    std::size_t from = 0, to = f.size();
    while (from < to && f[from] == ' ') ++from;
    while (to > from && f[to - 1] == ' ') --to;
    bool plain = from < to;
    for (std::size_t k = from; k < to && plain; ++k) {
        const char c = f[k];
        // A sign counts as plain only in front or directly after the exponent letter. "1.0-100"
        // and "1.0D+05" therefore fail this test and take the slower route, which rewrites them.
        plain = (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' ||
                ((c == '+' || c == '-') && (k == from || f[k - 1] == 'E' || f[k - 1] == 'e'));
    }
    if (plain && Decimal(f.data() + from, f.data() + to, v)) return true;
    char b[64];
    std::size_t n = 0;
    for (char c : f) {
        if (c == ' ') continue;
        // The copy holds at most 63 characters and its terminator. A field with more non-blank
        // characters than that is reported as no number instead of being cut.
        if (n + 1 >= sizeof b) return false;
        // Blanks are dropped wherever they stand, so "1 2" reads as 12, and a Fortran
        // double-precision D becomes the E that both converters below understand.
        b[n++] = (c == 'D' || c == 'd') ? 'E' : c;
    }
    if (n == 0) {
        v = 0;
        return true;
    }
    b[n] = '\0';
    // A Fortran exponent may come without its letter: "1.0-100".
    for (std::size_t k = 1; k < n; ++k)
        if ((b[k] == '+' || b[k] == '-') && b[k - 1] != 'E' && b[k - 1] != 'e' && n + 1 < sizeof b) {
            // The tail moves up one place together with its terminator, which is why the length is
            // n - k + 1. "1.0-100" has n = 7 and k = 3, so 5 bytes move and the text becomes
            // "1.0E-100". The search starts at 1 so that a leading sign is not taken for an
            // exponent.
            std::memmove(b + k + 1, b + k, n - k + 1);
            b[k] = 'E';
            ++n;
            break;
        }
    if (Decimal(b, b + n, v)) return true;
    char* end = nullptr;
    // Reached for values out of range and for spellings Decimal turns down. An overflowing number
    // comes back from strtod as an infinity and is still accepted, because the test is only
    // whether all the text was used.
    v = std::strtod(b, &end);
    return end == b + n;
}

// A named record met while reading continuation records ends them: it is kept as the
// look-ahead for the next read.
void KeepLookAhead(Slot& s, const std::string& name, const double* values) {
    s.look_name = N8(name);
    // Both precisions are kept because SeqRead picks one when it takes the record up again: the
    // double when the slot's width is 24, otherwise the float.
    for (int k = 0; k < 4; ++k) s.look[k] = static_cast<float>(values[k]), s.look_d[k] = values[k];
}

// Reads one text record: a line of a formatted file, or the bytes of an unformatted record.
// 0, -1 end of file, or an I/O status.
int ReadTextRecord(Slot& s, bool kif, std::string& line) {
    if (kif) return recio::read_line(Unit(s), line);
    std::vector<std::byte> rec;
    const int r = recio::read_record(Unit(s), rec);
    // The bytes are copied before the status is known, so a caller has to test the returned status
    // before it uses the text.
    line.assign(reinterpret_cast<const char*>(rec.data()), rec.size());
    return r;
}

// Reads the values of a line from column 9 on (COUNT fields of width W). 0, -1 end of file, or
// an I/O status.
int ReadValueLine(Slot& s, std::string& name, double* v, int count, int w) {
    // The buffer is shared by all calls, so two threads must not be in here at once. The name is
    // copied out of it, and the field views do not outlive the loop.
    static std::string line;  // kept: a file's lines are read one after another
    const int r = recio::read_line(Unit(s), line);
    if (r != 0) return r;
    name = line.substr(0, std::min<std::size_t>(8, line.size()));
    // A line shorter than 8 characters still gives a full 8-character name, the form that
    // look_name and the data group names are kept in.
    name.resize(8, ' ');
    for (int k = 0; k < count; ++k) {
        const std::size_t at = 8 + static_cast<std::size_t>(k * w);
        // Fields past the end of a short line are empty and so read as 0. A 40-character line with
        // 16-column fields has values at 8 and 24, while the fields at 40 and 56 give zeros.
        std::string_view f = at < line.size() ? std::string_view(line).substr(at, static_cast<std::size_t>(w))
                                              : std::string_view();
        if (!GetField(f, v[k])) return recio::kInputConversionError;
    }
    return 0;
}

// Reads one unformatted record of 8 characters and four values (double precision when DBL).
int ReadNamedRecord(Slot& s, std::string& name, double* v, bool dbl) {
    unsigned char b[40] = {};
    // The name takes 8 bytes and the four values 4 or 8 bytes each, giving 24 or 40. The buffer is
    // sized for the larger case.
    const std::size_t want = dbl ? 40 : 24;
    std::size_t length = 0;
    const int r = recio::read_record_into(Unit(s), b, want, length);
    if (r != 0) return r;
    // A short record is refused before anything is decoded, so name and v keep their old contents
    // on this error.
    if (length < want) return recio::kSegmentedRecordError;
    name.assign(reinterpret_cast<const char*>(b), 8);
    for (int k = 0; k < 4; ++k) {
        if (dbl) {
            std::memcpy(&v[k], b + 8 + 8 * k, 8);
        } else {
            float f;
            std::memcpy(&f, b + 8 + 4 * k, 4);
            v[k] = f;
        }
    }
    return 0;
}

// Reads one unformatted record of N values (double precision when DBL) into A.
int ReadValues(Slot& s, float* a, i64 n, bool dbl) {
    // N must not be negative, since it is converted to an unsigned size. The callers pass counts
    // they have already found to be positive.
    std::vector<unsigned char> b(static_cast<std::size_t>(n) * (dbl ? 8 : 4));
    std::size_t length = 0;
    const int r = recio::read_record_into(Unit(s), b.data(), b.size(), length);
    if (r != 0) return r;
    if (length < b.size()) return recio::kSegmentedRecordError;
    for (i64 k = 0; k < n; ++k) {
        if (dbl) {
            double d;
            std::memcpy(&d, b.data() + 8 * k, 8);
            // The working array is single precision, so double values from the file are narrowed
            // here.
            a[k] = static_cast<float>(d);
        } else {
            std::memcpy(&a[k], b.data() + 4 * k, 4);
        }
    }
    return 0;
}

// Writes the counterpart of ReadNamedRecord. Places from n on are filled with zeros and v is not
// read there, so a last group of two values still makes a full 24- or 40-byte record, which the
// reader insists on.
int WriteNamed(Slot& s, std::string_view name, const float* v, int n, bool dbl) {
    unsigned char b[40] = {};
    std::memcpy(b, N8(name).data(), 8);
    for (int k = 0; k < 4; ++k) {
        const float f = k < n ? v[k] : 0.0f;
        if (dbl) {
            const double d = f;
            std::memcpy(b + 8 + 8 * k, &d, 8);
        } else {
            std::memcpy(b + 8 + 4 * k, &f, 4);
        }
    }
    return recio::write_record(Unit(s), b, dbl ? 40 : 24);
}

// Puts all N values in one record without a name, to be read back by ReadValues with the same N
// and precision. Doubles are made in a temporary copy, because the caller's array holds floats.
int WriteValues(Slot& s, const float* v, i64 n, bool dbl) {
    if (!dbl) return recio::write_record(Unit(s), v, static_cast<std::size_t>(n) * 4);
    std::vector<double> d(v, v + n);
    return recio::write_record(Unit(s), d.data(), d.size() * 8);
}

// A formatted line: the name (or 8 blanks) and up to four values of width W.
int WriteLine(Slot& s, std::string_view name, const float* v, int n, int w) {
    // The blank name is what marks a continuation line: the uncounted read loops go on until they
    // meet a name that is not blank.
    std::string line = name.empty() ? std::string(8, ' ') : N8(name);
    for (int k = 0; k < n; ++k) PutE(line, v[k], w);
    return recio::write_line(Unit(s), line);
}

// Continuation lines (formatted) or grouped records (unformatted) of N values, four a line.
int WriteGroups(Slot& s, const float* v, i64 n, int w, bool dbl_kiu) {
    for (i64 k = 0; k < n; k += 4) {
        // Six values make groups of 4 and 2. The formatted second line simply ends after two
        // fields, while the unformatted record is padded with zeros. The width matters only to the
        // former and dbl_kiu only to the latter.
        const int c = static_cast<int>(std::min<i64>(4, n - k));
        const int r = Kif(s) ? WriteLine(s, "", v + k, c, w) : WriteNamed(s, "", v + k, c, dbl_kiu);
        if (r != 0) return r;
    }
    return 0;
}

// Reads N values into A from continuation lines (formatted, width W) or one record (unformatted).
// Returns the number read; R receives the I/O status (-1 at the end of the file).
i64 ReadGroups(Slot& s, float* a, i64 n, int w, int& r) {
    r = 0;
    i64 got = 0;
    while (got < n) {
        std::string name;
        double v[4] = {};
        r = ReadValueLine(s, name, v, 4, w);
        if (r != 0) return got;
        // Surplus fields of the last line are dropped: n = 6 takes two lines and stores 4 + 2
        // values. When a read fails, the count covers the lines completed before it, and the
        // callers use it as the delivered length at the end of the file.
        for (int k = 0; k < 4 && got < n; ++k) a[got++] = static_cast<float>(v[k]);
    }
    return got;
}

// Turns an I/O status into the message and the status code for the kind of file. It does not call
// ErrorReturn; the callers do that with the name of their own routine.
void ReadFailure(Slot& s, int r, std::int32_t& status) {
    if (Kif(s)) {
        status = -7326;
        P("     Error reading formatted results file.");
        P("     Status" + I(r, 6) + " Unit" + I(s.file, 4));
    } else {
        status = -7327;
        P("     Error reading unformatted results file.");
        P("     Status" + I(r, 8) + " Unit" + I(s.file, 4) + " Record length" + I(s.recsize, 8));
    }
    std::string text = std::string(recio::iostat_text(r));
    text.resize(72, ' ');
    P("     " + text);
}

// Tells whether the write failed. A zero result leaves status untouched, so a 7304 set earlier for
// a shortened record survives a successful write.
bool WriteFailure(Slot& s, int r, std::int32_t& status) {
    if (r == 0) return false;
    status = Kif(s) ? -7316 : -7317;
    P(Kif(s) ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
    P("     Status" + I(r, 6));
    return true;
}

// Packs TEXT as a packed text item at A(p); returns its word count.
i64 Pack(std::string text, float* a) {
    i64 n = 0, m = 0;
    std::int32_t w[24] = {};
    TXTPAK(text, n, w, m, 1);
    // The packed words are copied bit for bit, since a numeric conversion to float would destroy
    // the text. Nothing here checks the room at A; the callers reserve it beforehand.
    std::memcpy(a, w, static_cast<std::size_t>(m) * 4);
    return m;
}

// The item at A (of at most AVAIL words) unpacked into LENGTH characters; 0 words when the item
// does not fit.
i64 Unpack(const float* a, i64 avail, std::string& text, std::size_t length) {
    std::int32_t w[34] = {};
    if (avail < 1) return 0;
    std::memcpy(w, a, 4);
    // The low part of the first word is the item's length in words, its own included. It is
    // checked against the local buffer and the words available before the rest is copied, and a
    // result of 0 tells the writing loops to stop.
    const i64 m = w[0] % 256;
    if (m < 1 || m > 33 || m > avail) return 0;
    std::memcpy(w, a, static_cast<std::size_t>(m) * 4);
    text.assign(length, ' ');
    i64 n = 0, mm = 0;
    TXTPAK(text, n, w, mm, 2);
    return m;
}

// The sizes of a declaration read from file UNIT are refused when one is below 1 or their
// product is beyond what the file could ever fill.
bool DeclarationRefused(Slot& s, const std::string& name, i64 nref, const i32* itab) {
    const i64 bound = SlotBound(&s);
    i64 product = 1;
    // A declaration read from a file holds at most three reference values (itab[3]); a code
    // asking for more is refused before any of them is read.
    bool bad = nref > 3;
    // A count of 0 is checked as if it were 1. The product is held at one above the bound: with a
    // bound of 65536, sizes 300 and 300 give 90000, held at 65537 and refused, while 200 and 200
    // give 40000 and pass.
    for (i64 k = 0; k < std::min<i64>(std::max<i64>(nref, 1), 3); ++k) {
        if (itab[k] < 1) bad = true;
        else product = std::min<i64>(product * itab[k], bound + 1);
    }
    if (product > bound) bad = true;
    if (bad) {
        P("     Maximum reference value exceeded. IDGR: " + name + " ITAB:" + I(itab[0], 10) + I(itab[1], 10) +
          I(itab[2], 10) + " LIMIT:" + I(bound, 12));
    }
    return bad;
}

}  // namespace

// Gives the largest number of slots a declaration may claim, from the present size of the
// sequential file: 10000 bytes allow 640000. A null slot, another mode, or a file whose name or
// size cannot be found gets the fixed declaration limit.
i64 SlotBound(const Slot* s) {
    recio::Inquiry q;
    if (s && (s->mode == "FORMATTED" || s->mode == "UNFORMATTED") &&
        recio::inquire_unit(Unit(*s), q) == 0 && !q.name.empty()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(q.name, ec);
        if (!ec) return std::max(kFileFloor, kDeclarationPerByte * static_cast<i64>(size));
    }
    return kDeclarationFloor;
}

// Writes the record that announces a data group and its reference sizes. In the two forms for
// codes from 0 up, the first word is minus the number of words, which is how SeqRead tells a
// declaration from data. Four words go with the name and the rest follow on a second line or
// record. The array of 8 words limits how large nref may be.
void WriteDeclaration(Slot& s, std::string_view idgr, const i32* itab, i32 ntab, i64 nref) {
    float a[8] = {};
    int nv = 4;
    const i64 prec = ntab / 100;
    if (ntab < 0) {
        const i64 r = ntab % 10;
        a[0] = static_cast<float>(-r - 1);
        a[1] = static_cast<float>(itab[0]);
    } else if (prec <= 1) {
        // Here the hundreds digit of the code is dropped. Code 13 with three sizes gives nv = 5
        // and the words -5, 13 and the sizes, the third size going to the continuation. Fewer than
        // two sizes still make four words, the spare ones zero.
        nv = static_cast<int>(std::max<i64>(nref + 2, 4));
        a[0] = static_cast<float>(-nv);
        a[1] = static_cast<float>(ntab % 100);
        a[2] = static_cast<float>(itab[0]);
        for (i64 k = 1; k < nref; ++k) a[2 + k] = static_cast<float>(itab[k]);
    } else {
        // The code goes out whole and one more word follows the sizes. Code 212 with two sizes
        // gives nv = 5: -5, 212, the two sizes and 24.16.
        nv = static_cast<int>(std::max<i64>(nref + 3, 4));
        a[0] = static_cast<float>(-nv);
        a[1] = static_cast<float>(ntab);
        a[2] = static_cast<float>(itab[0]);
        for (i64 k = 1; k < nref; ++k) a[2 + k] = static_cast<float>(itab[k]);
        if (prec == 2) a[nref + 2] = 24.16f;
    }
    const std::string name = N8(idgr);
    if (Kif(s)) {
        WriteLine(s, name, a, 4, 16);
        if (nv > 4) WriteLine(s, "", a + 4, nv - 4, 16);
    } else {
        WriteNamed(s, name, a, 4, false);
        // The extra words form one nameless single-precision record, matching the ReadValues call
        // in SeqRead's declaration branch.
        if (nv > 4) WriteValues(s, a + 4, nv - 4, false);
    }
    // Double precision is announced to the reader by a FORMAT24 record after the declaration. The
    // slot's width changes only once that record is out, because the announcement itself must
    // still be in the old width.
    if (ntab >= 0 && prec == 2) {
        const float f24[4] = {2.0f, 24.16f, 0.0f, 0.0f};
        if (Kif(s)) {
            // A8, 4(8X, F8.2) over the two values: the line ends after 24.16.
            std::string line = "FORMAT24";
            for (int k = 0; k < 2; ++k) {
                char b[24];
                std::snprintf(b, sizeof b, "        %8.2f", static_cast<double>(f24[k]));
                line += b;
            }
            recio::write_line(Unit(s), line);
        } else {
            WriteNamed(s, "FORMAT24", f24, 4, s.width == 24);
        }
        s.width = 24;
    }
}

// Writes a data group whose layout depends on what FDGR73 reports for its name: counted values,
// one of two text layouts, or uncounted values. When the array holds less than the full record,
// whole units are written, status becomes 7304 and ndim is lowered to the words used, after which
// SeqPutPiece can carry on.
void SeqWrite(Slot& s, std::string_view idgr, i32 nw, float* a, i32& ndim, i32& status) {
    const std::string name = N8(idgr);
    const std::string tname = Trim(name);
    s.name_word = name;
    const bool kif = Kif(s);
    const int w = Width(s);
    const bool dbl = !kif && w == 24;
    i64 irec = 0, nref = 0, length = Rnd(a[0]);
    if (!kif && tname == "IRECSIZE") {
        // The block length is remembered as the IRECSIZE record passes through, and counted
        // records written after it are cut into blocks of that size. The IRECSIZE record itself
        // has no more than its four values affected.
        s.recsize = Rnd(a[1]);
    } else if (!kif && (tname == "IEND" || IsFormat(tname))) {
        length = 4;
    } else {
        std::int32_t ind = 0, r = 0, c = 0, st = 0;
        FDGR73(name, ind, r, c, st);
        nref = r;
        irec = c;
    }
    auto fail = [&](int r) {
        if (WriteFailure(s, r, status)) {
            P(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(status, 6) + I(Err(), 6));
            return true;
        }
        return false;
    };
    int r = 0;
    if (irec == 0 || irec == 1) {
        if (kif) {
            i64 n = std::min(nw, ndim);
            if (length > ndim) {
                // Only whole lines are written, so that the next piece begins on a new line. With
                // a length of 10 in the record, nw = 10 and ndim = 7, n drops from 7 to 4 and ndim
                // returns 4.
                n = n / 4 * 4;
                status = 7304;
                ndim = static_cast<i32>(n);
            }
            if (n > 4) {
                r = WriteLine(s, name, a, 4, 16);
                if (r == 0) r = WriteGroups(s, a + 4, n - 4, 16, false);
            } else if (tname == "IEND" || IsFormat(tname)) {
                std::string line = name;
                for (i64 k = 0; k < n; ++k) PutF(line, a[k]);
                r = recio::write_line(Unit(s), line);
            } else {
                r = WriteLine(s, name, a, static_cast<int>(std::max<i64>(n, 0)), w);
            }
        } else {
            r = WriteNamed(s, name, a, static_cast<int>(std::min<i64>(4, std::max<i32>(nw, 0))), dbl);
            const i64 total = std::min<i64>(ndim, length);
            for (i64 p = 5; r == 0 && p <= total;) {
                // After the first four values the rest goes out in nameless records. For a total
                // of 14 and a block length of 8 these hold 8 and 2 values; without a block length
                // they are groups of 4, 4 and 2, the last one padded.
                const i64 c = s.recsize >= 1 ? std::min(s.recsize, total - p + 1) : std::min<i64>(4, total - p + 1);
                r = s.recsize >= 1 ? WriteValues(s, a + p - 1, c, dbl) : WriteNamed(s, "", a + p - 1, static_cast<int>(c), false);
                p += c;
            }
            // The new width takes effect only after the FORMAT record has been written, since that
            // record must still be readable with the old one.
            if (r == 0 && IsFormat(tname)) s.width = Rnd(a[1]);
        }
        fail(r);
        return;
    }
    if (irec == 4 && nref == 0) {
        // The length word a[0] is left out, and the four head values after it go with the name.
        // a[3] is the number of text lines, and the packed items start at word 6.
        r = kif ? WriteLine(s, name, a + 1, 4, 16) : WriteNamed(s, name, a + 1, 4, false);
        const i64 lines = Rnd(a[3]);
        i64 p = 6;
        for (i64 i = 1; i <= lines && r == 0; ++i) {
            std::string text;
            const i64 m = Unpack(a + p - 1, ndim - p + 1, text, 72);
            if (m == 0) break;
            r = kif ? recio::write_line(Unit(s), text) : recio::write_record(Unit(s), text.data(), 72);
            p += m;
            // The next item is taken to be as long as this one. With ndim = 50 and items of 19
            // words, two lines bring p to 44; the third would end at 62, so ndim becomes 43 and
            // text_next is 3. SeqPutPiece resumes from there.
            if (i < lines && p + m - 1 > ndim) {
                ndim = static_cast<i32>(p - 1);
                status = 7304;
                s.text_next = i + 1, s.text_last = lines;
                break;
            }
        }
        fail(r);
        return;
    }
    if (irec == 4 && nref == 1) {
        a[0] = 4;
        r = kif ? WriteLine(s, name, a, 4, 16) : WriteNamed(s, name, a, 4, false);
        i64 p = 5;
        for (int part = 0; part < 2 && r == 0; ++part) {
            // Each of the two head words holds 100 times the number of lines plus the characters
            // per line: 364 means 3 lines of 64 characters. The clamp keeps the line length within
            // the 64 characters that Unpack is asked for.
            const i64 v = Rnd(a[2 + part]), k = std::clamp<i64>(v % 100, 1, 64), lines = v / 100;
            for (i64 i = 0; i < lines && r == 0; ++i) {
                std::string text;
                const i64 m = Unpack(a + p - 1, ndim - p + 1, text, 64);
                if (m == 0) break;
                text.resize(static_cast<std::size_t>(k));
                // The eight blanks stand in the name columns, which SeqRead strips from a
                // formatted line before packing it again.
                r = kif ? recio::write_line(Unit(s), "        " + text)
                        : recio::write_record(Unit(s), text.data(), text.size());
                p += m;
            }
        }
        fail(r);
        return;
    }
    if (irec == 4 && kif) return;  // text groups of 2 or 3 reference values: not on this kind
    // Uncounted records: the length word is rebuilt on reading.
    i64 n = std::min(nw, ndim);
    if (length > ndim) {
        // One length word plus whole groups of four are kept: ndim = 10 gives n = 9. The length
        // word is counted in n but not written, so the data begin at a[1].
        n = (n - 1) / 4 * 4 + 1;
        status = 7304;
        ndim = static_cast<i32>(n);
    }
    const i64 first = std::clamp<i64>(n - 1, 0, 4);
    if (kif) r = WriteLine(s, name, a + 1, static_cast<int>(first), n > 5 ? w : 16);
    else r = WriteNamed(s, name, a + 1, static_cast<int>(first), false);
    if (r == 0 && n > 5) {
        if (!kif) s.name_word = "        ";
        r = WriteGroups(s, a + 5, n - 5, w, dbl);
    }
    fail(r);
}

// Reads on until there is something for the caller: a data record, an IEND, a change to 24-column
// width, or the end or a failure. Declarations, block lengths and most width records are applied
// and passed over inside the loop. A record too large for the array gives status 7304, and the
// slot remembers what SeqGetPiece has to fetch next.
void SeqRead(Slot& s, std::string& idgr, i32& nw, float* a, i32& ndim, i32& status) {
    Lib& l = L();
    const bool kif = Kif(s);
    std::string name;
    double v[4] = {};
    auto give = [&](const std::string& n) {
        // The caller's string is widened to 8 characters if shorter; a longer one keeps its length
        // and is blanked beyond the name.
        idgr.assign(idgr.size() < 8 ? 8 : idgr.size(), ' ');
        idgr.replace(0, 8, n);
    };
    auto end_of_data = [&] {
        status = -7301;
        P("     End of result file data.");
    };
    auto failure = [&](int r) {
        // The end of the file sets its own status and does not go through ErrorReturn, unlike a
        // real read error.
        if (r == recio::kEndOfFile) return end_of_data();
        ReadFailure(s, r, status);
        ErrorReturn("GREC73", status);
    };
    // The first four values are kept apart from a because a may have fewer than four places, and
    // because shift later writes them one place higher. The upper four places take the tail of a
    // declaration.
    float head[8] = {};
    for (int guard = 0;; ++guard) {
        // 1. A first line, from the look-ahead or the file.
        if (Trim(s.look_name).size() > 0) {
            name = s.look_name;
            for (int k = 0; k < 4; ++k) v[k] = s.width == 24 ? s.look_d[k] : s.look[k];
            // Clearing the name makes the look-ahead good for one use, so the next pass reads from
            // the file again.
            s.look_name = "        ";
            // The continuation loops leave this name behind when they hit the end of the file. The
            // record they were reading is delivered first, and the end is reported by the
            // following call.
            if (Trim(name) == "ENDFILE") {
                give(name);
                return end_of_data();
            }
        } else {
            const int r = kif ? ReadValueLine(s, name, v, 4, Width(s)) : ReadNamedRecord(s, name, v, Width(s) == 24);
            if (r != 0) return failure(r);
        }
        name = N8(name);
        give(name);
        for (int k = 0; k < 4; ++k) head[k] = static_cast<float>(v[k]);
        for (int k = 0; k < 4 && k < ndim; ++k) a[k] = head[k];
        if (l.print > 1) P("     GREC73, IDGR: " + name);
        const std::string tname = Trim(name);
        nw = static_cast<i32>(Rnd(head[0]));
        if (nw < 0) {
            // A declaration record: the data group goes to the output file's directory.
            const i64 vcount = -static_cast<i64>(nw);
            // head has room for 8 words, and the tail of the declaration is read straight into it,
            // so the count must be checked before that read.
            if (vcount > 8) {
                status = -7335;
                P("     Maximum reference value exceeded. IDGR: " + name + " Declaration of" + I(vcount, 10) + " words");
                return ErrorReturn("GREC73", status);
            }
            i32 code = 0, itab[3] = {0, 0, 0};
            if (vcount <= 3) {
                // In the short form the number of references follows from the count: -2 and a size
                // mean one reference, -3 and two sizes mean two. From four words on, the code is
                // given explicitly in the second word.
                code = static_cast<i32>(vcount - 1);
                itab[0] = static_cast<i32>(Rnd(head[1])), itab[1] = static_cast<i32>(Rnd(head[2]));
            } else {
                code = static_cast<i32>(Rnd(head[1]));
                itab[0] = static_cast<i32>(Rnd(head[2])), itab[1] = static_cast<i32>(Rnd(head[3]));
                if (vcount > 4) {
                    int r = 0;
                    if (kif) ReadGroups(s, head + 4, vcount - 4, 16, r);
                    else r = ReadValues(s, head + 4, vcount - 4, false);
                    if (r != 0) return failure(r);
                    itab[2] = static_cast<i32>(Rnd(head[4]));
                }
                Slot* out = Out();
                // A word after the sizes holds the output width. Code 2 with 5 words finds it at
                // head[4]; 24.16 there gives width 24 and turns the code into 202. The test also
                // keeps the index within the words that were read.
                if (code >= 0 && static_cast<i64>(code) + 3 <= vcount) {
                    const i64 width = Rnd(head[code + 2]);
                    if (out) out->width = width;
                    if (width == 24) code += 200;
                } else if (out) {
                    out->width = s.width;
                }
            }
            // The sizes are checked before PTAB73 sees them, so that a damaged record cannot make
            // it set up a table out of proportion to the file.
            if (DeclarationRefused(s, name, std::max(code % 10, 1), itab)) {
                status = -7335;
                return ErrorReturn("GREC73", status);
            }
            std::int32_t ps = 0;
            PTAB73(name, itab, code, ps);
            if (ps < 0) {
                status = ps;
                return ErrorReturn("GREC73", status);
            }
            continue;
        }
        if (tname == "IEND") {
            const i64 w1 = Rnd(head[0]);
            // The first word tells what ends here: 0, 2 and 4 close the whole file with 7301,
            // while 1 closes one superelement with 7302. Other values return without a new status.
            if (w1 == 0 || w1 == 2 || w1 == 4) {
                status = 7301;
                if (l.print >= 1) P("     End of result file data.");
            } else if (w1 == 1) {
                status = 7302;
                if (l.print >= 1) P("     End of superelement results.");
            }
            nw = static_cast<i32>(std::clamp<i64>(w1, 0, 4));
            return;
        }
        if (tname == "ENDFILE") return end_of_data();
        if (tname == "IRECSIZE") {
            // A value below 1 switches blocking off, because the readers test for at least 1
            // before they use it.
            s.recsize = Rnd(head[1]);
            continue;
        }
        // Nameless lines met here are continuations that no earlier read consumed. They are
        // skipped until a named record appears.
        if (tname.empty()) {
            P("     Unsupported data type ignored." + name);
            if (guard > 100000000) return end_of_data();
            continue;
        }
        if (IsFormat(tname) && tname != "TEXT" && tname != "DATE") {
            const i64 w2 = static_cast<i64>(head[1]), w1 = static_cast<i64>(head[0]);
            if (tname == "FORMAT16") {
                s.width = 16;
                continue;
            }
            if (tname == "FORMAT24") {
                s.width = 24;
                // Unlike FORMAT16, this returns to the caller with no data and status 7354, so
                // that the caller learns of the wider values before the next record is read.
                status = 7354;
                nw = 0;
                return;
            }
            if (w2 <= 16) {
                s.width = w1;
                continue;
            }
            if (w2 == 24) {
                s.width = w1;
                status = 7354;
                nw = 0;
                return;
            }
        }
        // The layouts below that call shift need five places, and the clamp in the BNWALO branch
        // needs ndim of at least 5. A smaller array gets just the head values that fit.
        if (ndim < 5) {
            status = 7304;
            nw = std::max<i32>(0, std::min<i32>(ndim, 4));
            return;
        }
        std::int32_t ind = 0, nref = 0, irec = 0;
        if (tname != "TEXT" && tname != "DATE" && tname != "BNWALO" && tname != "BEWALO1") {
            FDGR73(name, ind, nref, irec, status);
            // Two of the lookup's statuses are passed on to the caller; any other is cleared, and
            // reading goes on with the record kind that was returned.
            if (status != 7309 && status != 7331) status = 0;
        }
        auto shift = [&] {
            // Moves the head up one place and leaves a[0] free for a length word, which records of
            // these kinds do not carry in the file.
            for (int k = 4; k >= 1; --k) a[k] = head[k - 1];
        };
        if (tname == "TEXT" || tname == "DATE") {
            shift();
            nw = 5;
            const i64 lines = std::max<i64>(Rnd(a[3]), 0);
            i64 p = 6;
            for (i64 i = 1; i <= lines; ++i) {
                // Each line is given 19 words, and the test comes before the line is read, so a
                // line that does not fit stays in the file. With ndim = 50, lines start at 6 and
                // 25; the one at 44 would need 62, so ndim becomes 43 and text_next is 3.
                if (p + 18 > ndim) {
                    status = 7304;
                    ndim = static_cast<i32>(p - 1);
                    s.text_next = i, s.text_last = lines;
                    break;
                }
                std::string line;
                const int r = ReadTextRecord(s, kif, line);
                if (r == recio::kEndOfFile) break;
                if (r != 0) return failure(r);
                line.resize(72, ' ');
                if (l.print >= 1) P("     " + line);
                const i64 m = Pack(line, a + p - 1);
                nw += static_cast<i32>(m);
                p += m;
            }
            a[0] = static_cast<float>(nw);
            return;
        }
        if (tname == "BNWALO" || tname == "BEWALO1") {
            shift();
            // The length is worked out from two head words. With a[3] = 3 and a[4] = 10, BNWALO
            // has 5 + 4 * 10 = 45 words and BEWALO1 has 6 + 13 * 10 = 136.
            const i64 n = tname == "BNWALO" ? 5 + (Rnd(a[3]) + 1) * Rnd(a[4]) : 6 + (3 * Rnd(a[3]) + 4) * Rnd(a[4]);
            a[0] = static_cast<float>(n);
            const i64 take = std::clamp<i64>(n, 5, ndim);
            if (ndim < n) status = 7304;
            int r = 0;
            i64 got = 0;
            if (take > 5) {
                if (kif) got = ReadGroups(s, a + 5, take - 5, 16, r);
                else r = ReadValues(s, a + 5, take - 5, false), got = r == 0 ? take - 5 : 0;
            }
            if (r != 0 && r != recio::kEndOfFile) return failure(r);
            nw = static_cast<i32>(5 + got);
            return;
        }
        if (irec == 4) {
            i64 p = 5;
            for (int part = 0; part < 2; ++part) {
                const i64 v2 = Rnd(head[2 + part]), k = std::clamp<i64>(v2 % 100, 1, 64);
                // A packed line takes one leading word and one word for every four characters
                // begun: 64 characters need 17 words, 5 characters need 3. The head stays
                // unshifted in a[0] to a[3], so the lines start at word 5.
                const i64 lines = std::max<i64>(v2 / 100, 0), m = (k - 1) / 4 + 2;
                for (i64 i = 1; i <= lines; ++i) {
                    if (p + m - 1 > ndim) {
                        status = 7304;
                        ndim = static_cast<i32>(p - 1);
                        s.text_next = i, s.text_last = lines;
                        a[0] = static_cast<float>(p - 1);
                        nw = static_cast<i32>(p - 1);
                        return;
                    }
                    std::string line;
                    const int r = ReadTextRecord(s, kif, line);
                    // A formatted line carries its record name in columns 1-8.
                    if (kif) line = line.size() > 8 ? line.substr(8) : std::string();
                    if (r == recio::kEndOfFile) break;
                    if (r != 0) return failure(r);
                    line.resize(static_cast<std::size_t>(k), ' ');
                    if (l.print >= 3) P("     " + line);
                    p += Pack(line, a + p - 1);
                }
            }
            a[0] = static_cast<float>(p - 1);
            nw = static_cast<i32>(p - 1);
            return;
        }
        if (irec == 0 || irec == 1) {
            const i64 n = nw;
            if (kif) {
                i64 take = n;
                if (ndim < n) {
                    take = ndim / 4 * 4;
                    nw = static_cast<i32>(take);
                    status = 7304;
                    // The rest is remembered for SeqGetPiece. With n = 20 and ndim = 10, take is 8
                    // and 12 values remain; cutting at a multiple of four means no line is left
                    // half used.
                    s.undelivered = n - take;
                } else {
                    s.undelivered = 0;
                }
                if (take > 4) {
                    int r = 0;
                    const i64 got = ReadGroups(s, a + 4, take - 4, Width(s), r);
                    if (r != 0 && r != recio::kEndOfFile) return failure(r);
                    // A file that ends inside the record is not an error here: the count is
                    // lowered to what arrived, and the next read reports the end.
                    if (r == recio::kEndOfFile) nw = static_cast<i32>(4 + got);
                }
                return;
            }
            if (s.recsize >= 1) {
                i64 p = 5, left = n - 4;
                while (left > 0) {
                    const i64 c = std::min(s.recsize, left);
                    // A block must fit whole, because a record cannot be taken up again in the
                    // middle. With n = 20, blocks of 8 and ndim = 15, the first block ends at word
                    // 12 and the second would reach 20, so nw is 12 and 8 values stay undelivered.
                    if (p + c - 1 > ndim) {
                        nw = static_cast<i32>(p - 1);
                        s.undelivered = left;
                        status = 7304;
                        return;
                    }
                    const int r = ReadValues(s, a + p - 1, c, Width(s) == 24);
                    if (r == recio::kEndOfFile) {
                        nw = static_cast<i32>(p - 1);
                        break;
                    }
                    if (r != 0) return failure(r);
                    p += c;
                    left -= c;
                }
                s.undelivered = 0;
                return;
            }
            if (ndim < n) {
                nw = static_cast<i32>(ndim / 4 * 4);
                status = 7304;
                s.undelivered = n - nw;
            } else {
                s.undelivered = 0;
            }
            for (i64 p = 5; p - 1 < n;) {
                // Every group fills four places, so room for all four is needed even when the last
                // group carries fewer real values.
                if (p + 3 > ndim) {
                    status = 7304;
                    ndim = static_cast<i32>(p - 1);
                    return;
                }
                std::string nm;
                double g[4] = {};
                const int r = ReadNamedRecord(s, nm, g, false);
                if (r == recio::kEndOfFile) {
                    // The data read so far are returned now, and the marker makes the next call
                    // report the end instead of touching the file again.
                    s.look_name = "ENDFILE ";
                    s.undelivered = 0;
                    return;
                }
                if (r != 0) return failure(r);
                if (!Trim(nm).empty()) {
                    // A named record before the count is reached belongs to the next data group.
                    // It has already been consumed from the file, so it must be saved or it would
                    // be lost.
                    KeepLookAhead(s, nm, g);
                    return;
                }
                for (int k = 0; k < 4; ++k) a[p - 1 + k] = static_cast<float>(g[k]);
                p += 4;
            }
            return;
        }
        // Uncounted: continuation lines until the next named line.
        shift();
        // The rebuilt length counts itself and the four head values. Each continuation adds four,
        // so one gives 9 and two give 13, and nw is kept equal to a[0].
        a[0] = 5;
        nw = 5;
        for (i64 p = 6;; p += 4) {
            if (p + 3 > ndim) {
                status = 7304;
                ndim = static_cast<i32>(p - 1);
                return;
            }
            std::string nm;
            double g[4] = {};
            const int r = kif ? ReadValueLine(s, nm, g, 4, 16) : ReadNamedRecord(s, nm, g, false);
            if (r == recio::kEndOfFile) {
                s.look_name = "ENDFILE ";
                s.undelivered = 0;
                return;
            }
            if (r != 0) return failure(r);
            if (!Trim(nm).empty()) {
                KeepLookAhead(s, nm, g);
                return;
            }
            for (int k = 0; k < 4; ++k) a[p - 1 + k] = static_cast<float>(g[k]);
            nw = static_cast<i32>(p + 3);
            a[0] = static_cast<float>(nw);
        }
    }
}

// Continues a record that SeqWrite began, without repeating its name. Text lines resume from the
// position kept in the slot; values are written from the start of a in whole lines, groups or
// blocks. If nrec is too small, it is lowered to what was used and status becomes 7304.
void SeqPutPiece(Slot& s, std::string_view idgr, i32 nwr, const float* a, i32& nrec, i32& status) {
    const bool kif = Kif(s);
    const std::string name = N8(idgr);
    if (!kif && Trim(name) == "IRECSIZE") {
        status = -7339;
        P("     Impossible data group type. IDGR: " + name);
        return ErrorReturn("PREM73", status);
    }
    s.name_word = "        ";
    std::int32_t ind = 0, nref = 0, irec = 0, st = 0;
    FDGR73(name, ind, nref, irec, st);
    const int w = Width(s);
    const bool dbl = !kif && w == 24;
    int r = 0;
    if (irec != 4) {
        i64 n = nwr;
        if (nrec < nwr) {
            status = 7304;
            // A piece has to end on a record boundary: blocks of the slot's size for blocked
            // counted data, otherwise groups of four. With nrec = 30 and blocks of 8, n becomes
            // 24.
            const i64 unit = (!kif && irec <= 1 && s.recsize >= 1) ? s.recsize : 4;
            n = nrec / unit * unit;
            nrec = static_cast<i32>(n);
        }
        if (kif) {
            WriteGroups(s, a, n, w, false);  // a write error here is not reported
            return;
        }
        if (irec <= 1 && s.recsize >= 1) {
            for (i64 p = 0; p < n && r == 0; p += s.recsize) r = WriteValues(s, a + p, std::min(s.recsize, n - p), dbl);
        } else {
            r = WriteGroups(s, a, n, w, dbl);
        }
    } else {
        // Unlike in SeqWrite there is no head in front, so the first packed item stands at word 1.
        i64 p = 1;
        for (i64 i = s.text_next; i <= s.text_last && r == 0; ++i) {
            std::string text;
            const i64 m = Unpack(a + p - 1, nrec - p + 1, text, 72);
            if (m == 0) break;
            r = kif ? recio::write_line(Unit(s), text) : recio::write_record(Unit(s), text.data(), 72);
            p += m;
            if (i < s.text_last && p + m - 1 > nrec) {
                nrec = static_cast<i32>(p - 1);
                status = 7304;
                // The position moves on only when the piece was cut, so that the following call
                // starts with the first line not yet written.
                s.text_next = i + 1;
                break;
            }
        }
    }
    if (WriteFailure(s, r, status)) ErrorReturn("PREM73", status);
}

// Delivers the next part of a record that SeqRead could not fit, using the state left in the slot:
// text_next and text_last for text, undelivered for counted values. Uncounted values carry no
// count and run until a named record. Calls must follow that read directly, since the file
// position is part of the state.
void SeqGetPiece(Slot& s, std::string_view idgr, i32& nrec, i32 iprec, float* a, i32& maxrec,
                 i32& status) {
    Lib& l = L();
    const bool kif = Kif(s);
    const std::string name = N8(idgr);
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73(name, ind, nref, irec, status);
    if (status != 7309 && status != 7331) status = 0;
    if (l.print >= 4) P("     GREM73, IDGR: " + name);
    // Set before any reading, so a failure or an immediate end of the data returns a count of 0.
    nrec = 0;
    auto failure = [&](int r) {
        ReadFailure(s, r, status);
        ErrorReturn("GREM73", status);
    };
    if (irec == 4) {
        i64 p = 1;
        for (i64 i = s.text_next; i <= s.text_last; ++i) {
            // As in SeqRead, the room is checked before the line is read, and text_next then still
            // names the unread line.
            if (p + 18 > maxrec) {
                status = 7304;
                maxrec = static_cast<i32>(p - 1);
                s.text_next = i;
                return;
            }
            std::string line;
            const int r = ReadTextRecord(s, kif, line);
            if (r == recio::kEndOfFile) break;
            if (r != 0) return failure(r);
            line.resize(72, ' ');
            if (l.print >= 1) P("     " + line);
            const i64 m = Pack(line, a + p - 1);
            nrec += static_cast<i32>(m);
            p += m;
        }
        // Moves past the last line, so a further call finds nothing to do and returns no words.
        s.text_next = s.text_last + 1;
        return;
    }
    if (irec <= 1) {
        i64 m = s.undelivered;
        if (kif || s.recsize < 1) {
            i64 d = m;
            if (maxrec < m) {
                // With fewer than four places not even one line can be delivered, and repeating
                // the call would make no progress, hence an error instead of 7304.
                if (maxrec < 4) {
                    status = -7304;
                    P("     Record is too long to fit in record array.");
                    P("     IDGR: " + name + " NWR: " + I(m, 6) + " NREC:" + I(maxrec, 6) + " LENREC:" + I(s.recsize, 6));
                    return ErrorReturn("GREM73", status);
                }
                // With 12 values left and room for 10, 8 are delivered and 4 remain for the next
                // call.
                d = maxrec / 4 * 4;
                status = 7304;
            }
            s.undelivered = m - d;
            int r = 0;
            const i64 got = ReadGroups(s, a, d, kif ? Width(s) : 16, r);
            if (r != 0 && r != recio::kEndOfFile) return failure(r);
            nrec = static_cast<i32>(got);
            return;
        }
        // This holds when not even the first block fits. A last block shorter than the block size
        // may still fit a small array, which is why the remaining count is compared too.
        if (maxrec < m && maxrec < s.recsize) {
            status = -7304;
            P("     Record is too long to fit in record array.");
            P("     IDGR: " + name + " NWR: " + I(m, 6) + " NREC:" + I(maxrec, 6) + " LENREC:" + I(s.recsize, 6));
            return ErrorReturn("GREM73", status);
        }
        i64 p = 1;
        while (m > 0) {
            const i64 c = std::min(s.recsize, m);
            if (p + c - 1 > maxrec) {
                nrec = static_cast<i32>(p - 1);
                // The block that does not fit is still in the file. With 20 values left, blocks of
                // 8 and room for 10, one block is delivered and 12 values stay undelivered.
                s.undelivered = m;
                status = 7304;
                return;
            }
            const int r = ReadValues(s, a + p - 1, c, Width(s) == 24);
            if (r != 0) {
                if (r == recio::kEndOfFile) break;
                return failure(r);
            }
            m -= c;
            p += c;
        }
        // The count is also cleared when the file ended early, so no later call waits for values
        // that cannot come.
        s.undelivered = 0;
        nrec = static_cast<i32>(p - 1);
        return;
    }
    for (i64 p = 1;; p += 4) {
        if (p + 3 > maxrec) {
            status = 7304;
            maxrec = static_cast<i32>(p - 1);
            return;
        }
        std::string nm;
        double g[4] = {};
        const int r = kif ? ReadValueLine(s, nm, g, 4, Width(s)) : ReadNamedRecord(s, nm, g, Width(s) == 24);
        if (r == recio::kEndOfFile) {
            s.look_name = "ENDFILE ";
            return;
        }
        if (r != 0) return failure(r);
        if (!Trim(nm).empty()) {
            KeepLookAhead(s, nm, g);
            // The first line read was already the next record, so this group has nothing further;
            // 7332 tells the caller so, and the line itself is waiting as look-ahead.
            if (p == 1) status = 7332;
            return;
        }
        for (int k = 0; k < 4; ++k) a[p - 1 + k] = static_cast<float>(g[k]);
        // With iprec = 1 this is simply the last word filled: 4 after one line, 8 after two. A
        // larger iprec raises the count by iprec - 1.
        nrec = static_cast<i32>(p + 3 + iprec - 1);
    }
}

}  // namespace oblib
}  // namespace quillane
