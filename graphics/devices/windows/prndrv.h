// graphics/devices/windows/prndrv.h: the printer driver and its page layer. PRNDRV prints the
// graphics core's command stream on the printer the profile names: each page a document of its
// own named "VOXA Printer", in the form the setting's driver word names (PDF, PNG, else
// PostScript), handed to the print queue or kept in a folder (platform/win/printer.h). Its
// command execution and text width are the screen driver's (windrv_state.h), with the page in
// place of the windows; the WP routines draw with the screen's primitives on the page's raster.
//
// Without a printer set up the device still opens, on the stand-in's page (so describe and text
// width answer a real page's numbers), reports 232 (a warning) with one message line, and draws
// on nothing; each later page break reads the profile again, so a printer set up meanwhile gets
// the next pages, and until then each break reports 232 again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/raster.h"
#include "platform/win/win.h"

namespace quillane {

constexpr std::int32_t kPrnDriverNumber = 7;
constexpr std::int32_t kPrnDeviceCode = 6;
constexpr std::int32_t kPrnNoPrinter = 232;   // error 23, severity 2: no printer set up
constexpr const char* kPrnDocumentName = "VOXA Printer";

// The entry: 1 nothing, 2 PRNCMD, 3 the end of the printout (WPENDD), 4 PRNCTL.
void PRNDRV(std::int32_t& operation);
// Control codes (control word mod 64): 0 open (PRNOPN), 1 describe (25 words), 3 report and clear
// the error code, 7 flush, 9 flush while a picture is on, 10 text width; others are ignored.
void PRNCTL();
void PRNOPN();
// Executes the command in the control buffer (the screen driver's, without windows and input).
void PRNCMD();
// Page break: VALUE below 255 ends a page that something was drawn on (WPPAGE); then the marker
// size is unset (-1) and the point buffer's colour and style forgotten. 255 only marks the page
// empty.
void PRNPAG(std::int32_t value);

// Installs PRNDRV in the graphics core as driver 7 (device code 6, "WINDOWS-PRINTER").
void WpInstallPrinterDriver();

// ----- the page layer -----

void WPINIT(std::int32_t parent, std::int32_t unused);
// Opens the page: the printer from the profile, orientation WISH (1: landscape paper turned,
// o = 1; 2: portrait paper turned, o = -1; else upright), colours (PALETTE above 0: that many +
// 1; 0: 256; negative: no palette). DESCRIPTION: printable width and height in pixels, width in
// millimetres - 2, colour count - 1 twice. FAILURE -1 when the profile names no printer (the page
// is set up all the same and draws on nothing), else 0.
void WPOPEN(std::int32_t palette, std::int32_t wish, std::int32_t description[5], std::int32_t& failure);
// Ends the page's document when something was drawn on it and starts the next; without a
// printer, reads the profile again.
void WPPAGE();
// The end of the printout: the last page's document when something was drawn on it; the page
// and its context are forgotten.
void WPENDD();
// The screen twins (wslayer.h) on the page.
void WPPLIN(const std::int32_t* x, const std::int32_t* y, std::int32_t count, const std::int32_t attributes[3]);
void WPFILL(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t colour,
            std::int32_t outline);
void WPPOLY(const win::Point* points, std::int32_t count, std::int32_t fill, std::int32_t outline);
void WPPATT(std::int32_t x, std::int32_t y, const std::int32_t* colours, std::int32_t count);
void WPCOLR(std::int32_t first, const std::int32_t* rgb, std::int32_t count);
void WPFONT();
void WPTEXT(const std::int32_t* text, std::int32_t length, const std::int32_t record[7], std::int32_t angle,
            std::int32_t draw, std::int32_t& width);

// What the page layer holds, for tests.
struct WpPageFacts {
    bool open = false, printer = false, active = false;
    std::int32_t width = 0, height = 0;          // W, H in pixels (exchanged when turned)
    std::int32_t width_mm = 0, height_mm = 0;
    std::int32_t xo = 0, yo = 0, orientation = 0, line_unit = 1, colours = 0;
    std::string reason;                           // why there is no printer
    std::int32_t documents = 0;                   // documents handed on since the open
};
WpPageFacts WpFacts();
// The page raster as drawn so far (nullptr without a printer).
const win::Raster* WpPageRaster();

void PrinterDriverResetForTests();

}  // namespace quillane
