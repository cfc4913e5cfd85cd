// platform/win/raster.h: bitmaps and the device contexts over them. A bitmap is a 32-bit colour
// raster (0xRRGGBB a pixel, rows from the top). A memory device context draws into the bitmap
// selected into it; a window's device context (GetDc) draws into the raster the layer keeps for the
// window's client area, which a renderer shows and tests look at. The pictures the front end uses
// (tool-bar and browse buttons, 23 by 23) are compiled in and loaded by name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

using BitmapId = std::uint32_t;   // 0 = none; never reused in a run

struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;   // width * height, row by row from the top
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

BitmapId CreateBitmap(int width, int height, std::uint32_t fill = 0xffffff);
// A compiled-in picture by name (letter case ignored): 0 for an unknown name.
BitmapId LoadBitmap(std::string_view name);
const std::vector<std::string>& PictureNames();
bool DeleteBitmap(BitmapId bitmap);
bool BitmapSize(BitmapId bitmap, int& width, int& height);   // false (0, 0) when it is no bitmap
const Raster* BitmapRaster(BitmapId bitmap);

DcId CreateMemoryDc();                              // selects nothing (a 1 by 1 raster)
BitmapId SelectBitmap(DcId dc, BitmapId bitmap);    // returns the previous one
bool DeleteDc(DcId dc);
// The raster a device context draws into (a window's is its client size, grey at first).
Raster* DcRaster(DcId dc);
const Raster* WindowRaster(Handle window);

enum RasterOp : int { kRopCopy = 1, kRopAnd = 2, kRopOr = 3, kRopXor = 4, kRopNotCopy = 5 };
// Both clipped to their rasters; false for a bad device context.
bool FillRect(DcId dc, const Rect& rect, std::uint32_t colour);
bool BlockCopy(DcId to, int x, int y, int width, int height, DcId from, int from_x, int from_y, RasterOp op);

// Writes the raster as an 8-bit RGB PNG; false when the file cannot be written.
bool SavePng(const Raster& raster, const std::string& path);

}  // namespace quillane::win
