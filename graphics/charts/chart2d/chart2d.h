// graphics/charts/chart2d/chart2d.h: the 2D chart package of the graphics library: its frame
// (entry and exit of every public routine, argument numbers, the routine traceback of error
// reports, the undefined value, option names), the page ranges and page transformation between
// plot and page coordinates, millimetre lengths, the chart pen, polyline and rectangle, arcs as
// polygons and the blanked-area store.
//
// Every public routine runs as CHRENT(number) ... CHREXT(); errors go through the core's ERRSIG
// with the public routine's number in the error block, and the report carries a traceback of the
// package routines that were running. Severity 3 ends the program (the core's rule).
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/core/voxa.h"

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

// ---------------------------------------------------------------- tests

// Forgets the chart state as at program start, and the traceback hook when it is installed.
void ChrResetForTests();

}  // namespace quillane
