// graphics/devices/windows/windrv.h: the screen-window driver. It turns the graphics core's
// command stream into pictures in the graphics windows of wslayer: opening the device and its
// first window, describing it, window commands, the transformation from normalised device
// coordinates to window pixels, points gathered into polylines and areas, hardware text,
// markers, colours, pixel rows and page ends.
//
// The driver is reached only through the core's driver switch. WsInstallScreenDriver installs
// WINDRV under driver number 57 (device code 72, "WINDOWS"); the program calls it from the
// shell's PCREGI when WsScreenDriverWanted() says so.
#pragma once

#include <cstdint>

namespace quillane {

constexpr std::int32_t kWinDriverNumber = 57;
constexpr std::int32_t kWinDeviceCode = 72;
// Errors (10 x error + severity) kept for the next control code 3.
enum WinError : std::int32_t {
    kWinNotOpen = 1001,          // the window is not open
    kWinAlreadyOpen = 1011,
    kWinFirstWindow = 1021,      // window 1 cannot be closed
    kWinBadNewParent = 1031,     // re-parent: not an open graphics window
    kWinTopLevel = 1041,         // a top-level window cannot be re-parented
    kWinBadNumber = 1051,        // window number outside 1 to 30
    kWinAdopted = 1061,          // an adopted window cannot be moved or resized
    kWinBadParent = 1071,        // the parent of a new child is not an open graphics window
    kWinNotServed = 411,
    kWinCannotOpen = 234,
};

// The entry: 2 executes the command in the control buffer (WINCMD), 4 answers the control word
// (WINCTL); 1 prepare, 3 release and anything else do nothing.
void WINDRV(std::int32_t& operation);
// Control codes (control word mod 64): 0 open (device and window 1), 1 describe, 3 report the
// error code once, 6 wait for graphic input, 7 flush, 8 input answers (WININP), 9 set-up
// requests, 10 width of a text; the others are ignored.
void WINCTL();
// Executes the command in the control buffer. A command whose word count does not cover its
// operands is ignored.
void WINCMD();

// Control code 8: the answers to an input request (locator 3, stroke 201 and 211, choice 401 to
// 405) and the inquiries 811 (handle) and 812 (geometry) of the inquiry window; the request code
// stands in the driver status word as high byte x 256 + low byte (201 = 2 x 256 + 1).
void WININP();
// Opens window N with creation MODE (1 top-level, 2 child of graphics window PARENT, 3 child of
// the foreign window whose handle is PARENT, 4 adopts the handle PARENT; any other mode: 1),
// its geometry, title and back buffer from the device-option block.
void WINOPW(std::int32_t n, std::int32_t mode, std::int32_t parent);
// Client width - 1 and height - 1 of WINDOW: negative, the foreign window with handle -WINDOW;
// 0, the screen; an unprepared window is asked again and stored; otherwise the stored extent,
// or with REFRESH 1 the present one (not stored). X and Y are 0.
void WINEXT(std::int32_t window, std::int32_t refresh, std::int32_t& width1, std::int32_t& height1,
            std::int32_t& x, std::int32_t& y);
// Draws the point buffer as one polyline (when it holds 2 points or more), empties it, pen up.
void WINFLS();
// KIND 1 source rectangle, 2 target rectangle (x extent, x centre, y extent, y centre; both
// invalidate the transformation), 3 recompute when invalid, 4 recompute.
void WINTRF(const float box[4], std::int32_t kind);
// Text of COUNT characters, one a word. DRAW 1 draws it at the current position; any other
// value only measures. WIDTH: its width in pixels; ZERO: 0.
void WINTXT(const std::int32_t* text, std::int32_t count, std::int32_t draw, float& width, std::int32_t& zero);
// Marker NUMBER (0-7 the stroke table, 8 and above markers 3 and 4 together, negative 0) at
// pixel (X, Y) with grid step SIZE / 2.
void WINMRK(std::int32_t number, std::int32_t x, std::int32_t y, std::int32_t size);
// Picture start (MODE >= 1: prepares the current window) or end (0: flushes).
void WINPRP(std::int32_t mode);

// Installs WINDRV in the graphics core as driver 57.
void WsInstallScreenDriver();
// True when the screen driver can show something: a renderer is there, or the snapshot folder
// (QUILLANE_SCREEN_PNG_DIR) is named.
bool WsScreenDriverWanted();

// Puts the driver state back as the program starts.
void WinDriverResetForTests();

}  // namespace quillane
