// kestra/kestra.h: the display manager KESTRA: its start and end, named displays of the types
// "GRAPH", "2D" and "3D" (create, look up, initialise, select, set the viewport), the guard
// DWWCHK with its twelve named state conditions, the graph options of the selected graph, the
// colour table with the colours of drawn objects, the data vector store and the curves built
// from it, text in a display, axis limits, windows and view rotation, the output device and
// its plot file, the drawing cycle (begin and end of drawing and of displays, frame, title
// block, centring box) and the logo.
//
// Every public routine first asks DWWCHK about the state conditions it needs and returns at once
// when one forbids the call (the report names the routine); a routine with a status argument sets
// the status before those checks. Failures are messages (severity 0, 1, 2 or 5) and statuses;
// only programming errors stop the program: DWWSWI given a window or viewport without extent,
// misuse of the centring box (DWWCTR) and of the logo box (ZEVSIZ).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- identification

// Version record: "KESTRA", blank, "2.3-10", blank, blank, the build date ("05-DEC-2026").
void VERSION_7(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// ---------------------------------------------------------------- start and end

// Starts the library: colour set "Default", the graphics library (first call only), texts and
// defaults, and the reserved display "KESTRA RESERVED" (GRAPH slot 1). status: 0, -1 when the
// plot-file unit is outside 1..99 (the library then stays uninitialised), or DWNDIS's status.
void DWINIT(std::string_view program_name, std::string_view program_version,
            std::string_view title_options, std::int32_t plot_unit, std::int32_t& status);
// Ends the library: closes the plot files and releases every device of the device list that was
// initialised. The library still counts as initialised afterwards.
void DWEXIT();

// ---------------------------------------------------------------- displays

// The status of these routines must be 0 on entry (anything else: they return at once).
// DWNDIS creates a display: 0, 4 unknown type, 6 the name exists in that type, 1 no free slot;
// otherwise DWIDIS's status.
void DWNDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Looks a display up: type number 1..3 and slot. status 4 unknown type, 2 no such name; left as
// it was when found.
void DWWFND(std::string_view type, std::string_view name, std::int32_t& type_number,
            std::int32_t& slot, std::int32_t& status);
// Gives a display its defaults (viewport, windows, transformation, colours, graph record):
// 0, 4 unknown type, 2 unknown name; refused without a status while another display is drawn.
void DWIDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Selects a display: its transformation, window and viewport become current. 0, 4, 2, or 3 when
// another display is being drawn.
void DWSDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Sets a display's viewport (fractions x-lo, x-hi, y-lo, y-hi of the device area): 0, 4, 2,
// 3 while the display is being drawn, 5 when x-lo >= x-hi or y-lo >= y-hi.
void DWSVPT(std::string_view type, std::string_view name, const float* viewport,
            std::int32_t& status);

// ---------------------------------------------------------------- state conditions

// Evaluates the named condition ("Initialized", "Drawing", "Drawing DIS", "Drawing 2D",
// "Drawing 3D", "Drawing GRA", "Selected DIS", "Selected 2D", "Selected 3D", "Selected GRA",
// "Device Init", "Colour Init"; any case, abbreviations that fit one name) and returns true when
// its value equals forbidden: the caller must stop. With report non-zero a true result is
// reported under the routine's name. An unknown or ambiguous name is reported and gives true.
bool DWWCHK(std::string_view condition, bool forbidden, std::int32_t report,
            std::string_view routine);

// ---------------------------------------------------------------- graph options

// Options of the selected GRAPH display (all but DWOTIT stop without one). The option's first
// letter counts, in either case: "G" get, "P" put (DWOATI also "L" lock and "U" unlock the
// title). An axis text "X" is the X axis, "Y" the Y axis, anything else Z.
void DWOGAD(std::string_view option, std::string& mode);   // "Adjust" / "Fixed"
void DWOATI(std::string_view option, std::string_view axis, std::string& title);
void DWOLTI(std::string_view option, std::string& title);
// Titles 1..8 of the library (any state); GET blanks the text first.
void DWOTIT(std::string_view option, std::int32_t number, std::string& text);
void DWOALM(std::string_view option, std::string_view axis, bool& fixed, float& minimum,
            float& maximum, float& step);
// Text lines (26 characters, at most 20) beside the graph; lines hold count texts.
void DWOPTX(std::string_view option, std::int32_t& count, std::string* lines,
            std::int32_t line_length);
// Contour levels of the graph's last curve slot.
void DWOCON(std::string_view option, float& minimum, float& maximum, float& step);
// Axis spacing: GET "LOG" or "LINEAR"; PUT second letter "I" linear, else logarithmic.
void DWOASP(std::string_view option, std::string_view axis, std::string& spacing);

// ---------------------------------------------------------------- colours

// Defines the colour table: "Default" (34 named colours), "Mono-<hue>" (count shades of Grey,
// Red, Green or Blue), "Specified" (count names and hue-lightness-saturation triplets, names and
// triplets read only for this set). Any other name changes nothing.
void DWWCDF(std::string_view set, std::int32_t count, const std::string* names,
            const float* triplets);
// Hands colour-table entries 3..count and the two logo colours to the current device.
void DWWCTB();
// The colour index an object is drawn in (object 1..8, or -k for the curve of ordinal k) for a
// colour setting (-1 DEFAULT).
std::int32_t DWWGCO(std::int32_t object, std::int32_t setting);
// DWWGCO, then that colour becomes the graphics core's drawing colour.
void DWWSCO(std::int32_t object, std::int32_t setting);

// ---------------------------------------------------------------- data vectors

// The store holds at most 100 vectors and 120,000 words in all; vectors are copied word for word.
// Stores n words as a vector. id <= 0: a new vector, whose id is returned in `id`; id > 0:
// replaces that numeric vector (same length: in place; another length: moved behind the others,
// keeping its id). status 0; 1 the store would overflow, or n < 0 (nothing changes); 2 no
// numeric vector has the id.
void DWNVEC(std::int32_t& id, std::int32_t n, const float* values, std::int32_t& status);
// Deletes the vector with the id (either kind), keeping the pools packed; a negative id empties
// the store (the next id is 1 again). An unknown id changes nothing.
void DWKVEC(std::int32_t vector_id);
// The length of the vector with the id (labels for a label vector); 0 for an unknown id.
std::int32_t DWWVLN(std::int32_t vector_id);
// Copies count numbers of a numeric vector from the first index (raised to 1) on; count becomes
// what was copied (0 past the end). status 0, 2 no numeric vector has the id (count 0).
void DWWGVR(std::int32_t vector_id, std::int32_t first, std::int32_t& count, float* values,
            std::int32_t& status);
// Copies count labels of a label vector into texts of text_length characters (blank-padded).
// status 0, 2 no label vector has the id (count 0), 4 the labels were cut to text_length.
void DWWGVT(std::int32_t vector_id, std::int32_t first, std::int32_t& count, std::string* texts,
            std::int32_t text_length, std::int32_t& status);
// The value range of the curve's X, Y or Z vector (axis letter upper case, compared exactly) as
// the axes of the selected graph need it: a histogram's X range covers its outer bar edges, a
// histogram's or bar curve's Y range reaches 0. Undefined values (1.0E30 and above, NaN, the
// infinities) are skipped. An empty vector, or one without a defined value, gives 1.7014118E38 and its
// negative. status 0; 1 a label vector (range 0, 0); 2 the curve is not in the graph, another
// letter, or the vector cannot be read.
void DWWVRG(std::string_view axis, std::int32_t curve_id, float& minimum, float& maximum,
            std::int32_t& status);

// ---------------------------------------------------------------- curves

// Makes a curve current. id < 0: a new curve (its id returned) with no vectors and a blank
// legend; with 100 curves made the id stays negative and no curve is current. id >= 0: status 1
// when that curve is not made yet, else it becomes current (0: none).
void DWWNCU(std::int32_t& curve_id, std::int32_t& status);
// The vector ids of the current curve: selector "X", "Y", "Z" (the whole text, either case), or
// a text beginning with "A" (widths) or "L" (labels). GET gives -1 unless a curve is current
// and the selector known; PUT stores only an id the store holds.
void DWOARR(std::string_view option, std::string_view selector, std::int32_t& vector_id);
// The legend text (60 characters) of the current curve.
void DWOLEG(std::string_view option, std::string& legend);
// The curve type ("Points", "Histogram", "Bar2D", "Bar3D", "Pie2D", "Surface", "Contour") of the
// first slot of the selected graph that holds the curve; nothing for a curve not in the graph.
void DWOCTY(std::string_view option, std::int32_t curve_id, std::string& type);
// Defines a curve from vector ids (ids <= 0 or not in the store: none) and a legend; the new
// curve's id, -1 when the table is full (status 0 then too).
void DWNCUR(std::int32_t x_id, std::int32_t y_id, std::int32_t z_id, std::int32_t label_id,
            std::string_view legend, std::int32_t& curve_id, std::int32_t& status);
// An X-Y curve of n points in one call: two new vectors, a curve and its slot in the selected
// graph. n <= 0: status 0 and ids -1, nothing stored. Otherwise the first non-zero status of
// DWNVEC, DWNCUR and DWOCUR.
void DWACUR(std::int32_t n, const float* x, const float* y, std::string_view legend,
            std::string_view type, std::int32_t& x_id, std::int32_t& y_id, std::int32_t& curve_id,
            std::int32_t& status);
// The most curves a graph holds.
constexpr std::int32_t kGraphCurves = 50;
// Adds a curve to the selected graph ("ADD") with its curve type. status 0; 1 the graph holds
// kGraphCurves curves; 2 no such curve; 3 no graph display selected.
void DWOCUR(std::string_view option, std::int32_t curve_id, std::string_view type,
            std::int32_t& status);
// Empties the curve table (negative id only; other ids are refused with a message).
void DWKCUR(std::int32_t curve_id);

// ---------------------------------------------------------------- text

// Writes the text at the current point of the display being drawn, upright and unscaled, in
// the display's font and TEXT colour.
void DW2TXT(std::string_view text);
// Sets the character size of the display being drawn: "ABSOLUTE" from the device area and the
// size settings, "RELATIVE" from the current size, times the factor.
void DWSCHS(std::string_view option, float factor);
// The text escape character: GET, or PUT (handed to the graphics core; characters outside
// 32..127 are refused with a message).
void DWOESC(std::string_view option, std::string& character);

// ---------------------------------------------------------------- geometry

// Limits (minimum, maximum) and tick step of an axis ("X", "Y" or "Z") of the graph being
// drawn, in logarithms on a logarithmic axis: fixed limits, or the range of the drawable curves
// (a curve a logarithmic axis cannot show is turned off). All-equal limits are widened, the
// step then a tenth of the new range (1 on a logarithmic axis). status 0, 1 refused.
void DWWAXE(std::string_view axis, float* limits, float& step, std::int32_t& status);
// Widens the window (x-lo, x-hi, y-lo, y-hi, z-lo, z-hi) so that x and y have the same scale in
// the viewport (x-lo, x-hi, y-lo, y-hi); a viewport or window without extent is a programming
// error that stops the program.
void DWWSWI(const float* viewport, float* window);
// The frame and working windows of the selected display: "PUTframe", "PUTtemp", "GETframe",
// "GETtemp" (any case, unambiguous abbreviations). PUT orders each pair; no PUT while drawn.
void DWWIND(std::string_view action, float* window);
// Rotates the view of the selected display (not while drawn): mode 1 about the viewer's axes
// keeping the centre in place, mode 2 back to no rotation, other modes about the display's own
// axes through its centre; angles in degrees.
void DWWROT(std::int32_t mode, float angle_x, float angle_y, float angle_z);

// ---------------------------------------------------------------- attributes

// Type names while a display is drawn. Option "PUT" (exactly) sets, anything else reads. Object
// TEXT: the display's font (STANDARD, SIMPLEX-ROMAN, COMPLEX-ROMAN, COMPLEX-ITALIC,
// DUPLEX-ITALIC); CURVE-LINE, CURVE-MARKER, CURVE-FILL: the type of the first slot of the
// selected graph holding the curve (nothing when none does). Names match in any case, with
// abbreviations; an unknown object or name is reported (severity 2) and nothing changes.
void DWOTYP(std::string_view option, std::string_view object, std::int32_t curve_id,
            std::string& type_name);
// Object colours of the selected display and curve colours of its graph. Option "GET" (exactly)
// reads ("DEFAULT", the colour's name in upper case, or blank), anything else sets from a colour
// name of the table or "DEFAULT". POLYGON-EDGE: number 1..10, below 1 sets all ten; CURVE:
// number is a curve id.
void DWOCOL(std::string_view option, std::string_view object, std::int32_t number,
            std::string& colour);
// Which object colour a primitive (POINT, LINE, POLYGON-SURFACE, POLYGON-EDGE, TEXT) of the
// selected slot number uses: DEFAULT (its own), ELEMENT-CENTROID, ELEMENT-NODE, ELEMENT-EDGE.
void DWWCIN(std::string_view primitive, std::string_view object);
// View of the selected display: option 1 rotation angles about X, Y, Z in degrees; option 2 an
// eye point (0, 0, 1: no rotation). Other options are reported.
void DWSPOS(std::int32_t option, float x, float y, float z);

// ---------------------------------------------------------------- output device

// Makes a device code current. status 0; -2 not initialised or drawing; -3 no driver serves
// code mod 100 (nothing changes). A new code joins the device list (at most 10: the tenth entry
// is replaced), not initialised; a known initialised one is selected in the graphics core.
void DWSDEV(std::int32_t code, std::int32_t& status);
// Screen window of the display device (left, right, bottom, top in per cent of the screen):
// "G" reads, "P" stores it. status 0; -6 top <= bottom, -5 right <= left, -4 top, -3 bottom
// outside 0..100, -2 right, -1 left outside 0..120 (nothing stored).
void DWOWWS(std::string_view option, std::int32_t* window, std::int32_t& status);
// Plot scale: "G" reads, "P" stores 1..5 (0 stores 4; others are reported).
void DWOPSC(std::string_view option, std::int32_t& plot_scale);
// The plot file of the current device: "O..." opens it (prefix + name + the device's
// extension), "C..." closes it. status 0; 1 the device has no plot file; -1 illegal option;
// -2 / -3 the file cannot be opened, or its name is over 72 characters or holds a blank
// (record I/O / otherwise); -4 the close failed or the file is incomplete (a write was lost).
// At most one plot file is open; opening another closes it first.
void DWOFIL(std::string_view option, std::int32_t& status);
// The end of a plot: the open plot file, whatever the current device, is closed so that it is
// complete and readable; keep false removes it too (a plot that drew nothing or failed: "No plot
// file is written:"), a file its open moved aside to ".bak" taking its name again. status 0, also
// when none is open, or -4 when it is incomplete (said with the cause; removed the same way).
void DWCPLF(bool keep, std::int32_t& status);
// Device-initialised flag of the current device code: "PUTini" stores, "GETini" reads (false
// for a code not in the device list).
void DWWDEV(std::string_view option, bool& value);
// The option words (n of them, the rest 0) a device's driver receives before it opens; count
// the number that matter (at most n).
void DWWDOP(std::int32_t code, std::int32_t n, std::int32_t* words, std::int32_t& count);
// Drawing area (x-lo, x-hi, y-lo, y-hi) of the current device in normalised device coordinates.
void DWWDAR(std::int32_t code, float* area);
// The current device code.
void DWWCDV(std::int32_t& code);
// Mode 1 marks the library initialised; status 0 when it is, -1 when not.
void DWWINI(std::int32_t mode, std::int32_t& status);

// ---------------------------------------------------------------- settings and device lists

// Copies the user's display, drawing and graph settings into the library (status must be 0;
// 1 after a warning for a refused device or window).
void DWGSET(std::int32_t& status);
// Device lists (the settings store's device service): "DISPLAY-LIST", "HARDCOPY-LIST",
// "DISPLAY-DEFAULT", "HARDCOPY-DEFAULT", "DEVICE-NAME"; -99 for another action. Only devices
// whose driver is installed at the first call are offered.
void GRDVCE(std::string_view action, std::string* names, std::int32_t* codes, std::int32_t room,
            std::int32_t& count, std::int32_t& status);

// ---------------------------------------------------------------- line segments

// True when all n points lie beyond one and the same bound of the current window (mode 0:
// window coordinates; otherwise user coordinates); false for n <= 0.
bool DWWINW(std::int32_t mode, std::int32_t n, const float* x, const float* y, const float* z);
// Whether a segment is held back: status 1, never (it is drawn at once).
void DWWHLN(std::int32_t key, const float* x, const float* y, const float* z, std::int32_t colour,
            std::int32_t line_type, std::int32_t& status);
// Draws the segment from point 1 to point 2 in the colour index with the line type.
void DWWLN3(const float* x, const float* y, const float* z, std::int32_t colour,
            std::int32_t line_type);

// ---------------------------------------------------------------- the drawing cycle

// Begins drawing on the current device: opens its plot file, opens and selects the device (the
// first time) or gives it a new page, sets the device area as viewport and measures the title
// block. status 0; -2 refused (not initialised, already drawing), the plot file cannot be opened
// or the device has no driver: nothing is drawn and the cycle stays at level -1. On the screen
// (72) the status then holds the look-ups of "HWND" and "HINST", and, when a title block is
// wanted, what closing the measuring display and selecting the previous display answered.
void DWBDRW(std::int32_t& status);
// Opens a display for drawing: its viewport inside the device area, a new picture segment, an
// empty centring box, the foreground colour and the display's character size. status 0; 3 not
// drawing, or a display is open; 4 unknown type; 2 unknown name; else DWSDIS's status.
void DWBDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Closes the display being drawn: the axis cross of a 2D or 3D display, the centre and framing
// window of what was drawn kept in the display, its transformation saved, the segment ended.
// status 0; 1 no display is being drawn.
void DWEDIS(std::int32_t& status);
// Ends drawing: the frame and the title block (program, version, date, company name, logo) in
// the reserved display. status 0; -2 a display is still open; -1 DWBDRW was not called; in both
// cases nothing is drawn.
void DWEDRW(std::int32_t& status);
// Draws the rectangle of the current window in the foreground colour.
void DWDFRM();
// Writes n lines (each cut to line_length) from the point (x, y, z), one below the other, in the
// display being drawn. The first argument is not read. status 0; -1 when n <= 0.
void DWWMTX(std::int32_t unused, float x, float y, float z, const std::string* lines,
            std::int32_t n, std::int32_t& status, std::int32_t line_length);
// Draws the segment (x[0], y[0], z[0]) - (x[1], y[1], z[1]) in the display being drawn, in
// its LINE colour (or the element colour the primitive map names), with the line type (-1: the
// display's default). Nothing is drawn when both ends lie beyond one side of the window.
// status 0; -1 no display is being drawn (reported).
void DWDLIN(std::int32_t key, const float* x, const float* y, const float* z,
            std::int32_t line_type, std::int32_t& status);
// The axis cross of a 2D or 3D display (level 2 or 3): from the point (x, y) in normalised
// device coordinates, lines of the given length along the user axes, labelled "X", "Y" and, for
// level 3, "Z".
void DWWAXC(std::int32_t level, float x, float y, float length);

// ---------------------------------------------------------------- graphs and curves

// Draws the graph display being drawn: the data check (refused curve slots are named and stay
// undrawable until DWIDIS), axis limits, page layout with the legend below or right of the plot
// area (the character size shrinks by 0.8 up to ten times when the display is too small),
// titles, legend title, text box, axes with numbers, grids and titles, every drawable curve and
// the legend frame. status 0 drawn; 1 not drawn (no curve left, no axis limits, the layout does
// not fit, a surface with equal bounds); 3 no graph is being drawn (reported).
void DWDGRA(std::int32_t& status);
// Draws one curve of the graph being drawn by its slot's curve type (Points, Histogram, Surface,
// Contour; other types draw nothing), with the colour, marker and line type its ordinal among
// the drawable slots chooses when the slot leaves them DEFAULT, and its legend line. status 0;
// 1 not drawn (a refused curve is named and its slot made undrawable); 2 the curve is not a
// drawable curve of the graph; 3 no graph is being drawn (reported).
void DWDCUR(std::int32_t curve_id, std::int32_t& status);
// The default marker type (1, 3, 5, 2, 4, 6, 7 by ordinal) and line type (1 with colour output,
// else 1, 4, 3, 5 by ordinal), replacing only a negative (DEFAULT) value.
void DWWDMK(std::int32_t ordinal, std::int32_t& marker_type);
void DWWDLT(std::int32_t ordinal, std::int32_t& line_type);
// Draws the pie of a Pie2D curve in the pie area (x-lo, x-hi, y-hi, y-lo) shared by the graph's
// pies. status 0 drawn; 1 not drawn; 2 not a drawable pie of the graph; 3 no graph is being drawn.
void DWWPIE(std::int32_t curve_id, float xlo, float xhi, float yhi, float ylo, std::int32_t& status);

// The centring box: the extent of what is drawn in a display. "RESET" empties it; "SET" makes
// it the box of count points; "ADD" enlarges it by count points (after "SET" or "RESET");
// "CENTER" gives count 1 and the centre of the points inside the current window; "FRAME" gives
// count 2 and a window (x-lo, x-hi in x, ...) that frames them; "DISABLE" and "ENABLE" switch
// "ADD" off and on. "ADD" or "CENTER" before "SET"/"RESET", and an unknown option, are
// programming errors that stop the program.
void DWWCTR(std::string_view option, std::int32_t& count, float* x, float* y, float* z);

// ---------------------------------------------------------------- logo

// Draws the logo in the display being drawn, its box placed by ZEVSIZ, in its own picture
// segments. status is -1 and stays so.
void DWDZEV(std::string_view corner, float x, float y, std::string_view size_kind, float size,
            float& box_xlo, float& box_xhi, float& box_ylo, float& box_yhi, std::int32_t& status);
// The logo box (376 wide to 588 high) of a given width (size kind "W" or "w") or height ("H" or
// "h") with the point (x, y) at its corner "UL", "UR", "LL", "LR" or its centre "C". Any other
// size kind or corner is a programming error that stops the program.
void ZEVSIZ(std::string_view corner, float x, float y, std::string_view size_kind, float size,
            float& xlo, float& xhi, float& ylo, float& yhi);
// Draws the logo into the box as filled shapes in the three colour indices.
void ZEVOUT(float xlo, float xhi, float ylo, float yhi, std::int32_t colour1,
            std::int32_t colour2, std::int32_t colour3);
// The outline routines of ZEVOUT, in logo units (the box spans 8..384 x 12..600). ZEVBGN starts
// a shape at (u, v); ZEVPNT adds (u, v) when it differs from the current point (cu, cv) by
// more than the minimum step in u or v, making it the current point; ZEVBEZ adds ten points of
// the cubic Bezier curve from the current point through the control points to the end point,
// which becomes the current point; ZEVSTO adds (u, v) unconditionally (at most 1000 points a
// shape); ZEVFIL fills the shape in a colour index.
void ZEVBGN(float u, float v);
void ZEVPNT(float& cu, float& cv, float u, float v);
void ZEVBEZ(float& cu, float& cv, float c1u, float c1v, float c2u, float c2v, float eu, float ev);
void ZEVSTO(float u, float v);
void ZEVFIL(std::int32_t colour);

// ---------------------------------------------------------------- tests

// Forgets the whole library state, as at program start.
void KestraResetForTests();
// Stores a label vector of count labels of per_label characters (chars holds them one after the
// other), as no routine of the program does: its new id, status 0, or 1 when it does not fit.
void KestraStoreLabelsForTests(std::int32_t count, std::int32_t per_label, std::string_view chars,
                               std::int32_t& id, std::int32_t& status);

}  // namespace quillane
