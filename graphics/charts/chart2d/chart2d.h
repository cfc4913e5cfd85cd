// graphics/charts/chart2d/chart2d.h: the 2D chart package of the graphics library: its frame
// (entry and exit of every public routine, argument numbers, the routine traceback of error
// reports, the undefined value, option names), the page ranges and page transformation between
// plot and page coordinates, millimetre lengths, the chart pen, polyline and rectangle, arcs as
// polygons and the blanked-area store; hatching and fill of areas, markers, lines through data
// points, arrows, bars and legend entries; axis definitions with nice scales, the current axis,
// axis lines and ticks, axis numbers with their formats, axis titles and grids; pies: their
// definition, options, the placement of segment labels and the drawing of segments.
//
// Every public routine runs as CHRENT(number) ... CHREXT(); errors go through the core's ERRSIG
// with the public routine's number in the error block, and the report carries a traceback of the
// package routines that were running. Severity 3 ends the program (the core's rule).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/core/voxa.h"

// ---------------------------------------------------------------- area routines
// The chart package's area routines, reached by bars, legends, pies and markers through one
// convention, so that each is written once for hatching and for filling: x, y the n corners in
// page coordinates, closed implicitly; ips the npoly start indices (from 1) of the second and
// later sub-polygons, each closed by itself (not read when npoly is 0); a hatch lattice through
// (xref, yref) with lines spacing apart at angle radians; code the pen code of hatch lines or
// the fill code of a fill. The caller's arrays are not changed.
namespace quillane::chart {

using AreaRoutine = std::int32_t (*)(const float* x, const float* y, std::int32_t n,
                                     const std::int32_t* ips, std::int32_t npoly, float xref,
                                     float yref, float spacing, float angle, std::int32_t code);

// Hatches the even-odd union of the sub-polygons with the repetition settings of HACREP (a
// crossing set at angle + pi/2 when they ask for one). Returns 0 when every line was drawn, -1
// when a line crossed the boundary more than 40 times and -2 when it crossed it an odd number
// of times (both end that set of lines; the lines drawn before stay). A spacing that is not a
// positive number draws nothing and returns 0.
std::int32_t HACPOL(const float* x, const float* y, std::int32_t n, const std::int32_t* ips,
                    std::int32_t npoly, float xref, float yref, float spacing, float angle,
                    std::int32_t code);
// Fills the n points as one polygon with the core's POLY and fill code code; returns 0.
std::int32_t FILPOL(const float* x, const float* y, std::int32_t n, const std::int32_t* ips,
                    std::int32_t npoly, float xref, float yref, float spacing, float angle,
                    std::int32_t code);

}  // namespace quillane::chart

namespace quillane {

// ---------------------------------------------------------------- frame

// Entry of every public 2D routine: initialises the chart state on the first entry (CHRINI),
// counts the call in the error block, pushes number on the routine stack (five levels; a sixth
// is error 016, severity 3, with the depth as the value, and pushes nothing).
void CHRENT(std::int32_t number);
// Exit of every public routine of both packages: pops the routine stack and puts the error
// block's call number back to what it was when the outermost routine was entered, so the core
// routines called inside do not count as the caller's calls. An exit at depth 0 is error 016
// (severity 3) and leaves the depth 0.
void CHREXT();
// Records k as the argument number in the error block (and the running package routine as its
// routine number) before argument k is checked or an error about it is signalled.
void CHRARG(std::int32_t k);
// Routine 646: the undefined value, 1.0E30.
void UNDEF(float& value);
// Position 1..n of the first keyword of table that name selects, or 0. A keyword counts up to
// the character before its first blank (whole when it has none or begins with one); name
// selects it when it is at least that long and begins with it: first as given, then with the
// letters of name in upper case.
std::int32_t OPTMAT(const std::string_view* table, std::int32_t n, std::string_view name);
// First-entry initialisation of the chart state (the defaults of every group); installs the
// package's traceback as the core's report hook.
void CHRINI();
// The package's report of one error block: the block, then one "* Called by" line for each
// package routine that called the failing one, innermost first (the core's VXERTB calls it once
// CHRINI has installed it). Without a running package routine, the block alone.
void ChrTraceback(VxErrorBlock& block);

// ---------------------------------------------------------------- page

// Routine 600: page range from..to (from < to, else error 062) of direction d (1 x, 2 y, 3 z;
// else error 011); makes no axis current and marks the page transformation out of date.
void DEFPAG(float from, float to, std::int32_t d);
// Routine 650 and 651: plot to page coordinates and back (the transformation is brought up to
// date first; error 061 when the x or y axis is not defined).
void PLOPAG(float xplot, float yplot, float& xpage, float& ypage);
void PAGPLO(float xpage, float ypage, float& xplot, float& yplot);
// Routine 699: the number of units of "PLO", "PAG", "WIN" or "NDC" (first three letters, any
// case) that make one millimetre on the current device, along x and y. Another unit name is
// error 068 (severity 2) and leaves xmm and ymm unchanged; a zero length gives 1.0E6.
void MMLENG(std::string_view unit, float& xmm, float& ymm);
// Brings the scale, offset and tick layout of the x and y directions up to date.
void PAGTRN();

// ---------------------------------------------------------------- axis definitions

// Axes of directions d = 1 x, 2 y, 3 z: start and end in plot values and the step between
// ticks, negative for a reversed axis (end below start). A definition marks the page
// transformation out of date, makes no axis current and ends an open polyline with a move to
// the page point (0.5, 1.0). Out of range arguments are error 011 on their argument number and
// end the program.
// Routine 601: d 1..3 (argument 4); start equal to end (argument 2) or a step of the wrong sign
// or 0 (argument 3) is error 062 (severity 3).
void DEFAX(float start, float end, float step, std::int32_t d);
// Routines 670 and 671: an axis over the |n| (1..10000, argument 2) values by the data layout
// of direction d (argument 3): every increment-th value (an increment below 0 counts as 1),
// undefined values skipped, or with increment 0 values(1) + (i - 1) x spacing. DEFAXA takes a
// nice linear scale of about five steps (NICLAB), DEFAXX whole decades of base-10 exponents with
// step 1 (NIGLAB); n < 0 asks for the reversed axis. Data that are all equal or all undefined
// are NICLAB's or NIGLAB's error 011.
void DEFAXA(const float* values, std::int32_t n, std::int32_t d);
void DEFAXX(const float* values, std::int32_t n, std::int32_t d);
// Routine 640: the lowest and highest of the n (1..10000, argument 2) values at elements
// 1, 1 + increment, ... of values (a negative increment counts as 1), skipping values not below
// the undefined value; 1.0E30 and -1.0E30 when none counts.
void MIMATB(const float* values, std::int32_t n, std::int32_t increment, float& low,
            float& high);
// Routine 642: a nice linear scale with about n (1..1000, argument 3) intervals covering a..b:
// the step is 1, 2, 5 or 10 times a power of ten; low and high the multiples of the step at or
// beyond a and b (a and b themselves when they lie further out). a not below b is error 011
// (severity 3, argument 1).
void NICLAB(float a, float b, std::int32_t n, float& low, float& high, float& step);
// Routine 643: whole decades low..high covering the exponents a..b (a value within 1.0E-5 of its
// integer part counts as that integer). a not below b is error 011 (severity 3, argument 1).
void NIGLAB(float a, float b, float& low, float& high);
// What every definition of the axis of direction d (1..3) does after storing it (see above);
// the running offset of a current axis on side 1 or 2 is kept as its side's last offset.
void AXDEFD(std::int32_t d);

// ---------------------------------------------------------------- current axis

// Routine 603: makes the x (k = 1, -1) or y (k = 2, -2) axis current on side 1 (k > 0: below
// the x axis, left of the y axis) or side 2 (k < 0), at the page edge of that side, with the
// running offset the last axis there was left with and the tick layout as last computed.
// Another k is error 011 (severity 3, the program ends) and leaves no axis current.
void SELAX(std::int32_t k);
// Routine 610: selects axis k as SELAX and places it by |mode| (-3..3, argument 1; error 011):
// 1 at the page edge of its side, starting the side afresh; 2 beyond everything drawn for the
// previous axis on that side (error 064, severity 2, value 2, when none was drawn there, and
// then as 1); 0 or 3 through the core's current position, on no side, so its running offset is
// never kept. mode >= 0 draws the line and ticks (AXLINE). The page transformation is brought
// up to date first (error 061 while the x or y axis is not defined).
void AXIS(std::int32_t mode, std::int32_t k);
// The current axis line from its far end to its start at the running offset, and its ticks,
// half a character height long and pointing outward, in page coordinates with pen code 1; the
// running offset then lies at the tick ends.
void AXLINE();
// The same line (from the start to the far end) and ticks through the core's transformations,
// with the axis matrix composed into a transformation block of its own; marks the current axis
// as not a 2D chart axis. The surface package's axes use it.
void CURTIC();

// ---------------------------------------------------------------- axis numbers

// Numbers, titles and grids belong to the current axis (SELAX, AXIS); without one they are
// error 063 (severity 3, the program ends) and nothing is drawn. Arguments out of range are
// error 011 on their argument number and end the program.

// Routine 605: which numbers of axis k (1..3, argument 2) are written: name selects "BOT" both
// end numbers, "LAS" the last but not the first, "FIR" the first but not the last, "NON"
// neither, "CEN" numbers centred between the ticks (one fewer than the ticks). Any first three
// letters in either case select; another name is error 068 (severity 2) and keeps the mode.
void AXANOT(std::string_view name, std::int32_t k);
// One number as text: value in format type (1 a whole number rounded half away from zero,
// asterisks beyond the 32-bit range; 2 fixed point with decimals; 3 exponent form with
// decimals), right-justified in text, which becomes the 30-character work text. first is the
// position (from 1) of its first character: in fixed point a leading zero is dropped when width
// is decimals + 1 (.25) and replaced by the sign when it is decimals + 2 (-.25). length is the
// drawn length of the text from first on. A number that does not fit is asterisks.
void AXNUMT(float value, std::int32_t type, std::int32_t width, std::int32_t decimals,
            std::int32_t& first, std::string& text, float& length);
// Routines 611 and 613: the numbers at the ticks of the current axis, by its annotation mode,
// in format type (1..3, argument 1) with decimals (0..29, argument 3, for types 2 and 3), outward
// from the running offset, which is left beyond them. AXGLAB numbers a decade axis: the tick
// values are exponents and the numbers their powers of ten. Numbers running along the axis that
// do not fit between the ticks are turned by about 31 degrees for the call.
void AXLAB(std::int32_t type, std::int32_t width, std::int32_t decimals);
void AXGLAB(std::int32_t type, std::int32_t width, std::int32_t decimals);
// Routines 672 and 673: AXLAB and AXGLAB in the format NICFMT and NIGFMT choose for the axis.
void AXALAB();
void AXXLAB();
// Routine 644: the format with the fewest digits that shows step, b and a exactly (values below
// 1.0E-30 and values of a lower power of ten than step are left out; a step of 0 leaves out
// none): type 1 whole numbers of width characters, 2 fixed point with decimals, 3 exponent form.
void NICFMT(float a, float b, float step, std::int32_t& type, std::int32_t& width,
            std::int32_t& decimals);
// Routine 645: NICFMT for the powers of ten of the exponents a and b (integer parts).
void NIGFMT(float a, float b, std::int32_t& type, std::int32_t& width, std::int32_t& decimals);

// ---------------------------------------------------------------- axis titles and grids

// Routine 614: the title (without trailing blanks) at the far end of the current axis, beyond
// its numbers, along or across the axis as the character rotation runs; the running offset is
// left beyond it. A rotation neither along nor across the axis is error 065 (severity 1):
// nothing is drawn and the running offset stays.
void AXTIT(std::string_view title);
// Routines 617 and 618: a grid across the plot area at n (1..100, argument 1) positions per tick
// interval of the current axis, evenly spaced (AXGRD) or at the decade positions 1 + 9 (i - 1) / n
// (AXGGRD, n = 9: 1 to 9). pen (-1..255, argument 2): 1 lines drawn alternately in both
// directions, 3..255 lines from the far edge, 2 dots and -1 markers of type 3 where the
// positions cross the ticks of the other axis, 0 nothing (and no error).
void AXGRD(std::int32_t n, std::int32_t pen);
void AXGGRD(std::int32_t n, std::int32_t pen);
// The grid engine in page coordinates: n positions fraction apart per tick interval of axis
// (1 or 2; another draws nothing), kind 1 evenly spaced, 2 at decade positions.
void GRDLIN(float fraction, std::int32_t n, std::int32_t axis, std::int32_t pen,
            std::int32_t kind);

// ---------------------------------------------------------------- pen, polyline, rectangle

// code 0 moves, 1..255 draws with that pen code, -1 does nothing (the last point stays).
void CHPEN(float x, float y, std::int32_t code);
// A polyline of n points with one pen code, closed back to its first point when asked; n below
// 1 draws nothing.
void CHPOLY(const float* x, const float* y, std::int32_t n, bool closed, std::int32_t pen);
// Routine 676: the rectangle x1..x2 by y1..y2 with pen 1..255 (error 011 otherwise), drawn
// from and back to the middle of the y1 edge; pen 0 draws nothing.
void PLOREC(float x1, float x2, float y1, float y2, std::int32_t pen);

// ---------------------------------------------------------------- arcs and blanked areas

// The arc of radius r about (xc, yc) from angle start through sweep (radians, either sign) as
// count points in xs, ys: as many arc points as the device's circle data (or the window) need
// for a smooth curve, at least 3 and at most max - 1, then the centre. Nothing is written
// beyond max points; max 0 or less gives count 0.
void ARCPTS(float xc, float yc, float r, float start, float sweep, std::int32_t max, float* xs,
            float* ys, std::int32_t& count);
// mode 0: 1, the polygon is free (no drawing is cut against blanked areas); any other mode
// stores the polygon as a blanked area and gives 0.
std::int32_t BLACHK(const float* x, const float* y, std::int32_t n, std::int32_t mode);
// Stores the polygon of n points as a blanked area: 0 stored, 1 refused (the store holds 100
// areas and 1000 points with two bounding-box points per area; the first refusal of the run is
// error 067, severity 2). n below 1 is refused without a message.
std::int32_t BLAADP(const float* x, const float* y, std::int32_t n);

// ---------------------------------------------------------------- areas

// Routine 689: how each hatch line is repeated. nrep1 lines per group in the first direction
// (1..9, argument 1) and nrep2 in the crossing direction (0..9, argument 3; 0 draws no crossing
// set), out of range error 011 (the program ends). The group widths, as fractions of the
// spacing, are clamped to 0..1, and are 0 for a group of one line (or none).
void HACREP(std::int32_t nrep1, float frac1, std::int32_t nrep2, float frac2);

// ---------------------------------------------------------------- markers, point tables, arrows

// One marker of type itype centred on (x, y), page coordinates. size is the marker's width in
// page units; a negative size is first replaced, in the caller's variable, by the core's marker
// size (3 mm when the core has none). Types 0..89 (mod 100) come from the marker table, 40..89
// and 100..107 with a filled first part, 90..99 are type 0 (filled from 100 on); a negative
// type asks USRMAR and, as that defines nothing, draws type 0.
void MARDRW(std::int32_t itype, float x, float y, float& size);
// The user-marker hook: defines no marker; returns the number of stroke words it put in words
// (always 0).
std::int32_t USRMAR(std::int32_t itype, std::int32_t* words, std::int32_t capacity);
// Element i (from 1) of array by the data layout of data coordinate icoord (1 x, 2 first y,
// 3 second y, 4), converted to page units by the axis assigned to the coordinate. An undefined
// value (not below the undefined value) and a value of a coordinate without an axis come back
// unconverted. The unconverted value is kept for the bar routines.
float DATELM(std::int32_t icoord, const float* array, std::int32_t i);
// End of the point routines: the data layout back to one element a step; the pen moves to the
// right edge of the page's x range at its current height.
void DATRST();
// Routine 624: marker mtype (-255..255, argument 4) at each defined data point of n (1..10000,
// argument 3) at the core's marker size; the pen then rests on the last marked point (or
// (0.5, 0.5) when none), and moves to the right edge at its height.
void PLOMAR(const float* x, const float* y, std::int32_t n, std::int32_t mtype);
// Routine 621: a line with pen code lkind through the n (1..10000, argument 3) data points,
// broken at every undefined one; then the pen moves to the right edge at its height.
void PLOTAB(const float* x, const float* y, std::int32_t n, std::int32_t lkind);
// Routine 694: an arrow from (x1, y1) to the tip (x2, y2), page coordinates; the head is
// headlen character heights long (the whole arrow when that is longer) and its base headwid
// times its length wide; filled heads are filled by lines along the arrow 0.3 mm apart.
void PLARRW(float x1, float y1, float x2, float y2, float headlen, float headwid, bool filled);

// ---------------------------------------------------------------- bars

// Bars i = 1..n at data positions x(i) from y1(i) to y2(i), width in data units of the position
// axis; iaxis 1: vertical bars on the x axis, 2: horizontal bars on the y axis. A bar with an
// undefined position, base or end is skipped. Out of range n (1..100), iaxis or ifill is error
// 011 on its argument (the program ends).
// Routine 626: outlines only (iaxis is argument 6; n is checked as HACBAR's argument 4).
void PLOBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            std::int32_t iaxis);
// Routine 627: angle >= 0 hatches each bar 2 mm apart at angle degrees (vertical bars) or
// angle + 90 degrees (horizontal bars) before its outline; angle < 0 draws outlines only.
void HACBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            float angle, std::int32_t iaxis);
// Routine 682: fills each bar with the core's fill code ifill (1..8191), outlined unless ifill
// is 1.
void FILBAR(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            std::int32_t ifill, std::int32_t iaxis);
// The bar engine: bars as PLOBAR describes, at angle radians, position axis e (1 or 2); code < 0
// hatches with area, 0 draws outlines only, >= 1 fills with area and fill code code.
void BARDRW(const float* x, const float* y1, const float* y2, std::int32_t n, float width,
            float angle, std::int32_t e, std::int32_t code, chart::AreaRoutine area);
// The closed outline of the rectangle from (left, bottom) with extents w and h (either may be
// negative), pen code 1; nothing for code 1 (a box filled with fill code 1).
void BARBOX(float left, float bottom, float w, float h, std::int32_t code);

// ---------------------------------------------------------------- legends

// Legend entries at the current pen position: a sample, then text with CHARC, unrotated and
// unjustified whatever the text attributes are (they are restored afterwards); the pen then
// stands (lines + 0.5) character heights lower, at the entry's x.
// Routine 632: a box size wide (2 character widths below 0.001) and half as high, hatched 2 mm
// apart at angle degrees when angle >= 0, outlined.
void BARLEG(float size, float angle, std::string_view text);
// Routine 635: the same box filled with fill code ifill (1..8191, argument 2), outlined unless
// ifill is 1.
void FILLEG(float size, std::int32_t ifill, std::string_view text);
// Routine 631: a line of pen code lkind (0..255, argument 1), rising to marker mtype (-255..255,
// argument 2; negative: a flat line without marker) at the core's marker size.
void TABLEG(std::int32_t lkind, std::int32_t mtype, std::string_view text);
// Moves the pen to (x, y) and writes text there with CHARC.
void LEGWRT(float x, float y, std::string_view text);

// ---------------------------------------------------------------- pies

// Routine 660: the pie's centre (xc, yc) and radius r in page coordinates; no checks.
void DEFPIE(float xc, float yc, float r);
// The pie options back to their defaults; from the state "never set" it also forgets the pie
// (no segments). The pie routines call it first while the options were never set.
void PIEINI();
// Routine 665: the pie of the n (1..30, argument 2) values, taken by their absolute values:
// segment boundaries from 0 to exactly 2 pi, the number format of the values ("DFORM", or the
// widest NICFMT gives over the values) and the percentages rounded to the decimals of the
// percentage format ("SUM" on: corrected to add up to 100). Values whose absolute sum is below
// the tolerance are error 011 (severity 2, argument 1) and leave no pie.
void PIEDEF(const float* values, std::int32_t n);
// Routine 666: sets the pie option that name selects (OPTMAT over the 28 keys "INS" .. "BOXPOS",
// case ignored in a second pass) from ival and rval; integer values out of range are error 011
// on argument 2 (the program ends). "DAT", "PER" and "PRE" take their text from what follows
// the first blank of name (trailing blanks count, at most 20 characters; no text leaves the
// old one). A name that selects no key is error 068 (severity 2) and changes nothing. ival
// holds 3 values for "DFORM" and "PFORM", rval 2 for "ARRLEN"; other keys read the first.
void PIESET(std::string_view name, const std::int32_t* ival, const float* rval);
// Routine 667: segment |iseg| of the pie with its label: iseg > 0 hatches it (angle >= 0 degrees,
// lines 2 mm apart through the arc's start point) or only outlines it (angle < 0), and draws
// its outline and label; iseg < 0 draws the label alone (with its arrow when outside). Without a
// pie: error 066 (severity 2), nothing drawn. iseg 0 or beyond the number of segments is error
// 011 on argument 1 (the program ends).
void HACSEG(std::int32_t iseg, std::string_view text, float angle);
// Routine 668: as HACSEG, the segment filled with the core's fill code ifill (1..8191, argument
// 3); its outline only in an "OUTLIN" colour other than the current one when ifill is 1.
void FILSEG(std::int32_t iseg, std::string_view text, std::int32_t ifill);
// The segment engine: code -1 hatches with area (pen code 1) at angle radians spacing apart, 0
// only outlines, >= 1 fills with area and fill code code; then the outline, the arrow, the label
// box's background and frame, and the text, in the colours the options ask for.
void SEGDRW(std::int32_t iseg, std::string_view text, std::int32_t code, chart::AreaRoutine area,
            float angle, float spacing);

}  // namespace quillane

namespace quillane::chart {

// A segment label's placement, in page coordinates: its box (corners 1..4: top right, top left,
// bottom left, bottom right; for a box along the radius the outer and inner end on the
// counter-clockwise side, then the inner and outer end on the other), the anchor of its first
// line, and the leader: an arrow from start to tip, after a line from start to knee when
// knee_line is set (the arrow then starts at the knee).
struct PieLabel {
    bool shown = false;                            // false: no label ("INS" 2 that did not fit)
    bool inside = false;
    bool turned = false;                           // the box lies along the radius
    float bw = 0.0f, bh = 0.0f;
    std::array<float, 4> x{}, y{};
    float anchor_x = 0.0f, anchor_y = 0.0f;
    bool arrow = false;
    bool knee_line = false;
    float start_x = 0.0f, start_y = 0.0f;
    float knee_x = 0.0f, knee_y = 0.0f;
    float tip_x = 0.0f, tip_y = 0.0f;
};

// Places the label of the segment with centre (scx, scy), mid angle am and half angle half
// (radians) by the pie's radius, centre and options: text width w of lines lines, character
// height h and glyph-height factor r3. Inside the segment when "INS" asks for it and the box
// keeps the inner distance from the arc and both sides, else outside: along the radius ("ROT")
// or beside the pie at the end of a radial and a horizontal leg ("ARRLEN", "JUS", "BOXPOS").
// "BOXWI" mode 1 takes w as the minimum box width and turns into mode 2.
PieLabel PiePlaceLabel(float scx, float scy, float am, float half, float w, std::int32_t lines,
                       float h, float r3);
// The label of segment n (1..number of segments): text without its trailing blanks, the "PRE"
// text, with "DAT" the segment's value and the "DAT" text, with "PER" its percentage and the
// "PER" text, cut at 120 characters, without trailing blanks.
std::string PieLabelText(std::int32_t n, std::string_view text);

}  // namespace quillane::chart

namespace quillane {

// ---------------------------------------------------------------- tests

// Forgets the chart state as at program start, and the traceback hook when it is installed.
void ChrResetForTests();

}  // namespace quillane
