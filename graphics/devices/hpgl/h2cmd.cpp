// graphics/devices/hpgl/h2cmd.cpp: the HP-GL/2 driver's command processing: the transformation
// to plotter units, moves and draws, the attributes written lazily before the next drawing
// ("SP", "LA", "LT", "PW"), arcs, markers, filled polygons and raster patterns, page and
// picture ends.
//
// Pen bookkeeping: move_state 2 means a move to the last point is still to be written, 1 that
// the pen stands at the end of a label, 0 that it stands at the last point; absolute_next
// forces the next coordinate out as "PA" (after picture start, polygon close, text and close);
// a polygon is open from the first move after a fill style until the next fill-style command.
#include <algorithm>
#include <cmath>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/h2_state.h"
#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/devices/hpgl/hp_shared.h"

namespace quillane::h2_detail {

namespace {

// Percentages for the shaded fills: Fill picks the column with (value - 128) % 7 and takes the pen
// from the quotient.
constexpr std::int32_t kShades[7] = {2, 5, 15, 30, 40, 60, 90};

float Real(const std::int32_t* b, int word) { return VxWordReal(b[word]); }

// The exact and the truncated position must change together: Arc and H2PRIM compute from the
// floats, while delayed moves are replayed from the integers.
void SetLast(float x, float y) {
    State& s = S();
    s.last_x = x;
    s.last_y = y;
    s.last_ix = Units(x);
    s.last_iy = Units(y);
}

// The line type written with "LT": pattern number and length by the last digit.
void WriteLineType() {
    // Last digit d picks the pattern, the rest t its length. Type 25 gives d = 5, t = 2 and writes
    // pattern 5, length 2, mode 0 (relative). Type 5 at scale 1 has t = 0 and writes length 5,
    // mode 1 (millimetres).
    State& s = S();
    const std::int32_t d = s.line_type % 10;
    std::int32_t t = s.line_type / 10;
    Emit("LT");
    // "LT" without parameters selects a solid line, so digits 0 to 2 end here.
    if (d < 3) return;
    // Lengths from 10 up ask for the negative pattern number: type 125 has t = 12, writes "-5" and
    // goes on with t = 2.
    if (t >= 10) {
        Emit("-");
        t -= 10;
    }
    static constexpr std::int32_t kPattern[10] = {0, 0, 0, 1, 2, 5, 3, 4, 6, 8};
    static constexpr float kLength[10] = {0, 0, 0, 0.5f, 1, 1, 1, 1, 2, 2};
    const float base = t != 0 ? static_cast<float>(t) : 5.0f * s.pattern_scale;
    H2INT(kPattern[d]);
    Emit(",");
    H2REAL(base * kLength[d]);
    Emit(t != 0 ? ",0" : ",1");
}

// Strokes lie on a grid whose step is half of h, shifted so that grid point 2 falls on the centre
// when h is even: with h = 40 the step is 20 and x - 40 + 2 * 20 = x.
void H2MARK(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t h) {
    const std::int32_t step = h / 2;
    hp_shared::MarkerStrokes(type, [&](std::int32_t gx, std::int32_t gy, bool down) {
        H2PAIR(x - h + step * gx, y - h + step * gy, down);
    });
}

// The strokes need a solid line, so the line type is swapped for the marker and put back
// afterwards. Both swaps raise attr_changed, because the plotter has to be told each time.
void Marker(std::int32_t value) {
    State& s = S();
    const std::int32_t h = Units(s.marker_size / 2.0f);
    const std::int32_t old_type = s.line_type;
    if (s.line_type != 1) {
        s.line_type = 1;
        s.attr_changed = true;
    }
    if (s.attr_changed) H2TERM();
    // Marker 8 is types 3 and 4 drawn over each other; numbers above 8 fall back to type 0.
    if (value == 8) {
        H2MARK(3, s.last_ix, s.last_iy, h);
        H2MARK(4, s.last_ix, s.last_iy, h);
    } else {
        H2MARK(value <= 7 ? value : 0, s.last_ix, s.last_iy, h);
    }
    if (s.line_type != old_type) {
        s.line_type = old_type;
        s.attr_changed = true;
    }
    // The strokes leave the pen away from the last point, so the next draw must first move back to
    // it.
    s.move_state = 2;
}

void Point(std::int32_t sub, float px, float py) {
    State& s = S();
    const float x = px * s.sx + s.ox, y = py * s.sy + s.oy;
    // These subcommands only store points for a later arc or label and do not move the last point.
    // Subcommand 5 sets the end of the arc or baseline, 9 the arc's centre or the label's up
    // vector.
    if (sub == 5 || sub == 9) {
        (sub == 5 ? s.arc1_x : s.arc2_x) = x;
        (sub == 5 ? s.arc1_y : s.arc2_y) = y;
        return;
    }
    if (sub > 3) return;
    s.cur_x = Units(x);
    s.cur_y = Units(y);
    if (sub < 3) {
        // Outside a polygon a move is only noted, so of several moves in a row just the last is
        // written, by the next drawing.
        if (s.fill_state == 0) {
            s.move_state = 2;
        } else {
            // The absolute form makes H2PAIR close an open "PE" first; otherwise the letters of
            // "PM" would be read as coordinates.
            s.absolute_next = true;
            H2PAIR(s.cur_x, s.cur_y, false);
            Emit("PM");
            s.move_state = 0;
        }
    } else {
        if (s.attr_changed) H2TERM();
        // Line type 2 draws nothing and travels pen up straight to the new point, so it can skip
        // the delayed move.
        if (s.move_state > 0 && s.line_type != 2) H2PAIR(s.last_ix, s.last_iy, false);
        H2PAIR(s.cur_x, s.cur_y, s.line_type != 2);
        s.move_state = 0;
    }
    SetLast(x, y);
}

// The arc starts at the last point, ends at arc1 and has its centre at arc2. The sweep follows
// from the angle between the chord (tx, ty) and the radius (ax, ay), both taken from the start.
void Arc(std::int32_t value) {
    State& s = S();
    if (s.attr_changed) H2TERM();
    ClosePe();
    if (s.move_state > 0) {
        s.absolute_next = true;
        H2PAIR(s.last_ix, s.last_iy, false);
    }
    if (!s.pen_down) {
        Emit("PD");
        s.pen_down = true;
    }
    float tx = s.arc1_x - s.last_x, ty = s.arc1_y - s.last_y;
    float ax = s.arc2_x - s.last_x, ay = s.arc2_y - s.last_y;
    // Parts below one plotter unit count as zero. A vanished radius then writes no arc, which also
    // keeps r from being 0 in the division below; a vanished chord means a full circle.
    if (std::fabs(ax) < 1.0f) ax = 0.0f;
    if (std::fabs(ay) < 1.0f) ay = 0.0f;
    if (std::fabs(tx) < 1.0f && std::fabs(ty) < 1.0f) tx = ty = 0.0f;
    if (ax != 0.0f || ay != 0.0f) {
        const float dot = tx * ax + ty * ay;
        const float cross = tx * ay - ax * ty;
        // A zero chord gives dot = 0, and -90 turns into a sweep of 360. Start (0, 0), end (1000,
        // 1000), centre (1000, 0) gives angle -45 and sweep 270 anticlockwise; value 1 makes it
        // -90, the clockwise way to the same end.
        const float angle = dot == 0.0f ? -90.0f : std::atan2(cross, dot) * 57.29578f;
        float sweep = (90.0f - angle) * 2.0f;
        if (value == 1 && sweep != 360.0f) sweep -= 360.0f;
        const float r = std::sqrt(ax * ax + ay * ay);
        Emit("AA");
        H2INT(Units(s.arc2_x));
        Emit(",");
        H2INT(Units(s.arc2_y));
        Emit(",");
        H2REAL(sweep);
        Emit(",");
        // The chord angle is 5 degrees up to a radius of 1600 units and shrinks beyond it, for
        // example to 2 at 4000, so large arcs stay smooth.
        H2REAL(std::min(5.0f, 8000.0f / r));
        Emit(";");
    }
    SetLast(s.arc1_x, s.arc1_y);
    // "AA" moved the pen without H2PAIR, so the base for the next relative pair is set to the
    // arc's end by hand.
    s.emit_x = s.last_ix;
    s.emit_y = s.last_iy;
    s.move_state = 0;
}

void Fill(std::int32_t value) {
    State& s = S();
    // With a polygon open, any fill command only ends, fills and closes it; its value is not
    // looked at, so a new style needs another command.
    if (s.fill_state > 0) {
        Emit(";");
        s.pe_open = false;
        Emit("PM2FP");
        s.fill_state = 0;
        s.move_state = 2;
        s.absolute_next = true;
        // A shaded fill borrowed the pen; the one selected before comes back here.
        if (s.saved_pen >= 0) {
            s.pen = s.saved_pen;
            s.saved_pen = -1;
            if (s.pen != s.last_pen) s.attr_changed = true;
        }
        return;
    }
    if (value == 0 || s.colour_mode == 2) return;
    s.saved_pen = -1;
    std::int32_t type = 0;
    if (value == 1) {
        // Grey mode has one drawing pen, so the shade comes from the table that H2ATTR fills,
        // indexed by the number SetPen kept.
        if (s.colour_mode == 0 && s.pen > 0) {
            type = 10;
            s.fill_value = s.grey[static_cast<std::size_t>(s.grey_index)];
        } else {
            type = 1;
            s.fill_value = 0;
        }
    } else if (value >= 128 && value <= 127 + s.shade_count) {
        // Value 137 gives i = 9, so pen 2 at 15 percent. With a shade_count of 49 the values run
        // to 176, pen 7 at 90 percent.
        const std::int32_t i = value - 128;
        s.saved_pen = s.pen;
        s.pen = i / 7 + 1;
        s.fill_value = kShades[i % 7];
        type = 10;
        if (s.pen != s.last_pen) s.attr_changed = true;
    } else if (value >= 3 && value <= 10) {
        type = 11;
        // Values 3 to 10 name raster patterns 1 to 8, the same shift by 2 that RasterPattern uses
        // when defining them.
        s.fill_value = value - 2;
    } else {
        s.fill_state = 0;   // hollow (2) and every other value
        return;
    }
    s.fill_state = type;
    if (s.line_type != 1) {
        s.line_type = 1;
        s.attr_changed = true;
    }
    if (s.attr_changed) H2TERM();
    ClosePe();
    // One number identifies type and parameter without overlap: shades give 1000 to 1100, patterns
    // 1101 to 1108, solid 100.
    const std::int32_t code = type * 100 + s.fill_value;
    if (code != s.last_fill) {
        s.last_fill = code;
        Emit("FT");
        H2INT(type);
        if (type != 1) {
            Emit(",");
            H2INT(s.fill_value);
        }
    }
}

// Inside the wrapper the page ends in PCL: "%0A" leaves HP-GL/2, then a reset ends the job or a
// form feed and "%0B" return to plotting. Without it, "PG" advances the page.
void PageEnd(std::int32_t value) {
    State& s = S();
    if (s.wrapper) {
        Emit(kEsc);
        Emit("%0A");
        if (value >= 255) {
            Emit(kEsc);
            Emit("E");
        } else {
            Emit(12);
            Emit(kEsc);
            Emit("%0B");
        }
    } else {
        H2PAIR(0, 0, false);
        Emit(";");
        s.pe_open = false;
        if (value == 255) Emit("SP");
        Emit("PG;");
    }
    // Values no request can equal make H2TERM write every attribute again on the next page, once a
    // picture start has raised attr_changed.
    s.last_pen = -1;
    s.last_fill = -1;
    s.last_line_type = -1;
    s.last_width = -1.0f;
    s.last_scale = -1.0f;
    Emit(13);
    Emit(10);
    WriteOut();
}

void Picture(std::int32_t value) {
    State& s = S();
    if (value > 0) {
        // A new target box only marks the scale as stale; it is computed here at the latest.
        if (!s.scale_valid) H2SCAL();
        s.line_type = 1;
        s.pattern_scale = 1.0f;
        s.pen = 1;
        s.grey_index = 1;
        s.width_mm = s.nominal_width;
        s.attr_changed = true;
        s.absolute_next = true;
        return;
    }
    ClosePe();
    if (s.pen_down) {
        Emit("PU;");
        s.pen_down = false;
    }
    WriteOut();
}

// Raster fill pattern: header (index in the low byte, more to follow when the rest is not 0),
// width, height, then the pens row by row, possibly over several commands.
void RasterPattern(const std::int32_t* b, std::int32_t words) {
    State& s = S();
    const std::int32_t h = b[2];
    // Header 261 is 256 + 5: pattern index 3, with more commands to follow.
    const std::int32_t k = h % 256;
    if (k > 10 || k < 3) return;   // pattern indices 1 to 8 only
    ClosePe();
    // Only the first command writes index, width and height; later ones add pens to the same "RF",
    // and the ";" waits for the last.
    if (!s.raster_continued) {
        Emit("RF");
        H2INT(k - 2);
        Emit(",");
        H2INT(std::min(b[3], 64));
        Emit(",");
        H2INT(std::min(b[4], 64));
    }
    for (std::int32_t i = 5; i <= words; ++i) {
        Emit(",");
        H2INT(b[i] > s.max_pen || b[i] < 0 ? 1 : b[i]);
    }
    if (h / 256 != 0) {
        s.raster_continued = true;
    } else {
        Emit(";");
        s.raster_continued = false;
    }
}

void SetPen(std::int32_t n) {
    State& s = S();
    // Pen and grey index are limited separately: in grey mode number 5 selects pen 1 but keeps
    // grey 5 for the next fill.
    s.pen = (n > s.max_pen || n < 0) ? 1 : n;
    s.grey_index = (n > s.max_grey || n < 0) ? 1 : n;
    if (s.pen != s.last_pen) s.attr_changed = true;
}

}  // namespace

void H2SCAL() {
    State& s = S();
    // A source box without extent maps nothing: the scale stays as it was.
    if (s.source[0] != 0.0f && s.source[2] != 0.0f) {
        s.sx = s.target[0] / s.source[0] * s.s;
        s.sy = s.target[2] / s.source[2] * s.s;
        // The offset puts the source centre on the target centre. With the boxes set at open and a
        // shorter side of 7800, sx is 7800 and ox is 0, so 0.5 lands on 3900.
        s.ox = s.target[1] * s.s - s.source[1] * s.sx;
        s.oy = s.target[3] * s.s - s.source[3] * s.sy;
    }
    s.scale_valid = true;
}

void H2TERM() {
    State& s = S();
    // Cleared first, because a raised width below sets it again.
    s.attr_changed = false;
    if (s.pen != s.last_pen) {
        ClosePe();
        Emit("SP");
        H2INT(s.pen);
        s.last_pen = s.pen;
    }
    const float requested = s.width_mm;
    bool raised = false;
    if (s.line_type != s.last_line_type || s.pattern_scale != s.last_scale) {
        ClosePe();
        const std::int32_t d = s.line_type % 10;
        const std::int32_t last_d = s.last_line_type % 10;
        if (d == 2 || d == 3) {
            Emit("LA1,4");   // rounded line ends, and a width they show with
            // A requested 0.2 is written as 0.36 and then restored; the next call finds the line
            // type unchanged, skips this block and writes 0.2.
            raised = s.width_mm < 0.36f;
            s.width_mm = std::max(s.width_mm, 0.36f);
        } else if (last_d == 2 || last_d == 3) {
            Emit("LA");
        }
        s.last_line_type = s.line_type;
        s.last_scale = s.pattern_scale;
        WriteLineType();
    }
    if (s.width_mm != s.last_width) {
        ClosePe();
        Emit("PW");
        H2REAL(s.width_mm);
        s.last_width = s.width_mm;
    }
    // The raised width serves the segment drawn now; the next drawing writes the requested one.
    if (raised) {
        s.width_mm = requested;
        s.attr_changed = true;
    }
}

void H2CMD() {
    State& s = S();
    const std::int32_t* b = VxBuffer();
    // The count comes from the buffer itself, so it is limited to what the buffer can hold.
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    if (words < 1) return;
    // Unsigned, so the shifts bring in zeros. Word 35256 splits into opcode 8, subcommand 11 and
    // value 137, a shaded fill.
    const auto w = static_cast<std::uint32_t>(b[1]);
    const std::int32_t opcode = static_cast<std::int32_t>(w & 15);
    const std::int32_t sub = static_cast<std::int32_t>((w >> 4) & 15);
    const auto value8 = static_cast<std::int32_t>(w >> 8);
    const auto value4 = static_cast<std::int32_t>(w >> 4);
    // The operand words a command needs after the command word; a shorter buffer is ignored.
    auto has = [words](std::int32_t operands) { return words >= 1 + operands; };
    switch (opcode) {
        case 4:
            if (sub == 6 && has(1)) {
                s.marker_size = Real(b, 2) * s.s;
                // Written as a negation so that a NaN also gets the default of 80 units.
                if (!(s.marker_size >= 5.0f)) s.marker_size = 80.0f;
            } else if (sub == 7 && has(2)) {
                s.char_fw = Real(b, 2);
                s.char_fh = Real(b, 3);
            } else if ((sub == 8 || sub == 9) && has(4)) {
                s.target = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                s.scale_valid = false;
            } else if ((sub == 10 || sub == 11) && has(4)) {
                s.source = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                s.scale_valid = false;
                H2SCAL();
            }
            return;
        case 5:
            if (has(2)) Point(sub, Real(b, 2), Real(b, 3));
            return;
        case 7:
            // Characters are packed two to a word, so five need three words after the command
            // word.
            if (sub == 1 && value8 <= 2 * (words - 1)) H2PRIM(b + 2, value8);
            return;
        case 8:
            switch (sub) {
                case 0: Marker(value8); return;
                case 1: {
                    // Digits 0 to 2 have no pattern length, so the tens are dropped: 21 becomes 1
                    // while 25 stays.
                    s.line_type = value8 % 10 <= 2 ? value8 % 10 : value8;
                    // Forgetting the last type makes H2TERM write line ends and type again even
                    // when type 2 is chosen twice running.
                    if (s.line_type % 10 == 2) s.last_line_type = -1;
                    if (s.line_type != s.last_line_type) s.attr_changed = true;
                    return;
                }
                case 4: PageEnd(value8); return;
                case 8:
                case 9: Arc(value8); return;
                case 11: Fill(value8); return;
                case 12: s.charset = value8; return;
                case 13: s.font = value8 <= 7 ? value8 : 0; return;
                default: return;
            }
        case 10:
            Picture(value4);
            return;
        case 11:
            if (sub == 0 && has(1)) {
                SetPen(b[2]);
            } else if (sub == 1 && has(1) && s.colour_mode != 2) {
                // Only complete colour triples count: 8 words hold two, and leftover words are
                // ignored.
                H2ATTR(b[2], b + 3, (words - 2) / 3);
            } else if (sub == 2 && has(3) && s.colour_mode != 2) {
                RasterPattern(b, words);
            }
            return;
        case 12:
            if (sub == 2) {
                const float f = static_cast<float>(value8) / 10.0f;
                // Widths come in tenths of the nominal one: 15 gives 1.5 * 0.2 = 0.3 mm, with 5 mm
                // as the limit.
                s.width_mm = f == 0.0f ? 0.2f : std::min(s.nominal_width * f, 5.0f);
                if (s.width_mm != s.last_width) s.attr_changed = true;
            } else if (sub == 3) {
                s.pattern_scale = value8 == 0 ? 1.0f : static_cast<float>(value8) / 10.0f;
                if (s.pattern_scale != s.last_scale) s.attr_changed = true;
            }
            return;
        default: return;
    }
}

}  // namespace quillane::h2_detail
