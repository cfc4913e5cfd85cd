// graphics/font/font_tables.h: the constant tables of the stroke fonts, generated at build time
// (font 0 from font0.glyphs by font0_compile, fonts 1 to 7 from the packaged stroke-font
// collection by stroke_transcode). Only font.cpp and the tests read them directly.
// Fonts 1 to 7 come from the Hershey Fonts: they were originally created by Dr. A. V. Hershey while
// working at the U. S. National Bureau of Standards; the format of the font data they are read
// from was originally created by James Hurt, Cognition, Inc.
#pragma once
#include <cstdint>

namespace quillane::font_tables {

// Font 0. Start table: codes 32..127 at entries 0..95, codes 160..255 at 96..191 (entry = code -
// 32 below 128 and code - 64 from 160); a negative entry -k (1..12) goes to the language table.
extern const std::int32_t kFont0Start[192];
// Language table: languages 1..11 by k = 1..12 (row-major, [language - 1][k - 1]).
extern const std::int32_t kFont0Language[11][12];
// Stroke stream: two bytes a word in the low 16 bits (even position in bits 8-15).
extern const std::int32_t kFont0Stream[];
extern const int kFont0Bytes;
extern const int kFont0Words;

// Fonts 1 to 7 (index 0 to 6): language group, highest code, first word in the stroke-word table
// (1-based) and first entry in the glyph index table (1-based).
extern const std::int16_t kFontGroup[7];
extern const std::int16_t kFontHighest[7];
extern const std::int16_t kFontFirstWord[7];
extern const std::int16_t kFontFirstEntry[7];
// Glyph index table: 1136 starts (word offsets from the font's first word; -k for the language
// tables), then 1136 widths.
extern const std::int16_t kGlyphIndex[2 * 1136];
// Language substitution tables: 528 widths, then 528 starts, by 132 x (group - 1) + 12 x language - k.
extern const std::int16_t kFontLanguage[2 * 528];
// Codes of fonts 1 to 4 drawn with the blank (the glyph of the space and its width).
extern const std::int16_t kFontBlankCodes[];
extern const int kFontBlankCount;
extern const std::int16_t kStrokeWords[];
extern const int kStrokeWordCount;

}  // namespace quillane::font_tables
