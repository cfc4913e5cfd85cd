// graphics/vecdrv/cgm/cgm_state.h: the CGM driver's state, shared by its source files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::cgm_detail {

struct AttributeCache {
    std::int32_t line_type = 1;
    float line_width = 1.0f;
    std::int32_t line_colour = 1;
    std::int32_t marker_type = 3;
    float marker_size = -1.0f;
    std::int32_t marker_colour = 1;
    std::int32_t text_font = 1;
    std::int32_t text_colour = 1;
    std::int32_t charset = 1;
    float char_height = -1.0f;
    float char_spacing = 0.0f;
    float char_expansion = 1.0f;
    std::int32_t interior = 1;
    std::int32_t fill_colour = 1;
    std::int32_t hatch = 1;
    std::int32_t pattern = 1;
    bool text_aligned = false;   // TEXT ALIGNMENT centre and top line written in this picture
};

struct State {
    // Encoding layer.
    std::int32_t encoding = 2;       // 2 character, 3 binary, 4 clear text
    std::int32_t channel = 1;
    std::array<std::int32_t, 320> buffer{};
    std::int32_t fill = 0;
    std::int32_t capacity = 288;
    std::int32_t mark = 0;
    std::int32_t param_start = 0;
    bool length_pending = false;
    std::int32_t advance_length = -1;  // binary: a length set in advance for the current element
    std::int32_t part_left = -1;     // binary: bytes left in the current partition (-1: not partitioned)
    std::int32_t part_rest = 0;      // binary: bytes of the partitions still to come
    bool defaults = false;
    std::int32_t saved_mark = 0;
    std::int32_t saved_param_start = 0;
    bool capture = false;            // tests: keep clear-text lines instead of writing them
    std::string captured;
    // Output health.
    bool no_output = true;           // nothing is written (before the first open, bad channel)
    bool ended = false;              // the metafile has been ended
    bool write_failed = false;
    std::int32_t pending_status = 0;

    // Driver frame.
    std::int32_t initial_charset = 2;
    std::int32_t metric = 0;
    float page_w = 0, page_h = 0;
    float margin_x = 0;   // VDC left of the page: the picture is at least 16:9 wide (cgmdrv.cpp)
    bool vdc_extent = true;
    float drawing = 1.0f;
    std::int32_t res_x = 512, res_y = 512;
    float cell_x = 0, cell_y = 0;
    std::array<float, 4> target{1, 0.5f, 1, 0.5f};
    std::array<float, 4> source{1, 0.5f, 1, 0.5f};
    bool transformation_valid = false;
    std::array<float, 4> transformation{};   // scale x, scale y, offset x, offset y
    std::array<std::int32_t, 24> hatch_slots{};
    std::int32_t pattern_w = -1, pattern_h = -1;
    // Points of the line being collected (at most 128), or every vertex of a filled area.
    std::vector<float> xs, ys;
    std::int32_t point_count = 0;
    std::int32_t new_line = 0;
    bool polygon_open = false;
    float pen_x = 0.0f, pen_y = 0.0f;
    float end_x = 0.0f, end_y = 0.0f;
    float centre_x = 0.0f, centre_y = 0.0f;

    // Metafile and pictures.
    bool picture_open = false;
    std::int32_t picture_counter = 0;
    std::array<std::array<std::int32_t, 3>, 8> colours{{{0, 0, 0},
                                                         {255, 255, 255},
                                                         {255, 0, 0},
                                                         {0, 255, 0},
                                                         {0, 0, 255},
                                                         {0, 255, 255},
                                                         {255, 0, 255},
                                                         {255, 255, 0}}};
    std::array<std::int32_t, 3> background{0, 0, 0};
    std::int32_t highest_colour = -1;
    AttributeCache cache;

    // Attribute state that lives across opens (zero at program start).
    std::int32_t colour = 0;          // current colour index
    std::int32_t library_line_type = 0;
    std::int32_t cgm_line_type = 0;
    float line_width = 0.0f;
    float marker_size = 0.0f;
    std::int32_t fill_mode = 0;
    std::int32_t pattern_bank = 0;
    struct UserPattern {
        std::int32_t w = 0, h = 0;
        std::vector<std::int32_t> cells;   // exactly w x h once defined
        bool defined = false;
        bool in_picture = false;           // its PATTERN TABLE is in the current picture
    };
    std::array<UserPattern, 9> user_patterns{};   // entries 1 to 8
    // A user pattern whose cells come over several commands.
    bool pattern_collecting = false;
    std::int32_t collect_k = 0, collect_w = 0, collect_h = 0;
    std::vector<std::int32_t> collect_cells;
    // Text.
    float char_width_factor = 0.0f, char_height_factor = 0.0f;
    bool text_charset_set = false;
    std::int32_t text_charset = 0;
    std::int32_t text_font = 1;
};

State& S();

// Encoding layer (cgmenc.cpp).
void WriteOut();            // the whole buffer, when not empty
void WritePoint();          // only above the capacity
void ClearLine(std::string_view line);   // one clear-text record
void CharString(std::string_view text);  // a string parameter in the current encoding
void Enumerated(std::int32_t value, std::string_view keyword);
void Point(float x, float y);
void SetLengthInAdvance(std::int32_t length);  // binary only
void AppendByte(std::int32_t byte);
void ClearIntegerLine(std::int32_t value);   // clear text: one integer line
void ClearRealLine(float value);             // clear text: one real line
// Binary: before each item of a list whose length was set in advance; starts the next
// partition of a partitioned element when the current one is full.
inline void NextItem(std::int32_t bytes);
void StartNextPartition();
void OneInteger(std::int32_t v);
// Groups of 8 colour indices and a remainder, with write-out points between the groups.
void WriteCells(const std::int32_t* cells, std::int32_t n);

// Drawing content (cgmprim.cpp, cgmattr.cpp, cgmtext.cpp).
void ComputeTransformation();
void FlushPending();        // a pending polyline, not the vertices of an open filled area
void MovePoint(std::int32_t subtype, float x, float y);
void CGMPLN();
// One solid POLYLINE in the current colour through n points in VDC (text drawn as strokes).
void SolidPolyline(const float* x, const float* y, std::int32_t n);
void CGMCIR(std::int32_t direction);
void CGMCEL(std::int32_t column, std::int32_t row, const std::int32_t* cells, std::int32_t n);
void CGMATT(std::string_view name, std::int32_t value);
void CGMCOT(std::int32_t start, const std::int32_t* colours, std::int32_t n);
void CGMPAT(std::int32_t number, std::int32_t width, std::int32_t height,
            const std::int32_t* cells, std::int32_t n);
void CGMPTB(std::int32_t slot, std::int32_t b, std::int32_t a);
void CGMTXT(const std::int32_t* characters, std::int32_t& n);
void FillStart(std::int32_t v);
void FillEnd();
void MarkerAttributes(std::int32_t v);
void PictureStartState();
// The width of a line of width factor 1 in VDC (about a quarter of a millimetre on the page).
float NominalWidth();   // pattern slots, pattern size and user-pattern tables per picture

inline void NextItem(std::int32_t bytes) {
    State& s = S();
    if (s.part_left < 0) return;
    if (s.part_left == 0) StartNextPartition();
    s.part_left -= bytes;
}

}  // namespace quillane::cgm_detail
