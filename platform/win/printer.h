// platform/win/printer.h: the printer side of the window layer on Linux: the profile that holds the
// default printer, the print queue (lp and lpstat, started with an argument vector, never through a
// shell) or a folder that keeps each document, and a printer device context that keeps the text
// drawn on each page and writes the document as PostScript when it ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

// ---------------------------------------------------------------------------------------------
// Profile: a small settings file of ours, "[section]" lines and "key=value" lines ("; " and "#"
// lines are comments). It lives at $XDG_CONFIG_HOME/quillane/profile.ini, or
// ~/.config/quillane/profile.ini without that variable.
// ---------------------------------------------------------------------------------------------
std::string ProfilePath();
// Tests point the layer at their own file; "" goes back to the usual place.
void SetProfilePath(std::string path);
// The value of KEY in SECTION (both compared without regard to letter case), or DEF when the file
// is missing, unreadable or damaged (a NUL byte, or a line that is neither blank, a comment, a
// section nor a key with "=") or has no such key.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def);
// Sets KEY in SECTION, keeping every other line; the file (and its folder) is made when missing
// and replaced whole by a rename, so a reader never sees half of it. False when it cannot be
// written (ERROR says why).
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string& error);
// The settings change broadcast: nothing listens on Linux, so it does nothing.
void BroadcastProfileChange(std::string_view section);

// ---------------------------------------------------------------------------------------------
// Print queue. Port "lp": a document goes to `lp -d <queue> -t <document name> <file>`; a port that
// is an absolute folder keeps each document there as "<document name>-0001.<extension>",
// "-0002", ..., the next free number (never overwriting).
// ---------------------------------------------------------------------------------------------
struct PrintQueueCommands {
    std::string lp = "lp";           // looked up on PATH unless it holds a "/"
    std::string lpstat = "lpstat";
};
// Tests put fake commands in place; returns the previous ones.
PrintQueueCommands SetPrintQueueCommands(const PrintQueueCommands& commands);
// The queues that `lpstat -e` names, in its order; none when it is missing or fails.
std::vector<std::string> ListPrintQueues();
// True when PORT names a place a document can go: "lp" or an absolute folder path.
bool IsPrintPort(std::string_view port);
// Hands one finished document to QUEUE through PORT. False with ERROR (naming the queue or the
// folder) when the folder cannot take it, lp cannot be started or refuses it. FILE_OUT receives the
// folder's file name (empty for the queue).
bool DeliverDocument(std::string_view queue, std::string_view port, std::string_view document,
                     std::string_view extension, std::string_view bytes, std::string& file_out,
                     std::string& error);

// ---------------------------------------------------------------------------------------------
// Printer device context: an A4 page of 2480 x 3508 pixels at 300 dots per inch; its font is
// Courier with text height 42 and external leading 8 at that resolution (scaled with it). The
// text drawn on each page is kept and written as PostScript at EndDoc, whatever the driver word.
// ---------------------------------------------------------------------------------------------
using PrinterDc = std::uint32_t;   // 0 = none
struct PrinterPage {
    int width = 2480, height = 3508;   // pixels
    int dpi = 300;
};
// Tests set other page sizes and resolutions; returns the previous one.
PrinterPage SetPrinterPage(const PrinterPage& page);
// A context for DRIVER, DEVICE (the queue) and PORT; 0 when any is empty or the port is neither
// "lp" nor an absolute folder.
PrinterDc CreatePrinterDc(std::string_view driver, std::string_view device, std::string_view port);
bool DeletePrinterDc(PrinterDc dc);
TextMetrics PrinterTextMetrics(PrinterDc dc);
int PrinterVertRes(PrinterDc dc);     // page height in pixels (0 for a bad context)
int PrinterHorzRes(PrinterDc dc);
// Each of these answers a positive number on success and 0 or less on failure, as the escapes do.
int StartDoc(PrinterDc dc, std::string_view document);
int StartPage(PrinterDc dc);
bool PrinterTextOut(PrinterDc dc, int x, int y, std::string_view text);
int EndPage(PrinterDc dc);
// Writes the document and delivers it; on failure PrinterError tells why.
int EndDoc(PrinterDc dc);
int AbortDoc(PrinterDc dc);
const std::string& PrinterError(PrinterDc dc);
// The document of a context as it would be written now (pages ended so far).
std::string PrinterPostScript(PrinterDc dc);

// ---------------------------------------------------------------------------------------------
// The printer setting: the "device" value of the "windows" section, "name,driver,port" (the port is
// the rest of the value, so a folder may hold commas or blanks). A value longer than
// kPrinterSettingRoom characters is refused whole, never cut (a cut value names another queue or
// folder); a missing or damaged profile reads as ",,,".
// ---------------------------------------------------------------------------------------------
constexpr std::size_t kPrinterSettingRoom = 80;
struct PrinterSetting {
    std::string name, driver, port;
};
// True when the profile names a printer: name, driver and port all there, the port "lp" or an
// existing folder. Otherwise REASON says what is wrong (in words a user can act on).
bool ReadPrinterSetting(PrinterSetting& setting, std::string& reason);

// ---------------------------------------------------------------------------------------------
// Graphics pages as documents: one raster a document, in the form the driver word names: "PDF"
// (one page, the raster one Flate-compressed image), "PNG" (the raster itself), anything else
// PostScript (level 3: one page, the raster one Flate-compressed, ASCII85 image). Letter case
// does not count. DPI sets the page's size in points and the PNG's resolution.
// ---------------------------------------------------------------------------------------------
enum class PageForm { kPostScript, kPdf, kPng };
PageForm PageFormOf(std::string_view driver);
const char* PageFormExtension(PageForm form);   // "ps", "pdf", "png"
// TURN is the quarter turn clockwise (0, 90 or 270) that shows the page's drawing upright: the
// PDF page carries it as /Rotate, the PostScript declares the page Landscape (90) or Seascape
// (270) in %%Orientation and %%PageOrientation.
struct Raster;
std::string EncodePage(const Raster& raster, int dpi, PageForm form, std::string_view title, int turn = 0);
// Moves the drawing (every pixel that is not white) so that the box around it is centred on the
// raster; the pixels it leaves become white.
void CentreDrawing(Raster& raster);
// TEXT as a literal string of both PostScript and PDF: "(", the bytes with "(", ")" and "\\"
// escaped and those outside 32-126 as octal escapes, ")".
std::string PrintLiteral(std::string_view text);

// The writer every document file goes through (write(2) by default); tests put one in place that
// fails to show what a full disk does. Returns the previous one.
using DocumentWriter = long (*)(int fd, const void* bytes, unsigned long count);
DocumentWriter SetDocumentWriter(DocumentWriter writer);
// The page the printer contexts are made with (SetPrinterPage), and its size in millimetres
// (rounded to the nearest).
PrinterPage CurrentPrinterPage();
int PageMillimetres(int pixels, int dpi);

// Back to the start: the usual profile place, the real commands, A4 at 300 dots per inch, no contexts.
void ResetPrinterForTests();

}  // namespace quillane::win
