// Tests of the stroke fonts: font-0 glyph programs, glyph lookup with the language substitution,
// every reachable glyph of every font, the generators, and SVG sheets for a person to look at.
#include "graphics/font/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quillane;

namespace {

std::string Show(const std::vector<GlyphPoint>& points) {
    std::ostringstream s;
    for (const GlyphPoint& p : points) s << (p.pen ? "D" : "M") << p.x << "," << p.y << " ";
    return s.str();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch path of this process (tests of several builds may run at once on one machine).
fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("strokefont_" + std::to_string(getpid()) + "_" + name);
}

// Runs COMMAND with its error output kept for LastErrors(); answers the exit status.
int RunCommand(const std::string& command) {
    std::string line = command + " 2>" + Scratch("errors.txt").string();
    return std::system(line.c_str());
}
std::string LastErrors() { return ReadFile(Scratch("errors.txt")); }

// Every code a text can put in front of FONT (0 for font 0).
std::vector<int> ReachableCodes(int font) {
    std::vector<int> codes;
    int highest = font == 0 ? 255 : FontHighestCode(font);
    for (int c = 32; c <= highest; ++c) codes.push_back(c);
    return codes;
}

}  // namespace

// ---- Font 0 ---------------------------------------------------------------------------------------

TEST(FontZero, LettersDecodeToTheirStrokes) {
    struct Case {
        int code;
        const char* strokes;
    } cases[] = {
        {'A', "D2,6 D4,0 M3,3 D1,3 "},
        {'H', "D0,6 M4,6 D4,0 M4,3 D0,3 "},
        {'O', "M4,5 D3,6 D1,6 D0,5 D0,1 D1,0 D3,0 D4,1 D4,5 "},
    };
    for (const Case& c : cases) {
        GlyphProgram g = FontZeroGlyph(STRGLF(c.code, 2));
        EXPECT_TRUE(g.complete) << char(c.code);
        EXPECT_EQ(Show(g.points), c.strokes) << char(c.code);
    }
    // O draws through a sub-glyph that the other round letters share.
    EXPECT_EQ(FontZeroGlyph(STRGLF('O', 2)).depth, 1);
    for (int code : {int('C'), int('G'), int('Q'), 210, 216}) {
        auto points = FontZeroGlyph(STRGLF(code, 2)).points;
        ASSERT_GE(points.size(), 8u) << code;
        EXPECT_EQ(Show({points.begin(), points.begin() + 8}), "M4,5 D3,6 D1,6 D0,5 D0,1 D1,0 D3,0 D4,1 ") << code;
    }
}

TEST(FontZero, BlankAndOutOfRangeCodes) {
    EXPECT_EQ(STRBYT(0), 0);  // the blank: a single end byte
    for (int code : {-5, 0, 31, 32, 256, 1000}) EXPECT_EQ(STRGLF(code, 2), 0) << code;
    for (int code = 128; code < 160; ++code) EXPECT_EQ(STRGLF(code, 2), STRGLF(code - 32, 2)) << code;
    EXPECT_EQ(STRBYT(-1), 0);
    EXPECT_EQ(STRBYT(FontZeroBytes()), 0);
    EXPECT_EQ(STRBYT(1 << 30), 0);
    EXPECT_TRUE(FontZeroGlyph(-7).points.empty());
    EXPECT_TRUE(FontZeroGlyph(1 << 20).points.empty());
}

// A code and the code whose glyph it is drawn with, by language.
TEST(Language, SubstitutionOfLanguageTwo) {
    struct Case {
        int code, language, shownAs;
    } cases[] = {
        {35, 2, 35}, {36, 2, 36}, {64, 2, 64}, {94, 2, 94}, {96, 2, 96},
        {91, 2, 198}, {92, 2, 216}, {93, 2, 197}, {123, 2, 230}, {124, 2, 248}, {125, 2, 229}, {126, 2, 175},
        {91, 0, 198}, {91, 12, 198}, {123, -3, 230},  // outside 1..11 counts as 2
        {91, 1, 91}, {123, 3, 123}, {126, 11, 126}, {35, 1, 35},
    };
    for (const Case& c : cases) {
        // Font 0: the languages other than 2 draw the code's own glyph, which no other code has.
        int start = STRGLF(c.code, c.language);
        if (c.shownAs == c.code) {
            EXPECT_NE(start, STRGLF(198, 2)) << c.code << " language " << c.language;
            EXPECT_GT(start, 0) << c.code;
            EXPECT_EQ(start, STRGLF(c.code, 1)) << c.code << " language " << c.language;
        } else {
            EXPECT_EQ(start, STRGLF(c.shownAs, 2)) << c.code << " language " << c.language;
        }
        for (int font = 1; font <= 4; ++font) {
            int s = 0, w = 0, s2 = 0, w2 = 0;
            FontGlyphEntry(font, c.code, c.language, s, w);
            FontGlyphEntry(font, c.shownAs, 2, s2, w2);
            if (c.shownAs != c.code) {
                EXPECT_EQ(s, s2) << "font " << font << " code " << c.code << " language " << c.language;
                EXPECT_EQ(w, w2) << "font " << font << " code " << c.code;
            } else {
                int s1 = 0, w1 = 0;
                FontGlyphEntry(font, c.code, 1, s1, w1);
                EXPECT_EQ(s, s1) << "font " << font << " code " << c.code;
                EXPECT_GT(s, 0) << "font " << font << " code " << c.code;
                EXPECT_GT(w, 0) << "font " << font << " code " << c.code;
            }
        }
    }
    // Every other language gives the language codes their own glyphs, distinct from the substitutes.
    for (int language = 1; language <= 11; ++language) {
        if (language == 2) continue;
        for (int code : {91, 92, 93, 123, 124, 125, 126}) {
            EXPECT_NE(STRGLF(code, language), STRGLF(code, 2)) << code << " language " << language;
            int s = 0, w = 0, s2 = 0, w2 = 0;
            FontGlyphEntry(3, code, language, s, w);
            FontGlyphEntry(3, code, 2, s2, w2);
            EXPECT_NE(s, s2) << code << " language " << language;
        }
    }
    // Fonts 5 to 7 (group 0) have no substitution.
    for (int font = 5; font <= 7; ++font) {
        int s1 = 0, w1 = 0, s2 = 0, w2 = 0;
        FontGlyphEntry(font, 91, 1, s1, w1);
        FontGlyphEntry(font, 91, 2, s2, w2);
        EXPECT_EQ(s1, s2) << font;
        EXPECT_GT(s1, 0) << font;
    }
}

// ---- Fonts 1 to 7 -----------------------------------------------------------------------------------

TEST(Fonts, PerFontTable) {
    const int group[7] = {1, 2, 3, 4, 0, 0, 0};
    const int highest[7] = {255, 255, 255, 255, 127, 241, 127};
    for (int f = 1; f <= 7; ++f) {
        EXPECT_EQ(FontGroup(f), group[f - 1]) << f;
        EXPECT_EQ(FontHighestCode(f), highest[f - 1]) << f;
        EXPECT_GT(FontWordCount(f), 0) << f;
    }
    EXPECT_EQ(FontGroup(0), 0);
    EXPECT_EQ(FontGroup(8), 0);
    EXPECT_EQ(FontWord(0, 0), 0);
    EXPECT_EQ(FontWord(8, 0), 0);
    EXPECT_EQ(FontWord(1, -1), 0);
    EXPECT_EQ(FontWord(1, FontWordCount(1)), 0);  // the first word of font 2 is not font 1's
    int s = -1, w = -1;
    FontGlyphEntry(9, 'A', 2, s, w);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(w, 0);
}

TEST(Fonts, GlyphNumbers) {
    struct Case {
        int font, code, glyph;
    } cases[] = {
        {1, 0, 1},    {1, 31, 1},    {1, 32, 1},    {1, 33, 2},    {1, 127, 96},  {1, 128, 65},
        {1, 159, 96}, {1, 160, 97},  {1, 255, 192}, {1, 256, 1},   {4, 'A', 34},  {5, 127, 96},
        {5, 128, 1},  {5, 200, 1},   {7, 128, 1},   {7, 255, 1},   {6, 127, 96},  {6, 128, 97},
        {6, 175, 144}, {6, 176, 97}, {6, 224, 145}, {6, 241, 162}, {6, 242, 1},   {6, 31, 1},
        {0, 'A', 0},  {8, 'A', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontGlyphNumber(c.font, c.code), c.glyph) << "font " << c.font << " code " << c.code;
    // Codes 224..241 of font 6 are its eighteen signs, one glyph each.
    for (int code = 224; code <= 241; ++code) EXPECT_EQ(FontGlyphNumber(6, code), code - 79);
}

// Simplex A, transcoded by hand from the package's line "RFJ[ RRFZ[ RMTWT" (left -9, right 9).
TEST(Fonts, SimplexCapitalA) {
    int s = 0, w = 0;
    FontGlyphEntry(1, 'A', 2, s, w);
    EXPECT_EQ(w, 18);
    EXPECT_EQ(Show(FontGlyph(1, s).points), "M19,21 D11,0 M19,21 D27,0 M14,7 D24,7 ");
}

// Over every code of every font: the program ends, its points lie on the grid between the origin and
// the width (x is stored 10 to the right), it is not empty unless the blank, and the width is positive.
TEST(Fonts, EveryReachableGlyph) {
    for (int code : ReachableCodes(0)) {
        GlyphProgram g = FontZeroGlyph(STRGLF(code, 2));
        EXPECT_TRUE(g.complete) << "font 0 code " << code;
        EXPECT_LE(g.depth, 2) << "font 0 code " << code;
        bool blank = code == 32 || code == 127 || code == 159 || code == 160;  // 159 shares 127
        EXPECT_EQ(g.points.empty(), blank) << "font 0 code " << code;
        for (const GlyphPoint& p : g.points) {
            EXPECT_TRUE(p.x >= -1 && p.x <= 4 && p.y >= -2 && p.y <= 9) << "font 0 code " << code << " " << p.x << "," << p.y;
        }
    }
    for (int font = 1; font <= 7; ++font) {
        for (int code : ReachableCodes(font)) {
            int s = 0, w = 0;
            FontGlyphEntry(font, code, 2, s, w);
            std::string where = "font " + std::to_string(font) + " code " + std::to_string(code);
            ASSERT_GE(s, 0) << where;
            EXPECT_GT(w, 0) << where;
            GlyphProgram g = FontGlyph(font, s);
            EXPECT_TRUE(g.complete) << where;
            EXPECT_LE(g.depth, 1) << where;
            bool blank = code == 32 || (font <= 4 && FontCodeIsBlank(code));
            EXPECT_EQ(g.points.empty(), blank) << where;
            if (!g.points.empty()) {
                EXPECT_EQ(g.points.front().pen, 0) << where << ": starts with a move";
            }
            for (const GlyphPoint& p : g.points) {
                // Script descenders (f, j, p) reach back under the letter before by up to 8.
                EXPECT_TRUE(p.x >= 10 - 8 && p.x <= 10 + w + 3 && p.y >= -11 && p.y <= 40)
                    << where << " " << p.x << "," << p.y << " width " << w;
            }
        }
    }
}

// Golden grid points of "A" and "g" in every font (tests/data/ag_golden.txt).
TEST(Fonts, GoldenAg) {
    std::ostringstream now;
    for (int font = 0; font <= 7; ++font)
        for (int code : {'A', 'g'}) {
            now << "font " << font << " " << char(code) << ": ";
            if (font == 0) {
                now << Show(FontZeroGlyph(STRGLF(code, 2)).points);
            } else {
                int s = 0, w = 0;
                FontGlyphEntry(font, code, 2, s, w);
                now << "width " << w << " " << Show(FontGlyph(font, s).points);
            }
            now << "\n";
        }
    fs::path golden = fs::path(QUILLANE_SOURCE_DIR) / "graphics/font/tests/data/ag_golden.txt";
    if (std::getenv("STROKEFONT_WRITE_GOLDEN")) std::ofstream(golden) << now.str();
    EXPECT_EQ(now.str(), ReadFile(golden));
}

// ---- The generators -----------------------------------------------------------------------------------

TEST(Generators, SameBytesTwiceAndAsBuilt) {
    fs::path dir = Scratch("gen");
    fs::create_directories(dir);
    ASSERT_EQ(RunCommand(std::string(STROKE_TRANSCODE) + " " + STROKE_FONT_DIR + " " + (dir / "a.cpp").string()), 0) << LastErrors();
    ASSERT_EQ(RunCommand(std::string(STROKE_TRANSCODE) + " " + STROKE_FONT_DIR + " " + (dir / "b.cpp").string()), 0) << LastErrors();
    std::string a = ReadFile(dir / "a.cpp");
    EXPECT_GT(a.size(), 10000u);
    EXPECT_EQ(a, ReadFile(dir / "b.cpp"));
    EXPECT_EQ(a, ReadFile(fs::path(GENERATED_DIR) / "stroke_fonts_data.cpp"));
    EXPECT_NE(a.find("Dr. A. V. Hershey"), std::string::npos);
    EXPECT_NE(a.find("James Hurt"), std::string::npos);
    ASSERT_EQ(RunCommand(std::string(FONT0_COMPILE) + " " + FONT0_GLYPHS + " " + (dir / "f0.cpp").string()), 0) << LastErrors();
    EXPECT_EQ(ReadFile(dir / "f0.cpp"), ReadFile(fs::path(GENERATED_DIR) / "font0_data.cpp"));
    fs::remove_all(dir);
    fs::remove(Scratch("errors.txt"));
}

TEST(Generators, BadInputStopsWithFileAndLine) {
    fs::path dir = Scratch("bad");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"rowmand", "rowmant", "timesr", "futural", "scripts", "greeks", "mathlow"})
        fs::create_symlink(fs::path(STROKE_FONT_DIR) / (std::string(name) + ".jhf"), dir / (std::string(name) + ".jhf"));
    // Bad lines of rowmans: a vertex count that does not match, and a point beyond a stroke word.
    std::string good = ReadFile(fs::path(STROKE_FONT_DIR) / "rowmans.jhf");
    std::vector<std::string> lines;
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    struct Case {
        int line;
        std::string text, message;
    } cases[] = {
        {3, "  999 12I[RFJ[ RRFZ[ RMTWT", "rowmans.jhf:3: vertex count"},
        {5, "  999  2I[R!", "rowmans.jhf:5: point"},
        {7, "oops", "rowmans.jhf:7: line too short"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> bad = lines;
        bad[c.line - 1] = c.text;
        std::ofstream out(dir / "rowmans.jhf");
        for (const std::string& l : bad) out << l << "\n";
        out.close();
        EXPECT_NE(RunCommand(std::string(STROKE_TRANSCODE) + " " + dir.string() + " " + (dir / "out.cpp").string()), 0) << c.message;
        EXPECT_NE(LastErrors().find(c.message), std::string::npos) << LastErrors();
    }
    // Font 0's source: an unknown sub-glyph and a point outside the grid.
    std::string glyphs = ReadFile(FONT0_GLYPHS);
    for (auto [from, to, message] : {std::tuple<std::string, std::string, std::string>{"@round D4,5", "@roond D4,5", "no glyph named roond"},
                                     {"D2,6 4,0 M3,3 D1,3", "D2,6 4,0 M3,3 D11,3", "outside -5..10"}}) {
        std::string bad = glyphs;
        bad.replace(bad.find(from), from.size(), to);
        std::ofstream(dir / "f0.glyphs") << bad;
        EXPECT_NE(RunCommand(std::string(FONT0_COMPILE) + " " + (dir / "f0.glyphs").string() + " " + (dir / "f0.cpp").string()), 0);
        EXPECT_NE(LastErrors().find(message), std::string::npos) << LastErrors();
        EXPECT_NE(LastErrors().find("f0.glyphs:"), std::string::npos) << LastErrors();
    }
    fs::remove_all(dir);
    fs::remove(Scratch("errors.txt"));
}

// ---- Sheets for a person to look at ---------------------------------------------------------------------

TEST(Sheets, OneSvgPerFont) {
    for (int font = 0; font <= 7; ++font) {
        const double cell = 40, scale = font == 0 ? 4.0 : 1.0;
        std::ostringstream svg;
        svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 16 * cell << "\" height=\"" << 15 * cell
            << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        for (int code : ReachableCodes(font)) {
            int row = (code - 32) / 16, col = (code - 32) % 16;
            double ox = col * cell + 6, oy = row * cell + 30;
            std::vector<GlyphPoint> points;
            if (font == 0) {
                points = FontZeroGlyph(STRGLF(code, 2)).points;
            } else {
                int s = 0, w = 0;
                FontGlyphEntry(font, code, 2, s, w);
                points = FontGlyph(font, s).points;
                for (GlyphPoint& p : points) p.x -= 10;
            }
            svg << "<path stroke=\"black\" fill=\"none\" stroke-width=\"0.7\" d=\"M" << ox << " " << oy;
            for (const GlyphPoint& p : points)
                svg << (p.pen ? " L" : " M") << ox + p.x * scale * 0.9 << " " << oy - p.y * scale * 0.9;
            svg << "\"><title>" << code << "</title></path>\n";
        }
        svg << "</svg>\n";
        fs::path file = fs::path(SHEET_DIR) / ("font" + std::to_string(font) + ".svg");
        std::ofstream(file) << svg.str();
        if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
            EXPECT_EQ(RunCommand("xmllint --noout " + file.string()), 0) << LastErrors();
        }
    }
    fs::remove(Scratch("errors.txt"));
}
