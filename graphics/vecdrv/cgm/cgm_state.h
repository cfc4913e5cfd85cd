// graphics/vecdrv/cgm/cgm_state.h: the CGM driver's state, shared by its source files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
    float up_x = 0.0f, up_y = 1.0f, base_x = 1.0f, base_y = 0.0f;
    std::int32_t interior = 1;
    std::int32_t fill_colour = 1;
    std::int32_t hatch = 1;
    std::int32_t pattern = 1;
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
    bool vdc_extent = true;
    float drawing = 1.0f;
    std::int32_t res_x = 512, res_y = 512;
    float cell_x = 0, cell_y = 0;
    std::array<float, 4> target{1, 0.5f, 1, 0.5f};
    std::array<float, 4> source{1, 0.5f, 1, 0.5f};
    bool transformation_valid = false;
    std::array<std::int32_t, 24> hatch_slots{};
    std::int32_t pattern_w = -1, pattern_h = -1;
    std::int32_t point_count = 0;
    std::int32_t new_line = 0;
    bool polygon_open = false;
    float pen_x = 0.0f, pen_y = 0.0f;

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

}  // namespace quillane::cgm_detail
