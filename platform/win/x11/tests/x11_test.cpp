// Tests of the X11 renderer: the text and font rules without a server; painting, metrics, rasters
// and a lost connection on the server named by DISPLAY (skipped without one, unless
// QUILLANE_X11_REQUIRE is set, as it is for the run under xvfb-run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "platform/win/x11/x11.h"
#include "platform/win/x11/x11internal.h"
#include "platform/win/x11/tests/server_fixture.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace quillane::win::x11 {
namespace {

TEST(DisplayText, ValidUtf8StaysOtherBytesAreLatin1ControlsAreBlanks) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xc3\xa6\xc3\xb8\xc3\xa5", "\xc3\xa6\xc3\xb8\xc3\xa5"},       // valid UTF-8
        {"\xe6\xf8\xe5", "\xc3\xa6\xc3\xb8\xc3\xa5"},                   // Latin-1
        {"a\tb\r\nc\x01", "a b  c "},                                   // control characters
        {"\xc3", "\xc3\x83"},                                           // a cut sequence: Latin-1
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0 "},                           // a surrogate is not UTF-8 (0x80 a C1 blank)
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                               // an overlong form neither
        {"\x85x", " x"},                                                // a C1 byte as Latin-1
        {"\xc2\x85x", " x"},                                            // a C1 code point in UTF-8
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                       // four bytes
        {std::string("a\0b", 3), "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayText(c.in), c.out) << c.in;
}

TEST(Fonts, FacesMapToOneFamilyAndHeightsToPixelSizes) {
    using detail::FamilyOf;
    using detail::PixelSizeOf;
    EXPECT_EQ(FamilyOf({"MS Sans Serif", -11}), "Liberation Sans");
    EXPECT_EQ(FamilyOf({"System", 16, 700}), "Liberation Sans");
    EXPECT_EQ(FamilyOf({"Ansi Variable", 13}), "Liberation Sans");
    EXPECT_EQ(FamilyOf({"Courier New", -11, 400, false, true}), "Liberation Mono");
    EXPECT_EQ(FamilyOf({"System Fixed", 16, 400, false, true}), "Liberation Mono");
    EXPECT_EQ(FamilyOf({"Nothing Like It", 12}), "Liberation Sans");
    EXPECT_EQ(PixelSizeOf({"x", -11}), 11);
    EXPECT_EQ(PixelSizeOf({"x", 23}), 20);
    EXPECT_EQ(PixelSizeOf({"x", 0}), 13);
}

TEST(Connection, WithoutDisplayNothingOpensAndTheLayerStaysHeadless) {
    ResetForTests();
    const char* saved = std::getenv("DISPLAY");
    std::string keep = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(Open(DisplayUse::kWindowFrontEnd, nullptr));
    EXPECT_TRUE(Headless());
    EXPECT_FALSE(FramesOutside());
    EXPECT_EQ(Descriptor(), -1);
    // the opener installed in the layer answers the same
    Install();
    EXPECT_FALSE(OpenDisplay(DisplayUse::kWindowFrontEnd));
    SetDisplayOpener(nullptr);
    if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

// ------------------------------------------------------------------ on a server

using servertest::Control;

class OnServer : public servertest::ServerTest {
protected:
    static void Expect(const Raster& img, int x, int y, std::uint32_t rgb, const char* what) {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << what;
        EXPECT_EQ(img.At(x, y), rgb) << what << " at " << x << "," << y;
    }
    // Whether any pixel of the rectangle differs from RGB.
    static bool AnyOther(const Raster& img, const Rect& r, std::uint32_t rgb) {
        for (int y = std::max(0, r.top); y < std::min(img.height, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(img.width, r.right); ++x)
                if (img.At(x, y) != rgb) return true;
        return false;
    }
};

constexpr std::uint32_t kGrey = 0xc0c0c0;

TEST_F(OnServer, ADialogOfEachControlKindIsPaintedAtItsRectangles) {
    DialogInfo info;
    info.title = "Every control";
    info.rect = {40, 40, 440, 320};
    Handle dlg = CreateDialog(0, info, [](Handle, int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    ASSERT_NE(dlg, 0u);
    FontId font = CreateFont({"MS Sans Serif", -11});
    Handle label = Control(dlg, "static", "Label text", 0, {10, 10, 150, 26}, 10);
    Handle ok = Control(dlg, "button", "OK", kDefPushButton | kTabStop, {10, 230, 90, 253}, 1);
    Handle cancel = Control(dlg, "button", "Cancel", kTabStop, {100, 230, 180, 253}, 2);
    Handle check = Control(dlg, "button", "Check", kCheckBox, {10, 40, 150, 56}, 11);
    Handle radio = Control(dlg, "button", "Radio", kRadioButton, {10, 60, 150, 76}, 12);
    Handle edit = Control(dlg, "edit", "Edit text", kBorder, {160, 10, 380, 32}, 13);
    Handle list = Control(dlg, "listbox", "", kBorder | kVScroll, {160, 40, 380, 140}, 14);
    Handle combo = Control(dlg, "combobox", "", kDropDownList, {160, 150, 380, 300}, 15);
    for (Handle h : {label, ok, cancel, check, radio, edit, list, combo}) {
        ASSERT_NE(h, 0u);
        SetFont(h, font);
    }
    SetCheck(check, 1);
    for (const char* line : {"first", "second", "third"}) {
        ListAdd(list, line);
        ListAdd(combo, line);
    }
    ListSetCurrent(list, 1);
    ListSetCurrent(combo, 0);
    Show(dlg, true);

    Raster img;
    ASSERT_TRUE(PaintWindowImage(dlg, img));
    const Point o = ClientToScreen(dlg, {0, 0});
    const Rect wr = WindowRect(dlg);
    auto at = [&](Handle h) {   // a control's rectangle in the image
        Rect r = WindowRect(h);
        const int dx = wr.left, dy = wr.top;
        return Rect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
    };
    EXPECT_EQ(o.x, wr.left);   // the window manager's frame lies outside
    EXPECT_EQ(img.width, wr.Width());
    // between controls only the face
    Expect(img, 5, 5, kGrey, "background");
    Expect(img, 200, 215, kGrey, "background between controls");
    // OK and Cancel raised: light top and left, dark bottom and right; the default one framed
    for (Handle b : {ok, cancel}) {
        Rect r = at(b);
        const int in = b == ok ? 1 : 0;
        Expect(img, r.left + in, r.top + in + 5, 0xffffff, "button left edge");
        Expect(img, r.left + 10, r.top + in, 0xffffff, "button top edge");
        Expect(img, r.right - 1 - in, r.top + 5, 0x000000, "button right edge");
        Expect(img, r.left + 10, r.bottom - 1 - in, 0x000000, "button bottom edge");
        EXPECT_TRUE(AnyOther(img, {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, kGrey)) << "button text";
    }
    Expect(img, at(ok).left, at(ok).top + 5, 0x000000, "default button's outer line");
    // the edit white inside, sunken, its text drawn
    Rect e = at(edit);
    Expect(img, e.left, e.top + 5, 0x808080, "sunken edit's left edge");
    Expect(img, e.right - 5, e.top + 5, 0xffffff, "edit inside");
    EXPECT_TRUE(AnyOther(img, {e.left + 2, e.top + 2, e.right - 2, e.bottom - 2}, 0xffffff)) << "edit text";
    // the list: white, the current line selected (only with the focus no), a scroll bar at the right
    Rect l = at(list);
    Expect(img, l.left + 100, l.top + 80, 0xffffff, "list inside");
    Expect(img, l.right - 9, l.top + 50, 0xe0e0e0, "scroll bar track");
    // the label's text on the face, and nothing below it
    Rect t = at(label);
    EXPECT_TRUE(AnyOther(img, t, kGrey)) << "label text";
    // the check box's mark
    Rect c = at(check);
    EXPECT_TRUE(AnyOther(img, {c.left + 3, c.top + 4, c.left + 10, c.top + 12}, 0xffffff)) << "check mark";
    // the closed combo box: the height of its text + 7 + frame, the drop button raised
    Rect cb = at(combo);
    EXPECT_LT(cb.Height(), 40);
    Expect(img, cb.left + 60, cb.top + 4, 0xffffff, "combo field");
    // a control painted alone equals its crop of the window's image
    for (Handle h : {label, ok, cancel, check, edit, list}) {
        Raster alone;
        ASSERT_TRUE(PaintControlImage(h, alone));
        Rect r = at(h);
        ASSERT_EQ(alone.width, r.Width());
        int differ = 0;
        for (int y = 0; y < alone.height; ++y)
            for (int x = 0; x < alone.width; ++x)
                if (alone.At(x, y) != img.At(r.left + x, r.top + y)) ++differ;
        EXPECT_EQ(differ, 0) << ClassName(h) << " \"" << Text(h) << "\"";
    }
}

// A message box's icon is drawn, never its name as text: the colour of its disc or triangle at
// the middle of its upper part, the sign's colour at the centre of a disc.
TEST_F(OnServer, AMessageBoxIconIsDrawnInItsColours) {
    DialogInfo info;
    info.title = "Icons";
    info.rect = {40, 40, 240, 100};
    Handle dlg = CreateDialog(0, info, [](Handle, int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    ASSERT_NE(dlg, 0u);
    struct Case {
        const char* name;
        std::uint32_t face, sign;   // at the quarter height left of the sign, at the centre
    } cases[] = {{"error", 0xd01010, 0xffffff},
                 {"information", 0x1050c0, 0xffffff},
                 {"warning", 0xffd800, 0x000000}};
    std::vector<Handle> icons;
    int x = 4;
    for (const Case& c : cases) {
        icons.push_back(Control(dlg, "static", c.name, kIcon, {x, 4, x + 32, 36}, 20));
        x += 40;
    }
    Show(dlg, true);
    Raster img;
    ASSERT_TRUE(PaintWindowImage(dlg, img));
    const Rect wr = WindowRect(dlg);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Rect r = WindowRect(icons[i]);
        const int l = r.left - wr.left, t = r.top - wr.top;
        Expect(img, l + 16, t + 16, cases[i].sign, cases[i].name);
        Expect(img, l + 10, t + 24, cases[i].face, cases[i].name);
    }
}

TEST_F(OnServer, MeasuresComeFromXft) {
    FontSpec spec{"MS Sans Serif", -11};
    Display* d = Connection();
    XftFont* font = XftFontOpen(d, DefaultScreen(d), XFT_FAMILY, XftTypeString, "Liberation Sans", XFT_PIXEL_SIZE,
                                XftTypeDouble, 11.0, XFT_WEIGHT, XftTypeInteger, XFT_WEIGHT_MEDIUM, XFT_SLANT,
                                XftTypeInteger, XFT_SLANT_ROMAN, nullptr);
    ASSERT_NE(font, nullptr);
    XGlyphInfo ext{};
    const char* sample = "abcdefghIJKLMNOP";
    XftTextExtentsUtf8(d, font, reinterpret_cast<const FcChar8*>(sample), 16, &ext);
    const int height = font->ascent + font->descent;
    XftFontClose(d, font);

    Handle top = Create({"#dialog", "m", kPopup | kCaption, {0, 0, 300, 200}});
    Handle combo = Control(top, "combobox", "", kDropDownList, {0, 0, 100, 100}, 1);
    SetFont(combo, CreateFont(spec));
    DcId dc = GetDc(combo);
    Size s = TextExtent(dc, sample);
    ReleaseDc(dc);
    EXPECT_EQ(s.cx / 16, ext.xOff / 16);
    EXPECT_EQ(s.cy, height);
    EXPECT_EQ(ClientRect(combo).Height() + 1, height + kComboExtra + 1);
    EXPECT_NE(s.cx, 7 * 16);   // not the fixed metrics
    // the screen is the server's
    Screen sc = ScreenMetrics();
    EXPECT_EQ(sc.width, DisplayWidth(d, DefaultScreen(d)));
    EXPECT_EQ(sc.bits_per_pixel, DefaultDepth(d, DefaultScreen(d)));
}

// A multi-line edit keeps its image: after each change of what it shows, the repaints by a painter
// that kept the image (in place, into the image, from the image) give the pixels a new painter gives.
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

TEST_F(OnServer, AMultiLineEditsKeptImageFollowsEveryChangeOfWhatItShows) {
    Handle top = Create({"#dialog", "Pane", kOverlappedWindow | kVisible, {0, 0, 300, 160}});
    CreateInfo ci;
    ci.class_name = "edit";
    ci.style = kChild | kVisible | kMultiLine | kVScroll | kHScroll | kBorder;
    ci.rect = {0, 20, 300, 160};
    ci.parent = top;
    ci.id = 1;
    Handle pane = Create(ci);
    Handle button = Control(top, "button", "Button", 0, {0, 0, 80, 20}, 2);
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
        {"a line wider than the pane", [&] { SetText(pane, text += "\r\n" + std::string(80, 'w') + "|end"); }},
        {"scrolled sideways", [&] { EditScrollLines(pane, 30); EditScrollPixels(pane, 60); }},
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

// Waits until the X window shows a pixel colour at (x, y) (the server paints asynchronously).
bool WaitForPixel(Display* d, Window w, int x, int y, std::uint32_t rgb) {
    for (int i = 0; i < 200; ++i) {
        XSync(d, False);
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            Raster img;
            if (detail::ReadImage(d, w, x + 1, y + 1, img) && img.At(x, y) == rgb) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST_F(OnServer, ASelfPaintingWindowShowsItsRasterAndIsRepaintedWhenMarkedChanged) {
    ClassInfo ci;
    ci.name = "selfpaint";
    ci.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, code, wp, lp); };
    ci.background = 0xc0c0c0;
    ASSERT_TRUE(RegisterClass(ci));
    Handle top = Create({"selfpaint", "Raster window", kOverlappedWindow | kVisible, {100, 100, 300, 250}});
    ASSERT_NE(top, 0u);
    DcId dc = GetDc(top);
    FillRect(dc, {0, 0, 10, 10}, 0xff0000);
    FillRect(dc, {10, 0, 20, 10}, 0x00ff00);
    ReleaseDc(dc);
    Refresh();
    Display* d = Connection();
    Window xw = XWindowOf(top);
    ASSERT_NE(xw, 0u);
    EXPECT_TRUE(WaitForPixel(d, xw, 0, 0, 0xff0000));
    EXPECT_TRUE(WaitForPixel(d, xw, 15, 5, 0x00ff00));
    dc = GetDc(top);
    FillRect(dc, {0, 0, 10, 10}, 0x0000ff);
    ReleaseDc(dc);
    MarkRasterChanged(top);
    Refresh();
    EXPECT_TRUE(WaitForPixel(d, xw, 0, 0, 0x0000ff));
    // a raster larger than its window is clipped to it
    Raster img;
    ASSERT_TRUE(PaintWindowImage(top, img));
    EXPECT_EQ(img.width, 200);
}

TEST_F(OnServer, TopLevelWindowsGetTitlesOwnersAndTheCloseRequest) {
    Handle main = Create({"#dialog", "Main \xc3\xa6", kOverlappedWindow | kVisible, {10, 10, 400, 300}});
    DialogInfo info;
    info.title = "Owned";
    info.rect = {50, 50, 250, 150};
    Handle dlg = CreateDialog(main, info, [](Handle, int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    Show(dlg, true);
    Refresh();
    Display* d = Connection();
    Window xm = XWindowOf(main), xd = XWindowOf(dlg);
    ASSERT_NE(xm, 0u);
    ASSERT_NE(xd, 0u);
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(d, xd, &owner));
    EXPECT_EQ(owner, xm);
    XTextProperty prop{};
    ASSERT_TRUE(XGetWMName(d, xm, &prop));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(prop.value), prop.nitems), "Main \xc3\xa6");
    XFree(prop.value);
    // WM_DELETE_WINDOW becomes the close message
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xd;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, xd, False, NoEventMask, &e);
    XSync(d, False);
    Message msg;
    bool closed = false;
    for (int i = 0; i < 100 && !closed; ++i) {
        while (Peek(msg, 0, 0, 0, true))
            if (msg.window == dlg && msg.code == kClose) closed = true;
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(closed);
    // a configure event moves the window in the layer
    XMoveResizeWindow(d, xm, 30, 40, 420, 310);
    XSync(d, False);
    for (int i = 0; i < 100 && WindowRect(main).right != 450; ++i) {
        Peek(msg, 0, 0, 0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(WindowRect(main), (Rect{30, 40, 450, 350}));
    EXPECT_EQ(ClientRect(main), (Rect{0, 0, 420, 310}));
}

// ------------------------------------------------------------------ pasting another program's text

// Another program owning the CLIPBOARD (a child process with a connection of its own): it offers
// UTF8_STRING and sends TEXT whole, or in pieces of CHUNK bytes (INCR) when it is longer; it
// writes one byte to READY once it owns the selection, and ends after the last piece or SECONDS.
[[noreturn]] void OwnClipboard(const std::string& text, std::size_t chunk, int ready, int seconds) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) _exit(1);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clip = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False), incr = XInternAtom(d, "INCR", False);
    XSetSelectionOwner(d, clip, w, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, clip) != w) _exit(1);
    if (write(ready, "o", 1) != 1) _exit(1);
    Window requestor = 0;   // the transfer in pieces under way: where, and how far
    Atom property = None;
    std::size_t sent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!XPending(d)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == PropertyNotify && e.xproperty.window == requestor && e.xproperty.atom == property &&
            e.xproperty.state == PropertyDelete) {
            // the last piece was taken: the next one, or the empty one that ends the text
            const std::size_t n = std::min(chunk, text.size() - sent);
            XChangeProperty(d, requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data() + sent), static_cast<int>(n));
            XSync(d, False);   // done by the server before this program may end
            if (n == 0) _exit(0);
            sent += n;
            continue;
        }
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XSelectionEvent n{};
        n.type = SelectionNotify;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.time = r.time;
        n.property = r.property;
        if (r.target == targets) {
            const long list[2] = {static_cast<long>(targets), static_cast<long>(utf8)};
            XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
        } else if (r.target == utf8 && text.size() <= chunk) {
            XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        } else if (r.target == utf8) {
            requestor = r.requestor;
            property = r.property;
            sent = 0;
            XSelectInput(d, requestor, PropertyChangeMask);
            const long size = static_cast<long>(text.size());
            XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
        } else {
            n.property = None;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
        XFlush(d);
    }
    _exit(0);
}

TEST_F(OnServer, AnotherProgramsTextIsPastedWholeAlsoWhenSentInPieces) {
    std::string megabyte(1 << 20, ' ');
    for (std::size_t i = 0; i < megabyte.size(); ++i) megabyte[i] = i % 61 == 60 ? '\n' : static_cast<char>('!' + i % 89);
    const struct {
        const char* what;
        std::string text;
        std::size_t chunk;
    } cases[] = {
        {"short, whole", "Elsewhere", 4096},
        {"1 MB in pieces of 64 KiB", megabyte, 65536},
        {"1 MB in a piece of all but one byte and a piece of one", megabyte, megabyte.size() - 1},
        {"1 MB whole", megabyte, megabyte.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) OwnClipboard(c.text, c.chunk, ready[1], 20);
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        const std::string pasted = ClipboardText();
        std::string expected;   // the layer's text ends its lines with CR LF
        for (char ch : c.text) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(pasted.size(), expected.size());
        EXPECT_TRUE(pasted == expected)
            << "first difference at "
            << std::mismatch(pasted.begin(), pasted.end(), expected.begin(), expected.end()).first - pasted.begin();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// ------------------------------------------------------------------ a server that goes away

bool g_front_end_lost = false;

// In line mode the layer turns headless and goes on; the window front end's action runs as well,
// and in both the person is told why the windows went.
class LostConnection : public ::testing::TestWithParam<bool> {};

TEST_P(LostConnection, TheWindowsTurnHeadlessWithOneLineOnStandardError) {
    const bool front_end = GetParam();
    g_front_end_lost = false;
    if (system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    ResetForTests();
    const std::string display = ":" + std::to_string(180 + getpid() % 600);
    pid_t server = fork();
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    ASSERT_GT(server, 0);
    const char* saved = std::getenv("DISPLAY");
    std::string keep = saved ? saved : "";
    setenv("DISPLAY", display.c_str(), 1);
    bool opened = false;
    for (int i = 0; i < 200 && !opened; ++i) {
        Install();
        Handle top = Create({"#dialog", "Graphics", kPopup | kCaption, {0, 0, 200, 100}});
        if (front_end) {
            opened = Open(DisplayUse::kWindowFrontEnd, [] { g_front_end_lost = true; });
            if (opened) Show(top, true);
        } else {
            Show(top, true);   // the first window shown in line mode opens the display
            opened = !Headless();
        }
        if (!opened) {
            Destroy(top);
            ResetForTests();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    SetDisplayOpener(nullptr);
    if (saved) {
        setenv("DISPLAY", keep.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (!opened) {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        GTEST_SKIP() << "the test's own Xvfb did not answer";
    }
    Refresh();
    ASSERT_TRUE(IsOpen());
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100 && !Headless(); ++i) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Headless());
    EXPECT_FALSE(IsOpen());
    EXPECT_NE(err.find("The display is gone"), std::string::npos) << err;
    EXPECT_EQ(g_front_end_lost, front_end);
    // the layer goes on, headless
    Handle more = Create({"#dialog", "After", kPopup | kCaption | kVisible, {0, 0, 50, 50}});
    EXPECT_NE(more, 0u);
    Close();
    ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(Modes, LostConnection, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WindowFrontEnd" : "LineMode"; });

}  // namespace
}  // namespace quillane::win::x11
