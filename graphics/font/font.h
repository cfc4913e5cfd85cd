// graphics/font/font.h: the stroke fonts of the graphics library: the byte-coded font 0 on its
// small grid and the word-coded fonts 1 to 7 on the 21-unit grid; glyph lookup with the language
// substitution, and decoding a glyph into grid points and pens. The text code of the graphics core
// and the drivers that draw text themselves read the fonts through these routines.
#pragma once
#include <cstdint>
#include <vector>

namespace quillane {

// One point of a decoded glyph: grid coordinates and the pen (1 draw from the previous point,
// 0 move). The first point starts from the character origin.
struct GlyphPoint {
    int x = 0;
    int y = 0;
    int pen = 0;
    bool operator==(const GlyphPoint&) const = default;
};

// A decoded glyph: its points, how deep its sub-glyph calls went, and whether its program ended
// (false when calls went deeper than five, where decoding stops).
struct GlyphProgram {
    std::vector<GlyphPoint> points;
    int depth = 0;
    bool complete = true;
};

// ---- Font 0 -------------------------------------------------------------------------------------

// The language in force (nothing changes it); a language outside 1..11 counts as this one.
inline constexpr int kFontLanguage = 2;

// Start position in the font-0 stroke stream of the glyph of CODE in LANGUAGE. Codes below 33 or
// above 255 give the blank (position 0); codes 128..159 use the entries of 96..127.
int STRGLF(int code, int language);

// The byte at POSITION of the font-0 stroke stream; 0 (an end byte) outside the stream.
int STRBYT(int position);

// Number of bytes in the font-0 stroke stream.
int FontZeroBytes();

// Runs the font-0 glyph program at START: grid points (x 0..4 and y 0..6 for a capital) and pens.
GlyphProgram FontZeroGlyph(int start);

// ---- Fonts 1 to 7 -------------------------------------------------------------------------------

inline constexpr int kFontCount = 7;

// Language group (fonts 1..4: 1..4, fonts 5..7: 0) and highest code of FONT (1..7); 0 for any
// other font.
int FontGroup(int font);
int FontHighestCode(int font);

// Glyph number of CODE in FONT: 1 (the blank) below 32 or above the font's highest code; font 6
// uses code - 31 below 176 and code - 79 from 176; the others code - 31 below 128 and code - 63
// from 128. 0 for a font outside 1..7.
int FontGlyphNumber(int font, int code);

// Start (word offset from the font's first stroke word) and width of the glyph of CODE in FONT,
// through the language tables where the index table sends it there. A font outside 1..7 gives
// start 0 and width 0.
void FontGlyphEntry(int font, int code, int language, int& start, int& width);

// Stroke word at OFFSET from the first word of FONT; 0 (an end word) outside the font's words.
int FontWord(int font, int offset);

// Number of stroke words of FONT.
int FontWordCount(int font);

// Runs the glyph program of FONT at word offset START: points as stored (x 0..63 with the
// character origin at x 10, y -11..52 with the baseline at 0 and the capital height at 21) and pens.
GlyphProgram FontGlyph(int font, int start);

// True when CODE is one of the codes of fonts 1 to 4 that are drawn with the blank.
bool FontCodeIsBlank(int code);

}  // namespace quillane
