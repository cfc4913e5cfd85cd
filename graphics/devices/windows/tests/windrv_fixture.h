// Shared fixture of the screen-window driver's tests: a fresh graphics core, window layer and
// driver on the tests' screen (1280 by 1024 pixels, 361 by 289 mm), driven through the vector-driver
// test harness.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/ws_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "platform/win/win.h"

namespace quillane {

// Option words 1-16 of a 500 by 500 pixel window with a back buffer and a recording, colour 0
// black, at (10, 10) from the screen's lower left corner.
inline const std::vector<std::int32_t> kSquare = {0, 0, 10, 510, 10, 510, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};

class WinDrvTest : public ::testing::Test {
protected:
    void SetUp() override {
        VxResetForTests();
        win::ResetForTests();
        WsResetForTests();
        WinDriverResetForTests();
        win::SetScreen({1280, 1024, 361, 289, 24});
    }
    void TearDown() override {
        WinDriverResetForTests();
        WsResetForTests();
        win::ResetForTests();
        VxResetForTests();
    }

    // Puts option words into the core's device-option block, then opens the device; the status.
    std::int32_t OpenWith(std::vector<std::int32_t> words) {
        words.resize(16, 0);
        DEVOPT(words.data(), 16, nullptr, 0, nullptr, 0);
        return h.Open({});
    }
    void OpenSquare() {
        ASSERT_EQ(OpenWith(kSquare), 0);
        h.Command(10, 1, 0);   // picture start: window 1 prepared
    }
    static ws_detail::Slot& SlotN(int n) { return ws_detail::Ws().slots[static_cast<std::size_t>(n - 1)]; }
    static std::vector<std::string> Lines(int n = 1) {
        const WsRecording* r = WsRecordingOf(SlotN(n).recording);
        return r ? r->lines : std::vector<std::string>{};
    }
    static std::string Last(int n = 1) {
        const auto lines = Lines(n);
        return lines.empty() ? "" : lines.back();
    }
    // The number of points of a recorded polyline.
    static int Points(const std::string& line) {
        int n = 0;
        for (char c : line) n += c == '(';
        return n;
    }
    // A window of another program's kind (class NAME), for embedding and adopting.
    static win::Handle Outside(const std::string& name, const win::Rect& rect) {
        win::ClassInfo info;
        info.name = name;
        info.proc = win::DefProc;
        win::RegisterClass(info);
        win::CreateInfo ci;
        ci.class_name = name;
        ci.style = win::kOverlappedWindow;
        ci.rect = rect;
        return win::Create(ci);
    }
    std::int32_t Colour(std::int32_t index) { return static_cast<std::int32_t>(ws_detail::Colour(index)); }

    vdtest::Harness h{WINDRV};
};

}  // namespace quillane
