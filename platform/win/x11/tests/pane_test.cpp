// Tests of a multi-line edit's kept image: after each change of what the edit shows, the repaints
// by a painter that kept the edit's image (in place, into the image, from the image) give the
// pixels a new painter gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/win/controls.h"
#include "platform/win/x11/x11.h"
#include "platform/win/x11/x11internal.h"

namespace quillane::win::x11 {
namespace {

class KeptPane : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        if (!Open(DisplayUse::kWindowFrontEnd, nullptr)) {
            if (std::getenv("QUILLANE_X11_REQUIRE")) FAIL() << "no X server answers at DISPLAY";
            GTEST_SKIP() << "no X server";
        }
    }
    void TearDown() override {
        Close();
        ResetForTests();
    }
};

// TOP painted by PAINTER into a new pixmap, read back.
Raster Painted(detail::Painter& painter, Handle top) {
    Display* d = Connection();
    const int screen = DefaultScreen(d);
    const Rect r = WindowRect(top);
    Pixmap pm = XCreatePixmap(d, RootWindow(d, screen), static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()), static_cast<unsigned>(DefaultDepth(d, screen)));
    painter.PaintTop(top, pm);
    Raster img;
    detail::ReadImage(d, pm, r.Width(), r.Height(), img);
    XFreePixmap(d, pm);
    return img;
}

TEST_F(KeptPane, EveryChangeOfWhatTheEditShowsIsPainted) {
    Handle top = Create({"#dialog", "Pane", kOverlappedWindow | kVisible, {0, 0, 300, 160}});
    CreateInfo ci;
    ci.class_name = "edit";
    ci.style = kChild | kVisible | kMultiLine | kVScroll | kHScroll | kBorder;
    ci.rect = {0, 20, 300, 160};
    ci.parent = top;
    ci.id = 1;
    Handle pane = Create(ci);
    Handle button = Create({"button", "Button", kChild | kVisible, {0, 0, 80, 20}, top, 0, 2});
    ASSERT_NE(pane, 0u);
    ASSERT_NE(button, 0u);
    const FontId mono = CreateFont({"Courier New", -11, 400, false, true});
    SetFont(pane, mono);
    SetText(pane, "first line\r\nsecond line\r");

    detail::XftFonts fonts(Connection());
    detail::Painter kept(Connection(), fonts);
    Raster before = Painted(kept, top);
    std::string text = "first line\r\nsecond line\r";
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"an LF after the CR at the end", [&] { SetText(pane, text += "\nthird"); }},
        {"a line appended", [&] { SetText(pane, text += "\r\nfourth line"); }},
        {"lines appended past the bottom",
         [&] {
             for (int i = 5; i <= 30; ++i) text += "\r\nline " + std::to_string(i);
             SetText(pane, text);
         },
        },
        {"scrolled", [&] { EditScrollLines(pane, 3); }},
        {"the same length, other text", [&] { text[text.size() - 1] = 'X'; SetText(pane, text); }},
        {"focus and a selection", [&] { SetFocus(pane); EditSetSel(pane, 14, 20); }},
        {"the caret", [&] { EditSetSel(pane, 16, 16); }},
        {"the focus elsewhere", [&] { SetFocus(button); }},
        {"disabled", [&] { Enable(pane, false); }},
        {"another font", [&] { SetFont(pane, CreateFont({"MS Sans Serif", -13})); }},
        {"resized", [&] { Move(pane, {0, 20, 260, 150}); }},
        {"a shorter text", [&] { SetText(pane, text = "short"); }},
        {"only the button", [&] { SetText(button, "Other"); }},
    };
    for (const Step& s : steps) {
        s.change();
        detail::Painter fresh(Connection(), fonts);
        const Raster expected = Painted(fresh, top);
        fresh.Release();
        // painted in place after the change, then into the image, then copied from it
        Raster after;
        for (int round = 0; round < 3; ++round) {
            after = Painted(kept, top);
            ASSERT_EQ(after.width, expected.width) << s.what;
            EXPECT_TRUE(after.pixels == expected.pixels) << s.what << ", repaint " << round;
        }
        // the step shows: a kept image that missed it would be seen
        EXPECT_FALSE(after.pixels == before.pixels) << s.what;
        before = after;
    }
    // the image of a destroyed edit goes at the next repaint; a new edit in its place is painted
    Destroy(pane);
    ci.text = "new";
    ASSERT_NE(Create(ci), 0u);
    detail::Painter fresh(Connection(), fonts);
    const Raster expected = Painted(fresh, top);
    for (int round = 0; round < 3; ++round) EXPECT_TRUE(Painted(kept, top).pixels == expected.pixels) << round;
    fresh.Release();
    kept.Release();
    fonts.CloseAll();
    Destroy(top);
}

}  // namespace
}  // namespace quillane::win::x11
