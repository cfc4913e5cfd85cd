// graphics/vecdrv/cgm/cgmenc.cpp: the three encodings of the CGM driver: element headers and
// ends, number, colour and string parameters, binary framing and the output buffer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/postscript/vdwrite.h"
#include "platform/recio/recio.h"

namespace quillane {

namespace cgm_detail {

namespace {

// Clear-text element names by class, from id 1.
const char* const kClass0[] = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
// Position in each table is the element id less 1, so an entry can't be removed or moved. Element
// 12 of this class is written by CGMELM itself, because it has a begin and an end form.
const char* const kClass1[] = {"MF_Version",   "MF_Desc",    "VDC_Type",      "INTEGER_Prec",
                               "REAL_Prec",    "INDEX_Prec", "ColrPrec",      "ColrIndexPrec",
                               "MaxColrIndex", "ColrValueExt", "MF_ElemList", "BegMF_Defaults ;",
                               "FontList",     "CharSetList", "CharCoding"};
const char* const kClass2[] = {"ScaleMode",      "ColrMode", "LineWidthMode", "MarkerSizeMode",
                               "EdgeWidthMode", "VDC_Ext",  "BackColr"};
const char* const kClass3[] = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr",
                               "Transparency",    "ClipRect",     "Clip"};
const char* const kClass4[] = {"Line",    "DisjtLine",   "Marker",      "Text",     "RestrText",
                               "ApndText", "Polygon",    "PolygonSet",  "CellArray", "GDP",
                               "Rect",    "Circle",      "Arc3pt",      "Arc3ptClose", "ArcCtr",
                               "ArcCtrClose", "Ellipse", "EllipArc",    "EllipArcClose"};
const char* const kClass5[] = {
    "LineIndex",  "LineType",  "LineWidth",   "LineColr",     "MarkerIndex",    "MarkerType",
    "MarkerSize", "MarkerColr", "TextIndex",  "TextFontIndex", "TextPrec",      "CharExpan",
    "CharSpace",  "TextColr",  "CharHeight",  "CharOri",      "TextPath",       "TextAlign",
    "CharSetIndex", "AltCharSetIndex", "FillIndex", "IntStyle", "FillColr",     "HatchIndex",
    "PatIndex",   "EdgeIndex", "EdgeType",    "EdgeWidth",    "EdgeColr",       "EdgeVis",
    "FillRefPt",  "PatTable",  "PatSize",     "ColrTable",    "ASF"};
const char* const kClass7[] = {"Message", "ApplData"};

std::string_view ElementName(std::int32_t cls, std::int32_t id) {
    auto pick = [id](const char* const* names, std::size_t count) -> std::string_view {
        // An id outside the table gives an empty name, and CGMELM then writes a line holding a
        // single space.
        if (id < 1 || static_cast<std::size_t>(id) > count) return "";
        return names[id - 1];
    };
    switch (cls) {
        case 0: return pick(kClass0, std::size(kClass0));
        case 1: return pick(kClass1, std::size(kClass1));
        case 2: return pick(kClass2, std::size(kClass2));
        case 3: return pick(kClass3, std::size(kClass3));
        case 4: return pick(kClass4, std::size(kClass4));
        case 5: return pick(kClass5, std::size(kClass5));
        case 6: return "ESCAPE";
        case 7: return pick(kClass7, std::size(kClass7));
        default: return "";
    }
}

// Character encoding: a magnitude in 5-bit groups, most significant first, with the
// continuation and sign bits.
void BasicForm(std::uint64_t magnitude, bool negative, int max_groups) {
    int groups[16];
    int n = 0;
    // Groups are collected lowest first and written from the last back. The loop runs at least
    // once, so zero still gives one byte.
    do {
        groups[n++] = static_cast<int>(magnitude & 31u);
        magnitude >>= 5;
    } while (magnitude != 0 && n < max_groups);
    // The first byte uses the bit worth 16 for the sign, so a leading group of 16 or more needs a
    // zero group before it. The number 20 becomes the bytes 96 and 84, while -3 fits in the single
    // byte 83. This can add one byte beyond max_groups.
    if (groups[n - 1] >= 16) groups[n++] = 0;
    for (int i = n - 1; i >= 0; --i) {
        std::int32_t byte = 64 + groups[i];
        if (i > 0) byte += 32;
        if (i == n - 1 && negative) byte += 16;
        AppendByte(byte);
    }
}

void CharInteger(std::int32_t v) {
    // Only the low 15 bits are kept, exactly the three groups BasicForm is allowed: 40000 is
    // written as 7232. The absolute value is taken in 64 bits, so the lowest 32-bit integer does
    // not overflow.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(v)) & 0x7fffu;
    BasicForm(magnitude, v < 0, 3);
}

void CharReal(float x) {
    // Reals are counted in units of 1/65536, matching the exponent -16 that Precision declares.
    // The value 0.5 becomes 32768 and is written as the bytes 97, 96, 96, 64.
    const double scaled = std::fabs(static_cast<double>(x)) * 65536.0;
    const std::uint64_t m =
        !(scaled < 1e18) ? 0 : static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << 35) - 1);
    if (m == 0) {
        AppendByte(0x40);
        return;
    }
    BasicForm(m, x < 0.0f, 7);
}

// High byte first, keeping the low 16 bits in two's complement: -1 gives FF FF.
void BinaryInteger(std::int32_t v) {
    AppendByte((v >> 8) & 0xff);
    AppendByte(v & 0xff);
}

void BinaryReal(float x) {
    if (!std::isfinite(x)) x = 0.0f;   // no fixed-point form; never produced by the writers
    // The whole part is rounded down, not towards zero, because the fraction is unsigned and is
    // added to it. So -1.25 is -2 plus 0.75, written FF FE C0 00.
    const double w = std::floor(static_cast<double>(x));
    const double f = static_cast<double>(x) - w;
    // Whole parts beyond 16 bits keep their two's complement low bits.
    const auto whole = static_cast<std::int64_t>(std::fmod(w, 65536.0));
    const auto frac = static_cast<std::int32_t>(f * 65536.0);
    BinaryInteger(static_cast<std::int32_t>(whole));
    BinaryInteger(frac);
}

std::string IntegerField(std::int32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%6d", v);
    std::string s = text;
    // A number wider than the field is replaced by asterisks, so the column width stays fixed:
    // -99999 still fits, 1234567 does not.
    if (s.size() > 6) s.assign(6, '*');
    return s;
}

// A real in 11 characters: 5 decimals when it fits, otherwise exponent form.
std::string RealField(float x) {
    char text[64];
    std::snprintf(text, sizeof text, "%11.5f", static_cast<double>(x));
    if (std::string(text).size() <= 11) return text;
    // Gives up decimals one at a time until the text fits: 123456789 keeps five as 1.23457E+08,
    // but the same number with a minus sign keeps only four.
    for (int digits = 5; digits >= 0; --digits) {
        std::snprintf(text, sizeof text, "%11.*E", digits, static_cast<double>(x));
        if (std::string(text).size() <= 11) return text;
    }
    return std::string(11, '*');
}

}  // namespace

void AppendByte(std::int32_t byte) {
    State& s = S();
    if (s.fill >= static_cast<std::int32_t>(s.buffer.size())) {
        // Never reached by the writers (a write-out point keeps 32 bytes free); an overlong
        // element is written out rather than lost.
        WriteOut();
    }
    s.buffer[static_cast<std::size_t>(s.fill++)] = byte & 0xff;
}

// Empties the buffer in the character and binary encodings; clear text goes out line by line
// through ClearLine. The fill returns to 0 even when the write fails or output is off, so the
// buffer has room again. Since s.mark is an index into this buffer, a binary element must have its
// length filled in before a write-out.
void WriteOut() {
    State& s = S();
    if (s.encoding == 4 || s.fill <= 0) return;
    if (!s.no_output && !s.capture) {
        if (!VdWriteWords(s.channel, s.buffer.data(), s.fill) && !s.write_failed) s.write_failed = true;
    }
    if (s.capture) {
        for (std::int32_t i = 0; i < s.fill; ++i)
            s.captured.push_back(static_cast<char>(s.buffer[static_cast<std::size_t>(i)]));
    }
    s.fill = 0;
}

void WritePoint() {
    if (S().fill > S().capacity) WriteOut();
}

void ClearLine(std::string_view line) {
    State& s = S();
    // Capture is tested before no_output, so the tests receive their lines even if an earlier open
    // left output switched off.
    if (s.capture) {
        s.captured.append(line);
        s.captured.push_back('\n');
        return;
    }
    if (s.no_output) return;
    if (recio::write_line(s.channel, line) != 0) s.write_failed = true;
}

void ClearIntegerLine(std::int32_t value) { ClearLine("    " + IntegerField(value)); }
void ClearRealLine(float value) { ClearLine("    " + RealField(value)); }

void CharString(std::string_view text) {
    State& s = S();
    if (s.encoding == 4) {
        std::string line = "    \"";
        for (char c : text) {
            line.push_back(c);
            if (c == '"') line.push_back('"');   // an embedded quote is doubled
        }
        line.push_back('"');
        ClearLine(line);
    } else if (s.encoding == 3) {
        // The length goes into one byte, and 255 there would announce the long string form, so the
        // text is cut at 254 bytes.
        const std::size_t n = std::min<std::size_t>(text.size(), 254);
        AppendByte(static_cast<std::int32_t>(n));
        for (std::size_t i = 0; i < n; ++i) AppendByte(static_cast<unsigned char>(text[i]));
    } else {
        AppendByte(27);
        AppendByte(88);
        for (char c : text) AppendByte(static_cast<unsigned char>(c));
        AppendByte(27);
        AppendByte(92);
    }
}

// Clear text writes only the keyword and the other encodings only the number, so the caller has to
// pass a pair with the same meaning.
void Enumerated(std::int32_t value, std::string_view keyword) {
    State& s = S();
    if (s.encoding == 4) {
        ClearLine("    " + std::string(keyword));
    } else if (s.encoding == 3) {
        BinaryInteger(value);
    } else {
        CharInteger(value);
    }
}

void Point(float x, float y) {
    State& s = S();
    if (s.encoding == 4) {
        ClearLine("    (" + RealField(x) + "," + RealField(y) + ")");
    } else {
        CGMPAR(x);
        CGMPAR(y);
    }
}

namespace {

// Fills in the header BinaryHeader reserved, once the length is known. Four bytes are always
// reserved, so up to 30 bytes of parameters the two-byte header moves right behind two zero bytes,
// which read as a no-op element, and the parameters stay put. Line colour with one index becomes
// 00 00 50 82.
void FillLength(std::int32_t length) {
    State& s = S();
    auto& b = s.buffer;
    const auto m = static_cast<std::size_t>(s.mark);
    const std::int32_t hi = b[m], lo = b[m + 1];
    if (length <= 30) {
        b[m] = 0;
        b[m + 1] = 0;
        b[m + 2] = hi;
        b[m + 3] = (lo + length) & 0xff;
    } else {
        // Longer elements carry 31 in the low five bits, and the length follows in the next two
        // bytes. A defaults element of 82 bytes starts 11 9F 00 52.
        b[m + 1] = (lo + 31) & 0xff;
        b[m + 2] = (length >> 8) & 0x7f;
        b[m + 3] = length & 0xff;
    }
}

void BinaryHeader(std::int32_t cls, std::int32_t id) {
    State& s = S();
    // The write-out point has to come before the mark is taken: after it, the header has room and
    // its index stays valid while the parameters are added.
    WritePoint();
    s.mark = s.fill;
    // Class in the top four bits, id in the next seven and the length in the low five: class 5, id
    // 4 gives 0x5080.
    const std::int32_t h = cls * 4096 + id * 32;
    AppendByte((h >> 8) & 0xff);
    AppendByte(h & 0xff);
    AppendByte(0);
    AppendByte(0);
    s.param_start = s.mark + 4;
    s.length_pending = true;
    s.advance_length = -1;
}

}  // namespace

// Partitions of a long parameter list: a whole number of points (8 bytes) and cells (2 bytes)
// after the fixed parameters of every writer that streams (0, 24 + 8 or 8 bytes).
constexpr std::int32_t kPartition = 32760;

// For elements too long to stay in the buffer: the caller gives the parameter length right after
// CGMELM, while the header can still be changed. Clearing length_pending stops CGMEND from working
// the length out from a buffer that may have been written out since.
void SetLengthInAdvance(std::int32_t length) {
    State& s = S();
    if (s.encoding != 3) return;
    s.length_pending = false;
    s.advance_length = length;
    if (length <= 32767) {
        FillLength(length);
        s.part_left = -1;
        return;
    }
    auto& b = s.buffer;
    const auto m = static_cast<std::size_t>(s.mark);
    b[m + 1] = (b[m + 1] + 31) & 0xff;
    // The top bit says another partition follows. A length of 40000 is split into 32760 here and
    // 7240 in part_rest.
    b[m + 2] = 0x80 | (kPartition >> 8);
    b[m + 3] = kPartition & 0xff;
    s.part_left = kPartition;
    s.part_rest = length - kPartition;
}

// Writes the two-byte word that heads the next partition, so it must come directly after the last
// byte of the one before. For a rest of 7240 it is 1C 48, without the top bit because nothing
// follows.
void StartNextPartition() {
    State& s = S();
    const std::int32_t chunk = std::min(s.part_rest, kPartition);
    s.part_rest -= chunk;
    AppendByte((s.part_rest > 0 ? 0x80 : 0) | (chunk >> 8));
    AppendByte(chunk & 0xff);
    s.part_left = chunk;
}

void OneInteger(std::int32_t v) { CGMINT(&v, 1); }

void WriteCells(const std::int32_t* cells, std::int32_t n) {
    State& s = S();
    // Eight cells at a time, because a cell takes up to four bytes in the character encoding and a
    // write-out point leaves 32 free. In binary the length must be set in advance, as the
    // write-out here may send the header off.
    for (std::int32_t at = 0; at < n; at += 8) {
        const std::int32_t m = std::min<std::int32_t>(8, n - at);
        if (s.encoding == 3) {
            for (std::int32_t i = 0; i < m; ++i) {
                NextItem(2);
                BinaryInteger(cells[at + i]);
            }
        } else {
            CGMINT(cells + at, m);
        }
        WritePoint();
    }
}

}  // namespace cgm_detail

using namespace cgm_detail;

void CGMELM(std::int32_t cls, std::int32_t id) {
    State& s = S();
    if (s.encoding == 4) {
        if (cls == 1 && id == 12) {
            ClearLine(s.defaults ? " EndMF_Defaults" : " BegMF_Defaults ;");
            s.defaults = !s.defaults;
            return;
        }
        ClearLine(" " + std::string(ElementName(cls, id)));
        return;
    }
    if (s.encoding == 3) {
        if (cls == 1 && id == 12) {
            if (!s.defaults) {
                // Starting the bracket in an empty buffer leaves the elements inside it the most
                // room. Their total must stay below the write-out limit, since the outer header
                // has to be in the buffer when its length is filled in.
                WriteOut();
                BinaryHeader(1, 12);
                s.saved_mark = s.mark;
                s.saved_param_start = s.param_start;
                s.defaults = true;
            } else {
                // The elements inside have overwritten mark and param_start. Putting the saved
                // ones back makes the following CGMEND measure the whole bracket, inner headers
                // and padding included.
                s.mark = s.saved_mark;
                s.param_start = s.saved_param_start;
                s.length_pending = true;
                s.advance_length = -1;
                s.defaults = false;
            }
            return;
        }
        BinaryHeader(cls, id);
        return;
    }
    // Character encoding.
    WritePoint();
    std::int32_t first = 48 + cls;
    std::int32_t second = -1;
    switch (cls) {
        case 0: case 2: case 3: second = 32 + id - 1; break;
        case 1:
            if (id == 12) {
                second = s.defaults ? 0x2C : 0x2B;
                s.defaults = !s.defaults;
            } else {
                // Codes 43 and 44 belong to the two halves of element 12, so higher ids move up by
                // one: id 11 gives 42 and id 13 gives 45.
                second = id <= 11 ? 32 + id - 1 : 32 + id;
            }
            break;
        case 4:
            // The first eleven primitives have a code of a single byte, 34 for a marker; second
            // stays -1 and nothing more is written.
            if (id <= 11) {
                first = 32 + id - 1;
            } else {
                first = 0x34;
                second = 32 + id - 12;
            }
            break;
        case 5:
            // The ids fall into four runs over two lead bytes, the second byte restarting at 32 or
            // 48: line colour, id 4, gives 0x35 35 and edge width, id 28, gives 0x36 39.
            if (id <= 8) { first = 0x35; second = 32 + id - 1; }
            else if (id <= 20) { first = 0x35; second = 48 + id - 9; }
            else if (id <= 33) { first = 0x36; second = 32 + id - 21; }
            else { first = 0x36; second = 48 + id - 34; }
            break;
        case 6: first = 0x37; second = id < 0 ? 0x30 : 32 + id - 1; break;
        case 7: first = 0x37; second = 32 + id; break;
        default: break;
    }
    AppendByte(first);
    if (second >= 0) AppendByte(second);
}

void CGMEND() {
    State& s = S();
    if (s.encoding == 4) {
        ClearLine(" ;");
        return;
    }
    if (s.encoding == 3) {
        std::int32_t length = s.advance_length;
        if (s.length_pending) {
            length = s.fill - s.param_start;
            FillLength(length);
            s.length_pending = false;
        }
        // Elements start on even offsets, so an odd length is followed by one zero byte that the
        // length does not count. Partition words are two bytes each and don't affect this.
        if (length >= 0 && (length & 1) != 0) AppendByte(0);
        s.advance_length = -1;
        s.part_left = -1;
        // Only here, with the length filled in, may the bytes of a binary element leave the
        // buffer.
        WritePoint();
        return;
    }
    AppendByte(10);
    WritePoint();
}

void CGMINT(const std::int32_t* values, std::int32_t n) {
    State& s = S();
    if (n < 1) return;
    if (s.encoding == 4) {
        if (n == 1) {
            ClearIntegerLine(values[0]);
            return;
        }
        std::string line = "  ";
        for (std::int32_t i = 0; i < n; ++i) {
            // Eight numbers to a line, so ten values give lines of 8 and 2; the test on i > 0
            // prevents an empty first line. No write-out point is passed in this function, which
            // is why WriteCells hands over long lists in pieces.
            if (i > 0 && i % 8 == 0) {
                ClearLine(line);
                line.clear();
            }
            line += "  " + IntegerField(values[i]);
        }
        ClearLine(line);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (s.encoding == 3) BinaryInteger(values[i]);
        else CharInteger(values[i]);
    }
}

void CGMPAR(float x) {
    State& s = S();
    if (s.encoding == 4) ClearRealLine(x);
    else if (s.encoding == 3) BinaryReal(x);
    else CharReal(x);
}

void CGMRGB(std::int32_t red, std::int32_t green, std::int32_t blue) {
    State& s = S();
    if (s.encoding == 4) {
        char text[64];
        std::snprintf(text, sizeof text, "    %3d,%3d,%3d", red, green, blue);
        ClearLine(text);
    } else if (s.encoding == 3) {
        AppendByte(red);
        AppendByte(green);
        AppendByte(blue);
    } else {
        // Each of the four bytes carries two bits of every component, the highest pair first. Pure
        // red, 255, 0, 0, sets 32 and 4 in each and gives 100 four times.
        for (int i = 0; i < 4; ++i) {
            const int hi = 7 - 2 * i, lo = 6 - 2 * i;
            auto bit = [](std::int32_t v, int k) { return (v >> k) & 1; };
            AppendByte(64 + 32 * bit(red, hi) + 16 * bit(green, hi) + 8 * bit(blue, hi) +
                       4 * bit(red, lo) + 2 * bit(green, lo) + bit(blue, lo));
        }
    }
}

void CgmSelectForTests(std::int32_t encoding, std::int32_t channel) {
    State& s = S();
    s.encoding = encoding;
    s.channel = channel;
    s.fill = 0;
    s.capacity = 288;
    s.defaults = false;
    s.length_pending = false;
    // Capture stays on until the next Open turns it off, so a test that needs no device never
    // writes to the channel.
    s.capture = true;
    s.captured.clear();
}

std::string CgmPendingForTests() {
    State& s = S();
    // Bytes already written out come first, then those still in the buffer, which keeps the order
    // of production. Nothing is cleared, so a second call returns the same text.
    std::string out = s.captured;
    for (std::int32_t i = 0; i < s.fill; ++i)
        out.push_back(static_cast<char>(s.buffer[static_cast<std::size_t>(i)]));
    return out;
}

void CgmWriteOutForTests() { WriteOut(); }

}  // namespace quillane
