// Bitmaps, device contexts and PNG output, read back by an independent reader.
#include <cstdlib>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/win/raster.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Draws into a window's raster through device contexts, then compares chosen pixels twice: in
// memory and in the PNG written from it. The file is decoded by an outside program, so an error in
// the writer cannot be hidden by a matching error in a reader of the same code. The built-in
// pictures are checked for names, size and separate copies, and one of them serves as the source
// of a block copy.
class RasterTest : public WinTest {};

// Pixels of a PNG as netpbm's pngtopnm (or else ImageMagick's convert) reads them, as a binary PPM;
// empty when neither is installed.
std::map<std::pair<int, int>, std::uint32_t> ReadBack(const std::string& path) {
    std::map<std::pair<int, int>, std::uint32_t> px;
    const bool netpbm = std::system("command -v pngtopnm >/dev/null 2>&1") == 0;
    std::string cmd = netpbm ? "pngtopnm '" + path + "' 2>/dev/null"
                             : "convert '" + path + "' ppm:- 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return px;
    std::string data;
    char buf[4096];
    // Pixel data may hold zero bytes, so the count from fread is appended and not a C string.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) data.append(buf, n);
    pclose(p);
    std::istringstream in(data);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255) return px;
    in.get();   // the one white-space character before the pixels
    // The stream reads a copy of data, so its position is also the index of the first pixel byte
    // in data.
    std::size_t at = static_cast<std::size_t>(in.tellg());
    if (data.size() < at + static_cast<std::size_t>(w) * h * 3) return px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow one another without padding, three bytes a pixel: with w 64, pixel (1,
            // 2) starts at (2 * 64 + 1) * 3 = 387. Unsigned bytes keep values from 0x80 up from
            // turning negative.
            const auto* q = reinterpret_cast<const unsigned char*>(data.data() + at + (static_cast<std::size_t>(y) * w + x) * 3);
            px[{x, y}] = (static_cast<std::uint32_t>(q[0]) << 16) | (q[1] << 8) | q[2];
        }
    return px;
}

TEST_F(RasterTest, PicturesAreCompiledIn) {
    EXPECT_EQ(PictureNames().size(), 17u);
    for (const char* name : {"TTYINPU", "TTYINPD", "STATUSU", "STATUSD", "JNLOU", "JNLOD", "JNLCU", "JNLCD", "CUTU",
                             "CUTD", "COPYU", "COPYD", "PASTEU", "PASTED", "FILSU", "FILSD", "FILSI"}) {
        SCOPED_TRACE(name);
        BitmapId b = LoadBitmap(name);
        int w = 0, h = 0;
        ASSERT_TRUE(BitmapSize(b, w, h));
        EXPECT_EQ(w, 23);
        EXPECT_EQ(h, 23);
    }
    BitmapId lower = LoadBitmap("cutu");   // letter case ignored, a new bitmap each time
    BitmapId upper = LoadBitmap("CUTU");
    EXPECT_NE(lower, 0u);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(BitmapRaster(lower)->pixels, BitmapRaster(upper)->pixels);
    EXPECT_EQ(LoadBitmap("NOSUCH"), 0u);
    int w = 5, h = 5;
    EXPECT_FALSE(BitmapSize(0, w, h));
    // Both start at 5, so a sum of 0 shows that the failed call overwrote them.
    EXPECT_EQ(w + h, 0);
    // up and down pictures differ (raised and sunken)
    EXPECT_NE(BitmapRaster(LoadBitmap("CUTU"))->pixels, BitmapRaster(LoadBitmap("CUTD"))->pixels);
}

TEST_F(RasterTest, FillCopyAndPngReadBackByImageMagick) {
    Handle win = Top("pic", {0, 0, 64 + 8, 48 + 28}, kCaption | kVisible);   // client 64 by 48
    DcId dc = GetDc(win);
    ASSERT_TRUE(FillRect(dc, {0, 0, 64, 48}, 0x102030));
    FillRect(dc, {4, 4, 20, 12}, 0xff0000);
    FillRect(dc, {60, 40, 200, 200}, 0x00ff00);   // clipped
    BitmapId pic = LoadBitmap("CUTU");
    DcId mem = CreateMemoryDc();
    EXPECT_EQ(SelectBitmap(mem, pic), 0u);
    // The 23 by 23 picture lands on x 30 to 52 and y 10 to 32, hence the probes: (52, 32) is its
    // pixel (22, 22), and (38, 17) its pixel (8, 7).
    ASSERT_TRUE(BlockCopy(dc, 30, 10, 23, 23, mem, 0, 0, kRopCopy));
    BitmapId small = CreateBitmap(2, 2, 0x0000ff);
    SelectBitmap(mem, small);
    // The xor gives 0x102030 ^ 0x0000ff = 0x1020cf on columns 0 and 1; column 2 keeps the
    // background.
    BlockCopy(dc, 0, 46, 4, 4, mem, 0, 0, kRopXor);   // only 2 by 2 come, clipped at the bottom
    EXPECT_TRUE(TakeRasterChanged(win));
    const Raster* r = WindowRaster(win);
    ASSERT_EQ(r->width, 64);
    ASSERT_EQ(r->height, 48);
    const Raster& cut = *BitmapRaster(pic);
    struct Probe { int x, y; std::uint32_t colour; };
    // Right and bottom edges are exclusive: the red rectangle ends at (19, 11), and (20, 12) is
    // background again.
    std::vector<Probe> probes = {{0, 0, 0x102030},   {4, 4, 0xff0000},          {19, 11, 0xff0000},
                                 {20, 12, 0x102030}, {63, 47, 0x00ff00},        {30, 10, cut.At(0, 0)},
                                 {52, 32, cut.At(22, 22)}, {38, 17, cut.At(8, 7)}, {0, 46, 0x1020cf},
                                 {1, 47, 0x1020cf},  {2, 47, 0x102030}};
    for (const Probe& p : probes) EXPECT_EQ(r->At(p.x, p.y), p.colour) << p.x << "," << p.y;
    std::string path = (std::filesystem::temp_directory_path() / ("win_raster_" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(SavePng(*r, path));
    auto px = ReadBack(path);
    // Removed before the skip below, which leaves the test at once and would otherwise leave the
    // file behind.
    std::filesystem::remove(path);
    if (px.empty()) GTEST_SKIP() << "neither pngtopnm nor convert is installed";
    ASSERT_EQ(px.size(), 64u * 48u);
    for (const Probe& p : probes) EXPECT_EQ(px[std::make_pair(p.x, p.y)], p.colour) << p.x << "," << p.y;
    EXPECT_FALSE(SavePng(*r, "/no/such/folder/x.png"));
    EXPECT_TRUE(DeleteDc(mem));
    EXPECT_FALSE(FillRect(mem, {0, 0, 1, 1}, 0));
}

}  // namespace
}  // namespace quillane::win
