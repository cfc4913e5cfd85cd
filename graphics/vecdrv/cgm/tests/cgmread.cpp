// The tests' metafile reader: binary elements (header word: class in bits 12-15, id in 5-11,
// length in 0-4, 31 announcing a 15-bit long length with a partition flag; odd lists padded)
// and character elements (opcode bytes 0x20-0x3F, parameters in 0x40-0x7F, strings between
// ESC X and ESC backslash).
#include "graphics/vecdrv/cgm/tests/cgmread.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace quillane::cgmtest {

namespace {

// Splits a metafile in one of three encodings into Element records and turns an element's
// parameters into plain numbers, so that tests can compare encodings with each other. ReadBinary,
// ReadCharacter and ReadClearText fill in class, id and raw parameter bytes and append faults to
// the caller's list. Decode then picks a parameter layout from class, id and encoding and walks
// those bytes with it, so it must be told the encoding the element was read from. Nothing that
// changes is kept between calls.
int Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

// The cast to 16 bits supplies the sign: FF FE is 65534 as an unsigned word and comes back as -2.
// Both bytes must lie inside p.
std::int32_t BinInt(const std::string& p, std::size_t at) {
    return static_cast<std::int16_t>((Byte(p, at) << 8) | Byte(p, at + 1));
}

// The fraction is unsigned and is added to a signed whole part, so -1.5 is held as whole -2 and
// fraction 0x8000: -2 + 32768 / 65536.
double BinReal(const std::string& p, std::size_t at) {
    const int whole = BinInt(p, at);
    const int frac = (Byte(p, at + 2) << 8) | Byte(p, at + 3);
    return whole + frac / 65536.0;
}

// A truncation ends the reading: the element cut short is dropped and those finished before it are
// returned. Other faults are noted and reading goes on.
std::vector<Element> ReadBinary(const std::string& bytes, std::vector<std::string>& problems,
                                int* noops) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The last part of an element is rounded up to even below, so an odd position here comes
        // from odd partition lengths further back.
        if (i % 2 != 0) problems.push_back("element at an odd position");
        if (i + 2 > bytes.size()) {
            problems.push_back("truncated header");
            break;
        }
        const int h = (Byte(bytes, i) << 8) | Byte(bytes, i + 1);
        Element e;
        e.at = i;
        i += 2;
        // A header of 0x4028, for example, gives class 4, id 1 and a length of 8.
        e.cls = h >> 12;
        e.id = (h >> 5) & 127;
        std::size_t len = h & 31;
        // 31 is a marker and not a length, so an element of exactly 31 parameter bytes needs the
        // long form too.
        if (len == 31) {
            if (i + 2 > bytes.size()) {
                problems.push_back("truncated long length");
                break;
            }
            int l = (Byte(bytes, i) << 8) | Byte(bytes, i + 1);
            len = l & 0x7fff;
            i += 2;
            // Partitions: each but the last has bit 15 set; the next begins with its own word.
            while (l & 0x8000) {
                if (len % 2 != 0) problems.push_back("odd partition");
                // The two extra bytes are the next partition's length word, which is read just
                // below.
                if (i + len + 2 > bytes.size()) {
                    problems.push_back("truncated partition");
                    // A break would leave only the partition loop and carry on with this length,
                    // so the function returns instead.
                    return out;
                }
                e.params += bytes.substr(i, len);
                i += len;
                l = (Byte(bytes, i) << 8) | Byte(bytes, i + 1);
                len = l & 0x7fff;
                i += 2;
            }
        }
        if (i + len > bytes.size()) {
            problems.push_back("truncated parameters");
            break;
        }
        // Appended, not assigned, because params may already hold earlier partitions.
        e.params += bytes.substr(i, len);
        i += len;
        if (len % 2 != 0) {
            // The end of the input is tested first, since the missing byte may be the very last
            // one. i moves on either way, at most one past the end, which also ends the loop.
            if (i >= bytes.size() || bytes[i] != 0) problems.push_back("padding byte missing");
            ++i;
        }
        // size covers the header, any length words and the padding; params holds the parameter
        // bytes alone.
        e.size = i - e.at;
        if (e.cls == 0 && e.id == 0) {
            if (len != 0) problems.push_back("NO-OP with parameters");
            if (noops) ++*noops;
            continue;
        }
        // Inside nested elements, at counts from the start of e.params and not from the start of
        // the file. NO-OPs found there go to the same counter.
        if (e.cls == 1 && e.id == 12) e.nested = ReadBinary(e.params, problems, noops);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<Element> ReadCharacter(const std::string& bytes, std::vector<std::string>& problems) {
    std::vector<Element> out;
    // Finished elements go to target: out itself, or the nested list of out's last element while a
    // defaults replacement is open. During that time out grows only at another begin, which sets
    // target anew, so the pointer stays valid.
    std::vector<Element>* target = &out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const int b0 = Byte(bytes, i++);
        Element e;
        if (b0 >= 0x20 && b0 <= 0x2F) {
            e.cls = 4;
            // One-byte opcodes count from id 1: 0x20 is id 1 and 0x26 is id 7.
            e.id = b0 - 0x20 + 1;
        } else if (b0 >= 0x30 && b0 <= 0x3F && i < bytes.size()) {
            const int b1 = Byte(bytes, i++);
            const int cls = b0 - 0x30;
            if (b1 < 0x20 || b1 > 0x3F) problems.push_back("bad opcode byte");
            switch (cls) {
                case 0: case 2: case 3: e.cls = cls; e.id = b1 - 0x20 + 1; break;
                case 1:
                    e.cls = 1;
                    // Begin and end share id 12, so the codes after them run one lower than those
                    // before: 0x2A is id 11, 0x2D is id 13.
                    if (b1 == 0x2B || b1 == 0x2C) e.id = 12;
                    else e.id = b1 < 0x2B ? b1 - 0x20 + 1 : b1 - 0x20;
                    break;
                case 4: e.cls = 4; e.id = b1 - 0x20 + 12; break;
                case 5: e.cls = 5; e.id = b1 < 0x30 ? b1 - 0x20 + 1 : b1 - 0x30 + 9; break;
                // Lead byte 0x36 carries class 5 on from id 21: 0x36 0x21 is id 22 and 0x36 0x30
                // is id 34.
                case 6: e.cls = 5; e.id = b1 < 0x30 ? b1 - 0x20 + 21 : b1 - 0x30 + 34; break;
                case 7: e.cls = 7; e.id = b1 - 0x20; break;
                default: problems.push_back("unknown class"); break;
            }
            if (b0 == 0x31 && b1 == 0x2C) {   // end of the defaults replacement
                if (target == &out) problems.push_back("defaults end without begin");
                target = &out;
                // The parameter scan below is not reached for this opcode, so its line feed is
                // taken here; left in place, it would be reported as a misplaced parameter byte.
                if (i < bytes.size() && bytes[i] == '\n') ++i;
                continue;
            }
        } else {
            problems.push_back("parameter byte where an opcode belongs");
            // One byte has been used up, so the search for the next opcode resumes at the
            // following one.
            continue;
        }
        if (e.cls == 1 && e.id == 12) {   // the begin of the defaults carries no parameters
            out.push_back(std::move(e));
            target = &out.back().nested;
            continue;
        }
        // Parameters run to a line feed or to the next opcode.
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] != '\n' && !(Byte(bytes, i) >= 0x20 && Byte(bytes, i) <= 0x3F)) {
            const int b = Byte(bytes, i);
            // A string is stepped over whole, because its characters may be line feeds or lie in
            // the opcode range, as a blank (0x20) does.
            if (b == 27 && i + 1 < bytes.size() && bytes[i + 1] == 'X') {
                const std::size_t end = bytes.find("\x1b\\", i + 2);
                if (end == std::string::npos) {
                    problems.push_back("unterminated string");
                    i = bytes.size();
                    break;
                }
                i = end + 2;
            } else if (b == 27 && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
                i += 2;
            } else if (b >= 0x40 && b <= 0x7F) {
                ++i;
            } else {
                problems.push_back("stray byte in parameters");
                ++i;
            }
        }
        // The string delimiters stay in params; Decode finds the text by them.
        e.params = bytes.substr(start, i - start);
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        target->push_back(std::move(e));
    }
    if (target != &out) problems.push_back("defaults replacement not ended");
    return out;
}

// In a number's first byte 0x20 means more bytes follow, 0x10 is the sign and four bits are value;
// later bytes add five bits each. 0x61 0x42 is 1 * 32 + 2 = 34, and 0x71 0x42 is -34.
std::vector<std::int64_t> CharNumbers(const std::string& p) {
    std::vector<std::int64_t> out;
    std::size_t i = 0;
    while (i < p.size()) {
        int b = Byte(p, i);
        if (b == 27) {   // skip a string
            const std::size_t end = p.find("\x1b\\", i + 2);
            i = end == std::string::npos ? p.size() : end + 2;
            continue;
        }
        const bool negative = (b & 0x10) != 0;
        std::int64_t v = b & 0x0F;
        // i is left on the number's last byte. A number cut off by the end of p keeps the bits
        // read so far.
        while ((b & 0x20) != 0 && ++i < p.size()) {
            b = Byte(p, i);
            v = (v << 5) | (b & 0x1F);
        }
        ++i;
        out.push_back(negative ? -v : v);
    }
    return out;
}

namespace {

// Parameter layouts of the drawing elements: r real, i integer, c colour, s string, e enumerated,
// x an encoding's extra integer (left out), and '*' repeats the letter before it to the end.
std::string Layout(int cls, int id, int encoding) {
    // An empty layout makes Decode return no values and report nothing.
    if (cls == 4) {
        switch (id) {
            case 1: case 3: case 7: case 12: case 15: return "r*";
            case 4: return "rres";
            // Clear text has one extra integer ahead of the cells, the other two encodings have
            // two.
            case 9: return encoding == 4 ? "rrrrrriixi*" : "rrrrrriixxi*";
            default: return "";
        }
    }
    if (cls == 5) {
        switch (id) {
            case 3: case 7: case 12: case 13: case 15: case 16: case 33: return "r*";
            case 18: return "eerr";
            case 22: return "e";
            case 32: return encoding == 2 ? "iiixxi*" : "iiixi*";
            case 34: return encoding == 2 ? "ixc*" : "ic*";
            default: return "i";
        }
    }
    if (cls == 2 && id == 7) return "c";
    return "";
}

const std::map<std::string, std::pair<int, int>>& ClearNames() {
    // Class and id match those the opcodes give, so one Layout serves clear text as well. The key
    // is the full name as it stands on the element's line.
    static const std::map<std::string, std::pair<int, int>> names = {
        {"BegPic", {0, 3}}, {"BegPicBody", {0, 4}}, {"EndPic", {0, 5}}, {"End_MF", {0, 2}},
        {"BackColr", {2, 7}}, {"Line", {4, 1}}, {"Marker", {4, 3}}, {"Text", {4, 4}},
        {"Polygon", {4, 7}}, {"CellArray", {4, 9}}, {"Circle", {4, 12}}, {"ArcCtr", {4, 15}},
        {"LineType", {5, 2}}, {"LineWidth", {5, 3}}, {"LineColr", {5, 4}}, {"MarkerType", {5, 6}},
        {"MarkerSize", {5, 7}}, {"MarkerColr", {5, 8}}, {"TextFontIndex", {5, 10}},
        {"CharExpan", {5, 12}}, {"CharSpace", {5, 13}}, {"TextColr", {5, 14}},
        {"CharHeight", {5, 15}}, {"CharOri", {5, 16}}, {"TextAlign", {5, 18}}, {"CharSetIndex", {5, 19}},
        {"IntStyle", {5, 22}}, {"FillColr", {5, 23}}, {"HatchIndex", {5, 24}},
        {"PatIndex", {5, 25}}, {"PatTable", {5, 32}}, {"PatSize", {5, 33}}, {"ColrTable", {5, 34}},
    };
    return names;
}

// The character encoding's direct colour: four bytes of two bits of each component.
void CharColour(const std::string& p, std::size_t at, std::vector<double>& out) {
    // Bits 5, 4 and 3 of a byte are the higher bits of red, green and blue, bits 2, 1 and 0 the
    // lower ones, and the first byte is the most significant. Four bytes of 0x64 give 255, 0, 0.
    // Missing bytes leave zero bits.
    int rgb[3] = {0, 0, 0};
    for (int k = 0; k < 4 && at + k < p.size(); ++k) {
        const int b = Byte(p, at + k);
        for (int c = 0; c < 3; ++c) {
            rgb[c] |= ((b >> (5 - c)) & 1) << (7 - 2 * k);
            rgb[c] |= ((b >> (2 - c)) & 1) << (6 - 2 * k);
        }
    }
    for (int v : rgb) out.push_back(v);
}

// Offset of the next basic-form number in a character parameter string.
std::size_t SkipCharNumber(const std::string& p, std::size_t at) {
    while (at < p.size() && (Byte(p, at) & 0x20) != 0) ++at;
    // For a number cut off by the end of p this is one past p.size(); the caller's loop test and
    // substr both allow for that.
    return at + 1;
}

}  // namespace

std::vector<Element> ReadClearText(const std::string& text, std::vector<std::string>& problems) {
    std::vector<Element> out;
    std::istringstream in(text);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        // The order of these tests matters: the lone semicolon line and the two-blank parameter
        // lines would also pass the one-blank test for element names.
        if (line == " ;") {
            if (!open) problems.push_back("end without element");
            open = false;
        } else if (line.rfind("  ", 0) == 0) {
            if (!open || out.empty()) problems.push_back("parameter outside an element: " + line);
            else out.back().params += line + "\n";
        } else if (line == " BegMF_Defaults ;") {
            // This line ends itself, so nothing is opened. The elements of the defaults then go
            // into out like any others, not into a nested list.
            continue;
        } else if (line == " EndMF_Defaults") {
            // An element without class or id is added so that the semicolon line that follows
            // finds one open.
            out.emplace_back();
            open = true;
        } else if (line.size() > 1 && line[0] == ' ') {
            if (open) problems.push_back("element inside an element: " + line);
            Element e;
            const auto it = ClearNames().find(line.substr(1));
            if (it != ClearNames().end()) {
                e.cls = it->second.first;
                e.id = it->second.second;
            }
            out.push_back(std::move(e));
            open = true;
        } else {
            problems.push_back("stray line: " + line);
        }
    }
    if (open) problems.push_back("element not ended");
    return out;
}

// For character-encoded lines and polygons the stored displacements are summed at the end, each
// value onto the one two places earlier, which is the same axis of the previous point: 10 20 1 2 3
// 4 becomes 10 20 11 22 14 26.
Decoded Decode(const Element& e, int encoding) {
    Decoded d;
    const std::string layout = Layout(e.cls, e.id, encoding);
    const std::string& p = e.params;
    if (encoding == 4) {
        // Numbers and keywords in order; strings apart.
        static const char* const kStyles[] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
        std::istringstream lines(p);
        std::string line;
        std::vector<double> tokens;
        while (std::getline(lines, line)) {
            const auto q = line.find('"');
            if (q != std::string::npos) {
                // Runs from the first quote to the last one on the line, so quotes in between stay
                // in the text as written.
                d.text = line.substr(q + 1, line.rfind('"') - q - 1);
                continue;
            }
            const std::string word = line.substr(line.find_first_not_of(' '));
            // Keywords are compared with the whole line less its leading blanks, so each must
            // stand on a line of its own.
            if (word == "FINAL") tokens.push_back(1);
            // text alignment
            static const char* const kAlignments[][2] = {{"NORMHORIZ", "NORMVERT"}, {"LEFT", "TOP"}, {"CTR", "CAP"},
                                                         {"RIGHT", "HALF"}, {"CONTHORIZ", "BASE"}};
            // The row number is the value, whichever column matches: LEFT and TOP give 1, BASE
            // gives 4.
            for (int k = 0; k < 5; ++k)
                if (word == kAlignments[k][0] || word == kAlignments[k][1]) tokens.push_back(k);
            for (int k = 0; k < 5; ++k)
                if (word == kStyles[k]) tokens.push_back(k);
            // A point such as (1.5,2) turns into two numbers parted by blanks. On a keyword line
            // the first read fails and adds nothing.
            for (char& c : line)
                if (c == '(' || c == ')' || c == ',') c = ' ';
            std::istringstream numbers(line);
            double v;
            while (numbers >> v) tokens.push_back(v);
        }
        std::size_t slot = 0;
        for (std::size_t t = 0; t < tokens.size() && slot < layout.size();) {
            const char kind = layout[slot];
            // A letter followed by a star keeps its slot for the rest of the tokens. With layout
            // ic* the tokens 5 255 0 0 0 0 255 give the index 5 and two colours.
            if (slot + 1 >= layout.size() || layout[slot + 1] != '*') ++slot;
            // The string was set aside above and has no token, so only its slot is used up.
            if (kind == 's') continue;
            const std::size_t take = kind == 'c' ? 3 : 1;
            if (kind != 'x')
                for (std::size_t k = 0; k < take && t + k < tokens.size(); ++k) d.values.push_back(tokens[t + k]);
            t += take;
        }
        return d;
    }
    std::size_t at = 0;
    std::size_t slot = 0;
    std::vector<double> sums;   // character point lists: running sums
    while (at < p.size() && slot < layout.size()) {
        const char kind = layout[slot];
        if (slot + 1 >= layout.size() || layout[slot + 1] != '*') ++slot;
        if (encoding == 3) {
            switch (kind) {
                case 'r': d.values.push_back(BinReal(p, at)); at += 4; break;
                case 'i': case 'e': d.values.push_back(BinInt(p, at)); at += 2; break;
                case 'x': at += 2; break;
                case 'c':
                    for (int k = 0; k < 3; ++k) d.values.push_back(Byte(p, at + k));
                    at += 3;
                    break;
                case 's': {
                    // One byte holds the string's length and the characters follow it.
                    const std::size_t n = Byte(p, at);
                    d.text = p.substr(at + 1, n);
                    at += 1 + n;
                    break;
                }
                default: at = p.size(); break;
            }
            continue;
        }
        if (kind == 's') {
            const std::size_t begin = p.find("\x1bX", at);
            const std::size_t end = begin == std::string::npos ? begin : p.find("\x1b\\", begin + 2);
            // Without a complete string the place of the next parameter is unknown, so decoding
            // ends with what it has.
            if (end == std::string::npos) break;
            d.text = p.substr(begin + 2, end - begin - 2);
            at = end + 2;
        } else if (kind == 'c') {
            CharColour(p, at, d.values);
            at += 4;
        } else {
            const std::size_t next = SkipCharNumber(p, at);
            // Exactly one number is cut out, so that its kind can be chosen from the layout before
            // the next is read.
            const std::vector<std::int64_t> one = CharNumbers(p.substr(at, next - at));
            at = next;
            if (kind == 'x' || one.empty()) continue;
            // Reals are held in units of 1/65536: 98304 becomes 1.5.
            d.values.push_back(kind == 'r' ? one[0] / 65536.0 : static_cast<double>(one[0]));
        }
    }
    // A character-encoded point list holds the first point and then displacements.
    if (encoding == 2 && e.cls == 4 && (e.id == 1 || e.id == 7))
        for (std::size_t i = 2; i < d.values.size(); ++i) d.values[i] += d.values[i - 2];
    return d;
}

}  // namespace quillane::cgmtest
