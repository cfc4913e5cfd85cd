// platform/win/drawtext.cpp: graphics fonts and text on device contexts. FreeType renders the
// Liberation faces (DejaVu Sans as the last resort) from their files, loaded by name from fixed
// folders, without smoothing, so a picture is the same with or without a display.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;

namespace {

const char* const kLiberationFolder = "/usr/share/fonts/truetype/liberation2";
const char* const kDejavuFolder = "/usr/share/fonts/truetype/dejavu";
constexpr int kMaxHeight = 2048;

// One loaded face with the share of its cell above the baseline.
struct Face {
    FT_Face face = nullptr;
    long above = 0, below = 0;   // font units: Windows ascent and descent (else the horizontal header's)
};

struct TextState {
    FT_Library library = nullptr;
    std::map<std::string, Face> faces;          // by file path, kept for the run
    std::map<std::string, std::string> chosen;  // face key -> file path ("" when none loads)
    std::string liberation = kLiberationFolder, dejavu = kDejavuFolder;
    bool warned = false;
};
TextState& T() {
    static TextState t;
    return t;
}

// Removes WORD from NAME when it is there; true when it was.
bool TakeWord(std::string& name, std::string_view word) {
    auto at = name.find(word);
    if (at == std::string::npos) return false;
    name.erase(at, word.size());
    return true;
}

Face* LoadFace(const std::string& path) {
    TextState& t = T();
    if (auto it = t.faces.find(path); it != t.faces.end()) return &it->second;
    if (!t.library && FT_Init_FreeType(&t.library) != 0) return nullptr;
    Face f;
    if (FT_New_Face(t.library, path.c_str(), 0, &f.face) != 0) return nullptr;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        f.above = os2->usWinAscent, f.below = os2->usWinDescent;
    } else {
        f.above = f.face->ascender, f.below = -f.face->descender;
    }
    if (f.above + f.below <= 0) f.above = f.face->units_per_EM, f.below = 0;
    return &(t.faces[path] = f);
}

// The face of FONT: its own file, else Liberation Sans, else DejaVu Sans, each in the weight and
// slant asked; nullptr (after one warning line) when none of them loads.
Face* FaceOf(const GraphicsFont& font) {
    std::string name = Lower(font.face);
    const bool bold = TakeWord(name, "bold") || font.bold;
    const bool italic = TakeWord(name, "italic") || font.italic;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    TextState& t = T();
    const std::string key = name + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto it = t.chosen.find(key);
    if (it == t.chosen.end()) {
        const std::string family = name == "courier new" ? "Mono" : name == "times new roman" ? "Serif" : "Sans";
        const std::string style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
        const std::string dejavu = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
        std::string found;
        for (const std::string& path : {t.liberation + "/Liberation" + family + "-" + style + ".ttf",
                                        t.liberation + "/LiberationSans-" + style + ".ttf",
                                        t.dejavu + "/DejaVuSans" + dejavu + ".ttf"})
            if (LoadFace(path)) {
                found = path;
                break;
            }
        if (found.empty() && !t.warned) {
            t.warned = true;
            std::fprintf(stderr, "quillane: no font file for \"%s\" in %s or %s: text is measured, not drawn\n",
                         font.face.c_str(), t.liberation.c_str(), t.dejavu.c_str());
        }
        it = t.chosen.emplace(key, found).first;
    }
    return it->second.empty() ? nullptr : &t.faces[it->second];
}

int HeightOf(const GraphicsFont& font) { return std::clamp(font.height, 1, kMaxHeight); }

GraphicsMetrics MetricsOf(const GraphicsFont& font, Face* f) {
    const int h = HeightOf(font);
    const int ascent = f ? static_cast<int>((static_cast<long long>(h) * f->above * 2 + (f->above + f->below)) /
                                            (2 * (f->above + f->below)))
                         : h - h / 5;
    return {ascent, h - ascent};
}

// Sizes FACE so that its cell is the font's height; the transform back to none.
void SizeFace(const GraphicsFont& font, Face& f) {
    const long long units = f.above + f.below;
    const long long size = (static_cast<long long>(HeightOf(font)) * 64 * f.face->units_per_EM + units / 2) / units;
    FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(std::max(1LL, size)), 72, 72);
    FT_Set_Transform(f.face, nullptr, nullptr);
}

// The advance of each character in whole pixels (unturned).
std::vector<int> Advances(const GraphicsFont& font, Face* f, std::string_view text) {
    std::vector<int> adv;
    adv.reserve(text.size());
    if (!f) {
        const int h = HeightOf(font);
        for (std::size_t i = 0; i < text.size(); ++i)   // 0.6 of the height, rounded over the whole text
            adv.push_back(static_cast<int>((static_cast<long long>(i + 1) * h * 6 + 5) / 10 -
                                           (static_cast<long long>(i) * h * 6 + 5) / 10));
        return adv;
    }
    SizeFace(font, *f);
    for (char c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(f->face, static_cast<unsigned char>(c));
        int a = 0;
        if (FT_Load_Glyph(f->face, glyph, FT_LOAD_TARGET_MONO) == 0)
            a = static_cast<int>((f->face->glyph->advance.x + 32) >> 6);
        adv.push_back(a);
    }
    return adv;
}

const DcDraw* DrawState(DcId dc) {
    auto it = S().dcs.find(dc);
    return it == S().dcs.end() ? nullptr : &it->second.draw;
}

}  // namespace

namespace detail {
void ResetDrawing() {
    TextState& t = T();
    t.liberation = kLiberationFolder;
    t.dejavu = kDejavuFolder;
    t.chosen.clear();
    t.warned = false;
}
}  // namespace detail

void SetGraphicsFontFolders(const std::string& liberation, const std::string& dejavu) {
    TextState& t = T();
    t.liberation = liberation.empty() ? kLiberationFolder : liberation;
    t.dejavu = dejavu.empty() ? kDejavuFolder : dejavu;
    t.chosen.clear();
    t.warned = false;
}

GraphicsMetrics GetGraphicsMetrics(DcId dc) {
    const DcDraw* st = DrawState(dc);
    return st ? MetricsOf(st->font, FaceOf(st->font)) : GraphicsMetrics{};
}

Size GraphicsTextExtent(DcId dc, std::string_view text) {
    const DcDraw* st = DrawState(dc);
    if (!st) return {};
    int width = 0;
    for (int a : Advances(st->font, FaceOf(st->font), text)) width += a;
    return {width, HeightOf(st->font)};
}

bool TextAt(DcId dc, Point at, std::string_view text) {
    Raster* r = nullptr;
    DcRec* rec = DrawDc(dc, r);
    if (!rec) return false;
    const GraphicsFont& font = rec->draw.font;
    Face* f = FaceOf(font);
    if (!f || text.empty()) return true;
    const std::vector<int> adv = Advances(font, f, text);
    const int ascent = MetricsOf(font, f).ascent;
    // the turn, counter-clockwise on the screen; quarter turns exact
    const int tenths = ((font.escapement % 3600) + 3600) % 3600;
    double cs, sn;
    switch (tenths) {
    case 0: cs = 1, sn = 0; break;
    case 900: cs = 0, sn = 1; break;
    case 1800: cs = -1, sn = 0; break;
    case 2700: cs = 0, sn = -1; break;
    default: {
        const double a = tenths * 3.14159265358979323846 / 1800;
        cs = std::cos(a), sn = std::sin(a);
    }
    }
    FT_Matrix turn{static_cast<FT_Fixed>(std::lround(cs * 65536)), static_cast<FT_Fixed>(std::lround(-sn * 65536)),
                   static_cast<FT_Fixed>(std::lround(sn * 65536)), static_cast<FT_Fixed>(std::lround(cs * 65536))};
    const std::uint32_t colour = rec->draw.text_colour & 0xffffff;
    long long along = 0;   // pixels along the baseline so far
    for (std::size_t i = 0; i < text.size(); along += adv[i], ++i) {
        // the pen on the baseline, relative to AT, in 1/64 pixel with y upwards as FreeType has it
        const double px = ascent * sn + static_cast<double>(along) * cs;
        const double py = -(ascent * cs) + static_cast<double>(along) * sn;
        const long long x64 = std::llround(px * 64), y64 = std::llround(py * 64);
        FT_Vector delta{static_cast<FT_Pos>(x64 & 63), static_cast<FT_Pos>(y64 & 63)};
        FT_Set_Transform(f->face, &turn, &delta);
        const FT_UInt glyph = FT_Get_Char_Index(f->face, static_cast<unsigned char>(text[i]));
        if (FT_Load_Glyph(f->face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
        const FT_GlyphSlot g = f->face->glyph;
        if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) continue;
        const long long left = static_cast<long long>(at.x) + ((x64 - (x64 & 63)) >> 6) + g->bitmap_left;
        const long long top = static_cast<long long>(at.y) - ((y64 - (y64 & 63)) >> 6) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            const long long y = top + row;
            if (y < 0 || y >= r->height) continue;
            const unsigned char* bits = g->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * g->bitmap.pitch;
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const long long x = left + col;
                if (x >= 0 && x < r->width && (bits[col >> 3] & (0x80 >> (col & 7))))
                    r->pixels[static_cast<std::size_t>(y) * r->width + static_cast<std::size_t>(x)] = colour;
            }
        }
    }
    FT_Set_Transform(f->face, nullptr, nullptr);
    FinishDrawing(*rec);
    return true;
}

}  // namespace quillane::win
