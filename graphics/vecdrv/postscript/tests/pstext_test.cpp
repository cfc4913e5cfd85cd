// Tests of the PostScript driver's texts (fonts, strings, national characters, geometry and
// placement) and cell data (the run-length code, image rows, positioned rows, user-pattern
// definitions), with Ghostscript reading the files when it is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using vdtest::Harness;
using vdtest::Operand;
using vdtest::ScratchFile;

// A driver session on A4 portrait whose user coordinates are device units.
class PsData : public ::testing::Test {
protected:
    void SetUp() override {
        facts_.now = 1797552000;
        SySetFixedFacts(&facts_);
    }
    void TearDown() override {
        SySetFixedFacts(nullptr);
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    void Start(bool colour = false) {
        ASSERT_EQ(h_.Open({file_.fd(), 0, colour ? 1 : 0, 1}), 0);
        const float units = 2312.0f;
        const float box[6] = {units, units / 2, units, units / 2, 1.0f, 0.5f};
        h_.Window(box);
        h_.Execute({1 << 4 | 10});
        Since();
    }
    // What the driver wrote since the last call: the file's new bytes and the characters
    // still pending, taken without a flush (which would end paths and change the pen).
    std::string Since() {
        std::string fresh = file_.Fresh();
        fresh += PsPendingForTests();
        PsClearPendingForTests();
        return fresh;
    }
    void Font(std::int32_t f) { h_.Command(8, 13, f); }
    void Charset(std::int32_t c) { h_.Command(8, 12, c); }
    void Factors(float width, float height) { h_.Command(4, 7, 0, {width, height}); }
    void Align(float f) { h_.Command(4, 4, 0, {f}); }
    // A text along x from (x, y), advance 100 and height 100 a character.
    void Text(float x, float y, std::string_view text) {
        const float n = static_cast<float>(text.size());
        h_.Text(x, y, x, y + 100, x + 100 * n, y, text);
    }
    // A text that follows without a move: only its end and up points.
    void TextOn(float ex, float ey, float ux, float uy, std::string_view text) {
        h_.Point(9, ux, uy);
        h_.Point(5, ex, ey);
        std::vector<std::int32_t> words{7 + 16 + 256 * static_cast<std::int32_t>(text.size())};
        for (std::int32_t w : vdtest::PackText(text)) words.push_back(w);
        h_.Execute(words);
    }
    void Colours(std::int32_t first, const std::vector<std::int32_t>& rgb) {
        std::vector<Operand> ops{first};
        for (std::int32_t v : rgb) ops.emplace_back(v);
        h_.Command(11, 1, 0, ops);
    }
    void Row(std::int32_t a, std::int32_t b, const std::vector<std::int32_t>& cells) {
        std::vector<Operand> ops{a, b};
        for (std::int32_t c : cells) ops.emplace_back(c);
        h_.Command(11, 6, 0, ops);
    }
    void End(std::int32_t v) { h_.Command(8, 4, v); }
    // Starts in font 1 with width factor 0.7 and writes a first text, so that the font is
    // defined and selected.
    void StartWithText(std::string_view first) {
        Start();
        Font(1);
        Factors(0.7f, 1.0f);
        Text(300, 300, first);
        Since();
    }

    SyFixedFacts facts_;
    ScratchFile file_{"pstext"};
    Harness h_{PSDRV};
};

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t a = text.find(from);
    if (a == std::string::npos) return "<no " + from + ">";
    const std::size_t b = text.find(to, a + from.size());
    if (b == std::string::npos) return "<no " + to + ">";
    return text.substr(a + from.size(), b - a - from.size());
}

std::string NoNewlines(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// ---------------------------------------------------------------- strings

TEST_F(PsData, StringWriterEscapesAndReplaces) {
    struct Case {
        std::int32_t charset, font;
        unsigned char code;
        const char* bytes;
    };
    const Case cases[] = {
        {2, 1, '[', "\\306"},  {0, 1, '[', "["},      {1, 1, '[', "["},
        {2, 1, '(', "\\("},    {2, 1, ')', "\\)"},    {0, 0, '\\', "\\\\"},
        {2, 1, '\\', "\\330"}, {2, 0, '$', "$"},      {3, 0, '$', "\\244"},
        {0, 0, 200, "\\310"},  {2, 0, 255, "\\377"},  {0, 0, 128, "\x80"},
        {2, 18, '[', "["},     {2, 19, '~', "~"},     {2, 17, '{', "\\346"},
        {6, 0, '[', "["},      {6, 0, '~', "\\257"},  {11, 0, '^', "\\334"},
        {11, 0, '~', "\\374"}, {11, 0, '@', "\\311"}, {7, 2, '`', "\\371"},
        {8, 0, '~', "~"},      {10, 0, '#', "\\247"}, {2, 0, 'a', "a"},
    };
    Start();
    Factors(0.7f, 1.0f);
    for (const Case& c : cases) {
        Charset(c.charset);
        Font(c.font);
        const char text[4] = {'A', static_cast<char>(c.code), 'Z', 0};
        Text(300, 300, text);
        EXPECT_EQ(Between(Since(), "(A", "Z) "), c.bytes)
            << "set " << c.charset << " font " << c.font << " code " << int{c.code};
    }
}

TEST_F(PsData, LongStringsBreakWithABackslashPast70) {
    Start();
    Factors(0.7f, 1.0f);
    std::string text;
    for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
    h_.Text(100, 100, 100, 110, 2100, 100, text);
    const std::string out = Since();
    std::string joined = Between(out, "(", ") ");
    std::size_t breaks = 0;
    for (std::size_t at; (at = joined.find("\\\n")) != std::string::npos; ++breaks)
        joined.erase(at, 2);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(breaks, 1u) << out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 73u) << line;
    // The string starts a line of its own (60 - 100 is below any line length).
    EXPECT_NE(out.find("Sfont\n(abc"), std::string::npos) << out;
}

// ---------------------------------------------------------------- fonts and placement

TEST_F(PsData, FontsAreDefinedOncePerPageAndSelectedOnChange) {
    Start();
    Factors(0.7f, 1.0f);
    struct Step {
        std::int32_t font;
        float height;   // of the text box
        const char* expected;
    };
    const Step steps[] = {
        {7, 100, "/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO\n[137.17 0 0 137.17 0 0] 7 Sfont\n"
                 "(ab) 0 300 300 GtX\n"},
        {4, 100, "[137.17 0 0 137.17 0 0] 4 Sfont\n(ab) 0 300 300 GtX\n"},
        {4, 100.05f, "(ab) 0 300 300 GtX\n"},   // a change below 0.1
        {4, 101, "[137.17 0 0 138.55 0 0] 4 Sfont\n(ab) 0 300 300 GtX\n"},
        {18, 101, "/Symbol findfont [148.59 0 0 150.07 0 0] makefont setfont\n(ab) 0 300 300 GtX\n"},
        {19, 101, "/ZapfDingbats findfont [133.51 0 0 134.85 0 0] makefont setfont\n"
                  "(ab) 0 300 300 GtX\n"},
        {15, 100, "/Bookman-Demi /GfL 11 Cfont /GfP 15 11 MfO\n[146.84 0 0 146.84 0 0] 15 Sfont\n"
                  "(ab) 0 300 300 GtX\n"},
        {0, 100, "/Courier /GfA 0 Cfont\n[171.53 0 0 171.53 0 0] 0 Sfont\n(ab) 0 300 300 GtX\n"},
    };
    for (const Step& s : steps) {
        Font(s.font);
        h_.Text(300, 300, 300, 300 + s.height, 500, 300, "ab");
        EXPECT_EQ(Since(), s.expected) << "font " << s.font;
    }
    // A new page defines the fonts again.
    End(0);
    h_.Execute({1 << 4 | 10});
    Since();
    Font(4);
    h_.Text(300, 300, 300, 400, 500, 300, "ab");
    EXPECT_EQ(Since(), "/Helvetica-Bold /GfE 4 Cfont\n[137.17 0 0 137.17 0 0] 4 Sfont\n(ab) 0 300 300 GtX\n");
}

TEST_F(PsData, GeometryAndPlacementForms) {
    StartWithText("0123456789");
    struct Case {
        const char* name;
        float width, align;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", 0.7f, 0, "(0123456789) 0 300 300 GtX\n"},
        {"anchor", 0.7f, 0.5f, "(0123456789) 0 0.5 785 300 GtxJ\n"},
        {"spaced", 0.5f, 0, "[97.98 0 0 137.17 0 0] 1 Sfont\n21.95 (0123456789) 0 300 300 GaX\n"},
        {"spaced anchor", 0.5f, 1.0f, "21.95 (0123456789) 0 197.5 1 1250 300 GaxJ\n"},
        {"within 0.01", 0.705f, 0,
         "[138.15 0 0 137.17 0 0] 1 Sfont\n(0123456789) 0 300 300 GtX\n"},
    };
    for (const Case& c : cases) {
        Factors(c.width, 1.0f);
        Align(c.align);
        Text(300, 300, "0123456789");
        EXPECT_EQ(Since(), c.expected) << c.name;
    }
    // Slant and angle: a baseline at 90 degrees, the up point half a height ahead along it.
    Align(0);
    Factors(0.7f, 1.0f);
    h_.Text(1000, 1000, 900, 1050, 1000, 1200, "ab");
    EXPECT_EQ(Since(), "[137.17 0 68.59 137.17 0 0] 1 Sfont\n(ab) 90 1000 1000 GtX\n");
}

TEST_F(PsData, LeftAlignedTextsChainWithoutPointCommands) {
    StartWithText("ab");
    TextOn(700, 300, 500, 400, "cd");
    EXPECT_EQ(Since(), "(cd) 0 0 Gtx2\n");
    TextOn(700, 500, 600, 300, "ef");   // turned to 90 degrees
    EXPECT_EQ(Since(), "(ef) 90 0 Gtx2\n");
    Factors(0.5f, 1.0f);
    TextOn(700, 700, 600, 500, "gh");
    EXPECT_EQ(Since(), "[97.98 0 0 137.17 0 0] 1 Sfont\n21.95 (gh) 0 90 Gax2\n");
    // A centred text does not chain, and the one after it starts afresh.
    Factors(0.7f, 1.0f);
    Align(0.5f);
    TextOn(900, 700, 700, 800, "ij");
    Align(0);
    TextOn(1100, 700, 900, 800, "kl");
    EXPECT_EQ(Since(),
              "[137.17 0 0 137.17 0 0] 1 Sfont\n(ij) 0 0.5 785 700 GtxJ\n(kl) 0 900 700 GtX\n");
}

TEST_F(PsData, TooSmallTextsMoveThePointOnly) {
    StartWithText("ab");
    struct Case {
        const char* name;
        float ux, uy, ex, ey;
        std::int32_t count;
    };
    const Case cases[] = {
        {"height 0.5", 300, 300.5f, 500, 300, 2},
        {"width below 1", 300, 400, 301, 300, 2},
        {"no baseline", 300, 400, 300, 300, 2},
        {"count 0", 300, 400, 500, 300, 0},
        {"count -3", 300, 400, 500, 300, -3},
    };
    for (const Case& c : cases) {
        h_.Move(300, 300);
        h_.Point(9, c.ux, c.uy);
        h_.Point(5, c.ex, c.ey);
        h_.Execute({7 + 16 + 256 * c.count, 0x6162});
        h_.Draw(c.ex, 900);
        h_.Command(10, 0, 0);
        std::ostringstream path;
        path << c.ex << " 300 VxS\n1 0 600 1 VxV\n";
        EXPECT_EQ(Since(), path.str()) << c.name;
    }
    // A count beyond the words present takes the characters present.
    h_.Move(300, 300);
    h_.Point(9, 300, 400);
    h_.Point(5, 500, 300);
    h_.Execute({7 + 16 + 256 * 9, 0x6162});
    EXPECT_EQ(Since(), "(ab) 0 300 300 GtX\n");
}

TEST_F(PsData, ASkippedTextDoesNotBecomeTheLastFont) {
    StartWithText("ab");
    Font(2);
    h_.Text(300, 300, 300, 300.5f, 500, 300, "ab");   // too small: defined, not selected
    Since();
    Text(300, 300, "ab");   // same matrix as font 1's text: still selects font 2
    EXPECT_EQ(Since(), "[151.06 0 0 151.06 0 0] 2 Sfont\n(ab) 0 300 300 GtX\n");
}

// ---------------------------------------------------------------- the run-length code

// Reads the codes back as the prolog's UnP does: grey samples, or red, green and blue ones.
std::vector<int> Decode(const std::string& hex, bool colour, std::size_t cells) {
    std::vector<int> codes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) codes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    auto sample = [](int v) { return 2 * v > 128 ? 2 * v + 1 : 2 * v; };
    std::vector<int> out;
    std::size_t at = 0;
    if (!colour) {
        int last = 0;
        for (int c : codes) {
            if (c > 128) {
                out.insert(out.end(), static_cast<std::size_t>(c - 128), last);
            } else {
                last = sample(c);
                out.push_back(last);
            }
        }
        return out;
    }
    int left[3] = {1, 1, 1}, last[3] = {0, 0, 0};
    for (std::size_t cell = 0; cell < cells; ++cell) {
        for (int ch = 0; ch < 3; ++ch) {
            if (left[ch] == 1) {
                const int c = at < codes.size() ? codes[at++] : -1;
                if (c > 128)
                    left[ch] = c - 128;
                else
                    last[ch] = sample(c);
            } else {
                --left[ch];
            }
            out.push_back(last[ch]);
        }
    }
    EXPECT_EQ(at, codes.size()) << "codes left over";
    return out;
}

TEST_F(PsData, RunLengthCodesGrey) {
    Start();
    // 0 white, 1 black, 2 red (grey 7650: 38), 5 grey 128 (12800: 64).
    Colours(5, {128, 128, 128});
    struct Case {
        const char* name;
        std::vector<std::int32_t> cells;
        const char* codes;
    };
    const Case cases[] = {
        {"five white", {0, 0, 0, 0, 0}, "7f84"},
        {"value after a run", {1, 1, 1, 0}, "00827f"},
        {"run reaching the last cell", std::vector<std::int32_t>(128, 0), "7fff"},
        {"300 cells", std::vector<std::int32_t>(300, 0), "7fffffad"},
        {"above 255 is 1", {300, 1, 2, 5}, "00812640"},
        {"negative is 1", {-4, 2}, "0026"},
    };
    for (const Case& c : cases) {
        Row(10, 20, c.cells);
        EXPECT_EQ(NoNewlines(Between(Since(), "<", ">")), c.codes) << c.name;
    }
}

TEST_F(PsData, RunLengthCodesColour) {
    Start(true);
    // 0 white, 1 black, 2 red, 3 green.
    struct Case {
        const char* name;
        std::vector<std::int32_t> cells;
        const char* codes;
    };
    const Case cases[] = {
        {"three red", {2, 2, 2}, "7f0000828282"},
        {"red then green", {2, 3}, "7f0000007f81"},
        {"130 white", std::vector<std::int32_t>(130, 0), "7f7f7fffffff828282"},
        {"one cell", {1}, "000000"},
    };
    for (const Case& c : cases) {
        Row(10, 20, c.cells);
        EXPECT_EQ(NoNewlines(Between(Since(), "<", ">")), c.codes) << c.name;
    }
}

TEST_F(PsData, RandomRowsDecodeToTheirSamples) {
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "grey");
        Start(colour);
        std::mt19937 random(colour ? 7 : 11);
        std::vector<std::int32_t> rgb;
        for (int i = 0; i < 8 * 3; ++i) rgb.push_back(static_cast<std::int32_t>(random() % 256));
        Colours(16, rgb);
        auto expected = [&](std::int32_t cell, std::vector<int>& out) {
            const std::int32_t i = cell - 16;
            auto s = [](int v) { return 2 * v > 128 ? 2 * v + 1 : 2 * v; };
            if (colour) {
                for (int ch = 0; ch < 3; ++ch) out.push_back(s(rgb[static_cast<std::size_t>(3 * i + ch)] / 2));
            } else {
                const std::size_t k = static_cast<std::size_t>(3 * i);
                out.push_back(s((30 * rgb[k] + 59 * rgb[k + 1] + 11 * rgb[k + 2]) / 200));
            }
        };
        for (int row = 0; row < 40; ++row) {
            const std::size_t n = 1 + random() % 500;
            std::vector<std::int32_t> cells;
            // Runs of random length, so that both runs and changes occur.
            while (cells.size() < n) {
                const std::int32_t v = 16 + static_cast<std::int32_t>(random() % 8);
                const std::size_t len = random() % 4 == 0 ? random() % 300 : 1 + random() % 3;
                for (std::size_t k = 0; k < len && cells.size() < n; ++k) cells.push_back(v);
            }
            Row(0, row, cells);
            std::vector<int> want;
            for (std::int32_t c : cells) expected(c, want);
            const std::string hex = NoNewlines(Between(Since(), "<", ">"));
            EXPECT_EQ(Decode(hex, colour, n), want) << "row " << row << " of " << n;
        }
        End(255);
    }
}

// ---------------------------------------------------------------- the three forms

TEST_F(PsData, PositionedRowsFormBlocks) {
    Start();
    h_.Move(100, 100);
    h_.Draw(200, 100);
    Row(10, 20, std::vector<std::int32_t>(100, 0));
    EXPECT_EQ(Since(), "100 100 VxS\n1 100 0 1 VxV\nPsS\n20 40 <7fe3> 100 PxW\n");
    Row(10, 21, {0});
    EXPECT_EQ(Since(), "20 42 <7f> 1 PxW\n");
    // Past 10,000 codes the next row renews the block.
    std::vector<std::int32_t> alternate(500);
    for (std::size_t i = 0; i < alternate.size(); ++i) alternate[i] = static_cast<std::int32_t>(i % 2);
    for (int row = 0; row < 22; ++row) Row(0, row, alternate);
    const std::string rows = Since();
    EXPECT_EQ(rows.find("PxE PsS\n"), rows.rfind("PxE PsS\n"));
    EXPECT_NE(rows.find("PxE PsS\n0 40 <"), std::string::npos);
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 82u) << line;
    // A line ends the block first.
    h_.Move(100, 100);
    h_.Draw(200, 100);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "PxE\n100 100 VxS\n1 100 0 1 VxV\n");
    // Without its two position words a row writes nothing.
    h_.ExecuteDeclared({11 + 16 * 6, 5, 5}, 2);
    EXPECT_EQ(Since(), "");
}

TEST_F(PsData, APositionedRowWidensTheBox) {
    Start();
    Row(10, 20, std::vector<std::int32_t>(100, 0));   // x 20-220, y 40-42 in device units
    End(255);
    // A4 portrait: 0.24 points a unit from the margins 20 and 25.
    EXPECT_NE(file_.Contents().find("%%BoundingBox: 24 34 73 36 "), std::string::npos)
        << file_.Contents();
}

TEST_F(PsData, RowsOfAnOpenImage) {
    Start();
    h_.Command(11, 4, 0, {100, 100, 5, 2, 20, 20});
    Since();
    Row(0, 0, {0, 0, 0});
    EXPECT_EQ(Since(), "<7f82");
    Row(0, 0, {0, 0});
    EXPECT_EQ(Since(), "7f81> PhP\n");
    // A second row passing the column count: the rest is dropped and the string closed.
    Row(0, 1, {1, 1, 1, 1});
    Row(0, 1, {0, 0, 0, 0});
    EXPECT_EQ(Since(), "<00837f> PhP\n");
    h_.Command(11, 5, 0);
    EXPECT_EQ(Since(), "PxE\n");
    // Rows wider than 1024 cells keep the first 1024 and still close at the column count.
    h_.Command(11, 4, 0, {0, 0, 1100, 1, 1, 1});
    Row(0, 0, std::vector<std::int32_t>(400, 0));
    Row(0, 0, std::vector<std::int32_t>(400, 0));
    Row(0, 0, std::vector<std::int32_t>(300, 0));
    const std::string out = Since();
    EXPECT_EQ(Decode(NoNewlines(Between(out, "<", ">")), false, 0).size(), 1024u) << out;
    EXPECT_NE(out.find("> PhP\n"), std::string::npos);
}

TEST_F(PsData, UserPatternDefinitionsPrecedeTheirFills) {
    Start();
    std::vector<Operand> pattern{3, 8, 8};
    for (int i = 0; i < 64; ++i) pattern.emplace_back(i % 2);
    h_.Command(11, 2, 0, pattern);
    auto fill = [this] {
        h_.Command(8, 11, 3);
        h_.Draw(100, 100);
        h_.Draw(500, 100);
        h_.Draw(500, 500);
        h_.Command(8, 11, 0);
    };
    fill();
    std::string out = Since();
    EXPECT_EQ(out.rfind("0 <7f00", 0), 0u) << out;
    EXPECT_NE(out.find("> 64 UdP\n"), std::string::npos) << out;
    EXPECT_LT(out.find("UdP"), out.find("ClP"));
    fill();
    EXPECT_EQ(Since().find("UdP"), std::string::npos);   // already in the file
    Colours(40, {1, 2, 3});
    fill();
    EXPECT_NE(Since().find("> 64 UdP\n"), std::string::npos);   // after a colour definition
    End(0);
    h_.Execute({1 << 4 | 10});
    fill();
    EXPECT_NE(Since().find("> 64 UdP\n"), std::string::npos);   // on the next page
    // Rows given with a negative column are pattern definitions of slots 1-5 only.
    Row(-1, 2, {0, 1});
    EXPECT_EQ(Since(), "1 <7f00> 2 UdP\n");
    Row(-1, 9, {0, 1});
    EXPECT_EQ(Since(), "");
}

// ---------------------------------------------------------------- Ghostscript

TEST_F(PsData, RenderedImageShowsItsGreyLevels) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gs is not installed";
    Start();
    Colours(20, {128, 128, 128, 64, 64, 64, 192, 192, 192});
    // Five cells of 20 by 20 dots at dot (100, 100): x 200-400 and y 200-240 device units.
    h_.Command(11, 4, 0, {100, 100, 5, 1, 20, 20});
    Row(0, 0, {0, 1, 20});
    Row(0, 0, {21, 22});
    h_.Command(11, 5, 0);
    End(255);
    h_.Flush();
    const std::string pgm = file_.path().string() + ".pgm";
    const std::string command = "gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r144 -g1191x1684 "
                                "-dFIXEDMEDIA -sOutputFile='" + pgm + "' '" +
                                file_.path().string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string raster = vdtest::Slurp(pgm);
    std::remove(pgm.c_str());
    // The header: "P5", width, height, maximum, each after blanks or comment lines.
    std::vector<std::string> fields;
    std::size_t data = 0;
    while (fields.size() < 4 && data < raster.size()) {
        if (raster[data] == '#') {
            data = raster.find('\n', data);
        } else if (!std::isspace(static_cast<unsigned char>(raster[data]))) {
            const std::size_t end = raster.find_first_of(" \t\r\n", data);
            fields.push_back(raster.substr(data, end - data));
            data = end;
        }
        ++data;
    }
    ASSERT_EQ(fields.size(), 4u);
    ASSERT_EQ(fields[0], "P5");
    const int width = std::stoi(fields[1]), height = std::stoi(fields[2]);
    ASSERT_EQ(raster.size(), data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Points: x = 20 + 0.24 u, y = 25 + 0.24 u from the page's foot; two pixels a point.
    const int row = height - static_cast<int>(2 * (25 + 0.24 * 220));
    const int expected[5] = {255, 0, 128, 64, 193};   // 2v (+1 above 128) of grey / 200
    for (int i = 0; i < 5; ++i) {
        const int col = static_cast<int>(2 * (20 + 0.24 * (200 + 40 * i + 20)));
        const int got = static_cast<unsigned char>(
            raster[data + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(col)]);
        EXPECT_NEAR(got, expected[i], 2) << "cell " << i;
    }
}

}  // namespace
}  // namespace quillane
