// graphics/vecdrv/svg/svgfill.cpp: the SVG driver's fills: the fill style number decoded into a
// solid fill, a hatch pattern on an 8 by 8 tile or a linear or radial gradient; their
// definitions, written once a page; and the head of the filled path element.
#include <string>

#include "graphics/vecdrv/svg/svg_state.h"
#include "graphics/vecdrv/svg/svgdrv.h"

namespace quillane::svg_detail {

namespace {

// Hatch styles 1-12: path data on the tile, and whether the shape is filled (else stroked).
struct Hatch {
    const char* data;
    bool filled;
};
constexpr Hatch kHatches[12] = {
    {"M1 1l5 5M1 6l5 -5", false},
    {"M0 4h8m-4 -4v8", false},
    {"M0 0l8 8m-8 0l8 -8", false},
    {"M1 1h5v5h-5z", true},
    {"M1 4l3 3l3 -3l-3 -3z", true},
    {"M0 8h8l-4 -8z", true},
    {"M0 0 v8l8 -4z", true},
    {"M-1 1l5 5l5 -5", false},
    {"M1 -1l5 5l-5 5", false},
    {"M0 4h2v2h4v-4h-4v2m4 0h2m-4 2v2m0 -6v-2", false},
    {"M0 2h2v-2M0 5h2v3M5 0v2h3M5 8v-3h3M2 2l3 3M2 5l3 -3", false},
    {"M1 4l3 3v2v-2l3 -3h2h-2l-3 -3v-2v2l-3 3h-2", false},
};

// Linear gradient directions 0-4 as attributes after the id (0 and 1: left to right).
constexpr const char* kDirections[5] = {"", "", "\" x2=\"0%\" y1=\"100%\" y2 = \"0%", "\" y2=\"100%",
                                        "\" y1=\"100%\" y2 = \"0%"};

void Stop(const char* offset, std::int32_t colour) {
    SvgLit("<stop offset=\"");
    SvgLit(offset);
    SvgLit("\" stop-color=");
    SvgColour(colour);
    SvgLit(" />^");
}

void Define(const SvgFill& fill) {
    State& s = S();
    if (fill.kind == SvgFillKind::Pattern) {
        const Hatch& hatch = kHatches[fill.style - 1];
        const auto tile = static_cast<std::int32_t>(s.tile + 0.5f);
        SvgLit("<defs><pattern id=\"");
        SvgLit(fill.id);
        SvgLit("\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"^x=\"0\" y=\"0\" width=\"");
        SvgInt(tile);
        SvgLit("\" height=\"");
        SvgInt(tile);
        SvgLit("\" viewBox=\"0 0 8 8\" >^<path fill=");
        SvgColour(fill.second);
        SvgLit(" d=\"M0 0h8v8h-8z\" />^<path fill=");
        if (!hatch.filled) SvgLit("\"none\" stroke=");
        SvgColour(fill.first);
        SvgLit(" d=\"");
        SvgLit(hatch.data);
        SvgLit("\" />^</pattern></defs>^");
        return;
    }
    const bool linear = fill.kind == SvgFillKind::Linear;
    const std::int32_t last = fill.three ? fill.first : fill.second;
    if (linear) {
        SvgLit("<defs><linearGradient id=\"");
        SvgLit(fill.id);
        SvgLit(kDirections[fill.style]);
        SvgLit("\">^");
    } else {
        SvgLit("<defs><radialGradient id=\"");
        SvgLit(fill.id);
        SvgLit("\" cx=\"50%\" cy=\"50%\" r=\"60%\">^");
    }
    Stop(linear ? "5%" : "0%", fill.first);
    if (fill.three) Stop("50%", fill.second);
    Stop(linear ? "95%" : "100%", last);
    SvgLit(linear ? "</linearGradient></defs>^" : "</radialGradient></defs>^");
}

}  // namespace

void FillHead(std::int32_t number) {
    State& s = S();
    const SvgFill fill = SvgDecodeFill(number);
    if (fill.kind == SvgFillKind::None) return;
    if (fill.kind != SvgFillKind::Solid && s.defined.insert(number).second) Define(fill);
    SvgLit("<path fill=");
    if (fill.kind == SvgFillKind::Solid) {
        SvgColour(s.colour_cur < 0 ? 1 : s.colour_cur);
        SvgLit(" stroke=");
        SvgColour(s.colour_cur < 0 ? 1 : s.colour_cur);
    } else {
        SvgLit("\"url(#");
        SvgLit(fill.id);
        SvgLit(")\"");
    }
}

}  // namespace quillane::svg_detail

namespace quillane {

SvgFill SvgDecodeFill(std::int32_t number) {
    SvgFill fill;
    if (number == 1) {
        fill.kind = SvgFillKind::Solid;
    } else if (number >= 128 && number <= 1023) {
        const std::int32_t k = (number - 128) / 12;
        fill.kind = SvgFillKind::Pattern;
        fill.style = (number - 128) % 12 + 1;
        std::int32_t f = 1;
        while ((f + 1) * f / 2 <= k) ++f;   // the pairs (f, g), 0 <= g < f, numbered f(f-1)/2 + g
        fill.first = f;
        fill.second = k - f * (f - 1) / 2;
        fill.id = "p" + std::to_string(number % 1000000);
    } else if (number >= 1024) {
        fill.style = (number >> 10) & 7;
        fill.kind = fill.style <= 4 ? SvgFillKind::Linear : SvgFillKind::Radial;
        fill.first = (number >> 4) & 15;
        fill.second = number & 15;
        fill.three = ((number >> 8) & 1) != 0;
        fill.id = (fill.kind == SvgFillKind::Linear ? "lg" : "rg") + std::to_string(number % 1000000);
    }
    return fill;
}

}  // namespace quillane
