// graphics/devices/windows/wswindow.cpp: the graphics windows: the window table, opening the
// screen, creating windows in their classes with back buffers and recordings, selecting, sizing,
// clearing, showing, moving and destroying them, cursors, scrolling, the window procedure and the
// PNG snapshots.
//
// A window's state code: 0 quiet; 1 resized (size message); 2 painted while it had no back buffer.
// A close request adds 10 (once) and the window stays. Clearing turns 2 into 0 (12 into 10);
// showing, moving, resizing and scrolling turn any code into 0 (10 when a close was asked).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/devices/windows/ws_state.h"
#include "platform/win/controls.h"

namespace quillane {
namespace ws_detail {

namespace {
State state;
// The state that drawing goes to: the windows' own unless UseState puts another in its place. The
// window table, target and recordings in this unit are reached through `state` directly, so they
// stay the windows' even while another state is in use.
State* in_use = &state;
}

State& Ws() { return *in_use; }

// Returns nullptr when the windows' own state was in use, which is also the argument that selects
// it again. A caller can therefore hand the result back to restore what was there: UseState(p)
// gives nullptr, and UseState(nullptr) then ends the use of p.
State* UseState(State* other) {
    State* previous = in_use;
    in_use = other ? other : &state;
    return previous == &state ? nullptr : previous;
}

// A slot counts as free while its handle is 0, whatever else it still holds. Callers look the slot
// up again after sending messages, since a destroy clears the handle.
Slot* SlotOf(std::int32_t n) {
    if (n < 1 || n > kWindows) return nullptr;
    Slot& s = state.slots[static_cast<std::size_t>(n - 1)];
    return s.handle ? &s : nullptr;
}

int NumberOf(win::Handle window) {
    // Free slots hold handle 0, so without this test a null window would be taken for the first
    // free one.
    if (!window) return 0;
    for (int i = 0; i < kWindows; ++i)
        if (state.slots[static_cast<std::size_t>(i)].handle == window) return i + 1;
    return 0;
}

// Negative indices pick the fixed colours: -1 black, -2 white, -3 and below light grey (-5 gives
// min(5, 3) - 1 = entry 2). Indices above 256 use entry 256. The table comes from the state in
// use, so a page draws with its own colours.
std::uint32_t Colour(std::int32_t index) {
    static constexpr std::uint32_t kFixed[3] = {0x000000, 0xffffff, 0xc0c0c0};
    if (index < 0) return kFixed[std::min<std::int32_t>(-index, 3) - 1];
    return Ws().colour_table[static_cast<std::size_t>(std::min<std::int32_t>(index, 256))];
}

bool IsRecording(WsContext context) { return state.recordings.count(context) != 0; }

// A context without a recording is passed over, so callers need not test for one first.
void Record(WsContext context, const std::string& line) {
    auto it = state.recordings.find(context);
    if (it != state.recordings.end()) it->second.lines.push_back(line);
}

void MarkDrawn() {
    if (in_use != &state) return;   // a page, not a window
    Slot* s = SlotOf(state.target.slot + 1);
    // The target is a copy and may outlive its window; comparing handles keeps a new window in the
    // same slot from being marked.
    if (s && s->handle == state.target.window) s->drawn = true;
}

std::string Hex(std::uint32_t colour) {
    char buf[8];
    // The mask holds the text to six digits, which with the terminator fits the buffer.
    std::snprintf(buf, sizeof buf, "%06x", colour & 0xffffffu);
    return buf;
}

// Does nothing unless the window was drawn on and the folder is set. The mark is cleared only
// after a successful save, so a failed one is tried again at the next clear or destroy.
void Snapshot(int n) {
    Slot* s = SlotOf(n);
    if (!s || !s->drawn) return;
    const char* folder = std::getenv(kWsSnapshotEnvironment);
    if (!folder || !*folder) return;
    const win::Raster* raster = win::WindowRaster(s->handle);
    if (!raster) return;
    std::filesystem::path path;
    // One sequence number serves all windows and is advanced past files already there, so an
    // earlier run's pictures are not overwritten: window 3 may get win03-0007.png and window 1
    // then win01-0008.png.
    do {
        char name[32];
        std::snprintf(name, sizeof name, "win%02d-%04d.png", n, ++state.snapshot_seq);
        path = std::filesystem::path(folder) / name;
    } while (std::filesystem::exists(path));
    if (win::SavePng(*raster, path.string())) s->drawn = false;
}

}  // namespace ws_detail

using namespace ws_detail;

const char* const kWsSnapshotEnvironment = "QUILLANE_SCREEN_PNG_DIR";

namespace {

constexpr const char* kClassPrefix = "voxa_windows";

// The class of window N: the ten classes serve windows 1-10, 11-20 and 21-30 alike.
std::string ClassFor(std::int32_t n) {
    char buf[24];
    // Window 10 gives 9 % 10 + 1 = 10, window 11 gives 10 % 10 + 1 = 1 and so shares
    // "voxa_windows01" with windows 1 and 21.
    std::snprintf(buf, sizeof buf, "%s%02d", kClassPrefix, (n - 1) % 10 + 1);
    return buf;
}

void RegisterClasses() {
    for (int i = 1; i <= 10; ++i) {
        std::string name = ClassFor(i);
        // WSCRWI calls this for each window it creates, so classes that exist are left as they
        // are.
        if (win::ClassExists(name)) continue;
        win::ClassInfo info;
        info.name = name;
        info.proc = WSWPRC;
        info.cursor = 0;
        info.background = win::kNoBackground;
        win::RegisterClass(info);
    }
}

// The code a window goes back to once the driver has seen what happened to it.
std::int32_t Settled(std::int32_t code) { return code >= 10 ? 10 : 0; }

// Paints a window now when it is waiting for a paint.
void RepaintNow(win::Handle window) {
    if (!win::IsInvalid(window) || !win::IsVisible(window)) return;
    // Validated before the paint is sent, so that the same paint does not come once more from the
    // queue. The message is sent, not posted: OnPaint has run, and may have changed the state
    // code, when this returns.
    win::Validate(window);
    win::Send(window, win::kPaint, 0, 0);
}

void DeleteBackBuffer(Slot& s) {
    // The target holds its own copy of the context; left in place, later drawing would go to a
    // deleted one.
    if (state.target.back_dc == s.back_dc) state.target.back_dc = 0;
    // The context goes first because the bitmap is still selected into it.
    if (s.back_dc) win::DeleteDc(s.back_dc);
    if (s.back_bitmap) win::DeleteBitmap(s.back_bitmap);
    s.back_dc = 0;
    s.back_bitmap = 0;
    s.back_width = s.back_height = 0;
}

void DeleteRecording(Slot& s) {
    // Clears the target's copy too. A caller that replaces the recording must note beforehand
    // whether it was the current one, as WSCLRW does.
    if (state.target.recording == s.recording) state.target.recording = 0;
    state.recordings.erase(s.recording);
    s.recording = 0;
}

// A back buffer of WIDTH by HEIGHT filled with the background colour.
void MakeBackBuffer(Slot& s, int width, int height) {
    // The bitmap is at least 1 by 1, while the slot keeps the size asked for, which OnSize
    // compares with. An earlier buffer is not released here: the caller has deleted it or kept its
    // handles.
    s.back_bitmap = win::CreateBitmap(std::max(1, width), std::max(1, height), Colour(s.background));
    s.back_dc = win::CreateMemoryDc();
    win::SelectBitmap(s.back_dc, s.back_bitmap);
    s.back_width = width;
    s.back_height = height;
}

void FillClient(const Slot& s) {
    win::Rect c = win::ClientRect(s.handle);
    win::FillRect(s.window_dc, c, Colour(s.background));
    // Filled at its own size, since the buffer may be larger than the client area after the window
    // shrank.
    if (s.back_dc) win::FillRect(s.back_dc, {0, 0, s.back_width, s.back_height}, Colour(s.background));
}

void MakeCurrent(int n) {
    Slot& s = state.slots[static_cast<std::size_t>(n - 1)];
    // The target is a copy of the slot's values, not a reference. Whatever replaces a context or
    // recording in the slot must also update the target when it is the current one.
    state.target = Target{n - 1, s.handle, s.window_dc, s.height1, s.back_dc, s.recording};
}

std::intptr_t OnSize(Slot& s, std::uintptr_t kind, std::intptr_t lp) {
    // Other kinds, such as minimising, leave both the buffer and the state code alone.
    if (kind != win::kSizeRestored && kind != win::kSizeMaximized) return 0;
    const int width = win::PointX(lp), height = win::PointY(lp);
    if (!s.back_dc) {
        // 11 keeps the close request beside the resize.
        s.state = s.state >= 10 ? 11 : 1;
        return 0;
    }
    // A restore to the buffer's own size, as when a new window is first shown, is no resize for
    // the driver.
    if (kind == win::kSizeRestored && width == s.back_width && height == s.back_height) return 0;
    s.state = s.state >= 10 ? 11 : 1;
    // Both sides must be smaller to keep the buffer. From 800 by 600, a window of 700 by 500 keeps
    // it; one of 700 by 650 gets a new buffer, into which 700 by 600 pixels of the old picture are
    // copied.
    if (width < s.back_width && height < s.back_height) return 0;   // the larger buffer stays
    // MakeBackBuffer overwrites the slot's handles; this copy keeps the old ones for taking over
    // the picture and then releasing them.
    Slot old = s;
    MakeBackBuffer(s, width, height);
    win::BlockCopy(s.back_dc, 0, 0, std::min(width, old.back_width), std::min(height, old.back_height),
                   old.back_dc, 0, 0, win::kRopCopy);
    // Redirected before the old context is deleted, so that the current window goes on drawing
    // into the live buffer.
    if (state.target.back_dc == old.back_dc) state.target.back_dc = s.back_dc;
    win::DeleteDc(old.back_dc);
    win::DeleteBitmap(old.back_bitmap);
    return 0;
}

// With a back buffer the picture is restored and the driver hears nothing. Without one only the
// background can be painted, so the state code tells the driver to draw again.
std::intptr_t OnPaint(Slot& s) {
    if (s.back_dc) {
        win::BlockCopy(s.window_dc, 0, 0, s.back_width, s.back_height, s.back_dc, 0, 0, win::kRopCopy);
    } else {
        win::FillRect(s.window_dc, win::ClientRect(s.handle), Colour(s.background));
        // Only a quiet window changes: a resize not yet reported stays 1 and is not turned into a
        // mere redraw.
        if (s.state == 0) s.state = 2;
        if (s.state == 10) s.state = 12;
    }
    return 0;
}

}  // namespace

void WSINIT(std::int32_t parent, std::intptr_t instance) {
    state.parent = static_cast<win::Handle>(static_cast<std::intptr_t>(parent));
    state.instance = instance;
    state.target.back_dc = 0;
    state.target.recording = 0;
    state.forced = -1;
    state.echo_x.clear();
    state.echo_y.clear();
}

void WSOPEN(std::int32_t palette, std::int32_t background, std::int32_t description[5], std::int32_t& failure) {
    const win::Screen screen = win::ScreenMetrics();
    // At most 8 bits count, so a 32-bit display yields 256 colours and the highest index reported
    // is 255.
    state.bits = std::clamp(screen.bits_per_pixel, 1, 8);
    state.planes = 1;
    state.colours = 1 << state.bits;
    state.line_unit = 1;
    state.page = WsPage{};
    // With 256 colours, backgrounds 1 and 2 put white at index 0; with two colours, 0 and 3 do.
    // Any other value puts black there.
    const bool dark_first = !((state.colours < 3 && (background == 0 || background == 3)) ||
                              (state.colours >= 3 && (background == 1 || background == 2)));
    const std::uint32_t first = dark_first ? 0x000000 : 0xffffff, second = dark_first ? 0xffffff : 0x000000;
    state.colour_table.fill(0);
    state.palette_entries.fill(0);
    state.palette = !(palette < 0 || state.colours < 3);
    if (state.palette) {
        state.palette_entries[0] = first;
        state.palette_entries[1] = second;
    }
    state.colour_table[0] = first;
    state.colour_table[1] = second;
    // The table is emptied without releasing anything, so windows are created after this call.
    for (Slot& s : state.slots) s = Slot{};
    description[0] = screen.width;
    description[1] = screen.height;
    description[2] = screen.width_mm;
    description[3] = state.colours - 1;
    description[4] = 235;
    failure = 0;
}

void WSCRWI(std::int32_t n, std::int32_t mode, std::int32_t parent, const std::int32_t params[12],
            const std::int32_t* name, std::int32_t length) {
    if (n < 1 || n > kWindows || mode < 1 || mode > 4) return;
    RegisterClasses();
    const bool hidden = params[0] != 0;
    const std::int32_t x = params[2], y = params[3], width = params[4], height = params[5];
    const std::int32_t back_mode = params[7];
    std::uint32_t style = win::kClipChildren | (params[10] != 0 ? win::kBorder : 0u);
    win::Handle owner_of_child = 0;
    if (mode == 2) {
        Slot* p = SlotOf(parent);
        if (!p) return;
        owner_of_child = p->handle;
    } else if (mode == 3) {
        owner_of_child = win::IsWindow(static_cast<win::Handle>(parent)) ? static_cast<win::Handle>(parent) : 0;
        // From here on the window takes the top-level path, including the notice to the parent
        // kept by WSINIT.
        if (!owner_of_child) mode = 1;   // an unknown parent: the window stands alone
    } else if (mode == 4 && !win::IsWindow(static_cast<win::Handle>(parent))) {
        return;
    }
    std::string title;
    for (std::int32_t i = 0; name && i < length; ++i) title += static_cast<char>(name[i] & 0xff);

    win::Handle h = 0;
    const win::Rect client{x, y, x + width, y + height};
    if (mode == 4) {
        h = static_cast<win::Handle>(parent);
    } else {
        win::CreateInfo ci;
        ci.class_name = ClassFor(n);
        ci.text = title;
        if (mode == 1) {
            style |= win::kOverlappedWindow | win::kPopup;
            // The rectangle is widened by the frame, so that the client area gets the width and
            // height asked for.
            ci.rect = win::FrameForClient(client, style, false, false);
        } else {
            style |= win::kChild | win::kClipSiblings;
            ci.parent = owner_of_child;
            ci.rect = win::FrameForClient(client, style, false, true);
        }
        ci.style = style;
        // Until the slot holds the handle, WSWPRC finds no number for this window, and sizes or
        // paints arriving meanwhile leave no state code.
        h = win::Create(ci);
        // The slot has not been touched yet, so a failed creation leaves its former window in
        // place.
        if (!h) return;
        if (mode == 1) win::RegisterHotKey(h, 27);
    }

    Slot& s = state.slots[static_cast<std::size_t>(n - 1)];
    // What the slot held before is released first, because the reset below wipes its handles.
    if (s.window_dc) win::ReleaseDc(s.window_dc);
    DeleteBackBuffer(s);
    DeleteRecording(s);
    s = Slot{};
    s.handle = h;
    s.window_dc = win::GetDc(h);
    // Limited to the indices Colour tells apart.
    s.background = std::clamp<std::int32_t>(params[1], -3, 256);
    if (back_mode >= 0) MakeBackBuffer(s, width, height);
    if (back_mode > 0) WSMETA(static_cast<std::int32_t>(h), s.recording, "");
    // Comes after the buffer and the recording are made, since it copies their handles into the
    // target.
    MakeCurrent(n);
    if (mode != 4) {
        const win::Handle told = mode == 1 ? state.parent : owner_of_child;
        if (win::IsWindow(told)) win::Send(told, win::kUser, h, 0);
        // Tested again because the window told of the creation has run its own code and may have
        // destroyed this one.
        if (!hidden && win::IsWindow(h)) {
            win::Show(h, true);
            RepaintNow(h);
        }
    }
    // Showing and painting may have left code 1 or 2. The driver caused them itself, so they are
    // not reported as news.
    if (SlotOf(n)) SlotOf(n)->state = 0;
}

void WSSELW(std::int32_t n) {
    if (!SlotOf(n)) return;
    // Selecting again also brings the target up to date with the slot, for instance with a height
    // that WSSIZE stored since.
    MakeCurrent(n);
    win::BringToTop(state.target.window);
}

void WSSIZE(std::int32_t mode, std::int32_t window, std::int32_t store, std::int32_t& width1,
            std::int32_t& height1, std::int32_t& z1, std::int32_t& z2) {
    // Stays null in mode 3, so a size asked by handle is never stored.
    Slot* s = nullptr;
    win::Handle h = static_cast<win::Handle>(window);
    if (mode != 3) {
        s = SlotOf(window);
        if (!s) return;
        h = s->handle;
    }
    const win::Rect c = win::ClientRect(h);
    // The last pixel's coordinate: a client area 800 wide gives 799.
    width1 = c.Width() - 1;
    height1 = c.Height() - 1;
    z1 = 0;
    z2 = 0;
    if (store != 0 && s) {
        s->width1 = width1;
        s->height1 = height1;
    }
}

void WSHWND(std::int32_t n, std::int32_t& handle) {
    if (Slot* s = SlotOf(n)) handle = static_cast<std::int32_t>(s->handle);
}

void WSCLRW(std::int32_t n) {
    Slot* s = SlotOf(n);
    if (!s) return;
    // Taken before the fill, while the picture still exists.
    Snapshot(n);
    // A waiting paint is dealt with now; coming after the clear, it could set code 2 and ask for a
    // redraw of an empty window.
    RepaintNow(s->handle);
    if (!(s = SlotOf(n))) return;
    FillClient(*s);
    if (s->recording) {
        // Read before DeleteRecording, which sets the target's recording to 0.
        const bool current = state.target.recording == s->recording;
        DeleteRecording(*s);
        WSMETA(static_cast<std::int32_t>(s->handle), s->recording, "");
        if (current) state.target.recording = s->recording;
    }
    // Only the redraw request is settled: 2 becomes 0 and 12 becomes 10, while a resize (1 or 11)
    // is still to be reported.
    if (s->state == 2 || s->state == 12) s->state -= 2;
    s->drawn = false;
}

void WSWCTL(std::int32_t operation, std::int32_t n, std::int32_t flag, std::int32_t second) {
    Slot* s = SlotOf(n);
    if (!s) return;
    const win::Handle h = s->handle;
    switch (operation) {
    case 1: {
        Snapshot(n);
        if (flag != 0 && win::IsWindow(h)) win::Destroy(h);
        // Reached by index, because the destroy message has already cleared the handle and SlotOf
        // would find nothing to release.
        Slot& slot = state.slots[static_cast<std::size_t>(n - 1)];
        DeleteBackBuffer(slot);
        DeleteRecording(slot);
        // With FLAG 0 the window and its slot remain; only the back buffer and the recording are
        // given up.
        if (flag != 0) {
            if (slot.window_dc) win::ReleaseDc(slot.window_dc);
            slot = Slot{};
            if (state.target.slot == n - 1) state.target = Target{};
        }
        return;
    }
    case 4:
        if (flag != 0) {
            win::SetShowState(h, win::kShowNormal);
            RepaintNow(h);
        } else if (second == 1) {
            win::SetShowState(h, win::kShowMinimized);
        } else {
            win::Show(h, false);
        }
        break;
    case 6:
        if (flag != 0) win::BringToTop(h);
        return;
    case 7: {
        const win::Rect r = win::Placement(h);
        // FLAG and SECOND are the new left and top of the outer frame; its size is kept.
        win::Move(h, {flag, second, flag + r.Width(), second + r.Height()});
        break;
    }
    case 8: {
        const win::Rect r = win::Placement(h), c = win::ClientRect(h);
        // FLAG and SECOND are the new client size, so the frame's share is added: outer width 816,
        // client 800 and FLAG 640 give 656.
        win::Move(h, {r.left, r.top, r.left + flag + r.Width() - c.Width(), r.top + second + r.Height() - c.Height()});
        break;
    }
    default:
        return;   // 9 (re-parent) and the rest: nothing
    }
    // Looked up again in case the window went away meanwhile. Size and paint messages caused by
    // the request itself are thus not reported, but a close request is kept.
    if ((s = SlotOf(n))) s->state = Settled(s->state);
}

void WSCURS(std::int32_t n, std::int32_t shape) {
    Slot* s = SlotOf(n);
    if (!s) return;
    auto set = [&](std::int32_t code) {
        s->cursor = code;
        win::SetClassCursor(s->handle, code);
        if (win::Active() == s->handle) win::SetCursorShape(code);
    };
    if (shape >= 0 && shape <= 16) {
        if (shape != s->cursor) set(shape);
    } else if (shape == -1) {
        // The arrow is showing already, so only the code changes; ListCursor in the input loop
        // acts on negative codes alone. A second -1 finds the code at -1 and goes back to 0.
        if (s->cursor == 0) {
            s->cursor = -1;
        } else {
            set(0);
        }
    }
}

void WSSCRL(std::int32_t request, const std::int32_t values[2], std::int32_t, std::int32_t, std::int32_t,
            std::int32_t& status) {
    if (request == 911) {
        // Read by the input loop, which reports resizes, redraws and close requests only while
        // this is set.
        state.window_events = values[0] != 0;
        status = 0;
        return;
    }
    if (request != 912) {
        status = kWsUnknownRequest;
        return;
    }
    status = 0;
    Slot* s = SlotOf(values[0]);
    if (!s) return;
    const std::int32_t dy = values[1];
    const win::Rect c = win::ClientRect(s->handle);
    // The picture moves by DY; the strip it uncovers is painted again from the back buffer, or
    // with the background without one.
    win::BlockCopy(s->window_dc, 0, dy, c.Width(), c.Height(), s->window_dc, 0, 0, win::kRopCopy);
    // In a window 600 high, DY 20 uncovers rows 0 to 19 and DY -20 rows 580 to 599. The limits
    // keep the strip inside the window when DY exceeds its height.
    const win::Rect strip = dy >= 0 ? win::Rect{0, 0, c.Width(), std::min(dy, c.Height())}
                                    : win::Rect{0, std::max(0, c.Height() + dy), c.Width(), c.Height()};
    if (s->back_dc) {
        // The buffer still holds the picture as it was before scrolling, so it must be read before
        // the copy at the end replaces it.
        win::BlockCopy(s->window_dc, strip.left, strip.top, strip.Width(), strip.Height(), s->back_dc, strip.left,
                       strip.top, win::kRopCopy);
    } else {
        win::FillRect(s->window_dc, strip, Colour(s->background));
    }
    win::Validate(s->handle);
    s->state = Settled(s->state);
    // The buffer takes over the scrolled picture; otherwise the next paint would bring the old one
    // back.
    if (s->back_dc)
        win::BlockCopy(s->back_dc, 0, 0, s->back_width, s->back_height, s->window_dc, 0, 0, win::kRopCopy);
    s->drawn = true;
}

void WSMETA(std::int32_t window, std::int32_t& metafile, std::string_view file) {
    const win::Screen screen = win::ScreenMetrics();
    const win::Rect c = win::ClientRect(static_cast<win::Handle>(window));
    // Whole hundredths of a millimetre a pixel, rounded down: 508 mm over 1920 pixels gives 26, so
    // a client 800 wide has a frame of 20800. A screen without a size gives 0 instead of dividing
    // by it.
    const int fx = screen.width > 0 ? screen.width_mm * 100 / screen.width : 0;
    const int fy = screen.height > 0 ? screen.height_mm * 100 / screen.height : 0;
    WsRecording r;
    r.description = "VOXA";
    r.file = std::string(file);
    r.frame = {c.left * fx, c.top * fy, c.right * fx, c.bottom * fy};
    // Numbers only count upwards, so the context of a deleted recording does not come to name a
    // newer one.
    metafile = state.next_recording++;
    state.recordings[metafile] = std::move(r);
}

std::intptr_t WSWPRC(win::Handle window, int message, std::uintptr_t wp, std::intptr_t lp) {
    const int n = NumberOf(window);
    Slot* s = SlotOf(n);
    switch (message) {
    case win::kDestroy:
        if (!s) break;
        Snapshot(n);
        // The number travels in the message, since the handle no longer leads to the slot once it
        // is cleared below.
        win::Post(window, kWsDestroyed, 99, n);
        // Only the handle goes: contexts, bitmap and recording stay in the slot until WSWCTL or
        // the next WSCRWI for this number releases them.
        s->handle = 0;
        return 0;
    case win::kSize:
        if (s) return OnSize(*s, wp, lp);
        break;
    case win::kPaint:
        if (!s) break;
        return OnPaint(*s);
    case win::kClose:
        // Answered here and not by DefProc, whose usual reply to a close is to destroy the window.
        if (!s) return 0;
        // Further requests find a code of 10 or more and post nothing; a resize not yet reported
        // becomes 11 and keeps both facts.
        if (s->state < 10) {
            s->state += 10;
            win::Post(window, kWsCloseAsked, 98, n);
        }
        return 0;
    case kWsPaletteChanged:
    case kWsQueryNewPalette:
        return state.palette ? static_cast<std::intptr_t>(state.palette_entries.size()) : 0;
    case win::kHotKey:
        return 0;
    default:
        // The input handler answers false for what it does not use, and the default procedure then
        // gets it.
        if (InputMessage(window, n, message, wp, lp)) return 0;
        break;
    }
    return win::DefProc(window, message, wp, lp);
}

// The pointer is not to be kept across a clear or destroy of the window, which erase its
// recording.
const WsRecording* WsRecordingOf(WsContext context) {
    auto it = state.recordings.find(context);
    return it == state.recordings.end() ? nullptr : &it->second;
}

void WsResetForTests() {
    state = State{};
    // Also ends the use of another state that a test may have left selected.
    in_use = &state;
}

}  // namespace quillane
