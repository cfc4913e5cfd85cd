// graphics/vecdrv/postscript/pstext.cpp: texts in the PostScript file: fonts defined once a
// page (re-encoded to ISO Latin-1, outline fonts over their base, symbolic fonts as they are),
// the font matrix from the text box of three points, the string with its escapes and national
// characters, and the placement procedures of the prolog.
#include <cmath>
#include <string_view>

#include "graphics/vecdrv/postscript/ps_state.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/postscript/vdnational.h"

namespace quillane::ps_detail {

namespace {

enum class FontKind { Reencoded, Outline, Symbolic };

struct Font {
    const char* entry;
    FontKind kind;
    std::int32_t base;   // outline fonts: the font they outline
    float height_scale, width_scale;
};

constexpr Font kFonts[20] = {
    {"/Courier /GfA ", FontKind::Reencoded, 0, 1.71526f, 0.87f},
    {"/Helvetica /GfB ", FontKind::Reencoded, 0, 1.37174f, 0.8f},
    {"/Times-Roman /GfC ", FontKind::Reencoded, 0, 1.51057f, 0.72f},
    {"/Times-Italic /GfD ", FontKind::Reencoded, 0, 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE ", FontKind::Reencoded, 0, 1.37174f, 0.8f},
    {"/Bookman-Light /GfF ", FontKind::Reencoded, 0, 1.46843f, 0.89f},
    {"/Times-Bold /GfG ", FontKind::Reencoded, 0, 1.46843f, 0.72f},
    {"/GfH ", FontKind::Outline, 4, 1.37174f, 0.8f},
    {"/AvantGarde-Book /GfI ", FontKind::Reencoded, 0, 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Roman /GfJ ", FontKind::Reencoded, 0, 1.38504f, 0.8f},
    {"/Palatino-Roman /GfK ", FontKind::Reencoded, 0, 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL ", FontKind::Reencoded, 0, 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM ", FontKind::Reencoded, 0, 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Bold /GfN ", FontKind::Reencoded, 0, 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO ", FontKind::Reencoded, 0, 1.46413f, 0.72f},
    {"/GfP ", FontKind::Outline, 11, 1.46843f, 0.94f},
    {"/GfQ ", FontKind::Outline, 12, 1.35318f, 0.8f},
    {"/ZapfChancery-MediumItalic /GfR ", FontKind::Reencoded, 0, 1.70358f, 0.63f},
    {"/Symbol", FontKind::Symbolic, 0, 1.48588f, 0.71f},
    {"/ZapfDingbats", FontKind::Symbolic, 0, 1.33511f, 1.15f},
};

void Octal(std::int32_t code) {
    Put('\\');
    Put(static_cast<char>('0' + ((code >> 6) & 7)));
    Put(static_cast<char>('0' + ((code >> 3) & 7)));
    Put(static_cast<char>('0' + (code & 7)));
}

// Makes font a available in the file; true when it was defined now.
bool DefineFont(std::int32_t a) {
    State& s = S();
    if (s.font_defined[static_cast<std::size_t>(a)]) return false;
    const Font& f = kFonts[a];
    if (f.kind == FontKind::Outline) {
        if (!s.font_defined[static_cast<std::size_t>(f.base)]) {
            PSLIT(kFonts[f.base].entry);
            PSINT(f.base);
            PSLIT("Cfont ");
            s.font_defined[static_cast<std::size_t>(f.base)] = true;
        }
        PSLIT(f.entry);
        PSINT(a);
        PSINT(f.base);
        PSLIT("MfO^");
    } else if (f.kind == FontKind::Reencoded) {
        PSLIT(f.entry);
        PSINT(a);
        PSLIT("Cfont^");
    }
    s.font_defined[static_cast<std::size_t>(a)] = true;
    return true;
}

void String(std::string_view text, std::int32_t font) {
    State& s = S();
    const auto n = static_cast<std::int32_t>(text.size());
    if (s.line_length > 60 - n) NewLine();
    Put('(');
    const bool national = s.charset >= 2 && font <= 17;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (s.line_length > 70) {
            Put('\\');
            Put('\n');
        }
        const std::int32_t replacement = national ? VdNationalCode(s.charset, c) : 0;
        if (c > 128) {
            Octal(c);
        } else if (replacement != 0) {
            Octal(replacement);
        } else {
            if (ch == '(' || ch == ')' || ch == '\\') Put('\\');
            Put(ch);
        }
    }
    Put(')');
    Put(' ');
    if (s.line_length > 44) NewLine();
}

}  // namespace

void PSTEXT(std::string_view text) {
    State& s = S();
    const auto n = static_cast<std::int32_t>(text.size());
    const float Px = s.cx, Py = s.cy, Qx = s.ex, Qy = s.ey, Ux = s.mx, Uy = s.my;
    bool written = false;
    if (n > 0) {
        EndPath();
        const std::int32_t a = s.font;
        const Font& f = kFonts[a];
        const bool select = DefineFont(a) || a != s.last_font;
        // The text box: baseline (x, y), up vector (d, e).
        const float x = Qx - Px, y = Qy - Py, d = Ux - Px, e = Uy - Py;
        const float L = std::sqrt(x * x + y * y);
        const float h = L / static_cast<float>(n);
        const float o = s.char_w * h;
        const float c = x * e - y * d;
        const float u = c / L * s.char_h;
        // Texts below one device unit wide or high are not written (NaN included).
        if (o >= 1.0f && u >= 1.0f) {
            const float k = (x * d + y * e) / c;
            const float angle = Angle(x, y);
            if (select || std::fabs(o - s.last_w) >= 0.1f || std::fabs(u - s.last_h) >= 0.1f ||
                std::fabs(k - s.last_k) >= 0.01f) {
                s.last_w = o, s.last_h = u, s.last_k = k;
                s.last_font = a;
                if (f.kind == FontKind::Symbolic) {
                    PSLIT(f.entry);
                    PSLIT(" findfont ");
                }
                const float H = f.height_scale;
                PSLIT("[");
                PSREAL(o * H / 0.7f, 2);
                PSLIT("0 ");
                PSREAL(u * H * k, 2);
                PSREAL(u * H, 2);
                PSLIT("0 0] ");
                if (f.kind == FontKind::Symbolic) {
                    PSLIT("makefont setfont^");
                } else {
                    PSINT(a);
                    PSLIT("Sfont^");
                }
            }
            const bool spaced = std::fabs(0.7f - s.char_w) > 0.01f;
            const float spacing = (0.7f - s.char_w) * h * f.height_scale * f.width_scale;
            if (spaced) PSREAL(spacing, 2);
            String(text, a);
            // A left-aligned text right after another one continues at its end as the
            // interpreter left it (some text was written on this page, so that end exists).
            if (s.pen == 1 && s.align == 0.0f && s.last_font >= 0) {
                PSREAL(angle - s.last_angle, 2);
                PSREAL(s.last_angle, 2);
                PSLIT(spaced ? "Gax2^" : "Gtx2^");
            } else if (s.align != 0.0f) {
                PSREAL(angle, 1);
                if (spaced) PSREAL(static_cast<float>(n - 1) * spacing, 1);
                PSREAL(s.align, 2);
                const float t = s.align * (L - h + o) / L;
                PSREAL(Px + t * x, 1);
                PSREAL(Py + t * y, 1);
                PSLIT(spaced ? "GaxJ^" : "GtxJ^");
            } else {
                PSREAL(angle, 1);
                PSREAL(Px, 1);
                PSREAL(Py, 1);
                PSLIT(spaced ? "GaX^" : "GtX^");
            }
            WidenBox(Qx, Qy);
            WidenBox(Ux, Uy);
            WidenBox(Qx + Ux - Px, Qy + Uy - Py);
            s.last_angle = angle;
            written = true;
        }
    }
    // A text not written leaves nothing to continue from: the next one is placed afresh.
    s.cx = Qx, s.cy = Qy;
    s.pen = written && s.align == 0.0f ? 1 : 2;
}

}  // namespace quillane::ps_detail
