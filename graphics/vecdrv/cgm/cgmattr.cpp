// graphics/vecdrv/cgm/cgmattr.cpp: the CGM driver's attribute elements with their cache, the
// marker and fill attributes, the filled-area start and end, and the COLOUR TABLE and
// PATTERN TABLE writers.
#include <algorithm>
#include <cmath>

#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"

namespace quillane {

namespace cgm_detail {

namespace {

// Rows of the 12 generated hatch shapes; bit 7 is column 1.
constexpr std::uint8_t kShapes[12][8] = {
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00}, {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01}, {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08}, {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81}, {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11}, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05}, {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0},
};

// Order matters: CGMATT indexes this by interior style minus 1, and writes that same number next
// to the keyword.
constexpr const char* kInteriorNames[5] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};

// Largest user pattern kept: width and height are 16-bit integers in the file, and the cells
// of one definition are held in memory until it completes.
constexpr std::int64_t kMaxPatternCells = 1 << 20;

// One row ties an attribute name to its element class and id and, through a pointer to member, to
// the cache field that holds the last value written, so one loop in CGMATT serves the whole table.
struct IntegerAttribute {
    const char* name;
    std::int32_t cls, id;
    std::int32_t AttributeCache::*cached;
};

constexpr IntegerAttribute kIntegers[] = {
    {"IPLTYP", 5, 2, &AttributeCache::line_type},   {"IPLCOL", 5, 4, &AttributeCache::line_colour},
    {"IMKTYP", 5, 6, &AttributeCache::marker_type}, {"IMKCOL", 5, 8, &AttributeCache::marker_colour},
    {"IFONTC", 5, 10, &AttributeCache::text_font},  {"ILANGC", 5, 19, &AttributeCache::charset},
    {"ITXCOL", 5, 14, &AttributeCache::text_colour}, {"IFACI", 5, 23, &AttributeCache::fill_colour},
    {"IHTCH", 5, 24, &AttributeCache::hatch},       {"IPATT", 5, 25, &AttributeCache::pattern},
};

// A real attribute when it changed; the file gets the value times unit.
void RealAttribute(std::int32_t id, float& cached, float current, float unit = 1.0f) {
    // The comparison and the cache use the unscaled value; unit is applied just to the number
    // written.
    if (std::fabs(cached - current) <= 0.00001f) return;
    CGMELM(5, id);
    CGMPAR(current * unit);
    CGMEND();
    cached = current;
}

// Leaves the element open: the caller must add the w x h cells and call CGMEND. The length counts
// 8 bytes for the head (index, w, h and a zero, 2 bytes each) plus 2 per cell, so an 8 x 8 table
// needs 136.
void PatternTableHead(std::int32_t index, std::int32_t w, std::int32_t h, std::int32_t length) {
    State& s = S();
    CGMELM(5, 32);
    SetLengthInAdvance(length);
    NextItem(8);
    const std::int32_t head[3] = {index, w, h};
    CGMINT(head, 3);
    if (s.encoding == 2) {
        const std::int32_t zeros[2] = {0, 0};
        CGMINT(zeros, 2);
    } else {
        OneInteger(0);
    }
}

// Expects a complete definition, since the length set in advance comes from w and h while the
// cells written come from the vector. Setting in_picture lets FillStart skip the table until the
// next picture.
void WriteUserPattern(std::int32_t k) {
    State& s = S();
    State::UserPattern& u = s.user_patterns[static_cast<std::size_t>(k)];
    FlushPending();
    PatternTableHead(k, u.w, u.h, 2 * u.w * u.h + 8);
    WriteCells(u.cells.data(), static_cast<std::int32_t>(u.cells.size()));
    CGMEND();
    u.in_picture = true;
}

}  // namespace

float NominalWidth() { return S().drawing / 760.0f; }

// Trailing blanks are dropped, so padded names match. CLWIDT, CMARSZ and IPSIZ ignore value and
// read the state instead; an unknown name writes nothing. No pending line is flushed here, which
// is why MarkerAttributes and FillStart do so first.
void CGMATT(std::string_view name, std::int32_t value) {
    State& s = S();
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    AttributeCache& c = s.cache;
    for (const IntegerAttribute& a : kIntegers) {
        if (name != a.name) continue;
        if (c.*a.cached != value) {
            CGMELM(a.cls, a.id);
            OneInteger(value);
            CGMEND();
            c.*a.cached = value;
        }
        return;
    }
    if (name == "CLWIDT") {
        RealAttribute(3, c.line_width, s.line_width, NominalWidth());
    } else if (name == "CMARSZ") {
        RealAttribute(7, c.marker_size, s.marker_size);
    } else if (name == "IFAIS") {
        if (c.interior == value) return;
        CGMELM(5, 22);
        const std::int32_t at = std::clamp(value, 1, 5) - 1;
        Enumerated(value - 1, kInteriorNames[at]);
        CGMEND();
        c.interior = value;
    } else if (name == "IPSIZ") {
        // Not checked against a cache: FillStart asks for it when the size changes. The two
        // vectors are the pattern's height, then its width, each a cell count times the cell size.
        CGMELM(5, 33);
        Point(0.0f, static_cast<float>(s.pattern_h) * s.cell_y);
        Point(static_cast<float>(s.pattern_w) * s.cell_x, 0.0f);
        CGMEND();
    }
}

void MarkerAttributes(std::int32_t v) {
    static constexpr std::int32_t kTypes[9] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
    State& s = S();
    FlushPending();
    // A type outside 0 to 8 falls back to marker 1; type 3, for example, gives 2.
    CGMATT("IMKTYP", v >= 0 && v <= 8 ? kTypes[v] : 1);
    CGMATT("IMKCOL", s.colour);
    CGMATT("CMARSZ", 0);
}

// Picks the interior style, writes the attributes it needs and opens vertex collection, which
// FillEnd closes. Values not handled below keep style 1, hollow.
void FillStart(std::int32_t v) {
    State& s = S();
    FlushPending();
    s.point_count = 0;   // a lone point left by the last line is no vertex
    std::int32_t style = 1;
    std::int32_t index = 0, w = 0, h = 0;
    if (v == 1) {
        style = 2;
    } else if (v >= 3) {
        // The bank shifts just values above 127: with bank 1, 200 becomes 328.
        const std::int32_t p = v > 127 ? s.pattern_bank * 128 + v : v;
        if (s.fill_mode == 1) {
            if (p >= 128) {
                style = 4;
                CGMATT("IHTCH", p - 127);
            }
        } else if (p <= 10) {
            style = 3;
            // Values 3 to 10 select user patterns 1 to 8, matching the numbering in CGMPAT. The
            // table is written again on first use in a new picture.
            index = p - 2;
            State::UserPattern& u = s.user_patterns[static_cast<std::size_t>(index)];
            if (u.defined && !u.in_picture) WriteUserPattern(index);
            w = u.w;
            h = u.h;
        } else if (p >= 128) {
            style = 3;
            std::int32_t i = p - 128;
            if (i >= 672) i = 0;
            // i splits into one of 24 slots and one of 28 colour pairs (24 x 28 = 672). For p =
            // 229, i is 101, so t = 6 and q = 4.
            const std::int32_t t = i % 24 + 1;
            const std::int32_t q = i / 24;
            std::int32_t a = 1;
            while ((a + 1) * a / 2 <= q) ++a;
            // Pairs are numbered in triangular order with 0 <= b < a <= 7. For q = 4 the loop
            // stops at a = 3, giving b = 4 - 3 = 1 and key 11.
            const std::int32_t b = q - a * (a - 1) / 2;
            const std::int32_t key = a + 8 * b;
            // A slot's table is rewritten when its colour pair changes. As a is at least 1, a key
            // is never 0, so 0 can mark an empty slot.
            if (s.hatch_slots[static_cast<std::size_t>(t - 1)] != key) {
                s.hatch_slots[static_cast<std::size_t>(t - 1)] = key;
                CGMPTB(t, b, a);
            }
            // Table entries 9 to 32 hold the generated shapes, clear of user entries 1 to 8;
            // CGMPTB adds the same 8.
            index = t + 8;
            w = h = 8;
        }
    }
    if (style == 3) {
        if (w != s.pattern_w || h != s.pattern_h) {
            s.pattern_w = w;
            s.pattern_h = h;
            CGMATT("IPSIZ", 0);
        }
        CGMATT("IPATT", index);
    }
    CGMATT("IFAIS", style);
    // A pattern takes its colours from its table cells, so no fill colour is written for it.
    if (style != 3) CGMATT("IFACI", s.colour);
    s.polygon_open = true;
}

void FillEnd() {
    State& s = S();
    if (s.polygon_open) {
        // Fewer than three vertices enclose no area and are dropped.
        if (s.point_count >= 3) CGMPLN();
        s.polygon_open = false;
        s.point_count = 0;
    } else {
        FlushPending();
    }
    s.new_line = 2;
}

void CGMCOT(std::int32_t start, const std::int32_t* colours, std::int32_t n) {
    State& s = S();
    // With highest_colour at its initial -1, every call returns here.
    if (start < 0 || start > s.highest_colour || n < 1) return;
    const std::int32_t last = std::min(start + n - 1, s.highest_colour);
    if (!s.defaults) WriteOut();
    CGMELM(5, 34);
    // 2 bytes for the start index plus 3 per colour: entries 2 to 4 give 3 * 2 + 5 = 11.
    SetLengthInAdvance(3 * (last - start) + 5);
    OneInteger(start);
    if (s.encoding == 2) OneInteger(0);
    for (std::int32_t i = 0; i <= last - start; ++i) {
        CGMRGB(colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
        WritePoint();
    }
    CGMEND();
    if (!s.defaults) WriteOut();
    if (start == 0) s.background = {colours[0], colours[1], colours[2]};
}

// number packs the pattern and a continuation flag: 5 is pattern 3 complete, 261 (256 + 5) is
// pattern 3 with more cells to come. Once collecting, later calls add cells to the first call's
// pattern and size; their own are ignored.
void CGMPAT(std::int32_t number, std::int32_t width, std::int32_t height,
            const std::int32_t* cells, std::int32_t n) {
    State& s = S();
    const std::int32_t k = number % 256 - 2;
    const std::int32_t continuation = number / 256;
    if (!s.pattern_collecting) {
        if (k < 1 || k > 8 || width < 1 || height < 1 || width > 32767 || height > 32767 ||
            static_cast<std::int64_t>(width) * height > kMaxPatternCells)
            return;
        s.pattern_collecting = true;
        s.collect_k = k;
        s.collect_w = width;
        s.collect_h = height;
        s.collect_cells.clear();
    }
    const auto total = static_cast<std::size_t>(s.collect_w) * static_cast<std::size_t>(s.collect_h);
    // Cells beyond w x h are discarded.
    const auto room = total - std::min(total, s.collect_cells.size());
    if (n > 0) s.collect_cells.insert(s.collect_cells.end(), cells, cells + std::min<std::size_t>(room, static_cast<std::size_t>(n)));
    if (continuation != 0) return;
    s.pattern_collecting = false;
    State::UserPattern& u = s.user_patterns[static_cast<std::size_t>(s.collect_k)];
    u.w = s.collect_w;
    u.h = s.collect_h;
    u.cells = s.collect_cells;
    // A short definition is padded with 0, keeping the exact w x h that WriteUserPattern relies
    // on.
    u.cells.resize(total, 0);
    u.defined = true;
    WriteUserPattern(s.collect_k);
}

void CGMPTB(std::int32_t slot, std::int32_t b, std::int32_t a) {
    FlushPending();
    // Slots 13 to 24 reuse the 12 shapes with the colours swapped: slot 14 is shape 2 drawn in b
    // on a.
    const std::int32_t shape = slot <= 12 ? slot : slot - 12;
    const std::int32_t set = slot <= 12 ? a : b;
    const std::int32_t clear = slot <= 12 ? b : a;
    PatternTableHead(slot + 8, 8, 8, 136);
    std::int32_t cells[64];
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            cells[8 * row + col] = (kShapes[shape - 1][row] >> (7 - col)) & 1 ? set : clear;
    WriteCells(cells, 64);
    CGMEND();
}

// Forgets what the previous picture had written but keeps the user pattern definitions. The -1
// sizes match no real pattern, so the next pattern fill writes its size again.
void PictureStartState() {
    State& s = S();
    s.hatch_slots.fill(0);
    s.pattern_w = s.pattern_h = -1;
    for (auto& u : s.user_patterns) u.in_picture = false;
}

}  // namespace cgm_detail

}  // namespace quillane
