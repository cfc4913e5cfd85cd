// stroke_transcode: builds the stroke-word tables of fonts 1 to 7 from the packaged stroke-font
// collection (.jhf files) and writes them out as a C++ source file.
// Usage: stroke_transcode <folder of .jhf files> <output.cpp>
// A line it cannot read, or a glyph that does not fit a stroke word, stops it with file and line.
//
// The fonts: 1 rowmans, 2 rowmand, 3 rowmant, 4 timesr, 5 futural (codes up to 127), 6 rowmans
// with Greek capitals (128..151) and small letters (152..175) from greeks and mathematical signs
// (224..241) from mathlow, 7 scripts. Fonts 1 to 4 get codes 160..255 composed below.
//
// Transcoding: the glyph on line i of a file is code 31 + i. A coordinate is its letter minus
// 'R'; x is stored as x - left + 10 and y as 9 - y (baseline 0, capital height 21); the width is
// right - left. The first point and each point after a pen-up are moves, the others draws.
//
// Repairs of the package's data (every other glyph must fit as it is):
//  - scripts: the lowest points of J, Y, Z, f, g, j, p, q, y, z lie at y -12 and are raised to -11.
//  - rowmant "J" has equal margins (width 0): it takes its margins from its strokes, with the side
//    bearings of "I".
//  - rowmans, rowmand and rowmant draw an arrow at code 94 and a quote at code 96, not accents:
//    their grave and circumflex accents are drawn by hand (kHandGrave, kHandCircumflex); timesr
//    uses its own. The tilde of every font is its code 126 at half size.
//
// Codes 160..255 of fonts 1 to 4: accented letters call the base letter and add the font's accent
// (grave, circumflex, the tilde at half size, the acute as the mirrored grave, the diaeresis from two
// full stops, a ring); signs are transformed glyphs (turned "!" and "?", half-size digits and
// letters, guillemets from "<" and ">", fractions, circled C and R). Drawn by hand on the 21-unit
// grid: the ring and cedilla, AE, ae, sharp s, both thorns and the multiplication sign; O and o
// with stroke, Eth and eth add a hand-drawn stroke to the letter.
// Codes of fonts 1 to 4 left blank (the space's glyph and width) are listed in kBlankLatin.
// Font 6 numbers its glyphs as the font tables do: codes 176..223 repeat the glyphs of 128..175.
//
// The acknowledgements that travel with the font data are written at the head of the output.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Pt {
    int x, y;
};
using Stroke = std::vector<Pt>;

// A glyph in stored coordinates (x already shifted by -left + 10; the origin lies at x = 10).
struct Glyph {
    int width = 0;
    std::vector<Stroke> strokes;
    int call = 0;  // glyph number (same font) called before the strokes, 0 for none
    std::string where;
};

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    bool empty() const { return x0 > x1; }
    int cx() const { return (x0 + x1) / 2; }
};

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
    std::exit(1);
}

const char* kAcknowledgements =
    "// The stroke fonts 1 to 7 are transcoded from the Hershey Fonts as the Debian package\n"
    "// hershey-fonts-data distributes them. Acknowledgements that go with the font data:\n"
    "//  - The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the\n"
    "//    U. S. National Bureau of Standards.\n"
    "//  - The format of the Font data in this distribution was originally created by\n"
    "//    James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.\n";

// ---- Reading a .jhf file ----------------------------------------------------------------------

struct RawGlyph {
    int left = 0, right = 0;
    std::vector<std::vector<Pt>> strokes;  // package coordinates (letter - 'R')
    std::string where;
};

std::vector<RawGlyph> ReadJhf(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name + ".jhf";
    std::ifstream in(path);
    if (!in) Fail(path, "cannot read the file (is the package hershey-fonts-data installed?)");
    std::vector<RawGlyph> glyphs;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string where = path + ":" + std::to_string(lineNo);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() < 10) Fail(where, "line too short for a glyph");
        for (char c : line.substr(5, 3))
            if (c != ' ' && (c < '0' || c > '9')) Fail(where, "bad vertex count");
        int count = std::atoi(line.substr(5, 3).c_str());
        if (count < 1 || line.size() != 8 + 2 * static_cast<std::size_t>(count))
            Fail(where, "vertex count does not match the line");
        RawGlyph g;
        g.where = where;
        for (std::size_t i = 8; i < line.size(); ++i)
            if (line[i] < ' ' || line[i] > '~') Fail(where, "character outside the coordinate range");
        g.left = line[8] - 'R';
        g.right = line[9] - 'R';
        bool penUp = true;
        for (std::size_t i = 10; i + 1 < line.size(); i += 2) {
            if (line[i] == ' ' && line[i + 1] == 'R') {
                penUp = true;
                continue;
            }
            if (penUp) g.strokes.emplace_back();
            penUp = false;
            g.strokes.back().push_back({line[i] - 'R', line[i + 1] - 'R'});
        }
        glyphs.push_back(g);
    }
    if (glyphs.size() != 96) Fail(path, "expected 96 glyph lines, found " + std::to_string(glyphs.size()));
    return glyphs;
}

Glyph Transcode(const RawGlyph& raw, const std::string& file, int code) {
    const RawGlyph& r = raw;
    Glyph g;
    g.where = r.where;
    g.width = r.right - r.left;
    for (const auto& s : r.strokes) {
        Stroke out;
        for (Pt p : s) {
            int y = 9 - p.y;
            if (file == "scripts" && y == -12 && std::string("JYZfgjpqyz").find(static_cast<char>(code)) != std::string::npos)
                y = -11;
            out.push_back({p.x - r.left + 10, y});
        }
        g.strokes.push_back(out);
    }
    return g;
}

Box RawBox(const RawGlyph& g) {
    Box b;
    for (const auto& s : g.strokes)
        for (Pt p : s) {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
        }
    return b;
}

std::vector<Glyph> TranscodeFile(const std::string& folder, const std::string& name) {
    std::vector<RawGlyph> raw = ReadJhf(folder, name);
    if (name == "rowmant") {
        // "J" (code 74) takes its margins from its strokes with the side bearings of "I" (73).
        RawGlyph& j = raw[74 - 32];
        const RawGlyph& i = raw[73 - 32];
        Box bi = RawBox(i), bj = RawBox(j);
        j.left = bj.x0 - (bi.x0 - i.left);
        j.right = bj.x1 + (i.right - bi.x1);
    }
    std::vector<Glyph> out;
    for (int k = 0; k < 96; ++k) out.push_back(Transcode(raw[k], name, 32 + k));
    return out;
}

// ---- Shapes for composing codes 160..255 --------------------------------------------------------

// Hand-drawn on the 21-unit grid, relative to the character origin (x from 0 to the width).
struct Hand {
    int width;
    std::vector<Stroke> strokes;
};
// Accents relative to their own bottom centre.
const std::vector<Stroke> kHandGrave = {{{-2, 5}, {2, 0}}};
const std::vector<Stroke> kHandCircumflex = {{{-4, 0}, {0, 4}, {4, 0}}};
const std::vector<Stroke> kHandRing = {{{-1, 5}, {1, 5}, {2, 4}, {2, 1}, {1, 0}, {-1, 0}, {-2, 1}, {-2, 4}, {-1, 5}}};
const std::vector<Stroke> kHandCedilla = {{{0, 0}, {0, -2}, {2, -3}, {2, -4}, {0, -5}, {-2, -5}}};
const Hand kHandAE = {24, {{{2, 0}, {11, 21}, {21, 21}}, {{11, 21}, {11, 0}, {21, 0}}, {{11, 11}, {19, 11}}, {{5, 7}, {11, 7}}}};
const Hand kHandae = {24, {{{3, 12}, {5, 14}, {9, 14}, {11, 12}, {11, 0}},
                           {{11, 8}, {5, 7}, {3, 5}, {3, 2}, {5, 0}, {8, 0}, {11, 2}},
                           {{11, 7}, {21, 7}, {21, 10}, {19, 13}, {16, 14}, {14, 14}, {12, 13}, {11, 11}},
                           {{11, 4}, {13, 1}, {16, 0}, {19, 0}, {21, 2}}}};
const Hand kHandSharpS = {18, {{{3, 0}, {3, 16}, {4, 19}, {6, 21}, {9, 21}, {11, 19}, {11, 16}, {9, 13}, {7, 12}},
                               {{7, 12}, {11, 11}, {14, 8}, {14, 4}, {12, 1}, {9, 0}, {7, 0}}}};
const Hand kHandThorn = {21, {{{4, 21}, {4, 0}},
                              {{4, 16}, {13, 16}, {16, 15}, {17, 14}, {18, 12}, {18, 9}, {17, 7}, {16, 6}, {13, 5}, {4, 5}}}};
const Hand kHandthorn = {19, {{{4, 21}, {4, -7}},
                              {{4, 11}, {6, 13}, {8, 14}, {11, 14}, {13, 13}, {15, 11}, {16, 8}, {16, 6}, {15, 3}, {13, 1},
                               {11, 0}, {8, 0}, {6, 1}, {4, 3}}}};

// Codes of fonts 1 to 4 that are left blank (the space's glyph and width).
const int kBlankLatin[] = {160, 163, 164, 167, 182};

Box BoxOf(const std::vector<Glyph>& font, const Glyph& g) {
    Box b;
    if (g.call) b = BoxOf(font, font[g.call - 1]);
    for (const auto& s : g.strokes)
        for (Pt p : s) {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

std::vector<Stroke> AllStrokes(const std::vector<Glyph>& font, const Glyph& g) {
    std::vector<Stroke> s;
    if (g.call) s = AllStrokes(font, font[g.call - 1]);
    s.insert(s.end(), g.strokes.begin(), g.strokes.end());
    return s;
}

std::vector<Stroke> Move(std::vector<Stroke> s, int dx, int dy) {
    for (auto& st : s)
        for (Pt& p : st) p = {p.x + dx, p.y + dy};
    return s;
}

// Scales about (ox, oy), rounding to the grid.
std::vector<Stroke> Scale(std::vector<Stroke> s, double f, int ox, int oy) {
    for (auto& st : s)
        for (Pt& p : st)
            p = {ox + static_cast<int>(std::lround((p.x - ox) * f)), oy + static_cast<int>(std::lround((p.y - oy) * f))};
    return s;
}

Box BoxOfStrokes(const std::vector<Stroke>& s) {
    Glyph g;
    g.strokes = s;
    return BoxOf({}, g);
}

// Places SHAPE so that its box's bottom centre lands at (x, y).
std::vector<Stroke> PlaceBottomCentre(const std::vector<Stroke>& shape, int x, int y) {
    Box b = BoxOfStrokes(shape);
    return Move(shape, x - b.cx(), y - b.y0);
}

struct Accents {
    std::vector<Stroke> grave, acute, circumflex, tilde, diaeresis, ring;
};

Accents MakeAccents(const std::vector<Glyph>& font, bool ownAccents) {
    Accents a;
    if (ownAccents) {
        a.grave = font[96 - 32].strokes;  // "`"
        a.circumflex = font[94 - 32].strokes;
    } else {
        a.grave = kHandGrave;
        a.circumflex = kHandCircumflex;
    }
    a.acute = a.grave;  // mirrored grave
    for (auto& s : a.acute)
        for (Pt& p : s) p.x = -p.x;
    Box tb = BoxOfStrokes(font['~' - 32].strokes);
    a.tilde = Scale(font['~' - 32].strokes, 0.5, tb.cx(), tb.y0);
    // Diaeresis: two of the font's full stops, side by side.
    const std::vector<Stroke>& dot = font['.' - 32].strokes;
    Box db = BoxOfStrokes(dot);
    int half = std::max(3, db.x1 - db.x0 + 1);
    std::vector<Stroke> left = Move(dot, -db.cx() - half, -db.y0), right = Move(dot, -db.cx() + half, -db.y0);
    a.diaeresis = left;
    a.diaeresis.insert(a.diaeresis.end(), right.begin(), right.end());
    a.ring = kHandRing;
    return a;
}

Glyph FromHand(const Hand& h, const std::string& where) {
    Glyph g;
    g.where = where;
    g.width = h.width;
    g.strokes = Move(h.strokes, 10, 0);
    return g;
}

// Glyph number of a code in a font with codes up to 255 (fonts 1 to 4).
int T(int code) { return code < 128 ? code - 31 : code - 63; }

// Codes 160..255 of fonts 1 to 4, composed from the font's own glyphs.
void ComposeLatin(std::vector<Glyph>& font, bool ownAccents, const std::string& name) {
    font.resize(192);
    Accents acc = MakeAccents(font, ownAccents);
    auto at = [&](int code) -> Glyph& { return font[T(code) - 1]; };
    auto accented = [&](int code, int base, const std::vector<Stroke>& accent, bool dotless = false) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        const Glyph& b = at(base);
        g.width = b.width;
        Box bb = BoxOf(font, b);
        int top = bb.y1;
        if (dotless) {
            for (const auto& s : AllStrokes(font, b)) {
                int low = 1 << 20;
                for (Pt p : s) low = std::min(low, p.y);
                if (low < 16) g.strokes.push_back(s);
            }
            top = BoxOfStrokes(g.strokes).y1;
        } else {
            g.call = T(base);
        }
        auto a = PlaceBottomCentre(accent, bb.cx(), top + 3);
        g.strokes.insert(g.strokes.end(), a.begin(), a.end());
        at(code) = g;
    };
    // Standalone accent or sign: SHAPE with its bottom centre at height Y, in a cell of its own width.
    auto standalone = [&](int code, const std::vector<Stroke>& shape, int y) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        Box b = BoxOfStrokes(shape);
        g.width = b.x1 - b.x0 + 8;
        g.strokes = PlaceBottomCentre(shape, 10 + g.width / 2, y);
        at(code) = g;
    };
    auto copyOf = [&](int code, int from, std::vector<Stroke> extra = {}) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        g.width = at(from).width;
        g.call = T(from);
        g.strokes = extra;
        at(code) = g;
    };
    // Small glyph (superscript): FROM at half size, its bottom at y 10 (with a rule below for ª, º).
    auto small = [&](int code, int from, bool rule) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        auto s = AllStrokes(font, at(from));
        Box b = BoxOfStrokes(s);
        s = Scale(s, 0.5, b.x0, 0);
        Box sb = BoxOfStrokes(s);
        g.strokes = Move(s, 13 - sb.x0, 10 - sb.y0);
        g.width = sb.x1 - sb.x0 + 6;
        if (rule) g.strokes.push_back({{13, 8}, {13 + sb.x1 - sb.x0, 8}});
        at(code) = g;
    };
    // Turned half a turn about the centre of the glyph's box at half the x-height (for ¡ and ¿).
    auto turned = [&](int code, int from) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        g.width = at(from).width;
        auto s = AllStrokes(font, at(from));
        Box b = BoxOfStrokes(s);
        for (auto& st : s)
            for (Pt& p : st) p = {b.x0 + b.x1 - p.x, 14 - p.y};
        g.strokes = s;
        at(code) = g;
    };
    // Guillemets: the sign at half size, twice.
    auto guillemet = [&](int code, int from) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        auto s = AllStrokes(font, at(from));
        Box b = BoxOfStrokes(s);
        s = Scale(s, 0.5, b.cx(), 7);
        Box sb = BoxOfStrokes(s);
        int w = sb.x1 - sb.x0;
        auto first = Move(s, 13 - sb.x0, 0), second = Move(s, 13 - sb.x0 + w / 2 + 3, 0);
        g.strokes = first;
        g.strokes.insert(g.strokes.end(), second.begin(), second.end());
        g.width = w + w / 2 + 9;
        at(code) = g;
    };

    for (int code : kBlankLatin) {
        Glyph g = at(32);
        g.where = name + " code " + std::to_string(code);
        at(code) = g;
    }
    // Fractions: a half-size numerator raised, the solidus at half size, a half-size denominator.
    auto fraction = [&](int code, int numerator, int denominator) {
        Glyph g;
        g.where = name + " code " + std::to_string(code);
        auto half = [&](int from) {
            auto s = AllStrokes(font, at(from));
            return Scale(s, 0.5, BoxOfStrokes(s).x0, 0);
        };
        auto num = half(numerator), den = half(denominator), bar = half('/');
        Box nb = BoxOfStrokes(num), db = BoxOfStrokes(den), bb = BoxOfStrokes(bar);
        int x = 12;
        auto place = [&](const std::vector<Stroke>& part, const Box& b, int y) {
            auto moved = Move(part, x - b.x0, y - b.y0);
            g.strokes.insert(g.strokes.end(), moved.begin(), moved.end());
            x += b.x1 - b.x0 + 2;
        };
        place(num, nb, 10);
        place(bar, bb, 0);
        place(den, db, 0);
        g.width = x - 10 + 2;
        at(code) = g;
    };
    // A letter at half size inside the circle of "O" (for the copyright and registered signs).
    auto circled = [&](int code, int letter) {
        Box ob = BoxOf(font, at('O'));
        auto s = AllStrokes(font, at(letter));
        Box lb = BoxOfStrokes(s);
        s = Scale(s, 0.5, lb.cx(), 0);
        Box sb = BoxOfStrokes(s);
        copyOf(code, 'O', Move(s, ob.cx() - sb.cx(), (ob.y0 + ob.y1) / 2 - (sb.y0 + sb.y1) / 2));
    };
    fraction(188, '1', '4');
    fraction(189, '1', '2');
    fraction(190, '3', '4');
    circled(169, 'C');
    circled(174, 'R');
    turned(161, '!');
    {
        Box b = BoxOf(font, at('c'));
        copyOf(162, 'c', {{{b.cx(), b.y1 + 3}, {b.cx(), b.y0 - 3}}});
    }
    {
        Box b = BoxOf(font, at('Y'));
        copyOf(165, 'Y', {{{b.cx() - 6, 9}, {b.cx() + 6, 9}}, {{b.cx() - 6, 5}, {b.cx() + 6, 5}}});
    }
    {
        auto bar = AllStrokes(font, at('|'));
        Box b = BoxOfStrokes(bar);
        Glyph g;
        g.where = name + " code 166";
        g.width = at('|').width;
        g.strokes = {{{b.cx(), b.y1}, {b.cx(), 12}}, {{b.cx(), 6}, {b.cx(), b.y0}}};
        at(166) = g;
    }
    standalone(168, acc.diaeresis, 17);
    small(170, 'a', true);
    guillemet(171, '<');
    {
        auto s = AllStrokes(font, at('-'));
        Box b = BoxOfStrokes(s);
        copyOf(172, '-', {{{b.x1, b.y1}, {b.x1, b.y1 - 5}}});
    }
    copyOf(173, '-');
    {
        Glyph g;
        g.where = name + " code 175";
        auto s = AllStrokes(font, at('-'));
        Box b = BoxOfStrokes(s);
        g.width = at('-').width;
        g.strokes = Move(s, 0, 23 - b.y1);
        at(175) = g;
    }
    standalone(176, kHandRing, 15);
    {
        auto s = AllStrokes(font, at('-'));
        Box b = BoxOfStrokes(s);
        copyOf(177, '+', {{{b.x0, -2}, {b.x1, -2}}});
    }
    small(178, '2', false);
    small(179, '3', false);
    standalone(180, acc.acute, 17);
    {
        Box b = BoxOf(font, at('u'));
        copyOf(181, 'u', {{{b.x0, b.y1}, {b.x0, -7}}});
    }
    {
        Glyph g;
        g.where = name + " code 183";
        auto s = AllStrokes(font, at('.'));
        Box b = BoxOfStrokes(s);
        g.width = at('.').width;
        g.strokes = Move(s, 0, 8 - b.y0);
        at(183) = g;
    }
    standalone(184, kHandCedilla, -5);
    small(185, '1', false);
    small(186, 'o', true);
    guillemet(187, '>');
    turned(191, '?');
    // The accented letters of ISO 8859-1.
    struct Acc {
        int code, base;
        const std::vector<Stroke>* accent;
    };
    const Acc letters[] = {
        {192, 'A', &acc.grave}, {193, 'A', &acc.acute}, {194, 'A', &acc.circumflex}, {195, 'A', &acc.tilde},
        {196, 'A', &acc.diaeresis}, {197, 'A', &acc.ring}, {200, 'E', &acc.grave}, {201, 'E', &acc.acute},
        {202, 'E', &acc.circumflex}, {203, 'E', &acc.diaeresis}, {204, 'I', &acc.grave}, {205, 'I', &acc.acute},
        {206, 'I', &acc.circumflex}, {207, 'I', &acc.diaeresis}, {209, 'N', &acc.tilde}, {210, 'O', &acc.grave},
        {211, 'O', &acc.acute}, {212, 'O', &acc.circumflex}, {213, 'O', &acc.tilde}, {214, 'O', &acc.diaeresis},
        {217, 'U', &acc.grave}, {218, 'U', &acc.acute}, {219, 'U', &acc.circumflex}, {220, 'U', &acc.diaeresis},
        {221, 'Y', &acc.acute}, {224, 'a', &acc.grave}, {225, 'a', &acc.acute}, {226, 'a', &acc.circumflex},
        {227, 'a', &acc.tilde}, {228, 'a', &acc.diaeresis}, {229, 'a', &acc.ring}, {232, 'e', &acc.grave},
        {233, 'e', &acc.acute}, {234, 'e', &acc.circumflex}, {235, 'e', &acc.diaeresis}, {241, 'n', &acc.tilde},
        {242, 'o', &acc.grave}, {243, 'o', &acc.acute}, {244, 'o', &acc.circumflex}, {245, 'o', &acc.tilde},
        {246, 'o', &acc.diaeresis}, {249, 'u', &acc.grave}, {250, 'u', &acc.acute}, {251, 'u', &acc.circumflex},
        {252, 'u', &acc.diaeresis}, {253, 'y', &acc.acute}, {255, 'y', &acc.diaeresis},
    };
    for (const Acc& l : letters) accented(l.code, l.base, *l.accent);
    accented(236, 'i', acc.grave, true);
    accented(237, 'i', acc.acute, true);
    accented(238, 'i', acc.circumflex, true);
    accented(239, 'i', acc.diaeresis, true);
    {
        Box b = BoxOf(font, at('C'));
        copyOf(199, 'C', Move(kHandCedilla, b.cx(), b.y0));
        Box c = BoxOf(font, at('c'));
        copyOf(231, 'c', Move(kHandCedilla, c.cx(), c.y0));
    }
    at(198) = FromHand(kHandAE, name + " code 198");
    {
        Box b = BoxOf(font, at('D'));
        copyOf(208, 'D', {{{b.x0 - 3, 11}, {b.x0 + 6, 11}}});
    }
    {
        at(215) = FromHand({20, {{{5, 5}, {15, 15}}, {{15, 5}, {5, 15}}}}, name + " code 215");
    }
    {
        Box b = BoxOf(font, at('O'));
        copyOf(216, 'O', {{{b.x0 - 1, b.y0 - 1}, {b.x1 + 1, b.y1 + 1}}});
        Box o = BoxOf(font, at('o'));
        copyOf(248, 'o', {{{o.x0 - 1, o.y0 - 1}, {o.x1 + 1, o.y1 + 1}}});
    }
    at(222) = FromHand(kHandThorn, name + " code 222");
    at(223) = FromHand(kHandSharpS, name + " code 223");
    at(230) = FromHand(kHandae, name + " code 230");
    {
        Box o = BoxOf(font, at('o'));
        copyOf(240, 'o', {{{o.x1, 8}, {o.x1, 13}, {o.x1 - 2, 17}, {o.cx() - 2, 21}}, {{o.cx() - 3, 16}, {o.x1, 20}}});
    }
    {
        auto dot = AllStrokes(font, at('.'));
        Box db = BoxOfStrokes(dot);
        std::vector<Stroke> extra;
        Box mb = BoxOf(font, at('-'));
        int cx = mb.cx();
        for (int y : {mb.y0 + 4, mb.y0 - 4 - (db.y1 - db.y0)}) {
            auto s = Move(dot, cx - db.cx(), y - db.y0);
            extra.insert(extra.end(), s.begin(), s.end());
        }
        copyOf(247, '-', extra);
    }
    at(254) = FromHand(kHandthorn, name + " code 254");
    for (int code = 160; code <= 255; ++code)
        if (at(code).where.empty()) Fail(name, "code " + std::to_string(code) + " was not composed");
}

// ---- Encoding --------------------------------------------------------------------------------

struct Font {
    int group, highest;
    std::vector<Glyph> glyphs;
};

const int kLanguageCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
const std::map<int, int> kLanguage2 = {{91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}, {126, 175}};

int Word(int kind, const Pt& p, const std::string& where) {
    if (p.x < 0 || p.x > 63 || p.y < -11 || p.y > 52)
        Fail(where, "point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") does not fit a stroke word");
    return kind * 4096 + p.x * 64 + (p.y + 11);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stroke_transcode <folder of .jhf files> <output.cpp>\n");
        return 2;
    }
    std::string dir = argv[1];
    std::vector<Font> fonts(7);
    const char* latinFonts[4] = {"rowmans", "rowmand", "rowmant", "timesr"};
    for (int f = 0; f < 4; ++f) {
        fonts[f] = {f + 1, 255, TranscodeFile(dir, latinFonts[f])};
        ComposeLatin(fonts[f].glyphs, f == 3, latinFonts[f]);
    }
    fonts[4] = {0, 127, TranscodeFile(dir, "futural")};
    {
        Font f6{0, 241, TranscodeFile(dir, "rowmans")};
        std::vector<Glyph> greek = TranscodeFile(dir, "greeks");
        for (int c = 'A'; c <= 'X'; ++c) f6.glyphs.push_back(greek[c - 32]);
        for (int c = 'a'; c <= 'x'; ++c) f6.glyphs.push_back(greek[c - 32]);
        // Signs of mathlow (by their line's code there) that fit a stroke word, for codes 224..241:
        // ± ∓ × · ≦ ≧ ≠ ≡ ° √ → ↑ ← ↓ ∂ ∇ ∫ ÷
        std::vector<Glyph> math = TranscodeFile(dir, "mathlow");
        for (int c : {33, 34, 35, 36, 38, 39, 63, 64, 96, 98, 105, 106, 107, 108, 109, 110, 112, 120})
            f6.glyphs.push_back(math[c - 32]);
        fonts[5] = f6;
    }
    fonts[6] = {0, 127, TranscodeFile(dir, "scripts")};

    // Stroke words: per font, the blank first, then the glyphs that other glyphs call, then the rest.
    std::vector<int> words;
    std::vector<int> firstWord(7), firstEntry(7);
    std::vector<int> starts(1136, 0), widths(1136, 0);
    int entry = 1;
    std::vector<std::vector<int>> allStarts(7);
    std::vector<std::set<int>> allBlank(7);
    for (int f = 0; f < 7; ++f) {
        Font& font = fonts[f];
        firstWord[f] = static_cast<int>(words.size()) + 1;
        firstEntry[f] = entry;
        int n = static_cast<int>(font.glyphs.size());
        std::vector<int> start(n + 1, -1);
        std::set<int> called;
        for (const Glyph& g : font.glyphs)
            if (g.call) called.insert(g.call);
        std::vector<int> order;
        order.push_back(1);
        for (int t : called)
            if (t != 1) order.push_back(t);
        for (int t = 2; t <= n; ++t)
            if (!called.count(t)) order.push_back(t);
        // A blank-listed glyph shares the blank's start.
        std::set<int> blankT;
        if (f < 4)
            for (int c : kBlankLatin) blankT.insert(T(c));
        int base = static_cast<int>(words.size());
        for (int t : order) {
            if (blankT.count(t)) continue;
            const Glyph& g = font.glyphs[t - 1];
            start[t] = static_cast<int>(words.size()) - base;
            std::string where = g.where.empty() ? "font " + std::to_string(f + 1) : g.where;
            if (g.call) {
                if (start[g.call] < 0 || start[g.call] > 4095) Fail(where, "call target out of reach");
                words.push_back(4096 + start[g.call]);
            }
            for (const Stroke& s : g.strokes)
                for (std::size_t i = 0; i < s.size(); ++i) words.push_back(Word(i == 0 ? 3 : 2, s[i], where));
            words.push_back(0);
        }
        for (int t : blankT) start[t] = start[1];
        for (int t = 1; t <= n; ++t) {
            if (start[t] < 0) Fail("font " + std::to_string(f + 1), "glyph " + std::to_string(t) + " not laid out");
            if (start[t] > 32767) Fail("font " + std::to_string(f + 1), "glyph start beyond 16 bits");
            int w = blankT.count(t) ? font.glyphs[0].width : font.glyphs[t - 1].width;
            starts[entry - 1 + t - 1] = start[t];
            widths[entry - 1 + t - 1] = w;
        }
        // The twelve language-dependent codes go through the language tables in fonts 1 to 4.
        if (font.group > 0)
            for (int k = 1; k <= 12; ++k) starts[entry - 1 + T(kLanguageCodes[k - 1]) - 1] = -k;
        entry += n;
        allStarts[f] = start;
        allBlank[f] = blankT;
    }
    // Language tables: widths then starts, by 132 x (group - 1) + 12 x language - k.
    std::vector<int> lang(1056, 0);
    for (int g = 1; g <= 4; ++g)
        for (int l = 1; l <= 11; ++l)
            for (int k = 1; k <= 12; ++k) {
                int code = kLanguageCodes[k - 1];
                if (l == 2 && kLanguage2.count(code)) code = kLanguage2.at(code);
                int t = T(code);
                int i = 132 * (g - 1) + 12 * l - k;
                lang[i] = allBlank[g - 1].count(t) ? fonts[g - 1].glyphs[0].width : fonts[g - 1].glyphs[t - 1].width;
                lang[528 + i] = allStarts[g - 1][t];
            }
    if (static_cast<int>(words.size()) > 32767) Fail("fonts", "stroke-word table beyond 16 bits");
    std::ofstream out(argv[2]);
    out << "// Generated by stroke_transcode from the packaged stroke-font collection; do not edit.\n"
        << kAcknowledgements << "#include \"graphics/font/font_tables.h\"\n\nnamespace quillane::font_tables {\n\n";
    auto list = [&](const char* decl, const std::vector<int>& v) {
        out << decl << " = {";
        for (std::size_t i = 0; i < v.size(); ++i) out << (i % 16 ? " " : "\n    ") << v[i] << ",";
        out << "\n};\n\n";
    };
    std::vector<int> groups, highest;
    for (const Font& ff : fonts) {
        groups.push_back(ff.group);
        highest.push_back(ff.highest);
    }
    list("const std::int16_t kFontGroup[7]", groups);
    list("const std::int16_t kFontHighest[7]", highest);
    list("const std::int16_t kFontFirstWord[7]", firstWord);
    list("const std::int16_t kFontFirstEntry[7]", firstEntry);
    std::vector<int> index = starts;
    index.insert(index.end(), widths.begin(), widths.end());
    list("const std::int16_t kGlyphIndex[2 * 1136]", index);
    list("const std::int16_t kFontLanguage[2 * 528]", lang);
    std::vector<int> blanks(std::begin(kBlankLatin), std::end(kBlankLatin));
    list("const std::int16_t kFontBlankCodes[]", blanks);
    out << "const int kFontBlankCount = " << blanks.size() << ";\n\n";
    list("const std::int16_t kStrokeWords[]", words);
    out << "const int kStrokeWordCount = " << words.size() << ";\n\n}  // namespace quillane::font_tables\n";
    if (!out) Fail(argv[2], "cannot write the output");
    return 0;
}
