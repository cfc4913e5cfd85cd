// graphics/vecdrv/postscript/ps_state.h: the PostScript driver's one state record and the
// routines its source files share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::ps_detail {

constexpr std::int32_t kWriteFailed = 232;   // error 23, severity 2: a warning

struct UserPattern {
    std::int32_t width = 1, height = 1;
    std::array<std::int32_t, 1024> cells{};
    std::int32_t stored = 0;        // cells stored by the definition in progress
    bool in_progress = false;
    bool in_file = false;
};

struct State {
    // Output.
    std::int32_t fd = 1;
    bool no_output = false;          // a negative descriptor at the open: nothing is written
    bool write_failed = false;
    std::vector<std::int32_t> out;   // one character per word
    std::int32_t line_length = 0;
    // Page set-up.
    float units = 0, aspect_x = 1, aspect_y = 1;
    std::int32_t margin_a = 20, margin_b = 25, draw_w = 0, draw_h = 0;
    bool landscape = false, colour = false, showpage = true;
    // A landscape picture drawn upright in its own box (the form for embedding, without
    // showpage), not turned onto a portrait sheet.
    bool upright = false;
    float dot = 2.0f;
    // Transformation.
    std::array<float, 4> target{1, 0.5f, 1, 0.5f}, source{1, 0.5f, 1, 0.5f};
    float sx = 0, sy = 0, ox = 0, oy = 0;
    bool mapping_valid = false;
    float cx = 0, cy = 0;            // current point
    float ex = 0, ey = 0, mx = 0, my = 0;   // arc end point and centre
    std::int32_t pen = 0;
    // Paths.
    std::vector<float> px, py;       // path buffer, at most 100 points
    std::int32_t path_state = -1;
    std::int32_t path_length = 0;
    float prev_x = 0, prev_y = 0;
    bool arc_open = false, image_path_open = false, image_open = false;
    // Attributes.
    std::int32_t colour_req = 0, colour_eff = -1;
    std::int32_t type_req = 0, type_eff = 999;
    float width_req = 0, width_eff = -1, default_width = 1.5f;
    float scale_req = 1, scale_eff = -1;
    std::int32_t cap = 0, join = 0;
    float miter = 2.613f;
    float marker_size = 0;           // kept across opens
    std::int32_t charset = 2, font = 0;
    float align = 0, char_w = 0, char_h = 0;
    // Text: the font whose selection was written last (-1: none on this page), its matrix,
    // and the baseline angle of the last text written.
    std::int32_t last_font = -1;
    float last_w = 0, last_h = 0, last_k = 0, last_angle = 0;
    // Cell data: the open image's column count, the cells written since its row began, and
    // the codes written since the current block of positioned rows began.
    std::int32_t image_columns = 0, cells_written = 0, code_count = 0;
    // Fills.
    std::int32_t fill_style = 0, fill_ext = 0, predefined_count = 24;
    float area[4]{};                 // least x, greatest x, least y, greatest y
    std::array<std::int32_t, 256> table{};   // RGB packed, or grey 0-25500
    std::array<UserPattern, 5> patterns{};
    std::array<bool, 20> font_defined{};
    // Document.
    float box[4]{};
    std::int32_t pending = 0;
    std::int32_t page = 0;
    bool trailer_written = false;
    // Where the header's bounding-box line starts in the file (filled in at the trailer), -1
    // when the output cannot be sought and the box goes to the trailer.
    std::int64_t box_line_at = -1;
};

State& S();

// Output buffer.
void Put(char c);
void WriteOut();                // hands the pending characters to the descriptor
void CheckFull();               // writes out when kHeldCharacters or more are pending
// A write-out point of the document (a picture's end, a colour table's change):
// the pending characters go out now only to standard output, in step with the console's own
// lines; a plot file is written in few large writes.
void WriteOutPoint();
// Characters held before they are written.
constexpr std::size_t kHeldCharacters = 1 << 16;
void NewLine();                 // "^"

// Drawing (psdraw.cpp).
void EndPath();
void Point(std::int32_t subtype, float x, float y);
void PSPATH(std::int32_t flag);
void PSATTR(std::int32_t kind);
void Marker(std::int32_t type);
void PSARC(std::int32_t direction);
void FillCommand(std::int32_t value);
void DefinePattern(const std::int32_t* words, std::int32_t count);
void ImageHeader(const std::int32_t* ints);
void ImageEnd();
void ResetAreaBox();
void WidenBox(float x, float y);
// The direction of (dx, dy) in degrees, 0 to below 360 (0 for 359.995 and above).
float Angle(float dx, float dy);

// Text (pstext.cpp): writes one text command's characters at the current point.
void PSTEXT(std::string_view text);

// Cell data (pscell.cpp). PSIMAG writes one call's cells: a part of a row of the open image,
// else a positioned row at dot column a and dot row b (a >= 0), else the definition of user
// pattern slot b (1-5; other slots write nothing). A negative count writes nothing; at most
// 1024 cells of a row or pattern are written; cell values outside 0-255 are taken as 1.
void PSIMAG(std::int32_t a, std::int32_t b, const std::int32_t* cells, std::int32_t n);
// Writes the definition of user pattern slot 1-5 whatever else is open.
void WritePatternCells(std::int32_t slot, const std::int32_t* cells, std::int32_t n);

// Document (psdoc.cpp).
void PSPROL();
void PSPAGE(std::int32_t v);
void PSESC();

}  // namespace quillane::ps_detail
