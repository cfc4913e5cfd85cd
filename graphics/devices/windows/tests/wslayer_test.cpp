// Tests of the graphics windows: opening the screen, creation in the four modes, the window
// procedure (size, paint, close, destroy), clearing, window commands, cursors, scrolling, the
// recording's frame, bad window numbers and the PNG snapshots.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "graphics/devices/windows/tests/wstest.h"

namespace quillane {
namespace {

using ws_detail::Colour;
using ws_detail::Ws;

TEST_F(WsTest, OpeningDescribesTheScreenAndPicksColourZero) {
    struct Case {
        int bits;
        std::int32_t palette, background;
        std::uint32_t colour0;
        bool has_palette;
    };
    // On a 24-bit screen backgrounds 0 and 3 make colour 0 black, and 1 and 2 make it white. On a
    // 1-bit screen the same choices come out the other way round. A palette exists only in the
    // rows with many colours and a palette argument of 0.
    const Case cases[] = {
        {24, 0, 0, 0x000000, true},  {24, 0, 1, 0xffffff, true},  {24, 0, 2, 0xffffff, true},
        {24, 0, 3, 0x000000, true},  {24, -1, 1, 0xffffff, false}, {1, 0, 0, 0xffffff, false},
        {1, 0, 3, 0xffffff, false},  {1, 0, 1, 0x000000, false},   {1, 5, 2, 0x000000, false},
    };
    for (const Case& c : cases) {
        // The screen has to be described before WSOPEN, which takes the sizes and the number of
        // colours from it.
        win::SetScreen({1280, 1024, 361, 289, c.bits});
        std::int32_t d[5] = {}, failure = -1;
        WSOPEN(c.palette, c.background, d, failure);
        const std::string what = "bits " + std::to_string(c.bits) + " palette " + std::to_string(c.palette) +
                                 " background " + std::to_string(c.background);
        const std::int32_t colours = c.bits >= 8 ? 256 : 2;
        // The fourth entry is the highest colour number, not the count: 255 on the 24-bit screen
        // and 1 on the 1-bit one.
        EXPECT_EQ((std::vector<std::int32_t>(d, d + 5)), (std::vector<std::int32_t>{1280, 1024, 361, colours - 1, 235}))
            << what;
        EXPECT_EQ(failure, 0) << what;
        EXPECT_EQ(Colour(0), c.colour0) << what;
        // Colour 1 is the bitwise complement of colour 0, so the two always contrast whichever way
        // the background was chosen.
        EXPECT_EQ(Colour(1), c.colour0 ^ 0xffffffu) << what;
        EXPECT_EQ(WSWPRC(0, kWsQueryNewPalette, 0, 0), c.has_palette ? 256 : 0) << what;
        EXPECT_EQ(Colour(-1), 0x000000u) << what;
        EXPECT_EQ(Colour(-2), 0xffffffu) << what;
        EXPECT_EQ(Colour(-3), 0xc0c0c0u) << what;
    }
}

TEST_F(WsTest, TopLevelWindowIsAnnouncedToAnExistingParentOnly) {
    std::vector<std::pair<int, std::uintptr_t>> heard;
    win::ClassInfo frame_class;
    frame_class.name = "frame";
    // The frame stands for a host program's window. It notes the first parameter of the user
    // message, which must be the handle of the new graphics window.
    frame_class.proc = [&](win::Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == win::kUser) heard.push_back({code, wp});
        return win::DefProc(h, code, wp, lp);
    };
    win::RegisterClass(frame_class);
    win::CreateInfo ci;
    ci.class_name = "frame";
    ci.style = win::kOverlappedWindow;
    ci.rect = {0, 0, 300, 200};
    const win::Handle frame = win::Create(ci);
    WSINIT(static_cast<std::int32_t>(frame), 7);
    Options o;
    o.width = 800;
    o.height = 600;
    const win::Handle h = Open(1, o);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(win::ClassName(h), "voxa_windows01");
    EXPECT_EQ(win::Text(h), "VOXA-F 01");
    EXPECT_EQ(win::ClientRect(h), (win::Rect{0, 0, 800, 600}));
    // The parent is only told about the window. The window stays at the top level and does not
    // become the frame's child.
    EXPECT_EQ(win::Parent(h), 0u);
    EXPECT_TRUE(win::IsVisible(h));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, h);
    EXPECT_EQ(SlotN(1).state, 0);
    // By handle the extent is answered but never stored.
    SlotN(1).height1 = 5;
    std::int32_t w1 = 0, h1 = 0, z1 = -1, z2 = -1;
    // The 5 put into the slot beforehand is a marker: a stored extent would replace it with 599.
    // The answers are the highest pixel numbers, one less than the width and height.
    WSSIZE(3, static_cast<std::int32_t>(h), 1, w1, h1, z1, z2);
    EXPECT_EQ((std::vector<std::int32_t>{w1, h1, z1, z2}), (std::vector<std::int32_t>{799, 599, 0, 0}));
    EXPECT_EQ(SlotN(1).height1, 5);

    // A parent handle that names no window hears nothing and stops nothing.
    WSINIT(987654, 0);
    EXPECT_NE(Open(2), 0u);
    // Still the one message from window 1, so opening window 2 did not reach the earlier parent.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WsTest, WindowsBeyondTenShareTheTenClasses) {
    // The class number is (n - 1) % 10 + 1. Window 11 therefore uses class 01, 25 uses 05, and the
    // multiples of ten use 10, never 00.
    const std::pair<int, const char*> cases[] = {{1, "voxa_windows01"}, {10, "voxa_windows10"},
                                                 {11, "voxa_windows01"}, {25, "voxa_windows05"},
                                                 {30, "voxa_windows10"}};
    for (auto [n, cls] : cases) EXPECT_EQ(win::ClassName(Open(n)), cls) << n;
}

// The back setting has three steps here: -1 gives neither back buffer nor recording, 0 gives the
// back buffer alone, and 1 gives both.
TEST_F(WsTest, BackBufferModesAndTheRecordingFrame) {
    Options o;
    o.width = 800;
    o.height = 600;
    o.background = -3;
    o.back = -1;
    Open(1, o);
    EXPECT_EQ(SlotN(1).back_dc, 0u);
    EXPECT_EQ(SlotN(1).recording, 0);
    o.back = 0;
    Open(2, o);
    ASSERT_NE(SlotN(2).back_dc, 0u);
    EXPECT_EQ(SlotN(2).recording, 0);
    const win::Raster& back = BackPixels(2);
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);
    EXPECT_EQ(std::count(back.pixels.begin(), back.pixels.end(), 0xc0c0c0u), 800 * 600);
    o.back = 1;
    Open(3, o);
    const WsRecording* r = WsRecordingOf(SlotN(3).recording);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->description, "VOXA");
    EXPECT_EQ(r->file, "");
    // The frame is not in pixels. It counts 28 units a pixel, so 800 becomes 22400 and 600 becomes
    // 16800.
    EXPECT_EQ(r->frame, (win::Rect{0, 0, 22400, 16800}));
    EXPECT_TRUE(r->lines.empty());
    // The window shows its back buffer once painted: light grey everywhere.
    const win::Raster& shown = WindowPixels(3);
    EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), 0xc0c0c0u), 800 * 600);
}

TEST_F(WsTest, ChildAndAdoptedWindows) {
    const win::Handle top = Open(1);
    Options child;
    // Mode 2 takes the parent as a window number, while mode 3 takes a window handle. The same
    // field therefore means different things, and a missing parent has different results.
    child.mode = 2;
    child.parent = 1;
    child.border = 1;
    const win::Handle h2 = Open(2, child);
    EXPECT_EQ(win::Parent(h2), top);
    EXPECT_EQ(win::ClientRect(h2), (win::Rect{0, 0, 120, 80}));
    EXPECT_TRUE(win::StyleOf(h2) & win::kBorder);

    child.mode = 3;
    child.parent = static_cast<std::int32_t>(top);
    EXPECT_EQ(win::Parent(Open(3, child)), top);
    child.parent = 99999;   // no such window: the window stands alone
    // An unknown handle in mode 3 still gives a window, without a parent. An unknown number in
    // mode 2 gives none.
    const win::Handle lone = Open(4, child);
    ASSERT_NE(lone, 0u);
    EXPECT_EQ(win::Parent(lone), 0u);
    child.mode = 2;
    child.parent = 17;      // a free slot: nothing is made
    EXPECT_EQ(Open(5, child), 0u);

    Options adopt;
    adopt.mode = 4;
    adopt.parent = static_cast<std::int32_t>(top);
    // Mode 4 makes no window but takes over the given one, so slots 1 and 6 now hold the same
    // handle. When the handle names no window, the slot must stay free.
    EXPECT_EQ(Open(6, adopt), top);
    adopt.parent = 99999;
    EXPECT_EQ(Open(7, adopt), 0u);
    EXPECT_EQ(SlotN(7).handle, 0u);

    Options hidden;
    hidden.hidden = 1;
    EXPECT_FALSE(win::IsVisible(Open(8, hidden)));
}

// Resizes the client area the way a user would (a size message for the restored window).
void ResizeClient(win::Handle h, int width, int height) {
    // Moving a window sets its outer rectangle, so the frame's share is added to the wanted client
    // size. If the outer width is 216 for a client width of 200, a client width of 250 needs 266.
    // The top left corner stays where it is.
    const win::Rect r = win::Placement(h), c = win::ClientRect(h);
    win::Move(h, {r.left, r.top, r.left + width + r.Width() - c.Width(), r.top + height + r.Height() - c.Height()});
}

TEST_F(WsTest, SizeMessagesKeepOrRemakeTheBackBuffer) {
    struct Case {
        const char* what;
        int width, height;
        std::int32_t state;
        int back_width, back_height;
        bool same_buffer;
    };
    // The buffer is kept as long as it covers the client area, even when it is larger. Growth in
    // either direction makes a new one of exactly the client size, so 250 by 80 loses 20 rows. The
    // state stays 0 only when the size equals the buffer's.
    const Case cases[] = {
        {"restored to the back buffer's size", 200, 100, 0, 200, 100, true},
        {"shrunk both ways", 150, 80, 1, 200, 100, true},
        {"grown in width only", 250, 80, 1, 250, 80, false},
        {"grown in height only", 120, 130, 1, 120, 130, false},
    };
    for (const Case& c : cases) {
        // Every case needs the original 200 by 100 window, so slots, windows and screen are set up
        // afresh. A case run on the result of the one before would start from another buffer size.
        WsResetForTests();
        win::ResetForTests();
        win::SetScreen({1280, 1024, 361, 289, 24});
        std::int32_t d[5], f;
        WSOPEN(0, 0, d, f);
        Options o;
        o.width = 200;
        o.height = 100;
        const win::Handle h = Open(1, o);
        // A mark in the back buffer's corner that the new buffer must keep.
        win::FillRect(SlotN(1).back_dc, {0, 0, 3, 3}, 0x123456);
        const win::DcId before = SlotN(1).back_dc;
        ResizeClient(h, c.width, c.height);
        EXPECT_EQ(SlotN(1).state, c.state) << c.what;
        EXPECT_EQ(SlotN(1).back_width, c.back_width) << c.what;
        EXPECT_EQ(SlotN(1).back_height, c.back_height) << c.what;
        // The context's identity shows whether the buffer was remade; the sizes alone would not
        // reveal a needless copy.
        EXPECT_EQ(SlotN(1).back_dc == before, c.same_buffer) << c.what;
        EXPECT_EQ(BackPixels(1).At(2, 2), 0x123456u) << c.what;
        // The far corner must have the background colour. In the grown cases it lies outside the
        // old picture, so it was filled and not left undefined.
        EXPECT_EQ(BackPixels(1).At(c.back_width - 1, c.back_height - 1), 0xffffffu) << c.what;
        // The drawing target keeps its own copy of the context. If it were not updated along with
        // the slot, the next primitive would draw into the discarded buffer.
        EXPECT_EQ(Ws().target.back_dc, SlotN(1).back_dc) << c.what;
    }
    // Without a back buffer a resize only sets the code; a close request before it shows as 11.
    Options none;
    none.back = -1;
    const win::Handle h = Open(2, none);
    // A close request counts 10 and a resize 1, and the two are added, so neither hides the other.
    win::Send(h, win::kClose, 0, 0);
    ResizeClient(h, 90, 90);
    EXPECT_EQ(SlotN(2).state, 11);
}

TEST_F(WsTest, PaintCopiesTheBackBufferOrFillsAndMarksTheLoss) {
    const win::Handle h = Open(1);
    // Drawn into the back buffer only, so the red can reach the window in no other way than
    // through the paint message.
    win::FillRect(SlotN(1).back_dc, {5, 5, 10, 10}, 0xff0000);
    win::Send(h, win::kPaint, 0, 0);
    EXPECT_EQ(WindowPixels(1).At(7, 7), 0xff0000u);
    EXPECT_EQ(SlotN(1).state, 0);

    Options none;
    none.back = -1;
    none.background = -1;
    const win::Handle bare = Open(2, none);
    // Green goes straight into the window. With no buffer to restore it from, painting replaces it
    // with the background, here black, and sets state 2 to tell the program to draw again.
    win::FillRect(SlotN(2).window_dc, {0, 0, 4, 4}, 0x00ff00);
    win::Send(bare, win::kPaint, 0, 0);
    EXPECT_EQ(WindowPixels(2).At(1, 1), 0x000000u);
    EXPECT_EQ(SlotN(2).state, 2);
    win::Send(bare, win::kClose, 0, 0);
    // 10 for the close request plus 2 for the lost contents. Clearing settles the loss, since the
    // program is starting a new picture, but leaves the request at 10.
    EXPECT_EQ(SlotN(2).state, 12);
    WSCLRW(2);
    EXPECT_EQ(SlotN(2).state, 10);
}

TEST_F(WsTest, ACloseRequestLeavesTheWindowAndPostsOnce) {
    const win::Handle h = Open(3);
    // Removes the messages from opening, so that the count below covers the close requests alone.
    Pump();
    win::LoadScriptText("close \"VOXA-F 03\"\nclose \"VOXA-F 03\"\n");
    std::vector<win::Message> seen;
    // The queue is emptied after each script line, so the second request arrives when the first
    // has been fully handled. It must find the request already noted and post nothing.
    while (win::RunScriptLine())
        for (const win::Message& m : Pump()) seen.push_back(m);
    EXPECT_TRUE(win::IsWindow(h));
    EXPECT_EQ(SlotN(3).state, 10);
    int posted = 0;
    for (const win::Message& m : seen)
        if (m.code == kWsCloseAsked) {
            ++posted;
            // The first parameter is the event kind and the second the window number; the window
            // procedure copies both when the message comes back.
            EXPECT_EQ(m.wp, 98u);
            EXPECT_EQ(m.lp, 3);
        }
    EXPECT_EQ(posted, 1);
    // Showing the window again settles the code at 10: the request stays known.
    WSWCTL(4, 3, 1, 0);
    EXPECT_EQ(SlotN(3).state, 10);
}

TEST_F(WsTest, DestroyPostsAndFreesTheSlot) {
    const win::Handle h = Open(4);
    // Both identifiers are kept before destroying, because the slot is cleared and could no longer
    // show whether the objects it named were released.
    const win::DcId back = SlotN(4).back_dc;
    const WsContext recording = SlotN(4).recording;
    Pump();
    WSWCTL(1, 4, 1, 0);
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(SlotN(4).handle, 0u);
    EXPECT_EQ(win::DcRaster(back), nullptr);
    EXPECT_EQ(WsRecordingOf(recording), nullptr);
    win::Message m;
    // The filter picks out the one message wanted from whatever else the destruction queued.
    ASSERT_TRUE(win::Peek(m, 0, kWsDestroyed, kWsDestroyed, true));
    EXPECT_EQ(m.wp, 99u);
    EXPECT_EQ(m.lp, 4);
    // The slot is free: every routine leaves it alone.
    std::int32_t handle = -5;
    WSHWND(4, handle);
    // The preset -5 is still there, which shows that the routine returned without writing its
    // result.
    EXPECT_EQ(handle, -5);
}

TEST_F(WsTest, ClearFillsBothPicturesAndStartsANewRecording) {
    Options o;
    o.background = -3;
    Open(1, o);
    const std::int32_t x[2] = {0, 50}, y[2] = {0, 50}, attr[3] = {1, 1, 3};
    WSPLIN(x, y, 2, attr);
    // The old recording's identifier is remembered so that the test can show two things after the
    // clear: that recording is gone, and the slot holds a different one.
    const WsContext old = SlotN(1).recording;
    ASSERT_EQ(Lines(1).size(), 1u);
    WSCLRW(1);
    // Every one of the 120 * 80 = 9600 pixels must be background in the window and in the back
    // buffer, so no part of the wide line survives in either.
    for (const win::Raster* r : {&WindowPixels(1), &BackPixels(1)})
        EXPECT_EQ(std::count(r->pixels.begin(), r->pixels.end(), 0xc0c0c0u), 120 * 80);
    EXPECT_EQ(WsRecordingOf(old), nullptr);
    EXPECT_NE(SlotN(1).recording, old);
    EXPECT_TRUE(Lines(1).empty());
    // Drawing goes on into the new recording.
    WSPLIN(x, y, 2, attr);
    EXPECT_EQ(Lines(1).size(), 1u);
}

TEST_F(WsTest, WindowCommandsShowMoveAndResize) {
    const win::Handle h = Open(5);
    // For command 4 the two last arguments select the state: (0, 1) minimises, (0, 0) hides, and
    // (1, 0) shows the window at normal size again.
    WSWCTL(4, 5, 0, 1);
    EXPECT_EQ(win::ShowStateOf(h), win::kShowMinimized);
    WSWCTL(4, 5, 0, 0);
    EXPECT_FALSE(win::IsVisible(h));
    WSWCTL(4, 5, 1, 0);
    EXPECT_TRUE(win::IsVisible(h));
    EXPECT_EQ(win::ShowStateOf(h), win::kShowNormal);
    WSWCTL(7, 5, 300, 40);
    EXPECT_EQ(win::Placement(h).left, 300);
    EXPECT_EQ(win::Placement(h).top, 40);
    // Command 7 places the outer corner and must leave the client size alone. Command 8 sets the
    // client size and must leave the corner alone.
    EXPECT_EQ(win::ClientRect(h), (win::Rect{0, 0, 120, 80}));
    WSWCTL(8, 5, 400, 250);
    EXPECT_EQ(win::ClientRect(h), (win::Rect{0, 0, 400, 250}));
    EXPECT_EQ(win::Placement(h).left, 300);
    // A resize the program asked for is not reported back to it as a size change, yet the back
    // buffer has followed to the new width.
    EXPECT_EQ(SlotN(5).state, 0);
    EXPECT_EQ(SlotN(5).back_width, 400);
    const win::Rect before = win::Placement(h);
    // Command 9 is unknown and must leave the window as it is.
    WSWCTL(9, 5, 1, 0);
    EXPECT_EQ(win::Placement(h), before);
}

TEST_F(WsTest, CursorCodes) {
    struct Case {
        std::int32_t from, shape, code, class_cursor;
    };
    // Shape -1 switches between hidden and the standard cursor: 0 becomes -1, while -1 and any
    // other shape become 0. Shapes 17 and -2 lie outside the accepted codes and change nothing.
    const Case cases[] = {
        {-1, 5, 5, 5}, {3, 3, 3, 3}, {0, -1, -1, 0}, {7, -1, 0, 0}, {-1, -1, 0, 0}, {4, 17, 4, 4}, {4, -2, 4, 4},
    };
    const win::Handle h = Open(1);
    for (const Case& c : cases) {
        SlotN(1).cursor = c.from;
        // The class cursor is set to match the starting code, with 0 for a hidden one, so that a
        // row expecting no change starts from a consistent pair.
        win::SetClassCursor(h, c.from < 0 ? 0 : c.from);
        WSCURS(1, c.shape);
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.shape);
        EXPECT_EQ(SlotN(1).cursor, c.code) << what;
        EXPECT_EQ(win::ClassCursor(h), c.class_cursor) << what;
    }
    // For the active window the new shape must show at once and not only after the next mouse
    // move.
    win::SetActive(h);
    WSCURS(1, 8);
    EXPECT_EQ(win::CursorShape(), 8);
}

TEST_F(WsTest, ScrollRequests) {
    std::int32_t status = -1;
    const std::int32_t on[2] = {1, 0};
    WSSCRL(911, on, 0, 0, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Ws().window_events);
    WSSCRL(500, on, 0, 0, 0, status);
    // An unknown request number is answered with 411, while the two known ones answer 0.
    EXPECT_EQ(status, 411);

    Open(2);
    // The strip is drawn in the window only. The back buffer stays white at first, which makes it
    // possible to tell which of the two pictures each later pixel came from.
    win::FillRect(SlotN(2).window_dc, {0, 0, 120, 10}, 0x0000ff);
    SlotN(2).state = 1;
    const std::int32_t scroll[2] = {2, 20};
    WSSCRL(912, scroll, 0, 0, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SlotN(2).state, 0);
    EXPECT_EQ(WindowPixels(2).At(5, 25), 0x0000ffu);   // moved down by 20
    EXPECT_EQ(WindowPixels(2).At(5, 5), 0xffffffu);    // the uncovered strip from the back buffer
    // The uncovered strip has to be fetched before the back buffer is overwritten. In the other
    // order, the blue rows would be copied back into the gap.
    EXPECT_EQ(BackPixels(2).At(5, 25), 0x0000ffu);     // the back buffer takes the window's picture
}

TEST_F(WsTest, BadWindowNumbersDoNothing) {
    Open(1);
    const std::int32_t params[12] = {0, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0};
    const std::int32_t name[1] = {'A'};
    for (std::int32_t n : {0, -1, 31, 1000}) WSCRWI(n, 1, 0, params, name, 1);
    // Window 2 is a valid number but the mode is not, so its slot must stay free. The loop below
    // relies on that when it uses 2 as its free slot.
    WSCRWI(2, 5, 0, params, name, 1);   // no such mode
    for (std::int32_t n : {0, -1, 31, 1000, 2}) {   // out of range, or a free slot
        WSSELW(n);
        // The -7 values are markers that a routine would overwrite if it answered for a window
        // that does not exist.
        std::int32_t w = -7, h = -7, z1 = -7, z2 = -7, handle = -7, status = -7;
        WSSIZE(1, n, 1, w, h, z1, z2);
        EXPECT_EQ(w, -7) << n;
        WSHWND(n, handle);
        EXPECT_EQ(handle, -7) << n;
        WSCLRW(n);
        for (std::int32_t op : {1, 4, 6, 7, 8}) WSWCTL(op, n, 1, 1);
        WSCURS(n, 3);
        const std::int32_t v[2] = {n, 5};
        WSSCRL(912, v, 0, 0, 0, status);
        // A scroll for a missing window is ignored and not reported as an error, unlike an unknown
        // request.
        EXPECT_EQ(status, 0) << n;
    }
    // Selecting a bad number leaves no window as the drawing target. Only window 1 exists at the
    // top level, so none of the refused creations left a window behind.
    EXPECT_EQ(Ws().target.slot, 0);
    EXPECT_EQ(win::Children(0).size(), 1u);
}

// ----- snapshots -----

class WsSnapshotTest : public WsTest {
protected:
    void SetUp() override {
        WsTest::SetUp();
        // The process number keeps test programs running side by side out of each other's folders.
        // Leftovers from an earlier process with the same number are removed next, since they
        // would upset the file lists.
        folder_ = std::filesystem::temp_directory_path() / ("ws_snap_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv(kWsSnapshotEnvironment, folder_.c_str(), 1);
    }
    void TearDown() override {
        // Snapshots are switched off before the base class cleans up, and the variable does not
        // carry over to later tests in the same process.
        unsetenv(kWsSnapshotEnvironment);
        std::filesystem::remove_all(folder_);
        WsTest::TearDown();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_)) names.push_back(e.path().filename());
        // The directory is read in no particular order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path folder_;
};

TEST_F(WsSnapshotTest, DrawnWindowsAreSavedBeforeClearingAndDestroying) {
    Open(1);
    WSCLRW(1);   // nothing drawn yet: nothing saved
    EXPECT_TRUE(Files().empty());
    const std::int32_t x[2] = {0, 50}, y[2] = {0, 50}, attr[3] = {0, 1, 1};
    WSPLIN(x, y, 2, attr);
    WSCLRW(1);
    // Nothing was drawn since the previous clear, so this one must not save a second file.
    WSCLRW(1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"win01-0001.png"}));
    // The running number is shared by all windows, so window 12 would come next with 0002. That
    // name is taken, and the snapshot must go on to 0003 and not replace the file.
    std::ofstream(folder_ / "win12-0002.png") << "taken";
    Open(12);
    WSPLIN(x, y, 2, attr);
    WSWCTL(1, 12, 1, 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"win01-0001.png", "win12-0002.png", "win12-0003.png"}));
}

TEST_F(WsSnapshotTest, TestPatternReadBackByImageMagick) {
    Options o;
    o.background = -3;
    o.width = 400;
    o.height = 300;
    Open(1, o);
    for (std::int32_t style = 1; style <= 5; ++style) {
        // Each style gets its own height, 20 apart, so the five bent lines do not run into each
        // other.
        const std::int32_t x[3] = {10, 150, 300}, y[3] = {280 - 20 * style, 290 - 20 * style, 280 - 20 * style};
        const std::int32_t attr[3] = {0, style, style == 1 ? 3 : 1};
        WSPLIN(x, y, 3, attr);
    }
    const std::int32_t rgb[3] = {200, 30, 30};
    WSCOLR(5, rgb, 1);
    const std::int32_t px[4] = {20, 120, 120, 20}, py[4] = {20, 20, 120, 120};
    WSFILL(px, py, 4, 5, 0);
    for (std::int32_t font = 0; font < 16; ++font) {
        const std::int32_t text[2] = {'A' + font, 'g'};
        // The sixteen fonts form a grid of eight columns and two rows. Font 15 lands at x = 140 +
        // 16 * 7 = 252 and y = 150 - 30 = 120, showing 'P' followed by 'g'.
        const std::int32_t record[7] = {140 + 16 * (font % 8), 150 - 30 * (font / 8), 0, font, 6, 0, 0};
        std::int32_t width = 0;
        WSTEXT(text, 2, record, 0, 1, width);
    }
    const std::int32_t turned[5] = {'V', 'O', 'X', 'A', '!'};
    const std::int32_t record[7] = {370, 30, 1, 1, 8, 0, 0};
    std::int32_t width = 0;
    WSTEXT(turned, 5, record, 900, 1, width);
    // A copy is needed because the clear that writes the file also wipes the live picture.
    const win::Raster expected = WindowPixels(1);
    WSCLRW(1);
    ASSERT_EQ(Files(), (std::vector<std::string>{"win01-0001.png"}));
    int w = 0, h = 0;
    const std::vector<std::uint32_t> read = ReadPngPixels((folder_ / "win01-0001.png").string(), w, h);
    // Reading back needs an outside converter, and an empty result means that there is none. The
    // test is then skipped, though the check that the file was written has already run.
    if (read.empty()) GTEST_SKIP() << "neither pngtopnm nor convert is installed";
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 300);
    EXPECT_EQ(read, expected.pixels);
    // The pattern really is there: grey background, red area, black outline and ink.
    EXPECT_EQ(read[5 * 400 + 5], 0xc0c0c0u);
    // User y 70 is row 300 - 1 - 70 = 229, inside the area, and 200, 30, 30 is c81e1e. User y 20
    // is row 279, the lower edge, which outline flag 0 draws in black.
    EXPECT_EQ(read[(300 - 1 - 70) * 400 + 70], 0xc81e1eu);
    EXPECT_EQ(read[(300 - 1 - 20) * 400 + 70], 0x000000u);
}

}  // namespace
}  // namespace quillane
