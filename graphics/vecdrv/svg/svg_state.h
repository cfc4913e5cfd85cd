// graphics/vecdrv/svg/svg_state.h: the SVG driver's one state record and the routines its
// source files share. Lengths are device units; the page's shorter side is 8191 units.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::svg_detail {

struct State {
    // Output.
    std::int32_t fd = 1;
    bool by_name = false;            // the driver opened the file and closes it
    bool no_output = false;          // the file could not be opened or written
    std::int32_t pending = 0;        // status reported by control code 3
    std::string name, title;         // kept across opens
    std::string out;                 // written out when flushed, at a document's end, or when full
    std::int32_t line = 0;           // characters since the last line end
    bool in_document = false;        // a document head has been written and not yet ended
    bool group_open = false;
    std::int32_t groups = 0;     // groups begun in this document: their ids "g1", "g2" ...
    // Page geometry.
    std::int32_t width_mm = 150, height_mm = 150;
    float rx = 1, ry = 1, u = 8191.0f / 150, d = 0, tile = 0;
    std::int32_t hdev = 8191;
    std::array<float, 6> reals{};
    std::int32_t background = -1;
    // Transformation.
    std::array<float, 4> window{1, 0.5f, 1, 0.5f}, viewport{1, 0.5f, 1, 0.5f};
    float ax = 8191, bx = 0, ay = 8191, by = 0;
    bool valid = false;
    // Points.
    float lx = 0, ly = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    std::array<std::int32_t, 101> px{}, py{};
    std::int32_t count = 0;
    std::int32_t estate = 0;
    std::int32_t in_element = 0;
    std::int32_t end_x = 0, end_y = 0;
    // Attributes.
    std::int32_t colour_req = 1, colour_cur = -1;
    std::int32_t type_req = 1, type_cur = 999;
    float width_req = 0, width_cur = -1;
    float scale_req = 1, scale_cur = -1;
    std::int32_t cap = 0, join = 0;
    float miter = 4.0f;
    std::int32_t fill_style = 0, fill_high = 0;
    float align = 0, char_w = 0, char_h = 0, marker_size = 0;
    std::int32_t charset = 2, font = 0;
    // Flags.
    std::int32_t pen = 0;
    bool arc_flag = false, text_flag = false, new_page = true;
    std::int32_t page = 0;
    std::array<std::array<std::int32_t, 3>, 256> table{};
    // The open text element (text flag set): what a following string must share to join it.
    struct OpenText {
        float angle = 0, slant = 0, scale = 1, size = 0, width_factor = 0;
        std::int32_t font = 0;
        bool scaled = false;
    } text;
    // Fill numbers whose definitions the current page holds.
    std::set<std::int32_t> defined;
};

// The one state record.
inline State& S() {
    static State state;
    return state;
}

// Bytes held before they are written: a plot file is written in few large writes. Output to
// standard output goes out at every write-out point, in step with the console's own lines.
constexpr std::size_t kHeldBytes = 1 << 16;

// Writes out what the buffer holds.
void Flush();

inline void Put(char c) {
    State& s = S();
    if (!s.in_document) return;   // nothing is written outside a document
    s.out.push_back(c);
    s.line = c == '\n' ? 0 : s.line + 1;
    if (s.out.size() >= kHeldBytes) Flush();
}

// Put for each byte of bytes, in one append a buffer's room.
inline void PutBytes(std::string_view bytes) {
    State& s = S();
    if (!s.in_document || bytes.empty()) return;
    const std::size_t newline = bytes.rfind('\n');
    s.line = newline == std::string_view::npos ? s.line + static_cast<std::int32_t>(bytes.size())
                                               : static_cast<std::int32_t>(bytes.size() - newline - 1);
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kHeldBytes - s.out.size());
        s.out.append(bytes.data(), n);
        bytes.remove_prefix(n);
        if (s.out.size() >= kHeldBytes) Flush();
    }
}

// A write-out point of the document (a picture's or the head's end): the buffer goes out now
// only to standard output.
inline void WriteOut() {
    if (S().fd == 1) Flush();
}
void EndElement();
std::int32_t DotLength();

// Drawing (svgdraw.cpp).
void WritePending(bool end);
void CollectDraw(float x, float y);
void CollectVertex(float x, float y);
void Arc(std::int32_t direction);
void Marker(std::int32_t type);

// Text (svgtext.cpp).
float FontWidthFactor(std::int32_t font);
// Writes one character code of a text or title: XML-special characters and codes above 127 as
// character references, codes below 32 other than tab, line feed and carriage return left out
// (XML 1.0 has no place for them), national replacements for character sets 2-11.
void WriteCharacter(std::int32_t charset, std::int32_t code);
// Command 7/1: `words` control-buffer words after word 0 (the command word and the characters).
void Text(const std::int32_t* buffer, std::int32_t words);

// Fills (svgfill.cpp): the definition the fill number needs, then the filled path's head.
void FillHead(std::int32_t number);

}  // namespace quillane::svg_detail
