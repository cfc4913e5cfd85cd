// Tests of text: attributes, escape commands, line layout and justification, stroked and device
// text with clipping, the stroke-font steps, measuring, and the label texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/testing/reports.h"
#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "graphics/font/font.h"
#include "support/auxlib/auxlib.h"

namespace quillane {
namespace {

using coretest::ExpectGolden;
using coretest::Join;

namespace fs = std::filesystem;
using voxa_detail::Core;

using reports::StopCode;
using reports::ThrowingStop;

constexpr int kCgm = 56;   // driver number of list code 35

// Holds a copy of each error block in order of arrival. Fresh() empties it, so a count taken after
// Fresh() covers just the calls made since then.
std::vector<VxErrorBlock> reports;

// Runs as the library's traceback handler. Besides keeping the block it passes a line to
// capture::Note, giving number, severity and value.
void NoteReport(VxErrorBlock& block) {
    reports.push_back(block);
    capture::Note("report " + std::to_string(block[kErrNumber]) + "/" +
                  std::to_string(block[kErrSeverity]) + " value " + std::to_string(block[kErrValue]));
}

// The library and the capture log are global state, so the fixture resets both before and after
// each test. The usual order in a test is Fresh(), Start(), attribute calls, a text call, then
// Since() or SentCodes() for the output and Position() for where the text ended.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); SetStopHandler(ThrowingStop); }
    void TearDown() override {
        SetStopHandler(nullptr);
        VxResetForTests();
        capture::Reset();
    }
    // Also called in the middle of tests, so that each case of a loop begins with default
    // attributes and no reports. It leaves mark_ alone; Start() must follow before the log is read
    // again.
    static void Fresh() {
        VxResetForTests();
        capture::Reset();
        reports.clear();
        VxSetTraceback(NoteReport);
        VxInstallDriver(kCgm, capture::CAPDRV);
    }
    // Opens list code 35, starts segment 1, sets CSIZES(1, 1); the log starts after that.
    static void Start(std::int32_t text_caps = 0) {
        // Set before NITDEV so that the value is already in place when the device is opened.
        capture::For(kCgm).text_caps = text_caps;
        NITDEV(35);
        BGNPIC(1);
        CSIZES(1, 1);
        mark_ = capture::Log().size();
    }
    // Reading moves mark_ on, so each call returns just the lines logged since the previous one. A
    // bare Since() in a test therefore discards the output of the setup calls.
    static std::vector<std::string> Since() { return capture::Since(mark_); }
    // The character codes the device received since the last look, as text.
    static std::string SentCodes() {
        std::string text;
        for (const std::string& l : Since()) {
            if (l.rfind("execute 7/1/", 0) != 0) continue;
            // The prefix "execute 7/1/" is 12 characters long. The number behind it counts
            // characters, not words.
            const int n = std::stoi(l.substr(12));
            std::istringstream words(l.substr(l.find(':') + 1));
            std::int32_t w = 0;
            for (int k = 0; k < n; k += 2) {
                // Two codes share a word, the first in the high byte. With an odd count the low
                // byte of the last word is no character and is skipped: 17152 = 67 * 256 with a
                // count of 1 gives just "C".
                words >> w;
                text += static_cast<char>(w >> 8);
                if (k + 1 < n) text += static_cast<char>(w & 255);
            }
        }
        return text;
    }
    static std::array<float, 3> Position() {
        float x = 0, y = 0, z = 0;
        DATUSR(x, y, z);
        return {x, y, z};
    }
    static inline std::size_t mark_ = 0;
};



// ---------------------------------------------------------------- attributes

TEST_F(TextTest, AttributesAndTheirInquiry) {
    std::int32_t ints[4];
    float reals[10];
    DATCHR(ints, 4, reals, 10);
    EXPECT_EQ(ints[0], 1);
    // Just the low byte is compared, here 42 for the asterisk, the default escape character.
    EXPECT_EQ(ints[1] & 255, 42);
    EXPECT_EQ(ints[2], 2);
    EXPECT_EQ(ints[3], 0);
    EXPECT_EQ(std::vector<float>(reals, reals + 10),
              (std::vector<float>{0.0125f, 0.025f, 0.7f, 0.5f, 0, 1, 0, 0, 0, 0}));

    SOFCHA(0);
    CESCAP(35);
    CFONT(9);
    CSIZES(2, 3);
    CROTAD(90);
    CJUST(0.5f, 0.25f);
    DATCHR(ints, 4, reals, 10);
    EXPECT_EQ(ints[0], 0);
    EXPECT_EQ(ints[1] & 255, 35);
    EXPECT_EQ(ints[3], 9);
    EXPECT_EQ(reals[0], 2);
    EXPECT_EQ(reals[1], 3);
    // The angle is kept three ways: reals[4] is its sine, reals[5] its cosine and reals[7] the
    // angle in radians. CROTAD takes degrees, CROTA further down takes radians.
    EXPECT_NEAR(reals[4], 1, 1e-6);
    EXPECT_NEAR(reals[5], 0, 1e-6);
    EXPECT_NEAR(reals[7], 1.5707963f, 1e-6);
    EXPECT_EQ(reals[8], 0.5f);
    EXPECT_EQ(reals[9], 0.25f);
    // The inquiry above still returns the selected font 9; the fallback to font 0 applies to the
    // drawing.
    EXPECT_EQ(voxa_detail::SoftwareFont(), 0);   // fonts above 7 are stroked in font 0
    CFONT(6);
    EXPECT_EQ(voxa_detail::SoftwareFont(), 6);
    CROTA(0.5f);
    // The counts limit what is returned: no integers, and 8 reals, which reach just as far as the
    // angle in reals[7].
    DATCHR(ints, 0, reals, 8);
    EXPECT_NEAR(reals[4], std::sin(0.5f), 1e-6);
    EXPECT_EQ(reals[7], 0.5f);
}

TEST_F(TextTest, OutOfRangeAttributesEndTheRun) {
    // Each call passes one value outside its range, on either side where both are tested. All must
    // give the same result: a single report with number 11 and severity 3 that names argument 1,
    // then a stop with code 1.
    const std::function<void()> calls[] = {[] { SOFCHA(2); }, [] { CESCAP(31); }, [] { CESCAP(128); },
                                           [] { CFONT(-1); }, [] { CFONT(128); }};
    for (const auto& call : calls) {
        Fresh();
        EXPECT_EQ(StopCode(call), 1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0][kErrNumber], 11);
        EXPECT_EQ(reports[0][kErrSeverity], 3);
        EXPECT_EQ(reports[0][kErrArgument], 1);
    }
}

// ---------------------------------------------------------------- figures

TEST_F(TextTest, SoftwareCapitalAInFontZero) {
    Start();
    CHARC("A");
    ExpectGolden("text_software_a.txt", Join(Since()));
    // A font 0 character advances by the full character width, here 1, whatever the extent of its
    // strokes.
    EXPECT_EQ(Position(), (std::array<float, 3>{1, 0, 0}));
}

TEST_F(TextTest, HardwareTextWithItsGeometry) {
    Start();
    SOFCHA(0);
    CHARC("AB");
    ExpectGolden("text_hardware_ab.txt", Join(Since()));
    EXPECT_EQ(Position(), (std::array<float, 3>{2, 0, 0}));
    // The attributes went out once; the next text sends only its geometry and codes.
    CHARC("C");
    // The first point lies one character height above the start (2, 0), the second is the end of
    // the text at (3, 0). The word 17152 is 67 * 256, a lone "C" in the high byte.
    EXPECT_EQ(Since(), (std::vector<std::string>{"execute 5/9/0 : 2.0000 1.0000 0.0000",
                                                  "execute 5/5/0 : 3.0000 0.0000 0.0000",
                                                  "execute 7/1/1 : 17152"}));
}

TEST_F(TextTest, ClippedHardwareTextSendsTheLeadingRun) {
    // Window 0..10 x 0..10; ten characters from x = 6 run off the right edge: the glyph boxes
    // of the characters at 6, 7, 8 and 9 (0.7 wide) lie inside, the rest do not.
    Start();
    WINDW(0, 10, 0, 10);
    CSIZES(1, 1);
    CLICTL(1);
    SOFCHA(0);
    LINE(6, 2, 0);
    Since();
    CHARC("ABCDEFGHIJ");
    ExpectGolden("text_hardware_clipped.txt", Join(Since()));
    // Clipping cuts what is sent, not the advance: four characters go out, but the position moves
    // by all ten, 6 + 10 = 16.
    EXPECT_EQ(Position(), (std::array<float, 3>{16, 2, 0}));
    // A text starting left of the window: the run starts at the first visible character.
    LINE(-2.5f, 5, 0);
    CHARC("ABCDE");
    // The characters start at -2.5, -1.5, -0.5, 0.5 and 1.5. The C at -0.5 crosses the left edge
    // and is dropped whole, so D is the first one sent. SentCodes() also reads the log up to here,
    // which the empty comparison below depends on.
    EXPECT_EQ(SentCodes(), "DE");
    EXPECT_EQ(Position(), (std::array<float, 3>{2.5f, 5, 0}));
    // Wholly outside: nothing goes out, the position still moves on.
    LINE(20, 5, 0);
    CHARC("XY");
    EXPECT_EQ(Since(), std::vector<std::string>{});
    EXPECT_EQ(Position(), (std::array<float, 3>{22, 5, 0}));
}

// ---------------------------------------------------------------- escapes

TEST_F(TextTest, EscapeCommands) {
    struct Case {
        std::string text;
        std::string codes;
        int errors;
    };
    // Case is shifted by 32, so "[" (91) becomes "{" (123) under *L; *S adds 128, so "A" (65)
    // becomes 193. "*." ends the text quietly, an unknown command ends it with a report, and a
    // lone escape at the end is dropped. Codes 1 to 31 and 128 to 159 turn into blanks, while 160
    // passes unchanged. Two zero codes give two blanks, but a third in a row ends the text with a
    // report. The explicit lengths keep the zero codes in the strings.
    const Case cases[] = {
        {"**", "*", 0},
        {"A*XBC", "A", 1},
        {"*LAB*UAB", "abAB", 0},
        {"*L[]", "{}", 0},
        {"AB*.CD", "AB", 0},
        {"A*PB", "AB", 0},
        {"*SA", std::string(1, static_cast<char>(193)), 0},
        {std::string("A\x01\x1f", 3), "A  ", 0},
        {std::string("\x80\x9f\xa0", 3), std::string("  \xa0", 3), 0},
        {std::string("\0\0B", 3), "  B", 0},
        {std::string("A\0\0\0B", 5), "A  ", 1},
        {"AB*", "AB", 0},
    };
    for (const auto& c : cases) {
        Fresh();
        Start();
        // Device characters are needed here: stroked text sends points, and SentCodes() would find
        // no codes.
        SOFCHA(0);
        CHARC(c.text);
        EXPECT_EQ(SentCodes(), c.codes) << c.text;
        EXPECT_EQ(static_cast<int>(reports.size()), c.errors) << c.text;
        // Number and severity are folded into one value: 17 * 10 + 2 = 172.
        for (const auto& r : reports) EXPECT_EQ(r[kErrNumber] * 10 + r[kErrSeverity], 172);
    }
    // Another escape character: the asterisk is plain text.
    Fresh();
    Start();
    SOFCHA(0);
    CESCAP(35);
    CHARC("*#N#LQ");
    // The new line splits the text into separate device calls, which SentCodes() joins again: "*"
    // from the first line, the lowered "q" from the second.
    EXPECT_EQ(SentCodes(), "*q");
}

TEST_F(TextTest, SoftwareFontSixKeepsItsOwnUpperCodes) {
    // In font 6 the codes 128..175 are glyphs of their own; 176..223 become blanks.
    Start();
    // The two codes are 144 and 176, one from each range. The end position must be the advance of
    // glyph 144 plus that of the blank.
    CFONT(6);
    CHARC(std::string("\x90\xb0", 2));
    std::vector<float> x, y;
    std::vector<std::int32_t> pen;
    float a0 = 0, a1 = 0;
    FNTGLF(0x90, false, x, y, pen, a0);
    EXPECT_FALSE(x.empty());
    FNTGLF(32, true, x, y, pen, a1);
    EXPECT_EQ(Position()[0], a0 + a1);
}

// ---------------------------------------------------------------- lines and justification

TEST_F(TextTest, NewLineAndCarriageReturn) {
    Start();
    SOFCHA(0);
    CHARC("AB*NZ");
    auto lines = Since();
    // 23040 is 90 * 256, the code of "Z" in the high byte.
    EXPECT_EQ(lines.back(), "execute 7/1/1 : 23040");
    EXPECT_EQ(lines[lines.size() - 3], "execute 5/9/0 : 0.0000 0.0000 0.0000");   // Z's up point
    // The second line starts back at x = 0 and one character height lower, so Z runs from (0, -1)
    // to (1, -1).
    EXPECT_EQ(lines[lines.size() - 2], "execute 5/5/0 : 1.0000 -1.0000 0.0000");
    EXPECT_EQ(Position(), (std::array<float, 3>{1, -1, 0}));
    // This text begins at (1, -1), where the last one ended. The carriage return goes back to that
    // start and not to x = 0, so X is drawn from 1 and ends at 2.
    CHARC("AB*CX");
    EXPECT_EQ(Position(), (std::array<float, 3>{2, -1, 0}));   // X over the A
}

TEST_F(TextTest, JustifiedTextReturnsToItsStart) {
    Start();
    // With 0 as its last argument LINE just moves the position and logs nothing, which is why
    // lines[0] below already belongs to the text.
    LINE(5, 5, 0);
    CJUST(0.5f, 0);
    CHARC("AB");
    auto lines = Since();
    ASSERT_FALSE(lines.empty());
    // Two characters measure 2 - 0.3 = 1.7, since the gap after the last one does not count; half
    // of that is 0.85.
    EXPECT_EQ(lines[0], "execute 5/1/0 : 4.1500 5.0000 0.0000");   // the A starts at 5 - 0.85
    EXPECT_EQ(Position(), (std::array<float, 3>{5, 5, 0}));

    CJUST(0, 0.5f);
    SOFCHA(0);
    CHARC("A");
    lines = Since();
    // Vertical justification of 0.5 lowers the text by half its height, 5 - 0.5 = 4.5. The end
    // point is one advance to the right, at x = 6.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "execute 5/5/0 : 6.0000 4.5000 0.0000"), lines.end());
    EXPECT_EQ(Position(), (std::array<float, 3>{5, 5, 0}));

    // A string error in a justified text restores the start and draws nothing.
    CJUST(1, 0);
    CHARC("AB*Q");
    // The count covers the whole test, so it also shows that the two texts before caused no
    // report.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(Position(), (std::array<float, 3>{5, 5, 0}));
}

TEST_F(TextTest, LongTextIsDrawnInPiecesWithoutGaps) {
    Start();
    SOFCHA(0);
    std::string text(200, 'M');
    CHARC(text);
    // The codes of all pieces are joined, so a character lost or repeated at a seam would show up
    // here.
    EXPECT_EQ(SentCodes(), text);
    EXPECT_EQ(Position(), (std::array<float, 3>{200, 0, 0}));
    SOFCHA(1);
    CHARC(std::string(170, 'I'));
    // Stroked text carries on from 200 and adds 170. Whole numbers of this size are exact in a
    // float, so the exact comparison holds.
    EXPECT_EQ(Position(), (std::array<float, 3>{370, 0, 0}));
}

// ---------------------------------------------------------------- strokes

TEST_F(TextTest, RotatedTextTurnsEveryGlyphPoint) {
    // Draws "R" from a fresh start at the given angle and collects x and y of each logged point.
    // Both runs begin at the same origin, so their points can be compared one by one.
    auto points = [](float degrees) {
        Fresh();
        Start();
        CROTAD(degrees);
        CHARC("R");
        std::vector<std::array<float, 2>> out;
        for (const auto& l : Since()) {
            if (l.rfind("execute 5/", 0) != 0) continue;
            std::istringstream in(l.substr(l.find(':') + 1));
            float x = 0, y = 0;
            in >> x >> y;
            out.push_back({x, y});
        }
        return out;
    };
    const auto flat = points(0);
    // Must be the second run, because Position() at the end of the test reads the state it leaves
    // behind.
    const auto turned = points(90);
    ASSERT_EQ(flat.size(), turned.size());
    // Guards against an empty comparison: without points the loop below would pass unnoticed.
    ASSERT_GT(flat.size(), 2u);
    for (std::size_t k = 0; k < flat.size(); ++k) {
        // A quarter turn takes (x, y) to (-y, x), so the end of the flat text at (1, 0) becomes
        // (0, 1).
        EXPECT_NEAR(turned[k][0], -flat[k][1], 1e-4) << k;
        EXPECT_NEAR(turned[k][1], flat[k][0], 1e-4) << k;
    }
    EXPECT_NEAR(Position()[0], 0, 1e-6);
    EXPECT_NEAR(Position()[1], 1, 1e-6);
}

TEST_F(TextTest, SoftwareFontGlyphsFollowTheirGrid) {
    Start();
    // At this size one unit of the glyph grid equals one user unit, so coordinates and widths
    // compare exactly, without a scale factor.
    CSIZES(21, 42);
    for (int font = 1; font <= 7; ++font) {
        CFONT(font);
        for (int code : {65, 97, 200, 230}) {
            int start = 0, width = 0;
            FontGlyphEntry(font, code, kFontLanguage, start, width);
            const GlyphProgram g = FontGlyph(font, start);
            std::vector<float> x, y;
            std::vector<std::int32_t> pen;
            float advance = 0;
            FNTGLF(code, false, x, y, pen, advance);
            EXPECT_EQ(advance, static_cast<float>(width));
            ASSERT_EQ(x.size(), g.points.size());
            for (std::size_t k = 0; k < x.size(); ++k) {
                // Grid x is counted from the left and shifted by 10 when drawn: a grid point at x
                // = 10 lands at 0. Grid y is used as it stands.
                EXPECT_EQ(x[k], static_cast<float>(g.points[k].x - 10));
                EXPECT_EQ(y[k], static_cast<float>(g.points[k].y));
                EXPECT_EQ(pen[k], g.points[k].pen);
            }
        }
    }
    // Fonts 5 and 7 draw the blank above 127; font 6 maps 224..241 to glyphs 145..162.
    std::vector<float> x, y;
    std::vector<std::int32_t> pen;
    float advance = 0, blank = 0;
    for (int font : {5, 7}) {
        CFONT(font);
        FNTGLF(32, false, x, y, pen, blank);
        // Comes after the blank so that x holds the result for code 200 when it is checked for
        // emptiness.
        FNTGLF(200, false, x, y, pen, advance);
        EXPECT_TRUE(x.empty());
        EXPECT_EQ(advance, blank);
    }
    // Both ends of the range are checked; the offset is 79 at each, 224 - 79 = 145 and 241 - 79 =
    // 162.
    EXPECT_EQ(FontGlyphNumber(6, 224), 145);
    EXPECT_EQ(FontGlyphNumber(6, 241), 162);
}

TEST_F(TextTest, FontZeroLanguageCodes) {
    // Code 91 is drawn with the glyph of 198, 123 with that of 230.
    auto strokes = [](const std::string& text) {
        Fresh();
        Start();
        CHARC(text);
        // The whole log is compared, so equal results mean the same device calls with the same
        // coordinates, not just similar shapes.
        return Since();
    };
    EXPECT_EQ(strokes("["), strokes(std::string("\xc6", 1)));
    EXPECT_EQ(strokes("{"), strokes(std::string("\xe6", 1)));
    EXPECT_EQ(strokes(" ").size(), 0u);
}

TEST_F(TextTest, ClippedSoftwareText) {
    Start();
    WINDW(0, 10, 0, 10);
    CSIZES(1, 1);
    CLICTL(1);
    LINE(20, 5, 0);
    Since();
    CHARC("HH");
    EXPECT_EQ(Since(), std::vector<std::string>{});   // wholly outside: nothing
    EXPECT_EQ(Position(), (std::array<float, 3>{22, 5, 0}));
    LINE(9.5f, 5, 0);
    CHARC("H");   // partly inside: clipped at x = 10
    for (const auto& l : Since()) {
        std::istringstream in(l.substr(l.find(':') + 1));
        float x = 0;
        in >> x;
        // Each logged line is checked by its first number. A line without one leaves x at 0 and
        // passes.
        EXPECT_LE(x, 10.0f) << l;
    }
    CFONT(2);
    LINE(20, 5, 0);
    CHARC("HH");
    EXPECT_EQ(Since(), std::vector<std::string>{});
    float a = 0;
    std::vector<float> x, y;
    std::vector<std::int32_t> pen;
    // Font 2 has a width for each glyph, so the expected end is built from the advance of H and
    // not from the character size.
    FNTGLF('H', true, x, y, pen, a);
    EXPECT_EQ(Position(), (std::array<float, 3>{20 + 2 * a, 5, 0}));
}

// ---------------------------------------------------------------- measuring

TEST_F(TextTest, MeasuredWidthsAndLines) {
    struct Case {
        std::string text;
        int font;
        float width;
        int lines;
        int errors;
    };
    // In font 0 the width is that of the longest line, its character count less 0.3: "CDE" gives
    // 2.7. Font 9 measures the same because it falls back to font 0. An empty text still counts as
    // one line. After an unknown command the width and lines found so far are returned along with
    // the report.
    const Case cases[] = {
        {"AB*NZ", 0, 1.7f, 2, 0},
        {"ABC", 0, 2.7f, 1, 0},
        {"A*NB*NCDE", 9, 2.7f, 3, 0},
        {"", 0, 0, 1, 0},
        {"AB*NCD*X", 0, 1.7f, 2, 1},
        {"**", 0, 0.7f, 1, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        Start();
        CFONT(c.font);
        // Starts at a value no case expects, so the empty text proves that a width of 0 is really
        // written.
        float width = -1;
        std::int32_t lines = 0;
        DATCXC(c.text, width, lines);
        EXPECT_NEAR(width, c.width, 1e-6) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(static_cast<int>(reports.size()), c.errors) << c.text;
    }
    // Software font: the sum of the advances, nothing taken off.
    Fresh();
    Start();
    CFONT(2);
    std::vector<float> x, y;
    std::vector<std::int32_t> pen;
    float a = 0, b = 0;
    FNTGLF('A', true, x, y, pen, a);
    FNTGLF('B', true, x, y, pen, b);
    float width = 0;
    std::int32_t lines = 0;
    DATCXC("AB", width, lines);
    EXPECT_EQ(width, a + b);
}

TEST_F(TextTest, DeviceMeasuresHardwareText) {
    Start(256);
    WINDW(0, 10, 0, 10);
    CSIZES(1, 1);
    // The first value is a fraction of the window width: 0.25 * 10 = 2.5.
    capture::For(kCgm).baseline = std::array<float, 4>{0.25f, 0, 0, 0};   // 2.5 user units
    float width = 0;
    std::int32_t lines = 0;
    DATCXC("AB", width, lines);   // software characters: measured here
    EXPECT_NEAR(width, 1.7f, 1e-6);
    Since();
    SOFCHA(0);
    DATCXC("AB", width, lines);
    // The text attributes go out before the control call, so the device measures with the settings
    // now in force.
    EXPECT_EQ(Since(), (std::vector<std::string>{
                           "execute 8/12/2", "execute 8/13/0", "execute 4/7/2 : 0.7000 0.5000",
                           "execute 4/4/2 : 0.0000 0.0000",
                           "control 74/5 status 0 params 0.2000 0.0000 0.0000 0.1000"}));
    // The gap of 0.3 after the last character is taken off the device's answer too, leaving 2.2.
    EXPECT_NEAR(width, 2.5f - 0.3f, 1e-5);
    EXPECT_EQ(lines, 1);
    // Justification measures as the box does, without the device.
    CJUST(1, 0);
    LINE(5, 5, 0);
    Since();
    CHARC("AB");
    const auto log = Since();
    for (const auto& l : log) EXPECT_EQ(l.find("control 74"), std::string::npos);
    // The start is 5 - 1.7 = 3.3, from the library's own width; the device's 2.2 would have given
    // 2.8. The y of 6 is the up point, one character height above the line.
    EXPECT_EQ(log.at(1), "execute 5/9/0 : 3.3000 6.0000 0.0000");
}

// ---------------------------------------------------------------- label texts

TEST(LabelText, RealsInTheirFields) {
    struct Case {
        float value;
        char style;
        int digits;
        int width;
        const char* text;
        int result;
    };
    // The result is the number of leading blanks, or -1 when the value does not fit and the field
    // is filled with asterisks. In a tight field the zero before the point goes first: -0.050
    // becomes -.050. Rounding can add a digit, as 9.999 becomes 10.00, and a value that rounds to
    // zero loses nothing but its digits. The exponent letter follows the case of the style, and
    // 1.0e-31 is written as zero.
    const Case cases[] = {
        {3.14159f, 'F', 2, 8, "    3.14", 4},
        {-0.05f, 'F', 3, 6, "-0.050", 0},
        {-0.05f, 'F', 3, 5, "-.050", 0},
        {0.0004f, 'F', 2, 6, "  0.00", 2},
        {0.006f, 'F', 2, 6, "  0.01", 2},
        {12345.0f, 'E', 3, 10, " 1.235E+04", 1},
        {12345.0f, 'e', 3, 10, " 1.235e+04", 1},
        {1.0e-31f, 'E', 2, 10, "  0.00E+00", 2},
        {123456.0f, 'F', 2, 6, "******", -1},
        {9.999f, 'F', 2, 6, " 10.00", 1},
        {-12345.0f, 'E', 3, 9, "-.123E+05", 0},
        {1.0f, 'E', 3, 8, "********", -1},
        {0.0f, 'F', 0, 3, " 0.", 1},
        {0.25f, 'F', 1, 3, "0.3", 0},
        {-7.5f, 'G', 1, 4, "-7.5", 0},
        {3.0e-5f, 'E', 1, 8, " 3.0E-05", 1},
    };
    for (const auto& c : cases) {
        // The length of the field sets the width, and the question marks reveal any position that
        // was not written.
        std::string field(static_cast<std::size_t>(c.width), '?');
        EXPECT_EQ(REALTX(c.value, c.style, c.digits, field), c.result) << c.value << c.style;
        EXPECT_EQ(field, c.text) << c.value << c.style;
    }
}

TEST(LabelText, WholeNumbersAndLengths) {
    struct Case {
        int value;
        int base;
        int width;
        const char* text;
        int result;
    };
    // Results count leading blanks as for reals, and -1 again means too narrow: -5 in base 2 needs
    // four places with its sign. Bases 1 and 17 give -2 and leave the field untouched. The
    // smallest int is written as a difference because its magnitude does not fit in an int, which
    // makes it the hard case for the sign handling.
    const Case cases[] = {
        {255, 16, 4, "  FF", 2},     {-5, 2, 3, "***", -1},        {-5, 2, 4, "-101", 0},
        {0, 10, 2, " 0", 1},         {-2147483647 - 1, 16, 10, " -80000000", 1},
        {-5, 17, 3, "???", -2},      {7, 1, 2, "??", -2},           {123, 10, 0, "", -1},
    };
    for (const auto& c : cases) {
        std::string field(static_cast<std::size_t>(c.width), '?');
        EXPECT_EQ(INTTXB(c.value, c.base, field), c.result) << c.value;
        EXPECT_EQ(field, c.text) << c.value;
    }
    EXPECT_EQ(TXTLEN("    "), 0);
    EXPECT_EQ(TXTLEN(""), 0);
    // Just the trailing blanks are left out; the one between B and C counts.
    EXPECT_EQ(TXTLEN("AB C  "), 4);
}

}  // namespace
}  // namespace quillane
