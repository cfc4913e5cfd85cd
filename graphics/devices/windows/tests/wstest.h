// Shared fixture of the graphics-window tests: a fresh window layer on the tests' screen (1280 by
// 1024 pixels, 361 by 289 mm, 24 bits), the screen opened with a palette and black as colour 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/devices/windows/ws_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/draw.h"
#include "platform/win/raster.h"
#include "platform/win/testhooks.h"
#include "platform/win/win.h"

namespace quillane {

// Pixels of a PNG as netpbm's pngtopnm (or else ImageMagick's convert) reads them; empty when
// neither is installed or the file does not read.
inline std::vector<std::uint32_t> ReadPngPixels(const std::string& path, int& width, int& height) {
    std::vector<std::uint32_t> pixels;
    const bool netpbm = std::system("command -v pngtopnm >/dev/null 2>&1") == 0;
    if (!netpbm && std::system("command -v convert >/dev/null 2>&1") != 0) return pixels;
    const std::string cmd =
        netpbm ? "pngtopnm '" + path + "' 2>/dev/null" : "convert '" + path + "' -depth 8 ppm:- 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return pixels;
    std::string data;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) data.append(buf, n);
    pclose(p);
    int maxval = 0, used = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &used) != 3 || maxval != 255) return pixels;
    const auto* q = reinterpret_cast<const unsigned char*>(data.data() + used + 1);
    if (data.size() < static_cast<std::size_t>(used + 1) + static_cast<std::size_t>(width) * height * 3) return pixels;
    for (int i = 0; i < width * height; ++i, q += 3) pixels.push_back((q[0] << 16) | (q[1] << 8) | q[2]);
    return pixels;
}

class WsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetForTests();
        WsResetForTests();
        win::SetScreen({1280, 1024, 361, 289, 24});
        WSINIT(0, 0);
        std::int32_t description[5] = {}, failure = -1;
        WSOPEN(0, 0, description, failure);
    }
    void TearDown() override {
        WsResetForTests();
        win::ResetForTests();
    }

    struct Options {
        std::int32_t mode = 1, parent = 0, background = -2, width = 120, height = 80, back = 1;
        std::int32_t hidden = 0, border = 0, x = 10, y = 20;
    };
    // Creates window N titled "VOXA-F nn", stores its size and makes it current.
    static win::Handle Open(std::int32_t n, Options o) {
        const std::int32_t params[12] = {o.hidden, o.background, o.x, o.y, o.width, o.height, 0, o.back, 0, 0,
                                         o.border, 0};
        const std::string title = "VOXA-F " + std::string(n < 10 ? "0" : "") + std::to_string(n);
        std::vector<std::int32_t> name(title.begin(), title.end());
        WSCRWI(n, o.mode, o.parent, params, name.data(), static_cast<std::int32_t>(name.size()));
        std::int32_t w1 = 0, h1 = 0, z1 = 0, z2 = 0;
        WSSIZE(1, n, 1, w1, h1, z1, z2);
        WSSELW(n);
        std::int32_t handle = 0;
        WSHWND(n, handle);
        return static_cast<win::Handle>(handle);
    }
    static win::Handle Open(std::int32_t n) { return Open(n, Options{}); }
    static ws_detail::Slot& SlotN(int n) { return ws_detail::Ws().slots[static_cast<std::size_t>(n - 1)]; }
    static const win::Raster& WindowPixels(int n) { return *win::WindowRaster(SlotN(n).handle); }
    static const win::Raster& BackPixels(int n) { return *win::DcRaster(SlotN(n).back_dc); }
    static std::vector<std::string> Lines(int n) {
        const WsRecording* r = WsRecordingOf(SlotN(n).recording);
        return r ? r->lines : std::vector<std::string>{};
    }
    // Takes every queued message and dispatches it.
    static std::vector<win::Message> Pump() {
        std::vector<win::Message> seen;
        win::Message m;
        while (win::QueueLength() > 0 && win::Get(m)) {
            seen.push_back(m);
            win::Dispatch(m);
        }
        return seen;
    }
};

}  // namespace quillane
