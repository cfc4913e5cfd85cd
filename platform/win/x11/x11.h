// platform/win/x11/x11.h: the X11 renderer of the window layer. It owns the program's one
// connection to the X server: each visible top-level window of the layer becomes one X window
// whose background is a pixmap the renderer paints (window-manager frames outside, the layer's
// menu bar and client area inside), fonts come from Xft (Liberation Sans and Mono), and the
// layer's loops read X events before they take a message and wait on the connection when there
// is nothing to do. Input translation is not done here: SetInputHandler gives the other events to
// the input layer.
#pragma once
#include <string>
#include <string_view>

#include "platform/win/raster.h"
#include "platform/win/win.h"
// after the layer's headers: Xlib's macros (None, Bool, Status ...) must not reach them
#include <X11/Xlib.h>

namespace quillane::win::x11 {

// Installs the renderer as the layer's display opener (the program does this once, in main).
void Install();

// Opens the connection to $DISPLAY. False (nothing changed) when DISPLAY is unset or empty, or no
// server answers. Then the layer has this renderer's event source and fonts, and top-level frames
// lie outside the windows' rectangles. ON_LOST runs once when the server goes away later (in line
// mode, without it, one warning line goes to standard error).
bool Open(DisplayUse use, void (*on_lost)());
bool IsOpen();
// Closes the connection and gives the layer back its headless defaults (tests).
void Close();
Display* Connection();   // nullptr when closed

// For line mode's console wait: the connection's descriptor (-1 when closed), and one round of
// reading and dispatching what is waiting, then repainting what changed.
int Descriptor();
void Pump();

// Repaints every visible top-level window whose contents changed (the loops do this themselves).
void Refresh();
// The X window that shows a top-level window of the layer (0 when none is shown).
Window XWindowOf(Handle top);

// Painting into an image, on the open connection. A top-level window's image is exactly what its
// X window shows; a control's image is the control painted alone, as it would be painted inside
// its window, the size of its rectangle. False when closed or for a bad window.
bool PaintWindowImage(Handle top, Raster& image);
bool PaintControlImage(Handle control, Raster& image);

// Text as the renderer draws it: valid UTF-8 stays, any other byte is read as Latin-1; control
// characters become blanks. Needs no server.
std::string DisplayText(std::string_view text);

// Events the renderer does not take itself (keys, buttons, motion, selections ...) go to this
// handler; nullptr drops them. Returns the previous one.
using InputHandler = void (*)(const XEvent& event);
InputHandler SetInputHandler(InputHandler handler);

// The test environment: with QUILLANE_X11_SNAPSHOT naming a folder, every repaint writes
// "<folder>/window-<handle>.png" and "<folder>/windows.txt" (see README.md).
extern const char* const kSnapshotEnvironment;

}  // namespace quillane::win::x11
