// graphics/font/font.cpp: glyph lookup and glyph decoding over the generated font tables.
// The tables are constant; nothing here keeps state between calls.
#include "graphics/font/font.h"

#include "graphics/font/font_tables.h"

namespace quillane {

namespace ft = font_tables;

namespace {

// Calls nest at most this deep; a deeper call ends the decoding.
constexpr int kMaxDepth = 5;
constexpr int kLanguageCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

// The result is within 1..11 for any input, so the table lookups below can subtract from it or
// multiply it without a range check.
int Language(int language) { return (language < 1 || language > 11) ? kFontLanguage : language; }

// Nibbles 11..15 stand for -1..-5, so 13 gives -3.
int Coordinate(int nibble) { return nibble <= 10 ? nibble : 10 - nibble; }

// x and y are shared by reference with nested calls: a sub-glyph starts from the caller's current
// point, and the caller goes on from where the sub-glyph stopped.
void RunFontZero(int position, int depth, int& x, int& y, GlyphProgram& out) {
    if (depth > out.depth) out.depth = depth;
    for (;;) {
        // Outside the stream STRBYT gives 0, which is kind 0, so a program that runs off the end
        // stops here.
        int byte = STRBYT(position++);
        int kind = byte >> 5;
        int pen = (byte >> 4) & 1;
        if (kind == 0) return;
        if (kind >= 4) {
            // The target is a 12-bit byte position: bytes 0x81 0x20 call position 288. The second
            // byte is consumed too, so decoding resumes after the call.
            int target = 256 * (byte & 15) + STRBYT(position++);
            // This also stops a glyph that calls itself. The points gathered so far stay in the
            // output.
            if (depth + 1 > kMaxDepth) {
                out.complete = false;
                return;
            }
            RunFontZero(target, depth + 1, x, y, out);
            if (!out.complete) return;
            continue;
        }
        // Kinds 1 and 2 change one coordinate and keep the other; kind 3 takes y here and x from
        // the next byte. Byte 0x34 is kind 1, pen 1, x 4.
        if (kind == 1) {
            x = Coordinate(byte & 15);
        } else if (kind == 2) {
            y = Coordinate(byte & 15);
        } else {
            y = Coordinate(byte & 15);
            x = Coordinate(STRBYT(position++) & 15);
        }
        out.points.push_back({x, y, pen});
    }
}

bool ValidFont(int font) { return font >= 1 && font <= kFontCount; }

void RunFont(int font, int offset, int depth, GlyphProgram& out) {
    if (depth > out.depth) out.depth = depth;
    for (;;) {
        int word = FontWord(font, offset++);
        int kind = word / 4096;
        if (kind == 0) return;
        if (kind == 1) {
            if (depth + 1 > kMaxDepth) {
                out.complete = false;
                return;
            }
            RunFont(font, word & 4095, depth + 1, out);
            if (!out.complete) return;
            continue;
        }
        if (kind > 3) {  // not a stroke word: treated as the end
            return;
        }
        // Word 13536 is kind 3, a move, with x 19 and y 32 - 11 = 21.
        out.points.push_back({(word / 64) & 63, (word & 63) - 11, kind == 2 ? 1 : 0});
    }
}

}  // namespace

int STRGLF(int code, int language) {
    if (code < 33 || code > 255) return 0;
    // Entry c - 32 below 128 and c - 64 from 128, so 128..159 share the entries of 96..127.
    int entry = ft::kFont0Start[code < 128 ? code - 32 : code - 64];
    if (entry >= 0) return entry;
    int k = -entry;
    if (k > 12) return 0;
    return ft::kFont0Language[Language(language) - 1][k - 1];
}

int STRBYT(int position) {
    if (position < 0 || position >= ft::kFont0Bytes) return 0;
    // The even position is the high byte: position 5 is the low byte of word 2.
    std::int32_t word = ft::kFont0Stream[position / 2];
    return (position % 2 == 0) ? (word >> 8) & 0xFF : word & 0xFF;
}

int FontZeroBytes() { return ft::kFont0Bytes; }

GlyphProgram FontZeroGlyph(int start) {
    GlyphProgram out;
    int x = 0, y = 0;
    RunFontZero(start, 0, x, y, out);
    return out;
}

int FontGroup(int font) { return ValidFont(font) ? ft::kFontGroup[font - 1] : 0; }

int FontHighestCode(int font) { return ValidFont(font) ? ft::kFontHighest[font - 1] : 0; }

int FontGlyphNumber(int font, int code) {
    if (!ValidFont(font)) return 0;
    if (code < 32 || code > FontHighestCode(font)) return 1;
    // The two ranges overlap in font 6: codes 128 and 176 both give glyph 97.
    if (font == 6) return code < 176 ? code - 31 : code - 79;
    return code < 128 ? code - 31 : code - 63;
}

void FontGlyphEntry(int font, int code, int language, int& start, int& width) {
    start = 0;
    width = 0;
    if (!ValidFont(font)) return;
    int entry = ft::kFontFirstEntry[font - 1] + FontGlyphNumber(font, code) - 1;  // 1-based
    start = ft::kGlyphIndex[entry - 1];
    width = ft::kGlyphIndex[1136 + entry - 1];
    if (start >= 0) return;
    int k = -start;
    int group = FontGroup(font);
    // The retry with the space ends only if that code's own index entry is not negative.
    if (k > 12 || group < 1 || group > 4) {  // a table entry no font has: the blank
        FontGlyphEntry(font, 32, language, start, width);
        return;
    }
    // Within a language k runs backwards: group 1, language 2, k 1 gives 23, and k 12 gives 12.
    // The checks above keep i within 0..527.
    int i = 132 * (group - 1) + 12 * Language(language) - k;
    width = ft::kFontLanguage[i];
    start = ft::kFontLanguage[528 + i];
}

int FontWordCount(int font) {
    if (!ValidFont(font)) return 0;
    // First words are 1-based, so the last font ends one past the total count.
    int end = font < kFontCount ? ft::kFontFirstWord[font] : ft::kStrokeWordCount + 1;
    return end - ft::kFontFirstWord[font - 1];
}

int FontWord(int font, int offset) {
    // An invalid font has a count of 0, so it is turned away here before the table is indexed.
    if (offset < 0 || offset >= FontWordCount(font)) return 0;
    return ft::kStrokeWords[ft::kFontFirstWord[font - 1] - 1 + offset];
}

GlyphProgram FontGlyph(int font, int start) {
    GlyphProgram out;
    RunFont(font, start, 0, out);
    return out;
}

bool FontCodeIsBlank(int code) {
    for (int i = 0; i < ft::kFontBlankCount; ++i)
        if (ft::kFontBlankCodes[i] == code) return true;
    return false;
}

}  // namespace quillane
