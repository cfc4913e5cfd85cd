// platform/win/x11/text.cpp: bytes to the UTF-8 the renderer draws.
#include "platform/win/x11/x11.h"

namespace quillane::win::x11 {

namespace {

// The length of the valid UTF-8 sequence starting at I (0 when there is none).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = 0;
    std::uint32_t min = 0, cp = 0;
    // Lead bytes 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2, min = 0x80, cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3, min = 0x800, cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    // This must come before the loop, which reads up to n - 1 bytes past i; a sequence cut off by
    // the end of the text counts as invalid.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    // Rejects overlong forms, values past Unicode's end and surrogates: e0 80 80 gives cp 0, below
    // min 0x800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string DisplayText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    // Decided once for the whole text: a single bad byte makes every byte from 0x80 up read as
    // Latin-1, even those in well-formed sequences.
    const bool utf8 = ValidUtf8(text);
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (utf8) {
            // n is never 0 here, since ValidUtf8 has walked the same sequence starts, so the loop
            // always advances.
            std::size_t n = Utf8Length(text, i);
            // C1 controls (U+0080 to U+009F) are blanks too
            if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
                out += ' ';
            } else {
                out.append(text.substr(i, n));
            }
            i += n;
        } else {
            if (c < 0xa0) {
                out += ' ';
            } else {
                // Latin-1 values equal their code points, so two bytes are enough: 0xe9 becomes c3
                // a9.
                out += static_cast<char>(0xc0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3f));
            }
            ++i;
        }
    }
    return out;
}

}  // namespace quillane::win::x11
