// graphics/core/voxa.h: the frame of the graphics library VOXA-F: the entry check and argument
// checks, error signalling and reports with the fatal close, devices and the driver switch,
// command transport through the control area and control buffer, device and attribute
// inquiries, the placeholders of drivers that are not loaded, and the picture-code store back
// ends.
//
// Drivers: every driver is one entry taking the driver operation by reference (1 prepare,
// 2 execute the command in the control buffer, 3 release, 4 control by the control word). The
// switch holds one entry per driver number 1 to 62. A driver library installs its entry with
// VxInstallDriver at start-up (never from a static initialiser); until then the number answers
// as an unloaded driver. Installations survive VOXA and the library's re-initialisation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- frame

// Entry check of every user-level routine: initialises the library on the first call, counts
// the call and records the routine in the error block. state: -1 none, 0 an open picture
// segment, 1 a current device, 2 a current device and no open segment, 3 no open segment.
// Returns false when the routine must return at once.
bool ENTCHK(std::int32_t routine, std::int32_t state);
// Returns value when low <= value <= high; otherwise error 113 with the value (program ends).
// The caller first records the argument's position with VxSetArgument.
std::int32_t ARGRNG(std::int32_t value, std::int32_t low, std::int32_t high);
// Routine 17: resets the library (flags, devices forgotten without release) and initialises it.
void VOXA();
// The first-call initialisation (called by ENTCHK).
void LIBINI();

// The error block: error number, routine number, argument number, severity, call number,
// value, library version.
using VxErrorBlock = std::array<std::int32_t, 7>;
enum VxErrorWord : int { kErrNumber = 0, kErrRoutine, kErrArgument, kErrSeverity, kErrCall,
                         kErrValue, kErrVersion };
VxErrorBlock& VxError();
// Records the position (1 = first argument) of the argument about to be checked.
void VxSetArgument(std::int32_t position);

// The nine library flag words after the initialised flag; VOXA clears them. Word 0 is the
// chart packages' trace flag.
std::int32_t& VxFlag(int index);
std::int32_t& VxTraceFlag();

// Signals graphics error code (10 x error number + severity) with the offending value. The
// report goes through the traceback hook; severities 1 and 2 return, any higher severity
// closes every device (CLSALL) and ends the program with exit code 1 (PRSTOP).
void ERRSIG(std::int32_t code, std::int32_t value);
// Writes the seven report lines of the block on the second error unit (ERRUNI).
void ERRPRT(const VxErrorBlock& block);
// One report line: a blank, the label cut or blank-padded to label_length, a blank and the
// value right-justified in 10 characters (asterisks when it does not fit). width is not used.
void ERRLIN(std::string_view label, std::int32_t value, std::int32_t width,
            std::int32_t label_length);
// Ends an open segment, clears and releases every open device, and forgets the library state.
// An error signalled meanwhile is reported without starting the close again; when one was
// fatal, the program ends with exit code 1 once every device is released.
void CLSALL();

// The report hook of the chart and surface packages (their traceback). Default: ERRPRT.
// nullptr restores the default; the previous hook is returned.
using VxTraceback = void (*)(VxErrorBlock& block);
VxTraceback VxSetTraceback(VxTraceback hook);
void VXERTB(VxErrorBlock& block);

// ---------------------------------------------------------------- drivers and devices

using VxDriverEntry = void (*)(std::int32_t& operation);
constexpr int kVxDrivers = 62;
// Installs the entry under driver number 1 to 62 and returns the one installed before
// (nullptr: none). nullptr uninstalls. Other numbers are ignored.
VxDriverEntry VxInstallDriver(std::int32_t driver_number, VxDriverEntry entry);
// List code of driver number 1 to 62 (-1 otherwise); driver number of a list code (0 when the
// code is not in the list).
std::int32_t VxListCode(std::int32_t driver_number);
std::int32_t VxDriverNumber(std::int32_t list_code);
// Four-letter name under which an uninstalled driver number reports itself ("" for number 2).
std::string_view VxPlaceholderName(std::int32_t driver_number);

// Device record of a slot, written when the device opens.
struct VxDevice {
    std::int32_t device_class = 0;  // 0 file/plotter, 1 picture store, 4 screen and printer
    std::int32_t text_caps = 0;     // 256: the device measures text
    std::int32_t area_caps = 0;     // 1 own colour table; 2..32 polygon, pattern, hatch
    std::int32_t patterns = 0;      // device fill patterns
    std::int32_t hatches = 0;       // device hatch styles
};
std::int32_t VxCurrentSlot();        // 0 none, else 1..4
std::int32_t VxCurrentDriver();      // 0 none, else 1..62
std::int32_t VxCurrentDevice();      // list code of the current device, -1 none
std::int32_t VxSlotDriver(std::int32_t slot);   // 0 free
const VxDevice& VxDeviceRecord(std::int32_t slot);
std::int32_t VxDeviceWindow(std::int32_t slot);
// Current picture segment identifier (0 none) and the output-error flag.
std::int32_t& VxSegment();
std::int32_t& VxOutputErrorFlag();

void NITDEV(std::int32_t code);                      // routine 1: open and make current
void RLSDEV(std::int32_t code);                      // routine 2: clear, release, forget
void SELDEV(std::int32_t code);                      // routine 3: make current
void CLRDEV(std::int32_t code, std::int32_t mode);   // routine 4: clear the surface
// Routine 5: 1 a working driver serves the list code, -1 a placeholder, -2 not in the list.
void INQDRV(std::int32_t code, std::int32_t& answer);
// Routine 14: option words 1..count (0 to 10) from words, words after them up to 10 cleared.
void NITOPT(const std::int32_t* words, std::int32_t count);
// Routine 19: counts -20..20 (words, reals), -10..10 (names); -k sets item k alone from the
// first element; names are kept up to their last non-blank, at most 40 characters.
void DEVOPT(const std::int32_t* words, std::int32_t word_count, const float* reals,
            std::int32_t real_count, const std::string_view* names, std::int32_t name_count);
// Routine 0: the file of a plot-file device. Kinds 3 and 8: the trimmed name (at most 40) is
// option name 1 and the result 99. Other kinds: the name up to its first blank (at most 120)
// is created or emptied for binary output, an existing file first moved aside under the name
// with ".bak" appended; the result is the descriptor, negative when it cannot be opened.
std::int32_t NITTTY(std::int32_t kind, std::string_view name);
std::int32_t SETPFN(std::int32_t kind, std::string_view name);  // the same routine
void SETHIN(std::int64_t handle);
void GETHIN(std::int64_t& handle);
// For a driver while it opens: the first min(count, 20) option words and reals, the first
// min(count, 10) option names (each text keeps its size on entry, blank-padded or cut) with
// their lengths. Negative counts copy nothing.
void GETDOP(std::int32_t* words, std::int32_t word_count, float* reals, std::int32_t real_count,
            std::int32_t* name_lengths, std::string* names, std::int32_t name_count);
// Plot-file header text: 1 "TARVO(VOXA-F)", 3 date, 4 time, 5 date and time; otherwise "?".
// text keeps its size on entry; length is the length of the text given.
void FILINF(std::int32_t kind, std::string& text, std::int32_t& length);

// Kernel routines of the device layer.
void DEVSEL(std::int32_t code);      // -1: no device current
void DEVCLR(std::int32_t mode);
void DRVSWI(std::int32_t& operation);
void DRVLST();

// Common reporter of the unloaded drivers.
void NOTLDD(std::int32_t& operation, std::string_view name);

// The internal devices, reached by the switch under driver numbers 1 (list code 0), 9 (8) and
// 14 (13) unless another entry is installed there.
// Picture store: copies commands as picture code into a memory region named with control code
// 66 (the address travels in the control area's address word); nothing is written while no
// region is active.
void PICDRV(std::int32_t& operation);
// Command recorder: every command into the command file on unit 8, records of 280 words, each
// beginning with the tag "SVXA"; the file is option name 1 or asked for on the console.
void RECDRV(std::int32_t& operation);
// Neutral plot file: (x, y, code) triples of plot units in records of 200 reals on the unit of
// option word 1 (13 by default), which the caller connects before the open.
void NEUDRV(std::int32_t& operation);

// ---------------------------------------------------------------- command transport

// Control area: control word (value x 256 + control code), driver status, parameters 1 to 15
// (param[1]..param[15]; integers, or reals bit for bit), and the address that travels with the
// open (buffer-memory anchor) and the picture notification; param[1] itself stays 0 then.
struct VxControlArea {
    std::int32_t control_word = 0;
    std::int32_t driver_status = 0;
    std::array<std::int32_t, 16> param{};
    std::intptr_t address = 0;
};
constexpr int kVxBufferWords = 512;
constexpr int kVxRealAnswer = 81;    // first control buffer word of the 40 answer reals
VxControlArea& VxControl();
// Control buffer: word 0 the number of words, word 1 the command word, operands after it.
std::int32_t* VxBuffer();
// The answer word in front of the control buffer.
std::int32_t& VxAnswer();
// Reals travel bit for bit in 32-bit words.
float VxWordReal(std::int32_t word);
std::int32_t VxRealWord(float value);

void SNDCMD(std::int32_t value, std::int32_t code);
void MKCMD(std::int32_t opcode, std::int32_t subtype, std::int32_t value);
void PUTCMD();
void DWICMD(std::int32_t routine, std::int32_t window, std::int32_t subtype, std::int32_t& failed);
void SELDWI(std::int32_t window);    // routine 403

// Inquiries.
void DATDEV(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr);  // 300
void DATWIN(float* limits);                                                           // 306
void DATATR(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr);  // 310
void DATCIR(std::int32_t& integer, float& real);                                      // 311
void DATCHR(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr);  // 313
void DATMAR(float& size);                                                             // 318
void DATUSR(float& x, float& y, float& z);                                            // 320

// ---------------------------------------------------------------- picture-code store

// Memory store back end and library store back end (code, argument).
void G1MEM(std::int32_t code, std::int32_t& argument);
void G1LIB(std::int32_t code, std::int32_t& argument);

// ---------------------------------------------------------------- transformations

// A matrix is 16 reals, element (row i, column j) at index 4 (j - 1) + (i - 1): column by
// column. Points are columns (x, y, z, w) and M maps p to M p.
using VxMatrix = std::array<float, 16>;

// Routine 20 and 21: the 2D and 3D window. A dimension below 1e-6 in size (or reversed) is
// warning 152 with the position of its minimum (1, 3, 5); it and the ones after it keep their
// old limits. Sets the tolerance and, unless set explicitly, the default character size; an
// open segment is sent the window.
void WINDW(float xmin, float xmax, float ymin, float ymax);
void WINDW3(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);
// Routine 40 (closes an open segment): the viewport in NDC; too small a size is warning 152.
void VPORT(float xmin, float xmax, float ymin, float ymax);
void IDEN();                                  // 26: identity, not set
void TRAN(const float* matrix);               // 24: the matrix, set
void SAVTRN(float* matrix);                   // 34: copy of the current transformation
void COMP(const float* matrix);               // 25: combine the matrix
void XLAT3(float dx, float dy, float dz);     // 28
void SCAL(float factor, std::int32_t axis);   // 30: axis 0 all three, 1..3 one
void ROTAD(float degrees, std::int32_t axis); // 33: axis 1..3
void PERS(float x, float y, float z);         // 37: perspective view from (x, y, z)
void AXON(float x, float y, float z);         // 38: parallel view along (x, y, z)
// Routine 23: mode 0 combines M T (the new one acts first), 1 combines T M.
void MODTRN(std::int32_t mode);
void BGNTRN();                                // 35: push; an 11th level is warning 162
void ENDTRN();                                // 36: pop; an empty stack is warning 162
// Combines T with the current transformation by the mode (T becomes it when none is set).
void CMBTRN(const float* t);
// Conversions between user, window and NDC coordinates (routines 250, 249, 248, 247).
void USRWIN(float x, float y, float z, float& xo, float& yo, float& zo);
// Mode 1 inverts the current transformation (singular: error 503, program ends); mode 0 uses
// the inverse the last mode-1 call made, or makes it as mode 1 does when there is none yet.
void WINUSR(std::int32_t mode, float x, float y, float z, float& xo, float& yo, float& zo);
void WINNDC(float x, float y, float z, float& xo, float& yo, float& zo);
void NDCWIN(float x, float y, float z, float& xo, float& yo, float& zo);

// 4 x 4 matrix routines (outputs may alias inputs).
void IDNM44(float* m);
void MATM44(const float* a, const float* b, float* r);   // r := a b
void VMUL44(const float* p, const float* m, float* q);   // q := m p
// Inverts m in place: status 0, or -1 when singular (m is then undefined).
void INVM44(float* m, std::int32_t& status);

// ---------------------------------------------------------------- picture segments

// Routine 60: opens segment 1..268435455 on the current device (an open one is warning 072 and
// is ended first). A segment that needs a picture-code store is error 053: none exists.
void BGNPIC(std::int32_t identifier);
void ENDPIC();                                // 61
void SEGEND();                                // ends the open segment
void RETAIN(std::int32_t flag);               // 166: 0 or 1, for the segments opened later
// Routine 7: no picture-code buffer exists, so this is warning 022 and nothing else.
void RLSBUF(std::intptr_t buffer);

// ---------------------------------------------------------------- lines and polylines

// Line from the current position (routines 106, 104, 107); ltype 0 moves, 1..255 draws. The
// current position moves even when no segment is open.
void LINE(float x, float y, std::int32_t ltype);
void LINE3(float x, float y, float z, std::int32_t ltype);
void LINER(float dx, float dy, std::int32_t ltype);
// Closed polygon of n (3..10000) vertices, type 1 solid, 2 outline, 3..127 pattern or hatch
// (routines 134 and 132). POLY puts every vertex at the current z.
void POLY(const float* x, const float* y, std::int32_t n, std::int32_t itype);
void POLY3(const float* x, const float* y, const float* z, std::int32_t n, std::int32_t itype);

// Kernel of the drawing code: the common line worker; the line kernel on the point buffer with
// the line type and move mode set in the state (0 absolute, 1 relative, 2 text baseline end,
// 3 text up-vector point); the point buffer as a user point or step (MOVPNT) or as a
// transformed step (MOVVEC); the polygon worker.
void LINWRK(std::int32_t routine, std::int32_t relative);
void LINKRN();
void MOVPNT();
void MOVVEC();
void POLWRK(std::int32_t routine, const float* x, const float* y, const float* z, std::int32_t n,
            std::int32_t itype);

// A command with n operand words (value field n, except for opcode 5); reals go bit for bit.
void CMDOPS(std::int32_t opcode, std::int32_t subtype, const std::int32_t* operands, std::int32_t n);
void CMDOPS(std::int32_t opcode, std::int32_t subtype, const float* operands, std::int32_t n);
// A command with n character codes, two to a word (the first in bits 8-15), value field n.
void CMDCHR(std::int32_t opcode, std::int32_t subtype, const std::int32_t* codes, std::int32_t n);

// Fill of a collected polygon (kind 3 kernel hatching, kind 4 device fill), user coordinates.
void HATPOL(const float* x, const float* y, const float* z, std::int32_t n);
void FILPOL(const float* x, const float* y, const float* z, std::int32_t n);

// ---------------------------------------------------------------- clipping

void CLICTL(std::int32_t iclip);              // 22: 1 on, 0 off
// Outcode against the clip box: 1 x < xmin, 2 x > xmax, 4 y < ymin, 8 y > ymax, and unless the
// window is two-dimensional 16 z < zmin, 32 z > zmax.
std::int32_t OUTCOD(const float* p);
// Clips the segment from the transformed current position to the point buffer; returns the
// clip state (0 inside, 1 start moved, 2 end moved, 3 both, 4 rejected). start and end hold the
// divided points on entry and the clipped ones on return.
std::int32_t CLPSEG(float* start, float* end);
// Moves p onto the clip plane of the highest bit of code, along the line to q.
void CLPINT(float* p, const float* q, std::int32_t code);
// Polygon clipper on the point buffer: pen 0 starts, 1 continues, -1 closes (the point buffer
// is not used). mode 0 sends the output, 1 stores it in x, y, z (at most 10000), 2 both.
// Returns the number of vertices stored so far.
std::int32_t CLPPOL(std::int32_t pen, std::int32_t mode, float* x, float* y, float* z);
// Plane test of clipper stage 1..6 (true when p lies outside) and the intersection of the edge
// p-s with the plane of that stage.
bool CLPOUT(const float* p, std::int32_t stage);
void CLPCUT(std::int32_t stage, const float* p, const float* s, float* cut);

// ---------------------------------------------------------------- tests

// Forgets everything, installations included, as at program start.
void VxResetForTests();

// ---------------------------------------------------------------- text

// Text attributes (routines 90, 91, 196, 190, 195, 193, 194). SOFCHA 0..1 (1 software
// characters), CESCAP 32..127, CFONT 0..127 (fonts above 7 are stroked in font 0); an argument
// out of range is error 113 and ends the program.
void SOFCHA(std::int32_t mode);
void CESCAP(std::int32_t code);
void CFONT(std::int32_t font);
void CSIZES(float width, float height);
void CJUST(float jx, float jy);
void CROTA(float radians);
void CROTAD(float degrees);
// Routine 145: writes the text at the current position, with its escape commands.
void CHARC(std::string_view text);
// Routine 316: width of the widest line and number of lines of the text.
void DATCXC(std::string_view text, float& width, std::int32_t& lines);

// Text kernel. TXTWRK writes a text; TXTEXT measures it (device: ask a device that measures
// text, as DATCXC does) and returns false after a string error.
void TXTWRK(std::string_view text);
bool TXTEXT(std::string_view text, float& width, std::int32_t& lines, bool device);
// Outcode of the point (dx, dy) taken relative to the current position, and the visibility of
// four such points: 0 all inside the clip box, 4 all outside on a common side, 1 otherwise.
std::int32_t PNTOUT(float dx, float dy);
std::int32_t BOXVIS(const float* dx, const float* dy);

// Strokes one font-0 character at the current position, every step through MOVVEC; the
// current position is left at the last glyph point.
void STRCHR(std::int32_t code);
// The glyph of code in the current software font 1 to 7: its points relative to the character
// origin, scaled and rotated, with their pens (1 draw, 0 move), and its advance. With
// width_only set only the advance is computed (the point lists are emptied).
void FNTGLF(std::int32_t code, bool width_only, std::vector<float>& x, std::vector<float>& y,
            std::vector<std::int32_t>& pen, float& advance);

// Label texts. TXTLEN: position of the last non-blank (0 when none). REALTX: the value in E
// (style 'E' or 'e') or F style with digits after the point, right-justified in the field (its
// size on entry is its length); returns the blanks in front, -1 (asterisks) when it does not
// fit. INTTXB: the value in base 2..16, right-justified; -1 (asterisks) when it does not fit,
// -2 (field untouched) for another base.
std::int32_t TXTLEN(std::string_view text);
std::int32_t REALTX(float value, char style, std::int32_t digits, std::string& field);
std::int32_t INTTXB(std::int32_t value, std::int32_t base, std::string& field);

}  // namespace quillane

// ---------------------------------------------------------------- polygon fill
namespace quillane {

// The kernel's fill of a collected polygon of the type the polygon worker records. DEFPAT sends
// the cells of a built-in pattern (3..10) to the current device and marks them sent to its slot.
// SCNPOL scan-converts: mode 1 hatches (vertices in window coordinates), mode 0 fills rows of the
// pattern (vertices in raster units); it rewrites the vertices. PATSPN sends one row span of the
// pattern as cell values. RASMAT gives the matrix from window coordinates to raster units.
void DEFPAT(std::int32_t pattern);
void SCNPOL(std::int32_t mode, float* x, float* y, float* z, std::int32_t n);
void PATSPN(float x1, float x2, float y);
void RASMAT(float* matrix);

}  // namespace quillane

// ---------------------------------------------------------------- markers
namespace quillane {

// Routine 146: a marker of type 0..255 (the device gives it its shape) at the current position,
// which does not move. Routine 198: the marker size (0 leaves it to the device); a negative size
// is warning 11 and the size stays.
void MARKER(std::int32_t itype);
void MSIZE(float size);

}  // namespace quillane

// ---------------------------------------------------------------- colours
namespace quillane {

// Routine 200: selects colour index 0..32767 for the following output.
void COTIND(std::int32_t index);
// Routines 201 and 202: define n entries of the current device's colour table from index on,
// from red, green, blue in 0..1 or from hue 0..360, lightness and saturation in 0..1. Any value
// out of range is error 11 on its argument and ends the program.
void COTRGB(std::int32_t index, const float* r, const float* g, const float* b, std::int32_t n);
void COTHLS(std::int32_t index, const float* h, const float* l, const float* s, std::int32_t n);
// The common worker: kind 1 red-green-blue, 2 hue-lightness-saturation through convert.
using VxColourConversion = void (*)(float, float, float, float&, float&, float&);
void COTWRK(std::int32_t index, const float* first, const float* second, const float* third,
            std::int32_t n, std::int32_t kind, VxColourConversion convert);
// True when low <= value <= high; otherwise error 11 (severity 3) on the argument last recorded.
bool COTCLP(float value, float low, float high);
// Hue-lightness-saturation to red-green-blue, and its hue ramp.
void HLSRGB(float h, float l, float s, float& r, float& g, float& b);
float HLSVAL(float m1, float m2, float hue);

}  // namespace quillane
