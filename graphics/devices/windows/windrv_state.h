// graphics/devices/windows/windrv_state.h: the screen-window driver's state, shared by its
// control operations (windrv.cpp), its command execution (wincmd.cpp), the input requests that
// join them later, and their tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillane::windrv_detail {

constexpr int kWindows = 30;
constexpr int kBufferPoints = 200;   // points of one polyline, pixels of one row run

struct WindowRecord {
    std::int32_t mode = 0;          // 0 not open; 1 top-level, 2 child, 3 foreign child, 4 adopted
    std::int32_t parent = 0;        // mode 2: parent window number; mode 3: minus the handle
    bool unprepared = false;        // extent to be read again before drawing
    std::int32_t background = 0;
    std::int32_t width1 = 0, height1 = 0;
    std::int32_t offset_x = 0, offset_y = 0;
    std::int32_t scale = 1;         // F: pixels per normalised unit
};

struct SavedDrawing {
    float x = 0, y = 0, height_factor = 1;
    std::int32_t style = 1, width = 0, colour = 1, marker = 0, font = 0, charset = 2;
};

// The drawing primitives a driver's command execution draws with: the screen's (wslayer) or the
// printer's page (its WP twins), with the same arguments. NEW_PAGE is the printer's page break
// (nullptr on the screen, whose page ends clear or close windows instead).
struct DrawingOps {
    void (*polyline)(const std::int32_t* x, const std::int32_t* y, std::int32_t count, const std::int32_t attributes[3]);
    void (*fill)(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t colour, std::int32_t outline);
    void (*pixels)(std::int32_t x, std::int32_t y, const std::int32_t* colours, std::int32_t count);
    void (*colours)(std::int32_t first, const std::int32_t* rgb, std::int32_t count);
    void (*text)(const std::int32_t* text, std::int32_t length, const std::int32_t record[7], std::int32_t angle,
                 std::int32_t draw, std::int32_t& width);
    void (*new_page)(std::int32_t value);
};
extern const DrawingOps kScreenOps;

struct DriverState {
    const DrawingOps* ops = &kScreenOps;
    bool printer = false;      // the printer: window 1 is the page, always prepared; no window commands
    bool page_empty = true;    // nothing drawn since the page was started (the printer's page breaks)
    std::int32_t error = 0;
    // screen, from the opening
    std::int32_t max_colour = 1, screen_width1 = 0, screen_height1 = 0, screen_mm = 0, magic = 235;
    std::int32_t pattern_limit = 0;
    bool palette = false;
    std::array<WindowRecord, kWindows + 1> windows{};   // index 0 unused
    std::int32_t current = 1, prepared = 0;
    std::int32_t keep_window = 0;    // window 1: 1 keeps it when all windows close
    // transformation
    std::array<float, 4> source{1, 0.5f, 1, 0.5f}, target{1, 0.5f, 1, 0.5f};
    bool valid = false;
    float sx = 1, sy = 1, tx = 0, ty = 0;
    float spacing_factor = 1, height_factor = 1;
    std::array<float, 6> reals{1, 1, 10000, 0, 1, 0.1f};   // description reals of the prepared window
    std::int32_t charset = 2, font = 0;
    // drawing
    float x = 0, y = 0;                    // current position, pixels
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0;   // character points
    float cont_x = 0, cont_y = 0;           // where the next text continues
    std::int32_t pen_up = 0;                // 0 down, 1 after text, 2 up
    std::vector<std::int32_t> bx, by;       // point buffer
    std::array<std::int32_t, 3> battr{-1, -1, -1};   // its colour, style, width
    std::int32_t colour = 1, style = 1, width = 0;
    std::int32_t fill = 0, pattern_base = 0;
    std::vector<std::int32_t> ax, ay;       // area being gathered
    std::int32_t drawing_mode = 0, forced = -1, picture = 0;
    std::int32_t marker = 0;                // half the marker size in pixels
    float alignment = 0;
    SavedDrawing saved;
    // input (served by the input requests)
    std::vector<std::int32_t> input_list;
    bool follow_current = true, sample = false, motion = false, start_flag = false, armed_echo = false;
    std::int32_t echo_type = -1, echo_parameter = 0, list_position = 1, after_input = 0;
    float norm_x = 0.5f, norm_y = 0.5f, stroke_x = 0.5f, stroke_y = 0.5f, stroke2_x = 0.5f, stroke2_y = 0.5f;
    // locator: start point, button-down option, motion position and window, the echo polyline
    bool button_down = false;
    float start_x = 0, start_y = 0, motion_x = 0, motion_y = 0;
    std::int32_t motion_window = 0;
    std::vector<std::int32_t> echo_x, echo_y;
    // stroke: rubber band (0 none, 7 line, 8 rectangle), anchored at the start point, options
    std::int32_t stroke_echo = 0;
    bool stroke_anchored = false, stroke_button_down = false, stroke_motion = false, stroke_motion_only = false;
    float stroke_motion_x = 0, stroke_motion_y = 0, stroke_motion2_x = 0, stroke_motion2_y = 0;
    // the last input: pixels, result record (value, kind, modifiers, extra), answering window
    std::int32_t in_x = 0, in_y = 0, in_x0 = 0, in_y0 = 0;
    std::array<std::int32_t, 4> record{};
    std::int32_t answer_window = 0, hit = 0, button = 0, inquiry = 0;
    // options
    std::array<std::int32_t, 16> open_options{};
    std::array<std::int32_t, 13> window_options{};
    std::string title;
};

// The state of the driver running now: the screen's, or the printer's while PRNDRV runs. The
// entries (WINDRV, WINCTL, WINCMD; PRNDRV) make their own state the running one.
DriverState& Drv();
void UseDriver(DriverState& state);
DriverState& ScreenDriver();
// Executes the command in the control buffer on the running driver (WINCMD's and PRNCMD's work).
void ExecuteCommand();
// Control code 7: ends a pending area or flushes the point buffer; pen up.
void FlushControl();
// Control code 10: the width of the text in the control buffer along the request's vectors.
void TextWidth();
// Makes the current window the drawing target when it is not the prepared one or is unprepared:
// its extent (read again when unprepared), F, the description reals, the transformation, then
// WSSELW. CLEAR takes its unprepared mark off. Returns whether it prepared anything.
bool PrepareCurrent(bool clear);
// Flushes before a command that changes what the point buffer means: the buffer is drawn when it
// holds 2 points or more, and the pen goes up.
void FlushPoints();
// Control codes 6 (wait for input), 8 (input and inquiry answers) and 9 (set-up requests).
void WaitInput();
void SetUpRequest();
// Reads window N's extent again when it is unprepared (storing it and its scale F).
void Refresh(std::int32_t n);
// Pixel of a transformed coordinate: truncated, and kept inside the 32-bit range.
std::int32_t Pixel(float v);

}  // namespace quillane::windrv_detail
