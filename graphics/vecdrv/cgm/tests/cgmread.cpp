// The tests' metafile reader: binary elements (header word: class in bits 12-15, id in 5-11,
// length in 0-4, 31 announcing a 15-bit long length with a partition flag; odd lists padded)
// and character elements (opcode bytes 0x20-0x3F, parameters in 0x40-0x7F, strings between
// ESC X and ESC backslash).
#include "graphics/vecdrv/cgm/tests/cgmread.h"

namespace quillane::cgmtest {

namespace {

int Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

std::int32_t BinInt(const std::string& p, std::size_t at) {
    return static_cast<std::int16_t>((Byte(p, at) << 8) | Byte(p, at + 1));
}

double BinReal(const std::string& p, std::size_t at) {
    const int whole = BinInt(p, at);
    const int frac = (Byte(p, at + 2) << 8) | Byte(p, at + 3);
    return whole + frac / 65536.0;
}

std::vector<Element> ReadBinary(const std::string& bytes, std::vector<std::string>& problems,
                                int* noops) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (i % 2 != 0) problems.push_back("element at an odd position");
        if (i + 2 > bytes.size()) {
            problems.push_back("truncated header");
            break;
        }
        const int h = (Byte(bytes, i) << 8) | Byte(bytes, i + 1);
        i += 2;
        Element e;
        e.cls = h >> 12;
        e.id = (h >> 5) & 127;
        std::size_t len = h & 31;
        if (len == 31) {
            if (i + 2 > bytes.size()) {
                problems.push_back("truncated long length");
                break;
            }
            const int l = (Byte(bytes, i) << 8) | Byte(bytes, i + 1);
            if (l & 0x8000) problems.push_back("partitioned list");
            len = l & 0x7fff;
            i += 2;
        }
        if (i + len > bytes.size()) {
            problems.push_back("truncated parameters");
            break;
        }
        e.params = bytes.substr(i, len);
        i += len;
        if (len % 2 != 0) {
            if (i >= bytes.size() || bytes[i] != 0) problems.push_back("padding byte missing");
            ++i;
        }
        if (e.cls == 0 && e.id == 0) {
            if (len != 0) problems.push_back("NO-OP with parameters");
            if (noops) ++*noops;
            continue;
        }
        if (e.cls == 1 && e.id == 12) e.nested = ReadBinary(e.params, problems, noops);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<Element> ReadCharacter(const std::string& bytes, std::vector<std::string>& problems) {
    std::vector<Element> out;
    std::vector<Element>* target = &out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const int b0 = Byte(bytes, i++);
        Element e;
        if (b0 >= 0x20 && b0 <= 0x2F) {
            e.cls = 4;
            e.id = b0 - 0x20 + 1;
        } else if (b0 >= 0x30 && b0 <= 0x3F && i < bytes.size()) {
            const int b1 = Byte(bytes, i++);
            const int cls = b0 - 0x30;
            if (b1 < 0x20 || b1 > 0x3F) problems.push_back("bad opcode byte");
            switch (cls) {
                case 0: case 2: case 3: e.cls = cls; e.id = b1 - 0x20 + 1; break;
                case 1:
                    e.cls = 1;
                    if (b1 == 0x2B || b1 == 0x2C) e.id = 12;
                    else e.id = b1 < 0x2B ? b1 - 0x20 + 1 : b1 - 0x20;
                    break;
                case 4: e.cls = 4; e.id = b1 - 0x20 + 12; break;
                case 5: e.cls = 5; e.id = b1 < 0x30 ? b1 - 0x20 + 1 : b1 - 0x30 + 9; break;
                case 6: e.cls = 5; e.id = b1 < 0x30 ? b1 - 0x20 + 21 : b1 - 0x30 + 34; break;
                case 7: e.cls = 7; e.id = b1 - 0x20; break;
                default: problems.push_back("unknown class"); break;
            }
            if (b0 == 0x31 && b1 == 0x2C) {   // end of the defaults replacement
                if (target == &out) problems.push_back("defaults end without begin");
                target = &out;
                if (i < bytes.size() && bytes[i] == '\n') ++i;
                continue;
            }
        } else {
            problems.push_back("parameter byte where an opcode belongs");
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
        e.params = bytes.substr(start, i - start);
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        target->push_back(std::move(e));
    }
    if (target != &out) problems.push_back("defaults replacement not ended");
    return out;
}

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
        while ((b & 0x20) != 0 && ++i < p.size()) {
            b = Byte(p, i);
            v = (v << 5) | (b & 0x1F);
        }
        ++i;
        out.push_back(negative ? -v : v);
    }
    return out;
}

}  // namespace quillane::cgmtest
