// graphics/vecdrv/svg/svgtext.cpp: the SVG driver's texts: the font table, the national
// character sets, the character writer, and text elements placed, turned, slanted and stretched
// by a group transform so that each string fills the character box of its three points.
#include <algorithm>
#include <cmath>

#include "graphics/vecdrv/postscript/vdnational.h"
#include "graphics/vecdrv/svg/svg_state.h"
#include "graphics/vecdrv/svg/svgdrv.h"

namespace quillane::svg_detail {

namespace {

struct Font {
    const char* family;   // Windows names first: renderers substitute what they lack
    float height, width;  // font size per character height; width answered to the width query
    bool bold, italic;
    float spacing;        // letter-spacing factor
    bool outline;         // drawn as an outline in the line width
};

constexpr Font kFonts[20] = {
    {"Courier New, Courier", 1.63997f, 0.99f, false, false, 1.43f, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, false, false, 1.1f, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, false, false, 1.1f, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, false, true, 1.05f, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, true, false, 1.1f, false},
    {"Garamond", 1.60183f, 0.78f, false, false, 1.1f, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, true, false, 1.1f, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, true, false, 1.1f, true},
    {"Verdana", 1.38444f, 0.882f, false, false, 1.15f, false},
    {"Georgia", 1.43936f, 0.816f, false, false, 1.1f, false},
    {"Palatino Linotype", 1.46072f, 0.757f, false, false, 1.1f, false},
    {"Garamond", 1.60183f, 0.78f, true, false, 1.18f, false},
    {"Verdana", 1.38444f, 0.993f, true, false, 1.3f, false},
    {"Georgia", 1.43936f, 0.921f, true, false, 1.21f, false},
    {"Palatino Linotype", 1.46072f, 0.757f, true, false, 1.1f, false},
    {"Georgia", 1.43936f, 0.921f, true, false, 1.21f, true},
    {"Times New Roman, Times", 1.5103f, 0.782f, true, false, 1.1f, true},
    {"Verdana", 1.38444f, 0.993f, true, false, 1.3f, true},
    {"Monotype Corsiva", 1.75439f, 0.791f, false, false, 1.1f, false},
    {"Wingdings", 1.33486f, 1.15f, false, false, 1.5f, false},
};

constexpr float kDegrees = 57.29578f;

void Reference(std::int32_t code) {
    SvgLit("&#");
    SvgInt(code);
    Put(';');
}

}  // namespace

float FontWidthFactor(std::int32_t font) { return kFonts[std::clamp(font, 0, 19)].width; }

// Masks to one byte, then decides in order: codes above 127 and national replacements become
// numeric references, markup characters are escaped, and the rest goes out as it is. Control codes
// other than tab, line feed and carriage return are dropped, as XML 1.0 does not allow them. Put
// is used rather than SvgLit so that a '^' in a text stays a character.
void WriteCharacter(std::int32_t charset, std::int32_t code) {
    code &= 255;
    if (code > 127) {
        Reference(code);
        return;
    }
    if (const std::int32_t national = VdNationalCode(charset, code); national > 0) {
        Reference(national);
        return;
    }
    if (code == '"' || code == '&' || code == '<' || code == '>')
        Reference(code);
    else if (code >= 32 || code == '\t' || code == '\n' || code == '\r')
        Put(static_cast<char>(code));
}

void Text(const std::int32_t* b, std::int32_t words) {
    State& s = S();
    const std::int32_t count = b[1] / 256;
    const float sx = s.lx, sy = s.ly;
    const float bx = s.x2 - sx, by = s.y2 - sy;
    const float tx = s.x3 - sx, ty = s.y3 - sy;
    // The last point moves to the baseline end whether anything is written or not.
    s.lx = s.x2;
    s.ly = s.y2;
    if (count <= 0) return;
    const float length = std::sqrt(bx * bx + by * by);
    // Example: a baseline of 700 units along x for 10 characters gives an advance of 70, and a
    // char_w of 0.7 makes cw 49.
    const float advance = length / static_cast<float>(count);
    const float cw = advance * s.char_w;
    // Divided by the length, the cross product is the third point's distance from the baseline.
    // For a baseline (700, 0) and a third point (0, 100) it is 70000 / 700 = 100. A third point on
    // the other side makes it negative, and the string is then not drawn.
    const float cross = bx * ty - by * tx;
    const float ch = cross / length * s.char_h;
    if (!(cw >= 1.0f && ch >= 1.0f)) return;   // also a zero-length baseline (NaN)

    const Font& font = kFonts[std::clamp(s.font, 0, 19)];
    float angle = std::atan2(by, bx) * kDegrees;
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 359.995f) angle = 0.0f;
    // The lean of the third point away from the perpendicular: for a baseline (700, 0) and a third
    // point (50, 100) the quotient is 0.5, about 26.6 degrees.
    const float slant = std::atan((bx * tx + by * ty) / cross) * 180.0f / 3.1415f;
    const float size = font.height * ch;
    // The horizontal stretch, relative to a character 0.7 times as wide as it is high: cw 49 and
    // ch 100 give 0.7.
    const float scale = cw / ch / 0.7f;

    State::OpenText& open = s.text;
    // A string continues the open element only if no move came between and the geometry and font
    // agree; its own start position is then not written. Colour need not be compared, because
    // SelectColour ends the element when it changes.
    const bool joins = s.text_flag && s.pen == 1 && angle == open.angle && slant == open.slant &&
                       s.font == open.font && s.char_w == open.width_factor &&
                       std::fabs(scale - open.scale) <= 0.01f && std::fabs(size - open.size) <= 0.1f;
    if (!joins) {
        EndElement();
        open = {angle, slant, scale, size, s.char_w, s.font, std::fabs(scale - 1.0f) > 0.01f};

        // Position and anchor: the aligned point of the string, corrected by the font's width.
        const float k = s.align;
        std::int32_t x, y;
        const char* anchor = nullptr;
        if (k == 0.0f) {
            x = static_cast<std::int32_t>(sx + 0.5f);
            y = s.hdev - static_cast<std::int32_t>(sy + 0.5f);
        } else {
            // The last character has no gap after it, so the visible string is shorter than the
            // baseline: with length 700, advance 70 and cw 49 it is 679 / 700 = 0.97 of it.
            const float extent = (length - advance + cw) / length;
            const float ex = bx * extent, ey = by * extent;
            const float narrow = 1.0f - font.width;
            float g = 0.0f;
            // The anchor nearest to k is chosen, and the remaining k - g is corrected by how much
            // narrower the font runs. For k = 0.9 the anchor is "end" and the point moves back by
            // 0.1 of the string times narrow; at exactly 0.5 or 1 there is no correction.
            if (k > 0.75f) {
                g = 1.0f;
                anchor = "end";
            } else if (k >= 0.25f) {
                g = 0.5f;
                anchor = "middle";
            }
            x = static_cast<std::int32_t>(sx + g * ex + (k - g) * ex * narrow);
            y = s.hdev - static_cast<std::int32_t>(sy + g * ey + (k - g) * ey * narrow);
        }

        SvgLit("<g transform=\"translate(");
        SvgInt(x);
        Put(',');
        SvgInt(y);
        // Each optional part begins by closing the bracket of the one before it, so the final
        // bracket below fits whichever parts were written. Angles are negated because y runs
        // downwards in SVG and upwards in the driver.
        if (angle > 0.1f) {
            SvgLit(") rotate(");
            SvgReal(-angle, 1);
        }
        if (std::fabs(slant) > 0.1f) {
            SvgLit(") skewX(");
            SvgReal(-slant, 1);
        }
        if (open.scaled) {
            SvgLit(") scale(");
            SvgReal(scale, 3);
            SvgLit(",1");
        }
        SvgLit(")\" >^<text x=\"0\" y=\"0\" font-family=\"");
        SvgLit(font.family);
        SvgLit("\"^font-size=\"");
        SvgInt(static_cast<std::int32_t>(size + 0.5f));
        if (font.bold)
            SvgLit("\" font-weight=\"bold");
        else if (font.italic)
            SvgLit("\" font-style=\"italic");
        if (std::fabs(s.char_w - 0.7f) > 0.01f) {
            SvgLit("\" letter-spacing=\"");
            // Divided by scale because the group's transform stretches the spacing again. With
            // char_w 0.5, advance 70, spacing 1.1 and scale 0.5 it is 30.8; a char_w above 0.7
            // gives a negative value that pulls the characters together.
            SvgReal((0.7f - s.char_w) * advance * font.spacing / scale, 2);
        }
        if (anchor) {
            SvgLit("\" text-anchor=\"");
            SvgLit(anchor);
        }
        SvgLit("\"^fill=");
        // Outline fonts are drawn filled when the group is scaled, where a stroke would be
        // stretched in x only.
        if (font.outline && !open.scaled) {
            SvgLit("\"none\" stroke-width=\"");
            SvgReal(s.width_cur / scale, 1);
            SvgLit("\" stroke=");
        }
        SvgColour(s.colour_cur);
        SvgLit(" >^");
    }

    // The characters present: two a word, never past the words the command holds.
    const std::int32_t present = std::min(count, 2 * (words - 1));
    for (std::int32_t i = 0; i < present; ++i) {
        const std::int32_t word = b[2 + i / 2];
        // The high byte comes first: 0x4142 is 'A' then 'B'. WriteCharacter masks off the other
        // bits.
        WriteCharacter(s.charset, i % 2 == 0 ? word >> 8 : word);
    }

    // Text that starts at its point is left open so that the next string can join it, and
    // EndElement closes it later. An aligned string is closed at once, since its anchor depends on
    // the complete text and an addition would shift it.
    if (s.align == 0.0f) {
        s.text_flag = true;
        s.pen = 1;
    } else {
        SvgLit("^</text>^</g>^");
        s.text_flag = false;
        s.estate = 0;
        s.pen = 2;
    }
}

}  // namespace quillane::svg_detail

namespace quillane {

void SvgCharacter(std::int32_t charset, std::int32_t code) {
    svg_detail::WriteCharacter(std::clamp(charset, 0, 11), code);
}

}  // namespace quillane
