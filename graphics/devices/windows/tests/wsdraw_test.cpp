// Tests of the drawing primitives: the point transformation, polylines and their styles, areas,
// pixel rows, colours and the forced colour, fonts and text; each drawn on the window, the back
// buffer and the recording alike.
#include <algorithm>
#include <functional>

#include "graphics/devices/windows/tests/wstest.h"
#include "platform/win/controls.h"

namespace quillane {
namespace {

using ws_detail::Ws;

// Orientation 0 subtracts y from the page height, giving 299 - 5 - 20 = 274. Orientation 1 swaps
// the axes and subtracts both: x = 299 - 3 - 20 = 276, y = 400 - 5 - 10 = 385. Orientation -1
// swaps them and only adds: (23, 15). The anchor flag changes nothing for orientation 0 and shifts
// the turned results by two pixels, (-2, +2) for 1 and (+2, -2) for -1. The saturation check
// negates the smallest 32-bit value, whose result is one larger than the type can hold.
TEST(WsTransformTest, ThreeOrientations) {
    struct Case {
        std::int32_t orientation;
        bool anchor;
        win::Point expected;
    };
    // Origin (3, 5), page width 400, height 299, point (10, 20).
    const Case cases[] = {
        {0, false, {13, 274}}, {0, true, {13, 274}},  {1, false, {276, 385}},
        {1, true, {274, 387}}, {-1, false, {23, 15}}, {-1, true, {25, 13}},
    };
    for (const Case& c : cases) {
        const WsPage page{3, 5, 400, 299, c.orientation};
        EXPECT_EQ(WsTransform(page, 10, 20, c.anchor), c.expected) << c.orientation << " " << c.anchor;
    }
    // Far outside the 32-bit range the result saturates instead of wrapping.
    EXPECT_EQ(WsTransform({0, 0, 0, 0, 0}, 0, std::numeric_limits<std::int32_t>::min(), false).y,
              std::numeric_limits<std::int32_t>::max());
}

// Where the text recorded last was drawn.
win::Point LastTextAt(const std::vector<std::string>& lines) {
    // Each matching line overwrites the point, so the last one wins. (-1,-1) comes back when no
    // text was recorded, which cannot be mistaken for a position these tests expect.
    win::Point p{-1, -1};
    for (const std::string& l : lines)
        if (l.rfind("text ", 0) == 0) std::sscanf(l.c_str(), "text (%d,%d)", &p.x, &p.y);
    return p;
}

// Packs a string into the integer codes and seven-entry record that WSTEXT takes. With draw 0 the
// text is only measured. The result is the width WSTEXT reports, or -1 if it left the argument
// alone.
std::int32_t Text(std::string_view s, std::int32_t x, std::int32_t y, std::int32_t font, std::int32_t height,
                  std::int32_t alignment, std::int32_t angle = 0, std::int32_t draw = 1, std::int32_t colour = 1) {
    std::vector<std::int32_t> chars(s.begin(), s.end());
    const std::int32_t record[7] = {x, y, colour, font, height, 0, alignment};
    std::int32_t width = -1;
    WSTEXT(chars.data(), static_cast<std::int32_t>(chars.size()), record, angle, draw, width);
    return width;
}

// The blocks share one window and run in order, so each inherits the picture and colours left by
// the one before. The font block therefore clears the window itself before every comparison.
TEST_F(WsTest, EdgeCases) {
    Options o;
    o.background = -3;
    Open(1, o);   // 120 by 80, height - 1 = 79
    // This refers to the live window picture, so later reads see new drawing. A state to compare
    // against has to be copied out first, as the blocks below do with the pixel vector.
    const win::Raster& shown = WindowPixels(1);
    {
        SCOPED_TRACE("background -3 is light grey");
        EXPECT_EQ(shown.At(60, 40), 0xc0c0c0u);
    }
    {
        SCOPED_TRACE("style 0 draws nothing and moves the position");
        const std::vector<std::uint32_t> before = shown.pixels;
        const std::int32_t x[2] = {10, 40}, y[2] = {10, 30}, attr[3] = {0, 0, 1};
        WSPLIN(x, y, 2, attr);
        EXPECT_EQ(shown.pixels, before);
        // Device y is 79 - 30 = 49. Both device contexts must move, because a position kept in
        // only one of them would let the window and the back buffer drift apart.
        EXPECT_EQ(win::CurrentPosition(SlotN(1).window_dc), (win::Point{40, 49}));
        EXPECT_EQ(win::CurrentPosition(SlotN(1).back_dc), (win::Point{40, 49}));
        EXPECT_EQ(Lines(1).back(), "move (40,49)");
    }
    {
        SCOPED_TRACE("an area without outline flag is outlined in colour 0");
        const std::int32_t rgb[3] = {0, 0, 255};
        WSCOLR(6, rgb, 1);
        // The corners map to device rows 79 - 10 = 69 and 79 - 40 = 39, so (70, 55) lies inside
        // the area and (70, 69) lies on its edge. Those two pixels tell the fill from the outline.
        const std::int32_t x[4] = {50, 90, 90, 50}, y[4] = {10, 10, 40, 40};
        WSFILL(x, y, 4, 6, 0);
        EXPECT_EQ(shown.At(70, 55), 0x0000ffu);
        EXPECT_EQ(shown.At(70, 69), 0x000000u);   // the edge at y = 10
        EXPECT_EQ(Lines(1).back(), "polygon fill=0000ff outline=000000 (50,69) (90,69) (90,39) (50,39)");
        WSFILL(x, y, 4, 6, 1);
        EXPECT_EQ(shown.At(70, 69), 0x0000ffu);
    }
    {
        SCOPED_TRACE("fonts 3, 7, 11, 15 are made as 2, 6, 10, 14");
        for (std::int32_t font : {2, 6, 10, 14}) {
            WSCLRW(1);
            Text("Hg", 5, 40, font, 8, 0);
            const std::vector<std::uint32_t> made = shown.pixels;
            const std::string line = Lines(1).back();
            // A second clear gives the neighbouring font the same blank picture and empty
            // recording, so equal pixels and equal lines can only come from equal text.
            WSCLRW(1);
            Text("Hg", 5, 40, font + 1, 8, 0);
            EXPECT_EQ(shown.pixels, made) << font;
            EXPECT_EQ(Lines(1).back(), line) << font;
            // Text is drawn in colour 1, white here, on light grey. Finding white pixels rules out
            // the case where both pictures match merely because neither holds any text.
            EXPECT_NE(std::count(made.begin(), made.end(), 0xffffffu), 0) << font;
        }
    }
    {
        SCOPED_TRACE("alignment -500 centres the text on its anchor, -1000 ends it there");
        const std::int32_t width = Text("Centre", 60, 40, 1, 8, 0, 0, 0);
        ASSERT_GT(width, 0);
        // Alignment is in thousandths of the text width and shifts the start to the left. With a
        // measured width of 33, -500 gives 60 - 16 = 44 by integer division, and -1000 gives 27.
        for (auto [alignment, x] : {std::pair{0, 60}, {-500, 60 - width / 2}, {-1000, 60 - width}}) {
            Text("Centre", 60, 40, 1, 8, alignment);
            EXPECT_EQ(LastTextAt(Lines(1)).x, x) << alignment;
        }
    }
}

TEST_F(WsTest, PolylineStylesDrawOnWindowBackBufferAndRecording) {
    Open(1);   // white background, colour 0 black
    const std::int32_t x[3] = {10, 60, 60}, y[3] = {70, 70, 20};
    // The user points (10,70), (60,70), (60,20) become (10,9), (60,9), (60,59) through 79 - y.
    // Style 2 is recorded as a line from the last point to itself, which leaves a single dot.
    const char* expected[] = {
        "polyline solid width=1 colour=000000 (10,9) (60,9) (60,59)",
        "polyline solid width=1 colour=000000 (60,59) (60,59)",
        "polyline dot width=1 colour=000000 (10,9) (60,9) (60,59)",
        "polyline dash width=1 colour=000000 (10,9) (60,9) (60,59)",
        "polyline dashdot width=1 colour=000000 (10,9) (60,9) (60,59)",
        "polyline solid width=3 colour=000000 (10,9) (60,9) (60,59)",
    };
    // Style 9 is paired with width 3 below and is recorded as a solid line, so it covers both a
    // style number past the named patterns and a wide pen.
    const std::int32_t styles[] = {1, 2, 3, 4, 5, 9};
    for (int i = 0; i < 6; ++i) {
        // Clearing also empties the recording, which is why the whole list can be compared with a
        // single expected line.
        WSCLRW(1);
        const std::int32_t attr[3] = {0, styles[i], i == 5 ? 3 : 1};
        WSPLIN(x, y, 3, attr);
        EXPECT_EQ(Lines(1), (std::vector<std::string>{expected[i]})) << styles[i];
        EXPECT_EQ(WindowPixels(1).pixels, BackPixels(1).pixels) << styles[i];
        // Colour 0 is black on a white window, so counting zero pixels measures the length of the
        // drawn line. Broken styles must fall below the 100 pixels of the solid one, and width 3
        // gives roughly three times as many.
        const int ink = static_cast<int>(std::count(WindowPixels(1).pixels.begin(), WindowPixels(1).pixels.end(), 0u));
        switch (styles[i]) {
        case 1: EXPECT_EQ(ink, 100); break;             // 50 across, 50 down, the end left out
        case 2: EXPECT_EQ(ink, 1);                      // a dot at the last point only
                EXPECT_EQ(WindowPixels(1).At(60, 59), 0u); break;
        case 3: case 4: case 5: EXPECT_LT(ink, 100); EXPECT_GT(ink, 40); break;
        default: EXPECT_GT(ink, 250); break;
        }
    }
}

// The font number selects face, weight and slant, and the height is doubled on the way to the
// font: 7 is made as 14. The turn is in tenths of a degree, so 900 is a quarter turn.
TEST_F(WsTest, TextFontKeysAndTheTurn) {
    Open(1);
    Text("Ab", 20, 40, 9, 7, 0);
    const std::string upright = Lines(1).back();
    EXPECT_NE(upright.find("font=\"Arial Italic\" height=14 turn=0 italic=1"), std::string::npos) << upright;
    Text("Ab", 20, 40, 4, 7, 0);
    EXPECT_NE(Lines(1).back().find("font=\"Courier New Bold\" height=14 turn=0 italic=0"), std::string::npos);

    // The ascent is measured on a separate memory context with the same font, so the expected
    // positions do not depend on what WSTEXT itself computed.
    win::DcId probe = win::CreateMemoryDc();
    win::SetGraphicsFont(probe, {"Courier New Bold", 14, 900, false, false});
    const int ascent = win::GetGraphicsMetrics(probe).ascent;
    win::DeleteDc(probe);
    // A zero ascent would make the upright and the turned position coincide, and the two shift
    // checks below would then pass without proving anything.
    ASSERT_GT(ascent, 0);
    Text("Ab", 20, 40, 4, 7, 0);
    const win::Point flat = LastTextAt(Lines(1));
    Text("Ab", 20, 40, 4, 7, 0, 900);
    const win::Point turned = LastTextAt(Lines(1));
    // The given point is on the baseline while the recorded point is the corner one ascent away
    // from it. With an ascent of 11, upright text is recorded at (20, 28) and turned text at (9,
    // 39), because the offset turns with the text.
    EXPECT_EQ(flat, (win::Point{20, 39 - ascent}));
    EXPECT_EQ(turned.x - flat.x, -ascent);
    EXPECT_EQ(turned.y - flat.y, ascent);
    EXPECT_NE(Lines(1).back().find("turn=900"), std::string::npos);

    // Measuring only draws and records nothing; the width is the text's.
    const std::size_t lines = Lines(1).size();
    const std::vector<std::uint32_t> before = WindowPixels(1).pixels;
    const std::int32_t width = Text("Ab", 20, 40, 4, 7, 0, 0, 0);
    EXPECT_EQ(Lines(1).size(), lines);
    EXPECT_EQ(WindowPixels(1).pixels, before);
    probe = win::CreateMemoryDc();
    win::SetGraphicsFont(probe, {"Courier New Bold", 14, 0, false, false});
    EXPECT_EQ(width, win::GraphicsTextExtent(probe, "Ab").cx);
    win::DeleteDc(probe);
}

TEST_F(WsTest, LongInputsAreDrawnWholeAndCodesUseTheirLowByte) {
    Options o;
    o.width = 400;
    o.height = 100;
    Open(1, o);
    std::vector<std::int32_t> x, y;
    for (int i = 0; i < 300; ++i) {
        x.push_back(i);
        y.push_back(50);
    }
    const std::int32_t attr[3] = {0, 1, 1};
    WSPLIN(x.data(), y.data(), 300, attr);
    // The row is 99 - 50 = 49. Column 298 is the last one inked, since a line leaves out its end
    // point at 299. Black here shows that all 300 points were used.
    EXPECT_EQ(WindowPixels(1).At(298, 49), 0u);

    std::vector<std::int32_t> row(250, 0);
    WSPATT(0, 10, row.data(), 250);
    EXPECT_EQ(WindowPixels(1).At(249, 89), 0u);

    // A text cut off after 80 characters would measure the same as its first 80, so a larger width
    // shows that the rest is counted.
    const std::string text(100, 'M');
    const std::int32_t all = Text(text, 0, 90, 0, 3, 0, 0, 0);
    const std::int32_t eighty = Text(text.substr(0, 80), 0, 90, 0, 3, 0, 0, 0);
    EXPECT_GT(all, eighty);
    // 0x100 + 'M' has 'M' as its low byte. The same width and the same recorded line for both
    // codes show that the higher bits are dropped before measuring as well as before drawing.
    const std::int32_t wide[1] = {0x100 + 'M'}, narrow[1] = {'M'};
    const std::int32_t record[7] = {0, 90, 0, 0, 3, 0, 0};
    std::int32_t w1 = 0, w2 = 0;
    WSTEXT(wide, 1, record, 0, 1, w1);
    const std::string high = Lines(1).back();
    WSTEXT(narrow, 1, record, 0, 1, w2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(high, Lines(1).back());
}

TEST_F(WsTest, PixelRowsColoursAndTheForcedColour) {
    Open(1);
    // Components are reduced to their low byte, so 0x1ff, 0x100, 0x2aa become ff, 00, aa. The call
    // defines two neighbouring colours, 3 from the first triple and 4 from the second.
    const std::int32_t rgb[6] = {10, 20, 30, 0x1ff, 0x100, 0x2aa};
    WSCOLR(3, rgb, 2);
    // Row entries are colour numbers. 0x103 is reduced to 3 like a text code, while negative
    // numbers keep their meaning as fixed colours: -1 is black and -3 is light grey.
    const std::int32_t row[5] = {3, 4, -1, -3, 0x103};
    WSPATT(2, 70, row, 5);
    const std::uint32_t expected[5] = {0x0a141e, 0xff00aa, 0x000000, 0xc0c0c0, 0x0a141e};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(WindowPixels(1).At(2 + i, 9), expected[i]) << i;
        EXPECT_EQ(BackPixels(1).At(2 + i, 9), expected[i]) << i;
    }
    EXPECT_EQ(Lines(1).back(), "bitmap (2,9) 5x1 0a141e ff00aa 000000 c0c0c0 0a141e");

    // A colour changed later leaves what was drawn alone.
    const std::int32_t again[3] = {1, 2, 3};
    WSCOLR(3, again, 1);
    EXPECT_EQ(WindowPixels(1).At(2, 9), 0x0a141eu);

    // The forced colour overrides lines, areas and text, until it is cleared.
    WSFCOL(2, 4);
    const std::int32_t x[2] = {0, 100}, y[2] = {40, 40}, attr[3] = {0, 1, 1};
    WSPLIN(x, y, 2, attr);
    EXPECT_EQ(WindowPixels(1).At(50, 39), 0xff00aau);
    const std::int32_t px[3] = {10, 30, 10}, py[3] = {10, 10, 30};
    // Both fill and outline would be black without forcing. Only the fill takes colour 4; the
    // outline requested by flag 0 stays in colour 0.
    WSFILL(px, py, 3, 0, 0);
    EXPECT_NE(Lines(1).back().find("fill=ff00aa outline=000000"), std::string::npos);
    Text("F", 60, 20, 0, 5, 0, 0, 1, 0);
    EXPECT_NE(Lines(1).back().find("colour=ff00aa"), std::string::npos);
    WSFCOL(1, 4);
    // The same line is drawn over the forced one, so black at this pixel shows that the requested
    // colour is back in use.
    WSPLIN(x, y, 2, attr);
    EXPECT_EQ(WindowPixels(1).At(50, 39), 0x000000u);
}

TEST_F(WsTest, EveryPrimitiveMarksTheWindowChanged) {
    const win::Handle h = Open(1);
    const std::int32_t x[3] = {1, 20, 1}, y[3] = {1, 1, 20}, attr[3] = {0, 1, 1}, colours[2] = {0, 1};
    std::int32_t width = 0;
    const std::int32_t chars[1] = {'X'}, record[7] = {5, 5, 0, 0, 5, 0, 0};
    const std::pair<const char*, std::function<void()>> primitives[] = {
        {"polyline", [&] { WSPLIN(x, y, 3, attr); }},
        {"area", [&] { WSFILL(x, y, 3, 0, 1); }},
        {"pixels", [&] { WSPATT(3, 3, colours, 2); }},
        {"text", [&] { WSTEXT(chars, 1, record, 0, 1, width); }},
    };
    for (const auto& [name, draw] : primitives) {
        // Taking the flag also clears it, so changes from opening the window or from the previous
        // primitive cannot satisfy the check after the draw. The slot's own flag is reset for the
        // same reason.
        win::TakeRasterChanged(h);
        SlotN(1).drawn = false;
        draw();
        EXPECT_TRUE(win::TakeRasterChanged(h)) << name;
        EXPECT_TRUE(SlotN(1).drawn) << name;
    }
}

TEST_F(WsTest, FontsAfterDeletingAndTheDefaultFont) {
    Open(1);
    Text("Q", 10, 40, 1, 6, 0);
    WSFONT();
    EXPECT_EQ(Ws().font, (win::GraphicsFont{"Courier New", 15, 0, false, false}));
    WSDFNT();
    // The arguments repeat the first text exactly. After WSFONT has put the default font in place,
    // the same request must bring Arial at height 12 back and not leave Courier New selected.
    Text("Q", 10, 40, 1, 6, 0);
    EXPECT_EQ(Ws().font.face, "Arial");
    EXPECT_EQ(Ws().font.height, 12);
    WSBEEP();
    EXPECT_EQ(win::Beeps().size(), 1u);
}

}  // namespace
}  // namespace quillane
