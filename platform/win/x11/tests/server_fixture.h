// What the renderer's server tests share: the connection opened for each test (skipped without a
// server, unless QUILLANE_X11_REQUIRE is set) and controls made in one call.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win/win.h"
#include "platform/win/x11/x11.h"

namespace quillane::win::x11::servertest {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        if (!Open(DisplayUse::kWindowFrontEnd, nullptr)) {
            if (std::getenv("QUILLANE_X11_REQUIRE")) FAIL() << "no X server answers at DISPLAY";
            GTEST_SKIP() << "no X server";
        }
        if (std::getenv("DEBUGSYNC")) XSynchronize(Connection(), True);
    }
    void TearDown() override {
        Close();
        ResetForTests();
    }
};

// A visible child control of PARENT.
inline Handle Control(Handle parent, const char* cls, const char* text, std::uint32_t style, Rect r, int id) {
    CreateInfo ci;
    ci.class_name = cls;
    ci.text = text;
    ci.style = kChild | kVisible | style;
    ci.rect = r;
    ci.parent = parent;
    ci.id = id;
    return Create(ci);
}

}  // namespace quillane::win::x11::servertest
