// kestra/kstate.h: the display manager's one static data area, shared by the files of kestra/
// (not part of the public interface). It exists for the whole run; DWINIT gives the library-wide
// fields their start values, DWNDIS and DWIDIS the display and graph records theirs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/core/voxa.h"

namespace quillane::kestra_detail {

// Display types 1 "GRAPH", 2 "2D", 3 "3D" and the slots each may hand out.
constexpr int kTypes = 3;
constexpr int kSlotRoom = 6;                                     // slots kept per type
constexpr std::array<std::int32_t, kTypes + 1> kSlotsOfType = {0, 6, 4, 4};
constexpr int kCurveSlots = kGraphCurves;
constexpr int kTextLines = 20;
constexpr int kTextLineLength = 26;
constexpr int kTitleLength = 60;
constexpr int kCompanyNameLength = 80;   // as the settings store keeps it
constexpr int kNameLength = 40;
constexpr int kDeviceListRoom = 10;
constexpr int kColourRoom = 256;
constexpr int kColourNameLength = 20;
constexpr int kVectorRoom = 100;                 // entries of the data vector store
constexpr std::int32_t kPoolWords = 120000;      // words of its number pool
constexpr std::int32_t kLabelPoolChars = 120000; // characters of its label pool
constexpr int kCurveRoom = 100;                  // curve ids 1..100
constexpr int kLegendLength = 60;

// A text blank-padded or cut to n characters.
inline std::string Fixed(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
// Copies a stored text into a caller's fixed-length output (its size on entry).
inline void CopyOut(std::string_view stored, std::string& out) { out = Fixed(stored, out.size()); }

// Object colours of one display (colour index, -1 DEFAULT).
struct ObjectColours {
    std::int32_t text = -1, point = -1, line = -1, polygon_surface = -1;
    std::array<std::int32_t, 10> polygon_edge{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t element_centroid = -1, element_node = -1, element_edge = -1;   // 2D and 3D
};

struct Display {
    std::string name = std::string(kNameLength, ' ');
    std::array<float, 4> viewport{0, 1, 0, 1};
    std::array<float, 6> frame_window{0, 1, 0, 1, 0, 1};
    std::array<float, 6> working_window{0, 1, 0, 1, 0, 1};
    VxMatrix transformation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 3> centre{0.5f, 0.5f, 0.5f};
    float character_size = 1.0f;
    std::int32_t font = 0;
    std::int32_t default_line_type = 1;
    ObjectColours colours;
    std::array<float, 3> eye{0.6f, -1.0f, 0.5f};                 // 2D and 3D
    bool eye_pending = true;
};

struct Axis {
    std::string title;
    bool title_locked = false;
    bool logarithmic = false;
    bool fixed = false;
    float minimum = 0, maximum = 0, step = 0;
    std::int32_t number_format = 0;
};

struct CurveSlot {
    bool drawable = true;
    std::int32_t curve_type = 1;
    std::int32_t colour = -1, marker_type = -1, line_type = -1, fill_type = -1;
    std::array<float, 3> contour{0.0f, 0.2f, 1.0f};
};

struct Graph {
    std::int32_t curve_count = 0;
    std::array<std::int32_t, kCurveSlots> curve_ids = Filled(-1);
    std::int32_t adjust = 1;
    std::int32_t grid = 3;
    bool lines_with_markers = true;
    float marker_size = 2.0f;
    std::array<Axis, 3> axes{Axis{Fixed("X", kTitleLength)}, Axis{Fixed("Y", kTitleLength)},
                             Axis{Fixed("Z", kTitleLength)}};
    std::string legend_title = std::string(kTitleLength, ' ');
    std::int32_t text_count = 0;
    std::array<std::string, kTextLines> text;
    // pie_percentages: the label values shown are percentages (false: data values); no routine
    // changes it.
    bool pie_labels = true, pie_label_values = false, pie_percentages = true;
    std::string pie_label_prefix = std::string(kTextLineLength, ' ');
    std::int32_t pie_labels_inside = 1, pie_label_rotation = 0;
    std::string pie_exploded = std::string(kTitleLength, ' ');
    std::array<CurveSlot, kCurveSlots> slots{};

    static std::array<std::int32_t, kCurveSlots> Filled(std::int32_t v) {
        std::array<std::int32_t, kCurveSlots> a{};
        a.fill(v);
        return a;
    }
};

// One entry of the data vector store. Numeric vectors (kind 1) occupy `length` words of the word
// pool from `first`; label vectors (kind 2) hold `length` labels of `per_label` characters each
// in the character pool from `first`. Positions count from 1.
struct VectorEntry {
    std::int32_t id = 0;
    std::int32_t length = 0;
    std::int32_t per_label = 0;
    std::int32_t kind = 1;
    std::int32_t first = 1;
};

// The data vector store. Invariants: entries are in order of storing and each pool is packed in
// table order (an entry's first word is one past the end of the previous entry of its kind), so
// words_used is the sum of the numeric lengths; ids are 1, 2, 3 ... and not reused until the
// store is emptied (next_id 1).
struct VectorStore {
    std::array<VectorEntry, kVectorRoom> table{};
    std::int32_t entries = 0;
    std::int32_t words_used = 0;
    std::int32_t chars_used = 0;
    std::int32_t next_id = 1;
    std::vector<std::int32_t> words = std::vector<std::int32_t>(kPoolWords);   // reals, bit for bit
    std::string chars = std::string(kLabelPoolChars, ' ');
};

// The vectors of a curve, in this order; -1 none.
enum CurveVector : int { kVecX = 0, kVecY = 1, kVecZ = 2, kVecLabel = 3, kVecWidth = 4 };

struct Curve {
    std::array<std::int32_t, 5> vectors{-1, -1, -1, -1, -1};
    std::string legend = std::string(kLegendLength, ' ');
};

// The curve table: curves 1 .. next_id - 1 exist; `current` is the curve DWOARR and DWOLEG work
// on (0 none).
struct CurveTable {
    std::array<Curve, kCurveRoom + 1> curves{};
    std::int32_t next_id = 1;
    std::int32_t current = 0;
};

struct ColourEntry {
    std::string name = std::string(kColourNameLength, ' ');
    std::array<float, 3> hls{0, 0, 0};   // stored hue (blue 0), lightness and saturation in per cent
};

// The centring box: the extent of what is drawn in a display (user coordinates; each box is
// x-lo, x-hi, y-lo, y-hi, z-lo, z-hi). The counts are -1 until the first "SET" or "RESET";
// "inside" holds the points that fell inside the current window.
struct CentringBox {
    bool enabled = true;
    std::int32_t all_count = -1, inside_count = -1;
    std::array<float, 6> all{}, inside{};
};

// The logo outline being drawn: the box's lower corner and the scale of one logo unit, the
// minimum step between kept points (logo units), the current point and the points of the shape
// being collected (user coordinates, at most kLogoPoints).
constexpr std::int32_t kLogoPoints = 1000;
struct LogoOutline {
    float xlo = 0, ylo = 0, sx = 1, sy = 1;
    float min_step = 0;
    float cu = 0, cv = 0;
    std::int32_t count = 0;
    std::array<float, kLogoPoints> x{}, y{}, z{};
};

struct KestraState {
    // Displays: [type 1..3][slot 1..6], index 0 unused. Every member of a Display has its
    // initialiser, so the plain declaration starts them all (a braced "{}" here crashes clang 14,
    // which the sanitizer build uses).
    std::array<std::array<Display, kSlotRoom + 1>, kTypes + 1> displays;
    // Primitive colour map per slot number: POINT, LINE, POLYGON-SURFACE, POLYGON-EDGE, TEXT.
    std::array<std::array<std::int32_t, 5>, kSlotRoom + 1> primitive_colour{};
    std::array<Graph, kSlotRoom + 1> graphs{};   // GRAPH slots; the reserved one is never used

    // Library-wide fields.
    bool graphics_started = false;               // VOXA called (first DWINIT only)
    bool initialised = false;
    std::int32_t drawing_level = -1;
    std::int32_t selected_type = 0, selected_slot = 0;
    std::array<std::int32_t, kTypes + 1> next_free{0, 1, 1, 1};
    std::int32_t reserved_slot = 1;
    std::array<float, 2> display_scale{1.0f, 0.97f};
    std::array<float, 4> device_area{0, 1, 0, 1};
    std::array<float, 4> current_viewport{0, 1, 0, 1};
    std::array<float, 6> current_window{0, 1, 0, 1, 0, 1};
    float character_width = 0, character_height = 0;
    std::string program_name = std::string(50, ' ');
    std::string program_version = std::string(50, ' ');
    std::string company_name = std::string(kCompanyNameLength, ' ');
    std::string title_options = std::string(kTitleLength, ' ');
    std::array<std::string, 8> titles = BlankTitles();
    std::int32_t plot_unit = 0;
    std::int32_t plot_scale = 4;
    std::array<std::array<float, 2>, 6> page_size = kPageSizes;
    std::string plot_prefix = std::string(72, ' ');
    std::string plot_name = std::string(72, ' ');
    std::array<std::int32_t, 4> workstation_window{50, 120, 30, 100};
    std::int32_t device_code = 21;
    std::array<std::int32_t, kDeviceListRoom> device_list{21};
    std::int32_t device_count = 1;
    std::array<bool, kDeviceListRoom> device_initialised{};
    bool hardcopy = false;
    // The open plot file (blank: none), the device it belongs to, how it was opened and its
    // channel (unit or descriptor).
    std::string plot_file = std::string(72, ' ');
    std::int32_t plot_device = 0;
    bool plot_record_io = false, plot_stream = false, plot_file_open = false;
    std::int32_t plot_channel = 0;
    // For the close's checks: the count of failed writes of the system services when the plot
    // file was opened, and whether a file of its name was there then (moved aside to ".bak").
    std::uint64_t plot_lost_mark = 0;
    bool plot_replaced = false;
    // The available display and hardcopy devices (GRDVCE), built at its first call.
    bool device_lists_built = false;
    std::vector<std::pair<std::string, std::int32_t>> display_devices, hardcopy_devices;
    std::int32_t display_default = 0, hardcopy_default = 0;
    std::int32_t colour_on_screen = 1, colour_on_hardcopy = 0;
    bool colour_output = true;
    bool line_memory_on = false;
    std::int32_t line_memory_blocks = 0;
    std::int32_t character_mode = 1, character_size_mode = 2;
    float character_size_mm = 2.0f, character_size_factor = 1.0f;
    std::int32_t draw_frame = 0;
    std::int32_t fill_histogram = -1, fill_bar = -1, fill_pie = -1;
    char escape = '@';
    std::array<float, 2> legend_origin{0, 0};
    std::array<float, 4> plot_area{0, 0, 0, 0};   // x-lo, x-hi, y-lo, y-hi of the last graph laid out

    // Colour table, entries [1..256].
    std::array<ColourEntry, kColourRoom + 1> colours{};
    std::int32_t colour_count = 0;
    std::array<std::int32_t, 2> logo_colour{-1, -1};
    std::int32_t foreground = 1, background = 0;

    VectorStore store;
    CurveTable curve_table;
    CentringBox centring;
    LogoOutline logo;

    static constexpr std::array<std::array<float, 2>, 6> kPageSizes{
        {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};
    static std::array<std::string, 8> BlankTitles() {
        std::array<std::string, 8> t;
        t.fill(std::string(kTitleLength, ' '));
        return t;
    }
};

KestraState& Kes();

// The display record of a type and slot, and the graph record of the selected GRAPH display.
inline Display& DisplayAt(std::int32_t type, std::int32_t slot) { return Kes().displays[type][slot]; }
inline Graph& SelectedGraph() { return Kes().graphs[Kes().selected_slot]; }

// Position in the store's table (from 0) of the first entry with the id and the kind (0 either
// kind), -1 none. Always searched from the first entry: ids are not positions.
std::int32_t VectorPosition(std::int32_t id, std::int32_t kind);
// The vector id of a curve (curve ids not made yet have none: -1).
std::int32_t CurveVectorId(std::int32_t curve_id, CurveVector which);
// The legend of a curve, blank for curve ids not made yet.
std::string_view CurveLegend(std::int32_t curve_id);

// The display type of a type text (compared exactly, blank-padded): 1, 2, 3, or 0 unknown.
std::int32_t DisplayType(std::string_view type);
// The type text of a display type 1..3 (blank for others).
inline std::string_view TypeText(std::int32_t type) {
    constexpr std::string_view kTexts[] = {"", "GRAPH", "2D", "3D"};
    return type >= 1 && type <= kTypes ? kTexts[type] : kTexts[0];
}
// Looks a display up for a routine of the drawing cycle or the display routines; true when
// found. Otherwise reports "ERROR: <routine> called with illegal display type:" (status 4) or
// "There is no <type> display with name: <name>" "Please call DWNDIS before <routine>."
// (status 2), severity 2.
bool FindDisplay(std::string_view routine, std::string_view type, std::string_view name,
                 std::int32_t& type_number, std::int32_t& slot, std::int32_t& status);
// The text without its trailing blanks.
std::string_view Trimmed(std::string_view text);
// A title as a graph keeps it (kTitleLength characters); a longer one is cut and the user told
// "<what> has <n> characters: a graph shows the first 60 of them." (severity 1).
std::string GraphTitle(std::string_view text, std::string_view what);

// The character at position (from 0) in upper case, blank when the text is shorter: option letters.
inline char Letter(std::string_view text, std::size_t position) {
    const char c = text.size() > position ? text[position] : ' ';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Reports "<routine> called with unimplemented option:" and the option with the severity.
void Unimplemented(std::string_view routine, std::string_view option, std::int32_t severity);

// The cell of pie k (from 0) among n pies sharing the pie area x-lo .. x-hi, y-lo .. y-hi: the
// grid's columns and rows, the pie's column and row (from the top), the cell's left edge (an
// incomplete last row of up to 15 pies moved right to the middle), its top, width and height.
struct PieGridCell {
    std::int32_t columns = 1, rows = 1, column = 0, row = 0;
    float left = 0, top = 0, width = 0, height = 0;
};
PieGridCell PieGridCellOf(std::int32_t n, std::int32_t k, float xlo, float xhi, float yhi, float ylo);

// A point in user coordinates.
struct Point {
    float x, y, z;
};
// The point (x, y) in normalised device coordinates, at depth 0.5, in user coordinates of the
// current transformation; mode 1 inverts the transformation anew, mode 0 uses the last inverse.
Point NdcToUser(float x, float y, std::int32_t mode);
float Distance(const Point& a, const Point& b);

// True when the graphics core has a working driver for the device code; otherwise reports
// "Kestra error: No driver for device:" with the code (severity 2).
bool DriverPresent(std::int32_t code);

// The not-drawn lines of a refused curve: the word ("Curve number", "Graph number") with the
// slot number, "with legend:" and the legend when it is not blank, "will not be drawn."; the
// message (with the lines composed before) is issued with severity 2.
void NotDrawn(std::string_view word, std::int32_t slot, std::string_view legend);

// A value the graphs leave out: the chart package's undefined value 1.0E30 and anything above
// it, NaN and the infinities. Axis ranges skip them and lines break at them.
constexpr float kUndefined = 1.0e30f;
inline bool Undefined(float v) { return !(v < kUndefined) || !(v >= -std::numeric_limits<float>::max()); }
// The number of values of a vector (0 when it is no numeric vector of the store) that are not
// undefined.
std::int32_t DefinedCount(std::int32_t vector_id);

// Draws a Surface (11) or Contour (12) curve of graph g from its copies (X and Y spanning a range;
// Z a complete X by Y grid or one height a point) with the marker and line type chosen
// (kestra/surfacedraw.cpp). A surface is gridded over the data's range, a contour over the range
// of the axes already defined (its lines fill the plot area). False, with "Not enough memory."
// composed, when a work area cannot be had; the caller then refuses the curve.
bool SurfaceCurve(const Graph& g, const CurveSlot& slot, const std::vector<float>& x,
                  const std::vector<float>& y, const std::vector<float>& z, std::int32_t marker,
                  std::int32_t line);

// The guard of a public routine: asks DWWCHK, with a report under the routine's name, about each
// state condition the routine needs (one table in kestra.cpp); true when the routine must return.
bool Stopped(std::string_view routine);

}  // namespace quillane::kestra_detail
