// graphics/vecdrv/cgm/cgmtext.cpp: the CGM driver's text: the character attributes that fit
// the string into its baseline and up vector, and the TEXT element.
#include <cmath>
#include <string>

#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"

namespace quillane {

namespace cgm_detail {

namespace {

constexpr std::int32_t kMaxText = 254;

void Changed(std::int32_t id, float& cached, float value, float tolerance) {
    if (std::fabs(cached - value) <= tolerance) return;
    CGMELM(5, id);
    CGMPAR(value);
    CGMEND();
    cached = value;
}

}  // namespace

void CGMTXT(const std::int32_t* characters, std::int32_t& n) {
    State& s = S();
    FlushPending();
    const float ux = s.end_x - s.pen_x, uy = s.end_y - s.pen_y;
    const float wx = s.centre_x - s.pen_x, wy = s.centre_y - s.pen_y;
    const float length = std::sqrt(ux * ux + uy * uy);
    const float height = std::sqrt(wx * wx + wy * wy) * s.char_height_factor;
    if (n > 0 && length > 0.0f && height > 0.0f) {
        AttributeCache& c = s.cache;
        Changed(15, c.char_height, height, 0.00001f);
        const float advance = length / static_cast<float>(n);
        const float body = s.char_width_factor / 0.7f;
        Changed(13, c.char_spacing, (1.0f - body) * advance / height, 0.0001f);
        Changed(12, c.char_expansion, advance * body / height, 0.0001f);
        const float bx = ux / length, by = uy / length;
        const float vx = wx * s.char_height_factor / height, vy = wy * s.char_height_factor / height;
        if (std::fabs(c.up_x - vx) > 0.0001f || std::fabs(c.up_y - vy) > 0.0001f ||
            std::fabs(c.base_x - bx) > 0.0001f || std::fabs(c.base_y - by) > 0.0001f) {
            CGMELM(5, 16);
            CGMPAR(vx);
            CGMPAR(vy);
            CGMPAR(bx);
            CGMPAR(by);
            CGMEND();
            c.up_x = vx;
            c.up_y = vy;
            c.base_x = bx;
            c.base_y = by;
        }
        CGMATT("ITXCOL", s.colour);
        CGMATT("ILANGC", s.text_charset_set ? s.text_charset : s.initial_charset);
        CGMATT("IFONTC", s.text_font);
        if (n > kMaxText) n = kMaxText;
        // 7-bit codes; control codes would end or split the string, so they are left out.
        std::string text;
        text.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = characters[i / 2];
            const std::int32_t code = (i % 2 == 0 ? word >> 8 : word) & 127;
            if (code >= 32) text.push_back(static_cast<char>(code));
        }
        if (s.encoding != 4 && static_cast<std::int32_t>(s.buffer.size()) - s.fill < n + 12) WriteOut();
        CGMELM(4, 4);
        Point(s.pen_x, s.pen_y);
        Enumerated(1, "FINAL");
        CharString(text);
        CGMEND();
    }
    s.new_line = 1;
    s.pen_x = s.end_x;
    s.pen_y = s.end_y;
}

}  // namespace cgm_detail

}  // namespace quillane
