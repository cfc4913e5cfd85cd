// Tests of the SVG driver's texts and fills: the character writer, the fill number decoder, the
// text geometry and attributes, joined strings, damaged text commands, fill definitions once a
// page, golden files of a text and fill page over two pages, read by xmllint and rendered by
// rsvg-convert with a pixel check of a hatch tile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/vecdrv/svg/tests/svgtest.h"

namespace quillane {
namespace {

using namespace svgtest;

// A text command that continues from the last point (no move): the up point, the baseline end.
void Continue(Harness& h, float ux, float uy, float ex, float ey, std::string_view text) {
    // Point 9 is the up point and point 5 the end of the baseline; both are read by the text
    // command, so they come first. With no move before them the string starts where the last one
    // ended.
    h.Point(9, ux, uy);
    h.Point(5, ex, ey);
    // The first word holds the command number 7 in its low four bits and the character count from
    // bit 8 upwards. The packed characters follow it, two to a word.
    std::vector<std::int32_t> words{7 + 16 + 256 * static_cast<std::int32_t>(text.size())};
    for (std::int32_t w : vdtest::PackText(text)) words.push_back(w);
    h.Execute(words);
}

// A filled square of side 500 with its lower left corner at (x, y) in fill style `fill`.
void Square(Harness& h, std::int32_t fill, float x, float y) {
    // Fill numbers from 256 up are split in two. The high part is sent ahead and the style command
    // gets a rest between 128 and 255: 1074 / 128 is 8, so the high part is 7 and the rest 1074 -
    // 896 = 178. Smaller numbers send a high part of 0, which also clears one left by an earlier
    // square.
    const std::int32_t high = fill >= 256 ? fill / 128 - 1 : 0;
    h.Execute({12 + 16 + (high << 10)});
    h.Command(8, 11, fill - 128 * high);
    h.Move(x, y);
    // The vertices of a filled area are the points drawn to, and the move alone adds none. This
    // draw to the current position is therefore the first corner; without it the area would lack
    // its lower left corner.
    h.Draw(x, y);
    h.Draw(x + 500, y);
    h.Draw(x + 500, y + 500);
    h.Draw(x, y + 500);
    // Style 0 ends the area, which writes out its path and returns to plain lines.
    h.Command(8, 11, 0);
}

// ------------------------------------------------------------------ characters and fill numbers

TEST_F(SvgTest, CharacterWriter) {
    Start();
    struct Case {
        std::int32_t set, code;
        const char* written;
    };
    // The set changes only some codes: the opening bracket stays as it is in sets 0, 1 and 6,
    // becomes 198 in set 2 and 196 in set 11. Codes from 128 up are written as numeric references,
    // and so are the markup characters, whatever the set. Below the space only tab, line feed and
    // carriage return come through; the others write nothing.
    const std::vector<Case> cases = {
        {0, 'A', "A"},        {0, '[', "["},          {1, '[', "["},          {2, '[', "&#198;"},
        {11, '[', "&#196;"},  {11, '^', "&#220;"},    {2, '^', "^"},          {6, '[', "["},
        {6, '~', "&#175;"},   {8, '~', "~"},          {5, '#', "&#163;"},     {10, '#', "&#167;"},
        {0, '<', "&#60;"},    {2, '<', "&#60;"},      {0, '>', "&#62;"},      {0, '&', "&#38;"},
        {2, '"', "&#34;"},    {0, 233, "&#233;"},     {2, 233, "&#233;"},     {0, 128, "&#128;"},
        {0, 255, "&#255;"},   {0, '\t', "\t"},        {0, '\n', "\n"},        {0, '\r', "\r"},
        {0, 0, ""},           {2, 1, ""},             {0, 31, ""},            {0, ' ', " "},
    };
    for (const Case& c : cases) {
        SvgClearPendingForTests();
        SvgCharacter(c.set, c.code);
        EXPECT_EQ(SvgPendingForTests(), c.written) << "set " << c.set << ", code " << c.code;
    }
    SvgClearPendingForTests();
}

TEST(SvgFills, FillNumberDecoder) {
    using K = SvgFillKind;
    struct Case {
        std::int32_t number;
        K kind;
        std::int32_t style, first, second;
        bool three;
        const char* id;
    };
    // From 128 to 1023 there are 12 styles for each pair of colours, with the second colour below
    // the first. For 227, 99 / 12 gives pair 8 and rest 3, so style 4; pairs with first colour 4
    // begin at 4 * 3 / 2 = 6, so the second colour is 8 - 6 = 2. From 1024 up, the thousands of
    // 1024 give the direction, with 8 decoded as style 0, the 256 bit asks for three colours, and
    // the low byte holds the first colour in its upper half: 1074 ends in 0x32, colours 3 and 2.
    const std::vector<Case> cases = {
        {1, K::Solid, 0, 0, 0, false, ""},
        {128, K::Pattern, 1, 1, 0, false, "p128"},
        {139, K::Pattern, 12, 1, 0, false, "p139"},
        {140, K::Pattern, 1, 2, 0, false, "p140"},
        {152, K::Pattern, 1, 2, 1, false, "p152"},
        {164, K::Pattern, 1, 3, 0, false, "p164"},
        {227, K::Pattern, 4, 4, 2, false, "p227"},
        {1023, K::Pattern, 8, 12, 8, false, "p1023"},
        {1024 + 16 * 3 + 2, K::Linear, 1, 3, 2, false, "lg1074"},
        {1024 + 256 + 16 * 3 + 2, K::Linear, 1, 3, 2, true, "lg1330"},
        {8 * 1024 + 16 * 3 + 2, K::Linear, 0, 3, 2, false, "lg8242"},
        {4 * 1024 + 0x47, K::Linear, 4, 4, 7, false, "lg4167"},
        {5 * 1024 + 1, K::Radial, 5, 0, 1, false, "rg5121"},
        {7 * 1024 + 256 + 0xff, K::Radial, 7, 15, 15, true, "rg7679"},
        {0, K::None, 0, 0, 0, false, ""},
        {2, K::None, 0, 0, 0, false, ""},
        {127, K::None, 0, 0, 0, false, ""},
        {-5, K::None, 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        const SvgFill f = SvgDecodeFill(c.number);
        EXPECT_EQ(f.kind, c.kind) << c.number;
        EXPECT_EQ(f.style, c.style) << c.number;
        EXPECT_EQ(f.first, c.first) << c.number;
        EXPECT_EQ(f.second, c.second) << c.number;
        EXPECT_EQ(f.three, c.three) << c.number;
        EXPECT_EQ(f.id, c.id) << c.number;
    }
}

// ------------------------------------------------------------------ text geometry and attributes

TEST_F(SvgTest, TextGeometry) {
    // Angles are negative because SVG turns clockwise with y pointing down. The slant is the angle
    // of the up point off the vertical, atan(50 / 100) = 26.6 degrees; an offset of 0.1 on 100 is
    // about 0.06 degrees and is left out. The aligned strings measure 470 units on their 500-unit
    // baseline: the middle lies at 1000 + 235, the end at 1470, and in the vertical string the 235
    // is taken from y, 7191 - 235 = 6956.
    struct Case {
        const char* what;
        float align;
        std::int32_t font;
        float ux, uy, ex, ey;   // from the reference point (1000, 1000); five characters
        const char* transform;  // the group's transform
        const char* anchor;     // the text-anchor attribute, "" for none
    };
    // Width factor 0.7 and height factor 1: a 500-unit baseline under a 100-unit box gives U = 1.
    const std::vector<Case> cases = {
        {"plain", 0, 0, 1000, 1100, 1500, 1000, "translate(1000,7191)", ""},
        {"baseline at 90 degrees", 0, 0, 900, 1000, 1000, 1500, "translate(1000,7191) rotate(-90)", ""},
        {"baseline at 180 degrees", 0, 0, 1000, 900, 500, 1000, "translate(1000,7191) rotate(-180)", ""},
        {"slanted", 0, 0, 1050, 1100, 1500, 1000, "translate(1000,7191) skewX(-26.6)", ""},
        {"slant below 0.1 degree", 0, 0, 1000.1f, 1100, 1500, 1000, "translate(1000,7191)", ""},
        {"stretched", 0, 0, 1000, 1100, 2000, 1000, "translate(1000,7191) scale(2,1)", ""},
        {"turned and stretched", 0, 0, 900, 1000, 1000, 2000, "translate(1000,7191) rotate(-90) scale(2,1)", ""},
        {"middle", 0.5f, 1, 1000, 1100, 1500, 1000, "translate(1235,7191)", "middle"},
        {"end", 1, 1, 1000, 1100, 1500, 1000, "translate(1470,7191)", "end"},
        {"end corrected by the width", 0.9f, 1, 1000, 1100, 1500, 1000, "translate(1460,7191)", "end"},
        {"start corrected by the width", 0.1f, 1, 1000, 1100, 1500, 1000, "translate(1009,7191)", ""},
        {"middle of a vertical string", 0.5f, 1, 900, 1000, 1000, 1500, "translate(1000,6956) rotate(-90)",
         "middle"},
    };
    for (const Case& c : cases) {
        // The descriptor is the same for all cases, so the file has to be emptied and its offset
        // set back before the next document.
        Rewind();
        Start();
        h_.Command(4, 7, 0, {0.7f, 1.0f});
        h_.Command(4, 4, 0, {c.align});
        h_.Command(8, 13, c.font);
        h_.Text(1000, 1000, c.ux, c.uy, c.ex, c.ey, "Hello");
        const std::string body = Flat(Body());
        EXPECT_EQ(body.rfind(std::string("<g transform=\"") + c.transform + "\" ><text x=\"0\" y=\"0\"", 0), 0u)
            << c.what << ": " << body;
        const auto at = body.find("text-anchor=\"");
        // 13 is the length of the search text, so the part cut out is the value up to its closing
        // quote. A missing attribute counts as an empty anchor, which is what strings aligned at
        // the start expect.
        EXPECT_EQ(at == std::string::npos ? "" : body.substr(at + 13, body.find('"', at + 13) - at - 13),
                  c.anchor)
            << c.what;
        EXPECT_NE(body.find(">Hello</text></g>"), std::string::npos) << c.what << ": " << body;
    }
}

// The heads are compared with line ends taken out, so attributes that stood on separate lines run
// together, as in Courier"font-size. The size differs by font family although the boxes are
// equally high. At width factor 0.6 the letters are spread by a spacing, and the outline font 16
// is then filled, while outline font 7 at 0.7 has a stroke and no fill.
TEST_F(SvgTest, TextAttributesByFont) {
    struct Case {
        std::int32_t font;
        float width_factor;
        const char* head;   // the text element's head after its font family
    };
    // Five characters on a 500-unit baseline, boxes 100 units high.
    const std::vector<Case> cases = {
        {0, 0.7f, "Courier New, Courier\"font-size=\"164\"fill=\"#000000\" >"},
        {3, 0.7f, "Times New Roman, Times\"font-size=\"151\" font-style=\"italic\"fill=\"#000000\" >"},
        {4, 0.7f, "Arial, Helvetica\"font-size=\"140\" font-weight=\"bold\"fill=\"#000000\" >"},
        {18, 0.7f, "Monotype Corsiva\"font-size=\"175\"fill=\"#000000\" >"},
        {19, 0.7f, "Wingdings\"font-size=\"133\"fill=\"#000000\" >"},
        {7, 0.7f,
         "Arial, Helvetica\"font-size=\"140\" font-weight=\"bold\"fill=\"none\" stroke-width=\"10.9\" "
         "stroke=\"#000000\" >"},
        {1, 0.6f, "Arial, Helvetica\"font-size=\"140\" letter-spacing=\"12.83\"fill=\"#000000\" >"},
        // An outline font stretched is filled.
        {16, 0.6f,
         "Times New Roman, Times\"font-size=\"151\" font-weight=\"bold\" letter-spacing=\"12.83\""
         "fill=\"#000000\" >"},
    };
    for (const Case& c : cases) {
        Rewind();
        Start();
        h_.Command(4, 7, 0, {c.width_factor, 1.0f});
        h_.Command(8, 13, c.font);
        h_.Text(1000, 1000, 1000, 1100, 1500, 1000, "Hello");
        const std::string body = Flat(Body());
        const auto at = body.find("font-family=\"");
        ASSERT_NE(at, std::string::npos) << body;
        // Compares what stands between the opening quote of the family and the string itself, so
        // an attribute too many or in another order fails as well.
        EXPECT_EQ(body.substr(at + 13, body.find("Hello") - at - 13), c.head) << "font " << c.font;
    }
}

TEST_F(SvgTest, StringsJoinUntilAMoveOrADraw) {
    Start();
    h_.Command(4, 7, 0, {0.7f, 1.0f});
    h_.Command(11, 0, 0, {2});
    // Two characters on 200 units make 100 units a character. The next string keeps that measure,
    // starts at the end of this one and joins its element; DE has 200 units a character and so
    // needs scale(2,1), which only a new group can give.
    h_.Text(1000, 1000, 1000, 1100, 1200, 1000, "AB");
    Continue(h_, 1200, 1100, 1400, 1000, "C<");   // same attributes: one element
    Continue(h_, 1400, 1100, 1800, 1000, "DE");   // twice as wide: a new element
    h_.Text(3000, 1000, 3000, 1100, 3200, 1000, "FG");   // after a move: a new element
    // The path starts at 3200, the end of the last baseline, and not at the start of the string.
    // The text and group must be closed before it, since a path cannot stand inside a text
    // element.
    h_.Draw(4000, 1000);                                 // a draw ends the text first
    EXPECT_EQ(Body(),
              "<g transform=\"translate(1000,7191)\" >\n"
              "<text x=\"0\" y=\"0\" font-family=\"Courier New, Courier\"\n"
              "font-size=\"164\"\nfill=\"#ff0000\" >\nABC&#60;\n</text>\n</g>\n"
              "<g transform=\"translate(1400,7191) scale(2,1)\" >\n"
              "<text x=\"0\" y=\"0\" font-family=\"Courier New, Courier\"\n"
              "font-size=\"164\"\nfill=\"#ff0000\" >\nDE\n</text>\n</g>\n"
              "<g transform=\"translate(3000,7191)\" >\n"
              "<text x=\"0\" y=\"0\" font-family=\"Courier New, Courier\"\n"
              "font-size=\"164\"\nfill=\"#ff0000\" >\nFG\n</text>\n</g>\n"
              "<path fill=\"none\" stroke=\"#ff0000\" d=\"M3200 7191h800\" />\n");
}

TEST_F(SvgTest, DamagedTextCommands) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;   // the command and its operands
        std::int32_t declared;             // control-buffer word 0
        const char* text;                  // the characters written ("-" for no element)
    };
    const auto ab = vdtest::PackText("AB")[0], cd = vdtest::PackText("CD")[0];
    // Two limits apply to the characters: the count in the first word and the operands that the
    // declared length covers. With a declared length of 2 there is a single operand word, so a
    // count of 40 still writes just AB. An odd count takes only the upper byte of the last word,
    // which gives ABC. A count of 0 or less writes no element at all.
    const std::vector<Case> cases = {
        {"count 0", {7 + 16, ab}, 2, "-"},
        {"negative count", {7 + 16 - 256 * 3, ab}, 2, "-"},
        {"count beyond the operands", {7 + 16 + 256 * 40, ab, cd}, 2, "AB"},
        {"odd count", {7 + 16 + 256 * 3, ab, cd}, 3, "ABC"},
        {"control characters left out", {7 + 16 + 256 * 4, 'a' << 8 | 1, 9 << 8 | 'b'}, 3, "a\tb"},
    };
    for (const Case& c : cases) {
        Rewind();
        Start();
        h_.Command(4, 7, 0, {0.7f, 1.0f});
        h_.Move(1000, 1000);
        h_.Point(9, 1000, 1100);
        h_.Point(5, 1200, 1000);
        h_.ExecuteDeclared(c.words, c.declared);
        // The current position moves to the baseline end even when no text is written. If a
        // refused command left it at the start, the path would begin at 1000 and not at 1200.
        h_.Draw(1500, 1000);   // from the baseline end, whatever was written
        const std::string body = Flat(Body());
        const std::string path = "<path fill=\"none\" stroke=\"#000000\" d=\"M1200 7191h300\" />";
        if (std::string(c.text) == "-") {
            EXPECT_EQ(body, path) << c.what;
        } else {
            // 16 is the length of the search text, which ends the head of the text element. Line
            // ends are gone by now but tabs are kept, so the tab of the last case can be compared.
            const auto from = body.find("fill=\"#000000\" >") + 16;
            EXPECT_EQ(body.substr(from, body.find("</text>") - from), c.text) << c.what << ": " << body;
            EXPECT_NE(body.find("</g>" + path), std::string::npos) << c.what << ": " << body;
        }
    }
}

TEST_F(SvgTest, TinyTextsWriteNothingAndKeepTheOpenElement) {
    Start();
    h_.Command(4, 7, 0, {0.7f, 1.0f});
    Polyline({{100, 100}, {200, 100}});
    h_.Text(1000, 1000, 1000, 1000.5f, 1500, 1000, "Hello");   // under one unit high
    h_.Text(1000, 1000, 1000, 1100, 1000, 1000, "Hello");      // no baseline
    // Both strings are skipped, yet their moves and baseline ends count: the position is now
    // (1000, 1000). The open path goes on from its own last point (200, 100) with m800 -900, so
    // the skipped texts have not closed it.
    h_.Draw(1000, 2000);                                         // from the last baseline end
    EXPECT_EQ(Flat(Body()), "<path fill=\"none\" stroke=\"#000000\" d=\"M100 8091h100m800 -900v-1000\" />");
}

// ------------------------------------------------------------------ fills

TEST_F(SvgTest, FillHeadsAndDefinitions) {
    struct Case {
        const char* what;
        std::int32_t fill;
        std::vector<std::int32_t> more;   // option words 2..
        const char* written;              // without line ends
    };
    // The fourth side is not written: SVG closes a subpath by itself when filling it.
    const std::string square = " d=\"M1000 7191h500v-500h-500\" />";
    // A hatch tile is 2.5 mm by default, 136.5 units written as 137; word 5 sets it in tenths of a
    // millimetre, so 40 gives 4 mm or 218 units. In hatch 227 the second colour, red, fills the
    // tile and the first, blue, the square on it. Gradients run from the first colour to the
    // second, and the form with three colours comes back to the first: 7490 is blue, red, blue.
    // Linear stops stand at 5% and 95%, radial ones at 0% and 100%.
    const std::vector<Case> cases = {
        {"solid", 1, {}, "<path fill=\"#000000\" stroke=\"#000000\""},
        {"hatch 128", 128, {},
         "<defs><pattern id=\"p128\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"x=\"0\" y=\"0\" "
         "width=\"137\" height=\"137\" viewBox=\"0 0 8 8\" ><path fill=\"#ffffff\" d=\"M0 0h8v8h-8z\" />"
         "<path fill=\"none\" stroke=\"#000000\" d=\"M1 1l5 5M1 6l5 -5\" /></pattern></defs>"
         "<path fill=\"url(#p128)\""},
        {"filled hatch on a 4 mm tile", 227, {-1, 0, 0, 40},
         "<defs><pattern id=\"p227\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"x=\"0\" y=\"0\" "
         "width=\"218\" height=\"218\" viewBox=\"0 0 8 8\" ><path fill=\"#ff0000\" d=\"M0 0h8v8h-8z\" />"
         "<path fill=\"#0000ff\" d=\"M1 1h5v5h-5z\" /></pattern></defs><path fill=\"url(#p227)\""},
        {"linear, two colours", 1074, {},
         "<defs><linearGradient id=\"lg1074\"><stop offset=\"5%\" stop-color=\"#00ff00\" />"
         "<stop offset=\"95%\" stop-color=\"#ff0000\" /></linearGradient></defs><path fill=\"url(#lg1074)\""},
        {"linear, three colours", 1330, {},
         "<defs><linearGradient id=\"lg1330\"><stop offset=\"5%\" stop-color=\"#00ff00\" />"
         "<stop offset=\"50%\" stop-color=\"#ff0000\" /><stop offset=\"95%\" stop-color=\"#00ff00\" />"
         "</linearGradient></defs><path fill=\"url(#lg1330)\""},
        {"linear upwards", 2 * 1024 + 0x10, {},
         "<defs><linearGradient id=\"lg2064\" x2=\"0%\" y1=\"100%\" y2 = \"0%\"><stop offset=\"5%\" "
         "stop-color=\"#000000\" /><stop offset=\"95%\" stop-color=\"#ffffff\" /></linearGradient></defs>"
         "<path fill=\"url(#lg2064)\""},
        {"linear diagonal down", 3 * 1024 + 0x10, {}, "<defs><linearGradient id=\"lg3088\" y2=\"100%\">"},
        {"linear diagonal up", 4 * 1024 + 0x10, {}, "<defs><linearGradient id=\"lg4112\" y1=\"100%\" y2 = \"0%\">"},
        {"radial", 5 * 1024 + 1, {},
         "<defs><radialGradient id=\"rg5121\" cx=\"50%\" cy=\"50%\" r=\"60%\"><stop offset=\"0%\" "
         "stop-color=\"#ffffff\" /><stop offset=\"100%\" stop-color=\"#000000\" /></radialGradient></defs>"
         "<path fill=\"url(#rg5121)\""},
        {"radial, three colours", 7 * 1024 + 256 + 0x42, {},
         "<defs><radialGradient id=\"rg7490\" cx=\"50%\" cy=\"50%\" r=\"60%\"><stop offset=\"0%\" "
         "stop-color=\"#0000ff\" /><stop offset=\"50%\" stop-color=\"#ff0000\" /><stop offset=\"100%\" "
         "stop-color=\"#0000ff\" /></radialGradient></defs><path fill=\"url(#rg7490)\""},
    };
    for (const Case& c : cases) {
        Rewind();
        Start(c.more);
        Square(h_, c.fill, 1000, 1000);
        const std::string body = Flat(Body());
        EXPECT_EQ(body.rfind(c.written, 0), 0u) << c.what << ": " << body;
        EXPECT_EQ(body.substr(body.size() - square.size()), square) << c.what;
        // Only the solid fill draws an outline. The search starts at the path with the url because
        // the hatch definition before it contains a stroke of its own.
        if (c.fill != 1) {
            EXPECT_EQ(body.find("stroke=", body.find("<path fill=\"url")), std::string::npos) << c.what;
        }
    }
}

TEST_F(SvgTest, DefinitionsOncePerPage) {
    Start();
    Square(h_, 128, 1000, 1000);
    Square(h_, 1074, 2000, 1000);
    PictureEnd();
    Picture(2);   // a second picture of the same page: still defined
    Square(h_, 128, 3000, 1000);
    Square(h_, 1074, 4000, 1000);
    PictureEnd();
    End(0);
    Picture(3);   // a new page: defined again
    Square(h_, 128, 1000, 1000);
    // Fill number 2 decodes to no fill, so the square is drawn as an ordinary line. Its first
    // draw, to the current position, then appears as v0 in the path.
    Square(h_, 2, 1000, 1000);   // no fill: draws a plain outline
    PictureEnd();
    const std::string file = Finish();
    // Hatch 128 is used three times but defined twice, once for the page of pictures 1 and 2 and
    // once for the page of picture 3. Gradient 1074 is used twice on the first page and defined
    // there once. Definitions must return after a page break because a document cannot use ids
    // from another one.
    EXPECT_EQ(Count(file, "<pattern id=\"p128\""), 2u);
    EXPECT_EQ(Count(file, "<linearGradient id=\"lg1074\""), 1u);
    EXPECT_EQ(Count(file, "fill=\"url(#p128)\""), 3u);
    EXPECT_EQ(Count(file, "fill=\"url(#lg1074)\""), 2u);
    EXPECT_NE(Flat(file).find("<path fill=\"none\" stroke=\"#000000\" d=\"M1000 7191v0h500v-500h-500\" />"),
              std::string::npos) << file;
}

TEST_F(SvgTest, FilledAreaWithoutTwoVerticesClosesEmpty) {
    Start();
    // A single point makes no area, so its path is written with empty data. The full square that
    // follows shows that the next area starts afresh and keeps nothing of that point.
    h_.Command(8, 11, 1);
    h_.Draw(1000, 1000);
    h_.Command(8, 11, 0);
    Square(h_, 128, 1000, 1000);
    // The style command is sent directly, without the high part, which is still 0 from the square
    // before. Even with no vertex at all the element is written.
    h_.Command(8, 11, 129);
    h_.Command(8, 11, 0);
    const std::string body = Flat(Body());
    EXPECT_EQ(body.rfind("<path fill=\"#000000\" stroke=\"#000000\" d=\"\" />", 0), 0u) << body;
    EXPECT_NE(body.find("<path fill=\"url(#p129)\" d=\"\" />"), std::string::npos) << body;
}

// ------------------------------------------------------------------ golden pages and renderers

// A page with every font, the three anchors, turned and slanted strings, national sets 0, 2 and
// 11, hatch styles 1-12, a filled hatch of colours 4 over 2, linear gradients of the five
// directions and radial gradients of two and three colours.
void TextAndFillPage(Harness& h, std::int32_t picture) {
    h.Execute({picture << 4 | 10});
    h.Command(4, 7, 0, {0.7f, 1.0f});
    // Two columns of ten fonts each: even numbers at x 300, odd ones at 4300, a new row every 300
    // units. The baseline is 150 units for each character, so labels with two-digit numbers are
    // longer but not stretched.
    for (std::int32_t font = 0; font < 20; ++font) {
        h.Command(8, 13, font);
        const float x = 300.0f + static_cast<float>(font % 2) * 4000.0f;
        const float y = 7800.0f - static_cast<float>(font / 2) * 300.0f;
        const std::string label = "Font " + std::to_string(font) + " Abc";
        h.Text(x, y, x, y + 150, x + 150.0f * static_cast<float>(label.size()), y, label);
    }
    h.Command(8, 13, 1);
    const float anchors[3] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        const float y = 4700.0f - 250.0f * static_cast<float>(i);
        h.Command(4, 4, 0, {anchors[i]});
        h.Text(3000, y, 3000, y + 150, 6000, y, "Anchored text");
    }
    // Sets the alignment back to the start; otherwise the strings below, and those of the next
    // page, would hang from their ends.
    h.Command(4, 4, 0, {0.0f});
    h.Text(7800, 4300, 7650, 4300, 7800, 6000, "Rotated 90");
    // The baseline (866, 500) is 1000 units long at 30 degrees, and the up vector (-75, 130)
    // stands at right angles to it, so the string is turned without a slant. The next one is the
    // opposite case, a level baseline with its up point moved 75 to the side.
    h.Text(6300, 4000, 6225, 4130, 7166, 4500, "Turned 30");
    h.Text(3000, 3950, 3075, 4100, 4050, 3950, "Slanted");
    const std::int32_t sets[3] = {0, 2, 11};
    for (int i = 0; i < 3; ++i) {
        const float y = 4850.0f - 250.0f * static_cast<float>(i);
        h.Command(8, 12, sets[i]);
        // The baseline is made for 18 characters of 120 units. The label of set 11 has one more
        // digit, so its 19 characters share the same length.
        h.Text(300, y, 300, y + 120, 300 + 120 * 18, y, "Set " + std::to_string(sets[i]) + " #$@[\\]^`{|}~");
    }
    h.Command(8, 12, 2);
    for (int i = 0; i < 12; ++i) Square(h, 128 + i, 300.0f + 600.0f * static_cast<float>(i), 3300);
    Square(h, 227, 7500, 3300);
    // Gives the numbers 8, 1, 2, 3 and 4 times 1024, since 8 stands for direction 0. The low byte
    // 0x47 means colours 4 and 7.
    for (int q = 0; q < 5; ++q) Square(h, 1024 * (q == 0 ? 8 : q) + 0x47, 300.0f + 600.0f * static_cast<float>(q), 2500);
    Square(h, 5 * 1024 + 0x20, 3300, 2500);
    Square(h, 6 * 1024 + 256 + 0x45, 3900, 2500);
    h.Command(11, 0, 0, {3});
    Square(h, 1, 4500, 2500);
    // Back to colour 1, so that the second hatch 128 and the next page are drawn in the same
    // colour as before.
    h.Command(11, 0, 0, {1});
    Square(h, 128, 300, 1700);   // a second use: the head alone
    h.Execute({10});
}

// The pixels of a PNG as pngtopnm reads them (0xRRGGBB); empty without netpbm.
std::vector<std::uint32_t> PngPixels(const fs::path& png, int& width, int& height) {
    std::vector<std::uint32_t> pixels;
    if (!HaveTool("pngtopnm")) return pixels;
    std::FILE* p = ::popen(("pngtopnm '" + png.string() + "' 2>/dev/null").c_str(), "r");
    if (!p) return pixels;
    std::string data;
    char buf[4096];
    // The data is binary and may hold zero bytes, so it is appended by length and not as a C
    // string.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) data.append(buf, n);
    ::pclose(p);
    int maxval = 0, used = 0;
    // The count of characters read, stored by the last conversion, is not part of the return
    // value, hence the 3. Other maximum values are refused because the loop below takes one byte
    // for each colour.
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &used) != 3 || maxval != 255)
        return pixels;
    // One whitespace byte separates the header from the pixels, so they begin at used + 1. Data
    // cut short gives an empty result and is not read past its end.
    const std::size_t need = static_cast<std::size_t>(used + 1) + static_cast<std::size_t>(width) * height * 3;
    if (data.size() < need) return pixels;
    const auto* q = reinterpret_cast<const unsigned char*>(data.data() + used + 1);
    for (int i = 0; i < width * height; ++i, q += 3) pixels.push_back(q[0] << 16 | q[1] << 8 | q[2]);
    return pixels;
}

TEST_F(SvgTest, GoldenTextAndFillPages) {
    SetNames("tf1", "Texts & fills");
    ASSERT_EQ(h_.Open({0, -1, 0, 0, 40, 0, 0}), 0);   // a 4 mm hatch tile
    UnitWindow();
    TextAndFillPage(h_, 1);
    // The break ends tf1.svg and the second page goes to tf2.svg. It has to define its fills
    // again, which is why both files are held to the same counts below.
    End(0);
    TextAndFillPage(h_, 2);
    End(255);
    h_.Release();
    for (const char* name : {"tf1.svg", "tf2.svg"}) {
        ASSERT_TRUE(fs::exists(name)) << name;
        const std::string file = Slurp(name);
        // The digit of the output name picks the golden file: tf1.svg is compared with text1.svg.
        const std::string golden = std::string("text") + name[2] + ".svg";
        if (std::getenv("QUILLANE_WRITE_GOLDEN")) std::ofstream(DataDir() / golden) << file;
        EXPECT_EQ(file, Slurp(DataDir() / golden)) << name;
        // Twelve hatch styles and number 227 make 13 patterns. The second square of hatch 128 adds
        // none, because its definition is already on the page.
        EXPECT_EQ(Count(file, "<pattern "), 13u) << name;
        EXPECT_EQ(Count(file, "<linearGradient "), 5u) << name;
        EXPECT_EQ(Count(file, "<radialGradient "), 2u) << name;
        CheckWithTools(name, 150);
    }
    // Rendered at 0.1 pixel a unit, the square of hatch 227 (blue squares on red, tiles of 218
    // units from the page's top left) shows red where a tile's square leaves its background and
    // blue inside the square.
    if (!HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert not installed";
    // 819 pixels for 8191 units, so a position in units divided by 10 is the pixel.
    ASSERT_EQ(std::system("rsvg-convert -w 819 -h 819 -o tf1.png tf1.svg 2>/dev/null"), 0);
    int width = 0, height = 0;
    const auto pixels = PngPixels("tf1.png", width, height);
    if (pixels.empty()) GTEST_SKIP() << "no PNG reader (netpbm)";
    ASSERT_EQ(width, 819);
    // A tile has 8 cells of 27.25 units, under 3 pixels each. The blue square covers cells 1 to 6,
    // so 3.5 is its centre, and 7.5 is halfway between it and the blue square of the next tile.
    // Points this far from the edges are not changed by the smoothing of the renderer.
    const float tile = 218.0f, unit = tile / 8.0f;
    const auto at = [&](float x, float y) {
        return pixels[static_cast<std::size_t>(static_cast<int>(y / 10.0f) * width + static_cast<int>(x / 10.0f))];
    };
    // The square spans x 7500-8000 and, from the top, 4391-4891.
    const float bx = 34 * tile + 7.5f * unit, by = 20 * tile + 7.5f * unit;
    EXPECT_EQ(at(bx, by), 0xff0000u) << std::hex << at(bx, by);
    // Tile column 35 and row 21 put the point at about (7725, 4673), within the filled square.
    const float fx = 35 * tile + 3.5f * unit, fy = 21 * tile + 3.5f * unit;
    EXPECT_EQ(at(fx, fy), 0x0000ffu) << std::hex << at(fx, fy);
}

}  // namespace
}  // namespace quillane
