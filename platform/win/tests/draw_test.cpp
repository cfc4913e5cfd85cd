// Lines, polygons, pixel rows, focus rectangles and graphics text on device contexts, checked
// pixel by pixel on memory rasters; one PNG read back by pngcheck and ImageMagick.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "platform/win/draw.h"
#include "platform/win/raster.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

constexpr std::uint32_t kWhite = 0xffffff, kBlack = 0, kRed = 0xff0000;

class DrawTest : public WinTest {
protected:
    // A memory context over a fresh white raster of W by H.
    DcId Canvas(int w, int h) {
        dc_ = CreateMemoryDc();
        SelectBitmap(dc_, CreateBitmap(w, h, kWhite));
        return dc_;
    }
    const Raster& R() const { return *DcRaster(dc_); }
    // The pixels not white, as (x, y).
    std::set<std::pair<int, int>> Ink() const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < R().height; ++y)
            for (int x = 0; x < R().width; ++x)
                if (R().At(x, y) != kWhite) s.insert({x, y});
        return s;
    }
    DcId dc_ = 0;
};

std::string Picture(const Raster& r) {
    std::string s;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) s += r.At(x, y) == kWhite ? '.' : '#';
        s += '\n';
    }
    return s;
}

TEST_F(DrawTest, LinesMatchTheExpectedRasters) {
    std::ifstream in(std::string(QUILLANE_SOURCE_DIR) + "/platform/win/tests/data/lines.txt");
    ASSERT_TRUE(in) << "tests/data/lines.txt";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) != 0) continue;
        std::istringstream head(line.substr(5));
        std::string name, point;
        int width = 0;
        head >> name >> width;
        std::vector<Point> pts;
        while (head >> point) pts.push_back({std::stoi(point), std::stoi(point.substr(point.find(',') + 1))});
        std::string expected;
        for (int y = 0; y < 13 && std::getline(in, line); ++y) expected += line + '\n';
        for (DrawMode mode : {DrawMode::kNormal, DrawMode::kInvert}) {   // inverting white gives black: the same pixels
            ResetForTests();
            DcId dc = Canvas(13, 13);
            SetPen(dc, {PenStyle::kSolid, width, kBlack});
            SetDrawMode(dc, mode);
            ASSERT_TRUE(Polyline(dc, pts));
            EXPECT_EQ(Picture(R()), expected) << name << (mode == DrawMode::kInvert ? " (inverting)" : "");
            EXPECT_EQ(CurrentPosition(dc), pts.back()) << name;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 21);
}

TEST_F(DrawTest, DashPatternsRunAlongTheWholePolyline) {
    struct Case {
        PenStyle style;
        std::vector<int> runs;   // on, off, on, ... along the first 48 pixels
    };
    const std::vector<Case> cases = {
        {PenStyle::kDot, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {PenStyle::kDash, {18, 6, 18, 6}},
        {PenStyle::kDashDot, {9, 6, 3, 6, 9, 6, 3, 6}},
        {PenStyle::kSolid, {48}},
    };
    // one straight line, and the same pixels as a polyline broken at points that fall inside runs
    const std::vector<std::vector<Point>> paths = {{{0, 0}, {48, 0}}, {{0, 0}, {7, 0}, {7, 0}, {20, 0}, {48, 0}}};
    for (const Case& c : cases)
        for (const auto& path : paths) {
            Canvas(60, 1);
            SetPen(dc_, {c.style, 1, kBlack});
            Polyline(dc_, path);
            std::vector<int> runs;
            for (int x = 0; x < 48; ++x) {
                bool on = R().At(x, 0) == kBlack;
                if (runs.size() % 2 == (on ? 0u : 1u)) runs.push_back(0);
                ++runs.back();
            }
            EXPECT_EQ(runs, c.runs) << static_cast<int>(c.style) << " in " << path.size() << " points";
            EXPECT_EQ(R().At(48, 0), kWhite);   // the end point is left out
        }
    // round a corner: the pattern goes on along the second segment
    Canvas(20, 20);
    SetPen(dc_, {PenStyle::kDash, 1, kBlack});
    const Point corner[] = {{0, 0}, {10, 0}, {10, 19}};
    Polyline(dc_, corner);
    std::string along;
    for (int x = 0; x < 10; ++x) along += R().At(x, 0) == kBlack ? '#' : '.';
    for (int y = 0; y < 19; ++y) along += R().At(10, y) == kBlack ? '#' : '.';
    EXPECT_EQ(along, "##################......#####");
    // a wide pen is solid whatever its style
    Canvas(30, 5);
    SetPen(dc_, {PenStyle::kDot, 3, kBlack});
    const Point wide[] = {{2, 2}, {27, 2}};
    Polyline(dc_, wide);
    for (int x = 1; x <= 28; ++x) EXPECT_EQ(R().At(x, 2), kBlack) << x;
}

TEST_F(DrawTest, InvertingTwiceRestoresTheRaster) {
    Canvas(40, 30);
    SetBrush(dc_, {true, 0x336699});
    const Point band[] = {{0, 0}, {39, 0}, {20, 29}};
    Polygon(dc_, band);   // something that is not white underneath
    const std::vector<std::uint32_t> before = R().pixels;
    const std::vector<Point> path = {{3, 4}, {30, 4}, {30, 20}, {3, 4}, {35, 25}, {35, 25}, {10, 28}};
    for (int width : {1, 4}) {
        SetPen(dc_, {PenStyle::kSolid, width, kRed});
        SetDrawMode(dc_, DrawMode::kInvert);
        Polyline(dc_, path);
        EXPECT_NE(R().pixels, before) << width;
        Polyline(dc_, path);
        EXPECT_EQ(R().pixels, before) << width;
    }
    // the focus rectangle: every other outline pixel; corners in either order
    for (Rect rect : {Rect{2, 3, 17, 11}, Rect{17, 11, 2, 3}, Rect{5, 5, 6, 9}, Rect{-10, -10, 100, 100}}) {
        ASSERT_TRUE(FocusRect(dc_, rect));
        int changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) changed += R().pixels[i] != before[i];
        if (rect.left == 2 || rect.left == 17) {
            EXPECT_EQ(changed, 21);   // of the 42 outline pixels, those with x + y even
            EXPECT_EQ(R().At(2, 3), before[3 * 40 + 2]);          // x + y odd: kept
            EXPECT_EQ(R().At(3, 3), ~before[3 * 40 + 3] & kWhite);   // even: inverted
        } else if (rect.left == 5) {
            EXPECT_EQ(changed, 2);   // one column of 4: (5,5) and (5,7)
        } else {
            EXPECT_EQ(changed, 0);   // wholly outside
        }
        FocusRect(dc_, rect);
        EXPECT_EQ(R().pixels, before);
    }
    EXPECT_TRUE(FocusRect(dc_, {4, 4, 4, 20}));   // empty: nothing
    EXPECT_EQ(R().pixels, before);
}

TEST_F(DrawTest, PolygonsFillAlternateAndLeaveRightAndBottomOut) {
    Canvas(12, 12);
    SetPen(dc_, {PenStyle::kNull, 1, kBlack});
    SetBrush(dc_, {true, kRed});
    const Point square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    ASSERT_TRUE(Polygon(dc_, square));
    std::set<std::pair<int, int>> want;
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) want.insert({x, y});
    EXPECT_EQ(Ink(), want);
    // with the pen, the closed outline is added: the whole 5 by 5 border in black
    SetPen(dc_, {PenStyle::kSolid, 1, kBlack});
    Polygon(dc_, square);
    for (int i = 2; i <= 6; ++i)
        for (Point p : {Point{i, 2}, Point{i, 6}, Point{2, i}, Point{6, i}}) EXPECT_EQ(R().At(p.x, p.y), kBlack);
    EXPECT_EQ(R().At(3, 3), kRed);
    // no brush: the outline alone
    Canvas(12, 12);
    SetBrush(dc_, {false, kRed});
    Polygon(dc_, square);
    EXPECT_EQ(Ink().size(), 16u);
    EXPECT_EQ(R().At(4, 4), kWhite);

    // the five-pointed star as one polygon: points filled, the centre pentagon not
    Canvas(101, 101);
    SetPen(dc_, {PenStyle::kNull, 1, kBlack});
    SetBrush(dc_, {true, kRed});
    const Point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    Polygon(dc_, star);
    EXPECT_EQ(R().At(50, 50), kWhite);   // the centre
    EXPECT_EQ(R().At(50, 10), kRed);     // the top point
    EXPECT_EQ(R().At(10, 37), kRed);     // the left point
    EXPECT_EQ(R().At(75, 80), kRed);     // the lower right point
    EXPECT_EQ(R().At(50, 95), kWhite);   // between the lower points
    // inverting fill twice restores
    const std::vector<std::uint32_t> before = R().pixels;
    SetDrawMode(dc_, DrawMode::kInvert);
    Polygon(dc_, star);
    EXPECT_EQ(R().At(50, 10), ~kRed & kWhite);
    Polygon(dc_, star);
    EXPECT_EQ(R().pixels, before);
}

TEST_F(DrawTest, HugeCoordinatesAreClippedWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    std::set<std::pair<int, int>> row5, rows456;
    for (int x = 0; x < 64; ++x) {
        row5.insert({x, 5});
        for (int y = 4; y <= 6; ++y) rows456.insert({x, y});
    }
    const Point across[] = {{kMin, 0}, {kMax, 10}};
    for (int width : {1, 3}) {
        Canvas(64, 16);
        SetPen(dc_, {PenStyle::kSolid, width, kBlack});
        Polyline(dc_, across);
        EXPECT_EQ(Ink(), width == 1 ? row5 : rows456) << width;
    }
    // corners far outside in every direction: lines miss or cross, a polygon covers everything
    Canvas(64, 16);
    const Point far[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}, {kMin, kMin}, {kMax, kMax}};
    Polyline(dc_, far);
    EXPECT_EQ(Ink().size(), 16u);   // only the diagonal crosses the raster, one pixel a row
    SetBrush(dc_, {true, kRed});
    Polygon(dc_, std::span(far, 4));
    EXPECT_EQ(Ink().size(), 64u * 16u);
    const Point dot[] = {{kMax, kMax}, {kMax, kMax}};
    SetPen(dc_, {PenStyle::kSolid, 5000, kBlack});
    EXPECT_TRUE(Polyline(dc_, dot));
    // rows, focus rectangles and text at the ends of the range
    Canvas(64, 16);
    const std::uint32_t row[] = {kRed, kRed, kRed};
    EXPECT_TRUE(PixelRow(dc_, {kMax - 1, 0}, row));
    EXPECT_TRUE(PixelRow(dc_, {0, kMax - 1}, row, true));
    EXPECT_TRUE(FocusRect(dc_, {kMin, kMin, kMax, kMax}));
    SetGraphicsFont(dc_, {"Arial", 2048, 450});
    EXPECT_TRUE(TextAt(dc_, {kMax, kMin}, "Wide"));
    EXPECT_TRUE(TextAt(dc_, {kMin, kMax}, "Wide"));
    EXPECT_TRUE(Ink().empty());
}

// The rule for width 1 from draw.h, pixel by pixel: step i of N = |major d| lies at major + i and
// minor + floor((2 i |minor d| + N) / (2 N)); only the steps inside the raster are visited.
std::set<std::pair<int, int>> ThinReference(Point p, Point q, int w, int h) {
    using i128 = __int128;
    std::set<std::pair<int, int>> s;
    const i128 dx = static_cast<i128>(q.x) - p.x, dy = static_cast<i128>(q.y) - p.y;
    const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const i128 a0 = x_major ? p.x : p.y, b0 = x_major ? p.y : p.x, da = x_major ? dx : dy, db = x_major ? dy : dx;
    const i128 n = da < 0 ? -da : da, m = db < 0 ? -db : db, lim_a = x_major ? w : h, lim_b = x_major ? h : w;
    const int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    for (i128 a = 0; a < lim_a; ++a) {
        const i128 i = sa > 0 ? a - a0 : a0 - a;
        if (i < 0 || i >= n) continue;
        const i128 b = b0 + sb * ((2 * i * m + n) / (2 * n));
        if (b < 0 || b >= lim_b) continue;
        s.insert(x_major ? std::pair{static_cast<int>(a), static_cast<int>(b)}
                         : std::pair{static_cast<int>(b), static_cast<int>(a)});
    }
    return s;
}

TEST_F(DrawTest, ThinSegmentsOfEveryScaleFollowThePixelRule) {
    // ends from a few pixels around the raster out to the whole 32-bit range, so that the short
    // and the long arithmetic of the pixel loop are both taken
    std::mt19937 random(7);
    const std::int64_t scales[] = {8, 40, 1000, 100'000, 3'000'000, 200'000'000, 2'147'483'647};
    constexpr int kW = 37, kH = 23;
    // and lines of slope 1/2 and 1/4 too long for the short arithmetic, whose pixels fall on ties
    const Point ties[][2] = {{{INT32_MIN + 2, -(1 << 30) + 11}, {INT32_MAX - 1, (1 << 30) + 9}},
                             {{-(1 << 30) + 11, INT32_MIN + 2}, {(1 << 30) + 9, INT32_MAX - 1}},
                             {{INT32_MAX - 1, (1 << 30) + 9}, {INT32_MIN + 2, -(1 << 30) + 11}},
                             {{INT32_MIN + 4, -(1 << 29) + 5}, {INT32_MAX - 3, (1 << 29) + 3}}};
    int drawn = 0;
    for (int round = 0; round < 3000; ++round) {
        Point pq[2];
        if (round < static_cast<int>(std::size(ties))) std::copy(ties[round], ties[round] + 2, pq);
        else for (Point& e : pq) {
            const std::int64_t s = scales[random() % std::size(scales)];
            std::uniform_int_distribution<std::int64_t> d(-s, s);
            e = {static_cast<int>(std::clamp<std::int64_t>(kW / 2 + d(random), INT32_MIN, INT32_MAX)),
                 static_cast<int>(std::clamp<std::int64_t>(kH / 2 + d(random), INT32_MIN, INT32_MAX))};
        }
        if (pq[0] == pq[1]) continue;   // a dot, not a segment
        Canvas(kW, kH);
        SetPen(dc_, {PenStyle::kSolid, 1, kBlack});
        Polyline(dc_, pq);
        const auto expected = ThinReference(pq[0], pq[1], kW, kH);
        ASSERT_EQ(Ink(), expected) << pq[0].x << "," << pq[0].y << " " << pq[1].x << "," << pq[1].y;
        drawn += !expected.empty();
    }
    EXPECT_GT(drawn, 1000);
}

TEST_F(DrawTest, BadAndEmptyInputDrawsNothing) {
    Canvas(10, 10);
    const Point one[] = {{3, 3}};
    const Point two[] = {{1, 1}, {8, 8}};
    EXPECT_TRUE(Polyline(dc_, std::span<const Point>()));
    EXPECT_TRUE(Polyline(dc_, one));
    EXPECT_EQ(CurrentPosition(dc_), (Point{3, 3}));
    EXPECT_TRUE(Polygon(dc_, two));
    EXPECT_TRUE(TextAt(dc_, {2, 2}, ""));
    EXPECT_TRUE(PixelRow(dc_, {2, 2}, {}));
    SetPen(dc_, {PenStyle::kNull, 1, kBlack});   // a null pen only moves the position
    EXPECT_TRUE(Polyline(dc_, two));
    EXPECT_EQ(CurrentPosition(dc_), (Point{8, 8}));
    EXPECT_TRUE(Ink().empty());
    // a bad device context
    EXPECT_FALSE(Polyline(dc_ + 100, two));
    EXPECT_FALSE(Polygon(dc_ + 100, two));
    EXPECT_FALSE(LineTo(dc_ + 100, {1, 1}));
    EXPECT_FALSE(FocusRect(dc_ + 100, {0, 0, 1, 1}));
    EXPECT_FALSE(TextAt(dc_ + 100, {0, 0}, "x"));
    EXPECT_EQ(SetPen(dc_ + 100, {}), Pen{});
}

TEST_F(DrawTest, MoveToLineToAndPixelRowsOnAWindow) {
    Handle win = Top("pic", {0, 0, 40 + 8, 20 + 28}, kCaption | kVisible);   // client 40 by 20
    DcId dc = GetDc(win);
    TakeRasterChanged(win);
    EXPECT_EQ(MoveTo(dc, {1, 1}), (Point{0, 0}));
    ASSERT_TRUE(LineTo(dc, {5, 1}));
    LineTo(dc, {5, 4});
    EXPECT_TRUE(TakeRasterChanged(win));
    const Raster& r = *WindowRaster(win);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(r.At(x, 1), kBlack) << x;
    EXPECT_NE(r.At(5, 4), kBlack);   // the last end point is left out
    const std::vector<std::uint32_t> row = {0x010203, 0x040506, 0xff0a0b0c};
    PixelRow(dc, {38, 10}, row);          // the third is clipped
    PixelRow(dc, {0, 18}, row, true);     // downwards, the third is clipped
    SetDrawMode(dc, DrawMode::kInvert);   // pixel rows ignore the mode
    PixelRow(dc, {10, 10}, row);
    EXPECT_EQ(r.At(38, 10), 0x010203u);
    EXPECT_EQ(r.At(39, 10), 0x040506u);
    EXPECT_EQ(r.At(0, 19), 0x040506u);
    EXPECT_EQ(r.At(12, 10), 0x0a0b0cu);   // the top byte is not a colour
    ReleaseDc(dc);
}

// Ink of TEXT drawn in FONT at (ox, oy) on a fresh raster, and its measured extent.
struct Sample {
    std::set<std::pair<int, int>> ink;
    Size extent;
    GraphicsMetrics metrics;
};

class TextTest : public DrawTest {
protected:
    Sample Draw(const GraphicsFont& font, std::string_view text, int ox = 60, int oy = 60) {
        Canvas(160, 120);
        SetGraphicsFont(dc_, font);
        SetTextColour(dc_, kRed);
        Sample s;
        s.extent = GraphicsTextExtent(dc_, text);
        s.metrics = GetGraphicsMetrics(dc_);
        EXPECT_TRUE(TextAt(dc_, {ox, oy}, text));
        s.ink = Ink();
        for (const auto& [x, y] : s.ink) EXPECT_EQ(R().At(x, y), kRed);   // no smoothing
        return s;
    }
    static bool Installed() {
        return std::filesystem::exists("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    }
};

TEST_F(TextTest, InkLiesInsideTheExtentAndTurnsAboutTheOrigin) {
    if (!Installed()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    for (const char* face : {"Courier New", "Arial", "Times New Roman"}) {
        SCOPED_TRACE(face);
        Sample s = Draw({face, 30, 0, false, false}, "H");
        EXPECT_EQ(s.metrics.ascent + s.metrics.descent, 30);
        EXPECT_EQ(s.extent.cy, 30);
        EXPECT_GT(s.extent.cx, 10);
        ASSERT_FALSE(s.ink.empty());
        for (const auto& [x, y] : s.ink) {
            EXPECT_TRUE(x >= 60 && x < 60 + s.extent.cx && y >= 60 && y < 60 + s.metrics.ascent) << x << "," << y;
        }
        // a quarter turn: the ink lies above and to the right of the origin
        Sample up = Draw({face, 30, 900, false, false}, "H");
        ASSERT_EQ(up.ink.size(), s.ink.size());   // the same glyph, turned exactly
        for (const auto& [x, y] : up.ink) EXPECT_TRUE(x >= 60 && y < 60) << x << "," << y;
        // italic differs from upright, the name's "Italic" is the flag
        Sample italic = Draw({face, 30, 0, true, false}, "H");
        EXPECT_NE(italic.ink, s.ink);
        EXPECT_EQ(Draw({std::string(face) + " Italic", 30, 0, false, false}, "H").ink, italic.ink);
        EXPECT_EQ(Draw({std::string(face) + " bold", 30, 0, false, false}, "H").ink,
                  Draw({face, 30, 0, false, true}, "H").ink);
    }
    // Courier New is monospaced; Latin-1 198 draws a glyph of its own
    Sample mono_i = Draw({"Courier New", 30}, "iiii");
    EXPECT_EQ(mono_i.extent.cx, Draw({"Courier New", 30}, "MMMM").extent.cx);
    Sample ae = Draw({"Arial", 30}, "\xc6");
    EXPECT_FALSE(ae.ink.empty());
    EXPECT_NE(ae.ink, Draw({"Arial", 30}, "A").ink);
    EXPECT_GT(ae.extent.cx, Draw({"Arial", 30}, "A").extent.cx);   // the AE ligature is wider
    // an unknown face is Liberation Sans
    EXPECT_EQ(Draw({"Nonesuch", 30}, "Hg").ink, Draw({"Arial", 30}, "Hg").ink);
}

TEST_F(TextTest, MissingFontFilesFallBackThenMeasureWithoutDrawing) {
    if (!Installed()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    // no Liberation: DejaVu Sans draws
    SetGraphicsFontFolders("/no/such/folder", "");
    EXPECT_FALSE(Draw({"Times New Roman", 30}, "H").ink.empty());
    // no font at all: one warning line, 0.6 of the height a character, nothing drawn
    SetGraphicsFontFolders("/no/such/folder", "/no/such/folder");
    testing::internal::CaptureStderr();
    Sample s = Draw({"Arial", 25}, "abc");
    Sample t = Draw({"Courier New", 30}, "ab");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(s.ink.empty());
    EXPECT_EQ(s.extent, (Size{45, 25}));
    EXPECT_EQ(t.extent, (Size{36, 30}));
    EXPECT_EQ(s.metrics.ascent + s.metrics.descent, 25);
}

TEST_F(DrawTest, PngIsReadBackByPngcheckAndImageMagick) {
    Canvas(64, 48);
    SetBrush(dc_, {true, 0x2040c0});
    const Point star[] = {{32, 2}, {50, 45}, {4, 18}, {60, 18}, {14, 45}};
    Polygon(dc_, star);
    SetPen(dc_, {PenStyle::kDashDot, 1, 0x00a000});
    const Point zig[] = {{0, 47}, {63, 0}, {63, 47}};
    Polyline(dc_, zig);
    SetGraphicsFont(dc_, {"Arial", 14, 450});
    SetTextColour(dc_, 0xc00000);
    TextAt(dc_, {5, 40}, "Pq");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("win_draw_" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(SavePng(R(), path));
    const bool pngcheck = std::system("command -v pngcheck >/dev/null 2>&1") == 0;
    const bool magick = std::system("command -v convert >/dev/null 2>&1") == 0;
    if (pngcheck) {
        EXPECT_EQ(std::system(("pngcheck '" + path + "' >/dev/null").c_str()), 0);
    }
    std::string data;
    if (magick) {
        std::FILE* p = popen(("convert '" + path + "' -depth 8 ppm:- 2>/dev/null").c_str(), "r");
        char buf[4096];
        for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) data.append(buf, n);
        if (p) pclose(p);
    }
    std::filesystem::remove(path);
    if (!pngcheck || !magick) GTEST_SKIP() << "pngcheck or ImageMagick is not installed";
    const std::string head = "P6\n64 48\n255\n";
    ASSERT_EQ(data.substr(0, head.size()), head);
    ASSERT_EQ(data.size(), head.size() + 64u * 48u * 3u);
    int differ = 0;
    for (int i = 0; i < 64 * 48; ++i) {
        const auto* q = reinterpret_cast<const unsigned char*>(data.data() + head.size() + i * 3);
        differ += ((static_cast<std::uint32_t>(q[0]) << 16) | (q[1] << 8) | q[2]) != R().pixels[i];
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace quillane::win
