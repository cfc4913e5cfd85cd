// Windows: creation, geometry, destruction and stale handles; classes; metrics and fonts.
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

using WindowTest = WinTest;

// Takes windows through creation, moving, hiding and destruction and compares their geometry with
// numbers worked out by hand. Other tests register classes whose procedures record messages, so
// that the order of destruction and the size changes can be compared as lists. Handles grow and
// are not reused, which is why calls on a destroyed window can be expected to fail cleanly. Font
// and screen numbers are fixed unless a test replaces them, and the measuring helper runs against
// both the fixed metrics and a provider of the test's own.
TEST_F(WindowTest, SmallWindowsThroughTheirLives) {
    struct Case {
        const char* name;
        std::uint32_t style;
        bool menu;
        bool child;
        // rect and moved are outer rectangles, in the parent's client coordinates for a child;
        // client and moved_client are what remains inside the frame, with its origin at 0, 0.
        Rect rect, client, moved, moved_client;
    };
    // The caption frame takes 8 across and 28 down, so 300 by 200 leaves 292 by 172, and a menu
    // bar takes 20 more, leaving 152. A border takes 1 on each side and a scroll bar 17. A client
    // size stops at 0: 6 by 30 gives 0 by 2.
    const Case cases[] = {
        {"captioned", kOverlappedWindow, false, false, {10, 20, 310, 220}, {0, 0, 292, 172}, {0, 0, 100, 100}, {0, 0, 92, 72}},
        {"captioned with menu", kOverlappedWindow, true, false, {10, 20, 310, 220}, {0, 0, 292, 152}, {5, 5, 105, 205}, {0, 0, 92, 152}},
        {"plain pop-up", kPopup, false, false, {0, 0, 50, 40}, {0, 0, 50, 40}, {1, 1, 31, 21}, {0, 0, 30, 20}},
        {"bordered child", kBorder, false, true, {3, 4, 103, 54}, {0, 0, 98, 48}, {0, 0, 10, 10}, {0, 0, 8, 8}},
        {"child with scroll bars", kHScroll | kVScroll, false, true, {0, 0, 100, 100}, {0, 0, 83, 83}, {0, 0, 17, 20}, {0, 0, 0, 3}},
        {"too small for its frame", kOverlappedWindow, false, false, {0, 0, 6, 6}, {0, 0, 0, 0}, {0, 0, 6, 30}, {0, 0, 0, 2}},
    };
    Handle parent = Top("parent", {100, 100, 500, 400});
    Handle last = parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateInfo ci;
        ci.class_name = "static";
        // The braces give both arms of the conditional the same unsigned type.
        ci.style = c.style | kVisible | (c.child ? std::uint32_t{kChild} : 0u);
        ci.rect = c.rect;
        ci.parent = c.child ? parent : 0;
        ci.menu_bar = c.menu;
        Handle h = Create(ci);
        ASSERT_NE(h, 0u) << LastError();
        EXPECT_GT(h, last);   // handles only grow
        last = h;
        EXPECT_EQ(Placement(h), c.rect);
        EXPECT_EQ(ClientRect(h), c.client);
        Rect screen = WindowRect(h);
        if (c.child) {
            // Placement stays relative to the parent, while WindowRect is in screen coordinates;
            // the two differ by the parent's client origin.
            Point o = ClientToScreen(parent, {0, 0});
            EXPECT_EQ(screen, (Rect{c.rect.left + o.x, c.rect.top + o.y, c.rect.right + o.x, c.rect.bottom + o.y}));
        } else {
            EXPECT_EQ(screen, c.rect);
        }
        ASSERT_TRUE(Move(h, c.moved));
        EXPECT_EQ(Placement(h), c.moved);
        EXPECT_EQ(ClientRect(h), c.moved_client);
        ASSERT_TRUE(Show(h, false));
        EXPECT_FALSE(IsVisible(h));
        EXPECT_TRUE(IsWindow(h));
        ASSERT_TRUE(Destroy(h));
        EXPECT_FALSE(IsWindow(h));
        // every call on the stale handle fails without harm
        ClearError();
        EXPECT_FALSE(Move(h, c.rect));
        EXPECT_FALSE(LastError().empty());
        EXPECT_FALSE(Show(h, true));
        EXPECT_FALSE(SetText(h, "x"));
        EXPECT_FALSE(Destroy(h));
        EXPECT_EQ(Send(h, kUser, 1, 2), 0);
        EXPECT_FALSE(Post(h, kUser));
        EXPECT_EQ(Text(h), "");
        EXPECT_EQ(ClientRect(h), Rect{});
        EXPECT_EQ(SetFocus(h), 0u);
        EXPECT_EQ(Focus(), 0u);
    }
    // the frame for a client area is the inverse of the client area of a frame
    Rect frame = FrameForClient({0, 0, 292, 152}, kOverlappedWindow, true, false);
    EXPECT_EQ(frame.Width(), 300);
    EXPECT_EQ(frame.Height(), 200);
}

TEST_F(WindowTest, HandlesAreNeverHandedOutTwiceInARun) {
    Handle first = Top("a", {0, 0, 10, 10}, kPopup);
    Destroy(first);
    // The reset does not restart the handle count, so a handle kept from before it cannot name a
    // later window.
    ResetForTests();
    Handle second = Top("b", {0, 0, 10, 10}, kPopup);
    EXPECT_GT(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_LE(second, 0x7fffffffu);   // passes through a signed 32-bit integer unchanged
}

TEST_F(WindowTest, DestroyTakesChildrenFirstAndOwnedWindows) {
    std::vector<std::string> order;
    ClassInfo ci;
    ci.name = "Logged";
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        // The text is still readable during kDestroy, which lets the list identify windows by
        // name.
        if (code == kDestroy) order.push_back(Text(h));
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    // Registered as Logged and looked up in other letter cases, since class names ignore case.
    Handle top = Top("top", {0, 0, 100, 100}, kPopup | kVisible, "logged");
    Handle a = Child(top, "LOGGED", 1, {0, 0, 10, 10}, kVisible, "a");
    Child(a, "logged", 11, {0, 0, 5, 5}, kVisible, "a1");
    Handle b = Child(top, "logged", 2, {0, 0, 10, 10}, kVisible, "b");
    CreateInfo owned;
    owned.class_name = "logged";
    owned.text = "owned";
    owned.style = kPopup;
    // An owner, not a parent: the window is top-level, yet it goes when top does.
    owned.owner = top;
    Handle o = Create(owned);
    ASSERT_NE(o, 0u);
    SetFocus(b);
    ASSERT_TRUE(Destroy(top));
    // Owned windows go first, then the children depth first in order of creation, and top itself
    // last; a1 therefore comes before its parent a.
    EXPECT_EQ(order, (std::vector<std::string>{"owned", "a1", "a", "b", "top"}));
    EXPECT_FALSE(IsWindow(o));
    EXPECT_EQ(Focus(), 0u);
    EXPECT_EQ(Active(), 0u);
    // Parent 0 stands for the top level, so an empty list means that no top-level window is left.
    EXPECT_TRUE(Children(0).empty());
}

TEST_F(WindowTest, ClassesAndBadCreation) {
    ClassInfo ci;
    ci.name = "Main";
    ci.proc = DefProc;
    EXPECT_TRUE(RegisterClass(ci));
    ci.name = "MAIN";
    EXPECT_FALSE(RegisterClass(ci));   // names compare without regard to case
    EXPECT_NE(LastError().find("already registered"), std::string::npos);
    ci.name = "button";
    EXPECT_FALSE(RegisterClass(ci));   // a built-in class
    EXPECT_FALSE(UnregisterClass("button"));

    ClearError();
    EXPECT_EQ(Top("x", {0, 0, 10, 10}, kPopup, "nosuchclass"), 0u);
    EXPECT_NE(LastError().find("unknown window class \"nosuchclass\""), std::string::npos);
    EXPECT_EQ(Child(9999, "static", 1, {0, 0, 1, 1}), 0u);

    // a procedure that refuses creation leaves no window behind
    ClassInfo refuse;
    refuse.name = "refuse";
    refuse.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        // Answering -1 to kCreate makes Create return 0 and take the half-made window away again.
        return code == kCreate ? -1 : DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(refuse));
    EXPECT_EQ(Top("r", {0, 0, 10, 10}, kPopup, "refuse"), 0u);
    EXPECT_TRUE(Children(0).empty());

    Handle m = Top("m", {0, 0, 10, 10}, kPopup, "main");
    EXPECT_FALSE(UnregisterClass("main"));   // a window of it exists
    // The name comes back as it was first registered, although the window was created with "main".
    EXPECT_EQ(ClassName(m), "Main");
    SetClassCursor(m, 5);
    EXPECT_EQ(ClassCursor(m), 5);
    // The last window of the class has to go before the class can be unregistered.
    Destroy(m);
    EXPECT_TRUE(UnregisterClass("main"));
    // The cursor is reached through a window of the class, so a destroyed handle gives -1.
    EXPECT_EQ(ClassCursor(m), -1);
}

TEST_F(WindowTest, CoordinatesMapBetweenWindowsAndHitTesting) {
    Handle main = Top("main", {100, 50, 500, 450}, kOverlappedWindow | kVisible);
    Handle panel = Child(main, "static", 1, {10, 20, 210, 220}, kVisible | kBorder);
    Handle button = Child(panel, "button", 2, {5, 5, 55, 30}, kVisible);
    // main client origin: (104, 74); panel client origin: (104+10+1, 74+20+1)
    EXPECT_EQ(ClientToScreen(main, {0, 0}), (Point{104, 74}));
    EXPECT_EQ(ClientToScreen(panel, {0, 0}), (Point{115, 95}));
    // The button's client origin is (115 + 5, 95 + 5) = (120, 100) on the screen. So (125, 105) is
    // (5, 5) inside it, and in main's coordinates its origin is (120 - 104, 100 - 74) = (16, 26).
    EXPECT_EQ(ScreenToClient(button, {125, 105}), (Point{5, 5}));
    EXPECT_EQ(MapPoint(button, main, {0, 0}), (Point{16, 26}));
    // Window 0 stands for the screen.
    EXPECT_EQ(MapPoint(0, panel, {115, 95}), (Point{0, 0}));
    // The deepest visible window under the point is returned; a hidden one is passed over, so its
    // parent answers once the button is hidden.
    EXPECT_EQ(WindowAt({125, 105}), button);
    EXPECT_EQ(WindowAt({115, 95}), panel);
    EXPECT_EQ(WindowAt({5, 5}), 0u);
    Show(button, false);
    EXPECT_EQ(WindowAt({125, 105}), panel);
    // z-order: the window brought to the top wins
    Handle other = Top("other", {0, 0, 800, 600}, kPopup | kVisible);
    EXPECT_EQ(WindowAt({125, 105}), other);
    BringToTop(main);
    EXPECT_EQ(WindowAt({125, 105}), panel);
    EXPECT_EQ(ChildById(main, 1), panel);
    EXPECT_EQ(ChildById(main, 2), 0u);   // direct children only
    EXPECT_TRUE(IsDescendant(main, button));
    EXPECT_EQ(TopLevelOf(button), main);
}

TEST_F(WindowTest, ScreenMetrics) {
    Screen s = ScreenMetrics();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 768);
    // The sizes agree with 96 dots per inch: 1024 / 96 * 25.4 is about 271 mm, and 768 / 96 * 25.4
    // about 203.
    EXPECT_EQ(s.width_mm, 271);
    EXPECT_EQ(s.height_mm, 203);
    EXPECT_EQ(s.bits_per_pixel, 24);
    EXPECT_EQ(DotsPerInch(), 96);
    EXPECT_EQ(DotsPerInchY(), 96);
    SetScreen({1280, 1024, 361, 289, 8});
    EXPECT_EQ(DesktopRect(), (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(ScreenMetrics().bits_per_pixel, 8);
    EXPECT_EQ(ScreenMetrics().height_mm, 289);
}

// The front end's measurement: a hidden drop-down-list combo box, measured in two fonts.
struct Measured {
    int char_width, line_height;
    // The taller font's height plus 2, divided by line_height.
    double ratio;
};
Measured MeasureLikeTheFrontEnd() {
    CreateInfo mi;
    mi.class_name = "static";
    mi.style = kOverlappedWindow | kClipChildren;
    mi.rect = {204, 0, 804, 350};
    Handle main = Create(mi);
    CreateInfo ci;
    ci.class_name = "combobox";
    ci.style = kChild | kDropDownList;
    // The 1 by 1 size does not matter: the height measured below follows the control's font.
    ci.rect = {0, 0, 1, 1};
    ci.parent = main;
    ci.id = 10001;
    Handle combo = Create(ci);
    int widths[2], heights[2], line = 0;
    FontId fonts[2] = {CreateFont({"MS Sans Serif", -11, 400, false, false}),
                       CreateFont({"Courier New", -11, 400, false, true})};
    for (int i = 0; i < 2; ++i) {
        // The font is set before the context is fetched, so that the measurements use it.
        SetFont(combo, fonts[i]);
        DcId dc = GetDc(combo);
        // The sample has 16 characters, so dividing by 16 gives the average width.
        widths[i] = TextExtent(dc, "abcdefghIJKLMNOP").cx / 16;
        heights[i] = GetTextMetrics(dc).height + GetTextMetrics(dc).external_leading;
        ReleaseDc(dc);
        if (i == 0) line = ClientRect(combo).Height() + 1;
    }
    EXPECT_FALSE(IsVisible(combo));
    return {std::max(widths[0], widths[1]), line, (std::max(heights[0], heights[1]) + 2) / static_cast<double>(line)};
}

TEST_F(WindowTest, HiddenComboMeasuresCharacterWidthAndLineHeight) {
    Measured m = MeasureLikeTheFrontEnd();
    EXPECT_EQ(m.char_width, 7);
    EXPECT_EQ(m.line_height, 21);
    EXPECT_DOUBLE_EQ(m.ratio, 15.0 / 21.0);
}

TEST_F(WindowTest, FontProviderReplacesTheFixedMetrics) {
    struct Wide : FontProvider {
        TextMetrics Metrics(const FontSpec& f) override {
            TextMetrics t;
            t.height = f.fixed_pitch ? 16 : 15;
            t.ascent = 12;
            t.descent = t.height - 12;
            t.average_width = f.fixed_pitch ? 8 : 6;
            return t;
        }
        int TextWidth(const FontSpec& f, std::string_view s) override {
            return (f.fixed_pitch ? 8 : 6) * static_cast<int>(s.size());
        }
    } wide;
    // The provider is a local object, so it must be taken out again before the test returns.
    SetFontProvider(&wide);
    Measured m = MeasureLikeTheFrontEnd();
    SetFontProvider(nullptr);
    EXPECT_EQ(m.char_width, 8);
    // The line follows the first font, of height 15, but the ratio uses the taller fixed-pitch
    // font: (16 + 2) / 23.
    EXPECT_EQ(m.line_height, 15 + 7 + 1);
    EXPECT_DOUBLE_EQ(m.ratio, 18.0 / 23.0);
    // back to the fixed numbers
    Handle w = Top("w", {0, 0, 10, 10}, kPopup);
    DcId dc = GetDc(w);
    // Three characters of width 7 give 21, and the height is ascent 10 plus descent 3.
    EXPECT_EQ(TextExtent(dc, "abc"), (Size{21, 13}));
    TextMetrics t = GetTextMetrics(dc);
    EXPECT_EQ(t.ascent, 10);
    EXPECT_EQ(t.descent, 3);
    EXPECT_EQ(t.external_leading, 0);
    EXPECT_EQ(DcWindow(dc), w);
    Destroy(w);
    EXPECT_EQ(DcWindow(dc), 0u);   // a context outliving its window answers nothing harmful
    // The context still has to be released after its window is gone, and that succeeds once.
    EXPECT_TRUE(ReleaseDc(dc));
    EXPECT_FALSE(ReleaseDc(dc));
}

TEST_F(WindowTest, MinimiseMaximiseAndRestore) {
    std::vector<std::pair<int, int>> sizes;   // (kind, client width)
    ClassInfo ci;
    ci.name = "sized";
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kSize) sizes.emplace_back(static_cast<int>(wp), PointX(lp));
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    Handle w = Top("w", {10, 10, 210, 110}, kOverlappedWindow, "sized");
    sizes.clear();
    ASSERT_TRUE(SetShowState(w, kShowMaximized));
    EXPECT_TRUE(IsVisible(w));
    // A maximised window has the full screen width as its client width, without the 8 of the side
    // frames.
    EXPECT_EQ(ClientRect(w).Width(), 1024);
    ASSERT_TRUE(SetShowState(w, kShowMinimized));
    EXPECT_EQ(ShowStateOf(w), kShowMinimized);
    ASSERT_TRUE(SetShowState(w, kShowNormal));
    EXPECT_EQ(Placement(w), (Rect{10, 10, 210, 110}));
    // One message for each change of state. The minimised one still reports the normal client
    // width, 200 - 8 = 192, and not 0.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{kSizeMaximized, 1024}, {kSizeMinimized, 192}, {kSizeRestored, 192}}));
    Handle c = Child(w, "static", 1, {0, 0, 5, 5});
    // Show states are refused for a child window.
    EXPECT_FALSE(SetShowState(c, kShowMinimized));
}

TEST_F(WindowTest, RasterChangedMarkIsTakenOnce) {
    Handle w = Top("g", {0, 0, 100, 100}, kPopup | kVisible);
    EXPECT_FALSE(TakeRasterChanged(w));
    MarkRasterChanged(w);
    // A second mark before the first is taken adds nothing: it is a flag, not a count.
    MarkRasterChanged(w);
    EXPECT_TRUE(TakeRasterChanged(w));
    EXPECT_FALSE(TakeRasterChanged(w));
}

}  // namespace
}  // namespace quillane::win
