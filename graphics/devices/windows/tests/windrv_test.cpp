// Tests of the screen-window driver: opening and describing, the error report, window commands
// and their errors, the transformation, the point buffer, line styles and widths, markers,
// drawing modes, text, colours and pixel rows, areas, page ends and bad input; a command stream
// compared with a golden recording; the graphics core drawing through the installed driver into
// a snapshot read back as PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/tests/windrv_fixture.h"
#include "graphics/devices/windows/tests/wstest.h"
#include "graphics/devices/windows/ws_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "platform/win/raster.h"
#include "platform/win/win.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using vdtest::Harness;
using vdtest::Operand;
using windrv_detail::Drv;


// OpenWith pads the empty list to 16 zero words, so everything checked here is the driver's own
// fallback, on the fixture's 1280 by 1024 screen. Another screen size in SetUp would shift these
// figures.
TEST_F(WinDrvTest, OpeningMakesWindowOneWithTheDefaultGeometryAndColours) {
    EXPECT_EQ(OpenWith({}), 0);
    const VxControlArea& c = VxControl();
    EXPECT_EQ(c.param[3], 4);
    EXPECT_EQ(c.param[4], 417);
    EXPECT_EQ(c.param[5], 35);
    const win::Handle w = SlotN(1).handle;
    ASSERT_NE(w, 0u);
    EXPECT_EQ(win::Text(w), "VOXA-F 01");
    EXPECT_EQ(win::Parent(w), 0u);
    const win::Rect client = win::ClientRect(w);
    // The client area covers screen rows 410 to 1022 (410 + 613 - 1), which leaves the last row,
    // 1023, free below it.
    EXPECT_EQ(client.Width(), 818);
    EXPECT_EQ(client.Height(), 613);
    EXPECT_EQ(win::ClientToScreen(w, {0, 0}).x, 409);
    EXPECT_EQ(win::ClientToScreen(w, {0, 0}).y, 410);
    EXPECT_EQ(Drv().windows[1].mode, 1);
    EXPECT_EQ(Drv().current, 1);
    EXPECT_EQ(Colour(2), 0xff0000);
    EXPECT_EQ(Colour(9), 0x236b8e);
    EXPECT_EQ(Colour(19), 0xffffff);
    EXPECT_EQ(Colour(20), 0);
    EXPECT_EQ(Drv().charset, 2);
    EXPECT_TRUE(h.Problems().empty());
}

// Embedding needs both a parent handle that names a live window (option word 14) and the embed
// flag (option word 16). If either is missing the driver falls back to mode 1, a top-level window,
// without failing the opening.
TEST_F(WinDrvTest, EmbedFlagWithoutAKnownParentGivesATopLevelWindow) {
    const win::Handle host = Outside("host", {0, 0, 600, 400});
    struct Case {
        std::int32_t parent, embed, mode;
        win::Handle parent_handle;
    };
    // Only the last row has both a live handle and the flag, so only it expects mode 3 and the
    // host as parent. The second row has the flag with a handle that names no window.
    const Case cases[] = {{0, 1, 1, 0}, {987654, 1, 1, 0}, {static_cast<std::int32_t>(host), 0, 1, 0},
                          {static_cast<std::int32_t>(host), 1, 3, host}};
    for (const Case& k : cases) {
        // Resets the driver alone. A reset of the window system as well would take away the host
        // window that the last two rows need.
        WinDriverResetForTests();
        std::vector<std::int32_t> words(16, 0);
        words[13] = k.parent;
        words[15] = k.embed;
        words[1] = 99999;   // option word 2 is not the parent
        ASSERT_EQ(OpenWith(words), 0);
        EXPECT_EQ(Drv().windows[1].mode, k.mode) << k.parent << " " << k.embed;
        EXPECT_EQ(win::Parent(SlotN(1).handle), k.parent_handle) << k.parent << " " << k.embed;
        // Closes window 1, so that the next round's opening creates a new one instead of meeting
        // the old.
        h.Command(8, 4, 255);
    }
}

// The requested counts are clamped at both ends: 30 words and 10 reals are cut to 27 and 6, and
// negative counts are answered like zero.
TEST_F(WinDrvTest, DescribeAnswersAtMost27WordsAnd6Reals) {
    OpenSquare();
    struct Case {
        std::int32_t words, reals, answered_words, answered_reals;
    };
    // Entries beyond the answered count must still hold the harness's filler -7, which shows that
    // the driver writes nothing past what was asked or past its own table.
    for (const Case& k : {Case{0, 0, 0, 0}, Case{5, 2, 5, 2}, Case{27, 6, 27, 6}, Case{30, 10, 27, 6}, Case{-3, -1, 0, 0}}) {
        std::vector<std::int32_t> w;
        std::vector<float> r;
        h.Describe(k.words, k.reals, w, r);
        const std::vector<std::int32_t> table = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, 0, 255, 2, 2,
                                                 0, 0, 1, 4095, 0, 30, 235};
        for (int i = 0; i < static_cast<int>(w.size()); ++i) {
            const std::int32_t expected = i < k.answered_words ? table[static_cast<std::size_t>(i)] : -7;
            EXPECT_EQ(w[static_cast<std::size_t>(i)], expected) << "asked " << k.words << ", word " << i + 1;
        }
        // The fourth real is the window's extent in metres: 361 mm / 1280 pixels is about 0.282 mm
        // a pixel, times the scale of 499 gives about 140.7 mm, or 0.1407.
        const std::vector<float> reals = {1.0f, 1.0f, 10000.0f, 361.0f / 1280.0f * 499.0f / 1000.0f, 1.0f / 499.1f, 0.1f};
        for (int i = 0; i < static_cast<int>(r.size()); ++i) {
            // The untouched reals are compared as words because the bit pattern of the integer -7
            // is a NaN when read as a float, and a NaN equals nothing, itself included.
            if (i < k.answered_reals)
                EXPECT_FLOAT_EQ(r[static_cast<std::size_t>(i)], reals[static_cast<std::size_t>(i)]) << "real " << i + 1;
            else
                EXPECT_EQ(VxRealWord(r[static_cast<std::size_t>(i)]), -7) << "real " << i + 1;
        }
    }
}

// Reading the status also clears it. Tests that check several commands in a row rely on this,
// since an old error would otherwise show up in the next reading.
TEST_F(WinDrvTest, StatusReportsTheErrorOnceThenZero) {
    OpenSquare();
    h.Command(2, 3, 31);
    EXPECT_EQ(h.Status(), 1051);
    EXPECT_EQ(h.Status(), 0);
}

TEST_F(WinDrvTest, WindowCommandErrors) {
    OpenSquare();
    // An outside window to adopt, and window 2 as a child of window 1.
    const auto outside = static_cast<std::int32_t>(Outside("outside", {0, 0, 200, 100}));
    // Sub-type 0 opens the window named in the value field. Its operands are the creation mode and
    // the parent: {2, 1} is a child of window 1, while in mode 4 the second operand is the handle
    // of the window to adopt.
    h.Command(2, 0, 2, {2, 1});
    h.Command(2, 0, 3, {4, outside});
    ASSERT_EQ(h.Status(), 0);
    ASSERT_EQ(Drv().windows[2].mode, 2);
    ASSERT_EQ(Drv().windows[3].mode, 4);
    struct Case {
        const char* what;
        std::int32_t sub, window;
        std::vector<Operand> operands;
        std::int32_t status;
    };
    // The rows run in order in one session, and a refused command must leave the windows as they
    // were. The last row selects window 2, which has to be still open after its re-parenting to
    // the closed window 7 was refused. Numbers outside 1 to 30 give 1051 whatever the sub-type,
    // and an unknown sub-type is passed over without an error.
    const Case cases[] = {
        {"select a closed window", 3, 5, {}, 1001},
        {"open an open window", 0, 1, {1, 0}, 1011},
        {"close window 1", 1, 1, {}, 1021},
        {"re-parent to a closed window", 9, 2, {7, 0}, 1031},
        {"re-parent a top-level window", 9, 1, {2, 0}, 1041},
        {"window above 30", 2, 31, {}, 1051},
        {"window 0", 3, 0, {}, 1051},
        {"negative window", 2, -4, {}, 1051},
        {"move an adopted window", 7, 3, {5, 5, 1, 4}, 1061},
        {"child of a closed window", 0, 6, {2, 9}, 1071},
        {"an unknown sub-type", 12, 2, {}, 0},
        {"an open window selected", 3, 2, {}, 0},
    };
    for (const Case& k : cases) {
        h.Command(2, k.sub, k.window, k.operands);
        EXPECT_EQ(h.Status(), k.status) << k.what;
    }
}

// Builds the chain 1, 2, 3 with window 4 standing apart, and selects the grandchild. Closing
// window 2 must then take window 3 with it, move the selection back to window 1 and leave window 4
// alone.
TEST_F(WinDrvTest, ClosingAWindowForgetsItsChildrenAndFallsBackToWindowOne) {
    OpenSquare();
    h.Command(2, 0, 2, {2, 1});
    h.Command(2, 0, 3, {2, 2});
    h.Command(2, 0, 4, {1, 0});
    h.Command(2, 3, 3, {});
    h.Command(2, 1, 2, {});
    EXPECT_EQ(h.Status(), 0);
    EXPECT_EQ(Drv().windows[2].mode, 0);
    EXPECT_EQ(Drv().windows[3].mode, 0);
    EXPECT_EQ(Drv().windows[4].mode, 1);
    EXPECT_EQ(Drv().current, 1);
    EXPECT_EQ(SlotN(2).handle, 0u);
    // Window 3 is never closed by a command of its own, so this asks the window system whether its
    // handle is still alive rather than whether the slot was emptied.
    EXPECT_FALSE(win::IsWindow(SlotN(3).handle));
    EXPECT_NE(SlotN(4).handle, 0u);
}

TEST_F(WinDrvTest, WindowTwelveIsTitledWithItsNumberAndMovesByItsCorner) {
    OpenSquare();
    h.Command(2, 0, 12, {1, 0});
    const win::Handle w = SlotN(12).handle;
    EXPECT_EQ(win::Text(w), "VOXA-F 12");
    h.Command(2, 8, 12, {200, 100, 1});
    EXPECT_EQ(win::ClientRect(w).Width(), 200);
    EXPECT_EQ(win::ClientRect(w).Height(), 100);
    // Offsets count inwards from the screen corner named by the last operand, while placements
    // count from the top left. For the lower left corner the window's bottom row is 1023 - 20 =
    // 1003, and its 100 rows put the top at 1003 - 99 = 904.
    h.Command(2, 7, 12, {10, 20, 1, 1});   // lower-left corner 10, 20 pixels from the screen's
    EXPECT_EQ(win::Placement(w).left, 10);
    EXPECT_EQ(win::Placement(w).top, 1023 - 20 - 99);
    // From the upper right corner the last column is 1279 - 10 = 1269, and a width of 200 puts the
    // left edge at 1070. The vertical offset is now the top itself.
    h.Command(2, 7, 12, {10, 20, 1, 3});   // upper-right corner
    EXPECT_EQ(win::Placement(w).left, 1279 - 10 - 199);
    EXPECT_EQ(win::Placement(w).top, 20);
    EXPECT_EQ(h.Status(), 0);
}

TEST_F(WinDrvTest, MidpointLandsOnPixel250CountedUpwards) {
    OpenSquare();
    ASSERT_EQ(Drv().windows[1].scale, 499);
    h.Move(0.5f, 0.5f);
    h.Draw(0.5f, 0.5f);
    h.Flush();
    EXPECT_EQ(Last(), "polyline solid width=1 colour=ffffff (250,249) (250,249)");
    // After the flush the pixel must be in both the back buffer and the window, so a flush also
    // brings the drawing to the screen.
    EXPECT_EQ(win::DcRaster(SlotN(1).back_dc)->At(250, 249), 0xffffffu);
    EXPECT_EQ(win::WindowRaster(SlotN(1).handle)->At(250, 249), 0xffffffu);
}

// The move and 201 draws make 202 points, and a polyline is cut at 200. The second one repeats the
// last point of the first and adds the two that remain, hence 3.
TEST_F(WinDrvTest, AStrokeOf201DrawsIsTwoPolylines) {
    OpenSquare();
    h.Move(0.0f, 0.1f);
    for (int i = 1; i <= 201; ++i) h.Draw(static_cast<float>(i) / 250.0f, 0.1f);
    h.Flush();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Points(lines[0]), 200);
    EXPECT_EQ(Points(lines[1]), 3);
    // Takes the text of the first polyline's last point and expects it as the second one's first
    // point. Without the repeated point the stroke would have a gap at the cut.
    const std::string tail = lines[0].substr(lines[0].rfind('('));
    EXPECT_EQ(lines[1].substr(lines[1].find('('), tail.size()), tail);
}

TEST_F(WinDrvTest, AttributeChangesAndThePointBuffer) {
    OpenSquare();
    // One point in the buffer (pen down since the opening): the new style takes the polyline.
    h.Command(10, 1, 0);
    // Sets the pen down by hand so that the first draw buffers only its own point. A move before
    // it would give the buffer two points, enough for a polyline in the old style.
    Drv().pen_up = 0;
    Drv().battr = {-1, -1, -1};
    h.Draw(0.1f, 0.1f);
    h.Command(8, 1, 4);
    h.Draw(0.2f, 0.1f);
    h.Flush();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Last(), "polyline dash width=1 colour=ffffff (50,449) (100,449)");
    // A colour change between draws: two polylines, the second starting where the first ended.
    h.Move(0.1f, 0.2f);
    h.Draw(0.2f, 0.2f);
    // Two points are already buffered here, so the colour change must send them out in white
    // first. Point (100,399) is then carried over as the start of the red part. Style 4 is still
    // in force, so both parts are dashed.
    h.Command(11, 0, 0, {2});
    h.Draw(0.3f, 0.2f);
    h.Flush();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "polyline dash width=1 colour=ffffff (50,399) (100,399)");
    EXPECT_EQ(lines[2], "polyline dash width=1 colour=ff0000 (100,399) (150,399)");
}

TEST_F(WinDrvTest, LineStylesAndWidths) {
    OpenSquare();
    struct Case {
        std::int32_t op, sub, value;
        std::string expected;   // style and width as recorded
    };
    // Pairs such as 140 and 141 sit on either side of a rounding step: the first stays one pixel
    // wide, the second becomes two. Opcodes 8 and 12 both set a width but on different scales, as
    // 100 under opcode 12 and 243 under opcode 8 both give 6 pixels.
    const Case cases[] = {
        {8, 1, 1, "solid width=1"},  {8, 1, 3, "dot width=1"},     {8, 1, 5, "dashdot width=1"},
        {8, 1, 11, "solid width=1"}, {8, 2, 141, "solid width=2"}, {8, 2, 140, "solid width=1"},
        {8, 2, 243, "solid width=6"}, {12, 2, 15, "solid width=1"}, {12, 2, 25, "solid width=2"},
        {12, 2, 100, "solid width=6"},
    };
    for (const Case& k : cases) {
        h.Command(10, 1, 0);   // style 1, width 0
        h.Command(k.op, k.sub, k.value);
        h.Move(0.1f, 0.1f);
        h.Draw(0.2f, 0.2f);
        h.Flush();
        // Skips the 9 characters of "polyline " so that the comparison starts at the style.
        EXPECT_EQ(Last().substr(9, k.expected.size()), k.expected) << k.op << "/" << k.sub << " " << k.value;
    }
    // Style 0 draws nothing but moves; style 2 is a dot at the end point.
    h.Command(8, 1, 0);
    h.Move(0.1f, 0.1f);
    h.Draw(0.2f, 0.2f);
    h.Flush();
    EXPECT_EQ(Last(), "move (100,399)");
    h.Command(10, 1, 0);
    h.Command(8, 1, 2);
    h.Move(0.1f, 0.1f);
    h.Draw(0.2f, 0.2f);
    h.Flush();
    // The start of the line, (50,449), is missing. Both recorded points are the end point, 0.2 *
    // 499 = 99.8 rounded to 100, so the line has no length and leaves a dot.
    EXPECT_EQ(Last(), "polyline solid width=1 colour=ffffff (100,399) (100,399)");
}

// Marker commands are recorded at once, without a flush, so the number of polylines can be read
// after each. The count catches a missing stroke by marker number, and the golden file then fixes
// the coordinates.
TEST_F(WinDrvTest, MarkersZeroToNine) {
    OpenSquare();
    h.Command(4, 6, 0, {0.0f});   // below 0.5 mm: 2.5 mm
    std::string all;
    const std::size_t polylines[10] = {1, 1, 1, 2, 2, 1, 1, 1, 4, 4};   // 8 and 9: markers 3 and 4
    for (std::int32_t m = 0; m <= 9; ++m) {
        // The recording grows through the whole loop, so the marker's own lines are those added
        // after this count.
        const std::size_t before = Lines().size();
        h.Move(0.1f * static_cast<float>(m + 1) - 0.05f, 0.5f);
        h.Command(8, 0, m);
        const auto lines = Lines();
        EXPECT_EQ(lines.size() - before, polylines[m]) << "marker " << m;
        all += "marker " + std::to_string(m) + "\n";
        for (std::size_t i = before; i < lines.size(); ++i) all += lines[i] + "\n";
    }
    EXPECT_EQ(Drv().marker, 4);   // 2.5 mm at 0.282 mm a pixel: 8 pixels, half of it
    coretest::ExpectGoldenIn("graphics/devices/windows/tests/data", "markers.txt", all);
}

TEST_F(WinDrvTest, DrawingModes) {
    OpenSquare();
    struct Case {
        const char* what;
        std::vector<std::vector<std::int32_t>> setup;   // commands: opcode, sub, value, operands
        std::string colour;
    };
    // The rows build on each other, because nothing resets the modes between them. Background mode
    // outlasts the picture start in its own row, and the table does not switch it off before the
    // forced colour is set, yet the forced colour is what gets drawn. The last row switches both
    // off before an ordinary select works again.
    const Case cases[] = {
        {"normal", {{11, 0, 0, 2}}, "ff0000"},
        {"background mode ignores the select", {{13, 3, 1}, {10, 1, 0}, {11, 0, 0, 2}}, "000000"},
        {"forced colour", {{13, 4, 1, 3}, {10, 1, 0}, {11, 0, 0, 2}}, "00ff00"},
        {"forced colour off", {{13, 4, 0}, {13, 3, 0}, {10, 1, 0}, {11, 0, 0, 4}}, "0000ff"},
    };
    for (const Case& k : cases) {
        // The first three numbers are opcode, sub-type and value; whatever follows becomes
        // operands.
        for (const auto& c : k.setup) {
            std::vector<Operand> operands;
            for (std::size_t i = 3; i < c.size(); ++i) operands.emplace_back(c[i]);
            h.Command(c[0], c[1], c[2], operands);
        }
        h.Move(0.1f, 0.1f);
        h.Draw(0.2f, 0.2f);
        h.Flush();
        EXPECT_NE(Last().find("colour=" + k.colour), std::string::npos) << k.what << ": " << Last();
    }
}

// Unlike a stroke, which is split after 200 points, an area must stay one polygon, since separate
// pieces would fill different shapes. The points are gathered until fill style 0 closes the area.
TEST_F(WinDrvTest, AreasGrowPast200PointsAndFillInTheCurrentColour) {
    OpenSquare();
    h.Command(11, 0, 0, {2});
    h.Command(8, 11, 1);
    h.Point(1, 0.5f, 0.5f);
    for (int i = 1; i <= 500; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 500.0f;
        h.Draw(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a));
    }
    h.Command(8, 11, 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Last().substr(0, 36), "polygon fill=ff0000 outline=ff0000 (");
    // The 500 draws count, but the starting point at the centre does not. The pattern fill below
    // shows the same: its move to (0.1, 0.1) is not among the two recorded points.
    EXPECT_EQ(Points(Last()), 500);
    EXPECT_EQ(win::DcRaster(SlotN(1).back_dc)->At(250, 249), 0xff0000u);
    // A pattern fill is outlined in colour 0; fill style 2 gathers no area.
    h.Command(8, 11, 130);
    h.Move(0.1f, 0.1f);
    h.Draw(0.2f, 0.1f);
    h.Draw(0.2f, 0.2f);
    h.Command(8, 11, 0);
    EXPECT_EQ(Last(), "polygon fill=ff0000 outline=000000 (100,449) (100,399)");
    h.Command(8, 11, 2);
    EXPECT_EQ(Drv().fill, 0);
}

TEST_F(WinDrvTest, PixelRowsAndColourDefinitions) {
    OpenSquare();
    std::vector<std::int32_t> row = {0, 10, 20};   // the command word follows
    // A command word is opcode + 16 * sub-type + 256 * value, here opcode 11 with sub-type 6. The
    // next two words are the position in pixels, counted upwards, so y 20 becomes row 499 - 20 =
    // 479.
    row[0] = 11 + 16 * 6;
    for (int i = 0; i < 450; ++i) row.push_back(i % 3 == 0 ? 2 : i % 3 == 1 ? 300 : 7);
    h.Execute(row);
    const auto lines = Lines();
    // The 450 pixels go out in pieces of at most 200. Each starts where the last one ended, at x
    // 10, 210 and 410, and the final one holds the 50 left over.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 23), "bitmap (10,479) 200x1 f");
    EXPECT_EQ(lines[1].substr(0, 24), "bitmap (210,479) 200x1 f");
    EXPECT_EQ(lines[2].substr(0, 23), "bitmap (410,479) 50x1 f");
    // The prefix "bitmap (10,479) 200x1 " is 22 characters long, and three colours of six digits
    // with a blank after each make 21. Index 300 is drawn as colour 1, white.
    EXPECT_EQ(lines[0].substr(22, 21), "ff0000 ffffff ffff00 ");   // above the maximum index: 1
    // Colours 20 and 21 defined; a negative first index and one above the maximum are ignored.
    h.Command(11, 1, 0, {20, 1, 2, 3, 4, 5, 6});
    h.Command(11, 1, 0, {-1, 9, 9, 9});
    h.Command(11, 1, 0, {256, 9, 9, 9});
    EXPECT_EQ(Colour(20), 0x010203);
    EXPECT_EQ(Colour(21), 0x040506);
    EXPECT_EQ(Colour(0), 0x000000);
    EXPECT_EQ(Colour(256), 0x000000);
    // In a drawing mode a pixel row is a line in the background colour.
    h.Command(13, 3, 1);
    h.Execute({11 + 16 * 6, 10, 20, 4, 4, 4});
    // The three pixels from x 10 become a line from 10 to 12. Their own index, 4, is not used.
    EXPECT_EQ(Last(), "polyline solid width=1 colour=000000 (10,479) (12,479)");
}

// Value 0 clears the windows and keeps them open for the next page, and value 255 closes them.
// Both act on all open windows, not just the current one.
TEST_F(WinDrvTest, PageEndsClearOrForgetEveryWindow) {
    OpenSquare();
    h.Command(2, 0, 2, {1, 0});
    h.Move(0.1f, 0.1f);
    h.Draw(0.2f, 0.2f);
    h.Command(8, 4, 0);   // flushed, then cleared: a fresh recording
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Drv().windows[1].unprepared);
    EXPECT_TRUE(Drv().windows[2].unprepared);
    // The handles are kept here because the closing command below ends the driver's own record of
    // these windows.
    const win::Handle one = SlotN(1).handle, two = SlotN(2).handle;
    h.Command(8, 4, 255);
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(Drv().windows[static_cast<std::size_t>(n)].mode, 0) << n;
    EXPECT_FALSE(win::IsWindow(one));
    EXPECT_FALSE(win::IsWindow(two));
    // With the keep-window word window 1 stays on the screen, forgotten by the driver.
    WinDriverResetForTests();
    std::vector<std::int32_t> keep = kSquare;
    keep[12] = 1;
    ASSERT_EQ(OpenWith(keep), 0);
    const win::Handle kept = SlotN(1).handle;
    h.Command(8, 4, 255);
    EXPECT_TRUE(win::IsWindow(kept));
    EXPECT_EQ(Drv().windows[1].mode, 0);
}

TEST_F(WinDrvTest, TextIsAnchoredOnceAndContinues) {
    OpenSquare();
    h.Command(4, 7, 0, {1.0f, 1.0f});
    h.Text(0.2f, 0.5f, 0.2f, 0.54f, 0.4f, 0.5f, "AB");
    const std::string first = Last();
    EXPECT_EQ(first.substr(0, 5), "text ");
    EXPECT_NE(first.find("\"AB\""), std::string::npos);
    EXPECT_EQ(Drv().pen_up, 1);
    auto x_of = [](const std::string& line) { return std::stoi(line.substr(line.find('(') + 1)); };
    const float after = Drv().cont_x;
    // The first text is anchored at 0.2, which is pixel 100, so the continuation point has to lie
    // to the right of that.
    EXPECT_GT(after, 100.0f);
    // The next text without a move continues where the last one ended.
    h.Point(9, 0.4f, 0.54f);
    h.Point(5, 0.6f, 0.5f);
    // Text is opcode 7 with sub-type 1 and the character count in the value field. Characters are
    // packed two to a word, the first in the high byte.
    h.Execute({7 + 16 + 256 * 1, 'C' << 8});
    const std::string second = Last();
    EXPECT_NE(second.find("\"C\""), std::string::npos);
    // cont_x is kept as a real and only cut to a whole pixel when drawn, which keeps rounding
    // errors from adding up over several texts.
    EXPECT_EQ(x_of(second), static_cast<int>(after));
    EXPECT_GT(x_of(second), x_of(first));
    // National set 5 replaces "#" by the pound sign; a count above the words present is cut.
    h.Command(8, 12, 5);
    h.Move(0.2f, 0.3f);
    // The count says 9 but one word holds only two characters, so exactly "#" and "x" are taken.
    // Trusting the count would read past the end of the command.
    h.Execute({7 + 16 + 256 * 9, ('#' << 8) | 'x'});
    const std::string pound = Last();
    EXPECT_EQ(pound.substr(pound.size() - 4), std::string("\"") + static_cast<char>(163) + "x\"");
    // Right-aligned text ends at its anchor: shifted by its length, pen up after it.
    h.Command(4, 4, 0, {-1.0f, 0.0f});
    h.Text(0.5f, 0.2f, 0.5f, 0.24f, 0.7f, 0.2f, "R");
    EXPECT_EQ(Drv().pen_up, 2);
    EXPECT_NE(Last().find("\"R\""), std::string::npos);
}

TEST_F(WinDrvTest, TextWidthIsMeasuredNotDrawn) {
    OpenSquare();
    const std::size_t before = Lines().size();
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    // The count can arrive in two ways: as a negative status, or in buffer word 0 when the status
    // is zero. In both, the characters follow from word 1, one to a word.
    for (int form = 0; form < 2; ++form) {
        const char text[] = "WIDTH";
        b[0] = 5;
        for (int i = 0; i < 5; ++i) b[1 + i] = text[i];
        // Parameters 1 and 2 hold the direction vector and 3 and 4 the height vector. The answer
        // overwrites the first two, so they must be filled again for each form.
        c.param[1] = VxRealWord(0.2f);
        c.param[2] = VxRealWord(0.0f);
        c.param[3] = VxRealWord(0.0f);
        c.param[4] = VxRealWord(0.04f);
        c.driver_status = form == 0 ? -5 : 0;   // minus the count, or the count in word 0
        h.Control(5 * 256 + 10);
        EXPECT_GT(VxWordReal(c.param[1]), 0.02f) << form;
        EXPECT_LT(VxWordReal(c.param[1]), 0.3f) << form;
        EXPECT_EQ(c.param[2], 0) << form;
    }
    // A positive status: nothing answered.
    c.param[1] = 77;
    // With a positive status the request is left alone, so the marker value 77 must survive.
    c.driver_status = 5;
    h.Control(5 * 256 + 10);
    EXPECT_EQ(c.param[1], 77);
    EXPECT_EQ(Lines().size(), before);
}

TEST_F(WinDrvTest, BadInputIsIgnoredOrCut) {
    OpenSquare();
    // Commands shorter than their operands: nothing read, nothing changed.
    const std::vector<std::int32_t> shorts[] = {
        {5 + 16 * 3, VxRealWord(0.3f)}, {11, 5}, {2, 3}, {2 + 16 * 7 + 256 * 1, 1, 1}, {4 + 16 * 10, 0, 0, 0},
        {11 + 16 * 1}, {11 + 16 * 6, 1},
    };
    for (const auto& words : shorts) h.ExecuteDeclared(words, 1);
    // The colour operand 3 is in the vector, but the command is declared one word long. The colour
    // has to stay 1, so the declared length decides what is read, not what lies behind it.
    h.ExecuteDeclared({11 + 16 * 0, 3}, 1);
    EXPECT_EQ(Drv().colour, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(h.Status(), 0);
    // Index above the maximum: 1; negative marker and font: 0.
    h.Command(11, 0, 0, {999});
    EXPECT_EQ(Drv().colour, 1);
    h.Command(8, 13, -4);
    EXPECT_EQ(Drv().font, 0);
    h.Command(8, 13, 16);
    EXPECT_EQ(Drv().font, 0);
    h.Command(4, 6, 0, {0.0f});
    h.Move(0.5f, 0.5f);
    // The word is 8 - 768 = -760. Its low four bits are still 8 and the sub-type bits 0, but the
    // value comes out as -3 only if the division by 256 rounds down. Marker -3 is then drawn as
    // marker 0, so both recorded lines must match.
    h.Execute({8 + 256 * -3});
    h.Command(8, 0, 0);
    const auto markers = Lines();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], markers[1]);
    // A creation mode outside 1 to 4 opens a top-level window.
    h.Command(2, 0, 5, {7, 0});
    EXPECT_EQ(Drv().windows[5].mode, 1);
    EXPECT_EQ(win::Parent(SlotN(5).handle), 0u);
    // The presence inquiry changes nothing.
    const auto colour = Drv().colour;
    h.PresenceInquiry();
    EXPECT_EQ(Drv().colour, colour);
    EXPECT_TRUE(h.Problems().empty());
}

TEST_F(WinDrvTest, ACommandStreamGivesTheGoldenRecording) {
    std::vector<std::int32_t> words = kSquare;
    // Only the options are set here, since the replay does the opening. They must come first,
    // because window 1 takes its geometry from them when it is created.
    DEVOPT(words.data(), 16, nullptr, 0, nullptr, 0);
    h.Replay((fs::path(QUILLANE_SOURCE_DIR) / "graphics/devices/windows/tests/data/picture.stream").string(), 0);
    EXPECT_TRUE(h.Problems().empty());
    EXPECT_EQ(h.Status(), 0);
    coretest::ExpectGoldenIn("graphics/devices/windows/tests/data", "picture.txt", coretest::Join(Lines()));
    // A few pixels of the back buffer: the frame, the red side, the filled area.
    const win::Raster& back = *win::DcRaster(SlotN(1).back_dc);
    // Stream heights count upwards and raster rows downwards, so height 50 is read at row 449.
    EXPECT_EQ(back.At(250, 499 - 50), 0xffffffu);
    EXPECT_EQ(back.At(50, 250), 0xff0000u);
    EXPECT_EQ(back.At(380, 499 - 330), 0xc86432u);
}

// The first inquiry expects -1, so it depends on the core reset in SetUp: an installation left
// over from another test in the same process would already answer 1.
TEST_F(WinDrvTest, InstalledAsDriver57ForDeviceCode72) {
    std::int32_t answer = 0;
    INQDRV(kWinDeviceCode, answer);
    EXPECT_EQ(answer, -1);
    WsInstallScreenDriver();
    INQDRV(kWinDeviceCode, answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(VxDriverNumber(kWinDeviceCode), kWinDriverNumber);
}

TEST_F(WinDrvTest, TheCoreDrawsThroughTheDriverIntoASnapshot) {
    // The process number keeps test runs going on at the same time out of each other's folder,
    // which matters because the number of files in it is checked below.
    const fs::path folder = fs::temp_directory_path() / ("windrv_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv(kWsSnapshotEnvironment, folder.c_str(), 1);
    EXPECT_TRUE(WsScreenDriverWanted());
    WsInstallScreenDriver();
    // The display manager's option words: geometry in percent, back buffer and recording, a
    // palette of 16, embedded (without a parent window: top-level).
    std::vector<std::int32_t> words = {0, 0, 5, 45, 5, 35, 0, 1, 0, 15, 0, 0, 0, 0, 0, 1};
    DEVOPT(words.data(), 16, nullptr, 0, nullptr, 0);
    NITDEV(kWinDeviceCode);
    ASSERT_NE(SlotN(1).handle, 0u);
    EXPECT_EQ(win::Text(SlotN(1).handle), "VOXA-F 01");
    BGNPIC(1);
    WINDW(0.0f, 1.0f, 0.0f, 1.0f);
    COTIND(2);
    // The last argument of LINE is 0 to move and 1 to draw, so these five calls make one closed
    // frame.
    LINE(0.05f, 0.05f, 0);
    LINE(0.95f, 0.05f, 1);
    LINE(0.95f, 0.95f, 1);
    LINE(0.05f, 0.95f, 1);
    LINE(0.05f, 0.05f, 1);
    COTIND(4);
    LINE(0.1f, 0.2f, 0);
    for (int i = 1; i <= 30; ++i) LINE(0.1f + 0.025f * static_cast<float>(i), 0.2f + 0.1f * static_cast<float>(i % 2), 1);
    COTIND(3);
    const float px[4] = {0.2f, 0.6f, 0.6f, 0.2f}, py[4] = {0.4f, 0.4f, 0.7f, 0.7f};
    POLY(px, py, 4, 1);
    COTIND(1);
    LINE(0.2f, 0.8f, 0);
    CSIZES(0.03f, 0.05f);
    CHARC("VOXA");
    ENDPIC();
    // Copies the raster rather than pointing to it, because the window and its back buffer do not
    // have to outlive the release of the device below.
    const win::Raster back = *win::DcRaster(SlotN(1).back_dc);
    CLRDEV(kWinDeviceCode, 0);
    RLSDEV(kWinDeviceCode);
    // The variable belongs to the whole process, so it is removed before later tests can pick it
    // up.
    unsetenv(kWsSnapshotEnvironment);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "win01-0001.png");
    // pngcheck is an extra check, made only where the shell finds the program.
    if (std::system("command -v pngcheck >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("pngcheck '" + files[0].string() + "' >/dev/null").c_str()), 0);
    }
    int w = 0, hgt = 0;
    const std::vector<std::uint32_t> read = ReadPngPixels(files[0].string(), w, hgt);
    // The folder goes before the skip and the assertions that follow, so it is removed whichever
    // way they turn out.
    fs::remove_all(folder);
    if (read.empty()) GTEST_SKIP() << "no PNG reader installed";
    ASSERT_EQ(w, back.width);
    ASSERT_EQ(hgt, back.height);
    EXPECT_EQ(read, back.pixels);
    // Equal pixels alone would also hold for two blank pictures. The lower bounds show that the
    // frame, the filled area, the zigzag and the text each left their colour.
    int red = 0, green = 0, blue = 0, white = 0;
    for (std::uint32_t p : read) {
        red += p == 0xff0000u;
        green += p == 0x00ff00u;
        blue += p == 0x0000ffu;
        white += p == 0xffffffu;
    }
    EXPECT_GT(red, 400);
    EXPECT_GT(green, 10000);
    EXPECT_GT(blue, 100);
    EXPECT_GT(white, 10);
}

}  // namespace
}  // namespace quillane
