// graphics/core/core_state.h: the library's one static data area, shared by the files of the
// graphics core (not part of the public interface). LIBINI sets it; CLSALL and VOXA reset it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/core/voxa.h"

namespace quillane::voxa_detail {

constexpr std::int32_t kVersion = 9408;
constexpr int kSlots = 4;
constexpr int kOptionWords = 20;
constexpr int kOptionNames = 10;
constexpr int kNameLength = 72;

struct CoreState {
    // Frame.
    std::int32_t initialised = 0;
    std::array<std::int32_t, 9> flags{};   // flags[0]: chart packages' trace flag
    VxErrorBlock error{};
    std::int32_t current_slot = 0;
    std::int32_t segment = 0;
    std::int32_t output_error = -1;
    bool closing = false;                  // CLSALL is releasing the devices
    bool fatal_in_close = false;           // a fatal error was signalled meanwhile

    // Devices.
    std::int32_t current_driver = 0;
    std::array<std::int32_t, kSlots + 1> slot_driver{};   // [1..4]
    std::int32_t current_device = -1;
    std::array<std::int32_t, kVxDrivers + 1> list{};      // [1..62]
    std::int32_t list_count = 0;
    std::array<VxDevice, kSlots + 1> device{};
    std::array<std::int32_t, kSlots + 1> device_window{};
    std::int32_t anchor = 0;               // buffer-memory anchor handed to every open

    // Device-option block.
    std::array<std::int32_t, kOptionWords + 1> option_words{};   // [1..20]
    std::array<float, kOptionWords + 1> option_reals{};
    std::array<std::string, kOptionNames + 1> option_names{};    // [1..10]
    std::array<std::int32_t, kOptionNames + 1> option_name_length{};
    std::int64_t instance = 0;

    // Control area and control buffer (answer word in front).
    VxControlArea control;
    std::int32_t answer = 0;
    std::array<std::int32_t, kVxBufferWords> buffer{};

    // Picture-code store words.
    std::int32_t store_kind = 0;
    std::int32_t buffer_mode = 0;
    std::intptr_t chain_head = 0;
    std::int32_t library_count = 0;
    std::array<std::int32_t, 4> library_units{};

    // Attribute words behind the inquiries (the drawing routines set them).
    std::array<float, 6> window{};         // x min, x max, y min, y max, z min, z max
    std::int32_t window_dims = 0;
    std::array<float, 6> viewport{};       // size and centre of x, y, z
    std::int32_t viewport_dims = 0;
    float window_tolerance = 1e-6f;
    std::array<std::int32_t, 4> segment_words{};   // reset to 0, 0, 0, 1 at segment end
    std::int32_t colour_index = 1;
    float segment_real = 0.5f;             // reset to 0.5 at segment end
    std::int32_t picture_word = 10;        // set to 10 by BGNPIC; reported divided by 10
    std::int32_t circle_int = 1;
    float circle_real = 0.0f;
    std::int32_t soft_chars = 1;
    std::int32_t escape = 42;
    std::int32_t precision = 2;
    std::int32_t font = 0;
    float char_w = 0.0125f, char_h = 0.025f;
    float glyph_w = 0.7f, glyph_h = 0.5f;
    float char_sin = 0.0f, char_cos = 1.0f, char_zero = 0.0f, char_angle = 0.0f;
    float just_x = 0.0f, just_y = 0.0f;
    float marker_size = 0.0f;
    std::array<float, 3> position{};       // current position in user coordinates

    // Transformations, windows and viewports (transform.cpp). window above holds the limits.
    std::array<float, 3> window_size{};    // x, y, z
    std::array<float, 3> window_centre{};
    bool char_size_set = false;            // CSIZES chose the character size explicitly
    std::array<float, 16> matrix{};        // current transformation, column by column
    bool matrix_set = false;
    std::int32_t combine_mode = 0;
    std::int32_t stack_depth = 0;
    std::int32_t stack_modes = 0;          // combination modes of the saved levels, bit 0 last
    std::array<std::array<float, 16>, 10> stack_matrix{};
    std::array<bool, 10> stack_set{};
    std::array<float, 16> inverse{};       // what WINUSR inverted last
    bool inverse_valid = false;

    // Picture segments (segments.cpp).
    std::int32_t retain = 0;
    std::int32_t changed_proportions = 1;  // text and marker attributes to send again
    std::int32_t changed_font = 1;
    std::int32_t changed_justification = 1;
    std::int32_t changed_marker_size = 1;

    // Line pipeline (lines.cpp).
    std::array<float, 4> tpos{0.0f, 0.0f, 0.0f, 1.0f};   // transformed current position
    std::array<float, 4> point{};          // point buffer
    std::int32_t line_type = 0;            // line type argument of the kernel call
    std::int32_t line_type_argument = 0;   // its argument position, for the report
    std::int32_t move_mode = 0;
    std::int32_t position_unsent = 0;
    std::int32_t line_type_sent = 1;
    std::int32_t two_dimensional = 0;

    // Clipping (clipping.cpp).
    bool clipping = false;
    std::array<float, 3> clip_start{};
    std::array<float, 3> clip_end{};
    std::int32_t clip_state = 0;
};

constexpr int kPolygonVertices = 10000;

// The polygon work store: the vertices collected for a fill and the polygon clipper's output,
// static so that no polygon allocates.
struct PolygonStore {
    std::array<float, kPolygonVertices> x{}, y{}, z{};
    std::array<float, kPolygonVertices> cx{}, cy{}, cz{};   // clipper output
};
PolygonStore& Polygons();

// Sets the transformation, pipeline and clipping words to their initial values (part of LIBINI).
void InitPipeline();

CoreState& Core();

// Ends the open segment (SEGEND).
void SegmentEnd();
// Asks the current driver for its status (code 67) and returns it.
std::int32_t AskStatus();
// Default driver entries of the switch.
void DefaultEntry(std::int32_t driver_number, std::int32_t& operation);
// The internal devices' static records back to their start values (tests).
void ResetPictureStore();
void ResetRecorder();
void ResetNeutralPlot();
// Sets the attribute words to their initial values (part of LIBINI).
void InitAttributes();

// ---------------------------------------------------------------- text (text*.cpp)

// The software font in force: the font number when it is 1 to 7, else 0.
std::int32_t SoftwareFont();
// Strokes one font-0 character from the current position (STRCHR) and gives the last glyph
// point relative to the character origin.
void StrokeFontZero(std::int32_t code, float& end_x, float& end_y);

}  // namespace quillane::voxa_detail

// ---------------------------------------------------------------- polygon fill (fill.cpp)
namespace quillane::voxa_detail {

// A built-in fill pattern: hatch angle (radians), cell width and height, cells row by row from
// the top row (1 set, 0 clear).
struct FillPattern {
    float angle;
    std::int32_t width, height;
    std::array<std::int32_t, 16> cells;
};
constexpr int kFirstPattern = 3;
constexpr int kLastPattern = 10;
// Built-in pattern of a polygon type: below 3 as 3, above 10 folded into 3 to 10.
std::int32_t FoldPattern(std::int32_t type);
const FillPattern& Pattern(std::int32_t pattern);

// Fill work: the polygon type of the polygon being filled (set by the polygon worker), the
// marks of the patterns sent to each slot, and the vertices in window or raster coordinates.
struct FillState {
    std::int32_t type = 3;
    std::array<std::array<bool, kLastPattern + 1>, kSlots + 1> sent{};
    std::array<float, kPolygonVertices> x{}, y{}, z{};
    std::array<std::int32_t, kPolygonVertices> order{};   // edge table of the scan conversion
};
FillState& Fill();
// Forgets which patterns a slot has been sent (a device opens in it).
void ClearPatternMarks(std::int32_t slot);

}  // namespace quillane::voxa_detail
