// graphics/charts/surface/surface.h: the surface package of the graphics library: surfaces given
// as heights over an equidistant x-y grid, seen through a 3D view fitted into the plot box. This
// header holds the package frame (its entry and first-entry defaults), the view settings and the
// view set-up, the surface mesh, and the gridding of scattered points and irregular grids into
// height matrices. The hidden-line routines behind the mesh are in hidden.h.
//
// The package shares the 2D chart package's chart state and frame: every public routine runs as
// M3ENTR(number) ... CHREXT() on the same routine stack, and its errors are reported with the
// same traceback. The surface box is the axis definitions of directions 1, 2, 3 (x, y, z); the
// plot box is the page ranges of the same directions.
#pragma once

#include <cstdint>

#include "graphics/charts/chart2d/chart2d.h"

namespace quillane {

// Routine numbers of the package's public routines.
enum SurfaceRoutine : std::int32_t {
    kPLOMA3 = 700, kM3TRN = 706, kM3LIN = 708, kAXIS3 = 710, kM3GRID = 713, kVUANG = 723,
    kVUAND = 724, kVUSCA = 725, kPTSMAT = 730, kIRRMAT = 731, kPLOCON = 740
};

// ---------------------------------------------------------------- frame

// Entry of every public surface routine. The first one (the chart state's owner marker is not 1)
// runs M3DFLT and makes the surface package the owner; then as CHRENT: the call is counted and
// number pushed on the routine stack (a sixth level is error 016, severity 3).
void M3ENTR(std::int32_t number);
// The surface package's defaults, set once: the chart state's own initialisation (CHRINI) first
// when no chart routine has run; no view built, no projection chosen, no axis scaled; hidden
// lines removed from both sides, the whole surface matrix and every mesh line; gridding window
// half-widths 2 by 2 cells and weighting power 2; the contour label settings.
void M3DFLT();

// ---------------------------------------------------------------- view

// Routine 723: the view from azimuth alpha (radians, from the surface's -y axis towards +x) and
// elevation beta (radians, up from the x-y plane) at the reciprocal distance rdist: a
// perspective view with the eye 1/rdist from the box centre in the scaled surface frame, or a
// parallel view when rdist is 0. A negative rdist is warning 011 (severity 2, argument 3) and
// gives the parallel view. The view is built anew by the next routine that needs it.
void VUANG(float alpha, float beta, float rdist);
// Routine 724: VUANG with the angles in degrees.
void VUAND(float alpha, float beta, float rdist);
// Routine 725: scales surface axis iaxis (1 x, 2 y, 3 z; argument 2, outside 1..3 error 011
// through the core's range check, which ends the program) by scale before the view is fitted.
// The scale is taken as given; nothing clears it again.
void VUSCA(float scale, std::int32_t iaxis);
// Builds the view transformation from the view settings, the surface box and the plot box:
// scaled surface coordinates turned so that z is up, centred on the box centre, projected, and
// fitted by one uniform factor so that the projected box lies inside the plot box (touching it in
// at least one page direction; a direction in which the projected box has no extent does not
// limit the factor, which never exceeds 1.0E30) with the middle of its extent at the plot box
// centre. Also the view vector (w, x, y, z) in surface coordinates: w 0 and the direction towards
// the viewer for a parallel view, the eye point (x, y, z)/w for a perspective view. A singular
// transformation is error 075 (severity 4: the program ends). The caller's transformation is
// left as it was.
void M3VSET();
// Routine 706 (both names): builds the view when a view setting has changed since it was last
// built, then composes the view transformation onto the core's current transformation, so that
// the caller (inside BGNTRN ... ENDTRN) draws in surface coordinates with the core's 3D routines.
void M3TRN();
void M3TRNE();

// ---------------------------------------------------------------- surface mesh

// Routine 700: draws the nx x ny heights z (column by column, node (i, j) at (j - 1) nx + i from
// 1, over x = xmin + (i - 1)(xmax - xmin)/(nx - 1), y likewise) as a mesh of rows and columns with
// the hidden parts left out, in the view fitted anew to the surface box. The box's x and y ranges
// are the matrix's unless axes 1 or 2 were defined since the last page transformation; its z range
// is axis 3 when that was ever defined, else the defined heights on a nice scale (a flat matrix
// widened first, one without any defined height lies at 0). Heights not below the undefined value
// are undefined: pits down to the box floor. iwork (nwork words, at least (nx ny + 15) div 16)
// receives the 2-bit visibility of every node. nx or ny outside 2..1000 (arguments 2, 3), xmin not
// below xmax (4), ymin not below ymax (6) and a too small work array (error 071, argument 9, the
// value the words needed) end the program.
void PLOMA3(const float* z, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::int32_t* iwork, std::int32_t nwork);

// ---------------------------------------------------------------- lines, walls and axes

// The three routines below draw against the surface of the last PLOMA3: z and nx are its height
// matrix, iwork its point-state map.

// Routine 708: moves (code 0) or draws to the surface point (x, y, zp) as LINE3 does, leaving out
// what the surface hides under the visibility kind (a line passing under the surface shows only
// where it is seen from below with kind 0). The caller composes the view (M3TRN).
void M3LIN(float x, float y, float zp, std::int32_t code, const float* z, std::int32_t nx,
           const std::int32_t* iwork);
// Routine 713: grid lines on the walls of the surface box (1 x = xmin, 2 x = xmax, 3 y = ymin,
// 4 y = ymax) at the axis steps. key (0..127): bits 0-3 pick walls 1-4 (none: all four), bits
// 5-6 1 (32) back walls only, 2 (64) front walls only. nlx, nly, nlz (-100..100): lines a step,
// 0 none, n > 0 n equal parts, n < 0 logarithmic parts (-9 on a decade: log10 of 1..9). kind
// (0..2): the visibility kind while drawing; wmode (0..2): the wall flags of the hidden-line test
// on back walls (never, when a front wall of that direction is picked too, always). Out-of-range
// arguments (1 to 6) end the program. The visibility kind and the hidden-line switch are
// restored on exit.
void M3GRID(std::int32_t key, std::int32_t nlx, std::int32_t nly, std::int32_t nlz, std::int32_t kind,
            std::int32_t wmode, const float* z, std::int32_t nx, const std::int32_t* iwork);
// Routine 710: makes box edge iaxis (1 x, 2 y, 3 z; negative: the opposite edge, the top one for
// x and y, the diagonally opposite vertical one for z) the chart package's current axis, with an
// axis transformation that lays the axis plane along the edge, and draws its line and ticks
// (CURTIC); AXNUMT, the axis titles and grids then annotate it. 0 is error 011 (argument 1) and
// ends the program, as does a value beyond 3.
void AXIS3(std::int32_t iaxis);

// ---------------------------------------------------------------- contours

// Routine 740: the contour lines of the nx x ny heights z (column by column) laid over the page
// rectangle of axes 1 and 2, at zlow, zlow + zstep, ... up to zhigh (at most 1000 levels), drawn
// through CHPEN with pen code icode (below 1: not drawn). Heights above 0.9 times the undefined
// value are undefined; a line ends at a cell with an undefined corner. iwork (nwork words) holds
// the edge marks, the sign block and the point arrays. nx or ny outside 1..1000 ends the program
// (arguments 2, 3); a negative level range or 1000 levels or more is error 015, a direction of
// one node error 073, a work array without room for lines of 3 points error 071 (argument 9),
// each of severity 2 with nothing drawn. A line longer than the point arrays is drawn as far as
// it was collected, with warning 071 once a call, and the tracing goes on.
void PLOCON(const float* z, std::int32_t nx, std::int32_t ny, float zlow, float zhigh, float zstep,
            std::int32_t icode, std::int32_t* iwork, std::int32_t nwork);

// ---------------------------------------------------------------- gridding

// Both routines write the m1 x m2 heights zm, column by column (node (i, j) at (j - 1) m1 + i,
// from 1), of the nodes x = xmin + (i - 1)(xmax - xmin)/(m1 - 1), y = ymin + (j - 1)(ymax -
// ymin)/(m2 - 1). m1 or m2 below 2, or xmin equal to xmax or ymin equal to ymax, is warning 011
// (severity 2, on that argument) and sets every node undefined (1.0E30).

// Routine 730: the heights from n scattered points (x, y, z) by inverse-distance weighting over
// the 4 x 4 nodes around each point's cell (weight 1/r^2, r in cell units; 1.0E6 when r is below
// 0.005); points outside the rectangle count for the nodes of their window inside it. Points
// whose height is not below the undefined value are skipped; a node that no point reaches is
// undefined. w (m1 x m2) receives the weight sums.
void PTSMAT(const float* x, const float* y, const float* z, std::int32_t n, float* zm,
            std::int32_t m1, std::int32_t m2, float* w, float xmin, float xmax, float ymin,
            float ymax);
// Routine 731: the heights from the nx x ny grid z (column by column, leading dimension nx) over
// the increasing x (nx) and y (ny) values, by bilinear interpolation in the interval that holds
// each node (extrapolated from the first or last interval outside the grid; an interval of no
// width counts from its start). nx or ny below 2 is warning 011 (arguments 2 and 4). A node is
// undefined when an undefined height enters its interpolation with a non-zero factor. iw (at least
// m1 + m2) receives the x intervals of the nodes (1..m1) and their y intervals (m1 + 1..m1 + m2).
void IRRMAT(const float* x, std::int32_t nx, const float* y, std::int32_t ny, const float* z,
            float* zm, std::int32_t m1, std::int32_t m2, std::int32_t* iw, float xmin, float xmax,
            float ymin, float ymax);

}  // namespace quillane
