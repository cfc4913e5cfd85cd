// graphics/core/neudrv.cpp: the neutral record-file device (list code 13, "TARVO-NEUTRAL"). It
// turns the command stream into a pen-plotter file of (x, y, code) triples of reals in plot
// units, packed into unformatted records of 200 words, and draws everything itself: lines with
// software line types, font-0 text and markers. Codes: 6 start of plot, 3 move, 2 draw, 12 pen,
// 16 new frame, 999 end of plot; after the end two records of -1.0 .. -200.0 follow and the
// file is backspaced by one record, so the next plot on the unit starts over the second.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/core/core_state.h"
#include "graphics/font/font.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

using voxa_detail::Core;

namespace {

constexpr int kRecord = 200;
constexpr int kPrintUnit = 6;

// ---------------------------------------------------------------- record writer

struct Writer {
    // Element 0 stays unused so that indices match word numbers; WriteRecord passes the address of
    // element 1.
    std::array<float, kRecord + 1> record{};   // [1..200]
    // Index of the next free word. Between calls it lies in 1 to 200, and 1 means that the record
    // is empty.
    std::int32_t fill = 1;
    std::int32_t counter = 0;
    std::int32_t unit = 0;
    std::int32_t state = 2;     // 1 writing, 2 plot ended (also before the first plot)
    std::int32_t dump = 1;      // negative: dump every record on unit 6
    int failure = 0;            // the first write failure of the current call
};
Writer out;

void DumpRecord() {
    char line[64];
    std::snprintf(line, sizeof line, " RECORD%6d", out.counter);
    recio::write_line(kPrintUnit, line);
    // Sixty-six lines of three cover words 1 to 198; the last two words get a line of their own.
    for (int k = 1; k + 2 <= kRecord; k += 3) {
        std::snprintf(line, sizeof line, "%14.5G%14.5G%14.5G", out.record[static_cast<std::size_t>(k)],
                      out.record[static_cast<std::size_t>(k + 1)], out.record[static_cast<std::size_t>(k + 2)]);
        recio::write_line(kPrintUnit, line);
    }
    std::snprintf(line, sizeof line, "%14.5G%14.5G", out.record[kRecord - 1], out.record[kRecord]);
    recio::write_line(kPrintUnit, line);
}

void WriteRecord() {
    ++out.counter;
    if (out.dump < 0) DumpRecord();
    const int iostat = recio::write_record(out.unit, &out.record[1], sizeof(float) * kRecord);
    // Only the first failure is kept, since later ones often follow from it. Callers clear the
    // field before they start and look at it at the end.
    if (iostat != 0 && out.failure == 0) out.failure = iostat;
}

// A record is written the moment word 200 is stored. Because 200 is not a multiple of 3, triples
// may straddle records: the 67th puts two words in one and its code in the next.
void PutWords(const float* words, int n) {
    int k = 0;
    while (k < n) {
        out.record[static_cast<std::size_t>(out.fill++)] = words[k++];
        if (out.fill > kRecord) {
            WriteRecord();
            out.fill = 1;
        }
    }
}

void PadRecord() {
    if (out.fill < 2) return;
    // Rounds the free words up to whole triples. With fill at 199 two words are free, giving (2 +
    // 2) / 3 = 1 triple, whose third zero is dropped. An empty record is left alone.
    const int triples = (201 - out.fill + 2) / 3;
    for (int t = 0; t < triples && out.fill >= 2; ++t) {
        const float zeros[3] = {0.0f, 0.0f, 0.0f};
        for (float z : zeros) {
            out.record[static_cast<std::size_t>(out.fill++)] = z;
            if (out.fill > kRecord) {
                WriteRecord();
                out.fill = 1;
                break;   // what spills into the next record is dropped
            }
        }
        if (out.fill == 1) break;
    }
}

// Needs an empty record, which PutTriple ensures, so that each pass fills exactly one. The counter
// steps back with the file, as the second record will be overwritten.
void EndRecords() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int group = 0; group < kRecord / 10; ++group) {
            float values[10];
            for (int k = 0; k < 10; ++k) values[k] = -static_cast<float>(group * 10 + k + 1);
            PutWords(values, 10);
        }
    }
    const int iostat = recio::backspace(out.unit);
    if (iostat != 0 && out.failure == 0) out.failure = iostat;
    --out.counter;
}

void PutTriple(float x, float y, float code);

// A negative q turns the record dump on, and its absolute value is the unit. If that unit already
// has an open plot, the plot simply continues and no start triple is written.
void StartPlot(std::int32_t q) {
    out.counter = 0;
    const std::int32_t unit = std::abs(q);
    if (out.state == 1 && out.fill >= 1 && out.fill <= kRecord) {
        if (unit == out.unit) {
            out.dump = 1;
            return;
        }
        char line[80];
        std::snprintf(line, sizeof line, " **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:%5d", unit);
        recio::write_line(kPrintUnit, line);
        // Ends the plot still open on the old unit. This must come before out.unit changes, or the
        // end records would go to the new file.
        PutTriple(0.0f, 0.0f, 999.0f);
    } else if (!(out.state == 2 && out.fill == 1)) {
        char line[80];
        std::snprintf(line, sizeof line, " OPEN STATUS PLOTS: INDX,IUT,IEND%10d%10d%10d", out.fill, out.unit,
                      out.state);
        recio::write_line(kPrintUnit, line);
    }
    out.unit = unit;
    out.fill = 1;
    out.state = 1;
    out.dump = q < 0 ? -1 : 1;
    // The unit and state have to be set first, because this triple may already fill and write
    // records.
    PutTriple(0.0f, static_cast<float>(q), 6.0f);
}

// ---------------------------------------------------------------- plot state

struct Plot {
    float width = 80.0f, height = 80.0f;
    float wx = 1, wy = 1, cx = 0.5f, cy = 0.5f;   // "window": the core's viewport
    float vx = 1, vy = 1, px = 0.5f, py = 0.5f;   // "viewport": the core's window
    float sx = 80, sy = 80, ox = 0, oy = 0, largest_x = 160;
    // Cleared when the viewport changes, so that Map computes the scale again before its next use.
    bool scaled = false;
    float x = 0, y = 0;                           // current position
    std::array<float, 2> arc1{}, arc2{};
    // While nonzero, EndPoint writes a move to the current position before it draws a line, except
    // for type 2, which always makes its own move.
    int pen_state = 0;                            // 0 down, 1 or 2 a new start is pending
    std::int32_t line_type = 1;
    std::int32_t pen = -1;
    float f1 = 0.7f, f2 = 0.5f;                   // text size factors
    std::int32_t language = kFontLanguage;
    float marker_size = 0.1f;
    float unit_length = 1.0f;
    bool new_frame = false;
    bool pen_pending = true;
    // Dash walk: element index and length left of it.
    int dash_element = 0;
    // A negative value tells DashTo to load the full length of the current element.
    float dash_left = -1.0f;
    std::int32_t open_status = 0;
};
Plot plot;

// A code of 32 or more ends the plot.
void PutTriple(float x, float y, float code) {
    // The triple goes out before the end handling, so the 999 lies in the padded record ahead of
    // the two end records. EndRecords uses PutWords and so does not come back here.
    const float words[3] = {x, y, code};
    PutWords(words, 3);
    if (code >= 32.0f) {
        out.state = 2;
        PadRecord();
        out.fill = 1;
        EndRecords();
    }
}

// Maps the centre of the core's window to the centre of its viewport on the plot. With width 80, a
// full viewport, vx = 2 and px = 0, sx is 40 and ox is 40, so x from -1 to 1 covers 0 to 80.
void ComputeScale() {
    plot.sx = plot.wx / plot.vx * plot.width;
    plot.sy = plot.wy / plot.vy * plot.height;
    plot.ox = plot.cx * plot.width - plot.px * plot.sx;
    plot.oy = plot.cy * plot.height - plot.py * plot.sy;
    // The right limit is twice the plot width or twice the right edge of the viewport, whichever
    // is larger. The defaults give 160.
    const float limit = (plot.wx + 2.0f * plot.cx) * plot.width;
    plot.largest_x = plot.width > limit / 2.0f ? 2.0f * plot.width : limit;
    plot.scaled = true;
}

void Clamp(float& x, float& y) {
    // The inner maximum keeps the upper bound from falling below the lower, which std::clamp does
    // not allow.
    x = std::clamp(x, 0.0f, std::max(plot.largest_x, 0.0f));
    y = std::clamp(y, 0.0f, plot.height);
}

// A move (3) or draw (2) to a plot point, clamped.
void Pen(float x, float y, int code) {
    Clamp(x, y);
    PutTriple(x, y, static_cast<float>(code));
}

// Frame and pen changes wait here until the next end point, so several in a row leave one triple
// of each kind. The new frame goes first, and the pen selection then belongs to it.
void Pending() {
    if (plot.new_frame) {
        PutTriple(0.0f, 0.0f, 16.0f);
        plot.new_frame = false;
    }
    if (plot.pen_pending) {
        PutTriple(static_cast<float>(plot.pen), 0.0f, 12.0f);
        plot.pen_pending = false;
    }
}

struct Dash {
    float length;
    int code;
};
// Lengths are multiples of unit_length, and the codes are those of the pen triples: 2 draws, 3
// moves. The zero length in type 5 makes a dot between two gaps.
int DashPattern(std::int32_t type, const Dash*& elements) {
    static constexpr Dash kType3[] = {{0.02f, 2}, {0.25f, 3}};
    static constexpr Dash kType4[] = {{0.25f, 2}, {0.25f, 3}};
    static constexpr Dash kType5[] = {{0.25f, 2}, {0.125f, 3}, {0.0f, 2}, {0.125f, 3}};
    switch (type) {
    case 3: elements = kType3; return 2;
    case 4: elements = kType4; return 2;
    default: elements = kType5; return 4;
    }
}

// The next dashed line begins with the first element at its full length.
void RestartDash() {
    plot.dash_element = 0;
    plot.dash_left = -1.0f;
}

// Walks the segment from the current position to (x, y) through the dash pattern.
void DashTo(float x, float y) {
    const Dash* elements = nullptr;
    const int n = DashPattern(plot.line_type, elements);
    float period = 0.0f;
    for (int k = 0; k < n; ++k) period += elements[k].length * plot.unit_length;
    // Written as a negation so that a period that is not a number also ends up here.
    if (!(period > 0.0f)) {   // no pattern to walk: a solid line
        Pen(x, y, 2);
        return;
    }
    if (plot.dash_left < 0.0f) plot.dash_left = elements[plot.dash_element].length * plot.unit_length;
    const float x0 = plot.x, y0 = plot.y;
    const float length = std::hypot(x - x0, y - y0);
    // A unit length so small that the walk would write millions of points draws solid.
    if (length / period * static_cast<float>(n) > 1.0e6f) {
        Pen(x, y, 2);
        return;
    }
    float done = 0.0f;
    // The strict comparison also covers a line of zero length: the loop is not entered and nothing
    // is divided by length.
    while (done + plot.dash_left < length) {
        done += plot.dash_left;
        const float t = done / length;
        Pen(x0 + t * (x - x0), y0 + t * (y - y0), elements[plot.dash_element].code);
        plot.dash_element = (plot.dash_element + 1) % n;
        plot.dash_left = elements[plot.dash_element].length * plot.unit_length;
    }
    plot.dash_left -= length - done;
    Pen(x, y, elements[plot.dash_element].code);
    // An element that ends exactly at the end point is finished here, so the next line starts with
    // the following one.
    if (plot.dash_left <= 0.0f) {
        plot.dash_element = (plot.dash_element + 1) % n;
        plot.dash_left = elements[plot.dash_element].length * plot.unit_length;
    }
}

// Draws to the mapped end point P, visible or not.
void EndPoint(float x, float y, bool visible) {
    Pending();
    x = std::min(x, plot.largest_x);
    // An invisible end point writes no move of its own. It only sets the position, and the move
    // follows when something is drawn, so a chain of moves leaves one triple.
    if (!visible) {
        plot.x = x;
        plot.y = y;
        plot.pen_state = 2;
        RestartDash();
        return;
    }
    // Type 2 marks only the end point: a move and a draw to the same place make a dot.
    if (plot.line_type == 2) {
        Pen(x, y, 3);
        Pen(x, y, 2);
    } else {
        if (plot.pen_state != 0) Pen(plot.x, plot.y, 3);
        if (plot.line_type >= 3 && plot.line_type <= 5) {
            DashTo(x, y);
        } else {
            Pen(x, y, 2);
        }
    }
    plot.pen_state = 0;
    plot.x = x;
    plot.y = y;
}

void Map(float ux, float uy, float& x, float& y) {
    if (!plot.scaled) ComputeScale();
    x = ux * plot.sx + plot.ox;
    y = uy * plot.sy + plot.oy;
}

// ---------------------------------------------------------------- text and markers

void Text(const std::int32_t* words, std::int32_t n) {
    const float bx = plot.arc1[0] - plot.x, by = plot.arc1[1] - plot.y;
    const float tx = plot.arc2[0] - plot.x, ty = plot.arc2[1] - plot.y;
    const float length = std::hypot(bx, by);
    // Cross product of baseline and up vector. Divided by the length it gives the height square to
    // the baseline, and the dot product over it gives the slant. Baseline (4, 0) with up (1, 1)
    // yields q = 4, height 1 and shear 1.
    const float q = bx * ty - by * tx;
    // A baseline that is too short, or an up vector nearly parallel to it, would divide by almost
    // zero. Nothing is drawn then, but the position still moves to the end of the baseline.
    if (n > 0 && length >= 0.01f && std::fabs(q) >= 1e-4f) {
        const float advance = length / static_cast<float>(n);
        const float h = q / length;
        const float shear = (tx * bx + ty * by) / q;
        // Four grid columns span f1 of the advance per character, and six rows span f2 of the
        // height.
        const float gx_step = advance * plot.f1 / 4.0f;
        const float gy_step = h * plot.f2 / 6.0f;
        const float ux = bx / length, uy = by / length;
        float x0 = plot.x, y0 = plot.y;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = words[i / 2];
            // Undoes the packing of CMDCHR: even characters come from the high byte, odd ones from
            // the low byte.
            const int code = (i % 2 == 0 ? (word >> 8) : word) & 0x7f;
            const GlyphProgram glyph = FontZeroGlyph(STRGLF(code, plot.language));
            // Pen-up points are only remembered, and the last one is written when a stroke
            // follows. A glyph without strokes, such as a blank, therefore adds no triples.
            bool move_pending = true;
            float pending_x = x0, pending_y = y0;
            for (const GlyphPoint& g : glyph.points) {
                const float u = static_cast<float>(g.x) * gx_step + shear * static_cast<float>(g.y) * gy_step;
                const float v = static_cast<float>(g.y) * gy_step;
                float px = x0 + u * ux - v * uy;
                float py = y0 + u * uy + v * ux;
                px = std::max(px, 0.0f);
                py = std::clamp(py, 0.0f, plot.height);
                if (g.pen == 1) {
                    if (move_pending) PutTriple(pending_x, pending_y, 3.0f);
                    PutTriple(px, py, 2.0f);
                    move_pending = false;
                } else {
                    pending_x = px;
                    pending_y = py;
                    move_pending = true;
                }
            }
            x0 += bx / static_cast<float>(n);
            y0 += by / static_cast<float>(n);
        }
    }
    plot.x = plot.arc1[0];
    plot.y = plot.arc1[1];
    // The pen was left wherever the last stroke ended, so the next line has to start with a move.
    plot.pen_state = 2;
}

void Marker(std::int32_t number) {
    struct Stroke {
        char kind;
        int gx, gy;
    };
    static const std::vector<Stroke> kMarkers[8] = {
        {{'M', 1, 1}, {'D', 1, 3}, {'D', 3, 3}, {'D', 3, 1}, {'D', 1, 1}},
        {{'M', 0, 0}, {'D', 4, 0}, {'D', 2, 4}, {'D', 0, 0}},
        {{'M', 2, 0}, {'D', 4, 4}, {'D', 0, 4}, {'D', 2, 0}},
        {{'M', 2, 0}, {'D', 2, 4}, {'M', 0, 2}, {'D', 4, 2}},
        {{'M', 0, 0}, {'D', 4, 4}, {'M', 0, 4}, {'D', 4, 0}},
        {{'M', 0, 0}, {'D', 4, 0}, {'D', 4, 4}, {'D', 0, 4}, {'D', 0, 0}},
        {{'M', 2, 0}, {'D', 4, 2}, {'D', 2, 4}, {'D', 0, 2}, {'D', 2, 0}},
        {{'M', 1, 0}, {'D', 3, 0}, {'D', 4, 1}, {'D', 4, 3}, {'D', 3, 4}, {'D', 1, 4}, {'D', 0, 3},
         {'D', 0, 1}, {'D', 1, 0}}};
    // Strokes lie on a grid from 0 to 4 whose centre is 2. With a cell of half the marker size,
    // the symbol reaches one marker size to each side of the position.
    const float cell = plot.marker_size / 2.0f;
    const float x0 = plot.x - plot.marker_size, y0 = plot.y - plot.marker_size;
    auto draw = [&](int m) {
        for (const Stroke& s : kMarkers[m])
            Pen(x0 + static_cast<float>(s.gx) * cell, y0 + static_cast<float>(s.gy) * cell, s.kind == 'M' ? 3 : 2);
    };
    // Marker 8 is the upright and the diagonal cross on top of each other. Numbers outside 0 to 8
    // draw marker 0.
    if (number == 8) {
        draw(3);
        draw(4);
    } else {
        draw(number >= 0 && number <= 7 ? number : 0);
    }
    plot.pen_state = 2;
}

// ---------------------------------------------------------------- entry operations

void Prepare() {
    const std::int32_t open_status = plot.open_status;
    plot = Plot{};
    plot.open_status = open_status;
}

void Open() {
    auto& s = Core();
    VxControlArea& c = s.control;
    // The unit is the larger of param[6] and the low seven bits of the driver status, and 1 stands
    // for unit 13. Both zero gives 13; 20 and 5 give 20.
    std::int32_t u = std::max(c.param[6], 1);
    const std::int32_t v = c.driver_status & 0x7f;
    u = std::max(u, v);
    const std::int32_t unit = u == 1 ? 13 : u;
    c.param[3] = 0;
    c.param[4] = 0;
    c.param[5] = 1;
    // The caller connects the unit: an unconnected one is no plot file.
    recio::Inquiry inquiry;
    if (recio::inquire_unit(unit, inquiry) != 0 || !inquiry.opened) {
        // The failure is kept for control request 3. No plot is started on this unit.
        plot.open_status = 133;
        return;
    }
    out.failure = 0;
    StartPlot(unit);
    plot.language = c.param[2] & 0xff;
}

void Describe() {
    auto& s = Core();
    // The caller says how many integers it wants in driver_status and how many reals in param[2].
    // The clamps keep both within the tables.
    const std::int32_t ni = std::clamp(s.control.driver_status, 0, 24);
    static constexpr std::int32_t kWords[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                33, 1, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < ni; ++k) s.buffer[static_cast<std::size_t>(1 + k)] = kWords[k];
    const float reals[6] = {45.0f, 1.0f, 10000.0f, plot.height / 100.0f, 6.3e-5f, 1.0f};
    const std::int32_t nr = std::clamp(s.control.param[2], 0, 6);
    for (int k = 0; k < nr; ++k) s.buffer[static_cast<std::size_t>(kVxRealAnswer + k)] = VxRealWord(reals[k]);
}

void Execute() {
    auto& s = Core();
    // Reads the header that CMDOPS builds: 356 splits into opcode 4, subtype 6 and value 1.
    // Commands that arrive while no plot is being written are ignored.
    const std::int32_t w = s.buffer[1];
    if (w == 0 || out.state != 1) return;
    const std::int32_t opcode = w & 0xf;
    const std::int32_t subtype = (w >> 4) & 0xf;
    const std::int32_t value = w >> 8;
    // Operands count from 1, so real(1) is buffer word 2, just after the header.
    auto real = [&](int k) { return VxWordReal(s.buffer[static_cast<std::size_t>(1 + k)]); };
    out.failure = 0;
    switch (opcode) {
    case 4:
        if (subtype == 6) {
            const float size = 0.5f * real(1) * plot.width;
            plot.marker_size = size <= 1e-5f ? 0.1f : size;
        } else if (subtype == 7) {
            plot.f1 = real(1);
            plot.f2 = real(2);
        } else if (subtype == 8 || subtype == 9) {
            // The operands alternate extent and centre: x extent, x centre, y extent, y centre.
            plot.wx = real(1);
            plot.wy = real(3);
            plot.cx = real(2);
            plot.cy = real(4);
            plot.scaled = false;
        } else if (subtype == 10 || subtype == 11) {
            plot.vx = real(1);
            plot.vy = real(3);
            plot.px = real(2);
            plot.py = real(4);
            ComputeScale();
        }
        break;
    case 5:
        if (subtype <= 11) {
            float x = 0, y = 0;
            Map(real(1), real(2), x, y);
            // Bits 2 and 3 of the subtype tell what the point is for. Subtypes 1 and 3 are a move
            // and a draw, 5 sets the end of the text baseline and 9 its up point.
            const int role = (subtype >> 2) & 3;
            if (role == 1) {
                plot.arc1 = {x, y};
            } else if (role == 2) {
                plot.arc2 = {x, y};
            } else if (role == 0) {
                EndPoint(x, y, (subtype & 2) != 0);
            }
        }
        break;
    case 7:
        if (subtype == 1) Text(&s.buffer[2], value);
        break;
    case 8:
        switch (subtype) {
        case 0: Marker(value); break;
        case 1:
            // Sending the same type again keeps the dash phase; only a real change restarts the
            // pattern.
            if (value != plot.line_type) RestartDash();
            plot.line_type = value;
            break;
        case 4:
            // CLSALL sends 255 just before it releases the device, and no new frame is wanted
            // there.
            if (value != 255) plot.new_frame = true;
            break;
        case 8:
        case 9:
            plot.x = plot.arc1[0];
            plot.y = plot.arc1[1];
            plot.pen_state = 2;
            break;
        case 12: plot.language = value; break;
        default: break;
        }
        break;
    case 10:
        // A header with nothing above the opcode, like the one CLSALL sends to end a segment,
        // changes nothing. Others go back to solid lines and pen 1.
        if ((w >> 4) != 0) {
            if (!plot.scaled) ComputeScale();
            plot.line_type = 1;
            if (plot.pen != 1) {
                plot.pen = 1;
                plot.pen_pending = true;
            }
        }
        break;
    case 11:
        if (subtype == 0) {
            std::int32_t pen = static_cast<std::int32_t>(s.buffer[2]);
            if (pen > 7) pen = 1;
            // A triple is only due when the pen really changes; Pending writes it before the next
            // line.
            if (pen != plot.pen) {
                plot.pen = pen;
                plot.pen_pending = true;
            }
        }
        break;
    default:
        break;
    }
    // Write failures do not stop the command; they reach the core as an answer of -1.
    if (out.failure != 0) s.answer = -1;
}

void Release() {
    // Ending the plot sets the state to 2, so a second release does nothing.
    if (out.state != 1) return;
    out.failure = 0;
    PutTriple(0.0f, 0.0f, 999.0f);
    if (out.failure != 0) {
        std::int32_t unit1 = 0, unit2 = 0;
        ERRUNI(2, unit1, unit2);
        // A release sets no answer, so a failure while ending the file is reported on the error
        // unit instead.
        recio::write_line(unit2, " VOXA-F neutral plot file: writing failed on unit " + std::to_string(out.unit) +
                                     ": " + std::string(recio::iostat_text(out.failure)));
    }
}

}  // namespace

void voxa_detail::ResetNeutralPlot() {
    out = Writer{};
    plot = Plot{};
}

// Operation 2 runs the command in the buffer, 3 ends the plot and 4 is a control request; other
// values prepare a fresh drawing state.
void NEUDRV(std::int32_t& operation) {
    switch (operation) {
    case 2:
        Execute();
        break;
    case 3:
        Release();
        break;
    case 4: {
        auto& c = Core().control;
        // Only the low six bits select the request. The 71 that ERRSIG sends inside a segment
        // becomes 7 and is ignored here.
        switch (c.control_word & 0x3f) {
        case 0: Open(); break;
        case 1: Describe(); break;
        case 3:
            c.driver_status = plot.open_status;
            // Reading the status clears it, so a failed open is reported once.
            plot.open_status = 0;
            break;
        case 9:
            if (c.driver_status == 2317 && c.param[3] >= 1)
                plot.unit_length = VxWordReal(Core().buffer[kVxRealAnswer]);
            break;
        default: break;
        }
        break;
    }
    default:
        Prepare();
        break;
    }
}

}  // namespace quillane
