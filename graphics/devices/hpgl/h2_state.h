// graphics/devices/hpgl/h2_state.h: the HP-GL/2 driver's state record and the helpers its
// three files share (output buffer, encoders, attributes, scale). Internal to the driver.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillane::h2_detail {

constexpr std::int32_t kCapacity = 228;    // codes written out whenever the count reaches it
constexpr std::int32_t kEsc = 27;
constexpr std::int32_t kTerminator = 7;    // the label terminator that the file start defines

// One static record for the one HP-GL/2 device. Fields marked "kept" are not set by the open:
// they are zero when the program starts and keep their last value across opens.
struct State {
    // Output.
    std::int32_t fd = 1;
    std::array<std::int32_t, kCapacity + 8> buffer{};
    std::int32_t count = 0;
    bool no_output = false;        // option word 1 was negative: nothing is written
    bool write_failed = false;     // a write failed: nothing more is written until the next open
    std::int32_t pending = 0;      // status for the next control code 3

    // Set-up.
    std::int32_t colour_mode = 0;  // 0 grey levels, 1 and 3 colour (256 pens), 2 eight pens
    std::int32_t max_pen = 0;
    std::int32_t max_grey = 0;     // kept except in mode 0
    std::int32_t shade_count = 0;  // kept in mode 2
    std::array<std::int32_t, 256> grey{};
    bool wrapper = false;
    bool rotated = false;
    std::int32_t width = 0, height = 0;   // plot area in plotter units (0.025 mm)
    float s = 1.0f;                       // shorter side
    float r1 = 1.0f, r2 = 1.0f;
    std::array<float, 6> description_reals{};
    std::array<float, 4> target{};        // x extent, x centre, y extent, y centre
    std::array<float, 4> source{};
    float sx = 0, sy = 0, ox = 0, oy = 0; // kept
    bool scale_valid = false;

    // Positions (kept unless said otherwise).
    std::int32_t cur_x = 0, cur_y = 0;
    float last_x = 0, last_y = 0;
    std::int32_t last_ix = 0, last_iy = 0;
    float arc1_x = 0, arc1_y = 0, arc2_x = 0, arc2_y = 0;
    std::int32_t emit_x = 0, emit_y = 0;
    std::int32_t move_state = 0;   // 0 at the last point, 1 after a label, 2 a move is pending
    bool absolute_next = false;
    bool pen_down = false;
    bool pe_open = false;
    bool attr_changed = false;

    // Attributes: requested (kept) and last written (forgotten at open and page end).
    std::int32_t pen = 0, grey_index = 0, last_pen = -1;
    std::int32_t line_type = 0, last_line_type = -1;
    float pattern_scale = 0, last_scale = -1.0f;
    float nominal_width = 0.2f, width_mm = 0, last_width = -1.0f;
    float marker_size = 0;
    std::int32_t fill_state = 0, last_fill = -1, saved_pen = -1, fill_value = 0;
    bool raster_continued = false;

    // Hardware text.
    float char_fw = 0.67f, char_fh = 0.5f;
    float last_si_w = 0, last_si_h = 0, last_di_run = -1, last_di_rise = -1;
    float last_es = 0, last_sl = 0;
    std::int32_t charset = 2, font = 0;
    std::array<std::int32_t, 4> last_font{-1, -1, -1, -1};   // symbol set, typeface, weight, posture
};

State& S();

// Output buffer.
void Emit(std::int32_t code);            // H2EMT1
void Emit(std::string_view text);
void WriteOut();                         // H2FLSH
void ClosePe();                          // ";" when a "PE" is open

// Truncation to plotter units that never overflows (at most eight digits).
std::int32_t Units(float value);

// Command processing.
void H2CMD();
void H2SCAL();
void H2TERM();
void H2PRIM(const std::int32_t* words, std::int32_t count);
void H2ATTR(std::int32_t first, const std::int32_t* triples, std::int32_t count);

}  // namespace quillane::h2_detail
