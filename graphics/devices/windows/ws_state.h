// graphics/devices/windows/ws_state.h: the state the window and drawing routines share: the
// window table, the current drawing target, the colours, the font cache and the recordings.
// Only this library's sources and tests include it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "graphics/devices/windows/wslayer.h"
#include "platform/win/draw.h"
#include "platform/win/raster.h"

namespace quillane::ws_detail {

constexpr int kWindows = 30;

struct Slot {
    win::Handle handle = 0;          // 0: free
    std::int32_t state = 0;          // 0 quiet, 1 resized, 2 painted without back buffer; +10 close asked
    win::DcId window_dc = 0;         // the window's own device context, kept while it exists
    win::DcId back_dc = 0;           // back buffer: memory context and bitmap, 0 when none
    win::BitmapId back_bitmap = 0;
    std::int32_t back_width = 0, back_height = 0;
    WsContext recording = 0;         // 0 when none
    std::int32_t width1 = 0, height1 = 0;   // as stored by WSSIZE
    std::int32_t background = 0;     // -3 .. 256
    std::int32_t cursor = -1;        // -1 .. 16
    bool drawn = false;              // drawn on since its last snapshot
};

struct Target {                       // the current drawing target
    int slot = -1;
    win::Handle window = 0;
    win::DcId window_dc = 0;
    std::int32_t height1 = 0;
    win::DcId back_dc = 0;
    WsContext recording = 0;
};

struct State {
    std::array<Slot, kWindows> slots{};
    win::Handle parent = 0;
    std::intptr_t instance = 0;
    // screen, from WSOPEN
    std::int32_t colours = 2, bits = 1, planes = 1;
    bool palette = false;
    std::array<std::uint32_t, 256> palette_entries{};
    std::array<std::uint32_t, 257> colour_table{};
    std::int32_t line_unit = 1;
    WsPage page;                      // origins and orientation (the height is the target's)
    Target target;
    std::int32_t forced = -1;
    bool window_events = false;
    // last input event and echo points (the input loop's)
    std::int32_t event_kind = 0, event_value = 0, mouse_x = 0, mouse_y = 0;
    win::Handle mouse_window = 0;
    std::int32_t mouse_slot = 0, left_button = 0, right_button = 0;
    std::vector<std::int32_t> echo_x, echo_y;
    // a rubber band in progress (the input loop's)
    bool band = false;
    std::int32_t band_echo = 0, band_window = 0, anchor_x = 0, anchor_y = 0, band_x = 0, band_y = 0;
    // text font cache
    std::int32_t font_index = -1, font_height = -1, font_slant = -1, font_angle = -1;
    bool have_font = false;
    win::GraphicsFont font;
    std::int32_t text_colour = -1;
    // recordings by context
    std::map<WsContext, WsRecording> recordings;
    WsContext next_recording = kWsRecordingBase;
    int snapshot_seq = 0;
};

// The state the primitives draw with: the screen's, or another one put in place with UseState (the
// printer's page, whose target is its raster's context). UseState(nullptr) goes back to the
// screen's; it returns the state it replaces (nullptr for the screen's).
State& Ws();
State* UseState(State* other);
// The slot of window number N (1 to 30) when it holds a window, else nullptr.
Slot* SlotOf(std::int32_t n);
// The 1-based number of the window with this handle, 0 when it is none of the table's.
int NumberOf(win::Handle window);
// 0xRRGGBB of a colour index: the table for 0 .. 256 (above: 256), a fixed colour below 0.
std::uint32_t Colour(std::int32_t index);
// Appends a line to a recording context (nothing when it is none).
void Record(WsContext context, const std::string& line);
bool IsRecording(WsContext context);
// Marks the current window drawn on.
void MarkDrawn();
// Saves window N's picture when the snapshot folder is set and it was drawn on since.
void Snapshot(int n);
std::string Hex(std::uint32_t colour);
// The window procedure's input messages (keys, characters, mouse, 1122 and 1123): records the
// event and returns true when MESSAGE is one of them.
bool InputMessage(win::Handle window, int n, int message, std::uintptr_t wp, std::intptr_t lp);

}  // namespace quillane::ws_detail
