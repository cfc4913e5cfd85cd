// platform/win/raster.cpp: bitmaps, memory and window device contexts, rectangle fill, block
// copy, PNG output and the compiled-in pictures.
#include <png.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "platform/win/internal.h"
#include "platform/win/raster.h"

namespace quillane::win {
using namespace detail;

namespace {

// Holds the pixels behind the contexts. A std::map does not move its elements, so a raster pointer
// handed out stays good while other bitmaps and windows are added, until its own entry is erased
// or ResetGraphics runs.
struct Graphics {
    std::map<BitmapId, Raster> bitmaps;
    std::map<Handle, Raster> windows;   // the client raster of each window that was drawn on
    // One white pixel shared by the memory contexts that have no bitmap. RasterOfDc gives out its
    // address, so drawing on such a context succeeds instead of needing a null case.
    Raster none{1, 1, {0xffffff}};       // what a memory context without bitmap draws into
};
// Starts at 1 because 0 means no bitmap. It sits outside Graphics, so a reset does not restart it
// and an old id does not soon name a new bitmap.
BitmapId g_next_bitmap = 1;

// The static is built on first use, so the order in which other static objects start up does not
// matter.
Graphics& G() {
    static Graphics g;
    return g;
}

constexpr std::uint32_t kFace = 0xc0c0c0, kShadow = 0x808080, kLight = 0xffffff, kDark = 0x000000;

// Glyphs of the pictures, 11 by 11, drawn in the middle of a 23 by 23 button face.
// '#' the glyph colour, '+' a second colour, '.' the face.
struct Glyph {
    const char* base;
    std::uint32_t colour, second;
    // Each row needs its full 11 characters, because MakePicture reads rows[y][x] without looking
    // at the length.
    const char* rows[11];
};
// An entry added here gets its U and D pictures without further work. Its base must be in
// capitals, since LoadBitmap raises the requested name before looking it up.
const Glyph kGlyphs[] = {
    {"TTYINP", 0x000000, 0x000080,
     {"...........", "#..........", ".#.........", "..#........", "...#.......", "..#........", ".#.........",
      "#..........", "...........", "....+++++++", "....+++++++"}},
    {"STATUS", 0x000080, 0x000000,
     {"###########", "#.........#", "#.+++++++.#", "#.........#", "#.+++++...#", "#.........#", "#.+++++++.#",
      "#.........#", "#.++++....#", "#.........#", "###########"}},
    {"JNLO", 0x808000, 0x000000,
     {"...........", ".####......", "#....#.....", "#.....####.", "#.........#", "#..++++++++", "#.+.......+",
      "#+.......+.", "++++++++...", "...........", "..........."}},
    {"JNLC", 0x800000, 0x000000,
     {"...........", "#.........#", ".#.......#.", "..#.....#..", "...#...#...", "....#.#....", "...#...#...",
      "..#.....#..", ".#.......#.", "#.........#", "..........."}},
    {"CUT", 0x000000, 0x000080,
     {"..#.....#..", "..#.....#..", "..#.....#..", "...#...#...", "....#.#....", ".....#.....", "....#.#....",
      ".+++...+++.", "+..+...+..+", "+..+...+..+", ".++.....++."}},
    {"COPY", 0x000000, 0x000080,
     {"#####......", "#...#......", "#.#####....", "#.#...+++++", "###.#.+...+", "..#...+.+.+", "..####+...+",
      "......+.+.+", "......+...+", "......+++++", "..........."}},
    {"PASTE", 0x000000, 0x808000,
     {"...###.....", ".+++#+++...", ".+.....+...", ".+.#######.", ".+.#.....#.", ".+.#.###.#.", ".+.#.....#.",
      ".+.#.###.#.", ".+.#.....#.", ".+++#######", "..........."}},
    {"FILS", 0x000000, 0x000000,
     {"...........", "...........", "...........", "...........", "...........", "...........", "...........",
      "...........", "##..##..##.", "##..##..##.", "..........."}},
};

// Kinds of a picture: U up (raised), D down (sunken, glyph one pixel lower right), I insensitive.
Raster MakePicture(const Glyph& g, char kind) {
    // Pixels lie row after row, each a 0xRRGGBB value.
    Raster r{23, 23, std::vector<std::uint32_t>(23 * 23, kFace)};
    auto put = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < 23 && y < 23) r.pixels[static_cast<std::size_t>(y) * 23 + x] = c;
    };
    bool down = kind == 'D';
    for (int i = 0; i < 23; ++i) {
        put(i, 0, down ? kDark : kLight);
        put(0, i, down ? kDark : kLight);
        put(i, 22, down ? kLight : kDark);
        put(22, i, down ? kLight : kDark);
        put(i, 21, down ? kFace : kShadow);
        put(21, i, down ? kFace : kShadow);
        if (down) {
            put(i, 1, kShadow);
            put(1, i, kShadow);
        }
    }
    // The inner lines above also run through the last row and column. On a raised button, step 22
    // puts the shadow colour on (22,21) and (21,22), which step 21 had made dark; this second pass
    // puts the outer line back.
    for (int i = 0; i < 23; ++i) {   // corners stay the frame's
        put(i, 22, down ? kLight : kDark);
        put(22, i, down ? kLight : kDark);
    }
    // (23 - 11) / 2 = 6 centres the glyph. The sunken one covers 7 to 17, still inside the frame
    // lines.
    int off = down ? 7 : 6;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            char c = g.rows[y][x];
            if (c == '.') continue;
            // Both glyph colours become a grey mark with a light copy one pixel lower right. The
            // scan reaches that lower right pixel later, so where the glyph has a mark there too,
            // grey wins: in FILS the light pixel put at (7,15) is overwritten by the mark in
            // column 1 of row 9.
            if (kind == 'I') {
                put(off + x + 1, off + y + 1, kLight);
                put(off + x, off + y, kShadow);
            } else {
                put(off + x, off + y, c == '#' ? g.colour : g.second);
            }
        }
    return r;
}

// Made once and kept through resets. Keys are the base plus the kind letter, such as "CUTU" and
// "CUTD"; only FILS has an "I" picture.
const std::map<std::string, Raster>& Pictures() {
    static const std::map<std::string, Raster> pictures = [] {
        std::map<std::string, Raster> m;
        for (const Glyph& g : kGlyphs) {
            std::string base = g.base;
            m[base + "U"] = MakePicture(g, 'U');
            m[base + "D"] = MakePicture(g, 'D');
            if (base == "FILS") m[base + "I"] = MakePicture(g, 'I');
        }
        return m;
    }();
    return pictures;
}

// Changes a to z only, whatever the locale; other bytes pass through as they are.
std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace

namespace detail {
// Frees the bitmap and window rasters together, so pointers from BitmapRaster or DcRaster must not
// be kept across it.
void ResetGraphics() { G() = Graphics(); }
}  // namespace detail

namespace {
// COUNT pixels of FILL. A large raster (a printer's page is tens of megabytes) asks for huge pages
// before it is first written: page by page, the faults of the first writing cost many times the
// writing itself.
std::vector<std::uint32_t> FilledPixels(std::size_t count, std::uint32_t fill) {
    std::vector<std::uint32_t> v;
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    // The limit is 8 MiB, or 2,097,152 pixels. A page of 2480 x 3508 takes 34,799,360 bytes and so
    // gets the request; a button picture does not.
    if (count * sizeof(std::uint32_t) >= 4 * kHuge) {
        // Reserve obtains the memory without writing pixels, which leaves room for the advice
        // before the first write.
        v.reserve(count);
        const auto start = reinterpret_cast<std::uintptr_t>(v.data());
        // The start is rounded up and the end down to 2 MiB borders, so the advice covers only
        // whole huge pages inside the buffer and leaves neighbouring memory alone.
        const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
        const std::uintptr_t to = (start + count * sizeof(std::uint32_t)) & ~(kHuge - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);   // a wish only
    }
    // The capacity is already there, so assign does not move to another block and lose the advice.
    v.assign(count, fill);
    return v;
}
}  // namespace

BitmapId CreateBitmap(int width, int height, std::uint32_t fill) {
    // At the upper limit a bitmap takes 16384 x 16384 x 4 bytes, which is 1 GiB. A refused size
    // uses up no id.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Fail("CreateBitmap: a bitmap is 1 to 16384 pixels each way");
        return 0;
    }
    BitmapId id = g_next_bitmap++;
    G().bitmaps[id] = Raster{width, height, FilledPixels(static_cast<std::size_t>(width) * height, fill)};
    return id;
}

// NAME includes the kind letter, so "cutu" finds "CUTU". The caller gets a copy of its own:
// drawing on it leaves the stored picture as it was, and DeleteBitmap frees it. An unknown name
// gives 0 without a Fail report.
BitmapId LoadBitmap(std::string_view name) {
    auto it = Pictures().find(Upper(name));
    if (it == Pictures().end()) return 0;
    BitmapId id = g_next_bitmap++;
    G().bitmaps[id] = it->second;
    return id;
}

// The names come out sorted, as the map keeps its keys in order.
const std::vector<std::string>& PictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, r] : Pictures()) v.push_back(name);
        return v;
    }();
    return names;
}

// Memory contexts that hold the bitmap let go of it first, and from then on draw into the shared
// one-pixel raster.
bool DeleteBitmap(BitmapId bitmap) {
    for (auto& [id, dc] : S().dcs)
        if (dc.memory && dc.bitmap == bitmap) dc.bitmap = 0;
    return G().bitmaps.erase(bitmap) != 0;
}

// Both sizes are set to 0 for an unknown bitmap, so they can be read even after a false result.
bool BitmapSize(BitmapId bitmap, int& width, int& height) {
    const Raster* r = BitmapRaster(bitmap);
    width = r ? r->width : 0;
    height = r ? r->height : 0;
    return r != nullptr;
}

const Raster* BitmapRaster(BitmapId bitmap) {
    auto it = G().bitmaps.find(bitmap);
    return it == G().bitmaps.end() ? nullptr : &it->second;
}

DcId CreateMemoryDc() {
    State& s = S();
    DcId id = s.next_dc++;
    DcRec rec;
    // This flag makes RasterOfDc look for a bitmap rather than a window.
    rec.memory = true;
    s.dcs[id] = rec;
    return id;
}

// Bitmap 0 takes the present one out. The result 0 has two meanings: the call was refused, or
// nothing was selected before.
BitmapId SelectBitmap(DcId dc, BitmapId bitmap) {
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end() || !it->second.memory || (bitmap && !BitmapRaster(bitmap))) return 0;
    BitmapId old = it->second.bitmap;
    it->second.bitmap = bitmap;
    return old;
}

bool DeleteDc(DcId dc) { return ReleaseDc(dc); }

namespace detail {
// Unlike RasterOfDc, this neither makes nor resizes a raster. An entry in the map does not prove
// that the window still exists, hence the Find.
const Raster* DrawnRaster(Handle window) {
    auto it = G().windows.find(window);
    return it == G().windows.end() || !Find(window) ? nullptr : &it->second;
}
}  // namespace detail

Raster* DcRaster(DcId dc) {
    auto& dcs = S().dcs;
    auto it = dcs.find(dc);
    return it == dcs.end() ? nullptr : RasterOfDc(it->second);
}

namespace detail {
// Window rasters are made and resized here, when a context is used, not when the window changes
// size. A memory context yields a raster in every case; a window context yields null once its
// window is gone.
Raster* RasterOfDc(const DcRec& rec) {
    if (rec.memory) {
        Graphics& g = G();
        auto b = g.bitmaps.find(rec.bitmap);
        return b == g.bitmaps.end() ? &g.none : &b->second;
    }
    Handle w = rec.window;
    if (!Find(w)) return nullptr;
    Rect c = ClientRect(w);
    Raster& r = G().windows[w];
    // An empty client area still gets one pixel, so there is something to draw on.
    int cw = std::max(1, c.Width()), chh = std::max(1, c.Height());
    if (r.width != cw || r.height != chh) {
        // a new or resized client area keeps what fits of the old picture
        Raster n{cw, chh, std::vector<std::uint32_t>(static_cast<std::size_t>(cw) * chh, kFace)};
        for (int y = 0; y < std::min(chh, r.height); ++y)
            for (int x = 0; x < std::min(cw, r.width); ++x) n.pixels[static_cast<std::size_t>(y) * cw + x] = r.At(x, y);
        // The new picture moves into the same map entry: pointers to the Raster stay good, but
        // pointers into its old pixels do not.
        r = std::move(n);
    }
    return &r;
}
}  // namespace detail

// Going through a context brings the raster up to the present client size. The pointer outlives
// the context because the raster belongs to the window's map entry.
const Raster* WindowRaster(Handle window) {
    if (!Find(window)) return nullptr;
    DcId dc = GetDc(window);
    const Raster* r = DcRaster(dc);
    ReleaseDc(dc);
    return r;
}

bool FillRect(DcId dc, const Rect& rect, std::uint32_t colour) {
    Raster* r = DcRaster(dc);
    if (!r) return false;
    int x0 = std::max(0, rect.left), x1 = std::min(r->width, rect.right);
    int y0 = std::max(0, rect.top), y1 = std::min(r->height, rect.bottom);
    for (int y = y0; y < y1; ++y)
        std::fill(r->pixels.begin() + static_cast<std::ptrdiff_t>(y) * r->width + x0,
                  r->pixels.begin() + static_cast<std::ptrdiff_t>(y) * r->width + x1, colour);
    if (Handle w = DcWindow(dc)) MarkRasterChanged(w);
    return true;
}

bool BlockCopy(DcId to, int x, int y, int width, int height, DcId from, int from_x, int from_y, RasterOp op) {
    Raster* d = DcRaster(to);
    Raster* s = DcRaster(from);
    if (!d || !s) return false;
    // Without the copy, moving a block one pixel right within one raster would read pixels it had
    // just written and smear the first one along the row.
    Raster src = *s;   // the same raster may be both
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            int sx = from_x + i, sy = from_y + j, dx = x + i, dy = y + j;
            // Clipping is done pixel by pixel against both rasters, so a block that hangs over an
            // edge copies just the part both have. A width or height of 0 or less copies nothing.
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            if (dx < 0 || dy < 0 || dx >= d->width || dy >= d->height) continue;
            std::uint32_t a = src.At(sx, sy);
            std::uint32_t& b = d->pixels[static_cast<std::size_t>(dy) * d->width + dx];
            switch (op) {
            // With And, white in the source keeps the target pixel and black clears it; with Or,
            // black keeps it.
            case kRopAnd: b &= a; break;
            case kRopOr: b |= a; break;
            case kRopXor: b ^= a; break;
            // The mask keeps the unused top byte clear: 0xc0c0c0 becomes 0x3f3f3f, not 0xff3f3f3f.
            case kRopNotCopy: b = ~a & 0xffffff; break;
            default: b = a; break;
            }
        }
    if (Handle w = DcWindow(to)) MarkRasterChanged(w);
    return true;
}

bool SavePng(const Raster& raster, const std::string& path) {
    // Checked before the file is opened, so an empty raster does not wipe out an existing file.
    if (raster.width <= 0 || raster.height <= 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before setjmp, so a jump back from libpng does not skip its destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(raster.width) * 3);
    bool ok = png && info;
    // A libpng error in the calls below jumps back here; ok turns false and control goes on to the
    // clean-up, which frees both structures and closes the file.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < raster.height; ++y) {
            for (int x = 0; x < raster.width; ++x) {
                std::uint32_t p = raster.At(x, y);
                // PNG wants red, green, blue in that order: 0x808000 is written as the bytes 80,
                // 80, 00.
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so that the file is closed even after an error, and its result counts
    // because buffered bytes may only fail to be written then. A false result can leave a partial
    // file behind.
    return std::fclose(f) == 0 && ok;
}

}  // namespace quillane::win
