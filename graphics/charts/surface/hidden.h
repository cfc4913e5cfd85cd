// graphics/charts/surface/hidden.h: the surface package's internal routines for drawing against
// the current surface (not part of the public interface: the package's own routines, its tests
// and its benchmark include it): the point-state map, the hidden-line test, the 3D pen, and the
// surface set-up and mesh drawing that PLOMA3 runs.
//
// The current surface is the one the last PLOMA3 set up (its window, grid, z range, tolerance
// and floor level in the chart state's surface group); the height matrix itself and the map are
// always passed in by the caller, column by column with leading dimension nx (node (i, j) from 1
// at (j - 1) nx + i - 1). A height not below the chart state's undefined value is undefined.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quillane {

// Visibility states of a point.
enum SurfaceVisibility : std::int32_t { kHidden = 0, kSeenFromAbove = 1, kSeenFromBelow = 2 };

// ---------------------------------------------------------------- point-state map

// Node (i, j) of the window i1..i2, j1..j2 has the bit offset k = ((j - j1)(i2 - i1 + 1) +
// (i - i1)) 2: bits k mod 32 and k mod 32 + 1 of word k div 32 (from 0). A window of n nodes
// needs (n + 15) div 16 words.
std::int32_t M3BITG(const std::int32_t* map, std::int32_t i, std::int32_t j);
// Stores state (0..3) for node (i, j); every other bit of the map stays as it was.
void M3BITS(std::int32_t* map, std::int32_t i, std::int32_t j, std::int32_t state);

// ---------------------------------------------------------------- hidden lines and the pen

// The visibility of the point (x, y, zp) in surface coordinates against the current surface,
// seen along the view vector: state 0 hidden (the sight line passes the surface on both sides),
// 1 seen from above or clear of the surface, 2 seen from below. Undefined heights count as the
// floor level, and the edges of undefined regions as walls down to it; a point on the surface
// (within the tolerance) is not hidden at its own position.
void M3VIS(const float* z, std::int32_t nx, float x, float y, float zp, std::int32_t& state);
// Moves (code 0) or draws (code not 0) to (x, y, zp) through LINE3, drawing only the visible
// parts of each segment; where visibility changes along a segment, the change is found by ten
// bisections. i and j are the node whose vertical the point lies on (its stored state in map is
// used when it applies), i 0 when the point is not on a node's vertical. With the hidden-line
// switch off every call goes to LINE3 as it is.
void M3PEN(const float* z, std::int32_t nx, const std::int32_t* map, float x, float y, float zp,
           std::int32_t i, std::int32_t j, std::int32_t code);

// While the mesh of matrix z is drawn: a pyramid of its highest heights over blocks of nodes
// that lets M3VIS pass over stretches of grid lines the sight line clears (the states it gives
// are the same). Built for the current surface and used only for that z and nx until dropped:
// whoever builds it drops it before the heights may change.
void M3VisBounds(const float* z, std::int32_t nx);
void M3VisBoundsDrop();

// The number of M3VIS calls since the last reset (for the benchmark).
std::int64_t M3VisCalls();
void M3VisCallsReset();

// ---------------------------------------------------------------- walls

// marks[0..3] true for the walls 1..4 of the surface box whose inner face the viewer sees (back
// walls); all false when compute is false.
void M3WALS(bool compute, std::array<bool, 4>& marks);
// The levels M3GRID draws lines at for axis a (1..3) of the surface box with count n.
std::vector<float> M3GridLevels(std::int32_t a, std::int32_t n);

// ---------------------------------------------------------------- contours

// PLOCON's set-up and tracing: the checks, the page grid written into the surface description,
// the partition of iwork, then the levels traced and drawn. False when nothing was to be drawn.
bool M3CSET(const float* z, std::int32_t nx, std::int32_t ny, float zlow, float zhigh, float zstep,
            std::int32_t icode, std::int32_t* iwork, std::int32_t nwork);

// ---------------------------------------------------------------- surface set-up and mesh

// The grid part of the surface description: the whole nx x ny matrix as the window over
// [xmin, xmax] x [ymin, ymax], and its steps.
void M3GridSet(std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin, float ymax);
// The surface description of an nx x ny matrix over [xmin, xmax] x [ymin, ymax]: the whole
// matrix as the window, the grid steps, the surface box (x and y ranges unless those axes were
// defined since the last page transformation; the z range from the defined heights rounded to a
// nice scale unless axis 3 was defined), the tolerance and the floor level. nx or ny outside
// 2..1000 is error 011 (arguments 2, 3); xmin not below xmax or ymin not below ymax error 011 with
// severity 4 (arguments 4, 6); nwork below (nx ny + 15) div 16 error 071 with severity 4 (argument
// 9). Each of these ends the program; false when a stop handler returned.
bool M3MSET(const float* z, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::int32_t nwork);
// Stores the state of every node of the window in map (clearing the wall flags first) when the
// hidden-line switch is on, and when draw is true draws the mesh: the rows, then the columns.
void M3MESH(const float* z, std::int32_t nx, std::int32_t* map, bool draw);
// The mesh lines along x, one a row, alternating from the low and the high x end; undefined
// nodes as pits with walls down to the floor level.
void M3ROWS(const float* z, std::int32_t nx, const std::int32_t* map);
// The mesh lines along y, one a column, alternating from the low and the high y end.
void M3COLS(const float* z, std::int32_t nx, const std::int32_t* map);

}  // namespace quillane
