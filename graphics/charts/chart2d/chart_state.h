// graphics/charts/chart2d/chart_state.h: the chart state, the one static data area of the 2D
// chart package and the surface package above it (not part of the public interface: the two
// packages and their tests include it). Each group says who sets it; the member initialisers
// are the values the group starts the run with.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/charts/chart2d/chart2d.h"

namespace quillane::chart_detail {

constexpr std::int32_t kMaxDepth = 5;
constexpr std::int32_t kBlankAreas = 100;
constexpr std::int32_t kBlankPoints = 1000;
constexpr std::int32_t kPieSegments = 30;

// Owner marker of the shared frame.
enum Owner : std::int32_t { kOwnerNone = 0, kOwnerSurface = 1, kOwnerChart = 2 };

// Frame: entry and exit, traceback, undefined value and tolerance.
struct Frame {
    bool initialised = false;                      // CHRINI has run
    std::int32_t owner = kOwnerNone;
    std::array<std::int32_t, kMaxDepth + 1> stack{};   // [1..5], slot 1 the outermost
    std::int32_t depth = 0;                        // 0..5
    std::int32_t outer_call = 0;                   // call number at the outermost entry
    float undefined = 1.0e30f;
    float tolerance = 1.0e-6f;
};

// Page ranges, page transformation and tick layout, per direction [1..3] (ticks: x and y).
struct Page {
    std::array<float, 4> from{0.0f, 0.15f, 0.15f, 0.15f};
    std::array<float, 4> to{0.0f, 0.85f, 0.85f, 0.85f};
    std::array<bool, 4> page_changed{false, true, true, true};
    std::array<bool, 4> axis_changed{};
    std::array<bool, 4> axis_defined{};
    bool valid = false;                            // transformation and ticks up to date
    VxMatrix matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};   // column by column
    std::array<float, 3> first_tick{};             // [1..2]
    std::array<std::int32_t, 3> tick_count{};
    std::array<float, 3> first_tick_offset{};
    std::array<float, 3> tick_spacing{};

    // Scale and offset of direction d (1 or 2) in the matrix.
    float& Scale(int d) { return matrix[static_cast<std::size_t>(5 * (d - 1))]; }
    float& Offset(int d) { return matrix[static_cast<std::size_t>(12 + d - 1)]; }
};

// Axis definitions per direction [1..3]; the data layout per data coordinate [1..4] and the axis
// that each data coordinate [1..3] is converted by.
struct Axes {
    std::array<float, 4> start{};
    std::array<float, 4> end{};
    std::array<float, 4> step{};
    std::array<std::int32_t, 5> increment{0, 1, 1, 1, 1};
    std::array<float, 5> spacing{};
    std::array<std::int32_t, 4> data_axis{0, 1, 2, 3};
    std::array<float, 5> last_value{};             // DATELM's last unconverted value [1..4]
};

// The current axis: 0 none, 1 x, 2 y (the surface package's axis 1..3); its copy of the axis and
// tick layout, where its annotation goes next, and the frame that maps it onto the page.
struct CurrentAxis {
    std::int32_t axis = 0;
    std::int32_t side = 0;                         // 1, 2; 0 placed through the current position
    bool origin = false;                           // a 2D chart axis (not a surface axis)
    float start = 0.0f, end = 0.0f, step = 0.0f;
    float first_tick = 0.0f;
    float length = 0.0f;
    float first_tick_offset = 0.0f, tick_spacing = 0.0f;
    std::int32_t tick_count = 0;
    float running_offset = 0.0f;
    float outward = 0.0f;                          // +1 or -1
    // The ends of a surface box axis that are corners where another box axis's numbers end too,
    // low (1), high (2) or both (3): the number there is set away from the corner. 0 for a 2D
    // axis.
    std::int32_t corner = 0;
    VxMatrix matrix{};
    // Per axis [1..3] and side [1..2]: the running offset the last axis there was left with, and
    // whether a first axis has been drawn there.
    std::array<std::array<float, 3>, 4> last_offset{};
    std::array<std::array<bool, 3>, 4> drawn{};
};

// Axis numbers: annotation mode per axis [1..3], the copy of the core's text settings, the
// number format.
struct Numbers {
    std::array<std::int32_t, 4> annotation{};
    std::array<float, 10> text{};
    std::int32_t format_type = 0;                  // 1 integer, 2 fixed point, 3 exponent
    std::int32_t format_width = 0;
    std::int32_t format_decimals = 0;
};

// The blanked-area store: areas as a bounding box (minimum then maximum) followed by their
// points, in slots [1..1000]; never emptied during a run.
struct BlankStore {
    std::int32_t areas = 0;
    std::int32_t points = 0;
    std::array<float, kBlankPoints + 1> x{};
    std::array<float, kBlankPoints + 1> y{};
    std::array<std::int32_t, kBlankAreas + 1> kind{};
    std::array<std::int32_t, kBlankAreas + 1> first{};
    std::array<std::int32_t, kBlankAreas + 1> count{};
    std::array<std::int32_t, kBlankAreas + 1> flag{};
    bool overflow_reported = false;
};

// The chart pen's last point.
struct Pen {
    float x = 0.0f, y = 0.0f;
};

// Hatch repetitions, and the spacings and pen codes of filled markers, bars and boxes.
struct Hatching {
    std::int32_t nrep1 = 1;
    std::int32_t nrep2 = 0;
    float frac1 = 0.0f;
    float frac2 = 0.0f;
    float marker_spacing_mm = 0.3f;                // filled markers and arrow heads
    float area_spacing_mm = 2.0f;                  // bars, legend boxes, pie segments
    std::int32_t arrow_pen = 1;
};

// Bars: bars per group and the pen of outlines and hatch lines.
struct Bars {
    std::int32_t per_group = 1;
    std::int32_t pen = 1;
};

// A text of a pie option: at most 20 characters.
struct PieText {
    std::array<char, 20> chars{};
    std::int32_t length = 0;
    std::string_view View() const { return {chars.data(), static_cast<std::size_t>(length)}; }
};

// The pie options (PIESET), at the values PIEINI gives them.
struct PieOptions {
    std::int32_t inside = 1;                       // 0 outside, 1 inside or outside, 2 inside or none
    std::int32_t rotate = 0;                       // 1 labels along the radius
    std::int32_t explode = 0;
    float explode_distance = 0.0f;                 // page units
    float box_distance = 0.5f;                     // margin text to box, character heights
    std::int32_t arrow = 1;                        // 0 none, 1 filled head, 2 outlined head
    std::int32_t angle_mode = 1;                   // 0, 1 start, 2 centre, 3 end of segment 1
    float angle = 0.0f;                            // start angle, radians
    std::int32_t justify = 0;                      // 1 outside labels in two columns
    float justify_distance = 0.0f;
    std::int32_t show_data = 0, show_percent = 1;
    PieText data_text{{' '}, 1};
    PieText percent_text{{'%'}, 1};
    PieText prefix{{' '}, 1};
    std::int32_t text_colour = -1, box_colour = 0, frame_colour = -1;
    std::int32_t text_box = 1, frame_box = 1, sum = 0, outline_colour = -1;
    float inner_distance = 1.0f, outer_distance = 1.0f;   // character heights
    std::int32_t arrow_colour = -1, segment_blank = 1;
    std::array<std::int32_t, 3> data_format{0, 0, 0};     // kind (0 automatic), width, decimals
    std::array<std::int32_t, 3> percent_format{2, 3, 1};
    std::int32_t text_justification = 2;
    std::int32_t leader_mode = 0;                  // "ARRLEN" mode and its two legs
    float leader1 = 0.0f, leader2 = 0.0f;
    std::int32_t box_width_mode = 0;               // 0 none, 1 next label's width, 2 box_width
    float box_width = 0.0f;
    float arrow_size = 0.3f;                       // character heights
    std::int32_t box_position = 0;                 // 0 left/right, 1 above/below, 2 by direction
    // The number format of segment values PIEDEF chose (kind 0: none, as after "DEF"; each value
    // then gets the format NICFMT gives it).
    std::array<std::int32_t, 3> value_format{0, 0, 0};
};

// Pies: the pie record (DEFPIE, PIEDEF) and its options; the options get their values from
// PIEINI the first time a pie routine runs (option_state 0 until then).
struct Pie {
    float xc = 0.5f, yc = 0.5f, r = 0.35f;
    std::int32_t nseg = 0;                         // 0: no pie defined
    float h = 0.0f;                                // value per radian
    std::array<float, kPieSegments + 1> a{};       // boundaries [0..30], radians
    std::array<float, kPieSegments + 1> pct{};     // rounded percentages [1..30]
    std::int32_t option_state = 0;                 // 0 never set, 1 set, 2 reset asked
    PieOptions options;
};

// The surface package: view, gridding, current surface, 3D pen and contour settings (the values
// its first entry sets).
struct Surface {
    bool view_valid = false;
    std::int32_t projection = 0;                   // 0 not set, 2 default, 3 perspective, 4 parallel
    std::array<float, 3> eye{1.0f, -1.0f, 1.0f};
    std::array<bool, 3> scale_set{};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    bool parallel = false;
    VxMatrix view{};
    std::array<float, 4> view_vector{};            // w, x, y, z
    float fit = 0.0f;
    std::int32_t grid_half_x = 2, grid_half_y = 2;
    float grid_power = 2.0f;
    // The current surface.
    std::int32_t nx = 0, ny = 0, i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    float x0 = 0.0f, y0 = 0.0f, xmax = 0.0f, ymax = 0.0f;
    float dx = 0.0f, dy = 0.0f, rdx = 0.0f, rdy = 0.0f;
    float zmin = 0.0f, zmax = 0.0f, height_tolerance = 0.0f, floor = 0.0f;
    bool hidden = true;
    std::int32_t visibility = 0;                   // 0 both sides, 1 upper, 2 lower
    std::array<bool, 2> walls{};
    std::int32_t mesh_pen = 1;
    bool present = false;
    // The 3D pen.
    std::array<float, 3> pen{};
    std::int32_t pen_state = 0;
    // Contour labels.
    bool labels = true;
    float label_spacing = 0.8f;
    float label_first = 0.2f;
    float label_gap1 = 0.5f, label_gap2 = 0.25f;
};

struct ChartState {
    Frame frame;
    Page page;
    Axes axes;
    CurrentAxis current;
    Numbers numbers;
    BlankStore blank;
    Pen pen;
    Hatching hatching;
    Bars bars;
    Pie pie;
    Surface surface;
};

ChartState& Chart();

// Signals a package error (code = 10 x error number + severity) under the running package
// routine's number and the argument number given (0: no argument in question); core routines
// called before may have left other numbers in the error block. Returns false when the error
// ends the program (the caller then stops without doing its work).
bool ChrSignal(std::int32_t code, std::int32_t value, std::int32_t argument = 0);

// The arc of ARCPTS with the circle data given: segments for a full circle (1 or less: none from
// the device, the window decides) and the chord tolerance.
void ArcPointsWith(std::int32_t segments, float tolerance, float xc, float yc, float r,
                   float start, float sweep, std::int32_t max, float* xs, float* ys,
                   std::int32_t& count);

// Checks argument k of the running routine against low..high with the core's ARGRNG (error 011,
// which ends the program); true when the value is in range.
bool ChrInRange(std::int32_t k, std::int32_t value, std::int32_t low, std::int32_t high);

// When an axis is current on side 1 or 2, keeps its running offset as the last offset of that
// axis and side (before the current axis changes).
void SaveRunningOffset();

// Truncation toward zero of a value that may lie outside the integer range (saturated; NaN 0).
std::int32_t Truncate(float value);

// 10 to the integer power g in single precision (a negative power is the reciprocal).
float PowerOfTen(std::int32_t g);

}  // namespace quillane::chart_detail
