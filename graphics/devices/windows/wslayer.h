// graphics/devices/windows/wslayer.h: the screen driver's window and drawing layer over the window
// layer (platform/win): up to 30 graphics windows with their back buffers and recordings, the window
// procedure, sizes, clearing, cursors and scrolling; and the drawing primitives (polylines, areas,
// pixel rows, colours, fonts and text, the beep). Every primitive draws on the current window, its
// back buffer and its recording.
//
// Arguments follow the driver's calling convention: integers of 32 bits, texts as one character a
// 32-bit word with a separate length (codes above 255 use their low byte), window handles as the
// window layer's 32-bit handles. Windows are numbered 1 to 30; a number outside that range, or one
// whose slot is free, makes a routine do nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane {

// Private messages of the layer: a window was asked to close (wp 98, lp the window number) and a
// window was destroyed (wp 99, lp the window number).
constexpr int kWsCloseAsked = 1122;
constexpr int kWsDestroyed = 1123;
// Palette messages a renderer may send when the display's palette changed (the window layer has
// no palette of its own): answered with the number of palette entries realised.
constexpr int kWsPaletteChanged = 60;
constexpr int kWsQueryNewPalette = 61;
// Status of WSSCRL for a request it does not know.
constexpr std::int32_t kWsUnknownRequest = 411;
// A drawing context of this layer is a device context of the window layer, or a recording: the
// recordings are numbered from kWsRecordingBase upwards.
using WsContext = std::int32_t;
constexpr WsContext kWsRecordingBase = 0x40000000;

// ----- window layer -----

// Keeps the parent window (sign-extended) and the instance; forgets the current back buffer and
// recording, the forced colour and the echo points.
void WSINIT(std::int32_t parent, std::intptr_t instance);
// Opens the screen. DESCRIPTION: screen width and height in pixels, width in millimetres, colour
// indices - 1, 235. FAILURE is always 0. A negative PALETTE asks for no palette; BACKGROUND picks
// whether colour 0 is black (dark first) or white.
void WSOPEN(std::int32_t palette, std::int32_t background, std::int32_t description[5], std::int32_t& failure);
// Creates window N. MODE 1 top-level, 2 child of graphics window PARENT, 3 child of the window
// whose handle is PARENT (an unknown handle: top-level), 4 adopts the handle PARENT (an unknown
// handle is not adopted). PARAMS: hidden flag, background colour index, x, y, client width and
// height, -, back-buffer mode (negative none, 0 back buffer, positive back buffer and recording),
// -, -, border flag, -.
void WSCRWI(std::int32_t n, std::int32_t mode, std::int32_t parent, const std::int32_t params[12],
            const std::int32_t* name, std::int32_t length);
// Makes window N the current drawing target and brings it to the top.
void WSSELW(std::int32_t n);
// Client width - 1 and height - 1 of the window given by number (MODE other than 3) or by handle
// (MODE 3); a non-zero STORE keeps them in the table. Z1 and Z2 are set to 0.
void WSSIZE(std::int32_t mode, std::int32_t window, std::int32_t store, std::int32_t& width1,
            std::int32_t& height1, std::int32_t& z1, std::int32_t& z2);
void WSHWND(std::int32_t n, std::int32_t& handle);
// Fills window N and its back buffer with its background colour and starts its recording again.
void WSCLRW(std::int32_t n);
// OPERATION 1 destroy, 4 show, 6 raise, 7 move, 8 resize; others do nothing.
void WSWCTL(std::int32_t operation, std::int32_t n, std::int32_t flag, std::int32_t second);
// SHAPE 0 to 16: the cursor of the driver's table; -1: the input loop chooses (from 0), or back to
// the arrow (from any other code).
void WSCURS(std::int32_t n, std::int32_t shape);
// REQUEST 911: window events on (VALUES[0] non-zero) or off; 912: scrolls window VALUES[0] by
// VALUES[1] pixels downwards; STATUS 0, or kWsUnknownRequest for any other request.
void WSSCRL(std::int32_t request, const std::int32_t values[2], std::int32_t unused1, std::int32_t unused2,
            std::int32_t unused3, std::int32_t& status);
// Starts a recording (description "VOXA", FILE "" for none) of the window whose handle is given,
// its frame the client area in 0.01 mm; METAFILE receives its context.
void WSMETA(std::int32_t window, std::int32_t& metafile, std::string_view file);
// ----- graphic input -----

// Empties the message queue (translating and dispatching every message); then X and Y receive the
// last mouse position (client pixels), WINDOW the number of the window of the last mouse message
// (0: none of the table's) and, for MODE 1 the left button, for MODE 2 the right button (1 down,
// 0 up); other modes leave BUTTON alone.
void WSPOLL(std::int32_t& x, std::int32_t& y, std::int32_t& window, std::int32_t mode, std::int32_t& button);
// The graphic input loop over the windows LIST[0 .. COUNT - 1]. ECHO: 0 a plain locator, negative
// a locator that ends at the release, 7 a rubber line, 8 a rubber rectangle (both inverted on the
// window and its back buffer while the button is held). OPTIONS: start-point flag (the band starts
// at START, normalised), report-motion flag, button-down flag. RESULT: value, kind (1 locator,
// 2 character, 3 function key, 4 cursor key, 5 motion, 11 resized, 12 to be redrawn, 13 to be
// closed; 0 when nothing can come), modifier bits (1 Shift, 2 Caps Lock, 4 Ctrl, 8 Alt), extra.
// X, Y: the position (client pixels); X0, Y0: a band's anchor. POSITION: the answering window's
// place in the list (1-based), the window number for kinds 11 to 13, 0 when nothing came.
// Headless with nothing queued and no script left it returns at once with kind 0.
void WSINPT(std::int32_t echo, const std::int32_t options[3], const float start[2], const std::int32_t* list,
            std::int32_t count, std::int32_t& x, std::int32_t& y, std::int32_t& x0, std::int32_t& y0,
            std::int32_t result[4], std::int32_t& position);
// Keeps a copy of COUNT points (Y negated) for the input loop; nothing draws them.
void WSECHO(const std::int32_t* x, const std::int32_t* y, std::int32_t count);

// The window procedure of the graphics windows' classes.
std::intptr_t WSWPRC(win::Handle window, int message, std::uintptr_t wp, std::intptr_t lp);

// ----- drawing layer -----

// ATTRIBUTES: colour index, line style (0 none, 1 solid, 2 a dot at the last point, 3 dotted,
// 4 dashed, 5 dash-dot, others solid), line width.
void WSPLIN(const std::int32_t* x, const std::int32_t* y, std::int32_t count, const std::int32_t attributes[3]);
// A filled area, outlined in its own colour when OUTLINE is 1, else in colour 0.
void WSFILL(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t colour,
            std::int32_t outline);
// One filled polygon on one context, in context coordinates.
void WSPOLY(WsContext context, const win::Point* points, std::int32_t count, std::int32_t fill,
            std::int32_t outline);
// A row of pixels from (X, Y), one colour index a word (its low byte; negative: a fixed colour).
void WSPATT(std::int32_t x, std::int32_t y, const std::int32_t* colours, std::int32_t count);
// Copies BITMAP to (X, Y) of the context.
void WSBLIT(WsContext context, std::uint32_t bitmap, std::int32_t x, std::int32_t y);
// Colours FIRST .. FIRST + COUNT - 1 from red, green, blue triples (low bytes).
void WSCOLR(std::int32_t first, const std::int32_t* rgb, std::int32_t count);
// MODE 2 forces COLOUR on every line, area and text; any other mode ends that.
void WSFCOL(std::int32_t mode, std::int32_t colour);
void WSFONT();
void WSDFNT();
// RECORD: x, y, colour index, font index (0 to 15), character height, slant flag, alignment
// (thousandths of the width added to x). Draws when DRAW is 1; WIDTH receives the text's width.
void WSTEXT(const std::int32_t* text, std::int32_t length, const std::int32_t record[7], std::int32_t angle,
            std::int32_t draw, std::int32_t& width);
void WSBEEP();

// The point transformation of the drawing layers (screen and paper): a driver point (y upwards)
// to the context's point (y downwards). HEIGHT is the current height - 1, WIDTH the page width;
// ORIENTATION 0 upright, 1 and -1 turned. ANCHOR: a text anchor or pixel row, whose origin terms
// are exchanged on a turned page.
struct WsPage {
    std::int32_t xo = 0, yo = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t orientation = 0;
};
win::Point WsTransform(const WsPage& page, std::int32_t x, std::int32_t y, bool anchor);

// A recording: what was drawn, one line a primitive, for tests and a later writer.
struct WsRecording {
    std::string description;          // "VOXA"
    std::string file;                 // "" when in memory
    win::Rect frame;                  // 0.01 mm
    std::vector<std::string> lines;
};
// The recording of a context, nullptr when it is none (or was deleted).
const WsRecording* WsRecordingOf(WsContext context);

// Names of the snapshot folder setting: with it, a window drawn on since its last snapshot is
// saved as "win<nn>-<seq>.png" before it is cleared and before it is destroyed.
extern const char* const kWsSnapshotEnvironment;   // "QUILLANE_SCREEN_PNG_DIR"

// Puts the layer back as the program starts (keeps nothing of the window layer).
void WsResetForTests();

}  // namespace quillane
