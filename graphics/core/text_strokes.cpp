// graphics/core/text_strokes.cpp: turning glyphs of the stroke fonts into steps of the line
// kernel: font 0 on its small grid (a capital 0.7 W wide and 0.5 H high) and the software fonts
// 1 to 7 on the 21-unit grid with proportional widths, both turned by the character angle.
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/font/font.h"

namespace quillane {

using voxa_detail::Core;

namespace voxa_detail {

std::int32_t SoftwareFont() {
    const std::int32_t f = Core().font;
    return f >= 1 && f <= kFontCount ? f : 0;
}

void StrokeFontZero(std::int32_t code, float& end_x, float& end_y) {
    auto& s = Core();
    const float xstep = 0.25f * 0.7f * s.char_w;
    const float ystep = 0.5f * s.char_h / 6.0f;
    const float c = s.char_cos;
    const float sn = s.char_sin;
    const GlyphProgram glyph = FontZeroGlyph(STRGLF(code, kFontLanguage));
    float px = 0.0f, py = 0.0f;
    for (const GlyphPoint& g : glyph.points) {
        const float gx = static_cast<float>(g.x) * xstep;
        const float gy = static_cast<float>(g.y) * ystep;
        const float x = c * gx - sn * gy;
        const float y = sn * gx + c * gy;
        s.point = {x - px, y - py, 0.0f, 0.0f};
        s.line_type = g.pen;
        s.move_mode = 1;
        MOVVEC();
        px = x;
        py = y;
    }
    end_x = px;
    end_y = py;
}

}  // namespace voxa_detail

void STRCHR(std::int32_t code) {
    float x = 0.0f, y = 0.0f;
    voxa_detail::StrokeFontZero(code, x, y);
}

void FNTGLF(std::int32_t code, bool width_only, std::vector<float>& x, std::vector<float>& y,
            std::vector<std::int32_t>& pen, float& advance) {
    const auto& s = Core();
    x.clear();
    y.clear();
    pen.clear();
    const std::int32_t font = voxa_detail::SoftwareFont();
    int start = 0, width = 0;
    FontGlyphEntry(font, code, kFontLanguage, start, width);
    advance = s.char_w * static_cast<float>(width) / 21.0f;
    if (width_only || font == 0) return;
    const float xunit = s.char_w / 21.0f;
    const float yunit = 0.5f * s.char_h / 21.0f;
    const GlyphProgram glyph = FontGlyph(font, start);
    x.reserve(glyph.points.size());
    y.reserve(glyph.points.size());
    pen.reserve(glyph.points.size());
    for (const GlyphPoint& g : glyph.points) {
        const float gx = static_cast<float>(g.x - 10) * xunit;
        const float gy = static_cast<float>(g.y) * yunit;
        x.push_back(s.char_cos * gx - s.char_sin * gy);
        y.push_back(s.char_sin * gx + s.char_cos * gy);
        pen.push_back(g.pen);
    }
}

}  // namespace quillane
