// platform/win/x11/fonts.cpp: the layer's fonts through Xft.
#include <cmath>

#include "platform/win/x11/x11internal.h"

namespace quillane::win::x11::detail {

// Turns the layer's font specs into open Xft fonts and measures text with them. A spec is reduced
// to one of two families, a pixel size, a bold flag and the italic flag; that tuple is the cache
// key, so specs that differ only in face name can share one font. Metrics and text widths go
// through the same cache, which owns its fonts until CloseAll.
std::string FamilyOf(const FontSpec& spec) {
    std::string face = quillane::win::detail::Lower(spec.face);
    if (spec.fixed_pitch || face.find("courier") != std::string::npos || face.find("fixed") != std::string::npos ||
        face.find("mono") != std::string::npos)
        return "Liberation Mono";
    return "Liberation Sans";
}

int PixelSizeOf(const FontSpec& spec) {
    // negative: the character height (the em); positive: the cell, ascent + descent, which is
    // about 1.15 em for both faces
    if (spec.height < 0) return std::max(1, -spec.height);
    if (spec.height == 0) return 13;
    // A cell height of 16 gives 16 / 1.15 = 13.9, so 14 pixels.
    return std::max(1, static_cast<int>(std::lround(spec.height / 1.15)));
}

XftFonts::~XftFonts() { CloseAll(); }

// Pointers handed out by Open dangle after this; the display must still be open.
void XftFonts::CloseAll() {
    for (auto& [key, font] : cache_)
        if (font) XftFontClose(display_, font);
    cache_.clear();
}

// The cache keeps ownership, so callers must not close the result, which can be null.
XftFont* XftFonts::Open(const FontSpec& spec) {
    const bool bold = spec.weight >= 600;
    auto key = std::make_tuple(FamilyOf(spec), PixelSizeOf(spec), bold, spec.italic);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const int screen = DefaultScreen(display_);
    XftFont* font = XftFontOpen(display_, screen, XFT_FAMILY, XftTypeString, std::get<0>(key).c_str(),
                                XFT_PIXEL_SIZE, XftTypeDouble, static_cast<double>(std::get<1>(key)), XFT_WEIGHT,
                                XftTypeInteger, bold ? XFT_WEIGHT_BOLD : XFT_WEIGHT_MEDIUM, XFT_SLANT, XftTypeInteger,
                                spec.italic ? XFT_SLANT_ITALIC : XFT_SLANT_ROMAN, nullptr);
    // a missing face: any face Xft offers
    if (!font) font = XftFontOpenName(display_, screen, "sans");
    if (!font) font = XftFontOpenName(display_, screen, "");
    // A fallback face or a null is stored under the requested key too, so a failed lookup is not
    // repeated.
    cache_[key] = font;
    return font;
}

int XftFonts::Utf8Width(XftFont* font, const std::string& utf8) {
    if (!font || utf8.empty()) return 0;
    XGlyphInfo info{};
    XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()),
                       &info);
    // The advance, not the ink width, so trailing blanks count.
    return info.xOff;
}

TextMetrics XftFonts::Metrics(const FontSpec& spec) {
    XftFont* font = Open(spec);
    if (!font) return TextMetrics{};
    TextMetrics m;
    m.ascent = font->ascent;
    m.descent = font->descent;
    m.height = font->ascent + font->descent;
    // What the cell has beyond the em: height -12 with ascent + descent of 14 gives 2.
    m.internal_leading = std::max(0, m.height - PixelSizeOf(spec));
    m.external_leading = 0;
    m.average_width = std::max(1, Utf8Width(font, "abcdefghIJKLMNOP") / 16);
    m.max_width = std::max(m.average_width, font->max_advance_width);
    return m;
}

int XftFonts::TextWidth(const FontSpec& spec, std::string_view text) {
    return Utf8Width(Open(spec), DisplayText(text));
}

}  // namespace quillane::win::x11::detail
