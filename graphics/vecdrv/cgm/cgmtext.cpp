// graphics/vecdrv/cgm/cgmtext.cpp: the CGM driver's text: the character attributes that fit
// the string into its baseline and up vector, and the TEXT element.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/font/font.h"

namespace quillane {

namespace cgm_detail {

namespace {

constexpr std::int32_t kMaxText = 254;

// The top line of an upright text over its baseline: 1.55 character heights, the top of the
// line an office suite's import gives the text in its own sans-serif face (capitals 1.2 heights
// tall), and above that the inner margin of the frame it hangs from the point, 1/274 of the
// picture's width (it fits the picture's width to its page).
constexpr float kTopLine = 1.55f;
constexpr float kFrameMargin = 1.0f / 274.0f;

float TopLine(float height) {
    const State& s = S();
    const float width = s.vdc_extent ? s.page_w + 2.0f * s.margin_x : 1.0f;
    return kTopLine * height + kFrameMargin * width;
}

void Changed(std::int32_t id, float& cached, float value, float tolerance) {
    if (std::fabs(cached - value) <= tolerance) return;
    CGMELM(5, id);
    CGMPAR(value);
    CGMEND();
    cached = value;
}

// A text whose baseline is not level, drawn as the strokes of font 0 along its baseline (u) and
// up vector (w): readers take turned TEXT badly or not at all, lines they all draw.
void StrokeText(const std::string& text, float ux, float uy, float wx, float wy) {
    const State& s = S();
    const float length = std::sqrt(ux * ux + uy * uy);
    const float q = ux * wy - uy * wx;   // the box height times the baseline length
    if (text.empty() || length <= 0.0f || std::fabs(q) < 1e-12f) return;
    const float advance = length / static_cast<float>(text.size());
    const float height = q / length;
    const float shear = (wx * ux + wy * uy) / q;
    const float gx = advance * s.char_width_factor / 4.0f;   // a capital 4 x 6 grid steps
    const float gy = height * s.char_height_factor / 6.0f;
    const float bx = ux / length, by = uy / length;
    std::vector<float> xs, ys;
    float x0 = s.pen_x, y0 = s.pen_y;
    const auto flush = [&] {
        SolidPolyline(xs.data(), ys.data(), static_cast<std::int32_t>(xs.size()));
        xs.clear();
        ys.clear();
    };
    for (const char ch : text) {
        const GlyphProgram glyph = FontZeroGlyph(STRGLF(static_cast<unsigned char>(ch), kFontLanguage));
        // The pen starts at the character's origin: a first draw starts there.
        xs.push_back(x0);
        ys.push_back(y0);
        for (const GlyphPoint& g : glyph.points) {
            const float a = static_cast<float>(g.x) * gx + shear * static_cast<float>(g.y) * gy;
            const float b = static_cast<float>(g.y) * gy;
            const float px = x0 + a * bx - b * by, py = y0 + a * by + b * bx;
            if (g.pen != 1) flush();
            xs.push_back(px);
            ys.push_back(py);
        }
        flush();
        x0 += advance * bx;
        y0 += advance * by;
    }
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
        if (n > kMaxText) n = kMaxText;
        // 7-bit codes; control codes would end or split the string, so they are left out.
        std::string text;
        text.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = characters[i / 2];
            const std::int32_t code = (i % 2 == 0 ? word >> 8 : word) & 127;
            if (code >= 32) text.push_back(static_cast<char>(code));
        }
        // Only upright level text goes out as TEXT: an office suite's import sets any other
        // TEXT upright whatever CHARACTER ORIENTATION says, or drops it.
        if (std::fabs(by) > 0.0001f || std::fabs(vx) > 0.0001f || bx < 0.0f || vy < 0.0f) {
            StrokeText(text, ux, uy, wx, wy);
        } else {
            // The text is anchored at the middle of its printing characters on its top line,
            // and says so: a reader that sets it in a font of other widths still centres it
            // where the program centred its box, and one that hangs every text's frame from its
            // point (an office suite's import, whatever the alignment) sets its baseline where
            // the program set it.
            if (!c.text_aligned) {
                CGMELM(5, 18);
                Enumerated(2, "CTR");
                Enumerated(1, "TOP");
                CGMPAR(0.0f);
                CGMPAR(0.0f);
                CGMEND();
                c.text_aligned = true;
            }
            const std::size_t first = text.find_first_not_of(' ');
            if (first == std::string::npos) text.clear();
            else text = text.substr(first, text.find_last_not_of(' ') - first + 1);
            const float gap = advance * (1.0f - std::min(body, 1.0f));
            const float middle =
                advance * static_cast<float>(first == std::string::npos ? 0 : first) +
                (advance * static_cast<float>(text.size()) - gap) / 2.0f;
            const float anchor_x = s.pen_x + middle;
            const float anchor_y = s.pen_y + TopLine(height);
            CGMATT("ITXCOL", s.colour);
            CGMATT("ILANGC", s.text_charset_set ? s.text_charset : s.initial_charset);
            CGMATT("IFONTC", s.text_font);
            if (s.encoding != 4 && static_cast<std::int32_t>(s.buffer.size()) - s.fill < n + 12) WriteOut();
            CGMELM(4, 4);
            Point(anchor_x, anchor_y);
            Enumerated(1, "FINAL");
            CharString(text);
            CGMEND();
        }
    }
    s.new_line = 1;
    s.pen_x = s.end_x;
    s.pen_y = s.end_y;
}

}  // namespace cgm_detail

}  // namespace quillane
