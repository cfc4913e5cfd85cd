// platform/win/pagedoc.cpp: a page raster as a document: PNG, PDF with one Flate image, or
// level 3 PostScript with one Flate-compressed, ASCII85 image. The raster is compressed row by
// row as it is read, so no second copy of the page is held.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/printer.h"
#include "platform/win/raster.h"

namespace quillane::win {

namespace {

// Deflates the raster's rows as 8-bit RGB, each row after FILTER_BYTE when it is 0 or more.
std::string DeflateRows(const Raster& raster, int filter_byte) {
    // Zeroed fields make zlib use its own allocator, and avail_in starts at 0, so pump(Z_FINISH)
    // also works for a raster without rows.
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::string out;
    const std::size_t width = raster.width > 0 ? static_cast<std::size_t>(raster.width) : 0;
    // The extra byte is room for the filter byte; without a filter the row simply ends one byte
    // earlier, which is why avail_in is taken from p and not from the vector's size.
    std::vector<unsigned char> row(width * 3 + 1);
    std::vector<unsigned char> chunk(1 << 16);
    // A completely filled chunk means deflate may hold more output, so the loop goes round until a
    // call leaves room. Only then has the row been taken in whole, and row can be overwritten with
    // the next one.
    auto pump = [&](int flush) {
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < raster.height; ++y) {
        unsigned char* p = row.data();
        if (filter_byte >= 0) *p++ = static_cast<unsigned char>(filter_byte);
        const std::uint32_t* q = raster.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            const std::uint32_t v = q[x];   // read once: the bytes written may alias it
            p[0] = static_cast<unsigned char>(v >> 16);
            p[1] = static_cast<unsigned char>(v >> 8);
            p[2] = static_cast<unsigned char>(v);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(p - row.data());
        pump(Z_NO_FLUSH);
    }
    // No input is left here; this call brings out what deflate still holds back and closes the
    // stream with its checksum.
    pump(Z_FINISH);
    deflateEnd(&z);
    return out;
}

// Most significant byte first, as PNG wants its numbers: 258 becomes the bytes 0, 0, 1, 2.
void Put32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

// The length counts DATA alone, while the CRC covers the type and the data. START is therefore
// taken after the length has been written; an empty chunk such as IEND still carries a CRC over
// its type.
void Chunk(std::string& png, const char type[5], const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.append(type, 4);
    png += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + start), static_cast<uInt>(png.size() - start));
    Put32(png, static_cast<std::uint32_t>(crc));
}

std::string Png(const Raster& raster, int dpi) {
    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    Put32(header, static_cast<std::uint32_t>(raster.width));
    Put32(header, static_cast<std::uint32_t>(raster.height));
    // The explicit count is needed because the literal holds zero bytes, at which a plain C string
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);   // 8 bits, RGB, deflate, filters, no interlace
    Chunk(png, "IHDR", header);
    if (dpi > 0) {
        std::string phys;
        // One inch is 0.0254 m, so this is dpi * 10000 / 254, with half the divisor added to round
        // to nearest: 300 dpi gives 3000127 / 254 = 11811. The long long constant keeps the
        // product from overflowing int.
        const auto per_metre = static_cast<std::uint32_t>((dpi * 10000LL + 127) / 254);
        Put32(phys, per_metre);
        Put32(phys, per_metre);
        phys += '\x01';
        Chunk(png, "pHYs", phys);
    }
    // PNG expects a filter byte ahead of each row; 0 means the row is stored unfiltered. PDF and
    // PostScript read bare rows and pass -1.
    Chunk(png, "IDAT", DeflateRows(raster, 0));
    Chunk(png, "IEND", "");
    return png;
}

// Pixels as points of 1/72 inch with two decimals: 2480 pixels at 300 dpi give "595.20". A dpi of
// 0 or less gives "0.00" and avoids the division.
std::string Points(int pixels, int dpi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", dpi > 0 ? pixels * 72.0 / dpi : 0.0);
    return buf;
}

}  // namespace

// The result is a string literal in both PDF and PostScript, and printer.cpp uses it for page text
// as well. Bytes outside printable ASCII are written with exactly three octal digits, so a digit
// following in the text is not taken into the escape: byte 233 becomes \351.
std::string PrintLiteral(std::string_view text) {
    std::string r = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') r += '\\';
        if (c < 32 || c > 126) {
            char oct[8];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            r += oct;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + ")";
}

namespace {

// Objects get their numbers from the order of the object() calls: catalog 1, page tree 2, page 3,
// image 4, content 5, information 6. The references in the bodies and in the trailer are written
// out by hand, so moving or inserting a call means renumbering them.
std::string Pdf(const Raster& raster, int dpi, std::string_view title, int turn) {
    const std::string w = Points(raster.width, dpi), h = Points(raster.height, dpi);
    const std::string image = DeflateRows(raster, -1);
    // PDF draws an image into a square of side 1; the matrix stretches that square to the page
    // size in points.
    const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        // The offset must be noted before the object is appended, since the cross-reference table
        // points at the first byte of its "N 0 obj" line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "]" +
           (turn != 0 ? " /Rotate " + std::to_string(turn) : std::string()) + " /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
    // /Length counts the compressed bytes only; the line feed before endstream is not part of the
    // stream.
    object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(raster.width) + " /Height " +
           std::to_string(raster.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
           std::to_string(image.size()) + " >>\nstream\n" + image + "\nendstream");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    object("<< /Title " + PrintLiteral(title) + " /Producer (quillane) >>");
    const std::size_t xref = pdf.size();
    // Entry 0 is the fixed head of the free list, so the table and /Size count one more than the
    // objects written.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[24];
        // Readers find entries by multiplication, so each has to be 20 bytes: 10 digits, a space,
        // 5 digits, a space, the letter n, a space and the line feed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// ASCII85 of BYTES in lines of 75 characters, ended by "~>".
void Ascii85(std::string& out, const std::string& bytes) {
    int column = 0;
    auto put = [&](char c) {
        out += c;
        if (++column == 75) {
            out += '\n';
            column = 0;
        }
    };
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; i += 4) {
        // A short last group of k bytes is filled up with zeros and written as k + 1 digits, from
        // which the decoder knows its length. The short form 'z' stands for four zero bytes only:
        // a single zero byte at the end comes out as "!!".
        const std::size_t k = std::min<std::size_t>(4, n - i);
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) v = (v << 8) | (j < k ? p[i + j] : 0);
        if (v == 0 && k == 4) {
            put('z');
            continue;
        }
        char digits[5];
        // Division yields the lowest digit first, so the array is filled from its end.
        for (int j = 4; j >= 0; --j) {
            digits[j] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        for (std::size_t j = 0; j <= k; ++j) put(digits[j]);
    }
    // The end mark bypasses put(), so a line break can't fall between its two characters.
    out += "~>\n";
}

std::string PostScript(const Raster& raster, int dpi, std::string_view title, int turn) {
    const std::string orientation = turn == 0 ? "Portrait" : "Landscape";
    const std::string page_orientation = turn == 0 ? "Portrait" : turn == 90 ? "Landscape" : "Seascape";
    const std::string w = Points(raster.width, dpi), h = Points(raster.height, dpi);
    const std::string W = std::to_string(raster.width), H = std::to_string(raster.height);
    const std::string image = DeflateRows(raster, -1);
    // The bounding box is in whole points and rounded up to hold the entire page: 2480 pixels at
    // 300 dpi are 595.2 points, written as 596. The negative height in the image matrix puts the
    // raster's first row at the top, as PostScript counts upwards from the bottom.
    std::string ps = "%!PS-Adobe-3.0\n%%Creator: quillane\n%%Title: " + PrintLiteral(title) +
                     "\n%%LanguageLevel: 3\n%%Pages: 1\n%%BoundingBox: 0 0 " +
                     std::to_string(dpi > 0 ? (raster.width * 72 + dpi - 1) / dpi : 0) + " " +
                     std::to_string(dpi > 0 ? (raster.height * 72 + dpi - 1) / dpi : 0) +
                     "\n%%Orientation: " + orientation + "\n%%EndComments\n%%BeginSetup\n<< /PageSize [" + w +
                     " " + h + "] >> setpagedevice\n%%EndSetup\n%%Page: 1 1\n%%PageOrientation: " +
                     page_orientation + "\nsave\n" + w + " " + h +
                     " scale\n/DeviceRGB setcolorspace\n<< /ImageType 1 /Width " + W + " /Height " + H +
                     " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + W + " 0 0 -" + H + " 0 " + H +
                     "]\n   /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> image\n";
    ps.reserve(ps.size() + image.size() * 5 / 4 + image.size() / 75 + 64);
    // The image operator reads its data from the program text itself, so the encoded bytes must
    // follow it directly; after "~>" the interpreter goes on with "restore".
    Ascii85(ps, image);
    return ps + "restore\nshowpage\n%%Trailer\n%%EOF\n";
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Any other driver name, the empty one included, means PostScript.
PageForm PageFormOf(std::string_view driver) {
    if (SameWord(driver, "PDF")) return PageForm::kPdf;
    if (SameWord(driver, "PNG")) return PageForm::kPng;
    return PageForm::kPostScript;
}

const char* PageFormExtension(PageForm form) {
    switch (form) {
    case PageForm::kPdf: return "pdf";
    case PageForm::kPng: return "png";
    default: return "ps";
    }
}

// Title and turn reach PDF and PostScript only; a PNG carries neither.
std::string EncodePage(const Raster& raster, int dpi, PageForm form, std::string_view title, int turn) {
    switch (form) {
    case PageForm::kPdf: return Pdf(raster, dpi, title, turn);
    case PageForm::kPng: return Png(raster, dpi);
    default: return PostScript(raster, dpi, title, turn);
    }
}

// Moves the box around all non-white pixels to the middle of the raster and leaves white behind
// it. A blank or empty raster stays as it is.
void CentreDrawing(Raster& raster) {
    const int w = raster.width, h = raster.height;
    if (w <= 0 || h <= 0) return;
    auto ink = [](std::uint32_t p) { return (p & 0xffffffu) != 0xffffffu; };
    // The box around the ink. A page is mostly white: each row is first tested whole, in blocks
    // without branches, and a row with ink is searched from either end only as far as the box
    // found so far reaches.
    constexpr int kBlock = 16;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = raster.pixels.data() + static_cast<std::size_t>(y) * w;
        // Inverting turns white into 0 in the low 24 bits, so DARK stays 0 there exactly when the
        // whole row is white; the top byte is masked off below.
        std::uint32_t dark = 0;
        int x = 0;
        for (; x + kBlock <= w; x += kBlock)
            for (int k = 0; k < kBlock; ++k) dark |= ~row[x + k];
        for (; x < w; ++x) dark |= ~row[x];
        if ((dark & 0xffffffu) == 0) continue;
        if (y1 < 0) y0 = y;
        y1 = y;
        for (int a = 0; a < x0; ++a)
            if (ink(row[a])) {
                x0 = a;
                break;
            }
        for (int b = w - 1; b > x1; --b)
            if (ink(row[b])) {
                x1 = b;
                break;
            }
    }
    if (x1 < 0) return;
    // Left margin x0 and right margin w-1-x1 are evened out by half their difference: with w = 100
    // and ink from 10 to 29 the margins are 10 and 70, so dx = 30 and both become 40. A negative
    // shift goes left or up, and an odd difference leaves one pixel over. The shift never exceeds
    // the margin it eats into, so the box stays inside the raster.
    const int dx = (w - 1 - x1 - x0) / 2, dy = (h - 1 - y1 - y0) / 2;
    if (dx == 0 && dy == 0) return;
    // Row by row in place, in the order that reads each row before it is written over.
    std::vector<std::uint32_t> span(static_cast<std::size_t>(x1 - x0 + 1));
    for (int k = 0; k <= y1 - y0; ++k) {
        const int y = dy > 0 ? y1 - k : y0 + k;
        const auto from = raster.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w + x0;
        // The row is taken out whole before it is whitened and written back, because for dy = 0
        // the old and the new place may overlap.
        std::copy(from, from + static_cast<std::ptrdiff_t>(span.size()), span.begin());
        std::fill(from, from + static_cast<std::ptrdiff_t>(span.size()), 0xffffffu);
        std::copy(span.begin(), span.end(), raster.pixels.begin() + static_cast<std::ptrdiff_t>(y + dy) * w + x0 + dx);
    }
}

}  // namespace quillane::win
